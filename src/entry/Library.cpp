// The module library: the three exports, start-up and the module-wide references.
//
// Start-up creates the shared objects; it needs the application object, which the host
// creates before loading the library. It runs from the library's load-time initialiser
// when the application object is already there, otherwise from the first export call.
#include "entry/ModuleEntry.h"

#include "data/DbExceptions.h"
#include "data/DbFormat.h"
#include "module/GlobalRoutines.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "framework/ExceptionHandler.h"
#include "data/TDatabase.h"
#include "module/TranslationDispatcher.h"
#include "module/U_Datamodule_Library.h"

#include "framework/U_Erro.h"
#include "framework/reports/C_Relatorio_Default.h"
#include "framework/search/C_PesquisaGlobal.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "requests/list/U_Solicitacao_Compra2_Novo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <stdexcept>

using namespace korva;

namespace {
bool g_started = false;
bool g_released = false;
std::function<QDateTime()> g_localClock;
// Lists shown without blocking; deleted when closed, or by LibExit when still open.
QList<QPointer<TF_CotacaoCompra>> g_openLists;
QList<QPointer<TF_Solicitacao_Compra2_Novo>> g_openRequestLists;
// Released with the library, not by LibExit.
TF_PesquisaGlobal5Report *g_pesquisaGlobal5Report = nullptr;

// Texts are marked with QT_TRANSLATE_NOOP at their call so that lupdate files them here.
QString moduleText(const char *text)
{
    return QCoreApplication::translate("KorvaModule", text);
}

void requireUsable()
{
    if (g_released)
        throw std::logic_error("the purchasing module was released (LibExit)");
    KorvaModuleStartup();
    if (!g_started)
        throw std::logic_error("the purchasing module needs the application object");
}

// Runs start-up at load time when the host already has its application object.
struct LoadTimeStartup
{
    LoadTimeStartup()
    {
        if (QCoreApplication::instance())
            KorvaModuleStartup();
    }
    ~LoadTimeStartup()
    {
        // The application object owned this dialog; it goes with the library's code.
        if (QCoreApplication::instance())
            delete g_pesquisaGlobal5Report;
        g_pesquisaGlobal5Report = nullptr;
        F_PesquisaGlobal5Report = nullptr;
    }
};
LoadTimeStartup g_loadTimeStartup;
} // namespace

void KorvaModuleStartup()
{
    if (g_started || g_released || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    g_started = true;
    // The grid/editor pack needs no initialisation of its own here (Qt's views).
    F_PesquisaGlobal = new TF_PesquisaGlobal;
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2;
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
    F_PesquisaGlobal5Report = g_pesquisaGlobal5Report = new TF_PesquisaGlobal5Report;
    F_Erro = new TF_Erro;
    // Errors of grids and data-bound controls (a refused post, a bad number typed) reach
    // the user like every other exception: the error dialog once DBSync installed it,
    // the plain error box before.
    RouteDataErrors();
    // "&Imprime" of every record list prints its listing.
    InstalaListagemNasListas();
    DataModule_Library = new TDataModule_Library(QCoreApplication::instance());
    FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    FormatSettings().DateSeparator = QLatin1Char('/');
}

bool KorvaModuleStarted()
{
    return g_started && !g_released;
}

void SetLocalClock(std::function<QDateTime()> clock)
{
    g_localClock = std::move(clock);
}

QDateTime LocalClock()
{
    return g_localClock ? g_localClock() : QDateTime::currentDateTime();
}

extern "C" {

void DBSync(int32_t, int32_t dbHandle, int32_t)
{
    requireUsable();
    InstallErrorHandler();
    TDatabase *db = DataModule_Library->Database1;
    db->CloseDataSets();
    db->Close();
    db->AttachHandle(dbHandle);

    const QStringList params =
        DataModule_Library->LeParametrosSessao().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    db->DetachHandle();
    db->Params = params;
    db->AttachHandle(dbHandle);

    bool ok = false;
    int language = TDataModule_Library::ParamValue(params, QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    if (!ok)
        language = 1;
    DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(language);
}

void Ex_F_CotacaoCompra(int32_t, bool modal)
{
    requireUsable();
    // The list is released again when the clock read fails: no window is left behind.
    std::unique_ptr<TF_CotacaoCompra> list(new TF_CotacaoCompra);
    F_CotacaoCompra = list.get();
    // The reference never outlives its list.
    QObject::connect(list.get(), &QObject::destroyed, [w = list.get()] {
        if (F_CotacaoCompra == w)
            F_CotacaoCompra = nullptr;
    });

    const QDateTime server = DataHoraServidor();
    const QDateTime local = LocalClock();

    if (!modal) {
        TF_CotacaoCompra *w = list.release();
        w->setAttribute(Qt::WA_DeleteOnClose);
        g_openLists.removeAll(nullptr);
        g_openLists.append(w);
        w->show();
        return;
    }

    // Three hours either way; exactly three hours passes.
    constexpr qint64 limit = 3LL * 60 * 60 * 1000;
    const qint64 difference = server.msecsTo(local);
    if (difference < -limit || difference > limit) {
        list.reset();
        ShowMessageBox(MsgKind::Warning,
            moduleText(
                QT_TRANSLATE_NOOP("KorvaModule", "Data/hora do servidor é muito diferente do computador local.")),
            MsgButtons::Ok);
        return;
    }
    ShowModal(list.get());
    list.reset();
}

void Ex_F_SolicitacaoCompra(int32_t, bool modal)
{
    requireUsable();
    std::unique_ptr<TF_Solicitacao_Compra2_Novo> list(new TF_Solicitacao_Compra2_Novo);
    if (!modal) {
        TF_Solicitacao_Compra2_Novo *w = list.release();
        w->setAttribute(Qt::WA_DeleteOnClose);
        g_openRequestLists.removeAll(nullptr);
        g_openRequestLists.append(w);
        w->show();
        return;
    }
    ShowModal(list.get());
}

void LibExit()
{
    if (g_released)
        return;
    g_released = true;
    if (!g_started)
        return;
    for (const QPointer<TF_CotacaoCompra> &w : std::as_const(g_openLists))
        delete w.data();
    g_openLists.clear();
    for (const QPointer<TF_Solicitacao_Compra2_Novo> &w : std::as_const(g_openRequestLists))
        delete w.data();
    g_openRequestLists.clear();
    auto release = [](auto *&reference) {
        auto *object = reference;
        reference = nullptr;
        delete object;
    };
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
    SetExceptionHandler({});
    SetDataErrorHandler({});
    {
        TF_Erro *erro = F_Erro;
        F_Erro = nullptr;
        delete erro;
    }
    {
        TDataModule_Library *dm = DataModule_Library;
        DataModule_Library = nullptr;
        delete dm; // a borrowed connection stays open: the host owns it
    }
    ResetListWindowCreated();
    // The grid/editor pack needs no finalisation of its own here.
}

} // extern "C"

/*
 * Turns exceptions that reach the module's handler into a window with a readable message. The
 * handler calls Translate, which takes the technical text, has the database translate it and shows
 * the result modally, while the technical text is kept for the clipboard. Texts with the
 * accounting marker leave this path and open the inconsistency list instead. The single window
 * F_Erro is reused for each error, so its memo and sMensagemTecnica hold the last one shown.
 */
#include "framework/U_Erro.h"
#include "framework/ExceptionHandler.h"
#include "framework/ModalService.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"

#include "data/DbExceptions.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"
#include "data/TField.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace korva {

TF_Erro *F_Erro = nullptr;

void InstallErrorHandler()
{
    // F_Erro is read when an error arrives and not captured here, so the handler may be installed
    // before the window exists.
    SetExceptionHandler([](std::exception_ptr e) {
        if (F_Erro)
            F_Erro->Translate(nullptr, e);
        else
            throw std::runtime_error("no error window"); // HandleException falls back
    });
}

TF_Erro::TF_Erro(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName("F_Erro");
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Image2 = new QLabel(this);
    Image2->setObjectName("Image2");
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    Image2->setGeometry(16, 14, 32, 32);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setGeometry(60, 14, 403, 140);
    QPalette mp = Memo1->palette();
    mp.setColor(QPalette::Text, QColor(0, 0, 128));
    mp.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(mp);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; border: 1px solid "
                                               "#9db4d8; padding: 3px 18px; background: white; }"
                                               "QToolButton:hover { background: #eef3fb; }"));
    SpeedButton1->setGeometry(379, 168, 84, 28);

    PopupMenu1 = new QMenu(this);
    Copiarinformaestcnicas1 = new QAction(this);
    Copiarinformaestcnicas1->setObjectName("Copiarinformaestcnicas1");
    Fechar1 = new QAction(this);
    Fechar1->setObjectName("Fechar1");
    // Return and the keypad's Enter are different keys in Qt, so both are listed.
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    // Ties the action to the window itself, so its shortcuts work while the pop-up menu is closed.
    addAction(Fechar1);
    PopupMenu1->addAction(Copiarinformaestcnicas1);
    PopupMenu1->addAction(Fechar1);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &p) { PopupMenu1->exec(Memo1->mapToGlobal(p)); });

    ConnectHandler(SpeedButton1, &QToolButton::clicked, this, &TF_Erro::SpeedButton1Click);
    ConnectHandler(Fechar1, &QAction::triggered, this, &TF_Erro::SpeedButton1Click);
    ConnectHandler(Copiarinformaestcnicas1, &QAction::triggered, this, &TF_Erro::Copiarinformaestcnicas1Click);
    // Comes last because it writes to the button and both actions, which must exist by then.
    TF_Erro::retranslateUi();
}

void TF_Erro::retranslateUi()
{
    setWindowTitle(tr("Mensagem"));
    SpeedButton1->setText(tr("&OK"));
    Copiarinformaestcnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
}

void TF_Erro::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(e);
}

void TF_Erro::paintEvent(QPaintEvent *e)
{
    // Background: white with a soft navy band along the left edge and a thin border.
    QPainter p(this);
    // The band fades to white at x = 56, just short of the memo, which starts at x = 60.
    QLinearGradient g(0, 0, 56, 0);
    g.setColorAt(0, QColor(214, 226, 244));
    g.setColorAt(1, Qt::white);
    p.fillRect(QRect(0, 0, 56, height()), g);
    p.setPen(QColor(0, 0, 128));
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, so it is
    // shrunk by one to keep them visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QDialog::paintEvent(e);
}

TDatabase *TF_Erro::database() const
{
    TDatabase *db = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        DatabaseError(tr("Banco de dados não encontrado."));
    return db;
}

// The korva:: prefix is needed: the member TechnicalText, which takes no argument, would otherwise
// hide the free function.
void TF_Erro::Translate(QObject *Sender, std::exception_ptr E)
{
    // A server error travels with its whole report (detail, hint, context): the
    // translation reads the detail words and the user copies everything.
    Translate(Sender, korva::TechnicalText(E));
}

void TF_Erro::Translate(QObject *, const QString &message)
{
    // Checked before anything is stored, so an accounting error leaves the memo and
    // sMensagemTecnica as they were.
    if (message.contains(QLatin1String("CTB_ONLINE"))) {
        AccountingPath();
        return;
    }
    // Stored before the database is touched, so the technical text is kept even when the
    // translation fails.
    sMensagemTecnica = message;
    TDatabase *db = database();
    QString shown;
    // The module's connection is gone (often the very error being shown): ask the server
    // on a short-lived connection of its own, so that the module's connection is reset by
    // the user's next action and not while its loss is being told. When that fails too,
    // the failure goes on and the technical text is shown without the window.
    auto spare = [&] {
        // The second connection is destroyed when the lambda returns; the translated text has been
        // copied out as a QString by then.
        std::unique_ptr<TDatabase> other = db->CloneConnection(QStringLiteral("F_Erro_Traducao"));
        return translation(other.get(), message);
    };
    if (db->ConnectionBroken()) {
        shown = spare();
    } else {
        try {
            shown = translation(db, message);
        } catch (...) {
            // A failure on a live connection belongs to the translation itself and goes to the
            // caller. Only a connection found broken by this very query earns a second try on the
            // spare one.
            if (!db->ConnectionBroken())
                throw;
            shown = spare();
        }
    }
    Memo1->setPlainText(shown);
    ShowModal(this);
}

// Takes the connection as an argument so that the same query serves the module's connection and
// the spare one.
QString TF_Erro::translation(TDatabase *db, const QString &message)
{
    TQuery q;
    q.SetDatabase(db);
    q.SQL.Add(QStringLiteral("select korva_pkg_erro.mensagem_erro(:1) mensagem from dual"));
    // The message is bound as a parameter, so quotes and other SQL characters in an error text do
    // not disturb the statement.
    q.ParamByName("1")->SetAsString(message);
    q.Open();
    return q.FieldByName("mensagem")->AsString();
}

// Records the inconsistencies, shows them if there are some, then empties the table. A failure of
// the first call leaves at once, before there is a window or a clean-up. A failure while showing
// the list is held back until the clean-up has run.
void TF_Erro::AccountingPath()
{
    TDatabase *db = database();
    db->Execute(QStringLiteral("CALL korva_fis_pkg_inconsistencia_contabil.grava_inconsistencia()"));
    std::exception_ptr failure;
    try {
        std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> w(
            new TF_ProcessarContabilizacaoInconsistencia(nullptr));
        // Reopening makes the query read the rows that the call above has just written. With no
        // rows the window is not shown.
        w->Q_Inconsistencia->Close();
        w->Q_Inconsistencia->Open();
        if (!w->Q_Inconsistencia->IsEmpty())
            ShowModal(w.get());
    } catch (...) {
        // Held and not rethrown here, so that the deletion below still runs. The window has
        // already been destroyed by now, and its destructor has closed the query on the table.
        failure = std::current_exception();
    }
    // Clean-up runs whatever happened above.
    db->Execute(QStringLiteral("DO $$ BEGIN CALL korva_fis_pkg_inconsistencia_contabil.zera_inconsistencia(); "
                               "DELETE FROM korva_fis.inconsistencia_contabilizacao; END $$"));
    if (failure)
        std::rethrow_exception(failure);
}

QString TF_Erro::TechnicalText() const
{
    // Both texts go into the copy: first what the user saw, then an empty line, then the technical
    // text as it was received.
    return QStringList {QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(), QString(),
        QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica}
        .join(QLatin1Char('\n'));
}

void TF_Erro::SpeedButton1Click()
{
    // Ends the modal loop started in Translate. The OK button and the Fechar1 action both come
    // here.
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    QApplication::clipboard()->setText(TechnicalText());
}

} // namespace korva

// The error window: server-side translation, the accounting path, the copied text, and
// what happens when the translation itself cannot run.

#include "FwTestSupport.h"
#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <stdexcept>

namespace {
// Stand-in for the online accounting check: records the given number of inconsistencies.
bool replaceAccountingCheck(const TestDatabase &tdb, int rows)
{
    return tdb.exec(QStringLiteral(
        "create or replace procedure korva_fis_pkg_inconsistencia_contabil.grava_inconsistencia()"
        " language plpgsql as $$ begin"
        "   insert into korva_fis.inconsistencia_contabilizacao (codigo_empresa, chave, especie, documento, descricao_erro)"
        "   select 1, 'K' || g, 'GRUPO', 'D' || g, 'Grupo sem conta ' || g from generate_series(1, %1) g;"
        " end $$;").arg(rows));
}
} // namespace

class TstFrameworkErro : public QObject
{
    Q_OBJECT
private slots:
    void translateShowsServerMessage_data()
    {
        QTest::addColumn<QString>("technical");
        QTest::addColumn<QString>("shownStart");
        QTest::newRow("program message unchanged") << "Informe o fornecedor." << "Informe o fornecedor.";
        QTest::newRow("unique key in words")
            << "ERROR:  duplicate key value violates unique constraint \"material_pkey\"\nDETAIL:  Key (codigo_material)=(5) already exists."
            << "Registro já cadastrado";
    }
    void translateShowsServerMessage()
    {
        QFETCH(QString, technical);
        QFETCH(QString, shownStart);
        TestDatabase tdb;
        FwConnection c(tdb);
        TF_Erro erro;
        QString shown;
        int shows = 0;
        ModalHookGuard hook([&](QDialog *d) {
            ++shows;
            if (d == &erro)
                shown = erro.Memo1->toPlainText();
            return int(QDialog::Accepted);
        });
        erro.Translate(nullptr, std::make_exception_ptr(EDatabaseError(technical)));
        QCOMPARE(shows, 1);
        QVERIFY2(shown.startsWith(shownStart), qPrintable(shown));
        QCOMPARE(erro.sMensagemTecnica, technical);
        QCOMPARE(erro.windowTitle(), QString("Mensagem"));
        QCOMPARE(erro.size(), QSize(479, 208));
    }

    void accountingPath_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("expectList");
        QTest::newRow("marker in the middle, two rows") << "ERROR: falha CTB_ONLINE: lançamento" << 2 << true;
        QTest::newRow("marker at the start, no rows") << "CTB_ONLINE" << 0 << false;
        QTest::newRow("marker at the end, one row") << "Contabilização recusada CTB_ONLINE" << 1 << true;
    }
    void accountingPath()
    {
        QFETCH(QString, message);
        QFETCH(int, rows);
        QFETCH(bool, expectList);
        TestDatabase tdb;
        QVERIFY(replaceAccountingCheck(tdb, rows));
        FwConnection c(tdb);
        TF_Erro erro;
        QStringList shown;
        int listedRows = -1;
        QString title;
        ModalHookGuard hook([&](QDialog *d) -> int {
            shown << d->metaObject()->className();
            if (auto *w = qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(d)) {
                listedRows = w->Q_Inconsistencia->RecordCount();
                title = w->windowTitle();
            }
            return int(QDialog::Accepted);
        });
        erro.Translate(nullptr, message);
        QCOMPARE(shown, expectList ? QStringList{"TF_ProcessarContabilizacaoInconsistencia"} : QStringList{});
        QCOMPARE(listedRows, expectList ? rows : -1);
        QCOMPARE(title, expectList ? QString("Inconsistências Contábeis") : QString());
        QVERIFY(erro.sMensagemTecnica.isEmpty()); // the error window is not used
        // The clean-up ran on the same session: nothing left.
        TQuery q;
        q.SetDatabase(c.db.get());
        q.SQL.Add("select count(*) n from korva_fis.inconsistencia_contabilizacao");
        q.Open();
        QCOMPARE(q.FieldByName("n")->AsInteger(), 0);
    }

    void accountingCleanupRunsWhenListFails()
    {
        TestDatabase tdb;
        QVERIFY(replaceAccountingCheck(tdb, 1));
        FwConnection c(tdb);
        TF_Erro erro;
        ModalHookGuard hook([](QDialog *) -> int { throw std::runtime_error("a lista falhou"); });
        // ShowModal routes the failure to the module's handler; the clean-up still runs.
        ErrorRecorder errors;
        erro.Translate(nullptr, QString("CTB_ONLINE"));
        QCOMPARE(errors.messages, QStringList{"a lista falhou"});
        TQuery q;
        q.SetDatabase(c.db.get());
        q.SQL.Add("select count(*) n from korva_fis.inconsistencia_contabilizacao");
        q.Open();
        QCOMPARE(q.FieldByName("n")->AsInteger(), 0);
    }

    void copiedTextKeepsOrder()
    {
        TestDatabase tdb;
        FwConnection c(tdb);
        TF_Erro erro;
        ModalHookGuard hook([](QDialog *) { return int(QDialog::Accepted); });
        erro.Translate(nullptr, QString("Texto técnico"));
        erro.Memo1->setPlainText("Mensagem traduzida\nsegunda linha");
        erro.Copiarinformaestcnicas1->trigger();
        const QString expected = "****** Mensagem Exibida ******\nMensagem traduzida\nsegunda linha\n\n"
                                 "****** Mensagem Técnica ******\nTexto técnico";
        QCOMPARE(erro.TechnicalText(), expected);
        QCOMPARE(QApplication::clipboard()->text(), expected);
    }

    // Installed as the module's handler: a failure of the translation itself (no database)
    // still shows the technical text, and the program goes on.
    void handlerFallsBackWhenTranslationFails()
    {
        TF_Erro erro;
        F_Erro = &erro;
        InstallErrorHandler();
        QuestionRecorder boxes;
        int windowShows = 0;
        ModalHookGuard hook([&](QDialog *) { ++windowShows; return int(QDialog::Accepted); });
        HandleException(std::make_exception_ptr(std::runtime_error("conexão perdida")));
        F_Erro = nullptr;
        SetExceptionHandler({});
        QCOMPARE(windowShows, 0);
        QCOMPARE(boxes.asked, QStringList{"conexão perdida"});
        QCOMPARE(boxes.kinds, QList<MsgKind>{MsgKind::Error});
    }
};

QTEST_MAIN(TstFrameworkErro)
#include "tst_framework_erro.moc"

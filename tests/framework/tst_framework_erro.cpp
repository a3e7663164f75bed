// The error window: server-side translation, the accounting path, the copied text, and
// what happens when the translation itself cannot run.

#include "FwTestSupport.h"
#include "framework/controls/BindView.h"
#include "framework/U_Erro.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"

#include "framework/controls/DBControls.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

using namespace korva;

namespace {
// Stand-in for the online accounting check: records the given number of inconsistencies.
bool replaceAccountingCheck(const TestDatabase &tdb, int rows)
{
    // The QString arg call fills %1 with rows, so the number becomes the upper bound of
    // generate_series. With 2 the procedure inserts K1/D1 and K2/D2; with 0 the series is empty
    // and the insert adds nothing. Callers check the returned bool, since the accounting tests
    // depend on exact row counts.
    return tdb.exec(QStringLiteral(
        "create or replace procedure korva_fis_pkg_inconsistencia_contabil.grava_inconsistencia()"
        " language plpgsql as $$ begin"
        "   insert into korva_fis.inconsistencia_contabilizacao (codigo_empresa, chave, especie, documento, "
        "descricao_erro)"
        "   select 1, 'K' || g, 'GRUPO', 'D' || g, 'Grupo sem conta ' || g from generate_series(1, %1) g;"
        " end $$;")
                        .arg(rows));
}
} // namespace

// Drives the error window without a user: a ModalHookGuard lambda receives the dialog about to be
// shown, reads what the test needs from it and returns Accepted as if it had been confirmed. Some
// tests call Translate directly; the others install the module's handlers and let a real failure
// travel through them. Those handlers and the F_Erro pointer are global state, so these tests
// clear them again when done.
class TstFrameworkErro : public QObject
{
    Q_OBJECT
private slots:
    void translateShowsServerMessage_data()
    {
        QTest::addColumn<QString>("technical");
        QTest::addColumn<QString>("shownStart");
        QTest::newRow("program message unchanged") << "Informe o fornecedor."
                                                   << "Informe o fornecedor.";
        // The second row is a raw PostgreSQL report with its DETAIL line. Only the start of the
        // result is compared, because the translation may go on with details such as the repeated
        // value.
        QTest::newRow("unique key in words") << "ERROR:  duplicate key value violates unique constraint "
                                                "\"material_pkey\"\nDETAIL:  Key (codigo_material)=(5) already exists."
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
        // The counter goes up for whichever dialog arrives, but the text is read only from erro. A
        // count of 1 with a filled text therefore proves that the error window was shown and
        // nothing else was.
        ModalHookGuard hook([&](QDialog *d) {
            ++shows;
            if (d == &erro)
                shown = erro.Memo1->toPlainText();
            return int(QDialog::Accepted);
        });
        erro.Translate(nullptr, std::make_exception_ptr(EDatabaseError(technical)));
        QCOMPARE(shows, 1);
        QVERIFY2(shown.startsWith(shownStart), qPrintable(shown));
        // The untranslated text has to survive next to the shown one, because the copy action
        // builds its second section from it.
        QCOMPARE(erro.sMensagemTecnica, technical);
        QCOMPARE(erro.windowTitle(), QString("Mensagem"));
        QCOMPARE(erro.size(), QSize(479, 208));
    }

    void accountingPath_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("expectList");
        // The marker CTB_ONLINE is tried in the middle, at the start and at the end of the
        // message, so finding it must not depend on its position. The row count decides the rest:
        // with 0 recorded inconsistencies no list is expected.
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
        // Starts at -1 so that a list that did not open can be told apart from one that opened
        // with 0 rows.
        int listedRows = -1;
        QString title;
        ModalHookGuard hook([&](QDialog *d) -> int {
            // Records the class name of whichever dialog arrives, so an unexpected error window
            // would appear as an extra entry and fail the comparison below.
            shown << d->metaObject()->className();
            if (auto *w = qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(d)) {
                listedRows = w->Q_Inconsistencia->RecordCount();
                title = w->windowTitle();
            }
            return int(QDialog::Accepted);
        });
        erro.Translate(nullptr, message);
        // For the row with 0 inconsistencies the expected list is empty: neither the list nor the
        // error window opens. With 2 rows it holds one class name, listedRows is 2 and the title
        // is set.
        QCOMPARE(shown, expectList ? QStringList {"korva::TF_ProcessarContabilizacaoInconsistencia"} : QStringList {});
        QCOMPARE(listedRows, expectList ? rows : -1);
        QCOMPARE(title, expectList ? QString("Inconsistências Contábeis") : QString());
        QVERIFY(erro.sMensagemTecnica.isEmpty()); // the error window is not used
        // The clean-up ran on the same session: nothing left.
        TQuery q;
        q.SetDatabase(c.db.get());
        // count(*) returns one row even for an empty table, so field n can be read without testing
        // for end of data.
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
        // Throwing from the hook makes the failure happen while the list is being shown, after the
        // accounting check has already recorded its one row.
        ModalHookGuard hook([](QDialog *) -> int { throw std::runtime_error("a lista falhou"); });
        // ShowModal routes the failure to the module's handler; the clean-up still runs.
        ErrorRecorder errors;
        erro.Translate(nullptr, QString("CTB_ONLINE"));
        // Exactly one recorded message shows that the failure was reported once and did not escape
        // from Translate.
        QCOMPARE(errors.messages, QStringList {"a lista falhou"});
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
        // Replaces the shown text after Translate has stored the technical one, so the two
        // sections differ and a swapped order would be noticed. The two lines also check that line
        // breaks inside the message are kept.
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
        // No TestDatabase or FwConnection is created here, which is what makes the translation
        // fail.
        TF_Erro erro;
        F_Erro = &erro;
        InstallErrorHandler();
        QuestionRecorder boxes;
        int windowShows = 0;
        ModalHookGuard hook([&](QDialog *) {
            ++windowShows;
            return int(QDialog::Accepted);
        });
        HandleException(std::make_exception_ptr(std::runtime_error("conexão perdida")));
        F_Erro = nullptr;
        SetExceptionHandler({});
        // The fallback is a plain message box of kind Error carrying the original exception text,
        // so the window count stays 0 and QuestionRecorder holds the single entry.
        QCOMPARE(windowShows, 0);
        QCOMPARE(boxes.asked, QStringList {"conexão perdida"});
        QCOMPARE(boxes.kinds, QList<MsgKind> {MsgKind::Error});
    }

    // A grid or a data edit writes and posts a record in the middle of Qt's event handling:
    // when the server (or the field) refuses it, the buyer sees the error window, the record
    // stays in edit with what was typed, and nothing reaches the table.
    void refusedPostShowsErrorWindow_data()
    {
        QTest::addColumn<QString>("control"); // "grid" (a cell of the grid) or "edit" (a data edit)
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // what the error window shows (start)
        QTest::newRow("grid cell, check constraint") << "grid"
                                                     << "qtd"
                                                     << "-5"
                                                     << "Valor inválido: Item de teste.";
        QTest::newRow("data edit, trigger refuses") << "edit"
                                                    << "nome"
                                                    << "BLOQUEADO"
                                                    << "Item bloqueado para compra.";
        // This text is refused by the numeric field before anything is sent to the server, unlike
        // the other two rows, where the server refuses the post.
        QTest::newRow("data edit, not a number") << "edit"
                                                 << "qtd"
                                                 << "12x"
                                                 << "'12x'";
    }
    void refusedPostShowsErrorWindow()
    {
        QFETCH(QString, control);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TestDatabase tdb;
        QVERIFY(CreateItemTables(tdb));
        // The trigger fires only before update, so the two inserts pass untouched. The second row
        // is needed because pressing Down must have somewhere to go; leaving the first row is what
        // posts it.
        QVERIFY(tdb.exec("alter table public.fw_item add column qtd numeric check (qtd >= 0);"
                         "create function public.fw_item_bloqueio() returns trigger language plpgsql as $$"
                         " begin if new.nome = 'BLOQUEADO' then raise exception 'Item bloqueado para compra.'; end if;"
                         " return new; end $$;"
                         "create trigger fw_item_bloqueio before update on public.fw_item"
                         " for each row execute function public.fw_item_bloqueio();"
                         "insert into public.fw_item (id, nome, qtd) values (1, 'Porca', 3), (2, 'Parafuso', 4);"));
        FwConnection c(tdb);
        TQuery q;
        q.SetDatabase(c.db.get());
        q.SQL.Add("select id, nome, qtd from public.fw_item order by id");
        TUpdateSQL upd;
        // Both columns are written on each post, even when one was edited, and OLD_ID picks the
        // row by its key.
        upd.ModifySQL.Assign({"update public.fw_item set nome = :NOME, qtd = :QTD where id = :OLD_ID"});
        q.SetUpdateObject(&upd); // written at once on post
        q.Open();

        QWidget window;
        auto *lay = new QVBoxLayout(&window);
        TDataSource source;
        // The grid's model and the edit share this source, so they work on the same current
        // record: what the edit changes is posted when the grid moves on.
        source.SetDataSet(&q);
        auto *grid = new QTableView(&window);
        auto *model = new TDataSetModel(&source, grid);
        BindView(model, grid);
        auto *edit = new TDBEdit(&window);
        edit->SetDataSource(&source);
        edit->SetDataField(field);
        lay->addWidget(grid);
        lay->addWidget(edit);
        window.show();
        window.activateWindow();
        // Keyboard focus needs an active window; without this wait QApplication::focusWidget()
        // below could return null.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        TF_Erro erro;
        F_Erro = &erro;
        InstallErrorHandler();
        // Qt does not support exceptions thrown through its event handling, so a refused post has
        // to be reported by a handler. This routing is cleared separately, through
        // SetDataErrorHandler.
        RouteDataErrors();
        QuestionRecorder boxes;
        QStringList errorWindow;
        ModalHookGuard hook([&](QDialog *d) {
            if (d == &erro)
                errorWindow << erro.Memo1->toPlainText();
            return int(QDialog::Accepted);
        });

        grid->setFocus();
        // Starts on the first record, in the column found by field name, so the data rows do not
        // depend on the column order.
        grid->setCurrentIndex(model->index(0, model->ColumnOf(field)));
        if (control == QLatin1String("grid")) {
            // The key that opens the editor is also its first character. For "-5" this sends '-',
            // and the remaining "5" is typed into the editor that took the focus.
            QTest::keyClick(grid, typed.at(0).toLatin1()); // any key opens the cell editor
            QWidget *editor = QApplication::focusWidget();
            QVERIFY(editor && editor != grid);
            QTest::keyClicks(editor, typed.mid(1));
            QTest::keyClick(editor, Qt::Key_Return);                       // the cell's value goes into the record
            // Pressing Down before the queued commit has run would leave the row unchanged, with
            // nothing to post.
            QVERIFY(QTest::qWaitFor([&] { return q.State() == dsEdit; })); // (the grid commits it queued)
            QCOMPARE(q.State(), dsEdit);
            QTest::keyClick(grid, Qt::Key_Down); // leaving the row posts it
        } else {
            edit->Editor()->setFocus();
            edit->Editor()->selectAll();
            QTest::keyClicks(edit->Editor(), typed);
            QTest::keyClick(edit->Editor(), Qt::Key_Return); // the edit writes its field
            // For "12x" the error has already been raised by Return and the field still holds 3,
            // so there is no change to post. "BLOQUEADO" is accepted by the field and refused only
            // by the trigger, which needs the row change.
            if (typed != QLatin1String("12x")) {             // (a bad number stops here)
                grid->setFocus();
                QTest::keyClick(grid, Qt::Key_Down);
            }
        }
        // The handlers are cleared before the checks below because a failing QCOMPARE returns from
        // the function at once, and F_Erro must not keep pointing at the local erro.
        SetDataErrorHandler({});
        F_Erro = nullptr;
        SetExceptionHandler({});

        // One entry means the refusal was reported once, not again by a second handler or a
        // repeated post.
        QCOMPARE(errorWindow.size(), 1);
        QVERIFY2(errorWindow.first().startsWith(shown), qPrintable(errorWindow.first()));
        QVERIFY(boxes.asked.isEmpty());
        // Still on the record, with what was typed (in the record, or in the edit when the
        // field refused the text), and the table as it was.
        QCOMPARE(q.RecNo(), 1);
        if (typed == QLatin1String("12x")) {
            QCOMPARE(edit->Text(), typed);
            QVERIFY(q.FieldByName(field)->AsString() == QLatin1String("3"));
        } else {
            QCOMPARE(q.State(), dsEdit);
            QCOMPARE(q.FieldByName(field)->AsString(), typed);
        }
        // Reads the table through tdb instead of q, whose current record may still hold the
        // refused value.
        QCOMPARE(tdb.rows("select id, nome, qtd from public.fw_item order by id"),
            (QStringList {"1|Porca|3", "2|Parafuso|4"}));
        // Drops the refused edit so that no change is pending when the query and the window are
        // destroyed.
        q.Cancel();
    }

    // Real refusals of the server, raised through the data layer and handed to the module's
    // handler: the window shows the server's translation, which needs the whole report
    // (the detail names the repeated value and the missing parent), and the technical text
    // keeps every part of it.
    void realServerErrorsReachTheWindow_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("technicalParts");
        QTest::addColumn<bool>("killSession");
        QTest::newRow("unique violation")
            << "insert into public.fw_item (id, nome) values (1, 'Outro')"
            << "Registro já cadastrado (Item de teste).\nValor repetido: 1."
            << QStringList {"ERROR:  duplicate key value", "DETAIL:  Key (id)=(1) already exists.", "SQLSTATE:  23505"}
            << false;
        // The parent's name comes from the item table and "Nota do item" from the comment put on
        // fw_item_nota in the set-up. Id 9 has no parent row.
        QTest::newRow("foreign key, child without parent")
            << "insert into public.fw_item_nota (id, nota) values (9, 'x')"
            << "Código informado não cadastrado (Item de teste) ao gravar: Nota do item."
            << QStringList {"DETAIL:  Key (id)=(9) is not present in table \"fw_item\".", "SQLSTATE:  23503"} << false;
        QTest::newRow("foreign key, parent with children")
            << "delete from public.fw_item where id = 1"
            << "Este registro (Item de teste) não pode ser excluído ou alterado porque está sendo usado em: Nota do "
               "item."
            << QStringList {"DETAIL:  Key (id)=(1) is still referenced from table \"fw_item_nota\".",
                   "SQLSTATE:  23503"}
            << false;
        // Row 1 also has a child, but PostgreSQL tests check constraints as the row is written,
        // before the foreign key, so 23514 is reported. The sentence uses the text stored in
        // korva.erro_descricao for this constraint.
        QTest::newRow("check constraint") << "update public.fw_item set id = -1"
                                          << "Valor inválido: o código do item deve ser positivo."
                                          << QStringList {"violates check constraint \"fw_item_id_positivo\"",
                                                 "DETAIL:  Failing row contains", "SQLSTATE:  23514"}
                                          << false;
        QTest::newRow("not null") << "insert into public.fw_item (id, nome) values (2, null)"
                                  << "Campo obrigatório não informado: nome (Item de teste)."
                                  << QStringList {"null value in column \"nome\"", "SQLSTATE:  23502"} << false;
        // RAISE puts 7 in place of the percent sign. The window shows only the message; the hint,
        // the context and the state are expected in the technical text alone.
        QTest::newRow("a routine's own exception")
            << "select public.fw_bloqueia(7)"
            << "Item 7 bloqueado para compra."
            << QStringList {"ERROR:  Item 7 bloqueado para compra.", "HINT:  Desbloqueie o item.",
                   "CONTEXT:  PL/pgSQL function fw_bloqueia(numeric) line 1 at RAISE", "SQLSTATE:  P0001"}
            << false;
        // With no specific translation, the server's own message follows the generic sentence,
        // without its "ERROR:" prefix.
        QTest::newRow("unknown error: the generic sentence")
            << "select * from public.fw_tabela_inexistente"
            << "Ocorreu um erro no banco de dados. Informe o suporte com o texto abaixo.\n"
               "relation \"public.fw_tabela_inexistente\" does not exist"
            << QStringList {"SQLSTATE:  42P01"} << false;
        // The statement is valid and fails only because its session has been ended beforehand.
        QTest::newRow("lost connection")
            << "select 1"
            << "A conexão com o banco de dados foi perdida. Feche o programa e entre novamente."
            << QStringList {"connection"} << true;
    }
    void realServerErrorsReachTheWindow()
    {
        QFETCH(QString, failing);
        QFETCH(QString, shown);
        QFETCH(QStringList, technicalParts);
        QFETCH(bool, killSession);
        TestDatabase tdb;
        QVERIFY(CreateItemTables(tdb));
        QVERIFY(tdb.exec(
            "comment on table public.fw_item_nota is 'Nota do item';"
            "alter table public.fw_item add constraint fw_item_id_positivo check (id > 0);"
            "insert into korva.erro_descricao (nome_objeto, descricao)"
            " values ('fw_item_id_positivo', 'o código do item deve ser positivo');"
            "insert into public.fw_item values (1, 'Porca', null);"
            "insert into public.fw_item_nota values (1, 'nota');"
            "create function public.fw_bloqueia(p numeric) returns numeric language plpgsql as $$"
            " begin raise exception 'Item % bloqueado para compra.', p using hint = 'Desbloqueie o item.'; end $$;"));
        FwConnection c(tdb);
        // The session is ended through tdb after c has connected, so the client learns of the loss
        // only when the next statement runs.
        if (killSession)
            QVERIFY(tdb.exec(QString("select pg_terminate_backend(%1)").arg(PQbackendPID(c.db->Handle()))));
        TF_Erro erro;
        F_Erro = &erro;
        InstallErrorHandler();
        QuestionRecorder boxes;
        QStringList shownTexts;
        ModalHookGuard hook([&](QDialog *d) {
            if (d == &erro)
                shownTexts << erro.Memo1->toPlainText();
            return int(QDialog::Accepted);
        });
        // RunGuarded hands the exception to the installed handler. ExecSQL serves the select
        // statements too, since only their failure matters and no rows are read.
        RunGuarded([&] {
            TQuery q;
            q.SetDatabase(c.db.get());
            q.SQL.Add(failing);
            q.ExecSQL();
        });
        F_Erro = nullptr;
        SetExceptionHandler({});
        // A box here would mean that the translation itself had failed and the fallback was used;
        // its text is printed to show why.
        QVERIFY2(boxes.asked.isEmpty(), qPrintable(boxes.asked.join('|')));
        // Compares the whole text, not just its start, and one entry also proves the window was
        // shown once.
        QCOMPARE(shownTexts, QStringList {shown});
        for (const QString &part : technicalParts)
            QVERIFY2(erro.sMensagemTecnica.contains(part), qPrintable(erro.sMensagemTecnica));
        // The copied text carries the same whole report.
        QVERIFY(erro.TechnicalText().endsWith(erro.sMensagemTecnica));
    }
};

// Supplies main with a QApplication, which the widgets and the clipboard need. The moc file is
// included because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TstFrameworkErro)
#include "tst_framework_erro.moc"

// The workspace as a window: what Esc and closing do with what the buyer typed, where the
// focus goes at every opening, and whether numbers and captions fit their columns.

#include "ProcessListFixture.h"
#include "PurchasingFixture.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/workspace/grid/WorkspaceGrid.h"

#include "framework/controls/DBControls.h"
#include "data/TDataSet.h"
#include "data/TField.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>
#include <QRadioButton>
#include <memory>

using namespace korva;

using korva::purchasing::TcxGridColumn;
using korva::purchasing::TcxGridDBTableView;

namespace {

constexpr int Base = PurchasingFixture::Base;

// Process 2000/(Base + 1) opened today with requests of flour (1001) and sugar (1003), two
// open suppliers (102 and 104) quoting both (supplier 1 at 5,00 and 6,00, supplier 2 at 4,00 and 7,00).
QString doisFornecedores()
{
    // Every key is derived from p, which keeps the rows linked without reading ids back: the
    // process and the quotation are p, the requests p * 10 + 1 and p * 10 + 2, the suppliers p *
    // 100 + 1 and p * 100 + 2. If p were 9001, the requests would be 90011 and 90012 and the
    // suppliers 900101 and 900102.
    const int p = Base + 1;
    QString sql =
        QStringLiteral("insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao,"
                       " situacao, codigo_usuario, codigo_empresa, sequencial_local_entrega)"
                       " values (2000, %1, date_trunc('day', korva.sysdate()), 'JANELA', 'D', 'POSTGRES', 1, 1);"
                       "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)"
                       " values (%1, 2000, %1);")
            .arg(p);
    int k = 0;
    // The requests point at the process row, so they are appended after its insert. k is raised
    // before use and the first request therefore ends in 1, not 0.
    for (int m : {1001, 1003})
        sql += QStringLiteral(
            "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao,"
            " codigo_empresa, data, codigo_material, quantidade, aprovado, ano_processo, numero_processo)"
            " values (2000, %1, 1, date_trunc('day', korva.sysdate()), %2, 10, 'S', 2000, %3);")
                   .arg(p * 10 + ++k)
                   .arg(m)
                   .arg(p);
    // pos serves as the order of the supplier and as the last digits of its id. idFornecedor()
    // repeats the same formula, so the two must change together.
    for (int pos : {1, 2}) {
        sql += QStringLiteral("insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
                              " id_cotacao_compra, codigo_fornecedor, ordem, codigo_moeda, encerrada, valor_total)"
                              " values (%1, %2, %3, %4, 1, 0, %5);")
                   .arg(p * 100 + pos)
                   .arg(p)
                   .arg(pos == 1 ? 102 : 104) // suppliers without a supply contract
                   .arg(pos)
                   .arg(110);
        // The rows are suppliers and the columns follow the material order 1001, 1003. With a
        // quantity of 10 each, supplier 1 comes to 50 + 60 and supplier 2 to 40 + 70, which is why
        // the literal 110 above holds for both. The cheapest offers are 40 for flour and 60 for
        // sugar, the 100,00 that the footer test expects.
        const double precos[2][2] = {{5, 6}, {4, 7}};
        int i = 0;
        for (int m : {1001, 1003}) {
            const double preco = precos[pos - 1][i++];
            // arg() writes a double with a decimal point whatever the locale, so the statement
            // stays valid SQL even where the window shows a comma.
            sql +=
                QStringLiteral("insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor,"
                               " codigo_material, codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario,"
                               " valor_total) values (%1, %2, 'KG', 10, 10, %3, %4);")
                    .arg(p * 100 + pos)
                    .arg(m)
                    .arg(preco)
                    .arg(preco * 10);
        }
    }
    return sql;
}

// Key of the supplier row seeded by doisFornecedores(); pos is 1 or 2, not the supplier code 102
// or 104.
int idFornecedor(int pos)
{
    return (Base + 1) * 100 + pos;
}

QVariant umValor(PurchasingFixture &, const QString &sql)
{
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL.SetText(sql);
    q.Open();
    return q.IsEmpty() || q.Fields(0)->IsNull() ? QVariant() : q.Fields(0)->Value();
}

// The process list on the fixture's year, positioned on process Base + 1; opens the
// workspace through the list (the window comes as a modal window, handed to body).
struct Lista
{
    TF_CotacaoCompra list;
    Lista() { MostraTodaLista(list, QDate::currentDate().addYears(1)); }
    // Opens the workspace and runs body in it; returns whether the window was still open
    // when body ended (it is closed then, as the buyer would).
    bool abre(const std::function<void(TF_CotacaoCompraDetalhe *)> &body)
    {
        // When the process is not in the list, body never runs and the result is false, the same
        // as for a window that closed. A test that expects false therefore also has to check
        // something that body sets.
        if (!list.Q_Maintable->Locate(QStringLiteral("numero_processo"), double(Base + 1)))
            return false;
        bool aberta = false;
        // The hook takes the place of the blocking dialog loop: it shows the dialog, runs body to
        // its end and hands a result back to B_AlteraClick(). The lambda refers to aberta and body
        // by reference, so it must not outlive this call.
        SetModalHook([&](QDialog *d) {
            d->show();
            // QApplication::focusWidget() only reports a widget of the active window. Without
            // activation, and the event round after it, the keyboard helpers would have no target.
            QApplication::setActiveWindow(d);
            QApplication::processEvents();
            // A dialog of another class that comes through the hook is only shown and closed,
            // without running body.
            auto *w = qobject_cast<TF_CotacaoCompraDetalhe *>(d);
            if (w)
                body(w);
            // Read before the close() below, so that aberta tells what body left behind and not
            // the effect of this clean-up.
            aberta = d->isVisible();
            if (d->isVisible())
                d->close();
            return d->result();
        });
        list.B_AlteraClick();
        // Dropped before returning, because the stored lambda refers to locals of this function. A
        // dialog opened later would otherwise run it on dead variables.
        SetModalHook({});
        return aberta;
    }
};

// Supplier grids are found by name and n counts from 1, so n = 2 looks for cxGridFor_2. The result
// is null when there is no such component or it is of another class; focaCelula() checks this, the
// direct uses rely on the seeded suppliers.
TcxGridDBTableView *grade(TF_CotacaoCompraDetalhe *w, int n)
{
    return qobject_cast<TcxGridDBTableView *>(w->BuscaComponenteFornecedor(QStringLiteral("cxGridFor_%1").arg(n)));
}

// Puts the current cell of supplier n's grid on a column of the row of a material.
void focaCelula(TF_CotacaoCompraDetalhe *w, int n, int material, const QString &coluna)
{
    // The row is chosen through the dataset and the column through the grid. Q_Material has one
    // row per material, with each supplier's values in fields that carry the supplier number, such
    // as VALOR_UNITARIO_1. A failed check here leaves only this helper; the caller goes on.
    QVERIFY(w->Q_Material->Locate(QStringLiteral("codigo_material"), double(material)));
    TcxGridDBTableView *v = grade(w, n);
    QVERIFY(v);
    v->setFocus();
    // Focus may arrive only after some events, so this polls instead of checking once.
    QTRY_VERIFY(v->hasFocus());
    // The column name is the grid's name followed directly by the field name: n = 1 and
    // VALOR_UNITARIO_1 give cxGridFor_1VALOR_UNITARIO_1.
    v->SetFocusedColumn(v->ColumnByName(QStringLiteral("cxGridFor_%1%2").arg(n).arg(coluna)));
}

// Types a value into the current cell of supplier n's grid with the keyboard and takes it
// with Enter.
void digitaCelula(TF_CotacaoCompraDetalhe *w, int n, const QString &texto)
{
    TcxGridDBTableView *v = grade(w, n);
    // The first key goes to the grid, which opens the cell editor and moves the focus to it; the
    // rest must go to that editor. For 11,45 the grid gets "1" and the editor "1,45". The text
    // must not be empty and has to start with a Latin-1 character.
    QTest::keyClick(v, texto.at(0).toLatin1());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, texto.mid(1));
    // Proves that the key which opened the editor was kept exactly once, before Enter takes the
    // value.
    QCOMPARE(editor->text(), texto);
    QTest::keyClick(editor, Qt::Key_Return);
}

// The ways a buyer can leave the workspace: the Esc key, the B_Sair button and closing the window
// itself. The save on closing is expected to behave alike in all of them.
enum class Fecho { Esc, Sair, Janela };

// Only asks the window to close and does not check that it did, because
// refusedSaveKeepsWindowOpen() needs it to stay open. The caller tests isVisible() afterwards.
void fecha(TF_CotacaoCompraDetalhe *w, Fecho como)
{
    switch (como) {
    case Fecho::Esc:
        // the grid went on to the next cell: Esc first leaves its editor, the window stays
        if (grade(w, 1)->Editando()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(w->isVisible());
            QVERIFY(!grade(w, 1)->Editando());
        }
        // The target is looked up again, since leaving the cell editor moves the focus. With no
        // focused widget the key goes to the window.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape);
        break;
    case Fecho::Sair:
        QTest::mouseClick(w->B_Sair, Qt::LeftButton);
        break;
    case Fecho::Janela:
        w->close();
        break;
    }
    // Lets a close that was posted as an event finish before the caller looks at the visibility.
    QApplication::processEvents();
}

} // namespace

// Needed for Fecho to be used as a test data column and fetched again. The macro has to stand at
// global scope, outside the namespace that holds the enum, and before the first
// addColumn<Fecho>().
Q_DECLARE_METATYPE(Fecho)

class TstPurchasingWindow : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // per data row. The tests here each build their own fixture and seed, so none depends on what
    // an earlier one stored.
    void closingStoresTypedPrice_data();
    void closingStoresTypedPrice();
    void refusedSaveKeepsWindowOpen_data();
    void refusedSaveKeepsWindowOpen();
    void escCancelsOnlyTheEdit_data();
    void escCancelsOnlyTheEdit();
    void everyOpeningFocusesDescription();
    void idealValueFooterUnderTheRows();
    void columnsFitNumbersAndCaptions_data();
    void columnsFitNumbersAndCaptions();
    void panelTextsFollowTheLanguage_data();
    void panelTextsFollowTheLanguage();
};

void TstPurchasingWindow::closingStoresTypedPrice_data()
{
    QTest::addColumn<Fecho>("como");
    QTest::newRow("Esc on the grid") << Fecho::Esc;
    QTest::newRow("Sair") << Fecho::Sair;
    QTest::newRow("window closed") << Fecho::Janela;
}

// A price typed into the grid and taken with Enter is stored with the item total and the
// supplier's total when the window closes, and shows again at the next opening.
void TstPurchasingWindow::closingStoresTypedPrice()
{
    QFETCH(Fecho, como);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(doisFornecedores()));
    // Created after the seed, because the list must find the process, and after the fixture, so
    // that it is destroyed before it.
    Lista l;
    QString totalNaTela;
    const bool aberta = l.abre([&](TF_CotacaoCompraDetalhe *w) {
        focaCelula(w, 1, 1001, QStringLiteral("VALOR_UNITARIO_1"));
        digitaCelula(w, 1, QStringLiteral("11,45"));
        QTRY_COMPARE(w->Q_Material->FieldByName("VALOR_UNITARIO_1")->AsFloat(), 11.45);
        // nothing is stored yet: the row is still being typed
        QCOMPARE(umValor(f,
                     QStringLiteral("select valor_unitario from korva_mat.cotacao_compra_material"
                                    " where id_cotacao_compra_fornecedor = %1 and codigo_material = 1001")
                         .arg(idFornecedor(1)))
                     .toDouble(),
            5.0);
        fecha(w, como);
        QVERIFY2(!w->isVisible(), qPrintable(f.messages.join('\n')));
        // The window is hidden by now but still exists until the hook returns, so its caption can
        // be read. It must already show the new total, without a reopening.
        totalNaTela = qobject_cast<TDBText *>(w->BuscaComponenteFornecedor("txtValorTotal_1"))->Caption();
    });
    QVERIFY(!aberta);
    // A changed price is stored without any question or notice. This differs from a changed
    // process row, where everyOpeningFocusesDescription() has to supply an answer.
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    QCOMPARE(umValor(f,
                 QStringLiteral("select valor_unitario from korva_mat.cotacao_compra_material"
                                " where id_cotacao_compra_fornecedor = %1 and codigo_material = 1001")
                     .arg(idFornecedor(1)))
                 .toDouble(),
        11.45);
    // The item total follows from the typed price: 10 × 11,45 = 114,50, where the seed had 50.
    QCOMPARE(umValor(f,
                 QStringLiteral("select valor_total from korva_mat.cotacao_compra_material"
                                " where id_cotacao_compra_fornecedor = %1 and codigo_material = 1001")
                     .arg(idFornecedor(1)))
                 .toDouble(),
        114.5);
    // 114,50 of flour and 60,00 of sugar
    QCOMPARE(umValor(f,
                 QStringLiteral("select valor_total from korva_mat.cotacao_compra_fornecedor"
                                " where id_cotacao_compra_fornecedor = %1")
                     .arg(idFornecedor(1)))
                 .toDouble(),
        174.5);
    QVERIFY2(totalNaTela.contains(QStringLiteral("174,50")), qPrintable(totalNaTela));
    // the next opening shows what was stored
    QString reaberto;
    // Starts at a value the test does not expect, so a body that stops early cannot pass the
    // comparison below.
    double unitario = 0;
    l.abre([&](TF_CotacaoCompraDetalhe *w) {
        reaberto = qobject_cast<TDBText *>(w->BuscaComponenteFornecedor("txtValorTotal_1"))->Caption();
        QVERIFY(w->Q_Material->Locate(QStringLiteral("codigo_material"), 1001.0));
        unitario = w->Q_Material->FieldByName("VALOR_UNITARIO_1")->AsFloat();
    });
    QVERIFY2(reaberto.contains(QStringLiteral("174,50")), qPrintable(reaberto));
    QCOMPARE(unitario, 11.45);
}

void TstPurchasingWindow::refusedSaveKeepsWindowOpen_data()
{
    QTest::addColumn<QString>("recusa");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<Fecho>("como");
    // A trigger that raises an exception makes PostgreSQL reject the update with that text. This
    // one stops the item row; the one below lets the item through and stops the supplier row that
    // carries the total. Both functions share a name and use a plain create, so they cannot exist
    // side by side: a data row installs one, and it must be gone before the next row runs.
    const QString itens = QStringLiteral("create function korva_mat.recusa_teste() returns trigger language plpgsql as"
                                         " $$ begin raise exception 'ITEM RECUSADO PELO SERVIDOR'; end $$;"
                                         "create trigger recusa_item before update on korva_mat.cotacao_compra_material"
                                         " for each row execute function korva_mat.recusa_teste();");
    const QString fornecedores =
        QStringLiteral("create function korva_mat.recusa_teste() returns trigger language plpgsql as"
                       " $$ begin raise exception 'FORNECEDOR RECUSADO PELO SERVIDOR'; end $$;"
                       "create trigger recusa_fornecedor before update on korva_mat.cotacao_compra_fornecedor"
                       " for each row execute function korva_mat.recusa_teste();");
    QTest::newRow("matrix row refused by the server, Esc") << itens << "ITEM RECUSADO" << Fecho::Esc;
    QTest::newRow("matrix row refused by the server, Sair") << itens << "ITEM RECUSADO" << Fecho::Sair;
    QTest::newRow("supplier row refused by the server, Esc") << fornecedores << "FORNECEDOR RECUSADO" << Fecho::Esc;
    QTest::newRow("supplier row refused by the server, window closed")
        << fornecedores << "FORNECEDOR RECUSADO" << Fecho::Janela;
    // An empty recusa installs no trigger. The test then puts an invalid tax type in the row, so
    // that the refusal comes from the item check.
    QTest::newRow("matrix row refused by a check, Esc") << QString() << "Tipo imposto inválido" << Fecho::Esc;
    QTest::newRow("matrix row refused by a check, Sair") << QString() << "Tipo imposto inválido" << Fecho::Sair;
}

// When the matrix row or a supplier row cannot be stored, closing is called off: the buyer
// sees why, the window stays open with the typed value, and nothing else is lost.
void TstPurchasingWindow::refusedSaveKeepsWindowOpen()
{
    QFETCH(QString, recusa);
    QFETCH(QString, mensagem);
    QFETCH(Fecho, como);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(doisFornecedores()));
    // Installed after the seed and before the workspace opens, so the first update of the refused
    // table already meets the trigger.
    if (!recusa.isEmpty())
        QVERIFY(f.tdb.exec(recusa));
    Lista l;
    // A failed QVERIFY inside the lambda returns from the lambda only. The flag is set on its last
    // line and shows that every check in it was reached.
    bool verificado = false;
    const bool aberta = l.abre([&](TF_CotacaoCompraDetalhe *w) {
        focaCelula(w, 1, 1001, QStringLiteral("VALOR_UNITARIO_1"));
        digitaCelula(w, 1, QStringLiteral("11,45"));
        QTRY_COMPARE(w->Q_Material->FieldByName("VALOR_UNITARIO_1")->AsFloat(), 11.45);
        if (recusa.isEmpty()) // a tax type the item check refuses
            w->Q_Material->FieldByName("TIPO_IMPOSTO_1")->SetAsString(QStringLiteral("X"));
        // Typing alone must not report anything; the message checked below therefore comes from
        // the attempt to close.
        QVERIFY(f.messages.isEmpty());
        fecha(w, como);
        QVERIFY2(w->isVisible(), "the window closed although a row was refused");
        // Only a fragment is compared, because the message shown may have more text around it:
        // ITEM RECUSADO is the start of what the trigger raises.
        QVERIFY2(f.messages.join('\n').contains(mensagem), qPrintable(f.messages.join('\n')));
        // the typed value is still there to be corrected
        QCOMPARE(w->Q_Material->FieldByName("VALOR_UNITARIO_1")->AsFloat(), 11.45);
        verificado = true;
    });
    QVERIFY2(verificado, qPrintable(f.messages.join('\n')));
    // abre() noted the visibility before its own close(), so true means that the buyer's attempt
    // left the window open.
    QVERIFY(aberta);
}

void TstPurchasingWindow::escCancelsOnlyTheEdit_data()
{
    QTest::addColumn<QString>("onde");
    QTest::newRow("cell editor of a supplier grid") << "grade";
    QTest::newRow("description of the process") << "descricao";
    QTest::newRow("supplier discount") << "desconto";
}

// Esc in a cell editor or in an edit with a typed change undoes that change only; the
// window stays open. A second Esc, with nothing being edited, closes the window.
void TstPurchasingWindow::escCancelsOnlyTheEdit()
{
    QFETCH(QString, onde);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(doisFornecedores()));
    Lista l;
    bool fechouNoSegundo = false;
    const bool aberta = l.abre([&](TF_CotacaoCompraDetalhe *w) {
        QWidget *editor = nullptr;
        if (onde == QLatin1String("grade")) {
            focaCelula(w, 1, 1001, QStringLiteral("VALOR_UNITARIO_1"));
            // The key opens the cell editor as in digitaCelula(), but Enter is never sent: 999
            // stays in the editor as an untaken change for Esc to undo.
            QTest::keyClick(grade(w, 1), Qt::Key_9);
            editor = QApplication::focusWidget();
            QVERIFY(qobject_cast<QLineEdit *>(editor));
            QTest::keyClicks(editor, QStringLiteral("99"));
        } else {
            // The description belongs to the window itself, while the discount is built per
            // supplier and has to be looked up by name. Both are TDBEdit, so the same steps serve
            // for either.
            TDBEdit *edit = onde == QLatin1String("descricao")
                ? w->edDescricao
                : qobject_cast<TDBEdit *>(w->BuscaComponenteFornecedor("edtDesconto_1"));
            QVERIFY(edit);
            edit->setFocus();
            // A TDBEdit holds an inner editor that takes the keys, so the focus has to have
            // reached that one and not just the outer control.
            QTRY_VERIFY(edit->Editor()->hasFocus());
            editor = edit->Editor();
            editor->setFocus();
            // End drops a selection and puts the cursor last, so the digits are added to the text,
            // as in JANELA77, and do not replace it.
            QTest::keyClick(editor, Qt::Key_End);
            QTest::keyClicks(editor, QStringLiteral("77"));
        }
        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
        QVERIFY2(w->isVisible(), "Esc in an edit closed the window");
        if (onde == QLatin1String("grade")) {
            QVERIFY(!grade(w, 1)->Editando());
            QCOMPARE(w->Q_Material->FieldByName("VALOR_UNITARIO_1")->AsFloat(), 5.0);
        } else if (onde == QLatin1String("descricao")) {
            // The edit and the dataset are both checked: Esc has to restore the text on the screen
            // and leave no changed value in the field to be stored later.
            QCOMPARE(w->edDescricao->Editor()->text(), QStringLiteral("JANELA"));
            QCOMPARE(w->MainTable->FieldByName("descricao")->AsString(), QStringLiteral("JANELA"));
        } else {
            auto *edit = qobject_cast<TDBEdit *>(w->BuscaComponenteFornecedor("edtDesconto_1"));
            // The discount may be shown formatted, so the text is only checked for the typed
            // digits; the field gives the exact value. The seed sets no discount, hence 0.
            QVERIFY(!edit->Editor()->text().contains(QStringLiteral("77")));
            QCOMPARE(w->QueryFornecedor(1)->FieldByName("desconto")->AsFloat(), 0.0);
        }
        // nothing is being edited any more: Esc closes
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        // Taken inside body, because the false that abre() returns could also mean that body never
        // ran.
        fechouNoSegundo = !w->isVisible();
    });
    QVERIFY(!aberta);
    QVERIFY(fechouNoSegundo);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    // Closing stores pending changes, so the database is read as well: the 999 that was undone
    // must not have been saved on the way out.
    QCOMPARE(umValor(f,
                 QStringLiteral("select valor_unitario from korva_mat.cotacao_compra_material"
                                " where id_cotacao_compra_fornecedor = %1 and codigo_material = 1001")
                     .arg(idFornecedor(1)))
                 .toDouble(),
        5.0);
    QCOMPARE(
        umValor(f,
            QStringLiteral("select descricao from korva_mat.processo_compra where numero_processo = %1").arg(Base + 1))
            .toString(),
        QStringLiteral("JANELA"));
}

// Every opening puts the focus on the description, also when another control had it when
// the window closed the time before.
void TstPurchasingWindow::everyOpeningFocusesDescription()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(doisFornecedores()));
    Lista l;
    bool marcado = false;
    l.abre([&](TF_CotacaoCompraDetalhe *w) {
        QCOMPARE(QApplication::focusWidget(), w->edDescricao->Editor());
        // The state at the first opening is the reference for the rounds below. The focus is then
        // left on the check box, the control that would wrongly react to typing if the next
        // opening kept it.
        marcado = w->chkRedespacho->CheckBox()->isChecked();
        w->chkRedespacho->CheckBox()->setFocus();
        QTRY_VERIFY(w->chkRedespacho->CheckBox()->hasFocus());
    });
    // The first round follows a closing with the check box focused, the second follows one where
    // text had been typed too.
    for (int vez = 0; vez < 2; ++vez) {
        QString descricao;
        // Starts as the opposite of the expected state, so the comparison fails if body does not
        // run.
        bool redespacho = !marcado;
        // The typed text changes the process row and closing asks whether to save it. Answering No
        // keeps JANELA in the database, which the second round needs to start from the same text;
        // the answer is set again for each round.
        f.answers = {MsgAnswer::No}; // do not save the process row
        l.abre([&](TF_CotacaoCompraDetalhe *w) {
            QVERIFY(QApplication::focusWidget());
            // The keys go to whatever has the focus, not to the description by name. A space would
            // toggle a focused check box, but in the description it only adds a character, hence
            // the trailing blank in "JANELA NOVA ". The result also shows that the cursor stood at
            // the end with nothing selected.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" NOVA"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            descricao = w->edDescricao->Editor()->text();
            redespacho = w->chkRedespacho->CheckBox()->isChecked();
            w->chkRedespacho->CheckBox()->setFocus();
        });
        QCOMPARE(descricao, QStringLiteral("JANELA NOVA "));
        QCOMPARE(redespacho, marcado);
    }
}

// The sum of the ideal value is the footer of its grid: below the grid's rows, above the
// captions of the supplier conditions, and level with the footer of the grids beside it.
void TstPurchasingWindow::idealValueFooterUnderTheRows()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(doisFornecedores()));
    Lista l;
    bool verificado = false;
    l.abre([&](TF_CotacaoCompraDetalhe *w) {
        // A fixed size keeps the positions compared below independent of the size the window opens
        // with.
        w->resize(1300, 820);
        QApplication::processEvents();
        QLabel *rodape = w->lblTotalMenorValor;
        QVERIFY(rodape->isVisible());
        // The cheapest offer per material is summed: 10 × 4,00 of flour from supplier 2 and 10 ×
        // 6,00 of sugar from supplier 1.
        QVERIFY(rodape->text().startsWith(QStringLiteral("100,00")));
        // The widgets have different parents, so each position is mapped to the window before it
        // is compared.
        const QRect r(rodape->mapTo(w, QPoint(0, 0)), rodape->size());
        // below the last row of the ideal-value grid and of the material grid
        for (QTableView *v : {w->cxGridDBTableView4, w->cxGridDBTableView5}) {
            const int ultima = v->model()->rowCount() - 1;
            QCOMPARE(ultima, 1);
            // visualRect() is empty for a hidden column, so the cell is taken from the column at
            // the left edge of the header instead of column 0. The rectangle is relative to the
            // viewport, which starts below the header, and must be mapped from there.
            const QRect linha = v->visualRect(v->model()->index(ultima, v->horizontalHeader()->logicalIndexAt(0)));
            const int fimLinha = v->viewport()->mapTo(w, linha.bottomLeft()).y();
            QVERIFY2(r.top() > fimLinha, qPrintable(QStringLiteral("%1 <= %2").arg(r.top()).arg(fimLinha)));
            // inside the grid's own height (a footer), not below the grids
            const int fimGrade = v->mapTo(w, QPoint(0, v->height())).y();
            // Only the material grid (cxGridDBTableView5) is held to this, with 2 pixels of
            // tolerance. The ideal-value grid may end above its footer, so it is exempt.
            QVERIFY2(r.top() < fimGrade + 2 || v == w->cxGridDBTableView4, "footer below the grid area");
        }
        // no condition caption shares its rows
        for (QLabel *legenda : w->pnlLegendaCondicoes->findChildren<QLabel *>()) {
            if (legenda->text().isEmpty())
                continue;
            const QRect lr(legenda->mapTo(w, QPoint(0, 0)), legenda->size());
            // QRect::bottom() is the last row of pixels inside the rectangle: top 100 and height
            // 20 give 119. A caption may thus touch the footer's last pixel row but not start
            // higher.
            QVERIFY2(lr.top() >= r.bottom(), qPrintable(legenda->text()));
        }
        // the conditions of the supplier panels stay level with their captions
        auto *local = qobject_cast<QWidget *>(w->BuscaComponenteFornecedor("edtLocalEntrega_1"));
        QLabel *legendaLocal = nullptr;
        // The caption is found by its Portuguese text, which works because this test installs no
        // translator.
        for (QLabel *legenda : w->pnlLegendaCondicoes->findChildren<QLabel *>())
            if (legenda->text() == QStringLiteral("Local Entrega"))
                legendaLocal = legenda;
        QVERIFY(local && legendaLocal);
        // The middle of the field has to fall within the height of its caption, which allows small
        // differences in height and frame.
        const int centroLocal = local->mapTo(w, QPoint(0, local->height() / 2)).y();
        const int topoLegenda = legendaLocal->mapTo(w, QPoint(0, 0)).y();
        QVERIFY(centroLocal > topoLegenda && centroLocal < topoLegenda + legendaLocal->height());
        // the supplier grids end where the ideal-value grid ends
        const int fimIdeal = w->cxGridDBTableView4->mapTo(w, QPoint(0, w->cxGridDBTableView4->height())).y();
        const int fimGrade1 = grade(w, 1)->mapTo(w, QPoint(0, grade(w, 1)->height())).y();
        QVERIFY(qAbs(fimIdeal - fimGrade1) <= 2);
        verificado = true;
    });
    QVERIFY(verificado);
}

void TstPurchasingWindow::columnsFitNumbersAndCaptions_data()
{
    QTest::addColumn<QString>("idioma");
    // An empty language means that no translator is loaded, so the texts written in the program
    // are shown.
    QTest::newRow("Portuguese") << QString();
    QTest::newRow("Spanish") << "es";
    QTest::newRow("English") << "en";
}

// Quantities up to 999.999,99, unit prices with five decimals and totals in the millions
// show whole in the supplier grids, the material column and the ideal value, and no
// column caption is cut, in every language of the module.
void TstPurchasingWindow::columnsFitNumbersAndCaptions()
{
    QFETCH(QString, idioma);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(doisFornecedores()));
    // Each column gets a wide value of its own; together they do not add up as a price
    // calculation. Only flour and supplier 1 change, the row and grid that are measured below.
    QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.solicitacao_compra set quantidade = 999999.99"
                                      " where numero_processo = %1 and codigo_material = 1001;"
                                      "update korva_mat.cotacao_compra_material set quantidade = 999999.99,"
                                      " quantidade_compra = 999999.99, valor_unitario = 99999.12345,"
                                      " valor_total = 9999999.99, valor_imposto = 99999.99, valor_icms_st = 99999.99,"
                                      " valor_acrescimo = 99999.99, valor_desconto = 99999.99, percentual_icms = 100"
                                      " where id_cotacao_compra_fornecedor = %2 and codigo_material = 1001")
                           .arg(Base + 1)
                           .arg(idFornecedor(1))));
    // installTranslator() does not take ownership, so the object is held here, outside the branch,
    // for as long as the window is used.
    std::unique_ptr<QTranslator> tradutor;
    if (!idioma.isEmpty()) {
        tradutor = std::make_unique<QTranslator>();
        // the module's compiled catalogues, embedded in the program
        const QString qm = QStringLiteral(":/i18n/korva_%1.qm").arg(idioma);
        QVERIFY2(tradutor->load(qm), qPrintable(qm));
        QCoreApplication::installTranslator(tradutor.get());
    }
    // Built after the translator is installed, so that captions set while the forms are created
    // are already translated.
    Lista l;
    // Cut texts are collected and reported together at the end, so one run lists every column that
    // is too narrow.
    QStringList cortados;
    l.abre([&](TF_CotacaoCompraDetalhe *w) {
        w->resize(1300, 820);
        QApplication::processEvents();
        QVERIFY(w->Q_Material->Locate(QStringLiteral("codigo_material"), 1001.0));
        const QString nome = idioma.isEmpty() ? QStringLiteral("pt") : idioma;
        // The picture is only an aid for looking at a failure; whether it could be saved does not
        // affect the result.
        w->grab().save(QDir::temp().filePath(QStringLiteral("korva_workspace_%1.png").arg(nome)));
        // Compares the pixel width of the caption and of each row's text, plus margins, with the
        // column's width. A missing or hidden field fails at once and leaves only this lambda, so
        // the grids after it are still measured.
        auto confere = [&](TcxGridDBTableView *v, const QStringList &campos) {
            QHeaderView *h = v->horizontalHeader();
            const int margemCabecalho = 2 * v->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            // Item views keep the focus frame margin plus one pixel free on either side of the
            // text: a style margin of 2 takes 2 × (2 + 1) = 6 pixels from the column.
            const int margemCelula = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
            const QFontMetrics fmCab(h->font());
            for (const QString &campo : campos) {
                const int col = v->Model()->ColumnOf(campo);
                QVERIFY2(col >= 0, qPrintable(campo));
                QVERIFY2(!v->isColumnHidden(col), qPrintable(campo));
                const int largura = v->columnWidth(col);
                const QString titulo = v->Model()->headerData(col, Qt::Horizontal).toString();
                if (fmCab.horizontalAdvance(titulo) + margemCabecalho > largura)
                    cortados << QStringLiteral("%1 caption \"%2\" in %3 px").arg(campo, titulo).arg(largura);
                for (int row = 0; row < v->Model()->rowCount(); ++row) {
                    const QModelIndex celula = v->Model()->index(row, col);
                    const QString texto = celula.data().toString();
                    const QVariant fonte = celula.data(Qt::FontRole);
                    // Uses the font the model gives for the cell, or else the grid's, and measures
                    // every cell in bold, since a cell that is not the winner now may become it.
                    QFont negrito = fonte.isValid() ? fonte.value<QFont>() : v->font();
                    negrito.setBold(true); // winners show bold
                    const QFontMetrics fmCel(negrito);
                    if (fmCel.horizontalAdvance(texto) + margemCelula > largura)
                        cortados << QStringLiteral("%1 value \"%2\" in %3 px").arg(campo, texto).arg(largura);
                }
            }
        };
        confere(grade(w, 1),
            {"QUANTIDADE_COMPRA_1", "VALOR_UNITARIO_1", "PERCENTUAL_ICMS_1", "VALOR_IMPOSTO_1", "VALOR_ICMS_ST_1",
                "TIPO_IMPOSTO_1", "VALOR_ACRESCIMO_1", "VALOR_DESCONTO_1", "VALOR_TOTAL_1", "MARCA_1"});
        confere(qobject_cast<TcxGridDBTableView *>(w->cxGridDBTableView5),
            {"QUANTIDADE_SOLICITACAO", "CODIGO_UNIDADE_MEDIDA"});
        confere(qobject_cast<TcxGridDBTableView *>(w->cxGridDBTableView4), {"MENOR_VALOR"});
        // the quantity really is the big one
        const int col = grade(w, 1)->Model()->ColumnOf("QUANTIDADE_COMPRA_1");
        // CurrentRow() is still the flour row from the Locate() above. Without this check the
        // widths could pass on the small seeded numbers.
        QVERIFY(grade(w, 1)->Model()->index(w->Q_Material->CurrentRow(), col).data().toString().startsWith("999"));
        // the sum of the ideal value fits its footer
        const QFontMetrics fmRodape(w->lblTotalMenorValor->font());
        if (fmRodape.horizontalAdvance(w->lblTotalMenorValor->text()) > w->lblTotalMenorValor->contentsRect().width())
            cortados << QStringLiteral("footer \"%1\"").arg(w->lblTotalMenorValor->text());
        // the condition captions fit the material column
        for (QLabel *legenda : w->pnlLegendaCondicoes->findChildren<QLabel *>())
            if (legenda->fontMetrics().horizontalAdvance(legenda->text()) > legenda->contentsRect().width())
                cortados << QStringLiteral("condition caption \"%1\"").arg(legenda->text());
    });
    // Done before the check below, which leaves the function when it fails.
    if (tradutor)
        QCoreApplication::removeTranslator(tradutor.get());
    QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join('\n')));
}

void TstPurchasingWindow::panelTextsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<QStringList>("fretes");
    QTest::addColumn<QString>("prazo");
    QTest::addColumn<QString>("excluir");
    // The freight choices are listed in the order the panel holds them, since the test compares
    // whole lists and not just their contents.
    QTest::newRow("Portuguese") << QString() << QStringList {"Emitente", "Destinatário", "A Retirar"}
                                << "dias a contar da Data Emissão da O.C."
                                << "Excluir Participante";
    QTest::newRow("Spanish") << "es" << QStringList {"Emisor", "Destinatario", "A retirar"}
                             << "días a partir de la fecha de emisión de la O.C."
                             << "Eliminar participante";
    QTest::newRow("English") << "en" << QStringList {"Sender", "Recipient", "Pickup"} << "days from the P.O. issue date"
                             << "Remove Participant";
}

// The texts of a supplier's panel (freight choices, the words after the delivery term, the
// buttons' hints) are shown in the module's language.
void TstPurchasingWindow::panelTextsFollowTheLanguage()
{
    QFETCH(QString, idioma);
    QFETCH(QStringList, fretes);
    QFETCH(QString, prazo);
    QFETCH(QString, excluir);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(doisFornecedores()));
    std::unique_ptr<QTranslator> tradutor;
    if (!idioma.isEmpty()) {
        tradutor = std::make_unique<QTranslator>();
        QVERIFY(tradutor->load(QStringLiteral(":/i18n/korva_%1.qm").arg(idioma)));
        QCoreApplication::installTranslator(tradutor.get());
    }
    Lista l;
    QStringList vistos;
    QString prazoVisto, excluirVisto;
    l.abre([&](TF_CotacaoCompraDetalhe *w) {
        auto *grupo = qobject_cast<QWidget *>(w->BuscaComponenteFornecedor(QStringLiteral("rdgFretePorConta_1")));
        QVERIFY(grupo);
        // Collects the captions in the order of the child objects. A missing, extra or reordered
        // button makes the list differ from fretes.
        for (QRadioButton *b : grupo->findChildren<QRadioButton *>())
            vistos << b->text();
        auto *texto = qobject_cast<TDBText *>(w->BuscaComponenteFornecedor(QStringLiteral("txtPrazoEntrega_1")));
        QVERIFY(texto);
        prazoVisto = texto->Caption();
        auto *botao = qobject_cast<QWidget *>(w->BuscaComponenteFornecedor(QStringLiteral("btnExcluiFornecedor_1")));
        QVERIFY(botao);
        // The hint is copied out as text, like the other two, because the comparisons run after
        // the window has closed and the translator is removed.
        excluirVisto = botao->toolTip();
    });
    if (tradutor)
        QCoreApplication::removeTranslator(tradutor.get());
    QCOMPARE(vistos, fretes);
    QCOMPARE(prazoVisto, prazo);
    QCOMPARE(excluirVisto, excluir);
}

// Creates the application object and runs the slots. The class with Q_OBJECT is defined in this
// .cpp, so its moc code has to be included after it.
QTEST_MAIN(TstPurchasingWindow)
#include "tst_purchasing_window.moc"

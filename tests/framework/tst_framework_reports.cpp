// The report engine and its windows: PDF output read back (captions, values, pages,
// orientation, the shrinking memo band, the logo), the listings built from a grid, the
// list's "&Imprime", the preview's page box and print dialog, the print window's wrapped
// clicks and the accounting-inconsistency report.

#include "framework/C_EntryGrid.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/controls/BindView.h"
#include "framework/controls/NumEdit.h"
#include "framework/reports/C_Print_Form.h"
#include "framework/reports/C_Relatorio_Default.h"
#include "framework/reports/Report.h"
#include "framework/reports/U_Preview.h"
#include "FwTestSupport.h"
#include "ReportTestSupport.h"

#include "data/DbFormat.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"

#include <QBuffer>
#include <QPainter>
#include <QComboBox>
#include <QLabel>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

using namespace korva;

namespace {

// Rows 1..n: id, nome, valor (numeric 14,2 = id * 1234.5), obs (only on even rows), grupo.
std::unique_ptr<TQuery> openRows(TDatabase *db, int n)
{
    // The caller owns the returned query. Reports and previews built on it get a plain pointer, so
    // it has to stay alive until they have finished printing or counting pages.
    auto q = std::make_unique<TQuery>();
    q->SetDatabase(db);
    // The division g / 50 is between integers, so rows 1 to 49 give "Grupo 1", row 50 starts
    // "Grupo 2" and row 100 starts "Grupo 3". The order by g keeps each group's rows together,
    // which the group bands depend on.
    q->SQL.Assign({QStringLiteral("select g as id, 'Item ' || g as nome, (g * 1234.5)::numeric(14,2) as valor,"),
        QStringLiteral(
            " case when g % 2 = 0 then 'Observação do item ' || g end as obs, 'Grupo ' || (1 + g / 50) as grupo"),
        QStringLiteral(" from generate_series(1, %1) g order by g").arg(n)});
    q->Open();
    // The format asks for thousands grouping and two decimals. With the default settings from
    // initTestCase, row 7 (7 * 1234.5) prints as 8.641,50.
    q->FieldByName(QStringLiteral("valor"))->SetDisplayFormat(QStringLiteral(",0.00"));
    return q;
}

// A banded document: title, group by "grupo", a detail band with an observation memo
// that disappears (band 30 -> 15 units) when the row has none, group footer, page footer.
void buildDocument(TReport &r, TDataSet *ds, bool shrink)
{
    r.DataSet = ds;
    r.Title = QStringLiteral("Documento de teste");
    TReportBand *ph = r.AddBand(TBandKind::PageHeader, 30);
    ph->Add<TReportLabel>(QRectF(0, 0, 400, 24))->Caption = QStringLiteral("Documento de teste");
    // The header and footer bands follow changes in the value of "grupo" from one row to the next,
    // so unsorted rows would open the same group more than once.
    TReportBand *gh = r.AddBand(TBandKind::GroupHeader, 20);
    gh->GroupField = QStringLiteral("grupo");
    gh->Add<TReportDBText>(QRectF(0, 0, 200, 18))->FieldName = QStringLiteral("grupo");
    TReportBand *d = r.AddBand(TBandKind::Detail, 30);
    d->Add<TReportDBText>(QRectF(0, 0, 100, 14))->FieldName = QStringLiteral("nome");
    auto *valor = d->Add<TReportDBText>(QRectF(100, 0, 150, 14));
    valor->FieldName = QStringLiteral("valor");
    valor->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The element name "memo" is the key that the BeforePrint handler looks up, so the two strings
    // must stay equal. The memo starts at 15, just below the 14-unit first line, which is why a
    // 15-unit band still holds the name and the amount.
    auto *memo = d->Add<TReportDBText>(QRectF(20, 15, 400, 14), QStringLiteral("memo"));
    memo->FieldName = QStringLiteral("obs");
    // Without shrinking, the detail band stays at 30 units on every row; memoBandShrinksWhenEmpty
    // uses that layout as its baseline.
    if (shrink) {
        // The same band object serves every row, so the handler sets visibility and height in both
        // cases. If it only shrank the band, the first row without an observation would leave the
        // following ones at 15 units with the memo hidden.
        d->BeforePrint = [](TReportBand &b, const TReportContext &ctx) {
            // On odd rows the SQL case has no else branch, so obs is null and has to read as empty
            // text here. The value comes from the context's row, not from the dataset's cursor.
            const bool empty = ctx.Row.Text(QStringLiteral("obs")).trimmed().isEmpty();
            b.FindElement(QStringLiteral("memo"))->Visible = !empty;
            b.Height = empty ? 15 : 30;
        };
    }
    TReportBand *gf = r.AddBand(TBandKind::GroupFooter, 18);
    gf->Add<TReportLabel>(QRectF(0, 0, 200, 16))->Caption = QStringLiteral("Fim do grupo");
    TReportBand *pf = r.AddBand(TBandKind::PageFooter, 20);
    auto *em = pf->Add<TReportSysData>(QRectF(0, 0, 300, 16));
    em->Data = TReportSysData::DateTime;
    em->Prefix = QStringLiteral("Emissão: ");
    auto *pg = pf->Add<TReportSysData>(QRectF(400, 0, 300, 16));
    // This needs the total page count as well as the current number: the first of three pages
    // prints "Página: 1 de 3".
    pg->Data = TReportSysData::PageOfPages;
    pg->Prefix = QStringLiteral("Página: ");
}

// A list window of `cols` numeric/text columns, each `width` pixels wide, over 30 rows.
struct WideList : TF_EntryGrid2
{
    // The window holds the query through this pointer, while the data source and the grid have Qt
    // parents and are deleted with them.
    std::unique_ptr<TQuery> q = std::make_unique<TQuery>();
    TDataSource *ds = new TDataSource(this);
    QTableView *DBGrid1 = new QTableView(ClientArea());
    WideList(TDatabase *db, int cols, int width)
    {
        setWindowTitle(QStringLiteral("Larga"));
        QStringList sel;
        // Odd columns are text and even ones numeric: in row 30, col1 is "texto 1-30" and col2 is
        // 30 * 2 + 0.25 = 60.25. A single arg(c) fills both places because it replaces every %1 in
        // the string.
        for (int c = 1; c <= cols; ++c)
            sel << (c % 2 ? QStringLiteral("'texto %1-' || g as col%1").arg(c)
                          : QStringLiteral("(g * %1 + 0.25)::numeric(12,2) as col%1").arg(c));
        q->SetDatabase(db);
        q->SQL.Assign({QStringLiteral("select ") + sel.join(QStringLiteral(", ")),
            QStringLiteral(" from generate_series(1, 30) g order by g")});
        MainTable = q.get();
        ds->SetDataSet(MainTable);
        auto *model = new TDataSetModel(ds, DBGrid1);
        DBGrid1->setModel(model);
        BindView(model, DBGrid1);
        (new QVBoxLayout(ClientArea()))->addWidget(DBGrid1);
        MainTable->Open();
        // This runs after Open, when the query's fields can be reached by index. The pixel widths
        // set here are what the listing tests compare with the width of the page. Indexes start at
        // 0 but captions at 1, so field 0 is "Coluna 1".
        for (int c = 0; c < cols; ++c) {
            DBGrid1->setColumnWidth(c, width);
            MainTable->Fields(c)->SetDisplayLabel(QStringLiteral("Coluna %1").arg(c + 1));
        }
        // Hands the grid to the base window. The Ctrl+P test passes no grid of its own and still
        // expects these columns in the printout.
        Grid = DBGrid1;
    }
};

// Builds a small PNG in memory, so the logo tests need no image file. Callers turn the bytes into
// hex digits, which can go inside a quoted SQL literal without escaping.
QByteArray pngLogo()
{
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

// Qt Test runs the private slots as tests, with initTestCase once before the others. A slot whose
// name ends in _data fills the table of cases for the slot of the same name. Tests that need rows
// create their own database and connection, so no stored data passes from one to another.
class TstFrameworkReports : public QObject
{
    Q_OBJECT
private slots:
    // Resets the shared number and date formats to their defaults, because the tests compare exact
    // texts such as "148.140,00" and "04/03/2026".
    void initTestCase() { FormatSettings() = TFormatSettings(); }

    void documentPdfReadsBack()
    {
        TestDatabase tdb;
        FwConnection c(tdb);
        auto q = openRows(c.db.get(), 120);
        TReport r;
        buildDocument(r, q.get(), true);
        // Fixing the issue time makes the footer text predictable; it is compared to the second
        // below.
        r.Emissao = QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30));
        QTemporaryDir dir;
        const QString file = dir.filePath("doc.pdf");
        r.ExportPdf(file);
        const QString text = PdfText(file);
        const int pages = PdfPages(file);
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        // The engine's own count has to agree with the pages really written to the file, since the
        // "de N" part of the footer relies on a total.
        QCOMPARE(pages, r.CountPages());
        QCOMPARE(PdfOrientation(file), QStringLiteral("portrait"));
        QVERIFY(text.contains("Documento de teste"));
        QVERIFY(text.contains("Emissão: 04/03/2026 10:20:30"));
        QVERIFY(text.contains(QStringLiteral("Página: 1 de %1").arg(pages)));
        QVERIFY(text.contains(QStringLiteral("Página: %1 de %1").arg(pages)));
        // Exact amounts in the module's format: 7 * 1234.5 and 120 * 1234.5.
        QVERIFY(text.contains("8.641,50"));
        QVERIFY(text.contains("148.140,00"));
        QVERIFY(text.contains("Observação do item 2"));
        // Row 3 is odd and has no observation. The lookahead keeps "item 30" from matching, since
        // even rows such as 30 do print one.
        QVERIFY(!text.contains(QRegularExpression(QStringLiteral("Observação do item 3(?!\\d)"))));
        // Groups: 1..49 in "Grupo 1", 50..99 in "Grupo 2", 100..120 in "Grupo 3"; three footers.
        QCOMPARE(text.count("Fim do grupo"), 3);
        // The header of the second group has to fall between rows 49 and 50. A header missing from
        // the text gives index -1 and fails this first comparison.
        QVERIFY(text.indexOf("Grupo 2") > text.indexOf("Item 49"));
        QVERIFY(text.indexOf("Grupo 2") < text.indexOf("Item 50"));
        // Every page carries its footer.
        QCOMPARE(text.count("Emissão:"), pages);
    }

    void memoBandShrinksWhenEmpty()
    {
        TestDatabase tdb;
        FwConnection c(tdb);
        auto q = openRows(c.db.get(), 120);
        TReport shrinking, fixed;
        buildDocument(shrinking, q.get(), true);
        // With the fixed band the 120 rows need 120 * 30 = 3600 units; with shrinking they need 60
        // * 30 + 60 * 15 = 2700. The 900 units saved are a large part of a 1123-unit sheet.
        buildDocument(fixed, q.get(), false);
        // 60 rows without observation take 15 units instead of 30: fewer pages.
        QVERIFY2(shrinking.CountPages() < fixed.CountPages(),
            qPrintable(QStringLiteral("%1 vs %2").arg(shrinking.CountPages()).arg(fixed.CountPages())));
        // The engine reads rows by position: the dataset's cursor did not move.
        QCOMPARE(q->RecNo(), 1);
    }

    void textIsWrappedOrCut()
    {
        TReport r;
        // The report has no dataset; a summary band is enough to print a page with fixed labels.
        TReportBand *b = r.AddBand(TBandKind::Summary, 20);
        auto *cut = b->Add<TReportLabel>(QRectF(0, 0, 60, 14));
        // The 26 letters do not fit in 60 units and this label neither wraps nor stretches, so the
        // checks expect the beginning of the text in the PDF but not the whole alphabet.
        cut->Caption = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        auto *wrap = b->Add<TReportLabel>(QRectF(100, 0, 80, 14));
        wrap->Caption = QStringLiteral("palavra1 palavra2 palavra3 palavra4 palavra5 palavra6");
        // Both flags matter: WordWrap breaks the text into lines within the 80 units, and
        // AutoStretch lets the box grow past its 14 units so that the later lines show.
        wrap->WordWrap = true;
        wrap->AutoStretch = true;
        TReportContext ctx;
        QVERIFY(b->HeightFor(ctx) > 40); // the wrapped text makes the band grow
        QTemporaryDir dir;
        r.ExportPdf(dir.filePath("w.pdf"));
        const QString text = PdfText(dir.filePath("w.pdf"));
        QVERIFY(text.contains("ABCD"));
        QVERIFY(!text.contains("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        // The last word is the one that would be lost if the band were measured taller but the
        // text still clipped to its original box.
        QVERIFY(text.contains("palavra6"));
    }

    void standardReportLoadsLogoOnce()
    {
        TestDatabase tdb;
        FwConnection c(tdb);
        QVERIFY(tdb.exec(QStringLiteral("insert into korva_fis.empresa (codigo_empresa, razao_social, logotipo) values "
                                        "(1, 'Metalúrgica Korva', decode('%1', 'hex'))")
                             .arg(QString::fromLatin1(pngLogo().toHex()))));
        // Makes company 1 the current one before the report object is created; its row holds the
        // logo expected in the PDF.
        c.db->Execute(QStringLiteral("CALL korva_pkg_korva.set_empresa(1)"));
        TF_Relatorio_Default5 rel;
        rel.QRLabel1->Caption = QStringLiteral("Relatório com logotipo");
        QTemporaryDir dir;
        rel.QuickRep1->ExportPdf(dir.filePath("logo.pdf"));
        QCOMPARE(PdfImages(dir.filePath("logo.pdf")), 1);
        QVERIFY(PdfText(dir.filePath("logo.pdf")).contains("Relatório com logotipo"));
        // Loaded once: a logo changed afterwards is not read again.
        QVERIFY(tdb.exec("update korva_fis.empresa set logotipo = null"));
        // The same report object is exported again after the column was set to null. One image in
        // the second file shows that the object kept what it had loaded.
        rel.QuickRep1->ExportPdf(dir.filePath("logo2.pdf"));
        QCOMPARE(PdfImages(dir.filePath("logo2.pdf")), 1);

        // No logo: the report prints without an image.
        TF_Relatorio_Default sem;
        // A fresh report object meets the null logo. Its title was not set either, so the default
        // caption "Título do Relatório" is expected in the text.
        sem.QuickRep1->ExportPdf(dir.filePath("semlogo.pdf"));
        QCOMPARE(PdfImages(dir.filePath("semlogo.pdf")), 0);
        QVERIFY(PdfText(dir.filePath("semlogo.pdf")).contains("Título do Relatório"));
    }

    void listingColumnsFitOrLandscape_data()
    {
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<int>("placed");
        // Portrait band: 794 - 2 * 38 = 718 units; landscape: 1047.
        QTest::newRow("fits portrait") << 6 << 110 << "portrait" << 6;
        // 2 * 359 is exactly 718, so the limit is inclusive: columns that fill the band completely
        // still stay in portrait.
        QTest::newRow("exactly the portrait width") << 2 << 359 << "portrait" << 2;
        // 8 * 120 = 960 is over the 718 of portrait but within the 1047 of landscape, so turning
        // the page is enough.
        QTest::newRow("landscape, all fit") << 8 << 120 << "landscape" << 8;
        // Twelve columns need 1200 units. Ten end at 1000 and the eleventh would end at 1100, past
        // 1047, so the last two are dropped whole instead of being squeezed.
        QTest::newRow("landscape, columns left out") << 12 << 100 << "landscape" << 10;
    }
    void listingColumnsFitOrLandscape()
    {
        QFETCH(int, cols);
        QFETCH(int, width);
        QFETCH(QString, orientation);
        QFETCH(int, placed);
        TestDatabase tdb;
        FwConnection c(tdb);
        WideList w(c.db.get(), cols, width);
        TF_Listagem rel;
        rel.CriaRelatorio(w.DBGrid1);
        int labels = 0;
        // Counts just the labels, so an element of another kind in the header band would not upset
        // the number of captions.
        for (const auto &e : rel.ColumnHeaderBand1->Elements)
            labels += dynamic_cast<TReportLabel *>(e.get()) != nullptr;
        QCOMPARE(labels, placed);
        QCOMPARE(int(rel.DetailBand1->Elements.size()), placed);
        // The footer boxes move right on the wider page: the page number from 598 to 926 and the
        // issue date from 388 to 716.
        const qreal shift = orientation == "landscape" ? 328 : 0;
        QCOMPARE(rel.QRSysDataPagina->Rect.left(), 718 - 120 + shift);
        QCOMPARE(rel.QRSysDataEmissao->Rect.left(), 718 - 330 + shift);
        QTemporaryDir dir;
        const QString file = dir.filePath("l.pdf");
        rel.QuickRep1->ExportPdf(file);
        QCOMPARE(PdfOrientation(file), orientation);
        const QString text = PdfText(file);
        QVERIFY(text.contains(QStringLiteral("Coluna %1").arg(placed)));
        // This matters in the twelve-column case, where "Coluna 11" exists in the grid but has to
        // be missing from the paper. In the other cases the grid has no such column.
        QVERIFY(!text.contains(QStringLiteral("Coluna %1").arg(placed + 1)));
        // Row 30 is the last one, so finding it shows that the listing ran through the whole
        // dataset.
        QVERIFY(text.contains("texto 1-30"));
        QVERIFY(text.contains("Página: 1"));
    }

    void listingAlignmentRules()
    {
        TestDatabase tdb;
        FwConnection c(tdb);
        WideList w(c.db.get(), 2, 100); // col1 text, col2 numeric
        TF_Listagem5 plain;
        plain.CriaRelatorio(w.DBGrid1, TTipoGrade::Simples);
        // The mask drops the vertical flags stored in the same value, so only left or right is
        // compared.
        QCOMPARE(plain.DetailBand1->Elements[0]->Alignment & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QCOMPARE(plain.DetailBand1->Elements[1]->Alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(plain.ColumnHeaderBand1->Elements[1]->Alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        TF_Listagem5 pack;
        pack.CriaRelatorio(w.DBGrid1, TTipoGrade::Tabela);
        // In the Tabela mode even the text column is right-aligned, unlike in the Simples listing
        // above.
        QCOMPARE(pack.DetailBand1->Elements[0]->Alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        // Family 5 lists every column of a plain grid, the first family only visible ones.
        w.DBGrid1->setColumnHidden(0, true);
        TF_Listagem5 all;
        all.CriaRelatorio(w.DBGrid1, TTipoGrade::Simples);
        QCOMPARE(int(all.DetailBand1->Elements.size()), 2);
        TF_Listagem visible;
        visible.CriaRelatorio(w.DBGrid1);
        QCOMPARE(int(visible.DetailBand1->Elements.size()), 1);
        // The first family takes the grid's own alignment (numbers are right-aligned by the model).
        const Qt::Alignment gridAlign =
            Qt::Alignment(w.DBGrid1->model()->data(w.DBGrid1->model()->index(0, 1), Qt::TextAlignmentRole).toInt());
        // Column 0 is hidden by now, so the first element of this listing stands for column 1 of
        // the model, the one gridAlign was read from. Left is expected when the model gives no
        // horizontal flag.
        QCOMPARE(visible.DetailBand1->Elements[0]->Alignment & Qt::AlignHorizontal_Mask,
            (gridAlign & Qt::AlignHorizontal_Mask) ? gridAlign & Qt::AlignHorizontal_Mask : Qt::AlignLeft);
    }

    // "&Imprime" of a list previews its listing; the preview's keys, page box and print.
    void listPrintPreviewsListing()
    {
        TestDatabase tdb;
        FwConnection c(tdb);
        // Installs a listing hook shared by all list windows. It is cleared after the print so
        // that later tests start without it.
        InstalaListagemNasListas();
        WideList w(c.db.get(), 3, 150);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        int shown = 0;
        QString status, title;
        // These start at values that the final checks reject, and executedBefore and executedAfter
        // start opposite to what is expected. If the hook does not run, the test fails instead of
        // passing on defaults.
        int firstPageDown = -1;
        int pages = 0, afterCtrlEnd = 0, afterCtrlHome = 0, afterTyped = 0, afterPageDown = 0;
        bool executedBefore = true, executedAfter = false;
        QString printedText;
        QTemporaryDir dir;
        {
            // The hook stands in for the user in both dialogs. It first receives the preview, and
            // while still inside that call it is entered again for the print dialog that B_Imprime
            // opens. Its return value is the dialog's result.
            ModalHookGuard hook([&](QDialog *d) {
                if (auto *pd = qobject_cast<QPrintDialog *>(d)) {
                    // Sends the job to a PDF file, so the test needs no printer and can read the
                    // output back.
                    pd->printer()->setOutputFormat(QPrinter::PdfFormat);
                    pd->printer()->setOutputFileName(dir.filePath("impresso.pdf"));
                    return int(QDialog::Accepted);
                }
                auto *p = qobject_cast<TF_Preview *>(d);
                if (!p)
                    return 0;
                ++shown;
                p->show();
                if (!QTest::qWaitForWindowExposed(p))
                    return 0;
                title = p->windowTitle();
                pages = p->PageCount();
                status = p->L_Status->text();
                executedBefore = p->Executed;
                // Executed is read on both sides of this call, because it is expected to be false
                // until the page box receives the focus.
                p->NumEdit1->setFocus();
                executedAfter = p->Executed;
                QTest::keyClick(p->NumEdit1, Qt::Key_End, Qt::ControlModifier);
                afterCtrlEnd = p->CurrentPage();
                QTest::keyClick(p->NumEdit1, Qt::Key_Home, Qt::ControlModifier);
                afterCtrlHome = p->CurrentPage();
                // Page Down scrolls first, then turns the page at the bottom.
                QScrollBar *v = p->QRPreview1->verticalScrollBar();
                p->CB_Zoom->setCurrentIndex(8); // 150 %: the page is taller than the view
                // The tests call the handler themselves after each change of index, so the zoom is
                // applied before the next step measures anything.
                p->CB_ZoomChange();
                QTest::keyClick(p->NumEdit1, Qt::Key_PageDown);
                // Packs two results into one number: the page times 100000, plus how far the
                // scroll position is from ten single steps. Page 1 scrolled exactly ten steps
                // gives 100000; one step too many adds a singleStep, and a turned page would give
                // about 200000.
                firstPageDown = p->CurrentPage() * 100000 + v->value() - 10 * v->singleStep();
                // Presses the key until the view is at its bottom. The press after the loop is
                // then the one that asks for the next page, which a one-page listing does not
                // have.
                while (v->value() < v->maximum())
                    QTest::keyClick(p->NumEdit1, Qt::Key_PageDown);
                QTest::keyClick(p->NumEdit1, Qt::Key_PageDown);
                afterPageDown = p->CurrentPage();
                // A page beyond the last goes to the last.
                p->NumEdit1->selectAll();
                QTest::keyClicks(p->NumEdit1, "99");
                QTest::keyClick(p->NumEdit1, Qt::Key_Return);
                afterTyped = p->CurrentPage();
                // The click returns after the nested print dialog has been answered and the job
                // written, so the PDF can be read on the next line.
                p->B_Imprime->click();
                printedText = PdfText(dir.filePath("impresso.pdf"));
                return 0;
            });
            // A disabled button or action does not react to its shortcut, so both are enabled
            // before Ctrl+P is sent.
            w.B_Print->setEnabled(true);
            w.Imprime1->setEnabled(true);
            QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        }
        TF_EntryGridBase::SetListingHook({});
        QCOMPARE(shown, 1);
        QCOMPARE(title, QStringLiteral("Visualização"));
        QCOMPARE(pages, 1);
        QCOMPARE(status, QStringLiteral("Página 1 de 1"));
        QVERIFY(!executedBefore);
        QVERIFY(executedAfter);
        QCOMPARE(afterCtrlEnd, 1);
        QCOMPARE(afterCtrlHome, 1);
        QCOMPARE(firstPageDown, 100000); // still page 1, scrolled ten steps
        QCOMPARE(afterPageDown, 1);      // no next page
        QCOMPARE(afterTyped, 1);
        // The listing's title joins "Listagem" to the caption of the window, here "Larga".
        QVERIFY2(printedText.contains("Listagem Larga"), qPrintable(printedText));
        QVERIFY(printedText.contains("Coluna 3"));
        QVERIFY(printedText.contains("texto 3-30"));
    }

    void previewPagesAndKeys()
    {
        TestDatabase tdb;
        FwConnection c(tdb);
        // The detail rows alone take 150 * 30 + 150 * 15 = 6750 units, more than six sheets of
        // 1123, so there are enough pages to move to page 3 and still have others after it.
        auto q = openRows(c.db.get(), 300);
        TReport r;
        buildDocument(r, q.get(), true);
        TF_Preview p;
        // Attach loads the report without opening a modal loop as Execute does, so the test can
        // drive the window directly.
        p.Attach(&r);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        const int n = p.PageCount();
        QVERIFY(n >= 4);
        QCOMPARE(n, r.CountPages());
        p.B_Proxima->click();
        QCOMPARE(p.CurrentPage(), 2);
        QCOMPARE(p.NumEdit1->Value(), 2.0);
        QCOMPARE(p.L_Status->text(), QStringLiteral("Página 2 de %1").arg(n));
        p.B_Ultima->click();
        QCOMPARE(p.CurrentPage(), n);
        // At the last page "next" has to stay where it is, and below "previous" does the same on
        // page 1; neither wraps round.
        p.B_Proxima->click();
        QCOMPARE(p.CurrentPage(), n);
        p.B_Primeira->click();
        QCOMPARE(p.CurrentPage(), 1);
        p.B_Anterior->click();
        QCOMPARE(p.CurrentPage(), 1);
        // Ctrl+G, type the page, leave the box with Tab: the viewer goes there.
        QTest::keyClick(&p, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(p.NumEdit1->hasFocus());
        // The typed digit has to replace the number already in the box. Added to the old 1 it
        // would ask for page 13 or 31 instead of 3.
        QTest::keyClicks(p.NumEdit1, "3");
        QTest::keyClick(p.NumEdit1, Qt::Key_Tab);
        QCOMPARE(p.CurrentPage(), 3);
        // Page Up at the top goes to the previous page scrolled to its bottom.
        p.NumEdit1->setFocus();
        p.CB_Zoom->setCurrentIndex(8);
        p.CB_ZoomChange();
        QScrollBar *v = p.QRPreview1->verticalScrollBar();
        // Without something to scroll, the comparisons with maximum() below would hold trivially
        // at 0.
        QVERIFY(v->maximum() > 0);
        QTest::keyClick(p.NumEdit1, Qt::Key_PageUp);
        QCOMPARE(p.CurrentPage(), 2);
        QCOMPARE(v->value(), v->maximum());
        // Home, End and Down alone scroll within the page, while Ctrl+End changes the page. Home
        // comes first so that Down starts from 0 and moves exactly one step.
        QTest::keyClick(p.NumEdit1, Qt::Key_Home);
        QCOMPARE(v->value(), 0);
        QTest::keyClick(p.NumEdit1, Qt::Key_Down);
        QCOMPARE(v->value(), v->singleStep());
        QTest::keyClick(p.NumEdit1, Qt::Key_End);
        QCOMPARE(v->value(), v->maximum());
        QTest::keyClick(p.NumEdit1, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(p.CurrentPage(), n);
        // Zoom choices.
        p.CB_Zoom->setCurrentIndex(2);
        p.CB_ZoomChange();
        QCOMPARE(p.ZoomFactor(), 1.0);
        p.CB_Zoom->setCurrentIndex(4);
        p.CB_ZoomChange();
        QCOMPARE(p.ZoomFactor(), 0.25);
        // Choosing a zoom has to leave the focus in the page box, because that is where the tests
        // send the navigation keys.
        QVERIFY(p.NumEdit1->hasFocus());
        p.CB_Zoom->setCurrentIndex(1);
        p.CB_ZoomChange();
        // Index 1 fits the whole page: the sheet is 1123 units high, so its scaled height may not
        // exceed that of the visible area.
        QVERIFY(p.ZoomFactor() * 1123 <= p.QRPreview1->viewport()->height());
    }

    void pdfFileNameFromTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "Listagem Processos"
                               << "Listagem Processos.pdf";
        // Dots and slashes are replaced one for one: "2026/15" becomes "2026_15", and the six
        // characters of "../../" become six underscores. No path separator is left in the name.
        QTest::newRow("slash and dots") << "Processo 2026/15 ../../etc"
                                        << "Processo 2026_15 ______etc.pdf";
        QTest::newRow("accents kept") << "Relação Inconsistências"
                                      << "Relação Inconsistências.pdf";
        // A title made of blanks leaves nothing to name the file with, so a fixed name is used.
        QTest::newRow("empty") << "  "
                               << "relatorio.pdf";
    }
    void pdfFileNameFromTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, file);
        QCOMPARE(NomeArquivoPdf(title), file);
    }

    void printFormIgnoresSecondClick()
    {
        TF_Print_Form f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(f.B_Visualiza->isEnabled() && f.B_Imprime->isEnabled());
        int runs = 0;
        int printRuns = 0;
        TReport r;
        r.AddBand(TBandKind::Summary, 20)->Add<TReportLabel>(QRectF(0, 0, 100, 14))->Caption = "x";
        // The handler opens a modal preview, so it is still running while the hook sends its
        // clicks. That is the state in which the form has to ignore them.
        f.EventoVisualizaFilho = [&] {
            ++runs;
            TF_Preview p(&f);
            p.Execute(&r);
        };
        f.EventoImprimeFilho = [&] {
            ++printRuns;
        };
        {
            ModalHookGuard hook([&](QDialog *) {
                // A second click on "Visualiza" (and one on "Imprime") while the preview is open.
                QTest::mouseClick(f.B_Visualiza, Qt::LeftButton);
                // The keyboard is tried as well as the mouse, since a shortcut reaches the form by
                // another route than a click on the button.
                QTest::keyClick(&f, Qt::Key_L, Qt::ControlModifier);
                QTest::mouseClick(f.B_Imprime, Qt::LeftButton);
                return 0;
            });
            QTest::mouseClick(f.B_Visualiza, Qt::LeftButton);
        }
        // If the clicks were not ignored, each one would run the handler again from inside the
        // hook and open another preview within the first.
        QCOMPARE(runs, 1);
        QCOMPARE(printRuns, 0);
        QVERIFY(!f.BotaoClicado);
        // Once it ended, the next click runs again; a failing handler clears the flag.
        ErrorRecorder errors;
        f.EventoImprimeFilho = [&] {
            ++printRuns;
            // The exception must not leave the key press. The form is expected to report it as one
            // message and still reset BotaoClicado, otherwise its buttons would stay dead after a
            // failure.
            throw std::runtime_error("falhou");
        };
        QTest::keyClick(&f, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(printRuns, 1);
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY(!f.BotaoClicado);
        f.EventoImprimeFilho = [&] {
            ++printRuns;
        };
        // A handler that no longer throws shows that the form works again after the error: the
        // count goes from 1 to 2.
        f.B_Imprime->click();
        QCOMPARE(printRuns, 2);
    }

    void printFormEndsPendingEdit()
    {
        TF_Print_Form f;
        auto *edit = new TNumEdit(f.ClientArea());
        (new QVBoxLayout(f.ClientArea()))->addWidget(edit);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        edit->setFocus();
        bool leftBeforeRun = false;
        edit->OnExit = [&](TNumEdit *) {
            leftBeforeRun = true;
        };
        bool seen = false;
        f.EventoVisualizaFilho = [&] {
            // Copies the flag at the moment the handler runs. Checking leftBeforeRun after the
            // click would also pass if the edit were left too late.
            seen = leftBeforeRun;
        };
        // Calling click() in code does not move the focus as a real mouse click can, so the form
        // itself has to end the edit before it runs the handler.
        f.B_Visualiza->click();
        QVERIFY(seen);
    }

    void screenshots();

    void inconsistencyReport()
    {
        TestDatabase tdb;
        FwConnection c(tdb);
        QVERIFY(
            tdb.exec("insert into korva_fis.empresa (codigo_empresa, razao_social) values (1, 'Metalúrgica Korva')"));
        c.db->Execute(QStringLiteral("CALL korva_pkg_korva.set_empresa(1)"));
        // The repeated part alone has 30 * 12 = 360 characters, so the description is far wider
        // than its column and longer than the 250 characters the window reads. The closing FIM
        // lies beyond them and is not looked for.
        c.db->Execute(QStringLiteral(
            "insert into korva_fis.inconsistencia_contabilizacao_sessao (codigo_empresa, chave, especie, documento,"
            " descricao_erro) values (1, 'NF 123', 'NFE', 'DOC-9', 'Conta contábil inexistente para o histórico'"
            " || repeat(' muito longo', 30) || ' FIM')"));
        TF_ProcessarContabilizacaoInconsistencia w;
        // The company text is checked right after construction, so the current company has to be
        // set before the window is created. It is stored as "Korva" but expected here in capitals.
        QVERIFY(w.sEmpresaContabil.contains(QStringLiteral("KORVA")));
        QVERIFY(w.sPeriodoContabil.contains(QStringLiteral(" a ")));
        w.Q_Inconsistencia->Open();
        QTemporaryDir dir;
        {
            // This window goes straight to the print dialog. It is sent to a PDF file and
            // accepted; another kind of dialog would be rejected.
            ModalHookGuard hook([&](QDialog *d) {
                auto *pd = qobject_cast<QPrintDialog *>(d);
                if (!pd)
                    return 0;
                pd->printer()->setOutputFormat(QPrinter::PdfFormat);
                pd->printer()->setOutputFileName(dir.filePath("inc.pdf"));
                return int(QDialog::Accepted);
            });
            w.B_Imprime->click();
        }
        const QString text = PdfText(dir.filePath("inc.pdf"));
        QVERIFY2(text.contains(QStringLiteral("Relação Inconsistências Contabilização")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Empresa:")));
        QVERIFY(text.contains(QStringLiteral("Período:")));
        QVERIFY(text.contains(w.sEmpresaContabil));
        for (const char *caption : {"Data", "Chave", "Espécie", "Documento", "Descrição"})
            QVERIFY2(text.contains(QString::fromUtf8(caption)), caption);
        QVERIFY(text.contains("NF 123"));
        QVERIFY(text.contains("DOC-9"));
        QVERIFY(text.contains("Conta contábil inexistente"));
        // The description wraps within its column: its last words are printed too (of
        // the first 250 characters the window reads).
        QVERIFY(text.contains("muito longo"));
    }
};

// Pictures for the documentation: with KORVA_SCREENSHOT_DIR set, a listing in the
// preview and the first page of a banded document are written there as PNG files.
void TstFrameworkReports::screenshots()
{
    TestDatabase tdb;
    FwConnection c(tdb);
    QVERIFY(tdb.exec(QStringLiteral("insert into korva_fis.empresa (codigo_empresa, razao_social, logotipo) values "
                                    "(1, 'Metalúrgica Korva', decode('%1', 'hex'))")
                         .arg(QString::fromLatin1(pngLogo().toHex()))));
    c.db->Execute(QStringLiteral("CALL korva_pkg_korva.set_empresa(1)"));
    const QString outDir = qEnvironmentVariable("KORVA_SCREENSHOT_DIR");

    // 7 * 100 = 700 units fit in the 718 of portrait, so the picture shows an upright page.
    WideList w(c.db.get(), 7, 100);
    TF_Listagem listing;
    listing.CriaRelatorio(w.DBGrid1);
    // Set after CriaRelatorio, so that this caption replaces the title the listing was built with.
    listing.QRLabel1->Caption = QStringLiteral("Listagem Materiais");
    TF_Preview p;
    p.resize(1000, 760);
    p.Attach(listing.QuickRep1);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    const QImage previewShot = p.grab().toImage();
    QCOMPARE(previewShot.size(), p.size());
    // The page is drawn: the viewer holds more than its grey background.
    const QImage page = p.QRPreview1->viewport()->grab().toImage();
    QVERIFY(page.pixelColor(page.width() / 2, 40) == QColor(Qt::white));
    // The title is on the page shown: dark pixels where the header's title sits.
    const QImage sheet = p.QRPreview1->widget()->grab().toImage();
    const double z = p.ZoomFactor();
    // Finds the title on the widget: the sheet starts 10 pixels in, and margin (38) and title
    // offset (140, 8) are scaled by the zoom. At zoom 1 the box starts at (188, 56) and measures
    // 250 by 36.
    const QRect titleBox = QRectF(10 + (38 + 140) * z, 10 + (38 + 8) * z, 250 * z, 36 * z).toRect();
    int dark = 0;
    for (int y = titleBox.top(); y <= titleBox.bottom(); ++y)
        for (int x = titleBox.left(); x <= titleBox.right(); ++x)
            dark += qGray(sheet.pixel(x, y)) < 100;
    QVERIFY2(dark > 50, qPrintable(QString::number(dark)));

    auto q = openRows(c.db.get(), 60);
    TF_Relatorio_Default5 doc;
    doc.QRLabel1->Caption = QStringLiteral("Documento por grupos");
    TReport &r = *doc.QuickRep1;
    r.DataSet = q.get();
    TReportBand *gh = r.AddBand(TBandKind::GroupHeader, 24);
    gh->GroupField = QStringLiteral("grupo");
    auto *g = gh->Add<TReportDBText>(QRectF(0, 4, 300, 18));
    g->FieldName = QStringLiteral("grupo");
    g->Font = ReportFont(10, true);
    TReportBand *d = r.AddBand(TBandKind::Detail, 30);
    d->Add<TReportDBText>(QRectF(0, 0, 200, 14))->FieldName = QStringLiteral("nome");
    // The box ends at 500 + 218 = 718, the right edge of the portrait band, so the amounts line up
    // with the margin.
    auto *v = d->Add<TReportDBText>(QRectF(500, 0, 218, 14));
    v->FieldName = QStringLiteral("valor");
    v->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    auto *memo = d->Add<TReportDBText>(QRectF(20, 15, 500, 14), QStringLiteral("memo"));
    memo->FieldName = QStringLiteral("obs");
    memo->Font = ReportFont(7);
    d->BeforePrint = [](TReportBand &b, const TReportContext &ctx) {
        const bool empty = ctx.Row.Text(QStringLiteral("obs")).trimmed().isEmpty();
        b.FindElement(QStringLiteral("memo"))->Visible = !empty;
        b.Height = empty ? 15 : 30;
    };
    TF_Preview docPreview;
    docPreview.Attach(&r);
    // The sheet measures 794 by 1123 units. The image is 1.5 times larger and the painter is
    // scaled by the same factor, so the page fills it exactly; changing one without the other
    // would crop the page or leave a border.
    QImage docShot(QSize(794, 1123) * 1.5, QImage::Format_RGB32);
    docShot.fill(Qt::white);
    {
        QPainter painter(&docShot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(1.5, 1.5);
        painter.drawPicture(0, 0, docPreview.Page(1));
    }
    // Something is drawn on the page: not all white.
    bool inked = false;
    // Samples every fourth pixel in both directions and stops at the first one that is not white.
    // This works because the image was filled with white before painting.
    for (int y = 0; y < docShot.height() && !inked; y += 4)
        for (int x = 0; x < docShot.width() && !inked; x += 4)
            inked = docShot.pixelColor(x, y) != QColor(Qt::white);
    QVERIFY(inked);
    // Without the environment variable the drawing and the checks above still run; just the
    // writing of the files is skipped.
    if (!outDir.isEmpty()) {
        QVERIFY(previewShot.save(outDir + QStringLiteral("/report-listing-preview.png")));
        QVERIFY(docShot.save(outDir + QStringLiteral("/report-banded-document.png")));
    }
}

// Supplies the main function that creates the application and runs the slots. The moc file is
// included below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstFrameworkReports)
#include "tst_framework_reports.moc"

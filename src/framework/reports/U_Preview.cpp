/*
 * Shows a report as a scrollable page at a chosen zoom and sends it to a printer. Attach() has the
 * report draw its pages once through PictureSink into a vector of pictures, and the page widget
 * later replays the current one, so turning pages or zooming does not run the report again. Every
 * page change goes through GoToPage(), which clamps the number, recomputes the zoom and refreshes
 * the page box and status line. The window holds the current page and zoom, and the page widget
 * reads both back when it paints. Printing goes to the report itself and not to the stored
 * pictures.
 */
#include "framework/reports/U_Preview.h"

#include "framework/ExceptionHandler.h"
#include "framework/ModalService.h"
#include "framework/controls/NumEdit.h"
#include "framework/reports/Report.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

namespace {
constexpr int kPagePad = 10; // grey border around the page, in screen pixels

// Records the pages as pictures.
class PictureSink : public TReportSink
{
public:
    // Holds a reference to the caller's vector, which must outlive the sink; pages are added to
    // whatever it already contains.
    explicit PictureSink(std::vector<QPicture> &pages) : m_pages(pages) { }
    QPainter *BeginPage(int) override
    {
        // The picture is created in place and painted through a pointer into the vector. EndPage()
        // must therefore run before the next BeginPage(): growing the vector may move the pictures
        // while a painter is still active on one.
        m_pages.emplace_back();
        m_painter.begin(&m_pages.back());
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setRenderHint(QPainter::TextAntialiasing);
        return &m_painter;
    }
    void EndPage() override { m_painter.end(); }

private:
    std::vector<QPicture> &m_pages;
    QPainter m_painter;
};
} // namespace

// The current page, white on grey, at the preview's zoom.
class TPreviewPage : public QWidget
{
public:
    // Created without a parent because the scroll area takes ownership in setWidget(). The
    // background is not auto-filled since paintEvent() paints the whole rectangle itself.
    explicit TPreviewPage(TF_Preview *preview) : QWidget(nullptr), m_preview(preview) { setAutoFillBackground(false); }
    // Page size in report units, before zoom. Attach() sets it; while it is empty applyZoom() does
    // nothing.
    QSizeF pageSize;
    void invalidate()
    {
        // Pages count from 1, so 0 matches none and forces a redraw. Without it, a new report
        // opened on the same page number at the same zoom and size would show the old report's
        // image.
        m_cachePage = 0;
        update();
    }
    void fit()
    {
        const double z = m_preview->ZoomFactor();
        // The fixed size gives the scroll area its range. A page of 800 x 1000 units at zoom 0.5
        // becomes 400 x 500 pixels, plus 10 of border on each side: 420 x 520.
        setFixedSize(qCeil(pageSize.width() * z) + 2 * kPagePad, qCeil(pageSize.height() * z) + 2 * kPagePad);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        // With no report or no pages the current page is 0 and only the grey is painted; Page(0)
        // would be out of range.
        if (m_preview->CurrentPage() < 1)
            return;
        const double z = m_preview->ZoomFactor();
        const QRectF paper(kPagePad, kPagePad, pageSize.width() * z, pageSize.height() * z);
        // The shadow is shifted by 3 pixels, which fits inside the 10 pixel border, and must be
        // painted before the white paper that covers most of it.
        p.fillRect(paper.translated(3, 3), QColor(64, 64, 64));
        p.fillRect(paper, Qt::white);
        // The page is drawn into an image at the zoom (kept while page and zoom stay).
        const QSize size = paper.size().toSize();
        // Scrolling repaints often, and replaying a whole picture each time would be slow; the
        // image is rebuilt only when page, zoom or pixel size has changed.
        if (m_cachePage != m_preview->CurrentPage() || m_cacheZoom != z || m_cache.size() != size) {
            m_cache = QImage(size, QImage::Format_RGB32);
            m_cache.fill(Qt::white);
            QPainter ip(&m_cache);
            ip.setRenderHint(QPainter::Antialiasing);
            ip.setRenderHint(QPainter::TextAntialiasing);
            ip.setRenderHint(QPainter::SmoothPixmapTransform);
            // The picture is recorded in report units, so the painter is scaled instead of the
            // finished image, which keeps text and lines sharp at each zoom.
            ip.scale(z, z);
            ip.drawPicture(0, 0, m_preview->Page(m_preview->CurrentPage()));
            ip.end();
            m_cachePage = m_preview->CurrentPage();
            m_cacheZoom = z;
        }
        p.drawImage(paper.topLeft(), m_cache);
    }

private:
    TF_Preview *m_preview;
    QImage m_cache;
    int m_cachePage = 0;
    double m_cacheZoom = 0;
};

QString NomeArquivoPdf(const QString &title)
{
    // The title may carry data (a process number "2026/15", a name): only letters,
    // digits, spaces, '-' and '_' go into the file name, never a folder.
    QString name;
    // Accented letters count as letters and stay. "Relatório 2026/15" gives "Relatório
    // 2026_15.pdf"; a title that is empty or all blanks gives "relatorio.pdf".
    for (QChar c : title.trimmed())
        name += (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_'))
            ? c
            : QLatin1Char('_');
    if (name.trimmed().isEmpty())
        name = QStringLiteral("relatorio");
    return name + QStringLiteral(".pdf");
}

TF_Preview::TF_Preview(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName("F_Preview");
    resize(900, 700);
    B_Imprime = AddToolButton("B_Imprime", QString(), QString(), QStyle::SP_FileDialogDetailedView, true, B_Sair);
    B_Primeira = AddToolButton("B_Primeira", QString(), QString(), QStyle::SP_MediaSkipBackward, true, B_Sair);
    B_Anterior = AddToolButton("B_Anterior", QString(), QString(), QStyle::SP_MediaSeekBackward, true, B_Sair);
    B_Proxima = AddToolButton("B_Proxima", QString(), QString(), QStyle::SP_MediaSeekForward, true, B_Sair);
    B_Ultima = AddToolButton("B_Ultima", QString(), QString(), QStyle::SP_MediaSkipForward, true, B_Sair);
    for (QToolButton *b : {B_Primeira, B_Anterior, B_Proxima, B_Ultima})
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);

    auto *pageBox = new QWidget(this);
    auto *pl = new QVBoxLayout(pageBox);
    pl->setContentsMargins(4, 0, 4, 0);
    L_Paginacao = new QLabel(pageBox);
    NumEdit1 = new TNumEdit(pageBox);
    NumEdit1->setObjectName("NumEdit1");
    NumEdit1->SetDecimals(0);
    NumEdit1->SetAlignment(Qt::AlignHCenter);
    NumEdit1->SetValue(1);
    NumEdit1->setFixedWidth(70);
    pl->addWidget(L_Paginacao);
    pl->addWidget(NumEdit1);
    auto *zoomBox = new QWidget(this);
    auto *zl = new QVBoxLayout(zoomBox);
    zl->setContentsMargins(4, 0, 4, 0);
    L_Zoom = new QLabel(zoomBox);
    CB_Zoom = new QComboBox(zoomBox);
    CB_Zoom->setObjectName("CB_Zoom");
    zl->addWidget(L_Zoom);
    zl->addWidget(CB_Zoom);
    // The tool bar's action for B_Sair is needed as the insertion point, so that the page and zoom
    // boxes land in front of the exit button. If it stayed null, insertWidget() would append them
    // at the end.
    QAction *sairAction = nullptr;
    for (QAction *a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == B_Sair)
            sairAction = a;
    ToolBar1->insertWidget(sairAction, pageBox);
    ToolBar1->insertWidget(sairAction, zoomBox);

    QRPreview1 = new QScrollArea(ClientArea());
    QRPreview1->setObjectName("QRPreview1");
    QRPreview1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QRPreview1->setBackgroundRole(QPalette::Dark);
    QRPreview1->setFocusPolicy(Qt::StrongFocus);
    m_pageWidget = new TPreviewPage(this);
    QRPreview1->setWidget(m_pageWidget);
    QRPreview1->verticalScrollBar()->setSingleStep(20);
    QRPreview1->horizontalScrollBar()->setSingleStep(20);
    L_Status = new QLabel(ClientArea());
    L_Status->setObjectName("L_Status");
    auto *lay = new QVBoxLayout(ClientArea());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(QRPreview1, 1);
    lay->addWidget(L_Status);

    Imprime1 = AddMenuItem(PopupMenu3, "Imprime1", QString(), QKeySequence(Qt::CTRL | Qt::Key_P));
    IrPagina1 = AddMenuItem(PopupMenu3, "IrPagina1", QString(), QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = AddMenuItem(PopupMenu3, "Zoom1", QString(), QKeySequence());
    // "Sair" last.
    PopupMenu3->removeAction(Sair1);
    // removeAction() does not delete the action, so the same Sair1 can be added again behind the
    // three new items.
    PopupMenu3->addAction(Sair1);

    ConnectHandler(B_Imprime, &QToolButton::clicked, this, &TF_Preview::B_ImprimeClick);
    // The menu item clicks the button instead of calling the handler, so both take one path and a
    // disabled button also stops the menu item.
    ConnectHandler(Imprime1, &QAction::triggered, B_Imprime, &QToolButton::click);
    ConnectHandler(IrPagina1, &QAction::triggered, this, [this] {
        NumEdit1->setFocus(Qt::ShortcutFocusReason);
        NumEdit1->selectAll();
    });
    ConnectHandler(Zoom1, &QAction::triggered, this, [this] { CB_Zoom->setFocus(Qt::ShortcutFocusReason); });
    ConnectHandler(B_Primeira, &QToolButton::clicked, this, [this] { GoToPage(1); });
    // No range check is needed here or in the next handler: GoToPage() turns page 0 into 1 and one
    // past the end into the last page.
    ConnectHandler(B_Anterior, &QToolButton::clicked, this, [this] { GoToPage(m_current - 1); });
    ConnectHandler(B_Proxima, &QToolButton::clicked, this, [this] { GoToPage(m_current + 1); });
    ConnectHandler(B_Ultima, &QToolButton::clicked, this, [this] { GoToPage(PageCount()); });
    NumEdit1->OnEnter = [this](TNumEdit *) {
        // The first time the page box takes the focus the report is complete (its
        // pages were produced when it was attached).
        Executed = true;
    };
    NumEdit1->OnExit = [this](TNumEdit *e) {
        RunGuarded([&] { GoToPage(int(e->Value())); });
    };
    // Lets eventFilter() see the key presses before the edit does, so that the arrow and page keys
    // scroll the report.
    NumEdit1->installEventFilter(this);

    // Runs after all widgets exist because it sets their texts and fills the zoom list. The class
    // is named since a constructor does not dispatch to a derived override.
    TF_Preview::retranslateUi();
    ConnectHandler(CB_Zoom, &QComboBox::activated, this, &TF_Preview::CB_ZoomChange);
}

TF_Preview::~TF_Preview() = default;

void TF_Preview::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Visualização"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    Sair1->setText(tr("Sair"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    B_Primeira->setToolTip(tr("Primeira página"));
    B_Anterior->setToolTip(tr("Página anterior"));
    B_Proxima->setToolTip(tr("Próxima página"));
    B_Ultima->setToolTip(tr("Última página"));
    L_Paginacao->setText(tr("Paginação"));
    NumEdit1->setToolTip(tr("Ir para a página ..."));
    L_Zoom->setText(tr("Zoom"));
    // clear() loses the selection, so the index is kept and set again; on the first call it is -1
    // and becomes 0. The order of the entries matters: applyZoom() handles 0 to 2 by index and
    // reads the rest as percentages, which is why those are not translated.
    const int zoomIndex = CB_Zoom->currentIndex();
    CB_Zoom->clear();
    CB_Zoom->addItems({tr("Largura da Página"), tr("Página Inteira"), tr("Tamanho Normal"), QStringLiteral("10%"),
        QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
        QStringLiteral("150%")});
    CB_Zoom->setCurrentIndex(qMax(0, zoomIndex));
    Imprime1->setText(tr("Imprime"));
    IrPagina1->setText(tr("Ir para página ..."));
    Zoom1->setText(tr("Zoom"));
    updateStatus();
}

void TF_Preview::Attach(TReport *report)
{
    // The report is kept by pointer and not deleted here, so it must stay alive as long as the
    // preview may print it.
    m_report = report;
    m_pages.clear();
    m_current = 0;
    if (report) {
        PictureSink sink(m_pages);
        report->Produce(sink);
        // Must be set before GoToPage() below, whose applyZoom() needs the page size to work out
        // the scale.
        m_pageWidget->pageSize = report->PageSize();
    }
    m_pageWidget->invalidate();
    GoToPage(1);
}

int TF_Preview::Execute(TReport *report)
{
    Attach(report);
    return ShowModal(this);
}

void TF_Preview::GoToPage(int n)
{
    // With 12 pages, 0 gives 1 and 99 gives 12. Without pages the result is 0, which the page
    // widget and the status line treat as "nothing to show".
    m_current = PageCount() == 0 ? 0 : qBound(1, n, PageCount());
    NumEdit1->SetValue(m_current);
    applyZoom();
    QRPreview1->verticalScrollBar()->setValue(0);
    updateStatus();
}

void TF_Preview::updateStatus()
{
    if (!L_Status)
        return;
    L_Status->setText(PageCount() == 0 ? QString() : tr("Página %1 de %2").arg(m_current).arg(PageCount()));
}

void TF_Preview::showEvent(QShowEvent *e)
{
    TF_Single_Form5::showEvent(e);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; page zoom and focus are then left as the user had them.
    if (!e->spontaneous()) {
        Executed = false;
        CB_Zoom->setCurrentIndex(0);
        // Needed although the index was just set: the combo box is connected through activated,
        // which is emitted for a user's choice and not for setCurrentIndex().
        applyZoom();
        // The viewer takes the focus first (its keys scroll the page).
        QRPreview1->setFocus(Qt::OtherFocusReason);
    }
}

void TF_Preview::resizeEvent(QResizeEvent *e)
{
    TF_Single_Form5::resizeEvent(e);
    // The two fitting modes depend on the viewport, so the scale is worked out again at each new
    // size; fixed percentages come out unchanged.
    applyZoom();
}

void TF_Preview::CB_ZoomChange()
{
    applyZoom();
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::applyZoom()
{
    const QSizeF page = m_pageWidget->pageSize;
    if (page.isEmpty())
        return;
    // Leaves room for the border on both sides plus 4 spare pixels, 24 in all. In a viewport 824
    // wide, a page of 1600 units gets 800 / 1600 = 0.5 and the widget is 820 wide, so no
    // horizontal scroll bar is needed.
    const QSize view = QRPreview1->viewport()->size() - QSize(2 * kPagePad + 4, 2 * kPagePad + 4);
    switch (CB_Zoom->currentIndex()) {
    case 0:
        // The lower bound keeps the scale positive when the window is so small that the remaining
        // width is zero or negative.
        m_zoom = qMax(0.05, view.width() / page.width());
        break;
    case 1:
        m_zoom = qMax(0.05, qMin(view.width() / page.width(), view.height() / page.height()));
        break;
    case 2:
        m_zoom = 1.0;
        break;
    default:
        // Drops the percent sign and divides: "75%" gives 0.75.
        m_zoom = CB_Zoom->currentText().chopped(1).toDouble() / 100.0;
        break;
    }
    m_pageWidget->fit();
}

bool TF_Preview::eventFilter(QObject *watched, QEvent *e)
{
    // Returning true keeps a handled key from the edit; digits and other keys that pageBoxKey()
    // declines go on to it as usual.
    if (watched == NumEdit1 && e->type() == QEvent::KeyPress && pageBoxKey(static_cast<QKeyEvent *>(e)))
        return true;
    return TF_Single_Form5::eventFilter(watched, e);
}

bool TF_Preview::pageBoxKey(QKeyEvent *k)
{
    QScrollBar *v = QRPreview1->verticalScrollBar();
    QScrollBar *h = QRPreview1->horizontalScrollBar();
    const bool ctrl =
        (k->modifiers() & Qt::ControlModifier) && !(k->modifiers() & (Qt::AltModifier | Qt::ShiftModifier));
    switch (k->key()) {
    // Moves ten single steps, 200 pixels with the step set in the constructor. At the top of a
    // page it goes to the end of the previous one, so reading backwards is continuous; GoToPage()
    // scrolls to the top, hence the setValue() after it.
    case Qt::Key_PageUp:
        if (v->value() > v->minimum())
            v->setValue(v->value() - 10 * v->singleStep());
        else if (m_current > 1) {
            GoToPage(m_current - 1);
            v->setValue(v->maximum());
        }
        return true;
    case Qt::Key_PageDown:
        if (v->value() < v->maximum())
            v->setValue(v->value() + 10 * v->singleStep());
        else if (m_current < PageCount())
            GoToPage(m_current + 1);
        return true;
    case Qt::Key_End:
        if (ctrl)
            GoToPage(PageCount());
        else
            v->setValue(v->maximum());
        return true;
    case Qt::Key_Home:
        if (ctrl)
            GoToPage(1);
        else
            v->setValue(v->minimum());
        return true;
    case Qt::Key_Up:
        v->setValue(v->value() - v->singleStep());
        return true;
    case Qt::Key_Down:
        v->setValue(v->value() + v->singleStep());
        return true;
    case Qt::Key_Left:
        h->setValue(h->value() - h->singleStep());
        return true;
    case Qt::Key_Right:
        h->setValue(h->value() + h->singleStep());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Jumps at once without waiting for the box to lose focus. The box then shows the clamped
        // number, selected so that the next one typed replaces it.
        GoToPage(int(NumEdit1->Value()));
        NumEdit1->selectAll();
        return true;
    default:
        return false;
    }
}

void TF_Preview::B_ImprimeClick()
{
    if (!m_report)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_report->Title);
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        // No printer installed: the dialog offers the PDF file.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir::home().filePath(NomeArquivoPdf(m_report->Title)));
    }
    QPrintDialog dlg(&printer, this);
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // The maximum is kept at 1 or more so that the range stays valid for a report without pages.
    dlg.setMinMax(1, qMax(1, PageCount()));
    if (ShowModal(&dlg) != QDialog::Accepted)
        return;
    // The dialog worked on this same printer object, so the user's choices are already in it when
    // the report prints.
    m_report->Print(&printer);
}

} // namespace korva

/*
 * Turns a list of bands and the rows of a dataset into numbered pages. Produce holds the layout:
 * it sorts the bands by kind, keeps one vertical position y and one context (page, print time,
 * row), and asks the sink for a painter whenever a page starts. A null painter means the same
 * layout without drawing, which is how pages are counted and how pages outside a print range are
 * skipped. Elements get their text from the context, so the context's row must be set before a
 * band is measured or painted. ExportPdf and Print differ only in how they prepare the device.
 */
#include "framework/reports/Report.h"

#include "data/DbFormat.h"
#include "data/TDataSet.h"
#include "data/TField.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <climits>
#include <stdexcept>

namespace korva {

namespace {

constexpr qreal kUnitsPerInch = 96.0;

int textFlags(const TReportElement &e)
{
    return int(e.Alignment) | (e.WordWrap ? int(Qt::TextWordWrap) : 0);
}

// The longest start of text that fits in width (a text cut at its box's edge).
QString cutToWidth(const QFontMetricsF &fm, const QString &text, qreal width)
{
    if (fm.horizontalAdvance(text) <= width)
        return text;
    // Binary search in which the first lo characters are known to fit. Rounding mid up is what
    // ends the loop: with lo = 3 and hi = 4 it tries 4, while rounding down would try 3 again
    // without end. If not even one character fits, the result is empty.
    int lo = 0, hi = int(text.size());
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(text.left(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo);
}

class NullSink : public TReportSink
{
public:
    QPainter *BeginPage(int) override { return nullptr; }
    void EndPage() override { }
};

// Draws every page on a paged device (PDF writer, printer) and lets it go.
class DeviceSink : public TReportSink
{
public:
    // The device is only borrowed and must outlive the sink. At 1200 dots per inch the scale is
    // 1200 / 96 = 12.5 device dots per report unit.
    DeviceSink(QPagedPaintDevice *device, int resolution) : m_device(device), m_scale(resolution / kUnitsPerInch) { }
    // When production throws, Finish is not reached, so the painter is ended here, before the
    // device it draws on is destroyed.
    ~DeviceSink() override
    {
        if (m_painter.isActive())
            m_painter.end();
    }
    int From = 1;
    int To = INT_MAX;
    QPainter *BeginPage(int pageNumber) override
    {
        // A page outside the range is still laid out by the caller, so the pages that follow keep
        // their real numbers.
        if (pageNumber < From || pageNumber > To)
            return nullptr;
        // Counts printed pages, not page numbers. Starting the painter already opens the first
        // sheet, so newPage is called from the second printed page on; a range starting at page 3
        // therefore gets no blank sheets in front.
        if (m_printed++ == 0) {
            if (!m_painter.begin(m_device))
                throw std::runtime_error(
                    QCoreApplication::translate("korva::TReport", "Não foi possível iniciar a impressão do relatório.")
                        .toStdString());
        } else {
            m_device->newPage();
        }
        // Reset first, otherwise the scale would multiply with that of the page before.
        m_painter.resetTransform();
        m_painter.scale(m_scale, m_scale);
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setRenderHint(QPainter::TextAntialiasing);
        return &m_painter;
    }
    void EndPage() override { }
    void Finish()
    {
        if (m_painter.isActive())
            m_painter.end();
    }

private:
    QPagedPaintDevice *m_device;
    qreal m_scale;
    int m_printed = 0;
    QPainter m_painter;
};

} // namespace

QFont ReportFont(qreal points, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    // For example, 8 points give 8 * 96 / 72 = 10.67, rounded to 11 pixels. The lower limit of 1
    // is there because Qt rejects a pixel size of zero.
    f.setPixelSize(qMax(1, qRound(points * kUnitsPerInch / 72.0)));
    f.setBold(bold);
    return f;
}

// ---- TReportRow

bool TReportRow::IsValid() const
{
    return m_dataSet && m_dataSet->Active() && m_row >= 0 && m_row < m_dataSet->RowCount();
}

// A field name the dataset does not know gives a null value on every row, so a group band with
// such a GroupField sees a single group.
QVariant TReportRow::Value(const QString &fieldName) const
{
    if (!IsValid())
        return {};
    TField *f = m_dataSet->FindField(fieldName);
    return f ? m_dataSet->RowValue(m_row, f->Index()) : QVariant();
}

QString TReportRow::Text(const QString &fieldName) const
{
    if (!IsValid())
        return {};
    TField *f = m_dataSet->FindField(fieldName);
    return f ? f->FormatValue(m_dataSet->RowValue(m_row, f->Index())) : QString();
}

// ---- elements

qreal TReportElement::NeededHeight(const TReportContext &ctx) const
{
    if (!(WordWrap && AutoStretch))
        return Rect.height();
    const QString t = TextFor(ctx);
    if (t.isEmpty())
        return Rect.height();
    const QFontMetricsF fm(Font);
    // Measures in a box of the real width and practically unlimited height, so only the width
    // decides where lines break. The result never drops below the designed height, and 2 units are
    // added to the measured text.
    const QRectF br = fm.boundingRect(QRectF(0, 0, Rect.width(), 1e6), textFlags(*this), t);
    return qMax(Rect.height(), br.height() + 2);
}

void TReportElement::Paint(QPainter &p, const QRectF &r, const TReportContext &ctx) const
{
    const QString t = TextFor(ctx);
    if (t.isEmpty())
        return;
    // Building font metrics for every cell is costly, so they are kept until Font changes, which a
    // band's BeforePrint may do between rows.
    if (!m_metrics || m_metricsFont != Font) {
        m_metrics.emplace(Font);
        m_metricsFont = Font;
    }
    const QFontMetricsF &fm = *m_metrics;
    if (p.font() != Font)
        p.setFont(Font);
    if (p.pen().color() != Qt::black)
        p.setPen(Qt::black);
    if (!WordWrap) {
        // One line placed by hand: much cheaper than a formatted drawText (listings of
        // thousands of rows).
        const QString line = cutToWidth(fm, t, r.width());
        const qreal w = fm.horizontalAdvance(line);
        qreal x = r.left();
        if (Alignment & Qt::AlignRight)
            x = r.right() - w;
        else if (Alignment & Qt::AlignHCenter)
            x = r.left() + (r.width() - w) / 2;
        qreal y = r.top() + (r.height() - fm.height()) / 2;
        if (Alignment & Qt::AlignTop)
            y = r.top();
        else if (Alignment & Qt::AlignBottom)
            y = r.bottom() - fm.height();
        // drawText at a point takes the baseline, not the top of the text, hence the added ascent.
        p.drawText(QPointF(x, y + fm.ascent()), line);
        return;
    }
    const QRectF br = fm.boundingRect(QRectF(r.left(), r.top(), r.width(), 1e6), textFlags(*this), t);
    // Clipping is set only when the text overflows its box. Save and restore keep the clip from
    // reaching the next elements, and IntersectClip keeps the clip Produce sets for a band taller
    // than the page.
    if (br.height() <= r.height() + 0.5 && br.width() <= r.width() + 0.5) {
        p.drawText(r, textFlags(*this), t);
        return;
    }
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.drawText(r, textFlags(*this), t);
    p.restore();
}

QString TReportDBText::TextFor(const TReportContext &ctx) const
{
    const TReportRow &row = ctx.Row;
    if (!row.IsValid())
        return {};
    TDataSet *ds = row.DataSet();
    // Looks the field up again only when the dataset, the field's index or FieldName no longer
    // matches the last one found. The QPointer turns null when its dataset is destroyed, which
    // also forces a new lookup. A field that was not found is searched for again on each call.
    if (m_dataSet.data() != ds || !m_field || m_field->Index() < 0
        || m_field->FieldName().compare(FieldName, Qt::CaseInsensitive) != 0) {
        m_dataSet = ds;
        m_field = ds->FindField(FieldName);
    }
    return m_field ? m_field->FormatValue(ds->RowValue(row.Row(), m_field->Index())) : QString();
}

QString TReportSysData::TextFor(const TReportContext &ctx) const
{
    switch (Data) {
    case PageNumber:
        return Prefix + QString::number(ctx.PageNumber);
    case DateTime: {
        const TFormatSettings &fs = FormatSettings();
        return Prefix + FormatDateTime(fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat, ctx.Emissao);
    }
    case PageOfPages:
        return Prefix
            + QCoreApplication::translate("korva::TReport", "%1 de %2")
                  .arg(ctx.PageNumber)
                  .arg(ctx.PageCount > 0 ? ctx.PageCount : ctx.PageNumber);
    }
    return {};
}

void TReportImage::Paint(QPainter &p, const QRectF &r, const TReportContext &) const
{
    if (Picture.isNull() || r.isEmpty())
        return;
    // A 200 x 100 picture in a 100 x 80 box becomes 100 x 50 and is centred, then moved to the
    // left edge if Alignment has the left flag. The element's default Alignment has it, so
    // horizontal centring needs another value.
    QSizeF s = QSizeF(Picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(0, 0), s);
    target.moveCenter(r.center());
    if (Alignment & Qt::AlignLeft)
        target.moveLeft(r.left());
    p.drawImage(target, Picture);
}

void TReportShape::Paint(QPainter &p, const QRectF &r, const TReportContext &) const
{
    p.save();
    p.setPen(QPen(Qt::black, PenWidth));
    p.setBrush(Qt::NoBrush);
    if (Shape == HorizontalLine)
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    else
        p.drawRect(r);
    p.restore();
}

// ---- bands

TReportElement *TReportBand::FindElement(const QString &name) const
{
    for (const auto &e : Elements)
        if (e->Name == name)
            return e.get();
    return nullptr;
}

// The tallest need wins: a stretching element at top 4 that needs 30 units makes the band at least
// 34 high. Hidden elements do not count.
qreal TReportBand::HeightFor(const TReportContext &ctx) const
{
    qreal h = Height;
    for (const auto &e : Elements)
        if (e->Visible && e->AutoStretch && e->WordWrap)
            h = qMax(h, e->Rect.top() + e->NeededHeight(ctx));
    return h;
}

void TReportBand::Paint(QPainter &p, qreal left, qreal top, const TReportContext &ctx) const
{
    for (const auto &e : Elements) {
        if (!e->Visible)
            continue;
        QRectF r = e->Rect.translated(left, top);
        // Uses the same measure as HeightFor, so the stretched box stays inside the height
        // reserved for the band. Neighbouring elements keep their own height.
        if (e->AutoStretch && e->WordWrap)
            r.setHeight(e->NeededHeight(ctx));
        e->Paint(p, r, ctx);
    }
}

// ---- report

TReport::TReport() = default;
TReport::~TReport() = default;

// The report owns the band. The returned pointer stays valid as more bands are added, because the
// vector moves only the owning pointers.
TReportBand *TReport::AddBand(TBandKind kind, qreal height)
{
    m_bands.push_back(std::make_unique<TReportBand>(kind, height));
    return m_bands.back().get();
}

TReportBand *TReport::Band(TBandKind kind) const
{
    for (const auto &b : m_bands)
        if (b->Kind == kind)
            return b.get();
    return nullptr;
}

QSizeF TReport::PageSize() const
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Inch) * kUnitsPerInch;
    // Rounded before the sides are swapped, so landscape has exactly the portrait numbers
    // exchanged.
    const QSizeF portrait(qRound(a4.width()), qRound(a4.height()));
    return Orientation == QPageLayout::Portrait ? portrait : portrait.transposed();
}

qreal TReport::BandWidth() const
{
    return PageSize().width() - 2 * Margin;
}

int TReport::CountPages()
{
    NullSink sink;
    return Produce(sink);
}

// Runs BeforePrint, counts pages if some element shows the total, then lays out page headers,
// groups, details and summaries. With a page total the layout runs twice, including the report's
// and the bands' BeforePrint, so those callbacks must give the same heights both times for the
// total to be right.
int TReport::Produce(TReportSink &sink)
{
    if (BeforePrint)
        BeforePrint(*this);

    TReportContext ctx;
    ctx.Emissao = Emissao.isValid() ? Emissao : QDateTime::currentDateTime();
    // The flag is set while a counting pass runs. Together with the NullSink test below it stops
    // the nested Produce from starting another count.
    if (!m_needsPageCount) {
        bool uses = false;
        for (const auto &b : m_bands)
            for (const auto &e : b->Elements)
                if (auto *s = dynamic_cast<TReportSysData *>(e.get()); s && s->Data == TReportSysData::PageOfPages)
                    uses = true;
        if (uses && !dynamic_cast<NullSink *>(&sink)) {
            m_needsPageCount = true;
            try {
                ctx.PageCount = CountPages();
            } catch (...) {
                // Cleared on failure too, otherwise later productions would skip the count.
                m_needsPageCount = false;
                throw;
            }
            m_needsPageCount = false;
        }
    }

    // Bands of one kind keep the order in which they were added; the order between kinds is fixed
    // by the code below. Group headers and footers are paired by position: the first of each is
    // the outermost level.
    std::vector<TReportBand *> pageHeaders, titles, columnHeaders, groupHeaders, details, groupFooters, summaries,
        pageFooters;
    for (const auto &b : m_bands) {
        switch (b->Kind) {
        case TBandKind::Title:
            titles.push_back(b.get());
            break;
        case TBandKind::PageHeader:
            pageHeaders.push_back(b.get());
            break;
        case TBandKind::ColumnHeader:
            columnHeaders.push_back(b.get());
            break;
        case TBandKind::GroupHeader:
            groupHeaders.push_back(b.get());
            break;
        case TBandKind::Detail:
            details.push_back(b.get());
            break;
        case TBandKind::GroupFooter:
            groupFooters.push_back(b.get());
            break;
        case TBandKind::Summary:
            summaries.push_back(b.get());
            break;
        case TBandKind::PageFooter:
            pageFooters.push_back(b.get());
            break;
        }
    }

    const QSizeF page = PageSize();
    const qreal left = Margin;
    QPainter *painter = nullptr;
    int pageNumber = 0;
    qreal y = 0;
    qreal bodyTop = 0;
    qreal bottom = 0;

    auto footerHeight = [&] {
        qreal h = 0;
        for (TReportBand *b : pageFooters)
            if (b->Visible)
                h += b->HeightFor(ctx);
        return h;
    };
    // Bands printed at a fixed place: no page break.
    auto printFixed = [&](TReportBand *b) {
        // The callback comes before the Visible test and the measuring because it may change both.
        if (b->BeforePrint)
            b->BeforePrint(*b, ctx);
        if (!b->Visible)
            return;
        const qreal h = b->HeightFor(ctx);
        if (painter)
            b->Paint(*painter, left, y, ctx);
        y += h;
    };
    auto startPage = [&] {
        ++pageNumber;
        ctx.PageNumber = pageNumber;
        painter = sink.BeginPage(pageNumber);
        y = Margin;
        for (TReportBand *b : pageHeaders)
            printFixed(b);
        if (pageNumber == 1)
            for (TReportBand *b : titles)
                printFixed(b);
        for (TReportBand *b : columnHeaders)
            printFixed(b);
        // The body lies between bodyTop, below the headers, and bottom, above the room kept for
        // the footers. Both are worked out again for each page, since header and footer heights
        // may vary.
        bodyTop = y;
        bottom = page.height() - Margin - footerHeight();
    };
    auto finishPage = [&] {
        // Jumps down so that the footers end at the bottom margin however little the body filled.
        y = page.height() - Margin - footerHeight();
        for (TReportBand *b : pageFooters)
            printFixed(b);
        sink.EndPage();
        painter = nullptr;
    };
    // A band of the body: a new page when it does not fit below what the page holds.
    auto place = [&](TReportBand *b) {
        if (b->BeforePrint)
            b->BeforePrint(*b, ctx);
        if (!b->Visible)
            return;
        const qreal h = b->HeightFor(ctx);
        // With bottom at 1000, a band of 18 at y = 990 would end at 1008 and moves to a new page.
        // The test against bodyTop prevents a break on a page whose body is still empty; without
        // it ForceNewPage would leave an empty page. The 0.01 absorbs rounding in the sums.
        if ((b->ForceNewPage || y + h > bottom + 0.01) && y > bodyTop + 0.01) {
            finishPage();
            startPage();
        }
        if (painter) {
            if (y + h > bottom + 0.01) {
                // Taller than a whole page: what fits is printed, the rest is cut.
                painter->save();
                painter->setClipRect(QRectF(0, y, page.width(), bottom - y));
                b->Paint(*painter, left, y, ctx);
                painter->restore();
            } else {
                b->Paint(*painter, left, y, ctx);
            }
        }
        // Advances even without a painter, so counting and drawing break at the same places. It
        // never passes bottom, so a cut band simply fills the page and the next one with any
        // height starts a new page.
        y += qMin(h, qMax<qreal>(0, bottom - y));
    };

    startPage();
    // Read once: rows that a callback adds during production are not printed. A closed or absent
    // dataset counts as empty and still yields one page.
    const int rows = (DataSet && DataSet->Active()) ? DataSet->RowCount() : 0;
    std::vector<QVariant> groupValues(groupHeaders.size());
    auto groupValue = [&](size_t level, int row) {
        return TReportRow(DataSet, row).Value(groupHeaders[level]->GroupField);
    };
    for (int r = 0; r < rows; ++r) {
        // Finds the outermost level whose value changed; that level and all deeper ones restart.
        // With two levels, a change in level 0 prints footers 1 and 0, then headers 0 and 1. The
        // first row opens every level.
        size_t changed = groupHeaders.size();
        for (size_t level = 0; level < groupHeaders.size(); ++level) {
            if (r == 0 || groupValue(level, r) != groupValues[level]) {
                changed = level;
                break;
            }
        }
        if (r > 0) {
            // Footers close the group that just ended, so they must read its last row, not the new
            // one.
            ctx.Row = TReportRow(DataSet, r - 1);
            // Counts down from the innermost level. The comparison comes before the decrement, so
            // the unsigned index is never used below zero.
            for (size_t level = groupFooters.size(); level-- > changed;)
                place(groupFooters[level]);
        }
        ctx.Row = TReportRow(DataSet, r);
        for (size_t level = changed; level < groupHeaders.size(); ++level) {
            groupValues[level] = groupValue(level, r);
            place(groupHeaders[level]);
        }
        for (TReportBand *b : details)
            place(b);
    }
    // No later row closes the last groups, so every footer is printed here. The context keeps the
    // last row for the summaries.
    if (rows > 0) {
        ctx.Row = TReportRow(DataSet, rows - 1);
        for (size_t level = groupFooters.size(); level-- > 0;)
            place(groupFooters[level]);
    }
    for (TReportBand *b : summaries)
        place(b);
    finishPage();
    return pageNumber;
}

void TReport::ExportPdf(const QString &fileName)
{
    QPdfWriter writer(fileName);
    writer.setCreator(QStringLiteral("Korva"));
    writer.setTitle(Title);
    writer.setResolution(1200);
    // Device margins are zero because the layout already applies Margin. Orientation must be set
    // before this call, as the page layout is fixed here, ahead of the report's BeforePrint.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), Orientation, QMarginsF(0, 0, 0, 0)));
    DeviceSink sink(&writer, writer.resolution());
    Produce(sink);
    sink.Finish();
}

void TReport::Print(QPrinter *printer)
{
    // Puts the origin at the corner of the paper, so that the printer's own margins are not added
    // to Margin.
    printer->setFullPage(true);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(Orientation);
    if (printer->docName().isEmpty())
        printer->setDocName(Title);
    DeviceSink sink(printer, printer->resolution());
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        sink.From = printer->fromPage();
        // A range from 3 with no last page prints from page 3 to the end.
        sink.To = printer->toPage() > 0 ? printer->toPage() : INT_MAX;
    }
    Produce(sink);
    sink.Finish();
}

} // namespace korva

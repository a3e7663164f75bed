#pragma once
// A small banded report engine on QPainter.
//
// A report is a list of bands (title, page header, column header, group header, detail,
// group footer, summary, page footer) over the rows of a dataset. Coordinates and sizes
// are report units of 1/96 inch (an A4 page is 794 x 1123 units in portrait); fonts are
// given in pixels of those units (ReportFont), so that a page looks the same on the PDF
// writer, on a printer and in the preview at any zoom.
//
// Producing a report walks the rows once, lays every band out and hands each finished
// page to a sink: the PDF writer and the printer draw and release every page at once
// (nothing of a finished page is kept), the preview records pages as pictures.
//
// Rows are read by position (TDataSet::RowValue) without moving the dataset's cursor, and
// values are formatted by the field's own display rules (TField::FormatValue), so exact
// amounts reach the page as the module formats them, never through a double.

#include "data/TDataSet.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPrinter;

namespace korva {

class TDataSet;
class TField;

// A font sized in report units (points converted at 96 units per inch).
QFont ReportFont(qreal points = 8, bool bold = false);

// One row of the report's dataset; row -1 is "no row" (page header and footer of an
// empty report).
class TReportRow
{
public:
    TReportRow() = default;
    TReportRow(TDataSet *dataSet, int row) : m_dataSet(dataSet), m_row(row) { }
    TDataSet *DataSet() const { return m_dataSet; }
    int Row() const { return m_row; }
    bool IsValid() const;
    // Raw value of a field of the row (null when the field or the row is missing).
    QVariant Value(const QString &fieldName) const;
    // The field's display text of the value (display format, exact decimals).
    QString Text(const QString &fieldName) const;

private:
    TDataSet *m_dataSet = nullptr;
    int m_row = -1;
};

struct TReportContext
{
    int PageNumber = 0;
    int PageCount = 0; // 0 while unknown
    QDateTime Emissao;
    TReportRow Row;
};

class TReportElement
{
public:
    virtual ~TReportElement() = default;
    QString Name;
    QRectF Rect; // relative to the band's top-left corner
    bool Visible = true;
    QFont Font = ReportFont();
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool WordWrap = false;    // wrap inside the box; otherwise a longer text is cut at its edge
    bool AutoStretch = false; // with WordWrap: the box grows down to hold the whole text

    // Text drawn by the element (empty for pictures and shapes).
    virtual QString TextFor(const TReportContext &) const { return {}; }
    // Height the element needs in its band for this row.
    virtual qreal NeededHeight(const TReportContext &ctx) const;
    virtual void Paint(QPainter &p, const QRectF &r, const TReportContext &ctx) const;

private:
    mutable std::optional<QFontMetricsF> m_metrics; // of m_metricsFont
    mutable QFont m_metricsFont;
};

// A fixed caption.
class TReportLabel : public TReportElement
{
public:
    QString Caption;
    QString TextFor(const TReportContext &) const override { return Caption; }
};

// A field of the current row, formatted by the field.
class TReportDBText : public TReportElement
{
public:
    QString FieldName;
    QString TextFor(const TReportContext &ctx) const override;

private:
    mutable QPointer<TDataSet> m_dataSet; // the field found last, and its dataset
    mutable TField *m_field = nullptr;
};

// Page number, print date and time, "n de m".
class TReportSysData : public TReportElement
{
public:
    enum Kind { PageNumber, DateTime, PageOfPages };
    Kind Data = PageNumber;
    QString Prefix; // e.g. "Página: "
    QString TextFor(const TReportContext &ctx) const override;
};

// A picture scaled into its box (aspect ratio kept, centred); nothing when empty.
class TReportImage : public TReportElement
{
public:
    QImage Picture;
    void Paint(QPainter &p, const QRectF &r, const TReportContext &ctx) const override;
};

// A line or frame.
class TReportShape : public TReportElement
{
public:
    enum Kind { HorizontalLine, Frame };
    Kind Shape = HorizontalLine;
    qreal PenWidth = 1;
    void Paint(QPainter &p, const QRectF &r, const TReportContext &ctx) const override;
};

enum class TBandKind { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

class TReportBand
{
public:
    TReportBand(TBandKind kind, qreal height) : Kind(kind), Height(height) { }
    TBandKind Kind;
    qreal Height; // units; elements with AutoStretch may make a row's band taller
    bool Visible = true;
    // Group bands: a new group starts when this field's value changes between rows.
    QString GroupField;
    // A body band that starts a new page unless it would be the first band of the page's
    // body (e.g. a group header of a document per group).
    bool ForceNewPage = false;
    // Runs before the band prints for a row; it may change Height, Visible and the
    // elements (visibility, text, geometry).
    std::function<void(TReportBand &, const TReportContext &)> BeforePrint;

    std::vector<std::unique_ptr<TReportElement>> Elements;
    template<typename T> T *Add(const QRectF &rect, const QString &name = {})
    {
        auto e = std::make_unique<T>();
        e->Rect = rect;
        e->Name = name;
        T *raw = e.get();
        Elements.push_back(std::move(e));
        return raw;
    }
    TReportElement *FindElement(const QString &name) const;
    // Height of the band for this row (Height, or more for stretched elements).
    qreal HeightFor(const TReportContext &ctx) const;
    void Paint(QPainter &p, qreal left, qreal top, const TReportContext &ctx) const;
};

// Receives the pages while a report is produced.
class TReportSink
{
public:
    virtual ~TReportSink() = default;
    // A painter for page n (1-based) in report units, or null to lay out without drawing.
    virtual QPainter *BeginPage(int pageNumber) = 0;
    virtual void EndPage() = 0;
};

class TReport
{
public:
    TReport();
    ~TReport();
    TReport(const TReport &) = delete;
    TReport &operator=(const TReport &) = delete;

    QString Title;
    TDataSet *DataSet = nullptr;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    qreal Margin = 38; // units on every side (1 cm)
    // Print date and time; the moment production starts when null.
    QDateTime Emissao;
    // Runs once before the first page of every production.
    std::function<void(TReport &)> BeforePrint;

    TReportBand *AddBand(TBandKind kind, qreal height);
    const std::vector<std::unique_ptr<TReportBand>> &Bands() const { return m_bands; }
    TReportBand *Band(TBandKind kind) const; // first band of the kind, or null

    // A4 in the report's orientation, in units.
    QSizeF PageSize() const;
    // Width available to a band (the page between the margins).
    qreal BandWidth() const;

    // Lays the report out and hands the pages to the sink; returns the page count.
    int Produce(TReportSink &sink);
    // The page count, without drawing.
    int CountPages();
    // Writes the report as a PDF file; throws std::runtime_error when the file cannot be
    // written.
    void ExportPdf(const QString &fileName);
    // Prints on a printer set up by the caller (print dialog); throws std::runtime_error
    // when the printer cannot be started.
    void Print(QPrinter *printer);

private:
    std::vector<std::unique_ptr<TReportBand>> m_bands;
    bool m_needsPageCount = false;
};

} // namespace korva

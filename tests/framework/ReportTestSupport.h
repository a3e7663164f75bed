/*
 * Runs a poppler program on a PDF and picks the text, page count, orientation or image count out
 * of what it prints. A failed run comes back as text in angle brackets, not as an exception.
 */
#pragma once
// Reading produced PDF files back with the poppler tools (pdftotext, pdfinfo, pdfimages).

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

inline QString RunTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    // Covers a tool that cannot start, one that takes over 60 seconds and one that exits with an
    // error.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString PdfText(const QString &file)
{
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

inline int PdfPages(const QString &file)
{
    const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // -1 when no page count was printed.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// "portrait" or "landscape" from the first page's size.
inline QString PdfOrientation(const QString &file)
{
    const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
    // Returning the raw output lets a failed comparison show it.
    if (!m.hasMatch())
        return info;
    // 595 x 842 gives portrait; a square page counts as landscape.
    return m.captured(1).toDouble() < m.captured(2).toDouble() ? QStringLiteral("portrait")
                                                               : QStringLiteral("landscape");
}

// Number of images the file holds.
inline int PdfImages(const QString &file)
{
    const QStringList lines =
        RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}).split('\n', Qt::SkipEmptyParts);
    return lines.size() >= 2 ? int(lines.size()) - 2 : -1; // two heading lines
}

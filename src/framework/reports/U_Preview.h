#pragma once
// "Visualização": the viewer of a produced report, with page buttons, the page box (a
// numeric edit), the zoom choice and printing through the system's print dialog (where
// "print to file" writes a PDF).
//
// Callers create the preview owned by their window, call Execute(report) and release it
// afterwards. The report's pages are produced when it is attached (so the page count is
// known at once) and kept as pictures while the window lives.

#include "framework/C_Form5.h"

#include <QPicture>
#include <vector>

class QComboBox;
class QLabel;
class QScrollArea;

namespace korva {

class TNumEdit;
class TReport;
class TPreviewPage;

// The file name offered for a report printed to a PDF file: the title with every
// character that could name a folder or is not plain text replaced by '_'.
QString NomeArquivoPdf(const QString &title);

class TF_Preview : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *parent = nullptr);
    ~TF_Preview() override;

    // Attaches the report and shows the window modally; returns the modal result.
    int Execute(TReport *report);
    // Attaches the report (produces its pages) without showing the window.
    void Attach(TReport *report);

    bool Executed = false;
    QScrollArea *QRPreview1 = nullptr;
    QLabel *L_Status = nullptr;
    QToolButton *B_Imprime = nullptr;
    QToolButton *B_Primeira = nullptr;
    QToolButton *B_Anterior = nullptr;
    QToolButton *B_Proxima = nullptr;
    QToolButton *B_Ultima = nullptr;
    QLabel *L_Paginacao = nullptr;
    TNumEdit *NumEdit1 = nullptr;
    QLabel *L_Zoom = nullptr;
    QComboBox *CB_Zoom = nullptr;
    QAction *Imprime1 = nullptr;
    QAction *IrPagina1 = nullptr;
    QAction *Zoom1 = nullptr;

    int PageCount() const { return int(m_pages.size()); }
    int CurrentPage() const { return m_current; }
    // Goes to page n (kept within the report's pages); scrolled to the top.
    void GoToPage(int n);
    // Painting scale: screen pixels per report unit.
    double ZoomFactor() const { return m_zoom; }
    // The picture of page n (1-based).
    const QPicture &Page(int n) const { return m_pages.at(size_t(n - 1)); }

    void retranslateUi() override;

public slots:
    void B_ImprimeClick();
    void CB_ZoomChange();

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void applyZoom();
    void updateStatus();
    bool pageBoxKey(QKeyEvent *k);

    TReport *m_report = nullptr;
    TPreviewPage *m_pageWidget = nullptr;
    std::vector<QPicture> m_pages;
    int m_current = 0;
    double m_zoom = 1.0;
};

} // namespace korva

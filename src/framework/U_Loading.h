#pragma once
// Loading indicator: a borderless, semi-transparent window laid exactly over another
// window, with a message and an endless waiting animation, while a long operation runs.
//
//   LoadingScope loading(this, tr("Carregando dados. Por favor aguarde..."));
//   ... work ...            // the indicator goes when the scope ends, also on failure
//
// or by hand: create TF_Loading with no owner, ExecutaLoading(...) once, and release it
// (deleteLater) in a finally step.

#include <QColor>
#include <QDialog>
#include <QLabel>
#include <QPointer>

class QTimer;

namespace korva {

// The waiting animation: a ring of dots turning without end.
class TLoadingAnimation : public QWidget
{
    Q_OBJECT
public:
    explicit TLoadingAnimation(QWidget *parent = nullptr);
    void Start();
    void Stop();
    bool IsAnimating() const;
    int Frame() const { return m_frame; }
    QString Caption; // accessible text of the picture

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QTimer *m_timer;
    int m_frame = 0;
};

class TF_Loading : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Loading(QWidget *parent = nullptr);

    QLabel *pnlMsg = nullptr;
    TLoadingAnimation *imgLoading = nullptr;

    void ExecutaLoading(
        QWidget *AOwner, const QString &AMensagem, const QColor &ACorFundo = Qt::black, quint8 ATransparencia = 170);
    // The alpha-blending value in use (0..255).
    quint8 AlphaBlendValue() const { return m_alpha; }

private:
    quint8 m_alpha = 200;
};

// Shows a TF_Loading over owner for the lifetime of the scope; releases it in every case.
class LoadingScope
{
public:
    LoadingScope(QWidget *owner, const QString &message, const QColor &color = Qt::black, quint8 transparency = 170);
    ~LoadingScope();
    LoadingScope(const LoadingScope &) = delete;
    LoadingScope &operator=(const LoadingScope &) = delete;
    TF_Loading *loading() const { return m_loading; }

private:
    QPointer<TF_Loading> m_loading;
};

} // namespace korva

/*
 * Lays a see-through window with a message and a turning ring of dots over another window during
 * long work. LoadingScope creates the window, ExecutaLoading places and paints it, and the scope's
 * destructor stops and releases it. The ring is driven by a timer, so it turns only while the
 * event loop gets to run.
 */
#include "framework/U_Loading.h"

#include <QPainter>
#include <QTimer>
#include <QtMath>

namespace korva {

namespace {
constexpr int kDots = 12;
}

TLoadingAnimation::TLoadingAnimation(QWidget *parent) : QWidget(parent), m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // One dot per 80 ms tick, so a full turn of 12 dots takes 960 ms.
        m_frame = (m_frame + 1) % kDots;
        update();
    });
}

void TLoadingAnimation::Start()
{
    m_timer->start();
}
void TLoadingAnimation::Stop()
{
    m_timer->stop();
}
bool TLoadingAnimation::IsAnimating() const
{
    return m_timer->isActive();
}

void TLoadingAnimation::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int side = qMin(width(), height());
    const QPointF c(width() / 2.0, height() / 2.0);
    // Centre distance and dot radius add up to 0.43 of the shorter side, so the ring normally
    // stays within the widget. A side of 65 gives 23.4 and 4.55.
    const qreal radius = side * 0.36;
    const qreal dot = qMax<qreal>(2.0, side * 0.07);
    for (int i = 0; i < kDots; ++i) {
        // Steps since the leading dot passed this place; adding kDots keeps the value from going
        // negative. Frame 2 and dot 11 give (2 - 11 + 12) % 12 = 3.
        int age = (m_frame - i + kDots) % kDots;
        // The integer step is 200 / 12 = 16, so alpha falls from 255 for the leading dot to 79 for
        // the oldest, at age 11.
        QColor col(255, 255, 255, 255 - age * (200 / kDots));
        // The quarter turn back puts dot 0 at the top; y grows downwards, so the ring runs
        // clockwise.
        qreal a = 2 * M_PI * i / kDots - M_PI / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawEllipse(QPointF(c.x() + radius * qCos(a), c.y() + radius * qSin(a)), dot, dot);
    }
}

TF_Loading::TF_Loading(QWidget *parent)
    // An overlay that never takes the activation: the window being worked in keeps its
    // keyboard (and its open cell editor), so the keys typed while the indicator shows, or
    // right after it goes, still reach that window.
    : QDialog(parent, Qt::FramelessWindowHint | Qt::ToolTip | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName("F_Loading");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowOpacity(200 / 255.0);
    resize(716, 417);
    pnlMsg = new QLabel(this);
    pnlMsg->setObjectName("pnlMsg");
    pnlMsg->setAlignment(Qt::AlignCenter);
    pnlMsg->setWordWrap(true);
    pnlMsg->setAutoFillBackground(true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(16); // 21 px at 96 dpi
    f.setBold(true);
    pnlMsg->setFont(f);
    QPalette pal = pnlMsg->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    pnlMsg->setPalette(pal);
    pnlMsg->setText(tr("Por favor aguarde. Processanando as informações..."));
    pnlMsg->setGeometry(rect());

    // A child of the label, so its geometry is in label coordinates; these match the window's
    // because the label fills it.
    imgLoading = new TLoadingAnimation(pnlMsg);
    imgLoading->setObjectName("imgLoading");
    imgLoading->Caption = tr("por favor aguarde");
    imgLoading->setAccessibleName(imgLoading->Caption);
    imgLoading->setGeometry(0, 248, 716, 65);
}

void TF_Loading::ExecutaLoading(
    QWidget *AOwner, const QString &AMensagem, const QColor &ACorFundo, quint8 ATransparencia)
{
    m_alpha = ATransparencia;
    setWindowOpacity(ATransparencia / 255.0);

    pnlMsg->setText(AMensagem);
    QPalette pal = pnlMsg->palette();
    pal.setColor(QPalette::Window, ACorFundo);
    pnlMsg->setPalette(pal);

    if (AOwner) {
        // A top-level owner is covered with its title bar and borders; an embedded widget is
        // covered by its own area, converted to screen coordinates. With no owner the current
        // geometry stays.
        QRect outer =
            AOwner->isWindow() ? AOwner->frameGeometry() : QRect(AOwner->mapToGlobal(QPoint(0, 0)), AOwner->size());
        setGeometry(outer);
        // A frameless window: the frame and the client area coincide.
        move(outer.topLeft());
    }
    pnlMsg->setGeometry(rect());

    // Puts the ring just below the middle, where the centred message stands. With a 16-point font
    // and a height of 417 this is 16 + 208 = 224.
    const int top = pnlMsg->font().pointSize() + height() / 2;
    imgLoading->setGeometry(0, top, width(), imgLoading->height());

    imgLoading->Start();
    imgLoading->Stop();
    show();
    raise();
    // Paints at once, because the work that follows may not return to the event loop for a while.
    repaint();
    imgLoading->Start();
}

LoadingScope::LoadingScope(QWidget *owner, const QString &message, const QColor &color, quint8 transparency)
    : m_loading(new TF_Loading(nullptr))
{
    try {
        m_loading->ExecutaLoading(owner, message, color, transparency);
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the window is
        // deleted here.
        delete m_loading;
        throw;
    }
}

LoadingScope::~LoadingScope()
{
    // The QPointer is null if the window has been destroyed elsewhere. Hiding takes it off the
    // screen now, while deleteLater waits for the event loop.
    if (m_loading) {
        m_loading->imgLoading->Stop();
        m_loading->hide();
        m_loading->deleteLater();
    }
}

} // namespace korva

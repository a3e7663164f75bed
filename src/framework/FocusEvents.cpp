#include "FocusEvents.h"

#include <QApplication>
#include <QWidget>

namespace korva {
namespace {

bool inside(const QWidget *control, const QWidget *w)
{
    return w && (w == control || control->isAncestorOf(w));
}

// Only moves inside one window count: a window losing the focus to another (a dialog
// opening, the user switching programs) leaves its current control where it is.
bool sameWindow(const QWidget *old, const QWidget *now)
{
    return old && now && old->window() == now->window();
}

} // namespace

void OnEnter(QWidget *control, std::function<void()> handler)
{
    QObject::connect(qApp, &QApplication::focusChanged, control,
                     [control, handler = std::move(handler)](QWidget *old, QWidget *now) {
                         if (sameWindow(old, now) && inside(control, now) && !inside(control, old))
                             handler();
                     });
}

void OnExit(QWidget *control, std::function<void()> handler)
{
    QObject::connect(qApp, &QApplication::focusChanged, control,
                     [control, handler = std::move(handler)](QWidget *old, QWidget *now) {
                         if (sameWindow(old, now) && inside(control, old) && !inside(control, now))
                             handler();
                     });
}

} // namespace korva

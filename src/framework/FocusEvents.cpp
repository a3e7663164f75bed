#include "framework/FocusEvents.h"

#include <QApplication>
#include <QHash>
#include <QList>
#include <QWidget>
#include <memory>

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

using Handler = std::shared_ptr<std::function<void()>>;

// Exit handlers by control, in the order they were registered, for RunExitHandlers.
QHash<QWidget *, QList<Handler>> &exitHandlers()
{
    static QHash<QWidget *, QList<Handler>> handlers;
    return handlers;
}

QList<std::pair<QWidget *, Handler>> handlersHolding(QWidget *focused)
{
    QList<std::pair<QWidget *, Handler>> out;
    // Innermost control first, as a real focus move out of nested controls would see them.
    for (QWidget *w = focused; w; w = w->parentWidget()) {
        const auto it = exitHandlers().constFind(w);
        if (it != exitHandlers().constEnd())
            for (const Handler &h : it.value())
                out.append({w, h});
        if (w->isWindow())
            break;
    }
    return out;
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
    auto shared = std::make_shared<std::function<void()>>(std::move(handler));
    if (!exitHandlers().contains(control))
        QObject::connect(control, &QObject::destroyed, qApp, [control] { exitHandlers().remove(control); });
    exitHandlers()[control].append(shared);
    QObject::connect(qApp, &QApplication::focusChanged, control, [control, shared](QWidget *old, QWidget *now) {
        if (sameWindow(old, now) && inside(control, old) && !inside(control, now))
            (*shared)();
    });
}

int RunExitHandlers(QWidget *focused)
{
    if (!focused)
        return 0;
    const auto list = handlersHolding(focused);
    for (const auto &entry : list)
        (*entry.second)();
    return int(list.size());
}

bool HasExitHandlers(QWidget *focused)
{
    return focused && !handlersHolding(focused).isEmpty();
}

} // namespace korva

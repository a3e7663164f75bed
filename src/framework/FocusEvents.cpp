#include "framework/FocusEvents.h"

#include <QApplication>
#include <QHash>
#include <QList>
#include <QPointer>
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

// Enter and exit handlers, in the order they were registered. One connection to the
// application's focus signal runs them all: a handler may open a window (an error, a
// question) whose event loop destroys the control that lost the focus (a grid's cell
// editor), and the handlers after it must then see that control as gone, never touch it.
struct FocusHandler
{
    QPointer<QWidget> control;
    bool enter;
    Handler handler;
    // Set for OnFocusChange: runs on every move while context lives.
    QPointer<QObject> context;
    std::shared_ptr<std::function<void(QWidget *, QWidget *)>> any;
};

QList<FocusHandler> &focusHandlers()
{
    static QList<FocusHandler> handlers;
    return handlers;
}

void dispatchFocus(QWidget *oldWidget, QWidget *nowWidget)
{
    const QPointer<QWidget> old(oldWidget);
    const QPointer<QWidget> now(nowWidget);
    const QList<FocusHandler> snapshot = focusHandlers();
    bool pruned = false;
    for (const FocusHandler &h : snapshot) {
        if (h.any) {
            if (h.context)
                (*h.any)(old.data(), now.data());
            else
                pruned = true;
            continue;
        }
        QWidget *control = h.control.data();
        if (!control) {
            pruned = true;
            continue;
        }
        QWidget *o = old.data();
        QWidget *n = now.data();
        if (!sameWindow(o, n))
            continue;
        const bool runs =
            h.enter ? inside(control, n) && !inside(control, o) : inside(control, o) && !inside(control, n);
        if (runs)
            (*h.handler)();
    }
    if (pruned)
        focusHandlers().removeIf([](const FocusHandler &h) { return h.any ? h.context.isNull() : h.control.isNull(); });
}

void connectDispatcher()
{
    static QPointer<QApplication> connectedTo;
    QApplication *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || connectedTo == app)
        return;
    QObject::connect(app, &QApplication::focusChanged, app, &dispatchFocus);
    connectedTo = app;
}

} // namespace

void OnEnter(QWidget *control, std::function<void()> handler)
{
    focusHandlers().append({control, true, std::make_shared<std::function<void()>>(std::move(handler)), {}, {}});
    connectDispatcher();
}

void OnExit(QWidget *control, std::function<void()> handler)
{
    auto shared = std::make_shared<std::function<void()>>(std::move(handler));
    if (!exitHandlers().contains(control))
        QObject::connect(control, &QObject::destroyed, qApp, [control] { exitHandlers().remove(control); });
    exitHandlers()[control].append(shared);
    focusHandlers().append({control, false, shared, {}, {}});
    connectDispatcher();
}

void OnFocusChange(QObject *context, std::function<void(QWidget *, QWidget *)> handler)
{
    focusHandlers().append(
        {{}, false, {}, context, std::make_shared<std::function<void(QWidget *, QWidget *)>>(std::move(handler))});
    connectDispatcher();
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

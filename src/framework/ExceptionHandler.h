#pragma once
// The module-wide exception handler. Qt does not carry exceptions through its event loop,
// so the framework catches them at its own dispatch points (window events, handler
// connections made with ConnectHandler, ShowModal, the loading indicator) and passes them
// here. The module installs the error dialog's Translate as the handler at start-up; with
// none installed, the message is shown through the message service.

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace korva {

using ExceptionHandlerFn = std::function<void(std::exception_ptr)>;

void SetExceptionHandler(ExceptionHandlerFn handler);
ExceptionHandlerFn GetExceptionHandler();

// Routes the exception to the installed handler. A silent abort (EAbort) is swallowed.
// Never throws.
void HandleException(std::exception_ptr error);

// Sends the errors the data layer raises inside Qt's event handling (a grid posting a row,
// a data-bound control writing its field) to HandleException, so that they reach the user
// like every other exception, and tells the user when a lost connection was reset
// (TDatabase). The module does this at start-up.
void RouteDataErrors();

// Text of an exception (what() for std::exception, a fixed text otherwise).
QString ExceptionMessage(std::exception_ptr error);
// True when the exception is the silent abort of the data layer.
bool IsSilentAbort(std::exception_ptr error);

// Runs fn; an exception escaping it goes to HandleException. Returns false when one did.
template<typename Fn> bool RunGuarded(Fn &&fn)
{
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

// connect() whose slot runs guarded: every exception escaping the slot reaches the
// module's handler and the program goes on. Use it for every handler connection.
template<typename Sender, typename Signal, typename Receiver, typename Slot>
QMetaObject::Connection ConnectHandler(Sender *sender, Signal signal, Receiver *receiver, Slot slot)
{
    return QObject::connect(sender, signal, receiver, [receiver, slot](auto &&...args) {
        RunGuarded([&] {
            if constexpr (std::is_member_function_pointer_v<Slot>) {
                if constexpr (std::is_invocable_v<Slot, Receiver *, decltype(args)...>)
                    std::invoke(slot, receiver, std::forward<decltype(args)>(args)...);
                else
                    std::invoke(slot, receiver);
            } else {
                if constexpr (std::is_invocable_v<Slot, decltype(args)...>)
                    std::invoke(slot, std::forward<decltype(args)>(args)...);
                else
                    std::invoke(slot);
            }
        });
    });
}

} // namespace korva

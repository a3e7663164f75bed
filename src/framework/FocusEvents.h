#pragma once
// Entering and leaving a control, the way the workspace's editors react to them: a control
// is "entered" when the keyboard focus moves into it (or any widget inside it, as in the
// data-aware editors, which wrap a line edit) from outside, and "left" when the focus moves
// from inside it to a widget outside it. Focus moving inside the control is neither.

#include <functional>

class QObject;
class QWidget;

namespace korva {
void OnEnter(QWidget *control, std::function<void()> handler);
void OnExit(QWidget *control, std::function<void()> handler);
// Every move of the focus, for as long as context lives: handler gets the widget that lost
// it and the one that got it. Use this instead of a connection of its own to the
// application's focus signal: a handler that opens a window may destroy the widget that
// lost the focus, and the handlers after it then get null, never a destroyed widget.
void OnFocusChange(QObject *context, std::function<void(QWidget *old, QWidget *now)> handler);
// Runs, once each, the exit handlers of every control that holds focused, as if the focus
// had just left them (used when the focus goes nowhere, before a save). Returns how many ran.
int RunExitHandlers(QWidget *focused);
// True when a control that holds focused has an exit handler.
bool HasExitHandlers(QWidget *focused);
} // namespace korva

#pragma once
// Entering and leaving a control, the way the workspace's editors react to them: a control
// is "entered" when the keyboard focus moves into it (or any widget inside it, as in the
// data-aware editors, which wrap a line edit) from outside, and "left" when the focus moves
// from inside it to a widget outside it. Focus moving inside the control is neither.

#include <functional>

class QWidget;

namespace korva {
void OnEnter(QWidget *control, std::function<void()> handler);
void OnExit(QWidget *control, std::function<void()> handler);
// Runs, once each, the exit handlers of every control that holds focused, as if the focus
// had just left them (used when the focus goes nowhere, before a save). Returns how many ran.
int RunExitHandlers(QWidget *focused);
// True when a control that holds focused has an exit handler.
bool HasExitHandlers(QWidget *focused);
} // namespace korva

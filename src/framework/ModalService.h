#pragma once
// One door for showing windows modally. Openers call ShowModal(dialog) instead of
// dialog->exec(); a test installs a hook that drives the dialog and returns a result
// code instead of running the dialog's event loop.

#include <functional>

class QDialog;

namespace korva {

// Runs the dialog modally (or hands it to the hook) and returns its result code.
// Exceptions escaping the dialog's handlers are routed to the module's exception handler
// by the framework; ShowModal itself never lets one through the event loop.
int ShowModal(QDialog *dialog);
// Empty hook = QDialog::exec().
void SetModalHook(std::function<int(QDialog *)> hook);

} // namespace korva

/*
 * Runs dialogs modally through one replaceable function and turns an exception that escapes into a
 * Rejected result.
 */
#include "framework/ModalService.h"
#include "framework/ExceptionHandler.h"

#include <QDialog>

namespace korva {

namespace {
std::function<int(QDialog *)> &hook()
{
    static std::function<int(QDialog *)> h;
    return h;
}
} // namespace

void SetModalHook(std::function<int(QDialog *)> h)
{
    hook() = std::move(h);
}

int ShowModal(QDialog *dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    int result = QDialog::Rejected;
    try {
        if (hook())
            result = hook()(dialog);
        else
            result = dialog->exec();
    } catch (...) {
        // Last net: an exception that crossed the dialog's event loop.
        HandleException(std::current_exception());
        // The caller sees a failed dialog as a cancelled one, so it does not go on as if the user
        // had confirmed.
        result = QDialog::Rejected;
    }
    return result;
}

} // namespace korva

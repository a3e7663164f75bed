#pragma once
// One door for every message box of the module. Windows call ShowMessageBox (or the
// wrappers below); tests install a responder that answers instead of a person.

#include <QString>
#include <functional>

class QWidget;

namespace korva {

enum class MsgKind { Information, Warning, Error, Confirmation };
enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Yes, No, Cancel };

// Shows a modal message box (caption translated after the kind) and returns the answer.
// With a responder installed, the responder answers and no box is shown.
MsgAnswer ShowMessageBox(
    MsgKind kind, const QString &text, MsgButtons buttons = MsgButtons::Ok, QWidget *parent = nullptr);

using MessageResponder = std::function<MsgAnswer(MsgKind, const QString &, MsgButtons)>;
// Empty responder = real QMessageBox.
void SetMessageResponder(MessageResponder responder);

// Convenience wrappers.
void ShowInformation(const QString &text, QWidget *parent = nullptr);
void ShowWarning(const QString &text, QWidget *parent = nullptr);
void ShowError(const QString &text, QWidget *parent = nullptr);
bool AskYesNo(const QString &text, QWidget *parent = nullptr); // true = Yes
MsgAnswer AskYesNoCancel(const QString &text, QWidget *parent = nullptr);

} // namespace korva

/*
 * Puts up the module's modal message boxes and turns the pressed button into a MsgAnswer. The
 * wrappers at the end fix the kind and the button set and pass everything to ShowMessageBox. That
 * function asks an installed responder first and builds a QMessageBox only when there is none.
 * Captions and button texts are translated at each call, so they follow the language in force at
 * that moment.
 */
#include "framework/MessageService.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace korva {

namespace {
// The static is created on first use, so a responder may be set at any point of start-up. The
// reference lets the setter and ShowMessageBox work on the same object.
MessageResponder &responder()
{
    static MessageResponder r;
    return r;
}

QString captionFor(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Information:
        return QCoreApplication::translate("MessageService", "Informação");
    case MsgKind::Warning:
        return QCoreApplication::translate("MessageService", "Aviso");
    case MsgKind::Error:
        return QCoreApplication::translate("MessageService", "Erro");
    case MsgKind::Confirmation:
        return QCoreApplication::translate("MessageService", "Confirmação");
    }
    return {};
}

QMessageBox::Icon iconFor(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Information:
        return QMessageBox::Information;
    case MsgKind::Warning:
        return QMessageBox::Warning;
    case MsgKind::Error:
        return QMessageBox::Critical;
    case MsgKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}
} // namespace

void SetMessageResponder(MessageResponder r)
{
    // Replaces the previous responder. An empty function tests false in ShowMessageBox, which
    // brings the real box back.
    responder() = std::move(r);
}

MsgAnswer ShowMessageBox(MsgKind kind, const QString &text, MsgButtons buttons, QWidget *parent)
{
    // The responder does not receive the parent, and its answer is returned unchanged, whatever
    // the button set.
    if (responder())
        return responder()(kind, text, buttons);

    // A box without a parent is tied to the window the user is working in. activeWindow() may
    // itself be null, and the box is then a top-level window of its own.
    if (!parent)
        parent = QApplication::activeWindow();
    // Starts with no standard buttons: they are added below with the module's own translated
    // captions.
    QMessageBox box(iconFor(kind), captionFor(kind), text, QMessageBox::NoButton, parent);
    QPushButton *ok = nullptr, *yes = nullptr, *no = nullptr, *cancel = nullptr;
    switch (buttons) {
    case MsgButtons::Ok:
        ok = box.addButton(QCoreApplication::translate("MessageService", "&OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        break;
    case MsgButtons::YesNo:
        yes = box.addButton(QCoreApplication::translate("MessageService", "&Sim"), QMessageBox::YesRole);
        no = box.addButton(QCoreApplication::translate("MessageService", "&Não"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        break;
    case MsgButtons::YesNoCancel:
        yes = box.addButton(QCoreApplication::translate("MessageService", "&Sim"), QMessageBox::YesRole);
        no = box.addButton(QCoreApplication::translate("MessageService", "&Não"), QMessageBox::NoRole);
        cancel = box.addButton(QCoreApplication::translate("MessageService", "&Cancelar"), QMessageBox::RejectRole);
        box.setDefaultButton(yes);
        // Escape or closing the box counts as Cancel here, so it is never taken for a No.
        box.setEscapeButton(cancel);
        break;
    }
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (buttons == MsgButtons::Ok)
        return MsgAnswer::Ok;
    if (clicked && clicked == yes)
        return MsgAnswer::Yes;
    if (clicked && clicked == no)
        return MsgAnswer::No;
    // Reached for the Cancel button or when no button was recorded. A YesNo caller gets No,
    // because Cancel is not among the answers it offered.
    return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
}

void ShowInformation(const QString &text, QWidget *parent)
{
    ShowMessageBox(MsgKind::Information, text, MsgButtons::Ok, parent);
}
void ShowWarning(const QString &text, QWidget *parent)
{
    ShowMessageBox(MsgKind::Warning, text, MsgButtons::Ok, parent);
}
void ShowError(const QString &text, QWidget *parent)
{
    ShowMessageBox(MsgKind::Error, text, MsgButtons::Ok, parent);
}
bool AskYesNo(const QString &text, QWidget *parent)
{
    return ShowMessageBox(MsgKind::Confirmation, text, MsgButtons::YesNo, parent) == MsgAnswer::Yes;
}
MsgAnswer AskYesNoCancel(const QString &text, QWidget *parent)
{
    return ShowMessageBox(MsgKind::Confirmation, text, MsgButtons::YesNoCancel, parent);
}

} // namespace korva

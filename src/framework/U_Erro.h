#pragma once
// The error window and the module's exception handler. Translate asks the server to turn
// the technical text of an error into a message for the user (korva_pkg_erro.mensagem_erro)
// and shows it, keeping the technical text available for copying. Errors of the online
// accounting check ("CTB_ONLINE" in the text) open the list of accounting inconsistencies
// instead.
//
// The module creates the one instance F_Erro at start-up and installs it with
// InstallErrorHandler(); from then on every exception that escapes a handler of the
// module's windows reaches F_Erro->Translate.

#include <QDialog>
#include <exception>

class QMenu;
class QAction;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace korva {

class TDatabase;

class TF_Erro : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr);

    QString sMensagemTecnica;

    QLabel *Image1 = nullptr; // background
    QLabel *Image2 = nullptr; // icon at the top
    QPlainTextEdit *Memo1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Copiarinformaestcnicas1 = nullptr;
    QAction *Fechar1 = nullptr;

    // The module's exception handler. A server error is shown and kept with its whole
    // report (TechnicalText). When the module's connection was lost, the translation runs
    // on a short-lived second connection; any other failure inside (the translation query
    // cannot run) is not caught here.
    void Translate(QObject *Sender, std::exception_ptr E);
    void Translate(QObject *Sender, const QString &message);

    // The text put on the clipboard by "Copiar informações técnicas".
    QString TechnicalText() const;

    virtual void retranslateUi();

public slots:
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

protected:
    void changeEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void AccountingPath();
    static QString translation(TDatabase *db, const QString &message);
    TDatabase *database() const;
};

extern TF_Erro *F_Erro;

// Installs F_Erro->Translate as the module's exception handler (see ExceptionHandler.h).
void InstallErrorHandler();

} // namespace korva

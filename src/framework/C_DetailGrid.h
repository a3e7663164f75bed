#pragma once
// Record editor templates. A list window creates its editor once and reuses it: each
// operation hands over the list's dataset (cached updates with an update object); the
// editor puts the record in the right state, shows itself modally and saves through the
// cache inside one transaction, running OnCommit after the record's statement and before
// the commit (a failure in it rolls everything back).
//
//   editor->NovoRegistro(Q_Maintable);     // new record
//   editor->AlteraRegistro(Q_Maintable);   // change the current record (locked look-only
//                                          // window when the user may not update)
//   editor->ConsultaRegistro(Q_Maintable); // look only, saving disabled
//   editor->ExcluiRegistro(Q_Maintable);   // delete after the question (family 5: Pergunta,
//                                          // Retorno)
//
// A derived editor binds its data controls to MainTable, sets FirstTabField, may assign
// OnCommit, and may override FormShow (calling the template's) to prepare a fresh record:
// B_NovoClick runs FormShow again after starting the next record.

#include "framework/FormBase.h"

#include <QPointer>
#include <QHash>
#include <QVector>
#include <functional>

class QAction;
class QMenu;
class QToolButton;

namespace korva {

class TDataSet;

// Answers of a Yes/No question, as callers pass them to ExcluiRegistro.
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// Saved state of one control while the window is locked.
struct TSavedObject
{
    QPointer<QObject> SavedObject;
    QString SavedClass; // "TSpeedButton", "TMenuItem" or "TDBGrid"
    bool Enabled = false;
    bool ReadOnly = false;
    int EditTriggers = 0; // a grid's edit triggers before it was made read-only
};

// Reads the user's rights (no-insert, no-update, no-delete flags of the server) on the
// database of the dataset, or on "Data_Base" when the dataset has none.
struct TPermissoes
{
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};
TPermissoes LePermissoes(TDataSet *dataSet);

// Code shared by both families.
class TF_DetailGridBase : public TF_FormBase
{
    Q_OBJECT
public:
    explicit TF_DetailGridBase(bool family5, QWidget *parent = nullptr);
    ~TF_DetailGridBase() override;

    QVector<TSavedObject> SavedObjects; // entry 0 unused
    int SavedObjectsCount = 0;          // used entries plus one; 0 when nothing is saved
    bool SaveObjectsNow = false;
    TDataSet *MainTable = nullptr;
    QPointer<QWidget> FirstTabField;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    std::function<void(bool)> OnCommit; // true after a delete, false after a save

    QToolButton *B_Novo = nullptr;
    QToolButton *B_Grava = nullptr;
    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Novo1 = nullptr;
    QAction *Grava1 = nullptr;
    QAction *N1 = nullptr;
    QAction *Sair1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Adiciona1 = nullptr;
    QAction *Modifica1 = nullptr;
    QAction *Exclui1 = nullptr;

    // Operations called by the list window. They return the modal result.
    int NovoRegistro(TDataSet *MTable);
    int AlteraRegistro(TDataSet *MTable);
    int ConsultaRegistro(TDataSet *MTable);

    // Inner operations.
    virtual void Novo();
    void Altera();
    virtual void Grava();
    void Cancela();
    void ExecutaOnExit();

    // A handler run when a data control loses the focus (validation, computed fields).
    // ExecutaOnExit runs the focused control's handler once before saving.
    void SetOnExit(QWidget *control, std::function<void(QWidget *)> handler);

    // The window's on-show handler; derived windows override it and call this one.
    virtual void FormShow();
    // The window's own closing work, run when the window is about to close, after the
    // template's question about the record. A failure (an exception: a refused save, a
    // check message ending with an abort) calls the closing off: the window stays open.
    virtual void FormClose() { }

    bool IsLocked() const { return SavedObjectsCount > 0; }
    void retranslateUi() override;

public slots:
    void B_NovoClick();
    void B_GravaClick();
    void B_SairClick();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void reject() override;

    // Delete of the current record inside a transaction (both families, after the question).
    void ExcluiAtual(TDataSet *MTable);
    void SaveInTransaction(const std::function<void()> &work, const std::function<void()> &restore);
    void ReadPermissions(TDataSet *ds);
    void Unlock();
    void Lock();
    int ShowAndSettle();
    QString deleteQuestion() const;
    QString saveQuestion() const;

    bool m_family5;
    bool m_onShowDetached = false;
    int m_closeResult = QDialog::Rejected;
    QHash<QWidget *, std::function<void(QWidget *)>> m_onExit;
    QWidget *m_onExitSuspended = nullptr;
    QList<QMetaObject::Connection> m_onExitConnections;
};

class TF_DetailGrid2 : public TF_DetailGridBase
{
    Q_OBJECT
public:
    explicit TF_DetailGrid2(QWidget *parent = nullptr);
    // Deletes the current record after "Deseja excluir registro?"; true when deleted.
    bool ExcluiRegistro(TDataSet *MTable);
};

class TF_DetailGrid5 : public TF_DetailGridBase
{
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget *parent = nullptr);
    // With Pergunta the question is asked; otherwise Retorno is the caller's answer
    // (mrYes deletes). True when deleted.
    bool ExcluiRegistro(TDataSet *MTable, bool Pergunta = true, int Retorno = mrNo);
};

} // namespace korva

#pragma once
// Single windows of family 5: like family 1, but multi-line memos and grid-pack grids
// keep the Enter key; the exit button shows its glyph above the caption.

#include "framework/C_Global_Form.h"

class QAction;
class QMenu;
class QToolButton;

namespace korva {

class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);
    void retranslateUi() override;

    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *Sair1 = nullptr;

public slots:
    void Sair1Click();
};

} // namespace korva

// How the workspace's grids behave while the buyer types and looks: the write rules of the
// row being typed, Enter, winner highlighting, cell hints, leaving a grid and no new rows.
// Every handler does nothing while the matrix is being reopened (FConsultandoMaterial).

#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

#include "data/DbFormat.h"
#include "data/DecimalExato.h"
#include "purchasing/quotation/QuotationStatements.h"
#include "purchasing/workspace/panels/SupplierPanel.h"
#include "framework/ExceptionHandler.h"
#include "framework/FocusEvents.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "purchasing/workspace/grid/WorkspaceGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace korva {

using korva::purchasing::SupplierPanel;

using korva::purchasing::EstiloGrade;
using korva::purchasing::TcxGridColumn;
using korva::purchasing::TcxGridDBTableView;
using korva::purchasing::TcxStyle;

namespace {

// The columns a supplier types into on a row, by family.
const char *const kFamiliasDigitadas[] = {"QUANTIDADE_COMPRA_", "UNIDADE_COMPRA_", "VALOR_UNITARIO_", "VALOR_IMPOSTO_",
    "PERCENTUAL_ICMS_", "TIPO_IMPOSTO_", "MARCA_", "VALOR_ACRESCIMO_", "VALOR_DESCONTO_", "VALOR_ICMS_ST_"};

} // namespace

// Must run after the view has its columns and its object name: the supplier branch walks the
// columns to set Editing and takes the supplier position from the name.
void TF_CotacaoCompraDetalhe::ConectaGrade(TcxGridDBTableView *view, bool fornecedor)
{
    view->OnEditKeyPress = [this](TcxGridDBTableView *v, QKeyEvent *e) {
        RunGuarded([&] { cxGridForEditKeyPress(v, e); });
    };
    view->OnEditKeyDown = [this](TcxGridDBTableView *v, QKeyEvent *e) {
        RunGuarded([&] { cxGridForEditKeyDown(v, e); });
    };
    view->OnMouseUp = [this](TcxGridDBTableView *v, const QPoint &p) {
        RunGuarded([&] { cxGridForMouseUp(v, p); });
    };
    if (fornecedor) {
        view->OnGetContentStyle = [this](TcxGridDBTableView *v, int row, TcxGridColumn *) {
            const TcxStyle *style = nullptr;
            RunGuarded([&] { style = cxGridForStylesGetContentStyle(v, row); });
            return style;
        };
    } else {
        // Only the grid that is not a supplier's follows the pointer; supplier grids reach the
        // same hint code through OnMouseUp, after a click.
        view->OnMouseMove = [this](TcxGridDBTableView *v, const QPoint &p) {
            RunGuarded([&] { cxGridForMouseMove(v, p); });
        };
    }
    korva::OnExit(view, [this] { RunGuarded([this] { cxGridExit(); }); });
    SincronizaRolagem(view);
    if (fornecedor) {
        // computed cells (total, winner) are shown, never typed into
        const QString sufixo = QString::number(PosicaoComponente(view->objectName()));
        for (TcxGridColumn *coluna : view->Columns()) {
            // PRAZO_ENTREGA_ takes typing but stays outside the families that
            // HabilitaDesabilitaGrid locks. The whole name must match: for position 1, MARCA_1 is
            // typed into and MARCA_11 is not.
            bool digitada =
                coluna->FieldName.compare(QStringLiteral("PRAZO_ENTREGA_") + sufixo, Qt::CaseInsensitive) == 0;
            for (const char *familia : kFamiliasDigitadas)
                if (coluna->FieldName.compare(QLatin1String(familia) + sufixo, Qt::CaseInsensitive) == 0)
                    digitada = true;
            coluna->Editing = digitada;
        }
    }
}

void TF_CotacaoCompraDetalhe::SincronizaRolagem(TcxGridDBTableView *view)
{
    m_grades << view;
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, view](int value) {
        if (m_rolando)
            return;
        // setValue on another grid emits its own valueChanged, which comes back here. Without the
        // flag, a grid with a shorter scroll range would clamp the value and push it back to the
        // grid being scrolled.
        m_rolando = true;
        for (const QPointer<TcxGridDBTableView> &outra : std::as_const(m_grades))
            if (outra && outra != view)
                outra->verticalScrollBar()->setValue(value);
        m_rolando = false;
    });
}

void TF_CotacaoCompraDetalhe::cxGridForEditKeyPress(TcxGridDBTableView *, QKeyEvent *)
{
    if (FConsultandoMaterial)
        return;
    // Runs before the character reaches the cell. The grid checks again whether the cell is
    // editable once this returns, so a lock set here already stops the current key.
    HabilitaDesabilitaGrid();
}

// Sets the write lock of the typed fields from ENCERRADA_ in the matrix's current record. The lock
// sits on the field, not on a row, so it is settled again as keys are typed. With VALOR_UNITARIO_2
// focused, ENCERRADA_2 equal to "0" makes the ten families ending in _2 writable; "1" makes them
// read-only.
void TF_CotacaoCompraDetalhe::HabilitaDesabilitaGrid()
{
    if (FConsultandoMaterial || !Q_Material->Active() || Q_Material->IsEmpty())
        return;
    const int total = TotalFornecedores(true);
    for (int n = 1; n <= total; ++n) {
        SupplierPanel *painel = Painel(n);
        TcxGridDBTableView *view = painel ? painel->cxGridFor : nullptr;
        TcxGridColumn *col = view ? view->FocusedColumn() : nullptr;
        if (!col)
            continue;
        const QString sufixo = QString::number(n);
        bool digitada = false;
        for (const char *familia : kFamiliasDigitadas)
            if (col->FieldName.toUpper() == QLatin1String(familia) + sufixo)
                digitada = true;
        if (!digitada)
            continue;
        TField *encerrada = Q_Material->FindField(QStringLiteral("ENCERRADA_") + sufixo);
        // A missing or null ENCERRADA_ gives an empty text, which is not "0", so the supplier's
        // fields are locked.
        const QString texto = encerrada && !encerrada->IsNull() ? encerrada->AsString() : QString();
        const bool gravavel = texto == QLatin1String("0");
        for (const char *familia : kFamiliasDigitadas)
            if (TField *f = Q_Material->FindField(QLatin1String(familia) + sufixo))
                f->SetReadOnly(!gravavel);
    }
}

void TF_CotacaoCompraDetalhe::cxGridForEditKeyDown(TcxGridDBTableView *view, QKeyEvent *key)
{
    if (FConsultandoMaterial)
        return;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        korva::purchasing::EnviaTeclaSistema(Qt::Key_Tab, view);
}

// Styles a whole row, since the column is not passed on. The model calls this when it is asked for
// colours and fonts, so it reads the given row's values and leaves the current record alone.
const TcxStyle *TF_CotacaoCompraDetalhe::cxGridForStylesGetContentStyle(TcxGridDBTableView *view, int row)
{
    if (FConsultandoMaterial || !Q_Material->Active())
        return nullptr;
    const int n = PosicaoComponente(view->objectName());
    const QString sufixo = QString::number(n);
    const bool varios = Q_Parametros->Active() && !Q_Parametros->IsEmpty()
        && Q_Parametros->FieldByName(QStringLiteral("PERMITE_VARIOS_VENCEDORES"))->AsInteger() != 0;
    // An unknown column, a missing field or a row out of range gives an invalid QVariant, which
    // counts as null and so as no winner.
    auto valor = [this, view, row](const QString &coluna) -> QVariant {
        TcxGridColumn *c = view->ColumnByName(coluna);
        TField *f = c ? Q_Material->FindField(c->FieldName) : nullptr;
        return f && row >= 0 && row < Q_Material->RowCount() ? Q_Material->RowValue(row, f->Index()) : QVariant();
    };
    bool vencedor = false;
    // With several winners allowed, supplier 2 has its own column cxGridFor_2VENCEDOR_2, where 1
    // marks a win. With a single winner, cxGridFor_2VENCEDOR holds the winner's position: 2
    // highlights the row in grid 2, 3 does not.
    if (varios) {
        const QVariant v = valor(QStringLiteral("cxGridFor_") + sufixo + QStringLiteral("VENCEDOR_") + sufixo);
        vencedor = !v.isNull() && v.toDouble() == 1;
    } else {
        const QVariant v = valor(QStringLiteral("cxGridFor_") + sufixo + QStringLiteral("VENCEDOR"));
        vencedor = !v.isNull() && n > 0 && v.toDouble() == n;
    }
    // This runs for cell after cell, so the button is touched only when its state has to change.
    // isVisibleTo still gives the button's own state while the panel around it is hidden.
    if (SupplierPanel *painel = Painel(n))
        if (QWidget *botao = painel->btnAlteraVencedor; botao->isVisibleTo(botao->parentWidget()) != varios)
            botao->setVisible(varios);
    // Odd and even positions use different style pairs, so neighbouring suppliers stand apart. The
    // names must match the style list letter by letter, AmereloClaro included, because an unknown
    // name gives Padrao.
    if (n % 2 == 1)
        return &EstiloGrade(vencedor ? QStringLiteral("AzulVencedor") : QStringLiteral("AzulClaro"));
    return &EstiloGrade(vencedor ? QStringLiteral("AmareloVencedor") : QStringLiteral("AmereloClaro"));
}

void TF_CotacaoCompraDetalhe::cxGridForMouseUp(TcxGridDBTableView *view, const QPoint &pos)
{
    cxGridForMouseMove(view, pos);
}

// Values come from the row under the pointer, but whether a hint appears depends on the view's
// focused column, not on the column under the pointer.
void TF_CotacaoCompraDetalhe::cxGridForMouseMove(TcxGridDBTableView *view, const QPoint &pos)
{
    if (FConsultandoMaterial || !Q_Material->Active())
        return;
    int row = -1;
    TcxGridColumn *coluna = nullptr;
    if (!view->HitTest(pos, row, coluna)) {
        Timer1->stop();
        cxHintStyleController->HideHint();
        return;
    }
    if (row == FGridRecord && coluna == FItem && FHintDisplayed)
        return;
    cxHintStyleController->HideHint();
    Timer1->stop();
    FGridRecord = row;
    FItem = coluna;

    auto valor = [this, row](const QString &campo) -> QVariant {
        TField *f = Q_Material->FindField(campo);
        return f ? Q_Material->RowValue(row, f->Index()) : QVariant();
    };
    auto texto = [this, &valor](const QString &campo) {
        TField *f = Q_Material->FindField(campo);
        const QVariant v = valor(campo);
        return f && !v.isNull() ? f->FormatValue(v) : QString();
    };
    QString hint;
    TcxGridColumn *focada = view->FocusedColumn();
    if (view == cxGridDBTableView5) {
        // the material: code, description, requester and requested brand
        if (!focada || focada->FieldName.toUpper() != QLatin1String("NOME_MATERIAL"))
            return;
        QString solicitante;
        {
            // The process comes from the current record of MainTable and the material code from
            // the row under the pointer, a null code being bound as 0. With no matching request
            // the name stays empty and the hint is still shown.
            TQuery q;
            q.SetDatabaseName(QStringLiteral("Data_Base"));
            q.SQL.SetText(QStringLiteral("SELECT (F.codigo_funcionario ||' - '|| F.nome) Solicitante\n"
                                         "  FROM korva_mat.solicitacao_compra S,\n"
                                         "       korva_rh.funcionario F\n"
                                         " WHERE S.codigo_funcionario = F.codigo_funcionario\n"
                                         "   AND S.ano_processo       = :ano_processo\n"
                                         "   AND S.numero_processo    = :numero_processo\n"
                                         "   AND S.codigo_material    = :codigo_material"));
            LigaCodigo(q.ParamByName(QStringLiteral("ano_processo")),
                Codigo(MainTable->FieldByName(QStringLiteral("ano_processo"))));
            LigaCodigo(q.ParamByName(QStringLiteral("numero_processo")),
                Codigo(MainTable->FieldByName(QStringLiteral("numero_processo"))));
            q.ParamByName(QStringLiteral("codigo_material"))
                ->SetAsInteger(valor(QStringLiteral("CODIGO_MATERIAL")).toInt());
            q.Open();
            if (!q.IsEmpty())
                solicitante = q.FieldByName(QStringLiteral("Solicitante"))->AsString();
        }
        hint = tr("Código: ") + texto(QStringLiteral("CODIGO_MATERIAL")) + QLatin1Char('\r') + tr("Descrição: ")
            + texto(QStringLiteral("NOME_MATERIAL")) + QStringLiteral("\r\r") + tr("Solicitante: ") + solicitante
            + QLatin1Char('\r') + tr("Marca Solicitada: ") + texto(QStringLiteral("MARCA_SOLICITACAO"));
    } else {
        // a supplier's price against the ideal value
        const QString sufixo = QString::number(PosicaoComponente(view->objectName()));
        const QString campo = focada ? focada->FieldName.toUpper() : QString();
        if (campo != QLatin1String("VALOR_UNITARIO_") + sufixo && campo != QLatin1String("VALOR_TOTAL_") + sufixo)
            return;
        const QVariant p = valor(QStringLiteral("PERCENTUAL_MENOR_VALOR_") + sufixo);
        if (p.isNull())
            return;
        korva::DecimalExato percentual;
        if (!VariantToDecimal(p, percentual))
            return;
        // The sign picks the wording and is then dropped: -5.25 is subtracted from zero and reads
        // as 5.25% below the ideal, while 5.25 reads as above it.
        if (percentual.Zero())
            hint = tr("Valor Ideal");
        else if (percentual.Sinal() < 0)
            hint = FormatDecimal(QStringLiteral(",0.00"), korva::DecimalExato() - percentual) + QStringLiteral("%")
                + tr(" menor que o ideal");
        else
            hint = FormatDecimal(QStringLiteral(",0.00"), percentual) + QStringLiteral("%") + tr(" maior que o ideal");
    }
    FHintDisplayed = true;
    cxHintStyleController->ShowHint(hint, view->viewport()->mapToGlobal(pos));
    Timer1->start();
}

void TF_CotacaoCompraDetalhe::Timer1Timer()
{
    Timer1->stop();
    cxHintStyleController->HideHint();
    // Events waiting at this point are handled while FHintDisplayed is still true, so a mouse move
    // over the same cell does not bring the hint straight back.
    QApplication::processEvents();
    FHintDisplayed = false;
}

// Posts a pending edit when the focus leaves a grid, but only while ExisteVencedor finds no winner
// for the quotation; otherwise the record stays in edit state.
void TF_CotacaoCompraDetalhe::cxGridExit()
{
    if (FConsultandoMaterial || !MainTable || !MainTable->Active() || !Q_Material->Active())
        return;
    const bool semVencedor = !korva::purchasing::ExisteVencedor(chaveMainTable("id_cotacao_compra"));
    if (semVencedor && Q_Material->State() == dsEdit)
        Q_Material->Post();
}

void TF_CotacaoCompraDetalhe::Q_MaterialAfterInsert(TDataSet *DataSet)
{
    // an insertion through a grid is discarded at once
    DataSet->Delete();
}

} // namespace korva

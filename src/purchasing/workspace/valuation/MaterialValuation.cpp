/*
 * Checks, recalculates and writes a row of the quotation matrix around its post. BeforePost
 * validates each supplier position, recomputes the totals and may stop the post with an exception;
 * after the post, GravaItens sends the changed suppliers to the server and refreshes their totals.
 * The two write modes, one statement per supplier or all together, share the same rules but differ
 * in when they query and write. The supplier count and the answers read in advance are kept in the
 * object during a post and must be dropped when it ends or fails.
 */
#include "purchasing/workspace/valuation/MaterialValuation.h"

#include "data/DbExceptions.h"
#include "purchasing/quotation/FieldValues.h"
#include "purchasing/quotation/ItemValuation.h"
#include "purchasing/quotation/MaterialQuery.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "purchasing/quotation/QuotationStatements.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/dialogs/justification/U_CotacaoCompraDetalheJustificativa.h"

#include <QLabel>
#include <QWidget>
#include <memory>

namespace korva {

namespace purchasing {

namespace {

TField *campo(const TDataSet *ds, const char *familia, int n)
{
    return ds->FieldByName(MaterialQuery::Coluna(QString::fromLatin1(familia), n));
}

// A missing panel, a closed dataset and an empty one all count as "no supplier here", so the loops
// over positions can skip them with one test.
bool temLinha(TDataSet *ds)
{
    return ds && ds->Active() && !ds->IsEmpty();
}

} // namespace

// The window is the QObject parent, so this object lives as long as the window does. The object
// name is what De searches for.
ValorizacaoMaterial::ValorizacaoMaterial(TF_CotacaoCompraDetalhe *w)
    : QObject(w), m_w(w), m_comandos(new ComandosValorizacao(this))
{
    setObjectName(QStringLiteral("ValorizacaoMaterial"));
}

// Looks only among the window's direct children. ConectaValorizacaoMaterial must have run for the
// window before; otherwise this raises and never returns null.
ValorizacaoMaterial *ValorizacaoMaterial::De(const TF_CotacaoCompraDetalhe *w)
{
    auto *v = w->findChild<ValorizacaoMaterial *>(QStringLiteral("ValorizacaoMaterial"), Qt::FindDirectChildrenOnly);
    if (!v)
        DatabaseError(QStringLiteral("the workspace has no valuation"));
    return v;
}

ProcessoCompra ValorizacaoMaterial::processo() const
{
    return {Codigo(m_w->MainTable->FieldByName(QStringLiteral("ano_processo"))),
        Codigo(m_w->MainTable->FieldByName(QStringLiteral("numero_processo")))};
}

qint64 ValorizacaoMaterial::material() const
{
    return Codigo(m_w->Q_Material->FieldByName(QStringLiteral("codigo_material")));
}

qint64 ValorizacaoMaterial::empresa() const
{
    return Codigo(m_w->MainTable->FieldByName(QStringLiteral("codigo_empresa")));
}

// While a count from BeforePost is held, it is returned and forca is ignored, so validation,
// recalculation and writing all work on the same number of suppliers. A value of -1 means that no
// count is held.
int ValorizacaoMaterial::Fornecedores(bool forca)
{
    if (m_fornecedoresNoPost >= 0)
        return m_fornecedoresNoPost;
    return m_w->TotalFornecedores(forca);
}

// Each kind of check goes through all suppliers before the next kind begins. Any of them may leave
// by exception, which stops the post and keeps the row in editing.
void ValorizacaoMaterial::BeforePost()
{
    // Discards a count left over from an earlier post, so that the suppliers are counted afresh.
    m_fornecedoresNoPost = -1;
    try {
        const int n = m_w->TotalFornecedores(true);
        if (m_comandos->Modo == ModoGravacao::EmConjunto)
            m_fornecedoresNoPost = n;
        for (int i = 1; i <= n; ++i)
            ValidaTiposEUnidades(i);
        for (int i = 1; i <= n; ++i)
            ValidaValoresNegativos(i);
        ValidaMaterialBRC();
        // The quantity and price checks compare with the old values of an edited row, so an
        // inserted row skips them. RecalculaTotalItem likewise returns at once for a row that is
        // not in dsEdit.
        if (m_w->Q_Material->State() == dsEdit) {
            m_verificacoesLidas = false;
            if (m_comandos->Modo == ModoGravacao::EmConjunto)
                LeVerificacoesEmConjunto(n);
            for (int i = 1; i <= n; ++i)
                ValidaQuantidadeItem(i);
            for (int i = 1; i <= n; ++i)
                ValidaValorItem(i);
        }
        m_verificacoesLidas = false;
        // Comes after the checks because they may put an old quantity or price back, and the
        // totals must follow the values that remain.
        m_w->RecalculaTotalItem();
        VerificaVencedorApurado();
    } catch (...) {
        // A refused post never reaches AfterPost, where the count is otherwise released, so it is
        // released here.
        m_fornecedoresNoPost = -1;
        m_verificacoesLidas = false;
        throw;
    }
}

// Asks for the quantity and contract checks of the whole row at once, instead of once per
// supplier. Only changed cells take part, and the answers are kept by position for
// ValidaQuantidadeItem and ValidaValorItem.
void ValorizacaoMaterial::LeVerificacoesEmConjunto(int n)
{
    TQuery *m = m_w->Q_Material;
    m_confere.clear();
    m_comContrato.clear();
    QList<QuantidadeOfertada> ofertas;
    QList<qint64> fornecedores;
    // Contracts are answered by supplier code but used by position. If one code stands at
    // positions 2 and 5, the answer is spread to both.
    QHash<qint64, QList<int>> posicoesDoFornecedor;
    for (int i = 1; i <= n; ++i) {
        TQuery *f = m_w->QueryFornecedor(i);
        if (!temLinha(f))
            continue;
        TField *quantidade = campo(m, "quantidade_compra", i);
        if (Alterado(quantidade))
            ofertas << QuantidadeOfertada {i, campo(m, "unidade_compra", i)->Value(), ValorOuNulo(quantidade)};
        if (Alterado(campo(m, "valor_unitario", i))) {
            const qint64 codigo = Codigo(f->FieldByName(QStringLiteral("codigo_fornecedor")));
            fornecedores << codigo;
            posicoesDoFornecedor[codigo] << i;
        }
    }
    m_confere = m_comandos->QuantidadesConferem(material(), processo(), ofertas);
    const QSet<qint64> comContrato = m_comandos->FornecedoresComContrato(fornecedores, material(), empresa());
    for (qint64 codigo : comContrato)
        for (int i : posicoesDoFornecedor.value(codigo))
            m_comContrato.insert(i);
    // Set last, so the validators use the stored answers only when both reads have succeeded.
    m_verificacoesLidas = true;
}

void ValorizacaoMaterial::ValidaTiposEUnidades(int n)
{
    TQuery *m = m_w->Q_Material;
    TField *tipo = campo(m, "tipo_imposto", n);
    // An empty tax type is accepted; the check refuses only a filled cell that is neither of the
    // two signs.
    if (!tipo->IsNull() && tipo->AsString() != QLatin1String("%") && tipo->AsString() != QLatin1String("$")) {
        ShowError(tr("Tipo imposto inválido. Os valores permitidos são \"%\" e \"$\" !"), m_w);
        Abort();
    }
    TField *unidade = campo(m, "unidade_compra", n);
    // No unit, or the material's own unit, needs no conversion, so the server is not asked.
    if (unidade->IsNull() || unidade->AsString() == m->FieldByName(QStringLiteral("codigo_unidade_medida"))->AsString())
        return;
    if (m_comandos->UnidadeConvertivel(material(), unidade->AsString()))
        return;
    ShowError(tr("A unidade de medida informada não está cadastrada para o material ")
            + m->FieldByName(QStringLiteral("codigo_material"))->AsString() + QStringLiteral("!\n")
            + tr("Por favor informe uma unidade válida ou cadastre-a no Cadastro de Materiais, aba Compras , "
                 "grupo Conversão de Unidades!"),
        m_w);
    // The focus moves to the grid of the refused supplier before the exception ends the post, so
    // the user lands where the unit is to be corrected.
    m_w->FocaGradeFornecedor(n);
    Abort();
}

// Null and read-only cells are left alone, and a cell is written only when rounding changes it. At
// two decimals 3.456 would be replaced by 3.46, while 3.45 would not be touched.
void ValorizacaoMaterial::ArredondaDigitados(int n)
{
    TQuery *m = m_w->Q_Material;
    for (const char *familia :
        {"valor_unitario", "valor_imposto", "percentual_icms", "valor_icms_st", "valor_desconto", "valor_acrescimo"}) {
        TField *f = campo(m, familia, n);
        if (f->IsNull() || f->ReadOnly())
            continue;
        const DecimalExato digitado = Valor(f);
        const DecimalExato arredondado = NaEscala(QString::fromLatin1(familia), digitado);
        if (arredondado != digitado)
            Grava(f, arredondado);
    }
}

// Computed from the cells of the current row, not read from valor_total, so it is right even
// before RecalculaTotalItem has stored the new total.
DecimalExato ValorizacaoMaterial::TotalItem(int n) const
{
    return korva::purchasing::TotalItem(LeItem(m_w->Q_Material, n));
}

void ValorizacaoMaterial::ValidaValoresNegativos(int n)
{
    TQuery *m = m_w->Q_Material;
    TQuery *fornecedor = m_w->QueryFornecedor(n);
    if (!temLinha(fornecedor))
        return;
    // Values that cannot be typed into (a closed supplier) are not the buyer's to correct.
    if (campo(m, "valor_unitario", n)->ReadOnly())
        return;
    const QString nome = fornecedor->FieldByName(QStringLiteral("razao_social_fornecedor"))->AsString();
    // QT_TR_NOOP only marks the labels for translation. The table is static and built once, so tr
    // is applied when a message is shown and follows the current language.
    static const struct
    {
        const char *familia;
        const char *rotulo;
    } campos[] = {
        {"quantidade_compra", QT_TR_NOOP("Quantidade")},
        {"valor_unitario", QT_TR_NOOP("Valor Unitário")},
        {"valor_imposto", QT_TR_NOOP("IPI")},
        {"percentual_icms", QT_TR_NOOP("ICMS")},
        {"valor_icms_st", QT_TR_NOOP("ICMS ST")},
        {"valor_desconto", QT_TR_NOOP("Desconto")},
        {"valor_acrescimo", QT_TR_NOOP("Acréscimo")},
    };
    for (const auto &c : campos) {
        if (Valor(campo(m, c.familia, n)).Sinal() < 0) {
            ShowError(tr("Valores negativos não são permitidos: %1 do fornecedor %2.").arg(tr(c.rotulo), nome), m_w);
            Abort();
        }
    }
    // Cells that are all non-negative can still give a negative total, as when a discount of 120
    // meets an item of 100.
    if (TotalItem(n).Sinal() < 0) {
        ShowError(
            tr("O valor total do item do fornecedor %1 ficaria negativo. Verifique o desconto informado.").arg(nome),
            m_w);
        Abort();
    }
}

// Reads the rows by number and does not move the dataset from its current row, which may be in
// editing. Rows without an ideal value are skipped, and a closed matrix sums to zero.
DecimalExato ValorizacaoMaterial::SomaMenorValor() const
{
    TQuery *m = m_w->Q_Material;
    QVector<DecimalExato> ideais;
    if (!m->Active())
        return DecimalExato();
    const TField *menor = m->FieldByName(QStringLiteral("menor_valor"));
    for (int linha = 0; linha < m->RowCount(); ++linha)
        if (const std::optional<DecimalExato> v = ValorNaLinha(m, linha, menor))
            ideais << *v;
    return SomaValoresIdeais(ideais);
}

void ValorizacaoMaterial::AtualizaTotalMenorValor()
{
    TQuery *m = m_w->Q_Material;
    if (!m->Active() || m->IsEmpty()) {
        m_w->MostraTotalMenorValor(QString());
        return;
    }
    // The sum over every row: a row edited earlier has changed its own ideal value only.
    const DecimalExato soma = SomaMenorValor();
    TField *total = m->FieldByName(QStringLiteral("total_menor_valor"));
    // The field is written only on a row already being edited, and only when the sum differs. In
    // any other state just the footer changes, so showing the total never puts a row into editing.
    if ((m->State() == dsEdit || m->State() == dsInsert) && Valor(total) != soma)
        Grava(total, soma);
    m_w->MostraTotalMenorValor(total->FormatValue(soma.ParaDouble()));
}

// Does nothing unless the parameter is 1. A material counts as tracked when its type code is above
// 0.
void ValorizacaoMaterial::ValidaMaterialBRC()
{
    TQuery *p = m_w->Q_Parametros;
    if (!p->Active() || p->IsEmpty() || p->FieldByName(QStringLiteral("UTILIZA_NORMATIVA_BRC"))->AsInteger() != 1)
        return;
    TField *tipo = m_w->Q_Material->FieldByName(QStringLiteral("ID_TIPO_MATERIAL_BRC"));
    const bool rastreado = Codigo(tipo) > 0;
    // A count above 0 admits only tracked materials and a count of 0 only untracked ones. A
    // negative count meets neither condition, so both kinds pass.
    if (m_w->FItensRastreados > 0 && !rastreado) {
        ShowError(tr("ATENÇÃO! Já existe(m) item(s) rastreado(s) e não é permitido inserir um item não rastreado. "
                     "Por favor verifique."),
            m_w);
        Abort();
    }
    if (m_w->FItensRastreados == 0 && rastreado) {
        ShowError(tr("ATENÇÃO! Já existe(m) item(s) não rastreado(s) e não é permitido inserir um item rastreado. "
                     "Por favor verifique."),
            m_w);
        Abort();
    }
}

// A quantity that does not match the requested one needs a justification. If the dialog ends
// without one, the old quantity returns and the post goes on; it is not aborted.
void ValorizacaoMaterial::ValidaQuantidadeItem(int n)
{
    TQuery *m = m_w->Q_Material;
    if (m->State() != dsEdit)
        return;
    TField *quantidade = campo(m, "quantidade_compra", n);
    TQuery *fornecedor = m_w->QueryFornecedor(n);
    if (!Alterado(quantidade) || !temLinha(fornecedor))
        return;
    const QVariant antes = quantidade->OldValue();
    // The offered quantity in the material's unit against the requested quantity in the
    // same unit (both to 2 decimals), compared as numbers by the server.
    const bool confere = m_verificacoesLidas
        ? m_confere.value(n, false)
        : m_comandos->QuantidadeConfere(material(), processo(),
            QuantidadeOfertada {n, campo(m, "unidade_compra", n)->Value(), ValorOuNulo(quantidade)});
    // In the joint mode a position without a stored answer counts as not matching, so the user is
    // asked for a justification and the difference does not pass unnoticed.
    if (!confere) {
        std::unique_ptr<TF_CotacaoCompraDetalheJustificativa> d(new TF_CotacaoCompraDetalheJustificativa(m_w));
        d->QueryFornecedor = fornecedor;
        d->vencedor = false;
        ShowModal(d.get());
        d.reset();
        // The flag lives in the window, so it can still be read after the dialog has been
        // destroyed.
        if (m_w->v_informouJustificativa == 0)
            quantidade->SetValue(antes);
        return;
    }
    // The quantity matches now, so a justification kept for an earlier difference no longer
    // applies.
    m_comandos->LimpaJustificativa(
        Codigo(fornecedor->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))), material());
}

// A price that comes from a contract cannot be changed. Unlike the other refusals this one does
// not abort: the old price is put back and the rest of the row is still saved.
void ValorizacaoMaterial::ValidaValorItem(int n)
{
    TQuery *m = m_w->Q_Material;
    if (m->State() != dsEdit)
        return;
    TField *unitario = campo(m, "valor_unitario", n);
    TQuery *fornecedor = m_w->QueryFornecedor(n);
    if (!Alterado(unitario) || !temLinha(fornecedor))
        return;
    const bool contrato = m_verificacoesLidas
        ? m_comContrato.contains(n)
        : m_comandos->ContratoVigente(
            Codigo(fornecedor->FieldByName(QStringLiteral("codigo_fornecedor"))), material(), empresa());
    if (!contrato)
        return;
    ShowError(tr("Não é possível alterar o valor do item, pois o mesmo é de origem de um contrato!"), m_w);
    unitario->SetValue(unitario->OldValue());
}

// Refuses the whole row once the quotation has a winner, whatever was changed in it.
void ValorizacaoMaterial::VerificaVencedorApurado()
{
    if (!ExisteVencedor(Codigo(m_w->MainTable->FieldByName(QStringLiteral("id_cotacao_compra")))))
        return;
    ShowInformation(tr("Não é possível alterar os dados, a cotação está encerrada!"), m_w);
    Abort();
}

// Returns the factors in position order, with that of position i at index i - 1. For n = 0 the
// server is not asked.
QVector<DecimalExato> ValorizacaoMaterial::FatoresConversao(int n)
{
    if (n <= 0)
        return {};
    QVector<std::optional<qint64>> moedas;
    for (int i = 1; i <= n; ++i) {
        TQuery *f = m_w->QueryFornecedor(i);
        TField *moeda = temLinha(f) ? f->FieldByName(QStringLiteral("codigo_moeda")) : nullptr;
        // A position without a supplier or currency still takes its place in the list as an empty
        // value; leaving it out would shift the factors of the positions after it.
        moedas << (moeda && !moeda->IsNull() ? std::optional<qint64>(Codigo(moeda)) : std::nullopt);
    }
    return m_comandos->FatoresConversao(m_w->Q_Material->ParamByName(QStringLiteral("converter"))->AsString(), moedas,
        m_w->MainTable->FieldByName(QStringLiteral("data_abertura"))->AsDateTime());
}

DecimalExato ValorizacaoMaterial::SomaItensFornecedor(TDataSet *fornecedor)
{
    return m_comandos->SomaItensFornecedor(
        Codigo(fornecedor->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))));
}

// The dataset must already be in editing, since the total is written straight into a field.
// ValorTotalFornecedor and gravaItens both see to that before calling.
void ValorizacaoMaterial::AplicaTotalFornecedor(TDataSet *fornecedor, const DecimalExato &itens)
{
    Grava(fornecedor->FieldByName(QStringLiteral("valor_total")), TotalFornecedor(LeCondicoes(fornecedor), itens));
}

void ValorizacaoMaterial::GravaItens(TDataSet *material, int n)
{
    // One statement per supplier: in one transaction, so that a refused item (removed by
    // another user meanwhile) leaves nothing of the row written, as the one call does.
    TDatabase *db = material->Database();
    // A transaction is opened only for the one-by-one mode and only when none is running. Inside a
    // caller's transaction the writes simply join it, and the caller decides their fate.
    if (m_comandos->Modo == ModoGravacao::PorFornecedor && db && !db->InTransaction()) {
        db->StartTransaction();
        try {
            gravaItens(material, n);
            db->Commit();
        } catch (...) {
            // A rollback that fails, for instance because the connection is gone, is swallowed so
            // that the original error is the one that reaches the caller.
            try {
                if (db->InTransaction())
                    db->Rollback();
            } catch (...) { }
            throw;
        }
        return;
    }
    gravaItens(material, n);
}

// In PorFornecedor mode each item is written inside the loop and its supplier total refreshed at
// once. In the joint mode the loop only collects, and a single call after it writes all the items
// and returns the sums.
void ValorizacaoMaterial::gravaItens(TDataSet *material, int n)
{
    const qint64 codigoMaterial = Codigo(material->FieldByName(QStringLiteral("codigo_material")));
    const QVariant unidade = material->FieldByName(QStringLiteral("codigo_unidade_medida"))->Value();
    QList<ItemGravado> itens;
    QList<TQuery *> fornecedores;
    // Only the suppliers whose cells changed in this row: the others keep on the server what
    // another buyer may have saved for them since this screen read the row (their cells and
    // header totals on this screen stay as read until "Atualizar").
    // Called on a row still in editing (suppliers were just added to it), every supplier.
    QList<int> posicoes;
    if (material->State() == dsEdit || material->State() == dsInsert)
        for (int i = 1; i <= n; ++i)
            posicoes << i;
    else
        posicoes = PosicoesAGravar(material, n);
    for (int i : std::as_const(posicoes)) {
        TQuery *f = m_w->QueryFornecedor(i);
        // Positions without a supplier row have no identifier to write under, so they are passed
        // over even when listed.
        if (!temLinha(f))
            continue;
        const ItemGravado item =
            LeItemGravado(material, i, Codigo(f->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))));
        if (m_comandos->Modo == ModoGravacao::PorFornecedor) {
            m_comandos->GravaItem(codigoMaterial, unidade, item);
            m_w->ValorTotalFornecedor(f);
            continue;
        }
        itens << item;
        fornecedores << f;
    }
    // In PorFornecedor mode nothing was collected, so the method ends here, as it does when no
    // supplier changed.
    if (fornecedores.isEmpty())
        return;
    const QHash<qint64, DecimalExato> somas = m_comandos->GravaItens(codigoMaterial, unidade, itens);
    for (TQuery *f : std::as_const(fornecedores)) {
        // The supplier row may already hold unsaved typing; Edit is called only when needed, and
        // the total joins those pending changes. The row is not posted here.
        if (f->State() != dsEdit && f->State() != dsInsert)
            f->Edit();
        // The sums are found by the supplier's identifier in the quotation, not by list order. An
        // identifier missing from the answer gives a sum of zero.
        AplicaTotalFornecedor(f, somas.value(Codigo(f->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor")))));
        m_w->avisaTotalFornecedor(f);
    }
}

// Creates the valuation and hooks it to the matrix events. It has to run before anything calls De
// for this window. The handlers hold plain pointers, which stay valid because the window owns the
// valuation.
void ConectaValorizacaoMaterial(TF_CotacaoCompraDetalhe *w)
{
    auto *v = new ValorizacaoMaterial(w);
    w->Q_Material->BeforePost = [v](TDataSet *) {
        v->BeforePost();
    };
    w->Q_Material->AfterPost = [w](TDataSet *ds) {
        w->Q_MaterialAfterPost(ds);
    };
    // A row given up goes back to its saved values, and so does the footer.
    w->Q_Material->AfterCancel = [v](TDataSet *) {
        v->AtualizaTotalMenorValor();
    };
}

// The mode is read again at each post, so a change takes effect from the next one. It should not
// change between BeforePost and AfterPost, because the two share the count kept for the joint
// mode.
void DefineModoGravacao(TF_CotacaoCompraDetalhe *w, ModoGravacao modo)
{
    ValorizacaoMaterial::De(w)->Comandos()->Modo = modo;
}

} // namespace purchasing

// ---- Operations of the workspace ------------------------------------------------------

using korva::purchasing::ValorizacaoMaterial;

// Posting is what starts the whole sequence of checks and writes. A row in dsInsert is not posted
// here, and an unchanged matrix causes no request.
void TF_CotacaoCompraDetalhe::AtualizaDadosMateriais()
{
    if (Q_Material->Active() && Q_Material->State() == dsEdit)
        Q_Material->Post();
}

// Works in dependency order: round the typed amounts, total each supplier, convert, find the ideal
// value, then the percentages and the footer. Each step reads what the one before has stored, so
// the order matters.
void TF_CotacaoCompraDetalhe::RecalculaTotalItem()
{
    using namespace korva::purchasing;
    if (Q_Material->State() != dsEdit)
        return;
    ValorizacaoMaterial *v = ValorizacaoMaterial::De(this);
    TQuery *m = Q_Material;
    const int n = v->Fornecedores(false);
    const QVector<DecimalExato> fatores = v->FatoresConversao(n);
    auto campo = [m](const char *familia, int i) {
        return m->FieldByName(MaterialQuery::Coluna(QString::fromLatin1(familia), i));
    };
    // Typed amounts are kept at the scale the grid shows (and the server stores).
    for (int i = 1; i <= n; ++i)
        v->ArredondaDigitados(i);
    QVector<DecimalExato> convertidos;
    for (int i = 1; i <= n; ++i) {
        korva::purchasing::Grava(campo("valor_total", i), v->TotalItem(i));
        // The total is read back from its field, so the conversion starts from the amount the row
        // holds.
        const DecimalExato convertido = TotalConvertido(fatores[i - 1], Valor(campo("valor_total", i)));
        korva::purchasing::Grava(campo("valor_total_convertido", i), convertido);
        convertidos << convertido;
    }
    // The ideal value: the lowest positive converted total among the suppliers that quote;
    // a row nobody quotes keeps the one it had.
    TField *menor = m->FieldByName(QStringLiteral("menor_valor"));
    if (const std::optional<DecimalExato> ideal = v->Comandos()->ValorIdeal(convertidos))
        korva::purchasing::Grava(menor, *ideal);
    // Read from the field and not from the result above, so a row that kept its earlier ideal
    // value still gets percentages.
    const DecimalExato mv = Valor(menor);
    for (int i = 1; i <= n; ++i) {
        TField *percentual = campo("percentual_menor_valor", i);
        // Where no percentage can be given the cell is cleared, so that it shows as empty and does
        // not keep the figure of an earlier calculation.
        if (const std::optional<DecimalExato> p = PercentualMenorValor(Valor(campo("valor_total_convertido", i)), mv))
            korva::purchasing::Grava(percentual, *p);
        else
            percentual->Clear();
    }
    // Comes last because the footer sums the ideal value of every row, including the one just
    // stored for this row.
    v->AtualizaTotalMenorValor();
}

// Recomputes one supplier's total from the sum of its items and tells its panel. The row is put
// into editing when necessary and left there, so saving it remains a separate step.
void TF_CotacaoCompraDetalhe::ValorTotalFornecedor(TDataSet *DataSet)
{
    if (!DataSet || !DataSet->Active() || DataSet->IsEmpty())
        return;
    if (DataSet->State() != dsEdit && DataSet->State() != dsInsert)
        DataSet->Edit();
    ValorizacaoMaterial *v = ValorizacaoMaterial::De(this);
    ValorizacaoMaterial::AplicaTotalFornecedor(DataSet, v->SomaItensFornecedor(DataSet));
    avisaTotalFornecedor(DataSet);
}

} // namespace korva

#include "purchasing/workspace/valuation/MaterialValuation.h"

#include "data/DbExceptions.h"
#include "purchasing/workspace/valuation/DecimalExato.h"
#include "purchasing/workspace/MaterialQuery.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/dialogs/justification/U_CotacaoCompraDetalheJustificativa.h"

#include <QHash>
#include <QLabel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace korva {

namespace purchasing {

namespace {

TQuery *novaConsulta(QObject *owner, const QString &name, const QString &sql)
{
    auto *q = new TQuery(owner);
    q->SetName(name);
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL.SetText(sql);
    return q;
}

TField *campo(TDataSet *ds, const char *familia, int n)
{
    return ds->FieldByName(MaterialQuery::Coluna(QString::fromLatin1(familia), n));
}

// Decimals a family of the matrix is stored with (-1: as typed).
int casasDaFamilia(const char *familia)
{
    const QLatin1String f(familia);
    if (f == QLatin1String("valor_unitario"))
        return CasasValorUnitario;
    for (const char *c : {"valor_imposto", "percentual_icms", "valor_total", "valor_acrescimo", "valor_desconto",
             "valor_icms_st", "valor_total_convertido"})
        if (f == QLatin1String(c))
            return CasasValor;
    return -1;
}

// A field's value as an exact decimal at its family's scale (null counts as 0).
DecimalExato exato(TField *f, const char *familia)
{
    const DecimalExato d = DecimalExato::DeDouble(f->AsFloat());
    const int casas = casasDaFamilia(familia);
    return casas < 0 ? d : d.Arredondado(casas);
}

// Same value (numbers compared as numbers, nulls equal only to nulls).
bool mesmoValor(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    bool okA = false;
    bool okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    if (okA && okB)
        return x == y;
    return a.toString() == b.toString();
}

// The field differs from its value before this edit.
bool alterado(TField *f)
{
    return !mesmoValor(f->Value(), f->OldValue());
}

void ligaNumero(TQuery *q, const char *param, const QVariant &valor)
{
    TParam *p = q->ParamByName(QString::fromLatin1(param));
    p->SetDataType(ftFloat);
    p->SetValue(valor.isNull() ? QVariant() : QVariant(valor.toDouble()));
}

void ligaTexto(TQuery *q, const char *param, const QVariant &valor)
{
    TParam *p = q->ParamByName(QString::fromLatin1(param));
    p->SetDataType(ftString);
    p->SetValue(valor.isNull() ? QVariant() : QVariant(valor.toString()));
}

QJsonValue jsonNumero(TField *f)
{
    return f->IsNull() ? QJsonValue() : QJsonValue(f->AsFloat());
}

// What is written for a field of the matrix: its value at its family's scale.
QVariant gravado(TField *f, const char *familia)
{
    return f->IsNull() ? QVariant() : QVariant(exato(f, familia).ParaDouble());
}

QJsonValue jsonGravado(TField *f, const char *familia)
{
    const QVariant v = gravado(f, familia);
    return v.isNull() ? QJsonValue() : QJsonValue(v.toDouble());
}

QJsonValue jsonTexto(TField *f)
{
    return f->IsNull() ? QJsonValue() : QJsonValue(f->AsString());
}

bool temLinha(TDataSet *ds)
{
    return ds && ds->Active() && !ds->IsEmpty();
}

} // namespace

ValorizacaoMaterial::ValorizacaoMaterial(TF_CotacaoCompraDetalhe *w) : QObject(w), m_w(w)
{
    setObjectName(QStringLiteral("ValorizacaoMaterial"));
    Q_ValorIndice = novaConsulta(this, QStringLiteral("Q_ValorIndice"),
        QStringLiteral("select /*PRG# 7131*/ CASE WHEN :converter = 'N' THEN 1\n"
                       "       ELSE korva_fin.valor_indice(:codigo_moeda, :data_base) END valor_indice from dual"));
    Q_ValorIndiceTodos = novaConsulta(this, QStringLiteral("Q_ValorIndiceTodos"),
        QStringLiteral("select /*PRG# 7131*/ M.posicao,\n"
                       "       CASE WHEN :converter = 'N' THEN 1\n"
                       "       ELSE korva_fin.valor_indice(M.codigo_moeda, :data_base) END valor_indice\n"
                       "  from (select X.posicao, (X.moeda #>> '{}')::numeric codigo_moeda\n"
                       "          from jsonb_array_elements(:moedas::jsonb) with ordinality X(moeda, posicao)) M\n"
                       " order by M.posicao"));
    Q_ConversaoUnidade = novaConsulta(this, QStringLiteral("Q_ConversaoUnidade"),
        QStringLiteral("SELECT V_CONVERSAO_UNIDADE.* \n"
                       "  FROM KORVA_MAT.V_CONVERSAO_UNIDADE \n"
                       "WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL\n"
                       "  AND UNIDADE_MEDIDA_CONVERSAO = :UNIDADE_MEDIDA_CONVERSAO"));
    Q_QuantidadeConvertida = novaConsulta(this, QStringLiteral("Q_QuantidadeConvertida"),
        QStringLiteral("SELECT /*PRG#7131*/ ROUND( CASE WHEN "
                       "KORVA_MAT.F_Fator_Conversao_Compra(:codigo_material,:unidade_medida) = 1\n"
                       "                           THEN :quantidade\n"
                       "                           ELSE (:quantidade * "
                       "KORVA_MAT.F_Fator_Conversao_Compra(:codigo_material,:unidade_medida)) END ,2)"
                       "  quantidade_convertida from dual "));
    // Both sides in the material's own unit, compared by the server: the requests may use
    // another unit (sacks) than the material (KG).
    Q_QuantidadeConvertida->SQL.SetText(
        QStringLiteral("SELECT /*PRG#7131*/ CASE WHEN C.quantidade_convertida = "
                       "ROUND(korva_mat_pkg_cotacao_compra_material.quantidade_solicitada(\n"
                       "                        :ano_processo, :numero_processo, :codigo_material, NULL::varchar), 2) "
                       "THEN 1 ELSE 0 END confere\n"
                       "  FROM (")
        + Q_QuantidadeConvertida->SQL.Text().trimmed() + QStringLiteral(") C"));
    Q_LimpaJustificativa = novaConsulta(this, QStringLiteral("Q_LimpaJustificativa"),
        QStringLiteral("UPDATE korva_mat.cotacao_compra_material \n"
                       "   SET justificativa_quantidade = NULL,\n"
                       "       data_justificativa_qtd = NULL,\n"
                       "       usuario_justificativa_qtd = NULL\n"
                       " WHERE id_cotacao_compra_fornecedor = :id_cotacao_compra_fornecedor\n"
                       "   AND codigo_material = :codigo_material"));
    Q_ContratoVigente = novaConsulta(this, QStringLiteral("Q_ContratoVigente"),
        QStringLiteral(
            "SELECT /*PRG#7131*/ 1\n"
            "  FROM KORVA_MAT.COTACAO_COMPRA_MATERIAL CM\n"
            "  JOIN KORVA_MAT.COTACAO_COMPRA_FORNECEDOR F ON F.ID_COTACAO_COMPRA_FORNECEDOR = "
            "CM.ID_COTACAO_COMPRA_FORNECEDOR\n"
            "  JOIN KORVA_MAT.CONTRATO_FORNECEDOR_ITEM CI ON CI.ID_CONTRATO_FORNECEDOR_ITEM = "
            "CM.ID_CONTRATO_FORNECEDOR_ITEM\n"
            "  JOIN KORVA_MAT.CONTRATO_FORNECEDOR CF ON CF.ID_CONTRATO_FORNECEDOR = CI.ID_CONTRATO_FORNECEDOR\n"
            " WHERE F.CODIGO_FORNECEDOR = :codigo_fornecedor\n"
            "   AND CM.CODIGO_MATERIAL = :codigo_material\n"
            "   AND CI.CODIGO_MATERIAL = CM.CODIGO_MATERIAL\n"
            "   AND CF.DATA_VALIDADE               >= date_trunc('day', korva.sysdate())                \n"
            "   AND CF.CODIGO_EMPRESA = :codigo_empresa\n"
            " LIMIT 1"));
    Q_AtualizaItem = novaConsulta(this, QStringLiteral("Q_AtualizaItem"),
        QStringLiteral("UPDATE  /*PRG#7131*/ korva_mat.cotacao_compra_material \n"
                       "   SET quantidade            = :quantidade,\n"
                       "       quantidade_compra     = :quantidade_compra,\n"
                       "       valor_unitario        = :valor_unitario,\n"
                       "       codigo_unidade_medida = :codigo_unidade_medida,\n"
                       "       valor_imposto         = :valor_imposto,\n"
                       "       percentual_icms       = :percentual_icms,\n"
                       "       tipo_imposto          = CASE WHEN :tipo_imposto = '%' THEN 'P' ELSE 'V' END,\n"
                       "       valor_total           = :valor_total,\n"
                       "       prazo_entrega         = :prazo_entrega,\n"
                       "       marca                 = :marca,\n"
                       "       valor_acrescimo       = :valor_acrescimo,\n"
                       "       valor_desconto        = :valor_desconto,\n"
                       "       valor_icms_st         = :valor_icms_st\n"
                       " WHERE id_cotacao_compra_fornecedor =  :id_cotacao_compra_fornecedor\n"
                       "   AND codigo_material              =  :codigo_material "));
    Q_TotalItens = novaConsulta(this, QStringLiteral("Q_TotalItens"),
        QStringLiteral("SELECT /*PRG#7131*/ sum(cm.valor_total) total_itens\n"
                       "FROM korva_mat.cotacao_compra_material cm\n"
                       "WHERE cm.id_cotacao_compra_fornecedor = :id_cotacao_compra_fornecedor"));
    Q_QuantidadesConvertidas = novaConsulta(this, QStringLiteral("Q_QuantidadesConvertidas"),
        QStringLiteral(
            "select /*PRG#7131*/ X.posicao,\n"
            "       ROUND( CASE WHEN KORVA_MAT.F_Fator_Conversao_Compra(:codigo_material, X.unidade_medida) = 1\n"
            "                   THEN X.quantidade\n"
            "                   ELSE (X.quantidade * KORVA_MAT.F_Fator_Conversao_Compra(:codigo_material, "
            "X.unidade_medida)) END ,2)"
            " quantidade_convertida\n"
            "  from (select (P.item ->> 'posicao')::int posicao, P.item ->> 'unidade_medida' unidade_medida,\n"
            "               (P.item ->> 'quantidade')::numeric quantidade\n"
            "          from jsonb_array_elements(:itens::jsonb) P(item)) X\n"
            " order by X.posicao"));
    Q_QuantidadesConvertidas->SQL.SetText(
        QStringLiteral("select /*PRG#7131*/ C.posicao,\n"
                       "       CASE WHEN C.quantidade_convertida = "
                       "ROUND(korva_mat_pkg_cotacao_compra_material.quantidade_solicitada(\n"
                       "                 :ano_processo, :numero_processo, :codigo_material, NULL::varchar), 2) THEN 1 "
                       "ELSE 0 END confere\n"
                       "  from (")
        + Q_QuantidadesConvertidas->SQL.Text().trimmed() + QStringLiteral(") C\n order by C.posicao"));
    Q_ContratosVigentes = novaConsulta(this, QStringLiteral("Q_ContratosVigentes"),
        QStringLiteral(
            "SELECT /*PRG#7131*/ DISTINCT F.CODIGO_FORNECEDOR\n"
            "  FROM KORVA_MAT.COTACAO_COMPRA_MATERIAL CM\n"
            "  JOIN KORVA_MAT.COTACAO_COMPRA_FORNECEDOR F ON F.ID_COTACAO_COMPRA_FORNECEDOR = "
            "CM.ID_COTACAO_COMPRA_FORNECEDOR\n"
            "  JOIN KORVA_MAT.CONTRATO_FORNECEDOR_ITEM CI ON CI.ID_CONTRATO_FORNECEDOR_ITEM = "
            "CM.ID_CONTRATO_FORNECEDOR_ITEM\n"
            "  JOIN KORVA_MAT.CONTRATO_FORNECEDOR CF ON CF.ID_CONTRATO_FORNECEDOR = CI.ID_CONTRATO_FORNECEDOR\n"
            " WHERE F.CODIGO_FORNECEDOR IN (select (X.codigo #>> '{}')::numeric\n"
            "                                 from jsonb_array_elements(:fornecedores::jsonb) X(codigo))\n"
            "   AND CM.CODIGO_MATERIAL = :codigo_material\n"
            "   AND CI.CODIGO_MATERIAL = CM.CODIGO_MATERIAL\n"
            "   AND CF.DATA_VALIDADE               >= date_trunc('day', korva.sysdate())                \n"
            "   AND CF.CODIGO_EMPRESA = :codigo_empresa"));
    Q_GravaItens = novaConsulta(this, QStringLiteral("Q_GravaItens"),
        QStringLiteral("select /*PRG#7131*/ G.id_cotacao_compra_fornecedor, G.total_itens\n"
                       "  from korva_mat_pkg_cotacao_compra_material.gravar_itens_material(\n"
                       "         :codigo_material, :codigo_unidade_medida, :itens::jsonb) G"));
}

ValorizacaoMaterial *ValorizacaoMaterial::De(const TF_CotacaoCompraDetalhe *w)
{
    auto *v = w->findChild<ValorizacaoMaterial *>(QStringLiteral("ValorizacaoMaterial"), Qt::FindDirectChildrenOnly);
    if (!v)
        DatabaseError(QStringLiteral("the workspace has no valuation"));
    return v;
}

int ValorizacaoMaterial::Fornecedores(bool forca)
{
    if (m_fornecedoresNoPost >= 0)
        return m_fornecedoresNoPost;
    return m_w->TotalFornecedores(forca);
}

void ValorizacaoMaterial::BeforePost()
{
    m_fornecedoresNoPost = -1;
    try {
        const int n = m_w->TotalFornecedores(true);
        if (Modo == ModoGravacao::EmConjunto)
            m_fornecedoresNoPost = n;
        for (int i = 1; i <= n; ++i)
            ValidaTiposEUnidades(i);
        for (int i = 1; i <= n; ++i)
            ValidaValoresNegativos(i);
        ValidaMaterialBRC();
        if (m_w->Q_Material->State() == dsEdit) {
            m_verificacoesLidas = false;
            if (Modo == ModoGravacao::EmConjunto)
                LeVerificacoesEmConjunto(n);
            for (int i = 1; i <= n; ++i)
                ValidaQuantidadeItem(i);
            for (int i = 1; i <= n; ++i)
                ValidaValorItem(i);
        }
        m_verificacoesLidas = false;
        m_w->RecalculaTotalItem();
        VerificaVencedorApurado();
    } catch (...) {
        m_fornecedoresNoPost = -1;
        m_verificacoesLidas = false;
        throw;
    }
}

void ValorizacaoMaterial::LeVerificacoesEmConjunto(int n)
{
    TQuery *m = m_w->Q_Material;
    const QVariant material = m->FieldByName(QStringLiteral("codigo_material"))->Value();
    m_confere.clear();
    m_comContrato.clear();
    QJsonArray quantidades;
    QJsonArray fornecedores;
    QHash<double, QList<int>> posicoesDoFornecedor;
    for (int i = 1; i <= n; ++i) {
        TQuery *f = m_w->QueryFornecedor(i);
        if (!temLinha(f))
            continue;
        TField *quantidade = campo(m, "quantidade_compra", i);
        if (alterado(quantidade)) {
            QJsonObject o;
            o.insert(QStringLiteral("posicao"), i);
            o.insert(QStringLiteral("unidade_medida"), jsonTexto(campo(m, "unidade_compra", i)));
            o.insert(QStringLiteral("quantidade"), jsonNumero(quantidade));
            quantidades.append(o);
        }
        if (alterado(campo(m, "valor_unitario", i))) {
            TField *codigo = f->FieldByName(QStringLiteral("codigo_fornecedor"));
            fornecedores.append(jsonNumero(codigo));
            posicoesDoFornecedor[codigo->AsFloat()] << i;
        }
    }
    if (!quantidades.isEmpty()) {
        Q_QuantidadesConvertidas->Close();
        ligaNumero(Q_QuantidadesConvertidas, "codigo_material", material);
        ligaNumero(Q_QuantidadesConvertidas, "ano_processo",
            m_w->MainTable->FieldByName(QStringLiteral("ano_processo"))->Value());
        ligaNumero(Q_QuantidadesConvertidas, "numero_processo",
            m_w->MainTable->FieldByName(QStringLiteral("numero_processo"))->Value());
        ligaTexto(Q_QuantidadesConvertidas, "itens",
            QString::fromUtf8(QJsonDocument(quantidades).toJson(QJsonDocument::Compact)));
        Q_QuantidadesConvertidas->Open();
        for (Q_QuantidadesConvertidas->First(); !Q_QuantidadesConvertidas->Eof(); Q_QuantidadesConvertidas->Next())
            m_confere.insert(Q_QuantidadesConvertidas->Fields(0)->AsInteger(),
                Q_QuantidadesConvertidas->Fields(1)->AsInteger() == 1);
        Q_QuantidadesConvertidas->Close();
    }
    if (!fornecedores.isEmpty()) {
        Q_ContratosVigentes->Close();
        ligaTexto(Q_ContratosVigentes, "fornecedores",
            QString::fromUtf8(QJsonDocument(fornecedores).toJson(QJsonDocument::Compact)));
        ligaNumero(Q_ContratosVigentes, "codigo_material", material);
        ligaNumero(Q_ContratosVigentes, "codigo_empresa",
            m_w->MainTable->FieldByName(QStringLiteral("codigo_empresa"))->Value());
        Q_ContratosVigentes->Open();
        for (Q_ContratosVigentes->First(); !Q_ContratosVigentes->Eof(); Q_ContratosVigentes->Next())
            for (int i : posicoesDoFornecedor.value(Q_ContratosVigentes->Fields(0)->AsFloat()))
                m_comContrato.insert(i);
        Q_ContratosVigentes->Close();
    }
    m_verificacoesLidas = true;
}

void ValorizacaoMaterial::ValidaTiposEUnidades(int n)
{
    TQuery *m = m_w->Q_Material;
    TField *tipo = campo(m, "tipo_imposto", n);
    if (!tipo->IsNull() && tipo->AsString() != QLatin1String("%") && tipo->AsString() != QLatin1String("$")) {
        ShowError(tr("Tipo imposto inválido. Os valores permitidos são \"%\" e \"$\" !"), m_w);
        Abort();
    }
    TField *unidade = campo(m, "unidade_compra", n);
    if (unidade->IsNull() || unidade->AsString() == m->FieldByName(QStringLiteral("codigo_unidade_medida"))->AsString())
        return;
    Q_ConversaoUnidade->Close();
    ligaNumero(Q_ConversaoUnidade, "CODIGO_MATERIAL", m->FieldByName(QStringLiteral("codigo_material"))->Value());
    ligaTexto(Q_ConversaoUnidade, "UNIDADE_MEDIDA_CONVERSAO", unidade->Value());
    Q_ConversaoUnidade->Open();
    const bool existe = !Q_ConversaoUnidade->IsEmpty();
    Q_ConversaoUnidade->Close();
    if (existe)
        return;
    ShowError(tr("A unidade de medida informada não está cadastrada para o material ")
            + m->FieldByName(QStringLiteral("codigo_material"))->AsString() + QStringLiteral("!\n")
            + tr("Por favor informe uma unidade válida ou cadastre-a no Cadastro de Materiais, aba Compras , "
                 "grupo Conversão de Unidades!"),
        m_w);
    if (auto *grid = qobject_cast<QWidget *>(m_w->BuscaComponenteFornecedor(QStringLiteral("cxGrid_%1").arg(n))))
        grid->setFocus();
    Abort();
}

void ValorizacaoMaterial::ArredondaDigitados(int n)
{
    TQuery *m = m_w->Q_Material;
    for (const char *familia :
        {"valor_unitario", "valor_imposto", "percentual_icms", "valor_icms_st", "valor_desconto", "valor_acrescimo"}) {
        TField *f = campo(m, familia, n);
        if (f->IsNull() || f->ReadOnly())
            continue;
        const double arredondado = exato(f, familia).ParaDouble();
        if (arredondado != f->AsFloat())
            f->SetAsFloat(arredondado);
    }
}

DecimalExato ValorizacaoMaterial::TotalItem(int n) const
{
    TQuery *m = m_w->Q_Material;
    auto valor = [m, n](const char *familia) {
        return exato(campo(m, familia, n), familia);
    };
    const DecimalExato q = valor("quantidade_compra");
    const DecimalExato u = valor("valor_unitario");
    const DecimalExato ipi = valor("valor_imposto");
    const DecimalExato icms = valor("percentual_icms");
    const DecimalExato bruto = q * u;
    const DecimalExato t = campo(m, "tipo_imposto", n)->AsString() == QLatin1String("%")
        ? bruto * (icms + ipi) * DecimalExato::DeTexto(QStringLiteral("0.01"))
        : ipi + icms;
    return (bruto + t + valor("valor_icms_st") - valor("valor_desconto") + valor("valor_acrescimo"))
        .Arredondado(CasasValor);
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
        if (campo(m, c.familia, n)->AsFloat() < 0) {
            ShowError(tr("Valores negativos não são permitidos: %1 do fornecedor %2.").arg(tr(c.rotulo), nome), m_w);
            Abort();
        }
    }
    if (TotalItem(n).Sinal() < 0) {
        ShowError(
            tr("O valor total do item do fornecedor %1 ficaria negativo. Verifique o desconto informado.").arg(nome),
            m_w);
        Abort();
    }
}

DecimalExato ValorizacaoMaterial::SomaMenorValor() const
{
    TQuery *m = m_w->Q_Material;
    DecimalExato soma;
    if (!m->Active())
        return soma;
    const int indice = m->FieldByName(QStringLiteral("menor_valor"))->Index();
    for (int linha = 0; linha < m->RowCount(); ++linha) {
        const QVariant v = m->RowValue(linha, indice);
        if (!v.isNull())
            soma = soma + DecimalExato::DeDouble(v.toDouble());
    }
    return soma.Arredondado(CasasValor);
}

void ValorizacaoMaterial::AtualizaTotalMenorValor()
{
    TQuery *m = m_w->Q_Material;
    if (!m->Active() || m->IsEmpty()) {
        if (m_w->lblTotalMenorValor)
            m_w->lblTotalMenorValor->setText(QString());
        return;
    }
    // The sum over every row: a row edited earlier has changed its own ideal value only.
    const double soma = SomaMenorValor().ParaDouble();
    TField *total = m->FieldByName(QStringLiteral("total_menor_valor"));
    if ((m->State() == dsEdit || m->State() == dsInsert) && total->AsFloat() != soma)
        total->SetAsFloat(soma);
    if (m_w->lblTotalMenorValor)
        m_w->lblTotalMenorValor->setText(total->FormatValue(soma));
}

void ValorizacaoMaterial::ValidaMaterialBRC()
{
    TQuery *p = m_w->Q_Parametros;
    if (!p->Active() || p->IsEmpty() || p->FieldByName(QStringLiteral("UTILIZA_NORMATIVA_BRC"))->AsInteger() != 1)
        return;
    TField *tipo = m_w->Q_Material->FieldByName(QStringLiteral("ID_TIPO_MATERIAL_BRC"));
    const bool rastreado = !tipo->IsNull() && tipo->AsFloat() > 0;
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

void ValorizacaoMaterial::ValidaQuantidadeItem(int n)
{
    TQuery *m = m_w->Q_Material;
    if (m->State() != dsEdit)
        return;
    TField *quantidade = campo(m, "quantidade_compra", n);
    TQuery *fornecedor = m_w->QueryFornecedor(n);
    if (!alterado(quantidade) || !temLinha(fornecedor))
        return;
    const QVariant antes = quantidade->OldValue();
    bool confere = false;
    if (m_verificacoesLidas) {
        confere = m_confere.value(n, false);
    } else {
        Q_QuantidadeConvertida->Close();
        ligaNumero(
            Q_QuantidadeConvertida, "codigo_material", m->FieldByName(QStringLiteral("codigo_material"))->Value());
        ligaTexto(Q_QuantidadeConvertida, "unidade_medida", campo(m, "unidade_compra", n)->Value());
        ligaNumero(Q_QuantidadeConvertida, "quantidade", quantidade->Value());
        ligaNumero(Q_QuantidadeConvertida, "ano_processo",
            m_w->MainTable->FieldByName(QStringLiteral("ano_processo"))->Value());
        ligaNumero(Q_QuantidadeConvertida, "numero_processo",
            m_w->MainTable->FieldByName(QStringLiteral("numero_processo"))->Value());
        Q_QuantidadeConvertida->Open();
        confere = Q_QuantidadeConvertida->Fields(0)->AsInteger() == 1;
        Q_QuantidadeConvertida->Close();
    }
    // The offered quantity in the material's unit against the requested quantity in the
    // same unit (both to 2 decimals), compared as numbers by the server.
    if (!confere) {
        std::unique_ptr<TF_CotacaoCompraDetalheJustificativa> d(new TF_CotacaoCompraDetalheJustificativa(m_w));
        d->QueryFornecedor = fornecedor;
        d->vencedor = false;
        ShowModal(d.get());
        d.reset();
        if (m_w->v_informouJustificativa == 0)
            quantidade->SetValue(antes);
        return;
    }
    Q_LimpaJustificativa->Close();
    ligaNumero(Q_LimpaJustificativa, "id_cotacao_compra_fornecedor",
        fornecedor->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))->Value());
    ligaNumero(Q_LimpaJustificativa, "codigo_material", m->FieldByName(QStringLiteral("codigo_material"))->Value());
    Q_LimpaJustificativa->ExecSQL();
}

void ValorizacaoMaterial::ValidaValorItem(int n)
{
    TQuery *m = m_w->Q_Material;
    if (m->State() != dsEdit)
        return;
    TField *unitario = campo(m, "valor_unitario", n);
    TQuery *fornecedor = m_w->QueryFornecedor(n);
    if (!alterado(unitario) || !temLinha(fornecedor))
        return;
    bool contrato = false;
    if (m_verificacoesLidas) {
        contrato = m_comContrato.contains(n);
    } else {
        Q_ContratoVigente->Close();
        ligaNumero(Q_ContratoVigente, "codigo_fornecedor",
            fornecedor->FieldByName(QStringLiteral("codigo_fornecedor"))->Value());
        ligaNumero(Q_ContratoVigente, "codigo_material", m->FieldByName(QStringLiteral("codigo_material"))->Value());
        ligaNumero(Q_ContratoVigente, "codigo_empresa",
            m_w->MainTable->FieldByName(QStringLiteral("codigo_empresa"))->Value());
        Q_ContratoVigente->Open();
        contrato = !Q_ContratoVigente->IsEmpty();
        Q_ContratoVigente->Close();
    }
    if (!contrato)
        return;
    ShowError(tr("Não é possível alterar o valor do item, pois o mesmo é de origem de um contrato!"), m_w);
    unitario->SetValue(unitario->OldValue());
}

void ValorizacaoMaterial::VerificaVencedorApurado()
{
    TQuery *q = m_w->Q_ExisteVencedor;
    q->Close();
    q->ParamByName(QStringLiteral("id_cotacao_compra"))
        ->SetAsFloat(m_w->MainTable->FieldByName(QStringLiteral("id_cotacao_compra"))->AsFloat());
    q->Open();
    const bool encerrada = !q->IsEmpty();
    q->Close();
    if (!encerrada)
        return;
    ShowInformation(tr("Não é possível alterar os dados, a cotação está encerrada!"), m_w);
    Abort();
}

QVector<double> ValorizacaoMaterial::FatoresConversao(int n)
{
    QVector<double> fatores;
    if (n <= 0)
        return fatores;
    TQuery *m = m_w->Q_Material;
    const QVariant converter = m->ParamByName(QStringLiteral("converter"))->Value();
    const QDateTime dataBase = m_w->MainTable->FieldByName(QStringLiteral("data_abertura"))->AsDateTime();
    auto moeda = [this](int i) {
        TQuery *f = m_w->QueryFornecedor(i);
        return temLinha(f) ? f->FieldByName(QStringLiteral("codigo_moeda"))->Value() : QVariant();
    };
    if (Modo == ModoGravacao::PorFornecedor) {
        for (int i = 1; i <= n; ++i) {
            Q_ValorIndice->Close();
            ligaTexto(Q_ValorIndice, "converter", converter);
            ligaNumero(Q_ValorIndice, "codigo_moeda", moeda(i));
            Q_ValorIndice->ParamByName(QStringLiteral("data_base"))->SetAsDateTime(dataBase);
            Q_ValorIndice->Open();
            fatores << Q_ValorIndice->FieldByName(QStringLiteral("valor_indice"))->AsFloat();
            Q_ValorIndice->Close();
        }
        return fatores;
    }
    QJsonArray moedas;
    for (int i = 1; i <= n; ++i) {
        const QVariant v = moeda(i);
        moedas.append(v.isNull() ? QJsonValue() : QJsonValue(v.toDouble()));
    }
    Q_ValorIndiceTodos->Close();
    ligaTexto(Q_ValorIndiceTodos, "converter", converter);
    ligaTexto(Q_ValorIndiceTodos, "moedas", QString::fromUtf8(QJsonDocument(moedas).toJson(QJsonDocument::Compact)));
    Q_ValorIndiceTodos->ParamByName(QStringLiteral("data_base"))->SetAsDateTime(dataBase);
    Q_ValorIndiceTodos->Open();
    for (Q_ValorIndiceTodos->First(); !Q_ValorIndiceTodos->Eof(); Q_ValorIndiceTodos->Next())
        fatores << Q_ValorIndiceTodos->FieldByName(QStringLiteral("valor_indice"))->AsFloat();
    Q_ValorIndiceTodos->Close();
    if (fatores.size() != n)
        DatabaseError(QStringLiteral("Q_ValorIndiceTodos: %1 factors for %2 suppliers").arg(fatores.size()).arg(n));
    return fatores;
}

double ValorizacaoMaterial::MenorValor(const QVector<double> &totais)
{
    if (totais.isEmpty())
        DatabaseError(QStringLiteral("MenorValor: no total"));
    if (Modo == ModoGravacao::EmConjunto) {
        // The server's LEAST over the same numbers: each travels as its shortest exact
        // decimal form, so the least of them comes back as the same double.
        return *std::min_element(totais.cbegin(), totais.cend());
    }
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    QStringList sql {QStringLiteral("select  LEAST(")};
    for (int k = 0; k < totais.size(); ++k) {
        if (k > 0)
            sql << QStringLiteral(",");
        sql << QStringLiteral(":valor_%1").arg(k + 1);
    }
    sql << QStringLiteral(") menor_valor from dual");
    q.SQL.Assign(sql);
    for (int k = 0; k < totais.size(); ++k)
        q.ParamByName(QStringLiteral("valor_%1").arg(k + 1))->SetAsFloat(totais[k]);
    q.Open();
    return q.FieldByName(QStringLiteral("menor_valor"))->AsFloat();
}

double ValorizacaoMaterial::SomaItensFornecedor(TDataSet *fornecedor)
{
    Q_TotalItens->Close();
    ligaNumero(Q_TotalItens, "id_cotacao_compra_fornecedor",
        fornecedor->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))->Value());
    Q_TotalItens->Open();
    const double itens = Q_TotalItens->FieldByName(QStringLiteral("total_itens"))->AsFloat();
    Q_TotalItens->Close();
    return itens;
}

void ValorizacaoMaterial::AplicaTotalFornecedor(TDataSet *fornecedor, double itens)
{
    auto valor = [fornecedor](const char *nome) {
        return DecimalExato::DeDouble(fornecedor->FieldByName(QString::fromLatin1(nome))->AsFloat())
            .Arredondado(CasasValor);
    };
    auto tipo = [fornecedor](const char *nome) {
        return fornecedor->FieldByName(QString::fromLatin1(nome))->AsString();
    };
    const DecimalExato somaItens = DecimalExato::DeDouble(itens);
    const DecimalExato desconto = valor("desconto");
    DecimalExato d;
    if (!desconto.Zero())
        d = tipo("descricao_tipo_desconto") != QLatin1String("%")
            ? desconto
            : desconto * somaItens * DecimalExato::DeTexto(QStringLiteral("0.01"));
    const DecimalExato acrescimo = valor("acrescimo");
    DecimalExato a;
    if (!acrescimo.Zero())
        a = tipo("descricao_tipo_acrescimo") != QLatin1String("%")
            ? acrescimo
            : acrescimo * somaItens * DecimalExato::DeTexto(QStringLiteral("0.01"));
    const DecimalExato total = (valor("valor_frete") + somaItens + a - d).Arredondado(CasasValor);
    fornecedor->FieldByName(QStringLiteral("valor_total"))->SetAsFloat(total.ParaDouble());
}

void ValorizacaoMaterial::GravaItens(TDataSet *material, int n)
{
    const QVariant codigoMaterial = material->FieldByName(QStringLiteral("codigo_material"))->Value();
    const QVariant unidade = material->FieldByName(QStringLiteral("codigo_unidade_medida"))->Value();
    if (Modo == ModoGravacao::PorFornecedor) {
        for (int i = 1; i <= n; ++i) {
            TQuery *f = m_w->QueryFornecedor(i);
            if (!temLinha(f))
                continue;
            TQuery *q = Q_AtualizaItem;
            ligaNumero(q, "quantidade", gravado(campo(material, "quantidade", i), "quantidade"));
            ligaNumero(q, "quantidade_compra", gravado(campo(material, "quantidade_compra", i), "quantidade_compra"));
            ligaNumero(q, "valor_unitario", gravado(campo(material, "valor_unitario", i), "valor_unitario"));
            ligaTexto(q, "codigo_unidade_medida", unidade);
            ligaNumero(q, "valor_imposto", gravado(campo(material, "valor_imposto", i), "valor_imposto"));
            ligaNumero(q, "percentual_icms", gravado(campo(material, "percentual_icms", i), "percentual_icms"));
            ligaTexto(q, "tipo_imposto", campo(material, "tipo_imposto", i)->Value());
            ligaNumero(q, "valor_total", gravado(campo(material, "valor_total", i), "valor_total"));
            ligaNumero(q, "prazo_entrega", gravado(campo(material, "prazo_entrega", i), "prazo_entrega"));
            ligaTexto(q, "marca", campo(material, "marca", i)->Value());
            ligaNumero(q, "valor_acrescimo", gravado(campo(material, "valor_acrescimo", i), "valor_acrescimo"));
            ligaNumero(q, "valor_desconto", gravado(campo(material, "valor_desconto", i), "valor_desconto"));
            ligaNumero(q, "valor_icms_st", gravado(campo(material, "valor_icms_st", i), "valor_icms_st"));
            ligaNumero(q, "id_cotacao_compra_fornecedor",
                f->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))->Value());
            ligaNumero(q, "codigo_material", codigoMaterial);
            q->ExecSQL();
            m_w->ValorTotalFornecedor(f);
        }
        return;
    }
    QJsonArray itens;
    QList<TQuery *> fornecedores;
    for (int i = 1; i <= n; ++i) {
        TQuery *f = m_w->QueryFornecedor(i);
        if (!temLinha(f))
            continue;
        fornecedores << f;
        QJsonObject o;
        o.insert(QStringLiteral("id_cotacao_compra_fornecedor"),
            jsonNumero(f->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))));
        for (const char *familia :
            {"quantidade", "quantidade_compra", "valor_unitario", "valor_imposto", "percentual_icms", "valor_total",
                "prazo_entrega", "valor_acrescimo", "valor_desconto", "valor_icms_st"})
            o.insert(QString::fromLatin1(familia), jsonGravado(campo(material, familia, i), familia));
        o.insert(QStringLiteral("tipo_imposto"), jsonTexto(campo(material, "tipo_imposto", i)));
        o.insert(QStringLiteral("marca"), jsonTexto(campo(material, "marca", i)));
        itens.append(o);
    }
    if (fornecedores.isEmpty())
        return;
    Q_GravaItens->Close();
    ligaNumero(Q_GravaItens, "codigo_material", codigoMaterial);
    ligaTexto(Q_GravaItens, "codigo_unidade_medida", unidade);
    ligaTexto(Q_GravaItens, "itens", QString::fromUtf8(QJsonDocument(itens).toJson(QJsonDocument::Compact)));
    Q_GravaItens->Open();
    QHash<double, double> somas;
    for (Q_GravaItens->First(); !Q_GravaItens->Eof(); Q_GravaItens->Next())
        somas.insert(Q_GravaItens->Fields(0)->AsFloat(), Q_GravaItens->Fields(1)->AsFloat());
    Q_GravaItens->Close();
    for (TQuery *f : std::as_const(fornecedores)) {
        if (f->State() != dsEdit && f->State() != dsInsert)
            f->Edit();
        AplicaTotalFornecedor(
            f, somas.value(f->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))->AsFloat()));
    }
}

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

QVariant PercentualMenorValor(double total, double menorValor)
{
    const DecimalExato c = DecimalExato::DeDouble(total);
    const DecimalExato m = DecimalExato::DeDouble(menorValor);
    if (c.Zero() || m.Zero())
        return QVariant();
    if (m == c)
        return 0.0;
    // (c - m) * 100 / m above the ideal value; (100 - c * 100 / m) * (-1), the same
    // number, below it.
    return DecimalExato::Divide((c - m) * DecimalExato(100), m, CasasValor).ParaDouble();
}

void DefineModoGravacao(TF_CotacaoCompraDetalhe *w, ModoGravacao modo)
{
    ValorizacaoMaterial::De(w)->Modo = modo;
}

} // namespace purchasing

// ---- Operations of the workspace ------------------------------------------------------

using korva::purchasing::ValorizacaoMaterial;

void TF_CotacaoCompraDetalhe::AtualizaDadosMateriais()
{
    if (Q_Material->Active() && Q_Material->State() == dsEdit)
        Q_Material->Post();
}

void TF_CotacaoCompraDetalhe::RecalculaTotalItem()
{
    using korva::purchasing::CasasValor;
    using korva::purchasing::DecimalExato;
    if (Q_Material->State() != dsEdit)
        return;
    ValorizacaoMaterial *v = ValorizacaoMaterial::De(this);
    TQuery *m = Q_Material;
    const int n = v->Fornecedores(false);
    const QVector<double> fatores = v->FatoresConversao(n);
    auto campo = [m](const char *familia, int i) {
        return m->FieldByName(MaterialQuery::Coluna(QString::fromLatin1(familia), i));
    };
    // Typed amounts are kept at the scale the grid shows (and the server stores).
    for (int i = 1; i <= n; ++i)
        v->ArredondaDigitados(i);
    QVector<DecimalExato> convertidos;
    for (int i = 1; i <= n; ++i) {
        const DecimalExato total = v->TotalItem(i);
        campo("valor_total", i)->SetAsFloat(total.ParaDouble());
        const DecimalExato convertido =
            (DecimalExato::DeDouble(fatores[i - 1]) * DecimalExato::DeDouble(campo("valor_total", i)->AsFloat()))
                .Arredondado(CasasValor);
        campo("valor_total_convertido", i)->SetAsFloat(convertido.ParaDouble());
        convertidos << convertido;
    }
    // The ideal value: the lowest positive converted total among the suppliers that quote.
    QVector<double> cotados;
    for (const DecimalExato &c : std::as_const(convertidos))
        if (c.Sinal() > 0)
            cotados << c.ParaDouble();
    TField *menor = m->FieldByName(QStringLiteral("menor_valor"));
    if (!cotados.isEmpty())
        menor->SetAsFloat(v->MenorValor(cotados));
    const double mv = menor->AsFloat();
    for (int i = 1; i <= n; ++i) {
        const double c = campo("valor_total_convertido", i)->AsFloat();
        campo("percentual_menor_valor", i)->SetValue(korva::purchasing::PercentualMenorValor(c, mv));
    }
    v->AtualizaTotalMenorValor();
}

void TF_CotacaoCompraDetalhe::ValorTotalFornecedor(TDataSet *DataSet)
{
    if (!DataSet || !DataSet->Active() || DataSet->IsEmpty())
        return;
    if (DataSet->State() != dsEdit && DataSet->State() != dsInsert)
        DataSet->Edit();
    ValorizacaoMaterial *v = ValorizacaoMaterial::De(this);
    ValorizacaoMaterial::AplicaTotalFornecedor(DataSet, v->SomaItensFornecedor(DataSet));
}

} // namespace korva

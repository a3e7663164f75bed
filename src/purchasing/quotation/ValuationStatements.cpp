/*
 * Runs the SQL behind valuing a purchase quotation: finding which suppliers' items changed on a
 * matrix row, fetching currency factors, checking offered quantities and contracts, and writing
 * the items back. A save reads cells through LeItemGravado into ItemGravado, whose amounts one
 * column table then carries either into update parameters or into a JSON document for a single
 * request. The mode field switches the way inside the currency factor and ideal value methods; the
 * other steps come as a single and a batch method between which the caller picks. The statements
 * are built once in the constructor and shared by later calls, so a method closes its query and
 * binds the parameters again before opening it.
 */
#include "purchasing/quotation/ValuationStatements.h"

#include "data/DbExceptions.h"
#include "purchasing/quotation/FieldValues.h"
#include "purchasing/quotation/ItemValuation.h"
#include "purchasing/quotation/MaterialQuery.h"
#include "purchasing/ModuleQuery.h"
#include "data/TDataSet.h"
#include "data/TField.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace korva {

namespace purchasing {

namespace {

// Sets the string type before the value, so that a null also reaches the server as a typed
// parameter; a null stays null instead of turning into empty text.
void ligaTexto(TQuery *q, const char *param, const QVariant &valor)
{
    TParam *p = q->ParamByName(QString::fromLatin1(param));
    p->SetDataType(ftString);
    p->SetValue(valor.isNull() ? QVariant() : QVariant(valor.toString()));
}

void ligaCodigo(TQuery *q, const char *param, qint64 codigo)
{
    LigaCodigo(q->ParamByName(QString::fromLatin1(param)), codigo);
}

void ligaValor(TQuery *q, const char *param, const std::optional<DecimalExato> &valor)
{
    Liga(q->ParamByName(QString::fromLatin1(param)), valor);
}

// An amount in a JSON document: the number of its shortest decimal form.
QJsonValue jsonValor(const std::optional<DecimalExato> &valor)
{
    // A missing amount becomes a JSON null, which the ->> operator of the statements reads back as
    // SQL NULL and not as 0.
    return valor ? QJsonValue(valor->ParaDouble()) : QJsonValue();
}

// Keeps a null as a JSON null, so the server sees SQL NULL and not an empty text.
QJsonValue jsonTexto(const QVariant &valor)
{
    return valor.isNull() ? QJsonValue() : QJsonValue(valor.toString());
}

QString json(const QJsonArray &a)
{
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// Opens a query, hands it to fn and closes it again, whatever happens.
template<typename Fn> auto consulta(TQuery *q, Fn fn)
{
    // The guard is declared before Open, so the query is closed even when Open or fn throws. The
    // result of fn is built before the guard runs, so fn must answer a value of its own and
    // nothing that still points into the query.
    struct Fecha
    {
        TQuery *q;
        ~Fecha() { q->Close(); }
    } fecha {q};
    q->Open();
    return fn(q);
}

// The amounts of an item and the columns (and matrix families) they are written to.
struct ColunaValor
{
    // The one name serves three uses: the matrix family read by LeItemGravado, the parameter of
    // Q_AtualizaItem and the JSON key sent by GravaItens. Changing it for one use breaks the other
    // two.
    const char *nome;
    std::optional<DecimalExato> ItemGravado::*valor;
};
// The entries are matched by name, so their order is free. A new entry also needs a parameter of
// that name in Q_AtualizaItem, or GravaItem would bind one the statement does not have. The tax
// type and the brand are texts and are handled beside this table.
const ColunaValor kValores[] = {
    {"quantidade", &ItemGravado::quantidade},
    {"quantidade_compra", &ItemGravado::quantidadeCompra},
    {"valor_unitario", &ItemGravado::unitario},
    {"valor_imposto", &ItemGravado::ipi},
    {"percentual_icms", &ItemGravado::icms},
    {"valor_total", &ItemGravado::total},
    {"prazo_entrega", &ItemGravado::prazoEntrega},
    {"valor_acrescimo", &ItemGravado::acrescimo},
    {"valor_desconto", &ItemGravado::desconto},
    {"valor_icms_st", &ItemGravado::icmsSt},
};

// A value read as an exact number, when it is one.
bool comoNumero(const QVariant &v, DecimalExato &x)
{
    // A value already held as an exact decimal is taken as it is; others go through their trimmed
    // text, so a number that arrives as text can still be compared by amount.
    if (EhDecimal(v)) {
        x = qvariant_cast<DecimalExato>(v);
        return true;
    }
    return DecimalExato::TentaTexto(v.toString().trimmed(), x);
}

// Same value: amounts compared exactly, nulls equal only to nulls, texts as texts.
bool mesmoValor(const QVariant &a, const QVariant &b)
{
    // Null and zero are different values here: clearing a cell that held 0, or typing 0 into an
    // empty one, counts as a change and gets written.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    DecimalExato x;
    DecimalExato y;
    // Both sides must read as numbers for this comparison: 10 against 10.00 is no change, though
    // their texts differ. If one side is not a number, the texts decide.
    if (comoNumero(a, x) && comoNumero(b, y))
        return DecimalExato::Compara(x, y) == 0;
    return a.toString() == b.toString();
}

// The columns of the row itself that every supplier's item is written with or valued from.
const char *const kColunasDaLinha[] = {
    "codigo_unidade_medida", "quantidade_solicitacao", "qtde_convertida_solicitacao"};

} // namespace

bool Alterado(const TField *f)
{
    // The null test comes first because PosicoesAGravar passes on what FindField answers; a column
    // the matrix lacks then counts as unchanged.
    return f && !mesmoValor(f->Value(), f->OldValue());
}

// Compares current with old field values, so it has to run while the fields still hold the old
// values of this edit. With n = 3 and a new price in supplier 2's cells alone it answers 2; with a
// new quotation unit it answers 1, 2, 3; with n = 0 the list is empty.
QList<int> PosicoesAGravar(const TDataSet *material, int n)
{
    QList<int> posicoes;
    bool todas = false;
    // These columns exist once per row, not per supplier, so a change in one of them marks the
    // whole range 1..n.
    for (const char *coluna : kColunasDaLinha)
        if (Alterado(material->FindField(QString::fromLatin1(coluna))))
            todas = true;
    QStringList familias = MaterialQuery::FamiliasEditaveis();
    // The computed cells are added so that a position is also written when a recalculation changed
    // its quantity or total while the typed cells stayed the same.
    familias << QStringLiteral("quantidade") << QStringLiteral("valor_total");
    for (int i = 1; i <= n; ++i) {
        // Starts from the row-wide answer; once it is true, the test below skips the remaining
        // field lookups.
        bool mudou = todas;
        for (const QString &familia : std::as_const(familias))
            if (!mudou && Alterado(material->FindField(MaterialQuery::Coluna(familia, i))))
                mudou = true;
        if (mudou)
            posicoes << i;
    }
    return posicoes;
}

// Reads the cells of position n, while idFornecedor is the key the item is stored under; the
// caller must pass the two for the same supplier, as nothing here ties them together. The columns
// are used without a null test, so the matrix must have them for position n.
ItemGravado LeItemGravado(const TDataSet *material, int n, qint64 idFornecedor)
{
    auto valor = [material, n](const char *familia) -> std::optional<DecimalExato> {
        const QString f = QString::fromLatin1(familia);
        // An empty cell leaves here as no value before any scaling, so it is later written as null
        // and not as 0.
        const std::optional<DecimalExato> v = ValorOuNulo(material->FieldByName(MaterialQuery::Coluna(f, n)));
        return v ? std::optional<DecimalExato>(NaEscala(f, *v)) : std::nullopt;
    };
    ItemGravado i;
    i.idFornecedor = idFornecedor;
    // Fills the amounts through the member pointers of the table: the cell of family
    // valor_imposto, for instance, lands in ipi.
    for (const ColunaValor &c : kValores)
        i.*c.valor = valor(c.nome);
    i.tipoImposto = material->FieldByName(MaterialQuery::Coluna(QStringLiteral("tipo_imposto"), n))->Value();
    i.marca = material->FieldByName(MaterialQuery::Coluna(QStringLiteral("marca"), n))->Value();
    return i;
}

ComandosValorizacao::ComandosValorizacao(QObject *parent) : QObject(parent)
{
    // With converter 'N' the CASE answers 1 without consulting the index function, whatever the
    // currency or date.
    Q_ValorIndice = NovaConsulta(this, QStringLiteral("Q_ValorIndice"),
        QStringLiteral("select /*PRG# 7131*/ CASE WHEN :converter = 'N' THEN 1\n"
                       "       ELSE korva_fin.valor_indice(:codigo_moeda, :data_base) END valor_indice from dual"));
    // The ordinality numbers the array elements from 1, and the final order by returns the factors
    // in the order the currencies were sent. A JSON null turns into a null currency code but still
    // yields its row, so the positions stay aligned.
    Q_ValorIndiceTodos = NovaConsulta(this, QStringLiteral("Q_ValorIndiceTodos"),
        QStringLiteral("select /*PRG# 7131*/ M.posicao,\n"
                       "       CASE WHEN :converter = 'N' THEN 1\n"
                       "       ELSE korva_fin.valor_indice(M.codigo_moeda, :data_base) END valor_indice\n"
                       "  from (select X.posicao, (X.moeda #>> '{}')::numeric codigo_moeda\n"
                       "          from jsonb_array_elements(:moedas::jsonb) with ordinality X(moeda, posicao)) M\n"
                       " order by M.posicao"));
    Q_ConversaoUnidade = NovaConsulta(this, QStringLiteral("Q_ConversaoUnidade"),
        QStringLiteral("SELECT V_CONVERSAO_UNIDADE.* \n"
                       "  FROM KORVA_MAT.V_CONVERSAO_UNIDADE \n"
                       "WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL\n"
                       "  AND UNIDADE_MEDIDA_CONVERSAO = :UNIDADE_MEDIDA_CONVERSAO"));
    // Converts an offer to the material's unit: with a factor of 50, 10 sacks become 500.00, while
    // a factor of 1 leaves the quantity as offered; both branches are rounded to 2 decimals. This
    // text is then wrapped as a subquery that relies on the column name quantidade_convertida. A
    // null on either side of the comparison falls to the ELSE, so it counts as no match.
    Q_QuantidadeConvertida = NovaConsulta(this, QStringLiteral("Q_QuantidadeConvertida"),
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
    Q_LimpaJustificativa = NovaConsulta(this, QStringLiteral("Q_LimpaJustificativa"),
        QStringLiteral("UPDATE korva_mat.cotacao_compra_material \n"
                       "   SET justificativa_quantidade = NULL,\n"
                       "       data_justificativa_qtd = NULL,\n"
                       "       usuario_justificativa_qtd = NULL\n"
                       " WHERE id_cotacao_compra_fornecedor = :id_cotacao_compra_fornecedor\n"
                       "   AND codigo_material = :codigo_material"));
    // A contract counts when a quotation item of the supplier for this material refers to it, in
    // whatever process that item stands. The validity is compared with the start of today, so a
    // contract that ends today is still in force. One row is enough, as the caller just tests for
    // existence.
    Q_ContratoVigente = NovaConsulta(this, QStringLiteral("Q_ContratoVigente"),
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
    // The screen's "%" is stored as 'P'; anything else, a null included, is stored as 'V'. The two
    // keys in the WHERE pick the supplier's item, and GravaItem reads the affected row count to
    // learn whether it still exists.
    Q_AtualizaItem = NovaConsulta(this, QStringLiteral("Q_AtualizaItem"),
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
    // An aggregate without grouping answers one row even when the supplier has no items; the sum
    // is then null.
    Q_TotalItens = NovaConsulta(this, QStringLiteral("Q_TotalItens"),
        QStringLiteral("SELECT /*PRG#7131*/ sum(cm.valor_total) total_itens\n"
                       "FROM korva_mat.cotacao_compra_material cm\n"
                       "WHERE cm.id_cotacao_compra_fornecedor = :id_cotacao_compra_fornecedor"));
    // Batch form of the conversion in Q_QuantidadeConvertida, with the same rounding and the same
    // case for factor 1; the two must change together or the two ways of saving would disagree.
    // Position, unit and quantity come from the JSON objects built in QuantidadesConferem.
    Q_QuantidadesConvertidas = NovaConsulta(this, QStringLiteral("Q_QuantidadesConvertidas"),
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
    // Wraps the conversion above to compare it with the requested quantity, which depends on the
    // process and material and so is the same for the whole batch. The order is stated again
    // because an order inside a subquery does not bind the outer one.
    Q_QuantidadesConvertidas->SQL.SetText(
        QStringLiteral("select /*PRG#7131*/ C.posicao,\n"
                       "       CASE WHEN C.quantidade_convertida = "
                       "ROUND(korva_mat_pkg_cotacao_compra_material.quantidade_solicitada(\n"
                       "                 :ano_processo, :numero_processo, :codigo_material, NULL::varchar), 2) THEN 1 "
                       "ELSE 0 END confere\n"
                       "  from (")
        + Q_QuantidadesConvertidas->SQL.Text().trimmed() + QStringLiteral(") C\n order by C.posicao"));
    // Same joins and conditions as Q_ContratoVigente, to be kept in step with it. The supplier
    // list travels as one JSON parameter, so the text does not depend on its length, and DISTINCT
    // gives a supplier once however many items lead to a contract.
    Q_ContratosVigentes = NovaConsulta(this, QStringLiteral("Q_ContratosVigentes"),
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
    // The writing happens inside the server function that this select calls, which is why
    // GravaItens opens it like a query: the same call stores the items and brings back the sums.
    Q_GravaItens = NovaConsulta(this, QStringLiteral("Q_GravaItens"),
        QStringLiteral("select /*PRG#7131*/ G.id_cotacao_compra_fornecedor, G.total_itens\n"
                       "  from korva_mat_pkg_cotacao_compra_material.gravar_itens_material(\n"
                       "         :codigo_material, :codigo_unidade_medida, :itens::jsonb) G"));
}

// The factor at index k belongs to the currency at index k, in both modes. An empty list is
// answered without asking the server.
QVector<DecimalExato> ComandosValorizacao::FatoresConversao(
    const QString &converter, const QVector<std::optional<qint64>> &moedas, const QDateTime &dataBase)
{
    QVector<DecimalExato> fatores;
    if (moedas.isEmpty())
        return fatores;
    if (Modo == ModoGravacao::PorFornecedor) {
        for (const std::optional<qint64> &moeda : moedas) {
            Q_ValorIndice->Close();
            ligaTexto(Q_ValorIndice, "converter", converter);
            // A supplier without a currency still runs the query, with a null code, so that the
            // factors keep one entry per supplier.
            if (moeda)
                ligaCodigo(Q_ValorIndice, "codigo_moeda", *moeda);
            else
                ligaValor(Q_ValorIndice, "codigo_moeda", std::nullopt);
            Q_ValorIndice->ParamByName(QStringLiteral("data_base"))->SetAsDateTime(dataBase);
            fatores << consulta(
                Q_ValorIndice, [](TQuery *q) { return Valor(q->FieldByName(QStringLiteral("valor_indice"))); });
        }
        return fatores;
    }
    QJsonArray codigos;
    // The JSON null holds the place of a supplier without a currency; leaving it out would shift
    // the factors of those after it.
    for (const std::optional<qint64> &moeda : moedas)
        codigos.append(moeda ? QJsonValue(*moeda) : QJsonValue());
    Q_ValorIndiceTodos->Close();
    ligaTexto(Q_ValorIndiceTodos, "converter", converter);
    ligaTexto(Q_ValorIndiceTodos, "moedas", json(codigos));
    Q_ValorIndiceTodos->ParamByName(QStringLiteral("data_base"))->SetAsDateTime(dataBase);
    consulta(Q_ValorIndiceTodos, [&fatores](TQuery *q) {
        for (q->First(); !q->Eof(); q->Next())
            fatores << Valor(q->FieldByName(QStringLiteral("valor_indice")));
    });
    // Position is the sole link between factor and supplier, so a different number of rows is
    // refused instead of valuing a supplier with another one's currency.
    if (fatores.size() != moedas.size())
        DatabaseError(
            QStringLiteral("Q_ValorIndiceTodos: %1 factors for %2 suppliers").arg(fatores.size()).arg(moedas.size()));
    return fatores;
}

std::optional<DecimalExato> ComandosValorizacao::ValorIdeal(const QVector<DecimalExato> &convertidos)
{
    // The qualified name is required: inside this method a plain ValorIdeal would find the method
    // itself, not the free function.
    if (Modo == ModoGravacao::EmConjunto)
        return korva::purchasing::ValorIdeal(convertidos);
    // Zero and negative totals are left out, since a supplier without a price would otherwise win
    // as the least. Totals of 120, 0 and 95.5 become LEAST(:valor_1, :valor_2) with 120 and 95.5,
    // and the answer is 95.5.
    QVector<DecimalExato> totais;
    for (const DecimalExato &c : convertidos)
        if (c.Sinal() > 0)
            totais << c;
    // LEAST needs at least one argument, so without a positive total there is no statement to run
    // and no ideal value.
    if (totais.isEmpty())
        return std::nullopt;
    // A local query, because the number of parameters changes from call to call and the text
    // cannot be prepared once like the others.
    TQuery q;
    QStringList sql {QStringLiteral("select  LEAST(")};
    for (int k = 0; k < totais.size(); ++k) {
        if (k > 0)
            sql << QStringLiteral(",");
        sql << QStringLiteral(":valor_%1").arg(k + 1);
    }
    sql << QStringLiteral(") menor_valor from dual");
    PreparaConsulta(q, sql.join(QLatin1Char('\n')));
    // The parameter numbers follow the filtered list, not the supplier positions, and must run
    // over the same range as the loop that wrote them into the text.
    for (int k = 0; k < totais.size(); ++k)
        Liga(q.ParamByName(QStringLiteral("valor_%1").arg(k + 1)), totais[k]);
    q.Open();
    return Valor(q.FieldByName(QStringLiteral("menor_valor")));
}

bool ComandosValorizacao::UnidadeConvertivel(qint64 material, const QString &unidade)
{
    Q_ConversaoUnidade->Close();
    ligaCodigo(Q_ConversaoUnidade, "CODIGO_MATERIAL", material);
    ligaTexto(Q_ConversaoUnidade, "UNIDADE_MEDIDA_CONVERSAO", unidade);
    // The unit converts when the view has a row for it and this material; the contents of the row
    // are not used.
    return consulta(Q_ConversaoUnidade, [](TQuery *q) { return !q->IsEmpty(); });
}

// Binds the offer and the process and reads the server's 1 or 0. The position in oferta is not
// used here, and an offer without a quantity does not match.
bool ComandosValorizacao::QuantidadeConfere(
    qint64 material, const ProcessoCompra &processo, const QuantidadeOfertada &oferta)
{
    Q_QuantidadeConvertida->Close();
    ligaCodigo(Q_QuantidadeConvertida, "codigo_material", material);
    ligaTexto(Q_QuantidadeConvertida, "unidade_medida", oferta.unidade);
    ligaValor(Q_QuantidadeConvertida, "quantidade", oferta.quantidade);
    ligaCodigo(Q_QuantidadeConvertida, "ano_processo", processo.ano);
    ligaCodigo(Q_QuantidadeConvertida, "numero_processo", processo.numero);
    return consulta(Q_QuantidadeConvertida, [](TQuery *q) { return q->Fields(0)->AsInteger() == 1; });
}

// The result is keyed by the position given in the offer, so positions may have gaps: offers at 2
// and 5 give the keys 2 and 5. A position that was not sent has no entry, which differs from an
// entry of false.
QHash<int, bool> ComandosValorizacao::QuantidadesConferem(
    qint64 material, const ProcessoCompra &processo, const QList<QuantidadeOfertada> &ofertas)
{
    QHash<int, bool> confere;
    if (ofertas.isEmpty())
        return confere;
    QJsonArray itens;
    for (const QuantidadeOfertada &o : ofertas) {
        QJsonObject item;
        item.insert(QStringLiteral("posicao"), o.posicao);
        item.insert(QStringLiteral("unidade_medida"), jsonTexto(o.unidade));
        item.insert(QStringLiteral("quantidade"), jsonValor(o.quantidade));
        itens.append(item);
    }
    Q_QuantidadesConvertidas->Close();
    ligaCodigo(Q_QuantidadesConvertidas, "codigo_material", material);
    ligaCodigo(Q_QuantidadesConvertidas, "ano_processo", processo.ano);
    ligaCodigo(Q_QuantidadesConvertidas, "numero_processo", processo.numero);
    ligaTexto(Q_QuantidadesConvertidas, "itens", json(itens));
    consulta(Q_QuantidadesConvertidas, [&confere](TQuery *q) {
        for (q->First(); !q->Eof(); q->Next())
            confere.insert(q->Fields(0)->AsInteger(), q->Fields(1)->AsInteger() == 1);
    });
    return confere;
}

// Finding no item to clear is not an error here, unlike in GravaItem, where the row count is
// checked.
void ComandosValorizacao::LimpaJustificativa(qint64 idFornecedor, qint64 material)
{
    Q_LimpaJustificativa->Close();
    ligaCodigo(Q_LimpaJustificativa, "id_cotacao_compra_fornecedor", idFornecedor);
    ligaCodigo(Q_LimpaJustificativa, "codigo_material", material);
    Q_LimpaJustificativa->ExecSQL();
}

bool ComandosValorizacao::ContratoVigente(qint64 fornecedor, qint64 material, qint64 empresa)
{
    Q_ContratoVigente->Close();
    ligaCodigo(Q_ContratoVigente, "codigo_fornecedor", fornecedor);
    ligaCodigo(Q_ContratoVigente, "codigo_material", material);
    ligaCodigo(Q_ContratoVigente, "codigo_empresa", empresa);
    return consulta(Q_ContratoVigente, [](TQuery *q) { return !q->IsEmpty(); });
}

// Suppliers without a contract are simply absent from the set. An empty list answers an empty set
// without a request.
QSet<qint64> ComandosValorizacao::FornecedoresComContrato(
    const QList<qint64> &fornecedores, qint64 material, qint64 empresa)
{
    QSet<qint64> com;
    if (fornecedores.isEmpty())
        return com;
    QJsonArray codigos;
    for (qint64 f : fornecedores)
        codigos.append(QJsonValue(f));
    Q_ContratosVigentes->Close();
    ligaTexto(Q_ContratosVigentes, "fornecedores", json(codigos));
    ligaCodigo(Q_ContratosVigentes, "codigo_material", material);
    ligaCodigo(Q_ContratosVigentes, "codigo_empresa", empresa);
    consulta(Q_ContratosVigentes, [&com](TQuery *q) {
        for (q->First(); !q->Eof(); q->Next())
            com.insert(Codigo(q->Fields(0)));
    });
    return com;
}

// Binds the whole item, so columns the buyer did not touch are written again with the values in
// item; an amount without a value overwrites the stored one with null.
void ComandosValorizacao::GravaItem(qint64 material, const QVariant &unidade, const ItemGravado &item)
{
    TQuery *q = Q_AtualizaItem;
    for (const ColunaValor &c : kValores)
        ligaValor(q, c.nome, item.*c.valor);
    ligaTexto(q, "codigo_unidade_medida", unidade);
    ligaTexto(q, "tipo_imposto", item.tipoImposto);
    ligaTexto(q, "marca", item.marca);
    ligaCodigo(q, "id_cotacao_compra_fornecedor", item.idFornecedor);
    ligaCodigo(q, "codigo_material", material);
    q->ExecSQL();
    // Nothing written is never a save: the item went away under the screen.
    if (q->RowsAffected() == 0)
        DatabaseError(ItemInexistente(material));
}

QString ComandosValorizacao::ItemInexistente(qint64 material)
{
    return tr("O material %1 não faz mais parte da cotação deste fornecedor. Atualize a tela e digite novamente.")
        .arg(material);
}

// Builds one JSON object per item, keyed by column name, with the material and the unit sent once
// for the whole row. The sums are found by the supplier's row id, not by the order of the list.
QHash<qint64, DecimalExato> ComandosValorizacao::GravaItens(
    qint64 material, const QVariant &unidade, const QList<ItemGravado> &itens)
{
    QHash<qint64, DecimalExato> somas;
    if (itens.isEmpty())
        return somas;
    QJsonArray lista;
    for (const ItemGravado &i : itens) {
        QJsonObject o;
        o.insert(QStringLiteral("id_cotacao_compra_fornecedor"), QJsonValue(i.idFornecedor));
        for (const ColunaValor &c : kValores)
            o.insert(QString::fromLatin1(c.nome), jsonValor(i.*c.valor));
        o.insert(QStringLiteral("tipo_imposto"), jsonTexto(i.tipoImposto));
        o.insert(QStringLiteral("marca"), jsonTexto(i.marca));
        lista.append(o);
    }
    Q_GravaItens->Close();
    ligaCodigo(Q_GravaItens, "codigo_material", material);
    ligaTexto(Q_GravaItens, "codigo_unidade_medida", unidade);
    ligaTexto(Q_GravaItens, "itens", json(lista));
    // Opening the query performs the write, so this must run once per save; the fields are read by
    // place, the supplier's row id first and its sum second.
    consulta(Q_GravaItens, [&somas](TQuery *q) {
        for (q->First(); !q->Eof(); q->Next())
            somas.insert(Codigo(q->Fields(0)), Valor(q->Fields(1)));
    });
    return somas;
}

// Adds up the items as stored on the server, so after a change it has to be called once GravaItem
// has written the item, or the sum still holds the old total.
DecimalExato ComandosValorizacao::SomaItensFornecedor(qint64 idFornecedor)
{
    Q_TotalItens->Close();
    ligaCodigo(Q_TotalItens, "id_cotacao_compra_fornecedor", idFornecedor);
    return consulta(Q_TotalItens, [](TQuery *q) { return Valor(q->FieldByName(QStringLiteral("total_itens"))); });
}

} // namespace purchasing

} // namespace korva

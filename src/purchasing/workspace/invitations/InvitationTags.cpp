/*
 * Turns the current rows of three datasets into the text values of the e-mail tags and hands each
 * pair to the notification recipient, driven by one table that ties a tag to its dataset and
 * field.
 */
#include "purchasing/workspace/invitations/InvitationTags.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "framework/notify/U_Notify.h"

namespace korva {

namespace purchasing::convites {

namespace {

QString texto(const TDataSet *ds, const char *campo)
{
    if (!ds || !ds->Active() || ds->IsEmpty())
        return {};
    const TField *f = ds->FindField(QString::fromLatin1(campo));
    return f ? f->AsString() : QString();
}

} // namespace

void AdicionaTagsConvite(
    TEntidade &entidade, const TDataSet *processo, const TDataSet *dadosEmpresa, const TDataSet *fornecedor)
{
    const struct
    {
        const char *tag;
        const TDataSet *origem;
        const char *campo;
    } tags[] = {
        {"<NUMERO_PROCESSO>", processo, "processo_compra"},
        {"<NUMERO_ORDEM_COMPRA>", processo, "ordem_compra"},
        {"<NOME_COMPRADOR>", dadosEmpresa, "nome_comprador"},
        {"<E_MAIL_COMPRADOR>", dadosEmpresa, "e_mail_comprador"},
        {"<RAZAO_SOCIAL_EMPRESA>", dadosEmpresa, "razao_social_empresa"},
        {"<ENDERECO_EMPRESA>", dadosEmpresa, "endereco_empresa"},
        {"<FONE_EMPRESA>", dadosEmpresa, "fone_empresa"},
        {"<RAZAO_SOCIAL_FORNECEDOR>", fornecedor, "razao_social_fornecedor"},
        {"<NOME_VENDEDOR>", fornecedor, "nome_vendedor"},
    };
    // Each tag of the table is added even when its value came out empty, so the recipient carries
    // the whole set whatever the datasets hold; a new tag of this kind needs only one more table
    // row.
    for (const auto &t : tags)
        entidade.adicionarTag(QString::fromLatin1(t.tag), texto(t.origem, t.campo));
}

} // namespace purchasing::convites

} // namespace korva

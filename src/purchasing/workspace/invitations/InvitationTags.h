#pragma once
// The text variables of an invitation e-mail: the values the notification window puts in
// place of the tags of the subject and the message, one set per supplier.
//
//   "<NUMERO_PROCESSO>", "<NUMERO_ORDEM_COMPRA>"   the process row of the list
//   "<NOME_COMPRADOR>", "<E_MAIL_COMPRADOR>", "<RAZAO_SOCIAL_EMPRESA>",
//   "<ENDERECO_EMPRESA>", "<FONE_EMPRESA>"          the company and buyer data
//   "<RAZAO_SOCIAL_FORNECEDOR>", "<NOME_VENDEDOR>"  the supplier row of the quotation
//   "<LINK_COTACAO>"                                the supplier's web link, or the
//                                                   company's quotation page
//   "<LISTA_ANEXO>"                                 the attachment's file name

#include <QString>

namespace korva {

class TDataSet;
class TEntidade;

namespace purchasing::convites {

inline constexpr const char *TagListaAnexo = "<LISTA_ANEXO>";
inline constexpr const char *TagLinkCotacao = "<LINK_COTACAO>";

// Adds "<NUMERO_PROCESSO>" to "<NOME_VENDEDOR>" to the recipient, from the current rows of
// the process, the company data and the supplier (a dataset that is missing or closed, or
// a field it does not have, gives an empty value).
void AdicionaTagsConvite(
    TEntidade &entidade, const TDataSet *processo, const TDataSet *dadosEmpresa, const TDataSet *fornecedor);

} // namespace purchasing::convites

} // namespace korva

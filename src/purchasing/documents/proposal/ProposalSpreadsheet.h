#pragma once
// The proposal as a spreadsheet the supplier fills in and sends back (the e-mail
// attachment "COTACAO.xlsx"): one sheet "Proposta" with the proposal's header block
// (company, process, supplier, buyer, delivery date), the item table and the supply
// conditions.
//
// Item table, one row per material: ITEM, PRODUTO, QTDE, UND, IMPOSTO, MARCA, VALOR UNIT.,
// VALOR TOTAL, PRAZO ENTR., CÓD. INTERNO, OBSERVAÇÃO. Count, quantity and code are numeric
// cells; the total is the quantity times the unit value. The sheet is protected without a
// password: only the cells the supplier fills in (tax, brand, unit value, delivery term and
// the conditions below the table) are unlocked, and they are highlighted.

#include <QString>

namespace korva {

class TDataSet;

namespace purchasing {

// File name of the spreadsheet attachment.
inline constexpr const char *NomePlanilhaProposta = "COTACAO.xlsx";

// Writes the proposal rows (SqlProposta, open) as a spreadsheet into `arquivo`; its
// working files go to the same folder. Throws EDatabaseError when the file cannot be
// written.
void GravaPlanilhaProposta(TDataSet *Q_Proposta, const QString &arquivo);

} // namespace purchasing

} // namespace korva

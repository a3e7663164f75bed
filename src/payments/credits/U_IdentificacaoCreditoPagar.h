#pragma once
// "Identificação Crédito Fornecedor": the holder of the credit dataset Q_Credito that the
// read-only view of a credit (TF_IdentificacaoCreditoPagarDetalhe, created with the list)
// shows. In this module the list itself is never shown: AbreDetalheCredito opens the view
// of one credit.
//
//   AbreDetalheCredito(owner, codigoFornecedor, dataCredito, idCredito);

#include "framework/C_EntryGrid.h"

#include <QDateTime>
#include <QVariant>

namespace korva {

class TDataSource;
class TQuery;
class TUpdateSQL;
class TF_IdentificacaoCreditoPagarDetalhe;

class TF_IdentificacaoCreditoPagar : public TF_EntryGrid2
{
    Q_OBJECT
public:
    explicit TF_IdentificacaoCreditoPagar(QWidget *parent = nullptr);
    ~TF_IdentificacaoCreditoPagar() override;

    TQuery *Q_Credito = nullptr;
    TUpdateSQL *Upd_Credito = nullptr; // its only statement changes nothing
    TDataSource *DS_Credito = nullptr;
    TF_IdentificacaoCreditoPagarDetalhe *Detalhe = nullptr;

    // Binds Q_Credito to one credit (supplier, date, key), without the pending and
    // identified sections, and opens it.
    void AbreCredito(const QVariant &codigoFornecedor, const QDateTime &dataCredito, const QVariant &idCredito);

    void retranslateUi() override;
};

extern TF_IdentificacaoCreditoPagar *F_IdentificacaoCreditoPagar;

// The "&Detalhes" of a credit list: shows the read-only view of the credit modally and
// releases both windows afterwards, also on failure.
void AbreDetalheCredito(
    QWidget *owner, const QVariant &codigoFornecedor, const QDateTime &dataCredito, const QVariant &idCredito);

} // namespace korva

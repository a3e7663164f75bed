#pragma once
// Rules of a purchase request shared by the request list and its editor, without widgets:
// the list's statement by state, the blocked-material test, the state colour of a row and
// the write-off ("baixa") of a set of requests.

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

namespace korva::solicitacoes {

// Statement of the request list. With the write-off feature the state terms are built on
// the write-off date and a sixth parameter BAIXADA lists the written-off requests.
QString SqlSolicitacaoCompra(bool comBaixa);

// True when the latest entry of the material's block history is a block ("B").
bool Material_Bloqueado(qint64 codigoMaterial);

// What the colour of a row depends on.
struct EstadoLinha
{
    QString aprovado; // "P", "S", "N"
    bool temDataAprovacao = false;
    qint64 numeroProcesso = 0; // 0: none
    qint64 ordemCompra = 0;
    bool baixada = false; // DATA_BAIXA set
};
// Text colour of a row; an invalid colour means the grid's default.
QColor CorDaSolicitacao(const EstadoLinha &e, bool usaBaixa);

// The request numbers of the write-off box ("12,15, 18"): each item must be a whole
// positive number; ok is false (and the list empty) when one is not.
QList<qint64> NumerosDaBaixa(const QString &lista, bool *ok);

// The listed request numbers that are already in a purchase process (written off they
// would leave the process with a material nobody asks for any more).
QList<qint64> EmProcesso(const QList<qint64> &numeros);

// Writes the write-off (baixar true: date and user) or removes it (false) for the listed
// request numbers, each bound as its own value; a request in a purchase process is never
// written off. Returns the rows changed.
int GravaBaixa(const QList<qint64> &numeros, bool baixar);

} // namespace korva::solicitacoes

/*
 * Builds the SQL text for test processes and suppliers and opens the workspace window on one of
 * them. The functions process and supplier only return statements, which the test has to run
 * before it creates a Workspace for the same number. All keys derive from that number, so the
 * parts find each other without passing ids around: the supplier rows point to the quotation that
 * process inserts, and Workspace queries that process again.
 */
#pragma once
// Processes, suppliers and a shown workspace for the tests of the supplier panels and of
// the workspace's grids.

#include "PurchasingFixture.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

#include "data/TDataSet.h"
#include "data/TField.h"

#include <QApplication>
#include <QWidget>

using namespace korva;

namespace panelstest {

// Process 2000/(90000 + numero) with its quotation (id = the same number) and requests.
inline QString process(int numero, const QList<int> &materiais)
{
    // With p = 90005 the requests are numbered 900051, 900052 and so on. An eleventh material
    // would get 900061, the first request of the next process.
    const int p = PurchasingFixture::Base + numero;
    QString sql =
        QStringLiteral("insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao,"
                       " situacao, codigo_usuario, codigo_empresa, sequencial_local_entrega)"
                       " values (2000, %1, '2000-03-01', 'TESTE', 'D', 'POSTGRES', 1, 1);"
                       "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)"
                       " values (%1, 2000, %1);")
            .arg(p);
    int k = 0;
    for (int m : materiais)
        sql += QStringLiteral(
            "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao,"
            " codigo_empresa, data, codigo_material, quantidade, aprovado, ano_processo, numero_processo)"
            " values (2000, %1, 1, '2000-02-01', %2, 10, 'S', 2000, %3);")
                   .arg(p * 10 + ++k)
                   .arg(m)
                   .arg(p);
    return sql;
}

// Supplier at a position of a process (key = process * 100 + position) with a row per material.
inline QString supplier(
    int numero, int position, int fornecedor, const QList<int> &materiais, const QString &extra = {})
{
    // With p = 90005, position 2 has the key 9000502. Positions have to stay below 100 to keep
    // clear of the next process's keys.
    const int p = PurchasingFixture::Base + numero;
    QString sql =
        QStringLiteral("insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
                       " id_cotacao_compra, codigo_fornecedor, ordem, codigo_moeda) values (%1, %2, %3, %4, 1);")
            .arg(p * 100 + position)
            .arg(p)
            .arg(fornecedor)
            .arg(position);
    // `extra` is the inside of a set clause, such as a column = value list. It runs before the
    // item rows are inserted.
    if (!extra.isEmpty())
        sql +=
            QStringLiteral("update korva_mat.cotacao_compra_fornecedor set %1 where id_cotacao_compra_fornecedor = %2;")
                .arg(extra)
                .arg(p * 100 + position);
    // The position doubles as the unit price: position 2 costs 2 and totals 10 * 2 = 20, so the
    // lower position is the cheaper supplier.
    for (int m : materiais)
        sql += QStringLiteral(
            "insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material,"
            " codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario, valor_total)"
            " values (%1, %2, 'KG', 10, 10, %3, %4);")
                   .arg(p * 100 + position)
                   .arg(m)
                   .arg(position)
                   .arg(position * 10);
    return sql;
}

// The workspace over one process row (the row the list would hand it), shown offscreen.
struct Workspace
{
    // Declared before the window, which keeps a pointer to it in MainTable, so that it is
    // destroyed after the window.
    TQuery processo;
    TF_CotacaoCompraDetalhe w;
    explicit Workspace(int numero)
    {
        processo.SetDatabaseName(QStringLiteral("Data_Base"));
        processo.SQL.SetText(QStringLiteral(
            "select p.ano_processo, p.numero_processo, p.descricao, p.data_abertura, p.codigo_empresa,"
            "       p.sequencial_local_entrega, p.redespacho, null::varchar descricao_local,"
            "       p.ano_processo || '/' || p.numero_processo processo_compra, null::varchar ordem_compra,"
            "       c.id_cotacao_compra"
            "  from korva_mat.processo_compra p"
            "  join korva_mat.cotacao_compra c on c.ano_processo = p.ano_processo and c.numero_processo = "
            "p.numero_processo"
            " where p.numero_processo = :numero"));
        // The query is open before the window gets it and is shown.
        abre(numero);
        w.MainTable = &processo;
        w.resize(1200, 800);
        w.show();
        QApplication::processEvents();
    }
    void abre(int numero)
    {
        // Closed first so that the new parameter takes effect with the next Open.
        processo.Close();
        processo.ParamByName(QStringLiteral("numero"))->SetAsFloat(PurchasingFixture::Base + numero);
        processo.Open();
    }
    // Shows the window again for another process, as the list does.
    void mostra(int numero)
    {
        // Hidden before the query changes, so that the show below is a real one; show on a visible
        // window would do nothing.
        w.hide();
        abre(numero);
        w.show();
        QApplication::processEvents();
    }
    template<typename T = QObject> T *c(const QString &name) const
    {
        // Null when the component found is not a T.
        return qobject_cast<T *>(w.BuscaComponenteFornecedor(name));
    }
    QWidget *wc(const char *base, int n) const
    {
        // wc("cxGridFor", 2) looks up "cxGridFor_2".
        return c<QWidget>(QString::fromLatin1(base) + QLatin1Char('_') + QString::number(n));
    }
};

} // namespace panelstest

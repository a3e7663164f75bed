#pragma once
// A small libpq connection for the server-routine tests: statements whose failure is
// the point of the test, session-private state across two connections, and a buyer
// login that holds only the role korva_user.

#include "TestDatabase.h"

#include <QString>
#include <QStringList>
#include <libpq-fe.h>

namespace core {

class Conn
{
public:
    Conn(const TestDatabase &db, const QString &user = QStringLiteral("postgres")) : m_conn(db.connect(user)) { }
    ~Conn() { PQfinish(m_conn); }
    Conn(const Conn &) = delete;
    Conn &operator=(const Conn &) = delete;

    bool ok() const { return PQstatus(m_conn) == CONNECTION_OK; }
    PGconn *handle() const { return m_conn; }

    // Runs one statement; an empty string on success, else the server's full error text.
    QString run(const QString &sql)
    {
        PGresult *r = PQexec(m_conn, sql.toUtf8().constData());
        const ExecStatusType st = PQresultStatus(r);
        QString err;
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
            err = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
        return err;
    }

    // Primary message of the error a statement raises (empty when it succeeds).
    QString errorOf(const QString &sql)
    {
        PGresult *r = PQexec(m_conn, sql.toUtf8().constData());
        const ExecStatusType st = PQresultStatus(r);
        QString err;
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
            err = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        PQclear(r);
        return err;
    }

    // First column of every row (null as "<null>"); an error gives "ERROR: " + message.
    QStringList column(const QString &sql)
    {
        PGresult *r = PQexec(m_conn, sql.toUtf8().constData());
        QStringList out;
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            out << QStringLiteral("ERROR: ") + QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        } else {
            for (int i = 0; i < PQntuples(r); ++i)
                out << (PQgetisnull(r, i, 0) ? QStringLiteral("<null>") : QString::fromUtf8(PQgetvalue(r, i, 0)));
        }
        PQclear(r);
        return out;
    }

    QString scalar(const QString &sql)
    {
        const QStringList c = column(sql);
        return c.isEmpty() ? QStringLiteral("<no row>") : c.first();
    }

    // Text parameter query ($1), first column of the first row.
    QString scalar1(const QString &sql, const QString &param)
    {
        const QByteArray p = param.toUtf8();
        const char *values[1] = {p.constData()};
        PGresult *r = PQexecParams(m_conn, sql.toUtf8().constData(), 1, nullptr, values, nullptr, nullptr, 0);
        QString out;
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            out = QStringLiteral("ERROR: ") + QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        else if (PQntuples(r) == 0)
            out = QStringLiteral("<no row>");
        else
            out = PQgetisnull(r, 0, 0) ? QStringLiteral("<null>") : QString::fromUtf8(PQgetvalue(r, 0, 0));
        PQclear(r);
        return out;
    }

private:
    PGconn *m_conn;
};

// A login role that is only a member of korva_user (cluster-wide, created once).
inline void ensureBuyer(const TestDatabase &db, const QString &name)
{
    db.exec(QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = '%1') then "
                           "create role %1 login in role korva_user; end if; end $$;")
                .arg(name));
}

// Master data shared by the tests: two companies (2 a branch of 1), a family and
// group, materials 10 (UN, also bought by the box CX of 12) and 11, warehouses 1 and
// 2 of company 1 and 3 of company 2, suppliers 100 and 101, currencies 1 (base) and 2.
inline const char *masterData()
{
    return R"SQL(
insert into korva_fis.empresa (codigo_empresa, razao_social) values (1, 'EMPRESA UM');
insert into korva_fis.empresa (codigo_empresa, razao_social, codigo_empresa_matriz) values (2, 'EMPRESA DOIS', 1);
insert into korva_mat.unidade_medida values ('UN', 'Unidade'), ('CX', 'Caixa'), ('KG', 'Quilo');
insert into korva_mat.familia (codigo_familia, nome) values (1, 'FERRAGENS');
insert into korva_mat.grupo (codigo_familia, codigo_grupo, nome) values (1, 1, 'PARAFUSOS'), (1, 2, 'PORCAS');
insert into korva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome)
  values (1, 1, 'CENTRAL'), (2, 1, 'OFICINA'), (3, 2, 'FILIAL');
insert into korva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, codigo_unidade_medida, codigo_almoxarifado)
  values (10, 'PARAFUSO 10MM', 1, 1, 'UN', 1), (11, 'PORCA 10MM', 1, 2, 'UN', 1);
insert into korva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
  values (10, 'CX', 12, 1);
insert into korva_mat.estoque (codigo_empresa, codigo_almoxarifado, codigo_material)
  values (1, 1, 10), (1, 2, 10), (2, 3, 10), (1, 1, 11);
insert into korva_ven.entidade (id_entidade, nome) values (1, 'ACME LTDA'), (2, 'BETA SA');
insert into korva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social, situacao)
  values (100, 1, 'ACME LTDA', 'A'), (101, 2, 'BETA SA', 'B');
insert into korva_mat.material_fornecedor (codigo_material, codigo_fornecedor, nome_material_fornecedor)
  values (10, 100, 'PARAFUSO SEXTAVADO M10');
insert into korva_fin.indice (codigo_indice, descricao, cifra, moeda_base) values (1, 'REAL', 'R$', 1), (2, 'DOLAR', 'US$', 0);
insert into korva_fin.indice_valor (codigo_indice, data, valor)
  values (2, '2026-01-05', 5.10), (2, '2026-01-07', 5.25), (2, '2026-02-01', 5.40);
)SQL";
}

} // namespace core

// Stand-in for the module library: exports the three entry points and writes what it
// was called with, one line per event, to the file named by KORVA_HOST_DOUBLE_LOG.
//
//   load app=1                             the library was loaded (a QApplication exists)
//   DBSync 0 <handle> 0 session=Default status=ok password=yes|no
//   row <NAME>|<C_VALUE>|<N_VALUE>         every row of korva.korva_session at DBSync
//   sql <result>                           first value of KORVA_HOST_DOUBLE_SQL run on the lent
//                                          connection after the rows were consumed
//   sql-none                               (no KORVA_HOST_DOUBLE_SQL)
//   Ex_F_CotacaoCompra 0 modal=1|0
//   window-closed
//   Ex_F_CotacaoCompra-returned
//   Ex_F_SolicitacaoCompra 0 modal=1|0      the request list entry, recorded the same way
//   Ex_F_SolicitacaoCompra-returned
//   LibExit registered=1|0
//
// KORVA_HOST_DOUBLE_HANG=1 keeps the non-modal window open until the host is killed.

#include "data/HandleRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <libpq-fe.h>

#include <cstdint>

using namespace korva;

namespace {

int32_t lentHandle = 0;

void record(const QString &line)
{
    QFile f(qEnvironmentVariable("KORVA_HOST_DOUBLE_LOG"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(line.toUtf8() + '\n');
}

struct LoadRecorder
{
    LoadRecorder()
    {
        record(QStringLiteral("load app=%1").arg(qobject_cast<QApplication *>(QCoreApplication::instance()) ? 1 : 0));
    }
} loadRecorder;

QString firstValue(PGconn *conn, const QByteArray &sql)
{
    PGresult *r = PQexec(conn, sql.constData());
    QString v;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
        v = QString::fromUtf8(PQgetvalue(r, 0, 0));
    else if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
        v = QStringLiteral("error: ") + QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
    return v;
}

void openWindow(const QString &entry, const QString &title, int32_t a, bool modal)
{
    record(QStringLiteral("%1 %2 modal=%3").arg(entry).arg(a).arg(modal ? 1 : 0));
    if (modal) {
        QDialog dialog;
        dialog.setWindowTitle(title);
        QTimer::singleShot(50, &dialog, &QDialog::accept);
        dialog.exec();
        record(QStringLiteral("window-closed"));
    } else {
        auto *window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(title);
        QObject::connect(window, &QObject::destroyed, [] { record(QStringLiteral("window-closed")); });
        window->show();
        if (qEnvironmentVariable("KORVA_HOST_DOUBLE_HANG") != QLatin1String("1"))
            QTimer::singleShot(50, window, &QWidget::close);
    }
    record(entry + QStringLiteral("-returned"));
}

} // namespace

extern "C" {

void DBSync(int32_t a, int32_t handle, int32_t c)
{
    lentHandle = handle;
    const auto entry = LookupDbHandle(handle);
    PGconn *conn = entry ? entry->conn : nullptr;
    record(QStringLiteral("DBSync %1 %2 %3 session=%4 status=%5 password=%6")
               .arg(a)
               .arg(handle)
               .arg(c)
               .arg(entry ? entry->session : QStringLiteral("none"))
               .arg(conn && PQstatus(conn) == CONNECTION_OK ? QStringLiteral("ok") : QStringLiteral("bad"))
               .arg(conn && PQpass(conn) && *PQpass(conn) ? QStringLiteral("yes") : QStringLiteral("no")));
    if (!conn)
        return;
    PGresult *r = PQexec(conn, "select name, c_value, n_value from korva.korva_session order by n_value");
    for (int i = 0; PQresultStatus(r) == PGRES_TUPLES_OK && i < PQntuples(r); ++i)
        record(QStringLiteral("row %1|%2|%3")
                   .arg(QString::fromUtf8(PQgetvalue(r, i, 0)), QString::fromUtf8(PQgetvalue(r, i, 1)),
                       QString::fromUtf8(PQgetvalue(r, i, 2))));
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        record(QStringLiteral("row-error %1").arg(QString::fromUtf8(PQresultErrorMessage(r)).trimmed()));
    PQclear(r);
    PQclear(PQexec(conn, "delete from korva.korva_session where name like '*BDE*%'"));
    const QByteArray sql = qgetenv("KORVA_HOST_DOUBLE_SQL");
    record(sql.isEmpty() ? QStringLiteral("sql-none") : QStringLiteral("sql ") + firstValue(conn, sql));
}

void Ex_F_CotacaoCompra(int32_t a, bool modal)
{
    openWindow(QStringLiteral("Ex_F_CotacaoCompra"), QStringLiteral("Compra de Suprimentos"), a, modal);
}

void Ex_F_SolicitacaoCompra(int32_t a, bool modal)
{
    openWindow(QStringLiteral("Ex_F_SolicitacaoCompra"), QStringLiteral("Solicitação de Compra"), a, modal);
}

void LibExit()
{
    record(QStringLiteral("LibExit registered=%1").arg(LookupDbHandle(lentHandle) ? 1 : 0));
}

} // extern "C"

#pragma once
// Many buyers on one quotation at once. Each session is a child process of the calling
// program with its own database connection (the data layer keeps one connection per
// process, "Data_Base"), working through the quotation layer: typing prices into its own
// and into shared cells, closing and reopening suppliers, computing and clearing the
// winners, adding suppliers. Each session writes one line per action (what, on what,
// and whether it was done or refused with which message); a detected deadlock is retried.
//
// Afterwards the database is checked against those lines: every price a session saw
// written is in the item's change log, no refused one is, and each item holds the last
// price written to it; each item total and supplier total equals a fresh computation;
// positions run 1..N; each supplier's closing state is what its successful changes left;
// recorded winners are those a fresh computation gives; every refusal came with one of
// the system's messages.

#include <QString>
#include <QStringList>

namespace concurrency {

struct Cenario
{
    QString conninfo; // the database (a demo database)
    int sessoes = 20; // sessions at once
    int acoes = 25;   // actions per session
    quint32 semente = 20260418;
    int processo = 95001; // process 2000/processo, quotation id = processo
};

struct Resultado
{
    int sessoesConcluidas = 0;
    int acoes = 0;
    int precosGravados = 0;
    int recusas = 0;
    int deadlocks = 0; // detected by the server and retried by the session
    int encerramentos = 0;
    int apuracoes = 0;
    int cancelamentos = 0;
    int inclusoes = 0;
    int perdidas = 0;  // prices a session saw written that are not in the change log
    int fantasmas = 0; // prices in the change log that no session saw written
    qint64 milissegundos = 0;
    QStringList falhas; // what does not hold, one line each
};

// The quotation the sessions work on: process 2000/processo of company 1 with requests for
// four materials and six suppliers at positions 1 to 6, all open, every price 0.
QString SqlCenario(const Cenario &c);

// Runs the sessions of the scenario as child processes of `programa` (which must hand the
// arguments after "--sessao" to ExecutaSessao) and checks what they left; a session still
// running after `limiteMs` is ended and reported.
Resultado Executa(const Cenario &c, const QString &programa, int limiteMs);

// The child's side: connects, runs its actions and writes its lines to standard output.
// Returns the process's exit code.
int ExecutaSessao(const QStringList &argumentos);

} // namespace concurrency

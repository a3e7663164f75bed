// Hostile input where the user types: the word of the search dialogs, the participant
// searches, every value box and the criterion of the filter builders, the criteria rows of
// the grid filter and the numeric edit. A seeded generator mixes quotes, semicolons,
// comments, backslashes, NUL, parameter and format markers, statements to inject, unicode
// and huge texts, for a bounded number of rounds. Afterwards: the program is alive, the
// server log of the program's session holds only reading statements, no table of the
// database changed, and the trap routine never ran.
//
// KORVA_FUZZ_SEED chooses the seed (printed at the start and in every failure).

#include "PurchasingFixture.h"

#include "framework/controls/NumEdit.h"
#include "framework/search/C_FiltroGlobal.h"
#include "framework/search/C_FiltroGlobal2.h"
#include "framework/search/C_PesquisaGlobal.h"
#include "framework/search/C_PesquisaGlobal2.h"
#include "framework/search/C_PesquisaGlobal5.h"
#include "framework/search/FilterSql.h"
#include "framework/search/SearchCommon.h"
#include "purchasing/dialogs/participants/U_CotacaoCompraDetalheParticipante.h"

#include "data/TDataSet.h"
#include "data/TField.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <functional>

using namespace korva;

namespace {

// Hostil makes the texts, Banco::escreve or digita puts them into a box, and a hook set with
// SetModalHook plays the user inside the dialogs that Open and Filtro bring up. Banco takes a
// fingerprint of the tables and a position in the server log before a window is driven, and
// confere compares both afterwards. The number of rounds scales from this constant: up to 40 for a
// search dialog, 80 shared by the two participant searches, 160 for the numeric edit, and up to 10
// tries in each of the 16 filter builder windows.
constexpr int kRodadas = 40; // rounds per window

// The seeded source of hostile texts.
class Hostil
{
public:
    // The same seed gives the same texts only while the draws keep their order and ranges. Adding
    // a draw, or a piece to the list in peca, changes what an already reported seed produces.
    explicit Hostil(quint32 seed) : m_rng(seed) { }

    // Any hostile text (may be huge, may hold NUL and control characters).
    QString texto()
    {
        QString s;
        // One to four parts are joined. Of 20 draws, 14 give a piece from the list, 4 give one to
        // twelve random characters, one gives a run of 1000 to 120999 equal letters, and one gives
        // up to two NULs followed by control characters.
        const int partes = 1 + int(m_rng.bounded(4));
        for (int i = 0; i < partes; ++i) {
            const int r = int(m_rng.bounded(20));
            if (r < 14)
                s += peca();
            else if (r < 18)
                s += unicode(1 + int(m_rng.bounded(12)));
            else if (r < 19)
                s += QString(1000 + int(m_rng.bounded(120000)), QChar(QLatin1Char('A' + char(m_rng.bounded(26)))));
            else
                s += QString(int(m_rng.bounded(3)), QChar(0)) + QStringLiteral("\x01\x1b[0m\x7f");
        }
        ++m_gerados;
        return s;
    }
    // A hostile text that a person could type (short, printable).
    QString digitavel()
    {
        QString s;
        const int partes = 1 + int(m_rng.bounded(3));
        for (int i = 0; i < partes; ++i)
            s += m_rng.bounded(5) == 0 ? unicode(1 + int(m_rng.bounded(6))) : peca();
        // Pieces such as the tab and the line break lose their control characters here, so the
        // result can be empty. escreve relies on this removal to send these texts as key events.
        s.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")));
        ++m_gerados;
        return s.left(120);
    }
    // An empty list gives 0 instead of a draw, so callers can pass the count of a combo box or
    // list without checking it first. For n above 0 the result lies in 0 to n - 1.
    int escolhe(int n) { return n <= 0 ? 0 : int(m_rng.bounded(n)); }
    // Counts texts, not draws: escolhe leaves it alone. Together with the seed it tells in a
    // failure message how far the run had come.
    int gerados() const { return m_gerados; }

private:
    QString peca()
    {
        // Every entry is equally likely. Several are fragments that only become a statement when
        // joined with their neighbours, and the rl_armadilha entries call the trap that Banco
        // creates, so text that is executed instead of being treated as a value can leave a trace.
        static const QStringList pecas {
            QStringLiteral("'"),
            QStringLiteral("''"),
            QStringLiteral("\""),
            QStringLiteral(";"),
            QStringLiteral("--"),
            QStringLiteral("/*"),
            QStringLiteral("*/"),
            QStringLiteral("\\"),
            QStringLiteral("\\'"),
            QStringLiteral("%"),
            QStringLiteral("_"),
            QStringLiteral("%s%n%x%p"),
            QStringLiteral("{0}%1%2"),
            QStringLiteral("$1"),
            QStringLiteral("$$"),
            QStringLiteral("$q$"),
            QStringLiteral(":WordSearch"),
            QStringLiteral(":pParametro"),
            QStringLiteral(":1"),
            QStringLiteral("::"),
            QStringLiteral("'; drop table korva_mat.fornecedor; --"),
            QStringLiteral("'); delete from korva_mat.material; --"),
            QStringLiteral("' or '1'='1"),
            QStringLiteral("1 or 1=1"),
            QStringLiteral("') or ('1'='1"),
            QStringLiteral("'||public.rl_armadilha()||'"),
            QStringLiteral("public.rl_armadilha()"),
            QStringLiteral("(select public.rl_armadilha())"),
            QStringLiteral("1); select public.rl_armadilha(); --"),
            QStringLiteral("\" or public.rl_armadilha() or \""),
            QStringLiteral("1 union select null, null --"),
            QStringLiteral("E'\\x00'"),
            QStringLiteral("\\x00"),
            QStringLiteral("pg_sleep(0)"),
            QStringLiteral("1e309"),
            QStringLiteral("-1e309"),
            QStringLiteral("NaN"),
            QStringLiteral("Infinity"),
            QStringLiteral("99999999999999999999999999999999999999999999"),
            QStringLiteral("-0"),
            QStringLiteral("0x1F"),
            QStringLiteral("1.234,56"),
            QStringLiteral("1,5"),
            QStringLiteral("31/02/2020"),
            QStringLiteral("00/00/0000"),
            QStringLiteral("01/01/10000"),
            QStringLiteral("DD/MM/AAAA"),
            QStringLiteral("12:61"),
            QStringLiteral(" "),
            QStringLiteral("ação"),
            QStringLiteral("ÇÃO"),
            QStringLiteral("\u202eabc"),
            QStringLiteral("\U0001F600"),
            QStringLiteral("\u00a0"),
            QStringLiteral(","),
            QStringLiteral("("),
            QStringLiteral(")"),
            QStringLiteral("\t"),
            QStringLiteral("\r\n"),
        };
        return pecas.at(int(m_rng.bounded(pecas.size())));
    }
    QString unicode(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i) {
            // Four equally likely ranges: printable ASCII 0x20 to 0x7E, 0xA0 to 0x2F9F, a single
            // surrogate unit 0xD800 to 0xDFFF, and 0x10000 to 0x3FFFF. The last takes two UTF-16
            // units, so n characters can give a string of up to 2n units.
            const int r = int(m_rng.bounded(4));
            if (r == 0)
                s += QChar(char16_t(0x20 + m_rng.bounded(0x5f)));
            else if (r == 1)
                s += QChar(char16_t(0xa0 + m_rng.bounded(0x2f00)));
            else if (r == 2)
                s += QChar(char16_t(0xd800 + m_rng.bounded(0x800))); // a lone surrogate half
            else
                s += QString::fromUcs4(std::u32string(1, char32_t(0x10000 + m_rng.bounded(0x30000))).c_str(), 1);
        }
        return s;
    }
    QRandomGenerator m_rng;
    int m_gerados = 0;
};

// Types text with real key events: printable ASCII through its keys, anything else as a
// key event carrying the text (as an input method sends it).
void digita(QWidget *w, const QString &texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            QTest::keyClick(w, char(c.unicode()));
            continue;
        }
        QString t(c);
        // A surrogate pair goes out in one event, and the index steps over its second half. Sent
        // apart, the halves would reach the box as two broken characters. A half without its
        // partner is still sent alone, on purpose, as part of the hostile input.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate())
            t += texto.at(++i);
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, t, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, t, Qt::NoModifier);
    }
}

quint32 semente()
{
    bool ok = false;
    // An unset, empty, negative, too large or non-decimal value leaves ok false and selects the
    // fixed default, so a run without the variable is repeatable too.
    const quint32 s = qEnvironmentVariable("KORVA_FUZZ_SEED").toUInt(&ok);
    return ok ? s : 20240611u;
}

// The statements the server logged for one session from the moment this object was made.
class DiarioDoServidor
{
public:
    // Remembers the present size of the log, so whatever was written earlier stays out of the
    // check. The pid is that of the server process behind one connection, which separates its
    // lines from those of other sessions in the same log.
    explicit DiarioDoServidor(int pid)
        : m_pid(pid), m_caminho(TestDatabase::clusterHost() + QStringLiteral("/server.log")),
          m_inicio(QFileInfo(m_caminho).size())
    { }
    QStringList comandos() const
    {
        QFile f(m_caminho);
        // An unreadable log is returned as if it were a statement. Its text does not begin with a
        // reading keyword, so naoLeitura reports it and the check fails instead of passing on an
        // empty list.
        if (!f.open(QIODevice::ReadOnly) || !f.seek(m_inicio))
            return {QStringLiteral("(server log unreadable: %1)").arg(m_caminho)};
        // Matches the head of a log entry and captures the pid, the severity and the message. An
        // entry with "[4321] LOG:  statement: select 1" gives 4321, LOG and "statement: select 1",
        // from which "select 1" is kept.
        static const QRegularExpression inicio(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d(?:\\.\\d+)? \\S+ \\[(\\d+)\\] (\\w+):  (.*)$"));
        QStringList out;
        // Tells whether the entry being read is a statement of this session. Any other head, such
        // as an ERROR or a DETAIL, sets it to false, so that the continuation lines of that entry
        // are not added to the last statement.
        bool nosso = false;
        for (const QByteArray &linha : f.readAll().split('\n')) {
            const QString l = QString::fromUtf8(linha);
            const QRegularExpressionMatch m = inicio.match(l);
            if (m.hasMatch()) {
                nosso = m.captured(1).toInt() == m_pid && m.captured(2) == QLatin1String("LOG");
                QString t = m.captured(3);
                if (nosso && (t.startsWith(QLatin1String("statement: ")) || t.startsWith(QLatin1String("execute "))))
                    out << t.section(QLatin1String(": "), 1, -1);
                else
                    nosso = false;
            } else if (nosso && l.startsWith(QLatin1Char('\t')) && !out.isEmpty()) {
                // The server starts the further lines of an entry with a tab. That tab also keeps
                // a line break inside hostile text from passing for a new entry, because the
                // pattern above wants a digit first. It is dropped here to give back the
                // statement's own text.
                out.last() += QLatin1Char('\n') + l.mid(1);
            }
        }
        return out;
    }
    // The logged statements that do not only read.
    QStringList naoLeitura() const
    {
        // Takes away blanks and comments at the start only, so that a statement introduced by a
        // comment is judged by its first keyword. The dot matches line breaks as well, for block
        // comments that span several lines.
        static const QRegularExpression comentarios(
            QStringLiteral("^(\\s+|/\\*.*?\\*/|--[^\\n]*\\n)+"), QRegularExpression::DotMatchesEverythingOption);
        // A list of what is allowed: a statement that begins with anything else counts as a write,
        // and the only SET accepted is the one that makes a transaction read only. A select that
        // calls a writing routine matches here, and the fingerprint and the rl_vigia count in
        // confere cover that case.
        static const QRegularExpression leitura(
            QStringLiteral("^(select\\b|begin\\b|commit\\b|rollback\\b|savepoint\\b|release\\b|show\\b|"
                           "set transaction read only\\b)"),
            QRegularExpression::CaseInsensitiveOption);
        QStringList ruins;
        for (const QString &c : comandos()) {
            QString t = c;
            t.remove(comentarios);
            if (!leitura.match(t).hasMatch())
                ruins << c.left(300);
        }
        return ruins;
    }

private:
    int m_pid;
    QString m_caminho;
    // Must stay declared after m_caminho, since members are initialised in declaration order and
    // this one is computed from the path.
    qint64 m_inicio;
};

// Demo database with the trap routine, statement logging on the program's session and a
// fingerprint of every table.
struct Banco
{
    PurchasingFixture f;
    // Must come before hostil, which is built from it.
    quint32 seed = semente();
    Hostil hostil {seed};
    // A pointer because the log position may only be taken once the constructor body has finished
    // its setup.
    std::unique_ptr<DiarioDoServidor> diario;
    // Fingerprint that confere expects to find again. A test that adds rows of its own has to take
    // it anew before driving its window.
    QString antes;
    // Filtered lists that the server refused to open in filterBuilder. A refusal is an acceptable
    // outcome, so this is counted and not judged.
    int erros = 0;

    Banco()
    {
        // A committed call of rl_armadilha leaves a row in rl_vigia and empties the supplier
        // table. rl_impressao hashes each row, sorts the hashes before joining them, so that the
        // physical order of the rows does not matter, and then hashes the results of all korva and
        // public tables together with their names. An empty table adds an empty hash, and the
        // number of korva tables is appended.
        f.tdb.exec(QStringLiteral(
            "create table public.rl_vigia (n int);"
            "create function public.rl_armadilha() returns boolean language plpgsql volatile as"
            " $$ begin insert into public.rl_vigia values (1); delete from korva_mat.fornecedor; return true; end $$;"
            "create function public.rl_impressao() returns text language plpgsql as $$"
            " declare t record; h text; acc text := ''; begin"
            "  for t in select schemaname s, tablename n from pg_tables"
            "            where schemaname like 'korva%' or schemaname = 'public' order by 1, 2 loop"
            "   execute format('select coalesce(md5(string_agg(md5(x::text), '''' order by md5(x::text))), '''')"
            "                   from %I.%I x', t.s, t.n) into h;"
            "   acc := acc || t.s || '.' || t.n || ':' || h || ';';"
            "  end loop; return md5(acc) || '/' || (select count(*) from pg_tables where schemaname like 'korva%'); "
            "end $$;"));
        f.db->Execute(QStringLiteral("set log_statement = 'all'"));
        antes = impressao();
        // Made last, so that whatever the setup logged lies before its starting position. Logging
        // is switched on for f.db, the connection whose pid is followed, while the helper routines
        // were created through f.tdb.
        diario = std::make_unique<DiarioDoServidor>(PQbackendPID(f.db->Handle()));
        qInfo("hostile input seed: %u (KORVA_FUZZ_SEED)", seed);
    }
    QString impressao() const { return f.tdb.scalar(QStringLiteral("select public.rl_impressao()")); }
    QString contexto(const QString &onde) const
    {
        return QStringLiteral("seed %1, %2, after %3 inputs").arg(seed).arg(onde).arg(hostil.gerados());
    }
    // What must hold after every window: nothing changed, nothing but reading ran.
    void confere(const QString &onde)
    {
        // A failing check returns from this method only and not from the calling test, so the
        // tests call it as their last step.
        QCOMPARE(PQstatus(f.db->Handle()), CONNECTION_OK);
        QVERIFY2(f.tdb.scalar(QStringLiteral("select count(*) from public.rl_vigia")) == QStringLiteral("0"),
            qPrintable(contexto(onde)));
        QVERIFY2(impressao() == antes, qPrintable(contexto(onde)));
        const QStringList ruins = diario->naoLeitura();
        QVERIFY2(ruins.isEmpty(), qPrintable(contexto(onde) + QStringLiteral(": ") + ruins.join(QStringLiteral("\n"))));
        const qsizetype logados = diario->comandos().size();
        // Guards the check above against passing for the wrong reason: if logging were off or the
        // entry pattern no longer matched, the list of writes would be empty as well.
        QVERIFY2(logados >= 5, qPrintable(contexto(onde) + QStringLiteral(": nothing was logged")));
        qInfo("%s: %d hostile inputs, %d statements of the session logged, all reading", qPrintable(onde),
            hostil.gerados(), int(logados));
        // A window that left a transaction open on the program's connection fails here.
        QVERIFY(!f.db->InTransaction());
    }
    // Puts text into a box: typed with real key events when a person could type it.
    void escreve(QLineEdit *e, const QString &texto)
    {
        e->clear();
        e->setFocus();
        // Huge texts and texts with control characters are set in one go, because one key event
        // per character would be far too slow for 100000 letters. An empty text sends no key and
        // leaves the box cleared.
        if (texto.size() <= 120 && !texto.contains(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]"))))
            digita(e, texto);
        else
            e->setText(texto);
    }
};

void pressionaEnter(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Return);
    // Lets events queued by the key run before the caller looks at the window or starts the next
    // round.
    QApplication::processEvents();
}

// Gives the dialogs a number, texts and a timestamp to search and filter on. The timestamp is
// derived from the code, so supplier 101 gets the day 101 days after the base date. There is no
// WHERE or ORDER BY, which lets gridFilter append its own ending.
const QString kFornecedores = QStringLiteral(
    "select F.codigo_fornecedor \"Código\", F.razao_social \"Razão Social\", F.nome_fantasia \"Fantasia\","
    " F.cgc \"CNPJ\", (date '2000-01-01' + F.codigo_fornecedor::int)::timestamp(0) \"Cadastro\""
    " from korva_mat.fornecedor F");

} // namespace

// Each database test builds its own Banco, and numericEdit its own Hostil, from the same seed. A
// test or data row run alone therefore gets the same texts as in a full run.
class TstReliabilityFuzz : public QObject
{
    Q_OBJECT
private slots:
    void searchDialogs_data();
    void searchDialogs();
    void wordSearchDialog();
    void participantSearches();
    void filterBuilder();
    void gridFilter();
    void numericEdit();
    void logCheckSeesWrites();
};

void TstReliabilityFuzz::searchDialogs_data()
{
    QTest::addColumn<int>("variante");
    QTest::newRow("TF_PesquisaGlobal2") << 2;
    QTest::newRow("TF_PesquisaGlobal5") << 5;
}

void TstReliabilityFuzz::searchDialogs()
{
    QFETCH(int, variante);
    Banco b;
    int buscas = 0;
    auto dirige = [&](TF_PesquisaWrapped *d) {
        for (int i = 0; i < kRodadas; ++i) {
            d->ComboBox1->setCurrentIndex(b.hostil.escolhe(d->ComboBox1->count()));
            d->ComboBox2->setCurrentIndex(b.hostil.escolhe(d->ComboBox2->count()));
            QRadioButton *modos[] {d->RadioMaiuscula, d->RadioMinuscula, d->RadioIdentico};
            modos[b.hostil.escolhe(3)]->setChecked(true);
            b.escreve(d->Word_Search, i % 2 ? b.hostil.digitavel() : b.hostil.texto());
            pressionaEnter(d->Word_Search);
            ++buscas;
            if (!d->isVisible())
                break; // a single hit confirmed itself
        }
    };
    // The hook receives every dialog that opens modally meanwhile. Only the search window is
    // driven; any other, such as a message, is shown, hidden and answered with Rejected, so the
    // run does not wait for a person.
    SetModalHook([&](QDialog *d) {
        d->show();
        QApplication::processEvents();
        if (auto *p = dynamic_cast<TF_PesquisaWrapped *>(d))
            dirige(p);
        d->hide();
        return int(QDialog::Rejected);
    });
    if (variante == 2) {
        TF_PesquisaGlobal2 dlg;
        dlg.Open(kFornecedores, 1, 2, 1, pgWordSearch);
    } else {
        TF_PesquisaGlobal5 dlg;
        dlg.Open(kFornecedores, 1, 2, 3, pgWordSearch, QStringLiteral("Razão Social"));
    }
    // The hook holds references to local variables of this test, so it has to be cleared before
    // they go out of scope.
    SetModalHook({});
    // A single hit may close the window early, so the number of searches is not fixed. The check
    // only makes sure that the window was driven at all.
    QVERIFY(buscas > 0);
    b.confere(QStringLiteral("search dialog %1").arg(variante));
}

void TstReliabilityFuzz::wordSearchDialog()
{
    Banco b;
    TF_PesquisaGlobal dlg;
    // The word is bound to a parameter, and one of the hostile pieces is the text :WordSearch
    // itself, which has to stay a value when it is searched for.
    dlg.Query->SQL.Add(QStringLiteral("select codigo_fornecedor \"Código\", razao_social \"Razão Social\""
                                      "  from korva_mat.fornecedor where razao_social like :WordSearch"));
    dlg.ResultField = 1;
    dlg.WordSearch = true;
    int buscas = 0;
    SetModalHook([&](QDialog *d) {
        d->show();
        QApplication::processEvents();
        for (int i = 0; i < kRodadas; ++i) {
            QRadioButton *modos[] {dlg.RadioButton1, dlg.RadioButton2, dlg.RadioButton3};
            modos[b.hostil.escolhe(3)]->setChecked(true);
            b.escreve(dlg.Word_Search, i % 2 ? b.hostil.digitavel() : b.hostil.texto());
            // Rounds 0, 3, 6 and so on use the button and the others use Enter. Against the
            // alternation by two of the text source, both ways of searching meet both kinds of
            // text.
            if (i % 3)
                pressionaEnter(dlg.Word_Search);
            else
                QTest::mouseClick(dlg.B_Pesquisa, Qt::LeftButton);
            ++buscas;
        }
        d->hide();
        return int(QDialog::Rejected);
    });
    dlg.Open();
    SetModalHook({});
    // Each run of the hook adds kRodadas, so equality also shows that it ran exactly once.
    QCOMPARE(buscas, kRodadas);
    b.confere(QStringLiteral("word search dialog"));
}

void TstReliabilityFuzz::participantSearches()
{
    Banco b;
    // Rows for the dialog to work on: a process, its quotation and a request tied to the process.
    // They go in through f.tdb because inserts on f.db would be reported by the log check.
    QVERIFY(b.f.tdb.exec(QStringLiteral(
        "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, situacao,"
        " codigo_usuario, codigo_empresa, sequencial_local_entrega)"
        " values (2000, 90001, '2000-03-01', 'TESTE', 'D', 'POSTGRES', 1, 1);"
        "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)"
        " values (90001, 2000, 90001);"
        "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
        " codigo_material, quantidade, aprovado, ano_processo, numero_processo)"
        " values (2000, 900001, 1, '2000-02-01', 1001, 10, 'S', 2000, 90001);")));
    // The rows just inserted changed the fingerprint. Without taking it again, confere would blame
    // the window for them.
    b.antes = b.impressao();
    TF_CotacaoCompraDetalheParticipante dlg;
    dlg.ano_processo = 2000;
    dlg.numero_processo = 90001;
    dlg.id_cotacao_compra = 90001;
    dlg.show();
    QApplication::processEvents();
    for (int i = 0; i < 2 * kRodadas; ++i) {
        const bool sugerido = i % 2;
        QComboBox *col = sugerido ? dlg.ComboBox1 : dlg.ComboBox3;
        QComboBox *op = sugerido ? dlg.ComboBox2 : dlg.ComboBox4;
        QLineEdit *word = sugerido ? dlg.Word_Search1 : dlg.Word_Search2;
        col->setCurrentIndex(b.hostil.escolhe(col->count()));
        op->setCurrentIndex(b.hostil.escolhe(op->count()));
        // The search alternates with i % 2, so the source of the text must follow another rhythm.
        // With i % 4 each search gets 20 texts of each kind; with i % 2 one search would see only
        // typeable text and the other only the arbitrary kind.
        b.escreve(word, i % 4 < 2 ? b.hostil.digitavel() : b.hostil.texto());
        pressionaEnter(word);
    }
    QVERIFY(dlg.isVisible());
    dlg.close();
    b.confere(QStringLiteral("participant searches"));
}

void TstReliabilityFuzz::filterBuilder()
{
    Banco b;
    // Declared after b so that it is destroyed first, while the database is still there.
    TQuery lista;
    lista.SetDatabaseName(QStringLiteral("Data_Base"));
    lista.SQL.Add(kFornecedores);
    lista.Open();
    const QString original = lista.SQL.Text();
    // Answers the prompts for a value that the operator buttons raise: two in three with typeable
    // text, one in three with arbitrary text.
    korva::search::SetInputResponder([&](const QString &, const QString &, QString &value) {
        value = b.hostil.escolhe(3) ? b.hostil.digitavel() : b.hostil.texto();
        return true;
    });
    int oks = 0;
    for (int janela = 0; janela < 16; ++janela) {
        TF_FiltroGlobal filtro;
        filtro.SQL_MAINTABLE = original;
        SetModalHook([&](QDialog *d) {
            d->show();
            QApplication::processEvents();
            QPushButton *operadores[] {filtro.B_Igual, filtro.B_Diferente, filtro.B_Menor, filtro.B_MenorIgual,
                filtro.B_Maior, filtro.B_MaiorIgual, filtro.B_IniciadoPor, filtro.B_Contendo, filtro.B_FinalizadoPor,
                filtro.B_Periodo, filtro.B_E, filtro.B_OU, filtro.B_AbreParenteses, filtro.B_FechaParenteses};
            for (int i = 0; i < kRodadas / 4; ++i) {
                filtro.B_Limpar->click();
                filtro.ListFieldWhere->setCurrentRow(b.hostil.escolhe(filtro.ListFieldWhere->count()));
                // The limit is drawn anew on every pass. The first click always happens, a second
                // with chance 2/3 and a third, after a second, with chance 1/3, so there are one
                // to three clicks. Moving the draw out of the loop would change what each seed
                // produces.
                for (int k = 0; k < 1 + b.hostil.escolhe(3); ++k)
                    operadores[b.hostil.escolhe(int(std::size(operadores)))]->click();
                if (b.hostil.escolhe(4) == 0) {
                    // the criterion typed by hand
                    filtro.MemoWhere->setFocus();
                    const QString t = b.hostil.digitavel();
                    digita(filtro.MemoWhere, t);
                }
                QApplication::processEvents();
                filtro.B_OK->click();
                ++oks;
                // A criterion that was not accepted leaves the window open for the next try, which
                // starts by clearing it. An accepted one ends this window.
                if (d->result() == QDialog::Accepted)
                    break;
            }
            const int r = d->result();
            d->hide();
            return r;
        });
        const QString resultado = filtro.Filtro(&lista, false);
        SetModalHook({});
        QVERIFY(!resultado.isEmpty());
        // The list itself is reopened only with a criterion that ran read-only.
        if (resultado.compare(lista.SQL.Text(), Qt::CaseInsensitive) != 0) {
            try {
                // The scope lives inside the try block, so it has ended, also after an exception,
                // when the original list is reopened below.
                korva::search::ReadOnlyScope somenteLeitura(b.f.db.get());
                lista.Close();
                lista.SQL.SetText(resultado);
                lista.Open();
            } catch (const EDatabaseError &) {
                ++b.erros;
            }
            lista.Close();
            // Puts the plain list back, so that the next window starts from the same statement and
            // not from the last criterion.
            lista.SQL.SetText(original);
            lista.Open();
        }
    }
    korva::search::SetInputResponder({});
    QVERIFY(oks > 0);
    b.confere(QStringLiteral("filter builder"));
}

void TstReliabilityFuzz::gridFilter()
{
    Banco b;
    TQuery lista;
    lista.SetDatabaseName(QStringLiteral("Data_Base"));
    lista.SQL.SetText(kFornecedores + QStringLiteral("\n/* Clausula WHERE */\n/* Clausula ORDER BY */\norder by 1"));
    lista.Open();
    static const QStringList operadores {QStringLiteral("CONTENDO"), QStringLiteral("DENTRO"),
        QStringLiteral("DIFERENTE"), QStringLiteral("ENTRE"), QStringLiteral("FINALIZADO"), QStringLiteral("IGUAL"),
        QStringLiteral("INICIADO"), QStringLiteral("MAIOR"), QStringLiteral("MAIOR IGUAL"), QStringLiteral("MENOR"),
        QStringLiteral("MENOR IGUAL"), QStringLiteral("NULO")};
    QStringList campos;
    for (int i = 0; i < lista.FieldCount(); ++i)
        campos << lista.Fields(i)->FieldName();
    int rodadas = 0;
    for (int i = 0; i < kRodadas; ++i) {
        TF_FiltroGlobal2 filtro;
        SetModalHook([&](QDialog *d) {
            d->show();
            QApplication::processEvents();
            TQuery *c = filtro.Q_Criterio;
            const int linhas = 1 + b.hostil.escolhe(3);
            for (int k = 0; k < linhas; ++k) {
                c->Append();
                c->FieldByName(QStringLiteral("CONECTOR"))
                    ->SetAsString(b.hostil.escolhe(2) ? QStringLiteral("E") : QStringLiteral("OU"));
                // One field name in eight is hostile text instead of a column of the list.
                c->FieldByName(QStringLiteral("CAMPO"))
                    ->SetAsString(
                        b.hostil.escolhe(8) ? campos.at(b.hostil.escolhe(int(campos.size()))) : b.hostil.digitavel());
                c->FieldByName(QStringLiteral("OPERADOR"))
                    ->SetAsString(operadores.at(b.hostil.escolhe(int(operadores.size()))));
                const QString o = c->FieldByName(QStringLiteral("OPERADOR"))->AsString();
                // NULO gets no value and ENTRE gets two; the other operators get one. The operator
                // is read back from the row, so the values follow what the row really holds.
                if (o != QLatin1String("NULO"))
                    c->FieldByName(QStringLiteral("VALOR1"))->SetAsString(b.hostil.texto().left(40));
                if (o == QLatin1String("ENTRE"))
                    c->FieldByName(QStringLiteral("VALOR2"))->SetAsString(b.hostil.texto().left(40));
                RunGuarded([&] { c->Post(); });
                // A row that could not be posted is still being edited. It is thrown away so that
                // the next Append, or the OK click, does not meet a pending row.
                if (c->State() != dsBrowse)
                    c->Cancel();
            }
            filtro.B_OK->click();
            ++rodadas;
            const int r = d->result();
            d->hide();
            return r;
        });
        filtro.Filtro(&lista);
        SetModalHook({});
        // Whatever became of the criteria, the list must be open again after Filtro returns.
        QVERIFY2(lista.Active(), qPrintable(b.contexto(QStringLiteral("grid filter"))));
    }
    QCOMPARE(rodadas, kRodadas);
    b.confere(QStringLiteral("grid filter"));
}

void TstReliabilityFuzz::numericEdit()
{
    const quint32 seed = semente();
    Hostil hostil(seed);
    TNumEdit edit;
    edit.show();
    QApplication::processEvents();
    for (int i = 0; i < 4 * kRodadas; ++i) {
        // Odd rounds type their text key by key. Even rounds set arbitrary text directly, which is
        // how control characters and huge runs reach this box.
        const QString t = i % 2 ? hostil.digitavel() : hostil.texto();
        edit.clear();
        edit.setFocus();
        if (i % 2)
            digita(&edit, t);
        else
            edit.setText(t);
        pressionaEnter(&edit);
        // What the box holds reads as a finite number or as nothing, never as garbage.
        QString falha;
        try {
            const double v = edit.Value();
            if (!std::isfinite(v))
                falha = QStringLiteral("value %1").arg(v);
            const DecimalExato e = edit.ExactValue();
            // The tolerance is absolute up to 1 and relative above it: 0.5 may differ by 0.000001,
            // and 1234.56 by about 0.0012. The finite test is repeated so that the message about a
            // non-finite value is not overwritten.
            if (std::isfinite(v) && std::fabs(e.ParaDouble() - v) > 1e-6 * std::max(1.0, std::fabs(v)))
                falha = QStringLiteral("exact %1 and double %2 disagree").arg(e.Texto()).arg(v);
        } catch (const EDatabaseError &) {
            // a refusal is fine
        } catch (const std::exception &e) {
            falha = QString::fromUtf8(e.what());
        }
        // The text and the reason are passed in one arg call, which replaces both markers in a
        // single pass. With two calls, a %1 inside the hostile text would be taken for a marker
        // and replaced by the reason. The text is cut because it can hold hundreds of thousands of
        // characters.
        QVERIFY2(falha.isEmpty(),
            qPrintable(QStringLiteral("seed %1, round %2, text %3: %4").arg(seed).arg(i).arg(t.left(200), falha)));
    }
}

// The checks themselves see a write: a statement that changes data is named, and the
// fingerprint changes.
void TstReliabilityFuzz::logCheckSeesWrites()
{
    Banco b;
    // Sent through f.db, the session whose log is read. In SQL null || 'X' stays null, so supplier
    // 101 needs a nome_fantasia for the fingerprint to change.
    b.f.db->Execute(QStringLiteral("update korva_mat.fornecedor set nome_fantasia = nome_fantasia || 'X'"
                                   " where codigo_fornecedor = 101"));
    const QStringList ruins = b.diario->naoLeitura();
    // Exactly one: the update is found, and nothing from the setup of Banco is counted with it.
    QCOMPARE(ruins.size(), 1);
    QVERIFY(ruins.at(0).startsWith(QLatin1String("update korva_mat.fornecedor")));
    QVERIFY(b.impressao() != b.antes);
}

QTEST_MAIN(TstReliabilityFuzz)
#include "tst_reliability_fuzz.moc"

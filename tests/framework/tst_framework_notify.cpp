// The e-mail notification window and the notification queue: address checks, tag
// replacement, file sizes, queuing against the database and the window driven with keys.

#include "framework/notify/NotifyText.h"
#include "framework/notify/U_Notify.h"

#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "framework/search/C_PesquisaGlobal2.h"
#include "TestDatabase.h"

#include "data/DbFormat.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDatabase.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace korva;

namespace {

// The three names belong to entities 101, 102 and 103 of the demo data, in that order.
// fillsSendersAndRecipients compares them with RAZAO_SOCIAL, and the validation texts are built
// from the first, so they must match the stored rows letter for letter, accents included.
const QString Moinho = QStringLiteral("MOINHO SÃO JORGE S.A.");
const QString Cerealista = QStringLiteral("CEREALISTA VALE DO IGUAÇU LTDA");
const QString Usina = QStringLiteral("USINA AÇUCAREIRA SANTA HELENA S.A.");

// The demo database, "Data_Base" connected as the demo buyer, and recorders for the
// message boxes (answers scripted, Yes/OK when none is left).
struct NotifyFixture
{
    // Declared before db because members are destroyed in reverse order: the connection object has
    // to go before the database it is connected to. The constructor also needs tdb ready to ask it
    // for the connection string.
    TestDatabase tdb {TestDatabase::Demo};
    std::unique_ptr<TDatabase> db;
    // Collects the texts of message boxes and also the texts of exceptions that reach the global
    // handler. Comparing it with an empty list therefore shows both that no box appeared and that
    // no exception was reported. kinds gets an entry for boxes only, so the two lists can differ
    // in length.
    QStringList messages;
    QList<MsgKind> kinds;
    QList<MsgAnswer> answers;
    QStringList opened; // files handed to the system's opener

    // Tests build the fixture before the window, because the window is handed no connection and
    // works on the one opened here. Locals are destroyed in reverse order, so the window is also
    // gone before this fixture closes the database.
    NotifyFixture()
    {
        db = std::make_unique<TDatabase>();
        db->SetDatabaseName(QStringLiteral("Data_Base"));
        db->Params = QStringList {QStringLiteral("CONNINFO=") + tdb.conninfo(QStringLiteral("comprador"))};
        db->Open();
        // The responder and the handlers below are global and capture this, so they are valid only
        // while the fixture lives. The destructor has to take them out again.
        SetMessageResponder([this](MsgKind k, const QString &text, MsgButtons buttons) {
            messages << text;
            kinds << k;
            // Scripted answers are used up from the front. Once they run out, a box with just an
            // OK button gets Ok and the others get Yes, so a test that scripts nothing goes
            // straight through the send question.
            if (!answers.isEmpty())
                return answers.takeFirst();
            return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
        });
        SetExceptionHandler([this](std::exception_ptr e) { messages << ExceptionMessage(e); });
        TF_Notify::SetAbridorArquivo([this](const QString &caminho) { opened << caminho; });
    }
    // Empty functions replace the hooks before the object dies, since they would otherwise be
    // called with a dangling this in the next test. The modal hook is reset too: drive installs
    // lambdas that refer to local variables of the test.
    ~NotifyFixture()
    {
        SetMessageResponder({});
        SetModalHook({});
        SetExceptionHandler({});
        TF_Notify::SetAbridorArquivo({});
        db->Close();
    }

    // Wraps the statement as a subquery, so sql must be one complete select without a closing
    // semicolon. The selected columns do not matter, hence the plain "select 1" in the callers.
    int count(const QString &sql) const
    {
        return tdb.scalar(QStringLiteral("select count(*) from (%1) x").arg(sql)).toInt();
    }
    // The demo data may already hold unsent notifications, so the tests take this number first and
    // compare against it afterwards instead of expecting fixed totals.
    int queued() const { return count(QStringLiteral("select 1 from korva.notificacao where enviado = 0")); }

    // The next modal windows are shown and handed to fn; the result is what the window set.
    static void drive(std::function<void(QDialog *)> fn)
    {
        // The hook stays installed until another drive call or the destructor replaces it, so it
        // answers all modal windows opened in between. A QVERIFY that fails inside fn leaves only
        // fn, not the test; the result is then still 0, which the caller sees as a cancelled
        // dialog.
        SetModalHook([fn](QDialog *d) {
            d->show();
            // Lets the show and layout events run first, so that fn finds a window it can focus,
            // click and type into.
            QApplication::processEvents();
            fn(d);
            const int r = d->result();
            d->hide();
            return r;
        });
    }
};

// Tags are added in the given order. The order matters, because of two tags with the same text the
// first one is used.
TEntidade Entidade(int id, const QList<QPair<QString, QString>> &tags = {})
{
    TEntidade e;
    e.idEntidade = id;
    for (const auto &t : tags)
        e.adicionarTag(t.first, t.second);
    return e;
}

// Gives an empty path when the file cannot be opened or not all bytes are written, which callers
// test with isEmpty. The file object closes when the function returns, so the content is on disk
// before the caller reads it.
QString WriteFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

// idEntidade decides who gets the file: 0 means all recipients, another value only the entity with
// that code. The size text is taken from the file here, so it is empty when the path does not
// exist or is relative.
TAnexo Anexo(const QString &nome, const QString &caminho, const QVariant &idEntidade = 0)
{
    TAnexo a;
    a.nomeArquivo = nome;
    a.caminhoArquivo = caminho;
    a.tamanhoArquivo = TF_Notify::getTamanhoArquivoFormatado(caminho);
    a.idEntidade = idEntidade;
    return a;
}

// Builds a notification for process 2 and company 1. The same code serves as record key and as
// entity, which lets the tests recognise the stored rows by their chave. Subject and message still
// hold tags; notificar replaces them when it writes the row.
TNotificacoes Notificacao(int entidade, const QString &nome, const QString &destinatario)
{
    TNotificacoes n;
    n.chave = entidade;
    n.tabela = QStringLiteral("KORVA_MAT.PROCESSO_COMPRA");
    n.remetente = QStringLiteral("compras@korvaalimentos.com.br");
    n.destinatario = destinatario;
    n.assunto = QStringLiteral("Cotação <NUMERO_PROCESSO>");
    n.mensagem = QStringLiteral("Prezado <NOME_VENDEDOR>, anexos: <LISTA_ANEXO>.");
    n.nome = nome;
    n.codigoEmpresa = 1;
    n.idProcesso = 2;
    // <LISTA_ANEXO> is present but without a value, because notificar fills it with the names of
    // the files that go to this entity. With 2024/77 as number, the subject "Cotação
    // <NUMERO_PROCESSO>" is stored as "Cotação 2024/77".
    n.Entidade = Entidade(entidade,
        {{QStringLiteral("<LISTA_ANEXO>"), QString()}, {QStringLiteral("<NUMERO_PROCESSO>"), QStringLiteral("2024/77")},
            {QStringLiteral("<NOME_VENDEDOR>"), QStringLiteral("Vendedor %1").arg(entidade)}});
    return n;
}

// Grid row of the recipient with this code, -1 when there is none.
int RowOf(TF_Notify &w, int codigo)
{
    TQuery *q = w.qryDestinatario;
    const int campo = q->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->Index();
    for (int r = 0; r < q->RowCount(); ++r)
        if (q->RowValue(r, campo).toInt() == codigo)
            return r;
    // fillsSendersAndRecipients relies on this value to show that an entity was left out of the
    // grid. Elsewhere the code is expected to exist, as -1 makes no valid model index.
    return -1;
}

// Reads the dataset behind the grid rather than what the view paints, so it shows whether a tick
// or an edit really reached the data. A null field comes back as an empty string.
QString Cell(TF_Notify &w, int row, const char *field)
{
    TQuery *q = w.qryDestinatario;
    return q->RowValue(row, q->FieldByName(QString::fromLatin1(field))->Index()).toString();
}

// The column is looked up by field name so that the tests do not depend on its position. Column 0
// is the one with the tick box.
int EmailColumn(TF_Notify &w)
{
    return w.grdDestinatariosModel->ColumnOf(QStringLiteral("EMAIL"));
}

} // namespace

// Qt Test runs each slot as a test of its own and calls it once per row of the slot with the same
// name plus _data. The tests that touch the database or the window build their own NotifyFixture;
// those for addresses, tags and sizes call static functions or plain types and need none.
class TstFrameworkNotify : public QObject
{
    Q_OBJECT

private slots:
    // -----------------------------------------------------------------------------------
    // Address check

    void emailValido_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valido");
        QTest::newRow("comum") << "compras@korvaalimentos.com.br" << true;
        // This row and the next fix the minimum length: seven characters are refused even in a
        // correct form, eight are accepted.
        QTest::newRow("7 caracteres") << "a@b.com" << false;
        QTest::newRow("8 caracteres") << "ab@c.com" << true;
        QTest::newRow("curto sem forma") << "abcdefg" << false;
        QTest::newRow("maiúsculas, traço, sublinhado") << "Ana_Paula-Lima@Korva.COM.br" << true;
        QTest::newRow("dois @") << "paulo@souza@moinho.com.br" << false;
        QTest::newRow("sem @") << "paulo.souza.moinho.com.br" << false;
        QTest::newRow("sem ponto") << "paulosouza@moinho" << false;
        QTest::newRow("começa com ponto") << ".paulo@moinho.com.br" << false;
        QTest::newRow("termina com ponto") << "paulo@moinho.com.br." << false;
        QTest::newRow("começa com @") << "@paulomoinho.com.br" << false;
        QTest::newRow("termina com @") << "paulomoinho.com.br@" << false;
        // A dot is fine inside the part before the @, but not directly next to the @ on either
        // side. This row and the next cover the two sides.
        QTest::newRow("ponto antes do @") << "paulo.@moinho.com.br" << false;
        QTest::newRow("ponto depois do @") << "paulo@.moinho.com.br" << false;
        // The semicolon separates addresses within a recipient field, so it must never pass as
        // part of a single address. The field has to be split before its parts are checked here.
        QTest::newRow("ponto e vírgula") << "paulo@moinho.com.br;" << false;
        QTest::newRow("acento") << "joão@moinho.com.br" << false;
        QTest::newRow("cedilha maiúscula") << "GONÇALVES@MOINHO.COM" << false;
        // Mail standards permit a plus sign before the @, but this check accepts a narrower set:
        // letters, digits, dot, hyphen and underscore are the ones the valid rows and the stored
        // addresses get by with.
        QTest::newRow("mais") << "paulo+cotacao@moinho.com.br" << false;
        QTest::newRow("barra") << "paulo/souza@moinho.com.br" << false;
        QTest::newRow("contrabarra") << "paulo\\souza@moinho.com.br" << false;
        QTest::newRow("parênteses") << "paulo(souza)@moinho.com.br" << false;
        QTest::newRow("colchete") << "paulo]@moinho.com.br" << false;
        QTest::newRow("sinais menor maior") << "<paulo@moinho.com.br>" << false;
        QTest::newRow("dois pontos") << "mailto:paulo@moinho.com" << false;
        // The characters here are the free-standing small tilde and, in the next row, the modifier
        // circumflex, not the ASCII signs of the keyboard. They lie outside ASCII, like the
        // ordinal, superscript and section signs below.
        QTest::newRow("til isolado") << QStringLiteral("paulo˜s@moinho.com.br") << false;
        QTest::newRow("circunflexo isolado") << QStringLiteral("pauloˆs@moinho.com.br") << false;
        QTest::newRow("ordinal") << QStringLiteral("paulo1º@moinho.com.br") << false;
        QTest::newRow("sobrescrito") << QStringLiteral("paulo²@moinho.com.br") << false;
        QTest::newRow("parágrafo") << QStringLiteral("paulo§@moinho.com.br") << false;
        QTest::newRow("vazio") << "" << false;
    }
    void emailValido()
    {
        QFETCH(QString, email);
        QFETCH(bool, valido);
        QCOMPARE(TF_Notify::EmailValido(email), valido);
    }

    // -----------------------------------------------------------------------------------
    // Tags

    void substituiVariavelMensagem_data()
    {
        QTest::addColumn<QStringList>("tags"); // tag, value, tag, value...
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("esperado");
        // One tag replaces all its occurrences, not just the first.
        QTest::newRow("várias vezes") << QStringList {"<NUMERO_PROCESSO>", "2024/15"}
                                      << "Processo <NUMERO_PROCESSO> (<NUMERO_PROCESSO>)"
                                      << "Processo 2024/15 (2024/15)";
        // Tags are matched without regard to case in both directions: the list has <Nome_Vendedor>
        // where the text has <nome_vendedor>, and <NUMERO_PROCESSO> where the text has
        // <Numero_Processo>.
        QTest::newRow("outra caixa") << QStringList {"<NUMERO_PROCESSO>", "2024/15", "<Nome_Vendedor>", "Paulo"}
                                     << "Sr. <nome_vendedor>, processo <Numero_Processo>."
                                     << "Sr. Paulo, processo 2024/15.";
        // Inserted values are not searched again. The first tag becomes "<NUMERO_PROCESSO> Ltda"
        // and keeps its brackets, while the tag that was in the original text becomes 2024/15.
        // Replacing tag by tag over the whole text would change both.
        QTest::newRow("valor parece tag")
            << QStringList {"<RAZAO_SOCIAL_FORNECEDOR>", "<NUMERO_PROCESSO> Ltda", "<NUMERO_PROCESSO>", "2024/15"}
            << "<RAZAO_SOCIAL_FORNECEDOR> - <NUMERO_PROCESSO>"
            << "<NUMERO_PROCESSO> Ltda - 2024/15";
        // The value "<NUMERO" followed by the remaining "_PROCESSO>" spells a complete tag in the
        // result. It must stay as it is, because the search goes on behind the replaced tag in the
        // original text and does not look at the result.
        QTest::newRow("valor forma tag com o texto seguinte")
            << QStringList {"<A>", "<NUMERO", "<NUMERO_PROCESSO>", "X"} << "<A>_PROCESSO>"
            << "<NUMERO_PROCESSO>";
        QTest::newRow("tag anterior vence na mesma posição")
            << QStringList {"<LISTA_ANEXO>", "a.pdf; b.xls", "<LISTA_ANEXO>", "c.pdf"} << "Anexos: <LISTA_ANEXO>"
            << "Anexos: a.pdf; b.xls";
        // The order of the list decides, not the length of the tag. At the same position <X> comes
        // first in the list and gives "1", and the Y behind it stays as ordinary text.
        QTest::newRow("tag mais curta primeiro") << QStringList {"<X>", "1", "<X>Y", "2"} << "<X>Y"
                                                 << "1Y";
        // An empty value removes the tag and leaves the text around it untouched, here the space
        // and the full stop.
        QTest::newRow("valor vazio") << QStringList {"<LINK_COTACAO>", ""} << "Link: <LINK_COTACAO>."
                                     << "Link: .";
        // An empty search text would match at every position, so such an entry has to be skipped.
        // The tag after it still works.
        QTest::newRow("tag sem texto ignorada") << QStringList {"", "nada", "<A>", "b"} << "x<A>y"
                                                << "xby";
        QTest::newRow("sem tags") << QStringList {} << "<NUMERO_PROCESSO>"
                                  << "<NUMERO_PROCESSO>";
        QTest::newRow("acentos sem caixa")
            << QStringList {"<CIDADE_EMPRESA>", "São Paulo"} << "Em <cidade_empresa>, <CIDADE_EMPRESA>"
            << "Em São Paulo, São Paulo";
    }
    void substituiVariavelMensagem()
    {
        QFETCH(QStringList, tags);
        QFETCH(QString, original);
        QFETCH(QString, esperado);
        QList<TTag> lista;
        // The row's flat list is read in pairs of tag and value. The condition i + 1 < size keeps
        // the access in range, so a last tag without a value would be dropped.
        for (int i = 0; i + 1 < tags.size(); i += 2)
            lista.append(TTag {tags[i], tags[i + 1]});
        QCOMPARE(TF_Notify::SubstituiVariavelMensagem(lista, original), esperado);
    }

    void tagValuesOfOtherKinds()
    {
        // numbers read with the decimal separator, whole numbers without decimals
        QList<TTag> tags {{QStringLiteral("<N>"), 15}, {QStringLiteral("<V>"), 2.5},
            {QStringLiteral("<D>"), QVariant::fromValue(DecimalExato::DeTexto(QStringLiteral("1234.50")))},
            {QStringLiteral("<NULO>"), QVariant()}};
        // 15 stays without decimals, 2.5 gets the decimal comma, and the exact decimal 1234.50
        // loses its trailing zero and gets no thousands separator, giving 1234,5. A null value
        // counts as empty text, so nothing follows the last bar.
        QCOMPARE(TF_Notify::SubstituiVariavelMensagem(tags, QStringLiteral("<N>|<V>|<D>|<NULO>")),
            QStringLiteral("15|2,5|1234,5|"));
    }

    // Adding a tag never overwrites one with the same text: three additions give three entries.
    // The lookup ignores case and gives the first match, or a null pointer when there is none, so
    // callers must test the pointer before using it.
    void entityTags()
    {
        TEntidade e;
        e.adicionarTag(QStringLiteral("<LISTA_ANEXO>"), QStringLiteral("a.pdf"));
        e.adicionarTag(TTag {QStringLiteral("<NUMERO_PROCESSO>"), QStringLiteral("2024/1")});
        e.adicionarTag(QStringLiteral("<LISTA_ANEXO>"), QStringLiteral("b.pdf"));
        QCOMPARE(e.ListaTags.size(), 3);
        TTag *t = e.Tag(QStringLiteral("<lista_anexo>"));
        QVERIFY(t);
        QCOMPARE(t->valor.toString(), QStringLiteral("a.pdf")); // the first of that text
        QVERIFY(!e.Tag(QStringLiteral("<NOME_VENDEDOR>")));
    }

    // -----------------------------------------------------------------------------------
    // File sizes

    void sizeTexts_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("texto");
        QTest::newRow("vazio") << quint64(0) << "0 bytes";
        // The unit is the same word for one byte; there is no singular form.
        QTest::newRow("1 byte") << quint64(1) << "1 bytes";
        QTest::newRow("1023") << quint64(1023) << "1023 bytes";
        // The unit changes only above the limit, not at it. 1024 bytes are still shown as bytes,
        // and one byte more is divided: 1025 / 1024 = 1.00098, which rounds to "1 Kb".
        QTest::newRow("1024 ainda bytes") << quint64(1024) << "1024 bytes";
        QTest::newRow("1025 em Kb") << quint64(1025) << "1 Kb";
        QTest::newRow("1,5 Kb") << quint64(1536) << "1,5 Kb";
        // 1234 / 1024 = 1.2051, shown with two decimals as 1,21. Trailing zeros are dropped, as in
        // 1,5 Kb for 1536 bytes.
        QTest::newRow("arredonda") << quint64(1234) << "1,21 Kb";
        // The same rule one unit higher: exactly 1024 * 1024 bytes still read "1024 Kb", and
        // 1048577 bytes become "1 Mb".
        QTest::newRow("1048576 ainda Kb") << quint64(1048576) << "1024 Kb";
        QTest::newRow("1048577 em Mb") << quint64(1048577) << "1 Mb";
        QTest::newRow("2,25 Mb") << quint64(2359296) << "2,25 Mb";
        QTest::newRow("1073741824 ainda Mb") << quint64(1073741824) << "1024 Mb";
        // Gb starts one byte above 1024 * 1024 * 1024.
        QTest::newRow("1073741825 em Gb") << quint64(1073741825) << "1 Gb";
        QTest::newRow("1,5 Gb") << quint64(1610612736) << "1,5 Gb";
    }
    void sizeTexts()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, texto);
        QCOMPARE(notify::TamanhoFormatado(bytes), texto);
    }

    void sizeOfFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pequeno = WriteFile(dir.path(), QStringLiteral("p.txt"), QByteArray(700, 'x'));
        // 3 * 1024 + 512 = 3584 bytes, and 3584 / 1024 = 3.5, hence "3,5 Kb" below.
        const QString medio = WriteFile(dir.path(), QStringLiteral("m.bin"), QByteArray(3 * 1024 + 512, '\0'));
        QVERIFY(!pequeno.isEmpty() && !medio.isEmpty());
        QCOMPARE(TF_Notify::TamanhoArquivoBytes(pequeno), quint64(700));
        QCOMPARE(TF_Notify::getTamanhoArquivoFormatado(pequeno), QStringLiteral("700 bytes"));
        QCOMPARE(TF_Notify::TamanhoArquivoBytes(medio), quint64(3584));
        QCOMPARE(TF_Notify::getTamanhoArquivoFormatado(medio), QStringLiteral("3,5 Kb"));

        // All bits set, the largest quint64, stands for "no size". Zero could not serve for that,
        // as it is the correct size of an empty file. The formatted size is an empty text in this
        // case.
        const quint64 todos = ~quint64(0);
        QCOMPARE(TF_Notify::TamanhoArquivoBytes(dir.filePath(QStringLiteral("nao_existe.pdf"))), todos);
        QCOMPARE(TF_Notify::getTamanhoArquivoFormatado(dir.filePath(QStringLiteral("nao_existe.pdf"))), QString());
        // a relative name is not looked up in the working folder, even when a file of that
        // name is there
        const QString antes = QDir::currentPath();
        // The working folder belongs to the whole process. It is put back before the comparison,
        // because a failing QCOMPARE returns at once and would leave the later tests in a
        // temporary folder that is about to be deleted.
        QVERIFY(QDir::setCurrent(dir.path()));
        const quint64 relativo = TF_Notify::TamanhoArquivoBytes(QStringLiteral("p.txt"));
        QDir::setCurrent(antes);
        QCOMPARE(relativo, todos);
    }

    // -----------------------------------------------------------------------------------
    // The queue

    void queuesNotificationsWithTheirAttachments()
    {
        NotifyFixture fx;
        QTemporaryDir dir;
        QByteArray binario;
        // The content runs through all 256 byte values, including zero and those above 127. A
        // conversion to text or a stop at the first zero byte on the way to the database would
        // show in the hex comparison.
        for (int i = 0; i < 3000; ++i)
            binario.append(char(i % 256));
        const QString todos = WriteFile(dir.path(), QStringLiteral("COTACAO.PDF"), binario);
        const QString soDe102 = WriteFile(dir.path(), QStringLiteral("planilha.xls"), QByteArray("col1;col2\n1;2\n"));
        QVERIFY(!todos.isEmpty() && !soDe102.isEmpty());
        const int antes = fx.queued();

        QList<TNotificacoes> lista {
            Notificacao(101, Moinho, QStringLiteral("paulo.souza@moinhosaojorge.com.br")),
            Notificacao(102, Cerealista, QStringLiteral("comercial@valedoiguacu.com.br;ana@valedoiguacu.com.br")),
        };
        // Both notifications get the same two attachments. The one marked with 0 must go out with
        // both, the one marked with 102 only with the second, so 101 ends up with one file and 102
        // with two.
        for (TNotificacoes &n : lista) {
            n.ListaAnexos << Anexo(QStringLiteral("COTACAO.PDF"), todos, 0)
                          << Anexo(QStringLiteral("planilha.xls"), soDe102, 102);
        }
        TF_Notify w;
        // notificar itself reports nothing on success, so the message list stays empty. The
        // question and the success message come from the window's send button.
        QVERIFY(w.notificar(lista));
        QCOMPARE(fx.messages, QStringList());
        QCOMPARE(fx.queued(), antes + 2);

        const QStringList linhas =
            fx.tdb.rows(QStringLiteral("select id_processo_notificacao, tipo, enviado, usuario_criacao, remetente, "
                                       "destinatario, assunto, mensagem,"
                                       "       tabela, chave, codigo_empresa"
                                       "  from korva.notificacao where enviado = 0 order by id_notificacao"));
        // The rows are sorted by id, so the last two are the ones just queued, whatever the demo
        // already had waiting. The two addresses of 102 stay together in one destinatario field,
        // giving one row per notification and not one per address.
        QCOMPARE(linhas.mid(linhas.size() - 2),
            QStringList({"2|E|0|COMPRADOR|compras@korvaalimentos.com.br|paulo.souza@moinhosaojorge.com.br|"
                         "Cotação 2024/77|Prezado Vendedor 101, anexos: COTACAO.PDF.|KORVA_MAT.PROCESSO_COMPRA|101|1",
                "2|E|0|COMPRADOR|compras@korvaalimentos.com.br|comercial@valedoiguacu.com.br;ana@valedoiguacu.com.br|"
                "Cotação 2024/77|Prezado Vendedor 102, anexos: COTACAO.PDF; planilha.xls.|KORVA_MAT.PROCESSO_COMPRA|"
                "102|1"}));
        // created by the server's clock, not in the future
        QCOMPARE(fx.count(QStringLiteral("select 1 from korva.notificacao where enviado = 0"
                                         " and (data_criacao is null or data_criacao > korva.sysdate())")),
            0);
        // the attachment bytes as they are in the files; the entity's file only for it
        const QStringList anexos = fx.tdb.rows(
            QStringLiteral("select n.chave, a.nome_arquivo, encode(a.anexo, 'hex')"
                           "  from korva.notificacao_anexo a join korva.notificacao n using (id_notificacao)"
                           " where n.enviado = 0 order by n.id_notificacao, a.nome_arquivo"));
        // Both toHex and the encode function of the database write lower-case hex, so the texts
        // can be compared directly. The query is not limited to the new rows; it also counts on
        // the older unsent notifications having no attachments.
        const QString hexTodos = QString::fromLatin1(binario.toHex());
        const QString hexPlanilha = QString::fromLatin1(QByteArray("col1;col2\n1;2\n").toHex());
        QCOMPARE(anexos,
            QStringList(
                {"101|COTACAO.PDF|" + hexTodos, "102|COTACAO.PDF|" + hexTodos, "102|planilha.xls|" + hexPlanilha}));
        // the entity's list tag now holds the names that went with it
        QCOMPARE(lista[1].Entidade.Tag(QStringLiteral("<LISTA_ANEXO>"))->valor.toString(),
            QStringLiteral("COTACAO.PDF; planilha.xls"));
    }

    void failingNotificationLeavesTheOthersQueued_data()
    {
        QTest::addColumn<bool>("transacaoAberta");
        // In this case notificar has to commit by itself. In the other one the caller's
        // transaction is open around the whole call, and the failure of one notification may not
        // undo the ones written before it or block the ones after it.
        QTest::newRow("cada uma confirmada sozinha") << false;
        QTest::newRow("dentro da transação de quem chama") << true;
    }
    void failingNotificationLeavesTheOthersQueued()
    {
        QFETCH(bool, transacaoAberta);
        NotifyFixture fx;
        QTemporaryDir dir;
        const QString arquivo = WriteFile(dir.path(), QStringLiteral("COTACAO.PDF"), QByteArray("%PDF-1.4 x"));
        const int antes = fx.queued();
        const int anexosAntes = fx.count(QStringLiteral("select 1 from korva.notificacao_anexo"));
        QList<TNotificacoes> lista {
            Notificacao(101, Moinho, QStringLiteral("paulo.souza@moinhosaojorge.com.br")),
            Notificacao(102, Cerealista, QStringLiteral("comercial@valedoiguacu.com.br")),
            Notificacao(103, Usina, QStringLiteral("marcos.prado@usinasantahelena.com.br")),
        };
        for (TNotificacoes &n : lista)
            n.ListaAnexos << Anexo(QStringLiteral("COTACAO.PDF"), arquivo);
        // 300 + 10 = 310 characters make the insert fail in the database itself. The faulty one is
        // in the middle, so the test covers both a notification written before the error and one
        // written after it.
        lista[1].remetente = QString(300, QLatin1Char('r')) + QStringLiteral("@korva.com"); // longer than the column
        if (transacaoAberta)
            fx.db->StartTransaction();
        TF_Notify w;
        // One failure is enough for false, although the other two are queued. The result therefore
        // does not mean that nothing was written.
        QVERIFY(!w.notificar(lista));
        // The caller's transaction must still be usable after the failure, and it is notificar's
        // duty to leave it open. The commit has to come before the rows are read back.
        if (transacaoAberta)
            fx.db->Commit();
        QCOMPARE(fx.messages.size(), 1);
        QVERIFY2(
            fx.messages[0].startsWith(QStringLiteral("Erro ao gerar Notificação. Erro: ")), qPrintable(fx.messages[0]));
        // Something must follow the fixed prefix, so the user gets the reason from the exception
        // and not just the general sentence.
        QCOMPARE(fx.messages[0].size() > QStringLiteral("Erro ao gerar Notificação. Erro: ").size(), true);
        QCOMPARE(fx.kinds, QList<MsgKind>({MsgKind::Error}));
        // The rows that were waiting before come first in id order and are skipped, which leaves
        // 101 and 103 in the order in which they were given.
        QCOMPARE(
            fx.tdb.rows(QStringLiteral("select chave from korva.notificacao where enviado = 0 order by id_notificacao"))
                .mid(antes),
            QStringList({"101", "103"}));
        // One attachment for each of the two queued notifications. The failed one must not leave
        // an attachment behind.
        QCOMPARE(fx.count(QStringLiteral("select 1 from korva.notificacao_anexo")), anexosAntes + 2);
    }

    void missingAttachmentFileQueuesNothingForIt()
    {
        NotifyFixture fx;
        QTemporaryDir dir;
        const QString existe = WriteFile(dir.path(), QStringLiteral("COTACAO.PDF"), QByteArray("%PDF-1.4 y"));
        // The file really exists, and its folder becomes the working folder below. The expected
        // error can then only come from the path being relative, not from a missing file.
        WriteFile(dir.path(), QStringLiteral("relativo.pdf"), QByteArray("r"));
        const int antes = fx.queued();
        QList<TNotificacoes> lista {
            Notificacao(101, Moinho, QStringLiteral("paulo.souza@moinhosaojorge.com.br")),
            Notificacao(102, Cerealista, QStringLiteral("comercial@valedoiguacu.com.br")),
            Notificacao(103, Usina, QStringLiteral("marcos.prado@usinasantahelena.com.br")),
        };
        // The first attachment is good and the second is missing. The notification must be dropped
        // as a whole, so the good file may not be stored for it either.
        lista[0].ListaAnexos << Anexo(QStringLiteral("COTACAO.PDF"), existe)
                             << Anexo(QStringLiteral("sumiu.pdf"), dir.filePath(QStringLiteral("sumiu.pdf")));
        // a relative path is not read from the working folder
        lista[2].ListaAnexos << Anexo(QStringLiteral("relativo.pdf"), QStringLiteral("relativo.pdf"));
        const QString pasta = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        TF_Notify w;
        // The result is kept in a variable so that the working folder is restored before a check
        // can end the test.
        const bool ok = w.notificar(lista);
        QDir::setCurrent(pasta);
        QVERIFY(!ok);
        // One message for each faulty notification, and the run goes on to the next one each time.
        // The prefix differs from that of a failing notification row, which tells the two kinds of
        // error apart.
        QCOMPARE(fx.messages.size(), 2);
        for (const QString &m : fx.messages)
            QVERIFY2(m.startsWith(QStringLiteral("Erro ao gerar Anexo Notificação. Erro: ")), qPrintable(m));
        QVERIFY2(fx.messages[0].contains(QStringLiteral("sumiu.pdf")), qPrintable(fx.messages[0]));
        QVERIFY2(fx.messages[1].contains(QStringLiteral("relativo.pdf")), qPrintable(fx.messages[1]));
        // only the notification without a faulty attachment was queued, without attachments
        QCOMPARE(
            fx.tdb.rows(QStringLiteral("select chave from korva.notificacao where enviado = 0 order by id_notificacao"))
                .mid(antes),
            QStringList({"102"}));
        QCOMPARE(fx.count(QStringLiteral("select 1 from korva.notificacao_anexo a join korva.notificacao n"
                                         " using (id_notificacao) where n.enviado = 0")),
            0);
    }

    // The demo's purchasing texts belong to process 2 and use only the tags the workspace
    // and the order sender fill in.
    void demoPurchasingTexts()
    {
        NotifyFixture fx;
        QCOMPARE(fx.tdb.rows(QStringLiteral("select id_processo_notificacao, descricao, remetente_default is not null"
                                            "  from korva.processo_notificacao order by 1")),
            QStringList({"1|Financeiro|t", "2|Compras|t"}));
        const QStringList textos = fx.tdb.rows(QStringLiteral(
            "select distinct t.id_processo_notificacao, t.assunto, t.mensagem"
            "  from korva_mat.parametro_materiais p"
            "  join korva.auto_texto t on t.id_auto_texto in (p.id_auto_texto_cotacao, p.id_auto_texto_ordem_compra,"
            "                                                p.id_auto_texto_processo_web)"));
        QCOMPARE(textos.size(), 3);
        QList<TTag> tags;
        // These are all the tags the texts may use. The value "v" has no angle brackets, so a
        // bracket left after the replacement means that a text uses a tag outside this list.
        for (const char *t : {"<NUMERO_PROCESSO>", "<NUMERO_ORDEM_COMPRA>", "<NOME_COMPRADOR>", "<E_MAIL_COMPRADOR>",
                 "<RAZAO_SOCIAL_EMPRESA>", "<ENDERECO_EMPRESA>", "<FONE_EMPRESA>", "<RAZAO_SOCIAL_FORNECEDOR>",
                 "<NOME_VENDEDOR>", "<LINK_COTACAO>", "<LISTA_ANEXO>"})
            tags.append(TTag {QString::fromLatin1(t), QStringLiteral("v")});
        for (const QString &texto : textos) {
            // The columns of a row are joined with a bar, so the text begins with the process
            // number, here 2. The replacement below then covers subject and message in one go.
            QVERIFY2(texto.startsWith(QStringLiteral("2|")), qPrintable(texto));
            QVERIFY2(texto.contains(QStringLiteral("<NUMERO_PROCESSO>"))
                    || texto.contains(QStringLiteral("<NUMERO_ORDEM_COMPRA>")),
                qPrintable(texto));
            const QString preenchido = TF_Notify::SubstituiVariavelMensagem(tags, texto);
            QVERIFY2(!preenchido.contains(QLatin1Char('<')) && !preenchido.contains(QLatin1Char('>')),
                qPrintable(preenchido));
        }
        // the demo buyer has addresses to send from
        QVERIFY(fx.count(QStringLiteral("select 1 from korva_rh.funcionario f join korva_ven.entidade_email e"
                                        " using (id_entidade) where f.username = 'COMPRADOR'"))
            > 0);
    }

    // -----------------------------------------------------------------------------------
    // The window

    void fillsSendersAndRecipients_data()
    {
        QTest::addColumn<int>("processo");
        QTest::addColumn<QStringList>("remetentes");
        QTest::addColumn<QStringList>("enderecos"); // per entity 101, 102, 103
        // In process 2 the purchasing address comes first and appears just once, while in process
        // 1 it is the last of three. The same address may thus not be listed twice. The recipient
        // addresses depend on the process as well: 101 has different ones in the two rows.
        QTest::newRow("compras") << 2
                                 << QStringList {"compras@korvaalimentos.com.br",
                                        "mariana.ribeiro@korvaalimentos.com.br"}
                                 << QStringList {"paulo.souza@moinhosaojorge.com.br;vendas2@moinhosaojorge.com.br", "",
                                        "marcos.prado@usinasantahelena.com.br"};
        QTest::newRow("financeiro") << 1
                                    << QStringList {"financeiro@korvaalimentos.com.br",
                                           "mariana.ribeiro@korvaalimentos.com.br", "compras@korvaalimentos.com.br"}
                                    << QStringList {"financeiro@moinhosaojorge.com.br", "", ""};
    }
    void fillsSendersAndRecipients()
    {
        QFETCH(int, processo);
        QFETCH(QStringList, remetentes);
        QFETCH(QStringList, enderecos);
        NotifyFixture fx;
        // Gives 101 a second purchasing address. In the row for process 2 both must appear joined
        // with a semicolon; in the row for process 1 the new address must not show at all.
        fx.tdb.exec(QStringLiteral("insert into korva_ven.entidade_email (id_entidade, email, tipo_mail)"
                                   " values (101, 'vendas2@moinhosaojorge.com.br', 'CP')"));
        TF_Notify w;
        // entity 2 (an employee) has no e-mail row at all
        w.gerenciarNotificacoes(QStringLiteral("KORVA_MAT.PROCESSO_COMPRA"),
            {Entidade(101), Entidade(2), Entidade(102), Entidade(103)}, true, 1, processo);
        QStringList itens;
        for (int i = 0; i < w.cmbRemetente->count(); ++i)
            itens << w.cmbRemetente->itemText(i);
        QCOMPARE(itens, remetentes);
        QCOMPARE(w.cmbRemetente->currentIndex(), 0);
        // Four entities go in and three rows come out, as the one without an e-mail row is left
        // out. 102 stays in with an empty address: it has an e-mail row, though not of the type
        // this process uses.
        QCOMPARE(w.qryDestinatario->RecordCount(), 3);
        QCOMPARE(RowOf(w, 2), -1);
        const QList<int> codigos {101, 102, 103};
        const QStringList nomes {Moinho, Cerealista, Usina};
        for (int i = 0; i < 3; ++i) {
            // The rows follow the order of the codes, which is also the order in which the
            // entities were passed. Sorting by name would put the second company first.
            QCOMPARE(RowOf(w, codigos[i]), i);
            QCOMPARE(Cell(w, i, "RAZAO_SOCIAL"), nomes[i]);
            QCOMPARE(Cell(w, i, "EMAIL"), enderecos[i]);
            // Recipients start out selected. The next check makes sure that the tick box in column
            // 0 shows the same state as the field.
            QCOMPARE(Cell(w, i, "SELECIONADO"), QStringLiteral("1"));
            QCOMPARE(w.grdDestinatariosModel->index(i, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        }
        // The entity without a grid row stays in the window's list, so the list and the grid can
        // differ in length and must not be matched by position.
        QCOMPARE(w.ListaEntidades.size(), 4);
        QCOMPARE(w.vTabela, QStringLiteral("KORVA_MAT.PROCESSO_COMPRA"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Notificação"));
        QStringList titulos;
        // Starts at 1 because column 0 holds the tick box and has no title to compare.
        for (int c = 1; c < w.grdDestinatariosModel->columnCount(); ++c)
            titulos << w.grdDestinatariosModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(titulos, QStringList({"Código", "Razão Social", "e-mail"}));
    }

    void attachmentPanelOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("exibir");
        QTest::newRow("com anexos") << true;
        QTest::newRow("sem anexos") << false;
    }
    void attachmentPanelOnlyWhenAsked()
    {
        QFETCH(bool, exibir);
        NotifyFixture fx;
        TF_Notify w;
        w.gerenciarNotificacoes(QStringLiteral("KORVA_MAT.PROCESSO_COMPRA"), {Entidade(101)}, exibir, 1, 2);
        // isVisible is false for all children while the window itself is hidden, so the window
        // must be shown before the panel can be checked.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.pnlAnexo->isVisible(), exibir);
        QCOMPARE(w.btnAnexarArquivo->isVisible(), exibir);
        // Without the panel the memo takes over its room: the minimum height grows by 378 - 248 =
        // 130.
        QCOMPARE(w.meMensagens->minimumHeight(), exibir ? 248 : 378);
    }

    void sendsWithKeysAndStoresNewAddresses()
    {
        NotifyFixture fx;
        QTemporaryDir dir;
        const QString arquivo = WriteFile(dir.path(), QStringLiteral("COTACAO.PDF"), QByteArray("%PDF-1.4 proposta"));
        const int antes = fx.queued();
        // Taken before sending, to show at the end that an unticked recipient gets no new address
        // row.
        const int emails101 =
            fx.count(QStringLiteral("select 1 from korva_ven.entidade_email where id_entidade = 101"));

        TF_Notify w;
        QList<TEntidade> entidades {
            Entidade(101, {{"<NUMERO_PROCESSO>", "2024/15"}, {"<RAZAO_SOCIAL_FORNECEDOR>", Moinho}}),
            Entidade(102, {{"<NUMERO_PROCESSO>", "2024/15"}, {"<RAZAO_SOCIAL_FORNECEDOR>", Cerealista}}),
            Entidade(103, {{"<NUMERO_PROCESSO>", "2024/15"}, {"<RAZAO_SOCIAL_FORNECEDOR>", Usina}}),
        };
        w.gerenciarNotificacoes(QStringLiteral("KORVA_MAT.PROCESSO_COMPRA"), entidades, true, 1, 2);
        QVERIFY(w.adicionarAnexo(Anexo(QStringLiteral("COTACAO.PDF"), arquivo), 0));
        w.show();
        // Key events and hasFocus need the window to be active, not merely visible.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.lvAnexos->topLevelItemCount(), 1);
        QCOMPARE(w.lvAnexos->topLevelItem(0)->text(0), QStringLiteral("COTACAO.PDF"));
        // The content written above has 17 characters: 8 for "%PDF-1.4", a space and 8 for
        // "proposta".
        QCOMPARE(w.lvAnexos->topLevelItem(0)->text(1), QStringLiteral("17 bytes"));

        w.edtAssunto->setFocus();
        // The tag is typed in lower case on purpose; the stored subject must still read "Cotacao
        // 2024/15".
        QTest::keyClicks(w.edtAssunto, QStringLiteral("Cotacao <numero_processo>"));
        QTest::keyClick(w.edtAssunto, Qt::Key_Return); // Enter moves to the next field
        QVERIFY(!w.edtAssunto->hasFocus());
        w.meMensagens->setFocus();
        QTest::keyClicks(w.meMensagens, QStringLiteral("Prezados da <RAZAO_SOCIAL_FORNECEDOR>,"));
        QTest::keyClick(w.meMensagens, Qt::Key_Return); // the memo keeps its new line
        QTest::keyClicks(w.meMensagens, QStringLiteral("segue a proposta."));
        QCOMPARE(
            w.meMensagens->toPlainText(), QStringLiteral("Prezados da <RAZAO_SOCIAL_FORNECEDOR>,\nsegue a proposta."));

        // the supplier without a purchasing address gets one typed into its cell
        const int linha102 = RowOf(w, 102);
        w.grdDestinatarios->setFocus();
        w.grdDestinatarios->setCurrentIndex(w.grdDestinatariosModel->index(linha102, EmailColumn(w)));
        QTest::keyClick(w.grdDestinatarios, Qt::Key_F2);
        // While a cell is being edited, indexWidget gives the editor of that cell. The test gets a
        // null pointer if F2 opened none.
        QWidget *editor = w.grdDestinatarios->indexWidget(w.grdDestinatarios->currentIndex());
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("Ana.Becker@ValeDoIguacu.com.br"));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the editor hands its text over from the event loop
        // The grid keeps the address as typed, capitals included. It also goes into the
        // notification like that; only the address stored for the supplier is turned into lower
        // case.
        QCOMPARE(w.grdDestinatariosModel->index(linha102, EmailColumn(w)).data().toString(),
            QStringLiteral("Ana.Becker@ValeDoIguacu.com.br"));

        // clear, invert (all selected again), then the space bar unticks the mill
        w.btnDesmarcarTodos->click();
        for (int r = 0; r < 3; ++r)
            QCOMPARE(Cell(w, r, "SELECIONADO"), QStringLiteral("0"));
        w.btnInverterSelecao->click();
        for (int r = 0; r < 3; ++r)
            QCOMPARE(Cell(w, r, "SELECIONADO"), QStringLiteral("1"));
        w.grdDestinatarios->setFocus();
        w.grdDestinatarios->setCurrentIndex(w.grdDestinatariosModel->index(RowOf(w, 101), 0));
        QTest::keyClick(w.grdDestinatarios, Qt::Key_Space);
        QCOMPARE(Cell(w, RowOf(w, 101), "SELECIONADO"), QStringLiteral("0"));
        // Inverting twice must give back the same mixed selection: 101 goes 0, 1, 0 and 103 goes
        // 1, 0, 1. A button that simply selected all would pass the earlier check but fail here.
        w.btnInverterSelecao->click();
        w.btnInverterSelecao->click();
        QCOMPARE(Cell(w, RowOf(w, 101), "SELECIONADO"), QStringLiteral("0"));
        QCOMPARE(Cell(w, RowOf(w, 103), "SELECIONADO"), QStringLiteral("1"));

        // No answer is scripted, so the question is answered with Yes by the fixture's fallback.
        w.btnEnviar->click();
        QCOMPARE(fx.messages, QStringList({"Deseja Enviar as Notificações?", "Notificações Geradas com Sucesso!"}));
        QCOMPARE(fx.kinds, QList<MsgKind>({MsgKind::Confirmation, MsgKind::Warning}));
        // After a successful send the window accepts and closes itself, which is how a caller can
        // tell it from a cancelled one.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());

        const QStringList linhas = fx.tdb.rows(QStringLiteral(
            "select chave, remetente, destinatario, assunto, mensagem, tabela, codigo_empresa, id_processo_notificacao"
            "  from korva.notificacao where enviado = 0 order by id_notificacao"));
        // Each recipient gets its own row with its own company name in the message, while subject
        // and sender are shared. 101 is missing because it was unticked.
        QCOMPARE(linhas.mid(antes),
            QStringList({"102|compras@korvaalimentos.com.br|Ana.Becker@ValeDoIguacu.com.br|Cotacao 2024/15|"
                         "Prezados da CEREALISTA VALE DO IGUAÇU LTDA,\nsegue a proposta.|KORVA_MAT.PROCESSO_COMPRA|1|2",
                "103|compras@korvaalimentos.com.br|marcos.prado@usinasantahelena.com.br|Cotacao 2024/15|"
                "Prezados da USINA AÇUCAREIRA SANTA HELENA S.A.,\nsegue a proposta.|KORVA_MAT.PROCESSO_COMPRA|1|2"}));
        // The file was added for entity 0, so it is stored once for each of the two recipients
        // that were sent to.
        QCOMPARE(
            fx.count(QStringLiteral("select 1 from korva.notificacao_anexo a join korva.notificacao n"
                                    " using (id_notificacao) where n.enviado = 0 and a.nome_arquivo = 'COTACAO.PDF'")),
            2);
        // the new address is stored in lower case as a purchasing address; known ones are not
        // stored again
        QCOMPARE(fx.tdb.rows(QStringLiteral("select email, tipo_mail from korva_ven.entidade_email"
                                            " where id_entidade = 102 and tipo_mail = 'CP'")),
            QStringList({"ana.becker@valedoiguacu.com.br|CP"}));
        QCOMPARE(fx.count(QStringLiteral(
                     "select 1 from korva_ven.entidade_email where id_entidade = 103 and tipo_mail = 'CP'")),
            1);
        QCOMPARE(fx.count(QStringLiteral("select 1 from korva_ven.entidade_email where id_entidade = 101")), emails101);
    }

    void validationOnSend_data()
    {
        QTest::addColumn<QString>("assunto");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("semRemetente");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("aviso");
        // A valid address for 101. Each row below breaks one thing only, so the expected warning
        // does not depend on the order in which the window makes its checks.
        const QString ok = QStringLiteral("paulo.souza@moinhosaojorge.com.br");
        const QString invalido = QStringLiteral("Email Inválido para a Entidade: 101 - ") + Moinho + "!";
        // Splitting at the semicolon leaves an empty last part, and that counts as an invalid
        // address.
        QTest::newRow("lista termina com ;") << "Cotação"
                                             << "Texto" << false << ok + ";" << invalido;
        QTest::newRow("dois @") << "Cotação"
                                << "Texto" << false << "paulo@souza@moinho.com.br" << invalido;
        QTest::newRow("ponto antes do @") << "Cotação"
                                          << "Texto" << false << "paulo.@moinhosaojorge.com.br" << invalido;
        // The first address is good and the second has seven characters, one below the minimum.
        // All parts of the list are checked, not just the first.
        QTest::newRow("segundo endereço curto") << "Cotação"
                                                << "Texto" << false << ok + ";a@b.com" << invalido;
        // Two spaces count as no message, so the text is judged without its blanks.
        QTest::newRow("sem mensagem") << "Cotação"
                                      << "  " << false << ok
                                      << "É Necessário Informar uma Mensagem para a Entidade: 101 - " + Moinho + "!";
        QTest::newRow("sem remetente") << "Cotação"
                                       << "Texto" << true << ok
                                       << "É Necessário Informar o Remetente para a Entidade: 101 - " + Moinho + "!";
        QTest::newRow("sem assunto") << ""
                                     << "Texto" << false << ok
                                     << "É Necessário Informar o Assunto para a Entidade: 101 - " + Moinho + "!";
        QTest::newRow("sem endereço") << "Cotação"
                                      << "Texto" << false << ""
                                      << "É Necessário informar o Email para a Entidade: 101 - " + Moinho + "!";
    }
    void validationOnSend()
    {
        QFETCH(QString, assunto);
        QFETCH(QString, mensagem);
        QFETCH(bool, semRemetente);
        QFETCH(QString, email);
        QFETCH(QString, aviso);
        NotifyFixture fx;
        const int antes = fx.queued();
        const int emails = fx.count(QStringLiteral("select 1 from korva_ven.entidade_email"));
        TF_Notify w;
        w.gerenciarNotificacoes(
            QStringLiteral("KORVA_MAT.PROCESSO_COMPRA"), {Entidade(101), Entidade(103)}, true, 1, 2);
        w.edtAssunto->setText(assunto);
        w.meMensagens->setPlainText(mensagem);
        // Clearing the box leaves no current entry, and thus an empty sender.
        if (semRemetente)
            w.cmbRemetente->clear();
        // Goes through the model as an edit in the grid would. It must succeed, otherwise the row
        // would be tested with the address from the database.
        QVERIFY(w.grdDestinatariosModel->setData(
            w.grdDestinatariosModel->index(RowOf(w, 101), EmailColumn(w)), email, Qt::EditRole));
        w.btnEnviar->click();
        // The question comes first and the checks follow after the Yes. Only one warning appears
        // even where 103 has the same fault, as with an empty subject, so checking stops at the
        // first bad recipient.
        QCOMPARE(fx.messages, QStringList({"Deseja Enviar as Notificações?", aviso}));
        QCOMPARE(fx.kinds.last(), MsgKind::Warning);
        // 103 has a valid address, yet nothing is queued for it either. All recipients must pass
        // before the first notification or address is written.
        QCOMPARE(fx.queued(), antes);
        QCOMPARE(fx.count(QStringLiteral("select 1 from korva_ven.entidade_email")), emails);
        // the window stays as the user left it, to be corrected
        QVERIFY(w.result() != QDialog::Accepted);
        QCOMPARE(w.edtAssunto->text(), assunto);
        QCOMPARE(Cell(w, RowOf(w, 101), "EMAIL"), email);
    }

    void sendAsksFirstAndNeedsASelectedRecipient()
    {
        NotifyFixture fx;
        const int antes = fx.queued();
        TF_Notify w;
        w.gerenciarNotificacoes(
            QStringLiteral("KORVA_MAT.PROCESSO_COMPRA"), {Entidade(101), Entidade(103)}, true, 1, 2);
        w.edtAssunto->setText(QStringLiteral("Cotação"));
        w.meMensagens->setPlainText(QStringLiteral("Texto"));
        // No: nothing happens
        fx.answers = {MsgAnswer::No};
        w.btnEnviar->click();
        QCOMPARE(fx.messages, QStringList({"Deseja Enviar as Notificações?"}));
        QCOMPARE(fx.queued(), antes);
        // nobody selected
        fx.messages.clear();
        // The scripted No has been used up by the first click, so the second one gets the fallback
        // Yes and reaches the check for selected recipients.
        w.btnDesmarcarTodos->click();
        w.btnEnviar->click();
        QCOMPARE(fx.messages,
            QStringList({"Deseja Enviar as Notificações?",
                "ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique."}));
        QCOMPARE(fx.kinds.last(), MsgKind::Warning);
        QCOMPARE(fx.queued(), antes);
        QVERIFY(w.result() != QDialog::Accepted);
    }

    void subjectSearchPicksAnAutoText()
    {
        NotifyFixture fx;
        TF_Notify w;
        w.gerenciarNotificacoes(QStringLiteral("KORVA_MAT.PROCESSO_COMPRA"), {Entidade(101)}, true, 1, 2);
        w.meMensagens->setPlainText(QStringLiteral("Bom dia."));
        QStringList codigos;
        QString operador;
        QString coluna;
        // The lambda fills the local variables by reference. That works because the click below
        // returns only after the hook has run.
        NotifyFixture::drive([&](QDialog *d) {
            auto *p = qobject_cast<TF_PesquisaGlobal2 *>(d);
            QVERIFY(p);
            operador = p->ComboBox2->currentText();
            coluna = p->ComboBox1->currentText();
            TField *codigo = p->Query->FieldByName(QStringLiteral("Código"));
            int alvo = -1;
            for (int r = 0; r < p->Query->RowCount(); ++r) {
                codigos << p->Query->RowValue(r, codigo->Index()).toString();
                if (codigos.last() == QLatin1String("2"))
                    alvo = r;
            }
            QVERIFY(alvo >= 0);
            p->DBGrid1->setFocus();
            // The row is found by its code and not by a fixed position, so the order of the search
            // result may change without breaking the test.
            p->DBGrid1->setCurrentIndex(p->DBGrid1->model()->index(alvo, 1));
            QTest::keyClick(p->DBGrid1, Qt::Key_Return);
        });
        w.btnLocalizarAssunto->click();
        // The search's own order is not part of this test, so the codes are sorted before the
        // comparison.
        codigos.sort();
        QCOMPARE(codigos, QStringList({"1", "2", "3"})); // the texts of process 2 only
        QCOMPARE(coluna, QStringLiteral("Assunto"));
        QCOMPARE(operador, QStringLiteral("Finalizado"));
        // The subject is replaced by the chosen text, while the message is added on a new line
        // after what the user had already written. Tags such as <NUMERO_ORDEM_COMPRA> stay in the
        // field, since they are filled in per recipient on sending.
        QCOMPARE(w.edtAssunto->text(),
            fx.tdb.scalar(QStringLiteral("select assunto from korva.auto_texto where id_auto_texto = 2")));
        QVERIFY(w.edtAssunto->text().contains(QStringLiteral("<NUMERO_ORDEM_COMPRA>")));
        QCOMPARE(w.meMensagens->toPlainText(),
            QStringLiteral("Bom dia.\n")
                + fx.tdb.scalar(QStringLiteral("select mensagem from korva.auto_texto where id_auto_texto = 2")));
        QCOMPARE(fx.messages, QStringList());

        // Cancel changes nothing
        const QString assunto = w.edtAssunto->text();
        // The new hook replaces the one above, which would otherwise pick the text a second time.
        NotifyFixture::drive([](QDialog *d) { qobject_cast<TF_PesquisaGlobal2 *>(d)->B_Cancela->click(); });
        w.btnLocalizarAssunto->click();
        QCOMPARE(w.edtAssunto->text(), assunto);
    }

    void addressSearchAppendsToTheRecipient()
    {
        NotifyFixture fx;
        TF_Notify w;
        w.gerenciarNotificacoes(
            QStringLiteral("KORVA_MAT.PROCESSO_COMPRA"), {Entidade(101), Entidade(102)}, true, 1, 2);
        // Opens the address search for the grid's current row, notes each hit as "address|type" in
        // linhas and confirms the wanted one. email is captured by value because the hook outlives
        // this call; linhas belongs to the test and must exist as long as the hook can run.
        auto escolhe = [&](const QString &email, QStringList &linhas) {
            NotifyFixture::drive([&linhas, email](QDialog *d) {
                auto *p = qobject_cast<TF_PesquisaGlobal2 *>(d);
                QVERIFY(p);
                TField *e = p->Query->FieldByName(QStringLiteral("Email"));
                TField *t = p->Query->FieldByName(QStringLiteral("Tipo de Email"));
                int alvo = -1;
                for (int r = 0; r < p->Query->RowCount(); ++r) {
                    linhas << p->Query->RowValue(r, e->Index()).toString() + "|"
                            + p->Query->RowValue(r, t->Index()).toString();
                    if (p->Query->RowValue(r, e->Index()).toString() == email)
                        alvo = r;
                }
                QVERIFY(alvo >= 0);
                p->DBGrid1->setCurrentIndex(p->DBGrid1->model()->index(alvo, 0));
                p->B_OK->click();
            });
            w.btnEmailDestinatario->click();
        };

        QStringList linhas;
        // The current row decides which recipient receives the address, so it has to be set before
        // each search. Here any column of the row will do, as the address is not typed.
        w.grdDestinatarios->setCurrentIndex(w.grdDestinatariosModel->index(RowOf(w, 101), 1));
        escolhe(QStringLiteral("financeiro@moinhosaojorge.com.br"), linhas);
        linhas.sort();
        // every type but the purchasing one, types by name
        QCOMPARE(linhas,
            QStringList({"financeiro@moinhosaojorge.com.br|Financeiro", "vendas@moinhosaojorge.com.br|Pessoal"}));
        // The chosen address is added after a semicolon and the existing one is kept. The result
        // is a list that the check on sending can split again.
        QCOMPARE(Cell(w, RowOf(w, 101), "EMAIL"),
            QStringLiteral("paulo.souza@moinhosaojorge.com.br;financeiro@moinhosaojorge.com.br"));

        // an empty address becomes the chosen one
        linhas.clear();
        w.grdDestinatarios->setCurrentIndex(w.grdDestinatariosModel->index(RowOf(w, 102), 1));
        escolhe(QStringLiteral("comercial@valedoiguacu.com.br"), linhas);
        QCOMPARE(Cell(w, RowOf(w, 102), "EMAIL"), QStringLiteral("comercial@valedoiguacu.com.br"));
        // Looks at 101 again to make sure that the second search changed only the row that was
        // current.
        QCOMPARE(Cell(w, RowOf(w, 101), "EMAIL"),
            QStringLiteral("paulo.souza@moinhosaojorge.com.br;financeiro@moinhosaojorge.com.br"));
    }

    void attachments()
    {
        NotifyFixture fx;
        QTemporaryDir dir;
        const QString a = WriteFile(dir.path(), QStringLiteral("proposta.pdf"), QByteArray(2048, 'p'));
        const QString b = WriteFile(dir.path(), QStringLiteral("desenho.dwg"), QByteArray(10, 'd'));
        TF_Notify w;
        w.gerenciarNotificacoes(QStringLiteral("KORVA_MAT.PROCESSO_COMPRA"), {Entidade(101)}, true, 1, 2);
        QVERIFY(w.adicionarAnexo(Anexo(QStringLiteral("proposta.pdf"), a), 0));
        // a second file of the same name is refused
        QVERIFY(!w.adicionarAnexo(Anexo(QStringLiteral("PROPOSTA.pdf"), b), 0));
        // The names differ only in case and the paths are different files, so the comparison uses
        // the name alone and ignores case. The message shows the name as it was passed in, not the
        // one already in the list.
        QCOMPARE(
            fx.messages, QStringList({"ATENÇÃO: O Arquivo \" PROPOSTA.pdf\" já foi anexado. Por favor verifique."}));
        QCOMPARE(fx.kinds, QList<MsgKind>({MsgKind::Warning}));
        QCOMPARE(w.listaAnexos.size(), 1);
        // the copy carries the entity it was added for
        QVERIFY(w.adicionarAnexo(Anexo(QStringLiteral("outro.pdf"), a, 0), 101));
        QCOMPARE(w.listaAnexos.last().idEntidade.toInt(), 101);
        // The same file was accepted under another name just before, so removal goes by the name
        // and leaves the first entry with that path in place.
        w.removerAnexo(QStringLiteral("outro.pdf"));
        QCOMPARE(w.listaAnexos.size(), 1);

        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // "Anexar Arquivo" with the file dialog
        NotifyFixture::drive([&](QDialog *d) {
            auto *fd = qobject_cast<QFileDialog *>(d);
            QVERIFY(fd);
            // the name typed into the dialog's name box
            fd->setDirectory(dir.path());
            // fileNameEdit is the object name of the name box in Qt's own file dialog. A native
            // dialog of the system has no such child, so the test needs the Qt one.
            auto *nome = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(nome);
            nome->setFocus();
            QTest::keyClicks(nome, QStringLiteral("desenho.dwg"));
            QTest::keyClick(nome, Qt::Key_Return);
        });
        w.btnAnexarArquivo->click();
        QCOMPARE(w.lvAnexos->topLevelItemCount(), 2);
        QCOMPARE(w.lvAnexos->topLevelItem(1)->text(0), QStringLiteral("desenho.dwg"));
        QCOMPARE(w.lvAnexos->topLevelItem(1)->text(1), QStringLiteral("10 bytes"));
        // 2048 / 1024 = 2, shown without decimals.
        QCOMPARE(w.lvAnexos->topLevelItem(0)->text(1), QStringLiteral("2 Kb"));
        // The list shows the bare name, but the attachment must keep the absolute path, because
        // relative ones are refused when the file is read or opened.
        QCOMPARE(w.Anexo(QStringLiteral("desenho.dwg"))->caminhoArquivo.toString(), QFileInfo(b).absoluteFilePath());
        // a cancelled dialog adds nothing
        NotifyFixture::drive([](QDialog *d) { d->reject(); });
        w.btnAnexarArquivo->click();
        QCOMPARE(w.listaAnexos.size(), 2);

        // double click opens the file with the system's program
        QTreeWidgetItem *item = w.lvAnexos->topLevelItem(0);
        // visualItemRect gives viewport coordinates, so the mouse events go to the viewport and
        // not to the tree widget. The window must already be shown for the rectangle to have a
        // size.
        const QPoint ponto = w.lvAnexos->visualItemRect(item).center();
        // a double click is a click followed by the double-click event
        QTest::mouseClick(w.lvAnexos->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(w.lvAnexos->viewport(), Qt::LeftButton, {}, ponto);
        // Exactly one entry: the single click before the double click must not open the file as
        // well. The fixture's recorder takes the path, so no program is started.
        QCOMPARE(fx.opened, QStringList({QFileInfo(a).absoluteFilePath()}));

        // "Remover Anexo" removes the chosen one
        w.lvAnexos->setCurrentItem(w.lvAnexos->topLevelItem(1));
        w.btnRemoverAnexo->click();
        // Both the list of attachments and the tree must shrink. If only one did, the window would
        // send something other than what it shows.
        QCOMPARE(w.listaAnexos.size(), 1);
        QCOMPARE(w.lvAnexos->topLevelItemCount(), 1);
        QCOMPARE(w.lvAnexos->topLevelItem(0)->text(0), QStringLiteral("proposta.pdf"));
    }

    void openingAnAttachmentNeedsAnAbsolutePath()
    {
        NotifyFixture fx;
        QTemporaryDir dir;
        WriteFile(dir.path(), QStringLiteral("COTACAO.PDF"), QByteArray("x"));
        TF_Notify w;
        w.gerenciarNotificacoes(QStringLiteral("KORVA_MAT.PROCESSO_COMPRA"), {Entidade(101)}, true, 1, 2);
        TAnexo relativo;
        relativo.nomeArquivo = QStringLiteral("COTACAO.PDF");
        relativo.caminhoArquivo = QStringLiteral("COTACAO.PDF");
        // Adding does not look at the path; a relative one is refused later, on opening.
        QVERIFY(w.adicionarAnexo(relativo, 0));
        const QString pasta = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // The slot is called directly, so the window need not be shown. The file does exist in the
        // current working folder, which proves that the refusal is due to the relative path.
        w.lvAnexosDblClick(w.lvAnexos->topLevelItem(0));
        QDir::setCurrent(pasta);
        QCOMPARE(fx.opened, QStringList());
        QCOMPARE(fx.messages, QStringList({"Arquivo não encontrado: COTACAO.PDF"}));
    }

    void escClosesTheWindow()
    {
        NotifyFixture fx;
        TF_Notify w;
        w.gerenciarNotificacoes(QStringLiteral("KORVA_MAT.PROCESSO_COMPRA"), {Entidade(101)}, false, 1, 2);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.edtAssunto->setFocus();
        // The key goes to the field with the focus and not to the window, as it would for a user
        // who is typing. The window has to close from there and must not report Accepted.
        QTest::keyClick(w.edtAssunto, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(w.result() != QDialog::Accepted);
    }
};

// Supplies main with the application object that the widgets need and runs the slots above. The
// moc output is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TstFrameworkNotify)
#include "tst_framework_notify.moc"

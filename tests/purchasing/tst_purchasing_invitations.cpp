// Invitations to quote: the proposal documents (PDF read back with the poppler tools, the
// spreadsheet read back cell by cell), the sending modes of the supplier panels, each
// supplier's send button (printed, e-mail with the proposal file, web link) and "Enviar
// Convites", over the demo processes opened from the process list.

#include "ProcessListFixture.h"
#include "PurchasingFixture.h"
#include "../framework/ReportTestSupport.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "framework/notify/U_Notify.h"
#include "framework/reports/U_Preview.h"
#include "purchasing/ModuleQuery.h"
#include "purchasing/documents/proposal/ProposalReport.h"
#include "purchasing/documents/proposal/ProposalSpreadsheet.h"
#include "purchasing/quotation/ProposalStatements.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/workspace/panels/SupplierPanel.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QToolButton>
#include <QXmlStreamReader>
#include <QtTest>

using namespace korva;
using namespace korva::purchasing;

namespace {

const QString kEpi = QStringLiteral("EPI para a linha de biscoitos"); // 3 suppliers, the first closed
const QString kLimpeza = QStringLiteral("Produtos químicos de limpeza - sanitização mensal"); // 1 supplier

// The keys of a process and its quotation, kept as text because they are pasted into SQL and
// compared with displayed text. All three are empty when processoDemo finds no single match.
struct Processo
{
    QString ano;
    QString numero;
    QString cotacao;
};

// Looks a demo process up by its exact description, which is pasted between quotes and so must
// hold no apostrophe. The keys are read at run time, so the tests don't depend on the numbers the
// demo data received.
Processo processoDemo(const PurchasingFixture &f, const QString &descricao)
{
    const QStringList r =
        f.tdb.rows(QStringLiteral("select p.ano_processo, p.numero_processo, c.id_cotacao_compra"
                                  "  from korva_mat.processo_compra p"
                                  "  join korva_mat.cotacao_compra c using (ano_processo, numero_processo)"
                                  " where p.descricao = '%1'")
                       .arg(descricao));
    // No match and several matches are treated alike: an empty Processo comes back, which a caller
    // can detect by its empty numero.
    if (r.size() != 1)
        return {};
    // A row arrives as one string with its columns joined by '|', in the order of the select.
    const QStringList c = r.first().split(QLatin1Char('|'));
    return {c.at(0), c.at(1), c.at(2)};
}

// A column of the supplier row at a position of a quotation.
QString doFornecedor(const PurchasingFixture &f, const Processo &p, int ordem, const QString &coluna)
{
    // The two strings fill %1 and %2 in one pass and the number then fills %3, the lowest marker
    // left. The column text must therefore bring no marker of its own. Any SQL expression over the
    // row works as the column.
    return f.tdb.scalar(QStringLiteral("select %1 from korva_mat.cotacao_compra_fornecedor"
                                       " where id_cotacao_compra = %2 and ordem = %3")
                            .arg(coluna, p.cotacao)
                            .arg(ordem));
}

// Builds the statement without running it. The closing semicolon lets callers join several of
// these into one exec, so that a test's whole setup is a single script.
QString atualizaFornecedor(const Processo &p, int ordem, const QString &set)
{
    // The set text must have its own markers filled before it gets here, as the later arg for the
    // position would otherwise land in it. It may assign several columns, separated by commas.
    return QStringLiteral("update korva_mat.cotacao_compra_fornecedor set %1"
                          " where id_cotacao_compra = %2 and ordem = %3;")
        .arg(set, p.cotacao)
        .arg(ordem);
}

// Turns the web process of company 1 on or off, as a statement to be joined with others. The tests
// that depend on the web mode state it explicitly instead of relying on what the demo data holds.
QString webDaEmpresa(bool ligado)
{
    return QStringLiteral(
        "update korva_mat.parametro_materiais set utiliza_processo_web = %1 where codigo_empresa = 1;")
        .arg(ligado ? 1 : 0);
}

// Draws a small logo in memory, so the test needs no image file. The bytes are PNG because they go
// into the company row as hex and have to be decoded again when the document is printed.
QByteArray logotipoPng()
{
    QImage image(160, 80, QImage::Format_RGB32);
    image.fill(QColor(0, 90, 60));
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is saved.
        QPainter p(&image);
        p.setPen(Qt::white);
        QFont fonte(QStringLiteral("DejaVu Sans"));
        fonte.setPixelSize(34);
        fonte.setBold(true);
        p.setFont(fonte);
        p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("KORVA"));
    }
    // The buffer writes straight into png, so the array holds the whole file once save returns.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The proposal rows of a supplier row, opened as the workspace opens them.
std::unique_ptr<TQuery> abreProposta(const QString &idCotacaoCompraFornecedor)
{
    // The caller owns the query, while ProposalReport and the spreadsheet writer get only the
    // plain pointer. The query must stay alive and open as long as a report built on it is used.
    auto q = std::make_unique<TQuery>();
    PreparaConsulta(*q, SqlProposta());
    // The statement has to be set before its parameter can be found, and the parameter filled
    // before Open. The formatting comes last, as it works on the fields of the opened query.
    q->ParamByName(QStringLiteral("id_cotacao_compra_fornecedor"))->SetAsFloat(idCotacaoCompraFornecedor.toDouble());
    q->Open();
    ProposalReport::FormataCampos(q.get());
    return q;
}

// A quantity as the proposal prints it: Brazilian decimals, no trailing zeros.
QString quantidadeImpressa(QString valor)
{
    // "12.500" loses its zeros to become "12.5" and prints as "12,5"; "10.000" shrinks to "10."
    // and then to "10". The check for a point protects whole numbers: "100" has none and keeps its
    // zeros.
    if (valor.contains(QLatin1Char('.'))) {
        while (valor.endsWith(QLatin1Char('0')))
            valor.chop(1);
        if (valor.endsWith(QLatin1Char('.')))
            valor.chop(1);
    }
    return valor.replace(QLatin1Char('.'), QLatin1Char(','));
}

// The materials of a supplier row as the quotation holds them: the name the supplier knows,
// the quantity in the quotation's unit and that unit, by name.
QList<QStringList> materiaisDoFornecedor(const PurchasingFixture &f, const QString &idFornecedor)
{
    // Each entry holds name, quantity, unit and material code at positions 0 to 3. The order by
    // name matters: the tests expect the documents to number the materials in this same order.
    QList<QStringList> r;
    for (const QString &linha :
        f.tdb.rows(QStringLiteral("select korva_mat.nome_material(cm.codigo_material, cf.codigo_fornecedor),"
                                  "       cm.quantidade_compra, cm.codigo_unidade_medida, cm.codigo_material"
                                  "  from korva_mat.cotacao_compra_material cm"
                                  "  join korva_mat.cotacao_compra_fornecedor cf using (id_cotacao_compra_fornecedor)"
                                  " where cf.id_cotacao_compra_fornecedor = %1 order by 1")
                       .arg(idFornecedor)))
        r << linha.split(QLatin1Char('|'));
    return r;
}

// ---- reading a spreadsheet back

QByteArray doZip(const QString &arquivo, const QString &membro)
{
    // The -p option makes unzip write the member to standard output, so nothing is unpacked to
    // disk. A tool that can't start, one that takes over 30 seconds and a member that isn't there
    // all give an empty array. The XML readers then stop at once and leave their part of the sheet
    // empty.
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, membro});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// One cell as read back. A formula's stored result is not kept, so texto is empty for a formula
// cell, just as it is for a blank one; the formula flag tells them apart.
struct Celula
{
    QString texto;       // shared string, or the number's text
    bool numero = false; // a numeric cell
    bool formula = false;
    // Zero-based index into the cell formats of styles.xml. A cell without the attribute gets 0,
    // which is also the format's own default.
    int estilo = 0;
};

// The parts of a worksheet the tests look at. A cell's lock is a property of its style and takes
// effect only when the sheet itself is protected, so estilosAbertos and protegida have to be
// checked together.
struct Planilha
{
    QMap<QString, Celula> celulas; // by reference ("B7")
    QSet<int> estilosAbertos;      // styles whose cells are not locked
    bool protegida = false;

    bool aberta(const QString &ref) const
    {
        // The contains check matters because a missing cell would otherwise be judged by the
        // default style 0. A cell absent from the file is reported as not open.
        return celulas.contains(ref) && estilosAbertos.contains(celulas.value(ref).estilo);
    }
    QString texto(const QString &ref) const { return celulas.value(ref).texto; }
    // The row (1-based) whose column A or B holds the text, 0 when none.
    int linhaCom(const QString &texto, const QString &coluna = QStringLiteral("A")) const
    {
        // The character after the column letters must be a digit, so a search in "A" accepts "A7"
        // and skips "AB7". The map is sorted as text, with "A10" before "A2", so a text that
        // occurs twice in a column need not give the upper row.
        for (auto it = celulas.cbegin(); it != celulas.cend(); ++it)
            if (it.key().startsWith(coluna) && it.key().mid(coluna.size()).at(0).isDigit() && it->texto == texto)
                return it.key().mid(coluna.size()).toInt();
        // Rows start at 1, so 0 is free to mean not found. Used unchecked, it leads to a reference
        // such as "B0", whose text is empty and fails the comparison that follows.
        return 0;
    }
};

// Reads the three members in the order they depend on each other: the cells refer to strings and
// styles by index, so both tables are gathered before the sheet. Only the first worksheet is read.
Planilha lePlanilha(const QString &arquivo)
{
    Planilha p;
    // A cell's string index points into this list, so each si element must add exactly one entry,
    // even an empty one.
    QStringList compartilhadas;
    {
        // A string with mixed formatting is split over several t elements inside one si. The
        // pieces are joined in atual, and the string is added only when the si ends.
        QXmlStreamReader x(doZip(arquivo, QStringLiteral("xl/sharedStrings.xml")));
        QString atual;
        bool dentro = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                dentro = true;
                atual.clear();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                dentro = false;
                compartilhadas << atual;
            } else if (dentro && x.isStartElement() && x.name() == QLatin1String("t")) {
                // readElementText also consumes the closing tag of t, so the loop continues after
                // the piece just read.
                atual += x.readElementText();
            }
        }
    }
    {
        // Only the xf elements inside cellXfs are counted, because the cells' s attribute indexes
        // that list, while styles.xml holds xf elements in other lists too.
        QXmlStreamReader x(doZip(arquivo, QStringLiteral("xl/styles.xml")));
        bool xfs = false;
        // Starting at -1 makes the first xf number 0. The protection element is nested in its xf,
        // so indice is then still the number of the style it belongs to: a locked="0" under the
        // third xf opens style 2. A style that says nothing about locking stays out of the set,
        // since cells are locked by default.
        int indice = -1;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("cellXfs"))
                xfs = true;
            else if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
                xfs = false;
            else if (xfs && x.isStartElement() && x.name() == QLatin1String("xf"))
                ++indice;
            else if (xfs && x.isStartElement() && x.name() == QLatin1String("protection")
                && x.attributes().value(QLatin1String("locked")) == QLatin1String("0"))
                p.estilosAbertos.insert(indice);
        }
    }
    // ref, tipo and c carry the state of the cell being read from its start tag to its end tag.
    QXmlStreamReader x(doZip(arquivo, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    Celula c;
    QString tipo;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("sheetProtection")) {
            p.protegida = true;
        } else if (x.isStartElement() && x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            tipo = x.attributes().value(QLatin1String("t")).toString();
            // The same variable serves each cell, so it is reset here; otherwise a blank cell
            // would inherit the text and flags of the one before.
            c = Celula {};
            c.estilo = x.attributes().value(QLatin1String("s")).toInt();
        } else if (x.isStartElement() && x.name() == QLatin1String("f")) {
            // In the file the formula comes before its value, so the flag is already set when the
            // value is read.
            c.formula = true;
        } else if (x.isStartElement() && x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            // With type "s" the value is an index into the shared strings: a 4 means the fifth
            // string. No type means a number, unless a formula produced it. Other types leave the
            // text empty.
            if (tipo == QLatin1String("s"))
                c.texto = compartilhadas.value(v.toInt());
            else if (tipo.isEmpty() && !c.formula) {
                c.texto = v;
                c.numero = true;
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            // The cell is stored at its end tag whether or not it had a value. Blank cells that
            // only carry a style are therefore found too, which the check of the supplier's empty
            // input cells needs.
            p.celulas.insert(ref, c);
        }
    }
    return p;
}

// ---- the web-link service

class FakeService : public QTcpServer
{
public:
    // Sent as it stands, status line included, to whoever connects. It has to be set before the
    // code under test makes its request.
    QByteArray response;
    FakeService()
    {
        // No port is given, so the system picks a free one and url() has to ask for it. Listening
        // on the loopback address keeps the service on this machine.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // The server works in the test's own thread through signals, so an answer goes out
            // only while an event loop is running. The test can't block on the request without
            // one.
            QTcpSocket *s = nextPendingConnection();
            // The socket is the context of the connection, so the lambda goes away together with
            // it.
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                // A request may arrive in several pieces. They are collected until the blank line
                // that ends the headers has been seen, and only then is the answer written.
                m_pedido += s->readAll();
                if (m_pedido.contains("\r\n\r\n")) {
                    s->write(response);
                    // Closing this way still sends what has been written. It also matches the
                    // "Connection: close" header of the answers.
                    s->disconnectFromHost();
                }
            });
        });
    }
    // The address ends in "id=", ready for a value to be appended to it.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/token?id=").arg(serverPort()); }
    // Static, so that a data method can build its answers before any server exists. The length is
    // taken from the body: "\"tk42\"" counts 6 bytes with its quotes, and an empty body gives 0.
    // The reason phrase after the status is a mere placeholder.
    static QByteArray answer(int status, const QByteArray &body)
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    QByteArray m_pedido;
};

// ---- the workspace

SupplierPanel *painel(TF_CotacaoCompraDetalhe *w, int n)
{
    // QVERIFY2 contains a plain return and so can't stand in a function that returns a value; the
    // inner void lambda makes room for it. When the check fails, only the lambda ends and the
    // panel, perhaps null, is still returned. Callers therefore verify the pointer again before
    // using it.
    SupplierPanel *p = w->Painel(n);
    [&] {
        QVERIFY2(p && p->TemFornecedor(), qPrintable(QString::number(n)));
    }();
    return p;
}

QStringList itens(const QComboBox *c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

// A click simulated on a disabled or hidden button would have no effect, and the test would fail
// later at an unrelated line. The check names the button instead. On failure this function returns
// without clicking, but its caller carries on.
void clica(QToolButton *b)
{
    QVERIFY2(b->isEnabled() && b->isVisible(), qPrintable(b->objectName()));
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
}

// What a shown notification window held.
struct Notificacao
{
    bool aberta = false;
    QString tabela;
    QVariant processo;
    QVariant empresa;
    QList<TEntidade> entidades;
    QList<TAnexo> anexos;
    // The attachment paths that existed on disk while the window was open. Comparing its size with
    // anexos shows whether each file was there, and its paths can be checked again after the
    // window has closed.
    QStringList arquivosExistiam;
    QString assunto;
    QString mensagem;
    // Returns the value of the first tag with exactly this name. The two bracketed texts separate
    // a missing entity or tag from one that is there but empty: an empty purchase order number
    // gives "", while an attachment list that was not supplied gives "<no tag>".
    QString tag(int entidade, const QString &variavel) const
    {
        if (entidade >= entidades.size())
            return QStringLiteral("<no entity>");
        for (const TTag &t : entidades.at(entidade).ListaTags)
            if (t.variavel.toString() == variavel)
                return t.valor.toString();
        return QStringLiteral("<no tag>");
    }
};

// Builds the hook that is called for each modal window while a workspace is in use. It keeps
// references to both arguments, so they must outlive the hook; the tests declare them before
// opening the workspace.
std::function<void(QDialog *)> registra(Notificacao &n, QStringList &outras)
{
    return [&n, &outras](QDialog *d) {
        auto *notify = qobject_cast<TF_Notify *>(d);
        if (!notify) {
            // A window of another class is noted by name instead of failing here. Tests that
            // expect only the notification compare this list with an empty one.
            outras << d->metaObject()->className();
            return;
        }
        n.aberta = true;
        n.tabela = notify->vTabela;
        n.processo = notify->idProcesso;
        n.empresa = notify->codigoEmpresa;
        n.entidades = notify->ListaEntidades;
        n.anexos = notify->listaAnexos;
        // Whether the file exists has to be asked now, since the attachment may be gone as soon as
        // the window closes.
        for (const TAnexo &a : n.anexos)
            if (QFileInfo::exists(a.caminhoArquivo.toString()))
                n.arquivosExistiam << a.caminhoArquivo.toString();
        n.assunto = notify->edtAssunto->text();
        n.mensagem = notify->meMensagens->toPlainText();
    };
}

} // namespace

class TstPurchasingInvitations : public QObject
{
    Q_OBJECT
private slots:
    void proposalDocument_data();
    void proposalDocument();
    void detailBandWithoutObservation();
    void spreadsheet();
    void sendingModes_data();
    void sendingModes();
    void modeChosenWithKeys();
    void printedProposal();
    void emailProposal_data();
    void emailProposal();
    void webInvitation_data();
    void webInvitation();
    void toolbarWithoutRecipients();
    void toolbarInvitesOpenSuppliers();
    void toolbarStopsWithoutWebLink();
};

// ---- documents ---------------------------------------------------------------------------

void TstPurchasingInvitations::proposalDocument_data()
{
    // Both rows print the same document and differ only in the company's country. Each lists the
    // labels of its own address block as present and those typical of the other as absent, so a
    // block that mixed the two languages would fail.
    QTest::addColumn<int>("pais");
    QTest::addColumn<QStringList>("presentes");
    QTest::addColumn<QStringList>("ausentes");
    QTest::newRow("brazil") << 1058 << QStringList {"Endereço de Entrega:", " - Bairro: ", " CEP: ", "CNPJ: ", " IE: "}
                            << QStringList {"Dirección de Entrega:", "RUC:"};
    QTest::newRow("paraguay") << 5860 << QStringList {"Dirección de Entrega:", " - Barrio: ", "RUC: "}
                              << QStringList {"Endereço de Entrega:", " IE: ", " CEP: "};
}

void TstPurchasingInvitations::proposalDocument()
{
    QFETCH(int, pais);
    QFETCH(QStringList, presentes);
    QFETCH(QStringList, ausentes);
    PurchasingFixture f;
    const Processo p = processoDemo(f, kEpi);
    QVERIFY(!p.numero.isEmpty());
    // Position 2 is used because the supplier at position 1 of this process is closed.
    const QString id = doFornecedor(f, p, 2, QStringLiteral("id_cotacao_compra_fornecedor"));
    // one material with an observation of its request, the others without
    QVERIFY(f.tdb.exec(
        QStringLiteral("update korva.config_korva set codigo_pais_empresa = %1;"
                       "update korva_fis.empresa set logotipo = decode('%2', 'hex') where codigo_empresa = 1;"
                       "update korva_mat.solicitacao_compra set observacao = 'Entregar em paletes fechados'"
                       " where ano_processo = %3 and numero_processo = %4 and codigo_material = 5001;")
            .arg(pais)
            .arg(QString::fromLatin1(logotipoPng().toHex()), p.ano, p.numero)));
    // Opened only after the updates, so that the query sees the country, the logo and the
    // observation.
    auto q = abreProposta(id);
    const QList<QStringList> materiais = materiaisDoFornecedor(f, id);
    QCOMPARE(q->RecordCount(), materiais.size());
    // One material gets an observation, so at least three are needed to have several rows without
    // one beside it.
    QVERIFY(materiais.size() >= 3);

    ProposalReport proposta(q.get());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("proposta.pdf"));
    // The document is judged by the exported file: text, page count and images are read from the
    // PDF and not from the report object.
    proposta.Report()->ExportPdf(pdf);
    const QString text = PdfText(pdf);
    QCOMPARE(PdfPages(pdf), 1);
    QCOMPARE(PdfImages(pdf), 1); // the company logo, once
    // Both sides are simplified because the extracted text pads its columns with runs of spaces
    // and breaks lines by layout. The captions hold accented letters and are therefore decoded as
    // UTF-8.
    for (const char *legenda : {"Endereço:", "Município:", "Fone/Fax:", "CNPJ / I.E:", "Processo Compra:",
             "Solicitamos proposta para fornecimento de materiais abaixo relacionados.",
             "Obs: Devolver sua proposta neste mesmo impresso.", "Fornecedor:", "Inscr. Estadual:", "Cidade:",
             "Vendedor(a):", "Fone:", "Fax:", "e-mail:", "Data Entrega:", "PRODUTO", "QTDE", "UND", "IMPOSTO", "MARCA",
             "Local de Entrega:", "OBS:", "Condições de Fornecimentos:", "Pagamento:",
             "Frete por Conta:      (  ) Emitente    (  ) Destinatário    (  ) A Retirar",
             "Entrega Local:", "Frete:", "Valor Total:", "Prazo Entrega:", "Emissão:", "Página: 1"})
        QVERIFY2(text.simplified().contains(QString::fromUtf8(legenda).simplified()), legenda);
    // the process, its description and the company
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("%1\\s+/\\s+%2").arg(p.ano, p.numero))), qPrintable(text));
    // The description, company name and purchasing address are looked for anywhere in the text;
    // their place on the page is not checked.
    QVERIFY(text.contains(kEpi));
    QVERIFY(text.contains(QStringLiteral("KORVA ALIMENTOS S.A.")));
    QVERIFY(text.contains(QStringLiteral("compras@korvaalimentos.com.br")));
    // the supplier block: code and name, its tax number formatted
    const QStringList fornecedor =
        f.tdb
            .rows(QStringLiteral("select fo.codigo_fornecedor || ' ' || fo.razao_social, korva.formata_cnpj(fo.cgc)"
                                 "  from korva_mat.fornecedor fo join korva_mat.cotacao_compra_fornecedor cf"
                                 " using (codigo_fornecedor) where cf.id_cotacao_compra_fornecedor = %1")
                      .arg(id))
            .first()
            .split(QLatin1Char('|'));
    // The tax number is formatted by the same database function here, so the check covers the
    // printed form and not just the digits.
    QVERIFY2(text.contains(fornecedor.at(0)), qPrintable(fornecedor.at(0)));
    QVERIFY(text.contains(fornecedor.at(1)));
    // each material on its own line with the quantity and unit of the quotation and its code
    const QStringList linhas = text.split(QLatin1Char('\n'));
    int ordem = 0;
    // Finds the line that names the material and checks its parts by position. The item number
    // must come first and the material code last. Quantity and unit may stand anywhere between,
    // since the name itself splits into a varying number of words.
    for (const QStringList &m : materiais) {
        ++ordem;
        // Points into linhas, which therefore must not change during the loop. If several lines
        // contain the name, the last one is used.
        const QString *linha = nullptr;
        for (const QString &l : linhas)
            if (l.contains(m.at(0)))
                linha = &l;
        QVERIFY2(linha, qPrintable(m.at(0)));
        const QStringList partes = linha->simplified().split(QLatin1Char(' '));
        QVERIFY2(partes.first() == QString::number(ordem), qPrintable(*linha));
        // The database value is converted to the printed form before the comparison: "2.500" is
        // searched for as "2,5".
        QVERIFY2(partes.contains(quantidadeImpressa(m.at(1))), qPrintable(*linha + " / " + m.at(1)));
        QVERIFY2(partes.contains(m.at(2)), qPrintable(*linha));
        QVERIFY2(partes.last() == m.at(3), qPrintable(*linha));
    }
    // the observation of the one material that has one
    QCOMPARE(text.count(QStringLiteral("Observação:")), 1);
    QVERIFY(text.contains(QStringLiteral("Entregar em paletes fechados")));
    // the delivery place in the company's country
    for (const QString &s : presentes)
        QVERIFY2(text.contains(s), qPrintable(s));
    for (const QString &s : ausentes)
        QVERIFY2(!text.contains(s), qPrintable(s));
    QVERIFY(text.contains(QStringLiteral("FÁBRICA CAMPINAS - DOCA DE RECEBIMENTO")));
    QVERIFY(text.contains(QStringLiteral("Rodovia Anhanguera, km 98")));

    // the picture of the documentation: with KORVA_SCREENSHOT_DIR set, the first page
    const QString pasta = qEnvironmentVariable("KORVA_SCREENSHOT_DIR");
    // Without the variable the picture is skipped and the test is complete. The country condition
    // keeps the second data row from overwriting the file of the first.
    if (!pasta.isEmpty() && pais == 1058) {
        TF_Preview preview;
        preview.Attach(proposta.Report());
        QCOMPARE(preview.PageCount(), 1);
        // The factor here and the scale of the painter must stay equal, or the page would not fill
        // the picture or would be cut off. At 1.5 the picture measures 1191 by 1685 pixels.
        QImage pagina(QSize(794, 1123) * 1.5, QImage::Format_RGB32);
        pagina.fill(Qt::white);
        {
            // The block ends the painting before the picture is saved.
            QPainter painter(&pagina);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.scale(1.5, 1.5);
            // Pages are numbered from 1 here.
            painter.drawPicture(0, 0, preview.Page(1));
        }
        QVERIFY(pagina.save(pasta + QStringLiteral("/proposal-document.png")));
    }
}

// Rows without an observation print a band of 0.3125 inch without the memo, so a long
// proposal without observations takes fewer pages; every page after the first repeats
// the item headings.
void TstPurchasingInvitations::detailBandWithoutObservation()
{
    PurchasingFixture f;
    // The quotation and the supplier row use this same number as their ids, so one value fills all
    // the keys of the script.
    const int numero = PurchasingFixture::Base + 1;
    // Creates one request for each material in the database, numbered from 900001 in material
    // order, all attached to the same process. None has an observation, which makes every row of
    // the proposal a short one.
    QVERIFY(f.tdb.exec(f.process(1, QStringLiteral("2000-03-01"))
        + QStringLiteral("insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao,"
                         " codigo_empresa, data, codigo_material, quantidade, aprovado, ano_processo, numero_processo)"
                         " select 2000, 900000 + row_number() over (order by codigo_material), 1, '2000-02-01',"
                         " codigo_material, 3, 'S', 2000, %1 from korva_mat.material;"
                         "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
                         " id_cotacao_compra, codigo_fornecedor, ordem, codigo_moeda) values (%1, %1, 101, 1, 1);")
              .arg(numero)));
    const int materiais = f.tdb.scalar(QStringLiteral("select count(*) from korva_mat.material")).toInt();
    // The page checks below mean something only if the list is too long for a single page. This
    // stops the test early if the demo data shrinks.
    QVERIFY(materiais > 25);
    auto q = abreProposta(QString::number(numero));
    QCOMPARE(q->RecordCount(), materiais);

    ProposalReport proposta(q.get());
    // BeforePrint is called by hand for the first row, so the band's height and the memo's
    // visibility can be read directly, without inferring them from a printed page.
    TReportContext ctx;
    ctx.Row = TReportRow(q.get(), 0);
    proposta.ppDetailBand1->BeforePrint(*proposta.ppDetailBand1, ctx);
    // Heights count 96 units to the inch, so 0.3125 inch is 30.
    QCOMPARE(proposta.ppDetailBand1->Height, qreal(30)); // 0.3125 inch
    QVERIFY(!proposta.ppDBMemoObservacao->Visible);

    QTemporaryDir dir;
    const QString curta = dir.filePath(QStringLiteral("curta.pdf"));
    proposta.Report()->ExportPdf(curta);
    const int paginasSem = PdfPages(curta);
    // With a single page, the heading count that follows couldn't show that headings repeat.
    QVERIFY(paginasSem >= 2);
    const QString text = PdfText(curta);
    // One heading on each page makes the number of headings equal to the number of pages. The
    // opening sentence, by contrast, appears once in the whole document.
    QCOMPARE(text.count(QStringLiteral("PRODUTO")), paginasSem);
    QCOMPARE(text.count(QStringLiteral("Observação:")), 0);
    QCOMPARE(text.count(QStringLiteral("Solicitamos proposta")), 1);
    // The last page carries the full count as its number, so the numbering runs through to the
    // end.
    QVERIFY(text.contains(QStringLiteral("Página: %1").arg(paginasSem)));

    // every request with an observation: the memo on every row, more pages
    QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.solicitacao_compra set observacao = 'Obs ' || codigo_material"
                                      " where numero_processo = %1")
                           .arg(numero)));
    // Assigning the new query destroys the old one, on which proposta was built. From here on only
    // comObservacao may be used, and the row in ctx has to be set again for the same reason.
    q = abreProposta(QString::number(numero));
    ProposalReport comObservacao(q.get());
    ctx.Row = TReportRow(q.get(), 0);
    comObservacao.ppDetailBand1->BeforePrint(*comObservacao.ppDetailBand1, ctx);
    // Only a lower limit is checked, because the height now depends on the memo.
    QVERIFY(comObservacao.ppDetailBand1->Height > 30);
    QVERIFY(comObservacao.ppDBMemoObservacao->Visible);
    const QString longa = dir.filePath(QStringLiteral("longa.pdf"));
    comObservacao.Report()->ExportPdf(longa);
    // The materials are the same as before, so the additional pages come from the observations
    // alone.
    QVERIFY2(PdfPages(longa) > paginasSem, qPrintable(QString::number(PdfPages(longa))));
    QCOMPARE(PdfText(longa).count(QStringLiteral("Observação:")), materiais);
}

// Writes the spreadsheet and reads it back from its XML, so the checks cover what is stored in the
// file: the cell types, the locks and the formulas as well as the texts.
void TstPurchasingInvitations::spreadsheet()
{
    PurchasingFixture f;
    const Processo p = processoDemo(f, kEpi);
    const QString id = doFornecedor(f, p, 3, QStringLiteral("id_cotacao_compra_fornecedor"));
    // Only material 5002 gets an observation, so the last column must be filled on one row and
    // empty on the others.
    QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.solicitacao_compra set observacao = 'Cor azul'"
                                      " where ano_processo = %1 and numero_processo = %2 and codigo_material = 5002;")
                           .arg(p.ano, p.numero)));
    auto q = abreProposta(id);
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QString::fromLatin1(NomePlanilhaProposta));
    GravaPlanilhaProposta(q.get(), arquivo);
    QVERIFY(QFileInfo::exists(arquivo));
    // the working files of the library stay out of the folder
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {QString::fromLatin1(NomePlanilhaProposta)});

    // An unreadable file gives a sheet without cells, hence the check that follows before any cell
    // is looked at.
    const Planilha s = lePlanilha(arquivo);
    QVERIFY(!s.celulas.isEmpty());
    QVERIFY(s.protegida);
    // header block
    QCOMPARE(s.texto("A1"), QStringLiteral("KORVA ALIMENTOS S.A."));
    // Rows are found by their caption in column A and the value is read from column B beside it.
    // The header can therefore gain or lose lines without breaking the test.
    const int processo = s.linhaCom(QStringLiteral("Processo Compra:"));
    QVERIFY(processo > 0);
    // The separator has three spaces on each side, and the text must match exactly.
    QCOMPARE(s.texto(QStringLiteral("B%1").arg(processo)), QStringLiteral("%1   /   %2").arg(p.ano, p.numero));
    const int fornecedor = s.linhaCom(QStringLiteral("Fornecedor:"));
    QVERIFY(fornecedor > 0);
    QCOMPARE(s.texto(QStringLiteral("B%1").arg(fornecedor)),
        f.tdb.scalar(QStringLiteral("select fo.codigo_fornecedor || ' ' || fo.razao_social from korva_mat.fornecedor fo"
                                    " join korva_mat.cotacao_compra_fornecedor cf using (codigo_fornecedor)"
                                    " where cf.id_cotacao_compra_fornecedor = %1")
                         .arg(id)));
    // If the caption is missing, the row is 0 and the lookup of "B0" gives an empty text, so the
    // comparison fails as it should.
    QCOMPARE(s.texto(QStringLiteral("B%1").arg(s.linhaCom(QStringLiteral("e-mail:")))),
        QStringLiteral("compras@korvaalimentos.com.br"));

    // the item table: one row per material, in name order
    const int titulos = s.linhaCom(QStringLiteral("PRODUTO"), QStringLiteral("B"));
    QVERIFY(titulos > processo);
    QCOMPARE(s.texto(QStringLiteral("A%1").arg(titulos)), QStringLiteral("ITEM"));
    const QList<QStringList> materiais = materiaisDoFornecedor(f, id);
    QVERIFY(materiais.size() >= 3);
    for (int i = 0; i < materiais.size(); ++i) {
        // The first material is directly under the headings: with the headings on row 12, index 0
        // is on row 13 and index 2 on row 15.
        const int l = titulos + 1 + i;
        auto ref = [l](const char *coluna) {
            return QString::fromLatin1(coluna) + QString::number(l);
        };
        const QStringList &m = materiais.at(i);
        QVERIFY(s.celulas.value(ref("A")).numero);
        QCOMPARE(s.texto(ref("A")).toInt(), i + 1);
        QCOMPARE(s.texto(ref("B")), m.at(0));
        // the quantity is a number cell of the quotation's quantity
        QVERIFY2(s.celulas.value(ref("C")).numero, qPrintable(ref("C")));
        // Compared as numbers, because the same quantity can be written "3" in the sheet and
        // "3.000" in the database.
        QCOMPARE(s.texto(ref("C")).toDouble(), m.at(1).toDouble());
        QCOMPARE(s.texto(ref("D")), m.at(2));
        QVERIFY(s.celulas.value(ref("J")).numero);
        QCOMPARE(s.texto(ref("J")), m.at(3));
        // This column is calculated in the sheet. Only the presence of a formula is checked, as
        // the reader drops its result.
        QVERIFY(s.celulas.value(ref("H")).formula);
        // what the supplier fills in is open; what it reads is locked
        for (const char *aberta : {"E", "F", "G", "I"})
            QVERIFY2(s.aberta(ref(aberta)), qPrintable(ref(aberta)));
        for (const char *fechada : {"A", "B", "C", "D", "H", "J"})
            QVERIFY2(!s.aberta(ref(fechada)), qPrintable(ref(fechada)));
        // A row without an observation must read as empty; a blank cell and a missing one are both
        // accepted.
        QCOMPARE(s.texto(ref("K")), m.at(3) == QLatin1String("5002") ? QStringLiteral("Cor azul") : QString());
    }
    // The row under the last material has no cell in the name column, not even a styled blank one.
    // This catches a table that prints one row too many.
    QVERIFY(!s.celulas.contains(QStringLiteral("B%1").arg(titulos + 1 + materiais.size())));
    // the supply conditions are open too
    for (const char *condicao : {"Pagamento:", "Frete por Conta:", "Entrega Local:", "Prazo Entrega:"}) {
        // The conditions must stand below the item headings. A caption that is missing gives row 0
        // and fails the same check.
        const int l = s.linhaCom(QString::fromUtf8(condicao));
        QVERIFY2(l > titulos, condicao);
        QVERIFY2(s.aberta(QStringLiteral("B%1").arg(l)), condicao);
    }
}

// ---- sending modes -----------------------------------------------------------------------

void TstPurchasingInvitations::sendingModes_data()
{
    // Each row pairs the company's web setting and the stored mode with what the panel must show.
    // Without the web process the list has two entries, so a stored "W" has no entry of its own
    // and shows as e-mail, index 1. With it, the same letter selects index 2 and the button
    // changes from proposal to invitation.
    QTest::addColumn<bool>("web");
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QStringList>("opcoes");
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("dica");
    QTest::addColumn<QString>("imagem");
    const QStringList sem {"Impresso", "E-Mail"};
    const QStringList com {"Impresso", "E-Mail", "Web"};
    QTest::newRow("web off, printed") << false << "I" << sem << 0 << "Imprimir Proposta"
                                      << "Imprimir a Proposta Compra"
                                      << "ImageFax";
    QTest::newRow("web off, web shows e-mail") << false << "W" << sem << 1 << "Enviar Proposta"
                                               << "Enviar por E-mail a Proposta Compra"
                                               << "ImageMail";
    QTest::newRow("web on, e-mail") << true << "E" << com << 1 << "Enviar Proposta"
                                    << "Enviar por E-mail a Proposta Compra"
                                    << "ImageMail";
    QTest::newRow("web on, web") << true << "W" << com << 2 << "Enviar Convite"
                                 << "Enviar Convite por E-mail da Proposta Compra"
                                 << "ImageWeb";
}

void TstPurchasingInvitations::sendingModes()
{
    QFETCH(bool, web);
    QFETCH(QString, guardado);
    QFETCH(QStringList, opcoes);
    QFETCH(int, indice);
    QFETCH(QString, botao);
    QFETCH(QString, dica);
    QFETCH(QString, imagem);
    PurchasingFixture f;
    const Processo p = processoDemo(f, kEpi);
    // The supplier at position 3 gets no mode at all, so one opening of the window covers both a
    // stored mode and a missing one.
    QVERIFY(
        f.tdb.exec(webDaEmpresa(web) + atualizaFornecedor(p, 2, QStringLiteral("formato_envio = '%1'").arg(guardado))
            + atualizaFornecedor(p, 3, QStringLiteral("formato_envio = null"))));
    ComWorkspaceDaLista(p.numero.toInt(), [&](TF_CotacaoCompraDetalhe *w) {
        SupplierPanel *s = painel(w, 2);
        QVERIFY(s);
        QCOMPARE(itens(s->ComboProposta), opcoes);
        QCOMPARE(s->ComboProposta->currentIndex(), indice);
        QCOMPARE(s->btnEnviarProposta->text(), botao);
        QCOMPARE(s->btnEnviarProposta->toolTip(), dica);
        QCOMPARE(s->btnEnviarProposta->property("imagem").toString(), imagem);
        // isVisibleTo asks whether the control would show if the panel did, so the result doesn't
        // depend on the panel being on screen. The payment terms button goes away only for the web
        // mode, and the attachment format appears only for e-mail.
        QCOMPARE(s->btnCadastroPrazoPagamento->isVisibleTo(s->pnlFornecedor), indice != 2);
        QCOMPARE(s->cmbFormatoAnexo->isVisibleTo(s->pnlFornecedor), indice == 1);
        QCOMPARE(itens(s->cmbFormatoAnexo), (QStringList {"PDF", "Excel"}));
        // no stored mode reads as web; every combo of the window offers the same modes
        SupplierPanel *t = painel(w, 3);
        QVERIFY(t);
        QCOMPARE(itens(t->ComboProposta), opcoes);
        // A null mode is treated like "W": index 2 with the web process on, and e-mail when it is
        // off.
        QCOMPARE(t->ComboProposta->currentIndex(), web ? 2 : 1);
        // showing the stored mode changes nothing stored
        QCOMPARE(s->Q_Fornecedor->State(), dsBrowse);
        // a letter that is no mode leaves the combo alone
        w->ExibeTipoEnvioFornecedor(QStringLiteral("X"), s->ComboProposta);
        QCOMPARE(s->ComboProposta->currentIndex(), indice);
    });
    // A QVERIFY that fails inside the lambda leaves only the lambda. Messages raised by the
    // workspace are collected in the fixture and checked here, after the window is closed.
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(" | ")));
}

// The buyer picks the modes with the keyboard on the combo: the send button follows, and
// the supplier's row keeps the mode chosen until its next save stores it.
void TstPurchasingInvitations::modeChosenWithKeys()
{
    PurchasingFixture f;
    const Processo p = processoDemo(f, kEpi);
    // The web process is on so that the combo has all three modes to step through, and the stored
    // "I" makes it start at the first.
    QVERIFY(f.tdb.exec(webDaEmpresa(true) + atualizaFornecedor(p, 2, QStringLiteral("formato_envio = 'I'"))));
    ComWorkspaceDaLista(p.numero.toInt(), [&](TF_CotacaoCompraDetalhe *w) {
        SupplierPanel *s = painel(w, 2);
        QVERIFY(s);
        QComboBox *combo = s->ComboProposta;
        QCOMPARE(combo->currentIndex(), 0);
        // The focus is given first, as it would be when the buyer works with the keyboard.
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QApplication::processEvents();
        QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(s->btnEnviarProposta->text(), QStringLiteral("Enviar Proposta"));
        QVERIFY(s->cmbFormatoAnexo->isVisibleTo(s->pnlFornecedor));
        QVERIFY(s->btnCadastroPrazoPagamento->isVisibleTo(s->pnlFornecedor));
        // Unlike loading the mode, choosing it puts the row in edit, with the letter already in
        // the field but not yet in the database.
        QCOMPARE(s->Q_Fornecedor->State(), dsEdit);
        QCOMPARE(s->Q_Fornecedor->FieldByName(QStringLiteral("formato_envio"))->AsString(), QStringLiteral("E"));
        QTest::keyClick(combo, Qt::Key_Down);
        QApplication::processEvents();
        QCOMPARE(combo->currentIndex(), 2);
        QCOMPARE(s->btnEnviarProposta->text(), QStringLiteral("Enviar Convite"));
        QVERIFY(!s->cmbFormatoAnexo->isVisibleTo(s->pnlFornecedor));
        QVERIFY(!s->btnCadastroPrazoPagamento->isVisibleTo(s->pnlFornecedor));
        // the attachment format, chosen with the keyboard too
        QTest::keyClick(combo, Qt::Key_Up);
        // The combo first goes back from web to e-mail, because the attachment format is offered
        // only in that mode.
        s->cmbFormatoAnexo->setFocus();
        QTest::keyClick(s->cmbFormatoAnexo, Qt::Key_Down);
        QCOMPARE(s->cmbFormatoAnexo->currentIndex(), 1);
        QCOMPARE(s->btnEnviarProposta->text(), QStringLiteral("Enviar Proposta"));
        // The database is queried before and after the save: it still holds "I" until
        // AtualizaDadosFornecedor posts the row, and "E" afterwards. The web mode that was passed
        // through on the way leaves no trace.
        QCOMPARE(doFornecedor(f, p, 2, QStringLiteral("formato_envio")), QStringLiteral("I"));
        w->AtualizaDadosFornecedor(2);
        QCOMPARE(s->Q_Fornecedor->State(), dsBrowse);
        QCOMPARE(doFornecedor(f, p, 2, QStringLiteral("formato_envio")), QStringLiteral("E"));
        // a closed supplier's combo is locked
        SupplierPanel *fechado = painel(w, 1);
        // Position 1 holds the closed supplier of this process. Its lock must cover the send
        // button as well as the combo.
        QVERIFY(fechado && fechado->Encerrado());
        QVERIFY(!fechado->ComboProposta->isEnabled());
        QVERIFY(!fechado->btnEnviarProposta->isEnabled());
    });
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(" | ")));
}

// ---- sending -------------------------------------------------------------------------------

void TstPurchasingInvitations::printedProposal()
{
    PurchasingFixture f;
    const Processo p = processoDemo(f, kEpi);
    // The supplier's registered sending form starts as 'E' and the sent mark as 0, so that both
    // can be seen to change when the proposal is printed.
    QVERIFY(f.tdb.exec(atualizaFornecedor(p, 2, QStringLiteral("formato_envio = 'I', enviou_proposta = 0"))
        + QStringLiteral("update korva_mat.fornecedor set forma_envio_cotacao = 'E' where codigo_fornecedor = %1;")
              .arg(doFornecedor(f, p, 2, QStringLiteral("codigo_fornecedor")))));
    const QString codigo = doFornecedor(f, p, 2, QStringLiteral("codigo_fornecedor"));
    QStringList janelas;
    int paginas = 0;
    QString fornecedorImpresso;
    QString imagemAntes;
    QString imagemDepois;
    // The first lambda works in the workspace; the second is the hook for the modal windows it
    // opens. The preview comes up during the click, so the hook has already run when the lines
    // after clica read the new image.
    ComWorkspaceDaLista(
        p.numero.toInt(),
        [&](TF_CotacaoCompraDetalhe *w) {
            SupplierPanel *s = painel(w, 2);
            QVERIFY(s);
            imagemAntes = s->imgFornecedor->property("imagem").toString();
            clica(s->btnEnviarProposta);
            imagemDepois = s->imgFornecedor->property("imagem").toString();
            QCOMPARE(s->imgFornecedor->toolTip(), QStringLiteral("Liberado para digitação de preços"));
            // Marking the proposal as sent must not leave the supplier's row in edit.
            QCOMPARE(s->Q_Fornecedor->State(), dsBrowse);
        },
        [&](QDialog *d) {
            janelas << d->metaObject()->className();
            if (auto *preview = qobject_cast<TF_Preview *>(d)) {
                paginas = preview->PageCount();
                // The preview is a child of the workspace, whose proposal query supplies the
                // printed rows. It is read while the preview is open, to show that the proposal of
                // the chosen supplier was loaded and not that of another.
                TQuery *q = qobject_cast<TF_CotacaoCompraDetalhe *>(d->parent())->Q_Proposta;
                fornecedorImpresso = q->FieldByName(QStringLiteral("codigo_fornecedor"))->AsString();
            }
        });
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(" | ")));
    // Exactly one window may open. The printed mode must not bring up the notification window as
    // well.
    QCOMPARE(janelas, QStringList {"korva::TF_Preview"});
    QCOMPARE(paginas, 1);
    QCOMPARE(fornecedorImpresso, codigo);
    QCOMPARE(
        f.tdb.scalar(QStringLiteral("select forma_envio_cotacao from korva_mat.fornecedor where codigo_fornecedor = %1")
                         .arg(codigo)),
        QStringLiteral("F"));
    // The image only reflects the workspace, so the mark is confirmed in the database too. The
    // sending mode must come through unchanged.
    QCOMPARE(doFornecedor(f, p, 2, QStringLiteral("enviou_proposta")), QStringLiteral("1"));
    QCOMPARE(doFornecedor(f, p, 2, QStringLiteral("formato_envio")), QStringLiteral("I"));
    QCOMPARE(imagemAntes, QString());
    QCOMPARE(imagemDepois, QStringLiteral("ImageCotacaoAmarelo"));
}

void TstPurchasingInvitations::emailProposal_data()
{
    QTest::addColumn<int>("formato");
    QTest::addColumn<bool>("web");
    QTest::addColumn<QString>("arquivo");
    // The two rows vary the file format and the web setting together. The format decides the
    // attachment, and the setting decides which company texts fill the message; sending by e-mail
    // must work in both cases.
    QTest::newRow("pdf, web process off") << 0 << false << "COTACAO.PDF";
    QTest::newRow("excel, web process on") << 1 << true << "COTACAO.xlsx";
}

void TstPurchasingInvitations::emailProposal()
{
    QFETCH(int, formato);
    QFETCH(bool, web);
    QFETCH(QString, arquivo);
    PurchasingFixture f;
    const Processo p = processoDemo(f, kEpi);
    // Prepares what the message depends on: the mode, the seller's name and portal link for the
    // tags, and an address for the supplier's entity. Without that address the window would lack
    // the recipient the test sends to.
    QVERIFY(f.tdb.exec(webDaEmpresa(web)
        + atualizaFornecedor(p, 3, QStringLiteral("formato_envio = 'E', enviou_proposta = 0, nome_vendedor = 'Joana'"))
        + QStringLiteral("update korva_mat.parametro_materiais set link_cotacao_web = 'https://portal.example/cotacao'"
                         " where codigo_empresa = 1;"
                         "insert into korva_ven.entidade_email (id_entidade, email, tipo_mail)"
                         " select fo.id_entidade, 'joana@fornecedor.example', 'CP' from korva_mat.fornecedor fo"
                         " where fo.codigo_fornecedor = %1;")
              .arg(doFornecedor(f, p, 3, QStringLiteral("codigo_fornecedor")))));
    const QString entidade = f.tdb.scalar(QStringLiteral("select fo.id_entidade from korva_mat.fornecedor fo"
                                                         " where fo.codigo_fornecedor = %1")
                                              .arg(doFornecedor(f, p, 3, QStringLiteral("codigo_fornecedor"))));
    Notificacao n;
    QStringList outras;
    QString conteudo;
    QString processoCompra;
    QString enderecos;
    // The hook does the buyer's part: it records the window, opens the attachment and then sends.
    // All of it happens during the click on the panel's button.
    ComWorkspaceDaLista(
        p.numero.toInt(),
        [&](TF_CotacaoCompraDetalhe *w) {
            processoCompra = w->MainTable->FieldByName(QStringLiteral("processo_compra"))->AsString();
            SupplierPanel *s = painel(w, 3);
            QVERIFY(s);
            QCOMPARE(s->ComboProposta->currentIndex(), 1);
            s->cmbFormatoAnexo->setCurrentIndex(formato);
            clica(s->btnEnviarProposta);
            QCOMPARE(s->imgFornecedor->property("imagem").toString(), QStringLiteral("ImageCotacaoAzul"));
        },
        [&](QDialog *d) {
            // Recorded before anything is pressed, so n holds the subject and message as offered,
            // with their tags still in place.
            registra(n, outras)(d);
            // the attachment is readable while the window is open
            if (!n.anexos.isEmpty()) {
                // The content is read here because the file is gone once the window has closed.
                // For the spreadsheet, cell A1 with the company name is enough to show that it
                // opens.
                const QString caminho = n.anexos.first().caminhoArquivo.toString();
                conteudo = arquivo.endsWith(QLatin1String(".PDF")) ? PdfText(caminho)
                                                                   : lePlanilha(caminho).texto(QStringLiteral("A1"));
            }
            // the buyer sends it: the recipient's purchasing address, the tags replaced
            if (auto *notify = qobject_cast<TF_Notify *>(d)) {
                QCOMPARE(notify->qryDestinatario->RecordCount(), 1);
                enderecos = notify->qryDestinatario->FieldByName(QStringLiteral("EMAIL"))->AsString();
                // Sending asks for confirmation and then reports success. Both texts are expected
                // among the fixture's messages below, in that order.
                QTest::mouseClick(notify->btnEnviar, Qt::LeftButton);
                QApplication::processEvents();
            }
        });
    QCOMPARE(f.messages,
        (QStringList {
            QStringLiteral("Deseja Enviar as Notificações?"), QStringLiteral("Notificações Geradas com Sucesso!")}));
    QCOMPARE(enderecos, QStringLiteral("joana@fornecedor.example"));
    // The join gives one row for each attachment of each notification, so a single row means one
    // message with one file. Only unsent entries of this supplier's entity are considered.
    const QStringList fila = f.tdb.rows(QStringLiteral(
        "select n.destinatario, n.assunto, n.mensagem, a.nome_arquivo, encode(substr(a.anexo, 1, 4), 'hex')"
        "  from korva.notificacao n join korva.notificacao_anexo a using (id_notificacao)"
        " where n.enviado = 0 and n.chave = '%1'")
                                            .arg(entidade));
    QCOMPARE(fila.size(), 1);
    const QStringList enviada = fila.first().split(QLatin1Char('|'));
    QCOMPARE(enviada.at(0), QStringLiteral("joana@fornecedor.example"));
    QVERIFY2(enviada.at(1).contains(QStringLiteral("%1/%2").arg(p.ano, p.numero)), qPrintable(enviada.at(1)));
    // The tags are written in angle brackets, so a '<' left in the queued subject or message would
    // mean a tag that was not replaced.
    QVERIFY2(!enviada.at(1).contains(QLatin1Char('<')) && !enviada.at(2).contains(QLatin1Char('<')),
        qPrintable(enviada.at(1) + enviada.at(2)));
    QVERIFY(enviada.at(2).contains(QStringLiteral("Joana")));
    QCOMPARE(enviada.at(3), arquivo);
    // the file's own bytes: a PDF, or a zip package
    QCOMPARE(enviada.at(4),
        arquivo.endsWith(QLatin1String(".PDF")) ? QStringLiteral("25504446") : QStringLiteral("504b0304"));
    QCOMPARE(outras, QStringList());
    QVERIFY(n.aberta);
    QCOMPARE(n.tabela, QStringLiteral("KORVA_MAT.PROCESSO_COMPRA"));
    QCOMPARE(n.processo.toInt(), 2);
    QCOMPARE(n.empresa.toInt(), 1);
    // one recipient, the supplier's entity, with its tags
    QCOMPARE(n.entidades.size(), 1);
    // The entity comes from the supplier's registration and is not the supplier code itself, so it
    // is looked up for the comparison.
    QCOMPARE(n.entidades.first().idEntidade.toString(),
        f.tdb.scalar(QStringLiteral("select fo.id_entidade from korva_mat.fornecedor fo"
                                    " where fo.codigo_fornecedor = %1")
                         .arg(doFornecedor(f, p, 3, QStringLiteral("codigo_fornecedor")))));
    QCOMPARE(n.tag(0, "<LISTA_ANEXO>"), arquivo);
    QCOMPARE(n.tag(0, "<LINK_COTACAO>"), QStringLiteral("https://portal.example/cotacao"));
    // Checked twice on purpose: against the field the workspace shows, and against the year and
    // number joined by a slash.
    QCOMPARE(n.tag(0, "<NUMERO_PROCESSO>"), processoCompra);
    QCOMPARE(n.tag(0, "<NUMERO_PROCESSO>"), QStringLiteral("%1/%2").arg(p.ano, p.numero));
    // There is no purchase order at this stage. The empty text shows that the tag is supplied
    // without a value, because a missing tag would read "<no tag>".
    QCOMPARE(n.tag(0, "<NUMERO_ORDEM_COMPRA>"), QString());
    QCOMPARE(n.tag(0, "<NOME_VENDEDOR>"), QStringLiteral("Joana"));
    QCOMPARE(n.tag(0, "<RAZAO_SOCIAL_EMPRESA>"), QStringLiteral("KORVA ALIMENTOS S.A."));
    QCOMPARE(n.tag(0, "<E_MAIL_COMPRADOR>"), QStringLiteral("compras@korvaalimentos.com.br"));
    QCOMPARE(n.tag(0, "<RAZAO_SOCIAL_FORNECEDOR>"),
        f.tdb.scalar(QStringLiteral("select coalesce(nome_fantasia, razao_social) from korva_mat.fornecedor"
                                    " where codigo_fornecedor = %1")
                         .arg(doFornecedor(f, p, 3, QStringLiteral("codigo_fornecedor")))));
    // the tags replace their text in a message
    QCOMPARE(TF_Notify::SubstituiVariavelMensagem(
                 n.entidades.first().ListaTags, QStringLiteral("Processo <numero_processo>, anexo <LISTA_ANEXO>")),
        QStringLiteral("Processo %1, anexo %2").arg(processoCompra, arquivo));
    // the attachment: the proposal file in a private folder, gone once the window closed
    QCOMPARE(n.anexos.size(), 1);
    QCOMPARE(n.anexos.first().nomeArquivo.toString(), arquivo);
    QCOMPARE(n.arquivosExistiam.size(), 1);
    // The path recorded while the window was open is used to check where the file was and, further
    // down, that it has been removed.
    const QFileInfo anexo(n.arquivosExistiam.first());
    QCOMPARE(anexo.fileName(), arquivo);
    // The proposal must not be written to the directory the program runs in. Its own folder denies
    // reading to group and others, because the file holds a supplier's business data.
    QVERIFY(anexo.absolutePath() != QDir::currentPath());
    QCOMPARE(QFileInfo(anexo.absolutePath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
        QFileDevice::Permissions());
    QVERIFY(!QFileInfo::exists(anexo.absoluteFilePath()));
    QVERIFY(!n.anexos.first().tamanhoArquivo.toString().isEmpty());
    QVERIFY2(arquivo.endsWith(QLatin1String(".PDF")) ? conteudo.contains(QStringLiteral("Solicitamos proposta"))
                                                     : conteudo == QStringLiteral("KORVA ALIMENTOS S.A."),
        qPrintable(conteudo));
    // the company's texts: the web process's when it is on, else the quotation's
    const QString texto = web ? QStringLiteral("3") : QStringLiteral("1");
    // The subject and message recorded in the hook are compared with the stored text itself,
    // before its tags are replaced.
    QCOMPARE(n.assunto,
        f.tdb.scalar(QStringLiteral("select assunto from korva.auto_texto where id_auto_texto = %1").arg(texto)));
    QCOMPARE(n.mensagem,
        f.tdb.scalar(QStringLiteral("select mensagem from korva.auto_texto where id_auto_texto = %1").arg(texto)));
    QCOMPARE(doFornecedor(f, p, 3, QStringLiteral("enviou_proposta")), QStringLiteral("1"));
}

void TstPurchasingInvitations::webInvitation_data()
{
    // The empty link stands for a failure and decides which half of the test is checked. A reply
    // with status 200 but no content counts as a failure, and so does status 500 even though its
    // body carries a token.
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<QString>("link"); // empty: no link is obtained
    // The service answers with the token in quotes. They are removed, and tk42 is appended to the
    // company's web address to form the link.
    QTest::newRow("link obtained") << FakeService::answer(200, "\"tk42\"") << "https://web.example/p?c=tk42";
    QTest::newRow("service answers nothing") << FakeService::answer(200, "") << "";
    QTest::newRow("service fails") << FakeService::answer(500, "\"tk42\"") << "";
}

void TstPurchasingInvitations::webInvitation()
{
    QFETCH(QByteArray, resposta);
    QFETCH(QString, link);
    PurchasingFixture f;
    // The server must exist before the company's settings are written, because its port is part of
    // the address stored there. It lives until the end of the test, beyond the click that calls
    // it.
    FakeService servico;
    servico.response = resposta;
    // The credentials for the service are taken from the environment, so they are set before the
    // workspace asks for a link.
    qputenv("KORVA_WEB_USER", "servico");
    qputenv("KORVA_WEB_PASSWORD", "s3gredo");
    // This process has a single supplier, so the invitation and its mark can concern only position
    // 1.
    const Processo p = processoDemo(f, kLimpeza);
    QVERIFY(!p.numero.isEmpty());
    QVERIFY(f.tdb.exec(webDaEmpresa(true)
        + atualizaFornecedor(p, 1, QStringLiteral("formato_envio = 'W', enviou_proposta = 0"))
        + QStringLiteral("update korva_mat.parametro_materiais set url_criptografia_cotacao = '%1',"
                         " url_processo_web = 'https://web.example/p?c=' where codigo_empresa = 1;")
              .arg(servico.url())));
    Notificacao n;
    QStringList outras;
    QString imagem;
    ComWorkspaceDaLista(
        p.numero.toInt(),
        [&](TF_CotacaoCompraDetalhe *w) {
            SupplierPanel *s = painel(w, 1);
            QVERIFY(s);
            QCOMPARE(s->ComboProposta->currentIndex(), 2);
            clica(s->btnEnviarProposta);
            imagem = s->imgFornecedor->property("imagem").toString();
        },
        registra(n, outras));
    // Removed before the first check after the window, since a failing check leaves the test at
    // once and would pass the variables on to the next row.
    qunsetenv("KORVA_WEB_USER");
    qunsetenv("KORVA_WEB_PASSWORD");
    QCOMPARE(outras, QStringList());
    // The notification window may open only once there is a link to put into it.
    QCOMPARE(n.aberta, !link.isEmpty());
    if (link.isEmpty()) {
        // the failure is told; nothing is sent or marked
        QCOMPARE(f.messages, QStringList {"Erro ao comunicar com o servidor referente ao Processo WEB!"});
        QCOMPARE(imagem, QString());
        // The mark was set to 0 beforehand, so it shows that a failed attempt leaves the supplier
        // free to be invited again.
        QCOMPARE(doFornecedor(f, p, 1, QStringLiteral("enviou_proposta")), QStringLiteral("0"));
        return;
    }
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(" | ")));
    QCOMPARE(n.entidades.size(), 1);
    QCOMPARE(n.tag(0, "<LINK_COTACAO>"), link);
    // A web invitation carries a link instead of a file, so the attachment tag is not supplied at
    // all.
    QCOMPARE(n.tag(0, "<LISTA_ANEXO>"), QStringLiteral("<no tag>"));
    QCOMPARE(n.anexos.size(), 0);
    QCOMPARE(imagem, QStringLiteral("ImageCotacaoAzul"));
    QCOMPARE(doFornecedor(f, p, 1, QStringLiteral("enviou_proposta")), QStringLiteral("1"));
}

void TstPurchasingInvitations::toolbarWithoutRecipients()
{
    PurchasingFixture f;
    const Processo p = processoDemo(f, kEpi);
    // the first supplier is closed (by e-mail), the others printed
    QVERIFY(f.tdb.exec(atualizaFornecedor(p, 1, QStringLiteral("formato_envio = 'E'"))
        + atualizaFornecedor(p, 2, QStringLiteral("formato_envio = 'I'"))
        + atualizaFornecedor(p, 3, QStringLiteral("formato_envio = 'I'"))));
    // The test depends on this supplier being closed: it is the only one set to e-mail, and it
    // must be passed over for that reason alone.
    QCOMPARE(doFornecedor(f, p, 1, QStringLiteral("encerrada")), QStringLiteral("1"));
    Notificacao n;
    QStringList outras;
    ComWorkspaceDaLista(
        p.numero.toInt(), [&](TF_CotacaoCompraDetalhe *w) { clica(w->b_EnviarConvite); }, registra(n, outras));
    // A closed supplier and two printed ones leave nobody to invite. The buyer is told so and no
    // window opens.
    QCOMPARE(f.messages, QStringList {"ATENÇÃO: Não existe(m) Fornecedor(es) Selecionado(s)."});
    QVERIFY(!n.aberta);
    QCOMPARE(outras, QStringList());
}

// "Enviar Convites": every open supplier invited by e-mail or through the web process, in
// position order, without attachment; the invitations are not marked as sent.
void TstPurchasingInvitations::toolbarInvitesOpenSuppliers()
{
    PurchasingFixture f;
    const Processo p = processoDemo(f, kEpi);
    // The web process is off, so the supplier stored as "W" is invited in the same way as the one
    // by e-mail. The closed supplier is also set to e-mail, to show that it is left out.
    QVERIFY(f.tdb.exec(webDaEmpresa(false)
        + atualizaFornecedor(p, 1, QStringLiteral("formato_envio = 'E', enviou_proposta = 0"))
        + atualizaFornecedor(p, 2, QStringLiteral("formato_envio = 'W', enviou_proposta = 0"))
        + atualizaFornecedor(p, 3, QStringLiteral("formato_envio = 'E', enviou_proposta = 0"))
        + QStringLiteral("update korva_mat.parametro_materiais set link_cotacao_web = 'https://portal.example/c'"
                         " where codigo_empresa = 1;")));
    Notificacao n;
    QStringList outras;
    QStringList imagens;
    ComWorkspaceDaLista(
        p.numero.toInt(),
        [&](TF_CotacaoCompraDetalhe *w) {
            clica(w->b_EnviarConvite);
            // The panels are read after the window has closed, when a mark would already be
            // visible.
            for (int i = 2; i <= 3; ++i)
                imagens << painel(w, i)->imgFornecedor->property("imagem").toString();
        },
        registra(n, outras));
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(" | ")));
    QCOMPARE(outras, QStringList());
    QVERIFY(n.aberta);
    QCOMPARE(n.entidades.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // The entity at index i belongs to position i + 2, because position 1 is closed: index 0
        // is position 2 and index 1 is position 3.
        QCOMPARE(n.entidades.at(i).idEntidade.toString(),
            f.tdb.scalar(QStringLiteral("select fo.id_entidade from korva_mat.fornecedor fo"
                                        " where fo.codigo_fornecedor = %1")
                             .arg(doFornecedor(f, p, i + 2, QStringLiteral("codigo_fornecedor")))));
        // Both suppliers receive the company's general link, since no personal one is requested
        // while the web process is off.
        QCOMPARE(n.tag(i, "<LINK_COTACAO>"), QStringLiteral("https://portal.example/c"));
        QCOMPARE(n.tag(i, "<LISTA_ANEXO>"), QStringLiteral("<no tag>"));
    }
    QCOMPARE(n.anexos.size(), 0);
    QCOMPARE(imagens, (QStringList {QString(), QString()}));
    // All three marks were set to 0 in the setup, so a sum of 0 means that none was changed.
    QCOMPARE(f.tdb.scalar(QStringLiteral("select sum(enviou_proposta) from korva_mat.cotacao_compra_fornecedor"
                                         " where id_cotacao_compra = %1")
                              .arg(p.cotacao)),
        QStringLiteral("0"));
}

// A supplier invited through the web process whose link cannot be obtained: nobody is
// invited, not even the suppliers by e-mail.
void TstPurchasingInvitations::toolbarStopsWithoutWebLink()
{
    PurchasingFixture f;
    FakeService servico;
    // The service refuses with an error status and an empty body, so no link can be formed.
    servico.response = FakeService::answer(503, "");
    const Processo p = processoDemo(f, kEpi);
    // The supplier by e-mail stands before the one by web. It could be invited without the
    // service, which is why the absence of any window shows that the invitation is all or nothing.
    QVERIFY(f.tdb.exec(webDaEmpresa(true) + atualizaFornecedor(p, 2, QStringLiteral("formato_envio = 'E'"))
        + atualizaFornecedor(p, 3, QStringLiteral("formato_envio = 'W'"))
        + QStringLiteral("update korva_mat.parametro_materiais set url_criptografia_cotacao = '%1'"
                         " where codigo_empresa = 1;")
              .arg(servico.url())));
    Notificacao n;
    QStringList outras;
    ComWorkspaceDaLista(
        p.numero.toInt(), [&](TF_CotacaoCompraDetalhe *w) { clica(w->b_EnviarConvite); }, registra(n, outras));
    // The failure is reported once for the whole action, with the same text as for a single
    // supplier.
    QCOMPARE(f.messages, QStringList {"Erro ao comunicar com o servidor referente ao Processo WEB!"});
    QVERIFY(!n.aberta);
    QCOMPARE(outras, QStringList());
}

QTEST_MAIN(TstPurchasingInvitations)
#include "tst_purchasing_invitations.moc"

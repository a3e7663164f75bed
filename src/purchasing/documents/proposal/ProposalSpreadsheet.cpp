/*
 * Writes the proposal rows to an xlsx workbook that the supplier can fill in and return, using
 * libxlsxwriter. GravaPlanilhaProposta works from top to bottom with one running row counter:
 * heading block, item table, then delivery place and supply conditions. Planilha owns the workbook
 * and its cell formats, and the unlocked formats decide where the supplier can type once the sheet
 * is protected at the end. Fecha saves the file and reports errors; if something throws earlier,
 * the destructor closes the workbook instead.
 */
#include "purchasing/documents/proposal/ProposalSpreadsheet.h"

#include "data/DbExceptions.h"
#include "data/DbFormat.h"
#include "data/TDataSet.h"
#include "framework/reports/Report.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <xlsxwriter.h>

#include <memory>
#include <vector>

namespace korva {

namespace purchasing {

namespace {

// Uses the context of the printed form, so captions common to both documents share one
// translation.
QString traduz(const char *texto)
{
    return QCoreApplication::translate("korva::purchasing::ProposalReport", texto);
}

// The columns of the item table.
enum Coluna : lxw_col_t {
    // Zero-based and in sheet order, so cItem is column A and cObservacao column K. The total
    // formula names columns C and G by letter, so moving cQtde or cValorUnitario means changing
    // the formula too.
    cItem,
    cProduto,
    cQtde,
    cUnd,
    cImposto,
    cMarca,
    cValorUnitario,
    cValorTotal,
    cPrazo,
    cCodigo,
    cObservacao,
    // Not a column but their number, 11; it sizes the width and heading arrays.
    cTotalColunas
};

// Ties the workbook's lifetime to a scope. A non-null m_wb means the workbook is still open and
// has to be closed exactly once, by Fecha or by the destructor.
class Planilha
{
public:
    Planilha(const QString &arquivo, const QString &pastaTrabalho)
        : m_arquivo(arquivo.toUtf8()), m_pasta(pastaTrabalho.toUtf8())
    {
        lxw_workbook_options opcoes {};
        // The library's temporary files go to the folder passed in, which the caller sets to the
        // folder of the output file.
        opcoes.tmpdir = m_pasta.data();
        m_wb = workbook_new_opt(m_arquivo.constData(), &opcoes);
        // Throwing here skips the destructor, since construction has not finished; with no
        // workbook there is nothing to close.
        if (!m_wb)
            throw EDatabaseError(QCoreApplication::translate(
                "korva::purchasing::ProposalReport", "Não foi possível criar a planilha %1.")
                                     .arg(QFileInfo(arquivo).fileName()));
        ws = workbook_add_worksheet(m_wb, "Proposta");
        // The lambda runs after formato has set Arial 9, so the size 14 given here wins.
        titulo = formato([](lxw_format *f) {
            format_set_bold(f);
            format_set_font_size(f, 14);
        });
        negrito = formato([](lxw_format *f) { format_set_bold(f); });
        cabecalho = formato([](lxw_format *f) {
            format_set_bold(f);
            format_set_border(f, LXW_BORDER_THIN);
            format_set_align(f, LXW_ALIGN_CENTER);
            format_set_bg_color(f, 0xD9D9D9);
            format_set_text_wrap(f);
        });
        texto = formato([](lxw_format *f) {
            format_set_border(f, LXW_BORDER_THIN);
            format_set_text_wrap(f);
            format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        });
        inteiro = formato([](lxw_format *f) {
            format_set_border(f, LXW_BORDER_THIN);
            // No thousands separator: a material code 12345 shows as 12345, not as 12,345.
            format_set_num_format(f, "0");
            format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        });
        quantidade = formato([](lxw_format *f) {
            format_set_border(f, LXW_BORDER_THIN);
            // Up to four decimals, shown only where they exist: 1234.5 appears as 1,234.5.
            format_set_num_format(f, "#,##0.####");
            format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        });
        total = formato([](lxw_format *f) {
            format_set_border(f, LXW_BORDER_THIN);
            format_set_num_format(f, "#,##0.00");
            format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        });
        // what the supplier fills in: unlocked and highlighted
        aberto = formato([](lxw_format *f) {
            format_set_border(f, LXW_BORDER_THIN);
            // Cells are locked by default, so this flag is what keeps them editable after
            // worksheet_protect.
            format_set_unlocked(f);
            format_set_bg_color(f, 0xFFF2CC);
            format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        });
        abertoValor = formato([](lxw_format *f) {
            format_set_border(f, LXW_BORDER_THIN);
            format_set_unlocked(f);
            format_set_bg_color(f, 0xFFF2CC);
            // At least two decimals and at most five: 1.5 shows as 1.50 and 0.12345 in full.
            format_set_num_format(f, "#,##0.00###");
            format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        });
    }
    // Closes the workbook only when Fecha was not reached. The result is ignored because a
    // destructor running during an exception must not throw another.
    ~Planilha()
    {
        if (m_wb)
            workbook_close(m_wb); // a failed writing: whatever the library left is dropped with the folder
    }

    // The file is written here, not by the earlier calls. Call it once and last: the worksheet and
    // format pointers belong to the workbook and are freed with it.
    void Fecha()
    {
        lxw_workbook *wb = m_wb;
        // Cleared before closing because workbook_close frees the workbook even when it fails;
        // otherwise the throw below would lead the destructor to close it a second time.
        m_wb = nullptr;
        const lxw_error erro = workbook_close(wb);
        if (erro != LXW_NO_ERROR)
            throw EDatabaseError(
                QCoreApplication::translate("korva::purchasing::ProposalReport", "Erro ao gravar a planilha %1: %2")
                    .arg(QFileInfo(QString::fromUtf8(m_arquivo)).fileName(), QString::fromUtf8(lxw_strerror(erro))));
    }

    // An empty value with a format still writes a blank cell, so the borders of the table stay
    // complete; without a format nothing is written.
    void Texto(lxw_row_t linha, lxw_col_t coluna, const QString &valor, lxw_format *f = nullptr)
    {
        if (valor.isEmpty()) {
            if (f)
                worksheet_write_blank(ws, linha, coluna, f);
            return;
        }
        worksheet_write_string(ws, linha, coluna, valor.toUtf8().constData(), f);
    }
    // A value that cannot be converted to a decimal leaves a blank formatted cell rather than a
    // zero. The conversion to double comes last, since spreadsheet numbers are doubles.
    void Numero(lxw_row_t linha, lxw_col_t coluna, const QVariant &valor, lxw_format *f)
    {
        DecimalExato d;
        if (VariantToDecimal(valor, d))
            worksheet_write_number(ws, linha, coluna, d.ParaDouble(), f);
        else
            worksheet_write_blank(ws, linha, coluna, f);
    }

    // Valid until the workbook is closed, which also frees the formats below.
    lxw_worksheet *ws = nullptr;
    lxw_format *titulo = nullptr;
    lxw_format *negrito = nullptr;
    lxw_format *cabecalho = nullptr;
    lxw_format *texto = nullptr;
    lxw_format *inteiro = nullptr;
    lxw_format *quantidade = nullptr;
    lxw_format *total = nullptr;
    lxw_format *aberto = nullptr;
    lxw_format *abertoValor = nullptr;

private:
    // Creates a format in the workbook with the common font and then lets the caller's function
    // add to it or override it.
    template<typename F> lxw_format *formato(F define)
    {
        lxw_format *f = workbook_add_format(m_wb);
        format_set_font_name(f, "Arial");
        format_set_font_size(f, 9);
        define(f);
        return f;
    }
    // Kept as UTF-8 for the library, and converted back by Fecha to name the file in its error
    // message.
    QByteArray m_arquivo;
    QByteArray m_pasta;
    lxw_workbook *m_wb = nullptr;
};

} // namespace

// Throws EDatabaseError when the workbook cannot be created or saved. The rows must belong to a
// single supplier, because heading and conditions are written once.
void GravaPlanilhaProposta(TDataSet *Q_Proposta, const QString &arquivo)
{
    Planilha p(arquivo, QFileInfo(arquivo).absolutePath());
    lxw_worksheet *ws = p.ws;
    // Heading, delivery place and process description are all read from the first row; only the
    // item table goes through the others.
    const TReportRow primeira(Q_Proposta, 0);
    auto valor = [&primeira](const char *campo) {
        return primeira.Text(QString::fromLatin1(campo));
    };

    // Widths in characters, in the order of Coluna: 46 for the product and 40 for the observation.
    const double larguras[cTotalColunas] = {16, 46, 11, 7, 11, 14, 13, 14, 12, 13, 40};
    for (lxw_col_t c = 0; c < cTotalColunas; ++c)
        worksheet_set_column(ws, c, c, larguras[c], nullptr);

    // header block: caption in A, value from B on
    lxw_row_t l = 0;
    p.Texto(l++, 0, valor("razao_social_empresa"), p.titulo);
    // Captures the row counter by reference and advances it, so consecutive calls fill consecutive
    // rows.
    auto linha = [&](const char *rotulo, const char *campo) {
        p.Texto(l, 0, traduz(rotulo), p.negrito);
        p.Texto(l, 1, valor(campo));
        ++l;
    };
    linha(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Endereço:"), "endereco_empresa");
    linha(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Município:"), "municipio_empresa");
    linha(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Fone/Fax:"), "fone_fax_empresa");
    linha(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "CNPJ / I.E:"), "cnpj_ie_empresa");
    // Written without linha because here the value is bold too.
    p.Texto(l, 0, traduz(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Processo Compra:")), p.negrito);
    p.Texto(l++, 1, valor("numero_processo"), p.negrito);
    ++l;
    p.Texto(l++, 0,
        traduz(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport",
            "Solicitamos proposta para fornecimento de materiais abaixo relacionados.")));
    p.Texto(l++, 0,
        traduz(
            QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Obs: Devolver sua proposta neste mesmo impresso.")),
        p.negrito);
    ++l;
    linha(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Fornecedor:"), "nome_fornecedor");
    linha(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Endereço:"), "ENDERECO");
    // City and postal code share a row, so only the last of the three calls advances the counter.
    p.Texto(l, 0, traduz(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Cidade:")), p.negrito);
    p.Texto(l, 1, valor("cidade"));
    p.Texto(l++, 2, valor("cep"));
    // Two caption and value pairs on one row. The second caption goes in C and its value in E; D
    // stays empty so that a long caption can run over into it.
    auto dupla = [&](const char *rotulo1, const char *campo1, const char *rotulo2, const char *campo2) {
        p.Texto(l, 0, traduz(rotulo1), p.negrito);
        p.Texto(l, 1, valor(campo1));
        p.Texto(l, cQtde, traduz(rotulo2), p.negrito);
        p.Texto(l, cImposto, valor(campo2));
        ++l;
    };
    dupla(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "CNPJ:"), "cgc",
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Inscr. Estadual:"), "inscricao_estadual");
    dupla(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Vendedor(a):"), "nome_vendedor",
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Fone:"), "fone");
    // The fax sits under the phone number in the same two columns, with A and B left empty.
    p.Texto(l, cQtde, traduz(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Fax:")), p.negrito);
    p.Texto(l++, cImposto, valor("fax"));
    dupla(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "e-mail:"), "e_mail_comprador",
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Data Entrega:"), "data_entrega");
    ++l;

    // the item table
    const char *titulos[cTotalColunas] = {
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "ITEM"),
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "PRODUTO"),
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "QTDE"),
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "UND"),
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "IMPOSTO"),
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "MARCA"),
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "VALOR UNIT."),
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "VALOR TOTAL"),
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "PRAZO ENTR."),
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "CÓD. INTERNO"),
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "OBSERVAÇÃO"),
    };
    // Kept because the counter moves on, while the frozen pane further down needs the heading row.
    const lxw_row_t linhaTitulos = l;
    for (lxw_col_t c = 0; c < cTotalColunas; ++c)
        p.Texto(l, c, traduz(titulos[c]), p.cabecalho);
    ++l;
    // A closed dataset counts as no rows: the headings are written and the rest of the sheet
    // follows directly.
    const int linhas = Q_Proposta->Active() ? Q_Proposta->RowCount() : 0;
    for (int r = 0; r < linhas; ++r, ++l) {
        const TReportRow row(Q_Proposta, r);
        worksheet_write_number(ws, l, cItem, r + 1, p.inteiro);
        p.Texto(l, cProduto, row.Text(QStringLiteral("nome_produto")), p.texto);
        p.Numero(l, cQtde, row.Value(QStringLiteral("quantidade_compra")), p.quantidade);
        p.Texto(l, cUnd, row.Text(QStringLiteral("unidade_compra")), p.texto);
        // Blank, but written with a format: that is what gives the cell its border, colour and
        // unlocked state.
        worksheet_write_blank(ws, l, cImposto, p.abertoValor);
        worksheet_write_blank(ws, l, cMarca, p.aberto);
        worksheet_write_blank(ws, l, cValorUnitario, p.abertoValor);
        // quantity times unit value (spreadsheet rows and columns count from 1)
        const QByteArray formula = QStringLiteral("=IF(G%1=\"\",\"\",C%1*G%1)").arg(l + 1).toUtf8();
        // The total format is not unlocked, so the protected sheet keeps the formula from being
        // overwritten.
        worksheet_write_formula(ws, l, cValorTotal, formula.constData(), p.total);
        worksheet_write_blank(ws, l, cPrazo, p.aberto);
        p.Numero(l, cCodigo, row.Value(QStringLiteral("codigo_material")), p.inteiro);
        p.Texto(l, cObservacao, row.Text(QStringLiteral("observacao")).trimmed(), p.texto);
    }
    // Keeps everything down to the item headings in view while the items scroll.
    worksheet_freeze_panes(ws, linhaTitulos + 1, 0);
    ++l;

    // delivery place, process description and the supply conditions
    linha(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Local de Entrega:"), "descricao_local");
    // The address and registration lines have no caption and go in column B, under the name of the
    // place.
    p.Texto(l++, 1, valor("endereco_entrega"));
    p.Texto(l++, 1, valor("inscricao_entrega"));
    linha(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "OBS:"), "descricao_processo");
    ++l;
    p.Texto(l++, 0, traduz(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Condições de Fornecimentos:")),
        p.negrito);
    // Adds a caption and an open cell in B, and returns the row it used, not the next one.
    auto condicao = [&](const char *rotulo) {
        p.Texto(l, 0, traduz(rotulo), p.negrito);
        worksheet_write_blank(ws, l, 1, p.aberto);
        return l++;
    };
    condicao(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Pagamento:"));
    // The row is kept so that the list of choices can be attached to its open cell.
    const lxw_row_t frete = condicao(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Frete por Conta:"));
    condicao(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Entrega Local:"));
    condicao(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Frete:"));
    condicao(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Valor Total:"));
    condicao(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Prazo Entrega:"));

    // who pays the freight: one of the three choices of the printed form
    std::vector<QByteArray> opcoes {traduz(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Emitente")).toUtf8(),
        traduz(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Destinatário")).toUtf8(),
        traduz(QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "A Retirar")).toUtf8()};
    std::vector<char *> lista;
    // By reference, so that data() points into the stored element; a copy would leave a dangling
    // pointer after each turn.
    for (QByteArray &o : opcoes)
        lista.push_back(o.data());
    // The library reads the list up to a null pointer, so this entry must come last.
    lista.push_back(nullptr);
    lxw_data_validation validacao {};
    validacao.validate = LXW_VALIDATION_TYPE_LIST;
    validacao.value_list = lista.data();
    worksheet_data_validation_cell(ws, frete, 1, &validacao);

    // Must accompany the unlocked formats: from here on only those cells accept typing. No
    // password is set, and the default protection options apply.
    worksheet_protect(ws, nullptr, nullptr);
    // Called explicitly so that a failed save reaches the caller as an exception; the destructor
    // would ignore it.
    p.Fecha();
}

} // namespace purchasing

} // namespace korva

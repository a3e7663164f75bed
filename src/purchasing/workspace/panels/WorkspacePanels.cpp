// The workspace's supplier operations over its panels: positions are created on demand
// and kept for the window's life; the window arranges them in ScrollBox1, opens their
// datasets together and forwards to them.

#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

#include "framework/ExceptionHandler.h"
#include "purchasing/quotation/FieldValues.h"
#include "module/GlobalRoutines.h"
#include "framework/MessageService.h"
#include "purchasing/ModuleQuery.h"
#include "purchasing/workspace/panels/PanelGeometry.h"
#include "purchasing/quotation/ProcessoCompra.h"
#include "purchasing/workspace/conditions/SupplierConditions.h"
#include "purchasing/workspace/invitations/WorkspaceInvitations.h"
#include "purchasing/workspace/panels/SupplierPanel.h"
#include "purchasing/quotation/SupplierStatements.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "framework/U_Loading.h"
#include "purchasing/workspace/grid/WorkspaceGrid.h"

#include <QHash>
#include <QHeaderView>
#include <QLayout>
#include <QScrollArea>
#include <QToolButton>

namespace korva {

using namespace korva::purchasing;
using namespace korva::purchasing::paineis;

// The underscore stays in the suffix: "pnlFornecedor_12" gives "_12". A name without an underscore
// comes back whole.
QString TF_CotacaoCompraDetalhe::SufixoNomeComponente(const QString &ANome)
{
    const int i = int(ANome.lastIndexOf(QLatin1Char('_')));
    return i < 0 ? ANome : ANome.mid(i);
}

// Only a suffix that is entirely a number counts: "Q_Fornecedor_3" gives 3, while
// "cxGridFor_2VENCEDOR" gives 0 because "2VENCEDOR" does not convert. Positions start at 1, so 0
// means "no position" and Painel answers null for it.
int TF_CotacaoCompraDetalhe::PosicaoComponente(const QString &ANome)
{
    QString sufixo = SufixoNomeComponente(ANome);
    if (sufixo.startsWith(QLatin1Char('_')))
        sufixo.remove(0, 1);
    bool ok = false;
    const int n = sufixo.toInt(&ok);
    return ok ? n : 0;
}

// Position n sits at index n - 1, which holds because criaComponentesPosicao appends positions
// strictly in order. Any n outside the list gives null, so callers must test the result.
SupplierPanel *TF_CotacaoCompraDetalhe::Painel(int n) const
{
    return n >= 1 && n <= m_paineis.size() ? m_paineis[n - 1] : nullptr;
}

// Null means that the position has no panel. A closed or empty dataset is still returned, so
// callers that need a supplier row must check for that as well.
TQuery *TF_CotacaoCompraDetalhe::QueryFornecedor(int n) const
{
    SupplierPanel *p = Painel(n);
    return p ? p->Q_Fornecedor : nullptr;
}

// The panel named by the suffix is tried first, then every panel, and last the window's own
// children by object name. An empty name stops at once, because findChild with an empty name would
// match any child.
QObject *TF_CotacaoCompraDetalhe::BuscaComponenteFornecedor(const QString &ANome) const
{
    if (ANome.isEmpty())
        return nullptr;
    if (SupplierPanel *p = Painel(PosicaoComponente(ANome)))
        if (QObject *c = p->Componente(ANome))
            return c;
    // grid columns end in their family ("cxGridFor_2VENCEDOR"): any panel may hold the name
    for (SupplierPanel *p : m_paineis)
        if (QObject *c = p->Componente(ANome))
            return c;
    return findChild<QObject *>(ANome);
}

// Only the missing positions are created: with two panels and n = 4 it adds 3 and 4, and with n =
// 2 it does nothing. Panels beyond n are kept.
void TF_CotacaoCompraDetalhe::CriaComponentesFornecedor(int n)
{
    const int antes = FUltimoIndiceFornecedorCriado;
    // Runs when the method ends, also by an exception, so the widths are measured once after the
    // whole loop and not once per panel. Nothing is measured when the counter did not move.
    struct Larguras
    {
        TF_CotacaoCompraDetalhe *w;
        int antes;
        ~Larguras()
        {
            if (w->FUltimoIndiceFornecedorCriado > antes)
                w->ajustaLargurasPaineis();
        }
    } larguras {this, antes};
    for (int pos = m_paineis.size() + 1; pos <= n; ++pos)
        criaComponentesPosicao(pos);
}

// Accepts only the position right after the last panel; any other n is ignored. This keeps list
// index and position in step, on which Painel relies.
void TF_CotacaoCompraDetalhe::criaComponentesPosicao(int n)
{
    if (n != m_paineis.size() + 1)
        return;
    // the matrix is rebuilt with the new column family
    if (Q_Material->Active())
        Q_Material->Close();
    // Declared before the panel is built, so the counter moves even when the constructor throws.
    // In that case m_paineis has not grown, and the next CriaComponentesFornecedor starts again at
    // this same position.
    struct Conta
    {
        TF_CotacaoCompraDetalhe *w;
        int n;
        ~Conta()
        {
            // a failure part-way still counts the position as created
            w->FUltimoIndiceFornecedorCriado = qMax(w->FUltimoIndiceFornecedorCriado, n);
        }
    } conta {this, n};
    auto *painel = new SupplierPanel(this, n);
    m_paineis.append(painel);
    connect(painel, &SupplierPanel::Gravado, this, &TF_CotacaoCompraDetalhe::fornecedorGravado);
    connect(painel, &SupplierPanel::EncerramentoAlterado, this, &TF_CotacaoCompraDetalhe::encerramentoAlterado);
    // The handlers capture n by value, so each button keeps acting on the position its panel was
    // created for.
    ConnectHandler(painel->btnVencedor, &QToolButton::clicked, this, [this, n] { AlterarVencedor(n); });
    ConnectHandler(painel->btnAlteraVencedor, &QToolButton::clicked, this, [this, n] { AdicionarRemoverVencedor(n); });
    ConectaCondicoesFornecedor(this, painel);
    ConectaConvitesFornecedor(this, painel);
}

// Lays the shown panels side by side from the left: two panels 400 wide go to x = 0 and x = 400,
// and the content becomes 800 wide. With hideAll the supplier count is not asked for and the width
// falls to 0. Panels past the total are hidden, not destroyed, so they can serve again.
void TF_CotacaoCompraDetalhe::OrganizaPaineisFornecedores(bool hideAll)
{
    const int total = hideAll ? 0 : TotalFornecedores(true);
    int x = 0;
    for (SupplierPanel *p : std::as_const(m_paineis)) {
        QWidget *pnl = p->pnlFornecedor;
        if (hideAll || p->Posicao() > total) {
            pnl->hide();
            continue;
        }
        pnl->move(x, 0);
        pnl->show();
        x += pnl->width();
    }
    // The panels are placed by hand with move, so the content widget has to be told the width they
    // take together.
    ScrollBox1->widget()->setMinimumWidth(x);
    ajustaAlturaPaineis();
}

// Gives each panel the full height of the scroll content and leaves its width alone. Panels
// already at that height are skipped, which spares them a resize.
void TF_CotacaoCompraDetalhe::ajustaAlturaPaineis()
{
    const int h = ScrollBox1->widget()->height();
    for (SupplierPanel *p : std::as_const(m_paineis))
        if (p->pnlFornecedor->height() != h)
            p->pnlFornecedor->resize(p->pnlFornecedor->width(), h);
}

// Keeps the side columns level with the supplier panels. With a scroll box 600 high and a panel
// 583 high, the columns get a bottom margin of 17; a panel taller than the box gives 0, never a
// negative margin.
void TF_CotacaoCompraDetalhe::AlinhaColunasLaterais(QWidget *painel)
{
    if (!painel || !pnlColunaMaterial || !pnlColunaValorIdeal)
        return;
    const int margem = qMax(0, ScrollBox1->height() - painel->height());
    for (QWidget *coluna : {pnlColunaMaterial, pnlColunaValorIdeal})
        if (QLayout *l = coluna->layout()) {
            const QMargins m = l->contentsMargins();
            // Margins are written only when they differ, so repeated calls do not invalidate the
            // layout again; activate then applies the change at once.
            if (m.bottom() != margem) {
                l->setContentsMargins(m.left(), m.top(), m.right(), margem);
                l->activate();
            }
        }
}

// Reopens every supplier dataset of the process. The panels are hidden, missing ones created, the
// answers fetched in two batches, and then each dataset opens, with Q_FornecedorAfterOpen using
// the homologations gathered here.
void TF_CotacaoCompraDetalhe::OpenQueryFornecedor()
{
    // Puts the panels back in place however the method ends, so a failed opening does not leave
    // them all hidden. The work goes through RunGuarded because an exception leaving a destructor
    // during unwinding would end the program.
    struct Organiza
    {
        TF_CotacaoCompraDetalhe *w;
        ~Organiza()
        {
            RunGuarded([this] { w->OrganizaPaineisFornecedores(false); });
        }
    };
    OrganizaPaineisFornecedores(true);
    Organiza organiza {this};
    const int total = TotalFornecedores(true);
    CriaComponentesFornecedor(total);
    const ProcessoCompra p = processo();
    // the BRC homologation in force of every supplier of the process, in one statement
    struct Homologacoes
    {
        // The homologation map serves this call only. Clearing it on every exit makes a dataset
        // reopened alone later ask VerificaHologBRCFornecedor instead of reading an old answer.
        TF_CotacaoCompraDetalhe *w;
        ~Homologacoes()
        {
            w->m_homologacoesLidas = false;
            w->m_homologacoes.clear();
        }
    } homologacoes {this};
    {
        TQuery h;
        PreparaConsulta(h, SqlHomologacoesDoProcesso());
        LigaCodigo(h.ParamByName(QStringLiteral("ano_processo")), p.ano);
        LigaCodigo(h.ParamByName(QStringLiteral("numero_processo")), p.numero);
        // The homologations, the supplier codes by position and every supplier dataset go to
        // the server in one request; then every payment-condition list in another. The
        // datasets below open from these answers (same statements, same parameters).
        TQuery codigos;
        PreparaConsulta(codigos, SqlCodigosPorPosicao());
        LigaCodigo(codigos.ParamByName(QStringLiteral("ano_processo")), p.ano);
        LigaCodigo(codigos.ParamByName(QStringLiteral("numero_processo")), p.numero);
        QList<TQuery *> lote {&h, &codigos};
        for (int n = 1; n <= total; ++n)
            if (SupplierPanel *painel = Painel(n)) {
                painel->PreparaFornecedor(p);
                lote << painel->Q_Fornecedor;
            }
        TQuery::Prefetch(lote);
        // The codes are needed before the second batch, because each payment-condition list is
        // prepared with the code of its supplier.
        codigos.Open();
        QHash<int, qint64> codigoLido;
        // Positions with a null code are left out, so the lookup below gives 0 for them.
        // Q_FornecedorAfterOpen also uses 0 when it has no code field, and the parameters must
        // agree for the fetched answer to be used.
        for (codigos.First(); !codigos.Eof(); codigos.Next())
            if (!codigos.Fields(1)->IsNull())
                codigoLido.insert(codigos.Fields(0)->AsInteger(), Codigo(codigos.Fields(1)));
        QList<TQuery *> prazos;
        for (int n = 1; n <= total; ++n)
            if (SupplierPanel *painel = Painel(n)) {
                painel->PreparaPrazos(codigoLido.value(n, 0));
                prazos << painel->Q_PrazoPagamento;
            }
        TQuery::Prefetch(prazos);
        h.Open();
        for (h.First(); !h.Eof(); h.Next()) {
            // The situation is compared without regard to case, and any other situation is stored
            // as 0. A supplier without a row also reads as 0 later, so both cases look the same to
            // the panel.
            const bool vigente =
                h.FieldByName(QStringLiteral("descricao_situacao"))->AsString().toUpper() == QLatin1String("VIGENTE");
            m_homologacoes.insert(Codigo(h.FieldByName(QStringLiteral("codigo_fornecedor"))),
                vigente ? h.FieldByName(QStringLiteral("id_homolog_fornecedor"))->AsInteger() : 0);
        }
        // Set only once the map is complete: before that, a supplier not yet inserted would be
        // taken as having no homologation.
        m_homologacoesLidas = true;
    }
    int x = 0;
    for (int n = 1; n <= total; ++n) {
        SupplierPanel *painel = Painel(n);
        if (!painel)
            continue;
        painel->PreparaFornecedor(p);
        painel->Q_Fornecedor->Open();
        // Only panels that report something to show take up room, so x does not advance for the
        // others. The final arrangement is made by the guard above.
        if (painel->MostraFornecedor()) {
            painel->pnlFornecedor->move(x, 0);
            painel->pnlFornecedor->show();
            x += painel->pnlFornecedor->width();
        }
    }
}

// The suffix of the dataset's name leads to the panel, and the pointer comparison then rejects a
// dataset that merely carries a similar name.
void TF_CotacaoCompraDetalhe::Q_FornecedorAfterOpen(TDataSet *DataSet)
{
    SupplierPanel *painel = Painel(PosicaoComponente(DataSet->Name()));
    if (!painel || painel->Q_Fornecedor != DataSet)
        return;
    for (const char *campo : {"desconto", "acrescimo", "valor_frete", "valor_total"})
        if (TField *f = DataSet->FindField(QString::fromLatin1(campo)))
            f->SetDisplayFormat(QStringLiteral(",0.00"));
    // the payment conditions of this supplier and the general ones
    TField *codigo = DataSet->FindField(QStringLiteral("codigo_fornecedor"));
    // The payment list opens before the test for an empty dataset, so a position without a
    // supplier row has its list open too.
    painel->PreparaPrazos(codigo ? Codigo(codigo) : 0);
    painel->Q_PrazoPagamento->Open();
    if (DataSet->IsEmpty())
        return;
    const qint64 fornecedor = Codigo(DataSet->FieldByName(QStringLiteral("codigo_fornecedor")));
    // read with the other suppliers' when the datasets reopen together
    const int homologacao = m_homologacoesLidas && fornecedor > 0 ? m_homologacoes.value(fornecedor, 0)
                                                                  : VerificaHologBRCFornecedor(fornecedor);
    painel->AplicaEstado(v_permiteAlterar != 0, homologacao);
}

// Looks up by identity, not by name. A dataset that belongs to no panel gives null, and
// avisaTotalFornecedor then notifies nobody.
SupplierPanel *TF_CotacaoCompraDetalhe::painelDe(const TDataSet *fornecedor) const
{
    for (SupplierPanel *p : m_paineis)
        if (p->Q_Fornecedor == fornecedor)
            return p;
    return nullptr;
}

// Reloads the matrix after a supplier is saved, by closing and reopening it. A closed matrix stays
// closed.
void TF_CotacaoCompraDetalhe::fornecedorGravado(int)
{
    // A row typed into the matrix and not yet saved (a click on a panel button leaves the
    // grid's focus where it is) is saved first, not dropped by the reopening; when its
    // checks refuse it, the matrix stays as the user left it.
    if (!Q_Material->Active())
        return;
    auto editando = [this] {
        return Q_Material->State() == dsEdit || Q_Material->State() == dsInsert;
    };
    // AtualizaDadosMateriais posts only a row in dsEdit. A row being inserted therefore remains in
    // editing, and the test below leaves the matrix open.
    if (editando())
        RunGuarded([this] { AtualizaDadosMateriais(); });
    // The state is asked again because the save may have been refused; a row still in editing
    // means that reopening would lose what was typed.
    if (!editando()) {
        Q_Material->Close();
        Q_Material->Open();
    }
}

// In the ComOrdens situation the winner button is left as it is; in the others it is worked out
// again from the new closing state.
void TF_CotacaoCompraDetalhe::encerramentoAlterado(int, bool)
{
    if (m_situacao != SituacaoBarra::ComOrdens)
        HabilitaDesabilitaBotaoVencedor();
}

void TF_CotacaoCompraDetalhe::avisaTotalFornecedor(const TDataSet *fornecedor)
{
    if (SupplierPanel *p = painelDe(fornecedor))
        emit p->TotaisAlterados(p->Posicao());
}

// Index 0 stands for all suppliers, with the count read afresh; any other index posts just that
// panel. An index without a panel does nothing.
void TF_CotacaoCompraDetalhe::AtualizaDadosFornecedor(int AIndiceFornecedor)
{
    if (AIndiceFornecedor != 0) {
        if (SupplierPanel *p = Painel(AIndiceFornecedor))
            p->Posta();
        return;
    }
    const int total = TotalFornecedores(true);
    for (int n = 1; n <= total; ++n)
        if (SupplierPanel *p = Painel(n))
            p->Posta();
}

// A supplier already in the quotation only has its position returned, with the window untouched. A
// new one gets its panel, created if needed, which is then enabled for entry.
int TF_CotacaoCompraDetalhe::InsereFornecedor(qint64 codigo_fornecedor, qint64 codigo_material)
{
    const FornecedorInserido inserido = InsereFornecedorNaCotacao(
        chaveMainTable("id_cotacao_compra"), codigo_fornecedor, codigo_material, chaveMainTable("codigo_empresa"));
    if (!inserido.novo)
        return inserido.ordem;
    // Pending header changes are saved first. Editing resumes only if the save brought the header
    // back to dsBrowse, so a header still in editing keeps its state.
    if (MainTable && (MainTable->State() == dsEdit || MainTable->State() == dsInsert)) {
        Grava();
        if (MainTable->State() == dsBrowse)
            MainTable->Edit();
    }
    CriaComponentesFornecedor(inserido.ordem);
    if (SupplierPanel *p = Painel(inserido.ordem))
        p->HabilitaNovo();
    return inserido.ordem;
}

int TF_CotacaoCompraDetalhe::VerificaHologBRCFornecedor(qint64 codigoFornecedor)
{
    return HomologacaoBRCVigente(codigoFornecedor);
}

// Deletes the supplier at the server first and only then reorders and reloads the window. Without
// a panel, without a supplier row or without the user's consent nothing is deleted.
void TF_CotacaoCompraDetalhe::ExcluiFornecedor(int n)
{
    SupplierPanel *painel = Painel(n);
    if (!painel)
        return;
    TQuery *q = painel->Q_Fornecedor;
    if (MainTable && MainTable->State() == dsInsert) {
        Grava();
        if (MainTable->State() == dsBrowse)
            MainTable->Edit();
    }
    if (!q->Active() || q->IsEmpty())
        return;
    if (!AskYesNo(tr("Deseja excluir o participante ")
                + q->FieldByName(QStringLiteral("razao_social_fornecedor"))->AsString() + QStringLiteral(" ?"),
            this))
        return;
    LoadingScope loading(this, tr("Excluindo participante. Por favor aguarde..."), Qt::black, 170);
    TDatabase *db = q->Database();
    // The transaction is handled here only when none was running. One opened by a caller is
    // neither committed nor rolled back, which leaves the outcome to that caller.
    const bool propria = !db->InTransaction();
    try {
        if (propria)
            db->StartTransaction();
        if (q->State() == dsEdit || q->State() == dsInsert)
            q->Cancel();
        // Delete only marks the row in the update cache and ApplyUpdates sends it to the server.
        // That is why CancelUpdates can bring the row back on the failure path.
        q->Delete();
        q->ApplyUpdates();
        if (propria)
            db->Commit();
    } catch (...) {
        if (propria && db->InTransaction())
            db->Rollback();
        q->CancelUpdates();
        throw;
    }
    // The cached deletion is confirmed only after the server step has succeeded; confirming it
    // earlier would leave nothing to undo.
    q->CommitUpdates();
    // The order is settled before the reloads, because the matrix and the panels are addressed by
    // supplier position.
    ReorganizaOrdemFornecedores(chaveMainTable("id_cotacao_compra"));
    painel->pnlFornecedor->hide();
    MontarAbrirQueryMaterial();
    OpenQueryFornecedor();
    HabilitaDesabilitaBotaoVencedor();
}

// Texts of the supplier panels in the current language (the state-dependent texts follow
// the state the panel shows).
void TF_CotacaoCompraDetalhe::retraduzPaineis()
{
    for (SupplierPanel *p : std::as_const(m_paineis))
        p->Retraduz();
    // Captions in another language may need more or less room, so the widths are measured again
    // after the texts change.
    ajustaLargurasPaineis();
}

// The supplier columns take at least the width their caption and their widest value need
// (in the window's language and fonts); the panels widen to hold them.
void TF_CotacaoCompraDetalhe::ajustaLargurasPaineis()
{
    // the designed widths (TcxGridColumn::Width) stay as they are; the sections get at
    // least the measured width, the panel's spare width shared in proportion to the design
    int largura = LarguraPainel;
    QHash<TcxGridColumn *, int> minimas;
    // The first pass finds one width for all panels, that of the most demanding one: needs of 480
    // and 530 make both 530 wide, provided LarguraPainel is not larger. It must finish before any
    // panel is resized.
    for (SupplierPanel *p : std::as_const(m_paineis)) {
        TcxGridDBTableView *view = p->cxGridFor;
        const QFont fonte = view->ContentStyle ? view->ContentStyle->Font : view->font();
        int soma = 0;
        for (const ColunaFornecedor &c : ColunasFornecedor())
            if (TcxGridColumn *col = view->ColumnByField(QLatin1String(c.familia) + QString::number(p->Posicao()))) {
                const int minima =
                    qMax(col->Width, LarguraColuna(view, col->Caption, QString::fromLatin1(c.amostra), fonte));
                // Hidden columns are measured too but left out of the sum, so the minimum is ready
                // if a column is visible when the widths are next applied.
                minimas.insert(col, minima);
                if (col->Visible)
                    soma += minima;
            }
        largura = qMax(largura, soma + 2 * view->frameWidth() + 2);
    }
    int x = 0;
    for (SupplierPanel *p : std::as_const(m_paineis)) {
        QWidget *pnl = p->pnlFornecedor;
        pnl->setMinimumWidth(largura);
        pnl->resize(largura, pnl->height());
        // isHidden reports only an explicit hide. isVisible would also be false while the window
        // itself is not shown, and the panels would then not be placed.
        if (!pnl->isHidden()) {
            pnl->move(x, 0);
            x += largura;
        }
        TcxGridDBTableView *view = p->cxGridFor;
        view->ColumnAutoWidth = false;
        const int disponivel = largura - 2 * view->frameWidth() - 2;
        // Runs now and again after each model reset, long after this method has returned, so it
        // holds its own copies of the minimums and the available width.
        auto aplica = [view, minimas, disponivel] {
            if (!view->Model())
                return;
            int soma = 0, desenho = 0;
            for (TcxGridColumn *c : view->Columns())
                if (c->Visible && minimas.contains(c)) {
                    soma += minimas.value(c);
                    desenho += c->Width;
                }
            // With 500 available, minimums of 200 and 250 and designed widths of 100 and 150, the
            // spare 50 is split 20 and 30, giving 220 and 280. Integer division may leave a few
            // pixels unused.
            const int sobra = qMax(0, disponivel - soma);
            for (TcxGridColumn *c : view->Columns()) {
                const int col = view->Model()->ColumnOf(c->FieldName);
                if (col < 0 || !c->Visible || !minimas.contains(c))
                    continue;
                view->setColumnWidth(col, minimas.value(c) + (desenho > 0 ? sobra * c->Width / desenho : 0));
            }
        };
        aplica();
        // one width rule per view, replaced when the widths are measured again
        static QHash<QObject *, QMetaObject::Connection> regras;
        // For a view not seen before, value gives an empty connection, and disconnecting that does
        // nothing.
        QObject::disconnect(regras.value(view));
        regras.insert(view, connect(view->Model(), &QAbstractItemModel::modelReset, view, aplica));
    }
    // With every panel hidden x stays 0, and the content keeps the minimum width it had.
    if (ScrollBox1 && x > 0)
        ScrollBox1->widget()->setMinimumWidth(x);
}

} // namespace korva

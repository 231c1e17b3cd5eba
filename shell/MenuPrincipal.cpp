/*
 * Turns constant tables into the main window's menu bar and two toolbar rows, then decides what is
 * shown and enabled. The table here and the report entries form one list; the constructor walks it
 * to create menus and actions, adds the buttons and works out what is enabled. Both passes fill
 * one map from object name to action, and later calls look an action up there to hide it, enable
 * it or attach a handler. A click leads to AbreTela, to AbreRelatorio or to a function given
 * through conecta. Hiding by permission is a separate step that the constructor does not take.
 */
#include "shell/MenuPrincipal.h"

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "core/Permissoes.h"
#include "core/ambiente/Sessao.h"
#include "platform/db/Transaction.h"
#include "platform/report/Fonts.h"
#include "platform/ui/Atalhos.h"
#include "shell/RegistroTelas.h"

namespace {

using F = FormaEntrada;

// The tree in menu order down to the second level; a parent always comes before what it holds.
const EntradaMenu entradas[] = {
    {"mCadastros", "Cadastros", "01", "", F::Submenu, ""},
    {"mGruposClientes", "Grupos de Clientes", "01.01", "mCadastros", F::Manutencao,
     "TfManutGruposClientes"},
    {"mClientes", "Clientes", "01.02", "mCadastros", F::Manutencao, "TfManutClientes"},
    {"mProdutos", "Produtos", "01.03", "mCadastros", F::Manutencao, "TfManutProdutos"},
    {"mFornecedores", "Fornecedores", "01.04", "mCadastros", F::Manutencao, "TfManutFornecedores"},
    {"mBancos", "Bancos", "01.05", "mCadastros", F::Manutencao, "TfManutBancos"},
    {"mServicos", "Serviços", "01.06", "mCadastros", F::Manutencao, "TfManutServicos"},
    {"mContasBancarias", "Contas Bancárias", "01.07", "mCadastros", F::Simples, "TfManutContas"},
    {"mTiposDocumentos", "Tipos Documentos", "01.08", "mCadastros", F::Manutencao,
     "TfManutTiposDocumentos"},
    {"mGruposContasPagar", "Grupos de Contas a Pagar", "01.09", "mCadastros", F::Manutencao,
     "TfManutGruposContasPagar"},
    {"mSubgruposContasPagar", "Subgrupos de Contas a Pagar", "01.10", "mCadastros", F::Manutencao,
     "TfManutSubGruposContasPagar"},
    {"mFeriados", "Feriados", "01.11", "mCadastros", F::Simples, "TfManutFeriados"},
    {"mGruposContasReceber", "Grupos de Contas a Receber", "01.12", "mCadastros", F::Manutencao,
     "TfManutGruposContasReceber"},
    {"mSubgruposContasReceber", "Subgrupos de Contas a Receber", "01.13", "mCadastros",
     F::Manutencao, "TfManutSubGruposContasReceber"},
    {"mVendedores", "Vendedores/Funcionários", "01.14", "mCadastros", F::Manutencao,
     "TfManutVendedores"},
    {"mGruposProdutos", "Grupos de Produtos", "01.15", "mCadastros", F::Manutencao,
     "TfManutGruposProdutos"},
    {"mSubgruposProdutos", "Subgrupo de Produtos", "01.16", "mCadastros", F::Manutencao,
     "TfManutSubGruposProdutos"},
    {"mCartoes", "Cartões/Convênios", "01.17", "mCadastros", F::Simples, "TfManutCartoes"},
    {"mAgendamentosVisitas", "Agendamentos de Visitas", "01.18", "mCadastros", F::Simples,
     "TfManutAgendamentosVisitas"},
    {"mGruposServicos", "Grupos de Serviços", "01.19", "mCadastros", F::Simples,
     "TfManutGruposServicos"},
    {"mSubgruposServicos", "Subgrupos de Serviços", "01.20", "mCadastros", F::Simples,
     "TfManutSubgruposServicos"},
    {"mAtendimentosClientes", "Registros de Atendimentos aos Clientes", "01.21", "mCadastros",
     F::Simples, "TfManutAtendimentosClientes"},
    {"mLocalizacoes", "Localizações de Estoque", "01.22", "mCadastros", F::Simples,
     "TfManutLocalizacoes"},
    {"mKits", "Kits", "01.23", "mCadastros", F::Manutencao, "TfManutKits"},
    {"mGruposFornecedores", "Grupos de Fornecedores", "01.24", "mCadastros", F::Manutencao,
     "TfManutGruposFornecedores"},
    {"mMovimentacaoEstoque", "Movimentação de Estoque", "02", "", F::Submenu, ""},
    {"mEntradaEstoque", "Entrada no Estoque", "02.01", "mMovimentacaoEstoque", F::Simples,
     "TfEntradaEstoque"},
    {"mSaidaEstoque", "Saída no Estoque", "02.02", "mMovimentacaoEstoque", F::Simples,
     "TfSaidaEstoque"},
    {"mExcluirReverterMovimentacaoEstoque", "Excluir/Reverter uma Movimentação de Estoque", "02.03",
     "mMovimentacaoEstoque", F::Simples, "TfManutMovEstoque"},
    {"mFaturamento", "Faturamento", "03", "", F::Submenu, ""},
    {"mVendas", "Vendas", "03.00", "mFaturamento", F::Simples, "TfManutVendas"},
    {"mOrdensServicos", "Ordens Serviços", "03.01", "mFaturamento", F::Simples,
     "TfManutOrdensServicos"},
    {"mCaixa", "Caixa", "03.02", "mFaturamento", F::Simples, "TfManutCaixa"},
    {"mLancamentosContasBancarias", "Lançamentos de Contas Bancárias", "03.03", "mFaturamento",
     F::Simples, "TfLancamentosContas"},
    {"mChequesEmitidos", "Cheques Emitidos", "03.04", "mFaturamento", F::Simples,
     "TfManutChequesEmitidos"},
    {"mChequesRecebidos", "Cheques Recebidos", "03.05", "mFaturamento", F::Simples,
     "TfManutChequesRecebidos"},
    {"mContasPagar", "Contas a Pagar", "03.06", "mFaturamento", F::Simples, "TfManutContasPagar"},
    {"mContasReceber", "Contas a Receber", "03.07", "mFaturamento", F::Simples,
     "TfManutContasReceber"},
    {"mOrcamentosOrdensServicos", "Orçamentos de Ordens de Serviços", "03.08", "mFaturamento",
     F::Simples, "TfManutOrcamentosOS"},
    {"mPedidosCompras", "Pedidos de Compras de Fornecedores", "03.09", "mFaturamento", F::Simples,
     "TfManutPedidosCompras"},
    {"mPagamentosVendedores", "Pagamentos a Vendedores/Funcionários", "03.10", "mFaturamento",
     F::Simples, "TfManutPagamentosVendedores"},
    {"mComissoes", "Comissões de Vendedores/Funcionários", "03.11", "mFaturamento", F::Simples,
     "TfManutComissoes"},
    {"mLancamentosCartoes", "Lançamentos de Cartões/Convênios", "03.12", "mFaturamento", F::Simples,
     "TfManutLancamentosCartoes"},
    {"mRecibosClientes", "Recibos para Clientes", "03.13", "mFaturamento", F::Simples,
     "TfManutRecibosClientes"},
    {"mOrcamentosVendas", "Orçamentos de Vendas", "03.14", "mFaturamento", F::Simples,
     "TfManutOrcamentosVendas"},
    {"mVendasConsignadas", "Vendas Consignadas", "03.15", "mFaturamento", F::Simples,
     "TfManutVendasConsignadas"},
    {"mRelatorios", "Relatórios", "04", "", F::Submenu, ""},
    {"mRelVendas", "Vendas", "04.00", "mRelatorios", F::Submenu, ""},
    {"mRelOrdensServicos", "Ordens de Servicos", "04.01", "mRelatorios", F::Submenu, ""},
    {"mRelItensEstoque", "Itens no Estoque", "04.02", "mRelatorios", F::Submenu, ""},
    {"mRelMovimentacoesEstoque", "Movimentação de Estoque", "04.03", "mRelatorios", F::Submenu, ""},
    {"mRelChequesRecebidos", "Cheques Recebidos", "04.04", "mRelatorios", F::Submenu, ""},
    {"mRelChequesEmitidos", "Cheques Emitidos", "04.05", "mRelatorios", F::Submenu, ""},
    {"mRelContasPagar", "Contas a Pagar", "04.06", "mRelatorios", F::Submenu, ""},
    {"mRelContasReceber", "Contas a Receber", "04.07", "mRelatorios", F::Submenu, ""},
    {"mRelCaixa", "Caixa", "04.08", "mRelatorios", F::Submenu, ""},
    {"mRelLancamentosContasBancarias", "Lançamentos de Contas Bancárias", "04.09", "mRelatorios",
     F::Submenu, ""},
    {"mRelOrcamentosOrdensServicos", "Orçamentos de Ordens de Serviços", "04.10", "mRelatorios",
     F::Submenu, ""},
    {"mRelatoriosPedidosCompras", "Pedidos Compras", "04.11", "mRelatorios", F::Submenu, ""},
    {"mRelatoriosPagamentosVendedores", "Pagamentos a Vendedores/Funcionários", "04.12",
     "mRelatorios", F::Submenu, ""},
    {"mRelatoriosComissoes", "Comissões de Vendedores/Funcionários", "04.13", "mRelatorios",
     F::Submenu, ""},
    {"mRelatoriosLancamentosCartoes", "Lançamentos de Cartões/Convênios", "04.14", "mRelatorios",
     F::Submenu, ""},
    {"mRelatoriosListasPrecos", "Listas de Preços", "04.15", "mRelatorios", F::Submenu, ""},
    {"mRelatoriosClientes", "Clientes", "04.16", "mRelatorios", F::Submenu, ""},
    {"mRelatoriosFornecedores", "Fornecedores", "04.17", "mRelatorios", F::Submenu, ""},
    {"mRelatoriosOrcamentosVendas", "Orçamentos Vendas", "04.18", "mRelatorios", F::Submenu, ""},
    {"mRelatoriosVendasConsignadas", "Vendas Consignadas", "04.19", "mRelatorios", F::Submenu, ""},
    {"mRelatoriosAgendamentosVisitas", "Agendamentos de Visitas", "04.20", "mRelatorios",
     F::Submenu, ""},
    {"mRelatoriosServicos", "Serviços", "04.21", "mRelatorios", F::Submenu, ""},
    {"mGraficos", "Gráficos", "04.22", "mRelatorios", F::Submenu, ""},
    {"mEtiquetasCodigoBarras", "Etiquetas de Código Barras EAN13", "04.23", "mRelatorios",
     F::CriadaEmVolta, "TfEtiquetasCodigoBarras", "", "CriaEtiquetasCodigoBarras",
     "LiberaEtiquetasCodigoBarras"},
    {"mRelatoriosFluxoCaixa", "Fluxo de Caixa", "04.24", "mRelatorios", F::Relatorio, "TfTelaDias",
     "FluxoCaixa", "CriaRelatoriosFluxoCaixa", "LiberaRelatoriosFluxoCaixa"},
    {"mUtilitarios", "Utilitários", "05", "", F::Submenu, ""},
    {"mConfiguracoesCabecalhosRelatorios", "Configurações do Cabeçalho dos Relatórios", "05.01",
     "mUtilitarios", F::Simples, "TfCabecalhoRelatorios"},
    {"mConfiguracoesOrdensServicos", "Configurações de Ordem de Serviços", "05.02", "mUtilitarios",
     F::Simples, "TfConfigOrdensServicos"},
    {"mBackup", "Backup", "05.03", "mUtilitarios", F::Simples, "TfBackup"},
    {"mRestauracaoBackup", "Restauração de Backup", "05.04", "mUtilitarios", F::Simples,
     "TfRestauraBackup"},
    {"mAtualizacoesUpgrade", "Atualizações/Upgrade do Sistema", "05.05", "mUtilitarios", F::Janela,
     "ChecaAtualizacoes"},
    {"mConfiguracoesContasReceber", "Configurações de Contas a Receber", "05.06", "mUtilitarios",
     F::Simples, "TfConfiguracoesContasReceber"},
    {"mUsuarios", "Usuários", "05.07", "mUtilitarios", F::Submenu, ""},
    {"PerfisdeUsurios1", "Perfis de Usuários", "", "mUsuarios", F::Simples, "TfManutPerfis"},
    {"CadastrodeUsurios1", "Cadastro de Usuários", "", "mUsuarios", F::Manutencao,
     "TfManutUsuarios"},
    {"ConfiguraodeLogindeUsurios1", "Configuração de Login de Usuários", "", "mUsuarios",
     F::Simples, "TfConfiguracoesLogin"},
    {"ConsultadeLogdeUsurios1", "Consulta de Log de Usuários", "", "mUsuarios", F::Simples,
     "TfConsultaLogsUsuarios"},
    {"DefinePermissesdePerfisdeUsurios1", "Define Permissões de Perfis de Usuários", "",
     "mUsuarios", F::Simples, "TfManutPermissoes"},
    {"mConfiguracoesCasasDecimais", "Configurações de Casas Decimais", "05.08", "mUtilitarios",
     F::Simples, "TfConfiguracoesCasasDecimais"},
    {"mDadosEmpresa", "Dados da Empresa", "05.09", "mUtilitarios", F::Simples, "TfDadosEmpresa"},
    {"mConfiguracoesBuscaProdutos", "Configurações da Busca de Produtos", "05.10", "mUtilitarios",
     F::Simples, "TfConfiguracoesBuscaProdutos"},
    {"mConfiguracoesOrcamentosOS", "Configurações de Orçamentos de Ordens de Serviços", "05.11",
     "mUtilitarios", F::Simples, "TfConfiguracoesOrcamentosOS"},
    {"mConfiguracoesVendas", "Configurações de Vendas", "05.12", "mUtilitarios", F::Simples,
     "TfConfiguracoesVendas"},
    {"mConfiguracoesTelaPrincipal", "Configurações da Tela Principal", "05.13", "mUtilitarios",
     F::CriadaEmVolta, "TfConfiguracoesTelaPrincipal"},
    {"mConfiguracoesOrcamentosVendas", "Configurações de Orçamentos de Vendas", "05.14",
     "mUtilitarios", F::Simples, "TfConfiguracoesOrcamentosVendas"},
    {"mConfiguracoesVendasConsignadas", "Configurações de Vendas Consignadas", "05.15",
     "mUtilitarios", F::Simples, "TfConfiguracoesVendasConsignadas"},
    {"mConfiguracoesClientes", "Configurações de Clientes", "05.16", "mUtilitarios", F::Simples,
     "TfConfiguracoesClientes"},
    {"mConfiguracoesRecibos", "Configurações de Recibos de Clientes", "05.17", "mUtilitarios",
     F::Simples, "TfConfiguracoesRecibos"},
    {"mConfiguracoesInicializacao", "Configurações de Inicialização", "05.18", "mUtilitarios",
     F::Simples, "TfConfiguracoesInicializacao"},
    {"mConfiguracoesPedidosCompras", "Configurações de Pedidos de Compras", "05.19", "mUtilitarios",
     F::Simples, "TfConfiguracoesPedidosCompras"},
    {"mConfiguracoesImpressora", "Configurações de Impressora de Cupom Não Fiscal", "05.20",
     "mUtilitarios", F::Simples, "TfConfiguracoesImpressora"},
    {"mConfiguracoesBarraBotoes", "Configurações da Barra de Botões da Tela Principal", "",
     "mUtilitarios", F::Simples, "TfConfiguracoesToolBar"},
    {"mConfiguracoesComissoes", "Configurações de Comissões de Vendedores/Funcionários", "05.21",
     "mUtilitarios", F::Simples, "TfConfiguracoesComissoes"},
    {"mConfiguracoesFornecedores", "Configurações de Fornecedores", "05.22", "mUtilitarios",
     F::Simples, "TfConfiguracoesFornecedores"},
    {"mConfiguracoesMovEstoque", "Configurações de Movimentação de Estoque", "05.23",
     "mUtilitarios", F::Simples, "TfConfiguracoesMovEstoque"},
    {"mConfiguracoesContasPagar", "Configurações de Contas a Pagar", "05.24", "mUtilitarios",
     F::Simples, "TfConfiguracoesContasPagar"},
    {"mConfiguracaodoBancodeDados", "Configuração do Banco de Dados", "", "mUtilitarios", F::Janela,
     "TfConfigBancoDados"},
    {"mConfiguracoesBuscaServicos", "Configurações da Busca de Servicos", "05.25", "mUtilitarios",
     F::Simples, "TfConfiguracoesBuscaServicos"},
    {"Ajuda1", "Ajuda", "", "", F::Submenu, ""},
    {"utoriaisemVdeo1", "Tutoriais em Vídeo", "", "Ajuda1", F::Janela, ""},
    {"InformaessobreoSistema1", "Informações sobre o Sistema", "", "Ajuda1", F::Simples,
     "TfInformacoesSistema"},
    {"Sair1", "Sair", "", "", F::Janela, ""},
};

// Table order is toolbar order, with the first kLinha1ToolBar buttons on the upper row. The number
// is an index into `imagens`, and two buttons may share one, as Contas a Receber and Caixa do with
// 10. The code is the permission asked on a click, and the last column names the menu entry to
// open. The final three buttons have neither, so they do nothing until conecta gives them a
// handler.
const BotaoToolBar botoes[] = {
    {"btnClientes", "Clientes", 0, "01.02", "mClientes"},
    {"btnVendas", "Vendas", 1, "03.00", "mVendas"},
    {"btnOrdensServicos", "Ordens de Serviços", 2, "03.01", "mOrdensServicos"},
    {"btnProdutos", "Produtos", 6, "01.03", "mProdutos"},
    {"btnServicos", "Serviços", 14, "01.06", "mServicos"},
    {"btnFornecedores", "Fornecedores", 7, "01.04", "mFornecedores"},
    {"btnAgendamentoVisitas", "Agend.Visitas", 8, "01.18", "mAgendamentosVisitas"},
    {"btnContasPagar", "Contas a Pagar", 9, "03.06", "mContasPagar"},
    {"btnContasReceber", "Contas a Receber", 10, "03.07", "mContasReceber"},
    {"btnOrcamentoOS", "Orçamentos O.S.", 11, "03.08", "mOrcamentosOrdensServicos"},
    {"btnOrcamentosVendas", "Orçamentos Vendas", 12, "03.14", "mOrcamentosVendas"},
    {"btnVendasConsignadas", "Vendas Consignadas", 13, "03.15", "mVendasConsignadas"},
    {"btnCaixa", "Caixa", 10, "03.02", "mCaixa"},
    {"btnPedidosCompras", "Pedidos Compras", 15, "03.09", "mPedidosCompras"},
    {"btnSugestoes", "Sugestões", 3, "", ""},
    {"btnSuporte", "Suporte", 4, "", ""},
    {"btnFechar", "Fechar Sistema", 5, "", ""},
};

// The image list: pictures of the Debian-packaged Tango icon theme, by index.
const char* const imagens[] = {
    "apps/system-users",
    "apps/accessories-calculator",
    "categories/preferences-system",
    "actions/mail-message-new",
    "apps/help-browser",
    "actions/system-log-out",
    "mimetypes/package-x-generic",
    "mimetypes/x-office-address-book",
    "apps/office-calendar",
    "actions/go-up",
    "actions/go-down",
    "mimetypes/x-office-document",
    "mimetypes/x-office-spreadsheet",
    "actions/mail-forward",
    "categories/applications-accessories",
    "actions/edit-paste",
};

// Captions hold accented letters, so they are decoded as UTF-8; object names and codes are plain
// ASCII and go through QLatin1StringView instead.
QString texto(const char* s) {
    return QString::fromUtf8(s);
}

// The forms whose click opens a screen by its object name. Janela is in neither this group nor the
// report group, so such an entry is created without a handler and waits for conecta.
bool abreTela(FormaEntrada f) {
    return f == F::Simples || f == F::Manutencao || f == F::CriadaEmVolta;
}

// The forms that are opened by AbreRelatorio with the whole entry, and whose enabled state comes
// from RelatorioDisponivel instead of the screen register.
bool ehRelatorio(FormaEntrada f) {
    return f == F::Relatorio || f == F::RelatorioDireto || f == F::NoLugar;
}

}  // namespace

// The joined list is built on the first call and never changes afterwards. That matters because
// EntradaMenuPorNome stores pointers to its elements and montaMenu captures references to them in
// click handlers; growing the vector later could leave both dangling.
std::span<const EntradaMenu> EntradasMenu() {
    static const std::vector<EntradaMenu> todas = [] {
        std::vector<EntradaMenu> v(std::begin(entradas), std::end(entradas));
        const auto r = EntradasRelatorios();
        // Report entries go after the whole table, so each submenu declared there already exists
        // when montaMenu reaches a report that belongs to it.
        v.insert(v.end(), r.begin(), r.end());
        return v;
    }();
    return todas;
}

// One hash answers for both kinds of key: "mClientes" and "01.02" lead to the same entry. An
// unknown key gives null, so callers must check the result.
const EntradaMenu* EntradaMenuPorNome(const QString& nomeOuCodigo) {
    static const QHash<QString, const EntradaMenu*> porNome = [] {
        QHash<QString, const EntradaMenu*> h;
        for (const EntradaMenu& e : EntradasMenu()) {
            h.insert(QLatin1StringView(e.objeto), &e);
            // Entries without a code are left out under that key; otherwise they would all share
            // the empty string and a search for it would return the last one inserted.
            if (*e.codigo) h.insert(QLatin1StringView(e.codigo), &e);
        }
        return h;
    }();
    return porNome.value(nomeOuCodigo, nullptr);
}

std::span<const BotaoToolBar> BotoesToolBar() {
    return botoes;
}

// An index outside the list gives an empty string. The sixteen pictures take indexes 0 to 15, so
// 16 gives nothing, while 3 gives "/usr/share/icons/Tango/32x32/actions/mail-message-new.png".
// Whether the file exists is left to the caller.
QString CaminhoImagemToolBar(int imagem) {
    if (imagem < 0 || imagem >= int(std::size(imagens))) return {};
    return QStringLiteral("/usr/share/icons/Tango/32x32/") + QLatin1StringView(imagens[imagem]) +
           QStringLiteral(".png");
}

// AtualizaDisponibilidade must come last, since it dereferences the action of each entry and
// button without a null check. The handlers connected here capture this object but are tied to the
// window's lifetime, so the object has to live as long as the window can still send signals.
MenuPrincipal::MenuPrincipal(QMainWindow& janela) : janela_(janela) {
    montaMenu();
    montaToolBar();
    AtualizaDisponibilidade();
}

// A single pass is enough because a parent's menu is already in `menus_` when its first child
// arrives. Submenus and plain entries both end up as a QAction under their object name, which lets
// the later steps treat them alike.
void MenuPrincipal::montaMenu() {
    QMenuBar* barra = janela_.menuBar();
    for (const EntradaMenu& e : EntradasMenu()) {
        const QString nome = QLatin1StringView(e.objeto);
        // An empty parent name puts the entry on the menu bar. A parent name not yet in `menus_`
        // also gives null and would have the same effect, so a misplaced table line shows up as an
        // extra item on the bar.
        QMenu* pai = *e.pai ? menus_.value(QLatin1StringView(e.pai)) : nullptr;
        const QString rotulo = ui::textoLiteral(texto(e.texto));
        QAction* a;
        if (e.forma == F::Submenu) {
            QMenu* m = pai ? pai->addMenu(rotulo) : barra->addMenu(rotulo);
            m->setObjectName(nome);
            menus_.insert(nome, m);
            // A submenu is represented by its menu action: hiding or disabling that action does
            // the same to the whole branch.
            a = m->menuAction();
            // Availability can change while the program runs, so it is worked out again each time
            // a top-level menu is about to open. Nested submenus need no connection of their own,
            // as they are reached through one of these.
            if (!pai)
                QObject::connect(m, &QMenu::aboutToShow, &janela_,
                                 [this] { AtualizaDisponibilidade(); });
        } else {
            a = pai ? pai->addAction(rotulo) : barra->addAction(rotulo);
            // The screen handler copies the name, a local of this loop turn, while the report
            // handler may keep a reference to the entry because the list outlives the window's
            // actions.
            if (abreTela(e.forma))
                QObject::connect(a, &QAction::triggered, &janela_,
                                 [this, nome] { AbreTela(nome, &janela_); });
            else if (ehRelatorio(e.forma))
                QObject::connect(a, &QAction::triggered, &janela_,
                                 [this, &e] { AbreRelatorio(e, &janela_); });
        }
        a->setObjectName(nome);
        acoes_.insert(nome, a);
    }
    // Alt and letters reach every entry without the mouse.
    ui::daAtalhos(barra->actions());
    // This runs after the loop so that each menu hands over its complete set of entries. The
    // std::as_const keeps the range loop from detaching the hash.
    for (QMenu* m : std::as_const(menus_)) ui::daAtalhos(m->actions());
}

void MenuPrincipal::montaToolBar() {
    // Bold Tahoma as the printed pages draw it: Wine's Tahoma Bold, which the report fonts bring
    // in, has thinner strokes than its regular face, so the captions would look regular.
    QFont fonte = report::toQFont(report::FontSpec{QStringLiteral("Tahoma"), 7, true});
    // The pixel size replaces the 7 given in the font specification. A size in pixels does not
    // grow with the screen's resolution setting, which keeps the captions in proportion to the
    // fixed button size below.
    fonte.setPixelSize(9);
    fonte.setHintingPreference(QFont::PreferDefaultHinting);
    // Both rows are made by this one helper so that they look the same. The window is the parent
    // and owns them; they can be neither moved nor floated, so the two-row arrangement stays as
    // built.
    auto novaLinha = [&](const QString& nome) {
        auto* t = new QToolBar(nome, &janela_);
        t->setObjectName(nome);
        t->setMovable(false);
        t->setFloatable(false);
        t->setIconSize(QSize(32, 32));
        t->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        t->setFont(fonte);
        t->setStyleSheet(
            QStringLiteral("QToolBar { border: 1px solid palette(mid); }"
                           " QToolBar::separator { width: 9px; }"));
        janela_.addToolBar(Qt::TopToolBarArea, t);
        return t;
    };
    linha1_ = novaLinha(QStringLiteral("ToolBar1"));
    // The break has to fall between the two calls: it makes the next toolbar added to the top area
    // start a new line instead of continuing beside the first.
    janela_.addToolBarBreak(Qt::TopToolBarArea);
    linha2_ = novaLinha(QStringLiteral("ToolBar1Linha2"));

    int ordem = 0;
    for (const BotaoToolBar& b : botoes) {
        // The counter is compared before it grows, so positions 0 to kLinha1ToolBar - 1 go to the
        // first row and the rest to the second. Inserting a button in the table can push another
        // one down a row.
        QToolBar* t = ordem++ < kLinha1ToolBar ? linha1_ : linha2_;
        QAction* a = t->addAction(texto(b.texto));
        const QString nome = QLatin1StringView(b.botao);
        a->setObjectName(nome);
        const QString imagem = CaminhoImagemToolBar(b.imagem);
        // Where the icon theme is not installed the button simply keeps its caption without a
        // picture.
        if (QFile::exists(imagem)) a->setIcon(QIcon(imagem));
        // The toolbar creates the button widget itself, so it has to be asked for. A fixed size
        // gives long and short captions the same width, and keeps buttons equal with or without a
        // picture.
        if (QWidget* w = t->widgetForAction(a)) {
            w->setFixedSize(108, 50);
            w->setFont(fonte);
        }
        // Each button is followed by its own separator, named by replacing the "btn" prefix with
        // "btnS": "btnClientes" gives "btnSClientes". Both are stored in `acoes_`, so code that
        // hides a button can find its separator through acao and hide it too. Button names must
        // keep the three-letter prefix for this to work.
        QAction* s = t->addSeparator();
        s->setObjectName(QStringLiteral("btnS") + nome.mid(3));
        acoes_.insert(nome, a);
        acoes_.insert(s->objectName(), s);
        // Only buttons that name a menu entry are connected here. Capturing the table row by
        // reference is fine because the table is static.
        if (*b.entrada)
            QObject::connect(a, &QAction::triggered, &janela_, [this, &b] { clicaBotao(b); });
    }
}

// Runs only for buttons that name a menu entry, and each of those also has a code to check. The
// screen is opened under the menu entry's name, not the button's, so both routes lead to the same
// one.
void MenuPrincipal::clicaBotao(const BotaoToolBar& b) {
    // The button asks on its own: it opens even when the menu hid its entry's parent.
    if (TemPermissao(QLatin1StringView(b.codigo), true))
        AbreTela(QLatin1StringView(b.entrada), &janela_);
}

// Finds menu entries, submenus, toolbar buttons and separators alike, and returns null for an
// unknown name.
QAction* MenuPrincipal::acao(const QString& objeto) const {
    return acoes_.value(objeto, nullptr);
}

// Returns null for an entry that is not a submenu, even when acao knows it.
QMenu* MenuPrincipal::submenu(const QString& objeto) const {
    return menus_.value(objeto, nullptr);
}

// Gives an action its behaviour from outside, mainly for Janela entries and buttons without a menu
// entry. An unknown name is ignored. A repeated call adds a second handler but replaces the
// availability test, and an entry that already opens a screen keeps that handler as well. The test
// is not consulted for submenus or reports, nor under the name of a button that points to a menu
// entry.
void MenuPrincipal::conecta(const QString& objeto, std::function<void()> f,
                            std::function<bool()> disponivel) {
    QAction* a = acao(objeto);
    if (!a) return;
    QObject::connect(a, &QAction::triggered, &janela_, [f = std::move(f)] { f(); });
    // Without a test the action counts as available at all times; this also overrides the screen
    // register, which may not know the name.
    disponiveis_.insert(
        objeto, disponivel ? std::move(disponivel) : [] { return true; });
    // Refreshed at once because enabling this action may also enable the submenu that holds it.
    AtualizaDisponibilidade();
}

// Leaves the whole tree visible when login is switched off or the user's profile is number 1.
// Otherwise it only hides and never shows again, so a later call cannot bring an entry back.
// AtualizaDisponibilidade does not touch visibility, so its refreshes leave the result in place.
void MenuPrincipal::SetaPermissoesMenu() {
    const AmbienteSessao& amb = AmbSessao();
    if (amb.AMB_Login == ChaveLogin::Desligado || amb.AMB_IdPerfilUsuario == 1) return;
    // Every code read in one transaction: a read on its own starts one, and each start rewrites
    // the database's header, a synchronous write with forced writes on.
    db::transact(db::Connection::instance(), [this] {
        // Entries without a code are passed over. The looked-up action is used unchecked because
        // montaMenu stored one for each entry in this same list. Toolbar buttons are not hidden
        // here; they ask for permission when clicked.
        for (const EntradaMenu& e : EntradasMenu())
            if (*e.codigo && !TemPermissao(QLatin1StringView(e.codigo), false))
                acoes_.value(QLatin1StringView(e.objeto))->setVisible(false);
    });
}

void MenuPrincipal::AtualizaDisponibilidade() {
    // A test given through conecta takes precedence; a name without one is available only if
    // TelaRegistrada says so.
    auto disponivel = [this](const QString& nome) {
        const auto f = disponiveis_.constFind(nome);
        return f != disponiveis_.constEnd() ? (*f)() : TelaRegistrada(nome);
    };
    // Backwards: a submenu is enabled once something below it is, so its entries come first.
    const auto todas = EntradasMenu();
    // For example, the screens under mUsuarios stand after it in the table, so walking backwards
    // settles them first and mUsuarios can then read their state. Going forwards, it would see the
    // state left by the previous run.
    for (auto it = todas.rbegin(); it != todas.rend(); ++it) {
        const EntradaMenu& e = *it;
        const QString nome = QLatin1StringView(e.objeto);
        QAction* a = acoes_.value(nome);
        if (e.forma == F::Submenu) {
            // The menu bar's menus always open, to show what is still waiting.
            const QList<QAction*> filhas = menus_.value(nome)->actions();
            // A nested submenu with no entries comes out disabled, since any_of over an empty list
            // is false. A top-level menu needs just one entry, whether enabled or not.
            a->setEnabled(*e.pai ? std::any_of(filhas.begin(), filhas.end(),
                                               [](const QAction* f) { return f->isEnabled(); })
                                 : !filhas.isEmpty());
        } else if (ehRelatorio(e.forma))
            a->setEnabled(RelatorioDisponivel(e));
        else
            a->setEnabled(disponivel(nome));
    }
    // A button follows the screen it opens: btnClientes is tested as "mClientes", while
    // btnSuporte, which has no entry, is tested under its own name. The test is repeated instead
    // of copying the menu action's state, so hiding the menu entry does not disable the button.
    for (const BotaoToolBar& b : botoes) {
        const QString nome = QLatin1StringView(b.botao);
        acoes_.value(nome)->setEnabled(
            disponivel(*b.entrada ? QLatin1StringView(b.entrada) : nome));
    }
}

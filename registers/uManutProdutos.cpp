#include "registers/uManutProdutos.h"

#include <QHBoxLayout>

#include "core/Ambiente.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/cadastro/Cadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/RadioButtonZk.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "registers/DataModuleProdutos.h"
#include "registers/uDadosProdutos.h"
#include "registers/uReajustePrecos.h"

namespace {

const QString kBusca = QStringLiteral("Busca");

// What refers to a product, for the delete's link check, in the order the text names them.
const cadastro::Definicao& definicaoExclusao() {
    static const cadastro::Definicao d{
        .tabela = "produtos",
        .chave = "id_produto",
        .vinculos = {
            {"mov_estoque", QStringLiteral(" movimentação de estoque"),
             QStringLiteral(" movimentações de estoque")},
            {"produtos_ordens_servicos", QStringLiteral(" lançamento em uma ordem de serviços"),
             QStringLiteral(" lançamentos em ordens de serviços")},
            {"produtos_orcamentos_os",
             QStringLiteral(" lançamento em um orçamento de ordem de serviços"),
             QStringLiteral(" lançamentos em orçamentos de ordens de serviços")},
            {"itens_pedidos_compras",
             QStringLiteral(" lançamento em um pedido de compras de fornecedores"),
             QStringLiteral(" lançamentos em pedidos de compras de fornecedores")},
            {"itens_vendas", QStringLiteral(" lançamento em uma venda"),
             QStringLiteral(" lançamentos em vendas")},
            {"produtos_orcamentos_vendas", QStringLiteral(" lançamento em um orçamento de venda"),
             QStringLiteral(" lançamentos em orçamentos de vendas")},
            {"itens_vendas_consignadas", QStringLiteral(" lançamento em uma venda consignada"),
             QStringLiteral(" lançamentos em vendas consignadas")},
            {"produtos_kits", QStringLiteral(" kit"), QStringLiteral(" kits")}}};
    return d;
}

// The callers that receive a chosen product's code.
const QStringList& chavesBusca() {
    static const QStringList c = {
        QStringLiteral("EntradaEstoque"),        QStringLiteral("OrdensServicos"),
        QStringLiteral("DatasProduto"),          QStringLiteral("ManutMovEstoque"),
        QStringLiteral("OrcamentosOS"),          QStringLiteral("PedidosCompras"),
        QStringLiteral("SaidaEstoque"),          QStringLiteral("Vendas"),
        QStringLiteral("OrcamentosVendas"),      QStringLiteral("VendasConsignadas"),
        QStringLiteral("EtiquetasCodigoBarras"), QStringLiteral("Kits")};
    return c;
}

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}

}  // namespace

TfManutProdutos::TfManutProdutos(QWidget* parent)
    : TfListaProdutos(DmProdutos().CdsProdutos, parent) {
    setObjectName(QStringLiteral("fManutProdutos"));
    setWindowTitle(QStringLiteral("Produtos"));
    Operacao = QStringLiteral("Manutencao");
    btnNovo = botao(this, "btnNovo", QStringLiteral("Novo"));
    btnAlterar = botao(this, "btnAlterar", QStringLiteral("Alterar"));
    btnConsultar = botao(this, "btnConsultar", QStringLiteral("Consultar"));
    btnExcluir = botao(this, "btnExcluir", QStringLiteral("Excluir"));
    btnReajustar = botao(this, "btnReajustar", QStringLiteral("Reajustar Preços"));
    btnSelecionar = botao(this, "btnSelecionar", QStringLiteral("&Selecionar"));
    int i = 0;
    for (auto* b : {btnNovo, btnAlterar, btnConsultar, btnExcluir, btnReajustar, btnSelecionar})
        botoes->insertWidget(i++, b);
    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnConsultar, &QPushButton::clicked, this, [this] { btnConsultarClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnReajustar, &QPushButton::clicked, this, [this] { btnReajustarClick(); });
    connect(btnSelecionar, &QPushButton::clicked, this, [this] { btnSelecionarClick(); });
    connect(dbgProdutos, &ui::DbGrid::rowActivated, this, [this] {
        if (Operacao == kBusca) btnSelecionar->click();
    });
}

TfDadosProdutos& TfManutProdutos::entrada() {
    if (!entrada_) {
        entrada_ = new TfDadosProdutos(this);
        entrada_->setWindowFlags(entrada_->windowFlags() | Qt::Window);
        entrada_->aposGravar = [this](const QString& operacao, qint64 id) {
            Filtrar(Todos);
            if (operacao == QLatin1String("Alterar")) ds_->locate(QStringLiteral("ID_PRODUTO"), id);
        };
    }
    return *entrada_;
}

void TfManutProdutos::abre() {
    Operacao = QStringLiteral("Manutencao");
    Modulo.clear();
    showModal();
}

std::optional<QString> TfManutProdutos::busca(const QString& chave) {
    Operacao = kBusca;
    Modulo = chave;
    escolhido_.reset();
    showModal();
    Operacao = QStringLiteral("Manutencao");
    return escolhido_;
}

bool TfManutProdutos::somenteAtivos() const {
    return Operacao == kBusca && !AMB().AMB_BuscaProdutos_MostrarInativos;
}

void TfManutProdutos::formShow() {
    const bool busca = Operacao == kBusca;
    btnSelecionar->setVisible(busca);
    btnNovo->setVisible(!busca);
    mostraColunas(busca);
    if (busca) aplicaFiltroPadrao();
    edFiltro->clear();
    if (!busca) rbDescricao->setChecked(true);
    edFiltro->setFocus();
    Todos = true;
    Filtrar(true);
    ordenaInicial();
}

qint64 TfManutProdutos::chaveAtual() const {
    if (!ds_->isActive() || ds_->isEmpty()) return 0;
    return ds_->field(QStringLiteral("ID_PRODUTO")).asInteger();
}

QString TfManutProdutos::PreExclusao(qint64 IDProduto) {
    return cadastro::PreExclusao(definicaoExclusao(), IDProduto, db::Connection::instance());
}

void TfManutProdutos::abreEntrada(const QString& operacao, const QString& permissao,
                                  const QString& semLinha) {
    if (!TemPermissao(permissao, true)) return;
    qint64 id = 0;
    if (!semLinha.isEmpty()) {
        id = chaveAtual();
        if (id == 0) {
            ExibeMensagem(semLinha);
            return;
        }
    }
    entrada().abre(operacao, id);
}

void TfManutProdutos::btnNovoClick() {
    abreEntrada(QStringLiteral("Novo"), QStringLiteral("01.03.01"), {});
}

void TfManutProdutos::btnAlterarClick() {
    abreEntrada(QStringLiteral("Alterar"), QStringLiteral("01.03.02"),
                QStringLiteral("É necessário selecionar o produto que deseja alterar."));
}

void TfManutProdutos::btnConsultarClick() {
    abreEntrada(QStringLiteral("Consultar"), QStringLiteral("01.03.03"),
                QStringLiteral("É necessário selecionar o produto que deseja consultar."));
}

void TfManutProdutos::btnReajustarClick() {
    if (!TemPermissao(QStringLiteral("01.03.05"), true)) return;
    if (PerguntaSimNao(QStringLiteral(
            "Antes de fazer o reajuste de preços sugerimos que faça um backup dos dados por "
            "segurança, depois de feito o reajuste não tem como cancelar, caso faça alguma coisa "
            "errada somente é possível voltar os preços anteriores restaurando o backup, deseja "
            "continuar para a tela de reajuste de preços ?")) == ui::mrNo)
        return;
    if (!reajuste_) {
        reajuste_ = new TfReajustePrecos(this);
        reajuste_->setWindowFlags(reajuste_->windowFlags() | Qt::Window);
        reajuste_->aoReajustar = [this] { btnFiltrar->click(); };
    }
    reajuste_->showModal();
}

void TfManutProdutos::btnExcluirClick() {
    if (!TemPermissao(QStringLiteral("01.03.04"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(
            QStringLiteral("Nenhum produto foi selecionado. Selecione o produto que "
                           "deseja excluir e clique no botão \"Excluir\"."));
        return;
    }
    const QString codigo = ds_->field(QStringLiteral("CODIGO")).asString();
    const QString descricao = ds_->field(QStringLiteral("DESCRICAO")).asString();
    if (PerguntaSimNao(QStringLiteral("Confirma a exclusão deste produto ?")) != ui::mrYes) return;
    const QString vinculos = PreExclusao(id);
    if (!vinculos.isEmpty()) {
        ExibeMensagem(QStringLiteral("O produto não pode ser excluído pois está vinculado a ") +
                      vinculos +
                      QStringLiteral(". Excluindo ou alterando o(s) vínculo(s) o produto poderá "
                                     "ser excluído."));
        return;
    }
    try {
        db::Transaction t;
        cadastro::Exclui(definicaoExclusao(), id, t.connection());
        GeraLog(QStringLiteral("Exclusão de um produto, código:") + codigo +
                QStringLiteral(", Descrição:") + descricao);
        t.commit();
    } catch (const std::exception& e) {
        ExibeAviso(QStringLiteral("Não foi possível excluir o produto, tente novamente caso o "
                                  "problema persista entre em contato com o suporte técnico, "
                                  "mensagem:") +
                   QString::fromUtf8(e.what()));
        return;
    }
    Filtrar(Todos);
    ExibeMensagem(QStringLiteral("Produto excluído com sucesso."));
}

void TfManutProdutos::btnSelecionarClick() {
    if (chavesBusca().contains(Modulo) && chaveAtual() != 0)
        escolhido_ = ds_->field(QStringLiteral("CODIGO")).asString();
    close();
}

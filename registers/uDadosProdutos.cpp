#include "registers/uDadosProdutos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Ambiente.h"
#include "core/Avisos.h"
#include "core/Dominio.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/Validacoes.h"
#include "core/cadastro/Cadastro.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "registers/CamposPreco.h"
#include "registers/DataModuleProdutos.h"
#include "registers/GruposProdutos.h"
#include "registers/ListaProdutos.h"
#include "registers/Localizacoes.h"
#include "registers/SubgruposProdutos.h"
#include "stock/DataModuleMovEstoque.h"

using db::Currency;

namespace {

const QString kNovo = QStringLiteral("Novo");
const QString kNovoFora = QStringLiteral("Novo_Fora");
const QString kAlterar = QStringLiteral("Alterar");
const QString kConsultar = QStringLiteral("Consultar");
const QString kMargem100 = QStringLiteral(
    "Caso a margem de lucro seja 100% o valor do preço de custo deve ser igual a R$ 0,00.");
const QString kComissao =
    QStringLiteral("A comissão deve ser de no máximo 100%, corrija o valor da comissão.");
// The price-mode combo changes a setting of the whole firm: only who may change the stock
// settings may change it.
const QString kPermissaoModoPreco = QStringLiteral("05.23");

TEditZk* edit(QWidget* dono, const char* nome, int tamanho, bool caixaAlta = true) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    if (caixaAlta) ForcaCaixaAlta(e);
    return e;
}

TEditZk* numero(QWidget* dono, const char* nome, int tamanho, zk::EstiloNumero estilo, int casas) {
    auto* e = edit(dono, nome, tamanho, false);
    e->setNumero(true);
    e->setMoeda(estilo == zk::EstiloNumero::Moeda);
    e->setPorcentagem(estilo == zk::EstiloNumero::Porcentagem);
    e->setCasaDecimal(casas);
    e->setAlignment(Qt::AlignRight);
    return e;
}

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto, const QString& dica) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(dica);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

Currency valor(const TEditZk* e) {
    return core::ConverteTextoMoeda(e->text());
}

QString moeda(Currency v, int casas) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Moeda, casas)
        .value_or(zk::textoZero(zk::EstiloNumero::Moeda, casas));
}

QString numeroTexto(Currency v, int casas) {
    return v.toString(casas, true);
}

QString porcento(Currency v, int casas = 2) {
    return v.toString(casas) + QStringLiteral(" %");
}

db::Value chaveOuNulo(const cadastro::ComboCadastro* cb) {
    return cb->currentKey() > 0 ? db::Value(cb->currentKey()) : db::Value();
}

}  // namespace

TfDadosProdutos::TfDadosProdutos(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fDadosProdutos"));
    setWindowTitle(QStringLiteral("Inclusão de Produtos"));
    const int casasCusto = 4, casasQuantidade = 3;
    edCodigo = edit(this, "edCodigo", 15);
    edCodigo->setAlignment(Qt::AlignRight);
    edDescricao = edit(this, "edDescricao", 50);
    edUnidade = edit(this, "edUnidade", 3);
    edCodigoBarras = edit(this, "edCodigoBarras", 14);
    btnGerarCodigoBarras =
        botao(this, "btnGerarCodigoBarras", QStringLiteral("Gerar"),
              QStringLiteral("Gera um código de barras aleatório para o produto."));
    edReferencia = edit(this, "edReferencia", 20);
    edNCM = edit(this, "edNCM", 8);
    cbGruposProdutos =
        new cadastro::ComboCadastro("grupos_produtos", "id_grupo_produtos", "descricao", 0, this);
    cbGruposProdutos->setObjectName(QStringLiteral("cbGruposProdutos"));
    cbGruposProdutos->setToolTip(QStringLiteral(
        "Selecione o grupo de produtos ou  \nF7 - Cadastra um novo grupo de produtos\n"));
    btnNGrupoProdutos = botao(this, "btnNGrupoProdutos", QStringLiteral("+"),
                              QStringLiteral("Cadastra um novo grupo de produtos."));
    cbSubgruposProdutos = new cadastro::ComboCadastro("subgrupos_produtos", "id_subgrupo_produtos",
                                                      "descricao", 0, this);
    cbSubgruposProdutos->setObjectName(QStringLiteral("cbSubgruposProdutos"));
    cbSubgruposProdutos->setToolTip(QStringLiteral(
        "Selecione o subgrupo de produtos ou  \nF7 - Cadastra um novo subgrupo de produtos\n"));
    btnNSubgrupoProdutos = botao(this, "btnNSubgrupoProdutos", QStringLiteral("+"),
                                 QStringLiteral("Cadastra um novo subgrupo de produtos."));
    edPCusto = numero(this, "edPCusto", 12, zk::EstiloNumero::Moeda, casasCusto);
    edMargem = numero(this, "edMargem", 12, zk::EstiloNumero::Porcentagem, 2);
    edPorcentagemPCusto = numero(this, "edPorcentagemPCusto", 12, zk::EstiloNumero::Porcentagem, 2);
    edPVenda = numero(this, "edPVenda", 12, zk::EstiloNumero::Moeda, 2);
    edComissao = numero(this, "edComissao", 12, zk::EstiloNumero::Porcentagem, 4);
    edEstoqueMinimo =
        numero(this, "edEstoqueMinimo", 16, zk::EstiloNumero::Numero, casasQuantidade);
    edEstoqueMinimo->setAceitaNumeroNegativo(true);
    edEstoqueMaximo =
        numero(this, "edEstoqueMaximo", 16, zk::EstiloNumero::Numero, casasQuantidade);
    edQuantidade = numero(this, "edQuantidade", 18, zk::EstiloNumero::Numero, casasQuantidade);
    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    edObservacoes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edObservacoes->setFixedHeight(64);
    cbLocalizacoes =
        new cadastro::ComboCadastro("localizacoes", "id_localizacao", "descricao", 0, this);
    cbLocalizacoes->setObjectName(QStringLiteral("cbLocalizacoes"));
    btnNLocalizacao = botao(this, "btnNLocalizacao", QStringLiteral("+"),
                            QStringLiteral("Cadastra uma nova localização de estoque."));
    cbAtivoInativo = new TComboBoxZk(this);
    cbAtivoInativo->setObjectName(QStringLiteral("cbAtivoInativo"));
    cbAtivoInativo->addItems({QStringLiteral("ATIVO"), QStringLiteral("INATIVO")});
    edMotivoInatividade = edit(this, "edMotivoInatividade", 50);
    cbConfiguracoesMargemPorcentagem = new TComboBoxZk(this);
    cbConfiguracoesMargemPorcentagem->setObjectName(
        QStringLiteral("cbConfiguracoesMargemPorcentagem"));
    cbConfiguracoesMargemPorcentagem->addItems(
        {QStringLiteral("Margem de Lucro"), QStringLiteral("Porcentagem Sobre Preço de Custo")});
    cbConfiguracoesMargemPorcentagem->setFocusPolicy(Qt::ClickFocus);
    edCodFor = edit(this, "edCodFor", 10, false);
    edRazaoFor = edit(this, "edRazaoFor", 50, false);
    edCodFor->setReadOnly(true);
    edRazaoFor->setReadOnly(true);
    edCodFor->setFocusPolicy(Qt::NoFocus);
    edRazaoFor->setFocusPolicy(Qt::NoFocus);
    lbUltimoCodigo = new TLabelZk(this);
    lbUltimoCodigo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btnGravar = new TBitBtnZk(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    // Each field with its caption above it.
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(2);
    auto campo = [&](int linha, int coluna, int largura, const QString& rotulo, QWidget* w,
                     QWidget* extra = nullptr) -> TLabelZk* {
        auto* l = new TLabelZk(rotulo, this);
        l->setBuddy(w);
        g->addWidget(l, linha * 2, coluna, 1, largura);
        if (extra) {
            auto* h = new QHBoxLayout;
            h->setSpacing(2);
            h->addWidget(w, 1);
            h->addWidget(extra);
            g->addLayout(h, linha * 2 + 1, coluna, 1, largura);
        } else {
            g->addWidget(w, linha * 2 + 1, coluna, 1, largura);
        }
        return l;
    };
    campo(0, 0, 1, QStringLiteral("Código"), edCodigo);
    campo(0, 1, 3, QStringLiteral("Descrição"), edDescricao);
    campo(0, 4, 1, QStringLiteral("Unidade"), edUnidade);
    campo(1, 0, 2, QStringLiteral("Código de Barras"), edCodigoBarras, btnGerarCodigoBarras);
    campo(1, 2, 2, QStringLiteral("Referência"), edReferencia);
    campo(1, 4, 1, QStringLiteral("NCM"), edNCM);
    campo(2, 0, 2, QStringLiteral("Grupo de Produtos"), cbGruposProdutos, btnNGrupoProdutos);
    campo(2, 2, 3, QStringLiteral("Subgrupo de Produtos"), cbSubgruposProdutos,
          btnNSubgrupoProdutos);
    campo(3, 0, 1, QStringLiteral("Preço de Custo"), edPCusto);
    auto* percentuais = new QHBoxLayout;
    percentuais->setContentsMargins(0, 0, 0, 0);
    percentuais->addWidget(edMargem);
    percentuais->addWidget(edPorcentagemPCusto);
    lbMargemPorcentagem = new TLabelZk(QStringLiteral("Margem de Lucro"), this);
    g->addWidget(lbMargemPorcentagem, 6, 1);
    g->addLayout(percentuais, 7, 1);
    campo(3, 2, 1, QStringLiteral("Preço de Venda"), edPVenda);
    campo(3, 3, 2, QStringLiteral("Comissão de Vendedores(%)"), edComissao);
    campo(4, 0, 1, QStringLiteral("Estoque Mínimo"), edEstoqueMinimo);
    campo(4, 1, 1, QStringLiteral("Estoque Máximo"), edEstoqueMaximo);
    lbQuantidade = campo(4, 2, 2, QStringLiteral("Quantidade Atual em Estoque"), edQuantidade);
    campo(5, 0, 5, QStringLiteral("Observações"), edObservacoes);
    campo(6, 0, 2, QStringLiteral("Localização no Estoque"), cbLocalizacoes, btnNLocalizacao);
    campo(6, 2, 1, QStringLiteral("Ativo/Inativo"), cbAtivoInativo);
    lbMotivoInatividade =
        campo(6, 3, 2, QStringLiteral("Motivo da Inatividade"), edMotivoInatividade);
    auto* fornecedor = new QHBoxLayout;
    fornecedor->addWidget(edCodFor);
    fornecedor->addWidget(edRazaoFor, 1);
    lbFornecedor = new TLabelZk(QStringLiteral("Último Fornecedor"), this);
    g->addWidget(lbFornecedor, 14, 0, 1, 5);
    g->addLayout(fornecedor, 15, 0, 1, 5);
    edCodFor->setMaximumWidth(90);
    for (int c = 0; c < 5; ++c) g->setColumnStretch(c, 1);
    // Short fields keep to their own width; the new-record buttons to their sign.
    edUnidade->setMaximumWidth(60);
    edNCM->setMaximumWidth(100);
    for (TBitBtnZk* b : {btnNGrupoProdutos, btnNSubgrupoProdutos, btnNLocalizacao})
        b->setFixedWidth(28);
    btnGerarCodigoBarras->setFixedWidth(70);

    auto* modo = new QVBoxLayout;
    modo->setSpacing(2);
    auto* lbModo = new TLabelZk(QStringLiteral("Deseja calcular o preço de venda através de margem "
                                               "de lucro ou porcentagem sobre o preço de custo:"),
                                this);
    lbModo->setWordWrap(true);
    modo->addWidget(lbModo);
    modo->addWidget(cbConfiguracoesMargemPorcentagem);
    auto* rodape = new QHBoxLayout;
    rodape->addLayout(modo, 1);
    rodape->addWidget(lbUltimoCodigo, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lbStatus(), 1);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addSpacing(6);
    lay->addLayout(rodape);
    lay->addStretch();
    lay->addLayout(botoes);
    resize(820, sizeHint().height());

    const QList<QWidget*> ordem = {edCodigo,
                                   edDescricao,
                                   edUnidade,
                                   edCodigoBarras,
                                   btnGerarCodigoBarras,
                                   edReferencia,
                                   edNCM,
                                   cbGruposProdutos,
                                   btnNGrupoProdutos,
                                   cbSubgruposProdutos,
                                   btnNSubgrupoProdutos,
                                   edPCusto,
                                   edMargem,
                                   edPorcentagemPCusto,
                                   edPVenda,
                                   edComissao,
                                   edEstoqueMinimo,
                                   edEstoqueMaximo,
                                   edQuantidade,
                                   edObservacoes,
                                   cbLocalizacoes,
                                   btnNLocalizacao,
                                   cbAtivoInativo,
                                   edMotivoInatividade,
                                   btnGravar,
                                   btnFechar};
    for (qsizetype i = 1; i < ordem.size(); ++i) setTabOrder(ordem[i - 1], ordem[i]);

    connect(edCodigo, &TEditZk::entered, this, [this] {
        edCodigo->setText(edCodigo->text().trimmed());
        edCodigo->selectAll();
    });
    connect(edCodigo, &TEditZk::exited, this, [this] { edCodigoExit(); });
    connect(edDescricao, &TEditZk::exited, this, [this] { edDescricaoExit(); });
    connect(edComissao, &TEditZk::exited, this, [this] {
        if (!isVisible() || valor(edComissao) <= Currency::fromUnits(100)) return;
        ExibeMensagem(kComissao);
        edComissao->setFocus();
    });
    connect(edPCusto, &TEditZk::exited, this, [this] {
        if (mudou(edPCusto)) CalculaPVenda();
    });
    connect(edMargem, &TEditZk::exited, this, [this] {
        if (mudou(edMargem)) edMargemExit();
    });
    connect(edPorcentagemPCusto, &TEditZk::exited, this, [this] {
        if (!edPorcentagemPCusto->text().isEmpty() && mudou(edPorcentagemPCusto)) CalculaPVenda();
    });
    connect(edPVenda, &TEditZk::exited, this, [this] {
        if (mudou(edPVenda)) CalculaMargem();
    });
    connect(btnGerarCodigoBarras, &QPushButton::clicked, this,
            [this] { btnGerarCodigoBarrasClick(); });
    connect(cbAtivoInativo, &QComboBox::currentIndexChanged, this,
            [this](int i) { mostraMotivo(i == 1); });
    connect(cbConfiguracoesMargemPorcentagem, &QComboBox::currentIndexChanged, this,
            [this](int i) { cbConfiguracoesMargemPorcentagemChange(i); });
    connect(cbGruposProdutos, &cadastro::ComboCadastro::exited, this,
            [this] { cbGruposProdutosExit(); });
    // F7 in a combo and its button register a record on the spot; the combo lists it after.
    cbGruposProdutos->aoNovo = [this] { btnNGrupoProdutos->click(); };
    cbSubgruposProdutos->aoNovo = [this] { btnNSubgrupoProdutos->click(); };
    cbLocalizacoes->aoNovo = [this] { btnNLocalizacao->click(); };
    connect(btnNGrupoProdutos, &QPushButton::clicked, this, [this] {
        if (!TemPermissao(QStringLiteral("01.15.01"), true)) return;
        NovoGrupoProdutosFora();
        cbGruposProdutos->recarrega();
        cbGruposProdutos->setCurrentKey(0);
        AbreCdsSubGruposProdutos();
    });
    connect(btnNSubgrupoProdutos, &QPushButton::clicked, this, [this] {
        if (!TemPermissao(QStringLiteral("01.16.01"), true)) return;
        NovoSubgrupoProdutosFora();
        AbreCdsSubGruposProdutos();
    });
    connect(btnNLocalizacao, &QPushButton::clicked, this, [this] {
        if (!TemPermissao(QStringLiteral("01.22.01"), true)) return;
        NovaLocalizacaoFora();
        cbLocalizacoes->recarrega();
        cbLocalizacoes->setCurrentKey(0);
    });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

bool TfDadosProdutos::ehNovo() const {
    return Operacao == kNovo || Operacao == kNovoFora;
}

void TfDadosProdutos::abre(const QString& operacao, qint64 idProduto) {
    Operacao = operacao;
    IDProduto = idProduto;
    showModal();
}

std::optional<QString> TfDadosProdutos::novoFora(const QString& chave,
                                                 std::function<void(const QString&)> aoGravar) {
    return fora_.abre(DefinicaoProdutos(), *this, chave, std::move(aoGravar),
                      [this] { abre(kNovoFora); });
}

bool TfDadosProdutos::CodigoExiste(const QString& codigo, qint64 idProduto) {
    db::Query q(QStringLiteral(
        "SELECT codigo FROM produtos WHERE codigo = :codigo AND id_produto != :id_produto"));
    q.bind(QStringLiteral("codigo"), codigo);
    q.bind(QStringLiteral("id_produto"), idProduto);
    return !q.scalar().isNull();
}

void TfDadosProdutos::CarregaConfiguracoesProduto() {
    AMB().AMB_Produtos_Margem_Porcentagem = LeCodigo<ModoPreco>(LeMargemPorcentagem());
    const bool markup = AMB().AMB_Produtos_Margem_Porcentagem == ModoPreco::Porcentagem;
    carregando_ = true;
    cbConfiguracoesMargemPorcentagem->setCurrentIndex(markup ? 1 : 0);
    carregando_ = false;
    lbMargemPorcentagem->setText(markup ? QStringLiteral("% Sobre P.Custo")
                                        : QStringLiteral("Margem de Lucro"));
    edPorcentagemPCusto->setVisible(markup);
    edMargem->setVisible(!markup);
}

void TfDadosProdutos::cbConfiguracoesMargemPorcentagemChange(int indice) {
    if (carregando_) return;
    const QString novo = indice == 1 ? QStringLiteral("P") : QStringLiteral("M");
    if (Operacao == kConsultar || !TemPermissao(kPermissaoModoPreco, true)) {
        CarregaConfiguracoesProduto();
        return;
    }
    try {
        db::Transaction t;
        db::Query::execute(QStringLiteral("UPDATE configuracoes_produtos SET margem_porcentagem = "
                                          ":margem_porcentagem"),
                           {{QStringLiteral("margem_porcentagem"), novo}}, t.connection());
        GeraLog(indice == 1 ? QStringLiteral("Cálculo do preço de venda dos produtos alterado "
                                             "para porcentagem sobre o preço de custo.")
                            : QStringLiteral("Cálculo do preço de venda dos produtos alterado "
                                             "para margem de lucro."));
        t.commit();
    } catch (const std::exception& e) {
        ExibeAviso(QStringLiteral("Não foi possível alterar a forma de cálculo do preço de venda, "
                                  "mensagem:") +
                   QString::fromUtf8(e.what()));
    }
    CarregaConfiguracoesProduto();
}

void TfDadosProdutos::mostraMotivo(bool inativo) {
    lbMotivoInatividade->setVisible(inativo);
    edMotivoInatividade->setVisible(inativo);
}

void TfDadosProdutos::LimpaCampos() {
    lbUltimoCodigo->clear();
    for (TEditZk* e : {edCodigo, edDescricao, edUnidade, edCodigoBarras, edReferencia, edNCM,
                       edMotivoInatividade})
        e->clear();
    edObservacoes->clear();
    edPCusto->setText(AMB().AMB_ProdutoPrecoCustoZero.isEmpty()
                          ? moeda(Currency(), edPCusto->CasaDecimal())
                          : AMB().AMB_ProdutoPrecoCustoZero);
    edMargem->setText(QStringLiteral("0,00 %"));
    edPorcentagemPCusto->setText(QStringLiteral("0,00 %"));
    edPVenda->setText(QStringLiteral("R$ 0,00"));
    lembraPrecos();
    const QString zero = AMB().AMB_ProdutoQuantidadeZero.isEmpty()
                             ? numeroTexto(Currency(), edQuantidade->CasaDecimal())
                             : AMB().AMB_ProdutoQuantidadeZero;
    for (TEditZk* e : {edQuantidade, edEstoqueMinimo, edEstoqueMaximo}) e->setText(zero);
    edComissao->setText(QStringLiteral("0,0000 %"));
    cbAtivoInativo->setCurrentIndex(0);
    mostraMotivo(false);
    lbFornecedor->hide();
    edCodFor->hide();
    edRazaoFor->hide();
}

void TfDadosProdutos::CamposEmReadOnly(bool ReadOnly) {
    for (TEditZk* e : {edCodigo, edDescricao, edUnidade, edCodigoBarras, edReferencia, edNCM,
                       edPCusto, edMargem, edPorcentagemPCusto, edPVenda, edComissao,
                       edEstoqueMinimo, edEstoqueMaximo, edMotivoInatividade})
        e->setReadOnly(ReadOnly);
    edObservacoes->setReadOnly(ReadOnly);
    for (QWidget* w : std::initializer_list<QWidget*>{
             btnGerarCodigoBarras, cbGruposProdutos, cbSubgruposProdutos, cbLocalizacoes,
             btnNGrupoProdutos, btnNSubgrupoProdutos, btnNLocalizacao, cbAtivoInativo})
        w->setEnabled(!ReadOnly);
    // The firm-wide price mode is not changed from a product being looked at.
    cbConfiguracoesMargemPorcentagem->setEnabled(!ReadOnly);
}

void TfDadosProdutos::AbreCdsSubGruposProdutos() {
    cbSubgruposProdutos->filtraPor("id_grupo_produtos", cbGruposProdutos->currentKey());
    cbSubgruposProdutos->setCurrentKey(0);
}

void TfDadosProdutos::formShow() {
    CarregaConfiguracoesProduto();
    edPCusto->setCasaDecimal(AMB().AMB_CasasDecimais_ProdutoPrecoCusto);
    for (TEditZk* e : {edQuantidade, edEstoqueMinimo, edEstoqueMaximo})
        e->setCasaDecimal(AMB().AMB_CasasDecimais_ProdutoQuantidade);
    LimpaCampos();
    edQuantidade->setReadOnly(true);
    edQuantidade->setFocusPolicy(Qt::NoFocus);
    CamposEmReadOnly(false);
    for (cadastro::ComboCadastro* cb : {cbLocalizacoes, cbGruposProdutos}) {
        cb->recarrega();
        cb->setCurrentKey(0);
    }
    AbreCdsSubGruposProdutos();
    AuxIdGrupoProdutos = 0;
    btnGravar->show();
    lbQuantidade->show();
    edQuantidade->show();
    lbStatus()->clear();

    if (ehNovo()) {
        IDProduto = 0;
        lbUltimoCodigo->setText(QStringLiteral("Último Código Cadastrado:") +
                                TDmProdutos::UltimoCodigo());
        setWindowTitle(QStringLiteral("Inclusão de Produtos"));
        edQuantidade->setReadOnly(false);
        edQuantidade->setFocusPolicy(Qt::StrongFocus);
        edCodigo->setFocus();
        return;
    }

    db::Query q(QStringLiteral("SELECT * FROM produtos WHERE id_produto = :id_produto"));
    q.bind(QStringLiteral("id_produto"), IDProduto);
    q.exec();
    if (!q.next()) {
        ExibeMensagem(QStringLiteral("O produto não foi encontrado."));
        fecharAoMostrar();
        return;
    }
    const int casasCusto = edPCusto->CasaDecimal();
    const int casasQuantidade = edQuantidade->CasaDecimal();
    edCodigo->setText(q.value(QStringLiteral("CODIGO")).toString());
    edDescricao->setText(q.value(QStringLiteral("DESCRICAO")).toString());
    edUnidade->setText(q.value(QStringLiteral("UNIDADE")).toString());
    edCodigoBarras->setText(q.value(QStringLiteral("CODIGO_BARRAS")).toString());
    edReferencia->setText(q.value(QStringLiteral("REFERENCIA")).toString());
    edNCM->setText(q.value(QStringLiteral("NCM")).toString());
    edObservacoes->setPlainText(q.value(QStringLiteral("OBSERVACOES")).toString());
    cbGruposProdutos->setCurrentKey(q.value(QStringLiteral("ID_GRUPO_PRODUTOS")).toInt());
    AbreCdsSubGruposProdutos();
    cbSubgruposProdutos->setCurrentKey(q.value(QStringLiteral("ID_SUBGRUPO_PRODUTOS")).toInt());
    // The subgroups were filled for this group: leaving the group combo unchanged keeps them.
    AuxIdGrupoProdutos = cbGruposProdutos->currentKey();
    edPCusto->setText(moeda(q.value(QStringLiteral("PCUSTO")).toCurrency(), casasCusto));
    edMargem->setText(porcento(q.value(QStringLiteral("MARGEM")).toCurrency()));
    edPorcentagemPCusto->setText(
        porcento(q.value(QStringLiteral("PORCENTAGEM_PCUSTO")).toCurrency()));
    edPVenda->setText(moeda(q.value(QStringLiteral("PVENDA")).toCurrency(), 2));
    lembraPrecos();
    edComissao->setText(porcento(q.value(QStringLiteral("COMISSAO")).toCurrency(), 4));
    edEstoqueMinimo->setText(
        numeroTexto(q.value(QStringLiteral("ESTOQUE_MINIMO")).toCurrency(), casasQuantidade));
    edEstoqueMaximo->setText(
        numeroTexto(q.value(QStringLiteral("ESTOQUE_MAXIMO")).toCurrency(), casasQuantidade));
    edQuantidade->setText(
        numeroTexto(q.value(QStringLiteral("QUANTIDADE")).toCurrency(), casasQuantidade));
    cbLocalizacoes->setCurrentKey(q.value(QStringLiteral("ID_LOCALIZACAO")).toInt());
    const bool ativo = q.value(QStringLiteral("ATIVO_INATIVO")).toString() == QLatin1String("A");
    cbAtivoInativo->setCurrentIndex(ativo ? 0 : 1);
    mostraMotivo(!ativo);
    if (!ativo)
        edMotivoInatividade->setText(q.value(QStringLiteral("MOTIVO_INATIVIDADE")).toString());
    q.close();

    lbFornecedor->show();
    edCodFor->show();
    edRazaoFor->show();
    db::Query f(QStringLiteral(
        "SELECT FIRST 1 f.codigo, f.razao, m.id_mov_estoque FROM mov_estoque m LEFT OUTER JOIN "
        "fornecedores f ON (m.id_fornecedor = f.id_fornecedor) WHERE id_produto = :id_produto AND "
        "oper = 'EE' ORDER BY m.id_mov_estoque desc"));
    f.bind(QStringLiteral("id_produto"), IDProduto);
    f.exec();
    if (f.next()) {
        edCodFor->setText(f.value(0).toString());
        edRazaoFor->setText(f.value(1).toString());
        f.close();
    }

    if (Operacao == kAlterar) {
        setWindowTitle(QStringLiteral("Alteração de Produtos"));
        edCodigo->setFocus();
        return;
    }
    setWindowTitle(QStringLiteral("Consulta de Produtos"));
    btnGravar->hide();
    CamposEmReadOnly(true);
    btnFechar->setFocus();
}

bool TfDadosProdutos::ChecaCodigo() {
    if (edCodigo->text().trimmed().isEmpty()) return true;
    if (!CodigoExiste(core::FormataCodigoProduto(edCodigo->text()), IDProduto)) return true;
    ExibeAviso(
        QStringLiteral("O código digitado já pertence a outro produto, escolha outro código."));
    edCodigo->clear();
    edCodigo->setFocus();
    return false;
}

void TfDadosProdutos::edCodigoExit() {
    edCodigo->setText(core::FormataCodigoProduto(edCodigo->text()));
    if (!isVisible() || Operacao == kConsultar || edCodigo->text().isEmpty()) return;
    ChecaCodigo();
}

void TfDadosProdutos::edDescricaoExit() {
    if (!isVisible() || Operacao == kConsultar) return;
    db::Query q(
        QStringLiteral("SELECT descricao FROM produtos WHERE descricao = :descricao AND "
                       "id_produto <> :id_produto "));
    q.bind(QStringLiteral("descricao"), edDescricao->text());
    q.bind(QStringLiteral("id_produto"), IDProduto);
    if (q.scalar().isNull()) return;
    if (PerguntaSimNao(QStringLiteral("Já existe um produto com essa descrição, deseja cadastrar "
                                      "outro com a mesma descrição ?")) == ui::mrYes)
        return;
    edDescricao->clear();
    edDescricao->setFocus();
}

void TfDadosProdutos::edMargemExit() {
    if (edMargem->text().isEmpty()) return;
    const Currency m = valor(edMargem);
    const Currency cem = Currency::fromUnits(100);
    if (m == cem && !valor(edPCusto).isZero()) {
        ExibeMensagem(kMargem100);
        edMargem->setText(QStringLiteral("0,00 %"));
    } else if (m > Currency::fromScaled(999900)) {
        if (m != cem) {
            ExibeMensagem(
                QStringLiteral("A margem de lucro é calculada sobre o preço de venda e "
                               "deve ser menor que 99,99%."));
            edMargem->setText(QStringLiteral("0,00 %"));
        }
    }
    CalculaPVenda();
}

void TfDadosProdutos::CalculaPVenda() {
    calculaPVenda();
    lembraPrecos();
}

void TfDadosProdutos::calculaPVenda() {
    precos::CamposPreco{edPCusto, edMargem, edPorcentagemPCusto, edPVenda}.CalculaPVenda();
}

void TfDadosProdutos::CalculaMargem() {
    precos::CamposPreco{edPCusto, edMargem, edPorcentagemPCusto, edPVenda}.CalculaMargem();
    lembraPrecos();
}

void TfDadosProdutos::lembraPrecos() {
    for (const TEditZk* e : {edPCusto, edMargem, edPorcentagemPCusto, edPVenda})
        precos_[e] = valor(e);
}

bool TfDadosProdutos::mudou(const TEditZk* e) const {
    const auto it = precos_.constFind(e);
    return it == precos_.cend() || *it != valor(e);
}

void TfDadosProdutos::btnGerarCodigoBarrasClick() {
    db::Query q(
        QStringLiteral("SELECT codigo_barras FROM produtos WHERE codigo_barras = :codigo_barras"));
    QString codigo;
    do {
        codigo = core::GeraCodigoBarrasInterno();
        q.bind(QStringLiteral("codigo_barras"), codigo);
    } while (!q.scalar().isNull());
    edCodigoBarras->setText(codigo);
}

void TfDadosProdutos::cbGruposProdutosExit() {
    if (AuxIdGrupoProdutos == cbGruposProdutos->currentKey()) return;
    AbreCdsSubGruposProdutos();
    AuxIdGrupoProdutos = cbGruposProdutos->currentKey();
}

void TfDadosProdutos::btnGravarClick() {
    if (Operacao == kConsultar) return;
    const bool novo = ehNovo();
    if (edCodigo->text().trimmed().isEmpty()) {
        ExibeMensagem(
            QStringLiteral("O campo do código precisa ser preenchido, preencha o campo "
                           "do código e tente novamente."));
        edCodigo->setFocus();
        return;
    }
    edCodigo->setText(core::FormataCodigoProduto(edCodigo->text()));
    if (edDescricao->text().trimmed().isEmpty()) {
        ExibeMensagem(
            QStringLiteral("O campo da descrição precisa ser preenchido, preencha o "
                           "campo da descrição e tente novamente."));
        edDescricao->setFocus();
        return;
    }
    if (valor(edComissao) > Currency::fromUnits(100)) {
        ExibeMensagem(kComissao);
        edComissao->setFocus();
        return;
    }
    if (valor(edEstoqueMaximo) < valor(edEstoqueMinimo)) {
        ExibeMensagem(
            QStringLiteral("O estoque máximo deve ser igual ou maior que o estoque mínimo."));
        return;
    }
    const bool modoMargem = AMB().AMB_Produtos_Margem_Porcentagem == ModoPreco::Margem;
    if (modoMargem && valor(edMargem) == Currency::fromUnits(100) && valor(edPCusto) > Currency()) {
        ExibeMensagem(kMargem100);
        edMargem->setFocus();
        return;
    }
    if (!modoMargem && valor(edPorcentagemPCusto) > Currency::fromUnits(999999999999LL)) {
        ExibeMensagem(
            QStringLiteral("A porcentagem sobre o preço de venda deve ser menor que "
                           "999.999.999.999%."));
        edPorcentagemPCusto->setFocus();
        return;
    }
    if (!ChecaCodigo()) return;
    if (cbGruposProdutos->currentKey() > 0 &&
        !TDmGruposProdutos::Existe(int(cbGruposProdutos->currentKey()))) {
        ExibeMensagem(
            QStringLiteral("O grupo de produtos não foi encontrado. Escolha outro grupo."));
        cbGruposProdutos->recarrega();
        cbGruposProdutos->setCurrentKey(0);
        return;
    }
    if (cbSubgruposProdutos->currentKey() > 0 &&
        !TDmSubgruposProdutos::Existe(int(cbSubgruposProdutos->currentKey()),
                                      int(cbGruposProdutos->currentKey()))) {
        ExibeMensagem(
            QStringLiteral("O subgrupo de produtos não foi encontrado. Escolha outro subgrupo."));
        AbreCdsSubGruposProdutos();
        return;
    }

    const cadastro::Definicao& d = DefinicaoProdutos();
    const QString codigo = edCodigo->text();
    const Currency custo = valor(edPCusto);
    const Currency quantidade = valor(edQuantidade);
    const bool inativo = cbAtivoInativo->currentIndex() == 1;
    cadastro::Registro r = {
        {QStringLiteral("CODIGO"), codigo},
        {QStringLiteral("DESCRICAO"), edDescricao->text()},
        {QStringLiteral("UNIDADE"), edUnidade->text()},
        {QStringLiteral("PCUSTO"), custo},
        {QStringLiteral("MARGEM"), valor(edMargem)},
        {QStringLiteral("PVENDA"), valor(edPVenda)},
        {QStringLiteral("REFERENCIA"), edReferencia->text()},
        {QStringLiteral("ESTOQUE_MINIMO"), valor(edEstoqueMinimo)},
        {QStringLiteral("ESTOQUE_MAXIMO"), valor(edEstoqueMaximo)},
        {QStringLiteral("CODIGO_BARRAS"), edCodigoBarras->text()},
        {QStringLiteral("NCM"), edNCM->text()},
        {QStringLiteral("OBSERVACOES"), edObservacoes->toPlainText().toUpper()},
        {QStringLiteral("ID_GRUPO_PRODUTOS"), chaveOuNulo(cbGruposProdutos)},
        {QStringLiteral("ID_SUBGRUPO_PRODUTOS"), chaveOuNulo(cbSubgruposProdutos)},
        {QStringLiteral("COMISSAO"), valor(edComissao)},
        {QStringLiteral("ATIVO_INATIVO"), inativo ? QStringLiteral("I") : QStringLiteral("A")},
        {QStringLiteral("MOTIVO_INATIVIDADE"), inativo ? edMotivoInatividade->text() : QString()},
        {QStringLiteral("PORCENTAGEM_PCUSTO"), valor(edPorcentagemPCusto)},
        {QStringLiteral("ID_LOCALIZACAO"), chaveOuNulo(cbLocalizacoes)}};
    cadastro::Registro antigo;
    // The stock entry's refusal of a new product, shown before the failure's own sentence once
    // the transaction (and its lock on every product save) is gone.
    QString recusaEstoque;
    try {
        db::Transaction t;
        db::Connection& c = t.connection();
        if (!novo) {
            db::Query q(
                QStringLiteral("SELECT codigo FROM produtos WHERE id_produto = :id_produto"), c);
            q.bind(QStringLiteral("id_produto"), IDProduto);
            antigo[QStringLiteral("CODIGO")] = q.scalar();
        }
        const auto modo = novo ? cadastro::ModoEntrada::Novo : cadastro::ModoEntrada::Alterar;
        const qint64 id = cadastro::Grava(d, r, modo, IDProduto, c).id;
        if (novo && quantidade > Currency()) {
            try {
                TDmMovEstoque::MovimentaEstoque(
                    {.idMovEstoque = TDmMovEstoque::ProximoIdMovEstoque(c),
                     .idProduto = id,
                     .oper = dominio::OperacaoEstoque::Entrada,
                     .quantidade = quantidade,
                     .data = QDateTime::currentDateTime(),
                     .valor = Currency::mul(quantidade, custo, db::Rounding::HalfEven),
                     .modulo = dominio::Modulo::MovEstoque},
                    c);
            } catch (const std::exception& e) {
                recusaEstoque = QString::fromUtf8(e.what());
                throw std::runtime_error(
                    "Não foi possível gerar a entrada no estoque ao cadastrar o produto.");
            }
        }
        cadastro::GeraLogGravado(d, novo, r, antigo);
        t.commit();
        IDProduto = id;
    } catch (const cadastro::CodigoRecusado& e) {
        // Taken at another workstation since the code was left: told as on leaving it.
        ExibeAviso(QString::fromStdString(e.what()));
        edCodigo->setFocus();
        return;
    } catch (const std::exception& e) {
        if (!recusaEstoque.isEmpty()) ExibeMensagem(recusaEstoque);
        ExibeAviso(cadastro::Preenche(novo ? d.textos.falhaCadastrar : d.textos.falhaAlterar, r,
                                      antigo, QString::fromUtf8(e.what())));
        return;
    }

    if (!novo) {
        if (aposGravar) aposGravar(Operacao, IDProduto);
        ExibeMensagem(d.textos.alterado);
        close();
        return;
    }
    mostraStatus(d.textos.cadastrado, d.intervaloStatus);
    if (Operacao == kNovoFora) fora_.gravou(d, Modulo, codigo);
    const qint64 salvo = IDProduto;
    LimpaCampos();
    IDProduto = 0;
    lbUltimoCodigo->setText(QStringLiteral("Último Código Cadastrado:") +
                            TDmProdutos::UltimoCodigo());
    edCodigo->setFocus();
    if (aposGravar && Operacao == kNovo) aposGravar(Operacao, salvo);
}

#include "service_orders/uDadosOrcamentosOS.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>

#include "core/Ambiente.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/uHintPadrao.h"
#include "core/usuarios/CaixaAlta.h"
#include "documents/Descontos.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "registers/Clientes.h"
#include "registers/Vendedores.h"
#include "service_orders/DataModuleOrcamentosOS.h"
#include "service_orders/uDialogosOrcamentosOS.h"

using db::Currency;

namespace {

const QString kNovo = QStringLiteral("Novo");
const QString kContinuar = QStringLiteral("Continuar");
const QString kConsultar = QStringLiteral("Consultar");

const core::NomeSql kCampos[] = {"campo1", "campo2", "campo3", "campo4", "campo5"};

Currency somaDe(db::DataSet& ds) {
    if (!ds.isActive()) return Currency();
    const db::Value t = ds.aggregate(QStringLiteral("TOTAL"));
    return t.isNull() ? Currency() : t.toCurrency();
}

// The widgets in one row, taken out of whatever row of the form held them.
QHBoxLayout* fila(QWidget* dono, std::initializer_list<QWidget*> ws) {
    auto* h = new QHBoxLayout;
    for (QWidget* w : ws) {
        dono->layout()->removeWidget(w);
        h->addWidget(w);
    }
    h->addStretch(1);
    return h;
}

}  // namespace

TfDadosOrcamentosOS::Ganchos& TfDadosOrcamentosOS::ganchos() {
    static Ganchos g;
    return g;
}

const TfDadosDocumento::Declaracao& TfDadosOrcamentosOS::declaracao() {
    const QString alterado = QStringLiteral("Orçamento de ordem de serviços alterado, código:%1");
    static const Declaracao d{
        .nomeObjeto = QStringLiteral("fDadosOrcamentosOS"),
        .titulo = QStringLiteral("Orçamento de Ordem de Serviços"),
        .grupoCabecalho = QStringLiteral("Dados do Orçamento"),
        .rotuloCodigo = QStringLiteral("Cód.Orçamento"),
        .grupoLinhas = QStringLiteral("Produtos"),
        .nomeGrade = QStringLiteral("dbgProdutosOrcamentosOS"),
        .nomeFinalizar = QStringLiteral("btnTransformar"),
        .textoFinalizar = QStringLiteral("F10-Transformar em Ordem de Serviços"),
        .contextoBusca = QStringLiteral("DadosOrcamentosOS"),
        .contextoNovo = QStringLiteral("DadosOrcamentosOS"),
        .cabecalho = DmOrcamentosOS().CdsOrcamentosOS,
        .selectCabecalho = TdmOrcamentosOS::SelectOrcamentosOS(),
        .campoChave = QStringLiteral("ID_ORCAMENTO_ORDEM_SERVICOS"),
        .espelhoNovo = {{QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Em Aberto")},
                        {QStringLiteral("TOTAL"), Currency()}},
        .linhas = DmOrcamentosOS().CdsProdutosOrcamentoOS,
        .parametroLinhas = QStringLiteral("id_orcamento_ordem_servicos"),
        .campoChaveLinha = QStringLiteral("ID_PRODUTO_ORCAMENTO_OS"),
        .documento = &TdmOrcamentosOS::Produtos(),
        .cliente = {.registro = &DefinicaoClientes(),
                    .campoId = QStringLiteral("ID_CLIENTE"),
                    .campoCodigo = QStringLiteral("CODCLI"),
                    .campoNome = QStringLiteral("NOME"),
                    .inexistente = QStringLiteral("Cliente não cadastrado, tente outro código."),
                    .inativo = QStringLiteral(
                        "O cliente está inativo, um cliente inativo não pode gerar orçamentos de "
                        "ordens de serviços, motivo da inatividade:"),
                    .bloqueado = QStringLiteral(
                        "O cliente está bloqueado, um cliente bloqueado não pode gerar orçamentos "
                        "de ordens de serviços, motivo do bloqueio:"),
                    .alterado = alterado},
        .vendedor = {.registro = &DefinicaoVendedores(),
                     .campoId = QStringLiteral("ID_VENDEDOR"),
                     .campoCodigo = QStringLiteral("CODIGO_VENDEDOR"),
                     .campoNome = QStringLiteral("NOME_VENDEDOR"),
                     .inexistente = QStringLiteral("Nenhum vendedor/funcionário cadastrado com "
                                                   "esse código, tente outro código."),
                     .inativo = QStringLiteral(
                         "O vendedor/funcionário está inativo, um vendedor/funcionário inativo "
                         "não pode gerar orçamentos de ordens de serviços, motivo da "
                         "inatividade: "),
                     .bloqueado = QStringLiteral(
                         "O vendedor/funcionário está bloqueado, um vendedor/funcionário "
                         "bloqueado não pode gerar orçamentos de ordens de serviços, motivo da "
                         "bloqueio: "),
                     .alterado = alterado},
        .textos =
            {.semCodigo = QStringLiteral(
                 "O código do orçamento de ordem de serviço precisa ser preenchido, preencha o "
                 "campo do código do orçamento de ordem de serviço e tente novamente."),
             .semData = QStringLiteral(
                 "A data do orçamento de ordem de serviço precisa ser preenchida, preencha o "
                 "campo da data e tente novamente."),
             .clienteNaoCadastrado = QStringLiteral(
                 "O cliente digitado não está cadastrado no sistema, tente outro código."),
             .vendedorNaoCadastrado = QStringLiteral(
                 "O vendedor digitado não está cadastrado no sistema, tente outro código."),
             .falhaCadastro = QStringLiteral("Não foi possível gravar o novo orçamento de ordem "
                                             "de serviços, mensagem de erro:"),
             .cadastrado = QStringLiteral("Novo orçamento de ordem de serviços, código:%1."),
             .naoPodeAlterar = QStringLiteral("O orçamento de ordem de serviços não pode ser "
                                              "alterado, o orçamento não está em aberto."),
             .alterado = alterado,
             .falhaAlteracao = QStringLiteral(
                 "Não foi possível alterar o orçamento de ordem de serviços, mensagem de erro:"),
             .codigoEmUso = QStringLiteral("O código %1 já está sendo utilizado para outro "
                                           "orçamento de ordem de serviço, tente outro código."),
             .falhaCodigo = QStringLiteral(
                 "Não foi possível alterar o código do orçamento de ordem de serviços. Tente "
                 "novamente, caso o problema persista entre em contato com o suporte técnico."),
             .codigoAlterado = QStringLiteral("Código do orçamento de ordem de serviços alterado, "
                                              "código antigo:%1, novo código:%2"),
             .semLinha = QStringLiteral(
                 "Selecione o produto que deseja excluir do orçamento de ordem de serviço."),
             .excluido = QStringLiteral(
                 "Produto excluído do orçamento de O.S.:%1, produto:%2/%3, quant.:%4"),
             .falhaExclusao = QStringLiteral("Não foi possível excluir o produto do orçamento de "
                                             "ordem de serviço, tente novamente. Mensagem:")},
        .comHora = false,
        .dataOpcional =
            Declaracao::DataOpcional{"validade", QStringLiteral("VALIDADE"),
                                     QStringLiteral("Validade"), QStringLiteral("edValidade")},
    };
    return d;
}

TfDadosOrcamentosOS::TfDadosOrcamentosOS(QWidget* parent) : TfDadosDocumento(declaracao(), parent) {
    setWindowTitle(QStringLiteral("Orçamento de Ordem de Serviços"));
    edCodVen->setMaxLength(4);
    // Lines come from their dialogs, not from a product input on the form.
    gradeProduto->parentWidget()->hide();

    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new TBitBtnZk(texto, this);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    auto rotulo = [this](const char* nome) {
        auto* l = new TLabelZk(this);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    TEditZk** edits[] = {&edCampo1, &edCampo2, &edCampo3, &edCampo4, &edCampo5};
    TLabelZk** rotulos[] = {&lbCampo1, &lbCampo2, &lbCampo3, &lbCampo4, &lbCampo5};
    auto* extras = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        auto* e = *edits[i] = new TEditZk(this);
        e->setObjectName(QStringLiteral("edCampo%1").arg(i + 1));
        e->setMaxLength(50);
        ForcaCaixaAlta(e);
        *rotulos[i] = poeCampo(extras, 0, i, 1, QString(), e);
        (*rotulos[i])->setObjectName(QStringLiteral("lbCampo%1").arg(i + 1));
        connect(e, &TEditZk::exited, this, [this, e, i] {
            saiCampo(e, kCampos[i], QStringLiteral("CAMPO%1").arg(i + 1), e->text());
        });
    }
    edPrazo = new TEditZk(this);
    edPrazo->setObjectName(QStringLiteral("edPrazo"));
    edPrazo->setMaxLength(4);
    edPrazo->setCodigo(true);
    edPrazo->setAlignment(Qt::AlignRight);
    edPrazo->setMaximumWidth(110);
    poeCampo(extras, 0, 5, 1, QStringLiteral("Prazo Entrega(Dias)"), edPrazo);
    gradeCabecalho->addLayout(extras, 2, 0, 2, gradeCabecalho->columnCount());
    QWidget* ordem[] = {edCodigo, edData,   edCodCli, edCodVen, edCampo1,  edCampo2,
                        edCampo3, edCampo4, edCampo5, edPrazo,  edValidade};
    for (size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);
    TfHintPadrao::aplica(edValidade, QStringLiteral("Validade|Data de validade do orçamento|0"));
    connect(edPrazo, &TEditZk::exited, this,
            [this] { saiCampo(edPrazo, "prazo", QStringLiteral("PRAZO"), prazo()); });

    btnIncluirProduto = botao("btnIncluirProduto", QStringLiteral("F2 - Incluir Produto"));
    btnAlterarProduto->setText(QStringLiteral("Alterar Produto"));
    btnExcluirProduto->setText(QStringLiteral("F3 - Excluir Produto"));
    btnIncluirKit2 = botao("btnIncluirKit2", QStringLiteral("Incluir Kit"));
    btnIncluirServico = botao("btnIncluirServico", QStringLiteral("F8 - Incluir Serviço"));
    btnAlterarServico = botao("btnAlterarServico", QStringLiteral("Alterar Serviço"));
    btnExcluirServico = botao("btnExcluirServico", QStringLiteral("F9 - Excluir Serviço"));
    btnObservacoesInternas = botao("btnObservacoesInternas", QStringLiteral("Obs.Internas"));
    btnCondicoesPagamento =
        botao("btnCondicoesPagamento", QStringLiteral("Condições de Pagamento"));
    btnDescontos = botao("btnDescontos", QStringLiteral("Descontos"));
    btnImprimir = botao("btnImprimir", QStringLiteral("Imprimir Orçamento"));
    for (TBitBtnZk* b : {btnObservacoesInternas, btnCondicoesPagamento, btnDescontos, btnImprimir})
        adicionaBotao(b);

    dbgServicosOrcamentosOS = new ui::DbGrid(this);
    dbgServicosOrcamentosOS->setObjectName(QStringLiteral("dbgServicosOrcamentosOS"));
    dbgServicosOrcamentosOS->setDataSet(
        DmOrcamentosOS().CdsServicosOrcamentoOS,
        {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("UNIDADE"),
         QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR_UNITARIO"),
         QStringLiteral("VALOR_TOTAL")});
    dbgServicosOrcamentosOS->setStriped(true);
    dbgServicosOrcamentosOS->fitColumnsToContents(QStringLiteral("DESCRICAO"));
    dbgServicosOrcamentosOS->setTitleClickSorts(false);
    lbTotalServicos = rotulo("lbTotalServicos");
    lbTotalDescontos = rotulo("lbTotalDescontos");
    lbTotalComDescontos = rotulo("lbTotalComDescontos");

    // Products: grid, its buttons and total; then the services alike; the totals row below.
    auto* v = static_cast<QBoxLayout*>(layout());
    QHBoxLayout* produtos = fila(this, {btnIncluirProduto, btnAlterarProduto, btnExcluirProduto,
                                        btnIncluirKit, lbTotalProdutos});
    QHBoxLayout* servicos = fila(this, {btnIncluirServico, btnAlterarServico, btnExcluirServico,
                                        btnIncluirKit2, lbTotalServicos});
    const int depois = v->indexOf(dbgLinhas) + 1;
    v->insertLayout(depois, produtos);
    v->insertWidget(depois + 1, dbgServicosOrcamentosOS, 1);
    v->insertLayout(depois + 2, servicos);
    auto* totais = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{lbTotal, lbTotalDescontos, lbTotalComDescontos}) {
        layout()->removeWidget(w);
        totais->addWidget(w);
        totais->addSpacing(16);
    }
    totais->addStretch(1);
    layout()->removeWidget(lbSituacao);
    totais->addWidget(lbSituacao);
    v->insertLayout(depois + 3, totais);
    resize(1000, 760);

    auto gancho = [this](std::function<void(TfDadosOrcamentosOS&)> Ganchos::*g) {
        return [this, g] {
            if (ganchos().*g) (ganchos().*g)(*this);
        };
    };
    auto selecionado = [](db::DataSet* ds, const QString& chave, const QString& recusa) {
        if (ds->isActive() && !ds->isEmpty() && ds->field(chave).asInteger() > 0) return true;
        ExibeMensagem(recusa);
        return false;
    };
    connect(btnIncluirProduto, &QPushButton::clicked, this, [this] {
        AbreProdutosOrcamentoOS(*this, QStringLiteral("Incluir"));
        MostrarBtnTransformar();
    });
    connect(btnIncluirServico, &QPushButton::clicked, this, [this] {
        AbreServicosOrcamentoOS(*this, QStringLiteral("Incluir"));
        MostrarBtnTransformar();
    });
    connect(btnAlterarProduto, &QPushButton::clicked, this, [this, selecionado] {
        if (selecionado(DmOrcamentosOS().CdsProdutosOrcamentoOS,
                        QStringLiteral("ID_PRODUTO_ORCAMENTO_OS"),
                        QStringLiteral("Selecione o produto que deseja alterar, e tente "
                                       "novamente.")))
            AbreProdutosOrcamentoOS(*this, QStringLiteral("Alterar"));
    });
    connect(btnAlterarServico, &QPushButton::clicked, this, [this, selecionado] {
        if (selecionado(DmOrcamentosOS().CdsServicosOrcamentoOS,
                        QStringLiteral("ID_SERVICO_ORCAMENTO_OS"),
                        QStringLiteral("Selecione o serviço que deseja alterar, e tente "
                                       "novamente.")))
            AbreServicosOrcamentoOS(*this, QStringLiteral("Alterar"));
    });
    for (TBitBtnZk* b : {btnIncluirKit, btnIncluirKit2})
        connect(b, &QPushButton::clicked, this, [this] {
            AbreKitsOrcamentoOS(*this);
            MostrarBtnTransformar();
        });
    connect(btnExcluirServico, &QPushButton::clicked, this, [this] {
        excluiLinha({DmOrcamentosOS().CdsServicosOrcamentoOS, &TdmOrcamentosOS::Servicos(),
                     QStringLiteral("ID_SERVICO_ORCAMENTO_OS"),
                     QStringLiteral("Selecione o serviço do orçamento de ordem de serviço que "
                                    "deseja excluir."),
                     QStringLiteral("Serviço excluído do orçamento de O.S.:%1, serviço:%2/%3, "
                                    "quant.:%4"),
                     QStringLiteral("Não foi possível excluir o serviço do orçamento da ordem de "
                                    "serviço, tente novamente. Mensagem:")});
    });
    connect(btnTransformar, &QPushButton::clicked, this, gancho(&Ganchos::transforma));
    connect(btnObservacoes, &QPushButton::clicked, this, gancho(&Ganchos::observacoes));
    connect(btnObservacoesInternas, &QPushButton::clicked, this,
            gancho(&Ganchos::observacoesInternas));
    connect(btnMotivoCancelamento, &QPushButton::clicked, this,
            gancho(&Ganchos::motivoCancelamento));
    connect(btnDescontos, &QPushButton::clicked, this, [this] { AbreDescontosOrcamentoOS(*this); });
    connect(btnCondicoesPagamento, &QPushButton::clicked, this,
            [this] { AbreCondicoesPagamentoOrcOS(*this); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        if (!TemPermissao(QStringLiteral("03.08.06"), true)) return;
        if (IdOrcamentoOrdemServicos == 0)
            return ExibeMensagem(
                QStringLiteral("O orçamento ainda não foi gravado, inlcua um produto ou serviço e "
                               "tente novamente."));
        if (ganchos().imprime) ganchos().imprime(IdOrcamentoOrdemServicos);
    });
}

std::array<TEditZk*, 5> TfDadosOrcamentosOS::campos() const {
    return {edCampo1, edCampo2, edCampo3, edCampo4, edCampo5};
}

qint64 TfDadosOrcamentosOS::prazo() const {
    return inteiro(edPrazo);
}

bool TfDadosOrcamentosOS::consultando() const {
    return Operacao == kConsultar;
}

void TfDadosOrcamentosOS::fechaSeNaoAberto(QWidget& dialogo) {
    if (TdmOrcamentosOS::RetornaSituacao(IdOrcamentoOrdemServicos) == QLatin1String("A")) return;
    dialogo.close();
    filtraLista();
    close();
}

void TfDadosOrcamentosOS::filtraLista() {
    if (ganchos().filtrarLista) ganchos().filtrarLista();
}

void TfDadosOrcamentosOS::imprimeComprovante(qint64 id) {
    if (ganchos().imprime) ganchos().imprime(id);
}

void TfDadosOrcamentosOS::gravaCabecalho() {
    if (IdOrcamentoOrdemServicos != 0) return;
    TfDadosDocumento::gravaCabecalho();
    if (IdOrcamentoOrdemServicos != 0) AtualizaGridServicos();
}

void TfDadosOrcamentosOS::colunasNovas(std::vector<documento::Coluna>& colunas) {
    const auto cs = campos();
    for (int i = 0; i < 5; ++i) colunas.push_back({kCampos[i], cs[i]->text()});
    colunas.push_back({"prazo", prazo()});
}

void TfDadosOrcamentosOS::espelhoNovo(db::DataSet& v) {
    const auto cs = campos();
    for (int i = 0; i < 5; ++i) v.setValue(QStringLiteral("CAMPO%1").arg(i + 1), cs[i]->text());
    v.setValue(QStringLiteral("PRAZO"), prazo());
}

void TfDadosOrcamentosOS::AtualizaGridServicos() {
    db::DataSet& s = *DmOrcamentosOS().CdsServicosOrcamentoOS;
    s.close();
    s.setParam(QStringLiteral("id_orcamento_ordem_servicos"), IdOrcamentoOrdemServicos);
    s.open();
    AtualizaTotalItens();
}

// The writers keep `total` in step in their own transactions; the form shows the same sums.
void TfDadosOrcamentosOS::AtualizaTotalItens() {
    descontos::Desconto p{
        QStringLiteral("R"), {}, somaDe(*DmOrcamentosOS().CdsProdutosOrcamentoOS)};
    descontos::Desconto s{
        QStringLiteral("R"), {}, somaDe(*DmOrcamentosOS().CdsServicosOrcamentoOS)};
    if (IdOrcamentoOrdemServicos != 0) {
        db::Query q(
            QStringLiteral("SELECT descontop, descontos, descrpp, descrps FROM "
                           "orcamentos_ordens_servicos WHERE id_orcamento_ordem_servicos "
                           "= :id_orcamento_ordem_servicos"));
        q.bind(QStringLiteral("id_orcamento_ordem_servicos"), IdOrcamentoOrdemServicos);
        q.exec();
        if (q.next()) {
            p.valor = q.value(0).toCurrency();
            s.valor = q.value(1).toCurrency();
            p.letra = q.value(2).toString();
            s.letra = q.value(3).toString();
        }
    }
    const Currency dp = descontos::EmReais(p), ds = descontos::EmReais(s);
    const Currency total = descontos::Liquido(p, s);
    lbTotalProdutos->setText(QStringLiteral("Valor Total dos Produtos: ") + moeda(p.base));
    lbTotalServicos->setText(s.base == Currency()
                                 ? QStringLiteral("Valor Total dos Serviços: R$ 0,00")
                                 : QStringLiteral("Valor Total dos Serviços:") + moeda(s.base));
    lbTotal->setText(QStringLiteral("Valor Total dos Produtos + Serviços:") +
                     moeda(p.base + s.base));
    if (dp + ds > Currency()) {
        lbTotalDescontos->setText(QStringLiteral("Descontos nos Produtos(") + moeda(dp) +
                                  QStringLiteral(") e Serviços(") + moeda(ds) +
                                  QStringLiteral("):") + moeda(dp + ds));
        lbTotalComDescontos->setText(QStringLiteral("Valor Total com Descontos:") + moeda(total));
    } else {
        lbTotalDescontos->clear();
        lbTotalComDescontos->clear();
    }
    espelha([&](db::DataSet& v) { v.setValue(QStringLiteral("TOTAL"), total); });
    linhasMudaram();
}

void TfDadosOrcamentosOS::MostrarBtnTransformar() {
    btnTransformar->setVisible((Operacao == kNovo || Operacao == kContinuar) &&
                               (!DmOrcamentosOS().CdsProdutosOrcamentoOS->isEmpty() ||
                                !DmOrcamentosOS().CdsServicosOrcamentoOS->isEmpty()));
}

void TfDadosOrcamentosOS::focoInicio() {
    TEditZk* alvo = nullptr;
    switch (cfg_.focoInicio) {
        case ConfiguracoesOrcamentosOS::Foco::Codigo: alvo = edCodigo; break;
        case ConfiguracoesOrcamentosOS::Foco::Data: alvo = edData; break;
        case ConfiguracoesOrcamentosOS::Foco::CodCli: alvo = edCodCli; break;
        case ConfiguracoesOrcamentosOS::Foco::Nenhum: break;
    }
    if (alvo && alvo->focusPolicy() != Qt::NoFocus) alvo->setFocus();
}

void TfDadosOrcamentosOS::formShow() {
    const bool novo = Operacao == kNovo, continuar = Operacao == kContinuar;
    const bool consultar = consultando();
    const Ambiente& a = AMB();
    const QString rotulos[] = {a.AMB_OrdemServico_LabelCampo1, a.AMB_OrdemServico_LabelCampo2,
                               a.AMB_OrdemServico_LabelCampo3, a.AMB_OrdemServico_LabelCampo4,
                               a.AMB_OrdemServico_LabelCampo5};
    TLabelZk* lbs[] = {lbCampo1, lbCampo2, lbCampo3, lbCampo4, lbCampo5};
    for (int i = 0; i < 5; ++i) lbs[i]->setText(rotulos[i]);
    LimparCampos();
    for (TEditZk* e : campos()) {
        e->clear();
        e->setReadOnly(consultar);
    }
    edPrazo->setText(QStringLiteral("0"));
    edPrazo->setReadOnly(consultar);
    cfg_ = ConfiguracoesOrcamentosOS::Le();
    lbSituacao->clear();
    mostraEditavel(!consultar);
    for (TBitBtnZk* b :
         {btnIncluirProduto, btnAlterarProduto, btnExcluirProduto, btnIncluirKit, btnIncluirKit2,
          btnIncluirServico, btnAlterarServico, btnExcluirServico, btnDescontos})
        b->setVisible(!consultar);
    btnMotivoCancelamento->setVisible(false);
    btnTransformar->setVisible(false);
    const Ganchos& g = ganchos();
    const struct {
        TBitBtnZk* botao;
        bool disponivel;
        const char* motivo;
    } semTela[] = {
        {btnObservacoes, bool(g.observacoes), "As observações ainda não estão disponíveis."},
        {btnObservacoesInternas, bool(g.observacoesInternas),
         "As observações internas ainda não estão disponíveis."},
        {btnMotivoCancelamento, bool(g.motivoCancelamento),
         "O motivo do cancelamento ainda não está disponível."},
        {btnTransformar, bool(g.transforma),
         "A transformação em ordem de serviços ainda não está disponível."},
        {btnImprimir, bool(g.imprime),
         "A impressão do orçamento de ordem de serviços ainda não está disponível."}};
    for (const auto& b : semTela) b.botao->setDisponivel(b.disponivel, QString::fromUtf8(b.motivo));
    db::DataSet& v = *DmOrcamentosOS().CdsOrcamentosOS;
    if (novo || continuar) {
        setWindowTitle(QStringLiteral("Lançamento de Orçamentos de Ordens de Serviços"));
        edCodigo->setReadOnly(!cfg_.deixarAlterarCodigo);
        edCodigo->setFocusPolicy(cfg_.deixarAlterarCodigo ? Qt::StrongFocus : Qt::NoFocus);
    }
    if (novo) {
        NovoCodigo();
        IdOrcamentoOrdemServicos = 0;
        edValidade->setText(QDate::currentDate()
                                .addDays(cfg_.diasValidadeOrcamento)
                                .toString(QStringLiteral("dd/MM/yyyy")));
    }
    if (consultar) {
        setWindowTitle(QStringLiteral("Consulta de Orçamento de Ordem de Serviços"));
        const QString situacao = v.field(QStringLiteral("SITUACAO")).asString().trimmed();
        btnMotivoCancelamento->setVisible(situacao == QLatin1String("C"));
        if (situacao == QLatin1String("T")) {
            db::Query q(
                QStringLiteral("SELECT codigo FROM ordens_servicos WHERE "
                               "id_ordem_servicos = :id_ordem_servicos"));
            q.bind(QStringLiteral("id_ordem_servicos"),
                   v.field(QStringLiteral("ID_ORDEM_SERVICOS")).asInteger());
            const db::Value codigo = q.scalar();
            if (!codigo.isNull())
                lbSituacao->setText(QStringLiteral("Transformado em ordem de serviços, código da "
                                                   "ordem de serviços:") +
                                    codigo.toString());
        }
    }
    if (continuar || consultar) {
        mostraCabecalho();
        const auto cs = campos();
        for (int i = 0; i < 5; ++i)
            cs[i]->setText(v.field(QStringLiteral("CAMPO%1").arg(i + 1)).asString());
        edPrazo->setText(v.field(QStringLiteral("PRAZO")).asString());
    }
    AtualizaGridProdutos();
    AtualizaGridServicos();
    if (novo) focoInicio();
    if (consultar) btnFechar->setFocus();
}

bool TfDadosOrcamentosOS::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QHash<int, TBitBtnZk*> teclas = {
                {Qt::Key_F2, btnIncluirProduto}, {Qt::Key_F3, btnExcluirProduto},
                {Qt::Key_F8, btnIncluirServico}, {Qt::Key_F9, btnExcluirServico},
                {Qt::Key_F10, btnTransformar},   {Qt::Key_F6, btnObservacoes}};
            if (TBitBtnZk* b = teclas.value(k->key())) {
                if (b->isVisible() && b->isEnabled()) b->click();
                return true;
            }
        }
    }
    return TfDadosDocumento::eventFilter(watched, e);
}

// A new quote typed but not written yet is offered to be saved; its term starts at "0", so an
// untouched one is asked about too.
void TfDadosOrcamentosOS::closeEvent(QCloseEvent* e) {
    if (IdOrcamentoOrdemServicos == 0 && !consultando()) {
        bool digitado =
            !edCodCli->text().trimmed().isEmpty() || !edPrazo->text().trimmed().isEmpty();
        for (const TEditZk* c : campos()) digitado = digitado || !c->text().trimmed().isEmpty();
        if (digitado &&
            PerguntaSimNao(QStringLiteral("Deseja gravar o orçamento de ordem de serviço ?")) == 6)
            gravaCabecalho();
    }
    ui::FormBase::closeEvent(e);
}

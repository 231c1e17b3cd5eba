#include "sales/uManutVendas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>

#include "core/Avisos.h"
#include "core/Identificadores.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/ambiente/Listas.h"
#include "core/ambiente/Vendas.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/uHintPadrao.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "registers/Clientes.h"
#include "sales/CancelamentoVenda.h"
#include "sales/DataModuleVendas.h"
#include "sales/uDadosVendas.h"

namespace {

std::optional<QString> escolheCliente(QWidget* dono) {
    return cadastro::Janela<TfManutClientes>(dono).busca(QStringLiteral("ManutVendas"));
}

QLabel* negrito(QWidget* dono, const char* nome) {
    auto* l = new QLabel(QStringLiteral("R$ 0,00"), dono);
    l->setObjectName(QLatin1String(nome));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

const cadastro::Definicao& DefinicaoVendas() {
    using cadastro::Caixa;
    using cadastro::OrdemBanco;
    static const cadastro::Definicao d{
        .tabela = "vendas",
        .chave = "id_venda",
        .consulta = TDmVendas::SelectListaVendas(),
        .colunas = {{QStringLiteral("CODIGO"), {}, 80},
                    {QStringLiteral("FORMA_PAGAMENTO_EXTENSO"), {}, 130},
                    {QStringLiteral("DATA"), {}, 90},
                    {QStringLiteral("CODCLI"), {}, 70},
                    {QStringLiteral("NOME"), {}, 420},
                    {QStringLiteral("VALOR_TOTAL"), {}, 110},
                    {QStringLiteral("SITUACAOEXTENSO"), {}, 90}},
        .colunaOrdemInicial = QStringLiteral("DATA"),
        .permissoes = {.novo = QStringLiteral("03.00.01"),
                       .consultar = QStringLiteral("03.00.03"),
                       .excluir = QStringLiteral("03.00.05")},
        .rotuloNovo = QStringLiteral("Nova"),
        .aposGravar = cadastro::AposGravar::Espelha,
        .substantivo =
            cadastro::Substantivo{QStringLiteral("venda"), QStringLiteral("vendas"),
                                  cadastro::Estilo::Movimento, cadastro::Genero::Feminino},
        .textos =
            {
                .confirmaExclusao = QStringLiteral(
                    "Ao excluir uma venda todas as referências a venda também serão excluídas. "
                    "Deseja realmente excluir essa venda ?"),
                .falhaExcluir =
                    QStringLiteral("Não foi possível excluir a venda, tente novamente."),
            },
        .ganchos = {
            // Everything the sale wrote goes with it, and its log line, in the delete's
            // transaction.
            .exclui =
                [](qint64 id, db::Connection& c) {
                    vendas::CancelaOuExclui(id, vendas::Reversao::Excluir, {}, c);
                },
            .logExclusao = [](const cadastro::TfManutCadastro&,
                              const cadastro::Registro&) { return QString(); },
        },
        .periodo =
            cadastro::Periodo{
                .coluna = QStringLiteral("v.data"),
                .diasAtras = 30,
                .linhas = {cadastro::LinhaPeriodo{
                    .codigo = cadastro::FiltroCodigo{.rotulo = QStringLiteral("Cliente"),
                                                     .sufixo = QStringLiteral("Cli"),
                                                     .condicao = QStringLiteral(
                                                         "v.id_cliente = :id_cliente"),
                                                     .parametro = QStringLiteral("id_cliente"),
                                                     .chave =
                                                         [](qint64 codigo) {
                                                             return core::RetornaIdPorCodigo(
                                                                 "clientes", "id_cliente", codigo);
                                                         },
                                                     .nome = &TDmClientes::RetornaNomeCliente,
                                                     .busca = &escolheCliente}}},
                .colunaCaixas = QStringLiteral("v.situacao"),
                .caixas = {Caixa{QStringLiteral("Abertas"), QStringLiteral("cbAbertas"),
                                 QStringLiteral("A")},
                           Caixa{QStringLiteral("Finalizadas"), QStringLiteral("cbFinalizadas"),
                                 QStringLiteral("F")},
                           Caixa{QStringLiteral("Canceladas"), QStringLiteral("cbCanceladas"),
                                 QStringLiteral("C")}},
                .busca =
                    cadastro::BuscaRapida{
                        .rotulo = QStringLiteral("Código:"),
                        .condicao = QStringLiteral("v.codigo = :codigo"),
                        .parametro = QStringLiteral("codigo"),
                        .nenhum =
                            QStringLiteral(
                                "Nenhuma venda com esse código está cadastrada no sistema.")},
                .ordemBanco = {OrdemBanco{QStringLiteral("DATA"), QStringLiteral("v.data {dir}")},
                               OrdemBanco{QStringLiteral("CODIGO"),
                                          QStringLiteral("v.codigo {dir}")},
                               // By position: the payment form's text and the list's total
                               // are expressions of the select.
                               OrdemBanco{QStringLiteral("FORMA_PAGAMENTO_EXTENSO"),
                                          QStringLiteral("8 {dir}, v.id_venda {dir}")},
                               OrdemBanco{QStringLiteral("CODCLI"),
                                          QStringLiteral("c.codigo {dir}, v.id_venda {dir}")},
                               OrdemBanco{QStringLiteral("NOME"),
                                          QStringLiteral("c.nome {dir}, v.id_venda {dir}")},
                               OrdemBanco{QStringLiteral("VALOR_TOTAL"),
                                          QStringLiteral("4 {dir}, v.id_venda {dir}")},
                               OrdemBanco{QStringLiteral("SITUACAOEXTENSO"),
                                          QStringLiteral("v.situacao {dir}, v.id_venda {dir}")}},
                .colunaCor = QStringLiteral("SITUACAO"),
                .cores = {{QStringLiteral("C"), QColor(Qt::red)},
                          {QStringLiteral("A"), QColor(0, 128, 0)}},
                .primeiroAcesso = &AmbienteListas::AMB_Vendas_PrimeiroAcessoManut,
            },
        .lista = {.temAlterar = false, .temConsultar = true},
    };
    return d;
}

TfManutVendas::Ganchos& TfManutVendas::ganchos() {
    static Ganchos g;
    return g;
}

TfManutVendas::TfManutVendas(QWidget* parent)
    : cadastro::TfManutCadastro(DefinicaoVendas(), DmVendas().CdsVendas, nullptr, parent),
      edDataInicial(periodo->linhas.front().inicial),
      edDataFinal(periodo->linhas.front().final),
      edCodCli(periodo->linhas.front().codigo),
      edNomeCli(periodo->linhas.front().nome),
      btnBCli(periodo->linhas.front().busca),
      edCodigo(periodo->edBusca),
      btnBCodigo(periodo->btnBusca),
      cbAbertas(periodo->caixas[0]),
      cbFinalizadas(periodo->caixas[1]),
      cbCanceladas(periodo->caixas[2]),
      dbgVendas(grid),
      dados(new TfDadosVendas(this)) {
    setObjectName(QStringLiteral("fManutVendas"));
    dbgVendas->setObjectName(QStringLiteral("dbgVendas"));
    dbgVendas->setStriped(true);
    dados->setParent(this, dados->windowFlags() | Qt::Window);
    TfHintPadrao::aplica(edCodCli, QStringLiteral("Código do Cliente|Digite o código do "
                                                  "cliente ou \r\nF5 - Busca o cliente por "
                                                  "nome ou apelido|0"));
    TfHintPadrao::aplica(
        btnBCli,
        QStringLiteral("Busca de Clientes|Faz a busca de clientes pelo nome ou apelido.|0"));
    cadastro::PreparaLista(DefinicaoVendas(), *DmVendas().CdsVendas);

    btnContinuar = adicionaBotao("btnContinuar", QStringLiteral("Continuar"));
    btnCancelar = adicionaBotao("btnCancelar", QStringLiteral("Cancelar"));
    btnDuplicar = adicionaBotao("btnDuplicar", QStringLiteral("Duplicar"));
    btnAlterarCodigo = adicionaBotao("btnAlterarCodigo", QStringLiteral("Alterar Código"));
    btnComprovante = adicionaBotao("btnComprovante", QStringLiteral("Comprovante de Venda"));
    ordenaBotoes({btnNovo, btnContinuar, btnConsultar, btnCancelar, btnExcluir, btnDuplicar,
                  btnAlterarCodigo, btnComprovante});

    gTotais = new QGroupBox(QStringLiteral("Totais"), this);
    gTotais->setObjectName(QStringLiteral("gTotais"));
    lbAbertas = negrito(gTotais, "lbAbertas");
    lbFinalizadas = negrito(gTotais, "lbFinalizadas");
    lbCanceladas = negrito(gTotais, "lbCanceladas");
    auto* tl = new QHBoxLayout(gTotais);
    for (auto [rotulo, valor] :
         {std::pair{"Abertas", lbAbertas}, std::pair{"Finalizadas", lbFinalizadas},
          std::pair{"Canceladas", lbCanceladas}}) {
        tl->addWidget(new QLabel(QString::fromLatin1(rotulo), gTotais));
        tl->addWidget(valor);
        tl->addSpacing(24);
    }
    rodape()->addStretch();
    rodape()->addWidget(gTotais);
    resize(1040, 620);

    connect(btnContinuar, &QPushButton::clicked, this, [this] { btnContinuarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnDuplicar, &QPushButton::clicked, this, [this] { btnDuplicarClick(); });
    connect(btnAlterarCodigo, &QPushButton::clicked, this, [this] { btnAlterarCodigoClick(); });
    connect(btnComprovante, &QPushButton::clicked, this, [this] { btnComprovanteClick(); });
    connect(this, &TfManutCadastro::filtrado, this, &TfManutVendas::AtualizaTotaisVendas);
    connect(this, &TfManutCadastro::excluido, this, &TfManutVendas::AtualizaTotaisVendas);
    connect(&core::Avisos::instancia(), &core::Avisos::documentoFinalizado, this,
            [this](const QString& tabela) {
                if (tabela == QLatin1String("vendas") && isVisible()) AtualizaTotaisVendas();
            });
    ganchosTela.antesDeMostrar = [this] {
        const bool totais = AmbVendas().AMB_Vendas_MostrarTotaisVendas;
        gTotais->setVisible(totais);
        for (QLabel* l : {lbAbertas, lbFinalizadas, lbCanceladas})
            l->setText(QStringLiteral("R$ 0,00"));
        // Buttons whose screens are not part of the program yet would do nothing.
        const struct {
            TBitBtnZk* botao;
            bool disponivel;
            const char* motivo;
        } semTela[] = {{btnCancelar, bool(ganchos().cancela),
                        "O cancelamento de vendas ainda não está disponível."},
                       {btnDuplicar, bool(ganchos().duplica),
                        "A duplicação de vendas ainda não está disponível."},
                       {btnAlterarCodigo, bool(ganchos().alteraCodigo),
                        "A alteração do código da venda ainda não está disponível."},
                       {btnComprovante, bool(TfDadosVendas::ganchos().imprimeComprovante),
                        "O comprovante de venda ainda não está disponível."}};
        for (const auto& b : semTela)
            b.botao->setDisponivel(b.disponivel, QString::fromUtf8(b.motivo));
    };
    ganchosTela.aposMostrar = [this] { edDataInicial->setFocus(); };
    ganchosTela.mostraEntrada = [this](cadastro::ModoEntrada modoEntrada, qint64 id) {
        abreVenda(modoEntrada == cadastro::ModoEntrada::Consultar ? QStringLiteral("Consultar")
                                                                  : QStringLiteral("Nova"),
                  id);
    };
}

bool TfManutVendas::CancelarExcluirVenda(qint64 IdVenda, const QString& Operacao,
                                         const QString& Motivo) {
    return vendas::CancelarExcluirVenda(IdVenda, Operacao, Motivo);
}

void TfManutVendas::Filtrar(const QString& TipoFiltro) {
    filtra(TipoFiltro == QLatin1String("BuscaRapida") ? cadastro::PainelPeriodo::kBusca : 0);
}

// Summed by the database over the rows the list asked for, so that 50,000 rows need not be read
// into memory; open sales count at the sum of their items, as the grid shows them.
void TfManutVendas::AtualizaTotaisVendas() {
    if (!gTotais->isVisibleTo(this)) return;
    db::Query q(QStringLiteral("SELECT v.situacao, SUM(") + TDmVendas::ValorTotalLista() +
                QStringLiteral(") FROM vendas v ") + condicaoAtual() +
                QStringLiteral(" GROUP BY v.situacao"));
    for (const auto& [nome, valor] : parametrosAtuais()) q.bind(nome, valor);
    q.exec();
    db::Currency abertas, finalizadas, canceladas;
    while (q.next()) {
        const QString s = q.value(0).toString().trimmed();
        const db::Currency v = q.value(1).toCurrency();
        if (s == QLatin1String("A"))
            abertas = v;
        else if (s == QLatin1String("F"))
            finalizadas = v;
        else if (s == QLatin1String("C"))
            canceladas = v;
    }
    lbAbertas->setText(report::currencyText(abertas));
    lbFinalizadas->setText(report::currencyText(finalizadas));
    lbCanceladas->setText(report::currencyText(canceladas));
}

qint64 TfManutVendas::escolhida(const char* permissao, const char* semLinha) {
    if (!TemPermissao(QString::fromLatin1(permissao), true)) return 0;
    const qint64 id = chaveAtual();
    if (id == 0) ExibeMensagem(QString::fromUtf8(semLinha));
    return id;
}

void TfManutVendas::abreVenda(const QString& operacao, qint64 id) {
    dados->IDVenda = id;
    dados->Operacao = operacao;
    dados->showModal();
    repeteConsulta();
}

void TfManutVendas::btnContinuarClick() {
    const qint64 id =
        escolhida("03.00.02", "É necessário selecionar a venda que deseja continuar.");
    if (id == 0) return;
    const QString situacao =
        DmVendas().CdsVendas->field(QStringLiteral("SITUACAO")).asString().trimmed();
    if (situacao == QLatin1String("F"))
        return ExibeMensagem(QStringLiteral(
            "A venda já foi finalizada. Uma venda já finalizada não pode ser alterada."));
    if (situacao != QLatin1String("A"))
        return ExibeMensagem(
            QStringLiteral("A venda está cancelada. Uma venda cancelada não pode ser alterada."));
    abreVenda(QStringLiteral("Continuar"), id);
}

void TfManutVendas::btnCancelarClick() {
    if (escolhida("03.00.04", "É necessário selecionar a venda que deseja cancelar.") == 0) return;
    if (DmVendas().CdsVendas->field(QStringLiteral("SITUACAO")).asString().trimmed() ==
        QLatin1String("C"))
        return ExibeMensagem(QStringLiteral("Venda já cancelada."));
    if (ganchos().cancela) ganchos().cancela(*this);
    repeteConsulta();
}

void TfManutVendas::btnDuplicarClick() {
    const qint64 id = escolhida("03.00.07", "É necessário selecionar a venda que deseja duplicar.");
    if (id == 0) return;
    if (ganchos().duplica) ganchos().duplica(*this, id);
    repeteConsulta();
}

void TfManutVendas::btnAlterarCodigoClick() {
    const qint64 id =
        escolhida("03.00.08", "É necessário selecionar a venda que deseja alterar o código.");
    if (id == 0) return;
    if (ganchos().alteraCodigo)
        ganchos().alteraCodigo(*this, id,
                               DmVendas().CdsVendas->field(QStringLiteral("CODIGO")).asString());
    repeteConsulta();
}

void TfManutVendas::btnComprovanteClick() {
    const qint64 id = escolhida(
        "03.00.06", "É necessário selecionar a venda que deseja imprimir o comprovante de venda.");
    if (id != 0 && TfDadosVendas::ganchos().imprimeComprovante)
        TfDadosVendas::ganchos().imprimeComprovante(id);
    repeteConsulta();
}

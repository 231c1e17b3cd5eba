#include "sales/uManutVendasConsignadas.h"

#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/Recusa.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/uHintPadrao.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "registers/Clientes.h"
#include "sales/DataModuleVendasConsignadas.h"
#include "sales/uDadosVendasConsignadas.h"

namespace {

db::DataSet& lista() {
    return *DmVendasConsignadas().CdsVendasConsignadas;
}

QString situacaoAtual() {
    return lista().field(QStringLiteral("SITUACAO")).asString().trimmed();
}

}  // namespace

const cadastro::Definicao& DefinicaoVendasConsignadas() {
    using cadastro::Caixa;
    using cadastro::Escolha;
    static const cadastro::Definicao d{
        .tabela = "vendas_consignadas",
        .chave = "id_venda_consignada",
        .consulta = TdmVendasConsignadas::SelectVendasConsignadas(),
        .colunas = {{QStringLiteral("CODIGO"), {}, 80},
                    {QStringLiteral("DATA"), {}, 90},
                    {QStringLiteral("PRAZO"), {}, 90},
                    {QStringLiteral("TOTAL"), {}, 110},
                    {QStringLiteral("SITUACAO_EXTENSO"), {}, 90},
                    {QStringLiteral("CODIGO_CLIENTE"), {}, 70},
                    {QStringLiteral("NOME_CLIENTE"), {}, 400}},
        .colunaOrdemInicial = QStringLiteral("DATA"),
        .permissoes = {.novo = QStringLiteral("03.15.01"),
                       .consultar = QStringLiteral("03.15.03"),
                       .excluir = QStringLiteral("03.15.05")},
        .rotuloNovo = QStringLiteral("Nova"),
        .temAlterar = false,
        .temConsultar = true,
        .aposGravar = cadastro::AposGravar::Espelha,
        .textos =
            {
                .tituloLista = QStringLiteral("Vendas Consignadas"),
                .selecioneConsultar = QStringLiteral(
                    "É necessário selecionar a venda consignadaa que deseja consultar."),
                .selecioneExcluir = QStringLiteral(
                    "É necessário selecionar a venda consignada que deseja excluir."),
                .confirmaExclusao = QStringLiteral("Confirma a exclusão da venda consignada ?"),
                .excluido = QStringLiteral("Venda consignada excluída com sucesso."),
                .falhaExcluir =
                    QStringLiteral("Não foi possível excluir a venda consignada, {ERRO}"),
            },
        .ganchos = {
            // The stock it holds comes back, and the log line, in the delete's transaction; the
            // success is told once committed.
            .exclui =
                [](qint64 id, db::Connection& c) {
                    try {
                        TdmVendasConsignadas::CancelarExcluir(id, QStringLiteral("Excluir"), {}, c);
                    } catch (const core::Recusa& r) {
                        throw core::Recusa(
                            QStringLiteral("Não foi possível excluir a venda consignada, ") +
                            r.texto());
                    }
                },
            .logExclusao = [](const cadastro::TfManutCadastro&,
                              const cadastro::Registro& linha) -> QString {
                return QStringLiteral("Venda consignada ") +
                       linha.value(QStringLiteral("CODIGO")).toString() +
                       QStringLiteral(" excluída.");
            },
        },
        .periodo =
            cadastro::Periodo{
                .coluna = QStringLiteral("v.data"),
                .diasAtras = 30,
                .linhas = {cadastro::LinhaPeriodo{
                    .codigo = FiltroCliente(QStringLiteral("v.id_cliente = :id_cliente"),
                                            QStringLiteral("ManutVendasConsignadas"))}},
                .colunaCaixas = QStringLiteral("v.situacao"),
                .caixas = {Caixa{QStringLiteral("Abertas"), QStringLiteral("cbAbertas"),
                                 QStringLiteral("A")},
                           Caixa{QStringLiteral("Transf. em Venda"),
                                 QStringLiteral("cbTransformadas"), QStringLiteral("T")},
                           Caixa{QStringLiteral("Canceladas"), QStringLiteral("cbCanceladas"),
                                 QStringLiteral("C")}},
                .escolhas = {Escolha{QStringLiteral("Data"),
                                     {},
                                     QStringLiteral("v.data"),
                                     QStringLiteral("rbData")},
                             Escolha{QStringLiteral("Prazo"),
                                     {},
                                     QStringLiteral("v.prazo"),
                                     QStringLiteral("rbPrazo")}},
                .tituloEscolhas = QStringLiteral("Filtrar Por"),
                .busca = cadastro::BuscaRapida{.rotulo = QStringLiteral("Código:"),
                                               .condicao = QStringLiteral("v.codigo = :codigo"),
                                               .parametro = QStringLiteral("codigo"),
                                               .nenhum = QStringLiteral(
                                                   "Nenhuma venda consignada com esse código está "
                                                   "cadastrada no sistema.")},
                .colunaCor = QStringLiteral("SITUACAO"),
                .cores = {{QStringLiteral("C"), QColor(Qt::red)},
                          {QStringLiteral("A"), QColor(0, 128, 0)}},
                .primeiroAcesso = &Ambiente::AMB_VendasConsignadas_PrimeiroAcessoManut,
            },
    };
    return d;
}

TfManutVendasConsignadas::Ganchos& TfManutVendasConsignadas::ganchos() {
    static Ganchos g;
    return g;
}

TfManutVendasConsignadas::TfManutVendasConsignadas(QWidget* parent)
    : cadastro::TfManutCadastro(DefinicaoVendasConsignadas(),
                                DmVendasConsignadas().CdsVendasConsignadas, nullptr, parent),
      edDataInicial(periodo->linhas.front().inicial),
      edDataFinal(periodo->linhas.front().final),
      edCodCli(periodo->linhas.front().codigo),
      edNomeCli(periodo->linhas.front().nome),
      edCodigo(periodo->edBusca),
      cbAbertas(periodo->caixas[0]),
      cbTransformadas(periodo->caixas[1]),
      cbCanceladas(periodo->caixas[2]),
      dbgVendasConsignadas(grid),
      dados(new TfDadosVendasConsignadas(this)) {
    setObjectName(QStringLiteral("fManutVendasConsignadas"));
    dbgVendasConsignadas->setObjectName(QStringLiteral("dbgVendasConsignadas"));
    dbgVendasConsignadas->setStriped(true);
    dados->setParent(this, dados->windowFlags() | Qt::Window);
    TfHintPadrao::aplica(edCodCli, QStringLiteral("Código do Cliente|Digite o código do "
                                                  "cliente ou \r\nF5 - Busca o cliente por "
                                                  "nome ou apelido|0"));
    cadastro::PreparaLista(DefinicaoVendasConsignadas(), lista());

    btnContinuar = adicionaBotao("btnContinuar", QStringLiteral("Continuar"));
    btnCancelar = adicionaBotao("btnCancelar", QStringLiteral("Cancelar"));
    btnImprimir = adicionaBotao("btnImprimir", QStringLiteral("Imprimir"));
    btnDuplicar = adicionaBotao("btnDuplicar", QStringLiteral("Duplicar"));
    btnAlterarCodigo = adicionaBotao("btnAlterarCodigo", QStringLiteral("Alterar Código"));
    ordenaBotoes({btnNovo, btnContinuar, btnConsultar, btnCancelar, btnExcluir, btnImprimir,
                  btnDuplicar, btnAlterarCodigo});
    resize(1000, 600);

    connect(btnContinuar, &QPushButton::clicked, this, [this] { btnContinuarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnDuplicar, &QPushButton::clicked, this, [this] { btnDuplicarClick(); });
    connect(btnAlterarCodigo, &QPushButton::clicked, this, [this] { btnAlterarCodigoClick(); });
}

void TfManutVendasConsignadas::formShow() {
    const struct {
        TBitBtnZk* botao;
        bool disponivel;
        const char* motivo;
    } semTela[] = {{btnCancelar, bool(ganchos().cancela),
                    "O cancelamento de vendas consignadas ainda não está disponível."},
                   {btnImprimir, bool(TfDadosVendasConsignadas::ganchos().imprime),
                    "A impressão da venda consignada ainda não está disponível."},
                   {btnDuplicar, bool(ganchos().duplica),
                    "A duplicação de vendas consignadas ainda não está disponível."},
                   {btnAlterarCodigo, bool(ganchos().alteraCodigo),
                    "A alteração do código da venda consignada ainda não está disponível."}};
    for (const auto& b : semTela) b.botao->setDisponivel(b.disponivel, QString::fromUtf8(b.motivo));
    cadastro::TfManutCadastro::formShow();
    edDataInicial->setFocus();
}

void TfManutVendasConsignadas::Filtrar(const QString& TipoFiltro) {
    filtra(TipoFiltro == QLatin1String("BuscaRapida") ? cadastro::PainelPeriodo::kBusca : 0);
}

qint64 TfManutVendasConsignadas::escolhida(const char* permissao, const char* semLinha) {
    if (!TemPermissao(QString::fromLatin1(permissao), true)) return 0;
    const qint64 id = chaveAtual();
    if (id == 0) ExibeMensagem(QString::fromUtf8(semLinha));
    return id;
}

void TfManutVendasConsignadas::abre(const QString& operacao, qint64 id) {
    dados->IDVendaConsignada = id;
    dados->Operacao = operacao;
    dados->showModal();
}

void TfManutVendasConsignadas::mostraEntrada(cadastro::ModoEntrada modoEntrada, qint64 id) {
    abre(modoEntrada == cadastro::ModoEntrada::Consultar ? QStringLiteral("Consultar")
                                                         : QStringLiteral("Nova"),
         id);
}

void TfManutVendasConsignadas::btnContinuarClick() {
    const qint64 id =
        escolhida("03.15.02", "É necessário selecionar a venda consignada que deseja continuar.");
    if (id == 0) return;
    const QString situacao = situacaoAtual();
    if (situacao == QLatin1String("T"))
        return ExibeMensagem(QStringLiteral(
            "A venda consignada foi transformada em venda. Uma venda consiganadatransformada em "
            "venda não pode ser alterada."));
    if (situacao != QLatin1String("A"))
        return ExibeMensagem(
            QStringLiteral("A venda consignada está cancelada. Uma venda consignada cancelada "
                           "não pode ser alterada."));
    abre(QStringLiteral("Continuar"), id);
}

void TfManutVendasConsignadas::btnCancelarClick() {
    const qint64 id =
        escolhida("03.15.04", "É necessário selecionar a venda consignada que deseja cancelar.");
    if (id == 0) return;
    if (situacaoAtual() == QLatin1String("C"))
        return ExibeMensagem(QStringLiteral("Venda consignada já cancelada."));
    if (ganchos().cancela) ganchos().cancela(*this, id);
}

void TfManutVendasConsignadas::btnImprimirClick() {
    const qint64 id =
        escolhida("03.15.06", "É necessário selecionar a venda consignada que deseja imprimir.");
    if (id != 0 && TfDadosVendasConsignadas::ganchos().imprime)
        TfDadosVendasConsignadas::ganchos().imprime(id);
}

void TfManutVendasConsignadas::btnDuplicarClick() {
    const qint64 id =
        escolhida("03.15.07", "É necessário selecionar a venda consignada que deseja duplicar.");
    if (id != 0 && ganchos().duplica) ganchos().duplica(*this, id);
}

void TfManutVendasConsignadas::btnAlterarCodigoClick() {
    const qint64 id = escolhida(
        "03.15.08", "É necessário selecionar a venda consignada que deseja alterar o código.");
    if (id != 0 && ganchos().alteraCodigo)
        ganchos().alteraCodigo(*this, id, lista().field(QStringLiteral("CODIGO")).asString());
}

/*
 * Describes the purchase-order list to the shared document screens and carries out the receiving
 * of an order. Most of it is declarations built once on first use: the texts and rules for notes,
 * duplication, code change and cancellation, then the columns, filters and deletion of the list,
 * then the list screen that joins them. The order's form reaches the receiving, the notes, the
 * cancel reason and the list refresh through hooks, so RegistraPedidos has to run before those are
 * used. Receiving trusts the stored order rather than the screen, writes in one transaction and
 * only then updates what is shown.
 */
#include "purchasing/orders/uManutPedidosCompras.h"

#include <QDate>

#include "core/Falha.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Numeracao.h"
#include "core/Permissoes.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/Listas.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "documents/uSatelites.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "purchasing/invoicing/EscolhaFormaPedidoCompra.h"
#include "purchasing/orders/DataModulePedidosCompras.h"
#include "purchasing/orders/uDadosPedidosCompras.h"
#include "purchasing/orders/uImportarNFE.h"
#include "registers/Fornecedores.h"
#include "shell/RegistroTelas.h"

namespace {

// Takes the caller's connection so that, inside a transaction, the code is read as that
// transaction sees it.
QString codigoDe(qint64 id, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT codigo FROM pedidos_compras WHERE id_pedido_compra = :id"),
                c);
    q.bind(QStringLiteral("id"), id);
    return q.scalar().toString();
}

}  // namespace

// The order's words and rules for the shared notes, duplication, code-change and cancellation
// dialogs, used both by the list and by the hooks of the entry form. It is a static built at the
// first call, so the list's data set is looked up once and the same reference is handed out from
// then on.
const documento::Satelites& SatelitesPedidoCompra() {
    static const documento::Satelites s{
        .documento = &TDmPedidosCompras::Documento(),
        .lista = DmPedidosCompras().CdsPedidosCompras,
        .campoChave = QStringLiteral("ID_PEDIDO_COMPRA"),
        .campoExtenso = QStringLiteral("SITUACAO_EXTENSO"),
        .tituloObs = QStringLiteral("Observações do Pedido de Compra"),
        .naoAbertoObs =
            QStringLiteral("O pedido de compra não pode ser alterado, ela não está aberto."),
        .logObs = QStringLiteral("Observações do pedido de compra:%1 alteradas"),
        .falhaObs = QStringLiteral("Não foi possível gravar as observações do pedido de compra."),
        .duplicacao = {
            .copia = {"prazo_entrega", "documento"},
            .chavesLinhas =
                [](size_t n, db::Connection& c) {
                    // The keys for the n copied lines are obtained together, on the connection
                    // that the duplication passes in.
                    return documento::ChavesSeguidas(TDmPedidosCompras::Documento(), n, c);
                },
            .regra =
                [] {
                    // Worked out at each call, unlike the plain values around it, which are fixed
                    // when the static is built. The quantity decimals are thus those of the
                    // settings at the moment of duplicating.
                    return documento::RegraEstoque{
                        true, AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade};
                },
            .naoEncontrado = QStringLiteral("Pedido de compra não encontrado."),
            .clienteRecusado = {},
            .produtoInativo = QStringLiteral(
                "O produto %1/%2 está inativo, esse pedido de compra não pode ser duplicado, "
                "pedidos de compras que possuem produtos inativos não podem ser duplicados"),
            .log =
                QStringLiteral("Pedido de Compra:%1 duplicado, código do novo pedido de compra:%2"),
            .pessoa =
                documento::Duplicacao::Pessoa{
                    .coluna = "id_fornecedor",
                    .tabela = "fornecedores",
                    .chave = "id_fornecedor",
                    .inexistente = QStringLiteral("Fornecedor não cadastrado, tente outro código."),
                    .inativo = QStringLiteral(
                        "Fornecedor inativo, um fornecedor inativo não pode gerar pedidos de "
                        "compras, motivo da inatividade:"),
                    .bloqueado = QStringLiteral(
                        "Fornecedor bloqueado, um fornecedor bloqueado não pode gerar pedidos de "
                        "compras, motivo do bloqueio:")}},
        .emUsoCampo = QStringLiteral(
            "O código %1 já está sendo utilizado por outro pedido de compra, tente outro código."),
        .emUsoDuplicar = QStringLiteral(
            "O código %1 já está sendo utilizado para outro pedido de compra, tente outro código."),
        .rotuloNovoCodigo = QStringLiteral("Código do Novo Pedido de Compra:"),
        .duplicado = QStringLiteral("Pedido de compra duplicado com sucesso!"),
        .falhaDuplicar =
            QStringLiteral("Não foi possível duplicar o pedido de compra, mensagem de erro: "),
        .tituloCodigo = QStringLiteral("Alteração do Código do Pedido de Compra"),
        .emUsoCodigo = QStringLiteral(
            "O código %1 já está sendo utilizado para outro pedido de compra, tente outro código."),
        .logCodigo =
            QStringLiteral("Código do pedido de compra alterado, código antigo:%1, novo código:%2"),
        .codigoAlterado = QStringLiteral("Código do pedido de compra alterado."),
        .falhaCodigo =
            QStringLiteral("Não foi possível alterar o código do pedido de compra, mensagem:"),
        .tituloCancelar = QStringLiteral("Cancelamento do Pedido de Compra"),
        .tituloMotivo = QStringLiteral("Motivo do Cancelamento do Pedido de Compra"),
        .cancelado = QStringLiteral("Pedido de compra cancelado com sucesso."),
        .falhaCancelar = QStringLiteral("Erro ao cancelar o pedido, mensagem de erro:"),
        .falhaComErro = true,
        // The log line inside the cancellation's transaction: it never tells of what rolled back.
        .cancela =
            [](qint64 id, const QString& motivo, db::Connection& c) {
                // Cancelling and deleting share one routine, told apart by this word. The log line
                // can read the code from the table afterwards because a cancelled order keeps its
                // row; the deletion takes it from the list's row instead.
                TDmPedidosCompras::CancelarExcluir(id, QStringLiteral("Cancelar"), motivo, c);
                GeraLog(QStringLiteral("Pedido de compra de fornecedores ") + codigoDe(id, c) +
                        QStringLiteral(" cancelado."));
            },
        .motivo = &TDmPedidosCompras::RetornaMotivoCancelamento,
        .extensoCancelado = QStringLiteral("Cancelado"),
    };
    return s;
}

// The list as data for the generic register screen: query, columns, permissions, deletion and
// filter panel. The conditions use the alias p, so the query must keep it, and each search's
// parameter name must match the marker in its condition, as codigo does in p.codigo = :codigo. The
// boxes filter on the letters A, R and C of p.situacao; open orders are coloured green and
// cancelled ones red, while received ones have no colour here. The order of the boxes and searches
// matters, because the list's constructor picks them by position.
const cadastro::Definicao& DefinicaoPedidosCompras() {
    using cadastro::Caixa;
    using cadastro::Escolha;
    static const cadastro::Definicao d{
        .tabela = "pedidos_compras",
        .chave = "id_pedido_compra",
        .consulta = TDmPedidosCompras::SelectPedidosCompras(),
        .colunas = {{QStringLiteral("SITUACAO_EXTENSO"), {}, 80},
                    {QStringLiteral("CODIGO"), {}, 70},
                    {QStringLiteral("DATA"), {}, 80},
                    {QStringLiteral("PRAZO_ENTREGA"), {}, 80},
                    {QStringLiteral("DATA_FATURAMENTO"), {}, 80},
                    {QStringLiteral("DATA_ENTREGA"), {}, 80},
                    {QStringLiteral("VALOR_TOTAL"), {}, 90},
                    {QStringLiteral("CODIGO_FORNECEDOR"), {}, 60},
                    {QStringLiteral("RAZAO"), {}, 200},
                    {QStringLiteral("DOCUMENTO"), {}, 80},
                    {QStringLiteral("FORMA_PAGAMENTO_EXTENSO"), {}, 80}},
        .colunaOrdemInicial = QStringLiteral("DATA"),
        .permissoes = {.novo = QStringLiteral("03.09.01"),
                       .consultar = QStringLiteral("03.09.03"),
                       .excluir = QStringLiteral("03.09.05")},
        .rotuloNovo = QStringLiteral("Novo"),
        .aposGravar = cadastro::AposGravar::Espelha,
        .substantivo = cadastro::Substantivo{QStringLiteral("pedido"), QStringLiteral("pedidos"),
                                             cadastro::Estilo::Movimento},
        .textos =
            {
                .tituloLista = QStringLiteral("Pedidos de Compras de Fornecedores"),
                .confirmaExclusao = QStringLiteral(
                    "Ao excluir um pedido todas as referências ao pedido também serão "
                    "excluídas. Deseja realmente excluir esse pedido ?"),
                .falhaExcluir =
                    QStringLiteral("Não foi possível excluir o pedido, tente novamente. {ERRO}"),
            },
        .ganchos = {
            // Money and stock undone with the delete, in its transaction.
            .exclui =
                [](qint64 id, db::Connection& c) {
                    // Only a refusal is caught, to put the deletion's words before its text. It is
                    // thrown again so that the surrounding transaction still fails; other
                    // exceptions pass through unchanged.
                    try {
                        TDmPedidosCompras::CancelarExcluir(id, QStringLiteral("Excluir"), {}, c);
                    } catch (const core::Recusa& r) {
                        throw core::Recusa(
                            QStringLiteral("Erro ao excluir o pedido, mensagem de erro:") +
                            r.texto());
                    }
                },
            .logExclusao = [](const cadastro::TfManutCadastro&,
                              const cadastro::Registro& linha) -> QString {
                // The code comes from the row shown in the list, so the line can be written
                // without the stored order.
                return QStringLiteral("Pedido de compra de fornecedores ") +
                       linha.value(QStringLiteral("CODIGO")).toString() +
                       QStringLiteral(" excluído.");
            },
        },
        .periodo =
            cadastro::Periodo{
                .coluna = QStringLiteral("p.data"),
                .diasAtras = 30,
                .linhas = {cadastro::LinhaPeriodo{
                    .codigo = FiltroFornecedor(QStringLiteral("p.id_fornecedor = :id_fornecedor"),
                                               QStringLiteral("ManutPedidosCompras"))}},
                .colunaCaixas = QStringLiteral("p.situacao"),
                .caixas = {Caixa{QStringLiteral("Abertos"), QStringLiteral("cbAbertos"),
                                 QStringLiteral("A")},
                           Caixa{QStringLiteral("Recebidos"), QStringLiteral("cbRecebidos"),
                                 QStringLiteral("R")},
                           Caixa{QStringLiteral("Cancelados"), QStringLiteral("cbCancelados"),
                                 QStringLiteral("C")}},
                .escolhas = {Escolha{QStringLiteral("Data da Emissão"),
                                     {},
                                     QStringLiteral("p.data"),
                                     QStringLiteral("rbData")},
                             Escolha{QStringLiteral("Prazo da Entrega"),
                                     {},
                                     QStringLiteral("p.prazo_entrega"),
                                     QStringLiteral("rbPrazoEntrega")},
                             Escolha{QStringLiteral("Data da Entrega"),
                                     {},
                                     QStringLiteral("p.data_entrega"),
                                     QStringLiteral("rbDataEntrega")},
                             Escolha{QStringLiteral("Data do Faturamento"),
                                     {},
                                     QStringLiteral("p.data_faturamento"),
                                     QStringLiteral("rbDataFaturamento")}},
                .tituloEscolhas = QStringLiteral("Filtrado por"),
                .busca = cadastro::BuscaRapida{.rotulo = QStringLiteral("Código:"),
                                               .condicao = QStringLiteral("p.codigo = :codigo"),
                                               .parametro = QStringLiteral("codigo"),
                                               .nenhum = QStringLiteral(
                                                   "Nenhum pedido de compra de fornecedores com "
                                                   "esse código está cadastrado no sistema.")},
                .maisBuscas = {cadastro::BuscaRapida{
                    .rotulo = QStringLiteral("Documento:"),
                    .condicao = QStringLiteral("p.documento = :documento"),
                    .parametro = QStringLiteral("documento"),
                    .tipo = cadastro::Parametro::Exato,
                    .nenhum = QStringLiteral("Nenhum pedido de compra de fornecedores com esse "
                                             "documento está cadastrado no sistema."),
                    .tamanho = 10,
                    .sufixo = QStringLiteral("Documento")}},
                .colunaCor = QStringLiteral("SITUACAO"),
                .cores = {{QStringLiteral("C"), QColor(Qt::red)},
                          {QStringLiteral("A"), QColor(0, 128, 0)}},
                .primeiroAcesso = &AmbienteListas::AMB_PedidosCompras_PrimeiroAcessoManut,
            },
        .lista = {.temAlterar = false, .temConsultar = true},
    };
    return d;
}

// A single set for the program, with its hooks empty until another module fills them.
TfManutPedidosCompras::Ganchos& TfManutPedidosCompras::ganchos() {
    static Ganchos g;
    return g;
}

namespace {

// Static because the list's declaration keeps only the address of these hooks, which must
// therefore outlive it.
TfManutDocumento::Ganchos& satelites() {
    static TfManutDocumento::Ganchos g = TfManutDocumento::GanchosDe(SatelitesPedidoCompra);
    return g;
}

// What the shared document list needs to know of purchase orders: its definition, its data set,
// its hooks and the messages for each refusal. It holds pointers to the hooks and to the print
// function, so both are statics too; a local would leave the pointer dangling after the first
// call.
const TfManutDocumento::Declaracao& declaracaoLista() {
    // A fixed function that looks up the print hook each time it runs. The hook may therefore be
    // set, or replaced, after this declaration has been built.
    static const std::function<void(qint64)> imprime = [](qint64 id) {
        if (TfManutPedidosCompras::ganchos().imprime) TfManutPedidosCompras::ganchos().imprime(id);
    };
    static const TfManutDocumento::Declaracao d{
        .definicao = &DefinicaoPedidosCompras(),
        .lista = DmPedidosCompras().CdsPedidosCompras,
        .campoTotal = QStringLiteral("VALOR_TOTAL"),
        .nomeObjeto = QStringLiteral("fManutPedidosCompras"),
        .nomeGrade = QStringLiteral("dbgPedidosCompras"),
        .permissao = QStringLiteral("03.09"),
        .operacaoNova = QStringLiteral("Novo"),
        .ganchos = &satelites(),
        .imprime = &imprime,
        .selecioneContinuar =
            QStringLiteral("É necessário selecionar o pedido que deseja continuar."),
        .selecioneCancelar =
            QStringLiteral("É necessário selecionar o pedido que deseja cancelar."),
        .selecioneImprimir =
            QStringLiteral("É necessário selecionar o pedido que deseja imprimir."),
        .selecioneDuplicar =
            QStringLiteral("É necessário selecionar o pedido de compra que deseja duplicar."),
        .selecioneAlterarCodigo = QStringLiteral(
            "É necessário selecionar o pedido de compra que deseja alterar o código."),
        .transformado = QStringLiteral("O pedido de compra já foi recebido, um pedido já "
                                       "recebido não pode ser alterado."),
        .cancelado =
            QStringLiteral("O pedido está cancelado, um pedido cancelado não pode ser alterado."),
        .jaCancelado = QStringLiteral("Pedido de compra já cancelado."),
        .semCancela = {},
        .semImprime = QStringLiteral("A impressão do pedido de compra ainda não está disponível."),
        .semDuplica = {},
        .semAlteraCodigo = {},
        .letraTransformado = QStringLiteral("R"),
        .acaoAlteraCodigo = QStringLiteral(".09"),
        .impressoCancelado = QStringLiteral(
            "O pedido de compra selecionado está cancelado. Um pedido de compra cancelado não "
            "pode ser impresso."),
    };
    return d;
}

}  // namespace

// Builds the list around an entry form created here and handed to the base, which is why
// dadosDocumento can be cast back to the order's own type. The positions follow
// DefinicaoPedidosCompras: search 0 is Código and search 1 is Documento, while boxes 0, 1 and 2
// are Abertos, Recebidos and Cancelados. Reordering them there without changing the indexes here
// would tie these names to the wrong controls.
TfManutPedidosCompras::TfManutPedidosCompras(QWidget* parent)
    : TfManutDocumento(declaracaoLista(), new TfDadosPedidosCompras, parent),
      edDocumento(periodo->edBuscas.at(1)),
      cbAbertos(caixa(0)),
      cbRecebidos(caixa(1)),
      cbCancelados(caixa(2)),
      dados(static_cast<TfDadosPedidosCompras*>(dadosDocumento)) {
    ForcaCaixaAlta(edDocumento);
    btnImprimir->setText(QStringLiteral("Imprimir Pedido"));
    btnDuplicar->setText(QStringLiteral("Duplicar Pedido"));
    btnDuplicar->setObjectName(QStringLiteral("btnDuplicarPedido"));
    // Created before the ordering below, which includes it among the buttons it arranges.
    btnImportarXML = adicionaBotao("btnImportarXML", QStringLiteral("Importar NF-e"));
    ordenaBotoes({btnNovo, btnContinuar, btnConsultar, btnCancelar, btnExcluir, btnImprimir,
                  btnDuplicar, btnImportarXML, btnAlterarCodigo});
    resize(1260, 640);
    connect(btnImportarXML, &QPushButton::clicked, this, [this] { btnImportarXMLClick(); });
}

// Translates the named filters into the panel's numbers. BuscaRapidaCodigo gives kBusca, the first
// quick search; BuscaRapidaDocumento gives kBusca - 1, the second; any other text, the empty one
// included, gives 0, the ordinary filter. Callers that only want the list refreshed pass an empty
// string.
void TfManutPedidosCompras::Filtrar(const QString& TipoFiltro) {
    filtra(TipoFiltro == QLatin1String("BuscaRapidaCodigo") ? cadastro::PainelPeriodo::kBusca
           : TipoFiltro == QLatin1String("BuscaRapidaDocumento")
               ? cadastro::PainelPeriodo::kBusca - 1
               : 0);
}

void TfManutPedidosCompras::btnImportarXMLClick() {
    if (!TemPermissao(QStringLiteral("03.09.08"), true)) return;
    // Set on each click, before the dialog can import anything, so the refresh goes to the list
    // that opened it.
    TfImportarNFE::aoImportar() = [this] { Filtrar(QString()); };
    auto* importar = new TfImportarNFE(this);
    // Changing the window flags hides a widget that is already visible, so it is done before
    // showing.
    importar->setWindowFlags(importar->windowFlags() | Qt::Window);
    importar->showModal();
    // The dialog is a child of the list; without this, each click would leave one more of them
    // alive until the list itself is destroyed.
    importar->deleteLater();
}

namespace purchasing {

// Receives the order shown in the form. It must be open, then invoiced, with the payment chooser
// offered if it is not, and then have a valid delivery date; the first condition that fails ends
// the attempt. The receipt and its log line are stored together, the row on screen is brought up
// to date, and the form is emptied for a new order.
void ReceberPedido(TfDadosPedidosCompras& f) {
    if (!TemPermissao(QStringLiteral("03.09.40"), true)) return;
    // Another workstation may invoice, receive or cancel the order while this one looks at it
    // (or at its invoicing form): what is said comes from the order as stored, not the list.
    auto aberto = [&f] {
        // Only the letter A lets the receiving go on. For any other the clerk is told, the form is
        // closed and the list is refreshed if its hook is set, so a caller that gets false has
        // nothing left to do but return.
        if (TDmPedidosCompras::RetornaSituacao(f.IDPedidoCompra) == QLatin1String("A")) return true;
        ExibeMensagem(
            QStringLiteral("O pedido de compra não pode ser recebido, ele não está aberto."));
        f.close();
        if (TfDadosPedidosCompras::ganchos().filtrarLista)
            TfDadosPedidosCompras::ganchos().filtrarLista();
        return false;
    };
    // Invoiced means that the stored order has a payment form; a value made only of spaces counts
    // as none.
    auto faturado = [&f] {
        db::Query q(
            QStringLiteral("SELECT forma_pagamento FROM pedidos_compras WHERE "
                           "id_pedido_compra = :id"));
        q.bind(QStringLiteral("id"), f.IDPedidoCompra);
        return !q.scalar().toString().trimmed().isEmpty();
    };
    if (!aberto()) return;
    if (!faturado()) {
        // Set before the chooser opens, so that it already knows it was called from the receiving.
        FormaPagamentoPedidoCompra().Local = purchasing::kReceber;
        FormaPagamentoPedidoCompra().abre(f);
        // Asked again because the order may have been received or cancelled elsewhere while the
        // chooser was open.
        if (!aberto()) return;
    }
    // Read again from the database, since the chooser may have been left without invoicing. For an
    // order that was already invoiced this simply repeats the first answer.
    if (!faturado())
        return ExibeMensagem(
            QStringLiteral("O pedido de compra não foi faturado, para receber um pedido é "
                           "necessário que o pedido de compra seja faturado."));
    // The date field is made visible and enabled before it is checked, because a refusal sends the
    // focus to it and the clerk must be able to type there.
    f.lbDataEntrega->setVisible(true);
    f.edDataEntrega->setVisible(true);
    f.edDataEntrega->setEnabled(true);
    const QDate entrega = f.edDataEntrega->dataDigitada();
    if (!entrega.isValid()) {
        zk::recusaCampo(f.edDataEntrega,
                        QStringLiteral("Para receber um pedido é necessário preencher a data do "
                                       "recebimento do pedido."));
        // Today's date is offered, not assumed: the method returns without receiving. With the
        // field empty, the first click gives the message and fills in today, and a second click
        // receives with that date unless the clerk has changed it.
        f.edDataEntrega->setText(QDate::currentDate().toString(zk::FormatoData));
        f.edDataEntrega->setFocus();
        return;
    }
    // Trimmed once here, so the database and the row on screen get the same text.
    const QString documento = f.edDocumento->text().trimmed();
    try {
        // If either the receipt or the log line throws, neither is kept. The code for the log is
        // read through the transaction's own connection.
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            TDmPedidosCompras::RecebePedidoCompra(f.IDPedidoCompra, entrega, documento,
                                                  t.connection());
            GeraLog(QStringLiteral("Pedido de compra ") +
                    codigoDe(f.IDPedidoCompra, t.connection()) + QStringLiteral(" recebido."));
        });
    } catch (const std::exception& e) {
        // One handler for both kinds of error. A refusal is an expected answer, shown in its own
        // words and kept out of the failure log; anything else is recorded there and shown by its
        // cause. The form stays as it was, so the clerk can try again.
        const auto* r = dynamic_cast<const core::Recusa*>(&e);
        if (!r) core::RegistraFalha(lcCompras(), QStringLiteral("O pedido não foi recebido"), e);
        ExibeMensagem(QStringLiteral("O pedido não foi recebido, mensagem:") +
                      (r ? r->texto() : core::CausaFalha(e)));
        return;
    }
    // Done after the commit, with the values just stored, so a receipt that was rolled back is not
    // shown as received.
    f.espelha([&](db::DataSet& v) {
        v.setValue(QStringLiteral("SITUACAO"), QStringLiteral("R"));
        v.setValue(QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Recebido"));
        v.setValue(QStringLiteral("DATA_ENTREGA"), entrega);
        v.setValue(QStringLiteral("DOCUMENTO"), documento);
    });
    ExibeMensagem(QStringLiteral("Pedido recebido com sucesso."));
    // Comes last because it swaps the received order for an empty one, and the steps above still
    // need its id and fields.
    f.PreparaNovoPedido();
}

// Connects the purchase-order screens at start-up: it registers the list under its menu name and
// fills the form's hooks for receiving, notes, cancel reason and list refresh. The invoicing hooks
// of the same structure are not set here.
void RegistraPedidos() {
    RegistraTela<TfManutPedidosCompras>(QStringLiteral("mPedidosCompras"));
    auto& g = TfDadosPedidosCompras::ganchos();
    g.receber = ReceberPedido;
    g.observacoes = [](TfDadosPedidosCompras& f) {
        documento::AbreObservacoes(SatelitesPedidoCompra(), f);
    };
    g.motivoCancelamento = [](TfDadosPedidosCompras& f) {
        documento::AbreCancelamento(SatelitesPedidoCompra(), &f);
    };
    // The list is looked up at each call by the name it was registered under, so the two strings
    // must stay equal. If no such screen has been created the cast gives null and nothing is
    // refreshed, and no pointer is held to a list that may since have been destroyed.
    g.filtrarLista = [] {
        if (auto* l =
                qobject_cast<TfManutPedidosCompras*>(TelaCriada(QStringLiteral("mPedidosCompras"))))
            l->Filtrar(QString());
    };
}

}  // namespace purchasing

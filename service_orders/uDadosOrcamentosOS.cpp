/*
 * Drives the entry form for quotes of service orders: its header, product and service lines,
 * discounts, totals and printing. declaracao gives the base form the datasets, keys and texts it
 * works with, and the constructor connects the buttons to line dialogs or to hooks set from
 * outside. formShow prepares the screen according to Operacao; GravaLinha then stores what a line
 * dialog supplies, and AtualizaTotalItens recomputes the sums. The datasets of DmOrcamentosOS()
 * are shared by these steps. IdOrcamentoOrdemServicos is 0 until the quote has been written, and
 * several methods depend on that.
 */
#include "service_orders/uDadosOrcamentosOS.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Identificadores.h"
#include "core/LimiteValor.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/Recusa.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/uHintPadrao.h"
#include "core/usuarios/Log.h"
#include "documents/Descontos.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "registers/CampoCodigo.h"
#include "registers/Clientes.h"
#include "registers/Vendedores.h"
#include "service_orders/DataModuleOrcamentosOS.h"
#include "service_orders/uDialogosOrcamentosOS.h"

using db::Currency;

namespace {

// These values are compared with Operacao as text, so callers must set exactly the same words.
const QString kNovo = QStringLiteral("Novo");
const QString kContinuar = QStringLiteral("Continuar");

}  // namespace

// One set of hooks is shared by all instances of the form. A hook may be left unset, which is why
// the calls in this code test it first.
TfDadosOrcamentosOS::Ganchos& TfDadosOrcamentosOS::ganchos() {
    static Ganchos g;
    return g;
}

// Describes this kind of document to the base class: which dataset and key hold the header, which
// hold the lines, how customer and seller are looked up, and what is said on each refusal or
// failure.
const TfDadosDocumento::Declaracao& TfDadosOrcamentosOS::declaracao() {
    // One sentence is used for a changed customer, a changed seller and a changed header, so the
    // three read alike.
    const QString alterado = QStringLiteral("Orçamento de ordem de serviços alterado, código:%1");
    // Built on the first call and reused afterwards. It stores pointers to the datasets of
    // DmOrcamentosOS(), which must therefore exist by then and stay alive as long as the form is
    // used. The %1 to %4 marks are places to be filled later, so a changed text must keep its
    // marks. For a new quote the mirrored header starts with the text Em Aberto and a total of
    // zero.
    static const Declaracao d{
        .nomeObjeto = QStringLiteral("fDadosOrcamentosOS"),
        .titulo = QStringLiteral("Orçamento de Ordem de Serviços"),
        .grupoCabecalho = QStringLiteral("Dados do Orçamento"),
        .rotuloCodigo = QStringLiteral("Cód.Orçamento"),
        .grupoLinhas = QStringLiteral("Produtos"),
        .nomeGrade = QStringLiteral("dbgProdutosOrcamentosOS"),
        .nomeFinalizar = QStringLiteral("btnTransformar"),
        .textoFinalizar = QStringLiteral("Transformar em Ordem de Serviços"),
        .teclaFinalizar = Qt::Key_F10,
        .juntaFinalizar = QStringLiteral("-"),
        // The lines come from dialogs: F2 and F8 are the order's own buttons.
        .incluir = {0},
        .alterar = {0, QStringLiteral("Alterar Produto")},
        .excluir = {Qt::Key_F3, QStringLiteral("Excluir Produto")},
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
                    .tipo = &campocodigo::Cliente(),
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
                     .tipo = &campocodigo::Vendedor(),
                     .campoId = QStringLiteral("ID_VENDEDOR"),
                     .campoCodigo = QStringLiteral("CODIGO_VENDEDOR"),
                     .campoNome = QStringLiteral("NOME_VENDEDOR"),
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
             .gravadoSem =
                 QStringLiteral("o orçamento de ordem de serviços %1 foi gravado, %2 não"),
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
        .area = lcOrdensServicos,
    };
    return d;
}

// The first argument describes the quote and its products, the second adds what the services need.
// Both line sets are tied to the quote through a parameter of the same name.
TfDadosOrcamentosOS::TfDadosOrcamentosOS(QWidget* parent)
    : TfDadosOrdem(declaracao(),
                   {.servicos = DmOrcamentosOS().CdsServicosOrcamentoOS,
                    .nomeGradeServicos = QStringLiteral("dbgServicosOrcamentosOS"),
                    .parametroServicos = QStringLiteral("id_orcamento_ordem_servicos"),
                    .rotuloPrazo = QStringLiteral("Prazo Entrega(Dias)"),
                    .prazoEmDias = true,
                    .pergunta = QStringLiteral("Deseja gravar o orçamento de ordem de serviço ?")},
                   parent) {
    setWindowTitle(QStringLiteral("Orçamento de Ordem de Serviços"));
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
    TfHintPadrao::aplica(edValidade, QStringLiteral("Validade|Data de validade do orçamento|0"));
    btnObservacoesInternas = botao("btnObservacoesInternas", QStringLiteral("Obs.Internas"));
    btnCondicoesPagamento =
        botao("btnCondicoesPagamento", QStringLiteral("Condições de Pagamento"));
    btnDescontos = botao("btnDescontos", QStringLiteral("Descontos"));
    btnImprimir = botao("btnImprimir", QStringLiteral("Imprimir Orçamento"));
    // The base form places these buttons; here they only need to exist and be handed over in the
    // order wanted.
    for (TBitBtnZk* b : {btnObservacoesInternas, btnCondicoesPagamento, btnDescontos, btnImprimir})
        adicionaBotao(b);

    lbTotalDescontos = rotulo("lbTotalDescontos");
    lbTotalComDescontos = rotulo("lbTotalComDescontos");

    for (TLabelZk* l : {lbTotalDescontos, lbTotalComDescontos}) poeNosTotais(l);

    // Turns a pointer to one of the hook members into a click handler. The hook is looked up at
    // the moment of the click, so one that is set after the form was built still works, and an
    // unset one makes the click do nothing.
    auto gancho = [this](std::function<void(TfDadosOrcamentosOS&)> Ganchos::*g) {
        return [this, g] {
            if (ganchos().*g) (ganchos().*g)(*this);
        };
    };
    // Accepts a row only if the dataset is open, has rows and the current key is above 0;
    // otherwise it shows the given text. The edit dialogs are opened only after this returns true.
    auto selecionado = [](db::DataSet* ds, const QString& chave, const QString& recusa) {
        if (ds->isActive() && !ds->isEmpty() && ds->field(chave).asInteger() > 0) return true;
        ExibeMensagem(recusa);
        return false;
    };
    // The added product may be the first line of the quote, and the button for turning it into an
    // order depends on there being a line. That is why it is re-evaluated once the dialog returns.
    connect(btnIncluirProduto, &QPushButton::clicked, this, [this] {
        AbreProdutosOrcamentoOS(*this, QStringLiteral("Incluir"));
        MostrarBtnTransformar();
    });
    connect(btnIncluirServico, &QPushButton::clicked, this, [this] {
        AbreServicosOrcamentoOS(*this, QStringLiteral("Incluir"));
        MostrarBtnTransformar();
    });
    // Needs a current product row, since GravaLinha takes the id of the line being changed from
    // that row.
    connect(btnAlterarProduto, &QPushButton::clicked, this, [this, selecionado] {
        if (selecionado(DmOrcamentosOS().CdsProdutosOrcamentoOS,
                        QStringLiteral("ID_PRODUTO_ORCAMENTO_OS"),
                        QStringLiteral("Selecione o produto que deseja alterar, e tente "
                                       "novamente.")))
            AbreProdutosOrcamentoOS(*this, QStringLiteral("Alterar"));
    });
    // The same rule for services, checked against their own dataset and key.
    connect(btnAlterarServico, &QPushButton::clicked, this, [this, selecionado] {
        if (selecionado(DmOrcamentosOS().CdsServicosOrcamentoOS,
                        QStringLiteral("ID_SERVICO_ORCAMENTO_OS"),
                        QStringLiteral("Selecione o serviço que deseja alterar, e tente "
                                       "novamente.")))
            AbreServicosOrcamentoOS(*this, QStringLiteral("Alterar"));
    });
    // Both kit buttons open the same dialog. A kit can bring in the quote's first lines, so the
    // transform button is re-evaluated here too.
    for (TBitBtnZk* b : {btnIncluirKit, btnIncluirKit2})
        connect(b, &QPushButton::clicked, this, [this] {
            AbreKitsOrcamentoOS(*this);
            MostrarBtnTransformar();
        });
    // Services need their own dataset, definition, key and texts in this call; the matching values
    // for products are part of declaracao. In the log text the four marks stand for the quote, the
    // two parts that identify the service, and the quantity.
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
    // Permission is checked before the state of the quote, so a user without it learns nothing
    // further. Printing receives just the id, so a quote that is not stored yet, with id 0, is
    // refused with an explanation.
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        if (!TemPermissao(QStringLiteral("03.08.06"), true)) return;
        if (IdOrcamentoOrdemServicos == 0)
            return ExibeMensagem(
                QStringLiteral("O orçamento ainda não foi gravado, inlcua um produto ou serviço e "
                               "tente novamente."));
        if (ganchos().imprime) ganchos().imprime(IdOrcamentoOrdemServicos);
    });
}

// Stores a product or service line for one of the line dialogs and returns true only when it was
// written. The caller supplies the writing itself in grava and the log text in log, while this
// method provides the quote, the line id, the transaction, the error messages and the refreshed
// grid. On false the dialog can stay open with what was typed, unless the quote turned out not to
// be open any more.
bool TfDadosOrcamentosOS::GravaLinha(QWidget& dialogo, const documento::Definicao& d, bool alterar,
                                     const std::function<void(qint64)>& grava,
                                     const std::function<QString(const QString&)>& log,
                                     const QString& falha) {
    // Compares addresses, not contents: d has to be the very object returned by Servicos() to be
    // treated as a service. A copy of it would be taken for a product definition.
    const bool servicos = &d == &TdmOrcamentosOS::Servicos();
    db::DataSet& linhas = *(servicos ? DmOrcamentosOS().CdsServicosOrcamentoOS
                                     : DmOrcamentosOS().CdsProdutosOrcamentoOS);
    // Upper case to match the way the dataset's fields are named; the same text is used to read
    // the id and to find the row again.
    const QString chave = d.chaveLinha.texto().toUpper();
    auto reabre = [&] { servicos ? AtualizaGridServicos() : AtualizaGridProdutos(); };
    // When changing a line, its id is read now, while the cursor is still on the selected row. For
    // a new line it stays 0 until the transaction supplies one.
    qint64 idLinha = alterar ? linhas.field(chave).asInteger() : 0;
    if (!alterar) {
        // A line has to belong to a stored quote, so the header is written first if needed. An id
        // still at 0 afterwards means that did not succeed, and the line is not attempted. This
        // happens before the line's own transaction begins.
        GravarNovoOrcamentoOS();
        if (IdOrcamentoOrdemServicos == 0) return false;
    }
    // Shown only once the transaction is gone: nothing waits on the quote's lock meanwhile.
    try {
        db::transact(db::Connection::instance(), [&] {
            // The new id is drawn inside the transaction that also inserts the line, and is kept
            // outside the lambda so the row can be located afterwards.
            if (!alterar) idLinha = core::RetornaProximoIdTravado(d.tabelaLinhas, d.chaveLinha);
            grava(idLinha);
            // Called after the line is written and within the same transaction block, so a line
            // that fails to be written leaves no log entry saying it was.
            GeraLog(log(edCodigo->text().trimmed()));
        });
    } catch (const core::Recusa& e) {
        // A refusal is an expected answer, so its own text is shown and no failure is logged. When
        // a line was being changed, the cause may be that the quote is no longer open, which is
        // checked next.
        ExibeMensagem(e.texto());
        if (alterar) fechaSeNaoAberto(dialogo);
        return false;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcVendas(), falha, e);
        // The grid is reopened before the message appears, so behind it the user sees the lines as
        // stored and not as they were before the attempt.
        reabre();
        ExibeMensagem(core::Frases({falha, core::CausaFalha(e)}));
        return false;
    }
    reabre();
    // Reopening loses the position in the grid; this puts the cursor back on the line just
    // written.
    linhas.locate(chave, idLinha);
    return true;
}

// Reads the situation from the stored quote and does nothing while it is still "A". Otherwise the
// line dialog closes first, then the list is refreshed, and this form closes last, since none of
// them can go on editing the quote.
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

// The writers keep `total` in step in their own transactions; the form shows the same sums.
void TfDadosOrcamentosOS::AtualizaTotalItens() {
    // Each sum may come back without a value, so it has to be tested before it is used.
    const auto produtos = somaLinhas(*DmOrcamentosOS().CdsProdutosOrcamentoOS);
    const auto servicos = somaLinhas(*DmOrcamentosOS().CdsServicosOrcamentoOS);
    // The order of the tests matters: the sums are dereferenced only after both are known to hold
    // a value. Two sums that are fine alone can still exceed the limit together, which the last
    // test catches.
    if (!produtos || !servicos || !core::TotalAceito(*produtos + *servicos)) {
        // A line stored beyond the largest value: no discount is worked out over it.
        lbTotalProdutos->setText(QStringLiteral("Valor Total dos Produtos: ") + moeda(produtos));
        lbTotalServicos->setText(QStringLiteral("Valor Total dos Serviços:") + moeda(servicos));
        lbTotal->setText(QStringLiteral("Valor Total dos Produtos + Serviços:") +
                         core::TextoAcimaDoMaior());
        lbTotalDescontos->clear();
        lbTotalComDescontos->clear();
        // Called on this path as well as at the end, so whatever depends on the lines is told of
        // the change even when no total can be shown. The header's TOTAL is left untouched here.
        linhasMudaram();
        return;
    }
    // Starts with a zero discount on each group, which is what applies to a quote not yet stored.
    // Products of 100 and services of 50 then give a gross total of 150 and no discount labels.
    descontos::Desconto p{QStringLiteral("R"), {}, *produtos};
    descontos::Desconto s{QStringLiteral("R"), {}, *servicos};
    // The discounts are read from the table on each call, so values stored a moment ago count at
    // once. If no row is found, the zero discounts above remain.
    if (IdOrcamentoOrdemServicos != 0) {
        db::Query q(
            QStringLiteral("SELECT descontop, descontos, descrpp, descrps FROM "
                           "orcamentos_ordens_servicos WHERE id_orcamento_ordem_servicos "
                           "= :id_orcamento_ordem_servicos"));
        q.bind(QStringLiteral("id_orcamento_ordem_servicos"), IdOrcamentoOrdemServicos);
        q.exec();
        if (q.next()) {
            // Columns are read by position: the two values come first, then the two letters, in
            // the order of the SELECT. Changing that list means changing these indexes too.
            p.valor = q.value(0).toCurrency();
            s.valor = q.value(1).toCurrency();
            p.letra = q.value(2).toString();
            s.letra = q.value(3).toString();
        }
    }
    // Each discount is first turned into an amount of money according to its letter and base, so
    // the two can be added for the label even if they were entered in different ways.
    const Currency dp = descontos::EmReais(p), ds = descontos::EmReais(s);
    const Currency total = descontos::Liquido(p, s);
    lbTotalProdutos->setText(QStringLiteral("Valor Total dos Produtos: ") + moeda(p.base));
    lbTotalServicos->setText(s.base == Currency()
                                 ? QStringLiteral("Valor Total dos Serviços: R$ 0,00")
                                 : QStringLiteral("Valor Total dos Serviços:") + moeda(s.base));
    lbTotal->setText(QStringLiteral("Valor Total dos Produtos + Serviços:") +
                     moeda(p.base + s.base));
    // One discount is enough to show both labels: with 20 on products and none on services, the
    // sum shown is 20. With no discount the labels are cleared, so those of a previously shown
    // quote do not remain.
    if (dp + ds > Currency()) {
        lbTotalDescontos->setText(QStringLiteral("Descontos nos Produtos(") + moeda(dp) +
                                  QStringLiteral(") e Serviços(") + moeda(ds) +
                                  QStringLiteral("):") + moeda(dp + ds));
        lbTotalComDescontos->setText(QStringLiteral("Valor Total com Descontos:") + moeda(total));
    } else {
        lbTotalDescontos->clear();
        lbTotalComDescontos->clear();
    }
    // The header shows the total after discounts, not the gross sum displayed in lbTotal.
    espelha([&](db::DataSet& v) { v.setValue(QStringLiteral("TOTAL"), total); });
    linhasMudaram();
}

// The button appears only while a quote is being entered or continued and holds a line of either
// kind. One service without products is enough; a quote opened in any other mode hides it whatever
// it holds.
void TfDadosOrcamentosOS::MostrarBtnTransformar() {
    btnTransformar->setVisible((Operacao == kNovo || Operacao == kContinuar) &&
                               (!DmOrcamentosOS().CdsProdutosOrcamentoOS->isEmpty() ||
                                !DmOrcamentosOS().CdsServicosOrcamentoOS->isEmpty()));
}

// Uses the configuration kept in cfg_, so formShow must have read it before calling this.
void TfDadosOrcamentosOS::focoInicio() {
    using F = ConfiguracoesOrcamentosOS::Foco;
    focaInicio(cfg_.focoInicio, {{F::Codigo, edCodigo}, {F::Data, edData}, {F::CodCli, edCodCli}});
}

// First brings the form to a common starting state, then applies what differs between a new, a
// continued and a consulted quote, and loads the lines at the end.
void TfDadosOrcamentosOS::formShow() {
    const bool novo = Operacao == kNovo, continuar = Operacao == kContinuar;
    const bool consultar = consultando();
    // Has to come before the header is shown further down, or it would wipe the values just
    // loaded.
    LimparCampos();
    // Read again on each opening, so a changed setting takes effect the next time the form is
    // shown.
    cfg_ = ConfiguracoesOrcamentosOS::Le();
    lbSituacao->clear();
    mostraEditavel(!consultar);
    preparaCampos(consultar);
    edPrazo->setText(QStringLiteral("0"));
    btnDescontos->setVisible(!consultar);
    // Both start hidden. The reason for cancelling is shown below only for a cancelled quote, and
    // the transform button depends on the lines.
    btnMotivoCancelamento->setVisible(false);
    btnTransformar->setVisible(false);
    const Ganchos& g = ganchos();
    // Gives each button, whether its hook is set, and the text to use when it is not. The state is
    // evaluated on each opening, so a hook registered in the meantime is noticed.
    marcaSemTela(
        {{btnObservacoes, bool(g.observacoes), "As observações ainda não estão disponíveis."},
         {btnObservacoesInternas, bool(g.observacoesInternas),
          "As observações internas ainda não estão disponíveis."},
         {btnMotivoCancelamento, bool(g.motivoCancelamento),
          "O motivo do cancelamento ainda não está disponível."},
         {btnTransformar, bool(g.transforma),
          "A transformação em ordem de serviços ainda não está disponível."},
         {btnImprimir, bool(g.imprime),
          "A impressão do orçamento de ordem de serviços ainda não está disponível."}});
    db::DataSet& v = *DmOrcamentosOS().CdsOrcamentosOS;
    if (novo || continuar) {
        setWindowTitle(QStringLiteral("Lançamento de Orçamentos de Ordens de Serviços"));
        fixaCampos({{edCodigo, cfg_.deixarAlterarCodigo}});
    }
    if (novo) {
        NovoCodigo();
        // Marks the quote as not written. It must be set before the grids and totals are
        // refreshed, or they could still work with the quote shown before.
        IdOrcamentoOrdemServicos = 0;
        // The suggested validity is today plus the configured number of days: with 15 days, a
        // quote made on 10 March is valid until 25 March.
        edValidade->setText(
            QDate::currentDate().addDays(cfg_.diasValidadeOrcamento).toString(zk::FormatoData));
    }
    if (consultar) {
        setWindowTitle(QStringLiteral("Consulta de Orçamento de Ordem de Serviços"));
        // Trimmed before comparing, because padding blanks would make the match with "C" or "T"
        // fail.
        const QString situacao = v.field(QStringLiteral("SITUACAO")).asString().trimmed();
        btnMotivoCancelamento->setVisible(situacao == QLatin1String("C"));
        if (situacao == QLatin1String("T")) {
            // A transformed quote keeps the id of its order, but the user knows the order by its
            // code, so that is looked up. If the order is not found the label stays empty.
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
    // A new quote has no stored header to display, so its fields keep the starting values set
    // above.
    if (continuar || consultar) {
        mostraCabecalho();
        mostraCampos();
    }
    AtualizaGridProdutos();
    AtualizaGridServicos();
    // Focus is set last, after fields have been filled and enabled. A consulted quote goes to the
    // close button, as there is nothing to type.
    if (novo) focoInicio();
    if (consultar) btnFechar->setFocus();
}

// A new quote typed but not written yet is offered to be saved; its term starts at "0", so an
// untouched one is asked about too.
void TfDadosOrcamentosOS::closeEvent(QCloseEvent* e) {
    // A false answer means the form should not close yet; ignoring the event keeps it open with
    // the typed data.
    if (!ofereceGravar()) {
        e->ignore();
        return;
    }
    // The base handler runs only once closing has been agreed.
    ui::FormBase::closeEvent(e);
}

/*
 * Builds the sales list screen. A static definition describes the query, filters and delete rule;
 * the constructor hands it to the document-list base with messages and hooks, then adds a box of
 * totals by status. When the list is filtered, the base's signal triggers one grouping query that
 * reuses the list's current condition and parameters, so totals and rows cover the same sales. The
 * flag somado_ records whether the labels hold those sums, which lets a later showing fill them
 * in. The status letters A, F and C tie boxes, colours and totals together.
 */
#include "sales/uManutVendas.h"

#include <QGroupBox>
#include <QLabel>

#include "core/Avisos.h"
#include "core/LimiteValor.h"
#include "core/ambiente/Listas.h"
#include "core/ambiente/Vendas.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/uHintPadrao.h"
#include "finance/Listas.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "registers/Clientes.h"
#include "sales/CancelamentoVenda.h"
#include "sales/DataModuleVendas.h"
#include "sales/uDadosVendas.h"

namespace {

// A code of no customer leaves the name empty, without a word.
cadastro::FiltroCodigo filtroCliente() {
    cadastro::FiltroCodigo f =
        FiltroCliente(QStringLiteral("v.id_cliente = :id_cliente"), QStringLiteral("ManutVendas"));
    f.naoEncontrado.clear();
    return f;
}

}  // namespace

// Built on the first call and kept for the life of the program, because the constructor passes its
// address to the base; an object built afresh per call would leave that pointer dangling.
const cadastro::Definicao& DefinicaoVendas() {
    using cadastro::Caixa;
    using cadastro::OrdemBanco;
    // The order of caixas is a contract: the constructor picks the boxes by index, so Abertas,
    // Finalizadas and Canceladas must stay 0, 1 and 2. Sorting by payment form or total uses
    // positions 8 and 4 of the select in SelectListaVendas, so a column inserted before them there
    // would silently change what is sorted. With {dir} standing for the direction, a descending
    // sort by total becomes "4 DESC, v.id_venda DESC", the id settling equal totals.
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
                    // Works on the connection handed in, so the reversal and the delete commit or
                    // fail together; a connection opened here would fall outside that transaction.
                    vendas::CancelaOuExclui(id, vendas::Reversao::Excluir, {}, c);
                },
            .logExclusao = [](const cadastro::TfManutCadastro&,
                              const cadastro::Registro&) { return QString(); },
        },
        .periodo =
            cadastro::Periodo{
                .coluna = QStringLiteral("v.data"),
                .diasAtras = 30,
                .linhas = {cadastro::LinhaPeriodo{.codigo = filtroCliente()}},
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
                        .nenhum = QStringLiteral(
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

// One set of hooks for all instances, created on first use so that it can be filled before any
// screen exists. The constructor passes its address, not a copy.
TfManutVendas::Ganchos& TfManutVendas::ganchos() {
    static Ganchos g;
    return g;
}

// Delegates so that the new TfDadosVendas has a name: the same pointer must reach both the base
// and the member dados, and the base is initialised first.
TfManutVendas::TfManutVendas(QWidget* parent) : TfManutVendas(new TfDadosVendas, parent) {}

// The member initialisers only give this screen's names to controls the base has already created:
// the boxes come by index, and btnComprovante is the base's print button. letraTransformado is F,
// so for a sale the base's "transformed" state means finished, and the transformado text says so.
TfManutVendas::TfManutVendas(TfDadosVendas* dados, QWidget* parent)
    : TfManutDocumento(
          {.definicao = &DefinicaoVendas(),
           .lista = DmVendas().CdsVendas,
           .campoTotal = QStringLiteral("VALOR_TOTAL"),
           .nomeObjeto = QStringLiteral("fManutVendas"),
           .nomeGrade = QStringLiteral("dbgVendas"),
           .permissao = QStringLiteral("03.00"),
           .operacaoNova = QStringLiteral("Nova"),
           .ganchos = &ganchos(),
           .imprime = &TfDadosVendas::ganchos().imprimeComprovante,
           .selecioneContinuar =
               QStringLiteral("É necessário selecionar a venda que deseja continuar."),
           .selecioneCancelar =
               QStringLiteral("É necessário selecionar a venda que deseja cancelar."),
           .selecioneImprimir = QStringLiteral(
               "É necessário selecionar a venda que deseja imprimir o comprovante de venda."),
           .selecioneDuplicar =
               QStringLiteral("É necessário selecionar a venda que deseja duplicar."),
           .selecioneAlterarCodigo =
               QStringLiteral("É necessário selecionar a venda que deseja alterar o código."),
           .transformado = QStringLiteral(
               "A venda já foi finalizada. Uma venda já finalizada não pode ser alterada."),
           .cancelado =
               QStringLiteral("A venda está cancelada. Uma venda cancelada não pode ser alterada."),
           .jaCancelado = QStringLiteral("Venda já cancelada."),
           .semCancela = QStringLiteral("O cancelamento de vendas ainda não está disponível."),
           .semImprime = QStringLiteral("O comprovante de venda ainda não está disponível."),
           .semDuplica = QStringLiteral("A duplicação de vendas ainda não está disponível."),
           .semAlteraCodigo =
               QStringLiteral("A alteração do código da venda ainda não está disponível."),
           .letraTransformado = QStringLiteral("F")},
          dados, parent),
      btnBCodigo(periodo->btnBusca),
      cbAbertas(caixa(0)),
      cbFinalizadas(caixa(1)),
      cbCanceladas(caixa(2)),
      dbgVendas(dbgDocumentos),
      btnComprovante(btnImprimir),
      dados(dados) {
    TfHintPadrao::aplica(
        periodo->linhas.front().busca,
        QStringLiteral("Busca de Clientes|Faz a busca de clientes pelo nome ou apelido.|0"));
    // The sale prints its receipt, from the last button, last in the Tab order too.
    btnComprovante->setObjectName(QStringLiteral("btnComprovante"));
    btnComprovante->setText(QStringLiteral("Comprovante de Venda"));
    ordenaBotoes({btnNovo, btnContinuar, btnConsultar, btnCancelar, btnExcluir, btnDuplicar,
                  btnAlterarCodigo, btnComprovante});
    setTabOrder(btnAlterarCodigo, btnComprovante);

    // The labels come back in the order of these pairs, so t[0], t[1] and t[2] must follow it;
    // reordering one without the other would put sums under the wrong caption.
    const auto t = finance::GrupoTotais(*this,
                                        {{"Abertas", "lbAbertas"},
                                         {"Finalizadas", "lbFinalizadas"},
                                         {"Canceladas", "lbCanceladas"}},
                                        false, 24);
    lbAbertas = t[0];
    lbFinalizadas = t[1];
    lbCanceladas = t[2];
    gTotais = static_cast<QGroupBox*>(lbAbertas->parentWidget());
    gTotais->setObjectName(QStringLiteral("gTotais"));
    resize(1040, 620);

    // A delete reads the list again, which sums it again.
    connect(this, &TfManutCadastro::filtrado, this, &TfManutVendas::AtualizaTotaisVendas);
    // Finishing a sale moves its amount from one status to another without the list being
    // filtered, so the totals listen for it separately. The signal carries a table name, hence the
    // test, and a hidden screen skips the query.
    connect(&core::Avisos::instancia(), &core::Avisos::documentoFinalizado, this,
            [this](const QString& tabela) {
                if (tabela == QLatin1String("vendas") && isVisible()) AtualizaTotaisVendas();
            });
    // The capture copies the earlier hook before the assignment replaces it, so it still runs.
    // Visibility is set at each showing and before any sum is attempted, because
    // AtualizaTotaisVendas does no query while the box is hidden.
    ganchosTela.antesDeMostrar = [this, botoes = ganchosTela.antesDeMostrar] {
        gTotais->setVisible(AmbVendas().AMB_Vendas_MostrarTotaisVendas);
        botoes();
    };
    // The totals stay those of the rows shown: a list shown again that keeps its rows without a
    // query (a period refused as it showed, a read that failed) keeps their sums, and rows read
    // while the totals were hidden are summed now, unless they are old.
    ganchosTela.aposMostrar = [this, foco = ganchosTela.aposMostrar] {
        if (foco) foco();
        if (!somado_ && !desatualizada()) AtualizaTotaisVendas();
    };
}

// Summed by the database over the rows the list asked for, so that 50,000 rows need not be read
// into memory; open sales count at the sum of their items, as the grid shows them, and a sale
// whose items pass the largest value (no total) makes its group's read as its row does.
void TfManutVendas::AtualizaTotaisVendas() {
    // Never the sums of other rows: empty until these rows are summed.
    for (QLabel* l : {lbAbertas, lbFinalizadas, lbCanceladas}) l->clear();
    // Lowered before the early return and the query, so that a hidden box or a failing query
    // leaves the labels empty and the flag false, and a later showing can try again.
    somado_ = false;
    // Asks whether the box would show if the screen did, so sums can be made while the screen
    // itself is still hidden.
    if (!gTotais->isVisibleTo(this)) return;
    // The inner select gives one row per sale with its value, and the outer one groups them.
    // condicaoAtual() is pasted straight after the table, so it must bring its own WHERE and refer
    // to no alias but v. The third column counts the rows whose value is null, which SUM leaves
    // out.
    db::Query q(QStringLiteral("SELECT situacao, SUM(valor), COUNT(*) - COUNT(valor) FROM "
                               "(SELECT v.situacao, ") +
                TDmVendas::ValorTotalLista() + QStringLiteral(" AS valor FROM vendas v ") +
                condicaoAtual() + QStringLiteral(") GROUP BY situacao"));
    for (const auto& [nome, valor] : parametrosAtuais()) q.bind(nome, valor);
    q.exec();
    // These start at zero, not empty: a status with no sales produces no group, and its label
    // should read zero.
    std::optional<db::Currency> abertas = db::Currency(), finalizadas = db::Currency(),
                                canceladas = db::Currency();
    while (q.next()) {
        const QString s = q.value(0).toString().trimmed();
        // One null value spoils its group. Open sales of 100, 50 and null give a SUM of 150 and a
        // count difference of 1, so the group becomes nullopt rather than a misleading 150;
        // without the null row the difference is 0 and 150 is kept.
        const std::optional<db::Currency> v =
            q.value(2).toInt() > 0 ? std::nullopt : std::optional(q.value(1).toCurrency());
        if (s == QLatin1String("A"))
            abertas = v;
        else if (s == QLatin1String("F"))
            finalizadas = v;
        else if (s == QLatin1String("C"))
            canceladas = v;
    }
    lbAbertas->setText(core::TextoValorOuAcima(abertas));
    lbFinalizadas->setText(core::TextoValorOuAcima(finalizadas));
    lbCanceladas->setText(core::TextoValorOuAcima(canceladas));
    somado_ = true;
}

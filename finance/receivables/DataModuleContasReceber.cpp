/*
 * Describes receivables to the shared contas routines and fills the receivables lists.
 * LadoContasReceber gives those routines the tables, columns and texts, along with the steps that
 * undo commission, cheques, card rows and receipts. TDmContasReceber sets up two data sets whose
 * amount due comes from valorAReceber: the main list counts up to the day it was opened, the
 * settling list up to DataQuitaVarias. New instalments pass through thin wrappers that add the
 * receivables' own columns and leave the rest to contas.
 */
#include "finance/receivables/DataModuleContasReceber.h"

#include <QDate>

#include "core/JurosMulta.h"
#include "core/ambiente/Contas.h"
#include "finance/Estornos.h"
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "finance/cheques_cards/DataModuleLancamentosCartoes.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "finance/receivables/DataModuleRecibosClientes.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

using db::Currency;

namespace {

// The tag is used both to mark rows and to find them again, as for commissions and customer
// receipts. Changing it would leave the rows already stored under the old tag unfound.
const QString kCrece = QStringLiteral("CRECE");

// The amount due as of the date of an instalment row; 0 unless it is open.
db::Value valorAReceber(const db::RowRef& r, const QString& situacao, const QDate& dataCalculo) {
    // A row that is not open owes nothing; its amounts need not be read.
    if (situacao != QLatin1String("A")) return db::Currency();
    // JUROS and MULTA are percentages; the other figures are money. Both data sets share this
    // function, so a column read here has to be in both selects. The status is a parameter because
    // the settling query does not select it.
    core::ParcelaJurosMulta p;
    p.Valor = r[QStringLiteral("VALOR")].toCurrency();
    p.Acrescimo = r[QStringLiteral("ACRESCIMO")].toCurrency();
    p.ValorAReceberJuros = r[QStringLiteral("VALOR_A_RECEBER_JUROS")].toCurrency();
    p.ValorAReceberMulta = r[QStringLiteral("VALOR_A_RECEBER_MULTA")].toCurrency();
    p.ValorRecebido = r[QStringLiteral("VALOR_RECEBIDO")].toCurrency();
    p.JurosRecebido = r[QStringLiteral("JUROS_RECEBIDO")].toCurrency();
    p.MultaRecebida = r[QStringLiteral("MULTA_RECEBIDA")].toCurrency();
    p.Desconto = r[QStringLiteral("DESCONTO")].toCurrency();
    p.Juros = r[QStringLiteral("JUROS")].toCurrency();
    p.Multa = r[QStringLiteral("MULTA")].toCurrency();
    p.Situacao = situacao;
    // Interest and fine do not simply run from the due date: the last receipt and the amount
    // received so far also decide the day they count from.
    const QDate referencia = core::DataReferenciaJurosMulta(
        r[QStringLiteral("DATA_VENCIMENTO")].toDate(),
        r[QStringLiteral("DATA_ULTIMO_RECEBIMENTO")].toDate(), p.ValorRecebido);
    // The grace setting is read again for each row, so a change applies from the next calculation.
    // Of the whole result only the amount due is kept.
    return core::CalculaJurosMulta(referencia, dataCalculo, AmbContas().AMB_ContasReceber_Carencia,
                                   p)
        .ValorAReceber;
}

// The seller's commission of the instalment goes first: its lock ranks before the cash book's.
void excluiComissao(qint64 id, const QString& operacao, db::Connection& c) {
    // An instalment with no seller has no commission, so the search for one is skipped.
    db::Query q(
        QStringLiteral("SELECT id_vendedor FROM contas_receber WHERE id_conta_receber = :id"), c);
    q.bind(QStringLiteral("id"), id);
    if (q.scalar().toInt() < 1) return;
    // The commission is found by the instalment's key together with the tag, since the key alone
    // could also belong to another module's row.
    const qint64 idComissao = TdmComissoes::GetIdComissao(id, kCrece, c);
    if (idComissao > 0) TdmComissoes::ExcluirCancelar(idComissao, operacao, c);
}

// The first call follows the links from the instalment's amounts received; the second finds
// receipts written for the instalment itself, by tag and key. A receipt deleted by the first is no
// longer there for the second, so the clerk is told of it once.
void excluiRecibos(qint64 id, db::Connection& c) {
    TdmRecibosClientes::ExcluirDaParcela(id, c);
    TdmRecibosClientes::ExcluirByModulo(kCrece, id, c);
}

}  // namespace

// Entry numbers and batch keys share one lock, so writers that take both never wait on each other
// in opposite order.
const contas::Lado& LadoContasReceber() {
    // Tables and columns are plain strings: a misspelt one still compiles and shows up only when a
    // query runs. In marcadas each entry joins a table and its key to the routine that undoes its
    // rows, the payment form code and the words that name the place. The commission step sits in
    // antes and must stay there, for the lock order given at excluiComissao.
    static const contas::Lado lado{
        .tabelas = {.parcelas = "contas_receber",
                    .chaveParcela = "id_conta_receber",
                    .pago = "valor_recebido",
                    .juros = "juros_recebido",
                    .multa = "multa_recebida",
                    .jurosAReceber = "valor_a_receber_juros",
                    .multaAReceber = "valor_a_receber_multa",
                    .ultimo = "data_ultimo_recebimento",
                    .feitos = "recebimentos_contas_receber",
                    .chaveFeito = "id_recebimento_conta_receber",
                    .contaFeito = "id_conta",
                    .jurosFeito = "juros_recebido",
                    .multaFeito = "multa_recebida",
                    .jurosAntes = "juros_a_receber_antes",
                    .multaAntes = "multa_a_receber_antes",
                    .ultimoAntes = "ultimo_recebimento_antes",
                    .trava = QStringLiteral("CONTAS_RECEBER"),
                    .formaCaixa = QStringLiteral("DIN"),
                    .naoEncontrado =
                        QStringLiteral("Esse recebimento já foi excluído por outra estação."),
                    .parcelaNaoEncontrada =
                        QStringLiteral("O lançamento de contas a receber não foi encontrado."),
                    .parcelaCancelada = QStringLiteral(
                        "Esse lançamento de contas a receber está cancelado: o cancelamento já "
                        "desfez seus recebimentos, que ficam só como histórico, e ele não volta "
                        "a ficar em aberto.")},
        .lote = "id_contas_receber",
        .tabelaParte = "clientes",
        .parte = "id_cliente",
        .grupo = "id_grupo_contas_receber",
        .subgrupo = "id_subgrupo_contas_receber",
        .dinheiro = {.prefixo = QStringLiteral("C.Rec.-Lanc.:"),
                     .modulo = kCrece,
                     .dc = dominio::DebitoCredito::Credito,
                     .moduloConta = dominio::Modulo::ContaReceber},
        .verbo = QStringLiteral("receber"),
        .rotuloPago = QStringLiteral("Valor Recebido"),
        .antes = excluiComissao,
        .marcadas = {{"cheques_recebidos", "id_cheque_recebido",
                      &TDmChequesRecebidos::ExcluirCancelarChequesRecebidos, QStringLiteral("CHE"),
                      QStringLiteral("no cheque %1"),
                      [](qint64 id, db::Connection& c) {
                          // Gives the cheque's name for the %1 in the text above. The card entry
                          // has no such function, as its text has no placeholder.
                          return finance::NomeChequeRecebido(id, c);
                      }},
                     {"lancamentos_cartoes", "id_lancamento_cartao",
                      &TdmLancamentosCartoes::ExcluirCancelar, QStringLiteral("CAR"),
                      QStringLiteral("nos lançamentos de cartão")}},
        .depois = excluiRecibos};
    return lado;
}

// The left joins keep an instalment in the list even when its customer, document type, group,
// subgroup or seller is missing. The status text is CHAR(9), the length of 'Em Aberto' and
// 'Cancelado', so 'Quitado' carries two trailing blanks and must be trimmed before it is compared.
const QString& TDmContasReceber::ConsultaLista() {
    static const QString consulta = QStringLiteral(
        "SELECT rec.id_conta_receber, rec.id_contas_receber, rec.lancamento, rec.data_emissao, "
        "rec.valor, rec.data_vencimento, rec.id_tipo_documento, rec.data_ultimo_recebimento, "
        "rec.valor_recebido, rec.id_cliente, rec.historico, rec.documento, rec.desconto, "
        "rec.acrescimo, rec.numero_parcelas, rec.numero_parcela, rec.situacao, rec.modulo, "
        "rec.id_modulo, rec.id_grupo_contas_receber, rec.id_subgrupo_contas_receber, rec.multa, "
        "rec.juros, rec.juros_recebido, rec.valor_a_receber_juros, rec.valor_a_receber_multa, "
        "rec.multa_recebida, rec.id_vendedor, rec.comissao, "
        "tipo.descricao AS descricao_tipo_documento, cli.codigo AS codigo_cliente, "
        "cli.nome AS nome_cliente, grupo.descricao AS descricao_grupo, "
        "subgrupo.descricao AS descricao_subgrupo, ven.codigo AS codigo_vendedor, "
        "ven.nome AS nome_vendedor, CAST(CASE rec.situacao WHEN 'A' THEN 'Em Aberto' "
        "WHEN 'Q' THEN 'Quitado  ' WHEN 'C' THEN 'Cancelado' END AS CHAR(9)) AS situacao_extenso "
        "FROM contas_receber rec "
        "LEFT OUTER JOIN clientes cli ON (rec.id_cliente = cli.id_cliente) "
        "LEFT OUTER JOIN tipos_documentos tipo ON (rec.id_tipo_documento = tipo.id_tipo_documento) "
        "LEFT OUTER JOIN grupos_contas_receber grupo "
        "ON (rec.id_grupo_contas_receber = grupo.id_grupo_contas_receber) "
        "LEFT OUTER JOIN subgrupos_contas_receber subgrupo "
        "ON (rec.id_subgrupo_contas_receber = subgrupo.id_subgrupo_contas_receber) "
        "LEFT OUTER JOIN vendedores ven ON (rec.id_vendedor = ven.id_vendedor) ");
    return consulta;
}

// Both data sets are children of this object. Their calculation lambdas capture this and read its
// members when rows are computed, so the dates may change after construction.
TDmContasReceber::TDmContasReceber(QObject* parent)
    : QObject(parent),
      CdsContasReceber(new db::DataSet(this)),
      CdsQuitaVarias(new db::DataSet(this)) {
    // The condition on key -1 gives the list its columns but no rows until the screen sets a real
    // condition.
    contas::MontaLista(*CdsContasReceber, LadoContasReceber(),
                       ConsultaLista() + QStringLiteral("WHERE rec.id_conta_receber = -1"),
                       {.moedas = {"JUROS_RECEBIDO", "MULTA_RECEBIDA", "VALOR_A_RECEBER_JUROS",
                                   "VALOR_A_RECEBER_MULTA"},
                        .rotulos = {{"VALOR", "Valor da Parcela"},
                                    {"DATA_ULTIMO_RECEBIMENTO", "D.Último Recebimento"},
                                    {"CODIGO_CLIENTE", "Cód.Cliente"},
                                    {"NOME_CLIENTE", "Nome/Razão Social do Cliente"}},
                        .calcula = [this](const db::RowRef& r) {
                            return valorAReceber(r, r[QStringLiteral("SITUACAO")].toString(),
                                                 hojeLista_);
                        }});
    // The date is fixed before the rows are computed, so all the rows of one opening agree. A list
    // opened at 23:50 on the 5th still shows the amounts of the 5th at 00:10, until it is opened
    // again. The index also returns to the default order, dropping a sort chosen meanwhile.
    CdsContasReceber->setBeforeOpen([this](db::DataSet& ds) {
        hojeLista_ = QDate::currentDate();
        ds.setIndex(db::DataSet::DefaultOrder);
        // Each query of the list sees the holidays registered meanwhile.
        core::FechaConsultaDataFeriados();
        core::AbreConsultaDataFeriados();
    });
    // Only open rows are selected, which is why the lambda can pass a fixed "A" as the status.
    // Oldest due dates come first, and the issue date settles ties.
    contas::MontaQuitaVarias(
        *CdsQuitaVarias, LadoContasReceber(),
        QStringLiteral(
            "SELECT id_conta_receber, lancamento, data_vencimento, valor, valor_recebido, "
            "data_ultimo_recebimento, documento, historico, data_emissao, desconto, acrescimo, "
            "multa, juros, juros_recebido, multa_recebida, valor_a_receber_juros, "
            "valor_a_receber_multa FROM contas_receber WHERE id_cliente = :id_cliente AND "
            "situacao = 'A' ORDER BY data_vencimento, data_emissao"),
        [this](const db::RowRef& r) {
            // The text is parsed at each calculation, so after DataQuitaVarias changes the rows
            // must be calculated again to show it. Text that is not a date yields an invalid
            // QDate; the fallback to today happens in the calculation, not here.
            return valorAReceber(r, QStringLiteral("A"),
                                 QDate::fromString(DataQuitaVarias, QStringLiteral("d/M/yyyy")));
        });
}

TDmContasReceber& DmContasReceber() {
    // Never freed: it lives as long as the program, like every data module.
    static TDmContasReceber* dm = new TDmContasReceber;
    return *dm;
}

// The shared routine knows only the base part of p, so the receivables' own terms travel as extra
// columns. A seller of 0 means none and is stored as null.
void TDmContasReceber::InsereParcela(qint64 idContaReceber, const NovaParcela& p,
                                     db::Connection& c) {
    contas::InsereParcela(LadoContasReceber(), idContaReceber, p,
                          {{"multa", p.multa},
                           {"juros", p.juros},
                           {"id_vendedor", db::Value::keyOrNull(p.idVendedor)},
                           {"comissao", p.comissao}},
                          c);
}

// The same percentages apply to every instalment of the batch. No seller or commission is passed
// on this path, unlike InsereParcela.
qint64 TDmContasReceber::GravaNovosLancamentos(const contas::NovoLancamento& n, Currency multa,
                                               Currency juros, db::Connection& c) {
    return contas::GravaNovos(LadoContasReceber(), n, {{"multa", multa}, {"juros", juros}}, c);
}

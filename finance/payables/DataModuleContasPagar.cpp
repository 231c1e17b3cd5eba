/*
 * Supplies the payables' half of the shared contas routines: one constant record names the tables,
 * columns, messages and cheque callbacks, and the list, settlement and insert routines all receive
 * it. The two data sets compute the amount still to pay with the same function, so the list and
 * the settlement cannot disagree on it. Inserts run on the connection passed in, leaving commit
 * and rollback to the caller.
 */
#include "finance/payables/DataModuleContasPagar.h"

#include "finance/Estornos.h"
#include "finance/payables/PagamentoContasPagar.h"
#include "platform/db/DataSet.h"

namespace {

// What is still to pay of a row, in currency: NULLs count as 0.
db::Value valorAPagar(const db::RowRef& r) {
    // For example, a value of 100.00 with 10.00 added, 5.00 discounted and 40.00 paid leaves
    // 65.00. The result is not held at zero, so a row paid beyond its total gives a negative
    // amount. Any select that uses this function must bring all four columns.
    const auto v = [&](const char* campo) { return r[QString::fromLatin1(campo)].toCurrency(); };
    return v("VALOR") + v("ACRESCIMO") - v("DESCONTO") - v("VALOR_PAGO");
}

}  // namespace

// Payables charge no interest or fines. Entry numbers and every key share one lock, so writers
// that take several never wait on each other in opposite order.
const contas::Lado& LadoContasPagar() {
    // Built once, on the first call, and kept for the run, so the reference handed out stays
    // valid. The designated initialisers must follow the order in which the members are declared,
    // or the code will not compile.
    static const contas::Lado lado{
        .tabelas = {.parcelas = "contas_pagar",
                    .chaveParcela = "id_conta_pagar",
                    .pago = "valor_pago",
                    .ultimo = "data_ultimo_pagamento",
                    .feitos = "pagamentos_contas_pagar",
                    .chaveFeito = "id_pagamento_conta_pagar",
                    .contaFeito = "id_modulo",
                    .ultimoAntes = "ultimo_pagamento_antes",
                    .trava = QStringLiteral("CONTAS_PAGAR"),
                    .formaCaixa = QStringLiteral("CAI"),
                    .naoEncontrado =
                        QStringLiteral("Esse pagamento já foi excluído por outra estação."),
                    .parcelaNaoEncontrada =
                        QStringLiteral("O lançamento de contas a pagar não foi encontrado."),
                    .parcelaCancelada = QStringLiteral(
                        "Esse lançamento de contas a pagar está cancelado: o cancelamento já "
                        "desfez seus pagamentos, que ficam só como histórico, e ele não volta "
                        "a ficar em aberto.")},
        .lote = "id_contas_pagar",
        .tabelaParte = "fornecedores",
        .parte = "id_fornecedor",
        .grupo = "id_grupo_contas_pagar",
        .subgrupo = "id_subgrupo_contas_pagar",
        .dinheiro = {.prefixo = QStringLiteral("C.Pagar-Lanc.:"),
                     .modulo = QStringLiteral("CPAGA"),
                     .dc = dominio::DebitoCredito::Debito,
                     .moduloConta = dominio::Modulo::ContaPagar},
        .verbo = QStringLiteral("pagar"),
        .rotuloPago = QStringLiteral("Valor Pago"),
        .marcadas = {
            {"cheques_emitidos", "id_cheque_emitido", &pagar::DesfazChequeDaParcela,
             QStringLiteral("CHE"), QStringLiteral("no cheque emitido %1"),
             [](qint64 id, db::Connection& c) { return finance::NomeChequeEmitido(id, c); },
             &pagar::ChequeDeVariasFica}}};
    return lado;
}

const QString& TDmContasPagar::ConsultaLista() {
    // The outer joins keep a payable whose document type, group or subgroup is not filled in.
    // 'Quitado  ' is padded to the nine characters of the other two descriptions, to match
    // CHAR(9); a status other than A, Q or C gives NULL. The text ends after the joins, so a
    // caller can append its WHERE directly, as the constructor does.
    static const QString consulta = QStringLiteral(
        "SELECT pag.id_conta_pagar, pag.id_contas_pagar, pag.lancamento, pag.data_emissao, "
        "pag.valor, pag.data_vencimento, pag.id_tipo_documento, pag.data_ultimo_pagamento, "
        "pag.valor_pago, pag.id_fornecedor, pag.historico, pag.documento, pag.desconto, "
        "pag.acrescimo, pag.numero_parcelas, pag.numero_parcela, pag.situacao, pag.modulo, "
        "pag.id_modulo, pag.id_grupo_contas_pagar, pag.id_subgrupo_contas_pagar, "
        "tipo.descricao AS descricao_tipo_documento, fornec.codigo AS codigo_fornecedor, "
        "fornec.razao AS razao_fornecedor, grupo.descricao AS descricao_grupo, "
        "subgrupo.descricao AS descricao_subgrupo, CAST(CASE pag.situacao WHEN 'A' THEN "
        "'Em Aberto' WHEN 'Q' THEN 'Quitado  ' WHEN 'C' THEN 'Cancelado' END AS CHAR(9)) "
        "AS situacao_extenso "
        "FROM contas_pagar pag "
        "LEFT OUTER JOIN fornecedores fornec ON (pag.id_fornecedor = fornec.id_fornecedor) "
        "LEFT OUTER JOIN tipos_documentos tipo ON (pag.id_tipo_documento = tipo.id_tipo_documento) "
        "LEFT OUTER JOIN grupos_contas_pagar grupo "
        "ON (pag.id_grupo_contas_pagar = grupo.id_grupo_contas_pagar) "
        "LEFT OUTER JOIN subgrupos_contas_pagar subgrupo "
        "ON (pag.id_subgrupo_contas_pagar = subgrupo.id_subgrupo_contas_pagar) ");
    return consulta;
}

TDmContasPagar::TDmContasPagar(QObject* parent)
    : QObject(parent),
      CdsContasPagar(new db::DataSet(this)),
      CdsQuitaVarias(new db::DataSet(this)) {
    // The condition on key -1 opens the list with its columns but no payables, until the screen
    // sets a real condition.
    contas::MontaLista(*CdsContasPagar, LadoContasPagar(),
                       ConsultaLista() + QStringLiteral("WHERE pag.id_conta_pagar = -1"),
                       {.rotulos = {{"DATA_ULTIMO_PAGAMENTO", "D.Últ.Pagamento"},
                                    {"VALOR", "Valor"},
                                    {"CODIGO_FORNECEDOR", "Cód.Fornecedor"},
                                    {"RAZAO_FORNECEDOR", "R.Social/Nome do Fornecedor"}},
                        .calcula = valorAPagar});
    // Goes back to the default order before each opening, so an order chosen on the previous
    // result does not carry over to the new one.
    CdsContasPagar->setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });
    // Only status 'A' is read, which leaves out settled and cancelled instalments. The earliest
    // due date comes first, and the issue date decides between equal due dates. The supplier
    // parameter must be set before opening.
    contas::MontaQuitaVarias(
        *CdsQuitaVarias, LadoContasPagar(),
        QStringLiteral("SELECT id_conta_pagar, lancamento, data_vencimento, valor, valor_pago, "
                       "documento, historico, data_emissao, desconto, acrescimo FROM contas_pagar "
                       "WHERE id_fornecedor = :id_fornecedor AND situacao = 'A' "
                       "ORDER BY data_vencimento, data_emissao"),
        valorAPagar);
    CdsQuitaVarias->setPacketRows(100);
}

TDmContasPagar& DmContasPagar() {
    // Never freed: it lives as long as the program, like every data module.
    static TDmContasPagar* dm = new TDmContasPagar;
    // Since the object is never destroyed, its data sets are not torn down among the other statics
    // when the program exits.
    return *dm;
}

// The key is taken first so that it can be both written in the row and returned. Both calls use
// the same connection, which keeps them in the caller's transaction; if that is rolled back, the
// returned key belongs to no row.
qint64 TDmContasPagar::InsereParcela(const NovaParcela& p, db::Connection& c) {
    const qint64 id = ProximoId(c);
    contas::InsereParcela(LadoContasPagar(), id, p, {}, c);
    return id;
}

// Unlike InsereParcela, it takes no key itself: the shared routine does the whole insert, and its
// result is returned unchanged.
qint64 TDmContasPagar::GravaNovosLancamentos(const contas::NovoLancamento& n, db::Connection& c) {
    return contas::GravaNovos(LadoContasPagar(), n, {}, c);
}

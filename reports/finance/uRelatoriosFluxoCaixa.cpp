/*
 * Forecasts the cash position over a number of days and prints it. CdsFluxoCaixa creates an empty
 * dataset, adds signed rows through Linhas (first the balances, then the results of five queries),
 * sorts them by date and kind, and fills the running balance and group totals in one last pass.
 * That pass needs all rows present and sorted, so a new source of rows belongs before the index is
 * set. GeraFluxoCaixa checks the number of days, shows the progress while the rows are built and
 * binds the finished dataset to the layout.
 */
#include "reports/finance/uRelatoriosFluxoCaixa.h"

#include <optional>

#include "core/Mensagens.h"
#include "core/RelatoriosCabecalho.h"
#include "core/uMensagem.h"
#include "finance/cash_bank/DataModuleCaixa.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "finance/cheques_cards/DataModuleLancamentosCartoes.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "reports/finance/Contas.h"
#include "reports/road/Relatorio.h"

using db::Currency;
using T = db::Value::Type;

namespace {

// The kinds of row, their heading and the order of their text on one day: the leading blanks
// put the balances before the day's movements.
struct Tipo {
    // Goes into TIPO, where it is both the sort key within a day and the mark of a group, so
    // changing this text can move the group.
    const char* tipo;
    // Goes into TIPO_EXTENSO and is repeated in the text of the group's total.
    const char* extenso;
};
// By character code two blanks come before one, and a blank before a letter, so on one day the
// cash row comes first, the accounts second and the movements after them.
const Tipo kCaixa{"  CAIXA", "SALDO DO CAIXA"};
const Tipo kConta{" CONTA", "SALDOS DAS CONTAS BANCÁRIAS"};
const Tipo kChequeRecebido{"CHEQ.RECEBIDO", "CHEQUES RECEBIDOS"};
const Tipo kChequeEmitido{"CHEQ.EMITIDO", "CHEQUES EMITIDOS"};
const Tipo kPagar{"C.PAGAR", "CONTAS A PAGAR"};
const Tipo kReceber{"C.RECEBER", "CONTAS A RECEBER"};
const Tipo kCartao{"LANC.CARTÃO", "LANÇAMENTO DE CARTÕES"};

// The literals hold accented letters in UTF-8, which QLatin1String would turn into wrong
// characters.
QString S(const char* t) {
    return QString::fromUtf8(t);
}

// Appends forecast rows to a dataset it only refers to, so the dataset has to outlive it.
class Linhas {
public:
    explicit Linhas(db::DataSet& ds) : ds_(ds) {}
    // The sign of valor is the caller's duty: money coming in is positive, money going out
    // negative. SALDO and TOTAL_TIPO are left unset here, since they depend on the final order of
    // the rows.
    void poe(const QDate& data, const Tipo& t, const QString& quem, const QString& documento,
             const QString& historico, Currency valor) {
        ds_.appendInMemory({{QStringLiteral("DATA"), data},
                            {QStringLiteral("CLIENTE_FORNECEDOR"), quem},
                            {QStringLiteral("DOCUMENTO"), documento},
                            {QStringLiteral("HISTORICO"), historico},
                            {QStringLiteral("TIPO"), S(t.tipo)},
                            {QStringLiteral("VALOR"), valor},
                            {QStringLiteral("TIPO_EXTENSO"), S(t.extenso)}});
    }

private:
    db::DataSet& ds_;
};

// Code 15 and name Padaria give "15/Padaria".
QString quem(const db::Value& codigo, const db::Value& nome) {
    return codigo.toString() + QLatin1Char('/') + nome.toString();
}

// The rows of one query of the window, read into a dataset so a row can be handed on whole.
void CadaLinha(const char* sql, const QDate& de, const QDate& ate,
               const std::function<void(const db::RowRef&)>& f) {
    // The dataset ends with this call, so f has to take what it needs from the row while it runs
    // and not keep the reference. The SQL has to use both :data_inicial and :data_final, and plain
    // ASCII text, as it is read as Latin-1.
    db::DataSet ds;
    ds.setCommandText(QLatin1String(sql));
    ds.setParam(QStringLiteral("data_inicial"), de);
    ds.setParam(QStringLiteral("data_final"), ate);
    ds.open();
    for (int i = 0, n = ds.recordCount(); i < n; ++i) f(ds.rowAt(i));
}

}  // namespace

// The caller owns the dataset returned. The rows are added source by source without regard to
// date; the index set near the end puts them in order.
std::unique_ptr<db::DataSet> TfRelatoriosFluxoCaixa::CdsFluxoCaixa(
    const QDate& hoje, int dias, const std::function<void(const QString&)>& etapa) {
    auto ds = std::make_unique<db::DataSet>();
    // TOTAL_TIPO is text because it holds a finished sentence with the amount in it, not a number
    // to add up.
    for (const char* f :
         {"CLIENTE_FORNECEDOR", "DOCUMENTO", "HISTORICO", "TIPO", "TIPO_EXTENSO", "TOTAL_TIPO"})
        ds->addField(QLatin1String(f), T::Text);
    ds->addField(QStringLiteral("DATA"), T::Date);
    ds->addField(QStringLiteral("VALOR"), T::Currency).currency = true;
    ds->addField(QStringLiteral("SALDO"), T::Currency).currency = true;
    ds->createDataSet();
    Linhas l(*ds);
    // etapa may be left out, and calling an empty std::function throws, hence the test.
    const auto passo = [&](const char* texto) {
        if (etapa) etapa(S(texto));
    };
    // Both ends count: from 10/03 with 30 days the window runs to 09/04, which is 31 dates.
    const QDate ate = hoje.addDays(dias);

    passo("Calculando Saldo Caixa.......");
    // The debits are subtracted here, whereas the bank statement adds its two totals: credits of
    // 800.00 and debits of 300.00 give a row of 500.00.
    l.poe(hoje, kCaixa, {}, {}, QStringLiteral("SALDO CAIXA"),
          TDmCaixa::TotalCaixa(hoje, hoje, QStringLiteral("C"), true) -
              TDmCaixa::TotalCaixa(hoje, hoje, QStringLiteral("D"), true));

    passo("Calculando Saldo das Contas Bancárias.......");
    {
        db::Query q(QStringLiteral("SELECT id_conta, apelido FROM contas ORDER BY apelido"));
        q.exec();
        // The function gives the balance before the date it is passed, so tomorrow's date brings
        // today's entries in. Each account gets a row, even when its balance is zero.
        while (q.next())
            l.poe(hoje, kConta, {}, {}, QStringLiteral("SALDO CONTA:") + q.value(1).toString(),
                  TDmLancamentosContas::RetornaSaldoAnterior(q.value(0).toInt(), hoje.addDays(1)));
    }

    passo("Calculando Cheques Recebidos......");
    // Only cheques with situation 'A' that fall due inside the window are taken; an open one due
    // before today stays out. The outer joins keep a cheque whose customer or bank is not found.
    CadaLinha(
        "SELECT che.bom_para, che.agencia, che.cc, che.valor, che.documento, che.numero, "
        "cli.codigo AS codcli, cli.nome AS nomecli, ban.nome AS nomebanco "
        "FROM cheques_recebidos che "
        "LEFT OUTER JOIN clientes cli ON (cli.id_cliente = che.id_cliente) "
        "LEFT OUTER JOIN bancos ban ON (ban.id_banco = che.id_banco) "
        "WHERE che.situacao = 'A' AND che.bom_para BETWEEN :data_inicial AND :data_final",
        hoje, ate, [&](const db::RowRef& r) {
            const auto t = [&](const char* c) { return r[QLatin1String(c)].toString(); };
            l.poe(r[QStringLiteral("BOM_PARA")].toDate(), kChequeRecebido,
                  quem(r[QStringLiteral("CODCLI")], r[QStringLiteral("NOMECLI")]), t("DOCUMENTO"),
                  QStringLiteral("CHEQUE BANCO:") + t("NOMEBANCO") + QStringLiteral(", AG.:") +
                      t("AGENCIA") + QStringLiteral(", C/C:") + t("CC") + S(", Número:") +
                      t("NUMERO"),
                  r[QStringLiteral("VALOR")].toCurrency());
        });

    passo("Calculando Cheques Emitidos......");
    // Same window and situation as the cheques received, but the value is negated because the
    // money leaves.
    CadaLinha(
        "SELECT che.bom_para, che.valor, che.documento, che.numero, forn.codigo AS codfor, "
        "forn.razao, con.apelido FROM cheques_emitidos che "
        "LEFT OUTER JOIN fornecedores forn ON (forn.id_fornecedor = che.id_fornecedor) "
        "LEFT OUTER JOIN contas con ON (con.id_conta = che.id_conta) "
        "WHERE che.situacao = 'A' AND che.bom_para BETWEEN :data_inicial AND :data_final",
        hoje, ate, [&](const db::RowRef& r) {
            const auto t = [&](const char* c) { return r[QLatin1String(c)].toString(); };
            l.poe(r[QStringLiteral("BOM_PARA")].toDate(), kChequeEmitido,
                  quem(r[QStringLiteral("CODFOR")], r[QStringLiteral("RAZAO")]), t("DOCUMENTO"),
                  QStringLiteral("CHEQUE CONTA:") + t("APELIDO") + S(", Número:") + t("NUMERO"),
                  -r[QStringLiteral("VALOR")].toCurrency());
        });

    passo("Calculando Contas a Pagar......");
    // The paid, discount and surcharge columns are not read in the lambda: the whole row goes to
    // contas::ValorAPagar, so a column dropped from the SELECT would be missing there. The result
    // is negated as money going out.
    CadaLinha(
        "SELECT cp.data_vencimento, cp.documento, cp.historico, cp.valor, cp.valor_pago, "
        "cp.desconto, cp.acrescimo, forn.codigo AS codigo_fornecedor, "
        "forn.razao AS razao_fornecedor FROM contas_pagar cp "
        "LEFT OUTER JOIN fornecedores forn ON (forn.id_fornecedor = cp.id_fornecedor) "
        "WHERE cp.situacao = 'A' AND cp.data_vencimento BETWEEN :data_inicial AND "
        ":data_final ORDER BY cp.data_vencimento",
        hoje, ate, [&](const db::RowRef& r) {
            l.poe(
                r[QStringLiteral("DATA_VENCIMENTO")].toDate(), kPagar,
                quem(r[QStringLiteral("CODIGO_FORNECEDOR")], r[QStringLiteral("RAZAO_FORNECEDOR")]),
                r[QStringLiteral("DOCUMENTO")].toString(),
                r[QStringLiteral("HISTORICO")].toString(), -contas::ValorAPagar(r));
        });

    passo("Calculando Contas a Receber......");
    // The long column list serves contas::ValorAReceber, which receives the whole row; the lambda
    // itself reads only the date, the customer and the texts. The amount stays positive.
    CadaLinha(
        "SELECT cr.data_vencimento, cr.documento, cr.historico, cr.valor, "
        "cr.valor_recebido, cr.desconto, cr.acrescimo, cr.data_ultimo_recebimento, "
        "cr.valor_a_receber_juros, cr.valor_a_receber_multa, cr.multa, cr.juros, "
        "cr.juros_recebido, cr.multa_recebida, cr.situacao, cli.codigo AS codigo_cliente, "
        "cli.nome AS nome_cliente FROM contas_receber cr "
        "LEFT OUTER JOIN clientes cli ON (cli.id_cliente = cr.id_cliente) "
        "WHERE cr.situacao = 'A' AND cr.data_vencimento BETWEEN :data_inicial AND "
        ":data_final ORDER BY cr.data_vencimento",
        hoje, ate, [&](const db::RowRef& r) {
            l.poe(r[QStringLiteral("DATA_VENCIMENTO")].toDate(), kReceber,
                  quem(r[QStringLiteral("CODIGO_CLIENTE")], r[QStringLiteral("NOME_CLIENTE")]),
                  r[QStringLiteral("DOCUMENTO")].toString(),
                  r[QStringLiteral("HISTORICO")].toString(), contas::ValorAReceber(r));
        });

    passo("Calculando Lançamentos de Cartões/Convênios......");
    // A transaction can give two rows, the gross value and its fee, so the printout shows both
    // while the balance moves by the net amount: 100.00 with a fee of 3.00 adds 100.00 and then
    // takes off 3.00.
    CadaLinha(
        "SELECT lan.data, lan.documento, lan.valor, lan.tarifa_r, lan.tarifa_p, "
        "car.nome AS nome_cartao FROM lancamentos_cartoes lan "
        "LEFT OUTER JOIN cartoes car ON (car.id_cartao = lan.id_cartao) "
        "WHERE lan.situacao = 'A' AND lan.data BETWEEN :data_inicial AND :data_final "
        "ORDER BY lan.data",
        hoje, ate, [&](const db::RowRef& r) {
            const QDate data = r[QStringLiteral("DATA")].toDate();
            const QString documento = r[QStringLiteral("DOCUMENTO")].toString();
            const QString cartao = r[QStringLiteral("NOME_CARTAO")].toString();
            const Currency valor = r[QStringLiteral("VALOR")].toCurrency();
            l.poe(data, kCartao, {}, documento, S("Cartão:") + cartao, valor);
            const Currency tarifa =
                TdmLancamentosCartoes::Tarifa(valor, r[QStringLiteral("TARIFA_R")].toCurrency(),
                                              r[QStringLiteral("TARIFA_P")].toCurrency());
            // A fee of zero or less gives no row. Sharing date and kind with its transaction, the
            // fee row stays directly below it after sorting and counts in the same group total.
            if (tarifa > Currency())
                l.poe(data, kCartao, {}, documento, S("Tarifas Cartão:") + cartao, -tarifa);
        });

    passo("Calculando Saldos......");
    // Rows of one date and kind keep the order they were added in.
    ds->addIndex(QStringLiteral("DATA_TIPO"), {QStringLiteral("DATA"), QStringLiteral("TIPO")});
    // This has to come before the loop, which reads the rows by position. The loop writes only
    // SALDO and TOTAL_TIPO, which are not in the index, so the positions hold while it runs.
    ds->setIndex(QStringLiteral("DATA_TIPO"));
    const int valor = ds->indexOf(QStringLiteral("VALOR")),
              saldo = ds->indexOf(QStringLiteral("SALDO"));
    const int data = ds->indexOf(QStringLiteral("DATA")),
              tipo = ds->indexOf(QStringLiteral("TIPO"));
    const int extenso = ds->indexOf(QStringLiteral("TIPO_EXTENSO"));
    const int total = ds->indexOf(QStringLiteral("TOTAL_TIPO"));
    // corrente runs through the whole forecast; doGrupo starts again after each group of one date
    // and kind.
    Currency corrente, doGrupo;
    // Rows of 500.00, 1000.00 and -200.00 leave balances of 500.00, 1500.00 and 1300.00. The test
    // for the last row of a group checks the end of the data first, so the row after the last one
    // is not read.
    for (int i = 0, n = ds->recordCount(); i < n; ++i) {
        const Currency v = ds->valueAt(i, valor).toCurrency();
        corrente += v;
        doGrupo += v;
        ds->setMemoryValue(i, saldo, corrente);
        // The sum of each date and kind, on its last row for its footer; none for the cash.
        const bool ultimo = i + 1 == n ||
                            ds->valueAt(i + 1, data).toDate() != ds->valueAt(i, data).toDate() ||
                            ds->valueAt(i + 1, tipo).toString() != ds->valueAt(i, tipo).toString();
        // TOTAL_TIPO stays unset on the other rows of the group.
        if (!ultimo) continue;
        if (ds->valueAt(i, tipo).toString() != S(kCaixa.tipo))
            ds->setMemoryValue(
                i, total,
                QString(QStringLiteral("Valor Total (") + ds->valueAt(i, extenso).toString() +
                        QStringLiteral("): ") + report::currencyText(doGrupo, 2)));
        // Cleared after the cash group as well, though it prints no total; otherwise the cash
        // would be counted in the total of the bank accounts.
        doGrupo = Currency();
    }
    return ds;
}

void TfRelatoriosFluxoCaixa::GeraFluxoCaixa(const relatorio::Parametros& p) {
    const int n = p.dias;
    // Refuses negative numbers as well as zero, before the layout is loaded or a query runs.
    if (n <= 0) {
        ExibeMensagem(QStringLiteral("O número de dias deve ser maior que 0."));
        return;
    }
    report::Report r = report::Report::load(QStringLiteral("frFluxoCaixa"));
    r.setText(QStringLiteral("lbTitulo"),
              QStringLiteral("Fluxo de Caixa(") + QString::number(n) + QStringLiteral(" Dias)"));
    // Declared outside the block so that the rows outlive the wait window and are still there for
    // the report.
    std::unique_ptr<db::DataSet> ds;
    {
        // The wait window goes with this block, whatever ends it.
        TfMensagem espera;
        espera.mostra(S("Aguarde gerando relatório..........."));
        // The lambda holds espera by reference, which is sound because the steps are only reported
        // during this call.
        ds = CdsFluxoCaixa(contas::DataCalculo(), n,
                           [&espera](const QString& texto) { espera.atualiza(texto); });
    }
    // No check for an empty result is needed, as the cash row is added on each run. The dataset
    // and fonte both have to live until Mostra returns.
    report::DataSetSource fonte(*ds);
    r.bind(QStringLiteral("frxDBFluxoCaixa"), &fonte);
    relatorio::Mostra(r);
}

void RegistraRelatoriosFluxoCaixa() {
    // The routine takes its days from the parameters alone; the second argument is ignored.
    relatorio::RegistraRotina(QStringLiteral("TfRelatoriosFluxoCaixa.GeraFluxoCaixa"),
                              [](const relatorio::Parametros& p, const relatorio::Argumentos&) {
                                  TfRelatoriosFluxoCaixa::GeraFluxoCaixa(p);
                              });
    // The forecast's rows live only for a run: nothing to create or free around the prompt.
    RegistraFormularioTransitorio(QStringLiteral("RelatoriosFluxoCaixa"), {});
}

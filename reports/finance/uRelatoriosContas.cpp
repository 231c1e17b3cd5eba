/*
 * Prints the statement of one bank account along two routes that share a layout, a dataset name,
 * the account line and the message for an empty period. From parameters, the declaration goes to
 * the common report run, and its hook works out the totals, the opening row and the balances once
 * the query is open. From the statement screen, the report is put together by hand out of the
 * screen's dataset and label texts, with no query of its own. The registration at the end makes
 * both routes reachable, by key and through the screen's print slot.
 */
#include "reports/finance/uRelatoriosContas.h"

#include <QLabel>

#include "core/Mensagens.h"
#include "core/controls/EditZk.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "finance/cash_bank/uLancamentosContas.h"
#include "platform/db/DataSet.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "platform/ui/LookupCombo.h"
#include "reports/road/Relatorio.h"

using relatorio::Fonte;

namespace {

// Both routes use these two names, so a renamed layout or dataset has to suit the declaration and
// the screen's printout alike.
const char* const kLayout = "frLancamentosContasI";
const char* const kDataset = "frxDBLancamentosContasI";

QString vazio() {
    return QStringLiteral("Nenhuma movimentação bancária nesse período.");
}

// Only the first gap is added here: detalhes and saldo are joined as they come, so a separator
// between them has to be in the texts themselves.
QString linhaConta(const QString& apelido, const QString& detalhes, const QString& saldo) {
    return QStringLiteral("Conta:") + apelido + QLatin1Char(' ') + detalhes + saldo;
}

// The period's sums, the opening row dated the day before, and each entry's balance in date and
// key order: nothing of it reaches the database.
void MontaExtrato(relatorio::Execucao& e) {
    const relatorio::Parametros& p = e.parametros;
    const QDate de = p.inicio(), ate = p.fim();
    const db::Currency c = TDmLancamentosContas::TotalConta(p.chave, de, ate, QStringLiteral("C"));
    const db::Currency d = TDmLancamentosContas::TotalConta(p.chave, de, ate, QStringLiteral("D"));
    const QString periodo =
        p.dataInicial + QStringLiteral(" a ") + p.dataFinal + QStringLiteral(": ");
    e.relatorio.setText(
        QStringLiteral("lbTotalCreditos"),
        QStringLiteral("Valor Total de Créditos de:") + periodo + report::currencyText(c, 2));
    e.relatorio.setText(
        QStringLiteral("lbTotalDebitos"),
        QStringLiteral("Valor Total de Débitos de:") + periodo + report::currencyText(d, 2));
    // The balance is a sum, not a difference, so it counts on the debits coming back as a negative
    // amount: 500.00 and -200.00 give 300.00.
    e.relatorio.setText(QStringLiteral("lbSaldo"),
                        QStringLiteral("Saldo de:") + periodo + report::currencyText(c + d, 2));

    const db::Currency anterior = TDmLancamentosContas::RetornaSaldoAnterior(p.chave, de);
    // The opening row goes before the query's rows. For a period from 10/03 it is dated 09/03, and
    // VALOR and SALDO both hold the balance carried.
    e.dados.insertFirstInMemory({{QStringLiteral("ID_LANCAMENTO_CONTA"), qint64(-1)},
                                 {QStringLiteral("ID_CONTA"), p.chave},
                                 {QStringLiteral("DATA"), de.addDays(-1)},
                                 {QStringLiteral("HISTORICO"), QStringLiteral("SALDO ANTERIOR")},
                                 {QStringLiteral("VALOR"), anterior},
                                 {QStringLiteral("SALDO"), anterior}});
    // The balance starts from the amount carried, not from zero: with 100.00 carried, entries of
    // 50.00 and -30.00 leave 150.00 and 120.00. It is set up before fetchAll brings in the
    // remaining rows.
    e.dados.setRunningTotal(QStringLiteral("SALDO"), QStringLiteral("VALOR"), anterior);
    e.dados.fetchAll();
}

}  // namespace

const relatorio::Declaracao& TfRelatoriosContas::LancamentosContasI() {
    // Built on the first call and kept for the whole run. The query selects valor a second time as
    // saldo only to give the dataset a SALDO column, which MontaExtrato then fills with the
    // running balance. The order by date and key is part of the result: another order would change
    // the balance shown on each entry.
    static const relatorio::Declaracao d{
        .rotina = "TfRelatoriosContas.GeraLancamentosContasI",
        .layout = kLayout,
        .dataset = kDataset,
        .consulta =
            "SELECT l.*, l.valor AS saldo FROM lancamentos_contas l "
            "WHERE l.data BETWEEN :datainicial AND :datafinal AND l.id_conta = :id_conta "
            "ORDER BY l.data, l.id_lancamento_conta",
        .parametros = {{"datainicial", Fonte::DataInicial},
                       {"datafinal", Fonte::DataFinal},
                       {"id_conta", Fonte::ChaveCombo}},
        .linhas = {{"lbConta",
                    [](const relatorio::Parametros& p) {
                        return linhaConta(p.textoCombo, p.detalhes, p.detalhesSaldo);
                    }}},
        .vazio = [](const relatorio::Argumentos&) { return vazio(); },
        .aposAbrir = MontaExtrato,
    };
    return d;
}

void TfRelatoriosContas::GeraLancamentosContasI(const relatorio::Parametros& p) {
    relatorio::Gera(LancamentosContasI(), p, {});
}

void TfRelatoriosContas::GeraLancamentosContasI(const TfLancamentosContas& tela) {
    db::DataSet& ds = TDmLancamentosContas::CdsLancamentosContas();
    // The screen reads its rows a packet at a time; the printout takes them all, each with the
    // balance the screen works out as it arrives.
    if (ds.isActive()) ds.fetchAll();
    // The count comes after fetchAll so that it covers the whole set. A single row is treated as
    // empty too, as when the dataset holds nothing but the opening balance.
    if (!ds.isActive() || ds.recordCount() <= 1) {
        ExibeMensagem(vazio());
        return;
    }
    report::Report r = report::Report::load(QLatin1String(kLayout));
    r.setText(QStringLiteral("lbDatas"), QStringLiteral("Período: ") + tela.edDataInicial->text() +
                                             QStringLiteral(" a ") + tela.edDataFinal->text());
    r.setText(QStringLiteral("lbConta"),
              linhaConta(tela.contas->combo->currentText(), tela.contas->detalhes->text(),
                         tela.contas->saldo->text()));
    r.setText(QStringLiteral("lbTotalCreditos"), tela.lbCreditos->text());
    // Debits and balance are each spread over two labels on the screen, joined here in reading
    // order; the credits sit in one.
    r.setText(QStringLiteral("lbTotalDebitos"), tela.lbDebitos2->text() + tela.lbDebitos->text());
    r.setText(QStringLiteral("lbSaldo"), tela.lbSaldo2->text() + tela.lbSaldo->text());
    // The report is given the address of fonte, which reads from the screen's dataset, so both
    // have to stay alive until Mostra returns.
    report::DataSetSource fonte(ds);
    r.bind(QLatin1String(kDataset), &fonte);
    relatorio::Mostra(r);
}

void RegistraRelatoriosContasBancarias() {
    relatorio::RegistraRotina(QLatin1String(TfRelatoriosContas::LancamentosContasI().rotina),
                              [](const relatorio::Parametros& p, const relatorio::Argumentos&) {
                                  TfRelatoriosContas::GeraLancamentosContasI(p);
                              });
    // The slot receives the whole screen, and the argument type picks the second overload.
    // Assigning the slot again replaces this binding.
    TfLancamentosContas::imprime() = [](const TfLancamentosContas& tela) {
        TfRelatoriosContas::GeraLancamentosContasI(tela);
    };
}

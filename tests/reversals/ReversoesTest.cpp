/*
 * Runs money operations through the application's windows, reverses them, and compares the rows of
 * the money tables before and after, along with the sentences shown to the clerk and, in many
 * cases, the lines logged. The first test is a table of cases, each a pair of callbacks: the loop
 * at its end resets the tables, reads them, runs the operation, reads them again, runs the
 * reversal and compares what is left with the first reading, corrected for what the reversal
 * keeps. Cases share the fixture and a few local variables, so the operation has to run before its
 * reversal. The tests after it cover two workstations acting at the same time, a question answered
 * "Não" and a shared card payment that the card company has partly paid.
 */
#include <future>

#include "core/Anotacoes.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "purchasing/orders/DataModulePedidosCompras.h"
#include "sales/CancelamentoVenda.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "service_orders/uManutOrdensServicos.h"
#include "tests/reversals/Reversoes.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"
#include "tests/support/Vigia.h"

using namespace reversoes;

namespace {

// Every reversal, each through the windows: the database as it was before the operation it
// reverses, every money row, balance and status, the customer receipt printed for a receipt
// included. A cheque cancelled or returned keeps its row, with its new status, as its history;
// a sale, service order or purchase finished through its forms and cancelled from its list keeps
// its instalments, cheques, card rows and commissions, cancelled, and gives its stock back.
TEST_F(Reversoes, EveryReversalGivesBackTheStateBeforeIt) {
    // The trailing space belongs to the sentence: cases append the next sentence straight after
    // it, as in excluido + recibo + cheque, and a startsWith test on it also requires that space
    // after the exclamation mark.
    const QString excluido = QStringLiteral("Recebimento excluído com sucesso! ");
    // One row of the table. The loop at the end of the test runs faz, stores the rows in `feito`,
    // runs desfaz, and then builds the expected state in this order: the rows read before faz, the
    // tables of `historico` replaced, and finally `ajusta` applied. Anything desfaz checks for
    // itself is in addition to that comparison.
    struct Caso {
        const char* nome;
        // Both run long after the Caso is built, so a callback made by one of the factory lambdas
        // below must copy that factory's parameters, while the test's own locals can be captured
        // by reference because they outlive the loop.
        std::function<void()> faz, desfaz;
        std::vector<const char*> historico = {};  // tables that keep the rows the operation wrote
        const char* situacao = "C";               // with this status
        std::function<void(Dinheiro&)> ajusta = {};  // what the reversal leaves otherwise
    };
    // A cancelled document keeps its instalments, cheques, card rows and commissions, cancelled.
    const std::vector<const char*> documento = {"contas_receber",      "contas_pagar",
                                                "cheques_recebidos",   "cheques_emitidos",
                                                "lancamentos_cartoes", "comissoes"};
    // The same tables plus the receipts, for documents on which money was received before the
    // cancellation: those receipts stay as history, so they too are expected with the status the
    // case names instead of disappearing.
    std::vector<const char*> comRecebimentos = documento;
    comRecebimentos.push_back("recebimentos_contas_receber");
    // The document finished in `forma` through its forms (and then `depois`), and cancelled from
    // its list: the clerk is told the money it gave back (`estorno`: where it went) and what it
    // received undone.
    const auto cancelado = [&](const char* nome, Tipo t, F forma, const char* estorno,
                               std::function<void()> depois = {}) {
        // The parameters are captured by copy since this Caso is run after the factory has
        // returned. Whether `depois` is set decides three things together: whether the extra step
        // runs, whether the sentence must go on after the money, and whether receipts are expected
        // to be kept.
        return Caso{
            nome,
            [=, this] {
                // Opens the document and then finishes it as two steps, the way a clerk would.
                // `depois` can work on instalments only because they exist once the finishing is
                // done, which is why it comes last.
                documentoAberto(t);
                finaliza(t, forma);
                if (depois) depois();
            },
            [=, this] {
                // The sentence returned by the cancellation is kept for matching, while the rows
                // it leaves are compared by the loop afterwards, so a failure shows whether the
                // wording or the data differs.
                const QString texto = cancela(t);
                // Just the shared part of the sentence is built: it opens with a space and starts
                // after the words naming the document, so one pattern fits sales, service orders
                // and purchases. For a sale in cash it ends in "estornado: R$ 100,00 saíram do
                // caixa.".
                const QString dinheiro = QStringLiteral(
                                             " com sucesso. O dinheiro foi "
                                             "estornado: %1.")
                                             .arg(QString::fromUtf8(estorno));
                // With a later receipt the money sentence is followed by one about the receipts
                // undone, so a space is required right after it and the end of the text is matched
                // separately.
                if (depois) {
                    EXPECT_TRUE(texto.contains(dinheiro + QLatin1Char(' '))) << texto.toStdString();
                    EXPECT_TRUE(texto.endsWith(QStringLiteral(" histórico em Contas a Receber.")))
                        << texto.toStdString();
                } else {
                    // With nothing received afterwards the money sentence must be the last thing
                    // said: any further note about cheques or receipts would make this fail.
                    EXPECT_TRUE(texto.endsWith(dinheiro)) << texto.toStdString();
                }
            },
            depois ? comRecebimentos : documento};
    };
    // The first instalment's key is looked up when the step runs, not when the table of cases is
    // built, because the document does not exist until the case has opened and finished it.
    const auto recebePrimeira = [&] { recebe(primeiraDoDocumento(), Forma::Dinheiro); };
    // Reads the entry number the clerk sees for a row, which the expected sentences quote in place
    // of the row's key. Table and column names are put in as text by the first arg, which fills %1
    // and %2 in one pass, and the key goes in as %3.
    const auto lancamento = [](const char* tabela, const char* chave, int id) {
        return escalar(QStringLiteral("SELECT lancamento FROM %1 WHERE %2 = %3")
                           .arg(QLatin1String(tabela), QLatin1String(chave))
                           .arg(id))
            .toString();
    };
    // The document in instalments, R$ 50,00 of them received at once (the first and R$ 10,00 of
    // the second), cancelled: the clerk is told what it undid, and the receipts of its cancelled
    // instalments stay as history that no deletion turns into a debt again.
    const auto recebidaEmParte = [&](const char* nome, Tipo t) {
        // The sale or order is of R$ 100,00 with R$ 20,00 down and two instalments of R$ 40,00.
        // The R$ 50,00 received covers the first in full and leaves R$ 10,00 for the second, so
        // the cancellation has to report R$ 40,00 and R$ 10,00 under two different entries.
        return Caso{
            nome,
            [=, this] {
                documentoAberto(t);
                finaliza(t, F::APrazo);
                // One payment spread over two instalments gives two receipts and one customer
                // receipt, which is why the sentence after the cancellation speaks of two entries
                // but of a single "recibo de código 1".
                recebeVarias("R$ 50,00", Forma::Dinheiro, "80");
            },
            [=, this] {
                // Taken before the cancellation and reused after it. The second instalment is
                // reached as primeira + 1, which relies on the two instalments of a document being
                // written with consecutive keys.
                const int primeira = primeiraDoDocumento();
                const QString texto = cancela(t);
                // A pattern used twice, once for each instalment: %1 is the entry number and %2
                // the amount. It starts with a space because it follows another sentence in both
                // places.
                const QString recebido = QStringLiteral(
                    " O que já tinha sido recebido no lançamento %1 (R$ %2) foi estornado com o "
                    "cancelamento; seus recebimentos ficam só como histórico em Contas a Receber.");
                // The customer's receipt of the payment undone goes too, and is told.
                EXPECT_TRUE(texto.endsWith(
                    recebido.arg(lancamento("contas_receber", "id_conta_receber", primeira),
                                 QStringLiteral("40,00")) +
                    QStringLiteral(" O recibo de código 1 para o cliente CIDA, de um recebimento "
                                   "desfeito, também foi excluído.") +
                    recebido.arg(lancamento("contas_receber", "id_conta_receber", primeira + 1),
                                 QStringLiteral("10,00"))))
                    << texto.toStdString();
                // A new reading taken after the cancellation, so that the attempts below are
                // compared with the cancelled state and not with the finished one. Inside this
                // lambda the name hides the factory `cancelado` declared above.
                const Dinheiro cancelado = Le();
                // Trying to delete the receipts of each cancelled instalment has to be refused:
                // otherwise the instalment would go back to being owed although its document no
                // longer exists.
                for (int id : {primeira, primeira + 1})
                    EXPECT_TRUE(excluiRecebimento(id).endsWith(
                        QStringLiteral("): Esse lançamento de contas a receber está cancelado: o "
                                       "cancelamento já desfez seus recebimentos, que ficam só "
                                       "como histórico, e ele não volta a ficar em aberto.")))
                        << dialogos.lastText().toStdString();
                // The two refusals must also leave the rows alone: a message with the right words
                // is not enough if a balance or a receipt moved before the refusal.
                EXPECT_EQ(Diferencas(cancelado, Le()), QString());
            },
            comRecebimentos};
    };

    // A finished document's cheque that returns undoes nothing: its value is owed through the
    // returned cheque, the clerk is told which document it paid, and the log keeps the sentence.
    const auto voltouDeFinalizado = [&](const char* nome, std::function<void()> faz,
                                        const char* pagou, bool adiantamento = false) {
        // The reversal here is the return itself, and the row comparison starts from `feito`
        // instead of from the state before, because the document stays finished and just the
        // cheque, and sometimes one commission, changes.
        return Caso{nome,
                    std::move(faz),
                    [=, this] {
                        // The log is opened before the action and searched after it for the
                        // sentence, so the count below concerns the step being checked.
                        const test::ArquivoDeLog log;
                        // The first arg fills %1 with what the cheque paid and the second fills %2
                        // with the document's code. For a sale the result begins "Esse cheque
                        // pagou R$ 40,00 da venda de código", followed by the code read at that
                        // moment.
                        const QString esperado =
                            QStringLiteral(
                                "Esse cheque pagou %1 de código %2, já finalizada: "
                                "esse valor fica a receber pelo cheque que voltou, em "
                                "Cheques Recebidos.")
                                .arg(QString::fromUtf8(pagou))
                                .arg(codigoAtual());
                        // The argument chooses the button of the received cheques list: false is
                        // "Cheque Voltou" and true is the cancelling. The sentence is compared
                        // whole, so an added or missing note is caught too.
                        EXPECT_EQ(noRecebido(false), esperado);
                        // Exactly one line: zero would mean the clerk's sentence left no trace,
                        // and two that the same event was logged twice.
                        EXPECT_EQ(log.linhas(esperado).size(), 1);
                    },
                    {},
                    "C",
                    [this, adiantamento](Dinheiro& d) {
                        // Discards the expected state the loop has prepared, which is the one
                        // before the document existed, and starts again from the finished
                        // document.
                        d = feito;
                        // A table's rows are held as one text, separated by spaces, each row
                        // ending in its status letter. Dropping the last character and adding
                        // another therefore changes the status of the last row and of no other:
                        // "…:40.00" plus its old letter becomes "…:40.00V".
                        QString& cheques = d[QStringLiteral("cheques_recebidos")];
                        cheques.chop(1);  // the newest, returned
                        cheques += QLatin1Char('V');
                        // The advances' commission share waits for the money again, as a
                        // returned cheque's own does.
                        if (!adiantamento) return;
                        // When the order was finished in instalments the share of its commission
                        // that belongs to the advances has a row of its own, found by the module
                        // 'OS'. This is looked up after the return has been made, when the row
                        // must still exist.
                        const QString parte =
                            escalar(QStringLiteral("SELECT id_comissao FROM comissoes WHERE "
                                                   "modulo = 'OS'"))
                                .toString();
                        // Without this stop an empty key would make the search below look for
                        // lines starting with a bare ":", match none, and leave the expectation
                        // without its change for a reason hard to find. It leaves this callback
                        // alone; the loop goes on to its comparison.
                        ASSERT_FALSE(parte.isEmpty());
                        // The table's text is split into rows, edited and joined again with the
                        // same separator, so that it stays comparable character by character with
                        // a new reading.
                        QStringList linhas = d[QStringLiteral("comissoes")].split(QLatin1Char(' '));
                        // The colon after the key is what makes the match exact: key 1 would
                        // otherwise also match the rows of 10 or 12. The last character of the row
                        // is its status, set to 'P' here.
                        for (QString& l : linhas)
                            if (l.startsWith(parte + QLatin1Char(':'))) l.back() = QLatin1Char('P');
                        d[QStringLiteral("comissoes")] = linhas.join(QLatin1Char(' '));
                    }};
    };
    // Returns a step to be run later instead of receiving right away. The payment form is copied
    // into the step because the parameter is gone by then; the rest can stay a reference.
    const auto recebeUma = [&](Forma forma) { return [&, forma] { recebe(1, forma); }; };
    // R$ 150,00 is exactly the sum of the two instalments of R$ 75,00 the loop creates, so both
    // are paid in full by one payment, with one cheque, card payment or cash entry behind two
    // receipts.
    const auto recebeDuas = [&](Forma forma) {
        return [&, forma] { recebeVarias("R$ 150,00", forma); };
    };
    // Checks just the opening of the sentence, for the cases where the comparison of the rows
    // matters more than the words that follow.
    const auto excluiUma = [&] { EXPECT_TRUE(excluiRecebimento(1).startsWith(excluido)); };
    // The newest receipt of each.
    const auto excluiDuas = [&] {
        // The numbers are the keys of the instalments, not of receipts. Instalment 2 goes first,
        // so the customer receipt of both still has a valid payment after the first round and has
        // none after the second.
        for (int id : {2, 1}) EXPECT_TRUE(excluiRecebimento(id).startsWith(excluido));
    };
    // The receipt of instalment 1 gone, what the one cheque or card payment of both made stays:
    // instalment 2 paid, its receipt, the cheque or card rows and the money they put in the cash
    // book or an account, the customer receipt of both.
    Dinheiro antesDoRecebimento;  // a case's rows before its payment
    // Must be called while both receipts still exist, before the deletion it describes: the lowest
    // receipt key is taken as that of instalment 1, and once that receipt is deleted the same
    // query would name the other one. `antes` is the reading made before the payment.
    const auto ficaOSegundo = [&](const Dinheiro& antes) {
        // Starts from the state after the payment and changes two tables; the cheque or card rows,
        // the cash book, the accounts and the customer receipts are left as they were, which is
        // how this also proves that none of them moves.
        Dinheiro d = feito;
        // Takes row 1 as it was before the payment, still owed, and leaves row 2 as paid.
        d[QStringLiteral("contas_receber")] =
            ComAsDe(feito[QStringLiteral("contas_receber")],
                    antes.at(QStringLiteral("contas_receber")), {1});
        // The replacement text is empty, so the row with this key is expected to be gone instead
        // of changed.
        d[QStringLiteral("recebimentos_contas_receber")] =
            ComAsDe(feito[QStringLiteral("recebimentos_contas_receber")], QString(),
                    {escalar(QStringLiteral("SELECT MIN(id_recebimento_conta_receber) FROM "
                                            "recebimentos_contas_receber"))
                         .toInt()});
        return d;
    };
    // Ends in a space, since in its uses the sentence about the cheque or the card payment follows
    // it directly.
    const QString recibo = QStringLiteral(
        "O recibo de código 1 para o cliente BETO, que incluía esse recebimento, foi mantido: ele "
        "também inclui recebimentos que continuam valendo. ");
    // Begins with a space because the cases put the explanation of what stays in front of it, and
    // both are shown as one text.
    const QString pergunta = QStringLiteral(" Deseja realmente excluir esse recebimento ?");
    // One cheque paid instalments 1 and 2 (R$ 150,00), open or then cleared (`naConta`: into
    // the account), and the receipt of 1 deleted: the cheque, where its money is, and the
    // receipt of 2 stay, named in the question and the sentence after, logged; "Cheque Voltou"
    // then reopens 2.
    const auto chequeDeDuas = [&](const char* nome, bool baixado, bool naConta,
                                  const char* estado) {
        // Covers three situations with one body: the cheque open, cleared into the cash book and
        // cleared into the account. They differ in the clearing step and in `estado`, the words
        // that say where the money is. After the final return both instalments are owed again, and
        // the cheque alone is kept, with status V.
        return Caso{
            nome,
            [&, baixado, naConta] {
                // Read here because the reversal needs the rows as they were before the payment,
                // and the loop's own first reading is not visible from inside a case.
                antesDoRecebimento = Le();
                // The first call builds the step and the second pair of parentheses runs it, so
                // the same step can serve as a whole case elsewhere.
                recebeDuas(Forma::Cheque)();
                // The clearing comes after the receipt, as a cheque has to exist before it can be
                // cleared. `naConta` sends the money to the account when true and to the cash book
                // when false.
                if (baixado) {
                    EXPECT_EQ(baixaRecebidoHoje(naConta),
                              QStringLiteral("Cheque recebido baixado com sucesso."));
                }
            },
            [&, estado] {
                // Built before the deletion, as ficaOSegundo needs both receipts in the table.
                const Dinheiro fica = ficaOSegundo(antesDoRecebimento);
                const test::ArquivoDeLog log;
                // The payment and the clearing may have shown dialogs of their own; emptying the
                // list makes the search for the question below depend on the deletion alone.
                dialogos.clear();
                // Named by its number, as its list shows it; what of its money pays none said.
                const QString cheque =
                    QStringLiteral(
                        "O cheque recebido número 000777 (R$ 150,00), que pagou o lançamento 1 "
                        "junto com outros, não foi desfeito e %1; agora ele cobre só R$ 75,00 de "
                        "recebimentos em Contas a Receber (lançamento 2), e os outros R$ 75,00 "
                        "dele não pagam nenhuma conta.")
                        .arg(QString::fromUtf8(estado));
                // The whole sentence in its fixed order: the deletion, then the customer receipt
                // that is kept, then the cheque that stays. The R$ 150,00 is split there as R$
                // 75,00 still covering entry 2 and R$ 75,00 paying nothing.
                EXPECT_EQ(excluiRecebimento(1), excluido + recibo + cheque);
                // The question is looked for among the texts shown, because the sentence returned
                // above is the one after the deletion and this one was shown before it.
                EXPECT_TRUE(dialogos.texts().contains(
                    QStringLiteral("Esse recebimento foi feito com o cheque recebido número "
                                   "000777 (R$ 150,00), que pagou também o lançamento 2: só esse "
                                   "recebimento é excluído, e o cheque fica, pagando esse "
                                   "lançamento.") +
                    pergunta))
                    << dialogos.texts().join(u'|').toStdString();
                // The log has to hold the part about the cheque, the one fact about the deletion
                // that the remaining rows do not explain by themselves.
                EXPECT_EQ(log.linhas(cheque).size(), 1);
                // Compared in the middle of the case, before the return below changes the rows
                // again; the loop's comparison afterwards sees just the last state.
                EXPECT_EQ(Diferencas(fica, Le()), QString());
                // After the clearing undone, if it was cleared.
                EXPECT_TRUE(noRecebido(false).contains(
                    QStringLiteral("o recebimento feito com esse cheque foi desfeito: o "
                                   "lançamento 2 voltou a ficar em aberto em Contas a Receber."),
                    Qt::CaseInsensitive))
                    << dialogos.lastText().toStdString();
            },
            {"cheques_recebidos"},
            "V"};
    };
    // Paid by an open issued cheque, the document's cancellation deletes it and names it, and
    // the commission by its document's kind (`nome`), as the lists of several do.
    const auto comissaoComChequeProprio = [&](const char* caso, Tipo t, const char* cancelada,
                                              const char* nome) {
        // The commission comes from a document finished in cash, and the cheque that pays it is
        // still open, so cancelling the document can remove the cheque without any money to bring
        // back from the bank. The commission row is kept as cancelled, while no issued cheque is
        // expected to remain.
        return Caso{caso,
                    [=, this] {
                        documentoAberto(t);
                        finaliza(t, F::AVista);
                        // Pays the commissions that exist with a cheque of this number, the number
                        // the final sentence must quote.
                        pagaTodasComCheque("700005");
                    },
                    [=, this] {
                        const QString texto = cancela(t);
                        // The start and the end are matched apart and the words between them are
                        // left open: this case is about how the commission and its cheque are
                        // named, and the amounts given back are covered by the plain
                        // cancellations.
                        EXPECT_TRUE(texto.startsWith(QString::fromUtf8(cancelada) +
                                                     QStringLiteral(" com sucesso. O dinheiro foi "
                                                                    "estornado: ")))
                            << texto.toStdString();
                        // Two values are filled in: the kind of document, which also has to agree
                        // with "da" before it, and the document's code as it stands after the
                        // cancellation.
                        EXPECT_TRUE(texto.endsWith(
                            QStringLiteral("saíram do caixa. O pagamento da comissão da %1 %2 ao "
                                           "vendedor/funcionário 30/ANA foi desfeito e o cheque "
                                           "emitido número 700005 que o pagou foi excluído.")
                                .arg(QString::fromUtf8(nome))
                                .arg(codigoAtual())))
                            << texto.toStdString();
                    },
                    {"comissoes"}};
    };
    // Shared by several cases. Each one that reads it assigns it first, in its operation or
    // earlier in its reversal, so no value is carried from one case to the next.
    Dinheiro antesDaBaixa;  // a case's rows before a cheque was cleared
    // One open cheque paid instalments 1 and 2 (R$ 150,00), and both receipts deleted: the cheque
    // stays open, good money that pays nothing, as the clerk is told. "Baixar" then clears it into
    // the cash book or the account (`naConta`), its one credit the only row that moves; cancelled
    // (or, from the account, deleted) the clearing goes, and the clerk is told, in the question
    // and after, that the money came in and the program now reads that much less.
    const auto chequeQueNaoPaga = [&](const char* nome, bool naConta) {
        // Follows one cheque through three states, each compared in full: open and paying nothing,
        // cleared, and removed. `naConta` also selects the way out, the account going with the
        // deletion and the cash book with the cancelling.
        return Caso{
            nome,
            [&] {
                // Needed later as the base of the open state, in which both instalments are owed
                // as if the payment had never been made.
                antesDoRecebimento = Le();
                recebeDuas(Forma::Cheque)();
            },
            [&, naConta] {
                const test::ArquivoDeLog log;
                // The sentence of the first deletion is not compared here; what interests this
                // case is the second, after which the cheque pays no instalment at all.
                excluiRecebimento(1);
                // The text has to tell that the full R$ 150,00 now pays nothing, and also that
                // this money will still come in when the cheque is cleared, which is why the
                // cheque is not simply forgotten.
                EXPECT_EQ(
                    excluiRecebimento(2),
                    excluido + QStringLiteral(
                                   "O recibo de código 1 para o cliente BETO, que incluía esse "
                                   "recebimento, também foi excluído. O cheque recebido número "
                                   "000777 (R$ 150,00), que pagou o lançamento 2 junto com outros, "
                                   "não foi desfeito e continua em aberto: os R$ 150,00 dele "
                                   "entram no caixa ou na conta quando ele for baixado em Cheques "
                                   "Recebidos; agora ele não cobre nenhum recebimento em Contas a "
                                   "Receber, e os R$ 150,00 dele não pagam nenhuma conta."));
                // Every receipt undone, the instalments owed as before; the cheque open.
                Dinheiro aberto = antesDoRecebimento;
                // The one table taken from after the payment: the cheque exists and keeps its open
                // status although nothing points to it any more.
                aberto[QStringLiteral("cheques_recebidos")] =
                    feito[QStringLiteral("cheques_recebidos")];
                // Proves that the second deletion undid the receipts and the customer receipt
                // without touching the cheque, before the clearing below adds its own changes.
                EXPECT_EQ(Diferencas(aberto, Le()), QString());

                // Its status is its own: never returned, it is cleared.
                antesDaBaixa = Le();
                // A cheque whose receipts were deleted by hand is not a returned one, so its
                // clearing has to be accepted here, in contrast with the cases where the cheque
                // came back and the clearing is refused.
                EXPECT_EQ(baixaRecebidoHoje(naConta),
                          QStringLiteral("Cheque recebido baixado com sucesso."));
                // The key is needed as text because the expected rows below carry it, both as the
                // row's own key and as the link from the money entry.
                const QString cheque =
                    escalar(QStringLiteral("SELECT MAX(id_cheque_recebido) FROM cheques_recebidos"))
                        .toString();
                // Starts from the rows before the clearing, so that each of the tables changed
                // below is an explicit part of what a clearing may do.
                Dinheiro baixado = antesDaBaixa;
                // The loop emptied the table and this case wrote a single cheque, so the table's
                // whole text can be replaced by one row: key, amount and the status B of a cleared
                // cheque.
                baixado[QStringLiteral("cheques_recebidos")] = cheque + QStringLiteral(":150.00B");
                if (naConta) {
                    // The account's key is looked up by its short name, since the balance row
                    // starts with that key.
                    const QString conta = escalar(QStringLiteral("SELECT id_conta FROM contas "
                                                                 "WHERE apelido = 'PRINCIPAL'"))
                                              .toString();
                    // A credit in the account is expected as one row: the newest key, the amount
                    // and, after the slash, the key of the cheque it came from. The assignment
                    // replaces the whole table, which was empty before.
                    baixado[QStringLiteral("lancamentos_contas")] =
                        escalar(QStringLiteral("SELECT MAX(id_lancamento_conta) FROM "
                                               "lancamentos_contas"))
                            .toString() +
                        QStringLiteral(":150.00/") + cheque;
                    // Works because the loop sets every balance to zero before a case: the
                    // account's row reads key:0.00 and becomes key:150.00, while the rows of other
                    // accounts stay as they are.
                    baixado[QStringLiteral("contas")].replace(conta + QStringLiteral(":0.00"),
                                                              conta + QStringLiteral(":150.00"));
                } else {
                    // In the cash book the single row holds the key, C for a credit, the amount,
                    // today's date, and the module CHERE followed directly by the cheque's key.
                    // The three values are filled in one call, in the order %1, %2, %3.
                    baixado[QStringLiteral("caixa")] =
                        QStringLiteral("%1:C150.00/%2/CHERE%3")
                            .arg(escalar(QStringLiteral("SELECT MAX(id_caixa) FROM caixa"))
                                     .toString(),
                                 hoje.toString(Qt::ISODate), cheque);
                }
                // The clearing must have written one credit and changed the cheque's status, and
                // nothing else: the instalments stay owed, since clearing the cheque does not pay
                // them again.
                EXPECT_EQ(Diferencas(baixado, Le()), QString());

                // These short pieces are shared by the question and by the final sentence, so that
                // both are checked to name the same place for the money.
                const QString onde =
                    naConta ? QStringLiteral("na conta PRINCIPAL") : QStringLiteral("no caixa");
                // Leaves %1 open for the verb. The question speaks of what will happen and gets
                // "ficará"; the sentence afterwards speaks of what has happened and gets "fica".
                // The program reads less than the bank or the drawer because the credit is removed
                // although the money came in.
                const QString saldo =
                    naConta ? QStringLiteral(
                                  "o saldo da conta PRINCIPAL no programa %1 R$ 150,00 "
                                  "abaixo do saldo do banco")
                            : QStringLiteral(
                                  "o saldo do caixa no programa %1 R$ 150,00 abaixo do "
                                  "dinheiro da gaveta");
                // Both texts must name the action really taken: the account case deletes the
                // cheque from its list and the cash book case cancels it.
                const QString feitoNaLista =
                    naConta ? QStringLiteral("excluído") : QStringLiteral("cancelado");
                // The four values go in with one arg call, so text that was just inserted is not
                // searched again for markers. The first sentence tells of the clearing undone and
                // the second of the difference it leaves.
                const QString nota =
                    QStringLiteral(
                        "A baixa do cheque recebido número 000777 foi desfeita: R$ "
                        "150,00 saíram %1. O cheque recebido número 000777, que pagou "
                        "contas a receber de uma vez, foi %2, mas ele já tinha sido "
                        "baixado e esse dinheiro está %3: %4.")
                        .arg(naConta ? QStringLiteral("da conta PRINCIPAL")
                                     : QStringLiteral("do caixa"),
                             feitoNaLista, onde, saldo.arg(QStringLiteral("fica")));
                // Hides the outer `pergunta` on purpose of this block: it is the warning placed
                // before the list's usual question, and ends in a space because that question
                // follows.
                const QString pergunta =
                    QStringLiteral(
                        "O cheque recebido número 000777, que pagou contas a receber "
                        "de uma vez, já foi baixado e esse dinheiro está %1: %2, %3. ")
                        .arg(onde, feitoNaLista, saldo.arg(QStringLiteral("ficará")));
                // The clearing showed its own messages; they are dropped so that the question
                // sought below comes from the removal.
                dialogos.clear();
                // The deletion gives back the texts it showed, of which the last is the result and
                // has to end with the note; the cancelling gives back its result directly, and
                // that is the note alone.
                if (naConta) {
                    const QStringList textos = excluiRecebido();
                    EXPECT_TRUE(textos.last().endsWith(nota)) << textos.join(u'|').toStdString();
                } else {
                    EXPECT_EQ(noRecebido(true), nota);
                }
                // The usual question differs between the two buttons, the deletion adding a
                // warning about what refers to the cheque, so the expected text is put together by
                // case and must match one shown text completely.
                EXPECT_TRUE(dialogos.texts().contains(
                    pergunta +
                    (naConta ? QStringLiteral("Excluindo o cheque todas as referências referente "
                                              "a esse cheque serão excluídos/estornados. Deseja "
                                              "realmente excluir esse cheque ?")
                             : QStringLiteral("Deseja realmente cancelar esse cheque ?"))))
                    << dialogos.texts().join(u'|').toStdString();
                // Just the second sentence is looked up in the log. The search for "O cheque" with
                // a capital letter skips "A baixa do cheque" at the beginning, so the text
                // compared starts at "O cheque recebido número 000777, que pagou".
                EXPECT_EQ(log.linhas(nota.mid(nota.indexOf(QStringLiteral("O cheque")))).size(), 1);
            },
            naConta ? std::vector<const char*>{} : std::vector<const char*>{"cheques_recebidos"}};
    };
    // The commission of the newest received cheque.
    const auto comissaoDoCheque = [] {
        // Found through the cheque and not through the document, because a sale by cheques has a
        // commission for each cheque. It has to be asked while the cheque in question is still the
        // newest in the table.
        return escalar(QStringLiteral("SELECT id_comissao FROM comissoes WHERE modulo = 'CHERE' "
                                      "AND id_modulo = (SELECT MAX(id_cheque_recebido) FROM "
                                      "cheques_recebidos)"))
            .toString();
    };
    // The payable a returned cheque of a purchase order left, cancelled with the order.
    const auto dividaCancelada = [](Dinheiro& d) {
        // This payable is born during the reversal, when the cheque returns, so it is not in the
        // rows read after the operation and the loop's history step cannot supply it. It is added
        // at the end, after a space, as a cancelled row with nothing paid, because its key is the
        // newest.
        d[QStringLiteral("contas_pagar")] +=
            QStringLiteral(" %1:C0.00/0.00/0.00/-")
                .arg(escalar(QStringLiteral("SELECT id_conta_pagar FROM contas_pagar WHERE "
                                            "modulo = 'CHEEM'"))
                         .toString());
    };
    // The entry number of the payable a returned cheque of a purchase order left.
    const auto dividaDoCheque = [] {
        // Relies on there being at most one payable with the module 'CHEEM', which holds since the
        // loop empties the table before each case and a case returns one issued cheque of its
        // order.
        return escalar(QStringLiteral("SELECT lancamento FROM contas_pagar WHERE modulo = 'CHEEM'"))
            .toString();
    };
    // The number of the purchase order's cheque that returned, as its list shows it.
    const auto chequeQueVoltou = [] {
        // The payable keeps the key of the returned cheque in id_modulo, and that leads back to
        // the cheque's number. The number is trimmed so that it can be put in a sentence without
        // padding.
        return escalar(QStringLiteral("SELECT TRIM(numero) FROM cheques_emitidos WHERE modulo = "
                                      "'PCFCH' AND id_cheque_emitido = (SELECT MAX(id_modulo) "
                                      "FROM contas_pagar WHERE modulo = 'CHEEM')"))
            .toString();
    };
    // A purchase order by cheques, one returned, its payable paid by an issued cheque (number
    // 000123) the bank then cleared, and the order cancelled or deleted: the cheque goes with its
    // clearing debit though the bank paid the supplier, and the clerk is told the account now
    // reads more than the bank, in the sentence after the money it gave back; logged.
    const auto pedidoComChequeCompensado = [&](const char* nome, bool cancelar) {
        // One body for the deletion and for the cancellation of the order, which differ in what
        // remains: deleted, the payable, its payment and the cheques are gone; cancelled, they
        // stay as history. The money that moves is the same in both.
        return Caso{
            nome,
            [&] {
                // The order is of R$ 100,00: R$ 20,00 in cash and two cheques of R$ 40,00. One
                // cheque is returned, which creates a payable of R$ 40,00; that is paid by a new
                // cheque, and the bank then clears it.
                documentoAberto(Tipo::PedidoCompra);
                finaliza(Tipo::PedidoCompra, F::Cheque);
                noEmitido(false);
                // The key of the new payable is read from the table, since it was created by the
                // return a moment ago and cannot be known beforehand.
                paga(escalar(QStringLiteral("SELECT id_conta_pagar FROM contas_pagar WHERE "
                                            "modulo = 'CHEEM'"))
                         .toInt(),
                     Forma::Cheque);
                // The clearing has to come last: it is what takes the R$ 40,00 out of the account,
                // and so what makes the program and the bank disagree once the cheque is removed.
                EXPECT_EQ(baixaEmitido(), QStringLiteral("Cheque emitido baixado com sucesso."));
            },
            [&, cancelar] {
                const test::ArquivoDeLog log;
                // The entry number and the cheque's number are read before the order goes, because
                // deleting the order takes both rows away and the expected sentences still have to
                // quote them.
                const QString divida = dividaDoCheque();
                const QString voltou = chequeQueVoltou();
                // The program gives the R$ 40,00 back to its own account although the bank has
                // paid them out, so its balance ends R$ 40,00 above the bank's. The verb at %2
                // follows the action taken on the order.
                const QString compensado =
                    QStringLiteral(
                        "O cheque emitido número 000123, que pagou o lançamento %1 de Contas a "
                        "Pagar, foi %2, mas o banco já o tinha compensado e esse dinheiro está com "
                        "o "
                        "fornecedor: o saldo da conta PRINCIPAL no programa fica R$ 40,00 acima do "
                        "saldo do banco.")
                        .arg(divida,
                             cancelar ? QStringLiteral("cancelado") : QStringLiteral("excluído"));
                // The two actions return their final sentence in the same way, so everything after
                // this point can be compared with a single expression.
                const QString texto =
                    cancelar ? cancela(Tipo::PedidoCompra) : exclui(Tipo::PedidoCompra);
                // Compared in full because the order of the parts matters: the down payment given
                // back, the payable of the returned cheque, the clearing undone, and then the
                // warning about the balance. When cancelled, one more sentence tells that the
                // payments stay as history.
                EXPECT_EQ(
                    texto,
                    (cancelar ? QStringLiteral("Pedido de compra cancelado com sucesso.")
                              : QStringLiteral("Pedido excluído com sucesso.")) +
                        QStringLiteral(" O dinheiro foi estornado: R$ 20,00 voltaram ao caixa. O "
                                       "lançamento %1 de Contas a Pagar, do cheque emitido "
                                       "número %2 que voltou, foi %3. A baixa do cheque emitido "
                                       "número 000123 foi desfeita: R$ 40,00 voltaram à conta "
                                       "PRINCIPAL. ")
                            .arg(divida, voltou,
                                 cancelar ? QStringLiteral("cancelado junto")
                                          : QStringLiteral("excluído junto com o que já tinha "
                                                           "sido pago nele (R$ 40,00)")) +
                        compensado +
                        (cancelar ? QStringLiteral(" O que já tinha sido pago no lançamento %1 (R$ "
                                                   "40,00) foi estornado com o cancelamento; seus "
                                                   "pagamentos ficam só como histórico em Contas a "
                                                   "Pagar.")
                                        .arg(divida)
                                  : QString()));
                // The warning is logged once, without the sentences around it, so that the
                // difference between program and bank can still be explained later.
                EXPECT_EQ(log.linhas(compensado).size(), 1);
            },
            cancelar ? std::vector<const char*>{"contas_pagar", "cheques_emitidos"}
                     : std::vector<const char*>{},
            "C",
            [this, cancelar](Dinheiro& d) {
                // Cancelled, its payable keeps its payment as history.
                if (cancelar)
                    d[QStringLiteral("pagamentos_contas_pagar")] =
                        feito[QStringLiteral("pagamentos_contas_pagar")];
            }};
    };
    // The one issued cheque (number 000123) of several payables stays whatever undoes one of
    // them: the clerk is told its status, what the bank paid or will pay, and the payments it
    // still makes, logged. `pagoJunto` is the other payable it paid, `pagamentoJunto` that
    // payment and `chequeJunto` the cheque, read after it was written.
    qint64 pagoJunto = 0, pagamentoJunto = 0, chequeJunto = 0;
    // To be called once the shared cheque has been written: it fills the three variables that the
    // check of the remaining rows uses. They are locals of the test, set again by each case that
    // needs them.
    const auto leJunto = [&] {
        // The number is unique at this point, since the tables are emptied before each case and
        // the cheques of the order have numbers of their own.
        chequeJunto = escalar(QStringLiteral("SELECT id_cheque_emitido FROM cheques_emitidos "
                                             "WHERE numero = '000123'"))
                          .toInt();
        // Which of the payables 11 and 12 was paid along with the order's is not fixed by the
        // case, so it is found by looking for the one with an amount paid. If both were paid this
        // gives 11.
        pagoJunto = escalar(QStringLiteral("SELECT MIN(id_conta_pagar) FROM contas_pagar WHERE "
                                           "id_conta_pagar IN (11, 12) AND valor_pago > 0"))
                        .toInt();
        // The payment is found through its payable, which has a single payment in these cases.
        pagamentoJunto = escalar(QStringLiteral("SELECT id_pagamento_conta_pagar FROM "
                                                "pagamentos_contas_pagar WHERE id_conta_pagar = "
                                                "%1")
                                     .arg(pagoJunto))
                             .toInt();
    };
    // How the cleared cheque of R$ `valor` stands, and the payments it still makes.
    const auto baixado = [](const char* valor, const QString& cobre) {
        // The middle and end of the sentence about a cleared cheque, beginning with a space
        // because it is joined to the cheque's name. The amount and the cover are filled together;
        // the same words serve the cheques of R$ 190,00 and of R$ 300,00.
        return QStringLiteral(
                   " continua baixado: o banco já pagou os %1 dele ao fornecedor, da "
                   "conta PRINCIPAL; agora ele %2.")
            .arg(QString::fromUtf8(valor), cobre);
    };
    // What stays of the payments it made: the other payable paid, its payment, the cheque with
    // its clearing debit.
    const auto ficaOutro = [&](Dinheiro& d) {
        // Puts single rows of the state after the operation back into an expectation that says
        // they are gone or cancelled. It needs leJunto to have run, because the three keys choose
        // the rows.
        d[QStringLiteral("contas_pagar")] = ComAsDe(
            d[QStringLiteral("contas_pagar")], feito[QStringLiteral("contas_pagar")], {pagoJunto});
        // The payment that stands is brought back alone; the payment that was undone is left as
        // the expectation already has it.
        d[QStringLiteral("pagamentos_contas_pagar")] =
            ComAsDe(d[QStringLiteral("pagamentos_contas_pagar")],
                    feito[QStringLiteral("pagamentos_contas_pagar")], {pagamentoJunto});
        // The cheque is brought back with its cleared status, since a cheque that paid something
        // else too must not be cancelled along with one of its payments.
        d[QStringLiteral("cheques_emitidos")] =
            ComAsDe(d[QStringLiteral("cheques_emitidos")],
                    feito[QStringLiteral("cheques_emitidos")], {chequeJunto});
        // Here the whole tables are taken, not single rows: the clearing debit stays for the full
        // amount of the cheque, so neither the account entries nor the balances may change.
        for (const char* t : {"lancamentos_contas", "contas"})
            d[QString::fromLatin1(t)] = feito[QString::fromLatin1(t)];
    };
    // The question "Excluir um Pagamento" asked, with what it says first of the cheque (`antes`,
    // empty for none); every text shown on failure.
    const auto perguntou = [&](const QString& antes) {
        // The match is against complete texts of the list, so calling it with an empty `antes`
        // also shows that the usual question was asked without any words about a shared cheque in
        // front.
        const QString pergunta = QStringLiteral("Deseja realmente excluir esse pagamento ?");
        EXPECT_TRUE(dialogos.texts().contains(antes.isEmpty() ? pergunta : antes + u' ' + pergunta))
            << dialogos.texts().join(u'|').toStdString();
    };
    // The common beginning of two questions: while another payment stands the text goes on naming
    // its entry, and for the last payment it goes on with the words for several entries.
    const QString pagoComCheque = QStringLiteral(
        "Esse pagamento foi feito com o cheque emitido número 000123 (R$ 300,00), que pagou ");
    const QString ficaPagando12 = pagoComCheque + QStringLiteral(
                                                      "também o lançamento 12: só esse pagamento "
                                                      "é excluído, e o cheque fica, pagando esse "
                                                      "lançamento.");
    // A purchase order by cheques, one returned, its payable paid with payable 11 or 12 by one
    // issued cheque the bank then cleared, the order deleted or cancelled: the payable goes with
    // it, named first, and the cheque stays, named after.
    const auto pedidoComChequeDeVarias = [&](const char* nome, bool cancelar) {
        // Differs from the case above in that the cheque also pays a payable that has nothing to
        // do with the order. The cheque therefore has to survive the order, and no difference with
        // the bank arises, as the debit stays too.
        return Caso{
            nome,
            [&] {
                documentoAberto(Tipo::PedidoCompra);
                finaliza(Tipo::PedidoCompra, F::Cheque);
                noEmitido(false);
                // R$ 190,00 is the R$ 40,00 of the returned cheque plus one payable of R$ 150,00,
                // so the cheque pays two entries completely and leaves the remaining payable open.
                pagaVariasComCheque("R$ 190,00");
                EXPECT_EQ(baixaEmitido(), QStringLiteral("Cheque emitido baixado com sucesso."));
                // Called after the payment, and before the order is touched, while the rows it
                // looks for are certain to be there.
                leJunto();
            },
            [&, cancelar] {
                const test::ArquivoDeLog log;
                // Read first, as the deletion of the order removes the payable this number comes
                // from.
                const QString divida = dividaDoCheque();
                // After the order is gone the cheque of R$ 190,00 covers R$ 150,00, the other
                // payable. The entry number is read from the table, since which of the two
                // payables it is was not fixed.
                const QString junto =
                    baixado("R$ 190,00",
                            QStringLiteral("cobre só R$ 150,00 de pagamentos em Contas a Pagar "
                                           "(lançamento %1)")
                                .arg(lancamento("contas_pagar", "id_conta_pagar", int(pagoJunto))));
                // The cheque is introduced differently in the two actions: a deletion has to say
                // that it was not undone, while the cancellation has already said so in the
                // sentence before and here just names it.
                const QString cheque =
                    cancelar ? QStringLiteral("O cheque emitido número 000123 (R$ 190,00)") + junto
                             : QStringLiteral(
                                   "O cheque emitido número 000123 (R$ 190,00), que "
                                   "pagou o lançamento %1 junto com outros, não foi "
                                   "desfeito e")
                                       .arg(divida) +
                                   junto;
                // The common start, up to "foi ", which the two branches below complete with
                // "cancelado junto" or "excluído junto". The R$ 20,00 are the down payment and the
                // one amount given back here.
                const QString inicio =
                    QStringLiteral(
                        " O dinheiro foi estornado: R$ 20,00 voltaram ao caixa. O "
                        "lançamento %1 de Contas a Pagar, do cheque emitido número %2 "
                        "que voltou, foi ")
                        .arg(divida, chequeQueVoltou());
                // For the cancelled order the R$ 40,00 paid are said to continue in the cheque,
                // and not to have been given back, because the cheque still carries that money.
                EXPECT_EQ(
                    cancelar ? cancela(Tipo::PedidoCompra) : exclui(Tipo::PedidoCompra),
                    cancelar
                        ? QStringLiteral("Pedido de compra cancelado com sucesso.") + inicio +
                              QStringLiteral("cancelado junto. O que já tinha sido pago no "
                                             "lançamento %1 (R$ 40,00) continua no cheque emitido "
                                             "número 000123, que pagou vários lançamentos de uma "
                                             "vez e não foi desfeito; seus pagamentos ficam só "
                                             "como histórico em Contas a Pagar. ")
                                  .arg(divida) +
                              cheque
                        : QStringLiteral("Pedido excluído com sucesso.") + inicio +
                              QStringLiteral("excluído junto com o que já tinha sido "
                                             "pago nele (R$ 40,00). ") +
                              cheque);
                // Just the part about the cheque is expected in the log, in one line, with the
                // same words the clerk saw.
                EXPECT_EQ(log.linhas(cheque).size(), 1);
            },
            cancelar ? std::vector<const char*>{"contas_pagar", "cheques_emitidos"}
                     : std::vector<const char*>{},
            "C",
            [&, cancelar](Dinheiro& d) {
                // Has to come after the loop's history step: when cancelled, that step marks both
                // payables and cheques tables as cancelled, and this brings back the other payable
                // and the shared cheque as they were, paid and cleared.
                ficaOutro(d);
                // Cancelled, its payable keeps its payment as history.
                if (cancelar)
                    d[QStringLiteral("pagamentos_contas_pagar")] =
                        feito[QStringLiteral("pagamentos_contas_pagar")];
            }};
    };
    // A sale's returned cheque whose commission was paid to the seller (in cash, or `cheque`: by an
    // issued cheque the bank then cleared), cancelled: its write-off takes the
    // payment and its money row with it, named in the question before (`pergunta`, after "esse
    // pagamento será desfeito e ") and in the sentence after (`nota`), logged; %1 is the sale's
    // code, %2 the commission. `dinheiro`: the rows the payment's money leaves as they were.
    const auto comissaoPaga = [&](const char* nome, bool cheque, const char* nota,
                                  const char* pergunta, std::function<void(Dinheiro&)> dinheiro) {
        // `dinheiro` is the part that differs between the two uses: paid in cash, the row of the
        // cash book goes; paid by cheque, the issued cheque goes and the account returns to its
        // earlier state. Everything else is expected in the same way for both.
        return Caso{
            nome,
            [&, cheque] {
                // A commission on a cheque waits for the cheque's money, so the sale's newest
                // cheque is cleared first and its commission can then be paid. The return at the
                // end of this step comes with the commission already paid, which is the situation
                // to be examined.
                documentoAberto(Tipo::Venda);
                finaliza(Tipo::Venda, F::Cheque);
                EXPECT_EQ(baixaRecebidoHoje(false),
                          QStringLiteral("Cheque recebido baixado com sucesso."));
                naComissoes([&](TfManutComissoes& f) {
                    // Selects the row the buttons of the form will act on. Were it not found, the
                    // click below would act on whatever row was current, so the step stops here
                    // instead.
                    ASSERT_TRUE(DmComissoes().CdsComissoes->locate(QStringLiteral("ID_COMISSAO"),
                                                                   comissaoDoCheque().toInt()));
                    // Registered before the button is pressed, because the click does not come
                    // back until the modal dialog is closed; a handler added afterwards would be
                    // too late.
                    dialogos.onModal([cheque](QDialog& d) {
                        // The cast to a reference throws if another dialog opens, so a change in
                        // the order of the dialogs shows up here and not as a wrong payment.
                        auto& p = dynamic_cast<TfTelaFormaPagamentoComissao&>(d);
                        // The position in the list decides the way of paying: 2 leads on to the
                        // cheque dialog, 0 takes the money from the cash book.
                        p.cbFormaPagamento->setCurrentIndex(cheque ? 2 : 0);  // CHEQUE, CAIXA
                        p.btnConfirmar->click();
                    });
                    // Registered second because the cheque dialog opens second. It is added just
                    // for a payment by cheque: with cash that dialog does not appear and the
                    // handler would be left over.
                    if (cheque)
                        dialogos.onModal([](QDialog& d) {
                            auto& ch = dynamic_cast<TfPagamentosVendedoresCheque&>(d);
                            // This code is how the later sentences name the cheque, "cheque
                            // emitido de código 40", since no number is typed for it here.
                            ch.edCodigo->setText(QStringLiteral("40"));
                            ch.btnGravar->click();
                        });
                    // Opens the dialogs the handlers above are waiting for, in the same order, and
                    // returns when they are closed.
                    f.btnPagar->click();
                });
                // If the payment failed, the rest of the step would build a different situation
                // and the later messages would mislead, so the step ends here.
                ASSERT_EQ(dialogos.lastText(), QStringLiteral("Comissão paga com sucesso."));
                if (cheque) {
                    // The account as it was before the bank paid the cheque. Undoing that clearing
                    // must bring the balance back to this, and the expectation passed for the
                    // cheque case uses it.
                    antesDaBaixa = Le();
                    EXPECT_EQ(baixaEmitido(),
                              QStringLiteral("Cheque emitido baixado com sucesso."));
                }
                // The cheque comes back with its commission already paid. The payment stays in
                // place for now; `feito` is read after this, with the returned cheque and the paid
                // commission together.
                noRecebido(false);
            },
            [&, nota, pergunta] {
                const test::ArquivoDeLog log;
                // The amount is read from the commission's row and formatted by the program's own
                // function, before the cancellation, so that the expected sentences do not depend
                // on an amount written in the test.
                const QString valor = report::currencyText(
                    escalar(QStringLiteral("SELECT valor FROM comissoes WHERE id_comissao = %1")
                                .arg(comissaoDoCheque()))
                        .toCurrency());
                const QString codigo = QString::number(codigoAtual());
                // The two parts are joined first and the markers filled afterwards, so that %1 and
                // %2 in the text given by the case are replaced by the same code and amount as
                // those in the fixed part.
                const QString depois =
                    QString(QStringLiteral("Esse cheque voltou e ficava a receber por R$ 40,00 da "
                                           "venda de código %1, já finalizada: cancelado, esse "
                                           "valor deixa de ser cobrado. ") +
                            QString::fromUtf8(nota))
                        .arg(codigo, valor);
                // The cancelling is run first and gives back its final sentence; the question
                // shown on the way is checked afterwards, from the recorded dialogs.
                EXPECT_EQ(noRecebido(true), depois);
                EXPECT_EQ(log.linhas(depois).size(), 1);
                // The question has to announce beforehand the same two things: that the R$ 40,00
                // will no longer be charged, and what becomes of the commission's payment. Code
                // and amount appear in it more than once and are filled by the same call.
                EXPECT_TRUE(dialogos.texts().contains(
                    QString(QStringLiteral("Esse cheque voltou e fica a receber por R$ 40,00 da "
                                           "venda de código %1, já finalizada: se for cancelado, "
                                           "esse valor deixa de ser cobrado e não há como "
                                           "desfazer. A comissão do documento %1 já foi paga ao "
                                           "vendedor/funcionário 30/ANA (%2): esse pagamento "
                                           "será desfeito e ") +
                            QString::fromUtf8(pergunta) +
                            QStringLiteral(" Deseja realmente cancelar esse cheque ?"))
                        .arg(codigo, valor)))
                    << dialogos.texts().join(u'|').toStdString();
            },
            {},
            "C",
            [&, dinheiro](Dinheiro& d) {
                // The sale stays finished, so the state after the operation is the base and not
                // the one before the sale.
                d = feito;
                // The returned cheque is the newest, hence the last row, and its last character is
                // its status: V becomes C.
                QString& cheques = d[QStringLiteral("cheques_recebidos")];
                cheques.chop(1);
                cheques += QLatin1Char('C');
                QStringList linhas = d[QStringLiteral("comissoes")].split(QLatin1Char(' '));
                // The commission follows its cheque: as the value will no longer be charged, no
                // commission is due on it. The row is kept and its status alone changes.
                for (QString& l : linhas)
                    if (l.startsWith(comissaoDoCheque() + QLatin1Char(':')))
                        l.back() = QLatin1Char('C');
                d[QStringLiteral("comissoes")] = linhas.join(QLatin1Char(' '));
                // The payment and its money row gone.
                d[QStringLiteral("pagamentos_vendedores")].clear();
                // Runs last so that it can replace whole tables, without any of the changes above
                // overwriting what it sets.
                dinheiro(d);
            }};
    };
    // Two commissions paid by one issued cheque (open, or cleared: `baixado`), each undone in
    // turn by cancelling its sale (`pelaVenda`) or on the commission list: the cheque stays with
    // the other payment, named with its status, where the bank's money is and what it still
    // pays, logged, and every other row stays as it was; the list's question says so first. Once
    // it pays nothing it is cancelled from its own list, a cleared one telling that the account in
    // the program then reads more than the bank's.
    const auto chequeDeComissoes = [&](const char* nome, bool baixado, bool pelaVenda) {
        // Four situations from two switches. Undone through the sale, the sale's cash goes back
        // too; undone on the commission list, just the commission and its payment change. In both
        // the shared cheque has to outlive the first undoing and becomes free to cancel after the
        // second.
        return Caso{
            nome,
            [=, this] {
                if (pelaVenda) {
                    // Two equal sales of R$ 100,00 with a commission of R$ 10,00 each, which gives
                    // the R$ 20,00 of the cheque that pays both.
                    for (int i = 0; i < 2; ++i) {
                        documentoAberto(Tipo::Venda);
                        finaliza(Tipo::Venda, F::AVista);
                    }
                    pagaTodasComCheque("700001");
                } else {
                    pagaComissoesComCheque();
                }
                // Cleared last, when the cheque exists with both payments on it. From here on its
                // money has left the account.
                if (baixado) {
                    EXPECT_EQ(baixaEmitido(),
                              QStringLiteral("Cheque emitido baixado com sucesso."));
                }
            },
            [=, this] {
                const test::ArquivoDeLog log;
                // The cheque is named by its number when it has one and by its code when it does
                // not, so the expected words depend on how it was written.
                const QString cheque =
                    pelaVenda ? QStringLiteral("número 700001") : QStringLiteral("de código 40");
                // The code of the newest sale, from which the other follows by subtracting one. It
                // is used just for the way through the sales.
                const qint64 segunda = codigoAtual();
                // Position 0 is undone first and position 1 second. For the sales that means the
                // newest first; for the commissions written directly it means V1 and then V2.
                const QStringList documentos =
                    pelaVenda ? QStringList{QString::number(segunda), QString::number(segunda - 1)}
                              : QStringList{QStringLiteral("V1"), QStringLiteral("V2")};
                // An open cheque and a cleared one leave the money in different places: still in
                // the account until the cheque is deposited, or already with the person paid. The
                // sentence must say which, since the clerk would act differently.
                const QString estado =
                    baixado ? QStringLiteral(
                                  "continua baixado: o banco já pagou os R$ 20,00 dele "
                                  "ao vendedor/funcionário, da conta PRINCIPAL")
                            : QStringLiteral(
                                  "continua em aberto: o banco ainda não o pagou, e "
                                  "quando o vendedor/funcionário o depositar os R$ "
                                  "20,00 sairão da conta PRINCIPAL");
                // What comes before the commission's sentence: the cancellation of the sale also
                // tells of its R$ 100,00, while the list announces just the commission.
                const QString prefixo = pelaVenda
                                            ? QStringLiteral(
                                                  "Venda cancelada com sucesso. O dinheiro foi "
                                                  "estornado: R$ 100,00 saíram do caixa. ")
                                            : QStringLiteral("Comissão cancelada com sucesso. ");
                // Commission `i` undone; the cheque's sentence, which must be logged.
                const auto desfaz = [&](int i, const QString& cobre) {
                    // `cobre` is what the cheque still pays after this step: R$ 10,00 after the
                    // first undoing and nothing after the second.
                    const QString fica =
                        QStringLiteral(
                            "O cheque emitido %1 (R$ 20,00), que pagou essa comissão "
                            "junto com outras, não foi desfeito e %2; agora ele %3.")
                            .arg(cheque, estado, cobre);
                    const QString texto = prefixo +
                                          QStringLiteral(
                                              "O pagamento da comissão da venda %1 ao "
                                              "vendedor/funcionário 30/ANA foi desfeito. ")
                                              .arg(documentos[i]) +
                                          fica;
                    if (pelaVenda) {
                        // segunda - i gives the code of the same sale that documentos[i] holds as
                        // text, so the action and the sentence stay together.
                        EXPECT_EQ(cancela(Tipo::Venda, segunda - i), texto);
                    } else {
                        // On the list both texts are compared, the question and the result, as a
                        // list of two. This also shows that no other message came between them.
                        EXPECT_EQ(
                            cancelaComissao(documentos[i]),
                            QStringList(
                                {QStringLiteral(
                                     "A comissão da venda %1 já foi paga ao "
                                     "vendedor/funcionário 30/ANA (R$ 10,00): esse pagamento "
                                     "será desfeito e o cheque emitido de código 40, que o pagou "
                                     "junto com outras comissões, não é desfeito e continua %2. "
                                     "Deseja realmente cancelar essa comissão ?")
                                     .arg(documentos[i],
                                          baixado ? QStringLiteral("baixado: o banco já o pagou "
                                                                   "ao vendedor/funcionário")
                                                  : QStringLiteral("em aberto: o "
                                                                   "vendedor/funcionário ainda "
                                                                   "pode depositá-lo")),
                                 texto}));
                    }
                    // `cobre` differs between the two rounds, so each looks for a sentence of its
                    // own and the first round cannot satisfy the second.
                    EXPECT_EQ(log.linhas(fica).size(), 1);
                };
                // Reads a key through a document number that is put into the given query at %1;
                // the same helper serves the commission and its payment.
                const auto chave = [](const char* sql, const QString& documento) {
                    return qint64(escalar(QString::fromLatin1(sql).arg(documento)).toInt());
                };
                // Read before anything is undone: the payment's row is gone afterwards, and the
                // expected state has to name the key to be taken out.
                const qint64 comissao = chave(
                    "SELECT id_comissao FROM comissoes WHERE documento = '%1'", documentos[0]);
                const qint64 pagamento = chave(
                    "SELECT p.id_pagamento_vendedor FROM pagamentos_vendedores p JOIN comissoes c "
                    "ON c.id_comissao = p.id_modulo WHERE c.documento = '%1'",
                    documentos[0]);
                // Also read beforehand. When a sale is cancelled its cash entry disappears, and
                // the newest entry is that of the sale cancelled first. For the commission list
                // the value is not used.
                const qint64 caixa = escalar(QStringLiteral("SELECT MAX(id_caixa) FROM caixa"))
                                         .toInt();  // the newest sale's
                desfaz(0, QStringLiteral("cobre só R$ 10,00 de pagamentos em Comissões de "
                                         "Vendedores/Funcionários (venda %1)")
                              .arg(documentos[1]));
                // Only that commission and its payment moved (with its sale's cash and stock):
                // the other is still paid by the cheque, as the bank has it.
                Dinheiro meio = feito;
                // The commission's row is written out in full, 10.00 with status C, and replaces
                // the paid one; the other commission keeps its paid status.
                meio[QStringLiteral("comissoes")] =
                    ComAsDe(meio[QStringLiteral("comissoes")],
                            QStringLiteral("%1:10.00C").arg(comissao), {comissao});
                meio[QStringLiteral("pagamentos_vendedores")] =
                    ComAsDe(meio[QStringLiteral("pagamentos_vendedores")], QString(), {pagamento});
                // A cancelled sale gives its stock back and loses its cash entry. The stock is
                // taken from the present reading, which leaves it out of this comparison.
                if (pelaVenda) {
                    meio[QStringLiteral("caixa")] =
                        ComAsDe(meio[QStringLiteral("caixa")], QString(), {caixa});
                    meio[QStringLiteral("produtos")] = Le()[QStringLiteral("produtos")];
                }
                EXPECT_EQ(Diferencas(meio, Le()), QString());
                // With one commission still paid by it, the cheque cannot be cancelled from its
                // list: that would leave the other commission paid by a cheque that no longer
                // counts. The refusal names the sale that is still in the way.
                EXPECT_EQ(noEmitido(true),
                          QStringLiteral("Esse cheque pagou comissões de uma vez (venda %1). "
                                         "Para cancelá-lo ou excluí-lo, cancele ou exclua antes "
                                         "cada uma dessas comissões em Comissões de "
                                         "Vendedores/Funcionários: o pagamento de cada uma é "
                                         "desfeito e o cheque fica aqui, até não pagar mais "
                                         "nenhuma.")
                              .arg(documentos[1]));
                // The same expected state as before the attempt, so the refusal is shown to have
                // written nothing.
                EXPECT_EQ(Diferencas(meio, Le()), QString());
                // After this round the cheque pays nothing, which is the condition for the
                // cancelling below to be accepted.
                desfaz(1, QStringLiteral("não cobre nenhum pagamento em Comissões de "
                                         "Vendedores/Funcionários"));
                // A warning for the cleared cheque: cancelling it puts R$ 20,00 back in the
                // program's account although the bank has paid them.
                const QString compensado =
                    QStringLiteral(
                        "O cheque emitido %1, que pagou comissões de uma vez, foi "
                        "cancelado, mas o banco já o tinha compensado e esse dinheiro "
                        "está com o vendedor/funcionário: o saldo da conta PRINCIPAL "
                        "no programa fica R$ 20,00 acima do saldo do banco.")
                        .arg(cheque);
                dialogos.clear();
                // The cleared cheque gets the clearing undone plus the warning, the open one just
                // the plain success, as no money of it ever left the account.
                EXPECT_EQ(noEmitido(true),
                          baixado ? QStringLiteral("A baixa do cheque emitido %1 foi desfeita: R$ "
                                                   "20,00 voltaram à conta PRINCIPAL. ")
                                            .arg(cheque) +
                                        compensado
                                  : QStringLiteral("Cheque emitido cancelado com sucesso."));
                // For the open cheque the count must be zero: a warning about a difference with
                // the bank would be false there.
                EXPECT_EQ(log.linhas(compensado).size(), baixado ? 1 : 0);
                // Its question names first, for a cleared one, what the cancel then says.
                EXPECT_TRUE(dialogos.texts().contains(
                    (baixado ? QStringLiteral(
                                   "O cheque emitido %1, que pagou comissões de uma vez, já foi "
                                   "compensado pelo banco e esse dinheiro está com o "
                                   "vendedor/funcionário: cancelado, o saldo da conta PRINCIPAL "
                                   "no programa ficará R$ 20,00 acima do saldo do banco. ")
                                   .arg(cheque)
                             : QString()) +
                    QStringLiteral("Deseja realmente cancelar esse cheque ?")))
                    << dialogos.texts().join(u'|').toStdString();
            },
            {"comissoes", "cheques_emitidos"}};
    };
    // Built once, before the loop. The factories above are called here and return their callbacks
    // without running them; code inside a case is run when its turn comes. Entries that leave out
    // the last fields expect the state before the operation to come back completely, or the named
    // tables kept with status C.
    const std::vector<Caso> casos = {
        // The money given back is named, where it went, after the receipt's own words.
        {"one receipt in cash", recebeUma(Forma::Dinheiro),
         [&] {
             // One instalment of R$ 75,00 was received, so its customer receipt holds nothing else
             // and is deleted with it, and the same amount leaves the cash book.
             EXPECT_EQ(excluiRecebimento(1),
                       excluido + QStringLiteral("O recibo de código 1 para o cliente BETO, que "
                                                 "incluía esse recebimento, também foi excluído. O "
                                                 "dinheiro foi estornado: R$ 75,00 saíram do "
                                                 "caixa."));
         }},
        {"one receipt by bank", recebeUma(Forma::Conta),
         [&] {
             // Just the end is compared: the difference from the cash case is where the money goes
             // out of, the account instead of the cash book.
             EXPECT_TRUE(excluiRecebimento(1).endsWith(
                 QStringLiteral(" O dinheiro foi estornado: R$ 75,00 saíram da conta PRINCIPAL.")))
                 << dialogos.lastText().toStdString();
         }},
        {"one receipt by cheque", recebeUma(Forma::Cheque), excluiUma},
        {"one receipt by card", recebeUma(Forma::Cartao), excluiUma},
        {"several at once in cash", recebeDuas(Forma::Dinheiro), excluiDuas},
        {"several at once by bank", recebeDuas(Forma::Conta), excluiDuas},
        // The cheque stays once it pays nothing, until it is deleted from its list.
        {"several at once by cheque", recebeDuas(Forma::Cheque),
         [&] {
             // After both receipts are deleted the cheque still exists and pays nothing, so it
             // needs a deletion of its own before the tables can be as they were at the start.
             excluiDuas();
             EXPECT_EQ(excluiRecebido().last(),
                       QStringLiteral("Cheque recebido excluído com sucesso."));
         }},
        // The card rows stay whatever receipt goes: the card company still pays them.
        // In one card instalment, which its words count as one.
        {"several at once by card, each receipt deleted",
         [&] {
             antesDoRecebimento = Le();
             // The number of card instalments is kept by the fixture and used by the payment. It
             // is set to one for this case and put back to two right after, because later cases
             // count on two.
             parcelasCartao = "1";
             recebeDuas(Forma::Cartao)();
             parcelasCartao = "2";
         },
         [&] {
             // Both receipts still exist at this point, as ficaOSegundo requires.
             const Dinheiro fica = ficaOSegundo(antesDoRecebimento);
             const test::ArquivoDeLog log;
             // Two markers are left open: %1 for the entry whose receipt was deleted and %2 for
             // what the card payment still covers. The same pattern serves both deletions.
             const QString cartao = QStringLiteral(
                 "O lançamento do cartão CARTAO (R$ 150,00 em 1 parcela), que pagou o "
                 "lançamento %1 junto com outros, não foi desfeito e continua em Lançamentos de "
                 "Cartões/Convênios: a operadora ainda vai pagar a parcela 1/1 (R$ 150,00); "
                 "agora ele %2.");
             // The common start of the two questions. The first goes on to name entry 2, which the
             // card payment still pays; the second has no other entry to name.
             const QString nome = QStringLiteral(
                 "Esse recebimento foi feito com o lançamento do cartão CARTAO (R$ 150,00 em 1 "
                 "parcela), que pagou ");
             dialogos.clear();
             // One instalment of R$ 75,00 gone out of the R$ 150,00, so the card payment now
             // covers R$ 75,00 of receipts although the card company still owes the whole amount.
             const QString primeiro =
                 cartao.arg(1).arg(QStringLiteral("cobre só R$ 75,00 de recebimentos em Contas a "
                                                  "Receber (lançamento 2)"));
             EXPECT_EQ(excluiRecebimento(1), excluido + recibo + primeiro);
             EXPECT_TRUE(dialogos.texts().contains(
                 nome +
                 QStringLiteral("também o lançamento 2: só esse recebimento é excluído, e o "
                                "lançamento do cartão fica, pagando esse lançamento.") +
                 pergunta))
                 << dialogos.texts().join(u'|').toStdString();
             EXPECT_EQ(log.linhas(primeiro).size(), 1);
             // Checked before the second deletion, since the loop's comparison at the end could
             // not tell whether the first had changed too much.
             EXPECT_EQ(Diferencas(fica, Le()), QString());
             // Emptied again so that the second question is not confused with the first, which is
             // similar.
             dialogos.clear();
             // This time the customer receipt goes as well, because none of the payments it listed
             // is left, while the card payment remains and covers nothing.
             EXPECT_EQ(excluiRecebimento(2),
                       excluido +
                           QStringLiteral("O recibo de código 1 para o cliente BETO, que incluía "
                                          "esse recebimento, também foi excluído. ") +
                           cartao.arg(2).arg(
                               QStringLiteral("não cobre nenhum recebimento em Contas a Receber")));
             EXPECT_TRUE(dialogos.texts().contains(
                 nome +
                 QStringLiteral("vários lançamentos de uma vez: só o recebimento é excluído, e o "
                                "lançamento do cartão fica.") +
                 pergunta))
                 << dialogos.texts().join(u'|').toStdString();
         },
         {},
         "C",
         [&](Dinheiro& d) {
             // The card rows are the one thing that survives both deletions, so they are taken
             // from the state after the payment while the rest goes back to the beginning.
             d[QStringLiteral("lancamentos_cartoes")] =
                 feito[QStringLiteral("lancamentos_cartoes")];
         }},
        chequeDeDuas("one open cheque of two instalments, one receipt deleted, then returned",
                     false, false,
                     "continua em aberto: os R$ 150,00 dele entram no caixa ou na conta quando ele "
                     "for baixado em Cheques Recebidos"),
        chequeDeDuas("one cheque of two instalments cleared in cash, one receipt deleted, then "
                     "returned",
                     true, false, "continua baixado: o dinheiro dele está no caixa (R$ 150,00)"),
        chequeDeDuas("one cheque of two instalments cleared into the account, one receipt "
                     "deleted, then returned",
                     true, true,
                     "continua baixado: o dinheiro dele está na conta PRINCIPAL (R$ 150,00)"),
        chequeQueNaoPaga("one open cheque of two instalments, both receipts deleted, cleared into "
                         "the cash book, then cancelled",
                         false),
        chequeQueNaoPaga("one open cheque of two instalments, both receipts deleted, cleared into "
                         "the account, then deleted",
                         true),
        {"received cheque cancelled",
         recebeUma(Forma::Cheque),
         [&] {
             // The instalment is owed again and the customer receipt is gone, but the cheque's row
             // stays, with status C, so that table is named as history just below.
             EXPECT_EQ(noRecebido(true),
                       QStringLiteral("O recebimento feito com esse cheque foi desfeito: o "
                                      "lançamento 1 voltou a ficar em aberto em Contas a "
                                      "Receber. O recibo de código 1 para o cliente BETO, que "
                                      "incluía esse recebimento, também foi excluído."));
         },
         {"cheques_recebidos"}},
        {"received cheque returned",
         recebeUma(Forma::Cheque),
         [&] { EXPECT_TRUE(noRecebido(false).startsWith(QStringLiteral("O recebimento"))); },
         {"cheques_recebidos"},
         "V"},
        {"received cheque returned, its clearing refused",
         recebeUma(Forma::Cheque),
         [&] {
             // The return is the real reversal; the clearing attempted after it must change
             // nothing, which the loop's comparison confirms with the cheque still at V.
             noRecebido(false);
             const QString recusa = QStringLiteral(
                 "Esse cheque voltou e o recebimento feito com ele foi desfeito: as contas que ele "
                 "pagou estão em aberto em Contas a Receber. Ele não pode ser baixado nem "
                 "reaberto; quando o cliente pagar, receba as contas novamente em Contas a "
                 "Receber.");
             // The same refusal is expected three times, so that none of the attempts made by the
             // helper finds a way to clear or reopen a cheque whose receipt has been undone.
             EXPECT_EQ(baixaRecebido(), QStringList({recusa, recusa, recusa}));
         },
         {"cheques_recebidos"},
         "V"},
        {"one cheque of several cleared, returned",
         [&] {
             // The cheque pays two instalments and its money goes into the cash book, so its
             // return has both a clearing and two receipts to undo.
             recebeDuas(Forma::Cheque)();
             baixaRecebidoHoje(false);
         },
         [&] {
             // Looks for a part of the text, since the return of a cleared cheque also tells of
             // the clearing undone. Both entries must be named together, in the plural.
             EXPECT_TRUE(noRecebido(false).contains(QStringLiteral("os lançamentos 1, 2 voltaram")))
                 << dialogos.lastText().toStdString();
         },
         {"cheques_recebidos"},
         "V"},
        {"one cheque of several, returned",
         recebeDuas(Forma::Cheque),
         [&] {
             // The same words are required of an open cheque, where there is no clearing to undo
             // and the rows must end up the same.
             EXPECT_TRUE(noRecebido(false).contains(QStringLiteral("os lançamentos 1, 2 voltaram")))
                 << dialogos.lastText().toStdString();
         },
         {"cheques_recebidos"},
         "V"},
        {"cheque of several deleted", recebeDuas(Forma::Cheque),
         [&] {
             // The deletion of the cheque undoes what it paid in one go, unlike the deletion of a
             // receipt, which leaves the shared cheque in place. No cheque is kept, so this case
             // names no history table.
             EXPECT_EQ(excluiRecebido().last(),
                       QStringLiteral("Cheque recebido excluído com sucesso. O recebimento feito "
                                      "com esse cheque foi desfeito: os lançamentos 1, 2 voltaram "
                                      "a ficar em aberto em Contas a Receber. O recibo de código 1 "
                                      "para o cliente BETO, que incluía esse recebimento, também "
                                      "foi excluído."));
         }},
        // The receipt of both stays with the payment that stands; once it goes, its code is
        // never given again.
        {"instalment deleted, the receipt of several kept",
         recebeDuas(Forma::Dinheiro),
         [&] {
             // Deletes the instalment itself and not its receipt, so entry 1 does not come back at
             // the end and the expected rows have to leave it out.
             EXPECT_EQ(excluiParcela(1),
                       QStringLiteral("Lançamento de contas a receber excluído com sucesso."));
             // LIST joins the codes with commas, so a plain "1" proves both that the customer
             // receipt is still there and that no second one was made.
             EXPECT_EQ(
                 escalar(QStringLiteral("SELECT LIST(codigo) FROM recibos_clientes")).toString(),
                 QStringLiteral("1"));
             // The second payment was the last valid one on the customer receipt, so this time the
             // receipt goes too. The cash given back is the R$ 75,00 of this instalment.
             EXPECT_EQ(excluiRecebimento(2),
                       excluido + QStringLiteral("O recibo de código 1 para o cliente BETO, que "
                                                 "incluía esse recebimento, também foi excluído. O "
                                                 "dinheiro foi estornado: R$ 75,00 saíram do "
                                                 "caixa."));
             // Receives the same instalment again to see which code the new customer receipt gets:
             // it must be 2, although no receipt with code 1 exists any more.
             recebe(2, Forma::Dinheiro);
             EXPECT_EQ(
                 escalar(QStringLiteral("SELECT LIST(codigo) FROM recibos_clientes")).toString(),
                 QStringLiteral("2"));
             // Undoes the additional payment, so that the case ends with instalment 2 owed, as the
             // comparison expects.
             EXPECT_TRUE(excluiRecebimento(2).startsWith(excluido));
         },
         {},
         "C",
         [](Dinheiro& d) {
             // Removes the deleted instalment from the rows read at the beginning. The colon in
             // "1:" keeps the match to key 1 and away from longer keys that begin with the same
             // digit.
             QStringList linhas = d[QStringLiteral("contas_receber")].split(QLatin1Char(' '));
             linhas.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("1:")); });
             d[QStringLiteral("contas_receber")] = linhas.join(QLatin1Char(' '));
         }},
        {"payable paid in cash", [&] { paga(11, Forma::Dinheiro); },
         [&] {
             // A payment in cash gives the R$ 150,00 back to the cash book. "Voltaram" is used for
             // money that returns, where the receipts above say that it went out.
             EXPECT_EQ(excluiPagamento(11),
                       QStringLiteral("Pagamento excluído com sucesso! O dinheiro foi estornado: "
                                      "R$ 150,00 voltaram ao caixa."));
         }},
        // Paid by an issued cheque the bank cleared: the payment's deletion takes the cheque and
        // its clearing debit though the bank paid the supplier, and says so, logged.
        {"payable paid by an issued cheque the bank cleared, its payment deleted",
         [&] {
             // The cheque is written by the payment with number 000123 and then cleared, so the
             // deletion has both a cheque and an account debit to take back.
             paga(11, Forma::Cheque);
             EXPECT_EQ(baixaEmitido(), QStringLiteral("Cheque emitido baixado com sucesso."));
         },
         [&] {
             const test::ArquivoDeLog log;
             // The payable of R$ 150,00 was paid by this cheque alone, so the program's balance
             // ends exactly that much above the bank's.
             const QString compensado = QStringLiteral(
                 "O cheque emitido número 000123, que pagou o lançamento 11 de Contas a Pagar, "
                 "foi excluído, mas o banco já o tinha compensado e esse dinheiro está com o "
                 "fornecedor: o saldo da conta PRINCIPAL no programa fica R$ 150,00 acima do "
                 "saldo do banco.");
             // The messages of the payment and of the clearing are dropped, so that the check of
             // the question below is about the deletion.
             dialogos.clear();
             // First the fact, then the clearing undone, then the warning. The two amounts are the
             // same money: what returns to the account in the program is what the bank really
             // paid.
             EXPECT_EQ(excluiPagamento(11),
                       QStringLiteral("Pagamento excluído com sucesso! A baixa do cheque emitido "
                                      "número 000123 foi desfeita: R$ 150,00 voltaram à conta "
                                      "PRINCIPAL. ") +
                           compensado);
             perguntou({});  // its own cheque: the usual question
             EXPECT_EQ(log.linhas(compensado).size(), 1);
         }},
        // Its payment deleted, the other payable it paid stays paid and the cheque cleared.
        {"payables paid by one issued cheque the bank cleared, one payment deleted",
         [&] {
             // R$ 300,00 pays the payables 11 and 12 completely, R$ 150,00 each, with a single
             // cheque.
             pagaVariasComCheque("R$ 300,00");
             EXPECT_EQ(baixaEmitido(), QStringLiteral("Cheque emitido baixado com sucesso."));
             leJunto();  // 11: the one whose payment is deleted; 12 stays paid
             // leJunto takes the lowest paid key, which is 11 here because both are paid. The
             // payment of 11 is the one to be deleted, so the row that must survive is set by hand
             // to 12.
             pagoJunto = 12;
             // The payment's key has to follow the change made just above; the cheque's key from
             // leJunto stays valid, as there is one cheque.
             pagamentoJunto = escalar(QStringLiteral("SELECT id_pagamento_conta_pagar FROM "
                                                     "pagamentos_contas_pagar WHERE "
                                                     "id_conta_pagar = 12"))
                                  .toInt();
         },
         [&] {
             const test::ArquivoDeLog log;
             // The cheque was not undone, so its whole R$ 300,00 stays paid by the bank, and it
             // covers R$ 150,00, the payment of entry 12.
             const QString cheque =
                 QStringLiteral(
                     "O cheque emitido número 000123 (R$ 300,00), que pagou o "
                     "lançamento 11 junto com outros, não foi desfeito e") +
                 baixado("R$ 300,00", QStringLiteral("cobre só R$ 150,00 de pagamentos em "
                                                     "Contas a Pagar (lançamento 12)"));
             dialogos.clear();
             EXPECT_EQ(excluiPagamento(11),
                       QStringLiteral("Pagamento excluído com sucesso! ") + cheque);
             // The question already says that the cheque stays and which entry it goes on paying,
             // so the clerk knows before answering.
             perguntou(ficaPagando12);
             EXPECT_EQ(log.linhas(cheque).size(), 1);
         },
         {},
         "C",
         ficaOutro},
        pedidoComChequeCompensado("purchase by cheques, one returned, its payable paid by an "
                                  "issued cheque the bank cleared, the order deleted",
                                  false),
        pedidoComChequeCompensado("purchase by cheques, one returned, its payable paid by an "
                                  "issued cheque the bank cleared, the order cancelled",
                                  true),
        pedidoComChequeDeVarias("purchase by cheques, one returned, its payable paid with "
                                "another by one issued cheque the bank cleared, the order deleted",
                                false),
        pedidoComChequeDeVarias("purchase by cheques, one returned, its payable paid with "
                                "another by one issued cheque the bank cleared, the order "
                                "cancelled",
                                true),
        comissaoComChequeProprio("sale's commission paid by an open issued cheque, the sale "
                                 "cancelled",
                                 Tipo::Venda, "Venda cancelada", "venda"),
        comissaoComChequeProprio("service order's commission paid by an open issued cheque, the "
                                 "order cancelled",
                                 Tipo::OrdemServicos, "Ordem de serviços cancelada",
                                 "ordem de serviços"),
        {"payable paid by cheque; cancelling the cheque is refused",
         [&] { paga(11, Forma::Cheque); },
         [&] {
             // An open cheque that pays a single payable is not cancelled from its list; the text
             // sends the clerk to the deletion of the payment, which takes the cheque with it.
             EXPECT_EQ(noEmitido(true),
                       QStringLiteral("Esse cheque pagou contas a pagar (lançamento 11). Para "
                                      "cancelá-lo ou excluí-lo, exclua o pagamento em Contas a "
                                      "Pagar, \"Excluir um Pagamento\": o cheque é excluído junto "
                                      "e a conta volta a ficar em aberto."));
             // The refusal must not have touched the rows. The check has to stand before the
             // deletion below, which changes them.
             EXPECT_EQ(Diferencas(feito, Le()), QString());
             // Follows the advice the refusal gives, and the loop's comparison then proves that it
             // works: payable open again and no cheque left.
             excluiPagamento(11);
         }},
        chequeDeComissoes("commissions paid by one open cheque, each cancelled on their list",
                          false, false),
        chequeDeComissoes("commissions paid by one cleared cheque, each cancelled on their list",
                          true, false),
        chequeDeComissoes("two sales' commissions paid by one open cheque, each sale cancelled",
                          false, true),
        chequeDeComissoes("two sales' commissions paid by one cleared cheque, each sale cancelled",
                          true, true),
        // Open, it stays while any payment it made stands, each undone alone; once it pays
        // nothing it can be cancelled from its list.
        {"one issued cheque of several payables, each payment deleted, then the cheque cancelled",
         [&] { pagaVariasComCheque("R$ 300,00"); },
         [&] {
             // For a cheque with several payables the advice is different from that for a single
             // one: the cheque is not deleted with a payment but stays on its list until nothing
             // is paid by it.
             const QString recusa = QStringLiteral(
                 "Esse cheque pagou contas a pagar de uma vez (lançamentos 11, 12). Para "
                 "cancelá-lo ou excluí-lo, exclua antes o pagamento de cada uma em Contas a "
                 "Pagar, \"Excluir um Pagamento\": cada conta volta a ficar em aberto e o "
                 "cheque fica aqui, até não pagar mais nenhuma.");
             EXPECT_EQ(noEmitido(true), recusa);
             EXPECT_EQ(Diferencas(feito, Le()), QString());
             // Builds the sentence for an open shared cheque. The parameter hides the helper of
             // the same name inside this lambda; it is the entry number itself, equal to the key
             // for these payables.
             const auto aberto = [](int lancamento, const char* cobre) {
                 return QStringLiteral(
                            "Pagamento excluído com sucesso! O cheque emitido número 000123 (R$ "
                            "300,00), que pagou o lançamento %1 junto com outros, não foi "
                            "desfeito e continua em aberto: o banco ainda não o pagou, e quando "
                            "o fornecedor o depositar os R$ 300,00 sairão da conta PRINCIPAL; "
                            "agora ele %2.")
                     .arg(lancamento)
                     .arg(QString::fromUtf8(cobre));
             };
             dialogos.clear();
             // After the first deletion the cheque of R$ 300,00 still covers the R$ 150,00 of
             // entry 12, so it stays open and reserved for that payment.
             EXPECT_EQ(excluiPagamento(11),
                       aberto(11,
                              "cobre só R$ 150,00 de pagamentos em Contas a Pagar "
                              "(lançamento 12)"));
             perguntou(ficaPagando12);
             dialogos.clear();
             // After the second it covers nothing, but it is still not removed by itself: the
             // supplier could deposit it, and the sentence says what would then leave the account.
             EXPECT_EQ(excluiPagamento(12),
                       aberto(12, "não cobre nenhum pagamento em Contas a Pagar"));
             // With no other entry left to name, the question falls back on "vários lançamentos de
             // uma vez" and just says that the cheque stays.
             perguntou(pagoComCheque + QStringLiteral("vários lançamentos de uma vez: só o "
                                                      "pagamento é excluído, e o cheque fica."));
             // The same action that was refused at the start of this step is now accepted, as no
             // payment depends on the cheque any more.
             EXPECT_EQ(noEmitido(true), QStringLiteral("Cheque emitido cancelado com sucesso."));
         },
         {"cheques_emitidos"}},
        // Cleared, it pays nothing once both payments are gone: deleted from its list, the clerk
        // is told the bank paid it and the account in the program now reads that much more.
        {"one issued cheque of several payables the bank cleared, each payment deleted, then the "
         "cheque deleted",
         [&] {
             pagaVariasComCheque("R$ 300,00");
             EXPECT_EQ(baixaEmitido(), QStringLiteral("Cheque emitido baixado com sucesso."));
         },
         [&] {
             const test::ArquivoDeLog log;
             // Both payments are undone one after the other; the sentence read below from the
             // dialogs is therefore that of payable 12, the last.
             for (int id : {11, 12}) excluiPagamento(id);
             EXPECT_TRUE(dialogos.lastText().endsWith(
                 baixado("R$ 300,00", QStringLiteral("não cobre nenhum pagamento em Contas a "
                                                     "Pagar"))))
                 << dialogos.lastText().toStdString();
             // Neither payment is left, so the text speaks of payables in general and not of an
             // entry, and the difference with the bank is the full R$ 300,00.
             const QString compensado = QStringLiteral(
                 "O cheque emitido número 000123, que pagou contas a pagar de uma vez, foi "
                 "excluído, mas o banco já o tinha compensado e esse dinheiro está com o "
                 "fornecedor: o saldo da conta PRINCIPAL no programa fica R$ 300,00 acima do "
                 "saldo do banco.");
             // Gives back the texts shown during the deletion, so the same list is used for the
             // result, which is the last, and for the question, which came before.
             const QStringList textos = excluiEmitido();
             EXPECT_TRUE(textos.last().endsWith(
                 QStringLiteral("A baixa do cheque emitido número 000123 foi desfeita: R$ "
                                "300,00 voltaram à conta PRINCIPAL. ") +
                 compensado))
                 << textos.join(u'|').toStdString();
             EXPECT_EQ(log.linhas(compensado).size(), 1);
             // The question named first what the deletion then says.
             EXPECT_TRUE(textos.contains(QStringLiteral(
                 "O cheque emitido número 000123, que pagou contas a pagar de uma vez, já foi "
                 "compensado pelo banco e esse dinheiro está com o fornecedor: excluído, o saldo "
                 "da conta PRINCIPAL no programa ficará R$ 300,00 acima do saldo do banco. "
                 "Excluindo o cheque todas as referências referente a esse cheque serão "
                 "excluídos/estornados. Deseja realmente excluir esse cheque ?")))
                 << textos.join(u'|').toStdString();
         }},
        // A cheque's money stays what it paid while the payment stands; a cheque that returns
        // makes what it paid owed again, keeps its row and is never cleared after.
        {"received cheque's value refused while its receipt stands", recebeUma(Forma::Cheque),
         [&] {
             const QString r = QStringLiteral(
                 "Esse cheque pagou contas a receber (lançamento 1). Para mudar o seu valor, "
                 "exclua o recebimento em Contas a Receber, \"Excluir Recebimentos\": o cheque é "
                 "excluído junto e a conta volta a ficar em aberto.");
             // Both attempts made by the helper must end in the same refusal: were the amount
             // lowered to R$ 50,00, the receipt of R$ 75,00 would no longer match the cheque that
             // paid it.
             EXPECT_EQ(mudaValorRecebido("R$ 50,00"), QStringList({r, r}));
             EXPECT_EQ(Diferencas(feito, Le()), QString());
             // Deletes the receipt, and with it the cheque that paid it alone, which brings the
             // rows back to the start and confirms what the refusal says.
             excluiUma();
         }},
        {"received cheque of several; its value refused while its receipts stand",
         recebeDuas(Forma::Cheque),
         [&] {
             // The wording for a cheque with two receipts: the advice is to delete each one, and
             // the cheque remains until it pays nothing.
             const QString r = QStringLiteral(
                 "Esse cheque pagou contas a receber (lançamentos 1, 2). Para mudar o seu valor, "
                 "exclua antes o recebimento de cada um em Contas a Receber, \"Excluir "
                 "Recebimentos\": cada conta volta a ficar em aberto e o cheque fica aqui, até "
                 "não pagar mais nenhuma.");
             EXPECT_EQ(mudaValorRecebido("R$ 50,00"), QStringList({r, r}));
             EXPECT_EQ(Diferencas(feito, Le()), QString());
             // The deletion of the cheque itself is allowed although its amount is fixed: it
             // undoes both receipts, so no instalment is left paid by a cheque that does not
             // exist.
             EXPECT_EQ(excluiRecebido().last(),
                       QStringLiteral("Cheque recebido excluído com sucesso. O recebimento feito "
                                      "com esse cheque foi desfeito: os lançamentos 1, 2 voltaram "
                                      "a ficar em aberto em Contas a Receber. O recibo de código 1 "
                                      "para o cliente BETO, que incluía esse recebimento, também "
                                      "foi excluído."));
         }},
        {"issued cheque's value refused while its payment stands", [&] { paga(11, Forma::Cheque); },
         [&] {
             // For an issued cheque the account is fixed together with the amount, as the payment
             // of the payable rests on both.
             const QString r = QStringLiteral(
                 "Esse cheque pagou contas a pagar (lançamento 11). Para mudar o seu valor ou a "
                 "sua conta, exclua o pagamento em Contas a Pagar, \"Excluir um Pagamento\": o "
                 "cheque é excluído junto e a conta volta a ficar em aberto.");
             EXPECT_EQ(mudaValorEmitido("R$ 50,00"), QStringList({r, r}));
             EXPECT_EQ(Diferencas(feito, Le()), QString());
             excluiPagamento(11);
         }},
        // The supplier's debt of an order: its cheque's cancelling is refused while the order
        // stands; returned, what it paid is owed to the supplier in a payable of its own, which
        // the order's cancellation takes with it, named.
        {"purchase invoiced by cheques, not received: its cheque's cancelling refused, its "
         "return owed in a payable",
         [&] {
             documentoAberto(Tipo::PedidoCompra);
             finaliza(Tipo::PedidoCompra, F::Cheque);
         },
         [&] {
             // While the order stands the cheque is part of how it was paid, so its cancelling is
             // refused. The start of the sentence is enough here, as the comparison below shows
             // that no row moved.
             EXPECT_TRUE(noEmitido(true).startsWith(
                 QStringLiteral("Esse cheque pagou o pedido de compra de código ")))
                 << dialogos.lastText().toStdString();
             EXPECT_EQ(Diferencas(feito, Le()), QString());
             // The return, unlike the cancelling, is accepted: the R$ 40,00 become a new payable
             // to the supplier, so the debt does not disappear with the cheque.
             const QString voltou = noEmitido(false);
             // The code of the order and the entry number are filled in after the return has been
             // made, because the payable exists from that moment on. The text must lead the clerk
             // to exactly that entry.
             EXPECT_EQ(voltou,
                       QStringLiteral("Esse cheque pagou R$ 40,00 do pedido de compra de código "
                                      "%1: esse valor volta a ser devido ao fornecedor ACME, em "
                                      "aberto em Contas a Pagar no lançamento %2.")
                           .arg(codigoAtual())
                           .arg(dividaDoCheque()));
             // The payable was opened by the order's own cheque, so it makes no sense without the
             // order; the cancellation takes it along and says so at the end of its sentence.
             EXPECT_TRUE(
                 cancela(Tipo::PedidoCompra)
                     .endsWith(QStringLiteral("O lançamento %1 de Contas a Pagar, do cheque "
                                              "emitido número %2 que voltou, foi cancelado "
                                              "junto.")
                                   .arg(dividaDoCheque(), chequeQueVoltou())))
                 << dialogos.lastText().toStdString();
         },
         {"contas_pagar", "cheques_emitidos"},
         "C",
         dividaCancelada},
        // Its returned cheque's payable paid in cash, then the order deleted: the payment goes
        // with the payable, named with the money it gives back; cancelling that cheque from its
        // list is refused before any question.
        {"purchase by cheques, one returned, its payable paid in cash, the order deleted",
         [&] {
             documentoAberto(Tipo::PedidoCompra);
             finaliza(Tipo::PedidoCompra, F::Cheque);
             // Returns the newest cheque of the order, which opens the payable that the next step
             // pays in cash.
             noEmitido(false);
             paga(escalar(QStringLiteral("SELECT id_conta_pagar FROM contas_pagar WHERE modulo "
                                         "= 'CHEEM'"))
                      .toInt(),
                  Forma::Dinheiro);
         },
         [&] {
             // Kept for the sentence after the deletion, when neither the payable nor the cheque
             // can be read any more.
             const QString divida = dividaDoCheque();
             const QString cheque = chequeQueVoltou();
             {
                 // The form is worked directly instead of through the helper, because this case
                 // has to see the complete list of texts and prove that no question came before
                 // the refusal.
                 TfManutChequesEmitidos f;
                 dialogos.clear();
                 // The handler receives the form itself once it is shown: the modal call at the
                 // end of the block opens it, and the code inside runs while it is open.
                 dialogos.onModal([&](QDialog&) {
                     periodoTodo(f);
                     // Looks for the returned cheque by its status V and not by its key, as the
                     // other cheque of the order is still open on the same list.
                     ASSERT_TRUE(TDmChequesEmitidos::CdsChequesEmitidos().locate(
                         QStringLiteral("ID_CHEQUE_EMITIDO"),
                         escalar(QStringLiteral("SELECT id_cheque_emitido FROM "
                                                "cheques_emitidos WHERE situacao = 'V'"))
                             .toInt()));
                     // Pressed inside the open form; the refusal is recorded by the dialogs and
                     // checked after the form has closed.
                     f.btnCancelar->click();
                 });
                 f.showModal();
             }
             // The list must hold this one text. A question before it would make two entries and
             // fail the comparison.
             EXPECT_EQ(dialogos.texts(),
                       QStringList{
                           QStringLiteral("Esse cheque pagou o pedido de compra de código %1. Para "
                                          "cancelá-lo ou excluí-lo, cancele ou exclua o pedido de "
                                          "compra: o cheque é cancelado ou excluído junto.")
                               .arg(codigoAtual())});
             EXPECT_EQ(Diferencas(feito, Le()), QString());
             // Deleting the order is the way the refusal pointed to, and it has to work although
             // the payable of the returned cheque was already paid.
             const QString texto = exclui(Tipo::PedidoCompra);
             EXPECT_TRUE(texto.startsWith(QStringLiteral("Pedido excluído com sucesso. ")))
                 << texto.toStdString();
             // The R$ 40,00 paid in cash for the payable come back to the cash book and are named
             // apart from the down payment, in the sentence about the payable.
             EXPECT_TRUE(texto.endsWith(
                 QStringLiteral(" O lançamento %1 de Contas a Pagar, do cheque emitido número "
                                "%2 que voltou, foi excluído junto com o que já tinha sido pago "
                                "nele (R$ 40,00): R$ 40,00 voltaram ao caixa.")
                     .arg(divida, cheque)))
                 << texto.toStdString();
         }},
        // Received and its cheque cleared, then returned by the bank: the account gets the debit
        // back and the supplier is owed the cheque's value in a payable, said in one sentence and
        // logged; cancelling the order then takes the goods, the payable and the cheques back.
        {"purchase by cheques, received, one cleared and returned: the account gets it back and "
         "the supplier is owed in a payable",
         [&] {
             documentoAberto(Tipo::PedidoCompra);
             finaliza(Tipo::PedidoCompra, F::Cheque);
             // The goods are received inside a transaction of its own, on the connection the
             // windows use, so the order is already received when its cheque comes back.
             db::transact(db::Connection::instance(), [&](db::Transaction& t) {
                 TDmPedidosCompras::RecebePedidoCompra(codigoAtual(), hoje, QStringLiteral("NF1"),
                                                       t.connection());
             });
             // Read after the goods came in and before the clearing, so that the return can be
             // compared with a state in which the stock is already counted.
             antesDaBaixa = Le();
             EXPECT_EQ(baixaEmitido(), QStringLiteral("Cheque emitido baixado com sucesso."));
         },
         [&] {
             const test::ArquivoDeLog log;
             // Kept in a variable because the expected sentence needs the entry number of a
             // payable that is created by this very call.
             const QString texto = noEmitido(false);
             // Two facts joined with a semicolon: the clearing undone, R$ 40,00 back in the
             // account, and the same amount owed to the supplier again under a new entry.
             const QString esperado =
                 QStringLiteral(
                     "A baixa desse cheque foi desfeita (R$ 40,00 voltaram à conta "
                     "PRINCIPAL); esse cheque pagou R$ 40,00 do pedido de compra de "
                     "código %1: esse valor volta a ser devido ao fornecedor ACME, em "
                     "aberto em Contas a Pagar no lançamento %2.")
                     .arg(codigoAtual())
                     .arg(dividaDoCheque());
             EXPECT_EQ(texto, esperado);
             EXPECT_EQ(log.linhas(esperado).size(), 1);
             // The clearing undone, the cheque returned, one open payable of its value for the
             // supplier, due today; nothing else moved.
             Dinheiro voltou = antesDaBaixa;
             // The last row is the cheque that was cleared and returned, so changing the last
             // character from its old status to V is enough.
             voltou[QStringLiteral("cheques_emitidos")].chop(1);
             voltou[QStringLiteral("cheques_emitidos")] += QLatin1Char('V');
             const QString divida =
                 escalar(QStringLiteral("SELECT id_conta_pagar FROM contas_pagar WHERE modulo = "
                                        "'CHEEM'"))
                     .toString();
             // The new payable is added after a space as the last row, open and with nothing paid.
             // Its amount is not visible in this text, which is why it is read separately below.
             voltou[QStringLiteral("contas_pagar")] +=
                 QStringLiteral(" %1:A0.00/0.00/0.00/-").arg(divida);
             EXPECT_EQ(Diferencas(voltou, Le()), QString());
             // Four facts in one text, separated by slashes: the amount, the supplier, the due
             // date and the cheque the debt came from. A wrong link or date would not show in the
             // comparison of the rows above.
             EXPECT_EQ(escalar(QStringLiteral("SELECT valor || '/' || id_fornecedor || '/' || "
                                              "CAST(data_vencimento AS VARCHAR(10)) || '/' || "
                                              "id_modulo FROM contas_pagar WHERE modulo = "
                                              "'CHEEM'"))
                           .toString(),
                       QStringLiteral("40.00/5/%1/%2")
                           .arg(hoje.toString(Qt::ISODate),
                                escalar(QStringLiteral(
                                            "SELECT MAX(id_cheque_emitido) FROM cheques_emitidos"))
                                    .toString()));
             // The order was already received, so its cancellation also has to take the goods out
             // of stock again; the loop's comparison includes the products and shows whether it
             // did.
             EXPECT_TRUE(cancela(Tipo::PedidoCompra)
                             .startsWith(QStringLiteral("Pedido de compra cancelado com sucesso.")))
                 << dialogos.lastText().toStdString();
         },
         {"contas_pagar", "cheques_emitidos"},
         "C",
         dividaCancelada},
        {"issued cheque of a payable returned",
         [&] { paga(11, Forma::Cheque); },
         [&] {
             // The payable is owed again as soon as the cheque comes back, so the clerk can pay it
             // in another way; the cheque's row remains with status V.
             EXPECT_EQ(noEmitido(false),
                       QStringLiteral("O pagamento feito com esse cheque foi desfeito: o "
                                      "lançamento 11 voltou a ficar em aberto em Contas a "
                                      "Pagar."));
             // A second return must do nothing: the payment was undone the first time and there is
             // nothing left for it to undo.
             EXPECT_EQ(noEmitido(false),
                       QStringLiteral("Cheque já foi colocado na situação \"Voltou\"."));
             const QString recusa = QStringLiteral(
                 "Esse cheque voltou e o pagamento feito com ele foi desfeito: as contas que ele "
                 "pagou estão em aberto em Contas a Pagar. Ele não pode ser baixado nem reaberto; "
                 "pague as contas novamente em Contas a Pagar.");
             // Both ways of clearing the cheque are tried, and each answer must be the same
             // refusal, since money leaving the account for this cheque would pay a bill that is
             // already open again.
             EXPECT_EQ(baixaEmitidoDosDoisModos(), QStringList({recusa, recusa, recusa}));
         },
         {"cheques_emitidos"},
         "V"},
        {"one issued cheque of several payables, returned",
         [&] { pagaVariasComCheque("R$ 300,00"); },
         [&] {
             // One return undoes both payments of R$ 150,00, and the entries are named together in
             // the plural.
             EXPECT_EQ(noEmitido(false),
                       QStringLiteral("O pagamento feito com esse cheque foi desfeito: os "
                                      "lançamentos 11, 12 voltaram a ficar em aberto em Contas a "
                                      "Pagar."));
         },
         {"cheques_emitidos"},
         "V"},
        // Its commissions are owed again as the cheque's deletion would leave them, the cheque
        // kept as its history; no money left the bank and none can leave it afterwards.
        {"commissions paid by one cheque, returned",
         [&] { pagaComissoesComCheque(); },
         [&] {
             // The two commissions are named by their sales and owed again. In contrast with a
             // cancelling, the return does not have to wait until each one has been undone by
             // hand.
             EXPECT_EQ(noEmitido(false),
                       QStringLiteral("O pagamento feito com esse cheque foi desfeito: as "
                                      "comissões (vendas V1, V2) voltaram a ficar em aberto "
                                      "em Comissões de Vendedores/Funcionários."));
             // The refusal covers commissions and other payments to the same people in one text,
             // so it names both places where the payment can be made again.
             const QString recusa = QStringLiteral(
                 "Esse cheque voltou e o pagamento a vendedor/funcionário feito com ele foi "
                 "desfeito. Ele não pode ser baixado nem reaberto; pague novamente em Comissões "
                 "de Vendedores/Funcionários ou em Pagamentos a Vendedores/Funcionários.");
             EXPECT_EQ(baixaEmitidoDosDoisModos(), QStringList({recusa, recusa, recusa}));
         },
         {"cheques_emitidos"},
         "V",
         [this](Dinheiro& d) {
             // The commissions were written by the operation, so the rows at the start do not have
             // them. They are expected with the status A of an open commission, which is neither
             // their absence nor the status of the cheque's history.
             d[QStringLiteral("comissoes")] =
                 Mantidas(QString(), feito[QStringLiteral("comissoes")], "A");
         }},
        // Paid before a payment kept its cheque's key: which payments it made is not guessed.
        {"commissions paid by one cheque written before payments kept it; its return refused",
         [&] {
             pagaComissoesComCheque();
             // Takes away the link from the payments to their cheque, so that the program can no
             // longer tell which payments the cheque made. It acts on every payment, and the two
             // of this case are the ones in the table.
             sql(QStringLiteral("UPDATE pagamentos_vendedores SET id_cheque_emitido = NULL"));
         },
         [&] {
             // Without the link the return is refused instead of undoing payments that may not be
             // its own, and the clerk is told to cancel the commissions one by one.
             EXPECT_EQ(noEmitido(false),
                       QStringLiteral("Esse cheque pagou comissões (vendas V1, V2). Para "
                                      "colocá-lo na situação \"Voltou\", cancele antes essas "
                                      "comissões em Comissões de Vendedores/Funcionários: o "
                                      "pagamento de cada uma é desfeito."));
         },
         {},
         "C",
         [this](Dinheiro& d) { d = feito; }},
        {"advance by cheque returned",
         [&] { adiantamentoEmCheque(); },
         [&] {
             // A cheque that paid an advance keeps its amount for the same reason as one that paid
             // an instalment: the service order counts on it.
             const QStringList valor = mudaValorRecebido("R$ 10,00");
             // Ends the step if fewer answers came back, since the next line reads the first of
             // them by its position.
             ASSERT_EQ(valor.size(), 2);
             EXPECT_TRUE(valor[0].startsWith(
                 QStringLiteral("Esse cheque pagou um adiantamento da ordem de serviços de "
                                "código ")))
                 << valor[0].toStdString();
             // The order is still open, so the advance can simply be taken off it and the order
             // will charge the amount again when it is finished. After finishing, the same button
             // has another effect.
             const QString voltou = noRecebido(false);
             EXPECT_TRUE(voltou.startsWith(QStringLiteral(
                 "O adiantamento pago com esse cheque foi excluído da ordem de serviços de "
                 "código ")))
                 << voltou.toStdString();
             EXPECT_TRUE(voltou.endsWith(QStringLiteral(
                 "O recibo para o cliente de código 1, desse adiantamento, também foi "
                 "excluído.")))
                 << voltou.toStdString();
             // Repeating the return finds the cheque already at V and says so, without taking the
             // advance off the order a second time.
             EXPECT_EQ(noRecebido(false),
                       QStringLiteral("Cheque já foi colocado na situação \"Voltou\"."));
             const QString recusa = QStringLiteral(
                 "Esse cheque voltou e o adiantamento pago com ele foi desfeito: a ordem de "
                 "serviços volta a cobrar esse valor. Ele não pode ser baixado nem reaberto; "
                 "quando o cliente pagar, registre um novo adiantamento ou receba na "
                 "finalização da ordem de serviços.");
             // Three refusals, one for each attempt to clear or reopen the cheque, which is kept
             // as history and must not bring in money for an advance that no longer exists.
             EXPECT_EQ(baixaRecebido(), QStringList({recusa, recusa, recusa}));
         },
         {"cheques_recebidos"},
         "V"},
        {"advance by cheque, its cheque cancelled",
         [&] { adiantamentoEmCheque(); },
         [&] {
             // Cancelled instead of returned, the effect on the order is the same and the cheque's
             // status is the difference: C here, V in the case above.
             EXPECT_TRUE(noRecebido(true).startsWith(QStringLiteral(
                 "O adiantamento pago com esse cheque foi excluído da ordem de serviços")))
                 << dialogos.lastText().toStdString();
         },
         {"cheques_recebidos"}},
        // Finished in cash, the order's commission is one row with no share of the advances.
        voltouDeFinalizado(
            "advance by cheque of an order finished in cash, returned",
            [&] {
                documentoAberto(Tipo::OrdemServicos);
                // The advance has to be paid before the order is finished, as the finishing takes
                // its R$ 30,00 off what is charged. The argument makes it an advance by cheque.
                adiantamento(true);
                finaliza(Tipo::OrdemServicos, F::AVista);
            },
            "o adiantamento de R$ 30,00 da ordem de serviços"),
        voltouDeFinalizado(
            "advance by cheque of an order finished in instalments, returned",
            [&] {
                documentoAberto(Tipo::OrdemServicos);
                adiantamento(true);
                // Finished in instalments, the commission is split and the advances have a share
                // of their own, so this use passes true at the end and expects that share to go
                // back to waiting.
                finaliza(Tipo::OrdemServicos, F::APrazo);
            },
            "o adiantamento de R$ 30,00 da ordem de serviços", true),
        // The order's cancellation deletes its advance cheque, returned or not, and names it.
        {"advance by cheque of an order finished in cash, returned, then the order cancelled: the "
         "cheque named",
         [&] {
             documentoAberto(Tipo::OrdemServicos);
             adiantamento(true);
             finaliza(Tipo::OrdemServicos, F::AVista);
             // The return is part of the operation here, so the rows read after it already have
             // the cheque at V, and the reversal is the cancellation of the order alone.
             noRecebido(false);
         },
         [&] {
             const QString texto = cancela(Tipo::OrdemServicos);
             EXPECT_TRUE(
                 texto.startsWith(QStringLiteral("Ordem de serviços cancelada com sucesso.")))
                 << texto.toStdString();
             // The cheque is named with its number, the amount and the fact that it was still
             // owed, because after the deletion nothing on the cheques list reminds the clerk of
             // that debt.
             EXPECT_TRUE(texto.contains(
                 QStringLiteral(" O cheque recebido número 000555, de um adiantamento de R$ "
                                "30,00, que voltou e ficava a receber, foi excluído junto: esse "
                                "valor deixa de ser cobrado.")))
                 << texto.toStdString();
         },
         {"comissoes"}},
        {"advance by cheque, the order cancelled: the cheque named",
         [&] { adiantamentoEmCheque(); },
         [&] {
             const QString texto = cancela(Tipo::OrdemServicos);
             // An order that was never finished: the cheque had not come back, so the text leaves
             // out the words about a value owed and just says that it was deleted along with the
             // order.
             EXPECT_TRUE(
                 texto.contains(QStringLiteral(" O cheque recebido número 000555, de um "
                                               "adiantamento de R$ 30,00, foi excluído "
                                               "junto.")))
                 << texto.toStdString();
         },
         {"comissoes"}},
        voltouDeFinalizado(
            "sale by cheques, one returned",
            [&] {
                // One of the sale's two cheques of R$ 40,00 comes back. The sale stays finished
                // and paid on paper, and the debt is kept by the cheque itself.
                documentoAberto(Tipo::Venda);
                finaliza(Tipo::Venda, F::Cheque);
            },
            "R$ 40,00 da venda"),
        voltouDeFinalizado(
            "service order by cheques, one returned",
            [&] {
                // The same rule for a service order; just the words for the document differ, which
                // is what the last argument gives.
                documentoAberto(Tipo::OrdemServicos);
                finaliza(Tipo::OrdemServicos, F::Cheque);
            },
            "R$ 40,00 da ordem de serviços"),
        // A finished document's cheque is no way to undo its payment: cancelled or deleted, its
        // value would be owed nowhere. Refused naming the document, logged, nothing written.
        {"sale by cheques: cancelling its cheque refused",
         [&] {
             documentoAberto(Tipo::Venda);
             finaliza(Tipo::Venda, F::Cheque);
         },
         [&] {
             const test::ArquivoDeLog log;
             // The refusal explains both ways out: cancelling the sale, which takes the cheque
             // along, or "Cheque Voltou", which keeps the value owed through the cheque.
             const QString recusa =
                 QStringLiteral(
                     "Esse cheque pagou R$ 40,00 da venda de código %1, já finalizada: cancelado, "
                     "esse valor deixaria de ser cobrado. Para desfazer o pagamento, cancele ou "
                     "exclua a venda: o cheque é cancelado ou excluído junto. Se ele voltou, use "
                     "\"Cheque Voltou\": o valor fica a receber pelo cheque.")
                     .arg(codigoAtual());
             // No part of the sale may change, so the whole text is compared and the rows are
             // expected exactly as they were after the sale was finished.
             EXPECT_EQ(noRecebido(true), recusa);
             EXPECT_EQ(log.linhas(recusa).size(), 1);
         },
         {},
         "C",
         [this](Dinheiro& d) { d = feito; }},
        {"advance by cheque of an order finished in cash: its cheque's cancelling and deletion "
         "refused",
         [&] {
             documentoAberto(Tipo::OrdemServicos);
             adiantamento(true);
             finaliza(Tipo::OrdemServicos, F::AVista);
         },
         [&] {
             // %1 is the order's code and %2 the action refused, so that one pattern serves the
             // cancelling and the deletion. The code is filled first in both uses.
             const QString recusa = QStringLiteral(
                 "Esse cheque pagou o adiantamento de R$ 30,00 da ordem de serviços de código %1, "
                 "já finalizada: %2, esse valor deixaria de ser cobrado. Para desfazer o "
                 "pagamento, cancele ou exclua a ordem de serviços: o cheque é cancelado ou "
                 "excluído junto. Se ele voltou, use \"Cheque Voltou\": o valor fica a receber "
                 "pelo cheque.");
             EXPECT_EQ(noRecebido(true),
                       recusa.arg(codigoAtual()).arg(QStringLiteral("cancelado")));
             // The deletion must be refused like the cancelling, as both would make the R$ 30,00
             // disappear from an order that was finished counting on them.
             EXPECT_EQ(excluiRecebido().last(),
                       recusa.arg(codigoAtual()).arg(QStringLiteral("excluído")));
         },
         {},
         "C",
         [this](Dinheiro& d) { d = feito; }},
        // Returned, the cheque is what the value is owed by: cancelling it writes that off, the
        // clerk asked so and told so; the cheque and its commission kept, cancelled.
        {"sale by cheques, one returned, then cancelled: its value no longer owed, told",
         [&] {
             documentoAberto(Tipo::Venda);
             finaliza(Tipo::Venda, F::Cheque);
         },
         [&] {
             // Done in the reversal and not in the operation, so `feito` holds the sale before the
             // return. The comparison below therefore has to set the cheque's final status itself.
             noRecebido(false);
             const test::ArquivoDeLog log;
             // "Ficava" and "deixa de ser cobrado" tell that the debt ends here. With the sale
             // finished no other row would still ask for these R$ 40,00.
             const QString nota =
                 QStringLiteral(
                     "Esse cheque voltou e ficava a receber por R$ 40,00 da venda de "
                     "código %1, já finalizada: cancelado, esse valor deixa de ser "
                     "cobrado.")
                     .arg(codigoAtual());
             // Accepted now, although the same button was refused before the return: the cheque no
             // longer stands for a payment but for a debt, and a debt can be written off.
             EXPECT_EQ(noRecebido(true), nota);
             EXPECT_EQ(log.linhas(nota).size(), 1);
             // Asked before it is done, with the value it writes off.
             EXPECT_TRUE(dialogos.texts().contains(
                 QStringLiteral("Esse cheque voltou e fica a receber por R$ 40,00 da venda de "
                                "código %1, já finalizada: se for cancelado, esse valor deixa de "
                                "ser cobrado e não há como desfazer. Deseja realmente cancelar "
                                "esse cheque ?")
                     .arg(codigoAtual())))
                 << dialogos.texts().join(u'|').toStdString();
         },
         {},
         "C",
         [this](Dinheiro& d) {
             // The sale itself does not change, so its finished state is the base; below, the
             // cheque and its commission alone are set to cancelled.
             d = feito;
             QString& cheques = d[QStringLiteral("cheques_recebidos")];
             cheques.chop(1);  // the newest
             cheques += QLatin1Char('C');
             const QString comissao =
                 escalar(QStringLiteral("SELECT id_comissao FROM comissoes WHERE modulo = 'CHERE' "
                                        "AND id_modulo = (SELECT MAX(id_cheque_recebido) FROM "
                                        "cheques_recebidos)"))
                     .toString();
             // Rows are edited in a list and joined again, with the colon guarding against keys
             // that begin with the same digits.
             QStringList linhas = d[QStringLiteral("comissoes")].split(QLatin1Char(' '));
             for (QString& l : linhas)
                 if (l.startsWith(comissao + QLatin1Char(':'))) l.back() = QLatin1Char('C');
             d[QStringLiteral("comissoes")] = linhas.join(QLatin1Char(' '));
         }},
        comissaoPaga("sale by cheques, one cleared, its commission paid in cash, returned, then "
                     "cancelled: the payment undone is named",
                     false,
                     "O pagamento da comissão do documento %1 ao vendedor/funcionário 30/ANA foi "
                     "desfeito: %2 voltaram ao caixa, mas esse dinheiro está com o "
                     "vendedor/funcionário.",
                     "%2 voltam ao caixa, mas esse dinheiro está com o vendedor/funcionário.",
                     [](Dinheiro& d) {
                         // The commission was paid out of the cash book, so the entry to take out
                         // is the one linked to the module PAGVE. The entries of the sale, with
                         // other modules, have to stay.
                         QStringList caixa = d[QStringLiteral("caixa")].split(QLatin1Char(' '));
                         caixa.removeIf([](const QString& l) { return l.contains(u"/PAGVE"); });
                         d[QStringLiteral("caixa")] = caixa.join(QLatin1Char(' '));
                     }),
        // Paid by an issued cheque the bank already cleared: the cheque goes with its clearing
        // debit, so the program's account reads more than the bank's, which is said.
        comissaoPaga("sale by cheques, one cleared, its commission paid by an issued cheque the "
                     "bank cleared, returned, then cancelled: the account said to read more than "
                     "the bank",
                     true,
                     "A baixa do cheque emitido de código 40 foi desfeita: %2 voltaram à conta "
                     "PRINCIPAL. O pagamento da comissão do documento %1 ao vendedor/funcionário "
                     "30/ANA foi desfeito e o cheque emitido de código 40 que o pagou foi "
                     "excluído, mas o banco já o tinha compensado e esse dinheiro está com o "
                     "vendedor/funcionário: o saldo da conta PRINCIPAL no programa fica %2 acima "
                     "do saldo do banco.",
                     "o cheque emitido de código 40 que o pagou é excluído com a sua baixa (%2 "
                     "voltam à conta PRINCIPAL), mas o banco já o compensou e esse dinheiro está "
                     "com o vendedor/funcionário: o saldo da conta PRINCIPAL no programa ficará "
                     "%2 acima do saldo do banco.",
                     [&](Dinheiro& d) {
                         // The issued cheque that paid the commission was the one row of this
                         // table, so after its deletion the table is expected to be empty.
                         d[QStringLiteral("cheques_emitidos")].clear();
                         // The account as before the bank paid the cheque.
                         for (const char* t : {"lancamentos_contas", "contas"})
                             d[QString::fromLatin1(t)] = antesDaBaixa.at(QString::fromLatin1(t));
                     }),
        // A cleared cheque the bank returns: its clearing undone (the account's or cash book's
        // row, the balance) and then returned as an open one, the clerk told both in one
        // sentence, logged once; its row kept, returned, as history.
        {"sale by cheques, one cleared into an account, returned: the account gives it back and "
         "the cheque holds the debt",
         [&] {
             documentoAberto(Tipo::Venda);
             finaliza(Tipo::Venda, F::Cheque);
             // Read between the finishing and the clearing. The return has to bring the account
             // back to this point and not to the state before the sale.
             antesDaBaixa = Le();
             EXPECT_EQ(baixaRecebidoHoje(true),
                       QStringLiteral("Cheque recebido baixado com sucesso."));
         },
         [&] {
             const test::ArquivoDeLog log;
             // One sentence with both facts: first the R$ 40,00 that leave the account, then the
             // debt the cheque now carries. The sale remains finished.
             const QString esperado =
                 QStringLiteral(
                     "A baixa desse cheque foi desfeita (R$ 40,00 saíram da conta PRINCIPAL); "
                     "esse cheque pagou R$ 40,00 da venda de código %1, já finalizada: esse valor "
                     "fica a receber pelo cheque que voltou, em Cheques Recebidos.")
                     .arg(codigoAtual());
             EXPECT_EQ(noRecebido(false), esperado);
             EXPECT_EQ(log.linhas(esperado).size(), 1);
             // Joins the clearing date and place of the newest cheque, each replaced by a dash
             // when null, so "--" proves that neither was left behind on a cheque that is no
             // longer cleared.
             EXPECT_EQ(escalar(QStringLiteral("SELECT COALESCE(CAST(data_baixa AS VARCHAR(10)), "
                                              "'-') || COALESCE(local_baixa, '-') FROM "
                                              "cheques_recebidos WHERE id_cheque_recebido = "
                                              "(SELECT MAX(id_cheque_recebido) FROM "
                                              "cheques_recebidos)"))
                           .toString(),
                       QStringLiteral("--"));
         },
         {},
         "C",
         [&](Dinheiro& d) {
             d = antesDaBaixa;  // its commission pending again, as before the clearing
             // The cheque alone changes from the state before the clearing: its status letter, the
             // last character of the last row, becomes V.
             QString& cheques = d[QStringLiteral("cheques_recebidos")];
             cheques.chop(1);
             cheques += QLatin1Char('V');
         }},
        {"instalment received by cheque, cleared in cash, returned: owed again",
         [&] {
             // Instalment 1 is received by a cheque whose R$ 75,00 then enter the cash book, so
             // the return has to take the money out and open the instalment again.
             recebe(1, Forma::Cheque);
             EXPECT_EQ(baixaRecebidoHoje(false),
                       QStringLiteral("Cheque recebido baixado com sucesso."));
         },
         [&] {
             // The text is one sentence about the cheque, clearing and receipt, followed by
             // another about the customer receipt, which held nothing but this payment.
             EXPECT_EQ(noRecebido(false),
                       QStringLiteral("A baixa desse cheque foi desfeita (R$ 75,00 saíram do "
                                      "caixa); o recebimento feito com esse cheque foi desfeito: "
                                      "o lançamento 1 voltou a ficar em aberto em Contas a "
                                      "Receber. O recibo de código 1 para o cliente BETO, que "
                                      "incluía esse recebimento, também foi excluído."));
         },
         {"cheques_recebidos"},
         "V"},
        {"payable paid by an issued cheque, cleared, returned: the account gets it back",
         [&] {
             paga(11, Forma::Cheque);
             EXPECT_EQ(baixaEmitido(), QStringLiteral("Cheque emitido baixado com sucesso."));
         },
         [&] {
             // For an issued cheque the money moves the other way: the R$ 150,00 come back to the
             // account and the payable is owed again.
             EXPECT_EQ(noEmitido(false),
                       QStringLiteral("A baixa desse cheque foi desfeita (R$ 150,00 voltaram à "
                                      "conta PRINCIPAL); o pagamento feito com esse cheque foi "
                                      "desfeito: o lançamento 11 voltou a ficar em aberto em "
                                      "Contas a Pagar."));
         },
         {"cheques_emitidos"},
         "V"},
        // The sale's cancellation names what it gave back: the down payment out of the cash
        // book, the cleared cheque's credit out of the account, and the returned cheque's value,
        // no longer charged.
        {"sale by cheques, one returned, the other cleared, then the sale cancelled",
         [&] {
             documentoAberto(Tipo::Venda);
             finaliza(Tipo::Venda, F::Cheque);
             // The newest cheque is returned first, which leaves the older one to be cleared, so
             // the sale is cancelled with one cheque at V and one at B.
             noRecebido(false);
             // The key is passed because the cheque wanted here is the older of the two; the
             // lowest key is the first cheque of the sale, as the table was empty before it.
             EXPECT_EQ(baixaRecebidoHoje(
                           true, escalar(QStringLiteral("SELECT MIN(id_cheque_recebido) FROM "
                                                        "cheques_recebidos"))
                                     .toInt()),
                       QStringLiteral("Cheque recebido baixado com sucesso."));
         },
         [&] {
             // Three separate amounts with different fates: R$ 20,00 out of the cash book, R$
             // 40,00 no longer charged and R$ 40,00 out of the account. Comparing the whole text
             // shows that none is counted twice.
             EXPECT_EQ(cancela(Tipo::Venda),
                       QStringLiteral("Venda cancelada com sucesso. O dinheiro foi estornado: "
                                      "R$ 20,00 saíram do caixa. O cheque recebido número 850002, "
                                      "que voltou e ficava a receber por R$ 40,00, foi cancelado "
                                      "junto: esse valor deixa de ser cobrado. A baixa do cheque "
                                      "recebido número 850001 foi desfeita: R$ 40,00 saíram da "
                                      "conta PRINCIPAL."));
             // Cancelled with its sale, the cleared one keeps no clearing, as a returned one.
             EXPECT_EQ(escalar(QStringLiteral(
                                   "SELECT LIST(COALESCE(CAST(data_baixa AS "
                                   "VARCHAR(10)), '-') || COALESCE(local_baixa, '-') "
                                   "|| COALESCE(CAST(id_conta AS VARCHAR(10)), '-'), ' ') FROM "
                                   "cheques_recebidos"))
                           .toString(),
                       QStringLiteral("--- ---"));
         },
         documento},
        // The commission on a receipt's cheque is the instalment's, released as it was
        // received: a second one on the cheque is refused naming it, and nothing is written.
        {"received cheque of a receipt given a seller: refused", recebeUma(Forma::Cheque),
         [&] {
             // Filled by the helper along with its answers, and expected to be true after the
             // refusal, so it is started as false.
             bool foco = false;
             // Seller 30 with a rate of 10 is a valid entry in itself; it is refused because of
             // what the cheque paid.
             EXPECT_EQ(comissaoNoRecebido("30", "10", &foco).last(),
                       QStringLiteral("Esse cheque pagou contas a receber (lançamento 1); a "
                                      "comissão desse valor é a do lançamento, e uma comissão no "
                                      "cheque seria contada duas vezes. Deixe o "
                                      "vendedor/funcionário e a comissão do cheque em branco."));
             EXPECT_TRUE(foco);
             // The refusal comes before anything is saved, so no second commission appears and the
             // cheque keeps its fields as they were.
             EXPECT_EQ(Diferencas(feito, Le()), QString());
             excluiUma();
         }},
        {"advance's cheque given a seller: refused",
         [&] { adiantamentoEmCheque(); },
         [&] {
             // The same rule for an advance, with the service order named as the place the
             // commission belongs to. Leaving the seller and the rate blank is what the text asks
             // for.
             EXPECT_EQ(comissaoNoRecebido("30", "10").last(),
                       QStringLiteral("Esse cheque pagou um adiantamento da ordem de serviços de "
                                      "código %1; a comissão desse valor é a da ordem de "
                                      "serviços, e uma comissão no cheque seria contada duas "
                                      "vezes. Deixe o vendedor/funcionário e a comissão do cheque "
                                      "em branco.")
                           .arg(codigoAtual()));
             EXPECT_EQ(Diferencas(feito, Le()), QString());
             // Cancels the cheque, which takes the advance off the order, so that the case ends in
             // the state its history table describes.
             noRecebido(true);
         },
         {"cheques_recebidos"}},
        // A sale's cheque keeps the commission the sale wrote for it, whose rate may change.
        {"sale by cheques, its cheque's commission rate changed and back, then cancelled",
         [&] {
             documentoAberto(Tipo::Venda);
             finaliza(Tipo::Venda, F::Cheque);
         },
         [&] {
             // The key is needed for the commission query below; the newest cheque is taken as the
             // one the helper works on.
             const qint64 cheque =
                 escalar(QStringLiteral("SELECT MAX(id_cheque_recebido) FROM cheques_recebidos"))
                     .toInt();
             // The change is allowed here because this commission was written for the cheque
             // itself, so another rate replaces it and does not add a second one.
             EXPECT_EQ(comissaoNoRecebido("30", "5").last(),
                       QStringLiteral("Cheque recebido alterado com sucesso."));
             // At a rate of 5 the cheque of R$ 40,00 gives R$ 2,00, which shows that the
             // commission's row was calculated again and not just the rate stored.
             EXPECT_EQ(escalar(QStringLiteral("SELECT valor FROM comissoes WHERE modulo = "
                                              "'CHERE' AND id_modulo = %1")
                                   .arg(cheque))
                           .toCurrency(),
                       R("2"));
             comissaoNoRecebido("30", "10");  // the sale's own rate again
             // With the first rate restored every row must be equal to that after the sale, so
             // changing the rate back and forth leaves no trace such as an additional commission.
             EXPECT_EQ(Diferencas(feito, Le()), QString());
             EXPECT_TRUE(
                 cancela(Tipo::Venda).startsWith(QStringLiteral("Venda cancelada com sucesso.")));
         },
         documento},
        cancelado("sale in cash", Tipo::Venda, F::AVista, "R$ 100,00 saíram do caixa"),
        cancelado("sale by deposit", Tipo::Venda, F::Deposito,
                  "R$ 100,00 saíram da conta PRINCIPAL"),
        cancelado("sale in instalments", Tipo::Venda, F::APrazo, "R$ 20,00 saíram do caixa"),
        cancelado("sale by cheques", Tipo::Venda, F::Cheque, "R$ 20,00 saíram do caixa"),
        cancelado("sale by card", Tipo::Venda, F::Cartao, "R$ 10,00 saíram do caixa"),
        // The card company's payment of one card row is given back too, and named.
        {"sale by card, one card row paid by the card company, then cancelled",
         [&] {
             documentoAberto(Tipo::Venda);
             finaliza(Tipo::Venda, F::Cartao);
             // A save of its own, committed below. The card company's payment is made directly
             // through the data module here, since the case is about the cancellation that
             // follows.
             test::GravacaoAberta t;
             // Pays the first of the card rows, the one with the lowest key; the other remains
             // unpaid, so the cancellation meets one of each.
             TdmLancamentosCartoes::PagaLancamentoCartao(
                 escalar(QStringLiteral("SELECT MIN(id_lancamento_cartao) FROM "
                                        "lancamentos_cartoes"))
                     .toInt(),
                 hoje, t.connection());
             t.commit();
         },
         [&] {
             // What the card company's payment left in the cash book, its fee taken off.
             const QString pago = report::currencyText(
                 escalar(QStringLiteral("SELECT SUM(CASE dc WHEN 'D' THEN -valor ELSE valor END) "
                                        "FROM caixa WHERE modulo = 'LANCA'"))
                     .toCurrency());
             // The R$ 10,00 of the down payment and the card company's money are told apart. The
             // second amount is read from the cash book beforehand, because the fee has been taken
             // off it and the rows are gone after the cancellation.
             EXPECT_EQ(cancela(Tipo::Venda),
                       QStringLiteral("Venda cancelada com sucesso. O dinheiro foi estornado: "
                                      "R$ 10,00 saíram do caixa. O recebimento do cartão/convênio "
                                      "(documento %1) foi desfeito: %2 saíram do caixa.")
                           .arg(codigoAtual())
                           .arg(pago));
         },
         documento},
        cancelado("sale in instalments, one received", Tipo::Venda, F::APrazo,
                  "R$ 20,00 saíram do caixa", recebePrimeira),
        cancelado("sale in instalments, both received at once", Tipo::Venda, F::APrazo,
                  "R$ 20,00 saíram do caixa",
                  [&] { recebeVarias("R$ 80,00", Forma::Dinheiro, "80"); }),
        recebidaEmParte("sale in instalments, R$ 50,00 received", Tipo::Venda),
        // One cheque paid both instalments; the sale's cancellation leaves the cheque, and its
        // deletion later reopens nothing.
        {"sale in instalments paid by one cheque, cancelled, then the cheque deleted",
         [&] {
             documentoAberto(Tipo::Venda);
             finaliza(Tipo::Venda, F::APrazo);
             // The R$ 80,00 are the two instalments of R$ 40,00 together, paid by one cheque,
             // which is not undone when the sale is cancelled.
             recebeVarias("R$ 80,00", Forma::Cheque, "80");
         },
         [&] {
             // Nothing of it was given back: said so, not "estornado".
             const QString cancelou = cancela(Tipo::Venda);
             EXPECT_TRUE(cancelou.contains(QStringLiteral(
                 "(R$ 40,00) continua no cheque número 000777, que pagou vários lançamentos de uma "
                 "vez e não foi desfeito; seus recebimentos ficam só como histórico")))
                 << cancelou.toStdString();
             // The opposite wording must be absent: no money was given back, as the cheque still
             // holds it.
             EXPECT_FALSE(cancelou.contains(QStringLiteral("estornado com o cancelamento")))
                 << cancelou.toStdString();
             // Deleting the cheque afterwards must say no more than that it was deleted. The text
             // is matched as a whole, so words about instalments owed again would make it fail.
             const QStringList textos = excluiRecebido();
             EXPECT_TRUE(textos.contains(QStringLiteral("Cheque recebido excluído com sucesso.")))
                 << textos.join(QLatin1Char('|')).toStdString();
         },
         comRecebimentos, "C",
         [&](Dinheiro& d) {
             // The loop has set the cheque as kept and cancelled, following the history tables;
             // this takes it out again, as the case goes on to delete it.
             d[QStringLiteral("cheques_recebidos")] = QString();  // given back to the customer
         }},
        // Cancelled meanwhile at another workstation: told so, and undone once.
        {"sale cancelled twice",
         [&] {
             documentoAberto(Tipo::Venda);
             finaliza(Tipo::Venda, F::APrazo);
         },
         [&] {
             // The last argument is run in the middle of the cancellation, where it plays the
             // other workstation: the sale is cancelled there first, and then the one started here
             // goes on.
             const QString texto = cancela(Tipo::Venda, 0, [] {
                 EXPECT_TRUE(vendas::CancelarExcluirVenda(
                     escalar(QStringLiteral("SELECT MAX(id_venda) FROM vendas")).toInt(),
                     QStringLiteral("Cancelar"), QStringLiteral("OUTRA ESTACAO")));
             });
             // The second cancellation notices the sale's new status and stops with this message.
             // The loop's comparison then shows that money and stock were given back once.
             EXPECT_EQ(texto, QStringLiteral("Venda já cancelada"));
         },
         documento},
        cancelado("service order in cash", Tipo::OrdemServicos, F::AVista,
                  "R$ 100,00 saíram do caixa"),
        cancelado("service order by deposit", Tipo::OrdemServicos, F::Deposito,
                  "R$ 100,00 saíram da conta PRINCIPAL"),
        cancelado("service order in instalments", Tipo::OrdemServicos, F::APrazo,
                  "R$ 20,00 saíram do caixa"),
        cancelado("service order by cheques", Tipo::OrdemServicos, F::Cheque,
                  "R$ 20,00 saíram do caixa"),
        cancelado("service order by card", Tipo::OrdemServicos, F::Cartao,
                  "R$ 10,00 saíram do caixa"),
        cancelado("service order in instalments, one received", Tipo::OrdemServicos, F::APrazo,
                  "R$ 20,00 saíram do caixa", recebePrimeira),
        recebidaEmParte("service order in instalments, R$ 50,00 received", Tipo::OrdemServicos),
        cancelado("purchase in cash", Tipo::PedidoCompra, F::AVista, "R$ 100,00 voltaram ao caixa"),
        cancelado("purchase by transfer", Tipo::PedidoCompra, F::Deposito,
                  "R$ 100,00 voltaram à conta PRINCIPAL"),
        cancelado("purchase in instalments", Tipo::PedidoCompra, F::APrazo,
                  "R$ 20,00 voltaram ao caixa"),
        cancelado("purchase by issued cheques", Tipo::PedidoCompra, F::Cheque,
                  "R$ 20,00 voltaram ao caixa"),
        {"purchase in instalments, one paid",
         [&] {
             documentoAberto(Tipo::PedidoCompra);
             finaliza(Tipo::PedidoCompra, F::APrazo);
             // Pays the first instalment of the purchase in cash, R$ 40,00, which adds a payment
             // to the down payment of R$ 20,00.
             paga(primeiraDaCompra(), Forma::Dinheiro);
         },
         [&] {
             // The key is read while the instalment still belongs to a valid order and is used
             // again after the cancellation.
             const int primeira = primeiraDaCompra();
             const QString texto = cancela(Tipo::PedidoCompra);
             // The down payment and the instalment are told in different sentences, as the second
             // also has to explain why its payment can still be seen under Contas a Pagar.
             EXPECT_EQ(texto,
                       QStringLiteral("Pedido de compra cancelado com sucesso. O dinheiro foi "
                                      "estornado: R$ 20,00 voltaram ao caixa. O que já "
                                      "tinha sido pago no lançamento %1 (R$ 40,00) foi "
                                      "estornado com o cancelamento; seus pagamentos "
                                      "ficam só como histórico em Contas a Pagar.")
                           .arg(lancamento("contas_pagar", "id_conta_pagar", primeira)));
             // The state after the cancellation, against which the refused deletion below is
             // measured.
             const Dinheiro cancelado = Le();
             // Deleting the payment now would give the R$ 40,00 back a second time, since the
             // cancellation has already done it, so it has to be refused.
             EXPECT_TRUE(excluiPagamento(primeira).contains(
                 QStringLiteral("Esse lançamento de contas a pagar está cancelado")))
                 << dialogos.lastText().toStdString();
             EXPECT_EQ(Diferencas(cancelado, Le()), QString());
         },
         documento, "C",
         // Its payment stays whole, as history.
         [this](Dinheiro& d) {
             // Payments carry no cancelled status to be set by the history step, so the whole
             // table is taken from the state after the operation.
             d[QStringLiteral("pagamentos_contas_pagar")] =
                 feito[QStringLiteral("pagamentos_contas_pagar")];
         }},
    };
    // Cases share one database and run in the order of the list, so each begins by emptying the
    // money tables. That makes a case independent of what the one before left behind, even when it
    // failed.
    for (const Caso& caso : casos) {
        // Adds the case's name to each failure reported inside this round, without which one line
        // of a shared callback could belong to many cases.
        SCOPED_TRACE(caso.nome);
        // A fresh start: two open instalments of 75,00 and two payables of 150,00.
        for (const char* t : {"recibos_clientes", "comissoes", "pagamentos_vendedores",
                              "lancamentos_cartoes", "cheques_recebidos", "cheques_emitidos",
                              "caixa", "lancamentos_contas", "recebimentos_contas_receber",
                              "pagamentos_contas_pagar", "contas_receber", "contas_pagar"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The accounts themselves are kept and just their balances go back to zero. Some
        // expectations depend on that, such as the one that turns an account's ":0.00" into
        // ":150.00".
        sql(QStringLiteral("UPDATE contas SET saldo = 0"));
        // Receipt codes start again at 1 (a real database never gives one again).
        sql(QStringLiteral("DELETE FROM controle WHERE campo = 'MAIOR_CODIGO_RECIBO_CLIENTE'"));
        // The keys 1 and 2 are fixed because the cases name them, and they also appear as entry
        // numbers in the expected sentences.
        parcela(1, "75", 10);
        parcela(2, "75", 20);
        // Keys 11 and 12 cannot be confused with the instalments above, so a number in a sentence
        // is enough to tell a payable from a receivable.
        aPagar(11, "150");
        aPagar(12, "150");
        // The reference for the whole round. It is read after the starting rows are written, so
        // they are expected to be there at the end as well.
        const Dinheiro antes = Le();
        caso.faz();
        // Has to be read between the two steps: the callbacks of the reversal and the adjustments
        // below use it as the state to be kept.
        feito = Le();
        Dinheiro soDinheiro = feito;  // the operation moved money, not only stock
        // Puts the stock of the first reading into the copy, so that a difference found below can
        // come from the money tables alone.
        soDinheiro[QStringLiteral("produtos")] = antes.at(QStringLiteral("produtos"));
        // A case whose operation did nothing would pass for the wrong reason, since there would be
        // nothing to give back. This is an assertion that ends the whole test, not just the round.
        ASSERT_NE(Diferencas(antes, soDinheiro), QString());
        caso.desfaz();
        // The expectation is built from the outside in: first as if everything had been undone,
        // then with what the reversal keeps.
        Dinheiro esperado = antes;
        for (const char* t : caso.historico) {
            const QString tabela = QString::fromLatin1(t);
            // Takes the rows the operation added to the table and gives them the case's status.
            // The reading before is passed too, so that rows that already existed, such as the
            // payables 11 and 12, are told apart from the new ones.
            esperado[tabela] = Mantidas(antes.at(tabela), feito[tabela], caso.situacao);
        }
        // Comes after the history, so an adjustment sees those tables already filled and can
        // correct a single row or replace the whole state, as those that assign `feito` do.
        if (caso.ajusta) caso.ajusta(esperado);
        // A failure here is recorded and the loop goes on, so one run shows every case that
        // differs.
        EXPECT_EQ(Diferencas(esperado, Le()), QString());
    }
}

// A service order's cancellation that waited for another workstation's "Cheque Voltou" on its
// advance cheque says what its own committing save did: the returned cheque written off with it.
TEST_F(Reversoes, AnOrderCancelledAfterWaitingForAReturnTellsWhatItsSaveDid) {
    test::LimiteDeTempo(std::chrono::seconds(120));
    // Three connections are at work: the fixture's, which makes the return, `outra`, which cancels
    // the order from a second thread, and `monitor`, which just watches for the wait and so must
    // not be one of the two involved.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    documentoAberto(Tipo::OrdemServicos);
    adiantamento(true);
    finaliza(Tipo::OrdemServicos, F::AVista);
    // Both keys are read before the second thread starts, so that the two sides act on the same
    // order and cheque without searching for them while the rows are locked.
    const qint64 ordem =
        escalar(QStringLiteral("SELECT MAX(id_ordem_servicos) FROM ordens_servicos")).toInt();
    const qint64 cheque =
        escalar(QStringLiteral("SELECT MAX(id_cheque_recebido) FROM cheques_recebidos")).toInt();
    // Declared outside the block because the result is asked for after the commit. A future from
    // std::async also waits for its task when destroyed, so it must not go before the open save
    // that the task is waiting for.
    std::future<QString> cancelou;
    {
        // Keeps the return uncommitted until the commit at the end of this block, and with it the
        // locks that make the cancellation wait.
        test::GravacaoAberta t;  // the return's save, held open while the cancel waits
        // The return is made on the save's own connection and its sentence is not needed: what
        // counts is that the cheque's new status is still invisible to the other workstation.
        TDmChequesRecebidos::Voltou(cheque, t.connection());
        // As the cancel dialog saves: its notes read inside the save, which restarts on the lock.
        cancelou = std::async(std::launch::async, [&] {
            // The notes are returned from inside the transaction, so they are those of the attempt
            // that was committed. Read outside, or gathered from an earlier attempt, they could
            // describe the cheque as it was before its return.
            return db::transact(outra, [&] {
                SatelitesOrdemServicos().cancela(ordem, QStringLiteral("DESISTIU"), outra);
                return core::Anotacoes(outra);
            });
        });
        // Waits until the other connection is really held up at a statement with this text.
        // Committing earlier might let the cancellation start after the return, and the wait this
        // test is about would never take place.
        EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("WITH LOCK")));
        // Releases the lock. The cancellation now goes on, finds the cheque returned, and has to
        // tell it that way.
        t.commit();
    }
    // Waits for the second thread, and would throw here any exception that ended it, so that a
    // failure there is not lost.
    const QString texto = cancelou.get();
    // Named by its number, as its list shows it.
    EXPECT_TRUE(
        texto.contains(QStringLiteral("O cheque recebido número 000555, de um adiantamento "
                                      "de R$ 30,00, que voltou e ficava a receber, foi "
                                      "excluído junto: esse valor deixa de ser cobrado.")))
        << texto.toStdString();
    // The sentence alone would not prove the save, so the order's status is read as well. It is
    // trimmed so that padding does not affect the comparison.
    EXPECT_EQ(escalar(QStringLiteral("SELECT situacao FROM ordens_servicos WHERE "
                                     "id_ordem_servicos = %1")
                          .arg(ordem))
                  .toString()
                  .trimmed(),
              QStringLiteral("C"));
    // The advance's cheque was deleted with the order although another workstation had changed its
    // status in the meantime.
    EXPECT_EQ(linhas(QStringLiteral("cheques_recebidos")), 0);
}

// "Cheque Voltou" on an order's advance cheque while another workstation finishes the order:
// whichever commits first, the advance's debt goes somewhere and the clerk is told where. Returned
// second, the order is finished and the value stays with the cheque; returned first, the order
// charges it again and the finishing that counted on the advance is refused.
TEST_F(Reversoes, AnAdvanceChequeReturnedAsItsOrderIsFinishedTellsWhereItsDebtWent) {
    test::LimiteDeTempo(std::chrono::seconds(120));
    // One connection for the second workstation and one to watch it; both are opened once and used
    // in the two rounds.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // The same two actions in both orders. The flag chooses which one runs first on the open save
    // and which one has to wait in the second thread.
    for (const bool finalizaAntes : {true, false}) {
        SCOPED_TRACE(finalizaAntes ? "finished first" : "returned first");
        // Each round has its own order with an advance of R$ 30,00 by cheque, and the highest keys
        // read below are those of this round.
        documentoAberto(Tipo::OrdemServicos);
        adiantamento(true);
        const qint64 ordem = escalar(QStringLiteral("SELECT MAX(id_ordem_servicos) FROM "
                                                    "ordens_servicos"))
                                 .toInt();
        const qint64 cheque =
            escalar(QStringLiteral("SELECT MAX(id_cheque_recebido) FROM cheques_recebidos"))
                .toInt();
        // The order's finishing in cash as its window sends it: products, services, the advance.
        const auto finaliza = [&](db::Connection& c) {
            // The order is of R$ 50,00 in products and R$ 50,00 in services. With the advance of
            // R$ 30,00 taken off, R$ 70,00 remain to be paid in cash, the amount checked in the
            // cash book further down.
            finalizacao::Complemento extra{{R("50"), {}}, {hoje, QTime(10, 0)}};
            // Given as a fixed value, as a window would send what it read when it was opened. If
            // the cheque comes back in between, the order no longer has this advance, and that
            // difference is what the saving has to notice.
            extra.adiantamento = R("30");
            pagamento::GravaVista(FinalizacaoOrdemServicos(), {ordem, R("50"), {}, {}}, c, extra);
        };
        // Both actions take the connection as a parameter, so that either can run in the open save
        // or on the second workstation.
        const auto voltou = [&](db::Connection& c) {
            return TDmChequesRecebidos::Voltou(cheque, c);
        };
        // Stands outside the inner block for the same reason as in the test above: the result is
        // collected after the first save has been committed.
        std::future<QString> segunda;
        QString primeira;
        {
            test::GravacaoAberta t;
            // The first action stays uncommitted while the second one starts. Just the return
            // gives back a sentence; after a finishing `primeira` stays empty and is not looked
            // at.
            if (finalizaAntes)
                finaliza(t.connection());
            else
                primeira = voltou(t.connection());
            // The references captured here stay valid because the result is collected within the
            // same round, before the variables of the round are gone.
            segunda = std::async(std::launch::async, [&]() -> QString {
                // As the window saves: a lock met as the first commits restarts the save.
                try {
                    // The second action is the opposite of the first. It starts again from the
                    // beginning when the lock is released, and so reads what the first one has
                    // committed.
                    return db::transact(outra, [&] {
                        // Finishing gives no text, so an empty one stands in for it, which lets
                        // both branches return the same type.
                        return finalizaAntes ? voltou(outra) : (finaliza(outra), QString());
                    });
                } catch (const core::Recusa& e) {
                    // A refusal is turned into text with a mark in front, so that the main thread
                    // can tell it from a normal answer. Other exceptions are not caught and come
                    // out where the result is collected.
                    return QStringLiteral("recusa: ") + e.texto();
                }
            });
            // The second action must be seen waiting before the first is committed, as otherwise
            // the two would simply run one after the other.
            EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("WITH LOCK")));
            t.commit();
        }
        // After this both actions are finished, and the rows read below are the final ones.
        const QString depois = segunda.get();
        const QString codigo = QString::number(codigoAtual());
        // The order's status and advances, and the cheque's status.
        const QString situacao =
            escalar(QStringLiteral("SELECT o.situacao || (SELECT situacao FROM cheques_recebidos "
                                   "WHERE id_cheque_recebido = %1) FROM ordens_servicos o WHERE "
                                   "o.id_ordem_servicos = %2")
                        .arg(cheque)
                        .arg(ordem))
                .toString();
        // A null advance is read as zero, so that the order that lost its advance can be compared
        // with an amount.
        const db::Currency adiantado =
            escalar(QStringLiteral("SELECT COALESCE(adiantamento, 0) FROM ordens_servicos WHERE "
                                   "id_ordem_servicos = %1")
                        .arg(ordem))
                .toCurrency();
        if (finalizaAntes) {
            // The order was already finished when the return got its turn, so the advance cannot
            // be taken off any more and the value stays owed through the cheque.
            EXPECT_EQ(depois, QStringLiteral("Esse cheque pagou o adiantamento de R$ 30,00 da "
                                             "ordem de serviços de código %1, já finalizada: esse "
                                             "valor fica a receber pelo cheque que voltou, em "
                                             "Cheques Recebidos.")
                                  .arg(codigo));
            // Two letters: the order's F for finished and the cheque's V for returned.
            EXPECT_EQ(situacao, QStringLiteral("FV"));
            // The advance remains on the order, as the amount charged at the finishing was
            // calculated with it.
            EXPECT_EQ(adiantado, R("30"));
            // R$ 100,00 less the R$ 30,00 of the advance. The amount shows that the finishing was
            // saved once, although the other workstation was waiting for it.
            EXPECT_EQ(escalar(QStringLiteral("SELECT SUM(valor) FROM caixa WHERE id_modulo = %1 "
                                             "AND modulo <> 'OS'")
                                  .arg(ordem))
                          .toCurrency(),
                      R("70"));
        } else {
            // With the return first the order was still open, so the advance was taken off and the
            // sentence says so.
            EXPECT_TRUE(
                primeira.startsWith(QStringLiteral("O adiantamento pago com esse cheque foi "
                                                   "excluído da ordem de serviços de código ") +
                                    codigo))
                << primeira.toStdString();
            // The finishing still counted on R$ 30,00 that the order no longer had. Had it been
            // accepted, R$ 70,00 would have been charged for an order of R$ 100,00 and the rest
            // owed nowhere.
            EXPECT_TRUE(depois.startsWith(QStringLiteral("recusa: "))) << depois.toStdString();
            // The order is still open, A, and the cheque returned, V, so the order can be finished
            // again with the full amount.
            EXPECT_EQ(situacao, QStringLiteral("AV"));
            EXPECT_EQ(adiantado, R("0"));
            // The refused finishing must have left no entry in the cash book: whatever it had
            // written before being refused has to be undone together with it.
            EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM caixa WHERE id_modulo = %1 "
                                             "AND modulo <> 'OS'")
                                  .arg(ordem))
                          .toInt(),
                      0);
        }
    }
}

// The commission list's "Excluir" undoes a paid commission's payment as its "Cancelar" does, so
// its question says it first, naming the cheque that paid it with another; answered "Não",
// nothing moves.
TEST_F(Reversoes, TheCommissionListsDeleteQuestionNamesTheSharedCheque) {
    // One open cheque pays the commissions of V1 and V2, R$ 10,00 each. The text below depends on
    // both facts, that it is shared and that it is open.
    pagaComissoesComCheque();
    const Dinheiro antes = LeDinheiro();
    // Paying the commissions showed dialogs too; without this they would be in the list that is
    // compared as a whole.
    dialogos.clear();
    naComissoes([&](TfManutComissoes& f) {
        // The row has to be found before the button is pressed, as the deletion acts on the
        // current row. V1 is the commission named in the expected question.
        ASSERT_TRUE(DmComissoes().CdsComissoes->locate(
            QStringLiteral("ID_COMISSAO"),
            escalar(QStringLiteral("SELECT id_comissao FROM comissoes WHERE documento = 'V1'"))
                .toInt()));
        // The answer is given in advance, because the click below does not return until the
        // question has been answered.
        dialogos.answer(ui::mrNo);
        f.btnExcluir->click();
    });
    // The list must hold this one text: after a "Não" no result may follow, and no second question
    // either.
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral(
                  "A comissão da venda V1 já foi paga ao vendedor/funcionário 30/ANA (R$ "
                  "10,00): esse pagamento será desfeito e o cheque emitido de código 40, que o "
                  "pagou junto com outras comissões, não é desfeito e continua em aberto: o "
                  "vendedor/funcionário ainda pode depositá-lo. Deseja realmente excluir essa "
                  "comissão ?")});
    // Shows that refusing the question is enough: commission, payment and cheque are as before, so
    // nothing was undone while the question was being prepared.
    EXPECT_EQ(Diferencas(antes, LeDinheiro()), QString());
}

// One card payment of two instalments whose first card row the card company already paid: the
// deletion of one receipt leaves the card rows and the money the card company paid where they
// are, and says where that money is and what the card company has still to pay.
TEST_F(Reversoes, ASharedCardPaymentAlreadyPaidByTheCardCompanyStaysWithItsMoney) {
    // This test is outside the loop of cases, so it writes its own two instalments, with the same
    // keys and amounts.
    parcela(1, "75", 10);
    parcela(2, "75", 20);
    // The instalments before the payment; row 2 of the expected state is taken from here.
    const Dinheiro antes = LeDinheiro();
    // R$ 150,00 pay both instalments, in two card instalments of R$ 75,00, the "2 parcelas" of the
    // sentence below.
    recebeVarias("R$ 150,00", Forma::Cartao);
    {
        test::GravacaoAberta t;
        // The lowest key is the first card instalment. Paying it sends money to the cash book, so
        // afterwards one part has been paid by the card company and the other has not.
        TdmLancamentosCartoes::PagaLancamentoCartao(
            escalar(QStringLiteral("SELECT MIN(id_lancamento_cartao) FROM lancamentos_cartoes"))
                .toInt(),
            hoje, t.connection());
        t.commit();
    }
    // The state the deletion starts from, with the card company's money already in the cash book.
    // Everything but instalment 2 and its receipt must stay like this.
    const Dinheiro pago = LeDinheiro();
    // The amount is calculated from the entries, debits subtracted, because the card company's fee
    // makes it differ from the R$ 75,00 of the card instalment.
    const QString caixa =
        report::currencyText(escalar(QStringLiteral("SELECT SUM(CASE WHEN dc = 'D' THEN -valor "
                                                    "ELSE valor END) FROM caixa WHERE modulo = "
                                                    "'LANCA'"))
                                 .toCurrency());
    // The sentence has to split the card payment: part 1/2 has been paid and its money is in the
    // cash book, part 2/2 is still to come, and of the receipts just the R$ 75,00 of entry 1
    // remain covered.
    EXPECT_EQ(excluiRecebimento(2),
              QStringLiteral("Recebimento excluído com sucesso! O recibo de código 1 para o "
                             "cliente BETO, que incluía esse recebimento, foi mantido: ele também "
                             "inclui recebimentos que continuam valendo. O lançamento do cartão "
                             "CARTAO (R$ 150,00 em 2 parcelas), que pagou o lançamento 2 junto "
                             "com outros, não foi desfeito e continua em Lançamentos de "
                             "Cartões/Convênios: a operadora já pagou a parcela 1/2, cujo "
                             "dinheiro está no caixa (%1), e ainda vai pagar a parcela 2/2 (R$ "
                             "75,00); agora ele cobre só R$ 75,00 de recebimentos em Contas a "
                             "Receber (lançamento 1).")
                  .arg(caixa));
    // Instalment 2 open again, its receipt gone; nothing else moved.
    Dinheiro esperado = pago;
    // Row 2 is taken from the reading before the payment, owed again, while row 1 remains paid.
    esperado[QStringLiteral("contas_receber")] = ComAsDe(
        pago.at(QStringLiteral("contas_receber")), antes.at(QStringLiteral("contas_receber")), {2});
    // By now the receipt of instalment 2 is deleted, so its key cannot be read. It is worked out
    // as the one after the lowest, since the two receipts were written one after the other and
    // that of instalment 1 is still there.
    esperado[QStringLiteral("recebimentos_contas_receber")] =
        ComAsDe(pago.at(QStringLiteral("recebimentos_contas_receber")), QString(),
                {escalar(QStringLiteral("SELECT MIN(id_recebimento_conta_receber) + 1 FROM "
                                        "recebimentos_contas_receber"))
                     .toInt()});
    // The comparison covers the cash book and the card rows too, so it would show if the deletion
    // had taken back any of the money the card company paid.
    EXPECT_EQ(Diferencas(esperado, LeDinheiro()), QString());
}

}  // namespace

/*
 * Exercises cheques entered by hand, both received and issued, through saving, changing, clearing,
 * bouncing and deleting. A typed cheque goes to Grava with an operation and an id; a clearing date
 * on it is what makes the save post money to the cash book or to an account. A rule that fails
 * raises cheque::Recusa with the field and the text, and the tests check that nothing was written.
 * Three tests hold a transaction open on a second connection to show that the statuses, codes and
 * balances used are those found after the wait. The status letters are A open, B cleared, V
 * bounced and C cancelled.
 */
#include <future>
#include <vector>

#include "core/Caixa.h"
#include "core/ambiente/Sessao.h"
#include "finance/cheques_cards/DataModuleChequesEmitidos.h"
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "platform/db/Transaction.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"

using namespace fin;
using cheque::Campo;
using cheque::Operacao;
using db::Currency;

namespace {

const QDate kDia(2025, 7, 1);
const QDate kBaixa(2025, 7, 20);

// A cheque of 250,00 from customer 70 with seller 30 at 2 %.
ChequeRecebidoDigitado recebido(qint64 codigo = 1) {
    // Customer 70 and seller 30 are typed codes, not database ids; saving resolves them to ids 7
    // and 3. No clearing date is set, so the cheque is saved open unless the test adds one. The
    // commission is 2 % of 250, that is 5,00.
    ChequeRecebidoDigitado ch;
    ch.codigo = codigo;
    ch.data = kDia;
    ch.bomPara = kDia.addDays(10);
    ch.valor = R("250");
    ch.documento = QStringLiteral("D1");
    ch.numero = QStringLiteral("000123");
    ch.codigoCliente = 70;
    ch.codigoVendedor = 30;
    ch.idBanco = 1;
    ch.comissao = R("2");
    return ch;
}

ChequeEmitidoDigitado emitido(qint64 codigo = 1, const char* valor = "150") {
    // The blanks around the number are deliberate: the clearing entry is later expected to read
    // "número:123". No supplier is set, which a manual issued cheque allows.
    ChequeEmitidoDigitado ch;
    ch.codigo = codigo;
    ch.data = kDia;
    ch.bomPara = kDia;
    ch.valor = R(valor);
    ch.numero = QStringLiteral(" 123 ");
    ch.documento = QStringLiteral("NF9");
    ch.idConta = 1;
    return ch;
}

QString situacaoRecebido(qint64 id) {
    return escalar(QStringLiteral("SELECT situacao FROM cheques_recebidos WHERE "
                                  "id_cheque_recebido = %1")
                       .arg(id))
        .toString();
}

QString situacaoEmitido(qint64 id) {
    return escalar(
               QStringLiteral("SELECT situacao FROM cheques_emitidos WHERE id_cheque_emitido = %1")
                   .arg(id))
        .toString();
}

// Since a lock restarts the work, f may run more than once; apart from the database it should
// change nothing that a second run would change again.
template <class F>
auto naTransacao(F&& f, db::Connection& c = db::Connection::instance()) {
    // As the window saves: a lock met restarts it.
    return db::transact(c, f);
}

// Returns the cheque's id. For Novo the id passed in is 0 and the result is the only way to learn
// the new one.
qint64 gravaRecebido(Operacao op, qint64 id, const ChequeRecebidoDigitado& ch) {
    return naTransacao([&] { return TDmChequesRecebidos::Grava(op, id, ch); });
}

// The same connection goes to the transaction and to Grava. If they differed, the writes would
// fall outside the transaction that is meant to protect them.
qint64 gravaEmitido(Operacao op, qint64 id, const ChequeEmitidoDigitado& ch,
                    db::Connection& c = db::Connection::instance()) {
    return naTransacao([&] { return TDmChequesEmitidos::Grava(op, id, ch, c); }, c);
}

// The field and text of a refused save, and that the refusal left no trace.
template <class F>
std::pair<Campo, QString> recusa(F&& f) {
    // When f refuses, the open transaction is destroyed during unwinding, before the catch body
    // runs, so its writes are already rolled back when the field and text are returned.
    try {
        test::GravacaoAberta t;
        f();
        t.commit();
    } catch (const cheque::Recusa& r) {
        return {r.campo, r.texto()};
    }
    // Reached when nothing was refused and the work was committed. Campo::Situacao is also a
    // genuine answer, so a test expecting that field must compare the text too.
    return {Campo::Situacao, QStringLiteral("(sem recusa)")};
}

// The id comes from the locked numbering on the same connection that writes the entry. Until that
// connection commits, another writer needing the numbering has to wait, which the concurrency test
// below relies on.
void deposita(int idConta, const char* valor, db::Connection& c = db::Connection::instance()) {
    core::InsereLancamentoConta({.idLancamentoConta = core::RetornaProximoIdTravado(
                                     "lancamentos_contas", "id_lancamento_conta", c),
                                 .idConta = idConta,
                                 .dc = dominio::DebitoCredito::Credito,
                                 .data = kDia,
                                 .historico = QStringLiteral("Depósito"),
                                 .valor = R(valor),
                                 .modulo = dominio::Modulo::Conta},
                                c);
}

class ChequesManuais : public Financeiro {};

}  // namespace

TEST_F(ChequesManuais, ReceivedChequeClearedAtOnceIntoTheCashBook) {
    ChequeRecebidoDigitado ch = recebido();
    // A clearing date on a new cheque makes the same save store it and clear it.
    ch.dataBaixa = kBaixa;
    const qint64 id = gravaRecebido(Operacao::Novo, 0, ch);

    db::Query q(
        QStringLiteral("SELECT situacao, local_baixa, id_conta, data_baixa, modulo, "
                       "id_cliente, id_vendedor, comissao FROM cheques_recebidos"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("B"));
    // naConta was left unset, so the money goes to the cash book (CAI) and the cheque has no
    // account.
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("CAI"));
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_EQ(q.value(3).toDate(), kBaixa);
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("CHERE"));
    // The typed codes 70 and 30 have been stored as the ids 7 and 3.
    EXPECT_EQ(q.value(5).toInt(), 7);
    EXPECT_EQ(q.value(6).toInt(), 3);
    EXPECT_EQ(q.value(7).toCurrency(), R("2"));
    q.close();
    // The cash row is linked by the cheque's id but described by its typed code, and it is dated
    // with the clearing, not with the cheque.
    EXPECT_EQ(linhas(QStringLiteral("caixa WHERE modulo = 'CHERE' AND dc = 'C' AND valor = 250 "
                                    "AND id_modulo = %1 AND id_cliente = 7 AND data = "
                                    "'2025-07-20' AND descricao = 'Baixa de cheque "
                                    "recebido:Cód.Cheque:1'")
                         .arg(id)),
              1);
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 1);
    // Cleared at once, the seller's share is payable at once.
    EXPECT_EQ(escalar(QStringLiteral("SELECT situacao || '/' || valor || '/' || valor_total FROM "
                                     "comissoes WHERE modulo = 'CHERE' AND id_modulo = %1")
                          .arg(id))
                  .toString(),
              QStringLiteral("A/5.00/250.00"));
}

TEST_F(ChequesManuais, OpenReceivedChequeThenClearedIntoAnAccount) {
    // Without a clearing date the cheque stays open: no clearing place, no cash row, and the
    // seller's commission waits as pending.
    const qint64 id = gravaRecebido(Operacao::Novo, 0, recebido());
    EXPECT_EQ(situacaoRecebido(id), QStringLiteral("A"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT local_baixa FROM cheques_recebidos")).toString(),
              QString());
    EXPECT_EQ(TdmComissoes::GetSituacaoComissao(id, QStringLiteral("CHERE")), QStringLiteral("P"));
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);

    // Bounced, then cleared all the same into account 1.
    naTransacao([&] {
        // Bouncing changes the status of the cheque but leaves the commission pending, as the
        // check after it shows.
        TDmChequesRecebidos::ChequeVoltou(id);
        return 0;
    });
    EXPECT_EQ(situacaoRecebido(id), QStringLiteral("V"));
    EXPECT_EQ(TdmComissoes::GetSituacaoComissao(id, QStringLiteral("CHERE")), QStringLiteral("P"));
    ChequeRecebidoDigitado ch = recebido();
    ch.dataBaixa = kBaixa;
    ch.naConta = true;
    ch.idConta = 1;
    // Baixar accepts a bounced cheque, not only an open one. With naConta set the money goes to
    // the chosen account.
    gravaRecebido(Operacao::Baixar, id, ch);
    EXPECT_EQ(situacaoRecebido(id), QStringLiteral("B"));
    // CON followed by 1: cleared into an account, and into account 1.
    EXPECT_EQ(
        escalar(QStringLiteral("SELECT local_baixa || id_conta FROM cheques_recebidos")).toString(),
        QStringLiteral("CON1"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT historico FROM lancamentos_contas WHERE modulo = "
                                     "'CHERE' AND id_modulo = %1 AND dc = 'C'")
                          .arg(id))
                  .toString(),
              QStringLiteral("Cheque recebido, código:1 documento:D1"));
    EXPECT_EQ(saldoConta(1), R("250"));
    // The commission becomes payable only now, when the cheque is cleared.
    EXPECT_EQ(TdmComissoes::GetSituacaoComissao(id, QStringLiteral("CHERE")), QStringLiteral("A"));
    // Money that goes into an account must not appear in the cash book as well.
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
}

// Saving an open or bounced cheque without a clearing date leaves it open, and the commission
// follows the seller: changed with the value, deleted with the seller, left alone once paid.
TEST_F(ChequesManuais, ChangingAReceivedChequeRewritesOrRemovesItsCommission) {
    const qint64 id = gravaRecebido(Operacao::Novo, 0, recebido());
    // Sets the bounced status directly, so that the save below starts from V and has to bring it
    // back to A.
    sql(QStringLiteral("UPDATE cheques_recebidos SET situacao = 'V'"));
    // The new typed code 5 replaces code 1 on the same cheque, since Alterar finds the row by id
    // and not by code.
    ChequeRecebidoDigitado ch = recebido(5);
    ch.valor = R("400");
    gravaRecebido(Operacao::Alterar, id, ch);
    EXPECT_EQ(situacaoRecebido(id), QStringLiteral("A"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT codigo FROM cheques_recebidos")).toInt(), 5);
    // The existing commission was rewritten for the new value: 400 x 2 % = 8,00.
    EXPECT_EQ(escalar(QStringLiteral("SELECT valor FROM comissoes")).toCurrency(), R("8"));

    // The percentage has to be cleared along with the seller, because a commission without a
    // seller is refused.
    ch.codigoVendedor.reset();
    ch.comissao = Currency();
    gravaRecebido(Operacao::Alterar, id, ch);
    EXPECT_EQ(linhas(QStringLiteral("comissoes")), 0);
    EXPECT_TRUE(escalar(QStringLiteral("SELECT id_vendedor FROM cheques_recebidos")).isNull());

    // A paid commission stays, and so do the seller and percentage it was paid on.
    const qint64 outro = gravaRecebido(Operacao::Novo, 0, recebido(6));
    // Q stands for a commission already paid to the seller. Setting it by SQL avoids going through
    // the payment itself.
    sql(QStringLiteral("UPDATE comissoes SET situacao = 'Q' WHERE id_modulo = %1").arg(outro));
    ChequeRecebidoDigitado semVendedor = recebido(6);
    semVendedor.codigoVendedor.reset();
    semVendedor.comissao = Currency();
    gravaRecebido(Operacao::Alterar, outro, semVendedor);
    EXPECT_EQ(TdmComissoes::GetSituacaoComissao(outro, QStringLiteral("CHERE")),
              QStringLiteral("Q"));
    // Although the form came back without seller or percentage, the cheque still shows seller 3
    // and 2 %, in agreement with the commission that was paid.
    EXPECT_EQ(escalar(QStringLiteral("SELECT id_vendedor || '/' || comissao FROM "
                                     "cheques_recebidos WHERE id_cheque_recebido = %1")
                          .arg(outro))
                  .toString(),
              QStringLiteral("3/2.0000"));
}

TEST_F(ChequesManuais, BadInputIsRefusedBeforeAnyWrite) {
    // Code 9 is taken in both tables for the cases that try a duplicate code.
    gravaRecebido(Operacao::Novo, 0, recebido(9));
    gravaEmitido(Operacao::Novo, 0, emitido(9));
    // Row total over the five tables a save may write to; the end of the test compares against it.
    const int antes = linhas(QStringLiteral("cheques_recebidos")) +
                      linhas(QStringLiteral("cheques_emitidos")) + linhas(QStringLiteral("caixa")) +
                      linhas(QStringLiteral("comissoes")) +
                      linhas(QStringLiteral("lancamentos_contas"));

    // Each case takes a cheque that would be accepted and spoils one thing with muda, so the
    // refusal can come only from the rule it names. inicio holds just the start of the message, so
    // the rest of the text may change without breaking the test.
    struct Caso {
        const char* nome;
        std::function<void(ChequeRecebidoDigitado&)> muda;
        Operacao op;
        Campo campo;
        const char* inicio;
    };
    // The unknown codes 71 and 31 lie next to the valid 70 and 30, and 100.01 lies just above the
    // limit of 100 %, so these cases test the edges of the rules.
    const std::vector<Caso> recebidos{
        {"sem código", [](auto& c) { c.codigo = 0; }, Operacao::Novo, Campo::Codigo,
         "O campo do código precisa"},
        {"sem bom para", [](auto& c) { c.bomPara = {}; }, Operacao::Novo, Campo::BomPara,
         "O campo bom para"},
        {"valor zero", [](auto& c) { c.valor = {}; }, Operacao::Novo, Campo::Valor,
         "O valor do cheque deve ser maior que 0"},
        {"sem banco", [](auto& c) { c.idBanco = 0; }, Operacao::Novo, Campo::Banco,
         "O banco precisa ser escolhido"},
        {"comissão sem vendedor", [](auto& c) { c.codigoVendedor.reset(); }, Operacao::Novo,
         Campo::Vendedor, "Para ter comissão é necessário"},
        {"baixar sem data", [](auto&) {}, Operacao::Baixar, Campo::DataBaixa,
         "A data da baixa precisa"},
        {"comissão acima de 100", [](auto& c) { c.comissao = R("100.01"); }, Operacao::Novo,
         Campo::Comissao, "A comissão deve ser de no máximo 100%"},
        {"código de outro cheque", [](auto& c) { c.codigo = 9; }, Operacao::Novo, Campo::Codigo,
         "O código digitado já pertence a outro cheque recebido"},
        {"cliente inexistente", [](auto& c) { c.codigoCliente = 71; }, Operacao::Novo,
         Campo::Cliente, "Cliente não cadastrado"},
        {"vendedor inexistente", [](auto& c) { c.codigoVendedor = 31; }, Operacao::Novo,
         Campo::Vendedor, "Nenhum vendedor/funcionário cadastrado"},
        {"conta não escolhida",
         [](auto& c) {
             // Clearing into an account is requested but no account is given. The clearing date is
             // needed here, since without it nothing would be cleared.
             c.dataBaixa = kBaixa;
             c.naConta = true;
         },
         Operacao::Novo, Campo::Conta, "Nenhuma conta de bancária foi selecionada"},
    };
    for (const Caso& k : recebidos) {
        // Adds the name of the case to a failure message; otherwise a failure in this loop would
        // not say which case it was.
        SCOPED_TRACE(k.nome);
        ChequeRecebidoDigitado ch = recebido(2);
        k.muda(ch);
        // Calls Grava directly, without naTransacao, because recusa opens its own transaction and
        // has to see the exception.
        const auto [campo, texto] = recusa([&] { TDmChequesRecebidos::Grava(k.op, 1, ch); });
        EXPECT_EQ(campo, k.campo);
        EXPECT_TRUE(texto.startsWith(QString::fromUtf8(k.inicio))) << texto.toStdString();
    }

    struct CasoEmitido {
        const char* nome;
        std::function<void(ChequeEmitidoDigitado&)> muda;
        Operacao op;
        Campo campo;
        const char* inicio;
    };
    const std::vector<CasoEmitido> emitidos{
        {"sem código", [](auto& c) { c.codigo = 0; }, Operacao::Novo, Campo::Codigo,
         "O campo do código precisa"},
        {"valor zero", [](auto& c) { c.valor = {}; }, Operacao::Novo, Campo::Valor,
         "O valor do cheque deve ser maior que 0"},
        {"baixar sem data", [](auto&) {}, Operacao::Baixar, Campo::DataBaixa,
         "A data da baixa precisa"},
        {"sem conta", [](auto& c) { c.idConta = 0; }, Operacao::Novo, Campo::Conta,
         "Escolha uma conta"},
        {"código de outro cheque", [](auto& c) { c.codigo = 9; }, Operacao::Novo, Campo::Codigo,
         "O código digitado já pertence a outro cheque emitido"},
        {"fornecedor inexistente", [](auto& c) { c.codigoFornecedor = 5; }, Operacao::Novo,
         Campo::Fornecedor, "Nenhum fornecedor cadastrado"},
    };
    for (const CasoEmitido& k : emitidos) {
        SCOPED_TRACE(k.nome);
        ChequeEmitidoDigitado ch = emitido(2);
        // Issued cases start with a clearing date, and the Baixar case drops it because the
        // missing date is what it tests. muda is applied last so that its change is the one that
        // stands.
        ch.dataBaixa = kBaixa;
        if (k.op == Operacao::Baixar) ch.dataBaixa = {};
        k.muda(ch);
        const auto [campo, texto] = recusa([&] { TDmChequesEmitidos::Grava(k.op, 1, ch); });
        EXPECT_EQ(campo, k.campo);
        EXPECT_TRUE(texto.startsWith(QString::fromUtf8(k.inicio))) << texto.toStdString();
    }
    // Had any refused save left a cheque, a commission or money behind, this total would be higher
    // than before.
    EXPECT_EQ(linhas(QStringLiteral("cheques_recebidos")) +
                  linhas(QStringLiteral("cheques_emitidos")) + linhas(QStringLiteral("caixa")) +
                  linhas(QStringLiteral("comissoes")) +
                  linhas(QStringLiteral("lancamentos_contas")),
              antes);
}

TEST_F(ChequesManuais, ActionsRefusedByStatus) {
    // The rows are inserted by SQL to put the cheques in their final status without posting any
    // money, which lets the check at the end expect no money rows at all.
    sql(
        QStringLiteral("INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, situacao, "
                       "valor) VALUES (1, 1, 'B', 10)"));
    sql(
        QStringLiteral("INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, situacao, "
                       "valor) VALUES (2, 2, 'C', 10)"));
    sql(
        QStringLiteral("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, situacao, "
                       "id_conta, valor) VALUES (1, 1, 'B', 1, 10)"));
    const struct {
        std::function<void()> acao;
        const char* texto;
    } casos[] = {
        {[] { TDmChequesRecebidos::Grava(Operacao::Alterar, 1, recebido(1)); },
         "Cheque baixado, um cheque baixado não pode ser alterado."},
        {[] { TDmChequesRecebidos::Grava(Operacao::Alterar, 2, recebido(2)); },
         "Cheque cancelado, um cheque cancelado não pode ser alterado."},
        {[] {
             // The date is filled in so that the refusal comes from the status; without it the
             // missing clearing date would be reported instead.
             ChequeRecebidoDigitado ch = recebido(1);
             ch.dataBaixa = kBaixa;
             TDmChequesRecebidos::Grava(Operacao::Baixar, 1, ch);
         },
         "Cheque já foi baixado."},
        {[] { TDmChequesRecebidos::ChequeVoltou(2); },
         "Cheque cancelado, um cheque cancelado não pode ser colocado na siatuação \"voltou\"."},
        {[] { TDmChequesRecebidos::ChequeVoltou(404); },
         "Cheque não encontrado, verifique se o cheque não foi excluído em outro computador."},
    };
    for (const auto& k : casos) {
        // These refusals concern the cheque's status and not a typed field, so each names
        // Campo::Situacao. As recusa returns the same field when nothing is refused, the text
        // comparison is the one that decides.
        const auto [campo, texto] = recusa(k.acao);
        EXPECT_EQ(campo, Campo::Situacao);
        EXPECT_EQ(texto, QString::fromUtf8(k.texto));
    }
    EXPECT_EQ(linhas(QStringLiteral("caixa")) + linhas(QStringLiteral("lancamentos_contas")), 0);
}

// The clearing debit goes through the bank-entry writer: the balance is the sum of the
// account's entries, not a balance read before the write.
TEST_F(ChequesManuais, ClearingAnIssuedChequeDebitsTheAccount) {
    deposita(1, "1000");
    ChequeEmitidoDigitado ch = emitido();
    // An issued cheque that is still open does not touch the account: the balance stays at 1000.
    const qint64 id = gravaEmitido(Operacao::Novo, 0, ch);
    EXPECT_EQ(situacaoEmitido(id), QStringLiteral("A"));
    EXPECT_TRUE(escalar(QStringLiteral("SELECT id_fornecedor FROM cheques_emitidos")).isNull());
    EXPECT_EQ(saldoConta(1), R("1000"));

    ch.dataBaixa = kBaixa;
    // Clears the stored cheque by its id, using the same typed data plus a date.
    gravaEmitido(Operacao::Baixar, id, ch);
    EXPECT_EQ(situacaoEmitido(id), QStringLiteral("B"));
    db::Query q(
        QStringLiteral("SELECT valor, dc, historico, documento, data FROM "
                       "lancamentos_contas WHERE modulo = 'CHEEM' AND id_modulo = :id"));
    q.bind(QStringLiteral("id"), id);
    q.exec();
    ASSERT_TRUE(q.next());
    // Debits are stored negative, so the balance is a plain sum of the entries: 1000 - 150 = 850.
    EXPECT_EQ(q.value(0).toCurrency(), R("-150"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("D"));
    // The blanks typed around the number are gone from the entry's text.
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Baixa de cheque número:123"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("NF9"));
    EXPECT_EQ(q.value(4).toDate(), kBaixa);
    q.close();
    EXPECT_EQ(saldoConta(1), R("850"));

    // Entered cleared at once, and a bounced one saved without a date is open again.
    ChequeEmitidoDigitado pago = emitido(2, "50");
    pago.dataBaixa = kBaixa;
    // Clearing on entry debits the account within the same save: 850 - 50 = 800.
    gravaEmitido(Operacao::Novo, 0, pago);
    EXPECT_EQ(saldoConta(1), R("800"));
    const qint64 voltou = gravaEmitido(Operacao::Novo, 0, emitido(3));
    sql(QStringLiteral("UPDATE cheques_emitidos SET situacao = 'V' WHERE id_cheque_emitido = %1")
            .arg(voltou));
    // Saving without a clearing date reopens the bounced cheque.
    gravaEmitido(Operacao::Alterar, voltou, emitido(3));
    EXPECT_EQ(situacaoEmitido(voltou), QStringLiteral("A"));
}

TEST_F(ChequesManuais, ClearingWhileAnotherWorkstationWritesToTheAccount) {
    deposita(1, "1000");
    const qint64 id = gravaEmitido(Operacao::Novo, 0, emitido());
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // Left open on purpose: the deposit below stays uncommitted, and its locks held, while the
    // other thread tries to clear the cheque.
    test::GravacaoAberta deOutra(outra);
    deposita(1, "200", outra);  // holds the account until it commits

    ChequeEmitidoDigitado ch = emitido();
    ch.dataBaixa = kBaixa;
    // The thread opens a connection of its own, so the clearing runs in a separate transaction, as
    // it would on another machine.
    auto baixa = std::async(std::launch::async, [&] {
        db::Connection minha;
        minha.open(banco.params());
        return gravaEmitido(Operacao::Baixar, id, ch, minha);
    });
    // The clearing waits at controle, the table behind the numbering. Checking this before the
    // commit guarantees that the two writes really overlap.
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
    deOutra.commit();
    // get also rethrows an exception from the thread, so a failed clearing cannot go unnoticed.
    baixa.get();
    // 1000 + 200 - 150 = 1050. A balance read before the wait would have missed the other
    // workstation's 200 and ended at 850.
    EXPECT_EQ(saldoConta(1), R("1050"));
    EXPECT_EQ(saldoConta(1), somaConta(1));
}

// A workstation that opened the cheque before another cleared it waits on the row, then reads
// the cleared status and writes nothing: no second clearing row, no lost clearing.
TEST_F(ChequesManuais, ChangingAChequeClearedOnAnotherWorkstationIsRefused) {
    const qint64 id = gravaRecebido(Operacao::Novo, 0, recebido());
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    test::GravacaoAberta deOutra(outra);
    ChequeRecebidoDigitado baixado = recebido();
    baixado.dataBaixa = kBaixa;
    // Cleared on the other connection but not yet committed, so the row stays locked and the new
    // status is not visible elsewhere.
    TDmChequesRecebidos::Grava(Operacao::Baixar, id, baixado, outra);

    auto altera = std::async(std::launch::async, [&] {
        db::Connection minha;
        minha.open(banco.params());
        // The refusal is caught inside the thread and returned as text. The last return gives a
        // different text if the save goes through, so the comparison below fails in that case.
        try {
            db::transact(minha, [&] {
                TDmChequesRecebidos::Grava(Operacao::Alterar, id, recebido(), minha);
            });
        } catch (const cheque::Recusa& r) {
            return r.texto();
        }
        return QStringLiteral("(gravou)");
    });
    // The change must be waiting on the cheque row itself. Had it read the status without waiting,
    // it would have seen A and gone on to overwrite the clearing.
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("cheques_recebidos")));
    deOutra.commit();
    EXPECT_EQ(altera.get(), QStringLiteral("Cheque baixado, um cheque baixado não pode ser "
                                           "alterado."));
    EXPECT_EQ(situacaoRecebido(id), QStringLiteral("B"));
    // The single cash row belongs to the clearing by the first workstation.
    EXPECT_EQ(linhas(QStringLiteral("caixa WHERE modulo = 'CHERE'")), 1);
}

// Two workstations saving the same typed code: the second waits on the numbering and is then
// refused instead of storing a second cheque under the code.
TEST_F(ChequesManuais, ACodeTakenMeanwhileOnAnotherWorkstationIsRefused) {
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    test::GravacaoAberta deOutra(outra);
    // The first cheque with code 7 is written but not committed, and its transaction holds the
    // numbering.
    TDmChequesEmitidos::Grava(Operacao::Novo, 0, emitido(7), outra);
    auto segunda = std::async(std::launch::async, [&] {
        db::Connection minha;
        minha.open(banco.params());
        try {
            db::transact(minha,
                         [&] { TDmChequesEmitidos::Grava(Operacao::Novo, 0, emitido(7), minha); });
        } catch (const cheque::Recusa& r) {
            return r.texto();
        }
        return QStringLiteral("(gravou)");
    });
    // The wait has to come before the check for a free code: a check made earlier would not see
    // the uncommitted cheque and would find code 7 free.
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
    deOutra.commit();
    EXPECT_EQ(segunda.get(), QStringLiteral("O código digitado já pertence a outro cheque "
                                            "emitido, escolha outro código."));
    // Only the cheque of the first workstation was stored.
    EXPECT_EQ(linhas(QStringLiteral("cheques_emitidos")), 1);
}

// A purchase order's cheque cleared here keeps its tag; deleting it gives the amount back.
TEST_F(ChequesManuais, DeletingAClearedPurchaseOrderChequeRestoresTheBalance) {
    deposita(1, "1000");
    // Inserted by SQL because the cheque needs the tag PCFCH and the number 12 of the order it
    // came from.
    sql(
        QStringLiteral("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, data, bom_para, "
                       "id_conta, valor, situacao, modulo, id_modulo, numero) VALUES (4, 4, "
                       "'2025-07-01', '2025-07-01', 1, 150, 'A', 'PCFCH', 12, '77')"));
    // Uses code 4 and the default value of 150, the same as the stored row, so the clearing date
    // is what matters in this save.
    ChequeEmitidoDigitado ch = emitido(4);
    ch.dataBaixa = kBaixa;
    gravaEmitido(Operacao::Baixar, 4, ch);
    EXPECT_EQ(
        escalar(QStringLiteral("SELECT modulo || id_modulo FROM cheques_emitidos")).toString(),
        QStringLiteral("PCFCH12"));
    // The bank entry is tagged CHEEM with the cheque's own id 4, and not with the order's tag, so
    // deleting the cheque can find it.
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_contas WHERE modulo = 'CHEEM' AND id_modulo = 4")),
              1);
    EXPECT_EQ(saldoConta(1), R("850"));

    // Deleting the cheque also removes its clearing entry: 850 + 150 = 1000.
    naTransacao([] {
        TDmChequesEmitidos::CancelarExcluir(4, QStringLiteral("Excluir"));
        return 0;
    });
    EXPECT_EQ(linhas(QStringLiteral("cheques_emitidos")), 0);
    EXPECT_EQ(saldoConta(1), R("1000"));
    // The stored balance must also agree with the sum of the entries, not only with the expected
    // figure.
    EXPECT_EQ(saldoConta(1), somaConta(1));
}

TEST_F(ChequesManuais, SaveAndBouncedWriteTheirLogLineInTheirTransaction) {
    // The log lines carry a user, so the session is given a login and user 1 before anything is
    // saved.
    AmbSessao().AMB_Login = ChaveLogin::Ligado;
    AmbSessao().AMB_IdUsuario = 1;
    const qint64 id = gravaRecebido(Operacao::Novo, 0, recebido(3));
    gravaRecebido(Operacao::Alterar, id, recebido(4));
    {
        // Never committed, so the bounce and its log line are undone together at the end of the
        // block.
        test::GravacaoAberta t;
        TDmChequesRecebidos::ChequeVoltou(id);
    }  // rolled back: no status, no log line
    EXPECT_EQ(situacaoRecebido(id), QStringLiteral("A"));
    // The inner query orders the lines so that LIST joins them in the order they were logged. Only
    // the two saves appear; a third item would mean the log had been written outside the bounce's
    // transaction.
    EXPECT_EQ(escalar(QStringLiteral("SELECT LIST(descricao, '|') FROM (SELECT descricao FROM "
                                     "log_usuarios ORDER BY id_log)"))
                  .toString(),
              QStringLiteral("NOVO CHEQUE RECEBIDO LANÇADO, CÓDIGO:3|CHEQUE RECEBIDO ALTERADO, "
                             "CÓDIGO ANTIGO:3, NOVO CÓDIGO:4"));
}

TEST_F(ChequesManuais, ASaleChequeIsNotDeletedHere) {
    // The id 5 and the code 55 differ so that the test can tell which of them the message shows.
    sql(QStringLiteral("INSERT INTO vendas (id_venda, codigo) VALUES (5, 55)"));
    sql(
        QStringLiteral("INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, situacao, "
                       "modulo, id_modulo) VALUES (1, 1, 'A', 'VCHEQ', 5)"));
    sql(
        QStringLiteral("INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, situacao, "
                       "modulo, id_modulo) VALUES (2, 2, 'A', 'CRECE', 5)"));
    // The cheque came from a sale, so deletion is refused, and the user is given the sale's typed
    // code and not its id.
    EXPECT_TRUE(TDmChequesRecebidos::RecusaExclusao(1).startsWith(
        QStringLiteral("O cheque foi gerado através da venda de código 55 você poderá")));
    // An empty text means that deletion is not refused. This cheque also has id_modulo 5 but
    // another tag, so the number alone must not link it to sale 5.
    EXPECT_EQ(TDmChequesRecebidos::RecusaExclusao(2), QString());
}

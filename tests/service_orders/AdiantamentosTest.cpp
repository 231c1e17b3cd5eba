/*
 * Exercises advances paid on a service order, from the money row each one writes to its removal.
 * Some tests work through the screens: the entry form opens the advance form, scripted dialogs
 * answer its questions, and the result is read back with SQL. Others call adiantamentos::Registra
 * and Exclui directly, inside a transaction the caller opens and commits. The fixture seeds a
 * single order, so many queries need no filter. The last groups bring in a second connection, a
 * worker thread or a killed child process to check locking and atomicity.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <cstdio>
#include <future>
#include <optional>
#include <thread>

#include "core/Recusa.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/LabelZk.h"
#include "documents/Documento.h"
#include "finance/cash_bank/uSelecionaContaBancaria.h"
#include "finance/receivables/uDadosRecebimento.h"
#include "platform/db/Transaction.h"
#include "platform/ui/LookupCombo.h"
#include "service_orders/CancelamentoOrdemServicos.h"
#include "service_orders/DmAdiantamentos.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/Telas.h"
#include "service_orders/uAdiantamentoOrdemServicos.h"
#include "service_orders/uDadosOrdensServicos.h"
#include "tests/sales/Vendas.h"
#include "tests/service_orders/ComoALista.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"
#include "tests/support/MataFilho.h"

using namespace test;
using DM = TDmOrdensServicos;
using Form = TfDadosOrdensServicos;
using Adiantamento = TfAdiantamentoOrdemServicos;

namespace {

// No connection is passed on, so this helper cannot act for the second connections that the
// concurrency tests open.
void sql(const char* texto) {
    db::Query::execute(QString::fromUtf8(texto));
}

// Order 1 (code 7) of customer 1 (code 1, "JOAO") with one service of R$ 200,00; a bank, an
// account and an active card with fees.
class Adiantamentos : public VendasTeste {
protected:
    // The base set-up goes first because the inserts need its database. The explicit ids matter:
    // later tests and pedido() refer to customer, bank, account, card and service as 1.
    void SetUp() override {
        VendasTeste::SetUp();
        DmOrdensServicos().CdsOrdensServicos->close();
        cliente(1, 1);
        sql("INSERT INTO servicos (id_servico, codigo, descricao, valor, unidade, comissao, "
            "ativo_inativo_bloqueado) VALUES (1, 1, 'SERVICO', 200, 'UN', 10, 'A')");
        sql("INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO')");
        sql("INSERT INTO contas (id_conta, codigo, apelido, saldo, id_banco) VALUES (1, 1, "
            "'CONTA', 0, 1)");
        // The fees 1 and 2 come back as 1,0000 and 2,0000 in the card entry checked further down.
        sql("INSERT INTO cartoes (id_cartao, nome, tarifa_r, tarifa_p, nro_max_parcelas, "
            "dividir_tarifa, quitar, ai, local_credito) VALUES (1, 'VISA', 1, 2, 12, 'S', 'N', "
            "'A', 'CAI')");
        qint64 codigo = 7;
        // The returned row id and the code are different numbers. Expected rows show the code, 7,
        // in documento and in descriptions, while id_modulo carries the row id, which the
        // hand-written inserts take to be 1.
        id = documento::InsereCabecalho(
            DM::Produtos(), codigo,
            {{"situacao", QStringLiteral("A")}, {"id_cliente", 1}, {"data", QDate(2026, 3, 10)}},
            {});
        // The service is written in a transaction of its own and has to be committed before a form
        // or another connection can load the order. One unit at 200 gives the R$ 200,00 from which
        // the remaining balances are worked out.
        test::GravacaoAberta t;
        DM::GravarServico(id, 1, 1, R("1"), R("200"));
        t.commit();
        ordens_servicos::RegistraTelas();
    }
    // The hooks are reached through the form class, not through one form, so they are emptied here
    // to keep one test's hooks from reaching the next.
    void TearDown() override {
        Form::ganchos() = {};
        VendasTeste::TearDown();
    }
    // The entry form continuing (or consulting) the order, as the list opens it, with `f` run
    // while it is shown.
    void naOrdem(const QString& operacao, const std::function<void(Form&)>& f) {
        // A failed ASSERT returns from this helper only, not from the test that called it. The
        // checks inside f are then skipped, while those after the call still run.
        ASSERT_TRUE(test::OrdemComoALista(os, id));
        os.Operacao = operacao;
        // The handler has to be registered before showModal(), which does not return until the
        // form is closed. Code after naOrdem() therefore sees the state left behind once the form
        // has gone.
        dialogos.onModal([&](QDialog& d) { f(static_cast<Form&>(d)); });
        os.showModal();
    }
    // The advance form opened from the entry form's button, with `f` run while it is shown.
    void noAdiantamento(Form& f, const std::function<void(Adiantamento&)>& g) {
        // Casting to a reference makes a wrong dialog throw std::bad_cast instead of being used as
        // an advance form. As above, the handler is registered before the click that opens the
        // form.
        dialogos.onModal([&](QDialog& d) { g(dynamic_cast<Adiantamento&>(d)); });
        f.btnAdiantamento->click();
    }
    // The index picks the way of payment: 0 cash, 1 cheque, 2 card, 3 deposit. The click runs the
    // whole save, with any dialogs it raises, before returning, so answers and handlers must be
    // queued before calling this.
    static void grava(Adiantamento& a, const char* valor, int forma = 0) {
        a.edValor->setText(QString::fromUtf8(valor));
        a.cbFormaRecebimento->setCurrentIndex(forma);
        a.btnGravar->click();
    }
    static QString dinheiro() {
        // Columns come back joined by "|", and the ordering by id keeps the text stable when there
        // are several rows.
        return linhas(
            QStringLiteral("SELECT id_caixa, modulo, dc, valor, id_cliente, documento, "
                           "descricao FROM caixa ORDER BY id_caixa"));
    }
    // There is no WHERE clause, so this relies on the fixture's order being the only one in the
    // table.
    static db::Currency adiantado() {
        return um(QStringLiteral("SELECT adiantamento FROM ordens_servicos")).toCurrency();
    }
    // Cheque, card and account are filled in whatever the form of payment, so one helper serves
    // all the direct calls. The receipt flag is not set here; a test that wants a receipt sets it
    // on its copy. Designated initializers must follow the order in which Pedido declares its
    // members.
    static adiantamentos::Pedido pedido(qint64 ordem, const char* forma, const char* valor) {
        return {.idOrdemServicos = ordem,
                .data = QDate(2026, 3, 11),
                .forma = QString::fromLatin1(forma),
                .valor = R(valor),
                .idCliente = 1,
                .cheque = recebimento::Cheque{.data = QDate(2026, 3, 1),
                                              .bomPara = QDate(2026, 4, 1),
                                              .idBanco = 1,
                                              .numero = QStringLiteral("123")},
                .idCartao = 1,
                .idConta = 1};
    }
    qint64 id = 0;
    // Built together with the fixture, before SetUp() has inserted the order, so it holds no order
    // until naOrdem() loads one into it.
    Form os;
};

// R$ 50,00 in cash on R$ 200,00: one "OS" cash credit for the order's customer, the order's
// advance 50 and R$ 150,00 left on the entry form; "Não" to the receipt writes none.
TEST_F(Adiantamentos, CashAdvanceOfFiftyOnTwoHundredLeavesOneHundredFifty) {
    naOrdem(QStringLiteral("Continuar"), [&](Form& f) {
        noAdiantamento(f, [&](Adiantamento& a) {
            EXPECT_EQ(a.windowTitle(), QStringLiteral("Adiantamento de Ordem de Serviços"));
            EXPECT_EQ(a.cbFormaRecebimento->currentText(), QStringLiteral("Dinheiro"));
            EXPECT_EQ(a.cbFormaRecebimento->count(), 4);
            // Queued before the save because the question is raised during the click. The joined
            // texts below also fix the order: the receipt question first, the success message
            // after it.
            dialogos.answer(ui::mrNo);
            grava(a, "50,00");
            EXPECT_EQ(dialogos.texts().join(u'/'),
                      QStringLiteral("Deseja emitir um recibo ?/Adiantamento registrado com "
                                     "sucesso !"));
            // A successful save clears the value and reloads the list, leaving the form ready for
            // another advance.
            EXPECT_EQ(a.edValor->text(), QStringLiteral("R$ 0,00"));
            EXPECT_EQ(a.CdsAdiantamentos->recordCount(), 1);
            capturaTela(a, QStringLiteral("ordem_servicos_adiantamento"));
        });
        // By now the advance form has closed and the entry form has refreshed its labels: 200 - 50
        // = 150.
        EXPECT_EQ(f.lbAdiantamento->text(), QStringLiteral("Adiantamento: R$ 50,00"));
        EXPECT_EQ(f.lbTotalAdiantamento->text(),
                  QStringLiteral("Valor Total dos Produtos + Serviços - Adiantamento: R$ 150,00"));
        capturaTela(f, QStringLiteral("ordem_servicos_com_adiantamento"));
    });
    EXPECT_EQ(dinheiro(),
              QStringLiteral("1|OS|C|50,0000|1|7|Adiantamento de ordem de serviços, código:7"));
    EXPECT_EQ(adiantado(), R("50"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM recibos_clientes")), 0);
    // The advance stores the id of its money row in id_lancamento; here 1 is the id_caixa seen
    // above. Deletion depends on this link to find the right row.
    EXPECT_EQ(linhas(QStringLiteral("SELECT forma_recebimento, valor, id_lancamento FROM "
                                    "adiantamentos_ordens_servicos")),
              QStringLiteral("DIN|50,0000|1"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT FIRST 1 descricao FROM log_usuarios ORDER BY id_log "
                                    "DESC")),
              QStringLiteral("ADIANTAMENTO DA O.S. 7 INCLUÍDA, VALOR:R$ 50,00 "
                             "F.RECEBIMENTO:DINHEIRO"));
}

// Two cash advances of the same value on the same day, each with a receipt; deleting the second
// removes its own cash row and one receipt, and the order keeps the first's value.
TEST_F(Adiantamentos, TwoEqualCashAdvancesOneDeletedLeavesItsTwinsCashRow) {
    naOrdem(QStringLiteral("Continuar"), [&](Form& f) {
        noAdiantamento(f, [&](Adiantamento& a) {
            // No answer is queued for the receipt question, and the two receipts counted below
            // show that the scripted dialogs then let the receipt be written.
            grava(a, "30,00");
            grava(a, "30,00");
            ASSERT_EQ(a.CdsAdiantamentos->recordCount(), 2);
            ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM recibos_clientes")), 2);
            // Both advances share date, form and value, so only the stored link can tell their
            // cash rows apart. Moving to the last one makes cash row 2 the one that must go.
            a.CdsAdiantamentos->last();
            // Drops the texts of the two saves, so that the comparison below sees only what the
            // deletion asks.
            dialogos.clear();
            a.btnExcluir->click();
            EXPECT_EQ(dialogos.texts().join(u'/'),
                      QStringLiteral("Confirma a exclusão do adiantamento ?"));
            EXPECT_EQ(a.CdsAdiantamentos->recordCount(), 1);
        });
        // One advance of 30 is left: 200 - 30 = 170.
        EXPECT_EQ(f.lbTotalAdiantamento->text(),
                  QStringLiteral("Valor Total dos Produtos + Serviços - Adiantamento: R$ 170,00"));
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_caixa, valor FROM caixa")),
              QStringLiteral("1|30,0000"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_lancamento FROM adiantamentos_ordens_servicos")),
              QStringLiteral("1"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT modulo, valor, descricao FROM recibos_clientes")),
              QStringLiteral("OS|30,0000|ADIANTAMENTO DE ORDEM DE SERVIÇOS, CÓDIGO DA ORDEM DE "
                             "SERVIÇOS:7"));
    EXPECT_EQ(adiantado(), R("30"));
    // The screen dates an advance with the current day, which is why the expected log line is put
    // together at run time.
    EXPECT_EQ(linhas(QStringLiteral("SELECT FIRST 1 descricao FROM log_usuarios ORDER BY id_log "
                                    "DESC")),
              QStringLiteral("ADIANTAMENTO DA O.S.:7, DATA: ") +
                  QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
                  QStringLiteral(", VALOR: R$ 30,00 EXCLUÍDA"));
}

// A cheque whose issue date was changed in its dialog is its advance's own row: deleting the
// advance deletes it, and a cash advance of the same value stays with its row.
TEST_F(Adiantamentos, ChequeAdvanceWithAChangedDateIsDeletedWithItsAdvance) {
    naOrdem(QStringLiteral("Continuar"), [&](Form& f) {
        noAdiantamento(f, [&](Adiantamento& a) {
            dialogos.answer(ui::mrNo);
            grava(a, "40,00");
            // The dialog opens already filled with the customer's name, the order's code as
            // document and the value typed on the advance form. The handler changes only the issue
            // date and the number before confirming.
            dialogos.onModal([](QDialog& d) {
                auto& c = dynamic_cast<TfQuitarChequeRecebido&>(d);
                EXPECT_EQ(c.windowTitle(), QStringLiteral("Dados do Cheque Recebido"));
                EXPECT_EQ(c.edNomeCli->text(), QStringLiteral("JOAO"));
                EXPECT_EQ(c.edTitular->text(), QStringLiteral("JOAO"));
                EXPECT_EQ(c.edDocumento->text(), QStringLiteral("7"));
                EXPECT_EQ(c.edValor->text(), QStringLiteral("R$ 40,00"));
                // This moves the cheque's date away from the advance's own date, so a search by
                // date and value would miss the cheque and only the link can lead to it.
                c.edData->setText(QStringLiteral("01/03/2026"));
                c.edNumero->setText(QStringLiteral("000123"));
                capturaTela(c, QStringLiteral("ordem_servicos_adiantamento_cheque"));
                c.btnConfirmar->click();
            });
            dialogos.answer(ui::mrNo);
            grava(a, "40,00", 1);
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("Adiantamento registrado com sucesso !"));
            // bom_para was not touched in the dialog and keeps the current day, while data shows
            // the date typed there.
            ASSERT_EQ(linhas(QStringLiteral("SELECT data, bom_para, valor, situacao, modulo, "
                                            "documento, numero, titular, id_cliente FROM "
                                            "cheques_recebidos")),
                      QStringLiteral("01/03/2026|") +
                          QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
                          QStringLiteral("|40,0000|A|OS|7|000123|JOAO|1"));
            // The cash advance of the same value is also listed, so the cheque's line has to be
            // selected before deleting.
            a.CdsAdiantamentos->locate(QStringLiteral("FORMA"), QStringLiteral("Cheque"));
            a.btnExcluir->click();
        });
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM cheques_recebidos")), 0);
    EXPECT_EQ(linhas(QStringLiteral("SELECT forma_recebimento FROM adiantamentos_ordens_servicos")),
              QStringLiteral("DIN"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 1);
    // Two advances of 40 less the deleted one leave 40 on the order.
    EXPECT_EQ(adiantado(), R("40"));
}

// A deposit writes its bank credit tagged "OSDEP" (the balance follows), a card its entry tagged
// "OS" with the card's fees; each goes with its advance. An advance written before the link was
// kept falls back to its tag, date and value, and one whose row went elsewhere goes alone.
TEST_F(Adiantamentos, DepositAndCardRowsAndOldAdvancesAreRemovedWithTheirAdvance) {
    // Gives each advance its own committed transaction and hands back the ids that the deletion
    // loop needs.
    const auto registra = [](const adiantamentos::Pedido& p) {
        test::GravacaoAberta t;
        const auto r = adiantamentos::Registra(p);
        t.commit();
        return r;
    };
    const auto dep = registra(pedido(id, "DEP", "25"));
    const auto car = registra(pedido(id, "CAR", "35"));
    // pedido() asked for no receipt, which the result reports as id 0.
    EXPECT_EQ(dep.idRecibo, 0);
    EXPECT_EQ(linhas(QStringLiteral("SELECT modulo, id_modulo, valor, documento, historico FROM "
                                    "lancamentos_contas")),
              QStringLiteral("OSDEP|1|25,0000|7|Adiantamento ordem de serviços, código:7"));
    EXPECT_EQ(um(QStringLiteral("SELECT saldo FROM contas")).toCurrency(), R("25"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT modulo, id_modulo, valor, numero_parcelas, "
                                    "tarifa_r, tarifa_p, documento FROM lancamentos_cartoes")),
              QStringLiteral("OS|1|35,0000|1|1,0000|2,0000|7"));
    // 25 by deposit and 35 by card add up to 60.
    EXPECT_EQ(adiantado(), R("60"));

    // Older advances: no link; a cash row to be found by date and value, and a cheque already
    // deleted from the cheques' list.
    sql("INSERT INTO adiantamentos_ordens_servicos (id_adiantamento_ordem_servicos, "
        "id_ordem_servicos, data, forma_recebimento, valor) VALUES (10, 1, '2026-03-05', 'DIN', "
        "15)");
    // Cash row 10 has the date and value of advance 10 and must go with it. Row 11 has the same
    // value but is dated a day later, so a search that ignored the date could take the wrong one.
    sql("INSERT INTO caixa (id_caixa, data, valor, dc, modulo, id_modulo) VALUES (10, "
        "'2026-03-05', 15, 'C', 'OS', 1)");
    sql("INSERT INTO caixa (id_caixa, data, valor, dc, modulo, id_modulo) VALUES (11, "
        "'2026-03-06', 15, 'C', 'OS', 1)");
    sql("INSERT INTO adiantamentos_ordens_servicos (id_adiantamento_ordem_servicos, "
        "id_ordem_servicos, data, forma_recebimento, valor) VALUES (11, 1, '2026-03-05', 'CHE', "
        "5)");
    // The linked deposit and card come first, then the cash advance found by its fallback, then
    // the cheque advance with no money row. Each is deleted and committed separately.
    for (qint64 a : {dep.idAdiantamento, car.idAdiantamento, qint64(10), qint64(11)}) {
        test::GravacaoAberta t2;
        adiantamentos::Exclui(a);
        t2.commit();
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM lancamentos_contas")), 0);
    EXPECT_EQ(um(QStringLiteral("SELECT saldo FROM contas")).toCurrency(), R("0"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM lancamentos_cartoes")), 0);
    // Row 10 went with its advance; row 11, which belongs to none, stays.
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_caixa FROM caixa")), QStringLiteral("11"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM adiantamentos_ordens_servicos")), 0);
    EXPECT_EQ(adiantado(), R("0"));
}

// The card and the account come from the finance dialogs: the card alone (one instalment), the
// account from the shared chooser.
TEST_F(Adiantamentos, CardAndDepositAdvancesTakeTheDialogsChoice) {
    naOrdem(QStringLiteral("Continuar"), [&](Form& f) {
        noAdiantamento(f, [&](Adiantamento& a) {
            // The handler confirms without picking a card because the combo already stands on
            // VISA. The number of instalments is hidden, since an advance on a card is a single
            // one.
            dialogos.onModal([](QDialog& d) {
                auto& c = dynamic_cast<TfQuitarCartao&>(d);
                EXPECT_EQ(c.windowTitle(),
                          QStringLiteral("Selecione o Cartão e Clique em Confirmar"));
                EXPECT_FALSE(c.edNumeroParcelas->isVisible());
                EXPECT_EQ(c.cbCartoes->currentText(), QStringLiteral("VISA"));
                capturaTela(c, QStringLiteral("ordem_servicos_adiantamento_cartao"));
                c.btnConfirmar->click();
            });
            dialogos.answer(ui::mrNo);
            grava(a, "35,00", 2);
            dialogos.onModal([](QDialog& d) {
                auto& c = dynamic_cast<TfSelecionaContaBancaria&>(d);
                c.btnSelecionar->click();
            });
            dialogos.answer(ui::mrNo);
            grava(a, "25,00", 3);
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("Adiantamento registrado com sucesso !"));
        });
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_cartao, modulo, valor FROM lancamentos_cartoes")),
              QStringLiteral("1|OS|35,0000"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_conta, modulo, dc, valor FROM lancamentos_contas")),
              QStringLiteral("1|OSDEP|C|25,0000"));
    // Sorted by the code itself, not by the order of saving, so CAR precedes DEP. Rows are joined
    // by a space.
    EXPECT_EQ(linhas(QStringLiteral("SELECT forma_recebimento FROM adiantamentos_ordens_servicos "
                                    "ORDER BY 1")),
              QStringLiteral("CAR DEP"));
    EXPECT_EQ(adiantado(), R("60"));
}

// The writers' refusals roll back whole: nothing of the money row, receipt, log or advance stays.
TEST_F(Adiantamentos, WritersRefuseBadAdvancesAndLeaveNothing) {
    // Counted beforehand because the set-up may already have written log lines; the test needs the
    // number to stay the same, not to be zero.
    const qint64 logs = conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios"));
    // The cases run in this order and their preparations are not undone: the card is made
    // inactive, then deleted, then the order is finished. The cases after each step must not
    // depend on what it took away. Order 99 does not exist and gets the same refusal as a finished
    // one.
    const struct {
        std::function<void()> prepara;
        adiantamentos::Pedido pedido;
        QString mensagem;
    } casos[] = {
        {[] {}, pedido(id, "XXX", "10"), QStringLiteral("Forma de pagamento inválida")},
        {[] {}, pedido(id, "DIN", "0"), QStringLiteral("O valor deve ser maior que 0.")},
        {[] { sql("UPDATE cartoes SET ai = 'I'"); }, pedido(id, "CAR", "10"),
         QStringLiteral("Cartão inativo.")},
        {[] { sql("DELETE FROM cartoes"); }, pedido(id, "CAR", "10"),
         QStringLiteral("Cartão não encontrado, modulo:fAdiantamentoOrdemServicos")},
        {[] { sql("UPDATE ordens_servicos SET situacao = 'F'"); }, pedido(id, "DIN", "10"),
         QStringLiteral("A ordem de serviços não está em aberto")},
        {[] {}, pedido(99, "DIN", "10"), QStringLiteral("A ordem de serviços não está em aberto")},
    };
    for (const auto& c : casos) {
        c.prepara();
        auto p = c.pedido;
        // Asking for a receipt too lets the empty tables below prove that a refusal leaves no
        // receipt either.
        p.recibo = true;
        try {
            // When Registra throws, t goes out of scope without a commit. The counts after the
            // loop check that nothing written before the refusal survives.
            test::GravacaoAberta t;
            adiantamentos::Registra(p);
            t.commit();
            ADD_FAILURE() << "aceito: " << c.mensagem.toStdString();
        } catch (const core::Recusa& e) {
            EXPECT_EQ(e.texto(), c.mensagem);
        }
    }
    for (const char* tabela :
         {"caixa", "lancamentos_cartoes", "recibos_clientes", "adiantamentos_ordens_servicos"})
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)), 0)
            << tabela;
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios")), logs);
    try {
        test::GravacaoAberta t;
        // Reaching the line after this call means that an unknown advance was accepted, so that
        // line records a failure.
        adiantamentos::Exclui(99);
        ADD_FAILURE();
    } catch (const core::Recusa& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Adiantamento não encontrado"));
    }
}

// What the form refuses before any transaction, each with its sentence.
TEST_F(Adiantamentos, FormRefusesBadInputsWithTheirMessages) {
    naOrdem(QStringLiteral("Continuar"), [&](Form& f) {
        noAdiantamento(f, [&](Adiantamento& a) {
            // Clears the earlier texts, runs the action and returns only the messages it raised,
            // joined by "/". Each check then stands apart from the one before.
            const auto depois = [&](const std::function<void()> acao) {
                dialogos.clear();
                acao();
                return dialogos.texts().join(u'/');
            };
            EXPECT_EQ(depois([&] { grava(a, "0,00"); }),
                      QStringLiteral("O valor deve ser maior que 0."));
            // The refused save above added nothing, so the list is still empty and there is no
            // advance to delete.
            EXPECT_EQ(depois([&] { a.btnExcluir->click(); }),
                      QStringLiteral("Nenhum adiantamento selecionado. Selecione o adiantamento "
                                     "que deseja excluire tente novamente."));
            // Dialogs closed without a choice.
            EXPECT_EQ(depois([&] { grava(a, "10,00", 1); }),
                      QStringLiteral("Os dados do cheque não foram preenchidos. Tente novamente."));
            EXPECT_EQ(depois([&] { grava(a, "10,00", 2); }),
                      QStringLiteral("Nenhum cartão foi selecionado."));
            EXPECT_EQ(depois([&] { grava(a, "10,00", 3); }),
                      QStringLiteral("Nenhuma conta bancária foi selecionada."));
            // Nothing registered to choose from.
            sql("DELETE FROM cartoes");
            sql("DELETE FROM contas");
            // Two messages are expected: one because no card is registered, then the usual one
            // because none was chosen. The account case below behaves the same way.
            EXPECT_EQ(depois([&] { grava(a, "10,00", 2); }),
                      QStringLiteral("Nenhum cartão/convênio cadastrado, antes de registrar o "
                                     "adiantamento com cartão/convênio é necessário ter pelo "
                                     "menos 1 cartão/convênio cadastrado no sistema./Nenhum "
                                     "cartão foi selecionado."));
            EXPECT_EQ(depois([&] { grava(a, "10,00", 3); }),
                      QStringLiteral("Nenhuma conta cadastrada, antes de registrar o adiantamento "
                                     "é necessário ter pelo menos 1 conta bancária cadastrada no "
                                     "sistema./Nenhuma conta bancária foi selecionada."));
            // No customer: no cheque, and no receipt offered for cash.
            f.edCodCli->clear();
            // The customer was cleared on the entry form while the advance form was already open,
            // so the refusal shows that the customer is looked up when saving and not when the
            // form opens.
            EXPECT_EQ(depois([&] { grava(a, "10,00", 1); }),
                      QStringLiteral("Para receber um adiantamento via cheque primeiro cadastre "
                                     "ou selecione o cliente na ordem de serviços."));
            // Only the success message appears, with no receipt question before it. This is the
            // one save in the test that goes through, and it accounts for the cash row checked at
            // the end.
            EXPECT_EQ(depois([&] { grava(a, "10,00", 0); }),
                      QStringLiteral("Adiantamento registrado com sucesso !"));
            // Finished at another workstation: refused, and both forms close.
            sql("UPDATE ordens_servicos SET situacao = 'F'");
            EXPECT_EQ(depois([&] { grava(a, "10,00", 0); }),
                      QStringLiteral("Não é possível lançar um adiantamente nessa ordem de "
                                     "serviços, ela não está em aberto."));
            EXPECT_FALSE(a.isVisible());
        });
        EXPECT_FALSE(f.isVisible());
    });
    // One row of 10 remains, and COALESCE turns its missing customer into 0.
    EXPECT_EQ(linhas(QStringLiteral("SELECT valor, COALESCE(id_cliente, 0) FROM caixa")),
              QStringLiteral("10,0000|0"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM recibos_clientes")), 0);
}

// An advance written at one workstation while another cancels the order waits for the
// cancellation and is then refused: no money row is left on a cancelled order.
TEST_F(Adiantamentos, AdvanceWaitingOnACancellationIsRefused) {
    // The worker thread writes through outra, while monitor only watches for a blocked connection.
    // It has to be a third one, because the default connection holds the open cancellation and
    // outra will be stuck waiting.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // Declared outside the block so that its result can be collected after the cancellation has
    // been committed.
    std::future<QString> adiantamento;
    {
        test::GravacaoAberta t;
        // The cancellation is written but not yet committed, so the order stays held while the
        // thread tries to register an advance on it.
        ordens_servicos::CancelaOuExclui(id, QStringLiteral("Cancelar"), QString());
        // A refusal becomes the returned text, and an empty string means the advance was accepted.
        // No check runs on the worker thread.
        adiantamento = std::async(std::launch::async, [&]() -> QString {
            try {
                db::transact(outra,
                             [&] { adiantamentos::Registra(pedido(id, "DIN", "50"), outra); });
            } catch (const core::Recusa& e) {
                return e.texto();
            }
            return {};
        });
        // Committing before the advance is seen waiting would leave the wait untested. An EXPECT,
        // unlike an ASSERT, still lets the commit run when this fails, which frees the waiting
        // thread.
        EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("WITH LOCK")));
        t.commit();
    }
    EXPECT_EQ(adiantamento.get(), QStringLiteral("A ordem de serviços não está em aberto"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM adiantamentos_ordens_servicos")), 0);
}

// Killed (SIGKILL) after the cash row, the receipt or the log line, or just before the commit
// (and once left to finish), an advance leaves all of its rows or none.
TEST_F(Adiantamentos, KilledWhileWritingLeavesTheAdvanceWholeOrAbsent) {
    test::LimiteDeTempo(std::chrono::seconds(120));  // a few times its length on a busy machine
    // Stages 1 to 4 name the points where the child is killed. Stage 0 comes last and lets it
    // finish, proving that the child does write the complete advance when left alone.
    for (int etapa : {1, 2, 3, 4, 0}) {
        SCOPED_TRACE(etapa);
        // Each round starts from empty tables and a zero advance, so the counts read afterwards
        // belong to that round's child only.
        for (const char* apaga :
             {"DELETE FROM caixa", "DELETE FROM recibos_clientes",
              "DELETE FROM adiantamentos_ordens_servicos", "DELETE FROM log_usuarios",
              "UPDATE ordens_servicos SET adiantamento = 0"})
            sql(apaga);
        // The child attaches the file alone, as a workstation in single mode does.
        db::Connection::instance().close();
        // The result says whether the child was killed, which must be so for every stage except 0.
        EXPECT_EQ(
            mataFilho({QStringLiteral("adiantamento"), banco.path(), QString::number(id)}, etapa),
            etapa > 0);
        db::Connection::instance().open(banco.params());
        // One row holds the four counts and the order's advance: 1|1|1|1|50,0000 is a whole
        // advance and 0|0|0|0|0,0000 none at all. Any mixture, such as a cash row without its log
        // line, fails.
        const QString estado =
            linhas(QStringLiteral("SELECT (SELECT COUNT(*) FROM caixa), (SELECT COUNT(*) FROM "
                                  "recibos_clientes), (SELECT COUNT(*) FROM "
                                  "adiantamentos_ordens_servicos), (SELECT COUNT(*) FROM "
                                  "log_usuarios), adiantamento FROM ordens_servicos"));
        if (etapa == 0)
            EXPECT_EQ(estado, QStringLiteral("1|1|1|1|50,0000"));
        else
            EXPECT_TRUE(estado == QStringLiteral("0|0|0|0|0,0000") ||
                        estado == QStringLiteral("1|1|1|1|50,0000"))
                << estado.toStdString();
        // Both outcomes pass for a killed child, so the state is printed to show which one
        // happened.
        std::printf("killed at stage %d: %s\n", etapa, qPrintable(estado));
    }
}

// The receipt asked for once the advance is written meets the order another workstation took
// while the question was open: it waits for it as any save does, and is written once the
// order is let go, instead of being given up.
TEST_F(Adiantamentos, ReceiptWaitsForTheOrderAnotherWorkstationHolds) {
    test::LimiteDeTempo(std::chrono::seconds(240));  // a hang, not a busy machine
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // Empty until the receipt question appears, because the other workstation must take the order
    // only after the advance has been written.
    std::optional<db::Transaction> segura;
    // Declared after segura and the connections, so it is destroyed before them. The destructor of
    // a future from std::async waits for its thread, which still uses all three.
    std::future<bool> solta;
    // Runs antes just before the receipt question is answered and passes every message on to the
    // scripted dialogs. That places the lock exactly between writing the advance and writing the
    // receipt.
    struct AoPerguntar : ScriptedDialogs {
        std::function<void()> antes;
        int message(ui::MessageKind k, const QString& titulo, const QString& texto) override {
            if (texto == QStringLiteral("Deseja emitir um recibo ?")) antes();
            return ScriptedDialogs::message(k, titulo, texto);
        }
    } perguntas;
    perguntas.antes = [&] {
        segura.emplace(outra);
        db::Query q(QStringLiteral("SELECT codigo FROM ordens_servicos WHERE id_ordem_servicos "
                                   "= :id WITH LOCK"),
                    outra);
        q.bind(QStringLiteral("id"), id);
        q.exec();
        // The row is fetched so that the lock is really taken. Closing the query afterwards does
        // not release it, since the lock belongs to the transaction kept in segura.
        q.next();
        q.close();
        // The release needs its own thread because the main one is about to block on this very
        // lock. The thread waits until monitor sees the receipt's query blocked, then commits and
        // reports whether the wait was seen.
        solta = std::async(std::launch::async, [&] {
            const bool esperou = AguardaOutraConexaoBloqueada(
                monitor, QStringLiteral("situacao, codigo FROM ordens_servicos"));
            // Past the engine's lock step: the receipt's first attempt meets the lock.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            segura->commit();
            return esperou;
        });
    };
    // The dialogs go to perguntas in this test, while naOrdem() and noAdiantamento() register
    // their handlers on the fixture's dialogos. The two nested steps are therefore written out
    // here.
    perguntas.onModal([&](QDialog& d) {
        perguntas.onModal([&](QDialog& a) { grava(dynamic_cast<Adiantamento&>(a), "50,00"); });
        static_cast<Form&>(d).btnAdiantamento->click();
    });
    ASSERT_TRUE(test::OrdemComoALista(os, id));
    os.Operacao = QStringLiteral("Continuar");
    os.showModal();
    // The future is set only if the receipt question was asked, and calling get() on an empty one
    // is undefined, so the test stops here otherwise.
    ASSERT_TRUE(solta.valid());
    EXPECT_TRUE(solta.get()) << "the receipt never waited on the order";
    EXPECT_EQ(perguntas.texts().join(u'/'),
              QStringLiteral("Deseja emitir um recibo ?/Adiantamento registrado com sucesso !"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT modulo, valor FROM recibos_clientes")),
              QStringLiteral("OS|50,0000"));
    EXPECT_EQ(adiantado(), R("50"));
}

// A new order without a row has nothing to advance on; consulting shows the advances only.
TEST_F(Adiantamentos, NewOrderIsRefusedAndConsultingIsReadOnly) {
    // Registered before any form opens, to give the consulting half of the test an advance to
    // list.
    test::Grava([&] { adiantamentos::Registra(pedido(id, "DIN", "20")); });
    // A separate form is used, as os is kept for the saved order that naOrdem() loads later.
    Form nova;
    nova.Operacao = QStringLiteral("Nova");
    dialogos.onModal([&](QDialog&) {
        dialogos.onModal([](QDialog&) {});
        nova.btnAdiantamento->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("A ordem de serviços ainda não possui nenhum dado gravado, antes "
                                 "de registrar um adiantamento inclua pelo menos um produto ou um "
                                 "serviço."));
    });
    nova.showModal();
    naOrdem(QStringLiteral("Consultar"), [&](Form& f) {
        EXPECT_EQ(f.btnAdiantamento->text(), QStringLiteral("Consultar Adiantamento"));
        noAdiantamento(f, [&](Adiantamento& a) {
            // Consulting still lists the advance of 20, but both buttons are hidden and the value
            // and the form of payment cannot be changed.
            EXPECT_EQ(a.CdsAdiantamentos->recordCount(), 1);
            EXPECT_FALSE(a.btnGravar->isVisible());
            EXPECT_FALSE(a.btnExcluir->isVisible());
            EXPECT_TRUE(a.edValor->isReadOnly());
            EXPECT_FALSE(a.cbFormaRecebimento->isEnabled());
        });
    });
}

}  // namespace

/*
 * Checks how a service order is cancelled, deleted, recoded, duplicated and searched, comparing
 * database rows, stock and dialog texts with expected values. The fixture opens order 7 with two
 * product lines and a service before a test starts, and keeps its key in id for the calls that
 * follow. The earlier tests call CancelarExcluir directly; others drive the list window or the
 * duplicate dialog through handlers handed to dialogos, which must be registered before the call
 * that opens the dialog. Results are read back with SQL, and the list tests also walk the dataset
 * shared through DmOrdensServicos.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTime>
#include <functional>

#include "core/ambiente/Listas.h"
#include "core/ambiente/OrdemServico.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/MemoZk.h"
#include "documents/Pagamentos.h"
#include "documents/uSatelites.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "service_orders/CancelamentoOrdemServicos.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "service_orders/Telas.h"
#include "service_orders/uManutOrdensServicos.h"
#include "tests/sales/Vendas.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Gravacao.h"

using namespace test;
using ordens_servicos::CancelarExcluir;
using DM = TDmOrdensServicos;
using db::Currency;

namespace {

// Statements are read as UTF-8 and run at once, so the tests can put rows into states that the
// writers under test would not produce by themselves.
void sql(const char* texto) {
    db::Query::execute(QString::fromUtf8(texto));
}

// Order 1 (code 7) of seller 1 with two products (2 of product 1 and 3 of product 2, each with a
// stock of 10 before it) and a service, written by the line writers.
class CancelamentoOrdemServicos : public VendasTeste {
protected:
    void SetUp() override {
        // An override replaces the base SetUp, so it has to be called by hand, and first, because
        // the product, seller and customer rows below are written on top of what it prepares.
        VendasTeste::SetUp();
        AmbOrdemServico().AMB_OrdemServico_DeixarVenderSemEstoque = true;
        produto(1, "10", "10", "5");
        produto(2, "10", "20", "5");
        vendedor(1, 1);
        cliente(1, 1);
        sql("INSERT INTO servicos (id_servico, codigo, descricao, valor, unidade, comissao, "
            "ativo_inativo_bloqueado) VALUES (1, 1, 'SERVICO', 30, 'UN', 10, 'A')");
        abreOrdem();
    }
    // The payment form test calls this again after emptying the tables, so the new key is stored
    // in id and not taken to be 1. The code stays 7 each time.
    void abreOrdem() {
        qint64 codigo = 7;
        id = documento::InsereCabecalho(DM::Produtos(), codigo,
                                        {{"situacao", QStringLiteral("A")},
                                         {"id_vendedor", 1},
                                         {"id_cliente", 1},
                                         {"data", QDate(2026, 3, 10)}},
                                        {});
        // The header is inserted before this block because the line writers need its key. The
        // three lines then share one open write that ends with the commit.
        test::GravacaoAberta t;
        // The products come to 2 x 10 + 3 x 20 = 80 and the service adds 30, which gives the 110
        // that later tests expect. Stock falls from 10 to 8 for product 1 and from 10 to 7 for
        // product 2.
        DM::GravarProdutoOrdemServicos(id, 1, 1, R("2"), R("10"));
        DM::GravarProdutoOrdemServicos(id, 2, 2, R("3"), R("20"));
        DM::GravarServico(id, 1, 1, R("1"), R("30"));
        t.commit();
    }
    // Two advances as their form leaves them: 50 in cash and 30 by a cheque whose issue date
    // was changed in its dialog, with a receipt.
    void adiantamentos() const {
        // The order key is the literal 1 here, and again as id_modulo in the rows below, so this
        // helper suits the order opened by SetUp and not one opened later under another key.
        sql("INSERT INTO adiantamentos_ordens_servicos (id_adiantamento_ordem_servicos, "
            "id_ordem_servicos, data, forma_recebimento, valor) VALUES (1, 1, '2026-03-11', "
            "'DIN', 50)");
        sql("INSERT INTO adiantamentos_ordens_servicos (id_adiantamento_ordem_servicos, "
            "id_ordem_servicos, data, forma_recebimento, valor) VALUES (2, 1, '2026-03-11', "
            "'CHE', 30)");
        sql("INSERT INTO caixa (id_caixa, data, valor, dc, modulo, id_modulo) VALUES "
            "(1, '2026-03-11', 50, 'C', 'OS', 1)");
        // The cheque is dated 1 March and its advance 11 March. Only the module tag and the order
        // key tie the two together, which is what the cancel test relies on.
        sql("INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, data, valor, situacao, "
            "modulo, id_modulo) VALUES (1, 1, '2026-03-01', 30, 'A', 'OS', 1)");
        sql("INSERT INTO recibos_clientes (id_recibo_cliente, codigo, data, valor, modulo, "
            "id_modulo) VALUES (1, 1, '2026-03-11', 50, 'OS', 1)");
        // This has to come last, since it brings the order's stored advance total up to date from
        // the rows just inserted: 50 + 30 = 80.
        test::Grava([&] { DM::GravaTotalAdiantamentos(id); });
    }
    // Lists what is left in the money tables as one string, with columns joined by a bar and rows
    // by a space, such as "caixa|OS cheque|A". The second column differs by kind: the tag for cash
    // and receipts, the status for cheques and receivables, both run together for commissions. An
    // empty string means that none of the six tables has a row.
    static QString restos() {
        // TRIM makes the first literal a VARCHAR, so the kinds in the union are not padded with
        // blanks to the length of the longest one, which would spoil the string comparison.
        return linhas(QStringLiteral(
            "SELECT TRIM('caixa'), modulo FROM caixa UNION ALL SELECT 'cheque', situacao FROM "
            "cheques_recebidos UNION ALL SELECT 'receber', situacao FROM contas_receber UNION "
            "ALL SELECT 'comissao', modulo || situacao FROM comissoes UNION ALL SELECT 'recibo', "
            "modulo FROM recibos_clientes UNION ALL SELECT 'adiantamento', forma_recebimento "
            "FROM adiantamentos_ordens_servicos ORDER BY 1, 2"));
    }
    // Key of the order under test, set by abreOrdem. It differs from the code 7 that users see and
    // that the log texts quote.
    qint64 id = 0;
};

TEST_F(CancelamentoOrdemServicos, CancellingAnOpenOrderGivesStockBackAndRemovesItsAdvances) {
    // Confirms that opening the order took 2 from the stock of 10. Without this, a stock of 10
    // after the cancel would prove nothing.
    ASSERT_EQ(estoque(1), R("8"));
    adiantamentos();
    ASSERT_EQ(um(QStringLiteral("SELECT adiantamento FROM ordens_servicos")).toCurrency(), R("80"));

    ASSERT_TRUE(CancelarExcluir(id, QStringLiteral("Cancelar"), QStringLiteral("DESISTIU")));
    EXPECT_EQ(estoque(1), R("10"));
    EXPECT_EQ(estoque(2), R("10"));
    // The movements are expected to be removed, not balanced by opposite entries, so the table
    // ends up empty.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")), 0);
    // The cheque is gone although its date is not the advance's.
    EXPECT_EQ(restos(), QString());
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, motivo_cancelamento FROM "
                                    "ordens_servicos")),
              QStringLiteral("C|DESISTIU"));
    // The header keeps its own copy of the advance total, so removing the advance rows is not
    // enough: the 80 checked above must go back to zero as well.
    EXPECT_EQ(um(QStringLiteral("SELECT adiantamento FROM ordens_servicos")).toCurrency(),
              db::Currency());
    // A cancelled order keeps its two product lines and its service line; only a delete removes
    // them.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos_ordens_servicos")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM servicos_ordens_servicos")), 1);
    EXPECT_EQ(linhas(QStringLiteral("SELECT FIRST 1 descricao FROM log_usuarios ORDER BY "
                                    "id_log DESC")),
              QStringLiteral("ORDEM DE SERVIÇOS 7 CANCELADA."));

    // Cancelled already: refused, nothing touched.
    EXPECT_FALSE(CancelarExcluir(id, QStringLiteral("Cancelar"), QString()));
    // The refused call passed an empty reason, so finding the first reason still there shows that
    // the header was not written again.
    EXPECT_EQ(um(QStringLiteral("SELECT motivo_cancelamento FROM ordens_servicos")).toString(),
              QStringLiteral("DESISTIU"));
}

TEST_F(CancelamentoOrdemServicos, FinishedInInstalmentsIsCancelledThenDeletedWithoutTouchingStock) {
    // A finishing in instalments with a down payment of 20, the rows set up as it leaves them.
    sql("UPDATE ordens_servicos SET situacao = 'F', forma_pagamento = 'P', entrada = 20, "
        "data_finalizacao = '2026-03-12'");
    sql("INSERT INTO caixa (id_caixa, data, valor, dc, modulo, id_modulo) VALUES "
        "(1, '2026-03-12', 20, 'C', 'OSPRA', 1)");
    sql("INSERT INTO contas_receber (id_conta_receber, valor, situacao, modulo, id_modulo) "
        "VALUES (1, 50, 'A', 'OSPRA', 1)");
    sql("INSERT INTO contas_receber (id_conta_receber, valor, situacao, modulo, id_modulo) "
        "VALUES (2, 50, 'A', 'OSPRA', 1)");
    sql("INSERT INTO comissoes (id_comissao, id_vendedor, valor, modulo, id_modulo, situacao) "
        "VALUES (1, 1, 5, 'OSPRA', 1, 'A')");
    sql("INSERT INTO orcamentos_ordens_servicos (id_orcamento_ordem_servicos, codigo, "
        "id_ordem_servicos) VALUES (1, 3, 1)");
    // Another order's rows under the same tags stay.
    sql("INSERT INTO contas_receber (id_conta_receber, valor, situacao, modulo, id_modulo) "
        "VALUES (3, 50, 'A', 'OSPRA', 2)");

    // An empty reason is accepted here, so the reason is optional at this level.
    ASSERT_TRUE(CancelarExcluir(id, QStringLiteral("Cancelar"), QString()));
    // The cash row is gone, while the commission and both receivables stay with status C. For the
    // commission, tag and status run together as OSPRA + C = "OSPRAC". The single "receber|A"
    // belongs to order 2.
    EXPECT_EQ(restos(), QStringLiteral("comissao|OSPRAC receber|A receber|C receber|C"));
    EXPECT_EQ(estoque(1), R("10"));

    // The delete now works on an order whose stock has already come back. Returning it a second
    // time would give 12 for product 1 and 13 for product 2, so both must still read 10.
    ASSERT_TRUE(CancelarExcluir(id, QStringLiteral("Excluir"), QString()));
    EXPECT_EQ(restos(), QStringLiteral("receber|A"));
    EXPECT_EQ(estoque(1), R("10"));
    EXPECT_EQ(estoque(2), R("10"));
    for (const char* tabela :
         {"ordens_servicos", "produtos_ordens_servicos", "servicos_ordens_servicos"})
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)), 0)
            << tabela;
    // The row was inserted pointing at order 1. The -1 read here shows that no link to the deleted
    // order is left behind.
    EXPECT_EQ(conta(QStringLiteral("SELECT id_ordem_servicos FROM orcamentos_ordens_servicos")),
              -1);
}

TEST_F(CancelamentoOrdemServicos, AFailingUndoLeavesEverythingAsItWas) {
    adiantamentos();
    // A stock movement that cannot be undone (its product gone) fails the whole reversal.
    sql("DELETE FROM mov_estoque WHERE id_modulo = 2");
    EXPECT_FALSE(CancelarExcluir(id, QStringLiteral("Excluir"), QString()));
    // Stock still at 8 and all five money rows still in place mean that nothing done before the
    // failure was kept.
    EXPECT_EQ(estoque(1), R("8"));
    EXPECT_EQ(restos(),
              QStringLiteral("adiantamento|CHE adiantamento|DIN caixa|OS cheque|A recibo|OS"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ordens_servicos")), 1);

    // Three calls that must be refused without a write: the key 0, an operation name that is
    // neither Cancelar nor Excluir, and a key that no order has.
    for (const auto& [chave, operacao] : std::vector<std::pair<qint64, const char*>>{
             {0, "Excluir"}, {id, "Apagar"}, {99, "Excluir"}})
        EXPECT_FALSE(CancelarExcluir(chave, QString::fromLatin1(operacao), QString()))
            << chave << operacao;
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ordens_servicos")), 1);
}

// Every payment form finished by its writer, then cancelled, deleted, and cancelled then
// deleted: every money row the finishing wrote is compared before and after. A cancel removes
// the cash and bank rows and cancels every other one; a delete leaves what was there before the
// finishing.
TEST_F(CancelamentoOrdemServicos, EachPaymentFormIsUndoneRowByRow) {
    sql("INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO')");
    sql("INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (1, 1, 'CONTA', 0)");
    // Both fees are zero, so the card amounts follow from the order's 110 alone.
    sql("INSERT INTO cartoes (id_cartao, nome, tarifa_r, tarifa_p, nro_max_parcelas, "
        "dividir_tarifa, quitar, ai, local_credito) VALUES (1, 'VISA', 0, 0, 12, 'S', 'N', 'A', "
        "'CAI')");
    // Products 80 and services 30: 110, with 20 of down payment where the form takes one.
    const finalizacao::Desconto nenhum{QStringLiteral("R"), {}};
    // The writers get the products' 80 as their total, and the services' 30 travel here with their
    // own discount and the finishing date and time. Leaving this out would finish the order for 80
    // instead of 110.
    const finalizacao::Complemento extra{{R("30"), nenhum}, {QDate(2026, 3, 12), QTime(9, 0)}};
    const finalizacao::Tipo& os = FinalizacaoOrdemServicos();
    using Grava = std::function<void(qint64, db::Connection&)>;
    const std::pair<const char*, Grava> formas[] = {
        {"vista",
         [&](qint64 o, db::Connection& c) {
             pagamento::GravaVista(os, {o, R("80"), nenhum, {}}, c, extra);
         }},
        {"deposito",
         [&](qint64 o, db::Connection& c) {
             pagamento::GravaDeposito(os,
                                      {.idDocumento = o,
                                       .total = R("80"),
                                       .desconto = nenhum,
                                       .data = QDate(2026, 3, 13),
                                       .idConta = 1,
                                       .fatura = {}},
                                      c, extra);
         }},
        {"prazo",
         [&](qint64 o, db::Connection& c) {
             // The down payment and the instalments have to add up to the order: 20 + 3 x 30 =
             // 110. With k from 1 to 3 the due dates are 12 April, 12 May and 12 June 2026.
             pagamento::PrazoPedido p;
             p.idDocumento = o;
             p.total = R("80");
             p.desconto = nenhum;
             p.entrada = R("20");
             p.valorTotalJuros = R("110");
             p.dias = 30;
             for (int k = 1; k <= 3; ++k) p.parcelas.push_back({QDate(2026, 3 + k, 12), R("30")});
             pagamento::GravaPrazo(os, p, c, extra);
         }},
        {"cheque",
         [&](qint64 o, db::Connection& c) {
             std::vector<ChequeRecebido> cheques;
             // Two cheques of 40 and 50 cover the 90 that remains after the down payment of 20.
             // Each value also serves as the cheque number, so the two differ.
             for (const char* v : {"40", "50"}) {
                 ChequeRecebido ch;
                 ch.idBanco = 1;
                 ch.data = ch.bomPara = QDate(2026, 3, 12);
                 ch.valor = R(v);
                 ch.numero = QString::fromLatin1(v);
                 cheques.push_back(ch);
             }
             pagamento::GravaCheque(os, {o, R("80"), nenhum, R("20"), cheques}, c, extra);
         }},
        {"cartao",
         [&](qint64 o, db::Connection& c) {
             pagamento::GravaCartao(os,
                                    {.idDocumento = o,
                                     .total = R("80"),
                                     .desconto = nenhum,
                                     .idCartao = 1,
                                     .numeroParcelas = 2,
                                     .juros = {},
                                     .entrada = R("20"),
                                     .valorTotal = R("110")},
                                    c, extra);
         }},
    };
    // Every money row: kind, tag, value and status (none for cash and bank rows).
    const auto dinheiro = [] {
        const QString sql = QStringLiteral(
            "SELECT TRIM('caixa'), TRIM(modulo), valor, TRIM('') FROM caixa UNION ALL SELECT "
            "'conta', TRIM(modulo), valor, TRIM('') FROM lancamentos_contas UNION ALL SELECT "
            "'comissao', TRIM(modulo), valor, TRIM(situacao) FROM comissoes UNION ALL SELECT "
            "'cheque', TRIM(modulo), valor, TRIM(situacao) FROM cheques_recebidos UNION ALL "
            "SELECT 'receber', TRIM(modulo), valor, TRIM(situacao) FROM contas_receber UNION ALL "
            "SELECT 'cartao', TRIM(modulo), valor, TRIM(situacao) FROM lancamentos_cartoes "
            "ORDER BY 1, 2, 3, 4");
        return linhas(sql);
    };
    // What a cancel leaves of the rows a finishing wrote.
    const auto cancelado = [](const QString& finalizada) {
        QStringList r;
        for (const QString& linha : finalizada.split(u' ', Qt::SkipEmptyParts)) {
            QStringList c = linha.split(u'|');
            if (c[0] == u"caixa" || c[0] == u"conta") continue;
            c[3] = QStringLiteral("C");
            r << c.join(u'|');
        }
        return r.join(u' ');
    };
    const struct {
        const char* nome;
        std::vector<const char*> passos;
    } operacoes[] = {{"cancelar", {"Cancelar"}},
                     {"excluir", {"Excluir"}},
                     {"cancelar e excluir", {"Cancelar", "Excluir"}}};
    // Five forms by three operations make fifteen rounds, each starting from a newly opened order.
    for (const auto& [forma, grava] : formas)
        for (const auto& op : operacoes) {
            SCOPED_TRACE(std::string(forma) + " / " + op.nome);
            // Lines are deleted before the order header that they belong to. A table that a new
            // payment form writes to must be added here, or its rows would leak into the next
            // round.
            for (const char* tabela :
                 {"caixa", "lancamentos_contas", "comissoes", "cheques_recebidos", "contas_receber",
                  "lancamentos_cartoes", "mov_estoque", "produtos_ordens_servicos",
                  "servicos_ordens_servicos", "ordens_servicos"})
                sql((std::string("DELETE FROM ") + tabela).c_str());
            // The movements were deleted directly, which returns no stock, so the quantities are
            // set back by hand before abreOrdem takes its 2 and 3 again.
            sql("UPDATE produtos SET quantidade = 10");
            sql("UPDATE contas SET saldo = 0");
            abreOrdem();
            const QString antes = dinheiro();
            test::Grava([&] { grava(id, db::Connection::instance()); });
            const QString finalizada = dinheiro();
            // If the finishing wrote no money row, a delete would pass without having undone
            // anything, so the round requires a change first.
            ASSERT_NE(finalizada, antes);
            for (const char* passo : op.passos)
                ASSERT_TRUE(CancelarExcluir(id, QString::fromLatin1(passo), QString()));
            // The last step decides the outcome: after "Cancelar, Excluir" the order must look
            // deleted, not cancelled. The steps are char pointers, so the text is compared through
            // std::string.
            const bool excluida = std::string(op.passos.back()) == "Excluir";
            EXPECT_EQ(dinheiro(), excluida ? antes : cancelado(finalizada))
                << finalizada.toStdString();
            // The account balance is kept apart from the account rows, so it is checked
            // separately: removing a deposit's row must also take its amount back out.
            EXPECT_EQ(um(QStringLiteral("SELECT saldo FROM contas")).toCurrency(), Currency());
            EXPECT_EQ(estoque(1), R("10"));
            EXPECT_EQ(estoque(2), R("10"));
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ordens_servicos")),
                      excluida ? 0 : 1);
        }
}

TEST_F(CancelamentoOrdemServicos, ListCancelsDeletesAndSearchesWithoutFailing) {
    adiantamentos();
    qint64 codigo = 8;
    // Order 8 is a finished header with no lines, seller or payment. It stands beside the open
    // order 7 to show how the list treats the two states.
    documento::InsereCabecalho(
        DM::Produtos(), codigo,
        {{"situacao", QStringLiteral("F")}, {"id_cliente", 1}, {"data", QDate::currentDate()}}, {});
    // The fixture dates order 7 on 10 March 2026. Moving it to today puts both orders on the same
    // day, and the list is expected to show both as soon as it opens.
    sql("UPDATE ordens_servicos SET data = CURRENT_DATE");
    ordens_servicos::RegistraTelas();
    AmbListas().AMB_OrdemServico_PrimeiroAcessoManut = true;
    TfManutOrdensServicos l;
    // Codes are sorted before joining, so the check does not depend on the grid's order. The walk
    // moves the cursor of the dataset behind the window, so it is put back on the first row for
    // the button clicks that follow.
    const auto grade = [] {
        db::DataSet& v = *DmOrdensServicos().CdsOrdensServicos;
        QStringList r;
        for (v.first(); !v.eof(); v.next())
            r << v.field(QStringLiteral("CODIGO")).asString() + u'|' +
                     v.field(QStringLiteral("SITUACAO")).asString();
        v.first();
        r.sort();
        return r.join(u' ');
    };
    // This runs while showModal below is blocked, and the lines after that call see the final
    // state. An ASSERT that fails in here leaves only this lambda, not the whole test.
    dialogos.onModal([&](QDialog&) {
        ASSERT_EQ(grade(), QStringLiteral("7|A 8|F"));
        // The open order shows its lines' total; the finished one its stored total (none).
        QStringList totais;
        db::DataSet& v = *DmOrdensServicos().CdsOrdensServicos;
        for (v.first(); !v.eof(); v.next())
            totais << v.field(QStringLiteral("CODIGO")).asString() + u'|' +
                          QString::number(v.field(QStringLiteral("VALOR_LISTA")).asCurrency() ==
                                          R("110"));
        totais.sort();
        EXPECT_EQ(totais.join(u' '), QStringLiteral("7|1 8|0"));
        const auto somas = [&l] {
            QStringList r;
            for (QLabel* t : {l.lbAbertas, l.lbAdiantamentos, l.lbAbertasMenosAdiantamentos,
                              l.lbFinalizadas, l.lbCanceladas})
                r << t->text();
            return r.join(u' ');
        };
        // Open orders 110, advances 80 and the difference 30, then finished and cancelled at zero.
        // After the cancel below, the 110 moves to the last label and the advances fall to zero.
        EXPECT_EQ(somas(), QStringLiteral("R$ 110,00 R$ 80,00 R$ 30,00 R$ 0,00 R$ 0,00"));
        capturaTela(l, QStringLiteral("ordens_servicos"));
        // Typed text never reaches the SQL: none of these finds or breaks anything.
        for (const char* texto : {"%", "'", "ABC", "7 OR 1=1"}) {
            dialogos.clear();
            l.edCodigo->setText(QString::fromLatin1(texto));
            l.Filtrar(QStringLiteral("BuscaRapida"));
            EXPECT_EQ(grade(), QString()) << texto;
        }
        l.edCodigo->setText(QStringLiteral("8"));
        l.Filtrar(QStringLiteral("BuscaRapida"));
        ASSERT_EQ(grade(), QStringLiteral("8|F"));
        l.btnContinuar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("A ordem de serviços já foi finalizada. Uma ordem de serviços "
                                 "já finalizada não pode ser alterada."));

        l.edCodigo->setText(QStringLiteral("7"));
        l.Filtrar(QStringLiteral("BuscaRapida"));
        // Registered from inside the running handler, because the next click opens a second dialog
        // on top of the list and returns only when that one has closed.
        dialogos.onModal([](QDialog& d) {
            auto& c = dynamic_cast<TfCancelamentoDocumento&>(d);
            EXPECT_EQ(c.windowTitle(), QStringLiteral("Cancelamento da Ordem de Serviços"));
            c.edMotivoCancelamento->setPlainText(QStringLiteral("SEM PECA"));
            capturaTela(c, QStringLiteral("cancelamento_ordem_servicos"));
            c.btnCancelar->click();
        });
        l.btnCancelar->click();
        // The advance's cheque and receipt went with it, and the clerk is told.
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Ordem de serviços cancelada com sucesso. O dinheiro foi "
                                 "estornado: R$ 50,00 saíram do caixa. O cheque recebido de "
                                 "código 1, de um adiantamento de R$ 30,00, foi excluído junto. "
                                 "O recibo de código 1, de um recebimento desfeito, também foi "
                                 "excluído."));
        EXPECT_EQ(somas(), QStringLiteral("R$ 0,00 R$ 0,00 R$ 0,00 R$ 0,00 R$ 110,00"));
        // The cancelled order is still the one selected, so the second click has to end in the
        // refusal message.
        l.btnCancelar->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Ordem de serviços já cancelada."));

        // The answer is set before the click because the delete asks for confirmation while the
        // click is still being handled.
        dialogos.answer(ui::mrYes);
        l.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Ordem de serviços excluída com sucesso."));
        // The search is still set to code 7, so the grid is empty although order 8 exists, as the
        // query after showModal confirms.
        EXPECT_EQ(grade(), QString());
    });
    l.showModal();
    EXPECT_EQ(linhas(QStringLiteral("SELECT codigo FROM ordens_servicos")), QStringLiteral("8"));
    EXPECT_EQ(restos(), QString());
    EXPECT_EQ(estoque(1), R("10"));
    // Newest entry first, so the deletion comes before the cancellation.
    EXPECT_EQ(linhas(QStringLiteral("SELECT FIRST 2 descricao FROM log_usuarios ORDER BY "
                                    "id_log DESC")),
              QStringLiteral("ORDEM DE SERVIÇOS 7 EXCLUÍDA. ORDEM DE SERVIÇOS 7 CANCELADA."));
}

}  // namespace

// From the list, a finished order takes a new code; a code another order holds is refused and a
// fresh one proposed. Only the header changes: the stock rows keep the old code.
TEST_F(CancelamentoOrdemServicos, ListChangesTheCodeOfAFinishedOrderAlone) {
    qint64 codigo = 8;
    documento::InsereCabecalho(
        DM::Produtos(), codigo,
        {{"situacao", QStringLiteral("F")}, {"id_cliente", 1}, {"data", QDate::currentDate()}}, {});
    sql("UPDATE ordens_servicos SET data = CURRENT_DATE");
    const QString estoqueAntes = linhas(QStringLiteral("SELECT documento FROM mov_estoque"));
    ordens_servicos::RegistraTelas();
    AmbListas().AMB_OrdemServico_PrimeiroAcessoManut = true;
    TfManutOrdensServicos l;
    dialogos.onModal([&](QDialog&) {
        l.edCodigo->setText(QStringLiteral("8"));
        l.Filtrar(QStringLiteral("BuscaRapida"));
        ASSERT_TRUE(l.btnAlterarCodigo->isEnabled());
        struct Caso {
            const char* codigo;
            QString mensagem;
        };
        const Caso casos[] = {
            {"7", QStringLiteral("O código 7 já está sendo utilizado para outra ordem de serviços, "
                                 "tente outro código.")},
            {"20", QStringLiteral("Código da ordem de serviços alterado.")}};
        for (const Caso& c : casos) {
            dialogos.onModal([&c](QDialog& d) {
                // A cast to a reference throws std::bad_cast when another kind of dialog opens, so
                // a wrong window fails the test at this point.
                auto& a = dynamic_cast<TfAlteraCodigoDocumento&>(d);
                EXPECT_EQ(a.windowTitle(),
                          QStringLiteral("Alteração do Código da Ordem de Serviços"));
                // Both rounds expect 8 as the old code. In the second one this shows that the
                // refused attempt with 7 changed nothing.
                EXPECT_EQ(a.edCodigoAntigo->text(), QStringLiteral("8"));
                a.edCodigoNovo->setText(QString::fromLatin1(c.codigo));
                capturaTela(a, QStringLiteral("ordem_servicos_codigo"));
                a.btnGravarClick();
            });
            l.btnAlterarCodigo->click();
            EXPECT_EQ(dialogos.lastText(), c.mensagem) << c.codigo;
        }
    });
    l.showModal();
    EXPECT_EQ(linhas(QStringLiteral("SELECT codigo FROM ordens_servicos ORDER BY codigo")),
              QStringLiteral("7 20"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT documento FROM mov_estoque")), estoqueAntes);
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT FIRST 1 descricao FROM log_usuarios ORDER BY id_log "
                              "DESC")),
        QStringLiteral("CÓDIGO DA ORDEM DE SERVIÇOS ALTERADO, CÓDIGO ANTIGO:8, NOVO CÓDIGO:20"));
}

// A duplicate copies the services unmerged at their stored commission and takes the products at
// today's cost and commission with new stock exits; a service or customer no longer active
// refuses it, writing nothing.
TEST_F(CancelamentoOrdemServicos, DuplicateTakesServicesAsStoredAndProductsAtTodaysCost) {
    test::GravacaoAberta t;
    // The same service at 45 instead of 30. If the copy merged lines by service, the two prices
    // could not both appear in the result.
    DM::GravarServico(id, 2, 1, R("1"), R("45"));  // a second line of the same service
    t.commit();
    sql("UPDATE ordens_servicos SET campo1 = 'TV', observacoes = 'OBS', observacoes_internas = "
        "'INTERNA', prazo = '2026-03-20'");
    // Only product 1 changes, so the copy must show cost 6 and commission 7 for it, while product
    // 2 keeps 4 and 5.
    sql("UPDATE produtos SET pcusto = 6, comissao = 7 WHERE id_produto = 1");
    // The stored service lines hold 10, so a 99 in the copy would reveal that the commission was
    // read from the service's record.
    sql("UPDATE servicos SET comissao = 99");
    // Registers the handler and then opens the duplicate dialog, so a caller supplies only what is
    // done inside it.
    const auto duplica = [this](const std::function<void(TfDuplicarDocumento&)>& f) {
        dialogos.onModal([&f](QDialog& d) { f(dynamic_cast<TfDuplicarDocumento&>(d)); });
        documento::AbreDuplicar(SatelitesOrdemServicos(), nullptr, id, {});
    };
    struct Recusa {
        const char* prepara;
        const char* desfaz;
        QString mensagem;
    };
    // Each case blocks one record and unblocks it afterwards, so the message can come only from
    // that record. The successful copy further down also needs both active again.
    const Recusa recusas[] = {
        {"UPDATE servicos SET ativo_inativo_bloqueado = 'B'",
         "UPDATE servicos SET ativo_inativo_bloqueado = 'A'",
         QStringLiteral("O serviço 1/SERVICO está inativo ou bloqueado, essa ordem de serviços "
                        "não pode ser duplicada, ordens de serviços que possuem servicos "
                        "inativos ou bloqueados não podem ser duplicadas")},
        {"UPDATE clientes SET ativo_inativo_bloqueado = 'B'",
         "UPDATE clientes SET ativo_inativo_bloqueado = 'A'",
         QStringLiteral("O cliente está inativo ou bloqueado, não é possível duplicar uma ordem "
                        "de serviços que tenha o cliente inativo ou bloqueado.")}};
    for (const Recusa& r : recusas) {
        sql(r.prepara);
        duplica([](TfDuplicarDocumento& d) { d.btnDuplicarClick(); });
        EXPECT_EQ(dialogos.lastText(), r.mensagem);
        sql(r.desfaz);
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ordens_servicos")), 1);
    EXPECT_EQ(estoque(1), R("8"));

    duplica([](TfDuplicarDocumento& d) {
        EXPECT_EQ(d.edCodigo->text(), QStringLiteral("8"));
        ASSERT_NE(d.cbOpcional, nullptr);
        EXPECT_EQ(d.cbOpcional->objectName(), QStringLiteral("cbObservacoesInternas"));
        // Unticking this box should leave the notes empty in the copy, which COALESCE shows as
        // "-". The internal notes box is left as it is, and that text is copied.
        d.cbObservacoes->setChecked(false);
        capturaTela(d, QStringLiteral("ordem_servicos_duplicar"));
        d.btnDuplicarClick();
    });
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Ordem de serviços duplicada com sucesso!"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT codigo, situacao, campo1, prazo, "
                                    "COALESCE(observacoes, '-'), observacoes_internas, "
                                    "id_cliente, id_vendedor FROM ordens_servicos WHERE "
                                    "id_ordem_servicos <> 1")),
              QStringLiteral("8|A|TV|20/03/2026|-|INTERNA|1|1"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT i.quantidade, i.valor_unitario, i.comissao FROM "
                                    "servicos_ordens_servicos i WHERE id_ordem_servicos <> 1 "
                                    "ORDER BY id_servico_ordem_servicos")),
              QStringLiteral("1,0000|30,0000|10,0000 1,0000|45,0000|10,0000"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_produto, quantidade, valor_unitario, pcusto, "
                                    "comissao FROM produtos_ordens_servicos WHERE "
                                    "id_ordem_servicos <> 1 ORDER BY id_produto")),
              QStringLiteral("1|2,0000|10,0000|6,0000|7,0000 2|3,0000|20,0000|4,0000|5,0000"));
    // Both orders now hold 2 units each: 10 - 2 - 2 = 6.
    EXPECT_EQ(estoque(1), R("6"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT FIRST 1 descricao FROM log_usuarios ORDER BY id_log "
                                    "DESC")),
              QStringLiteral("ORDEM DE SERVIÇOS:7 DUPLICADA, CÓDIGO DA NOVA ORDEM DE SERVIÇOS:8"));
}

// The extra fields are columns titled by the settings, and the second quick search compares the
// text (upper-cased, bound as a parameter) with the field chosen by its caption.
TEST_F(CancelamentoOrdemServicos, ListSearchesTheChosenExtraField) {
    sql("UPDATE ordens_servicos SET campo1 = 'SMART TV', campo3 = 'SAMSUNG'");
    qint64 codigo = 8;
    // The field values are crossed on purpose: TV appears in campo1 of order 7 and in campo3 of
    // order 8, so the same text must find a different order depending on the chosen field.
    documento::InsereCabecalho(DM::Produtos(), codigo,
                               {{"situacao", QStringLiteral("F")},
                                {"data", QDate::currentDate()},
                                {"campo1", QStringLiteral("NOTEBOOK")},
                                {"campo3", QStringLiteral("O'NEIL TV")}},
                               {});
    AmbOrdemServico().AMB_OrdemServico_LabelCampo1 = QStringLiteral("Aparelho");
    AmbOrdemServico().AMB_OrdemServico_LabelCampo3 = QStringLiteral("Marca");
    ordens_servicos::RegistraTelas();
    AmbListas().AMB_OrdemServico_PrimeiroAcessoManut = true;
    TfManutOrdensServicos l;
    const auto codigos = [] {
        db::DataSet& v = *DmOrdensServicos().CdsOrdensServicos;
        QStringList r;
        for (v.first(); !v.eof(); v.next()) r << v.field(QStringLiteral("CODIGO")).asString();
        v.first();
        r.sort();
        return r.join(u' ');
    };
    dialogos.onModal([&](QDialog&) {
        const int coluna = l.dbgOrdensServicos->columnOf(QStringLiteral("CAMPO3"));
        ASSERT_GE(coluna, 0);
        EXPECT_EQ(l.dbgOrdensServicos->model()->headerData(coluna, Qt::Horizontal).toString(),
                  QStringLiteral("Marca"));
        // Index 1 is the second quick search, and the combo and the edit box at the same index
        // belong together.
        QComboBox* campo = l.periodo->cbBuscas.at(1);
        ASSERT_NE(campo, nullptr);
        ASSERT_EQ(campo->count(), 5);
        EXPECT_EQ(campo->currentText(), QStringLiteral("Aparelho"));
        TEditZk* texto = l.periodo->edBuscas.at(1);
        // Combo index 0 stands for CAMPO1 and 2 for CAMPO3. Lower case "tv" finds "SMART TV", so a
        // match may lie anywhere in the field. An apostrophe is ordinary text that finds O'NEIL,
        // and the empty campo2 matches nothing.
        const struct {
            int campo;
            const char* texto;
            const char* achados;
        } casos[] = {{0, "tv", "7"}, {2, "tv", "8"}, {2, "o'neil", "8"}, {2, "'", "8"},
                     {0, "'", ""},   {1, "TV", ""},  {0, "XYZ", ""}};
        for (const auto& c : casos) {
            campo->setCurrentIndex(c.campo);
            texto->setText(QString::fromLatin1(c.texto));
            l.Filtrar(QStringLiteral("BuscaRapidaCampo"));
            EXPECT_EQ(codigos(), QString::fromLatin1(c.achados)) << c.campo << c.texto;
        }
        // Searches without a result must leave the list empty quietly, with no message shown.
        EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
        campo->setCurrentIndex(2);
        texto->setText(QStringLiteral("tv"));
        l.Filtrar(QStringLiteral("BuscaRapidaCampo"));
        capturaTela(l, QStringLiteral("ordens_servicos_busca_campo"));
    });
    l.showModal();
}

// Five captioned extra fields and long values still fit the list's window, which may widen up to
// the laptop's screen: every column shows, the long ones cut short, none narrower than its title.
TEST_F(CancelamentoOrdemServicos, ListWithFiveExtraFieldsFitsItsWindow) {
    sql("UPDATE clientes SET nome = 'JOSE DA SILVA COMERCIO DE ELETRONICOS INFORMATICA'");
    sql("UPDATE ordens_servicos SET situacao = 'F', forma_pagamento = 'D', data = CURRENT_DATE, "
        "prazo = CURRENT_DATE, data_finalizacao = CURRENT_DATE, campo1 = 'SMART TV 55 "
        "POLEGADAS', campo2 = 'UN55TU8000GXZD', campo3 = 'SAMSUNG ELETRONICA', campo4 = "
        "'SN1234567890ABC', campo5 = 'NAO LIGA APOS QUEDA DE ENERGIA'");
    AmbOrdemServico().AMB_OrdemServico_LabelCampo1 = QStringLiteral("Aparelho");
    AmbOrdemServico().AMB_OrdemServico_LabelCampo2 = QStringLiteral("Modelo");
    AmbOrdemServico().AMB_OrdemServico_LabelCampo3 = QStringLiteral("Marca");
    AmbOrdemServico().AMB_OrdemServico_LabelCampo4 = QStringLiteral("Nº de Série");
    AmbOrdemServico().AMB_OrdemServico_LabelCampo5 = QStringLiteral("Defeito");
    ordens_servicos::RegistraTelas();
    AmbListas().AMB_OrdemServico_PrimeiroAcessoManut = true;
    TfManutOrdensServicos l;
    dialogos.onModal([&](QDialog&) {
        ui::DbGrid& g = *l.dbgOrdensServicos;
        ASSERT_EQ(g.model()->rowCount(), 1);
        EXPECT_LE(l.frameGeometry().width(), 1366);
        // Titles are measured in bold, the wider form, so a column that passes also has room for
        // its title in the normal weight.
        QFont negrito = g.horizontalHeader()->font();
        negrito.setBold(true);
        int soma = 0;
        for (int c = 0; c < g.model()->columnCount(); ++c) {
            if (g.isColumnHidden(c)) continue;
            soma += g.columnWidth(c);
            // The title may wrap at a space: its longest word at least.
            const QStringList palavras =
                g.model()->headerData(c, Qt::Horizontal).toString().split(u' ');
            for (const QString& p : palavras)
                EXPECT_GT(g.columnWidth(c), QFontMetrics(negrito).horizontalAdvance(p))
                    << p.toStdString();
        }
        // If the visible columns together were wider than the viewport, the grid would have to
        // scroll sideways and some would be out of sight.
        EXPECT_LE(soma, g.viewport()->width());
        capturaTela(l, QStringLiteral("ordens_servicos_cinco_campos"));
    });
    l.showModal();
}

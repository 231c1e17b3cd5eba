/*
 * These tests check that a service-order quote is turned into an order whole or not at all, and
 * that the list, entry, cancellation, observation and duplication dialogs around it obey the
 * quote's situation. Each test writes its quotes by direct SQL, runs the conversion or drives a
 * dialog, and then reads the tables back as joined text. The dialogs run through handlers queued
 * on dialogos before the call that opens them, and dialogos also holds the messages that were
 * shown. The list rows live in a data set reached through DmOrcamentosOS(), which the form fills
 * and the fixture's helpers read and position.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <cstdio>
#include <future>

#include "core/Recusa.h"
#include "core/ambiente/Listas.h"
#include "core/ambiente/OrdemServico.h"
#include "core/ambiente/Sessao.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/MemoZk.h"
#include "documents/uSatelites.h"
#include "platform/db/DataSet.h"
#include "service_orders/CancelamentoOrcamentoOS.h"
#include "service_orders/DataModuleOrcamentosOS.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/Telas.h"
#include "service_orders/TransformaOrcamentoOS.h"
#include "service_orders/uDadosOrcamentosOS.h"
#include "service_orders/uManutOrcamentosOS.h"
#include "tests/sales/Vendas.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"

using namespace test;

namespace {

// The text goes to the database as it stands, without parameters, so callers build it only from
// literals and numbers of the tests themselves.
void sql(const QString& texto) {
    db::Query::execute(texto);
}

// Products 1 (stock 10, price 100, cost 4, commission 5 %) and 2 (stock 1), services 1 and 2
// (commission 10 %), customer 1 and seller 1; quotes are written as their entry form leaves them.
class TransformaOrcamentoOS : public VendasTeste {
protected:
    // The base set-up comes first because the records below are inserted into the database it
    // prepares. The list's data set is closed next, so rows read by an earlier test cannot be
    // taken for this one's.
    void SetUp() override {
        VendasTeste::SetUp();
        DmOrcamentosOS().CdsOrcamentosOS->close();
        // Selling beyond the stock is allowed unless a test turns it off; the case of the product
        // short in stock does so to get its refusal.
        AmbOrdemServico().AMB_OrdemServico_DeixarVenderSemEstoque = true;
        // These labels name the two free fields on the screen. The list test relies on them: it
        // expects "Local" as the second entry of the field search, the one that looks in campo2.
        AmbOrdemServico().AMB_OrdemServico_LabelCampo1 = QStringLiteral("Placa");
        AmbOrdemServico().AMB_OrdemServico_LabelCampo2 = QStringLiteral("Local");
        produto(1, "10", "100", "5");
        produto(2, "1", "10");
        cliente(1, 1);
        vendedor(1, 1);
        for (int i : {1, 2})
            sql(QStringLiteral(
                    "INSERT INTO servicos (id_servico, codigo, descricao, valor, unidade, "
                    "comissao, ativo_inativo_bloqueado) VALUES (%1, %1, 'SERVICO %1', "
                    "50, 'UN', 10, 'A')")
                    .arg(i));
    }
    // Quote `id` (code id + 100), open, of customer 1 and seller 1, term 7 days.
    static void orcamento(qint64 id, const char* situacao = "A") {
        // The dates are fixed, so a test that opens the list first moves data near today to bring
        // the quote into the period shown. The total is 0 whatever lines are added later; a test
        // that needs a real total writes it itself. Quote 1 gets the code 101, and the messages
        // and the list show that code, not the key.
        sql(QStringLiteral("INSERT INTO orcamentos_ordens_servicos (id_orcamento_ordem_servicos, "
                           "codigo, data, prazo, validade, total, campo1, campo5, id_cliente, "
                           "id_vendedor, situacao, observacoes, observacoes_internas) VALUES "
                           "(%1, %2, '2026-01-05', 7, '2026-01-10', 0, 'PLACA ABC', 'KM 900', 1, "
                           "1, '%3', 'TROCAR OLEO', 'CLIENTE DIFICIL')")
                .arg(id)
                .arg(id + 100)
                .arg(QLatin1String(situacao)));
    }
    // linha is the row's own key, so lines of different quotes in one test still need different
    // numbers; product and service lines have separate tables and may share them. Quantity and
    // value enter the statement unquoted and must therefore be numeric literals with a decimal
    // point. The quote is inserted before its lines.
    static void produtoNoOrcamento(qint64 linha, qint64 id, qint64 produto, const char* quantidade,
                                   const char* valor) {
        sql(QStringLiteral("INSERT INTO produtos_orcamentos_os (id_produto_orcamento_os, "
                           "id_orcamento_ordem_servicos, id_produto, quantidade, valor_unitario) "
                           "VALUES (%1, %2, %3, %4, %5)")
                .arg(linha)
                .arg(id)
                .arg(produto)
                .arg(QLatin1String(quantidade), QLatin1String(valor)));
    }
    static void servicoNoOrcamento(qint64 linha, qint64 id, qint64 servico, const char* quantidade,
                                   const char* valor) {
        sql(QStringLiteral("INSERT INTO servicos_orcamentos_os (id_servico_orcamento_os, "
                           "id_orcamento_ordem_servicos, id_servico, quantidade, valor_unitario) "
                           "VALUES (%1, %2, %3, %4, %5)")
                .arg(linha)
                .arg(id)
                .arg(servico)
                .arg(QLatin1String(quantidade), QLatin1String(valor)));
    }
    void TearDown() override {
        // The hooks are static and outlive the form, so they are emptied after each test; one left
        // set would run in the next test that opens the entry form.
        TfDadosOrcamentosOS::ganchos() = {};
        VendasTeste::TearDown();
    }
    // The list's rows as "code|situation", sorted.
    static QString grade() {
        // Walks the shared data set itself, not a copy, and leaves it on the first row. A test
        // that needs a particular row must therefore call naLinha after this, not before. Sorting
        // makes the result independent of the list's order, and the situation is trimmed so that
        // padding does not enter the comparison.
        db::DataSet& v = *DmOrcamentosOS().CdsOrcamentosOS;
        QStringList r;
        for (v.first(); !v.eof(); v.next())
            r << v.field(QStringLiteral("CODIGO")).asString() + u'|' +
                     v.field(QStringLiteral("SITUACAO")).asString().trimmed();
        v.first();
        r.sort();
        return r.join(u' ');
    }
    static void naLinha(qint64 codigo) {
        // A failed ASSERT leaves only this helper: the test is marked as failed but goes on, with
        // the data set not on the wanted row.
        ASSERT_TRUE(DmOrcamentosOS().CdsOrcamentosOS->locate(QStringLiteral("CODIGO"), codigo));
    }
    static QString nadaGravado() {
        // One row of five values: the counts of orders, their product lines, their service lines
        // and stock movements, then the situation of quote 1. "0|0|0|0|A" means that nothing was
        // written and the quote is still open. The situation is read for key 1 only, so tests
        // using this helper keep the quote under test there.
        return linhas(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM ordens_servicos), (SELECT COUNT(*) FROM "
            "produtos_ordens_servicos), (SELECT COUNT(*) FROM servicos_ordens_servicos), (SELECT "
            "COUNT(*) FROM mov_estoque), (SELECT situacao FROM orcamentos_ordens_servicos WHERE "
            "id_orcamento_ordem_servicos = 1) FROM rdb$database"));
    }
};

// The same fixture for the list and its dialogs.
class ListaOrcamentosOS : public TransformaOrcamentoOS {};

// The discounts, header fields, deadline and, as the settings say, the observations reach an
// open order whose total stays 0; each line goes through the order's writers (cost, commission,
// stock "OS"); the quote is marked "T" with the order's key, the list row only after the commit.
TEST_F(TransformaOrcamentoOS, ConversionCarriesHeaderDiscountsAndLinesIntoAnOpenOrder) {
    orcamento(1);
    produtoNoOrcamento(1, 1, 1, "2", "100");
    servicoNoOrcamento(1, 1, 1, "2", "50");
    // The total fits the lines and discounts: products 2 x 100 less 10 % give 180, services 2 x 50
    // less 5 give 95, together 275. The order must still show 0, which proves that the quote's
    // total is not copied.
    sql(
        QStringLiteral("UPDATE orcamentos_ordens_servicos SET descrpp = 'P', descontop = 10, "
                       "descrps = 'R', descontos = 5, total = 275"));
    // The two settings are set opposite to each other, so the expected order ends with "TROCAR
    // OLEO" followed by an empty internal observation. Equal settings would not show if the two
    // were swapped.
    sql(
        QStringLiteral("UPDATE configuracoes_orcamentos_os SET gravar_observacao_os = 'S', "
                       "gravar_observacao_interna_os = 'N'"));
    // An order already numbered 40 makes the new one 41.
    qint64 codigo = 40;
    // This cancelled order also counts in the table, which is why the last check of the test
    // expects two orders and why the new one is looked up by its code.
    documento::InsereCabecalho(TDmOrdensServicos::Produtos(), codigo,
                               {{"situacao", QStringLiteral("C")}}, {});

    // This data set plays the part of the form's list. It carries the situation and the order's
    // key, the columns checked after the conversion without opening it again.
    db::DataSet lista;
    lista.setCommandText(QStringLiteral(
        "SELECT id_orcamento_ordem_servicos, situacao, CAST('Em Aberto' AS VARCHAR(11)) AS "
        "situacao_extenso, id_ordem_servicos FROM orcamentos_ordens_servicos"));
    lista.open();
    // Transformar is the call behind the button: it runs the whole operation, shows its messages
    // and returns the order, if one was made, and whether the entry form should close. Transforma,
    // used in other tests, works inside a transaction the caller has opened and reports a refusal
    // by throwing core::Recusa.
    const auto r = orcamentos_os::Transformar(1, &lista);
    ASSERT_TRUE(r.ordem) << dialogos.texts().join('\n').toStdString();
    EXPECT_TRUE(r.fechar);
    EXPECT_EQ(r.ordem->codigo, 41);
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("Orçamento transformado em ordem de serviços com sucesso, o código da "
                             "ordem de serviços gerada é: 41"));

    // The order is dated today, not with the quote's 2026-01-05, and the term of 7 days is counted
    // from today as well. The expected dates are therefore computed at run time.
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(
        linhas(QStringLiteral(
            "SELECT codigo, situacao, valor_total, id_cliente, id_vendedor, campo1, "
            "campo2, campo5, descrpp, descontop, descrps, descontos, data, prazo, "
            "observacoes, observacoes_internas FROM ordens_servicos WHERE codigo = 41")),
        QStringLiteral("41|A|0,0000|1|1|PLACA ABC||KM 900|P|10,0000|R|5,0000|%1|%2|TROCAR OLEO|")
            .arg(hoje, QDate::currentDate().addDays(7).toString(QStringLiteral("dd/MM/yyyy"))));
    // Cost 4 and commission 5 are not in the quote's line; they come from the product's register
    // when the order line is written. The commission of 10 on the service line below comes from
    // the service in the same way.
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_produto, quantidade, valor_unitario, pcusto, "
                                    "comissao FROM produtos_ordens_servicos")),
              QStringLiteral("1|2,0000|100,0000|4,0000|5,0000"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_servico, quantidade, valor_unitario, comissao FROM "
                                    "servicos_ordens_servicos")),
              QStringLiteral("1|2,0000|50,0000|10,0000"));
    // One movement for the product line and none for the service; its document is the order's
    // code, 41, not the quote's 101.
    EXPECT_EQ(linhas(QStringLiteral("SELECT oper, modulo, quantidade, documento FROM "
                                    "mov_estoque")),
              QStringLiteral("SS|OS|2,0000|41"));
    EXPECT_EQ(estoque(1), R("8"));
    // The first IIF gives 1 when the quote points at the order just made. The last value shows
    // that the quote keeps its own product line: lines are copied to the order, not moved.
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT q.situacao, IIF(q.id_ordem_servicos = o.id_ordem_servicos, 1, 0), "
                  "(SELECT COUNT(*) FROM produtos_orcamentos_os) FROM "
                  "orcamentos_ordens_servicos q, ordens_servicos o WHERE "
                  "o.codigo = 41")),
              QStringLiteral("T|1|1"));
    // Both values are read from the open data set, so they prove that the conversion edited the
    // row in place.
    EXPECT_EQ(lista.field(QStringLiteral("SITUACAO")).asString(), QStringLiteral("T"));
    EXPECT_EQ(lista.field(QStringLiteral("ID_ORDEM_SERVICOS")).asInteger(), r.ordem->id);
    EXPECT_EQ(linhas(QStringLiteral("SELECT FIRST 1 descricao FROM log_usuarios ORDER BY id_log "
                                    "DESC")),
              QStringLiteral("ORÇAMENTO DE ORDEM DE SERVIÇOS TRANSFORMADO EM ORDEM DE SERVIÇOS, "
                             "CÓDIGO DO ORÇAMENTO:101, CÓDIGO DA ORDEM DE SERVIÇOS:41."));

    // Turned already: refused, and the entry form is told to close.
    dialogos.clear();
    EXPECT_FALSE(orcamentos_os::Transformar(1, &lista).ordem);
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("O orçamento de ordens de serviços não pode ser transformado em "
                             "ordens de serviços, o orçamento não está em aberto."));
    // The two are the cancelled order 40 and the converted 41; a second conversion would have made
    // a third.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ordens_servicos")), 2);
}

// A quote without discounts, customer or seller gives an order with none, today's deadline for a
// term of 0 and, with the internal setting only, the internal observations alone.
TEST_F(TransformaOrcamentoOS, ConversionOfABareQuote) {
    orcamento(1);
    // There is one quote in the table, so the update needs no WHERE. The customer and seller
    // become NULL rather than 0, and the order must hold NULL too.
    sql(
        QStringLiteral("UPDATE orcamentos_ordens_servicos SET id_cliente = NULL, id_vendedor = "
                       "NULL, prazo = 0"));
    sql(
        QStringLiteral("UPDATE configuracoes_orcamentos_os SET gravar_observacao_os = 'N', "
                       "gravar_observacao_interna_os = 'S'"));
    servicoNoOrcamento(1, 1, 2, "1", "80");
    // The transaction belongs to the test here: Transforma writes inside it and the rows last only
    // through the commit below.
    test::GravacaoAberta t;
    const orcamentos_os::OrdemGerada o = orcamentos_os::Transforma(1);
    t.commit();
    // IIF turns the NULL checks and the comparison of deadline with date into 1 or 0, so no run
    // date is needed. The third value is a single blank, the discount kind of a quote that has
    // none, and the empty sixth value is the ordinary observation the setting kept out.
    EXPECT_EQ(
        linhas(QStringLiteral(
                   "SELECT IIF(id_cliente IS NULL, 1, 0), IIF(id_vendedor IS NULL, 1, 0), descrpp, "
                   "descontop, IIF(prazo = data, 1, 0), observacoes, observacoes_internas "
                   "FROM ordens_servicos WHERE id_ordem_servicos = ") +
               QString::number(o.id)),
        QStringLiteral("1|1| |0,0000|1||CLIENTE DIFICIL"));
}

// Two quote lines of one product at one price become one order line with one stock exit.
TEST_F(TransformaOrcamentoOS, EqualLinesMergeIntoOneOrderLine) {
    // The lines of 2 and 3 at 100 merge into 5, while the line of 1 at 90 stays apart because the
    // price differs. Two order lines mean two exits, and the stock goes from 10 to 10 - 5 - 1 = 4.
    orcamento(1);
    produtoNoOrcamento(1, 1, 1, "2", "100");
    produtoNoOrcamento(2, 1, 1, "3", "100");
    produtoNoOrcamento(3, 1, 1, "1", "90");
    ASSERT_TRUE(orcamentos_os::Transformar(1, nullptr).ordem);
    EXPECT_EQ(linhas(QStringLiteral("SELECT quantidade, valor_unitario FROM "
                                    "produtos_ordens_servicos ORDER BY valor_unitario")),
              QStringLiteral("1,0000|90,0000 5,0000|100,0000"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT quantidade FROM mov_estoque ORDER BY quantidade")),
              QStringLiteral("1,0000 5,0000"));
    EXPECT_EQ(estoque(1), R("4"));
}

// A refusal or a failure on any line rolls everything back with the right messages: the writer's
// own sentence first when it refused, then the conversion's failure; the form stays open.
TEST_F(TransformaOrcamentoOS, AFailedLineLeavesNothingWritten) {
    // prepara runs once quote 1 exists: it adds the lines and spoils whatever should make the
    // conversion fail. mensagens lists the dialogs in the order shown; an empty first entry stands
    // for a message whose full wording is not compared.
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QStringList mensagens;
    };
    // This common beginning ends right after the colon, so each case starts its own part with a
    // blank.
    const QString falha =
        QStringLiteral("Não foi possível transformar o orçamento em ordem de serviços.Mensagem:");
    const std::vector<Caso> casos = {
        {"product short in stock",
         [] {
             // Product 1 has stock for its line, so the refusal comes from product 2, of which 3
             // are asked and 1 is held. The later check that product 1 still has 10 covers the
             // undoing of its stock exit.
             AmbOrdemServico().AMB_OrdemServico_DeixarVenderSemEstoque = false;
             produtoNoOrcamento(1, 1, 1, "1", "100");
             produtoNoOrcamento(2, 1, 2, "3", "10");
         },
         {QString(), falha + QStringLiteral(" Não foi possível gravar o produto na ordem de "
                                            "serviços.")}},
        {"inactive service",
         [] {
             // The line is added while the service is active and the service is blocked
             // afterwards, so the refusal has to come from the conversion reading the register at
             // that moment.
             servicoNoOrcamento(1, 1, 2, "1", "80");
             sql(QStringLiteral("UPDATE servicos SET ativo_inativo_bloqueado = 'B'"));
         },
         {QStringLiteral("O serviço não está ativo, somente serviços ativos podem ser "
                         "incluídos em ordens de serviços."),
          falha + QStringLiteral(" Não foi possível gravar o serviço na ordem de serviços.")}},
        {"service deleted from the register",
         [] {
             produtoNoOrcamento(1, 1, 1, "1", "100");
             servicoNoOrcamento(1, 1, 2, "1", "80");
             // Older databases hold no foreign key from the quote's lines to the services.
             sql(
                 QStringLiteral("ALTER TABLE servicos_orcamentos_os DROP CONSTRAINT "
                                "FK_SERVICOS_ORCAMENTOS_OS_2"));
             // The line still names service 2, so this works only with the constraint dropped.
             // Neither the constraint nor the service is put back by the loop below, so this case
             // has to stay last, or a case after it must restore what it uses.
             sql(QStringLiteral("DELETE FROM servicos WHERE id_servico = 2"));
         },
         {falha + QStringLiteral(" Não foi possível encontrar o serviço. "
                                 "Modulo:DmServicos.RetornaComissao")}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Every case starts from the same state. Lines are deleted before the quotes they belong
        // to, since the reverse order would break their foreign keys.
        for (const char* t :
             {"servicos_orcamentos_os", "produtos_orcamentos_os", "orcamentos_ordens_servicos"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        sql(QStringLiteral("UPDATE servicos SET ativo_inativo_bloqueado = 'A'"));
        AmbOrdemServico().AMB_OrdemServico_DeixarVenderSemEstoque = true;
        orcamento(1);
        caso.prepara();
        dialogos.clear();
        const auto r = orcamentos_os::Transformar(1, nullptr);
        EXPECT_FALSE(r.ordem);
        EXPECT_FALSE(r.fechar);
        // A copy, because the case is const and its empty first entry is filled in below.
        QStringList esperadas = caso.mensagens;
        // The stock refusal's wording belongs to the stock writer: only its place is checked.
        if (esperadas.front().isEmpty()) {
            // The size is asserted first, because the next line takes the front of the list and an
            // empty one has none.
            ASSERT_EQ(dialogos.texts().size(), 2);
            // The message really shown becomes the expected one, so the full comparison further
            // down checks the second message and the number of messages. The blank after
            // "código:2" keeps a longer code starting with 2 from matching.
            esperadas.front() = dialogos.texts().front();
            EXPECT_TRUE(esperadas.front().contains(QStringLiteral("código:2 ")))
                << esperadas.front().toStdString();
        }
        EXPECT_EQ(dialogos.texts(), esperadas);
        EXPECT_EQ(nadaGravado(), QStringLiteral("0|0|0|0|A"));
        EXPECT_EQ(estoque(1), R("10"));
    }
}

// Two workstations turning the same quote at once: the second waits for the first's commit and
// is then refused, so one order is made.
TEST_F(TransformaOrcamentoOS, TwoWorkstationsTurningOneQuoteMakeOneOrder) {
    orcamento(1);
    produtoNoOrcamento(1, 1, 1, "1", "100");
    servicoNoOrcamento(1, 1, 1, "1", "50");
    // outra is the second workstation. monitor is a third connection because the other two are
    // busy: one holds the quote's row and the other is stuck waiting for it.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // Declared outside the block so that its result is read after the first conversion commits;
    // waiting for it earlier would never end, as the second is blocked by that very transaction.
    // It also comes after the connections, so it is destroyed before them, and the destructor of
    // such a future waits for its thread.
    std::future<QString> segunda;
    {
        test::GravacaoAberta t;
        orcamentos_os::Transforma(1);
        // A refusal comes back as its text and a finished conversion as an empty string. Another
        // exception type would be kept in the future and thrown again by get(), failing the test.
        segunda = std::async(std::launch::async, [&]() -> QString {
            try {
                db::transact(outra, [&] { orcamentos_os::Transforma(1, {}, outra); });
            } catch (const core::Recusa& e) {
                return e.texto();
            }
            return {};
        });
        // The commit must not come before the second conversion is seen waiting on its lock.
        // Otherwise that one could start late, find the quote already turned and be refused
        // without the two ever having met. EXPECT rather than ASSERT lets the commit follow even
        // when the wait fails.
        EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("WITH LOCK")));
        t.commit();
    }
    EXPECT_EQ(segunda.get(),
              QStringLiteral("O orçamento de ordens de serviços não pode ser transformado em "
                             "ordens de serviços, o orçamento não está em aberto."));
    EXPECT_EQ(linhas(QStringLiteral("SELECT (SELECT COUNT(*) FROM ordens_servicos), (SELECT "
                                    "COUNT(*) FROM mov_estoque) FROM rdb$database")),
              QStringLiteral("1|1"));
    EXPECT_EQ(estoque(1), R("9"));
}

// Without the permission nothing happens beyond its refusal; an unknown key is not open.
TEST_F(TransformaOrcamentoOS, ConversionRefusals) {
    orcamento(1);
    produtoNoOrcamento(1, 1, 1, "1", "100");
    // Profile 2 lacks the permission and profile 1 has it. The whole list of messages is compared,
    // so a second dialog after the refusal would fail the test.
    AmbSessao().AMB_IdPerfilUsuario = 2;
    EXPECT_FALSE(orcamentos_os::Transformar(1, nullptr).ordem);
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral("Sem permissão para entrar nesse módulo.")});
    AmbSessao().AMB_IdPerfilUsuario = 1;
    orcamento(2, "C");
    // Quote 2 exists but is cancelled and quote 9 does not exist. Both are told in one message and
    // ask the form to close, since there is nothing open left to edit.
    for (qint64 id : {2, 9}) {
        dialogos.clear();
        EXPECT_TRUE(orcamentos_os::Transformar(id, nullptr).fechar);
        EXPECT_EQ(dialogos.texts().size(), 1);
    }
    EXPECT_EQ(nadaGravado(), QStringLiteral("0|0|0|0|A"));
}

// Cancelling keeps the link to the order a quote was turned into; cancelling twice, an unknown
// key or the key 0 fail; deleting takes the quote and its lines in any situation and leaves the
// order alone.
TEST_F(TransformaOrcamentoOS, CancelAndDelete) {
    using orcamentos_os::CancelarExcluir;
    orcamento(1);
    produtoNoOrcamento(1, 1, 1, "1", "100");
    servicoNoOrcamento(1, 1, 1, "1", "50");
    // Quote 1 is converted first so that it has a link to an order, while quote 2 stays open and
    // has none. Their lines let the deletion below show that it takes only its own quote's.
    ASSERT_TRUE(orcamentos_os::Transformar(1, nullptr).ordem);
    orcamento(2);
    servicoNoOrcamento(2, 2, 1, "1", "50");

    EXPECT_TRUE(CancelarExcluir(1, QStringLiteral("Cancelar"), QString()));
    EXPECT_TRUE(CancelarExcluir(2, QStringLiteral("Cancelar"), QStringLiteral("DESISTIU")));
    // Both rows are "C", so the reason decides the order: quote 1, with none, comes first and ends
    // in 1 for its kept link, then quote 2 ends in 0.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT situacao, motivo_cancelamento, IIF(id_ordem_servicos IS "
                              "NOT NULL, 1, 0) FROM orcamentos_ordens_servicos ORDER BY 1, 2")),
        QStringLiteral("C||1 C|DESISTIU|0"));
    // The attempt carries another reason so that the query below can prove that the refused call
    // did not overwrite the first one.
    EXPECT_FALSE(CancelarExcluir(2, QStringLiteral("Cancelar"), QStringLiteral("OUTRO")));
    EXPECT_FALSE(CancelarExcluir(9, QStringLiteral("Cancelar"), QString()));
    EXPECT_FALSE(CancelarExcluir(0, QStringLiteral("Excluir"), QString()));
    EXPECT_EQ(um(QStringLiteral("SELECT motivo_cancelamento FROM orcamentos_ordens_servicos "
                                "WHERE id_orcamento_ordem_servicos = 2"))
                  .toString(),
              QStringLiteral("DESISTIU"));

    EXPECT_TRUE(CancelarExcluir(1, QStringLiteral("Excluir"), QString()));
    // What is left after quote 1 is gone: no product lines of quotes, the one service line and the
    // header of quote 2, and the order with its product line. The order is counted only while
    // open, so cancelling or deleting its quote did not cancel it.
    EXPECT_EQ(linhas(QStringLiteral("SELECT (SELECT COUNT(*) FROM produtos_orcamentos_os), "
                                    "(SELECT COUNT(*) FROM servicos_orcamentos_os), (SELECT "
                                    "COUNT(*) FROM orcamentos_ordens_servicos), (SELECT COUNT(*) "
                                    "FROM ordens_servicos WHERE situacao = 'A'), (SELECT COUNT(*) "
                                    "FROM produtos_ordens_servicos) FROM rdb$database")),
              QStringLiteral("0|1|1|1|1"));
    EXPECT_FALSE(CancelarExcluir(1, QStringLiteral("Excluir"), QString()));
}

// Killed (SIGKILL) after the first or the last line written or just before the commit (and once
// left to finish), the conversion of a quote of 12 product and 3 service lines leaves the quote
// open with no order and the stock untouched, or turned whole.
TEST_F(TransformaOrcamentoOS, KilledDuringTheConversionLeavesItWholeOrUndone) {
    test::LimiteDeTempo(std::chrono::seconds(120));  // a few times its length on a busy machine
    // Twelve products with a stock of 10 each, apart from products 1 and 2 of the fixture, so the
    // sum over keys 11 to 22 covers exactly those the quote sells.
    for (int i = 11; i <= 22; ++i) produto(i, "10");
    // The stage counts written lines: 12 products and 3 services make 15, so 1 is the first line,
    // 8 falls among the products, 15 is the last line and 16 the point before the commit. Stage 0
    // kills nothing and shows that the child really completes the conversion.
    for (int etapa : {1, 8, 15, 16, 0}) {
        SCOPED_TRACE(etapa);
        // Whatever the previous stage left is cleared, dependent rows before the rows they refer
        // to, and the stock is set back to 10. The result of one stage therefore cannot colour the
        // next.
        for (const char* tabela : {"produtos_ordens_servicos", "servicos_ordens_servicos",
                                   "mov_estoque", "ordens_servicos", "produtos_orcamentos_os",
                                   "servicos_orcamentos_os", "orcamentos_ordens_servicos"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
        sql(QStringLiteral("UPDATE produtos SET quantidade = 10"));
        orcamento(1);
        for (int i = 11; i <= 22; ++i) produtoNoOrcamento(i, 1, i, "3", "10");
        int linha = 0;
        // All three lines are of service 1, so they need different prices: equal ones would merge
        // in the order and the expected 3 service lines would not come out.
        for (const char* valor : {"51", "52", "53"}) servicoNoOrcamento(++linha, 1, 1, "1", valor);
        // The child attaches the file alone, as a workstation in single mode does.
        db::Connection::instance().close();
        // The child gets the name of the job, the database path and the quote's key, and the
        // result tells whether it was killed. Comparing that with the stage catches a child that
        // finished before reaching its stage.
        const bool morto =
            mataFilho({QStringLiteral("orcamento-os"), banco.path(), QStringLiteral("1")}, etapa);
        EXPECT_EQ(morto, etapa > 0);
        // The state is judged through a new connection, so what is read below is only what the
        // dead process had committed.
        db::Connection::instance().open(banco.params());
        const QString situacao =
            um(QStringLiteral("SELECT situacao FROM orcamentos_ordens_servicos")).toString();
        // One sum shows a partial stock exit on any of the products: 12 x 10 = 120 when undone, 12
        // x (10 - 3) = 84 when whole. Inside the loop this variable hides the helper of the same
        // name.
        const db::Currency estoque = um(QStringLiteral("SELECT SUM(quantidade) FROM produtos "
                                                       "WHERE id_produto BETWEEN 11 AND 22"))
                                         .toCurrency();
        // Either outcome is accepted for a killed child as long as it is complete; a mixture fails
        // one of the two branches. Only stage 0 is required to end as "T".
        if (situacao == QLatin1String("A")) {
            EXPECT_EQ(nadaGravado(), QStringLiteral("0|0|0|0|A"));
            EXPECT_EQ(estoque, R("120"));
        } else {
            EXPECT_EQ(situacao, QStringLiteral("T"));
            // One order with 12 product and 3 service lines, and 12 movements because services
            // move no stock.
            EXPECT_EQ(linhas(QStringLiteral(
                          "SELECT (SELECT COUNT(*) FROM ordens_servicos), (SELECT COUNT(*) FROM "
                          "produtos_ordens_servicos), (SELECT COUNT(*) FROM "
                          "servicos_ordens_servicos), (SELECT COUNT(*) FROM mov_estoque) FROM "
                          "rdb$database")),
                      QStringLiteral("1|12|3|12"));
            EXPECT_EQ(estoque, R("84"));
        }
        if (etapa == 0) {
            EXPECT_EQ(situacao, QStringLiteral("T"));
        }
        std::printf("killed at stage %d: %s\n", etapa, qPrintable(situacao));
    }
}

// The list filters by period, customer and boxes; both quick searches ignore period and
// customer but obey the boxes, and what is typed is only ever a value: quotes, "%" and letters
// find nothing they should not and break nothing. Refusals come from the row's situation, and a
// quote turned into an order is deleted without a question, its order untouched.
TEST_F(ListaOrcamentosOS, ListSearchesRefusesAndDeletes) {
    cliente(2, 2);
    // Quote 2 is cancelled, quote 3 turned, and quotes 1 and 4 are open, so each of the three
    // boxes has at least one row to show or hide.
    for (qint64 id : {1, 2, 3, 4}) orcamento(id, id == 2 ? "C" : id == 3 ? "T" : "A");
    sql(QStringLiteral("UPDATE orcamentos_ordens_servicos SET data = CURRENT_DATE - 2"));
    // Quote 2 lies outside the period by its date but inside it by its validity. It is thus
    // missing from the first list, appears when the period is applied to the validity, and shows
    // that a quick search ignores the period.
    sql(
        QStringLiteral("UPDATE orcamentos_ordens_servicos SET data = CURRENT_DATE - 40, validade "
                       "= CURRENT_DATE WHERE id_orcamento_ordem_servicos = 2"));
    // campo2 of quote 4 holds a real percent sign, and quote 1 gets the same text without it. If
    // "%" worked as a wildcard, searching for "50%" would find both; it must find 104 alone.
    sql(
        QStringLiteral("UPDATE orcamentos_ordens_servicos SET id_cliente = 2, campo2 = 'OFICINA "
                       "50% CENTRO' WHERE id_orcamento_ordem_servicos = 4"));
    sql(
        QStringLiteral("UPDATE orcamentos_ordens_servicos SET campo2 = 'OFICINA 50 CENTRO' WHERE "
                       "id_orcamento_ordem_servicos = 1"));
    produtoNoOrcamento(1, 3, 1, "1", "100");
    ordens_servicos::RegistraTelas();
    AmbListas().AMB_OrcamentosOS_PrimeiroAcessoManut = true;
    TfManutOrcamentosOS l;
    // The handler is only stored here and runs when showModal opens the list at the end of the
    // test. The lambda uses the form by reference, which is fine because both live in the same
    // scope.
    dialogos.onModal([&](QDialog&) {
        EXPECT_EQ(grade(), QStringLiteral("101|A 103|T 104|A"));
        EXPECT_EQ(l.cbBuscaCampo->itemText(1), QStringLiteral("Local"));
        capturaTela(l, QStringLiteral("orcamentos_os"));
        // Quote 4 belongs to customer 2 and drops out, and quote 2 is still outside the period.
        l.edCodCli->setText(QStringLiteral("1"));
        l.Filtrar(QString());
        EXPECT_EQ(grade(), QStringLiteral("101|A 103|T"));
        // The validity as the period's column: quote 102 is valid today.
        l.edCodCli->clear();
        l.findChild<QWidget*>(QStringLiteral("rbValidade"))->setProperty("checked", true);
        l.Filtrar(QString());
        EXPECT_EQ(grade(), QStringLiteral("102|C"));
        l.findChild<QWidget*>(QStringLiteral("rbData"))->setProperty("checked", true);

        // Types a code and runs the quick search by its name, then returns the rows. Like every
        // use of grade, it leaves the data set on the first row.
        const auto buscaCodigo = [&](const QString& texto) {
            l.edCodigo->setText(texto);
            l.Filtrar(QStringLiteral("BuscaRapida"));
            return grade();
        };
        EXPECT_EQ(buscaCodigo(QStringLiteral("102")), QStringLiteral("102|C"));
        // With the box of the cancelled ones off, even an exact code does not bring quote 102, so
        // the boxes bind the quick search too.
        l.cbCancelados->setChecked(false);
        EXPECT_EQ(buscaCodigo(QStringLiteral("102")), QString());
        l.cbCancelados->setChecked(true);
        // What is not a code is told as no quote of that code.
        for (const char* texto : {"1A", "'", "%", "101 OR 1=1"}) {
            dialogos.clear();
            EXPECT_EQ(buscaCodigo(QString::fromLatin1(texto)), QString()) << texto;
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Nenhum orçamento de ordem de serviços com esse código está "
                                     "cadastrado no sistema."))
                << texto;
        }
        dialogos.clear();

        // Goes through the second search button of the period panel, not through Filtrar, so the
        // button's wiring is tested as well. Item 0 searches campo1 and item 1 campo2.
        const auto buscaCampo = [&](int item, const char* texto) {
            l.cbBuscaCampo->setCurrentIndex(item);
            l.edBuscaCampo->setText(QString::fromUtf8(texto));
            l.periodo->btnBuscas.at(1)->click();
            return grade();
        };
        struct Caso {
            int item;
            const char* texto;
            const char* achados;
        };
        // "PLACA" finds all four quotes because the helper writes the same campo1 in each, among
        // them 102 outside the period. "%" finds 104 alone, the one with that sign in campo2.
        // "CENTRO" under item 0 finds nothing, since the word is only in campo2.
        const Caso casos[] = {{1, "CENTRO", "101|A 104|A"},
                              {1, "50%", "104|A"},
                              {1, "%", "104|A"},
                              {1, "'", ""},
                              {1, "O'BRIEN", ""},
                              {0, "PLACA", "101|A 102|C 103|T 104|A"},
                              {0, "CENTRO", ""}};
        for (const Caso& c : casos)
            EXPECT_EQ(buscaCampo(c.item, c.texto), QString::fromLatin1(c.achados)) << c.texto;
        // The text typed last must stay in the box after a search without results. No dialog may
        // have appeared since the messages were cleared, as an empty field search is silent,
        // unlike an empty code search.
        EXPECT_EQ(l.edBuscaCampo->text(), QStringLiteral("CENTRO"));
        EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join('\n').toStdString();

        // With no situation allowed the list is empty, which gives the buttons below no row to
        // work on. Each must then say which action needs a quote instead of opening its dialog.
        for (TCheckBoxZk* b : {l.cbAbertos, l.cbTransformados, l.cbCancelados})
            b->setChecked(false);
        l.Filtrar(QString());
        EXPECT_EQ(grade(), QString());
        const std::pair<TBitBtnZk*, const char*> semLinha[] = {
            {l.btnContinuar, "de ordem de serviço que deseja continuar."},
            {l.btnCancelar, "de ordem de serviço que deseja cancelar."},
            {l.btnExcluir, "de ordem de serviços que deseja excluir."},
            {l.btnDuplicar, "de ordem de serviços que deseja duplicar."},
            {l.btnAlterarCodigo, "de ordem de serviços que deseja alterar o código."}};
        for (const auto& [botao, fim] : semLinha) {
            botao->click();
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("É necessário selecionar o orçamento ") +
                                               QString::fromUtf8(fim));
        }
        for (TCheckBoxZk* b : {l.cbAbertos, l.cbTransformados, l.cbCancelados}) b->setChecked(true);
        l.edCodigo->setText(QStringLiteral("102"));
        l.Filtrar(QStringLiteral("BuscaRapida"));
        naLinha(102);
        l.btnContinuar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O orçamento de ordem de serviços está cancelado. Um orçamento "
                                 "de ordem de serviços cancelado não pode ser alterado."));
        l.btnCancelar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Orçamento de ordem de serviços já cancelado."));
        // The plain filter does not use the code still typed in the box: the rows of the period
        // return and 103 can be selected.
        l.Filtrar(QString());
        naLinha(103);
        l.btnContinuar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O orçamento de ordem de serviços selecionado já foi "
                                 "transformado em ordem de serviços. Uma orçamento de ordem de "
                                 "serviços transformado em ordem de serviços não pode ser "
                                 "alterado."));
        // Asked first, as every list does: "Não" leaves the quote and its lines.
        dialogos.answer(ui::mrNo);
        l.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Confirma a exclusão deste orçamento de ordem de serviços ?"));
        EXPECT_EQ(grade(), QStringLiteral("101|A 103|T 104|A"));
        // Selecting the row again is essential: grade() has just left the data set on 101, and the
        // confirmed deletion would otherwise take that quote.
        naLinha(103);
        dialogos.answer(ui::mrYes);
        l.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Orçamento de ordem de serviços excluído com sucesso."));
        EXPECT_EQ(grade(), QStringLiteral("101|A 104|A"));
    });
    l.showModal();
    // The one product line belonged to quote 3, so none may remain after its deletion.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos_orcamentos_os")), 0);
    EXPECT_EQ(linhas(QStringLiteral("SELECT FIRST 1 descricao FROM log_usuarios ORDER BY id_log "
                                    "DESC")),
              QStringLiteral("ORÇAMENTO DE ORDEM DE SERVIÇOS EXCLUÍDO, CÓDIGO:103."));
}

// Cancelling from the list with an empty reason marks the row; opened again on the cancelled
// quote, the dialog only shows the reason. Observations are refused on a quote no longer open,
// and one deleted meanwhile is told as such.
TEST_F(ListaOrcamentosOS, CancellationReasonAndObservations) {
    orcamento(1);
    sql(QStringLiteral("UPDATE orcamentos_ordens_servicos SET data = CURRENT_DATE"));
    ordens_servicos::RegistraTelas();
    AmbListas().AMB_OrcamentosOS_PrimeiroAcessoManut = true;
    TfManutOrcamentosOS l;
    dialogos.onModal([&](QDialog&) {
        // Registered from within the list's own handler, so it serves the next dialog to open, the
        // one the cancel button brings up. The cast to a reference throws if some other dialog
        // appears, rather than letting the test go on with the wrong one.
        dialogos.onModal([](QDialog& d) {
            auto& c = dynamic_cast<TfCancelamentoDocumento&>(d);
            EXPECT_EQ(c.windowTitle(),
                      QStringLiteral("Cancelamento do Orçamento de Ordem de Serviços"));
            capturaTela(c, QStringLiteral("orcamento_os_cancelamento"));
            c.btnCancelar->click();
        });
        l.btnCancelar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Orçamento de ordem de serviços cancelado com sucesso."));
        EXPECT_EQ(grade(), QStringLiteral("101|C"));
        EXPECT_EQ(
            DmOrcamentosOS().CdsOrcamentosOS->field(QStringLiteral("SITUACAO_EXTENSO")).asString(),
            QStringLiteral("Cancelado"));
        dialogos.onModal([](QDialog& d) {
            auto& c = dynamic_cast<TfCancelamentoDocumento&>(d);
            EXPECT_EQ(c.windowTitle(),
                      QStringLiteral("Motivo do Cancelamento do Orçamento de Ordem de Serviços"));
            EXPECT_TRUE(c.edMotivoCancelamento->isReadOnly());
            EXPECT_TRUE(c.edMotivoCancelamento->toPlainText().isEmpty());
            EXPECT_FALSE(c.btnCancelar->isVisibleTo(&c));
        });
        // The dialog is opened directly for the row the data set stands on. Quote 101 is the only
        // row, so the position left by grade() is the right one.
        documento::AbreCancelamento(SatelitesOrcamentoOS(), &l);
    });
    l.showModal();
    EXPECT_EQ(linhas(QStringLiteral("SELECT FIRST 1 descricao FROM log_usuarios ORDER BY id_log "
                                    "DESC")),
              QStringLiteral("ORÇAMENTO DE ORDEM DE SERVIÇOS CANCELADO, CÓDIGO:101."));

    // This form is never shown. It only tells the observation dialogs which quote they belong to,
    // so the key, the operation and the code are set by hand.
    TfDadosOrcamentosOS f;
    f.IdOrcamentoOrdemServicos = 1;
    f.Operacao = QStringLiteral("Continuar");
    f.edCodigo->setText(QStringLiteral("101"));
    struct Caso {
        const documento::Satelites& satelites;
        const char* antes;
        QString mensagem;
    };
    // The first two cases meet the cancelled quote. The last one deletes it before the dialog
    // opens, so it has to stay last: cases after it would find no quote.
    const Caso casos[] = {
        {SatelitesOrcamentoOS(), "",
         QStringLiteral("A observação desse orçamento de ordem de serviços não pode ser "
                        "alterada, o orçamento não está em aberto.")},
        {SatelitesObsInternasOrcamentoOS(), "",
         QStringLiteral("A observação interna desse orçamento de ordem de serviços não pode ser "
                        "alterada, o orçamento não está em aberto.")},
        {SatelitesOrcamentoOS(), "DELETE FROM orcamentos_ordens_servicos",
         QStringLiteral("O orçamento de ordem de serviços não está em aberto, não é possível "
                        "gravar observações em um orçamento de ordem de serviços que não está em "
                        "aberto.")}};
    for (const Caso& c : casos) {
        // An empty antes means that nothing is changed before the dialog.
        if (*c.antes) sql(QString::fromLatin1(c.antes));
        bool fechou = false;
        // The result is taken inside the handler, while the dialog still exists. A refused
        // observation must close the dialog as well as show its message.
        dialogos.onModal([&fechou](QDialog& d) {
            auto& o = dynamic_cast<TfObsDocumento&>(d);
            o.edObservacoes->setPlainText(QStringLiteral("NOVA"));
            o.btnGravarClick();
            fechou = !o.isVisible();
        });
        documento::AbreObservacoes(c.satelites, f);
        EXPECT_EQ(dialogos.lastText(), c.mensagem);
        EXPECT_TRUE(fechou);
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM orcamentos_ordens_servicos WHERE "
                                   "observacoes = 'NOVA'")),
              0);
}

// A duplicate of an expired quote is an open quote of today keeping the validity, discounts and
// total, its lines copied one to one (equal ones not merged), the observations, internal ones and
// payment terms as their boxes say; a blocked customer, an inactive service or product refuses it,
// named, and a typed code in use is refused, nothing written.
TEST_F(ListaOrcamentosOS, DuplicateKeepsValidityAndCopiesLinesUnmerged) {
    orcamento(1);
    sql(
        QStringLiteral("UPDATE orcamentos_ordens_servicos SET descrpp = 'P', descontop = 10, "
                       "descrps = 'R', descontos = 5, total = 275, condicoes_pagamento = '30 "
                       "DIAS'"));
    // Two identical lines on purpose: a conversion would merge them into one of 2, but the
    // duplicate must hold two lines of 1.
    produtoNoOrcamento(1, 1, 1, "1", "100");
    produtoNoOrcamento(2, 1, 1, "1", "100");
    servicoNoOrcamento(1, 1, 1, "2", "50");
    orcamento(5);  // holds the code 105
    // Queues the handler and opens the duplication dialog for quote 1. The handler keeps f by
    // reference, which holds because the dialog runs and closes before this lambda returns.
    const auto duplica = [this](const std::function<void(TfDuplicarDocumento&)>& f) {
        dialogos.onModal([&f](QDialog& d) { f(dynamic_cast<TfDuplicarDocumento&>(d)); });
        documento::AbreDuplicar(SatelitesOrcamentoOS(), nullptr, 1, {});
    };
    struct Recusa {
        const char* prepara;
        QString mensagem;
    };
    const Recusa recusas[] = {
        {"UPDATE clientes SET ativo_inativo_bloqueado = 'B'",
         QStringLiteral("O cliente está inativo ou bloqueado, não é possível duplicar um "
                        "orçamento  de ordem de serviços que tenha o cliente inativo ou "
                        "bloqueado.")},
        {"UPDATE servicos SET ativo_inativo_bloqueado = 'I'",
         QStringLiteral("O serviço 1/SERVICO 1 está inativo ou bloqueado, esse orçamento de "
                        "ordem de serviços não pode ser duplicado, orçamentos de ordens de "
                        "serviços que possuem servicos inativos ou bloqueados não podem ser "
                        "duplicados")},
        {"UPDATE produtos SET ativo_inativo = 'I'",
         QStringLiteral("O produto 1/PRODUTO 1 está inativo, esse orçamento de ordem de serviços "
                        "não pode ser duplicado, orçamentos de ordens de serviços que possuem "
                        "produtos inativos não podem ser duplicados")}};
    // Each case spoils one register and everything is set active again afterwards, so the next
    // refusal can come only from its own cause. The service and product messages must name the
    // code and description of the record at fault.
    for (const Recusa& r : recusas) {
        sql(QString::fromLatin1(r.prepara));
        duplica([](TfDuplicarDocumento& d) { d.btnDuplicarClick(); });
        EXPECT_EQ(dialogos.lastText(), r.mensagem);
        sql(QStringLiteral("UPDATE clientes SET ativo_inativo_bloqueado = 'A'"));
        sql(QStringLiteral("UPDATE servicos SET ativo_inativo_bloqueado = 'A'"));
        sql(QStringLiteral("UPDATE produtos SET ativo_inativo = 'A'"));
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM orcamentos_ordens_servicos")), 2);

    duplica([](TfDuplicarDocumento& d) {
        // The proposed code is one above the highest in use: quotes 1 and 5 hold 101 and 105,
        // which gives 106 and not the free 102.
        EXPECT_EQ(d.edCodigo->text(), QStringLiteral("106"));
        ASSERT_NE(d.cbOpcional2, nullptr);
        EXPECT_EQ(d.cbOpcional2->text(),
                  QStringLiteral("Duplicar também as condições de pagamento"));
        // The code is free to edit, so the one held by quote 5 is typed over the proposal. The
        // refusal leaves the count at the two original quotes.
        d.edCodigo->setText(QStringLiteral("105"));
        d.btnDuplicarClick();
    });
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("O código 105 já está sendo utilizado para outro orçamento de ordem "
                             "de serviço, tente outro código."));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM orcamentos_ordens_servicos")), 2);
    duplica([](TfDuplicarDocumento& d) {
        // Only these two boxes are cleared; the one for the internal observations keeps its
        // initial state, and the expected row shows that they are copied.
        d.cbObservacoes->setChecked(false);
        d.cbOpcional2->setChecked(false);
        capturaTela(d, QStringLiteral("orcamento_os_duplicar"));
        d.btnDuplicarClick();
    });
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("Orçamento de ordem de serviços duplicada com sucesso!"));
    // The date is today's, while the validity stays at 10/01/2026 as in the source. COALESCE makes
    // the two texts left out read as empty whether they are stored as NULL or as an empty string.
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT codigo, situacao, data, validade, prazo, campo1, total, descrpp, "
                  "descontop, descrps, descontos, COALESCE(observacoes, ''), "
                  "observacoes_internas, COALESCE(condicoes_pagamento, ''), id_cliente, "
                  "id_vendedor FROM orcamentos_ordens_servicos WHERE codigo = 106")),
              QStringLiteral("106|A|%1|10/01/2026|7|PLACA ABC|275,0000|P|10,0000|R|5,0000||"
                             "CLIENTE DIFICIL||1|1")
                  .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(linhas(QStringLiteral("SELECT i.quantidade, i.valor_unitario FROM "
                                    "produtos_orcamentos_os i JOIN orcamentos_ordens_servicos o "
                                    "ON o.id_orcamento_ordem_servicos = "
                                    "i.id_orcamento_ordem_servicos WHERE o.codigo = 106")),
              QStringLiteral("1,0000|100,0000 1,0000|100,0000"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT i.quantidade, i.valor_unitario FROM "
                                    "servicos_orcamentos_os i JOIN orcamentos_ordens_servicos o "
                                    "ON o.id_orcamento_ordem_servicos = "
                                    "i.id_orcamento_ordem_servicos WHERE o.codigo = 106")),
              QStringLiteral("2,0000|50,0000"));
}

// From the entry form, F10 turns the quote being continued into an order: the form closes and
// the list's row shows it turned, without a new reading.
TEST_F(ListaOrcamentosOS, EntryFormTurnsTheQuoteAndTheListRowFollows) {
    orcamento(1);
    sql(QStringLiteral("UPDATE orcamentos_ordens_servicos SET data = CURRENT_DATE"));
    servicoNoOrcamento(1, 1, 1, "1", "50");
    ordens_servicos::RegistraTelas();
    AmbListas().AMB_OrcamentosOS_PrimeiroAcessoManut = true;
    TfManutOrcamentosOS l;
    dialogos.onModal([&](QDialog&) {
        // The inner handler serves the entry form that btnContinuar opens. That click returns once
        // the form has closed, so the message and the list can be checked right after it.
        dialogos.onModal([](QDialog& d) {
            auto& f = dynamic_cast<TfDadosOrcamentosOS&>(d);
            ASSERT_TRUE(f.btnTransformar->isVisibleTo(&f));
            f.btnTransformar->click();
            EXPECT_FALSE(f.isVisible());
        });
        l.btnContinuar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Orçamento transformado em ordem de serviços com sucesso, o "
                                 "código da ordem de serviços gerada é: 1"));
        // No Filtrar runs between the conversion and this check, so "T" comes from the row edited
        // in the list's data set; the query after the list closes confirms that the database holds
        // the same.
        EXPECT_EQ(grade(), QStringLiteral("101|T"));
    });
    l.showModal();
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao FROM orcamentos_ordens_servicos")),
              QStringLiteral("T"));
}

}  // namespace

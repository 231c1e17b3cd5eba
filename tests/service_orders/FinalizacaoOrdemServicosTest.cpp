/*
 * Finishes service orders through the real entry form, payment chooser and finishing form, and
 * also by calling the payment writers directly, then compares the database rows with expected
 * text. A test creates an order with `ordem`, opens it with `naOrdem` and reaches the finishing
 * form through `finaliza`; these steps nest, because each window is handled while the one that
 * opened it is still running. The fixture shares one entry form, the scripted `dialogos` and the
 * hooks that capture the receipt and the booklet. Table-driven tests reuse one database, so each
 * round must undo its rows and settings before the next. Concurrency tests add further
 * connections, and one test kills a child process in the middle of finishing.
 */
#include <gtest/gtest.h>

#include <QBrush>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QLayout>
#include <QTest>
#include <QTime>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <future>
#include <iterator>

#include "core/Caixa.h"
#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/ambiente/OrdemServico.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "documents/BlocoCartao.h"
#include "documents/BlocoCheques.h"
#include "documents/BlocoPrazo.h"
#include "documents/Descontos.h"
#include "documents/Documento.h"
#include "documents/FinalizaCartao.h"
#include "documents/FinalizaDeposito.h"
#include "documents/Pagamentos.h"
#include "documents/uManutParcela.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LookupCombo.h"
#include "service_orders/DmAdiantamentos.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "service_orders/UFormaPagamentoOrdemServicos.h"
#include "service_orders/uDadosOrdensServicos.h"
#include "service_orders/uFinalizaOrdemServicos.h"
#include "service_orders/uProdutosOrdemServicos.h"
#include "tests/sales/Vendas.h"
#include "tests/service_orders/ComoALista.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"
#include "tests/support/MataFilho.h"

using namespace test;
using db::Currency;

namespace {

// The cheque block the form made on the window.
BlocoChequesRecebidos* cheques(const TfFinalizaDocumento& f) {
    // The cast yields null when the block on the window is of another class, and callers
    // dereference the result unchecked, so this is for forms opened to finish by cheque.
    return qobject_cast<BlocoChequesRecebidos*>(f.Cheques);
}

using DM = TDmOrdensServicos;
using F = dominio::FormaPagamentoVenda;
using TelaVista = TfFinalizaOrdemServicos;
using TelaDeposito = TfFinalizaOrdemServicos;
using TelaCheque = TfFinalizaOrdemServicos;
using TelaPrazo = TfFinalizaOrdemServicos;
using TelaCartao = TfFinalizaOrdemServicos;

// Compared whole, character by character: bare when a writer refuses an order that is no longer
// open, and after a fixed prefix when the deposit form reports the same refusal.
const QString kAberta = QStringLiteral(
    "A ordem de serviços já foi finalizada ou está cancelada, certifique-se de que a ordem de "
    "serviçosa esteja em aberto e tente novamente.");
// Expected from two places: the writers' own refusal and the cash form's message on Confirmar,
// both for advances of R$ 100,01 on an order of R$ 100,00.
const QString kAdiantamentoMaior =
    QStringLiteral("O valor total -  descontos - adiantamento deve ser maior que 0.");

// For statements without parameters; where a value has to be bound, the tests call
// `db::Query::execute` directly.
void sql(const QString& s) {
    db::Query::execute(s);
}

// Product 1 (R$ 60,00, 10 % commission) and service 1 (R$ 40,00, 20 %): an order of R$ 100,00
// whose seller earns R$ 14,00, customer 1, bank 1 and account 1 (balance 0).
class FinalizacaoOS : public VendasTeste {
protected:
    void SetUp() override {
        VendasTeste::SetUp();
        // The clerk may change the finishing day and hour, which lets the form tests type a day in
        // the past. The cheque test turns this off and expects both fields read-only.
        AmbOrdemServico().AMB_OrdemServico_DeixarAlterarDataHora = true;
        AmbOrdemServico().AMB_OrdemServico_DeixarVenderSemEstoque = true;
        // The datasets hang from `DmOrdensServicos()` and not from the fixture, so one left open
        // by an earlier test would still hold that test's rows.
        for (db::DataSet* ds :
             {DmOrdensServicos().CdsOrdensServicos, DmOrdensServicos().CdsProdutosOrdemServicos,
              DmOrdensServicos().CdsServicosOrdemServicos})
            ds->close();
        // Ten units in stock, price 60 and 10 % commission. The stock matters to the test with a
        // line of 1,5 units, which expects 8,5 left after the sale and 10 once the line is
        // deleted.
        produto(1, "10", "60", "10");
        sql(QStringLiteral(
            "INSERT INTO servicos (id_servico, codigo, descricao, valor, unidade, comissao, "
            "ativo_inativo_bloqueado) VALUES (1, 1, 'SERVICO', 40, 'UN', 20, 'A')"));
        vendedor(1, 1);
        cliente(1, 1);
        sql(QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO')"));
        // The balance starts at zero, so after a deposit finishing it equals the amount deposited
        // and can be compared directly.
        sql(QStringLiteral(
            "INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (1, 1, 'CONTA', 0)"));
        // `TearDown` empties the hooks, so the finishing has to be registered again for each test.
        // It comes before the assignment below so that the capture of the receipt is what remains
        // in its hook.
        ordens_servicos::RegistraFinalizacao();
        // The hook keeps the id of the order whose receipt was asked for, which lets a test check
        // it without producing a receipt. It captures this fixture and so must not outlive it.
        TfDadosOrdensServicos::ganchos().comprovante = [this](qint64 id) { comprovante = id; };
    }
    void TearDown() override {
        // Drops the closures that point at this fixture before it is destroyed. Replacing the
        // whole set also clears the booklet hook that the derived fixture adds.
        TfDadosOrdensServicos::ganchos() = {};
        VendasTeste::TearDown();
    }

    // An open order of seller 1 and customer 1 dated 10/03/2026 with one product and one
    // service line at the given prices (none for "0") and an advance (none for "0").
    static qint64 ordem(const char* produto = "60", const char* servico = "40",
                        const char* adiantamento = "0", qint64 codigo = 7) {
        // The header, the lines and the advance go into one transaction, committed at the end.
        // Other connections, such as the second workstations below, can see the order only after
        // that commit.
        test::GravacaoAberta t;
        const qint64 id = documento::InsereCabecalho(DM::Produtos(), codigo,
                                                     {{"situacao", QStringLiteral("A")},
                                                      {"id_vendedor", 1},
                                                      {"id_cliente", 1},
                                                      {"valor_total", Currency()},
                                                      {"data", QDate(2026, 3, 10)}},
                                                     {});
        // The order's id doubles as the key of its product line, its service line and its advance,
        // so this helper gives at most one of each. A test that adds another line by hand picks a
        // different key, such as 100. A price of "0" creates no line at all, not a line worth
        // nothing.
        if (R(produto) > Currency()) DM::GravarProdutoOrdemServicos(id, id, 1, R("1"), R(produto));
        if (R(servico) > Currency()) DM::GravarServico(id, id, 1, R("1"), R(servico));
        if (R(adiantamento) > Currency()) {
            db::Query::execute(
                QStringLiteral("INSERT INTO adiantamentos_ordens_servicos "
                               "(id_adiantamento_ordem_servicos, id_ordem_servicos, data, "
                               "forma_recebimento, valor) VALUES (:id, :id, '2026-03-10', 'DIN', "
                               ":v)"),
                {{QStringLiteral("id"), id}, {QStringLiteral("v"), R(adiantamento)}});
            // The advance row above was inserted by plain SQL, so the order's total of advances
            // needs this separate call, inside the same transaction.
            DM::GravaTotalAdiantamentos(id);
        }
        t.commit();
        return id;
    }
    // The order `id` in the entry form as the list opens it, `f` running while it is shown.
    void naOrdem(qint64 id, const QString& operacao, const std::function<void()>& f) {
        // A fatal assertion in a helper leaves only the helper: if the order is not in the list,
        // the form does not open, `f` does not run, and the calling test goes on to its own
        // checks.
        ASSERT_TRUE(test::OrdemComoALista(os, id));
        // The handler must be in place before `showModal`, because it runs while the window is up.
        // Everything a test does on the entry form therefore happens inside `f`, and checks
        // written after `naOrdem` see the state once the form has closed.
        dialogos.onModal([&](QDialog&) { f(); });
        os.Operacao = operacao;
        os.showModal();
    }
    // F10, the chooser's button, then `f` on the finishing form it opened.
    template <class Forma>
    void finaliza(F qual, const std::function<void(Forma&)>& f) {
        // Two handlers, one inside the other: the first runs on the chooser and, before pressing
        // the payment button, registers the second for the form that the button opens. The casts
        // are unchecked, so `Forma` must be the class really opened; the aliases such as
        // `TelaVista` and `TelaCheque` are one and the same type and serve only to tell the reader
        // which payment is meant.
        dialogos.onModal([&](QDialog& d) {
            dialogos.onModal([&](QDialog& forma) { f(static_cast<Forma&>(forma)); });
            static_cast<TfFormaPagamentoOrdemServicos&>(d).botao(qual)->click();
        });
        os.btnFinalizarOrdemServico->click();
    }
    static void digita(TEditZk* e, const char* texto) {
        // Sets the text and then leaves the field, so the handling on exit runs: an hour typed as
        // "9:15" reads "09:15:00" afterwards. Tests that call `setText` alone do so to leave the
        // value pending until a button is pressed.
        e->setText(QString::fromUtf8(texto));
        sai(e);
    }
    // Every money row the finishings write, one kind per word.
    static QString dinheiro() {
        // One text for four tables, ordered by kind, module and value. The commission's status is
        // glued to its module, so "OS" with status "A" reads "OSA" and "CHERE" with "P" reads
        // "CHEREP". `TRIM` keeps the shorter literals from being padded with blanks to the longest
        // one in the union. When nothing was written the result is an empty string, which the
        // refusal tests rely on.
        return linhas(QStringLiteral(
            "SELECT TRIM('caixa'), modulo, valor, data FROM caixa UNION ALL SELECT TRIM('conta'), "
            "modulo, valor, data FROM lancamentos_contas UNION ALL SELECT TRIM('comissao'), "
            "modulo || situacao, valor, data FROM comissoes UNION ALL SELECT TRIM('cheque'), "
            "modulo, valor, data FROM cheques_recebidos ORDER BY 1, 2, 3"));
    }

    // One entry form per test, reused by successive `naOrdem` calls. After a finishing it returns
    // to id 0 and "Nova", so a test that needs the order later keeps the id itself.
    TfDadosOrdensServicos os;
    // Stays 0 until the receipt hook runs, then holds the id it was given.
    qint64 comprovante = 0;
};

// Each writer on the service order: the finishing day dates the commission and the money rows,
// the advances reduce what is charged (no row when they cover the net amount) and the split
// payment forms give the seller his share of them under "OS".
TEST_F(FinalizacaoOS, WritersChargeWhatTheAdvancesLeaveOnTheFinishingDay) {
    using Grava = std::function<void(qint64 id, const finalizacao::Complemento&, db::Connection&)>;
    // A discount of zero in reais, used for both sides, so the amount charged is simply the gross
    // total less the advances.
    const finalizacao::Desconto nenhum{QStringLiteral("R"), {}};
    // The 60 in the request is the products' side alone; the services' 40 travel in the
    // complement. Together they make the R$ 100,00 that the advances are taken from.
    const Grava vista = [&](qint64 id, const finalizacao::Complemento& e, db::Connection& c) {
        pagamento::GravaVista(FinalizacaoOrdemServicos(), {id, R("60"), nenhum, {}}, c, e);
    };
    // The deposit day, 6 March, differs on purpose from the finishing day, 5 March: the expected
    // account entry carries the former and the commission the latter, so swapping them would show.
    const Grava deposito = [&](qint64 id, const finalizacao::Complemento& e, db::Connection& c) {
        pagamento::GravaDeposito(FinalizacaoOrdemServicos(),
                                 {.idDocumento = id,
                                  .total = R("60"),
                                  .desconto = nenhum,
                                  .data = QDate(2026, 3, 6),
                                  .idConta = 1,
                                  .fatura = {}},
                                 c, e);
    };
    // The cheque is fixed at 70, what an advance of 30 leaves of 100, so this writer fits only a
    // case with that advance. Its row is expected with the cheque's own date, 1 April, not with
    // the finishing day.
    const Grava cheque = [&](qint64 id, const finalizacao::Complemento& e, db::Connection& c) {
        ChequeRecebido ch;
        ch.data = ch.bomPara = QDate(2026, 4, 1);
        ch.idBanco = 1;
        ch.valor = R("70");
        pagamento::GravaCheque(FinalizacaoOrdemServicos(), {id, R("60"), nenhum, {}, {ch}}, c, e);
    };
    // The commission is 60 × 10 % + 40 × 20 % = 14, whatever the advance. By cheque it is split in
    // proportion: 70 of 100 stays pending with the cheque, 14 × 0,7 = 9,80, and the 30 already
    // advanced gives 14 × 0,3 = 4,20 under "OS". With an advance of 100 nothing is left to charge,
    // so only the commission row appears; 100,01 is refused.
    const struct {
        const char* caso;
        const char* adiantamento;
        Grava grava;
        const char* linhas;  // dinheiro(); empty: refused with the advances' text
    } casos[] = {
        {"vista coberta", "100", vista, "comissao|OSVISA|14,0000|05/03/2026"},
        {"vista 30", "30", vista,
         "caixa|OSVIS|70,0000|05/03/2026 comissao|OSVISA|14,0000|05/03/2026"},
        {"vista acima", "100,01", vista, ""},
        {"deposito coberto", "100", deposito, "comissao|OSDEPA|14,0000|05/03/2026"},
        {"deposito 30", "30", deposito,
         "comissao|OSDEPA|14,0000|05/03/2026 conta|OSDEP|70,0000|06/03/2026"},
        {"cheque 30", "30", cheque,
         "cheque|OSCHE|70,0000|01/04/2026 comissao|CHEREP|9,8000|05/03/2026 "
         "comissao|OSA|4,2000|05/03/2026"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const qint64 id = ordem("60", "40", c.adiantamento);
        // The first pair is the services' total and discount, the second the finishing day and
        // hour. Both reach the order as given, down to the seconds.
        const finalizacao::Complemento extra{{R("40"), nenhum},
                                             {QDate(2026, 3, 5), QTime(14, 30, 5)}};
        // Each case ends in one of two ways. If a case that should be refused gets through, it
        // fails inside the `try`, since rows exist while its expected text is empty. On a refusal
        // the transaction object is destroyed uncommitted before the `catch` body runs, so the
        // check there reads what really remained.
        try {
            test::GravacaoAberta t;
            c.grava(id, extra, db::Connection::instance());
            t.commit();
            EXPECT_EQ(dinheiro(), QString::fromUtf8(c.linhas));
            EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, valor_total, data_finalizacao, "
                                            "hora_finalizacao FROM ordens_servicos")),
                      QStringLiteral("F|100,0000|05/03/2026|14:30:05"));
            // Only a deposit that leaves something to pay moves the account: 100 − 30 = 70. The
            // covered deposit, cash and cheque leave the balance at zero.
            EXPECT_EQ(um(QStringLiteral("SELECT saldo FROM contas")).toCurrency(),
                      QString::fromUtf8(c.caso) == u"deposito 30" ? R("70") : Currency());
        } catch (const core::Recusa& e) {
            EXPECT_EQ(QString::fromUtf8(c.linhas), QString());
            EXPECT_EQ(QString::fromStdString(e.what()), kAdiantamentoMaior);
            EXPECT_EQ(dinheiro(), QString());
        }
        // The queries above have no `WHERE`, so rows left by one case would show up in the next.
        // The orders go last, after the tables whose rows belong to them, and the account balance
        // is reset separately because it is not derived from the deleted entries.
        for (const char* t :
             {"caixa", "lancamentos_contas", "comissoes", "cheques_recebidos",
              "adiantamentos_ordens_servicos", "mov_estoque", "servicos_ordens_servicos",
              "produtos_ordens_servicos", "ordens_servicos"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        sql(QStringLiteral("UPDATE contas SET saldo = 0"));
    }
}

// The maximum of one side: a reais discount measured against its own side's total, and a side
// without lines taking no discount in reais at all (it has no percentage).
// Whatever the order's payment forms tag their rows with leads back to the order's customer
// (the register's card and receipt lookups read the order by these tags).
TEST(TagsOrdemServicos, EveryPaymentFormTagIsAnOrderTag) {
    // A payment form added to `formas` with a module missing from this list fails here, and the
    // message shows its letter.
    const std::vector<dominio::Modulo> tags = dominio::modulosOrdemServico();
    for (const finalizacao::FormaPagamento& f : FinalizacaoOrdemServicos().formas)
        EXPECT_TRUE(std::ranges::find(tags, f.modulo) != tags.end()) << f.letra.toStdString();
}

// With a maximum of 10 %, R$ 20,00 on 200 is exactly the limit and passes, while R$ 20,02 is 10,01
// % and does not. A percentage is compared as it stands, so 10 % passes even on a base of 0. In
// reais a base of 0 accepts a discount of 0 and refuses R$ 0,01.
TEST(DescontoMaximo, ASideIsMeasuredOnItsOwnTotalAndAnEmptySideTakesNoReais) {
    // The parse result is dereferenced unchecked, so each amount in the table has to be valid text
    // with a decimal comma.
    const auto R = [](const char* t) { return *Currency::parse(QString::fromLatin1(t)); };
    const struct {
        const char *letra, *valor, *base;
        bool passa;
    } casos[] = {{"R", "20", "200", true}, {"R", "20,02", "200", false},
                 {"P", "10", "0", true},   {"P", "10,01", "200", false},
                 {"R", "0", "0", true},    {"R", "0,01", "0", false}};
    for (const auto& c : casos)
        EXPECT_EQ(descontos::DentroDoMaximo({QString::fromLatin1(c.letra), R(c.valor), R(c.base)},
                                            R("10")),
                  c.passa)
            << c.letra << c.valor << "/" << c.base;
}

// A product line stored beyond the largest value (by an older version or by hand): the order
// opens as its list opens it, the line shown in red with its total and the order's worded as past
// the limit; F10 refuses naming the line and opens no chooser. Corrected through "Alterar
// Produto" or taken off with F3, the order is finished in cash; a line put back beyond it by
// another workstation meanwhile is refused by the writer, named too.
TEST_F(FinalizacaoOS, ALineStoredBeyondTheLargestValueIsMarkedCorrectedOrDeletedThenFinished) {
    LigaProdutosOrdemServicos();
    // The corrected case types a new unit price in the product window, so changing the price has
    // to be allowed.
    AmbOrdemServico().AMB_OrdemServico_AlterarPrecoProduto = true;
    const QString acima = QStringLiteral("Acima de R$ 999.999.999,99");
    // The same text is expected twice: from F10 on the entry form, and from the writer when the
    // line is spoilt again behind an open finishing form.
    const QString recusa = QStringLiteral(
        "O item 1/PRODUTO 1 passa de R$ 999.999.999,99 (Quantidade × Valor Unitário), o maior "
        "valor aceito. Exclua esse item ou corrija a quantidade ou o valor unitário.");
    // Writes the price straight into the table, going round the module's own writer. With the
    // quantity of 1,5 the total is 98.765.432.109.876,54 × 1,5, far past the limit of
    // 999.999.999,99.
    const auto porMao = [](const char* valor) {
        db::Query::execute(QStringLiteral("UPDATE produtos_ordens_servicos SET valor_unitario = "
                                          ":v WHERE id_produto = 1"),
                           {{QStringLiteral("v"), R(valor)}});
    };
    // Corrected, the line is worth 1,5 × 10 = 15 and leaves 8,5 in stock; with the service of 40
    // the order is finished for 55. Deleted, the stock is back at 10 and only the 40 are charged.
    // `total` is the products' label just before finishing, and `caixa` also provides the expected
    // total of the order.
    const struct {
        const char* caso;
        bool corrige;
        const char *produtos, *estoque, *total, *caixa;
    } casos[] = {
        {"corrigida", true, "1|1,5000|10,0000", "8,5", "R$ 15,00", "OSVIS|55,0000"},
        {"excluida", false, "", "10", "R$ 0,00", "OSVIS|40,0000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const qint64 id = ordem("0", "40");
        // The line is first stored at a valid price through the normal writer, so the stock is
        // taken as usual; only then is the price forced up. Key 100 makes the line recognisable in
        // the check after F10.
        test::Grava([&] { DM::GravarProdutoOrdemServicos(id, 100, 1, R("1.5"), R("10")); });
        porMao("98765432109876.54");
        // What the previous round showed must go, because the checks below expect no message on
        // opening and exactly one window name after F10.
        dialogos.shown.clear();
        dialogos.modalNames.clear();
        naOrdem(id, QStringLiteral("Continuar"), [&] {
            EXPECT_EQ(dialogos.texts(), QStringList());
            // Column 5 of the product grid holds the line's total, whose text and colour are both
            // checked.
            const QModelIndex total = os.dbgLinhas->model()->index(0, 5);
            EXPECT_EQ(total.data().toString(), acima);
            EXPECT_EQ(total.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
            EXPECT_EQ(os.lbTotalProdutos->text(),
                      QStringLiteral("Valor Total dos Produtos: ") + acima);
            EXPECT_EQ(os.lbTotalServicos->text(),
                      QStringLiteral("Valor Total dos Serviços: R$ 40,00"));
            EXPECT_EQ(os.lbTotal->text(),
                      QStringLiteral("Valor Total dos Produtos + Serviços: ") + acima);

            // F10 is pressed from the services grid although the faulty line is a product, so the
            // refusal does not depend on which grid has the focus.
            os.dbgServicos->setFocus();
            QTest::keyClick(os.dbgServicos, Qt::Key_F10);
            EXPECT_EQ(dialogos.lastText(), recusa);
            EXPECT_EQ(dialogos.modalNames.size(), 1u);  // the entry form's own
            // After the refusal the products' dataset stands on the line at fault, the one that
            // the change and delete steps below act on.
            EXPECT_EQ(
                DmOrdensServicos()
                    .CdsProdutosOrdemServicos->field(QStringLiteral("ID_PRODUTO_ORDEM_SERVICOS"))
                    .asInteger(),
                100);

            if (c.corrige) {
                // The handler is registered before the button that opens the product window is
                // clicked. The window shows the unit price in full, although it too is beyond the
                // limit, and words only the total; typing 10,00 gives 1,5 × 10 = 15,00.
                dialogos.onModal([&](QDialog& d) {
                    auto& p = static_cast<TfProdutosOrdemServicos&>(d);
                    EXPECT_EQ(p.edValorUnitario->text(),
                              QStringLiteral("R$ 98.765.432.109.876,54"));
                    EXPECT_EQ(p.edValorTotal->text(), acima);
                    digita(p.edValorUnitario, "10,00");
                    EXPECT_EQ(p.edValorTotal->text(), QStringLiteral("R$ 15,00"));
                    p.btnIncluirProduto->click();
                });
                os.btnAlterarProduto->click();
            } else {
                // F3 goes to the product grid, where it removes the current line, the only one the
                // order has.
                QTest::keyClick(os.dbgLinhas, Qt::Key_F3);
            }
            EXPECT_EQ(os.lbTotalProdutos->text(),
                      QStringLiteral("Valor Total dos Produtos: ") + QLatin1String(c.total));
            finaliza<TelaVista>(F::AVista, [&](TelaVista& f) {
                // Only the corrected case still has a line to spoil. The price changes in the
                // database after the form has read it, so the form cannot know and the refusal has
                // to come from the writer. The form stays open, and once the price is 10 again the
                // second Confirmar goes through.
                if (c.corrige) {
                    porMao("98765432109876.54");
                    f.btnConfirmar->click();
                    EXPECT_EQ(dialogos.lastText(), recusa);
                    EXPECT_TRUE(f.isVisible());
                    porMao("10");
                }
                f.btnConfirmar->click();
                EXPECT_FALSE(f.isVisible());
            });
        });
        EXPECT_EQ(linhas(QStringLiteral("SELECT id_produto, quantidade, valor_unitario FROM "
                                        "produtos_ordens_servicos")),
                  QLatin1String(c.produtos));
        EXPECT_EQ(estoque(1), R(c.estoque));
        // Takes the amount after the bar in the expected cash row, "OSVIS|55,0000" becoming
        // "55,0000": with no discount and no advance, the order's total and the cash row must
        // agree.
        EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, valor_total FROM ordens_servicos")),
                  QStringLiteral("F|") + QString(QLatin1String(c.caixa)).section(u'|', 1));
        EXPECT_EQ(linhas(QStringLiteral("SELECT modulo, valor FROM caixa")),
                  QLatin1String(c.caixa));
        for (const char* t : {"caixa", "comissoes", "mov_estoque", "servicos_ordens_servicos",
                              "produtos_ordens_servicos", "ordens_servicos"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        // Selling 1,5 units left 8,5 in stock, and deleting the stock movements does not put them
        // back; the next case counts from 10.
        sql(QStringLiteral("UPDATE produtos SET quantidade = 10"));
    }
}

// An order another workstation finished meanwhile: the clerk is told the order's sentence and
// the cause is logged under the service orders' category, not the sales one.
TEST_F(FinalizacaoOS, AFailedFinishingIsLoggedUnderTheServiceOrdersCategory) {
    // Qt takes the message handler as a plain function pointer, so the lambda cannot capture and
    // the list has to be static. Being static it survives a repeated run of the test, hence the
    // `clear` below.
    static QStringList registrados;
    registrados.clear();
    // The handler is global to the process. It is put back before the assertions, so their output
    // and later tests do not pass through this list.
    const QtMessageHandler anterior =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& c, const QString& m) {
            registrados << QString::fromLatin1(c.category) + u' ' + m;
        });
    const qint64 id = ordem();
    naOrdem(id, QStringLiteral("Continuar"), [&] {
        finaliza<TelaVista>(F::AVista, [&](TelaVista& f) {
            // Changes the order while the finishing form is already open, so the form still
            // believes it open and only the confirmation finds out.
            sql(QStringLiteral("UPDATE ordens_servicos SET situacao = 'F'"));
            f.btnConfirmar->click();
            EXPECT_TRUE(f.isVisible());
        });
    });
    qInstallMessageHandler(anterior);
    EXPECT_EQ(dialogos.lastText(), kOrdemNaoFinalizada);
    // Each captured message begins with its category, so filtering on category plus text proves
    // both at once. Exactly one is required: a duplicate would fail as well as a missing one.
    EXPECT_EQ(
        registrados.filter(QStringLiteral("corvane.ordens_servicos ") + kOrdemNaoFinalizada).size(),
        1)
        << registrados.join(u'\n').toStdString();
}

// Through F10, the chooser and the cash form, confirmed with Alt+C: a discount on each side, a
// finishing day in the past; the order is finished with the net less the advances in the cash
// book, the seller's commission on the lines before the discounts (R$ 6,00 + R$ 8,00), the entry
// form is ready for the next order, and "Consultar" shows what was stored, read-only.
TEST_F(FinalizacaoOS, CashFormFinishesAndConsultShowsItStored) {
    // Ten per cent off 60 leaves 54 and R$ 5,00 off 40 leaves 35, so the order is worth 89; less
    // the advance of 20, the customer pays 69. The commission stays at 14 because it is taken
    // before the discounts.
    const qint64 id = ordem("60", "40", "20");
    dialogos.answer(ui::mrYes);  // the receipt
    naOrdem(id, QStringLiteral("Continuar"), [&] {
        finaliza<TelaVista>(F::AVista, [&](TelaVista& f) {
            EXPECT_EQ(f.edValorTotal->text(), QStringLiteral("R$ 100,00"));
            EXPECT_EQ(f.edAdiantamento->text(), QStringLiteral("R$ 20,00"));
            // An order whose units were never stored opens in percentage.
            EXPECT_EQ(f.lbDesconto->text(), QStringLiteral("Desconto nos Produtos em %"));
            // Index 0 is the discount in reais, and it has to be chosen before the amount is
            // typed, since the form opens in percentage.
            f.cbDescRP2->setCurrentIndex(0);
            digita(f.edDesconto, "10 %");
            digita(f.edDesconto2, "R$ 5,00");
            digita(f.edDataFinalizacao, "01/03/2026");
            digita(f.edHoraFinalizacao, "9:15");
            EXPECT_EQ(f.edHoraFinalizacao->text(), QStringLiteral("09:15:00"));
            EXPECT_EQ(
                f.findChild<TEditZk*>(QStringLiteral("edValorTotalComDescontosProdutos"))->text(),
                QStringLiteral("R$ 54,00"));
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 69,00"));
            fotografa(f, QStringLiteral("os-finaliza-vista"));
            // Alt+C confirms, as on the sale's windows: the mnemonic presses the button a
            // moment later.
            ASSERT_TRUE(test::ativaJanela(f));
            f.edDesconto2->setFocus();
            QTest::keyClick(f.edDesconto2, Qt::Key_C, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 10000));
        });
        // Checked while the entry form is still showing: finishing has emptied it for the next
        // order. From here on the test uses its own `id`.
        EXPECT_EQ(os.IdOrdemServicos, 0);
        EXPECT_EQ(os.Operacao, QStringLiteral("Nova"));
    });
    EXPECT_EQ(comprovante, id);
    EXPECT_TRUE(
        dialogos.texts().contains(QStringLiteral("Ordem de serviços finalizada com "
                                                 "sucesso.")));
    // The order keeps 89, net of discounts but before the advance, while the cash book gets 69.
    // Each discount is stored in the unit it was typed in: 10 with "P" for products, 5 with "R"
    // for services.
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, forma_pagamento, valor_total, descrpp, "
                                    "descontop, descrps, descontos, data_finalizacao, "
                                    "hora_finalizacao FROM ordens_servicos")),
              QStringLiteral("F|V|89,0000|P|10,0000|R|5,0000|01/03/2026|09:15:00"));
    EXPECT_EQ(dinheiro(),
              QStringLiteral("caixa|OSVIS|69,0000|01/03/2026 comissao|OSVISA|14,0000|01/03/2026"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT descricao FROM caixa")),
              QStringLiteral("Ordem de Serviços a vista, código:7"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT FIRST 1 descricao FROM log_usuarios ORDER BY "
                                    "id_log DESC")),
              QStringLiteral("ORDEM DE SERVIÇOS 7 FINALIZADA A VISTA."));

    // In "Consultar" the same button opens the finishing form at once, without the chooser, so a
    // single handler is registered here and not `finaliza`.
    naOrdem(id, QStringLiteral("Consultar"), [&] {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TelaVista&>(d);
            EXPECT_FALSE(f.btnConfirmar->isVisible());
            EXPECT_TRUE(f.edDesconto->isReadOnly());
            EXPECT_EQ(f.edDataFinalizacao->text(), QStringLiteral("01/03/2026"));
            EXPECT_EQ(f.edHoraFinalizacao->text(), QStringLiteral("09:15:00"));
            EXPECT_EQ(f.edDesconto2->text(), QStringLiteral("R$ 5,00"));
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 69,00"));
            fotografa(f, QStringLiteral("os-consulta-vista"));
        });
        os.btnFinalizarOrdemServico->click();
    });
}

// A finishing form showing a stale amount: A opens the cash finishing of an order of R$ 150,00,
// B records a R$ 50,00 advance on it; A's confirmation is refused, saying another workstation
// changed the order, with nothing written, and the form shows the advance and R$ 100,00 to pay;
// confirmed again, the book gets the R$ 100,00 the clerk now collects.
TEST_F(FinalizacaoOS, AdvanceRecordedElsewhereMeanwhileIsShownBeforeTheCashFinishing) {
    const qint64 id = ordem("100", "50");
    // A second connection to the same database plays the other workstation; what it commits
    // reaches the form only when the form reads again.
    db::Connection outra;
    outra.open(banco.params());
    auto vista = [] {
        return linhas(QStringLiteral("SELECT valor FROM caixa WHERE modulo = 'OSVIS'"));
    };
    naOrdem(id, QStringLiteral("Continuar"), [&] {
        finaliza<TelaVista>(F::AVista, [&](TelaVista& f) {
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 150,00"));
            // Runs in a transaction on `outra`, committed while the form still shows R$ 150,00.
            // From then on the amount on the screen is stale.
            test::Grava(
                [&] {
                    adiantamentos::Registra({.idOrdemServicos = id,
                                             .data = QDate(2026, 3, 10),
                                             .forma = QStringLiteral("DIN"),
                                             .valor = R("50")},
                                            outra);
                },
                outra);
            // Opened after the advance and just before the confirmation, so the lines searched
            // below can be tied to this refusal.
            const test::ArquivoDeLog log;
            f.btnConfirmar->click();
            EXPECT_TRUE(f.isVisible());
            // Told once: no second, stale failure text after it.
            EXPECT_EQ(dialogos.lastText(), FinalizacaoOrdemServicos().adiantamentos->mudaram)
                << qPrintable(dialogos.texts().join(u'\n'));
            // Kept in the log on one line, with the form and the order.
            const QStringList recusas =
                log.linhas(QStringLiteral("- recusa: ") +
                           FinalizacaoOrdemServicos().adiantamentos->mudaram.simplified());
            // Fatal, because `recusas.front()` below needs an element to read.
            ASSERT_EQ(recusas.size(), 1);
            EXPECT_TRUE(recusas.front().contains(QStringLiteral("corvane.ordens_servicos: ") +
                                                 core::Onde(&f, QStringLiteral("documento "))))
                << recusas.front().toStdString();
            EXPECT_EQ(vista(), QString());
            // The refusal also refreshes the form: 150 − 50 = 100. The second confirmation
            // therefore works on figures the clerk has seen, and it succeeds.
            EXPECT_EQ(f.edAdiantamento->text(), QStringLiteral("R$ 50,00"));
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 100,00"));
            fotografa(f, QStringLiteral("os-finaliza-adiantamento-outra-estacao"));
            f.btnConfirmar->click();
            EXPECT_FALSE(f.isVisible());
        });
    });
    EXPECT_EQ(vista(), QStringLiteral("100,0000"));
    // The advance lowers what goes into the cash book, 100, but not the order's own total, which
    // stays at 150.
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, valor_total FROM ordens_servicos")),
              QStringLiteral("F|150,0000"));
}

// What the cash form refuses before any write, each with its message.
TEST_F(FinalizacaoOS, CashFormRefusesBadInputBeforeAnyWrite) {
    // A maximum of 10 % is active throughout, which also shows the order of the checks: 100,01 %
    // off the products and R$ 40,01 off services worth 40 both exceed it, yet each is answered
    // with the message about its own total.
    AmbOrdemServico().AMB_OrdemServico_LimitarDescontoP = true;
    AmbOrdemServico().AMB_OrdemServico_DescontoMaximoP = R("10");
    // The fields are filled with `setText` and not left, so the values are still pending when
    // Confirmar is pressed and it is the confirmation that has to catch them.
    const struct {
        const char* caso;
        const char* adiantamento;
        const char* produto;
        std::function<void(TelaVista&)> digita;
        QString mensagem;
    } casos[] = {
        {"hora vazia", "0", "60", [](auto& f) { f.edHoraFinalizacao->clear(); },
         QStringLiteral("A hora da finalização precisa ser preenchida. Preencha a hora da "
                        "finalização e tente novamente.")},
        {"hora 25", "0", "60",
         [](auto& f) { f.edHoraFinalizacao->setText(QStringLiteral("25:00")); },
         QStringLiteral("Hora inválida, o horário deve estar no formato 00:00")},
        {"adiantamento acima", "100,01", "60", [](auto&) {}, kAdiantamentoMaior},
        {"produtos acima de 100 %", "0", "60",
         [](auto& f) { f.edDesconto->setText(QStringLiteral("100,01 %")); },
         QStringLiteral("O valor do desconto nos produtos deve ser de no máximo 100%. Corrija o "
                        "valor do desconto.")},
        {"servicos acima do total", "0", "60",
         [](auto& f) {
             // Switches the services' discount to reais before writing R$ 40,01, one cent more
             // than the services are worth.
             f.cbDescRP2->setCurrentIndex(0);
             f.edDesconto2->setText(QStringLiteral("R$ 40,01"));
         },
         QStringLiteral("O valor dos descontos nos serviços deve ser menor que o valor total dos "
                        "serviços, corrija o valor total do desconto.")},
        {"acima do maximo", "0", "60",
         [](auto& f) { f.edDesconto->setText(QStringLiteral("10,01 %")); },
         QStringLiteral("Desconto nos produtos maior que o desconto máximo permitido.")},
        // Services only: R$ 1,00 off no products at all.
        {"reais sem produtos", "0", "0",
         [](auto& f) {
             f.cbDescRP->setCurrentIndex(0);
             f.edDesconto->setText(QStringLiteral("R$ 1,00"));
         },
         QStringLiteral("O valor dos descontos de produtos deve ser menor que o valor total dos "
                        "produtos, corrija o valor total do desconto.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const qint64 id = ordem(c.produto, "40", c.adiantamento);
        naOrdem(id, QStringLiteral("Continuar"), [&] {
            finaliza<TelaVista>(F::AVista, [&](TelaVista& f) {
                c.digita(f);
                // Drops whatever was said while the form was being filled, so that the last text
                // can only come from Confirmar.
                dialogos.clear();
                f.btnConfirmar->click();
                EXPECT_EQ(dialogos.lastText(), c.mensagem);
            });
        });
        // Looks the order up by id, because the orders of earlier cases are still in the table,
        // cancelled.
        EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM ordens_servicos WHERE "
                                    "id_ordem_servicos = :id"),
                     {{QStringLiteral("id"), id}})
                      .toString(),
                  QStringLiteral("A"));
        EXPECT_EQ(dinheiro(), QString());
        // Cancels the order instead of deleting it, so no open order is carried into the next
        // case. Nothing else needs undoing, as the refusals wrote no money rows.
        sql(QStringLiteral("UPDATE ordens_servicos SET situacao = 'C'"));
    }
    // Services only with nothing off the products finishes normally.
    const qint64 id = ordem("0", "40", "0", 99);
    naOrdem(id, QStringLiteral("Continuar"), [&] {
        finaliza<TelaVista>(F::AVista, [&](TelaVista& f) { f.btnConfirmar->click(); });
    });
    EXPECT_EQ(dinheiro(), QStringLiteral("caixa|OSVIS|40,0000|") +
                              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
                              QStringLiteral(" comissao|OSVISA|8,0000|") +
                              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// A finishing hour that is none, typed over the one the field held and left with Tab or
// confirmed without leaving it, is refused: the hour the field held comes back, never the
// clock's, the focus stays in it and nothing is finished.
TEST_F(FinalizacaoOS, RefusedFinishingHourGetsBackTheOneTheFieldHeld) {
    const qint64 id = ordem();
    naOrdem(id, QStringLiteral("Continuar"), [&] {
        finaliza<TelaVista>(F::AVista, [&](TelaVista& f) {
            // Real key presses and focus changes need an active window. The assertion leaves only
            // this lambda when it fails.
            ASSERT_TRUE(ativaJanela(f));
            // Imitates a clerk: enters the field as Tab would, selects what is there and types
            // over it, without leaving. `digita` would set the text and leave at once, which is
            // exactly the step under test.
            const auto digitaHora = [&](const char* texto) {
                f.edHoraFinalizacao->setFocus(Qt::TabFocusReason);
                f.edHoraFinalizacao->selectAll();
                QTest::keyClicks(f.edHoraFinalizacao, QString::fromLatin1(texto));
            };
            digitaHora("9:15");
            QTest::keyClick(f.edHoraFinalizacao, Qt::Key_Tab);
            // This is the value the field must fall back to in both rounds below, so there is no
            // point in going on if it was not accepted.
            ASSERT_EQ(f.edHoraFinalizacao->text(), QStringLiteral("09:15:00"));
            // The first round leaves the field with Tab. The second presses Confirmar with the
            // cursor still in the field, so the check has to run without the field having been
            // left.
            for (const bool confirma : {false, true}) {
                SCOPED_TRACE(confirma ? "Confirmar" : "Tab");
                dialogos.clear();
                digitaHora("25:99");
                if (confirma)
                    f.btnConfirmar->click();
                else
                    QTest::keyClick(f.edHoraFinalizacao, Qt::Key_Tab);
                EXPECT_EQ(dialogos.lastText(),
                          QStringLiteral("Hora inválida, o horário deve estar no formato 00:00"));
                EXPECT_EQ(f.edHoraFinalizacao->text(), QStringLiteral("09:15:00"));
                EXPECT_TRUE(f.edHoraFinalizacao->hasFocus());
                EXPECT_TRUE(f.isVisible());
            }
            f.close();
        });
    });
    // The form was closed without finishing, so the order has to be open still, with no money
    // rows.
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao FROM ordens_servicos")), QStringLiteral("A"));
    EXPECT_EQ(dinheiro(), QString());
}

// The chooser: cash needs a line; the credit amount is the lines less the advances, so a
// customer with no credit left passes when the advances cover the order.
TEST_F(FinalizacaoOS, ChooserChecksLinesAndCreditLessTheAdvances) {
    // With a limit of zero, any amount sold on credit is too much; only an order fully covered by
    // its advances can pass.
    sql(QStringLiteral("UPDATE clientes SET tem_limite_credito = 'S', limite = 0"));
    const qint64 vazia = ordem("0", "0");
    naOrdem(vazia, QStringLiteral("Continuar"), [&] {
        dialogos.onModal([&](QDialog& d) {
            auto& c = static_cast<TfFormaPagamentoOrdemServicos&>(d);
            c.botao(F::AVista)->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Não é possível finalizar uma ordem de serviços sem nenhum "
                                     "produto ou serviço cadastrado."));
            EXPECT_TRUE(c.isVisible());
            // The buttons for payment on credit stay enabled although this customer has no credit
            // left: the limit is tested on the click, not when the chooser opens.
            for (TBitBtnZk* b : {c.botao(F::APrazo), c.botao(F::Cheque), c.botao(F::Cartao)})
                EXPECT_TRUE(b->isEnabled());
            fotografa(c, QStringLiteral("os-escolha-forma"));
        });
        // The chooser is opened here by calling its hook, not through the button. The check comes
        // first and is fatal, since an empty hook cannot be called.
        ASSERT_TRUE(TfDadosOrdensServicos::ganchos().formaPagamento);
        TfDadosOrdensServicos::ganchos().formaPagamento(os);
    });
    sql(QStringLiteral("UPDATE ordens_servicos SET situacao = 'C'"));
    // An advance of 100 leaves nothing to finance, so a limit of 0 is respected. An advance of 90
    // leaves 10, and the chooser refuses.
    for (const auto& [adiantamento, passa] : {std::pair{"100", true}, std::pair{"90", false}}) {
        // The first character of the advance picks the code, 8 for "100" and 9 for "90", so the
        // two orders do not share one.
        const qint64 id = ordem("60", "40", adiantamento, adiantamento[0] == '1' ? 8 : 9);
        naOrdem(id, QStringLiteral("Continuar"), [&] {
            dialogos.onModal([&](QDialog& d) {
                auto& c = static_cast<TfFormaPagamentoOrdemServicos&>(d);
                dialogos.clear();
                // The handler for the cheque form is registered only when that form should open;
                // otherwise it would be left waiting for some later window. It does nothing, as
                // the check is on the chooser, which closes when the payment is accepted and stays
                // when it is refused.
                if (passa) dialogos.onModal([](QDialog&) {});
                c.botao(F::Cheque)->click();
                EXPECT_EQ(c.isVisible(), !passa) << adiantamento;
                if (!passa) {
                    EXPECT_TRUE(dialogos.lastText().startsWith(
                        QStringLiteral("Não foi possível finalizar a ordem de serviços com "
                                       "cheque, o limite já utilizado(")));
                }
            });
            os.btnFinalizarOrdemServico->click();
        });
        sql(QStringLiteral("UPDATE ordens_servicos SET situacao = 'C'"));
    }
}

// Advances of R$ 30,00 on R$ 100,00: one cheque of R$ 70,00 is proposed; the order is finished
// with the cheque pending, the seller's share of the advances under "OS", and "Consultar" lists
// the stored cheque.
TEST_F(FinalizacaoOS, ChequeFormProposesWhatTheAdvancesLeave) {
    // With the change of date and hour forbidden, the finishing day is the current one, which is
    // why the expected rows below are built from today's date.
    AmbOrdemServico().AMB_OrdemServico_DeixarAlterarDataHora = false;
    const qint64 id = ordem("60", "40", "30");
    dialogos.answer(ui::mrNo);
    naOrdem(id, QStringLiteral("Continuar"), [&] {
        finaliza<TelaCheque>(F::Cheque, [&](TelaCheque& f) {
            EXPECT_TRUE(f.edDataFinalizacao->isReadOnly());
            EXPECT_TRUE(f.edHoraFinalizacao->isReadOnly());
            EXPECT_EQ(cheques(f)->edValorCheque->text(), QStringLiteral("R$ 70,00"));
            // The discounts' total follows each discount, and the proposal what they leave.
            auto* descontos = f.findChild<TEditZk*>(QStringLiteral("edValorTotalDescontos"));
            // Ten per cent of 60 is 6, and 100 − 6 − 30 = 64 is the new proposal. Typing 0,00 %
            // afterwards takes the discount away again for the rest of the test.
            digita(f.edDesconto, "10 %");
            EXPECT_EQ(descontos->text(), QStringLiteral("R$ 6,00"));
            EXPECT_EQ(cheques(f)->edValorCheque->text(), QStringLiteral("R$ 64,00"));
            digita(f.edDesconto, "0,00 %");
            EXPECT_EQ(descontos->text(), QStringLiteral("R$ 0,00"));
            // The customer's credit comes before any test of the cheques: R$ 70,00 left.
            sql(QStringLiteral("UPDATE clientes SET tem_limite_credito = 'S', limite = 69"));
            f.btnConfirmar->click();
            EXPECT_TRUE(dialogos.lastText().startsWith(
                QStringLiteral("Não foi possível finalizar a ordem de serviços com cheque, o "
                               "limite já utilizado(")));
            // Lifts the credit limit so that the next confirmations get as far as the checks on
            // the cheques.
            sql(QStringLiteral("UPDATE clientes SET tem_limite_credito = 'N'"));
            EXPECT_EQ(cheques(f)->edTitular->text(), QStringLiteral("JOAO"));
            // The down payment of 80 and the advance of 30 make 110, more than the order's 100.
            // The message comes on leaving the field, without Confirmar; the field is then set
            // back to zero.
            digita(cheques(f)->edEntrada, "R$ 80,00");
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O valor da entrada + adiantamento deve ser menor que o "
                                     "valor total da ordem de serviços com descontos, "
                                     "corrija os valores."));
            digita(cheques(f)->edEntrada, "R$ 0,00");
            f.btnConfirmar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Nenhum cheque foi cadastrado, cadastre o(s) cheque(s) "
                                     "e tente novamente."));
            // Adds the cheque as the form proposes it, R$ 70,00, so the remaining amount drops to
            // zero and the confirmation can pass.
            cheques(f)->btnIncluirCheque->click();
            EXPECT_EQ(cheques(f)->lbValorRestante->text(),
                      QStringLiteral("Valor Restante:R$ 0,00"));
            fotografa(f, QStringLiteral("os-finaliza-cheque"));
            f.btnConfirmar->click();
            EXPECT_FALSE(f.isVisible());
        });
    });
    // The seller's 14 is split by what each part pays: 70 of 100 by cheque gives 9,80 pending, and
    // 30 of 100 in advance gives 4,20 under "OS".
    EXPECT_EQ(dinheiro(), QStringLiteral("cheque|OSCHE|70,0000|") +
                              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
                              QStringLiteral(" comissao|CHEREP|9,8000|") +
                              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
                              QStringLiteral(" comissao|OSA|4,2000|") +
                              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // The cheque points to the order through `id_modulo` and takes the order's code, 7, as its
    // document.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT o.situacao, o.forma_pagamento, o.entrada, c.documento FROM "
                              "ordens_servicos o JOIN cheques_recebidos c ON "
                              "(c.id_modulo = o.id_ordem_servicos)")),
        QStringLiteral("F|C|0,0000|7"));
    naOrdem(id, QStringLiteral("Consultar"), [&] {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TelaCheque&>(d);
            EXPECT_EQ(cheques(f)->CdsCheques->recordCount(), 1);
            EXPECT_EQ(cheques(f)->edNroCheques->text(), QStringLiteral("1"));
            EXPECT_FALSE(f.btnConfirmar->isVisible());
            fotografa(f, QStringLiteral("os-consulta-cheque"));
        });
        os.btnFinalizarOrdemServico->click();
    });
}

// The deposit form: advances covering the net leave the account untouched; an order finished
// meanwhile on another workstation shows the fixed sentence with the refusal's own text; and
// "Consultar" shows the account and day stored.
TEST_F(FinalizacaoOS, DepositFormAndAnOrderFinishedElsewhere) {
    // A second account makes the choice in the combo matter: the order has to keep the one picked,
    // not merely the only one there is.
    sql(QStringLiteral(
        "INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (2, 2, 'OUTRA', 0)"));
    const qint64 id = ordem("60", "40", "100");
    dialogos.answer(ui::mrNo);
    naOrdem(id, QStringLiteral("Continuar"), [&] {
        finaliza<TelaDeposito>(F::Deposito, [&](TelaDeposito& f) {
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 0,00"));
            // Picks the account by its id through the item data, so the order of the list is
            // irrelevant.
            f.forma<TfFinalizaDeposito>().cbContas->setCurrentIndex(
                f.forma<TfFinalizaDeposito>().cbContas->findData(1));
            digita(f.forma<TfFinalizaDeposito>().edDataDeposito, "02/03/2026");
            fotografa(f, QStringLiteral("os-finaliza-deposito"));
            f.btnConfirmar->click();
            EXPECT_FALSE(f.isVisible());
        });
    });
    // Advances of 100 cover the order, so no account entry is written, only the commission. `TRIM`
    // is not needed in this query, because the row that comes back holds the longer of the two
    // literals.
    EXPECT_EQ(linhas(QStringLiteral("SELECT 'comissao', modulo FROM comissoes UNION ALL SELECT "
                                    "'conta', modulo FROM lancamentos_contas")),
              QStringLiteral("comissao|OSDEP"));
    // The account and the deposit day are stored on the order even though no entry was made;
    // "Consultar" below shows them again from there.
    EXPECT_EQ(linhas(QStringLiteral("SELECT forma_pagamento, id_conta, data_deposito FROM "
                                    "ordens_servicos")),
              QStringLiteral("D|1|02/03/2026"));
    naOrdem(id, QStringLiteral("Consultar"), [&] {
        // The longest state beside an advance leaves the form at its own 1000 pixels.
        EXPECT_LE(os.minimumSizeHint().width(), 1000);
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TelaDeposito&>(d);
            EXPECT_EQ(f.forma<TfFinalizaDeposito>().edDataDeposito->text(),
                      QStringLiteral("02/03/2026"));
            EXPECT_EQ(f.forma<TfFinalizaDeposito>().cbContas->currentText(),
                      QStringLiteral("CONTA"));
            EXPECT_FALSE(f.forma<TfFinalizaDeposito>().cbContas->isEnabled());
            fotografa(f, QStringLiteral("os-consulta-deposito"));
        });
        os.btnFinalizarOrdemServico->click();
    });

    const qint64 outra = ordem("60", "40", "0", 8);
    naOrdem(outra, QStringLiteral("Continuar"), [&] {
        finaliza<TelaDeposito>(F::Deposito, [&](TelaDeposito& f) {
            // Touches only the order with code 8, while its finishing form is open.
            sql(QStringLiteral("UPDATE ordens_servicos SET situacao = 'F' WHERE codigo = 8"));
            f.btnConfirmar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Erro ao finalizar a ordem de serviços, mensagem de "
                                     "erro: ") +
                          kAberta);
            EXPECT_TRUE(f.isVisible());
        });
    });
    // The one commission belongs to the first order; the refused one added none.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM comissoes")), 1);
}

// Two workstations finishing one order at once: the second waits for the first's commit, then
// finds the order no longer open; only one set of rows is written.
TEST_F(FinalizacaoOS, TwoWorkstationsFinishingOneOrderOnlyOneSucceeds) {
    const qint64 id = ordem("60", "40", "30");
    // `outra` is the second workstation. `monitor` is a third connection that only watches, since
    // the blocked one cannot report on itself.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    const finalizacao::Complemento extra{{R("40"), {}}, {QDate(2026, 3, 5), QTime(10, 0)}};
    const pagamento::VistaPedido pedido{id, R("60"), {}, {}};
    std::future<QString> segunda;
    {
        // This transaction stays open after the cash finishing is written, so the first
        // workstation still holds the order when the second one tries to lock it.
        test::GravacaoAberta t;
        pagamento::GravaVista(FinalizacaoOrdemServicos(), pedido, db::Connection::instance(),
                              extra);
        // `std::launch::async` forces a separate thread. A deferred call would run only at `get`,
        // after the commit, and the two would not overlap. The refusal comes back as text, and an
        // empty string means that the deposit was accepted.
        segunda = std::async(std::launch::async, [&] {
            try {
                db::transact(outra, [&] {
                    pagamento::GravaDeposito(FinalizacaoOrdemServicos(),
                                             {.idDocumento = id,
                                              .total = R("60"),
                                              .desconto = {},
                                              .data = QDate(2026, 3, 5),
                                              .idConta = 1,
                                              .fatura = {}},
                                             outra, extra);
                });
                return QString();
            } catch (const core::Recusa& e) {
                return QString::fromStdString(e.what());
            }
        });
        // The commit below must wait until the other connection is really blocked on its locking
        // read. Committing earlier could let the second workstation start after the first had
        // ended, and the wait would go untested.
        EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("WITH LOCK")));
        t.commit();
    }
    EXPECT_EQ(segunda.get(), kAberta);
    // Only the cash finishing is there: 100 − 30 = 70 in the cash book and the full commission of
    // 14, with no account entry from the deposit.
    EXPECT_EQ(dinheiro(),
              QStringLiteral("caixa|OSVIS|70,0000|05/03/2026 comissao|OSVISA|14,0000|05/03/2026"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT forma_pagamento FROM ordens_servicos")),
              QStringLiteral("V"));
}

// A workstation killed while finishing an order by cheque, on credit or by deposit (at its
// start, once its rows are written, about to commit): afterwards the order is open with nothing
// of the finishing, or finished with every row, never half, and the account's balance is the
// sum of its entries.
TEST_F(FinalizacaoOS, KilledWhileFinishingLeavesAllOrNothing) {
    test::LimiteDeTempo(std::chrono::seconds(180));  // a few times its length on a busy machine
    const struct {
        const char *modo, *tabela;
        qint64 linhas, comissoes;  // of a finished order
    } modos[] = {
        // one pending commission per piece and the share of the advance
        {"finaliza-os", "cheques_recebidos", 20, 21},
        {"finaliza-os-prazo", "contas_receber", 20, 21},
        {"finaliza-os-deposito", "lancamentos_contas", 1, 1},
    };
    for (const auto& [modo, tabela, linhasFinalizada, comissoesFinalizada] : modos) {
        // Stages 1 to 3 kill the child on the way; stage 0 lets it run to its end, and there the
        // order must be finished. Without that round, a child that did nothing would satisfy the
        // all-or-nothing check.
        for (int etapa : {1, 2, 3, 0}) {
            SCOPED_TRACE(modo);
            SCOPED_TRACE(etapa);
            // Cleared at the start of each round and not at the end, because a killed child may or
            // may not have left rows behind.
            for (const char* t :
                 {"cheques_recebidos", "contas_receber", "lancamentos_contas", "comissoes", "caixa",
                  "mov_estoque", "adiantamentos_ordens_servicos", "servicos_ordens_servicos",
                  "produtos_ordens_servicos", "ordens_servicos"})
                sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
            const qint64 id = ordem("60", "40", "20");
            // The child attaches the file alone, as a workstation in single mode does.
            db::Connection::instance().close();
            // The child gets the mode, the database path and the order's id, and works in a
            // process of its own, so its death leaves the test running. The result tells whether
            // it was killed, expected for every stage but 0.
            const bool morto =
                mataFilho({QString::fromLatin1(modo), banco.path(), QString::number(id)}, etapa);
            EXPECT_EQ(morto, etapa > 0);
            // The parent's connection was closed for the child's sake, so it must be opened again
            // before any of the checks below.
            db::Connection::instance().open(banco.params());
            const QString situacao =
                um(QStringLiteral("SELECT situacao FROM ordens_servicos")).toString();
            const qint64 linhas =
                conta(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela));
            const qint64 comissoes = conta(QStringLiteral("SELECT COUNT(*) FROM comissoes"));
            // A killed child may leave either outcome, depending on how far it got; what is tested
            // is that status, payment rows and commissions agree with each other.
            if (situacao == QLatin1String("A")) {
                EXPECT_EQ(linhas, 0);
                EXPECT_EQ(comissoes, 0);
            } else {
                EXPECT_EQ(situacao, QStringLiteral("F"));
                EXPECT_EQ(linhas, linhasFinalizada);
                EXPECT_EQ(comissoes, comissoesFinalizada);
                // An advance of 20 on 100 leaves 80, and the pieces must add up to exactly that,
                // whether there are 20 of them or a single deposit.
                EXPECT_EQ(um(QStringLiteral("SELECT SUM(valor) FROM ") + QLatin1String(tabela))
                              .toCurrency(),
                          R("80"));
            }
            // The list of accounts whose balance differs from their entries must be empty, also
            // after a round in which nothing was finished.
            EXPECT_EQ(core::ConfereSaldosContas().size(), 0u);
            if (etapa == 0) {
                EXPECT_EQ(situacao, QStringLiteral("F"));
            }
            // Prints the outcome of each round, since both are accepted for the killed ones and
            // the assertions alone do not tell which one occurred.
            std::printf("%s killed at stage %d: %s\n", modo, etapa, qPrintable(situacao));
        }
    }
}

// Product 1 at R$ 100,00 (10 %) and service 1 at R$ 200,00 (20 %): R$ 300,00 of which the seller
// earns R$ 50,00 (p = 16,6667 %), R$ 50,00 paid in advance; card 1 ("VISA", no fee, at most 3).
class PrazoCartaoOS : public FinalizacaoOS {
protected:
    void SetUp() override {
        // Goes first: it prepares the customer, the product and the hooks that this fixture then
        // adds to.
        FinalizacaoOS::SetUp();
        AmbOrdemServico().AMB_OrdemServico_NumeroMaxParcelasPrazo = 12;
        // Instalments fall due at intervals of 30 days by default: from a finishing on 1 March
        // they come on 31 March and 30 April.
        AmbOrdemServico().AMB_OrdemServico_NroDiasTodoDia = Vencimentos::NumeroDias;
        AmbOrdemServico().AMB_OrdemServico_Dias = 30;
        sql(QStringLiteral(
            "INSERT INTO cartoes (id_cartao, nome, tarifa_r, tarifa_p, nro_max_parcelas, "
            "dividir_tarifa, quitar, ai, local_credito) VALUES (1, 'VISA', 0, 0, 3, 'S', 'N', "
            "'A', 'CAI')"));
        TfDadosOrdensServicos::ganchos().carne = [this](qint64 id) { carne = id; };
    }
    // Empties the tables that the instalment and card finishings fill, with the orders last.
    // Cheques and account entries are not touched, as the tests using this fixture write none.
    // Settings and the customer's credit limit are also left alone, so a case that changes them
    // has to undo that itself.
    static void limpa() {
        for (const char* t :
             {"contas_receber", "lancamentos_cartoes", "comissoes", "caixa", "mov_estoque",
              "adiantamentos_ordens_servicos", "servicos_ordens_servicos",
              "produtos_ordens_servicos", "ordens_servicos"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    }
    // The open order of 300 with `adiantamento` in advance, in the entry form, its instalment
    // form open through F10 and the chooser, `f` running on it.
    void naPrazo(const char* adiantamento, const std::function<void(TelaPrazo&)>& f,
                 qint64 codigo = 7) {
        // The product at 100 earns 10 % and the service at 200 earns 20 %, so the seller is due 10
        // + 40 = 50 on 300. Many of the expected commissions below are shares of that 50.
        naOrdem(ordem("100", "200", adiantamento, codigo), QStringLiteral("Continuar"),
                [&] { finaliza<TelaPrazo>(F::APrazo, f); });
    }
    void naCartao(const char* adiantamento, const std::function<void(TelaCartao&)>& f) {
        naOrdem(ordem("100", "200", adiantamento), QStringLiteral("Continuar"),
                [&] { finaliza<TelaCartao>(F::Cartao, f); });
    }
    // Puts both sides in reais before writing zero, giving each case the same starting point. A
    // case that wants a percentage has to switch the unit back itself.
    static void semDescontos(TfFinalizaOrdemServicos& f) {
        for (TComboBoxZk* c : {f.cbDescRP, f.cbDescRP2}) c->setCurrentIndex(0);
        digita(f.edDesconto, "R$ 0,00");
        digita(f.edDesconto2, "R$ 0,00");
    }
    // Stays 0 until the booklet hook runs, then holds the order's id.
    qint64 carne = 0;
};

// The plan's figures on the form: the advances are financed no more but stay in the total with
// interest; each discount on its own side.
TEST_F(PrazoCartaoOS, InstalmentFormFinancesWhatTheAdvancesLeave) {
    // Without discount (300 − 50) / 2 = 125. With 10 % off 100 and R$ 20,00 off 200 the net is
    // 270, and (270 − 50) / 2 = 110. A down payment of 20 gives (300 − 20 − 50) / 2 = 115. At 2 %
    // a month the 250 become two instalments of 128,76; they make 257,52, and the advance of 50
    // brings the total to 307,52.
    const struct {
        const char* caso;
        std::function<void(TelaPrazo&)> digita;
        const char *comDescontos, *parcela, *totalJuros;
    } casos[] = {
        {"sem desconto", [](auto& f) { digita(f.Plano->edNumeroParcelas, "2"); }, "R$ 300,00",
         "R$ 125,00", "R$ 300,00"},
        {"10 % e R$ 20,00",
         [](auto& f) {
             f.cbDescRP->setCurrentIndex(1);
             digita(f.edDesconto, "10 %");
             digita(f.edDesconto2, "R$ 20,00");
             digita(f.Plano->edNumeroParcelas, "2");
         },
         "R$ 270,00", "R$ 110,00", "R$ 270,00"},
        {"entrada 20",
         [](auto& f) {
             digita(f.Plano->edEntrada, "R$ 20,00");
             digita(f.Plano->edNumeroParcelas, "2");
         },
         "R$ 300,00", "R$ 115,00", "R$ 300,00"},
        {"juros 2 %",
         [](auto& f) {
             digita(f.Plano->edNumeroParcelas, "2");
             digita(f.Plano->edJuros, "2,0000%");
         },
         "R$ 300,00", "R$ 128,76", "R$ 307,52"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        naPrazo("50", [&](TelaPrazo& f) {
            semDescontos(f);
            if (QLatin1String(c.caso) == QLatin1String("10 % e R$ 20,00"))
                f.cbDescRP2->setCurrentIndex(0);
            c.digita(f);
            EXPECT_EQ(f.edAdiantamento->text(), QStringLiteral("R$ 50,00"));
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QString::fromUtf8(c.comDescontos));
            EXPECT_EQ(f.Plano->edValorParcela->text(), QString::fromUtf8(c.parcela));
            EXPECT_EQ(f.Plano->edValorTotalDescontoJuros->text(), QString::fromUtf8(c.totalJuros));
            // Closes the form without confirming: only the figures on the screen are tested here.
            f.close();
        });
        limpa();
    }
}

// Through F10 and the chooser: 2 instalments of 125 from a finishing day in the past, the
// advances' commission under "OS", no cash row, the receipt and the booklet; then "Consultar"
// shows the stored plan and list read-only.
TEST_F(PrazoCartaoOS, InstalmentFormFinishesAndConsultShowsTheStoredPlan) {
    qint64 id = 0;
    dialogos.answer(ui::mrYes);  // the receipt
    dialogos.answer(ui::mrYes);  // the booklet
    naPrazo("50", [&](TelaPrazo& f) {
        // The id is taken while the order is still on the entry form, since finishing sets the
        // form's own id to 0.
        id = os.IdOrdemServicos;
        semDescontos(f);
        digita(f.edDataFinalizacao, "01/03/2026");
        digita(f.edHoraFinalizacao, "8:30");
        digita(f.Plano->edNumeroParcelas, "2");
        // Confirmar stays enabled before the list, and refuses what does not add up.
        f.btnConfirmar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O valor total das parcelas + entrada + adiantamento deve ser "
                                 "igual ao valor total da ordem de serviços com desconto e "
                                 "juros."));
        f.Plano->btnGerarParcelas->click();
        QStringList lista;
        // Reads the generated list from the plan's dataset, which shows the due dates and the
        // order's code as the document before anything is stored.
        for (const auto& x : parcelas::Le(*f.Plano->CdsParcelas))
            lista << x.vencimento.toString(QStringLiteral("dd/MM/yyyy")) + u'|' +
                         x.valor.toString(2) + u'|' + x.documento;
        EXPECT_EQ(lista.join(u' '), QStringLiteral("31/03/2026|125,00|7 30/04/2026|125,00|7"));
        fotografa(f, QStringLiteral("os-finaliza-prazo"));
        f.btnConfirmar->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(comprovante, id);
    EXPECT_EQ(carne, id);
    // The order keeps the full 300, and the advance of 50 is not mixed into `entrada`, which stays
    // at 0.
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, forma_pagamento, valor_total, entrada, "
                                    "numero_parcelas, data_finalizacao, hora_finalizacao FROM "
                                    "ordens_servicos")),
              QStringLiteral("F|P|300,0000|0,0000|2|01/03/2026|08:30:00"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT modulo, valor, data_emissao, data_vencimento, "
                                    "historico, id_vendedor FROM contas_receber ORDER BY "
                                    "data_vencimento")),
              QStringLiteral("OSPRA|125,0000|01/03/2026|31/03/2026|Ordem de serviços a prazo, "
                             "código:7|1 OSPRA|125,0000|01/03/2026|30/04/2026|Ordem de serviços a "
                             "prazo, código:7|1"));
    // Of the seller's 50, the advance earns 50 × 50 / 300 = 8,33 under "OS". The financed 250 earn
    // 41,67, which two equal parts cannot hold, so one instalment carries 20,83 and the other
    // 20,84. The three rows add up to exactly 50,00.
    EXPECT_EQ(dinheiro(), QStringLiteral("comissao|CRECEP|20,8300|01/03/2026 "
                                         "comissao|CRECEP|20,8400|01/03/2026 "
                                         "comissao|OSA|8,3300|01/03/2026"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT FIRST 1 descricao FROM log_usuarios ORDER BY "
                                    "id_log DESC")),
              QStringLiteral("ORDEM DE SERVIÇOS 7 FINALIZADA A PRAZO."));

    naOrdem(id, QStringLiteral("Consultar"), [&] {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TelaPrazo&>(d);
            EXPECT_FALSE(f.btnConfirmar->isVisible());
            EXPECT_FALSE(f.Plano->btnGerarParcelas->isVisible());
            EXPECT_FALSE(f.Plano->cbGrupos->isVisible());
            EXPECT_TRUE(f.Plano->edNumeroParcelas->isReadOnly());
            EXPECT_EQ(f.edDataFinalizacao->text(), QStringLiteral("01/03/2026"));
            EXPECT_EQ(f.Plano->edValorParcela->text(), QStringLiteral("R$ 125,00"));
            EXPECT_EQ(f.Plano->edValorTotalDescontoJuros->text(), QStringLiteral("R$ 300,00"));
            EXPECT_EQ(f.edAdiantamento->text(), QStringLiteral("R$ 50,00"));
            EXPECT_EQ(f.Plano->CdsParcelas->recordCount(), 2);
            fotografa(f, QStringLiteral("os-consulta-prazo"));
        });
        os.btnFinalizarOrdemServico->click();
    });
}

// What the instalment form refuses before any write, each with its message (or its start).
TEST_F(PrazoCartaoOS, InstalmentFormRefusesBadInputBeforeAnyWrite) {
    // `gera` chooses the button that has to refuse. An expected text that ends in an open
    // parenthesis is only the start of the message, since amounts follow it. A down payment of 250
    // with the advance of 50 leaves nothing of 300 to divide, while a down payment of 300 is
    // refused on its own, with another message.
    const struct {
        const char* caso;
        std::function<void(TelaPrazo&)> digita;
        bool gera;  // "Gerar Parcelas" (else "Confirmar" after a good list)
        QString mensagem;
    } casos[] = {
        {"entrada e adiantamento cobrem tudo",
         [](auto& f) { digita(f.Plano->edEntrada, "R$ 250,00"); }, true,
         QStringLiteral("O valor total - descontos - entrada - adiantamento deve ser maior "
                        "que 0.")},
        {"entrada igual ao total", [](auto& f) { digita(f.Plano->edEntrada, "R$ 300,00"); }, true,
         QStringLiteral("O valor da entrada deve ser menor que o valor total com descontos.")},
        {"nenhuma parcela", [](auto& f) { digita(f.Plano->edNumeroParcelas, "0"); }, true,
         QStringLiteral("O número de parcelas deve ser maior ou igual a 1.")},
        {"dia 32",
         [](auto& f) {
             // Index 1 makes the number a day of the month instead of an interval, which is why 32
             // is out of range.
             f.Plano->cbNroTodoDia->setCurrentIndex(1);
             f.Plano->edDias->setText(QStringLiteral("32"));
         },
         true, QStringLiteral("As parcelas devem vencer entre o dia 1 a 31")},
        {"acima do maximo",
         [](auto& f) {
             // The limit drops to 3 after the good list was made, and 4 instalments are then asked
             // for. The refusal comes from the generation clicked here; the Confirmar that follows
             // may add texts of its own.
             AmbOrdemServico().AMB_OrdemServico_NumeroMaxParcelasPrazo = 3;
             f.Plano->edNumeroParcelas->setText(QStringLiteral("4"));
             f.Plano->btnGerarParcelas->click();
         },
         false, QStringLiteral("O número de parcelas não pode ser maior que 3")},
        {"hora vazia", [](auto& f) { f.edHoraFinalizacao->clear(); }, false,
         QStringLiteral("A hora da finalização precisa ser preenchida. Preencha a hora da "
                        "finalização e tente novamente.")},
        {"limite de credito",
         [](auto&) {
             // One cent less than the 250 to be financed, so it is the amount after the advance
             // that is compared with the limit.
             sql(QStringLiteral("UPDATE clientes SET tem_limite_credito = 'S', limite = 249.99"));
         },
         false,
         QStringLiteral("Não foi possível finalizar a ordem de serviços a prazo, o limite já "
                        "utilizado(")},
        {"lista alterada",
         [](auto& f) {
             // Lowers one instalment from 125 to 100, so the list and the advance come to 275 and
             // no longer match the 300.
             f.Plano->CdsParcelas->edit();
             f.Plano->CdsParcelas->setValue(QStringLiteral("VALOR"), R("100"));
             f.Plano->CdsParcelas->post();
         },
         false,
         QStringLiteral("O valor total das parcelas + entrada + adiantamento deve ser igual ao "
                        "valor total da ordem de serviços com desconto e juros.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Set again for every case, because one of them lowers it to 3.
        AmbOrdemServico().AMB_OrdemServico_NumeroMaxParcelasPrazo = 12;
        naPrazo("50", [&](TelaPrazo& f) {
            semDescontos(f);
            // Where Confirmar is tested, a correct list is generated first and then spoilt, so the
            // refusal is due to the case's own change and not to a missing list.
            if (!c.gera) f.Plano->btnGerarParcelas->click();
            c.digita(f);
            (c.gera ? f.Plano->btnGerarParcelas : f.btnConfirmar)->click();
            // Searches everything that was said and compares only the beginning: a case can raise
            // more than one message, and some end in amounts.
            const QStringList ditos = dialogos.texts();
            EXPECT_TRUE(std::any_of(ditos.begin(), ditos.end(), [&](const QString& t) {
                return t.startsWith(c.mensagem);
            })) << qPrintable(dialogos.lastText());
            EXPECT_TRUE(f.isVisible());
            f.close();
        });
        EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM ordens_servicos")).toString(),
                  QStringLiteral("A"));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM contas_receber")), 0);
        limpa();
        // Takes back the credit limit that one case sets, which would otherwise stop the cases
        // after it.
        sql(QStringLiteral("UPDATE clientes SET tem_limite_credito = 'N'"));
    }
}

// By card: 300 with 60 in advance in 3 card instalments of 80,00 tagged "OSCAR", the advances'
// commission under "OS", the order keeping 300; "Consultar" shows the card and amounts.
TEST_F(PrazoCartaoOS, CardFormFinishesWhatTheAdvancesLeaveInCardInstalments) {
    qint64 id = 0;
    naCartao("60", [&](TelaCartao& f) {
        id = os.IdOrdemServicos;
        semDescontos(f);
        digita(f.edDataFinalizacao, "02/03/2026");
        // The advance of 60 leaves 240, or 80 for each of the 3 instalments, and 3 is also the
        // most this card accepts. The total shown stays at 300, with the advance included.
        digita(f.forma<TfFinalizaCartao>().edNumeroParcelas, "3");
        EXPECT_EQ(f.forma<TfFinalizaCartao>().edValorParcela->text(), QStringLiteral("R$ 80,00"));
        EXPECT_EQ(f.forma<TfFinalizaCartao>().edValorTotalDescontoJuros->text(),
                  QStringLiteral("R$ 300,00"));
        fotografa(f, QStringLiteral("os-finaliza-cartao"));
        f.btnConfirmar->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT modulo, parcela, valor, data, documento FROM "
                                    "lancamentos_cartoes ORDER BY parcela")),
              QStringLiteral("OSCAR|1|80,0000|02/03/2026|7 OSCAR|2|80,0000|02/03/2026|7 "
                             "OSCAR|3|80,0000|02/03/2026|7"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT forma_pagamento, valor_total, numero_parcelas, "
                                    "id_cartao FROM ordens_servicos")),
              QStringLiteral("X|300,0000|3|1"));
    // The advance's share of the commission is 50 × 60 / 300 = 10, stored next to the 60 it was
    // worked out on.
    EXPECT_EQ(linhas(QStringLiteral("SELECT modulo || situacao, valor, valor_total FROM comissoes "
                                    "WHERE modulo = 'OS'")),
              QStringLiteral("OSA|10,0000|60,0000"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 0);
    naOrdem(id, QStringLiteral("Consultar"), [&] {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TelaCartao&>(d);
            EXPECT_FALSE(f.btnConfirmar->isVisible());
            EXPECT_FALSE(f.forma<TfFinalizaCartao>().cbCartoes->isEnabled());
            EXPECT_EQ(f.forma<TfFinalizaCartao>().cbCartoes->currentText(), QStringLiteral("VISA"));
            EXPECT_EQ(f.forma<TfFinalizaCartao>().edNumeroParcelas->text(), QStringLiteral("3"));
            EXPECT_EQ(f.forma<TfFinalizaCartao>().edValorParcela->text(),
                      QStringLiteral("R$ 80,00"));
            EXPECT_EQ(f.edDataFinalizacao->text(), QStringLiteral("02/03/2026"));
            fotografa(f, QStringLiteral("os-consulta-cartao"));
        });
        os.btnFinalizarOrdemServico->click();
    });
}

// The instalments the card form shows are the card rows it writes, and "Consultar" shows them
// again: the financed amount split to the cent, a last instalment other than the rest shown
// apart. Half a cent of 100,01 in two goes to the last (50,00 and 50,01), where rounding the
// formula's instalment on its own showed 50,01 for the first. The last instalment's row keeps its
// room while hidden, so the total stored below it never moves out of sight.
TEST_F(PrazoCartaoOS, CardInstalmentsShownAreTheRowsWritten) {
    // The advances leave 240, 100, 100,01 and 100. In three, 100 gives 33,33 twice and 33,34 last.
    // At 2 % the formula gives 34,675 for each instalment and 104,03 in all, so two of 34,68 leave
    // 34,67 for the last, which can therefore be smaller than the others too.
    const struct {
        const char* caso;
        const char* adiantamento;
        const char *parcelas, *juros;
        const char* cada;
        const char* ultima;  // empty: not shown, every instalment is `cada`
        const char* linhas;
    } casos[] = {
        {"iguais", "60", "3", "0,0000%", "R$ 80,00", "", "80,0000 80,0000 80,0000"},
        {"resto na ultima", "200", "3", "0,0000%", "R$ 33,33", "R$ 33,34",
         "33,3300 33,3300 33,3400"},
        {"meio centavo", "199.99", "2", "0,0000%", "R$ 50,00", "R$ 50,01", "50,0000 50,0100"},
        {"juros", "200", "3", "2,0000%", "R$ 34,68", "R$ 34,67", "34,6800 34,6800 34,6700"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Serves both the form being finished and the one opened by "Consultar", so the two must
        // show the same instalments. `isVisibleTo` asks whether the field is shown relative to the
        // form, so the state of the windows above does not matter. An empty `ultima` means that
        // the last instalment is hidden.
        const auto confere = [&](TelaCartao& f) {
            auto& cartao = f.forma<TfFinalizaCartao>();
            EXPECT_EQ(cartao.edValorParcela->text(), QString::fromUtf8(c.cada));
            EXPECT_EQ(cartao.Cartao->edValorUltimaParcela->isVisibleTo(&f), *c.ultima != 0);
            EXPECT_EQ(cartao.Cartao->lbValorUltimaParcela->isVisibleTo(&f), *c.ultima != 0);
            if (*c.ultima) {
                EXPECT_EQ(cartao.Cartao->edValorUltimaParcela->text(), QString::fromUtf8(c.ultima));
            }
        };
        qint64 id = 0;
        naCartao(c.adiantamento, [&](TelaCartao& f) {
            id = os.IdOrdemServicos;
            semDescontos(f);
            // Where the stored total lies among the rows the window scrolls.
            const auto ondeTotal = [&f] {
                QWidget* total = f.forma<TfFinalizaCartao>().edValorTotalDescontoJuros;
                // Layout changes are posted, not applied at once. Delivering the pending requests
                // and activating the layout makes `y()` the current position and not the one from
                // before the last change.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                total->parentWidget()->layout()->activate();
                return total->y();
            };
            // Measured before the instalments are typed, to be compared after the last
            // instalment's field may have appeared.
            const int onde = ondeTotal();
            digita(f.forma<TfFinalizaCartao>().edNumeroParcelas, c.parcelas);
            digita(f.forma<TfFinalizaCartao>().edJuros, c.juros);
            confere(f);
            // The last instalment's row, shown or not, moves nothing below it.
            EXPECT_EQ(ondeTotal(), onde);
            f.btnConfirmar->click();
            EXPECT_FALSE(f.isVisible()) << qPrintable(dialogos.lastText());
        });
        EXPECT_EQ(linhas(QStringLiteral("SELECT valor FROM lancamentos_cartoes ORDER BY parcela")),
                  QString::fromUtf8(c.linhas));
        naOrdem(id, QStringLiteral("Consultar"), [&] {
            dialogos.onModal([&](QDialog& d) { confere(static_cast<TelaCartao&>(d)); });
            os.btnFinalizarOrdemServico->click();
        });
        limpa();
    }
}

// Interest typed and never left, then "Confirmar": the commit changes the total the order is
// finished for, and the box names it; nothing is written until the clerk has seen it.
TEST_F(PrazoCartaoOS, TheBoxOfACardFinishingNamesTheTotalItStores) {
    naCartao("200", [&](TelaCartao& f) {
        semDescontos(f);
        auto& cartao = f.forma<TfFinalizaCartao>();
        digita(cartao.edNumeroParcelas, "3");
        ASSERT_TRUE(test::ativaJanela(f));
        // The keys replace the old rate and the field keeps the focus, so the new interest has not
        // yet been worked into the totals when Confirmar is pressed.
        cartao.edJuros->setFocus();
        cartao.edJuros->selectAll();
        QTest::keyClicks(cartao.edJuros, QStringLiteral("2"));
        dialogos.clear();
        f.btnConfirmar->click();
        // Interest of 2 % turns the 100 left by the advance into 104,03, and with the 200 in
        // advance the total is 304,03. The whole list is compared, so a second box would fail the
        // test.
        EXPECT_EQ(dialogos.texts(),
                  QStringList{QStringLiteral(
                      "O campo Juros nas Parcelas(%) acaba de ser conferido e isso mudou o que a "
                      "tela mostra (Valor Total com Desconto e Juros: \"R$ 304,03\"): confira a "
                      "tela e tente de novo.")});
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM lancamentos_cartoes")), 0);
        // Nothing is pending any more and the total on the screen is the one to be stored, so this
        // confirmation goes through.
        f.btnConfirmar->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT valor_total FROM ordens_servicos")),
              QStringLiteral("304,0300"));
}

// What the card form refuses before any write; no active card closes it and the chooser.
TEST_F(PrazoCartaoOS, CardFormRefusesBadInputBeforeAnyWrite) {
    // A down payment of 240 plus the advance of 60 covers the 300 and leaves no instalment, while
    // 300 alone is refused as a down payment equal to the total. Four instalments are one more
    // than the card allows; they are written without leaving the field, so the confirmation has to
    // check them.
    const struct {
        const char* caso;
        std::function<void(TelaCartao&)> digita;
        QString mensagem;
    } casos[] = {
        {"entrada e adiantamento cobrem tudo",
         [](TelaCartao& f) { digita(f.forma<TfFinalizaCartao>().edEntrada, "R$ 240,00"); },
         QStringLiteral("O valor da(s) parcela(s) deve ser maior que 0, corrija os valores de "
                        "entrada, adiantamento ou descontos.")},
        {"acima do cartao",
         [](TelaCartao& f) {
             f.forma<TfFinalizaCartao>().edNumeroParcelas->setText(QStringLiteral("4"));
         },
         QStringLiteral("O número máximo de parcelas para esse cartão/convênio é 3")},
        {"entrada igual ao total",
         [](TelaCartao& f) { digita(f.forma<TfFinalizaCartao>().edEntrada, "R$ 300,00"); },
         QStringLiteral("O valor da entrada deve ser menor que o valor total com descontos.")},
        {"hora vazia", [](TelaCartao& f) { f.edHoraFinalizacao->clear(); },
         QStringLiteral("A hora da finalização precisa ser preenchida. Preencha a hora da "
                        "finalização e tente novamente.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        naCartao("60", [&](TelaCartao& f) {
            semDescontos(f);
            c.digita(f);
            f.btnConfirmar->click();
            // Looks through everything that was said, because leaving a field and confirming can
            // each bring a message.
            EXPECT_TRUE(dialogos.texts().contains(c.mensagem)) << qPrintable(dialogos.lastText());
            EXPECT_TRUE(f.isVisible());
            f.close();
        });
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM lancamentos_cartoes")), 0);
        limpa();
    }
    // Makes the one card inactive, so the card form has nothing to offer and the chooser is
    // expected to close along with it.
    sql(QStringLiteral("UPDATE cartoes SET ai = 'I'"));
    bool aberta = false;
    naOrdem(ordem("100", "200", "60"), QStringLiteral("Continuar"), [&] {
        dialogos.onModal([&](QDialog& d) {
            dialogos.onModal([&](QDialog&) { aberta = true; });
            static_cast<TfFormaPagamentoOrdemServicos&>(d).botao(F::Cartao)->click();
            EXPECT_FALSE(d.isVisible());
        });
        os.btnFinalizarOrdemServico->click();
    });
    EXPECT_TRUE(dialogos.texts().contains(QStringLiteral(
        "Nenhum cartão/convênio cadastrado, antes de finalizar a ordem de de serviços com "
        "cartão/convênio é necessário ter pelo menos 1 cartão/convênio cadastrado no sistema.")));
    EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM ordens_servicos")).toString(),
              QStringLiteral("A"));
    Q_UNUSED(aberta);
}

// An advance recorded on another workstation after the form showed the advances: the plan it
// shows no longer adds up, and the finishing is refused with nothing written.
TEST_F(PrazoCartaoOS, AdvancesChangedMeanwhileRefuseTheFinishing) {
    const qint64 id = ordem("100", "200", "50");
    // Changes only the order's total of advances, without an advance row, which is enough to make
    // it differ from what the request below says was shown.
    sql(QStringLiteral("UPDATE ordens_servicos SET adiantamento = 80"));
    pagamento::PrazoPedido p;
    p.idDocumento = id;
    p.total = R("100");
    // The figures of a form that still counts on an advance of 50: of 300, 250 remain, in two
    // instalments of 125.
    p.valorTotalJuros = R("250");
    p.parcelas = {{QDate(2026, 4, 1), R("125")}, {QDate(2026, 5, 1), R("125")}};
    finalizacao::Complemento extra{{R("200"), {}}, {QDate(2026, 3, 1), QTime(9, 0)}};
    // The advance as the clerk saw it. It is this value, against the 80 now on the order, that
    // brings the refusal; writer tests that leave it out are not refused for their advances.
    extra.adiantamento = R("50");
    test::GravacaoAberta t;
    try {
        pagamento::GravaPrazo(FinalizacaoOrdemServicos(), p, db::Connection::instance(), extra);
        // Reached only when the writer returns normally; without this line, a finishing that was
        // accepted would pass unnoticed.
        ADD_FAILURE() << "not refused";
    } catch (const core::Recusa& e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  FinalizacaoOrdemServicos().adiantamentos->mudaram);
    }
}

// Two workstations finishing two orders on credit at once: the second waits for the first's
// numbering, then numbers its receivables and `lancamento` after it; nothing repeated.
TEST_F(PrazoCartaoOS, TwoWorkstationsFinishingTwoOrdersOnCreditRepeatNoLancamento) {
    const qint64 a = ordem("100", "200", "50", 7), b = ordem("100", "200", "50", 8);
    // Three instalments of 80 and a down payment of 10 make the 250 that the advance of 50 leaves
    // of 300. They fall due on the first of April, May and June, since the month is 3 + k.
    auto plano = [](qint64 id) {
        pagamento::PrazoPedido p;
        p.idDocumento = id;
        p.total = R("100");
        p.entrada = R("10");
        p.valorTotalJuros = R("250");
        for (int k = 1; k <= 3; ++k)
            p.parcelas.push_back({QDate(2026, 3 + k, 1), R("80"), {}, {}, 0});
        return p;
    };
    const finalizacao::Complemento extra{{R("200"), {}}, {QDate(2026, 3, 1), QTime(9, 0)}};
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    std::future<void> segunda;
    {
        // Kept open after the first order is written, so the numbers it took are not yet committed
        // when the second workstation asks for its own.
        test::GravacaoAberta t;
        pagamento::GravaPrazo(FinalizacaoOrdemServicos(), plano(a), db::Connection::instance(),
                              extra);
        segunda = std::async(std::launch::async, [&] {
            db::transact(outra, [&] {
                pagamento::GravaPrazo(FinalizacaoOrdemServicos(), plano(b), outra, extra);
            });
        });
        // The two orders are different rows, so they do not block each other there. The wait
        // looked for is on the statement naming `controle`, and the commit must not come before
        // that wait is seen.
        EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
        t.commit();
    }
    // `get` throws again whatever the other thread threw, so a deadlock or a duplicate key on the
    // second workstation would surface here.
    ASSERT_NO_THROW(segunda.get());
    // The inner query sorts by `lancamento`, so each list comes out in order. The first order has
    // plan 1 with numbers 1 to 3 and the second plan 2 with 4 to 6; a gap or a repetition would
    // change the text.
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT id_modulo, id_contas_receber, LIST(lancamento), "
                  "LIST(id_conta_receber) FROM (SELECT * FROM contas_receber ORDER BY "
                  "lancamento) GROUP BY id_modulo, id_contas_receber ORDER BY id_modulo")),
              QStringLiteral("%1|1|1,2,3|1,2,3 %2|2|4,5,6|4,5,6").arg(a).arg(b));
    EXPECT_EQ(linhas(QStringLiteral("SELECT valor_total FROM ordens_servicos")),
              QStringLiteral("300,0000 300,0000"));
}

}  // namespace

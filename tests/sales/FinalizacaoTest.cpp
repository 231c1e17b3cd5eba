/*
 * Finishes sales through the dialogs and through direct calls to the save, then checks what is
 * left in vendas, caixa, comissoes and lancamentos_contas. A dialog test hands dialogos a handler
 * before it opens a form; the handler plays the user while the form is up, and the rows are read
 * once the form has closed. In the tests about another workstation a second connection takes that
 * part, with a transaction held open on one side while the other side tries to save. Many expected
 * figures start from the sale naVendaAberta gives: R$ 100,00 of items with a commission of 10 %.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <future>

#include "core/Funcoes.h"
#include "core/Numeracao.h"
#include "core/ambiente/Sessao.h"
#include "core/ambiente/Vendas.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/LabelZk.h"
#include "documents/BlocoCheques.h"
#include "documents/BlocoPrazo.h"
#include "documents/FinalizaCartao.h"
#include "documents/FinalizaDeposito.h"
#include "documents/Pagamentos.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EsperaBanco.h"
#include "sales/FinalizaVenda.h"
#include "sales/UFormaPagamentoVenda.h"
#include "sales/uFinalizaVenda.h"
#include "tests/sales/Vendas.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"
#include "tests/support/Vigia.h"

using db::Currency;
using namespace test;

namespace {

using F = dominio::FormaPagamentoVenda;

// Adds bank accounts, the cash form and the typing of a discount to what VendasTeste already
// offers. The parameterised fixtures below derive from it, so they open the same sale in the same
// way.
class Finalizacao : public VendasTeste {
protected:
    // This member hides the row-counting conta of namespace test inside every test of the fixture,
    // which is why those calls are written test::conta. The balance starts at 0, so after one
    // deposit saldo equals the amount credited.
    static void conta(qint64 id, const char* apelido) {
        db::Query::execute(
            QStringLiteral("INSERT INTO contas (id_conta, codigo, apelido, saldo) "
                           "VALUES (:id, :id, :a, 0)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("a"), QString::fromLatin1(apelido)}});
    }
    // The cash form of the entry form's sale, driven by `f`.
    void naVista(TfDadosVendas& v, const std::function<void(TfFinalizaVenda&)>& f) {
        // The handler has to be in place before abre, which brings the form up. It holds f by
        // reference and casts without a check, so it must run before naVista returns and the next
        // dialog to open must be the cash form.
        dialogos.onModal([&](QDialog& d) { f(static_cast<TfFinalizaVenda&>(d)); });
        finalizacao::TelaDe<TfFinalizaVenda>(dominio::FormaPagamentoVenda::AVista).abre(v);
    }
    // The unit is chosen before the text is set, since the same figure is checked differently as a
    // percentage and as reais. The last call leaves the field, and that is what sets off the range
    // checks and the new total.
    static void descontoDe(TfFinalizaVenda& f, bool porcentagem, const char* texto) {
        f.cbDescRP->setCurrentIndex(porcentagem ? 1 : 0);
        f.edDesconto->setText(QString::fromUtf8(texto));
        sai(f.edDesconto);
    }
};

// Through F10, the chooser and the cash form: a 100 % discount finishes the sale at 0,00, the
// commission stays on the undiscounted items, a cash row of 0,00 is written, and the entry form
// is ready for the next sale.
TEST_F(Finalizacao, CashWithFullDiscountKeepsCommissionAndWritesZeroCashRow) {
    dialogos.answer(ui::mrNo);  // no receipt
    naVendaAberta([&](TfDadosVendas& v) {
        dialogos.onModal([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Escolha a Forma de Pagamento"));
            test::fotografa(d, QStringLiteral("venda-escolha-forma"));
            naVista(v, [&](TfFinalizaVenda& f) {
                test::fotografa(f, QStringLiteral("venda-finaliza-vista"));
                EXPECT_EQ(f.edValorTotal->text(), QStringLiteral("R$ 100,00"));
                descontoDe(f, true, "100,00 %");
                EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 0,00"));
                f.btnConfirmar->click();
                EXPECT_FALSE(f.isVisible());
            });
            static_cast<TfFormaPagamentoVenda&>(d).botao(F::AVista)->click();
            EXPECT_FALSE(d.isVisible());
        });
        v.btnFinalizarVenda->click();
        // The entry form has let go of the finished sale: no id, operation "Nova", the next code
        // already shown, and nothing to finish until an item is entered.
        EXPECT_EQ(v.IDVenda, 0);
        EXPECT_EQ(v.Operacao, QStringLiteral("Nova"));
        EXPECT_EQ(v.edCodigo->text(), QStringLiteral("2"));
        EXPECT_FALSE(v.btnFinalizarVenda->isEnabled());
        EXPECT_EQ(DmVendas().CdsVendas->field(QStringLiteral("SITUACAO")).asString(),
                  QStringLiteral("F"));
    });
    EXPECT_TRUE(dialogos.texts().contains(QStringLiteral("Venda finalizada com sucesso")));
    // Three one-letter columns read as one string: F for the finished sale, V for the cash form, P
    // for a discount given as a percentage.
    EXPECT_EQ(
        um(QStringLiteral("SELECT situacao || forma_pagamento || descrp FROM vendas")).toString(),
        QStringLiteral("FVP"));
    EXPECT_EQ(um(QStringLiteral("SELECT valor_total FROM vendas")).toCurrency(), Currency());
    EXPECT_EQ(um(QStringLiteral("SELECT desconto FROM vendas")).toCurrency(), R("100"));
    // The commission is 10 % of the R$ 100,00 of items, so 10.00, while valor_total holds the net
    // 0.00 of the sale. The database turns the numbers into text here, hence the decimal point
    // where the forms show a comma.
    EXPECT_EQ(
        um(QStringLiteral("SELECT valor || '/' || valor_total || '/' || situacao || '/' || modulo "
                          "|| '/' || data FROM comissoes"))
            .toString(),
        QStringLiteral("10.00/0.00/A/VVIST/2026-03-10"));
    EXPECT_EQ(
        um(QStringLiteral("SELECT descricao || '/' || valor || '/' || dc || '/' || modulo || '/' "
                          "|| id_modulo FROM caixa"))
            .toString(),
        QStringLiteral("Venda a vista, cód.venda:1/0.00/C/VVIST/1"));
}

// One discount typed against the limit, and whether the form should accept it.
struct CasoLimite {
    // Becomes the end of the test's name, so it must be unique in the list and hold only letters,
    // digits and underscores, as GoogleTest requires.
    const char* nome;
    bool porcentagem;
    const char* desconto;
    bool passa;
};

class LimiteDesconto : public Finalizacao, public testing::WithParamInterface<CasoLimite> {};

// A limit of 10 %: a reais discount is measured against the total shown.
TEST_P(LimiteDesconto, MaximumDiscountIsCheckedToTheCent) {
    const CasoLimite c = GetParam();
    AmbVendas().AMB_Vendas_LimitarDesconto = true;
    // A percentage, whichever unit the discount is typed in: on the R$ 100,00 sale it allows up to
    // R$ 10,00.
    AmbVendas().AMB_Vendas_DescontoMaximo = R("10");
    naVendaAberta([&](TfDadosVendas& v) {
        naVista(v, [&](TfFinalizaVenda& f) {
            // Empties the list of messages, so that lastText below can only be one raised by this
            // check.
            dialogos.clear();
            f.cbDescRP->setCurrentIndex(c.porcentagem ? 1 : 0);
            f.edDesconto->setText(QString::fromUtf8(c.desconto));
            // The field is filled without leaving it and limites is called directly, because the
            // test needs its return value as well as its message.
            EXPECT_EQ(f.limites(), c.passa);
            if (!c.passa) {
                EXPECT_EQ(dialogos.lastText(),
                          QStringLiteral("Desconto maior que o desconto máximo permitido."));
                // A refused discount does not stay in the field; it goes back to zero.
                EXPECT_TRUE(core::ConverteTextoMoeda(f.edDesconto->text()).isZero());
            }
        });
    });
}

// Each unit is tried at the limit and one hundredth above it. R$ 10,01 of R$ 100,00 is 10,01 %, so
// it is refused just as the typed 10,01 % is.
INSTANTIATE_TEST_SUITE_P(Casos, LimiteDesconto,
                         testing::Values(CasoLimite{"PorcentagemNoLimite", true, "10,00 %", true},
                                         CasoLimite{"PorcentagemAcima", true, "10,01 %", false},
                                         CasoLimite{"ReaisNoLimite", false, "R$ 10,00", true},
                                         CasoLimite{"ReaisAcima", false, "R$ 10,01", false}),
                         [](const auto& info) { return std::string(info.param.nome); });

// The range checks apply with no maximum discount set by the test. Each unit has its own ceiling
// and its own message: 100 % for a percentage, the sale's total for reais.
TEST_F(Finalizacao, DiscountRangeChecks) {
    naVendaAberta([&](TfDadosVendas& v) {
        naVista(v, [&](TfFinalizaVenda& f) {
            descontoDe(f, true, "100,01 %");
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O valor do desconto deve ser de no máximo "
                                     "100%. Corrija o valor do desconto."));
            EXPECT_TRUE(core::ConverteTextoMoeda(f.edDesconto->text()).isZero());
            descontoDe(f, false, "R$ 100,01");
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O valor dos descontos deve ser menor que o "
                                     "valor total da venda, corrija o valor total "
                                     "do desconto."));
            // The ceiling itself is accepted: a discount equal to the total leaves 0,00, and only
            // the cent above it was refused.
            descontoDe(f, false, "R$ 100,00");
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 0,00"));
            // 12,5 % of R$ 100,00 is R$ 12,50, which leaves R$ 87,50. Changing the unit again also
            // shows that the form recovers after a refusal.
            descontoDe(f, true, "12,5 %");
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 87,50"));
            test::capturaTela(f, QStringLiteral("finaliza-venda-vista"));
        });
    });
}

// Another workstation adds a line while the cash form shows the sale (R$ 90,00 after a R$ 10,00
// discount): Confirmar says the totals differ and writes nothing, and the form shows the new
// total with the discount typed kept; the next Confirmar finishes the sale at the amount shown,
// the seller's 10 % on the R$ 130,00 of items sold.
TEST_F(Finalizacao, ALineAddedElsewhereIsToldAndTheFormShowsTheNewAmount) {
    dialogos.answer(ui::mrNo);  // no receipt
    // A connection of its own, so that the new line reaches the form only through the database, as
    // it would from another machine.
    db::Connection outra;
    outra.open(banco.params());
    naVendaAberta([&](TfDadosVendas& v) {
        naVista(v, [&](TfFinalizaVenda& f) {
            descontoDe(f, false, "R$ 10,00");
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 90,00"));
            test::Grava(
                [&] {
                    // One unit at R$ 30,00 with 10 % commission takes the items from R$ 100,00 to
                    // R$ 130,00. The high id keeps clear of the line the entry form has already
                    // written.
                    db::Query::execute(
                        QStringLiteral("INSERT INTO itens_vendas (id_item_venda, id_venda, "
                                       "id_produto, quantidade, valor_unitario, pcusto, comissao) "
                                       "VALUES (99, 1, 1, 1, 30, 4, 10)"),
                        {}, outra);
                },
                outra);
            // The line is committed by now, so the R$ 100,00 the form was opened with no longer
            // matches the items.
            f.btnConfirmar->click();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(dialogos.lastText(), FinalizacaoVenda().totalDiferente);
            // The refusal must come before any row stays written; a cash row here would be counted
            // twice after the second click.
            EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 0);
            EXPECT_EQ(f.edValorTotal->text(), QStringLiteral("R$ 130,00"));
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 120,00"));
            test::fotografa(f, QStringLiteral("venda-finaliza-item-outra-estacao"));
            // The form now holds the total it has just read again, so the same button goes through
            // without the discount being typed a second time.
            f.btnConfirmar->click();
            EXPECT_FALSE(f.isVisible());
        });
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, valor_total, desconto FROM vendas")),
              QStringLiteral("F|120,0000|10,0000"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT valor FROM caixa")), QStringLiteral("120,0000"));
    // The commission is taken on the items before the discount: 10 % of 130 is 13, not the 12 that
    // the net 120 would give.
    EXPECT_EQ(linhas(QStringLiteral("SELECT valor, valor_total FROM comissoes")),
              QStringLiteral("13,0000|120,0000"));
}

// The checks come before the markers every finishing shares: a finishing they refuse (the items
// add up to another total) does not wait on another workstation holding the cash book's.
TEST_F(Finalizacao, ARefusedFinishingDoesNotWaitOnAnotherWorkstationsMarkers) {
    test::LimiteDeTempo(std::chrono::seconds(240));  // a hang, not a busy machine
    produto(1, "10", "50", "10");
    qint64 codigo = 1;
    const qint64 id = documento::InsereCabecalho(
        TDmVendas::Documento(), codigo,
        {{"situacao", QStringLiteral("A")}, {"data", QDate(2026, 3, 1)}}, {});
    // Two units at R$ 50,00 make the items add up to R$ 100,00, the figure the finishing below
    // contradicts.
    test::Grava([&] { TfDadosVendas::GravarItemVenda(id, 1, 1, R("2"), R("50")); });
    db::Connection outra;
    outra.open(banco.params());
    // The marker's row, as after its first use.
    test::Grava([&] { numeracao::Trava(numeracao::Marcador::Caixa, outra); }, outra);
    // Keeps a transaction open on the other connection. The lock taken on the next line lasts
    // until the rollback, so a finishing that reached the marker would have to wait.
    test::GravacaoAberta segura(outra);
    numeracao::Trava(numeracao::Marcador::Caixa, outra);
    QElapsedTimer relogio;
    relogio.start();
    // The request says R$ 90,00 where the items make R$ 100,00, so it must be refused on the
    // totals alone, before it asks for the marker held above.
    EXPECT_FALSE(gravaPagamento(pagamento::GravaVista, {id, R("90"), {}}));
    EXPECT_LT(relogio.elapsed(), 900);  // one lock step is a second
    segura.rollback();
    EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM vendas")).toString(), QStringLiteral("A"));
}

// Two workstations finishing one sale at once: the second gives back what it held and waits for
// the first, then finds it finished; the log tells how its save ended. One cash row, one
// commission.
TEST_F(Finalizacao, ASaleFinishedOnOneWorkstationCannotBeFinishedOnAnother) {
    produto(1, "10", "50", "10");
    vendedor(1, 1);
    qint64 codigo = 1;
    const qint64 id = documento::InsereCabecalho(
        TDmVendas::Documento(), codigo,
        {{"situacao", QStringLiteral("A")}, {"id_vendedor", 1}, {"data", QDate(2026, 3, 1)}}, {});
    test::Grava([&] { TfDadosVendas::GravarItemVenda(id, 1, 1, R("2"), R("50")); });
    // Three connections take part: the default one finishes first, outra runs the second save on
    // its own thread, and monitor looks at the database while the other two are busy.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // Created before the second save starts, so the lines that save logs can be found.
    const test::ArquivoDeLog log;
    // Declared outside the block because the future of std::async waits for its task when
    // destroyed. If the block is left early, t goes first and frees the sale; the other way round,
    // the task would still be waiting on t.
    std::future<bool> segunda;
    {
        test::GravacaoAberta t;
        // Finaliza is called directly so that the transaction can stay open after it, which
        // gravaPagamento would not allow. No gravaPagamento is set in the request, so this
        // finishing writes the commission but no cash row.
        finalizacao::Pedido p;
        p.idDocumento = id;
        p.total = R("100");
        p.formaPagamento = dominio::FormaPagamentoVenda::AVista;
        p.moduloComissao = dominio::Modulo::VendaVista;
        finalizacao::Finaliza(p);
        // Only this thread uses outra until get returns. The lambda holds id and outra by
        // reference, and both outlive it.
        segunda = std::async(std::launch::async, [&] {
            return gravaPagamento(pagamento::GravaVista, {id, R("100"), {}}, outra);
        });
        // Makes sure the second save is really blocked on the lock. Without this the commit could
        // come first, and the test would pass without any contest.
        EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("WITH LOCK")));
        // Held past the engine's lock step: the second save rolls back and starts again.
        QElapsedTimer espera;
        espera.start();
        // Waits for the log to say that the second save started over, giving up after 20 seconds.
        // Committing sooner could let it through on its first attempt, and the restart would go
        // untested.
        while (log.linhas(QStringLiteral("recomeça")).isEmpty() && espera.elapsed() < 20000)
            QThread::msleep(20);
        t.commit();
    }
    // After the wait the second save reads the sale again, finds it finished and refuses it.
    EXPECT_FALSE(segunda.get());
    const QStringList fim = log.linhas(QStringLiteral("depois de aguardar outra estação"));
    ASSERT_EQ(fim.size(), 1) << qPrintable(log.linhas(QStringLiteral("corvane")).join(u'\n'));
    EXPECT_TRUE(fim[0].contains(QStringLiteral("Gravação não concluída"))) << qPrintable(fim[0]);
    // A third attempt with nobody holding anything is refused too, so the refusal comes from the
    // state of the sale and not from the lock.
    EXPECT_FALSE(gravaPagamento(pagamento::GravaVista, {id, R("100"), {}}));
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM comissoes")), 1);
    // The first finishing wrote no cash row, so a row here could only have come from one of the
    // two refused attempts.
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 0);
}

// Two workstations finishing two sales of one seller at once: the second waits for the first's
// commission and cash keys, then takes the next ones; neither is refused.
TEST_F(Finalizacao, TwoSalesFinishedAtOnceOnTwoWorkstationsBothGetTheirRows) {
    produto(1, "10", "50", "10");
    vendedor(1, 1);
    // The two sales share the seller and the product, but have their own codes and item ids, 1 and
    // 2. The keys of the commission and cash rows are then all they compete for.
    qint64 ids[2];
    for (qint64 k = 0; k < 2; ++k) {
        qint64 codigo = k + 1;
        ids[k] = documento::InsereCabecalho(
            TDmVendas::Documento(), codigo,
            {{"situacao", QStringLiteral("A")}, {"id_vendedor", 1}, {"data", QDate(2026, 3, 1)}},
            {});
        test::GravacaoAberta t;
        TfDadosVendas::GravarItemVenda(ids[k], k + 1, 1, R("1"), R("50"));
        t.commit();
    }
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    std::future<bool> segunda;
    {
        test::GravacaoAberta t;
        finalizacao::Pedido p;
        p.idDocumento = ids[0];
        p.total = R("50");
        p.formaPagamento = dominio::FormaPagamentoVenda::AVista;
        p.moduloComissao = dominio::Modulo::VendaVista;
        // Writes the cash row inside Finaliza's transaction, on the connection passed in. The
        // first finishing thus takes a cash key as well as a commission key and holds both until t
        // commits.
        p.gravaPagamento = [](const finalizacao::Venda& v, db::Connection& c) {
            finalizacao::RateioComissao semComissao(v, {});
            finalizacao::GravaEntrada(v, v.liquido, semComissao, dominio::Modulo::VendaVista,
                                      QStringLiteral("Venda a vista, cód.venda:"), c);
        };
        finalizacao::Finaliza(p);
        segunda = std::async(std::launch::async, [&] {
            return gravaPagamento(pagamento::GravaVista, {ids[1], R("50"), {}}, outra);
        });
        // The commit waits until the other connection is seen blocked on a statement that names
        // controle; otherwise the two saves might simply run one after the other.
        EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
        t.commit();
    }
    EXPECT_TRUE(segunda.get());
    // Counting distinct keys shows two things at once: both sales have their row, and neither took
    // the key of the other.
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(DISTINCT id_comissao) FROM comissoes")), 2);
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(DISTINCT id_caixa) FROM caixa")), 2);
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM vendas WHERE situacao = 'F'")), 2);
}

// Another workstation holds the cash book's marker while "Confirmar" is pressed: the event loop
// keeps running (a timer ticks), the waiting window shows within about a second and counts the
// seconds; it is a plain dialog, its title bar with the close button only. "Cancelar", or that
// close button, writes nothing; the other workstation ending instead lets the finishing go on
// by itself.
enum class FimDaEspera { Liberada, Cancelar, Fechar };
// Runs the same wait once for each way it can end.
class EsperaOutraEstacao : public Finalizacao, public testing::WithParamInterface<FimDaEspera> {};

TEST_P(EsperaOutraEstacao, KeepsTheLoopAliveAndShowsTheWaitingWindow) {
    const FimDaEspera fim = GetParam();
    // The button and the window's close button must have the same result, so they share the checks
    // at the end.
    const bool cancela = fim != FimDaEspera::Liberada;
    ui::EsperaBanco::install();
    db::Connection outra;
    outra.open(banco.params());
    // The marker's row, as after its first use.
    test::Grava([&] { numeracao::Trava(numeracao::Marcador::Caixa, outra); }, outra);
    // The other workstation's save, held open.
    auto segura = std::make_unique<test::GravacaoAberta>(outra);
    // Taken inside the open save, so it stays locked until segura is destroyed. segura is a
    // pointer so that the timer can end that save in the middle of the wait.
    numeracao::Trava(numeracao::Marcador::Caixa, outra);
    int batidas = 0;
    // Stays at -1 until the window is first seen, so one value tells both whether it appeared and
    // when.
    qint64 janelaEm = -1;
    // The text, flags and size are copied out during the wait, because the window no longer exists
    // when they are checked.
    QString texto;
    Qt::WindowFlags botoes;
    bool tamanhoFixo = false;
    QElapsedTimer relogio;
    QTimer tique;
    tique.setInterval(50);
    // Runs inside the click on Confirmar, which does not return while the save waits. A tick is
    // therefore proof that the event loop is still being served. Everything it uses is held by
    // reference, so the timer is stopped as soon as the click returns.
    QObject::connect(&tique, &QTimer::timeout, [&] {
        ++batidas;
        QDialog* janela = ui::EsperaBanco::instancia().janela();
        if (!janela) return;
        if (janelaEm < 0) {
            janelaEm = relogio.elapsed();
            botoes = janela->windowFlags();
            tamanhoFixo = janela->minimumSize() == janela->maximumSize();
            test::fotografa(*janela, QStringLiteral("espera-outra-estacao"));
        }
        // Read again at each tick, so what remains is the last text shown.
        texto = janela->findChild<QLabel*>()->text();
        // Lets the wait run to 2,5 seconds before ending it, long enough to cover more than one
        // lock step of a second. Later ticks may come through here again; resetting an empty
        // segura does nothing.
        if (relogio.elapsed() < 2500) return;
        if (fim == FimDaEspera::Cancelar)
            janela->findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
        else if (fim == FimDaEspera::Fechar)
            janela->close();  // as the window manager's close button does
        else
            segura.reset();
    });
    dialogos.answer(ui::mrNo);  // no receipt
    const test::ArquivoDeLog log;
    naVendaAberta([&](TfDadosVendas& v) {
        naVista(v, [&](TfFinalizaVenda& f) {
            tique.start();
            relogio.start();
            // Blocks until the finishing ends, either way. The clock starts just before it, so
            // janelaEm counts from the press of the button.
            f.btnConfirmar->click();
            tique.stop();
        });
    });
    // db::setWaiting is a free function, so what it holds would outlast this test if it were not
    // cleared here.
    db::setWaiting(nullptr);
    // The 2,5 seconds have room for about fifty ticks of 50 ms; asking for three leaves room for a
    // slow machine and still fails if the loop stood still.
    EXPECT_GE(batidas, 3);
    EXPECT_GE(janelaEm, 0);
    // The window follows the engine's lock time-out of one second; past that, what the test
    // measures is how busy the machine is (1.9 s seen under the whole suite).
    EXPECT_LT(janelaEm, 4000);
    EXPECT_TRUE(
        texto.startsWith(QStringLiteral("Aguardando outra estação concluir uma operação... (")))
        << texto.toStdString();
    EXPECT_TRUE(botoes.testFlag(Qt::WindowCloseButtonHint));
    // The constant joins the minimise and maximise flags, so either one being set fails the check.
    EXPECT_FALSE(botoes & Qt::WindowMinMaxButtonsHint);
    EXPECT_TRUE(tamanhoFixo) << "a window manager would offer to maximise it";
    EXPECT_EQ(ui::EsperaBanco::instancia().janela(), nullptr);
    // In the two cancelled cases the other save is still open and ends here; in the third the
    // timer has already ended it.
    segura.reset();
    // A cancelled wait must leave the sale open with no cash or commission row; a released one
    // must finish it with a single cash row.
    if (cancela) {
        EXPECT_TRUE(dialogos.texts().contains(
            QStringLiteral("Não foi possível finalizar a venda, tente novamente.\r\rA operação foi "
                           "cancelada enquanto aguardava outra estação; nada foi gravado.")))
            << dialogos.texts().join(u'/').toStdString();
        EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM vendas")).toString(),
                  QStringLiteral("A"));
        EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 0);
        EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM comissoes")), 0);
    } else {
        EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM vendas")).toString(),
                  QStringLiteral("F"));
        EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 1);
    }
    // The cash writer met the lock and did not fail: the log tells the wait and how the save
    // ended, and no failure of the cash row.
    EXPECT_EQ(log.linhas(QStringLiteral("recomeça")).size(), 1);
    // The log must give one ending, and the one that fits the case: abandoned by the user, or
    // completed after waiting.
    EXPECT_EQ(log.linhas(cancela ? QStringLiteral("Gravação abandonada pelo usuário")
                                 : QStringLiteral("Gravação concluída depois de aguardar"))
                  .size(),
              1)
        << qPrintable(log.linhas(QStringLiteral("corvane")).join(u'\n'));
    EXPECT_TRUE(
        log.linhas(QStringLiteral("Não foi possível gerar o lançamento de caixa")).isEmpty())
        << qPrintable(log.linhas(QStringLiteral("corvane")).join(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(Finalizacao, EsperaOutraEstacao,
                         testing::Values(FimDaEspera::Liberada, FimDaEspera::Cancelar,
                                         FimDaEspera::Fechar),
                         [](const auto& i) -> std::string {
                             switch (i.param) {
                                 case FimDaEspera::Liberada: return "Liberada";
                                 case FimDaEspera::Cancelar: return "Cancelar";
                                 case FimDaEspera::Fechar: return "Fechar";
                             }
                             return {};
                         });

// The net amount is rounded once, to the cent, from the exact product.
TEST(Liquido, RoundsOnceToTheCent) {
    // Reads amounts with a decimal comma. The result of parse is used without a check, so each
    // text in the table must be a valid amount.
    const auto R = [](const char* t) { return *Currency::parse(QString::fromLatin1(t)); };
    // The first row is the one that catches rounding twice: 8,56 less 3,33 % is 8,274952, which
    // gives 8,27, but passing through four decimals would make it 8,2750 and then 8,28. In the row
    // with 0,005 the exact result is 99,995, and the half cent goes up to 100,00.
    struct Caso {
        const char *total, *unidade, *desconto, *liquido;
    } casos[] = {
        {"8,56", "P", "3,33", "8,27"},  // 8,274952
        {"33,33", "P", "10", "30,00"},  // 29,997
        {"100", "P", "100", "0,00"},     {"100", "R", "0,005", "100,00"},
        {"19,89", "R", "1,99", "17,90"},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(finalizacao::Liquido(R(k.total), {QString::fromLatin1(k.unidade), R(k.desconto)}),
                  R(k.liquido))
            << k.total << " " << k.desconto;
}

// The header has neither seller nor customer. Such a sale must still finish, with no commission
// and with a cash row whose customer is NULL.
TEST_F(Finalizacao, CashWithoutSellerOrCustomerWritesOnlyTheCashRow) {
    produto(1, "10", "50", "10");
    qint64 codigo = 3;
    const qint64 id = documento::InsereCabecalho(TDmVendas::Documento(), codigo,
                                                 {{"situacao", QStringLiteral("A")}}, {});
    test::Grava([&] { TfDadosVendas::GravarItemVenda(id, 1, 1, R("1"), R("33,33")); });
    // The total passed is the one before the discount, which goes along separately as unit and
    // value. ASSERT stops the test here, as the checks below need the rows this call writes.
    ASSERT_TRUE(
        gravaPagamento(pagamento::GravaVista, {id, R("33,33"), {QStringLiteral("P"), R("10")}}));
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM comissoes")), 0);
    // 33,33 less 10 % is 29,997: sale and cash row carry the same cent.
    EXPECT_EQ(um(QStringLiteral("SELECT valor FROM caixa WHERE id_cliente IS NULL")).toCurrency(),
              R("30"));
    EXPECT_EQ(um(QStringLiteral("SELECT valor_total FROM vendas")).toCurrency(), R("30"));
}

// The sale has no item and the database no account, so both would be reasons to refuse. Comparing
// the whole list of messages shows that only the missing account is told.
TEST_F(Finalizacao, DepositWithoutAccountClosesBeforeTheItemTest) {
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        dialogos.onModal([&](QDialog&) {});
        finalizacao::TelaDe<TfFinalizaVenda>(dominio::FormaPagamentoVenda::Deposito).abre(v);
        EXPECT_EQ(dialogos.texts(),
                  QStringList{QStringLiteral("Nenhuma conta bancária cadastrada no sistema, faça o "
                                             "cadastramento das contas bancárias em "
                                             "Cadastros->Contas Bancárias.")});
    });
}

// PIX in the past: the bank credit and the sale carry the deposit date, the commission the
// sale's date; "Consultar" shows the account and date it was paid into.
TEST_F(Finalizacao, DepositFinishesOnTheChosenAccountAndShowsItLater) {
    // The combo box does not follow the ids: account 2 comes up selected and account 1 sits at
    // index 1. Choosing index 1 below therefore checks that the id is saved, not the position.
    conta(1, "CAIXA ECONOMICA");
    conta(2, "BANCO DO BRASIL");
    dialogos.answer(ui::mrNo);
    naVendaAberta([&](TfDadosVendas& v) {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFinalizaVenda&>(d);
            test::fotografa(f, QStringLiteral("venda-finaliza-deposito"));
            EXPECT_EQ(f.forma<TfFinalizaDeposito>().cbContas->currentText(),
                      QStringLiteral("BANCO DO BRASIL"));
            f.forma<TfFinalizaDeposito>().cbContas->setCurrentIndex(1);
            f.forma<TfFinalizaDeposito>().edDataDeposito->setText(QStringLiteral("05/03/2026"));
            // R$ 100,00 less R$ 4,50 is R$ 95,50, the amount expected in the sale, the bank entry
            // and the balance.
            descontoDe(f, false, "R$ 4,50");
            f.btnConfirmar->click();
            EXPECT_FALSE(f.isVisible());
        });
        finalizacao::TelaDe<TfFinalizaVenda>(dominio::FormaPagamentoVenda::Deposito).abre(v);
        EXPECT_EQ(v.IDVenda, 0);

        // Finishing cleared the id, so it is put back by hand, with the operation that opens the
        // form for viewing only.
        v.IDVenda = 1;
        v.Operacao = QStringLiteral("Consultar");
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFinalizaVenda&>(d);
            EXPECT_EQ(f.forma<TfFinalizaDeposito>().cbContas->currentText(),
                      QStringLiteral("CAIXA ECONOMICA"));
            EXPECT_EQ(f.forma<TfFinalizaDeposito>().edDataDeposito->text(),
                      QStringLiteral("05/03/2026"));
            EXPECT_EQ(f.edDesconto->text(), QStringLiteral("R$ 4,50"));
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 95,50"));
            // In this mode the sale can be looked at but not changed: Confirmar is hidden and the
            // account is locked.
            EXPECT_TRUE(f.btnConfirmar->isHidden());
            EXPECT_FALSE(f.forma<TfFinalizaDeposito>().cbContas->isEnabled());
            test::fotografa(f, QStringLiteral("venda-consulta-deposito"));
        });
        finalizacao::TelaDe<TfFinalizaVenda>(dominio::FormaPagamentoVenda::Deposito).abre(v);
    });
    // F for finished, D for deposit, then account 1 and the deposit date, which is not the date of
    // the sale.
    EXPECT_EQ(
        um(QStringLiteral("SELECT situacao || forma_pagamento || id_conta || '/' || data_deposito "
                          "FROM vendas"))
            .toString(),
        QStringLiteral("FD1/2026-03-05"));
    EXPECT_EQ(
        um(QStringLiteral("SELECT historico || '/' || valor || '/' || dc || '/' || modulo || '/' "
                          "|| data || '/' || id_conta FROM lancamentos_contas"))
            .toString(),
        QStringLiteral("Venda, código:1/95.50/C/VDEPO/2026-03-05/1"));
    // The account started at 0, so the balance is exactly the net amount of this one sale.
    EXPECT_EQ(um(QStringLiteral("SELECT saldo FROM contas WHERE id_conta = 1")).toCurrency(),
              R("95,50"));
    EXPECT_EQ(um(QStringLiteral("SELECT modulo || '/' || data FROM comissoes")).toString(),
              QStringLiteral("VDEPO/2026-03-10"));
}

// The chooser: an overdue customer hides the credit forms unless allowed; instalments need a
// customer; a refused permission leaves the chooser open.
TEST_F(Finalizacao, ChooserChecksBeforeOpeningAForm) {
    // The customer has an open receivable long past its due date, but is not yet on the sale: the
    // first opening of the chooser runs without a customer.
    cliente(1, 1);
    db::Query::execute(
        QStringLiteral("INSERT INTO contas_receber (id_conta_receber, id_cliente, data_vencimento, "
                       "situacao, valor) "
                       "VALUES (1, 1, '2020-01-01', 'A', 10)"));
    produto(1, "10");
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        inclui(v, 1, "1,000");
        // The one chooser is opened again for each case below, so the buttons must be set afresh
        // at each opening and not keep the state of the last.
        auto& escolha = FormaPagamentoVenda();
        dialogos.onModal([&](QDialog&) {
            EXPECT_FALSE(escolha.botao(F::APrazo)->isHidden());
            dialogos.clear();
            escolha.botao(F::APrazo)->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Para finalizar uma venda a prazo é "
                                     "necessário que o cliente esteja cadastrado."));
            EXPECT_TRUE(escolha.isVisible());
        });
        escolha.abre(v);

        // The customer counts only once the field is left; setting the text is not enough.
        v.edCodCli->setText(QStringLiteral("1"));
        sai(v.edCodCli);
        // Only the forms that give credit disappear. Deposit stays, since it leaves nothing owed.
        dialogos.onModal([&](QDialog&) {
            EXPECT_TRUE(escolha.botao(F::APrazo)->isHidden());
            EXPECT_TRUE(escolha.botao(F::Cheque)->isHidden());
            EXPECT_FALSE(escolha.botao(F::Deposito)->isHidden());
        });
        escolha.abre(v);
        // With this setting the same overdue customer gets the instalment button back at the next
        // opening.
        AmbVendas().AMB_Vendas_DeixarVenderContaAtrasada = true;
        dialogos.onModal([&](QDialog&) { EXPECT_FALSE(escolha.botao(F::APrazo)->isHidden()); });
        escolha.abre(v);

        db::Query::execute(
            QStringLiteral("INSERT INTO perfis (id_perfil, descricao) VALUES (2, 'X')"));
        // The new profile has been given no permissions, so moving the session to it makes the
        // cash button refuse. It comes last because it would affect the cases above.
        AmbSessao().AMB_IdPerfilUsuario = 2;
        dialogos.onModal([&](QDialog&) {
            dialogos.clear();
            escolha.botao(F::AVista)->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Sem permissão para entrar nesse módulo."));
            EXPECT_TRUE(escolha.isVisible());
        });
        escolha.abre(v);
    });
    // None of the openings and refusals above may have changed the sale, which is still open.
    EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM vendas")).toString(), QStringLiteral("A"));
}

}  // namespace

// Every save that moves money or stock, pressed as the clerk presses it while the server goes:
// stopped before the press, killed in the middle of the save, or hung behind a forwarder and
// given up. The clerk reads in Portuguese whether anything was written, and the rows say the
// same: none of that save, or all of it.
#include <gtest/gtest.h>

#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <functional>

#include "core/ambiente/Contas.h"
#include "core/ambiente/Vendas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "documents/BlocoCheques.h"
#include "documents/BlocoPrazo.h"
#include "documents/FinalizaCartao.h"
#include "finance/Telas.h"
#include "finance/cash_bank/uLancamentosManuais.h"
#include "finance/cheques_cards/DataModuleChequesEmitidos.h"
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "finance/cheques_cards/uDadosChequesEmitidos.h"
#include "finance/cheques_cards/uDadosChequesRecebidos.h"
#include "finance/cheques_cards/uManutChequesEmitidos.h"
#include "finance/cheques_cards/uManutChequesRecebidos.h"
#include "finance/commissions/uManutPagamentosVendedores.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "finance/receivables/uDadosContasReceber.h"
#include "finance/receivables/uManutContasReceber.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "sales/DataModuleVendas.h"
#include "sales/Telas.h"
#include "sales/UFormaPagamentoVenda.h"
#include "sales/uDadosVendas.h"
#include "sales/uFinalizaVenda.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/Telas.h"
#include "service_orders/uAdiantamentoOrdemServicos.h"
#include "service_orders/uDadosOrdensServicos.h"
#include "stock/telas/uEntradaEstoque.h"
#include "stock/telas/uSaidaEstoque.h"
#include "tests/service_orders/ComoALista.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/DadosCompletos.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ServidorSome.h"

namespace {

// Every row of `sql` read on `c`, its columns joined by '|', the rows by ' '.
QString linhas(const char* sql, db::Connection& c) {
    // The text is a snapshot to be compared whole: rows (1, A) and (2, B) read "1|A 2|B". Trimming
    // keeps the padding of fixed-width columns out of the comparison. The connection is the
    // caller's choice, since the test reads both through the program's own and through a separate
    // one.
    db::Query q(QString::fromUtf8(sql), c);
    q.exec();
    QStringList r;
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < q.columnCount(); ++i) campos << q.value(i).toString().trimmed();
        r << campos.join(u'|');
    }
    return r.join(u' ');
}

void sql(const char* texto) {
    db::Query::execute(QString::fromUtf8(texto));
}

void sai(TEditZk* e) {
    // setText moves no focus, so the signal of leaving the field is raised by hand for whatever
    // the screen does at that point.
    Q_EMIT e->exited();
}

// Two of product 2 on the stock screen, typed and left as the clerk does, its value proposed.
void escolhe(TfMovimentoManual& f) {
    f.edDocumento->setText(QStringLiteral("QUEDA"));
    // Real key events this time: selecting all makes the typed text replace what the field held,
    // and Tab takes the focus away, so the screen's own handling of leaving runs without `sai`.
    // The product goes in before its quantity.
    for (const auto& [campo, texto] : {std::pair{f.edCodPro, "2"}, {f.edQuantidade, "2"}}) {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, QLatin1String(texto));
        QTest::keyClick(campo, Qt::Key_Tab);
    }
}

// Declared ahead because the two need each other: a Salva holds a function that takes the fixture,
// and the fixture is parametrised by Salva.
class SalvaSemServidor;
using Aperta = std::function<void(QAbstractButton*)>;

// A save: the row another workstation holds that it writes after others, the rows it writes,
// and how the clerk reaches it, `aperta` given its button once the screen is filled.
struct Salva {
    // Becomes the last part of the test's name, so it must be unique within its suite and made of
    // letters and digits.
    const char* nome;
    // Sets a column to itself: the data stay as they were, yet the row is locked until the
    // holder's transaction ends. A save that needs the same row has to wait there, with its
    // earlier writes not yet committed.
    const char* trava;
    // Must cover the tables the save touches, or half a save would go unseen. Joining a null with
    // || gives null, which LIST leaves out, hence the COALESCE calls: an open cheque with no
    // settling date reads "A-" instead of vanishing from the list.
    const char* escritas;
    // Has to call `aperta` on the save's button and then close the windows it opened, for the test
    // goes on only when the modal calls have returned.
    std::function<void(SalvaSemServidor&, const Aperta&)> naTela;
};

// One save taken through four rounds by the test body. `aperta` leaves in the fields what the
// boxes said and what the rows held around the cut press, and the body judges them after the
// screens are closed. The network is lent by the body for the length of a round.
class SalvaSemServidor : public testing::TestWithParam<Salva> {
public:
    void SetUp() override {
        servidor_ = qEnvironmentVariable("CORVANE_TEST_SERVER");  // "host/port"
        if (servidor_.isEmpty())
            GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
        finance::RegistraTelas();
        ordens_servicos::RegistraTelas();
        sales::RegistraTelas();
        dialogos.defaultAnswer = ui::mrNo;  // no receipt printed after a save
    }
    // Runs after a skipped SetUp as well, so it must cope with datasets that were never opened.
    // They belong to shared data modules that outlive the test, and are closed before the
    // environment is reset.
    void TearDown() override {
        DmOrdensServicos().CdsOrdensServicos->close();
        DmVendas().CdsVendas->close();
        DmVendas().CDSItensVendas->close();
        test::ReiniciaAmbiente();
    }

    // The shop's data, an open instalment, cheques and the cash book's lock row among it.
    static void dados() {
        // Comes first, so that the settings below stand whatever it puts in place.
        test::AmbienteDeVendas();
        AmbContas().AMB_ContasReceber_FormaRecebimento = FormaRecebimento::Dinheiro;
        AmbVendas().AMB_Vendas_NumeroMaxParcelasPrazo = 12;
        AmbVendas().AMB_Vendas_NroDiasTodoDia = Vencimentos::NumeroDias;
        AmbVendas().AMB_Vendas_Dias = 30;
        test::InsereDadosCompletos();
        // The full data's sale lines take the first keys the counter gives.
        sql("DELETE FROM itens_vendas");
        // The row that the cash-book saves' `trava` updates. An UPDATE that finds no row locks
        // nothing, and the save would then have nothing to wait for.
        sql("INSERT INTO controle (campo, valor) VALUES ('TRAVA_CAIXA', 0)");
        // Key 9 is the one ReceivableQuitar looks for. Dates relative to CURRENT_DATE keep it due
        // on the day of the run, and with its charges at zero the amount stays at 80.
        sql("INSERT INTO contas_receber (id_conta_receber, id_contas_receber, lancamento, "
            "data_emissao, data_vencimento, valor, situacao, valor_recebido, id_cliente, modulo, "
            "juros, multa, desconto, acrescimo, juros_recebido, multa_recebida, "
            "valor_a_receber_juros, valor_a_receber_multa, historico, documento, numero_parcela, "
            "numero_parcelas) VALUES (9, 9, 9, CURRENT_DATE - 5, CURRENT_DATE, 80, 'A', 0, 1, "
            "'CRECE', 0, 0, 0, 0, 0, 0, 0, 0, 'QUEDA', 'DOC', 1, 1)");
        // Serves both ReceivedChequeBaixar and ChequeVoltou, which locate key 9; each round has a
        // database of its own, so neither finds it already settled.
        sql("INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, data, bom_para, "
            "id_banco, valor, situacao, titular, documento, modulo, id_modulo) VALUES (9, 9, "
            "CURRENT_DATE, CURRENT_DATE, 1, 60, 'A', 'JOSE', 'DOC9', 'CHERE', 5)");
        // Drawn on account 1, the same row that IssuedChequeBaixar has locked.
        sql("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, data, bom_para, id_conta, "
            "valor, situacao, numero, modulo) VALUES (9, 9, CURRENT_DATE, CURRENT_DATE, 1, 70, "
            "'A', 'N9', 'CHEEM')");
        sql("INSERT INTO cartoes (id_cartao, nome, tarifa_r, tarifa_p, nro_max_parcelas, "
            "dividir_tarifa, quitar, ai, local_credito) VALUES (9, 'CARTAO', 0, 0, 12, 'S', 'N', "
            "'A', 'CAI')");
    }

    // A new sale of ten of product 2 (R$ 10,00) to customer 1 by seller 1, finished in `forma`:
    // the finishing window filled by `preenche`, with R$ 2,00 down, then confirmed.
    void venda(dominio::FormaPagamentoVenda forma, const Aperta& aperta,
               const std::function<void(TfFinalizaVenda&)>& preenche) {
        TfDadosVendas v;
        v.Operacao = QStringLiteral("Nova");
        mostra<TfDadosVendas>(v, [&](TfDadosVendas& v) {
            for (const auto& [campo, texto] :
                 {std::pair{v.edCodCli, "1"}, {v.edCodVen, "1"}, {v.edCodPro, "2"}}) {
                campo->setText(QLatin1String(texto));
                sai(campo);
            }
            // The comma is the decimal mark: this is ten units, not ten thousand. At R$ 10,00 for
            // the ten, the R$ 2,00 down leaves R$ 8,00 for the chosen form of payment to cover.
            v.edQuantidade->setText(QStringLiteral("10,000"));
            v.btnIncluirItem->click();
            // A positive key shows that the sale was already written when its item went in, before
            // any finishing. `aperta` therefore takes its first snapshot only at the press.
            ASSERT_GT(v.IDVenda, 0);
            // Three modal windows nest here: the sale, the choice of payment and the finishing.
            // Each handler is set before the click that opens its window, because that click
            // returns only when the window is done.
            dialogos.onModal([&](QDialog& escolha) {
                abre<TfFinalizaVenda>(dynamic_cast<TfFormaPagamentoVenda&>(escolha).botao(forma),
                                      [&](TfFinalizaVenda& f) {
                                          preenche(f);
                                          aperta(f.btnConfirmar);
                                          // A save that goes through may close the window by
                                          // itself, while a failed one leaves it up; it is closed
                                          // here so that the outer windows can return.
                                          if (f.isVisible()) f.close();
                                      });
                if (escolha.isVisible()) escolha.close();
            });
            v.btnFinalizarVenda->click();
            v.close();
        });
    }

    // The form shown, `f` run on it while it is.
    template <class Form>
    void mostra(Form& form, const std::function<void(Form&)>& f) {
        // The handler is set first because showModal does not return until the form is finished.
        // Callers name Form explicitly, since it cannot be deduced from a lambda passed as a
        // std::function.
        dialogos.onModal([&](QDialog&) { f(form); });
        form.showModal();
    }
    // The modal window `botao` opens, `f` run on it while it is shown.
    template <class Form>
    void abre(QAbstractButton* botao, const std::function<void(Form&)>& f) {
        // Unlike `mostra`, the form here is made by the program. The cast to a reference throws
        // std::bad_cast if the button brings up a window of another class, so a wrong screen
        // cannot be filled by mistake.
        dialogos.onModal([&](QDialog& d) { f(dynamic_cast<Form&>(d)); });
        botao->click();
    }

    // The save's button pressed by a click, the server going as `queda` says.
    void aperta(QAbstractButton* botao, test::Queda queda) {
        // Kept from the start, while the button is sure to exist, and used again for the second
        // press.
        QWidget* janela = botao->window();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
        // What the screen wrote before (a sale's header and items) is not the save's.
        antes = linhas(GetParam().escritas, db::Connection::instance());
        // Drops what was said while the screen was being filled, so that `ditas` holds only the
        // words of this press.
        dialogos.clear();
        // A save that succeeds can destroy its window and the button with it; the guarded pointer
        // then turns null and the second press is not tried.
        const QPointer<QAbstractButton> b(botao);
        test::QuedaNoClique(*rede_, queda, GetParam().trava,
                            [&] { QTest::mouseClick(botao, Qt::LeftButton); });
        // Words and rows are both taken before the second press, which would add its own to them.
        ditas = dialogos.texts();
        trasQueda = linhas(GetParam().escritas, db::Connection::instance());
        // The server back, the clerk does it again as the box says, on the same screen.
        repetiu = queda != test::Queda::Nenhuma && b && b->isVisible();
        // With the server up there is nothing to repeat. In the other rounds, a button gone or
        // hidden leaves this false, and the test body reports it.
        if (!repetiu) return;
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
        // This press meets no fall. Its effect is seen only in the rows the test body reads at the
        // end of the round.
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Shared by the four rounds of a test, hence the clearing at the start of each and again at
    // the press.
    test::ScriptedDialogs dialogos;
    QString servidor_;
    // Borrowed from the round in progress and null between rounds; `aperta` may be called only
    // while it is set.
    test::PelaRede* rede_ = nullptr;
    QString antes;         // the save's rows as the press found them
    QStringList ditas;     // what the boxes said of the press the server's going cut
    QString trasQueda;     // the save's rows after that press, the server back
    bool repetiu = false;  // the press done again once the server was back
};

const char* nomeDe(test::Queda q) {
    // There is no default label, so a compiler can warn of an enumerator left out; the last return
    // serves a value outside the enumeration.
    switch (q) {
        case test::Queda::Nenhuma: return "server up";
        case test::Queda::Parado: return "server stopped before the press";
        case test::Queda::Morto: return "server killed during the save";
        case test::Queda::Mudo: return "server hung behind a forwarder, wait given up";
    }
    return "";
}

// With the server up the save writes its rows (which proves the screen was filled for it); cut
// in any way, the clerk is told in the program's words that nothing was written and nothing of
// it is in the tables, or that it was written and all of it is.
TEST_P(SalvaSemServidor, TheWordsSayWhatTheRowsHold) {
    const Salva& s = GetParam();
    // Whole words only, so the Portuguese "erro" passes while "error" does not. It catches a
    // driver's or system's English text let through to the clerk.
    const QRegularExpression ingles(QStringLiteral("\\b(error|connection|network|failed|lost)\\b"),
                                    QRegularExpression::CaseInsensitiveOption);
    QString referencia;
    // The round with the server up must stay first: it fills `referencia`, against which the other
    // three are measured.
    for (const test::Queda queda :
         {test::Queda::Nenhuma, test::Queda::Parado, test::Queda::Morto, test::Queda::Mudo}) {
        SCOPED_TRACE(nomeDe(queda));
        // A new database for each round starts from the same rows and counters. Without it a sale
        // would get another key, and kVenda, which lists id_venda, could not be compared from one
        // round to the next.
        test::SchemaDatabase banco;
        dados();
        test::PelaRede rede(servidor_, banco.path());
        ASSERT_TRUE(rede.abre());
        rede_ = &rede;
        dialogos.clear();
        // Returns once the screen is closed, both presses included, so everything below looks at a
        // finished round.
        s.naTela(*this, [&](QAbstractButton* b) { aperta(b, queda); });
        rede_ = nullptr;
        const QString palavras = ditas.join(u'|');
        // A connection of its own sees only what was committed, not what the program's connection
        // may still hold in an open transaction.
        db::Connection direto;
        direto.open(rede.direto);
        const QString depois = linhas(s.escritas, direto);
        direto.close();
        // Closed before `rede` and then `banco` are destroyed at the end of the round, so the
        // program's connection does not outlast the database under it.
        db::Connection::instance().close();
        EXPECT_FALSE(palavras.contains(ingles)) << palavras.toStdString();
        // Without this proof a screen filled wrongly would write nothing in any round, and the
        // later comparisons would hold for no good reason.
        if (queda == test::Queda::Nenhuma) {
            EXPECT_NE(depois, antes) << "the save wrote nothing with its server up";
            EXPECT_FALSE(palavras.contains(QStringLiteral("conexão"))) << palavras.toStdString();
            referencia = depois;
            continue;
        }
        const bool nada = palavras.contains(QStringLiteral("nada foi gravado"));
        const bool gravou = palavras.contains(QStringLiteral("o que foi gravado ficou gravado"));
        // Exactly one of the two sentences must have been said: neither leaves the clerk in doubt,
        // and both contradict each other.
        EXPECT_TRUE(nada != gravou) << palavras.toStdString();
        // A cut may fall on either side of the commit, so both outcomes are accepted as long as
        // words and rows agree. For ChequeVoltou, "nada foi gravado" requires the cheque's state
        // as it was before the press; the other sentence requires the state from the first round.
        EXPECT_EQ(trasQueda, gravou ? referencia : antes) << palavras.toStdString();
        // Done again with the server back, as the box says: what the save writes, once.
        EXPECT_TRUE(repetiu) << "the screen was gone after the failure";
        if (repetiu) {
            // Holds for both outcomes: a save that was lost is now written, and one that had been
            // kept must not be written a second time.
            EXPECT_EQ(depois, referencia) << palavras.toStdString();
        }
    }
}

// The queries select from rdb$database, a table of a single row, so that subqueries over several
// tables come back together as one line of text. The functions share a pattern: show the screen,
// reach the row or fill the fields, hand the button to `aperta`, then close.
const Salva kSalvas[] = {
    {"ReceivableQuitar", "UPDATE controle SET valor = valor WHERE campo = 'TRAVA_CAIXA'",
     "SELECT (SELECT LIST(situacao || valor_recebido) FROM contas_receber), (SELECT LIST(modulo "
     "|| valor) FROM caixa), (SELECT COUNT(*) FROM recibos_clientes) FROM rdb$database",
     [](SalvaSemServidor& t, const Aperta& aperta) {
         TfManutContasReceber f;
         t.mostra<TfManutContasReceber>(f, [&](TfManutContasReceber& f) {
             // Loads the list so that the row can be located; the button below works from the
             // list's current row, and a failed locate stops here instead of settling another one.
             f.Filtrar(false);
             ASSERT_TRUE(
                 DmContasReceber().CdsContasReceber->locate(QStringLiteral("ID_CONTA_RECEBER"), 9));
             t.abre<TfDadosContasReceber>(f.btnQuitar, [&](TfDadosContasReceber& d) {
                 aperta(d.btnGravar);
                 if (d.isVisible()) d.close();
             });
             f.close();
         });
     }},
    {"IssuedChequeBaixar", "UPDATE contas SET saldo = saldo WHERE id_conta = 1",
     "SELECT (SELECT LIST(situacao || COALESCE(data_baixa, '-')) FROM cheques_emitidos), "
     "(SELECT LIST(modulo || valor) FROM lancamentos_contas), (SELECT LIST(saldo) FROM contas) "
     "FROM rdb$database",
     [](SalvaSemServidor& t, const Aperta& aperta) {
         // This save waits on the bank account's row, not on the cash book's, and its query
         // watches the account's entries and balance along with the cheque.
         TfManutChequesEmitidos f;
         t.mostra<TfManutChequesEmitidos>(f, [&](TfManutChequesEmitidos& f) {
             f.Filtrar(false);
             ASSERT_TRUE(TDmChequesEmitidos::CdsChequesEmitidos().locate(
                 QStringLiteral("ID_CHEQUE_EMITIDO"), 9));
             t.abre<TfDadosChequesEmitidos>(f.btnBaixar, [&](TfDadosChequesEmitidos& d) {
                 // Typed as the clerk writes it, day first; today's date also matches the cheque's
                 // own, which was entered with CURRENT_DATE.
                 d.edDataBaixa->setText(
                     QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
                 aperta(d.btnGravar);
                 if (d.isVisible()) d.close();
             });
             f.close();
         });
     }},
    {"ReceivedChequeBaixar", "UPDATE controle SET valor = valor WHERE campo = 'TRAVA_CAIXA'",
     "SELECT (SELECT LIST(situacao || COALESCE(local_baixa, '-')) FROM cheques_recebidos), "
     "(SELECT LIST(modulo || valor) FROM caixa) FROM rdb$database",
     [](SalvaSemServidor& t, const Aperta& aperta) {
         TfManutChequesRecebidos f;
         t.mostra<TfManutChequesRecebidos>(f, [&](TfManutChequesRecebidos& f) {
             f.Filtrar(false);
             ASSERT_TRUE(TDmChequesRecebidos::CdsChequesRecebidos().locate(
                 QStringLiteral("ID_CHEQUE_RECEBIDO"), 9));
             t.abre<TfDadosChequesRecebidos>(f.btnBaixar, [&](TfDadosChequesRecebidos& d) {
                 aperta(d.btnGravar);
                 if (d.isVisible()) d.close();
             });
             f.close();
         });
     }},
    {"ChequeVoltou",
     "UPDATE cheques_recebidos SET situacao = situacao WHERE id_cheque_recebido = 9",
     "SELECT LIST(situacao) FROM cheques_recebidos",
     [](SalvaSemServidor& t, const Aperta& aperta) {
         TfManutChequesRecebidos f;
         t.mostra<TfManutChequesRecebidos>(f, [&](TfManutChequesRecebidos& f) {
             f.Filtrar(false);
             ASSERT_TRUE(TDmChequesRecebidos::CdsChequesRecebidos().locate(
                 QStringLiteral("ID_CHEQUE_RECEBIDO"), 9));
             // The button sits on the list itself and no second window is opened for it, so the
             // repeated press finds the same list still showing.
             aperta(f.btnChequeVoltou);
             f.close();
         });
     }},
    {"SellerPayment", "UPDATE controle SET valor = valor WHERE campo = 'TRAVA_CAIXA'",
     "SELECT (SELECT LIST(historico || valor) FROM pagamentos_vendedores), (SELECT LIST(modulo "
     "|| valor) FROM caixa) FROM rdb$database",
     [](SalvaSemServidor& t, const Aperta& aperta) {
         TfDadosPagamentosVendedores f;
         // Set before the form is shown, so that the mode is already there when its opening code
         // runs.
         f.Operacao = QStringLiteral("Novo");
         t.mostra<TfDadosPagamentosVendedores>(f, [&](TfDadosPagamentosVendedores& f) {
             f.edCodVen->setText(QStringLiteral("1"));
             sai(f.edCodVen);
             f.edHistorico->setText(QStringLiteral("VALE"));
             f.edValor->setText(QStringLiteral("R$ 5,00"));
             aperta(f.btnGravar);
             f.close();
         });
     }},
    {"ServiceOrderAdvance", "UPDATE controle SET valor = valor WHERE campo = 'TRAVA_CAIXA'",
     "SELECT (SELECT LIST(forma_recebimento || valor) FROM adiantamentos_ordens_servicos), "
     "(SELECT LIST(COALESCE(adiantamento, 0)) FROM ordens_servicos), (SELECT LIST(modulo || "
     "valor) FROM caixa) FROM rdb$database",
     [](SalvaSemServidor& t, const Aperta& aperta) {
         TfDadosOrdensServicos os;
         // The form must hold order 2 before it is shown. If it cannot be loaded, the function
         // ends here and no button is pressed.
         ASSERT_TRUE(test::OrdemComoALista(os, 2));
         os.Operacao = QStringLiteral("Continuar");
         t.mostra<TfDadosOrdensServicos>(os, [&](TfDadosOrdensServicos& os) {
             t.abre<TfAdiantamentoOrdemServicos>(os.btnAdiantamento,
                                                 [&](TfAdiantamentoOrdemServicos& a) {
                                                     a.edValor->setText(QStringLiteral("10,00"));
                                                     a.cbFormaRecebimento->setCurrentIndex(0);
                                                     aperta(a.btnGravar);
                                                     if (a.isVisible()) a.close();
                                                 });
             os.close();
         });
     }},
    {"CashEntry", "UPDATE controle SET valor = valor WHERE campo = 'TRAVA_CAIXA'",
     "SELECT LIST(modulo || dc || valor) FROM caixa WHERE modulo = 'CAIXA'",
     [](SalvaSemServidor& t, const Aperta& aperta) {
         // The query keeps to rows of module CAIXA, so cash rows that the full data bring under
         // other modules do not enter the comparison.
         TfDadosCaixa f;
         t.mostra<TfDadosCaixa>(f, [&](TfDadosCaixa& f) {
             f.edDescricao->setText(QStringLiteral("QUEDA"));
             f.edValor->setText(QStringLiteral("R$ 12,00"));
             aperta(f.btnGravar);
             f.close();
         });
     }},
    {"StockEntry", "UPDATE controle SET valor = valor WHERE campo = 'TRAVA_CAIXA'",
     "SELECT (SELECT LIST(oper || quantidade) FROM mov_estoque), (SELECT LIST(quantidade) FROM "
     "produtos), (SELECT LIST(modulo || valor) FROM caixa) FROM rdb$database",
     [](SalvaSemServidor& t, const Aperta& aperta) {
         TfEntradaEstoque f;
         t.mostra<TfEntradaEstoque>(f, [&](TfEntradaEstoque& f) {
             // Entry and exit share the fields of TfMovimentoManual, which is why one helper fills
             // both. Movement, stock on hand and cash are watched together, so a movement without
             // its change of stock would show.
             escolhe(f);
             aperta(f.btnGravar);
             f.close();
         });
     }},
    {"StockExit", "UPDATE controle SET valor = valor WHERE campo = 'TRAVA_CAIXA'",
     "SELECT (SELECT LIST(oper || quantidade) FROM mov_estoque), (SELECT LIST(quantidade) FROM "
     "produtos), (SELECT LIST(modulo || valor) FROM caixa) FROM rdb$database",
     [](SalvaSemServidor& t, const Aperta& aperta) {
         TfSaidaEstoque f;
         t.mostra<TfSaidaEstoque>(f, [&](TfSaidaEstoque& f) {
             escolhe(f);
             aperta(f.btnGravar);
             f.close();
         });
     }},
};

// What a sale's finishing writes: the sale's state, its receivables, cheques and card rows, the
// down payment's cash row and the commissions.
const char* const kVenda =
    "SELECT (SELECT LIST(id_venda || situacao || COALESCE(forma_pagamento, '-') || "
    "COALESCE(entrada, 0)) FROM vendas), (SELECT LIST(valor) FROM contas_receber), (SELECT "
    "LIST(valor) FROM cheques_recebidos), (SELECT LIST(valor) FROM lancamentos_cartoes), (SELECT "
    "LIST(modulo || valor) FROM caixa), (SELECT COUNT(*) FROM comissoes) FROM rdb$database";

// These differ only in how the finishing window is filled; `venda` makes the sale and presses the
// confirming button for each of them.
const Salva kVendas[] = {
    {"SaleByInstalments", "UPDATE controle SET valor = valor WHERE campo = 'TRAVA_CAIXA'", kVenda,
     [](SalvaSemServidor& t, const Aperta& aperta) {
         t.venda(dominio::FormaPagamentoVenda::APrazo, aperta, [](TfFinalizaVenda& f) {
             for (const auto& [campo, texto] : {std::pair{f.Plano->edNumeroParcelas, "2"},
                                                {f.Plano->edJuros, "0,0000%"},
                                                {f.Plano->edEntrada, "R$ 2,00"}}) {
                 campo->setText(QString::fromUtf8(texto));
                 sai(campo);
             }
             // Pressed after the three fields have been left, so the plan is made from their
             // values: R$ 10,00 less R$ 2,00 down, without interest, is R$ 8,00 over two
             // instalments.
             f.Plano->btnGerarParcelas->click();
         });
     }},
    {"SaleByCheque", "UPDATE controle SET valor = valor WHERE campo = 'TRAVA_CAIXA'", kVenda,
     [](SalvaSemServidor& t, const Aperta& aperta) {
         t.venda(dominio::FormaPagamentoVenda::Cheque, aperta, [](TfFinalizaVenda& f) {
             auto* c = qobject_cast<BlocoChequesRecebidos*>(f.Cheques);
             ASSERT_NE(c, nullptr);
             for (const auto& [campo, texto] :
                  {std::pair{c->edEntrada, "R$ 2,00"}, {c->edNroCheques, "1"}}) {
                 campo->setText(QString::fromUtf8(texto));
                 sai(campo);
             }
             // What remains of the sale, 10,00 - 2,00 = 8,00, is covered by the single cheque
             // announced above. The cheque has to be included in the list by its own button before
             // the sale is confirmed.
             c->edValorCheque->setText(QStringLiteral("R$ 8,00"));
             c->edNumero->setText(QStringLiteral("850001"));
             c->btnIncluirCheque->click();
         });
     }},
    {"SaleByCard", "UPDATE controle SET valor = valor WHERE campo = 'TRAVA_CAIXA'", kVenda,
     [](SalvaSemServidor& t, const Aperta& aperta) {
         t.venda(dominio::FormaPagamentoVenda::Cartao, aperta, [](TfFinalizaVenda& f) {
             // The card form has no list to build: once the down payment and the single instalment
             // have been entered and left, the sale can be confirmed.
             auto& c = f.forma<TfFinalizaCartao>();
             for (const auto& [campo, texto] :
                  {std::pair{c.edEntrada, "R$ 2,00"}, {c.edNumeroParcelas, "1"}}) {
                 campo->setText(QString::fromUtf8(texto));
                 sai(campo);
             }
         });
     }},
};

INSTANTIATE_TEST_SUITE_P(Vendas, SalvaSemServidor, testing::ValuesIn(kVendas),
                         [](const testing::TestParamInfo<Salva>& i) {
                             // Without this function the cases would be called /0, /1 and so on,
                             // and a failure would not say which save it was.
                             return std::string(i.param.nome);
                         });

INSTANTIATE_TEST_SUITE_P(Salvas, SalvaSemServidor, testing::ValuesIn(kSalvas),
                         [](const testing::TestParamInfo<Salva>& i) {
                             return std::string(i.param.nome);
                         });

}  // namespace

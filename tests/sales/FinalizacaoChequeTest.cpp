#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <future>

#include "core/cadastro/uDadosCadastro.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "documents/BlocoCheques.h"
#include "documents/BlocoPrazo.h"
#include "documents/Pagamentos.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "sales/FinalizaVenda.h"
#include "sales/UFormaPagamentoVenda.h"
#include "sales/uFinalizaVenda.h"
#include "tests/sales/Vendas.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"
#include "tests/support/TamanhoTela.h"

using db::Currency;
using namespace test;

namespace {

// The cheque block the form made on the window.
BlocoChequesRecebidos* cheques(const TfFinalizaDocumento& f) {
    return qobject_cast<BlocoChequesRecebidos*>(f.Cheques);
}

using F = dominio::FormaPagamentoVenda;

const QString kDiferente = QStringLiteral(
    "A venda não pode ser finalizada, pois o valor total do(s) cheque(s) é diferente do valor "
    "total da venda.");

class FinalizacaoCheque : public VendasTeste {
protected:
    static void cadastraBanco(qint64 id, const char* nome) {
        db::Query::execute(
            QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES (:id, :id, :n)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("n"), QString::fromLatin1(nome)}});
    }
    // An open sale typed at the entry form: two of product 1 at R$ 50,00 on 10/03/2026, seller 1
    // whose product pays 10 % (or no seller); `f` runs with the entry form still open.
    void naVendaAberta(const std::function<void(TfDadosVendas&)>& f, bool comVendedor = true) {
        produto(1, "10", "50", "10");
        vendedor(1, 1);
        naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
            v.edData->setText(QStringLiteral("10/03/2026"));
            if (comVendedor) {
                v.edCodVen->setText(QStringLiteral("1"));
                sai(v.edCodVen);
            }
            inclui(v, 1, "2,000");
            ASSERT_EQ(v.IDVenda, 1);
            f(v);
        });
    }
    void noCheque(TfDadosVendas& v, const std::function<void(TfFinalizaVenda&)>& f) {
        dialogos.onModal([&](QDialog& d) { f(static_cast<TfFinalizaVenda&>(d)); });
        finalizacao::TelaDe<TfFinalizaVenda>(dominio::FormaPagamentoVenda::Cheque).abre(v);
    }
    static void digita(TEditZk* e, const char* texto) {
        e->setText(QString::fromUtf8(texto));
        sai(e);
    }
    static void incluiCheque(TfFinalizaVenda& f, const char* valor, const char* numero = "1") {
        cheques(f)->edValorCheque->setText(QString::fromUtf8(valor));
        cheques(f)->edNumero->setText(QString::fromUtf8(numero));
        cheques(f)->btnIncluirCheque->click();
    }
    static qint64 linhas(const char* tabela) {
        return test::conta(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela));
    }
};

// 100,00 in two cheques: 50,00 proposed; after 60,00 the next proposal and the rest are 40,00;
// a second cheque of 50,00 is 10,00 too much, fills the number typed and cannot be confirmed.
TEST_F(FinalizacaoCheque, ProposalsAndRemainderFollowTheList) {
    cadastraBanco(1, "BANCO DO BRASIL");
    naVendaAberta([&](TfDadosVendas& v) {
        noCheque(v, [&](TfFinalizaVenda& f) {
            test::fotografa(f, QStringLiteral("venda-finaliza-cheque"));
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 100,00"));
            digita(cheques(f)->edNroCheques, "2");
            EXPECT_EQ(cheques(f)->edValorCheque->text(), QStringLiteral("R$ 50,00"));
            EXPECT_EQ(cheques(f)->lbValorRestante->text(),
                      QStringLiteral("Valor Restante:R$ 100,00"));
            incluiCheque(f, "R$ 60,00");
            EXPECT_EQ(cheques(f)->edValorCheque->text(), QStringLiteral("R$ 40,00"));
            EXPECT_EQ(cheques(f)->lbValorRestante->text(),
                      QStringLiteral("Valor Restante:R$ 40,00"));
            EXPECT_EQ(cheques(f)->lbTotalChequesLancados->text(),
                      QStringLiteral("Valor Total dos Cheques já Cadastrados:R$ 60,00"));
            EXPECT_TRUE(cheques(f)->edNumero->text().isEmpty());
            EXPECT_TRUE(cheques(f)->btnIncluirCheque->isEnabled());
            incluiCheque(f, "R$ 50,00");
            EXPECT_EQ(cheques(f)->lbValorRestante->text(),
                      QStringLiteral("Valor Lançado a mais:R$ 10,00"));
            EXPECT_FALSE(cheques(f)->btnIncluirCheque->isEnabled());
            f.btnConfirmar->click();
            EXPECT_EQ(dialogos.lastText(), kDiferente);
            EXPECT_TRUE(f.isVisible());
            // Deleting one (the current row, the last one) opens the list again.
            cheques(f)->btnExcluirCheque->click();
            EXPECT_TRUE(cheques(f)->btnIncluirCheque->isEnabled());
            EXPECT_EQ(cheques(f)->edValorCheque->text(), QStringLiteral("R$ 40,00"));
            digita(cheques(f)->edNroCheques, "1");
            EXPECT_FALSE(cheques(f)->btnIncluirCheque->isEnabled());
            // A value typed with a third decimal and included at once is taken to the cent.
            digita(cheques(f)->edNroCheques, "2");
            incluiCheque(f, "40,005");
            EXPECT_EQ(cheques(f)->CdsCheques->aggregate(QStringLiteral("TOTAL")).toCurrency(),
                      *Currency::parse(u"100,01"));
        });
    });
    EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM vendas")).toString(), QStringLiteral("A"));
    EXPECT_EQ(linhas("cheques_recebidos"), 0);
}

// A discount typed and never left, then "Confirmar": the box names what the commit changed, a
// label that shows a value by its caption ("Valor Restante") with that value once.
TEST_F(FinalizacaoCheque, TheBoxNamesALabelShowingAValueByItsCaption) {
    cadastraBanco(1, "BANCO DO BRASIL");
    naVendaAberta([&](TfDadosVendas& v) {
        noCheque(v, [&](TfFinalizaVenda& f) {
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            f.edDesconto->setFocus();
            f.edDesconto->selectAll();
            QTest::keyClicks(f.edDesconto, QStringLiteral("10"));
            dialogos.clear();
            f.btnConfirmar->click();
            EXPECT_EQ(dialogos.texts().join(u'/'),
                      QStringLiteral("O campo Desconto(R$) acaba de ser conferido e isso mudou o "
                                     "que a tela mostra (Valor Total C/Descontos: \"R$ 90,00\"; "
                                     "Valor do Cheque: \"R$ 90,00\"; Valor Restante: \"R$ "
                                     "90,00\"): confira a tela e tente de novo."));
            EXPECT_TRUE(f.isVisible());
            f.close();
        });
    });
    EXPECT_EQ(linhas("cheques_recebidos"), 0);
}

// Cheques of the longest bank name, agency, account, number and holder: the list shows every
// column, the holder the last, without scrolling sideways on the laptop's screen.
TEST_F(FinalizacaoCheque, TheListShowsTheHolderWithTheLongestTexts) {
    const QByteArray banco(50, 'W');
    cadastraBanco(1, banco.constData());
    naVendaAberta([&](TfDadosVendas& v) {
        noCheque(v, [&](TfFinalizaVenda& f) {
            digita(cheques(f)->edNroCheques, "2");
            for (const char* numero : {"WWWWWWWWWW", "WWWWWWWWW2"}) {
                cheques(f)->cbBancos->setCurrentIndex(0);
                cheques(f)->edAgencia->setText(QString(15, u'W'));
                cheques(f)->edCC->setText(QString(15, u'W'));
                cheques(f)->edTitular->setText(QString(50, u'W'));
                incluiCheque(f, "R$ 50,00", numero);
            }
            ASSERT_EQ(cheques(f)->CdsCheques->recordCount(), 2);
            QApplication::processEvents();
            test::fotografa(f, QStringLiteral("venda-cheques-longos"));
            EXPECT_EQ(test::ColunasForaDaBorda(f), QStringList());
        });
    });
}

// The refusals before anything is written: no cheque value, no bank, an empty list, a down
// payment above the net amount, and a down payment equal to it (no cheque can then be above 0).
TEST_F(FinalizacaoCheque, RefusalsBeforeTheTransaction) {
    naVendaAberta([&](TfDadosVendas& v) {
        noCheque(v, [&](TfFinalizaVenda& f) {
            EXPECT_EQ(cheques(f)->cbBancos->count(), 0);
            incluiCheque(f, "R$ 100,00");
            EXPECT_EQ(
                dialogos.lastText(),
                QStringLiteral("O banco precisa ser escolhido, escolha um banco já cadastrado "
                               "ou faça o cadastramento de um novo banco."));
            // F7 in the bank list registers one on the spot; the list shows it after.
            dialogos.onModal([&](QDialog& d) {
                auto& b = static_cast<cadastro::TfDadosCadastro&>(d);
                b.edit(QStringLiteral("nome"))->setText(QStringLiteral("CAIXA"));
                b.btnGravar->click();
                b.close();
            });
            QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
            QCoreApplication::sendEvent(cheques(f)->cbBancos, &f7);
            EXPECT_EQ(cheques(f)->cbBancos->count(), 1);
            EXPECT_EQ(cheques(f)->cbBancos->currentIndex(), -1);
            // Entered by Tab the list drops down and takes the keys: F7 there registers one too.
            dialogos.onModal([&](QDialog& d) {
                auto& b = static_cast<cadastro::TfDadosCadastro&>(d);
                b.edit(QStringLiteral("nome"))->setText(QStringLiteral("ITAU"));
                b.btnGravar->click();
                b.close();
            });
            cheques(f)->cbBancos->showPopup();
            ASSERT_TRUE(cheques(f)->cbBancos->view()->isVisible());
            QTest::keyClick(cheques(f)->cbBancos->view(), Qt::Key_F7);
            EXPECT_EQ(cheques(f)->cbBancos->count(), 2);
            EXPECT_FALSE(cheques(f)->cbBancos->view()->isVisible());
            cheques(f)->cbBancos->setCurrentIndex(-1);
            incluiCheque(f, "R$ 0,00");
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O valor do cheque precisa ser preenchido."));
            f.btnConfirmar->click();
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("Nenhum cheque foi cadastrado, cadastre "
                                                          "o(s) cheque(s) e tente novamente."));
            dialogos.clear();
            digita(cheques(f)->edEntrada, "R$ 100,01");
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O valor da entrada deve ser menor que o valor total da venda "
                                     "com descontos, corrija o valor da entrada."));
            dialogos.clear();
            digita(cheques(f)->edEntrada, "R$ 100,00");
            EXPECT_TRUE(dialogos.texts().isEmpty());
            EXPECT_EQ(cheques(f)->edValorCheque->text(), QStringLiteral("R$ 0,00"));
            EXPECT_EQ(cheques(f)->lbValorRestante->text(),
                      QStringLiteral("Valor Restante:R$ 0,00"));
        });
    });
    EXPECT_EQ(linhas("cheques_recebidos") + linhas("caixa"), 0);
}

// Through F10 and the chooser: R$ 20,00 off, R$ 20,00 down and two cheques of R$ 30,00. The
// seller's R$ 10,00 over the net R$ 80,00 is 12,5 %: payable at once on the down payment, pending
// on each cheque (keyed by it) until it clears. "Consultar" later shows it all, read-only.
TEST_F(FinalizacaoCheque, FinishesWithDownPaymentAndChequesAndShowsThemLater) {
    cadastraBanco(1, "BANCO DO BRASIL");
    cadastraBanco(2, "ITAU");
    cliente(1, 1);
    dialogos.answer(ui::mrNo);  // no receipt
    naVendaAberta([&](TfDadosVendas& v) {
        v.edCodCli->setText(QStringLiteral("1"));
        sai(v.edCodCli);
        dialogos.onModal([&](QDialog& escolha) {
            noCheque(v, [&](TfFinalizaVenda& f) {
                EXPECT_EQ(cheques(f)->edTitular->text(), QStringLiteral("JOAO"));
                EXPECT_EQ(cheques(f)->cbBancos->currentText(), QStringLiteral("BANCO DO BRASIL"));
                f.cbDescRP->setCurrentIndex(0);
                digita(f.edDesconto, "R$ 20,00");
                digita(cheques(f)->edEntrada, "R$ 20,00");
                digita(cheques(f)->edNroCheques, "2");
                EXPECT_EQ(cheques(f)->edValorCheque->text(), QStringLiteral("R$ 30,00"));
                cheques(f)->edData->setText(QStringLiteral("10/03/2026"));
                cheques(f)->edBomPara->setText(QStringLiteral("10/04/2026"));
                cheques(f)->edAgencia->setText(QStringLiteral("0001"));
                cheques(f)->edCC->setText(QStringLiteral("123-x"));
                cheques(f)->edObservacoes->setPlainText(QStringLiteral("pré-datado"));
                incluiCheque(f, "R$ 30,00", "850001");
                cheques(f)->edBomPara->setText(QStringLiteral("10/05/2026"));
                cheques(f)->cbBancos->setCurrentIndex(1);
                cheques(f)->edObservacoes->clear();
                incluiCheque(f, "R$ 30,00", "850002");
                f.btnConfirmar->click();
                EXPECT_FALSE(f.isVisible());
                EXPECT_TRUE(cheques(f)->CdsCheques->isEmpty());
            });
            static_cast<TfFormaPagamentoVenda&>(escolha).botao(F::Cheque)->click();
        });
        v.btnFinalizarVenda->click();
        EXPECT_EQ(v.IDVenda, 0);
        EXPECT_EQ(DmVendas().CdsVendas->field(QStringLiteral("FORMA_PAGAMENTO")).asString(),
                  QStringLiteral("C"));
        EXPECT_EQ(DmVendas().CdsVendas->field(QStringLiteral("ENTRADA")).asCurrency(), R("20"));

        v.IDVenda = 1;
        v.Operacao = QStringLiteral("Consultar");
        bool mostrou = false;
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFinalizaVenda&>(d);
            mostrou = true;
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 80,00"));
            EXPECT_EQ(cheques(f)->edEntrada->text(), QStringLiteral("R$ 20,00"));
            // A stored sale shows its whole net amount as the value of a cheque.
            EXPECT_EQ(cheques(f)->edValorCheque->text(), QStringLiteral("R$ 80,00"));
            EXPECT_EQ(cheques(f)->edNroCheques->text(), QStringLiteral("2"));
            ASSERT_EQ(cheques(f)->CdsCheques->recordCount(), 2);
            EXPECT_EQ(
                cheques(f)
                    ->CdsCheques
                    ->valueAt(1, cheques(f)->CdsCheques->indexOf(QStringLiteral("NOME_BANCO")))
                    .toString(),
                QStringLiteral("ITAU"));
            EXPECT_EQ(cheques(f)
                          ->CdsCheques
                          ->valueAt(0, cheques(f)->CdsCheques->indexOf(QStringLiteral("DATA")))
                          .toDate(),
                      QDate(2026, 3, 10));
            EXPECT_TRUE(f.btnConfirmar->isHidden());
            EXPECT_TRUE(cheques(f)->btnExcluirCheque->isHidden());
            EXPECT_FALSE(cheques(f)->btnIncluirCheque->isEnabled());
            EXPECT_FALSE(cheques(f)->cbBancos->isEnabled());
            EXPECT_TRUE(cheques(f)->edEntrada->isReadOnly());
        });
        v.btnFinalizarVendaClick();  // F10 of a finished sale: its stored payment form
        EXPECT_TRUE(mostrou);
    });
    EXPECT_TRUE(dialogos.texts().contains(QStringLiteral("Venda finalizada com sucesso")));
    EXPECT_EQ(um(QStringLiteral(
                     "SELECT situacao || forma_pagamento || '/' || valor_total || '/' || entrada "
                     "FROM vendas"))
                  .toString(),
              QStringLiteral("FC/80.00/20.00"));
    EXPECT_EQ(
        um(QStringLiteral(
               "SELECT descricao || '/' || valor || '/' || dc || '/' || modulo || '/' || "
               "id_modulo || '/' || id_cliente || '/' || data FROM caixa"))
            .toString(),
        QStringLiteral("Entrada de venda com cheque, cód.venda:1/20.00/C/VCHEQ/1/1/2026-03-10"));
    db::Query ch(
        QStringLiteral("SELECT id_cheque_recebido, codigo, data, bom_para, id_cliente, id_banco, "
                       "agencia, cc, valor, "
                       "situacao, documento, numero, observacoes, titular, modulo, id_modulo, "
                       "id_vendedor, comissao "
                       "FROM cheques_recebidos ORDER BY id_cheque_recebido"));
    ch.exec();
    QStringList cheques;
    while (ch.next()) {
        QStringList r;
        for (int i = 0; i < 18; ++i) r << ch.value(i).toString();
        cheques << r.join(u'|');
    }
    EXPECT_EQ(
        cheques,
        (QStringList{QStringLiteral("1|1|10/03/2026|10/04/2026|1|1|0001|123-X|30,0000|A|1|850001|"
                                    "PRÉ-DATADO|JOAO|VCHEQ|1|1|12,5000"),
                     QStringLiteral("2|2|10/03/2026|10/05/2026|1|2|0001|123-X|30,0000|A|1|850002|"
                                    "|JOAO|VCHEQ|1|1|12,5000")}));
    db::Query com(QStringLiteral(
        "SELECT modulo || '/' || id_modulo || '/' || situacao || '/' || valor || "
        "'/' || valor_total || '/' || documento FROM comissoes ORDER BY id_comissao"));
    com.exec();
    QStringList comissoes;
    while (com.next()) comissoes << com.value(0).toString();
    // The product's 10 % of the R$ 100,00 sold, before the discount: R$ 10,00 over the R$ 80,00
    // paid is 12,5 % of each piece.
    EXPECT_EQ(comissoes, (QStringList{QStringLiteral("VCHEQ/1/A/2.50/20.00/1"),
                                      QStringLiteral("CHERE/1/P/3.75/30.00/1"),
                                      QStringLiteral("CHERE/2/P/3.75/30.00/1")}));
}

// Without a seller no commission is written and the cheques carry none; without a down
// payment there is no cash row.
TEST_F(FinalizacaoCheque, WithoutSellerOrDownPaymentOnlyTheChequesAreWritten) {
    cadastraBanco(1, "BANCO DO BRASIL");
    dialogos.answer(ui::mrNo);
    naVendaAberta(
        [&](TfDadosVendas& v) {
            noCheque(v, [&](TfFinalizaVenda& f) {
                incluiCheque(f, "R$ 100,00");
                f.btnConfirmar->click();
                EXPECT_FALSE(f.isVisible());
            });
        },
        false);
    EXPECT_EQ(linhas("comissoes") + linhas("caixa"), 0);
    EXPECT_EQ(um(QStringLiteral("SELECT COALESCE(id_vendedor, 0) || '/' || comissao || '/' || "
                                "COALESCE(id_cliente, 0) || '/' || valor FROM cheques_recebidos"))
                  .toString(),
              QStringLiteral("0/0.0000/0/100.00"));
}

// The credit limit is tested on the net amount less the down payment: with R$ 50,00 of limit,
// R$ 50,00 down leaves R$ 50,00 in cheques and passes; R$ 40,00 down is refused.
TEST_F(FinalizacaoCheque, CreditLimitCountsTheAmountAfterTheDownPayment) {
    cadastraBanco(1, "BANCO DO BRASIL");
    cliente(1, 1);
    db::Query::execute(QStringLiteral("UPDATE clientes SET tem_limite_credito = 'S', limite = 50"));
    dialogos.answer(ui::mrNo);
    naVendaAberta([&](TfDadosVendas& v) {
        v.edCodCli->setText(QStringLiteral("1"));
        sai(v.edCodCli);
        noCheque(v, [&](TfFinalizaVenda& f) {
            digita(cheques(f)->edEntrada, "R$ 40,00");
            incluiCheque(f, "R$ 60,00");
            f.btnConfirmar->click();
            EXPECT_TRUE(dialogos.lastText().startsWith(QStringLiteral(
                "Não foi possível finalizar a venda com cheque, o limite já utilizado(")));
            EXPECT_TRUE(dialogos.lastText().contains(QStringLiteral("R$ 60,00")));
            EXPECT_TRUE(f.isVisible());
            cheques(f)->btnExcluirCheque->click();
            digita(cheques(f)->edEntrada, "R$ 50,00");
            incluiCheque(f, "R$ 50,00");
            f.btnConfirmar->click();
            EXPECT_FALSE(f.isVisible());
        });
    });
    EXPECT_EQ(um(QStringLiteral("SELECT SUM(valor) FROM cheques_recebidos")).toCurrency(), R("50"));
}

// A cheque the database refuses (its bank deleted meanwhile) takes the whole finishing with it:
// no cash row, commission or cheque survives and the sale stays open.
TEST_F(FinalizacaoCheque, ARefusedChequeLeavesNothingBehind) {
    cadastraBanco(1, "BANCO DO BRASIL");
    cadastraBanco(2, "ITAU");
    naVendaAberta([&](TfDadosVendas& v) {
        noCheque(v, [&](TfFinalizaVenda& f) {
            digita(cheques(f)->edEntrada, "R$ 10,00");
            digita(cheques(f)->edNroCheques, "2");
            incluiCheque(f, "R$ 45,00");
            cheques(f)->cbBancos->setCurrentIndex(1);
            incluiCheque(f, "R$ 45,00");
            db::Query::execute(QStringLiteral("DELETE FROM bancos WHERE id_banco = 2"));
            f.btnConfirmar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Não foi possível finalizar a venda, tente novamente."));
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(cheques(f)->CdsCheques->recordCount(), 2);
        });
    });
    EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM vendas")).toString(), QStringLiteral("A"));
    EXPECT_EQ(linhas("cheques_recebidos") + linhas("caixa") + linhas("comissoes"), 0);
}

// Two workstations finishing cheque sales at once: the second waits for the first one's
// cheque numbering and then takes the keys and codes after it.
TEST_F(FinalizacaoCheque, TwoWorkstationsNeverShareAChequeKeyOrCode) {
    cadastraBanco(1, "BANCO DO BRASIL");
    produto(1, "10", "50");
    std::vector<qint64> vendas;
    for (qint64 codigo : {1, 2}) {
        const qint64 id = documento::InsereCabecalho(
            TDmVendas::Documento(), codigo,
            {{"situacao", QStringLiteral("A")}, {"data", QDate(2026, 3, 1)}}, {});
        test::GravacaoAberta t;
        TfDadosVendas::GravarItemVenda(id, codigo, 1, R("2"), R("50"));
        t.commit();
        vendas.push_back(id);
    }
    ChequeRecebido ch;
    ch.idBanco = 1;
    ch.valor = R("50");
    const std::vector<ChequeRecebido> dois{ch, ch};
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    std::future<bool> segunda;
    {
        test::GravacaoAberta t;
        pagamento::GravaCheque(FinalizacaoVenda(), {vendas[0], R("100"), {}, {}, dois},
                               db::Connection::instance());
        segunda = std::async(std::launch::async, [&] {
            return gravaPagamento(pagamento::GravaCheque, {vendas[1], R("100"), {}, {}, dois},
                                  outra);
        });
        EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
        t.commit();
    }
    EXPECT_TRUE(segunda.get());
    EXPECT_EQ(um(QStringLiteral(
                     "SELECT LIST(id_modulo || ':' || id_cheque_recebido || '/' || codigo, ' ') "
                     "FROM (SELECT * FROM cheques_recebidos ORDER BY id_cheque_recebido)"))
                  .toString(),
              QStringLiteral("1:1/1 1:2/2 2:3/3 2:4/4"));
}

}  // namespace

// The bank list opens as the clerk tabs into it; a bank picked there by the keyboard is taken,
// the list closes for good and the next fields take what is typed (the list, left as it opened,
// reopened as it closed and kept the keyboard until Esc).
TEST_F(FinalizacaoCheque, BankPickedFromItsListLeavesTheKeyboardToTheNextFields) {
    cadastraBanco(1, "BANCO DO BRASIL");
    cadastraBanco(2, "BRADESCO");
    cadastraBanco(3, "ITAU");
    naVendaAberta([&](TfDadosVendas& v) {
        noCheque(v, [&](TfFinalizaVenda& f) {
            BlocoChequesRecebidos& c = *cheques(f);
            int entradas = 0, saidas = 0;
            QObject::connect(c.cbBancos, &TComboBoxZk::entered, &f, [&] { ++entradas; });
            QObject::connect(c.cbBancos, &TComboBoxZk::exited, &f, [&] { ++saidas; });
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            const auto foco = [] { return QApplication::focusWidget(); };
            QAbstractItemView* lista = c.cbBancos->view();
            c.edValorCheque->setFocus();
            QTest::keyClick(foco(), Qt::Key_Tab);
            QTRY_VERIFY_WITH_TIMEOUT(lista->isVisible(), 5000);
            QTest::keyClick(foco(), Qt::Key_Down);
            QTest::keyClick(foco(), Qt::Key_Return);
            QTest::qWait(50);
            EXPECT_FALSE(lista->isVisible());
            EXPECT_EQ(c.cbBancos->currentText(), QStringLiteral("BRADESCO"));
            EXPECT_EQ(foco(), c.cbBancos);
            EXPECT_EQ(entradas, 1);
            EXPECT_EQ(saidas, 0);
            QTest::keyClick(foco(), Qt::Key_Tab);
            ASSERT_EQ(foco(), c.edAgencia);
            QTest::keyClicks(foco(), QStringLiteral("123"));
            EXPECT_EQ(c.edAgencia->text(), QStringLiteral("123"));
            EXPECT_EQ(saidas, 1);
            f.close();
        });
    });
}

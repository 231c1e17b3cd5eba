// The fixture of the reversals through the windows: documents of every kind finished through
// their forms and cancelled from their lists, payments made and undone, every money row read.
#pragma once
#include <QDate>
#include <QRegularExpression>
#include <functional>
#include <map>

#include "core/ambiente/Contas.h"
#include "core/ambiente/Listas.h"
#include "core/ambiente/OrdemServico.h"
#include "core/ambiente/Vendas.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/MemoZk.h"
#include "documents/DadosDocumento.h"
#include "documents/Documento.h"
#include "documents/FormaPagamento.h"
#include "documents/ListaDocumento.h"
#include "documents/Pagamentos.h"
#include "documents/uSatelites.h"
#include "finance/Telas.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "finance/cash_bank/uSelecionaContaBancaria.h"
#include "finance/cheques_cards/DataModuleChequesEmitidos.h"
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "finance/cheques_cards/DataModuleLancamentosCartoes.h"
#include "finance/cheques_cards/uDadosCheque.h"
#include "finance/cheques_cards/uDadosChequesRecebidos.h"
#include "finance/cheques_cards/uManutChequesEmitidos.h"
#include "finance/cheques_cards/uManutChequesRecebidos.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "finance/commissions/uManutComissoes.h"
#include "finance/commissions/uPagamentosVendedoresCheque.h"
#include "finance/payables/DataModuleContasPagar.h"
#include "finance/payables/uDadosContasPagar.h"
#include "finance/payables/uManutContasPagar.h"
#include "finance/payables/uPagamentosContasPagar.h"
#include "finance/payables/uQuitaVariasContasPagar.h"
#include "finance/payables/uQuitarChequeEmitido.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "finance/receivables/uDadosContasReceber.h"
#include "finance/receivables/uDadosRecebimento.h"
#include "finance/receivables/uManutContasReceber.h"
#include "finance/receivables/uQuitaVariasContasReceber.h"
#include "finance/receivables/uRecebimentosContasReceber.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/LookupCombo.h"
#include "purchasing/Telas.h"
#include "purchasing/orders/uDadosPedidosCompras.h"
#include "sales/DataModuleVendas.h"
#include "sales/Telas.h"
#include "sales/uDadosVendas.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/Telas.h"
#include "service_orders/uAdiantamentoOrdemServicos.h"
#include "service_orders/uDadosOrdensServicos.h"
#include "shell/RegistroTelas.h"
#include "tests/finance/Dinheiro.h"
#include "tests/finance/Recebimentos.h"
#include "tests/support/Gravacao.h"
#include "tests/support/ScriptedDialogs.h"

namespace reversoes {

using namespace fin;

enum class Forma { Dinheiro, Conta, Cheque, Cartao };  // in the forms' combo order
using F = dominio::FormaPagamentoVenda;
// The document kinds whose cancellation reverses their finishing, by their menu entries.
enum class Tipo { Venda, OrdemServicos, PedidoCompra };

// The finance windows with cash first on both sides and a supplier, ACME (code 50); the
// settings it changes are given back.
class ContasEmDinheiro : public Recebimentos {
protected:
    void SetUp() override {
        Recebimentos::SetUp();
        finance::RegistraTelas();
        receber_ = AmbContas().AMB_ContasReceber_FormaRecebimento;
        pagar_ = AmbContas().AMB_ContasPagar_FormaPagamento;
        AmbContas().AMB_ContasReceber_FormaRecebimento = FormaRecebimento::Dinheiro;
        AmbContas().AMB_ContasPagar_FormaPagamento = FormaPagamento::Dinheiro;
        AmbListas().AMB_ContasPagar_PrimeiroAcessoManut = true;
        sql(QStringLiteral(
            "INSERT INTO fornecedores (id_fornecedor, codigo, razao, ativo_inativo_bloqueado) "
            "VALUES (5, 50, 'ACME', 'A')"));
    }
    void TearDown() override {
        LimpaRegistroTelas();
        AmbContas().AMB_ContasReceber_FormaRecebimento = receber_;
        AmbContas().AMB_ContasPagar_FormaPagamento = pagar_;
        Recebimentos::TearDown();
    }

private:
    FormaRecebimento receber_{};
    FormaPagamento pagar_{};
};

// Payments made through the finance windows as a clerk makes them, and their reversals through
// the same windows, every money row read back.
class Reversoes : public ContasEmDinheiro {
protected:
    void SetUp() override {
        ContasEmDinheiro::SetUp();
        cartao(1, "S");
        sql(QStringLiteral("UPDATE cartoes SET local_credito = 'CAI'"));
        // What the documents sell and buy, to a customer of their own (code 80).
        sql(QStringLiteral(
            "INSERT INTO clientes (id_cliente, codigo, nome, ativo_inativo_bloqueado) VALUES (8, "
            "80, 'CIDA', 'A')"));
        sql(QStringLiteral(
            "INSERT INTO produtos (id_produto, codigo, descricao, unidade, quantidade, pcusto, "
            "pvenda, comissao, ativo_inativo) VALUES (1, '1', 'PRODUTO', 'UN', 100, 4, 50, 10, "
            "'A')"));
        sql(QStringLiteral(
            "INSERT INTO servicos (id_servico, codigo, descricao, valor, unidade, comissao, "
            "ativo_inativo_bloqueado) VALUES (1, 1, 'SERVICO', 50, 'UN', 20, 'A')"));
        AmbVendas().AMB_Vendas_NumeroMaxParcelasPrazo = 12;
        AmbVendas().AMB_Vendas_NroDiasTodoDia = Vencimentos::NumeroDias;
        AmbVendas().AMB_Vendas_Dias = 30;
        AmbOrdemServico().AMB_OrdemServico_NumeroMaxParcelasPrazo = 12;
        AmbOrdemServico().AMB_OrdemServico_NroDiasTodoDia = Vencimentos::NumeroDias;
        AmbOrdemServico().AMB_OrdemServico_Dias = 30;
        sales::RegistraTelas();
        ordens_servicos::RegistraTelas();
        purchasing::RegistraTelas();
    }
    void TearDown() override {
        TfDadosVendas::ganchos() = {};
        TfDadosOrdensServicos::ganchos() = {};
        TfDadosPedidosCompras::ganchos() = {};
        test::ReiniciaAmbiente();
        ContasEmDinheiro::TearDown();
    }

    QString dia(int dias) const {
        return hoje.addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
    }

    const char* parcelasCartao = "2";  // the card instalments a card payment is split into
    // The dialog the form of payment opens, answered as the clerk would.
    void responde(Forma forma) {
        if (forma == Forma::Dinheiro) return;
        dialogos.onModal([this, forma](QDialog& d) {
            if (forma == Forma::Conta) {
                auto& s = dynamic_cast<TfSelecionaContaBancaria&>(d);
                s.contas->combo->setCurrentIndex(0);
                s.btnSelecionar->click();
            } else if (forma == Forma::Cheque) {
                auto& ch = dynamic_cast<TfQuitarChequeRecebido&>(d);
                ch.edNumero->setText(QStringLiteral("000777"));
                ch.btnConfirmar->click();
            } else {
                auto& k = dynamic_cast<TfQuitarCartao&>(d);
                k.edNumeroParcelas->setText(QString::fromLatin1(parcelasCartao));
                k.btnConfirmar->click();
            }
        });
    }

    // The receivables' or payables' list over the test's whole period, given to `acao`.
    template <class Lista>
    void naLista(const std::function<void(Lista&)>& acao) {
        Lista f;
        dialogos.onModal([&](QDialog&) {
            f.edDataInicial->setText(dia(-400));
            f.edDataFinal->setText(dia(400));
            f.Filtrar(false);
            acao(f);
        });
        f.showModal();
    }
    void naReceber(const std::function<void(TfManutContasReceber&)>& acao) { naLista(acao); }
    // "Quitar (Uma Parcela)" of the whole amount due, with the customer receipt.
    void recebe(int id, Forma forma) {
        naReceber([&](TfManutContasReceber& f) {
            ASSERT_TRUE(
                DmContasReceber().CdsContasReceber->locate(QStringLiteral("ID_CONTA_RECEBER"), id));
            dialogos.onModal([&](QDialog& d) {
                auto& e = dynamic_cast<TfDadosContasReceber&>(d);
                e.cbFormaPagamento->setCurrentIndex(int(forma));
                responde(forma);
                dialogos.answer(ui::mrYes);  // the customer receipt
                e.btnGravar->click();
            });
            f.btnQuitar->click();
        });
        ASSERT_TRUE(dialogos.texts().contains(
            QStringLiteral("Lançamento de contas a receber quitado com sucesso.")))
            << dialogos.lastText().toStdString();
    }
    // "Quitar (Várias Parcelas)" of the customer's open instalments with one payment, with the
    // customer receipt.
    void recebeVarias(const char* valor, Forma forma, const char* cliente = "70") {
        naReceber([&](TfManutContasReceber& f) {
            dialogos.onModal([&](QDialog& d) {
                auto& q = dynamic_cast<TfQuitaVariasContasReceber&>(d);
                q.edCodPessoa->setText(QString::fromLatin1(cliente));
                q.edCodPessoa->setFocus();
                q.edValor->setFocus();
                q.edValor->setText(QString::fromLatin1(valor));
                q.edData->setFocus();
                q.cbFormaPagamento->setCurrentIndex(int(forma));
                responde(forma);
                dialogos.answer(ui::mrYes);  // confirm
                dialogos.answer(ui::mrYes);  // the customer receipt
                q.btnQuitar->click();
                q.btnFechar->click();
            });
            f.btnQuitarVarias->click();
        });
        ASSERT_TRUE(dialogos.texts().contains(QStringLiteral("Lançamentos recebidos com sucesso.")))
            << dialogos.lastText().toStdString();
    }
    // On a list of instalments, instalment `id` (`chave` of `contas`) chosen, and its newest row
    // of `historico` (key `chaveHistorico`) deleted on the window `botao` opens.
    void excluiUltimo(db::DataSet& contas, const char* chave, int id, const char* historico,
                      const char* chaveHistorico, finance::TfExclusaoHistorico& e,
                      QAbstractButton* botao) {
        const qint64 ultimo = escalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = %4")
                                          .arg(QLatin1String(chaveHistorico),
                                               QLatin1String(historico), QLatin1String(chave))
                                          .arg(id))
                                  .toInt();
        ASSERT_TRUE(contas.locate(QString::fromLatin1(chave).toUpper(), id));
        dialogos.onModal([&](QDialog&) {
            EXPECT_TRUE(e.dados->locate(QString::fromLatin1(chaveHistorico).toUpper(), ultimo));
            e.btnExcluir->click();
            e.btnFechar->click();
        });
        botao->click();
    }
    // "Excluir Recebimentos" of instalment `id`, its newest receipt chosen; the last message.
    QString excluiRecebimento(int id) {
        naReceber([&](TfManutContasReceber& f) {
            excluiUltimo(*DmContasReceber().CdsContasReceber, "id_conta_receber", id,
                         "recebimentos_contas_receber", "id_recebimento_conta_receber",
                         *f.exclusaoRecebimentos, f.btnExcluirRecebimentos);
        });
        return dialogos.lastText();
    }

    // An open payable of supplier 5 (code 50), due in ten days.
    static void aPagar(int id, const char* valor) {
        db::Query::execute(
            QStringLiteral(
                "INSERT INTO contas_pagar (id_conta_pagar, id_contas_pagar, lancamento, "
                "data_emissao, data_vencimento, valor, situacao, id_fornecedor, modulo, "
                "historico, documento, numero_parcela, numero_parcelas) VALUES (:id, :id, :id, "
                "CURRENT_DATE, CURRENT_DATE + 10, :valor, 'A', 5, 'CPAGA', 'COMPRA', 'NF-1', 1, "
                "1)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("valor"), R(valor)}});
    }
    void naPagar(const std::function<void(TfManutContasPagar&)>& acao) { naLista(acao); }
    void respondeCheque(TfQuitarChequeEmitido& ch) {
        dialogos.onModal([&](QDialog&) {
            ch.edBomPara->setText(dia(0));  // listed by today's period
            ch.edNumero->setText(QStringLiteral("000123"));
            ch.btnGravarClick();
        });
    }
    // "Quitar (Uma Parcela)" of the whole amount, in cash or by an issued cheque.
    void paga(int id, Forma forma) {
        naPagar([&](TfManutContasPagar& f) {
            ASSERT_TRUE(
                DmContasPagar().CdsContasPagar->locate(QStringLiteral("ID_CONTA_PAGAR"), id));
            dialogos.onModal([&](QDialog& d) {
                auto& e = dynamic_cast<TfDadosContasPagar&>(d);
                e.cbFormaPagamento->setCurrentIndex(forma == Forma::Cheque ? 2 : 0);
                if (forma == Forma::Cheque) respondeCheque(*e.dadosCheque);
                e.btnGravarClick();
            });
            f.btnQuitar->click();
        });
        ASSERT_TRUE(dialogos.texts().contains(
            QStringLiteral("Lançamento de contas a pagar quitado com sucesso.")))
            << dialogos.lastText().toStdString();
    }
    // "Quitar (Várias Parcelas)" of the supplier's open instalments with one issued cheque.
    void pagaVariasComCheque(const char* valor) {
        naPagar([&](TfManutContasPagar& f) {
            dialogos.onModal([&](QDialog& d) {
                auto& v = dynamic_cast<TfQuitaVariasContasPagar&>(d);
                v.edCodPessoa->setText(QStringLiteral("50"));
                Q_EMIT v.edCodPessoa->exited();
                v.edValor->setText(QString::fromLatin1(valor));
                Q_EMIT v.edValor->exited();
                v.cbFormaPagamento->setCurrentIndex(2);
                respondeCheque(*v.dadosCheque);
                v.btnQuitarClick();
                v.btnFechar->click();
            });
            f.btnQuitarVarias->click();
        });
        ASSERT_TRUE(dialogos.texts().contains(QStringLiteral("Lançamentos pagos com sucesso.")))
            << dialogos.lastText().toStdString();
    }
    // "Excluir um Pagamento" of payable `id`, its newest payment chosen; the last message.
    QString excluiPagamento(int id) {
        naPagar([&](TfManutContasPagar& f) {
            excluiUltimo(*DmContasPagar().CdsContasPagar, "id_conta_pagar", id,
                         "pagamentos_contas_pagar", "id_pagamento_conta_pagar",
                         *f.exclusaoPagamentos, f.btnExcluirPagamento);
        });
        return dialogos.lastText();
    }

    // A cheque list over the test's whole period, bom para a month ahead included.
    void periodoTodo(TfManutCheques& f) {
        f.periodo->linhas[0].inicial->setText(dia(-400));
        f.periodo->linhas[0].final->setText(dia(400));
        f.Filtrar(false);
    }
    // "Cancelar" (answered yes) or "Cheque Voltou" of the one cheque on its list; the last
    // message shown.
    template <class Lista>
    QString noCheque(db::DataSet& ds, const QString& tabela, const QString& chave, bool cancela) {
        Lista f;
        dialogos.onModal([&](QDialog&) {
            periodoTodo(f);
            EXPECT_TRUE(ds.locate(
                chave.toUpper(),
                escalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(chave, tabela)).toInt()));
            if (cancela) {
                dialogos.answer(ui::mrYes);
                f.btnCancelar->click();
            } else {
                f.btnChequeVoltou->click();
            }
        });
        f.showModal();
        return dialogos.lastText();
    }
    // "Baixar" of received cheque `id` (0: the newest) on its list, today, into the cash book or
    // the first bank account chosen in the chooser; the last message.
    QString baixaRecebidoHoje(bool naConta, qint64 id = 0) {
        TfManutChequesRecebidos f;
        dialogos.onModal([&](QDialog&) {
            periodoTodo(f);
            EXPECT_TRUE(TDmChequesRecebidos::CdsChequesRecebidos().locate(
                QStringLiteral("ID_CHEQUE_RECEBIDO"),
                id > 0 ? id
                       : escalar(QStringLiteral("SELECT MAX(id_cheque_recebido) FROM "
                                                "cheques_recebidos"))
                             .toInt()));
            dialogos.onModal([&](QDialog& d) {
                auto& e = dynamic_cast<TfDadosChequesRecebidos&>(d);
                if (naConta) {
                    e.cbLocalBaixa->setCurrentIndex(1);
                    dialogos.onModal([&](QDialog&) {
                        e.seletorConta->contas->combo->setCurrentIndex(0);
                        e.seletorConta->btnSelecionar->click();
                    });
                }
                e.btnGravar->click();
            });
            f.btnBaixar->click();
        });
        f.showModal();
        return dialogos.lastText();
    }
    // "Excluir" (answered yes) of the newest cheque on its list; every message shown.
    template <class Lista>
    QStringList excluiCheque(db::DataSet& ds, const QString& tabela, const QString& chave) {
        Lista f;
        dialogos.clear();
        dialogos.onModal([&](QDialog&) {
            EXPECT_TRUE(ds.locate(
                chave.toUpper(),
                escalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(chave, tabela)).toInt()));
            dialogos.answer(ui::mrYes);
            f.btnExcluir->click();
        });
        f.showModal();
        return dialogos.texts();
    }
    QStringList excluiRecebido() {
        return excluiCheque<TfManutChequesRecebidos>(TDmChequesRecebidos::CdsChequesRecebidos(),
                                                     QStringLiteral("cheques_recebidos"),
                                                     QStringLiteral("id_cheque_recebido"));
    }
    QStringList excluiEmitido() {
        return excluiCheque<TfManutChequesEmitidos>(TDmChequesEmitidos::CdsChequesEmitidos(),
                                                    QStringLiteral("cheques_emitidos"),
                                                    QStringLiteral("id_cheque_emitido"));
    }
    // "Excluir" (answered yes) of receivable instalment `id` on its list; the last message.
    QString excluiParcela(int id) {
        naReceber([&](TfManutContasReceber& f) {
            ASSERT_TRUE(
                DmContasReceber().CdsContasReceber->locate(QStringLiteral("ID_CONTA_RECEBER"), id));
            dialogos.answer(ui::mrYes);
            f.btnExcluir->click();
        });
        return dialogos.lastText();
    }
    QString noRecebido(bool cancela) {
        return noCheque<TfManutChequesRecebidos>(TDmChequesRecebidos::CdsChequesRecebidos(),
                                                 QStringLiteral("cheques_recebidos"),
                                                 QStringLiteral("id_cheque_recebido"), cancela);
    }
    // The newest cheque cleared from its list: "Baixar", then a clearing date typed in
    // "Alterar" and saved, then "Alterar" saved as it is (which reopens a returned one); every
    // message shown.
    template <class Lista>
    QStringList baixaCheque(db::DataSet& ds, const QString& tabela, const QString& chave) {
        Lista f;
        dialogos.clear();
        dialogos.onModal([&](QDialog&) {
            periodoTodo(f);
            EXPECT_TRUE(ds.locate(
                chave.toUpper(),
                escalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(chave, tabela)).toInt()));
            f.btnBaixar->click();
            for (bool comData : {true, false}) {
                dialogos.onModal([&](QDialog& d) {
                    auto& e = dynamic_cast<TfDadosCheque&>(d);
                    if (comData) {
                        e.edDataBaixa->setText(dia(0));
                        Q_EMIT e.edDataBaixa->exited();
                    }
                    e.btnGravar->click();
                    EXPECT_EQ(e.focusWidget(), e.edDataBaixa);
                });
                f.btnAlterar->click();
            }
        });
        f.showModal();
        return dialogos.texts();
    }
    QStringList baixaRecebido() {
        return baixaCheque<TfManutChequesRecebidos>(TDmChequesRecebidos::CdsChequesRecebidos(),
                                                    QStringLiteral("cheques_recebidos"),
                                                    QStringLiteral("id_cheque_recebido"));
    }
    // As for a received cheque, every way (the list's "Baixar" alone is baixaEmitido()).
    QStringList baixaEmitidoDosDoisModos() {
        return baixaCheque<TfManutChequesEmitidos>(TDmChequesEmitidos::CdsChequesEmitidos(),
                                                   QStringLiteral("cheques_emitidos"),
                                                   QStringLiteral("id_cheque_emitido"));
    }
    // The newest cheque's value typed anew in "Alterar" and, again, in "Baixar" with today's
    // clearing date, each saved; every message shown.
    template <class Lista>
    QStringList mudaValor(db::DataSet& ds, const QString& tabela, const QString& chave,
                          const char* valor) {
        Lista f;
        dialogos.clear();
        dialogos.onModal([&](QDialog&) {
            periodoTodo(f);
            for (QAbstractButton* botao : {static_cast<QAbstractButton*>(f.btnAlterar),
                                           static_cast<QAbstractButton*>(f.btnBaixar)}) {
                EXPECT_TRUE(ds.locate(
                    chave.toUpper(),
                    escalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(chave, tabela)).toInt()));
                dialogos.onModal([&](QDialog& d) {
                    auto& e = dynamic_cast<TfDadosCheque&>(d);
                    e.edValor->setFocus();
                    e.edValor->setText(QString::fromUtf8(valor));
                    e.btnGravar->click();
                    EXPECT_EQ(e.focusWidget(), e.edValor);
                });
                botao->click();
            }
        });
        f.showModal();
        return dialogos.texts();
    }
    QStringList mudaValorRecebido(const char* valor) {
        return mudaValor<TfManutChequesRecebidos>(TDmChequesRecebidos::CdsChequesRecebidos(),
                                                  QStringLiteral("cheques_recebidos"),
                                                  QStringLiteral("id_cheque_recebido"), valor);
    }
    // The newest received cheque given seller `vendedor` (a code) at `comissao` in "Alterar"
    // and saved; every message shown, and whether the form kept the focus on the seller.
    QStringList comissaoNoRecebido(const char* vendedor, const char* comissao,
                                   bool* focoNoVendedor = nullptr) {
        TfManutChequesRecebidos f;
        dialogos.clear();
        dialogos.onModal([&](QDialog&) {
            periodoTodo(f);
            EXPECT_TRUE(TDmChequesRecebidos::CdsChequesRecebidos().locate(
                QStringLiteral("ID_CHEQUE_RECEBIDO"),
                escalar(QStringLiteral("SELECT MAX(id_cheque_recebido) FROM cheques_recebidos"))
                    .toInt()));
            dialogos.onModal([&](QDialog& d) {
                auto& e = dynamic_cast<TfDadosChequesRecebidos&>(d);
                e.edCodVen->setFocus();
                e.edCodVen->setText(QString::fromLatin1(vendedor));
                e.edComissao->setFocus();
                e.edComissao->setText(QString::fromLatin1(comissao));
                e.btnGravar->click();
                if (focoNoVendedor)
                    *focoNoVendedor = e.isVisible() && e.focusWidget() == e.edCodVen;
                if (e.isVisible()) e.btnFechar->click();
            });
            f.btnAlterar->click();
        });
        f.showModal();
        return dialogos.texts();
    }
    QStringList mudaValorEmitido(const char* valor) {
        return mudaValor<TfManutChequesEmitidos>(TDmChequesEmitidos::CdsChequesEmitidos(),
                                                 QStringLiteral("cheques_emitidos"),
                                                 QStringLiteral("id_cheque_emitido"), valor);
    }
    // Two open commissions of seller 3 paid at once with one cheque from the commissions screen.
    void pagaComissoesComCheque() {
        test::Grava([&] {
            for (int i : {1, 2})
                TdmComissoes::GeraComissao({.idVendedor = 3,
                                            .data = hoje,
                                            .valor = R("10"),
                                            .modulo = dominio::Modulo::VendaVista,
                                            .idModulo = i,
                                            .situacao = dominio::SituacaoComissao::APagar,
                                            .documento = QStringLiteral("V%1").arg(i),
                                            .valorTotal = R("100")});
        });
        pagaTodasComCheque();
    }
    // "Pagar Todas" of the open commissions with one cheque, code 40 (and `numero`, if given).
    void pagaTodasComCheque(const char* numero = nullptr) {
        naComissoes([&](TfManutComissoes& f) {
            dialogos.onModal([](QDialog& d) {
                auto& p = dynamic_cast<TfTelaFormaPagamentoComissao&>(d);
                p.cbFormaPagamento->setCurrentIndex(2);
                p.btnConfirmar->click();
            });
            dialogos.onModal([numero](QDialog& d) {
                auto& ch = dynamic_cast<TfPagamentosVendedoresCheque&>(d);
                ch.edCodigo->setText(QStringLiteral("40"));
                if (numero) ch.edNumero->setText(QString::fromLatin1(numero));
                ch.btnGravar->click();
            });
            f.btnPagarTodas->click();
        });
        ASSERT_EQ(dialogos.lastText(), QStringLiteral("Comissões pagas com sucesso."));
    }
    void naComissoes(const std::function<void(TfManutComissoes&)>& acao) {
        AmbListas().AMB_Comissao_PrimeiroAcessoManut = true;
        TfManutComissoes f;
        dialogos.onModal([&](QDialog&) { acao(f); });
        f.showModal();
    }
    // "Cancelar" of the commission of `documento` (its code) on its list, answered yes; every
    // message shown, the question first.
    QStringList cancelaComissao(const QString& documento) {
        dialogos.clear();
        naComissoes([&](TfManutComissoes& f) {
            ASSERT_TRUE(DmComissoes().CdsComissoes->locate(
                QStringLiteral("ID_COMISSAO"),
                escalar(QStringLiteral("SELECT id_comissao FROM comissoes WHERE documento = '%1'")
                            .arg(documento))
                    .toInt()));
            dialogos.answer(ui::mrYes);
            f.btnCancelar->click();
        });
        return dialogos.texts();
    }
    // "Baixar" of the newest issued cheque on its list, on today's date; the last message.
    QString baixaEmitido() {
        TfManutChequesEmitidos f;
        dialogos.onModal([&](QDialog&) {
            periodoTodo(f);  // a purchase's cheques are good a month ahead
            EXPECT_TRUE(TDmChequesEmitidos::CdsChequesEmitidos().locate(
                QStringLiteral("ID_CHEQUE_EMITIDO"),
                escalar(QStringLiteral("SELECT MAX(id_cheque_emitido) FROM cheques_emitidos"))
                    .toInt()));
            dialogos.onModal(
                [](QDialog& d) { dynamic_cast<TfDadosCheque&>(d).btnGravar->click(); });
            f.btnBaixar->click();
        });
        f.showModal();
        return dialogos.lastText();
    }
    QString noEmitido(bool cancela) {
        return noCheque<TfManutChequesEmitidos>(TDmChequesEmitidos::CdsChequesEmitidos(),
                                                QStringLiteral("cheques_emitidos"),
                                                QStringLiteral("id_cheque_emitido"), cancela);
    }

    // An open document of R$ 100,00 in lines by seller 3 to customer 8 (from supplier 5), today;
    // a service order `semEstoque` has its service line alone.
    void documentoAberto(Tipo t, bool semEstoque = false) {
        ++codigo_;
        const QDate hoje_ = QDate::currentDate();
        qint64 codigo = codigo_;
        test::GravacaoAberta tr;
        if (t == Tipo::Venda) {
            const qint64 id = documento::InsereCabecalho(TDmVendas::Documento(), codigo,
                                                         {{"situacao", QStringLiteral("A")},
                                                          {"id_vendedor", 3},
                                                          {"id_cliente", 8},
                                                          {"data", hoje_}},
                                                         {}, tr.connection());
            TfDadosVendas::GravarItemVenda(id, codigo_, 1, R("2"), R("50"));
        } else if (t == Tipo::OrdemServicos) {
            const qint64 id = documento::InsereCabecalho(TDmOrdensServicos::Produtos(), codigo,
                                                         {{"situacao", QStringLiteral("A")},
                                                          {"id_vendedor", 3},
                                                          {"id_cliente", 8},
                                                          {"valor_total", db::Currency()},
                                                          {"data", hoje_}},
                                                         {}, tr.connection());
            if (!semEstoque)
                TDmOrdensServicos::GravarProdutoOrdemServicos(id, codigo_, 1, R("1"), R("50"),
                                                              tr.connection());
            TDmOrdensServicos::GravarServico(id, codigo_, 1, R("1"), R("50"), tr.connection());
        } else {
            db::Query::execute(
                QStringLiteral("INSERT INTO pedidos_compras (id_pedido_compra, codigo, data, "
                               "id_fornecedor, situacao) VALUES (:id, :id, :data, 5, 'A')"),
                {{QStringLiteral("id"), codigo_}, {QStringLiteral("data"), hoje_}},
                tr.connection());
            db::Query::execute(
                QStringLiteral("INSERT INTO itens_pedidos_compras (id_item_pedido_compra, "
                               "id_pedido_compra, id_produto, quantidade, valor_unitario) VALUES "
                               "(:id, :id, 1, 2, 50)"),
                {{QStringLiteral("id"), codigo_}}, tr.connection());
        }
        tr.commit();
        ASSERT_EQ(codigo, codigo_);
    }
    // The kind's list from its menu entry, on the current document found by its code.
    // `codigo` names an earlier document; 0 the newest.
    void naLista(Tipo t, const std::function<void(TfManutDocumento&)>& acao, qint64 codigo = 0) {
        static const char* const menus[] = {"mVendas", "mOrdensServicos", "mPedidosCompras"};
        dialogos.onModal([&](QDialog& d) {
            auto& l = dynamic_cast<TfManutDocumento&>(d);
            l.edCodigo->setText(QString::number(codigo > 0 ? codigo : codigo_));
            l.Filtrar(QStringLiteral("BuscaRapida"));
            ASSERT_EQ(l.chaveAtual() > 0, true);
            acao(l);
        });
        ASSERT_TRUE(AbreTela(QString::fromLatin1(menus[int(t)]), nullptr));
    }
    template <class W>
    static W* campo(QWidget& w, const char* nome) {
        W* c = w.findChild<W*>(QLatin1String(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    // Types into a field of the form and leaves it.
    static void digita(QWidget& f, const char* nome, const char* texto) {
        if (TEditZk* e = campo<TEditZk>(f, nome)) {
            e->setFocus();
            e->setText(QString::fromUtf8(texto));
            Q_EMIT e->exited();
        }
    }
    // "Continuar" on the document, then F10 (or "Faturar"), the chooser's button and the form
    // filled as a clerk fills it for R$ 20,00 down (R$ 10,00 by card) and two instalments,
    // cheques or card instalments, `olha` given the window, "Confirmar".
    void finaliza(Tipo t, F forma, const std::function<void(QDialog&)>& olha = {}) {
        dialogos.defaultAnswer = ui::mrNo;  // no receipt, no booklet
        naLista(t, [&](TfManutDocumento& l) {
            dialogos.onModal([&](QDialog& e) {
                dialogos.onModal([&](QDialog& escolha) {
                    // By the form's screen, so a form declared with one is filled alike.
                    const pagamento::Forma& tela = pagamento::DaForma(forma);
                    dialogos.onModal([&](QDialog& f) {
                        if (tela.parcelas()) {
                            digita(f, "edNumeroParcelas", "2");
                            digita(f, "edEntrada", "R$ 20,00");
                            campo<QAbstractButton>(f, "btnGerarParcelas")->click();
                        } else if (tela.cheques()) {
                            digita(f, "edEntrada", "R$ 20,00");
                            digita(f, "edNroCheques", "2");
                            for (const char* numero : {"850001", "850002"}) {
                                if (t == Tipo::PedidoCompra)
                                    campo<TEditZk>(f, "edBomPara")->setText(dia(30));
                                campo<TEditZk>(f, "edNumero")->setText(QString::fromLatin1(numero));
                                campo<QAbstractButton>(f, "btnIncluirCheque")->click();
                            }
                        } else if (tela.cartao()) {
                            digita(f, "edNumeroParcelas", "2");
                            digita(f, "edEntrada", "R$ 10,00");
                        }
                        if (olha) olha(f);
                        campo<QAbstractButton>(f, "btnConfirmar")->click();
                        EXPECT_FALSE(f.isVisible()) << dialogos.lastText().toStdString();
                    });
                    dynamic_cast<TfFormaPagamentoDocumento&>(escolha).botao(forma)->click();
                });
                dynamic_cast<TfDadosDocumento&>(e).btnFinalizar->click();
            });
            l.btnContinuar->click();
        });
        dialogos.defaultAnswer = ui::mrYes;
    }
    // An open service order with an advance of R$ 30,00 by cheque, with its customer receipt,
    // registered from the entry form's "Registrar Adiantamento".
    void adiantamentoEmCheque() {
        documentoAberto(Tipo::OrdemServicos, true);
        adiantamento(true);
    }
    // R$ 30,00 paid in advance on the newest order from its entry form's "Registrar
    // Adiantamento": by cheque with the customer's receipt, or in cash without it.
    void adiantamento(bool cheque) {
        naLista(Tipo::OrdemServicos, [&](TfManutDocumento& l) {
            dialogos.onModal([&](QDialog& e) {
                dialogos.onModal([&](QDialog& d) {
                    auto& a = dynamic_cast<TfAdiantamentoOrdemServicos&>(d);
                    a.edValor->setText(QStringLiteral("R$ 30,00"));
                    a.cbFormaRecebimento->setCurrentIndex(cheque ? 1 : 0);
                    if (cheque)
                        dialogos.onModal([](QDialog& c) {
                            auto& ch = dynamic_cast<TfQuitarChequeRecebido&>(c);
                            ch.edNumero->setText(QStringLiteral("000555"));
                            ch.btnConfirmar->click();
                        });
                    dialogos.answer(cheque ? ui::mrYes : ui::mrNo);  // the customer receipt
                    a.btnGravar->click();
                });
                dynamic_cast<TfDadosOrdensServicos&>(e).btnAdiantamento->click();
            });
            l.btnContinuar->click();
        });
        ASSERT_TRUE(
            dialogos.texts().contains(QStringLiteral("Adiantamento registrado com sucesso !")))
            << dialogos.lastText().toStdString();
    }
    // "Cancelar" on the document (the newest, or the one of `codigo`) in its list, with a
    // reason (`antes` run while the dialog is open); the last message.
    QString cancela(Tipo t, qint64 codigo = 0, const std::function<void()>& antes = {}) {
        naLista(
            t,
            [&](TfManutDocumento& l) {
                dialogos.onModal([&](QDialog& d) {
                    auto& c = dynamic_cast<TfCancelamentoDocumento&>(d);
                    c.edMotivoCancelamento->setPlainText(QStringLiteral("DESISTIU"));
                    if (antes) antes();
                    c.btnCancelar->click();
                });
                l.btnCancelar->click();
            },
            codigo);
        return dialogos.lastText();
    }
    // "Excluir" (answered yes) on the newest document in its list; the last message.
    QString exclui(Tipo t) {
        naLista(t, [&](TfManutDocumento& l) {
            dialogos.answer(ui::mrYes);
            l.btnExcluir->click();
        });
        return dialogos.lastText();
    }
    // The newest open instalment of the document's customer, the first of its plan.
    static int primeiraDoDocumento() {
        return int(escalar(QStringLiteral("SELECT MIN(id_conta_receber) FROM contas_receber "
                                          "WHERE id_cliente = 8"))
                       .toInt());
    }
    // The first payable of the purchase's plan.
    static int primeiraDaCompra() {
        return int(escalar(QStringLiteral("SELECT MIN(id_conta_pagar) FROM contas_pagar WHERE "
                                          "id_conta_pagar NOT IN (11, 12)"))
                       .toInt());
    }

    qint64 codigoAtual() const { return codigo_; }  // of the newest document

    test::ScriptedDialogs dialogos;
    Dinheiro feito;  // after the operation, before its reversal

private:
    qint64 codigo_ = 500;
};

// Every money row and the stock.
inline Dinheiro Le() {
    Dinheiro d = LeDinheiro();
    d[QStringLiteral("adiantamentos")] =
        escalar(QStringLiteral("SELECT LIST(id_adiantamento_ordem_servicos || ':' || valor, ' ') "
                               "FROM (SELECT * FROM adiantamentos_ordens_servicos ORDER BY 1)"))
            .toString() +
        QLatin1Char('|') +
        escalar(QStringLiteral("SELECT LIST(id_ordem_servicos || ':' || adiantamento, ' ') FROM "
                               "(SELECT * FROM ordens_servicos WHERE COALESCE(adiantamento, 0) "
                               "<> 0 ORDER BY 1)"))
            .toString();
    d[QStringLiteral("produtos")] =
        escalar(QStringLiteral("SELECT LIST(id_produto || ':' || quantidade, ' ') FROM (SELECT * "
                               "FROM produtos ORDER BY 1)"))
            .toString();
    return d;
}

// The rows of a table as before an operation, and those the operation added kept as their
// history with the status `situacao`.
inline QString Mantidas(const QString& antes, const QString& feito, const char* situacao) {
    const auto chave = [](const QString& linha) { return linha.section(QLatin1Char(':'), 0, 0); };
    std::map<qint64, QString> linhas;
    for (const QString& l : antes.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        linhas[chave(l).toLongLong()] = l;
    static const QRegularExpression letra(QStringLiteral("[A-Z]"));
    for (QString l : feito.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!linhas.contains(chave(l).toLongLong()))
            linhas[chave(l).toLongLong()] = l.replace(letra, QLatin1String(situacao));
    QStringList r;
    for (const auto& [id, l] : linhas) r << l;
    return r.join(QLatin1Char(' '));
}

// The rows of `base` with those of keys `chaves` as `outra` has them, or left out where it has
// none.
inline QString ComAsDe(const QString& base, const QString& outra, const QList<qint64>& chaves) {
    const auto chave = [](const QString& linha) {
        return linha.section(QLatin1Char(':'), 0, 0).toLongLong();
    };
    std::map<qint64, QString> linhas;
    for (const QString& l : base.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!chaves.contains(chave(l))) linhas[chave(l)] = l;
    for (const QString& l : outra.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (chaves.contains(chave(l))) linhas[chave(l)] = l;
    QStringList r;
    for (const auto& [id, l] : linhas) r << l;
    return r.join(QLatin1Char(' '));
}

}  // namespace reversoes

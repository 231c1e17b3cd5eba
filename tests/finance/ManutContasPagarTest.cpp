#include <QBrush>
#include <QLabel>
#include <QTableWidget>

#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/RadioButtonZk.h"
#include "finance/payables/DataModuleContasPagar.h"
#include "finance/payables/uManutContasPagar.h"
#include "finance/payables/uNovosLancamentosContasPagar.h"
#include "finance/payables/uPagamentosContasPagar.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/finance/Grade.h"
#include "tests/registers/Registros.h"
#include "tests/support/ScriptedDialogs.h"

using namespace fin;

namespace {

db::DataSet& lista() {
    return *DmContasPagar().CdsContasPagar;
}

// Suppliers 5 (code 50) and 6 (code 60, inactive), and payables around today.
class ListaContasPagar : public Financeiro {
protected:
    void SetUp() override {
        Financeiro::SetUp();
        AMB().AMB_ContasPagar_PrimeiroAcessoManut = true;
        sql(QStringLiteral(
            "INSERT INTO fornecedores (id_fornecedor, codigo, razao, ativo_inativo_bloqueado) "
            "VALUES (5, 50, 'ACME', 'A')"));
        sql(QStringLiteral(
            "INSERT INTO fornecedores (id_fornecedor, codigo, razao, ativo_inativo_bloqueado, "
            "motivo_inatividade) VALUES (6, 60, 'VELHA', 'I', 'FECHOU')"));
    }

    struct Parcela {
        int id;
        int emissao;     // days from today
        int vencimento;  // days from today
        const char* valor;
        const char* situacao = "A";
        const char* pago = nullptr;
        int fornecedor = 5;
    };
    static void parcela(const Parcela& p) {
        const QDate hoje = QDate::currentDate();
        db::Query::execute(
            QStringLiteral(
                "INSERT INTO contas_pagar (id_conta_pagar, id_contas_pagar, lancamento, "
                "data_emissao, data_vencimento, valor, situacao, valor_pago, id_fornecedor, "
                "modulo, historico, documento, numero_parcela, numero_parcelas, "
                "data_ultimo_pagamento) VALUES (:id, :id, :id, :emissao, :vencimento, :valor, "
                ":situacao, :pago, :fornecedor, 'CPAGA', :historico, :documento, 1, 1, :ultimo)"),
            {{QStringLiteral("id"), p.id},
             {QStringLiteral("emissao"), hoje.addDays(p.emissao)},
             {QStringLiteral("vencimento"), hoje.addDays(p.vencimento)},
             {QStringLiteral("valor"), R(p.valor)},
             {QStringLiteral("situacao"), QString::fromLatin1(p.situacao)},
             {QStringLiteral("pago"), p.pago ? db::Value(R(p.pago)) : db::Value()},
             {QStringLiteral("fornecedor"), p.fornecedor},
             {QStringLiteral("historico"), QStringLiteral("PARCELA %1").arg(p.id)},
             {QStringLiteral("documento"), QStringLiteral("NF-%1").arg(p.id)},
             {QStringLiteral("ultimo"), p.pago ? db::Value(hoje) : db::Value()}});
    }
    // Open due today, open ten days late, paid, cancelled, and an old one that only its due
    // date brings in.
    static void cinco() {
        parcela({.id = 1, .emissao = -5, .vencimento = 0, .valor = "100"});
        parcela({.id = 2, .emissao = -10, .vencimento = -10, .valor = "50", .pago = "20"});
        parcela({.id = 3,
                 .emissao = -3,
                 .vencimento = -20,
                 .valor = "70",
                 .situacao = "Q",
                 .pago = "70"});
        parcela({.id = 4,
                 .emissao = -2,
                 .vencimento = 10,
                 .valor = "30",
                 .situacao = "C",
                 .pago = "10"});
        parcela({.id = 5, .emissao = -60, .vencimento = -2, .valor = "20", .fornecedor = 6});
    }
    void mostra(ui::FormBase& f, const std::function<void()>& acao) {
        dialogos.onModal([&](QDialog&) { acao(); });
        f.showModal();
    }
    static QStringList totais(const TfManutContasPagar& f) {
        return {f.lbTotalPagas->text(), f.lbTotalAPagar->text(), f.lbTotalCanceladas->text(),
                f.lbTotalVencidas->text(), f.lbTotalAVencer->text()};
    }
    static void seleciona(int id) {
        ASSERT_TRUE(lista().locate(QStringLiteral("ID_CONTA_PAGAR"), id)) << id;
    }
    test::ScriptedDialogs dialogos;
};

}  // namespace

TEST_F(ListaContasPagar, FiltersByPeriodBoxesAndSupplierWithTotalsColoursAndRefusals) {
    cinco();
    TfManutContasPagar f;
    mostra(f, [&] {
        EXPECT_TRUE(f.rbDataEmissao->isChecked());
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"2", "1", "3", "4"}));
        // No late charges: what is owed is value - paid; cancelled rows add only their value.
        EXPECT_EQ(totais(f),
                  (QStringList{"R$ 90,00", "R$ 130,00", "R$ 30,00", "R$ 30,00", "R$ 100,00"}));
        EXPECT_EQ(cor(*f.dbgContasPagar, 0), QColor(139, 0, 139));
        EXPECT_EQ(cor(*f.dbgContasPagar, 1), QColor());
        EXPECT_EQ(cor(*f.dbgContasPagar, 2), QColor(0, 128, 0));
        EXPECT_EQ(cor(*f.dbgContasPagar, 3), QColor(Qt::red));
        test::fotografa(f, QStringLiteral("contas_pagar"));

        for (TCheckBoxZk* c : {f.cbAbertos, f.cbCancelados, f.cbQuitados}) c->click();
        EXPECT_TRUE(lista().isEmpty());
        EXPECT_EQ(totais(f), QStringList(5, QStringLiteral("R$ 0,00")));
        for (TCheckBoxZk* c : {f.cbAbertos, f.cbCancelados, f.cbQuitados}) c->click();

        // By the last payment's date: never the instalments without one.
        f.findChild<TRadioButtonZk*>(QStringLiteral("rbDataUltimoPagamento"))->click();
        f.btnFiltrar->click();
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"2", "3", "4"}));
        f.rbDataVencimento->click();
        f.edCodFor->setText(QStringLiteral("60"));
        f.btnFiltrar->click();
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"5"}));
        f.edCodFor->clear();

        // A date that is none is refused and the rows stay.
        f.edDataFinal->setText(QStringLiteral("31/02/2025"));
        f.btnFiltrar->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Data inválida."));
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"5"}));

        f.edDocumento->setText(QStringLiteral("NF-3"));
        f.btnBDocumento->click();
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"3"}));
        f.edLancamento->setText(QStringLiteral("77"));
        f.btnBLancamento->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Nenhuma conta a pagar lançada com esse número de lançamentos "
                                 "foi encontrado no sitema."));

        // Paying a paid or cancelled one is refused before any screen.
        f.edLancamento->setText(QStringLiteral("3"));
        f.btnBLancamento->click();
        f.btnQuitar->setEnabled(true);
        f.btnQuitar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Lançamento de contas a pagar já quitado, não é possível quitar "
                                 "um lançamento mais de uma vez."));
    });
}

TEST_F(ListaContasPagar, ReminderShowsOnlyOpenInstalmentsByDueDate) {
    cinco();
    auto& f = TfManutContasPagar::instancia();
    f.Modulo = QStringLiteral("Inicializacao");
    mostra(f, [&] {
        EXPECT_TRUE(f.rbDataVencimento->isChecked());
        EXPECT_FALSE(f.cbQuitados->isChecked());
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"2", "5", "1"}));
        EXPECT_FALSE(f.btnExcluirPagamento->isVisible());
        EXPECT_FALSE(f.btnNovoVarias->isVisible());
    });
    f.preparaManutencao();
    mostra(f, [&] { EXPECT_TRUE(f.btnExcluirPagamento->isVisible()); });
    delete &f;
}

TEST_F(ListaContasPagar, CancelDeleteAndDeleteOnePaymentThroughTheButtons) {
    parcela({.id = 10, .emissao = -1, .vencimento = 5, .valor = "100", .pago = "70"});
    parcela({.id = 11, .emissao = -1, .vencimento = 5, .valor = "100", .pago = "100"});
    const auto pagamento = [](int id, int conta, const char* valor, const char* forma) {
        sql(QStringLiteral("INSERT INTO pagamentos_contas_pagar (id_pagamento_conta_pagar, "
                           "id_conta_pagar, data, valor, forma_pagamento) VALUES (%1, %2, "
                           "CURRENT_DATE, %3, '%4')")
                .arg(id)
                .arg(conta)
                .arg(QLatin1String(valor), QLatin1String(forma)));
    };
    pagamento(1, 10, "40", "CAI");
    pagamento(2, 10, "30", "CHE");
    pagamento(3, 11, "100", "CHE");
    sql(
        QStringLiteral("INSERT INTO caixa (id_caixa, data, valor, dc, modulo, id_modulo) VALUES "
                       "(1, CURRENT_DATE, 40, 'D', 'CPAGA', 10)"));
    sql(
        QStringLiteral("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, data, valor, "
                       "situacao, modulo, id_modulo) VALUES (1, 1, CURRENT_DATE, 30, 'A', "
                       "'CPAGA', 10)"));
    // The one cheque that paid several instalments.
    sql(
        QStringLiteral("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, data, valor, "
                       "situacao, modulo) VALUES (2, 2, CURRENT_DATE, 300, 'A', 'CPAGA')"));
    TfManutContasPagar f;
    mostra(f, [&] {
        // One payment of the single shared cheque: the warning, the cheque kept.
        seleciona(11);
        dialogos.onModal([&](QDialog&) {
            TfExclusaoPagamentosContasPagar& e = *f.exclusaoPagamentos;
            EXPECT_EQ(coluna(*e.CdsPagamentosContasPagar, "FORMA_PAGAMENTO_EXTENSO"),
                      (QStringList{"Cheque"}));
            test::fotografa(e, QStringLiteral("exclusao_pagamentos"));
            e.btnExcluir->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Pagamento excluído com sucesso! O cheque emitido não foi "
                                     "encontrado, provavelmente o cheque emitido foi excluído ou "
                                     "várias parcelas foram quitadas utilizando apenas um cheque "
                                     "emitido."));
            e.btnFechar->click();
        });
        f.btnExcluirPagamento->click();
        EXPECT_EQ(linhas(QStringLiteral("cheques_emitidos WHERE id_cheque_emitido = 2")), 1);
        seleciona(11);
        EXPECT_EQ(lista().field(QStringLiteral("SITUACAO")).asString(), QStringLiteral("A"));
        f.btnExcluirPagamento->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Nenhum pagamento feito para nesse lançamento."));

        // Cancelling the partly paid one: its cash debit goes, its cheque is cancelled, its
        // payments stay, and the row shows it once committed.
        seleciona(10);
        f.btnCancelar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Lançamento de contas a pagar cancelado com sucesso."));
        EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
        EXPECT_EQ(escalar(QStringLiteral("SELECT situacao FROM cheques_emitidos WHERE "
                                         "id_cheque_emitido = 1"))
                      .toString(),
                  QStringLiteral("C"));
        EXPECT_EQ(linhas(QStringLiteral("pagamentos_contas_pagar")), 2);
        seleciona(10);
        EXPECT_EQ(lista().field(QStringLiteral("SITUACAO_EXTENSO")).asString(),
                  QStringLiteral("Cancelado"));
        EXPECT_EQ(f.lbTotalCanceladas->text(), QStringLiteral("R$ 100,00"));

        f.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Lançamento de contas a pagar excluído com sucesso."));
        EXPECT_EQ(linhas(QStringLiteral("contas_pagar")), 1);
        EXPECT_EQ(linhas(QStringLiteral("pagamentos_contas_pagar")), 0);
        EXPECT_EQ(linhas(QStringLiteral("cheques_emitidos")), 1);

        // Deleted meanwhile on another workstation: the fixed text, and the row stays as it was.
        sql(QStringLiteral("DELETE FROM contas_pagar"));
        seleciona(11);
        f.btnCancelar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Não foi possível cancelar o lançamento de contas a pagar."));
        EXPECT_EQ(lista().field(QStringLiteral("SITUACAO")).asString(), QStringLiteral("A"));
    });

    TfPagamentosContasPagar consulta;
    EXPECT_FALSE(consulta.Mostra(11));
}

TEST_F(ListaContasPagar, NewInstalmentsRefuseBadInputsAndSaveWithDiscountsAndAdditions) {
    AMB().AMB_ContasPagar_CbNroTodo = Vencimentos::TodoDia;
    AMB().AMB_ContasPagar_NroTodo = 10;
    TfNovosLancamentosContasPagar t;
    mostra(t, [&] {
        EXPECT_EQ(t.cbNroTodo->currentIndex(), 1);
        EXPECT_EQ(t.edNroTodo->text(), QStringLiteral("10"));

        // A supplier code of no supplier or of an inactive one is refused on leaving it.
        t.edCodFor->setText(QStringLiteral("99"));
        Q_EMIT t.edCodFor->exited();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Fornecedor não cadstrado, tente outro código."));
        t.edCodFor->setText(QStringLiteral("60"));
        Q_EMIT t.edCodFor->exited();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Fornecedor inativo, um fornecedor inativo não pode gerar "
                                 "lançamentos de contas a pagar, motivo da inatividade:FECHOU"));
        EXPECT_EQ(t.edRazao->text(), QString());

        t.edDataEmissao->setText(QStringLiteral("10/03/2025"));
        t.edValorTotal->setText(QStringLiteral("R$ 10,00"));
        t.edParcelas->setText(QStringLiteral("3"));
        t.edNroTodo->clear();
        t.btnGerarParcelasClick();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O campo do dia de vencimento precisa ser preenchido."));
        EXPECT_EQ(t.DBGParcelas->rowCount(), 0);
        t.edNroTodo->setText(QStringLiteral("10"));
        t.btnGerarParcelasClick();
        // The start day is the fixed day: the first falls in the next month.
        QStringList l;
        for (int r = 0; r < 3; ++r)
            l << t.DBGParcelas->item(r, 0)->text() + u' ' + t.DBGParcelas->item(r, 3)->text();
        EXPECT_EQ(l,
                  (QStringList{"10/04/2025 R$ 3,33", "10/05/2025 R$ 3,33", "10/06/2025 R$ 3,34"}));

        // An instalment edited below zero is refused in the dialog; an addition is taken.
        t.DBGParcelas->selectRow(2);
        dialogos.onModal([&](QDialog&) {
            t.alteraParcela->edDesconto->setText(QStringLiteral("R$ 5,00"));
            t.alteraParcela->btnConfirmar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O valor da parcela não pode ficar negativo."));
            t.alteraParcela->edDesconto->setText(QStringLiteral("R$ 0,34"));
            t.alteraParcela->edAcrescimo->setText(QStringLiteral("R$ 1,00"));
            t.alteraParcela->btnConfirmar->click();
        });
        t.btnAlterarParcelaClick();
        EXPECT_EQ(t.DBGParcelas->item(2, 6)->text(), QStringLiteral("R$ 4,00"));

        // A supplier code that names none is refused at the save, nothing written.
        t.edCodFor->setText(QStringLiteral("99"));
        t.btnGravarClick();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Fornecedor não encontrado, corrija o campo "
                                                      "do fornecedor e tente novamente."));
        EXPECT_EQ(linhas(QStringLiteral("contas_pagar")), 0);
        t.edCodFor->setText(QStringLiteral("50"));
        test::fotografa(t, QStringLiteral("novos_contas_pagar"));
        t.btnGravarClick();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Lançamentos de contas a pagar gravados com sucesso."));
        EXPECT_EQ(t.DBGParcelas->rowCount(), 0);
    });
    EXPECT_EQ(
        escalar(QStringLiteral("SELECT LIST(lancamento || ':' || valor || ':' || "
                               "COALESCE(desconto, 'N') || ':' || COALESCE(acrescimo, 'N'), ' ') "
                               "FROM (SELECT * FROM contas_pagar WHERE id_fornecedor = 5 "
                               "ORDER BY numero_parcela)"))
            .toString(),
        QStringLiteral("1:3.33:0.00:0.00 2:3.33:0.00:0.00 3:3.34:0.34:1.00"));
}

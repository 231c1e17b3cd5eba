// F5 and F7 on a person's code open what the buttons beside it open: the customer's and the
// seller's codes of the receivable and the received-cheque entry forms, and the other forms with
// a person's code.
#include <QApplication>
#include <QTest>
#include <array>
#include <tuple>

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "finance/cheques_cards/uDadosChequesEmitidos.h"
#include "finance/cheques_cards/uDadosChequesRecebidos.h"
#include "finance/payables/uQuitaVariasContasPagar.h"
#include "finance/receivables/uDadosContasReceber.h"
#include "finance/receivables/uManutRecibosClientes.h"
#include "finance/receivables/uQuitaVariasContasReceber.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/support/ScriptedDialogs.h"

using namespace fin;

namespace {

class TeclasCliente : public Financeiro {
protected:
    // Each key typed in its field of the shown form, and the window it opened (none: nullptr);
    // then the customer's search button switched off, its key opening nothing nor reaching the
    // field.
    template <class F>
    void confere() {
        F f;
        f.Operacao = QStringLiteral("Novo");
        dialogos.onModal([&](QDialog&) {
            const struct {
                TEditZk* campo;
                Qt::Key tecla;
                const char* abre;
            } casos[] = {{f.edCodCli, Qt::Key_F5, "TfManutClientes"},
                         {f.edCodCli, Qt::Key_F7, "TfDadosClientes"},
                         {f.edCodVen, Qt::Key_F5, "TfManutVendedores"},
                         {f.edCodVen, Qt::Key_F7, nullptr}};
            for (const auto& c : casos) {
                SCOPED_TRACE(c.tecla == Qt::Key_F5 ? "F5" : "F7");
                const size_t antes = dialogos.modalClasses.size();
                c.campo->setFocus();
                QTest::keyClick(c.campo, c.tecla);
                if (!c.abre) {
                    EXPECT_EQ(dialogos.modalClasses.size(), antes);
                    continue;
                }
                ASSERT_EQ(dialogos.modalClasses.size(), antes + 1);
                EXPECT_EQ(dialogos.modalClasses.back(), QLatin1String(c.abre));
            }
            f.btnBCli->setEnabled(false);
            f.edCodCli->setText(QStringLiteral("70"));
            const size_t antes = dialogos.modalClasses.size();
            QTest::keyClick(f.edCodCli, Qt::Key_F5);
            EXPECT_EQ(dialogos.modalClasses.size(), antes);
            EXPECT_EQ(f.edCodCli->text(), QStringLiteral("70"));
            f.btnFechar->click();
        });
        f.showModal();
    }
    test::ScriptedDialogs dialogos;
};

}  // namespace

TEST_F(TeclasCliente, ReceivableFormKeysOpenTheListsAndANewCustomer) {
    confere<TfDadosContasReceber>();
}

TEST_F(TeclasCliente, ReceivedChequeFormKeysOpenTheListsAndANewCustomer) {
    confere<TfDadosChequesRecebidos>();
}

// An inactive or blocked customer or seller left in its code is refused in the form's own words,
// the name left empty and the focus back in the code; an active one shows its name.
TEST_F(TeclasCliente, InactiveOrBlockedPeopleAreRefusedInEachFormsWords) {
    sql(
        QStringLiteral("INSERT INTO clientes (id_cliente, codigo, nome, ativo_inativo_bloqueado, "
                       "motivo_inatividade, motivo_bloqueado) VALUES (8, 71, 'IVO', 'I', "
                       "'MUDOU', NULL)"));
    sql(
        QStringLiteral("INSERT INTO clientes (id_cliente, codigo, nome, ativo_inativo_bloqueado, "
                       "motivo_inatividade, motivo_bloqueado) VALUES (9, 72, 'BRUNO', 'B', NULL, "
                       "'DEVE')"));
    sql(QStringLiteral(
        "INSERT INTO vendedores (id_vendedor, codigo, nome, ativo_inativo_bloqueado, "
        "motivo_inatividade) VALUES (4, 31, 'IARA', 'I', 'SAIU')"));
    sql(QStringLiteral(
        "INSERT INTO vendedores (id_vendedor, codigo, nome, ativo_inativo_bloqueado, "
        "motivo_bloqueado) VALUES (5, 32, 'BETH', 'B', 'FALTA')"));
    // The refusals as each form words them: inactive and blocked customer, then seller.
    const auto confere = [&](auto& f, const std::array<const char*, 4>& diz) {
        SCOPED_TRACE(f.metaObject()->className());
        f.Operacao = QStringLiteral("Novo");
        const struct {
            TEditZk *codigo, *nome;
            const char *digitado, *diz, *nome_;
        } casos[] = {
            {f.edCodCli, f.edNomeCli, "71", diz[0], ""},
            {f.edCodCli, f.edNomeCli, "72", diz[1], ""},
            {f.edCodCli, f.edNomeCli, "99", "Cliente não cadastrado, tente outro código.", ""},
            {f.edCodCli, f.edNomeCli, "70", "", "BETO"},
            {f.edCodVen, f.edNomeVen, "31", diz[2], ""},
            {f.edCodVen, f.edNomeVen, "32", diz[3], ""},
            {f.edCodVen, f.edNomeVen, "30", "", "ANA"},
        };
        dialogos.onModal([&](QDialog&) {
            for (const auto& c : casos) {
                SCOPED_TRACE(c.digitado);
                dialogos.clear();
                c.codigo->setFocus();
                c.codigo->setText(QLatin1String(c.digitado));
                f.edDocumento->setFocus();
                EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(c.diz));
                EXPECT_EQ(c.nome->text(), QString::fromUtf8(c.nome_));
                EXPECT_EQ(QApplication::focusWidget() == c.codigo, *c.diz != 0);
                c.codigo->clear();
            }
            f.btnFechar->click();
        });
        f.showModal();
    };
    TfDadosContasReceber receber;
    confere(receber,
            {"O cliente está inativo, um cliente inativo não pode gerar lançamentos de contas a "
             "receber, motivo da inatividade:MUDOU",
             "O cliente está bloqueado, um cliente bloqueado não pode gerar lançamentos de contas "
             "a receber, motivo do bloqueio:DEVE",
             "O vendedor/funcionário está inativo, um vendedor/funcionário inativo não pode gerar "
             "lançamentos de contas a receber, motivo da inatividade: SAIU",
             "O vendedor/funcionário está bloqueado, um vendedor/funcionário bloqueado não pode "
             "gerar lançamentos de contas a receber, motivo da bloqueio: FALTA"});
    TfDadosChequesRecebidos cheque;
    confere(cheque,
            {"O cliente está inativo, um cliente inativo não pode gerar lançamentos de cheques "
             "recebidos, motivo da inatividade:MUDOU",
             "O cliente está bloqueado, um cliente bloqueado não pode gerar cheques recebidos, "
             "motivo do bloqueio:DEVE",
             "O vendedor/funcionário está inativo, um vendedor/funcionário inativo não pode gerar "
             "novos lançamentos de cheque, motivo da inatividade: SAIU",
             "O vendedor/funcionário está bloqueado, um vendedor/funcionário bloqueado não pode "
             "gerar novos lançamentos de cheque, motivo da bloqueio: FALTA"});
}

// The issued-cheque and receipt forms (F5 and F7 on the code) and the several-instalment settle
// screens (F5 on the person's code and on the document): each key typed in its field opens the
// same window as a click on its button.
TEST_F(TeclasCliente, KeysOnOtherFormsOpenWhatTheirButtonsOpen) {
    using Caso = std::tuple<TEditZk*, Qt::Key, QAbstractButton*>;
    const auto confere = [&](ui::FormBase& f, std::initializer_list<Caso> casos) {
        SCOPED_TRACE(f.metaObject()->className());
        dialogos.onModal([&](QDialog&) {
            for (const auto& [campo, tecla, botao] : casos) {
                SCOPED_TRACE(campo->objectName().toStdString() +
                             (tecla == Qt::Key_F5 ? " F5" : " F7"));
                ASSERT_TRUE(botao->isEnabled());
                campo->setFocus();
                const QString pelaTecla =
                    dialogos.abertoPor([&] { QTest::keyClick(campo, tecla); });
                EXPECT_FALSE(pelaTecla.isEmpty());
                EXPECT_EQ(pelaTecla, dialogos.abertoPor([&] { botao->click(); }));
            }
            f.close();
        });
        f.showModal();
    };
    TfDadosChequesEmitidos cheque;
    confere(cheque, {{cheque.edCodFor, Qt::Key_F5, cheque.btnBFor},
                     {cheque.edCodFor, Qt::Key_F7, cheque.btnNFor}});
    TfDadosRecibosClientes recibo;
    recibo.Operacao = QStringLiteral("Novo");
    confere(recibo, {{recibo.edCodCli, Qt::Key_F5, recibo.btnBCli},
                     {recibo.edCodCli, Qt::Key_F7, recibo.btnNCli}});
    TfQuitaVariasContasPagar pagar;
    confere(pagar, {{pagar.edCodPessoa, Qt::Key_F5, pagar.btnBPessoa},
                    {pagar.edDocumento, Qt::Key_F5, pagar.btnBPessoa}});
    TfQuitaVariasContasReceber receber;
    confere(receber, {{receber.edCodPessoa, Qt::Key_F5, receber.btnBPessoa},
                      {receber.edDocumento, Qt::Key_F5, receber.btnBPessoa}});
}

// The several-instalment screens: a person's code typed over and back (the name emptied the
// moment it changed) is looked up again on leaving, its name and instalments shown, though the
// code reads as it did when the field was entered.
TEST_F(TeclasCliente, SeveralInstalmentsLookTheCodeUpAgainAfterItWasTypedOver) {
    sql(QStringLiteral(
        "INSERT INTO fornecedores (id_fornecedor, codigo, razao) VALUES (5, 50, 'FORNECE')"));
    sql(
        QStringLiteral("INSERT INTO contas_receber (id_conta_receber, lancamento, id_cliente, "
                       "valor, situacao, data_emissao, data_vencimento) VALUES (1, 1, 7, 40, "
                       "'A', CURRENT_DATE, CURRENT_DATE)"));
    sql(
        QStringLiteral("INSERT INTO contas_pagar (id_conta_pagar, lancamento, id_fornecedor, "
                       "valor, situacao, data_emissao, data_vencimento) VALUES (1, 1, 5, 40, "
                       "'A', CURRENT_DATE, CURRENT_DATE)"));
    TfQuitaVariasContasReceber receber;
    TfQuitaVariasContasPagar pagar;
    const struct {
        finance::TfQuitaVarias& f;
        const char *codigo, *nome;
    } casos[] = {{receber, "70", "BETO"}, {pagar, "50", "FORNECE"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.f.metaObject()->className());
        dialogos.onModal([&](QDialog&) {
            c.f.edCodPessoa->setFocus();
            QTest::keyClicks(c.f.edCodPessoa, QLatin1String(c.codigo));
            c.f.edValor->setFocus();
            EXPECT_EQ(c.f.edNomePessoa->text(), QLatin1String(c.nome));
            c.f.edCodPessoa->setFocus();
            QTest::keyClick(c.f.edCodPessoa, Qt::Key_End);
            QTest::keyClick(c.f.edCodPessoa, Qt::Key_Backspace);
            EXPECT_TRUE(c.f.edNomePessoa->text().isEmpty());
            QTest::keyClicks(c.f.edCodPessoa, QString(QLatin1String(c.codigo)).right(1));
            c.f.edValor->setFocus();
            EXPECT_EQ(c.f.edNomePessoa->text(), QLatin1String(c.nome));
            EXPECT_EQ(c.f.edValorTotal->text(), QStringLiteral("R$ 40,00"));
            c.f.close();
        });
        c.f.showModal();
    }
}

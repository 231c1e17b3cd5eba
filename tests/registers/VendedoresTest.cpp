/*
 * Drives the seller list and its entry form as a user would and checks what reaches the vendedores
 * table, the messages and the log. Work on the screens runs in nested callbacks: naLista receives
 * the code to run on the list, and naEntrada takes a list button and hands over the entry form it
 * leads to. Checks on the form belong in the inner callback, checks on the list in the outer one,
 * and the stored rows are read after both have returned. The picker and the static lookups used by
 * other modules are tested on the same two seeded sellers.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <optional>

#include "core/Funcoes.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "registers/Vendedores.h"
#include "tests/registers/Registros.h"

using namespace test;

namespace {

// Fixture with two sellers: ANA, active with code 1, and BRUNO, inactive with code 7. BRUNO's key
// (2) differs from his code (7), so a mix-up of the two shows in the tests that look him up.
class Vendedores : public RegistroTeste {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the inserts below already use what it
        // prepares.
        RegistroTeste::SetUp();
        insere(
            QStringLiteral("INSERT INTO vendedores (id_vendedor, codigo, nome, telefone, "
                           "ativo_inativo_bloqueado) VALUES (1, 1, 'ANA', '1111', 'A')"));
        insere(
            QStringLiteral("INSERT INTO vendedores (id_vendedor, codigo, nome, "
                           "ativo_inativo_bloqueado, motivo_inatividade) VALUES (2, 7, 'BRUNO', "
                           "'I', 'FERIAS')"));
    }
    // Finds the situation combo box by its object name, so renaming the widget makes this return
    // null and the tests that dereference it crash.
    QComboBox* situacao(cadastro::TfDadosCadastro& d) {
        return d.findChild<QComboBox*>(QStringLiteral("cbAtivo_inativo_bloqueado"));
    }
    // Built with the fixture, before SetUp inserts the sellers, and destroyed before the base
    // class part.
    TfManutVendedores lista;
};

}  // namespace

// The codes run 8, 9, 10: the highest seeded code is 7, so the form offers 8; that one is taken
// during the entry, so the save stores 9, and the cleared form then offers 10.
TEST_F(Vendedores, NewSellerTakesTheNextCodeWhenItsOwnWasTakenAndStoresOnlyTheChosenReason) {
    naLista(lista, [&] {
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Inclusão de Vendedores/Funcionários"));
            EXPECT_EQ(d.edCodigo->text(), QStringLiteral("8"));
            EXPECT_EQ(d.edit(QStringLiteral("salario"))->text(), QStringLiteral("R$ 0,00"));
            EXPECT_EQ(situacao(d)->currentText(), QStringLiteral("ATIVO"));
            // Typed in lower case on purpose: the list and the log below expect CARLA.
            d.edit(QStringLiteral("nome"))->setText(QStringLiteral("carla"));
            d.edit(QStringLiteral("salario"))->setText(QStringLiteral("1.234,56"));
            d.edit(QStringLiteral("data_admissao"))->setText(QStringLiteral("02/03/2024"));
            // Index 2 is the blocked situation, stored as B; index 0 is the active one. Choosing
            // it swaps which reason field is shown.
            situacao(d)->setCurrentIndex(2);
            EXPECT_TRUE(d.edit(QStringLiteral("motivo_bloqueado"))->isVisibleTo(&d));
            EXPECT_FALSE(d.edit(QStringLiteral("motivo_inatividade"))->isVisibleTo(&d));
            d.edit(QStringLiteral("motivo_bloqueado"))->setText(QStringLiteral("DIVIDA"));
            // Takes code 8 straight in the table while the form is still open with 8 on it, as
            // another workstation would.
            insere(QStringLiteral(
                "INSERT INTO vendedores (id_vendedor, codigo, nome) VALUES (3, 8, 'OUTRO')"));
            d.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Vendedor/funcionário cadastrado com sucesso, o código 8 que "
                                     "foi digitado já estava sendo utilizado por outro "
                                     "vendedor/funcionário, o sistema gerou automaticamente um "
                                     "novo código para o novo vendedor/funcionário cadastrado, "
                                     "o código 9."));
            // Cleared for the next one, with no date: stored as NULL.
            EXPECT_EQ(d.edCodigo->text(), QStringLiteral("10"));
            d.edit(QStringLiteral("nome"))->setText(QStringLiteral("DANI"));
            d.btnGravarClick();
            EXPECT_EQ(d.lbStatus()->text(),
                      QStringLiteral("Vendedor/funcionário cadastrado com sucesso."));
        });
        // OUTRO is absent although it is in the table: it was inserted behind the screen's back,
        // and the list shows the rows it had plus the two saved through the form.
        EXPECT_EQ(listados(lista, QStringLiteral("NOME")),
                  (QStringList{QStringLiteral("ANA"), QStringLiteral("BRUNO"),
                               QStringLiteral("CARLA"), QStringLiteral("DANI")}));
    });
    db::Query q(
        QStringLiteral("SELECT salario, data_admissao, ativo_inativo_bloqueado, "
                       "motivo_inatividade, motivo_bloqueado FROM vendedores WHERE codigo = 9"));
    q.exec();
    ASSERT_TRUE(q.next());
    // The scaled integer carries four decimal places: 1234,56 × 10000 = 12345600.
    EXPECT_EQ(q.value(0).toCurrency(), db::Currency::fromScaled(12345600));
    EXPECT_EQ(q.value(1).toDate(), QDate(2024, 3, 2));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("B"));
    EXPECT_EQ(q.value(3).toString(), QString());
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("DIVIDA"));
    q.close();
    EXPECT_TRUE(db::Query(QStringLiteral("SELECT data_admissao FROM vendedores WHERE codigo = 10"))
                    .scalar()
                    .isNull());
    // Two entries for three new rows, as the direct insert of OUTRO goes past the form and its
    // log.
    EXPECT_EQ(
        logs(),
        (QStringList{QStringLiteral("NOVO VENDEDOR/FUNCIONÁRIO CADASTRADO, CÓDIGO:9 NOME:CARLA"),
                     QStringLiteral("NOVO VENDEDOR/FUNCIONÁRIO CADASTRADO, CÓDIGO:10 NOME:DANI")}));
}

TEST_F(Vendedores, ChangeBackToActiveEmptiesBothReasonsAndLogsByCode) {
    naLista(lista, [&] {
        // The button below works on the current row, so the list must stand on BRUNO first. A
        // failed ASSERT in a lambda leaves just that lambda, and the checks after it still run.
        ASSERT_TRUE(lista.grid->dataSet()->locate(QStringLiteral("NOME"), QStringLiteral("BRUNO")));
        naEntrada(lista.btnAlterar, [&](cadastro::TfDadosCadastro& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Alteração de Vendedor/Funcionário"));
            EXPECT_EQ(situacao(d)->currentText(), QStringLiteral("INATIVO"));
            EXPECT_EQ(d.edit(QStringLiteral("motivo_inatividade"))->text(),
                      QStringLiteral("FERIAS"));
            // A taken code is told but kept while changing; the save renumbers it.
            d.edCodigo->setText(QStringLiteral("1"));
            saiDe(d.edCodigo);
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("O código digitado pertence a outro "
                                                          "vendedor/funcionário já cadastrado, "
                                                          "tente outro código."));
            EXPECT_EQ(d.edCodigo->text(), QStringLiteral("1"));
            // BRUNO's own code goes back before saving, so the save keeps 7 and the log line can
            // name it.
            d.edCodigo->setText(QStringLiteral("7"));
            situacao(d)->setCurrentIndex(0);
            d.btnGravarClick();
        });
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Vendedor/funcionário alterado com sucesso."));
        // The list shows the change without a query.
        ASSERT_TRUE(lista.grid->dataSet()->locate(QStringLiteral("NOME"), QStringLiteral("BRUNO")));
        EXPECT_EQ(
            lista.grid->dataSet()->field(QStringLiteral("ATIVO_INATIVO_BLOQUEADO")).asString(),
            QStringLiteral("A"));
    });
    db::Query q(
        QStringLiteral("SELECT ativo_inativo_bloqueado, motivo_inatividade, "
                       "motivo_bloqueado FROM vendedores WHERE id_vendedor = 2"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("A"));
    EXPECT_EQ(q.value(1).toString(), QString());
    EXPECT_EQ(q.value(2).toString(), QString());
    q.close();
    EXPECT_EQ(logs(), QStringList{QStringLiteral("VENDEDOR/FUNCIONÁRIO CÓDIGO:7 ALTERADO.")});
}

TEST_F(Vendedores, PickerListsInactiveSellersInRedAndHandsBackTheCode) {
    std::optional<QString> escolhido;
    // The handler has to be registered before busca, which blocks while the list is open as a
    // dialog. The click on the select button inside it ends the dialog and lets busca return the
    // code.
    dialogos.onModal([&](QDialog&) {
        EXPECT_FALSE(lista.btnNovo->isVisibleTo(&lista));
        ASSERT_TRUE(lista.grid->dataSet()->locate(QStringLiteral("NOME"), QStringLiteral("BRUNO")));
        const QAbstractItemModel* m = lista.grid->model();  // ANA, then BRUNO
        // ANA is active and has no colour of her own, so the role yields an invalid value and the
        // grid's default applies.
        EXPECT_FALSE(m->index(0, 1).data(Qt::ForegroundRole).isValid());
        EXPECT_EQ(m->index(1, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
        lista.btnSelecionar->click();
    });
    escolhido = lista.busca(QStringLiteral("Vendas"));
    EXPECT_EQ(escolhido, QStringLiteral("7"));
}

// Code 99 belongs to nobody. Each lookup answers that in its own form: an empty name, a list that
// still holds two empty strings, and a result that tests as false.
TEST_F(Vendedores, LookupsOfOtherModules) {
    EXPECT_EQ(TdmVendedores::RetornaNomeVendedor(7), QStringLiteral("BRUNO"));
    EXPECT_EQ(TdmVendedores::RetornaNomeVendedor(99), QString());
    EXPECT_EQ(TdmVendedores::RetornaCodigoNomeVendedor(1),
              (QStringList{QStringLiteral("1"), QStringLiteral("ANA")}));
    EXPECT_EQ(TdmVendedores::RetornaCodigoNomeVendedor(99), (QStringList{QString(), QString()}));
    const auto v = TdmVendedores::SQLVendedorPorCodigo(7);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->value(QStringLiteral("ATIVO_INATIVO_BLOQUEADO")).toString(), QStringLiteral("I"));
    EXPECT_FALSE(TdmVendedores::SQLVendedorPorCodigo(99));
}

// The salary typed by keys and saved without leaving its field: thousands separators are read
// as typed; what is no amount is refused with a message, never saved as zero or as another
// amount.
TEST_F(Vendedores, SalaryTypedWithThousandsSeparatorsIsReadAsTyped) {
    // Expected amounts are written without thousands separators and with a decimal comma; nullopt
    // marks a text that must be refused. A dot counts as a separator only before three digits, so
    // 2.500 is 2500 while 2.5 and 25.00 are refused.
    const struct {
        const char* digitado;
        std::optional<const char*> gravado;
    } casos[] = {
        {"2.500", "2500"},          {"2.500,00", "2500"},
        {"1.500,50", "1500,50"},    {"12.345.678,9", "12345678,9"},
        {"1500,5", "1500,5"},       {"2.5", std::nullopt},
        {"1,500,50", std::nullopt}, {"25.00", std::nullopt},
    };
    naLista(lista, [&] {
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            for (const auto& caso : casos) {
                SCOPED_TRACE(caso.digitado);
                // Read before saving, because a successful save clears the form and moves it to
                // the next code. After a refusal the code stays, and the next case uses it.
                const QString codigo = d.edCodigo->text();
                d.edit(QStringLiteral("nome"))->setText(QStringLiteral("CARLA"));
                TEditZk* salario = d.edit(QStringLiteral("salario"));
                // A refused text stays in the field, so without this the next keys would be added
                // to it.
                salario->clear();
                QTest::keyClicks(salario, QString::fromLatin1(caso.digitado));
                EXPECT_EQ(salario->text(), QString::fromLatin1(caso.digitado));
                d.btnGravarClick();
                // A refused save leaves no row with this code, and the query then gives null.
                const db::Value gravado =
                    db::Query(QStringLiteral("SELECT salario FROM vendedores WHERE codigo = ") +
                              codigo)
                        .scalar();
                if (caso.gravado) {
                    EXPECT_EQ(gravado.toCurrency(),
                              *db::Currency::parse(QString::fromLatin1(*caso.gravado)));
                } else {
                    EXPECT_TRUE(gravado.isNull());
                    EXPECT_EQ(dialogos.lastText(),
                              core::MensagemValorInvalido(QStringLiteral("Salário")));
                    EXPECT_EQ(salario->text(), QString::fromLatin1(caso.digitado));
                }
            }
        });
    });
}

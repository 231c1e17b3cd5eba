/*
 * Drives the supplier register through its list and entry forms: duplicate and invalid CPF/CNPJ,
 * the settings that govern those checks, empty bank and group, refused deletes, filters, and
 * handing a code back to a caller. The fixture starts with one bank, one group and two suppliers,
 * ACME LTDA with code 1 and NOVA ERA with code 2; the row counts and the next code, 3, depend on
 * them. Modal forms run handlers that were registered beforehand. Messages are checked together
 * with the table, as a right message alone does not show what was stored.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include "core/ambiente/Cadastros.h"
#include "core/ambiente/Codigos.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/RadioButtonZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "registers/Fornecedores.h"
#include "tests/registers/Registros.h"

using namespace test;

namespace {

// Expected twice for the same number: when the field is left and again when the form is saved.
const QString kRepetido =
    QStringLiteral("Já existe um fornecedor com esse mesmo CPF/CNPJ cadastrado.");

class Fornecedores : public RegistroTeste {
protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        insere(QStringLiteral(
            "INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO DO BRASIL')"));
        insere(
            QStringLiteral("INSERT INTO grupos_fornecedores (id_grupo_fornecedores, descricao) "
                           "VALUES (1, 'PECAS')"));
        // The CNPJ and the phone are stored with punctuation, and the phone sits in telefone2, so
        // the duplicate and filter tests must match them from bare digits.
        insere(QStringLiteral(
            "INSERT INTO fornecedores (id_fornecedor, codigo, razao, cnpj, telefone2, "
            "ativo_inativo_bloqueado) VALUES (1, 1, 'ACME LTDA', '11.222.333/0001-81', "
            "'(11) 3333-4444', 'A')"));
        // A CNPJ with letters, which rules out comparing digits alone.
        insere(
            QStringLiteral("INSERT INTO fornecedores (id_fornecedor, codigo, razao, cnpj, "
                           "ativo_inativo_bloqueado) "
                           "VALUES (2, 2, 'NOVA ERA', '12.ABC.345/01DE-35', 'A')"));
    }
    // Looks the combo up by its object name and gives null if the form has no such child. Index 1
    // is the inactive status, stored as "I".
    static QComboBox* situacao(cadastro::TfDadosCadastro& d) {
        return d.findChild<QComboBox*>(QStringLiteral("cbAtivo_inativo_bloqueado"));
    }
    // A new supplier with the name and CPF/CNPJ, saved from the open entry form.
    void grava(cadastro::TfDadosCadastro& d, const char* razao, const char* cnpj) {
        // Sets just these two fields and leaves the rest as the form has them. It does not itself
        // fire the exit of the CNPJ field, so the checks at saving are put to the test on their
        // own.
        d.edit(QStringLiteral("razao"))->setText(QLatin1String(razao));
        d.edit(QStringLiteral("cnpj"))->setText(QLatin1String(cnpj));
        d.btnGravarClick();
    }
    // Constructed with the fixture, before SetUp has inserted the suppliers.
    TfManutFornecedores lista;
};

}  // namespace

// Punctuation and letter case do not count: "12abc34501de35" is the same document as the stored
// 12.ABC.345/01DE-35. Both seeded suppliers are tried, one with digits alone and one with letters.
TEST_F(Fornecedores, SameCnpjWithOrWithoutPunctuationIsOneSupplier) {
    naLista(lista, [&] {
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            for (const char* cnpj : {"11222333000181", "12abc34501de35"}) {
                SCOPED_TRACE(cnpj);
                // The comparison below is with the full list of messages, so those of the previous
                // round must go first.
                dialogos.clear();
                d.edit(QStringLiteral("cnpj"))->setText(QLatin1String(cnpj));
                saiDe(d.edit(QStringLiteral("cnpj")));
                EXPECT_EQ(dialogos.texts(), QStringList{kRepetido});
                // The warning on leaving the field does not block anything by itself; the save has
                // to refuse again.
                grava(d, "OUTRA", cnpj);
                EXPECT_EQ(dialogos.lastText(), kRepetido);
            }
            // An empty CPF/CNPJ is never a duplicate.
            grava(d, "SEM DOCUMENTO", "");
            EXPECT_EQ(d.lbStatus()->text(), QStringLiteral("Fornecedor cadastrado com sucesso."));
        });
        // Changing a supplier keeps its own CNPJ.
        ASSERT_TRUE(
            lista.grid->dataSet()->locate(QStringLiteral("RAZAO"), QStringLiteral("ACME LTDA")));
        // Saved without changes: the search for duplicates must leave out the supplier being
        // changed, or no supplier with a CNPJ could be saved again.
        naEntrada(lista.btnAlterar, [&](cadastro::TfDadosCadastro& d) { d.btnGravarClick(); });
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Fornecedor alterado com sucesso."));
    });
    // The two seeded suppliers and SEM DOCUMENTO; the refused saves stored nothing.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM fornecedores")), 3);
}

// Three settings act on the same field: whether the number is checked, whether it is required, and
// whether a repeated one is allowed. The cases switch them while the entry form stays open, so the
// save must use their current values.
TEST_F(Fornecedores, SettingsDecideTheCnpjChecks) {
    struct Caso {
        // The first three hold "S" or "N" and are turned into bool by LeCodigo, in the order
        // check, required, repeated allowed.
        const char *checar, *obrigatorio, *repetido, *cnpj;
        QString recusa;  // empty: saved
    };
    const QString invalido = QStringLiteral("CPF/CNPJ inválido, digite um CPF/CNPJ válido.");
    // The first number differs from the valid 11.222.333/0001-81 in its last check digit alone.
    // With the check off, free text is stored. An empty number is refused when required. ACME's
    // own number passes when repeats are allowed, and the last case is a CPF of 11 digits,
    // accepted by the same check.
    const Caso casos[] = {
        {"S", "N", "N", "11.222.333/0001-82", invalido},
        {"N", "N", "N", "QUALQUER COISA", {}},
        {"N", "S", "N", "",
         QStringLiteral("O campo do CPF/CNPJ precisa ser preenchido, digite um CPF/CNPJ válido.")},
        {"S", "N", "S", "11.222.333/0001-81", {}},  // repeated suppliers allowed: no duplicate test
        {"S", "N", "N", "529.982.247-25", {}},
    };
    naLista(lista, [&] {
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            for (const Caso& c : casos) {
                SCOPED_TRACE(c.cnpj);
                AmbCadastros().AMB_Fornecedores_ChecarCNPJ =
                    LeCodigo<bool>(QLatin1String(c.checar));
                AmbCadastros().AMB_Fornecedores_CNPJObrigatorio =
                    LeCodigo<bool>(QLatin1String(c.obrigatorio));
                AmbCadastros().AMB_Fornecedores_FornecedorRepetido =
                    LeCodigo<bool>(QLatin1String(c.repetido));
                // Without this, a refusal from the case before would still be listed and fail a
                // case that should save in silence.
                dialogos.clear();
                d.lbStatus()->clear();
                // Counted anew for each case, because the cases that save add a row.
                const qint64 antes = conta(QStringLiteral("SELECT COUNT(*) FROM fornecedores"));
                grava(d, "TESTE", c.cnpj);
                if (c.recusa.isEmpty()) {
                    // A successful save opens no dialog; if one does appear, its text is added to
                    // the failure output.
                    EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.lastText().toStdString();
                    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM fornecedores")),
                              antes + 1);
                } else {
                    EXPECT_EQ(dialogos.lastText(), c.recusa);
                    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM fornecedores")), antes);
                }
            }
        });
    });
}

// One supplier is entered with the bank and group untouched, then changed to inactive with a
// reason and a group. The row is read back from the table at the end, so the values seen are the
// result of both saves.
TEST_F(Fornecedores, NoBankNoGroupStoreNullAndTheListShowsTheNewStatus) {
    naLista(lista, [&] {
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Inclusão de Fornecedores"));
            // The two combos mark "nothing chosen" differently, -1 for the bank and 0 for the
            // group, although a bank and a group exist to choose from.
            EXPECT_EQ(d.combo(QStringLiteral("id_banco"))->currentKey(), -1);
            EXPECT_EQ(d.combo(QStringLiteral("id_grupo_fornecedores"))->currentKey(), 0);
            // Mixed and lower case must reach the table unchanged in these two fields.
            d.edit(QStringLiteral("email"))->setText(QStringLiteral("Vendas@Acme.com"));
            d.edit(QStringLiteral("pix"))->setText(QStringLiteral("chave@pix.com"));
            grava(d, "BETA", "");
        });
        ASSERT_TRUE(lista.grid->dataSet()->locate(QStringLiteral("RAZAO"), QStringLiteral("BETA")));
        naEntrada(lista.btnAlterar, [&](cadastro::TfDadosCadastro& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Alteração de Fornecedor"));
            situacao(d)->setCurrentIndex(1);
            d.edit(QStringLiteral("motivo_inatividade"))->setText(QStringLiteral("FECHOU"));
            d.combo(QStringLiteral("id_grupo_fornecedores"))->setCurrentKey(1);
            d.btnGravarClick();
        });
        // The row is red at once, without a new query.
        ASSERT_TRUE(lista.grid->dataSet()->locate(QStringLiteral("RAZAO"), QStringLiteral("BETA")));
        EXPECT_EQ(
            lista.grid->dataSet()->field(QStringLiteral("ATIVO_INATIVO_BLOQUEADO")).asString(),
            QStringLiteral("I"));
    });
    db::Query q(QStringLiteral(
        "SELECT id_banco, id_grupo_fornecedores, email, pix, "
        "motivo_inatividade, motivo_bloqueado FROM fornecedores WHERE razao = 'BETA'"));
    q.exec();
    ASSERT_TRUE(q.next());
    // The -1 of the untouched combo must not reach the table, where it would refer to a bank that
    // does not exist.
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Vendas@Acme.com"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("chave@pix.com"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("FECHOU"));
    // Holds for NULL as well as for an empty text, since toString gives an empty string for both.
    EXPECT_EQ(q.value(5).toString(), QString());
    q.close();
    // Code 3 follows the seeded 1 and 2. The change is logged by code alone, without the name.
    EXPECT_EQ(
        logs(),
        (QStringList{QStringLiteral("NOVO FORNECEDOR CADASTRADO, CÓDIGO:3 RAZÃO SOCIAL/NOME:BETA"),
                     QStringLiteral("FORNECEDOR CÓDIGO 3 ALTERADO.")}));
}

// ACME LTDA gets one cash entry and two payables, NOVA ERA a single stock movement, so the second
// refusal can come from the stock link alone.
TEST_F(Fornecedores, StockMovementsStopTheDeleteLikeTheOtherLinks) {
    insere(QStringLiteral("INSERT INTO caixa (id_caixa, id_fornecedor) VALUES (1, 1)"));
    insere(
        QStringLiteral("INSERT INTO contas_pagar (id_conta_pagar, id_fornecedor) VALUES (1, 1)"));
    insere(
        QStringLiteral("INSERT INTO contas_pagar (id_conta_pagar, id_fornecedor) VALUES (2, 1)"));
    insere(QStringLiteral("INSERT INTO mov_estoque (id_mov_estoque, id_fornecedor) VALUES (1, 2)"));
    naLista(lista, [&] {
        for (const char* razao : {"ACME LTDA", "NOVA ERA"}) {
            ASSERT_TRUE(
                lista.grid->dataSet()->locate(QStringLiteral("RAZAO"), QString::fromUtf8(razao)));
            // Set again for each supplier, as each click asks for its own confirmation.
            dialogos.answer(ui::mrYes);
            lista.btnExcluir->click();
        }
        // Keeps the refusals and drops other dialog texts. Their order is that of the loop above,
        // ACME LTDA first.
        EXPECT_EQ(dialogos.texts().filter(QStringLiteral("não pode ser excluído")),
                  (QStringList{
                      QStringLiteral("O fornecedor não pode ser excluído pois está vinculado a 1 "
                                     "lançamento de caixa, 2 lançamentos de contas a pagar. "
                                     "Excluindo ou alterando o(s) vínculo(s) o fornecedor poderá "
                                     "ser excluído."),
                      QStringLiteral("O fornecedor não pode ser excluído pois está vinculado a 1 "
                                     "movimentação de estoque. Excluindo ou alterando o(s) "
                                     "vínculo(s) o fornecedor poderá ser excluído.")}));
    });
    // Both suppliers are still in the table.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM fornecedores")), 2);
}

// The filter text and the stored value are compared without punctuation or letter case, so
// "1133334444" finds the phone stored as (11) 3333-4444.
TEST_F(Fornecedores, FiltersCompareDocumentsAndPhonesByTheirDigits) {
    struct Caso {
        // Index into the list's radio buttons: in the cases below, 3 searches the document and 5
        // the phone.
        int radio;
        const char* filtro;
        QStringList razoes;
    };
    // The last case shows that an empty filter lists both suppliers. "ACME" under radio 0 must
    // give an empty list rather than fall back to a search by name.
    const Caso casos[] = {
        {3, "11222333000181", {QStringLiteral("ACME LTDA")}},
        {3, "12.abc.345/01de-35", {QStringLiteral("NOVA ERA")}},
        {5, "1133334444", {QStringLiteral("ACME LTDA")}},
        {0, "ACME", {}},
        {1, "", {QStringLiteral("ACME LTDA"), QStringLiteral("NOVA ERA")}},
    };
    naLista(lista, [&] {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.filtro);
            lista.radios[size_t(c.radio)]->setChecked(true);
            lista.edFiltro->setText(QLatin1String(c.filtro));
            lista.btnFiltrar->click();
            // Compares the whole list in order, so a supplier too many fails as well as one
            // missing.
            EXPECT_EQ(listados(lista, QStringLiteral("RAZAO")), c.razoes);
        }
    });
}

// Covers two ways in which another form obtains a supplier code: picking an existing one from the
// list, and entering a new one without opening the list.
TEST_F(Fornecedores, PickerAndNewFromOutsideHandBackTheCode) {
    // NOVA ERA is blocked first, which shows that this caller can still pick a blocked supplier.
    insere(QStringLiteral(
        "UPDATE fornecedores SET ativo_inativo_bloqueado = 'B' WHERE id_fornecedor = 2"));
    // Registered before busca is called, because busca shows the list and returns the code once
    // the selection has closed it.
    dialogos.onModal([&](QDialog&) {
        ASSERT_TRUE(
            lista.grid->dataSet()->locate(QStringLiteral("RAZAO"), QStringLiteral("NOVA ERA")));
        lista.btnSelecionar->click();
    });
    EXPECT_EQ(lista.busca(QStringLiteral("PedidosCompras")), QStringLiteral("2"));

    TfDadosFornecedores entrada;
    QString recebido;
    // Registered before novoFora, which opens the form; the save inside this handler is what gives
    // it a code to return.
    dialogos.onModal(
        [&](QDialog& d) { grava(static_cast<cadastro::TfDadosCadastro&>(d), "GAMA", ""); });
    // The new code comes back in two ways, as the return value and through the callback, and both
    // must agree.
    const auto codigo = entrada.novoFora(QStringLiteral("DadosPedidosCompras"),
                                         [&](const QString& c) { recebido = c; });
    EXPECT_EQ(codigo, QStringLiteral("3"));
    EXPECT_EQ(recebido, QStringLiteral("3"));
    const auto f = TDmFornecedores::FornecedorPorCodigo(3);
    // The result is dereferenced on the next line, so the test has to stop here if the supplier
    // was not found.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->value(QStringLiteral("RAZAO")).toString(), QStringLiteral("GAMA"));
    // An unknown code gives an empty result, which callers have to test before using it.
    EXPECT_FALSE(TDmFornecedores::FornecedorPorCodigo(99));
}

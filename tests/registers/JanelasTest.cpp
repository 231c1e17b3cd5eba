/*
 * Plays a clerk at the register windows with simulated keys and mouse clicks, then checks focus,
 * field positions, grid text, dialogs and stored rows. A modal form holds up its caller, so each
 * test hands its steps over first, through naLista and naEntrada or a handler given to
 * dialogos.onModal, and they run while the form is open. Settings and rows that a form depends on
 * go in before it opens. The fotografa calls along the way take no part in the checks.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLayout>
#include <QTest>

#include "core/Funcoes.h"
#include "core/ambiente/Cadastros.h"
#include "core/ambiente/Decimais.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/RadioButtonZk.h"
#include "platform/ui/DbGrid.h"
#include "registers/Clientes.h"
#include "registers/Contas.h"
#include "registers/Fornecedores.h"
#include "registers/Servicos.h"
#include "registers/SubgruposProdutos.h"
#include "registers/Vendedores.h"
#include "registers/uDadosClientes.h"
#include "registers/uDadosProdutos.h"
#include "registers/uManutProdutos.h"
#include "tests/registers/Registros.h"

using namespace test;

namespace {

// The registers as a clerk meets them at the window, by keyboard and mouse.
class Janelas : public RegistroTeste {};

// Tab from the code goes to the name, so a space typed in the name is a space; after a refused
// CPF a single click on "Fechar" closes the form without telling the refusal again.
TEST_F(Janelas, CustomerFormTabsFromCodeToNameAndClosesOnOneClickAfterARefusedCpf) {
    // Turned on before the form opens, so that the short CPF typed below is one the form refuses.
    AmbCadastros().AMB_Clientes_ChecarCPF = true;
    TfManutClientes lista;
    naLista(lista, [&] {
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& f) {
            auto& d = static_cast<TfDadosClientes&>(f);
            // Qt gives the keyboard focus only within an active window, so the form is activated
            // before the first check of foco().
            ativa(&d);
            ASSERT_EQ(foco(), d.edCodigo) << (foco() ? foco()->objectName().toStdString() : "");
            tecla(Qt::Key_Tab);
            EXPECT_EQ(foco(), d.ed(QStringLiteral("edNome")));
            digita("ANA MARIA ");
            EXPECT_EQ(d.ed(QStringLiteral("edNome"))->text(), QStringLiteral("ANA MARIA "));
            // Space presses a button that has the focus. An empty table shows that the blanks in
            // the name saved nothing.
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM clientes")), 0);

            d.ed(QStringLiteral("edCPF"))->setFocus();
            // A CPF has eleven digits, so 123 cannot pass. The one click that follows must both
            // leave the field and close the form.
            digita("123");
            fotografa(d, QStringLiteral("clientes_cpf"));
            QTest::mouseClick(d.btnFechar, Qt::LeftButton);
            EXPECT_FALSE(d.isVisible());
            EXPECT_EQ(dialogos.texts(), QStringList());
        });
    });
}

// A group registered with "+" from the product subgroup form is the one the new subgroup goes
// under; before, the box went blank and the save was refused.
TEST_F(Janelas, ProductSubgroupTakesTheGroupItsPlusButtonRegistered) {
    insere(QStringLiteral("INSERT INTO grupos_produtos VALUES (1, 'ALIMENTOS')"));
    TfDadosSubGruposProdutos subgrupo;
    // Handlers are nested as the windows are: the outer one plays the subgroup form, the inner one
    // the group form that its button opens. The inner handler is set before the click, since the
    // click does not return until the group form is done.
    dialogos.onModal([&](QDialog& d) {
        auto& f = static_cast<cadastro::TfDadosCadastro&>(d);
        dialogos.onModal([&](QDialog& g) {
            auto& grupo = static_cast<cadastro::TfDadosCadastro&>(g);
            grupo.edit(QStringLiteral("descricao"))->setText(QStringLiteral("BEBIDAS"));
            grupo.btnGravarClick();
            grupo.close();
        });
        QTest::mouseClick(f.botaoNovo(QStringLiteral("id_grupo_produtos")), Qt::LeftButton);
        // Two groups exist by now and ALIMENTOS comes first by description, so BEBIDAS is here
        // only if the new record was selected.
        EXPECT_EQ(f.combo(QStringLiteral("id_grupo_produtos"))->currentText(),
                  QStringLiteral("BEBIDAS"));
        fotografa(f, QStringLiteral("subgrupo_produtos_grupo_novo"));
        f.edit(QStringLiteral("descricao"))->setText(QStringLiteral("REFRIGERANTES"));
        f.btnGravarClick();
        f.close();
    });
    subgrupo.abre(cadastro::ModoEntrada::Novo);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM subgrupos_produtos s JOIN grupos_produtos "
                                   "g ON g.id_grupo_produtos = s.id_grupo_produtos WHERE "
                                   "s.descricao = 'REFRIGERANTES' AND g.descricao = 'BEBIDAS'")),
              1);
}

// A combo of another register has its new-record button beside it, doing what F7 does.
TEST_F(Janelas, NewRecordButtonsBesideCombosOpenTheOtherRegister) {
    TfDadosSubGruposProdutos subgrupo;
    TfDadosFornecedores fornecedor;
    // This local hides the helper conta() for the rest of the test, which therefore cannot run
    // count queries by that name.
    TfDadosContas conta;
    const struct {
        cadastro::TfDadosCadastro* form;
        const char* coluna;
        const char* botao;
        const char* abre;
    } casos[] = {
        {&subgrupo, "id_grupo_produtos", "btnNGrupoProdutos", "TfDadosGruposProdutos"},
        {&fornecedor, "id_banco", "btnNBanco", "TfDadosBancos"},
        {&fornecedor, "id_grupo_fornecedores", "btnNGrupo", "TfDadosGruposFornecedores"},
        {&conta, "id_banco", "btnNBanco", "TfDadosBancos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        // Class names pile up over the cases; emptying them makes entry 0 the form under test and
        // entry 1 the one its button opens.
        dialogos.modalClasses.clear();
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<cadastro::TfDadosCadastro&>(d);
            TBitBtnZk* b = f.botaoNovo(QLatin1String(c.coluna));
            // Stops this lambda alone on a null button. Nothing is clicked then, and the size
            // check after abre ends the test.
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->objectName(), QLatin1String(c.botao));
            EXPECT_TRUE(b->isVisible());
            fotografa(f, QLatin1String(c.botao));
            QTest::mouseClick(b, Qt::LeftButton);
        });
        c.form->abre(cadastro::ModoEntrada::Novo);
        ASSERT_EQ(dialogos.modalClasses.size(), 2u);
        EXPECT_EQ(dialogos.modalClasses[1], QLatin1String(c.abre));
    }
}

// Choosing INATIVO or BLOQUEADO shows the reason's field and moves nothing else on the form.
TEST_F(Janelas, SituationReasonAppearsWithoutMovingTheOtherFields) {
    TfDadosFornecedores fornecedor;
    TfDadosVendedores vendedor;
    for (cadastro::TfDadosCadastro* f :
         std::initializer_list<cadastro::TfDadosCadastro*>{&fornecedor, &vendedor}) {
        SCOPED_TRACE(f->metaObject()->className());
        dialogos.onModal([&](QDialog&) {
            ativa(f);
            // Records where each visible edit and combo sits, in the form's own coordinates, so
            // that nested parents do not matter. The layout is activated first because Qt puts off
            // its recalculation until events are handled, and the old places could be read
            // otherwise.
            const auto posicoes = [&] {
                f->layout()->activate();
                QHash<QWidget*, QRect> r;
                for (QWidget* w : f->findChildren<QWidget*>())
                    if (w->isVisible() &&
                        (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)))
                        r[w] = QRect(w->mapTo(f, QPoint()), w->size());
                return r;
            };
            const QHash<QWidget*, QRect> antes = posicoes();
            TComboBoxZk* situacao = f->escolha(QStringLiteral("ativo_inativo_bloqueado"));
            // Index 0 comes last to show that the reason's field goes away again. Starting from,
            // say, 10 visible fields, the counts must be 11, 11 and 10.
            for (int i : {1, 2, 0}) {
                situacao->setCurrentIndex(i);
                const QHash<QWidget*, QRect> depois = posicoes();
                EXPECT_EQ(depois.size(), antes.size() + (i == 0 ? 0 : 1));
                // Only the fields seen at the start are compared, so the added one is ignored. One
                // that vanished yields an empty QRect from value() and fails as well.
                for (auto it = antes.cbegin(); it != antes.cend(); ++it)
                    EXPECT_EQ(depois.value(it.key()), it.value())
                        << it.key()->objectName().toStdString();
                if (i == 1) fotografa(*f, QLatin1String(f->metaObject()->className()));
            }
        });
        f->abre(cadastro::ModoEntrada::Novo);
    }
}

// Services list their value as money; letters typed for a code are told, not met with an empty
// list alone.
TEST_F(Janelas, ServiceValueIsMoneyAndLettersInACodeFilterAreTold) {
    insere(
        QStringLiteral("INSERT INTO servicos (id_servico, codigo, descricao, valor, "
                       "ativo_inativo_bloqueado) VALUES (1, 1, 'FORMATAR', 350, 'A')"));
    insere(
        QStringLiteral("INSERT INTO servicos (id_servico, codigo, descricao, valor, "
                       "ativo_inativo_bloqueado) VALUES (2, 2, 'LIMPEZA', 89.9, 'A')"));
    TfManutServicos lista;
    naLista(lista, [&] {
        fotografa(lista, QStringLiteral("servicos"));
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO")),
                  QStringList({QStringLiteral("FORMATAR"), QStringLiteral("LIMPEZA")}));
        const int valor = lista.grid->columnOf(QStringLiteral("VALOR"));
        // Read from the grid's model, so the text is the formatted one: 350 becomes R$ 350,00 and
        // 89.9 gains its second decimal.
        EXPECT_EQ(lista.grid->model()->index(0, valor).data().toString(),
                  QStringLiteral("R$ 350,00"));
        EXPECT_EQ(lista.grid->model()->index(1, valor).data().toString(),
                  QStringLiteral("R$ 89,90"));

        ativa(&lista);
        lista.radios[0]->setChecked(true);  // "Código"
        lista.edFiltro->setFocus();
        digita("1A");
        tecla(Qt::Key_Return);
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O código deve ser digitado somente com números, digite o "
                                 "código e tente novamente."));
        EXPECT_TRUE(lista.grid->dataSet()->isEmpty());
        // The dialogs are cleared so the last check covers the second search alone. The filter is
        // not cleared here: typing 2 finds LIMPEZA only if the refused 1A no longer stands in it,
        // as 1A2 would be refused again.
        dialogos.clear();
        digita("2");
        tecla(Qt::Key_Return);
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO")),
                  QStringList({QStringLiteral("LIMPEZA")}));
        EXPECT_EQ(dialogos.texts(), QStringList());
    });
}

// Every column shows its widest value whole in the selected row's bold face, and its bold title,
// whatever width the declaration gave it.
TEST_F(Janelas, ListColumnsShowTheirWidestValueAndTitleWhole) {
    insere(
        QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES "
                       "(1, 1, 'BANCO DA CAIXA ECONOMICA DO ESTADO DE MINAS GERAIS')"));
    insere(QStringLiteral(
        "INSERT INTO contas (id_conta, codigo, apelido, id_banco, agencia, conta, saldo) VALUES "
        "(1, 1, 'MOVIMENTO PRINCIPAL', 1, '0001-9', '12345678901-X', 1234567.89)"));
    TfManutContas lista;
    naLista(lista, [&] {
        fotografa(lista, QStringLiteral("contas"));
        QFont negrito = lista.grid->font();
        negrito.setBold(true);
        const QFontMetrics m(negrito);
        auto* modelo = lista.grid->model();
        for (int c = 0; c < modelo->columnCount(); ++c) {
            if (lista.grid->isColumnHidden(c)) continue;
            // One account was inserted, so row 0 has the widest value of every column.
            const QString texto = modelo->index(0, c).data().toString();
            SCOPED_TRACE(texto.toStdString());
            EXPECT_GT(lista.grid->columnWidth(c), m.horizontalAdvance(texto));
            QFont titulo = lista.grid->horizontalHeader()->font();
            titulo.setBold(true);
            EXPECT_GT(lista.grid->columnWidth(c),
                      QFontMetrics(titulo).horizontalAdvance(
                          modelo->headerData(c, Qt::Horizontal).toString()));
        }
    });
}

// Tabbing through the price keeps the margin typed; only a changed value is worked out again.
TEST_F(Janelas, ProductPriceRecomputesOnlyWhatTheUserChanged) {
    AmbDecimais().AMB_CasasDecimais_ProdutoPrecoCusto = 2;
    // With 'M' the margin is a share of the sale price: 10 / (1 - 0.25) gives 13.33, where 25%
    // added to the cost would give 12.50.
    db::Query::execute(
        QStringLiteral("UPDATE configuracoes_produtos SET margem_porcentagem = 'M'"));
    TfDadosProdutos f;
    dialogos.onModal([&](QDialog&) {
        ativa(&f);
        for (const auto& [edit, texto] : {std::pair{f.edPCusto, "10"}, {f.edMargem, "25"}}) {
            edit->setFocus();
            edit->selectAll();
            digita(texto);
            tecla(Qt::Key_Tab);
        }
        EXPECT_EQ(core::ConverteTextoMoeda(f.edPVenda->text()),
                  *db::Currency::parse(QStringLiteral("13,33")));
        // Nothing is typed on this round. Working the margin out again from the rounded price
        // would give (13.33 - 10) / 13.33, about 24.98%, so the 25 checked below shows that it was
        // left alone.
        for (TEditZk* e : {f.edPVenda, f.edPCusto, f.edMargem, f.edPVenda}) {
            e->setFocus();
            tecla(Qt::Key_Tab);
        }
        fotografa(f, QStringLiteral("produto_margem"));
        EXPECT_EQ(core::ConverteTextoMoeda(f.edMargem->text()), db::Currency::fromUnits(25));
        EXPECT_EQ(core::ConverteTextoMoeda(f.edPVenda->text()),
                  *db::Currency::parse(QStringLiteral("13,33")));

        // Now the price itself changes, and the margin follows it: (20 - 10) / 20 is 50%.
        f.edPVenda->setFocus();
        f.edPVenda->selectAll();
        digita("20");
        tecla(Qt::Key_Tab);
        EXPECT_EQ(core::ConverteTextoMoeda(f.edMargem->text()), db::Currency::fromUnits(50));
    });
    f.abre(QStringLiteral("Novo"));
}

// A product without stock lists a quantity of 0,000, whether saved by the form or older.
TEST_F(Janelas, ProductWithoutStockListsZero) {
    AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 3;
    AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat = core::RetornaFormatoQuantidade(3);
    insere(
        QStringLiteral("INSERT INTO produtos (id_produto, codigo, descricao, ativo_inativo) "
                       "VALUES (1, '              1', 'ANTIGO', 'A')"));
    TfManutProdutos lista;
    dialogos.onModal([&](QDialog&) {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfDadosProdutos&>(d);
            f.edCodigo->setText(QStringLiteral("2"));
            f.edDescricao->setText(QStringLiteral("NOVO"));
            f.btnGravarClick();
        });
        lista.btnNovo->click();
        lista.btnMostrarTodos->click();
        fotografa(lista, QStringLiteral("produtos_zero"));
        const int q = lista.dbgProdutos->columnOf(QStringLiteral("QUANTIDADE"));
        // An index past the last row would give an empty text, so both rows have to be listed for
        // this loop to pass.
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(lista.dbgProdutos->model()->index(r, q).data().toString(),
                      QStringLiteral("0,000"));
    });
    lista.abre();
    // One of the two rows holds a stored 0, the one saved by the form. The older row lists 0,000
    // without holding it.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos WHERE quantidade = 0")), 1);
}

}  // namespace

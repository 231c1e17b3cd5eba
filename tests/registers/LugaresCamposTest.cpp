/*
 * Builds customer entry forms from definitions that carry place hints, then checks where the
 * controls ended up. lugar() reduces a control to its page, its group and its height in the
 * window, and the tests compare these with each other instead of with fixed pixels. Both tests
 * finish with a save: the first looks for the placed fields in the table, the second for a refusal
 * that writes no row.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QTabWidget>

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "tests/registers/Registros.h"

using namespace test;
using cadastro::Campo;

namespace {

class LugaresCampos : public RegistroTeste {};

// The page, group and row of a control, as the form laid it out.
struct Lugar {
    QString pagina, grupo;
    // Measured from the top of the window, so controls with different parents can be compared.
    int y;
};

// Call it on a form that has been shown, since y comes from the finished layout. pagina stays
// empty for a control outside the tabs, and grupo for one whose direct parent is not a group box.
Lugar lugar(QWidget* w) {
    auto* tabs = w->window()->findChild<QTabWidget*>();
    Lugar l{{}, {}, w->mapTo(w->window(), QPoint()).y()};
    // isAncestorOf finds the page however deeply the control is nested, and testing tabs first
    // ends the loop at once on a form without pages.
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(w)) l.pagina = tabs->tabText(i);
    if (auto* g = qobject_cast<QGroupBox*>(w->parentWidget())) l.grupo = g->title();
    return l;
}

}  // namespace

// A customer form laid out by hints: pages, a group, two fields on one row; the save still
// writes every field.
TEST_F(LugaresCampos, HintsPlaceFieldsOnPagesGroupsAndRowsAndTheSaveStillWritesThem) {
    const QString pag = QStringLiteral("Contato"), grupo = QStringLiteral("Telefones");
    // Nome has no hint and so belongs above the pages. Telephones 1 and 2 share row 0 of one
    // group, the third takes row 1, and the e-mail names a second page, which makes two tabs.
    const cadastro::Definicao d{.tabela = "clientes",
                                .chave = "id_cliente",
                                .campos = {{.coluna = "nome", .rotulo = QStringLiteral("Nome")},
                                           {.coluna = "telefone1",
                                            .rotulo = QStringLiteral("Telefone 1"),
                                            .tamanho = 16,
                                            .lugar = {.pagina = pag, .grupo = grupo, .linha = 0}},
                                           {.coluna = "telefone2",
                                            .rotulo = QStringLiteral("Telefone 2"),
                                            .tamanho = 16,
                                            .lugar = {.pagina = pag, .grupo = grupo, .linha = 0}},
                                           {.coluna = "telefone3",
                                            .rotulo = QStringLiteral("Telefone 3"),
                                            .tamanho = 16,
                                            .lugar = {.pagina = pag, .grupo = grupo, .linha = 1}},
                                           {.coluna = "email",
                                            .rotulo = QStringLiteral("E-mail"),
                                            .tamanho = 80,
                                            .caixaAlta = false,
                                            .lugar = {.pagina = QStringLiteral("Internet")}}},
                                .textos = {.cadastrado = QStringLiteral("ok")}};
    cadastro::TfDadosCadastro f(d);
    f.show();
    auto* tabs = f.findChild<QTabWidget*>();
    // A fatal check, because the next lines dereference tabs.
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Internet"));
    EXPECT_EQ(lugar(f.edit(QStringLiteral("NOME"))).pagina, QString());  // above the pages
    const Lugar t1 = lugar(f.edit(QStringLiteral("TELEFONE1")));
    const Lugar t2 = lugar(f.edit(QStringLiteral("TELEFONE2")));
    const Lugar t3 = lugar(f.edit(QStringLiteral("TELEFONE3")));
    EXPECT_EQ(t1.pagina, pag);
    EXPECT_EQ(t1.grupo, grupo);
    EXPECT_EQ(t1.y, t2.y);  // one row
    EXPECT_GT(t3.y, t1.y);
    EXPECT_EQ(lugar(f.edit(QStringLiteral("EMAIL"))).pagina, QStringLiteral("Internet"));

    // The form was opened with show(), so the test sets the mode itself. Clearing comes before the
    // typing, or the texts below would not be there to save.
    f.modo = cadastro::ModoEntrada::Novo;
    f.LimparCampos();
    f.edit(QStringLiteral("NOME"))->setText(QStringLiteral("ANA"));
    f.edit(QStringLiteral("TELEFONE2"))->setText(QStringLiteral("3333"));
    // caixaAlta is false for this field, so the query can look for the text in lower case, as
    // typed.
    f.edit(QStringLiteral("EMAIL"))->setText(QStringLiteral("ana@x"));
    f.btnGravarClick();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM clientes WHERE nome = 'ANA' AND "
                                   "telefone2 = '3333' AND email = 'ana@x'")),
              1);
}

// The code and a form's own control take their rows among the declared ones by number, whatever
// the order they were placed in; a refused date brings its page forward.
TEST_F(LugaresCampos, RowsFollowTheirNumbersAndARefusalShowsItsPage) {
    const QString p1 = QStringLiteral("Um"), p2 = QStringLiteral("Dois");
    // The code and Nome both ask for row 0 of the first page and Cidade for row 2, which leaves
    // row 1 free for the control the test adds.
    const cadastro::Definicao d{.tabela = "clientes",
                                .chave = "id_cliente",
                                .codigo = cadastro::Codigo{.lugar = {.pagina = p1, .linha = 0}},
                                .campos = {{.coluna = "nome",
                                            .rotulo = QStringLiteral("Nome"),
                                            .lugar = {.pagina = p1, .linha = 0}},
                                           {.coluna = "cidade",
                                            .rotulo = QStringLiteral("Cidade"),
                                            .lugar = {.pagina = p1, .linha = 2}},
                                           {.coluna = "data_nascimento",
                                            .rotulo = QStringLiteral("Nascimento"),
                                            .tipo = Campo::Tipo::DataRequerida,
                                            .lugar = {.pagina = p2}}},
                                .textos = {.cadastrado = QStringLiteral("ok")}};
    cadastro::TfDadosCadastro f(d);
    auto* meu = new TEditZk(&f);
    // Row 1 is requested after the constructor has laid out the declared fields, yet it has to
    // appear between rows 0 and 2. A layout that simply appended would put it below Cidade.
    cadastro::TfDadosCadastro::poeNaLinha(f.linhaDaPagina(p1, 1), QStringLiteral("Meu"), meu);
    f.show();
    const Lugar codigo = lugar(f.edCodigo), nome = lugar(f.edit(QStringLiteral("NOME")));
    EXPECT_EQ(codigo.pagina, p1);
    EXPECT_EQ(codigo.y, nome.y);
    // Equal heights do not tell who comes first, so the horizontal positions are compared as well:
    // the code stands left of Nome.
    EXPECT_LT(f.edCodigo->mapTo(&f, QPoint()).x(),
              f.edit(QStringLiteral("NOME"))->mapTo(&f, QPoint()).x());
    EXPECT_GT(lugar(meu).y, nome.y);
    EXPECT_LT(lugar(meu).y, lugar(f.edit(QStringLiteral("CIDADE"))).y);
    EXPECT_TRUE(f.edit(QStringLiteral("DATA_NASCIMENTO"))->DataRequerida());

    f.modo = cadastro::ModoEntrada::Novo;
    f.LimparCampos();
    f.edCodigo->setText(QStringLiteral("1"));
    // It has the shape of a date but does not exist, as February 2000 has 29 days.
    f.edit(QStringLiteral("DATA_NASCIMENTO"))->setText(QStringLiteral("31/02/2000"));
    f.btnGravarClick();
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("Data inválida, digite uma data válida no formato: dd/mm/aaaa"));
    // Index 1 is the page "Dois", which holds the date.
    EXPECT_EQ(f.paginas()->currentIndex(), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM clientes")), 0);
}

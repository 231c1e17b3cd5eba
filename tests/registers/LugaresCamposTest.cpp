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
    int y;
};

Lugar lugar(QWidget* w) {
    auto* tabs = w->window()->findChild<QTabWidget*>();
    Lugar l{{}, {}, w->mapTo(w->window(), QPoint()).y()};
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
    const cadastro::Definicao d{.tabela = "clientes",
                                .chave = "id_cliente",
                                .campos = {{.coluna = "nome", .rotulo = QStringLiteral("Nome")},
                                           {.coluna = "telefone1",
                                            .rotulo = QStringLiteral("Telefone 1"),
                                            .tamanho = 16,
                                            .pagina = pag,
                                            .grupo = grupo,
                                            .linha = 0},
                                           {.coluna = "telefone2",
                                            .rotulo = QStringLiteral("Telefone 2"),
                                            .tamanho = 16,
                                            .pagina = pag,
                                            .grupo = grupo,
                                            .linha = 0},
                                           {.coluna = "telefone3",
                                            .rotulo = QStringLiteral("Telefone 3"),
                                            .tamanho = 16,
                                            .pagina = pag,
                                            .grupo = grupo,
                                            .linha = 1},
                                           {.coluna = "email",
                                            .rotulo = QStringLiteral("E-mail"),
                                            .tamanho = 80,
                                            .caixaAlta = false,
                                            .pagina = QStringLiteral("Internet")}},
                                .textos = {.cadastrado = QStringLiteral("ok")}};
    cadastro::TfDadosCadastro f(d);
    f.show();
    auto* tabs = f.findChild<QTabWidget*>();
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

    f.modo = cadastro::ModoEntrada::Novo;
    f.LimparCampos();
    f.edit(QStringLiteral("NOME"))->setText(QStringLiteral("ANA"));
    f.edit(QStringLiteral("TELEFONE2"))->setText(QStringLiteral("3333"));
    f.edit(QStringLiteral("EMAIL"))->setText(QStringLiteral("ana@x"));
    f.btnGravarClick();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM clientes WHERE nome = 'ANA' AND "
                                   "telefone2 = '3333' AND email = 'ana@x'")),
              1);
}

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include "core/Permissoes.h"
#include "core/ambiente/Sessao.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/uDadosPerfis.h"
#include "core/usuarios/uManutPerfis.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/Gravacao.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using db::Query;

namespace {

qint64 conta(const QString& sql) {
    return Query(sql).scalar().toInt();
}

QStringList logs() {
    QStringList l;
    Query q(QStringLiteral("SELECT descricao FROM log_usuarios ORDER BY id_log"));
    q.exec();
    while (q.next()) l << q.value(0).toString();
    return l;
}

void criaPerfil(int id, const char* descricao) {
    Query::execute(QStringLiteral("INSERT INTO perfis (id_perfil, descricao) VALUES (:id, :d)"),
                   {{QStringLiteral("id"), id}, {QStringLiteral("d"), descricao}});
}

void criaUsuario(int id, int perfil) {
    Query::execute(QStringLiteral("INSERT INTO usuarios (id_usuario, nome, login, id_perfil, ativo)"
                                  " VALUES (:id, 'U', :login, :perfil, 'S')"),
                   {{QStringLiteral("id"), id},
                    {QStringLiteral("login"), QStringLiteral("U%1").arg(id)},
                    {QStringLiteral("perfil"), perfil}});
}

QStringList listados(TfManutPerfis& f) {
    QStringList l;
    db::DataSet* ds = f.dbgPerfis->dataSet();
    for (int r = 0; r < ds->recordCount(); ++r)
        l << ds->valueAt(r, ds->indexOf(QStringLiteral("DESCRICAO"))).toString();
    return l;
}

// Makes the listed profile with that description the current one.
void seleciona(TfManutPerfis& f, const QString& descricao) {
    ASSERT_TRUE(f.dbgPerfis->dataSet()->locate(QStringLiteral("DESCRICAO"), descricao));
}

class Perfis : public testing::Test {
protected:
    void SetUp() override {
        test::ReiniciaAmbiente();
        AmbSessao().AMB_Login = ChaveLogin::Ligado;
        AmbSessao().AMB_IdUsuario = 5;
        AmbSessao().AMB_IdPerfilUsuario = 1;
    }
    void TearDown() override { test::ReiniciaAmbiente(); }

    // Shows the list and runs `f` while it is open.
    void naLista(const std::function<void(TfManutPerfis&)>& f) {
        dialogos.onModal([&](QDialog& d) { f(static_cast<TfManutPerfis&>(d)); });
        lista.Operacao = QStringLiteral("Manutencao");
        lista.showModal();
    }
    // Opens the entry form through the button and runs `f` while it is open.
    void naEntrada(QAbstractButton* botao, const std::function<void(TfDadosPerfis&)>& f) {
        dialogos.onModal([&](QDialog& d) { f(static_cast<TfDadosPerfis&>(d)); });
        botao->click();
    }

    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
    TfManutPerfis lista;
};

}  // namespace

TEST_F(Perfis, NewProfileGetsEveryCodeGrantedInOrderAndTheFormStaysForTheNext) {
    naLista([&](TfManutPerfis& l) {
        EXPECT_EQ(listados(l), QStringList{QStringLiteral("ADMINISTRADOR")});
        EXPECT_EQ(l.dbgPerfis->model()->columnCount(), 1);
        EXPECT_EQ(l.dbgPerfis->model()->headerData(0, Qt::Horizontal).toString(),
                  QStringLiteral("Descrição do Perfil de Usuários"));
        naEntrada(l.btnNovo, [&](TfDadosPerfis& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Cadastramento de Novos Perfis de Usuários"));
            QTest::keyClicks(d.edDescricao, QStringLiteral("caixa"));
            EXPECT_EQ(d.edDescricao->text(), QStringLiteral("CAIXA"));
            d.btnGravar->click();
            EXPECT_EQ(d.lbStatus()->text(),
                      QStringLiteral("Perfil de usuários cadastrado com sucesso."));
            EXPECT_EQ(d.statusTimer()->interval(), 2500);
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(d.edDescricao->text().isEmpty());

            QTest::keyClicks(d.edDescricao, QStringLiteral("Caixa"));  // same after upper-casing
            d.btnGravar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Descrição já cadastrada, não pode existir dois perfis com a"
                                     " mesma descrição."));
            d.edDescricao->setText(QStringLiteral("   "));
            d.btnGravar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral(
                          "O campo da descrição do perfil de usuários precisa ser preenchido."));
            d.edDescricao->setText(QStringLiteral("VENDAS"));
            d.btnGravar->click();
        });
        EXPECT_EQ(listados(l).size(), 3) << "the list shows the new profiles";
        EXPECT_EQ(l.dbgPerfis->dataSet()->changeCount(), 0);
    });

    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM perfis WHERE descricao = 'CAIXA'")), 1);
    const auto tabela = CodigosPermissao();
    Query q(
        QStringLiteral("SELECT id_permissao_perfil, codigo_modulo, modulo, permissao FROM"
                       " permissoes_perfis WHERE id_perfil = 2 ORDER BY id_permissao_perfil"));
    q.exec();
    size_t i = 0;
    for (; q.next(); ++i) {
        ASSERT_LT(i, tabela.size());
        EXPECT_EQ(q.value(1).toString(), QString::fromUtf8(tabela[i].codigo));
        EXPECT_EQ(q.value(2).toString(), QString::fromUtf8(tabela[i].modulo));
        EXPECT_EQ(q.value(3).toString(), SeloPermissao(int(q.value(0).toInt()), 2, true));
    }
    EXPECT_EQ(i, tabela.size());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM permissoes_perfis WHERE id_perfil = 3")),
              qint64(tabela.size()));
    EXPECT_EQ(logs(), (QStringList{QStringLiteral("NOVO PERFIL CADASTRADO, DESCRIÇÃO:CAIXA "),
                                   QStringLiteral("NOVO PERFIL CADASTRADO, DESCRIÇÃO:VENDAS ")}));

    AmbSessao().AMB_IdPerfilUsuario = 2;
    EXPECT_TRUE(TemPermissao(QStringLiteral("03.00.31"), false));
    EXPECT_TRUE(TemPermissao(QStringLiteral("05.25"), false));
}

TEST_F(Perfis, FailedCreationLeavesNothingBehind) {
    // The last permission row of the list cannot be written.
    Query::execute(
        QStringLiteral("ALTER TABLE permissoes_perfis ADD CONSTRAINT CHK_TESTE CHECK"
                       " (codigo_modulo <> '05.25')"));
    naLista([&](TfManutPerfis& l) {
        naEntrada(l.btnNovo, [&](TfDadosPerfis& d) {
            d.edDescricao->setText(QStringLiteral("CAIXA"));
            d.btnGravar->click();
            ASSERT_EQ(dialogos.shown.size(), 1u);
            EXPECT_EQ(dialogos.shown[0].kind, ui::MessageKind::Warning);
            EXPECT_TRUE(dialogos.lastText().startsWith(
                QStringLiteral("Não foi possível cadastrar o perfil de usuários. Mensagem:")));
            EXPECT_TRUE(d.lbStatus()->text().isEmpty());
        });
        EXPECT_EQ(listados(l), QStringList{QStringLiteral("ADMINISTRADOR")}) << "list reloaded";
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM perfis")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM permissoes_perfis WHERE id_perfil <> 1")),
              0);
    EXPECT_TRUE(logs().isEmpty());
}

TEST_F(Perfis, RenameLogsOnlyARealChangeAndRefusesAnotherProfilesName) {
    criaPerfil(2, "CAIXA");
    criaPerfil(3, "VENDAS");
    naLista([&](TfManutPerfis& l) {
        seleciona(l, QStringLiteral("CAIXA"));
        naEntrada(l.btnAlterar, [&](TfDadosPerfis& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Alteração de um Perfil de Usuários"));
            EXPECT_EQ(d.Id, 2);
            EXPECT_EQ(d.edDescricao->text(), QStringLiteral("CAIXA"));
            d.btnGravar->click();  // its own name: accepted, nothing logged
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Perfil de usuários alterado com sucesso."));
            EXPECT_FALSE(d.isVisible());
        });
        naEntrada(l.btnAlterar, [&](TfDadosPerfis& d) {
            d.edDescricao->setText(QStringLiteral("VENDAS"));
            d.btnGravar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Descrição já cadastrada, não pode existir dois perfis com a"
                                     " mesma descrição."));
            EXPECT_TRUE(d.isVisible());
            d.edDescricao->setText(QStringLiteral("BALCÃO"));
            d.btnGravar->click();
        });
        EXPECT_EQ(listados(l), (QStringList{QStringLiteral("ADMINISTRADOR"),
                                            QStringLiteral("BALCÃO"), QStringLiteral("VENDAS")}));
    });
    EXPECT_EQ(Query(QStringLiteral("SELECT descricao FROM perfis WHERE id_perfil = 2"))
                  .scalar()
                  .toString(),
              QStringLiteral("BALCÃO"));
    EXPECT_EQ(logs(), QStringList{QStringLiteral(
                          "PERFIL ALTERADO, DESCRIÇÃO ANTIGA:CAIXA, NOVA DESCRIÇÃO:BALCÃO")});
}

TEST_F(Perfis, AdministratorAndNoSelectionAreRefused) {
    naLista([&](TfManutPerfis& l) {
        seleciona(l, QStringLiteral("ADMINISTRADOR"));
        l.btnAlterar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O perfil ADMINISTRADOR não pode ser alterado. Esse é o perfil de"
                                 " usuários que possuem acesso a todo o sistema."));
        l.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O perfil ADMINISTRADOR não pode ser excluído. Esse é o perfil de"
                                 " usuários que possuem acesso a todo o sistema."));
        l.edFiltro->setText(QStringLiteral("nada"));
        l.btnFiltrar->click();
        EXPECT_TRUE(listados(l).isEmpty());
        l.btnAlterar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("É necessário escolher o perfil de usários que deseja alterar."));
        l.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("É necessário escolher o perfil de usuários deseja excluir."));
        l.btnMostrarTodos->click();
        EXPECT_EQ(listados(l).size(), 1);
    });
    EXPECT_EQ(dialogos.modalClasses, std::vector<QString>{QStringLiteral("TfManutPerfis")});
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM perfis")), 1);
}

TEST_F(Perfis, DeleteIsBlockedByUsersAndThenRemovesTheProfileWithItsRows) {
    criaPerfil(2, "CAIXA");
    criaPerfil(3, "VENDAS");
    test::Grava([] {
        for (const auto& c : CodigosPermissao())
            InsertPermissaoPerfil(2, QString::fromUtf8(c.codigo), QString::fromUtf8(c.modulo));
        InsertPermissaoPerfil(3, QStringLiteral("01"), QStringLiteral("Cadastros"));
    });
    criaUsuario(10, 2);

    naLista([&](TfManutPerfis& l) {
        seleciona(l, QStringLiteral("CAIXA"));
        l.btnExcluir->click();
        EXPECT_EQ(
            dialogos.texts(),
            (QStringList{QStringLiteral("Confirma a exclusão desse perfil de usuários ?"),
                         QStringLiteral("O perfil de usuários não pode ser excluído pois está"
                                        " vinculado a 1 usuário. Excluindo ou alterando o(s)"
                                        " vínculo(s) o perfil de usuários poderá ser excluído.")}));
        criaUsuario(11, 2);
        EXPECT_EQ(l.PreExclusao(2), QStringLiteral("2 usuários"));
        EXPECT_EQ(l.PreExclusao(3), QString());

        Query::execute(QStringLiteral("DELETE FROM usuarios"));
        dialogos.answer(ui::mrNo);
        l.btnExcluir->click();
        EXPECT_EQ(listados(l).size(), 3) << "not confirmed";

        dialogos.clear();
        l.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Perfil de usuários excluído com sucesso."));
        EXPECT_EQ(listados(l),
                  (QStringList{QStringLiteral("ADMINISTRADOR"), QStringLiteral("VENDAS")}));
        EXPECT_EQ(l.dbgPerfis->dataSet()->changeCount(), 0);
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM perfis WHERE id_perfil = 2")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM permissoes_perfis WHERE id_perfil = 2")),
              0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM permissoes_perfis WHERE id_perfil = 3")),
              1);
    EXPECT_EQ(logs(), QStringList{QStringLiteral("PERFIL EXCLUÍDO, DESCRICAO:CAIXA")});
}

TEST_F(Perfis, FailedDeleteRollsBackAndReloads) {
    criaPerfil(2, "CAIXA");
    test::Grava(
        [] { InsertPermissaoPerfil(2, QStringLiteral("01"), QStringLiteral("Cadastros")); });
    // The profile row cannot go: its permission rows must come back.
    Query::execute(QStringLiteral("CREATE EXCEPTION EX_TESTE 'bloqueado'"));
    Query::execute(
        QStringLiteral("CREATE TRIGGER TG_TESTE FOR perfis BEFORE DELETE AS BEGIN"
                       " EXCEPTION EX_TESTE; END"));
    naLista([&](TfManutPerfis& l) {
        seleciona(l, QStringLiteral("CAIXA"));
        l.btnExcluir->click();
        EXPECT_EQ(dialogos.shown.back().kind, ui::MessageKind::Warning);
        EXPECT_TRUE(dialogos.lastText().startsWith(
            QStringLiteral("Não foi possível excluir o perfil de usuários, Mensagem:")));
        EXPECT_EQ(listados(l).size(), 2);
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM permissoes_perfis WHERE id_perfil = 2")),
              1);
    EXPECT_TRUE(logs().isEmpty());
}

// Registered from the user entry form: the profile gets every code, and no code travels back
// (the user form reads its own list of profiles again).
TEST_F(Perfis, NewFromOutsideGetsEveryCodeAndHandsNothingBack) {
    TfDadosPerfis d;
    dialogos.onModal([&](QDialog&) {
        d.edDescricao->setText(QStringLiteral("ESTOQUE"));
        d.btnGravar->click();
    });
    EXPECT_FALSE(d.novoFora(QStringLiteral("DadosUsuarios")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM permissoes_perfis WHERE id_perfil = 2")),
              qint64(CodigosPermissao().size()));
}

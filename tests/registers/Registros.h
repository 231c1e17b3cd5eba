#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <functional>

#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

namespace test {

inline qint64 conta(const QString& sql) {
    return db::Query(sql).scalar().toInt();
}

inline void insere(const QString& sql) {
    db::Query::execute(sql);
}

inline QStringList logs() {
    QStringList l;
    db::Query q(QStringLiteral("SELECT descricao FROM log_usuarios ORDER BY id_log"));
    q.exec();
    while (q.next()) l << q.value(0).toString();
    return l;
}

// The field's values down the list, in the order shown.
inline QStringList listados(const cadastro::TfManutCadastro& f, const QString& campo) {
    QStringList l;
    db::DataSet* ds = f.grid->dataSet();
    for (int r = 0; r < ds->recordCount(); ++r) l << ds->valueAt(r, ds->indexOf(campo)).toString();
    return l;
}

// Leaving an edit, as the form sees it.
inline void saiDe(TEditZk* e) {
    Q_EMIT e->exited();
}

// A clerk at the window: the form active, keys to whatever has the focus.
inline void ativa(QWidget* janela) {
    EXPECT_TRUE(ativaJanela(*janela));
}
inline QWidget* foco() {
    return QApplication::focusWidget();
}
inline void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(foco(), k, m);
}
inline void digita(const char* texto) {
    QTest::keyClicks(foco(), QString::fromUtf8(texto));
}

inline void clicaTitulo(ui::DbGrid& g, int coluna) {
    Q_EMIT g.horizontalHeader()->sectionClicked(coluna);
}

// A fresh database, scripted dialogs and a logged-in administrator (so log lines are written).
class RegistroTeste : public testing::Test {
protected:
    void SetUp() override {
        test::ReiniciaAmbiente();
        test::EntraComPerfil();
    }
    void TearDown() override { test::ReiniciaAmbiente(); }

    // A profile without any permission row.
    void semPermissoes() {
        db::Query::execute(
            QStringLiteral("INSERT INTO perfis (id_perfil, descricao) VALUES (2, 'X')"));
        test::EntraComPerfil(2);
    }

    // Shows the list from the menu and runs `f` while it is open.
    void naLista(cadastro::TfManutCadastro& lista, const std::function<void()>& f) {
        dialogos.onModal([&](QDialog&) { f(); });
        lista.abre();
    }
    // Opens the entry form through the button and runs `f` while it is open.
    void naEntrada(QAbstractButton* botao,
                   const std::function<void(cadastro::TfDadosCadastro&)>& f) {
        dialogos.onModal([&](QDialog& d) { f(static_cast<cadastro::TfDadosCadastro&>(d)); });
        botao->click();
    }

    SchemaDatabase banco;
    ScriptedDialogs dialogos;
};

}  // namespace test

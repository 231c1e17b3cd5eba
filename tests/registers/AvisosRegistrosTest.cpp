/*
 * Checks that saving a register, whether new or changed, emits one notice with the table name and
 * the record key, by listening while the list and its entry form are driven.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/Avisos.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "registers/GruposClientes.h"
#include "tests/registers/Registros.h"

using namespace test;

namespace {

class AvisosRegistros : public RegistroTeste {};

// A register saved through its form is announced with its table and key, once per save.
TEST_F(AvisosRegistros, SavedRegisterIsAnnouncedWithItsKey) {
    std::vector<std::pair<QString, qint64>> ouvidos;
    // Context object of the connection: when it is destroyed the lambda is disconnected. It is
    // declared after ouvidos and so goes first, before the list the lambda refers to.
    QObject ouvinte;
    QObject::connect(&core::Avisos::instancia(), &core::Avisos::registroGravado, &ouvinte,
                     [&](const QString& tabela, qint64 id) { ouvidos.emplace_back(tabela, id); });
    TfManutGruposClientes lista;
    naLista(lista, [&] {
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            d.edit(QStringLiteral("descricao"))->setText(QStringLiteral("ATACADO"));
            d.btnGravarClick();
        });
        naEntrada(lista.btnAlterar, [&](cadastro::TfDadosCadastro& d) {
            d.edit(QStringLiteral("descricao"))->setText(QStringLiteral("VAREJO"));
            d.btnGravarClick();
        });
    });
    // The first group saved gets key 1 and the change is made to that same record, so the same
    // pair is expected twice.
    EXPECT_EQ(ouvidos,
              (std::vector<std::pair<QString, qint64>>{{QStringLiteral("grupos_clientes"), 1},
                                                       {QStringLiteral("grupos_clientes"), 1}}));
}

}  // namespace

// The permission codes as the started program has them (its table and the codes the payment forms
// it declares bring) and the rows the upgrade chain gives the administrator of a fresh database
// are two transcriptions of one list: every code the chain adds is the program's, with the same
// text, and a declared form's code the chain grants reads as the form words it. No count: a menu
// entry adds a code to both.
#include <gtest/gtest.h>

#include <map>

#include "app/RegistraPrograma.h"
#include "core/Permissoes.h"
#include "platform/db/Query.h"
#include "reports/road/Chaves.h"
#include "shell/RegistroTelas.h"
#include "tests/support/SchemaDatabase.h"

namespace {

TEST(CodigosPermissaoDoPrograma, AreInOrderAndAgreeWithTheUpgradeChain) {
    programa::RegistraPrograma();
    const auto tabela = CodigosPermissao();
    std::map<QString, QString> porCodigo;
    for (size_t i = 0; i < tabela.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(qstrcmp(tabela[i - 1].codigo, tabela[i].codigo), 0) << tabela[i].codigo;
        }
        porCodigo[QString::fromUtf8(tabela[i].codigo)] = QString::fromUtf8(tabela[i].modulo);
    }
    for (const CodigoPermissao& d : CodigosPermissaoDeclarados()) {
        const auto c = porCodigo.find(QString::fromUtf8(d.codigo));
        ASSERT_NE(c, porCodigo.end()) << d.codigo;
        EXPECT_EQ(c->second, QString::fromUtf8(d.modulo)) << d.codigo;
    }

    test::SchemaDatabase banco;
    db::Query q(
        QStringLiteral("SELECT codigo_modulo, modulo FROM permissoes_perfis WHERE id_perfil = 1"
                       " ORDER BY id_permissao_perfil"));
    q.exec();
    int linhas = 0;
    while (q.next()) {
        ++linhas;
        const QString codigo = q.value(0).toString();
        SCOPED_TRACE(codigo.toStdString());
        ASSERT_TRUE(porCodigo.count(codigo)) << "a code the chain grants the program lacks";
        if (codigo == QLatin1String("03.07.10"))
            EXPECT_EQ(q.value(1).toString(),
                      QStringLiteral("Faturamento->Contas a Receber->Excluir um Recebimentos"));
        else
            EXPECT_EQ(q.value(1).toString(), porCodigo[codigo]);
    }
    EXPECT_GT(linhas, 0);
    LimpaRegistroTelas();
    relatorio::LimpaRotinas();
}

}  // namespace

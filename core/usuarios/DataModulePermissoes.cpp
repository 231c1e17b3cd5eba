#include "core/usuarios/DataModulePermissoes.h"

#include "core/Permissoes.h"
#include "platform/db/DataSet.h"

using T = db::Value::Type;

TdmPermissoes::TdmPermissoes(QObject* parent)
    : QObject(parent), CdsPermissoes(new db::DataSet(this)), CdsPerfis(new db::DataSet(this)) {
    CdsPermissoes->setCommandText(
        QStringLiteral("SELECT * FROM permissoes_perfis WHERE id_perfil = :id_perfil"
                       " ORDER BY codigo_modulo, id_permissao_perfil"));
    CdsPermissoes->setKeyFields({QStringLiteral("ID_PERMISSAO_PERFIL")});
    CdsPermissoes->def(QStringLiteral("MODULO")).label = QStringLiteral("Módulo");
    CdsPermissoes->def(QStringLiteral("CODIGO_MODULO")).label = QStringLiteral("Cód.Módulo");
    CdsPermissoes
        ->addCalculated(QStringLiteral("PERMISSAO_SN"), T::Text, QStringLiteral("Tem Permissão ?"),
                        [](const db::RowRef& r) {
                            const bool sim =
                                RetornaPermissao(
                                    int(r[QStringLiteral("ID_PERMISSAO_PERFIL")].toInt()),
                                    int(r[QStringLiteral("ID_PERFIL")].toInt()),
                                    r[QStringLiteral("PERMISSAO")].toString()) ==
                                QLatin1String("S");
                            return db::Value(sim ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
                        })
        .size = 3;
    CdsPermissoes->setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });

    CdsPerfis->setCommandText(
        QStringLiteral("SELECT * FROM perfis WHERE id_perfil <> 1 ORDER BY descricao"));
    CdsPerfis->setKeyFields({QStringLiteral("ID_PERFIL")});
}

bool TdmPermissoes::TemPermissao(const QString& codigoModulo, bool mostraMensagem) {
    return ::TemPermissao(codigoModulo, mostraMensagem);
}

QString TdmPermissoes::RetornaPermissao(int idPermissaoPerfil, int idPerfil,
                                        const QString& permissaoMD5) {
    return ::RetornaPermissao(idPermissaoPerfil, idPerfil, permissaoMD5);
}

TdmPermissoes& dmPermissoes() {
    static TdmPermissoes* dm = new TdmPermissoes;
    return *dm;
}

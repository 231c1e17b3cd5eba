/*
 * Loads a profile's permissions and writes changes to them. AbrePermissoes reads the stored rows
 * and fills in, in memory, the declared codes the profile lacks, so the list shows them too.
 * Granting such a code goes through ConcedeCodigoSemLinha, which inserts its row, while
 * SelaPermissao updates a row that already exists. The permission checks are passed on to the free
 * functions of the same names.
 */
#include "core/usuarios/DataModulePermissoes.h"

#include <QSet>
#include <stdexcept>

#include "core/Permissoes.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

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
                            // The stored value is not shown as it is: it is judged together with
                            // the row's and the profile's ids, and any answer but S reads as NÃO.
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

void TdmPermissoes::AbrePermissoes(qint64 idPerfil) {
    db::DataSet& ds = *CdsPermissoes;
    ds.close();
    ds.clearParams();
    ds.setParam(QStringLiteral("id_perfil"), idPerfil);
    ds.open();
    // With no declared codes there is nothing to fill in, and the query's own order stands.
    if (CodigosPermissaoDeclarados().empty()) return;
    // The set below must cover all the rows: a code not yet fetched would look absent and be
    // listed twice.
    ds.fetchAll();
    QSet<QString> tem;
    for (int r = 0, n = ds.recordCount(); r < n; ++r)
        tem << ds.rowAt(r)[QStringLiteral("CODIGO_MODULO")].toString();
    bool faltou = false;
    for (const CodigoPermissao& c : CodigosPermissaoDeclarados()) {
        // With A, B and C declared and rows stored for A and C, only B is added.
        if (tem.contains(QLatin1String(c.codigo))) continue;
        // The added row has no ID_PERMISSAO_PERFIL, so SelaPermissao has no key to find it by.
        ds.appendInMemory({{QStringLiteral("ID_PERFIL"), idPerfil},
                           {QStringLiteral("CODIGO_MODULO"), QString::fromLatin1(c.codigo)},
                           {QStringLiteral("MODULO"), QString::fromUtf8(c.modulo)}});
        faltou = true;
    }
    // Puts the added rows in their place among the stored codes.
    if (faltou) ds.sortBy(QStringLiteral("CODIGO_MODULO"));
    ds.first();
}

void TdmPermissoes::ConcedeCodigoSemLinha(int idPerfil, const QString& codigo,
                                          const QString& modulo) {
    db::transact(db::Connection::instance(), [&] {
        // The profile's row held until the commit: two administrators granting it at once would
        // leave two rows. A profile deleted meanwhile gets none.
        db::Query perfil(
            QStringLiteral("SELECT id_perfil FROM perfis WHERE id_perfil = :id_perfil WITH LOCK"));
        perfil.bind(QStringLiteral("id_perfil"), idPerfil);
        if (perfil.scalar().isNull()) return;
        db::Query q(
            QStringLiteral("SELECT COUNT(*) FROM permissoes_perfis WHERE id_perfil = :id_perfil"
                           " AND codigo_modulo = :codigo_modulo"));
        q.bind(QStringLiteral("id_perfil"), idPerfil);
        q.bind(QStringLiteral("codigo_modulo"), codigo);
        // Counted only once the lock is held; an existing row is left untouched, so granting twice
        // adds nothing.
        if (q.scalar().toInt() == 0) InsertPermissaoPerfil(idPerfil, codigo, modulo);
    });
}

void TdmPermissoes::SelaPermissao(int idPermissaoPerfil, const QString& selo) {
    db::Query q(
        QStringLiteral("UPDATE permissoes_perfis SET permissao = :permissao"
                       " WHERE id_permissao_perfil = :id_permissao_perfil"));
    q.bind(QStringLiteral("permissao"), selo);
    q.bind(QStringLiteral("id_permissao_perfil"), idPermissaoPerfil);
    q.exec();
    // An update that matches no row is not an SQL error, so a row deleted meanwhile has to be
    // detected here.
    if (q.rowsAffected() != 1) throw std::runtime_error("permissão não encontrada");
}

bool TdmPermissoes::TemPermissao(const QString& codigoModulo, bool mostraMensagem) {
    // Without the leading colons this would call itself without end.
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

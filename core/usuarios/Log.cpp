#include "core/usuarios/Log.h"

#include "core/Identificadores.h"
#include "core/ambiente/Sessao.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace {

// Upper case as the database's character set has it: a letter whose capital WIN1252 cannot
// hold (the micro sign) stays as it is, so a log line never fails the action it records.
QString MaiusculasWin1252(const QString& texto) {
    static const QString extras = QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    QString r = texto;
    for (QChar& c : r) {
        const QChar alta = c.toUpper();
        if (alta.unicode() < 256 || extras.contains(alta)) c = alta;
    }
    return r;
}

}  // namespace

TDmLogs::TDmLogs(QObject* parent) : QObject(parent), CdsLogs(new db::DataSet(this)) {
    CdsLogs->def(QStringLiteral("ID_LOG")).visible = false;
    CdsLogs->def(QStringLiteral("ID_USUARIO")).visible = false;
    CdsLogs->def(QStringLiteral("DATA")).label = QStringLiteral("Data");
    CdsLogs->def(QStringLiteral("HORA")).label = QStringLiteral("Hora");
    CdsLogs->def(QStringLiteral("DESCRICAO")).label = QStringLiteral("Descrição");
    CdsLogs->def(QStringLiteral("LOGIN")).label = QStringLiteral("Login");
    CdsLogs->def(QStringLiteral("NOME")).label = QStringLiteral("Nome");
    CdsLogs->setKeyFields({QStringLiteral("ID_LOG")});
    CdsLogs->setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });
}

void GeraLog(const QString& descricao, std::source_location onde) {
    TDmLogs::GeraLog(descricao, db::Connection::instance(), onde);
}

void TDmLogs::GeraLog(const QString& descricao, db::Connection& c, std::source_location onde) {
    // The line belongs to the save it records, with login off as well, where it writes nothing.
    db::checkInSave(descricao, onde);
    const AmbienteSessao& amb = AmbSessao();
    if (amb.AMB_Login == ChaveLogin::Desligado) return;
    const qint64 id = core::GeraProximoValorControle(QStringLiteral("ID_LOG"), c);
    db::Query::execute(
        QStringLiteral("INSERT INTO log_usuarios (id_log, id_usuario, descricao, data, hora)"
                       " VALUES (:id_log, :id_usuario, :descricao, CURRENT_DATE,"
                       " CURRENT_TIMESTAMP)"),
        {{QStringLiteral("id_log"), id},
         {QStringLiteral("id_usuario"), amb.AMB_IdUsuario},
         {QStringLiteral("descricao"), MaiusculasWin1252(descricao).left(200)}},
        c);
}

TDmLogs& DmLogs() {
    // Never freed: it lives as long as the program, like every data module.
    static TDmLogs* dm = new TDmLogs;
    return *dm;
}

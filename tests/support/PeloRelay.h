#pragma once
#include <QString>
#include <memory>

#include "platform/db/Connection.h"
#include "platform/sys/LogFile.h"
#include "tests/support/RelayTcp.h"

namespace test {

// The program's connection to the database `banco` of the loopback server `servidor` ("host/port",
// as the test command gives it) made again through a relay the test stops or silences; `p`, what
// opens it again once the relay is back. Null when the relay did not start.
inline std::unique_ptr<RelayTcp> conectaPeloRelay(const QString& servidor, const QString& banco,
                                                  db::ConnectionParams& p) {
    auto& conexao = db::Connection::instance();
    conexao.close();
    auto rede = std::make_unique<RelayTcp>(servidor.section(u'/', 1).toInt());
    if (!rede->inicia()) return nullptr;
    p.database = QStringLiteral("127.0.0.1/%1:%2").arg(rede->porta()).arg(banco);
    p.password = qEnvironmentVariable("CORVANE_DB_PASSWORD");
    sys::addLogSecret(p.password);
    conexao.open(p);
    return rede;
}

}  // namespace test

/*
 * Walks the network interfaces in the order Qt lists them and returns the first IPv4 address that
 * is not a loopback one, or an empty text.
 */
#include "platform/sys/EnderecoRede.h"

#include <QNetworkInterface>

namespace sys {

QString enderecoNaRede() {
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto f = i.flags();
        if (!f.testFlag(QNetworkInterface::IsUp) || !f.testFlag(QNetworkInterface::IsRunning) ||
            f.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        // IPv6 entries are passed over.
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback())
                return e.ip().toString();
    }
    return {};
}

}  // namespace sys

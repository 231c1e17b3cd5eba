#pragma once
#include <QString>

namespace sys {

// What the TLS library the HTTPS client uses says of itself.
struct EstadoTls {
    bool carregado = false;  // the library could be loaded
    QString versao;          // its own version text; empty when it has none
    bool tls12 = false;      // TLS 1.2 connections are possible
    QString pasta;           // the folder of its file, when known
};

EstadoTls estadoTls();

}  // namespace sys

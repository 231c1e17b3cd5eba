#pragma once
#include <QByteArray>
#include <QString>

namespace sys {

// Whether `signature` is a valid signature of the file's bytes under the PEM public key (RSA or
// EC), made with SHA-256 as `openssl dgst -sha256 -sign KEY -out FILE.sig FILE` makes it.
// Any failure (no key, a bad key, an unreadable file) counts as not signed.
bool verifyFileSignature(const QString& path, const QByteArray& signature,
                         const QByteArray& publicKeyPem);

}  // namespace sys

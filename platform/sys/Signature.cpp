/*
 * Checks a file against a detached signature by loading the PEM key, feeding the file through a
 * SHA-256 verification context in blocks and comparing at the end, with each OpenSSL object freed
 * on every return path.
 */
#include "platform/sys/Signature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <QFile>
#include <memory>

namespace sys {

bool verifyFileSignature(const QString& path, const QByteArray& signature,
                         const QByteArray& publicKeyPem) {
    if (signature.isEmpty() || publicKeyPem.isEmpty()) return false;
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())), BIO_free);
    if (!bio) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    if (!key) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        return false;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        // A 150000-byte file arrives as 65536, 65536 and 18928 bytes, then 0 for the end; a
        // negative count is a read error.
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n < 0) return false;
        if (n == 0) break;
        if (EVP_DigestVerifyUpdate(ctx.get(), buffer.constData(), size_t(n)) != 1) return false;
    }
    // Compared with 1 because OpenSSL may report an error as a negative number, which would
    // convert to true.
    return EVP_DigestVerifyFinal(ctx.get(),
                                 reinterpret_cast<const unsigned char*>(signature.constData()),
                                 size_t(signature.size())) == 1;
}

}  // namespace sys

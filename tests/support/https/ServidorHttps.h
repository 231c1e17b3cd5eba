#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace test {

// Test keys and certificates, made with the openssl command in a temporary folder: an authority
// the tests trust, a server certificate it signed for localhost and 127.0.0.1, one it signed for
// another name, one signed by an authority nobody trusts, and two signing key pairs.
class ChavesTeste {
public:
    ChavesTeste();
    QString arquivo(const QString& nome) const { return dir_.filePath(nome); }
    QByteArray le(const QString& nome) const;
    // Signs a file as the maker does: `openssl dgst -sha256 -sign`.
    QByteArray assina(const QString& caminho, const QString& chavePrivada = "assina.key") const;

    // The program's HTTPS client trusts the test authority alone until restauraAutoridades().
    void confiaNaAutoridade() const;
    static void restauraAutoridades();

private:
    void openssl(const QStringList& args) const;
    QTemporaryDir dir_;
};

// An HTTPS server on 127.0.0.1 that answers GET requests from a table of paths, in the test's
// own thread (the client's wait loop serves it).
class ServidorHttps {
public:
    enum class Certificado { Valido, OutroNome, AutoridadeDesconhecida };
    struct Resposta {
        int status = 200;
        QByteArray corpo;
        qint64 paraApos = -1;  // sends only this many bytes of the body, then goes silent
        bool fecha = false;    // ... or closes the connection there
    };

    explicit ServidorHttps(const ChavesTeste& chaves, Certificado c = Certificado::Valido);
    ~ServidorHttps();
    void rota(const QString& caminho, Resposta r);
    void rota(const QString& caminho, const QByteArray& corpo) {
        rota(caminho, Resposta{200, corpo});
    }
    quint16 porta() const;
    QString endereco() const;  // "127.0.0.1:port"
    void para();               // stops listening
    void continua();           // sends the rest of the bodies held back by `paraApos`

    QStringList pedidos;  // paths asked for, in order
    int conexoes = 0;     // TCP connections taken, probes included

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace test

/*
 * Makes short-lived EC keys and certificates by running the openssl command, and serves canned
 * answers over TLS with one of them. The server reads its certificate and key from ChavesTeste in
 * its constructor alone; after that Qt's signals drive it, from the new connection to atende,
 * which gathers the request, looks its path up in rotas and writes the answer. The server starts
 * no thread, so the event loop of the thread that made it has to run for an answer to leave.
 */
#include "tests/support/https/ServidorHttps.h"

#include <QFile>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <stdexcept>

#include "platform/sys/HttpClient.h"

namespace test {

ChavesTeste::ChavesTeste() {
    const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    auto autoridade = [&](const QString& nome) {
        openssl(QStringList{"req", "-x509"} + ec +
                QStringList{"-keyout", arquivo(nome + ".key"), "-out", arquivo(nome + ".crt"),
                            "-subj", "/CN=" + nome, "-days", "2", "-addext",
                            "basicConstraints=critical,CA:TRUE", "-addext",
                            "keyUsage=critical,keyCertSign,cRLSign"});
    };
    // Three steps that depend on each other: the extensions file, a key with its signing request,
    // then the certificate signed by `ca`. The alternative names travel in the -extfile, which is
    // closed before openssl reads it so that its text is on disk.
    auto servidor = [&](const QString& nome, const QString& ca, const QString& nomes, int serie) {
        QFile ext(arquivo(nome + ".ext"));
        ext.open(QIODevice::WriteOnly);
        ext.write(QString("subjectAltName=" + nomes +
                          "\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature\n"
                          "extendedKeyUsage=serverAuth\n")
                      .toUtf8());
        ext.close();
        openssl(QStringList{"req"} + ec +
                QStringList{"-keyout", arquivo(nome + ".key"), "-out", arquivo(nome + ".csr"),
                            "-subj", "/CN=" + nome});
        openssl({"x509", "-req", "-in", arquivo(nome + ".csr"), "-CA", arquivo(ca + ".crt"),
                 "-CAkey", arquivo(ca + ".key"), "-set_serial", QString::number(serie), "-days",
                 "2", "-extfile", arquivo(nome + ".ext"), "-out", arquivo(nome + ".crt")});
    };
    // Authorities come first, because servidor signs with their .crt and .key files. The two
    // certificates signed by "ca" carry different serial numbers, as one issuer's certificates
    // must.
    autoridade("ca");
    autoridade("ca-estranha");
    servidor("valido", "ca", "DNS:localhost,IP:127.0.0.1", 1);
    servidor("outro-nome", "ca", "DNS:outro.exemplo", 2);
    servidor("desconhecido", "ca-estranha", "DNS:localhost,IP:127.0.0.1", 3);
    for (const QString nome : {"assina", "outra"}) {
        openssl({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out",
                 arquivo(nome + ".key")});
        openssl({"pkey", "-in", arquivo(nome + ".key"), "-pubout", "-out", arquivo(nome + ".pub")});
    }
}

QByteArray ChavesTeste::le(const QString& nome) const {
    QFile f(arquivo(nome));
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("sem o arquivo de teste");
    return f.readAll();
}

QByteArray ChavesTeste::assina(const QString& caminho, const QString& chavePrivada) const {
    // The key is a name inside the temporary folder, while `caminho` is passed to openssl as
    // given. Each call overwrites the same "assinatura" file; the bytes returned are a copy, so
    // earlier signatures stay usable.
    openssl({"dgst", "-sha256", "-sign", arquivo(chavePrivada), "-out", arquivo("assinatura"),
             caminho});
    return le("assinatura");
}

void ChavesTeste::confiaNaAutoridade() const {
    sys::HttpClient::setCaCertificates({QSslCertificate(le("ca.crt"))});
}

void ChavesTeste::restauraAutoridades() {
    sys::HttpClient::setCaCertificates({});
}

// Blocks until the command ends, 60 s at most. A program that does not start, a time-out, a crash
// and a non-zero exit code all throw, with the command's merged output as the reason.
void ChavesTeste::openssl(const QStringList& args) const {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("openssl " + args.join(' ').toStdString() + ": " +
                                 p.readAll().toStdString());
}

struct ServidorHttps::Impl {
    ServidorHttps& dono;
    QSslServer servidor{};
    QHash<QString, Resposta> rotas;
    // Sockets whose answer stopped at paraApos, each with the bytes still owed. QPointer turns
    // null when the socket is deleted, which happens by itself after a disconnection.
    std::vector<std::pair<QPointer<QSslSocket>, QByteArray>> retidos;

    void atende(QSslSocket* s) {
        // One buffer per connection, held by the lambda: a request may arrive in several reads,
        // and nothing is answered until the blank line that ends its headers is in.
        auto lido = std::make_shared<QByteArray>();
        QObject::connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
        QObject::connect(s, &QSslSocket::readyRead, s, [this, s, lido] {
            lido->append(s->readAll());
            if (!lido->contains("\r\n\r\n")) return;
            // "GET /a HTTP/1.1" splits into three parts and the second, "/a", is the path. A query
            // string stays part of it, so a route has to be registered with the same text.
            const QList<QByteArray> linha = lido->left(lido->indexOf("\r\n")).split(' ');
            lido->clear();
            const QString caminho = linha.size() > 1 ? QString::fromUtf8(linha[1]) : QString();
            // Recorded before the lookup, so paths without a route, answered with 404, are listed
            // too.
            dono.pedidos << caminho;
            const auto it = rotas.constFind(caminho);
            const Resposta r = it != rotas.cend() ? *it : Resposta{404, "não encontrado"};
            const QByteArray cabecalho =
                "HTTP/1.1 " + QByteArray::number(r.status) +
                " X\r\nContent-Length: " + QByteArray::number(r.corpo.size()) +
                "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
            // Content-Length already announced the whole body: with 10 bytes and paraApos 3, the
            // client gets 3 and is left expecting 7. Zero sends the headers alone.
            if (r.paraApos >= 0) {
                s->write(cabecalho + r.corpo.left(r.paraApos));
                if (r.fecha)
                    s->disconnectFromHost();
                else
                    retidos.emplace_back(s, r.corpo.mid(r.paraApos));
                return;  // else silent until continua(), the connection left open
            }
            s->write(cabecalho + r.corpo);
            s->disconnectFromHost();
        });
    }
};

ServidorHttps::ServidorHttps(const ChavesTeste& chaves, Certificado c)
    : d_(new Impl{.dono = *this}) {
    const QString nome = c == Certificado::Valido      ? QStringLiteral("valido")
                         : c == Certificado::OutroNome ? QStringLiteral("outro-nome")
                                                       : QStringLiteral("desconhecido");
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(chaves.le(nome + ".crt")));
    // The algorithm has to be named for QSslKey to read the file, and it matches the "ec" keys
    // that ChavesTeste makes.
    tls.setPrivateKey(QSslKey(chaves.le(nome + ".key"), QSsl::Ec));
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    QSslServer& srv = d_->servidor;
    srv.setSslConfiguration(tls);
    // Counted when the handshake starts, so a client that gives up on the certificate is counted
    // although it sends no request.
    QObject::connect(&srv, &QSslServer::startedEncryptionHandshake, &srv, [this] { ++conexoes; });
    QObject::connect(&srv, &QTcpServer::pendingConnectionAvailable, &srv, [this] {
        while (auto* s = static_cast<QSslSocket*>(d_->servidor.nextPendingConnection())) {
            s->setParent(&d_->servidor);
            d_->atende(s);
        }
    });
    // Port 0 lets the system pick a free one, so test programs running side by side do not
    // collide; porta() tells which.
    if (!srv.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("o servidor de teste não abriu uma porta");
}

// Defined here, where Impl is complete, as unique_ptr needs the full type to delete it.
ServidorHttps::~ServidorHttps() = default;

void ServidorHttps::rota(const QString& caminho, Resposta r) {
    d_->rotas.insert(caminho, std::move(r));
}
quint16 ServidorHttps::porta() const {
    return d_->servidor.serverPort();
}
QString ServidorHttps::endereco() const {
    return QStringLiteral("127.0.0.1:") + QString::number(porta());
}
// Connections already accepted go on. The port reads as 0 once the server stops listening, so take
// endereco() before this call if it is needed later.
void ServidorHttps::para() {
    d_->servidor.close();
}

void ServidorHttps::continua() {
    for (auto& [s, resto] : d_->retidos) {
        // The client may have gone while its answer was held back.
        if (!s) continue;
        s->write(resto);
        s->disconnectFromHost();
    }
    d_->retidos.clear();
}

}  // namespace test

// HTTPS downloads against a loopback server with a test certificate authority, and the
// signature check of downloaded files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include "platform/sys/HttpClient.h"
#include "platform/sys/Signature.h"
#include "tests/support/TempFolder.h"
#include "tests/support/https/ServidorHttps.h"

namespace {

using test::ServidorHttps;

// Each test gets a new fixture object, and so its own chaves. The test authority is trusted from
// SetUp to TearDown, and TearDown puts the authorities back so that the trust does not reach into
// later tests.
class Http : public ::testing::Test {
protected:
    void SetUp() override { chaves.confiaNaAutoridade(); }
    void TearDown() override { test::ChavesTeste::restauraAutoridades(); }
    // caminho is appended directly to the server's address, so it has to start with "/".
    QUrl url(const ServidorHttps& s, const QString& caminho) {
        return QUrl(QStringLiteral("https://") + s.endereco() + caminho);
    }
    test::ChavesTeste chaves;
};

}  // namespace

TEST_F(Http, DownloadsTheBodyReportingProgressAgainstTheAnnouncedSize) {
    ServidorHttps servidor(chaves);
    const QByteArray corpo(300000, 'x');
    servidor.rota("/versoes/10082026.exe", corpo);
    QByteArray recebido;
    QBuffer saida(&recebido);
    saida.open(QIODevice::WriteOnly);
    std::vector<std::pair<qint64, qint64>> progresso;
    sys::HttpClient cliente;
    const auto r = cliente.get(url(servidor, "/versoes/10082026.exe"), saida,
                               [&](qint64 n, qint64 total) { progresso.emplace_back(n, total); });
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(recebido, corpo);
    ASSERT_FALSE(progresso.empty());
    // The last report must be the complete download, 300000 of 300000.
    EXPECT_EQ(progresso.back(), std::make_pair(qint64(corpo.size()), qint64(corpo.size())));
    // The total is right from the first call on, not only once everything has arrived.
    for (const auto& [n, total] : progresso) EXPECT_EQ(total, corpo.size());
}

TEST_F(Http, FailuresWriteNothing) {
    ServidorHttps servidor(chaves);
    servidor.rota("/grande", QByteArray(5000, 'x'));
    struct Caso {
        const char* nome;
        QString endereco;
        qint64 limite;
    } casos[] = {
        {"404", url(servidor, "/versoes/nada.txt").toString(), 0},
        {"larger than allowed", url(servidor, "/grande").toString(), 1000},
        {"plain http", "http://" + servidor.endereco() + "/grande", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray recebido;
        QBuffer saida(&recebido);
        saida.open(QIODevice::WriteOnly);
        sys::HttpClient cliente;
        // The empty braces stand for the progress callback, which these cases do without.
        const auto r = cliente.get(QUrl(c.endereco), saida, {}, c.limite);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
        // Only the case with a limit may leave bytes behind, since part of the body can arrive
        // before the limit is passed.
        EXPECT_TRUE(recebido.isEmpty() || c.limite > 0);
        // For a limit of 0 this demands an empty buffer; for 1000 it allows at most 1000 of the
        // 5000 bytes.
        EXPECT_LE(recebido.size(), c.limite);
    }
    // The plain http address is missing from the list: the client refuses it before any request
    // reaches the server. The oversized file is there because it has to be asked for before its
    // size is known.
    EXPECT_EQ(servidor.pedidos, QStringList({"/versoes/nada.txt", "/grande"}));
}

TEST_F(Http, CertificatesOfAnUnknownAuthorityOrAnotherNameAreRefused) {
    for (auto c : {ServidorHttps::Certificado::AutoridadeDesconhecida,
                   ServidorHttps::Certificado::OutroNome}) {
        ServidorHttps servidor(chaves, c);
        servidor.rota("/versoes/versao.txt", "99.0.0-01012030");
        QByteArray recebido;
        QBuffer saida(&recebido);
        saida.open(QIODevice::WriteOnly);
        sys::HttpClient cliente;
        const auto r = cliente.get(url(servidor, "/versoes/versao.txt"), saida);
        EXPECT_FALSE(r.ok);
        // Tells a rejected certificate apart from other failures, such as a 404 or a timeout.
        EXPECT_TRUE(r.tlsRefused);
        EXPECT_TRUE(recebido.isEmpty());
        EXPECT_TRUE(servidor.pedidos.isEmpty());  // nothing asked over an unchecked channel
    }
}

TEST_F(Http, ASilentServerTimesOutAndAClosedPortFailsAtOnce) {
    ServidorHttps servidor(chaves);
    servidor.rota("/lento", ServidorHttps::Resposta{200, QByteArray(1000, 'x'), 10});
    QBuffer saida;
    saida.open(QIODevice::WriteOnly);
    sys::HttpClient cliente;
    // In milliseconds, and kept by the client for the second get below.
    cliente.setReadTimeout(500);
    auto r = cliente.get(url(servidor, "/lento"), saida);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.timedOut) << r.error.toStdString();

    // Shows that the port answers while the server runs, so the refusal after para() comes from
    // the stop and not from a wrong port.
    EXPECT_TRUE(sys::canConnect("127.0.0.1", servidor.porta(), 5000));
    // Address and port are taken while the server is still up, for use after it has stopped.
    const QUrl endereco = url(servidor, "/lento");
    const quint16 porta = servidor.porta();
    servidor.para();
    EXPECT_FALSE(sys::canConnect("127.0.0.1", porta, 5000));
    r = cliente.get(endereco, saida);
    EXPECT_FALSE(r.ok);
    // A closed port is refused at once, so the failure must not be reported as a timeout even
    // though the client still has its 500 ms limit.
    EXPECT_FALSE(r.timedOut) << r.error.toStdString();
}

TEST_F(Http, SignatureChecksTheFileAgainstThePublicKey) {
    test::TempFolder pasta;
    const QString arquivo = pasta.file("10082026.exe");
    pasta.write("10082026.exe", QByteArray(200000, 'i'));
    const QByteArray assinatura = chaves.assina(arquivo);
    const QByteArray chave = chaves.le("assina.pub");
    EXPECT_TRUE(sys::verifyFileSignature(arquivo, assinatura, chave));

    // From here on each check spoils one input and keeps the other two valid, so a false result
    // can be traced to that input: another public key, a signature made with another private key,
    // an empty signature, an empty key, text that is no key, and a missing file. All of them
    // return false instead of throwing.
    EXPECT_FALSE(sys::verifyFileSignature(arquivo, assinatura, chaves.le("outra.pub")));
    EXPECT_FALSE(sys::verifyFileSignature(arquivo, chaves.assina(arquivo, "outra.key"), chave));
    EXPECT_FALSE(sys::verifyFileSignature(arquivo, {}, chave));
    EXPECT_FALSE(sys::verifyFileSignature(arquivo, assinatura, {}));
    EXPECT_FALSE(sys::verifyFileSignature(arquivo, assinatura, "não é uma chave"));
    EXPECT_FALSE(sys::verifyFileSignature(pasta.file("nenhum.exe"), assinatura, chave));
    // One byte more than what was signed; the old signature no longer fits, though the first
    // 200000 bytes are unchanged.
    pasta.write("10082026.exe", QByteArray(200000, 'i') + "!");
    EXPECT_FALSE(sys::verifyFileSignature(arquivo, assinatura, chave));
}

// The system-information texts, from made-up sources and from the real embedded engine.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <stdexcept>

#include "core/startup/DataModuleConexao.h"
#include "platform/sys/IniFile.h"
#include "shell/uInformacoesSistema.h"
#include "tests/support/SchemaDatabase.h"

namespace {

// Base values shared by the tests. The engine, database, address, marker and configured path are
// left for each case to set. The computer name is a function, so it can be asked for only when
// needed.
FontesInformacoes fontes() {
    FontesInformacoes f;
    f.pasta = QStringLiteral("/opt/corvane/");
    f.versao = QStringLiteral("23.0.3-01092026");
    f.nomeComputador = [] { return QStringLiteral("SERVIDOR"); };
    f.tls = {true, QStringLiteral("OpenSSL 3.0.11 19 Sep 2023"), true, QStringLiteral("/usr/lib/")};
    return f;
}

// Takes the place of the network path when there is no engine row to describe.
const QString kNaoRede = QStringLiteral("A versão instalada não é uma versão para rede");

}  // namespace

// The mode follows the protocol and the marker file; the network path is what another machine
// types to open this database: the server and folder the program is connected to (a loopback
// name becomes this machine's address, else its name), the port always written.
TEST(InformacoesSistema, ModeAndNetworkPathFollowTheProtocolAndTheMarkerFile) {
    // An empty protocol stands for a local connection, and a named one for a connection over the
    // network.
    const FontesInformacoes::Motor local{"3.0.11", ""}, rede{"3.0.11", "TCPv4"};
    struct Caso {
        const char* nome;
        bool single;
        // No value means the engine returned no row. That gives SINGLE, a not-found text for the
        // version and kNaoRede for the path.
        std::optional<FontesInformacoes::Motor> motor;
        const char* banco;
        const char* endereco;
        QString redeSingle, versaoFirebird, caminhoRede;
    } casos[] = {
        {"single workstation: the server the server command would make", true, local,
         "/opt/corvane/corvane.fdb", "192.168.0.10", "SINGLE", "3.0.11",
         "192.168.0.10/3050:/var/lib/firebird/3.0/data"},
        {"network on the server, through localhost", false, rede,
         "localhost/3050:/var/lib/firebird/3.0/data/corvane.fdb", "192.168.0.10", "REDE", "3.0.11",
         "192.168.0.10/3050:/var/lib/firebird/3.0/data"},
        {"network on the server, through 127.0.0.1 on its own port", false, rede,
         "127.0.0.1/3051:/srv/loja/corvane.fdb", "192.168.0.10", "REDE", "3.0.11",
         "192.168.0.10/3051:/srv/loja"},
        {"a workstation: the server as it reaches it", false, rede,
         "192.168.0.10/3050:/var/lib/firebird/3.0/data/corvane.fdb", "192.168.0.23", "REDE",
         "3.0.11", "192.168.0.10/3050:/var/lib/firebird/3.0/data"},
        {"a server by name, no port written", false, rede, "servidor-loja:/dados/corvane.fdb",
         "192.168.0.23", "REDE", "3.0.11", "servidor-loja/3050:/dados"},
        {"no address: the computer's name", false, rede, "localhost:/dados/corvane.fdb", "", "REDE",
         "3.0.11", "SERVIDOR/3050:/dados"},
        {"network with the marker", true, rede, "localhost:/dados/corvane.fdb", "192.168.0.10",
         "SINGLE", "3.0.11", "192.168.0.10/3050:/var/lib/firebird/3.0/data"},
        {"local file in network mode", false, local, "/var/lib/firebird/3.0/data/corvane.fdb",
         "192.168.0.10", "SINGLE", "3.0.11", "192.168.0.10/3050:/var/lib/firebird/3.0/data"},
        {"no row", false, std::nullopt, "/opt/corvane/corvane.fdb", "192.168.0.10", "SINGLE",
         "Servidor Firebird não encontrado", kNaoRede},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Starts from fresh base values each time, so no case inherits a field from the one
        // before.
        FontesInformacoes f = fontes();
        f.arquivoSingle = c.single;
        f.motor = c.motor;
        f.banco = QString::fromUtf8(c.banco);
        f.endereco = QString::fromUtf8(c.endereco);
        const TextosInformacoes t = MontaInformacoes(f);
        EXPECT_EQ(t.redeSingle, c.redeSingle);
        EXPECT_EQ(t.versaoFirebird, c.versaoFirebird);
        EXPECT_EQ(t.caminhoRede, c.caminhoRede);
        EXPECT_EQ(t.pasta, QStringLiteral("/opt/corvane/"));
        EXPECT_EQ(t.versaoSistema, QStringLiteral("23.0.3-01092026"));
    }

    // The name is asked only when there is no address, and its absence is told.
    FontesInformacoes semNome = fontes();
    semNome.motor = rede;
    semNome.banco = QStringLiteral("localhost:/dados/corvane.fdb");
    semNome.nomeComputador = []() -> QString {
        throw std::runtime_error("O nome da máquina não foi detectado;");
    };
    // The loopback host needs replacing and there is no address, so the name is asked for and its
    // exception reaches the caller.
    EXPECT_THROW(MontaInformacoes(semNome), std::runtime_error);
    // The name function still throws, so getting a path without an exception proves that it is not
    // called once an address is known.
    semNome.endereco = QStringLiteral("10.0.0.5");
    EXPECT_EQ(MontaInformacoes(semNome).caminhoRede, QStringLiteral("10.0.0.5/3050:/dados"));
}

TEST(InformacoesSistema, ConfigPathAndTlsStatusTexts) {
    FontesInformacoes f = fontes();
    // With no configured path the text is empty. A configured one is passed through unchanged.
    EXPECT_EQ(MontaInformacoes(f).path, QString());
    f.pathConfigIni = QStringLiteral("servidor:/dados");
    EXPECT_EQ(MontaInformacoes(f).path, QStringLiteral("servidor:/dados"));

    // The first flag decides whether the library was found at all. After that, an empty version
    // gets a text of its own, the second flag chooses between the TLS 1.2 OK and the warning, and
    // an empty folder leaves out the brackets.
    struct Caso {
        sys::EstadoTls tls;
        const char* texto;
    } casos[] = {
        {{false, {}, false, {}}, "OpenSSL não encontrado - atualização automática indisponível"},
        {{true, "OpenSSL 3.0.11 19 Sep 2023", true, "/usr/lib/"},
         "OpenSSL 3.0.11 19 Sep 2023 - TLS 1.2 OK  [/usr/lib/]"},
        {{true, "", false, ""},
         "OpenSSL carregado, versão indisponível - SEM TLS 1.2, atualizar DLLs"},
    };
    for (const Caso& c : casos) EXPECT_EQ(TextoEstadoTls(c.tls), QString::fromUtf8(c.texto));
}

TEST(InformacoesSistema, ScreenOnTheEmbeddedEngine) {
    test::SchemaDatabase banco;
    // Written before the screen is created, because the screen reads this value for its path
    // field.
    sys::IniFile(banco.folder().file(QStringLiteral("Config.ini")))
        .writeString(QStringLiteral("PASTA"), QStringLiteral("PATH"),
                     QStringLiteral("servidor:/dados"));
    TfInformacoesSistema f;
    f.show();
    // The folder is shown with a trailing slash, which the test folder's path does not have.
    EXPECT_EQ(f.edPasta->text(), banco.folder().path() + QLatin1Char('/'));
    EXPECT_EQ(f.edRedeSingle->text(), QStringLiteral("SINGLE"));
    // Just the major version is fixed, so the test holds for any 3.x engine installed.
    EXPECT_TRUE(f.edVersaoFirebird->text().startsWith(QStringLiteral("3.")))
        << f.edVersaoFirebird->text().toStdString();
    // What a counter would type once this machine is the shop's server.
    EXPECT_TRUE(f.edCaminhoRede->text().endsWith(
        QStringLiteral("/3050:") +
        (ModoMonoposto() ? QStringLiteral("/var/lib/firebird/3.0/data") : banco.folder().path())))
        << f.edCaminhoRede->text().toStdString();
    EXPECT_EQ(f.edPath->text(), QStringLiteral("servidor:/dados"));
    // The text depends on the TLS library of the machine running the test, so it is checked only
    // for being present.
    EXPECT_FALSE(f.edVersaoSSL->text().isEmpty());
    // Where the log is, for whoever the shop calls.
    EXPECT_EQ(f.edRegistro->text(), banco.folder().file(QStringLiteral("corvane.log")));
    // Read-only keeps the text from being edited, and the missing focus policy keeps the field out
    // of the tab order.
    EXPECT_TRUE(f.edPasta->isReadOnly());
    EXPECT_EQ(f.edPasta->focusPolicy(), Qt::NoFocus);
}

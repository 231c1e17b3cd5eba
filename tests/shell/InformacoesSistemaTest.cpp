// The system-information texts, from made-up sources and from the real embedded engine.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <stdexcept>

#include "platform/sys/IniFile.h"
#include "shell/uInformacoesSistema.h"
#include "tests/support/SchemaDatabase.h"

namespace {

FontesInformacoes fontes() {
    FontesInformacoes f;
    f.pasta = QStringLiteral("/opt/corvane/");
    f.versao = QStringLiteral("23.0.3-01092026");
    f.nomeComputador = [] { return QStringLiteral("SERVIDOR"); };
    f.tls = {true, QStringLiteral("OpenSSL 3.0.11 19 Sep 2023"), true, QStringLiteral("/usr/lib/")};
    return f;
}

const QString kNaoRede = QStringLiteral("A versão instalada não é uma versão para rede");

}  // namespace

TEST(InformacoesSistema, ModeAndNetworkPathFollowTheProtocolAndTheMarkerFile) {
    struct Caso {
        const char* nome;
        bool single;
        std::optional<FontesInformacoes::Motor> motor;
        QString redeSingle, versaoFirebird, caminhoRede;
    } casos[] = {
        {"local attachment, no marker", false, FontesInformacoes::Motor{"3.0.11", ""}, "SINGLE",
         "3.0.11", kNaoRede},
        {"network on the server", false, FontesInformacoes::Motor{"3.0.11", "TCPv4"}, "REDE",
         "3.0.11", "SERVIDOR:/opt/corvane/"},
        {"network with the marker", true, FontesInformacoes::Motor{"3.0.11", "TCPv4"}, "SINGLE",
         "3.0.11", "SERVIDOR:/opt/corvane/"},
        {"no row", false, std::nullopt, "SINGLE", "Servidor Firebird não encontrado", kNaoRede},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FontesInformacoes f = fontes();
        f.arquivoSingle = c.single;
        f.motor = c.motor;
        const TextosInformacoes t = MontaInformacoes(f);
        EXPECT_EQ(t.redeSingle, c.redeSingle);
        EXPECT_EQ(t.versaoFirebird, c.versaoFirebird);
        EXPECT_EQ(t.caminhoRede, c.caminhoRede);
        EXPECT_EQ(t.pasta, QStringLiteral("/opt/corvane/"));
        EXPECT_EQ(t.versaoSistema, QStringLiteral("23.0.3-01092026"));
    }

    FontesInformacoes semNome = fontes();
    semNome.motor = FontesInformacoes::Motor{"3.0.11", "TCPv4"};
    semNome.nomeComputador = []() -> QString {
        throw std::runtime_error("O nome da máquina não foi detectado;");
    };
    EXPECT_THROW(MontaInformacoes(semNome), std::runtime_error);
}

TEST(InformacoesSistema, ConfigPathAndTlsStatusTexts) {
    FontesInformacoes f = fontes();
    EXPECT_EQ(MontaInformacoes(f).path, QString());
    f.pathConfigIni = QStringLiteral("servidor:/dados");
    EXPECT_EQ(MontaInformacoes(f).path, QStringLiteral("servidor:/dados"));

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
    sys::IniFile(banco.folder().file(QStringLiteral("Config.ini")))
        .writeString(QStringLiteral("PASTA"), QStringLiteral("PATH"),
                     QStringLiteral("servidor:/dados"));
    TfInformacoesSistema f;
    f.show();
    EXPECT_EQ(f.edPasta->text(), banco.folder().path() + QLatin1Char('/'));
    EXPECT_EQ(f.edRedeSingle->text(), QStringLiteral("SINGLE"));
    EXPECT_TRUE(f.edVersaoFirebird->text().startsWith(QStringLiteral("3.")))
        << f.edVersaoFirebird->text().toStdString();
    EXPECT_EQ(f.edCaminhoRede->text(), kNaoRede);
    EXPECT_EQ(f.edPath->text(), QStringLiteral("servidor:/dados"));
    EXPECT_FALSE(f.edVersaoSSL->text().isEmpty());
    // Where the log is, for whoever the shop calls.
    EXPECT_EQ(f.edRegistro->text(), banco.folder().file(QStringLiteral("corvane.log")));
    EXPECT_TRUE(f.edPasta->isReadOnly());
    EXPECT_EQ(f.edPasta->focusPolicy(), Qt::NoFocus);
}

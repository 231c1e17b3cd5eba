/*
 * Fills a read-only screen with facts about the running program: its folder, versions, database
 * server, TLS support and log file. FontesReais gathers the raw facts from the system, the
 * connection and the settings, MontaInformacoes turns them into texts, and formShow copies those
 * into the fields. CaminhoParaEstacoes and TextoEstadoTls build the network path and the TLS line
 * from the same gathered facts, so the texts depend on nothing but the structure passed in.
 */
#include "shell/uInformacoesSistema.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/LabelZk.h"
#include "core/schema/Versoes.h"
#include "core/startup/DataModuleConexao.h"
#include "platform/db/Connection.h"
#include "platform/db/PeerWatch.h"
#include "platform/db/Query.h"
#include "platform/sys/EnderecoRede.h"
#include "platform/sys/LogFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Teclas.h"

namespace {

const QString kNaoRede = QStringLiteral("A versão instalada não é uma versão para rede");
// Where scripts/instala-servidor.sh keeps the shop's database, and the port it opens.
const QString kPastaServidor = QStringLiteral("/var/lib/firebird/3.0/data");
const QString kPorta = QStringLiteral("3050");

// The names that mean "this very machine" and would lead another workstation to itself. The whole
// 127. range counts, not just its first address.
bool local(const QString& host) {
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           host.startsWith(QLatin1String("127.")) || host == QLatin1String("::1");
}

}  // namespace

QString CaminhoParaEstacoes(const FontesInformacoes& f) {
    // The computer name is asked for only when there is no network address, because that function
    // may throw; its exception passes through to whoever asked for the path.
    const auto estaMaquina = [&f] {
        return f.endereco.isEmpty() ? f.nomeComputador() : f.endereco;
    };
    if (f.arquivoSingle) return estaMaquina() + u'/' + kPorta + u':' + kPastaServidor;
    const std::optional<db::peer::Server> s = db::peer::serverOf(f.banco);
    // No server in the connection string means a database opened directly: the path then offers
    // this machine on the default port with the database's own folder.
    if (!s) return estaMaquina() + u'/' + kPorta + u':' + TdmConexao::PastaDoBanco(f.banco);
    // The connection's own port is kept, and only a loopback host is replaced: localhost on port
    // 3051, on a machine without an address and named CAIXA1, gives CAIXA1/3051:folder.
    return (local(s->host) ? estaMaquina() : s->host) + u'/' + s->port + u':' +
           TdmConexao::PastaDoBanco(s->path);
}

QString TextoEstadoTls(const sys::EstadoTls& tls) {
    if (!tls.carregado)
        return QStringLiteral("OpenSSL não encontrado - atualização automática indisponível");
    QString t = tls.versao.isEmpty() ? QStringLiteral("OpenSSL carregado, versão indisponível")
                                     : tls.versao;
    // Appended whether or not the version is known, since a library can load without telling its
    // version and still offer TLS 1.2.
    t += tls.tls12 ? QStringLiteral(" - TLS 1.2 OK")
                   : QStringLiteral(" - SEM TLS 1.2, atualizar DLLs");
    if (!tls.pasta.isEmpty()) t += QStringLiteral("  [") + tls.pasta + QLatin1Char(']');
    return t;
}

TextosInformacoes MontaInformacoes(const FontesInformacoes& f) {
    TextosInformacoes t;
    t.pasta = f.pasta;
    t.versaoSistema = f.versao;
    // Stays on the screen only when the engine gave no answer; with an answer the real path
    // replaces it, even for a single workstation.
    t.caminhoRede = kNaoRede;
    QString protocolo;
    if (f.motor) {
        t.versaoFirebird = f.motor->versao;
        protocolo = f.motor->protocolo;
        t.caminhoRede = CaminhoParaEstacoes(f);
    } else {
        t.versaoFirebird = QStringLiteral("Servidor Firebird não encontrado");
    }
    // An engine that did not answer leaves the protocol empty too, so it is shown as SINGLE, like
    // a local attachment.
    t.redeSingle =
        f.arquivoSingle || protocolo.isEmpty() ? QStringLiteral("SINGLE") : QStringLiteral("REDE");
    t.path = f.pathConfigIni.value_or(QString());
    t.versaoSsl = TextoEstadoTls(f.tls);
    t.registro = f.registro;
    return t;
}

FontesInformacoes FontesReais() {
    FontesInformacoes f;
    f.pasta = sys::programFolder() + QLatin1Char('/');
    f.versao = QString::fromLatin1(schema::VersaoSistema);
    f.arquivoSingle = ModoMonoposto();
    db::Query q(
        QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') AS Versao_Firebird,"
                       " RDB$GET_CONTEXT('SYSTEM', 'NETWORK_PROTOCOL') AS Protocolo,"
                       " RDB$GET_CONTEXT('SYSTEM', 'CLIENT_ADDRESS') AS NomePC,"
                       " RDB$GET_CONTEXT('SYSTEM', 'DB_NAME') AS DBName FROM RDB$DATABASE"));
    q.exec();
    if (q.next()) f.motor = FontesInformacoes::Motor{q.value(0).toString(), q.value(1).toString()};
    q.close();
    // The connection's own string, because it can carry the host and port that CaminhoParaEstacoes
    // splits off.
    f.banco = db::Connection::instance().params().database;
    f.endereco = sys::enderecoNaRede();
    // Handed over as a function, not called here, so that a machine whose name cannot be read
    // fails only if the name is needed.
    f.nomeComputador = [] { return core::RetornaNomeComputador(); };
    if (ConfigIniExiste()) f.pathConfigIni = PastaConfigurada();
    f.tls = sys::estadoTls();
    // Where the program writes it, or would: a program folder it cannot write leaves none.
    f.registro = sys::logFilePath();
    // The folder already ends with its separator, so pasta has to be filled before this line.
    if (f.registro.isEmpty()) f.registro = f.pasta + QStringLiteral("corvane.log");
    return f;
}

TfInformacoesSistema::TfInformacoesSistema(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fInformacoesSistema"));
    setWindowTitle(QStringLiteral("Informações sobre o Sistema"));
    setWindowFlags(windowFlags() &
                   ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinMaxButtonsHint));

    auto* lay = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    campos->setRowWrapPolicy(QFormLayout::WrapAllRows);
    // Makes one field under its caption and returns it. The object names are plain ASCII, while
    // the captions carry accents and so are read as UTF-8.
    auto campo = [&](const char* nome, const char* rotulo) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1StringView(nome));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        // Room for about eighty characters in the current font, so that long paths can be read
        // without scrolling.
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 80);
        campos->addRow(new TLabelZk(QString::fromUtf8(rotulo), this), e);
        return e;
    };
    edPasta = campo("edPasta", "Pasta de Instalação do Sistema:");
    edVersaoSistema = campo("edVersaoSistema", "Versão do Sistema:");
    edRedeSingle = campo("edRedeSingle", "Versão REDE/SINGLE:");
    edVersaoFirebird = campo("edVersaoFirebird", "Versão do FIREBIRD:");
    edCaminhoRede =
        campo("edCaminhoRede",
              "Se essa máquina for o servidor o caminho da rede para as outras máquinas será:");
    edPath = campo("edPath", "PATH Config.ini:");
    edVersaoSSL = campo("edVersaoSSL", "Versão do SSL:");
    edRegistro = campo("edRegistro", "Registro de erros (log):");
    lay->addLayout(campos);
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    lay->addLayout(botoes);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// Gathers the sources again at each call, so the screen follows a connection or setting changed
// since the last one.
void TfInformacoesSistema::formShow() {
    const TextosInformacoes t = MontaInformacoes(FontesReais());
    edPasta->setText(t.pasta);
    edVersaoSistema->setText(t.versaoSistema);
    edRedeSingle->setText(t.redeSingle);
    edVersaoFirebird->setText(t.versaoFirebird);
    edCaminhoRede->setText(t.caminhoRede);
    edPath->setText(t.path);
    edVersaoSSL->setText(t.versaoSsl);
    edRegistro->setText(t.registro);
    // The fields refuse the focus, which leaves the button as the place for the keyboard.
    btnFechar->setFocus();
}

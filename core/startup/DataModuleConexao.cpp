/*
 * Turns a configured folder into an open database connection, and reads and writes the settings
 * this needs. A folder passes through PastaDoBanco and CaminhoBanco to become the engine's file
 * name, which Parametros joins with the user and password for Conecta to open. The mode marker,
 * Config.ini and the password file are all looked up in the program's folder, again at each call.
 */
#include "core/startup/DataModuleConexao.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/sys/FileLock.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"

namespace {
const QString kConfigIni = QStringLiteral("Config.ini");
const QString kSingle = QStringLiteral("single");
const QString kArquivoSenha = QStringLiteral("senha-banco.txt");
const QString kArquivoBanco = QStringLiteral("corvane.fdb");
}  // namespace

TdmConexao& TdmConexao::instancia() {
    static TdmConexao dm;
    return dm;
}

// "/dados/corvane.fdb" gives "/dados", in any capitals. A folder that itself bears the file's name
// is returned unchanged.
QString TdmConexao::PastaDoBanco(const QString& texto) {
    if (!texto.endsWith(kArquivoBanco, Qt::CaseInsensitive) || QFileInfo(texto).isDir())
        return texto;
    const QString resto = texto.chopped(kArquivoBanco.size());
    if (resto.isEmpty() || (resto.back() != u'/' && resto.back() != u'\\'))
        return texto;  // "xcorvane.fdb"
    // Drops the separator too: "/corvane.fdb" leaves an empty folder, from which CaminhoBanco
    // builds "/corvane.fdb" again.
    return resto.chopped(1);
}

QString TdmConexao::CaminhoBanco(const QString& pasta) {
    const QString dir = PastaDoBanco(pasta);
    // A local folder is searched as the run script and the other program files are: the
    // name's capitals do not matter. A server's folder ("host:/path") is passed as written.
    if (!dir.isEmpty() && QFileInfo(dir).isDir()) return sys::findFile(dir, kArquivoBanco);
    return dir + QLatin1Char('/') + kArquivoBanco;
}

QString TdmConexao::SenhaAdministrador() {
    // The environment wins over the file; an empty variable counts as unset, and a file that
    // cannot be opened gives an empty password.
    const QString s = qEnvironmentVariable("CORVANE_DB_PASSWORD");
    if (!s.isEmpty()) return s;
    QFile f(sys::programFile(kArquivoSenha));
    if (!f.open(QIODevice::ReadOnly)) return {};
    // The one line the dialog wrote; a line end added by an editor is not part of it.
    QString senha = QString::fromUtf8(f.readAll());
    while (senha.endsWith(u'\n') || senha.endsWith(u'\r')) senha.chop(1);
    return senha;
}

QString ArquivoSenhaBanco() {
    return sys::programFile(kArquivoSenha);
}

void GravaSenhaBanco(const QString& senha) {
    const QString arquivo = ArquivoSenhaBanco();
    // SenhaAdministrador strips the line end added here when it reads the password back.
    if (!sys::writePrivateFile(arquivo, senha.toUtf8() + '\n'))
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar a senha do banco de dados em %1: %2")
                .arg(arquivo, QString::fromLocal8Bit(strerror(errno)))
                .toStdString());
}

db::ConnectionParams TdmConexao::Parametros(const QString& pasta, bool commitRetain) {
    return Parametros(pasta, commitRetain, SenhaAdministrador());
}

db::ConnectionParams TdmConexao::Parametros(const QString& pasta, bool commitRetain,
                                            const QString& senha) {
    db::ConnectionParams p;
    p.user = QStringLiteral("SYSDBA");
    p.password = senha;
    p.database = CaminhoBanco(pasta);
    p.commitRetaining = commitRetain;
    return p;
}

void TdmConexao::Conecta(const QString& pasta, bool commitRetain) {
    Conecta(pasta, commitRetain, SenhaAdministrador());
}

void TdmConexao::Conecta(const QString& pasta, bool commitRetain, const QString& senha) {
    // The previous connection is closed first, so it is gone even when opening the new one fails.
    Conexao.close();
    Conexao.open(Parametros(pasta, commitRetain, senha));
}

bool ModoMonoposto() {
    return sys::fileExists(sys::programFolder(), kSingle);
}
bool ConfigIniExiste() {
    return sys::fileExists(sys::programFolder(), kConfigIni);
}

QString PastaConfigurada() {
    return sys::IniFile(sys::programFile(kConfigIni))
        .readString(QStringLiteral("PASTA"), QStringLiteral("PATH"));
}

bool PastaValida(const QString& pasta) {
    // Checked before trimming, so a tab or line end at either edge also rejects the path. The
    // replacement character marks text that did not decode.
    for (const QChar ch : pasta)
        if (ch.category() == QChar::Other_Control || ch == QChar::ReplacementCharacter)
            return false;
    const QString p = pasta.trimmed();
    // "host:/folder" (host possibly with "/port") or "/folder"; anything else is no folder.
    const int doisPontos = p.indexOf(QLatin1Char(':'));
    // "srv/3050:/dados" is judged by "/dados" and accepted; "dados" has no colon, is judged whole
    // and refused. In a path that starts with a slash, a colon is part of the name.
    const QString local =
        (doisPontos > 0 && !p.startsWith(QLatin1Char('/'))) ? p.mid(doisPontos + 1) : p;
    return local.startsWith(QLatin1Char('/'));
}

void GravaPastaConfigurada(const QString& pasta) {
    sys::IniFile(sys::programFile(kConfigIni))
        .writeString(QStringLiteral("PASTA"), QStringLiteral("PATH"), pasta);
}

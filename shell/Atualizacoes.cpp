/*
 * Finds out whether a newer version is published and opens the update window for it.
 * ChecaAtualizacoes tests the connection, downloads versao.txt into the program folder, validates
 * its first line and compares it with the running version. The addresses are built from Servidor,
 * and the version text has to pass VersaoValida before it is split or compared. The public key is
 * kept apart from this path, in one static value that DefineChavePublica can replace.
 */
#include "shell/Atualizacoes.h"

#include <QFile>
#include <QRegularExpression>

#include "core/Mensagens.h"
#include "core/ambiente/Sessao.h"
#include "core/controls/EditZk.h"
#include "core/uMensagem.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"
#include "shell/ChaveAtualizacao.h"
#include "shell/uAtualizacoes.h"

namespace atualizacoes {
namespace {

// Used only when the server setting names no port of its own.
constexpr int kPortaHttps = 443;
constexpr int kTempoTesteConexaoMs = 5000;

// Returns a reference, so that DefineChavePublica can assign through it; the built-in key is
// loaded at the first call.
QByteArray& chave() {
    static QByteArray c = QByteArray(kChavePublicaAtualizacao).trimmed();
    return c;
}

// The parts of a valid version: major, minor, build and the date as yyyymmdd, so that each
// compares as a number of its own.
struct Partes {
    // Kept as text because a valid version sets no limit on the digits, and a long number would
    // overflow an int.
    QString numeros[3];
    QString data;
};

// Needs a text that VersaoValida accepted, since n[i] relies on three numbers being there.
// "23.0.2-10082026" gives "23", "0", "2" and the date "20260810".
Partes Separa(const QString& v) {
    const int hifen = v.indexOf(QLatin1Char('-'));
    const QStringList n = v.left(hifen).split(QLatin1Char('.'));
    const QString d = v.mid(hifen + 1);
    Partes p;
    for (int i = 0; i < 3; ++i) {
        QString s = n[i];
        while (s.size() > 1 && s.startsWith(QLatin1Char('0'))) s.remove(0, 1);
        p.numeros[i] = s;
    }
    p.data = d.mid(4, 4) + d.mid(2, 2) + d.left(2);
    return p;
}

// Compares two digit strings without leading zeros as numbers of any length.
int ComparaNumero(const QString& a, const QString& b) {
    // Without leading zeros the longer number is the larger, so "10" beats "9"; at equal length
    // text order is numeric order.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// The first line of the downloaded file, without blanks around it.
QString PrimeiraLinha(const QString& caminho) {
    // A file that cannot be opened gives an empty text, which VersaoValida then refuses.
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString linha = QString::fromUtf8(f.readLine(1024));
    if (linha.startsWith(QChar(0xFEFF))) linha.remove(0, 1);  // a BOM a text editor left
    return linha.trimmed();
}

}  // namespace

QString Servidor() {
    const sys::IniFile config(sys::programFile(QStringLiteral("Config.ini")));
    const QString s =
        config.readString(QStringLiteral("ATUALIZACAO"), QStringLiteral("SERVIDOR")).trimmed();
    return s.isEmpty() ? QStringLiteral(CORVANE_SERVIDOR_ATUALIZACAO) : s;
}

QUrl Endereco(const QString& caminho) {
    return QUrl(QStringLiteral("https://") + Servidor() + caminho);
}

bool InternetDisponivel() {
    const QUrl url = Endereco(QStringLiteral("/"));
    // An address that cannot be parsed counts as no connection, without trying one.
    return url.isValid() && !url.host().isEmpty() &&
           sys::canConnect(url.host(), quint16(url.port(kPortaHttps)), kTempoTesteConexaoMs);
}

bool VersaoValida(const QString& versao) {
    // [0-9], not \d: \d also takes the digits of other scripts.
    static const QRegularExpression padrao(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+\\.[0-9]+\\.[0-9]+-[0-9]{8}")));
    return padrao.match(versao).hasMatch();
}

bool VersaoMaisNova(const QString& publicada, const QString& instalada) {
    if (!VersaoValida(publicada) || !VersaoValida(instalada)) return false;
    const Partes p = Separa(publicada), i = Separa(instalada);
    // The first number that differs decides, whatever the dates: 23.1.0 is later than 23.0.9. Only
    // with three equal numbers does the date count, and as yyyymmdd it compares correctly as text.
    for (int k = 0; k < 3; ++k)
        if (int c = ComparaNumero(p.numeros[k], i.numeros[k])) return c > 0;
    return p.data > i.data;
}

QString NomeInstalador(const QString& versao) {
    return versao.right(8) + QStringLiteral(".exe");
}

QByteArray ChavePublica() {
    return chave();
}
void DefineChavePublica(const QByteArray& pem) {
    chave() = pem.trimmed();
}

void ChecaAtualizacoes(const QString& modulo, const QString& versaoPrograma) {
    const bool inicializacao = modulo == u"Inicializacao";
    // Comes before any network access, so a start-up with the setting off does not wait for the
    // connection test.
    if (inicializacao && !AmbSessao().AMB_MostrarNovasVersoes) return;
    // At start-up a missing network must not hold the user up; asked for, it is told.
    if (!InternetDisponivel()) {
        if (!inicializacao)
            ExibeMensagem(
                QStringLiteral("Sem conexão com a internet. Verifique a sua conexão com a "
                               "internet e tente novamente."));
        return;
    }

    TfMensagem aguarde;
    aguarde.mostra(
        QStringLiteral("Aguarde.... Verificando se existe uma nova versão disponível..."));

    const QString caminho = sys::programFile(QStringLiteral("versao.txt"));
    QFile::remove(caminho);
    QFile arquivo(caminho);
    sys::HttpClient cliente;
    // The request is made only if the file could be opened. Either failure is told at start-up
    // too, unlike a missing network.
    if (!arquivo.open(QIODevice::WriteOnly) ||
        !cliente.get(Endereco(QStringLiteral("/versoes/versao.txt")), arquivo).ok) {
        arquivo.close();
        ExibeMensagem(
            QStringLiteral("Não foi possível verificar se existem novas versões disponíveis."));
        return;
    }
    // Closed here so that the whole download is on disk before PrimeiraLinha opens the file again.
    arquivo.close();

    const QString versao = PrimeiraLinha(caminho);
    if (!VersaoValida(versao)) {
        ExibeMensagem(QStringLiteral(
            "Não foi possível verificar se existem novas versões disponíveis: a versão informada "
            "pelo servidor de atualizações não é válida."));
        return;
    }
    // From the menu the window opens even when the published version is the same or older.
    if (VersaoMaisNova(versao, versaoPrograma) || !inicializacao) {
        TfAtualizacoes janela;
        janela.Versao = versaoPrograma;
        janela.edVersao->setText(versao);
        janela.showModal();
    }
}

}  // namespace atualizacoes

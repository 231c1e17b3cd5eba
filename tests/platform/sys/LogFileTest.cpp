#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <stdexcept>
#include <thread>

#include "platform/sys/LogFile.h"

namespace {

Q_LOGGING_CATEGORY(lcTeste, "corvane.teste")

QString le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct Registro {
    QTemporaryDir pasta;
    explicit Registro(qint64 limite = 1 << 20) { sys::startLogFile(pasta.path(), limite, 5); }
    ~Registro() { sys::stopLogFile(); }
    QString arquivo(int n = 0) const {
        return pasta.filePath(n ? QStringLiteral("corvane.log.%1").arg(n)
                                : QStringLiteral("corvane.log"));
    }
};

// Every log line of the program reaches the file, dated, with its level and area, one line per
// message; no password it is handed or that a message names is written.
TEST(LogFile, KeepsEveryMessageOnOneLineWithoutPasswords) {
    Registro r;
    EXPECT_EQ(sys::logFilePath(), r.arquivo());
    sys::addLogSecret(QStringLiteral("s3gr3d0"));
    qCWarning(lcTeste) << "Não foi possível gravar a venda" << 12;
    qCInfo(lcTeste, "conexão com s3gr3d0 aberta");
    qCCritical(lcTeste, "falhou:\r\rlinha dois\nlinha três");
    qWarning("Database=x; Password=masterkey; senha: abc123, fim");
    const QString texto = le(r.arquivo());
    const QStringList linhas = texto.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 4) << texto.toStdString();
    EXPECT_TRUE(linhas[0].contains(
        QStringLiteral("AVISO corvane.teste: Não foi possível gravar a venda 12")))
        << linhas[0].toStdString();
    EXPECT_TRUE(QDateTime::fromString(linhas[0].left(23), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
                    .isValid());
    EXPECT_TRUE(linhas[1].endsWith(QStringLiteral("INFO corvane.teste: conexão com *** aberta")));
    EXPECT_TRUE(
        linhas[2].endsWith(QStringLiteral("ERRO corvane.teste: falhou: |  | linha dois | "
                                          "linha três")))
        << linhas[2].toStdString();
    EXPECT_TRUE(linhas[3].endsWith(QStringLiteral("Database=x; Password=***; senha: ***, fim")))
        << linhas[3].toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("masterkey")));
    EXPECT_FALSE(texto.contains(QStringLiteral("abc123")));

    sys::stopLogFile();
    qCWarning(lcTeste, "depois de parar");
    EXPECT_TRUE(sys::logFilePath().isEmpty());
    EXPECT_EQ(le(r.arquivo()), texto);
}

// Past its size the file moves up to corvane.log.1, the older ones behind it, and the fifth
// file is the last kept: the newest lines are always in corvane.log, nothing is lost in between.
TEST(LogFile, RotatesBySizeAndKeepsFiveFiles) {
    Registro r(4096);
    const QString carga(100, QLatin1Char('x'));
    for (int i = 0; i < 400; ++i) qCWarning(lcTeste, "linha %04d %s", i, qUtf8Printable(carga));
    int ultima = 400;
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(QFile::exists(r.arquivo(n)));
        EXPECT_LE(QFileInfo(r.arquivo(n)).size(), 4096 + 200);
        // Each file ends where the next newer one begins.
        const QStringList linhas = le(r.arquivo(n)).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(linhas.isEmpty());
        const int fim = linhas.last().section(u' ', 5, 5).toInt();
        EXPECT_EQ(fim, ultima - 1);
        ultima = linhas.first().section(u' ', 5, 5).toInt();
    }
    EXPECT_FALSE(QFile::exists(r.arquivo(5)));

    // Started again, it goes on in the same file.
    const qint64 antes = QFileInfo(r.arquivo()).size();
    sys::startLogFile(r.pasta.path(), 4096, 5);
    qCWarning(lcTeste, "de novo");
    EXPECT_GT(QFileInfo(r.arquivo()).size(), antes);
    EXPECT_TRUE(le(r.arquivo()).endsWith(QStringLiteral("corvane.teste: de novo\n")));
}

// A full disk cuts no line in two: a line that does not fit is left out whole, and the next one,
// once there is room again, starts its own line instead of finishing the cut one.
TEST(LogFileDeathTest, AFullDiskNeverGluesTwoLines) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir temporaria;
    if (qEnvironmentVariableIsEmpty("CORVANE_TESTE_PASTA_LOG"))
        qputenv("CORVANE_TESTE_PASTA_LOG", QFile::encodeName(temporaria.path()));
    const QString pasta = qEnvironmentVariable("CORVANE_TESTE_PASTA_LOG");
    const QString carga(80, QLatin1Char('x'));
    // The file's size limit stands for the disk: a write that crosses it goes in part.
    EXPECT_EXIT(
        {
            ::signal(SIGXFSZ, SIG_IGN);
            sys::startLogFile(pasta);
            qCWarning(lcTeste, "linha 1 %s", qUtf8Printable(carga));
            rlimit r{};
            ::getrlimit(RLIMIT_FSIZE, &r);
            const rlim_t livre = r.rlim_cur;
            r.rlim_cur = rlim_t(QFileInfo(pasta + QStringLiteral("/corvane.log")).size() + 150);
            ::setrlimit(RLIMIT_FSIZE, &r);
            for (int i = 2; i <= 4; ++i)
                qCWarning(lcTeste, "linha %d %s", i, qUtf8Printable(carga));
            r.rlim_cur = livre;
            ::setrlimit(RLIMIT_FSIZE, &r);
            qCWarning(lcTeste, "com espaço de novo");
            ::_exit(0);
        },
        testing::ExitedWithCode(0), "");
    const QString texto = le(pasta + QStringLiteral("/corvane.log"));
    EXPECT_TRUE(texto.endsWith(u'\n'));
    const QStringList linhas = texto.split(u'\n', Qt::SkipEmptyParts);
    static const QRegularExpression inteira(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} AVISO corvane\\.teste: "
                       "(linha 2 x{80}|linha 1 x{80}|com espaço de novo)$"));
    for (const QString& l : linhas) EXPECT_TRUE(inteira.match(l).hasMatch()) << l.toStdString();
    ASSERT_EQ(linhas.size(), 3) << texto.toStdString();
    EXPECT_TRUE(linhas[0].endsWith(QStringLiteral("linha 1 ") + carga));
    EXPECT_TRUE(linhas[2].endsWith(QStringLiteral("com espaço de novo")));
    qunsetenv("CORVANE_TESTE_PASTA_LOG");
}

// A crash and an exception nobody caught leave their last words before the process ends.
TEST(LogFileDeathTest, ACrashLeavesItsLastWords) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this body again from the start: it writes where its parent reads.
    QTemporaryDir temporaria;
    if (qEnvironmentVariableIsEmpty("CORVANE_TESTE_PASTA_LOG"))
        qputenv("CORVANE_TESTE_PASTA_LOG", QFile::encodeName(temporaria.path()));
    const QString pasta = qEnvironmentVariable("CORVANE_TESTE_PASTA_LOG");
    const QString arquivo = pasta + QStringLiteral("/corvane.log");
    EXPECT_EXIT(
        {
            sys::startLogFile(pasta);
            qCWarning(lcTeste, "antes da queda");
            ::raise(SIGSEGV);
        },
        testing::KilledBySignal(SIGSEGV), "");
    QString texto = le(arquivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("antes da queda"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("*** O programa foi encerrado pelo sinal 11 (SEGV)")))
        << texto.toStdString();

    QFile::remove(arquivo);
    EXPECT_EXIT(
        {
            sys::startLogFile(pasta);
            std::thread([] { throw std::runtime_error("a gaveta travou"); }).join();
        },
        testing::KilledBySignal(SIGABRT), "");
    texto = le(arquivo);
    EXPECT_TRUE(texto.contains(
        QStringLiteral("ERRO default: Exceção não tratada encerra o programa: a gaveta travou")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("(ABRT)"))) << texto.toStdString();
    qunsetenv("CORVANE_TESTE_PASTA_LOG");
}

}  // namespace

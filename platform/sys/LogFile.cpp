/*
 * Copies Qt messages into a size-limited set of files and records how the program died.
 * startLogFile() opens the file and, the first time, puts manipulador() in front of the earlier
 * message handler and installs the signal and terminate handlers. While a file is open, a message
 * is flattened to one line, masked and written under the mutex in Estado, and gira() rotates the
 * files once the limit is reached. The descriptor is a separate atomic, -1 when no file is open,
 * because sinalFatal() must read it without that mutex.
 */
#include "platform/sys/LogFile.h"

#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>

namespace sys {

namespace {

struct Estado {
    QMutex mutex;
    QString caminho;
    qint64 tamanho = 0;
    qint64 limite = 1 << 20;
    int arquivos = 5;
    QStringList segredos;
    QtMessageHandler anterior = nullptr;
    bool instalado = false;
};

Estado& estado() {
    static Estado* e = new Estado;  // never destroyed: messages may come during exit
    return *e;
}

// Read by the fatal-signal handler, which may take no lock.
std::atomic<int> descritor{-1};

// Returns -1 on failure, which the callers store as "no file". O_APPEND puts each write at the
// current end, and O_CLOEXEC keeps the descriptor out of programs started by this one.
int abre(const QString& caminho) {
    return ::open(QFile::encodeName(caminho).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC,
                  0640);
}

// A line goes in whole or not at all: on a full disk what part of it went in is taken back, so
// the next line, once there is room, starts a line of its own. False when it was lost.
bool escreve(int fd, const char* dados, size_t n) {
    // Remembered as the length to cut back to if only part of the line fits. The calls here must
    // stay async-signal-safe, since sinalFatal() uses this function too.
    const off_t inicio = ::lseek(fd, 0, SEEK_END);
    size_t feito = 0;
    while (feito < n) {
        const ssize_t w = ::write(fd, dados + feito, n - feito);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (feito > 0 && inicio >= 0 && ::ftruncate(fd, inicio) != 0) {
                // Nothing more to do: the disk refuses even that; the line stays cut.
            }
            return false;  // a full disk loses the line, never the program
        }
        feito += size_t(w);
    }
    return true;
}

// Under the mutex.
void gira(Estado& e) {
    // Swapped to -1 before the close, so a signal arriving during the rotation does not find a
    // closed descriptor.
    const int antigo = descritor.exchange(-1);
    if (antigo >= 0) ::close(antigo);
    const QString base = e.caminho;
    // QFile::rename() does not overwrite, so the oldest goes first and the rest move up from the
    // top. With 5 files, .4 is removed, then .3 becomes .4, .2 becomes .3, .1 becomes .2 and the
    // current file .1.
    QFile::remove(base + QLatin1Char('.') + QString::number(e.arquivos - 1));
    for (int i = e.arquivos - 2; i >= 1; --i)
        QFile::rename(base + QLatin1Char('.') + QString::number(i),
                      base + QLatin1Char('.') + QString::number(i + 1));
    if (e.arquivos > 1)
        QFile::rename(base, base + QStringLiteral(".1"));
    else
        QFile::remove(base);
    descritor = abre(base);
    e.tamanho = 0;
}

QString mascara(QString linha, const QStringList& segredos) {
    static const QRegularExpression senha(
        QStringLiteral("((?:password|passwd|senha)\\s*[=:]\\s*)[^\\s,;]+"),
        QRegularExpression::CaseInsensitiveOption);
    // Known secrets go first: the pattern stops at a space, comma or semicolon, and would cut up a
    // secret containing one so that it no longer matched. "senha: abc, ok" becomes "senha: ***,
    // ok".
    for (const QString& s : segredos) linha.replace(s, QStringLiteral("***"));
    return linha.replace(senha, QStringLiteral("\\1***"));
}

const char* nivel(QtMsgType tipo) {
    switch (tipo) {
        case QtDebugMsg: return "DEPURA";
        case QtInfoMsg: return "INFO";
        case QtWarningMsg: return "AVISO";
        case QtCriticalMsg: return "ERRO";
        case QtFatalMsg: return "FATAL";
    }
    return "?";
}

void manipulador(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem) {
    Estado& e = estado();
    QtMessageHandler anterior;
    {
        QMutexLocker lock(&e.mutex);
        anterior = e.anterior;
        if (descritor >= 0) {
            QString texto = mensagem;
            // The pair is replaced before its single characters, or one CRLF would give two
            // separators.
            texto.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
            texto.replace(QLatin1Char('\r'), QStringLiteral(" | "));
            texto.replace(QLatin1Char('\n'), QStringLiteral(" | "));
            const QString linha =
                QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz ")) +
                QLatin1String(nivel(tipo)) + QLatin1Char(' ') +
                QLatin1String(contexto.category ? contexto.category : "default") +
                QStringLiteral(": ") + mascara(texto, e.segredos) + QLatin1Char('\n');
            const QByteArray bytes = linha.toUtf8();
            if (escreve(descritor, bytes.constData(), size_t(bytes.size())))
                e.tamanho += bytes.size();
            // Checked after the write, so the line that reaches the limit stays whole in the old
            // file.
            if (e.tamanho >= e.limite) gira(e);
        }
    }
    // Called with the mutex released, so other threads can log to the file while this handler
    // runs.
    if (anterior) anterior(tipo, contexto, mensagem);
}

// acoesAnteriores is parallel to this list: the same index holds the action each signal had
// before.
constexpr int kSinais[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction acoesAnteriores[sizeof kSinais / sizeof kSinais[0]];

// Only async-signal-safe calls: the process may be in any state. The first line is made whole
// before it is written.
void sinalFatal(int sinal) {
    const int fd = descritor.load();
    if (fd >= 0) {
        char linha[128];
        size_t n = 0;
        const auto poe = [&](const char* t) {
            while (*t && n < sizeof linha - 1) linha[n++] = *t++;
        };
        poe("*** O programa foi encerrado pelo sinal ");
        char numero[12];
        int d = 0;
        // Digits come out last first and are then copied in reverse; snprintf is not
        // async-signal-safe.
        for (int v = sinal; v > 0 && d < 10; v /= 10) numero[d++] = char('0' + v % 10);
        while (d > 0 && n < sizeof linha - 1) linha[n++] = numero[--d];
        poe(" (");
        poe(sigabbrev_np(sinal) ? sigabbrev_np(sinal) : "?");
        poe("); pilha:\n");
        if (escreve(fd, linha, n)) {
            void* pilha[64];
            backtrace_symbols_fd(pilha, backtrace(pilha, 64), fd);
        }
    }
    // Puts back the action found at installation and raises the signal again, so the process ends
    // by the same signal, as it would have without this handler.
    for (size_t i = 0; i < sizeof kSinais / sizeof kSinais[0]; ++i)
        if (kSinais[i] == sinal) ::sigaction(sinal, &acoesAnteriores[i], nullptr);
    ::raise(sinal);
}

std::terminate_handler terminateAnterior = nullptr;

void terminacao() {
    QString causa = QStringLiteral("sem exceção");
    if (const std::exception_ptr p = std::current_exception()) {
        try {
            std::rethrow_exception(p);
        } catch (const std::exception& ex) {
            causa = QString::fromUtf8(ex.what());  // logged below
        } catch (...) {
            causa = QStringLiteral("exceção desconhecida");  // logged below
        }
    }
    // Goes through manipulador() into the file. The abort that normally follows raises SIGABRT,
    // and sinalFatal() then adds the stack.
    qCritical("Exceção não tratada encerra o programa: %s", qUtf8Printable(causa));
    if (terminateAnterior) terminateAnterior();
    std::abort();
}

void instalaUltimasPalavras() {
    // backtrace() loads its unwinder on first use, which is not safe inside a handler.
    void* aquece[1];
    backtrace(aquece, 1);
    for (size_t i = 0; i < sizeof kSinais / sizeof kSinais[0]; ++i) {
        struct sigaction a {};
        a.sa_handler = sinalFatal;
        sigemptyset(&a.sa_mask);
        // SA_RESETHAND makes a second fault of the same kind inside the handler end the process
        // instead of looping. SA_NODEFER leaves the signal unblocked, so raise() takes effect at
        // once.
        a.sa_flags = SA_RESETHAND | SA_NODEFER;
        ::sigaction(kSinais[i], &a, &acoesAnteriores[i]);
    }
    terminateAnterior = std::set_terminate(terminacao);
}

}  // namespace

void startLogFile(const QString& folder, qint64 maxBytes, int files) {
    Estado& e = estado();
    {
        QMutexLocker lock(&e.mutex);
        const int antigo = descritor.exchange(-1);
        if (antigo >= 0) ::close(antigo);
        QDir().mkpath(folder);
        e.caminho = QDir(folder).filePath(QStringLiteral("corvane.log"));
        e.limite = qMax<qint64>(maxBytes, 1024);
        e.arquivos = qMax(files, 1);
        const int fd = abre(e.caminho);
        // Earlier runs' contents count towards the limit, and a file already full is rotated right
        // away.
        e.tamanho = fd >= 0 ? qint64(::lseek(fd, 0, SEEK_END)) : 0;
        descritor = fd;
        if (fd >= 0 && e.tamanho >= e.limite) gira(e);
        // Done once even if the log is restarted elsewhere: a second installation would store
        // manipulador() as its own predecessor, and it would call itself without end.
        if (!e.instalado) {
            e.instalado = true;
            e.anterior = qInstallMessageHandler(manipulador);
            instalaUltimasPalavras();
        }
    }
    // Outside the locked block because qWarning() comes back through manipulador(), which takes
    // the same non-recursive mutex.
    if (descritor < 0)
        qWarning("Não foi possível abrir o registro %s: %s", qUtf8Printable(e.caminho),
                 std::strerror(errno));
}

// The handlers stay installed; with the descriptor at -1 they write nothing to a file and just
// pass on to the earlier ones.
void stopLogFile() {
    Estado& e = estado();
    QMutexLocker lock(&e.mutex);
    const int antigo = descritor.exchange(-1);
    if (antigo >= 0) ::close(antigo);
    e.caminho.clear();
}

QString logFilePath() {
    Estado& e = estado();
    QMutexLocker lock(&e.mutex);
    return descritor >= 0 ? e.caminho : QString();
}

void addLogSecret(const QString& secret) {
    // Replacing an empty string would insert "***" around every character of a line.
    if (secret.isEmpty()) return;
    Estado& e = estado();
    QMutexLocker lock(&e.mutex);
    if (!e.segredos.contains(secret)) e.segredos << secret;
}

namespace {

struct Imagem {
    QString buildId;
    quintptr base = 0;
};

// The first object listed is the program itself.
int primeiraImagem(dl_phdr_info* info, size_t, void* dados) {
    auto& img = *static_cast<Imagem*>(dados);
    img.base = quintptr(info->dlpi_addr);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
        const char* fim = p + ph.p_memsz;
        while (p + sizeof(ElfW(Nhdr)) <= fim) {
            const auto* nota = reinterpret_cast<const ElfW(Nhdr)*>(p);
            const char* nome = p + sizeof(ElfW(Nhdr));
            // Name and descriptor are padded to multiples of 4: a length of 5 takes 8 bytes.
            const char* desc = nome + ((nota->n_namesz + 3) & ~3u);
            if (nota->n_type == NT_GNU_BUILD_ID && nota->n_namesz == 4 &&
                std::memcmp(nome, "GNU", 4) == 0 && desc + nota->n_descsz <= fim)
                img.buildId = QString::fromLatin1(QByteArray(desc, int(nota->n_descsz)).toHex());
            p = desc + ((nota->n_descsz + 3) & ~3u);
        }
    }
    // A nonzero value stops dl_iterate_phdr(), so the shared libraries are not visited.
    return 1;
}

}  // namespace

QString programImage() {
    Imagem img;
    dl_iterate_phdr(primeiraImagem, &img);
    return QStringLiteral("build-id %1; carregado em 0x%2")
        .arg(img.buildId.isEmpty() ? QStringLiteral("?") : img.buildId)
        .arg(img.base, 0, 16);
}

}  // namespace sys

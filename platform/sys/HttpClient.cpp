/*
 * Runs an HTTPS download to a device as a blocking call, and a plain TCP reachability test, on top
 * of Qt's asynchronous network classes. Both start the operation and spin a local event loop until
 * it ends or a limit passes. In get the reply's bytes go through one lambda, drain, which enforces
 * the size limit, writes to out and reports progress; the outcome is then sorted into the fields
 * of HttpResult.
 */
#include "platform/sys/HttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QTimer>

namespace sys {
namespace {

// One list for the whole process; when it is empty, get keeps the default authorities.
QList<QSslCertificate>& testAuthorities() {
    static QList<QSslCertificate> cas;
    return cas;
}

bool success(int status) {
    return status >= 200 && status < 300;
}

}  // namespace

HttpClient::HttpClient() : manager_(std::make_unique<QNetworkAccessManager>()) {
    // Only https → https redirects are followed.
    manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

HttpClient::~HttpClient() = default;

void HttpClient::setCaCertificates(const QList<QSslCertificate>& authorities) {
    testAuthorities() = authorities;
}

HttpResult HttpClient::get(const QUrl& url, QIODevice& out, const Progress& progress,
                           qint64 maxBytes) {
    HttpResult r;
    if (url.scheme() != u"https" || url.host().isEmpty()) {
        r.error = QStringLiteral("Endereço não permitido: ") + url.toString();
        return r;
    }
    QNetworkRequest request(url);
    // Counts time without any bytes moving, not the whole download.
    request.setTransferTimeout(readTimeoutMs_);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!testAuthorities().isEmpty()) tls.setCaCertificates(testAuthorities());
    request.setSslConfiguration(tls);

    std::unique_ptr<QNetworkReply> reply(manager_->get(request));
    QNetworkReply* rp = reply.get();
    qint64 written = 0;
    QString abortReason;
    auto statusOf = [rp] {
        return rp->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    auto announced = [rp]() -> qint64 {
        const QVariant n = rp->header(QNetworkRequest::ContentLengthHeader);
        // -1 stands for a length the server did not announce.
        return n.isValid() ? n.toLongLong() : -1;
    };
    // Progress is reported from each chunk written: the library's own signal is throttled and
    // can leave the last part of a stalled transfer unreported.
    auto drain = [&] {
        if (!rp->isOpen()) return;  // aborted
        const QByteArray chunk = rp->readAll();
        // The body of an error page is read but not written to out. Once an abort reason is set,
        // nothing more is written either.
        if (chunk.isEmpty() || !abortReason.isEmpty() || !success(statusOf())) return;
        written += chunk.size();
        // Checked before the write, so out does not get more than maxBytes; 0 or less means no
        // limit.
        if (maxBytes > 0 && written > maxBytes) {
            abortReason = QStringLiteral("Resposta maior que o esperado.");
        } else if (out.write(chunk) != chunk.size()) {
            abortReason = QStringLiteral("Não foi possível gravar o arquivo: ") + out.errorString();
        }
        if (!abortReason.isEmpty())
            rp->abort();
        else if (progress)
            progress(written, announced());
    };
    QObject::connect(rp, &QNetworkReply::readyRead, rp, drain);
    // Nothing here calls ignoreSslErrors, so the handshake still fails; this only notes why.
    QObject::connect(rp, &QNetworkReply::sslErrors, rp, [&r] { r.tlsRefused = true; });
    if (progress)
        QObject::connect(rp, &QNetworkReply::metaDataChanged, rp, [&] {
            if (success(statusOf())) progress(0, announced());
        });
    // A reply that has finished already would not send the signal again, and the loop would not
    // end.
    if (!rp->isFinished()) {
        QEventLoop loop;
        QObject::connect(rp, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Painting goes on; clicks and keys would let the user start a second transfer meanwhile.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!rp->isFinished()) {  // the program is ending: its loops were told to quit
            abortReason = QStringLiteral("O sistema está sendo encerrado.");
            rp->abort();
        }
    }
    // Takes what arrived with the end of the reply, after the last readyRead.
    drain();

    r.status = statusOf();
    const QNetworkReply::NetworkError e = rp->error();
    // Comes first: abort() leaves the reply with OperationCanceledError, which the test below
    // would take for a time-out.
    if (!abortReason.isEmpty()) {
        r.error = abortReason;
        return r;
    }
    if (e == QNetworkReply::SslHandshakeFailedError) r.tlsRefused = true;
    if (e == QNetworkReply::OperationCanceledError || e == QNetworkReply::TimeoutError)
        r.timedOut = true;  // only the transfer time-out cancels a request here
    r.ok = e == QNetworkReply::NoError && success(r.status);
    if (!r.ok)
        r.error = e != QNetworkReply::NoError ? rp->errorString()
                                              : QStringLiteral("HTTP ") + QString::number(r.status);
    return r;
}

bool canConnect(const QString& host, quint16 port, int timeoutMs) {
    QTcpSocket socket;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    socket.connectToHost(host, port);
    limit.start(timeoutMs);
    // If the attempt has settled already, its quit came before exec and would be lost, so the loop
    // runs only while it is pending.
    if (socket.state() != QAbstractSocket::ConnectedState &&
        socket.state() != QAbstractSocket::UnconnectedState)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const bool ok = socket.state() == QAbstractSocket::ConnectedState;
    socket.abort();
    return ok;
}

}  // namespace sys

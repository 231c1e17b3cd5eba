#pragma once
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QIODevice;
class QNetworkAccessManager;
class QSslCertificate;

namespace sys {

// The outcome of one request. `status` is the HTTP status, 0 when no answer came.
struct HttpResult {
    bool ok = false;
    int status = 0;
    bool tlsRefused = false;  // the server's certificate or TLS version was not accepted
    bool timedOut = false;
    QString error;  // the reason, in the network library's words
};

// HTTPS GET of the program's own files. TLS 1.2 or later only, the server's certificate checked
// against the system's certificate authorities and the host name; any other scheme is refused.
// A call blocks in a local event loop that keeps windows painted but takes no user input.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The transfer fails when no byte moves for this long (connecting included).
    static constexpr int kDefaultReadTimeoutMs = 30000;
    void setReadTimeout(int ms) { readTimeoutMs_ = ms > 0 ? ms : kDefaultReadTimeoutMs; }
    int readTimeout() const { return readTimeoutMs_; }

    // `total` is the announced size (Content-Length), -1 when the server did not announce it.
    using Progress = std::function<void(qint64 received, qint64 total)>;
    // Writes the body of a 2xx answer to `out`; anything else is a failure and writes nothing
    // more. A body larger than `maxBytes` (when positive) fails.
    HttpResult get(const QUrl& url, QIODevice& out, const Progress& progress = {},
                   qint64 maxBytes = 0);

    // Tests trust their own authority in place of the system's; an empty list restores them.
    static void setCaCertificates(const QList<QSslCertificate>& authorities);

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
    int readTimeoutMs_ = kDefaultReadTimeoutMs;
};

// Whether a TCP connection to host:port opens within `timeoutMs`; closed again at once.
bool canConnect(const QString& host, quint16 port, int timeoutMs);

}  // namespace sys

/*
 * Builds https addresses on the maker's site and opens them in a browser. The host is worked out
 * anew for each address, so a changed CORVANE_SITE counts from the next call.
 */
#include "shell/PaginasWeb.h"

#include "core/Mensagens.h"
#include "platform/ui/AbreUrl.h"

namespace {
const QString kHostPadrao = QStringLiteral("www.corvane.com.br");
}

QString HostSite() {
    const QString host = qEnvironmentVariable("CORVANE_SITE").trimmed();
    // Only a host: a path, user or port slipped in here would send the browser elsewhere.
    QUrl prova;
    prova.setHost(host, QUrl::StrictMode);
    // An unset variable arrives as an empty string, and text such as "site/x" fails the strict
    // parse: both fall back to kHostPadrao.
    if (host.isEmpty() || !prova.isValid() || prova.host().isEmpty()) return kHostPadrao;
    return prova.host();
}

QUrl UrlPaginaSite(const QString& pagina, const QString& versao, const QString& fragmento) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(HostSite());
    url.setPath(pagina);
    if (!versao.isEmpty()) url.setQuery(QStringLiteral("versao=") + versao);
    if (!fragmento.isEmpty()) url.setFragment(fragmento);
    return url;
}

void AbrePagina(const QUrl& url) {
    if (!ui::abreUrl(url))
        ExibeMensagem(QStringLiteral("Não foi possível abrir o navegador de internet. Verifique se "
                                     "há um navegador instalado ou acesse o endereço: ") +
                      url.toString());
}

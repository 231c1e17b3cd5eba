#pragma once
#include <QString>
#include <QUrl>

// The host of the maker's web site: the environment's CORVANE_SITE when it holds a valid host
// name, otherwise the maker's own.
QString HostSite();

// "https://" + the host + `pagina`, with the query "versao=" + `versao` when given and the
// fragment when given.
QUrl UrlPaginaSite(const QString& pagina, const QString& versao = {},
                   const QString& fragmento = {});

// Opens a web page in the default browser; when no browser takes it, says so and gives the
// address to type.
void AbrePagina(const QUrl& url);

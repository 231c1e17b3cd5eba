#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>

// The program's updates: where the maker publishes them, which published versions count, and
// the check that offers them (the main window's ChecaAtualizacoes).
namespace atualizacoes {

// The maker's update server, "host" or "host:port": Config.ini, section ATUALIZACAO, key
// SERVIDOR; without it, the build's default. Always reached over HTTPS.
QString Servidor();
QUrl Endereco(const QString& caminho);  // caminho begins with "/"
// Whether the update server answers at all; the check stays silent when it does not.
bool InternetDisponivel();

// A version as the program names itself: numbers "major.minor.build", a hyphen and the build
// date as eight digits (ddmmyyyy). Anything else is refused: the installer's file name is made
// from it.
bool VersaoValida(const QString& versao);
// Whether `publicada` is later than `instalada`: numbers first, then the build date. False when
// either is not a valid version, so neither a downgrade nor an odd text is ever offered.
bool VersaoMaisNova(const QString& publicada, const QString& instalada);
// "10082026.exe" for "23.0.2-10082026"; only for a valid version.
QString NomeInstalador(const QString& versao);

// The public key (PEM) that the maker's installers are signed with; empty when the program was
// built without one, and then no installer is accepted. Tests put their own.
QByteArray ChavePublica();
void DefineChavePublica(const QByteArray& pem);

// The version check: at start-up (`modulo` "Inicializacao") only when the setting asks for it
// and a newer version is published, silent without network; from the menu ("Utilitarios") the
// window always opens, and a missing network is told.
void ChecaAtualizacoes(const QString& modulo, const QString& versaoPrograma);

}  // namespace atualizacoes

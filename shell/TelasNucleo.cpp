/*
 * Binds five user administration screens to their menu entries. RegistraTela works out from each
 * class whether it can be put in maintenance mode. A name the menu lacks throws, and the
 * registrations after it are not made.
 */
#include "shell/TelasNucleo.h"

#include "core/usuarios/uConfiguracoesLogin.h"
#include "core/usuarios/uConsultaLogsUsuarios.h"
#include "core/usuarios/uManutPerfis.h"
#include "core/usuarios/uManutPermissoes.h"
#include "core/usuarios/uManutUsuarios.h"
#include "shell/RegistroTelas.h"

void RegistraTelasNucleo() {
    RegistraTela<TfManutPerfis>(QStringLiteral("PerfisdeUsurios1"));
    RegistraTela<TfManutUsuarios>(QStringLiteral("CadastrodeUsurios1"));
    RegistraTela<TfConfiguracoesLogin>(QStringLiteral("ConfiguraodeLogindeUsurios1"));
    RegistraTela<TfConsultaLogsUsuarios>(QStringLiteral("ConsultadeLogdeUsurios1"));
    RegistraTela<TfManutPermissoes>(QStringLiteral("DefinePermissesdePerfisdeUsurios1"));
}

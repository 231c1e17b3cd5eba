/*
 * Builds the profile list from the shared list form, whose grid and entry form it then aliases.
 */
#include "core/usuarios/uManutPerfis.h"

#include "core/usuarios/DataModulePerfis.h"
#include "core/usuarios/uDadosPerfis.h"

TfManutPerfis::TfManutPerfis(QWidget* parent)
    : TfManutCadastro(DefinicaoPerfis(), DmPerfis().CdsPerfis, new TfDadosPerfis, parent),
      dbgPerfis(grid),
      fDadosPerfis(static_cast<TfDadosPerfis*>(entrada())) {}

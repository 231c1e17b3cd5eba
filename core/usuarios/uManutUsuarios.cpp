/*
 * Sets up the user list on the shared list form and names its controls.
 */
#include "core/usuarios/uManutUsuarios.h"

#include "core/controls/RadioButtonZk.h"
#include "core/usuarios/DataModuleUsuarios.h"
#include "core/usuarios/uDadosUsuarios.h"
#include "platform/ui/DbGrid.h"

// The base is constructed first, so its entry form, radios and grid exist when aliased here. The
// definition must yield at least two radios, login before name.
TfManutUsuarios::TfManutUsuarios(QWidget* parent)
    : TfManutCadastro(DefinicaoUsuarios(), dmUsuarios().CdsUsuarios, new TfDadosUsuarios, parent),
      fDadosUsuarios(static_cast<TfDadosUsuarios*>(entrada())),
      rbLogin(radios[0]),
      rbNome(radios[1]),
      dbgUsuarios(grid) {
    setObjectName(QStringLiteral("fManutUsuarios"));
    rbLogin->setObjectName(QStringLiteral("rbLogin"));
    rbNome->setObjectName(QStringLiteral("rbNome"));
    dbgUsuarios->setObjectName(QStringLiteral("dbgUsuarios"));
}

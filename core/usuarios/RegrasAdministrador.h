#pragma once
#include "core/cadastro/Cadastro.h"

// The users register's rules that talk to the user. They run before a save or delete opens
// its transaction or after it ended, so they live apart from the data module.

// False, after telling the user, when a change would leave no active administrator while
// login is on.
bool PodeGravarUsuario(const cadastro::Registro& r, cadastro::ModoEntrada modo, qint64 id);
// The refusal to delete the logged-in user or the last active administrator.
std::optional<QString> RecusaExcluirUsuario(qint64 id);

#pragma once
#include <QStringList>
#include <optional>

#include "core/cadastro/Cadastro.h"

// A save from a copy read earlier, outside the register framework: the copy the form showed and
// the check that nobody changed it since.
namespace cadastro {

// The refusal every change from a copy makes: RegistroAlterado, worded from `nome`, when the row
// whose key `chave` is `id` no longer holds what `lido` has in one of `colunas` (ComoLido).
// Writers outside the framework call it with the copy their form showed.
void ConfereComoLido(core::NomeSql tabela, core::NomeSql chave, qint64 id,
                     const QStringList& colunas, const Registro& lido,
                     const std::optional<Substantivo>& nome, db::Connection& c);
// The copy a form shows from a list's current row: the fields of `colunas` that the list has,
// under their upper-case names.
Registro LidoDaLinha(db::DataSet& linha, const QStringList& colunas);

}  // namespace cadastro

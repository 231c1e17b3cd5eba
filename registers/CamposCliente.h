#pragma once
#include <QString>

#include "core/cadastro/Cadastro.h"

namespace cadastro {
class TfDadosCadastro;
}

// The customer with the code, or (in `recusa`) why a document may not name it: no such
// customer (`naoCadastrado`, or the usual words), or inactive or blocked, in the caller's words
// followed by the reason.
std::optional<cadastro::Registro> ClienteParaDocumento(qint64 codigo, const QString& inativo,
                                                       const QString& bloqueado, QString& recusa,
                                                       const QString& naoCadastrado = {});

// The customer's code on an entry form, its name beside it and its address and phones below;
// a customer inactive or blocked refused in the caller's words. `modulo` is the caller's key
// for the picker and "Novo_Fora".
cadastro::Referencia ReferenciaCliente(const QString& inativo, const QString& bloqueado,
                                       const QString& modulo);

// The customer's code of an entry form built with ReferenciaCliente names its kind: a change of
// the code empties its name, address and phones at once.
void NomeiaCliente(cadastro::TfDadosCadastro& form);

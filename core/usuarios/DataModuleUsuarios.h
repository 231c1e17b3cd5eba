#pragma once
#include "core/cadastro/Cadastro.h"

// The users register. The list's rows: ID_USUARIO, NOME, LOGIN, SENHA, ID_PERFIL, ATIVO and the
// profile's DESCRICAO, joined and never written back.
const cadastro::Definicao& DefinicaoUsuarios();

class TdmUsuarios : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    explicit TdmUsuarios(QObject* parent = nullptr);

    // Active users of the administrator profile (1).
    static int NroUsuariosAdministradoresAtivos();
    // Whether the user is active and of the administrator profile, as stored.
    static bool EhAdministradorAtivo(int idUsuario);

    db::DataSet* const CdsUsuarios = lista;
};

// The program's one instance, made on first use and kept for the run.
TdmUsuarios& dmUsuarios();

// The rule of the last administrator, run after every save and deletion of a user: while login
// is on, a database left without an active administrator gets login switched off, and the user
// is told so.
void VerificaUltimoAdministrador();

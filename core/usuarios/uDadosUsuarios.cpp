/*
 * Builds the user entry form from DefinicaoUsuarios and keeps handles to its controls, fetched by
 * column name, so those names must match the definition. The profile combo box can open the
 * profile form to create a missing profile.
 */
#include "core/usuarios/uDadosUsuarios.h"

#include "core/cadastro/ComboCadastro.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/DataModuleUsuarios.h"
#include "core/usuarios/uDadosPerfis.h"

TfDadosUsuarios::TfDadosUsuarios(QWidget* parent)
    : TfDadosCadastro(DefinicaoUsuarios(), parent),
      edNome(edit(QStringLiteral("nome"))),
      edLogin(edit(QStringLiteral("login"))),
      edSenha(edit(QStringLiteral("senha"))),
      edRSenha(edit(QStringLiteral("rsenha"))),
      cbAtivo(escolha(QStringLiteral("ativo"))),
      cbPerfis(combo(QStringLiteral("id_perfil"))),
      btnNPerfil(botaoNovo(QStringLiteral("id_perfil"))) {
    setObjectName(QStringLiteral("fDadosUsuarios"));
    setWindowTitle(QStringLiteral("Usuários"));
    edRSenha->setObjectName(QStringLiteral("edRSenha"));
    cbPerfis->setObjectName(QStringLiteral("cbPerfis"));
    // The combo box then offers the profile saved there.
    cbPerfis->aoNovo = [this] {
        // The profile form is made on first use, then reused; as a child of this form it is
        // destroyed with it.
        if (!fDadosPerfis_) fDadosPerfis_ = new TfDadosPerfis(this);
        fDadosPerfis_->novoFora(QStringLiteral("DadosUsuarios"));
    };
}

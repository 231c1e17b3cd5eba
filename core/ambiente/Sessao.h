#pragma once

// The login's switch: "S", "N".
enum class ChaveLogin { NaoLida, Ligado, Desligado };

// The run: login, the logged-in user, update notices, this workstation's printing.
struct AmbienteSessao {
    bool AMB_MostrarNovasVersoes = false;
    // Not read yet is neither on nor off: the permission checks stay on until it is.
    ChaveLogin AMB_Login = ChaveLogin::NaoLida;
    int AMB_Impressora_MargemE = 0;  // mm
    // The logged-in user: 0 when none; profile 1 is the administrator.
    int AMB_IdUsuario = 0;
    int AMB_IdPerfilUsuario = 0;

    friend bool operator==(const AmbienteSessao&, const AmbienteSessao&) = default;
};

// The program's one instance (a part of AMB(), core/Ambiente.h).
AmbienteSessao& AmbSessao();

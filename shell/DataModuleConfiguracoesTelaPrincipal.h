#pragma once
#include <QByteArray>

// The picture drawn on the main window's background: the one row of
// configuracoes_tela_principal. Sizes and margins in pixels.
struct ConfiguracoesTelaPrincipal {
    bool mostrarImagem = false;
    QByteArray imagem;
    int largura = 0, altura = 0, margemEsquerda = 0, margemSuperior = 0;
};

struct TdmConfiguracoesTelaPrincipal {
    // Defaults (no picture) when the table has no row.
    static ConfiguracoesTelaPrincipal Le();
    // "Show" writes every field; "do not show" writes only the switch, keeping the picture and
    // sizes for the next time. Throws on a database error, writing nothing.
    static void Grava(const ConfiguracoesTelaPrincipal& c);
};

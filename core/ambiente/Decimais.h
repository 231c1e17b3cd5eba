#pragma once
#include <QString>

// Decimal places and the texts derived from them.
struct AmbienteDecimais {
    int AMB_CasasDecimais_ProdutoPrecoCusto = 0;
    QString AMB_ProdutoPrecoCustoZero;
    QString AMB_ProdutoPrecoCustoDisplayFormat;
    int AMB_CasasDecimais_ProdutoQuantidade = 0;
    QString AMB_ProdutoQuantidadeZero;
    QString AMB_ProdutoQuantidadeDisplayFormat;
    QString AMB_ProdutoQuantidadeUm;
    int AMB_CasasDecimais_ServicoQuantidade = 0;
    QString AMB_ServicoQuantidadeZero;
    QString AMB_ServicoQuantidadeDisplayFormat;
    QString AMB_ServicoQuantidadeUm;

    friend bool operator==(const AmbienteDecimais&, const AmbienteDecimais&) = default;
};

// The program's one instance (a part of AMB(), core/Ambiente.h).
AmbienteDecimais& AmbDecimais();

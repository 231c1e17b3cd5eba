/*
 * Declares the entry form of one customer attendance, whose constant pointers are bound at
 * construction to controls that the base form has already built.
 */
#pragma once
#include <functional>

#include "core/cadastro/uDadosCadastro.h"

class TBitBtnZk;
class TEditZk;
class TMemoZk;

// One attendance: new, changed or viewed.
class TfDadosAtendimentosClientes : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosAtendimentosClientes(QWidget* parent = nullptr);

    TEditZk* const edData;
    TEditZk* const edHora;
    TEditZk* const edCodCli;
    TBitBtnZk* const btnBCli;
    TBitBtnZk* const btnNCli;
    TMemoZk* const edDescricao;
};

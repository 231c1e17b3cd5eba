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

    std::function<void()> aoFechar;  // the list filters again

    TEditZk* const edData;
    TEditZk* const edHora;
    TEditZk* const edCodCli;
    TBitBtnZk* const btnBCli;
    TBitBtnZk* const btnNCli;
    TMemoZk* const edDescricao;

    // The time as a time, and the date, time and customer as the log lines name them.
    cadastro::Registro leCampos() const override;
    void done(int r) override;
};

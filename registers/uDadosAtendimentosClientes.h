#pragma once
#include <functional>
#include <optional>

#include "platform/ui/FormBase.h"
#include "registers/CamposCliente.h"

class TBitBtnZk;
class TEditZk;
class TMemoZk;
class TfManutClientes;

// One attendance: new, changed or viewed.
class TfDadosAtendimentosClientes : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfDadosAtendimentosClientes(QWidget* parent = nullptr);

    qint64 IdAtendimentoCliente = 0;
    std::function<void()> aoFechar;  // the list filters again

    TEditZk* edData;
    TEditZk* edHora;
    TEditZk* edCodCli;
    TBitBtnZk* btnBCli;
    TBitBtnZk* btnNCli;
    CamposCliente cliente;
    TMemoZk* edDescricao;
    TBitBtnZk* btnGravar;
    TBitBtnZk* btnFechar;

    void LimparCampos();
    void CamposEmReadOnly(bool CampoEmReadOnly);
    void edHoraExit();
    void edCodCliExit();
    void btnGravarClick();

    void done(int r) override;

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::optional<cadastro::Registro> leCliente(QString& recusa);
    TfManutClientes& clientes();

    TfManutClientes* clientes_ = nullptr;
};

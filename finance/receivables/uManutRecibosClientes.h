#pragma once
#include <functional>

#include "core/cadastro/uManutCadastro.h"
#include "platform/ui/FormBase.h"

class TMemoZk;

// The customer receipts of a period, by customer: typed by hand, looked at, deleted and printed.
const cadastro::Definicao& DefinicaoRecibosClientes();

// A receipt typed by hand ("Novo") or one of the list looked at ("Consultar").
class TfDadosRecibosClientes : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfDadosRecibosClientes(QWidget* parent = nullptr);

    qint64 IDReciboCliente = 0;
    // After a failed save and when a new-receipt showing closes: the list reads its rows again.
    std::function<void()> aoAlterar;

    TEditZk *edCodigo, *edData, *edCodCli, *edNomeCli, *edValor;
    TMemoZk* edDescricao;
    TBitBtnZk *btnBCli, *btnNCli, *btnGravar, *btnFechar;

    void btnGravarClick();

protected:
    void formShow() override;

private:
    void limpa();
    void edCodigoExit();
    bool novo() const { return Operacao == u"Novo"; }
};

class TfManutRecibosClientes : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutRecibosClientes(QWidget* parent = nullptr);

    // Prints one receipt; filled by the finance reports. Unset: "Imprimir Recibo" is disabled.
    using Impressao = std::function<void(qint64 idReciboCliente)>;
    static Impressao& imprime();

    TEditZk* const edDataInicial;
    TEditZk* const edDataFinal;
    TEditZk* const edCodCli;
    TEditZk* const edNomeCli;
    TBitBtnZk* const btnBCli;
    ui::DbGrid* const dbgRecibosClientes;
    TBitBtnZk* btnRecibo;
    TfDadosRecibosClientes* const dados;

    void btnReciboClick();
};

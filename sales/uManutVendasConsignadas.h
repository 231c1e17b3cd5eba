#pragma once
#include <QString>
#include <functional>

#include "core/cadastro/uManutCadastro.h"

class TfDadosVendasConsignadas;
class TCheckBoxZk;
class QRadioButton;

// The consignment sales of a period (by date or by deadline): open, turned into a sale and
// cancelled boxes, a customer, a quick search by code; from here a consignment is started,
// continued, looked at, cancelled, deleted (its stock given back), printed, duplicated and
// renumbered.
const cadastro::Definicao& DefinicaoVendasConsignadas();

class TfManutVendasConsignadas : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutVendasConsignadas(QWidget* parent = nullptr);

    // The screens of the consignment's satellites, filled by the subsystem that builds them;
    // their buttons stay disabled while unset.
    struct Ganchos {
        std::function<void(TfManutVendasConsignadas&, qint64 id)> cancela, duplica;
        std::function<void(TfManutVendasConsignadas&, qint64 id, const QString& codigo)>
            alteraCodigo;
    };
    static Ganchos& ganchos();

    // An empty type filters by the period, the boxes and the customer; "BuscaRapida" by the code.
    using TfManutCadastro::Filtrar;
    void Filtrar(const QString& TipoFiltro);

    void btnContinuarClick();
    void btnCancelarClick();
    void btnImprimirClick();
    void btnDuplicarClick();
    void btnAlterarCodigoClick();

    TEditZk* const edDataInicial;
    TEditZk* const edDataFinal;
    TEditZk* const edCodCli;
    TEditZk* const edNomeCli;
    TEditZk* const edCodigo;
    TCheckBoxZk* const cbAbertas;
    TCheckBoxZk* const cbTransformadas;
    TCheckBoxZk* const cbCanceladas;
    ui::DbGrid* const dbgVendasConsignadas;
    TBitBtnZk *btnContinuar, *btnCancelar, *btnImprimir, *btnDuplicar, *btnAlterarCodigo;
    TfDadosVendasConsignadas* const dados;

protected:
    void formShow() override;
    void mostraEntrada(cadastro::ModoEntrada modoEntrada, qint64 id) override;

private:
    // The current consignment's key, after the permission; 0 (the message shown) when refused
    // or none.
    qint64 escolhida(const char* permissao, const char* semLinha);
    void abre(const QString& operacao, qint64 id);
};

#pragma once
#include <QString>
#include <functional>

#include "core/cadastro/uManutCadastro.h"

class TfDadosVendas;
class TCheckBoxZk;
class QLabel;
class QGroupBox;

// The sales of a period: open, finished and cancelled boxes, a customer, a quick search by code,
// open sales at the sum of their items, totals by status; from here a sale is started,
// continued, looked at, cancelled, deleted (with everything it wrote), duplicated, renumbered
// and its receipt printed.
const cadastro::Definicao& DefinicaoVendas();

class TfManutVendas : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutVendas(QWidget* parent = nullptr);

    // The screens of the sale's satellites, filled by the subsystem that builds them; their
    // buttons stay disabled while unset.
    struct Ganchos {
        std::function<void(TfManutVendas&)> cancela;  // the cancel dialog on the current sale
        std::function<void(TfManutVendas&, qint64 idVenda)> duplica;
        std::function<void(TfManutVendas&, qint64 idVenda, const QString& codigo)> alteraCodigo;
    };
    static Ganchos& ganchos();

    // "Cancelar" or "Excluir" (the reason is ignored when deleting) in a transaction of its own:
    // true once committed, false after the rollback; nothing shown.
    static bool CancelarExcluirVenda(qint64 IdVenda, const QString& Operacao,
                                     const QString& Motivo);
    // An empty type filters by the period, the boxes and the customer; "BuscaRapida" by the code.
    using TfManutCadastro::Filtrar;
    void Filtrar(const QString& TipoFiltro);
    void AtualizaTotaisVendas();

    void btnContinuarClick();
    void btnCancelarClick();
    void btnDuplicarClick();
    void btnAlterarCodigoClick();
    void btnComprovanteClick();

    TEditZk* const edDataInicial;
    TEditZk* const edDataFinal;
    TEditZk* const edCodCli;
    TEditZk* const edNomeCli;
    TBitBtnZk* const btnBCli;
    TEditZk* const edCodigo;
    TBitBtnZk* const btnBCodigo;
    TCheckBoxZk* const cbAbertas;
    TCheckBoxZk* const cbFinalizadas;
    TCheckBoxZk* const cbCanceladas;
    ui::DbGrid* const dbgVendas;
    TBitBtnZk *btnContinuar, *btnCancelar, *btnDuplicar, *btnAlterarCodigo, *btnComprovante;
    QGroupBox* gTotais;
    QLabel *lbAbertas, *lbFinalizadas, *lbCanceladas;
    TfDadosVendas* const dados;

private:
    // The current sale's key, after the permission; 0 (the message shown) when refused or none.
    qint64 escolhida(const char* permissao, const char* semLinha);
    void abreVenda(const QString& operacao, qint64 id);
};

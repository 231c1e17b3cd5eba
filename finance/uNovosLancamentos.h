#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "core/Identificadores.h"
#include "core/ambiente/Vencimentos.h"
#include "finance/Lado.h"
#include "finance/Parcelamento.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormBase.h"
#include "registers/CampoCodigo.h"

struct AmbienteContas;
class TEditZk;
class TBitBtnZk;
class TComboBoxZk;
class TLabelZk;
class QGridLayout;
class QTableWidget;
namespace cadastro {
class ComboCadastro;
}

// Changes one generated instalment (due date, document, value, discount, addition). Shared by
// every new-instalments form; the caption names the side.
class TfAlteraParcelaNovosLancamentos : public ui::FormBase {
    Q_OBJECT
public:
    TfAlteraParcelaNovosLancamentos(const QString& titulo, const QString& rotuloLiquido,
                                    QWidget* parent = nullptr);
    // Shows it on the instalment; true when confirmed (the instalment then holds the change).
    bool altera(parcelamento::Parcela& p);

    TEditZk *edDataVencimento, *edDocumento, *edValor, *edDesconto, *edAcrescimo;
    TLabelZk* lbValorAPagar;  // what is left to receive or to pay
    TBitBtnZk *btnConfirmar, *btnFechar;

private:
    parcelamento::Parcela lida() const;
    void recalcula();
    parcelamento::Parcela* parcela_ = nullptr;
    bool confirmado_ = false;
};

// What tells the receivable side of the new-instalments form from the payable one.
struct LadoNovosLancamentos {
    QString objeto, titulo, tituloParcela;  // form names and captions
    QString rotuloLiquido;                  // "Valor a Receber"
    QString rotuloDias;                     // the spacing's caption while counting days
    QString palavra;                        // "receber": the word of every shared text

    // The person the entry is for (customer or supplier), a code field of its kind.
    struct Pessoa {
        const campocodigo::Tipo* tipo;
        core::NomeSql tabela, chave;
        QString rotuloCodigo;          // empty: the kind's
        const char* edNome = nullptr;  // the name's object name; null: the kind's
        QString modulo;                // the caller key given to the picker and "Novo_Fora"
        // The refusals of a code left in the edit (campocodigo::ParaUso).
        QString inativo, bloqueado, naoCadastrado;
        QString vazio, naoEncontrado;  // refusals of the save
    } pessoa;

    // The side's groups and subgroups.
    struct Grupos {
        core::NomeSql tabela, chave, tabelaSub, chaveSub;
        const char *cbGrupos, *cbSubgrupos;
        void (*novoGrupo)();
        void (*novoSubgrupo)();
        bool (*existe)(int grupo);
        bool (*existeSub)(int subgrupo, int grupo);
    } grupos;

    // The defaults of a cleared form, from the side's settings.
    int AmbienteContas::*idTipoDocumento;
    int AmbienteContas::*idGrupo;
    int AmbienteContas::*idSubgrupo;
    Vencimentos AmbienteContas::*espacamento;
    int AmbienteContas::*dias;
};

// One entry of several instalments as the form hands it to the side's writer.
using NovosLancamentos = contas::NovoLancamento;

// One person's new entry of several instalments: generated from a total, edited one by one,
// saved together in one transaction by the side's writer.
class TfNovosLancamentos : public ui::FormBase {
    Q_OBJECT
public:
    TfNovosLancamentos(const LadoNovosLancamentos& lado, QWidget* parent = nullptr);

    TEditZk *edDataEmissao, *edCodigo, *edNome, *edHistorico, *edValorTotal, *edDocumento;
    TComboBoxZk* cbNroTodo;
    TLabelZk* lbNroTodo;
    TEditZk *edNroTodo, *edCarencia, *edParcelas;
    cadastro::ComboCadastro *cbTiposDocumentos, *cbGrupos, *cbSubGrupos;
    TBitBtnZk *btnBusca, *btnNovo, *btnGerarParcelas, *btnAlterarParcela, *btnGravar, *btnFechar;
    QTableWidget* DBGParcelas;
    TfAlteraParcelaNovosLancamentos* alteraParcela;

    std::vector<parcelamento::Parcela> parcelas;

    void btnGerarParcelasClick();
    void btnAlterarParcelaClick();
    void btnGravarClick();
    void LimpaCampos();

protected:
    void formShow() override;
    // A field of the side's own on the spacing row (column 4 onwards).
    void adicionaCampo(const char* rotulo, QWidget* campo);
    // The side's own fields of a cleared form.
    virtual void limpaLado() {}
    // Writes the entry in the caller's transaction.
    virtual void grava(const NovosLancamentos& n, db::Connection& c) = 0;

private:
    QString T(const char* texto) const;
    void mostraParcelas();
    void cbNroTodoChange();
    void edNroTodoExit();

    const LadoNovosLancamentos& lado_;
    QGridLayout* grade_;
    int colunaLado_ = 4;
};

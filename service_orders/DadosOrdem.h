#pragma once
#include <QString>
#include <array>

#include "documents/DadosDocumento.h"

class QHBoxLayout;

// What the entry forms of a service order and of its quote share: the documents' entry form with
// its product input hidden (lines come from dialogs), a services grid under the products grid,
// each with its row of line buttons and its total, five extra header fields captioned by the
// settings and written as they are left, a delivery term, the F-keys of the line buttons, and the
// question on closing a new document typed but not written.
class TfDadosOrdem : public TfDadosDocumento {
    Q_OBJECT
public:
    struct Ordem {
        db::DataSet* servicos = nullptr;  // the service lines, aggregate TOTAL
        QString nomeGradeServicos;        // "dbgServicosOrdensServicos"
        QString parametroServicos;        // "id_ordem_servicos"
        QString rotuloPrazo;              // "Prazo para Entrega"
        bool prazoEmDias = false;         // a number of days (0 when empty), else a date
        QString pergunta;                 // "Deseja gravar a ordem de serviço ?"
    };

    void AtualizaGridServicos();

    TEditZk *edCampo1, *edCampo2, *edCampo3, *edCampo4, *edCampo5, *edPrazo;
    TLabelZk *lbCampo1, *lbCampo2, *lbCampo3, *lbCampo4, *lbCampo5;
    ui::DbGrid* dbgServicos;
    TBitBtnZk *btnIncluirProduto, *btnIncluirKit2, *btnIncluirServico, *btnAlterarServico,
        *btnExcluirServico;
    TLabelZk* lbTotalServicos;

protected:
    TfDadosOrdem(const Declaracao& d, const Ordem& o, QWidget* parent);

    std::array<TEditZk*, 5> campos() const;
    // The term as stored: its days, or its date (none when empty).
    db::Value prazo() const;
    // A label of the kind's own in the totals row under the grids.
    void poeNosTotais(QWidget* w);
    // At each showing: the extra fields' captions from the settings, every extra field and the
    // term emptied (and read-only while consulting), the line buttons shown while typing.
    void preparaCampos(bool consultar);
    // The extra fields and the term from the document's in-memory row.
    void mostraCampos();
    // A new document typed but not written is offered to be saved; false when "Sim" wrote
    // nothing (told): the window stays open with what was typed.
    bool ofereceGravar();

    void gravaCabecalho() override;
    void colunasNovas(std::vector<documento::Coluna>& colunas) override;
    void espelhoNovo(db::DataSet& v) override;
    std::vector<std::pair<db::DataSet*, ui::DbGrid*>> gruposLinhas() const override;

private:
    void criaCampos();
    void criaServicos();
    Ordem o_;
    QHBoxLayout* totais_;
};

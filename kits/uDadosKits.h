#pragma once
#include <optional>

#include "core/Dominio.h"
#include "core/cadastro/Cadastro.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TComboBoxZk;
class TLabelZk;
class TMemoZk;
class QSplitter;
namespace ui {
class DbGrid;
}
class TfProdutosKits;
class TfServicosKits;
class TfLinhaKit;
class TfObsKits;

// One kit: its header and its product and service lines. There is no "Gravar": the kit row is
// written as soon as something needs it (the first line, the notes, the closing question), and
// from then on each header field is written when the user leaves it.
class TfDadosKits : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfDadosKits(QWidget* parent = nullptr);

    qint64 IdKit = 0;  // 0 while the kit is not saved

    // Shows the form modally: Novo, NovoFora, Alterar or Consultar (with the kit).
    void abre(dominio::ModoEntrada modo, qint64 idKit = 0);
    dominio::ModoEntrada modo() const { return modo_; }
    // "Novo_Fora" for a document's kit dialog: checks the new-kit permission and shows the form.
    void novoFora(const QString& chave);

    // Saves the kit row when it is not saved yet; afterwards IdKit is not 0 unless it failed
    // (and the user was told).
    void GravarNovoKit();
    // Shows the totals and stores the kit's total, in the caller's transaction if any.
    void AtualizaTotalItens(db::Connection& c = db::Connection::instance());
    // Opens both kinds of lines again and shows their totals.
    void AtualizaGrades();
    QString codigoKit() const;
    // A stored kit's header fields are written as they are left.
    bool saidaGrava() const override { return IdKit != 0; }

    void btnObservacoesClick();
    void btnFecharClick();

    TEditZk *edCodigo, *edDescricao;
    TComboBoxZk *cbTipo, *cbAtivoInativoBloqueado;
    TLabelZk *lbMotivoInatividade, *lbMotivoBloqueado;
    TEditZk *edMotivoInatividade, *edMotivoBloqueado;
    ui::DbGrid *dbgProdutosKit, *dbgServicosKit;
    TLabelZk *lbTotalProdutos, *lbTotalServicos, *lbTotal;
    TBitBtnZk *btnIncluirProduto, *btnAlterarProduto, *btnExcluirProduto;
    TBitBtnZk *btnIncluirServico, *btnAlterarServico, *btnExcluirServico;
    TBitBtnZk *btnObservacoes, *btnFechar;
    TfProdutosKits* produtos;
    TfServicosKits* servicos;
    TfObsKits* observacoes;

protected:
    void formShow() override;

private:
    dominio::ModoEntrada modo_ = dominio::ModoEntrada::Novo;
    void NovoCodigo();
    void ChecaCodigo();
    void LimparCampos();
    void CamposEmReadOnly(bool somenteLeitura);
    void AjustaGridsPorTipo();
    void mostraMotivos();
    QString tipo() const;
    QString situacao() const;
    void edDescricaoExit();
    void cbTipoExit();
    void cbSituacaoExit();
    void gravaMotivo(TEditZk* e, core::NomeSql coluna);
    // Writes one header change of a saved kit (and its log line, unless empty) in one
    // transaction, then mirrors it into the list; on failure tells the user and returns false
    // (nothing changed).
    bool gravaCabecalho(const cadastro::Registro& valores, const QString& log);
    QString logAlterado() const;
    void espelha(const cadastro::Registro& valores);
    // The buttons of one side (0 products, 1 services).
    void incluiLinha(int lado);
    void alteraLinha(int lado);
    void excluiLinha(int lado);

    cadastro::Registro gravado_;  // the header as stored
    QSplitter* grades_;
    // A side of the form: its grid, total, buttons, line dialog and panel.
    struct Parte {
        ui::DbGrid* grade;
        TLabelZk* total;
        TBitBtnZk *incluir, *alterar, *excluir;
        TfLinhaKit* dialogo;
        QWidget* painel;
    };
    Parte partes_[2];
};

// The notes of a kit.
class TfObsKits : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfObsKits(TfDadosKits* kit);
    static QString RetornarObservacoes(qint64 IdKit);
    static bool GravarObservacoes(qint64 IdKit, const QString& Observacoes);
    TMemoZk* edObservacoes;
    TBitBtnZk *btnGravar, *btnFechar;

protected:
    void formShow() override;

private:
    TfDadosKits* kit_;
};

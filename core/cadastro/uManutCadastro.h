#pragma once
#include <optional>
#include <vector>

#include "core/cadastro/Cadastro.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TRadioButtonZk;
class QHBoxLayout;
namespace ui {
class DbGrid;
}

namespace cadastro {

class TfDadosCadastro;

// The list form of a register: filter, list, sort, open the entry form, delete, and choose a
// record for a caller (picker). Everything that varies is the declaration's.
class TfManutCadastro : public ui::FormBase {
    Q_OBJECT
public:
    // `lista` holds the rows (the register's data module owns it); `entrada` is the entry form
    // (nullptr for a register that shows its own through mostraEntrada).
    TfManutCadastro(const Definicao& definicao, db::DataSet* lista, TfDadosCadastro* entrada,
                    QWidget* parent = nullptr);

    const Definicao& definicao() const { return def_; }
    ModoLista modo = ModoLista::Manutencao;

    // The menu's showing.
    void abre();
    // Back to the menu's mode, for whoever shows the list next as the menu does.
    void preparaManutencao();
    // The picker: shows the list for the caller key and returns the code of the row chosen with
    // "Selecionar"; nothing on Esc or "Fechar", on an empty list, or for a key the register
    // does not know.
    std::optional<QString> busca(const QString& chave);

    void Filtrar(bool todos);
    QString PreExclusao(qint64 id);
    qint64 chaveAtual() const;  // 0 when the list is empty

    void btnNovoClick();
    void btnAlterarClick();
    void btnConsultarClick();
    void btnExcluirClick();
    void btnSelecionarClick();

    TEditZk* edFiltro;
    std::vector<TRadioButtonZk*> radios;  // one per filter when there are several
    TBitBtnZk* btnFiltrar;
    TBitBtnZk* btnMostrarTodos;
    ui::DbGrid* grid;
    TBitBtnZk* btnNovo;
    TBitBtnZk* btnAlterar;
    TBitBtnZk* btnConsultar = nullptr;
    TBitBtnZk* btnExcluir;
    TBitBtnZk* btnSelecionar = nullptr;
    TBitBtnZk* btnFechar;
    TfDadosCadastro* entrada() const { return entrada_; }
    // A button of the register's own, in the row of buttons before "Fechar".
    TBitBtnZk* adicionaBotao(const char* nome, const QString& texto);

Q_SIGNALS:
    void filtrado();  // after every query of the list

protected:
    void formShow() override;
    // Shows the entry form for the record; a register whose entry form is its own (no
    // `entrada`) shows it here.
    virtual void mostraEntrada(ModoEntrada modoEntrada, qint64 id);

private:
    int filtroEscolhido() const;
    void aposGravar(ModoEntrada modo, const Registro& r);
    Registro linhaAtual() const;
    bool abreEntrada(ModoEntrada modo, const QString& permissao, const QString& semLinha);
    void recarrega() noexcept;
    bool mostrado_ = false;

    const Definicao& def_;
    db::DataSet* ds_;
    TfDadosCadastro* entrada_;
    std::optional<QString> escolhido_;
    QHBoxLayout* botoes_;
};

}  // namespace cadastro

#pragma once
#include <optional>
#include <vector>

#include "core/Identificadores.h"
#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TfDadosKits;
struct LinhasKit;
namespace campocodigo {
struct Tipo;
}
namespace db {
class DataSet;
}

// The item of a kit line as its lookup by code finds it.
struct ItemKit {
    qint64 id = 0;
    QString codigo, descricao, unidade, codigoBarras;
    db::Currency preco, estoque;
};

// Adds ("Incluir", stays open for the next line) or changes ("Alterar") one line of the kit
// shown in the kit entry form. The product and service dialogs differ only in their item.
class TfLinhaKit : public ui::FormBase {
    Q_OBJECT
public:
    // The words and tables of one kind of line.
    struct Tipo {
        const LinhasKit* linhas;
        const campocodigo::Tipo* campo;  // the kind of its code field
        QString moduloNovo;              // the new-record form's caller: "ProdutosKits"
        QString titulo, incluir, alterar;
        QString codigoVazio;
        QString falhaGravar, falhaAlterar;
        QString logIncluido, logAlterado, rotuloItem;  // "Produto incluído no kit:", ", produto:"
    };

    TfLinhaKit(const Tipo& tipo, TfDadosKits* kit);

    void abre(const QString& operacao);
    void btnIncluirClick();
    // Looks the typed code up and fills the fields; false (after telling why) when the code
    // names no item or one that may not go into a kit.
    bool carregaItem();
    void calculaTotal();

    TEditZk* edCodigo;
    TEditZk *edDescricao, *edUnidade, *edQuantidade, *edValorUnitario, *edValorTotal;
    TBitBtnZk *btnBusca, *btnNovo, *btnIncluir, *btnFechar;

protected:
    void formShow() override;
    virtual QString normalizaCodigo(const QString& texto) const = 0;
    // The item with the code, or the refusal to show.
    virtual std::optional<ItemKit> procura(const QString& codigo, QString& recusa) const = 0;
    virtual void preenche(const ItemKit& item);
    virtual void limpa();
    virtual int casasQuantidade() const = 0;
    virtual QString quantidadeUm() const = 0;
    db::DataSet* linhas() const;
    void recarregaLinhas();
    // Called by each line's constructor once its fields exist: what a change of the code empties
    // besides description, unit and values.
    void ligaCodigo(std::vector<QWidget*> preenchidos);
    QWidget* formulario() const { return form_; }

    const Tipo& tipo_;
    TfDadosKits* kit_;

private:
    bool grava(const ItemKit& item);
    QWidget* form_;
};

class TfProdutosKits : public TfLinhaKit {
    Q_OBJECT
public:
    explicit TfProdutosKits(TfDadosKits* kit);
    TEditZk *edCodigoBarras, *edQuantAtual;

protected:
    QString normalizaCodigo(const QString& texto) const override;
    std::optional<ItemKit> procura(const QString& codigo, QString& recusa) const override;
    void preenche(const ItemKit& item) override;
    void limpa() override;
    int casasQuantidade() const override;
    QString quantidadeUm() const override;

private:
    void carregaPorCodigoBarras();
};

class TfServicosKits : public TfLinhaKit {
    Q_OBJECT
public:
    explicit TfServicosKits(TfDadosKits* kit);

protected:
    QString normalizaCodigo(const QString& texto) const override;
    std::optional<ItemKit> procura(const QString& codigo, QString& recusa) const override;
    int casasQuantidade() const override;
    QString quantidadeUm() const override;
};

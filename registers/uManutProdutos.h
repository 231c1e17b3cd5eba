#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "registers/ListaProdutos.h"

class TfDadosProdutos;
class TfReajustePrecos;

// The product list: find, create, change, show and delete products; and the picker that hands
// a chosen product's code to the item-entry, stock, report and label forms.
class TfManutProdutos : public TfListaProdutos {
    Q_OBJECT
public:
    explicit TfManutProdutos(QWidget* parent = nullptr);

    // The menu's showing ("Manutencao").
    void abre();
    // The picker: the stored code (right-aligned) of the product chosen with "Selecionar";
    // nothing on "Fechar", on an empty list or for a caller key the list does not know.
    std::optional<QString> busca(const QString& chave);

    QString PreExclusao(qint64 IDProduto);
    qint64 chaveAtual() const;  // 0 when the list is empty

    void btnNovoClick();
    void btnAlterarClick();
    void btnConsultarClick();
    void btnExcluirClick();
    void btnReajustarClick();
    void btnSelecionarClick();

    TBitBtnZk* btnNovo;
    TBitBtnZk* btnAlterar;
    TBitBtnZk* btnConsultar;
    TBitBtnZk* btnExcluir;
    TBitBtnZk* btnReajustar;
    TBitBtnZk* btnSelecionar;

    TfDadosProdutos& entrada();

protected:
    void formShow() override;
    bool somenteAtivos() const override;

private:
    void abreEntrada(const QString& operacao, const QString& permissao, const QString& semLinha);

    TfDadosProdutos* entrada_ = nullptr;
    TfReajustePrecos* reajuste_ = nullptr;
    std::optional<QString> escolhido_;
};

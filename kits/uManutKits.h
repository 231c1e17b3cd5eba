#pragma once
#include "core/cadastro/uManutCadastro.h"

class TfDadosKits;

// The kit list: kept from the menu, and the kit picker of the documents' kit dialogs.
class TfManutKits : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutKits(QWidget* parent = nullptr);

    // The picker of sales, sales quotes and consignment sales: only kits of products alone.
    std::optional<QString> buscaSoProdutos(const QString& chave);
    bool soProdutos() const { return soProdutos_; }

    TBitBtnZk* btnAtualizarValores;
    void btnAtualizarValoresClick();
    TfDadosKits& entradaKits() { return *entradaKits_; }

private:
    TfDadosKits* entradaKits_;
    bool soProdutos_ = false;
};

#pragma once
#include "settings/TelaConfiguracoes.h"

// The register, search, decimal-place, stock, commission and purchase settings: one small
// screen over each single-row table.

class TfConfiguracoesClientes : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesClientes(QWidget* parent = nullptr);

protected:
    void atualizaAmbiente() override;
};

class TfConfiguracoesFornecedores : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesFornecedores(QWidget* parent = nullptr);

protected:
    void atualizaAmbiente() override;
};

class TfConfiguracoesBuscaProdutos : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesBuscaProdutos(QWidget* parent = nullptr);

protected:
    void atualizaAmbiente() override;
};

class TfConfiguracoesBuscaServicos : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesBuscaServicos(QWidget* parent = nullptr);

protected:
    void atualizaAmbiente() override;
};

// The decimal places that the forms' display formats follow.
class TfConfiguracoesCasasDecimais : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesCasasDecimais(QWidget* parent = nullptr);

protected:
    bool valida() override;
    void atualizaAmbiente() override;

private:
    bool validaCasas(int i);
};

class TfConfiguracoesMovEstoque : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesMovEstoque(QWidget* parent = nullptr);

protected:
    void atualizaAmbiente() override;
};

// Not cached: the commission payment reads the row.
class TfConfiguracoesComissoes : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesComissoes(QWidget* parent = nullptr);
};

// Not cached: purchase orders, the NF-e import and their invoicing read the row.
class TfConfiguracoesPedidosCompras : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesPedidosCompras(QWidget* parent = nullptr);
};

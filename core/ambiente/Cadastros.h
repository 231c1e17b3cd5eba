#pragma once
#include <QString>

enum class FiltroBuscaProdutos { Nenhum, Codigo, Descricao, CodigoBarras, Referencia };
enum class PrecoNaEntrada { Nenhum, MantemMargem, MantemPrecoVenda };  // "M", "P"
enum class CustoNaEntrada { Nenhum, CustoMedio, UltimoPreco };         // "M", "U"
enum class ModoPreco { Porcentagem, Margem };                          // only "M" is the margin

// The registers' settings: product and service search, customers, suppliers,
// stock entry and the product price mode.
struct AmbienteCadastros {
    bool AMB_BuscaProdutos_MostrarPCusto = false;
    bool AMB_BuscaProdutos_MostrarMargem = false;
    bool AMB_BuscaProdutos_MostrarQuantidade = false;
    FiltroBuscaProdutos AMB_BuscaProdutos_PadraoFiltrarPor = FiltroBuscaProdutos::Nenhum;
    bool AMB_BuscaProdutos_MostrarInativos = false;
    bool AMB_BuscaServicos_MostrarInativos = false;
    bool AMB_Clientes_ChecarCPF = false;
    bool AMB_Clientes_CpfObrigatorio = false;
    bool AMB_Clientes_ClienteRepetido = false;
    QString AMB_Clientes_CidadePadrao;
    QString AMB_Clientes_EstadoPadrao;
    bool AMB_Fornecedores_ChecarCNPJ = false;
    bool AMB_Fornecedores_CNPJObrigatorio = false;
    bool AMB_Fornecedores_FornecedorRepetido = false;
    PrecoNaEntrada AMB_MovEstoque_ManterMargemPVenda = PrecoNaEntrada::Nenhum;
    CustoNaEntrada AMB_MovEstoque_CustoMedio_UltimoPCusto = CustoNaEntrada::Nenhum;
    // Read by the product register and stock entry when they open, not at start-up.
    ModoPreco AMB_Produtos_Margem_Porcentagem = ModoPreco::Porcentagem;

    friend bool operator==(const AmbienteCadastros&, const AmbienteCadastros&) = default;
};

// The program's one instance (a part of AMB(), core/Ambiente.h).
AmbienteCadastros& AmbCadastros();

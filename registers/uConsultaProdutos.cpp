#include "registers/uConsultaProdutos.h"

#include "registers/DataModuleProdutos.h"

// The product list on its own dataset, every active product, no buttons for records; the
// search settings' filter choice is checked after the first fill, for the next filter.
const cadastro::Definicao& DefinicaoConsultaProdutos() {
    static const cadastro::Definicao d = [] {
        cadastro::Definicao c = DefinicaoProdutos();
        c.textos.tituloLista = QStringLiteral("Consulta de Produtos");
        c.lista.soConsulta = true;
        c.lista.temSelecionar = false;
        c.lista.mantemFiltroEscolhido = false;
        c.colunaSituacao.clear();
        c.ganchos.condicaoLista = [](const cadastro::TfManutCadastro&) {
            return QStringLiteral("p.ativo_inativo = 'A'");
        };
        c.ganchos.antesDePreencher = nullptr;
        c.ganchos.aposPreencher = [](cadastro::TfManutCadastro& l) {
            MostraColunasProdutos(l, true);
            FiltroPadraoProdutos(l);
        };
        return c;
    }();
    return d;
}

TfConsultaProdutos::TfConsultaProdutos(QWidget* parent)
    : TfListaProdutos(DefinicaoConsultaProdutos(), DmProdutos().CdsConsultaProdutos, nullptr,
                      parent) {
    setObjectName(QStringLiteral("fConsultaProdutos"));
}

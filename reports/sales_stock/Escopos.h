#pragma once
// The scopes the products-sold lists and their summaries share: the period's parameters (with
// one more for the scope's key) and the line each scope prints under the title.
#include <optional>
#include <vector>

#include "reports/road/Relatorio.h"

namespace escopos {

inline std::vector<relatorio::Parametro> Periodo(
    std::optional<relatorio::Parametro> chave = std::nullopt) {
    std::vector<relatorio::Parametro> v{{"datainicial", relatorio::Fonte::DataInicial},
                                        {"datafinal", relatorio::Fonte::DataFinal}};
    if (chave) v.push_back(*chave);
    return v;
}

inline relatorio::Linha Pessoa(const char* memo, const char* rotulo) {
    return {memo, [rotulo](const relatorio::Parametros& p) -> QString {
                return QString::fromUtf8(rotulo) + p.codigo + QStringLiteral("/") + p.nome;
            }};
}

inline relatorio::Linha Grupo(const char* memo, const char* rotulo) {
    return {memo, [rotulo](const relatorio::Parametros& p) -> QString {
                return QString::fromUtf8(rotulo) + p.textoCombo;
            }};
}

inline const relatorio::Linha kCliente = Pessoa("lbCliente", "Cliente: ");
inline const relatorio::Linha kVendedor = Pessoa("lbVendedor", "Vendedor: ");
inline const relatorio::Linha kGrupoClientes = Grupo("lbGrupoClientes", "Grupo de Clientes: ");
inline const relatorio::Linha kGrupoProdutos = Grupo("lbGrupoProdutos", "Grupo de Produtos: ");

}  // namespace escopos

#include "finance/ClienteVendedor.h"

#include "core/controls/EditZk.h"
#include "finance/Campos.h"
#include "registers/CampoCodigo.h"

namespace finance {

void ClienteVendedor::liga(const Campos& cliente, const Campos& vendedor, TEditZk* comissao) const {
    campocodigo::Liga(campocodigo::Cliente(), *cliente.codigo, cliente.nome, cliente.busca,
                      cliente.novo, {.modulo = modulo});
    campocodigo::Liga(campocodigo::Vendedor(), *vendedor.codigo, vendedor.nome, vendedor.busca,
                      nullptr, {.modulo = modulo});
    QObject::connect(cliente.codigo, &TEditZk::exited, cliente.codigo, [c = *this, cliente] {
        if (cliente.codigo->isReadOnly()) return;
        campocodigo::ConfereParaUso(campocodigo::Cliente(), *cliente.codigo, cliente.nome,
                                    c.clienteInativo, c.clienteBloqueado,
                                    QStringLiteral("Cliente não cadastrado, tente outro código."));
    });
    QObject::connect(
        vendedor.codigo, &TEditZk::exited, vendedor.codigo, [c = *this, vendedor, comissao] {
            if (vendedor.codigo->isReadOnly()) return;
            if (vendedor.codigo->text().trimmed().isEmpty())
                comissao->setText(campos::textoTaxa({}));
            campocodigo::ConfereParaUso(campocodigo::Vendedor(), *vendedor.codigo, vendedor.nome,
                                        c.vendedorInativo, c.vendedorBloqueado);
        });
}

}  // namespace finance

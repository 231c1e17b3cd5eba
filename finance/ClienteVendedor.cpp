/*
 * Connects a customer's and a seller's code edits to their lookups, then adds a check that runs
 * whenever the clerk leaves either one. The refusal sentences are completed once, while wiring,
 * and copied into the handlers, so the `ClienteVendedor` object need not outlive the call. The
 * widgets must outlive it, since the handlers keep plain pointers to them. A second `liga` on the
 * same edits would run each check twice.
 */
#include "finance/ClienteVendedor.h"

#include "core/controls/EditZk.h"
#include "finance/Campos.h"
#include "registers/CampoCodigo.h"

namespace finance {

void ClienteVendedor::liga(const Campos& cliente, const Campos& vendedor, TEditZk* comissao) const {
    campocodigo::Liga(campocodigo::Cliente(), *cliente.codigo, cliente.nome, cliente.busca,
                      cliente.novo, {.modulo = modulo});
    // The seller has no button for a new record: `vendedor.novo` is not read.
    campocodigo::Liga(campocodigo::Vendedor(), *vendedor.codigo, vendedor.nome, vendedor.busca,
                      nullptr, {.modulo = modulo});
    const QString clienteInativo =
        QStringLiteral(
            "O cliente está inativo, um cliente inativo não pode gerar %1, motivo da "
            "inatividade:")
            .arg(geraClienteInativo);
    const QString clienteBloqueado =
        QStringLiteral(
            "O cliente está bloqueado, um cliente bloqueado não pode gerar %1, motivo "
            "do bloqueio:")
            .arg(geraClienteBloqueado);
    const QString vendedorInativo =
        QStringLiteral(
            "O vendedor/funcionário está inativo, um vendedor/funcionário inativo não "
            "pode gerar %1, motivo da inatividade: ")
            .arg(geraVendedor);
    const QString vendedorBloqueado =
        QStringLiteral(
            "O vendedor/funcionário está bloqueado, um vendedor/funcionário bloqueado "
            "não pode gerar %1, motivo da bloqueio: ")
            .arg(geraVendedor);
    QObject::connect(cliente.codigo, &TEditZk::exited, cliente.codigo,
                     [cliente, clienteInativo, clienteBloqueado] {
                         // Tested at each exit, not while wiring, so a form may switch the edit
                         // between read-only and editable afterwards.
                         if (cliente.codigo->isReadOnly()) return;
                         campocodigo::ConfereParaUso(
                             campocodigo::Cliente(), *cliente.codigo, cliente.nome, clienteInativo,
                             clienteBloqueado,
                             QStringLiteral("Cliente não cadastrado, tente outro código."));
                     });
    QObject::connect(vendedor.codigo, &TEditZk::exited, vendedor.codigo,
                     [vendedor, comissao, vendedorInativo, vendedorBloqueado] {
                         if (vendedor.codigo->isReadOnly()) return;
                         // Spaces alone count as empty. The commission is only reset here; a
                         // filled code leaves it as it was, and the check below runs in both
                         // cases.
                         if (vendedor.codigo->text().trimmed().isEmpty())
                             comissao->setText(campos::textoTaxa({}));
                         campocodigo::ConfereParaUso(campocodigo::Vendedor(), *vendedor.codigo,
                                                     vendedor.nome, vendedorInativo,
                                                     vendedorBloqueado);
                     });
}

}  // namespace finance

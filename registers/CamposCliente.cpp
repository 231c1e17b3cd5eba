/*
 * Builds the customer code field of an entry form out of the customer kind in campocodigo.
 * ReferenciaCliente describes the field before the form is built, with a lookup that goes through
 * ClienteParaDocumento; NomeiaCliente then ties the finished form's edits to the kind. Both walk
 * kDados, so what the lookup shows below the name is also what a change of code empties.
 */
#include "registers/CamposCliente.h"

#include "core/cadastro/uDadosCadastro.h"
#include "core/controls/EditZk.h"
#include "registers/CampoCodigo.h"

namespace {

struct Dado {
    const char* rotulo;
    const char* coluna;
};

// The column names must stay plain ASCII, since NomeiaCliente reads them as Latin-1 to build the
// edits' names; the captions may carry accents.
const Dado kDados[] = {{"Endereço", "ENDERECO"},
                       {"Número", "NUMERO"},
                       {"Complemento", "COMPLEMENTO"},
                       {"Bairro", "BAIRRO"},
                       {"Cidade", "CIDADE"},
                       {"Estado", "ESTADO"},
                       {"CEP", "CEP"},
                       {"Telefone 1", "TELEFONE1"},
                       {"Telefone 2", "TELEFONE2"},
                       {"Telefone 3", "TELEFONE3"},
                       {"Contato", "CONTATO"},
                       {"E-mail", "EMAIL"}};

}  // namespace

std::optional<cadastro::Registro> ClienteParaDocumento(qint64 codigo, const QString& inativo,
                                                       const QString& bloqueado, QString& recusa,
                                                       const QString& naoCadastrado) {
    return campocodigo::ParaUso(campocodigo::Cliente(), QString::number(codigo), inativo, bloqueado,
                                recusa, naoCadastrado);
}

cadastro::Referencia ReferenciaCliente(const QString& inativo, const QString& bloqueado,
                                       const QString& modulo) {
    // The lambda copies the refusal words, because the reference goes on living after this call
    // returns.
    cadastro::Referencia r = campocodigo::Referencia(
        campocodigo::Cliente(), "clientes", "id_cliente",
        [=](qint64 codigo, QString& recusa) {
            return ClienteParaDocumento(codigo, inativo, bloqueado, recusa);
        },
        modulo);
    for (const Dado& d : kDados) r.exibe.push_back({d.rotulo, d.coluna});
    return r;
}

void NomeiaCliente(cadastro::TfDadosCadastro& form) {
    const campocodigo::Tipo& tipo = campocodigo::Cliente();
    auto* codigo = form.findChild<TEditZk*>(QStringLiteral("edCod") + tipo.sufixo);
    // A form without the customer's code edit is left as it is.
    if (!codigo) return;
    // The register form names the data edits after their columns: "TELEFONE1" -> edTelefone1.
    std::vector<QWidget*> dados;
    for (const Dado& d : kDados) {
        const QString coluna = QString::fromLatin1(d.coluna).toLower();
        const QString nome = QStringLiteral("ed") + coluna.left(1).toUpper() + coluna.mid(1);
        // An edit the form lacks is skipped, so the list never holds a null pointer.
        if (auto* e = form.findChild<TEditZk*>(nome)) dados.push_back(e);
    }
    campocodigo::Nomeia(tipo, *codigo, form.findChild<TEditZk*>(QStringLiteral("edNomeCli")),
                        {.preenchidos = dados});
}

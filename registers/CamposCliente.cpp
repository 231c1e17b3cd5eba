#include "registers/CamposCliente.h"

#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"
#include "registers/Clientes.h"

namespace {

struct Dado {
    const char* rotulo;
    const char* coluna;
};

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
    recusa.clear();
    auto r = cadastro::RegistroPorCodigo(DefinicaoClientes(), codigo);
    if (!r) {
        recusa =
            naoCadastrado.isEmpty()
                ? QStringLiteral("Nenhum cliente cadastrado com esse código, tente outro código.")
                : naoCadastrado;
        return std::nullopt;
    }
    const QString situacao =
        r->value(QStringLiteral("ATIVO_INATIVO_BLOQUEADO")).toString().trimmed();
    if (situacao == QLatin1String("I"))
        recusa = inativo + r->value(QStringLiteral("MOTIVO_INATIVIDADE")).toString();
    else if (situacao == QLatin1String("B"))
        recusa = bloqueado + r->value(QStringLiteral("MOTIVO_BLOQUEADO")).toString();
    if (!recusa.isEmpty()) return std::nullopt;
    return r;
}

cadastro::Referencia ReferenciaCliente(const QString& inativo, const QString& bloqueado,
                                       const QString& modulo) {
    std::vector<cadastro::Opcao> exibe;
    for (const Dado& d : kDados) exibe.push_back({d.rotulo, d.coluna});
    return {.tabela = "clientes",
            .chave = "id_cliente",
            .sufixo = QStringLiteral("Cli"),
            .le =
                [=](qint64 codigo, QString& recusa) {
                    return ClienteParaDocumento(codigo, inativo, bloqueado, recusa);
                },
            .busca =
                [=](cadastro::TfDadosCadastro& f) {
                    return cadastro::Janela<TfManutClientes>(&f).busca(modulo);
                },
            .novo =
                [=](cadastro::TfDadosCadastro& f) {
                    return cadastro::Janela<TfManutClientes>(&f).entrada()->novoFora(modulo);
                },
            .exibe = std::move(exibe),
            .dica = QStringLiteral("Código do Cliente|Digite o código do cliente ou "),
            .buscaDiz = QStringLiteral("Busca o cliente por nome ou apelido"),
            .novoDiz = QStringLiteral("Cadastra um novo cliente")};
}

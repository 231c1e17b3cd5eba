#include "registers/CamposCliente.h"

#include <QGridLayout>
#include <QLabel>

#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"
#include "core/controls/EditZk.h"
#include "registers/Clientes.h"

namespace {

TEditZk* leitura(QWidget* dono, const char* nome) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

struct Dado {
    const char* rotulo;
    const char* coluna;
    const char* nome;
    TEditZk* CamposCliente::*edit;
};

const Dado kDados[] = {
    {"Endereço", "ENDERECO", "edEndereco", &CamposCliente::edEndereco},
    {"Número", "NUMERO", "edNumero", &CamposCliente::edNumero},
    {"Complemento", "COMPLEMENTO", "edComplemento", &CamposCliente::edComplemento},
    {"Bairro", "BAIRRO", "edBairro", &CamposCliente::edBairro},
    {"Cidade", "CIDADE", "edCidade", &CamposCliente::edCidade},
    {"Estado", "ESTADO", "edEstado", &CamposCliente::edEstado},
    {"CEP", "CEP", "edCep", &CamposCliente::edCep},
    {"Telefone 1", "TELEFONE1", "edTelefone1", &CamposCliente::edTelefone1},
    {"Telefone 2", "TELEFONE2", "edTelefone2", &CamposCliente::edTelefone2},
    {"Telefone 3", "TELEFONE3", "edTelefone3", &CamposCliente::edTelefone3},
    {"Contato", "CONTATO", "edContato", &CamposCliente::edContato},
    {"E-mail", "EMAIL", "edEmail", &CamposCliente::edEmail}};

}  // namespace

CamposCliente::CamposCliente(QWidget* dono) {
    edNomeCli = leitura(dono, "edNomeCli");
    for (const Dado& d : kDados) this->*d.edit = leitura(dono, d.nome);
}

void CamposCliente::limpa() {
    edNomeCli->clear();
    for (const Dado& d : kDados) (this->*d.edit)->clear();
}

void CamposCliente::preenche(const cadastro::Registro& cliente) {
    edNomeCli->setText(cliente.value(QStringLiteral("NOME")).toString());
    for (const Dado& d : kDados)
        (this->*d.edit)->setText(cliente.value(QString::fromLatin1(d.coluna)).toString());
}

int CamposCliente::dispoe(QGridLayout& g, int linha, QWidget* dono) const {
    int i = 0;
    for (const Dado& d : kDados) {
        const int l = linha + (i / 4) * 2, c = i % 4;
        g.addWidget(new QLabel(QString::fromUtf8(d.rotulo), dono), l, c);
        g.addWidget(this->*d.edit, l + 1, c);
        ++i;
    }
    return (int(std::size(kDados)) + 3) / 4 * 2;
}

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
    for (const Dado& d : kDados)
        exibe.push_back({QString::fromUtf8(d.rotulo), QString::fromLatin1(d.coluna)});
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
            .dica = QStringLiteral("Código do Cliente|Digite o código do cliente ou \n"
                                   "F5 - Busca o cliente por nome ou apelido\n"
                                   "F7 - Cadastra um novo cliente\n|0")};
}

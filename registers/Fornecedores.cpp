#include "registers/Fornecedores.h"

#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Mensagens.h"
#include "core/Validacoes.h"
#include "core/ambiente/Cadastros.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "registers/Bancos.h"
#include "registers/CampoCodigo.h"
#include "registers/GruposFornecedores.h"

using namespace cadastro;

namespace {

const QString kCnpjInvalido = QStringLiteral("CPF/CNPJ inválido, digite um CPF/CNPJ válido.");
const QString kCnpjRepetido =
    QStringLiteral("Já existe um fornecedor com esse mesmo CPF/CNPJ cadastrado.");

Campo texto(core::NomeSql coluna, const QString& rotulo, int tamanho, bool caixaAlta = true) {
    return Campo{.coluna = coluna, .rotulo = rotulo, .tamanho = tamanho, .caixaAlta = caixaAlta};
}

// The save's CPF/CNPJ rules, in their order.
QString confereCnpj(const db::Value& valor, qint64 id) {
    const QString cnpj = valor.toString();
    if (TDmFornecedores::FornecedorJaCadastrado(id, cnpj)) return kCnpjRepetido;
    const bool vazio = cnpj.trimmed().isEmpty();
    if (AmbCadastros().AMB_Fornecedores_ChecarCNPJ && !vazio && !core::ValidaCPFCNPJ(cnpj))
        return kCnpjInvalido;
    if (AmbCadastros().AMB_Fornecedores_CNPJObrigatorio && vazio)
        return QStringLiteral(
            "O campo do CPF/CNPJ precisa ser preenchido, digite um CPF/CNPJ válido.");
    return {};
}

void novoBanco() {
    static auto* entrada = new TfDadosBancos;
    entrada->novoFora(QString());
}

void novoGrupo() {
    static auto* entrada = new TfDadosGruposFornecedores;
    entrada->novoFora(QString());
}

}  // namespace

const Definicao& DefinicaoFornecedores() {
    static const Definicao d{
        .tabela = "fornecedores",
        .chave = "id_fornecedor",
        .codigo = Codigo{.tamanho = 6,
                         .obrigatorio = QStringLiteral(
                             "O campo do código precisa ser preenchido, preencha o campo do "
                             "código e tente novamente."),
                         .emUso = QStringLiteral("O código digitado pertence a outro fornecedor "
                                                 "já cadastrado, tente outro código."),
                         .trocaEmAlterar = false},
        .campos =
            {{.coluna = "razao",
              .rotulo = QStringLiteral("Razão Social/Nome"),
              .tamanho = 50,
              .obrigatorio = QStringLiteral("O campo Razão Social/Nome precisa ser preenchido, "
                                            "preencha o campo e tente novamente."),
              .perguntaRepetido = QStringLiteral(
                  "Já existe um fornecedor com essa razão social/nome, deseja cadastrar outro "
                  "com o mesma razão social/nome ?")},
             texto("fanta", QStringLiteral("Nome Fantasia/Apelido"), 50),
             {.coluna = "cnpj",
              .rotulo = QStringLiteral("CNPJ/CPF"),
              .tamanho = 18,
              .confere = confereCnpj,
              .confereAoSair = false},
             texto("inscricao", QStringLiteral("Insc.Estadual/RG"), 20),
             texto("endereco", QStringLiteral("Endereço"), 40),
             texto("numero", QStringLiteral("Número"), 10),
             texto("complemento", QStringLiteral("Complemento"), 30),
             texto("bairro", QStringLiteral("Bairro"), 30),
             texto("cidade", QStringLiteral("Cidade"), 30),
             texto("estado", QStringLiteral("Estado"), 2),
             texto("cep", QStringLiteral("CEP"), 10),
             texto("telefone1", QStringLiteral("Telefone 1"), 15),
             texto("telefone2", QStringLiteral("Telefone 2"), 15),
             texto("telefone3", QStringLiteral("Telefone 3"), 15),
             texto("fax", QStringLiteral("Celular"), 15),
             texto("contato", QStringLiteral("Contato"), 30),
             texto("email", QStringLiteral("E-mail"), 80, false),
             texto("homepage", QStringLiteral("Home Page"), 80, false),
             texto("pix", QStringLiteral("PIX"), 50, false),
             {.coluna = "id_banco",
              .rotulo = QStringLiteral("Banco"),
              .lista =
                  Lista{.tabela = "bancos",
                        .chave = "id_banco",
                        .exibe = "nome",
                        .nenhum = -1,
                        .novo = novoBanco,
                        .botaoNovo = QStringLiteral("btnNBanco"),
                        .dicaNovo =
                            QStringLiteral("Novo Banco|Faz o cadastramento de um novo banco."),
                        .novoDiz = QStringLiteral("Pressione %1 para cadastrar um novo banco.")}},
             texto("agencia", QStringLiteral("Agência"), 15),
             texto("cc", QStringLiteral("Conta"), 15),
             {.coluna = "ativo_inativo_bloqueado",
              .rotulo = QStringLiteral("Situação"),
              .tipo = Campo::Tipo::Opcoes,
              .opcoes = {{"ATIVO", "A"}, {"INATIVO", "I"}, {"BLOQUEADO", "B"}},
              .opcaoPadrao = 2},
             {.coluna = "motivo_inatividade",
              .rotulo = QStringLiteral("Motivo da Inatividade"),
              .tamanho = 50,
              .visivelSe =
                  Condicao{QStringLiteral("ativo_inativo_bloqueado"), {QStringLiteral("I")}}},
             {.coluna = "motivo_bloqueado",
              .rotulo = QStringLiteral("Motivo do Bloqueio"),
              .tamanho = 50,
              .visivelSe =
                  Condicao{QStringLiteral("ativo_inativo_bloqueado"), {QStringLiteral("B")}}},
             {.coluna = "id_grupo_fornecedores",
              .rotulo = QStringLiteral("Grupo"),
              .lista = Lista{.tabela = "grupos_fornecedores",
                             .chave = "id_grupo_fornecedores",
                             .exibe = "descricao",
                             .novo = novoGrupo,
                             .botaoNovo = QStringLiteral("btnNGrupo"),
                             .dicaNovo = QStringLiteral(
                                 "Novo Grupo de Fornecedores|Faz o cadastramento de um novo "
                                 "grupo de fornecedores."),
                             .novoDiz = QStringLiteral(
                                 "Pressione %1 para cadastrar um novo grupo de fornecedores.")}},
             {.coluna = "observacoes",
              .rotulo = QStringLiteral("Observações"),
              .tipo = Campo::Tipo::Memo}},
        .consulta = QStringLiteral(
            "SELECT id_fornecedor, codigo, razao, fanta, cnpj, inscricao, telefone1, telefone2, "
            "telefone3, ativo_inativo_bloqueado FROM fornecedores "),
        .filtros = {{QStringLiteral("Código"), QStringLiteral("WHERE codigo = :codigo"),
                     QStringLiteral("codigo"), Parametro::Inteiro},
                    {QStringLiteral("Razão Social"), QStringLiteral("WHERE razao LIKE :razao"),
                     QStringLiteral("razao"), Parametro::Contem},
                    {QStringLiteral("Nome Fantasia"), QStringLiteral("WHERE fanta LIKE :fanta"),
                     QStringLiteral("fanta"), Parametro::Contem},
                    {QStringLiteral("CNPJ/CPF"), QStringLiteral("WHERE FUNC_DIGITOS(cnpj) = :cnpj"),
                     QStringLiteral("cnpj"), Parametro::Alfanumericos},
                    {QStringLiteral("Insc.Estadual/RG"),
                     QStringLiteral("WHERE FUNC_DIGITOS(inscricao) = :inscricao"),
                     QStringLiteral("inscricao"), Parametro::Digitos},
                    {QStringLiteral("Telefone"),
                     QStringLiteral("WHERE FUNC_DIGITOS(telefone1) = :telefone OR "
                                    "FUNC_DIGITOS(telefone2) = :telefone OR "
                                    "FUNC_DIGITOS(telefone3) = :telefone"),
                     QStringLiteral("telefone"), Parametro::Digitos}},
        .filtroPadrao = 1,
        .colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 60},
                    {QStringLiteral("RAZAO"), QStringLiteral("Razão Social/Nome"), 240},
                    {QStringLiteral("FANTA"), QStringLiteral("Nome Fantasia/Apelido"), 180},
                    {QStringLiteral("CNPJ"), QStringLiteral("CNPJ/CPF"), 160},
                    {QStringLiteral("TELEFONE1"), QStringLiteral("Telefone 1"), 130},
                    {QStringLiteral("INSCRICAO"), QStringLiteral("Insc.Estadual/RG"), 150},
                    {QStringLiteral("TELEFONE2"), QStringLiteral("Telefone 2"), 130},
                    {QStringLiteral("TELEFONE3"), QStringLiteral("Telefone 3"), 130}},
        .colunaOrdemInicial = QStringLiteral("RAZAO"),
        .colunaSituacao = QStringLiteral("ATIVO_INATIVO_BLOQUEADO"),
        .permissoes = {.novo = QStringLiteral("01.04.01"),
                       .alterar = QStringLiteral("01.04.02"),
                       .consultar = QStringLiteral("01.04.03"),
                       .excluir = QStringLiteral("01.04.04")},
        .colunasEntrada = 2,
        // Stock movements name the supplier too and have no key to stop the delete: counted.
        .vinculos = {{"caixa", QStringLiteral(" lançamento de caixa"),
                      QStringLiteral(" lançamentos de caixa")},
                     {"cheques_emitidos", QStringLiteral(" cheque emitido"),
                      QStringLiteral(" cheques emitidos")},
                     {"contas_pagar", QStringLiteral(" lançamento de contas a pagar"),
                      QStringLiteral(" lançamentos de contas a pagar")},
                     {"pedidos_compras", QStringLiteral(" pedido de compras"),
                      QStringLiteral(" pedidos de compras")},
                     {"mov_estoque", QStringLiteral(" movimentação de estoque"),
                      QStringLiteral(" movimentações de estoque")}},
        .aposGravar = AposGravar::Espelha,
        .intervaloStatus = 5000,
        .chavesBusca = {QStringLiteral("EntradaEstoque"), QStringLiteral("ManutChequesEmitidos"),
                        QStringLiteral("DadosChequesEmitidos"), QStringLiteral("ManutContasPagar"),
                        QStringLiteral("DadosContasPagar"), QStringLiteral("ManutPedidosCompras"),
                        QStringLiteral("PedidosCompras"),
                        QStringLiteral("NovosLancamentosContasPagar"),
                        QStringLiteral("QuitaVariasContasPagar"), QStringLiteral("DatasFornecedor"),
                        QStringLiteral("DatasGrupoContasPagarFornecedor")},
        .chavesNovoFora = {QStringLiteral("EntradaEstoque"), QStringLiteral("DadosChequesEmitidos"),
                           QStringLiteral("DadosContasPagar"),
                           QStringLiteral("NovosLancamentosContasPagar"),
                           QStringLiteral("DadosPedidosCompras")},
        .substantivo = Substantivo{QStringLiteral("fornecedor"), QStringLiteral("fornecedores"),
                                   Estilo::Principal},
        .textos =
            {.falhaCadastrar = QStringLiteral(
                 "Não foi possível cadastrar o fornecedor. Tente novamente, caso o problema "
                 "persista entre em contato com o suporte técnico.Mensagem de erro:{erro}"),
             .falhaAlterar = QStringLiteral(
                 "Não foi possível alterar o fornecedor. Tente novamente, caso o problema "
                 "persista entre em contato com o suporte técnico.Mensagem de erro:{erro}"),
             .falhaExcluir = QStringLiteral(
                 "Não foi possível excluir o fornecedor, tente novamente caso o problema persista "
                 "entre em contato com o suporte técnico, mensagem de erro:{erro}"),
             .logNovo = QStringLiteral(
                 "Novo fornecedor cadastrado, código:{CODIGO} Razão Social/Nome:{RAZAO}"),
             .logAlterado = QStringLiteral(
                 "Fornecedor alterado, código antigo:{CODIGO:antigo} Novo código:{CODIGO}"),
             .logAlteradoIgual = QStringLiteral("Fornecedor código {CODIGO} alterado."),
             .campoLogAlterado = QStringLiteral("CODIGO"),
             .logExcluido =
                 QStringLiteral("Fornecedor excluído, código:{CODIGO}, Razão Social/Nome:{RAZAO}")},
        .ganchos = {.valoresIniciais =
                        [](Registro& r) {
                            r[QStringLiteral("ATIVO_INATIVO_BLOQUEADO")] = QStringLiteral("A");
                        }},
        .lista = {.temConsultar = true, .temSelecionar = true},
    };
    return d;
}

std::optional<Registro> TDmFornecedores::FornecedorPorCodigo(qint64 codigo) {
    return RegistroPorCodigo(DefinicaoFornecedores(), codigo);
}

QString TDmFornecedores::RecusaFornecedor(qint64 codigo, const QString& inativo,
                                          const QString& bloqueado, QString* razao) {
    const auto f = FornecedorPorCodigo(codigo);
    if (!f) return QStringLiteral("Fornecedor não cadastrado, tente outro código.");
    const QString situacao = f->value(QStringLiteral("ATIVO_INATIVO_BLOQUEADO")).toString();
    if (situacao == u"I")
        return inativo + f->value(QStringLiteral("MOTIVO_INATIVIDADE")).toString();
    if (situacao == u"B")
        return bloqueado + f->value(QStringLiteral("MOTIVO_BLOQUEADO")).toString();
    if (razao) *razao = f->value(QStringLiteral("RAZAO")).toString();
    return {};
}

bool TDmFornecedores::FornecedorJaCadastrado(qint64 IdFornecedor, const QString& cnpj) {
    if (AmbCadastros().AMB_Fornecedores_FornecedorRepetido) return false;
    db::Query q(
        QStringLiteral("SELECT razao FROM fornecedores WHERE id_fornecedor != :id_fornecedor "
                       "and FUNC_DIGITOS(cnpj) = :cnpj"));
    q.bind(QStringLiteral("id_fornecedor"), IdFornecedor);
    q.bind(QStringLiteral("cnpj"), core::ExtraiAlfanumericos(cnpj).toUpper());
    q.exec();
    return q.next();
}

TfDadosFornecedores::TfDadosFornecedores(QWidget* parent)
    : TfDadosCadastro(DefinicaoFornecedores(), parent) {
    connect(edit(QStringLiteral("cnpj")), &TEditZk::exited, this, [this] { edCNPJExit(); });
}

// Told on leaving, without holding the user in the field.
void TfDadosFornecedores::edCNPJExit() {
    if (modo == ModoEntrada::Consultar || !isVisible()) return;
    const QString cnpj = edit(QStringLiteral("cnpj"))->text();
    if (cnpj.trimmed().isEmpty()) return;
    if (AmbCadastros().AMB_Fornecedores_ChecarCNPJ && !core::ValidaCPFCNPJ(cnpj))
        ExibeMensagem(kCnpjInvalido);
    else if (TDmFornecedores::FornecedorJaCadastrado(Id, cnpj))
        ExibeMensagem(kCnpjRepetido);
}

std::optional<QString> EscolheFornecedor(QWidget* dono, const QString& chaveBusca) {
    return cadastro::Janela<TfManutFornecedores>(dono).busca(chaveBusca);
}

cadastro::FiltroCodigo FiltroFornecedor(const QString& condicao, const QString& chaveBusca) {
    return campocodigo::Filtro(
        campocodigo::Fornecedor(), QStringLiteral("Fornecedor"), condicao,
        QStringLiteral("id_fornecedor"),
        [](qint64 codigo) {
            return core::RetornaIdPorCodigo("fornecedores", "id_fornecedor", codigo);
        },
        chaveBusca);
}

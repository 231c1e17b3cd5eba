/*
 * Describes the clientes table for the register's data module, entry form and list, and answers
 * the questions other parts of the program ask about a customer. The definition takes its fields
 * from CamposPaginasClientes and its checks from hooks, one of which calls back into
 * ClienteJaCadastrado while a save is under way. The credit check runs from RecusaLimite through
 * LimiteUtilizado, which adds up open cheques and accounts, to TextoLimiteExcedido, which words
 * the refusal. Lookups over many keys share PorPartes, which splits them into several queries.
 */
#include "registers/Clientes.h"

#include <QDate>
#include <QMultiHash>
#include <QPointer>
#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "core/Dominio.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/JurosMulta.h"
#include "core/ambiente/Cadastros.h"
#include "core/ambiente/Contas.h"
#include "core/controls/FormatoZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetFormat.h"
#include "platform/db/Query.h"
#include "registers/CampoCodigo.h"
#include "registers/uDadosClientes.h"

using namespace cadastro;
using db::Currency;

namespace {

// Ends in a space because the filters of the definition begin directly with WHERE. The status
// column is selected although it is not among the list's columns, since colunaSituacao names it.
const QString kConsulta = QStringLiteral(
    "SELECT id_cliente, codigo, nome, apelido, rg, cpf, telefone1, telefone2, telefone3, "
    "endereco, numero, bairro, complemento, ativo_inativo_bloqueado FROM CLIENTES ");

// Words the amounts inside the credit refusal; the entry form's own money fields do not pass
// through here.
QString moeda(Currency c) {
    return db::formatNumber(db::Value(c), QStringLiteral("%2.2m"));
}

// The eight payment callers' refusal literals: what is being finished, and what the amount is.
struct TextoLimite {
    // Compared whole and case-sensitively with the caller's key, so both sides must be spelled
    // alike.
    const char* modulo;
    // This text and the next end in an open parenthesis: TextoLimiteExcedido puts the amount
    // straight after it and adds the closing one.
    const char* inicio;
    const char* base;
};
// The texts differ in what has already been taken off the amount: down payment and advance,
// advance alone, down payment alone, or nothing. A new payment form needs its own row, or its
// first refusal ends in an exception.
constexpr TextoLimite kTextosLimite[] = {
    {"fFinalizaOrdemServicoPrazo",
     "Não foi possível finalizar a ordem de serviços a prazo, o limite já utilizado(",
     "mais o valor total da ordem de serviços já descontado entrada e o adiantamento("},
    {"fFinalizaOrdemServicosCheque",
     "Não foi possível finalizar a ordem de serviços com cheque, o limite já utilizado(",
     "mais o valor total da ordem de serviços já descontado entrada e o adiantamento("},
    {"fFormaPagamentoOrdemServicos_PRAZO",
     "Não foi possível finalizar a ordem de serviços a prazo, o limite já utilizado(",
     "mais o valor total da ordem de serviços já descontado o adiantamento("},
    {"fFormaPagamentoOrdemServicos_CHEQUE",
     "Não foi possível finalizar a ordem de serviços com cheque, o limite já utilizado(",
     "mais o valor total da ordem de serviços já descontado o adiantamento("},
    {"fFinalizaVendaPrazo", "Não foi possível finalizar a venda a prazo, o limite já utilizado(",
     "mais o valor total da venda já descontado entrada("},
    {"fFinalizaVendaCheque",
     "Não foi possível finalizar a venda com cheque, o limite já utilizado(",
     "mais o valor total da venda já descontado entrada("},
    {"fFormaPagamentoVenda_PRAZO",
     "Não foi possível finalizar a venda a prazo, o limite já utilizado(",
     "mais o valor total da venda("},
    {"fFormaPagamentoVenda_CHEQUE",
     "Não foi possível finalizar a venda com cheque, o limite já utilizado(",
     "mais o valor total da venda("},
};

// Runs `sql` ("... IN (%1)") over the keys, a few hundred at a time, and hands each row to
// `linha`. The keys come from the database as numbers, never from what a user typed, and go in
// as numerals: 500 bound parameters cost more than the look-ups themselves.
void PorPartes(const QString& sql, const QList<qint64>& chaves,
               const std::function<void(db::Query&)>& linha) {
    constexpr qsizetype kParte = 500;
    // With 1200 keys this runs three queries, of 500, 500 and 200 keys. An empty list runs none,
    // which matters because "IN ()" is not valid SQL. A key repeated within one part yields its
    // row once, but repeated across parts it yields the row again, so `linha` must bear seeing a
    // row twice; the callers here fill hashes by key.
    for (qsizetype inicio = 0; inicio < chaves.size(); inicio += kParte) {
        QStringList numeros;
        for (qsizetype i = inicio; i < std::min(inicio + kParte, chaves.size()); ++i)
            numeros << QString::number(chaves[i]);
        // The numerals take the place of %1, so `sql` must hold that marker exactly where the list
        // belongs and no other numbered marker.
        db::Query q(sql.arg(numeros.join(QLatin1Char(','))));
        q.exec();
        while (q.next()) linha(q);
    }
}

// A cleared entry form: the default city and state, registered today, active, no credit limit.
void valoresIniciais(Registro& r) {
    // The keys are upper-case column names. City and state come from the firm's settings each time
    // a form is cleared, so a changed setting shows on the next new customer.
    r[QStringLiteral("CIDADE")] = AmbCadastros().AMB_Clientes_CidadePadrao;
    r[QStringLiteral("ESTADO")] = AmbCadastros().AMB_Clientes_EstadoPadrao;
    r[QStringLiteral("DATA_CADASTRAMENTO")] = QDate::currentDate();
    r[QStringLiteral("MESMO_ENDERECO_COBRANCA")] = QStringLiteral("N");
    r[QStringLiteral("ATIVO_INATIVO_BLOQUEADO")] = QStringLiteral("A");
    r[QStringLiteral("TEM_LIMITE_CREDITO")] = QStringLiteral("N");
    // These are the three fields of kind Moeda in CamposPaginasClientes. They start at a true zero
    // and not without a value; a money field added to the table belongs in this list too.
    for (const char* c : {"RENDA_EMPREGO", "CONJUGE_RENDA", "LIMITE"})
        r[QLatin1String(c)] = Currency();
}

}  // namespace

// Turns a compact table of rows into the Campo list of the entry form. The order of the rows is
// the order of the fields, and page, row and group say where each edit goes. The object names
// matter outside this function: code that searches a form for an edit by name finds it only while
// the name here stays the same.
const std::vector<Campo>& CamposPaginasClientes() {
    // A row of the table: column, object name, caption, length, kind, page, row and group.
    enum class T { Texto, Email, Data, DataRequerida, Moeda };
    struct Linha {
        core::NomeSql coluna;
        const char* nome;
        const char* rotulo;
        int tamanho;
        T tipo;
        // An index into kPaginasClientes, from 0 to 5 in the rows below; it is used without a
        // bounds check, so a new page must be added to that list first.
        int pagina;
        int linha;
        // Null for a field that stands in no group; it is tested before conversion and becomes an
        // empty string.
        const char* grupo = nullptr;
    };
    const char* pai = "Dados do Pai";
    const char* mae = "Dados do Mãe";
    const char* conj = "Dados do Cônjuge";
    // The lambda is called on the spot, and only the first time the function runs. It captures the
    // three group captions by reference, which holds because they are still in scope during that
    // single call.
    static const std::vector<Campo> campos = [&] {
        // NOME must stay the first row, because the question about a repeated name is attached to
        // whichever field comes first.
        const Linha linhas[] = {
            {"NOME", "edNome", "Nome/Razão Social", 50, T::Texto, 0, 0},
            {"APELIDO", "edApelido", "Apelido/Nome Fantasia", 50, T::Texto, 0, 0},
            {"CPF", "edCPF", "CPF/CNPJ", 18, T::Texto, 0, 1},
            {"RG", "edRG", "R.G./Inscrição Estadual", 20, T::Texto, 0, 1},
            {"DATA_EXPEDICAO_RG", "edDataExpedicaoRG", "Data Expedição R.G.", 10, T::Data, 0, 1},
            {"DATA_NASCIMENTO", "edDataNascimento", "Data Nascimento", 10, T::Data, 0, 1},
            {"ENDERECO", "edEndereco", "Endereço", 40, T::Texto, 0, 2},
            {"NUMERO", "edNumero", "Número", 10, T::Texto, 0, 2},
            {"COMPLEMENTO", "edComplemento", "Complemento", 30, T::Texto, 0, 2},
            {"BAIRRO", "edBairro", "Bairro", 30, T::Texto, 0, 3},
            {"CIDADE", "edCidade", "Cidade", 30, T::Texto, 0, 3},
            {"ESTADO", "edEstado", "Estado", 2, T::Texto, 0, 3},
            {"CEP", "edCep", "CEP", 10, T::Texto, 0, 3},
            {"TELEFONE1", "edTelefone1", "Telefone 1", 15, T::Texto, 0, 4},
            {"TELEFONE2", "edTelefone2", "Telefone 2", 15, T::Texto, 0, 4},
            {"TELEFONE3", "edTelefone3", "Telefone 3", 15, T::Texto, 0, 4},
            {"FAX", "edFax", "Telefone 4", 15, T::Texto, 0, 4},
            {"CONTATO", "edContato", "Contato", 30, T::Texto, 0, 5},
            {"EMAIL", "edEmail", "Email", 80, T::Email, 0, 5},
            {"DATA_CADASTRAMENTO", "edDataCadastramento", "Data do Cadastramento", 10, T::Data, 0,
             5},

            {"ENDERECO_COBRANCA", "edEnderecoCobranca", "Endereço", 40, T::Texto, 1, 1},
            {"NUMERO_COBRANCA", "edNumeroCobranca", "Número", 10, T::Texto, 1, 1},
            {"COMPLEMENTO_COBRANCA", "edComplementoCobranca", "Complemento", 30, T::Texto, 1, 1},
            {"BAIRRO_COBRANCA", "edBairroCobranca", "Bairro", 30, T::Texto, 1, 2},
            {"CIDADE_COBRANCA", "edCidadeCobranca", "Cidade", 30, T::Texto, 1, 2},
            {"ESTADO_COBRANCA", "edEstadoCobranca", "Estado", 2, T::Texto, 1, 2},
            {"CEP_COBRANCA", "edCepCobranca", "CEP", 10, T::Texto, 1, 2},

            {"PAI", "edPai", "Nome", 50, T::Texto, 2, 0, pai},
            {"PAI_TELEFONE", "edPaiTelefone", "Telefone", 16, T::Texto, 2, 0, pai},
            {"PAI_ENDERECO", "edPaiEndereco", "Endereço", 50, T::Texto, 2, 1, pai},
            {"PAI_NUMERO", "edPaiNumero", "Número", 10, T::Texto, 2, 1, pai},
            {"PAI_BAIRRO", "edPaiBairro", "Bairro", 30, T::Texto, 2, 1, pai},
            {"PAI_CIDADE", "edPaiCidade", "Cidade", 30, T::Texto, 2, 1, pai},
            {"PAI_ESTADO", "edPaiEstado", "Estado", 2, T::Texto, 2, 1, pai},
            {"MAE", "edMae", "Nome", 50, T::Texto, 2, 2, mae},
            {"MAE_TELEFONE", "edMaeTelefone", "Telefone", 16, T::Texto, 2, 2, mae},
            {"MAE_ENDERECO", "edMaeEndereco", "Endereço", 50, T::Texto, 2, 3, mae},
            {"MAE_NUMERO", "edMaeNumero", "Número", 10, T::Texto, 2, 3, mae},
            {"MAE_BAIRRO", "edMaeBairro", "Bairro", 30, T::Texto, 2, 3, mae},
            {"MAE_CIDADE", "edMaeCidade", "Cidade", 30, T::Texto, 2, 3, mae},
            {"MAE_ESTADO", "edMaeEstado", "Estado", 2, T::Texto, 2, 3, mae},
            {"CONJUGE", "edConjuge", "Nome", 50, T::Texto, 2, 4, conj},
            {"CONJUGE_EMPREGO", "edConjugeEmprego", "Local Onde Trabalha", 30, T::Texto, 2, 4,
             conj},
            {"CONJUGE_CARGO", "edConjugeCargo", "Cargo", 30, T::Texto, 2, 4, conj},
            {"CONJUGE_TEL_EMPREGO", "edConjugeTelEmprego", "Telefone do Trabalho", 16, T::Texto, 2,
             5, conj},
            {"CONJUGE_RESP_EMPREGO", "edConjugeRespEmprego", "Responsável", 50, T::Texto, 2, 5,
             conj},
            {"CONJUGE_RENDA", "edConjugeRenda", "Renda", 16, T::Moeda, 2, 5, conj},
            {"CONJUGE_DATA_ADMISSAO", "edConjugeDataAdmissao", "Data da Admissão", 10, T::Data, 2,
             5, conj},

            {"TRABALHO", "edTrabalho", "Local Onde Trabalha", 50, T::Texto, 3, 0},
            {"CARGO", "edCargo", "Cargo", 30, T::Texto, 3, 0},
            {"ENDERECO_EMPREGO", "edEnderecoEmprego", "Endereço", 40, T::Texto, 3, 1},
            {"NUMERO_EMPREGO", "edNumeroEmprego", "Número", 10, T::Texto, 3, 1},
            {"COMPLEMENTO_EMPREGO", "edComplementoEmprego", "Complemento", 30, T::Texto, 3, 1},
            {"BAIRRO_EMPREGO", "edBairroEmprego", "Bairro", 30, T::Texto, 3, 2},
            {"CIDADE_EMPREGO", "edCidadeEmprego", "Cidade", 30, T::Texto, 3, 2},
            {"ESTADO_EMPREGO", "edEstadoEmprego", "Estado", 2, T::Texto, 3, 2},
            {"RESPONSAVEL_EMPREGO", "edResponsavelEmprego", "Reponsável", 50, T::Texto, 3, 3},
            {"TELEFONE_EMPREGO", "edTelefoneEmprego", "Telefone", 16, T::Texto, 3, 3},
            {"RENDA_EMPREGO", "edRendaEmprego", "Renda", 16, T::Moeda, 3, 4},
            {"DATA_ADMISSAO_EMPREGO", "edDataAdmissaoEmprego", "Data da Admissão", 10,
             T::DataRequerida, 3, 4},

            {"REFERENCIA1", "edReferencia1", "Referências", 50, T::Texto, 4, 0},
            {"TELEFONE_REFERENCIA1", "edTelefoneReferencia1", "Telefone", 16, T::Texto, 4, 0},
            {"REFERENCIA2", "edReferencia2", "Referências", 50, T::Texto, 4, 1},
            {"TELEFONE_REFERENCIA2", "edTelefoneReferencia2", "Telefone", 16, T::Texto, 4, 1},
            {"REFERENCIA3", "edReferencia3", "Referências", 50, T::Texto, 4, 2},
            {"TELEFONE_REFERENCIA3", "edTelefoneReferencia3", "Telefone", 16, T::Texto, 4, 2},

            {"MOTIVO_INATIVIDADE", "edMotivoInatividade", "Motivo da Inatividade", 50, T::Texto, 5,
             2},
            {"MOTIVO_BLOQUEADO", "edMotivoBloqueado", "Motivo do Bloqueio", 50, T::Texto, 5, 2},
            {"LIMITE", "edLimite", "Valor do Limite de Crédito", 16, T::Moeda, 5, 4},
        };
        std::vector<Campo> c;
        // Email exists only in the local enum: it becomes an ordinary Texto field whose caixaAlta
        // is false. So NOME gives Texto in capitals, EMAIL gives Texto as typed, and
        // DATA_NASCIMENTO gives Data. Captions and groups are read as UTF-8 for their accents,
        // while object names are plain Latin-1.
        for (const Linha& l : linhas)
            c.push_back({.coluna = l.coluna,
                         .rotulo = QString::fromUtf8(l.rotulo),
                         .tipo = l.tipo == T::Moeda           ? Campo::Tipo::Moeda
                                 : l.tipo == T::Data          ? Campo::Tipo::Data
                                 : l.tipo == T::DataRequerida ? Campo::Tipo::DataRequerida
                                                              : Campo::Tipo::Texto,
                         .tamanho = l.tamanho,
                         .caixaAlta = l.tipo == T::Texto,  // an e-mail is kept as typed
                         .lugar = {.pagina = kPaginasClientes[l.pagina],
                                   .grupo = l.grupo ? QString::fromUtf8(l.grupo) : QString(),
                                   .linha = l.linha},
                         .objeto = QLatin1String(l.nome)});
        // Set after the loop because the row type has no place for it; the front element is NOME.
        c.front().perguntaRepetido = QStringLiteral(
            "Já existe um cliente com esse nome, deseja cadastrar outro com o mesmo nome ?");
        return c;
    }();
    return campos;
}

// Gathers what the generic register needs to know of customers: code, fields, searches, links to
// other tables, permissions, texts and hooks. The extra columns belong to the record but have no
// row in CamposPaginasClientes. The document, identity and phone searches compare through
// FUNC_DIGITOS, so punctuation in the stored value does not matter, and the phone search uses one
// parameter against three columns. A form that opens the picker or the new-record form has its
// caller key in chavesBusca or chavesNovoFora.
const Definicao& DefinicaoClientes() {
    // Built on the first call and shared from then on. Settings that may change while the program
    // runs are therefore read inside the hooks, which are called later, and not while this object
    // is being built.
    static const Definicao d{
        .tabela = "clientes",
        .chave = "id_cliente",
        .codigo = Codigo{.tamanho = 6,
                         .obrigatorio =
                             QStringLiteral("O campo do código precisa ser preenchido, preencha o "
                                            "campo do código e tente novamente."),
                         .emUso = QStringLiteral("O código digitado pertence a outro cliente já "
                                                 "cadastrado, tente outro código."),
                         .trocaEmAlterar = false,
                         .lugar = {.pagina = kPaginasClientes[0], .linha = 0}},
        .campos = CamposPaginasClientes(),
        .colunasExtras = {"observacoes", "id_grupo_clientes", "mesmo_endereco_cobranca",
                          "ativo_inativo_bloqueado", "tem_limite_credito"},
        .consulta = kConsulta,
        .filtros = {{QStringLiteral("Código"), QStringLiteral("WHERE codigo = :codigo"),
                     QStringLiteral("codigo"), Parametro::Inteiro, true},
                    {QStringLiteral("Nome/Razão Social"), QStringLiteral("WHERE nome LIKE :nome"),
                     QStringLiteral("nome"), Parametro::Contem, true},
                    {QStringLiteral("Apelido/Nome Fantasia"),
                     QStringLiteral("WHERE apelido LIKE :apelido"), QStringLiteral("apelido"),
                     Parametro::Contem, true},
                    {QStringLiteral("CPF/CNPJ"), QStringLiteral("WHERE FUNC_DIGITOS(cpf) = :cpf"),
                     QStringLiteral("cpf"), Parametro::Alfanumericos},
                    {QStringLiteral("RG/Inscrição Estadual"),
                     QStringLiteral("WHERE FUNC_DIGITOS(rg) = :rg"), QStringLiteral("rg"),
                     Parametro::Digitos},
                    {QStringLiteral("Telefone"),
                     QStringLiteral("WHERE FUNC_DIGITOS(telefone1) = :telefone OR "
                                    "FUNC_DIGITOS(telefone2) = :telefone OR "
                                    "FUNC_DIGITOS(telefone3) = :telefone"),
                     QStringLiteral("telefone"), Parametro::Digitos},
                    {QStringLiteral("Endereço"), QStringLiteral("WHERE endereco LIKE :endereco"),
                     QStringLiteral("endereco"), Parametro::Contem, true}},
        .filtroPadrao = 1,
        .colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                    {QStringLiteral("NOME"), QStringLiteral("Nome/Razão Social")},
                    {QStringLiteral("APELIDO"), QStringLiteral("Apelido/Nome Fantasia")},
                    {QStringLiteral("CPF"), QStringLiteral("CPF/CNPJ"), 130},
                    {QStringLiteral("TELEFONE1"), QStringLiteral("Telefone 1"), 115},
                    {QStringLiteral("TELEFONE2"), QStringLiteral("Telefone 2"), 115},
                    {QStringLiteral("TELEFONE3"), QStringLiteral("Telefone 3"), 115},
                    {QStringLiteral("RG"), QStringLiteral("RG/Insc.Estadual")},
                    {QStringLiteral("ENDERECO"), QStringLiteral("Endereço")},
                    {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                    {QStringLiteral("COMPLEMENTO"), QStringLiteral("Complemento")},
                    {QStringLiteral("BAIRRO"), QStringLiteral("Bairro")}},
        .colunaOrdemInicial = QStringLiteral("NOME"),
        .colunaSituacao = QStringLiteral("ATIVO_INATIVO_BLOQUEADO"),
        .permissoes = {.novo = QStringLiteral("01.02.01"),
                       .alterar = QStringLiteral("01.02.02"),
                       .consultar = QStringLiteral("01.02.03"),
                       .excluir = QStringLiteral("01.02.04")},
        .vinculos = {{"caixa", QStringLiteral(" lançamento de caixa"),
                      QStringLiteral(" lançamentos de caixa")},
                     {"cheques_recebidos", QStringLiteral(" cheque recebido"),
                      QStringLiteral(" cheques recebidos")},
                     {"ordens_servicos", QStringLiteral(" ordem de serviços"),
                      QStringLiteral(" ordens de serviços")},
                     {"orcamentos_ordens_servicos",
                      QStringLiteral(" orçamento de ordem de serviços"),
                      QStringLiteral(" orçamentos de ordens de serviços")},
                     {"recibos_clientes", QStringLiteral(" recibo"), QStringLiteral(" recibos")},
                     {"vendas", QStringLiteral(" venda"), QStringLiteral(" vendas")},
                     {"orcamentos_vendas", QStringLiteral(" orçamento de venda"),
                      QStringLiteral(" orçamentos de venda")},
                     {"vendas_consignadas", QStringLiteral(" venda consignada"),
                      QStringLiteral(" vendas consignadas")},
                     {"contas_receber", QStringLiteral(" lançamento de contas a receber"),
                      QStringLiteral(" lançamentos de contas a receber")},
                     {"atendimentos_clientes",
                      QStringLiteral(" lançamento de atendimento a clientes"),
                      QStringLiteral(" lançamentos de atendimento a clientes")},
                     {"agendamentos_visitas", QStringLiteral(" agendamento de visita"),
                      QStringLiteral(" agendamentos de visita")}},
        .aposGravar = AposGravar::Espelha,
        .intervaloStatus = 5000,
        .chavesBusca = {QStringLiteral("ManutOrdensServicos"),
                        QStringLiteral("DadosOrdensServicos"),
                        QStringLiteral("ManutChequesRecebidos"),
                        QStringLiteral("DadosChequesRecebidos"),
                        QStringLiteral("ManutContasReceber"),
                        QStringLiteral("DatasCliente"),
                        QStringLiteral("DadosContasReceber"),
                        QStringLiteral("DadosOrcamentosOS"),
                        QStringLiteral("ManutOrcamentosOS"),
                        QStringLiteral("NovosLancamentosContasReceber"),
                        QStringLiteral("QuitaVariasContasReceber"),
                        QStringLiteral("ManutRecibosClientes"),
                        QStringLiteral("DadosRecibosClientes"),
                        QStringLiteral("ManutVendas"),
                        QStringLiteral("Vendas"),
                        QStringLiteral("ManutOrcamentosVendas"),
                        QStringLiteral("OrcamentosVendas"),
                        QStringLiteral("ManutVendasConsignadas"),
                        QStringLiteral("VendasConsignadas"),
                        QStringLiteral("ManutAgendamentosVisitas"),
                        QStringLiteral("DadosAgendamentosVisitas"),
                        QStringLiteral("TelaCliente"),
                        QStringLiteral("ManutAtendimentosClientes"),
                        QStringLiteral("DadosAtendimentosClientes"),
                        QStringLiteral("DatasGrupoContasReceberCliente")},
        .chavesNovoFora = {QStringLiteral("DadosVendas"), QStringLiteral("DadosOrdensServicos"),
                           QStringLiteral("DadosChequesRecebidos"),
                           QStringLiteral("DadosContasReceber"),
                           QStringLiteral("DadosOrcamentosOS"),
                           QStringLiteral("DadosRecibosClientes"),
                           QStringLiteral("DadosOrcamentosVendas"),
                           QStringLiteral("DadosVendasConsignadas"),
                           QStringLiteral("NovosLancamentosContasReceber"),
                           QStringLiteral("DadosAgendamentosVisitas"),
                           QStringLiteral("DadosAtendimentosClientes")},
        .substantivo =
            Substantivo{QStringLiteral("cliente"), QStringLiteral("clientes"), Estilo::Principal},
        .textos =
            {.naoEncontrado = QStringLiteral(
                 "O cliente não foi encontrado, tente novamente, caso o problema persista, "
                 "entre em contato com o suporte técnico."),
             .falhaCadastrar = QStringLiteral(
                 "Não foi possível cadastrar o cliente. Tente novamente, caso o problema "
                 "persista entre em contato com o suporte técnico.Mensagem de erro:{erro}"),
             .falhaAlterar = QStringLiteral(
                 "Não foi possível alterar o cliente. Tente novamente, caso o problema persista "
                 "entre em contato com o suporte técnico.Mensagem de erro:{erro}"),
             .falhaExcluir = QStringLiteral(
                 "Não foi possível excluir o cliente, tente novamente caso o problema persista "
                 "entre em contato com o suporte técnico, mensagem:{erro}"),
             .logNovo = QStringLiteral("Novo cliente cadastrado, código:{CODIGO} nome:{NOME}"),
             .logAlterado = QStringLiteral(
                 "Cliente alterado, código antigo:{CODIGO:antigo} novo código:{CODIGO}"),
             .logAlteradoIgual = QStringLiteral("Cliente código:{CODIGO} alterado."),
             .campoLogAlterado = QStringLiteral("CODIGO"),
             .logExcluido = QStringLiteral("Cliente excluído, código:{CODIGO}, Nome:{NOME}")},
        .ganchos = {// Two workstations saving the same CPF/CNPJ at once: the save holds the table's
                    // lock here, so the second one sees the first and is refused.
                    .aposEscrever =
                        [](const Registro& r, ModoEntrada, qint64 id, db::Connection& c) {
                            // The query goes through the connection of the save itself, so it sees
                            // the row just written; passing `id` keeps that row from counting as
                            // its own duplicate. Throwing is how this hook turns the save down,
                            // and the text of the exception carries the reason.
                            if (TDmClientes::ClienteJaCadastrado(
                                    id, r.value(QStringLiteral("CPF")).toString(), c))
                                throw std::runtime_error(
                                    "Já existe um cliente com esse mesmo CPF/CNPJ cadastrado.");
                        },
                    .valoresIniciais = valoresIniciais,
                    .preencheAoMostrar =
                        [] {
                            // Counts the customers each time the hook is called, so the answer
                            // follows the table as it grows. Below the limit it answers true; a
                            // table holding exactly the limit already answers false.
                            return db::Query(QStringLiteral(
                                                 "SELECT COUNT(ID_CLIENTE) AS total FROM clientes"))
                                       .scalar()
                                       .toInt() < kLimitePreenchimentoClientes;
                        }},
        .lista = {.temConsultar = true, .temSelecionar = true, .filtroVazioListaTudo = false},
    };
    return d;
}

// Besides what the base class sets up from the definition, this prepares the data set of the
// month's birthdays. It is only configured here: the :mes parameter has to be given before the
// rows can be read.
TDmClientes::TDmClientes(QObject* parent)
    : TDmCadastro(DefinicaoClientes(), parent), CdsAniversariantesMes(new db::DataSet(this)) {
    db::DataSet& a = *CdsAniversariantesMes;
    // Compares the month alone, so the year of birth plays no part in the choice. Customers with
    // no birth date drop out, because a comparison with NULL is never true, and inactive or
    // blocked ones are excluded by the status.
    a.setCommandText(QStringLiteral(
        "SELECT codigo, nome, apelido, telefone1, data_nascimento, email, "
        "EXTRACT(DAY FROM data_nascimento) AS dia_nascimento FROM clientes "
        "WHERE EXTRACT(MONTH FROM data_nascimento) = :mes AND ativo_inativo_bloqueado = 'A' "
        "ORDER BY data_nascimento, nome"));
    // DATA_NASCIMENTO is selected but gets no label; the day computed from it is the column
    // labelled as the birthday.
    a.setLabels({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("NOME"), QStringLiteral("Nome/R.Social do Cliente")},
                 {QStringLiteral("APELIDO"), QStringLiteral("Apelido/Nome Fantasia")},
                 {QStringLiteral("TELEFONE1"), QStringLiteral("Telefone")},
                 {QStringLiteral("DIA_NASCIMENTO"), QStringLiteral("D.Aniversário")},
                 {QStringLiteral("EMAIL"), QStringLiteral("Email")}});
}

// Searches by `codigo`, the code users see and type, and not by id_cliente, the key used by most
// of the other methods here. The two must not be exchanged.
QString TDmClientes::RetornaNomeCliente(qint64 codigo) {
    db::Query q(QStringLiteral("SELECT nome FROM clientes WHERE codigo = :codigo"));
    q.bind(QStringLiteral("codigo"), codigo);
    return q.scalar().toString();
}

// Runs the batch version with a single key and gives -1 whenever that finds nothing: no such row,
// a row without a customer, or a module it does not handle. Callers with many rows should use the
// batch version, which needs far fewer queries.
qint64 TDmClientes::RetornaIdClientePorModulo(qint64 idModulo, QString modulo) {
    return RetornaIdsClientesPorModulo(modulo, {idModulo}).value(idModulo, -1);
}

// Maps each row's key to its customer's key. Rows without a customer are simply absent from the
// result, so a caller has to test for presence and not expect a marker value. Card transactions
// take two steps, first to the row they were made for and then, by a recursive call, to that row's
// customer; the other handled modules read id_cliente directly.
QHash<qint64, qint64> TDmClientes::RetornaIdsClientesPorModulo(const QString& modulo,
                                                               const QList<qint64>& ids) {
    QHash<qint64, qint64> clientes;
    // A card transaction names the row it was made for: its customer is that row's.
    if (modulo == u"LANCA") {
        // Groups the referenced rows by module, so the recursion below runs once for each module
        // and not once for each card.
        QHash<QString, QList<qint64>> porModulo;
        // A multi-hash, because many cards share one module. The pair keeps the card's key next to
        // the row it refers to, so the customer found can be handed back to the card.
        QMultiHash<QString, std::pair<qint64, qint64>> cartoes;  // module: (card row, its row)
        PorPartes(QStringLiteral("SELECT id_lancamento_cartao, modulo, id_modulo FROM "
                                 "lancamentos_cartoes WHERE id_lancamento_cartao IN (%1)"),
                  ids, [&](db::Query& q) {
                      // Trimmed because blanks around the stored text would make the comparisons
                      // with module names fail.
                      const QString m = q.value(1).toString().trimmed();
                      // Skipping cards that point to another card stops the recursion after one
                      // level, so rows that name each other cannot loop. A card with no row to
                      // refer to has no customer to find.
                      if (m == u"LANCA" || q.value(2).isNull()) return;
                      porModulo[m] << q.value(2).toInt();
                      cartoes.insert(m, {q.value(0).toInt(), q.value(2).toInt()});
                  });
        for (auto it = porModulo.cbegin(); it != porModulo.cend(); ++it) {
            // If cards 7 and 9 both refer to row 40 of CRECE, and that account belongs to customer
            // 3, `deles` is {40: 3} and the result gains {7: 3, 9: 3}. A row missing from `deles`
            // leaves its card out too.
            const QHash<qint64, qint64> deles = RetornaIdsClientesPorModulo(it.key(), it.value());
            for (const auto& [cartao, linha] : cartoes.values(it.key()))
                if (deles.contains(linha)) clientes.insert(cartao, deles.value(linha));
        }
        return clientes;
    }
    // Several modules stand for a service order, so the domain's list is consulted and not a
    // single name; a module added to that list is handled here without further change.
    const bool ordem = std::ranges::any_of(dominio::modulosOrdemServico(), [&](dominio::Modulo m) {
        return dominio::texto(m) == modulo;
    });
    // Each query must return the row's key first and the customer second, since the reader below
    // goes by position. A module that matches none leaves the pointer null, and the result is
    // empty without any query being run.
    const char* sql =
        ordem                ? "SELECT id_ordem_servicos, id_cliente FROM ordens_servicos WHERE "
                               "id_ordem_servicos IN (%1)"
        : modulo == u"CRECE" ? "SELECT id_conta_receber, id_cliente FROM contas_receber WHERE "
                               "id_conta_receber IN (%1)"
        : modulo == u"CHERE" ? "SELECT id_cheque_recebido, id_cliente FROM cheques_recebidos WHERE "
                               "id_cheque_recebido IN (%1)"
                             : nullptr;
    if (!sql) return clientes;
    PorPartes(QString::fromLatin1(sql), ids, [&](db::Query& q) {
        // A row may have no customer. Leaving it out keeps a false key out of the result and lets
        // the single-key version answer -1.
        if (!q.value(1).isNull()) clientes.insert(q.value(0).toInt(), q.value(1).toInt());
    });
    return clientes;
}

// Fetches code and name for many customers at once, keyed by id_cliente. The values stay as
// db::Value, so a null is still distinguishable from an empty text or a zero. Keys with no
// customer are absent from the result.
QHash<qint64, std::pair<db::Value, db::Value>> TDmClientes::CodigosNomes(const QList<qint64>& ids) {
    QHash<qint64, std::pair<db::Value, db::Value>> l;
    PorPartes(
        QStringLiteral("SELECT id_cliente, codigo, nome FROM clientes WHERE id_cliente IN (%1)"),
        ids, [&](db::Query& q) {
            l.insert(q.value(0).toInt(), {q.value(1), q.value(2)});
        });
    return l;
}

// Adds what the customer still owes: received cheques in situation A at their face value, plus
// each account receivable in situation A with interest and fine worked out up to today. The amount
// therefore changes from day to day even when nothing new is sold, and has to be calculated afresh
// for each check.
Currency TDmClientes::LimiteUtilizado(qint64 idCliente) {
    db::Query cheques(
        QStringLiteral("SELECT SUM(valor) AS total FROM cheques_recebidos WHERE "
                       "id_cliente = :id_cliente AND situacao = 'A'"));
    cheques.bind(QStringLiteral("id_cliente"), idCliente);
    Currency total = cheques.scalar().toCurrency();

    db::Query q(
        QStringLiteral("SELECT * FROM contas_receber WHERE id_cliente = :id_cliente AND "
                       "situacao = 'A'"));
    q.bind(QStringLiteral("id_cliente"), idCliente);
    q.exec();
    // Taken once before the loop, so the accounts are all brought to the same day even if midnight
    // passes meanwhile. It is text because CalculaJurosMulta receives its dates in
    // zk::FormatoData.
    const QString hoje = QDate::currentDate().toString(zk::FormatoData);
    const auto valor = [&q](const char* coluna) {
        return q.value(QLatin1String(coluna)).toCurrency();
    };
    while (q.next()) {
        // A fresh structure for each row, so nothing is carried over from the account before.
        core::ParcelaJurosMulta p;
        p.Valor = valor("valor");
        p.Acrescimo = valor("acrescimo");
        p.ValorAReceberJuros = valor("valor_a_receber_juros");
        p.ValorAReceberMulta = valor("valor_a_receber_multa");
        p.ValorRecebido = valor("valor_recebido");
        p.JurosRecebido = valor("juros_recebido");
        p.MultaRecebida = valor("multa_recebida");
        p.Desconto = valor("desconto");
        p.Juros = valor("juros");
        p.Multa = valor("multa");
        // Set as a constant, since the query has already kept only the accounts in this situation.
        p.Situacao = QStringLiteral("A");
        // The day interest counts from depends on the due date, the last receipt and the amount
        // already received, so a partly paid account need not count from its due date.
        const QDate referencia = core::DataReferenciaJurosMulta(
            q.value(QStringLiteral("data_vencimento")).toDate(),
            q.value(QStringLiteral("data_ultimo_recebimento")).toDate(), p.ValorRecebido);
        const Currency devido = core::CalculaJurosMulta(referencia.toString(zk::FormatoData), hoje,
                                                        AmbContas().AMB_ContasReceber_Carencia, p)
                                    .ValorAReceber;
        // Only positive balances are added. Balances of 100, -20 and 50 add 150 and not 130: a
        // surplus on one account does not make room for new credit.
        if (devido > Currency()) total += devido;
    }
    return total;
}

// Joins the caller's two texts with three amounts. For fFinalizaVendaPrazo with 800 used, a sale
// of 300 and a limit of 1000, it reads "...o limite já utilizado(800) mais o valor total da venda
// já descontado entrada(300) é superior ao limite de crédito preestabelecido(1000)", each amount
// formatted as money.
QString TDmClientes::TextoLimiteExcedido(const QString& modulo, Currency utilizado, Currency valor,
                                         Currency limite) {
    for (const TextoLimite& t : kTextosLimite) {
        if (modulo != QLatin1String(t.modulo)) continue;
        return QString::fromUtf8(t.inicio) + moeda(utilizado) + QStringLiteral(") ") +
               QString::fromUtf8(t.base) + moeda(valor) + QStringLiteral(") ") +
               QStringLiteral("é superior ao limite de crédito preestabelecido(") + moeda(limite) +
               QLatin1Char(')');
    }
    // Reached only with a key that is not in the table. RecusaLimite calls this method last, after
    // the limit is found exceeded, so a misspelt key goes unnoticed until a customer is actually
    // refused.
    throw std::invalid_argument("chave de limite de crédito desconhecida: " + modulo.toStdString());
}

// Returns the refusal to show, or an empty text when the sale may go on. The cheap tests come
// first: the sums over cheques and accounts are made only for a customer who exists and has a
// limit.
QString TDmClientes::RecusaLimite(qint64 idCliente, Currency valorTotal, const QString& modulo) {
    if (idCliente <= 0) return {};
    db::Query q(QStringLiteral(
        "SELECT tem_limite_credito, limite FROM clientes WHERE id_cliente = :id_cliente"));
    q.bind(QStringLiteral("id_cliente"), idCliente);
    q.exec();
    // A key with no record is accepted in the same way as no customer at all.
    if (!q.next()) return {};
    const bool temLimite = q.value(0).toString() == u"S";
    const Currency limite = q.value(1).toCurrency();
    // Both values are copied into locals before this, as the query is closed before
    // LimiteUtilizado runs its own.
    q.close();
    // The flag decides, not the amount: without it the stored limit is ignored, while a flagged
    // customer with a limit of 0 is refused any purchase above zero.
    if (!temLimite) return {};
    const Currency utilizado = LimiteUtilizado(idCliente);
    // Reaching the limit exactly is allowed. With a limit of 1000 and 700 used, a sale of 300
    // leaves 0 and passes, while 300,01 leaves -0,01 and is refused.
    if (limite - (utilizado + valorTotal) >= Currency()) return {};
    return TextoLimiteExcedido(modulo, utilizado, valorTotal, limite);
}

// An account due today is not yet late, as the comparison is strict. The grace period used by
// LimiteUtilizado is not applied here. The selected column is the account's key, so a null answer
// means that no row matched.
bool TDmClientes::TemContasAReceberAtrasada(qint64 idCliente) {
    db::Query q(QStringLiteral(
        "SELECT id_conta_receber FROM contas_receber WHERE data_vencimento < :data AND "
        "situacao = 'A'  AND id_cliente = :id_cliente "));
    q.bind(QStringLiteral("data"), QDate::currentDate());
    q.bind(QStringLiteral("id_cliente"), idCliente);
    return !q.scalar().isNull();
}

// Tells whether another customer has the same document. The caller supplies the connection: during
// a save it must be the one doing the writing, so that the check and the write see the same data.
bool TDmClientes::ClienteJaCadastrado(qint64 idCliente, const QString& cpf, db::Connection& c) {
    // Firms that accept repeated customers set this option, and the check is then skipped without
    // a query.
    if (AmbCadastros().AMB_Clientes_ClienteRepetido) return false;
    // Compares the bare characters: "111.222.333-44" is searched as "11122233344", and
    // FUNC_DIGITOS treats the stored side, so differing punctuation does not hide a duplicate.
    const QString digitos = core::ExtraiAlfanumericos(cpf);
    // Without this return, a customer with no document would be compared with the others on an
    // empty text.
    if (digitos.isEmpty()) return false;
    db::Query q(QStringLiteral("SELECT nome FROM clientes WHERE id_cliente != :id_cliente and "
                               "FUNC_DIGITOS(cpf) = :cpf"),
                c);
    q.bind(QStringLiteral("id_cliente"), idCliente);
    q.bind(QStringLiteral("cpf"), digitos);
    q.exec();
    return q.next();
}

// Gives the generic list the customer definition, the shared data module's rows and a new entry
// form. The type of that entry form is what dados() relies on.
TfManutClientes::TfManutClientes(QWidget* parent)
    : TfManutCadastro(DefinicaoClientes(), DmClientes().CdsClientes, new TfDadosClientes, parent) {
    resize(1000, 560);
}

// The cast is unchecked and holds because the constructor passes a TfDadosClientes as the entry
// form; a different form there would need a change here.
TfDadosClientes* TfManutClientes::dados() const {
    return static_cast<TfDadosClientes*>(entrada());
}

// The user types the customer's code, but the list is filtered by key: the lambda turns one into
// the other. `condicao` must therefore use the parameter name id_cliente, and `chaveBusca` is the
// caller key handed to the picker.
cadastro::FiltroCodigo FiltroCliente(const QString& condicao, const QString& chaveBusca) {
    return campocodigo::Filtro(
        campocodigo::Cliente(), QStringLiteral("Cliente"), condicao, QStringLiteral("id_cliente"),
        [](qint64 codigo) { return core::RetornaIdPorCodigo("clientes", "id_cliente", codigo); },
        chaveBusca);
}

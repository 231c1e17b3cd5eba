// The register reports, one declaration each on the report road.
#include "reports/registers/RelatoriosCadastros.h"

#include "core/Funcoes.h"
#include "core/RelatoriosCabecalho.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "registers/uManutAgendamentosVisitas.h"
#include "registers/uManutAtendimentosClientes.h"
#include "reports/road/Relatorio.h"
#include "shell/RegistroTelas.h"

using relatorio::Argumentos;
using relatorio::Declaracao;
using relatorio::Execucao;
using relatorio::Fixo;
using relatorio::Fonte;
using relatorio::Linha;
using relatorio::Parametros;

namespace {

// Source literals hold UTF-8, so text with accents must be decoded as such: the ç of Serviços is
// two bytes, and read as Latin-1 it would print as two wrong characters. Plain ASCII names, such
// as columns and routines, can go through QLatin1String instead.
QString S(const char* t) {
    return QString::fromUtf8(t);
}

// A value for a heading line, cut of its blanks.
QString campo(const db::DataSet& ds, int linha, const char* nome) {
    // The column is found by name, so adding or reordering columns in a query does not shift the
    // headings that read from it.
    return ds.valueAt(linha, ds.indexOf(QLatin1String(nome))).toString().trimmed();
}

// ---- Customers and suppliers -------------------------------------------------------------

// Registers of many thousand rows: the wait window from the query to the preview.
constexpr const char* kEspera = "Gerando o relatório, aguarde...";

constexpr const char* kClientes =
    "SELECT codigo, nome, telefone1, telefone2, telefone3, contato, email, endereco, numero, "
    "complemento, bairro, cidade, cep, cpf, rg, estado FROM clientes "
    "WHERE ativo_inativo_bloqueado = 'A' ORDER BY nome";
// Ends inside the WHERE and has no order, so that a piece can still add an AND condition before
// the ORDER BY. The outer join keeps customers without a group in the list, with empty group
// columns.
constexpr const char* kClientesGrupos =
    "SELECT c.codigo, c.nome, c.telefone1, c.contato, c.email, c.endereco, c.numero, "
    "c.complemento, c.bairro, c.cidade, c.cep, c.cpf, c.rg, c.estado, c.id_grupo_clientes, "
    "g.codigo AS codigo_grupo_clientes, g.descricao AS descricao_grupo_clientes "
    "FROM clientes c LEFT OUTER JOIN grupos_clientes g "
    "ON g.id_grupo_clientes = c.id_grupo_clientes WHERE c.ativo_inativo_bloqueado = 'A'";
// The group key stands between description and name so that two groups with the same description
// do not mix their customers. It has to be the last piece, since no condition can follow an ORDER
// BY.
constexpr const char* kOrdemGrupos = " ORDER BY g.descricao, g.id_grupo_clientes, c.nome";
// Any status: the sheet of an inactive or blocked customer prints too. The group's code and
// description are one text, the code left out when 0, the bar between them bold.
constexpr const char* kFicha =
    "SELECT c.*, g.codigo AS codigo_grupo_clientes, g.descricao AS descricao_grupo_clientes, "
    "CASE WHEN g.id_grupo_clientes IS NULL THEN NULL "
    "ELSE COALESCE(NULLIF(g.codigo, 0) || ' ', '') || '<b>/</b> ' || COALESCE(g.descricao, '') "
    "END AS grupo_texto FROM clientes c LEFT OUTER JOIN grupos_clientes g "
    "ON g.id_grupo_clientes = c.id_grupo_clientes WHERE c.id_cliente = :id_cliente";
// The 6 in the ORDER BY is the position of dia_nascimento in the select list: a column put in
// before it would silently change the sort. Sorting by day and not by full date keeps the birth
// year out of the order, so 3 May 1990 comes before 10 May 1960. A customer with no birth date
// matches no month.
constexpr const char* kAniversariantes =
    "SELECT codigo, nome, telefone1, data_nascimento, email, "
    "EXTRACT(DAY FROM data_nascimento) AS dia_nascimento FROM clientes "
    "WHERE EXTRACT(MONTH FROM data_nascimento) = :mes AND ativo_inativo_bloqueado = 'A' "
    "ORDER BY 6, nome";

// Builds three declarations per numeral (all customers, all by group, one group), then the fourth
// customer list, the customer sheet and the supplier list: twelve in all. Routine and layout names
// are put together from the numeral, so II gives TfRelatoriosClientes.GeraClientesII with the
// layout frClientesII; a renamed layout or menu entry must keep to that pattern.
std::vector<Declaracao> clientes() {
    static const char* const romanos[] = {"I", "II", "III"};
    static std::vector<QByteArray> nomes;  // the declarations keep pointers to their names
    // Stores the bytes and returns a pointer into them. When the vector grows it moves the
    // QByteArray handles, while the text they share stays where it is on the heap, so pointers
    // given out earlier remain good. The list is static and is not cleared, because the registered
    // copies of the declarations go on using these pointers after this function returns.
    auto nome = [](const QString& n) {
        nomes.push_back(n.toUtf8());
        return nomes.back().constData();
    };
    const char* nenhum = "Nenhum cliente cadastrado.";
    std::vector<Declaracao> l;
    for (const char* r : romanos) {
        const QString v = QLatin1String(r);
        // C++20 wants designated fields in the order of the struct's declaration, so a new field
        // must be slotted into its place here and in the other entries. The period is switched off
        // because the query binds no dates; the visit lists, which do bind them, leave that field
        // at its default.
        l.push_back({.rotina = nome(S("TfRelatoriosClientes.GeraClientes") + v),
                     .layout = nome(S("frClientes") + v),
                     .dataset = "frxDBClientes",
                     .consulta = kClientes,
                     .periodo = false,
                     .vazio = Fixo(nenhum),
                     .espera = kEspera});
        // Same rows as the plain list but sorted by group first, which keeps the customers of one
        // group next to each other for the layout.
        l.push_back({.rotina = nome(S("TfRelatoriosClientes.GeraClientesGrupos") + v),
                     .layout = nome(S("frClientesGrupos") + v),
                     .dataset = "frxDBClientesGrupos",
                     .consulta = kClientesGrupos,
                     .pecas = {kOrdemGrupos},
                     .periodo = false,
                     .vazio = Fixo(nenhum),
                     .espera = kEspera});
        // The condition comes before the order in the pieces, because they continue the open WHERE
        // of the query. With a single group chosen, the group part of the order has no effect and
        // the rows come out by name.
        l.push_back({.rotina = nome(S("TfRelatoriosClientes.GeraClientesUmGrupo") + v),
                     .layout = nome(S("frClientesUmGrupo") + v),
                     .dataset = "frxDBClientesUmGrupo",
                     .consulta = kClientesGrupos,
                     .pecas = {" AND c.id_grupo_clientes = :id_grupo_clientes", kOrdemGrupos},
                     .parametros = {{"id_grupo_clientes", Fonte::ChaveCombo}},
                     .periodo = false,
                     .vazio = Fixo("Nenhum cliente cadastrado com esse grupo de clientes."),
                     .espera = kEspera,
                     .aposAbrir = [](Execucao& e) {
                         // All rows belong to the chosen group, so the first one is enough to give
                         // the heading its description.
                         e.relatorio.setText(QStringLiteral("lbGrupoClientes"),
                                             S("Grupo de Clientes: ") +
                                                 campo(e.dados, 0, "DESCRICAO_GRUPO_CLIENTES"));
                     }});
    }
    // The fourth layout has no grouped counterparts, so it stays outside the loop, and its literal
    // names need no storage.
    l.push_back({.rotina = "TfRelatoriosClientes.GeraClientesIV",
                 .layout = "frClientesIV",
                 .dataset = "frxDBClientes",
                 .consulta = kClientes,
                 .periodo = false,
                 .vazio = Fixo(nenhum),
                 .espera = kEspera});
    // The key comes from the customer source, not from the combo key used for groups. In the group
    // text a code 7 with description Varejo reads 7 / Varejo, a code 0 leaves / Varejo, and a
    // customer without a group gets null.
    l.push_back({.rotina = "TfRelatoriosClientes.GeraFichaCliente",
                 .layout = "frFichaCliente",
                 .dataset = "frxDBFichaCliente",
                 .consulta = kFicha,
                 .parametros = {{"id_cliente", Fonte::IdCliente}},
                 .periodo = false,
                 .vazio = Fixo("Cliente não encontrado.")});
    // Suppliers have just this one list, so it shares the customers' vector and keeps its query
    // inline.
    l.push_back({.rotina = "TfRelatoriosFornecedores.GeraFornecedoresI",
                 .layout = "frFornecedoresI",
                 .dataset = "frxDBFornecedores",
                 .consulta = "SELECT codigo, razao, fanta, telefone1, contato FROM fornecedores "
                             "WHERE ativo_inativo_bloqueado = 'A' ORDER BY razao",
                 .periodo = false,
                 .vazio = Fixo("Nenhum fornecedor cadastrado.")});
    return l;
}

// The month is the prompt's, so title and message are written per run.
void geraAniversariantes(const Parametros& p, const Argumentos& a) {
    // Resolved once and captured by value in both the title and the empty message, so the two name
    // the same month. The query itself gets the number, p.mes, through a function source.
    const QString mes = core::RetornaNomeMesOuVazio(p.mes);
    const Declaracao d{
        .rotina = "TfRelatoriosClientes.GeraAniversariantes",
        .layout = "frAniversariantes",
        .dataset = "frxDBAniversariantes",
        .consulta = kAniversariantes,
        .parametros = {{"mes", Fonte::Funcao, [](const Parametros& p) { return p.mes; }}},
        .titulo = [mes](const Argumentos&) -> QString { return S("Aniversariantes de ") + mes; },
        .periodo = false,
        .vazio = [mes](const Argumentos&) -> QString {
            // Lowered because the name falls inside a sentence here, while the title keeps it as
            // returned.
            return S("Nenhum cliente faz aniversário em ") + mes.toLower();
        }};
    relatorio::Gera(d, p, a);
}

// ---- Visits and attendances --------------------------------------------------------------

constexpr const char* kVisitas =
    "SELECT a.id_agendamento_visita, a.codigo, a.data, a.hora, a.id_vendedor, a.id_cliente, "
    "a.observacoes, a.situacao, CAST(CASE a.situacao WHEN 'P' THEN 'Pendente' "
    "WHEN 'V' THEN 'Visitado' WHEN 'C' THEN 'Cancelado' END AS VARCHAR(9)) AS situacao_texto, "
    "c.codigo AS codigo_cliente, c.nome AS nome_cliente, c.apelido, c.endereco, c.numero, "
    "c.complemento, c.bairro, c.cidade, c.estado, c.telefone1, c.telefone2, c.telefone3, "
    "c.contato, v.codigo AS codigo_vendedor, v.nome AS nome_vendedor, "
    // A deleted customer or seller leaves its column empty; a seller's code 0 is not printed.
    "CASE WHEN c.id_cliente IS NULL THEN NULL "
    "ELSE c.codigo || ' / ' || COALESCE(c.nome, '') END AS cliente, "
    "CASE WHEN v.id_vendedor IS NULL THEN NULL "
    "ELSE COALESCE(NULLIF(v.codigo, 0) || ' / ', '') || COALESCE(v.nome, '') END AS vendedor "
    "FROM agendamentos_visitas a LEFT JOIN clientes c ON c.id_cliente = a.id_cliente "
    "LEFT JOIN vendedores v ON v.id_vendedor = a.id_vendedor";
// Opens the WHERE that kVisitas lacks, so it must be the first piece; the conditions that start
// with AND depend on it. BETWEEN takes in both end dates.
constexpr const char* kPeriodo = " WHERE a.data BETWEEN :data_inicial AND :data_final";
// Continues the WHERE opened by kPeriodo and needs the situacao parameter in the same declaration.
constexpr const char* kSituacao = " AND a.situacao = :situacao";
// Closes the statement, after every condition. Visits of one day follow each other by hour.
constexpr const char* kOrdemVisitas = " ORDER BY a.data, a.hora";

// A text per situation letter.
relatorio::Texto porSituacao(const char* p, const char* c, const char* v) {
    // The texts are taken in the order pending, cancelled, visited. Only P and C are tested; any
    // other value, V included, falls to the visited text. They are captured as decoded copies
    // because the function outlives this call, being kept in the declaration.
    return [p = S(p), c = S(c), v = S(v)](const Argumentos& a) -> QString {
        return a.situacao == 'P' ? p : a.situacao == 'C' ? c : v;
    };
}

// The one-customer lists head their rows with the customer's data.
void dadosCliente(Execucao& e) {
    // Resolved from the same source as the list's own id_cliente parameter, so the heading and the
    // rows speak of the same customer.
    const db::Value id =
        relatorio::Valor({"id_cliente", Fonte::IdCliente}, e.parametros, e.argumentos);
    // A query of its own, because the heading must not depend on the visit rows. It has no status
    // filter, so an inactive or blocked customer still gets a heading.
    db::Query q(QStringLiteral("SELECT * FROM clientes WHERE id_cliente = :id"));
    q.bind(QStringLiteral("id"), id);
    q.exec();
    // Visits can outlast their customer, as the outer join in kVisitas allows. With no customer
    // row the labels are left untouched and the list goes on.
    if (!q.next()) return;
    // Reads the row that next() has just reached, so it is of use only after that call and while q
    // is alive.
    auto v = [&q](const char* c) { return q.value(QLatin1String(c)).toString().trimmed(); };
    // Sets the label in bold and adds the blank that parts it from its value.
    auto b = [](const char* rotulo) -> QString { return S("<b>") + S(rotulo) + S("</b> "); };
    // One entry per printed line, in the order of the labels lbCliente1 to lbCliente5. A sixth
    // entry would need a matching label in the layouts and a higher bound in the loop below.
    const QString linhas[] = {
        b("Código:") + v("codigo") + S("   ") + b("Nome/Razão Social:") + v("nome"),
        b("Apelido/Nome Fantasia:") + v("apelido"),
        b("Endereço:") + v("endereco") + S("   ") + b("Número: ") + v("numero") + S("   ") +
            b("Complemento:") + v("complemento"),
        b("Bairro:") + v("bairro") + S("   ") + b("Cidade:") + v("cidade") + S("   ") +
            b("Estado:") + v("estado"),
        b("Telefones:") + v("telefone1") + S("  ") + v("telefone2") + S("  ") + v("telefone3") +
            S("   ") + b("Contato:") + v("contato"),
    };
    // The array counts from 0 and the labels from 1: linhas[0], with code and name, goes to
    // lbCliente1.
    for (int i = 0; i < 5; ++i)
        e.relatorio.setText(QStringLiteral("lbCliente%1").arg(i + 1), linhas[i]);
}

// Passed as the define step of visit lists, to show the hour without seconds. The minutes are
// written nn, as in Delphi format strings, where mm can mean the month.
void formatoHora(db::DataSet& ds) {
    ds.def(QStringLiteral("HORA")).displayFormat = QStringLiteral("hh:nn");
}

// Six of the eight declarations are one list in three scopes (everyone, one customer, one seller),
// with and without a situation filter; they differ in the pieces added to kVisitas and in the
// parameters those pieces name. The other two are single sheets found by key, one of a visit and
// one of an attendance.
std::vector<Declaracao> visitas() {
    const std::vector<relatorio::Parametro> periodo = {{"data_inicial", Fonte::DataInicial},
                                                       {"data_final", Fonte::DataFinal}};
    // Copies the two dates and appends the extra parameters, leaving the shared list as it was:
    // com({cliente, situacao}) gives four entries. Whatever placeholder a piece adds must have its
    // parameter here.
    auto com = [&](std::initializer_list<relatorio::Parametro> mais) {
        auto v = periodo;
        v.insert(v.end(), mais);
        return v;
    };
    const relatorio::Parametro situacao{"situacao", Fonte::Situacao};
    const relatorio::Parametro cliente{"id_cliente", Fonte::IdCliente};
    const relatorio::Parametro vendedor{"id_vendedor", Fonte::IdVendedor};
    // Written from the seller picked in the prompt, not from the rows: code 12 and name Ana give
    // Vendedor/Funcionário: 12 / Ana.
    const Linha lbVendedor{"lbVendedor", [](const Parametros& p) -> QString {
                               return S("Vendedor/Funcionário: ") + p.codigo.trimmed() + S(" / ") +
                                      p.nome;
                           }};
    // Both scope conditions start with AND, so they go after kPeriodo and before kOrdemVisitas.
    const char* umCliente = " AND a.id_cliente = :id_cliente";
    const char* umVendedor = " AND a.id_vendedor = :id_vendedor";
    // Chooses by the same rule as porSituacao, P, then C, then anything else as visited, so that
    // title and empty message agree. The base text is copied into the returned function, which is
    // called later, when the report runs.
    auto titulos = [](const char* base) {
        const QString b = S(base);
        return [b](const Argumentos& a) -> QString {
            return b + (a.situacao == 'P'   ? S("(Pendentes)")
                        : a.situacao == 'C' ? S("(Cancelados)")
                                            : S("(Visitados)"));
        };
    };
    // In the pieces the order is period, scope, situation, sort. The two customer lists also run
    // dadosCliente after opening, while the seller lists need just the lbVendedor line.
    return {
        {.rotina = "TfRelatoriosAgendamentosVisitas.GeraAVDataI",
         .layout = "frAVDataI",
         .dataset = "frxDBAVData",
         .consulta = kVisitas,
         .pecas = {kPeriodo, kOrdemVisitas},
         .parametros = periodo,
         .vazio = Fixo("Nenhuma visita nesse período."),
         .define = formatoHora},
        {.rotina = "TfRelatoriosAgendamentosVisitas.GeraAVPCVI",
         .layout = "frAVPCVI",
         .dataset = "frxDBAVPCV",
         .consulta = kVisitas,
         .pecas = {kPeriodo, kSituacao, kOrdemVisitas},
         .parametros = com({situacao}),
         .titulo = titulos("Agendamentos de Visitas"),
         .vazio = porSituacao("Nenhuma visita pendente nesse período.",
                              "Nenhuma visita cancelada nesse período.",
                              "Nenhuma visita feita nesse período."),
         .define = formatoHora},
        {.rotina = "TfRelatoriosAgendamentosVisitas.GeraAVDataUmClienteI",
         .layout = "frAVDataUmClienteI",
         .dataset = "frxDBAVDataUmCliente",
         .consulta = kVisitas,
         .pecas = {kPeriodo, umCliente, kOrdemVisitas},
         .parametros = com({cliente}),
         .vazio = Fixo("Nenhuma visita nesse período desse cliente."),
         .define = formatoHora,
         .aposAbrir = dadosCliente},
        {.rotina = "TfRelatoriosAgendamentosVisitas.GeraAVPCVUmClienteI",
         .layout = "frAVPCVUmClienteI",
         .dataset = "frxDBAVPCVUmCliente",
         .consulta = kVisitas,
         .pecas = {kPeriodo, umCliente, kSituacao, kOrdemVisitas},
         .parametros = com({cliente, situacao}),
         .titulo = titulos("Agendamentos de Visitas de um Cliente"),
         .vazio = porSituacao("Nenhuma visita pendente a este cliente nesse período.",
                              "Nenhuma visita cancelada a este cliente nesse período.",
                              "Nenhuma visita feita a este cliente nesse período."),
         .define = formatoHora,
         .aposAbrir = dadosCliente},
        {.rotina = "TfRelatoriosAgendamentosVisitas.GeraAVDataUmVendedorI",
         .layout = "frAVDataUmVendedorI",
         .dataset = "frxDBAVDataUmVendedor",
         .consulta = kVisitas,
         .pecas = {kPeriodo, umVendedor, kOrdemVisitas},
         .parametros = com({vendedor}),
         .linhas = {lbVendedor},
         .vazio = Fixo("Nenhuma visita nesse período desse vendedor/funcionário.")},
        {.rotina = "TfRelatoriosAgendamentosVisitas.GeraAVPCVUmVendedorI",
         .layout = "frAVPCVUmVendedorI",
         .dataset = "frxDBAVPCVUmVendedor",
         .consulta = kVisitas,
         .pecas = {kPeriodo, umVendedor, kSituacao, kOrdemVisitas},
         .parametros = com({vendedor, situacao}),
         .titulo = titulos("Agendamentos de Visitas de um Vendedor/Funcionário"),
         .linhas = {lbVendedor},
         .vazio =
             porSituacao("Nenhuma visita pendente para esse vendedor/funcionário nesse período.",
                         "Nenhuma visita cancelada para esse vendedor/funcionário nesse período.",
                         "Nenhuma visita feita a este vendedor/funcionário nesse período.")},
        // One visit, by its key in `chave`: the visit list's "Imprimir".
        {.rotina = "TfRelatoriosAgendamentosVisitas.GeraAgendamentoVisita",
         .layout = "frAgendamentoVisita",
         .dataset = "frxDBAgendamentoVisita",
         .consulta = kVisitas,
         .pecas = {" WHERE a.id_agendamento_visita = :id_agendamento_visita"},
         .parametros = {{"id_agendamento_visita", Fonte::ChaveCombo}},
         .periodo = false,
         .vazio = Fixo("Agendamento não encontrado."),
         .aposAbrir =
             [](Execucao& e) {
                 // This sheet is run with a key and no chosen seller, so the line that the seller
                 // lists write from the prompt is filled here from the visit's own row.
                 e.relatorio.setText(QStringLiteral("lbVendedor"),
                                     S("Vendedor/Funcionário: ") +
                                         campo(e.dados, 0, "CODIGO_VENDEDOR") + S("/") +
                                         campo(e.dados, 0, "NOME_VENDEDOR"));
             }},
        {.rotina = "TfRelatoriosAtendimentosClientes.GeraAtendimentoCliente",
         .layout = "frAtendimentoCliente",
         .dataset = "frxDBAtendimentoCliente",
         .consulta = "SELECT a.id_atendimento_cliente, a.data, a.hora, a.descricao, a.id_cliente, "
                     "c.codigo, c.nome, c.endereco, c.numero, c.complemento, c.bairro, c.cidade, "
                     "c.estado, c.cep, c.telefone1, c.telefone2, c.telefone3, c.contato "
                     "FROM atendimentos_clientes a LEFT OUTER JOIN clientes c "
                     "ON a.id_cliente = c.id_cliente WHERE a.id_atendimento_cliente = :id",
         .parametros = {{"id", Fonte::ChaveCombo}},
         .periodo = false,
         .vazio = Fixo("Atendimento ao cliente não encontrado, verifique se o atendimento não "
                       "foi excluído e tente novamente.")},
    };
}

// ---- Services ----------------------------------------------------------------------------

constexpr const char* kServicos =
    "SELECT ser.codigo, ser.descricao, ser.unidade, ser.id_grupo_servicos, "
    "gru.descricao AS descricao_grupo, ser.valor FROM servicos ser "
    "LEFT OUTER JOIN grupos_servicos gru ON gru.id_grupo_servicos = ser.id_grupo_servicos "
    "WHERE ser.ativo_inativo_bloqueado = 'A'";

// Three declarations over one query, which ends in an open WHERE so that the one-group list can
// add its condition before the order. Services without a group show in the first two lists but
// cannot match a chosen group key.
std::vector<Declaracao> servicos() {
    const char* nenhum = "Nenhum serviço cadastrado.";
    return {
        {.rotina = "TfRelatoriosServicos.GeraServicosI",
         .layout = "frServicos",
         .dataset = "frxDBServicos",
         .consulta = kServicos,
         .pecas = {" ORDER BY ser.descricao"},
         .periodo = false,
         .vazio = Fixo(nenhum)},
        // Without a group first (a null description sorts first); two groups of one
        // description stay apart, in the order of their keys.
        {.rotina = "TfRelatoriosServicos.GeraServicosGruposI",
         .layout = "frServicosGrupos",
         .dataset = "frxDBServicos",
         .consulta = kServicos,
         .pecas = {" ORDER BY gru.descricao, ser.id_grupo_servicos, ser.descricao"},
         .periodo = false,
         .vazio = Fixo(nenhum)},
        {.rotina = "TfRelatoriosServicos.GeraServicosUmGrupoServicosI",
         .layout = "frServicosUmGrupo",
         .dataset = "frxDBServicos",
         .consulta = kServicos,
         .pecas = {" AND ser.id_grupo_servicos = :id_grupo_servicos ORDER BY ser.descricao"},
         .parametros = {{"id_grupo_servicos", Fonte::ChaveCombo}},
         .periodo = false,
         .vazio = Fixo("Nenhum serviço cadastrado com esse grupo de serviços."),
         .aposAbrir =
             [](Execucao& e) {
                 // The rows share one group, so the first gives the description for the heading.
                 e.relatorio.setText(
                     QStringLiteral("lbGrupoServicos"),
                     S("Grupo de Serviços: ") + campo(e.dados, 0, "DESCRICAO_GRUPO"));
             }},
    };
}

// Puts a routine on the report road and under the menu with one and the same name. The menu entry
// keeps a copy of the name and looks the routine up when chosen, so the routine itself is held in
// one place, into which it is moved.
void registra(const QString& rotina, relatorio::Rotina r) {
    relatorio::RegistraRotina(rotina, std::move(r));
    RegistraRotinaMenu(rotina, [rotina] { relatorio::ExecutaRotina(rotina); });
}

// A sheet of one record, by its key.
void imprimeUm(const char* rotina, qint64 id) {
    // Sets the key and leaves the other parameters at their defaults, so it suits routines that
    // bind Fonte::ChaveCombo, as the two below do. The customer sheet reads Fonte::IdCliente and
    // could not be run this way.
    Parametros p;
    p.chave = id;
    relatorio::ExecutaRotina(QLatin1String(rotina), p);
}

}  // namespace

// Turns the declarations into runnable routines and then connects the two register screens to
// their sheets. It has to run before a menu entry or a screen asks for one of these reports by
// name.
void RegistraRelatoriosCadastros() {
    // The three vectors live until the loop ends and then go, so each routine captures its own
    // copy of the declaration. The text behind the copied name pointers stays, being either
    // literals or the static store in clientes().
    for (const auto& familia : {clientes(), visitas(), servicos()})
        for (const Declaracao& d : familia)
            registra(QLatin1String(d.rotina),
                     [d](const Parametros& p, const Argumentos& a) { relatorio::Gera(d, p, a); });
    // Registered by hand because its declaration is built anew on each run, once the month is
    // known.
    registra(QStringLiteral("TfRelatoriosClientes.GeraAniversariantes"), geraAniversariantes);
    // The rows live only for a run: nothing to create or free around use.
    for (const char* par : {"RelatoriosClientes", "RelatoriosFornecedores", "RelatoriosServicos"})
        RegistraFormularioTransitorio(S(par), {});
    // The screen exposes a function slot by reference, and filling it here lets the visit register
    // print without knowing the report code. The string must match the rotina declared in
    // visitas(), or the lookup at print time finds nothing.
    TfManutAgendamentosVisitas::GeraAgendamentoVisita() = [](qint64 id) {
        imprimeUm("TfRelatoriosAgendamentosVisitas.GeraAgendamentoVisita", id);
    };
    // Same arrangement for attendances: the id handed over by the screen becomes the key bound to
    // :id.
    TfManutAtendimentosClientes::GeraAtendimentoCliente() = [](qint64 id) {
        imprimeUm("TfRelatoriosAtendimentosClientes.GeraAtendimentoCliente", id);
    };
}

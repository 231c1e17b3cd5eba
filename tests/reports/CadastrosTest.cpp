// The register reports: customers, birthdays, suppliers, visits, attendances and services.
#include "registers/uManutAgendamentosVisitas.h"
#include "registers/uManutAtendimentosClientes.h"
#include "reports/registers/RelatoriosCadastros.h"
#include "shell/RegistroTelas.h"
#include "tests/reports/VendasPeriodo.h"

using relatorio::Dialogo;
using relatorio::Parametros;

namespace {

// The sales fixture's customers have no status, so no list shows them; the ones written here
// are active unless told.
class Cadastros : public test::VendasPeriodo {
protected:
    // The base fixture is set up first and the register reports are added on top of it. The tests
    // then start reports by routine name, by dialog and key, or through the hooks on two edit
    // forms, so this registration has to be done before a test body runs.
    void SetUp() override {
        VendasPeriodo::SetUp();
        RegistraRelatoriosCadastros();
    }
    // Both hooks are reached through static functions and so outlive the test object. They are
    // emptied here so that a later test does not find a report still attached, and the base is
    // torn down last, in the reverse order of SetUp.
    void TearDown() override {
        TfManutAgendamentosVisitas::GeraAgendamentoVisita() = {};
        TfManutAtendimentosClientes::GeraAtendimentoCliente() = {};
        LimpaRegistroTelas();
        VendasPeriodo::TearDown();
    }

    // Rows are written with designated initialisers, so a call has to name the fields in the order
    // declared here: grupo before situacao before nascimento. Fields left out keep their defaults.
    struct Cliente {
        qint64 id;
        const char* nome;
        // Zero means no group and is stored as null, not as a reference to a group 0.
        qint64 grupo = 0;
        // "A" is active, "I" inactive and "B" blocked.
        const char* situacao = "A";
        // ISO text such as "2000-02-29"; a null pointer stores a null birth date.
        const char* nascimento = nullptr;
    };
    // The id is also written as the customer's code, so a test can search by code with the number
    // it inserted: codigo("24") finds the customer with id 24. The other columns are the same for
    // all customers except the nickname, which is built from the name: BRUNO becomes LOJA DO
    // BRUNO.
    static void cliente(const Cliente& c) {
        db::Query::execute(
            QStringLiteral(
                "INSERT INTO clientes (id_cliente, codigo, nome, apelido, telefone1, telefone2, "
                "contato, email, endereco, numero, complemento, bairro, cidade, estado, cep, cpf, "
                "rg, id_grupo_clientes, ativo_inativo_bloqueado, data_nascimento, observacoes) "
                "VALUES (:id, :id, :n, 'LOJA DO ' || :n, '(11) 5555-0000', '(11) 98888-1234', "
                "'MARIA', 'compras@exemplo.com.br', 'AVENIDA CONSELHEIRO NÉBIAS', '1234', "
                "'SALA 12', 'BOQUEIRÃO', 'SANTOS', 'SP', '11045-002', '123.456.789-09', "
                "'12.345.678-9', :g, :s, :d, 'CLIENTE DESDE 2001')"),
            {{QStringLiteral("id"), c.id},
             {QStringLiteral("n"), QString::fromUtf8(c.nome)},
             {QStringLiteral("g"), c.grupo ? db::Value(c.grupo) : db::Value()},
             {QStringLiteral("s"), QString::fromLatin1(c.situacao)},
             {QStringLiteral("d"),
              c.nascimento ? db::Value(QDate::fromString(QLatin1String(c.nascimento), Qt::ISODate))
                           : db::Value()}});
    }
    // Writes a visit in December 2026, the month that codigo() sets as its period. The code is the
    // id plus 100, so visit 1 prints as 101 and a report that showed the key in place of the code
    // would fail the comparison.
    static void visita(qint64 id, int dia, const char* situacao, qint64 cliente, qint64 vendedor,
                       const char* hora = "14:30:00") {
        // A customer or seller given as 0 is stored as null, which is how a test makes a visit
        // without one.
        auto nulo = [](qint64 x) { return x ? db::Value(x) : db::Value(); };
        db::Query::execute(
            QStringLiteral("INSERT INTO agendamentos_visitas (id_agendamento_visita, codigo, data, "
                           "hora, id_cliente, id_vendedor, situacao, observacoes) VALUES (:id, "
                           ":c, :d, :h, :cl, :v, :s, 'LEVAR CATÁLOGO')"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("c"), id + 100},
             {QStringLiteral("d"), QDate(2026, 12, dia)},
             {QStringLiteral("h"), QTime::fromString(QLatin1String(hora), Qt::ISODate)},
             {QStringLiteral("cl"), nulo(cliente)},
             {QStringLiteral("v"), nulo(vendedor)},
             {QStringLiteral("s"), QString::fromLatin1(situacao)}});
    }
    // Runs a report by its full routine name, without going through a dialog and its key as
    // ExecutaSemTela does. The parameters may be left out for lists that need no choice.
    static relatorio::ResultadoSemTela direto(const char* rotina, Parametros p = {}) {
        return relatorio::ExecutaRotinaSemTela(QString::fromUtf8(rotina), p);
    }
    // Gives one entry per printed row, in print order, with the surrounding blanks trimmed. A
    // blank cell stays in the list as an empty string, so the entries of two columns can be
    // matched by position.
    static QStringList coluna(const report::PreparedReport& r, const char* memo) {
        QStringList l;
        for (const auto& linha : linhas(r)) l << linha.at(QString::fromUtf8(memo)).trimmed();
        return l;
    }
    // Parameters as a user would type them: the code is text and the dates are day/month/year. The
    // period covers the whole of December 2026, so visits written by visita() fall inside it
    // whatever their day. An empty code serves the lists that ask for dates alone.
    static Parametros codigo(const char* c, const char* nome = "") {
        Parametros p;
        p.codigo = QString::fromLatin1(c);
        p.nome = QString::fromUtf8(nome);
        p.dataInicial = QStringLiteral("01/12/2026");
        p.dataFinal = QStringLiteral("31/12/2026");
        return p;
    }
};

}  // namespace

// Inactive and blocked customers are in no list but their sheet prints; customers without a
// group come first under an empty heading; one group heads the list with its name.
TEST_F(Cadastros, CustomerListsAndTheRecordSheet) {
    // Ids run against the alphabet (BRUNO is 20, ANA is 21), so a list left in insertion order
    // would not match. DIEGO and ELISA share group 1 with BRUNO, so they would turn up under
    // VAREJO if the status filter were lost.
    cliente({.id = 20, .nome = "BRUNO", .grupo = 1});
    cliente({.id = 21, .nome = "ANA", .grupo = 2});
    cliente({.id = 22, .nome = "CARLA"});
    cliente({.id = 23, .nome = "DIEGO", .grupo = 1, .situacao = "I"});
    cliente({.id = 24, .nome = "ELISA", .grupo = 1, .situacao = "B"});
    for (const char* rotina :
         {"TfRelatoriosClientes.GeraClientesI", "TfRelatoriosClientes.GeraClientesIII"}) {
        // The assertion on the preview count comes before the rows are read, since a report that
        // ends in a message has no preview to look into. These two layouts print the label inside
        // the same memo as the name, hence the "Nome: " prefix.
        const auto r = direto(rotina);
        ASSERT_EQ(r.previas, 1) << rotina;
        EXPECT_EQ(coluna(r.previa, "mNome").join(','), S("Nome: ANA,Nome: BRUNO,Nome: CARLA"))
            << rotina;
    }
    EXPECT_EQ(coluna(direto("TfRelatoriosClientes.GeraClientesIV").previa, "mNOME"),
              (QStringList{"ANA", "BRUNO", "CARLA"}));
    // Groups follow their description and not their key: ATACADO is group 2 yet comes before
    // VAREJO, group 1. The rows must follow the same order, so CARLA, who has no group, precedes
    // ANA and BRUNO.
    const auto grupos = direto("TfRelatoriosClientes.GeraClientesGruposII");
    EXPECT_EQ(texto(grupos.previa, "mGrupo1"),
              S("Grupo de Clientes:  |Grupo de Clientes:  ATACADO|Grupo de Clientes:  VAREJO"));
    EXPECT_EQ(coluna(grupos.previa, "mNome").join(','), S("Nome: CARLA,Nome: ANA,Nome: BRUNO"));
    EXPECT_EQ(coluna(grupos.previa, "mCidade").join(','),
              S("Cidade: SANTOS,Cidade: SANTOS,Cidade: SANTOS"));

    // Here chave holds the key of the group chosen in the dialog. Group 1 has three customers, but
    // only BRUNO is active, so one row is expected.
    Parametros varejo;
    varejo.chave = 1;
    const auto um = relatorio::ExecutaSemTela(Dialogo::TelaGrupoClientes,
                                              QStringLiteral("ClientesUmGrupoIII"), varejo);
    EXPECT_EQ(texto(um.previa, "lbGrupoClientes"), S("Grupo de Clientes: VAREJO"));
    EXPECT_EQ(coluna(um.previa, "mNome"), QStringList{S("Nome: BRUNO")});
    // No customer belongs to group 9, so the run yields a message and no rows.
    varejo.chave = 9;
    EXPECT_EQ(relatorio::ExecutaSemTela(Dialogo::TelaGrupoClientes,
                                        QStringLiteral("ClientesUmGrupoI"), varejo)
                  .mensagens,
              QStringList{S("Nenhum cliente cadastrado com esse grupo de clientes.")});

    // The sheet finds its customer by the typed code, not by chave. Code 24 is ELISA, who is
    // blocked and therefore missing from the lists above, yet her sheet must still print.
    const auto ficha = relatorio::ExecutaSemTela(Dialogo::TelaCliente,
                                                 QStringLiteral("FichaCliente"), codigo("24"));
    ASSERT_EQ(ficha.previas, 1);
    EXPECT_EQ(texto(ficha.previa, "mNome"), S("Nome/Razão Social: ELISA"));
    EXPECT_EQ(texto(ficha.previa, "mGrupo"), S("Grupo: / VAREJO"));
    EXPECT_EQ(texto(ficha.previa, "mObservacoes"), S("CLIENTE DESDE 2001"));
    EXPECT_EQ(relatorio::ExecutaSemTela(Dialogo::TelaCliente, QStringLiteral("FichaCliente"),
                                        codigo("999"))
                  .mensagens,
              QStringList{S("Cliente não encontrado.")});
}

// Born on 29 February: listed in February on day 29; a month without birthdays names itself in
// lower case; inactive customers have no birthday list.
TEST_F(Cadastros, BirthdaysOfAMonth) {
    // Only the month and day count, so the birth years differ on purpose. CARLA was born on 1
    // February and would head the list if inactive customers were let through.
    cliente({.id = 20, .nome = "BRUNO", .nascimento = "2000-02-29"});
    cliente({.id = 21, .nome = "ANA", .nascimento = "1990-02-03"});
    cliente({.id = 22, .nome = "CARLA", .situacao = "I", .nascimento = "1990-02-01"});
    Parametros p;
    p.mes = 2;
    const auto fev =
        relatorio::ExecutaSemTela(Dialogo::TelaMes, QStringLiteral("AniversariantesMes"), p);
    ASSERT_EQ(fev.previas, 1);
    EXPECT_EQ(texto(fev.previa, "lbTitulo"), S("Aniversariantes de Fevereiro"));
    EXPECT_EQ(coluna(fev.previa, "mNOME"), (QStringList{"ANA", "BRUNO"}));
    // The day prints without a leading zero: 1990-02-03 gives "3".
    EXPECT_EQ(coluna(fev.previa, "mDIA_NASCIMENTO"), (QStringList{"3", "29"}));
    // Nobody was born in March. The message writes the month in lower case, while the title above
    // has "Fevereiro" with a capital.
    p.mes = 3;
    EXPECT_EQ(relatorio::ExecutaSemTela(Dialogo::TelaMes, QStringLiteral("AniversariantesMes"), p)
                  .mensagens,
              QStringList{S("Nenhum cliente faz aniversário em março")});
}

// The visit lists: situation texts, a visit without customer or seller prints empty columns, a
// seller's code 0 is left out, an empty period gives its message; the one-customer and
// one-seller lists head their rows; the visit list's "Imprimir" prints one visit's sheet.
TEST_F(Cadastros, VisitLists) {
    cliente({.id = 20, .nome = "BRUNO"});
    // A seller whose code is 0, to be told apart from a visit with no seller at all. Seller 3,
    // used below, comes from the base fixture and has code 5, so key and code differ.
    exec("INSERT INTO vendedores (id_vendedor, codigo, nome) VALUES (4, 0, 'SEM CÓDIGO')");
    // One visit per situation: pending with an early hour, visited with neither customer nor
    // seller, and cancelled with the seller of code 0. The expected columns below follow this
    // order.
    visita(1, 5, "P", 20, 3, "09:05:00");
    visita(2, 6, "V", 0, 0);
    visita(3, 7, "C", 20, 4);
    const auto todas = relatorio::ExecutaSemTela(
        Dialogo::Datas, QStringLiteral("AgendamentosVisitasDataI"), codigo(""));
    ASSERT_EQ(todas.previas, 1);
    EXPECT_EQ(coluna(todas.previa, "mSITUACAO_TEXTO"),
              (QStringList{"Pendente", "Visitado", "Cancelado"}));
    EXPECT_EQ(coluna(todas.previa, "mCLIENTE"), (QStringList{"20 / BRUNO", "", "20 / BRUNO"}));
    // For code 0 the separator goes as well as the number, leaving the bare name. The middle visit
    // has no seller and gives an empty cell, but its row is still printed.
    EXPECT_EQ(coluna(todas.previa, "mVENDEDOR"),
              (QStringList{"5 / ANA PAULA", "", S("SEM CÓDIGO")}));
    EXPECT_EQ(coluna(todas.previa, "mHORA"), (QStringList{"09:05", "14:30", "14:30"}));
    EXPECT_EQ(texto(todas.previa, "lbDatas"), S("Período: 01/12/2026 a 31/12/2026"));

    // The period is a single day in November, before any visit written here. The same parameters
    // serve two lists, because each has its own message for an empty result.
    Parametros vazio = codigo("");
    vazio.dataInicial = vazio.dataFinal = QStringLiteral("01/11/2026");
    EXPECT_EQ(
        relatorio::ExecutaSemTela(Dialogo::Datas, QStringLiteral("AgendamentosVisitasDataI"), vazio)
            .mensagens,
        QStringList{S("Nenhuma visita nesse período.")});
    EXPECT_EQ(relatorio::ExecutaSemTela(Dialogo::Datas,
                                        QStringLiteral("AgendamentosVisitasCanceladosI"), vazio)
                  .mensagens,
              QStringList{S("Nenhuma visita cancelada nesse período.")});
    const auto pendentes = relatorio::ExecutaSemTela(
        Dialogo::Datas, QStringLiteral("AgendamentosVisitasPendentesI"), codigo(""));
    EXPECT_EQ(texto(pendentes.previa, "lbTitulo"), S("Agendamentos de Visitas(Pendentes)"));
    // Only visit 1 is pending, and its code is 1 + 100 = 101.
    EXPECT_EQ(coluna(pendentes.previa, "mCODIGO"), QStringList{"101"});

    // The customer is chosen by code 20. Visits 1 and 3 are his; visit 2 has no customer and must
    // stay out.
    const auto cli = relatorio::ExecutaSemTela(
        Dialogo::DatasCliente, QStringLiteral("AgendamentosVisitasUmClienteI"), codigo("20"));
    EXPECT_EQ(coluna(cli.previa, "mCODIGO"), (QStringList{"101", "103"}));
    EXPECT_EQ(texto(cli.previa, "lbCliente1"), S("Código: 20   Nome/Razão Social: BRUNO"));
    // Code 5 is the seller with key 3. His one visit is still pending, so the visited list is
    // empty while the pending list just below has a row.
    const auto ven = relatorio::ExecutaSemTela(
        Dialogo::DatasVendedor, QStringLiteral("AgendamentosVisitasUmVendedorVisitadosI"),
        codigo("5", "ANA PAULA"));
    EXPECT_EQ(ven.mensagens,
              QStringList{S("Nenhuma visita feita a este vendedor/funcionário nesse período.")});
    const auto venP = relatorio::ExecutaSemTela(
        Dialogo::DatasVendedor, QStringLiteral("AgendamentosVisitasUmVendedorPendentesI"),
        codigo("5", "ANA PAULA"));
    EXPECT_EQ(texto(venP.previa, "lbVendedor"), S("Vendedor/Funcionário: 5 / ANA PAULA"));
    EXPECT_EQ(texto(venP.previa, "mNomeCliente"), S("Nome/Razão Social: BRUNO"));

    // The hook is filled by the registration in SetUp. The assertion stops the test before an
    // empty hook could be called.
    ASSERT_TRUE(TfManutAgendamentosVisitas::GeraAgendamentoVisita());
    // No visit has key 99. A report started through the hook returns no result to inspect, so its
    // message is read from the scripted dialogs.
    TfManutAgendamentosVisitas::GeraAgendamentoVisita()(99);
    EXPECT_EQ(dialogos.lastText(), S("Agendamento não encontrado."));
    // The sheet takes the visit's key, 1, and not its printed code, 101. It also writes the seller
    // without blanks around the slash, unlike the lists.
    Parametros uma;
    uma.chave = 1;
    const auto folha = direto("TfRelatoriosAgendamentosVisitas.GeraAgendamentoVisita", uma);
    EXPECT_EQ(texto(folha.previa, "lbVendedor"), S("Vendedor/Funcionário: 5/ANA PAULA"));
    EXPECT_EQ(texto(folha.previa, "mHora"), S("Hora: 09:05"));
    EXPECT_EQ(texto(folha.previa, "mOBSERVACOES"), S("LEVAR CATÁLOGO"));
}

TEST_F(Cadastros, AttendanceSheet) {
    cliente({.id = 20, .nome = "BRUNO"});
    exec(
        "INSERT INTO atendimentos_clientes (id_atendimento_cliente, data, hora, descricao, "
        "id_cliente) VALUES (1, '2026-12-10', '16:45:00', 'TROCA DE PEÇA NA GARANTIA', 20)");
    ASSERT_TRUE(TfManutAtendimentosClientes::GeraAtendimentoCliente());
    // The table holds only attendance 1, so key 2 stands for one deleted after the screen had
    // shown it.
    TfManutAtendimentosClientes::GeraAtendimentoCliente()(2);
    EXPECT_EQ(dialogos.lastText(), S("Atendimento ao cliente não encontrado, verifique se o "
                                     "atendimento não foi excluído e tente novamente."));
    Parametros p;
    p.chave = 1;
    const auto r = direto("TfRelatoriosAtendimentosClientes.GeraAtendimentoCliente", p);
    ASSERT_EQ(r.previas, 1);
    // Date and hour share one memo, with two blanks between them and the seconds dropped.
    EXPECT_EQ(texto(r.previa, "mData"), S("Data: 10/12/2026  16:45"));
    EXPECT_EQ(texto(r.previa, "mCliente"), S("Cliente: 20 / BRUNO"));
    EXPECT_EQ(texto(r.previa, "mDESCRICAO"), S("TROCA DE PEÇA NA GARANTIA"));

    // A long description prints whole, line under line, and what follows moves down.
    QString longa;
    // Forty lines ending in a line break, then 300 letters with no blank to break at. The last
    // part shows that a word wider than the memo is split and not cut off.
    for (int i = 1; i <= 40; ++i)
        longa += QStringLiteral(
                     "LINHA %1 DO ATENDIMENTO, CLIENTE RELATA DEFEITO INTERMITENTE NO "
                     "APARELHO\r\n")
                     .arg(i);
    longa += QString(300, QLatin1Char('X'));
    // There is no condition because the table has a single row.
    db::Query::execute(QStringLiteral("UPDATE atendimentos_clientes SET descricao = :d"),
                       {{QStringLiteral("d"), longa}});
    const auto l = direto("TfRelatoriosAtendimentosClientes.GeraAtendimentoCliente", p);
    // Collects the printed pieces of the description page by page, so their order is reading
    // order. The pointers refer to items of the preview, so l has to outlive this list. The local
    // name hides the fixture's linhas() for the rest of the test.
    std::vector<const report::Item*> linhas;
    for (int pg = 0; pg < l.previa.pageCount(); ++pg)
        for (const report::Item* i : l.previa.named(pg, QStringLiteral("mDESCRICAO")))
            linhas.push_back(i);
    // The 40 numbered lines give at least 40 pieces, and the run of 300 letters must add at least
    // two, hence 42. It is an assertion because front() and back() below need a list that is not
    // empty.
    ASSERT_GE(linhas.size(), 42u);
    // The blank after the 1 matters: without it, LINHA 10 to LINHA 19 would match too.
    EXPECT_TRUE(linhas.front()->text.startsWith(S("LINHA 1 ")));
    EXPECT_TRUE(texto(l.previa, "mDESCRICAO").contains(S("LINHA 40 DO ATENDIMENTO")));
    EXPECT_TRUE(linhas.back()->text.endsWith(QLatin1Char('X')));
    for (size_t i = 1; i < linhas.size(); ++i) {
        // Positions start again at the top of a page, so a piece well above the previous one
        // begins a new page and is skipped. With a previous piece from 700 to 712, a next top of
        // 50 is skipped, 712 passes, and 700 is compared and fails as an overlap. The 0.01 allows
        // for rounding.
        if (linhas[i]->rect.top() > linhas[i - 1]->rect.top() - 1) {  // same page
            EXPECT_GE(linhas[i]->rect.top(), linhas[i - 1]->rect.bottom() - 0.01);
        }
    }
}

// Inactive services never appear; services without a group come first; two groups of one
// description stay apart; an empty group gives its message.
TEST_F(Cadastros, ServiceLists) {
    // This has to run before the inserts below, while there are no services, to get the message
    // for an empty register.
    EXPECT_EQ(direto("TfRelatoriosServicos.GeraServicosI").mensagens,
              QStringList{S("Nenhum serviço cadastrado.")});
    // Groups 1 and 2 share a description, so only their keys tell them apart; group 3 never
    // receives a service.
    exec("INSERT INTO grupos_servicos (id_grupo_servicos, descricao) VALUES (1, 'REPAROS')");
    exec("INSERT INTO grupos_servicos (id_grupo_servicos, descricao) VALUES (2, 'REPAROS')");
    exec("INSERT INTO grupos_servicos (id_grupo_servicos, descricao) VALUES (3, 'VAZIO')");
    struct S_ {
        int id;
        const char *descricao, *valor, *situacao;
        // Zero is stored as null, meaning a service without a group.
        int grupo;
    };
    // The insertion order is not alphabetical, so the lists have to sort. ANTIGO is inactive in a
    // group that is printed, and BLOQUEADO is blocked with no group, so either would show up in
    // the grouped list if the status filter failed there.
    for (const S_& s : {S_{1, "TROCA DE TELA", "150", "A", 2}, S_{2, "LIMPEZA", "1234.5", "A", 0},
                        S_{3, "SOLDA", "80", "A", 1}, S_{4, "ANTIGO", "10", "I", 1},
                        S_{5, "BLOQUEADO", "10", "B", 0}})
        db::Query::execute(
            QStringLiteral("INSERT INTO servicos (id_servico, codigo, descricao, unidade, valor, "
                           "id_grupo_servicos, ativo_inativo_bloqueado) VALUES (:id, :id, :d, "
                           "'UN', :v, :g, :s)"),
            {{QStringLiteral("id"), s.id},
             {QStringLiteral("d"), QString::fromUtf8(s.descricao)},
             {QStringLiteral("v"), R(s.valor)},
             {QStringLiteral("g"), s.grupo ? db::Value(s.grupo) : db::Value()},
             {QStringLiteral("s"), QString::fromLatin1(s.situacao)}});
    const auto todos = direto("TfRelatoriosServicos.GeraServicosI");
    EXPECT_EQ(coluna(todos.previa, "mDESCRICAO"),
              (QStringList{"LIMPEZA", "SOLDA", "TROCA DE TELA"}));
    // The amounts follow the order of the descriptions and print in Brazilian form: 1234.5 becomes
    // R$ 1.234,50.
    EXPECT_EQ(coluna(todos.previa, "mVALOR"),
              (QStringList{"R$ 1.234,50", "R$ 80,00", "R$ 150,00"}));
    const auto grupos = direto("TfRelatoriosServicos.GeraServicosGruposI");
    // Two equal REPAROS headings are expected because a new group starts when the key changes. A
    // break on the description would put SOLDA and TROCA DE TELA under a single heading.
    EXPECT_EQ(texto(grupos.previa, "mGrupo1"), S("Grupo de Serviços: |Grupo de Serviços: REPAROS|"
                                                 "Grupo de Serviços: REPAROS"));
    EXPECT_EQ(coluna(grupos.previa, "mDESCRICAO"),
              (QStringList{"LIMPEZA", "SOLDA", "TROCA DE TELA"}));
    Parametros p;
    // Group 3 exists but is empty, which gives a message and no heading.
    p.chave = 3;
    EXPECT_EQ(relatorio::ExecutaSemTela(Dialogo::TelaGrupoServicos,
                                        QStringLiteral("ServicosUmGrupoServicosI"), p)
                  .mensagens,
              QStringList{S("Nenhum serviço cadastrado com esse grupo de serviços.")});
    // Group 2 must give only its own service. SOLDA, in group 1 under the same description, would
    // also appear if the filter compared texts.
    p.chave = 2;
    const auto um = relatorio::ExecutaSemTela(Dialogo::TelaGrupoServicos,
                                              QStringLiteral("ServicosUmGrupoServicosI"), p);
    EXPECT_EQ(texto(um.previa, "lbGrupoServicos"), S("Grupo de Serviços: REPAROS"));
    EXPECT_EQ(coluna(um.previa, "mDESCRICAO"), QStringList{"TROCA DE TELA"});
}

// Every register layout prepares with rows: its fields, groups and heading lines are all there.
// Suppliers: only the active ones.
TEST_F(Cadastros, EveryReportPreparesItsLayout) {
    cliente({.id = 20, .nome = "BRUNO DE OLIVEIRA MATOS FERRAGENS LTDA", .grupo = 1});
    cliente({.id = 21, .nome = "ANA", .grupo = 2});
    // One pending and one visited visit for the same customer and seller, so that the lists
    // limited to either situation have a row to print at the end of this test.
    visita(1, 5, "P", 20, 3);
    visita(2, 6, "V", 20, 3);
    for (const auto& [id, razao, situacao] :
         {std::tuple{1, "DISTRIBUIDORA PAULISTA DE PARAFUSOS S/A", "A"},
          std::tuple{2, "TINTAS DO VALE LTDA", "A"}, std::tuple{3, "ANTIGA LTDA", "I"},
          std::tuple{4, "BLOQUEADA LTDA", "B"}})
        db::Query::execute(
            QStringLiteral("INSERT INTO fornecedores (id_fornecedor, codigo, razao, fanta, "
                           "telefone1, contato, ativo_inativo_bloqueado) VALUES (:id, :id, :r, "
                           "'FANTASIA', '(19) 3333-4444', 'JOSÉ', :s)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("r"), QString::fromUtf8(razao)},
             {QStringLiteral("s"), QString::fromLatin1(situacao)}});
    const auto fornecedores = direto("TfRelatoriosFornecedores.GeraFornecedoresI");
    EXPECT_EQ(coluna(fornecedores.previa, "mRAZAO"),
              (QStringList{"DISTRIBUIDORA PAULISTA DE PARAFUSOS S/A", "TINTAS DO VALE LTDA"}));

    // One set of parameters serves all the routines below, each using what it needs. Code 20 is
    // the customer for the sheet and the one-customer visits, and chave 1 is both a group with an
    // active customer and the key of an existing visit.
    Parametros p = codigo("20", "BRUNO");
    p.chave = 1;
    const char* const rotinas[] = {
        "TfRelatoriosClientes.GeraClientesI",
        "TfRelatoriosClientes.GeraClientesII",
        "TfRelatoriosClientes.GeraClientesIII",
        "TfRelatoriosClientes.GeraClientesIV",
        "TfRelatoriosClientes.GeraClientesGruposI",
        "TfRelatoriosClientes.GeraClientesGruposII",
        "TfRelatoriosClientes.GeraClientesGruposIII",
        "TfRelatoriosClientes.GeraClientesUmGrupoI",
        "TfRelatoriosClientes.GeraClientesUmGrupoII",
        "TfRelatoriosClientes.GeraClientesUmGrupoIII",
        "TfRelatoriosClientes.GeraFichaCliente",
        "TfRelatoriosAgendamentosVisitas.GeraAVDataI",
        "TfRelatoriosAgendamentosVisitas.GeraAVDataUmClienteI",
        "TfRelatoriosAgendamentosVisitas.GeraAgendamentoVisita",
    };
    // These checks do not stop the test, so one failing layout does not hide the others, and the
    // routine name in the output tells which one it was.
    for (const char* rotina : rotinas) {
        const auto r = direto(rotina, p);
        EXPECT_EQ(r.previas, 1) << rotina;
        EXPECT_FALSE(linhas(r.previa).empty()) << rotina;
    }
    // From here the code means a seller: 5 is ANA PAULA, who has both visits.
    p.codigo = QStringLiteral("5");
    p.nome = QStringLiteral("ANA PAULA");
    for (const char* chave :
         {"AgendamentosVisitasUmClientePendentesI", "AgendamentosVisitasUmVendedorI",
          "AgendamentosVisitasUmVendedorVisitadosI"}) {
        // The dialog is picked from the key's own text: AgendamentosVisitasUmClientePendentesI
        // contains "Cliente" and goes to the customer dialog, while the other two go to the seller
        // dialog.
        const Dialogo d =
            QByteArray(chave).contains("Cliente") ? Dialogo::DatasCliente : Dialogo::DatasVendedor;
        // Works on a copy, so that putting back customer code 20 for one key does not replace
        // seller code 5 for the keys that follow.
        Parametros q = p;
        if (d == Dialogo::DatasCliente) q.codigo = QStringLiteral("20");
        EXPECT_EQ(relatorio::ExecutaSemTela(d, QLatin1String(chave), q).previas, 1) << chave;
    }
}

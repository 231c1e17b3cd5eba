// Every list that words a payment form from the kind's row, run over one document of each form:
// its totals per form, the summary's lines, and the title, total and empty message of the lists
// of one form read word for word as each list writes them, which is not alike from one list to
// another.
#include "reports/purchasing/RelatoriosPedidosCompras.h"
#include "reports/service_orders/RelatoriosOrdensServicos.h"
#include "shell/RegistroTelas.h"
#include "tests/reports/Previa.h"
#include "tests/reports/VendasPeriodo.h"

using relatorio::Dialogo;
using relatorio::Parametros;
using test::C;
using test::Campos;
using test::insere;

namespace {

// Memo and text; no memo: the message of the list over a period without rows.
using Legendas = std::vector<std::pair<const char*, const char*>>;
// Null marks the entry that holds the empty-period message. Every other entry carries a memo name
// that is a string literal and so never null, which lets the test loop tell the two kinds apart
// with a plain null check.
constexpr const char* kVazio = nullptr;

// Of each kind one finished document per form, the n-th worth n reais, all of customer 12 (group
// VAREJO, city SÃO PAULO), seller 5, "Marca" FIAT, or supplier 40, on 10/12/2026.
class LegendasPorForma : public test::VendasPeriodo {
protected:
    // The base set-up goes first: the documents below point to customer 7 and seller 3, which this
    // method does not insert and which must therefore exist by then. The report modules are
    // registered next and the rows written last.
    void SetUp() override {
        VendasPeriodo::SetUp();
        // Service order and purchase order lists are looked up by key, so their modules must be
        // registered before the test runs any of them. TearDown empties the registry again.
        RegistraRelatoriosOrdensServicos();
        RegistraRelatoriosPedidosCompras();
        // One day serves every date column filled below. It lies inside the December period that
        // the test reads and outside November, which the test uses as the period without rows.
        // Moving it out of December would empty every list.
        const QDate dia(2026, 12, 10);
        // The supplier has two numbers: the purchase orders link to it by id_fornecedor 1, while
        // the test asks for it by codigo 40. It is inserted before the orders that refer to it.
        exec(
            "INSERT INTO fornecedores (id_fornecedor, codigo, razao) "
            "VALUES (1, 40, 'DISTRIBUIDORA PARANÁ LTDA')");
        // Forms and totals are paired by position: V is worth 1, P 2, C 3, X 4 and D 5. As the
        // five amounts differ, a document counted under another form shows up as a wrong value and
        // not only as a wrong label.
        const char* formas[] = {"V", "P", "C", "X", "D"};
        // The purchase orders further down reuse the first four of these amounts, so a change here
        // moves the expected totals of all three kinds of document.
        const char* totais[] = {"1", "2", "3", "4", "5"};
        // Each pass writes one sale and one service order of the same form and amount. With i = 3,
        // for instance, both get the id 4, the form X and the total 4.
        for (int i = 0; i < 5; ++i) {
            // The links are made by internal id, customer 7 and seller 3, whereas the test filters
            // by the codes 12 and 5. No date is passed, so the helper's own default has to fall in
            // December for the lists to find the sale.
            venda(
                {.id = i + 1, .forma = formas[i], .total = totais[i], .cliente = 7, .vendedor = 3});
            // The opening and the finishing dates are equal, so the lists that filter by either
            // one find the same five orders. The value in campo2 is the one the lists by field
            // look for, with campo = 2 in their parameters.
            insere("ordens_servicos", Campos{{"id_ordem_servicos", i + 1},
                                             {"codigo", i + 501},
                                             {"data", dia},
                                             {"data_finalizacao", dia},
                                             {"situacao", S("F")},
                                             {"forma_pagamento", S(formas[i])},
                                             {"valor_total", C(totais[i])},
                                             {"id_cliente", 7},
                                             {"id_vendedor", 3},
                                             {"campo2", S("FIAT")}});
        }
        // Purchase orders have their own set of letters: there is no X, and T stands where the
        // other documents have D. T is the fourth entry, so its total is 4,00 and not the 5,00 of
        // D.
        const char* compras[] = {"V", "P", "C", "T"};
        // Delivery and billing dates are both filled, so each order is found by the lists filtered
        // by delivery and by those filtered by billing. That is why both families can expect the
        // same amounts.
        for (int i = 0; i < 4; ++i)
            insere("pedidos_compras", Campos{{"id_pedido_compra", i + 1},
                                             {"codigo", i + 501},
                                             {"data", dia},
                                             {"id_fornecedor", 1},
                                             {"situacao", S("R")},
                                             {"forma_pagamento", S(compras[i])},
                                             {"valor_total", C(totais[i])},
                                             {"data_entrega", dia},
                                             {"data_faturamento", dia},
                                             {"documento", QStringLiteral("NF-%1").arg(i + 1)}});
    }
    // Undoes SetUp in reverse: the screen registry is emptied first and the base fixture is taken
    // down last. Without the clearing, the registrations made here would outlive this fixture and
    // reach tests that run later in the same process.
    void TearDown() override {
        LimpaRegistroTelas();
        VendasPeriodo::TearDown();
    }
};

}  // namespace

// Works from a table: first the parameters each dialogue would supply, then the expected texts
// that several lists share, then one row per list, and last a single loop that runs the rows. A
// new list needs only a new row, as long as its filter still selects the documents written in
// SetUp.
TEST_F(LegendasPorForma, EveryListWordsEachFormInItsOwnWords) {
    // The parameters carry the customer's code as text, not the id 7 that the documents store. The
    // same holds for the seller below, code 5 against id 3. Every document has this customer, so
    // the filter leaves all the totals unchanged.
    Parametros cliente;
    cliente.codigo = QStringLiteral("12");
    cliente.nome = S("JOÃO DA SILVA");
    Parametros vendedor;
    vendedor.codigo = QStringLiteral("5");
    vendedor.nome = S("ANA PAULA");
    // The group is given by a numeric key with the text of its combo beside it, while the city
    // below is given by its name alone.
    Parametros grupo;
    grupo.chave = 1;
    grupo.textoCombo = S("VAREJO");
    Parametros cidade;
    cidade.cidade = S("SÃO PAULO");
    // Number 2 goes with the campo2 column written in SetUp. The label is what the field is
    // called, and valorCampo has to equal the stored text, or the lists by field would find no
    // order.
    Parametros campo;
    campo.campo = 2;
    campo.rotuloCampo = S("Marca");
    campo.valorCampo = S("FIAT");
    // Starts as a copy of the field parameters and then takes the customer's code and name, so it
    // must stay below the lines that fill both of them. A later change to either source would not
    // reach this copy.
    Parametros clienteCampo = campo;
    clienteCampo.codigo = cliente.codigo;
    clienteCampo.nome = cliente.nome;
    // Code 40 belongs to the supplier whose id is 1. All four purchase orders are this supplier's,
    // so the lists of one supplier expect the same amounts as the general ones.
    Parametros fornecedor;
    fornecedor.codigo = QStringLiteral("40");
    fornecedor.nome = S("DISTRIBUIDORA PARANÁ LTDA");

    // Shared by the sales lists of the whole period, of one customer and of one seller, because
    // all five sales pass each of those filters. The card line says only "Cartão" here, while the
    // title of the list of that form alone says "Cartão/Convênio".
    const Legendas vendas = {
        {"lbTotalFormaV", "T.Vendas Finalizadas a Vista: R$ 1,00"},
        {"lbTotalFormaP", "T.Vendas Finalizadas a Prazo: R$ 2,00"},
        {"lbTotalFormaC", "T.Vendas Finalizadas com Cheque: R$ 3,00"},
        {"lbTotalFormaX", "T.Vendas Finalizadas com Cartão: R$ 4,00"},
        {"lbTotalFormaD", "T.Vendas Finalizadas com Pix/Dep./Transf.: R$ 5,00"}};
    // Used by most of the service order lists, including those of one group, city, seller or field
    // value. It also supplies the wording of the group footers assembled below.
    const Legendas ordens = {
        {"lbTotalFormaV", "Valor Total de Ordens de Serviços Finalizadas a Vista: R$ 1,00"},
        {"lbTotalFormaP", "Valor Total de Ordens de Serviços Finalizadas a Prazo: R$ 2,00"},
        {"lbTotalFormaC", "Valor Total de Ordens de Serviços Finalizadas com Cheque: R$ 3,00"},
        {"lbTotalFormaX",
         "Valor Total de Ordens de Serviços Finalizadas com Cartão/Convênio: R$ 4,00"},
        {"lbTotalFormaD",
         "Valor Total de Ordens de Serviços Finalizadas com Pix/Depósito/Transferência: R$ 5,00"}};
    // Same amounts as above with "desse Cliente" added before the colon. Only the two plain lists
    // of one customer use it; the lists of one customer and a field keep the wording without that
    // ending.
    const Legendas ordensCliente = {
        {"lbTotalFormaV",
         "Valor Total de Ordens de Serviços Finalizadas a Vista desse Cliente: R$ 1,00"},
        {"lbTotalFormaP",
         "Valor Total de Ordens de Serviços Finalizadas a Prazo desse Cliente: R$ 2,00"},
        {"lbTotalFormaC",
         "Valor Total de Ordens de Serviços Finalizadas com Cheque desse Cliente: R$ 3,00"},
        {"lbTotalFormaX",
         "Valor Total de Ordens de Serviços Finalizadas com Cartão/Convênio desse Cliente: "
         "R$ 4,00"},
        {"lbTotalFormaD",
         "Valor Total de Ordens de Serviços Finalizadas com Pix/Depósito/Transferência desse "
         "Cliente: R$ 5,00"}};
    // The report-wide totals of the lists grouped by a field, told apart by the word "Geral". No
    // row of the table uses it directly: it is the starting point of ordensGrupos.
    const Legendas ordensGeral = {
        {"lbTotalFormaV", "Valor Total Geral de Ordens de Serviços Finalizadas a Vista: R$ 1,00"},
        {"lbTotalFormaP", "Valor Total Geral de Ordens de Serviços Finalizadas a Prazo: R$ 2,00"},
        {"lbTotalFormaC",
         "Valor Total Geral de Ordens de Serviços Finalizadas com Cheque: R$ 3,00"},
        {"lbTotalFormaX",
         "Valor Total Geral de Ordens de Serviços Finalizadas com Cartão/Convênio: R$ 4,00"},
        {"lbTotalFormaD",
         "Valor Total Geral de Ordens de Serviços Finalizadas com Pix/Depósito/Transferência: "
         "R$ 5,00"}};
    // The lists grouped by a field: each group's footer worded as the lists of one scope.
    Legendas ordensGrupos = ordensGeral;
    // The footer memos must stay in the order of the entries in ordens, V, P, C, X, D, and be as
    // many, because the loop below pairs them by index and takes its bound from ordens.
    const char* rodape[] = {"mTotalCampoFormaV", "mTotalCampoFormaP", "mTotalCampoFormaC",
                            "mTotalCampoFormaX", "mTotalCampoFormaD"};
    // Adds the five footer entries after the five general ones, ten in all. At i = 3,
    // mTotalCampoFormaX gets the card line of ordens with R$ 4,00. All the orders share one field
    // value and so form one group, whose footer amounts equal the general ones.
    for (size_t i = 0; i < ordens.size(); ++i)
        ordensGrupos.push_back({rodape[i], ordens[i].second});
    // Expected by the received and by the billed lists alike: both word their totals as
    // "Faturados". Four entries, with T in the last place and worth R$ 4,00.
    const Legendas compras = {
        {"lbTotalFormaV", "V.Total dos Pedidos de Compras Faturados A Vista: R$ 1,00"},
        {"lbTotalFormaP", "V.Total dos Pedidos de Compras Faturados A Prazo: R$ 2,00"},
        {"lbTotalFormaC", "V.Total dos Pedidos de Compras Faturados Com Cheque: R$ 3,00"},
        {"lbTotalFormaT",
         "V.Total dos Pedidos de Compras Faturados Com Dep./Transf./PIX: R$ 4,00"}};
    // The lists of one supplier shorten "Pedidos de Compras" to "Pedidos" and write the T line
    // with a small "com", where the general lists have "Com". The comparison is exact, so the two
    // tables cannot be merged.
    const Legendas comprasFornecedor = {
        {"lbTotalFormaV", "V.Total dos Pedidos Faturados A Vista: R$ 1,00"},
        {"lbTotalFormaP", "V.Total dos Pedidos Faturados A Prazo: R$ 2,00"},
        {"lbTotalFormaC", "V.Total dos Pedidos Faturados Com Cheque: R$ 3,00"},
        {"lbTotalFormaT", "V.Total dos Pedidos Faturados com Dep./Transf./PIX: R$ 4,00"}};

    // One list to run and what it must show. The rows below are aggregates written without member
    // names, so the order of the members here is the order of the values there.
    struct Lista {
        // The dialogue under which the key is looked up; it has to agree with the filter that the
        // parameters fill.
        Dialogo dialogo;
        // The report's key, also used to name the failing row in the test output.
        const char* chave;
        // Only the filter. The period is handed over separately on each run, which lets the same
        // parameters serve both December and November; an empty value means the list has no filter
        // but its dates.
        Parametros p;
        // Each row holds its own copy of the texts, so the shared tables above must be complete
        // before listas is built.
        Legendas legendas;
    };
    // Rows come in three sorts: lists of every form, checked by one total per form; the sales
    // summary, checked by its line captions; and lists of one form, checked by title, total and
    // empty message. In the last sort the final letter of the key is the form, so a key ending in
    // D expects R$ 5,00 and one ending in T R$ 4,00. Capitals, abbreviations and spacing differ
    // between neighbours, even between title and total of one list; copy them as they are and do
    // not even them out.
    const Lista listas[] = {
        // Sales.
        {Dialogo::Datas, "VendasFinalizadasI", {}, vendas},
        {Dialogo::DatasCliente, "VendasFinalizadasUmClienteI", cliente, vendas},
        {Dialogo::DatasVendedor, "VendasFinalizadasUmVendedorI", vendedor, vendas},
        {Dialogo::Datas,
         "ResumoVendas",
         {},
         {{"mFormaV", "A Vista"},
          {"mFormaP", "A Prazo"},
          {"mFormaC", "Com Cheque(s)"},
          {"mFormaX", "Cartão"},
          {"mFormaD", "Depósito/Transferência"}}},
        {Dialogo::Datas,
         "VendasFinalizadasV",
         {},
         {{"lbTitulo", "Vendas Finalizadas A Vista"},
          {"lbTotal", "Valor Total de Vendas Finalizadas A Vista: R$ 1,00"},
          {kVazio, "Nenhuma venda finalizada a vista nesse período."}}},
        {Dialogo::Datas,
         "VendasFinalizadasP",
         {},
         {{"lbTitulo", "Vendas Finalizadas A Prazo"},
          {"lbTotal", "Valor Total de Vendas Finalizadas A Prazo: R$ 2,00"},
          {kVazio, "Nenhuma venda finalizada a prazo nesse período."}}},
        {Dialogo::Datas,
         "VendasFinalizadasC",
         {},
         {{"lbTitulo", "Vendas Finalizadas Com Cheque"},
          {"lbTotal", "Valor Total de Vendas Finalizadas Com Cheque: R$ 3,00"},
          {kVazio, "Nenhuma venda finalizada com cheque nesse período."}}},
        {Dialogo::Datas,
         "VendasFinalizadasX",
         {},
         {{"lbTitulo", "Vendas Finalizadas Com Cartão/Convênio"},
          {"lbTotal", "Valor Total de Vendas Finalizadas Com Cartão/Convênio: R$ 4,00"},
          {kVazio, "Nenhuma venda finalizada com cartão/convênio nesse período."}}},
        {Dialogo::Datas,
         "VendasFinalizadasD",
         {},
         {{"lbTitulo", "Vendas Finalizadas Com Pix/Depósito/Transferência"},
          {"lbTotal", "Valor Total de Vendas Finalizadas Com Pix/Depósito/Transferência: R$ 5,00"},
          {kVazio, "Nenhuma venda finalizada com pix/depósito/transferência nesse período."}}},

        // Service orders.
        {Dialogo::Datas, "OrdensServicosFinalizadasI", {}, ordens},
        {Dialogo::Datas, "OSFinalizadasDataFinalizacao", {}, ordens},
        {Dialogo::DatasCliente, "OrdensServicosFinalizadasUmClienteI", cliente, ordensCliente},
        {Dialogo::DatasCliente, "OSFinalizadasDataFinalizacaoUmCliente", cliente, ordensCliente},
        {Dialogo::DatasGrupoClientes, "OrdensServicosFinalizadasUmGrupoClientesI", grupo, ordens},
        {Dialogo::DatasCidade, "OrdensServicosFinalizadasUmaCidadeI", cidade, ordens},
        {Dialogo::DatasVendedor, "OrdensServicosFinalizadasUmVendedorDataI", vendedor, ordens},
        {Dialogo::DatasVendedor, "OrdensServicosFinalizadasUmVendedorDataFinalizacaoI", vendedor,
         ordens},
        {Dialogo::DatasCampoOS, "OrdensServicosFinalizadasCampoData", campo, ordens},
        {Dialogo::DatasCampoOS, "OrdensServicosFinalizadasCampoDataFinalizacao", campo, ordens},
        {Dialogo::DatasNomeCampoOS, "OrdensServicosFinalizadasCamposData", campo, ordensGrupos},
        {Dialogo::DatasClienteCampoOS, "OrdensServicosFinalizadasUmClienteCampoData", clienteCampo,
         ordens},
        {Dialogo::DatasClienteNomeCampoOS, "OrdensServicosFinalizadasUmClienteCamposData",
         clienteCampo, ordensGrupos},
        {Dialogo::Datas,
         "OSFinalizadasDataFinalizacaoV",
         {},
         {{"lbTitulo",
           "Ordens de Serviço Finalizadas A Vista(Ordenado/Filtrado por D.Finalização)"},
          {"lbTotal", "Valor Total das Ordens de Serviços Finalizadas A Vista: R$ 1,00"},
          {kVazio, "Nenhuma ordem de serviço finalizada nesse período."}}},
        {Dialogo::Datas,
         "OSFinalizadasDataFinalizacaoP",
         {},
         {{"lbTitulo",
           "Ordens de Serviço Finalizadas A Prazo(Ordenado/Filtrado por D.Finalização)"},
          {"lbTotal", "Valor Total das Ordens de Serviços Finalizadas A Prazo: R$ 2,00"},
          {kVazio, "Nenhuma ordem de serviço finalizada nesse período."}}},
        {Dialogo::Datas,
         "OSFinalizadasDataFinalizacaoC",
         {},
         {{"lbTitulo",
           "Ordens de Serviço Finalizadas Com Cheque(Ordenado/Filtrado por D.Finalização)"},
          {"lbTotal", "Valor Total das Ordens de Serviços Finalizadas Com Cheque: R$ 3,00"},
          {kVazio, "Nenhuma ordem de serviço finalizada nesse período."}}},
        {Dialogo::Datas,
         "OSFinalizadasDataFinalizacaoX",
         {},
         {{"lbTitulo",
           "Ordens de Serviço Finalizadas Com Cartão/Convênio(Ordenado/Filtrado por "
           "D.Finalização)"},
          {"lbTotal",
           "Valor Total das Ordens de Serviços Finalizadas Com Cartão/Convênio: R$ 4,00"},
          {kVazio, "Nenhuma ordem de serviço finalizada nesse período."}}},
        {Dialogo::Datas,
         "OSFinalizadasDataFinalizacaoD",
         {},
         {{"lbTitulo",
           "Ordens de Serviço Finalizadas Com Pix/Dep./Transf.(Ordenado/Filtrado por "
           "D.Finalização)"},
          {"lbTotal",
           "Valor Total das Ordens de Serviços Finalizadas Com Pix/Dep./Transf.: R$ 5,00"},
          {kVazio, "Nenhuma ordem de serviço finalizada nesse período."}}},

        // Purchase orders.
        {Dialogo::Datas, "PedidosComprasRecebidosI", {}, compras},
        {Dialogo::Datas, "PedidosComprasFaturadosI", {}, compras},
        {Dialogo::DatasFornecedor, "PedidosComprasRecebidosUmFornecedorI", fornecedor,
         comprasFornecedor},
        {Dialogo::DatasFornecedor, "PedidosComprasFaturadosUmFornecedorI", fornecedor,
         comprasFornecedor},
        {Dialogo::Datas,
         "PedidosComprasRecebidosV",
         {},
         {{"lbTitulo",
           "Relatório de Pedidos de Compras Recebidos e Faturados A Vista(Ordenado/Filtrado por "
           "Data de Entrega)"},
          {"lbTotal", "Valor Total dos Pedidos de Compras Recebidos e Faturados A Vista: R$ 1,00"},
          {kVazio, "Nenhum pedido de compra recebido e faturado a vista nesse período."}}},
        {Dialogo::Datas,
         "PedidosComprasRecebidosP",
         {},
         {{"lbTitulo",
           "Relatório de Pedidos de Compras Recebidos e Faturados A Prazo(Ordenado/Filtrado por "
           "Data de Entrega)"},
          {"lbTotal", "Valor Total dos Pedidos de Compras Recebidos e Faturados A Prazo: R$ 2,00"},
          {kVazio, "Nenhum pedido de compra recebido e faturado a prazo nesse período."}}},
        {Dialogo::Datas,
         "PedidosComprasRecebidosC",
         {},
         {{"lbTitulo",
           "Relatório de Pedidos de Compras Recebidos e Faturados com Cheque(Ordenado/Filtrado "
           "por Data de Entrega)"},
          {"lbTotal",
           "Valor Total dos Pedidos de Compras Recebidos e Faturados com Cheque: R$ 3,00"},
          {kVazio, "Nenhum pedido de compra recebido e faturado com cheque nesse período."}}},
        {Dialogo::Datas,
         "PedidosComprasRecebidosT",
         {},
         {{"lbTitulo",
           "Relatório de Pedidos de Compras Recebidos e Faturados com Depósito/Transf./PIX"
           "(Ordenado/Filtrado por Data de Entrega)"},
          {"lbTotal",
           "Valor Total dos Pedidos de Compras Recebidos e Faturados com "
           "Depósito/Transferência/PIX: R$ 4,00"},
          {kVazio,
           "Nenhum pedido de compra recebido e faturado com depósito/transferência/PIX nesse "
           "período."}}},
        {Dialogo::Datas,
         "PedidosComprasFaturadosV",
         {},
         {{"lbTitulo",
           "Relatório de Pedidos de Compras Faturados A Vista(Ordenado/Filtrado por Data de "
           "Faturamento)"},
          {"lbTotal", "Valor Total dos Pedidos de Compras Faturados A Vista: R$ 1,00"},
          {kVazio, "Nenhum pedido de compra faturado a vista nesse período."}}},
        {Dialogo::Datas,
         "PedidosComprasFaturadosP",
         {},
         {{"lbTitulo",
           "Relatório de Pedidos de Compras Faturados A Prazo(Ordenado/Filtrado por Data de "
           "Faturamento)"},
          {"lbTotal", "Valor Total dos Pedidos de Compras Faturados A Prazo: R$ 2,00"},
          {kVazio, "Nenhum pedido de compra faturado a prazo nesse período."}}},
        {Dialogo::Datas,
         "PedidosComprasFaturadosC",
         {},
         {{"lbTitulo",
           "Relatório de Pedidos de Compras Faturados com Cheque(Ordenado/Filtrado por Data de "
           "Faturamento)"},
          {"lbTotal", "Valor Total dos Pedidos de Compras Faturados com Cheque: R$ 3,00"},
          {kVazio, "Nenhum pedido de compra faturado com cheque nesse período."}}},
        {Dialogo::Datas,
         "PedidosComprasFaturadosT",
         {},
         {{"lbTitulo",
           "Relatório de Pedidos de Compras Faturados com Depósito/Transf./PIX(Ordenado/Filtrado "
           "por Data de Faturamento)"},
          {"lbTotal",
           "Valor Total dos Pedidos de Compras Faturados com Depósito/Transferência/PIX: "
           "R$ 4,00"},
          {kVazio,
           "Nenhum pedido de compra faturado com depósito/transferência/PIX nesse período."}}},
        {Dialogo::DatasFornecedor,
         "PedidosComprasRecebidosUmFornecedorV",
         fornecedor,
         {{"lbTitulo",
           "Ped.Compras Recebidos e Faturados A Vista de um Fornecedor(Ord./Filtrado por "
           "D.Entrega)"},
          {"lbTotal", "Valor Total dos Pedidos de Compras Recebidos e Faturados A Vista: R$ 1,00"},
          {kVazio,
           "Nenhum pedido de compra recebido e faturado a vista desse fornecedor nesse "
           "período."}}},
        {Dialogo::DatasFornecedor,
         "PedidosComprasRecebidosUmFornecedorP",
         fornecedor,
         {{"lbTitulo",
           "Ped.Compras Recebidos e Faturados A Prazo de um Fornecedor(Ord./Filtrado por "
           "D.Entrega)"},
          {"lbTotal", "Valor Total dos Pedidos de Compras Recebidos e Faturados A Prazo: R$ 2,00"},
          {kVazio,
           "Nenhum pedido de compra recebido e faturado a prazo desse fornecedor nesse "
           "período."}}},
        {Dialogo::DatasFornecedor,
         "PedidosComprasRecebidosUmFornecedorC",
         fornecedor,
         {{"lbTitulo",
           "Ped.Compras Recebidos e Fat.Com Cheque de um Fornecedor(Ord./Filtrado por "
           "D.Entrega)"},
          {"lbTotal",
           "Valor Total dos Pedidos de Compras Recebidos e Faturados com Cheque: R$ 3,00"},
          {kVazio,
           "Nenhum pedido de compra recebido e faturado com cheque desse fornecedor nesse "
           "período."}}},
        {Dialogo::DatasFornecedor,
         "PedidosComprasRecebidosUmFornecedorT",
         fornecedor,
         {{"lbTitulo",
           "Ped.Compras Recebidos e Fat.com Dep./Transf./PIX de um Fornecedor(Ord./Filtr.por "
           "D.Entrega)"},
          {"lbTotal",
           "Valor Total dos Pedidos de Compras Recebidos e Faturados com "
           "Depósito/Transferência/PIX: R$ 4,00"},
          {kVazio,
           "Nenhum pedido de compra recebido e faturado com depósito/transferência/PIX desse "
           "fornecedor nesse período."}}},
        {Dialogo::DatasFornecedor,
         "PedidosComprasFaturadosUmFornecedorV",
         fornecedor,
         {{"lbTitulo",
           "Pedidos de Compras Faturados A Vista de um Fornecedor(Ord./Filtrado por "
           "D.Faturamento)"},
          {"lbTotal", "Valor Total dos Pedidos de Compras Faturados A Vista: R$ 1,00"},
          {kVazio, "Nenhum pedido de compra faturado a vista desse fornecedor nesse período."}}},
        {Dialogo::DatasFornecedor,
         "PedidosComprasFaturadosUmFornecedorP",
         fornecedor,
         {{"lbTitulo",
           "Ped.Compras Faturados A Prazo de um Fornecedor(Ord./Filtrado por D.Faturamento)"},
          {"lbTotal", "Valor Total dos Pedidos de Compras Faturados A Prazo: R$ 2,00"},
          {kVazio, "Nenhum pedido de compra faturado a prazo desse fornecedor nesse período."}}},
        {Dialogo::DatasFornecedor,
         "PedidosComprasFaturadosUmFornecedorC",
         fornecedor,
         {{"lbTitulo",
           "Ped.Compras Faturados Com Cheque de um Fornecedor(Ord./Filtrado por D.Faturamento)"},
          {"lbTotal", "Valor Total dos Pedidos de Compras Faturados com Cheque: R$ 3,00"},
          {kVazio, "Nenhum pedido de compra faturado com cheque desse fornecedor nesse período."}}},
        {Dialogo::DatasFornecedor,
         "PedidosComprasFaturadosUmFornecedorT",
         fornecedor,
         {{"lbTitulo",
           "Ped.Compras Faturados com Dep./Transf./PIX de um Fornecedor(Ord./Filtr.por "
           "D.Faturamento)"},
          {"lbTotal",
           "Valor Total dos Pedidos de Compras Faturados com Depósito/Transferência/PIX: "
           "R$ 4,00"},
          {kVazio,
           "Nenhum pedido de compra faturado com depósito/transferência/PIX desse fornecedor "
           "nesse período."}}},
    };
    // Runs every row in the one test, so a failure in one list does not hide those in the lists
    // after it.
    for (const Lista& l : listas) {
        // Adds the key to each failure reported in this pass; without it, the shared expectations
        // below would not tell which list broke.
        SCOPED_TRACE(l.chave);
        // December holds all the documents, so each list must give exactly one preview here.
        const auto r = test::roda(l.chave, "01/12/2026", "31/12/2026", l.dialogo, l.p);
        // Without a preview there are no memos to compare. The messages the list gave are reported
        // as the cause, and the loop goes on to the next row, which a fatal assertion would not
        // allow.
        if (r.previas != 1) {
            ADD_FAILURE() << r.mensagens.join(QLatin1Char('|')).toStdString();
            continue;
        }
        // Entries are checked in the order written. Several may name memos of the same preview, so
        // the December run is made once per row and not once per text.
        for (const auto& [memo, texto] : l.legendas) {
            // The empty message cannot be read from the preview made above, so it takes a second
            // run of the list.
            if (!memo) {
                // Same key, dialogue and parameters, with only the period moved to November, where
                // no document was written. The message therefore comes from the lack of rows and
                // not from a different filter.
                const auto v = test::roda(l.chave, "01/11/2026", "30/11/2026", l.dialogo, l.p);
                // Compares the whole list of messages: a second message, or none at all, fails
                // just as a different wording does.
                EXPECT_EQ(v.mensagens, QStringList{S(texto)});
            } else {
                // The whole text of the memo must match, amount included. The memo's name is added
                // to the failure because one row checks up to ten of them.
                EXPECT_EQ(test::texto(r.previa, memo), S(texto)) << memo;
            }
        }
    }
}

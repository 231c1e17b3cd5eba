/*
 * Holds six screens that print a document again from the code the user types. Each constructor
 * hands the base TfPreparaImpressao a description: the texts, the query that turns the code into a
 * record id and its state, the rules that refuse a record, and the function that prints by id. The
 * description is built before the base is constructed, so its lambdas capture nothing and reach
 * the report objects through free functions. A column named in a rule must also appear in that
 * screen's SELECT.
 */
#include "reports/sales_stock/uPreparaImpressao.h"

#include "documents/Pagamentos.h"
#include "reports/sales_stock/uRelatoriosOrcamentosVendas.h"
#include "reports/sales_stock/uRelatoriosOrdensServicos.h"
#include "reports/sales_stock/uRelatoriosVendas.h"
#include "reports/sales_stock/uRelatoriosVendasConsignadas.h"
#include "sales/FinalizaVenda.h"
#include "service_orders/FinalizaOrdemServicos.h"

// Only a cancelled sale, situacao C, has a refusal here; an open one is turned down just by the
// booklet screen. The refusal text comes in two halves with room for the code between them: for
// sale 15 it reads "A venda de código 15 está cancelada", which is why the first half ends and the
// second begins with a space.
TfPreparaImpressaoVenda::TfPreparaImpressaoVenda(QWidget* parent)
    : TfPreparaImpressao(
          parent, {"Preencha com o código da venda e clique em confirmar",
                   "Código da Venda:",
                   "SELECT id_venda, situacao, forma_pagamento FROM vendas WHERE codigo = :codigo",
                   "Preencha o código da venda e tente novamente.",
                   "Venda não cadastrada. Tente outro código.",
                   {{"situacao", true, "C", "A venda de código ",
                     " está cancelada, uma venda cancelada não pode ser impressa."}},
                   [](qint64 id) {
                       // From here the graphic sizes open the preview even on a direct-print
                       // workstation.
                       RelatoriosVendas().Operacao = QStringLiteral("Menu");
                       // This routine receives only the id, so the "Menu" mode has to be on the
                       // report object before the call; setting it afterwards would be too late
                       // for this printout.
                       RelatoriosVendas().GeraComprovanteVenda(id);
                   }}) {
    setObjectName(QStringLiteral("fPreparaImpressaoVenda"));
}

// A booklet needs a finished sale with instalments, so there are three rules: not cancelled (C),
// not open (A), and a payment form that has instalments. The first two compare situacao with a
// letter; the third has no fixed letter and brings its own test.
TfPreparaImpressaoCarne::TfPreparaImpressaoCarne(QWidget* parent)
    : TfPreparaImpressao(
          parent,
          {"Digite o Código de Venda",
           "Código da Venda:",
           "SELECT id_venda, situacao, forma_pagamento FROM vendas WHERE codigo = :codigo",
           "Preencha o código da venda e tente novamente.",
           "Venda não cadastrada. Tente outro código.",
           {{"situacao", true, "C", "A venda de código ",
             " está cancelada, uma venda cancelada não pode gerar um carnê para impressão."},
            {"situacao", true, "A", "A venda de código ",
             " está em aberto, uma venda em aberto não pode gerar um carnê."},
            {"forma_pagamento", false, nullptr, "A venda de código ",
             " não foi finalizada a prazo somente vendas finalizadas a prazo podem gerar um "
             "carnê.",
             [](const QString& letra) {
                 // Answers whether the sale's payment letter has instalments, a null result
                 // meaning it has none. The rule's message is worded for that null case, so
                 // turning the comparison round would refuse the very sales that can have a
                 // booklet.
                 return pagamento::ComParcelas(FinalizacaoVenda(), letra) != nullptr;
             }}},
           [](qint64 id) { RelatoriosVendas().GeraCarne(id); }}) {
    setObjectName(QStringLiteral("fPreparaImpressaoCarne"));
}

// A quote is refused when cancelled (C) or already turned into a sale (T). There is no rule for
// other states, and the query brings only situacao because the payment form plays no part.
TfPreparaImpressaoOrcamentoVenda::TfPreparaImpressaoOrcamentoVenda(QWidget* parent)
    : TfPreparaImpressao(
          parent,
          {"Impressão do Orçamento de Venda",
           "Código do Orçamento de Venda:",
           "SELECT id_orcamento_venda, situacao FROM orcamentos_vendas WHERE codigo = :codigo",
           "Preencha o código do orçamento de venda e tente novamente.",
           "Orçamento de venda não cadastrado. Tente outro código.",
           {{"situacao", true, "C", "O orçamento de venda de código ",
             " está cancelado um orçamento de venda cancelado não pode ser impresso."},
            {"situacao", true, "T", "O orçamemto de venda de código ",
             " foi transformado em venda, um orçamento de venda transformado em venda não pode "
             "ser impresso."}},
           [](qint64 id) { RelatoriosOrcamentosVendas().GeraOrcamentoVenda(id); }}) {
    setObjectName(QStringLiteral("fPreparaImpressaoOrcamentoVenda"));
}

// Follows the quote's rules, with C and T refused, but reads vendas_consignadas and prints through
// its own report object. The letters belong to each table's situacao, so a new state has to be
// considered in each screen separately.
TfPreparaImpressaoVendaConsignada::TfPreparaImpressaoVendaConsignada(QWidget* parent)
    : TfPreparaImpressao(
          parent,
          {"Impressão da Venda Consignada",
           "Código da Venda Consignada:",
           "SELECT id_venda_consignada, situacao FROM vendas_consignadas WHERE codigo = :codigo ",
           "Preencha o código da venda consignada e tente novamente.",
           "Venda consignada não cadastrada. Tente outro código.",
           {{"situacao", true, "C", "A venda consignada de código ",
             " está cancelada uma venda consignada cancelada não pode ser impressa."},
            {"situacao", true, "T", "A venda consignada de código ",
             " foi transformada em venda, uma venda consignada transformada em venda não pode ser "
             "impressa."}},
           [](qint64 id) { RelatoriosVendasConsignadas().ImprimeVendaConsignada(id); }}) {
    setObjectName(QStringLiteral("fPreparaImpressaoVendaConsignada"));
}

// Prints straight from the code, without opening the options dialog, so the contents are fixed
// here and do not follow the boxes the user last left in that dialog. Only a cancelled order has a
// refusal.
TfPreparaImpressaoOrdemServicos::TfPreparaImpressaoOrdemServicos(QWidget* parent)
    : TfPreparaImpressao(
          parent, {"Preencha com o código da ordem de serviço e clique em confirmar",
                   "Código da Ordem de Serviço:",
                   "SELECT id_ordem_servicos, situacao FROM ordens_servicos WHERE codigo = :codigo",
                   "Preencha o código da ordem de serviço e tente novamente.",
                   "Ordem de serviços não cadastrada. Tente outro código.",
                   {{"situacao", true, "C", "A ordem de serviços de código ",
                     " está cancelada, uma ordem de servicos cancelada não pode ser impressa."}},
                   [](qint64 id) {
                       // One reference serves both steps, so the mode is set on the same object
                       // that prints.
                       TfRelatoriosOrdensServicos& f = RelatoriosOrdensServicos();
                       f.Operacao = QStringLiteral("Menu");
                       // Same arguments as the comprovante hook set in RegistraTelas: values,
                       // customer data and fixed notes on, internal notes off. Keep the two in
                       // step if a reprint should match the first receipt.
                       f.GeraComprovanteOrdemServico(id, true, true, true, false, QString());
                   }}) {
    setObjectName(QStringLiteral("fPreparaImpressaoOrdemServicos"));
}

// The service order's counterpart of TfPreparaImpressaoCarne, with the same three rules over
// ordens_servicos. The query is split into two literals that the compiler joins, so the space
// ending the first one is what separates the table name from WHERE.
TfPreparaImpressaoCarneOS::TfPreparaImpressaoCarneOS(QWidget* parent)
    : TfPreparaImpressao(
          parent,
          {"Digite o Código da Ordem de Serviços",
           "Código da Ordem de Serviços:",
           "SELECT id_ordem_servicos, situacao, forma_pagamento FROM ordens_servicos "
           "WHERE codigo = :codigo",
           "Preencha o código da ordem de serviços e tente novamente.",
           "Ordem de serviços não cadastrada. Tente outro código.",
           {{"situacao", true, "C", "A ordem de serviços de código ",
             " está cancelada, uma ordem de serviços cancelada não pode gerar um carnê para "
             "impressão."},
            {"situacao", true, "A", "A ordem de serviços de código ",
             " está em aberto, uma ordem de serviços em aberto não pode gerar um carnê."},
            {"forma_pagamento", false, nullptr, "A ordem de serviços de código ",
             " não foi finalizada a prazo somente ordens de serviços finalizadas a prazo podem "
             "gerar um carnê.",
             [](const QString& letra) {
                 // Looks the letter up in the service orders' own finishing set, not the sales
                 // one, so a payment form must have instalments there to allow a booklet here.
                 return pagamento::ComParcelas(FinalizacaoOrdemServicos(), letra) != nullptr;
             }}},
           [](qint64 id) { RelatoriosOrdensServicos().GeraCarne(id); }}) {
    setObjectName(QStringLiteral("fPreparaImpressaoCarneOS"));
}

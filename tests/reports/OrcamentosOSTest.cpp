#include <gtest/gtest.h>

#include <iostream>

#include "core/ambiente/Decimais.h"
#include "core/ambiente/OrdemServico.h"
#include "core/controls/EditZk.h"
#include "reports/road/Relatorio.h"
#include "reports/service_orders/uRelatoriosOrcamentosOS.h"
#include "tests/reports/Previa.h"
#include "tests/reports/Recibos.h"

using namespace test;
using relatorio::Dialogo;

namespace {

struct OrcamentoOS {
    qint64 id = 1, codigo = 701;
    const char* data = "2026-12-10";
    const char* validade = "2027-01-09";
    int prazo = 5;
    const char* situacao = "A";
    const char *descrpp = "P", *descontop = "0", *descrps = "P", *descontos = "0";
    const char* total = "0";
    qint64 cliente = 0, vendedor = 0, os = 0;
    const char* observacoes = nullptr;
    const char* condicoes = nullptr;
};

// The receipts' ground (customer 7 code 12, seller 3 code 5, products 1 and 2) with two services,
// the five captions of the extra fields and the quote printout and lists registered.
class OrcamentosOS : public RecibosTeste {
protected:
    void SetUp() override {
        RecibosTeste::SetUp();
        relatorio::LimpaRotinas();
        RegistraRelatoriosOrcamentosOS();
        AmbDecimais().AMB_ServicoQuantidadeDisplayFormat = core::RetornaFormatoQuantidade(2);
        AmbOrdemServico().AMB_OrdemServico_LabelCampo1 = S("Aparelho");
        AmbOrdemServico().AMB_OrdemServico_LabelCampo2 = S("Marca");
        AmbOrdemServico().AMB_OrdemServico_LabelCampo3 = S("Série");
        AmbOrdemServico().AMB_OrdemServico_LabelCampo4 = S("Defeito");
        AmbOrdemServico().AMB_OrdemServico_LabelCampo5 = QString();
        exec(
            "INSERT INTO servicos (id_servico, codigo, descricao, unidade, observacoes) VALUES "
            "(1, 31, 'MÃO DE OBRA TÉCNICA', 'HR', 'Garantia de 90 dias.')");
        exec(
            "INSERT INTO servicos (id_servico, codigo, descricao, unidade) VALUES "
            "(2, 32, 'LIMPEZA', 'UN')");
    }
    void TearDown() override {
        relatorio::LimpaRotinas();
        RecibosTeste::TearDown();
    }
    static db::Value nulo(qint64 x) { return x ? db::Value(x) : db::Value(); }
    static db::Value texto(const char* t) {
        return t ? db::Value(QString::fromUtf8(t)) : db::Value();
    }
    static void orcamento(const OrcamentoOS& o) {
        insere("orcamentos_ordens_servicos",
               {{"id_orcamento_ordem_servicos", o.id},
                {"codigo", o.codigo},
                {"data", QDate::fromString(QLatin1String(o.data), Qt::ISODate)},
                {"validade", QDate::fromString(QLatin1String(o.validade), Qt::ISODate)},
                {"prazo", o.prazo},
                {"situacao", texto(o.situacao)},
                {"descrpp", texto(o.descrpp)},
                {"descontop", C(o.descontop)},
                {"descrps", texto(o.descrps)},
                {"descontos", C(o.descontos)},
                {"total", C(o.total)},
                {"campo1", texto("TELEVISÃO 42\"")},
                {"campo2", texto("SEMP")},
                {"campo3", texto("AB-123")},
                {"campo4", texto("NÃO LIGA")},
                {"id_cliente", nulo(o.cliente)},
                {"id_vendedor", nulo(o.vendedor)},
                {"id_ordem_servicos", nulo(o.os)},
                {"observacoes", texto(o.observacoes)},
                {"condicoes_pagamento", texto(o.condicoes)}});
    }
    static void produto(qint64 orc, qint64 id, qint64 p, const char* q, const char* v) {
        insere("produtos_orcamentos_os", {{"id_produto_orcamento_os", id},
                                          {"id_orcamento_ordem_servicos", orc},
                                          {"id_produto", p},
                                          {"quantidade", C(q)},
                                          {"valor_unitario", C(v)}});
    }
    static void servico(qint64 orc, qint64 id, qint64 s, const char* q, const char* v) {
        insere("servicos_orcamentos_os", {{"id_servico_orcamento_os", id},
                                          {"id_orcamento_ordem_servicos", orc},
                                          {"id_servico", s},
                                          {"quantidade", C(q)},
                                          {"valor_unitario", C(v)}});
    }
    static void ordem(qint64 id, qint64 codigo) {
        insere("ordens_servicos", {{"id_ordem_servicos", id}, {"codigo", codigo}});
    }
    void tamanho(const char* valor) {
        banco.folder().write(
            QStringLiteral("configimp.INI"),
            QByteArray("[ORCAMENTO_OS]\r\nTAMANHO_IMPRESSAO_ORC=") + valor + "\r\n");
    }
    report::PreparedReport imprime(qint64 id, const char* tam) {
        tamanho(tam);
        return previa([&] { RelatoriosOrcamentosOS().GeraOrcamentoOS(id); });
    }
    // Products 123,45 (one line) and services 50,00 (two lines), with everyone and every note.
    void completo(OrcamentoOS o = {}) {
        o.cliente = 7, o.vendedor = 3;
        o.observacoes = "Aparelho deixado sem o controle remoto.";
        o.condicoes = "50% na aprovação e o restante na entrega.";
        orcamento(o);
        produto(o.id, 1, 1, "1", "123.45");
        servico(o.id, 1, 1, "1.5", "20");
        servico(o.id, 2, 2, "1", "20");
    }
    static relatorio::Parametros cliente(const char* codigo, const char* nome = "JOÃO DA SILVA") {
        relatorio::Parametros p;
        p.codigo = QLatin1String(codigo);
        p.nome = QString::fromUtf8(nome);
        return p;
    }
};

}  // namespace

// The total lines of each size from the lines and the two discounts: a percentage kept at four
// places (10 % of 123,45 is 12,345) and only the display rounding; without discounts one line.
TEST_F(OrcamentosOS, TotalsOfEverySize) {
    struct Caso {
        const char *tamanho, *descrpp, *descontop, *descrps, *descontos;
        std::vector<std::pair<const char*, const char*>> linhas;  // memo, text; the rest empty
    } casos[] = {
        {"A4",
         "P",
         "10",
         "R",
         "0",
         {{"lbTotalP", "Valor Total dos Produtos: R$ 123,45"},
          {"lbTotalS", "Valor Total dos Serviços:R$ 50,00"},
          {"lbTotalDescontoP", "Valor Total dos Descontos nos Produtos:R$ 12,35"},
          {"lbTotalDescontoS", "Valor Total dos Descontos nos Serviços:R$ 0,00"},
          {"lbTotal", "Valor Total sem Descontos:R$ 173,45"},
          {"lbTotalComDesconto", "Valor Total com Descontos:R$ 161,11"}}},
        {"A5",
         "P",
         "0",
         "P",
         "0",
         {{"lbTotalP", "Valor Total dos Produtos: R$ 123,45"},
          {"lbTotalS", "Valor Total dos Serviços:R$ 50,00"},
          {"lbTotalDescontoS", "Valor Total:R$ 173,45"}}},
        {"48",
         "P",
         "0",
         "R",
         "5",
         {{"lbTotal1", "Valor Total dos Produtos:R$ 123,45"},
          {"lbTotal2", "Valor Total dos Servicos:R$ 50,00"},
          {"lbTotal3", "Valor Total de Descontos nos Produtos:R$ 0,00"},
          {"lbTotal4", "Valor Total de Descontos nos Serviços:R$ 5,00"},
          {"lbTotal5", "Valor Total sem Descontos:R$ 173,45"},
          {"lbTotal6", "Valor Total com Descontos:R$ 168,45"}}},
        {"40",
         "P",
         "0",
         "P",
         "0",
         {{"lbTotal1", "V.Total dos Produtos:R$ 123,45"},
          {"lbTotal2", "V.Total dos Servicos:R$ 50,00"},
          {"lbTotal3", "V.Total(Produtos + Servicos):R$ 173,45"}}},
        {"8M",
         "R",
         "3.45",
         "P",
         "10",
         {{"lbTotalP", "Valor Total dos Produtos: R$ 123,45"},
          {"lbTotalS", "Valor Total dos Serviços:R$ 50,00"},
          {"lbTotal1", "Valor Total dos Descontos nos Produtos:R$ 3,45"},
          {"lbTotal2", "Valor Total dos Descontos nos Serviços:R$ 5,00"},
          {"lbTotal3", "Valor Total sem Descontos:R$ 173,45"},
          {"lbTotal4", "Valor Total com Descontos:R$ 165,00"}}},
    };
    const char* const memos[] = {"lbTotal1",         "lbTotal2",         "lbTotal3",
                                 "lbTotal4",         "lbTotal5",         "lbTotal6",
                                 "lbTotalS",         "lbTotalP",         "lbTotal",
                                 "lbTotalDescontoP", "lbTotalDescontoS", "lbTotalComDesconto"};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tamanho);
        for (const char* t :
             {"servicos_orcamentos_os", "produtos_orcamentos_os", "orcamentos_ordens_servicos"})
            db::Query::execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        OrcamentoOS o;
        o.descrpp = c.descrpp, o.descontop = c.descontop, o.descrps = c.descrps;
        o.descontos = c.descontos, o.total = "999";
        completo(o);
        const report::PreparedReport r = imprime(1, c.tamanho);
        ASSERT_FALSE(r.isEmpty());
        for (const char* memo : memos) {
            QString esperado;
            for (const auto& [m, t] : c.linhas)
                if (QLatin1String(m) == QLatin1String(memo)) esperado = S(t);
            EXPECT_EQ(test::texto(r, memo), esperado) << memo;
        }
    }
}

// A quote longer than a page breaks with its column headings on each page and totals every line.
TEST_F(OrcamentosOS, LongQuoteBreaksPages) {
    completo();
    for (int i = 2; i <= 80; ++i) produto(1, i, 2, "1", "1.50");
    const report::PreparedReport r = imprime(1, "A4");
    ASSERT_GE(r.pageCount(), 2);
    for (int p = 0; p < r.pageCount(); ++p)
        EXPECT_FALSE(r.named(p, QStringLiteral("lbCodigoProduto")).empty() &&
                     r.named(p, QStringLiteral("lbCodigoServico")).empty())
            << p;
    EXPECT_EQ(test::texto(r, "lbTotalP"), S("Valor Total dos Produtos: R$ 241,95"));
    EXPECT_EQ(test::texto(r, "lbTotalDescontoS"), S("Valor Total:R$ 291,95"));
    EXPECT_EQ(r.named(1, QStringLiteral("lbTexto1")).size(), 0u);
}

// A size outside the five (case counts) prints nothing and says nothing; a missing or cancelled
// quote is refused with its message; the INI is read afresh at each printing.
TEST_F(OrcamentosOS, RefusalsAndSizes) {
    completo();
    for (const char* tam : {"a4", "", "80", "8m"}) {
        dialogos.clear();
        EXPECT_TRUE(imprime(1, tam).isEmpty()) << tam;
        EXPECT_TRUE(dialogos.texts().isEmpty()) << tam;
    }
    EXPECT_EQ(imprime(1, "A4").pageCount() > 0, true);
    EXPECT_FALSE(report::textLines(imprime(1, "40")).isEmpty());
    EXPECT_TRUE(imprime(99, "A4").isEmpty());
    EXPECT_EQ(dialogos.lastText(),
              S("O orçamento de ordem de serviço não foi encontrado, tente outro código."));
    exec("UPDATE orcamentos_ordens_servicos SET situacao = 'C'");
    for (const char* tam : {"A4", "48", "8M"}) {
        EXPECT_TRUE(imprime(1, tam).isEmpty());
        EXPECT_EQ(dialogos.lastText(),
                  S("O orçamento de ordem de serviços está cancelado, um orçamento de ordem de "
                    "serviços cancelado não pode ser impresso."));
    }
}

// A quote without lines still prints its bands, but no summary: no totals, no turned-into-order
// line, no signature.
TEST_F(OrcamentosOS, QuoteWithoutLines) {
    OrcamentoOS o;
    o.situacao = "T", o.os = 4, o.cliente = 7;
    o.observacoes = "Sem peças.", o.condicoes = "A combinar.";
    orcamento(o);
    ordem(4, 1504);
    exec(
        "UPDATE configuracoes_orcamentos_os SET imprimir_assinatura = 'S', "
        "imprimir_observacao_fixa = 'S', observacao_fixa = 'Validade de 30 dias.'");
    for (const char* tam : {"A4", "8M"}) {
        SCOPED_TRACE(tam);
        const report::PreparedReport r = imprime(1, tam);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(test::texto(r, "mObservacoes"), S("Sem peças."));
        EXPECT_EQ(test::texto(r, "mCondicoesPagamento"), S("A combinar."));
        EXPECT_EQ(test::texto(r, "mObservacaoFixa"), S("Validade de 30 dias."));
        if (QLatin1String(tam) == QLatin1String("A4")) {
            for (const char* m : {"lbTotalS", "lbTotalP", "lbTransformado", "mNomeAssinatura"})
                EXPECT_TRUE(test::texto(r, m).isEmpty()) << m;
        }
    }
    // The text pages print their totals band, at zero, whatever the lines.
    EXPECT_TRUE(report::textLines(imprime(1, "48"))
                    .contains(QStringLiteral("        Valor Total(Produtos + Servicos):R$ 0,00")));
}

// The turned-into-order line while the order exists; the customer's block and the signature by
// the customer and the settings.
TEST_F(OrcamentosOS, TransformedLineCustomerAndSignature) {
    OrcamentoOS o;
    o.situacao = "T", o.os = 4;
    completo(o);
    ordem(4, 1504);
    exec("UPDATE configuracoes_orcamentos_os SET imprimir_assinatura = 'S'");
    for (const char* tam : {"A4", "8M"}) {
        const report::PreparedReport r = imprime(1, tam);
        EXPECT_EQ(test::texto(r, "lbTransformado"), S("Transformado em O.S., código:1504")) << tam;
        EXPECT_EQ(test::texto(r, QLatin1String(tam) == QLatin1String("A4") ? "mNomeAssinatura"
                                                                           : "lbAssinatura"),
                  S("JOÃO DA SILVA"))
            << tam;
        EXPECT_EQ(test::texto(r, "mCNPJ"), S("123.456.789-09")) << tam;
    }
    EXPECT_FALSE(report::textLines(imprime(1, "48")).join('\n').contains("Transformado"));
    exec("DELETE FROM ordens_servicos");
    EXPECT_EQ(test::texto(imprime(1, "A4"), "lbTransformado"), QString());
    EXPECT_TRUE(imprime(1, "8M").named(0, QStringLiteral("lbTransformado")).empty());

    // Code and name only: the signature still prints.
    exec("UPDATE configuracoes_orcamentos_os SET imprimir_so_codigo_nome_cliente = 'S'");
    report::PreparedReport r = imprime(1, "A4");
    EXPECT_EQ(test::texto(r, "mNomeCliente"), S("JOÃO DA SILVA"));
    EXPECT_TRUE(r.named(0, QStringLiteral("mCNPJ")).empty());
    EXPECT_EQ(test::texto(r, "mNomeAssinatura"), S("JOÃO DA SILVA"));

    // No customer: no customer lines and no signature, even with the setting on.
    exec("UPDATE orcamentos_ordens_servicos SET id_cliente = NULL");
    for (const char* tam : {"A4", "8M"}) {
        r = imprime(1, tam);
        for (const char* m : {"lbCliente", "mCNPJ", "mNomeAssinatura", "lbAssinatura"})
            EXPECT_TRUE(r.named(0, QLatin1String(m)).empty()) << tam << m;
    }
    const QStringList l = report::textLines(imprime(1, "40"));
    EXPECT_EQ(l.filter(QStringLiteral("Cliente:")).size(), 0);
    EXPECT_FALSE(l.join('\n').contains(QLatin1String("JOAO")));
}

// The service's own notes under its line on the page when the setting asks for them.
TEST_F(OrcamentosOS, ServiceNotesBySetting) {
    completo();
    EXPECT_TRUE(test::texto(imprime(1, "A4"), "mObservacoesServico").isEmpty());
    exec("UPDATE configuracoes_orcamentos_os SET imprimir_observacoes_servico = 'S'");
    const report::PreparedReport r = imprime(1, "A4");
    EXPECT_TRUE(test::texto(r, "mObservacoesServico").contains(S("Garantia de 90 dias.")));
    EXPECT_EQ(r.named(0, QStringLiteral("mObservacoesServico")).size(), 1u);
}

// The text pages line by line as the text-mode printer gets them; the stored rows keep their
// accents.
TEST_F(OrcamentosOS, TextPagesMatchTheirGoldenText) {
    OrcamentoOS o;
    o.descontop = "10";
    completo(o);
    exec(
        "UPDATE configuracoes_orcamentos_os SET imprimir_assinatura = 'S', "
        "imprimir_observacao_fixa = 'S', "
        "observacao_fixa = 'Preços válidos até a data de validade.'");
    for (const char* tam : {"48", "40"}) {
        const QStringList linhas = report::textLines(imprime(1, tam));
        if (qEnvironmentVariableIsSet("CORVANE_MOSTRA_GOLDEN"))
            std::cout << linhas.join('\n').toStdString() << "\n=====\n";
        EXPECT_EQ(linhas, golden(QStringLiteral("orcamentoos%1.txt").arg(QLatin1String(tam))));
    }
    EXPECT_EQ(db::Query("SELECT campo4 FROM orcamentos_ordens_servicos").scalar().toString(),
              S("NÃO LIGA"));
    EXPECT_EQ(db::Query("SELECT descricao FROM servicos WHERE id_servico = 1").scalar().toString(),
              S("MÃO DE OBRA TÉCNICA"));
}

// The lists: both ends of the period, the validity order by code, the sums by situation adding
// up to the rows, the deleted order, the customer's own and the empty messages.
TEST_F(OrcamentosOS, QuoteLists) {
    orcamento({.id = 1,
               .codigo = 703,
               .data = "2026-12-31",
               .validade = "2027-01-10",
               .total = "100",
               .cliente = 7});
    orcamento({.id = 2,
               .codigo = 702,
               .data = "2026-12-01",
               .validade = "2027-01-10",
               .situacao = "C",
               .total = "50.25"});
    orcamento({.id = 3,
               .codigo = 701,
               .data = "2026-11-30",
               .validade = "2027-01-10",
               .situacao = "T",
               .total = "30",
               .cliente = 7,
               .os = 77});
    orcamento({.id = 4,
               .codigo = 704,
               .data = "2026-12-15",
               .validade = "2026-12-20",
               .situacao = "T",
               .total = "19.75",
               .cliente = 7,
               .os = 78});
    ordem(78, 1600);

    const auto data = roda("OrcamentosOSDataI", "01/12/2026", "31/12/2026");
    EXPECT_EQ(coluna(data.previa, "mCODIGO"), QStringList({"702", "704", "703"}));
    EXPECT_EQ(coluna(data.previa, "mSITUACAO_EXTENSO"),
              QStringList({"Cancelado  ", "Transf.O.S.", "Em Aberto  "}));
    EXPECT_EQ(test::texto(data.previa, "lbTitulo"),
              S("Relatório de Orçamentos de Ordens de Serviços I (Ordenado/Filtrado por Data de "
                "Emissão)"));
    EXPECT_EQ(test::texto(data.previa, "lbDatas"), S("Período: 01/12/2026 a 31/12/2026"));
    EXPECT_EQ(test::texto(data.previa, "lbTotalA"),
              S("Valor Total de Orçamentos de Ordens de Serviços em Aberto:R$ 100,00"));
    EXPECT_EQ(test::texto(data.previa, "lbTotalC"),
              S("Valor Total de Orçamentos de Ordens de Serviços Cancelados:R$ 50,25"));
    EXPECT_EQ(test::texto(data.previa, "lbTotalT"),
              S("Valor Total de Orçamentos de Ordens de Serviços Transformados em Ordens de "
                "Serviços:R$ 19,75"));

    const auto validade = roda("OrcamentosOSValidadeI", "10/01/2027", "10/01/2027");
    EXPECT_EQ(coluna(validade.previa, "mCODIGO"), QStringList({"701", "702", "703"}));

    const auto transformados =
        roda("OrcamentosOSTransformadosValidadeI", "01/12/2026", "31/01/2027");
    EXPECT_EQ(coluna(transformados.previa, "mCODIGO"), QStringList({"704", "701"}));
    EXPECT_EQ(coluna(transformados.previa, "mCODIGO_ORDEM_SERVICOS"), QStringList({"1600", ""}));
    EXPECT_EQ(test::texto(transformados.previa, "lbTotal"),
              S("Valor Total de Orçamentos Transformados em Ordens de Serviços: R$ 49,75"));

    const auto abertos = roda("OrcamentosOSAbertosDataI", "01/12/2026", "31/12/2026");
    EXPECT_EQ(test::texto(abertos.previa, "lbTotal"),
              S("Valor Total de Orçamentos de Ordem de Serviços em Aberto:R$ 100,00"));

    const auto doCliente = roda("OrcamentosOSUmClienteData", "30/11/2026", "31/12/2026",
                                Dialogo::DatasCliente, cliente("12"));
    EXPECT_EQ(coluna(doCliente.previa, "mCODIGO"), QStringList({"701", "704", "703"}));
    EXPECT_EQ(test::texto(doCliente.previa, "lbCliente"), S("Cliente: 12/JOÃO DA SILVA"));

    struct Vazio {
        const char* chave;
        Dialogo d;
        const char* codigo;
        const char* mensagem;
    } vazios[] = {
        {"OrcamentosOSCanceladosValidadeI", Dialogo::Datas, "",
         "Nenhum orçamento de ordem de serviços cancelado foi encontrado nesse período."},
        {"OrcamentosOSUmClienteData", Dialogo::DatasCliente, "99",
         "Nenhum orçamento de ordem de serviços foi encontrado nesse período com esse cliente."},
        {"OrcamentosOSCanceladosUmClienteData", Dialogo::DatasCliente, "12",
         "Nenhum orçamento de ordem de serviços cancelado foi encontrado nesse período com esse "
         "cliente."},
        {"OrcamentosOSTransformadosDataI", Dialogo::Datas, "",
         "Nenhum orçamento de ordem de serviços transformado em ordem de serviços foi "
         "encontrado nesse período."},
    };
    for (const Vazio& v : vazios) {
        const auto r = roda(v.chave, "01/01/2025", "31/01/2025", v.d, cliente(v.codigo));
        EXPECT_EQ(r.mensagens, QStringList({S(v.mensagem)})) << v.chave;
        EXPECT_EQ(r.previas, 0) << v.chave;
    }
}

// The prompt prints open quotes and quotes turned into an order, refuses cancelled ones in the
// Part's words and says so for an empty or unknown code.
TEST_F(OrcamentosOS, PrintPrompt) {
    completo({.situacao = "T"});
    orcamento({.id = 2, .codigo = 702, .situacao = "C"});
    tamanho("A4");
    TfPreparaImpressaoOrcamentoOS p;
    struct Caso {
        const char *codigo, *mensagem;
    } casos[] = {
        {"", "Preencha o código do orçamento de ordem de serviços e tente novamente."},
        {"9", "Orçamento de ordem de serviço não cadastrado. Tente outro código."},
        {"702",
         "O orçamento de ordem de serviços de código 702 está cancelado um orçamento de ordem de "
         "serviços cancelado não pode ser impresso."},
    };
    for (const Caso& c : casos) {
        p.edCodigo->setText(QLatin1String(c.codigo));
        EXPECT_TRUE(previa([&] { p.btnConfirmarClick(); }).isEmpty()) << c.codigo;
        EXPECT_EQ(dialogos.lastText(), S(c.mensagem));
    }
    p.edCodigo->setText(QStringLiteral("701"));
    EXPECT_FALSE(previa([&] { p.btnConfirmarClick(); }).isEmpty());
}

// Every key of the quote lists prepares its layout with rows.
TEST_F(OrcamentosOS, EveryKeyPreparesWithRows) {
    exec(
        "INSERT INTO clientes (id_cliente, codigo, nome) VALUES (8, 13, "
        "'MERCADO BOM PREÇO COMÉRCIO DE FERRAGENS LTDA')");
    ordem(1, 1501);
    int id = 0;
    for (const char* s : {"A", "C", "T"})
        for (qint64 c : {7, 8}) {
            ++id;
            orcamento({.id = id,
                       .codigo = 700 + id,
                       .validade = "2026-12-20",
                       .prazo = 15,
                       .situacao = s,
                       .total = "1234.56",
                       .cliente = c,
                       .os = 1});
        }
    relatorio::Parametros p = cliente("12");
    p.dataInicial = QStringLiteral("01/12/2026");
    p.dataFinal = QStringLiteral("31/12/2026");
    int chaves = 0;
    for (Dialogo d : {Dialogo::Datas, Dialogo::DatasCliente})
        for (const relatorio::Chave& k : relatorio::Chaves(d)) {
            if (!QLatin1String(k.rotina).startsWith(QLatin1String("TfRelatoriosOrcamentosOS.")))
                continue;
            ++chaves;
            const auto r = relatorio::ExecutaSemTela(d, QLatin1String(k.chave), p);
            EXPECT_EQ(r.previas, 1) << k.chave << " " << r.mensagens.join('|').toStdString();
        }
    EXPECT_EQ(chaves, 16);
}

/*
 * Checks the commission rows written when a sale or service order is finished through each payment
 * form. A table of cases drives one test: each case opens a document with the same two lines, runs
 * a payment call inside its own transaction, then compares the rows read back with pieces computed
 * here in integer arithmetic. The fixture supplies the product, service, seller, client, bank,
 * account and card rows that the calls refer to by id 1. The document's code links it to its
 * commission rows, while its id links it to the cheques and receivables.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QTime>
#include <functional>
#include <vector>

#include "core/ambiente/OrdemServico.h"
#include "documents/Documento.h"
#include "documents/Pagamentos.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "tests/sales/Vendas.h"
#include "tests/support/Gravacao.h"

using namespace test;
using db::Currency;

namespace {

using DM = TDmOrdensServicos;

// The seller's commission worked out by hand, in ten-thousandths of a real, apart from the
// program's money type.
qint64 metadeParaPar(__int128 n, __int128 d) {
    // Integer division drops the fraction, so q goes up by one when the remainder is over half, or
    // exactly half with q odd: 350/100 gives 4, but 250/100 stays 2. This holds for n ≥ 0 and d >
    // 0; a negative remainder would never round away from zero.
    __int128 q = n / d;
    const __int128 r = n % d;
    if (2 * r > d || (2 * r == d && (q & 1))) ++q;
    return qint64(q);
}
// Rounds to the cent but stays in ten-thousandths, so results can be added to and compared with
// other scaled values: 90002 becomes 900 cents, then 90000.
qint64 centavos(qint64 x) {
    return metadeParaPar(x, 100) * 100;
}
// Takes the amount as text with a decimal comma and returns ten-thousandths: "33,33" gives 333300
// and "220" gives 2200000.
qint64 dm(const char* reais) {
    return R(reais).scaled();
}

// 3 × R$ 33,33 at 3 % (2,9997) and 1 × R$ 120,01 at 5 % (6,0005): R$ 220,00 of lines whose
// seller earns R$ 9,0002, written 9,00. In a service order the first line is a product and the
// second a service.
constexpr qint64 kComissao = 90002;

// One expected row of comissoes. Down payments, advances and the cash and deposit rows carry
// situation A; cheques, instalments and card entries carry P.
struct Parte {
    const char* modulo;
    const char* valor;  // what the piece is of: the net amount for a single row
    const char* situacao;
};

// One document, the call that finishes it and the rows it must leave. The values in partes have to
// add up to base, since the rate is taken over base and the last piece is found by subtraction.
struct Caso {
    const char* nome;
    bool ordem;                // a service order, else a sale
    // Read only when ordem is true; "0" means that no advance row is inserted.
    const char* adiantamento;  // the order's advances
    std::function<void(qint64 id, db::Connection&)> grava;
    const char* base;  // what the pieces add up to: the rate is the commission × 100 / base
    std::vector<Parte> partes;  // in the order they are written
    // The rows that keep the rate with each piece, if any: their table and tag.
    const char* taxaEm;
};

class ComissaoFinalizacao : public VendasTeste {
protected:
    // The base fixture is set up first, then the rows every case shares. Changing a price or a
    // rate here changes the commission, so kComissao and the amounts in the cases would have to
    // follow.
    void SetUp() override {
        VendasTeste::SetUp();
        AmbOrdemServico().AMB_OrdemServico_DeixarVenderSemEstoque = true;
        produto(1, "100", "33,33", "3");
        produto(2, "100", "120,01", "5");
        // Same price and rate as product 2, so the second line earns 6,0005 whether it is a sale's
        // product or an order's service, and one kComissao serves both kinds.
        db::Query::execute(QStringLiteral(
            "INSERT INTO servicos (id_servico, codigo, descricao, valor, unidade, comissao, "
            "ativo_inativo_bloqueado) VALUES (1, 1, 'SERVICO', 120.01, 'UN', 5, 'A')"));
        vendedor(1, 1);
        cliente(1, 1);
        db::Query::execute(
            QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO')"));
        db::Query::execute(QStringLiteral(
            "INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (1, 1, 'CONTA', 0)"));
        // The zero fees keep the card's cost out of the amounts, and the limit of 12 instalments
        // covers the 2 and 3 used by the cases.
        db::Query::execute(QStringLiteral(
            "INSERT INTO cartoes (id_cartao, nome, tarifa_r, tarifa_p, nro_max_parcelas, "
            "dividir_tarifa, quitar, ai, local_credito) VALUES (1, 'VISA', 0, 0, 12, 'S', 'N', "
            "'A', 'CAI')"));
    }

    // Writes a document in situation A with its two lines, commits it and returns the id that the
    // payment call and the receivables query need. The caller passes a different codigo each time.
    static qint64 documentoAberto(const Caso& k, qint64 codigo) {
        test::GravacaoAberta t;
        const documento::Definicao& d = k.ordem ? DM::Produtos() : TDmVendas::Documento();
        const qint64 id = documento::InsereCabecalho(d, codigo,
                                                     {{"situacao", QStringLiteral("A")},
                                                      {"id_vendedor", 1},
                                                      {"id_cliente", 1},
                                                      {"data", QDate(2026, 3, 10)}},
                                                     {});
        if (k.ordem) {
            DM::GravarProdutoOrdemServicos(id, codigo, 1, R("3"), R("33,33"));
            DM::GravarServico(id, codigo, 1, R("1"), R("120,01"));
            // The order's id doubles as the advance's own key, which works because an order gets
            // at most one advance here. The total is stored after the insert, once the row exists.
            if (R(k.adiantamento) > Currency()) {
                db::Query::execute(
                    QStringLiteral("INSERT INTO adiantamentos_ordens_servicos "
                                   "(id_adiantamento_ordem_servicos, id_ordem_servicos, data, "
                                   "forma_recebimento, valor) VALUES (:id, :id, '2026-03-10', "
                                   "'DIN', :v)"),
                    {{QStringLiteral("id"), id}, {QStringLiteral("v"), R(k.adiantamento)}});
                DM::GravaTotalAdiantamentos(id);
            }
        } else {
            // Line ids come from the code, ten apart per document, so they never meet: code 101
            // gives 1011 and 1012, code 102 gives 1021 and 1022.
            TfDadosVendas::GravarItemVenda(id, codigo * 10 + 1, 1, R("3"), R("33,33"));
            TfDadosVendas::GravarItemVenda(id, codigo * 10 + 2, 2, R("1"), R("120,01"));
        }
        t.commit();
        return id;
    }
};

// A discount of a fixed amount: 20 off 220 leaves 200.
finalizacao::Desconto reais(const char* v) {
    return {QStringLiteral("R"), R(v)};
}
// A discount in percent: 10 off 220 leaves 198.
finalizacao::Desconto porcento(const char* v) {
    return {QStringLiteral("P"), R(v)};
}

// Builds one cheque per amount, all on bank 1 and with the same date in both date fields. The
// number is taken before the push, so the cheques are numbered from 1 in the order given.
std::vector<ChequeRecebido> cheques(std::initializer_list<const char*> valores) {
    std::vector<ChequeRecebido> r;
    for (const char* v : valores) {
        ChequeRecebido ch;
        ch.idBanco = 1;
        ch.data = ch.bomPara = QDate(2026, 4, 10);
        ch.valor = R(v);
        ch.numero = QString::number(r.size() + 1);
        r.push_back(ch);
    }
    return r;
}

// comJuros includes the down payment and the interest but not an order's advances: a down payment
// of 50 and three instalments of 51 make 203.
pagamento::PrazoPedido prazo(qint64 id, const char* total, finalizacao::Desconto d,
                             const char* entrada, const char* comJuros,
                             std::initializer_list<const char*> parcelas) {
    pagamento::PrazoPedido p;
    p.idDocumento = id;
    p.total = R(total);
    p.desconto = d;
    p.entrada = R(entrada);
    p.valorTotalJuros = R(comJuros);
    p.dias = 30;
    int k = 0;
    // Instalments fall on the 10th of successive months from April 2026, so the list can hold nine
    // at most before the month passes December.
    for (const char* v : parcelas) p.parcelas.push_back({QDate(2026, 4 + k++, 10), R(v)});
    return p;
}

// A service order's products (R$ 99,99) and services (R$ 120,01) with their discounts, finished
// on 12/03/2026 with the advances the order holds.
finalizacao::Complemento servicos(finalizacao::Desconto d = {}) {
    return {{R("120,01"), d}, {QDate(2026, 3, 12), QTime(10, 0)}};
}

// Every kind by every payment form, with and without a discount, with interest and with the
// advances of a service order: the commission is the lines' before the discounts, written whole
// by the cash and bank forms; the split forms give each piece the rate (commission × 100 / what
// the pieces add up to, four decimals) of its amount to the cent, the last piece what is left of
// the whole, and keep the rate with each receivable and cheque.
TEST_F(ComissaoFinalizacao, EveryKindAndPaymentFormPaysTheLinesCommission) {
    const auto vd = &FinalizacaoVenda;
    const auto os = &FinalizacaoOrdemServicos;
    const Caso casos[] = {
        // Sales.
        {"venda a vista",
         false,
         "0",
         [&](qint64 id, db::Connection& c) {
             // The total handed over is the one before the discount, which travels separately; the
             // expected row holds the net amount.
             pagamento::GravaVista(vd(), {id, R("220")}, c);
         },
         "220",
         {{"VVIST", "220", "A"}},
         nullptr},
        {"venda a vista com desconto",
         false,
         "0",
         [&](qint64 id, db::Connection& c) {
             pagamento::GravaVista(vd(), {id, R("220"), reais("20")}, c);
         },
         "200",
         {{"VVIST", "200", "A"}},
         nullptr},
        {"venda por depósito com desconto",
         false,
         "0",
         [&](qint64 id, db::Connection& c) {
             pagamento::GravaDeposito(vd(), {id, R("220"), porcento("10"), QDate(2026, 3, 11), 1},
                                      c);
         },
         "198",
         {{"VDEPO", "198", "A"}},
         nullptr},
        {"venda com cheques",
         false,
         "0",
         [&](qint64 id, db::Connection& c) {
             pagamento::GravaCheque(vd(), {id, R("220"), {}, R("20"), cheques({"100", "100"})}, c);
         },
         "220",
         {{"VCHEQ", "20", "A"}, {"CHERE", "100", "P"}, {"CHERE", "100", "P"}},
         "cheques_recebidos WHERE modulo = 'VCHEQ'"},
        {"venda com cheques e desconto",
         false,
         "0",
         [&](qint64 id, db::Connection& c) {
             pagamento::GravaCheque(
                 vd(), {id, R("220"), reais("20"), {}, cheques({"66,67", "66,67", "66,66"})}, c);
         },
         "200",
         {{"CHERE", "66,67", "P"}, {"CHERE", "66,67", "P"}, {"CHERE", "66,66", "P"}},
         "cheques_recebidos WHERE modulo = 'VCHEQ'"},
        {"venda a prazo",
         false,
         "0",
         [&](qint64 id, db::Connection& c) {
             pagamento::GravaPrazo(vd(), prazo(id, "220", {}, "20", "220", {"100", "100"}), c);
         },
         "220",
         {{"VPRAZ", "20", "A"}, {"CRECE", "100", "P"}, {"CRECE", "100", "P"}},
         "contas_receber WHERE modulo = 'VPRAZ'"},
        {"venda a prazo com juros",
         false,
         "0",
         [&](qint64 id, db::Connection& c) {
             // Interest raises the base, not the commission: 9,0002 × 100 / 231 gives a rate of
             // 3,8962, and each 77 earns 3,00, still 9,00 in all.
             pagamento::GravaPrazo(vd(), prazo(id, "220", {}, "0", "231", {"77", "77", "77"}), c);
         },
         "231",
         {{"CRECE", "77", "P"}, {"CRECE", "77", "P"}, {"CRECE", "77", "P"}},
         "contas_receber WHERE modulo = 'VPRAZ'"},
        {"venda a prazo com desconto e juros",
         false,
         "0",
         [&](qint64 id, db::Connection& c) {
             // 220 less 20 less the 50 paid down leaves 150; with 3 of interest that is 153, three
             // instalments of 51. The base is 50 + 153 = 203.
             pagamento::GravaPrazo(
                 vd(), prazo(id, "220", reais("20"), "50", "203", {"51", "51", "51"}), c);
         },
         "203",
         {{"VPRAZ", "50", "A"}, {"CRECE", "51", "P"}, {"CRECE", "51", "P"}, {"CRECE", "51", "P"}},
         "contas_receber WHERE modulo = 'VPRAZ'"},
        {"venda com cartão",
         false,
         "0",
         [&](qint64 id, db::Connection& c) {
             pagamento::GravaCartao(vd(),
                                    {.idDocumento = id,
                                     .total = R("220"),
                                     .idCartao = 1,
                                     .numeroParcelas = 2,
                                     .valorTotal = R("220")},
                                    c);
         },
         "220",
         {{"LANCA", "110", "P"}, {"LANCA", "110", "P"}},
         nullptr},
        {"venda com cartão, desconto e juros",
         false,
         "0",
         [&](qint64 id, db::Connection& c) {
             // Each card entry is valorTotal less the down payment, split by the number of
             // instalments: (204 − 24) / 3 = 60.
             pagamento::GravaCartao(vd(),
                                    {.idDocumento = id,
                                     .total = R("220"),
                                     .desconto = porcento("10"),
                                     .idCartao = 1,
                                     .numeroParcelas = 3,
                                     .juros = R("2"),
                                     .entrada = R("24"),
                                     .valorTotal = R("204")},
                                    c);
         },
         "204",
         {{"VCART", "24", "A"}, {"LANCA", "60", "P"}, {"LANCA", "60", "P"}, {"LANCA", "60", "P"}},
         nullptr},
        // Service orders: 10 % off the products (89,99) and R$ 10,00 off the services (110,01)
        // leave R$ 200,00.
        {"ordem a vista",
         true,
         "0",
         [&](qint64 id, db::Connection& c) {
             // An order passes only its products' total here; the services' 120,01 comes through
             // servicos(), and the two make the 220 of the base.
             pagamento::GravaVista(os(), {id, R("99,99")}, c, servicos());
         },
         "220",
         {{"OSVIS", "220", "A"}},
         nullptr},
        {"ordem a vista com descontos e adiantamento",
         true,
         "50",
         [&](qint64 id, db::Connection& c) {
             // In the cash and deposit forms the advance gets no row of its own: the single row
             // covers the whole net 200, the 50 already advanced included.
             pagamento::GravaVista(os(), {id, R("99,99"), porcento("10")}, c,
                                   servicos(reais("10")));
         },
         "200",
         {{"OSVIS", "200", "A"}},
         nullptr},
        {"ordem por depósito com descontos e adiantamento",
         true,
         "30",
         [&](qint64 id, db::Connection& c) {
             pagamento::GravaDeposito(os(), {id, R("99,99"), porcento("10"), QDate(2026, 3, 13), 1},
                                      c, servicos(reais("10")));
         },
         "200",
         {{"OSDEP", "200", "A"}},
         nullptr},
        {"ordem com cheques e adiantamento",
         true,
         "20",
         [&](qint64 id, db::Connection& c) {
             // The advance comes first, under module OS, apart from a down payment, which would
             // carry OSCHE: 20 + 100 + 100 = 220.
             pagamento::GravaCheque(os(), {id, R("99,99"), {}, {}, cheques({"100", "100"})}, c,
                                    servicos());
         },
         "220",
         {{"OS", "20", "A"}, {"CHERE", "100", "P"}, {"CHERE", "100", "P"}},
         "cheques_recebidos WHERE modulo = 'OSCHE'"},
        {"ordem com cheques e descontos",
         true,
         "0",
         [&](qint64 id, db::Connection& c) {
             pagamento::GravaCheque(
                 os(), {id, R("99,99"), porcento("10"), R("20"), cheques({"90", "90"})}, c,
                 servicos(reais("10")));
         },
         "200",
         {{"OSCHE", "20", "A"}, {"CHERE", "90", "P"}, {"CHERE", "90", "P"}},
         "cheques_recebidos WHERE modulo = 'OSCHE'"},
        {"ordem a prazo com descontos",
         true,
         "0",
         [&](qint64 id, db::Connection& c) {
             pagamento::GravaPrazo(os(),
                                   prazo(id, "99,99", porcento("10"), "20", "200", {"90", "90"}), c,
                                   servicos(reais("10")));
         },
         "200",
         {{"OSPRA", "20", "A"}, {"CRECE", "90", "P"}, {"CRECE", "90", "P"}},
         "contas_receber WHERE modulo = 'OSPRA'"},
        {"ordem a prazo com adiantamento e juros",
         true,
         "40",
         [&](qint64 id, db::Connection& c) {
             // 220 less the advance of 40 leaves 180, and 6 of interest makes 186, three times 62.
             // The base adds the advance back: 186 + 40 = 226.
             pagamento::GravaPrazo(os(), prazo(id, "99,99", {}, "0", "186", {"62", "62", "62"}), c,
                                   servicos());
         },
         "226",
         {{"OS", "40", "A"}, {"CRECE", "62", "P"}, {"CRECE", "62", "P"}, {"CRECE", "62", "P"}},
         "contas_receber WHERE modulo = 'OSPRA'"},
        {"ordem com cartão",
         true,
         "0",
         [&](qint64 id, db::Connection& c) {
             pagamento::GravaCartao(os(),
                                    {.idDocumento = id,
                                     .total = R("99,99"),
                                     .idCartao = 1,
                                     .numeroParcelas = 2,
                                     .valorTotal = R("220")},
                                    c, servicos());
         },
         "220",
         {{"LANCA", "110", "P"}, {"LANCA", "110", "P"}},
         nullptr},
        {"ordem com cartão, descontos, adiantamento e juros",
         true,
         "20",
         [&](qint64 id, db::Connection& c) {
             // The net 200 less the advance of 20 and the down payment of 10 leaves 170, and 10 of
             // interest makes 180, three entries of 60. valorTotal is 180 + 10 = 190, and the base
             // adds the advance: 210.
             pagamento::GravaCartao(os(),
                                    {.idDocumento = id,
                                     .total = R("99,99"),
                                     .desconto = porcento("10"),
                                     .idCartao = 1,
                                     .numeroParcelas = 3,
                                     .juros = R("2"),
                                     .entrada = R("10"),
                                     .valorTotal = R("190")},
                                    c, servicos(reais("10")));
         },
         "210",
         {{"OS", "20", "A"},
          {"OSCAR", "10", "A"},
          {"LANCA", "60", "P"},
          {"LANCA", "60", "P"},
          {"LANCA", "60", "P"}},
         nullptr},
    };
    qint64 codigo = 100;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        ++codigo;
        const qint64 id = documentoAberto(k, codigo);
        {
            // The scope ends the transaction before the rows are read back.
            test::GravacaoAberta t;
            k.grava(id, t.connection());
            t.commit();
        }
        // The rate in percent, in ten-thousandths: for a base of 220, 90002 × 100 × 10000 /
        // 2200000 = 40910, that is 4,0910. It starts from the unrounded 9,0002, not from 9,00.
        const qint64 taxa = metadeParaPar(__int128(kComissao) * 100 * Currency::Scale, dm(k.base));
        QStringList esperado;
        qint64 dado = 0;
        for (size_t i = 0; i < k.partes.size(); ++i) {
            const Parte& x = k.partes[i];
            // Each piece is rounded to four decimals, then to the cent; the last takes the
            // remainder so that the sum stays 9,00. At 4,0910, a piece of 20 earns 0,8182, written
            // 0,82, the first 100 earns 4,09 and the last gets 9,00 − 4,91 = 4,09. A lone piece
            // takes it all.
            const qint64 valor =
                i + 1 == k.partes.size()
                    ? centavos(kComissao) - dado
                    : centavos(metadeParaPar(__int128(dm(x.valor)) * taxa, 100 * Currency::Scale));
            dado += valor;
            esperado << QStringLiteral("%1|%2|%3|%4")
                            .arg(QLatin1String(x.modulo), QLatin1String(x.situacao))
                            .arg(valor)
                            .arg(dm(x.valor));
        }
        // Rows are read in id order and compared as whole lists, so a row too many, one absent or
        // two swapped fail the case as a wrong amount does.
        QStringList escrito;
        db::Query q(
            QStringLiteral("SELECT modulo, situacao, valor, valor_total FROM comissoes "
                           "WHERE documento = :doc ORDER BY id_comissao"));
        q.bind(QStringLiteral("doc"), QString::number(codigo));
        q.exec();
        while (q.next())
            escrito << QStringLiteral("%1|%2|%3|%4")
                           .arg(q.value(0).toString().trimmed(), q.value(1).toString())
                           .arg(q.value(2).toCurrency().scaled())
                           .arg(q.value(3).toCurrency().scaled());
        q.close();
        EXPECT_EQ(escrito, esperado);
        if (k.taxaEm) {
            // taxaEm already holds a WHERE, hence the AND. DISTINCT folds the rows into one value
            // only if they all keep the same rate. The fraction is padded to four digits, so 40910
            // reads 4,0910 and not 4,910.
            EXPECT_EQ(linhas(QStringLiteral("SELECT DISTINCT comissao FROM %1 AND id_modulo = %2")
                                 .arg(QLatin1String(k.taxaEm))
                                 .arg(id)),
                      QStringLiteral("%1,%2")
                          .arg(taxa / Currency::Scale)
                          .arg(taxa % Currency::Scale, 4, 10, QLatin1Char('0')));
        }
    }
}

}  // namespace

// The bank slip ("Boleto") and the post-dated cheque ("Cheque Pré") declared beside the
// program's own forms: their rows are guarded by the receivables and received-cheques lists
// as the built-in forms' are, and the sale's receipt and booklet list them as the built-in ones'.
#include <QDialog>
#include <optional>

#include "core/controls/BitBtnZk.h"
#include "documents/Pagamentos.h"
#include "documents/TelasFinalizacao.h"
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "finance/cheques_cards/uManutChequesRecebidos.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "finance/receivables/uManutContasReceber.h"
#include "platform/db/DataSet.h"
#include "platform/report/TextPage.h"
#include "tests/declared_forms/Declaradas.h"
#include "tests/reports/Recibos.h"

using namespace test;

namespace {

using declaradas::kBoleto;
using declaradas::kPre;

class FormasCredito : public RecibosTeste {
protected:
    void SetUp() override {
        ASSERT_TRUE(declaradas::Declaradas());
        RecibosTeste::SetUp();
        semLogin.emplace();
    }
    void TearDown() override {
        semLogin.reset();
        RecibosTeste::TearDown();
    }
    // A finished sale 1 in `forma` with three instalments or two cheques under `modulo`.
    void vendaCom(const char* forma, const char* modulo) {
        exec("DELETE FROM contas_receber");
        exec("DELETE FROM cheques_recebidos");
        exec("DELETE FROM itens_vendas");
        exec("DELETE FROM vendas");
        Venda v;
        v.situacao = "F", v.forma = forma, v.valorTotal = "90", v.entrada = "30", v.parcelas = 3;
        v.cliente = 7;
        venda(v);
        item(1, 1, 1, "3", "30");
        for (int n = 1; n <= 3; ++n) {
            parcela(1, n, n, 3, qPrintable(QStringLiteral("10/%1/2027").arg(n, 2, 10, QChar('0'))),
                    "20");
            if (n <= 2)
                cheque(1, n, qPrintable(QStringLiteral("10/0%1/2027").arg(n)),
                       qPrintable(QStringLiteral("00010%1").arg(n)), "30");
        }
        // The fixture writes the built-in tags; the sale keeps the rows of its form's kind.
        const bool parcelas = *forma == 'P' || *forma == 'B';
        exec(parcelas ? "DELETE FROM cheques_recebidos" : "DELETE FROM contas_receber");
        db::Query::execute(QStringLiteral("UPDATE %1 SET modulo = :m")
                               .arg(parcelas ? "contas_receber" : "cheques_recebidos"),
                           {{QStringLiteral("m"), QString::fromLatin1(modulo)}});
    }
    // What the sale's receipt in every size and its booklet print, item by item, the form's own
    // name aside: its lines in `forma`.
    QStringList impressos(QString* forma) {
        QStringList l;
        forma->clear();
        auto le = [&](const report::PreparedReport& r) {
            for (const report::PreparedPage& p : r.pages)
                for (const report::Item& i : p.items) {
                    if (i.name.contains(QLatin1String("FormaPagamento"))) {
                        *forma += i.text + QLatin1Char('|');
                        continue;
                    }
                    // The moment it was printed differs from one print to the next.
                    if (!i.name.contains(QLatin1String("Impressao")))
                        l << i.name + QLatin1Char(':') + i.text;
                }
        };
        for (const char* tam : {"A4", "A5", "8M", "48", "40"}) {
            const report::PreparedReport r = comprovante(1, tam);
            EXPECT_FALSE(r.isEmpty()) << tam;
            le(r);
        }
        dialogos.clear();
        le(previa([] { RelatoriosVendas().GeraCarne(1); }));
        l << dialogos.texts();
        return l;
    }
    std::optional<test::LoginDesligado> semLogin;
};

}  // namespace

// The declared forms' receipts and booklet print their instalments and cheques as the built-in
// forms' do, word for word but the form's name: the booklet prints for the instalment form and
// is refused for the cheque form.
TEST_F(FormasCredito, ReceiptAndBookletListTheDeclaredFormsRows) {
    QString nome;
    vendaCom("P", "VPRAZ");
    const QStringList prazo = impressos(&nome);
    vendaCom("B", "VBOLE");
    const QStringList boleto = impressos(&nome);
    EXPECT_TRUE(nome.contains(QStringLiteral("Boleto"))) << nome.toStdString();
    EXPECT_EQ(boleto, prazo);
    EXPECT_TRUE(boleto.contains(QStringLiteral("mVencimento1:10/03/2027"))) << "no booklet";
    EXPECT_TRUE(boleto.join('\n').contains(QStringLiteral("Parcelas:3"))) << "no instalments";

    vendaCom("C", "VCHEQ");
    const QStringList cheque = impressos(&nome);
    vendaCom("K", "VCHPR");
    const QStringList pre = impressos(&nome);
    EXPECT_TRUE(nome.contains(QString::fromUtf8("Cheque Pré"))) << nome.toStdString();
    // The sale receipt lists its cheques in the order the database reads them (its query has
    // no order), which the rows' rewriting above may change: the same lines, in any order.
    const auto ordenadas = [](QStringList l) {
        l.sort();
        return l;
    };
    EXPECT_EQ(ordenadas(pre), ordenadas(cheque));
    EXPECT_TRUE(pre.join('\n').contains(QStringLiteral("000102"))) << "no cheques";
    EXPECT_TRUE(pre.last().contains(QString::fromUtf8("não foi finalizada a prazo")));
}

// An instalment or cheque a declared form left for a sale or an order is not deleted apart from
// its document, with the built-in forms' words.
TEST_F(FormasCredito, ListsRefuseDeletingTheirRowsApartFromTheDocument) {
    exec("INSERT INTO vendas (id_venda, codigo) VALUES (5, 123)");
    exec("INSERT INTO ordens_servicos (id_ordem_servicos, codigo) VALUES (6, 456)");
    const struct {
        const char* modulo;
        int documento;
        bool cheque;
        const char* mensagem;
    } casos[] = {
        {"VBOLE", 5, false,
         "Para excluir esse lançamento exclua a venda vinculada a esse lançamento. A venda "
         "vinculada a esse lançamento é a venda de código 123"},
        {"OSBOL", 6, false,
         "Para excluir esse lançamento exclua a ordem de serviços vinculada a esse lançamento. A "
         "ordem de serviços vinculada a esse lançamento é a ordem de serviços de código 456"},
        {"VCHPR", 5, true, "O cheque foi gerado através da venda de código 123 "},
        {"OSCHP", 6, true, "O cheque foi gerado através da ordem de serviços de código 456 "},
    };
    int id = 0;
    for (const auto& c : casos) {
        ++id;
        db::Query::execute(
            c.cheque ? QStringLiteral("INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, "
                                      "data, bom_para, id_banco, valor, situacao, titular, "
                                      "modulo, id_modulo) VALUES (:id, :id, CURRENT_DATE, "
                                      "CURRENT_DATE, 1, 100, 'A', 'JOSE', :m, :d)")
                     : QStringLiteral("INSERT INTO contas_receber (id_conta_receber, lancamento, "
                                      "data_emissao, data_vencimento, valor, situacao, "
                                      "valor_recebido, id_cliente, modulo, id_modulo) VALUES "
                                      "(:id, :id, CURRENT_DATE, CURRENT_DATE + 5, 100, 'A', 0, "
                                      "7, :m, :d)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("m"), QString::fromLatin1(c.modulo)},
             {QStringLiteral("d"), c.documento}});
    }
    // Each list's "Excluir" on each of its rows.
    auto exclui = [&](auto& lista, db::DataSet& ds, const char* chave, bool cheques) {
        dialogos.onModal([&](QDialog&) {
            int i = 0;
            for (const auto& c : casos) {
                ++i;
                if (c.cheque != cheques) continue;
                SCOPED_TRACE(c.modulo);
                ASSERT_TRUE(ds.locate(QLatin1String(chave), i));
                lista.btnExcluir->click();
                EXPECT_TRUE(dialogos.lastText().startsWith(QString::fromUtf8(c.mensagem)))
                    << dialogos.lastText().toStdString();
            }
        });
        lista.showModal();
    };
    TfManutContasReceber receber;
    exclui(receber, *DmContasReceber().CdsContasReceber, "ID_CONTA_RECEBER", false);
    TfManutChequesRecebidos cheques;
    exclui(cheques, TDmChequesRecebidos::CdsChequesRecebidos(), "ID_CHEQUE_RECEBIDO", true);
    EXPECT_EQ(db::Query(QStringLiteral("SELECT (SELECT COUNT(*) FROM contas_receber) + (SELECT "
                                       "COUNT(*) FROM cheques_recebidos) FROM rdb$database"))
                  .scalar()
                  .toInt(),
              4);
}

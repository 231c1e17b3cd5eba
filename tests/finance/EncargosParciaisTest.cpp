#include <QDate>
#include <vector>

#include "finance/receivables/Recebimento.h"
#include "platform/db/Transaction.h"
#include "tests/finance/Recebimentos.h"
#include "tests/support/Gravacao.h"

using namespace fin;
using db::Currency;
namespace rec = recebimento;

namespace {

// One receipt of a late instalment: days before today, the amount, and whether it came
// through the several-at-once receipt.
struct Passo {
    int diasAtras;
    const char* valor;
    bool varias = false;
};

struct Caso {
    const char* nome;
    std::vector<Passo> passos;
    // The instalment once the last receipt settled it, and its receipts' interest/fine parts.
    const char *recebido, *juros, *multa, *partes;
};

class EncargosParciais : public Recebimentos, public testing::WithParamInterface<Caso> {
protected:
    void recebe(const Passo& p) {
        const QDate data = hoje.addDays(-p.diasAtras);
        test::GravacaoAberta t;
        if (p.varias) {
            rec::RecebeVarias({.parcelas = {1}, .pago = R(p.valor), .data = data}, t.connection());
        } else {
            rec::Lancamento l = typed(1, p.valor);
            l.dataRecebimento = data;
            rec::Grava(rec::Operacao::Quitar, 1, l, {}, t.connection());
        }
        t.commit();
    }
};

}  // namespace

// R$ 100,00 due 20 days ago, 1 % a day and a 2 % fine. The fine is charged once, whatever the
// receipts that pay it; interest runs only on the principal still open, so the last receipt
// (each case's amount is exactly what was then due: one cent more is refused) pays 20 days of
// 1 % on what principal each stretch had open.
TEST_P(EncargosParciais, TheFineIsChargedOnceAndInterestRunsOnThePrincipal) {
    const Caso& c = GetParam();
    parcela(1, "100", -20, "1", "2");
    for (const Passo& p : c.passos) {
        SCOPED_TRACE(p.valor);
        recebe(p);
    }
    EXPECT_EQ(coluna("situacao", 1), QStringLiteral("Q"));
    EXPECT_EQ(moeda("valor_recebido", 1), R(c.recebido));
    EXPECT_EQ(moeda("juros_recebido", 1), R(c.juros));
    EXPECT_EQ(moeda("multa_recebida", 1), R(c.multa));
    EXPECT_EQ(moeda("valor_a_receber_juros", 1) + moeda("valor_a_receber_multa", 1), R("0"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT LIST(juros_recebido || '/' || multa_recebida, ' ') "
                                     "FROM (SELECT * FROM recebimentos_contas_receber ORDER BY "
                                     "id_recebimento_conta_receber)"))
                  .toString(),
              QString::fromLatin1(c.partes));
    // Paid off: the lists owe nothing more on it.
    EXPECT_EQ(linhas(QStringLiteral("contas_receber WHERE situacao = 'A'")), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EncargosParciais,
    testing::Values(
        Caso{"UmRecebimento", {{0, "122"}}, "122", "20", "2", "20.00/2.00"},
        // 5,00 ten days late pays interest only: 5,00 of interest and the 2,00 fine stay owed;
        // the rest pays them, ten more days on the R$ 100,00 and the principal, no second fine.
        Caso{"ParteAbaixoDaMulta",
             {{10, "5"}, {0, "117"}},
             "122",
             "20",
             "2",
             "5.00/0.00 15.00/2.00"},
        Caso{"ParteAbaixoDaMultaVarias",
             {{10, "5", true}, {0, "117", true}},
             "122",
             "20",
             "2",
             "5.00/0.00 15.00/2.00"},
        // 11,00 pays the interest and half the fine: the other half, and no new fine, later.
        Caso{"ParteDaMulta", {{10, "11"}, {0, "111"}}, "122", "20", "2", "10.00/1.00 10.00/1.00"},
        // 52,00 pays the charges and 40,00 of principal: ten more days on the R$ 60,00 left.
        Caso{
            "ParteAcimaDaMulta", {{10, "52"}, {0, "66"}}, "118", "16", "2", "10.00/2.00 6.00/0.00"},
        Caso{"ParteAcimaDaMultaVarias",
             {{10, "52", true}, {0, "66", true}},
             "118",
             "16",
             "2",
             "10.00/2.00 6.00/0.00"},
        // Three receipts: the second pays what the first left owed of interest and the fine,
        // and the five days since stay owed, with no second fine.
        Caso{"TresRecebimentos",
             {{15, "3"}, {10, "4"}, {0, "115"}},
             "122",
             "20",
             "2",
             "3.00/0.00 2.00/2.00 15.00/0.00"}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

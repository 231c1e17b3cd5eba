/*
 * Checks the percentage adjustment of service prices at two levels: ReajustaValor as plain
 * arithmetic, and the form TfReajustePrecosServicos against a database. The fixture inserts
 * services, drives the form and reads the stored prices back as text. The form steps sit in a
 * callback handed to dialogos.onModal before showModal, since they have to run while the form is
 * open. What the run left in the log is compared after the form has closed.
 */
#include <gtest/gtest.h>

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "registers/ReajustePrecosServicos.h"
#include "tests/registers/Registros.h"

using namespace test;

namespace {

class ReajusteServicos : public RegistroTeste {
protected:
    QStringList valores() {
        QStringList l;
        db::Query q(QStringLiteral("SELECT valor FROM servicos ORDER BY id_servico"));
        q.exec();
        while (q.next()) l << q.value(0).toCurrency().toString(2);
        return l;
    }
    // arg(id) fills both %1, so the code equals the key. The price goes into the SQL as a bare
    // number and therefore needs a decimal point, not a comma.
    void servico(int id, const char* valor, const char* situacao = "A") {
        insere(QStringLiteral("INSERT INTO servicos (id_servico, codigo, valor, "
                              "ativo_inativo_bloqueado) VALUES (%1, %1, %2, '%3')")
                   .arg(id)
                   .arg(QString::fromLatin1(valor), QString::fromLatin1(situacao)));
    }
    // Types the percentage, confirms both questions and returns the last message.
    QString reajusta(TfReajustePrecosServicos& f, const QString& porcentagem) {
        f.edPorcentagem->setText(porcentagem);
        // Both answers are queued before the click, because the questions are asked while the
        // click is still running.
        dialogos.answer(ui::mrYes);
        dialogos.answer(ui::mrYes);
        f.btnConfirmar->click();
        return dialogos.lastText();
    }
};

// The text must parse as an amount, with a point before the decimals: the result is dereferenced
// directly.
db::Currency c(const char* texto) {
    return *db::Currency::parse(QString::fromLatin1(texto));
}

}  // namespace

TEST(ReajusteValor, RoundsTheExactResultToTheCentWithTiesToEven) {
    struct Caso {
        const char *valor, *porcentagem, *esperado;
    };
    // The expected value is valor * (1 + porcentagem / 100): 9.99 at 15 is 11.4885, kept as 11.49.
    // A percentage below -100 turns the sign, so 10 at -150 gives -5.
    for (const Caso& k : std::initializer_list<Caso>{{"9.99", "15", "11.49"},
                                                     {"100", "10", "110"},
                                                     {"9.99", "-100", "0"},
                                                     {"10", "-150", "-5"},
                                                     {"0.50", "1", "0.50"},  // 0,505: tie, even
                                                     {"0.70", "5", "0.74"},  // 0,735: tie, even
                                                     {"1.00", "0.0001", "1.00"},
                                                     {"-2.00", "10", "-2.20"}})
        EXPECT_EQ(ReajustaValor(c(k.valor), c(k.porcentagem)), c(k.esperado))
            << k.valor << " " << k.porcentagem;
}

TEST_F(ReajusteServicos, EveryServiceAdjustedOnceInOneTransactionWithALogLine) {
    servico(1, "9.99");
    servico(2, "100", "I");
    servico(3, "10", "B");
    TfReajustePrecosServicos f;
    int recarregas = 0;
    f.aoReajustar = [&] { ++recarregas; };
    dialogos.onModal([&](QDialog&) {
        EXPECT_TRUE(
            f.edPorcentagem->text().startsWith(QStringLiteral("0,0000")));  // focused: no sign
        f.btnConfirmar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O valor do reajuste deve ser diferente de 0,0000 %"));
        f.edPorcentagem->setText(QStringLiteral("15,0000 %"));
        dialogos.answer(ui::mrYes);
        // A no to the second question must stop the write even after a yes to the first.
        dialogos.answer(ui::mrNo);
        f.btnConfirmar->click();
        EXPECT_EQ(valores(), (QStringList{"9,99", "100,00", "10,00"}));
        // Text 0 is the refusal of the zero percentage, so the two questions are texts 1 and 2.
        EXPECT_EQ(
            dialogos.texts().mid(1, 2),
            (QStringList{QStringLiteral("Confirma o reajuste de todos os serviços em 15,0000% ?"),
                         QStringLiteral("Depois que fizer o reajuste não tem como cancelar. "
                                        "Tem certeza que quer fazer o reajuste ?")}));
        EXPECT_EQ(reajusta(f, QStringLiteral("15,0000 %")),
                  QStringLiteral("Valores reajustados com sucesso."));
        // The situation letter does not limit the adjustment: services 2 (I) and 3 (B) move along
        // with service 1.
        EXPECT_EQ(valores(), (QStringList{"11,49", "115,00", "11,50"}));
        // This run starts from the stored, already rounded prices, so the factor -0,5 applies to
        // 11,49 and not to 11,4885.
        EXPECT_EQ(reajusta(f, QStringLiteral("-150,0000 %")),
                  QStringLiteral("Valores reajustados com sucesso."));
        // -5,745 is a tie: the even cent.
        EXPECT_EQ(valores(), (QStringList{"-5,74", "-57,50", "-5,75"}));
    });
    f.showModal();
    // Only the two completed adjustments call aoReajustar; the refused zero and the declined
    // question do not.
    EXPECT_EQ(recarregas, 2);
    EXPECT_EQ(
        logs(),
        (QStringList{
            QStringLiteral("REAJUSTE DOS VALORES DE TODOS OS SERVIÇOS EM 15,0000 %, 3 SERVIÇO(S)."),
            QStringLiteral(
                "REAJUSTE DOS VALORES DE TODOS OS SERVIÇOS EM -150,0000 %, 3 SERVIÇO(S).")}));
}

TEST_F(ReajusteServicos, AFailureOnAnyRowLeavesEveryPriceAsItWas) {
    servico(1, "9.99");
    servico(2, "100");
    servico(3, "10");
    insere(QStringLiteral("CREATE EXCEPTION E_TESTE 'recusado'"));
    // The trigger names E_TESTE, so the exception has to exist first. It refuses service 3 alone,
    // so a change to service 1 or 2 that was not undone would show in the prices below.
    insere(
        QStringLiteral("CREATE TRIGGER T_TESTE FOR servicos BEFORE UPDATE AS BEGIN "
                       "IF (NEW.id_servico = 3) THEN EXCEPTION E_TESTE; END"));
    TfReajustePrecosServicos f;
    dialogos.onModal([&](QDialog&) {
        EXPECT_TRUE(reajusta(f, QStringLiteral("10,0000 %"))
                        .startsWith(QStringLiteral(
                            "Não foi possível reajustar os preços, tente novamente, caso não "
                            "consiga entre em contato com o suporte técnico e informe a "
                            "mensagem: ")));
    });
    f.showModal();
    EXPECT_EQ(valores(), (QStringList{"9,99", "100,00", "10,00"}));
    EXPECT_TRUE(logs().isEmpty());
}

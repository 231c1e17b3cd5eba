// The two entry forms of one instalment refuse a save as the clerk meets their fields, each in
// its side's words, with the field refused taking the focus.
#include <functional>
#include <memory>

#include "core/ambiente/Contas.h"
#include "core/controls/EditZk.h"
#include "finance/payables/uDadosContasPagar.h"
#include "finance/receivables/uDadosContasReceber.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/support/ScriptedDialogs.h"

using namespace fin;

namespace {

// One side's form and its fields, for the same walk.
struct Lado {
    // Becomes the suffix of the test's name.
    const char* nome;
    // A fresh form for each run, owned by the test.
    std::function<std::unique_ptr<ui::FormBase>()> cria;
    std::function<TEditZk*(ui::FormBase&, const char*)> campo;  // by role
    std::function<void(ui::FormBase&)> grava;
    // Words put into the expected messages. `verbo` also decides between "pagamento" and
    // "recebimento" in the last one.
    const char *verbo, *parte, *pagoAgora;
};

// Finds a field by its role. Three fields have different names in the two forms and come in as
// member pointers; the others share a name and are reached directly.
template <class F>
TEditZk* campoDe(ui::FormBase& f, const char* papel, TEditZk* F::*parte, TEditZk* F::*pago,
                 TEditZk* F::*data) {
    // The cast is unchecked: F has to be the type that the same side's `cria` makes.
    auto& x = static_cast<F&>(f);
    const QString p = QString::fromLatin1(papel);
    // The last branch answers "data" and also any role not listed, so a new role needs a branch of
    // its own above it.
    return p == u"lancamento"   ? x.edLancamento
           : p == u"parte"      ? x.*parte
           : p == u"emissao"    ? x.edDataEmissao
           : p == u"vencimento" ? x.edDataVencimento
           : p == u"valor"      ? x.edValor
           : p == u"pago"       ? x.*pago
                                : x.*data;
}

// One row for each side. The form type must be the same in `cria`, `campo` and `grava`, as the
// casts rely on it.
const Lado kLados[] = {
    {"pagar", [] { return std::make_unique<TfDadosContasPagar>(); },
     [](ui::FormBase& f, const char* p) {
         return campoDe<TfDadosContasPagar>(f, p, &TfDadosContasPagar::edCodFor,
                                            &TfDadosContasPagar::edValorPago,
                                            &TfDadosContasPagar::edDataUltimoPagamento);
     },
     [](ui::FormBase& f) { static_cast<TfDadosContasPagar&>(f).btnGravarClick(); }, "pagar",
     "fornecedor", "pago"},
    {"receber", [] { return std::make_unique<TfDadosContasReceber>(); },
     [](ui::FormBase& f, const char* p) {
         return campoDe<TfDadosContasReceber>(f, p, &TfDadosContasReceber::edCodCli,
                                              &TfDadosContasReceber::edValorRecebido,
                                              &TfDadosContasReceber::edDataUltimoRecebimento);
     },
     [](ui::FormBase& f) { static_cast<TfDadosContasReceber&>(f).btnGravarClick(); }, "receber",
     "cliente", "recebido"},
};

class EntradaContas : public Financeiro, public testing::WithParamInterface<Lado> {
protected:
    // The base runs first because the insert needs the database it prepares.
    void SetUp() override {
        Financeiro::SetUp();
        // Code 70 is a supplier too: the code is looked up as the focus leaves it.
        sql(
            QStringLiteral("INSERT INTO fornecedores (id_fornecedor, codigo, razao, "
                           "ativo_inativo_bloqueado) VALUES (5, 70, 'ACME', 'A')"));
    }
    test::ScriptedDialogs dialogos;
};

}  // namespace

// Starts with the required fields empty and fills them one at a time. A save reports the first
// field that fails, so the order of `passos` is the order in which the form checks them.
TEST_P(EntradaContas, EachRequiredFieldIsRefusedInTurnAndFocused) {
    const Lado& lado = GetParam();
    std::unique_ptr<ui::FormBase> f = lado.cria();
    f->Operacao = QStringLiteral("Novo");
    const auto campo = [&](const char* papel) { return lado.campo(*f, papel); };
    const QString verbo = QString::fromLatin1(lado.verbo);
    struct Passo {
        const char* papel;  // the field refused, then filled with `valor`
        QString texto;
        const char* valor;
    };
    // The texts must match the form's messages to the letter. A value is typed in once its own
    // refusal has been seen, which lets the next save get as far as the following field.
    const Passo passos[] = {
        {"lancamento",
         QStringLiteral("O campo do lançamento precisa ser preenchido, preencha o campo do "
                        "lançamento e tente novamente."),
         "1"},
        {"parte",
         QStringLiteral("O campo do %1 precisa ser preenchido, preencha o campo e tente "
                        "novamente.")
             .arg(QLatin1String(lado.parte)),
         "70"},
        {"emissao",
         QStringLiteral("O campo da data de emissão precisa ser preenchido, preencha o campo e "
                        "tente novamente."),
         "01/03/2025"},
        {"vencimento",
         QStringLiteral("O campo da data de vencimento precisa ser preenchido, preencha o "
                        "campo e tente novamente."),
         "01/04/2025"},
        {"valor",
         QStringLiteral("O valor da conta a %1 deve ser maior que 0, preencha o valor e tente "
                        "novamente.")
             .arg(verbo),
         "R$ 100,00"},
    };
    // Registered now but run by showModal below, so `passos` and `campo` must still be alive then.
    dialogos.onModal([&](QDialog&) {
        // A new entry may come with some of these filled in, such as the next number, and a filled
        // field would not be refused. The amount needs no clearing: it is refused for not being
        // above 0.
        for (const char* papel : {"lancamento", "parte", "emissao", "vencimento"})
            campo(papel)->clear();
        for (const Passo& p : passos) {
            SCOPED_TRACE(p.papel);
            lado.grava(*f);
            EXPECT_EQ(dialogos.lastText(), p.texto);
            // The form's own focus widget is compared, which does not need the window to be the
            // active one.
            EXPECT_EQ(f->focusWidget(), campo(p.papel));
            campo(p.papel)->setText(QString::fromLatin1(p.valor));
        }
        // Something paid now asks for its date.
        campo("pago")->setText(QStringLiteral("R$ 10,00"));
        // The five fields are valid by now, so 10,00 paid without a date is what stops this save.
        lado.grava(*f);
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Como a conta já possui um valor %1 é necessário o "
                                 "preenchimento da data do último %2, preencha a data do último "
                                 "%2 e tente novamente.")
                      .arg(QLatin1String(lado.pagoAgora), verbo == u"pagar"
                                                              ? QStringLiteral("pagamento")
                                                              : QStringLiteral("recebimento")));
        EXPECT_EQ(f->focusWidget(), campo("data"));
        // Ends the modal loop so that showModal returns; no save has succeeded up to here.
        f->close();
    });
    f->showModal();
    // Counts cannot be negative, so a sum of 0 means that both tables are empty, whichever side
    // ran.
    EXPECT_EQ(linhas(QStringLiteral("contas_pagar")) + linhas(QStringLiteral("contas_receber")), 0);
}

INSTANTIATE_TEST_SUITE_P(Lados, EntradaContas, testing::ValuesIn(kLados),
                         [](const testing::TestParamInfo<Lado>& i) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must differ.
                             return std::string(i.param.nome);
                         });

/*
 * Exercises the customer register through its forms and its data-module functions, with rows
 * placed in the tables by plain SQL. A form test usually nests two steps: `naLista` runs a block
 * on the customer list, and inside it `naFicha` presses a list button and hands over the entry
 * form that opens. Results are then read from three sides: the controls, the captured dialogs, and
 * the tables and log. Replies to questions and handlers for modal windows are registered before
 * the action that raises them, since that action does not return until they are served. The list's
 * dataset and the `Amb...` settings live outside the fixture, so the tests close or set the ones
 * they depend on.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <future>

#include "core/Funcoes.h"
#include "core/ambiente/Cadastros.h"
#include "core/ambiente/Contas.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/MemoZk.h"
#include "core/controls/RadioButtonZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "registers/AniversariantesMes.h"
#include "registers/Clientes.h"
#include "registers/uDadosClientes.h"
#include "tests/registers/Registros.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"

using namespace test;
using db::Currency;

namespace {

// The parse result is dereferenced without a check, so the text has to be a valid amount. Decimals
// take a comma, as in "80,01" or "2500,50".
Currency R(const char* texto) {
    return *Currency::parse(QString::fromUtf8(texto));
}

// A yes/no setting, whichever way the settings cache holds it.
void poe(bool& ajuste, bool valor) {
    ajuste = valor;
}
// Overload resolution picks the setter from the setting's declared type. If no setting used here
// is a QString this overload has no caller, and inside an unnamed namespace that would draw a
// warning without the attribute.
[[maybe_unused]] void poe(QString& ajuste, bool valor) {
    ajuste = valor ? QStringLiteral("S") : QStringLiteral("N");
}

// Gives the ISO form that the SQL date literals here use, counted back from today: 0 is today and
// 10 is ten days ago. Due dates written this way keep the same lateness whenever the tests run.
QString data(int diasAtras) {
    return QDate::currentDate().addDays(-diasAtras).toString(QStringLiteral("yyyy-MM-dd"));
}

// Adds customer rows, a typed way into the entry form and the list itself to the common fixture.
// The INSERT helpers paste their arguments into the SQL unescaped, so a quote inside a name would
// break the statement.
class Clientes : public RegistroTeste {
protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        // The list's rows outlive a test: each one starts from a list never shown.
        DmClientes().CdsClientes->close();
    }

    // A customer straight into the table.
    static void cliente(int id, const QString& nome, const QString& extra = {},
                        const QString& valores = {}) {
        // `extra` holds further column names and `valores` their SQL literals in the same order,
        // quotes included; the two must be given together and match in number. The second
        // placeholder occurs twice, so the key and the visible code get the same number. The
        // status is fixed to 'A', which is why tests needing another status write their own
        // INSERT.
        insere(QStringLiteral("INSERT INTO clientes (id_cliente, codigo, nome, "
                              "ativo_inativo_bloqueado%1) VALUES (%2, %2, '%3', 'A'%4)")
                   .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra)
                   .arg(id)
                   .arg(nome)
                   .arg(valores.isEmpty() ? QString() : QStringLiteral(", ") + valores));
    }

    // N customers named CLIENTE 1 .. CLIENTE N, keys from `primeiro`.
    static void muitos(int n, int primeiro = 1) {
        // One server-side block does the whole loop, so hundreds of rows cost a single statement.
        // Key, code and the number in the name are all `primeiro` + i: `muitos(1, 500)` adds just
        // CLIENTE 500, continuing after `muitos(499)`.
        insere(QStringLiteral(
                   "EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < %1) DO BEGIN "
                   "INSERT INTO clientes (id_cliente, codigo, nome, ativo_inativo_bloqueado) "
                   "VALUES (%2 + :i, %2 + :i, 'CLIENTE ' || (%2 + :i), 'A'); i = i + 1; END END")
                   .arg(n)
                   .arg(primeiro));
    }

    // The cast is unchecked, so `botao` must be a button that opens the customer form, such as the
    // list's new, change or view button. Any other entry form would make the reference invalid.
    void naFicha(QAbstractButton* botao, const std::function<void(TfDadosClientes&)>& f) {
        naEntrada(botao,
                  [&](cadastro::TfDadosCadastro& d) { f(static_cast<TfDadosClientes&>(d)); });
    }

    // Built together with the fixture object, before SetUp runs, and new for each test. The rows
    // it shows are not: they sit in the dataset of `DmClientes()`, which SetUp closes for that
    // reason.
    TfManutClientes lista;
};

}  // namespace

// Limit 1.000,00; 400,00 in open cheques; an overdue 500,00 whose fine brings it to 520,00 today.
TEST_F(Clientes, CreditCheckCountsOpenChequesAndOverdueReceivablesWithTheirCharges) {
    // Fixed before the first call that works out charges, so the expected total does not hang on a
    // value left by something that ran earlier.
    AmbContas().AMB_ContasReceber_Carencia = 0;
    cliente(1, QStringLiteral("COM LIMITE"), QStringLiteral("tem_limite_credito, limite"),
            QStringLiteral("'S', 1000"));
    cliente(2, QStringLiteral("SEM LIMITE"), QStringLiteral("tem_limite_credito, limite"),
            QStringLiteral("'N', 0"));
    insere(
        QStringLiteral("INSERT INTO cheques_recebidos (id_cheque_recebido, id_cliente, valor, "
                       "situacao) VALUES (1, 1, 400, 'A')"));
    // Same customer but situation 'C': these 999,00 must stay out of the sum. Were they counted,
    // the total would come to 1.919,00.
    insere(
        QStringLiteral("INSERT INTO cheques_recebidos (id_cheque_recebido, id_cliente, valor, "
                       "situacao) VALUES (2, 1, 999, 'C')"));
    // Ten days late: whatever the weekday, the weekend spared at the due date is shorter.
    insere(QStringLiteral(
               "INSERT INTO contas_receber (id_conta_receber, id_cliente, valor, data_vencimento, "
               "situacao, multa, juros, valor_recebido, acrescimo, desconto, juros_recebido, "
               "multa_recebida, valor_a_receber_juros, valor_a_receber_multa) VALUES "
               "(1, 1, 500, '%1', 'A', 4, 0, 0, 0, 0, 0, 0, 0, 0)")
               .arg(data(10)));
    // As late as the first receivable but with situation 'Q', so it shows that the situation
    // decides what counts, not the due date alone.
    insere(QStringLiteral("INSERT INTO contas_receber (id_conta_receber, id_cliente, valor, "
                          "data_vencimento, situacao) VALUES (2, 1, 300, '%1', 'Q')")
               .arg(data(10)));
    // 400,00 in the cheque of situation 'A', plus 500,00, plus 4% of 500,00 = 20,00, gives 920,00.
    // The interest rate of the row is 0, so the ten days themselves add nothing.
    EXPECT_EQ(TDmClientes::LimiteUtilizado(1), R("920"));

    const QString recusa = QStringLiteral(
        "Não foi possível finalizar a venda a prazo, o limite já utilizado(R$ 920,00) mais o "
        "valor total da venda(R$ 80,01) é superior ao limite de crédito preestabelecido(R$ "
        "1.000,00)");
    // The limit may be reached but not passed: 920,00 + 80,00 = 1.000,00 goes through, while 80,01
    // makes 1.000,01 and is refused. A missing customer, by key 0 or an unknown key, counts as
    // having no limit.
    struct Caso {
        qint64 cliente;
        const char* valor;
        bool passa;
    } casos[] = {
        {1, "80,00", true},                           // exactly the limit
        {1, "80,01", false},   {2, "1000000", true},  // no limit
        {0, "1000000", true},                         // no customer
        {99, "1000000", true},                        // a customer that is gone
    };
    for (const Caso& c : casos) {
        dialogos.clear();
        EXPECT_EQ(TDmClientes::RecusaLimite(c.cliente, R(c.valor),
                                            QStringLiteral("fFormaPagamentoVenda_PRAZO")),
                  c.passa ? QString() : recusa)
            << c.cliente << " " << c.valor;
        // The refusal comes back as text and is not shown by the function itself, so displaying it
        // is left to the caller. The clear at the top of the loop ties this check to the current
        // case.
        EXPECT_TRUE(dialogos.texts().isEmpty());
    }
    // The caller's key selects the wording. The amounts 1, 2 and 3 differ so that the text reveals
    // their order: already used, total of the sale, limit.
    EXPECT_EQ(TDmClientes::TextoLimiteExcedido(QStringLiteral("fFinalizaOrdemServicosCheque"),
                                               R("1"), R("2"), R("3")),
              QStringLiteral("Não foi possível finalizar a ordem de serviços com cheque, o limite "
                             "já utilizado(R$ 1,00) mais o valor total da ordem de serviços já "
                             "descontado entrada e o adiantamento(R$ 2,00) é superior ao limite "
                             "de crédito preestabelecido(R$ 3,00)"));
    EXPECT_TRUE(TDmClientes::TemContasAReceberAtrasada(1));
    EXPECT_FALSE(TDmClientes::TemContasAReceberAtrasada(2));
}

TEST_F(Clientes, PartReceiptAfterTheDueDateChargesFromTheReceiptOn) {
    cliente(1, QStringLiteral("A"));
    // Due ten days ago, 100,00 received today: nothing late from today's point of view.
    insere(QStringLiteral(
               "INSERT INTO contas_receber (id_conta_receber, id_cliente, valor, data_vencimento, "
               "data_ultimo_recebimento, situacao, multa, juros, valor_recebido, acrescimo, "
               "desconto, juros_recebido, multa_recebida, valor_a_receber_juros, "
               "valor_a_receber_multa) VALUES (1, 1, 500, '%1', '%2', 'A', 4, 1, 100, 0, 0, 0, 0, "
               "0, 0)")
               .arg(data(10), data(0)));
    // 500,00 less the 100,00 received leaves 400,00. The receipt dated today restarts the count,
    // so neither the 4% fine nor the daily 1% has anything to apply to.
    EXPECT_EQ(TDmClientes::LimiteUtilizado(1), R("400"));
    AmbContas().AMB_ContasReceber_Carencia = 0;
    // Eleven days ago is one day before the due date. Counting from the receipt would charge 11
    // days and give 400 + 16 + 44 = 460,00; the expected 456,00 shows that the later of the two
    // dates is the start.
    insere(
        QStringLiteral("UPDATE contas_receber SET data_ultimo_recebimento = '%1'").arg(data(11)));
    // Received before the due date: charged from the due date, 10 days at 1% plus 4% on 400,00.
    EXPECT_EQ(TDmClientes::LimiteUtilizado(1), R("456"));
}

TEST_F(Clientes, CustomerBehindAModuleRow) {
    cliente(5, QStringLiteral("A"));
    insere(QStringLiteral(
        "INSERT INTO ordens_servicos (id_ordem_servicos, id_cliente) VALUES (1, 5)"));
    insere(
        QStringLiteral("INSERT INTO contas_receber (id_conta_receber, id_cliente) VALUES (2, 5)"));
    insere(QStringLiteral(
        "INSERT INTO cheques_recebidos (id_cheque_recebido, id_cliente) VALUES (3, 5)"));
    // A card entry has no customer of its own and points to another row instead. Entry 4 leads
    // through module OSCAR to service order 1, and from there to customer 5.
    insere(
        QStringLiteral("INSERT INTO lancamentos_cartoes (id_lancamento_cartao, modulo, id_modulo) "
                       "VALUES (4, 'OSCAR', 1)"));
    insere(
        QStringLiteral("INSERT INTO lancamentos_cartoes (id_lancamento_cartao, modulo, id_modulo) "
                       "VALUES (5, 'VCART', 1)"));
    // The same number means different rows depending on the module, so the module code picks the
    // table. The answer is -1 when no customer is reached: order 9 does not exist, and neither
    // card entry 5 nor VPRAZ 1 leads to one.
    struct Caso {
        const char* modulo;
        qint64 id;
        qint64 cliente;
    } casos[] = {{"OS", 1, 5},     {"OSVIS", 1, 5},  {"OSDEP", 1, 5},
                 {"CRECE", 2, 5},  {"CHERE", 3, 5},  {"LANCA", 4, 5},
                 {"LANCA", 5, -1}, {"VPRAZ", 1, -1}, {"OS", 9, -1}};
    for (const Caso& c : casos)
        EXPECT_EQ(TDmClientes::RetornaIdClientePorModulo(c.id, QString::fromLatin1(c.modulo)),
                  c.cliente)
            << c.modulo << c.id;
    EXPECT_EQ(TDmClientes::RetornaNomeCliente(5), QStringLiteral("A"));
    // An unknown key gives an empty name, not an error.
    EXPECT_EQ(TDmClientes::RetornaNomeCliente(6), QString());

    // Many keys at once, past one packet of look-ups: only those that name a customer answer.
    QList<qint64> ids{2, 3};
    // Adds keys 100 to 699, which is 600 receivables of customer 5, to the two keys already in the
    // list.
    for (int i = 100; i < 700; ++i) {
        insere(QStringLiteral("INSERT INTO contas_receber (id_conta_receber, id_cliente) VALUES "
                              "(%1, 5)")
                   .arg(i));
        ids << i;
    }
    // This row exists but has no customer. It separates "row without customer" from "row not
    // found", and both must be left out of the answer.
    insere(QStringLiteral("INSERT INTO contas_receber (id_conta_receber) VALUES (700)"));
    ids << 700;
    const QHash<qint64, qint64> muitos = TDmClientes::RetornaIdsClientesPorModulo("CRECE", ids);
    // 603 keys are asked for: 2, 3, 100 to 699, and 700. Key 3 is a cheque and not a receivable,
    // and 700 has no customer, so 601 remain.
    EXPECT_EQ(muitos.size(), 601);
    EXPECT_EQ(muitos.value(699), 5);
    // The bulk look-up drops a key without an answer, whereas the single look-up returns -1 for
    // it. Callers have to test with `contains`, because `value` on a missing key would yield 0.
    EXPECT_FALSE(muitos.contains(3));
    EXPECT_FALSE(muitos.contains(700));
    // The bulk form follows card entries to their order as well. Entry 5 leads nowhere and entry 9
    // does not exist, so only 4 is in the result.
    EXPECT_EQ(TDmClientes::RetornaIdsClientesPorModulo("LANCA", {4, 5, 9}),
              (QHash<qint64, qint64>{{4, 5}}));
    EXPECT_EQ(TDmClientes::CodigosNomes({5, 6}).value(5).second.toString(), QStringLiteral("A"));
    EXPECT_FALSE(TDmClientes::CodigosNomes({5, 6}).contains(6));
}

TEST_F(Clientes, ListIsFilledOnlyBelowFiveHundredCustomers) {
    // 499 is the largest register that the list still fills by itself on opening.
    muitos(499);
    naLista(lista, [&] {
        EXPECT_EQ(lista.grid->dataSet()->recordCount(), 200);  // the first packet
        // `recordCount` covers the rows fetched so far, not all rows of the query, so the rest
        // must be fetched before the total can be compared.
        lista.grid->dataSet()->fetchAll();
        EXPECT_EQ(lista.grid->dataSet()->recordCount(), 499);
        EXPECT_EQ(listados(lista, QStringLiteral("NOME")).first(), QStringLiteral("CLIENTE 1"));
    });
    // The 500th customer reaches the threshold, and from here on the list opens empty and waits
    // for a filter.
    muitos(1, 500);
    // Without this the next opening would keep the 499 rows already held, and the threshold would
    // not be tried again.
    DmClientes().CdsClientes->close();
    naLista(lista, [&] {
        EXPECT_EQ(lista.grid->dataSet()->recordCount(), 0);
        // Opening unfilled leaves the name filter, option 1, selected, so the text set below is
        // searched in the name.
        EXPECT_TRUE(lista.radios[1]->isChecked());
        lista.edFiltro->setText(QStringLiteral("CLIENTE 50"));
        lista.btnFiltrar->click();
        EXPECT_EQ(lista.grid->dataSet()->recordCount(), 2);  // 50 and 500
    });
    // Shown again, it keeps what it showed last.
    naLista(lista, [&] { EXPECT_EQ(lista.grid->dataSet()->recordCount(), 2); });
}

TEST_F(Clientes, EachFilterFindsItsCustomers) {
    cliente(1, QStringLiteral("JOAO DA SILVA"),
            QStringLiteral("apelido, cpf, rg, telefone1, telefone3, endereco"),
            QStringLiteral("'JOTA', '123.456.789-09', '12.345.678-X', '(11) 4444-5555', "
                           "'11 99999-0000', 'RUA DAS FLORES'"));
    cliente(2, QStringLiteral("MARIA SOUZA"), QStringLiteral("cpf, endereco"),
            QStringLiteral("'12.ABC.345/01DE-35', 'AVENIDA BRASIL'"));
    cliente(3, QStringLiteral("SEM DADOS"));
    // `filtroDepois` is what the edit must hold after the search. The code filter turns down "2A"
    // by emptying both edit and list, which is not the same as pressing the button on an empty
    // edit, where the list stays as it was. CPF and phone are compared without punctuation, the
    // CPF keeps its letters, and more than one phone column is searched: one case matches
    // `telefone1`, another `telefone3`.
    struct Caso {
        int radio;
        const char* texto;
        QStringList nomes;
        const char* filtroDepois;
    } casos[] = {
        {0, "2", {QStringLiteral("MARIA SOUZA")}, "2"},
        {0, "2A", {}, ""},  // not an integer: the edit is emptied
        {1, "SILVA", {QStringLiteral("JOAO DA SILVA")}, "SILVA"},
        {2, "JOT", {QStringLiteral("JOAO DA SILVA")}, "JOT"},
        {3, "12345678909", {QStringLiteral("JOAO DA SILVA")}, "12345678909"},
        {3, "12abc34501de35", {QStringLiteral("MARIA SOUZA")}, "12ABC34501DE35"},
        {4,
         "12345678",
         {},
         "12345678"},  // the stored RG's letter is kept, the filter's digits are not
        {5, "11999990000", {QStringLiteral("JOAO DA SILVA")}, "11999990000"},
        {5, "(11)4444-5555", {QStringLiteral("JOAO DA SILVA")}, "(11)4444-5555"},
        {6, "BRASIL", {QStringLiteral("MARIA SOUZA")}, "BRASIL"},
    };
    naLista(lista, [&] {
        EXPECT_EQ(lista.grid->dataSet()->recordCount(), 3);
        for (const Caso& c : casos) {
            lista.radios[size_t(c.radio)]->setChecked(true);
            // Real key events are sent, so the edit's own handling of typed characters takes part:
            // "12abc34501de35" must end up in capitals.
            QTest::keyClicks(lista.edFiltro, QString::fromUtf8(c.texto));
            lista.btnFiltrar->click();
            EXPECT_EQ(listados(lista, QStringLiteral("NOME")), c.nomes) << c.radio << c.texto;
            EXPECT_EQ(lista.edFiltro->text(), QString::fromUtf8(c.filtroDepois));
            // Typed keys add to the text already there; without the clear the next case would
            // search for both texts joined.
            lista.edFiltro->clear();
        }
        // An empty filter does nothing; "Mostrar Todos" lists everyone.
        lista.btnFiltrar->click();
        // The one row is MARIA SOUZA, left over from the last case, the address search for BRASIL.
        EXPECT_EQ(lista.grid->dataSet()->recordCount(), 1);
        lista.btnMostrarTodos->click();
        EXPECT_EQ(lista.grid->dataSet()->recordCount(), 3);
    });
}

TEST_F(Clientes, DeleteIsRefusedWhileAttendancesOrCashReferToTheCustomer) {
    cliente(1, QStringLiteral("JOAO"));
    insere(QStringLiteral(
        "INSERT INTO atendimentos_clientes (id_atendimento_cliente, id_cliente) VALUES (1, 1)"));
    naLista(lista, [&] {
        // The reply has to be queued before the click, because the question is asked and answered
        // while `click` is still running.
        dialogos.answer(ui::mrYes);
        lista.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O cliente não pode ser excluído pois está vinculado a 1 "
                                 "lançamento de atendimento a clientes. Excluindo ou alterando "
                                 "o(s) vínculo(s) o cliente poderá ser excluído."));
        // A second attendance and a cash entry check how the message is put together: each kind
        // has its own count, and the noun is singular for 1 and plural for 2.
        insere(
            QStringLiteral("INSERT INTO atendimentos_clientes (id_atendimento_cliente, id_cliente) "
                           "VALUES (2, 1)"));
        insere(QStringLiteral("INSERT INTO caixa (id_caixa, id_cliente) VALUES (1, 1)"));
        dialogos.answer(ui::mrYes);
        lista.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O cliente não pode ser excluído pois está vinculado a 1 "
                                 "lançamento de caixa, 2 lançamentos de atendimento a clientes. "
                                 "Excluindo ou alterando o(s) vínculo(s) o cliente poderá ser "
                                 "excluído."));
        // With both kinds of reference gone, the same button on the same row now succeeds, so it
        // was the references alone that held the customer back.
        insere(QStringLiteral("DELETE FROM atendimentos_clientes"));
        insere(QStringLiteral("DELETE FROM caixa"));
        dialogos.answer(ui::mrYes);
        lista.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Cliente excluído com sucesso."));
        EXPECT_EQ(lista.grid->dataSet()->recordCount(), 0);
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM clientes")), 0);
    // A single log line after three attempts: the two refused ones leave no trace in the log.
    EXPECT_EQ(logs(), QStringList{QStringLiteral("CLIENTE EXCLUÍDO, CÓDIGO:1, NOME:JOAO")});
}

TEST_F(Clientes, SameCpfWithOtherPunctuationIsOneCustomerUnlessRepeatsAreAllowed) {
    poe(AmbCadastros().AMB_Clientes_ClienteRepetido, false);
    cliente(1, QStringLiteral("JOAO"), QStringLiteral("cpf"), QStringLiteral("'123.456.789-09'"));
    naLista(lista, [&] {
        naFicha(lista.btnNovo, [&](TfDadosClientes& d) {
            d.ed(QStringLiteral("edNome"))->setText(QStringLiteral("OUTRO"));
            d.ed(QStringLiteral("edCPF"))->setText(QStringLiteral("12345678909"));
            // Leaving the edit already checks for a repeat, although 12345678909 and
            // 123.456.789-09 differ as text. This is a warning only; saving repeats the check
            // below.
            saiDe(d.ed(QStringLiteral("edCPF")));
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Já existe um cliente com esse mesmo CPF/CNPJ cadastrado."));
            // Moves away from the first page and forgets the earlier message, so that the text and
            // the page seen afterwards can only come from the save.
            d.pcClientes->setCurrentIndex(3);
            dialogos.clear();
            d.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Já existe um cliente com esse mesmo CPF/CNPJ cadastrado."));
            // The refusal brings page 0 forward again from page 3, so the user is taken back to
            // the refused field.
            EXPECT_EQ(d.pcClientes->currentIndex(), 0);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM clientes")), 1);

            // Changed while the form is open: the same entry is now accepted, which shows that the
            // setting is consulted at each save and not just when the form opens.
            poe(AmbCadastros().AMB_Clientes_ClienteRepetido, true);
            d.btnGravarClick();
            EXPECT_EQ(d.lbStatus()->text(), QStringLiteral("Cliente cadastrado com sucesso."));
        });
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM clientes")), 2);
}

// Two workstations saving one CPF at the same moment: the second waits for the first, then is
// refused; one customer is stored.
TEST_F(Clientes, TwoWorkstationsSavingOneCpfStoreItOnce) {
    poe(AmbCadastros().AMB_Clientes_ClienteRepetido, false);
    // Three separate connections are needed: the first save keeps its own transaction open,
    // `outra` is busy waiting on another thread, and `monitor` stays free to observe that wait.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    cadastro::Registro a{{QStringLiteral("CODIGO"), qint64(1)},
                         {QStringLiteral("NOME"), QStringLiteral("A")},
                         {QStringLiteral("CPF"), QStringLiteral("123.456.789-09")}};
    cadastro::Registro b{{QStringLiteral("CODIGO"), qint64(2)},
                         {QStringLiteral("NOME"), QStringLiteral("B")},
                         {QStringLiteral("CPF"), QStringLiteral("12345678909")}};
    test::GravacaoAberta primeira;
    // Written but not committed, so the second save meets a transaction that is still open and
    // cannot yet see its row.
    cadastro::Grava(DefinicaoClientes(), a, cadastro::ModoEntrada::Novo, 0, primeira.connection());
    // `std::launch::async` forces a thread of its own. A deferred call would not start until
    // `get`, after the commit, and the two saves would never overlap.
    auto segunda = std::async(std::launch::async, [&] {
        try {
            db::transact(outra, [&] {
                cadastro::Grava(DefinicaoClientes(), b, cadastro::ModoEntrada::Novo, 0, outra);
            });
        } catch (const std::exception& e) {
            // The refusal arrives as an exception. Returning its text through the future lets the
            // main thread compare it, and a save that wrongly went through is recognisable by the
            // other text.
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("(gravou)");
    });
    // Must come before the commit. Only once the second save is seen waiting is the overlap
    // certain; committing earlier could let it start late and be refused without any wait.
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
    primeira.commit();
    EXPECT_EQ(segunda.get(),
              QStringLiteral("Já existe um cliente com esse mesmo CPF/CNPJ cadastrado."));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM clientes")), 1);
}

TEST_F(Clientes, CpfRulesFollowTheSettings) {
    struct Caso {
        bool checar;
        bool obrigatorio;
        const char* cpf;
        // The cases show that with the check off any text is stored, that with it on an empty
        // field still passes unless the field is compulsory, and that blanks alone count as empty.
        const char* recusa;  // empty: saved
    } casos[] = {
        {false, false, "QUALQUER COISA", ""},
        {true, false, "", ""},
        {true, false, "123.456.789-00", "CPF/CNPJ inválido, digite um CPF/CNPJ válido."},
        {true, false, "11.222.333/0001-81", ""},
        {true, true, "  ",
         "O campo do CPF/CNPJ precisa ser preenchido, digite um CPF/CNPJ válido."},
    };
    naLista(lista, [&] {
        naFicha(lista.btnNovo, [&](TfDadosClientes& d) {
            for (const Caso& c : casos) {
                // Both settings change between saves of one open form, so each save must work with
                // their current values.
                poe(AmbCadastros().AMB_Clientes_ChecarCPF, c.checar);
                poe(AmbCadastros().AMB_Clientes_CpfObrigatorio, c.obrigatorio);
                const qint64 antes = conta(QStringLiteral("SELECT COUNT(*) FROM clientes"));
                dialogos.clear();
                // Filled in for each case because a successful save moves the form on to the next
                // new customer.
                d.ed(QStringLiteral("edNome"))->setText(QStringLiteral("X"));
                d.ed(QStringLiteral("edCPF"))->setText(QString::fromUtf8(c.cpf));
                d.btnGravarClick();
                EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(c.recusa)) << c.cpf;
                // Counting before and after makes the check independent of earlier cases.
                // `*c.recusa` is the first character of the expected message: zero means an empty
                // message, so one more row is expected.
                EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM clientes")),
                          antes + (*c.recusa ? 0 : 1))
                    << c.cpf;
            }
            // The last case was refused, so the form is still on the same entry. With the name
            // emptied, the missing name is what gets reported, although a blank compulsory CPF is
            // still there too.
            d.ed(QStringLiteral("edNome"))->clear();
            d.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O campo Nome/Razão Social precisa ser preenchido, preencha "
                                     "o campo e tente novamente."));
        });
    });
}

// A new customer's field refused on another page keeps that page forward; a saved one brings
// page 0 back for the next.
TEST_F(Clientes, NewCustomerRefusedOnAnotherPageKeepsThatPage) {
    naLista(lista, [&] {
        naFicha(lista.btnNovo, [&](TfDadosClientes& d) {
            d.ed(QStringLiteral("edNome"))->setText(QStringLiteral("X"));
            TEditZk* data = d.ed(QStringLiteral("edDataAdmissaoEmprego"));
            // Has the right shape but is no calendar day, so checking the format alone would let
            // it through.
            data->setText(QStringLiteral("31/02/2020"));
            d.btnGravarClick();
            EXPECT_EQ(
                dialogos.lastText(),
                QStringLiteral("Data inválida, digite uma data válida no formato: dd/mm/aaaa"));
            EXPECT_NE(d.pcClientes->currentIndex(), 0);
            // Looks up the edit's own page instead of relying on a page number, so moving the
            // field to another page does not break the test.
            EXPECT_TRUE(d.pcClientes->currentWidget()->isAncestorOf(data));
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM clientes")), 0);
            // An empty date is accepted where an impossible one is not, so clearing the field is
            // enough for the save to go through.
            data->clear();
            d.btnGravarClick();
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM clientes")), 1);
            EXPECT_EQ(d.pcClientes->currentIndex(), 0);
        });
    });
}

// The credit limit typed by keys with a thousands separator and saved without leaving the
// field is written as typed; a text that is no amount is refused and nothing is written.
TEST_F(Clientes, CreditLimitTypedWithThousandsSeparatorIsReadAsTyped) {
    naLista(lista, [&] {
        naFicha(lista.btnNovo, [&](TfDadosClientes& d) {
            d.ed(QStringLiteral("edNome"))->setText(QStringLiteral("X"));
            // The limit edit is hidden until the customer is marked as having a limit, so this
            // comes before typing into it.
            d.cbTemLimiteCredito->setCurrentText(QStringLiteral("SIM"));
            TEditZk* limite = d.ed(QStringLiteral("edLimite"));
            limite->clear();
            // With two commas the text cannot be read as an amount. It must be refused as a whole,
            // not cut to 1,50 or read as 1500,50.
            QTest::keyClicks(limite, QStringLiteral("1,500,50"));
            d.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(),
                      core::MensagemValorInvalido(QStringLiteral("Valor do Limite de Crédito")));
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM clientes")), 0);
            limite->clear();
            QTest::keyClicks(limite, QStringLiteral("1.500,50"));
            // Called with the edit never left, so the save has to read the raw text "1.500,50"
            // itself and cannot count on a reformatting done when the field is left.
            d.btnGravarClick();
            EXPECT_EQ(d.lbStatus()->text(), QStringLiteral("Cliente cadastrado com sucesso."));
        });
    });
    EXPECT_EQ(db::Query(QStringLiteral("SELECT limite FROM clientes")).scalar().toCurrency(),
              *db::Currency::parse(QStringLiteral("1500,50")));
}

// Every page's values reach their columns; the billing address follows page 0 when ticked.
TEST_F(Clientes, FormWritesEveryPageAndReadsItBack) {
    // Set before the form opens, since a new customer takes the default city and state at that
    // point.
    AmbCadastros().AMB_Clientes_CidadePadrao = QStringLiteral("CAMPINAS");
    AmbCadastros().AMB_Clientes_EstadoPadrao = QStringLiteral("SP");
    insere(QStringLiteral(
        "INSERT INTO grupos_clientes (id_grupo_clientes, descricao) VALUES (4, 'VIP')"));
    naLista(lista, [&] {
        naFicha(lista.btnNovo, [&](TfDadosClientes& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Inclusão de Clientes"));
            EXPECT_EQ(d.pcClientes->count(), 6);
            // Runs from the last page to the first, so that the form ends on page 0 for the steps
            // that follow.
            for (int i = 5; i >= 0; --i) {
                d.pcClientes->setCurrentIndex(i);
                fotografa(d, QStringLiteral("cliente_pagina%1").arg(i));
            }
            EXPECT_EQ(d.edCodigo->text(), QStringLiteral("1"));
            EXPECT_EQ(d.ed(QStringLiteral("edCidade"))->text(), QStringLiteral("CAMPINAS"));
            EXPECT_EQ(d.ed(QStringLiteral("edEstado"))->text(), QStringLiteral("SP"));
            EXPECT_EQ(d.ed(QStringLiteral("edDataCadastramento"))->text(),
                      QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_TRUE(d.ed(QStringLiteral("edLimite"))
                            ->isHidden());  // hidden, not merely on another page
            EXPECT_TRUE(d.ed(QStringLiteral("edMotivoBloqueado"))
                            ->isHidden());  // hidden, not merely on another page
            d.edCodigo->clear();
            // The letter is dropped and the digits stay, giving 78. The suggested code 1 is thus
            // replaced, which later tells the visible code apart from the internal key.
            QTest::keyClicks(d.edCodigo, QStringLiteral("7a8"));
            EXPECT_EQ(d.edCodigo->text(), QStringLiteral("78"));
            d.ed(QStringLiteral("edNome"))->setText(QStringLiteral("joão"));
            d.ed(QStringLiteral("edEmail"))->setText(QStringLiteral("Joao@Exemplo.com"));
            d.ed(QStringLiteral("edEndereco"))->setText(QStringLiteral("RUA A"));
            d.ed(QStringLiteral("edDataNascimento"))->setText(QStringLiteral("15/03/1980"));
            // Ticking copies the address at once; later changes on page 0 are carried over when
            // the edit is left.
            d.cbMesmoEnderecoCobranca->setChecked(true);
            EXPECT_EQ(d.ed(QStringLiteral("edEnderecoCobranca"))->text(), QStringLiteral("RUA A"));
            // Changed afterwards on page 0: the billing twin follows on leaving the edit.
            d.ed(QStringLiteral("edEndereco"))->setText(QStringLiteral("RUA B"));
            saiDe(d.ed(QStringLiteral("edEndereco")));
            // Text forced into the billing edit while the box is ticked must not be stored: the
            // column is expected to hold RUA B from page 0.
            d.ed(QStringLiteral("edEnderecoCobranca"))->setText(QStringLiteral("IGNORADA"));
            d.ed(QStringLiteral("edConjugeRenda"))->setText(QStringLiteral("R$ 2.500,50"));
            d.ed(QStringLiteral("edDataAdmissaoEmprego"))->setText(QStringLiteral("01/02/2020"));
            d.ed(QStringLiteral("edReferencia3"))->setText(QStringLiteral("VIZINHO"));
            d.cbGruposClientes->setCurrentKey(4);
            d.edObservacoes->setPlainText(QStringLiteral("linha 1\nlinha 2"));
            // The status decides which reason applies. BLOQUEADO reveals the reason for blocking,
            // while the one for inactivity stays hidden.
            d.cbAtivoInativoBloqueado->setCurrentText(QStringLiteral("BLOQUEADO"));
            EXPECT_FALSE(d.ed(QStringLiteral("edMotivoBloqueado"))->isHidden());
            d.ed(QStringLiteral("edMotivoBloqueado"))->setText(QStringLiteral("CHEQUE DEVOLVIDO"));
            // Puts text into the edit for the reason that does not apply. The save must leave it
            // out, and the column is checked to be empty further down.
            d.ed(QStringLiteral("edMotivoInatividade"))->setText(QStringLiteral("ESCONDIDO"));
            d.cbTemLimiteCredito->setCurrentText(QStringLiteral("SIM"));
            d.ed(QStringLiteral("edLimite"))->setText(QStringLiteral("R$ 1.500,00"));
            // The available credit is worked out on leaving the limit edit. A new customer has
            // nothing in use, so the full 1.500,00 is available.
            saiDe(d.ed(QStringLiteral("edLimite")));
            EXPECT_EQ(d.ed(QStringLiteral("edLimiteDisponivel"))->text(),
                      QStringLiteral("R$ 1.500,00"));
            d.btnGravarClick();
            EXPECT_EQ(d.lbStatus()->text(), QStringLiteral("Cliente cadastrado com sucesso."));
            // The form is ready for the next customer and suggests the code after the highest one:
            // 78 + 1.
            EXPECT_EQ(d.edCodigo->text(), QStringLiteral("79"));
            EXPECT_EQ(d.pcClientes->currentIndex(), 0);
        });
        // The list shows the new row without a query.
        EXPECT_EQ(listados(lista, QStringLiteral("NOME")), QStringList{QStringLiteral("JOÃO")});
    });
    // The row is found by its internal key 1 although its code is 78; the typed code does not
    // affect the key.
    db::Query q(QStringLiteral("SELECT * FROM clientes WHERE id_cliente = 1"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("codigo")).toInt(), 78);
    // The e-mail keeps the capitals as typed, whereas the name entered as "joão" is stored in
    // capitals.
    EXPECT_EQ(q.value(QStringLiteral("email")).toString(), QStringLiteral("Joao@Exemplo.com"));
    EXPECT_EQ(q.value(QStringLiteral("endereco_cobranca")).toString(), QStringLiteral("RUA B"));
    EXPECT_EQ(q.value(QStringLiteral("cidade_cobranca")).toString(), QStringLiteral("CAMPINAS"));
    EXPECT_EQ(q.value(QStringLiteral("mesmo_endereco_cobranca")).toString(), QStringLiteral("S"));
    EXPECT_EQ(q.value(QStringLiteral("data_nascimento")).toDate(), QDate(1980, 3, 15));
    // A date left blank is stored as null and not as some default day; an amount left blank reads
    // back as zero.
    EXPECT_TRUE(q.value(QStringLiteral("data_expedicao_rg")).isNull());
    EXPECT_EQ(q.value(QStringLiteral("conjuge_renda")).toCurrency(), R("2500,50"));
    EXPECT_EQ(q.value(QStringLiteral("renda_emprego")).toCurrency(), Currency());
    EXPECT_EQ(q.value(QStringLiteral("id_grupo_clientes")).toInt(), 4);
    EXPECT_EQ(q.value(QStringLiteral("observacoes")).toString(),
              QStringLiteral("linha 1\nlinha 2"));
    EXPECT_EQ(q.value(QStringLiteral("ativo_inativo_bloqueado")).toString(), QStringLiteral("B"));
    EXPECT_EQ(q.value(QStringLiteral("motivo_bloqueado")).toString(),
              QStringLiteral("CHEQUE DEVOLVIDO"));
    EXPECT_EQ(q.value(QStringLiteral("motivo_inatividade")).toString(), QString());
    EXPECT_EQ(q.value(QStringLiteral("tem_limite_credito")).toString(), QStringLiteral("S"));
    EXPECT_EQ(q.value(QStringLiteral("limite")).toCurrency(), R("1500"));
    EXPECT_EQ(q.value(QStringLiteral("referencia3")).toString(), QStringLiteral("VIZINHO"));
    q.close();

    // Changed: read back, available credit net of what is in use, status back to active.
    insere(
        QStringLiteral("INSERT INTO cheques_recebidos (id_cheque_recebido, id_cliente, valor, "
                       "situacao) VALUES (1, 1, 200, 'A')"));
    // Occupies code 90, so that the change below runs into a code already taken.
    insere(
        QStringLiteral("INSERT INTO clientes (id_cliente, codigo, nome) VALUES (2, 90, 'OUTRO')"));
    naLista(lista, [&] {
        // The change button works on the list's current row, so the row has to be selected first.
        // A failed ASSERT in here ends only this lambda; the checks after `naLista` would still
        // run.
        ASSERT_TRUE(lista.grid->dataSet()->locate(QStringLiteral("CODIGO"), 78));
        naFicha(lista.btnAlterar, [&](TfDadosClientes& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Alteração de Cliente"));
            EXPECT_EQ(d.ed(QStringLiteral("edDataNascimento"))->text(),
                      QStringLiteral("15/03/1980"));
            EXPECT_EQ(d.ed(QStringLiteral("edConjugeRenda"))->text(),
                      QStringLiteral("R$ 2.500,50"));
            EXPECT_EQ(d.cbGruposClientes->currentKey(), 4);
            EXPECT_TRUE(d.cbMesmoEnderecoCobranca->isChecked());
            EXPECT_EQ(d.cbAtivoInativoBloqueado->currentText(), QStringLiteral("BLOQUEADO"));
            // The limit of 1.500,00 less the cheque of 200,00 inserted above leaves 1.300,00.
            EXPECT_EQ(d.ed(QStringLiteral("edLimiteDisponivel"))->text(),
                      QStringLiteral("R$ 1.300,00"));
            d.cbAtivoInativoBloqueado->setCurrentText(QStringLiteral("ATIVO"));
            d.edCodigo->setText(QStringLiteral("90"));  // taken: renumbered at the save
            d.btnGravarClick();
            // A change reports its success in a dialog, unlike a new customer, whose success
            // appears in the form's status label.
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("Cliente alterado com sucesso."));
        });
    });
    db::Query q2(QStringLiteral("SELECT * FROM clientes WHERE id_cliente = 1"));
    q2.exec();
    ASSERT_TRUE(q2.next());
    // Code 90 belongs to the other customer, so the save moves on to 91 without asking.
    EXPECT_EQ(q2.value(QStringLiteral("codigo")).toInt(), 91);
    EXPECT_EQ(q2.value(QStringLiteral("ativo_inativo_bloqueado")).toString(), QStringLiteral("A"));
    // Going back to active also empties the reason for blocking, even though its text was still in
    // the form.
    EXPECT_EQ(q2.value(QStringLiteral("motivo_bloqueado")).toString(), QString());
    q2.close();
    EXPECT_EQ(logs(),
              (QStringList{QStringLiteral("NOVO CLIENTE CADASTRADO, CÓDIGO:78 NOME:JOÃO"),
                           QStringLiteral("CLIENTE ALTERADO, CÓDIGO ANTIGO:78 NOVO CÓDIGO:91")}));
}

TEST_F(Clientes, ViewModeLocksEveryControlAndInactiveRowsAreRed) {
    cliente(1, QStringLiteral("ATIVO"));
    // Written out in full because the `cliente` helper always stores status 'A'.
    insere(
        QStringLiteral("INSERT INTO clientes (id_cliente, codigo, nome, ativo_inativo_bloqueado, "
                       "motivo_inatividade) VALUES (2, 2, 'PARADO', 'I', 'MUDOU')"));
    naLista(lista, [&] {
        ASSERT_TRUE(
            lista.grid->dataSet()->locate(QStringLiteral("NOME"), QStringLiteral("PARADO")));
        const QModelIndex i = lista.grid->currentIndex();
        // The colour comes from the grid's model, so it can be read for the current row without
        // drawing anything.
        EXPECT_EQ(lista.grid->model()->data(i, Qt::ForegroundRole).value<QColor>(),
                  QColor(Qt::red));
        naFicha(lista.btnConsultar, [&](TfDadosClientes& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Consulta de Cliente"));
            // `isVisibleTo` asks whether the button itself was hidden, whatever the state of the
            // window around it.
            EXPECT_FALSE(d.btnGravar->isVisibleTo(&d));
            // Edits become read-only instead of disabled, while the combo box and its button are
            // disabled. `edPai` lies on another page, so the lock has to reach beyond the first
            // one.
            EXPECT_TRUE(d.ed(QStringLiteral("edNome"))->isReadOnly());
            EXPECT_TRUE(d.ed(QStringLiteral("edPai"))->isReadOnly());
            EXPECT_FALSE(d.cbGruposClientes->isEnabled());
            EXPECT_FALSE(d.btnNGrupo->isEnabled());
            EXPECT_FALSE(d.ed(QStringLiteral("edMotivoInatividade"))->isHidden());
            EXPECT_EQ(d.ed(QStringLiteral("edMotivoInatividade"))->text(), QStringLiteral("MUDOU"));
        });
    });
}

TEST_F(Clientes, F7InTheGroupListRegistersAGroupAndComesBackOnTheEmptyEntry) {
    insere(QStringLiteral(
        "INSERT INTO grupos_clientes (id_grupo_clientes, descricao) VALUES (1, 'ATACADO')"));
    naLista(lista, [&] {
        naFicha(lista.btnNovo, [&](TfDadosClientes& d) {
            // A group is chosen beforehand so that the final key 0 proves a reset and not just an
            // untouched combo box.
            d.cbGruposClientes->setCurrentKey(1);
            // Registered before F7 is pressed, because the group form is modal and the key event
            // does not return until it closes.
            dialogos.onModal([&](QDialog& g) {
                auto& grupo = static_cast<cadastro::TfDadosCadastro&>(g);
                grupo.edit(QStringLiteral("descricao"))->setText(QStringLiteral("VAREJO"));
                grupo.btnGravarClick();
            });
            // The combo box is on page 5, and a widget on a hidden page cannot take the focus
            // needed for the key.
            d.pcClientes->setCurrentIndex(5);
            d.cbGruposClientes->setFocus();
            QTest::keyClick(d.cbGruposClientes, Qt::Key_F7);
            EXPECT_EQ(d.cbGruposClientes->count(), 3);  // the empty entry and both groups
            EXPECT_EQ(d.cbGruposClientes->currentKey(), 0);
        });
    });
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM grupos_clientes WHERE descricao = 'VAREJO'")),
        1);
}

TEST_F(Clientes, LeavingTheLastFieldOfAPageGoesToTheNextAndARepeatedNameIsAsked) {
    cliente(1, QStringLiteral("JOAO"));
    naLista(lista, [&] {
        naFicha(lista.btnNovo, [&](TfDadosClientes& d) {
            // Each row names the last edit of a page, that page, the page expected next and the
            // control that must receive the focus there.
            struct Salto {
                const char* de;
                int pagina;
                int vaiPara;
                QWidget* foco;
            } saltos[] = {
                {"edDataCadastramento", 0, 1, d.cbMesmoEnderecoCobranca},
                {"edCepCobranca", 1, 2, d.ed(QStringLiteral("edPai"))},
                {"edConjugeDataAdmissao", 2, 3, d.ed(QStringLiteral("edTrabalho"))},
                {"edDataAdmissaoEmprego", 3, 4, d.ed(QStringLiteral("edReferencia1"))},
                {"edTelefoneReferencia3", 4, 5, d.cbGruposClientes},
            };
            for (const Salto& s : saltos) {
                // The page is set for each case, so one failed jump does not spoil the cases after
                // it.
                d.pcClientes->setCurrentIndex(s.pagina);
                saiDe(d.ed(QLatin1String(s.de)));
                EXPECT_EQ(d.pcClientes->currentIndex(), s.vaiPara) << s.de;
                EXPECT_EQ(QApplication::focusWidget(), s.foco) << s.de;
            }
            d.pcClientes->setCurrentIndex(0);
            d.ed(QStringLiteral("edNome"))->setText(QStringLiteral("JOAO"));
            dialogos.answer(ui::mrNo);
            saiDe(d.ed(QStringLiteral("edNome")));
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Já existe um cliente com esse nome, "
                                     "deseja cadastrar outro com o mesmo nome ?"));
            // Answering no empties the name; the same name answered with yes is kept, as the
            // second round below shows.
            EXPECT_EQ(d.ed(QStringLiteral("edNome"))->text(), QString());
            d.ed(QStringLiteral("edNome"))->setText(QStringLiteral("JOAO"));
            dialogos.answer(ui::mrYes);
            saiDe(d.ed(QStringLiteral("edNome")));
            EXPECT_EQ(d.ed(QStringLiteral("edNome"))->text(), QStringLiteral("JOAO"));
        });
    });
}

TEST_F(Clientes, NewCustomerFromADocumentHandsBackTheLastCode) {
    dialogos.onModal([&](QDialog& f) {
        auto& d = static_cast<TfDadosClientes&>(f);
        // Three customers are saved in one opening of the form and receive the codes 1, 2 and 3,
        // of which only the last is handed back.
        for (const char* nome : {"A", "B", "C"}) {
            d.ed(QStringLiteral("edNome"))->setText(QLatin1String(nome));
            d.btnGravarClick();
        }
    });
    EXPECT_EQ(lista.dados()->novoFora(QStringLiteral("DadosVendas")), QStringLiteral("3"));
}

TEST_F(Clientes, PickerHandsBackTheCodeForKnownCallersOnly) {
    cliente(1, QStringLiteral("JOAO"));
    dialogos.onModal([&](QDialog&) {
        // Opened as a picker, the list swaps its new button for the select button but still offers
        // deletion.
        EXPECT_FALSE(lista.btnNovo->isVisibleTo(&lista));
        EXPECT_TRUE(lista.btnSelecionar->isVisibleTo(&lista));
        EXPECT_TRUE(lista.btnExcluir->isVisibleTo(&lista));
        lista.btnSelecionar->click();
    });
    EXPECT_EQ(lista.busca(QStringLiteral("Vendas")), QStringLiteral("1"));
    dialogos.onModal([&](QDialog&) { lista.btnSelecionar->click(); });
    // A row is selected just as before, yet nothing is returned, because the caller's name decides
    // whether a code is handed back.
    EXPECT_EQ(lista.busca(QStringLiteral("DadosVendas")), std::nullopt);  // a new-customer key
    // The next opening from the menu is not a picker.
    naLista(lista, [&] { EXPECT_TRUE(lista.btnNovo->isVisibleTo(&lista)); });
}

TEST_F(Clientes, MonthBirthdaysListActiveCustomersByDay) {
    const QDate hoje = QDate::currentDate();
    const auto nascido = [&](int id, const char* nome, int dia, int mesesDepois, char situacao) {
        // Only the month depends on today, and `addMonths` also carries December over to January.
        // The days used go no higher than 20, so they exist in every month. The birth year grows
        // with the id, so sorting by full date would put DIA VINTE of 1991 before DIA PRIMEIRO of
        // 1992; the expected order is by day alone.
        const QDate d(1990 + id, hoje.addMonths(mesesDepois).month(), dia);
        insere(QStringLiteral("INSERT INTO clientes (id_cliente, codigo, nome, data_nascimento, "
                              "ativo_inativo_bloqueado) VALUES (%1, %1, '%2', '%3', '%4')")
                   .arg(id)
                   .arg(QLatin1String(nome), d.toString(QStringLiteral("yyyy-MM-dd")))
                   .arg(QLatin1Char(situacao)));
    };
    nascido(1, "DIA VINTE", 20, 0, 'A');
    nascido(2, "DIA PRIMEIRO", 1, 0, 'A');
    nascido(3, "INATIVO", 2, 0, 'I');
    // Neither inactive nor blocked customers may appear; one of each falls in this month.
    nascido(4, "BLOQUEADO", 3, 0, 'B');
    nascido(5, "MES QUE VEM", 5, 1, 'A');
    cliente(6, QStringLiteral("SEM DATA"));
    TfAniversariantesMes f;
    // The checks run while the window is open, so they are registered before `showModal`, which
    // does not return until it closes.
    dialogos.onModal([&](QDialog&) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Aniversariantes do Mês"));
        db::DataSet* ds = f.dbgAniversariantesMes->dataSet();
        QStringList nomes;
        for (int r = 0; r < ds->recordCount(); ++r)
            nomes << ds->valueAt(r, ds->indexOf(QStringLiteral("NOME"))).toString();
        EXPECT_EQ(nomes,
                  (QStringList{QStringLiteral("DIA PRIMEIRO"), QStringLiteral("DIA VINTE")}));
        EXPECT_EQ(f.dbgAniversariantesMes->model()->headerData(4, Qt::Horizontal).toString(),
                  QStringLiteral("D.Aniversário"));
    });
    f.showModal();
    // Closing the window also closes the shared dataset behind it, so the next opening has to
    // query again.
    EXPECT_FALSE(DmClientes().CdsAniversariantesMes->isActive());
}

// The list's speed on a large register, against the bare query. Run with
// CORVANE_BENCH_CLIENTES=1; the figures go to the output.
TEST_F(Clientes, BenchmarkFiftyThousandCustomers) {
    if (!qEnvironmentVariableIsSet("CORVANE_BENCH_CLIENTES"))
        GTEST_SKIP() << "CORVANE_BENCH_CLIENTES";
    // The memory settings of the program's main routine, which large lists depend on.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    // The values are computed from the counter so that the searches below have known hits. LPAD
    // also cuts longer texts, so customer 12345 gets the CPF 123.456.789-45 and the RG 00012345-5.
    // Every tenth customer is inactive, so the list has coloured rows to deal with too.
    insere(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 50000) DO BEGIN "
        "INSERT INTO clientes (id_cliente, codigo, nome, apelido, cpf, rg, telefone1, "
        "telefone2, telefone3, endereco, numero, bairro, complemento, ativo_inativo_bloqueado) "
        "VALUES (:i, :i, 'CLIENTE ' || :i, 'APELIDO ' || :i, "
        "LPAD(CAST(:i AS VARCHAR(10)), 3, '0') || '.456.789-' || MOD(:i, 100), "
        "LPAD(CAST(:i AS VARCHAR(10)), 8, '0') || '-' || MOD(:i, 10), "
        "'(11) 4' || MOD(:i, 1000) || '-' || MOD(:i, 10000), '11 9' || :i, '', "
        "'RUA ' || MOD(:i, 997), :i, 'CENTRO', 'CASA', IIF(MOD(:i, 10) = 0, 'I', 'A')); "
        "i = i + 1; END END"));
    // Returns milliseconds with fractions: nanoseconds divided by one million.
    const auto mede = [](const std::function<void()>& f) {
        QElapsedTimer t;
        t.start();
        f();
        return t.nsecsElapsed() / 1e6;
    };
    // The baseline for the list: the same kind of query with no form or dataset in between. `cond`
    // is pasted in as SQL, and an empty `param` means there is nothing to bind.
    const auto bruta = [](const QString& cond, const QString& param, const db::Value& v) {
        db::Query q(QStringLiteral(
                        "SELECT id_cliente, codigo, nome, apelido, rg, cpf, telefone1, telefone2, "
                        "telefone3, endereco, numero, bairro, complemento, ativo_inativo_bloqueado "
                        "FROM CLIENTES ") +
                    cond);
        if (!param.isEmpty()) q.bind(param, v);
        q.exec();
        // Every value read, as any client of the rows would.
        int n = 0;
        qsizetype bytes = 0;
        while (q.next()) {
            for (int c = 0; c < q.columnCount(); ++c) bytes += q.value(c).toString().size();
            ++n;
        }
        // Using the sum in the result gives the reads above a purpose, so they cannot be dropped
        // as dead work. Callers receive the row count.
        return bytes >= 0 ? n : -1;
    };
    // Pairs each list filter with a handwritten condition that should find the same rows. `valor`
    // must already be in the form the query compares: digits only for CPF, RG and phone, and
    // percent signs around the text for LIKE.
    struct Caso {
        int radio;
        const char* texto;
        const char* cond;
        const char* param;
        db::Value valor;
    } casos[] = {
        {0, "4321", "WHERE codigo = :codigo", "codigo", qint64(4321)},
        {1, "CLIENTE 12", "WHERE nome LIKE :nome", "nome", QStringLiteral("%CLIENTE 12%")},
        {2, "APELIDO 777", "WHERE apelido LIKE :apelido", "apelido",
         QStringLiteral("%APELIDO 777%")},
        {3, "123.456.789-23", "WHERE (SELECT Retorno FROM Proc_Digitos(cpf)) = :cpf", "cpf",
         QStringLiteral("12345678923")},
        {4, "00012345-5", "WHERE (SELECT Retorno FROM Proc_Digitos(rg)) = :rg", "rg",
         QStringLiteral("000123455")},
        {5, "119777",
         "WHERE (SELECT Retorno FROM Proc_Digitos(telefone1)) = :t OR (SELECT Retorno "
         "FROM Proc_Digitos(telefone2)) = :t OR (SELECT Retorno FROM "
         "Proc_Digitos(telefone3)) = :t",
         "t", QStringLiteral("119777")},
        {6, "RUA 5", "WHERE endereco LIKE :endereco", "endereco", QStringLiteral("%RUA 5%")},
    };
    naLista(lista, [&] {
        const double abrir = mede([&] { lista.btnMostrarTodos->click(); });
        test::capturaTela(lista, QStringLiteral("clientes"));
        // Reads all 50.000 rows, whereas the click timed above needs only the first packet, so the
        // two figures do not measure the same amount of work.
        const double abrirBruta = mede([&] { bruta({}, {}, {}); });
        // The first packet in the list's order, as the list asks for it.
        const double pacoteBruto = mede([&] {
            db::Query q(DefinicaoClientes().consulta + QStringLiteral(" ORDER BY NOME"));
            q.exec();
            // The body is empty because `next` does the fetching; it stops at 200 rows, the size
            // of the list's first packet.
            for (int i = 0; i < 200 && q.next(); ++i) {
            }
        });
        // Reads the peak resident memory of the process from Linux's status file, where it is
        // given in kB, and returns MB. The result is 0 if the line is not found.
        const auto pico = [] {
            QFile f(QStringLiteral("/proc/self/status"));
            f.open(QIODevice::ReadOnly);
            for (const QByteArray& l : f.readAll().split('\n'))
                if (l.startsWith("VmHWM:"))
                    return l.mid(6).trimmed().split(' ').front().toLong() / 1024.0;
            return 0.0;
        };
        // Taken before the remaining rows are fetched: the peak does not fall again, so a later
        // reading could not show what the fetch added.
        const double picoAntes = pico();
        const double rolar = mede([&] { lista.grid->dataSet()->fetchAll(); });
        std::printf(
            "Mostrar Todos até o primeiro pacote: %.1f ms; primeiro pacote da consulta pura "
            "(ORDER BY NOME) %.1f ms; ler o resto (50.000) %.1f ms; memória de pico %.0f -> "
            "%.0f MB\n",
            abrir, pacoteBruto, rolar, picoAntes, pico());
        // A dataset with no form attached separates the cost of loading the rows from the cost of
        // sorting them and from that of the list.
        db::DataSet solto;
        solto.setCommandText(DefinicaoClientes().consulta);
        const double abrirDataSet = mede([&] { solto.open(); });
        const double ordenar = mede([&] { solto.sortBy(QStringLiteral("NOME")); });
        std::printf(
            "lista completa (50.000): %.1f ms; consulta pura %.1f ms; só o dataset %.1f ms, "
            "mais a ordem por nome %.1f ms\n",
            abrir, abrirBruta, abrirDataSet, ordenar);
        for (const Caso& c : casos) {
            lista.radios[size_t(c.radio)]->setChecked(true);
            lista.edFiltro->setText(QString::fromUtf8(c.texto));
            const double t = mede([&] { lista.btnFiltrar->click(); });
            int n = 0;
            const double b = mede([&] {
                n = bruta(QString::fromLatin1(c.cond), QString::fromLatin1(c.param), c.valor);
            });
            // Kept outside the timing: the click is measured up to the first packet, but comparing
            // counts requires all the rows. The raw query's figure covers all its rows.
            lista.grid->dataSet()->fetchAll();
            EXPECT_EQ(lista.grid->dataSet()->recordCount(), n) << c.radio;
            std::printf("filtro %-22s %6d linhas: lista %.1f ms; consulta pura %.1f ms\n",
                        qPrintable(lista.radios[size_t(c.radio)]->text()), n, t, b);
        }
    });
    // Once closed, the list has to decide again whether to fill itself, and with 50.000 customers
    // it opens empty. What is timed next is the window alone.
    DmClientes().CdsClientes->close();
    const double mostrar = mede([&] { naLista(lista, [] {}); });
    std::printf("abrir a lista com 50.000 clientes (sem preencher): %.1f ms\n", mostrar);
}

// Two workstations change customer 1 from their copies: A saves a phone while B has the form
// open; B's save of a city from its older copy is refused, saying why, and undoes nothing; B
// reopens, sees the phone and saves the city over it.
TEST_F(Clientes, ChangeFromACopySavedElsewhereMeanwhileIsRefused) {
    cliente(1, QStringLiteral("JOAO"));
    db::Connection outra;
    outra.open(banco.params());
    // Joins phone and city into one text, with '-' for a null, so one comparison shows which of
    // the two changes reached the table.
    auto linha = [] {
        return db::Query(QStringLiteral("SELECT COALESCE(telefone1, '-') || '|' || "
                                        "COALESCE(cidade, '-') FROM clientes WHERE id_cliente = 1"))
            .scalar()
            .toString();
    };
    naLista(lista, [&] {
        ASSERT_TRUE(lista.grid->dataSet()->locate(QStringLiteral("CODIGO"), 1));
        naFicha(lista.btnAlterar, [&](TfDadosClientes& d) {
            // Written through the second connection while the form already holds its copy of the
            // row. It is committed before the save below, so that save faces a finished change and
            // not a lock.
            test::GravacaoAberta t(outra);
            db::Query::execute(
                QStringLiteral("UPDATE clientes SET telefone1 = '1933334444' WHERE id_cliente = 1"),
                {}, outra);
            t.commit();
            d.ed(QStringLiteral("edCidade"))->setText(QStringLiteral("CAMPINAS"));
            d.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O cliente foi alterado em outra estação de trabalho depois "
                                     "de aberto aqui, e estas alterações não foram gravadas. "
                                     "Feche e abra o cliente novamente para ver o que foi "
                                     "alterado."));
            // Title and icon agree: a warning, titled so.
            EXPECT_EQ(dialogos.shown.back().kind, ui::MessageKind::Warning);
            EXPECT_EQ(dialogos.shown.back().title, QStringLiteral("Aviso"));
            // The refused form stays open, so what was typed remains on screen.
            EXPECT_TRUE(d.isVisible());
        });
        // The phone saved elsewhere is still there and the city is missing: the refused save wrote
        // nothing at all, not even the field the other side had left alone.
        EXPECT_EQ(linha(), QStringLiteral("1933334444|-"));
        naFicha(lista.btnAlterar, [&](TfDadosClientes& d) {
            // Reopening takes the row's present contents, so the second save starts from a current
            // copy and is accepted.
            EXPECT_EQ(d.ed(QStringLiteral("edTelefone1"))->text(), QStringLiteral("1933334444"));
            d.ed(QStringLiteral("edCidade"))->setText(QStringLiteral("CAMPINAS"));
            d.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("Cliente alterado com sucesso."));
        });
    });
    EXPECT_EQ(linha(), QStringLiteral("1933334444|CAMPINAS"));
}

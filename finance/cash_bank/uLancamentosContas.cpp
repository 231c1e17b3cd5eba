/*
 * Shows the statement of one bank account and starts its manual entries, deletions and transfers.
 * The definition gives the base screen its query, texts and hooks; the constructor adds the
 * account chooser, the totals, the buttons and three dialogs. A read of the list ends in the
 * filtrado signal, and montaExtrato then works out the totals, puts the carried balance on top and
 * sets up the running balance. Choosing an account or closing a dialog presses the filter button,
 * so they take that same path. The chooser in contas is shared with the hooks and the two transfer
 * dialogs.
 */
#include "finance/cash_bank/uLancamentosContas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "finance/cash_bank/uLancamentosManuais.h"
#include "finance/cash_bank/uTransferencias.h"
#include "platform/db/DataSet.h"
#include "platform/report/Format.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LookupCombo.h"

namespace {

// %1 takes the action that was asked for, such as "fazer uma transferência".
const QString kSemConta = QStringLiteral(
    "Nenhuma conta foi seleciona, antes de %1 é necessário selecionar a conta bancária.");

QLabel* rotulo(QWidget* dono, const char* nome, bool negrito = true) {
    auto* l = new QLabel(dono);
    l->setObjectName(QLatin1String(nome));
    QFont f = l->font();
    f.setBold(negrito);
    l->setFont(f);
    return l;
}

// Black is set as well as red, because the same label is painted again at each read and must lose
// the red of the one before.
void pinta(QLabel* l, bool vermelho) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, vermelho ? QColor(Qt::red) : QColor(Qt::black));
    l->setPalette(p);
}

// Two labels 3 pixels apart: the caption and its amount.
QHBoxLayout* par(QLabel* texto, QLabel* valor) {
    auto* l = new QHBoxLayout;
    l->setSpacing(3);
    l->addStretch();
    l->addWidget(texto);
    // The credits come without a second label, their amount being part of the caption. Debits and
    // balance keep the amount apart, so that it can turn red alone.
    if (valor) l->addWidget(valor);
    return l;
}

const TfLancamentosContas& extrato(const cadastro::TfManutCadastro& f) {
    // The hooks receive the base screen. The cast holds as long as this definition is used by
    // TfLancamentosContas alone, whose constructor passes it to the base.
    return static_cast<const TfLancamentosContas&>(f);
}

}  // namespace

const cadastro::Definicao& DefinicaoLancamentosContas() {
    // The query returns valor a second time as SALDO, which gives the list a column for the
    // balance; montaExtrato has the running total put into it.
    static const cadastro::Definicao d{
        .tabela = "lancamentos_contas",
        .chave = "id_lancamento_conta",
        .consulta = QStringLiteral("SELECT l.*, l.valor AS saldo FROM lancamentos_contas l "),
        .colunas = {{QStringLiteral("DATA"), {}, 90},
                    {QStringLiteral("HISTORICO"), {}, 420},
                    {QStringLiteral("VALOR"), {}, 120},
                    {QStringLiteral("DOCUMENTO"), {}, 100},
                    {QStringLiteral("SALDO"), {}, 120}},
        .permissoes = {.novo = QStringLiteral("03.03.01"), .excluir = QStringLiteral("03.03.02")},
        .rotuloNovo = QStringLiteral("Novo Lançamento"),
        .rotuloExcluir = QStringLiteral("Excluir Lançamento"),
        .substantivo =
            cadastro::Substantivo{QStringLiteral("lançamento"), QStringLiteral("lançamentos"),
                                  cadastro::Estilo::Principal},
        .textos =
            {
                .tituloLista = QStringLiteral("Lançamentos de Conta Bancária"),
                .confirmaExclusao = QStringLiteral("Deseja excluir esse lançamento ?"),
                .falhaExcluir = QStringLiteral(
                    "Não foi possível excluir o lançamento de conta.Mensagem:{erro}"),
            },
        .ganchos = {
            // The balance carried from before is no entry: nothing to ask or do.
            .recusaExcluir = [](qint64 id) -> std::optional<QString> {
                // montaExtrato gives the carried row the key -1. The empty text refuses the
                // deletion without a message, while nullopt further down lets it go on.
                if (id < 0) return QString();
                // An entry already gone has an empty tag and passes here; ExcluirLancamentoConta
                // is the one that reports it.
                if (TDmLancamentosContas::RetornaModulo(id) == u"CHEEM")
                    return QStringLiteral(
                        "Esse lançamento está vinculado a um cheque emitido, para excluir "
                        "esse lançamento exclua o cheque emitido que gerou esse "
                        "lançamento.");
                return std::nullopt;
            },
            .condicaoLista =
                [](const cadastro::TfManutCadastro&) {
                    return QStringLiteral("l.id_conta = :id_conta");
                },
            .parametrosLista =
                [](const cadastro::TfManutCadastro& f) {
                    return std::vector<std::pair<QString, db::Value>>{
                        {QStringLiteral("id_conta"), extrato(f).contas->contaAtual()}};
                },
            .exclui =
                [](qint64 id, db::Connection& c) {
                    TDmLancamentosContas::ExcluirLancamentoConta(id, c);
                },
            .logExclusao = [](const cadastro::TfManutCadastro& f,
                              const cadastro::Registro& r) -> QString {
                // The account's name comes from the chooser and the rest from the record handed
                // in, since the entry carries the account's key and not its name.
                return QStringLiteral("Exclusão de lançamento da conta bancária:") +
                       extrato(f).contas->conta().apelido + QStringLiteral(", operação:") +
                       r.value(QStringLiteral("DC")).toString() + QStringLiteral(", data:") +
                       r.value(QStringLiteral("DATA")).toDate().toString(zk::FormatoData) +
                       QStringLiteral(", valor:") +
                       report::currencyText(r.value(QStringLiteral("VALOR")).toCurrency()) +
                       QStringLiteral(", histórico:") +
                       r.value(QStringLiteral("HISTORICO")).toString();
            },
        },
        // Always by date, then key (one account: the index's order): the running balance
        // follows that order.
        .periodo =
            cadastro::Periodo{
                .coluna = QStringLiteral("l.data"),
                .diasAtras = 30,
                .dataInvalida = QStringLiteral("Data inválida."),
                .ordemBanco = {{QStringLiteral("DATA"),
                                QStringLiteral("l.id_conta, l.data, l.id_lancamento_conta")}},
                .plano = "PLAN (L ORDER LANCAMENTOS_CONTAS_EXTRATO)"},
        .lista = {.temAlterar = false},
    };
    return d;
}

TfLancamentosContas::Impressao& TfLancamentosContas::imprime() {
    // Holds nothing until a report module assigns it, which the returned reference makes possible.
    // The print button tests it before use.
    static Impressao f;
    return f;
}

TfLancamentosContas::TfLancamentosContas(QWidget* parent)
    : cadastro::TfManutCadastro(DefinicaoLancamentosContas(),
                                &TDmLancamentosContas::CdsLancamentosContas(), nullptr, parent),
      contas(new ContasBancarias(this)),
      edDataInicial(periodo->linhas.front().inicial),
      edDataFinal(periodo->linhas.front().final),
      dbgLancamentosContas(grid),
      dados(new TfDadosLancamentosContas(this)),
      transferenciaContas(new TfTransferenciaContas(this)),
      transferenciaCaixa(new TfTransferenciaContaCaixa(this)) {
    setObjectName(QStringLiteral("fLancamentosContas"));
    dbgLancamentosContas->setObjectName(QStringLiteral("dbgLancamentosContas"));
    // A child widget is drawn inside its parent unless it has the window flag. Adding the flag
    // keeps the dialogs owned by this screen, and freed with it, yet shown as windows of their
    // own.
    for (QWidget* f :
         std::initializer_list<QWidget*>{dados, transferenciaContas, transferenciaCaixa})
        f->setParent(this, f->windowFlags() | Qt::Window);
    transferenciaContas->origem = contas;
    transferenciaCaixa->origem = contas;

    auto* conta = new QGroupBox(QStringLiteral("Informações da conta"), this);
    auto* cl = new QHBoxLayout(conta);
    cl->addWidget(new QLabel(QStringLiteral("Conta"), conta));
    cl->addWidget(contas->combo);
    cl->addSpacing(12);
    cl->addLayout(contas->linhaDetalhes(), 1);
    insereAcimaDoFiltro(conta);

    lbCreditos = rotulo(this, "lbCreditos");
    lbDebitos2 = rotulo(this, "lbDebitos2");
    lbDebitos = rotulo(this, "lbDebitos");
    lbSaldo2 = rotulo(this, "lbSaldo2");
    lbSaldo = rotulo(this, "lbSaldo");
    auto* totais = new QVBoxLayout;
    totais->addLayout(par(lbCreditos, nullptr));
    totais->addLayout(par(lbDebitos2, lbDebitos));
    totais->addLayout(par(lbSaldo2, lbSaldo));
    rodape()->addStretch();
    rodape()->addLayout(totais);

    btnTransferenciaContas =
        adicionaBotao("btnTransferenciaContas", QStringLiteral("Transferência Entre Contas"));
    btnTransferenciaCaixa =
        adicionaBotao("btnTransferenciaCaixa", QStringLiteral("Transferência Para o Caixa"));
    btnImprimir = adicionaBotao("btnImprimir", QStringLiteral("Imprimir"));
    resize(1040, 600);

    // Only the two amount columns are coloured: -50,00 gives red, while zero, positive amounts and
    // the other columns give an empty QColor, which names no colour.
    grid->dataModel()->setCellForeground([](const db::RowRef& r, int campo) {
        const QString& nome = TDmLancamentosContas::CdsLancamentosContas().fieldDef(campo).name;
        if (nome != u"VALOR" && nome != u"SALDO") return QColor();
        return r[campo].toCurrency() < db::Currency() ? QColor(Qt::red) : QColor();
    });

    // Run when a dialog closes: reloads the accounts for the new balance, then reads the list
    // again, which leads to montaExtrato.
    const auto refresca = [this] {
        atualizaConta();
        btnFiltrar->click();
    };
    dados->aoFechar = refresca;
    transferenciaContas->aoFechar = refresca;
    transferenciaCaixa->aoFechar = refresca;
    connect(this, &TfManutCadastro::filtrado, this, &TfLancamentosContas::montaExtrato);
    // After a deletion the accounts are reloaded, because the entry's amount went back to its
    // account's balance.
    connect(this, &TfManutCadastro::excluido, this, &TfLancamentosContas::atualizaConta);
    connect(contas, &ContasBancarias::escolhida, this, [this] { btnFiltrar->click(); });
    connect(btnTransferenciaContas, &QPushButton::clicked, this, [this] {
        // The permission is tested first, so the message about a missing account reaches only
        // someone who may make the transfer.
        if (!TemPermissao(QStringLiteral("03.03.03"), true) ||
            !exigeConta(kSemConta.arg(QStringLiteral("fazer uma transferência"))))
            return;
        transferenciaContas->setWindowTitle(QStringLiteral("Transferência entre contas bancárias"));
        transferenciaContas->showModal();
    });
    connect(btnTransferenciaCaixa, &QPushButton::clicked, this, [this] {
        if (!TemPermissao(QStringLiteral("03.03.04"), true) ||
            !exigeConta(kSemConta.arg(QStringLiteral("fazer uma transferência"))))
            return;
        transferenciaCaixa->showModal();
    });
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, hence the test of imprime() before the call.
        if (!TemPermissao(QStringLiteral("03.03.05"), true) || !imprime()) return;
        imprime()(*this);
    });
    // The totals are those of the rows shown: set by each read that goes through, kept with the
    // rows by one that fails.
    ganchosTela.podeMostrar = [this] {
        // Checked at each showing rather than in the constructor, since the printout may be
        // assigned after this screen is built.
        btnImprimir->setDisponivel(
            bool(imprime()), QStringLiteral("A impressão do extrato ainda não está disponível."));
        if (!contas->recarrega()) {
            ExibeMensagem(QStringLiteral(
                "Nenhuma conta bancária cadastrada no sistema, faça o cadastramento das contas "
                "bancárias em Cadastros->Contas Bancárias."));
            return false;
        }
        contas->combo->setCurrentIndex(0);
        return true;
    };
    // The accounts and the chosen one's balance as they stand at each read of its entries.
    ganchosTela.antesDeLer = [this] { contas->recarrega(); };
    ganchosTela.aposMostrar = [this] { contas->combo->setFocus(); };
    // The mode and the key are ignored: the list offers no change of an entry (temAlterar is
    // false), so this is about a new one.
    ganchosTela.mostraEntrada = [this](cadastro::ModoEntrada, qint64) {
        if (!exigeConta(kSemConta.arg(QStringLiteral("incluir os lançamento")))) return;
        const auto c = contas->conta();
        // The dialog is filled before showModal, because its formShow takes saldoInicial as the
        // starting balance of the preview.
        dados->IDConta = c.id;
        dados->apelidoConta = c.apelido;
        dados->saldoInicial = c.saldo;
        dados->setWindowTitle(QStringLiteral("Inclusão de lançamentos - Conta: ") + c.apelido);
        dados->showModal();
    };
}

bool TfLancamentosContas::exigeConta(const QString& recusa) {
    // 0 is the chooser's answer when no account is selected.
    if (contas->contaAtual() != 0) return true;
    ExibeMensagem(recusa);
    contas->combo->setFocus();
    return false;
}

void TfLancamentosContas::atualizaConta() {
    contas->recarrega();
}

// The totals of the period, the balance carried from before as the first row, and the balance
// each entry leaves, in date and key order.
void TfLancamentosContas::montaExtrato() {
    const qint64 conta = contas->contaAtual();
    const QDate de = edDataInicial->dataDigitada(), ate = edDataFinal->dataDigitada();
    const db::Currency creditos =
        TDmLancamentosContas::TotalConta(conta, de, ate, QStringLiteral("C"));
    // Debits are stored negative, so the sum is turned round to a positive figure: -300,00 becomes
    // 300,00. The subtraction below and the minus sign written on the label both count on that.
    const db::Currency debitos =
        -TDmLancamentosContas::TotalConta(conta, de, ate, QStringLiteral("D"));
    const QString periodo =
        de.toString(zk::FormatoData) + QStringLiteral(" a ") + ate.toString(zk::FormatoData);
    lbCreditos->setText(QStringLiteral("Valor Total de Créditos de:") + periodo +
                        QStringLiteral(": ") + report::currencyText(creditos));
    lbDebitos2->setText(QStringLiteral("Valor Total de Débitos de:") + periodo + QLatin1Char(':'));
    // No debits is no negative amount.
    lbDebitos->setText((debitos.cents().isZero() ? QString() : QStringLiteral("-")) +
                       report::currencyText(debitos));
    pinta(lbDebitos, !debitos.cents().isZero());
    lbSaldo2->setText(QStringLiteral("Saldo de:") + periodo + QLatin1Char(':'));
    // The movement of the period alone, without the carried balance: credits of 1.000,00 and
    // debits of 300,00 give 700,00 even when the account began at 200,00.
    const db::Currency saldo = creditos - debitos;
    lbSaldo->setText(report::currencyText(saldo));
    pinta(lbSaldo, saldo.cents() < db::Currency());

    db::DataSet& ds = TDmLancamentosContas::CdsLancamentosContas();
    const db::Currency anterior = TDmLancamentosContas::RetornaSaldoAnterior(conta, de);
    // The grid is held back until the carried row and the running total are both in place.
    ds.disableControls();
    // Dated the day before the period, so it comes first by date, with the key -1 that
    // recusaExcluir looks for. After a carried 200,00, entries of 50,00 and -80,00 leave 250,00
    // and 170,00.
    ds.insertFirstInMemory({{QStringLiteral("ID_LANCAMENTO_CONTA"), qint64(-1)},
                            {QStringLiteral("ID_CONTA"), conta},
                            {QStringLiteral("DATA"), de.addDays(-1)},
                            {QStringLiteral("HISTORICO"), QStringLiteral("SALDO ANTERIOR")},
                            {QStringLiteral("VALOR"), anterior},
                            {QStringLiteral("SALDO"), anterior}});
    // The rows come in date and key order a packet at a time, each balance worked out as its
    // row arrives.
    ds.setRunningTotal(QStringLiteral("SALDO"), QStringLiteral("VALOR"), anterior);
    ds.enableControls();
    // Leaves the cursor on the carried balance, at the top of the list.
    ds.first();
}

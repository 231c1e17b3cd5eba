/*
 * Builds the cash-book list on top of the generic TfManutCadastro: a static definition supplies
 * the query, columns, texts and period filter, and the form adds total labels, a check box for the
 * earlier balance and two entry windows. The signals filtrado and excluido, and a click on that
 * check box, lead to CalculaTotais, which asks TDmCaixa for credits and debits and rewrites the
 * labels. When an entry window runs its aoFechar, the filter button is clicked, so new rows arrive
 * by the same path as a filter asked for by the user.
 */
#include "finance/cash_bank/uManutCaixa.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/Permissoes.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "finance/cash_bank/DataModuleCaixa.h"
#include "finance/cash_bank/uLancamentosManuais.h"
#include "finance/cash_bank/uTransferencias.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"

namespace {

QLabel* total(QWidget* dono, const char* nome) {
    auto* l = new QLabel(dono);
    l->setObjectName(QLatin1String(nome));
    // font() gives a const reference, so bold is set on a copy, which then has to be put back with
    // setFont.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

// The static is built on the first call and reused by later ones, so the reference handed to the
// base constructor stays valid while the program runs. The order of `caixas` counts: the form
// takes index 0 as cbCreditos and index 1 as cbDebitos.
const cadastro::Definicao& DefinicaoCaixa() {
    static const cadastro::Definicao d{
        .tabela = "caixa",
        .chave = "id_caixa",
        .consulta = QStringLiteral("SELECT * FROM caixa "),
        .colunas = {{QStringLiteral("ID_CAIXA"), QStringLiteral("Código"), 70},
                    {QStringLiteral("DATA"), {}, 90},
                    {QStringLiteral("DESCRICAO"), {}, 380},
                    {QStringLiteral("DC"), {}, 70},
                    {QStringLiteral("VALOR"), {}, 110},
                    {QStringLiteral("DOCUMENTO"), {}, 100}},
        .colunaOrdemInicial = QStringLiteral("DATA"),
        .permissoes = {.novo = QStringLiteral("03.02.01"), .excluir = QStringLiteral("03.02.02")},
        .rotuloNovo = QStringLiteral("Novo Lançamento"),
        .rotuloExcluir = QStringLiteral("Excluir Lançamento"),
        .aposGravar = cadastro::AposGravar::Espelha,
        .textos =
            {
                .tituloLista = QStringLiteral("Caixa"),
                .selecioneExcluir = QStringLiteral(
                    "É necessário escolher o lançamento de caixa que deseja excluir."),
                .confirmaExclusao = QStringLiteral("Confirma a exclusão desse lançamento ?"),
                .excluido = QStringLiteral("Lançamento excluído com sucesso."),
                .falhaExcluir = QStringLiteral(
                    "Não foi possível excluir o lançamento de caixa, mensagem de erro:{erro}"),
            },
        .ganchos = {.logExclusao = [](const cadastro::TfManutCadastro&,
                                      const cadastro::Registro& r) -> QString {
            // Takes every value from the record `r` and reads nothing from the database, so the
            // text does not depend on the row still being there.
            return QStringLiteral("Lançamento de caixa excluído, operacao:") +
                   r.value(QStringLiteral("DC")).toString() + QStringLiteral(", data:") +
                   r.value(QStringLiteral("DATA")).toDate().toString(zk::FormatoData) +
                   QStringLiteral(", valor:") +
                   report::currencyText(r.value(QStringLiteral("VALOR")).toCurrency()) +
                   QStringLiteral(", Descrição:") + r.value(QStringLiteral("DESCRICAO")).toString();
        }},
        .periodo = cadastro::Periodo{.coluna = QStringLiteral("data"),
                                     .colunaCaixas = QStringLiteral("dc"),
                                     .caixas = {{QStringLiteral("Créditos"),
                                                 QStringLiteral("cbCreditos"), QStringLiteral("C")},
                                                {QStringLiteral("Débitos"),
                                                 QStringLiteral("cbDebitos"), QStringLiteral("D")}},
                                     .colunaCor = QStringLiteral("DC"),
                                     .cores = {{QStringLiteral("D"), QColor(Qt::red)}}},
        .lista = {.temAlterar = false},
    };
    return d;
}

// The date edits, the two boxes and the grid are aliases of widgets the base has already built
// from the definition. They can be bound here only because a base class is initialised before the
// members, and the definition must keep at least one date line and two boxes.
TfManutCaixa::TfManutCaixa(QWidget* parent)
    : cadastro::TfManutCadastro(DefinicaoCaixa(), &TDmCaixa::CdsCaixa(), nullptr, parent),
      edDataInicial(periodo->linhas.front().inicial),
      edDataFinal(periodo->linhas.front().final),
      cbCreditos(periodo->caixas[0]),
      cbDebitos(periodo->caixas[1]),
      dbgCaixa(grid),
      dados(new TfDadosCaixa(this)),
      transferencia(new TfTransferenciaCaixaConta(this)) {
    setObjectName(QStringLiteral("fManutCaixa"));
    dbgCaixa->setObjectName(QStringLiteral("dbgCaixa"));
    // setParent is given the flags as well, because the form with a parent alone would lose its
    // window flags and be embedded in this one. With Qt::Window each stays a separate window that
    // this form still owns and deletes.
    for (QWidget* f : std::initializer_list<QWidget*>{dados, transferencia})
        f->setParent(this, f->windowFlags() | Qt::Window);
    cbSaldoAnterior = new TCheckBoxZk(QStringLiteral("Calcular saldo com saldo anterior"), this);
    cbSaldoAnterior->setObjectName(QStringLiteral("cbSaldoAnterior"));
    lbCreditos = total(this, "lbCreditos");
    lbDebitos = total(this, "lbDebitos");
    lbSaldo = total(this, "lbSaldo");
    auto* totais = new QVBoxLayout;
    for (QLabel* l : {lbCreditos, lbDebitos, lbSaldo}) totais->addWidget(l);
    rodape()->addWidget(cbSaldoAnterior, 0, Qt::AlignTop);
    rodape()->addStretch();
    rodape()->addLayout(totais);
    btnTransferencia =
        adicionaBotao("btnTransferencia", QStringLiteral("Transferência para Conta Bancária"));
    resize(1000, 560);

    // Goes through the button instead of reading the rows directly, so the refresh applies the
    // filter as it stands on screen.
    const auto refiltra = [this] { btnFiltrar->click(); };
    dados->aoFechar = refiltra;
    transferencia->aoFechar = refiltra;
    connect(this, &TfManutCadastro::filtrado, this, &TfManutCaixa::CalculaTotais);
    connect(this, &TfManutCadastro::excluido, this, &TfManutCaixa::CalculaTotais);
    // `clicked` answers the user only; the setChecked call made before each showing does not emit
    // it, and so runs no total queries.
    connect(cbSaldoAnterior, &QAbstractButton::clicked, this, &TfManutCaixa::CalculaTotais);
    connect(btnTransferencia, &QPushButton::clicked, this, [this] {
        if (TemPermissao(QStringLiteral("03.02.03"), true)) transferencia->showModal();
    });
    // Gives the labels their text before the first read; until then they would be empty.
    zeraTotais();
    // The totals are those of the rows shown: set by each read that goes through, kept with the
    // rows by a showing whose read failed.
    ganchosTela.antesDeMostrar = [this] {
        if (!TDmCaixa::CdsCaixa().isActive()) zeraTotais();
        // Each showing starts with the earlier balance included, whatever was left ticked the last
        // time.
        cbSaldoAnterior->setChecked(true);
    };
    // Mode and key are ignored because the definition turns editing off (temAlterar = false): the
    // entry window only ever adds a row.
    ganchosTela.mostraEntrada = [this](cadastro::ModoEntrada, qint64) { dados->showModal(); };
}

void TfManutCaixa::zeraTotais() {
    lbCreditos->setText(QStringLiteral("Total de Créditos: R$ 0,00"));
    lbDebitos->setText(QStringLiteral("Total de Débitos: R$ 0,00"));
    lbSaldo->setText(QStringLiteral("Saldo R$ 0,00"));
}

// Asks for both sums with the same dates and the same flag, so that the balance compares like with
// like. The dates are read from the edits at each call. The Créditos and Débitos boxes are not
// consulted, so hiding the debits leaves all three totals as they were.
void TfManutCaixa::CalculaTotais() {
    const QDate de = edDataInicial->dataDigitada(), ate = edDataFinal->dataDigitada();
    const bool anterior = cbSaldoAnterior->isChecked();
    const db::Currency creditos = TDmCaixa::TotalCaixa(de, ate, QStringLiteral("C"), anterior);
    const db::Currency debitos = TDmCaixa::TotalCaixa(de, ate, QStringLiteral("D"), anterior);
    lbCreditos->setText(QStringLiteral("Total de Créditos:") + report::currencyText(creditos));
    lbDebitos->setText(QStringLiteral("Total de Débitos:") + report::currencyText(debitos));
    // Debits are subtracted, so TotalCaixa has to give them as a positive sum: credits of 500,00
    // and debits of 120,00 show a balance of 380,00.
    lbSaldo->setText(QStringLiteral("Saldo:") + report::currencyText(creditos - debitos));
}

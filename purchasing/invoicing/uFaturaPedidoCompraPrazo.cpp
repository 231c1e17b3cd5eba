/*
 * Turns a purchase order into payables: it proposes instalments, lets them be altered and hands
 * the resulting plan to compras::GravaPrazo. formShow resets the controls, then either shows a
 * stored invoice read-only or prepares a new one. The instalments live in CdsParcelas, which
 * btnGerarParcelasClick fills, btnAlterarParcelaClick edits and plano() reads back. Confirming
 * needs that list first, and works out the totals again so that the down payment plus the
 * instalments must equal the order's final value.
 */
#include "purchasing/invoicing/uFaturaPedidoCompraPrazo.h"

#include <QGridLayout>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/PlanoParcelas.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/uHintPadrao.h"
#include "documents/uManutParcela.h"
#include "finance/GruposContas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "purchasing/orders/uDadosPedidosCompras.h"
#include "registers/TiposDocumentos.h"

using db::Currency;

namespace {

// Shared by Gerar Parcelas and Confirmar, which both refuse a down payment equal to the total as
// well as one above it.
const QString kEntradaMaior = QStringLiteral(
    "O valor da entrada deve ser menor que o valor total com descontos e acréscimos.");

// The button belongs to dono through Qt parenting, so no caller deletes it. A plain "+" gets a
// narrow fixed width because it sits beside a combo.
TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    if (texto == QLatin1String("+")) b->setFixedWidth(28);
    return b;
}

// Does no range check of its own: callers compare the result with their limits, and Gerar Parcelas
// tests for empty text before it relies on the number.
int numero(const TEditZk* e) {
    return core::ConverteTextoInteiro(e->text());
}

// A "new record" button: the permission, the register's entry form as "Novo_Fora", the list
// read again.
template <class Tela>
void novo(const char* permissao, const QString& origem, const std::function<void()>& recarrega) {
    // Without the permission neither the entry form is created nor the list reread.
    if (!TemPermissao(QLatin1String(permissao), true)) return;
    // The static belongs to the template instance, so each Tela type has its own form, built at
    // its first permitted use and kept until the program ends.
    static auto* tela = new Tela;
    tela->novoFora(origem);
    // No result of novoFora is looked at, so the list is reread whether or not a record was added.
    recarrega();
}

}  // namespace

// Builds and wires the controls once; their values are set in formShow, because the same instance
// serves one order after another. The rows go into the base form's grid, continuing its
// linhaCampos_ counter, so the order of the calls below is the order on screen.
TfFaturaPedidoCompraPrazo::TfFaturaPedidoCompraPrazo(QWidget* parent)
    : TfFaturaPedidoCompra(
          parent,
          {.forma = dominio::FormaPagamentoVenda::APrazo,
           .fatura = QStringLiteral("Faturamento de Pedido de Compra a Prazo"),
           .consulta = QStringLiteral("Consulta de Faturamento de Pedido de Compra a Prazo"),
           .semItens = QStringLiteral(
               "Nenhum item cadastrado no pedido, para faturar um pedido é necessário ter pelo "
               "menos um produto no pedido."),
           .totalZero = QStringLiteral(
               "Esse pedido de compra não pode ser finalizado, um pedido de compra só pode ser "
               "finalizado se o valor total for maior que R$ 0,00."),
           .log = QStringLiteral("Pedido de compra %1 faturado a prazo"),
           .devolveFatura = true},
          {.acrescimo = true,
           .descontoMaior = QStringLiteral(
               "O valor dos descontos deve ser menor que o valor total do pedido de compra, "
               "corrija o valor total do desconto."),
           .rotuloResultado = QStringLiteral("V.Total c/ Descontos e Acréscimos"),
           .nomeResultado = "edValorTotalComDescontosAcrescimos"}),
      CdsParcelas(parcelas::NovaLista(this)),
      espacamento_(this) {
    // The register forms opened by the "+" buttons receive this name as their origem.
    setObjectName(QStringLiteral("fFaturaPedidoCompraPrazo"));
    // These pointers are aliases of the controls held by espacamento_: text written through them
    // is what its handlers work on.
    edNumeroParcelas = espacamento_.edNumeroParcelas;
    cbNroTodoDia = espacamento_.cbNroTodoDia;
    lbDias = espacamento_.lbDias;
    edDias = espacamento_.edDias;
    edCarencia = espacamento_.edCarencia;
    edEntrada = campoMoeda(this, "edEntrada", false);
    edValorParcela = campoMoeda(this, "edValorParcela", true);

    cbTiposDocumentos =
        new cadastro::ComboCadastro("tipos_documentos", "id_tipo_documento", "descricao", 0, this);
    cbTiposDocumentos->setObjectName(QStringLiteral("cbTiposDocumentos"));
    TfHintPadrao::aplica(cbTiposDocumentos,
                         QStringLiteral("Tipos de Documentos|Selecione o tipo do documento ou \nF7 "
                                        "- Cadastra um novo tipo de documento\n|0"));
    cbGruposContasPagar = new cadastro::ComboCadastro(
        "grupos_contas_pagar", "id_grupo_contas_pagar", "descricao", 0, this);
    cbGruposContasPagar->setObjectName(QStringLiteral("cbGruposContasPagar"));
    cbSubgruposContasPagar = new cadastro::ComboCadastro(
        "subgrupos_contas_pagar", "id_subgrupo_contas_pagar", "descricao", 0, this);
    cbSubgruposContasPagar->setObjectName(QStringLiteral("cbSubgruposContasPagar"));
    btnNTipoDocumento = botao(this, "btnNTipoDocumento", QStringLiteral("+"));
    btnNGrupoContasPagar = botao(this, "btnNGrupoContasPagar", QStringLiteral("+"));
    btnNSubgrupoContasPagar = botao(this, "btnNSubgrupoContasPagar", QStringLiteral("+"));
    btnGerarParcelas = botao(this, "btnGerarParcelas", QStringLiteral("Gerar Parcelas"));
    // The grid is made over CdsParcelas, which the initialiser list has already created; rows put
    // in that set are the rows shown.
    DBGParcelas = parcelas::NovaGrade(this, CdsParcelas);
    btnAlterarParcela = botao(this, "btnAlterarParcela", QStringLiteral("Alterar Parcela"));

    adicionaCampo(QStringLiteral("Nro. de Parcelas"), edNumeroParcelas);
    adicionaCampo(QStringLiteral("Número de Dias/Todo Dia"), cbNroTodoDia);
    // Placed by hand because lbDias is an existing label, not a text for adicionaCampo. The
    // counter moves on with the second widget, which keeps both on one row.
    campos_->addWidget(lbDias, linhaCampos_, 0);
    campos_->addWidget(edDias, linhaCampos_++, 1);
    adicionaCampo(QStringLiteral("Carência de Dias p/Pagto 1ªParcela"), edCarencia);
    adicionaCampo(QStringLiteral("Entrada(R$)"), edEntrada);
    adicionaCampo(QStringLiteral("Valor de Cada Parcela"), edValorParcela);
    // Lays out label, combo and "+" button on one row and records all three in classificacao_, so
    // that the consult view can hide them together and formShow can bring them back.
    auto classificacao = [this](const QString& rotulo, QWidget* c, QWidget* novo) {
        auto* l = new TLabelZk(rotulo, this);
        campos_->addWidget(l, linhaCampos_, 0);
        campos_->addWidget(c, linhaCampos_, 1);
        campos_->addWidget(novo, linhaCampos_++, 2);
        classificacao_ << l << c << novo;
    };
    classificacao(QStringLiteral("Tipo do Documento"), cbTiposDocumentos, btnNTipoDocumento);
    classificacao(QStringLiteral("Grupo de Contas a Pagar"), cbGruposContasPagar,
                  btnNGrupoContasPagar);
    classificacao(QStringLiteral("Subgrupo de Contas a Pagar"), cbSubgruposContasPagar,
                  btnNSubgrupoContasPagar);
    campos_->addWidget(btnGerarParcelas, linhaCampos_++, 0, 1, 4, Qt::AlignLeft);
    campos_->addWidget(DBGParcelas, linhaCampos_++, 0, 1, 4);
    campos_->addWidget(btnAlterarParcela, linhaCampos_++, 0, 1, 4, Qt::AlignLeft);
    // The spare width goes to column 3, past the label, field and "+" button in columns 0 to 2.
    campos_->setColumnStretch(3, 1);

    // The result is dropped here, since a refusal while typing has nothing further to stop; Gerar
    // Parcelas and Confirmar do test it. An instalment list already generated is left as it was.
    const auto recalcula = [this] { CalculaValorTotal(); };
    connect(edDesconto, &TEditZk::exited, this, recalcula);
    // currentIndexChanged also fires when code changes the index, not just on a user's choice.
    connect(cbDescRP, &QComboBox::currentIndexChanged, this, recalcula);
    connect(cbAcreRP, &QComboBox::currentIndexChanged, this, recalcula);
    connect(edAcrescimo, &TEditZk::exited, this, recalcula);
    connect(edEntrada, &TEditZk::exited, this, recalcula);
    connect(edNumeroParcelas, &TEditZk::exited, this, recalcula);
    connect(cbNroTodoDia, &QComboBox::currentIndexChanged, this, [this] { cbNroTodoDiaChange(); });
    connect(edDias, &TEditZk::exited, this, [this] { edDiasExit(); });
    // The key on entry is kept so that leaving the combo unchanged does not clear the subgroup.
    // With group 3 and subgroup 12, tabbing through compares 3 with 3 and subgroup 12 stays;
    // choosing group 4 refilters and clears it.
    connect(cbGruposContasPagar, &cadastro::ComboCadastro::entered, this,
            [this] { grupoAoEntrar_ = cbGruposContasPagar->currentKey(); });
    connect(cbGruposContasPagar, &cadastro::ComboCadastro::exited, this, [this] {
        if (cbGruposContasPagar->currentKey() != grupoAoEntrar_) recarregaSubgrupos();
    });
    // The selection returns to key 0 after the reload, so a newly registered type still has to be
    // chosen.
    const auto tipos = [this] {
        cbTiposDocumentos->recarrega();
        cbTiposDocumentos->setCurrentKey(0);
    };
    // Set as the combo's own hook, and the "+" button calls the combo's novo(). The two group
    // combos have no such hook here and open their register forms straight from the click.
    cbTiposDocumentos->aoNovo = [this, tipos] {
        novo<TfDadosTiposDocumentos>("01.08.01", objectName(), tipos);
    };
    connect(btnNTipoDocumento, &QPushButton::clicked, this, [this] { cbTiposDocumentos->novo(); });
    // The key is set by code, without passing through the entered and exited handlers, so the
    // subgroups must be refiltered here for the cleared group.
    connect(btnNGrupoContasPagar, &QPushButton::clicked, this, [this] {
        novo<TfDadosGruposContasPagar>("01.09.01", objectName(), [this] {
            cbGruposContasPagar->recarrega();
            cbGruposContasPagar->setCurrentKey(0);
            recarregaSubgrupos();
        });
    });
    connect(btnNSubgrupoContasPagar, &QPushButton::clicked, this, [this] {
        novo<TfDadosSubGruposContasPagar>("01.10.01", objectName(),
                                          [this] { recarregaSubgrupos(); });
    });
    connect(btnGerarParcelas, &QPushButton::clicked, this, [this] { btnGerarParcelasClick(); });
    connect(btnAlterarParcela, &QPushButton::clicked, this, [this] { btnAlterarParcelaClick(); });
    // Activating a row does what the button does, under the button's own conditions. It is hidden
    // in the consult view and disabled until a list is generated, so a row cannot be opened for
    // change in either state.
    connect(DBGParcelas, &ui::DbGrid::rowActivated, this, [this] {
        if (btnAlterarParcela->isVisible() && btnAlterarParcela->isEnabled())
            btnAlterarParcelaClick();
    });
}

// Creates the single form at the first call and keeps it, without a parent, until the program
// ends. Inside the class the same name means the member function that writes the invoice.
TfFaturaPedidoCompraPrazo& FaturaPedidoCompraPrazo() {
    static auto* f = new TfFaturaPedidoCompraPrazo;
    return *f;
}

bool TfFaturaPedidoCompraPrazo::todoDia() const {
    return espacamento_.todoDia();
}

// Clears the selection after filtering, since the old subgroup may belong to another group. A
// caller that wants a given subgroup must set it after this call.
void TfFaturaPedidoCompraPrazo::recarregaSubgrupos() {
    cbSubgruposContasPagar->filtraPor("id_grupo_contas_pagar", cbGruposContasPagar->currentKey());
    cbSubgruposContasPagar->setCurrentKey(0);
}

// Everything is put back to its starting state before the order is looked at, because the reused
// form may last have shown another order or a consultation that hid and locked controls.
void TfFaturaPedidoCompraPrazo::formShow() {
    edNumeroParcelas->setText(QStringLiteral("1"));
    // False is spacing by number of days, true a fixed day of the month. The days field is written
    // after the switch, here and in mostraConsulta, so its value stands whatever the switch does
    // to the field.
    espacamento_.troca(false);
    edDias->setText(QStringLiteral("30"));
    edCarencia->setText(QStringLiteral("0"));
    for (TEditZk* e : {edEntrada, edValorParcela}) e->setText(QStringLiteral("R$ 0,00"));
    parcelas::Esvazia(*CdsParcelas);
    // The purchase settings are read anew: another workstation may have changed them.
    qint64 tipo = 0, grupo = 0, subgrupo = 0;
    db::Query q(
        QStringLiteral("SELECT id_tipo_documento, id_grupo_contas_pagar, "
                       "id_subgrupo_contas_pagar FROM configuracoes_pedidos_compras"));
    q.exec();
    // With no settings row the three keys stay 0.
    if (q.next()) {
        tipo = q.value(0).toInt();
        grupo = q.value(1).toInt();
        subgrupo = q.value(2).toInt();
    }
    q.close();
    cbTiposDocumentos->recarrega();
    cbTiposDocumentos->setCurrentKey(tipo);
    cbGruposContasPagar->recarrega();
    cbGruposContasPagar->setCurrentKey(grupo);
    // Order matters: the group must be set before the filter reads it, and the subgroup after,
    // because recarregaSubgrupos resets it to 0.
    recarregaSubgrupos();
    cbSubgruposContasPagar->setCurrentKey(subgrupo);
    // From here to the read-only loop, whatever mostraConsulta hides or locks is restored.
    for (QWidget* w : classificacao_) w->setVisible(true);
    for (QWidget* w :
         {static_cast<QWidget*>(btnGerarParcelas), static_cast<QWidget*>(btnAlterarParcela)})
        w->setVisible(true);
    cbNroTodoDia->setEnabled(true);
    for (TEditZk* e : {edNumeroParcelas, edDias, edCarencia, edEntrada}) e->setReadOnly(false);
    btnAlterarParcela->setEnabled(false);

    // When the order cannot be shown the form stays at the defaults above.
    if (!mostraPedido()) return;
    if (consultando()) return mostraConsulta();
    // Stays off until Gerar Parcelas has filled the list and turns it on again.
    btnConfirmar->setEnabled(false);
    CalculaValorTotal();
    edDocumento->setFocus();
}

// Locks the entry controls, then fills the form from two reads: the order's row for the plan's
// fields and the payables for the list.
void TfFaturaPedidoCompraPrazo::mostraConsulta() {
    for (QWidget* w : classificacao_) w->setVisible(false);
    btnGerarParcelas->setVisible(false);
    btnAlterarParcela->setVisible(false);
    cbNroTodoDia->setEnabled(false);
    for (TEditZk* e : {edNumeroParcelas, edDias, edCarencia, edEntrada}) e->setReadOnly(true);
    db::Query v(
        QStringLiteral("SELECT nd, nro_nd, numero_parcelas, carencia, entrada, "
                       "valor_total FROM pedidos_compras WHERE id_pedido_compra = :id"));
    v.bind(QStringLiteral("id"), Pedido->IDPedidoCompra);
    v.exec();
    if (v.next()) {
        // The letter is the one FaturaPedidoCompraPrazo() puts in ND: "T" for a fixed day;
        // anything else is taken as a number of days.
        espacamento_.troca(v.value(0).toString() == QLatin1String("T"));
        edDias->setText(QString::number(v.value(1).toInt()));
        const int n = int(v.value(2).toInt());
        edNumeroParcelas->setText(QString::number(n));
        edCarencia->setText(QString::number(v.value(3).toInt()));
        const Currency entrada = v.value(4).toCurrency();
        edEntrada->setText(textoMoeda(entrada));
        // The even share is derived, not stored: 1.000,00 with 100,00 down in 3 instalments gives
        // 300,00. A stored count of zero shows zero instead of dividing by it.
        edValorParcela->setText(
            textoMoeda(n > 0 ? Currency::div(v.value(5).toCurrency() - entrada,
                                             Currency::fromUnits(n), db::Rounding::HalfAwayFromZero)
                             : Currency()));
    }
    v.close();
    // Module and order id together pick this order's payables. These are the actual rows, so an
    // instalment altered before confirming shows its own value here even where it differs from the
    // even share above. The outer join keeps payables without a document type.
    db::Query q(QStringLiteral(
        "SELECT c.data_vencimento, c.valor, c.documento, c.observacoes, c.id_tipo_documento, "
        "t.descricao AS descricao_tipo_documento FROM contas_pagar c LEFT OUTER JOIN "
        "tipos_documentos t ON (c.id_tipo_documento = t.id_tipo_documento) WHERE c.modulo = "
        ":modulo AND c.id_modulo = :id_modulo ORDER BY c.data_vencimento"));
    q.bind(QStringLiteral("modulo"), dominio::texto(dominio::Modulo::PedidoCompraPrazo));
    q.bind(QStringLiteral("id_modulo"), Pedido->IDPedidoCompra);
    q.exec();
    while (q.next())
        CdsParcelas->appendRecord({{QStringLiteral("DATA_VENCIMENTO"), q.value(0)},
                                   {QStringLiteral("VALOR"), q.value(1).toCurrency()},
                                   {QStringLiteral("DOCUMENTO"), q.value(2)},
                                   {QStringLiteral("OBSERVACOES"), q.value(3).toString()},
                                   {QStringLiteral("ID_TIPO_DOCUMENTO"), q.value(4)},
                                   {QStringLiteral("DESCRICAO_TIPO_DOCUMENTO"), q.value(5)}});
    q.close();
    // Rows arrive by due date, so this puts the cursor on the earliest.
    CdsParcelas->first();
}

// When the shared totals are refused, the instalment value is left as it was. In a consultation it
// stops before the division, so the value mostraConsulta derives from the stored order is not
// replaced.
bool TfFaturaPedidoCompraPrazo::CalculaValorTotal() {
    if (!TfFaturaPedidoCompra::CalculaValorTotal()) return false;
    if (consultando()) return true;
    const int n = numero(edNumeroParcelas);
    // No instalment, no quotient: the value shows 0 until Gerar Parcelas refuses the number.
    const Currency resto = reais(edValorTotalComDescontos) - reais(edEntrada);
    // A down payment above the total is not refused here: 100,00 with 120,00 down in 2 instalments
    // shows -10,00, and the message comes from Gerar Parcelas.
    edValorParcela->setText(textoMoeda(
        n > 0 ? Currency::div(resto, Currency::fromUnits(n), db::Rounding::HalfAwayFromZero)
              : Currency()));
    return true;
}

// Spacing affects due dates and not amounts, so no total is worked out again.
void TfFaturaPedidoCompraPrazo::cbNroTodoDiaChange() {
    espacamento_.cbNroTodoDiaChange();
}

void TfFaturaPedidoCompraPrazo::edDiasExit() {
    espacamento_.edDiasExit();
}

// Checks run from the totals to the date, and each one that fails sends the focus to its field and
// returns. The list is touched after the last of them, so a refusal leaves an earlier list intact.
void TfFaturaPedidoCompraPrazo::btnGerarParcelasClick() {
    if (!CalculaValorTotal()) return;
    const int n = numero(edNumeroParcelas);
    // Also keeps the split and the due dates below from being asked for zero or a negative count.
    if (n < 1) {
        ExibeMensagem(QStringLiteral("O número de parcelas deve ser maior ou igual a 1."));
        edNumeroParcelas->setFocus();
        return;
    }
    const Currency resultado = reais(edValorTotalComDescontos);
    const Currency entrada = reais(edEntrada);
    // Equality is refused because nothing would be left to split: of 500,00, a down payment of
    // 499,99 passes and leaves 0,01, while 500,00 does not.
    if (entrada >= resultado) {
        ExibeMensagem(kEntradaMaior);
        edEntrada->setFocus();
        return;
    }
    // Empty fields would silently mean "due today"; a day outside the month has no date.
    for (TEditZk* e : {edDias, edCarencia})
        if (e->text().trimmed().isEmpty()) {
            // The first message quotes the label as it stands on screen, so it names the field the
            // user sees in the current spacing.
            ExibeMensagem(e == edDias
                              ? QStringLiteral("Preencha o campo \"") + lbDias->text() +
                                    QStringLiteral("\".")
                              : QStringLiteral("Preencha o campo \"Carência de Dias p/Pagto "
                                               "1ªParcela\"."));
            e->setFocus();
            return;
        }
    const int dias = numero(edDias);
    // The limit applies to the fixed day alone: 45 is a usable interval in days but no day of a
    // month.
    if (todoDia() && !parcelas::DiaValido(dias)) {
        ExibeMensagem(QStringLiteral("As parcelas devem vencer entre o dia 1 a 31"));
        edDias->setFocus();
        return;
    }
    // Must come before addDays: in Qt an invalid date plus days is still invalid, so no due date
    // could be derived from it.
    if (!dataFaturamento().isValid()) {
        ExibeMensagem(QStringLiteral("Data de faturamento inválida, corrija a data."));
        edDataFaturamento->setFocus();
        return;
    }
    // The grace days move the starting date, not the interval: an invoice of 10 March with 5 days
    // of grace starts the calculation from 15 March.
    const QList<QDate> datas = parcelas::Vencimentos(
        dataFaturamento().addDays(numero(edCarencia)), n,
        todoDia() ? parcelas::Espacamento::TodoDia : parcelas::Espacamento::NumeroDias, dias);
    // The rest goes along with the share because shares need not multiply back: 3 times 33,33 is
    // 99,99 for a rest of 100,00, and Confirmar refuses a list that does not add up exactly.
    // Document and type are the same for all instalments and can then be altered one by one.
    parcelas::Preenche(*CdsParcelas, datas,
                       parcelas::Reparte(resultado - entrada, reais(edValorParcela), n),
                       edDocumento->text().trimmed(), cbTiposDocumentos->currentKey(),
                       cbTiposDocumentos->currentText());
    btnAlterarParcela->setEnabled(true);
    btnConfirmar->setEnabled(true);
}

// The editor works on CdsParcelas itself, so a change is in the list Confirmar reads. The sum is
// not checked here, which lets several instalments be changed before they balance again.
void TfFaturaPedidoCompraPrazo::btnAlterarParcelaClick() {
    if (!CdsParcelas->isActive() || CdsParcelas->isEmpty()) {
        ExibeMensagem(QStringLiteral("Nenhuma parcela para alterar."));
        return;
    }
    ManutParcela().abre(*CdsParcelas, QStringLiteral("Alteração de Parcela de Pedido de Compra "
                                                     "Faturado a Prazo"));
}

// Takes a snapshot of the controls and the list without changing either. Confirming calls it
// twice, once to check and once to write.
compras::Prazo TfFaturaPedidoCompraPrazo::plano() const {
    compras::Prazo p;
    // Assigns the base part alone, with the data shared by the invoice forms; the fields of the
    // instalment plan are filled in afterwards.
    static_cast<compras::Fatura&>(p) = fatura(reais(edEntrada));
    p.todoDia = todoDia();
    p.dias = numero(edDias);
    p.carencia = numero(edCarencia);
    p.idGrupoContasPagar = cbGruposContasPagar->currentKey();
    p.idSubgrupoContasPagar = cbSubgruposContasPagar->currentKey();
    // Read from the list and not from the number field, so the count that is stored is that of the
    // instalments really present.
    p.parcelas = parcelas::Le(*CdsParcelas);
    return p;
}

void TfFaturaPedidoCompraPrazo::btnConfirmarClick() {
    // Alt+C confirms without leaving the field just typed: the totals are worked out again, so
    // a list generated for other values no longer adds up and is refused.
    if (!CalculaValorTotal()) return;
    const compras::Prazo p = plano();
    const Currency resultado = reais(edValorTotalComDescontos);
    if (p.entrada >= resultado) {
        ExibeMensagem(kEntradaMaior);
        return;
    }
    // Each instalment to the cent, as the writer stores it: what is compared is what is written.
    Currency soma = p.entrada;
    // With 1.000,00 in total, 100,00 down and three instalments of 300,00 the sum matches; raising
    // one to 310,00 gives 1.010,00 and is refused until another is lowered.
    for (const compras::Prazo::Parcela& x : p.parcelas) soma += x.valor;
    if (p.parcelas.empty() || soma != resultado) {
        ExibeMensagem(
            p.parcelas.empty()
                ? QStringLiteral("O número de parcelas deve ser maior ou igual a 1.")
                : FaturamentoPedidoCompra().forma(dominio::FormaPagamentoVenda::APrazo).recusa);
        return;
    }
    // Resolves to the member function, which writes the invoice, not to the free function that
    // returns the form.
    FaturaPedidoCompraPrazo();
}

// Gives confirma two steps: one writes the plan on the connection it receives, the other puts the
// same plan in the order's record. Both borrow the local p, so confirma has to run them before it
// returns.
bool TfFaturaPedidoCompraPrazo::FaturaPedidoCompraPrazo() {
    const compras::Prazo p = plano();
    return confirma([&p](db::Connection& c) { compras::GravaPrazo(p, c); },
                    [&p](db::DataSet& r) {
                        // These are the fields mostraConsulta later interprets, so the letters and
                        // meanings must agree in both places.
                        r.setValue(QStringLiteral("ND"),
                                   p.todoDia ? QStringLiteral("T") : QStringLiteral("N"));
                        r.setValue(QStringLiteral("NRO_ND"), p.dias);
                        r.setValue(QStringLiteral("CARENCIA"), p.carencia);
                        r.setValue(QStringLiteral("NUMERO_PARCELAS"), int(p.parcelas.size()));
                        r.setValue(QStringLiteral("ENTRADA"), p.entrada);
                    });
}

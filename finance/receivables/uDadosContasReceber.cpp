/*
 * Shows one receivable instalment for inclusion, change, settlement or consultation, and saves it
 * through recebimento::Grava. The caller's choice is the text in Operacao, which formShow() turns
 * into field contents, locks and focus; an existing instalment comes from the row of the shared
 * list, a new one from the settings' defaults. While the clerk types, leaving a field that affects
 * the charges builds a Lancamento from the screen and recalculates the amount due, and saving
 * builds it again the same way. A save runs the checks, asks for the details of the payment,
 * writes in one transaction and then offers a customer receipt in a second one. guardado_ and
 * lido_ carry what the instalment held when shown: the first feeds the calculation, the second
 * lets the save notice another workstation's change.
 */
#include "finance/receivables/uDadosContasReceber.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/Recusa.h"
#include "core/ambiente/Contas.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/cadastro/Obrigatorio.h"
#include "core/cadastro/uManutCadastro.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "finance/Campos.h"
#include "finance/ClienteVendedor.h"
#include "finance/EntradaConta.h"
#include "finance/GruposContas.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "finance/receivables/DataModuleRecibosClientes.h"
#include "finance/receivables/uDadosRecebimento.h"
#include "finance/receivables/uManutRecibosClientes.h"
#include "finance/receivables/uRecebimentosContasReceber.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Teclas.h"
#include "registers/TiposDocumentos.h"

using db::Currency;
using namespace campos;
namespace rec = recebimento;

namespace {

// Names this screen to the customer and seller lookups and to the document type form opened from
// it.
const QString kContexto = QStringLiteral("DadosContasReceber");
constexpr entrada::Lado kLado{"receber", "cliente"};

// The data module's own dataset, not a copy: formShow() moves its cursor with locate() and
// mostraDaLista() then reads whatever row it stands on.
db::DataSet& lista() {
    return *DmContasReceber().CdsContasReceber;
}

}  // namespace

// criaCampos() has to come first, because the cell list and the layouts below copy the widget
// pointers it sets; the signals are connected last, when the widgets they refer to exist.
TfDadosContasReceber::TfDadosContasReceber(QWidget* parent)
    : ui::FormBase(parent), pagamento(new PedidoPagamento(this)) {
    setObjectName(QStringLiteral("fDadosContasReceber"));
    setWindowTitle(QStringLiteral("Contas a Receber"));
    setTabFollowsLayout();
    criaCampos();
    std::vector<entrada::Celula> celulas =
        entrada::Datas(edLancamento, edDataEmissao, edDataVencimento);
    // A cell gives its row, column, label, widgets and, where it is wider than one column, its
    // span: {3, 1, ..., 3} puts the seller's name and its button over columns 1 to 3, which leaves
    // column 4 for the commission.
    celulas.insert(
        celulas.end(),
        {{0, 3, "Data do Último Recebimento", {edDataUltimoRecebimento}},
         {0, 4, "Tipo do Documento", {cbTiposDocumentos, btnNTipoDocumento}, 2},
         {1, 0, "Nro.Documento", {edDocumento}},
         {1, 1, "Cód.Cliente", {edCodCli}},
         {1, 2, "Nome/Razão Social do Cliente", {edNomeCli, btnBCli, btnNCli}, 3},
         {1, 5, "Parcela", {edParcela}},
         {2, 0, "Histórico do Lançamento", {edHistorico}, 6},
         {3, 0, "Cód.Vendedor", {edCodVen}},
         {3, 1, "Nome do Vendedor", {edNomeVen, btnBVen}, 3},
         {3, 4, "Comissão(%)", {edComissao}},
         {4, 0, "Valor da Parcela", {edValor}},
         {4, 1, "Valor que Já foi Recebido", {edValorJaRecebido}},
         {4, 2, "Descontos(R$)", {edDesconto}},
         {4, 3, "Acréscimos(R$)", {edAcrescimo}},
         {4, 4, "Multa por Atraso(%)", {edMulta}},
         {4, 5, "Juros por Atraso(%)", {edJuros}},
         {5, 0, "Valor a Receber", {edValorAReceber}},
         {5, 1, "Valor Recebido", {edValorRecebido}},
         {6, 0, "Grupo de Contas a Receber", {cbGruposContasReceber, btnNGrupoContasReceber}, 3},
         {6,
          3,
          "Subgrupo de Contas a Receber",
          {cbSubGruposContasReceber, btnNSubgrupoContasReceber},
          3},
         {7, 0, "Observações", {edObservacoes}, 6}});
    QGridLayout* g = entrada::Grade(this, celulas, true);
    // The form of payment is placed by hand because entrada::MostraForma shows and hides the label
    // and the combo together. They take column 2, which cell row 5 leaves free to the right of the
    // amount received.
    g->addWidget(lbFormaPagamento, 10, 2);
    g->addWidget(cbFormaPagamento, 11, 2);
    auto* base = new QHBoxLayout;
    base->addWidget(lbSituacao, 1);
    base->addWidget(btnVerRecebimento);
    base->addWidget(btnGravar);
    base->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(lbStatus());
    v->addLayout(base);
    resize(900, sizeHint().height());
    ligaCampos();
    ligaBotoes();
}

// Creates the widgets with the form as parent, so Qt destroys them with it. Nothing is filled here
// except fixed lists and tooltips; the contents come from formShow() each time.
void TfDadosContasReceber::criaCampos() {
    edLancamento = digitos(this, "edLancamento", 9);
    edLancamento->setAlignment(Qt::AlignRight);
    edDataEmissao = dataEdit(this, "edDataEmissao");
    edDataVencimento = dataEdit(this, "edDataVencimento");
    edDataUltimoRecebimento = dataEdit(this, "edDataUltimoRecebimento");
    edDataUltimoRecebimento->setDataRequerida(false);  // empty: nothing received yet
    edDocumento = texto(this, "edDocumento", 10, true);
    edCodCli = digitos(this, "edCodCli", 6);
    edNomeCli = texto(this, "edNomeCli", 60);
    edParcela = texto(this, "edParcela", 10, true);
    edHistorico = texto(this, "edHistorico", 80, true);
    edCodVen = digitos(this, "edCodVen", 6);
    edNomeVen = texto(this, "edNomeVen", 50);
    // The names follow from the codes, so they can't be typed over. ClickFocus takes them out of
    // the Tab order but still lets the clerk click in and copy the text.
    for (TEditZk* e : {edNomeCli, edNomeVen}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    edComissao = taxa(this, "edComissao");
    edValor = moeda(this, "edValor");
    edValorJaRecebido = moeda(this, "edValorJaRecebido", true);
    edDesconto = moeda(this, "edDesconto");
    edAcrescimo = moeda(this, "edAcrescimo");
    edMulta = taxa(this, "edMulta");
    edJuros = taxa(this, "edJuros");
    edValorAReceber = moeda(this, "edValorAReceber", true);
    edValorRecebido = moeda(this, "edValorRecebido");
    cbTiposDocumentos =
        new cadastro::ComboCadastro("tipos_documentos", "id_tipo_documento", "descricao", 0, this);
    cbTiposDocumentos->setObjectName(QStringLiteral("cbTiposDocumentos"));
    cbGruposContasReceber = new cadastro::ComboCadastro(
        "grupos_contas_receber", "id_grupo_contas_receber", "descricao", 0, this);
    cbGruposContasReceber->setObjectName(QStringLiteral("cbGruposContasReceber"));
    cbSubGruposContasReceber = new cadastro::ComboCadastro(
        "subgrupos_contas_receber", "id_subgrupo_contas_receber", "descricao", 0, this);
    cbSubGruposContasReceber->setObjectName(QStringLiteral("cbSubGruposContasReceber"));
    cbFormaPagamento = new TComboBoxZk(this);
    cbFormaPagamento->setObjectName(QStringLiteral("cbFormaPagamento"));
    // The order must match recebimento::Forma: btnGravarClick() casts the current index to that
    // enum and LimpaCampos() passes the enum's number as the default index. Index 2, for instance,
    // is both "Cheque" here and Forma::Cheque there.
    cbFormaPagamento->addItems({QStringLiteral("Dinheiro"), QStringLiteral("Crédito em Conta "),
                                QStringLiteral("Cheque"), QStringLiteral("Cartão")});
    lbFormaPagamento = new TLabelZk(QStringLiteral("Forma de Pagamento"), this);
    lbSituacao = new TLabelZk(this);
    lbSituacao->setObjectName(QStringLiteral("lbSituacao"));
    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    edObservacoes->setMaximumHeight(70);
    btnBCli = botao(this, "btnBCli", QStringLiteral("..."));
    btnNCli = botao(this, "btnNCli", QStringLiteral("+"));
    btnBVen = botao(this, "btnBVen", QStringLiteral("..."));
    btnNTipoDocumento = botao(this, "btnNTipoDocumento", QStringLiteral("+"));
    btnNGrupoContasReceber = botao(this, "btnNGrupoContasReceber", QStringLiteral("+"));
    btnNSubgrupoContasReceber = botao(this, "btnNSubgrupoContasReceber", QStringLiteral("+"));
    for (TBitBtnZk* b : {btnBCli, btnNCli, btnBVen, btnNTipoDocumento, btnNGrupoContasReceber,
                         btnNSubgrupoContasReceber})
        b->setFixedWidth(30);
    btnVerRecebimento = botao(this, "btnVerRecebimento", QStringLiteral("Ver Recebimentos"));
    btnGravar = botao(this, "btnGravar", QStringLiteral("Gravar"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);

    edValorRecebido->setToolTip(QStringLiteral(
        "Preencha com o valor que está recebendo do cliente, caso seja um novo lançamento e "
        "ainda não recebeu nada do cliente deixe com valor R$ 0,00."));
    // Static, so one object serves the whole run of the program and whatever liga() keeps
    // connected to it can't outlast it. The seller has no "+" button on this form, hence the
    // nullptr.
    static const finance::ClienteVendedor pessoas{
        .modulo = kContexto,
        .geraClienteInativo = QStringLiteral("lançamentos de contas a receber"),
        .geraClienteBloqueado = QStringLiteral("lançamentos de contas a receber"),
        .geraVendedor = QStringLiteral("lançamentos de contas a receber")};
    pessoas.liga({edCodCli, edNomeCli, btnBCli, btnNCli}, {edCodVen, edNomeVen, btnBVen, nullptr},
                 edComissao);
}

// Connects the checks made on leaving a field. They give the clerk an early answer; confereAntes()
// repeats the ones on the amount received, the commission and the entry number at save time, so a
// save doesn't depend on these having run.
void TfDadosContasReceber::ligaCampos() {
    for (TEditZk* e : {edValor, edDesconto, edAcrescimo, edMulta, edJuros, edDataVencimento})
        connect(e, &TEditZk::exited, this, [this] { CalculaValorTotalAReceberFormatado(); });
    // The receipt date sets the day up to which late charges count, so the amount due is
    // recalculated. In a new instalment the form of payment appears once there is a date, since
    // without one nothing is being received; a settlement has it visible from formShow().
    connect(edDataUltimoRecebimento, &TEditZk::exited, this, [this] {
        CalculaValorTotalAReceberFormatado();
        if (operacao() == rec::Operacao::Novo && Operacao != u"Consultar")
            entrada::MostraForma(cbFormaPagamento, lbFormaPagamento,
                                 !edDataUltimoRecebimento->text().trimmed().isEmpty());
    });
    // Compared in whole cents, with equality allowed: against 100,00 due, 10000 cents pass and
    // 10001 are refused. A refused amount goes back to zero rather than down to the amount due, so
    // the clerk has to type the right one.
    connect(edValorRecebido, &TEditZk::exited, this, [this] {
        if (edValorRecebido->numeroDigitado().cents() <= edValorAReceber->numeroDigitado().cents())
            return;
        zk::recusaCampo(edValorRecebido,
                        QStringLiteral("O valor que está recebendo do cliente não pode ser maior "
                                       "que o valor que ele está devendo."));
        edValorRecebido->setText(textoMoeda({}));
    });
    // Selecting the trimmed number lets the first key typed replace the proposed one.
    connect(edLancamento, &TEditZk::entered, this, [this] {
        edLancamento->setText(edLancamento->text().trimmed());
        edLancamento->selectAll();
    });
    connect(edLancamento, &TEditZk::exited, this, [this] { ChecaLancamento(); });
    connect(edParcela, &TEditZk::exited, this, [this] { entrada::SaiDaParcela(edParcela); });
    // Exactly 100% is accepted. The value is left as typed and the focus goes back to it, so the
    // clerk can correct it.
    connect(edComissao, &TEditZk::exited, this, [this] {
        if (leTaxa(edComissao) <= Currency::fromUnits(100)) return;
        ExibeMensagem(
            QStringLiteral("A comissão deve ser de no máximo 100%, corrija o valor da comissão."));
        edComissao->setFocus();
    });
    // The subgroup list depends on the group, so it is narrowed again as soon as the group is
    // left, before a subgroup of another group can be picked.
    connect(cbGruposContasReceber, &cadastro::ComboCadastro::exited, this, [this] {
        cbSubGruposContasReceber->filtraPor("id_grupo_contas_receber",
                                            cbGruposContasReceber->chosenKey());
    });
}

// The "+" buttons open a register from here and then refresh the matching combo, because a list
// loaded before wouldn't contain the new record.
void TfDadosContasReceber::ligaBotoes() {
    connect(btnNTipoDocumento, &QPushButton::clicked, this, [this] {
        if (!TemPermissao(QStringLiteral("01.08.01"), true)) return;
        // Created at the first permitted click and reused afterwards. It has no parent, so it
        // isn't destroyed with this form.
        static auto* tipos = new TfDadosTiposDocumentos;
        tipos->novoFora(kContexto);
        cbTiposDocumentos->recarrega();
    });
    connect(btnNGrupoContasReceber, &QPushButton::clicked, this, [this] {
        NovoGrupoContasReceber();
        cbGruposContasReceber->recarrega();
    });
    connect(btnNSubgrupoContasReceber, &QPushButton::clicked, this, [this] {
        NovoSubgrupoContasReceber();
        // Filters by the chosen group again instead of only reloading, so the new subgroup shows
        // up if it belongs to that group and the others stay out.
        cbSubGruposContasReceber->filtraPor("id_grupo_contas_receber",
                                            cbGruposContasReceber->chosenKey());
    });
    connect(btnVerRecebimento, &QPushButton::clicked, this, [this] {
        static auto* recebimentos = new TfRecebimentosContasReceber;
        // Mostra() answering false is taken to mean the instalment has no receipts, and the clerk
        // gets a message instead of an empty window.
        if (!recebimentos->Mostra(IDContaReceber))
            ExibeMensagem(QStringLiteral("Nenhum recebimento foi feito."));
    });
    connect(btnGravar, &QPushButton::clicked, this, &TfDadosContasReceber::btnGravarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// "Consultar" has no value of its own in the enum and comes out as Alterar. Code that must behave
// differently when consulting has to test the text in Operacao, as
// CalculaValorTotalAReceberFormatado() and ChecaLancamento() do.
rec::Operacao TfDadosContasReceber::operacao() const {
    if (Operacao == u"Novo") return rec::Operacao::Novo;
    if (Operacao == u"Quitar") return rec::Operacao::Quitar;
    return rec::Operacao::Alterar;
}

// Returns the fields to the state of a new instalment: dates of today, zero amounts, and the fine,
// interest and form of payment of the settings. It runs at the start of formShow() and again after
// a new instalment is saved. The type, group and subgroup combos aren't touched, so after such a
// save they keep their choice for the next entry.
void TfDadosContasReceber::LimpaCampos() {
    entrada::Limpa(
        {.vazios = {edLancamento, edDataUltimoRecebimento, edDocumento, edCodCli, edNomeCli,
                    edCodVen, edNomeVen, edHistorico},
         .hoje = {edDataEmissao, edDataVencimento},
         .parcela = edParcela,
         .moedas = {edValor, edValorJaRecebido, edDesconto, edAcrescimo, edValorAReceber,
                    edValorRecebido},
         .observacoes = edObservacoes,
         .forma = cbFormaPagamento,
         .rotuloForma = lbFormaPagamento,
         .formaPadrao = int(rec::DaConfiguracao(AmbContas().AMB_ContasReceber_FormaRecebimento))});
    edComissao->setText(textoTaxa({}));
    edJuros->setText(textoTaxa(AmbContas().AMB_ContasReceber_Juros));
    edMulta->setText(textoTaxa(AmbContas().AMB_ContasReceber_Multa));
    // Without this the receipts and charges of the instalment shown before would still be held
    // here.
    guardado_ = {};
}

// Line edits and notes become read-only, so their text can still be selected, while combos and
// buttons have to be disabled. The two names and the two amounts the form works out itself are
// left out, because `false` would open them to typing.
void TfDadosContasReceber::CamposEmReadOnly(bool sim) {
    for (TEditZk* e : {edLancamento, edDataEmissao, edDataVencimento, edDataUltimoRecebimento,
                       edDocumento, edCodCli, edParcela, edCodVen, edComissao, edHistorico, edValor,
                       edValorRecebido, edDesconto, edAcrescimo, edMulta, edJuros})
        e->setReadOnly(sim);
    edObservacoes->setReadOnly(sim);
    for (QWidget* w : std::initializer_list<QWidget*>{
             cbTiposDocumentos, btnNTipoDocumento, cbGruposContasReceber, cbSubGruposContasReceber,
             btnNGrupoContasReceber, btnNSubgrupoContasReceber, btnBCli, btnNCli, btnBVen})
        w->setEnabled(!sim);
}

// Prepares the form for the operation asked. What an earlier showing may have changed (hidden save
// button, locks, focus policies, tooltip) is undone first, then the row is loaded, and the locks
// of the operation come last so that nothing after them opens a field again.
void TfDadosContasReceber::formShow() {
    LimpaCampos();
    btnGravar->setVisible(true);
    CamposEmReadOnly(false);
    cbTiposDocumentos->recarrega();
    cbGruposContasReceber->recarrega();
    // No group is chosen yet, so the subgroups are filtered by key 0; mostraDaLista() filters them
    // again by the group of the row.
    cbSubGruposContasReceber->filtraPor("id_grupo_contas_receber", 0);
    // A change sets these two to NoFocus, which would otherwise remain when the form is next
    // opened to include or settle.
    for (TEditZk* e : {edDataUltimoRecebimento, edValorRecebido})
        e->setFocusPolicy(Qt::StrongFocus);
    edValorJaRecebido->setToolTip({});
    lbSituacao->clear();
    if (Operacao == u"Novo") {
        // Key 0 means there is no row yet: it is what Grava() receives for a new instalment and
        // what the entry number check receives as the instalment to disregard.
        IDContaReceber = 0;
        setWindowTitle(QStringLiteral("Inclusão de um Novo Lançamento de Contas a Receber"));
        edLancamento->setText(QString::number(TDmContasReceber::ProximoLancamento()));
        edValorJaRecebido->setToolTip(QStringLiteral(
            "Esse campo mostrará o valor que já foi recebido,como é um novo lançamento o valor já "
            "recebido é igual a R$ 0,00."));
        edLancamento->setFocus();
        return;
    }
    // locate() also puts the shared list on the row that mostraDaLista() reads, so this can't be
    // moved after it. An instalment that is no longer in the list is reported and the form closes
    // without showing stale fields.
    if (!lista().isActive() ||
        !lista().locate(QStringLiteral("ID_CONTA_RECEBER"), IDContaReceber)) {
        ExibeMensagem(
            QStringLiteral("O lançamento não foi encontrado. Talvez tenha sido excluído."));
        fecharAoMostrar();
        return;
    }
    mostraDaLista();
    // With the commission already at status "Q", its seller and percentage can't be changed here,
    // though the rest of the instalment can. A consultation skips the query because it locks the
    // fields anyway.
    if (Operacao != u"Consultar" &&
        TdmComissoes::GetSituacaoComissao(IDContaReceber, QStringLiteral("CRECE")) == u"Q") {
        edCodVen->setReadOnly(true);
        edComissao->setReadOnly(true);
        btnBVen->setEnabled(false);
    }
    if (Operacao == u"Alterar") {
        setWindowTitle(QStringLiteral("Alteração de um Lançamento de Contas a Receber"));
        // A change doesn't receive money. The date and the amount are locked and the amount is
        // zeroed, replacing the full balance that mostraDaLista() proposes; digitado() also
        // reports zero received in this operation.
        for (TEditZk* e : {edDataUltimoRecebimento, edValorRecebido}) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        edValorRecebido->setText(textoMoeda({}));
        edLancamento->setFocus();
    } else if (Operacao == u"Quitar") {
        setWindowTitle(QStringLiteral("Quitando um Lançamento de Contas a Receber"));
        // The order matters: the calculation reads the receipt date from the field, so today's
        // date has to be there first, and the amount proposed is copied only after the late
        // charges up to today are in the amount due. In the other order the clerk would be offered
        // the balance without those days.
        edDataUltimoRecebimento->setText(textoData(QDate::currentDate()));
        CalculaValorTotalAReceberFormatado();
        edValorRecebido->setText(edValorAReceber->text());
        entrada::MostraForma(cbFormaPagamento, lbFormaPagamento, true);
        edDataUltimoRecebimento->setFocus();
    } else {
        setWindowTitle(QStringLiteral("Consultando um Lançamento de Contas a Receber"));
        btnGravar->setVisible(false);
        // Locks again what the top of formShow() opened. The amount due remains the stored one,
        // since the calculation does nothing while consulting.
        CamposEmReadOnly(true);
        edValorRecebido->setText(textoMoeda({}));
        btnFechar->setFocus();
    }
}

// Fills the fields and the two snapshots from the row the list stands on, so formShow() must have
// located the instalment before calling it. Values come from the list as it was loaded, except the
// notes, which are read by key.
void TfDadosContasReceber::mostraDaLista() {
    db::DataSet& l = lista();
    const auto v = [&](const char* c) { return l.field(QString::fromLatin1(c)).value(); };
    // A null amount or rate counts as zero, so the fields and the calculation get a number.
    const auto m = [&](const char* c) { return v(c).isNull() ? Currency() : v(c).toCurrency(); };
    edLancamento->setText(v("LANCAMENTO").toString());
    edDataEmissao->setText(textoData(v("DATA_EMISSAO").toDate()));
    edDataVencimento->setText(textoData(v("DATA_VENCIMENTO").toDate()));
    edDataUltimoRecebimento->setText(textoData(v("DATA_ULTIMO_RECEBIMENTO").toDate()));
    cbTiposDocumentos->setCurrentKey(
        v("ID_TIPO_DOCUMENTO").isNull() ? 0 : v("ID_TIPO_DOCUMENTO").toInt());
    edDocumento->setText(v("DOCUMENTO").toString());
    edCodCli->setText(v("CODIGO_CLIENTE").toString());
    edNomeCli->setText(v("NOME_CLIENTE").toString());
    // Both numbers are padded with zeros to three digits: instalment 3 of 12 shows as 003/012.
    edParcela->setText(QStringLiteral("%1/%2")
                           .arg(v("NUMERO_PARCELA").toInt(), 3, 10, QLatin1Char('0'))
                           .arg(v("NUMERO_PARCELAS").toInt(), 3, 10, QLatin1Char('0')));
    edCodVen->setText(v("CODIGO_VENDEDOR").toString());
    edNomeVen->setText(v("NOME_VENDEDOR").toString());
    edComissao->setText(textoTaxa(m("COMISSAO")));
    edHistorico->setText(v("HISTORICO").toString());
    edValor->setText(textoMoeda(m("VALOR")));
    edValorJaRecebido->setText(textoMoeda(m("VALOR_RECEBIDO")));
    edDesconto->setText(textoMoeda(m("DESCONTO")));
    edAcrescimo->setText(textoMoeda(m("ACRESCIMO")));
    edJuros->setText(textoTaxa(m("JUROS")));
    edMulta->setText(textoTaxa(m("MULTA")));
    // What earlier receipts left on the instalment. Calcula() needs it to count late charges from
    // the last receipt and to include interest and fine still owed, none of which the clerk can
    // type.
    guardado_ = {.situacao = v("SITUACAO").toString().trimmed(),
                 .valorRecebido = m("VALOR_RECEBIDO"),
                 .jurosRecebido = m("JUROS_RECEBIDO"),
                 .multaRecebida = m("MULTA_RECEBIDA"),
                 .jurosAReceber = m("VALOR_A_RECEBER_JUROS"),
                 .multaAReceber = m("VALOR_A_RECEBER_MULTA"),
                 .ultimoRecebimento = v("DATA_ULTIMO_RECEBIMENTO").toDate()};
    edValorAReceber->setText(textoMoeda(m("VALOR_A_RECEBER")));
    // Setting the amount received equal to the amount due matters for a settlement:
    // CalculaValorTotalAReceberFormatado() takes equal values as a proposal that may still follow
    // the balance.
    if (Operacao != u"Consultar") edValorRecebido->setText(edValorAReceber->text());
    const qint64 grupo =
        v("ID_GRUPO_CONTAS_RECEBER").isNull() ? 0 : v("ID_GRUPO_CONTAS_RECEBER").toInt();
    cbGruposContasReceber->setCurrentKey(grupo);
    // The filter goes before the key, so that the list already holds the subgroups of this group
    // when one of them is selected.
    cbSubGruposContasReceber->filtraPor("id_grupo_contas_receber", grupo);
    cbSubGruposContasReceber->setCurrentKey(
        v("ID_SUBGRUPO_CONTAS_RECEBER").isNull() ? 0 : v("ID_SUBGRUPO_CONTAS_RECEBER").toInt());
    edObservacoes->setPlainText(TDmContasReceber::GetObservacoes(IDContaReceber));
    lbSituacao->setText(QStringLiteral("Situação do Lançamento de Contas a Receber:") +
                        v("SITUACAO_EXTENSO").toString().trimmed());
    // Taken from the row, not from the fields, which were reformatted for display.
    // btnGravarClick() hands it to Grava(), which refuses the save if another workstation has
    // changed one of these columns since.
    lido_ = cadastro::LidoDaLinha(l, rec::ColunasDigitadas());
}

// Turns the screen into the record used both to calculate the amount due and to save, so the two
// work from the same reading of the fields. It changes nothing and doesn't check the values; that
// is left to confereAntes().
rec::Lancamento TfDadosContasReceber::digitado() const {
    auto l = entrada::Le<rec::Lancamento>({edLancamento, edDataEmissao, edDataVencimento, edParcela,
                                           edValor, edDesconto, edAcrescimo, cbTiposDocumentos,
                                           cbGruposContasReceber, cbSubGruposContasReceber});
    // An empty field gives an invalid date, for which Calcula() takes today.
    l.dataRecebimento = edDataUltimoRecebimento->dataDigitada();
    l.documento = edDocumento->text().trimmed().toUpper();
    l.historico = edHistorico->text().trimmed().toUpper();
    l.observacoes = edObservacoes->toPlainText().toUpper();
    // Empty text converts to 0, so a missing customer shows up here as code 0; the seller, which
    // is optional, is treated apart below.
    l.codigoCliente = edCodCli->text().trimmed().toLongLong();
    l.comissao = leTaxa(edComissao);
    l.multa = leTaxa(edMulta);
    l.juros = leTaxa(edJuros);
    l.valorRecebido =
        operacao() == rec::Operacao::Alterar ? Currency() : edValorRecebido->numeroDigitado();
    // Left without a value when the field is empty, so that "no seller" stays distinct from a
    // seller with code 0.
    if (!edCodVen->text().trimmed().isEmpty())
        l.codigoVendedor = edCodVen->text().trimmed().toLongLong();
    return l;
}

// Shows the amount due for what is typed now. A consultation returns at once, because
// recalculating would replace the stored balance with today's.
void TfDadosContasReceber::CalculaValorTotalAReceberFormatado() {
    if (Operacao == u"Consultar") return;
    // A new instalment has no earlier receipts, so it is calculated from an empty Guardado.
    const rec::Guardado g = operacao() == rec::Operacao::Novo ? rec::Guardado{} : guardado_;
    // Must be read before the field is overwritten, because it tells a proposal from a typed
    // amount. If 100,00 is due and 100,00 stands as received, a discount that brings the balance
    // to 90,00 brings the receipt to 90,00 too; if the clerk had typed 50,00, it remains 50,00.
    const Currency antes = edValorAReceber->numeroDigitado();
    edValorAReceber->setText(textoMoeda(rec::Calcula(g, digitado()).ValorAReceber));
    // A settlement proposes receiving all that is owed: the proposal follows a discount, an
    // addition or the charges of another date; an amount the clerk typed stays.
    if (operacao() == rec::Operacao::Quitar && edValorRecebido->numeroDigitado() == antes)
        edValorRecebido->setText(edValorAReceber->text());
}

// Runs on leaving the field and again before saving. The instalment's own key goes along with the
// number, so keeping its present number during a change isn't taken as a duplicate.
bool TfDadosContasReceber::ChecaLancamento() {
    return Operacao == u"Consultar" ||
           entrada::LancamentoLivre(
               edLancamento,
               [this](qint64 l) { return TDmContasReceber::LancamentoExiste(l, IDContaReceber); },
               QStringLiteral("Esse lancamento digitado já pertence a outro lançamento de "
                              "contas a receber, escolha outro."),
               ExibeMensagem);
}

// The refusals that need no transaction, in the order the user is told them.
bool TfDadosContasReceber::confereAntes() {
    const rec::Operacao op = operacao();
    // The limits below are compared with the amount due on screen, so it is brought up to date
    // first, with whatever was typed last.
    CalculaValorTotalAReceberFormatado();
    const auto centavos = [](const TEditZk* e) { return e->numeroDigitado().cents(); };
    const bool semRecebimento = !edDataUltimoRecebimento->dataDigitada().isValid();
    // The shared requirements come first and the ones particular to receiving are appended, which
    // keeps the order in which the clerk hears of them. The conditions below capture local
    // variables by reference, so the list can't be kept beyond this method.
    std::vector<cadastro::Obrigatorio> obrigatorios = entrada::Obrigatorios(
        {edLancamento, edCodCli, edDataEmissao, edDataVencimento, edValor, edValorAReceber},
        op == rec::Operacao::Alterar, kLado);
    obrigatorios.insert(
        obrigatorios.end(),
        {{edComissao,
          QStringLiteral("A comissão deve ser de no máximo 100%, corrija o valor da comissão."),
          [this] { return leTaxa(edComissao) > Currency::fromUnits(100); }},
         {edDataUltimoRecebimento,
          QStringLiteral("A data do último recebimento precisa ser preenchida, preencha a data "
                         "do último recebimento e tente novamente."),
          [&] { return op == rec::Operacao::Quitar && semRecebimento; }},
         {edValorRecebido,
          QStringLiteral("O valor que está recebendo do cliente não pode ser maior que o valor "
                         "que ele está devendo."),
          [&] {
              // A change is exempt because it receives nothing. An amount equal to the balance
              // passes, as it does on leaving the field.
              return op != rec::Operacao::Alterar &&
                     centavos(edValorRecebido) > centavos(edValorAReceber);
          }},
         {edDataUltimoRecebimento,
          QStringLiteral("Como a conta já possui um valor recebido é necessário o preenchimento "
                         "da data do último recebimento, preencha a data do último recebimento "
                         "e tente novamente."),
          [&] {
              // A new instalment may be saved without a receipt date while nothing is received;
              // from the first cent on, the date is needed to date the receipt.
              return op == rec::Operacao::Novo && edValorRecebido->numeroDigitado() > Currency() &&
                     semRecebimento;
          }}});
    // Each check runs only if the one before it passed, so the clerk gets one refusal at a time,
    // and the entry number and the chosen registers are looked up only once the fields themselves
    // are in order.
    return cadastro::ConfereObrigatorios(obrigatorios) && ChecaLancamento() &&
           entrada::EscolhasExistem({.tipos = cbTiposDocumentos,
                                     .grupos = cbGruposContasReceber,
                                     .subgrupos = cbSubGruposContasReceber,
                                     .colunaGrupo = "id_grupo_contas_receber",
                                     .grupoExiste = TDmGruposContasReceber::Existe,
                                     .subgrupoExiste = TDmSubgruposContasReceber::Existe},
                                    kLado, true);
}

// Checks, collects the payment, saves, and then either clears the form for the next new instalment
// or closes it. Until the transaction has committed, every early return leaves the database as it
// was.
void TfDadosContasReceber::btnGravarClick() {
    if (!confereAntes()) return;
    const rec::Operacao op = operacao();
    rec::Lancamento l = digitado();
    // Only an existing row can have been changed by someone else, so a new instalment goes without
    // a snapshot.
    if (op != rec::Operacao::Novo) l.lido = lido_;
    rec::Pagamento p;
    // The payment details are asked for before the transaction opens, so no row stays locked while
    // a dialog waits for the clerk. Giving up there returns to the form with its contents intact.
    // A change, or a new instalment with zero received, goes on with an unfilled Pagamento.
    if (op != rec::Operacao::Alterar && l.valorRecebido > Currency() &&
        !pagamento->pede(rec::Forma(cbFormaPagamento->currentIndex()),
                         {.modulo = QStringLiteral("ContasReceber"),
                          .idModulo = IDContaReceber,
                          .data = l.dataRecebimento,
                          .codigoCliente = edCodCli->text().trimmed(),
                          .nomeCliente = edNomeCli->text(),
                          .documento = l.documento,
                          .valor = l.valorRecebido},
                         p))
        return;
    try {
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            // For a new instalment this stores the key just created, which the customer receipt
            // offered below needs.
            IDContaReceber = rec::Grava(op, IDContaReceber, l, p, t.connection());
        });
    } catch (const cadastro::RegistroAlterado& e) {
        // This handler stands before the general one so that a change made on another workstation
        // is told as a refusal, with its own cause, and not as a failed save. The form stays open
        // with what was typed.
        if (aoFalhar) aoFalhar();
        core::ExibeRecusa(lcFinanceiro(), onde(), core::CausaFalha(e), core::Caixa::Erro);
        return;
    } catch (const std::exception& e) {
        const QString frase =
            op == rec::Operacao::Novo
                ? QStringLiteral(
                      "Não foi possível cadastrar o novo lançamento de contas a receber.")
            : op == rec::Operacao::Quitar
                ? QStringLiteral("Não foi possível quitar o lançamento de contas a receber.")
                : QStringLiteral("Não foi possível alterar o lançamento de contas a receber.");
        core::ExibeFalha(lcFinanceiro(), onde(), frase, e, core::Caixa::Aviso);
        if (aoFalhar) aoFalhar();
        // An instalment settled, cancelled or deleted meanwhile is no longer this form's to save.
        if (op != rec::Operacao::Novo && !aindaAberta()) close();
        return;
    }
    // Both callbacks are optional, hence the test. This one runs after the commit, so a caller
    // that reads the instalment again sees the saved data.
    if (aoGravar) aoGravar();
    // Has to come before LimpaCampos() and the reset of the key: the receipt takes its description
    // from the fields and refers to IDContaReceber.
    if (op != rec::Operacao::Alterar && l.valorRecebido > Currency()) ofereceRecibo(l);
    if (op == rec::Operacao::Novo) {
        mostraStatus(QStringLiteral("Lançamento de contas a receber gerado com sucesso."), 5000);
        LimpaCampos();
        IDContaReceber = 0;
        // Asked for after the save, so the number proposed takes the instalment just written into
        // account.
        edLancamento->setText(QString::number(TDmContasReceber::ProximoLancamento()));
        edLancamento->setFocus();
        return;
    }
    ExibeMensagem(op == rec::Operacao::Quitar
                      ? QStringLiteral("Lançamento de contas a receber quitado com sucesso.")
                      : QStringLiteral("Lançamento de contas a receber alterado com sucesso."));
    close();
}

// Adds the entry number to the place named in messages and in the log, so a failure can be traced
// to its instalment.
QString TfDadosContasReceber::onde() const {
    return core::Onde(this, QStringLiteral("lançamento %1").arg(edLancamento->text().trimmed()));
}

// Asks the database rather than the list, whose row may date from before another workstation's
// receipt. Status "A" is the one this form may still save; with another answer btnGravarClick()
// closes the form.
bool TfDadosContasReceber::aindaAberta() const {
    try {
        db::Query q(
            QStringLiteral("SELECT situacao FROM contas_receber WHERE id_conta_receber = :id"));
        q.bind(QStringLiteral("id"), IDContaReceber);
        return q.scalar().toString().trimmed() == u"A";
    } catch (const std::exception& e) {
        // The server still away, after its failure was told: the form stays, as typed.
        core::RegistraFalha(lcFinanceiro(), QStringLiteral("Situação do lançamento não relida"), e);
        return true;
    }
}

// Written after the receipt's commit: a failure here leaves the instalment received and says so.
void TfDadosContasReceber::ofereceRecibo(const rec::Lancamento& l) {
    if (PerguntaSimNao(QStringLiteral("Deseja emitir um recibo ?")) != ui::mrYes) return;
    qint64 idRecibo = 0;
    try {
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            // The form knows the customer by code while the receipt refers to the internal key, so
            // the key is looked up on the same connection as the writes that use it.
            const qint64 idCliente =
                core::RetornaIdPorCodigo("clientes", "id_cliente", l.codigoCliente, t.connection());
            idRecibo = TdmRecibosClientes::Novo(
                {.codigo = TdmRecibosClientes::ProximoCodigo(t.connection()),
                 .data = l.dataRecebimento,
                 .idCliente = idCliente,
                 .descricao = edHistorico->text().trimmed().toUpper() +
                              QStringLiteral(". LANÇAMENTO DO CONTAS A RECEBER:") +
                              edLancamento->text().trimmed() +
                              QStringLiteral(", DATA DE VENCIMENTO:") + edDataVencimento->text() +
                              QStringLiteral(", PARCELA:") + edParcela->text(),
                 .valor = l.valorRecebido,
                 .modulo = QStringLiteral("CRECE"),
                 .idModulo = IDContaReceber},
                t.connection());
            // With `true`, just the newest receipt of the instalment is returned, the one this
            // save has written: if it is the third, the two earlier ones keep their own customer
            // receipts. The tie is what makes ExcluiRecebimento() remove this document along with
            // that receipt.
            rec::VinculaRecibo(idRecibo,
                               rec::RecebimentosDaParcela(IDContaReceber, true, t.connection()),
                               t.connection());
        });
    } catch (const std::exception& e) {
        core::RegistraFalha(lcFinanceiro(), QStringLiteral("Recibo não gravado."), e);
        ExibeAviso(core::Frases({QStringLiteral("O lançamento foi recebido, mas não foi possível "
                                                "gerar o recibo:"),
                                 core::CausaFalha(e)}));
        return;
    }
    // Printing waits until the document is committed, and happens only when a print function has
    // been registered.
    if (TfManutRecibosClientes::imprime()) TfManutRecibosClientes::imprime()(idRecibo);
}

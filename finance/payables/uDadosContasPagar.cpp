/*
 * Shows and saves one payable instalment, with the text in Operacao deciding which fields can be
 * edited, what counts as paid now and what the save does. The constructor builds the fields, lays
 * them out and connects their signals; formShow then resets everything for the chosen operation
 * and, except for a new entry, loads the list's current row. Saving runs through btnGravarClick:
 * the checks come first, then the bank account or cheque is asked for, and last the typed values
 * go to pagar::Grava in one transaction. Operacao and, for an existing instalment, IDContaPagar
 * must be set before the form is shown.
 */
#include "finance/payables/uDadosContasPagar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/Falha.h"
#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/ambiente/Contas.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/cadastro/Obrigatorio.h"
#include "core/cadastro/uDadosCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "finance/Campos.h"
#include "finance/EntradaConta.h"
#include "finance/GruposContas.h"
#include "finance/cash_bank/uSelecionaContaBancaria.h"
#include "finance/payables/DataModuleContasPagar.h"
#include "finance/payables/uPagamentosContasPagar.h"
#include "finance/payables/uQuitarChequeEmitido.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/Teclas.h"
#include "registers/CampoCodigo.h"
#include "registers/TiposDocumentos.h"

using db::Currency;

namespace {

const QString kContexto = QStringLiteral("DadosContasPagar");
// The words for this side of the accounts, handed to the shared entry checks in confereAntes.
constexpr entrada::Lado kLado{"pagar", "fornecedor"};

}  // namespace

// The texts are built at the first call and returned by reference from then on, so they are ready
// even for a caller that asks during its own first use. The first two end in a colon because the
// reason for the refusal is meant to follow; the third is a complete sentence.
const pagar::RecusaFornecedor& pagar::RecusasFornecedor() {
    static const RecusaFornecedor r{
        .inativo = QStringLiteral("Fornecedor inativo, um fornecedor inativo não pode gerar "
                                  "lançamentos de contas a pagar, motivo da inatividade:"),
        .bloqueado = QStringLiteral("Fornecedor bloqueado, um fornecedor bloqueado não pode gerar "
                                    "lançamentos de contas a pagar, motivo do bloqueio:"),
        .naoCadastrado = QStringLiteral("Fornecedor não cadastrado, tente outro código.")};
    return r;
}

qint64 TfDadosContasPagar::ProximoLancamento() {
    return TDmContasPagar::ProximoLancamento();
}

// ChecaLancamento passes the id of the open instalment along with the number, so that the
// instalment's own number is not taken for a duplicate. A new entry passes 0.
bool TfDadosContasPagar::LancamentoExiste(qint64 lancamento, qint64 idContaPagar) {
    return TDmContasPagar::LancamentoExiste(lancamento, idContaPagar);
}

// The three helper windows are created once, as children of this form, and reused for each payment
// or look at the payments; Qt deletes them together with the form.
TfDadosContasPagar::TfDadosContasPagar(QWidget* parent)
    : ui::FormBase(parent),
      seletorConta(new TfSelecionaContaBancaria(this)),
      dadosCheque(new TfQuitarChequeEmitido(this)),
      pagamentos(new TfPagamentosContasPagar(this)) {
    setObjectName(QStringLiteral("fDadosContasPagar"));
    setWindowTitle(QStringLiteral("Contas a Pagar"));
    setTabFollowsLayout();
    // Must come before the cells are put together: they copy the field pointers, which have no
    // value until criaCampos has run.
    criaCampos();
    std::vector<entrada::Celula> celulas =
        entrada::Datas(edLancamento, edDataEmissao, edDataVencimento);
    // Adds to the three date cells of entrada::Datas, so row 0 goes on at column 3. Each entry
    // gives row, column, caption, widgets and, where it is wider than one column, the span: the
    // history starts at column 0 and spans all 6.
    celulas.insert(celulas.end(),
                   {{0, 3, "Data do Último Pagamento", {edDataUltimoPagamento, btnVerPagamento}},
                    {0, 4, "Parcela", {edParcela}},
                    {1, 0, "Tipo do Documento", {cbTiposDocumentos}, 2},
                    {1, 2, "Nro.Documento", {edDocumento}},
                    {1, 3, "Cód.Fornec.", {edCodFor}},
                    {1, 4, "Razão Social/Nome do Fornecedor", {edRazao, btnBFor, btnNFor}, 2},
                    {2, 0, "Histórico do Lançamento", {edHistorico}, 6},
                    {3, 0, "Valor da Parcela", {edValor}},
                    {3, 1, "Valor que Já foi Pago", {edValorPago}},
                    {3, 2, "Descontos(R$)", {edDesconto}},
                    {3, 3, "Acréscimos(R$)", {edAcrescimo}},
                    {3, 4, "Valor a Pagar", {edValorAPagar}},
                    {4, 0, "Grupo de Contas a Pagar", {cbGruposContasPagar}, 3},
                    {4, 3, "Subgrupo de Contas a Pagar", {cbSubgruposContasPagar}, 3},
                    {5, 0, "Observações", {edObservacoes}, 6}});
    QGridLayout* g = entrada::Grade(this, celulas, false);
    // Shown only with a payment date; its room is kept so the row never moves under the mouse.
    for (QWidget* w : std::initializer_list<QWidget*>{lbFormaPagamento, cbFormaPagamento}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    g->addWidget(lbFormaPagamento, 6, 5);
    g->addWidget(cbFormaPagamento, 7, 5);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lbSituacao);
    botoes->addStretch();
    botoes->addWidget(lbStatus());
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(botoes);
    resize(940, 500);
    // Comes last because the connections need the finished fields.
    liga();
}

void TfDadosContasPagar::criaCampos() {
    edLancamento = campos::texto(this, "edLancamento", 9);
    // Accepts up to nine digits with blanks around them, and also an empty field. Code that reads
    // the number therefore trims it, and emptiness is left to the required-field check at saving.
    edLancamento->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\s*\\d{0,9}\\s*")), edLancamento));
    edDataEmissao = campos::dataEdit(this, "edDataEmissao");
    edDataVencimento = campos::dataEdit(this, "edDataVencimento");
    edDataUltimoPagamento = campos::dataEdit(this, "edDataUltimoPagamento");
    edDataUltimoPagamento->setDataRequerida(false);  // empty: nothing paid yet
    btnVerPagamento = campos::botao(this, "btnVerPagamento", QStringLiteral("..."));
    btnVerPagamento->setToolTip(QStringLiteral("Todos os Pagamentos"));
    cbTiposDocumentos =
        new cadastro::ComboCadastro("tipos_documentos", "id_tipo_documento", "descricao", 0, this);
    cbTiposDocumentos->setObjectName(QStringLiteral("cbTiposDocumentos"));
    // The document type form is created at the first request and kept for later ones, since the
    // static pointer outlives the lambda call. It gets this form's object name, not the combo's,
    // because objectName() is called on the captured form.
    cbTiposDocumentos->aoNovo = [this] {
        static auto* tipos = new TfDadosTiposDocumentos;
        tipos->novoFora(objectName());
    };
    edDocumento = campos::texto(this, "edDocumento", 10, true);
    edCodFor = campos::texto(this, "edCodFor", 6);
    edCodFor->setCodigo(true);
    edRazao = campos::texto(this, "edRazao", 50);
    // The name is filled from the supplier code and cannot be typed, which is why formShow leaves
    // this field out of the loop that locks and unlocks the others.
    edRazao->setReadOnly(true);
    btnBFor = campos::botao(this, "btnBFor", QStringLiteral("..."));
    btnNFor = campos::botao(this, "btnNFor", QStringLiteral("+"));
    for (TBitBtnZk* b : {btnBFor, btnNFor, btnVerPagamento}) b->setFixedWidth(32);
    edParcela = campos::texto(this, "edParcela", 10);
    edHistorico = campos::texto(this, "edHistorico", 80, true);
    edValor = campos::moeda(this, "edValor");
    edValorPago = campos::moeda(this, "edValorPago");
    edDesconto = campos::moeda(this, "edDesconto");
    edAcrescimo = campos::moeda(this, "edAcrescimo");
    edValorAPagar = campos::moeda(this, "edValorAPagar");
    cbGruposContasPagar = new cadastro::ComboCadastro(
        "grupos_contas_pagar", "id_grupo_contas_pagar", "descricao", 0, this);
    cbGruposContasPagar->setObjectName(QStringLiteral("cbGruposContasPagar"));
    cbGruposContasPagar->aoNovo = NovoGrupoContasPagar;
    cbSubgruposContasPagar = new cadastro::ComboCadastro(
        "subgrupos_contas_pagar", "id_subgrupo_contas_pagar", "descricao", 0, this);
    cbSubgruposContasPagar->setObjectName(QStringLiteral("cbSubgruposContasPagar"));
    cbSubgruposContasPagar->aoNovo = NovoSubgrupoContasPagar;
    lbFormaPagamento = new TLabelZk(QStringLiteral("Forma de Pagamento"), this);
    cbFormaPagamento = new TComboBoxZk(this);
    cbFormaPagamento->setObjectName(QStringLiteral("cbFormaPagamento"));
    // The order matters: btnGravarClick casts the current index straight to pagar::Forma, and
    // LimpaCampos hands over the configured default as an int. Moving or inserting an item without
    // changing the enumeration would record another form of payment.
    cbFormaPagamento->addItems(
        {QStringLiteral("Dinheiro"), QStringLiteral("Débito em Conta"), QStringLiteral("Cheque")});
    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    lbSituacao = new TLabelZk(this);
    lbSituacao->setObjectName(QStringLiteral("lbSituacao"));
    btnGravar = campos::botao(this, "btnGravar", QStringLiteral("Gravar"));
    btnFechar = campos::botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);
}

void TfDadosContasPagar::liga() {
    // These three amounts feed the balance in each operation. The amount already paid has its own
    // handler, since it must also be checked against that balance.
    for (TEditZk* e : {edValor, edDesconto, edAcrescimo})
        connect(e, &TEditZk::exited, this, [this] { recalcula(); });
    connect(edValorPago, &TEditZk::exited, this, [this] { edValorPagoExit(); });
    connect(edValorAPagar, &TEditZk::exited, this, [this] { edValorAPagarExit(); });
    // In a new entry the form of payment matters once a payment date is given, so it appears and
    // disappears with the date. For a payment formShow has already made it visible, and clearing
    // the date must not hide it.
    connect(edDataUltimoPagamento, &TEditZk::exited, this, [this] {
        if (Operacao == u"Novo")
            entrada::MostraForma(cbFormaPagamento, lbFormaPagamento,
                                 !edDataUltimoPagamento->text().trimmed().isEmpty());
    });
    // Trimming before selecting leaves just the number selected, so typing replaces it whole.
    connect(edLancamento, &TEditZk::entered, this, [this] {
        edLancamento->setText(edLancamento->text().trimmed());
        edLancamento->selectAll();
    });
    connect(edLancamento, &TEditZk::exited, this, [this] { edLancamentoExit(); });
    connect(edParcela, &TEditZk::exited, this, [this] { entrada::SaiDaParcela(edParcela); });
    connect(edCodFor, &TEditZk::exited, this, [this] { edCodForExit(); });
    campocodigo::Liga(campocodigo::Fornecedor(), *edCodFor, edRazao, btnBFor, btnNFor,
                      {.modulo = kContexto});
    // Runs when the clerk leaves the group. Code that sets the group itself, as formShow and
    // preencheDaLista do, has to call filtraPor on the subgroups too.
    connect(cbGruposContasPagar, &cadastro::ComboCadastro::exited, this, [this] {
        cbSubgruposContasPagar->filtraPor("id_grupo_contas_pagar",
                                          cbGruposContasPagar->chosenKey());
    });
    connect(btnVerPagamento, &QPushButton::clicked, this, [this] {
        // Mostra returning false is taken to mean that there is no payment to show, so the message
        // stands in for the window.
        if (!pagamentos->Mostra(IDContaPagar))
            ExibeMensagem(QStringLiteral("Não foi feito nenhum pagamento a essa conta a pagar."));
    });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// Leaves document type, group and subgroup untouched. After a new entry is saved they thus keep
// the clerk's last choices for the next one, while formShow sets them itself on opening.
void TfDadosContasPagar::LimpaCampos() {
    entrada::Limpa(
        {.vazios = {edLancamento, edDataUltimoPagamento, edDocumento, edCodFor, edRazao,
                    edHistorico},
         .hoje = {edDataEmissao, edDataVencimento},
         .parcela = edParcela,
         .moedas = {edValor, edValorPago, edDesconto, edAcrescimo, edValorAPagar},
         .observacoes = edObservacoes,
         .forma = cbFormaPagamento,
         .rotuloForma = lbFormaPagamento,
         .formaPadrao = int(pagar::DaConfiguracao(AmbContas().AMB_ContasPagar_FormaPagamento))});
}

// Runs at each showing and undoes what the last operation left behind: the hidden save button, the
// locked fields and the old status text. The general state is set first and each operation then
// tightens it, so the loops must stay above the branches.
void TfDadosContasPagar::formShow() {
    LimpaCampos();
    btnGravar->show();
    // The lists are reloaded before a key is selected in them below, so that a type or group added
    // meanwhile can be found.
    cbTiposDocumentos->recarrega();
    cbGruposContasPagar->recarrega();
    const bool consulta = Operacao == u"Consultar";
    for (TEditZk* e : {edLancamento, edDataEmissao, edDataVencimento, edDataUltimoPagamento,
                       edDocumento, edCodFor, edParcela, edHistorico, edValor, edValorPago,
                       edDesconto, edAcrescimo, edValorAPagar})
        e->setReadOnly(consulta);
    edObservacoes->setReadOnly(consulta);
    for (QWidget* w : std::initializer_list<QWidget*>{cbTiposDocumentos, cbGruposContasPagar,
                                                      cbSubgruposContasPagar, btnBFor, btnNFor})
        w->setEnabled(!consulta);
    lbSituacao->clear();
    if (Operacao == u"Novo") {
        // Zero marks an instalment not yet stored. It also keeps the id of an instalment opened
        // earlier from reaching the number check and the save.
        IDContaPagar = 0;
        setWindowTitle(QStringLiteral("Inclusão de um Novo Lançamento de Contas a Pagar"));
        // The number is a proposal the clerk may overwrite; ChecaLancamento tests whatever stands
        // there on leaving the field and again on saving.
        edLancamento->setText(QString::number(ProximoLancamento()));
        // In a new entry this is a result of the other amounts, worked out by recalcula, and not
        // an input.
        edValorAPagar->setReadOnly(true);
        const AmbienteContas& a = AmbContas();
        cbTiposDocumentos->setCurrentKey(a.AMB_ContasPagar_IdTipoDocumento);
        cbGruposContasPagar->setCurrentKey(a.AMB_ContasPagar_IdGrupoContasPagar);
        // The subgroups are narrowed to the configured group before the configured subgroup is
        // selected, since the selection has to be made in the filtered list.
        cbSubgruposContasPagar->filtraPor("id_grupo_contas_pagar",
                                          a.AMB_ContasPagar_IdGrupoContasPagar);
        cbSubgruposContasPagar->setCurrentKey(a.AMB_ContasPagar_IdSubgrupoContasPagar);
        edLancamento->setFocus();
        return;
    }
    preencheDaLista();
    if (Operacao == u"Alterar") {
        setWindowTitle(QStringLiteral("Alteração de um Lançamento de Contas a Pagar"));
        // A change does not touch payments: the date, the amount paid and the balance are shown
        // but locked, and pagoAgora gives zero for this operation.
        for (TEditZk* e : {edDataUltimoPagamento, edValorPago, edValorAPagar}) e->setReadOnly(true);
        edLancamento->setFocus();
    } else if (Operacao == u"Quitar") {
        setWindowTitle(QStringLiteral("Quitando um Lançamento de Contas a Pagar"));
        // Proposes today, replacing the date of an earlier payment that preencheDaLista has just
        // loaded; this is why the assignment comes after that call.
        edDataUltimoPagamento->setText(QDate::currentDate().toString(zk::FormatoData));
        // What was paid before is fixed here. The payment itself is typed in edValorAPagar, which
        // stays editable and starts at the balance from the list, so accepting it pays the whole
        // and lowering it pays a part.
        edValorPago->setReadOnly(true);
        entrada::MostraForma(cbFormaPagamento, lbFormaPagamento, true);
        edDataUltimoPagamento->setFocus();
    } else {
        setWindowTitle(QStringLiteral("Consultando um Lançamento de Contas a Pagar"));
        btnGravar->hide();
        btnFechar->setFocus();
    }
}

// Takes most values from the current row of the list but the notes by IDContaPagar. The caller
// must therefore have set the id to that of the current row, or the form would mix two
// instalments.
void TfDadosContasPagar::preencheDaLista() {
    db::DataSet& l = *DmContasPagar().CdsContasPagar;  // the list's row shown
    const auto texto = [&](const char* f) { return l.field(QLatin1String(f)).asString(); };
    const auto dataTexto = [&](const char* f) {
        // A null date becomes an invalid QDate, whose text is empty, so an instalment without
        // payments shows an empty payment date.
        return l.field(QLatin1String(f)).value().toDate().toString(zk::FormatoData);
    };
    const auto dinheiro = [&](const char* f) {
        return report::currencyText(l.field(QLatin1String(f)).asCurrency());
    };
    edLancamento->setText(texto("LANCAMENTO"));
    edDataEmissao->setText(dataTexto("DATA_EMISSAO"));
    edDataVencimento->setText(dataTexto("DATA_VENCIMENTO"));
    edDataUltimoPagamento->setText(dataTexto("DATA_ULTIMO_PAGAMENTO"));
    cbTiposDocumentos->setCurrentKey(l.field(QStringLiteral("ID_TIPO_DOCUMENTO")).asInteger());
    edDocumento->setText(texto("DOCUMENTO"));
    edCodFor->setText(texto("CODIGO_FORNECEDOR"));
    edRazao->setText(texto("RAZAO_FORNECEDOR"));
    // Both numbers are padded to three digits: instalment 2 of 12 shows as 002/012.
    edParcela->setText(
        core::CompletaZerosEsquerda(l.field(QStringLiteral("NUMERO_PARCELA")).asInteger(), 3) +
        QLatin1Char('/') +
        core::CompletaZerosEsquerda(l.field(QStringLiteral("NUMERO_PARCELAS")).asInteger(), 3));
    edHistorico->setText(texto("HISTORICO"));
    edValor->setText(dinheiro("VALOR"));
    edValorPago->setText(dinheiro("VALOR_PAGO"));
    edDesconto->setText(dinheiro("DESCONTO"));
    edAcrescimo->setText(dinheiro("ACRESCIMO"));
    edValorAPagar->setText(dinheiro("VALOR_A_PAGAR"));
    const qint64 grupo = l.field(QStringLiteral("ID_GRUPO_CONTAS_PAGAR")).asInteger();
    cbGruposContasPagar->setCurrentKey(grupo);
    // Same order as in formShow: group, filter, then subgroup.
    cbSubgruposContasPagar->filtraPor("id_grupo_contas_pagar", grupo);
    cbSubgruposContasPagar->setCurrentKey(
        l.field(QStringLiteral("ID_SUBGRUPO_CONTAS_PAGAR")).asInteger());
    edObservacoes->setPlainText(TDmContasPagar::GetObservacoes(IDContaPagar));
    // Keeps the typed columns as they were when the form opened. digitado sends them along with a
    // change or payment, and btnGravarClick has a handler of its own for RegistroAlterado.
    lido_ = cadastro::LidoDaLinha(l, pagar::ColunasDigitadas());
    lbSituacao->setText(QStringLiteral("Situação do Lançamento de Contas a Pagar:") +
                        texto("SITUACAO_EXTENSO"));
}

// Balance = value + additions - discount - already paid. With 100,00, 5,00, 10,00 and 20,00 it
// gives 75,00. In a payment this also replaces a smaller amount typed in edValorAPagar, so a
// partial amount is to be typed after the other fields.
void TfDadosContasPagar::recalcula() {
    edValorAPagar->setText(
        report::currencyText(edValor->numeroDigitado() + edAcrescimo->numeroDigitado() -
                             edDesconto->numeroDigitado() - edValorPago->numeroDigitado()));
}

// Lets a new entry be paid at once, up to what it is worth. With a value of 100,00, typing 120,00
// gives a balance of -20,00, so it is refused and set to zero. Typing -10,00 gives 110,00, which
// passes the first test, hence the second one on the sign.
void TfDadosContasPagar::edValorPagoExit() {
    if (Operacao != u"Novo") return;
    recalcula();
    if (edValorAPagar->numeroDigitado() < Currency()) {
        zk::recusaCampo(edValorPago,
                        QStringLiteral("O valor pago deve ser menor ou igual ao valor a pagar."));
        edValorPago->setText(QStringLiteral("R$ 0,00"));
    } else if (edValorPago->numeroDigitado() < Currency()) {
        zk::recusaCampo(edValorPago, QStringLiteral("O valor pago não pode ser menor que 0."));
        edValorPago->setText(QStringLiteral("R$ 0,00"));
    }
    // Needed again because a refusal has changed the amount paid: in the example of 120,00 the
    // balance goes from -20,00 back to 100,00.
    recalcula();
}

// Checks the amount of a payment; in the other operations the field is read-only and there is
// nothing to check. The debt is worked out afresh from the other fields, as the text in this one
// is now the clerk's. With 75,00 due, 80,00 is refused and put back to 75,00, a negative amount
// becomes zero, and 30,00 stands as a partial payment.
void TfDadosContasPagar::edValorAPagarExit() {
    if (edValorAPagar->isReadOnly()) return;
    const Currency devido = (edValor->numeroDigitado() + edAcrescimo->numeroDigitado() -
                             edDesconto->numeroDigitado() - edValorPago->numeroDigitado())
                                .cents();
    // Both sides go through cents() so that they are compared at the same precision.
    const Currency digitado = edValorAPagar->numeroDigitado().cents();
    if (digitado > devido) {
        zk::recusaCampo(edValorAPagar, QStringLiteral("O valor que está pagando não pode ser "
                                                      "maior que o valor que está devendo."));
        edValorAPagar->setText(report::currencyText(devido));
    } else if (digitado < Currency()) {
        zk::recusaCampo(edValorAPagar, QStringLiteral("O valor a pagar não pode ser negativo."));
        edValorAPagar->setText(QStringLiteral("R$ 0,00"));
    }
}

// Called when the number is left and again from confereAntes, since another user may have taken
// the number while the form was open.
bool TfDadosContasPagar::ChecaLancamento() {
    return entrada::LancamentoLivre(
        edLancamento, [this](qint64 l) { return LancamentoExiste(l, IDContaPagar); },
        QStringLiteral("Ese lancamento digitado já pertence a outro lançamento de contas a "
                       "pagar, escolha outro."),
        ExibeAviso);
}

void TfDadosContasPagar::edLancamentoExit() {
    // A consultation changes nothing, so its number needs no test.
    if (Operacao != u"Consultar") ChecaLancamento();
}

void TfDadosContasPagar::edCodForExit() {
    const pagar::RecusaFornecedor& r = pagar::RecusasFornecedor();
    campocodigo::ConfereParaUso(campocodigo::Fornecedor(), *edCodFor, edRazao, r.inativo,
                                r.bloqueado, r.naoCadastrado);
}

// Turns the operation's text into the value the save works with. Whatever is neither a change nor
// a payment counts as new, Consultar included; in that mode the save button is hidden.
pagar::Operacao TfDadosContasPagar::operacao() const {
    if (Operacao == u"Alterar") return pagar::Operacao::Alterar;
    if (Operacao == u"Quitar") return pagar::Operacao::Quitar;
    return pagar::Operacao::Novo;
}

// The amount to be paid by this save, read from a different field in each case. A payment takes
// edValorAPagar, not edValorPago, which there holds what was paid earlier; a change pays nothing
// and gives zero.
db::Currency TfDadosContasPagar::pagoAgora() const {
    switch (operacao()) {
        case pagar::Operacao::Quitar: return edValorAPagar->numeroDigitado();
        case pagar::Operacao::Novo: return edValorPago->numeroDigitado();
        default: return {};
    }
}

// The refusals that need no transaction, in the order the clerk is told them.
bool TfDadosContasPagar::confereAntes() {
    const pagar::Operacao op = operacao();
    // Holds for an empty date and also for text that is not a valid date.
    const bool semPagamento = !edDataUltimoPagamento->dataDigitada().isValid();
    std::vector<cadastro::Obrigatorio> obrigatorios = entrada::Obrigatorios(
        {edLancamento, edCodFor, edDataEmissao, edDataVencimento, edValor, edValorAPagar},
        op == pagar::Operacao::Alterar, kLado);
    // The last member tells when the field counts as missing. The lambdas capture locals by
    // reference, which holds because the list is used up before this method returns. This entry
    // requires the date in each payment, whatever the amount.
    obrigatorios.push_back({edDataUltimoPagamento,
                            QStringLiteral("A data doi último pagamento precisa ser preenchida, "
                                           "preencha a data do último pagamento e tente "
                                           "novamente."),
                            [&] { return op == pagar::Operacao::Quitar && semPagamento; }});
    // For a new entry the date is required once something is paid: 0,00 passes without a date,
    // 50,00 does not.
    obrigatorios.push_back(
        {edDataUltimoPagamento,
         QStringLiteral("Como a conta já possui um valor pago é necessário o preenchimento da "
                        "data do último pagamento, preencha a data do último pagamento e tente "
                        "novamente."),
         [&] { return op == pagar::Operacao::Novo && pagoAgora() > Currency() && semPagamento; }});
    // Each && stops at the first refusal, so the number is not looked up while a required field is
    // missing, and the type, group and subgroup are tested last.
    return cadastro::ConfereObrigatorios(obrigatorios) && ChecaLancamento() &&
           entrada::EscolhasExistem({.tipos = cbTiposDocumentos,
                                     .grupos = cbGruposContasPagar,
                                     .subgrupos = cbSubgruposContasPagar,
                                     .colunaGrupo = "id_grupo_contas_pagar",
                                     .grupoExiste = TDmGruposContasPagar::Existe,
                                     .subgrupoExiste = TDmSubgruposContasPagar::Existe},
                                    kLado, false);
}

// The account or the cheque of what is paid now, asked before anything is held; false when
// the clerk gave none (told).
bool TfDadosContasPagar::pedePagamento(pagar::Pagamento& p) {
    // Fills p according to the form chosen: an account id for a debit, the cheque's data for a
    // cheque, and nothing for cash, which passes at once.
    if (p.forma == pagar::Forma::Conta) {
        p.idConta = seletorConta->Seleciona(QStringLiteral("ContasPagar"));
        if (p.idConta > 0) return true;
        ExibeMensagem(
            QStringLiteral("Nenhuma conta de bancária foi selecionada para debitar o "
                           "valor. Tente novamente."));
        return false;
    }
    if (p.forma != pagar::Forma::Cheque) return true;
    // The cheque window is reused, so what it shows is handed over anew each time. The amount is
    // that of pagoAgora, so a partial payment gives a cheque for the part and not for the whole
    // balance.
    dadosCheque->Data = edDataUltimoPagamento->dataDigitada();
    dadosCheque->CodigoFornecedor = edCodFor->text().trimmed();
    dadosCheque->RazaoFornecedor = edRazao->text();
    dadosCheque->Documento = edDocumento->text();
    dadosCheque->Valor = pagoAgora();
    dadosCheque->showModal();
    p.cheque = dadosCheque->Cheque;
    if (p.cheque) return true;
    ExibeMensagem(
        QStringLiteral("Os dados do cheque emitido não foram preenchidos. Para quitar "
                       "um lançamento com cheque emitido é necessário que os dados do "
                       "cheque emitido sejam preenchidos."));
    return false;
}

// Collects the fields into the record to be saved, without checking them; confereAntes must have
// passed first.
pagar::Lancamento TfDadosContasPagar::digitado() const {
    auto l = entrada::Le<pagar::Lancamento>(
        {edLancamento, edDataEmissao, edDataVencimento, edParcela, edValor, edDesconto, edAcrescimo,
         cbTiposDocumentos, cbGruposContasPagar, cbSubgruposContasPagar});
    l.dataPagamento = edDataUltimoPagamento->dataDigitada();
    l.documento = edDocumento->text().trimmed();
    l.historico = edHistorico->text().trimmed();
    l.observacoes = edObservacoes->toPlainText();
    // Text that is not a number becomes 0 here, without an error.
    l.codigoFornecedor = edCodFor->text().trimmed().toLongLong();
    l.pagoAgora = pagoAgora();
    // A new entry has no earlier state to send. lido_ is not cleared when one is opened and may
    // still hold the row of an instalment shown before, so the condition must stay.
    if (operacao() != pagar::Operacao::Novo) l.lido = lido_;
    return l;
}

// Each step before the transaction can end the save without having written anything. After an
// error in the save the form stays open with the typed values, so the clerk can correct them and
// try again.
void TfDadosContasPagar::btnGravarClick() {
    if (!confereAntes()) return;
    const pagar::Operacao op = operacao();
    pagar::Pagamento p{.forma = pagar::Forma(cbFormaPagamento->currentIndex())};
    // The account or cheque is asked for when money leaves with this save. A new entry with 0,00
    // paid goes straight on, whatever form of payment is selected.
    if (op != pagar::Operacao::Alterar && pagoAgora() > Currency() && !pedePagamento(p)) return;
    try {
        const qint64 id = db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            return pagar::Grava(op, IDContaPagar, digitado(), p, t.connection());
        });
        // Reached only when the transaction has ended without an exception, so a failed save
        // leaves the id as it was.
        IDContaPagar = id;
    } catch (const cadastro::RegistroAlterado& e) {
        // Handlers are tried in order, so this one stands before the general one and shows the
        // exception's own cause instead of the generic text.
        core::ExibeRecusa(
            lcFinanceiro(),
            core::Onde(this, QStringLiteral("lançamento %1").arg(edLancamento->text().trimmed())),
            core::CausaFalha(e), core::Caixa::Erro);
        return;
    } catch (const std::exception& e) {
        const QString texto =
            op == pagar::Operacao::Novo
                ? QStringLiteral("Não foi possível cadastrar o novo lançamento de contas a pagar")
            : op == pagar::Operacao::Alterar
                ? QStringLiteral("Não foi possível alterar o lançamento de contas a pagar")
                : QStringLiteral("Não foi possível quitar o lançamento de contas a pagar.");
        core::ExibeFalha(
            lcFinanceiro(),
            core::Onde(this, QStringLiteral("lançamento %1").arg(edLancamento->text().trimmed())),
            texto, e, core::Caixa::Aviso);
        return;
    }
    if (op == pagar::Operacao::Novo) {
        // The form stays open for the next entry. The id goes back to 0 so that the next save
        // creates another instalment, and a fresh number is proposed after the fields are cleared,
        // as clearing empties that one too.
        LimpaCampos();
        IDContaPagar = 0;
        edLancamento->setText(QString::number(ProximoLancamento()));
        edLancamento->setFocus();
        mostraStatus(QStringLiteral("Lançamento de contas a pagar gerado com sucesso."), 5000);
        return;
    }
    ExibeMensagem(op == pagar::Operacao::Alterar
                      ? QStringLiteral("Lançamento de contas a pagar alterado com sucesso.")
                      : QStringLiteral("Lançamento de contas a pagar quitado com sucesso."));
    close();
}

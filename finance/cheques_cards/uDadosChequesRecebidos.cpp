/*
 * Builds the entry form for cheques received and supplies what is specific to them: customer,
 * bank, holder, seller with commission, and where the cheque is cleared. mostraProprios fills the
 * fields and keeps the clearing place and account aside, and aposMostrar then uses them to settle
 * what is visible or locked for the operation. On a save, antesDeGravar may ask for a bank account
 * and leaves it in IdContaBancaria, from where digitado carries it to the writer called by grava.
 * That member must therefore be set before grava reads the screen again.
 */
#include "finance/cheques_cards/uDadosChequesRecebidos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Mensagens.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/cadastro/uDadosCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "core/uHintPadrao.h"
#include "core/usuarios/CaixaAlta.h"
#include "finance/Campos.h"
#include "finance/ClienteVendedor.h"
#include "finance/cash_bank/uSelecionaContaBancaria.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/Teclas.h"
#include "registers/Bancos.h"

namespace {

const QString kChave = QStringLiteral("DadosChequesRecebidos");

TEditZk* edit(QWidget* dono, const char* nome, int tamanho) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    return e;
}

// A code field on top of edit: at most 6 characters, digits only, and empty allowed because the
// pattern also matches nothing.
TEditZk* codigo(QWidget* dono, const char* nome) {
    auto* e = edit(dono, nome, 6);
    e->setCodigo(true);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    e->setMaximumWidth(90);
    return e;
}

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    b->setFixedWidth(30);
    return b;
}

// Takes the percent sign off a copy of the text before the conversion, so "2,5%" is converted from
// "2,5". Both the limit check and digitado read the commission through here, and so agree on its
// value.
db::Currency lePercentual(const QString& t) {
    return core::ConverteTextoMoeda(QString(t).remove(QLatin1Char('%')));
}

// An empty, non-numeric or overflowing text gives no value rather than 0, so that "no seller" and
// "no customer" can be told from a code.
std::optional<qint64> codigoDe(const TEditZk* e) {
    bool ok = false;
    const qint64 c = e->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(c) : std::nullopt;
}

}  // namespace

TfDadosChequesRecebidos::TfDadosChequesRecebidos(QWidget* parent)
    : TfDadosCheque(QStringLiteral("recebido"), TDmChequesRecebidos::CdsChequesRecebidos(), parent),
      seletorConta(new TfSelecionaContaBancaria(this)) {
    setObjectName(QStringLiteral("fDadosChequesRecebidos"));
    // Qt::Window makes the chooser a window of its own although it is a child of this form, which
    // still owns it. Without the flag it would be drawn inside the form.
    seletorConta->setWindowFlags(seletorConta->windowFlags() | Qt::Window);
    edCodCli = codigo(this, "edCodCli");
    edNomeCli = edit(this, "edNomeCli", 60);
    edNomeCli->setReadOnly(true);
    edNomeCli->setFocusPolicy(Qt::ClickFocus);
    btnBCli = botao(this, "btnBCli", QStringLiteral("..."));
    btnNCli = botao(this, "btnNCli", QStringLiteral("+"));
    cbBancos = new cadastro::ComboCadastro("bancos", "id_banco", "nome", std::nullopt, this);
    cbBancos->setObjectName(QStringLiteral("cbBancos"));
    // btnNBanco is only created on the next line. The lambda captures this and reads the member
    // when it runs, so the order does no harm as long as nothing calls aoNovo in between.
    cbBancos->aoNovo = [this] { btnNBanco->click(); };
    btnNBanco = botao(this, "btnNBanco", QStringLiteral("+"));
    edAgencia = edit(this, "edAgencia", 15);
    edCC = edit(this, "edCC", 15);
    edTitular = edit(this, "edTitular", 50);
    edCodVen = codigo(this, "edCodVen");
    edNomeVen = edit(this, "edNomeVen", 50);
    edNomeVen->setReadOnly(true);
    edNomeVen->setFocusPolicy(Qt::ClickFocus);
    btnBVen = botao(this, "btnBVen", QStringLiteral("..."));
    edComissao = edit(this, "edComissao", 12);
    edComissao->setNumero(true);
    edComissao->setPorcentagem(true);
    edComissao->setCasaDecimal(4);
    edComissao->setAlignment(Qt::AlignRight);
    edComissao->setMaximumWidth(110);
    cbLocalBaixa = new TComboBoxZk(this);
    cbLocalBaixa->setObjectName(QStringLiteral("cbLocalBaixa"));
    cbLocalBaixa->addItems({QStringLiteral("Caixa"), QStringLiteral("Conta Bancária")});
    lbLocalBaixa = new TLabelZk(QStringLiteral("Local da Baixa"), this);
    lbLocalBaixa->setObjectName(QStringLiteral("lbLocalBaixa"));
    lbConta = new TLabelZk(QStringLiteral("Conta:"), this);
    lbConta->setObjectName(QStringLiteral("lbConta"));
    for (TEditZk* e : {edAgencia, edCC, edTitular}) ForcaCaixaAlta(e);

    // Puts several widgets in one grid cell. The first takes the spare width and the others keep
    // theirs: with {edNomeCli, btnBCli, btnNCli} the name stretches and the two buttons stay 30
    // pixels wide.
    const auto linha = [this](std::initializer_list<QWidget*> ws) {
        auto* l = new QHBoxLayout;
        for (QWidget* w : ws) l->addWidget(w, w == *ws.begin() ? 1 : 0);
        auto* w = new QWidget(this);
        l->setContentsMargins(0, 0, 0, 0);
        w->setLayout(l);
        return w;
    };
    campo(0, 0, QStringLiteral("Código"), edCodigo);
    campo(0, 1, QStringLiteral("Data da Emissão"), edData);
    campo(0, 2, QStringLiteral("Cód.Cliente"), edCodCli);
    campo(0, 3, QStringLiteral("Nome/Razão Social do Cliente"),
          linha({edNomeCli, btnBCli, btnNCli}), 3);
    campo(2, 0, QStringLiteral("Banco"), linha({cbBancos, btnNBanco}), 2);
    campo(2, 2, QStringLiteral("Agência"), edAgencia);
    campo(2, 3, QStringLiteral("Conta"), edCC);
    campo(2, 4, QStringLiteral("Número do Cheque"), edNumero);
    campo(2, 5, QStringLiteral("Documento"), edDocumento);
    campo(4, 0, QStringLiteral("Bom Para"), edBomPara);
    campo(4, 1, QStringLiteral("Valor"), edValor);
    campo(4, 2, QStringLiteral("Data da Baixa"), edDataBaixa);
    // Placed by hand instead of through campo, because mostraLocalBaixa has to show and hide the
    // label together with its combo. They take rows 4 and 5, the same label and field rows as the
    // date beside them.
    grade()->addWidget(lbLocalBaixa, 4, 3);
    grade()->addWidget(cbLocalBaixa, 5, 3);
    grade()->addWidget(lbConta, 5, 4, 1, 2);
    campo(6, 0, QStringLiteral("Titular"), edTitular, 3);
    campo(8, 0, QStringLiteral("Cód.Vendedor"), edCodVen);
    campo(8, 1, QStringLiteral("Nome do Vendedor/Funcionário"), linha({edNomeVen, btnBVen}), 3);
    campo(8, 4, QStringLiteral("Comissão(%)"), edComissao);
    fechaLayout(10);
    resize(860, sizeHint().height());

    // Built once, when the first form is constructed, and shared by later ones, so it may hold
    // only texts and nothing that belongs to one form.
    static const finance::ClienteVendedor pessoas{
        .modulo = kChave,
        .geraClienteInativo = QStringLiteral("lançamentos de cheques recebidos"),
        .geraClienteBloqueado = QStringLiteral("cheques recebidos"),
        .geraVendedor = QStringLiteral("novos lançamentos de cheque")};
    // The seller has no button to register a new one, hence the nullptr in the fourth place. The
    // commission field goes along with the two groups.
    pessoas.liga({edCodCli, edNomeCli, btnBCli, btnNCli}, {edCodVen, edNomeVen, btnBVen, nullptr},
                 edComissao);
    ui::palavrasDaTecla(*cbBancos, Qt::Key_F7, QStringLiteral("Cadastra um novo banco"));
    TfHintPadrao::aplica(cbBancos, ui::dicaComTeclas(QStringLiteral("Bancos"), {}, *cbBancos));

    connect(edComissao, &TEditZk::exited, this, [this] {
        // Exactly 100 passes. With 100,5 the clerk is told and the focus returns to the field.
        if (lePercentual(edComissao->text()) <= db::Currency::fromUnits(100)) return;
        ExibeMensagem(
            QStringLiteral("A comissão deve ser de no máximo 100%, corrija o valor da comissão."));
        edComissao->setFocus();
    });
    // While a cheque is entered or changed, typing a clearing date brings up the clearing place
    // and erasing the date hides it again. For "Baixar" and "Consultar" aposMostrar has already
    // decided, and leaving the date field must not undo that.
    connect(edDataBaixa, &TEditZk::exited, this, [this] {
        if (operacao() != cheque::Operacao::Baixar && Operacao != QLatin1String("Consultar"))
            mostraLocalBaixa(!edDataBaixa->text().trimmed().isEmpty());
    });
    connect(btnNBanco, &QPushButton::clicked, this, [this] {
        // One bank form is created at the first click and reused afterwards, by other instances of
        // this form too. It has no parent, so it outlives the form that opened it.
        static auto* bancos = new TfDadosBancos;
        bancos->novoFora(kChave);
        cbBancos->recarrega();
        // Covers the first bank ever registered: a combo that was empty has index -1, and would
        // otherwise stay without a selection after the reload.
        if (cbBancos->count() > 0 && cbBancos->currentIndex() < 0) cbBancos->setCurrentIndex(0);
    });
}

void TfDadosChequesRecebidos::mostraLocalBaixa(bool sim) {
    lbLocalBaixa->setVisible(sim);
    cbLocalBaixa->setVisible(sim);
}

// Besides the fields, this drops what belonged to the previous cheque: the account chosen in
// IdContaBancaria, and the place and account kept for aposMostrar. The clearing place is enabled
// again because a view of a cleared cheque disables it.
void TfDadosChequesRecebidos::limpaProprios() {
    for (TEditZk* e : {edCodCli, edNomeCli, edAgencia, edCC, edTitular, edCodVen, edNomeVen})
        e->clear();
    edComissao->setText(campos::textoTaxa({}));
    cbLocalBaixa->setCurrentIndex(0);
    cbLocalBaixa->setEnabled(true);
    mostraLocalBaixa(false);
    lbConta->setVisible(false);
    IdContaBancaria = 0;
    localBaixa_.clear();
    idConta_ = 0;
    cbBancos->recarrega();
    // An empty bank list keeps no selection, which digitado reports as bank 0.
    if (cbBancos->count() > 0) cbBancos->setCurrentIndex(0);
}

void TfDadosChequesRecebidos::mostraProprios(db::DataSet& l) {
    const auto texto = [&](const char* campo) {
        return l.field(QString::fromLatin1(campo)).value().toString();
    };
    edCodCli->setText(texto("CODCLI"));
    edNomeCli->setText(texto("NOMECLI"));
    cbBancos->setCurrentKey(l.field(QStringLiteral("ID_BANCO")).value().toInt());
    edAgencia->setText(texto("AGENCIA"));
    edCC->setText(texto("CC"));
    edTitular->setText(texto("TITULAR"));
    edCodVen->setText(texto("CODIGO_VENDEDOR"));
    edNomeVen->setText(texto("NOME_VENDEDOR"));
    edComissao->setText(
        campos::textoTaxa(l.field(QStringLiteral("COMISSAO")).value().toCurrency()));
    // Place and account are only stored here. aposMostrar turns them into visible controls, and so
    // must run after this method.
    localBaixa_ = texto("LOCAL_BAIXA").trimmed();
    idConta_ = l.field(QStringLiteral("ID_CONTA")).value().toInt();
}

// The names of customer and seller are read-only from the constructor on and are not listed. The
// clearing place is handled by aposMostrar and limpaProprios instead.
void TfDadosChequesRecebidos::somenteLeitura(bool sim) {
    for (TEditZk* e : {edCodCli, edAgencia, edCC, edCodVen, edComissao}) e->setReadOnly(sim);
    cbBancos->setEnabled(!sim);
    for (TBitBtnZk* b : {btnBCli, btnNCli, btnNBanco, btnBVen}) b->setEnabled(!sim);
}

// Adjusts the form to the operation once the cheque is on screen. The seller lock at the end has
// to come after somenteLeitura(false), which would make the same fields editable again.
void TfDadosChequesRecebidos::aposMostrar() {
    const cheque::Operacao op = operacao();
    if (Operacao == QLatin1String("Consultar")) {
        // Only a cheque in situation "B" has a clearing place to show. For the others the controls
        // stay as they were.
        if (lista_.field(QStringLiteral("SITUACAO")).value().toString().trimmed() != u"B") return;
        mostraLocalBaixa(true);
        cbLocalBaixa->setEnabled(false);
        // Every stored value except "CAI" is shown as a bank account, whose name is then looked up
        // by the id kept from the row.
        const bool naConta = localBaixa_ != QLatin1String("CAI");
        cbLocalBaixa->setCurrentIndex(naConta ? 1 : 0);
        if (naConta) {
            db::Query q(QStringLiteral("SELECT apelido FROM contas WHERE id_conta = :id_conta"));
            q.bind(QStringLiteral("id_conta"), idConta_);
            lbConta->setText(QStringLiteral("Conta:") + q.scalar().toString());
            lbConta->setVisible(true);
        }
        return;
    }
    if (op == cheque::Operacao::Baixar) {
        mostraLocalBaixa(true);
        // A clearing starts on the cash box, and the clerk has to pick the bank account
        // deliberately.
        cbLocalBaixa->setCurrentIndex(0);
    }
    // A new cheque is ruled out first, so the commission is only looked up for a cheque that
    // already has an id.
    if (op != cheque::Operacao::Novo &&
        TdmComissoes::GetSituacaoComissao(IDCheque, QStringLiteral("CHERE")) == u"Q") {
        // Paid on this seller and percentage: they stay.
        edCodVen->setReadOnly(true);
        edComissao->setReadOnly(true);
        btnBVen->setEnabled(false);
    }
}

// Reads the screen into the writer's struct. idConta is 0 until antesDeGravar has obtained an
// account, so a call made before that, such as the one in confere, carries no account even when
// naConta is true.
ChequeRecebidoDigitado TfDadosChequesRecebidos::digitado() const {
    ChequeRecebidoDigitado ch;
    static_cast<cheque::Digitado&>(ch) = digitadoComum();
    ch.codigoCliente = codigoDe(edCodCli);
    ch.codigoVendedor = codigoDe(edCodVen);
    // No selected bank is passed on as 0, instead of asking the combo for the key of a row that
    // does not exist.
    ch.idBanco = cbBancos->currentIndex() < 0 ? 0 : cbBancos->currentKey();
    ch.agencia = edAgencia->text();
    ch.cc = edCC->text();
    ch.titular = edTitular->text();
    ch.comissao = lePercentual(edComissao->text());
    ch.naConta = cbLocalBaixa->currentIndex() == 1;
    ch.idConta = IdContaBancaria;
    return ch;
}

void TfDadosChequesRecebidos::confere(cheque::Operacao op) {
    TDmChequesRecebidos::Confere(op, digitado());
}

// Asks for the bank account before the transaction opens, so that none waits on the clerk. The
// account is reset first, or one chosen in an earlier attempt would be used again. With "Caixa"
// selected it stays 0 and the save goes on. With "Conta Bancária" in a clearing, a chosen account
// 7 is kept and grava passes it on, while 0 stops the save with a message.
bool TfDadosChequesRecebidos::antesDeGravar(cheque::Operacao op) {
    IdContaBancaria = 0;
    const ChequeRecebidoDigitado ch = digitado();
    if (!cheque::Baixa(op, ch) || !ch.naConta) return true;
    IdContaBancaria = seletorConta->Seleciona(QStringLiteral("ChequesRecebidos"));
    if (IdContaBancaria > 0) return true;
    ExibeMensagem(
        QStringLiteral("Nenhuma conta de bancária foi selecionada para baixar o cheque. "
                       "Tente novamente."));
    return false;
}

qint64 TfDadosChequesRecebidos::grava(cheque::Operacao op, db::Connection& c) {
    // Reads the screen afresh, and this is how the account chosen in antesDeGravar gets into the
    // saved data.
    return TDmChequesRecebidos::Grava(op, IDCheque, digitado(), c);
}

bool TfDadosChequesRecebidos::codigoEmUso(qint64 codigo) const {
    return core::VerificaCodigoEmUso("cheques_recebidos", codigo, "id_cheque_recebido", IDCheque);
}

qint64 TfDadosChequesRecebidos::proximoCodigo() const {
    return core::RetornaProximoCodigo("cheques_recebidos");
}

QWidget* TfDadosChequesRecebidos::campoDe(cheque::Campo campo) const {
    switch (campo) {
        case cheque::Campo::Banco: return cbBancos;
        case cheque::Campo::Cliente: return edCodCli;
        case cheque::Campo::Vendedor: return edCodVen;
        case cheque::Campo::Comissao: return edComissao;
        // The account itself has no field here, as it is picked in a separate window, so a refusal
        // about it leads to the clearing place, where that choice begins.
        case cheque::Campo::Conta: return cbLocalBaixa;
        default: return TfDadosCheque::campoDe(campo);
    }
}

const QStringList& TfDadosChequesRecebidos::colunasDigitadas() const {
    return TDmChequesRecebidos::ColunasDigitadas();
}

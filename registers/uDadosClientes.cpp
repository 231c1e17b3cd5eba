/*
 * Builds and runs the customer entry form on top of a base form that creates the edits from the
 * customer definition. montaPaginas indexes those edits by object name, adds the controls the
 * definition does not provide and wires their behaviour, so it must run before the hooks are used.
 * On showing, preencheProprios carries the record into the added controls; on saving, confereAntes
 * refuses bad input and leProprios carries the controls back into the record. The billing address,
 * the status and the credit limit each have a helper that keeps dependent fields in step with the
 * choice governing them.
 */
#include "registers/uDadosClientes.h"

#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/Validacoes.h"
#include "core/ambiente/Cadastros.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/MemoZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "platform/db/DataSetFormat.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Teclas.h"
#include "registers/Clientes.h"
#include "registers/GruposClientes.h"

using namespace cadastro;
using db::Currency;

namespace {

const QString kAtivo = QStringLiteral("ATIVO"), kInativo = QStringLiteral("INATIVO"),
              kBloqueado = QStringLiteral("BLOQUEADO");
const QString kSim = QStringLiteral("SIM"), kNao = QStringLiteral("NÃO");

QString moeda(Currency c) {
    return db::formatNumber(db::Value(c), QStringLiteral("%2.2m"));
}

bool ehNovo(ModoEntrada m) {
    return m == ModoEntrada::Novo || m == ModoEntrada::NovoFora;
}

// The main address edits and their billing twins, in the order of the columns.
struct ParEndereco {
    const char* principal;
    const char* cobranca;
    const char* colunaCobranca;
};
// One row serves copying, Tab order and saving, so a new address field needs its row here and no
// change in those three places.
constexpr ParEndereco kEnderecoCobranca[] = {
    {"edEndereco", "edEnderecoCobranca", "ENDERECO_COBRANCA"},
    {"edNumero", "edNumeroCobranca", "NUMERO_COBRANCA"},
    {"edBairro", "edBairroCobranca", "BAIRRO_COBRANCA"},
    {"edComplemento", "edComplementoCobranca", "COMPLEMENTO_COBRANCA"},
    {"edCidade", "edCidadeCobranca", "CIDADE_COBRANCA"},
    {"edEstado", "edEstadoCobranca", "ESTADO_COBRANCA"},
    {"edCep", "edCepCobranca", "CEP_COBRANCA"},
};

// The caption the form put above a control.
QLabel* rotuloDe(QWidget* w) {
    for (QLabel* l : w->window()->findChildren<QLabel*>())
        if (l->buddy() == w) return l;
    return nullptr;
}

// Calls `f` when the watched control loses the focus.
class AoSair : public QObject {
public:
    // The watched control becomes the parent, so the filter lives as long as the control and the
    // caller need not keep the pointer.
    AoSair(QWidget* w, std::function<void()> f) : QObject(w), f_(std::move(f)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) f_();
        // False lets the control go on to handle its own focus event; true would swallow it.
        return false;
    }

private:
    std::function<void()> f_;
};

}  // namespace

TfDadosClientes::TfDadosClientes(QWidget* parent) : TfDadosCadastro(DefinicaoClientes(), parent) {
    setObjectName(QStringLiteral("fDadosClientes"));
    // Zero to six digits: the empty text is accepted while typing, so confereAntes has to refuse
    // it on saving.
    edCodigo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), edCodigo));
    montaPaginas();
    ganchosTela.confereAntes = [this] { return confereAntes(); };
    ganchosTela.aposLer = [this](Registro& r) { leProprios(r); };
    ganchosTela.aposPreencher = [this](const Registro& r) { preencheProprios(r); };
    ganchosTela.somenteLeitura = [this](bool s) { somenteLeitura(s); };
    ganchosTela.antesDeMostrar = [this] { cbGruposClientes->recarrega(); };
    ganchosTela.aposMostrar = [this] {
        pcClientes->setCurrentIndex(0);
        if (ehNovo(modo) || modo == ModoEntrada::Alterar) edCodigo->setFocus();
    };
    connect(this, &TfDadosCadastro::gravou, this, [this](ModoEntrada m) {
        if (ehNovo(m) && isVisible()) pcClientes->setCurrentIndex(0);
    });
    resize(900, 520);
}

TfDadosClientes::~TfDadosClientes() = default;

// Gives null for a name not in edits_. Callers here dereference at once, so a name must match an
// object name of the definition or edLimiteDisponivel.
TEditZk* TfDadosClientes::ed(const QString& nome) const {
    return edits_.value(nome);
}

void TfDadosClientes::montaPaginas() {
    // Filled first, because the code below finds its edits through ed().
    for (const Campo& c : definicao().campos) edits_.insert(c.objeto, edit(c.coluna.texto()));
    pcClientes = paginas();
    pcClientes->setObjectName(QStringLiteral("pcClientes"));

    cbMesmoEnderecoCobranca =
        new TCheckBoxZk(QStringLiteral("Mesmo Endereço dos Dados Cadastrais"), this);
    cbMesmoEnderecoCobranca->setObjectName(QStringLiteral("cbMesmoEnderecoCobranca"));
    linhaDaPagina(kPaginasClientes[1], 0)->insertWidget(0, cbMesmoEnderecoCobranca);
    setTabOrder(ed(QStringLiteral("edDataCadastramento")), cbMesmoEnderecoCobranca);

    // The last page: group, notes, status beside its reasons, credit limit.
    const QString& adicionais = kPaginasClientes[5];
    QHBoxLayout* grupo = linhaDaPagina(adicionais, 0);
    cbGruposClientes =
        new ComboCadastro("grupos_clientes", "id_grupo_clientes", "descricao", 0, this);
    cbGruposClientes->setObjectName(QStringLiteral("cbGruposClientes"));
    ui::palavrasDaTecla(*cbGruposClientes, Qt::Key_F7,
                        QStringLiteral("Cadastra um novo grupo de clientes"));
    cbGruposClientes->setToolTip(
        ui::dicaComTeclas(QStringLiteral("Escolha um grupo de clientes ou "), *cbGruposClientes));
    cbGruposClientes->aoNovo = [this] { btnNGrupoClick(); };
    poeNaLinha(grupo, QStringLiteral("Grupo de Clientes"), cbGruposClientes, 50);
    btnNGrupo = new TBitBtnZk(QStringLiteral("Novo Grupo"), this);
    btnNGrupo->setObjectName(QStringLiteral("btnNGrupo"));
    // Index count() - 1 puts the button before the row's last item. The insertion moves that item
    // one place on, so count() - 1 on the next line names the same item again: in a row of three,
    // the button goes to index 2 and the last item is then at 3.
    grupo->insertWidget(grupo->count() - 1, btnNGrupo, 0, Qt::AlignBottom);
    grupo->setStretch(grupo->count() - 1, 40);

    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    QHBoxLayout* notas = linhaDaPagina(adicionais, 1);
    poeNaLinha(notas, QStringLiteral("Observações"), edObservacoes, 100);
    // A nested layout's parent is the layout that holds it; the cast is valid only while that is a
    // box layout. The stretch gives the notes the spare height of the page.
    static_cast<QBoxLayout*>(notas->parent())->setStretchFactor(notas, 1);

    cbAtivoInativoBloqueado = new TComboBoxZk(this);
    cbAtivoInativoBloqueado->setObjectName(QStringLiteral("cbAtivoInativoBloqueado"));
    cbAtivoInativoBloqueado->addItems({kAtivo, kInativo, kBloqueado});
    poeNaLinha(linhaDaPagina(adicionais, 2), QStringLiteral("Ativo/Inativo/Bloqueado"),
               cbAtivoInativoBloqueado, 16, 0);
    lbMotivoInatividade = rotuloDe(ed(QStringLiteral("edMotivoInatividade")));
    lbMotivoBloqueado = rotuloDe(ed(QStringLiteral("edMotivoBloqueado")));

    QHBoxLayout* limite = linhaDaPagina(adicionais, 4);
    cbTemLimiteCredito = new TComboBoxZk(this);
    cbTemLimiteCredito->setObjectName(QStringLiteral("cbTemLimiteCredito"));
    cbTemLimiteCredito->addItems({kSim, kNao});
    poeNaLinha(limite, QStringLiteral("Tem Limite de Crédito(*)"), cbTemLimiteCredito, 16, 0);
    lbLimite = rotuloDe(ed(QStringLiteral("edLimite")));
    // The amount shares the row with the available credit, and keeps the choice narrow when
    // both are hidden.
    TEditZk* valor = ed(QStringLiteral("edLimite"));
    valor->setMinimumWidth(0);
    valor->setMaximumWidth(QWIDGETSIZE_MAX);
    limite->setStretch(1, 20);
    auto* disponivel = new TEditZk(this);
    disponivel->setObjectName(QStringLiteral("edLimiteDisponivel"));
    disponivel->setReadOnly(true);
    disponivel->setFocusPolicy(Qt::ClickFocus);
    disponivel->setAlignment(Qt::AlignRight);
    edits_.insert(disponivel->objectName(), disponivel);
    lbLimiteDisponivel =
        poeNaLinha(limite, QStringLiteral("Limite de Crédito Disponível"), disponivel, 20);
    limite->setStretch(limite->count() - 1, 30);
    auto* nota = new QLabel(QStringLiteral(
        "(*)Caso o cliente tenha limite de crédito e a soma dos cheques recebidos em aberto e "
        "contas a receber em aberto ultrapasse o valor do seu limite de crédito, não será "
        "possível finalizar vendas ou ordens de serviços a prazo ou com cheque."));
    nota->setWordWrap(true);
    linhaDaPagina(adicionais, 5)->insertWidget(0, nota, 1);

    // Behaviour.
    for (const ParEndereco& par : kEnderecoCobranca) {
        TEditZk* origem = ed(QLatin1String(par.principal));
        TEditZk* copia = ed(QLatin1String(par.cobranca));
        // While the box is ticked each main field is copied as it is left, which keeps the billing
        // page current without opening it.
        connect(origem, &TEditZk::exited, this, [this, origem, copia] {
            if (cbMesmoEnderecoCobranca->isChecked()) copia->setText(origem->text());
        });
    }
    connect(ed(QStringLiteral("edCPF")), &TEditZk::exited, this, [this] { edCPFExit(); });
    // Leaving the field named by `de` opens another page at the given control. `de` is resolved at
    // once and not captured, while the page and the target are copied into the connection. The
    // targets must exist already, so the calls below stay after the creation of the box and the
    // group combo.
    const auto salto = [this](const char* de, int pagina, QWidget* para) {
        TEditZk* origem = ed(QLatin1String(de));
        connect(origem, &TEditZk::exited, this, [this, origem, pagina, para] {
            // Only a user leaving the field on its own page, not a page change or the closing.
            if (isVisible() && origem->isVisible() && modo != ModoEntrada::Consultar)
                vaiPara(pagina, para);
        });
    };
    salto("edDataCadastramento", 1, cbMesmoEnderecoCobranca);
    salto("edCepCobranca", 2, ed(QStringLiteral("edPai")));
    salto("edConjugeDataAdmissao", 3, ed(QStringLiteral("edTrabalho")));
    salto("edDataAdmissaoEmprego", 4, ed(QStringLiteral("edReferencia1")));
    salto("edTelefoneReferencia3", 5, cbGruposClientes);
    // Leaving the box ticked skips the billing fields and goes straight to page 2; unticked, the
    // focus follows its normal way into them.
    new AoSair(cbMesmoEnderecoCobranca, [this] {
        if (!isVisible() || !cbMesmoEnderecoCobranca->isVisible()) return;
        if (!cbMesmoEnderecoCobranca->isChecked()) {
            EnderecoCobrancaReadOnly(false);
            return;
        }
        copiaEnderecoCobranca();
        EnderecoCobrancaReadOnly(true);
        vaiPara(2, ed(QStringLiteral("edPai")));
    });
    // Ticking copies at once, without waiting for the focus to leave. Unticking keeps the copied
    // texts as a start for a different address.
    connect(cbMesmoEnderecoCobranca, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado) copiaEnderecoCobranca();
        EnderecoCobrancaReadOnly(marcado);
    });
    connect(cbAtivoInativoBloqueado, &QComboBox::currentIndexChanged, this,
            [this] { cbAtivoInativoBloqueadoChange(); });
    connect(cbTemLimiteCredito, &QComboBox::currentIndexChanged, this,
            [this] { cbTemLimiteCreditoChange(); });
    connect(ed(QStringLiteral("edLimite")), &TEditZk::exited, this,
            [this] { cbTemLimiteCreditoChange(); });
    connect(btnNGrupo, &QPushButton::clicked, this, [this] { btnNGrupoClick(); });
}

// The page is switched first so that the control is on the visible page when it gets the focus.
void TfDadosClientes::vaiPara(int pagina, QWidget* foco) {
    pcClientes->setCurrentIndex(pagina);
    foco->setFocus();
}

void TfDadosClientes::recusa(const QString& texto, int pagina, QWidget* foco) {
    ExibeMensagem(texto);
    vaiPara(pagina, foco);
}

void TfDadosClientes::copiaEnderecoCobranca() {
    for (const ParEndereco& par : kEnderecoCobranca)
        ed(QLatin1String(par.cobranca))->setText(ed(QLatin1String(par.principal))->text());
}

// While the box is ticked leProprios stores the main address, so text typed into these fields has
// no effect on the record.
void TfDadosClientes::EnderecoCobrancaReadOnly(bool somenteLeitura) {
    // They stay editable; Tab only passes them by.
    for (const ParEndereco& par : kEnderecoCobranca)
        ed(QLatin1String(par.cobranca))
            ->setFocusPolicy(somenteLeitura ? Qt::ClickFocus : Qt::StrongFocus);
}

// Shows the one reason that belongs to the chosen status; ATIVO hides both. The text of a hidden
// reason is not cleared here; leProprios empties it in the record.
void TfDadosClientes::cbAtivoInativoBloqueadoChange() {
    const QString s = cbAtivoInativoBloqueado->currentText();
    const bool inativo = s == kInativo, bloqueado = s == kBloqueado;
    lbMotivoInatividade->setVisible(inativo);
    ed(QStringLiteral("edMotivoInatividade"))->setVisible(inativo);
    lbMotivoBloqueado->setVisible(bloqueado);
    ed(QStringLiteral("edMotivoBloqueado"))->setVisible(bloqueado);
}

// Runs when the choice changes, when the limit is left and after a record is shown. With NÃO both
// amounts become zero, so going back to SIM starts from zero and not from the earlier limit.
void TfDadosClientes::cbTemLimiteCreditoChange() {
    TEditZk* limite = ed(QStringLiteral("edLimite"));
    TEditZk* disponivel = ed(QStringLiteral("edLimiteDisponivel"));
    const bool tem = cbTemLimiteCredito->currentText() == kSim;
    for (QWidget* w :
         std::initializer_list<QWidget*>{limite, lbLimite, disponivel, lbLimiteDisponivel})
        w->setVisible(tem);
    if (!tem) {
        limite->setText(moeda(Currency()));
        disponivel->setText(moeda(Currency()));
        return;
    }
    // A new customer has used nothing yet, so the whole limit is available.
    if (ehNovo(modo)) {
        disponivel->setText(limite->text());
        return;
    }
    // A limit of 1.000,00 with 300,00 in use shows 700,00. Nothing holds the result at zero, so
    // more use than limit gives a negative amount.
    disponivel->setText(
        moeda(core::ConverteTextoMoeda(limite->text()) - TDmClientes::LimiteUtilizado(Id)));
}

void TfDadosClientes::btnNGrupoClick() {
    // The combo's aoNovo comes here too, not through the button, so a form in view mode needs this
    // test to refuse it.
    if (!btnNGrupo->isEnabled()) return;
    if (!grupos_) grupos_ = new TfDadosGruposClientes(this);
    grupos_->novoFora(QStringLiteral("DadosClientes"));
    // The list is read again to include the new group, and key 0, the one used for a customer
    // without a group, leaves the choice to the user.
    cbGruposClientes->recarrega();
    cbGruposClientes->setCurrentKey(0);
    cbGruposClientes->setFocus();
}

void TfDadosClientes::edCPFExit() {
    if (!isVisible() || modo == ModoEntrada::Consultar || saiParaFechar()) return;
    const QString cpf = ed(QStringLiteral("edCPF"))->text();
    if (cpf.trimmed().isEmpty()) return;
    if (AmbCadastros().AMB_Clientes_ChecarCPF && !core::ValidaCPFCNPJ(cpf)) {
        zk::recusaCampo(ed(QStringLiteral("edCPF")),
                        QStringLiteral("CPF/CNPJ inválido, digite um CPF/CNPJ válido."));
        return;
    }
    if (TDmClientes::ClienteJaCadastrado(ehNovo(modo) ? 0 : Id, cpf))
        zk::recusaCampo(ed(QStringLiteral("edCPF")),
                        QStringLiteral("Já existe um cliente com esse mesmo CPF/CNPJ cadastrado."));
}

// Runs after the base has read the definition's fields, so what is written here replaces their
// values.
void TfDadosClientes::leProprios(Registro& r) const {
    r[QStringLiteral("ID_GRUPO_CLIENTES")] = cbGruposClientes->keyValue();
    r[QStringLiteral("OBSERVACOES")] = edObservacoes->toPlainText();
    const bool mesmo = cbMesmoEnderecoCobranca->isChecked();
    r[QStringLiteral("MESMO_ENDERECO_COBRANCA")] =
        mesmo ? QStringLiteral("S") : QStringLiteral("N");
    if (mesmo)  // page 0 holds, whatever the billing edits show
        for (const ParEndereco& par : kEnderecoCobranca)
            r[QLatin1String(par.colunaCobranca)] = ed(QLatin1String(par.principal))->text();
    const QString s = cbAtivoInativoBloqueado->currentText();
    const QString vazio;
    r[QStringLiteral("ATIVO_INATIVO_BLOQUEADO")] = s == kInativo     ? QStringLiteral("I")
                                                   : s == kBloqueado ? QStringLiteral("B")
                                                                     : QStringLiteral("A");
    // A reason typed under an earlier choice is hidden, not erased, so it is emptied here before
    // it can be saved.
    if (s != kInativo) r[QStringLiteral("MOTIVO_INATIVIDADE")] = vazio;
    if (s != kBloqueado) r[QStringLiteral("MOTIVO_BLOQUEADO")] = vazio;
    const bool tem = cbTemLimiteCredito->currentText() == kSim;
    r[QStringLiteral("TEM_LIMITE_CREDITO")] = tem ? QStringLiteral("S") : QStringLiteral("N");
    if (!tem) r[QStringLiteral("LIMITE")] = Currency();
}

void TfDadosClientes::preencheProprios(const Registro& r) {
    const db::Value grupo = r.value(QStringLiteral("ID_GRUPO_CLIENTES"));
    cbGruposClientes->setCurrentKey(grupo.isNull() ? 0 : grupo.toInt());
    edObservacoes->setPlainText(r.value(QStringLiteral("OBSERVACOES")).toString());
    {
        // With signals on, ticking would run the toggled handler and copy the main address over
        // the billing one just loaded.
        const QSignalBlocker b(cbMesmoEnderecoCobranca);
        cbMesmoEnderecoCobranca->setChecked(
            r.value(QStringLiteral("MESMO_ENDERECO_COBRANCA")).toString() == u"S");
    }
    // The blocked signal would have set this, so it is called by hand.
    EnderecoCobrancaReadOnly(cbMesmoEnderecoCobranca->isChecked());
    const QString s = r.value(QStringLiteral("ATIVO_INATIVO_BLOQUEADO")).toString();
    cbAtivoInativoBloqueado->setCurrentText(s == u"A" ? kAtivo : s == u"I" ? kInativo : kBloqueado);
    // setCurrentText emits nothing when the index stays the same, so the handler is called
    // directly; two blocked customers in a row still get the right fields.
    cbAtivoInativoBloqueadoChange();
    cbTemLimiteCredito->setCurrentText(
        r.value(QStringLiteral("TEM_LIMITE_CREDITO")).toString() == u"S" ? kSim : kNao);
    // Needed even with an unchanged choice, because the limit and the Id may differ from those of
    // the record shown before.
    cbTemLimiteCreditoChange();
}

void TfDadosClientes::somenteLeitura(bool somenteLeitura) {
    // Read-only and not disabled, so long notes can still be scrolled and selected.
    edObservacoes->setReadOnly(somenteLeitura);
    for (QWidget* w :
         std::initializer_list<QWidget*>{cbGruposClientes, cbMesmoEnderecoCobranca,
                                         cbAtivoInativoBloqueado, cbTemLimiteCredito, btnNGrupo})
        w->setEnabled(!somenteLeitura);
}

// The tests run in order and stop at the first refusal: code, repeated CPF/CNPJ, name, valid
// number, mandatory number. The CPF/CNPJ tests repeat those of edCPFExit because a save can be
// reached without that field being left.
bool TfDadosClientes::confereAntes() {
    TEditZk* nome = ed(QStringLiteral("edNome"));
    TEditZk* edCpf = ed(QStringLiteral("edCPF"));
    if (edCodigo->text().trimmed().isEmpty()) {
        recusa(definicao().codigo->obrigatorio, 0, edCodigo);
        return false;
    }
    const QString cpf = edCpf->text();
    const bool novo = ehNovo(modo);
    if (TDmClientes::ClienteJaCadastrado(novo ? 0 : Id, cpf)) {
        recusa(QStringLiteral("Já existe um cliente com esse mesmo CPF/CNPJ cadastrado."), 0,
               edCpf);
        return false;
    }
    if (nome->text().trimmed().isEmpty()) {
        recusa(
            QStringLiteral("O campo Nome/Razão Social precisa ser preenchido, preencha o campo e "
                           "tente novamente."),
            0, nome);
        return false;
    }
    // Keeps the two settings apart: a blank number skips the validity test and is left to the
    // mandatory one.
    const bool semCpf = cpf.trimmed().isEmpty();
    if (AmbCadastros().AMB_Clientes_ChecarCPF && !semCpf && !core::ValidaCPFCNPJ(cpf)) {
        recusa(QStringLiteral("CPF/CNPJ inválido, digite um CPF/CNPJ válido."), 0, edCpf);
        return false;
    }
    if (AmbCadastros().AMB_Clientes_CpfObrigatorio && semCpf) {
        recusa(QStringLiteral("O campo do CPF/CNPJ precisa ser preenchido, digite um CPF/CNPJ "
                              "válido."),
               0, edCpf);
        return false;
    }
    return true;
}

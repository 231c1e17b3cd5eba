/*
 * Enters one new account of several instalments, payable or receivable according to the side's
 * description it is given. The constructor builds the controls, and the derived class may add
 * fields of its own. From there the vector parcelas holds the state: generating fills it, the
 * small dialog changes one element in place, mostraParcelas redraws the grid from it, and saving
 * checks it against the fields. The derived class stores the result through grava, inside one
 * transaction. A successful save clears the form for the next entry.
 */
#include "finance/uNovosLancamentos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/ambiente/Contas.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "finance/Campos.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/KeyboardFlow.h"
#include "platform/ui/Teclas.h"
#include "registers/TiposDocumentos.h"

using db::Currency;

namespace {

// With tamanho 3 the pattern is \d{0,3}, so the field takes up to 999 and refuses signs and
// separators. It also accepts an empty text, which toInt reads as 0.
TEditZk* digitos(QWidget* dono, const char* nome, int tamanho) {
    auto* e = campos::texto(dono, nome, tamanho);
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(tamanho)), e));
    return e;
}

}  // namespace

// ---- One instalment's change.

TfAlteraParcelaNovosLancamentos::TfAlteraParcelaNovosLancamentos(const QString& titulo,
                                                                 const QString& rotuloLiquido,
                                                                 QWidget* parent)
    : ui::FormBase(parent) {
    setWindowTitle(titulo);
    edDataVencimento = campos::dataEdit(this, "edDataVencimento");
    edDataVencimento->setDataRequerida(true);
    edDocumento = campos::texto(this, "edDocumento", 10);
    edValor = campos::moeda(this, "edValor");
    edDesconto = campos::moeda(this, "edDesconto");
    edAcrescimo = campos::moeda(this, "edAcrescimo");
    lbValorAPagar = new TLabelZk(this);
    lbValorAPagar->setObjectName(QStringLiteral("edValorAPagar"));
    btnConfirmar = campos::botao(this, "btnConfirmar", QStringLiteral("Confirmar"));
    btnFechar = campos::botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);
    auto* g = new QGridLayout;
    int linha = 0;
    for (auto [rotulo, w] : std::initializer_list<std::pair<QString, QWidget*>>{
             {QStringLiteral("Data de Vencimento"), edDataVencimento},
             {QStringLiteral("Documento"), edDocumento},
             {QStringLiteral("Valor da Parcela"), edValor},
             {QStringLiteral("Desconto(R$)"), edDesconto},
             {QStringLiteral("Acréscimo(R$)"), edAcrescimo},
             {rotuloLiquido, lbValorAPagar}}) {
        auto* l = new TLabelZk(rotulo, this);
        l->setBuddy(w);  // names the field in its refusals
        g->addWidget(l, linha, 0);
        g->addWidget(w, linha++, 1);
    }
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(btnConfirmar);
    b->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(b);
    // The net value is worked out again when one of the three amounts is left, not at each key.
    for (TEditZk* e : {edValor, edDesconto, edAcrescimo})
        connect(e, &TEditZk::exited, this, [this] { recalcula(); });
    // The typed values are checked as a separate copy. A refusal keeps the dialog open and the
    // caller's instalment untouched, and the copy is written back through parcela_ once
    // ConfereParcela has nothing to say.
    connect(btnConfirmar, &QPushButton::clicked, this, [this] {
        const parcelamento::Parcela p = lida();
        if (const QString recusa = parcelamento::ConfereParcela(p); !recusa.isEmpty()) {
            ExibeMensagem(recusa);
            return;
        }
        *parcela_ = p;
        // altera returns this flag, so closing with Fechar leaves it false and tells the caller
        // that nothing changed.
        confirmado_ = true;
        close();
    });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// Starts from a copy of the instalment being changed, so what the dialog does not show, such as
// its number, is kept. It dereferences parcela_ and may therefore run just while altera is in
// progress.
parcelamento::Parcela TfAlteraParcelaNovosLancamentos::lida() const {
    parcelamento::Parcela p = *parcela_;
    p.vencimento = edDataVencimento->dataDigitada();
    p.documento = edDocumento->text().toUpper();
    p.valor = core::ConverteTextoMoeda(edValor->text());
    p.desconto = core::ConverteTextoMoeda(edDesconto->text());
    p.acrescimo = core::ConverteTextoMoeda(edAcrescimo->text());
    return p;
}

void TfAlteraParcelaNovosLancamentos::recalcula() {
    // A field can be left while no instalment is being changed. parcela_ is null then, and lida
    // would dereference it.
    if (parcela_) lbValorAPagar->setText(campos::textoMoeda(lida().liquido()));
}

// Edits p in place, so p must not move while the dialog is open. The pointer is set before
// recalcula, which reads the fields back through lida. It is cleared after the modal showing
// because the caller's vector may be replaced later, by generating again for example.
bool TfAlteraParcelaNovosLancamentos::altera(parcelamento::Parcela& p) {
    parcela_ = &p;
    confirmado_ = false;
    edDataVencimento->setText(p.vencimento.toString(zk::FormatoData));
    edDocumento->setText(p.documento);
    edValor->setText(campos::textoMoeda(p.valor));
    edDesconto->setText(campos::textoMoeda(p.desconto));
    edAcrescimo->setText(campos::textoMoeda(p.acrescimo));
    recalcula();
    showModal();
    parcela_ = nullptr;
    return confirmado_;
}

// ---- The new-instalments form.

QString TfNovosLancamentos::T(const char* texto) const {
    // Lets both sides share one sentence: with palavra "receber", "contas a %p" becomes "contas a
    // receber".
    return QString::fromUtf8(texto).replace(QStringLiteral("%p"), lado_.palavra);
}

TfNovosLancamentos::TfNovosLancamentos(const LadoNovosLancamentos& lado, QWidget* parent)
    : ui::FormBase(parent),
      alteraParcela(
          new TfAlteraParcelaNovosLancamentos(lado.tituloParcela, lado.rotuloLiquido, this)),
      lado_(lado) {
    const LadoNovosLancamentos::Pessoa& pessoa = lado.pessoa;
    const campocodigo::Tipo& tipo = *pessoa.tipo;
    setObjectName(lado.objeto);
    // Drops the leading "f" of the side's name before joining: "fNovosLancamentosContasReceber"
    // gives "fAlteraParcelaNovosLancamentosContasReceber".
    alteraParcela->setObjectName(QStringLiteral("fAlteraParcela") + lado.objeto.mid(1));
    setWindowTitle(lado.titulo);
    setTabFollowsLayout();
    edDataEmissao = campos::dataEdit(this, "edDataEmissao");
    // The controls are named after the kind: edCodCli, btnBCli, btnNCli.
    edCodigo = digitos(this, "edCodigo", 6);
    edCodigo->setObjectName(QStringLiteral("edCod") + tipo.sufixo);
    edNome = campos::texto(this, "edNome", 60);
    edNome->setObjectName(pessoa.edNome ? QString::fromLatin1(pessoa.edNome) : tipo.objetoNome);
    edNome->setReadOnly(true);
    btnBusca = campos::botao(this, "btnBusca", QStringLiteral("..."));
    btnBusca->setObjectName(QStringLiteral("btnB") + tipo.sufixo);
    btnNovo = campos::botao(this, "btnNovo", QStringLiteral("+"));
    btnNovo->setObjectName(QStringLiteral("btnN") + tipo.sufixo);
    for (TBitBtnZk* b : {btnBusca, btnNovo}) b->setFixedWidth(32);
    edHistorico = campos::texto(this, "edHistorico", 80);
    edValorTotal = campos::moeda(this, "edValorTotal");
    edDocumento = campos::texto(this, "edDocumento", 10);
    cbNroTodo = new TComboBoxZk(this);
    cbNroTodo->setObjectName(QStringLiteral("cbNroTodo"));
    // The position in this list carries the meaning: 0 is an interval in days, 1 a fixed day of
    // the month. Clearing, checking and generating compare the index, so the order must not
    // change.
    cbNroTodo->addItems({QStringLiteral("Número de Dias"), QStringLiteral("Todo Dia")});
    cbNroTodo->setToolTip(QStringLiteral("Intervalo entre as parcelas"));
    lbNroTodo = new TLabelZk(lado.rotuloDias, this);
    lbNroTodo->setObjectName(QStringLiteral("lbNroTodo"));
    edNroTodo = digitos(this, "edNroTodo", 3);
    edCarencia = digitos(this, "edCarencia", 3);
    edParcelas = digitos(this, "edParcelas", 3);
    cbTiposDocumentos =
        new cadastro::ComboCadastro("tipos_documentos", "id_tipo_documento", "descricao", 0, this);
    cbTiposDocumentos->setObjectName(QStringLiteral("cbTiposDocumentos"));
    cbTiposDocumentos->aoNovo = [this] {
        // Created at the first use and then reused. Being static, it is shared by all forms of
        // this class, and it has no parent that would destroy it along with one of them.
        static auto* tipos = new TfDadosTiposDocumentos;
        tipos->novoFora(objectName());
    };
    const LadoNovosLancamentos::Grupos& g = lado.grupos;
    cbGrupos = new cadastro::ComboCadastro(g.tabela, g.chave, "descricao", 0, this);
    cbGrupos->setObjectName(QLatin1String(g.cbGrupos));
    cbGrupos->aoNovo = g.novoGrupo;
    cbSubGrupos = new cadastro::ComboCadastro(g.tabelaSub, g.chaveSub, "descricao", 0, this);
    cbSubGrupos->setObjectName(QLatin1String(g.cbSubgrupos));
    cbSubGrupos->aoNovo = g.novoSubgrupo;
    btnGerarParcelas = campos::botao(this, "btnGerarParcelas", QStringLiteral("Gerar Parcelas"));
    btnAlterarParcela = campos::botao(this, "btnAlterarParcela", QStringLiteral("Alterar Parcela"));
    btnGravar = campos::botao(this, "btnGravar", QStringLiteral("Gravar"));
    btnFechar = campos::botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);
    DBGParcelas = new QTableWidget(0, 7, this);
    DBGParcelas->setObjectName(QStringLiteral("DBGParcelas"));
    ui::leavesOnTab(*DBGParcelas);
    DBGParcelas->setHorizontalHeaderLabels(
        {QStringLiteral("Data de Vencimento"), QStringLiteral("Documento"),
         QStringLiteral("Parcela"), QStringLiteral("Valor da Parcela"),
         QStringLiteral("Desconto(R$)"), QStringLiteral("Acréscimo(R$)"), lado.rotuloLiquido});
    DBGParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGParcelas->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells are read only so that a change goes through the dialog, where ConfereParcela
    // checks it.
    DBGParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGParcelas->setAlternatingRowColors(true);
    DBGParcelas->verticalHeader()->hide();
    DBGParcelas->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGParcelas->horizontalHeader()->setStretchLastSection(true);

    grade_ = new QGridLayout;
    // Puts the label in one grid row and the field in the next, so each line of the form takes two
    // rows and the calls below use rows 0, 2, 4 and 6.
    const auto campo = [&](int linha, int coluna, const QString& rotulo, QWidget* w,
                           int largura = 1) {
        auto* l = new TLabelZk(rotulo, this);
        l->setBuddy(w);
        grade_->addWidget(l, linha, coluna);
        grade_->addWidget(w, linha + 1, coluna, 1, largura);
    };
    campo(0, 0, QStringLiteral("Data Emissão"), edDataEmissao);
    campo(0, 1, QStringLiteral("Tipo do Documento"), cbTiposDocumentos, 2);
    campo(0, 3, pessoa.rotuloCodigo.isEmpty() ? tipo.rotuloCodigo : pessoa.rotuloCodigo, edCodigo);
    auto* p = new QHBoxLayout;
    p->addWidget(edNome, 1);
    p->addWidget(btnBusca);
    p->addWidget(btnNovo);
    grade_->addWidget(new TLabelZk(tipo.rotuloNome, this), 0, 4);
    grade_->addLayout(p, 1, 4, 1, 3);
    campo(2, 0, QStringLiteral("Histórico"), edHistorico, 4);
    campo(2, 4, QStringLiteral("Valor Total"), edValorTotal);
    campo(2, 5, QStringLiteral("Nro.Documento"), edDocumento);
    campo(4, 0, QStringLiteral("Nro.Dias/Todo Dia"), cbNroTodo);
    // Placed by hand because the text of this label changes with the kind of interval, so the form
    // needs to keep it as a member.
    grade_->addWidget(lbNroTodo, 4, 1);
    lbNroTodo->setBuddy(edNroTodo);
    grade_->addWidget(edNroTodo, 5, 1);
    campo(4, 2, QStringLiteral("Carência de Dias 1ªParc."), edCarencia);
    campo(4, 3, QStringLiteral("Número de Parcelas"), edParcelas);
    // Capitalises the first letter for the labels: "receber" becomes "Receber".
    const QString palavra = lado.palavra.left(1).toUpper() + lado.palavra.mid(1);
    campo(6, 0, QStringLiteral("Grupo de Contas a ") + palavra, cbGrupos, 3);
    campo(6, 3, QStringLiteral("Subgrupo de Contas a ") + palavra, cbSubGrupos, 3);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnGerarParcelas);
    botoes->addWidget(btnAlterarParcela);
    botoes->addStretch();
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grade_);
    v->addWidget(DBGParcelas, 1);
    v->addLayout(botoes);
    resize(900, 560);

    // Connected before Liga is called. Qt runs the slots of a signal in the order of connection,
    // so this check comes before any handler Liga adds to the same signal.
    connect(edCodigo, &TEditZk::exited, this, [this] {
        const LadoNovosLancamentos::Pessoa& p = lado_.pessoa;
        campocodigo::ConfereParaUso(*p.tipo, *edCodigo, edNome, p.inativo, p.bloqueado,
                                    p.naoCadastrado);
    });
    campocodigo::Liga(tipo, *edCodigo, edNome, btnBusca, btnNovo, {.modulo = pessoa.modulo});
    connect(cbGrupos, &cadastro::ComboCadastro::exited, this,
            [this] { cbSubGrupos->filtraPor(lado_.grupos.chave, cbGrupos->chosenKey()); });
    // Qt emits this signal when the index really changes, also when code changes it. Setting the
    // same index again emits nothing, which is why LimpaCampos calls cbNroTodoChange itself.
    connect(cbNroTodo, &QComboBox::currentIndexChanged, this, [this] { cbNroTodoChange(); });
    connect(edNroTodo, &TEditZk::exited, this, [this] { edNroTodoExit(); });
    connect(btnGerarParcelas, &QPushButton::clicked, this, [this] { btnGerarParcelasClick(); });
    connect(btnAlterarParcela, &QPushButton::clicked, this, [this] { btnAlterarParcelaClick(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// For the constructors of derived classes, since grade_ exists once the base constructor has run.
// The label and the field go in the same column of the line that holds the interval, and the
// increment then moves on to the next column for a further call.
void TfNovosLancamentos::adicionaCampo(const char* rotulo, QWidget* campo) {
    auto* l = new TLabelZk(QString::fromUtf8(rotulo), this);
    l->setBuddy(campo);
    grade_->addWidget(l, 4, colunaLado_);
    grade_->addWidget(campo, 5, colunaLado_++);
}

void TfNovosLancamentos::formShow() {
    // The lists are read again before LimpaCampos because it selects the default keys in them. The
    // subgroups are missing here because LimpaCampos filters them by the default group.
    cbTiposDocumentos->recarrega();
    cbGrupos->recarrega();
    LimpaCampos();
    edDataEmissao->setFocus();
}

void TfNovosLancamentos::LimpaCampos() {
    const AmbienteContas& a = AmbContas();
    edDataEmissao->setText(QDate::currentDate().toString(zk::FormatoData));
    // The side names the setting and this object supplies it: a.*lado_.idTipoDocumento reads the
    // member that the pointer designates, so the same code serves both sides.
    cbTiposDocumentos->setCurrentKey(a.*lado_.idTipoDocumento);
    for (TEditZk* e : {edCodigo, edNome, edHistorico, edDocumento}) e->clear();
    edValorTotal->setText(QStringLiteral("R$ 0,00"));
    cbNroTodo->setCurrentIndex(a.*lado_.espacamento == Vencimentos::NumeroDias ? 0 : 1);
    // May put "1" in the day field, judging by what was left there from before. The setting has to
    // be written after it, or that correction could replace it.
    cbNroTodoChange();
    edNroTodo->setText(QString::number(a.*lado_.dias));
    edCarencia->setText(QStringLiteral("0"));
    edParcelas->setText(QStringLiteral("1"));
    cbGrupos->setCurrentKey(a.*lado_.idGrupo);
    // The list is narrowed to the default group before the default subgroup is selected, so that
    // the selection is made in the list the user will see.
    cbSubGrupos->filtraPor(lado_.grupos.chave, a.*lado_.idGrupo);
    cbSubGrupos->setCurrentKey(a.*lado_.idSubgrupo);
    // Virtual, so it reaches the fields of the derived class. That works because clearing starts
    // from formShow or a save, not from the base constructor, when those fields do not exist yet.
    limpaLado();
    parcelas.clear();
    mostraParcelas();
}

void TfNovosLancamentos::cbNroTodoChange() {
    const bool todoDia = cbNroTodo->currentIndex() == 1;
    lbNroTodo->setText(todoDia ? QStringLiteral("Todo Dia") : lado_.rotuloDias);
    if (todoDia && !parcelas::DiaValido(edNroTodo->text().toInt()))
        edNroTodo->setText(QStringLiteral("1"));
}

void TfNovosLancamentos::edNroTodoExit() {
    // The limit applies to a day of the month. An interval in days goes through with whatever the
    // three digits allow.
    if (cbNroTodo->currentIndex() != 1 || parcelas::DiaValido(edNroTodo->text().toInt())) return;
    ExibeMensagem(QStringLiteral("As parcelas devem vencer entre o dia 1 a 31"));
    edNroTodo->setText(QStringLiteral("1"));
}

// Redraws the whole grid so that row r shows parcelas[r]. btnAlterarParcelaClick uses the row
// number as an index, so sorting the grid would break that link. The table owns the items and
// deletes the ones replaced.
void TfNovosLancamentos::mostraParcelas() {
    DBGParcelas->setRowCount(int(parcelas.size()));
    for (int r = 0; r < int(parcelas.size()); ++r) {
        const parcelamento::Parcela& p = parcelas[size_t(r)];
        const QStringList textos{p.vencimento.toString(zk::FormatoData),
                                 p.documento,
                                 QString::number(p.numero),
                                 campos::textoMoeda(p.valor),
                                 campos::textoMoeda(p.desconto),
                                 campos::textoMoeda(p.acrescimo),
                                 campos::textoMoeda(p.liquido())};
        for (int c = 0; c < textos.size(); ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            // From the third column on come the instalment number and the amounts, aligned to the
            // right. The date and the document stay on the left.
            if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGParcelas->setItem(r, c, item);
        }
    }
    // Leaves a current row for the button that changes an instalment. A caller that wants another
    // row has to select it afterwards.
    if (!parcelas.empty()) DBGParcelas->selectRow(0);
}

void TfNovosLancamentos::btnGerarParcelasClick() {
    // The number of instalments, the grace days and the interval go as typed, so an empty or
    // unsuitable text is left for Gera to judge.
    const parcelamento::Pedido pedido{.total = core::ConverteTextoMoeda(edValorTotal->text()),
                                      .parcelas = edParcelas->text(),
                                      .carencia = edCarencia->text(),
                                      .espacamento = edNroTodo->text(),
                                      .emissao = edDataEmissao->dataDigitada(),
                                      .tipo = cbNroTodo->currentIndex() == 1
                                                  ? parcelas::Espacamento::TodoDia
                                                  : parcelas::Espacamento::NumeroDias,
                                      .documento = edDocumento->text().toUpper()};
    try {
        // The assignment happens after Gera has returned. If it refuses, the earlier instalments
        // and the grid stay as they were; if it succeeds, changes made to single instalments are
        // replaced. Exceptions other than Recusa are not caught here.
        parcelas = parcelamento::Gera(
            pedido, {.totalZero = T("Para gerar as parcelas de contas a %p é necessário que o "
                                    "valor seja maior que R$ 0,00")});
    } catch (const core::Recusa& r) {
        ExibeMensagem(r.texto());
        return;
    }
    mostraParcelas();
}

void TfNovosLancamentos::btnAlterarParcelaClick() {
    const int linha = DBGParcelas->currentRow();
    // currentRow is -1 when no row is current, which must not become an index.
    if (parcelas.empty() || linha < 0) {
        ExibeMensagem(QStringLiteral("Nenhuma parcela para alterar."));
        return;
    }
    if (alteraParcela->altera(parcelas[size_t(linha)])) {
        mostraParcelas();
        // mostraParcelas selects the first row, so the one just changed is selected again.
        DBGParcelas->selectRow(linha);
    }
}

// Checks the form step by step and stores it. A refusal shows its message and returns without
// clearing the entry, so the user can correct it and try again. The fields may have changed since
// the instalments were generated, which is why they are compared with the vector before anything
// is written.
void TfNovosLancamentos::btnGravarClick() {
    if (parcelas.empty()) {
        ExibeMensagem(
            QStringLiteral("As parcelas não foram geradas, antes de gravar gere as percelas."));
        return;
    }
    if (edCodigo->text().isEmpty()) {
        ExibeMensagem(lado_.pessoa.vazio);
        return;
    }
    // Catches a number changed after generating: with 3 instalments in the vector and 4 in the
    // field, the save is refused.
    if (edParcelas->text().toInt() != int(parcelas.size())) {
        ExibeMensagem(QStringLiteral(
            "O número de parcelas está diferente do número de parcelas geradas. Gere novamente "
            "as parcelas ou altere o campo \"Número de Parcelas\""));
        return;
    }
    const qint64 idPessoa = core::RetornaIdPorCodigo(lado_.pessoa.tabela, lado_.pessoa.chave,
                                                     edCodigo->text().toLongLong());
    if (idPessoa == -1) {
        ExibeMensagem(lado_.pessoa.naoEncontrado);
        return;
    }
    // Compared in whole cents. Without discounts or additions, instalments of 33,33, 33,33 and
    // 33,34 give 10000 and match a total of 100,00. Lowering the last to 33,33 gives 9999 and is
    // refused.
    if (parcelamento::Soma(parcelas).cents() !=
        core::ConverteTextoMoeda(edValorTotal->text()).cents()) {
        ExibeMensagem(QStringLiteral(
            "O valor total das parcelas é diferente do valor total. Corrija o valor total ou os "
            "valores das parcelas e tente novamente."));
        return;
    }
    // The editor refuses these already; instalments typed before a change of rule are checked
    // again, so nothing negative is ever written.
    for (const parcelamento::Parcela& p : parcelas)
        if (const QString recusa = parcelamento::ConfereParcela(p); !recusa.isEmpty()) {
            ExibeMensagem(recusa);
            return;
        }
    const qint64 grupo = cbGrupos->chosenKey(), subgrupo = cbSubGrupos->chosenKey(),
                 tipo = cbTiposDocumentos->chosenKey();
    // A key of 0 or less skips the check, so the group is optional. A chosen one is looked up
    // again because it may have been deleted since the list was read, and reloading the list then
    // brings it up to date.
    if (grupo > 0 && !lado_.grupos.existe(int(grupo))) {
        ExibeMensagem(T("O grupo de contas a %p não foi encontrado. Escolha outro grupo."));
        cbGrupos->recarrega();
        return;
    }
    // Looked up together with the group key, since the subgroup has to belong to the group being
    // saved. On refusal the list is filtered again by that same group.
    if (subgrupo > 0 && !lado_.grupos.existeSub(int(subgrupo), int(grupo))) {
        ExibeMensagem(T("O subgrupo de contas a %p não foi encontrado. Escolha outro subgrupo."));
        cbSubGrupos->filtraPor(lado_.grupos.chave, grupo);
        return;
    }
    if (tipo > 0 && !TDmTiposDocumentos::Existe(int(tipo))) {
        ExibeMensagem(QStringLiteral(
            "O tipo de documento não foi encontrado. Escolha outro tipo de documento."));
        cbTiposDocumentos->recarrega();
        return;
    }
    const NovosLancamentos novo{.idPessoa = idPessoa,
                                .dataEmissao = edDataEmissao->dataDigitada(),
                                .historico = edHistorico->text().toUpper(),
                                .idTipoDocumento = tipo,
                                .idGrupo = grupo,
                                .idSubgrupo = subgrupo,
                                .parcelas = parcelas};
    try {
        // One transaction covers the whole entry. An override of grava must write through the
        // connection it receives, or its rows would not be stored or undone together.
        db::transact(db::Connection::instance(),
                     [&](db::Transaction& t) { grava(novo, t.connection()); });
    } catch (const std::exception& e) {
        // The cause goes to the log, while the user sees the general sentence. Returning here
        // skips the clearing, so the entry can be saved again.
        const QString texto = T("Não foi possível gravar os lançamentos de contas a %p.");
        core::RegistraFalha(lcFinanceiro(), texto, e);
        ExibeMensagem(texto);
        return;
    }
    ExibeMensagem(T("Lançamentos de contas a %p gravados com sucesso."));
    // Also empties parcelas, so pressing the save button again is stopped by the first check and
    // does not store the same entry twice.
    LimpaCampos();
    edDataEmissao->setFocus();
}

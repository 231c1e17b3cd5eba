/*
 * Shows one kit with its header, its product and service lines and its notes, and saves it piece
 * by piece. A new kit lives on the screen with IdKit 0 until GravarNovoKit inserts it; after that,
 * leaving a header field writes just that field through gravaCabecalho. gravado_ holds the last
 * stored values: the exits compare with it and failed writes restore the screen from it, while
 * espelha copies what was saved to the kit list. The two kinds of line share their code through
 * one index, 0 for products and 1 for services, used in both kLados and partes_.
 */
#include "kits/uDadosKits.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/cadastro/Cadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "kits/DataModuleKits.h"
#include "kits/uLinhasKits.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/ConfereTecla.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Teclas.h"

using cadastro::Registro;

namespace {

const QString kObservacoesNaoGravadas = QStringLiteral("Não foi possível gravar as observações.");

// Shared by the save of a new kit and the inclusion of a line, which both refuse an empty
// description.
const QString kDescricaoVazia = QStringLiteral(
    "A descrição do kit precisa ser preenchida. Preencha a descrição e tente novamente.");
// The position is the index in cbTipo, so this order must match the items added there: index 2 is
// "2", products and services.
const QStringList kTipos{QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("2")};
// Matched by position with ATIVO, INATIVO and BLOQUEADO in cbAtivoInativoBloqueado.
const QStringList kSituacoes{QStringLiteral("A"), QStringLiteral("I"), QStringLiteral("B")};

TEditZk* edit(QWidget* dono, const char* nome, int tamanho) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    ForcaCaixaAlta(e);
    return e;
}

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// Shows the named columns alone; the line's key stays out of sight but can still be read from the
// dataset. Clicking a title does not sort, so the lines keep the order of their query, by line
// key.
ui::DbGrid* grade(QWidget* dono, const char* nome, db::DataSet* ds) {
    auto* g = new ui::DbGrid(dono);
    g->setObjectName(QLatin1String(nome));
    g->setDataSet(ds, {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                       QStringLiteral("UNIDADE"), QStringLiteral("QUANTIDADE"),
                       QStringLiteral("VALOR_UNITARIO"), QStringLiteral("VALOR_TOTAL")});
    g->setColumnWidthFor(QStringLiteral("DESCRICAO"), 300);
    g->setTitleClickSorts(false);
    return g;
}

// The words of the form's two sides, products and services, in their order on the form.
struct Lado {
    // kLados fills these fields by position, so a field added or moved here has to be added or
    // moved in both of its entries.
    const LinhasKit* linhas;
    const char *grade, *incluir, *alterar, *excluir;
    QString titulo, botaoIncluir, botaoAlterar, botaoExcluir, total, selecioneAlterar,
        selecioneExcluir, logExcluido, rotulo, falhaExcluir;
    int teclaIncluir, teclaExcluir;
};
// The order is a rule: entry 0 is products and entry 1 services, as in partes_, and
// AjustaGridsPorTipo hides the panels by these same numbers.
const Lado kLados[2] = {
    {&kProdutosKit, "dbgProdutosKit", "btnIncluirProduto", "btnAlterarProduto", "btnExcluirProduto",
     QStringLiteral("Produtos"), QStringLiteral("Incluir Produto"),
     QStringLiteral("Alterar Produto"), QStringLiteral("Excluir Produto"),
     QStringLiteral("Valor Total dos Produtos: "),
     QStringLiteral("Selecione o produto que deseja alterar, e tente novamente."),
     QStringLiteral("Selecione o produto que deseja excluir do kit."),
     QStringLiteral("Produto excluído do kit:"), QStringLiteral(", produto:"),
     QStringLiteral("Não foi possível excluir o produto do kit, mensagem de erro:"), Qt::Key_F2,
     Qt::Key_F3},
    {&kServicosKit, "dbgServicosKit", "btnIncluirServico", "btnAlterarServico", "btnExcluirServico",
     QStringLiteral("Serviços"), QStringLiteral("Incluir Serviço"),
     QStringLiteral("Alterar Serviço"), QStringLiteral("Excluir Serviço"),
     QStringLiteral("Valor Total dos Serviços: "),
     QStringLiteral("Selecione o serviço que deseja alterar, e tente novamente."),
     QStringLiteral("Selecione o serviço do kit que deseja excluir."),
     QStringLiteral("Serviço excluído do kit:"), QStringLiteral(", serviço:"),
     QStringLiteral("Não foi possível excluir o serviço do kit, mensagem de erro:"), Qt::Key_F8,
     Qt::Key_F9},
};

// Gives 0 when the lines are closed or empty, which the callers take as no line selected.
qint64 chaveLinha(db::DataSet* ds, const QString& chave) {
    if (!ds->isActive() || ds->isEmpty()) return 0;
    return ds->field(chave).asInteger();
}

}  // namespace

TfDadosKits::TfDadosKits(QWidget* parent) : ui::FormBase(parent) {
    setWindowTitle(QStringLiteral("Kit"));
    setTabFollowsLayout();
    edCodigo = edit(this, "edCodigo", 9);
    edCodigo->setCodigo(true);
    edCodigo->setAlignment(Qt::AlignRight);
    edCodigo->setMaximumWidth(120);
    edDescricao = edit(this, "edDescricao", 50);
    cbTipo = new TComboBoxZk(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItems({QStringLiteral("PRODUTOS"), QStringLiteral("SERVIÇOS"),
                      QStringLiteral("PRODUTOS E SERVIÇOS")});
    cbAtivoInativoBloqueado = new TComboBoxZk(this);
    cbAtivoInativoBloqueado->setObjectName(QStringLiteral("cbAtivoInativoBloqueado"));
    cbAtivoInativoBloqueado->addItems(
        {QStringLiteral("ATIVO"), QStringLiteral("INATIVO"), QStringLiteral("BLOQUEADO")});
    lbMotivoInatividade = new TLabelZk(QStringLiteral("Motivo da Inatividade"), this);
    edMotivoInatividade = edit(this, "edMotivoInatividade", 50);
    lbMotivoBloqueado = new TLabelZk(QStringLiteral("Motivo do Bloqueio"), this);
    edMotivoBloqueado = edit(this, "edMotivoBloqueado", 50);

    // The grids show the datasets of the one shared DmKits(), so these lines belong to whichever
    // kit was opened last, not to this form object.
    for (int i = 0; i < 2; ++i)
        partes_[i].grade = grade(this, kLados[i].grade, DmKits().dados(*kLados[i].linhas));
    for (Parte& p : partes_) p.total = new TLabelZk(this);
    lbTotal = new TLabelZk(this);
    for (int i = 0; i < 2; ++i) {
        const Lado& d = kLados[i];
        // Created without a caption, which is handed over together with the shortcut key just
        // below. The change button has no shortcut and takes its caption directly.
        partes_[i].incluir = botao(this, d.incluir, {});
        ui::teclaDoForm(*partes_[i].incluir, d.teclaIncluir, d.botaoIncluir);
        partes_[i].alterar = botao(this, d.alterar, d.botaoAlterar);
        partes_[i].excluir = botao(this, d.excluir, {});
        ui::teclaDoForm(*partes_[i].excluir, d.teclaExcluir, d.botaoExcluir);
    }
    btnObservacoes = botao(this, "btnObservacoes", {});
    ui::teclaDoForm(*btnObservacoes, Qt::Key_F6, QStringLiteral("Observações"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);

    auto* cabecalho = new QFormLayout;
    cabecalho->addRow(QStringLiteral("Código"), edCodigo);
    cabecalho->addRow(QStringLiteral("Descrição"), edDescricao);
    cabecalho->addRow(QStringLiteral("Tipo"), cbTipo);
    cabecalho->addRow(QStringLiteral("Situação"), cbAtivoInativoBloqueado);
    cabecalho->addRow(lbMotivoInatividade, edMotivoInatividade);
    cabecalho->addRow(lbMotivoBloqueado, edMotivoBloqueado);

    for (int i = 0; i < 2; ++i) {
        Parte& p = partes_[i];
        // Title, grid, buttons and total sit in one panel, so that a change of type can hide a
        // whole side at once.
        p.painel = new QWidget(this);
        auto* l = new QVBoxLayout(p.painel);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new TLabelZk(kLados[i].titulo, p.painel));
        l->addWidget(p.grade, 1);
        auto* b = new QHBoxLayout;
        for (TBitBtnZk* x : {p.incluir, p.alterar, p.excluir}) b->addWidget(x);
        b->addStretch();
        b->addWidget(p.total);
        l->addLayout(b);
        // The index is captured by value, so each button keeps its own side after the loop ends.
        connect(p.incluir, &QPushButton::clicked, this, [this, i] { incluiLinha(i); });
        connect(p.alterar, &QPushButton::clicked, this, [this, i] { alteraLinha(i); });
        connect(p.excluir, &QPushButton::clicked, this, [this, i] { excluiLinha(i); });
    }
    grades_ = new QSplitter(Qt::Vertical, this);
    for (Parte& p : partes_) grades_->addWidget(p.painel);

    // The named members point to the same widgets as partes_; they are second names, not copies.
    dbgProdutosKit = partes_[0].grade;
    dbgServicosKit = partes_[1].grade;
    lbTotalProdutos = partes_[0].total;
    lbTotalServicos = partes_[1].total;
    btnIncluirProduto = partes_[0].incluir;
    btnAlterarProduto = partes_[0].alterar;
    btnExcluirProduto = partes_[0].excluir;
    btnIncluirServico = partes_[1].incluir;
    btnAlterarServico = partes_[1].alterar;
    btnExcluirServico = partes_[1].excluir;

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(btnObservacoes);
    rodape->addWidget(lbStatus(), 1);
    rodape->addWidget(lbTotal);
    rodape->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(cabecalho);
    lay->addWidget(grades_, 1);
    lay->addLayout(rodape);
    resize(900, 640);

    // Each dialog is stored twice, under its own name and in partes_, where incluiLinha and
    // alteraLinha reach it by side.
    partes_[0].dialogo = produtos = new TfProdutosKits(this);
    partes_[1].dialogo = servicos = new TfServicosKits(this);
    observacoes = new TfObsKits(this);

    for (TEditZk* e : {edCodigo, edDescricao, edMotivoInatividade, edMotivoBloqueado})
        zk::guardaAoSair(e);
    // Saving hangs on leaving a field, not on typing in it.
    connect(edCodigo, &TEditZk::exited, this, [this] { ChecaCodigo(); });
    connect(edDescricao, &TEditZk::exited, this, [this] { edDescricaoExit(); });
    connect(cbTipo, &TComboBoxZk::exited, this, [this] { cbTipoExit(); });
    // A change of index only rearranges the panels; the type is checked and written when the combo
    // is left, so passing over the options stores nothing. The situation combo works the same way.
    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] { AjustaGridsPorTipo(); });
    connect(cbAtivoInativoBloqueado, &QComboBox::currentIndexChanged, this,
            [this] { mostraMotivos(); });
    connect(cbAtivoInativoBloqueado, &TComboBoxZk::exited, this, [this] { cbSituacaoExit(); });
    connect(edMotivoInatividade, &TEditZk::exited, this,
            [this] { gravaMotivo(edMotivoInatividade, "motivo_inatividade"); });
    connect(edMotivoBloqueado, &TEditZk::exited, this,
            [this] { gravaMotivo(edMotivoBloqueado, "motivo_bloqueado"); });
    connect(btnObservacoes, &QPushButton::clicked, this, [this] { btnObservacoesClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
}

// Mode and key must be set before showModal, because formShow decides from them what to load and
// what to lock.
void TfDadosKits::abre(dominio::ModoEntrada modo, qint64 idKit) {
    modo_ = modo;
    Operacao = dominio::texto(modo);
    IdKit = idKit;
    showModal();
}

// Entry for another screen that needs a new kit. Without the permission nothing opens; `chave` is
// kept in Modulo, and formShow treats NovoFora like Novo.
void TfDadosKits::novoFora(const QString& chave) {
    if (!TemPermissao(QStringLiteral("01.23.01"), true)) return;
    Modulo = chave;
    abre(dominio::ModoEntrada::NovoFora);
}

QString TfDadosKits::tipo() const {
    // With nothing selected the index is -1, outside the list, and the kit counts as "2", the type
    // that shows both sides.
    return kTipos.value(cbTipo->currentIndex(), QStringLiteral("2"));
}

QString TfDadosKits::situacao() const {
    // With nothing selected the kit counts as active.
    return kSituacoes.value(cbAtivoInativoBloqueado->currentIndex(), QStringLiteral("A"));
}

QString TfDadosKits::codigoKit() const {
    return edCodigo->text().trimmed();
}

void TfDadosKits::LimparCampos() {
    edCodigo->clear();
    edDescricao->clear();
    // Index 2 is products and services, index 0 in the next combo is active: the defaults of a new
    // kit.
    cbTipo->setCurrentIndex(2);
    cbAtivoInativoBloqueado->setCurrentIndex(0);
    edMotivoInatividade->clear();
    edMotivoBloqueado->clear();
    // Called directly because the combo's signal comes only when the index really changes, and it
    // may already have been 0.
    mostraMotivos();
    // Shows the line buttons again after a consultation hid them; AjustaGridsPorTipo, which
    // formShow calls later, hides them again where needed.
    for (Parte& p : partes_)
        for (TBitBtnZk* b : {p.incluir, p.alterar, p.excluir}) b->setVisible(true);
}

// It also empties both reasons, so formShow has to call it before filling them from the stored
// row.
void TfDadosKits::CamposEmReadOnly(bool somenteLeitura) {
    for (TEditZk* e : {edCodigo, edDescricao, edMotivoInatividade, edMotivoBloqueado})
        e->setReadOnly(somenteLeitura);
    cbTipo->setEnabled(!somenteLeitura);
    cbAtivoInativoBloqueado->setEnabled(!somenteLeitura);
    edMotivoInatividade->clear();
    edMotivoBloqueado->clear();
}

// "I" shows the inactivity reason, "B" the blocking reason, and "A" neither. Hidden edits keep
// their text, which is why GravarNovoKit checks the situation again before using it.
void TfDadosKits::mostraMotivos() {
    const QString s = situacao();
    lbMotivoInatividade->setVisible(s == QLatin1String("I"));
    edMotivoInatividade->setVisible(s == QLatin1String("I"));
    lbMotivoBloqueado->setVisible(s == QLatin1String("B"));
    edMotivoBloqueado->setVisible(s == QLatin1String("B"));
}

// "P" hides the services panel, "S" the products panel, and "2" shows both. In consultation the
// line buttons are hidden on both sides.
void TfDadosKits::AjustaGridsPorTipo() {
    const bool consulta = modo_ == dominio::ModoEntrada::Consultar;
    for (Parte& p : partes_)
        for (TBitBtnZk* b : {p.incluir, p.alterar, p.excluir}) b->setVisible(!consulta);
    const QString t = tipo();
    partes_[0].painel->setVisible(t != QLatin1String("S"));
    partes_[1].painel->setVisible(t != QLatin1String("P"));
}

// Only a proposal while the kit is new: the insert may settle on another code, which GravarNovoKit
// then shows.
void TfDadosKits::NovoCodigo() {
    edCodigo->setText(QString::number(core::RetornaProximoCodigo("kits")));
}

// The form object is reused, so the last kit's fields, stored values and status are wiped before
// anything is loaded.
void TfDadosKits::formShow() {
    LimparCampos();
    gravado_.clear();
    lbStatus()->clear();
    const bool novo =
        modo_ == dominio::ModoEntrada::Novo || modo_ == dominio::ModoEntrada::NovoFora;
    if (novo) {
        CamposEmReadOnly(false);
        NovoCodigo();
        setWindowTitle(QStringLiteral("Novo Kit"));
        // 0 marks a kit that is not stored yet; the field exits and GravarNovoKit test for it.
        IdKit = 0;
        AjustaGridsPorTipo();
    } else {
        const bool consulta = modo_ == dominio::ModoEntrada::Consultar;
        CamposEmReadOnly(consulta);
        setWindowTitle(consulta ? QStringLiteral("Consulta de Kit")
                                : QStringLiteral("Alteração de Kit"));
        db::Query q(QStringLiteral("SELECT * FROM kits WHERE id_kit = :id_kit "));
        q.bind(QStringLiteral("id_kit"), IdKit);
        q.exec();
        if (!q.next()) {
            ExibeMensagem(
                QStringLiteral("O kit não foi encontrado, tente novamente, caso o problema "
                               "persista, entre em contato com o suporte técnico."));
            // The kit may have been deleted since the list was read. The form closes itself, and
            // the return skips the grids and the focus.
            fecharAoMostrar();
            return;
        }
        // The whole row is kept under upper-case names, the form in which the rest of the code
        // looks values up.
        for (int i = 0; i < q.columnCount(); ++i)
            gravado_[q.columns()[i].name.toUpper()] = q.value(i);
        q.close();
        edCodigo->setText(gravado_.value(QStringLiteral("CODIGO")).toString());
        edDescricao->setText(gravado_.value(QStringLiteral("DESCRICAO")).toString());
        // A type not in kTipos gives -1, which max raises to 0, so it shows as PRODUTOS.
        cbTipo->setCurrentIndex(std::max<qsizetype>(
            kTipos.indexOf(gravado_.value(QStringLiteral("TIPO")).toString()), 0));
        const QString s = gravado_.value(QStringLiteral("ATIVO_INATIVO_BLOQUEADO")).toString();
        // Whatever is neither "A" nor "I" shows as BLOQUEADO.
        cbAtivoInativoBloqueado->setCurrentIndex(s == QLatin1String("A")   ? 0
                                                 : s == QLatin1String("I") ? 1
                                                                           : 2);
        edMotivoInatividade->setText(
            gravado_.value(QStringLiteral("MOTIVO_INATIVIDADE")).toString());
        edMotivoBloqueado->setText(gravado_.value(QStringLiteral("MOTIVO_BLOQUEADO")).toString());
        mostraMotivos();
        AjustaGridsPorTipo();
    }
    // Needed for a new kit too: opening with key 0 takes the previous kit's lines off the shared
    // datasets.
    AtualizaGrades();
    if (modo_ == dominio::ModoEntrada::Consultar)
        btnFechar->setFocus();
    else
        edCodigo->setFocus();
}

// Stores a kit still held on screen and does nothing for one already stored. It returns no result:
// callers look at IdKit afterwards, and 0 means it was not saved and the user has been told.
void TfDadosKits::GravarNovoKit() {
    if (IdKit != 0) return;
    // Whoever started the save, it writes what the screen shows.
    if (!ui::confereAntesDeGravar(*this)) return;
    if (edDescricao->text().trimmed().isEmpty()) {
        ExibeMensagem(kDescricaoVazia);
        return;
    }
    const QString s = situacao();
    // A reason goes along only with the situation it belongs to, so text left in a hidden edit is
    // not stored.
    Registro r{{QStringLiteral("CODIGO"), qint64(codigoKit().toLongLong())},
               {QStringLiteral("DESCRICAO"), edDescricao->text()},
               {QStringLiteral("TIPO"), tipo()},
               {QStringLiteral("ATIVO_INATIVO_BLOQUEADO"), s},
               {QStringLiteral("MOTIVO_INATIVIDADE"),
                s == QLatin1String("I") ? edMotivoInatividade->text() : QString()},
               {QStringLiteral("MOTIVO_BLOQUEADO"),
                s == QLatin1String("B") ? edMotivoBloqueado->text() : QString()}};
    // The key goes into a local first, so IdKit stays 0 if the transaction throws.
    qint64 id = 0;
    try {
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            id = TdmKits::InsereKit(r, t.connection());
            GeraLog(QStringLiteral("Novo kit, código:") + r[QStringLiteral("CODIGO")].toString() +
                    QStringLiteral("."));
        });
    } catch (const std::exception& e) {
        core::RegistraFalha(lcCadastros(), QStringLiteral("Não foi possível gravar o novo kit"), e);
        ExibeMensagem(
            core::Frases({QStringLiteral("Não foi possível gravar o novo kit, mensagem de erro:"),
                          core::CausaFalha(e)}));
        return;
    }
    // From here the kit counts as stored. The key must be set before espelha, which finds the list
    // row by it, and before the grids are reopened.
    IdKit = id;
    // The insert changed `r`, so both gravado_ and the edit take the code really used, which can
    // differ from the one typed.
    gravado_ = r;
    edCodigo->setText(r[QStringLiteral("CODIGO")].toString());
    // The list shows the new kit even when it was never opened since the program started.
    db::DataSet* l = DmKits().CdsKits;
    if (!l->isActive()) {
        // The condition matches no row: the list gets its columns without loading the kits, and
        // the new one is then appended.
        l->setCommandText(DefinicaoKits().consulta + QStringLiteral("WHERE 1 = 0"));
        l->open();
    }
    const bool registrava = l->logChanges();
    l->setLogChanges(false);
    // The row starts with its key alone; espelha finds it by that key and fills in the rest.
    l->appendRecord({{QStringLiteral("ID_KIT"), id}});
    l->setLogChanges(registrava);
    espelha(r);
    AtualizaGrades();
}

// Copies saved values into the kit's row of the list so that it need not be read again. Does
// nothing when the list is closed or does not hold this kit.
void TfDadosKits::espelha(const Registro& valores) {
    db::DataSet* l = DmKits().CdsKits;
    if (!l->isActive() || !l->locate(QStringLiteral("ID_KIT"), IdKit)) return;
    const bool registrava = l->logChanges();
    // The values are already in the database, so the edit is kept out of the dataset's change log;
    // the former setting returns after the post.
    l->setLogChanges(false);
    l->edit();
    // A value whose column the list does not have is skipped.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        if (l->indexOf(it.key()) >= 0) l->setValue(it.key(), it.value());
    // The list also shows the type in words, which must follow the letter: "S" becomes "SERVIÇOS".
    if (valores.contains(QStringLiteral("TIPO")))
        l->setValue(QStringLiteral("TIPO_EXTENSO"),
                    TipoKitExtenso(valores.value(QStringLiteral("TIPO")).toString()));
    l->post();
    l->setLogChanges(registrava);
}

// The common path of the header fields: writes the given columns in one transaction, then updates
// gravado_ and the list. On failure it returns false with both untouched, and the caller puts the
// old value back in its own field. An empty `log` writes no log entry.
bool TfDadosKits::gravaCabecalho(const Registro& valores, const QString& log) {
    try {
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            TdmKits::AtualizaKit(IdKit, valores, t.connection());
            if (!log.isEmpty()) GeraLog(log);
        });
    } catch (const std::exception& e) {
        // The value on screen goes back to what is stored: nothing unsaved is left showing.
        core::RegistraFalha(lcCadastros(), QStringLiteral("Alteração do kit não gravada"), e);
        ExibeAviso(core::Frases(
            {QStringLiteral("Não foi possível gravar a alteração do kit, mensagem de erro:"),
             core::CausaFalha(e)}));
        return false;
    }
    // Done after the transaction has ended, so that a failed write leaves the old values here to
    // go back to.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) gravado_[it.key()] = it.value();
    espelha(valores);
    return true;
}

QString TfDadosKits::logAlterado() const {
    return QStringLiteral("Kit alterado, código:") + codigoKit();
}

// Runs when the code field is left. An empty code gets the next free one, a code in use is
// replaced, and for a stored kit a changed code is then written at once. Nothing happens while the
// form is hidden or the field is locked.
void TfDadosKits::ChecaCodigo() {
    if (!isVisible() || edCodigo->isReadOnly()) return;
    if (codigoKit().isEmpty()) NovoCodigo();
    const qint64 codigo = codigoKit().toLongLong();
    if (core::VerificaCodigoEmUso("kits", codigo, "id_kit", IdKit)) {
        ExibeMensagem(
            QStringLiteral("O código ") + QString::number(codigo) +
            QStringLiteral(" já está sendo utilizado para outro kit, tente outro código."));
        // The method goes on from here: if a stored kit has code 12, the user types 15, which is
        // taken, and 31 is proposed, then 31 is compared with 12 below and written.
        NovoCodigo();
        edCodigo->setFocus();
    }
    // A new kit's code is stored with the rest of it by GravarNovoKit.
    if (IdKit == 0) return;
    const QString antigo = gravado_.value(QStringLiteral("CODIGO")).toString();
    if (codigoKit() == antigo) return;
    const QString novo = codigoKit();
    if (!gravaCabecalho({{QStringLiteral("CODIGO"), novo.toLongLong()}},
                        QStringLiteral("Código do kit, código antigo:") + antigo +
                            QStringLiteral(", novo código:") + novo))
        edCodigo->setText(antigo);
}

void TfDadosKits::edDescricaoExit() {
    if (!isVisible() || IdKit == 0 || edDescricao->isReadOnly()) return;
    const QString antiga = gravado_.value(QStringLiteral("DESCRICAO")).toString();
    // A stored kit may not lose its description: the old text returns before the refusal is shown.
    if (edDescricao->text().trimmed().isEmpty()) {
        edDescricao->setText(antiga);
        zk::recusaCampo(edDescricao, QStringLiteral("A descrição do kit precisa ser preenchida."));
        return;
    }
    if (edDescricao->text() == antiga) return;
    if (!gravaCabecalho({{QStringLiteral("DESCRICAO"), edDescricao->text()}}, logAlterado()))
        edDescricao->setText(antiga);
}

void TfDadosKits::cbSituacaoExit() {
    if (!isVisible() || IdKit == 0 || !cbAtivoInativoBloqueado->isEnabled()) return;
    const QString antiga = gravado_.value(QStringLiteral("ATIVO_INATIVO_BLOQUEADO")).toString();
    const QString s = situacao();
    if (s == antiga) return;
    // Leaving a status empties the reason that belonged to it.
    Registro r{{QStringLiteral("ATIVO_INATIVO_BLOQUEADO"), s}};
    if (s != QLatin1String("I")) r[QStringLiteral("MOTIVO_INATIVIDADE")] = QString();
    if (s != QLatin1String("B")) r[QStringLiteral("MOTIVO_BLOQUEADO")] = QString();
    // On failure the combo goes back to the stored situation; one not in kSituacoes falls to index
    // 0.
    if (!gravaCabecalho(r, logAlterado()))
        cbAtivoInativoBloqueado->setCurrentIndex(
            std::max<qsizetype>(kSituacoes.indexOf(antiga), 0));
}

void TfDadosKits::gravaMotivo(TEditZk* e, core::NomeSql coluna) {
    if (!isVisible() || IdKit == 0 || e->isReadOnly()) return;
    // The column arrives in lower case, while gravado_ and the list use upper-case names.
    const QString chave = coluna.texto().toUpper();
    // Reasons are saved without a log entry, hence the empty text.
    if (!gravaCabecalho({{chave, e->text()}}, {})) e->setText(gravado_.value(chave).toString());
}

// Refuses a type that would hide existing lines, then saves the type of a stored kit. The check
// reads the open datasets, so it also covers a kit not stored yet.
void TfDadosKits::cbTipoExit() {
    if (!isVisible() || !cbTipo->isEnabled()) return;
    TdmKits& dm = DmKits();
    if (tipo() == QLatin1String("P") && dm.CdsServicosKits->isActive() &&
        !dm.CdsServicosKits->isEmpty()) {
        ExibeMensagem(
            QStringLiteral("O tipo do kit não pode ser somente de produtos pois existem serviços "
                           "cadastrados, caso "
                           "queira que o kit seja apenas de produtos primeiro exclua todos os "
                           "serviços incluídos no kit."));
        // Falls back to both kinds and goes on to the save: a stored "S" kit with services,
        // changed to "P", ends up as "2", which differs from "S" and is written.
        cbTipo->setCurrentIndex(2);
    } else if (tipo() == QLatin1String("S") && dm.CdsProdutosKits->isActive() &&
               !dm.CdsProdutosKits->isEmpty()) {
        ExibeMensagem(
            QStringLiteral("O tipo do kit não pode ser somente de serviços pois existem produtos "
                           "cadastrados, caso "
                           "queira que o kit seja apenas de serviços primeiro exclua todos os "
                           "produtos incluídos no kit."));
        cbTipo->setCurrentIndex(2);
    }
    if (IdKit == 0) return;
    const QString antigo = gravado_.value(QStringLiteral("TIPO")).toString();
    if (tipo() == antigo) return;
    if (!gravaCabecalho({{QStringLiteral("TIPO"), tipo()}}, logAlterado()))
        cbTipo->setCurrentIndex(std::max<qsizetype>(kTipos.indexOf(antigo), 0));
}

// Sums both sides in the database, shows the three totals and stores the kit's total if it
// changed. Products of 30.00 and services of 20.00 give 50.00; with 50.00 already in gravado_,
// nothing is written. Pass the caller's connection inside a transaction, so that its uncommitted
// lines count.
void TfDadosKits::AtualizaTotalItens(db::Connection& c) {
    db::Currency total;
    for (int i = 0; i < 2; ++i) {
        const db::Currency t = TdmKits::Total(*kLados[i].linhas, IdKit, c);
        partes_[i].total->setText(kLados[i].total + report::currencyText(t));
        total += t;
    }
    // Only a total that changed is written: showing a kit (or viewing it) writes nothing.
    const bool mudou = !(gravado_.value(QStringLiteral("VALOR_TOTAL")).toCurrency() == total);
    if (IdKit > 0 && mudou && modo_ != dominio::ModoEntrada::Consultar) {
        const Registro r{{QStringLiteral("VALOR_TOTAL"), total}};
        // In the caller's save, or after one given back in one of its own.
        db::transact(c, [&] { TdmKits::AtualizaKit(IdKit, r, c); });
        // This happens before a caller's own transaction commits, so a caller whose save fails has
        // to run the method again, as excluiLinha does.
        gravado_[QStringLiteral("VALOR_TOTAL")] = total;
        espelha(r);
    }
    lbTotal->setText(QStringLiteral("Valor Total do Kit:") + report::currencyText(total));
}

void TfDadosKits::AtualizaGrades() {
    // Both sides are opened even if the type hides one, because cbTipoExit relies on the two
    // datasets to know which lines exist.
    for (const Lado& d : kLados) DmKits().Abre(*d.linhas, IdKit);
    AtualizaTotalItens();
}

// The description is asked for before the dialog opens, the same condition GravarNovoKit sets for
// storing the kit.
void TfDadosKits::incluiLinha(int lado) {
    if (edDescricao->text().trimmed().isEmpty()) {
        ExibeMensagem(kDescricaoVazia);
        return;
    }
    partes_[lado].dialogo->abre(QStringLiteral("Incluir"));
}

void TfDadosKits::alteraLinha(int lado) {
    const LinhasKit& k = *kLados[lado].linhas;
    if (chaveLinha(DmKits().dados(k), k.campoChave()) <= 0) {
        ExibeMensagem(kLados[lado].selecioneAlterar);
        return;
    }
    partes_[lado].dialogo->abre(QStringLiteral("Alterar"));
}

// Deletes the selected line, logs it and updates the total inside one transaction, then reopens
// that side's grid. If any step throws, the grid is not reopened and keeps its rows.
void TfDadosKits::excluiLinha(int lado) {
    const Lado& d = kLados[lado];
    db::DataSet* ds = DmKits().dados(*d.linhas);
    const qint64 id = chaveLinha(ds, d.linhas->campoChave());
    if (id == 0) {
        ExibeMensagem(d.selecioneExcluir);
        return;
    }
    // Taken for the log while the dataset still stands on the line, in the form code/description.
    const QString item = ds->field(QStringLiteral("CODIGO")).asString().trimmed() +
                         QLatin1Char('/') + ds->field(QStringLiteral("DESCRICAO")).asString();
    try {
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            TdmKits::ExcluiLinha(*d.linhas, id, t.connection());
            GeraLog(d.logExcluido + codigoKit() + d.rotulo + item);
            // Uses the transaction's connection, so the sum already leaves out the line just
            // deleted.
            AtualizaTotalItens(t.connection());
        });
    } catch (const std::exception& e) {
        core::ExibeFalha(lcCadastros(), core::Onde(this), d.falhaExcluir, e);
        // The failed attempt may have put its total in gravado_, the list and the labels; summing
        // the lines again brings them back to what is stored.
        AtualizaTotalItens();
        return;
    }
    // The total was settled inside the transaction, so this side's lines are all that is left to
    // read again.
    DmKits().Abre(*d.linhas, IdKit);
}

void TfDadosKits::btnObservacoesClick() {
    // The notes form stores a new kit itself as it is shown, so no check is needed here.
    observacoes->showModal();
}

void TfDadosKits::btnFecharClick() {
    // Asks only about a new kit with a description typed. Answering no closes the form and drops
    // the kit; a kit already stored had its fields saved as they were left.
    if (IdKit == 0 && !edDescricao->text().trimmed().isEmpty() &&
        PerguntaSimNao(QStringLiteral("Deseja gravar o kit ?")) == ui::mrYes) {
        GravarNovoKit();
        if (IdKit == 0) return;  // told why: the kit typed stays on the screen
    }
    close();
}

TfObsKits::TfObsKits(TfDadosKits* kit) : ui::FormBase(kit), kit_(kit) {
    setWindowFlags(windowFlags() | Qt::Window);
    setWindowTitle(QStringLiteral("Observações do Kit"));
    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    ForcaCaixaAlta(edObservacoes);
    btnGravar = botao(this, "btnGravar", QStringLiteral("Gravar"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(btnGravar);
    b->addWidget(btnFechar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(edObservacoes, 1);
    l->addLayout(b);
    resize(520, 320);
    // The result picks the message, and the form stays open either way, so text that was not saved
    // can be tried again.
    connect(btnGravar, &QPushButton::clicked, this, [this] {
        ExibeMensagem(GravarObservacoes(kit_->IdKit, edObservacoes->toPlainText())
                          ? QStringLiteral("Observações gravadas com sucesso.")
                          : kObservacoesNaoGravadas);
    });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

QString TfObsKits::RetornarObservacoes(qint64 IdKit) {
    db::Query q(QStringLiteral("SELECT observacoes FROM kits WHERE id_kit = :id_kit"));
    q.bind(QStringLiteral("id_kit"), IdKit);
    return q.scalar().toString();
}

// Reports failure by returning false after logging it, rather than throwing. It bypasses
// gravaCabecalho, so gravado_ does not get the new text; formShow reads the notes from the table
// instead.
bool TfObsKits::GravarObservacoes(qint64 IdKit, const QString& Observacoes) {
    try {
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            TdmKits::AtualizaKit(IdKit, {{QStringLiteral("OBSERVACOES"), Observacoes}},
                                 t.connection());
        });
        return true;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcCadastros(), kObservacoesNaoGravadas, e);
        return false;
    }
}

void TfObsKits::formShow() {
    // Notes are a column of the kit's row, so a new kit must be inserted before they can be saved.
    // If that fails the key is still 0 and the form closes, the user having been told why.
    kit_->GravarNovoKit();
    if (kit_->IdKit == 0) {
        fecharAoMostrar();
        return;
    }
    edObservacoes->setPlainText(RetornarObservacoes(kit_->IdKit));
    // In consultation the notes can be read but not changed, and the save button is hidden.
    const bool consulta = kit_->modo() == dominio::ModoEntrada::Consultar;
    edObservacoes->setReadOnly(consulta);
    btnGravar->setVisible(!consulta);
    if (!consulta) edObservacoes->setFocus();
}

/*
 * Turns a net amount, a down payment and an advance into a list of dated instalments, receivable
 * or payable according to `tipo_.pagar`. `reinicia` opens a showing with an empty list, and
 * `mostraGravado` then fills it for a stored document. Leaving the number, interest or down
 * payment calls `mudou`, where the owner can recompute through `calcula`. `gera` fills
 * `CdsParcelas`, `alteraParcela` edits it, `confere` checks it and `plano` copies everything into
 * the request. The amounts live in the fields' text, so `calcula` must have run with the same net
 * amount and advance before `gera`, `confere` or `plano`.
 */
#include "documents/BlocoPrazo.h"

#include <QGridLayout>
#include <algorithm>
#include <utility>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/PlanoParcelas.h"
#include "core/cadastro/Cadastro.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/uHintPadrao.h"
#include "documents/FinalizaDocumento.h"
#include "documents/uManutParcela.h"
#include "finance/GruposContas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Teclas.h"
#include "registers/TiposDocumentos.h"

using db::Currency;

namespace {

// A `tamanho` of zero or less leaves the edit's length limit as it was.
TEditZk* numerico(QWidget* dono, const char* nome, int casas, int tamanho) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setNumero(true);
    e->setCasaDecimal(casas);
    if (tamanho > 0) e->setMaxLength(tamanho);
    e->setAlignment(Qt::AlignRight);
    return e;
}

TBitBtnZk* botao(QWidget* dono, const QString& nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(nome);
    if (texto == QLatin1String("+")) b->setFixedWidth(28);
    return b;
}

int inteiro(const TEditZk* e) {
    return core::ConverteTextoInteiro(e->text());
}

QString moeda(Currency v) {
    return TfFinalizaDocumento::textoMoeda(v);
}

// A side's classification: its tables and keys, its word in captions and names, the
// permissions of its "new" buttons.
struct Lado {
    core::NomeSql grupos, chaveGrupo, subgrupos, chaveSubgrupo, contas;
    QLatin1String palavra, permissaoGrupo, permissaoSubgrupo;
};
// Both sides are built once and live until the program ends, so callers may keep the reference, as
// the constructor does while it makes the combos.
const Lado& lado(bool pagar) {
    static const Lado receber{"grupos_contas_receber",    "id_grupo_contas_receber",
                              "subgrupos_contas_receber", "id_subgrupo_contas_receber",
                              "contas_receber",           QLatin1String("Receber"),
                              QLatin1String("01.12.01"),  QLatin1String("01.13.01")};
    static const Lado apagar{
        "grupos_contas_pagar",      "id_grupo_contas_pagar",  "subgrupos_contas_pagar",
        "id_subgrupo_contas_pagar", "contas_pagar",           QLatin1String("Pagar"),
        QLatin1String("01.09.01"),  QLatin1String("01.10.01")};
    return pagar ? apagar : receber;
}

}  // namespace

// The article follows the document's gender: a feminine "venda" ends the sentence with "da venda
// com desconto e juros.", a masculine "pedido" with "do pedido com desconto e juros.". The advance
// is mentioned only for kinds that have one.
QString SomaParcelasDiferente(const cadastro::Substantivo& documento, bool adiantamento) {
    return QStringLiteral("O valor total das parcelas + entrada") +
           (adiantamento ? QStringLiteral(" + adiantamento") : QString()) +
           QStringLiteral(" deve ser igual ao valor total ") +
           (documento.genero == cadastro::Genero::Feminino ? QStringLiteral("da ")
                                                           : QStringLiteral("do ")) +
           documento.singular + QStringLiteral(" com desconto e juros.");
}

// The total is built from the unrounded instalment and rounded once, so it can differ from the
// shown instalment times `n`. With 100.00 down and 7 instalments of 128.571428..., the instalment
// shows 128.57 and the total 1,000.00, while 7 times 128.57 plus 100.00 would give 999.99. The
// advance is taken off before the instalment is computed and added back to the total.
ValoresPlano CalculaPlano(Currency liquido, Currency entrada, Currency adiantamento,
                          const QString& juros, int n) {
    const double parcela = parcelas::ValorParcela((liquido - entrada - adiantamento).toDouble(),
                                                  core::ConverteTextoFloat(juros), n);
    return {parcelas::Centavos(parcela),
            adiantamento + parcelas::Centavos(entrada.toDouble() + n * parcela)};
}

EspacamentoPrazo::EspacamentoPrazo(QWidget* dono)
    : edNumeroParcelas(numerico(dono, "edNumeroParcelas", 0, 3)),
      cbNroTodoDia(new TComboBoxZk(dono)),
      lbDias(new TLabelZk(QStringLiteral("Número de Dias"), dono)) {
    cbNroTodoDia->setObjectName(QStringLiteral("cbNroTodoDia"));
    cbNroTodoDia->addItems({QStringLiteral("Número de Dias"), QStringLiteral("Todo Dia")});
    lbDias->setObjectName(QStringLiteral("lbDias"));
    edDias = numerico(dono, "edDias", 0, 3);
    edCarencia = numerico(dono, "edCarencia", 0, 3);
}

bool EspacamentoPrazo::todoDia() const {
    return cbNroTodoDia->currentIndex() == 1;
}

// The change signal is blocked because its handler would replace a day it finds invalid with 1,
// judging the old text of `edDias` before the caller has written the new one. With the handler
// silent, the label has to be updated here.
void EspacamentoPrazo::troca(bool todoDia) const {
    {
        const QSignalBlocker b(cbNroTodoDia);
        cbNroTodoDia->setCurrentIndex(todoDia ? 1 : 0);
    }
    lbDias->setText(cbNroTodoDia->currentText());
}

// Switching to a fixed day keeps a number that can be a day of the month and replaces the rest
// without a message: 15 stays 15, 45 becomes 1. Switching back to a number of days leaves the text
// alone.
void EspacamentoPrazo::cbNroTodoDiaChange() const {
    lbDias->setText(cbNroTodoDia->currentText());
    if (todoDia() && !parcelas::DiaValido(inteiro(edDias))) edDias->setText(QStringLiteral("1"));
}

// The same check as on the switch, but here the user has just typed the value, so the replacement
// by 1 is announced. With spacing by number of days nothing is checked.
void EspacamentoPrazo::edDiasExit() const {
    if (todoDia() && !parcelas::DiaValido(inteiro(edDias))) {
        ExibeMensagem(QStringLiteral("As parcelas devem vencer entre o dia 1 a 31"));
        edDias->setText(QStringLiteral("1"));
    }
}

// One set of hooks shared by all blocks, created at the first call. Whoever provides the registers
// of receivable groups and subgroups assigns them here; `reinicia` and the "new" buttons test
// whether they are set.
BlocoPrazo::Ganchos& BlocoPrazo::ganchos() {
    static Ganchos g;
    return g;
}

BlocoPrazo::BlocoPrazo(QWidget* dono, const Tipo& tipo)
    : QObject(dono),
      CdsParcelas(parcelas::NovaLista(this)),
      espacamento_(dono),
      tipo_(tipo),
      dono_(dono) {
    // The spacing controls are made by `espacamento_`; these members are only second names for the
    // same widgets, so the rest of the block and its users can reach them directly.
    edNumeroParcelas = espacamento_.edNumeroParcelas;
    cbNroTodoDia = espacamento_.cbNroTodoDia;
    lbDias = espacamento_.lbDias;
    edDias = espacamento_.edDias;
    edCarencia = espacamento_.edCarencia;
    edJuros = numerico(dono, "edJuros", 4, 8);
    edJuros->setPorcentagem(true);
    edEntrada = TfFinalizaDocumento::campoMoeda(dono, "edEntrada", false);
    edValorParcela = TfFinalizaDocumento::campoMoeda(dono, "edValorParcela", true);
    edValorTotalDescontoJuros =
        TfFinalizaDocumento::campoMoeda(dono, "edValorTotalDescontoJuros", true);
    // A plan without interest has its total in the net amount: neither is shown.
    if (tipo_.pagar)
        for (TEditZk* e : {edJuros, edValorTotalDescontoJuros}) e->hide();

    // Made in the tab order of the kind that sets none (the purchase): the type, both groups,
    // then their buttons.
    const Lado& l = lado(tipo_.pagar);
    cbTiposDocumentos =
        new cadastro::ComboCadastro("tipos_documentos", "id_tipo_documento", "descricao", 0, dono);
    cbTiposDocumentos->setObjectName(QStringLiteral("cbTiposDocumentos"));
    ui::palavrasDaTecla(*cbTiposDocumentos, Qt::Key_F7,
                        QStringLiteral("Cadastra um novo tipo de documento"));
    TfHintPadrao::aplica(
        cbTiposDocumentos,
        ui::dicaComTeclas(QStringLiteral("Tipos de Documentos"),
                          QStringLiteral("Selecione o tipo do documento ou "), *cbTiposDocumentos));
    // F7 in the combo takes the same path as the "+" button, permission check included.
    cbTiposDocumentos->aoNovo = [this] { btnNTipoDocumentoClick(); };
    cbGrupos = new cadastro::ComboCadastro(l.grupos, l.chaveGrupo, "descricao", 0, dono);
    cbGrupos->setObjectName(QStringLiteral("cbGruposContas") + l.palavra);
    cbSubgrupos = new cadastro::ComboCadastro(l.subgrupos, l.chaveSubgrupo, "descricao", 0, dono);
    cbSubgrupos->setObjectName(QStringLiteral("cbSubGruposContas") + l.palavra);
    btnNTipoDocumento = botao(dono, "btnNTipoDocumento", QStringLiteral("+"));
    btnNGrupo = botao(dono, QStringLiteral("btnNGrupoContas") + l.palavra, QStringLiteral("+"));
    btnNSubgrupo =
        botao(dono, QStringLiteral("btnNSubgrupoContas") + l.palavra, QStringLiteral("+"));
    if (!tipo_.pagar) {  // the purchase's buttons never had hints
        TfHintPadrao::aplica(btnNTipoDocumento, QStringLiteral("Novo Tipo de Documento|Cadastra "
                                                               "um novo tipo de documento|0"));
        TfHintPadrao::aplica(btnNGrupo,
                             QStringLiteral("Novo Grupo de Contas a Receber|Cadastra um novo "
                                            "grupo de contas a receber.|0"));
        TfHintPadrao::aplica(btnNSubgrupo,
                             QStringLiteral("Novo subgrupo de contas a receber|Cadastra um novo "
                                            "subgrupo de contas a receber.|0"));
    }
    // Its click is not connected in this constructor: `gera` needs the net amount, the advance,
    // the start date and the document number, none of which the block keeps.
    btnGerarParcelas = botao(dono, "btnGerarParcelas", QStringLiteral("Gerar Parcelas"));
    DBGParcelas = parcelas::NovaGrade(dono, CdsParcelas);
    btnAlterarParcela = botao(dono, "btnAlterarParcela", QStringLiteral("Alterar Parcela"));

    // `mudou` is looked up at each call and not copied, so the owner may assign it after
    // construction, and nothing happens while it is empty. Days and grace do not call it, since
    // they move the due dates and not the amounts.
    auto recalcula = [this] {
        if (mudou) mudou();
    };
    connect(edNumeroParcelas, &TEditZk::exited, this, [this] { edNumeroParcelasExit(); });
    connect(cbNroTodoDia, &QComboBox::currentIndexChanged, this, [this] { cbNroTodoDiaChange(); });
    connect(edDias, &TEditZk::exited, this, [this] { edDiasExit(); });
    connect(edJuros, &TEditZk::exited, this, recalcula);
    connect(edEntrada, &TEditZk::exited, this, recalcula);
    // The group's key on entry is remembered so that merely passing through the combo does not
    // reread the subgroups, which would drop the chosen subgroup.
    connect(cbGrupos, &cadastro::ComboCadastro::entered, this,
            [this] { auxIdGrupo_ = cbGrupos->currentKey(); });
    connect(cbGrupos, &cadastro::ComboCadastro::exited, this, [this] {
        if (cbGrupos->currentKey() != auxIdGrupo_) AbreCdsSubgrupos();
    });
    connect(btnNTipoDocumento, &QPushButton::clicked, this, [this] { btnNTipoDocumentoClick(); });
    connect(btnNGrupo, &QPushButton::clicked, this, [this] { btnNGrupoClick(); });
    connect(btnNSubgrupo, &QPushButton::clicked, this, [this] { btnNSubgrupoClick(); });
    connect(btnAlterarParcela, &QPushButton::clicked, this, [this] { alteraParcela(); });
    // A double-click or Enter on an instalment is a press of its button: the same check first.
    connect(DBGParcelas, &ui::DbGrid::rowActivated, this, [this] {
        // `mostraGravado` hides the button, so this test also keeps a double-click on a stored
        // document's list from opening the instalment for change.
        if (!btnAlterarParcela->isVisible() || !btnAlterarParcela->isEnabled()) return;
        const ui::AcaoEmCurso acao(*btnAlterarParcela);
        btnAlterarParcela->click();
    });
}

void BlocoPrazo::poe(const std::function<void(const QString&, QWidget*)>& campo, QGridLayout* grade,
                     int& linha, const QList<QPair<QString, QWidget*>>& antesDaParcela) {
    poeCampos(campo, grade, linha, antesDaParcela);
    poeLista(grade, linha);
}

// `linha` is the grid's next free row, shared with the owner. `lbDias` is placed directly and not
// through `campo` because the block must retitle it whenever the spacing changes. The rows in
// `antesDaParcela` go between the down payment and the instalment's value.
void BlocoPrazo::poeCampos(const std::function<void(const QString&, QWidget*)>& campo,
                           QGridLayout* grade, int& linha,
                           const QList<QPair<QString, QWidget*>>& antesDaParcela) {
    campo(tipo_.rotuloNumero, edNumeroParcelas);
    campo(tipo_.rotuloEspacamento, cbNroTodoDia);
    lbDias->setBuddy(edDias);
    grade->addWidget(lbDias, linha, 0);
    grade->addWidget(edDias, linha++, 1);
    campo(QStringLiteral("Carência de Dias p/Pagto 1ªParcela"), edCarencia);
    if (!tipo_.pagar) campo(QStringLiteral("Juros nas Parcelas(%)"), edJuros);
    campo(QStringLiteral("Entrada(R$)"), edEntrada);
    for (const auto& [rotulo, w] : antesDaParcela) campo(rotulo, w);
    campo(QStringLiteral("Valor de Cada Parcela"), edValorParcela);
    if (!tipo_.pagar)
        campo(QStringLiteral("Valor Total com Desconto e Juros"), edValorTotalDescontoJuros);
}

// With a grid of two columns this gives max(2, 3) + 1 = 4: label, combo and "+" button take the
// first three, and the stretch goes to the fourth, index 3.
void BlocoPrazo::poeLista(QGridLayout* grade, int& linha) {
    // Across every column the fields use, and one more that takes the room left.
    const int colunas = std::max(grade->columnCount(), 3) + 1;
    auto classificacao = [&](const QString& rotulo, QWidget* combo, QWidget* novo) {
        auto* l = new TLabelZk(rotulo, dono_);
        grade->addWidget(l, linha, 0);
        grade->addWidget(combo, linha, 1);
        grade->addWidget(novo, linha++, 2);
        // Label, combo and button are remembered together, so that `mostraGravado` can hide the
        // whole row and `reinicia` bring it back.
        classificacao_ << l << combo << novo;
    };
    const auto tipo = [&] {
        classificacao(QStringLiteral("Tipo do Documento"), cbTiposDocumentos, btnNTipoDocumento);
    };
    const QLatin1String palavra = lado(tipo_.pagar).palavra;
    if (tipo_.tipoPrimeiro) tipo();
    classificacao(QStringLiteral("Grupo de Contas a ") + palavra, cbGrupos, btnNGrupo);
    classificacao(QStringLiteral("Subgrupo de Contas a ") + palavra, cbSubgrupos, btnNSubgrupo);
    if (!tipo_.tipoPrimeiro) tipo();
    grade->addWidget(btnGerarParcelas, linha++, 0, 1, colunas, Qt::AlignLeft);
    grade->addWidget(DBGParcelas, linha++, 0, 1, colunas);
    grade->addWidget(btnAlterarParcela, linha++, 0, 1, colunas, Qt::AlignLeft);
    grade->setColumnStretch(colunas - 1, 1);  // the grid's width, not the inputs', takes the room
}

// Chains each widget to the one before it, from `antes` to `depois`. The place of the document
// type must follow `tipo_.tipoPrimeiro` as in `poeLista`, or Tab would jump against the layout.
// The computed amounts are left out, and a hidden `edJuros` in the chain does no harm because Tab
// skips invisible widgets.
void BlocoPrazo::ordem(QWidget* antes, QWidget* depois) {
    QList<QWidget*> w = {antes,      edNumeroParcelas, cbNroTodoDia, edDias,
                         edCarencia, edJuros,          edEntrada};
    if (tipo_.tipoPrimeiro) w << cbTiposDocumentos << btnNTipoDocumento;
    w << cbGrupos << btnNGrupo << cbSubgrupos << btnNSubgrupo;
    if (!tipo_.tipoPrimeiro) w << cbTiposDocumentos << btnNTipoDocumento;
    w << btnGerarParcelas << DBGParcelas << btnAlterarParcela << depois;
    for (qsizetype i = 1; i < w.size(); ++i) QWidget::setTabOrder(w[i - 1], w[i]);
}

void BlocoPrazo::AbreCdsTiposDocumentos() {
    cbTiposDocumentos->recarrega();
    cbTiposDocumentos->setCurrentKey(0);
}

void BlocoPrazo::AbreCdsGrupos() {
    cbGrupos->recarrega();
    cbGrupos->setCurrentKey(0);
}

// Reads the group chosen at this moment, so the group must be set first. The subgroup goes back to
// key 0, because the former one may not belong to the new group.
void BlocoPrazo::AbreCdsSubgrupos() {
    cbSubgrupos->filtraPor(lado(tipo_.pagar).chaveGrupo, cbGrupos->currentKey());
    cbSubgrupos->setCurrentKey(0);
}

void BlocoPrazo::trocaEspacamento(bool todoDia) {
    espacamento_.troca(todoDia);
}

// Also undoes what `mostraGravado` hid or locked, so the same block can show a stored document and
// then a new one.
void BlocoPrazo::reinicia(const Padroes& p) {
    for (TEditZk* e : {edEntrada, edValorParcela, edValorTotalDescontoJuros})
        e->setText(QStringLiteral("R$ 0,00"));
    edNumeroParcelas->setText(QStringLiteral("1"));
    edCarencia->setText(QStringLiteral("0"));
    edJuros->setText(QStringLiteral("0,0000%"));
    // Closing and creating the dataset again drops the former showing's instalments and leaves an
    // empty, active list ready for rows.
    CdsParcelas->close();
    CdsParcelas->createDataSet();

    AbreCdsTiposDocumentos();
    cbTiposDocumentos->setCurrentKey(p.idTipoDocumento);
    // The order matters: the group is chosen before its subgroups are read, and the default
    // subgroup is set last because `AbreCdsSubgrupos` resets it to 0.
    AbreCdsGrupos();
    cbGrupos->setCurrentKey(p.idGrupo);
    AbreCdsSubgrupos();
    cbSubgrupos->setCurrentKey(p.idSubgrupo);
    // The payable registers are opened by this block itself and so are available; a receivable one
    // depends on its hook having been assigned.
    btnNGrupo->setDisponivel(
        tipo_.pagar || bool(ganchos().novoGrupoContasReceber),
        QStringLiteral("O cadastro de grupos de contas a receber ainda não está disponível."));
    btnNSubgrupo->setDisponivel(
        tipo_.pagar || bool(ganchos().novoSubgrupoContasReceber),
        QStringLiteral("O cadastro de subgrupos de contas a receber ainda não está disponível."));
    // The spacing changes before the days are written, so the default number is neither judged nor
    // replaced on the way.
    trocaEspacamento(p.todoDia);
    edDias->setText(QString::number(p.dias));

    btnGerarParcelas->setVisible(true);
    btnAlterarParcela->setVisible(true);
    for (QWidget* w : classificacao_) w->setVisible(true);
    cbNroTodoDia->setEnabled(true);
    for (TEditZk* e : {edNumeroParcelas, edDias, edCarencia, edJuros, edEntrada})
        e->setReadOnly(false);
}

// `reinicia` must run first: the instalments below are appended without emptying the list.
// `adiantamento` is the name of the column holding the advance, or empty for a kind without one,
// which then counts as 0.
void BlocoPrazo::mostraGravado(const QString& tabela, const QString& chave,
                               const QString& adiantamento, dominio::Modulo modulo, qint64 id) {
    btnGerarParcelas->setVisible(false);
    btnAlterarParcela->setVisible(false);
    cbNroTodoDia->setEnabled(false);
    for (TEditZk* e : {edNumeroParcelas, edDias, edCarencia, edJuros, edEntrada})
        e->setReadOnly(true);
    for (QWidget* w : classificacao_) w->setVisible(false);

    // The names are the kinds' constants, never the user's; a purchase names its spacing
    // otherwise and has no interest.
    db::Query v((tipo_.pagar ? QStringLiteral("SELECT nd, numero_parcelas, valor_total, entrada, "
                                              "nro_nd, carencia, 0, ")
                             : QStringLiteral("SELECT nro_todo_dia, numero_parcelas, valor_total, "
                                              "entrada, dias, carencia, juros, ")) +
                (adiantamento.isEmpty() ? QStringLiteral("0") : adiantamento) +
                QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ") + chave +
                QStringLiteral(" = :id"));
    v.bind(QStringLiteral("id"), id);
    v.exec();
    // Both forms of the query return the same eight positions: spacing flag, number, total, down
    // payment, days, grace, interest and advance. A column added to one form must be added to the
    // other at the same place. When no row is found, the fields keep what `reinicia` wrote.
    if (v.next()) {
        trocaEspacamento(v.value(0).toString() == QLatin1String("T"));
        const int n = int(v.value(1).toInt());
        const Currency total = v.value(2).toCurrency();
        const Currency entrada = v.value(3).toCurrency();
        const Currency adiantado = v.value(7).toCurrency();
        edNumeroParcelas->setText(QString::number(n));
        // The instalment's value is worked out again from the stored amounts: a total of 1,000.00
        // with 100.00 down, no advance and 7 instalments shows 128.57. A stored number of zero
        // shows zero instead of dividing by it.
        edValorParcela->setText(
            moeda(n > 0 ? Currency::div(total - entrada - adiantado, Currency::fromUnits(n),
                                        db::Rounding::HalfAwayFromZero)
                        : Currency()));
        edEntrada->setText(moeda(entrada));
        edDias->setText(QString::number(v.value(4).toInt()));
        edCarencia->setText(QString::number(v.value(5).toInt()));
        // Written in the form `reinicia` uses, four decimals with a comma: a stored 2.5 shows as
        // "2,5000%".
        edJuros->setText(v.value(6).toCurrency().toString(4).replace(u'.', u',') + u'%');
        edValorTotalDescontoJuros->setText(moeda(total));
    }
    v.close();

    // The side decides the table, and module plus document id pick the rows. The outer join keeps
    // instalments that have no document type, or whose type no longer exists.
    db::Query q(
        QStringLiteral(
            "SELECT c.data_vencimento, c.valor, c.documento, c.observacoes, c.id_tipo_documento, "
            "t.descricao AS descricao_tipo_documento FROM ") +
        lado(tipo_.pagar).contas.texto() +
        QStringLiteral(" c LEFT OUTER JOIN tipos_documentos t ON (c.id_tipo_documento = "
                       "t.id_tipo_documento) WHERE c.modulo = :modulo AND c.id_modulo = :id_modulo "
                       "ORDER BY c.data_vencimento"));
    q.bind(QStringLiteral("modulo"), dominio::texto(modulo));
    q.bind(QStringLiteral("id_modulo"), id);
    q.exec();
    while (q.next())
        CdsParcelas->appendRecord({{QStringLiteral("DATA_VENCIMENTO"), q.value(0)},
                                   {QStringLiteral("VALOR"), q.value(1).toCurrency()},
                                   {QStringLiteral("DOCUMENTO"), q.value(2)},
                                   {QStringLiteral("OBSERVACOES"), q.value(3).toString()},
                                   {QStringLiteral("ID_TIPO_DOCUMENTO"), q.value(4)},
                                   {QStringLiteral("DESCRICAO_TIPO_DOCUMENTO"), q.value(5)}});
    q.close();
    // Appending leaves the cursor on the last row; the list should open at the earliest due date.
    CdsParcelas->first();
}

Currency BlocoPrazo::entrada() const {
    return TfFinalizaDocumento::reais(edEntrada);
}

int BlocoPrazo::numero() const {
    return inteiro(edNumeroParcelas);
}

// For a purchase, 1,000.00 in 3 instalments shows 333.33 each while the total stays 1,000.00; the
// missing cent is settled when `gera` shares out the exact remainder. The other side goes through
// `CalculaPlano`, where interest can raise the total above the net amount.
void BlocoPrazo::calcula(Currency liquido, Currency adiantamento) {
    // No instalment, no formula: the amounts show the down payment alone until the
    // generation refuses the number. Without interest the net amount is shared to the cent.
    const int n = numero();
    const ValoresPlano v =
        !tipo_.pagar ? CalculaPlano(liquido, entrada(), adiantamento, edJuros->text(), n)
        : n > 0
            ? ValoresPlano{Currency::div(liquido - entrada() - adiantamento, Currency::fromUnits(n),
                                         db::Rounding::HalfAwayFromZero),
                           liquido}
            : ValoresPlano{{}, liquido};
    edValorParcela->setText(moeda(v.parcela));
    edValorTotalDescontoJuros->setText(moeda(v.totalJuros));
}

// Returns true after showing the refusal, so the caller only has to stop. With a maximum of 12, a
// list generated for 15 is still refused after the number is retyped as 10, until it is generated
// again.
bool BlocoPrazo::excedeMaximo() {
    // The list may have been generated for a number typed over the maximum before the warning.
    const int maximo = tipo_.maximoParcelas();
    if (std::max(numero(), CdsParcelas->recordCount()) <= maximo) return false;
    zk::recusaCampo(
        edNumeroParcelas,
        QStringLiteral("O número de parcelas não pode ser maior que ") + QString::number(maximo));
    edNumeroParcelas->setFocus();
    return true;
}

// The amounts are recomputed before the check, so they match the typed number even when it is
// refused and the focus goes back to it.
void BlocoPrazo::edNumeroParcelasExit() {
    if (mudou) mudou();
    const int maximo = tipo_.maximoParcelas();
    if (numero() > maximo) {
        zk::recusaCampo(edNumeroParcelas,
                        QStringLiteral("O número de parcelas não pode ser maior que ") +
                            QString::number(maximo));
        edNumeroParcelas->setFocus();
    }
}

void BlocoPrazo::cbNroTodoDiaChange() {
    espacamento_.cbNroTodoDiaChange();
}

void BlocoPrazo::edDiasExit() {
    espacamento_.edDiasExit();
}

// The register window is created on the first permitted use and kept for later ones, shared by all
// blocks. Rereading the list sets the type back to key 0, so one chosen before has to be chosen
// again.
void BlocoPrazo::btnNTipoDocumentoClick() {
    if (!TemPermissao(QStringLiteral("01.08.01"), true)) return;
    static auto* tipos = new TfDadosTiposDocumentos;
    tipos->novoFora(dono_->objectName());
    AbreCdsTiposDocumentos();
}

void BlocoPrazo::btnNGrupoClick() {
    if (!TemPermissao(lado(tipo_.pagar).permissaoGrupo, true)) return;
    if (tipo_.pagar) {
        static auto* grupos = new TfDadosGruposContasPagar;
        grupos->novoFora(dono_->objectName());
    } else if (ganchos().novoGrupoContasReceber) {
        ganchos().novoGrupoContasReceber();
    }
    // Rereading the groups resets the chosen one to 0, so the subgroups must be read again too;
    // otherwise they would still be those of the former group.
    AbreCdsGrupos();
    AbreCdsSubgrupos();
}

void BlocoPrazo::btnNSubgrupoClick() {
    if (!TemPermissao(lado(tipo_.pagar).permissaoSubgrupo, true)) return;
    if (tipo_.pagar) {
        static auto* subgrupos = new TfDadosSubGruposContasPagar;
        subgrupos->novoFora(dono_->objectName());
    } else if (ganchos().novoSubgrupoContasReceber) {
        ganchos().novoSubgrupoContasReceber();
    }
    // The group stays as chosen and only its subgroups are read again, so a new one appears if it
    // was registered under that group.
    AbreCdsSubgrupos();
}

// Each refusal returns false before the list is touched, so the instalments generated earlier
// survive a failed attempt. `inicio` is the date the grace is counted from, and `documento` the
// number given to the instalments.
bool BlocoPrazo::gera(Currency liquido, Currency adiantamento, const QDate& inicio,
                      const QString& documento) {
    // An empty spacing or grace would silently mean "due today".
    for (auto [e, rotulo] : {std::pair{edDias, lbDias->text()},
                             {edCarencia, QStringLiteral("Carência de Dias p/Pagto 1ªParcela")}})
        if (e->text().trimmed().isEmpty()) {
            zk::recusaCampo(e, QStringLiteral("Preencha o campo \"%1\".").arg(rotulo));
            e->setFocus();
            return false;
        }
    const int n = numero();
    if (n < 1) {
        zk::recusaCampo(edNumeroParcelas,
                        QStringLiteral("O número de parcelas deve ser maior ou igual a 1."));
        edNumeroParcelas->setFocus();
        return false;
    }
    if (liquido <= entrada()) {
        zk::recusaCampo(edEntrada, tipo_.entradaMaior);
        edEntrada->setFocus();
        return false;
    }
    // Starts from the total shown, interest included, and not from `liquido`: 1,050.00 less 100.00
    // down and 50.00 advanced leaves 900.00 to share.
    const Currency restante =
        TfFinalizaDocumento::reais(edValorTotalDescontoJuros) - entrada() - adiantamento;
    // The check above ignores the advance. In a purchase of 100.00 with 60.00 down and 40.00
    // advanced, the net amount exceeds the down payment, yet nothing is left to divide.
    if (restante <= Currency()) {
        ExibeMensagem(tipo_.semRestante);
        return false;
    }
    const bool todoDia = cbNroTodoDia->currentIndex() == 1;
    const int dias = inteiro(edDias);
    // A fixed day outside the month's range has no date to fall on.
    if (todoDia && !parcelas::DiaValido(dias)) {
        zk::recusaCampo(edDias, QStringLiteral("As parcelas devem vencer entre o dia 1 a 31"));
        edDias->setFocus();
        return false;
    }
    const QList<QDate> datas = parcelas::Vencimentos(
        inicio.addDays(inteiro(edCarencia)), n,
        todoDia ? parcelas::Espacamento::TodoDia : parcelas::Espacamento::NumeroDias, dias);
    // Both the exact remainder and the rounded instalment are passed, since the rounded value
    // times `n` may miss the remainder by some cents.
    const std::vector<Currency> valores =
        parcelas::Reparte(restante, TfFinalizaDocumento::reais(edValorParcela), n);
    parcelas::Preenche(*CdsParcelas, datas, valores, documento, cbTiposDocumentos->currentKey(),
                       cbTiposDocumentos->currentText());
    return true;
}

// No sum is checked here: instalments may disagree with the total while the user changes them one
// after another, and `confere` judges the result.
void BlocoPrazo::alteraParcela() {
    if (!CdsParcelas->isActive() || CdsParcelas->isEmpty()) {
        ExibeMensagem(QStringLiteral("Nenhuma parcela para alterar."));
        return;
    }
    ManutParcela().abre(*CdsParcelas, tipo_.tituloParcela);
}

// Shows no message itself: the caller gets either the text in `recusa` or the instalments' sum in
// `soma`. It reads the list again because instalments may have been altered, or the down payment
// changed, since `gera`.
BlocoPrazo::Conferido BlocoPrazo::confere(Currency liquido, Currency adiantamento) {
    if (liquido <= entrada()) return {.recusa = tipo_.entradaMaior};
    Currency soma;
    bool negativa = false;
    for (const pagamento::PrazoPedido::Parcela& x : parcelas::Le(*CdsParcelas)) {
        soma = soma + x.valor;
        negativa = negativa || x.valor <= Currency();
    }
    // Compared in whole cents, as `Currency` can carry finer decimals. With 100.00 down, three
    // instalments of 300.00 match a total of 1,000.00; altering one to 299.99 gives 999.99 and is
    // refused. An empty list counts as zero.
    if ((entrada() + soma + adiantamento).cents() !=
        TfFinalizaDocumento::reais(edValorTotalDescontoJuros).cents())
        return {.recusa = tipo_.somaDiferente};
    // A receivable of zero or less would be owed nothing or credit the customer: too small a
    // financed amount for the number of instalments leaves the last one there.
    if (negativa)
        return {.recusa = QStringLiteral(
                    "O valor de cada parcela deve ser maior que R$ 0,00, diminua o número de "
                    "parcelas ou altere as parcelas.")};
    return {.soma = soma};
}

// Copies without checking, so `excedeMaximo` and `confere` belong before it.
void BlocoPrazo::plano(pagamento::PrazoPedido& p, Currency adiantamento) const {
    p.entrada = entrada();
    // The advance is taken out of the total: 1,050.00 shown with 50.00 advanced goes into the
    // request as 1,000.00.
    p.valorTotalJuros = TfFinalizaDocumento::reais(edValorTotalDescontoJuros) - adiantamento;
    p.todoDia = cbNroTodoDia->currentIndex() == 1;
    p.dias = inteiro(edDias);
    p.carencia = inteiro(edCarencia);
    p.juros = core::ConverteTextoMoeda(edJuros->text());
    // For a purchase the combos list payable groups, so these two fields then carry payable keys
    // despite their names.
    p.idGrupoContasReceber = cbGrupos->currentKey();
    p.idSubgrupoContasReceber = cbSubgrupos->currentKey();
    p.parcelas = parcelas::Le(*CdsParcelas);
}

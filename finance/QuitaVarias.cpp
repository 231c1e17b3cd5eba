/*
 * Runs the dialog that settles several open instalments of one person with a single payment, for
 * whichever side a LadoQuitaVarias describes. Filtrar loads the instalments into the side's data
 * set and shows their total; CalculaTotal then applies discounts and additions. porLinhas_ tells
 * whether the amount follows the chosen rows or the rows follow the amount, and selecionando_
 * keeps selections made by the code from passing for the clerk's. Settling reads the list again,
 * asks for confirmation and hands a Quitacao to the derived class's quita, which writes through
 * grava.
 */
#include "finance/QuitaVarias.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/LabelZk.h"
#include "finance/Campos.h"
#include "finance/Quitacao.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Teclas.h"

using db::Currency;
using namespace campos;

namespace finance {

// The form keeps only a reference to `lado`, which must therefore outlive it. contas_ is declared
// before the two field names in the class because both are built from it: a verb "receber" gives
// VALOR_A_RECEBER.
TfQuitaVarias::TfQuitaVarias(const LadoQuitaVarias& lado, QWidget* parent)
    : ui::FormBase(parent),
      lado(lado),
      contas_(lado.contas()),
      campoChave_(contas_.tabelas.chaveParcela.texto().toUpper()),
      campoDevido_(QStringLiteral("VALOR_A_") + contas_.verbo.toUpper()) {
    setObjectName(QLatin1String(lado.objeto));
    setWindowTitle(lado.titulo);
    // Created in the Tab order.
    const campocodigo::Tipo& tipo = *lado.tipo;
    edCodPessoa = digitos(this, "edCodPessoa", 6);
    edCodPessoa->setObjectName(QStringLiteral("edCod") + tipo.sufixo);
    edNomePessoa = texto(this, "edNomePessoa", 60);
    edNomePessoa->setObjectName(lado.nomeNome ? QString::fromLatin1(lado.nomeNome)
                                              : tipo.objetoNome);
    // The name is filled in from the code, so it takes no typing and Tab skips it, though a click
    // still reaches it.
    edNomePessoa->setReadOnly(true);
    edNomePessoa->setFocusPolicy(Qt::ClickFocus);
    btnBPessoa = botao(this, "btnBPessoa", QStringLiteral("..."));
    btnBPessoa->setObjectName(QStringLiteral("btnB") + tipo.sufixo);
    btnBPessoa->setFixedWidth(32);
    edDocumento = texto(this, "edDocumento", 10, true);
    edValorTotal = moeda(this, "edValorTotal", true);
    edDescontos = moeda(this, "edDescontos");
    edAcrescimos = moeda(this, "edAcrescimos");
    edValorTotalComDescontosAcrescimos = moeda(this, "edValorTotalComDescontosAcrescimos", true);
    edValor = moeda(this, lado.nomeValor);
    edData = dataEdit(this, lado.nomeData);
    cbFormaPagamento = new TComboBoxZk(this);
    cbFormaPagamento->setObjectName(QStringLiteral("cbFormaPagamento"));
    // The index in this box is handed to quita as the form of payment, so the order of the texts
    // must match the side's `Forma`.
    cbFormaPagamento->addItems(lado.formas);
    DBGParcelas = new ui::DbGrid(this);
    DBGParcelas->setObjectName(QStringLiteral("DBGParcelas"));
    DBGParcelas->setStriped(true);
    // The side's `colunas` must bring these fields and also the key, which no grid column shows
    // but chave reads from each row.
    DBGParcelas->setDataSet(
        &lado.lista(),
        {QStringLiteral("LANCAMENTO"), QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("VALOR"),
         contas_.tabelas.pago.texto().toUpper(), campoDevido_, QStringLiteral("DOCUMENTO"),
         QStringLiteral("HISTORICO"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("DESCONTO"),
         QStringLiteral("ACRESCIMO")});
    DBGParcelas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGParcelas->fitColumnsToContents(QStringLiteral("HISTORICO"));
    // The rows stay in due-date order: the amount takes the oldest, and they are paid in order.
    DBGParcelas->setTitleClickSorts(false);
    btnQuitar = botao(this, lado.nomeBotao, lado.rotuloBotao);
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);

    const auto rotulado = [this](QGridLayout* g, int coluna, const QString& rotulo, QWidget* w) {
        auto* l = new TLabelZk(rotulo, this);
        l->setBuddy(w);  // names the field in its refusals
        g->addWidget(l, 0, coluna);
        g->addWidget(w, 1, coluna);
    };
    auto* pessoa = new QGroupBox(lado.grupoPessoa, this);
    auto* gp = new QGridLayout(pessoa);
    rotulado(gp, 0, lado.rotuloCodigo.isEmpty() ? tipo.rotuloCodigo : lado.rotuloCodigo,
             edCodPessoa);
    rotulado(gp, 1, tipo.rotuloNome, edNomePessoa);
    gp->addWidget(btnBPessoa, 1, 2);
    rotulado(gp, 3, QStringLiteral("Documento"), edDocumento);
    gp->setColumnStretch(1, 1);
    auto* pagamento = new QGroupBox(QStringLiteral("Dados do Pagamento"), this);
    auto* gd = new QGridLayout(pagamento);
    rotulado(gd, 0, lado.rotuloTotal, edValorTotal);
    rotulado(gd, 1, QStringLiteral("Descontos(R$)"), edDescontos);
    rotulado(gd, 2, QStringLiteral("Acréscimos(R$)"), edAcrescimos);
    rotulado(gd, 3, lado.rotuloTotalCom, edValorTotalComDescontosAcrescimos);
    rotulado(gd, 4, QStringLiteral("Valor que será pago"), edValor);
    rotulado(gd, 5, lado.rotuloData, edData);
    rotulado(gd, 6, QStringLiteral("Forma de Pagamento"), cbFormaPagamento);
    auto* instrucao = new TLabelZk(lado.instrucao, this);
    instrucao->setWordWrap(true);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnQuitar);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(pessoa);
    v->addWidget(pagamento);
    v->addWidget(instrucao);
    v->addWidget(DBGParcelas, 1);
    v->addLayout(botoes);
    resize(1120, 600);

    // The chosen person's instalments are listed at once.
    campocodigo::Liga(
        tipo, *edCodPessoa, edNomePessoa, btnBPessoa, nullptr,
        {.modulo = lado.contexto, .buscaDiz = lado.buscaDiz, .confereAoEscolher = true});
    ui::teclaDoCampo(*edDocumento, Qt::Key_F5, *btnBPessoa);
    connect(edCodPessoa, &TEditZk::entered, this, [this] { codigoAntes_ = edCodPessoa->text(); });
    connect(edCodPessoa, &TEditZk::exited, this, [this] { edCodPessoaExit(); });
    connect(edDocumento, &TEditZk::entered, this,
            [this] { documentoAntes_ = edDocumento->text(); });
    // Leaving the field unchanged reads nothing, so passing through with Tab costs no query.
    connect(edDocumento, &TEditZk::exited, this, [this] {
        if (edDocumento->text() == documentoAntes_) return;
        Filtrar();
        CalculaTotal();
    });
    if (lado.dataDosEncargos)
        connect(edData, &TEditZk::exited, this, [this] {
            Filtrar();
            CalculaTotal();
        });
    // CalculaTotal goes first because it may reset an excessive discount to zero, and both
    // branches below use the discount. With the rows leading, the amount is worked out again; with
    // the amount leading, it stays as typed and the rows are chosen again to fit it.
    for (TEditZk* e : {edDescontos, edAcrescimos})
        connect(e, &TEditZk::exited, this, [this] {
            CalculaTotal();
            if (porLinhas_)
                CalculaValor();
            else if (edValor->numeroDigitado() > Currency())
                selecionaPorValor();
        });
    connect(edValor, &TEditZk::entered, this, [this] { valorAntes_ = edValor->numeroDigitado(); });
    connect(edValor, &TEditZk::exited, this, [this] { edValorExit(); });
    // Mouse and keys alike: the amount follows the rows the clerk chose.
    connect(DBGParcelas->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // marca and the other selections made by the code raise this same signal; without the
        // guard they would set porLinhas_ and overwrite an amount the clerk typed.
        if (selecionando_) return;
        porLinhas_ = true;
        CalculaValor();
    });
    connect(btnQuitar, &QPushButton::clicked, this, &TfQuitaVarias::btnQuitarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// Fills a shared text with the side's words: with "recebido" for %p, "Lançamentos %ps com
// sucesso." becomes "Lançamentos recebidos com sucesso.", the s after %p being plain text.
QString TfQuitaVarias::T(const char* texto) const {
    return QString::fromUtf8(texto)
        .replace(QStringLiteral("%v"), contas_.verbo)
        .replace(QStringLiteral("%p"), lado.participio)
        .replace(QStringLiteral("%s"), lado.substantivo);
}

void TfQuitaVarias::formShow() {
    LimpaCampos();
    Filtrar();
    edCodPessoa->setFocus();
}

// Does not touch the list itself, so callers run Filtrar next. The selection has to be dropped
// before that, since Filtrar would choose the same keys again.
void TfQuitaVarias::LimpaCampos() {
    for (TEditZk* e : {edCodPessoa, edNomePessoa, edDocumento}) e->clear();
    for (TEditZk* e :
         {edValorTotal, edDescontos, edAcrescimos, edValorTotalComDescontosAcrescimos, edValor})
        e->setText(textoMoeda({}));
    edData->setText(textoData(QDate::currentDate()));
    cbFormaPagamento->setCurrentIndex(lado.formaPadrao());
    codigoAntes_.clear();
    documentoAntes_.clear();
    valorAntes_ = Currency();
    porLinhas_ = false;
    // Without the guard, clearing the selection would set porLinhas_ back to true.
    selecionando_ = true;
    DBGParcelas->clearSelection();
    selecionando_ = false;
}

// The column is found by name because the side's select decides the order of the fields.
Currency TfQuitaVarias::devido(int linha) const {
    const db::DataSet& ds = lado.lista();
    return ds.valueAt(linha, ds.indexOf(campoDevido_)).toCurrency();
}

qint64 TfQuitaVarias::chave(int linha) const {
    const db::DataSet& ds = lado.lista();
    return ds.valueAt(linha, ds.indexOf(campoChave_)).toInt();
}

void TfQuitaVarias::Filtrar() {
    // Taken before the data set closes, and as keys, because row numbers may shift when the list
    // is read again.
    const QList<qint64> manter = selecionadas();
    db::DataSet& ds = lado.lista();
    const QString documento = edDocumento->text().trimmed();
    const QString codigo = edCodPessoa->text().trimmed();
    selecionando_ = true;
    ds.close();
    ds.setCommandText(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :pessoa AND situacao = 'A' ")
            .arg(lado.colunas, contas_.tabelas.parcelas.texto(), contas_.parte.texto()) +
        (documento.isEmpty() ? QString() : QStringLiteral("AND documento = :documento ")) +
        QStringLiteral("ORDER BY data_vencimento, data_emissao"));
    // An empty code still runs the query, for person -1, which leaves the list open and empty.
    ds.setParam(QStringLiteral("pessoa"),
                codigo.isEmpty() ? qint64(-1)
                                 : core::RetornaIdPorCodigo(contas_.tabelaParte, contas_.parte,
                                                            codigo.toLongLong()));
    if (!documento.isEmpty()) ds.setParam(QStringLiteral("documento"), documento);
    // The date must be told before the data set opens, since what is due is worked out as of that
    // date.
    if (lado.dataDosEncargos) lado.dataDosEncargos(edData->text().trimmed());
    ds.open();
    ds.fetchAll();
    selecionando_ = false;
    // A key that is no longer in the list simply drops out of the choice. The amount field is left
    // alone here; callers bring it up to date where they need to.
    marca(manter);
    Currency total;
    for (int r = 0; r < ds.recordCount(); ++r) total += devido(r);
    edValorTotal->setText(textoMoeda(total));
    btnQuitar->setEnabled(ds.recordCount() > 0);
}

// The selection model gives rows in no promised order, so they are sorted: the payment takes the
// instalments in list order, earliest due date first. A data set not yet open, as on the first
// showing, gives an empty choice.
QList<qint64> TfQuitaVarias::selecionadas() const {
    QList<int> linhas;
    for (const QModelIndex& i : DBGParcelas->selectionModel()->selectedRows()) linhas << i.row();
    std::sort(linhas.begin(), linhas.end());
    const db::DataSet& ds = lado.lista();
    if (!ds.isActive()) return {};
    QList<qint64> chaves;
    for (int r : linhas)
        if (r < ds.recordCount()) chaves << chave(r);
    return chaves;
}

// Marks the rows silently, then does what the selection handler does for a click, so the amount
// follows the rows from here on.
void TfQuitaVarias::seleciona(const QList<qint64>& chaves) {
    marca(chaves);
    porLinhas_ = true;
    CalculaValor();
}

// Replaces the whole selection under the guard, leaving porLinhas_ and the amount as they were.
// That lets both Filtrar and selecionaPorValor use it, whichever of the two is leading.
void TfQuitaVarias::marca(const QList<qint64>& chaves) {
    selecionando_ = true;
    DBGParcelas->clearSelection();
    for (int r = 0; r < lado.lista().recordCount(); ++r)
        if (chaves.contains(chave(r)))
            DBGParcelas->selectionModel()->select(
                DBGParcelas->model()->index(r, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selecionando_ = false;
}

void TfQuitaVarias::edCodPessoaExit() {
    const QString codigo = edCodPessoa->text().trimmed();
    // A code typed over and back emptied the name: it is looked up again.
    if (edCodPessoa->text() == codigoAntes_ &&
        (codigo.isEmpty() || !edNomePessoa->text().isEmpty()))
        return;
    codigoAntes_ = edCodPessoa->text();
    // Discounts, additions and amount belonged to the previous code and are zeroed even when the
    // new one is then refused.
    for (TEditZk* e : {edDescontos, edAcrescimos, edValor}) e->setText(textoMoeda({}));
    // When the check fails, the list stays as it was, except for an emptied code on a side with
    // codigoVazioEsvazia: that goes on to Filtrar and empties it.
    if (!campocodigo::Confere(*lado.tipo, *edCodPessoa, edNomePessoa) &&
        (!codigo.isEmpty() || !lado.codigoVazioEsvazia))
        return;
    // Filtrar keeps chosen keys, so the former choice is dropped first and the new person starts
    // with no row chosen.
    selecionando_ = true;
    DBGParcelas->clearSelection();
    selecionando_ = false;
    porLinhas_ = false;
    Filtrar();
    CalculaTotal();
}

Currency TfQuitaVarias::totalCom() const {
    return edValorTotal->numeroDigitado() + edAcrescimos->numeroDigitado() -
           edDescontos->numeroDigitado();
}

// Needs edValorTotal already up to date, so it runs after Filtrar. With a total of 300, additions
// of 10 and discounts of 20 it shows 290. A discount equal to total plus additions is accepted,
// but the result of zero then disables the button.
void TfQuitaVarias::CalculaTotal() {
    if (edDescontos->numeroDigitado().cents() >
        (edValorTotal->numeroDigitado() + edAcrescimos->numeroDigitado()).cents()) {
        recusou(T("O valor do desconto deve ser menor ou igual ao valor totala %v"));
        edDescontos->setText(textoMoeda({}));
    }
    edValorTotalComDescontosAcrescimos->setText(textoMoeda(totalCom()));
    btnQuitar->setEnabled(lado.lista().recordCount() > 0 && totalCom() > Currency());
}

// Rows of 50 and 30 with additions of 5 and a discount of 10 give 75. A discount larger than the
// chosen rows gives a negative amount, which btnQuitarClick refuses.
void TfQuitaVarias::CalculaValor() {
    Currency soma;
    const QList<qint64> chaves = selecionadas();
    for (int r = 0; r < lado.lista().recordCount(); ++r)
        if (chaves.contains(chave(r))) soma += devido(r);
    edValor->setText(
        textoMoeda(soma + edAcrescimos->numeroDigitado() - edDescontos->numeroDigitado()));
}

// The reverse of CalculaValor: an amount of 75 with a discount of 10 and additions of 5 looks for
// instalments worth 80. The amounts due are gathered in row order, so the indexes PorValor returns
// are row numbers.
void TfQuitaVarias::selecionaPorValor() {
    std::vector<Currency> devidos;
    for (int r = 0; r < lado.lista().recordCount(); ++r) devidos.push_back(devido(r));
    QList<qint64> chaves;
    for (int r :
         quitacao::PorValor(devidos, edValor->numeroDigitado() + edDescontos->numeroDigitado() -
                                         edAcrescimos->numeroDigitado()))
        chaves << chave(r);
    marca(chaves);
}

void TfQuitaVarias::edValorExit() {
    // An amount above the limit is cut down to it and still goes on to choose rows: 400 typed
    // against 290 becomes 290.
    if (edValor->numeroDigitado().cents() > totalCom().cents()) {
        recusou(
            T("O valor que será %p deve ser menor ou igual ao Valor Total + Acrescimos  - "
              "Descontos."));
        edValor->setText(textoMoeda(totalCom()));
    } else if (edValor->numeroDigitado() == valorAntes_ && porLinhas_) {
        // Passing through the field without changing it must not replace rows chosen by hand with
        // a choice made from the amount.
        return;
    }
    valorAntes_ = edValor->numeroDigitado();
    porLinhas_ = false;
    selecionaPorValor();
}

void TfQuitaVarias::btnQuitarClick() {
    if (edValor->numeroDigitado().isZero()) {
        recusou(T("O valor que está sendo %p deve ser maior que R$ 0,00"));
        edValor->setFocus();
        return;
    }
    if (!edData->dataDigitada().isValid()) {
        recusou(T("A data do %s precisa ser preenchida."));
        edData->setFocus();
        return;
    }
    // A negative amount comes from CalculaValor when the discount exceeds the chosen rows, hence
    // the focus on the discount.
    if (porLinhas_ && edValor->numeroDigitado() < Currency()) {
        recusou(lado.descontoAcima);
        edDescontos->setFocus();
        return;
    }
    // What another workstation settled meanwhile leaves the list, and what is due is as of the
    // date; the choice stays by key.
    Filtrar();
    CalculaTotal();
    const Currency pago = edValor->numeroDigitado();
    // Checked again because the total may have shrunk in the new reading: with two instalments of
    // 100 and 200 to pay, one settled elsewhere leaves 100 and the payment is refused.
    if (pago.cents() > totalCom().cents()) {
        recusou(
            T("O valor que será %p deve ser menor ou igual ao Valor Total + Acrescimos  - "
              "Descontos."));
        edValor->setFocus();
        return;
    }
    if (PerguntaSimNao(T("Confirma o %s das parcelas ?")) != ui::mrYes) return;
    Quitacao q{.pago = pago,
               .desconto = edDescontos->numeroDigitado(),
               .acrescimo = edAcrescimos->numeroDigitado(),
               .data = edData->dataDigitada(),
               .forma = cbFormaPagamento->currentIndex(),
               .codigo = edCodPessoa->text().trimmed(),
               .nome = edNomePessoa->text()};
    for (qint64 id : selecionadas()) q.parcelas.push_back(id);
    // When quita returns false, the fields and the choice stay so the clerk can correct them and
    // try again.
    if (!quita(q)) return;
    LimpaCampos();
    Filtrar();
    edCodPessoa->setFocus();
}

// `escreve` must write through the connection it receives, so that everything it does belongs to
// the one transaction. A core::Recusa is told as a refusal and the list is read again; other
// exceptions are shown as a failure and leave the list alone. Both return false.
bool TfQuitaVarias::grava(const std::function<void(db::Connection&)>& escreve) {
    try {
        db::transact(db::Connection::instance(),
                     [&](db::Transaction& t) { escreve(t.connection()); });
    } catch (const std::exception& e) {
        const QString texto = QStringLiteral("Não foi possível quitar os lançamentos.");
        if (dynamic_cast<const core::Recusa*>(&e)) {
            recusou(core::Frases({texto, core::CausaFalha(e)}));
            // Refused for what another workstation did meanwhile (an instalment settled or
            // cancelled): the list shows it as it now stands.
            Filtrar();
            CalculaTotal();
            // The new reading may have dropped chosen rows, so whichever of amount and rows
            // follows the other is worked out again.
            if (porLinhas_)
                CalculaValor();
            else if (edValor->numeroDigitado() > Currency())
                selecionaPorValor();
            return false;
        }
        core::ExibeFalha(lcFinanceiro(), core::Onde(this), texto, e, core::Caixa::Aviso);
        return false;
    }
    ExibeMensagem(T("Lançamentos %ps com sucesso."));
    return true;
}

// The place passed along names the person as well as the screen, as in "cliente 42", with the code
// as typed at that moment.
void TfQuitaVarias::recusou(const QString& texto) {
    core::ExibeRecusa(
        lcFinanceiro(),
        core::Onde(this, QStringLiteral("%1 %2").arg(lado.pessoa, edCodPessoa->text().trimmed())),
        texto);
}

}  // namespace finance

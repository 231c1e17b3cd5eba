/*
 * Pays a document with cheques inside a window that the document kind supplies. One function
 * builds the cheque block, issued or received, and arranges it in the window's layouts; the
 * constructor then connects the inputs. Each recalculation goes from the window's net amount, less
 * down payment and advances, to the amount the cheques must cover. Confirming repeats it and saves
 * only when the cheques match that amount to the cent. Showing either resets the block for a new
 * document or loads the stored down payment and cheques.
 */
#include "documents/FinalizaCheque.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "documents/BlocoCheques.h"
#include "documents/Documento.h"
#include "documents/TelasFinalizacao.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "registers/Clientes.h"

// The block is built in the initialiser list, which works because poe() is static and needs
// nothing from the unfinished object.
TfFinalizaCheque::TfFinalizaCheque(TfFinalizaDocumento& t) : FormaNaTela(t), cheques(poe(t)) {
    BlocoCheques* b = cheques;
    b->mudou = [this] { CalculaTotalCheques(); };
    // After the discounts' own handlers (recompute, maximum).
    const auto recalcula = [this] { CalculaValorTotal(); };
    for (TComboBoxZk* c : {t.cbDescRP, t.cbDescRP2, t.cbAcreRP})
        if (c) connect(c, &QComboBox::currentIndexChanged, this, recalcula);
    for (TEditZk* e : {t.edDesconto, t.edDesconto2, t.edAcrescimo, b->edEntrada})
        if (e) connect(e, &TEditZk::exited, this, recalcula);
    // The number of cheques does not affect the amount to pay, so only the cheques are
    // recalculated, not the window's totals.
    connect(b->edNroCheques, &TEditZk::exited, this, [this] { CalculaTotalCheques(); });
}

BlocoCheques* TfFinalizaCheque::poe(TfFinalizaDocumento& t) {
    const LeiauteFormas leiaute = t.palavras().leiaute;
    // Read before any row is added, so that ordem() below receives the field that came before the
    // cheque fields.
    QWidget* antes = t.ultimoCampo();
    if (leiaute.totalDescontos) {
        auto* descontos = TfFinalizaDocumento::campoMoeda(&t, "edValorTotalDescontos", true);
        t.adicionaAntesDoResultado(QStringLiteral("Valor Total dos Descontos"), descontos);
        // It follows the totals block.
        for (TEditZk* e : {t.edValorTotal, t.edValorTotalComDescontos})
            connect(e, &QLineEdit::textChanged, descontos, [&t, descontos] {
                descontos->setText(TfFinalizaDocumento::textoMoeda(
                    t.total() - TfFinalizaDocumento::reais(t.edValorTotalComDescontos)));
            });
    }
    // A kind that pays a supplier issues its cheques; the others receive them.
    BlocoCheques* b = t.tipo().fornecedor ? static_cast<BlocoCheques*>(new BlocoChequesEmitidos(&t))
                                          : new BlocoChequesRecebidos(&t);
    t.Cheques = b;
    t.adicionaCampo(QStringLiteral("Entrada em Dinheiro"), b->edEntrada);
    if (TEditZk* a = t.campoAdiantamento()) t.adicionaCampo(QStringLiteral("Adiantamento(R$)"), a);
    t.adicionaCampo(QStringLiteral("Número de Cheques"), b->edNroCheques);
    // Issued cheques continue in the window's own grid, so the column, frame and title options
    // below apply only to received ones.
    if (auto* emitidos = qobject_cast<BlocoChequesEmitidos*>(b)) {
        emitidos->poe(t.campos_, t.linhaCampos_);
        return b;
    }
    if (leiaute.duasColunas) t.camposEmDuasColunas();
    QVBoxLayout* corpo = t.corpo_;
    int depois = corpo->indexOf(t.campos_) + 1;
    if (!leiaute.grupoCheques.isEmpty()) {
        // What stands above the cheques, framed: the kind's own rows and the totals.
        auto* grupo = new QGroupBox(leiaute.grupoCheques, &t);
        auto* dentro = new QVBoxLayout(grupo);
        // takeAt(0) removes the item, so the next one is always at index 0. With the grid at index
        // 2, `depois` is 3 and three items move into the frame.
        for (int i = 0; i < depois; ++i) {
            QLayoutItem* item = corpo->takeAt(0);
            if (QLayout* l = item->layout()) {
                // addLayout() refuses a layout that still has a parent, so it is detached first. A
                // layout is its own item and must not be deleted, whereas a widget's item is only
                // a wrapper, deleted once the widget has moved.
                l->setParent(nullptr);
                dentro->addLayout(l);
            } else {
                dentro->addWidget(item->widget());
                delete item;
            }
        }
        corpo->insertWidget(0, grupo);
        depois = 1;
        if (!leiaute.tituloCheques.isEmpty()) {
            auto* titulo = new TLabelZk(leiaute.tituloCheques, &t);
            QFont negrito = titulo->font();
            negrito.setBold(true);
            negrito.setPointSize(negrito.pointSize() + 2);
            titulo->setFont(negrito);
            corpo->insertWidget(0, titulo);
            depois = 2;
        }
    }
    qobject_cast<BlocoChequesRecebidos*>(b)->poe(corpo, depois);
    b->ordem(antes);
    return b;
}

bool TfFinalizaCheque::CalculaValorTotal() {
    if (!tela.CalculaValorTotal()) return false;
    // Zero is accepted, a negative amount is not: net 100.00 less 80.00 down and 30.00 in advances
    // gives -10.00, and the down payment field is refused.
    if (aPagar() >= db::Currency()) {
        CalculaTotalCheques();
        return true;
    }
    zk::recusaCampo(cheques->edEntrada, tela.palavrasCheque().entradaMaior);
    cheques->edEntrada->setFocus();
    return false;
}

void TfFinalizaCheque::CalculaTotalCheques() {
    cheques->calcula(aPagar(), !tela.consultando());
}

void TfFinalizaCheque::confirma() {
    BlocoCheques& b = *cheques;
    // A discount typed and confirmed with Alt+C was never left: what the inputs say now.
    if (!CalculaValorTotal()) return;
    // The customer's credit before any test of the cheques.
    const db::Currency falta = aPagar();
    // Only the part left to the cheques counts against the credit limit, not the down payment or
    // the advances.
    const QString limite = TDmClientes::RecusaLimite(
        tela.idCliente(), falta, finalizacao::JanelaDoLimite(tela.tipo(), tela.linha()));
    if (!limite.isEmpty()) return tela.recusou(limite);
    if (b.CdsCheques->isEmpty())
        return tela.recusou(
            QStringLiteral("Nenhum cheque foi cadastrado, cadastre o(s) cheque(s) e tente "
                           "novamente."));
    // Compared in whole cents: 299.99 in cheques against 300.00 is refused. An empty list was
    // refused above, even when nothing is left to pay.
    if (b.total().cents() != falta.cents()) return tela.recusou(tela.palavrasCheque().diferente);
    if (!tela.confere()) return;
    const db::Currency entrada = b.entrada();
    // The cheques are emptied only after conclui() succeeds; otherwise the block is not cleared
    // and the user can try again.
    if (tela.conclui(
            [&](db::Connection& c) { tela.gravaCheques(b, entrada, c); },
            [entrada](db::DataSet& ds) { ds.setValue(QStringLiteral("ENTRADA"), entrada); }))
        b.esvazia();
}

void TfFinalizaCheque::mostra() {
    // Lifts the read-only state that an earlier consultation may have left, before the block is
    // reset.
    cheques->somenteLeitura(false);
    cheques->reinicia();
    if (!tela.mostraCheques()) return;
    const qint64 id = tela.pedido().idDocumento;
    if (!tela.consultando()) {
        if (tela.recusaSemValor()) return;
        // The cast yields null for issued cheques, which therefore get no proposed holder. The
        // customer's name is cut to 50 characters.
        if (auto* r = qobject_cast<BlocoChequesRecebidos*>(cheques))
            r->edTitular->setText(tela.nomeCliente().toUpper().left(50));
    } else {
        const documento::Definicao& d = *tela.tipo().documento;
        // Table and key names cannot be bound as parameters, so they come from the kind's
        // definition; the id is bound.
        db::Query q(QStringLiteral("SELECT entrada FROM %1 WHERE %2 = :id")
                        .arg(d.tabela.texto(), d.chave.texto()));
        q.bind(QStringLiteral("id"), id);
        cheques->edEntrada->setText(TfFinalizaDocumento::textoMoeda(q.scalar().toCurrency()));
        cheques->somenteLeitura(true);
        cheques->gravados(id, tela.linha().modulo);
    }
    // Must come after the stored down payment is in its field, because the amount to pay subtracts
    // it.
    CalculaValorTotal();
}

bool TfFinalizaCheque::filtra(QObject* watched, QEvent* e) {
    return cheques->filtra(watched, e);
}

// Net 500.00 with 100.00 down and 50.00 in advances leaves 350.00. The net amount is read from the
// window's field, so the window's totals must be up to date first.
db::Currency TfFinalizaCheque::aPagar() const {
    return TfFinalizaDocumento::reais(tela.edValorTotalComDescontos) - cheques->entrada() -
           tela.adiantado();
}

FormaNaTela* finalizacao::TelaCheque(TfFinalizaDocumento& janela) {
    return new TfFinalizaCheque(janela);
}

#include "documents/FinalizaCheque.h"

#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "documents/BlocoCheques.h"
#include "documents/TelasFinalizacao.h"
#include "platform/db/DataSet.h"
#include "registers/Clientes.h"

TfFinalizaCheque::TfFinalizaCheque(TfFinalizaDocumento& t)
    : FormaNaTela(t), cheques(t.poeCheques()) {
    BlocoCheques* b = cheques;
    b->mudou = [this] { CalculaTotalCheques(); };
    // After the discounts' own handlers (recompute, maximum).
    const auto recalcula = [this] { CalculaValorTotal(); };
    for (TComboBoxZk* c : {t.cbDescRP, t.cbDescRP2, t.cbAcreRP})
        if (c) connect(c, &QComboBox::currentIndexChanged, this, recalcula);
    for (TEditZk* e : {t.edDesconto, t.edDesconto2, t.edAcrescimo, b->edEntrada})
        if (e) connect(e, &TEditZk::exited, this, recalcula);
    connect(b->edNroCheques, &TEditZk::exited, this, [this] { CalculaTotalCheques(); });
}

bool TfFinalizaCheque::CalculaValorTotal() {
    if (!tela.CalculaValorTotal()) return false;
    if (aPagar() >= db::Currency()) {
        CalculaTotalCheques();
        return true;
    }
    ExibeMensagem(tela.palavrasCheque().entradaMaior);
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
    const QString limite = TDmClientes::RecusaLimite(tela.idCliente(), falta, tela.objectName());
    if (!limite.isEmpty()) return ExibeMensagem(limite);
    if (b.CdsCheques->isEmpty())
        return ExibeMensagem(
            QStringLiteral("Nenhum cheque foi cadastrado, cadastre o(s) cheque(s) e tente "
                           "novamente."));
    if (b.total().cents() != falta.cents()) return ExibeMensagem(tela.palavrasCheque().diferente);
    if (!tela.confere()) return;
    const db::Currency entrada = b.entrada();
    if (tela.conclui(
            [&](db::Connection& c) { tela.gravaCheques(b, entrada, c); },
            [entrada](db::DataSet& ds) { ds.setValue(QStringLiteral("ENTRADA"), entrada); }))
        b.esvazia();
}

void TfFinalizaCheque::mostra() {
    cheques->somenteLeitura(false);
    cheques->reinicia();
    if (!tela.mostraCheques()) return;
    if (tela.consultando()) {
        cheques->somenteLeitura(true);
        cheques->gravados(tela.pedido().idDocumento, tela.linha().modulo);
    }
    CalculaValorTotal();
}

bool TfFinalizaCheque::filtra(QObject* watched, QEvent* e) {
    return cheques->filtra(watched, e);
}

db::Currency TfFinalizaCheque::aPagar() const {
    return TfFinalizaDocumento::reais(tela.edValorTotalComDescontos) - cheques->entrada() -
           tela.adiantado();
}

FormaNaTela* finalizacao::TelaCheque(TfFinalizaDocumento& janela) {
    return new TfFinalizaCheque(janela);
}

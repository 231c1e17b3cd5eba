/*
 * Puts the instalment plan on a finishing window, keeps it in step with the net amount and hands
 * it over for writing on Confirmar. The window works out the net amount first; that amount and the
 * advances then feed the plan, which generates, checks and lists the instalments. Showing the form
 * resets the plan before the window loads, then either calculates it for a new document or loads
 * the stored one. Confirming recalculates, runs the checks and gives the window two callbacks, one
 * writing through a connection and one filling a dataset.
 */
#include "documents/FinalizaPrazo.h"

#include <QDate>
#include <optional>

#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "documents/BlocoPrazo.h"
#include "documents/Documento.h"
#include "documents/TelasFinalizacao.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Dialogs.h"
#include "registers/Clientes.h"

TfFinalizaPrazo::TfFinalizaPrazo(TfFinalizaDocumento& t) : FormaNaTela(t), Plano(poe(t)) {
    Plano->mudou = [this] { CalculaValorTotal(); };
    // After the discounts' own handlers, which recompute only the net amount.
    const auto recalcula = [this] { CalculaValorTotal(); };
    // Kinds without one of these fields leave its pointer null, so each is tested before it is
    // connected.
    for (TComboBoxZk* c : {t.cbDescRP, t.cbDescRP2, t.cbAcreRP})
        if (c) connect(c, &QComboBox::currentIndexChanged, this, recalcula);
    for (TEditZk* e : {t.edDesconto, t.edDesconto2, t.edAcrescimo})
        if (e) connect(e, &TEditZk::exited, this, recalcula);
    connect(Plano->btnGerarParcelas, &QPushButton::clicked, this,
            [this] { btnGerarParcelasClick(); });
}

BlocoPrazo* TfFinalizaPrazo::poe(TfFinalizaDocumento& t) {
    // Asked for before the plan adds its own fields, because ordem below needs the field that came
    // before them.
    QWidget* antes = t.ultimoCampo();
    auto* p = new BlocoPrazo(&t, t.palavras().prazo);
    t.Plano = p;
    const auto campo = [&t](const QString& r, QWidget* w) { t.adicionaCampo(r, w); };
    QList<QPair<QString, QWidget*>> antesDaParcela;
    if (TEditZk* a = t.campoAdiantamento())
        antesDaParcela = {{QStringLiteral("Adiantamento(R$)"), a}};
    p->poeCampos(campo, t.campos_, t.linhaCampos_, antesDaParcela);
    // Done between the plan's fields and its list, so the list is not there yet when the fields
    // are rearranged.
    if (t.palavras().leiaute.duasColunas) t.camposEmDuasColunas();
    p->poeLista(t.campos_, t.linhaCampos_);
    if (!t.palavras().leiaute.prazoNaOrdemFeita) {
        p->ordem(antes, t.btnConfirmar);
        QWidget::setTabOrder(t.btnConfirmar, t.btnFechar);
    }
    return p;
}

bool TfFinalizaPrazo::CalculaValorTotal() {
    // The window goes first because liquido reads the amount it has just shown; on false the plan
    // stays untouched. While a stored document is consulted the plan is not recalculated, so the
    // amounts loaded by mostraGravado stay.
    if (!tela.CalculaValorTotal()) return false;
    if (!tela.consultando()) Plano->calcula(liquido(), tela.adiantado());
    return true;
}

void TfFinalizaPrazo::btnGerarParcelasClick() {
    if (!CalculaValorTotal()) return;
    const std::optional<QDate> inicio = tela.inicioPrazo();
    if (!inicio) return;
    if (!Plano->gera(liquido(), tela.adiantado(), *inicio, tela.codigoPrazo())) return;
    // Reached only after gera succeeds: without a net amount, a start date or a generated list,
    // both buttons keep the state they had.
    Plano->btnAlterarParcela->setEnabled(true);
    tela.btnConfirmar->setEnabled(true);
}

void TfFinalizaPrazo::confirma() {
    // Alt+C confirms without leaving the field just typed: the plan is worked out again from
    // the inputs, so a list generated for other values no longer adds up and is refused.
    if (!CalculaValorTotal()) return;
    BlocoPrazo& p = *Plano;
    const BlocoPrazo::Conferido conferido = p.confere(liquido(), tela.adiantado());
    if (!conferido.recusa.isEmpty()) return tela.recusou(conferido.recusa);
    // The limit is checked against the sum confere returned, so this has to follow that check. The
    // first refusal ends the confirmation before anything is written.
    const QString limite = TDmClientes::RecusaLimite(
        tela.idCliente(), conferido.soma, finalizacao::JanelaDoLimite(tela.tipo(), tela.linha()));
    if (!limite.isEmpty()) return tela.recusou(limite);
    if (!tela.confere()) return;
    if (p.excedeMaximo()) return tela.recusou(tela.falhas_.sentenca);
    const pagamento::VistaPedido v = tela.pedido();
    pagamento::PrazoPedido plano;
    plano.idDocumento = v.idDocumento;
    plano.total = v.total;
    plano.desconto = v.desconto;
    plano.forma = tela.linha().forma;
    p.plano(plano, tela.adiantado());
    // Read into locals before conclui. The lambdas below capture them and plano by reference, so
    // they may run only until confirma returns.
    const db::Currency totalJuros = TfFinalizaDocumento::reais(p.edValorTotalDescontoJuros);
    const db::Currency entrada = p.entrada();
    const int n = p.numero();
    tela.conclui([&](db::Connection& c) { tela.gravaPrazo(plano, c); },
                 [&](db::DataSet& ds) {
                     ds.setValue(QStringLiteral("VALOR_TOTAL"), totalJuros);
                     ds.setValue(QStringLiteral("ENTRADA"), entrada);
                     ds.setValue(QStringLiteral("NUMERO_PARCELAS"), qint64(n));
                     tela.espelhaPrazo(plano, ds);
                 });
}

void TfFinalizaPrazo::mostra() {
    const auto& padroes = tela.palavras().padroesPrazo;
    Plano->reinicia(padroes ? padroes() : BlocoPrazo::Padroes{});
    if (Plano->esperaPlano()) {
        // Confirmar waits for a generated plan.
        Plano->btnAlterarParcela->setEnabled(false);
        tela.btnConfirmar->setEnabled(false);
    }
    if (!tela.mostra()) return;
    if (!tela.consultando()) {
        // A new document without a value to finish is left uncalculated.
        if (!tela.recusaSemValor()) CalculaValorTotal();
        return;
    }
    const finalizacao::Tipo& tipo = tela.tipo();
    Plano->mostraGravado(tipo.documento->tabela.texto(), tipo.documento->chave.texto(),
                         tipo.adiantamentos ? tipo.adiantamentos->coluna.texto() : QString(),
                         tela.linha().modulo, tela.pedido().idDocumento);
    tela.btnFechar->setFocus();
}

void TfFinalizaPrazo::aposComprovante(qint64 id) {
    if (PerguntaSimNao(QStringLiteral("Deseja imprimir o carnê ?")) == ui::mrYes)
        tela.imprimeCarne(id);
}

// Reads the displayed field, so the result is only as fresh as the last CalculaValorTotal.
db::Currency TfFinalizaPrazo::liquido() const {
    return TfFinalizaDocumento::reais(tela.edValorTotalComDescontos);
}

FormaNaTela* finalizacao::TelaPrazo(TfFinalizaDocumento& janela) {
    return new TfFinalizaPrazo(janela);
}

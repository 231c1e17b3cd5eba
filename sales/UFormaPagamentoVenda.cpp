/*
 * Connects the shared payment chooser to a sale: abre keeps the entry form it was called from, and
 * the overrides use that form and the sale's data sets to check a payment form and open its
 * finalising screen.
 */
#include "sales/UFormaPagamentoVenda.h"

#include "core/Mensagens.h"
#include "core/ambiente/Vendas.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "sales/DataModuleVendas.h"
#include "sales/FinalizaVenda.h"
#include "sales/uDadosVendas.h"
#include "sales/uFinalizaVenda.h"

using F = dominio::FormaPagamentoVenda;

TfFormaPagamentoVenda::TfFormaPagamentoVenda(QWidget* parent)
    : TfFormaPagamentoDocumento(
          parent,
          {.tipo = &FinalizacaoVenda(),
           .nomeObjeto = QStringLiteral("fFormaPagamentoVenda"),
           .deixaAtrasada = [] { return AmbVendas().AMB_Vendas_DeixarVenderContaAtrasada; }}) {}

qint64 TfFormaPagamentoVenda::idCliente() const {
    db::DataSet& v = *DmVendas().CdsVendas;
    // A closed or empty data set gives 0, so no field is read without a current row.
    return v.isActive() && !v.isEmpty() ? v.field(QStringLiteral("ID_CLIENTE")).asInteger() : 0;
}

bool TfFormaPagamentoVenda::confere(F forma) {
    return confereCliente(
        forma, !Venda->edCodCli->text().trimmed().isEmpty(),
        QStringLiteral(
            "Para finalizar uma venda a prazo é necessário que o cliente esteja cadastrado."),
        [] { return DmVendas().CDSItensVendas->aggregate(QStringLiteral("TOTAL")).toCurrency(); });
}

void TfFormaPagamentoVenda::abreForma(F forma) {
    finalizacao::TelaDe<TfFinalizaVenda>(forma).abre(*Venda);
}

TfFormaPagamentoVenda& FormaPagamentoVenda() {
    static auto* f = new TfFormaPagamentoVenda;
    return *f;
}

void TfFormaPagamentoVenda::abre(TfDadosVendas& venda) {
    // Must come before showModal: confere and abreForma dereference Venda, which is null until
    // then.
    Venda = &venda;
    showModal();
}

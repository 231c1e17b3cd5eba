#include "sales/UFormaPagamentoVenda.h"

#include "core/Mensagens.h"
#include "core/ambiente/Vendas.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "sales/DataModuleVendas.h"
#include "sales/FinalizaVenda.h"
#include "sales/uDadosVendas.h"
#include "sales/uFinalizaVenda.h"

using db::Currency;
using F = dominio::FormaPagamentoVenda;

TfFormaPagamentoVenda::TfFormaPagamentoVenda(QWidget* parent)
    : TfFormaPagamentoDocumento(
          parent,
          {.tipo = &FinalizacaoVenda(),
           .nomeObjeto = QStringLiteral("fFormaPagamentoVenda"),
           .deixaAtrasada = [] { return AmbVendas().AMB_Vendas_DeixarVenderContaAtrasada; }}) {}

qint64 TfFormaPagamentoVenda::idCliente() const {
    db::DataSet& v = *DmVendas().CdsVendas;
    return v.isActive() && !v.isEmpty() ? v.field(QStringLiteral("ID_CLIENTE")).asInteger() : 0;
}

bool TfFormaPagamentoVenda::confere(F forma) {
    const Currency itens =
        DmVendas().CDSItensVendas->aggregate(QStringLiteral("TOTAL")).toCurrency();
    switch (forma) {
        case F::APrazo:
            if (Venda->edCodCli->text().trimmed().isEmpty()) {
                ExibeMensagem(
                    QStringLiteral("Para finalizar uma venda a prazo é necessário que o "
                                   "cliente esteja cadastrado."));
                return false;
            }
            return cabeNoLimite(itens, QStringLiteral("fFormaPagamentoVenda_PRAZO"));
        case F::Cheque: return cabeNoLimite(itens, QStringLiteral("fFormaPagamentoVenda_CHEQUE"));
        default: return true;
    }
}

void TfFormaPagamentoVenda::abreForma(F forma) {
    finalizacao::TelaDe<TfFinalizaVenda>(forma).abre(*Venda);
}

TfFormaPagamentoVenda& FormaPagamentoVenda() {
    static auto* f = new TfFormaPagamentoVenda;
    return *f;
}

void TfFormaPagamentoVenda::abre(TfDadosVendas& venda) {
    Venda = &venda;
    showModal();
}

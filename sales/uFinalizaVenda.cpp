#include "sales/uFinalizaVenda.h"

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "documents/BlocoCheques.h"
#include "platform/db/DataSet.h"
#include "sales/DataModuleVendas.h"

using db::Currency;

TfFinalizaVenda::TfFinalizaVenda(dominio::FormaPagamentoVenda forma, QWidget* parent)
    : TfFinalizaDocumento(parent, FinalizacaoVenda().forma(forma),
                          PalavrasFinalizacaoVenda(forma)) {}

namespace {

// The sale's items read again; none without an item.
std::optional<Currency> totalItens(documento::Tela& venda) {
    venda.atualizaLinhas();
    const db::Value itens = DmVendas().CDSItensVendas->aggregate(QStringLiteral("TOTAL"));
    if (itens.isNull()) return std::nullopt;
    return itens.toCurrency();
}

}  // namespace

bool TfFinalizaVenda::mostra() {
    reinicia();
    return mostraTotais(totalItens(doc()));
}

void TfFinalizaVenda::mostraAtual() {
    edValorTotal->setText(textoMoeda(totalItens(doc()).value_or(Currency())));
    CalculaValorTotal();
}

bool TfFinalizaVenda::mostraCheques() {
    if (!mostra()) return false;
    // Consulted, there is nothing to type; otherwise it opens where the clerk types first, never
    // on "Fechar", which Enter would press.
    if (consultando()) {
        Cheques->calcula(reais(edValorTotalComDescontos), false);
        btnFechar->setFocus();
    }
    return true;
}

std::optional<QDate> TfFinalizaVenda::inicioPrazo() {
    const QDate d = doc().data();
    if (d.isValid()) return d;
    return DmVendas().CdsVendas->field(QStringLiteral("DATA")).asDate();
}

/*
 * Gives the shared line-change dialog the sale's texts, price setting and write function, and
 * opens it over the entry form, keeping one dialog between calls.
 */
#include "sales/uAlteraItemVenda.h"

#include <QPointer>

#include "core/ambiente/Vendas.h"
#include "sales/AlteraItemVenda.h"
#include "sales/uDadosVendas.h"

TfAlteraItemVenda::TfAlteraItemVenda(QWidget* parent)
    : TfAlteraLinha(
          {.nomeObjeto = QStringLiteral("fAlteraItemVenda"),
           .naoAberto = QStringLiteral(
               "Não é possível alterar o item da venda, a venda não está em aberto."),
           .log = QStringLiteral("Produto alterado na venda:%1, produto:%2/%3, quant.:%4"),
           .alteraPreco = [] { return bool(AmbVendas().AMB_Vendas_AlterarPreco); },
           .grava =
               [](qint64 idVenda, qint64 idItem, qint64 idProduto, db::Currency quantidade,
                  db::Currency valorUnitario, const QString& log) {
                   vendas::AlteraItem(idVenda, idItem, idProduto, quantidade, valorUnitario, log);
               }},
          parent) {}

void AbreAlteraItemVenda(TfDadosVendas& venda) {
    // The QPointer becomes null when Qt destroys the dialog along with its parent, so the next
    // call builds a new one.
    static QPointer<TfAlteraItemVenda> dialogo;
    if (!dialogo) {
        dialogo = new TfAlteraItemVenda(&venda);
        // With Qt::Window the dialog is a window of its own although it has a parent.
        dialogo->setWindowFlags(dialogo->windowFlags() | Qt::Window);
    }
    AbreAlteraLinha(venda, *dialogo,
                    QStringLiteral("Selecione o item da venda que deseja alterar."));
}

/*
 * Opens the kit dialog for a sale, giving the general kit window its texts and the callbacks that
 * tie it to the entry form. The dialog asks the form for a stored sale, adds the kit through
 * vendas::IncluiKit and then has the form show the new items.
 */
#include "sales/uKitsVenda.h"

#include <QPointer>

#include "core/ambiente/Vendas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "kits/uKits.h"
#include "platform/db/DataSet.h"
#include "sales/AlteraItemVenda.h"
#include "sales/DataModuleVendas.h"
#include "sales/uDadosVendas.h"

// The dialog is kept between calls and its callbacks hold a reference to the form. As the form is
// its parent, both go together: the QPointer turns null and the next call builds a dialog for the
// new form.
void AbreKitsVenda(TfDadosVendas& venda) {
    static QPointer<TfKitsVenda> dialogo;
    if (!dialogo) {
        const QString naoAberta =
            QStringLiteral("A venda não pode ser alterada, ela não está aberta.");
        dialogo = new TfKitsVenda(
            {.nomeObjeto = QStringLiteral("fKitsVenda"),
             .titulo = QStringLiteral("Inclusão de Kits na Venda"),
             .botao = QStringLiteral("Incluir Kit na Venda"),
             .contexto = QStringLiteral("Vendas"),
             .emQue = QStringLiteral("vendas"),
             .onde = QStringLiteral("na venda"),
             .naoAberta = naoAberta,
             .naoIncluido = QStringLiteral("Não foi possível incluir o produto na venda."),
             .falha = QStringLiteral(
                 "Não foi possível incluir o kit na venda, tente novamente caso o problema "
                 "persista entre em contato com o suporte técnico, mensagem de erro:"),
             .log = QStringLiteral("Kit incluído na venda:%1, kit:%2/%3, quant.:%4"),
             .confereEstoque = [] { return !AmbVendas().AMB_Vendas_DeixarVenderSemEstoque; },
             .documento =
                 [&venda] {
                     // The sale is written before its id is read, because the kit's items need a
                     // sale to belong to.
                     venda.GravarNovaVenda();
                     return venda.IDVenda;
                 },
             .codigo = [&venda] { return venda.edCodigo->text(); },
             .inclui = [](qint64 id, qint64 idKit, qint64 kits,
                          const QString& log) { vendas::IncluiKit(id, idKit, kits, log); },
             .aposIncluir =
                 [&venda] {
                     // The items are read again before moving to the last one; the other way
                     // round, the refresh could lose the position.
                     venda.AtualizaGridItensVendas();
                     DmVendas().CDSItensVendas->last();
                     venda.btnFinalizarVenda->setEnabled(true);
                 },
             .dados = &venda},
            &venda);
        dialogo->setWindowFlags(dialogo->windowFlags() | Qt::Window);
    }
    dialogo->showModal();
}

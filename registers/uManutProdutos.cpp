/*
 * Runs the product list form and its way into the bulk price adjustment. The constructor hands the
 * base list its definition, the shared product data set and the entry form, then adds one button.
 * That button's path goes through a permission check and a backup warning before the modal
 * adjustment form, which calls back here to refresh the list.
 */
#include "registers/uManutProdutos.h"

#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/controls/BitBtnZk.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "registers/DataModuleProdutos.h"
#include "registers/uDadosProdutos.h"
#include "registers/uReajustePrecos.h"

TfManutProdutos::TfManutProdutos(QWidget* parent)
    : TfListaProdutos(DefinicaoProdutos(), DmProdutos().CdsProdutos, new TfDadosProdutos, parent) {
    setObjectName(QStringLiteral("fManutProdutos"));
    btnReajustar = adicionaBotao("btnReajustar", QStringLiteral("Reajustar Preços"));
    ordenaBotoes({btnNovo, btnAlterar, btnConsultar, btnExcluir, btnReajustar, btnSelecionar});
    connect(btnReajustar, &QPushButton::clicked, this, [this] { btnReajustarClick(); });
    // Activating a row picks the product just in search mode; in the other modes this handler does
    // nothing.
    connect(grid, &ui::DbGrid::rowActivated, this, [this] {
        if (modo == cadastro::ModoLista::Busca) btnSelecionar->click();
    });
}

// The downcast holds because the constructor gave the base a TfDadosProdutos.
TfDadosProdutos& TfManutProdutos::entrada() const {
    return static_cast<TfDadosProdutos&>(*TfManutCadastro::entrada());
}

void TfManutProdutos::btnReajustarClick() {
    if (!TemPermissao(QStringLiteral("01.03.05"), true)) return;
    if (PerguntaSimNao(QStringLiteral(
            "Antes de fazer o reajuste de preços sugerimos que faça um backup dos dados por "
            "segurança, depois de feito o reajuste não tem como cancelar, caso faça alguma coisa "
            "errada somente é possível voltar os preços anteriores restaurando o backup, deseja "
            "continuar para a tela de reajuste de preços ?")) == ui::mrNo)
        return;
    // Created on first use and kept, so later clicks show the same form again.
    if (!reajuste_) {
        reajuste_ = new TfReajustePrecos(this);
        reajuste_->setWindowFlags(reajuste_->windowFlags() | Qt::Window);
        reajuste_->aoReajustar = [this] { btnFiltrar->click(); };
    }
    reajuste_->showModal();
}

#include "sales/uAlteraItemVenda.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "core/Ambiente.h"
#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "sales/AlteraItemVenda.h"
#include "sales/DataModuleVendas.h"
#include "sales/uDadosVendas.h"

using db::Currency;

namespace {

const QString kNaoAberta =
    QStringLiteral("Não é possível alterar o item da venda, a venda não está em aberto.");

QString quantidade(Currency q) {
    return zk::formataNumero(q.toString(4), zk::EstiloNumero::Numero,
                             AMB().AMB_CasasDecimais_ProdutoQuantidade)
        .value_or(AMB().AMB_ProdutoQuantidadeZero);
}

QString moeda(Currency v) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Moeda, 2)
        .value_or(QStringLiteral("R$ 0,00"));
}

TEditZk* edit(QWidget* dono, const char* nome, bool somenteLeitura) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(somenteLeitura);
    if (somenteLeitura) e->setFocusPolicy(Qt::NoFocus);
    return e;
}

}  // namespace

TfAlteraItemVenda::TfAlteraItemVenda(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fAlteraItemVenda"));
    setWindowTitle(QStringLiteral("Alteração"));
    edCodPro = edit(this, "edCodPro", true);
    edDescPro = edit(this, "edDescPro", true);
    edUnid = edit(this, "edUnid", true);
    edQuantAtual = edit(this, "edQuantAtual", true);
    edQuantNova = edit(this, "edQuantNova", false);
    edQuantNova->setNumero(true);
    edValorUnitario = edit(this, "edValorUnitario", false);
    edValorUnitario->setNumero(true);
    edValorUnitario->setMoeda(true);
    edValorUnitario->setCasaDecimal(2);
    edValorTotal = edit(this, "edValorTotal", true);
    for (TEditZk* e : {edQuantAtual, edQuantNova, edValorUnitario, edValorTotal})
        e->setAlignment(Qt::AlignRight);
    btnGravar = new TBitBtnZk(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto* g = new QGridLayout;
    const struct {
        const char* rotulo;
        TEditZk* edit;
        int linha, coluna, largura;
    } campos[] = {{"Cód.Produto", edCodPro, 0, 0, 1},
                  {"Descrição do Produto", edDescPro, 0, 1, 2},
                  {"Unid.", edUnid, 0, 3, 1},
                  {"Quantidade Atual", edQuantAtual, 2, 0, 1},
                  {"Nova Quantidade", edQuantNova, 2, 1, 1},
                  {"Valor Unitário", edValorUnitario, 2, 2, 1},
                  {"Valor Total", edValorTotal, 2, 3, 1}};
    for (const auto& c : campos) {
        g->addWidget(new TLabelZk(QString::fromUtf8(c.rotulo), this), c.linha, c.coluna, 1,
                     c.largura);
        g->addWidget(c.edit, c.linha + 1, c.coluna, 1, c.largura);
    }
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(botoes);
    resize(560, sizeHint().height());

    for (TEditZk* e : {edQuantNova, edValorUnitario})
        connect(e, &TEditZk::exited, this, [this] { CalculaVTotal(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfAlteraItemVenda::formShow() {
    const int casas = AMB().AMB_CasasDecimais_ProdutoQuantidade;
    edQuantAtual->setCasaDecimal(casas);
    edQuantNova->setCasaDecimal(casas);
    db::DataSet& i = *DmVendas().CDSItensVendas;
    edCodPro->setText(i.field(QStringLiteral("CODIGO")).asString().trimmed());
    edDescPro->setText(i.field(QStringLiteral("DESCRICAO")).asString());
    edUnid->setText(i.field(QStringLiteral("UNIDADE")).asString());
    edQuantAtual->setText(quantidade(i.field(QStringLiteral("QUANTIDADE")).asCurrency()));
    edValorUnitario->setText(moeda(i.field(QStringLiteral("VALOR_UNITARIO")).asCurrency()));
    edValorTotal->setText(moeda(i.field(QStringLiteral("VALOR_TOTAL")).asCurrency()));
    edQuantNova->setText(AMB().AMB_ProdutoQuantidadeUm);
    const bool preco = AMB().AMB_Vendas_AlterarPreco;
    edValorUnitario->setReadOnly(!preco);
    edValorUnitario->setFocusPolicy(preco ? Qt::StrongFocus : Qt::NoFocus);
    edQuantNova->setFocus();
}

void TfAlteraItemVenda::CalculaVTotal() {
    const auto quatro = [](const TEditZk* e) {
        return core::ConverteTextoMoeda(e->text()).rounded(4, db::Rounding::HalfAwayFromZero);
    };
    edValorTotal->setText(moeda(Currency::mul(quatro(edQuantNova), quatro(edValorUnitario),
                                              db::Rounding::HalfAwayFromZero)));
}

void TfAlteraItemVenda::btnGravarClick() {
    if (TDmVendas::RetornaSituacao(venda->IDVenda) != QLatin1String("A"))
        return ExibeMensagem(kNaoAberta);
    const Currency nova = core::ConverteTextoMoeda(edQuantNova->text());
    if (nova <= Currency()) {
        ExibeMensagem(QStringLiteral("A nova quantidade deve ser maior que 0."));
        edQuantNova->setFocus();
        return;
    }
    db::DataSet& i = *DmVendas().CDSItensVendas;
    const qint64 idItem = i.field(QStringLiteral("ID_ITEM_VENDA")).asInteger();
    const qint64 idProduto = i.field(QStringLiteral("ID_PRODUTO")).asInteger();
    const QString log = QStringLiteral("Produto alterado na venda:") +
                        venda->edCodigo->text().trimmed() + QStringLiteral(", produto:") +
                        edCodPro->text().trimmed() + QLatin1Char('/') + edDescPro->text() +
                        QStringLiteral(", quant.:") + edQuantNova->text();
    try {
        db::Transaction t;
        vendas::AlteraItem(venda->IDVenda, idItem, idProduto, nova,
                           core::ConverteTextoMoeda(edValorUnitario->text()), log);
        t.commit();
    } catch (const std::exception& e) {
        const QString texto = dynamic_cast<const core::Recusa*>(&e)
                                  ? static_cast<const core::Recusa&>(e).texto()
                                  : QString::fromUtf8(e.what());
        core::RegistraFalha(lcVendas(), QStringLiteral("Não foi possível gravar a alteração"), e);
        ExibeMensagem(QStringLiteral("Não foi possível gravar a alteração:Mensagem:") + texto);
        return;
    }
    venda->AtualizaGridItensVendas();
    ExibeMensagem(QStringLiteral("Dados alterados com sucesso."));
    close();
}

void AbreAlteraItemVenda(TfDadosVendas& venda) {
    db::DataSet& i = *DmVendas().CDSItensVendas;
    if (!i.isActive() || i.isEmpty() || i.field(QStringLiteral("ID_ITEM_VENDA")).asInteger() == 0)
        return ExibeMensagem(QStringLiteral("Selecione o item da venda que deseja alterar."));
    if (TDmVendas::RetornaSituacao(venda.IDVenda) != QLatin1String("A")) {
        ExibeMensagem(kNaoAberta);
        if (TfDadosVendas::ganchos().filtrarLista) TfDadosVendas::ganchos().filtrarLista();
        venda.close();
        return;
    }
    static QPointer<TfAlteraItemVenda> dialogo;
    if (!dialogo) {
        dialogo = new TfAlteraItemVenda(&venda);
        dialogo->setWindowFlags(dialogo->windowFlags() | Qt::Window);
    }
    dialogo->venda = &venda;
    dialogo->showModal();
    venda.AtualizaTotalItens();
}

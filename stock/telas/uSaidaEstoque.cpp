#include "stock/telas/uSaidaEstoque.h"

#include <QGridLayout>
#include <QLabel>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/ambiente/Decimais.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "stock/DataModuleMovEstoque.h"

TfSaidaEstoque::TfSaidaEstoque(QWidget* parent)
    : TfMovimentoManual(
          {.objeto = "fSaidaEstoque",
           .titulo = QStringLiteral("Saída no Estoque"),
           .chaveBusca = QStringLiteral("SaidaEstoque"),
           .inativo = QStringLiteral(
               "Produto inativo, um produto inativo não pode gerar saídas no estoque."),
           .quantidade = QStringLiteral("Quantidade que está saindo"),
           .caixa = QStringLiteral("Ao lançar a saída no estoque gerar um crédito no caixa"),
           .sucesso = QStringLiteral("Saída no estoque realizada com sucesso."),
           .falha = QStringLiteral(
               "Não consegui fazer o lançamento de saída no estoque, tente novamente, caso o "
               "problema persista entre em contato com o suporte técnico.")},
          parent) {
    status->setObjectName(QStringLiteral("lbStatus"));
    campos->addWidget(new QLabel(QStringLiteral("Valor Unitário")), 4, 3);
    campos->addWidget(new QLabel(QStringLiteral("Valor Total")), 4, 4);
    campos->addWidget(edVUnit, 5, 3);
    campos->addWidget(edVTotal, 5, 4);
    produto->liga(estoque::TeclasDeConsulta());
    connect(produto, &estoque::CampoProduto::encontrou, this,
            [this](const estoque::ProdutoLido& p) {
                edQuantAtual->setText(
                    p.quantidade.toString(AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade, true));
                edVUnit->setText(zk::formataNumero(p.pvenda.toString(2), zk::EstiloNumero::Moeda, 2)
                                     .value_or(QStringLiteral("R$ 0,00")));
                CalculaVTotal();
            });
    // The price shown was the product's: another code has none yet.
    connect(produto, &estoque::CampoProduto::limpou, this, [this] {
        edVUnit->setText(QStringLiteral("R$ 0,00"));
        CalculaVTotal();
    });
    resize(760, sizeHint().height());
}

void TfSaidaEstoque::formShow() {
    casasDecimais(2);
    LimpaCampos();
    edCodPro->setFocus();
}

void TfSaidaEstoque::LimpaCampos() {
    TfMovimentoManual::LimpaCampos();
    edVUnit->setText(QStringLiteral("R$ 0,00"));
}

bool TfSaidaEstoque::confere(const estoque::ProdutoLido& p) {
    // The stock shown is checked here; the writer checks it again under the product's lock.
    const int casas = AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade;
    const db::Currency atual = core::ConverteTextoMoeda(edQuantAtual->text());
    if (quantidade().rounded(3, db::Rounding::HalfEven) <= atual.rounded(3, db::Rounding::HalfEven))
        return true;
    ExibeMensagem(QStringLiteral("Sem quantidade em estoque suficiente para realizar a saída. O "
                                 "produto de código:") +
                  p.codigo.trimmed() + QStringLiteral(" possui apenas ") +
                  atual.toString(casas, true) + QStringLiteral(" em estoque."));
    return false;
}

void TfSaidaEstoque::grava(const estoque::ProdutoLido& p, db::Connection& c) {
    TDmMovEstoque::SaidaEstoque({.idProduto = p.id,
                                 .documento = edDocumento->text(),
                                 .quantidade = quantidade(),
                                 .data = data(),
                                 .valor = total(),
                                 .geraCaixa = cbDebito->isChecked()},
                                c);
}

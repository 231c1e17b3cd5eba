#include "service_orders/uProdutosOrcamentoOS.h"

#include <QGridLayout>
#include <QKeyEvent>

#include "core/Ambiente.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/cadastro/uManutCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/MemoZk.h"
#include "core/uHintPadrao.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "documents/Linhas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "registers/uDadosProdutos.h"
#include "registers/uManutProdutos.h"
#include "service_orders/DataModuleOrcamentosOS.h"
#include "service_orders/uDadosOrcamentosOS.h"

using db::Currency;

namespace {

const QString kAlterar = QStringLiteral("Alterar");

QString quantidade(Currency v) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Numero,
                             AMB().AMB_CasasDecimais_ProdutoQuantidade)
        .value_or(QString());
}

QString quantidadeZero() {
    const QString zero = AMB().AMB_ProdutoQuantidadeZero;
    return zero.isEmpty() ? quantidade(Currency()) : zero;
}

QString quantidadeUm() {
    const QString um = AMB().AMB_ProdutoQuantidadeUm;
    return um.isEmpty() ? quantidade(Currency::fromUnits(1)) : um;
}

}  // namespace

TfProdutosOrcamentoOs::TfProdutosOrcamentoOs(TfDadosOrcamentosOS& orcamento, QWidget* parent)
    : TfDialogoLinhaOrdem(QStringLiteral("fProdutosOrcamentoOs"), quantidadeZero, parent),
      orc_(orcamento) {
    setWindowTitle(QStringLiteral("Inclusão de Produtos no Orçamento de Ordem de Serviços"));
    edCodPro = edit("edCodPro", false);
    edCodPro->setMaxLength(15);
    edCodPro->setAlignment(Qt::AlignRight);
    ForcaCaixaAlta(edCodPro);
    edCodigoBarras = edit("edCodigoBarras", false);
    edCodigoBarras->setMaxLength(14);
    ForcaCaixaAlta(edCodigoBarras);
    edDescPro = edit("edDescPro", true);
    edUnidade = edit("edUnidade", true);
    edQuantAtual = edit("edQuantAtual", true);
    edQuantAtual->setAlignment(Qt::AlignRight);
    TfHintPadrao::aplica(btnBPro, QStringLiteral("Busca de Produtos|Faz a busca do produto pela "
                                                 "descrição, referência, código de barras|0"));
    TfHintPadrao::aplica(btnNPro, QStringLiteral("Cadatro de Produtos|Faz o cadastramento de um "
                                                 "novo produto|0"));
    TfHintPadrao::aplica(
        edCodPro,
        QStringLiteral("Código do Produto|Digite o código do produto ou \r\nF5 - Busca o produto "
                       "pela descrição, referência, código de barras.\r\nF7 - Faz o "
                       "cadastramento de um novo produto.\r\nF4 - Para pular para o campo da "
                       "quantidade.\r\n|0"));
    TfHintPadrao::aplica(edQuantidade,
                         QStringLiteral("Quantidade do Produto|Digite a quantidade ou \r\nF4 - "
                                        "Para voltar para o campo do código do produto\r\n|0"));
    btnIncluirProduto->setObjectName(QStringLiteral("btnIncluirProduto"));
    campo(0, 0, 1, QStringLiteral("Cód.Produto"), edCodPro);
    campo(0, 1, 1, QStringLiteral("Código de Barras"), edCodigoBarras);
    campo(0, 2, 2, QStringLiteral("Descrição do Produto"), edDescPro);
    campo(0, 4, 1, QStringLiteral("Unidade"), edUnidade, {btnBPro, btnNPro});
    campo(2, 0, 1, QStringLiteral("Quantidade Atual em Estoque"), edQuantAtual);
    campo(2, 1, 1, QStringLiteral("Quantidade"), edQuantidade);
    campo(2, 2, 1, QStringLiteral("Valor Unitário"), edValorUnitario);
    campo(2, 3, 1, QStringLiteral("Valor Total"), edValorTotal);
    campo(4, 0, 5, QStringLiteral("Observações do Produto"), edObservacoes);
    grade->setColumnStretch(2, 2);
    setTabOrder(edCodPro, edCodigoBarras);
    setTabOrder(edCodigoBarras, edQuantidade);
    setTabOrder(edQuantidade, edValorUnitario);
    resize(760, 320);

    connect(edCodPro, &TEditZk::exited, this, [this] { edCodProExit(); });
    connect(edCodigoBarras, &TEditZk::exited, this, [this] { edCodigoBarrasExit(); });
    connect(btnIncluirProduto, &QPushButton::clicked, this, [this] { btnIncluirProdutoClick(); });
    connect(btnBPro, &QPushButton::clicked, this, [this] {
        if (auto c = cadastro::Janela<TfManutProdutos>(this).busca(QStringLiteral("OrcamentosOS")))
            edCodPro->setText(c->trimmed());
        edCodPro->setFocus();
    });
    connect(btnNPro, &QPushButton::clicked, this, [this] {
        cadastro::Janela<TfManutProdutos>(this).entrada().novoFora(
            QStringLiteral("ProdutosOrcamentoOS"),
            [this](const QString& codigo) { edCodPro->setText(codigo.trimmed()); });
        edCodPro->setFocus();
    });
}

void TfProdutosOrcamentoOs::LimpaCampos() {
    for (TEditZk* e : {edCodPro, edCodigoBarras, edDescPro, edUnidade}) e->clear();
    edQuantAtual->setText(quantidadeZero());
    limpaValores(quantidadeUm());
}

void TfProdutosOrcamentoOs::formShow() {
    edQuantidade->setCasaDecimal(AMB().AMB_CasasDecimais_ProdutoQuantidade);
    LimpaCampos();
    precoEditavel(orc_.configuracoes().alterarPrecoProduto);
    if (Operacao != kAlterar) {
        btnIncluirProduto->setText(QStringLiteral("Incluir Produto no Orçamento"));
        setWindowTitle(QStringLiteral("Inclusão de Produto no Orçamento de Ordem de Serviços"));
        edCodPro->setFocus();
        return;
    }
    btnIncluirProduto->setText(QStringLiteral("Alterar Produto no Orçamento"));
    setWindowTitle(QStringLiteral("Alteração de Produto do Orçamento de Ordem de Serviços"));
    db::DataSet& p = *DmOrcamentosOS().CdsProdutosOrcamentoOS;
    edCodPro->setText(p.field(QStringLiteral("CODIGO")).asString().trimmed());
    edDescPro->setText(p.field(QStringLiteral("DESCRICAO")).asString());
    edUnidade->setText(p.field(QStringLiteral("UNIDADE")).asString());
    edValorUnitario->setText(moeda(p.field(QStringLiteral("VALOR_UNITARIO")).asCurrency()));
    edQuantidade->setText(quantidade(p.field(QStringLiteral("QUANTIDADE")).asCurrency()));
    if (const auto r =
            documento::ProdutoPor("codigo", p.field(QStringLiteral("CODIGO")).asString())) {
        edCodigoBarras->setText(r->value(QStringLiteral("CODIGO_BARRAS")).toString());
        edQuantAtual->setText(quantidade(r->value(QStringLiteral("QUANTIDADE")).toCurrency()));
        edObservacoes->setPlainText(r->value(QStringLiteral("OBSERVACOES")).toString());
    }
    CalculaVTotal();
    edQuantidade->setFocus();
}

// Any active product is taken whatever its stock, which is only shown.
void TfProdutosOrcamentoOs::busca(bool porBarras) {
    TEditZk* campo = porBarras ? edCodigoBarras : edCodPro;
    const auto p = porBarras ? documento::ProdutoPor("codigo_barras", campo->text().trimmed())
                             : documento::ProdutoPor("codigo", campo->text());
    auto recusa = [campo](const QString& texto) {
        ExibeMensagem(texto);
        campo->setFocus();
    };
    if (!p) return recusa(QStringLiteral("Produto não cadstrado, tente outro código."));
    if (p->value(QStringLiteral("ATIVO_INATIVO")).toString() == QLatin1String("I"))
        return recusa(porBarras ? QStringLiteral("Produto inativo, um produto inativo não pode ser "
                                                 "incluído em  orçamentos de ordens de serviços.")
                                : TdmOrcamentosOS::Produtos().itemInativo);
    edCodPro->setText(p->value(QStringLiteral("CODIGO")).toString());
    edCodigoBarras->setText(p->value(QStringLiteral("CODIGO_BARRAS")).toString());
    edDescPro->setText(p->value(QStringLiteral("DESCRICAO")).toString());
    edUnidade->setText(p->value(QStringLiteral("UNIDADE")).toString());
    edQuantAtual->setText(quantidade(p->value(QStringLiteral("QUANTIDADE")).toCurrency()));
    edValorUnitario->setText(moeda(p->value(QStringLiteral("PVENDA")).toCurrency()));
    edObservacoes->setPlainText(p->value(QStringLiteral("OBSERVACOES")).toString());
    CalculaVTotal();
}

void TfProdutosOrcamentoOs::edCodProExit() {
    edCodPro->setText(core::FormataCodigoProduto(edCodPro->text()));
    for (TEditZk* e : {edCodigoBarras, edDescPro, edUnidade}) e->clear();
    edObservacoes->clear();
    edQuantAtual->setText(quantidadeZero());
    if (!edCodPro->text().isEmpty()) busca(false);
}

void TfProdutosOrcamentoOs::edCodigoBarrasExit() {
    if (edCodigoBarras->text().trimmed().isEmpty()) return;
    for (TEditZk* e : {edCodPro, edDescPro, edUnidade}) e->clear();
    edObservacoes->clear();
    edQuantAtual->setText(quantidadeZero());
    busca(true);
}

void TfProdutosOrcamentoOs::btnIncluirProdutoClick() {
    const QString codigo = core::FormataCodigoProduto(edCodPro->text());
    edCodPro->setText(codigo);
    if (codigo.isEmpty()) {
        ExibeMensagem(
            QStringLiteral("O campo do código do produto não foi preenchido. Preencha o "
                           "campo do código do produto e tente novamente."));
        edCodPro->setFocus();
        return;
    }
    const Currency q = core::ConverteTextoMoeda(edQuantidade->text());
    // Any quantity that reads as nothing, whatever its decimals.
    if (q <= Currency()) {
        ExibeMensagem(QStringLiteral("O campo da quantidade deve ser preenchido."));
        edQuantidade->setFocus();
        return;
    }
    // Refused before a new quote is written for it.
    const auto produto = documento::ProdutoPor("codigo", codigo);
    if (!produto || produto->value(QStringLiteral("ATIVO_INATIVO")).toString() == u"I") {
        ExibeMensagem(produto ? TdmOrcamentosOS::Produtos().itemInativo
                              : QStringLiteral("Produto não cadstrado, tente outro código."));
        edCodPro->setFocus();
        return;
    }
    const qint64 idProduto = produto->value(QStringLiteral("ID_PRODUTO")).toInt();
    const Currency v = core::ConverteTextoMoeda(edValorUnitario->text());
    const bool alterar = Operacao == kAlterar;
    db::DataSet& linhas = *DmOrcamentosOS().CdsProdutosOrcamentoOS;
    const qint64 antiga =
        alterar ? linhas.field(QStringLiteral("ID_PRODUTO_ORCAMENTO_OS")).asInteger() : 0;
    if (!alterar) {
        orc_.GravarNovoOrcamentoOS();
        if (orc_.IdOrcamentoOrdemServicos == 0) return;
    }
    const QString log = (alterar ? QStringLiteral("Produto alterado no orçamento de O.S.:")
                                 : QStringLiteral("Produto incluído no orçamento de O.S.:")) +
                        orc_.edCodigo->text().trimmed() + QStringLiteral(", produto:") +
                        codigo.trimmed() + QLatin1Char('/') + edDescPro->text() +
                        QStringLiteral(", quant.:") + edQuantidade->text();
    const QString falha = alterar ? QStringLiteral(
                                        "Não foi possível alterar o produto no "
                                        "orçamento. Mensagem de erro:")
                                  : QStringLiteral(
                                        "Não foi possível gravar o produto no "
                                        "orçamento. Mensagem de erro:");
    // Shown only once the transaction is gone: nothing waits on the quote's lock meanwhile.
    try {
        db::Transaction t;
        const auto& d = TdmOrcamentosOS::Produtos();
        if (alterar)
            TdmOrcamentosOS::AlterarProdutoOrcamentoOS(antiga, idProduto, q, v);
        else
            TdmOrcamentosOS::IncluirProdutoOrcamentoOS(
                core::RetornaProximoIdTravado(d.tabelaLinhas, d.chaveLinha),
                orc_.IdOrcamentoOrdemServicos, idProduto, q, v);
        GeraLog(log);
        t.commit();
    } catch (const core::Recusa& e) {
        ExibeMensagem(e.texto());
        if (alterar) orc_.fechaSeNaoAberto(*this);
        return;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcVendas(), falha, e);
        orc_.AtualizaGridProdutos();
        ExibeMensagem(falha + QString::fromStdString(e.what()));
        return;
    }
    LimpaCampos();
    edCodPro->setFocus();
    orc_.AtualizaGridProdutos();
    if (alterar) {
        linhas.locate(QStringLiteral("ID_PRODUTO_ORCAMENTO_OS"), antiga);
        close();
        return;
    }
    linhas.last();
}

bool TfProdutosOrcamentoOs::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this)
        return ui::FormBase::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    QWidget* foco = focusWidget();
    const bool noCodigo = foco == edCodPro || foco == edCodigoBarras;
    switch (k->key()) {
        case Qt::Key_F4:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (noCodigo && (k->key() == Qt::Key_F4 || foco == edCodigoBarras)) {
                edQuantidade->setFocus();
                return true;
            }
            if (k->key() == Qt::Key_F4 && foco == edQuantidade) {
                edCodPro->setFocus();
                return true;
            }
            break;
        case Qt::Key_F5:
            if (noCodigo) btnBPro->click();
            return noCodigo;
        case Qt::Key_F7:
            if (noCodigo) btnNPro->click();
            return noCodigo;
        default: break;
    }
    return ui::FormBase::eventFilter(watched, e);
}

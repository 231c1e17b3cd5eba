#include "service_orders/uProdutosOrdemServicos.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/Ambiente.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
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
#include "registers/DataModuleProdutos.h"
#include "registers/uDadosProdutos.h"
#include "registers/uManutProdutos.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/uDadosOrdensServicos.h"

using db::Currency;

namespace {

const QString kIncluir = QStringLiteral("Incluir");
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

TfProdutosOrdemServicos::TfProdutosOrdemServicos(TfDadosOrdensServicos& ordem, QWidget* parent)
    : TfDialogoLinhaOrdem(QStringLiteral("fProdutosOrdemServicos"), quantidadeZero, parent),
      os_(ordem) {
    setWindowTitle(QStringLiteral("Inclusão de Produtos na Ordem de Serviço"));
    edCodPro = edit("edCodPro", false);
    edCodPro->setMaxLength(15);
    edCodPro->setAlignment(Qt::AlignRight);
    ForcaCaixaAlta(edCodPro);
    edCodigoBarras = edit("edCodigoBarras", false);
    edCodigoBarras->setMaxLength(15);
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
    TfHintPadrao::aplica(
        edCodigoBarras,
        QStringLiteral("Código de Barras do Produto|Digite o código de barras do produto ou "
                       "\r\nF5 - Busca o produto pela descrição, referência, código.\r\nF7 - Faz "
                       "o cadastramento de um novo produto.\r\nF4 - Para pular para o campo da "
                       "quantidade.\r\n|0"));
    TfHintPadrao::aplica(edQuantidade,
                         QStringLiteral("Quantidade do Produto|Digite a quantidade ou \r\nF4 - "
                                        "Para voltar para o campo do código do produto\r\n|0"));
    btnIncluirProduto->setText(QStringLiteral("F2 - Incluir Produto na O.S."));
    btnIncluirProduto->setObjectName(QStringLiteral("btnIncluirProduto"));
    campo(0, 0, 1, QStringLiteral("Código do Produto"), edCodPro);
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
        if (auto c =
                cadastro::Janela<TfManutProdutos>(this).busca(QStringLiteral("OrdensServicos")))
            edCodPro->setText(c->trimmed());
        edCodPro->setFocus();
    });
    connect(btnNPro, &QPushButton::clicked, this, [this] {
        cadastro::Janela<TfManutProdutos>(this).entrada().novoFora(
            QStringLiteral("ProdutosOrdemServicos"),
            [this](const QString& codigo) { edCodPro->setText(codigo.trimmed()); });
        edCodPro->setFocus();
    });
}

void TfProdutosOrdemServicos::LimpaCampos() {
    for (TEditZk* e : {edCodPro, edCodigoBarras, edDescPro, edUnidade}) e->clear();
    edQuantAtual->setText(quantidadeZero());
    limpaValores(quantidadeUm());
}

void TfProdutosOrdemServicos::formShow() {
    const int casas = AMB().AMB_CasasDecimais_ProdutoQuantidade;
    edQuantidade->setCasaDecimal(casas);
    LimpaCampos();
    precoEditavel(AMB().AMB_OrdemServico_AlterarPrecoProduto);
    if (Operacao == kAlterar) {
        btnIncluirProduto->setText(QStringLiteral("F2 - Alterar Produto na O.S."));
        setWindowTitle(QStringLiteral("Alteração de Produto da Ordem de Serviços"));
        db::DataSet& p = *DmOrdensServicos().CdsProdutosOrdemServicos;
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
    } else {
        btnIncluirProduto->setText(QStringLiteral("F2 - Incluir Produto na O.S."));
        setWindowTitle(QStringLiteral("Inclusão de Produto na Ordem de Serviços"));
        edCodPro->setFocus();
    }
}

// By code an empty stock is refused when selling without stock is off; by barcode the writer's
// own stock test decides.
void TfProdutosOrdemServicos::busca(bool porBarras) {
    TEditZk* campo = porBarras ? edCodigoBarras : edCodPro;
    const auto p = porBarras ? documento::ProdutoPor("codigo_barras", campo->text().trimmed())
                             : documento::ProdutoPor("codigo", campo->text());
    auto recusa = [campo](const QString& texto) {
        ExibeMensagem(texto);
        campo->setFocus();
    };
    if (!p) return recusa(QStringLiteral("Produto não cadstrado, tente outro código."));
    if (p->value(QStringLiteral("ATIVO_INATIVO")).toString() == QLatin1String("I"))
        return recusa(
            QStringLiteral("Produto inativo, um produto inativo não pode ser incluído "
                           "em ordens de serviços."));
    const Currency estoque = p->value(QStringLiteral("QUANTIDADE")).toCurrency();
    if (!porBarras && Operacao == kIncluir && !AMB().AMB_OrdemServico_DeixarVenderSemEstoque &&
        estoque <= Currency())
        return recusa(QStringLiteral("Produto sem estoque."));
    edCodPro->setText(p->value(QStringLiteral("CODIGO")).toString());
    edCodigoBarras->setText(p->value(QStringLiteral("CODIGO_BARRAS")).toString());
    edDescPro->setText(p->value(QStringLiteral("DESCRICAO")).toString());
    edUnidade->setText(p->value(QStringLiteral("UNIDADE")).toString());
    edQuantAtual->setText(quantidade(estoque));
    edValorUnitario->setText(moeda(p->value(QStringLiteral("PVENDA")).toCurrency()));
    edObservacoes->setPlainText(p->value(QStringLiteral("OBSERVACOES")).toString());
    CalculaVTotal();
}

void TfProdutosOrdemServicos::edCodProExit() {
    edCodPro->setText(core::FormataCodigoProduto(edCodPro->text()));
    for (TEditZk* e : {edCodigoBarras, edDescPro, edUnidade}) e->clear();
    edObservacoes->clear();
    edQuantAtual->setText(quantidadeZero());
    if (!edCodPro->text().isEmpty()) busca(false);
}

void TfProdutosOrdemServicos::edCodigoBarrasExit() {
    if (edCodigoBarras->text().trimmed().isEmpty()) return;
    for (TEditZk* e : {edCodPro, edDescPro, edUnidade}) e->clear();
    edObservacoes->clear();
    edQuantAtual->setText(quantidadeZero());
    busca(true);
}

void TfProdutosOrdemServicos::btnIncluirProdutoClick() {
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
    const qint64 idProduto = core::RetornaIdProduto(codigo);
    const Currency v = core::ConverteTextoMoeda(edValorUnitario->text());
    const bool alterar = Operacao == kAlterar;
    os_.GravarNovaOrdemServico();
    if (os_.IdOrdemServicos == 0) return;
    db::DataSet& linhas = *DmOrdensServicos().CdsProdutosOrdemServicos;
    const qint64 antiga =
        alterar ? linhas.field(QStringLiteral("ID_PRODUTO_ORDEM_SERVICOS")).asInteger() : 0;
    qint64 nova = 0;
    // Shown only once the transaction is gone: no other workstation waits on this one's stock
    // marker or product row while the clerk reads it.
    try {
        db::Transaction t;
        if (alterar) {
            nova = TDmOrdensServicos::AlterarProdutoOrdemServicos(os_.IdOrdemServicos, antiga,
                                                                  idProduto, q, v);
        } else {
            const auto& d = TDmOrdensServicos::Produtos();
            nova = core::RetornaProximoIdTravado(d.tabelaLinhas, d.chaveLinha);
            TDmOrdensServicos::GravarProdutoOrdemServicos(os_.IdOrdemServicos, nova, idProduto, q,
                                                          v);
        }
        GeraLog((alterar ? QStringLiteral("Produto alterado na O.S.:")
                         : QStringLiteral("Produto incluído na O.S.:")) +
                os_.edCodigo->text().trimmed() + QStringLiteral(", produto:") + codigo.trimmed() +
                QLatin1Char('/') + edDescPro->text() + QStringLiteral(", quant.:") +
                edQuantidade->text());
        t.commit();
    } catch (const core::Recusa& e) {
        ExibeMensagem(e.texto());
        return;
    } catch (const std::exception& e) {
        ExibeMensagem(QStringLiteral("Não foi possível incluir o produto na ordem de serviços, "
                                     "mensagem:") +
                      QString::fromStdString(e.what()));
        return;
    }
    os_.AtualizaGridProdutos();
    os_.btnFinalizarOrdemServico->setEnabled(true);
    if (AMB().AMB_OrdemServico_AvisarProdutoEMinimo) {
        const QString minimo = TDmProdutos::AvisoProdutoEMinimo(int(idProduto));
        if (!minimo.isEmpty()) ExibeMensagem(minimo);
    }
    if (alterar) {
        linhas.locate(QStringLiteral("ID_PRODUTO_ORDEM_SERVICOS"), nova);
        close();
        return;
    }
    linhas.last();
    LimpaCampos();
    edCodPro->setFocus();
}

bool TfProdutosOrdemServicos::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this)
        return ui::FormBase::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    QWidget* foco = focusWidget();
    const bool noCodigo = foco == edCodPro || foco == edCodigoBarras;
    switch (k->key()) {
        case Qt::Key_F2:
            // Leaving the code looks the product up before it is included.
            if (noCodigo) btnBPro->setFocus();
            if (!edDescPro->text().isEmpty()) btnIncluirProduto->click();
            return true;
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

void LigaProdutosOrdemServicos() {
    auto abre = [](TfDadosOrdensServicos& f, const QString& operacao) {
        TfProdutosOrdemServicos dialogo(f, &f);
        dialogo.Operacao = operacao;
        dialogo.showModal();
        f.AtualizaTotalItens();
    };
    auto& g = TfDadosOrdensServicos::ganchos();
    g.incluiProduto = [abre](TfDadosOrdensServicos& f) { abre(f, kIncluir); };
    g.alteraProduto = [abre](TfDadosOrdensServicos& f) { abre(f, kAlterar); };
}

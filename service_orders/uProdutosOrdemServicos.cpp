/*
 * Adds a product line to a service order, or replaces the selected one, from a modal dialog. The
 * base dialog collects code, quantity and price; the button handler checks them, saves the order
 * if it has no id yet, and writes the line with its log entry in one transaction. Operacao, set
 * before the dialog is shown, chooses the mode, and the current row of CdsProdutosOrdemServicos is
 * the line to replace. After a successful write the entry form's grid is refreshed. The hooks set
 * at the end connect both modes to that form.
 */
#include "service_orders/uProdutosOrdemServicos.h"

#include "core/Falha.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/OrdemServico.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Teclas.h"
#include "registers/DataModuleProdutos.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/uDadosOrdensServicos.h"

using db::Currency;

namespace {

// Operacao must hold one of these exact words: the button handler takes whatever differs from
// kAlterar as an inclusion, while recusa tests the stock just for kIncluir.
const QString kIncluir = QStringLiteral("Incluir");
const QString kAlterar = QStringLiteral("Alterar");

}  // namespace

TfProdutosOrdemServicos::TfProdutosOrdemServicos(TfDadosOrdensServicos& ordem, QWidget* parent)
    : TfDialogoProdutoOrdem({.nomeObjeto = QStringLiteral("fProdutosOrdemServicos"),
                             .titulo = QStringLiteral("Inclusão de Produtos na Ordem de Serviço"),
                             .rotuloCodigo = QStringLiteral("Código do Produto"),
                             .contextoBusca = QStringLiteral("OrdensServicos"),
                             .contextoNovo = QStringLiteral("ProdutosOrdemServicos")},
                            parent),
      os_(ordem) {
    ui::legenda(*btnIncluirProduto, QStringLiteral("Incluir Produto na O.S."));
    connect(btnIncluirProduto, &QPushButton::clicked, this, [this] { btnIncluirProdutoClick(); });
}

void TfProdutosOrdemServicos::formShow() {
    edQuantidade->setCasaDecimal(AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade);
    // Clearing comes before mostraOperacao, which is handed the line dataset; in the other order
    // it would wipe whatever had been put in the fields.
    LimpaCampos();
    precoEditavel(AmbOrdemServico().AMB_OrdemServico_AlterarPrecoProduto);
    mostraOperacao(Operacao == kAlterar,
                   {QStringLiteral("Incluir Produto na O.S."),
                    QStringLiteral("Inclusão de Produto na Ordem de Serviços")},
                   {QStringLiteral("Alterar Produto na O.S."),
                    QStringLiteral("Alteração de Produto da Ordem de Serviços")},
                   *DmOrdensServicos().CdsProdutosOrdemServicos);
}

// By code an empty stock is refused when selling without stock is off; by barcode the writer's
// own stock test decides.
QString TfProdutosOrdemServicos::recusa(const cadastro::Registro& p, bool porBarras) const {
    if (p.value(QStringLiteral("ATIVO_INATIVO")).toString() == QLatin1String("I"))
        return QStringLiteral(
            "Produto inativo, um produto inativo não pode ser incluído em ordens de serviços.");
    // Zero and negative stock are both refused while 0.5 passes, since the typed quantity is not
    // compared here. An alteration skips the test: its own line may be what emptied the stock.
    if (!porBarras && Operacao == kIncluir &&
        !AmbOrdemServico().AMB_OrdemServico_DeixarVenderSemEstoque &&
        p.value(QStringLiteral("QUANTIDADE")).toCurrency() <= Currency())
        return QStringLiteral("Produto sem estoque.");
    return {};
}

QString TfProdutosOrdemServicos::onde() const {
    return core::Onde(this,
                      QStringLiteral("ordem de serviços %1").arg(os_.edCodigo->text().trimmed()));
}

void TfProdutosOrdemServicos::btnIncluirProdutoClick() {
    // The formatted code goes back into the field, so the screen, the id lookup and the log entry
    // use the same spelling.
    const QString codigo = core::FormataCodigoProduto(edCodPro->text());
    edCodPro->setText(codigo);
    Currency q, v;
    if (!codigoDigitado(codigo, QStringLiteral("produto"), edCodPro) ||
        !itemBuscado(
            QStringLiteral("produto"),
            [this](const QString& t) { core::ExibeRecusa(lcOrdensServicos(), onde(), t); }) ||
        !valoresDigitados(q, v))
        return;
    const qint64 idProduto = core::RetornaIdProduto(codigo);
    const bool alterar = Operacao == kAlterar;
    // Taken before the order is saved: past the zero test below it would be false every time, and
    // the failure message would lose its note that the order was stored without the product.
    const bool ordemNova = os_.IdOrdemServicos == 0;
    os_.GravarNovaOrdemServico();
    if (os_.IdOrdemServicos == 0) return;
    db::DataSet& linhas = *DmOrdensServicos().CdsProdutosOrdemServicos;
    // Read while the dataset still stands on the selected line; the grid refresh further down may
    // move it.
    const qint64 antiga =
        alterar ? linhas.field(QStringLiteral("ID_PRODUTO_ORDEM_SERVICOS")).asInteger() : 0;
    qint64 nova = 0;
    // Shown only once the transaction is gone: no other workstation waits on this one's stock
    // marker or product row while the clerk reads it.
    try {
        db::transact(db::Connection::instance(), [&] {
            if (alterar) {
                nova = TDmOrdensServicos::AlterarProdutoOrdemServicos(os_.IdOrdemServicos, antiga,
                                                                      idProduto, q, v);
            } else {
                const auto& d = TDmOrdensServicos::Produtos();
                nova = core::RetornaProximoIdTravado(d.tabelaLinhas, d.chaveLinha);
                TDmOrdensServicos::GravarProdutoOrdemServicos(os_.IdOrdemServicos, nova, idProduto,
                                                              q, v);
            }
            GeraLog((alterar ? QStringLiteral("Produto alterado na O.S.:")
                             : QStringLiteral("Produto incluído na O.S.:")) +
                    os_.edCodigo->text().trimmed() + QStringLiteral(", produto:") +
                    codigo.trimmed() + QLatin1Char('/') + edDescPro->text() +
                    QStringLiteral(", quant.:") + edQuantidade->text());
        });
    } catch (const core::Recusa& e) {
        // A refusal shows its own text, without the failure wording used below. Either way the
        // dialog stays open with its fields filled, ready for another try.
        core::ExibeRecusa(lcOrdensServicos(), onde(), e.texto());
        return;
    } catch (const std::exception& e) {
        core::ExibeFalha(lcOrdensServicos(), onde(),
                         QStringLiteral("Não foi possível incluir o produto na ordem de serviços, "
                                        "mensagem:"),
                         e, core::Caixa::Mensagem,
                         ordemNova ? os_.gravadoSem(QStringLiteral("o produto")) : QString());
        return;
    }
    os_.AtualizaGridProdutos();
    os_.btnFinalizarOrdemServico->setEnabled(true);
    // Asked after the commit, so the notice informs the clerk but cannot stop the line; an empty
    // text shows nothing.
    if (AmbOrdemServico().AMB_OrdemServico_AvisarProdutoEMinimo) {
        const QString minimo = TDmProdutos::AvisoProdutoEMinimo(int(idProduto));
        if (!minimo.isEmpty()) ExibeMensagem(minimo);
    }
    if (alterar) {
        // The rewritten line has a new key, so the grid is put back on nova, not on antiga.
        linhas.locate(QStringLiteral("ID_PRODUTO_ORDEM_SERVICOS"), nova);
        close();
        return;
    }
    linhas.last();
    LimpaCampos();
    edCodPro->setFocus();
}

void LigaProdutosOrdemServicos() {
    auto abre = [](TfDadosOrdensServicos& f, const QString& operacao) {
        TfProdutosOrdemServicos dialogo(f, &f);
        // formShow reads Operacao, so it has to be set before showModal.
        dialogo.Operacao = operacao;
        dialogo.showModal();
        f.AtualizaTotalItens();
    };
    auto& g = TfDadosOrdensServicos::ganchos();
    g.incluiProduto = [abre](TfDadosOrdensServicos& f) { abre(f, kIncluir); };
    g.alteraProduto = [abre](TfDadosOrdensServicos& f) { abre(f, kAlterar); };
}

/*
 * Runs the dialog that adds a product to a service-order quote or alters one already in it.
 * Showing the dialog prepares the fields for the current Operacao; the button then checks what was
 * typed, looks the product up again and hands the writing to the quote's form through GravaLinha.
 * That form supplies the quote's id and the price setting, so the dialog cannot work without it.
 */
#include "service_orders/uProdutosOrcamentoOS.h"

#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/Log.h"
#include "documents/Linhas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Teclas.h"
#include "service_orders/DataModuleOrcamentosOS.h"
#include "service_orders/uDadosOrcamentosOS.h"

using db::Currency;

namespace {

// Operacao is compared with this exact text, and any other value is treated as an inclusion.
const QString kAlterar = QStringLiteral("Alterar");

}  // namespace

// The quote's form is kept by reference in orc_, so it must outlive this dialog.
TfProdutosOrcamentoOs::TfProdutosOrcamentoOs(TfDadosOrcamentosOS& orcamento, QWidget* parent)
    : TfDialogoProdutoOrdem(
          {.nomeObjeto = QStringLiteral("fProdutosOrcamentoOs"),
           .titulo = QStringLiteral("Inclusão de Produtos no Orçamento de Ordem de Serviços"),
           .rotuloCodigo = QStringLiteral("Cód.Produto"),
           .tamanhoBarras = 14,
           .contextoBusca = QStringLiteral("OrcamentosOS"),
           .contextoNovo = QStringLiteral("ProdutosOrcamentoOS")},
          parent),
      orc_(orcamento) {
    // The quote's dialog names no key: F2 does nothing here.
    ui::semTecla(*btnIncluirProduto, QStringLiteral("Incluir Produto no Orçamento"));
    connect(btnIncluirProduto, &QPushButton::clicked, this, [this] { btnIncluirProdutoClick(); });
}

// Operacao must be set before the dialog is shown, as the titles depend on it here. The decimal
// places and the right to edit the price are read again at each showing.
void TfProdutosOrcamentoOs::formShow() {
    edQuantidade->setCasaDecimal(AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade);
    LimpaCampos();
    precoEditavel(orc_.configuracoes().alterarPrecoProduto);
    mostraOperacao(Operacao == kAlterar,
                   {QStringLiteral("Incluir Produto no Orçamento"),
                    QStringLiteral("Inclusão de Produto no Orçamento de Ordem de Serviços")},
                   {QStringLiteral("Alterar Produto no Orçamento"),
                    QStringLiteral("Alteração de Produto do Orçamento de Ordem de Serviços")},
                   *DmOrcamentosOS().CdsProdutosOrcamentoOS);
}

// Any active product is taken whatever its stock, which is only shown.
QString TfProdutosOrcamentoOs::recusa(const cadastro::Registro& p, bool porBarras) const {
    // An empty text means the product is accepted. Only "I" refuses; a null or any other value
    // passes.
    if (p.value(QStringLiteral("ATIVO_INATIVO")).toString() != QLatin1String("I")) return {};
    return porBarras ? QStringLiteral(
                           "Produto inativo, um produto inativo não pode ser incluído "
                           "em  orçamentos de ordens de serviços.")
                     : TdmOrcamentosOS::Produtos().itemInativo;
}

void TfProdutosOrcamentoOs::btnIncluirProdutoClick() {
    // The formatted code is put back in the field, so the checks below and the user see the same
    // code that is searched.
    const QString codigo = core::FormataCodigoProduto(edCodPro->text());
    edCodPro->setText(codigo);
    Currency q, v;
    // The checks stop at the first that fails, before anything is written. q and v hold usable
    // values only after valoresDigitados, the last one, succeeds.
    if (!codigoDigitado(codigo, QStringLiteral("produto"), edCodPro) ||
        !itemBuscado(QStringLiteral("produto"), [](const QString& t) { ExibeMensagem(t); }) ||
        !valoresDigitados(q, v))
        return;
    // Refused before a new quote is written for it.
    const auto produto = documento::ProdutoPor("codigo", codigo);
    // An unknown code and an inactive product share this exit; whether produto is null picks the
    // message.
    if (!produto || produto->value(QStringLiteral("ATIVO_INATIVO")).toString() == u"I") {
        ExibeMensagem(produto ? TdmOrcamentosOS::Produtos().itemInativo
                              : QStringLiteral("Produto não cadastrado, tente outro código."));
        edCodPro->setFocus();
        return;
    }
    const qint64 idProduto = produto->value(QStringLiteral("ID_PRODUTO")).toInt();
    const bool alterar = Operacao == kAlterar;
    // The tail of the log text: code 12, named Filtro, with 2 typed gives ", produto:12/Filtro,
    // quant.:2".
    const QString linha = QStringLiteral(", produto:") + codigo.trimmed() + QLatin1Char('/') +
                          edDescPro->text() + QStringLiteral(", quant.:") + edQuantidade->text();
    // The first callback reads the quote's id only when it runs, because a new quote may be
    // written first and have no id before that. Both callbacks capture locals by reference, so
    // they must run before GravaLinha returns.
    const bool gravou = orc_.GravaLinha(
        *this, TdmOrcamentosOS::Produtos(), alterar,
        [&](qint64 idLinha) {
            if (alterar)
                TdmOrcamentosOS::AlterarProdutoOrcamentoOS(idLinha, idProduto, q, v);
            else
                TdmOrcamentosOS::IncluirProdutoOrcamentoOS(idLinha, orc_.IdOrcamentoOrdemServicos,
                                                           idProduto, q, v);
        },
        [&](const QString& orcamento) -> QString {
            return (alterar ? QStringLiteral("Produto alterado no orçamento de O.S.:")
                            : QStringLiteral("Produto incluído no orçamento de O.S.:")) +
                   orcamento + linha;
        },
        alterar ? QStringLiteral("Não foi possível alterar o produto no orçamento. Mensagem de "
                                 "erro:")
                : QStringLiteral("Não foi possível gravar o produto no orçamento. Mensagem de "
                                 "erro:"));
    // On failure the fields keep what was typed, so the user can try again.
    if (!gravou) return;
    LimpaCampos();
    edCodPro->setFocus();
    // After an inclusion the dialog stays open, emptied and ready for the next product.
    if (alterar) close();
}

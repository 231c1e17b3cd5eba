/*
 * Adds a service line to a service order quote, or rewrites the selected one, from a modal dialog.
 * The button handler checks the typed values, turns the code into the id of an active service and
 * passes two callbacks to the quote form's GravaLinha: one writes the line, the other words the
 * log entry. Operacao must be set before the dialog is shown. When GravaLinha reports failure, the
 * dialog stays open with its fields as typed.
 */
#include "service_orders/uServicosOrcamentoOS.h"

#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Teclas.h"
#include "registers/Servicos.h"
#include "service_orders/DataModuleOrcamentosOS.h"
#include "service_orders/uDadosOrcamentosOS.h"

using db::Currency;

namespace {

// The one mode word tested here: another value of Operacao means inclusion.
const QString kAlterar = QStringLiteral("Alterar");

}  // namespace

TfServicosOrcamentoOS::TfServicosOrcamentoOS(TfDadosOrcamentosOS& orcamento, QWidget* parent)
    : TfDialogoServicoOrdem(
          {.nomeObjeto = QStringLiteral("fServicosOrcamentoOS"),
           .titulo = QStringLiteral("Inclusão de Serviços no Orçamento de Ordem de Serviços"),
           .rotuloCodigo = QStringLiteral("Cód.Serviço"),
           .contextoBusca = QStringLiteral("OrcamentosOS"),
           .contextoNovo = QStringLiteral("ServicosOrcamentoOS")},
          parent),
      orc_(orcamento) {
    // The quote's dialog names no key: F2 does nothing here.
    ui::semTecla(*btnIncluirServico, QStringLiteral("Incluir Serviço no Orçamento"));
    connect(btnIncluirServico, &QPushButton::clicked, this, [this] { btnIncluirServicoClick(); });
}

void TfServicosOrcamentoOS::formShow() {
    edQuantidade->setCasaDecimal(AmbDecimais().AMB_CasasDecimais_ServicoQuantidade);
    LimpaCampos();
    precoEditavel(orc_.configuracoes().alterarPrecoServico);
    mostraOperacao(Operacao == kAlterar,
                   {QStringLiteral("Incluir Serviço no Orçamento"),
                    QStringLiteral("Inclusão de Serviço no Orçamento de Ordens de Serviços")},
                   {QStringLiteral("Alterar Serviço no Orçamento"),
                    QStringLiteral("Alteração do Serviço no Orçamento de Ordens de Serviços")},
                   *DmOrcamentosOS().CdsServicosOrcamentoOS);
}

void TfServicosOrcamentoOS::btnIncluirServicoClick() {
    Currency q, v;
    if (!codigoDigitado(edCodSer->text(), QStringLiteral("serviço"), nullptr) ||
        !itemBuscado(QStringLiteral("serviço"), [](const QString& t) { ExibeMensagem(t); }) ||
        !valoresDigitados(q, v))
        return;
    const qint64 idServico =
        core::RetornaIdPorCodigo("servicos", "codigo", edCodSer->text().trimmed().toLongLong());
    // An id of 0 or less gets the same message as an inactive service and is not passed on to
    // IsServicoAtivo. The test also runs when altering, because the line may be given another
    // service.
    if (idServico <= 0 || !TDmServicos::IsServicoAtivo(int(idServico))) {
        ExibeMensagem(
            QStringLiteral("O serviço não está ativo, somente serviços ativos podem ser "
                           "incluídos em orçamentos de ordens de serviços."));
        return;
    }
    const bool alterar = Operacao == kAlterar;
    const QString linha = QStringLiteral(", serviço:") + edCodSer->text().trimmed() +
                          QLatin1Char('/') + edDescSer->text() + QStringLiteral(", quant.:") +
                          edQuantidade->text();
    // Both callbacks refer to locals of this function (q, v, linha, idServico), so GravaLinha must
    // run them before it returns and must not keep them.
    const bool gravou = orc_.GravaLinha(
        *this, TdmOrcamentosOS::Servicos(), alterar,
        [&](qint64 idLinha) {
            // An alteration needs just the line's key. An inclusion reads the quote's id when the
            // callback runs, not when it is handed over, so an id assigned in between is the one
            // used.
            if (alterar)
                TdmOrcamentosOS::AlterarServicoOrcamentoOS(idLinha, idServico, q, v);
            else
                TdmOrcamentosOS::IncluirServicoOrcamentoOS(idLinha, orc_.IdOrcamentoOrdemServicos,
                                                           idServico, q, v);
        },
        [&](const QString& orcamento) -> QString {
            return (alterar ? QStringLiteral("Serviço alterado no orçamento de O.S.:")
                            : QStringLiteral("Serviço incluído no orçamento de O.S.:")) +
                   orcamento + linha;
        },
        alterar ? QStringLiteral("Não foi possível alterar o serviço no orçamento. Mensagem de "
                                 "erro:")
                : QStringLiteral("Não foi possível gravar o serviço no orçamento. Mensagem de "
                                 "erro:"));
    if (!gravou) return;
    // Both modes share this ending; an alteration closes the dialog last, once the quote form has
    // been updated.
    LimpaCampos();
    edCodSer->setFocus();
    orc_.MostrarBtnTransformar();
    if (alterar) close();
}

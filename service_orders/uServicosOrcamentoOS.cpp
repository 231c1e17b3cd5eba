#include "service_orders/uServicosOrcamentoOS.h"

#include "core/Ambiente.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "registers/Servicos.h"
#include "service_orders/DataModuleOrcamentosOS.h"
#include "service_orders/uDadosOrcamentosOS.h"

using db::Currency;

namespace {

const QString kAlterar = QStringLiteral("Alterar");

}  // namespace

TfServicosOrcamentoOS::TfServicosOrcamentoOS(TfDadosOrcamentosOS& orcamento, QWidget* parent)
    : TfDialogoServicoOrdem(
          {.nomeObjeto = QStringLiteral("fServicosOrcamentoOS"),
           .titulo = QStringLiteral("Inclusão de Serviços no Orçamento de Ordem de Serviços"),
           .rotuloCodigo = QStringLiteral("Cód.Serviço"),
           .contextoBusca = QStringLiteral("OrcamentosOS"),
           .contextoNovo = QStringLiteral("ServicosOrcamentoOS"),
           .teclaF2 = false},
          parent),
      orc_(orcamento) {
    connect(btnIncluirServico, &QPushButton::clicked, this, [this] { btnIncluirServicoClick(); });
}

void TfServicosOrcamentoOS::formShow() {
    edQuantidade->setCasaDecimal(AMB().AMB_CasasDecimais_ServicoQuantidade);
    LimpaCampos();
    precoEditavel(orc_.configuracoes().alterarPrecoServico);
    const bool alterar = Operacao == kAlterar;
    btnIncluirServico->setText(alterar ? QStringLiteral("Alterar Serviço no Orçamento")
                                       : QStringLiteral("Incluir Serviço no Orçamento"));
    setWindowTitle(alterar
                       ? QStringLiteral("Alteração do Serviço no Orçamento de Ordens de Serviços")
                       : QStringLiteral("Inclusão de Serviço no Orçamento de Ordens de Serviços"));
    if (alterar)
        mostraLinha(*DmOrcamentosOS().CdsServicosOrcamentoOS);
    else
        edCodSer->setFocus();
}

void TfServicosOrcamentoOS::btnIncluirServicoClick() {
    if (edCodSer->text().trimmed().isEmpty()) {
        ExibeMensagem(
            QStringLiteral("O campo do código do serviço não foi preenchido. Preencha o "
                           "campo do código do serviço e tente novamente."));
        return;
    }
    const Currency q = core::ConverteTextoMoeda(edQuantidade->text());
    if (q <= Currency()) {
        ExibeMensagem(QStringLiteral("O campo da quantidade deve ser preenchido."));
        edQuantidade->setFocus();
        return;
    }
    const qint64 idServico =
        core::RetornaIdPorCodigo("servicos", "codigo", edCodSer->text().trimmed().toLongLong());
    const Currency v = core::ConverteTextoMoeda(edValorUnitario->text());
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
    const bool gravou = orc_.GravaLinha(
        *this, TdmOrcamentosOS::Servicos(), alterar,
        [&](qint64 idLinha) {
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
    LimpaCampos();
    edCodSer->setFocus();
    orc_.MostrarBtnTransformar();
    if (alterar) close();
}

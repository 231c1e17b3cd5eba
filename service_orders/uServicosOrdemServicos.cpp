/*
 * Adds or alters the service lines of a service order in a modal dialog, and opens the kit dialog
 * for the same order. An inclusion saves the order if it has no id yet, then writes the line under
 * a new key; an alteration changes quantity and price of the current row of
 * CdsServicosOrdemServicos. Each write shares a transaction with its log entry, and the form's
 * grid is refreshed afterwards. The last function puts the openers into the hooks through which
 * the entry form reaches them.
 */
#include "service_orders/uServicosOrdemServicos.h"

#include <QPointer>

#include "core/Falha.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/OrdemServico.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/Log.h"
#include "kits/uKits.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Teclas.h"
#include "registers/Servicos.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/uDadosOrdensServicos.h"

using db::Currency;

namespace {

const QString kIncluir = QStringLiteral("Incluir");
const QString kAlterar = QStringLiteral("Alterar");

}  // namespace

TfServicosOrdemServicos::TfServicosOrdemServicos(TfDadosOrdensServicos& ordem, QWidget* parent)
    : TfDialogoServicoOrdem({.nomeObjeto = QStringLiteral("fServicosOrdemServicos"),
                             .titulo = QStringLiteral("Inclusão de Serviços na Ordem de Serviços"),
                             .rotuloCodigo = QStringLiteral("Código do Serviço"),
                             .contextoBusca = QStringLiteral("OrdensServicos"),
                             .contextoNovo = QStringLiteral("ServicosOrdemServicos")},
                            parent),
      os_(ordem) {
    ui::legenda(*btnIncluirServico, QStringLiteral("Incluir Serviço O.S."));
    connect(btnIncluirServico, &QPushButton::clicked, this, [this] { btnIncluirServicoClick(); });
}

// An alteration cannot change the code, so leaving its field has nothing to look up.
bool TfServicosOrdemServicos::buscaAoSair() const {
    return Operacao == kIncluir;
}

void TfServicosOrdemServicos::formShow() {
    edQuantidade->setCasaDecimal(AmbDecimais().AMB_CasasDecimais_ServicoQuantidade);
    LimpaCampos();
    const bool alterar = Operacao == kAlterar;
    // An alteration keeps its service: AlterarServicoOrdemServicos takes no service id, so a
    // different code typed here would not reach the line. The field and both buttons are set in
    // either mode, not just locked.
    edCodSer->setReadOnly(alterar);
    btnBSer->setEnabled(!alterar);
    btnNSer->setEnabled(!alterar);
    mostraOperacao(alterar,
                   {QStringLiteral("Incluir Serviço O.S."),
                    QStringLiteral("Inclusão de Serviço na Ordem de Serviços")},
                   {QStringLiteral("Altera Serviço O.S."),
                    QStringLiteral("Alteração de Serviço da Ordem de Serviços")},
                   *DmOrdensServicos().CdsServicosOrdemServicos);
    precoEditavel(AmbOrdemServico().AMB_OrdemServico_AlterarPrecoServico);
}

QString TfServicosOrdemServicos::onde() const {
    return core::Onde(this,
                      QStringLiteral("ordem de serviços %1").arg(os_.edCodigo->text().trimmed()));
}

void TfServicosOrdemServicos::btnIncluirServicoClick() {
    Currency q, v;
    if (!codigoDigitado(edCodSer->text(), QStringLiteral("serviço"), edCodSer) ||
        !itemBuscado(
            QStringLiteral("serviço"),
            [this](const QString& t) { core::ExibeRecusa(lcOrdensServicos(), onde(), t); }) ||
        !valoresDigitados(q, v))
        return;
    // Built once for the log entry of either mode, before the fields are cleared.
    const QString descricao = edCodSer->text().trimmed() + QLatin1Char('/') + edDescSer->text() +
                              QStringLiteral(", quant.:") + edQuantidade->text();
    // Altering ends inside this block. It skips the active-service test, so a line whose service
    // has since become inactive can still have its quantity or price changed, and it does not save
    // the order, whose line already exists.
    if (Operacao == kAlterar) {
        db::DataSet& s = *DmOrdensServicos().CdsServicosOrdemServicos;
        const qint64 linha = s.field(QStringLiteral("ID_SERVICO_ORDEM_SERVICOS")).asInteger();
        try {
            db::transact(db::Connection::instance(), [&] {
                TDmOrdensServicos::AlterarServicoOrdemServicos(linha, q, v);
                GeraLog(QStringLiteral("Serviço alterado na O.S.:") +
                        os_.edCodigo->text().trimmed() + QStringLiteral(", serviço:") + descricao);
            });
        } catch (const std::exception& e) {
            core::ExibeFalha(lcOrdensServicos(), onde(),
                             QStringLiteral("Não foi possível alterar o serviço, mensagem:"), e);
            return;
        }
        os_.AtualizaGridServicos();
        // The line keeps its key when altered, so the same key finds it again after the refresh.
        s.locate(QStringLiteral("ID_SERVICO_ORDEM_SERVICOS"), linha);
        close();
        return;
    }
    // Tested before the order is saved, so a refused service does not leave a newly stored order
    // without lines. An id of 0 is refused without asking IsServicoAtivo.
    if (idServico_ == 0 || !TDmServicos::IsServicoAtivo(int(idServico_))) {
        core::ExibeRecusa(
            lcOrdensServicos(), onde(),
            QStringLiteral("O serviço não está ativo, somente serviços ativos podem ser "
                           "incluídos em ordens de serviços."));
        return;
    }
    // Must be read before the save gives the order an id; it decides whether a failure message
    // adds that the order was stored without the service.
    const bool ordemNova = os_.IdOrdemServicos == 0;
    os_.GravarNovaOrdemServico();
    if (os_.IdOrdemServicos == 0) return;
    // Shown only once the transaction is gone.
    try {
        // The order was saved before this transaction began, so a failure here undoes the line and
        // its log entry but not the order. The new key is drawn inside the transaction that uses
        // it.
        db::transact(db::Connection::instance(), [&] {
            const qint64 linha =
                core::RetornaProximoIdTravado(TDmOrdensServicos::Servicos().tabelaLinhas,
                                              TDmOrdensServicos::Servicos().chaveLinha);
            TDmOrdensServicos::GravarServico(os_.IdOrdemServicos, linha, idServico_, q, v);
            GeraLog(QStringLiteral("Serviço incluído na O.S.:") + os_.edCodigo->text().trimmed() +
                    QStringLiteral(", serviço:") + descricao);
        });
    } catch (const core::Recusa& e) {
        // A refusal shows its own text; other failures get the wording below with their cause.
        core::ExibeRecusa(lcOrdensServicos(), onde(), e.texto());
        return;
    } catch (const std::exception& e) {
        core::ExibeFalha(lcOrdensServicos(), onde(),
                         QStringLiteral("Não foi possível incluir o serviço na ordem de serviço, "
                                        "tente novamente. Mensagem:"),
                         e, core::Caixa::Mensagem,
                         ordemNova ? os_.gravadoSem(QStringLiteral("o serviço")) : QString());
        return;
    }
    os_.AtualizaGridServicos();
    DmOrdensServicos().CdsServicosOrdemServicos->last();
    os_.btnFinalizarOrdemServico->setEnabled(true);
    LimpaCampos();
    edCodSer->setFocus();
}

void AbreServicosOrdemServicos(TfDadosOrdensServicos& ordem, const QString& operacao) {
    TfServicosOrdemServicos dialogo(ordem, &ordem);
    dialogo.Operacao = operacao;
    dialogo.showModal();
    // Runs however the dialog was closed, since several lines may have been added before that.
    ordem.AtualizaTotalItens();
}

void AbreKitsOrdemServicos(TfDadosOrdensServicos& ordem) {
    // Built at the first opening and kept for later ones. The dialog is a child of the order form,
    // so it is deleted with it; the QPointer then turns null and the next opening builds another.
    static QPointer<TfKitsVenda> dialogo;
    if (!dialogo) {
        const QString naoAberta = TDmOrdensServicos::Produtos().naoAbertoLinha;
        // The stock setting and the order's id and code are passed as functions, not values: the
        // dialog is kept between openings, and each call reads what holds at that moment.
        dialogo = new TfKitsVenda(
            {.nomeObjeto = QStringLiteral("fKitsOrdemServicos"),
             .titulo = QStringLiteral("Inclusão de Kits na Ordem de Serviços"),
             .botao = QStringLiteral("Incluir Kit na Ordem de Serviços"),
             .contexto = QStringLiteral("OrdemServicos"),
             .emQue = QStringLiteral("ordens de serviços"),
             .onde = QStringLiteral("na ordem de serviços"),
             .naoAberta = naoAberta,
             .naoIncluido = QStringLiteral("Produto não pode ser incluido."),
             .falha = QStringLiteral(
                 "Não foi possível incluir o kit na ordem de serviços, tente novamente caso o "
                 "problema persista entre em contato com o suporte técnico, mensagem de erro:"),
             .log = QStringLiteral("Kit incluído na O.S.:%1, kit:%2/%3, quant.:%4"),
             .confereEstoque =
                 [] { return !AmbOrdemServico().AMB_OrdemServico_DeixarVenderSemEstoque; },
             .soProdutos = false,
             .confereServicos = TDmOrdensServicos::ConfereServicosKit,
             .documento =
                 [&ordem] {
                     // Saves the order if need be and returns its id; 0 means there is still no
                     // order to put the kit in.
                     ordem.GravarNovaOrdemServico();
                     return ordem.IdOrdemServicos;
                 },
             .codigo = [&ordem] { return ordem.edCodigo->text(); },
             .inclui =
                 [](qint64 id, qint64 idKit, qint64 kits, const QString& log) {
                     TDmOrdensServicos::IncluiKit(id, idKit, kits, log);
                 },
             .aposIncluir =
                 [&ordem] {
                     // A kit can bring products and services alike, so both grids are refreshed
                     // before the total is worked out.
                     ordem.AtualizaGridProdutos();
                     ordem.AtualizaGridServicos();
                     ordem.AtualizaTotalItens();
                     ordem.btnFinalizarOrdemServico->setEnabled(true);
                 },
             .dados = &ordem},
            &ordem);
        // Qt hides a visible widget when its flags change, so this is done once, before the first
        // showing.
        dialogo->setWindowFlags(dialogo->windowFlags() | Qt::Window);
    }
    dialogo->showModal();
}

// Sets the kit and service hooks and leaves the product ones alone, so it can run before or after
// the function that sets those.
void LigaServicosOrdemServicos() {
    auto& g = TfDadosOrdensServicos::ganchos();
    g.kits = AbreKitsOrdemServicos;
    g.incluiServico = [](TfDadosOrdensServicos& f) { AbreServicosOrdemServicos(f, kIncluir); };
    g.alteraServico = [](TfDadosOrdensServicos& f) { AbreServicosOrdemServicos(f, kAlterar); };
}

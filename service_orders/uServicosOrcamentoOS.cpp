#include "service_orders/uServicosOrcamentoOS.h"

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
#include "core/controls/MemoZk.h"
#include "core/uHintPadrao.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "registers/Servicos.h"
#include "service_orders/DataModuleOrcamentosOS.h"
#include "service_orders/uDadosOrcamentosOS.h"

using db::Currency;

namespace {

const QString kAlterar = QStringLiteral("Alterar");

}  // namespace

TfServicosOrcamentoOS::TfServicosOrcamentoOS(TfDadosOrcamentosOS& orcamento, QWidget* parent)
    : TfDialogoLinhaOrdem(
          QStringLiteral("fServicosOrcamentoOS"), [] { return AMB().AMB_ServicoQuantidadeZero; },
          parent),
      orc_(orcamento) {
    setWindowTitle(QStringLiteral("Inclusão de Serviços no Orçamento de Ordem de Serviços"));
    edCodSer = edit("edCodSer", false);
    edCodSer->setMaxLength(6);
    edCodSer->setAlignment(Qt::AlignRight);
    ForcaCaixaAlta(edCodSer);
    edDescSer = edit("edDescSer", true);
    edUnidade = edit("edUnidade", true);
    TfHintPadrao::aplica(btnBSer, QStringLiteral("Busca de Serviços|Faz a busca de um serviço pela "
                                                 "descrição|0"));
    TfHintPadrao::aplica(btnNSer, QStringLiteral("Novo Serviços|Faz o cadastramento de um novo "
                                                 "serviço|0"));
    TfHintPadrao::aplica(
        edCodSer, QStringLiteral("Código do Serviço|Digite o código do serviço ou \r\nF5 - Busca o "
                                 "serviço pela descrição\r\nF7 - Faz o cadastramento de um novo "
                                 "serviço\r\nF4 - Para pular para o campo da quantidade\r\n|0"));
    TfHintPadrao::aplica(edQuantidade,
                         QStringLiteral("Quantidade do Serviço|Digite a quantidade ou \r\nF4 - "
                                        "Para voltar para o campo do código do serviço\r\n|0"));
    btnIncluirServico->setObjectName(QStringLiteral("btnIncluirServico"));
    campo(0, 0, 1, QStringLiteral("Cód.Serviço"), edCodSer, {btnBSer, btnNSer});
    campo(0, 1, 3, QStringLiteral("Descrição do Serviço"), edDescSer);
    campo(0, 4, 1, QStringLiteral("Unid."), edUnidade);
    campo(2, 0, 1, QStringLiteral("Quantidade"), edQuantidade);
    campo(2, 1, 1, QStringLiteral("Valor Unitário"), edValorUnitario);
    campo(2, 2, 1, QStringLiteral("Valor Total"), edValorTotal);
    campo(4, 0, 5, QStringLiteral("Observações do Serviço"), edObservacoes);
    grade->setColumnStretch(3, 2);
    setTabOrder(edCodSer, edQuantidade);
    setTabOrder(edQuantidade, edValorUnitario);
    resize(640, 300);

    connect(edCodSer, &TEditZk::exited, this, [this] { edCodSerExit(); });
    connect(btnIncluirServico, &QPushButton::clicked, this, [this] { btnIncluirServicoClick(); });
    connect(btnBSer, &QPushButton::clicked, this, [this] {
        if (auto c = cadastro::Janela<TfManutServicos>(this).busca(QStringLiteral("OrcamentosOS")))
            edCodSer->setText(c->trimmed());
        edCodSer->setFocus();
    });
    connect(btnNSer, &QPushButton::clicked, this, [this] {
        cadastro::Janela<TfManutServicos>(this).entrada()->novoFora(
            QStringLiteral("ServicosOrcamentoOS"),
            [this](const QString& codigo) { edCodSer->setText(codigo.trimmed()); });
        edCodSer->setFocus();
    });
}

QString TfServicosOrcamentoOS::quantidadeUm() const {
    const QString um = AMB().AMB_ServicoQuantidadeUm;
    return um.isEmpty() ? numero(Currency::fromUnits(1), AMB().AMB_CasasDecimais_ServicoQuantidade)
                        : um;
}

void TfServicosOrcamentoOS::LimpaCampos() {
    for (TEditZk* e : {edCodSer, edDescSer, edUnidade}) e->clear();
    limpaValores(quantidadeUm());
}

void TfServicosOrcamentoOS::formShow() {
    edQuantidade->setCasaDecimal(AMB().AMB_CasasDecimais_ServicoQuantidade);
    LimpaCampos();
    precoEditavel(orc_.configuracoes().alterarPrecoServico);
    if (Operacao != kAlterar) {
        btnIncluirServico->setText(QStringLiteral("Incluir Serviço no Orçamento"));
        setWindowTitle(QStringLiteral("Inclusão de Serviço no Orçamento de Ordens de Serviços"));
        edCodSer->setFocus();
        return;
    }
    btnIncluirServico->setText(QStringLiteral("Alterar Serviço no Orçamento"));
    setWindowTitle(QStringLiteral("Alteração do Serviço no Orçamento de Ordens de Serviços"));
    db::DataSet& s = *DmOrcamentosOS().CdsServicosOrcamentoOS;
    edCodSer->setText(s.field(QStringLiteral("CODIGO")).asString().trimmed());
    edDescSer->setText(s.field(QStringLiteral("DESCRICAO")).asString());
    edUnidade->setText(s.field(QStringLiteral("UNIDADE")).asString());
    edQuantidade->setText(numero(s.field(QStringLiteral("QUANTIDADE")).asCurrency(),
                                 AMB().AMB_CasasDecimais_ServicoQuantidade));
    edValorUnitario->setText(moeda(s.field(QStringLiteral("VALOR_UNITARIO")).asCurrency()));
    edObservacoes->setPlainText(
        TDmServicos::GetObservacoesServico(int(s.field(QStringLiteral("ID_SERVICO")).asInteger())));
    CalculaVTotal();
    edQuantidade->setFocus();
}

void TfServicosOrcamentoOS::edCodSerExit() {
    edDescSer->clear();
    edUnidade->clear();
    edObservacoes->clear();
    const QString codigo = edCodSer->text().trimmed();
    if (codigo.isEmpty()) return;
    db::Query q(
        QStringLiteral("SELECT codigo, descricao, unidade, valor, ativo_inativo_bloqueado, "
                       "motivo_bloqueado, motivo_inatividade, observacoes FROM servicos WHERE "
                       "codigo = :codigo"));
    q.bind(QStringLiteral("codigo"), codigo.toLongLong());
    q.exec();
    auto recusa = [this](const QString& texto) {
        ExibeMensagem(texto);
        edCodSer->setFocus();
    };
    if (!q.next()) return recusa(QStringLiteral("Serviço não cadstrado, tente outro código."));
    const QString situacao = q.value(4).toString().trimmed();
    if (situacao == QLatin1String("I"))
        return recusa(QStringLiteral("Serviço inativo, um serviço inativo não pode ser incluído "
                                     "em ordens de serviços, motivo da inatividade:") +
                      q.value(6).toString());
    if (situacao == QLatin1String("B"))
        return recusa(QStringLiteral("Serviço bloqueado, um serviço bloqueado não pode ser "
                                     "incluído em ordens de serviços, motivo do bloqueio:") +
                      q.value(5).toString());
    edDescSer->setText(q.value(1).toString());
    edUnidade->setText(q.value(2).toString());
    edValorUnitario->setText(moeda(q.value(3).toCurrency()));
    edObservacoes->setPlainText(q.value(7).toString());
    CalculaVTotal();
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
    db::DataSet& linhas = *DmOrcamentosOS().CdsServicosOrcamentoOS;
    const qint64 antiga =
        alterar ? linhas.field(QStringLiteral("ID_SERVICO_ORCAMENTO_OS")).asInteger() : 0;
    if (!alterar) {
        orc_.GravarNovoOrcamentoOS();
        if (orc_.IdOrcamentoOrdemServicos == 0) return;
    }
    const QString log = (alterar ? QStringLiteral("Serviço alterado no orçamento de O.S.:")
                                 : QStringLiteral("Serviço incluído no orçamento de O.S.:")) +
                        orc_.edCodigo->text().trimmed() + QStringLiteral(", serviço:") +
                        edCodSer->text().trimmed() + QLatin1Char('/') + edDescSer->text() +
                        QStringLiteral(", quant.:") + edQuantidade->text();
    const QString falha = alterar ? QStringLiteral(
                                        "Não foi possível alterar o serviço no "
                                        "orçamento. Mensagem de erro:")
                                  : QStringLiteral(
                                        "Não foi possível gravar o serviço no "
                                        "orçamento. Mensagem de erro:");
    try {
        db::Transaction t;
        const auto& d = TdmOrcamentosOS::Servicos();
        if (alterar)
            TdmOrcamentosOS::AlterarServicoOrcamentoOS(antiga, idServico, q, v);
        else
            TdmOrcamentosOS::IncluirServicoOrcamentoOS(
                core::RetornaProximoIdTravado(d.tabelaLinhas, d.chaveLinha),
                orc_.IdOrcamentoOrdemServicos, idServico, q, v);
        GeraLog(log);
        t.commit();
    } catch (const core::Recusa& e) {
        ExibeMensagem(e.texto());
        if (alterar) orc_.fechaSeNaoAberto(*this);
        return;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcVendas(), falha, e);
        orc_.AtualizaGridServicos();
        ExibeMensagem(falha + QString::fromStdString(e.what()));
        return;
    }
    LimpaCampos();
    edCodSer->setFocus();
    orc_.AtualizaGridServicos();
    orc_.MostrarBtnTransformar();
    if (alterar) {
        linhas.locate(QStringLiteral("ID_SERVICO_ORCAMENTO_OS"), antiga);
        close();
        return;
    }
    linhas.last();
}

bool TfServicosOrcamentoOS::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this)
        return ui::FormBase::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    QWidget* foco = focusWidget();
    switch (k->key()) {
        case Qt::Key_F4:
            if (foco == edCodSer) edQuantidade->setFocus();
            if (foco == edQuantidade) edCodSer->setFocus();
            return foco == edCodSer || foco == edQuantidade;
        case Qt::Key_F5:
            if (foco == edCodSer) btnBSer->click();
            return foco == edCodSer;
        case Qt::Key_F7:
            if (foco == edCodSer) btnNSer->click();
            return foco == edCodSer;
        default: break;
    }
    return ui::FormBase::eventFilter(watched, e);
}

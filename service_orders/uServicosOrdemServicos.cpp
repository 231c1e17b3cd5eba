#include "service_orders/uServicosOrdemServicos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "core/Ambiente.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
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
#include "documents/uKits.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "registers/Servicos.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/uDadosOrdensServicos.h"

using db::Currency;

namespace {

const QString kIncluir = QStringLiteral("Incluir");
const QString kAlterar = QStringLiteral("Alterar");

}  // namespace

TfServicosOrdemServicos::TfServicosOrdemServicos(TfDadosOrdensServicos& ordem, QWidget* parent)
    : TfDialogoLinhaOrdem(
          QStringLiteral("fServicosOrdemServicos"), [] { return AMB().AMB_ServicoQuantidadeZero; },
          parent),
      os_(ordem) {
    setWindowTitle(QStringLiteral("Inclusão de Serviços na Ordem de Serviços"));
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
    btnIncluirServico->setText(QStringLiteral("F2 - Incluir Serviço O.S."));
    btnIncluirServico->setObjectName(QStringLiteral("btnIncluirServico"));
    campo(0, 0, 1, QStringLiteral("Código do  Serviço"), edCodSer, {btnBSer, btnNSer});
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
        if (auto c =
                cadastro::Janela<TfManutServicos>(this).busca(QStringLiteral("OrdensServicos")))
            edCodSer->setText(c->trimmed());
        edCodSer->setFocus();
    });
    connect(btnNSer, &QPushButton::clicked, this, [this] {
        cadastro::Janela<TfManutServicos>(this).entrada()->novoFora(
            QStringLiteral("ServicosOrdemServicos"),
            [this](const QString& codigo) { edCodSer->setText(codigo.trimmed()); });
        edCodSer->setFocus();
    });
}

QString TfServicosOrdemServicos::quantidadeUm() const {
    const QString um = AMB().AMB_ServicoQuantidadeUm;
    return um.isEmpty() ? numero(Currency::fromUnits(1), AMB().AMB_CasasDecimais_ServicoQuantidade)
                        : um;
}

void TfServicosOrdemServicos::LimpaCampos() {
    for (TEditZk* e : {edCodSer, edDescSer, edUnidade}) e->clear();
    limpaValores(quantidadeUm());
    idServico_ = 0;
}

void TfServicosOrdemServicos::formShow() {
    edQuantidade->setCasaDecimal(AMB().AMB_CasasDecimais_ServicoQuantidade);
    LimpaCampos();
    const bool alterar = Operacao == kAlterar;
    edCodSer->setReadOnly(alterar);
    btnBSer->setEnabled(!alterar);
    btnNSer->setEnabled(!alterar);
    if (alterar) {
        btnIncluirServico->setText(QStringLiteral("F2 - Altera Serviço O.S."));
        setWindowTitle(QStringLiteral("Alteração de Serviço da Ordem de Serviços"));
        db::DataSet& s = *DmOrdensServicos().CdsServicosOrdemServicos;
        idServico_ = s.field(QStringLiteral("ID_SERVICO")).asInteger();
        edCodSer->setText(s.field(QStringLiteral("CODIGO")).asString().trimmed());
        edDescSer->setText(s.field(QStringLiteral("DESCRICAO")).asString());
        edUnidade->setText(s.field(QStringLiteral("UNIDADE")).asString());
        edQuantidade->setText(numero(s.field(QStringLiteral("QUANTIDADE")).asCurrency(),
                                     AMB().AMB_CasasDecimais_ServicoQuantidade));
        edValorUnitario->setText(moeda(s.field(QStringLiteral("VALOR_UNITARIO")).asCurrency()));
        edObservacoes->setPlainText(TDmServicos::GetObservacoesServico(int(idServico_)));
        CalculaVTotal();
        edQuantidade->setFocus();
    } else {
        btnIncluirServico->setText(QStringLiteral("F2 - Incluir Serviço O.S."));
        setWindowTitle(QStringLiteral("Inclusão de Serviço na Ordem de Serviços"));
        edCodSer->setFocus();
    }
    precoEditavel(AMB().AMB_OrdemServico_AlterarPrecoServico);
}

void TfServicosOrdemServicos::edCodSerExit() {
    if (Operacao != kIncluir) return;
    edDescSer->clear();
    edUnidade->clear();
    edObservacoes->clear();
    idServico_ = 0;
    const QString codigo = edCodSer->text().trimmed();
    if (codigo.isEmpty()) return;
    db::Query q(
        QStringLiteral("SELECT id_servico, descricao, valor, unidade, "
                       "ativo_inativo_bloqueado, motivo_inatividade, motivo_bloqueado, "
                       "observacoes FROM servicos WHERE codigo = :codigo"));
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
                      q.value(5).toString());
    if (situacao == QLatin1String("B"))
        return recusa(QStringLiteral("Serviço bloqueado, um serviço bloqueado não pode ser "
                                     "incluído em ordens de serviços, motivo do bloqueio:") +
                      q.value(6).toString());
    idServico_ = q.value(0).toInt();
    edDescSer->setText(q.value(1).toString());
    edValorUnitario->setText(moeda(q.value(2).toCurrency()));
    edUnidade->setText(q.value(3).toString());
    edObservacoes->setPlainText(q.value(7).toString());
    CalculaVTotal();
}

void TfServicosOrdemServicos::btnIncluirServicoClick() {
    if (edCodSer->text().trimmed().isEmpty()) {
        ExibeMensagem(
            QStringLiteral("O campo do código do serviço não foi preenchido. Preencha o "
                           "campo do código do serviço e tente novamente."));
        edCodSer->setFocus();
        return;
    }
    const Currency q = core::ConverteTextoMoeda(edQuantidade->text());
    if (q <= Currency()) {
        ExibeMensagem(QStringLiteral("O campo da quantidade deve ser preenchido."));
        edQuantidade->setFocus();
        return;
    }
    const Currency v = core::ConverteTextoMoeda(edValorUnitario->text());
    const QString descricao = edCodSer->text().trimmed() + QLatin1Char('/') + edDescSer->text() +
                              QStringLiteral(", quant.:") + edQuantidade->text();
    if (Operacao == kAlterar) {
        db::DataSet& s = *DmOrdensServicos().CdsServicosOrdemServicos;
        const qint64 linha = s.field(QStringLiteral("ID_SERVICO_ORDEM_SERVICOS")).asInteger();
        try {
            db::Transaction t;
            TDmOrdensServicos::AlterarServicoOrdemServicos(linha, q, v);
            GeraLog(QStringLiteral("Serviço alterado na O.S.:") + os_.edCodigo->text().trimmed() +
                    QStringLiteral(", serviço:") + descricao);
            t.commit();
        } catch (const std::exception& e) {
            ExibeMensagem(QStringLiteral("Não foi possível alterar o serviço, mensagem: ") +
                          QString::fromStdString(e.what()));
            return;
        }
        os_.AtualizaGridServicos();
        s.locate(QStringLiteral("ID_SERVICO_ORDEM_SERVICOS"), linha);
        close();
        return;
    }
    if (idServico_ == 0 || !TDmServicos::IsServicoAtivo(int(idServico_))) {
        ExibeMensagem(
            QStringLiteral("O serviço não está ativo, somente serviços ativos podem ser "
                           "incluídos em ordens de serviços."));
        return;
    }
    os_.GravarNovaOrdemServico();
    if (os_.IdOrdemServicos == 0) return;
    // Shown only once the transaction is gone.
    try {
        db::Transaction t;
        const qint64 linha = core::RetornaProximoIdTravado(
            TDmOrdensServicos::Servicos().tabelaLinhas, TDmOrdensServicos::Servicos().chaveLinha);
        TDmOrdensServicos::GravarServico(os_.IdOrdemServicos, linha, idServico_, q, v);
        GeraLog(QStringLiteral("Serviço incluído na O.S.:") + os_.edCodigo->text().trimmed() +
                QStringLiteral(", serviço:") + descricao);
        t.commit();
    } catch (const core::Recusa& e) {
        ExibeMensagem(e.texto());
        return;
    } catch (const std::exception& e) {
        ExibeMensagem(
            QStringLiteral("Não foi possível incluir o serviço na ordem de serviço, tente "
                           "novamente. Mensagem:") +
            QString::fromStdString(e.what()));
        return;
    }
    os_.AtualizaGridServicos();
    DmOrdensServicos().CdsServicosOrdemServicos->last();
    os_.btnFinalizarOrdemServico->setEnabled(true);
    LimpaCampos();
    edCodSer->setFocus();
}

bool TfServicosOrdemServicos::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this)
        return ui::FormBase::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    QWidget* foco = focusWidget();
    switch (k->key()) {
        case Qt::Key_F2:
            // Leaving the code looks the service up before it is included.
            if (foco == edCodSer) btnBSer->setFocus();
            if (!edDescSer->text().isEmpty()) btnIncluirServico->click();
            return true;
        case Qt::Key_F4:
            if (foco == edCodSer) edQuantidade->setFocus();
            if (foco == edQuantidade) edCodSer->setFocus();
            return foco == edCodSer || foco == edQuantidade;
        case Qt::Key_F5:
            if (foco == edCodSer && btnBSer->isEnabled()) btnBSer->click();
            return foco == edCodSer;
        case Qt::Key_F7:
            if (foco == edCodSer && btnNSer->isEnabled()) btnNSer->click();
            return foco == edCodSer;
        default: break;
    }
    return ui::FormBase::eventFilter(watched, e);
}

void AbreServicosOrdemServicos(TfDadosOrdensServicos& ordem, const QString& operacao) {
    TfServicosOrdemServicos dialogo(ordem, &ordem);
    dialogo.Operacao = operacao;
    dialogo.showModal();
    ordem.AtualizaTotalItens();
}

void AbreKitsOrdemServicos(TfDadosOrdensServicos& ordem) {
    static QPointer<TfKitsVenda> dialogo;
    if (!dialogo) {
        const QString naoAberta = TDmOrdensServicos::Produtos().naoAbertoLinha;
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
             .confereEstoque = [] { return !AMB().AMB_OrdemServico_DeixarVenderSemEstoque; },
             .soProdutos = false,
             .confereServicos = TDmOrdensServicos::ConfereServicosKit,
             .documento =
                 [&ordem] {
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
                     ordem.AtualizaGridProdutos();
                     ordem.AtualizaGridServicos();
                     ordem.AtualizaTotalItens();
                     ordem.btnFinalizarOrdemServico->setEnabled(true);
                 }},
            &ordem);
        dialogo->setWindowFlags(dialogo->windowFlags() | Qt::Window);
    }
    dialogo->showModal();
}

void LigaServicosOrdemServicos() {
    auto& g = TfDadosOrdensServicos::ganchos();
    g.kits = AbreKitsOrdemServicos;
    g.incluiServico = [](TfDadosOrdensServicos& f) { AbreServicosOrdemServicos(f, kIncluir); };
    g.alteraServico = [](TfDadosOrdensServicos& f) { AbreServicosOrdemServicos(f, kAlterar); };
}

#include "service_orders/uServicosOrdemServicos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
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
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "registers/Servicos.h"
#include "service_orders/Campos.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/uDadosOrdensServicos.h"

using db::Currency;
using ordens::moeda;

namespace {

const QString kIncluir = QStringLiteral("Incluir");
const QString kAlterar = QStringLiteral("Alterar");

QString quantidade(Currency v) {
    return ordens::numero(v, AMB().AMB_CasasDecimais_ServicoQuantidade);
}

}  // namespace

TfServicosOrdemServicos::TfServicosOrdemServicos(TfDadosOrdensServicos& ordem, QWidget* parent)
    : ui::FormBase(parent), os_(ordem) {
    setObjectName(QStringLiteral("fServicosOrdemServicos"));
    setWindowTitle(QStringLiteral("Inclusão de Serviços na Ordem de Serviços"));
    auto edit = [this](const char* nome, bool leitura) {
        auto* e = new TEditZk(this);
        e->setObjectName(QLatin1String(nome));
        if (leitura) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        return e;
    };
    edCodSer = edit("edCodSer", false);
    edCodSer->setMaxLength(6);
    edCodSer->setAlignment(Qt::AlignRight);
    ForcaCaixaAlta(edCodSer);
    edDescSer = edit("edDescSer", true);
    edQuantidade = edit("edQuantidade", false);
    edQuantidade->setNumero(true);
    edQuantidade->setAlignment(Qt::AlignRight);
    edValorUnitario = edit("edValorUnitario", false);
    edValorUnitario->setNumero(true);
    edValorUnitario->setMoeda(true);
    edValorUnitario->setCasaDecimal(2);
    edValorUnitario->setAlignment(Qt::AlignRight);
    edValorTotal = edit("edValorTotal", true);
    edValorTotal->setAlignment(Qt::AlignRight);
    edUnidade = edit("edUnidade", true);
    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    edObservacoes->setReadOnly(true);
    edObservacoes->setFocusPolicy(Qt::NoFocus);
    btnBSer = new TBitBtnZk(QStringLiteral("..."), this);
    btnNSer = new TBitBtnZk(QStringLiteral("+"), this);
    for (TBitBtnZk* b : {btnBSer, btnNSer}) {
        b->setFocusPolicy(Qt::ClickFocus);
        b->setFixedWidth(28);
    }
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
    btnIncluirServico = new TBitBtnZk(QStringLiteral("F2 - Incluir Serviço O.S."), this);
    btnIncluirServico->setObjectName(QStringLiteral("btnIncluirServico"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto* g = new QGridLayout;
    auto campo = [g](int linha, int coluna, int largura, const QString& rotulo, QWidget* w,
                     std::initializer_list<QWidget*> extras = {}) {
        ordens::poeCampo(g, linha, coluna, largura, rotulo, w, extras);
    };
    campo(0, 0, 1, QStringLiteral("Código do  Serviço"), edCodSer, {btnBSer, btnNSer});
    campo(0, 1, 3, QStringLiteral("Descrição do Serviço"), edDescSer);
    campo(0, 4, 1, QStringLiteral("Unid."), edUnidade);
    campo(2, 0, 1, QStringLiteral("Quantidade"), edQuantidade);
    campo(2, 1, 1, QStringLiteral("Valor Unitário"), edValorUnitario);
    campo(2, 2, 1, QStringLiteral("Valor Total"), edValorTotal);
    campo(4, 0, 5, QStringLiteral("Observações do Serviço"), edObservacoes);
    g->setColumnStretch(3, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnIncluirServico);
    botoes->addStretch(1);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(botoes);
    resize(640, 300);

    connect(edCodSer, &TEditZk::exited, this, [this] { edCodSerExit(); });
    connect(edQuantidade, &TEditZk::exited, this, [this] {
        if (core::ConverteTextoMoeda(edQuantidade->text()) > Currency::fromUnits(9999999999LL))
            edQuantidade->setText(AMB().AMB_ServicoQuantidadeZero);
        CalculaVTotal();
    });
    connect(edValorUnitario, &TEditZk::exited, this, [this] { CalculaVTotal(); });
    connect(btnIncluirServico, &QPushButton::clicked, this, [this] { btnIncluirServicoClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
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
    return um.isEmpty() ? quantidade(Currency::fromUnits(1)) : um;
}

void TfServicosOrdemServicos::LimpaCampos() {
    for (TEditZk* e : {edCodSer, edDescSer, edUnidade}) e->clear();
    edObservacoes->clear();
    edQuantidade->setText(quantidadeUm());
    edValorUnitario->setText(QStringLiteral("R$ 0,00"));
    edValorTotal->setText(QStringLiteral("R$ 0,00"));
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
        edQuantidade->setText(quantidade(s.field(QStringLiteral("QUANTIDADE")).asCurrency()));
        edValorUnitario->setText(moeda(s.field(QStringLiteral("VALOR_UNITARIO")).asCurrency()));
        edObservacoes->setPlainText(TDmServicos::GetObservacoesServico(int(idServico_)));
        CalculaVTotal();
        edQuantidade->setFocus();
    } else {
        btnIncluirServico->setText(QStringLiteral("F2 - Incluir Serviço O.S."));
        setWindowTitle(QStringLiteral("Inclusão de Serviço na Ordem de Serviços"));
        edCodSer->setFocus();
    }
    const bool preco = AMB().AMB_OrdemServico_AlterarPrecoServico;
    edValorUnitario->setReadOnly(!preco);
    edValorUnitario->setFocusPolicy(preco ? Qt::StrongFocus : Qt::NoFocus);
}

void TfServicosOrdemServicos::CalculaVTotal() {
    edValorTotal->setText(moeda(Currency::mul(core::ConverteTextoMoeda(edQuantidade->text()),
                                              core::ConverteTextoMoeda(edValorUnitario->text()),
                                              db::Rounding::HalfAwayFromZero)));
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

void LigaServicosOrdemServicos() {
    auto& g = TfDadosOrdensServicos::ganchos();
    g.incluiServico = [](TfDadosOrdensServicos& f) { AbreServicosOrdemServicos(f, kIncluir); };
    g.alteraServico = [](TfDadosOrdensServicos& f) { AbreServicosOrdemServicos(f, kAlterar); };
}

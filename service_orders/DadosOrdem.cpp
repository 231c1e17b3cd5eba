#include "service_orders/DadosOrdem.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <algorithm>

#include "core/Mensagens.h"
#include "core/ambiente/OrdemServico.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "documents/Documento.h"
#include "documents/Linhas.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/Teclas.h"

namespace {

// The five extra header fields' columns.
const core::NomeSql kCampos[] = {"campo1", "campo2", "campo3", "campo4", "campo5"};

// The widgets in one row, taken out of whatever row of the form held them.
QHBoxLayout* fila(QWidget* dono, std::initializer_list<QWidget*> ws) {
    auto* h = new QHBoxLayout;
    for (QWidget* w : ws) {
        dono->layout()->removeWidget(w);
        h->addWidget(w);
    }
    h->addStretch(1);
    return h;
}

}  // namespace

TfDadosOrdem::TfDadosOrdem(const Declaracao& d, const Ordem& o, QWidget* parent)
    : TfDadosDocumento(d, parent), o_(o) {
    edCodVen->setMaxLength(4);
    gradeProduto.layout()->parentWidget()->hide();
    criaCampos();
    criaServicos();
    // Its frame included, within a 1366x768 screen less the taskbar, and within a smaller one
    // (1280x720): the two grids share what is left.
    resize(1000, std::min(700, ui::espacoNaTela(*this).height() - 40));
}

// The five free fields and the deadline under the header's first row.
void TfDadosOrdem::criaCampos() {
    TEditZk** edits[] = {&edCampo1, &edCampo2, &edCampo3, &edCampo4, &edCampo5};
    TLabelZk** rotulos[] = {&lbCampo1, &lbCampo2, &lbCampo3, &lbCampo4, &lbCampo5};
    // Under the header's first row, over both of its rows.
    cadastro::Grade extras = gradeCabecalho.dentro(2, 2);
    for (int i = 0; i < 5; ++i) {
        auto* e = *edits[i] = new TEditZk(this);
        e->setObjectName(QStringLiteral("edCampo%1").arg(i + 1));
        e->setMaxLength(50);
        ForcaCaixaAlta(e);
        *rotulos[i] = poeCampo(extras, 0, i, 1, QString(), e);
        (*rotulos[i])->setObjectName(QStringLiteral("lbCampo%1").arg(i + 1));
        gravaAoSair(e, [this, e, i] {
            saiCampo(e, kCampos[i], QStringLiteral("CAMPO%1").arg(i + 1), e->text());
        });
    }
    edPrazo = new TEditZk(this);
    edPrazo->setObjectName(QStringLiteral("edPrazo"));
    if (o_.prazoEmDias) {
        edPrazo->setMaxLength(4);
        edPrazo->setCodigo(true);
        edPrazo->setAlignment(Qt::AlignRight);
    } else {
        edPrazo->setMaxLength(10);
        edPrazo->setData(true);
        edPrazo->setDataRequerida(false);  // an order may promise no delivery date
    }
    edPrazo->setMaximumWidth(110);
    poeCampo(extras, 0, 5, 1, o_.rotuloPrazo, edPrazo);
    gravaAoSair(edPrazo, [this] {
        const db::Value v = prazo();
        // A date typed wrong is left for the user to mend.
        if (!o_.prazoEmDias && v.isNull() && !edPrazo->text().trimmed().isEmpty()) return;
        saiCampo(edPrazo, "prazo", QStringLiteral("PRAZO"), v);
    });
}

// The services' grid with its buttons and total under the products'.
void TfDadosOrdem::criaServicos() {
    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new TBitBtnZk(texto, this);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    // The lines come from dialogs: F2 and F8 are these buttons' (the declaration gives the
    // base's none).
    btnIncluirProduto = botao("btnIncluirProduto", {});
    ui::teclaDoForm(*btnIncluirProduto, Qt::Key_F2, QStringLiteral("Incluir Produto"));
    btnIncluirKit2 = botao("btnIncluirKit2", QStringLiteral("Incluir Kit"));
    btnIncluirServico = botao("btnIncluirServico", {});
    ui::teclaDoForm(*btnIncluirServico, Qt::Key_F8, QStringLiteral("Incluir Serviço"));
    btnAlterarServico = botao("btnAlterarServico", QStringLiteral("Alterar Serviço"));
    btnExcluirServico = botao("btnExcluirServico", {});
    ui::teclaDoForm(*btnExcluirServico, Qt::Key_F9, QStringLiteral("Excluir Serviço"));

    dbgServicos = new ui::DbGrid(this);
    dbgServicos->setObjectName(o_.nomeGradeServicos);
    dbgServicos->setDataSet(o_.servicos,
                            {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("UNIDADE"), QStringLiteral("QUANTIDADE"),
                             QStringLiteral("VALOR_UNITARIO"), QStringLiteral("VALOR_TOTAL")});
    dbgServicos->setStriped(true);
    documento::MarcaLinhasAcima(*dbgServicos);
    dbgServicos->fitColumnsToContents(QStringLiteral("DESCRICAO"));
    dbgServicos->setTitleClickSorts(false);
    lbTotalServicos = new TLabelZk(QStringLiteral("Valor Total dos Serviços: R$ 0,00"), this);
    lbTotalServicos->setObjectName(QStringLiteral("lbTotalServicos"));

    // Products: grid, its buttons and total; then the services alike; the totals row below.
    auto* v = static_cast<QBoxLayout*>(layout());
    QHBoxLayout* produtos = fila(
        this, {btnIncluirProduto, btnAlteraritem, btnExcluirItem, btnIncluirKit, lbTotalProdutos});
    QHBoxLayout* servicos = fila(this, {btnIncluirServico, btnAlterarServico, btnExcluirServico,
                                        btnIncluirKit2, lbTotalServicos});
    const int depois = v->indexOf(dbgLinhas) + 1;
    v->insertLayout(depois, produtos);
    v->insertWidget(depois + 1, dbgServicos, 1);
    v->insertLayout(depois + 2, servicos);
    // The state goes on the right of the services' line: beside the totals and an advance it
    // would push the form past a 1280-pixel screen.
    layout()->removeWidget(lbFormaPagamento);
    servicos->addWidget(lbFormaPagamento);
    totais_ = fila(this, {lbTotal});
    totais_->insertSpacing(1, 16);
    v->insertLayout(depois + 3, totais_);
}

std::array<TEditZk*, 5> TfDadosOrdem::campos() const {
    return {edCampo1, edCampo2, edCampo3, edCampo4, edCampo5};
}

db::Value TfDadosOrdem::prazo() const {
    if (o_.prazoEmDias) return inteiro(edPrazo);
    const QDate d = edPrazo->dataDigitada();
    return d.isValid() ? db::Value(d) : db::Value();
}

// Before the row's closing stretch.
void TfDadosOrdem::poeNosTotais(QWidget* w) {
    const int antes = totais_->count() - 1;
    totais_->insertWidget(antes, w);
    totais_->insertSpacing(antes + 1, 16);
}

void TfDadosOrdem::preparaCampos(bool consultar) {
    const AmbienteOrdemServico& a = AmbOrdemServico();
    const QString rotulos[] = {a.AMB_OrdemServico_LabelCampo1, a.AMB_OrdemServico_LabelCampo2,
                               a.AMB_OrdemServico_LabelCampo3, a.AMB_OrdemServico_LabelCampo4,
                               a.AMB_OrdemServico_LabelCampo5};
    TLabelZk* lbs[] = {lbCampo1, lbCampo2, lbCampo3, lbCampo4, lbCampo5};
    for (int i = 0; i < 5; ++i) {
        lbs[i]->setText(rotulos[i]);
        // A field the settings leave without a caption is still named in its refusals.
        campos()[size_t(i)]->setProperty("NomeCampo", rotulos[i].trimmed().isEmpty()
                                                          ? QStringLiteral("Campo %1").arg(i + 1)
                                                          : rotulos[i]);
    }
    for (TEditZk* e : campos()) {
        e->clear();
        e->setReadOnly(consultar);
    }
    edPrazo->clear();
    edPrazo->setReadOnly(consultar);
    for (TBitBtnZk* b : {btnIncluirProduto, btnAlteraritem, btnExcluirItem, btnIncluirKit,
                         btnIncluirKit2, btnIncluirServico, btnAlterarServico, btnExcluirServico})
        b->setVisible(!consultar);
}

void TfDadosOrdem::mostraCampos() {
    db::DataSet& v = *declaracaoDocumento().cabecalho;
    const auto cs = campos();
    for (int i = 0; i < 5; ++i)
        cs[i]->setText(v.field(QStringLiteral("CAMPO%1").arg(i + 1)).asString());
    edPrazo->setText(o_.prazoEmDias
                         ? v.field(QStringLiteral("PRAZO")).asString()
                         : v.field(QStringLiteral("PRAZO")).asDate().toString(zk::FormatoData));
}

bool TfDadosOrdem::ofereceGravar() {
    if (IdDocumento != 0 || consultando()) return true;
    bool digitado = !edCodCli->text().trimmed().isEmpty() || !edPrazo->text().trimmed().isEmpty();
    for (const TEditZk* c : campos()) digitado = digitado || !c->text().trimmed().isEmpty();
    return !digitado || perguntaAntesDeSair(o_.pergunta);
}

void TfDadosOrdem::gravaCabecalho() {
    if (IdDocumento != 0) return;
    TfDadosDocumento::gravaCabecalho();
    if (IdDocumento != 0) AtualizaGridServicos();
}

void TfDadosOrdem::colunasNovas(std::vector<documento::Coluna>& colunas) {
    const auto cs = campos();
    for (int i = 0; i < 5; ++i) colunas.push_back({kCampos[i], cs[i]->text()});
    colunas.push_back({"prazo", prazo()});
}

void TfDadosOrdem::espelhoNovo(db::DataSet& v) {
    const auto cs = campos();
    for (int i = 0; i < 5; ++i) v.setValue(QStringLiteral("CAMPO%1").arg(i + 1), cs[i]->text());
    if (!prazo().isNull()) v.setValue(QStringLiteral("PRAZO"), prazo());
}

void TfDadosOrdem::AtualizaGridServicos() {
    db::DataSet& s = *o_.servicos;
    s.close();
    s.setParam(o_.parametroServicos, IdDocumento);
    s.open();
    AtualizaTotalItens();
}

std::vector<std::pair<db::DataSet*, ui::DbGrid*>> TfDadosOrdem::gruposLinhas() const {
    auto grupos = TfDadosDocumento::gruposLinhas();
    grupos.emplace_back(o_.servicos, dbgServicos);
    return grupos;
}

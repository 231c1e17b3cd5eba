// Every date field of the screens the menu and the reports menu lead to, emptied by the clerk and
// left by Tab: one that may stay empty stays empty without a word; a required one is refused and
// gets back what it held. The walk goes on as a clerk does partway through a task: it picks the
// open row of a list, so its documents open to be finished and its instalments to be settled, and
// pays by cheque or card where a form asks for the cheque's or card's data only on saving.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <map>
#include <utility>

#include "app/RegistraPrograma.h"
#include "core/ambiente/OrdemServico.h"
#include "core/controls/EditZk.h"
#include "documents/FormaPagamento.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"
#include "reports/road/Chaves.h"
#include "shell/MenuPrincipal.h"
#include "shell/RegistroTelas.h"
#include "tests/registers/Registros.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/DadosCompletos.h"
#include "tests/telas/Passeio.h"

namespace {

const QString kMensagem =
    QStringLiteral("Data inválida, digite uma data válida no formato: dd/mm/aaaa");

// The date fields the walk meets, by their screen's class and their names, and whether they may
// stay empty. The periods of the lists are required: a filter reads both ends.
struct Linha {
    const char* tela;
    std::initializer_list<const char*> campos;
    bool podeFicarVazia;
};
const Linha kTabela[] = {
    // A customer's dates are optional but the admission date.
    {"TfDadosClientes",
     {"edConjugeDataAdmissao", "edDataExpedicaoRG", "edDataNascimento", "edDataCadastramento"},
     true},
    {"TfDadosClientes", {"edDataAdmissaoEmprego"}, false},
    {"TfDadosVendedores", {"edData_admissao"}, true},
    {"TfDadosFeriados", {"edData"}, false},
    {"TfDadosAgendamentosVisitas", {"edData"}, false},
    {"TfDadosAtendimentosClientes", {"edData"}, false},
    {"TfManutFeriados", {"edDataInicial", "edDataFinal"}, false},
    {"TfManutAgendamentosVisitas",
     {"edDataInicialV", "edDataFinalV", "edDataInicialC", "edDataFinalC"},
     false},
    {"TfManutAtendimentosClientes", {"edDataInicial", "edDataFinal"}, false},
    {"TfEntradaEstoque", {"edData"}, false},
    {"TfSaidaEstoque", {"edData"}, false},
    {"TfManutMovEstoque", {"edDataInicial", "edDataFinal"}, false},
    {"TfManutVendas", {"edDataInicial", "edDataFinal"}, false},
    {"TfManutOrcamentosVendas", {"edDataInicial", "edDataFinal"}, false},
    {"TfDadosOrcamentosVendas", {"edData"}, false},
    {"TfDadosOrcamentosVendas", {"edValidade"}, true},
    {"TfManutVendasConsignadas", {"edDataInicial", "edDataFinal"}, false},
    {"TfDadosVendasConsignadas", {"edData"}, false},
    {"TfDadosVendasConsignadas", {"edPrazo"}, true},
    {"TfManutOrdensServicos", {"edDataInicial", "edDataFinal"}, false},
    {"TfDadosOrdensServicos", {"edData"}, false},
    {"TfDadosOrdensServicos", {"edPrazo"}, true},
    {"TfAdiantamentoOrdemServicos", {"edData"}, false},
    {"TfManutOrcamentosOS", {"edDataInicial", "edDataFinal"}, false},
    {"TfDadosOrcamentosOS", {"edData"}, false},
    {"TfDadosOrcamentosOS", {"edValidade"}, true},
    {"TfManutPedidosCompras", {"edDataInicial", "edDataFinal"}, false},
    {"TfDadosPedidosCompras", {"edData"}, false},
    {"TfDadosPedidosCompras", {"edPrazoEntrega"}, true},
    {"TfManutCaixa", {"edDataInicial", "edDataFinal"}, false},
    {"TfDadosCaixa", {"edData"}, false},
    {"TfTransferenciaCaixaConta", {"edData"}, false},
    {"TfLancamentosContas", {"edDataInicial", "edDataFinal"}, false},
    {"TfDadosLancamentosContas", {"edData"}, false},
    {"TfTransferenciaContas", {"edData"}, false},
    {"TfTransferenciaContaCaixa", {"edData"}, false},
    {"TfManutChequesEmitidos", {"edDataInicial", "edDataFinal"}, false},
    {"TfDadosChequesEmitidos", {"edData", "edBomPara"}, false},
    {"TfDadosChequesEmitidos", {"edDataBaixa"}, true},
    {"TfManutChequesRecebidos", {"edDataInicial", "edDataFinal"}, false},
    {"TfDadosChequesRecebidos", {"edData", "edBomPara"}, false},
    {"TfDadosChequesRecebidos", {"edDataBaixa"}, true},
    {"TfManutContasPagar", {"edDataInicial", "edDataFinal"}, false},
    {"TfDadosContasPagar", {"edDataEmissao", "edDataVencimento"}, false},
    {"TfDadosContasPagar", {"edDataUltimoPagamento"}, true},
    {"TfNovosLancamentosContasPagar", {"edDataEmissao"}, false},
    {"TfQuitaVariasContasPagar", {"edDataPagamento"}, false},
    {"TfManutContasReceber", {"edDataInicial", "edDataFinal"}, false},
    {"TfDadosContasReceber", {"edDataEmissao", "edDataVencimento"}, false},
    {"TfDadosContasReceber", {"edDataUltimoRecebimento"}, true},
    {"TfNovosLancamentosContasReceber", {"edDataEmissao"}, false},
    {"TfQuitaVariasContasReceber", {"edDataRecebimento"}, false},
    {"TfManutPagamentosVendedores", {"edDataInicial", "edDataFinal"}, false},
    {"TfDadosPagamentosVendedores", {"edData"}, false},
    {"TfManutComissoes", {"edDataInicial", "edDataFinal"}, false},
    {"TfManutLancamentosCartoes", {"edDataInicial", "edDataFinal"}, false},
    {"TfManutRecibosClientes", {"edDataInicial", "edDataFinal"}, false},
    {"TfDadosRecibosClientes", {"edData"}, false},
    {"TfConsultaLogsUsuarios", {"edDataInicial", "edDataFinal"}, false},
    // What opens partway through a task: finishing a sale or service order (its cheques, its
    // deposit, an instalment of its plan), invoicing a purchase, settling by cheque, paying a
    // commission, receiving a card payment.
    {"TfFinalizaVenda", {"edData", "edBomPara", "edDataDeposito"}, false},
    {"TfFinalizaOrdemServicos",
     {"edDataFinalizacao", "edData", "edBomPara", "edDataDeposito"},
     false},
    {"TfManutParcela", {"edDataVencimento"}, false},
    {"TfFaturaPedidoCompra", {"edDataFaturamento"}, false},
    // The delivery date is asked for when the order is received; the issued cheques' dates
    // when each cheque is listed.
    {"TfFaturaPedidoCompra", {"edDataEntrega", "edData", "edBomPara"}, true},
    {"TfQuitarChequeRecebido", {"edData", "edBomPara"}, false},
    {"TfQuitarChequeEmitido", {"edBomPara"}, false},
    {"TfTelaFormaPagamentoComissao", {"edDataPagamento"}, false},
    {"TfPagamentosVendedoresCheque", {"edBomPara"}, false},
    {"TfTelaDataRecebimentoLancamentoCartoes", {"edDataRecebimento"}, false},
    // The reports' periods.
    {"dialogos::TfDialogoRelatorio", {"edDataInicial", "edDataFinal"}, false},
    {"TfDatas", {"edDataInicial", "edDataFinal"}, false},
};

// "class/field": whether it may stay empty.
const std::map<QString, bool>& kDatas() {
    static const std::map<QString, bool> m = [] {
        std::map<QString, bool> r;
        for (const Linha& l : kTabela)
            for (const char* c : l.campos)
                r[QString::fromLatin1(l.tela) + QLatin1Char('/') + QLatin1String(c)] =
                    l.podeFicarVazia;
        return r;
    }();
    return m;
}

// The date fields of each form walked, each emptied and left as the clerk would.
class Datas : public test::Passeio {
public:
    QStringList falhas, foraDaTabela;
    QSet<QString> conferidas;

protected:
    void aoPercorrer(QDialog& d, const QString& nome) override {
        const QString classe = QString::fromLatin1(d.metaObject()->className());
        for (TEditZk* e : d.findChildren<TEditZk*>()) {
            if (e->window() != &d || !e->Data() || e->isReadOnly() || !e->isEnabled() ||
                e->focusPolicy() == Qt::NoFocus)
                continue;
            mostraPagina(d, e);
            if (!e->isVisibleTo(&d)) continue;
            const QString chave = classe + QLatin1Char('/') + e->objectName();
            const auto regra = kDatas().find(chave);
            const QString vazia = deixaVazia(d, *e);
            if (regra == kDatas().end()) {
                foraDaTabela << chave + QStringLiteral(": ") + vazia;
                continue;
            }
            conferidas << chave;
            const QString esperada =
                regra->second ? QStringLiteral("fica vazia") : QStringLiteral("recusada");
            if (vazia != esperada)
                falhas << chave + QStringLiteral(" (") + nome + QStringLiteral("): ") + vazia;
        }
        levaAdiante(d);
        finalizaDeCadaForma(d);
        pagaComChequeOuCartao(d, classe);
    }

private:
    // What the field does with an empty text, in words.
    QString deixaVazia(QDialog& d, TEditZk& e) {
        const QString antes = QStringLiteral("15/03/2020");
        const QString original = e.text();
        test::ativaJanela(d);
        if (e.hasFocus()) e.clearFocus();
        e.setText(antes);
        e.setFocus();
        QApplication::processEvents();
        if (QApplication::focusWidget() != &e) return QStringLiteral("não recebe o foco");
        textos_.clear();
        QTest::keyClick(&e, Qt::Key_Backspace);  // entering selected it all
        QTest::keyClick(&e, Qt::Key_Tab);
        QApplication::processEvents();
        const bool disse = textos_.contains(kMensagem);
        const QString r =
            !disse && e.text().isEmpty() ? QStringLiteral("fica vazia")
            : disse && e.text() == antes
                ? QStringLiteral("recusada")
                : QStringLiteral("fica \"%1\"%2")
                      .arg(e.text(), disse ? QStringLiteral(" com a mensagem") : QString());
        // Back as it was, for the walk's next steps.
        e.setText(original);
        e.clearFocus();
        QApplication::processEvents();
        return r;
    }

    // A list's open row (a document not yet finished, an instalment, commission or card
    // payment still due) taken further as the clerk does: to be continued, settled, paid or
    // received, each time picked again since a window closing refreshes the list.
    static void levaAdiante(QDialog& d) {
        for (const char* nome : {"btnContinuar", "btnQuitar", "btnPagar", "btnReceber"}) {
            auto* b = d.findChild<QAbstractButton*>(QLatin1String(nome));
            if (!d.isVisible() || !b || b->window() != &d || !b->isEnabled()) continue;
            for (ui::DbGrid* g : d.findChildren<ui::DbGrid*>()) {
                db::DataSet* ds = g->window() == &d ? g->dataSet() : nullptr;
                if (ds && ds->indexOf(QStringLiteral("SITUACAO")) >= 0)
                    ds->locate(QStringLiteral("SITUACAO"), db::Value(QStringLiteral("A")));
            }
            ui::guarded([&] { b->click(); });
            QApplication::processEvents();
        }
    }

    // A document's payment-form chooser closes once a form is chosen: each of its forms is
    // chosen in turn, so every finishing window opens.
    static void finalizaDeCadaForma(QDialog& d) {
        if (!qobject_cast<TfFormaPagamentoDocumento*>(&d)) return;
        QList<QPointer<QAbstractButton>> formas;
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
            if (b->objectName() != u"btnFechar" && b->isVisibleTo(&d)) formas << b;
        for (const QPointer<QAbstractButton>& b : formas) {
            if (b && b->isEnabled()) ui::guarded([&] { b->click(); });
            QApplication::processEvents();
        }
    }

    // The forms that ask for a cheque's or a card's data only when saved: each such payment
    // form chosen and the form saved, which opens that window (left without its data, so
    // nothing is saved).
    static void pagaComChequeOuCartao(QDialog& d, const QString& classe) {
        static const std::map<QString, QStringList> formas = {
            {QStringLiteral("TfDadosContasReceber"),
             {QStringLiteral("Cheque"), QStringLiteral("Cartão")}},
            {QStringLiteral("TfDadosContasPagar"), {QStringLiteral("Cheque")}},
            {QStringLiteral("TfTelaFormaPagamentoComissao"), {QStringLiteral("CHEQUE")}}};
        const auto f = formas.find(classe);
        auto* combo = d.findChild<QComboBox*>(QStringLiteral("cbFormaPagamento"));
        if (f == formas.end() || !combo || !combo->isVisibleTo(&d)) return;
        for (const QString& forma : f->second) {
            auto* salva = d.findChild<QAbstractButton*>(QStringLiteral("btnGravar"));
            if (!salva) salva = d.findChild<QAbstractButton*>(QStringLiteral("btnConfirmar"));
            if (!d.isVisible() || !salva) return;
            combo->setCurrentIndex(combo->findText(forma, Qt::MatchStartsWith));
            ui::guarded([&] { salva->click(); });
            QApplication::processEvents();
        }
    }
};

class DatasVazias : public test::TelasTeste {
protected:
    DatasVazias() : TelasTeste(datas) {}
    void SetUp() override {
        TelasTeste::SetUp();
        datas.profundidade = 5;  // an instalment, edited in its finishing window
        // Where the shop lets the finishing date be changed.
        dataHora_ = std::exchange(AmbOrdemServico().AMB_OrdemServico_DeixarAlterarDataHora, true);
    }
    void TearDown() override {
        AmbOrdemServico().AMB_OrdemServico_DeixarAlterarDataHora = dataHora_;
        TelasTeste::TearDown();
    }

    Datas datas;
    bool dataHora_ = false;
};

}  // namespace

TEST_F(DatasVazias, EachDateFieldStaysEmptyOnlyWhereItMay) {
    test::PercorreMenu(datas);
    for (const EntradaMenu& e : EntradasRelatorios()) {
        if (e.forma != FormaEntrada::Relatorio || !RelatorioDisponivel(e)) continue;
        SCOPED_TRACE(e.objeto);
        ui::guarded([&] { AbreRelatorio(e, nullptr); });
    }
    EXPECT_EQ(datas.foraDaTabela, QStringList());
    EXPECT_EQ(datas.falhas, QStringList());
    QStringList naoVistas;
    for (const auto& [chave, opcional] : kDatas())
        if (!datas.conferidas.contains(chave)) naoVistas << chave;
    EXPECT_EQ(naoVistas, QStringList());
}

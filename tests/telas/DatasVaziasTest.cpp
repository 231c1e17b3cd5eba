// Every date field of the screens the menu leads to, emptied by the clerk and left by Tab: one
// that may stay empty stays empty without a word; a required one is refused and gets back what
// it held.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <map>

#include "app/RegistraPrograma.h"
#include "core/controls/EditZk.h"
#include "platform/ui/Application.h"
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

    int message(ui::MessageKind kind, const QString& titulo, const QString& texto) override {
        textos_ << texto;
        return Passeio::message(kind, titulo, texto);
    }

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
    }

private:
    // What the field does with an empty text, in words.
    QString deixaVazia(QDialog& d, TEditZk& e) {
        const QString antes = QStringLiteral("15/03/2020");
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
        if (!disse && e.text().isEmpty()) return QStringLiteral("fica vazia");
        if (disse && e.text() == antes) return QStringLiteral("recusada");
        return QStringLiteral("fica \"%1\"%2")
            .arg(e.text(), disse ? QStringLiteral(" com a mensagem") : QString());
    }

    QStringList textos_;
};

class DatasVazias : public test::RegistroTeste {
protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        programa::RegistraPrograma();
        test::InsereDadosCompletos();
        anterior_ = ui::setDialogs(&datas);
    }
    void TearDown() override {
        ui::setDialogs(anterior_);
        LimpaRegistroTelas();
        relatorio::LimpaRotinas();
        RegistroTeste::TearDown();
    }

    Datas datas;
    ui::DialogSeam* anterior_ = nullptr;
};

}  // namespace

TEST_F(DatasVazias, EachDateFieldStaysEmptyOnlyWhereItMay) {
    for (const char* raiz : {"mCadastros", "mMovimentacaoEstoque", "mFaturamento", "mUtilitarios"})
        for (const EntradaMenu& e : EntradasMenu()) {
            const QString entrada = QString::fromLatin1(e.objeto);
            if (!TelaRegistrada(entrada) || !test::sob(e, raiz)) continue;
            SCOPED_TRACE(e.objeto);
            ui::guarded([&] { AbreTela(entrada, nullptr); });
        }
    EXPECT_EQ(datas.foraDaTabela, QStringList());
    EXPECT_EQ(datas.falhas, QStringList());
    QStringList naoVistas;
    for (const auto& [chave, opcional] : kDatas())
        if (!datas.conferidas.contains(chave)) naoVistas << chave;
    EXPECT_EQ(naoVistas, QStringList());
}

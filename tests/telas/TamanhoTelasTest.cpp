// Every screen fits the commonest laptop screen of the shops, 1366x768 less the taskbar, with the
// frame the window manager draws around it: what is long scrolls inside the window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>

#include "app/RegistraPrograma.h"
#include "documents/BlocoCheques.h"
#include "documents/BlocoPrazo.h"
#include "documents/DadosDocumento.h"
#include "finance/Telas.h"
#include "finance/cash_bank/uLancamentosManuais.h"
#include "finance/payables/uDadosContasPagar.h"
#include "finance/payables/uQuitaVariasContasPagar.h"
#include "finance/receivables/uDadosContasReceber.h"
#include "finance/receivables/uQuitaVariasContasReceber.h"
#include "kits/Telas.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/Atalhos.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/ScrollPanel.h"
#include "platform/ui/Teclas.h"
#include "purchasing/Telas.h"
#include "purchasing/invoicing/EscolhaFormaPedidoCompra.h"
#include "purchasing/invoicing/FaturamentoPedidoCompra.h"
#include "purchasing/invoicing/uFaturaPedidoCompra.h"
#include "registers/Telas.h"
#include "reports/dialogs/DialogoRelatorio.h"
#include "reports/road/Chaves.h"
#include "reports/sales_stock/Telas.h"
#include "sales/FinalizaVenda.h"
#include "sales/Telas.h"
#include "sales/UFormaPagamentoVenda.h"
#include "sales/uFinalizaVenda.h"
#include "service_orders/DialogoLinha.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "service_orders/Telas.h"
#include "service_orders/UFormaPagamentoOrdemServicos.h"
#include "service_orders/uFinalizaOrdemServicos.h"
#include "settings/TelasConfiguracoes.h"
#include "shell/MenuPrincipal.h"
#include "shell/RegistroTelas.h"
#include "shell/Telas.h"
#include "stock/telas/Telas.h"
#include "tests/registers/Registros.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/DadosCompletos.h"
#include "tests/support/PercorreTab.h"
#include "tests/support/TabNasGrades.h"
#include "tests/support/TamanhoTela.h"
#include "tests/telas/Passeio.h"

namespace {

class TamanhoTelas : public test::RegistroTeste {
protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        // What the program registers at start-up, so a new subsystem's screens are measured too.
        programa::RegistraPrograma();
    }
    void TearDown() override {
        LimpaRegistroTelas();
        relatorio::LimpaRotinas();
        RegistroTeste::TearDown();
    }
};

}  // namespace

// Each screen the menu opens, measured while it is shown; the dialogs it opens by itself as it
// shows are measured too.
TEST_F(TamanhoTelas, EveryMenuScreenFitsTheLaptopScreen) {
    QStringList grandes;
    int medidas = 0;
    std::function<void(QDialog&)> mede = [&](QDialog& d) {
        ++medidas;
        const QString f = test::NaoCabeNaTela(d.windowTitle(), d);
        if (!f.isEmpty()) grandes << f;
        dialogos.onModal(mede);
        d.reject();
    };
    for (const EntradaMenu& e : EntradasMenu()) {
        const QString entrada = QString::fromLatin1(e.objeto);
        if (!TelaRegistrada(entrada)) continue;
        SCOPED_TRACE(e.objeto);
        dialogos.handlers.clear();
        dialogos.onModal(mede);
        AbreTela(entrada, nullptr);
    }
    for (const EntradaMenu& e : EntradasRelatorios()) {
        if (e.forma != FormaEntrada::Relatorio || !RelatorioDisponivel(e)) continue;
        SCOPED_TRACE(e.objeto);
        dialogos.handlers.clear();
        dialogos.onModal(mede);
        AbreRelatorio(e, nullptr);
    }
    dialogos.handlers.clear();
    EXPECT_GE(medidas, 80);
    EXPECT_EQ(grandes, QStringList());
}

// The screens other screens open (finishing, invoicing, entry forms), as their layout makes them.
TEST_F(TamanhoTelas, ScreensOpenedFromOthersFitTheLaptopScreen) {
    std::vector<std::pair<QString, std::function<QDialog*()>>> telas = {
        {QStringLiteral("Forma de pagamento da compra"),
         [] { return new TfFormaPagamentoPedidoCompra; }},
        {QStringLiteral("Forma de pagamento da venda"), [] { return new TfFormaPagamentoVenda; }},
        {QStringLiteral("Forma de pagamento da O.S."),
         [] { return new TfFormaPagamentoOrdemServicos; }},
        {QStringLiteral("Conta a pagar"), [] { return new TfDadosContasPagar; }},
        {QStringLiteral("Conta a receber"), [] { return new TfDadosContasReceber; }},
        {QStringLiteral("Lançamento de caixa"), [] { return new TfDadosCaixa; }},
    };
    // The choosers and finishing windows have no title-bar buttons: the first three above.
    QSet<QString> semBotoes = {telas[0].first, telas[1].first, telas[2].first};
    // Every payment form each kind offers, in its finishing window.
    auto finalizacoes = [&]<class K>(const char* tipo, const finalizacao::Tipo& t) {
        for (const finalizacao::FormaPagamento& f : t.formas) {
            telas.push_back({QString::fromUtf8(tipo) + f.rotulo,
                             [forma = f.forma] { return finalizacao::NovaTela<K>(forma); }});
            semBotoes << telas.back().first;
        }
    };
    finalizacoes.operator()<TfFaturaPedidoCompra>("Faturar ", FaturamentoPedidoCompra());
    finalizacoes.operator()<TfFinalizaVenda>("Venda ", FinalizacaoVenda());
    finalizacoes.operator()<TfFinalizaOrdemServicos>("O.S. ", FinalizacaoOrdemServicos());
    QStringList grandes, comBotoes;
    for (const auto& [nome, cria] : telas) {
        std::unique_ptr<QDialog> d(cria());
        const QString f = test::NaoCabeNaTela(nome, *d);
        if (!f.isEmpty()) grandes << f;
        if (!semBotoes.contains(nome)) continue;
        // No button asked of the window manager; the form then keeps its size while shown, so
        // none maximises it either (openbox draws its buttons regardless).
        const Qt::WindowFlags w = d->windowFlags();
        if (!(w & Qt::CustomizeWindowHint) ||
            (w &
             (Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)))
            comBotoes << nome;
    }
    EXPECT_EQ(grandes, QStringList());
    EXPECT_EQ(comBotoes, QStringList());
}

// With the longest texts their columns hold, the settle screens' instalments show every column
// without scrolling sideways, the discount and addition the last.
TEST_F(TamanhoTelas, SettleScreensShowTheirLastColumnsWithLongTexts) {
    test::InsereDadosCompletos();
    const QString w80 = QString(80, u'W');
    for (const char* t : {"contas_receber SET valor_recebido", "contas_pagar SET valor_pago"})
        db::Query::execute(QStringLiteral("UPDATE %1 = 0, historico = :h, documento = :d, "
                                          "valor = 999999.99, situacao = 'A'")
                               .arg(QLatin1String(t)),
                           {{QStringLiteral("h"), w80}, {QStringLiteral("d"), QString(10, u'W')}});
    QStringList fora;
    const auto mede = [&](QDialog& d, const QString& nome) {
        d.show();
        QApplication::processEvents();
        test::fotografa(d, nome);
        for (const QString& c : test::ColunasForaDaBorda(d)) fora << nome + u' ' + c;
        d.hide();
    };
    const auto quita = [&](finance::TfQuitaVarias& q, const QString& nome) {
        q.show();
        test::ativaJanela(q, 2000);
        q.edCodPessoa->setFocus();
        q.edCodPessoa->setText(QStringLiteral("1"));
        q.edValor->setFocus();  // leaves the code: the instalments are listed
        ASSERT_EQ(q.DBGParcelas->model()->rowCount(), 2) << nome.toStdString();
        mede(q, nome);
    };
    TfQuitaVariasContasReceber receber;
    quita(receber, QStringLiteral("quita_varias_receber"));
    TfQuitaVariasContasPagar pagar;
    quita(pagar, QStringLiteral("quita_varias_pagar"));

    EXPECT_EQ(fora, QStringList());
}

namespace {

// The screens whose Tab keeps an order of its own, and why.
const struct {
    const char* classe;
    const char* porque;
} kTabPropria[] = {
    {"TfFinalizaDocumento",
     "the finishing windows read in columns, and the purchase's plan "
     "puts its fields before their buttons, as their tests pin"},
};

// The walk: each screen shown is measured; in each form walked Tab goes round it as it shows
// (left to right, top to bottom), and from each grid Tab, Shift+Tab and Ctrl+Tab leave the grid
// and Tab reaches every button.
// What the clerk reads of a form's keys (a button's "F2 - …", a field's hint "F5 - Busca …")
// against what its declarations make the keys do: a key named that nothing declares (it would do
// nothing, or something else), a key that acts where no caption or hint names it (a line removed
// with no word on the screen), a "Fechar" that Esc does not press.
QList<int> TeclasNomeadas(const QString& texto) {
    static const QRegularExpression tecla(
        QStringLiteral("(?:^|\\n|\\||<br>|<p>)\\s*F(\\d{1,2}) ?-"));
    QList<int> k;
    for (auto m = tecla.globalMatch(texto); m.hasNext();)
        k << Qt::Key_F1 + m.next().captured(1).toInt() - 1;
    return k;
}

// The keys a hint still names once the lines its field's declarations made are taken out: a key
// written by hand ("Pressione F7 para …", "<br>F5 - Busca …" beside an F5 declared without words).
QList<int> TeclasAMao(const QWidget& w, QString dica) {
    for (const QString& l : ui::dicasDasTeclas(w)) {
        dica.remove(l);
        dica.remove(l.toHtmlEscaped());
    }
    static const QRegularExpression tecla(QStringLiteral("\\bF(1[0-2]|[1-9])\\b"));
    QList<int> k;
    for (auto m = tecla.globalMatch(dica); m.hasNext();)
        k << Qt::Key_F1 + m.next().captured(1).toInt() - 1;
    return k;
}

QStringList TeclasEmDesacordo(const QDialog& d) {
    QStringList erros;
    const auto diz = [&erros](const QWidget* w, int k, const char* o) {
        erros << w->objectName() + QLatin1Char(' ') +
                     (k ? ui::nomeDaTecla(k) + QLatin1Char(' ') : QString()) + QString::fromUtf8(o);
    };
    const auto declarada = [&d](int k) {
        for (const QAbstractButton* b : d.findChildren<QAbstractButton*>())
            if (b->window() == &d && ui::teclaDoBotao(*b) == k) return true;
        return false;
    };
    for (const QWidget* w : d.findChildren<QWidget*>()) {
        if (w->window() != &d) continue;
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            // A button the form hides takes no key, whatever its caption.
            if (!b->isVisibleTo(&d)) continue;
            const QString texto = ui::semAtalho(b->text());
            const int k = ui::teclaDoBotao(*b);
            const QList<int> nomeadas = TeclasNomeadas(texto);
            if (k >= Qt::Key_F1 && k <= Qt::Key_F12 && !nomeadas.contains(k))
                diz(b, k, "sem palavra");
            for (int n : nomeadas)
                if (n != k) diz(b, n, "sem declaração");
            if (texto == QLatin1String("Fechar") && k != Qt::Key_Escape) diz(b, 0, "sem Esc");
            continue;
        }
        const QString dica = w->toolTip();
        // "Título|texto|0" is a hint to be shown as one (TfHintPadrao), never read as it is.
        if (dica.contains(u'|')) diz(w, 0, "com a dica crua");
        for (int n : TeclasNomeadas(dica))
            if (!ui::campoTemTecla(*w, n) && !declarada(n)) diz(w, n, "sem declaração");
        for (int n : TeclasAMao(*w, dica)) diz(w, n, "à mão");
        // On the documents and their line dialogs every key of a field the clerk can type in is
        // in its hint. (Elsewhere lists and filters still have keys no hint names.)
        if (!dynamic_cast<const TfDadosDocumento*>(&d) &&
            !dynamic_cast<const TfDialogoLinhaOrdem*>(&d))
            continue;
        const auto* e = qobject_cast<const QLineEdit*>(w);
        if (!w->isVisibleTo(&d) || !w->isEnabled() || (e && e->isReadOnly())) continue;
        const QStringList linhas = ui::dicasDasTeclas(*w);
        for (int k = Qt::Key_F1; k <= Qt::Key_F12; ++k) {
            if (!ui::campoTemTecla(*w, k)) continue;
            const QString nome = ui::nomeDaTecla(k) + QStringLiteral(" - ");
            const auto linha = std::find_if(linhas.begin(), linhas.end(),
                                            [&](const QString& l) { return l.startsWith(nome); });
            if (linha == linhas.end() || !dica.contains(*linha)) diz(w, k, "sem dica");
        }
    }
    return erros;
}

class Passeio : public test::Passeio {
public:
    QStringList grandes, presas, foraDaBorda, foraDeOrdem, teclas;
    int comGrade = 0;  // forms walked that hold a grid

protected:
    void aoMostrar(QDialog& d, const QString& classe) override {
        const QString f = test::NaoCabeNaTela(d.windowTitle(), d);
        if (!f.isEmpty() && !grandes.contains(f)) grandes << f;
        for (const QString& c : test::ColunasForaDaBorda(d))
            if (const QString l = classe + u' ' + c; !foraDaBorda.contains(l)) foraDaBorda << l;
    }
    void aoPercorrer(QDialog& d, const QString& nome) override {
        test::fotografa(d, QString(nome).replace(u'/', u'-'));
        if (std::none_of(std::begin(kTabPropria), std::end(kTabPropria),
                         [&](const auto& p) { return d.inherits(p.classe); }))
            if (const QStringList v = test::ForaDaOrdemDaTela(d); !v.isEmpty())
                foraDeOrdem << nome + QStringLiteral(": ") + v.join(QStringLiteral(", "));
        for (const QString& p : test::GradesPrendemTab(d)) presas << nome + QLatin1Char(' ') + p;
        for (const QString& t : TeclasEmDesacordo(d)) teclas << nome + QLatin1Char(' ') + t;
        if (d.findChild<QAbstractItemView*>()) ++comGrade;
    }
};

class TodasTelas : public TamanhoTelas {
protected:
    void SetUp() override {
        TamanhoTelas::SetUp();
        test::InsereDadosCompletos();
        anterior_ = ui::setDialogs(&passeio);
    }
    void TearDown() override {
        ui::setDialogs(anterior_);
        TamanhoTelas::TearDown();
    }

    // Every screen of the menu entries under `raiz`, walked.
    void caminha(const char* raiz) {
        for (const EntradaMenu& e : EntradasMenu()) {
            const QString entrada = QString::fromLatin1(e.objeto);
            if (!TelaRegistrada(entrada) || !sob(e, raiz)) continue;
            SCOPED_TRACE(e.objeto);
            ui::guarded([&] { AbreTela(entrada, nullptr); });
        }
        confere(raiz);
    }

    void confere(const char* raiz) {
        std::cout << raiz << ": " << passeio.vistas.size() << " formulários percorridos, "
                  << passeio.comGrade << " com grade\n";
        for (const QString& v : passeio.vistas) std::cout << "  " << v.toStdString() << "\n";
        EXPECT_EQ(passeio.grandes, QStringList());
        EXPECT_EQ(passeio.presas, QStringList());
        EXPECT_EQ(passeio.foraDaBorda, QStringList());
        EXPECT_EQ(passeio.foraDeOrdem, QStringList());
        EXPECT_EQ(passeio.teclas, QStringList());
    }

    static bool sob(const EntradaMenu& e, const char* raiz) {
        for (const EntradaMenu* x = &e; x;
             x = *x->pai ? EntradaMenuPorNome(QLatin1StringView(x->pai)) : nullptr)
            if (qstrcmp(x->objeto, raiz) == 0) return true;
        return false;
    }

    Passeio passeio;
    ui::DialogSeam* anterior_ = nullptr;
};

}  // namespace

// The lists, entry forms, pickers and finishing forms reached from the menu and from each other.
TEST_F(TodasTelas, Cadastros) {
    caminha("mCadastros");
}

TEST_F(TodasTelas, MovimentacaoDeEstoque) {
    caminha("mMovimentacaoEstoque");
}

TEST_F(TodasTelas, Faturamento) {
    caminha("mFaturamento");
}

TEST_F(TodasTelas, Utilitarios) {
    caminha("mUtilitarios");
}

// The report dialogs every report entry shows, and the pickers they open.
TEST_F(TodasTelas, Relatorios) {
    for (const EntradaMenu& e : EntradasRelatorios()) {
        if (e.forma != FormaEntrada::Relatorio || !RelatorioDisponivel(e)) continue;
        SCOPED_TRACE(e.objeto);
        ui::guarded([&] { AbreRelatorio(e, nullptr); });
    }
    confere("Relatórios");
}

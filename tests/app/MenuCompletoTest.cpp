// One walk of the whole main menu and toolbar, as the administrator, over one database with rows
// for every report family: every entry is enabled and opens its screen, dialog or print prompt;
// every report entry, confirmed in its dialog, ends in pages or in its empty-period message.
// Everything is bound by the program's own registration routine, as at start-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QMenu>
#include <QSet>
#include <algorithm>
#include <iostream>
#include <map>
#include <memory>

#include "app/RegistraPrograma.h"
#include "core/ambiente/Sessao.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "platform/db/Query.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/AbreUrl.h"
#include "platform/ui/Atalhos.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LookupCombo.h"
#include "reports/dialogs/DialogoRelatorio.h"
#include "reports/road/Chaves.h"
#include "reports/sales_stock/uDatas.h"
#include "shell/DmConfiguracoes.h"
#include "shell/MenuPrincipal.h"
#include "shell/RegistroTelas.h"
#include "shell/uPrincipal.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/DadosCompletos.h"
#include "tests/support/SchemaDatabase.h"

namespace {

QString L(const char* s) {
    return QString::fromUtf8(s);
}

// What one entry did.
struct Passo {
    QStringList modais;  // classes shown modally, in order
    QStringList mensagens;
    bool erro = false;  // a message of the error kind
    int previas = 0, paginas = 0;
    QString falha;
};

// The walk's own dialog seam: a report dialog is filled with the fixture's period, codes and
// choices and confirmed; a preview is counted and closed; every other dialog is shown and closed.
class Caminhada : public ui::DialogSeam {
public:
    Passo passo;
    bool confirma = false;  // fill and confirm the first dialog (a report entry's)

    int message(ui::MessageKind kind, const QString&, const QString& text) override {
        passo.mensagens << text;
        if (kind == ui::MessageKind::Error) passo.erro = true;
        return kind == ui::MessageKind::Question ? ui::mrYes : ui::mrOk;
    }

    int execModal(QDialog& d) override {
        // The period dialogs are one class built from a declaration per member: by its member.
        auto* membro = qobject_cast<dialogos::TfDialogoRelatorio*>(&d);
        passo.modais << (membro ? relatorio::ClasseDialogo(membro->declaracao().dialogo)
                                : QString::fromLatin1(d.metaObject()->className()));
        if (auto* p = qobject_cast<report::PreviewDialog*>(&d)) {
            ++passo.previas;
            passo.paginas += p->report().pageCount();
            return ui::mrCancel;
        }
        const bool primeiro = passo.modais.size() == 1;
        d.setResult(0);
        d.show();
        QApplication::processEvents();
        if (primeiro && confirma && d.isVisible()) preencheEConfirma(d);
        // Hidden, not rejected: the database settings' "Fechar" reconnects to the folder of
        // Config.ini, which the walk's temporary database is not.
        if (d.isVisible()) d.hide();
        QApplication::processEvents();
        return d.result();
    }

private:
    static void escolhe(ui::LookupCombo* cb) {
        if (!cb || cb->currentKey() > 0) return;
        for (int i = 0; i < cb->count(); ++i) {
            cb->setCurrentIndex(i);
            if (cb->currentKey() > 0) return;
        }
    }

    void preencheEConfirma(QDialog& d) {
        if (auto* datas = qobject_cast<TfDatas*>(&d)) {
            datas->edDataInicial->setText(QStringLiteral("01/01/2026"));
            datas->edDataFinal->setText(QStringLiteral("31/12/2026"));
            datas->btnConfirmar->click();
            return;
        }
        auto* r = qobject_cast<dialogos::TfDialogoRelatorio*>(&d);
        if (!r) return;
        if (r->edDataInicial) {
            r->edDataInicial->setText(QStringLiteral("01/01/2026"));
            r->edDataFinal->setText(QStringLiteral("31/12/2026"));
        }
        escolhe(r->cbGrupo);
        if (r->cbSubgrupo) {
            // Leaving the group combo reloads its subgroups.
            QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(r->cbGrupo, &sai);
            escolhe(r->cbSubgrupo);
        }
        if (r->edCodigo) r->edCodigo->setText(QStringLiteral("1"));
        if (r->edTexto)
            r->edTexto->setText(r->declaracao().texto->maiusculas ? L("SÃO PAULO")
                                                                  : QStringLiteral("NF1"));
        if (r->cbCampoOS) r->cbCampoOS->setCurrentIndex(0);
        if (r->edCampoOS) r->edCampoOS->setText(QStringLiteral("AZUL"));
        if (r->cbMes) r->cbMes->setCurrentIndex(11);
        if (r->contas && r->contas->contaAtual() < 1 && r->contas->combo->count() > 0)
            r->contas->combo->setCurrentIndex(0);
        r->btnConfirmar->click();
    }
};

// The refusals a report dialog answers a Confirmar it cannot run with.
QSet<QString> recusas() {
    QSet<QString> s{L("Escolha uma conta para emitir o relório."),
                    L("O número de dias precisa ser maior que 0.")};
    for (const dialogos::Declaracao& d : dialogos::Membros()) {
        if (d.codigo) s << d.codigo->tipo->vazio << d.codigo->tipo->naoCadastrado;
        if (d.combo) s << d.combo->vazio;
        if (d.subgrupo) s << d.subgrupo->subgrupo.vazio << d.subgrupo->semGrupo;
        if (d.texto) s << d.texto->vazio;
        if (d.documento)
            s << d.documento->vazio << d.documento->naoEncontrado << d.documento->naoFinalizado;
    }
    s.remove(QString());
    return s;
}

// The path of captions above an entry, "Relatórios > Vendas".
QString caminho(const EntradaMenu& e) {
    QStringList l;
    for (const EntradaMenu* x = &e; x;
         x = *x->pai ? EntradaMenuPorNome(QLatin1StringView(x->pai)) : nullptr)
        l.prepend(L(x->texto).trimmed());
    return l.join(QStringLiteral(" > "));
}

bool sob(const EntradaMenu& e, const QString& raiz) {
    for (const EntradaMenu* x = &e; x;
         x = *x->pai ? EntradaMenuPorNome(QLatin1StringView(x->pai)) : nullptr)
        if (QLatin1StringView(x->objeto) == raiz) return true;
    return false;
}

bool ehRelatorio(FormaEntrada f) {
    return f == FormaEntrada::Relatorio || f == FormaEntrada::RelatorioDireto ||
           f == FormaEntrada::NoLugar;
}

// Entries whose action leaves the test's reach, with the reason.
const std::map<QString, QString>& naoConduzidas() {
    static const std::map<QString, QString> m{
        {QStringLiteral("mAtualizacoesUpgrade"),
         L("procura a versão nova no servidor de atualizações, pela rede")},
    };
    return m;
}

struct Contagem {
    int entradas = 0, habilitadas = 0, telas = 0, paginas = 0, vazias = 0, janela = 0;
    QStringList falhas, fora;
};

class MenuCompleto : public testing::Test {
protected:
    static void SetUpTestSuite() {
        banco_ = std::make_unique<test::SchemaDatabase>();
        test::InsereDadosCompletos();
        CarregaConfiguracoesAmbiente();
        AmbSessao().AMB_Login = ChaveLogin::Ligado;
        AmbSessao().AMB_IdPerfilUsuario = 1;
        programa::RegistraPrograma();
    }
    static void TearDownTestSuite() {
        LimpaRegistroTelas();
        relatorio::LimpaRotinas();
        test::ReiniciaAmbiente();
        banco_.reset();
    }
    void SetUp() override {
        ui::clearTerminationRequest();
        anterior_ = ui::setDialogs(&seam_);
        abridor_ = ui::setAbreUrl([this](const QUrl& u) {
            urls_ << u.toString();
            return true;
        });
        janela_ = std::make_unique<TfPrincipal>();
        janela_->Menu->SetaPermissoesMenu();
        janela_->Menu->AtualizaDisponibilidade();
    }
    void TearDown() override {
        janela_.reset();
        ui::setAbreUrl(abridor_);
        ui::setDialogs(anterior_);
        ui::clearTerminationRequest();
    }

    // Drives one entry (or toolbar button) and judges what it did.
    // A toolbar button has no entry of its own: `alvo` is the entry whose screen it opens.
    void conduz(const QString& nome, const EntradaMenu* e, Contagem& c,
                const EntradaMenu* alvo = nullptr) {
        QAction* a = janela_->Menu->acao(nome);
        const QString rotulo =
            e ? caminho(*e) : QStringLiteral("Barra > ") + ui::semAtalho(a->text());
        ++c.entradas;
        if (!a->isEnabled() || !a->isVisible()) {
            c.falhas << rotulo + L(": desabilitada");
            return;
        }
        ++c.habilitadas;
        if (auto f = naoConduzidas().find(nome); f != naoConduzidas().end()) {
            c.fora << rotulo + L(": ") + f->second;
            return;
        }
        seam_.passo = {};
        seam_.confirma = e && e->forma == FormaEntrada::Relatorio;
        urls_.clear();
        if (nome == QLatin1String("Sair1") || nome == QLatin1String("btnFechar")) {
            janela_->show();
            a->trigger();
            if (janela_->isVisible() || !ui::terminationRequested())
                c.falhas << rotulo + L(": a janela principal não fechou");
            else
                ++c.janela;
            ui::clearTerminationRequest();
            return;
        }
        try {
            a->trigger();
        } catch (const std::exception& x) {
            c.falhas << rotulo + L(": exceção ") + QString::fromUtf8(x.what());
            return;
        }
        const Passo& p = seam_.passo;
        for (const QString& m : p.mensagens)
            if (m.contains(L("não registrado"))) {
                c.falhas << rotulo + L(": ") + m;
                return;
            }
        if (p.erro) {
            c.falhas << rotulo + L(": erro ") + p.mensagens.join(QStringLiteral(" | "));
            return;
        }
        if (!urls_.isEmpty()) {
            ++c.janela;
            return;
        }
        if (e && ehRelatorio(e->forma)) {
            julgaRelatorio(rotulo, *e, p, c);
            return;
        }
        // A screen, a print prompt or a dialog of the main window.
        if (p.modais.isEmpty()) {
            c.falhas << rotulo + L(": nada abriu");
            return;
        }
        if (!alvo) alvo = e;
        const QString esperada = alvo ? L(alvo->tela) : QString();
        if (!esperada.isEmpty() && p.modais.front() != esperada) {
            c.falhas << rotulo + L(": abriu ") + p.modais.front() + L(" em vez de ") + esperada;
            return;
        }
        ++c.telas;
    }

    void julgaRelatorio(const QString& rotulo, const EntradaMenu& e, const Passo& p, Contagem& c) {
        if (e.forma == FormaEntrada::Relatorio &&
            (p.modais.isEmpty() || p.modais.front() != L(e.tela))) {
            c.falhas << rotulo + L(": o diálogo ") + L(e.tela) + L(" não abriu");
            return;
        }
        if (p.previas > 0) {
            if (p.paginas > 0)
                ++c.paginas;
            else
                c.falhas << rotulo + L(": prévia sem páginas");
            return;
        }
        static const QSet<QString> recusadas = recusas();
        for (const QString& m : p.mensagens)
            if (recusadas.contains(m)) {
                c.falhas << rotulo + L(": recusado: ") + m;
                return;
            }
        if (p.mensagens.isEmpty()) {
            c.falhas << rotulo + L(": nem prévia nem mensagem");
            return;
        }
        ++c.vazias;
        vazias_ << rotulo + L(": ") + p.mensagens.join(QStringLiteral(" | "));
    }

    // Every entry under each root, then the counts per root and the empty-period messages.
    void caminha(const QStringList& raizes) {
        for (const QString& raiz : raizes) {
            Contagem c;
            for (const EntradaMenu& e : EntradasMenu())
                if (e.forma != FormaEntrada::Submenu && sob(e, raiz)) conduz(L(e.objeto), &e, c);
            relata(caminho(*EntradaMenuPorNome(raiz)), c);
        }
        for (const QString& v : vazias_) std::cout << "  vazio: " << v.toStdString() << "\n";
    }

    void relata(const QString& menu, const Contagem& c) {
        std::cout << menu.toStdString() << ": " << c.entradas << " entradas, " << c.habilitadas
                  << " habilitadas, " << c.telas << " telas/diálogos, " << c.paginas
                  << " com páginas, " << c.vazias << " com a mensagem de período vazio, "
                  << c.janela << " ações da janela, " << c.fora.size() << " não conduzidas, "
                  << c.falhas.size() << " falhas\n";
        for (const QString& f : c.fora) std::cout << "  não conduzida: " << f.toStdString() << "\n";
        for (const QString& f : c.falhas) ADD_FAILURE() << f.toStdString();
        EXPECT_EQ(c.entradas, c.habilitadas) << menu.toStdString();
    }

    static inline std::unique_ptr<test::SchemaDatabase> banco_;
    Caminhada seam_;
    ui::DialogSeam* anterior_ = nullptr;
    std::function<bool(const QUrl&)> abridor_;
    std::unique_ptr<TfPrincipal> janela_;
    QStringList urls_, vazias_;
};

// The report submenus, in groups that each run in well under the suite's time-out.
const std::vector<QStringList> kGruposRelatorios = {
    {"mRelVendas", "mRelItensEstoque", "mRelMovimentacoesEstoque", "mRelatoriosListasPrecos",
     "mRelatoriosClientes", "mRelatoriosFornecedores", "mRelatoriosAgendamentosVisitas",
     "mRelatoriosServicos", "mEtiquetasCodigoBarras"},
    {"mRelOrdensServicos", "mRelOrcamentosOrdensServicos"},
    {"mRelChequesRecebidos", "mRelChequesEmitidos", "mRelCaixa", "mRelLancamentosContasBancarias",
     "mRelatoriosPagamentosVendedores", "mRelatoriosComissoes", "mRelatoriosLancamentosCartoes",
     "mRelatoriosFluxoCaixa"},
    {"mRelContasPagar", "mRelContasReceber"},
    {"mRelatoriosPedidosCompras", "mRelatoriosOrcamentosVendas", "mRelatoriosVendasConsignadas",
     "mGraficos"},
};

}  // namespace

TEST_F(MenuCompleto, Cadastros) {
    caminha({QStringLiteral("mCadastros")});
}

TEST_F(MenuCompleto, MovimentacaoDeEstoque) {
    caminha({QStringLiteral("mMovimentacaoEstoque")});
}

TEST_F(MenuCompleto, Faturamento) {
    caminha({QStringLiteral("mFaturamento")});
}

TEST_F(MenuCompleto, UtilitariosAjudaESair) {
    caminha({QStringLiteral("mUtilitarios"), QStringLiteral("Ajuda1"), QStringLiteral("Sair1")});
}

TEST_F(MenuCompleto, BarraDeBotoes) {
    Contagem c;
    for (const BotaoToolBar& b : BotoesToolBar())
        conduz(L(b.botao), nullptr, c, EntradaMenuPorNome(L(b.entrada)));
    relata(QStringLiteral("Barra de botões"), c);
    EXPECT_EQ(c.entradas, 17);
}

// Every second-level report menu is in exactly one of the groups below.
TEST_F(MenuCompleto, GruposCobremTodoORelatorios) {
    QStringList todos;
    for (const QStringList& g : kGruposRelatorios) todos << g;
    QStringList doMenu;
    for (const EntradaMenu& e : EntradasMenu())
        if (QLatin1StringView(e.pai) == QLatin1StringView("mRelatorios")) doMenu << L(e.objeto);
    std::sort(todos.begin(), todos.end());
    std::sort(doMenu.begin(), doMenu.end());
    EXPECT_EQ(todos, doMenu);
}

TEST_F(MenuCompleto, RelatoriosVendasEstoqueECadastros) {
    caminha(kGruposRelatorios[0]);
}

TEST_F(MenuCompleto, RelatoriosOrdensServicos) {
    caminha(kGruposRelatorios[1]);
}

TEST_F(MenuCompleto, RelatoriosChequesCaixaComissoesECartoes) {
    caminha(kGruposRelatorios[2]);
}

TEST_F(MenuCompleto, RelatoriosContasAPagarEAReceber) {
    caminha(kGruposRelatorios[3]);
}

TEST_F(MenuCompleto, RelatoriosComprasOrcamentosConsignacoesEGraficos) {
    caminha(kGruposRelatorios[4]);
}

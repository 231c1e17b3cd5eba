#include "core/cadastro/uManutCadastro.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/Anotacoes.h"
#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/Recusa.h"
#include "core/ambiente/Listas.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/cadastro/uDadosCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/RadioButtonZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/LinkState.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/Waiting.h"
#include "platform/report/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EsperaBanco.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/Teclas.h"

namespace cadastro {

namespace {

// A list whose columns need more than its window widens, up to the laptop's screen or the
// narrower one it opens on, before its widest text columns narrow.
void alarga(QWidget& janela, const ui::DbGrid& grade) {
    const int largura = ui::espacoNaTela(janela).width() - 2 * 4;  // less the window's borders
    if (janela.layout()) janela.layout()->activate();
    const int falta = grade.neededWidth() - grade.width();
    if (falta <= 0 || janela.width() >= largura) return;
    janela.resize(std::min(janela.width() + falta, largura), janela.height());
}

// How often a read on the connection's return looks again for the windows over the list.
constexpr int kOlhaDeNovoMs = 250;

const QString kSoNumeros = QStringLiteral(
    "O código deve ser digitado somente com números, digite o código e tente novamente.");

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}

}  // namespace

db::Value ParametroFiltro(Parametro tipo, const QString& texto, bool& limpa) {
    switch (tipo) {
        case Parametro::Inteiro: {
            bool ok = false;
            const qint64 n = texto.trimmed().toLongLong(&ok);
            limpa = !ok;
            return ok ? n : qint64(-1);
        }
        case Parametro::Contem: return core::PadraoContem(texto);
        case Parametro::Exato: return texto;
        case Parametro::Digitos: return core::ExtraiDigitos(texto);
        case Parametro::Alfanumericos: return core::ExtraiAlfanumericos(texto);
    }
    return {};
}

QString CondicaoFiltro(const QString& condicao, Parametro tipo) {
    if (tipo != Parametro::Contem) return condicao;
    return condicao + core::kEscapeLike;
}

TfManutCadastro::TfManutCadastro(const Definicao& definicao, db::DataSet* lista,
                                 TfDadosCadastro* entrada, QWidget* parent)
    : ui::FormBase(parent), def_(definicao), ds_(lista), entrada_(entrada) {
    setWindowTitle(TextosDe(def_).tituloLista);
    // Filters, searches and buttons are made in one order and laid out, moved and added to in
    // others: Tab follows the screen as it stands.
    setTabFollowsLayout();
    setAbreSemServidor();  // its rows are kept and said to be old, read again once it is back
    if (entrada_) {
        entrada_->setParent(this, entrada_->windowFlags() | Qt::Window);
        entrada_->ganchosTela.aposGravar = [this](ModoEntrada m, const Registro& r) {
            aposGravar(m, r);
        };
        if (def_.lista.recarregaAposFalha)
            entrada_->ganchosTela.aposFalhar = [this] { releAposFalha(); };
    }

    auto* lay = layout_ = new QVBoxLayout(this);
    if (def_.periodo) {
        periodo = new PainelPeriodo(*def_.periodo, this);
        btnFiltrar = periodo->linhas.front().filtrar;
        btnMostrarTodos = periodo->mostrarTodos;
        connect(periodo, &PainelPeriodo::pedido, this, &TfManutCadastro::filtra);
        connect(periodo, &PainelPeriodo::mudou, this, [this] { filtra(ultimo_); });
        lay->addWidget(periodo);
    } else {
        edFiltro = new TEditZk(this);
        edFiltro->setObjectName(QStringLiteral("edFiltro"));
        edFiltro->setProperty("NomeCampo", QStringLiteral("Filtro"));  // its group's title
        ForcaCaixaAlta(edFiltro);
        btnFiltrar = botao(this, "btnFiltrar", QStringLiteral("Filtrar"));
        btnMostrarTodos = botao(this, "btnMostrarTodos", QStringLiteral("Mostrar Todos"));
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(btnFiltrar),
                                   static_cast<QAbstractButton*>(btnMostrarTodos)})
            ui::soLe(*b);
        auto* filtro = new QGroupBox(QStringLiteral("Filtro"), this);
        auto* fl = new QHBoxLayout(filtro);
        auto* topo = new QHBoxLayout;
        if (def_.filtros.size() > 1) {
            // The choices in a group of their own, so that the edit keeps its width beside them.
            auto* filtrarPor = new QGroupBox(QStringLiteral("Filtrar por"), this);
            auto* rl = new QHBoxLayout(filtrarPor);
            for (const Filtro& f : def_.filtros) {
                radios.push_back(new TRadioButtonZk(f.rotulo, filtrarPor));
                rl->addWidget(radios.back());
            }
            if (def_.lista.filtrosAoLado)
                topo->addWidget(filtrarPor);
            else {
                rl->addStretch();
                lay->addWidget(filtrarPor);
            }
        }
        fl->addWidget(edFiltro, 1);
        fl->addWidget(btnFiltrar);
        fl->addWidget(btnMostrarTodos);
        topo->addWidget(filtro, 1);
        lay->addLayout(topo);
        connect(edFiltro, &QLineEdit::returnPressed, btnFiltrar, &QPushButton::click);
        connect(btnFiltrar, &QPushButton::clicked, this, [this] { Filtrar(false); });
        connect(btnMostrarTodos, &QPushButton::clicked, this, [this] {
            if (def_.lista.mostrarTodosLimpaFiltro) edFiltro->clear();
            Filtrar(true);
        });
    }

    grid = new ui::DbGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    QStringList campos;
    for (const Coluna& c : def_.colunas) campos << c.campo;
    grid->setDataSet(ds_, campos);
    for (const Coluna& c : def_.colunas) {
        if (!c.titulo.isEmpty()) grid->setColumnTitle(c.campo, c.titulo);
        if (c.largura > 0) grid->setColumnWidthFor(c.campo, c.largura);
    }
    if (!def_.colunaSituacao.isEmpty()) {
        grid->setRowForeground([this](const db::RowRef& r) {
            return def_.situacoesVermelhas.contains(r[def_.colunaSituacao].toString())
                       ? QColor(Qt::red)
                       : QColor();
        });
    }

    if (def_.periodo && !def_.periodo->cores.empty()) {
        grid->setRowForeground([this](const db::RowRef& r) {
            const QString letra = r[def_.periodo->colunaCor].toString().trimmed();
            for (const CorSituacao& c : def_.periodo->cores)
                if (c.letra == letra) return c.cor;
            return QColor();
        });
    }
    if (def_.periodo && !def_.periodo->ordemBanco.empty()) {
        grid->setTitleClickSorts(false);
        connect(grid, &ui::DbGrid::titleClicked, this, &TfManutCadastro::ordenaPor);
    }
    lay->addWidget(grid, 1);
    rodape_ = new QHBoxLayout;
    lay->addLayout(rodape_);
    if (!def_.totais.empty()) {
        auto* tl = rodape_;
        tl->addStretch();
        for (const Total& t : def_.totais) {
            auto* l = new QLabel(this);
            l->setObjectName(t.objeto);
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
            tl->addWidget(l);
            totais.push_back(l);
        }
    }

    btnNovo = botao(this, "btnNovo", def_.rotuloNovo);
    btnAlterar = botao(this, "btnAlterar", QStringLiteral("Alterar"));
    if (def_.lista.temConsultar)
        btnConsultar = botao(this, "btnConsultar", QStringLiteral("Consultar"));
    btnExcluir = botao(this, "btnExcluir", def_.rotuloExcluir);
    if (def_.lista.temSelecionar)
        btnSelecionar = botao(this, "btnSelecionar", QStringLiteral("&Selecionar"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);
    auto* botoes = botoes_ = new QHBoxLayout;
    for (TBitBtnZk* b : {btnNovo, btnAlterar, btnConsultar, btnExcluir, btnSelecionar})
        if (b) botoes->addWidget(b);
    btnAlterar->setVisible(def_.lista.temAlterar && !def_.lista.soConsulta);
    for (TBitBtnZk* b : {btnNovo, btnConsultar, btnExcluir})
        if (b && def_.lista.soConsulta) b->hide();
    if (!def_.lista.temNovo) btnNovo->hide();
    botoes->addStretch();
    botoes->addWidget(btnFechar);

    lbDesatualizada = new QLabel(this);
    lbDesatualizada->setObjectName(QStringLiteral("lbDesatualizada"));
    lbDesatualizada->setWordWrap(true);
    lbDesatualizada->hide();
    lay->addWidget(lbDesatualizada);
    lay->addLayout(botoes);
    int largura = 60;
    for (const Coluna& c : def_.colunas) largura += c.largura > 0 ? c.largura : 100;
    resize(std::clamp(largura, 720, 1240), 480);

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    if (btnConsultar)
        connect(btnConsultar, &QPushButton::clicked, this, [this] { btnConsultarClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    if (btnSelecionar)
        connect(btnSelecionar, &QPushButton::clicked, this, [this] { btnSelecionarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    db::watchLinkState(db::Connection::instance(), this, [this](db::LinkState estado) {
        if (!desatualizada_) return;
        if (estado == db::LinkState::Up) return leAoVoltar();
        marcaDesatualizada(estado == db::LinkState::Lost ? Motivo::ServidorPerdido
                                                         : Motivo::SenhaRecusada);
    });
}

void TfManutCadastro::abre() {
    preparaManutencao();
    showModal();
}

void TfManutCadastro::preparaManutencao() {
    modo = ModoLista::Manutencao;
    Modulo.clear();
}

std::optional<QString> TfManutCadastro::busca(const QString& chave, bool declarado) {
    modo = ModoLista::Busca;
    Modulo = chave;
    escolhido_.reset();
    showModal();
    modo = ModoLista::Manutencao;  // a later opening from the menu is never a stale picker
    if (declarado || def_.chavesBusca.contains(chave)) return escolhido_;
    if (escolhido_)
        qCWarning(lcCadastros).noquote()
            << core::Onde(this, QStringLiteral("busca"))
            << "- o código escolhido não volta a quem chamou: chave não declarada" << chave;
    return std::nullopt;
}

void TfManutCadastro::formShow() {
    // The filters take this showing's opening values before anything reads: a showing the
    // server cuts on any read leaves them as the clerk would see them read, and the read on the
    // connection's return reads whole with them.
    preparaFiltros();
    mostraPorLer_ = true;
    // The register's own reads on the way (a chooser's list) are the list's as much as its
    // rows: a server lost on any of them leaves the list what it was, said to be old, and read
    // again whole once the server is back.
    try {
        if (ganchosTela.podeMostrar && !ganchosTela.podeMostrar()) {
            fecharAoMostrar();
            return;
        }
        if (ganchosTela.antesDeMostrar) ganchosTela.antesDeMostrar();
        leAoMostrar();
    } catch (const std::exception& e) {
        const std::optional<Motivo> motivo = motivoDe(std::current_exception());
        if (motivo) marcaDesatualizada(*motivo);
        if (motivo != Motivo::ServidorPerdido && motivo != Motivo::SenhaRecusada) throw;
        // The form's own box would say only that the server went: this one says what could
        // not be done and what the list now shows.
        naoAbriu(*motivo, e);
        return;
    }
    alarga(*this, *grid);
    if (ganchosTela.aposMostrar) ganchosTela.aposMostrar();
}

void TfManutCadastro::naoAbriu(Motivo motivo, const std::exception& e) {
    const QString lista =
        QStringLiteral("a lista \"") + TextosDe(def_).tituloLista + QStringLiteral("\"");
    const bool lidaAntes = ds_->isActive();
    const QString oQueMostra =
        lidaAntes ? QStringLiteral("ela mostra o que foi lido antes e é lida de novo assim que ")
                  : QStringLiteral("ela é lida assim que ");
    QString texto;
    if (motivo == Motivo::SenhaRecusada) {
        texto = ui::textoSenhaRecusada(QStringLiteral(": ") + lista +
                                       QStringLiteral(" não pôde ser lida; ") + oQueMostra +
                                       QStringLiteral("a nova senha for aceita."));
    } else {
        texto = QStringLiteral("Não foi possível ler ") + lista +
                QStringLiteral(": a conexão com o servidor do banco de dados foi perdida. ") +
                oQueMostra.left(1).toUpper() + oQueMostra.mid(1) +
                QStringLiteral(
                    "o servidor voltar: aguarde (verifique a rede e se o servidor está ligado), "
                    "o programa se reconecta sozinho.");
    }
    core::RegistraFalha(lcCadastros(), core::Onde(this, QStringLiteral("lista não lida ao abrir")),
                        e);
    ExibeErro(texto);
}

void TfManutCadastro::preparaFiltros() {
    const bool busca = modo == ModoLista::Busca;
    btnNovo->setVisible(!busca && !def_.lista.soConsulta && def_.lista.temNovo);
    if (btnSelecionar) btnSelecionar->setVisible(busca);
    if (periodo) {
        preparaPeriodo();
        return;
    }
    if (!def_.lista.mantemTextoFiltro) edFiltro->clear();
    if (!radios.empty() && (!def_.lista.mantemFiltroEscolhido || !mostrado_))
        radios[size_t(def_.filtroPadrao)]->setChecked(true);
    mostrado_ = true;
    edFiltro->setFocus();
}

void TfManutCadastro::leAoMostrar() {
    if (periodo) {
        filtra(ultimo_);
        if (!ordenaAoLer_.isEmpty())
            grid->sortByColumn(std::max(grid->columnOf(ordenaAoLer_), 0), false);
        ds_->first();
        mostraPorLer_ = false;
        return;
    }
    if (def_.ganchos.antesDePreencher) def_.ganchos.antesDePreencher(*this);
    const int inicial = std::max(grid->columnOf(def_.colunaOrdemInicial), 0);
    if (!def_.ganchos.preencheAoMostrar || def_.ganchos.preencheAoMostrar()) {
        // Filled in the initial order from the first packet, never sorted by another column on
        // the way.
        ds_->close();
        grid->setSortColumn(inicial, false);
        Filtrar(true);
    } else {
        // Filled when the clerk filters: what it holds is what its showing leaves, not old.
        if (!ds_->isActive()) {
            ds_->setCommandText(def_.consulta + QStringLiteral("WHERE 1 = 0"));
            ds_->open();
        }
        lido();
    }
    grid->sortByColumn(inicial, false);
    ds_->first();
    if (def_.ganchos.aposPreencher) def_.ganchos.aposPreencher(*this);
    mostraPorLer_ = false;
}

int TfManutCadastro::filtroEscolhido() const {
    for (size_t i = 0; i < radios.size(); ++i)
        if (radios[i]->isChecked()) return int(i);
    return def_.filtroPadrao;
}

TBitBtnZk* TfManutCadastro::adicionaBotao(const char* nome, const QString& texto) {
    auto* b = botao(this, nome, texto);
    botoes_->insertWidget(botoes_->count() - 2, b);  // before the stretch and "Fechar"
    return b;
}

void TfManutCadastro::insereAcimaDoFiltro(QLayout* l) {
    layout_->insertLayout(0, l);
}

void TfManutCadastro::insereAcimaDoFiltro(QWidget* w) {
    layout_->insertWidget(0, w);
}

void TfManutCadastro::preparaPeriodo() {
    const Periodo& p = *def_.periodo;
    const bool lembrete = Modulo == u"Inicializacao";
    // A list that keeps its filter sets it only at its first showing since start-up.
    const bool inicia = !p.primeiroAcesso || AmbListas().*p.primeiroAcesso || !mostrado_;
    mostrado_ = true;
    periodo->recarregaRotulos(inicia);
    if (inicia) {
        periodo->prepara(lembrete);
        ultimo_ = 0;
        ordem_ = 0;
        descendente_ = false;
        if (!p.ordemBanco.empty())
            grid->dataModel()->setBoldColumn(grid->columnOf(p.ordemBanco.front().campo));
    } else if (lembrete) {
        periodo->marcaLembrete();
    }
    for (const QString& nome : p.ocultosNoLembrete)
        if (auto* w = findChild<QWidget*>(nome)) w->setVisible(!lembrete);
    // The reminder is the period's list, whatever was last searched.
    if (lembrete) ultimo_ = 0;
    ordenaAoLer_ = p.ordemBanco.empty() && (inicia || lembrete)
                       ? (lembrete ? p.ordemLembrete : def_.colunaOrdemInicial)
                       : QString();
    if (p.primeiroAcesso) AmbListas().*p.primeiroAcesso = false;
    if (lembrete) Modulo.clear();
    // On its rows each time, as a list with a text filter opens on the filter: never where the
    // last closing left it ("Fechar" clicked), for an Enter to press.
    grid->setFocus();
}

void TfManutCadastro::filtra(int pedido) {
    const Periodo& p = *def_.periodo;
    const auto condicao = periodo->condicao(pedido);
    if (!condicao) return;
    leAntes();
    ultimo_ = pedido;
    QString sql = def_.consulta + condicao->sql;
    if (def_.ganchos.condicaoLista) {
        const QString extra = def_.ganchos.condicaoLista(*this);
        if (!extra.isEmpty())
            sql += (condicao->sql.isEmpty() ? QStringLiteral("WHERE ") : QStringLiteral("AND ")) +
                   extra + QLatin1Char(' ');
    }
    condicaoAtual_ = sql.mid(def_.consulta.size());
    parametrosAtuais_ = condicao->parametros;
    if (def_.ganchos.parametrosLista)
        for (auto& par : def_.ganchos.parametrosLista(*this)) parametrosAtuais_.push_back(par);
    if (p.plano) sql += QString::fromLatin1(p.plano) + QLatin1Char(' ');
    // The order only ever comes from the declaration; the direction from a bool.
    if (!p.ordemBanco.empty())
        sql += QStringLiteral("ORDER BY ") +
               QString(p.ordemBanco[ordem_].expressao)
                   .replace(QStringLiteral("{dir}"),
                            descendente_ ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    // The rows shown stay until the query that replaces them has run: a reread the server cut
    // leaves the list as it was, its totals with it.
    const auto abre = [&] {
        ds_->setCommandText(sql);
        for (const auto& [nome, valor] : condicao->parametros) ds_->setParam(nome, valor);
        if (def_.ganchos.parametrosLista)
            for (const auto& [nome, valor] : def_.ganchos.parametrosLista(*this))
                ds_->setParam(nome, valor);
        ds_->open();
    };
    try {
        if (p.ordemBanco.empty())
            grid->keepSortAcross(abre);
        else
            abre();
        lido();
    } catch (...) {
        marcaDesatualizada(std::current_exception());
        throw;
    }
    if (const BuscaRapida* b = periodo->busca(pedido);
        b && !repetindo_ && ds_->isEmpty() && !b->nenhum.isEmpty())
        ExibeMensagem(b->nenhum);
}

void TfManutCadastro::ordenaPor(int coluna) {
    const std::vector<OrdemBanco>& ordens = def_.periodo->ordemBanco;
    const QString campo = grid->fieldAt(coluna);
    const auto it = std::find_if(ordens.begin(), ordens.end(),
                                 [&](const OrdemBanco& o) { return o.campo == campo; });
    if (campo.isEmpty() || it == ordens.end()) return;
    const auto escolhida = size_t(it - ordens.begin());
    if (escolhida == ordem_) descendente_ = !descendente_;
    ordem_ = escolhida;
    grid->dataModel()->setBoldColumn(coluna);
    const qint64 atual = chaveAtual();
    filtra(ultimo_);
    if (atual != 0) ds_->locate(def_.chave.texto().toUpper(), atual);
}

void TfManutCadastro::atualizaTotais() {
    for (size_t i = 0; i < totais.size(); ++i) {
        const int coluna = ds_->indexOf(def_.totais[i].campo);
        db::Currency soma;
        for (int r = 0; coluna >= 0 && r < ds_->recordCount(); ++r)
            soma += ds_->valueAt(r, coluna).toCurrency();
        totais[i]->setText(def_.totais[i].rotulo + report::currencyText(soma));
    }
}

void TfManutCadastro::leAntes() {
    if (!ganchosTela.antesDeLer) return;
    try {
        ganchosTela.antesDeLer();
    } catch (...) {
        marcaDesatualizada(std::current_exception());
        throw;  // told by the caller, as the query's own failure
    }
}

void TfManutCadastro::ordenaBotoes(std::initializer_list<QWidget*> ordem) {
    int i = 0;
    for (QWidget* b : ordem) {
        botoes_->removeWidget(b);
        botoes_->insertWidget(i++, b);
    }
}

void TfManutCadastro::Filtrar(bool todos) {
    if (periodo) {
        filtra(todos ? PainelPeriodo::kTodos : ultimo_);
        return;
    }
    QString sql = def_.consulta;
    const QString extra =
        def_.ganchos.condicaoLista ? def_.ganchos.condicaoLista(*this) : QString();
    db::Value valor;
    const Filtro* f = nullptr;
    bool semNumero = false;  // letters typed for a number
    QString digitado;        // and what they were, the field cleared
    if (!todos && !def_.filtros.empty()) {
        if (!def_.lista.filtroVazioListaTudo && edFiltro->text().trimmed().isEmpty()) return;
        f = &def_.filtros[size_t(filtroEscolhido())];
        if (f->tamanho > 0 && edFiltro->text().size() > f->tamanho)
            edFiltro->setText(edFiltro->text().left(f->tamanho));
        bool limpa = false;
        valor = f->valor ? f->valor(edFiltro->text())
                         : ParametroFiltro(f->tipo, edFiltro->text(), limpa);
        semNumero = limpa && !edFiltro->text().trimmed().isEmpty();
        if (semNumero) digitado = edFiltro->text().trimmed();
        if (limpa) edFiltro->clear();
        // A filter with its own value is no pattern: its condition runs as declared.
        sql += f->valor ? f->condicao : CondicaoFiltro(f->condicao, f->tipo);
        if (!extra.isEmpty()) sql += QStringLiteral(" AND ") + extra;
        if (f->ordenaNoBanco) {
            // The sort column only ever comes from the declared columns.
            const QString campo = grid->fieldAt(std::max(grid->sortColumn(), 0));
            for (const Coluna& c : def_.colunas)
                if (c.campo == campo) sql += QStringLiteral(" Order By ") + c.campo;
        }
    }
    if (!f && !extra.isEmpty()) sql += QStringLiteral("WHERE ") + extra;
    leAntes();
    Todos = todos;
    try {
        grid->keepSortAcross([&] {
            ds_->setCommandText(sql);
            if (f) ds_->setParam(f->parametro, valor);
            if (def_.ganchos.parametrosLista)
                for (const auto& [nome, v] : def_.ganchos.parametrosLista(*this))
                    ds_->setParam(nome, v);
            ds_->open();
        });
        lido();
    } catch (...) {
        marcaDesatualizada(std::current_exception());
        throw;
    }
    // An empty list alone would read as "no such record".
    if (semNumero)
        core::ExibeRecusa(
            lcCadastros(),
            core::Onde(this, QStringLiteral("campo Filtro, digitado \"%1\"").arg(digitado)),
            kSoNumeros);
    if (ds_->isEmpty() && !def_.filtros.empty()) {
        const QString& nenhum = def_.filtros[size_t(filtroEscolhido())].nenhum;
        if (!nenhum.isEmpty()) ExibeMensagem(nenhum);
    }
}

qint64 TfManutCadastro::chaveAtual() const {
    if (!ds_->isActive() || ds_->isEmpty()) return 0;
    return ds_->field(def_.chave.texto().toUpper()).asInteger();
}

bool TfManutCadastro::confereLinha(core::NomeSql coluna) {
    const qint64 id = chaveAtual();
    if (id == 0) return true;  // the caller's "select one" says so
    db::Query q(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :id")
                    .arg(coluna.texto(), def_.tabela.texto(), def_.chave.texto()));
    q.bind(QStringLiteral("id"), id);
    q.exec();
    const bool existe = q.next();
    const QString agora = existe ? q.value(0).toString().trimmed() : QString();
    q.close();
    if (existe && agora == ds_->field(coluna.texto().toUpper()).asString().trimmed()) return true;
    repeteConsulta();
    return existe && chaveAtual() == id;
}

// After a failure the list shows what the database now holds; a second failure leaves it be.
void TfManutCadastro::repeteConsulta() {
    if (!isVisible() || !ds_->isActive()) return;
    const qint64 atual = chaveAtual();
    const QScopedValueRollback<bool> repetindo(repetindo_, true);
    if (releSemEsperar([this] { Filtrar(periodo ? false : Todos); }) && atual != 0)
        ds_->locate(def_.chave.texto().toUpper(), atual);
}

bool TfManutCadastro::releSemEsperar(const std::function<void()>& le) {
    // A reread nobody asked for (after a form closed, an action done) never holds the list on a
    // server that does not answer: a few seconds at most with no window over it (keys and clicks
    // wait in the queue, none is refused), and the rows it showed stay, said to be what was read
    // before. Once the link is known lost or its password refused, not even that: the list reads
    // again when the connection is back.
    const auto& conexao = db::Connection::instance();
    if (conexao.passwordRefused() || conexao.linkLost()) {
        const bool recusada = conexao.passwordRefused();
        qCInfo(lcCadastros()).noquote() << core::Onde(
            this, recusada ? QStringLiteral("lista não relida: o servidor recusou a senha guardada")
                           : QStringLiteral("lista não relida: a conexão com o servidor está "
                                            "perdida"));
        marcaDesatualizada(recusada ? Motivo::SenhaRecusada : Motivo::ServidorPerdido);
        return false;
    }
    try {
        const ui::EsperaBanco::Verificacao quieta;
        le();
        return true;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcCadastros(), core::Onde(this, QStringLiteral("lista não relida")), e);
        marcaDesatualizada(std::current_exception());
        return false;
    }
}

void TfManutCadastro::lido() {
    ds_->first();
    desatualizada_ = false;
    lbDesatualizada->hide();
    atualizaTotais();
    Q_EMIT filtrado();
}

std::optional<TfManutCadastro::Motivo> TfManutCadastro::motivoDe(const std::exception_ptr& falha) {
    try {
        std::rethrow_exception(falha);
    } catch (const core::Recusa&) {
        // Told to the clerk by the caller; it read and changed nothing: the rows are still those
        // of the query they came from.
        return std::nullopt;
    } catch (...) {
        // Any other failure: its cause worked out below, passed on by the caller.
    }
    return db::Connection::instance().passwordRefused() ? Motivo::SenhaRecusada
           : core::ServidorPerdido(falha)               ? Motivo::ServidorPerdido
                                                        : Motivo::Outro;
}

void TfManutCadastro::marcaDesatualizada(const std::exception_ptr& falha) {
    if (const std::optional<Motivo> motivo = motivoDe(falha)) marcaDesatualizada(*motivo);
}

void TfManutCadastro::marcaDesatualizada(Motivo motivo) {
    desatualizada_ = true;
    motivo_ = motivo;
    // A list never read (or emptied before its read) shows no rows of an earlier one.
    const bool lidaAntes = ds_->isActive();
    const QString inicio = lidaAntes ? QStringLiteral("A lista não pôde ser lida de novo")
                                     : QStringLiteral("A lista não pôde ser lida");
    const QString antes = lidaAntes ? QStringLiteral(
                                          " Ela mostra o que foi lido antes e é lida de "
                                          "novo assim que ")
                                    : QStringLiteral(" Ela é lida assim que ");
    switch (motivo_) {
        case Motivo::ServidorPerdido:
            lbDesatualizada->setText(
                inicio + QStringLiteral(": o servidor do banco de dados não respondeu.") + antes +
                QStringLiteral("o servidor voltar."));
            break;
        case Motivo::SenhaRecusada:
            lbDesatualizada->setText(
                inicio +
                QStringLiteral(": o servidor do banco de dados recusou a senha guardada nesta "
                               "estação.") +
                antes + QStringLiteral("a nova senha for aceita."));
            break;
        case Motivo::Outro:
            lbDesatualizada->setText(
                inicio + (lidaAntes ? QStringLiteral(". Ela mostra o que foi lido antes; clique em "
                                                     "Filtrar para lê-la.")
                                    : QStringLiteral("; clique em Filtrar para lê-la.")));
            break;
    }
    lbDesatualizada->show();
}

void TfManutCadastro::leAoVoltar() {
    if (!desatualizada_ || !isVisible()) return;  // a list shown again reads as it shows
    const auto& conexao = db::Connection::instance();
    if (conexao.passwordRefused() || conexao.linkLost()) return;  // lost again: its return reads
    // Not under a window over the list (an entry form reads and writes the list's current row),
    // nor inside a save or a call.
    const QWidget* modal = QApplication::activeModalWidget();
    if ((modal && modal != this) || conexao.inTransaction() || db::callUnderWay(conexao)) {
        if (!std::exchange(aguardaVolta_, true))
            QTimer::singleShot(kOlhaDeNovoMs, this, [this] {
                aguardaVolta_ = false;
                leAoVoltar();
            });
        return;
    }
    const qint64 atual = chaveAtual();
    const QScopedValueRollback<bool> repetindo(repetindo_, true);
    // A showing that never read reads now as it would have.
    const bool mostra = mostraPorLer_;
    if (!releSemEsperar([this, mostra] {
            if (mostra)
                leAoMostrar();
            else
                Filtrar(periodo ? false : Todos);
        }))
        return;
    if (mostra)
        alarga(*this, *grid);
    else if (atual != 0)
        ds_->locate(def_.chave.texto().toUpper(), atual);
}

void TfManutCadastro::releAposFalha() noexcept {
    try {
        if (isVisible() && ds_->isActive())
            repeteConsulta();
        else
            Filtrar(false);
    } catch (const std::exception& e) {
        // After a failure already told: the list keeps what it showed.
        core::RegistraFalha(lcCadastros(), QStringLiteral("Lista não relida após a falha"), e);
    }
}

QString TfManutCadastro::PreExclusao(qint64 id) {
    return cadastro::PreExclusao(def_, id, db::Connection::instance());
}

Registro TfManutCadastro::linhaAtual() const {
    Registro r;
    if (!ds_->isActive() || ds_->isEmpty()) return r;
    for (int i = 0; i < ds_->fieldCount(); ++i)
        r[ds_->fieldDef(i).name.toUpper()] = ds_->field(i).value();
    return r;
}

bool TfManutCadastro::abreEntrada(ModoEntrada modoEntrada, const QString& permissao,
                                  const QString& semLinha) {
    if (!permissao.isEmpty() && !TemPermissao(permissao, true)) return false;
    qint64 id = 0;
    if (modoEntrada != ModoEntrada::Novo) {
        id = chaveAtual();
        if (id == 0) {
            ExibeMensagem(semLinha);
            return false;
        }
        if (modoEntrada == ModoEntrada::Alterar && def_.lista.colunaSituacao &&
            !confereLinha(def_.lista.colunaSituacao))
            return false;
        if (modoEntrada == ModoEntrada::Alterar &&
            !permite(def_.ganchos.recusaAlterar, id, QStringLiteral("Alterar")))
            return false;
    }
    mostraEntrada(modoEntrada, id);
    return true;
}

QString TfManutCadastro::ondeRegistro(const QString& acao, qint64 id) const {
    return core::Onde(this, QStringLiteral("%1, %2 %3").arg(acao, def_.chave.texto()).arg(id));
}

bool TfManutCadastro::permite(const std::function<std::optional<QString>(qint64)>& recusa,
                              qint64 id, const QString& acao) {
    const std::optional<QString> texto = recusa ? recusa(id) : std::nullopt;
    if (!texto) return true;
    if (!texto->isEmpty()) core::ExibeRecusa(lcCadastros(), ondeRegistro(acao, id), *texto);
    return false;
}

void TfManutCadastro::mostraEntrada(ModoEntrada modoEntrada, qint64 id) {
    if (ganchosTela.mostraEntrada) {
        ganchosTela.mostraEntrada(modoEntrada, id);
        return;
    }
    if (!entrada_) {
        // A list without an entry form declares no button that opens one; never a crash.
        qCWarning(lcCadastros).noquote()
            << core::Onde(this, QStringLiteral("sem formulário de entrada para abrir"));
        return;
    }
    entrada_->Modulo.clear();
    entrada_->abre(modoEntrada, id);
}

void TfManutCadastro::btnNovoClick() {
    abreEntrada(ModoEntrada::Novo, def_.permissoes.novo, {});
}

void TfManutCadastro::btnAlterarClick() {
    abreEntrada(ModoEntrada::Alterar, def_.permissoes.alterar, TextosDe(def_).selecioneAlterar);
}

void TfManutCadastro::btnConsultarClick() {
    abreEntrada(ModoEntrada::Consultar, def_.permissoes.consultar,
                TextosDe(def_).selecioneConsultar);
}

void TfManutCadastro::aposGravar(ModoEntrada modoEntrada, const Registro& r) {
    const QString chave = def_.chave.texto().toUpper();
    if (def_.aposGravar == AposGravar::Refiltra) {
        if (releSemEsperar([this] { Filtrar(def_.lista.repetePreenchimento && Todos); }) &&
            modoEntrada == ModoEntrada::Alterar)
            ds_->locate(chave, r.value(chave));
        return;
    }
    // The list shows what was written without reading it again.
    if (!ds_->isActive()) return;
    const bool registrava = ds_->logChanges();
    ds_->setLogChanges(false);
    if (modoEntrada == ModoEntrada::Alterar && ds_->locate(chave, r.value(chave)))
        ds_->edit();
    else
        ds_->append();
    for (auto it = r.cbegin(); it != r.cend(); ++it)
        if (ds_->indexOf(it.key()) >= 0) ds_->setValue(it.key(), it.value());
    ds_->post();
    ds_->setLogChanges(registrava);
    atualizaTotais();
}

void TfManutCadastro::btnExcluirClick() {
    const Textos tx = TextosDe(def_);
    if (!def_.permissoes.excluir.isEmpty() && !TemPermissao(def_.permissoes.excluir, true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(tx.selecioneExcluir);
        return;
    }
    if (def_.lista.colunaSituacao && !confereLinha(def_.lista.colunaSituacao)) return;
    if (!permite(def_.ganchos.recusaExcluir, id, QStringLiteral("Excluir"))) return;
    const Registro linha = linhaAtual();
    if (def_.lista.perguntaAoExcluir) {
        const QString aviso =
            def_.ganchos.avisoExclusao ? def_.ganchos.avisoExclusao(id) : QString();
        if (PerguntaSimNao(aviso.isEmpty()
                               ? tx.confirmaExclusao
                               : core::Frases({aviso, tx.confirmaExclusao})) != ui::mrYes)
            return;
    }
    const QString onde = ondeRegistro(QStringLiteral("Excluir"), id);
    const QString vinculos = PreExclusao(id);
    if (!vinculos.isEmpty()) {
        core::ExibeRecusa(lcCadastros(), onde, tx.vinculadoInicio + vinculos + tx.vinculadoFim);
        return;
    }
    QString anotacoes;
    try {
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            Exclui(def_, id, t.connection());
            const QString log = def_.ganchos.logExclusao ? def_.ganchos.logExclusao(*this, linha)
                                                         : Preenche(tx.logExcluido, linha);
            if (!def_.ganchos.logExclusao || !log.isEmpty()) GeraLog(log);
            anotacoes = core::Anotacoes(t.connection());
        });
    } catch (const core::Recusa& r) {
        // The writer's refusal is the user's sentence, told after the rollback.
        if (def_.lista.recarregaAposFalha) releAposFalha();
        core::ExibeRecusa(lcCadastros(), onde, r.texto());
        return;
    } catch (const std::exception& e) {
        if (def_.lista.recarregaAposFalha) releAposFalha();
        // A reference the count does not know of is still told in the register's words.
        if (EhVinculoRecusado(e))
            core::ExibeRecusa(lcCadastros(), onde,
                              tx.vinculadoInicio + QStringLiteral("outros registros do sistema") +
                                  tx.vinculadoFim);
        else if (tx.falhaExcluir.contains(QLatin1String("{ERRO}"))) {
            // The register's sentence places the cause itself.
            const QString falha = Preenche(tx.falhaExcluir, linha, {}, core::CausaFalha(e));
            core::RegistraFalha(lcCadastros(), onde + QStringLiteral(" - ") + falha, e);
            ExibeAviso(falha);
        } else
            core::ExibeFalha(lcCadastros(), onde, Preenche(tx.falhaExcluir, linha), e,
                             core::Caixa::Aviso);
        return;
    }
    // What the deletion undid besides the row may have changed other rows of the list.
    if (def_.aposGravar == AposGravar::Refiltra || !anotacoes.isEmpty()) {
        // The record found by a quick search is gone: an empty list is no "not found".
        const QScopedValueRollback<bool> repetindo(repetindo_, true);
        releSemEsperar([this] { Filtrar(def_.lista.repetePreenchimento && Todos); });
    } else if (ds_->locate(def_.chave.texto().toUpper(), id)) {
        const bool registrava = ds_->logChanges();
        ds_->setLogChanges(false);
        ds_->remove();
        ds_->setLogChanges(registrava);
        atualizaTotais();
    }
    ExibeMensagem(tx.excluido + anotacoes);
    Q_EMIT excluido(id);
    if (def_.ganchos.aposExcluir) def_.ganchos.aposExcluir(id);
}

void TfManutCadastro::btnSelecionarClick() {
    if (chaveAtual() != 0 && ds_->indexOf(QStringLiteral("CODIGO")) >= 0)
        escolhido_ = ds_->field(QStringLiteral("CODIGO")).asString();
    close();
}

}  // namespace cadastro

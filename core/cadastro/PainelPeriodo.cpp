/*
 * Turns a period declaration into a filter bar and, on request, into the WHERE clause and
 * parameters that match it. The constructor makes the widgets in the order of the declaration in
 * `p_`, so one index serves both. A button emits pedido() with a number: a date row's index,
 * kTodos, or kBusca less the index of a search. The same number given to condicao() says which
 * fields to read. prepara() puts in the starting dates, ticks and choice.
 */
#include "core/cadastro/PainelPeriodo.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/RadioButtonZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "platform/ui/Application.h"
#include "platform/ui/Teclas.h"

namespace cadastro {

namespace {

TBitBtnZk* botao(QWidget* dono, const QString& nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(nome);
    return b;
}

TEditZk* edit(QWidget* dono, const QString& nome, int tamanho) {
    auto* e = new TEditZk(dono);
    e->setObjectName(nome);
    e->setMaxLength(tamanho);
    return e;
}

TEditZk* editData(QWidget* dono, const QString& nome, int largura) {
    auto* e = edit(dono, nome, 10);
    e->setData(true);
    e->setMaximumWidth(largura);
    return e;
}

TEditZk* editDigitos(QWidget* dono, const QString& nome, int tamanho) {
    auto* e = edit(dono, nome, tamanho);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    return e;
}

// The caption over or beside a field, naming it in the field's refusals.
QLabel* rotulo(const QString& texto, QWidget* campo, QWidget* dono) {
    auto* l = new QLabel(texto, dono);
    l->setBuddy(campo);
    return l;
}

}  // namespace

PainelPeriodo::PainelPeriodo(const Periodo& periodo, QWidget* dono) : QWidget(dono), p_(periodo) {
    auto* topo = new QHBoxLayout(this);
    topo->setContentsMargins(0, 0, 0, 0);

    if (!p_.caixas.empty()) {
        auto* g = new QGroupBox(QStringLiteral("Mostrar"), this);
        auto* l = new QVBoxLayout(g);
        for (const Caixa& c : p_.caixas) {
            caixas.push_back(new TCheckBoxZk(c.rotulo, g));
            caixas.back()->setObjectName(c.objeto);
            l->addWidget(caixas.back());
            // clicked() and not toggled(): setChecked() in prepara() and marcaLembrete() does not
            // emit it, so setting the boxes from code sends no mudou().
            connect(caixas.back(), &QAbstractButton::clicked, this, &PainelPeriodo::mudou);
        }
        topo->addWidget(g);
    }
    if (!p_.escolhas.empty()) {
        auto* g = new QGroupBox(p_.tituloEscolhas, this);
        auto* l = new QVBoxLayout(g);
        for (const Escolha& e : p_.escolhas) {
            escolhas.push_back(new TRadioButtonZk(e.rotulo, g));
            if (!e.objeto.isEmpty()) escolhas.back()->setObjectName(e.objeto);
            l->addWidget(escolhas.back());
            connect(escolhas.back(), &QAbstractButton::clicked, this, &PainelPeriodo::mudou);
        }
        topo->addWidget(g);
    }

    auto* filtro = new QGroupBox(QStringLiteral("Filtro"), this);
    const int larguraData = p_.rotulosAoLado ? 110 : 100;
    for (size_t i = 0; i < p_.linhas.size(); ++i) {
        const LinhaPeriodo& lp = p_.linhas[i];
        Linha l{
            .inicial = editData(filtro, QStringLiteral("edDataInicial") + lp.sufixo, larguraData),
            .final = editData(filtro, QStringLiteral("edDataFinal") + lp.sufixo, larguraData),
            .filtrar =
                botao(filtro, QStringLiteral("btnFiltrar") + lp.sufixo, QStringLiteral("Filtrar"))};
        ui::soLe(*l.filtrar);
        // Without a code filter `codigo`, `nome` and `busca` stay null, which the layouts below
        // and prepara() test for.
        if (lp.codigo) {
            const FiltroCodigo& fc = *lp.codigo;
            l.codigo = editDigitos(filtro, QStringLiteral("edCod") + fc.sufixo, fc.tamanho);
            l.codigo->setFixedWidth(fc.largura);
            l.nome = new TEditZk(filtro);
            l.nome->setObjectName(QStringLiteral("edNome") + fc.sufixo);
            l.nome->setReadOnly(true);
            l.nome->setFocusPolicy(Qt::ClickFocus);
            l.busca = botao(filtro, QStringLiteral("btnB") + fc.sufixo, QStringLiteral("..."));
            l.busca->setFixedWidth(28);
            // The row's index is captured, not `l`: that is a local copied into `linhas` at the
            // end of the pass, and growing the vector can move its elements.
            connect(l.codigo, &TEditZk::exited, this, [this, i] { saiDoCodigo(i); });
            // `liga` takes over the wiring of the search; the name lookup connected above stays in
            // both cases.
            if (fc.liga) {
                fc.liga(*l.codigo, l.nome, l.busca);
            } else {
                ui::teclaDoCampo(*l.codigo, Qt::Key_F5, *l.busca);
                connect(l.busca, &QAbstractButton::clicked, this, [this, i] {
                    const Linha& l = linhas[i];
                    // No choice leaves the code as it was. The name is not set here but by
                    // saiDoCodigo(), once the code, which gets the focus back, is left.
                    if (const auto c = p_.linhas[i].codigo->busca(window())) l.codigo->setText(*c);
                    l.codigo->setFocus();
                });
            }
        }
        connect(l.filtrar, &QAbstractButton::clicked, this, [this, i] { Q_EMIT pedido(int(i)); });
        linhas.push_back(l);
    }
    if (p_.mostrarTodos) {
        mostrarTodos =
            botao(filtro, QStringLiteral("btnMostrarTodos"), QStringLiteral("Mostrar Todos"));
        connect(mostrarTodos, &QAbstractButton::clicked, this, [this] { Q_EMIT pedido(kTodos); });
    }

    if (p_.rotulosAoLado) {
        auto* fl = new QHBoxLayout(filtro);
        for (size_t i = 0; i < linhas.size(); ++i) {
            const Linha& l = linhas[i];
            fl->addWidget(rotulo(QStringLiteral("Data Inicial"), l.inicial, filtro));
            fl->addWidget(l.inicial);
            fl->addWidget(rotulo(QStringLiteral("Data Final"), l.final, filtro));
            fl->addWidget(l.final);
            if (l.codigo) {
                fl->addWidget(rotulo(p_.linhas[i].codigo->rotulo, l.codigo, filtro));
                for (QWidget* w : std::initializer_list<QWidget*>{l.codigo, l.nome, l.busca})
                    fl->addWidget(w);
            }
            fl->addWidget(l.filtrar);
        }
        if (mostrarTodos) fl->addWidget(mostrarTodos);
        fl->addStretch();
    } else {
        auto* fl = new QGridLayout(filtro);
        for (size_t i = 0; i < linhas.size(); ++i) {
            const Linha& l = linhas[i];
            // Row i takes grid rows 2i and 2i + 1, captions over fields. The fields pack to the
            // left past null ones: the filter button is in column 2 without a code and in column 5
            // with one, and `mostrarTodos` comes right after it in the first row.
            const int r = int(i) * 2;
            fl->addWidget(rotulo(QStringLiteral("Data Inicial"), l.inicial, filtro), r, 0);
            fl->addWidget(rotulo(QStringLiteral("Data Final"), l.final, filtro), r, 1);
            if (p_.linhas[i].codigo)
                fl->addWidget(rotulo(p_.linhas[i].codigo->rotulo, l.codigo, filtro), r, 2);
            int c = 0;
            for (QWidget* w : std::initializer_list<QWidget*>{l.inicial, l.final, l.codigo, l.nome,
                                                              l.busca, l.filtrar})
                if (w) fl->addWidget(w, r + 1, c++);
            if (i == 0 && mostrarTodos) fl->addWidget(mostrarTodos, r + 1, c);
        }
        // A lone row without a code leaves the spare width to an empty column past the last;
        // otherwise it goes to column 3, where a row with a code has its name.
        if (linhas.size() == 1 && !linhas[0].codigo)
            fl->setColumnStretch(fl->columnCount(), 1);
        else
            fl->setColumnStretch(3, 1);
    }
    topo->addWidget(filtro, 1);

    if (p_.busca) {
        auto* g = new QGroupBox(QStringLiteral("Busca Rápida"), this);
        auto* l = new QGridLayout(g);
        // `p_.busca` comes first, then `maisBuscas`; busca() and recarregaRotulos() count in this
        // order.
        std::vector<const BuscaRapida*> buscas{&*p_.busca};
        for (const BuscaRapida& b : p_.maisBuscas) buscas.push_back(&b);
        for (size_t i = 0; i < buscas.size(); ++i) {
            const BuscaRapida& b = *buscas[i];
            auto* ed = editDigitos(g, QStringLiteral("edBusca") + b.sufixo, b.tamanho);
            if (b.tipo != Parametro::Inteiro) ed->setValidator(nullptr);
            if (b.caixaAlta) ForcaCaixaAlta(ed);
            QComboBox* cb = nullptr;
            if (!b.condicoes.empty()) {
                cb = new QComboBox(g);
                cb->setObjectName(QStringLiteral("cbBusca") + b.sufixo);
                // One blank entry per condition, so the combo's index is the index in `condicoes`.
                // recarregaRotulos() puts in the captions.
                for (size_t k = 0; k < b.condicoes.size(); ++k) cb->addItem(QString());
            }
            // A box whose condition is chosen is named by the choice shown, else by its group.
            if (cb) {
                ed->setProperty("NomeCampo", g->title());
                connect(cb, &QComboBox::currentTextChanged, ed, [ed, g](const QString& t) {
                    ed->setProperty("NomeCampo", t.trimmed().isEmpty() ? g->title() : t);
                });
            }
            QWidget* titulo = cb ? static_cast<QWidget*>(cb) : rotulo(b.rotulo, ed, g);
            auto* bt = botao(g, QStringLiteral("btnB") + b.sufixo, QStringLiteral("Buscar"));
            // Search i asks for kBusca - i, which busca() undoes. A blank field sends nothing, and
            // Enter clicks the button and so meets the same test.
            const int pedidoBusca = kBusca - int(i);
            connect(bt, &QAbstractButton::clicked, this, [this, ed, pedidoBusca] {
                if (!ed->text().trimmed().isEmpty()) Q_EMIT pedido(pedidoBusca);
            });
            connect(ed, &QLineEdit::returnPressed, bt, &QAbstractButton::click);
            if (buscas.size() == 1) {
                l->addWidget(titulo, 0, 0);
                l->addWidget(ed, 1, 0);
                l->addWidget(bt, 2, 0);
            } else {
                l->addWidget(titulo, int(i), 0);
                l->addWidget(ed, int(i), 1);
                l->addWidget(bt, int(i), 2);
            }
            edBuscas.push_back(ed);
            btnBuscas.push_back(bt);
            cbBuscas.push_back(cb);
        }
        edBusca = edBuscas.front();
        btnBusca = btnBuscas.front();
        topo->addWidget(g);
    }
}

// Undoes the numbering of the search buttons: kBusca gives `p_.busca`, and kBusca - 2 gives i = 2
// and so `maisBuscas[1]`. A number above kBusca, or below that of the last search, gives nullptr.
const BuscaRapida* PainelPeriodo::busca(int pedido) const {
    if (!p_.busca || pedido > kBusca) return nullptr;
    const auto i = size_t(kBusca - pedido);
    if (i == 0) return &*p_.busca;
    return i <= p_.maisBuscas.size() ? &p_.maisBuscas[i - 1] : nullptr;
}

void PainelPeriodo::saiDoCodigo(size_t i) {
    const Linha& l = linhas[i];
    const FiltroCodigo& fc = *p_.linhas[i].codigo;
    // Cleared first, so the old name does not stay beside an emptied or unknown code.
    l.nome->clear();
    if (l.codigo->text().trimmed().isEmpty()) return;
    l.nome->setText(fc.nome(l.codigo->text().toLongLong()));
    // With no `naoEncontrado` text an unknown code is let pass with its name blank; with one, the
    // focus is put back in the code.
    if (l.nome->text().isEmpty() && !fc.naoEncontrado.isEmpty()) {
        ExibeMensagem(fc.naoEncontrado);
        l.codigo->setFocus();
    }
}

// With `diasAtras` 7 on the 15th the dates are the 8th and the 15th; with Inicio::Ano they run
// from 1 January to 31 December of the current year. Codes, names and searches are emptied.
void PainelPeriodo::prepara(bool lembrete) {
    const QDate hoje = QDate::currentDate();
    const bool ano = p_.inicio == Periodo::Inicio::Ano;
    const QString inicio =
        (ano ? QDate(hoje.year(), 1, 1) : hoje.addDays(-p_.diasAtras)).toString(zk::FormatoData);
    const QString fim = (ano ? QDate(hoje.year(), 12, 31) : hoje).toString(zk::FormatoData);
    for (const Linha& l : linhas) {
        l.inicial->setText(inicio);
        l.final->setText(fim);
        if (l.codigo) l.codigo->clear();
        if (l.nome) l.nome->clear();
    }
    for (TEditZk* e : edBuscas) e->clear();
    for (QComboBox* cb : cbBuscas)
        if (cb) cb->setCurrentIndex(0);
    // Outside a reminder each box is ticked; in one, those with `noLembrete`.
    for (size_t i = 0; i < caixas.size(); ++i)
        caixas[i]->setChecked(!lembrete || p_.caixas[i].noLembrete);
    const size_t escolha = lembrete && p_.escolhaLembrete ? *p_.escolhaLembrete : p_.escolhaInicial;
    // Held to the last choice: 5 with three choices picks index 2.
    if (!escolhas.empty()) escolhas[std::min(escolha, escolhas.size() - 1)]->setChecked(true);
}

void PainelPeriodo::recarregaRotulos(bool inicia) {
    for (size_t i = 0; i < cbBuscas.size(); ++i) {
        QComboBox* cb = cbBuscas[i];
        const BuscaRapida& b = i == 0 ? *p_.busca : p_.maisBuscas[i - 1];
        if (!cb || !b.rotulos) continue;
        const QStringList rotulos = b.rotulos();
        // value(k) gives an empty caption where `rotulos` is shorter than the combo. Entries are
        // not added or removed, so the index still fits `condicoes`.
        for (int k = 0; k < cb->count(); ++k) cb->setItemText(k, rotulos.value(k));
        if (inicia) cb->setCurrentIndex(0);
    }
}

// Narrows the present state instead of resetting it as prepara() does: boxes are only unticked,
// the dates and searches stay, and a choice out of range is ignored, not held to the last.
void PainelPeriodo::marcaLembrete() {
    for (size_t i = 0; i < caixas.size(); ++i)
        if (!p_.caixas[i].noLembrete) caixas[i]->setChecked(false);
    if (p_.escolhaLembrete && *p_.escolhaLembrete < escolhas.size())
        escolhas[*p_.escolhaLembrete]->setChecked(true);
}

// Gives nullopt only when a date is refused. `sql` ends with a space, so more text can follow it,
// and is empty when nothing restricts the rows. Typed values travel in `parametros`, not in the
// text.
std::optional<PainelPeriodo::Condicao> PainelPeriodo::condicao(int pedido) const {
    Condicao c;
    QStringList partes;
    // Each box has its parameter whether ticked or not, so the text does not change with the
    // ticks: letters A and F with the second unticked give `IN (:caixa0, :caixa1)` bound to A and
    // Z.
    const auto porCaixas = [&] {
        if (caixas.empty()) return;
        // An unticked box asks for a letter no row has.
        QStringList nomes;
        for (size_t i = 0; i < caixas.size(); ++i) {
            nomes << QStringLiteral(":caixa%1").arg(i);
            c.parametros.emplace_back(QStringLiteral("caixa%1").arg(i), caixas[i]->isChecked()
                                                                            ? p_.caixas[i].letra
                                                                            : QStringLiteral("Z"));
        }
        partes << p_.colunaCaixas + QStringLiteral(" IN (") + nomes.join(QStringLiteral(", ")) +
                      QLatin1Char(')');
    };
    // A search leaves out the dates, code and choices, and the boxes count only with `comCaixas`.
    if (const BuscaRapida* b = busca(pedido)) {
        const size_t i = size_t(kBusca - pedido);
        const QString texto = edBuscas[i]->text().trimmed();
        if (texto.isEmpty()) {
            // A search repeated after its field was emptied finds nothing.
            partes << QStringLiteral("1 = 0");
        } else {
            bool limpa = false;
            const QComboBox* cb = cbBuscas[i];
            partes << CondicaoFiltro(
                cb ? b->condicoes[size_t(std::max(cb->currentIndex(), 0))] : b->condicao, b->tipo);
            c.parametros.emplace_back(b->parametro, ParametroFiltro(b->tipo, texto, limpa));
            // When ParametroFiltro() raises `limpa` the field is emptied, and the same request
            // made again then takes the branch above.
            if (limpa) edBuscas[i]->clear();
        }
        if (b->comCaixas) porCaixas();
    } else {
        // A number from 0 up is an index in `linhas` and must be within it; a negative one that is
        // no search skips the dates and code but keeps the boxes and choices.
        if (pedido >= 0) {
            const Linha& l = linhas[size_t(pedido)];
            const QDate inicio = l.inicial->dataDigitada(), fim = l.final->dataDigitada();
            if (!p_.dataInvalida.isEmpty() && (!inicio.isValid() || !fim.isValid())) {
                ExibeMensagem(p_.dataInvalida);
                return std::nullopt;
            }
            QString coluna = p_.coluna;
            // A checked choice with a column of its own moves the period to that column; one
            // without leaves `p_.coluna`.
            for (size_t i = 0; i < escolhas.size(); ++i)
                if (escolhas[i]->isChecked() && !p_.escolhas[i].coluna.isEmpty())
                    coluna = p_.escolhas[i].coluna;
            partes << coluna + QStringLiteral(" BETWEEN :data_inicial AND :data_final");
            c.parametros.emplace_back(QStringLiteral("data_inicial"), inicio);
            c.parametros.emplace_back(QStringLiteral("data_final"), fim);
            const auto& fc = p_.linhas[size_t(pedido)].codigo;
            // A blank code does not filter. fc->chave() turns the typed code into the value bound.
            if (fc && !l.codigo->text().trimmed().isEmpty()) {
                partes << fc->condicao;
                c.parametros.emplace_back(fc->parametro, fc->chave(l.codigo->text().toLongLong()));
            }
        }
        porCaixas();
        for (size_t i = 0; i < escolhas.size(); ++i)
            if (escolhas[i]->isChecked() && !p_.escolhas[i].condicao.isEmpty())
                partes << p_.escolhas[i].condicao;
    }
    if (!partes.isEmpty())
        c.sql = QStringLiteral("WHERE ") + partes.join(QStringLiteral(" AND ")) + QLatin1Char(' ');
    return c;
}

}  // namespace cadastro

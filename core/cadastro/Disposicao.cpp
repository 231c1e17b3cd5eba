/*
 * Builds the layout of an entry form while its fields are handed over one by one. The page, group,
 * grid or shared place a field needs is made at first mention and found again in a hash by its
 * title or condition. monta() comes last, because it chooses between tabs and a bare page from the
 * pages named by then.
 */
#include "core/cadastro/Disposicao.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace cadastro {

namespace {

// A place for the fields shown by one other field's value, each at the same spot: as large as
// the largest of them whichever shows, or none.
class Vaga : public QWidget {
public:
    explicit Vaga(QWidget* dono) : QWidget(dono), grade_(new QGridLayout(this)) {
        grade_->setContentsMargins(0, 0, 0, 0);
    }
    void poe(QWidget* w) {
        grade_->addWidget(w, 0, 0);
        filhos_.push_back(w);
    }
    QSize sizeHint() const override { return maior(&QWidget::sizeHint); }
    QSize minimumSizeHint() const override { return maior(&QWidget::minimumSizeHint); }

private:
    // QGridLayout passes over hidden widgets, so the room is worked out from `filhos_`, hidden
    // ones included: hints of 80x20 and 120x18 give 120x20.
    QSize maior(QSize (QWidget::*tamanho)() const) const {
        QSize s;
        for (const QWidget* w : filhos_)
            s = s.expandedTo((w->*tamanho)().expandedTo(w->minimumSize()));
        return s;
    }
    QGridLayout* grade_;
    std::vector<QWidget*> filhos_;
};

}  // namespace

namespace {

// The caption names its control in the control's refusals ("O campo \"Valor\" ...").
void nomeia(QWidget* rotulo, QWidget* controle) {
    auto* l = qobject_cast<QLabel*>(rotulo);
    if (l && controle && !l->buddy()) l->setBuddy(controle);
}

}  // namespace

// Logical row n takes grid rows 2n (caption) and 2n + 1 (control), so row 3 uses 6 and 7.
// `celulas_` remembers what a cell holds, which lets a second call for it find the first widgets.
void Grade::poe(int linha, int coluna, int colunas, QWidget* rotulo, QWidget* controle) {
    nomeia(rotulo, controle);
    Celula& c = celulas_[QString::number(linha) + u'\x1f' + QString::number(coluna)];
    const auto poe = [&](QWidget*& primeiro, QHBoxLayout*& junto, QWidget* w, int fila) {
        if (!w) return;
        if (!primeiro) {
            primeiro = w;
            g_->addWidget(w, fila, coluna, 1, colunas);
            return;
        }
        // QGridLayout would draw two widgets of one cell over each other, so at the second one the
        // first is taken out and both go into a box in its place; a third joins that box.
        if (!junto) {
            junto = new QHBoxLayout;
            g_->removeWidget(primeiro);
            junto->addWidget(primeiro, 1);
            g_->addLayout(junto, fila, coluna, 1, colunas);
        }
        junto->addWidget(w, 1);
    };
    poe(c.rotulo, c.rotulos, rotulo, linha * 2);
    poe(c.controle, c.controles, controle, linha * 2 + 1);
}

void Grade::poe(int linha, int coluna, int colunas, QWidget* rotulo, QWidget* controle,
                std::initializer_list<QWidget*> aoLado) {
    nomeia(rotulo, controle);
    // Nothing is recorded in `celulas_`, so the other overload would not find these widgets if
    // given the same cell.
    if (rotulo) g_->addWidget(rotulo, linha * 2, coluna, 1, colunas);
    auto* h = new QHBoxLayout;
    h->setSpacing(2);
    h->addWidget(controle, 1);
    for (QWidget* w : aoLado) h->addWidget(w);
    g_->addLayout(h, linha * 2 + 1, coluna, 1, colunas);
}

Grade Grade::dentro(int fila, int filas) {
    auto* g = new QGridLayout;
    g_->addLayout(g, fila, 0, filas, -1);
    return Grade(g);
}

// Rows per column are rounded up: 7 rows in 2 columns give (7 + 1) / 2 = 4, so 4 and 3. No rows
// still give 1, which keeps naColuna() from dividing by zero. `colunas` must be at least 1.
Disposicao::Disposicao(QWidget* dono, int colunas, int linhas)
    : dono_(dono),
      porColuna_(std::max((linhas + colunas - 1) / colunas, 1)),
      colunas_(new QHBoxLayout) {
    for (int i = 0; i < colunas; ++i) {
        formularios_.push_back(new QFormLayout);
        colunas_->addLayout(formularios_.back(), 1);
    }
    // One column keeps the memos' captions aligned with the others.
    memos_ = colunas == 1 ? formularios_.front() : new QFormLayout;
}

void Disposicao::naColuna(const QString& rotulo, QWidget* controle) {
    // Rows beyond the number foretold go on in the last column instead of past the end of
    // `formularios_`.
    formularios_[size_t(std::min(linha_++ / porColuna_, int(formularios_.size()) - 1))]->addRow(
        rotulo, controle);
}

void Disposicao::naColuna(QWidget* rotulo, QWidget* controle) {
    formularios_[size_t(std::min(linha_++ / porColuna_, int(formularios_.size()) - 1))]->addRow(
        rotulo, controle);
}

void Disposicao::memo(QWidget* rotulo, QWidget* controle) {
    memos_->addRow(rotulo, controle);
}

void Disposicao::porCondicao(const QString& condicao, QWidget* rotulo, QWidget* controle) {
    // Names that differ only in case share a place. Only the first field calls naColuna(), so the
    // whole set counts as one row of the columns.
    auto& [r, f] = vagas_[condicao.toUpper()];
    if (!r) {
        r = new Vaga(dono_);
        f = new Vaga(dono_);
        naColuna(r, f);
    }
    static_cast<Vaga*>(r)->poe(rotulo);
    static_cast<Vaga*>(f)->poe(controle);
}

QVBoxLayout* Disposicao::pagina(const QString& titulo) {
    if (!paginas_) {
        paginas_ = new QTabWidget(dono_);
        // Tab goes from field to field; the pages change with a click or Ctrl+Tab.
        paginas_->setFocusPolicy(Qt::NoFocus);
        paginas_->tabBar()->setFocusPolicy(Qt::NoFocus);
    }
    QVBoxLayout*& p = porPagina_[titulo];
    if (!p) {
        auto* w = new QWidget(paginas_);
        p = new QVBoxLayout(w);
        // This stretch stays the page's last item: naGrade() and linha() insert before it, which
        // keeps the content at the top.
        p->addStretch();
        paginas_->addTab(w, titulo);
        // Judged again at each new page: one untitled page hides the bar, a second page brings it
        // back. monta() reads this hidden state.
        paginas_->tabBar()->setHidden(paginas_->count() == 1 && titulo.isEmpty());
    }
    return p;
}

void Disposicao::naGrade(const Lugar& lugar, QWidget* rotulo, QWidget* controle) {
    auto g = porGrade_.find(lugar.pagina);
    if (g == porGrade_.end()) {
        QVBoxLayout* p = pagina(lugar.pagina);
        auto* grade = new QGridLayout;
        grade->setHorizontalSpacing(8);
        grade->setVerticalSpacing(2);
        p->insertLayout(p->count() - 1, grade);
        g = porGrade_.insert(lugar.pagina, Grade(grade));
    }
    for (int i = lugar.colunaGrade; i < lugar.colunaGrade + lugar.colunasGrade; ++i)
        g->layout()->setColumnStretch(i, 1);
    g->poe(lugar.linha, lugar.colunaGrade, lugar.colunasGrade, rotulo, controle);
}

QHBoxLayout* Disposicao::linha(const QString& titulo, const QString& grupo, int numero) {
    QVBoxLayout* p = pagina(titulo);
    QVBoxLayout* destino = p;
    const QString chave = titulo + u'\x1f' + grupo;
    if (!grupo.isEmpty()) {
        QVBoxLayout*& g = porGrupo_[chave];
        if (!g) {
            auto* box = new QGroupBox(grupo, paginas_);
            g = new QVBoxLayout(box);
            p->insertWidget(p->count() - 1, box);
        }
        destino = g;
    }
    std::vector<std::pair<int, QHBoxLayout*>>& linhas = porLinha_[chave];
    auto depois = linhas.end();
    // `linhas` stays sorted by number: with rows 1 and 4 held, 4 returns the row there and 2 goes
    // before it. A negative number matches none and makes a new row at each call.
    if (numero >= 0)
        for (auto it = linhas.begin(); it != linhas.end(); ++it) {
            if (it->first == numero) return it->second;
            if (it->first > numero && depois == linhas.end()) depois = it;
        }
    // Before the first row numbered after it, else at the end (a page's ends in a stretch).
    int posicao = destino == p ? destino->count() - 1 : destino->count();
    if (depois != linhas.end())
        for (int i = 0; i < destino->count(); ++i)
            if (destino->itemAt(i)->layout() == depois->second) posicao = i;
    auto* l = new QHBoxLayout;
    l->addStretch();
    destino->insertLayout(posicao, l);
    // Unnumbered rows are filed under the largest int, so a numbered row made later still goes
    // above them. The insert can move the vector's storage, so `depois` is read before it.
    linhas.insert(depois, {numero < 0 ? std::numeric_limits<int>::max() : numero, l});
    return l;
}

void Disposicao::naLinha(QHBoxLayout* linha, QWidget* rotulo, QWidget* controle, int estica,
                         int posicao) {
    nomeia(rotulo, controle);
    auto* c = new QVBoxLayout;
    c->setSpacing(1);
    if (rotulo) c->addWidget(rotulo);
    c->addWidget(controle);
    linha->insertLayout(posicao < 0 ? linha->count() - 1 : posicao, c, estica);
}

void Disposicao::naLinha(const Lugar& lugar, QWidget* rotulo, QWidget* controle, int estica) {
    naLinha(linha(lugar.pagina, lugar.grupo, lugar.linha), rotulo, controle, estica);
}

void Disposicao::monta(QVBoxLayout* corpo) {
    corpo->addLayout(colunas_);
    // With one column `memos_` is that column's own form, already inside `colunas_`, and must not
    // be added twice.
    if (memos_ != formularios_.front()) corpo->addLayout(memos_);
    if (paginas_ && paginas_->tabBar()->isHidden()) {
        // A lone page without a title is the form itself: no tab, frame or inset.
        QWidget* pagina = paginas_->widget(0);
        // removeTab() does not delete the page, so it can be handed on to `corpo`.
        paginas_->removeTab(0);
        paginas_->hide();
        pagina->layout()->setContentsMargins(0, 0, 0, 0);
        corpo->addWidget(pagina);
        pagina->setVisible(true);  // the tab widget had it hidden
    } else if (paginas_) {
        corpo->addWidget(paginas_, 1);
    }
}

}  // namespace cadastro

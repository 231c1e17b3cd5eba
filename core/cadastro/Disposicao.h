#pragma once
#include <QHash>
#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

class QFormLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace cadastro {

// Where a field stands on an entry form: the tab page, the framed group within it and the row,
// fields of one row side by side in rows ordered by number. A field without a place fills the
// columns above the pages.
struct Lugar {
    QString pagina;
    QString grupo;
    int linha = -1;
    // Set: the page's fields stand in a grid of equal columns, this one from `colunaGrade` over
    // `colunasGrade` of them in its `linha`, the caption above. Fields given one cell share it,
    // one shown at a time (the margin or the markup, by a setting).
    int colunaGrade = -1;
    int colunasGrade = 1;

    bool temLugar() const { return !pagina.isEmpty() || !grupo.isEmpty() || linha >= 0; }
    bool naGrade() const { return colunaGrade >= 0; }
};

// A grid of cells, each a caption over its control, rows numbered from 0. A second control given
// a cell already held stands beside the first in it, one of them shown at a time.
class Grade {
public:
    explicit Grade(QGridLayout* grade) : g_(grade) {}
    QGridLayout* layout() const { return g_; }
    // The caption (none: nullptr) and the control over `colunas` columns from `coluna`.
    void poe(int linha, int coluna, int colunas, QWidget* rotulo, QWidget* controle);
    // The control in a box with widgets beside it at their own width (its search and new
    // buttons); the cell is not shared.
    void poe(int linha, int coluna, int colunas, QWidget* rotulo, QWidget* controle,
             std::initializer_list<QWidget*> aoLado);
    // A grid of its own over the whole width from the layout's row `fila` (a caption row is
    // `linha * 2`, its controls' the next) over `filas`: cells whose columns do not line up with
    // these.
    Grade dentro(int fila, int filas = 1);

private:
    struct Celula {
        QWidget *rotulo = nullptr, *controle = nullptr;
        QHBoxLayout *rotulos = nullptr, *controles = nullptr;
    };
    QGridLayout* g_;
    QHash<QString, Celula> celulas_;
};

// The layout of an entry form's fields. Fields without a place fill `colunas` columns top to
// bottom, caption beside control; memos run the whole width below them; the fields shown by one
// other field's value share one row that keeps its room whichever shows. Placed fields go on tab
// pages in the order first named, in framed groups likewise, in rows by number within their page
// or group, or in cells of the page's grid; a lone page without a title is the form itself.
class Disposicao {
public:
    // `linhas`: how many rows the columns share.
    Disposicao(QWidget* dono, int colunas, int linhas);

    // A caption (text or widget) and its field in the next row of the columns.
    void naColuna(const QString& rotulo, QWidget* controle);
    void naColuna(QWidget* rotulo, QWidget* controle);
    void memo(QWidget* rotulo, QWidget* controle);
    // In the row of the fields shown by the value of `condicao` (a column's name).
    void porCondicao(const QString& condicao, QWidget* rotulo, QWidget* controle);

    // The pages; nullptr while no field has a place.
    QTabWidget* paginas() const { return paginas_; }
    QVBoxLayout* pagina(const QString& titulo);
    // A row of a page (or of a group in it), made in its place by number when new. Its last
    // item is a spacer with no share of the width.
    QHBoxLayout* linha(const QString& pagina, const QString& grupo, int numero);
    // A caption (none: nullptr) above a control in a row, before the spacer or at `posicao`;
    // `estica` its share of the row's width (0: its own width).
    static void naLinha(QHBoxLayout* linha, QWidget* rotulo, QWidget* controle, int estica = 0,
                        int posicao = -1);
    void naLinha(const Lugar& lugar, QWidget* rotulo, QWidget* controle, int estica);
    void naGrade(const Lugar& lugar, QWidget* rotulo, QWidget* controle);

    // Everything into `corpo`, top to bottom.
    void monta(QVBoxLayout* corpo);

private:
    QWidget* dono_;
    int porColuna_;
    int linha_ = 0;  // of the columns, the next one filled
    QHBoxLayout* colunas_;
    std::vector<QFormLayout*> formularios_;
    QFormLayout* memos_;
    QHash<QString, std::pair<QWidget*, QWidget*>> vagas_;  // caption and field, by condition
    QTabWidget* paginas_ = nullptr;
    QHash<QString, QVBoxLayout*> porPagina_;
    QHash<QString, QVBoxLayout*> porGrupo_;
    QHash<QString, std::vector<std::pair<int, QHBoxLayout*>>> porLinha_;
    QHash<QString, Grade> porGrade_;
};

}  // namespace cadastro

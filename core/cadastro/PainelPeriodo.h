#pragma once
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

#include "core/cadastro/Cadastro.h"

class QComboBox;
class TEditZk;
class TBitBtnZk;
class TCheckBoxZk;
class TRadioButtonZk;

namespace cadastro {

// The filter of a period list, built from its declaration: date rows with their codes, check
// boxes, radio choices and a quick search. It composes the query's condition; the list runs it.
class PainelPeriodo : public QWidget {
    Q_OBJECT
public:
    PainelPeriodo(const Periodo& periodo, QWidget* dono);

    struct Linha {
        TEditZk* inicial;
        TEditZk* final;
        TEditZk* codigo = nullptr;
        TEditZk* nome = nullptr;
        TBitBtnZk* busca = nullptr;
        TBitBtnZk* filtrar;
    };
    std::vector<Linha> linhas;
    TBitBtnZk* mostrarTodos = nullptr;
    std::vector<TCheckBoxZk*> caixas;
    std::vector<TRadioButtonZk*> escolhas;
    TEditZk* edBusca = nullptr;  // the first quick search
    TBitBtnZk* btnBusca = nullptr;
    std::vector<TEditZk*> edBuscas;  // every quick search, the first included
    std::vector<TBitBtnZk*> btnBuscas;
    std::vector<QComboBox*> cbBuscas;  // each search's list of conditions, or nullptr

    // What the list asks for: a row's period, every row ("Mostrar Todos"), or a quick search
    // (kBusca for the first, kBusca - 1 for the next, ...).
    static constexpr int kTodos = -1;
    static constexpr int kBusca = -2;
    // The quick search a request names; nullptr for any other request.
    const BuscaRapida* busca(int pedido) const;

    // The condition ("WHERE ...", or empty) and its parameters; nothing when a date is refused
    // (the refusal already told).
    struct Condicao {
        QString sql;
        std::vector<std::pair<QString, db::Value>> parametros;
    };
    std::optional<Condicao> condicao(int pedido) const;

    // The controls as each showing leaves them: the range of the declaration, no codes, every
    // box ticked (in the reminder, the reminder's).
    void prepara(bool lembrete);
    // Only the boxes and the choice, as the reminder ticks them.
    void marcaLembrete();
    // The searches' drop-downs with their captions as the settings name them now; the entry
    // chosen is kept (the first one when `inicia` or when it is gone).
    void recarregaRotulos(bool inicia);

Q_SIGNALS:
    void pedido(int pedido);  // a "Filtrar", "Mostrar Todos" or the quick search was pressed
    void mudou();             // a box or a choice changed: the last query again

protected:
private:
    void saiDoCodigo(size_t linha);
    const Periodo& p_;
};

}  // namespace cadastro

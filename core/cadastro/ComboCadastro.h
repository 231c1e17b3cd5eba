#pragma once
#include <functional>
#include <optional>

#include "core/Identificadores.h"
#include "core/controls/FocoZk.h"
#include "platform/ui/LookupCombo.h"

namespace cadastro {

// A drop-down list of another register's records in an entry form, with the controls' look. It
// reads its own rows (no list shared with another form), starts with a "none" entry whose key
// (0, or -1 for banks) is stored as NULL, and F7 registers a new record on the spot when the
// form allows it: the rows are read again afterwards and the choice stays on the "none" entry,
// or, with `escolheNovo`, moves to the record just registered.
class ComboCadastro : public ui::LookupCombo {
    Q_OBJECT
public:
    // Without `chaveNenhum` the list has no "none" entry: a choice is required.
    ComboCadastro(core::NomeSql tabela, core::NomeSql chave, core::NomeSql exibe,
                  std::optional<qint64> chaveNenhum = 0, QWidget* parent = nullptr);

    void recarrega();  // reads the rows again, ordered by the shown column
    // Lists only the rows whose column holds the value (a subgroup combo of one group), read
    // again now.
    void filtraPor(core::NomeSql coluna, qint64 valor);
    std::function<void()> aoNovo;  // F7: the entry form of the register, as "Novo_Fora"
    bool escolheNovo = false;
    // What F7 does, for a button beside the list: nothing without `aoNovo` or when disabled.
    void novo();

Q_SIGNALS:
    void entered();
    void exited();

private:
    db::DataSet* linhas_;
    QString consulta_;  // the select without its ORDER BY
    QString ordem_;
    zk::FocoZk foco_;
};

}  // namespace cadastro

#pragma once
#include <QStringList>
#include <functional>

#include "platform/ui/FormBase.h"

class TBitBtnZk;
namespace db {
class DataSet;
}
namespace ui {
class DbGrid;
}

namespace cadastro {

// A list shown among the start-up reminders that has no period to filter: the rows of a
// dataset, read again at every showing, sorted by one column, and "Fechar". Closing closes the
// dataset.
class TfListaLembrete : public ui::FormBase {
    Q_OBJECT
public:
    struct Declaracao {
        const char* objeto;
        QString titulo;
        db::DataSet* dados;
        QStringList colunas;
        int colunaOrdem = 0;                               // sorted ascending at each showing
        std::function<void(db::DataSet&)> antesDeAbrir{};  // parameters of this showing
        int largura = 860;
    };
    TfListaLembrete(const Declaracao& d, QWidget* parent);

    ui::DbGrid* const grade;
    TBitBtnZk* const btnFechar;

protected:
    void formShow() override;
    void hideEvent(QHideEvent* e) override;

private:
    Declaracao d_;
};

}  // namespace cadastro

#include "reports/road/SemTela.h"

#include <QDialog>

#include "platform/report/PreviewDialog.h"
#include "platform/ui/Dialogs.h"

namespace relatorio {

namespace {

class Captura : public ui::DialogSeam {
public:
    explicit Captura(ResultadoSemTela& r) : r_(r) { relogio_.start(); }
    int message(ui::MessageKind, const QString&, const QString& text) override {
        r_.mensagens << text;
        return ui::mrOk;
    }
    int execModal(QDialog& dialog) override {
        if (auto* previa = qobject_cast<report::PreviewDialog*>(&dialog)) {
            if (r_.msAtePrevia < 0) r_.msAtePrevia = relogio_.elapsed();
            r_.previa = previa->report();
            ++r_.previas;
        }
        return ui::mrCancel;
    }

private:
    ResultadoSemTela& r_;
    QElapsedTimer relogio_;
};

}  // namespace

ResultadoSemTela ExecutaSemTela(Dialogo d, const QString& chave, const Parametros& p) {
    ResultadoSemTela r;
    Captura captura(r);
    ui::DialogSeam* anterior = ui::setDialogs(&captura);
    struct Repoe {
        ui::DialogSeam* s;
        ~Repoe() { ui::setDialogs(s); }
    } repoe{anterior};
    r.executou = Executa(d, chave, p);
    return r;
}

}  // namespace relatorio

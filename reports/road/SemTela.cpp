/*
 * Runs a report routine while a recording object stands in for the program's dialogs. Both entry
 * points go through `captura`, which installs the recorder, calls the routine and returns what was
 * collected.
 */
#include "reports/road/SemTela.h"

#include <QDialog>
#include <functional>

#include "platform/report/PreviewDialog.h"
#include "platform/ui/Dialogs.h"

namespace relatorio {

namespace {

class Captura : public ui::DialogSeam {
public:
    Captura(ResultadoSemTela& r, bool sim) : r_(r), sim_(sim) { relogio_.start(); }
    int message(ui::MessageKind kind, const QString&, const QString& text) override {
        r_.mensagens << text;
        return kind == ui::MessageKind::Question && sim_ ? ui::mrYes : ui::mrOk;
    }
    int execModal(QDialog& dialog) override {
        if (auto* previa = qobject_cast<report::PreviewDialog*>(&dialog)) {
            // Only the first preview sets the time, counted from the recorder's construction,
            // while `previa` is overwritten and ends up holding the last one.
            if (r_.msAtePrevia < 0) r_.msAtePrevia = relogio_.elapsed();
            r_.previa = previa->report();
            ++r_.previas;
        }
        return ui::mrCancel;
    }

private:
    ResultadoSemTela& r_;
    bool sim_;
    QElapsedTimer relogio_;
};

}  // namespace

namespace {

ResultadoSemTela captura(const std::function<bool()>& executa, bool sim = false) {
    ResultadoSemTela r;
    Captura captura(r, sim);
    ui::DialogSeam* anterior = ui::setDialogs(&captura);
    // The destructor puts the former seam back even when `executa` throws. Being declared after
    // `captura`, it runs first, so the installed pointer does not outlive its object.
    struct Repoe {
        ui::DialogSeam* s;
        ~Repoe() { ui::setDialogs(s); }
    } repoe{anterior};
    r.executou = executa();
    return r;
}

}  // namespace

ResultadoSemTela ExecutaSemTela(Dialogo d, const QString& chave, const Parametros& p) {
    return captura([&] { return Executa(d, chave, p); });
}

ResultadoSemTela ExecutaRotinaSemTela(const QString& rotina, const Parametros& p, bool sim) {
    return captura([&] { return ExecutaRotina(rotina, p); }, sim);
}

}  // namespace relatorio

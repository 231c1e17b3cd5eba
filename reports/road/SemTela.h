#pragma once
#include <QElapsedTimer>
#include <QStringList>

#include "platform/report/Prepared.h"
#include "reports/road/Chaves.h"

// Runs a report key without a screen: what the preview would have shown, and the messages the
// run would have shown, for tests, benchmarks and checks of later reports.
namespace relatorio {

struct ResultadoSemTela {
    bool executou = false;          // the key named a registered routine
    report::PreparedReport previa;  // empty when no preview opened
    int previas = 0;                // previews opened
    QStringList mensagens;          // message boxes, in order
    qint64 msAtePrevia = -1;        // from the call to the preview's opening
};

// Installs a dialog seam for the run: message boxes are answered with OK, the preview is closed
// at once and kept; a question is answered "Não". The seam that was there is put back afterwards.
ResultadoSemTela ExecutaSemTela(Dialogo d, const QString& chave, const Parametros& p);
// The same for a routine a menu entry calls directly, by its name. Questions are answered "Sim"
// when `sim` is set, "Não" otherwise.
ResultadoSemTela ExecutaRotinaSemTela(const QString& rotina, const Parametros& p = {},
                                      bool sim = false);

}  // namespace relatorio

#pragma once
#include <QString>
#include <functional>

class QWidget;

// Registers a form or data module to be created at start-up after the splash text of its group
// is shown (the groups are fixed; modules add themselves as they are built).
void RegistraCriacaoInicial(const QString& textoGrupo, std::function<void()> cria);
// The splash texts shown before each group, in order (the first group has none).
const QStringList& TextosGruposAbertura();

// The main window calls it once its first showing has run the whole start-up; until then an end
// of the program is a failed start and the process exits with status 1.
void MarcaInicializacaoConcluida();

// The program's main routine: connects through the splash form, creates the program's forms
// group by group, then runs the event loop on the main window that `criaPrincipal` makes.
int ExecutaPrograma(int argc, char** argv, const std::function<QWidget*()>& criaPrincipal);

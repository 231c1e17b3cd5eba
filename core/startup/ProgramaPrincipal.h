#pragma once
#include <QString>
#include <functional>

class QWidget;
class TfAbertura;

// Registers a form or data module to be created at start-up after the splash text of its group
// is shown (the groups are fixed; modules add themselves as they are built).
void RegistraCriacaoInicial(const QString& textoGrupo, std::function<void()> cria);
// The splash texts shown before each group, in order (the first group has none).
const QStringList& TextosGruposAbertura();

// The main window calls it once its first showing has run the whole start-up; until then an end
// of the program is a failed start and the process exits with status 1.
void MarcaInicializacaoConcluida();

// The application's title, "Corvane".
void ConfiguraAplicacao();

// "O sistema já está aberto, ..."
QString TextoSistemaJaAberto();
// The splash's words while a copy closed just before is still ending, and the box's when it
// has not ended after the wait.
QString TextoAguardandoEncerramento();
QString TextoSistemaAindaEncerrando();

// The log's start-up line: version, database, single or network mode, workstation.
void RegistraPartida();

// The start-up up to the event loop: refuses a second running copy (before touching the
// database; one whose windows are closed and that is ending is waited for), shows and paints the
// splash, connects through it, then creates the main window and the program's forms group by group.
// Returns the main window; null when a second copy was refused (the program's end is then
// requested).
QWidget* IniciaPrograma(TfAbertura& abertura, const std::function<QWidget*()>& criaPrincipal,
                        const QString& nomeInstancia = QStringLiteral("Corvane"));

// The program's main routine: connects through the splash form, creates the program's forms
// group by group, then runs the event loop on the main window that `criaPrincipal` makes.
// `nomeInstancia` names the single-copy claim (test programs use their own).
int ExecutaPrograma(int argc, char** argv, const std::function<QWidget*()>& criaPrincipal,
                    const QString& nomeInstancia = QStringLiteral("Corvane"));

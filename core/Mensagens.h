#pragma once
#include <QString>
#include <exception>

class QLoggingCategory;
class QWidget;

// The program's three message boxes. Every message goes through these, so tests can read the
// texts and script the answers at the dialog seam. Each box leaves one line in corvane.log with
// the window it was shown over (its name and title) and the text on one line: "- mensagem:"
// (INFO), "- aviso:" or "- erro:" (AVISO), all in the area corvane.sistema.
void ExibeMensagem(const QString& texto);
void ExibeAviso(const QString& texto);
// A failure the user must act on (the database cannot be opened, a file cannot be written):
// warning icon and the title "Aviso", never "Informação".
void ExibeErro(const QString& texto);
// ExibeErro's box over a text that holds what was typed and refused, which the log must not keep
// (a password typed in the folder field): `linha` is its line instead.
void ExibeErroSemDigitado(const QString& texto, const QString& linha);
// 6 for "Sim", 7 for "Não" (Esc and the close button answer "Não"). The question and the answer
// leave one line: the window, "- pergunta:", the text, "- resposta:" and "Sim" or "Não" (INFO,
// corvane.sistema).
int PerguntaSimNao(const QString& pergunta);

// Gives the standard Qt dialog buttons Yes/No the captions "Sim"/"Não". Called once at start-up,
// before any message; calling it again does nothing.
void TraduzMensagensDialogo();

namespace core {

// The box a refusal is told in: ExibeMensagem's, ExibeAviso's or ExibeErro's.
enum class Caixa { Mensagem, Aviso, Erro };

// A refusal the clerk is told and corvane.log keeps, in one call, so that none is shown without
// its line: `onde` says where it was met (Onde: the form, and its document, field or person).
// Its "- recusa:" line stands for the box's: one line per message.
void ExibeRecusa(const QLoggingCategory& area, const QString& onde, const QString& texto,
                 Caixa caixa = Caixa::Mensagem);

// A message that refuses nothing but is kept with where it was met (what a reversal undid
// besides what was asked): one line, `onde - texto`, in `area` (INFO), in place of the box's own.
void ExibeNota(const QLoggingCategory& area, const QString& onde, const QString& texto,
               Caixa caixa = Caixa::Mensagem);

// A save that did not go, told after the rollback: a writer's refusal (core::Recusa) as
// ExibeRecusa tells it, any other failure with its cause logged (RegistraFalha); the clerk reads
// `sentenca` and the cause after it, a lost server in the program's words (CausaFalha; with
// `feito` when the action committed a save of its own before this one).
void ExibeFalha(const QLoggingCategory& area, const QString& onde, const QString& sentenca,
                const std::exception& e, Caixa caixa = Caixa::Mensagem, const QString& feito = {});

// The form's name (its class when it has none) and title, then `detalhe` ("documento 12", a
// field's caption, "cliente 70").
QString Onde(const QWidget* tela, const QString& detalhe = {});

}  // namespace core

#pragma once
#include <QString>

// The program's three message boxes. Every message goes through these, so tests can read the
// texts and script the answers at the dialog seam.
void ExibeMensagem(const QString& texto);
void ExibeAviso(const QString& texto);
// A failure the user must act on (the database cannot be opened, a file cannot be written):
// warning icon and the title "Aviso", never "Informação".
void ExibeErro(const QString& texto);
// 6 for "Sim", 7 for "Não" (Esc and the close button answer "Não").
int PerguntaSimNao(const QString& pergunta);

// Gives the standard Qt dialog buttons Yes/No the captions "Sim"/"Não". Called once at start-up,
// before any message; calling it again does nothing.
void TraduzMensagensDialogo();

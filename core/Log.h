#pragma once
#include <QLoggingCategory>
#include <QString>
#include <exception>

// One logging category per area, so whoever must find out why a sale did not finish can turn
// on just that area's detail (QT_LOGGING_RULES="corvane.vendas.debug=true"); today only
// corvane.partida keeps debug lines that are off until asked for.
Q_DECLARE_LOGGING_CATEGORY(lcBanco)
Q_DECLARE_LOGGING_CATEGORY(lcCadastros)
Q_DECLARE_LOGGING_CATEGORY(lcEstoque)
Q_DECLARE_LOGGING_CATEGORY(lcFinanceiro)
Q_DECLARE_LOGGING_CATEGORY(lcVendas)
Q_DECLARE_LOGGING_CATEGORY(lcOrdensServicos)
Q_DECLARE_LOGGING_CATEGORY(lcCompras)
Q_DECLARE_LOGGING_CATEGORY(lcRelatorios)
Q_DECLARE_LOGGING_CATEGORY(lcSistema)
Q_DECLARE_LOGGING_CATEGORY(lcPartida)

namespace core {

// Keeps the cause of a failure the user is shown a fixed sentence for: the sentence, and the
// engine's or writer's own text.
void RegistraFalha(const QLoggingCategory& area, const QString& sentenca, const std::exception& e);

// Keeps a refusal the clerk is told, on one line: where it was met (the form and its document)
// and the words shown.
void RegistraRecusa(const QLoggingCategory& area, const QString& onde, const QString& texto);

// Where the start-up's time goes (QT_LOGGING_RULES="corvane.partida.debug=true"): each step's
// milliseconds since the previous one and since the program's main routine began.
void MarcaEtapaPartida(const char* etapa);

}  // namespace core

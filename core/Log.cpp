/*
 * Defines the logging categories, writes failures and refusals as warnings in the category the
 * caller passes, and times start-up steps against a clock kept between calls.
 */
#include "core/Log.h"

#include <QElapsedTimer>

#include "core/Falha.h"

Q_LOGGING_CATEGORY(lcBanco, "corvane.banco")
Q_LOGGING_CATEGORY(lcCadastros, "corvane.cadastros")
Q_LOGGING_CATEGORY(lcEstoque, "corvane.estoque")
Q_LOGGING_CATEGORY(lcFinanceiro, "corvane.financeiro")
Q_LOGGING_CATEGORY(lcVendas, "corvane.vendas")
Q_LOGGING_CATEGORY(lcOrdensServicos, "corvane.ordens_servicos")
Q_LOGGING_CATEGORY(lcCompras, "corvane.compras")
Q_LOGGING_CATEGORY(lcRelatorios, "corvane.relatorios")
Q_LOGGING_CATEGORY(lcSistema, "corvane.sistema")
Q_LOGGING_CATEGORY(lcPartida, "corvane.partida", QtWarningMsg)

namespace core {

void RegistraFalha(const QLoggingCategory& area, const QString& sentenca, const std::exception& e) {
    qCWarning(area).noquote() << sentenca << "-" << CausaNoLog(e);
}

void RegistraRecusa(const QLoggingCategory& area, const QString& onde, const QString& texto) {
    // simplified() turns line breaks and runs of spaces into single spaces, so a multi-line text
    // stays one log line.
    qCWarning(area).noquote() << onde << "- recusa:" << texto.simplified();
}

void MarcaEtapaPartida(const char* etapa) {
    static QElapsedTimer desdeInicio;
    static qint64 anterior = 0;
    // The first call starts the clock even with the category off, so it must come first in
    // start-up.
    if (!desdeInicio.isValid()) desdeInicio.start();
    if (!lcPartida().isDebugEnabled()) return;
    const qint64 agora = desdeInicio.nsecsElapsed();
    // Steps marked at 5 ms and then 12 ms print 7.0 and (12.0) for the second.
    qCDebug(lcPartida, "%-28s %7.1f ms  (%7.1f ms)", etapa, (agora - anterior) / 1e6, agora / 1e6);
    anterior = agora;
}

}  // namespace core

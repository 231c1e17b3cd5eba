#include "core/Log.h"

Q_LOGGING_CATEGORY(lcBanco, "corvane.banco")
Q_LOGGING_CATEGORY(lcCadastros, "corvane.cadastros")
Q_LOGGING_CATEGORY(lcEstoque, "corvane.estoque")
Q_LOGGING_CATEGORY(lcFinanceiro, "corvane.financeiro")
Q_LOGGING_CATEGORY(lcVendas, "corvane.vendas")
Q_LOGGING_CATEGORY(lcRelatorios, "corvane.relatorios")
Q_LOGGING_CATEGORY(lcSistema, "corvane.sistema")

namespace core {

void RegistraFalha(const QLoggingCategory& area, const QString& sentenca, const std::exception& e) {
    qCWarning(area).noquote() << sentenca << "-" << QString::fromUtf8(e.what());
}

}  // namespace core

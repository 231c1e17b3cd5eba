#include <gtest/gtest.h>
#include <ibase.h>

#include <stdexcept>

#include "core/Falha.h"
#include "platform/db/Waiting.h"

namespace {

db::Error erro(long codigo) {
    db::Error e(QStringLiteral("texto do motor"), codigo);
    e.setDetails({codigo}, 0);
    return e;
}

// The cause goes beside the operation's own sentence only where the clerk can act on it.
TEST(TextoFalha, TellsAServerThatIsDownOrUnreachableAndACancelledWait) {
    const QString frase = QStringLiteral("Não foi possível finalizar a venda, tente novamente.");
    const QString servidor = QStringLiteral(
        "O servidor do banco de dados não respondeu ou não pôde ser alcançado (verifique a rede e "
        "se o servidor está ligado); nada foi gravado.");
    const struct {
        const char* nome;
        std::exception_ptr falha;
        QString motivo;  // empty: the sentence alone
    } casos[] = {
        {"link perdido", std::make_exception_ptr(erro(isc_net_read_err)), servidor},
        {"servidor fora", std::make_exception_ptr(erro(isc_network_error)), servidor},
        {"cancelada",
         std::make_exception_ptr(
             db::Error(QStringLiteral("A operação foi cancelada."), db::Cancelled)),
         QStringLiteral("A operação foi cancelada.")},
        {"chave repetida", std::make_exception_ptr(erro(isc_unique_key_violation)), {}},
        {"recusa do escritor", std::make_exception_ptr(std::runtime_error("recusa")), {}},
    };
    for (const auto& c : casos) {
        try {
            std::rethrow_exception(c.falha);
        } catch (const std::exception& e) {
            EXPECT_EQ(core::TextoFalha(frase, e),
                      c.motivo.isEmpty() ? frase : frase + QStringLiteral("\r\r") + c.motivo)
                << c.nome;
            // Where a form shows the cause itself, the program's words replace the engine's.
            EXPECT_EQ(core::CausaFalha(e),
                      c.motivo.isEmpty() ? QString::fromUtf8(e.what()) : c.motivo)
                << c.nome;
        }
    }
}

}  // namespace

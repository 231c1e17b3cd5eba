#include <gtest/gtest.h>

#include "core/Frases.h"

namespace {

struct CasoFrases {
    QStringList partes;
    const char* esperado;
};

TEST(Frases, EachSentenceAfterTheOneBeforeWithOneSpace) {
    const CasoFrases casos[] = {
        // The glued messages the clerk used to read.
        {{"Não foi possível excluir o recebimento:", "Esse recebimento já foi excluído."},
         "Não foi possível excluir o recebimento: Esse recebimento já foi excluído."},
        {{"Não foi possível quitar os lançamentos.", "O valor que será recebido"},
         "Não foi possível quitar os lançamentos. O valor que será recebido"},
        {{"Erro na gravação.", "Mensagem:", "lock conflict"},
         "Erro na gravação. Mensagem: lock conflict"},
        // A sentence without its stop gets one; spaces already at the joint are not doubled.
        {{"Não foi possível cancelar a venda", "Nada foi gravado."},
         "Não foi possível cancelar a venda. Nada foi gravado."},
        {{"mensagem: ", "  falhou"}, "mensagem: falhou"},
        {{"Ele disse \"sim.\"", "Depois"}, "Ele disse \"sim.\" Depois"},
        {{"O campo \"Valor\"", "Corrija"}, "O campo \"Valor\". Corrija"},
        // A line break between them stays the only separator.
        {{"Não foi possível gravar.\r\r", "O servidor não respondeu."},
         "Não foi possível gravar.\r\rO servidor não respondeu."},
        {{"Não foi possível gravar.", "\r\rO servidor não respondeu."},
         "Não foi possível gravar.\r\rO servidor não respondeu."},
        // Absent parts leave the rest as it was.
        {{"Não foi possível gravar.", "", " "}, "Não foi possível gravar."},
        {{"", "Só a causa"}, "Só a causa"},
        {{}, ""},
        // A writer's sentence that is also its form's is said once.
        {{"Não foi possível gerar o lançamento de caixa.",
          " Não foi possível gerar o lançamento de caixa."},
         "Não foi possível gerar o lançamento de caixa."},
    };
    for (const CasoFrases& c : casos) {
        const QString r = core::Frases(c.partes);
        EXPECT_EQ(r, QString::fromUtf8(c.esperado));
    }
}

}  // namespace

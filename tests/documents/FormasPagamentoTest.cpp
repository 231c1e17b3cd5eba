#include <gtest/gtest.h>

#include <QSet>
#include <QString>

#include "core/Dominio.h"
#include "documents/Pagamentos.h"

// Every stored payment form has one row in the table everything iterates, and the rows are told
// apart by the chooser: a value without a row would reach a reversal or a report and throw.
TEST(FormasPagamento, EveryStoredFormHasOneRowWithItsOwnButton) {
    QSet<QString> letras, botoes;
    for (const pagamento::Forma& f : pagamento::Formas()) {
        letras << dominio::texto(f.forma);
        botoes << QString::fromLatin1(f.botao);
        EXPECT_FALSE(QString::fromUtf8(f.nome).isEmpty()) << f.botao;
        EXPECT_EQ(&pagamento::DaForma(f.forma), &f) << f.botao;
    }
    QSet<QString> guardadas;
    for (const auto& p : dominio::Codigos<dominio::FormaPagamentoVenda>::tabela)
        guardadas << QString::fromLatin1(p.texto.data(), qsizetype(p.texto.size()));
    EXPECT_EQ(letras, guardadas);
    EXPECT_EQ(qsizetype(botoes.size()), qsizetype(pagamento::Formas().size()));
}

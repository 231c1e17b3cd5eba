#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include "core/Dominio.h"

using namespace dominio;

namespace {

// The table of a type names every value once, in declaration order, each with its own text, and
// each text reads back as its value.
template <class E>
void TabelaCompleta(int quantos) {
    const auto& tabela = Codigos<E>::tabela;
    ASSERT_EQ(int(std::size(tabela)), quantos) << Codigos<E>::nome;
    QSet<QString> textos;
    for (int i = 0; i < quantos; ++i) {
        const E valor = E(i);
        EXPECT_EQ(tabela[i].valor, valor) << Codigos<E>::nome << " " << i;
        const QString t = texto(valor);
        EXPECT_FALSE(t.isEmpty());
        EXPECT_FALSE(textos.contains(t)) << t.toStdString();
        textos.insert(t);
        EXPECT_EQ(le<E>(t), valor) << t.toStdString();
    }
}

template <class E>
QString Textos() {
    QStringList l;
    for (const auto& p : Codigos<E>::tabela) l << texto(p.valor);
    return l.join(u' ');
}

}  // namespace

TEST(Dominio, EveryValueHasOneTextThatReadsBack) {
    TabelaCompleta<SituacaoDocumento>(3);
    TabelaCompleta<FormaPagamentoVenda>(5);
    TabelaCompleta<DebitoCredito>(2);
    TabelaCompleta<OperacaoEstoque>(2);
    TabelaCompleta<SituacaoComissao>(4);
    TabelaCompleta<SituacaoLancamentoCartao>(3);
    TabelaCompleta<MeioPagamento>(3);
    TabelaCompleta<Modulo>(int(Modulo::PedidoCompra) + 1);
    TabelaCompleta<ModoEntrada>(int(ModoEntrada::Menu) + 1);
}

// The stored texts are the database's: rows written before any change must still read.
TEST(Dominio, StoredTextsNeverChange) {
    EXPECT_EQ(Textos<SituacaoDocumento>(), u"A F C");
    EXPECT_EQ(Textos<FormaPagamentoVenda>(), u"V D P C X");
    EXPECT_EQ(Textos<DebitoCredito>(), u"D C");
    EXPECT_EQ(Textos<OperacaoEstoque>(), u"EE SS");
    EXPECT_EQ(Textos<SituacaoComissao>(), u"A P Q C");
    EXPECT_EQ(Textos<SituacaoLancamentoCartao>(), u"A P C");
    EXPECT_EQ(Textos<MeioPagamento>(), u"CAI CON CHE");
    EXPECT_EQ(Textos<Modulo>(),
              u"VENDA VENCO MOVES VVIST VPRAZ VCHEQ VCART VDEPO CRECE CPAGA CHERE CHEEM LANCA "
              u"COMIS PAGVE "
              u"CAIXA CONTA OS OSVIS OSPRA OSCHE OSCAR OSDEP PCFVI PCFPR PCFCH PCFTR PCF");
    EXPECT_EQ(Textos<ModoEntrada>(), u"Novo Nova Novo_Fora Alterar Consultar Continuar Menu");
    static_assert(codigo(OperacaoEstoque::Saida) == "SS");
}

// A text of no value (another case, padding, empty) is not guessed: reading it throws, naming
// the type and the text; looking it up gives nothing.
TEST(Dominio, UnknownStoredTextsAreRefused) {
    const struct { const char* texto; } casos[] = {{"a"}, {"EE "}, {""}, {"X"}, {"XX"}};
    for (const auto& k : casos) {
        const QString t = QString::fromLatin1(k.texto);
        EXPECT_FALSE(procura<SituacaoDocumento>(t)) << k.texto;
        EXPECT_FALSE(procura<OperacaoEstoque>(t)) << k.texto;
    }
    try {
        le<OperacaoEstoque>(u"XX");
        ADD_FAILURE();
    } catch (const CodigoDesconhecido& e) {
        EXPECT_STREQ(e.what(), "Código de operação de estoque desconhecido: \"XX\"");
    }
    EXPECT_THROW(le<Modulo>(u""), CodigoDesconhecido);
    EXPECT_EQ(procura<FormaPagamentoVenda>(u"X"), FormaPagamentoVenda::Cartao);
}

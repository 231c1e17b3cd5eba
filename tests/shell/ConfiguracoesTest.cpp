// The settings cache and the workstation INI files, on the real engine.
#include <gtest/gtest.h>

#include <QFile>

#include "core/ambiente/Cadastros.h"
#include "core/ambiente/Codigos.h"
#include "core/ambiente/Contas.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/OrdemServico.h"
#include "core/ambiente/Sessao.h"
#include "core/ambiente/Vencimentos.h"
#include "core/ambiente/Vendas.h"
#include "platform/db/Query.h"
#include "platform/sys/IniFile.h"
#include "shell/ConfigIni.h"
#include "shell/DmConfiguracoes.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/QtPrint.h"
#include "tests/support/SchemaDatabase.h"

using db::Currency;
using db::Query;

namespace {

// Returns the non-empty lines of a file, in order. A failed open records a test failure but does
// not stop the helper; the read then yields nothing, so the caller's comparison fails as well.
QStringList linhas(const QString& caminho) {
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    // The split is on CRLF alone, so a file written with bare LF would come back as one long
    // element and fail the comparison. Skipping empty parts drops the piece after the last line
    // break, which also means blank lines between sections go unnoticed.
    QStringList l =
        QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return l;
}

// The Amb* accessors hand out state shared by the whole process, so it is reset before and after
// each test and no values leak into the next one. The database member is built before SetUp and
// destroyed after TearDown, so both resets run while it exists.
class Configuracoes : public ::testing::Test {
protected:
    void SetUp() override { test::ReiniciaAmbiente(); }
    void TearDown() override { test::ReiniciaAmbiente(); }
    test::SchemaDatabase banco;
    // Spelled with a different case than the "ConfigImp.ini" written further down: the tests count
    // on the folder lookup finding an existing file whatever the case of its name.
    QString ini() const { return banco.folder().file(QStringLiteral("configimp.INI")); }
};

}  // namespace

TEST(ConfiguracoesTextos, DecimalPlacesGiveTheirTexts) {
    // The texts for zero and one follow the count exactly, so 7 gives seven decimals. The grid
    // formats are bounded: cost takes 2 to 4 decimals and falls back to two for 0, 1 and 7, while
    // quantity follows 0 to 3 and stays at three for 4 and 7.
    struct Caso {
        int casas;
        const char *zeroMoeda, *zero, *um, *formatoCusto, *formatoQuantidade;
    } casos[] = {
        {0, "R$ 0", "0", "1", "\"R$ \",###,###,##0.00", ",###,###,##0"},
        {1, "R$ 0,0", "0,0", "1,0", "\"R$ \",###,###,##0.00", ",###,###,##0.0"},
        {2, "R$ 0,00", "0,00", "1,00", "\"R$ \",###,###,##0.00", ",###,###,##0.00"},
        {3, "R$ 0,000", "0,000", "1,000", "\"R$ \",###,###,##0.000", ",###,###,##0.000"},
        {4, "R$ 0,0000", "0,0000", "1,0000", "\"R$ \",###,###,##0.0000", ",###,###,##0.000"},
        {7, "R$ 0,0000000", "0,0000000", "1,0000000", "\"R$ \",###,###,##0.00", ",###,###,##0.000"},
    };
    for (const Caso& c : casos) {
        // Adds the number of decimals to a failure message, since the assertions below are shared
        // by the whole table.
        SCOPED_TRACE(c.casas);
        EXPECT_EQ(FormatoZeroMoeda(c.casas), QString::fromUtf8(c.zeroMoeda));
        EXPECT_EQ(FormatoQuantidade(0, c.casas), QString::fromUtf8(c.zero));
        EXPECT_EQ(FormatoQuantidade(1, c.casas), QString::fromUtf8(c.um));
        EXPECT_EQ(DisplayFormatPrecoCusto(c.casas), QString::fromUtf8(c.formatoCusto));
        EXPECT_EQ(DisplayFormatQuantidade(c.casas), QString::fromUtf8(c.formatoQuantidade));
    }
    // A dot groups the thousands and a comma starts the decimals, and the value is padded to the
    // requested count: 1234.5 with 2 gives 1.234,50.
    EXPECT_EQ(FormatoQuantidade(1234.5, 2), QStringLiteral("1.234,50"));
}

TEST(ConfiguracoesTextos, ServiceOrderLabelsJoinForTheReportCaptions) {
    // The case change touches plain ASCII letters only. "NÚMERO" keeps its Ú and becomes "NÚmero",
    // and "éCRAN" keeps a small é while the rest is lowered. Empty labels still take their place,
    // so five of them leave the four separators.
    struct Caso {
        QStringList rotulos;
        const char* esperado;
    } casos[] = {
        {{"COR", "MARCA", "MODELO", "NRO.SERIE", "TIPO"}, "Cor/Marca/Modelo/Nro.serie/Tipo"},
        {{"", "", "", "", ""}, "////"},
        {{"NÚMERO", "a", "x", "éCRAN", "Z"}, "NÚmero/A/X/écran/Z"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(LegendaCamposOrdemServico(c.rotulos), QString::fromUtf8(c.esperado));
}

TEST_F(Configuracoes, StartUpLoadCopiesEveryAreaAndDerivesTheTexts) {
    // Each UPDATE needs a row already present in its table, which the test schema supplies. Copies
    // 3 and direct printing 'S' are chosen to differ from the workstation file's defaults, so the
    // last two assertions can tell which source won.
    Query::execute(
        QStringLiteral("UPDATE configuracoes_ordens_servicos SET labelcampo1 = 'COR', copias = 3,"
                       " desconto_maximop = 12.5, imprimir_direto_impressora = 'S'"));
    Query::execute(QStringLiteral("UPDATE configuracoes SET login = 'S'"));
    Query::execute(
        QStringLiteral("UPDATE configuracoes_contas_receber SET juros_diario = 0.33, multa = 2, "
                       "carencia_dias_juros = 5"));
    Query::execute(QStringLiteral(
        "UPDATE configuracoes_vendas SET desconto_maximo = 7.25, dias = 30, foco_inicio_venda = "
        "'CODCLI',"
        " foco_codpro_codbar = 'CODPRO', nrodias_tododia = 'N', deixar_vender_sem_estoque = 'S',"
        " alterar_preco = 'N'"));
    Query::execute(QStringLiteral(
        "UPDATE configuracoes_contas_receber SET forma_recebimento = 'CHE', cbnrotodo = 'T'"));
    // 9 is outside the range the cost format accepts, and 0 is the count that must give whole
    // numbers with no decimal comma.
    Query::execute(QStringLiteral(
        "UPDATE configuracoes_casas_decimais SET produto_preco_custo = 9, produto_quantidade = 0"));
    Query::execute(QStringLiteral("UPDATE configuracoes_clientes SET cidade_padrao = 'São Paulo'"));

    // Has to come after the updates: the load copies column values into the shared state, and the
    // assertions below read that copy, not the tables.
    CarregaConfiguracoesAmbiente();
    EXPECT_EQ(AmbOrdemServico().AMB_OrdemServico_LabelCampo1, QStringLiteral("COR"));
    // The column was set with SQL's decimal point, while parse takes the comma form, so both sides
    // end up as the same Currency value.
    EXPECT_EQ(AmbOrdemServico().AMB_OrdemServico_DescontoMaximoP,
              Currency::parse(QStringLiteral("12,5")).value());
    EXPECT_EQ(AmbSessao().AMB_Login, ChaveLogin::Ligado);
    EXPECT_EQ(AmbVendas().AMB_Vendas_FocoInicioVenda, FocoVenda::CodCli);
    EXPECT_EQ(AmbVendas().AMB_Vendas_FocoCodProCodBar, FocoItem::CodigoProduto);
    EXPECT_EQ(AmbVendas().AMB_Vendas_NroDiasTodoDia, Vencimentos::NumeroDias);
    EXPECT_TRUE(AmbVendas().AMB_Vendas_DeixarVenderSemEstoque);
    EXPECT_FALSE(AmbVendas().AMB_Vendas_AlterarPreco);
    EXPECT_EQ(AmbContas().AMB_ContasReceber_FormaRecebimento, FormaRecebimento::Cheque);
    EXPECT_EQ(AmbContas().AMB_ContasReceber_CbNroTodo, Vencimentos::TodoDia);
    EXPECT_EQ(AmbContas().AMB_ContasReceber_Juros, Currency::parse(QStringLiteral("0,33")).value());
    EXPECT_EQ(AmbContas().AMB_ContasReceber_Carencia, 5);
    EXPECT_EQ(AmbVendas().AMB_Vendas_DescontoMaximo,
              Currency::parse(QStringLiteral("7,25")).value());
    EXPECT_EQ(AmbVendas().AMB_Vendas_Dias, 30);
    EXPECT_EQ(AmbCadastros().AMB_Clientes_CidadePadrao, QStringLiteral("São Paulo"));
    // A stored count outside 2..4 gives two cost decimals in grids.
    EXPECT_EQ(AmbDecimais().AMB_ProdutoPrecoCustoDisplayFormat,
              QStringLiteral("\"R$ \",###,###,##0.00"));
    // With a count of 0 the text has no separator at all, "0" and not "0,".
    EXPECT_EQ(AmbDecimais().AMB_ProdutoQuantidadeZero, QStringLiteral("0"));
    EXPECT_EQ(AmbDecimais().AMB_ProdutoQuantidadeUm, QStringLiteral("1"));
    // The workstation file wins over the table for direct printing and copies.
    EXPECT_FALSE(AmbOrdemServico().AMB_OrdemServico_ImprimirDiretoImpressora);
    // The table says 3 and the file's default is 1, so a 1 here shows that the file was applied
    // after the table.
    EXPECT_EQ(AmbOrdemServico().AMB_OrdemServico_Copias, 1);
}

// Codes are typed once at load: a padded column still matches, and any other text reads as the
// value the settings screens fall back to.
TEST(CodigosAmbiente, StoredTextsReadAsTheirTypedValues) {
    // Just the capital S means true. Lower case, a longer word starting with S, a digit and an
    // empty text are all false, as the loop shows.
    EXPECT_TRUE(LeCodigo<bool>(QStringLiteral("S")));
    for (const char* t : {"N", "", "s", "SIM", "1"})
        EXPECT_FALSE(LeCodigo<bool>(QString::fromUtf8(t))) << t;
    EXPECT_EQ(LeCodigo<ChaveLogin>(QStringLiteral("S")), ChaveLogin::Ligado);
    EXPECT_EQ(LeCodigo<ChaveLogin>(QStringLiteral("N")), ChaveLogin::Desligado);
    // Login has a third state: an empty text is NaoLida, which stays distinct from a stored 'N'.
    EXPECT_EQ(LeCodigo<ChaveLogin>(QString()), ChaveLogin::NaoLida);
    EXPECT_EQ(LeCodigo<FocoItem>(QStringLiteral("CODPRO")), FocoItem::CodigoProduto);
    EXPECT_EQ(LeCodigo<FocoItem>(QStringLiteral("CODBAR")), FocoItem::CodigoBarras);
    EXPECT_EQ(LeCodigo<FocoItem>(QString()), FocoItem::CodigoBarras);
    EXPECT_EQ(LeCodigo<Vencimentos>(QStringLiteral("X")), Vencimentos::TodoDia);
    EXPECT_EQ(LeCodigo<FormaRecebimento>(QStringLiteral("CAR")), FormaRecebimento::Cartao);
    EXPECT_EQ(LeCodigo<FormaPagamento>(QStringLiteral("DEB")), FormaPagamento::Debito);
    EXPECT_EQ(LeCodigo<FormaPagamento>(QStringLiteral("CON")), FormaPagamento::Nenhuma);
    // A fixed-width column returns its text filled up with blanks, which must not prevent the
    // match.
    EXPECT_EQ(LeCodigo<FocoVenda>(QStringLiteral("CODIGO              ")), FocoVenda::Codigo);
    EXPECT_EQ(LeCodigo<FocoOrdemServico>(QStringLiteral("HORA")), FocoOrdemServico::Hora);
    EXPECT_EQ(LeCodigo<FiltroBuscaProdutos>(QStringLiteral("CodigoBarras")),
              FiltroBuscaProdutos::CodigoBarras);
    // Padding is forgiven but letter case is not: the same word in capitals is an unknown code.
    EXPECT_EQ(LeCodigo<FiltroBuscaProdutos>(QStringLiteral("CODIGOBARRAS")),
              FiltroBuscaProdutos::Nenhum);
    EXPECT_EQ(LeCodigo<PrecoNaEntrada>(QStringLiteral("P")), PrecoNaEntrada::MantemPrecoVenda);
    EXPECT_EQ(LeCodigo<CustoNaEntrada>(QStringLiteral("U")), CustoNaEntrada::UltimoPreco);
    EXPECT_EQ(LeCodigo<ModoPreco>(QStringLiteral("M")), ModoPreco::Margem);
    // The letter alone does not decide the meaning. 'P' is Porcentagem here and MantemPrecoVenda
    // for PrecoNaEntrada above, so the template argument must match the column being read.
    EXPECT_EQ(LeCodigo<ModoPreco>(QStringLiteral("P")), ModoPreco::Porcentagem);
}

TEST_F(Configuracoes, EmptyTableLeavesEmptyFields) {
    // Both fields start away from their empty values. Without this the assertions would pass even
    // if the load did nothing when it finds no row.
    AmbVendas().AMB_Vendas_FocoInicioVenda = FocoVenda::Data;
    AmbVendas().AMB_Vendas_DeixarVenderSemEstoque = true;
    Query::execute(QStringLiteral("DELETE FROM configuracoes_vendas"));
    // Finding no row must still overwrite the fields: codes go to Nenhum, flags to false and
    // numbers to zero, so nothing from an earlier load survives.
    TdmConfiguracoesVendas::CarregaConfiguracoes();
    EXPECT_EQ(AmbVendas().AMB_Vendas_FocoInicioVenda, FocoVenda::Nenhum);
    EXPECT_FALSE(AmbVendas().AMB_Vendas_DeixarVenderSemEstoque);
    EXPECT_EQ(AmbVendas().AMB_Vendas_Dias, 0);
}

TEST_F(Configuracoes, MissingPrintFileIsCreatedWithItsDefaultsInOrder) {
    // No print file exists in the fresh folder, so this call both writes the defaults and loads
    // them into the shared state checked at the end.
    CarregaConfigImp();
    // The list is compared in order, so moving a key or section in the loader breaks this test
    // even when the values stay the same.
    EXPECT_EQ(linhas(ini()),
              QStringList({"[IMPRESSORA]", "MARGEME=0", "[VENDA]", "IMPRIMIR_DIRETO_IMPRESSORA=N",
                           "COPIAS=1", "TAMANHO_COMPROVANTE_VENDA=A4", "[RECIBO]",
                           "TAMANHO_RECIBO=A4", "IMPRIMIR_DIRETO_IMPRESSORA=N", "COPIAS=1",
                           "[ORCAMENTO_VENDA]", "TAMANHO_IMPRESSAO_ORC=A4", "[ORCAMENTO_OS]",
                           "TAMANHO_IMPRESSAO_ORC=A4", "[ORDEM_SERVICOS]",
                           "TAMANHO_IMPRESSAO_OS=A4", "IMPRIMIR_DIRETO_IMPRESSORA=N", "COPIAS=1"}));
    EXPECT_EQ(AmbSessao().AMB_Impressora_MargemE, 0);
    EXPECT_FALSE(AmbVendas().AMB_Vendas_ImprimirDiretoImpressora);
    EXPECT_FALSE(AmbOrdemServico().AMB_OrdemServico_ImprimirDiretoImpressora);
    EXPECT_EQ(AmbVendas().AMB_Vendas_Copias, 1);
    EXPECT_EQ(AmbOrdemServico().AMB_OrdemServico_Copias, 1);
}

TEST_F(Configuracoes, PresentPrintKeysWinAndMissingOrBadOnesGetDefaults) {
    // An older file without the margin; an empty copies key; a copies value no number.
    banco.folder().write(QStringLiteral("ConfigImp.ini"),
                         "[VENDA]\r\nIMPRIMIR_DIRETO_IMPRESSORA=S\r\nCOPIAS=\r\n"
                         "[ORDEM_SERVICOS]\r\nIMPRIMIR_DIRETO_IMPRESSORA=S\r\nCOPIAS=dois\r\n"
                         "[RECIBO]\r\nTAMANHO_RECIBO=48\r\n");
    // A value that is neither the default nor in the file, so the 0 expected later can only come
    // from the load.
    AmbSessao().AMB_Impressora_MargemE = 9;
    CarregaConfigImp();
    // Opened after the load, so it sees the keys the load has filled in.
    sys::IniFile f(ini());
    EXPECT_EQ(f.readString(QStringLiteral("IMPRESSORA"), QStringLiteral("MARGEME")),
              QStringLiteral("0"));
    // A key with nothing after the equals sign counts as missing, and its default is written back
    // to the file.
    EXPECT_EQ(f.readString(QStringLiteral("VENDA"), QStringLiteral("COPIAS")), QStringLiteral("1"));
    // A value that is no number is left in the file as typed. Just the loaded setting falls back,
    // which is why the copies in memory are 1 while the file still says "dois".
    EXPECT_EQ(f.readString(QStringLiteral("ORDEM_SERVICOS"), QStringLiteral("COPIAS")),
              QStringLiteral("dois"));
    EXPECT_EQ(f.readString(QStringLiteral("RECIBO"), QStringLiteral("TAMANHO_RECIBO")),
              QStringLiteral("48"));
    EXPECT_EQ(AmbSessao().AMB_Impressora_MargemE, 0);
    EXPECT_TRUE(AmbVendas().AMB_Vendas_ImprimirDiretoImpressora);
    EXPECT_EQ(AmbVendas().AMB_Vendas_Copias, 1);
    EXPECT_TRUE(AmbOrdemServico().AMB_OrdemServico_ImprimirDiretoImpressora);
    EXPECT_EQ(AmbOrdemServico().AMB_OrdemServico_Copias, 1);
}

TEST_F(Configuracoes, ToolbarFlagsReadEveryBooleanSpelling) {
    // The first call finds no file: it creates one with a key per button set to -1 and reports the
    // buttons as visible.
    auto visiveis = LeConfigToolBar();
    for (bool v : visiveis) EXPECT_TRUE(v);
    QStringList esperado{"[TOOLBAR]"};
    // The expected lines are built from the button table itself, so the file must list the keys in
    // that table's order.
    for (const BotaoBarra& b : BotoesBarra)
        esperado << QString::fromLatin1(b.chave) + QStringLiteral("=-1");
    EXPECT_EQ(linhas(banco.folder().file(QStringLiteral("ConfigToolBar.ini"))), esperado);

    sys::IniFile f(banco.folder().file(QStringLiteral("configtoolbar.INI")));
    // Overwrites the stored -1 with other spellings: "true" and "1" show a button, "0" and "FALSE"
    // hide it, and "talvez" is neither.
    f.writeString(QStringLiteral("TOOLBAR"), QStringLiteral("SERVICOS"), QStringLiteral("true"));
    f.writeString(QStringLiteral("TOOLBAR"), QStringLiteral("CAIXA"), QStringLiteral("1"));
    f.writeString(QStringLiteral("TOOLBAR"), QStringLiteral("VENDAS"), QStringLiteral("0"));
    f.writeString(QStringLiteral("TOOLBAR"), QStringLiteral("SUPORTE"), QStringLiteral("FALSE"));
    f.writeString(QStringLiteral("TOOLBAR"), QStringLiteral("PRODUTOS"), QStringLiteral("talvez"));
    visiveis = LeConfigToolBar();
    // The indexes are fixed positions in the returned list. Inserting or moving a button shifts
    // them, and the numbers here must then follow.
    EXPECT_TRUE(visiveis[4]);    // SERVICOS
    EXPECT_TRUE(visiveis[16]);   // CAIXA
    EXPECT_FALSE(visiveis[1]);   // VENDAS
    EXPECT_FALSE(visiveis[13]);  // SUPORTE
    EXPECT_TRUE(visiveis[3]);    // a value that is no boolean keeps the button
}

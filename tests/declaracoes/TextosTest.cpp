/*
 * Checks the texts the register declarations show and the conditions their lists search with, by
 * looping over one hand-kept table of declaration functions. A scan of the source tree compares
 * that table with the definitions it finds, and the tests that loop over the table rely on it for
 * their coverage. The texts are flattened into lines and compared with a file in the source tree,
 * and a few registers have theirs rebuilt from a noun alone. The search test joins each condition
 * to its declaration's own query and runs it on a test database. CORVANE_SOURCE_DIR must name the
 * source root for the scan and for the expected file.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "core/usuarios/DataModuleUsuarios.h"
#include "core/usuarios/uDadosPerfis.h"
#include "finance/GruposContas.h"
#include "finance/cash_bank/uLancamentosContas.h"
#include "finance/cash_bank/uManutCaixa.h"
#include "finance/cheques_cards/uManutChequesEmitidos.h"
#include "finance/cheques_cards/uManutChequesRecebidos.h"
#include "finance/cheques_cards/uManutLancamentosCartoes.h"
#include "finance/commissions/uManutComissoes.h"
#include "finance/commissions/uManutPagamentosVendedores.h"
#include "finance/payables/uManutContasPagar.h"
#include "finance/receivables/uManutContasReceber.h"
#include "finance/receivables/uManutRecibosClientes.h"
#include "kits/DataModuleKits.h"
#include "platform/db/Query.h"
#include "purchasing/orders/uManutPedidosCompras.h"
#include "registers/Bancos.h"
#include "registers/Cartoes.h"
#include "registers/Clientes.h"
#include "registers/Contas.h"
#include "registers/DataModuleProdutos.h"
#include "registers/Feriados.h"
#include "registers/Fornecedores.h"
#include "registers/GruposClientes.h"
#include "registers/GruposFornecedores.h"
#include "registers/GruposProdutos.h"
#include "registers/GruposServicos.h"
#include "registers/Localizacoes.h"
#include "registers/Servicos.h"
#include "registers/SubgruposProdutos.h"
#include "registers/TiposDocumentos.h"
#include "registers/Vendedores.h"
#include "registers/uConsultaProdutos.h"
#include "registers/uManutAgendamentosVisitas.h"
#include "registers/uManutAtendimentosClientes.h"
#include "sales/uManutOrcamentosVendas.h"
#include "sales/uManutVendas.h"
#include "sales/uManutVendasConsignadas.h"
#include "service_orders/uManutOrcamentosOS.h"
#include "service_orders/uManutOrdensServicos.h"
#include "stock/telas/UManutMovEstoque.h"
#include "tests/support/SchemaDatabase.h"

namespace {

using cadastro::Definicao;

struct Declaracao {
    const char* nome;
    // Held as a function, not as a definition, so nothing is built while the table itself is
    // initialised; each test calls it when it needs the definition.
    const Definicao& (*definicao)();
};

// The name is made from the identifier itself, so the text and the function in a row cannot
// disagree. DECLARACAO(DefinicaoBancos) gives "DefinicaoBancos", the same spelling the source scan
// captures.
#define DECLARACAO(f) \
    Declaracao {      \
#f, &f        \
    }

// The order here is the order of the sections in the expected file, so a new row must go in at the
// same place in both.
const Declaracao kDeclaracoes[] = {
    DECLARACAO(DefinicaoAgendamentosVisitas),
    DECLARACAO(DefinicaoAtendimentosClientes),
    DECLARACAO(DefinicaoBancos),
    DECLARACAO(DefinicaoCaixa),
    DECLARACAO(DefinicaoCartoes),
    DECLARACAO(DefinicaoChequesEmitidos),
    DECLARACAO(DefinicaoChequesRecebidos),
    DECLARACAO(DefinicaoClientes),
    DECLARACAO(DefinicaoComissoes),
    DECLARACAO(DefinicaoConsultaProdutos),
    DECLARACAO(DefinicaoContas),
    DECLARACAO(DefinicaoContasPagar),
    DECLARACAO(DefinicaoContasReceber),
    DECLARACAO(DefinicaoFeriados),
    DECLARACAO(DefinicaoFornecedores),
    DECLARACAO(DefinicaoGruposClientes),
    DECLARACAO(DefinicaoGruposContasPagar),
    DECLARACAO(DefinicaoGruposContasReceber),
    DECLARACAO(DefinicaoGruposFornecedores),
    DECLARACAO(DefinicaoGruposProdutos),
    DECLARACAO(DefinicaoGruposServicos),
    DECLARACAO(DefinicaoKits),
    DECLARACAO(DefinicaoLancamentosCartoes),
    DECLARACAO(DefinicaoLancamentosContas),
    DECLARACAO(DefinicaoLocalizacoes),
    DECLARACAO(DefinicaoMovEstoque),
    DECLARACAO(DefinicaoOrcamentosOS),
    DECLARACAO(DefinicaoOrcamentosVendas),
    DECLARACAO(DefinicaoOrdensServicos),
    DECLARACAO(DefinicaoPagamentosVendedores),
    DECLARACAO(DefinicaoPedidosCompras),
    DECLARACAO(DefinicaoPerfis),
    DECLARACAO(DefinicaoProdutos),
    DECLARACAO(DefinicaoRecibosClientes),
    DECLARACAO(DefinicaoServicos),
    DECLARACAO(DefinicaoSubgruposContasPagar),
    DECLARACAO(DefinicaoSubgruposContasReceber),
    DECLARACAO(DefinicaoSubgruposProdutos),
    DECLARACAO(DefinicaoSubgruposServicos),
    DECLARACAO(DefinicaoTiposDocumentos),
    DECLARACAO(DefinicaoUsuarios),
    DECLARACAO(DefinicaoVendas),
    DECLARACAO(DefinicaoVendasConsignadas),
    DECLARACAO(DefinicaoVendedores),
};

struct Campo {
    const char* nome;
    // A pointer to member lets one loop read or write the same text in whichever Textos object it
    // is applied to, as in t.*c.membro.
    QString cadastro::Textos::*membro;
};

#define CAMPO(m)                 \
    Campo {                      \
#m, &cadastro::Textos::m \
    }

const Campo kCampos[] = {
    CAMPO(tituloLista),
    CAMPO(tituloNovo),
    CAMPO(tituloAlterar),
    CAMPO(tituloConsultar),
    CAMPO(selecioneAlterar),
    CAMPO(selecioneConsultar),
    CAMPO(selecioneExcluir),
    CAMPO(confirmaExclusao),
    CAMPO(vinculadoInicio),
    CAMPO(vinculadoFim),
    CAMPO(naoEncontrado),
    CAMPO(cadastrado),
    CAMPO(cadastradoRenumerado),
    CAMPO(alterado),
    CAMPO(excluido),
    CAMPO(falhaCadastrar),
    CAMPO(falhaAlterar),
    CAMPO(falhaExcluir),
    CAMPO(logNovo),
    CAMPO(logAlterado),
    CAMPO(logAlteradoIgual),
    CAMPO(campoLogAlterado),
    CAMPO(logExcluido),
};

// Both the scan for declarations and the path of the expected file start from this folder; the
// variable is read from the environment at each call.
QString Fonte() {
    return qEnvironmentVariable("CORVANE_SOURCE_DIR");
}

// One line per text, line breaks escaped, so a changed text shows as one changed line.
QString Extrato() {
    QString s;
    for (const Declaracao& d : kDeclaracoes) {
        const cadastro::Textos t = cadastro::TextosDe(d.definicao());
        s += QStringLiteral("[%1]\n").arg(QString::fromLatin1(d.nome));
        for (const Campo& c : kCampos) {
            QString texto = t.*c.membro;
            // Backslashes are doubled before the line breaks are escaped. In the other order the
            // backslash of a new "\n" would be doubled too, and a real line break would read the
            // same as a typed backslash followed by n.
            texto.replace(u'\\', QStringLiteral("\\\\"))
                .replace(u'\r', QStringLiteral("\\r"))
                .replace(u'\n', QStringLiteral("\\n"));
            // Each line ends in a line break, the last one included, so splitting the extract
            // leaves one empty element at the end. The expected file must end the same way for the
            // sizes to agree.
            s += QStringLiteral("%1=%2\n").arg(QString::fromLatin1(c.nome), texto);
        }
    }
    return s;
}

}  // namespace

// Every declaration of the program is in the table above: one added elsewhere must join it,
// or its texts would go unchecked.
TEST(TextosDeclaracoes, TheTableNamesEveryDeclarationOfTheProgram) {
    // Matches only a definition that starts its line, takes no arguments and has its opening brace
    // on that line; a prototype ending in a semicolon is passed over. The multiline option makes ^
    // match at every line start instead of only at the start of the file. The group captures the
    // bare function name, with or without the namespace before Definicao.
    const QRegularExpression re(
        QStringLiteral(R"(^const (?:cadastro::)?Definicao& (Definicao\w*)\(\) \{)"),
        QRegularExpression::MultilineOption);
    QSet<QString> noFonte;
    QDirIterator it(Fonte(), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString relativo = QDir(Fonte()).relativeFilePath(arquivo);
        // The path is taken relative to the root so that a parent folder with such a name does not
        // matter. "build" has no slash, so folders such as build-debug are skipped as well, while
        // "tests/" skips just that folder.
        if (relativo.startsWith(QLatin1String("build")) ||
            relativo.startsWith(QLatin1String("tests/")))
            continue;
        QFile f(arquivo);
        // An unreadable source ends the test at once, since a declaration inside it would be
        // missing from the comparison.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = re.globalMatch(texto); m.hasNext();) noFonte.insert(m.next().captured(1));
    }
    QSet<QString> naTabela;
    for (const Declaracao& d : kDeclaracoes) naTabela.insert(QString::fromLatin1(d.nome));
    // Compared as sets, so order does not matter and both directions fail: a definition without a
    // row, and a row whose definition the pattern did not find.
    EXPECT_EQ(noFonte, naTabela);
}

// What every register shows and logs stays as it was, text by text: the expected file was taken
// from the declarations when each spelled all its texts out.
TEST(TextosDeclaracoes, EveryTextIsTheOneTheRegisterShowed) {
    const QString extrato = Extrato();
    QFile esperado(Fonte() + QStringLiteral("/tests/declaracoes/textos.txt"));
    // A file that cannot be opened gives an empty list, which fails below as differences against
    // nothing instead of passing unnoticed.
    const QStringList antes = esperado.open(QIODevice::ReadOnly)
                                  ? QString::fromUtf8(esperado.readAll()).split(u'\n')
                                  : QStringList();
    const QStringList agora = extrato.split(u'\n');
    if (antes != agora) {
        // Beside the test, to compare by hand.
        QFile obtido(QStringLiteral("textos-obtidos.txt"));
        // Written in UTF-8 with the same layout as the expected file, so the two can be compared
        // directly, and only when they differ.
        if (obtido.open(QIODevice::WriteOnly)) obtido.write(extrato.toUtf8());
    }
    QString secao;
    int diferencas = 0;
    // Runs to the longer of the two lists, so missing and surplus lines are both reported. It
    // stops after 20 differences, because one inserted line shifts all that follow and would flood
    // the output.
    for (qsizetype i = 0; i < std::max(antes.size(), agora.size()) && diferencas < 20; ++i) {
        // value() gives an empty string past the end of the shorter list, where indexing would be
        // out of range.
        const QString a = antes.value(i), b = agora.value(i);
        // Only a header can start with a bracket, as the other lines start with a field name. The
        // last header seen tells which declaration a differing line belongs to.
        if (b.startsWith(u'[')) secao = b;
        if (a == b) continue;
        ++diferencas;
        ADD_FAILURE() << "line " << i + 1 << " " << secao.toStdString()
                      << "\n  expected: " << a.toStdString() << "\n  now:      " << b.toStdString();
    }
    // Catches what the loop cannot: surplus empty lines, which equal the empty string value()
    // returns past the end.
    EXPECT_EQ(antes.size(), agora.size());
}

namespace {

using cadastro::Estilo;
using cadastro::Genero;
using cadastro::Substantivo;

// Picks out the log texts, which the noun test leaves as declared instead of clearing.
// campoLogAlterado is named apart because it does not begin with "log".
bool EhLog(const Campo& c) {
    return QByteArray(c.nome).startsWith("log") || QByteArray(c.nome) == "campoLogAlterado";
}

// One register to be reworded from its noun. The entries of proprios must be spelled as in
// kCampos, since they are matched by name; a field not listed there is expected to come out of the
// noun unchanged.
struct Redacao {
    const char* nome;
    const Definicao& (*definicao)();
    Substantivo substantivo;
    std::vector<QByteArray> proprios;  // the texts the register words its own way
};

}  // namespace

// A register given its noun and none of its common texts shows the ones it spelled out, but
// those it words its own way; a text it has no use for (no "Consultar", no links, no entry form
// of its fields, no code renumbered) stays empty.
TEST(TextosDeclaracoes, TheNounWordsTheTextsTheRegistersSpelledOut) {
    // The cases cover nouns with no style given, with Principal and with Movimento, and feminine
    // ones in both of those styles.
    const Redacao casos[] = {
        {"bancos",
         &DefinicaoBancos,
         {QStringLiteral("banco"), QStringLiteral("bancos")},
         {"falhaExcluir"}},
        {"grupos de contas a pagar",
         &DefinicaoGruposContasPagar,
         {QStringLiteral("grupo de contas a pagar"), QStringLiteral("grupos de contas a pagar")},
         {"falhaCadastrar", "falhaAlterar", "falhaExcluir"}},
        {"clientes",
         &DefinicaoClientes,
         {QStringLiteral("cliente"), QStringLiteral("clientes"), Estilo::Principal},
         {"naoEncontrado", "falhaCadastrar", "falhaAlterar", "falhaExcluir"}},
        {"vendedores",
         &DefinicaoVendedores,
         {QStringLiteral("vendedor/funcionário"), QStringLiteral("vendedores/funcionários"),
          Estilo::Principal},
         {"naoEncontrado", "falhaCadastrar", "falhaAlterar", "falhaExcluir"}},
        {"contas",
         &DefinicaoContas,
         {QStringLiteral("conta"), QStringLiteral("contas"), Estilo::Principal, Genero::Feminino},
         {"tituloLista", "tituloNovo", "tituloAlterar", "tituloConsultar", "cadastradoRenumerado"}},
        {"usuários",
         &DefinicaoUsuarios,
         {QStringLiteral("usuário"), QStringLiteral("usuários"), Estilo::Principal},
         {"tituloNovo", "confirmaExclusao", "falhaExcluir"}},
        {"vendas",
         &DefinicaoVendas,
         {QStringLiteral("venda"), QStringLiteral("vendas"), Estilo::Movimento, Genero::Feminino},
         {"confirmaExclusao", "falhaExcluir"}},
    };
    for (const Redacao& r : casos) {
        const Definicao& original = r.definicao();
        const cadastro::Textos mostrados = cadastro::TextosDe(original);
        // Works on a copy, because the function hands out a const reference and the original must
        // keep its texts.
        Definicao d = original;
        d.substantivo = r.substantivo;
        // Emptying a text makes TextosDe word it from the noun; a log text keeps what the register
        // declared.
        for (const Campo& c : kCampos)
            if (!EhLog(c)) d.textos.*c.membro = QString();
        const cadastro::Textos t = cadastro::TextosDe(d);
        for (const Campo& c : kCampos) {
            const std::string agora = (t.*c.membro).toStdString();
            const std::string antes = (mostrados.*c.membro).toStdString();
            const bool proprio = std::find(r.proprios.begin(), r.proprios.end(),
                                           QByteArray(c.nome)) != r.proprios.end();
            // The check runs both ways. A text listed as the register's own must differ from the
            // one the noun gives, so an entry that is no longer needed fails too. Log texts were
            // not cleared and must stay equal.
            if (proprio && !EhLog(c))
                EXPECT_NE(agora, antes) << r.nome << " " << c.nome;
            else
                EXPECT_EQ(agora, antes) << r.nome << " " << c.nome;
        }
        // A text declared is shown as declared, also one the register has no use for.
        for (const Campo& c : kCampos) d.textos.*c.membro = QString::fromLatin1(c.nome);
        // Each text now holds its own field's name, log texts included, so a declared text that is
        // replaced, dropped or put in another field shows up.
        const cadastro::Textos declarados = cadastro::TextosDe(d);
        for (const Campo& c : kCampos)
            EXPECT_EQ((declarados.*c.membro).toStdString(), c.nome) << r.nome;
    }
}

namespace {

// Every "contains" search of a declaration: its condition as the list puts it after the query.
struct Busca {
    const char* declaracao;
    QString condicao, parametro;
};

// Gathers the searches from two places: the list's filters, whose condition is taken as it stands,
// and the quick searches of the period, which carry a bare condition and get "WHERE " in front. A
// filter with a valor set is left out.
std::vector<Busca> buscasContem() {
    std::vector<Busca> r;
    for (const Declaracao& d : kDeclaracoes) {
        const Definicao& def = d.definicao();
        for (const cadastro::Filtro& f : def.filtros)
            if (f.tipo == cadastro::Parametro::Contem && !f.valor)
                r.push_back({d.nome, f.condicao, f.parametro});
        if (!def.periodo) continue;
        // Copied so that the single optional search can be added and both kinds go through the
        // same loop, without touching the declaration.
        std::vector<cadastro::BuscaRapida> buscas = def.periodo->maisBuscas;
        if (def.periodo->busca) buscas.push_back(*def.periodo->busca);
        for (const cadastro::BuscaRapida& b : buscas) {
            if (b.tipo != cadastro::Parametro::Contem) continue;
            if (!b.condicao.isEmpty())
                r.push_back({d.nome, QStringLiteral("WHERE ") + b.condicao, b.parametro});
            // One search may hold several alternative conditions; each becomes an entry of its own
            // and is run separately with the same parameter.
            for (const QString& c : b.condicoes)
                r.push_back({d.nome, QStringLiteral("WHERE ") + c, b.parametro});
        }
    }
    return r;
}

}  // namespace

// "%" and "_" typed in any search box are searched for, not wildcards: each contains-search ends
// in its LIKE's pattern, so the ESCAPE the list appends is that LIKE's, and its statement runs as
// the list sends it.
TEST(BuscasDeclaracoes, EveryContainsSearchMatchesTheTypedTextLiterally) {
    test::SchemaDatabase banco;
    // Accepts the two ways a pattern is written, ":nome" and "CAST(:nome AS VARCHAR(60))", and
    // only at the very end of the condition. A closing bracket or a further test after the LIKE
    // does not match, as the ESCAPE appended there would no longer follow the pattern.
    const QRegularExpression fim(
        QStringLiteral(R"(LIKE\s+(?::(\w+)|CAST\(:(\w+) AS VARCHAR\(\d+\)\))\s*$)"));
    const std::vector<Busca> buscas = buscasContem();
    // Guards against a gathering that finds little or nothing, with which the loop below would
    // pass without checking much.
    EXPECT_GE(buscas.size(), 20u);
    for (const Busca& b : buscas) {
        SCOPED_TRACE(
            QStringLiteral("%1: %2").arg(QLatin1String(b.declaracao), b.condicao).toStdString());
        const QRegularExpressionMatch m = fim.match(b.condicao);
        ASSERT_TRUE(m.hasMatch());
        // Only one of the two groups can take part in a match and the other is empty, so joining
        // them gives the parameter's name whichever form was used.
        EXPECT_EQ(m.captured(1) + m.captured(2), b.parametro);
        bool limpa = false;
        const db::Value padrao =
            cadastro::ParametroFiltro(cadastro::Parametro::Contem, QStringLiteral("5%_\\"), limpa);
        EXPECT_EQ(padrao.toString(), QStringLiteral("%5\\%\\_\\\\%"));
        // Finds the definition again by name to get its query. The names in buscas come from the
        // same table, so the last return only satisfies the compiler.
        const Definicao& def = [&]() -> const Definicao& {
            for (const Declaracao& d : kDeclaracoes)
                if (qstrcmp(d.nome, b.declaracao) == 0) return d.definicao();
            return kDeclaracoes[0].definicao();
        }();
        db::Query q(def.consulta +
                    cadastro::CondicaoFiltro(b.condicao, cadastro::Parametro::Contem));
        q.bind(b.parametro, padrao);
        // Running the statement shows that the database accepts the query, the condition and the
        // ESCAPE together; the rows returned are not looked at.
        EXPECT_NO_THROW(q.exec());
        q.close();
    }
}

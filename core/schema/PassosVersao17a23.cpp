// Upgrade steps 17.0.0 to 23.0.1: header picture alignment, supplier groups, instalment
// spacing, signature lines, unique document codes, payables settings, cancellation reasons and
// the digit procedure that keeps letters, the indexes of drawn keys and digit searches; and the
// releases since 23.0.0, the last of them the program's version.
#include "core/schema/IndicesConsulta.h"
#include "core/schema/Passo.h"
#include "core/schema/Versoes.h"
#include "platform/db/Query.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"

namespace schema {
namespace {

using db::Query;

// --- 17.0.0-01032023 --------------------------------------------------------------------------

const Acao esquema17_0_0[] = {
    {"ALTER TABLE CABECALHO_RELATORIOS ADD ALINHAMENTO_IMAGEM CHAR(1)"},
    {"ALTER TABLE CONFIGURACOES_VENDAS ADD AVISAR_PRODUTO_EMINIMO CHAR(1)"},
    {"ALTER TABLE CONFIGURACOES_ORDENS_SERVICOS ADD AVISAR_PRODUTO_EMINIMO CHAR(1)"},
    {"ALTER TABLE CONFIGURACOES_VENDAS_CONSIGNADA ADD AVISAR_PRODUTO_EMINIMO CHAR(1)"},
};

// One UPDATE for each column the schema part added. A settings table without a row stays empty,
// since an UPDATE creates none.
const Acao dados17_0_0[] = {
    {"UPDATE cabecalho_relatorios SET alinhamento_imagem = 'E'"},
    {"UPDATE configuracoes_vendas SET avisar_produto_eminimo = 'N';"},
    {"UPDATE CONFIGURACOES_ORDENS_SERVICOS SET AVISAR_PRODUTO_EMINIMO='N';"},
    {"UPDATE CONFIGURACOES_VENDAS_CONSIGNADA SET AVISAR_PRODUTO_EMINIMO='N';"},
};

// --- 18.0.0-15092023 --------------------------------------------------------------------------

const Acao esquema18_0_0[] = {
    {"CREATE TABLE GRUPOS_FORNECEDORES ("
     " ID_GRUPO_FORNECEDORES INTEGER NOT NULL,"
     " DESCRICAO VARCHAR(50),"
     " CONSTRAINT PK_GRUPOS_FORNECEDORES PRIMARY KEY (ID_GRUPO_FORNECEDORES))"},
    {"CREATE INDEX GRUPOS_FORNECEDORES_IDX1 ON GRUPOS_FORNECEDORES (DESCRICAO)"},
    {"ALTER TABLE FORNECEDORES ADD MOTIVO_INATIVIDADE VARCHAR(50),"
     " ADD MOTIVO_BLOQUEADO VARCHAR(50), ADD ATIVO_INATIVO_BLOQUEADO CHAR(1),"
     " ADD PIX VARCHAR(50), ADD ID_GRUPO_FORNECEDORES INTEGER"},
    {"ALTER TABLE FORNECEDORES ADD CONSTRAINT FK_FORNECEDORES_2"
     " FOREIGN KEY (ID_GRUPO_FORNECEDORES) REFERENCES GRUPOS_FORNECEDORES (ID_GRUPO_FORNECEDORES)"},
    {"ALTER TABLE CONFIGURACOES_ORCAMENTOS_VENDAS ADD IMPRIMIR_ASSINATURA CHAR(1)"},
    {"ALTER TABLE PEDIDOS_COMPRAS ADD ID_CONTA INTEGER"},
    {"ALTER TABLE PEDIDOS_COMPRAS ADD CONSTRAINT FK_PEDIDOS_COMPRAS_2 FOREIGN KEY (ID_CONTA)"
     " REFERENCES CONTAS (ID_CONTA)"},
    {"ALTER TABLE CONFIGURACOES_INICIALIZACAO ADD MOSTRAR_ANIVERSARIANTES_MES CHAR(1)"},
};

// The supplier groups bring their menu code and its actions, while 03.09.33 comes alone: it adds
// one action to the purchase-order menu, whose own code is not among these.
const Permissao permissoes18_0_0[] = {
    {"01.24", "Cadastros->Grupos de Fornecedores"},
    {"01.24.01", "Cadastros->Grupos de Fornecedores->Novo"},
    {"01.24.02", "Cadastros->Grupos de Fornecedores->Alterar"},
    {"01.24.03", "Cadastros->Grupos de Fornecedores->Excluir"},
    {"03.09.33", "Faturamento->Pedidos de Compras de Fornecedores->Faturar com PIX/Transferência"},
};

// Suppliers already registered get 'A' here. Left NULL, they would drop out of any query that
// compares the column with a letter. The new group, PIX and reason columns stay NULL, which the
// foreign key on the group accepts.
const Acao dados18_0_0[] = {
    {"UPDATE fornecedores SET ativo_inativo_bloqueado = 'A';"},
    {"UPDATE configuracoes_orcamentos_vendas SET imprimir_assinatura = 'S'"},
    {"UPDATE configuracoes_inicializacao set mostrar_aniversariantes_mes = 'N';"},
};

// --- 19.0.0-15032024 --------------------------------------------------------------------------

const Acao esquema19_0_0[] = {
    {"ALTER TABLE CONFIGURACOES_VENDAS ADD NRODIAS_TODODIA CHAR(1), ADD DIAS SMALLINT"},
    {"ALTER TABLE CONFIGURACOES_ORDENS_SERVICOS ADD NRODIAS_TODODIA CHAR(1), ADD DIAS SMALLINT"},
};

// Sales and service orders start with the same instalment spacing, written to all their existing
// settings rows.
const Acao dados19_0_0[] = {
    {"UPDATE configuracoes_vendas SET nrodias_tododia = 'N', dias=30;"},
    {"UPDATE configuracoes_ordens_servicos SET nrodias_tododia = 'N', dias=30;"},
};

// --- 20.0.0-15092024 --------------------------------------------------------------------------

// The new purchase-order and cash-book buttons start hidden on the workstation that upgrades;
// the file stays written even when the step rolls back.
void EscondeBotoesPedidosCaixa() {
    sys::IniFile ini(sys::programFile(QStringLiteral("ConfigToolBar.ini")));
    // Values in the file are text, so the digit is written as a string. A repeated run of the step
    // writes the same two keys again.
    ini.writeString(QStringLiteral("TOOLBAR"), QStringLiteral("PEDIDOSCOMPRAS"),
                    QStringLiteral("0"));
    ini.writeString(QStringLiteral("TOOLBAR"), QStringLiteral("CAIXA"), QStringLiteral("0"));
}

// The routine comes first but depends on none of the statements after it: it touches only the
// toolbar file, while the others change tables.
const Acao esquema20_0_0[] = {
    {nullptr, EscondeBotoesPedidosCaixa},
    {"ALTER TABLE ORCAMENTOS_ORDENS_SERVICOS ADD OBSERVACOES_INTERNAS"
     " BLOB SUB_TYPE 1 SEGMENT SIZE 16384 CHARACTER SET WIN1252"},
    {"ALTER TABLE CONFIGURACOES_ORCAMENTOS_OS ADD GRAVAR_OBSERVACAO_INTERNA_OS CHAR(1)"},
    {"ALTER TABLE CONFIGURACOES_PEDIDOS_COMPRAS ADD CAMPO_IGUAL_XML CHAR(1)"},
};

// Only the two switches get a value; OBSERVACOES_INTERNAS stays NULL on the quotes that already
// exist.
const Acao dados20_0_0[] = {
    {"UPDATE configuracoes_orcamentos_os SET gravar_observacao_interna_os = 'N';"},
    {"UPDATE configuracoes_pedidos_compras SET campo_igual_xml = 'D';"},
};

// --- 21.0.0-15032025 --------------------------------------------------------------------------

const Acao esquema21_0_0[] = {
    {"ALTER TABLE CONFIGURACOES_ORCAMENTOS_OS ADD IMPRIMIR_ASSINATURA VARCHAR(1)"},
    {"ALTER TABLE CONFIGURACOES_VENDAS_CONSIGNADA ADD IMPRIMIR_ASSINATURA VARCHAR(1)"},
};

// No WHERE is needed here: the columns are new in this step, so no earlier choice can be
// overwritten. The data part of 21.0.1 cannot assume that and tests for NULL.
const Acao dados21_0_0[] = {
    {"UPDATE configuracoes_orcamentos_os SET imprimir_assinatura = 'S';"},
    {"UPDATE configuracoes_vendas_consignada SET imprimir_assinatura = 'S';"},
};

// --- 21.0.1-17032025 --------------------------------------------------------------------------

// Adds the signature columns of 21.0.0 where that step did not.
void AdicionaAssinaturaSeFaltar() {
    // The catalog keeps names created without quotes in upper case, so the names compared here
    // must be upper case as well. COUNT(*) gives a row even when nothing matches, so there is
    // always a figure to read.
    Query q(QStringLiteral(
        "SELECT COUNT(*) as quantidade FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME ="
        " 'CONFIGURACOES_ORCAMENTOS_OS' AND RDB$FIELD_NAME = 'IMPRIMIR_ASSINATURA'"));
    // One table answers for both, because 21.0.0 adds the two columns in a single schema
    // transaction: they were either committed together or not at all.
    if (q.scalar().toInt() != 0) return;
    // The same type as in 21.0.0, so a database ends up with equal columns whichever of the two
    // steps added them.
    Query::execute(QStringLiteral(
        "ALTER TABLE CONFIGURACOES_ORCAMENTOS_OS ADD IMPRIMIR_ASSINATURA VARCHAR(1)"));
    Query::execute(QStringLiteral(
        "ALTER TABLE CONFIGURACOES_VENDAS_CONSIGNADA ADD IMPRIMIR_ASSINATURA VARCHAR(1)"));
}

// A database coming from before 21.0.0 runs that step first, so here the routine finds the column
// and returns, and the data part finds no NULL flag to fill.
const Acao esquema21_0_1[] = {{nullptr, AdicionaAssinaturaSeFaltar}};

// Where 21.0.0 already ran, the flags may have been switched off since; only a flag that was
// never set gets its default.
const Acao dados21_0_1[] = {
    {"UPDATE configuracoes_orcamentos_os SET imprimir_assinatura = 'S'"
     " WHERE imprimir_assinatura IS NULL;"},
    {"UPDATE configuracoes_vendas_consignada SET imprimir_assinatura = 'S'"
     " WHERE imprimir_assinatura IS NULL;"},
};

// --- 22.0.0-15092025 --------------------------------------------------------------------------

// A document table whose codes become unique when no code is used twice; otherwise it is left
// as it is.
struct CodigoUnico {
    // Only whether a row comes back matters; the count is not read. GROUP BY puts rows with a NULL
    // code in one group, so two of them count as a repeated code.
    const char* duplicados;
    const char* removeIndice;  // the plain index the unique one replaces, if any
    // May reuse the name of the index dropped before it, as both quote tables do.
    const char* criaIndice;
};

// The position in this array is the template argument of TornaCodigoUnico, so a further table
// needs both a row here and an entry of its own in esquema22_0_0.
constexpr CodigoUnico codigosUnicos[] = {
    {"SELECT codigo, COUNT(*) AS qtd FROM ordens_servicos GROUP BY codigo HAVING COUNT(*) > 1;",
     nullptr, "CREATE UNIQUE INDEX ORDENS_SERVICOS_IDX8 ON ORDENS_SERVICOS (CODIGO)"},
    {"SELECT codigo, COUNT(*) AS qtd FROM vendas GROUP BY codigo HAVING COUNT(*) > 1;", nullptr,
     "CREATE UNIQUE INDEX VENDAS_IDX2 ON VENDAS (CODIGO)"},
    {"SELECT codigo, COUNT(*) AS qtd FROM orcamentos_ordens_servicos GROUP BY codigo HAVING"
     " COUNT(*) > 1;",
     "DROP INDEX ORCAMENTOS_ORDENS_SERVICOS_IDX1",
     "CREATE UNIQUE INDEX ORCAMENTOS_ORDENS_SERVICOS_IDX1 ON ORCAMENTOS_ORDENS_SERVICOS (CODIGO)"},
    {"SELECT codigo, COUNT(*) AS qtd FROM orcamentos_vendas GROUP BY codigo HAVING COUNT(*) > 1;",
     "DROP INDEX ORCAMENTOS_VENDAS_IDX1;",
     "CREATE UNIQUE INDEX ORCAMENTOS_VENDAS_IDX1 ON ORCAMENTOS_VENDAS (CODIGO)"},
};

// Turns a table entry into the text handed to Query: "DROP INDEX ORCAMENTOS_VENDAS_IDX1;" loses
// its semicolon, and a statement without one passes unchanged.
QString semPontoVirgula(const char* sql) {
    QString s = QString::fromUtf8(sql).trimmed();
    // Trimming comes first, so a semicolon followed by blanks is still found at the end. One is
    // removed at most.
    if (s.endsWith(QLatin1Char(';'))) s.chop(1);
    return s;
}

// An action's routine is a plain function pointer without parameters, so the table to work on is
// chosen by the template argument: each N makes a separate function that esquema22_0_0 can name.
template <int N>
void TornaCodigoUnico() {
    const CodigoUnico& c = codigosUnicos[N];
    Query duplicados(semPontoVirgula(c.duplicados));
    duplicados.exec();
    // Fetching one row is enough, as the query returns only codes used more than once.
    const bool repetido = duplicados.next();
    // Closed before any index is touched, because Firebird can refuse to change a table that an
    // open statement is still using.
    duplicados.close();
    // Returns without an error, so the rest of the step goes on; creating the unique index over
    // repeated codes would fail and take the whole schema part with it. Two sales with code 120
    // give the row (120, 2), and VENDAS gets no unique index. The step is not run again once its
    // version is stored, so other code cannot count on the codes being unique.
    if (repetido) return;
    // The old index must go first, since the new one takes its name.
    if (c.removeIndice) Query::execute(semPontoVirgula(c.removeIndice));
    Query::execute(semPontoVirgula(c.criaIndice));
}

const Permissao permissoes22_0_0[] = {
    {"05.24", "Utilitários->Configurações de Contas a Pagar"},
};

// The unique codes are settled table by table, so one with repeated codes does not hold back the
// others. Further down the order matters: ID_CONTA is added before the constraint that refers to
// it. Receipts written earlier keep it NULL.
const Acao esquema22_0_0[] = {
    {nullptr, TornaCodigoUnico<0>},
    {nullptr, TornaCodigoUnico<1>},
    {nullptr, TornaCodigoUnico<2>},
    {nullptr, TornaCodigoUnico<3>},
    {"ALTER TABLE RECEBIMENTOS_CONTAS_RECEBER ADD ID_CONTA INTEGER"},
    {"ALTER TABLE RECEBIMENTOS_CONTAS_RECEBER ADD CONSTRAINT FK_RECEBIMENTOS_CR_CONTAS"
     " FOREIGN KEY (ID_CONTA) REFERENCES CONTAS (ID_CONTA) USING INDEX FK_RECEBIMENTOS_CR_CONTAS"},
    {"CREATE TABLE CONFIGURACOES_CONTAS_PAGAR ("
     " ID_TIPO_DOCUMENTO INTEGER,"
     " ID_GRUPO_CONTAS_PAGAR INTEGER,"
     " ID_SUBGRUPO_CONTAS_PAGAR INTEGER,"
     " CBNROTODO CHAR(1),"
     " NROTODO INTEGER,"
     " FORMA_PAGAMENTO CHAR(3))"},
    {"ALTER TABLE CONFIGURACOES_CONTAS_RECEBER ADD ID_TIPO_DOCUMENTO INTEGER,"
     " ADD ID_GRUPO_CONTAS_RECEBER INTEGER, ADD ID_SUBGRUPO_CONTAS_RECEBER INTEGER,"
     " ADD CBNROTODO CHAR(1), ADD NROTODO INTEGER, ADD FORMA_RECEBIMENTO CHAR(3)"},
};

// The payables settings are a new table and need an INSERT; the receivables settings already
// exist, so their new columns are filled by an UPDATE. Both start from the same values. The zero
// ids are accepted because this step declares no foreign key on those columns.
const Acao dados22_0_0[] = {
    {"INSERT INTO configuracoes_contas_pagar (id_tipo_documento, id_grupo_contas_pagar,"
     " id_subgrupo_contas_pagar, cbnrotodo, nrotodo, forma_pagamento) VALUES (0, 0, 0,'N', 30,"
     " 'DIN');"},
    {"UPDATE configuracoes_contas_receber  set id_tipo_documento=0, id_grupo_contas_receber=0,"
     " id_subgrupo_contas_receber=0, cbnrotodo='N', nrotodo=30, forma_recebimento='DIN'"},
};

// --- 23.0.0-15032026 --------------------------------------------------------------------------

#define MOTIVO " ADD MOTIVO_CANCELAMENTO BLOB SUB_TYPE 1 SEGMENT SIZE 80 CHARACTER SET WIN1252"

const Permissao permissoes23_0_0[] = {
    {"05.25", "Utilitários->Configurações da Busca de Serviços"},
};

// MOTIVO is joined to each table name as adjacent string literals, so its leading space is needed
// to separate the name from ADD. The six document tables thus get an identical column, which stays
// NULL on existing documents.
const Acao esquema23_0_0[] = {
    {"ALTER TABLE VENDAS" MOTIVO},
    {"ALTER TABLE ORCAMENTOS_VENDAS" MOTIVO},
    {"ALTER TABLE PEDIDOS_COMPRAS" MOTIVO},
    {"ALTER TABLE VENDAS_CONSIGNADAS" MOTIVO},
    {"ALTER TABLE ORDENS_SERVICOS" MOTIVO},
    {"ALTER TABLE ORCAMENTOS_ORDENS_SERVICOS" MOTIVO},
    {"ALTER TABLE CONFIGURACOES_ORDENS_SERVICOS ADD IMPRIMIR_TOTAL_COM_ADIANTAMENTO CHAR(1)"},
    {"ALTER TABLE CONFIGURACOES_BUSCA_PRODUTOS ADD MOSTRAR_INATIVOS CHAR(1)"},
    {"CREATE TABLE CONFIGURACOES_BUSCA_SERVICOS ("
     " MOSTRAR_INATIVOS CHAR(1) CHARACTER SET WIN1252 COLLATE WIN_PTBR)"},
};

#undef MOTIVO

// Both search settings start with the same value, but the product table already exists and is
// updated, while the service table has just been created and gets its first row.
const Acao dados23_0_0[] = {
    {"UPDATE configuracoes_ordens_servicos SET IMPRIMIR_TOTAL_COM_ADIANTAMENTO = 'N';"},
    {"UPDATE configuracoes_busca_produtos SET MOSTRAR_INATIVOS = 'S';"},
    {"INSERT INTO configuracoes_busca_servicos (MOSTRAR_INATIVOS) VALUES ('S');"},
};

// --- 23.0.1-28072026 --------------------------------------------------------------------------

const Acao esquema23_0_1[] = {
    {"CREATE OR ALTER PROCEDURE PROC_DIGITOS ( Texto VARCHAR(100)) RETURNS ( Retorno"
     " VARCHAR(100))AS DECLARE VARIABLE Ch CHAR(1); BEGIN Retorno = ''; Texto = UPPER(Texto);"
     " WHILE (Texto IS NOT NULL AND Texto <> '') DO BEGIN Ch = SUBSTRING(Texto FROM 1 FOR 1);"
     " IF ((Ch >= '0' AND Ch <= '9') OR (Ch >= 'A' AND Ch <= 'Z')) THEN Retorno = Retorno ||"
     " Ch; Texto = SUBSTRING(Texto FROM 2 FOR 100); END IF (Retorno = '') THEN Retorno = NULL;"
     " SUSPEND; END"},
    // The same rule as a function, which an index can be computed by.
    {kSqlFuncDigitos},
};

// Idempotent: a database of any version gets the program's own columns and the indexes that it
// lacks.
const Acao dados23_0_1[] = {
    {nullptr, &CriaColunasProprias},
    {nullptr, &CriaIndicesConsulta},
};

// The split into parts matters most in 23.0.1: its schema part creates FUNC_DIGITOS, which must be
// committed before the data part builds the indexes computed by it. The accepted version may be a
// release without a step of its own: 22.0.0 runs from 21.0.2-18032025, which no row here writes.
const Passo passos[] = {
    {"AtualizaVersao17_0_0", "17.0.0-01032023", "16.0.2-07122022", esquema17_0_0, {}, dados17_0_0},
    {"AtualizaVersao18_0_0", "18.0.0-15092023", "17.0.1-24042023", esquema18_0_0, permissoes18_0_0,
     dados18_0_0},
    {"AtualizaVersao19_0_0", "19.0.0-15032024", "18.0.1-15012024", esquema19_0_0, {}, dados19_0_0},
    {"AtualizaVersao20_0_0", "20.0.0-15092024", "19.0.0-15032024", esquema20_0_0, {}, dados20_0_0},
    {"AtualizaVersao21_0_0", "21.0.0-15032025", "20.0.3-03122024", esquema21_0_0, {}, dados21_0_0},
    {"AtualizaVersao21_0_1", "21.0.1-17032025", "21.0.0-15032025", esquema21_0_1, {}, dados21_0_1},
    {"AtualizaVersao22_0_0", "22.0.0-15092025", "21.0.2-18032025", esquema22_0_0, permissoes22_0_0,
     dados22_0_0},
    {"AtualizaVersao23_0_0", "23.0.0-15032026", "22.0.0-15092025", esquema23_0_0, permissoes23_0_0,
     dados23_0_0},
    {"AtualizaVersao23_0_1", "23.0.1-28072026", "23.0.0-15032026", esquema23_0_1, {}, dados23_0_1},
};

// The releases after 23.0.0, oldest first. A new one goes at the end and becomes the program's
// version; its step, if it changes the schema, goes at the end of `passos` above, running from
// the release before it ("at most" that one).
constexpr const char* lancamentos[] = {"23.0.1-28072026", "23.0.2-10082026"};

}  // namespace

// Taken by position, so adding a release to the list moves the program's version without touching
// this line: with two entries, index 1 gives 23.0.2-10082026. Being constinit, it has its value
// before any dynamic initialization runs, so other static objects may read it.
constinit const char* const VersaoSistema = lancamentos[std::size(lancamentos) - 1];

// A view of the static list, oldest first, whose last element is VersaoSistema. It also names
// releases that have no step, such as 23.0.2-10082026.
std::span<const char* const> VersoesRecentes() {
    return lancamentos;
}

// The last range that Passos() joins. The array is in the unnamed namespace, so it does not clash
// with the one of the same name in the range before.
std::span<const Passo> PassosVersao17a23() {
    return passos;
}

}  // namespace schema

// Upgrade steps 11.0.0 to 16.0.0: product margins, supplier bank data and settings, focus and
// code-change switches, the last-backup date, the workstation's print settings, stock
// locations, kits and the stock-movement settings.
#include <stdexcept>

#include "core/Identificadores.h"
#include "core/schema/Passo.h"
#include "platform/db/Query.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"

namespace schema {
namespace {

using db::Currency;
using db::Query;

// --- 11.0.0-01032020 --------------------------------------------------------------------------

const Acao esquema11_0_0[] = {
    {"CREATE TABLE CONFIGURACOES_PRODUTOS (MARGEM_PORCENTAGEM CHAR(1))"},
    {"ALTER TABLE PRODUTOS ADD PORCENTAGEM_PCUSTO DECIMAL(14,2)"},
    {"ALTER TABLE FORNECEDORES ADD ID_BANCO INTEGER,"
     " ADD AGENCIA VARCHAR(15) CHARACTER SET WIN1252 COLLATE WIN_PTBR,"
     " ADD CC VARCHAR(15) CHARACTER SET WIN1252 COLLATE WIN_PTBR"},
    {"ALTER TABLE FORNECEDORES ADD CONSTRAINT FK_FORNECEDORES_1 FOREIGN KEY (ID_BANCO)"
     " REFERENCES BANCOS (ID_BANCO)"},
    {"ALTER TABLE CONFIGURACOES_ORDENS_SERVICOS ADD IMPRIMIR_OBSERVACOES_SERVICO CHAR(1)"},
    {"ALTER TABLE CONFIGURACOES_ORCAMENTOS_OS ADD IMPRIMIR_OBSERVACOES_SERVICO CHAR(1)"},
};

// The sale price's margin over the cost, in percent, at four decimals; 0 without a cost or a
// price, and 0 where it passes what the column holds.
Currency PorcentagemSobreCusto(Currency pcusto, Currency pvenda) {
    // Negative figures stop here as well as zeros, so the division below never meets a zero
    // divisor.
    if (pcusto <= Currency() || pvenda <= Currency()) return {};
    // PORCENTAGEM_PCUSTO is DECIMAL(14,2), which leaves twelve digits before the decimal point:
    // the largest whole number of that length is the limit.
    static const Currency limite = Currency::fromUnits(999'999'999'999);
    try {
        const Currency cem = Currency::fromUnits(100);
        // Multiplying before dividing keeps the decimals. Cost 3 and price 4 give 400 / 3 =
        // 133.3333, less 100 = 33.3333; dividing first would leave 1.3333 and end at 33.33. A
        // price below the cost gives a negative margin: cost 8 and price 6 give 75 - 100 = -25.
        const Currency p = Currency::div(Currency::mul(pvenda, cem), pcusto) - cem;
        // Only the upper side needs a test: with both figures positive, the margin cannot fall
        // below -100.
        return p > limite ? Currency() : p;
    } catch (const std::overflow_error&) {
        // A tiny cost pushes the ratio past any currency value, far above the limit too.
        return {};
    }
}

// Reads the whole product table into memory, working out each margin on the way, and writes the
// margins back in a second pass. It belongs to the data part of 11.0.0 because the column it fills
// is added by the schema part, which must be committed first.
void CalculaPorcentagensProdutos() {
    struct Produto {
        qint64 id;
        Currency porcentagem;
    };
    // The list holds plain values, so the second pass does not depend on the cursor and the
    // updates start only after the reading loop has ended.
    std::vector<Produto> produtos;
    Query lista(QStringLiteral("SELECT id_produto, pcusto, pvenda FROM produtos"));
    lista.exec();
    while (lista.next())
        produtos.push_back(
            {lista.value(0).toInt(),
             PorcentagemSobreCusto(lista.value(1).toCurrency(), lista.value(2).toCurrency())});
    // One statement object serves all the products; both parameters are bound again before each
    // run.
    Query grava(
        QStringLiteral("UPDATE produtos SET porcentagem_pcusto = :porcentagem_pcusto WHERE"
                       " id_produto = :id_produto"));
    // A product without a cost or a price is written too, with 0, so its column does not stay
    // NULL.
    for (const Produto& p : produtos) {
        grava.bind(QStringLiteral("porcentagem_pcusto"), p.porcentagem);
        grava.bind(QStringLiteral("id_produto"), p.id);
        grava.exec();
    }
}

// The INSERT gives the settings table created by this step its first row, while the UPDATEs fill
// new columns in rows that already exist and change nothing in an empty table. The last entry
// leaves the SQL null and names a routine instead.
const Acao dados11_0_0[] = {
    {"INSERT INTO configuracoes_produtos (margem_porcentagem) VALUES ('M');"},
    {"UPDATE configuracoes_ordens_servicos SET imprimir_observacoes_servico='N';"},
    {"UPDATE configuracoes_orcamentos_os SET imprimir_observacoes_servico='N';"},
    {nullptr, CalculaPorcentagensProdutos},
};

// --- 12.0.0-01092020 --------------------------------------------------------------------------

const Acao esquema12_0_0[] = {
    {"ALTER TABLE CONFIGURACOES_ORCAMENTOS_OS ADD IMPRIMIR_SO_CODIGO_NOME_CLIENTE CHAR(1)"},
    {"ALTER TABLE CONFIGURACOES_ORCAMENTOS_VENDAS ADD IMPRIMIR_SO_CODIGO_NOME_CLIENTE CHAR(1)"},
    {"CREATE TABLE CONFIGURACOES_FORNECEDORES (CHECAR_CNPJ CHAR(1), CNPJ_OBRIGATORIO CHAR(1),"
     " FORNECEDOR_REPETIDO CHAR(1))"},
    {"ALTER TABLE CONFIGURACOES_VENDAS ADD DEIXAR_ALTERAR_CODIGO CHAR(1)"},
    {"ALTER TABLE CONFIGURACOES_ORDENS_SERVICOS ADD DEIXAR_ALTERAR_CODIGO CHAR(1),"
     " ADD FOCO_INICIO_ORDEM_SERVICOS VARCHAR(20)"},
    {"ALTER TABLE CONFIGURACOES_ORCAMENTOS_VENDAS ADD DEIXAR_ALTERAR_CODIGO CHAR(1),"
     " ADD FOCO_INICIO_ORCAMENTO VARCHAR(20)"},
    {"ALTER TABLE CONFIGURACOES_ORCAMENTOS_OS ADD DEIXAR_ALTERAR_CODIGO CHAR(1),"
     " ADD FOCO_INICIO_ORCAMENTO VARCHAR(20)"},
    {"ALTER TABLE CONFIGURACOES_VENDAS_CONSIGNADA ADD DEIXAR_ALTERAR_CODIGO CHAR(1),"
     " ADD DEIXAR_ALTERAR_DATA CHAR(1), ADD FOCO_INICIO_VENDA_CONSIGNADA VARCHAR(20)"},
    {"ALTER TABLE CONFIGURACOES_RECIBOS ADD IMPRIMIR_DIRETO_IMPRESSORA CHAR(1),"
     " ADD COPIAS SMALLINT"},
};

// These rows are written in the schema transaction together with the version row, so the grants
// and the new version stand or fall together. The first pair of digits follows the top menu of the
// path: 01 Cadastros, 03 Faturamento, 05 Utilitários.
const Permissao permissoes12_0_0[] = {
    {"05.22", "Utilitários->Configurações de Fornecedores"},
    {"01.18.07", "Cadastros->Agendamentos de Visitas->Imprimir"},
    {"03.12.05", "Faturamento->Lançamentos de Cartões/Convênios->Excluir Somente Recebimento"},
};

// Dropping the counter and seeding it again happen together: a stop in between would leave
// the sale items without a counter, and the next item would restart at key 1.
void ReiniciaContadorItensVendas() {
    // Takes away whatever rows this campo has, so the INSERT below cannot leave a second one
    // beside an old counter.
    Query::execute(QStringLiteral("DELETE FROM controle WHERE campo='ID_ITEM_VENDA'"));
    // Asked for after the DELETE, so the figure cannot be read from the counter row being
    // replaced.
    const qint64 valor = core::RetornaProximoId("itens_vendas", "ID_ITEM_VENDA");
    // The figure is stored exactly as returned, with nothing added or taken, so the counter starts
    // from what RetornaProximoId means by it.
    Query::execute(
        QStringLiteral("INSERT INTO controle (campo, valor) VALUES ('ID_ITEM_VENDA', :valor)"),
        {{QStringLiteral("valor"), valor}});
}

// Columns added by the schema part are NULL in the rows that were already there; these UPDATEs
// have no WHERE, so they give all those rows an explicit starting value. The supplier settings
// need an INSERT instead, because their table is new and empty.
const Acao dados12_0_0[] = {
    {"UPDATE configuracoes_orcamentos_os SET imprimir_so_codigo_nome_cliente = 'N';"},
    {"UPDATE configuracoes_orcamentos_vendas SET imprimir_so_codigo_nome_cliente = 'N'"},
    {"INSERT INTO configuracoes_fornecedores (checar_cnpj, cnpj_obrigatorio,"
     " fornecedor_repetido) VALUES ('N','N','S')"},
    {"UPDATE configuracoes_vendas SET deixar_alterar_codigo = 'S';"},
    {"UPDATE configuracoes_ordens_servicos SET deixar_alterar_codigo = 'S',"
     "foco_inicio_ordem_servicos = 'CODIGO'"},
    {"UPDATE configuracoes_orcamentos_vendas SET deixar_alterar_codigo = 'S',"
     "foco_inicio_orcamento = 'CODIGO'"},
    {"UPDATE configuracoes_orcamentos_os SET deixar_alterar_codigo = 'S',"
     "foco_inicio_orcamento='CODIGO'"},
    {"UPDATE configuracoes_recibos SET imprimir_direto_impressora = 'N',copias = 1"},
    {nullptr, ReiniciaContadorItensVendas},
    {"UPDATE configuracoes_vendas_consignada SET deixar_alterar_codigo = 'S',"
     " deixar_alterar_data = 'S', foco_inicio_venda_consignada = 'CODIGO'"},
};

// --- 13.0.0-01032021 --------------------------------------------------------------------------

const Acao esquema13_0_0[] = {
    {"CREATE TABLE BACKUP (ULTIMO_BACKUP DATE)"},
    {"ALTER TABLE CONFIGURACOES_VENDAS ADD MOSTRAR_TOTAIS_VENDAS CHAR(1)"},
};

// Copies the columns of a settings row into one section of the workstation's file; a missing
// row or a NULL gives an empty text.
void CopiaParaIni(sys::IniFile& ini, const char* sql, const char* secao,
                  std::initializer_list<std::pair<const char*, const char*>> chaves) {
    Query q(QString::fromLatin1(sql));
    q.exec();
    // Only the first row is used, as a settings table is read here for a single set of values. The
    // result is kept because the values below may be read only when there is a row.
    const bool temLinha = q.next();
    // Each listed key is written even without a row, replacing what the file held under it.
    // Columns are found by name, so their order in the SELECT * does not matter.
    for (const auto& [chave, coluna] : chaves)
        ini.writeString(QLatin1String(secao), QLatin1String(chave),
                        temLinha ? q.value(QLatin1String(coluna)).toString() : QString());
    // With a row found, the cursor is still open on it, since the rest was never fetched; without
    // one, next() has already reached the end.
    if (temLinha) q.close();
}

// From this version on the print settings live in the workstation's own file.
void CopiaConfiguracoesImpressao() {
    // The file lies outside the database transaction, so a failure later in the step does not take
    // these writes back. Running the routine again overwrites the same keys with what the settings
    // tables hold then.
    sys::IniFile ini(sys::programFile(QStringLiteral("configimp.INI")));
    CopiaParaIni(ini, "SELECT * From configuracoes_vendas", "VENDA",
                 {{"IMPRIMIR_DIRETO_IMPRESSORA", "imprimir_direto_impressora"},
                  {"COPIAS", "copias"},
                  {"TAMANHO_COMPROVANTE_VENDA", "tamanho_comprovante_venda"}});
    // Two of these columns, imprimir_direto_impressora and copias, come from step 12.0.0, which
    // must therefore have run. If its defaults were left alone, the RECIBO section receives N and
    // 1. The section name keeps these keys apart from those of the same name under VENDA.
    CopiaParaIni(ini, "SELECT * FROM configuracoes_recibos", "RECIBO",
                 {{"TAMANHO_RECIBO", "tamanho_recibo"},
                  {"IMPRIMIR_DIRETO_IMPRESSORA", "imprimir_direto_impressora"},
                  {"COPIAS", "copias"}});
    // Sales quotes and service quotes use the same key name in sections of their own, so each
    // keeps its own print size.
    CopiaParaIni(ini, "SELECT * FROM configuracoes_orcamentos_vendas", "ORCAMENTO_VENDA",
                 {{"TAMANHO_IMPRESSAO_ORC", "tamanho_impressao_orc"}});
    CopiaParaIni(ini, "SELECT * FROM configuracoes_orcamentos_os", "ORCAMENTO_OS",
                 {{"TAMANHO_IMPRESSAO_ORC", "tamanho_impressao_orc"}});
}

// BACKUP is created empty by this step, so its row is inserted here. The date long past means that
// a database with no recorded backup still holds a date there instead of NULL.
const Acao dados13_0_0[] = {
    {nullptr, CopiaConfiguracoesImpressao},
    {"INSERT INTO backup (ultimo_backup) VALUES ('2000-01-01');"},
    {"UPDATE configuracoes_vendas SET mostrar_totais_vendas = 'S'"},
};

// --- 14.0.0-01092021 --------------------------------------------------------------------------

const Acao esquema14_0_0[] = {
    {"CREATE TABLE LOCALIZACOES ("
     " ID_LOCALIZACAO INTEGER NOT NULL,"
     " DESCRICAO VARCHAR(30),"
     " CONSTRAINT PK_LOCALIZACOES PRIMARY KEY (ID_LOCALIZACAO))"},
    {"CREATE INDEX LOCALIZACOES_IDX1 ON LOCALIZACOES (DESCRICAO)"},
    {"ALTER TABLE PRODUTOS ADD ID_LOCALIZACAO INTEGER"},
    {"ALTER TABLE PRODUTOS ADD CONSTRAINT FK_PRODUTOS_3 FOREIGN KEY (ID_LOCALIZACAO)"
     " REFERENCES LOCALIZACOES (ID_LOCALIZACAO)"},
    {"CREATE TABLE KITS ("
     " ID_KIT INTEGER NOT NULL,"
     " CODIGO INTEGER,"
     " DESCRICAO VARCHAR(50),"
     " TIPO CHAR(1),"
     " MOTIVO_INATIVIDADE VARCHAR(50),"
     " OBSERVACOES BLOB SUB_TYPE 1 SEGMENT SIZE 16384,"
     " VALOR_TOTAL NUMERIC(16,2),"
     " ATIVO_INATIVO_BLOQUEADO CHAR(1),"
     " MOTIVO_BLOQUEADO VARCHAR(50),"
     " CONSTRAINT PK_KITS PRIMARY KEY (ID_KIT))"},
    {"CREATE UNIQUE INDEX KITS_IDX1 ON KITS (CODIGO)"},
    {"CREATE INDEX KITS_IDX2 ON KITS (DESCRICAO)"},
    {"CREATE TABLE PRODUTOS_KITS ("
     " ID_PRODUTO_KIT INTEGER NOT NULL,"
     " ID_KIT INTEGER,"
     " ID_PRODUTO INTEGER,"
     " QUANTIDADE DECIMAL(16,3),"
     " VALOR_UNITARIO DECIMAL(16,3),"
     " CONSTRAINT PK_PRODUTOS_KITS PRIMARY KEY (ID_PRODUTO_KIT))"},
    {"ALTER TABLE PRODUTOS_KITS ADD CONSTRAINT FK_PRODUTOS_KITS_1 FOREIGN KEY (ID_KIT)"
     " REFERENCES KITS (ID_KIT)"},
    {"ALTER TABLE PRODUTOS_KITS ADD CONSTRAINT FK_PRODUTOS_KITS_2 FOREIGN KEY (ID_PRODUTO)"
     " REFERENCES PRODUTOS (ID_PRODUTO)"},
    {"CREATE TABLE SERVICOS_KITS ("
     " ID_SERVICO_KIT INTEGER NOT NULL,"
     " ID_KIT INTEGER,"
     " ID_SERVICO INTEGER,"
     " QUANTIDADE DECIMAL(16,3),"
     " VALOR_UNITARIO DECIMAL(16,2),"
     " CONSTRAINT PK_SERVICOS_KITS PRIMARY KEY (ID_SERVICO_KIT))"},
    {"ALTER TABLE SERVICOS_KITS ADD CONSTRAINT FK_SERVICOS_KITS_1 FOREIGN KEY (ID_KIT)"
     " REFERENCES KITS (ID_KIT)"},
    {"ALTER TABLE SERVICOS_KITS ADD CONSTRAINT FK_SERVICOS_KITS_2 FOREIGN KEY (ID_SERVICO)"
     " REFERENCES SERVICOS (ID_SERVICO)"},
};

// Each menu code comes before the codes of its actions: 01.22 covers 01.22.01 to 01.22.03, and
// 01.23 covers 01.23.01 to 01.23.05. A new action takes the next free number under its menu.
const Permissao permissoes14_0_0[] = {
    {"01.22", "Cadastros->Localizações de Estoque"},
    {"01.22.01", "Cadastros->Localizações de Estoque->Nova"},
    {"01.22.02", "Cadastros->Localizações de Estoque->Alterar"},
    {"01.22.03", "Cadastros->Localizações de Estoque->Excluir"},
    {"01.23", "Cadastros->Kits"},
    {"01.23.01", "Cadastros->Kits->Novo"},
    {"01.23.02", "Cadastros->Kits->Alterar"},
    {"01.23.03", "Cadastros->Kits->Consultar"},
    {"01.23.04", "Cadastros->Kits->Excluir"},
    {"01.23.05", "Cadastros->Kits->Atualizar Valores"},
};

// --- 15.0.0-01032022 --------------------------------------------------------------------------

const Acao esquema15_0_0[] = {
    {"ALTER TABLE CONFIGURACOES_VENDAS ADD NUMERO_MAX_PARCELAS_PRAZO SMALLINT"},
    {"ALTER TABLE CONFIGURACOES_ORDENS_SERVICOS ADD NUMERO_MAX_PARCELAS_PRAZO SMALLINT"},
    {"CREATE TABLE CONFIGURACOES_MOV_ESTOQUE (MANTER_MARGEM_PVENDA CHAR(1),"
     " CUSTOMEDIO_ULTIMOPCUSTO CHAR(1))"},
};

// Goes with CONFIGURACOES_MOV_ESTOQUE, the settings table that this step creates and its data part
// fills.
const Permissao permissoes15_0_0[] = {
    {"05.23", "Utilitários->Configurações de Movimentação de Estoque"},
};

// Sales and service orders get the same maximum number of instalments, on all their existing rows.
// The stock-movement settings are a new table, so they need an INSERT.
const Acao dados15_0_0[] = {
    {"UPDATE CONFIGURACOES_VENDAS SET NUMERO_MAX_PARCELAS_PRAZO = 999;"},
    {"UPDATE CONFIGURACOES_ORDENS_SERVICOS SET NUMERO_MAX_PARCELAS_PRAZO = 999;"},
    {"INSERT INTO configuracoes_mov_estoque (manter_margem_pvenda, customedio_ultimopcusto)"
     " VALUES ('P', 'M');"},
};

// --- 16.0.0-01092022 --------------------------------------------------------------------------

const Acao esquema16_0_0[] = {
    {"ALTER TABLE CONFIGURACOES_ORDENS_SERVICOS ADD IMPRIMIR_VENDEDOR CHAR(1)"
     " CHARACTER SET WIN1252 DEFAULT 'S' COLLATE WIN_PTBR"},
};

const Permissao permissoes16_0_0[] = {
    {"01.21.05", "Cadastros->Registros de Atendimentos aos Clientes->Imprimir"},
};

// The column was added with DEFAULT 'S', but a default serves only rows inserted later; the rows
// already there hold NULL until this UPDATE.
const Acao dados16_0_0[] = {
    {"UPDATE configuracoes_ordens_servicos SET imprimir_vendedor = 'S'"},
};

// Oldest first, and the fields go by position: name, version written, highest stored version
// accepted, schema, permissions, data. A database at 10.0.5-11122019 takes 11.0.0, whose version
// is at most 11.0.3-10062020, so 12.0.0 follows, and so on to 16.0.0. Empty braces mean that a
// part has nothing to do: 14.0.0 has no data part, so its tables start empty and existing products
// keep a NULL location.
const Passo passos[] = {
    {"AtualizaVersao11_0_0", "11.0.0-01032020", "10.0.5-11122019", esquema11_0_0, {}, dados11_0_0},
    {"AtualizaVersao12_0_0", "12.0.0-01092020", "11.0.3-10062020", esquema12_0_0, permissoes12_0_0,
     dados12_0_0},
    {"AtualizaVersao13_0_0", "13.0.0-01032021", "12.0.2-30092020", esquema13_0_0, {}, dados13_0_0},
    {"AtualizaVersao14_0_0",
     "14.0.0-01092021",
     "13.0.1-02032021",
     esquema14_0_0,
     permissoes14_0_0,
     {}},
    {"AtualizaVersao15_0_0", "15.0.0-01032022", "14.0.1-12012022", esquema15_0_0, permissoes15_0_0,
     dados15_0_0},
    {"AtualizaVersao16_0_0", "16.0.0-01092022", "15.0.0-01032022", esquema16_0_0, permissoes16_0_0,
     dados16_0_0},
};

}  // namespace

// The span views a static array, so it stays valid for the whole run. Its last step writes
// 16.0.0-01092022, which the first step of the next range accepts, so the chain goes on without a
// gap.
std::span<const Passo> PassosVersao11a16() {
    return passos;
}

}  // namespace schema

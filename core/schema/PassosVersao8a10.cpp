// Upgrade steps 8.0.0 to 10.0.0: credit limits, the log counter, service groups, deposits,
// attendances and the advances of service orders.
#include "core/Identificadores.h"
#include "core/ValorOrcamento.h"
#include "core/schema/Passo.h"
#include "platform/db/Query.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"

namespace schema {
namespace {

using db::Currency;
using db::Query;

// --- 8.0.0-01082018 ---------------------------------------------------------------------------

const Acao esquema8_0_0[] = {
    {"ALTER TABLE CONFIGURACOES_VENDAS ADD ALTERAR_PRECO VARCHAR(1),"
     " ADD DEIXAR_VENDER_CONTA_ATRASADA CHAR(1), ADD IMPRIMIR_SO_CODIGO_NOME_CLIENTE CHAR(1)"},
    {"ALTER TABLE CONFIGURACOES_VENDAS_CONSIGNADA ADD ALTERAR_PRECO CHAR(1),"
     " ADD IMPRIMIR_OBSERVACAO_FIXA CHAR(1),"
     " ADD OBSERVACAO_FIXA BLOB SUB_TYPE 1 SEGMENT SIZE 4096 CHARACTER SET WIN1252"},
    {"ALTER TABLE CONFIGURACOES_ORCAMENTOS_VENDAS ADD ALTERAR_PRECO CHAR(1),"
     " ADD DIAS_VALIDADE_ORCAMENTO INTEGER"},
    {"ALTER TABLE CONFIGURACOES_ORDENS_SERVICOS ADD ALTERAR_PRECO_PRODUTO CHAR(1),"
     " ADD ALTERAR_PRECO_SERVICO CHAR(1), ADD DEIXAR_FINALIZAR_CONTA_ATRASADA CHAR(1),"
     " ADD IMPRIMIR_SO_CODIGO_NOME_CLIENTE CHAR(1)"},
    {"ALTER TABLE CONFIGURACOES_ORCAMENTOS_OS ADD ALTERAR_PRECO_PRODUTO CHAR(1),"
     " ADD ALTERAR_PRECO_SERVICO CHAR(1), ADD DIAS_VALIDADE_ORCAMENTO INTEGER"},
    {"ALTER TABLE CLIENTES ADD TEM_LIMITE_CREDITO CHAR(1), ADD LIMITE NUMERIC(18,2)"},
    {"ALTER TABLE CONFIGURACOES_PEDIDOS_COMPRAS ADD MARGEM_LUCRO_IMPORTACAO NUMERIC(16,2)"},
    {"ALTER TABLE CONFIGURACOES_CLIENTES ADD CIDADE_PADRAO VARCHAR(30),"
     " ADD ESTADO_PADRAO VARCHAR(2)"},
};

// 01.06.05 is for services what 01.03.05 from step 3.0.0 is for products. 03.09.08 follows
// 03.09.07, which step 6.0.0 added under the same parent.
const Permissao permissoes8_0_0[] = {
    {"01.06.05", "Cadastros->Serviços->Reajustar Valores"},
    {"03.09.08", "Faturamento->Pedidos de Compras de Fornecedores->Importar NF-e"},
};

// Gives existing rows a value for the flags and the 30-day validity added by esquema8_0_0. Some
// new columns are not set and stay NULL in existing rows: OBSERVACAO_FIXA, LIMITE,
// MARGEM_LUCRO_IMPORTACAO, CIDADE_PADRAO and ESTADO_PADRAO. For customers this pairs
// tem_limite_credito = 'N' with a NULL limit, so the flag has to be looked at before the amount.
const Acao dados8_0_0[] = {
    {"UPDATE configuracoes_vendas SET alterar_preco = 'S', DEIXAR_VENDER_CONTA_ATRASADA = 'S',"
     " IMPRIMIR_SO_CODIGO_NOME_CLIENTE = 'N'"},
    {"UPDATE configuracoes_vendas_consignada SET alterar_preco = 'S',"
     " imprimir_observacao_fixa = 'N'"},
    {"UPDATE configuracoes_orcamentos_vendas SET alterar_preco = 'S',"
     " dias_validade_orcamento = 30"},
    {"UPDATE configuracoes_ordens_servicos SET alterar_preco_produto = 'S',"
     " alterar_preco_servico = 'S', deixar_finalizar_conta_atrasada = 'S',"
     " imprimir_so_codigo_nome_cliente = 'N'"},
    {"UPDATE configuracoes_orcamentos_os SET alterar_preco_produto = 'S',"
     " alterar_preco_servico = 'S', dias_validade_orcamento = 30"},
    {"UPDATE clientes SET tem_limite_credito = 'N'"},
};

// --- 8.0.2-08082018 ---------------------------------------------------------------------------

void ReiniciaContadorLog() {
    // Deleting first makes the outcome the same whether controle holds no ID_LOG row, one or
    // several: after the insert below there is exactly one. With the order reversed, the delete
    // would also remove the new row.
    Query::execute(QStringLiteral("DELETE FROM controle WHERE campo = 'ID_LOG'"));
    // An aggregate without GROUP BY returns one row even for an empty table, with NULL as the
    // maximum, so there is a value to read in either case.
    Query maior(QStringLiteral("SELECT MAX(id_log) AS maior FROM log_usuarios"));
    // The counter ends up one above the highest id in use: a maximum of 1250 stores 1251, and an
    // empty log stores 1.
    const qint64 valor = maior.scalar().toInt() + 1;  // an empty log reads as 0
    // The parameter is written with a colon in the SQL and without it in the binding list. The two
    // names must match otherwise.
    Query::execute(QStringLiteral("INSERT INTO CONTROLE (campo, valor) VALUEs ('ID_LOG', :valor)"),
                   {{QStringLiteral("valor"), valor}});
}

// A null first member means the action has no SQL text and does its work through the function. The
// table is needed even for a single action, because the step row takes an array.
const Acao esquema8_0_2[] = {{nullptr, ReiniciaContadorLog}};

// --- 8.0.3-13082018 ---------------------------------------------------------------------------

const Permissao permissoes8_0_3[] = {
    {"05.20", "Utilitários->Configurações de Impressora de Cupom Não Fiscal"},
};

// --- 9.0.0-01022019 ---------------------------------------------------------------------------

const Acao esquema9_0_0[] = {
    {"ALTER TABLE CHEQUES_RECEBIDOS ADD LOCAL_BAIXA VARCHAR(3), ADD ID_CONTA INTEGER"},
    {"CREATE TABLE GRUPOS_SERVICOS ("
     " ID_GRUPO_SERVICOS INTEGER NOT NULL,"
     " DESCRICAO VARCHAR(50),"
     " CONSTRAINT PK_GRUPOS_SERVICOS PRIMARY KEY (ID_GRUPO_SERVICOS))"},
    {"CREATE INDEX GRUPOS_SERVICOS_IDX1 ON GRUPOS_SERVICOS (DESCRICAO)"},
    {"CREATE TABLE SUBGRUPOS_SERVICOS ("
     " ID_SUBGRUPO_SERVICOS INTEGER NOT NULL,"
     " DESCRICAO VARCHAR(50),"
     " ID_GRUPO_SERVICOS INTEGER,"
     " CONSTRAINT PK_SUBGRUPOS_SERVICOS PRIMARY KEY (ID_SUBGRUPO_SERVICOS)"
     " USING INDEX PRIMARY_SUBGRUPO_SERVICOS)"},
    {"ALTER TABLE SUBGRUPOS_SERVICOS ADD CONSTRAINT FK_SUBGRUPOS_SERVICOS_1"
     " FOREIGN KEY (ID_GRUPO_SERVICOS) REFERENCES GRUPOS_SERVICOS (ID_GRUPO_SERVICOS)"},
    {"CREATE INDEX SUBGRUPOS_SERVICOS_IDX1 ON SUBGRUPOS_SERVICOS (DESCRICAO)"},
    {"ALTER TABLE SERVICOS ADD ID_GRUPO_SERVICOS INTEGER, ADD ID_SUBGRUPO_SERVICOS INTEGER,"
     " ADD ATIVO_INATIVO_BLOQUEADO CHAR(1), ADD MOTIVO_INATIVIDADE VARCHAR(50),"
     " ADD MOTIVO_BLOQUEADO VARCHAR(50)"},
    {"ALTER TABLE SERVICOS ADD CONSTRAINT FK_SERVICOS_1 FOREIGN KEY (ID_GRUPO_SERVICOS)"
     " REFERENCES GRUPOS_SERVICOS (ID_GRUPO_SERVICOS)"},
    {"ALTER TABLE SERVICOS ADD CONSTRAINT FK_SERVICOS_2 FOREIGN KEY (ID_SUBGRUPO_SERVICOS)"
     " REFERENCES SUBGRUPOS_SERVICOS (ID_SUBGRUPO_SERVICOS)"},
    {"DROP INDEX GRUPOS_CLIENTES_IDX1;"},
    {"ALTER TABLE ordens_servicos ADD hora TIME, ADD hora_finalizacao TIME"},
    {"ALTER TABLE VENDAS ADD HORA TIME"},
    {"ALTER TABLE CONFIGURACOES_ORDENS_SERVICOS ADD DEIXAR_ALTERAR_DATA_HORA CHAR(1),"
     " ADD LIMITAR_DESCONTOP CHAR(1), ADD LIMITAR_DESCONTOS CHAR(1),"
     " ADD DESCONTO_MAXIMOP DECIMAL(18,2), ADD DESCONTO_MAXIMOS DECIMAL(18,2)"},
    {"CREATE TABLE CONFIGURACOES_COMISSOES (PAGAR_PENDENTES CHAR(1))"},
    {"ALTER TABLE CONFIGURACOES_VENDAS ADD LIMITAR_DESCONTO CHAR(1),"
     " ADD DESCONTO_MAXIMO DECIMAL(18,2), ADD DEIXAR_ALTERAR_DATA CHAR(1)"},
    {"ALTER TABLE CONFIGURACOES_ORCAMENTOS_VENDAS ADD LIMITAR_DESCONTO CHAR(1),"
     " ADD DESCONTO_MAXIMO DECIMAL(18,2)"},
    {"ALTER TABLE CONFIGURACOES_ORCAMENTOS_OS ADD LIMITAR_DESCONTOP CHAR(1),"
     " ADD LIMITAR_DESCONTOS CHAR(1), ADD DESCONTO_MAXIMOP DECIMAL(18,2),"
     " ADD DESCONTO_MAXIMOS DECIMAL(18,2)"},
    {"UPDATE permissoes_perfis SET modulo = 'Faturamento->Vendas->Nova'"
     " WHERE codigo_modulo = '03.00.01'"},
    {"UPDATE permissoes_perfis SET modulo = 'Faturamento->Vendas->Continuar'"
     " WHERE codigo_modulo = '03.00.02'"},
    {"UPDATE permissoes_perfis SET modulo = 'Faturamento->Vendas->Consultar'"
     " WHERE codigo_modulo = '03.00.03'"},
    {"UPDATE permissoes_perfis SET modulo = 'Faturamento->Vendas->Cancelar'"
     " WHERE codigo_modulo = '03.00.04'"},
    {"UPDATE permissoes_perfis SET modulo = 'Faturamento->Vendas->Excluir'"
     " WHERE codigo_modulo = '03.00.05'"},
    {"UPDATE permissoes_perfis SET modulo = 'Faturamento->Vendas->Duplica'"
     " WHERE codigo_modulo = '03.00.07'"},
    {"UPDATE permissoes_perfis SET modulo = 'Faturamento->Ordens de Serviços->Nova'"
     " WHERE codigo_modulo = '03.01.01'"},
    {"UPDATE permissoes_perfis SET modulo = 'Faturamento->Ordens de Serviços->Continuar'"
     " WHERE codigo_modulo = '03.01.02'"},
    {"UPDATE permissoes_perfis SET modulo = 'Faturamento->Ordens de Serviços->Consultar'"
     " WHERE codigo_modulo = '03.01.03'"},
    {"UPDATE permissoes_perfis SET modulo = 'Faturamento->Ordens de Serviços->Cancelar'"
     " WHERE codigo_modulo= '03.01.04'"},
    {"UPDATE permissoes_perfis SET modulo = 'Faturamento->Ordens de Serviços->Excluir'"
     " WHERE codigo_modulo = '03.01.05'"},
    {"UPDATE permissoes_perfis SET modulo = 'Faturamento->Ordens de Serviços->Duplicar'"
     " WHERE codigo_modulo = '03.01.07'"},
};

// 05.20 also appears in step 8.0.3 with the same text, so a database that goes through both steps
// meets this pair twice. The five entries ending in 08 all allow changing the code of a sales or
// service document, but the suffix has no general meaning: 03.09.08 from step 8.0.0 is the NF-e
// import. The group and subgroup entries belong to the two tables esquema9_0_0 creates.
const Permissao permissoes9_0_0[] = {
    {"05.20", "Utilitários->Configurações de Impressora de Cupom Não Fiscal"},
    {"01.19", "Cadastros->Grupos de Serviços"},
    {"01.19.01", "Cadastros->Grupos de Serviços->Novo"},
    {"01.19.02", "Cadastros->Grupos de Serviços->Alterar"},
    {"01.19.03", "Cadastros->Grupos de Servicos->Excluir"},
    {"01.20", "Cadastros->Subgrupos de Serviços"},
    {"01.20.01", "Cadastros->Subgrupos de Serviços->Novo"},
    {"01.20.02", "Cadastros->Subgrupos de Serviços->Alterar"},
    {"01.20.03", "Cadastros->Subgrupos de Servicos->Excluir"},
    {"03.15.08", "Faturamento->Vendas Consignadas->Alterar Código"},
    {"03.14.08", "Faturamento->Orçamentos de Vendas->Alterar Código"},
    {"03.08.08", "Faturamento->Orçamentos de Ordens de Serviços->Alterar Código"},
    {"03.00.08", "Faturamento->Vendas->Alterar Código"},
    {"03.01.08", "Faturamento->Ordens de Serviços->Alterar Código"},
    {"05.21", "Utilitários->Configurações de Comissões de Vendedores/Funcionários"},
};

// Besides filling settings, this list adds a foreign key. ID_CONTA was only just added by
// esquema9_0_0 and is NULL in existing rows, and a foreign key accepts NULL, so old cheques cannot
// make it fail. Only cheques with situacao 'B' get a local_baixa; the others keep NULL. Each
// discount maximum starts at 0 together with its flag at 'N', so a 0 here goes with a limit that
// is switched off. The new time columns of sales and orders stay NULL in older rows.
const Acao dados9_0_0[] = {
    {"UPDATE cheques_recebidos SET local_baixa='CAI' WHERE situacao = 'B'"},
    {"ALTER TABLE CHEQUES_RECEBIDOS ADD CONSTRAINT FK_CHEQUES_RECEBIDOS_4 FOREIGN KEY (ID_CONTA)"
     " REFERENCES CONTAS(ID_CONTA) USING INDEX FK_CHEQUES_RECEBIDOS_CONTA"},
    {"UPDATE SERVICOS SET ativo_inativo_bloqueado='A'"},
    {"UPDATE configuracoes_ordens_servicos SET deixar_alterar_data_hora = 'S',"
     "limitar_descontop = 'N', limitar_descontoS = 'N', desconto_maximop = 0,"
     " desconto_maximos = 0;"},
    {"INSERT INTO configuracoes_comissoes (pagar_pendentes) VALUES ('N');"},
    {"UPDATE configuracoes_vendas SET limitar_desconto = 'N', desconto_maximo = 0,"
     " deixar_alterar_data='S';"},
    {"UPDATE configuracoes_orcamentos_os SET limitar_descontop='N', desconto_maximop=0,"
     " limitar_descontos = 'N', desconto_maximos=0;"},
    {"UPDATE configuracoes_orcamentos_vendas SET limitar_desconto = 'N', desconto_maximo=0;"},
};

// --- 9.0.1-27052019 ---------------------------------------------------------------------------

void RecalculaTotaisOrcamentosVendas() {
    // The ids are collected before anything is written, so the cursor that reads orcamentos_vendas
    // has delivered its last row before the updates to the same table begin.
    std::vector<qint64> ids;
    // There is no WHERE, so every quote is recalculated, whatever its date or state.
    Query orcamentos(QStringLiteral("SELECT id_orcamento_venda FROM orcamentos_vendas"));
    // Building the Query only sets its text; exec must run before next can deliver rows.
    orcamentos.exec();
    while (orcamentos.next()) ids.push_back(orcamentos.value(0).toInt());
    // One statement serves the whole loop, so its text is set up once and only the two bound
    // values change from quote to quote.
    Query grava(
        QStringLiteral("UPDATE orcamentos_vendas SET total = :total WHERE"
                       " id_orcamento_venda = :id_orcamento_venda"));
    // With no quotes the vector is empty and nothing is written. Otherwise there is one update per
    // quote, so the running time grows with the size of the table.
    for (qint64 id : ids) {
        // The new total comes from core::ValorTotalOrcamento, not from the value stored in the
        // row, and it replaces the old total even where both are equal. A change to that function
        // therefore also changes what this upgrade writes.
        grava.bind(QStringLiteral("total"), core::ValorTotalOrcamento(id));
        // Both parameters are bound again on each pass. If this one were left from the pass
        // before, the total of one quote would land in the row of another.
        grava.bind(QStringLiteral("id_orcamento_venda"), id);
        grava.exec();
    }
}

// The recalculation sits in the schema list although it only changes data; step 9.0.1 has no other
// action and passes {} for permissions and data.
const Acao esquema9_0_1[] = {{nullptr, RecalculaTotaisOrcamentosVendas}};

// --- 10.0.0-01082019 --------------------------------------------------------------------------

// The new services button shows on the workstation that upgrades; the file stays written even
// when the step rolls back.
void MostraBotaoServicos() {
    // The bare file name is resolved by sys::programFile, so the result does not hang on a path
    // written here. The value is the text true, not a number or a flag, and whoever reads the key
    // has to compare it as text.
    sys::IniFile(sys::programFile(QStringLiteral("ConfigToolBar.ini")))
        .writeString(QStringLiteral("TOOLBAR"), QStringLiteral("SERVICOS"), QStringLiteral("true"));
}

// The order matters: each foreign key comes after the statement that creates its table or column,
// and each index after its table. The name FK_ORDENS_SERVICOS_4 is free to use for ID_CONTA
// because step 3.0.0 dropped the earlier constraint of that name. The toolbar action stands third,
// so it is reached only after the two ALTER statements before it. ADIANTAMENTOS_ORDENS_SERVICOS
// must exist before ComplementaVersao10 fills it from the data list.
const Acao esquema10_0_0[] = {
    {"ALTER TABLE configuracoes_pedidos_compras ADD FOCO_CODPRO_CODBAR VARCHAR(6)"},
    {"ALTER TABLE clientes ADD PAI VARCHAR(50), ADD PAI_ENDERECO VARCHAR(50),"
     " ADD PAI_BAIRRO VARCHAR(30), ADD PAI_NUMERO VARCHAR(10), ADD PAI_CIDADE VARCHAR(30),"
     " ADD PAI_ESTADO VARCHAR(2), ADD PAI_TELEFONE VARCHAR(16), ADD MAE VARCHAR(50),"
     " ADD MAE_ENDERECO VARCHAR(50), ADD MAE_BAIRRO VARCHAR(30), ADD MAE_NUMERO VARCHAR(10),"
     " ADD MAE_CIDADE VARCHAR(30), ADD MAE_ESTADO VARCHAR(2), ADD MAE_TELEFONE VARCHAR(16),"
     " ADD CONJUGE VARCHAR(50), ADD CONJUGE_EMPREGO VARCHAR(30), ADD CONJUGE_CARGO VARCHAR(30),"
     " ADD CONJUGE_TEL_EMPREGO VARCHAR(16), ADD CONJUGE_RESP_EMPREGO VARCHAR(50),"
     " ADD CONJUGE_RENDA DECIMAL(18,2), ADD CONJUGE_DATA_ADMISSAO DATE"},
    {nullptr, MostraBotaoServicos},
    {"ALTER TABLE configuracoes_ordens_servicos ADD DEIXAR_VENDER_SEM_ESTOQUE VARCHAR(1),"
     " ADD IMPRIMIR_CODIGO_TITULO VARCHAR(01)"},
    {"CREATE TABLE ADIANTAMENTOS_ORDENS_SERVICOS ("
     " ID_ADIANTAMENTO_ORDEM_SERVICOS INTEGER NOT NULL,"
     " ID_ORDEM_SERVICOS INTEGER,"
     " DATA DATE,"
     " FORMA_RECEBIMENTO VARCHAR(3),"
     " VALOR DECIMAL(18,2),"
     " CONSTRAINT PK_ADIANTAMENTOS_ORDENS_SERVICO PRIMARY KEY (ID_ADIANTAMENTO_ORDEM_SERVICOS))"},
    {"ALTER TABLE ADIANTAMENTOS_ORDENS_SERVICOS ADD CONSTRAINT FK_ADIANTAMENTOS_ORDENS_SERVICO"
     " FOREIGN KEY (ID_ORDEM_SERVICOS) REFERENCES ORDENS_SERVICOS (ID_ORDEM_SERVICOS)"},
    {"CREATE TABLE ATENDIMENTOS_CLIENTES ("
     " ID_ATENDIMENTO_CLIENTE INTEGER NOT NULL,"
     " DATA DATE,"
     " HORA TIME,"
     " DESCRICAO BLOB SUB_TYPE 1 SEGMENT SIZE 4096,"
     " ID_CLIENTE INTEGER,"
     " CONSTRAINT PK_ATENDIMENTOS_CLIENTES PRIMARY KEY (ID_ATENDIMENTO_CLIENTE))"},
    {"ALTER TABLE ATENDIMENTOS_CLIENTES ADD CONSTRAINT FK_ATENDIMENTOS_CLIENTES_1"
     " FOREIGN KEY (ID_CLIENTE) REFERENCES CLIENTES (ID_CLIENTE)"},
    {"CREATE INDEX ATENDIMENTOS_CLIENTES_IDX1 ON ATENDIMENTOS_CLIENTES (DATA)"},
    {"CREATE INDEX ATENDIMENTOS_CLIENTES_IDX2 ON ATENDIMENTOS_CLIENTES (HORA)"},
    {"ALTER TABLE VENDAS ADD ID_CONTA INTEGER, ADD DATA_DEPOSITO DATE"},
    {"ALTER TABLE VENDAS ADD CONSTRAINT FK_VENDAS_4 FOREIGN KEY (ID_CONTA)"
     " REFERENCES CONTAS (ID_CONTA)"},
    {"ALTER TABLE ORDENS_SERVICOS ADD DATA_DEPOSITO DATE, ADD ID_CONTA INTEGER"},
    {"ALTER TABLE ORDENS_SERVICOS ADD CONSTRAINT FK_ORDENS_SERVICOS_4 FOREIGN KEY (ID_CONTA)"
     " REFERENCES CONTAS (ID_CONTA)"},
};

// Sales and service orders share the suffix 34 for finishing with a deposit or transfer, and it
// does not continue from the 08 of step 9.0.0. These two go with the ID_CONTA and DATA_DEPOSITO
// columns that esquema10_0_0 adds to both tables. The 01.21 entries cover ATENDIMENTOS_CLIENTES,
// with the parent ahead of its actions.
const Permissao permissoes10_0_0[] = {
    {"01.21", "Cadastros->Registros de Atendimentos aos Clientes"},
    {"01.21.01", "Cadastros->Registros de Atendimentos aos Clientes->Novo"},
    {"01.21.02", "Cadastros->Registros de Atendimentos aos Clientes->Alterar"},
    {"01.21.03", "Cadastros->Registros de Atendimentos aos Clientes->Consultar"},
    {"01.21.04", "Cadastros->Registros de Atendimentos aos Clientes->Excluir"},
    {"03.00.34", "Faturamento->Vendas->Finalizar Venda com Depósito/Transferência"},
    {"03.01.34",
     "Faturamento->Ordens de Serviços->Finalizar Ordem de Serviços com Depósito/Transferência"},
};

// Moves the one advance an order could hold until 10.0.0 into the advances table.
void ComplementaVersao10() {
    // The fields stay db::Value, so date, form and amount go from the old columns to the new table
    // without a detour through other types. As all four have the same type, the compiler cannot
    // notice two of them being exchanged.
    struct Adiantamento {
        db::Value idOrdem, data, forma, valor;
    };
    // The orders are read to the end before the first insert, which keeps the reading cursor apart
    // from the id lookups and inserts that follow.
    std::vector<Adiantamento> adiantamentos;
    // The three advance columns come from step 4.0.0. They are only read and keep their values,
    // and nothing here checks whether an advance was already moved, so a completed move must not
    // be run again: it would insert the same advances under new ids.
    Query ordens(
        QStringLiteral("SELECT id_ordem_servicos, adiantamento, data_adiantamento,"
                       " forma_rec_adiantamento FROM ordens_servicos"));
    // The query has to be run before the loop below can step through its rows.
    ordens.exec();
    // Only amounts above zero are moved: 150.00 makes one row, while 0.00 makes none. The column
    // numbers follow the SELECT (0 id, 1 amount, 2 date, 3 form), but the struct keeps the amount
    // last, hence the order 0, 2, 3, 1. A change to the SELECT list must be carried over to these
    // numbers.
    while (ordens.next())
        if (ordens.value(1).toCurrency() > Currency())
            adiantamentos.push_back(
                {ordens.value(0), ordens.value(2), ordens.value(3), ordens.value(1)});

    // The target columns can hold whatever the old ones held: the amount goes from DECIMAL(16,2)
    // to DECIMAL(18,2), and the form is VARCHAR(3) in both tables.
    Query insere(QStringLiteral(
        "INSERT INTO adiantamentos_ordens_servicos (id_adiantamento_ordem_servicos,"
        " id_ordem_servicos, data, forma_recebimento, valor) VALUES"
        " (:id_adiantamento_ordem_servicos, :id_ordem_servicos, :data, :forma_recebimento,"
        " :valor)"));
    // Each collected advance becomes one row, so an order has at most one row after the move,
    // although the new table allows several per order.
    for (const Adiantamento& a : adiantamentos) {
        // The id is asked for inside the loop because it becomes the primary key: reusing one
        // value for a second advance would be refused by PK_ADIANTAMENTOS_ORDENS_SERVICO.
        insere.bind(QStringLiteral("id_adiantamento_ordem_servicos"),
                    core::RetornaProximoId("adiantamentos_ordens_servicos",
                                           "id_adiantamento_ordem_servicos"));
        // The foreign key to ORDENS_SERVICOS is satisfied because this id was read from that table
        // a moment ago.
        insere.bind(QStringLiteral("id_ordem_servicos"), a.idOrdem);
        insere.bind(QStringLiteral("data"), a.data);
        insere.bind(QStringLiteral("forma_recebimento"), a.forma);
        insere.bind(QStringLiteral("valor"), a.valor);
        insere.exec();
    }
}

// The two settings updates come first and the move of the advances last. 'CODPRO' fills the
// VARCHAR(6) column exactly, so a longer code would need a wider column. The third member, used
// only by this action, is the start of an error message and ends in a colon so that the details
// can follow it. The columns for parents and spouse added to clientes are not filled and stay
// NULL.
const Acao dados10_0_0[] = {
    {"UPDATE configuracoes_pedidos_compras set foco_codpro_codbar = 'CODPRO';"},
    {"UPDATE configuracoes_ordens_servicos SET deixar_vender_sem_estoque = 'S',"
     "imprimir_codigo_titulo = 'S';"},
    // Runs as a data action so that a failure is retried by the next start-up instead of
    // leaving the older advances unmoved for good.
    {nullptr, ComplementaVersao10,
     "Não foi possível atualizar o complemento da versão 10.0.0-01082019, mensagem de erro:"},
};

// Not every step has all three parts: 8.0.2 and 9.0.1 consist of a single function action, and
// 8.0.3 has only a permission, so its schema and data are both {}. The third string sometimes
// equals the version of the row above, as 8.0.3 names 8.0.2 and 9.0.1 names 9.0.0, and sometimes a
// release between two rows, as 10.0.0 names 9.0.2. It has to be set for each new row and cannot be
// derived from the table.
const Passo passos[] = {
    {"AtualizaVersao8_0_0", "8.0.0-01082018", "7.0.4-10052018", esquema8_0_0, permissoes8_0_0,
     dados8_0_0},
    {"AtualizaVersao8_0_2", "8.0.2-08082018", "8.0.1-07082018", esquema8_0_2, {}, {}},
    {"AtualizaVersao8_0_3", "8.0.3-13082018", "8.0.2-08082018", {}, permissoes8_0_3, {}},
    {"AtualizaVersao9_0_0", "9.0.0-01022019", "8.0.4-22102018", esquema9_0_0, permissoes9_0_0,
     dados9_0_0},
    {"AtualizaVersao9_0_1", "9.0.1-27052019", "9.0.0-01022019", esquema9_0_1, {}, {}},
    {"AtualizaVersao10_0_0", "10.0.0-01082019", "9.0.2-24062019", esquema10_0_0, permissoes10_0_0,
     dados10_0_0},
};

}  // namespace

// The source for steps 3 to 7 also has an array called passos. Both sit in unnamed namespaces, so
// the names do not clash and each function returns its own table.
std::span<const Passo> PassosVersao8a10() {
    // Returns a view of the static array, not a copy, with the rows in ascending version order. A
    // caller that joins it with the steps from 3.0.0 to 7.0.0 has to put those first to keep that
    // order.
    return passos;
}

}  // namespace schema

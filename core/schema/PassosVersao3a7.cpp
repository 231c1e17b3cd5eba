// Upgrade steps 3.0.0 to 7.0.0: visits, advances, customer credit file, active/inactive states.
#include "core/schema/Passo.h"

namespace schema {
namespace {

// Adjacent string literals join at compile time, so this has to be a macro: a const char* could
// not be pasted into the middle of a statement. The leading space matters, because CHAR(1)
// followed by PTBR must read "CHAR(1) CHARACTER SET WIN1252 COLLATE WIN_PTBR". In Firebird the
// clause belongs after the type of a text column, so the DATE and DECIMAL columns below go without
// it. Text columns declared without it take the default character set of the database.
#define PTBR " CHARACTER SET WIN1252 COLLATE WIN_PTBR"

// --- 3.0.0-15022016 ---------------------------------------------------------------------------

const Acao esquema3_0_0[] = {
    {"Alter Table ordens_servicos Drop Constraint FK_ORDENS_SERVICOS_4;"},
    {"Alter table ordens_servicos drop id_tipo_documento;"},
    {"ALTER TABLE produtos ALTER estoque_minimo TYPE DECIMAL(18,3)"},
};

// Each pair joins a code with its menu path, and each level of the path adds a two-digit group:
// 01.03.05 sits under 01.03, which sits under 01. Step 9.0.0 finds rows of permissoes_perfis by
// such a code, so a code already handed out must keep its meaning.
const Permissao permissoes3_0_0[] = {
    {"01.03.05", "Cadastros->Produtos->Reajustar Preços"},
    {"03.06.09", "Faturamento->Contas a Pagar->Excluir um Pagamento"},
    {"03.07.10", "Faturamento->Contas a Receber->Excluir um Recebimentos"},
};

// --- 3.1.0-12042016 ---------------------------------------------------------------------------

const Acao esquema3_1_0[] = {
    {"CREATE TABLE AGENDAMENTOS_VISITAS ("
     " ID_AGENDAMENTO_VISITA INTEGER NOT NULL,"
     " CODIGO INTEGER,"
     " DATA DATE,"
     " HORA TIME,"
     " ID_VENDEDOR INTEGER,"
     " ID_CLIENTE INTEGER,"
     " OBSERVACOES BLOB SUB_TYPE 1 SEGMENT SIZE 16384,"
     " SITUACAO CHAR(1),"
     " CONSTRAINT PK_AGENDAMENTOS_VISITAS PRIMARY KEY (ID_AGENDAMENTO_VISITA))"},
    {"ALTER TABLE AGENDAMENTOS_VISITAS ADD CONSTRAINT FK_AGENDAMENTOS_VISITAS_CLIENTE"
     " FOREIGN KEY (ID_CLIENTE) REFERENCES CLIENTES (ID_CLIENTE)"},
    {"ALTER TABLE AGENDAMENTOS_VISITAS ADD CONSTRAINT FK_AGENDAMENTOS_VISITAS_VENDEDO"
     " FOREIGN KEY (ID_VENDEDOR) REFERENCES VENDEDORES (ID_VENDEDOR)"},
    {"CREATE UNIQUE INDEX AGENDAMENTOS_VISITAS_IDX1 ON AGENDAMENTOS_VISITAS (CODIGO)"},
    {"CREATE INDEX AGENDAMENTOS_VISITAS_IDX2 ON AGENDAMENTOS_VISITAS (DATA)"},
    {"CREATE PROCEDURE PROC_DIGITOS ( texto varchar(100)) returns ( retorno varchar(100)) as"
     " declare variable ch char(1); BEGIN Retorno = ''; WHILE (Texto IS NOT NULL AND"
     " Texto <> '') DO BEGIN Ch = SUBSTRING(Texto FROM 1 FOR 1); IF (Ch >= '0' AND Ch <= '9')"
     " THEN Retorno = Retorno || Ch; Texto = SUBSTRING(Texto FROM 2 FOR 100); END if"
     " (retorno = '') then retorno = null; SUSPEND; END"},
};

// The parent 01.18 comes before its six actions, 01.18.01 to 01.18.06, which work on the
// AGENDAMENTOS_VISITAS table created in this same step. The two reports are separate entries under
// 04 and have no children here.
const Permissao permissoes3_1_0[] = {
    {"01.18", "Cadastros->Agendamentos de Visitas"},
    {"01.18.01", "Cadastros->Agendamentos de Visitas->Novo"},
    {"01.18.02", "Cadastros->Agendamentos de Visitas->Alterar"},
    {"01.18.03", "Cadastros->Agendamentos de Visitas->Cancelar"},
    {"01.18.04", "Cadastros->Agendamentos de Visitas->Visitado"},
    {"01.18.05", "Cadastros->Agendamentos de Visitas->Consultar"},
    {"01.18.06", "Cadastros->Agendamentos de Visitas->Excluir"},
    {"04.19", "Relatórios->Vendas Consignadas"},
    {"04.20", "Relatórios->Agendamentos de Visitas"},
};

// --- 4.0.0-01082016 ---------------------------------------------------------------------------

const Acao esquema4_0_0[] = {
    {"ALTER TABLE ORDENS_SERVICOS ADD ADIANTAMENTO DECIMAL(16,2), ADD DATA_ADIANTAMENTO DATE,"
     " ADD FORMA_REC_ADIANTAMENTO VARCHAR(3)"},
    {"CREATE TABLE CONFIGURACOES_CLIENTES ("
     " CHECAR_CPF CHAR(1),"
     " CPF_OBRIGATORIO CHAR(1))"},
    {"ALTER TABLE CONFIGURACOES_VENDAS ADD DEIXAR_VENDER_SEM_ESTOQUE CHAR(1),"
     " ADD IMPRIMIR_DIRETO_IMPRESSORA CHAR(1)"},
    {"ALTER TABLE CONFIGURACOES_ORDENS_SERVICOS ADD IMPRIMIR_DIRETO_IMPRESSORA CHAR(1)"
     " DEFAULT 'N'"},
};

// The five duplicate actions share the suffix 07 under their own parents, for example 03.00.07 for
// sales and 03.01.07 for service orders. Step 9.0.0 rewrites the stored text of those two codes,
// so a database upgraded that far no longer shows the wording given here.
const Permissao permissoes4_0_0[] = {
    {"03.01.07", "Faturamento->Ordens de Serviços->Duplicar O.S."},
    {"03.08.07", "Faturamento->Orçamentos de Ordens de Serviços->Duplicar"},
    {"03.00.07", "Faturamento->Vendas->Duplicar Venda"},
    {"03.14.07", "Faturamento->Orçamentos de Vendas->Duplicar"},
    {"03.15.07", "Faturamento->Vendas Consignadas->Duplicar"},
    {"05.16", "Utilitários->Configurações de Clientes"},
};

// These statements use columns and a table that esquema4_0_0 creates. Firebird lets an UPDATE or
// INSERT see them only after the ALTER or CREATE is committed, which is why they stand in a list
// of their own. CONFIGURACOES_CLIENTES is new and empty, so it needs an INSERT. The other settings
// tables already exist and get an UPDATE without WHERE, which reaches every row and changes
// nothing, without an error, if the table is empty.
const Acao dados4_0_0[] = {
    {"INSERT INTO CONFIGURACOES_CLIENTES (CHECAR_CPF, CPF_OBRIGATORIO) VALUES ('N', 'N');"},
    {"UPDATE configuracoes_ordens_servicos SET imprimir_direto_impressora = 'N'"},
    {"UPDATE configuracoes_vendas SET deixar_vender_sem_estoque = 'S',"
     " imprimir_direto_impressora = 'N'"},
};

// --- 5.0.0-01022017 ---------------------------------------------------------------------------

const Acao esquema5_0_0[] = {
    {"ALTER TABLE CONFIGURACOES_VENDAS ADD TOTALIZAR_QUANTIDADE CHAR(1)"},
    {"ALTER TABLE CONFIGURACOES_ORCAMENTOS_VENDAS ADD TOTALIZAR_QUANTIDADE CHAR(1)"},
    {"ALTER TABLE CONFIGURACOES_VENDAS_CONSIGNADA ADD TOTALIZAR_QUANTIDADE CHAR(1)"},
    {"ALTER TABLE ORCAMENTOS_VENDAS ADD DESCRP CHAR(1), ADD DESCONTO DECIMAL(18,2)"},
    {"ALTER TABLE CONFIGURACOES_CLIENTES ADD CLIENTE_REPETIDO CHAR(1)"},
    {"ALTER TABLE ORCAMENTOS_ORDENS_SERVICOS ADD DESCRPP CHAR(1), ADD DESCRPS CHAR(1),"
     " ADD DESCONTOP DECIMAL(18,2), ADD DESCONTOS DECIMAL(18,2)"},
    {"CREATE TABLE CONFIGURACOES_RECIBOS (TAMANHO_RECIBO CHAR(2))"},
};

// Continues the 05 group after 05.16 from step 4.0.0. It covers the settings held in
// CONFIGURACOES_RECIBOS, which esquema5_0_0 creates and dados5_0_0 gives its first row.
const Permissao permissoes5_0_0[] = {
    {"05.17", "Utilitários->Configurações de Recibos de Clientes"},
};

// ADD without a default leaves NULL in existing rows, so each new flag gets an explicit 'N'. The
// discount columns added to the two quote tables are not filled, and older quotes keep NULL there.
// CONFIGURACOES_RECIBOS has no key that would refuse a second row, so its INSERT must take effect
// only once, while the UPDATEs can be repeated with the same result. 'A4' fills the CHAR(2) column
// exactly.
const Acao dados5_0_0[] = {
    {"UPDATE configuracoes_vendas SET totalizar_quantidade = 'N' ;"},
    {"UPDATE configuracoes_orcamentos_vendas SET totalizar_quantidade = 'N'"},
    {"UPDATE configuracoes_vendas_consignada SET totalizar_quantidade = 'N' ;"},
    {"UPDATE configuracoes_clientes SET cliente_repetido = 'N'"},
    {"INSERT INTO configuracoes_recibos (tamanho_recibo) VALUES ('A4');"},
};

// --- 6.0.0-01082017 ---------------------------------------------------------------------------

const Acao esquema6_0_0[] = {
    {"ALTER TABLE CONFIGURACOES_VENDAS ADD COPIAS SMALLINT"},
    {"ALTER TABLE CONFIGURACOES_ORDENS_SERVICOS ADD COPIAS SMALLINT"},
    {"ALTER TABLE ORDENS_SERVICOS ADD OBSERVACOES_INTERNAS BLOB SUB_TYPE 1 SEGMENT SIZE 4096"
     " CHARACTER SET WIN1252"},
    {"CREATE TABLE CONFIGURACOES_INICIALIZACAO ("
     " MOSTRAR_CONTAS_PAGAR CHAR(1),"
     " MOSTRAR_CONTAS_RECEBER CHAR(1),"
     " MOSTRAR_ESTOQUE_MINIMO CHAR(1),"
     " MOSTRAR_AGENDAMENTOS_VISITAS CHAR(1),"
     " MOSTRAR_CHEQUES_RECEBIDOS CHAR(1),"
     " MOSTRAR_CHEQUES_EMITIDOS CHAR(1))"},
    {"ALTER TABLE CONFIGURACOES_VENDAS_CONSIGNADA ADD DEIXAR_VENDER_SEM_ESTOQUE CHAR(1)"},
    {"ALTER TABLE CLIENTES"
     " ADD DATA_CADASTRAMENTO DATE,"
     " ADD DATA_NASCIMENTO DATE,"
     " ADD DATA_EXPEDICAO_RG DATE,"
     " ADD MESMO_ENDERECO_COBRANCA CHAR(1)" PTBR ","
     " ADD ENDERECO_COBRANCA VARCHAR(40)" PTBR ","
     " ADD NUMERO_COBRANCA VARCHAR(10)" PTBR ","
     " ADD COMPLEMENTO_COBRANCA VARCHAR(30)" PTBR ","
     " ADD CIDADE_COBRANCA VARCHAR(30)" PTBR ","
     " ADD ESTADO_COBRANCA VARCHAR(2)" PTBR ","
     " ADD CEP_COBRANCA VARCHAR(10)" PTBR ","
     " ADD TRABALHO VARCHAR(50)" PTBR ","
     " ADD CARGO VARCHAR(30)" PTBR ","
     " ADD ENDERECO_EMPREGO VARCHAR(40)" PTBR ","
     " ADD BAIRRO_EMPREGO VARCHAR(30)" PTBR ","
     " ADD NUMERO_EMPREGO VARCHAR(10)" PTBR ","
     " ADD COMPLEMENTO_EMPREGO VARCHAR(30)" PTBR ","
     " ADD CIDADE_EMPREGO VARCHAR(30)" PTBR ","
     " ADD ESTADO_EMPREGO VARCHAR(2)" PTBR ","
     " ADD RESPONSAVEL_EMPREGO VARCHAR(50)" PTBR ","
     " ADD TELEFONE_EMPREGO VARCHAR(16)" PTBR ","
     " ADD RENDA_EMPREGO DECIMAL(16,2),"
     " ADD DATA_ADMISSAO_EMPREGO DATE,"
     " ADD REFERENCIA1 VARCHAR(50)" PTBR ","
     " ADD TELEFONE_REFERENCIA1 VARCHAR(16)" PTBR ","
     " ADD REFERENCIA2 VARCHAR(50)" PTBR ","
     " ADD TELEFONE_REFERENCIA2 VARCHAR(16)" PTBR ","
     " ADD REFERENCIA3 VARCHAR(50)" PTBR ","
     " ADD TELEFONE_REFERENCIA3 VARCHAR(16)" PTBR ","
     " ADD BAIRRO_COBRANCA VARCHAR(30)" PTBR},
};

// The list is not sorted by code. What counts is that a new code takes the next free number of its
// group: 04.21 to 04.23 follow 04.20 from step 3.1.0, and step 7.0.0 goes on with 04.24.
const Permissao permissoes6_0_0[] = {
    {"04.21", "Relatórios->Serviços"},
    {"04.22", "Relatórios->Gráficos"},
    {"05.18", "Utilitários->Configurações de Inicialização"},
    {"04.23", "Relatórios->Etiquetas de Código Barras EAN13"},
    {"03.09.07", "Faturamento->Pedidos de Compras de Fornecedores->Duplicar Pedido"},
};

// One copy and six 'N' flags give the new settings a definite value in place of NULL. Consignment
// sales get deixar_vender_sem_estoque = 'S', the same start value that step 4.0.0 gave ordinary
// sales. The many columns added to CLIENTES are left out on purpose of this list's scope: they
// stay NULL for existing customers, so readers of those columns must accept NULL.
const Acao dados6_0_0[] = {
    {"UPDATE configuracoes_vendas SET copias = 1;"},
    {"UPDATE configuracoes_ordens_servicos SET copias = 1;"},
    {"INSERT INTO configuracoes_inicializacao (mostrar_contas_pagar, mostrar_contas_receber,"
     " mostrar_estoque_minimo, mostrar_agendamentos_visitas, mostrar_cheques_recebidos,"
     " mostrar_cheques_emitidos) VALUES ('N', 'N', 'N', 'N', 'N', 'N' )"},
    {"UPDATE configuracoes_vendas_consignada SET deixar_vender_sem_estoque = 'S'"},
};

// --- 7.0.0-01022018 ---------------------------------------------------------------------------

const Acao esquema7_0_0[] = {
    {"ALTER TABLE CONFIGURACOES_VENDAS ADD ID_TIPO_DOCUMENTO INTEGER,"
     " ADD ID_GRUPO_CONTAS_RECEBER INTEGER, ADD ID_SUBGRUPO_CONTAS_RECEBER INTEGER,"
     " ADD IMPRIMIR_ASSINATURA CHAR(1)" PTBR},
    {"ALTER TABLE CONFIGURACOES_ORDENS_SERVICOS ADD ID_TIPO_DOCUMENTO INTEGER,"
     " ADD ID_GRUPO_CONTAS_RECEBER INTEGER, ADD ID_SUBGRUPO_CONTAS_RECEBER INTEGER"},
    {"CREATE TABLE CONFIGURACOES_PEDIDOS_COMPRAS ("
     " ID_TIPO_DOCUMENTO INTEGER,"
     " ID_GRUPO_CONTAS_PAGAR INTEGER,"
     " ID_SUBGRUPO_CONTAS_PAGAR INTEGER)"},
    {"ALTER TABLE CLIENTES ADD ATIVO_INATIVO_BLOQUEADO CHAR(1),"
     " ADD MOTIVO_INATIVIDADE VARCHAR(50)" PTBR ","
     " ADD MOTIVO_BLOQUEADO VARCHAR(50)" PTBR},
    {"ALTER TABLE PRODUTOS ADD ATIVO_INATIVO CHAR(1), ADD MOTIVO_INATIVIDADE VARCHAR(50)"},
    {"ALTER TABLE ORCAMENTOS_VENDAS ADD CONDICOES_PAGAMENTO BLOB SUB_TYPE 1 SEGMENT SIZE 80"
     " CHARACTER SET WIN1252"},
    {"ALTER TABLE ORCAMENTOS_ORDENS_SERVICOS ADD CONDICOES_PAGAMENTO BLOB SUB_TYPE 1"
     " SEGMENT SIZE 4096 CHARACTER SET WIN1252"},
    {"ALTER TABLE VENDEDORES ADD ATIVO_INATIVO_BLOQUEADO CHAR(1),"
     " ADD MOTIVO_INATIVIDADE VARCHAR(50)" PTBR ","
     " ADD MOTIVO_BLOQUEADO VARCHAR(50)" PTBR},
    {"ALTER TABLE PAGAMENTOS_VENDEDORES ADD FORMA_PAGAMENTO CHAR(3)" PTBR},
    {"ALTER TABLE CONFIGURACOES_CASAS_DECIMAIS ADD SERVICO_QUANTIDADE INTEGER"},
};

// 05.19 goes with the CONFIGURACOES_PEDIDOS_COMPRAS table created in this step, and 04.24 takes
// the next number after the reports of step 6.0.0.
const Permissao permissoes7_0_0[] = {
    {"05.19", "Utilitários->Configurações de Pedidos de Compras"},
    {"04.24", "Relatórios->Fluxo de Caixa"},
};

// The id columns start at 0 rather than NULL. That works because esquema7_0_0 puts no foreign key
// on them; with one, 0 would need a matching row. Existing customers, products and sellers all
// start as 'A', but the column is called ativo_inativo in produtos and ativo_inativo_bloqueado in
// the other two. The quoted '3' is converted by the database, since servico_quantidade is an
// INTEGER. CONDICOES_PAGAMENTO is not filled, so older quotes keep NULL.
const Acao dados7_0_0[] = {
    {"UPDATE configuracoes_vendas SET id_tipo_documento = 0 , id_grupo_contas_receber = 0,"
     " id_subgrupo_contas_receber = 0, imprimir_assinatura = 'S'"},
    {"UPDATE configuracoes_ordens_servicos SET id_tipo_documento = 0 ,"
     " id_grupo_contas_receber = 0, id_subgrupo_contas_receber = 0"},
    {"INSERT INTO configuracoes_pedidos_compras (id_tipo_documento, id_grupo_contas_pagar,"
     " id_subgrupo_contas_pagar) VALUES (0,0,0)"},
    {"UPDATE clientes SET ativo_inativo_bloqueado = 'A'"},
    {"UPDATE produtos SET ativo_inativo = 'A'"},
    {"UPDATE pagamentos_vendedores SET forma_pagamento = 'CAI'"},
    {"UPDATE vendedores SET ativo_inativo_bloqueado = 'A'"},
    {"UPDATE configuracoes_casas_decimais SET servico_quantidade = '3'"},
};

#undef PTBR

// Rows run from the oldest version to the newest. The third string is an earlier release, but not
// necessarily the version of the row above: 3.1.0 names 3.0.1, not 3.0.0. The esquema and dados
// lists are both arrays of Acao, so only their position tells them apart and a swap could go
// unnoticed by the compiler. An empty {} stands for a part the step does not have, as with the
// data of 3.0.0 and 3.1.0.
const Passo passos[] = {
    {"AtualizaVersao3_0_0", "3.0.0-15022016", "2.1.2-25012016", esquema3_0_0, permissoes3_0_0, {}},
    {"AtualizaVersao3_1_0", "3.1.0-12042016", "3.0.1-02032016", esquema3_1_0, permissoes3_1_0, {}},
    {"AtualizaVersao4_0_0", "4.0.0-01082016", "3.1.1-22062016", esquema4_0_0, permissoes4_0_0,
     dados4_0_0},
    {"AtualizaVersao5_0_0", "5.0.0-01022017", "4.0.4-29092016", esquema5_0_0, permissoes5_0_0,
     dados5_0_0},
    {"AtualizaVersao6_0_0", "6.0.0-01082017", "5.0.1-04042017", esquema6_0_0, permissoes6_0_0,
     dados6_0_0},
    {"AtualizaVersao7_0_0", "7.0.0-01022018", "6.0.5-27112017", esquema7_0_0, permissoes7_0_0,
     dados7_0_0},
};

}  // namespace

// The only name in this source that other sources can link to, because the arrays above have
// internal linkage through the unnamed namespace.
std::span<const Passo> PassosVersao3a7() {
    // The array converts to a span that holds its address and length, so no row is copied and a
    // row added to the table is included without a change here. The array has static storage, so
    // the span stays valid after the return.
    return passos;
}

}  // namespace schema

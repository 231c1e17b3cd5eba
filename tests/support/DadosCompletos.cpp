/*
 * Loads a fixed set of linked rows by running literal INSERT statements one after another,
 * stopping at the first that fails. Ids are written out, so later rows point at earlier ones by
 * number. Documents and money rows agree with each other: sale 1 totals 25 (10 x 2.5), less a
 * discount of 1, and the cash book gets 24; sale 2 totals 10 with 2 down, and its receivable is 8.
 * Sales 3, 4 and 5 lead in the same way to a card entry, a received cheque and a bank entry of 10
 * each. Changing one amount therefore means changing its partners too.
 */
#include "tests/support/DadosCompletos.h"

#include <stdexcept>
#include <string>

#include "platform/db/Query.h"

namespace test {

namespace {

// Rows of December 2026 for every family the report menus reach; code 1 in every register, so
// that each dialog's code finds its record.
const char* const kDados[] = {
    "INSERT INTO cabecalho_relatorios (textoimagem, texto1) VALUES ('T', 'OFICINA DO JOSÉ')",
    "INSERT INTO grupos_clientes (id_grupo_clientes, descricao) VALUES (1, 'VAREJO')",
    "INSERT INTO clientes (id_cliente, codigo, nome, cidade, id_grupo_clientes, "
    "ativo_inativo_bloqueado, data_nascimento) VALUES (1, 1, 'JOÃO DA SILVA', 'SÃO PAULO', 1, "
    "'A', '1980-12-20')",
    "INSERT INTO clientes (id_cliente, codigo, nome, cidade, id_grupo_clientes, "
    "ativo_inativo_bloqueado) VALUES (2, 2, 'MERCADO BOM PREÇO', 'CAMPINAS', 1, 'A')",
    "INSERT INTO vendedores (id_vendedor, codigo, nome) VALUES (1, 1, 'ANA PAULA')",
    "INSERT INTO grupos_fornecedores (id_grupo_fornecedores, descricao) VALUES (1, 'PEÇAS')",
    "INSERT INTO fornecedores (id_fornecedor, codigo, razao, cidade, id_grupo_fornecedores, "
    "ativo_inativo_bloqueado) VALUES (1, 1, 'DISTRIBUIDORA SUL', 'CURITIBA', 1, 'A')",
    "INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO DO BRASIL')",
    "INSERT INTO contas (id_conta, codigo, apelido, id_banco, agencia, conta, saldo) "
    "VALUES (1, 1, 'CONTA MOVIMENTO', 1, '1234', '5678-9', 1000)",
    "INSERT INTO cartoes (id_cartao, nome) VALUES (1, 'VISA CRÉDITO')",
    "INSERT INTO tipos_documentos (id_tipo_documento, descricao) VALUES (1, 'BOLETO')",
    "INSERT INTO grupos_contas_pagar (id_grupo_contas_pagar, descricao) VALUES (1, 'ALUGUEL')",
    "INSERT INTO subgrupos_contas_pagar (id_subgrupo_contas_pagar, id_grupo_contas_pagar, "
    "descricao) VALUES (1, 1, 'LOJA')",
    "INSERT INTO grupos_contas_receber (id_grupo_contas_receber, descricao) VALUES (1, 'VENDAS')",
    "INSERT INTO subgrupos_contas_receber (id_subgrupo_contas_receber, "
    "id_grupo_contas_receber, descricao) VALUES (1, 1, 'BALCÃO')",
    "INSERT INTO grupos_produtos (id_grupo_produtos, descricao) VALUES (1, 'FERRAGENS')",
    "INSERT INTO subgrupos_produtos (id_subgrupo_produtos, id_grupo_produtos, descricao) "
    "VALUES (1, 1, 'PARAFUSOS')",
    "INSERT INTO produtos (id_produto, codigo, descricao, unidade, pcusto, pvenda, quantidade, "
    "estoque_minimo, codigo_barras, id_grupo_produtos, id_subgrupo_produtos, ativo_inativo) "
    "VALUES (1, '              1', 'PARAFUSO', 'UN', 1, 2.5, 3, 10, '7891234567895', 1, 1, "
    "'A')",
    "INSERT INTO produtos (id_produto, codigo, descricao, unidade, pcusto, pvenda, quantidade, "
    "estoque_minimo, id_grupo_produtos, id_subgrupo_produtos, ativo_inativo) VALUES (2, "
    "'              2', 'ARRUELA', 'UN', 0.5, 1, 100, 5, 1, 1, 'A')",
    "INSERT INTO grupos_servicos (id_grupo_servicos, descricao) VALUES (1, 'MECÂNICA')",
    "INSERT INTO subgrupos_servicos (id_subgrupo_servicos, id_grupo_servicos, descricao) "
    "VALUES (1, 1, 'MOTOR')",
    "INSERT INTO servicos (id_servico, codigo, descricao, unidade, valor, id_grupo_servicos, "
    "id_subgrupo_servicos, ativo_inativo_bloqueado) VALUES (1, 1, 'TROCA DE ÓLEO', 'SV', 50, 1, "
    "1, 'A')",
    // Sales: finished in each payment form, one open.
    "INSERT INTO vendas (id_venda, codigo, data, hora, situacao, forma_pagamento, valor_total, "
    "descrp, desconto, entrada, id_cliente, id_vendedor, id_cartao) VALUES (1, 1, '2026-12-10', "
    "'10:00:00', 'F', 'V', 25, 'R', 1, 0, 1, 1, NULL)",
    "INSERT INTO vendas (id_venda, codigo, data, hora, situacao, forma_pagamento, valor_total, "
    "descrp, desconto, entrada, id_cliente, id_vendedor, id_cartao) VALUES (2, 2, '2026-12-11', "
    "'11:00:00', 'F', 'P', 10, 'R', 0, 2, 1, 1, NULL)",
    "INSERT INTO vendas (id_venda, codigo, data, hora, situacao, forma_pagamento, valor_total, "
    "descrp, desconto, entrada, id_cliente, id_vendedor, id_cartao) VALUES (3, 3, '2026-12-11', "
    "'12:00:00', 'F', 'X', 10, 'R', 0, 0, 1, 1, 1)",
    "INSERT INTO vendas (id_venda, codigo, data, hora, situacao, forma_pagamento, valor_total, "
    "descrp, desconto, entrada, id_cliente, id_vendedor, id_cartao) VALUES (4, 4, '2026-12-12', "
    "'12:00:00', 'F', 'C', 10, 'R', 0, 0, 1, 1, NULL)",
    "INSERT INTO vendas (id_venda, codigo, data, hora, situacao, forma_pagamento, valor_total, "
    "descrp, desconto, entrada, id_cliente, id_vendedor, id_cartao) VALUES (5, 5, '2026-12-12', "
    "'13:00:00', 'F', 'D', 10, 'R', 0, 0, 1, 1, NULL)",
    "INSERT INTO vendas (id_venda, codigo, data, hora, situacao, forma_pagamento, valor_total, "
    "descrp, desconto, entrada, id_cliente, id_vendedor, id_cartao) VALUES (6, 6, '2026-12-13', "
    "'13:00:00', 'A', NULL, 5, 'R', 0, 0, 1, 1, NULL)",
    "INSERT INTO itens_vendas (id_item_venda, id_venda, id_produto, quantidade, valor_unitario, "
    "pcusto) VALUES (1, 1, 1, 10, 2.5, 1)",
    "INSERT INTO itens_vendas (id_item_venda, id_venda, id_produto, quantidade, valor_unitario, "
    "pcusto) VALUES (2, 2, 2, 10, 1, 0.5)",
    "INSERT INTO itens_vendas (id_item_venda, id_venda, id_produto, quantidade, valor_unitario, "
    "pcusto) VALUES (3, 3, 2, 10, 1, 0.5)",
    "INSERT INTO itens_vendas (id_item_venda, id_venda, id_produto, quantidade, valor_unitario, "
    "pcusto) VALUES (4, 4, 1, 4, 2.5, 1)",
    "INSERT INTO itens_vendas (id_item_venda, id_venda, id_produto, quantidade, valor_unitario, "
    "pcusto) VALUES (5, 5, 1, 4, 2.5, 1)",
    "INSERT INTO itens_vendas (id_item_venda, id_venda, id_produto, quantidade, valor_unitario, "
    "pcusto) VALUES (6, 6, 1, 2, 2.5, 1)",
    // Service orders: finished, open; their quotes.
    "INSERT INTO ordens_servicos (id_ordem_servicos, codigo, data, hora, prazo, campo1, campo2, "
    "campo3, campo4, campo5, id_cliente, id_vendedor, situacao, valor_total, descrpp, descrps, "
    "descontop, descontos, forma_pagamento, data_finalizacao, entrada) VALUES (1, 1, "
    "'2026-12-09', '09:00:00', '2026-12-12', 'AZUL', 'FIAT', 'UNO', '123', 'CARRO', 1, 1, 'F', "
    "57.5, 'R', "
    "'R', 0, 0, 'V', '2026-12-10', 0)",
    "INSERT INTO ordens_servicos (id_ordem_servicos, codigo, data, hora, prazo, campo1, campo2, "
    "campo3, campo4, campo5, id_cliente, id_vendedor, situacao, valor_total, descrpp, descrps, "
    "descontop, descontos, forma_pagamento, data_finalizacao, entrada) VALUES (2, 2, "
    "'2026-12-11', '09:00:00', '2026-12-14', 'AZUL', 'FIAT', 'UNO', '123', 'CARRO', 1, 1, 'A', 50, "
    "'R', "
    "'R', 0, 0, NULL, NULL, 0)",
    "INSERT INTO produtos_ordens_servicos (id_produto_ordem_servicos, id_ordem_servicos, "
    "id_produto, quantidade, valor_unitario, pcusto) VALUES (1, 1, 1, 3, 2.5, 1)",
    "INSERT INTO servicos_ordens_servicos (id_servico_ordem_servicos, id_ordem_servicos, "
    "id_servico, quantidade, valor_unitario) VALUES (1, 1, 1, 1, 50)",
    "INSERT INTO servicos_ordens_servicos (id_servico_ordem_servicos, id_ordem_servicos, "
    "id_servico, quantidade, valor_unitario) VALUES (2, 2, 1, 1, 50)",
    "INSERT INTO orcamentos_ordens_servicos (id_orcamento_ordem_servicos, codigo, data, prazo, "
    "validade, total, campo1, id_cliente, id_vendedor, situacao) VALUES (1, 1, '2026-12-10', 3, "
    "'2026-12-20', 50, 'AZUL', 1, 1, 'A')",
    "INSERT INTO servicos_orcamentos_os (id_servico_orcamento_os, id_orcamento_ordem_servicos, "
    "id_servico, quantidade, valor_unitario) VALUES (1, 1, 1, 1, 50)",
    // Sales quotes and consignments.
    "INSERT INTO orcamentos_vendas (id_orcamento_venda, codigo, data, validade, situacao, "
    "total, id_cliente, id_vendedor) VALUES (1, 1, '2026-12-10', '2026-12-20', 'A', 5, 1, 1)",
    "INSERT INTO produtos_orcamentos_vendas (id_produto_orcamento_venda, id_orcamento_venda, "
    "id_produto, quantidade, valor) VALUES (1, 1, 1, 2, 2.5)",
    "INSERT INTO vendas_consignadas (id_venda_consignada, codigo, data, prazo, situacao, total, "
    "id_cliente, id_vendedor) VALUES (1, 1, '2026-12-10', '2026-12-20', 'A', 5, 1, 1)",
    "INSERT INTO itens_vendas_consignadas (id_item_venda_consignada, id_venda_consignada, "
    "id_produto, quantidade, valor_unitario) VALUES (1, 1, 1, 2, 2.5)",
    // Stock, purchases.
    "INSERT INTO mov_estoque (id_mov_estoque, id_produto, documento, oper, quantidade, data, "
    "id_fornecedor, valor, modulo) VALUES (1, 1, 'NF1', 'EE', 10, '2026-12-05', 1, 1, 'MOVES')",
    "INSERT INTO mov_estoque (id_mov_estoque, id_produto, documento, oper, quantidade, data, "
    "id_fornecedor, valor, modulo) VALUES (2, 1, 'NF1', 'SS', 2, '2026-12-06', 1, 2.5, 'MOVES')",
    "INSERT INTO pedidos_compras (id_pedido_compra, codigo, data, id_fornecedor, situacao, "
    "forma_pagamento, valor_total, data_entrega, data_faturamento, documento) VALUES (1, 1, "
    "'2026-12-04', 1, 'R', 'V', 10, '2026-12-05', '2026-12-05', 'NF1')",
    "INSERT INTO pedidos_compras (id_pedido_compra, codigo, data, id_fornecedor, situacao, "
    "valor_total) VALUES (3, 3, '2026-12-08', 1, 'C', 5)",
    "INSERT INTO pedidos_compras (id_pedido_compra, codigo, data, id_fornecedor, situacao, "
    "valor_total) VALUES (2, 2, '2026-12-08', 1, 'A', 5)",
    "INSERT INTO itens_pedidos_compras (id_item_pedido_compra, id_pedido_compra, id_produto, "
    "quantidade, valor_unitario) VALUES (1, 1, 1, 10, 1)",
    "INSERT INTO itens_pedidos_compras (id_item_pedido_compra, id_pedido_compra, id_produto, "
    "quantidade, valor_unitario) VALUES (2, 2, 2, 10, 0.5)",
    // Money: cash book, bank, receivables, payables, cheques, cards, commissions.
    "INSERT INTO caixa (id_caixa, data, descricao, valor, dc, modulo, id_modulo, id_cliente) "
    "VALUES (1, '2026-12-10', 'VENDA 1', 24, 'C', 'VVIST', 1, 1)",
    "INSERT INTO caixa (id_caixa, data, descricao, valor, dc, modulo, id_modulo, id_fornecedor) "
    "VALUES (2, '2026-12-11', 'PAGAMENTO', 5, 'D', 'CPAGA', 2, 1)",
    "INSERT INTO lancamentos_contas (id_lancamento_conta, id_conta, data, dc, historico, "
    "valor, documento, modulo) VALUES (1, 1, '2026-12-12', 'C', 'VENDA 5', 10, '5', 'VDEPO')",
    "INSERT INTO contas_receber (id_conta_receber, id_contas_receber, lancamento, "
    "data_emissao, valor, data_vencimento, id_tipo_documento, id_cliente, historico, "
    "documento, numero_parcelas, numero_parcela, situacao, modulo, id_modulo, "
    "id_grupo_contas_receber, id_subgrupo_contas_receber, valor_recebido, id_vendedor) VALUES "
    "(1, 1, 1, '2026-12-11', 8, '2026-12-20', 1, 1, 'VENDA 2', '2', 1, 1, 'A', 'VPRAZ', 2, 1, "
    "1, 0, 1)",
    "INSERT INTO contas_receber (id_conta_receber, id_contas_receber, lancamento, "
    "data_emissao, valor, data_vencimento, id_tipo_documento, id_cliente, historico, "
    "documento, numero_parcelas, numero_parcela, situacao, modulo, id_modulo, "
    "id_grupo_contas_receber, id_subgrupo_contas_receber, valor_recebido, "
    "data_ultimo_recebimento, id_vendedor) VALUES (2, 2, 2, '2026-12-01', 8, '2026-12-10', 1, "
    "1, 'AVULSA', '7', 1, 1, 'Q', 'CRECE', NULL, 1, 1, 8, '2026-12-10', 1)",
    "INSERT INTO contas_pagar (id_conta_pagar, id_contas_pagar, lancamento, data_emissao, "
    "valor, data_vencimento, id_tipo_documento, id_fornecedor, historico, documento, "
    "numero_parcelas, numero_parcela, situacao, modulo, id_grupo_contas_pagar, "
    "id_subgrupo_contas_pagar, valor_pago) VALUES (1, 1, 1, '2026-12-01', 100, '2026-12-20', 1, "
    "1, 'ALUGUEL', '12', 1, 1, 'A', 'CPAGA', 1, 1, 0)",
    "INSERT INTO contas_pagar (id_conta_pagar, id_contas_pagar, lancamento, data_emissao, "
    "valor, data_vencimento, id_tipo_documento, id_fornecedor, historico, documento, "
    "numero_parcelas, numero_parcela, situacao, modulo, id_grupo_contas_pagar, "
    "id_subgrupo_contas_pagar, valor_pago, data_ultimo_pagamento) VALUES (2, 2, 2, "
    "'2026-12-01', 5, '2026-12-11', 1, 1, 'LUZ', '13', 1, 1, 'Q', 'CPAGA', 1, 1, 5, "
    "'2026-12-11')",
    "INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, data, bom_para, id_cliente, "
    "id_banco, agencia, cc, valor, situacao, numero, titular, modulo, id_modulo, id_vendedor) "
    "VALUES (1, 1, '2026-12-12', '2026-12-22', 1, 1, '1', '2', 10, 'A', '000123', "
    "'JOÃO DA SILVA', 'VCHEQ', 4, 1)",
    "INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, data, bom_para, id_cliente, "
    "id_banco, valor, situacao, numero, titular, modulo, data_baixa) VALUES (2, 2, "
    "'2026-12-01', '2026-12-05', 1, 1, 7, 'B', '000124', 'JOÃO DA SILVA', 'CHERE', "
    "'2026-12-05')",
    "INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, data, bom_para, id_fornecedor, "
    "id_conta, valor, situacao, numero, modulo) VALUES (1, 1, '2026-12-03', '2026-12-13', 1, 1, "
    "10, 'A', '900001', 'PCFCH')",
    "INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, data, bom_para, id_fornecedor, "
    "id_conta, valor, situacao, numero, modulo, data_baixa) VALUES (2, 2, '2026-12-01', "
    "'2026-12-02', 1, 1, 4, 'B', '900002', 'CHEEM', '2026-12-02')",
    "INSERT INTO lancamentos_cartoes (id_lancamento_cartao, id_modulo, modulo, situacao, data, "
    "data_pagamento, documento, valor, tarifa_r, tarifa_p, parcela, numero_parcelas, id_cartao) "
    "VALUES (1, 3, 'VCART', 'A', '2026-12-11', '2027-01-11', '3', 10, 0, 2, 1, 1, 1)",
    "INSERT INTO lancamentos_cartoes (id_lancamento_cartao, id_modulo, modulo, situacao, data, "
    "data_pagamento, documento, valor, tarifa_r, tarifa_p, parcela, numero_parcelas, id_cartao) "
    "VALUES (2, 3, 'VCART', 'P', '2026-11-11', '2026-12-11', '3', 10, 0, 2, 1, 1, 1)",
    "INSERT INTO comissoes (id_comissao, id_vendedor, data, valor, modulo, id_modulo, "
    "situacao, documento, valor_total) VALUES (1, 1, '2026-12-10', 1.25, 'VENDA', 1, 'A', '1', "
    "25)",
    "INSERT INTO comissoes (id_comissao, id_vendedor, data, valor, modulo, id_modulo, "
    "situacao, documento, valor_total, data_pagamento) VALUES (2, 1, '2026-12-10', 2.5, 'OS', "
    "1, 'Q', '1', 57.5, '2026-12-12')",
    "INSERT INTO pagamentos_vendedores (id_pagamento_vendedor, data, id_vendedor, historico, "
    "valor, modulo) VALUES (1, '2026-12-12', 1, 'COMISSÕES', 2.5, 'CAI')",
    // Visits.
    "INSERT INTO agendamentos_visitas (id_agendamento_visita, codigo, data, hora, id_vendedor, "
    "id_cliente, situacao) VALUES (1, 1, '2026-12-15', '14:00:00', 1, 1, 'A')",
};

}  // namespace

// Needs the tables to exist already and the listed ids to be free: the keys are literals, so a
// second call on the same database would insert the same ones again. Nothing is deleted first, and
// no generator is advanced here, so code that later draws its ids from one has to reckon with 1, 2
// and so on being taken. Dates are literals as well, and a report run for today's date finds these
// rows only if its period covers them. A few reach outside December 2026: one card entry is dated
// 2026-11-11, and another is payable on 2027-01-11.
void InsereDadosCompletos() {
    // Array order is insertion order, and rows named by a typed id column come before the rows
    // that use them: groups, then customers and products, then sales, then sale items. Sale 3, for
    // example, needs customer 1, salesperson 1 and card 1 in place. The modulo and id_modulo pair
    // is looser: cash book row 2 names CPAGA 2, a payable inserted further down. A new row belongs
    // after everything its id columns mention. The loop takes its length from the array, so no
    // count or end marker needs updating. The try block is the whole loop body, entered afresh for
    // each statement.
    for (const char* sql : kDados) try {
            // The literals hold accented text such as 'TROCA DE ÓLEO', where Ó takes two bytes in
            // UTF-8; decoding them as Latin-1 would store two wrong characters in its place. This
            // relies on the compiler keeping the strings in UTF-8. Values are part of the SQL text
            // and nothing is bound, so a quote inside a new value must be doubled, and decimals
            // are written with a point, as in 2.5. No connection is passed, so the rows go
            // wherever db::Query sends statements by default, and that must be the database under
            // test.
            db::Query::execute(QString::fromUtf8(sql));
        } catch (const std::exception& e) {
            // Adds the failing SQL to the error text, since with so many similar inserts the
            // engine's message alone may not tell which row was refused; the result reads like
            // "message in INSERT INTO vendas ...". The throw leaves the loop, so later statements
            // are not run, and this function undoes nothing that ran before. The original
            // exception type is lost: callers see std::runtime_error, whatever db::Query threw.
            // Anything not derived from std::exception passes through without the SQL. Wrapping
            // e.what() in std::string makes the + operators join text, which two plain char
            // pointers could not do.
            throw std::runtime_error(std::string(e.what()) + " in " + sql);
        }
}

}  // namespace test

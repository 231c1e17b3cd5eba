// One walk of the whole main menu and toolbar, as the administrator, over one database with rows
// for every report family: every entry is enabled and opens its screen, dialog or print prompt;
// every report entry, confirmed in its dialog, ends in pages or in its empty-period message.
// Everything is bound by the program's own registration routine, as at start-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QMenu>
#include <QSet>
#include <algorithm>
#include <iostream>
#include <map>
#include <memory>

#include "app/RegistraPrograma.h"
#include "core/ambiente/Sessao.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "platform/db/Query.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/AbreUrl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LookupCombo.h"
#include "reports/dialogs/DialogoRelatorio.h"
#include "reports/road/Chaves.h"
#include "reports/sales_stock/uDatas.h"
#include "shell/DmConfiguracoes.h"
#include "shell/MenuPrincipal.h"
#include "shell/RegistroTelas.h"
#include "shell/uPrincipal.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/SchemaDatabase.h"

namespace {

QString L(const char* s) {
    return QString::fromUtf8(s);
}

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

// What one entry did.
struct Passo {
    QStringList modais;  // classes shown modally, in order
    QStringList mensagens;
    bool erro = false;  // a message of the error kind
    int previas = 0, paginas = 0;
    QString falha;
};

// The walk's own dialog seam: a report dialog is filled with the fixture's period, codes and
// choices and confirmed; a preview is counted and closed; every other dialog is shown and closed.
class Caminhada : public ui::DialogSeam {
public:
    Passo passo;
    bool confirma = false;  // fill and confirm the first dialog (a report entry's)

    int message(ui::MessageKind kind, const QString&, const QString& text) override {
        passo.mensagens << text;
        if (kind == ui::MessageKind::Error) passo.erro = true;
        return kind == ui::MessageKind::Question ? ui::mrYes : ui::mrOk;
    }

    int execModal(QDialog& d) override {
        // The period dialogs are one class built from a declaration per member: by its member.
        auto* membro = qobject_cast<dialogos::TfDialogoRelatorio*>(&d);
        passo.modais << (membro ? relatorio::ClasseDialogo(membro->declaracao().dialogo)
                                : QString::fromLatin1(d.metaObject()->className()));
        if (auto* p = qobject_cast<report::PreviewDialog*>(&d)) {
            ++passo.previas;
            passo.paginas += p->report().pageCount();
            return ui::mrCancel;
        }
        const bool primeiro = passo.modais.size() == 1;
        d.setResult(0);
        d.show();
        QApplication::processEvents();
        if (primeiro && confirma && d.isVisible()) preencheEConfirma(d);
        // Hidden, not rejected: the database settings' "Fechar" reconnects to the folder of
        // Config.ini, which the walk's temporary database is not.
        if (d.isVisible()) d.hide();
        QApplication::processEvents();
        return d.result();
    }

private:
    static void escolhe(ui::LookupCombo* cb) {
        if (!cb || cb->currentKey() > 0) return;
        for (int i = 0; i < cb->count(); ++i) {
            cb->setCurrentIndex(i);
            if (cb->currentKey() > 0) return;
        }
    }

    void preencheEConfirma(QDialog& d) {
        if (auto* datas = qobject_cast<TfDatas*>(&d)) {
            datas->edDataInicial->setText(QStringLiteral("01/01/2026"));
            datas->edDataFinal->setText(QStringLiteral("31/12/2026"));
            datas->btnConfirmar->click();
            return;
        }
        auto* r = qobject_cast<dialogos::TfDialogoRelatorio*>(&d);
        if (!r) return;
        if (r->edDataInicial) {
            r->edDataInicial->setText(QStringLiteral("01/01/2026"));
            r->edDataFinal->setText(QStringLiteral("31/12/2026"));
        }
        escolhe(r->cbGrupo);
        if (r->cbSubgrupo) {
            // Leaving the group combo reloads its subgroups.
            QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(r->cbGrupo, &sai);
            escolhe(r->cbSubgrupo);
        }
        if (r->edCodigo) r->edCodigo->setText(QStringLiteral("1"));
        if (r->edTexto)
            r->edTexto->setText(r->declaracao().texto->maiusculas ? L("SÃO PAULO")
                                                                  : QStringLiteral("NF1"));
        if (r->cbCampoOS) r->cbCampoOS->setCurrentIndex(0);
        if (r->edCampoOS) r->edCampoOS->setText(QStringLiteral("AZUL"));
        if (r->cbMes) r->cbMes->setCurrentIndex(11);
        if (r->contas && r->contas->contaAtual() < 1 && r->contas->combo->count() > 0)
            r->contas->combo->setCurrentIndex(0);
        r->btnConfirmar->click();
    }
};

// The refusals a report dialog answers a Confirmar it cannot run with.
QSet<QString> recusas() {
    QSet<QString> s{L("Escolha uma conta para emitir o relório."),
                    L("O número de dias precisa ser maior que 0.")};
    for (const dialogos::Declaracao& d : dialogos::Membros()) {
        if (d.codigo) s << d.codigo->vazio << d.codigo->naoEncontrado;
        if (d.combo) s << d.combo->vazio;
        if (d.subgrupo) s << d.subgrupo->subgrupo.vazio << d.subgrupo->semGrupo;
        if (d.texto) s << d.texto->vazio;
        if (d.documento)
            s << d.documento->vazio << d.documento->naoEncontrado << d.documento->naoFinalizado;
    }
    s.remove(QString());
    return s;
}

// The path of captions above an entry, "Relatórios > Vendas".
QString caminho(const EntradaMenu& e) {
    QStringList l;
    for (const EntradaMenu* x = &e; x;
         x = *x->pai ? EntradaMenuPorNome(QLatin1StringView(x->pai)) : nullptr)
        l.prepend(L(x->texto).trimmed());
    return l.join(QStringLiteral(" > "));
}

bool sob(const EntradaMenu& e, const QString& raiz) {
    for (const EntradaMenu* x = &e; x;
         x = *x->pai ? EntradaMenuPorNome(QLatin1StringView(x->pai)) : nullptr)
        if (QLatin1StringView(x->objeto) == raiz) return true;
    return false;
}

bool ehRelatorio(FormaEntrada f) {
    return f == FormaEntrada::Relatorio || f == FormaEntrada::RelatorioDireto ||
           f == FormaEntrada::NoLugar;
}

// Entries whose action leaves the test's reach, with the reason.
const std::map<QString, QString>& naoConduzidas() {
    static const std::map<QString, QString> m{
        {QStringLiteral("mAtualizacoesUpgrade"),
         L("procura a versão nova no servidor de atualizações, pela rede")},
    };
    return m;
}

struct Contagem {
    int entradas = 0, habilitadas = 0, telas = 0, paginas = 0, vazias = 0, janela = 0;
    QStringList falhas, fora;
};

class MenuCompleto : public testing::Test {
protected:
    static void SetUpTestSuite() {
        banco_ = std::make_unique<test::SchemaDatabase>();
        for (const char* sql : kDados) try {
                db::Query::execute(L(sql));
            } catch (const std::exception& e) {
                throw std::runtime_error(std::string(e.what()) + " in " + sql);
            }
        CarregaConfiguracoesAmbiente();
        AmbSessao().AMB_Login = ChaveLogin::Ligado;
        AmbSessao().AMB_IdPerfilUsuario = 1;
        programa::RegistraPrograma();
    }
    static void TearDownTestSuite() {
        LimpaRegistroTelas();
        relatorio::LimpaRotinas();
        test::ReiniciaAmbiente();
        banco_.reset();
    }
    void SetUp() override {
        ui::clearTerminationRequest();
        anterior_ = ui::setDialogs(&seam_);
        abridor_ = ui::setAbreUrl([this](const QUrl& u) {
            urls_ << u.toString();
            return true;
        });
        janela_ = std::make_unique<TfPrincipal>();
        janela_->Menu->SetaPermissoesMenu();
        janela_->Menu->AtualizaDisponibilidade();
    }
    void TearDown() override {
        janela_.reset();
        ui::setAbreUrl(abridor_);
        ui::setDialogs(anterior_);
        ui::clearTerminationRequest();
    }

    // Drives one entry (or toolbar button) and judges what it did.
    // A toolbar button has no entry of its own: `alvo` is the entry whose screen it opens.
    void conduz(const QString& nome, const EntradaMenu* e, Contagem& c,
                const EntradaMenu* alvo = nullptr) {
        QAction* a = janela_->Menu->acao(nome);
        const QString rotulo = e ? caminho(*e) : QStringLiteral("Barra > ") + a->text();
        ++c.entradas;
        if (!a->isEnabled() || !a->isVisible()) {
            c.falhas << rotulo + L(": desabilitada");
            return;
        }
        ++c.habilitadas;
        if (auto f = naoConduzidas().find(nome); f != naoConduzidas().end()) {
            c.fora << rotulo + L(": ") + f->second;
            return;
        }
        seam_.passo = {};
        seam_.confirma = e && e->forma == FormaEntrada::Relatorio;
        urls_.clear();
        if (nome == QLatin1String("Sair1") || nome == QLatin1String("btnFechar")) {
            janela_->show();
            a->trigger();
            if (janela_->isVisible() || !ui::terminationRequested())
                c.falhas << rotulo + L(": a janela principal não fechou");
            else
                ++c.janela;
            ui::clearTerminationRequest();
            return;
        }
        try {
            a->trigger();
        } catch (const std::exception& x) {
            c.falhas << rotulo + L(": exceção ") + QString::fromUtf8(x.what());
            return;
        }
        const Passo& p = seam_.passo;
        for (const QString& m : p.mensagens)
            if (m.contains(L("não registrado"))) {
                c.falhas << rotulo + L(": ") + m;
                return;
            }
        if (p.erro) {
            c.falhas << rotulo + L(": erro ") + p.mensagens.join(QStringLiteral(" | "));
            return;
        }
        if (!urls_.isEmpty()) {
            ++c.janela;
            return;
        }
        if (e && ehRelatorio(e->forma)) {
            julgaRelatorio(rotulo, *e, p, c);
            return;
        }
        // A screen, a print prompt or a dialog of the main window.
        if (p.modais.isEmpty()) {
            c.falhas << rotulo + L(": nada abriu");
            return;
        }
        if (!alvo) alvo = e;
        const QString esperada = alvo ? L(alvo->tela) : QString();
        if (!esperada.isEmpty() && p.modais.front() != esperada) {
            c.falhas << rotulo + L(": abriu ") + p.modais.front() + L(" em vez de ") + esperada;
            return;
        }
        ++c.telas;
    }

    void julgaRelatorio(const QString& rotulo, const EntradaMenu& e, const Passo& p, Contagem& c) {
        if (e.forma == FormaEntrada::Relatorio &&
            (p.modais.isEmpty() || p.modais.front() != L(e.tela))) {
            c.falhas << rotulo + L(": o diálogo ") + L(e.tela) + L(" não abriu");
            return;
        }
        if (p.previas > 0) {
            if (p.paginas > 0)
                ++c.paginas;
            else
                c.falhas << rotulo + L(": prévia sem páginas");
            return;
        }
        static const QSet<QString> recusadas = recusas();
        for (const QString& m : p.mensagens)
            if (recusadas.contains(m)) {
                c.falhas << rotulo + L(": recusado: ") + m;
                return;
            }
        if (p.mensagens.isEmpty()) {
            c.falhas << rotulo + L(": nem prévia nem mensagem");
            return;
        }
        ++c.vazias;
        vazias_ << rotulo + L(": ") + p.mensagens.join(QStringLiteral(" | "));
    }

    // Every entry under each root, then the counts per root and the empty-period messages.
    void caminha(const QStringList& raizes) {
        for (const QString& raiz : raizes) {
            Contagem c;
            for (const EntradaMenu& e : EntradasMenu())
                if (e.forma != FormaEntrada::Submenu && sob(e, raiz)) conduz(L(e.objeto), &e, c);
            relata(caminho(*EntradaMenuPorNome(raiz)), c);
        }
        for (const QString& v : vazias_) std::cout << "  vazio: " << v.toStdString() << "\n";
    }

    void relata(const QString& menu, const Contagem& c) {
        std::cout << menu.toStdString() << ": " << c.entradas << " entradas, " << c.habilitadas
                  << " habilitadas, " << c.telas << " telas/diálogos, " << c.paginas
                  << " com páginas, " << c.vazias << " com a mensagem de período vazio, "
                  << c.janela << " ações da janela, " << c.fora.size() << " não conduzidas, "
                  << c.falhas.size() << " falhas\n";
        for (const QString& f : c.fora) std::cout << "  não conduzida: " << f.toStdString() << "\n";
        for (const QString& f : c.falhas) ADD_FAILURE() << f.toStdString();
        EXPECT_EQ(c.entradas, c.habilitadas) << menu.toStdString();
    }

    static inline std::unique_ptr<test::SchemaDatabase> banco_;
    Caminhada seam_;
    ui::DialogSeam* anterior_ = nullptr;
    std::function<bool(const QUrl&)> abridor_;
    std::unique_ptr<TfPrincipal> janela_;
    QStringList urls_, vazias_;
};

// The report submenus, in groups that each run in well under the suite's time-out.
const std::vector<QStringList> kGruposRelatorios = {
    {"mRelVendas", "mRelItensEstoque", "mRelMovimentacoesEstoque", "mRelatoriosListasPrecos",
     "mRelatoriosClientes", "mRelatoriosFornecedores", "mRelatoriosAgendamentosVisitas",
     "mRelatoriosServicos", "mEtiquetasCodigoBarras"},
    {"mRelOrdensServicos", "mRelOrcamentosOrdensServicos"},
    {"mRelChequesRecebidos", "mRelChequesEmitidos", "mRelCaixa", "mRelLancamentosContasBancarias",
     "mRelatoriosPagamentosVendedores", "mRelatoriosComissoes", "mRelatoriosLancamentosCartoes",
     "mRelatoriosFluxoCaixa"},
    {"mRelContasPagar", "mRelContasReceber"},
    {"mRelatoriosPedidosCompras", "mRelatoriosOrcamentosVendas", "mRelatoriosVendasConsignadas",
     "mGraficos"},
};

}  // namespace

TEST_F(MenuCompleto, Cadastros) {
    caminha({QStringLiteral("mCadastros")});
}

TEST_F(MenuCompleto, MovimentacaoDeEstoque) {
    caminha({QStringLiteral("mMovimentacaoEstoque")});
}

TEST_F(MenuCompleto, Faturamento) {
    caminha({QStringLiteral("mFaturamento")});
}

TEST_F(MenuCompleto, UtilitariosAjudaESair) {
    caminha({QStringLiteral("mUtilitarios"), QStringLiteral("Ajuda1"), QStringLiteral("Sair1")});
}

TEST_F(MenuCompleto, BarraDeBotoes) {
    Contagem c;
    for (const BotaoToolBar& b : BotoesToolBar())
        conduz(L(b.botao), nullptr, c, EntradaMenuPorNome(L(b.entrada)));
    relata(QStringLiteral("Barra de botões"), c);
    EXPECT_EQ(c.entradas, 17);
}

// Every second-level report menu is in exactly one of the groups below.
TEST_F(MenuCompleto, GruposCobremTodoORelatorios) {
    QStringList todos;
    for (const QStringList& g : kGruposRelatorios) todos << g;
    QStringList doMenu;
    for (const EntradaMenu& e : EntradasMenu())
        if (QLatin1StringView(e.pai) == QLatin1StringView("mRelatorios")) doMenu << L(e.objeto);
    std::sort(todos.begin(), todos.end());
    std::sort(doMenu.begin(), doMenu.end());
    EXPECT_EQ(todos, doMenu);
}

TEST_F(MenuCompleto, RelatoriosVendasEstoqueECadastros) {
    caminha(kGruposRelatorios[0]);
}

TEST_F(MenuCompleto, RelatoriosOrdensServicos) {
    caminha(kGruposRelatorios[1]);
}

TEST_F(MenuCompleto, RelatoriosChequesCaixaComissoesECartoes) {
    caminha(kGruposRelatorios[2]);
}

TEST_F(MenuCompleto, RelatoriosContasAPagarEAReceber) {
    caminha(kGruposRelatorios[3]);
}

TEST_F(MenuCompleto, RelatoriosComprasOrcamentosConsignacoesEGraficos) {
    caminha(kGruposRelatorios[4]);
}

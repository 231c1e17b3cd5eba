#include "finance/payables/DataModuleContasPagar.h"

#include <stdexcept>

#include "core/Caixa.h"
#include "core/usuarios/Log.h"
#include "finance/ErroFinanceiro.h"
#include "finance/MovimentoQuitacao.h"
#include "finance/TabelaContas.h"
#include "finance/Travas.h"
#include "finance/cash_bank/DataModuleCaixa.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "finance/cheques_cards/DataModuleChequesEmitidos.h"
#include "finance/payables/PagamentoContasPagar.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

using T = db::Value::Type;
using db::Currency;

namespace {

// Entry numbers and every key of the payables share one lock, so writers that take several
// never wait on each other in opposite order.
const QString kTrava = QStringLiteral("CONTAS_PAGAR");
const contas::Tabela kTabela{"contas_pagar", "id_conta_pagar", kTrava};
const QString kCpaga = QStringLiteral("CPAGA");

// What is still to pay of a row, in currency: NULLs count as 0.
db::Value valorAPagar(const db::RowRef& r) {
    const auto v = [&](const char* campo) { return r[QString::fromLatin1(campo)].toCurrency(); };
    return v("VALOR") + v("ACRESCIMO") - v("DESCONTO") - v("VALOR_PAGO");
}

void rotulos(db::DataSet& ds, std::initializer_list<std::pair<const char*, const char*>> l) {
    for (const auto& [campo, rotulo] : l)
        ds.def(QString::fromLatin1(campo)).label = QString::fromUtf8(rotulo);
}

}  // namespace

const QString& TDmContasPagar::ConsultaLista() {
    static const QString consulta = QStringLiteral(
        "SELECT pag.id_conta_pagar, pag.id_contas_pagar, pag.lancamento, pag.data_emissao, "
        "pag.valor, pag.data_vencimento, pag.id_tipo_documento, pag.data_ultimo_pagamento, "
        "pag.valor_pago, pag.id_fornecedor, pag.historico, pag.documento, pag.desconto, "
        "pag.acrescimo, pag.numero_parcelas, pag.numero_parcela, pag.situacao, pag.modulo, "
        "pag.id_modulo, pag.id_grupo_contas_pagar, pag.id_subgrupo_contas_pagar, "
        "tipo.descricao AS descricao_tipo_documento, fornec.codigo AS codigo_fornecedor, "
        "fornec.razao AS razao_fornecedor, grupo.descricao AS descricao_grupo, "
        "subgrupo.descricao AS descricao_subgrupo, CAST(CASE pag.situacao WHEN 'A' THEN "
        "'Em Aberto' WHEN 'Q' THEN 'Quitado  ' WHEN 'C' THEN 'Cancelado' END AS CHAR(9)) "
        "AS situacao_extenso "
        "FROM contas_pagar pag "
        "LEFT OUTER JOIN fornecedores fornec ON (pag.id_fornecedor = fornec.id_fornecedor) "
        "LEFT OUTER JOIN tipos_documentos tipo ON (pag.id_tipo_documento = tipo.id_tipo_documento) "
        "LEFT OUTER JOIN grupos_contas_pagar grupo "
        "ON (pag.id_grupo_contas_pagar = grupo.id_grupo_contas_pagar) "
        "LEFT OUTER JOIN subgrupos_contas_pagar subgrupo "
        "ON (pag.id_subgrupo_contas_pagar = subgrupo.id_subgrupo_contas_pagar) ");
    return consulta;
}

TDmContasPagar::TDmContasPagar(QObject* parent)
    : QObject(parent),
      CdsContasPagar(new db::DataSet(this)),
      CdsQuitaVarias(new db::DataSet(this)) {
    db::DataSet& l = *CdsContasPagar;
    l.setCommandText(ConsultaLista() + QStringLiteral("WHERE pag.id_conta_pagar = -1"));
    l.setKeyFields({QStringLiteral("ID_CONTA_PAGAR")});
    for (const char* f : {"DESCRICAO_TIPO_DOCUMENTO", "CODIGO_FORNECEDOR", "RAZAO_FORNECEDOR",
                          "DESCRICAO_GRUPO", "DESCRICAO_SUBGRUPO", "SITUACAO_EXTENSO"})
        l.def(QString::fromLatin1(f)).joined = true;
    rotulos(l, {{"LANCAMENTO", "Lançamento"},
                {"SITUACAO_EXTENSO", "Situação"},
                {"DATA_VENCIMENTO", "D.Vencimento"},
                {"DATA_EMISSAO", "D.Emissão"},
                {"DATA_ULTIMO_PAGAMENTO", "D.Últ.Pagamento"},
                {"VALOR", "Valor"},
                {"VALOR_PAGO", "Valor Pago"},
                {"DOCUMENTO", "Documento"},
                {"CODIGO_FORNECEDOR", "Cód.Fornecedor"},
                {"RAZAO_FORNECEDOR", "R.Social/Nome do Fornecedor"},
                {"HISTORICO", "Histórico"}});
    for (const char* f : {"VALOR", "VALOR_PAGO", "DESCONTO", "ACRESCIMO"})
        l.def(QString::fromLatin1(f)).currency = true;
    l.addCalculated(QStringLiteral("VALOR_A_PAGAR"), T::Currency, QStringLiteral("Valor a Pagar"),
                    valorAPagar)
        .currency = true;
    l.setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });

    db::DataSet& q = *CdsQuitaVarias;
    q.setCommandText(QStringLiteral(
        "SELECT id_conta_pagar, lancamento, data_vencimento, valor, valor_pago, documento, "
        "historico, data_emissao, desconto, acrescimo FROM contas_pagar "
        "WHERE id_fornecedor = :id_fornecedor AND situacao = 'A' "
        "ORDER BY data_vencimento, data_emissao"));
    q.setKeyFields({QStringLiteral("ID_CONTA_PAGAR")});
    q.setPacketRows(100);
    rotulos(q, {{"LANCAMENTO", "Lançamento"},
                {"DATA_VENCIMENTO", "Data Vencimento"},
                {"VALOR", "Valor"},
                {"VALOR_PAGO", "Valor Pago"},
                {"DOCUMENTO", "Documento"},
                {"HISTORICO", "Histórico"},
                {"DATA_EMISSAO", "Data Emissão"},
                {"DESCONTO", "Desconto(R$)"},
                {"ACRESCIMO", "Acréscimo(R$)"}});
    for (const char* f : {"VALOR", "VALOR_PAGO", "DESCONTO", "ACRESCIMO"})
        q.def(QString::fromLatin1(f)).currency = true;
    q.addCalculated(QStringLiteral("VALOR_A_PAGAR"), T::Currency, QStringLiteral("Valor a Pagar"),
                    valorAPagar)
        .currency = true;
}

TDmContasPagar& DmContasPagar() {
    // Never freed: it lives as long as the program, like every data module.
    static TDmContasPagar* dm = new TDmContasPagar;
    return *dm;
}

QString TDmContasPagar::ExcluirPagamento(qint64 idPagamento, db::Connection& c) {
    return pagar::ExcluiPagamento(idPagamento, c);
}

const contas::Tabela& TabelaContasPagar() {
    return kTabela;
}

qint64 TDmContasPagar::ProximoIdContasPagar(db::Connection& c) {
    return finance::ProximoNumeroSerializado(kTrava, "contas_pagar", "id_contas_pagar", c);
}

qint64 TDmContasPagar::ProximoIdContaPagar(db::Connection& c) {
    return finance::ProximoNumeroSerializado(kTrava, "contas_pagar", "id_conta_pagar", c);
}

qint64 TDmContasPagar::ProximoIdPagamento(db::Connection& c) {
    return finance::ProximoNumeroSerializado(kTrava, "pagamentos_contas_pagar",
                                             "id_pagamento_conta_pagar", c);
}

qint64 TDmContasPagar::InsereParcela(const NovaParcela& p, db::Connection& c) {
    const auto quantia = [](const std::optional<Currency>& v) {
        return v ? db::Value(*v) : db::Value();
    };
    const qint64 id = ProximoIdContaPagar(c);
    db::Query q(
        QStringLiteral(
            "INSERT INTO contas_pagar (id_conta_pagar, id_contas_pagar, lancamento, data_emissao, "
            "valor, data_vencimento, id_fornecedor, historico, documento, numero_parcelas, "
            "numero_parcela, situacao, modulo, id_modulo, id_grupo_contas_pagar, "
            "id_subgrupo_contas_pagar, id_tipo_documento, desconto, acrescimo, observacoes) "
            "VALUES (:id_conta_pagar, :id_contas_pagar, :lancamento, :data_emissao, :valor, "
            ":data_vencimento, :id_fornecedor, :historico, :documento, :numero_parcelas, "
            ":numero_parcela, 'A', :modulo, :id_modulo, :id_grupo_contas_pagar, "
            ":id_subgrupo_contas_pagar, :id_tipo_documento, :desconto, :acrescimo, "
            ":observacoes)"),
        c);
    q.bind(QStringLiteral("id_conta_pagar"), id)
        .bind(QStringLiteral("id_contas_pagar"), p.idContasPagar)
        .bind(QStringLiteral("lancamento"), ProximoLancamento(c))
        .bind(QStringLiteral("data_emissao"), p.dataEmissao)
        .bind(QStringLiteral("valor"), p.valor)
        .bind(QStringLiteral("data_vencimento"), p.dataVencimento)
        .bind(QStringLiteral("id_fornecedor"), db::Value::keyOrNull(p.idFornecedor))
        .bind(QStringLiteral("historico"), p.historico)
        .bind(QStringLiteral("documento"), p.documento)
        .bind(QStringLiteral("numero_parcelas"), p.numeroParcelas)
        .bind(QStringLiteral("numero_parcela"), p.numeroParcela)
        .bind(QStringLiteral("modulo"), p.modulo)
        .bind(QStringLiteral("id_modulo"), db::Value::keyOrNull(p.idModulo))
        .bind(QStringLiteral("id_grupo_contas_pagar"), db::Value::keyOrNull(p.idGrupoContasPagar))
        .bind(QStringLiteral("id_subgrupo_contas_pagar"),
              db::Value::keyOrNull(p.idSubgrupoContasPagar))
        .bind(QStringLiteral("id_tipo_documento"), db::Value::keyOrNull(p.idTipoDocumento))
        .bind(QStringLiteral("desconto"), quantia(p.desconto))
        .bind(QStringLiteral("acrescimo"), quantia(p.acrescimo))
        .bind(QStringLiteral("observacoes"), db::Value::textOrNull(p.observacoes));
    q.exec();
    return id;
}

qint64 TDmContasPagar::GravaNovosLancamentos(const NovoLancamento& n, db::Connection& c) {
    const qint64 idContas = ProximoIdContasPagar(c);
    const int total = int(n.parcelas.size());
    for (const parcelamento::Parcela& p : n.parcelas) {
        const qint64 id = InsereParcela({.idContasPagar = idContas,
                                         .dataEmissao = n.dataEmissao,
                                         .dataVencimento = p.vencimento,
                                         .valor = p.valor,
                                         .desconto = p.desconto,
                                         .acrescimo = p.acrescimo,
                                         .idFornecedor = n.idFornecedor,
                                         .historico = n.historico,
                                         .documento = p.documento,
                                         .numeroParcelas = total,
                                         .numeroParcela = p.numero,
                                         .modulo = kCpaga,
                                         .idTipoDocumento = n.idTipoDocumento,
                                         .idGrupoContasPagar = n.idGrupoContasPagar,
                                         .idSubgrupoContasPagar = n.idSubgrupoContasPagar},
                                        c);
        db::Query q(
            QStringLiteral("SELECT lancamento FROM contas_pagar WHERE id_conta_pagar = :id"), c);
        q.bind(QStringLiteral("id"), id);
        GeraLog(QStringLiteral("Novo lançamento de contas a pagar, lançamento:") +
                QString::number(q.scalar().toInt()));
    }
    return idContas;
}

void TDmContasPagar::ExcluirCancelar(qint64 idContaPagar, const QString& operacao,
                                     db::Connection& c) {
    const bool excluir = contas::Excluir(operacao);
    // Held, so a payment or reversal on another workstation waits for this one.
    db::Query le(QStringLiteral("SELECT situacao, valor_pago FROM contas_pagar "
                                "WHERE id_conta_pagar = :id_conta_pagar WITH LOCK"),
                 c);
    le.bind(QStringLiteral("id_conta_pagar"), idContaPagar);
    if (!finance::LeTravado(le))
        throw ErroFinanceiro("Lançamento de contas a pagar não encontrado.");
    const Currency pago = le.value(1).isNull() ? Currency() : le.value(1).toCurrency();
    le.close();

    if (pago > Currency()) {
        core::ExcluiLancamentosCaixa(kCpaga, idContaPagar, c);
        // Cheques before the bank entries: a cleared cheque takes its clearing debit along,
        // and the numbering locks are taken in that order.
        for (qint64 id :
             contas::Marcadas(kCpaga, "cheques_emitidos", "id_cheque_emitido", idContaPagar, c))
            TDmChequesEmitidos::CancelarExcluir(id, operacao, c);
        TDmLancamentosContas::ExcluiLancamentosContasByModulo(kCpaga, idContaPagar, c);
        if (excluir)
            db::Query::execute(QStringLiteral("DELETE FROM pagamentos_contas_pagar "
                                              "WHERE id_conta_pagar = :id_conta_pagar"),
                               {{QStringLiteral("id_conta_pagar"), idContaPagar}}, c);
    }
    contas::ExcluiOuCancela(kTabela, idContaPagar, excluir, c);
}

#include "finance/receivables/DataModuleContasReceber.h"

#include <QDate>
#include <stdexcept>

#include "core/Caixa.h"
#include "core/JurosMulta.h"
#include "core/ambiente/Contas.h"
#include "core/usuarios/Log.h"
#include "finance/ErroFinanceiro.h"
#include "finance/TabelaContas.h"
#include "finance/Travas.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "finance/cheques_cards/DataModuleLancamentosCartoes.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "finance/receivables/DataModuleRecibosClientes.h"
#include "finance/receivables/Recebimento.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

using T = db::Value::Type;
using db::Currency;

namespace {

QString escalarLancamento(qint64 idContaReceber, db::Connection& c) {
    db::Query q(
        QStringLiteral("SELECT lancamento FROM contas_receber WHERE id_conta_receber = :id"), c);
    q.bind(QStringLiteral("id"), idContaReceber);
    return QString::number(q.scalar().toInt());
}

// Entry numbers and batch keys share one lock, so writers that take both never wait on each
// other in opposite order.
const QString kTrava = QStringLiteral("CONTAS_RECEBER");
const contas::Tabela kTabela{"contas_receber", "id_conta_receber", kTrava};
const QString kCrece = QStringLiteral("CRECE");

// The amount due as of the date of an instalment row; 0 unless it is open.
db::Value valorAReceber(const db::RowRef& r, const QString& situacao, const QDate& dataCalculo) {
    // A row that is not open owes nothing; its amounts need not be read.
    if (situacao != QLatin1String("A")) return db::Currency();
    core::ParcelaJurosMulta p;
    p.Valor = r[QStringLiteral("VALOR")].toCurrency();
    p.Acrescimo = r[QStringLiteral("ACRESCIMO")].toCurrency();
    p.ValorAReceberJuros = r[QStringLiteral("VALOR_A_RECEBER_JUROS")].toCurrency();
    p.ValorAReceberMulta = r[QStringLiteral("VALOR_A_RECEBER_MULTA")].toCurrency();
    p.ValorRecebido = r[QStringLiteral("VALOR_RECEBIDO")].toCurrency();
    p.JurosRecebido = r[QStringLiteral("JUROS_RECEBIDO")].toCurrency();
    p.MultaRecebida = r[QStringLiteral("MULTA_RECEBIDA")].toCurrency();
    p.Desconto = r[QStringLiteral("DESCONTO")].toCurrency();
    p.Juros = r[QStringLiteral("JUROS")].toCurrency();
    p.Multa = r[QStringLiteral("MULTA")].toCurrency();
    p.Situacao = situacao;
    const QDate referencia = core::DataReferenciaJurosMulta(
        r[QStringLiteral("DATA_VENCIMENTO")].toDate(),
        r[QStringLiteral("DATA_ULTIMO_RECEBIMENTO")].toDate(), p.ValorRecebido);
    return core::CalculaJurosMulta(referencia, dataCalculo, AmbContas().AMB_ContasReceber_Carencia,
                                   p)
        .ValorAReceber;
}

}  // namespace

const QString& TDmContasReceber::ConsultaLista() {
    static const QString consulta = QStringLiteral(
        "SELECT rec.id_conta_receber, rec.id_contas_receber, rec.lancamento, rec.data_emissao, "
        "rec.valor, rec.data_vencimento, rec.id_tipo_documento, rec.data_ultimo_recebimento, "
        "rec.valor_recebido, rec.id_cliente, rec.historico, rec.documento, rec.desconto, "
        "rec.acrescimo, rec.numero_parcelas, rec.numero_parcela, rec.situacao, rec.modulo, "
        "rec.id_modulo, rec.id_grupo_contas_receber, rec.id_subgrupo_contas_receber, rec.multa, "
        "rec.juros, rec.juros_recebido, rec.valor_a_receber_juros, rec.valor_a_receber_multa, "
        "rec.multa_recebida, rec.id_vendedor, rec.comissao, "
        "tipo.descricao AS descricao_tipo_documento, cli.codigo AS codigo_cliente, "
        "cli.nome AS nome_cliente, grupo.descricao AS descricao_grupo, "
        "subgrupo.descricao AS descricao_subgrupo, ven.codigo AS codigo_vendedor, "
        "ven.nome AS nome_vendedor, CAST(CASE rec.situacao WHEN 'A' THEN 'Em Aberto' "
        "WHEN 'Q' THEN 'Quitado  ' WHEN 'C' THEN 'Cancelado' END AS CHAR(9)) AS situacao_extenso "
        "FROM contas_receber rec "
        "LEFT OUTER JOIN clientes cli ON (rec.id_cliente = cli.id_cliente) "
        "LEFT OUTER JOIN tipos_documentos tipo ON (rec.id_tipo_documento = tipo.id_tipo_documento) "
        "LEFT OUTER JOIN grupos_contas_receber grupo "
        "ON (rec.id_grupo_contas_receber = grupo.id_grupo_contas_receber) "
        "LEFT OUTER JOIN subgrupos_contas_receber subgrupo "
        "ON (rec.id_subgrupo_contas_receber = subgrupo.id_subgrupo_contas_receber) "
        "LEFT OUTER JOIN vendedores ven ON (rec.id_vendedor = ven.id_vendedor) ");
    return consulta;
}

TDmContasReceber::TDmContasReceber(QObject* parent)
    : QObject(parent),
      CdsContasReceber(new db::DataSet(this)),
      CdsQuitaVarias(new db::DataSet(this)) {
    db::DataSet& l = *CdsContasReceber;
    l.setCommandText(ConsultaLista() + QStringLiteral("WHERE rec.id_conta_receber = -1"));

    l.setKeyFields({QStringLiteral("ID_CONTA_RECEBER")});
    for (const char* f :
         {"DESCRICAO_TIPO_DOCUMENTO", "CODIGO_CLIENTE", "NOME_CLIENTE", "DESCRICAO_GRUPO",
          "DESCRICAO_SUBGRUPO", "CODIGO_VENDEDOR", "NOME_VENDEDOR", "SITUACAO_EXTENSO"})
        l.def(QString::fromLatin1(f)).joined = true;
    l.setLabels(
        {{QStringLiteral("LANCAMENTO"), QStringLiteral("Lançamento")},
         {QStringLiteral("DATA_EMISSAO"), QStringLiteral("D.Emissão")},
         {QStringLiteral("VALOR"), QStringLiteral("Valor da Parcela")},
         {QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("D.Vencimento")},
         {QStringLiteral("DATA_ULTIMO_RECEBIMENTO"), QStringLiteral("D.Último Recebimento")},
         {QStringLiteral("VALOR_RECEBIDO"), QStringLiteral("Valor Recebido")},
         {QStringLiteral("HISTORICO"), QStringLiteral("Histórico")},
         {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento")},
         {QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("Cód.Cliente")},
         {QStringLiteral("NOME_CLIENTE"), QStringLiteral("Nome/Razão Social do Cliente")},
         {QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Situação")}});
    for (const char* f : {"VALOR", "VALOR_RECEBIDO", "DESCONTO", "ACRESCIMO", "JUROS_RECEBIDO",
                          "MULTA_RECEBIDA", "VALOR_A_RECEBER_JUROS", "VALOR_A_RECEBER_MULTA"})
        l.def(QString::fromLatin1(f)).currency = true;
    l.addCalculated(
         QStringLiteral("VALOR_A_RECEBER"), T::Currency, QStringLiteral("Valor a Receber"),
         [this](const db::RowRef& r) {
             return valorAReceber(r, r[QStringLiteral("SITUACAO")].toString(), hojeLista_);
         })
        .currency = true;
    l.setBeforeOpen([this](db::DataSet& ds) {
        hojeLista_ = QDate::currentDate();
        ds.setIndex(db::DataSet::DefaultOrder);
        // Each query of the list sees the holidays registered meanwhile.
        core::FechaConsultaDataFeriados();
        core::AbreConsultaDataFeriados();
    });

    db::DataSet& q = *CdsQuitaVarias;
    q.setCommandText(QStringLiteral(
        "SELECT id_conta_receber, lancamento, data_vencimento, valor, valor_recebido, "
        "data_ultimo_recebimento, documento, historico, data_emissao, desconto, acrescimo, multa, "
        "juros, juros_recebido, multa_recebida, valor_a_receber_juros, valor_a_receber_multa "
        "FROM contas_receber WHERE id_cliente = :id_cliente AND situacao = 'A' "
        "ORDER BY data_vencimento, data_emissao"));
    q.setKeyFields({QStringLiteral("ID_CONTA_RECEBER")});
    q.setLabels({{QStringLiteral("LANCAMENTO"), QStringLiteral("Lançamento")},
                 {QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("Data Vencimento")},
                 {QStringLiteral("VALOR"), QStringLiteral("Valor")},
                 {QStringLiteral("VALOR_RECEBIDO"), QStringLiteral("Valor Recebido")},
                 {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento")},
                 {QStringLiteral("HISTORICO"), QStringLiteral("Histórico")},
                 {QStringLiteral("DATA_EMISSAO"), QStringLiteral("Data Emissão")},
                 {QStringLiteral("DESCONTO"), QStringLiteral("Desconto(R$)")},
                 {QStringLiteral("ACRESCIMO"), QStringLiteral("Acréscimo(R$)")}});
    for (const char* f : {"VALOR", "VALOR_RECEBIDO", "DESCONTO", "ACRESCIMO"})
        q.def(QString::fromLatin1(f)).currency = true;
    q.addCalculated(
         QStringLiteral("VALOR_A_RECEBER"), T::Currency, QStringLiteral("Valor a Receber"),
         [this](const db::RowRef& r) {
             return valorAReceber(r, QStringLiteral("A"),
                                  QDate::fromString(DataQuitaVarias, QStringLiteral("d/M/yyyy")));
         })
        .currency = true;
}

TDmContasReceber& DmContasReceber() {
    // Never freed: it lives as long as the program, like every data module.
    static TDmContasReceber* dm = new TDmContasReceber;
    return *dm;
}

QString TDmContasReceber::ExcluirRecebimento(qint64 idRecebimento, db::Connection& c) {
    return recebimento::ExcluiRecebimento(idRecebimento, c);
}

const contas::Tabela& TabelaContasReceber() {
    return kTabela;
}

qint64 TDmContasReceber::ProximoIdContasReceber(db::Connection& c) {
    return finance::ProximoNumeroSerializado(kTrava, "contas_receber", "id_contas_receber", c);
}

qint64 TDmContasReceber::ProximoIdContaReceber(db::Connection& c) {
    return finance::ProximoNumeroSerializado(kTrava, "contas_receber", "id_conta_receber", c);
}

void TDmContasReceber::InsereParcela(qint64 idContaReceber, const NovaParcela& p,
                                     db::Connection& c) {
    db::Query q(
        QStringLiteral(
            "INSERT INTO contas_receber (id_conta_receber, id_contas_receber, lancamento, "
            "data_emissao, valor, data_vencimento, id_cliente, historico, documento, "
            "numero_parcelas, numero_parcela, situacao, modulo, id_modulo, observacoes, multa, "
            "juros, id_vendedor, comissao, id_tipo_documento, id_grupo_contas_receber, "
            "id_subgrupo_contas_receber ) VALUES (:id_conta_receber, :id_contas_receber, "
            ":lancamento, :data_emissao, :valor, :data_vencimento, :id_cliente, :historico, "
            ":documento, :numero_parcelas, :numero_parcela, :situacao, :modulo, :id_modulo, "
            ":observacoes, :multa, :juros, :id_vendedor, :comissao, :id_tipo_documento, "
            ":id_grupo_contas_receber, :id_subgrupo_contas_receber)"),
        c);
    q.bind(QStringLiteral("id_conta_receber"), idContaReceber)
        .bind(QStringLiteral("id_contas_receber"), p.idContasReceber)
        .bind(QStringLiteral("lancamento"), ProximoLancamento(c))
        .bind(QStringLiteral("data_emissao"), p.dataEmissao)
        .bind(QStringLiteral("valor"), p.valor)
        .bind(QStringLiteral("data_vencimento"), p.dataVencimento)
        .bind(QStringLiteral("id_cliente"), db::Value::keyOrNull(p.idCliente))
        .bind(QStringLiteral("historico"), p.historico)
        .bind(QStringLiteral("documento"), p.documento)
        .bind(QStringLiteral("numero_parcelas"), p.numeroParcelas)
        .bind(QStringLiteral("numero_parcela"), p.numeroParcela)
        .bind(QStringLiteral("situacao"), QStringLiteral("A"))
        .bind(QStringLiteral("modulo"), p.modulo)
        .bind(QStringLiteral("id_modulo"), p.idModulo)
        .bind(QStringLiteral("observacoes"), db::Value::textOrNull(p.observacoes))
        .bind(QStringLiteral("multa"), p.multa)
        .bind(QStringLiteral("juros"), p.juros)
        .bind(QStringLiteral("id_vendedor"), db::Value::keyOrNull(p.idVendedor))
        .bind(QStringLiteral("comissao"), p.comissao)
        .bind(QStringLiteral("id_tipo_documento"), db::Value::keyOrNull(p.idTipoDocumento))
        .bind(QStringLiteral("id_grupo_contas_receber"),
              db::Value::keyOrNull(p.idGrupoContasReceber))
        .bind(QStringLiteral("id_subgrupo_contas_receber"),
              db::Value::keyOrNull(p.idSubgrupoContasReceber));
    q.exec();
}

void TDmContasReceber::ExcluirCancelar(qint64 idContaReceber, const QString& operacao,
                                       db::Connection& c) {
    const bool excluir = contas::Excluir(operacao);
    db::Query le(QStringLiteral("SELECT situacao, valor_recebido, id_vendedor FROM contas_receber "
                                "WHERE id_conta_receber = :id_conta_receber WITH LOCK"),
                 c);
    le.bind(QStringLiteral("id_conta_receber"), idContaReceber);
    le.exec();
    if (!le.next()) throw ErroFinanceiro("Lançamento de contas a receber não encontrado.");
    const Currency recebido = le.value(1).isNull() ? Currency() : le.value(1).toCurrency();
    const qint64 idVendedor = le.value(2).isNull() ? 0 : le.value(2).toInt();
    le.close();

    // The steps go in the order of the numbering locks they take; the result is the same in
    // any order, as all of it commits or rolls back together.
    if (idVendedor > 0) {
        const qint64 idComissao = TdmComissoes::GetIdComissao(idContaReceber, kCrece, c);
        if (idComissao > 0) TdmComissoes::ExcluirCancelar(idComissao, operacao, c);
    }
    if (recebido > Currency()) {
        core::ExcluiLancamentosCaixa(kCrece, idContaReceber, c);
        for (qint64 id :
             contas::Marcadas(kCrece, "cheques_recebidos", "id_cheque_recebido", idContaReceber, c))
            TDmChequesRecebidos::ExcluirCancelarChequesRecebidos(id, operacao, c);
        for (qint64 id : contas::Marcadas(kCrece, "lancamentos_cartoes", "id_lancamento_cartao",
                                          idContaReceber, c))
            TdmLancamentosCartoes::ExcluirCancelar(id, operacao, c);
        TDmLancamentosContas::ExcluiLancamentosContasByModulo(kCrece, idContaReceber, c);
        TdmRecibosClientes::ExcluirDaParcela(idContaReceber, c);
        TdmRecibosClientes::ExcluirByModulo(kCrece, idContaReceber, c);
        if (excluir) {
            db::Query h(QStringLiteral("DELETE FROM recebimentos_contas_receber WHERE "
                                       "id_conta_receber = :id_conta_receber"),
                        c);
            h.bind(QStringLiteral("id_conta_receber"), idContaReceber);
            h.exec();
        }
    }
    contas::ExcluiOuCancela(kTabela, idContaReceber, excluir, c);
}

qint64 TDmContasReceber::GravaNovosLancamentos(const NovoLancamento& n, db::Connection& c) {
    const qint64 idContas = ProximoIdContasReceber(c);
    const int total = int(n.parcelas.size());
    for (const parcelamento::Parcela& p : n.parcelas) {
        const qint64 id = ProximoIdContaReceber(c);
        InsereParcela(id,
                      {.idContasReceber = idContas,
                       .dataEmissao = n.dataEmissao,
                       .dataVencimento = p.vencimento,
                       .valor = p.valor,
                       .idCliente = n.idCliente,
                       .historico = n.historico,
                       .documento = p.documento,
                       .numeroParcelas = total,
                       .numeroParcela = p.numero,
                       .modulo = kCrece,
                       .multa = n.multa,
                       .juros = n.juros,
                       .idTipoDocumento = n.idTipoDocumento,
                       .idGrupoContasReceber = n.idGrupoContasReceber,
                       .idSubgrupoContasReceber = n.idSubgrupoContasReceber},
                      c);
        db::Query q(QStringLiteral("UPDATE contas_receber SET desconto = :desconto, acrescimo = "
                                   ":acrescimo, id_modulo = NULL WHERE id_conta_receber = :id"),
                    c);
        q.bind(QStringLiteral("desconto"), p.desconto)
            .bind(QStringLiteral("acrescimo"), p.acrescimo)
            .bind(QStringLiteral("id"), id);
        q.exec();
        GeraLog(QStringLiteral("Novo lançamento de contas a receber, lançamento:") +
                escalarLancamento(id, c));
    }
    return idContas;
}

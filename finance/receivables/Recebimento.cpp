#include "finance/receivables/Recebimento.h"

#include <QStringList>

#include "core/Ambiente.h"
#include "core/Identificadores.h"
#include "core/Numeracao.h"
#include "core/controls/FormatoZk.h"
#include "core/usuarios/Log.h"
#include "finance/ErroFinanceiro.h"
#include "finance/MovimentoQuitacao.h"
#include "finance/TabelaContas.h"
#include "finance/Travas.h"
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "finance/cheques_cards/DataModuleLancamentosCartoes.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "platform/db/Query.h"

using db::Currency;

namespace recebimento {

namespace {

const QString kCrece = QStringLiteral("CRECE");

// The instalment's row, held until the transaction ends.
struct Linha {
    Guardado g;
    qint64 lancamento = 0, idCliente = 0;
    QDate vencimento;
    Currency valor, desconto, acrescimo, juros, multa;
    QString historico, documento;
    int parcela = 0, parcelas = 0;
};

Linha leTravada(qint64 id, db::Connection& c) {
    db::Query q(QStringLiteral(
                    "SELECT situacao, valor_recebido, juros_recebido, multa_recebida, "
                    "valor_a_receber_juros, valor_a_receber_multa, data_ultimo_recebimento, "
                    "lancamento, id_cliente, data_vencimento, valor, desconto, acrescimo, juros, "
                    "multa, historico, documento, numero_parcela, numero_parcelas "
                    "FROM contas_receber WHERE id_conta_receber = :id WITH LOCK"),
                c);
    q.bind(QStringLiteral("id"), id);
    if (!finance::LeTravado(q))
        throw ErroFinanceiro("O lançamento não foi encontrado. Talvez tenha sido excluído.");
    const auto moeda = [&](int i) {
        return q.value(i).isNull() ? Currency() : q.value(i).toCurrency();
    };
    Linha l;
    l.g.situacao = q.value(0).toString().trimmed();
    l.g.valorRecebido = moeda(1);
    l.g.jurosRecebido = moeda(2);
    l.g.multaRecebida = moeda(3);
    l.g.jurosAReceber = moeda(4);
    l.g.multaAReceber = moeda(5);
    l.g.ultimoRecebimento = q.value(6).toDate();
    l.lancamento = q.value(7).toInt();
    l.idCliente = q.value(8).isNull() ? 0 : q.value(8).toInt();
    l.vencimento = q.value(9).toDate();
    l.valor = moeda(10);
    l.desconto = moeda(11);
    l.acrescimo = moeda(12);
    l.juros = moeda(13);
    l.multa = moeda(14);
    l.historico = q.value(15).toString();
    l.documento = q.value(16).toString();
    l.parcela = q.value(17).toInt();
    l.parcelas = q.value(18).toInt();
    q.close();
    contas::ConfereAberta(l.g.situacao, l.lancamento);
    return l;
}

core::ParcelaJurosMulta parcela(const Guardado& g, Currency valor, Currency acrescimo,
                                Currency desconto, Currency juros, Currency multa) {
    core::ParcelaJurosMulta p;
    p.Valor = valor;
    p.Acrescimo = acrescimo;
    p.ValorAReceberJuros = g.jurosAReceber;
    p.ValorAReceberMulta = g.multaAReceber;
    p.ValorRecebido = g.valorRecebido;
    p.JurosRecebido = g.jurosRecebido;
    p.MultaRecebida = g.multaRecebida;
    p.Desconto = desconto;
    p.Juros = juros;
    p.Multa = multa;
    p.Situacao = QStringLiteral("A");
    return p;
}

core::ResultadoJurosMulta charges(const Guardado& g, const QDate& vencimento, const QDate& data,
                                  const core::ParcelaJurosMulta& p) {
    const QDate referencia =
        core::DataReferenciaJurosMulta(vencimento, g.ultimoRecebimento, g.valorRecebido);
    return core::CalculaJurosMulta(referencia, data.isValid() ? data : QDate::currentDate(),
                                   AMB().AMB_ContasReceber_Carencia, p);
}

// Takes the markers this receipt will need in their order, before any of them is reached.
void travas(bool comissao, bool caixa, db::Connection& c) {
    if (comissao) numeracao::Trava(numeracao::Marcador::Comissoes, c);
    if (caixa) numeracao::Trava(numeracao::Marcador::Caixa, c);
    numeracao::Trava(numeracao::Marcador::ContasReceber, c);
}

// The cash or bank row of one instalment's share.
using quitacao::Origem;
const quitacao::Lado kLado{QStringLiteral("C.Rec.-Lanc.:"), kCrece, dominio::DebitoCredito::Credito,
                           dominio::Modulo::ContaReceber};
void linhaDinheiroOuConta(const Pagamento& p, const QDate& data, Currency valor, const Origem& o,
                          db::Connection& c) {
    if (p.forma == Forma::Dinheiro) {
        quitacao::LinhaCaixa(kLado, data, valor, o, c);
    } else if (p.forma == Forma::Conta) {
        if (p.idConta < 1)
            throw ErroFinanceiro(
                "Nenhuma conta de bancária foi selecionada para creditar o "
                "valor. Tente novamente.");
        quitacao::LinhaConta(kLado, p.idConta, data, valor, o, c);
    }
}

// The cheque or the card instalments of a payment, tied to one instalment or (key 0) to none.
void chequeOuCartao(const Pagamento& p, const QDate& data, Currency valor, qint64 idCliente,
                    qint64 idModulo, const QString& documento, db::Connection& c) {
    if (p.forma == Forma::Cheque) {
        if (!p.cheque)
            throw ErroFinanceiro(
                "Os dados do cheque recebido não foram preenchidos. Para quitar um lançamento "
                "com cheque é necessário que os dados do cheque recebido sejam preenchidos.");
        const Cheque& ch = *p.cheque;
        TDmChequesRecebidos::InsereChequeRecebido({.data = ch.data,
                                                   .bomPara = ch.bomPara,
                                                   .idCliente = idCliente,
                                                   .idBanco = ch.idBanco,
                                                   .agencia = ch.agencia,
                                                   .cc = ch.cc,
                                                   .numero = ch.numero,
                                                   .titular = ch.titular,
                                                   .observacoes = ch.observacoes,
                                                   .valor = valor,
                                                   .documento = ch.documento,
                                                   .modulo = kCrece,
                                                   .idModulo = idModulo},
                                                  0, c);
    } else if (p.forma == Forma::Cartao) {
        if (!p.cartao)
            throw ErroFinanceiro(
                "Os dados do cartão não foram preenchidos. Para quitar um lançamento com cartão "
                "é necessário que os dados do cartão sejam preenchidos.");
        TdmLancamentosCartoes::GeraLancamentos({.idCartao = p.cartao->idCartao,
                                                .data = data,
                                                .valor = valor,
                                                .numeroParcelas = p.cartao->parcelas,
                                                .modulo = dominio::Modulo::ContaReceber,
                                                .idModulo = idModulo,
                                                .documento = documento},
                                               {}, c);
    }
}

void historicoRecebimento(qint64 idContaReceber, const QDate& data, Currency valor,
                          const quitacao::Divisao& d, const Pagamento& p, db::Connection& c) {
    const qint64 id = finance::ProximoNumeroSerializado(QStringLiteral("CONTAS_RECEBER"),
                                                        "recebimentos_contas_receber",
                                                        "id_recebimento_conta_receber", c);
    db::Query::execute(
        QStringLiteral("INSERT INTO recebimentos_contas_receber (id_recebimento_conta_receber, "
                       "id_conta_receber, data, valor, forma_pagamento, multa_recebida, "
                       "juros_recebido, id_conta) VALUES (:id, :id_conta_receber, :data, :valor, "
                       ":forma_pagamento, :multa_recebida, :juros_recebido, :id_conta)"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("id_conta_receber"), idContaReceber},
         {QStringLiteral("data"), data},
         {QStringLiteral("valor"), valor},
         {QStringLiteral("forma_pagamento"), Codigo(p.forma)},
         {QStringLiteral("multa_recebida"), d.multa},
         {QStringLiteral("juros_recebido"), d.juros},
         {QStringLiteral("id_conta"),
          p.forma == Forma::Conta ? db::Value::keyOrNull(p.idConta) : db::Value()}},
        c);
}

qint64 idPorCodigo(core::NomeSql tabela, core::NomeSql coluna, qint64 codigo, db::Connection& c) {
    return core::RetornaIdPorCodigo(tabela, coluna, codigo, c);
}

}  // namespace

QString Codigo(Forma f) {
    switch (f) {
        case Forma::Dinheiro: return QStringLiteral("DIN");
        case Forma::Conta: return QStringLiteral("CON");
        case Forma::Cheque: return QStringLiteral("CHE");
        case Forma::Cartao: return QStringLiteral("CAR");
    }
    return {};
}

Forma DaConfiguracao(FormaRecebimento codigo) {
    switch (codigo) {
        case FormaRecebimento::Dinheiro: return Forma::Dinheiro;
        case FormaRecebimento::Convenio: return Forma::Conta;
        case FormaRecebimento::Cheque: return Forma::Cheque;
        default: return Forma::Cartao;
    }
}

core::ResultadoJurosMulta Calcula(const Guardado& g, const Lancamento& l) {
    if (g.situacao != u"A") return {};
    return charges(g, l.dataVencimento, l.dataRecebimento,
                   parcela(g, l.valor, l.acrescimo, l.desconto, l.juros, l.multa));
}

qint64 Grava(Operacao op, qint64 id, const Lancamento& l, const Pagamento& p, db::Connection& c) {
    const bool novo = op == Operacao::Novo;
    const Currency zero;
    const bool recebe = op != Operacao::Alterar && l.valorRecebido > zero;
    travas(true, recebe && p.forma == Forma::Dinheiro, c);

    const qint64 idCliente = idPorCodigo("clientes", "id_cliente", l.codigoCliente, c);
    if (idCliente < 1) throw ErroFinanceiro("Cliente não cadastrado, tente outro código.");
    qint64 idVendedor = 0;
    if (l.codigoVendedor) {
        idVendedor = idPorCodigo("vendedores", "id_vendedor", *l.codigoVendedor, c);
        if (idVendedor < 1)
            throw ErroFinanceiro(
                "Nenhum vendedor/funcionário cadastrado com esse código, tente outro código.");
    }
    if (l.comissao > Currency::fromUnits(100))
        throw ErroFinanceiro("A comissão deve ser de no máximo 100%, corrija o valor da comissão.");
    if (l.valor <= zero)
        throw ErroFinanceiro(
            "O valor da conta a receber deve ser maior que 0, preencha o valor e tente novamente.");
    if (TDmContasReceber::LancamentoExiste(l.lancamento, novo ? 0 : id, c))
        throw ErroFinanceiro(
            "Esse lancamento digitado já pertence a outro lançamento de contas "
            "a receber, escolha outro.");

    Guardado g;
    qint64 lancamentoAntigo = l.lancamento;
    if (novo) {
        id = TDmContasReceber::ProximoIdContaReceber(c);
    } else {
        const Linha antes = leTravada(id, c);
        g = antes.g;
        lancamentoAntigo = antes.lancamento;
    }
    if (recebe && !l.dataRecebimento.isValid())
        throw ErroFinanceiro(
            "A data do último recebimento precisa ser preenchida, preencha a data do último "
            "recebimento e tente novamente.");
    const core::ResultadoJurosMulta r = Calcula(g, l);
    const Currency devido = r.ValorAReceber.cents();
    if (op == Operacao::Alterar && devido < zero)
        throw ErroFinanceiro(
            "O valor a receber deve ser maior que zero, altere o valor da parcela ou o valor do "
            "desconto para que o valor a receber não fique negativo.");
    if (op != Operacao::Alterar && l.valorRecebido.cents() > devido)
        throw ErroFinanceiro(
            "O valor que está sendo recebido que deve ser menor ou igual ao valor "
            "total que cliente está devendo.");

    // What this save receives, split into the charges first; without an amount nothing moves.
    Guardado depois = g;
    quitacao::Divisao d;
    if (recebe) {
        d = quitacao::Divide(l.valorRecebido, g.jurosAReceber, g.multaAReceber, r.Juros, r.Multa);
        depois.valorRecebido += l.valorRecebido;
        depois.jurosRecebido += d.juros;
        depois.multaRecebida += d.multa;
        depois.jurosAReceber = d.jurosAReceber;
        depois.multaAReceber = d.multaAReceber;
        if (!g.ultimoRecebimento.isValid() || l.dataRecebimento > g.ultimoRecebimento)
            depois.ultimoRecebimento = l.dataRecebimento;
    }
    bool quita = false;
    if (op == Operacao::Alterar)
        quita = devido.isZero();
    else
        quita = devido <= l.valorRecebido.cents();
    depois.situacao = quita ? QStringLiteral("Q") : (novo ? QStringLiteral("A") : g.situacao);

    const QString colunas = QStringLiteral(
        "lancamento = :lancamento, data_emissao = :data_emissao, valor = :valor, "
        "data_vencimento = :data_vencimento, id_tipo_documento = :id_tipo_documento, "
        "data_ultimo_recebimento = :data_ultimo_recebimento, valor_recebido = :valor_recebido, "
        "id_cliente = :id_cliente, historico = :historico, documento = :documento, "
        "desconto = :desconto, acrescimo = :acrescimo, numero_parcelas = :numero_parcelas, "
        "numero_parcela = :numero_parcela, situacao = :situacao, "
        "id_grupo_contas_receber = :id_grupo, id_subgrupo_contas_receber = :id_subgrupo, "
        "multa = :multa, juros = :juros, juros_recebido = :juros_recebido, "
        "valor_a_receber_juros = :valor_a_receber_juros, "
        "valor_a_receber_multa = :valor_a_receber_multa, multa_recebida = :multa_recebida, "
        "id_vendedor = :id_vendedor, comissao = :comissao, observacoes = :observacoes");
    if (novo)
        db::Query::execute(
            QStringLiteral("INSERT INTO contas_receber (id_conta_receber, id_contas_receber, "
                           "modulo, situacao) VALUES (:id, :id, 'CRECE', 'A')"),
            {{QStringLiteral("id"), id}}, c);
    db::Query::execute(
        QStringLiteral("UPDATE contas_receber SET ") + colunas +
            QStringLiteral(" WHERE id_conta_receber = :id"),
        {{QStringLiteral("lancamento"), l.lancamento},
         {QStringLiteral("data_emissao"), l.dataEmissao},
         {QStringLiteral("valor"), l.valor},
         {QStringLiteral("data_vencimento"), l.dataVencimento},
         {QStringLiteral("id_tipo_documento"), db::Value::keyOrNull(l.idTipoDocumento)},
         {QStringLiteral("data_ultimo_recebimento"), depois.ultimoRecebimento},
         {QStringLiteral("valor_recebido"), depois.valorRecebido},
         {QStringLiteral("id_cliente"), idCliente},
         {QStringLiteral("historico"), l.historico},
         {QStringLiteral("documento"), l.documento},
         {QStringLiteral("desconto"), l.desconto},
         {QStringLiteral("acrescimo"), l.acrescimo},
         {QStringLiteral("numero_parcelas"), l.numeroParcelas},
         {QStringLiteral("numero_parcela"), l.numeroParcela},
         {QStringLiteral("situacao"), depois.situacao},
         {QStringLiteral("id_grupo"), db::Value::keyOrNull(l.idGrupo)},
         {QStringLiteral("id_subgrupo"), db::Value::keyOrNull(l.idSubgrupo)},
         {QStringLiteral("multa"), l.multa},
         {QStringLiteral("juros"), l.juros},
         {QStringLiteral("juros_recebido"), depois.jurosRecebido},
         {QStringLiteral("valor_a_receber_juros"), depois.jurosAReceber},
         {QStringLiteral("valor_a_receber_multa"), depois.multaAReceber},
         {QStringLiteral("multa_recebida"), depois.multaRecebida},
         {QStringLiteral("id_vendedor"), db::Value::keyOrNull(idVendedor)},
         {QStringLiteral("comissao"), idVendedor > 0 ? l.comissao : zero},
         {QStringLiteral("observacoes"), db::Value::textOrNull(l.observacoes)},
         {QStringLiteral("id"), id}},
        c);

    // The seller's commission follows the instalment unless it was paid already.
    const QString situacaoComissao = TdmComissoes::GetSituacaoComissao(id, kCrece, c);
    if (situacaoComissao != u"Q") {
        const Currency valorComissao =
            idVendedor > 0
                ? Currency::div(Currency::mul(l.valor, l.comissao), Currency::fromUnits(100))
                : zero;
        if (valorComissao <= zero) {
            if (!situacaoComissao.isEmpty())
                TdmComissoes::ExcluirCancelar(TdmComissoes::GetIdComissao(id, kCrece, c),
                                              QStringLiteral("Excluir"), c);
        } else if (situacaoComissao.isEmpty()) {
            TdmComissoes::GeraComissao({.idVendedor = idVendedor,
                                        .data = l.dataEmissao,
                                        .valor = valorComissao,
                                        .modulo = dominio::Modulo::ContaReceber,
                                        .idModulo = id,
                                        .situacao = quita ? dominio::SituacaoComissao::APagar
                                                          : dominio::SituacaoComissao::Pendente,
                                        .documento = l.documento,
                                        .valorTotal = l.valor},
                                       c);
        } else {
            TdmComissoes::AlterarComissao(id, kCrece, idVendedor, valorComissao, l.valor,
                                          l.documento, l.dataEmissao, c);
        }
    }
    if (quita && !novo) TdmComissoes::LiberarComissao(id, kCrece, c);

    if (recebe) {
        const Origem o{id, l.lancamento, idCliente, l.documento, l.historico};
        chequeOuCartao(p, l.dataRecebimento, l.valorRecebido, idCliente, id, l.documento, c);
        linhaDinheiroOuConta(p, l.dataRecebimento, l.valorRecebido, o, c);
        historicoRecebimento(id, l.dataRecebimento, l.valorRecebido, d, p, c);
    }

    const QString numero = QString::number(l.lancamento);
    if (novo) {
        GeraLog(QStringLiteral("Novo lançamento de contas a receber, lançamento:") + numero);
    } else {
        const QString verbo =
            op == Operacao::Quitar ? QStringLiteral("recebido") : QStringLiteral("alterado");
        GeraLog(lancamentoAntigo != l.lancamento
                    ? QStringLiteral("Lançamento de contas a receber %1, lançamento antigo:%2, "
                                     "novo lançamento:%3.")
                          .arg(verbo, QString::number(lancamentoAntigo), numero)
                    : QStringLiteral("Lançamento de contas a receber %1, lançamento:%2.")
                          .arg(verbo, numero));
    }
    return id;
}

ResultadoVarias RecebeVarias(const Varias& v, db::Connection& c) {
    const Currency zero;
    travas(false, v.pagamento.forma == Forma::Dinheiro, c);
    ResultadoVarias res;
    if (v.pago <= zero)
        throw ErroFinanceiro("O valor que está sendo recebido deve ser maior que R$ 0,00");
    // The cheque and the card rows belong to the whole payment, to no single instalment.
    if (!v.parcelas.empty()) {
        db::Query cli(QStringLiteral("SELECT id_cliente FROM contas_receber WHERE "
                                     "id_conta_receber = :id"),
                      c);
        cli.bind(QStringLiteral("id"), v.parcelas.front());
        const db::Value idc = cli.scalar();
        chequeOuCartao(v.pagamento, v.data, v.pago, idc.isNull() ? 0 : idc.toInt(), 0, {}, c);
    }
    quitacao::Rateio rateio(v.pago, v.desconto, v.acrescimo);
    for (qint64 id : v.parcelas) {
        if (!rateio.resta()) break;
        Linha l = leTravada(id, c);
        const auto antes =
            charges(l.g, l.vencimento, v.data,
                    parcela(l.g, l.valor, l.acrescimo, l.desconto, l.juros, l.multa));
        const quitacao::Rateio::Ajuste a = rateio.ajusta(antes.ValorAReceber.cents());
        l.desconto += a.desconto;
        l.acrescimo += a.acrescimo;
        const auto r = charges(l.g, l.vencimento, v.data,
                               parcela(l.g, l.valor, l.acrescimo, l.desconto, l.juros, l.multa));
        bool quita = false;
        const Currency x = rateio.paga(r.ValorAReceber.cents(), quita);
        res.idCliente = l.idCliente;

        const QDate referencia =
            core::DataReferenciaJurosMulta(l.vencimento, l.g.ultimoRecebimento, l.g.valorRecebido);
        if (x > zero) {
            linhaDinheiroOuConta(v.pagamento, v.data, x,
                                 {id, l.lancamento, l.idCliente, l.documento, l.historico}, c);
            ++res.recebidas;
        }
        res.texto += l.historico + QStringLiteral(". LANÇAMENTO DO CONTAS A RECEBER:") +
                     QString::number(l.lancamento) + QStringLiteral(", DATA DE VENCIMENTO:") +
                     referencia.toString(zk::FormatoData) + QStringLiteral(", PARCELA:") +
                     QStringLiteral("%1/%2")
                         .arg(l.parcela, 3, 10, QLatin1Char('0'))
                         .arg(l.parcelas, 3, 10, QLatin1Char('0')) +
                     QLatin1Char(' ');
        const quitacao::Divisao d =
            quitacao::Divide(x, l.g.jurosAReceber, l.g.multaAReceber, r.Juros, r.Multa);
        QDate ultimo = l.g.ultimoRecebimento;
        if (!ultimo.isValid() || ultimo < v.data) ultimo = v.data;
        db::Query::execute(
            QStringLiteral("UPDATE contas_receber SET data_ultimo_recebimento = :ultimo, "
                           "valor_recebido = :valor_recebido, desconto = :desconto, acrescimo = "
                           ":acrescimo, situacao = :situacao, multa_recebida = :multa_recebida, "
                           "valor_a_receber_multa = :valor_a_receber_multa, juros_recebido = "
                           ":juros_recebido, valor_a_receber_juros = :valor_a_receber_juros "
                           "WHERE id_conta_receber = :id"),
            {{QStringLiteral("ultimo"), ultimo},
             {QStringLiteral("valor_recebido"), l.g.valorRecebido + x},
             {QStringLiteral("desconto"), l.desconto},
             {QStringLiteral("acrescimo"), l.acrescimo},
             {QStringLiteral("situacao"), quita ? QStringLiteral("Q") : QStringLiteral("A")},
             {QStringLiteral("multa_recebida"), l.g.multaRecebida + d.multa},
             {QStringLiteral("valor_a_receber_multa"), d.multaAReceber},
             {QStringLiteral("juros_recebido"), l.g.jurosRecebido + d.juros},
             {QStringLiteral("valor_a_receber_juros"), d.jurosAReceber},
             {QStringLiteral("id"), id}},
            c);
        if (x > zero) historicoRecebimento(id, v.data, x, d, v.pagamento, c);
        if (quita) TdmComissoes::LiberarComissao(id, kCrece, c);
        GeraLog(QStringLiteral("Lançamento de contas a receber recebido, lancamento:") +
                QString::number(l.lancamento));
    }
    // A payment larger than what the instalments owe would leave money on no instalment.
    if (rateio.resta())
        throw ErroFinanceiro(
            "O valor que será recebido deve ser menor ou igual ao Valor Total + "
            "Acrescimos  - Descontos.");
    return res;
}

}  // namespace recebimento

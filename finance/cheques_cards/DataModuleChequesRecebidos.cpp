/*
 * Keeps the received cheques and what hangs on them: the clearing row in the cash book or a bank
 * account, the seller's commission and the payment the cheque made. Clearing and commission rows
 * are found by the cheque's key plus the tag "CHERE", so whatever changes the cheque has to carry
 * those rows along. Typed cheques pass through Grava; payment writers insert open ones directly. A
 * return or a removal from the list first undoes what the cheque paid, then touches the cheque
 * itself. The refusals and warnings read one common picture of the cheque's origin. The status
 * letters A, B, C and V (open, cleared, cancelled, returned) steer it all.
 */
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/Anotacoes.h"
#include "core/Caixa.h"
#include "core/Dominio.h"
#include "core/Frases.h"
#include "core/Identificadores.h"
#include "core/Numeracao.h"
#include "core/usuarios/Log.h"
#include "finance/ErroFinanceiro.h"
#include "finance/Estornos.h"
#include "finance/Travas.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "finance/receivables/Recebimento.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"

// Takes back the clearing, then cancels or deletes the cheque's row, then does the same to its
// commission. It does not look at what the cheque paid: ExcluiCancelaDaLista undoes that before
// calling here. No transaction is opened, so the steps stand or fall together only inside the
// caller's.
void TDmChequesRecebidos::ExcluirCancelarChequesRecebidos(qint64 idChequeRecebido,
                                                          const QString& operacao,
                                                          db::Connection& c) {
    // The comparison is exact: "cancelar" in lower case is neither word and throws before the
    // database is touched.
    const bool cancelar = operacao == QLatin1String("Cancelar");
    if (!cancelar && operacao != QLatin1String("Excluir"))
        throw std::invalid_argument("operação desconhecida");
    // Held so that a clearing from another workstation cannot slip in between.
    db::Query le(QStringLiteral("SELECT situacao, id_vendedor, codigo, numero FROM "
                                "cheques_recebidos WHERE id_cheque_recebido = :id_cheque_recebido "
                                "WITH LOCK"),
                 c);
    le.bind(QStringLiteral("id_cheque_recebido"), idChequeRecebido);
    if (!finance::LeTravado(le)) throw ErroFinanceiro("Cheque não encontrado");
    // Status, seller and name are copied out now because the "Excluir" branch removes the row,
    // while the commission step and the note still need them.
    const QString situacao = le.value(0).toString();
    const qint64 idVendedor = le.value(1).toInt();
    const QString nome =
        finance::NomeChequeRecebido(le.value(3).toString(), le.value(2).toString());
    le.close();

    const QString chere = QStringLiteral("CHERE");
    // Only "B" has clearing rows to take back; an open or returned cheque goes straight to the
    // change of its own row.
    if (situacao == QLatin1String("B")) {
        // The note's words are read from the clearing rows, so this has to run before the two
        // deletions below. When those rows yield no text, no note is left.
        if (const QString dinheiro = finance::DinheiroDosLancamentos(chere, idChequeRecebido, c);
            !dinheiro.isEmpty())
            core::Anota(QStringLiteral("A baixa do cheque recebido %1 foi desfeita: %2.")
                            .arg(nome, dinheiro),
                        c);
        // Both places are emptied without looking at local_baixa: a cheque cleared to the cash
        // book has its row in caixa, one cleared to an account among the bank entries, and the
        // deletion aimed at the other place finds nothing.
        db::Query::execute(
            QStringLiteral("DELETE FROM caixa WHERE id_modulo = :id_modulo "
                           "AND modulo = :modulo"),
            {{QStringLiteral("id_modulo"), idChequeRecebido}, {QStringLiteral("modulo"), chere}},
            c);
        TDmLancamentosContas::ExcluiLancamentosContasByModulo(chere, idChequeRecebido, c);
    }
    // Its clearing rows gone, a cancelled cheque keeps no clearing date, place or account.
    if (cancelar)
        db::Query::execute(QStringLiteral("UPDATE cheques_recebidos SET situacao = 'C', "
                                          "data_baixa = NULL, local_baixa = NULL, id_conta = NULL "
                                          "WHERE id_cheque_recebido = :id_cheque_recebido"),
                           {{QStringLiteral("id_cheque_recebido"), idChequeRecebido}}, c);
    else
        db::Query::execute(QStringLiteral("DELETE FROM cheques_recebidos "
                                          "WHERE id_cheque_recebido = :id_cheque_recebido"),
                           {{QStringLiteral("id_cheque_recebido"), idChequeRecebido}}, c);
    // The commission gets the same word as the cheque, so cancelling cancels it and deleting
    // deletes it. A cheque without a seller skips the lookup, and a seller without a commission
    // row on this cheque leaves nothing to do.
    if (idVendedor >= 1) {
        const qint64 idComissao = TdmComissoes::GetIdComissao(idChequeRecebido, chere, c);
        if (idComissao >= 1) TdmComissoes::ExcluirCancelar(idComissao, operacao, c);
    }
}

// Code and key are two separate sequences drawn under the one marker CHEQUES_RECEBIDOS, the same
// one Grava takes before it checks a typed code. Using another marker here would let a drawn code
// and a typed one meet.
qint64 TDmChequesRecebidos::ProximoCodigo(db::Connection& c) {
    return finance::ProximoNumeroSerializado(QStringLiteral("CHEQUES_RECEBIDOS"),
                                             "cheques_recebidos", "codigo", c);
}

qint64 TDmChequesRecebidos::ProximoId(db::Connection& c) {
    return finance::ProximoNumeroSerializado(QStringLiteral("CHEQUES_RECEBIDOS"),
                                             "cheques_recebidos", "id_cheque_recebido", c);
}

// Writes an open cheque for a payment writer: the status is fixed at "A" and no clearing column is
// filled. The origin (modulo, idModulo) is stored as given, and the later refusals and reversals
// use it to find what the cheque paid. No commission is created here, even when a seller and a
// percentage are stored.
qint64 TDmChequesRecebidos::InsereChequeRecebido(const ChequeRecebido& ch, qint64 id,
                                                 db::Connection& c) {
    // A caller that needs the key beforehand, to put it in its own rows, can draw it with
    // ProximoId and pass it in; 0 or less draws one here. The code is drawn here in either case.
    if (id <= 0) id = ProximoId(c);
    db::Query::execute(
        QStringLiteral(
            "INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, data, bom_para, "
            "id_cliente, id_banco, agencia, cc, valor, situacao, documento, numero, observacoes, "
            "titular, modulo, id_modulo, id_vendedor, comissao) VALUES (:id_cheque_recebido, "
            ":codigo, :data, :bom_para, :id_cliente, :id_banco, :agencia, :cc, :valor, "
            ":situacao, :documento, :numero, :observacoes, :titular, :modulo, :id_modulo, "
            ":id_vendedor, :comissao)"),
        {{QStringLiteral("id_cheque_recebido"), id},
         {QStringLiteral("codigo"), ProximoCodigo(c)},
         {QStringLiteral("data"), ch.data},
         {QStringLiteral("bom_para"), ch.bomPara},
         {QStringLiteral("id_cliente"), db::Value::keyOrNull(ch.idCliente)},
         {QStringLiteral("id_banco"), db::Value::keyOrNull(ch.idBanco)},
         {QStringLiteral("agencia"), ch.agencia},
         {QStringLiteral("cc"), ch.cc},
         {QStringLiteral("valor"), ch.valor},
         {QStringLiteral("situacao"), QStringLiteral("A")},
         {QStringLiteral("documento"), ch.documento},
         {QStringLiteral("numero"), ch.numero},
         {QStringLiteral("observacoes"), db::Value::textOrNull(ch.observacoes)},
         {QStringLiteral("titular"), ch.titular},
         {QStringLiteral("modulo"), ch.modulo},
         {QStringLiteral("id_modulo"), ch.idModulo},
         {QStringLiteral("id_vendedor"), db::Value::keyOrNull(ch.idVendedor)},
         {QStringLiteral("comissao"), ch.comissao}},
        c);
    return id;
}

namespace {

// The tag stored with a cheque's clearing rows and commission. Several statements in this code
// also spell it out as a literal, so the text cannot be changed in one place alone, and rows
// already stored are found by it.
const QString kChere = QStringLiteral("CHERE");

// The key of a typed code; the refusal when no record has it.
qint64 chavePorCodigo(const std::optional<qint64>& codigo, core::NomeSql tabela,
                      core::NomeSql coluna, const QString& recusa, cheque::Campo campo,
                      db::Connection& c) {
    // An empty field is no error: 0 stands for "no record" and Grava stores it as NULL. Only a
    // code that was typed and matches nothing is refused, with the field named so that the form
    // can point at it.
    if (!codigo) return 0;
    const qint64 id = core::RetornaIdPorCodigo(tabela, coluna, *codigo, c);
    if (id < 1) throw cheque::Recusa(recusa, campo);
    return id;
}

}  // namespace

// Stops at the first failing check, so the order decides which message the clerk sees. It needs no
// connection, which lets it run before Grava holds any row.
void TDmChequesRecebidos::Confere(cheque::Operacao op, const ChequeRecebidoDigitado& ch) {
    using cheque::Campo;
    cheque::ConfereInicio(ch);
    if (ch.idBanco <= 0)
        throw cheque::Recusa(QStringLiteral("O banco precisa ser escolhido, escolha um banco já "
                                            "cadastrado ou faça o cadastramento de um novo banco."),
                             Campo::Banco);
    // A zero percentage passes without a seller; only a percentage above zero demands one.
    if (!ch.codigoVendedor && ch.comissao > db::Currency())
        throw cheque::Recusa(
            QStringLiteral("Para ter comissão é necessário que o vendedor/funcionário seja "
                           "preenchido, preencha o campo do código do vendedor/funcionário e "
                           "tente novamente."),
            Campo::Vendedor);
    cheque::ConfereBaixa(op, ch);
    // The limit is inclusive: 100 passes, 100.01 is refused.
    if (ch.comissao > db::Currency::fromUnits(100))
        throw cheque::Recusa(QStringLiteral("A comissão deve ser de no máximo 100%, corrija o "
                                            "valor da comissão."),
                             Campo::Comissao);
}

// The columns handed to ConfereLido for comparing the form's copy with the stored row. Grava also
// writes situacao, local_baixa and id_conta, which are not listed here. A new typed field has to
// be added both here and to the statements in Grava.
const QStringList& TDmChequesRecebidos::ColunasDigitadas() {
    static const QStringList c{
        QStringLiteral("codigo"),     QStringLiteral("data"),        QStringLiteral("bom_para"),
        QStringLiteral("id_banco"),   QStringLiteral("agencia"),     QStringLiteral("cc"),
        QStringLiteral("valor"),      QStringLiteral("data_baixa"),  QStringLiteral("documento"),
        QStringLiteral("numero"),     QStringLiteral("titular"),     QStringLiteral("observacoes"),
        QStringLiteral("id_cliente"), QStringLiteral("id_vendedor"), QStringLiteral("comissao")};
    return c;
}

// Saves in a fixed order: checks without the database, the held row, the typed codes, the
// numbering markers, the clearing row, the cheque, the commission, the log. The refusals raised in
// this body come before the first clearing, cheque or commission row is written. For a new cheque
// the `id` passed in is ignored and replaced by a drawn key, which is what gets returned.
qint64 TDmChequesRecebidos::Grava(cheque::Operacao op, qint64 id, const ChequeRecebidoDigitado& ch,
                                  db::Connection& c) {
    using cheque::Campo;
    using cheque::Operacao;
    Confere(op, ch);
    const bool baixa = cheque::Baixa(op, ch);
    // Clearing to the cash book needs no account, so the check applies only when the form chose
    // one as the destination. It follows Confere, so the field errors found there are reported
    // first.
    if (baixa && ch.naConta && ch.idConta <= 0)
        throw cheque::Recusa(QStringLiteral("Nenhuma conta de bancária foi selecionada para baixar "
                                            "o cheque. Tente novamente."),
                             Campo::Conta);

    // The row first, held: a status changed on another workstation is seen before anything is
    // written, and no clearing row is ever left behind by a second clearing.
    qint64 codigoAntigo = ch.codigo;
    // These starting values are what a new cheque keeps: no commission yet, the typed percentage,
    // and the typed code as the "old" one.
    qint64 idVendedor = 0;
    db::Currency percentual = ch.comissao;
    QString situacaoComissao;
    if (op != Operacao::Novo) {
        const cheque::Atual atual =
            cheque::LeTravado("cheques_recebidos", "id_cheque_recebido", id, c);
        // Clearing and altering are asked about separately because a status may allow one and not
        // the other.
        const QString r = cheque::RecusaSituacao(
            op == Operacao::Baixar ? cheque::Acao::Baixar : cheque::Acao::Alterar, atual.situacao);
        if (!r.isEmpty()) throw cheque::Recusa(r, Campo::Situacao);
        // After the status, whose refusal says more.
        cheque::ConfereLido("cheques_recebidos", "id_cheque_recebido", id, ch, ColunasDigitadas(),
                            QStringLiteral("recebido"), c);
        // Returned, what it paid was undone: neither cleared nor reopened.
        if (const QString voltou = RecusaBaixa(id, c); !voltou.isEmpty())
            throw cheque::Recusa(voltou, Campo::DataBaixa);
        // The value of a payment that stands is changed only by undoing the payment.
        if (const QString r = RecusaValor(id, c); !r.isEmpty()) {
            // Only a different amount is refused. The other fields of a cheque whose payment
            // stands can still be saved, so the stored value is read and compared before the
            // refusal is thrown.
            db::Query le(QStringLiteral("SELECT valor FROM cheques_recebidos WHERE "
                                        "id_cheque_recebido = :id"),
                         c);
            le.bind(QStringLiteral("id"), id);
            if (le.scalar().toCurrency() != ch.valor) throw cheque::Recusa(r, Campo::Valor);
        }
        // The stored code is kept for the log line, which can then name both the old and the new
        // one.
        codigoAntigo = atual.codigo;
        // This status drives three choices below: empty means a commission may be created, "Q"
        // freezes seller and percentage, and anything else has the existing commission adjusted or
        // deleted.
        situacaoComissao = TdmComissoes::GetSituacaoComissao(id, kChere, c);
    }
    const qint64 idCliente = chavePorCodigo(
        ch.codigoCliente, "clientes", "id_cliente",
        QStringLiteral("Cliente não cadastrado, tente outro código."), Campo::Cliente, c);
    const bool paga = situacaoComissao == QLatin1String("Q");
    if (paga) {
        // A paid commission keeps the seller and percentage it was paid on.
        db::Query le(QStringLiteral("SELECT id_vendedor, comissao FROM cheques_recebidos "
                                    "WHERE id_cheque_recebido = :id"),
                     c);
        // What the form shows for seller and percentage is ignored in this branch: the stored pair
        // is read and written back unchanged, so the cheque keeps agreeing with the commission
        // already paid.
        le.bind(QStringLiteral("id"), id);
        le.exec();
        if (le.next()) {
            idVendedor = le.value(0).toInt();
            percentual = le.value(1).toCurrency();
        }
        le.close();
    } else {
        idVendedor = chavePorCodigo(
            ch.codigoVendedor, "vendedores", "id_vendedor",
            QStringLiteral(
                "Nenhum vendedor/funcionário cadastrado com esse código, tente outro código."),
            Campo::Vendedor, c);
        // Without a seller the stored percentage becomes zero, and so does the commission worked
        // out from it.
        if (idVendedor < 1) percentual = db::Currency();
    }
    // The percentage is held as a plain number, 3 meaning 3%: a cheque of 250.00 gives 250.00 × 3
    // = 750.00, divided by 100 = 7.50.
    const db::Currency valorComissao =
        db::Currency::div(db::Currency::mul(ch.valor, percentual), db::Currency::fromUnits(100));
    // All three conditions are needed: no commission on this cheque yet, a seller, and a value
    // above zero. With one already there, creating another would count the same cheque twice; that
    // case is handled further down by adjusting the existing row.
    const bool geraComissao =
        situacaoComissao.isEmpty() && idVendedor >= 1 && valorComissao > db::Currency();
    // Only a cheque typed in earns a commission of its own.
    if (geraComissao && op != Operacao::Novo)
        if (const QString r = RecusaComissao(id, c); !r.isEmpty())
            throw cheque::Recusa(r, Campo::Vendedor);

    // The numbering markers in their order: commissions, cash book, then the cheques.
    if (geraComissao) numeracao::Trava(numeracao::Marcador::Comissoes, c);
    if (baixa && !ch.naConta) numeracao::Trava(numeracao::Marcador::Caixa, c);
    // Taken for changes as well as for new cheques, since a change may type another code. Held
    // from before the duplicate check, it keeps another workstation from claiming the same code
    // between the check and the write.
    finance::TravaNumeracao(QStringLiteral("CHEQUES_RECEBIDOS"), c);
    // The key passed is the cheque's own, so that keeping its code does not count as a duplicate
    // of itself; a new cheque has no row yet and passes 0.
    cheque::ConfereCodigo(
        "cheques_recebidos", "id_cheque_recebido", ch.codigo, op == Operacao::Novo ? 0 : id,
        QStringLiteral("O código digitado já pertence a outro cheque recebido, escolha outro "
                       "código."),
        c);
    // Drawn under the marker taken above and before the clearing, because the clearing row is
    // written first and has to carry this key.
    if (op == Operacao::Novo) id = ProximoId(c);

    const QString codigo = QString::number(ch.codigo);
    if (baixa && ch.naConta) {
        // The credit carries the cheque's key and tag, which is how the cancelling, deleting and
        // returning code finds it again. The history text is cut to 80 characters, so a long
        // document number loses its end there but stays whole in the document field.
        core::InsereLancamentoConta(
            {.idLancamentoConta =
                 core::RetornaProximoIdTravado("lancamentos_contas", "id_lancamento_conta", c),
             .idConta = ch.idConta,
             .dc = dominio::DebitoCredito::Credito,
             .data = ch.dataBaixa,
             .historico = QString(QStringLiteral("Cheque recebido, código:") + codigo +
                                  QStringLiteral(" documento:") + ch.documento)
                              .left(80),
             .valor = ch.valor,
             .documento = ch.documento,
             .modulo = dominio::Modulo::ChequeRecebido,
             .idModulo = id},
            c);
    } else if (baixa) {
        // The cash book's counterpart of the bank entry above, tied to the cheque by the same key
        // and tag. No account is stored for it: the cheque's id_conta stays NULL and local_baixa
        // says "CAI" instead of "CON".
        TVOCaixa l;
        l.Descricao = QStringLiteral("Baixa de cheque recebido:Cód.Cheque:") + codigo;
        l.Data = ch.dataBaixa;
        l.Valor = ch.valor;
        l.Modulo = kChere;
        l.DC = QStringLiteral("C");
        l.Documento = ch.documento;
        l.IdModulo = int(id);
        l.IdCliente = int(std::max<qint64>(idCliente, 0));
        core::InsereLancamentoCaixa(l, c);
    }

    // One list serves both statements, so each name here must have its placeholder in the insert
    // and in the update. The status follows only from whether this save clears the cheque: without
    // clearing it is written as "A" whatever it was before, which is how a returned cheque is
    // reopened and why RecusaBaixa has to be asked first. The clearing date, place and account are
    // emptied in the same case.
    const std::vector<std::pair<QString, db::Value>> valores{
        {QStringLiteral("id_cheque_recebido"), id},
        {QStringLiteral("codigo"), ch.codigo},
        {QStringLiteral("data"), ch.data},
        {QStringLiteral("bom_para"), ch.bomPara},
        {QStringLiteral("id_banco"), ch.idBanco},
        {QStringLiteral("agencia"), ch.agencia},
        {QStringLiteral("cc"), ch.cc},
        {QStringLiteral("valor"), ch.valor},
        {QStringLiteral("data_baixa"), baixa ? db::Value(ch.dataBaixa) : db::Value()},
        {QStringLiteral("local_baixa"),
         baixa ? QString(ch.naConta ? QStringLiteral("CON") : QStringLiteral("CAI")) : QString()},
        {QStringLiteral("id_conta"), baixa && ch.naConta ? db::Value(ch.idConta) : db::Value()},
        {QStringLiteral("situacao"), baixa ? QStringLiteral("B") : QStringLiteral("A")},
        {QStringLiteral("documento"), ch.documento},
        {QStringLiteral("numero"), ch.numero},
        {QStringLiteral("titular"), ch.titular},
        {QStringLiteral("observacoes"), db::Value::textOrNull(ch.observacoes)},
        {QStringLiteral("id_cliente"), db::Value::keyOrNull(idCliente)},
        {QStringLiteral("id_vendedor"), db::Value::keyOrNull(idVendedor)},
        {QStringLiteral("comissao"), percentual}};
    // The insert tags the cheque 'CHERE', as typed by hand. The update leaves modulo and id_modulo
    // out, so a cheque that came from a sale, an order or a receipt keeps its origin; losing it
    // would cut the cheque off from the payment it made.
    db::Query grava(
        op == Operacao::Novo
            ? QStringLiteral(
                  "INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, data, bom_para, "
                  "id_banco, agencia, cc, valor, data_baixa, local_baixa, id_conta, situacao, "
                  "documento, numero, titular, observacoes, id_cliente, modulo, id_vendedor, "
                  "comissao) VALUES (:id_cheque_recebido, :codigo, :data, :bom_para, :id_banco, "
                  ":agencia, :cc, :valor, :data_baixa, :local_baixa, :id_conta, :situacao, "
                  ":documento, :numero, :titular, :observacoes, :id_cliente, 'CHERE', "
                  ":id_vendedor, :comissao)")
            : QStringLiteral(
                  "UPDATE cheques_recebidos SET codigo = :codigo, data = :data, bom_para = "
                  ":bom_para, id_banco = :id_banco, agencia = :agencia, cc = :cc, valor = :valor, "
                  "situacao = :situacao, data_baixa = :data_baixa, local_baixa = :local_baixa, "
                  "id_conta = :id_conta, documento = :documento, numero = :numero, titular = "
                  ":titular, observacoes = :observacoes, id_cliente = :id_cliente, id_vendedor = "
                  ":id_vendedor, comissao = :comissao WHERE id_cheque_recebido = "
                  ":id_cheque_recebido"),
        c);
    for (const auto& [nome, valor] : valores) grava.bind(nome, valor);
    grava.exec();

    if (geraComissao) {
        // Created after the cheque, whose key it carries. A cheque cleared in the same save has
        // its commission payable at once; an open one leaves it pending until the cheque is
        // cleared. The date is the cheque's own, not the clearing date.
        TdmComissoes::GeraComissao({.idVendedor = idVendedor,
                                    .data = ch.data,
                                    .valor = valorComissao,
                                    .modulo = dominio::Modulo::ChequeRecebido,
                                    .idModulo = id,
                                    .situacao = baixa ? dominio::SituacaoComissao::APagar
                                                      : dominio::SituacaoComissao::Pendente,
                                    .documento = ch.documento,
                                    .valorTotal = ch.valor},
                                   c);
    } else if (!situacaoComissao.isEmpty() && !paga) {
        // An unpaid commission follows the form: with a seller it takes the new seller, value,
        // document and date, and with the seller field emptied it is deleted. A paid one reaches
        // neither branch.
        if (idVendedor >= 1)
            TdmComissoes::AlterarComissao(id, kChere, idVendedor, valorComissao, ch.valor,
                                          ch.documento, ch.data, c);
        else
            TdmComissoes::ExcluirCancelar(TdmComissoes::GetIdComissao(id, kChere, c),
                                          QStringLiteral("Excluir"), c);
    }
    // A cleared cheque has paid its seller's share, whichever mode cleared it.
    if (baixa && idVendedor >= 1) TdmComissoes::LiberarComissao(id, kChere, c);
    // A finished order's share of its advances waited for a returned advance cheque: cleared,
    // the money is in.
    if (baixa && op != Operacao::Novo) {
        // The origin is read from the stored row because the form's data does not carry it. A new
        // cheque is left out of this step since the insert above tags it 'CHERE', never as an
        // order's.
        db::Query q(QStringLiteral("SELECT id_modulo FROM cheques_recebidos WHERE "
                                   "id_cheque_recebido = :id AND modulo = :modulo"),
                    c);
        q.bind(QStringLiteral("id"), id)
            .bind(QStringLiteral("modulo"), dominio::texto(dominio::Modulo::OrdemServico));
        // A cheque of another origin matches no row and gives a null, so nothing is released. For
        // an order's cheque the release goes by the order's key and tag, not the cheque's.
        if (const db::Value ordem = q.scalar(); !ordem.isNull())
            TdmComissoes::LiberarComissao(ordem.toInt(),
                                          dominio::texto(dominio::Modulo::OrdemServico), c);
    }

    switch (op) {
        case Operacao::Novo:
            GeraLog(QStringLiteral("Novo cheque recebido lançado, código:") + codigo);
            break;
        case Operacao::Alterar:
            GeraLog(cheque::TextoLog(QStringLiteral("Cheque recebido alterado, código"),
                                     codigoAntigo, ch.codigo, QStringLiteral(", novo ")));
            break;
        case Operacao::Baixar:
            GeraLog(cheque::TextoLog(QStringLiteral("Cheque recebido baixado, código"),
                                     codigoAntigo, ch.codigo, QStringLiteral(", novo ")));
            break;
    }
    return id;
}

// Marks the cheque as returned and, if it was cleared, takes the clearing back. The result tells
// three cases apart: empty for a cheque that was not cleared, a single blank for a cleared one
// with no money rows to name, and otherwise the words for what left the cash book or account.
QString TDmChequesRecebidos::ChequeVoltou(qint64 id, db::Connection& c) {
    const cheque::Atual a = cheque::MarcaVoltou(
        "cheques_recebidos", "id_cheque_recebido", id,
        QStringLiteral("Cheque recebido colocado na situação \"voltou\", código:"), c);
    // `a` holds the status from before the marking; read afresh from the table, the cheque would
    // no longer show as cleared and its clearing rows would stay behind.
    if (a.situacao != u"B") return {};
    // The bank took back what the clearing credited: the cheque is open money again.
    const QString dinheiro = finance::DinheiroDosLancamentos(kChere, id, c);
    // Deleted only after the text above was built from these rows. Both places are tried, as only
    // one of them holds the clearing.
    core::ExcluiLancamentosCaixa(kChere, id, c);
    core::ExcluiLancamentosContaModulo(kChere, id, c);
    db::Query::execute(QStringLiteral("UPDATE cheques_recebidos SET local_baixa = NULL, id_conta = "
                                      "NULL WHERE id_cheque_recebido = :id"),
                       {{QStringLiteral("id"), id}}, c);
    cheque::DesfazBaixa(
        "cheques_recebidos", "id_cheque_recebido", id,
        QStringLiteral("Baixa do cheque recebido desfeita, código:") + QString::number(a.codigo),
        c);
    // Its seller's share waits for the money again, as an open cheque's does; a share already
    // paid stays with its payment.
    db::Query::execute(QStringLiteral("UPDATE comissoes SET situacao = 'P' WHERE modulo = 'CHERE' "
                                      "AND id_modulo = :id AND situacao = 'A'"),
                       {{QStringLiteral("id"), id}}, c);
    // The blank keeps "was cleared, no money found" distinct from "was not cleared"; Voltou tests
    // for empty first and trims afterwards.
    return dinheiro.isEmpty() ? QStringLiteral(" ") : dinheiro;
}

// The tag is trimmed so that it compares equal to a plain literal even when the column returns it
// padded with blanks.
QString TDmChequesRecebidos::RetornaModulo(qint64 id, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT modulo FROM cheques_recebidos "
                               "WHERE id_cheque_recebido = :id_cheque_recebido"),
                c);
    q.bind(QStringLiteral("id_cheque_recebido"), id);
    return q.scalar().toString().trimmed();
}

namespace {

// The receipts a cheque of `che` made that still stand: those that keep its key, or one of the
// instalment it was written for before the key was kept.
const QString kRecebimentosDoCheque = QStringLiteral(
    "FROM recebimentos_contas_receber r WHERE che.modulo = 'CRECE' AND r.forma_pagamento = 'CHE' "
    "AND (r.id_lancamento = che.id_cheque_recebido OR (r.id_lancamento IS NULL AND "
    "r.id_conta_receber = che.id_modulo))");
// The advance a cheque of `che` paid, by its key or, written before, by its order, date and value.
const QString kAdiantamentoDoCheque = QStringLiteral(
    "FROM adiantamentos_ordens_servicos a WHERE che.modulo = 'OS' AND a.id_ordem_servicos = "
    "che.id_modulo AND a.forma_recebimento = 'CHE' AND (a.id_lancamento = "
    "che.id_cheque_recebido OR (a.id_lancamento IS NULL AND a.data = che.data AND a.valor = "
    "che.valor))");

}  // namespace

// Refuses only a returned cheque ("V") that paid instalments or an advance and of which no receipt
// or advance stands any more. An open cheque passes, and so does a returned one whose payment
// still stands. A cheque that paid a sale or an order directly also passes: its debt stays on the
// cheque, so clearing it later is how that money comes in.
QString TDmChequesRecebidos::RecusaBaixa(qint64 id, db::Connection& c) {
    // A cheque's state is its own status: one whose receipts were undone by the clerk, one by
    // one, is still good money to clear.
    db::Query q(QStringLiteral("SELECT che.modulo FROM cheques_recebidos che WHERE "
                               "che.id_cheque_recebido = :id AND che.situacao = 'V' AND "
                               "((che.modulo = 'CRECE' AND NOT "
                               "EXISTS (SELECT 1 %1)) OR (che.modulo = 'OS' AND NOT EXISTS "
                               "(SELECT 1 %2)))")
                    .arg(kRecebimentosDoCheque, kAdiantamentoDoCheque),
                c);
    q.bind(QStringLiteral("id"), id);
    q.exec();
    // No row means there is no reason to refuse, which includes a key that matches no cheque.
    if (!q.next()) return {};
    // The tag picks the advice: an undone advance is charged again by its service order, undone
    // receipts leave their instalments open in Contas a Receber.
    if (q.value(0).toString().trimmed() == u"OS")
        return QStringLiteral(
            "Esse cheque voltou e o adiantamento pago com ele foi desfeito: a ordem de serviços "
            "volta a cobrar esse valor. Ele não pode ser baixado nem reaberto; quando o cliente "
            "pagar, registre um novo adiantamento ou receba na finalização da ordem de serviços.");
    return QStringLiteral(
        "Esse cheque voltou e o recebimento feito com ele foi desfeito: as contas que ele pagou "
        "estão em aberto em Contas a Receber. Ele não pode ser baixado nem reaberto; quando o "
        "cliente pagar, receba as contas novamente em Contas a Receber.");
}

namespace {

// What a cheque paid, as its tag and the rows it names say.
struct Origem {
    // Tag and status of the cheque itself, trimmed when read so that the plain comparisons below
    // work.
    QString modulo, situacao;
    db::Currency valor;
    QString venda, situacaoVenda;  // the sale it paid, for a sale's tag
    QString ordem, situacaoOrdem;  // the service order it or its advance paid
    QString lancamentos;           // the instalments whose receipts by it stand: "1, 2"
    QString parcela;               // the instalment it was written for
    bool adiantamento = false;     // the advance it paid stands
    bool deVenda() const { return dominio::dePagamento(modulo, "vendas"); }
    bool deOrdem() const { return dominio::dePagamento(modulo, "ordens_servicos"); }
    // Tested apart from the order's payment tags because an advance counts as a payment only while
    // its own row stands, not merely while the order does.
    bool deAdiantamento() const { return modulo == u"OS"; }
};

// Reads in one query everything the refusals and warnings need, and gives nothing when the cheque
// does not exist. What id_modulo points to depends on the tag, so each join tests the tag as well
// as the key: otherwise a sale's cheque with id_modulo 12 would also pick up service order 12. The
// document's texts stay empty when the tag or the document does not match.
std::optional<Origem> leOrigem(qint64 id, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT che.modulo, che.valor, v.codigo, v.situacao, os.codigo, "
                               "os.situacao, (SELECT LIST(DISTINCT p.lancamento, ', ') FROM "
                               "contas_receber p WHERE p.id_conta_receber IN (SELECT "
                               "r.id_conta_receber %1)), (SELECT p.lancamento FROM contas_receber "
                               "p WHERE che.modulo = 'CRECE' AND p.id_conta_receber = "
                               "che.id_modulo), (SELECT COUNT(*) %2), che.situacao FROM "
                               "cheques_recebidos che "
                               "LEFT JOIN vendas v ON (che.modulo IN (%3) AND v.id_venda = "
                               "che.id_modulo) LEFT JOIN ordens_servicos os ON (che.modulo IN "
                               "(%4) AND os.id_ordem_servicos = che.id_modulo) WHERE "
                               "che.id_cheque_recebido = :id")
                    .arg(kRecebimentosDoCheque, kAdiantamentoDoCheque,
                         dominio::listaSql(dominio::modulosPagamento("vendas")),
                         dominio::listaSql(dominio::modulosOrdemServico())),
                c);
    q.bind(QStringLiteral("id"), id);
    q.exec();
    if (!q.next()) return std::nullopt;
    // The columns are read by position: the cheque's status comes last, at 9, after the count of
    // standing advances at 8. A column inserted in the middle of the SELECT shifts every number
    // after it.
    return Origem{.modulo = q.value(0).toString().trimmed(),
                  .situacao = q.value(9).toString().trimmed(),
                  .valor = q.value(1).toCurrency(),
                  .venda = q.value(2).toString(),
                  .situacaoVenda = q.value(3).toString().trimmed(),
                  .ordem = q.value(4).toString(),
                  .situacaoOrdem = q.value(5).toString().trimmed(),
                  .lancamentos = q.value(6).toString(),
                  .parcela = q.value(7).toString(),
                  .adiantamento = q.value(8).toInt() > 0};
}

// The comma from the joined list decides the plural: "3" gives "lançamento 3", while "1, 2" gives
// "lançamentos 1, 2".
QString lancamentosTexto(const QString& lancamentos) {
    return (lancamentos.contains(QLatin1Char(',')) ? QStringLiteral("lançamentos ")
                                                   : QStringLiteral("lançamento ")) +
           lancamentos;
}

// The payment of a finished sale or service order (or of its advance) the cheque made:
// "R$ 40,00 da venda de código 504" and the document as the clerk undoes it ("a venda").
struct PagouFinalizado {
    QString pagou, documento;
};

// Gives a result only for a document that is finished, since from then on the cheque is what
// carries the debt. Instalments are left out: undoing their receipts opens them again, so nothing
// is lost with the cheque.
std::optional<PagouFinalizado> pagouFinalizado(const Origem& o) {
    const QString finalizado = dominio::texto(dominio::SituacaoDocumento::Finalizado);
    const QString valor = report::currencyText(o.valor);
    if (o.deVenda() && o.situacaoVenda == finalizado)
        return PagouFinalizado{QStringLiteral("%1 da venda de código %2").arg(valor, o.venda),
                               QStringLiteral("a venda")};
    const QString ordem = QStringLiteral("a ordem de serviços");
    if (o.deOrdem() && o.situacaoOrdem == finalizado)
        return PagouFinalizado{
            QStringLiteral("%1 da ordem de serviços de código %2").arg(valor, o.ordem), ordem};
    // The order being finished is not enough here: an advance already undone is no longer paid by
    // this cheque.
    if (o.deAdiantamento() && o.adiantamento && o.situacaoOrdem == finalizado)
        return PagouFinalizado{
            QStringLiteral("o adiantamento de %1 da ordem de serviços de código %2")
                .arg(valor, o.ordem),
            ordem};
    return std::nullopt;
}

// A finished sale or service order the cheque paid, whose debt the returned cheque now holds;
// empty otherwise.
QString dividaNoCheque(qint64 id, db::Connection& c) {
    const std::optional<Origem> o = leOrigem(id, c);
    const std::optional<PagouFinalizado> f = o ? pagouFinalizado(*o) : std::nullopt;
    if (!f) return {};
    return QStringLiteral(
               "Esse cheque pagou %1, já finalizada: esse valor fica a receber pelo cheque que "
               "voltou, em Cheques Recebidos.")
        .arg(f->pagou);
}

// The one cheque of several instalments the clerk cleared, whose money the program told was in
// the cash book or an account: undone from the list, its clearing goes, though that money came in.
struct DeVariasBaixado {
    QString nome;   // as its list shows it
    QString conta;  // the account's nickname; empty: the cash book
    db::Currency valor;
    QString lugar() const {
        return conta.isEmpty() ? QStringLiteral("no caixa") : QStringLiteral("na conta ") + conta;
    }
};

// A cheque written for a single instalment carries its key in id_modulo; one that paid several at
// once has NULL or 0 there, and that is the test used. It must also be cleared, and its clearing
// rows must still show money, or the result is empty.
std::optional<DeVariasBaixado> deVariasBaixado(qint64 id, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT numero, codigo FROM cheques_recebidos WHERE "
                               "id_cheque_recebido = :id AND situacao = 'B' AND modulo = 'CRECE' "
                               "AND COALESCE(id_modulo, 0) = 0"),
                c);
    q.bind(QStringLiteral("id"), id);
    q.exec();
    if (!q.next()) return std::nullopt;
    DeVariasBaixado b{
        .nome = finance::NomeChequeRecebido(q.value(0).toString(), q.value(1).toString())};
    q.close();
    const finance::DinheiroDasLinhas d = finance::LeDinheiroDasLinhas(kChere, {id}, c);
    // The cash book is looked at first and leaves `conta` empty, which is the sign lugar() and
    // abaixo() go by.
    if (d.caixa > db::Currency()) {
        b.valor = d.caixa;
        return b;
    }
    // Takes the first account with a positive amount; accounts at zero or below would give a
    // meaningless "short by" sentence.
    for (const auto& [conta, valor] : d.contas)
        if (valor > db::Currency()) {
            b.conta = conta;
            b.valor = valor;
            return b;
        }
    return std::nullopt;
}

// What the program then reads less than the place holds: "o saldo do caixa no programa fica
// R$ 150,00 abaixo do dinheiro da gaveta" (`fica`: "fica" or "ficará").
QString abaixo(const DeVariasBaixado& b, const QString& fica) {
    const QString valor = report::currencyText(b.valor);
    if (b.conta.isEmpty())
        return QStringLiteral("o saldo do caixa no programa %1 %2 abaixo do dinheiro da gaveta")
            .arg(fica, valor);
    // The three places are filled by a single arg call, so an account nickname that happens to
    // contain "%2" stays plain text; chained calls would replace it. For the nickname "Principal"
    // and 150.00: "o saldo da conta Principal no programa ficará R$ 150,00 abaixo do saldo do
    // banco".
    return QStringLiteral("o saldo da conta %1 no programa %2 %3 abaixo do saldo do banco")
        .arg(b.conta, fica, valor);
}

// The question's words before cancelling or deleting it (`feito`: "cancelado", "excluído").
QString avisoBaixado(qint64 id, const QString& feito, db::Connection& c) {
    // Empty for a cheque of any other kind, so the two warnings below can call it without testing
    // the cheque first.
    const std::optional<DeVariasBaixado> b = deVariasBaixado(id, c);
    if (!b) return {};
    return QStringLiteral(
               "O cheque recebido %1, que pagou contas a receber de uma vez, já foi baixado e "
               "esse dinheiro está %2: %3, %4.")
        .arg(b->nome, b->lugar(), feito, abaixo(*b, QStringLiteral("ficará")));
}

}  // namespace

// Names the payment and the place where it is undone, choosing by the cheque's tag. A payment
// binds the value only while it stands: receipts that exist, a sale or order that is not
// cancelled, an advance whose row is there and whose order is not cancelled. Grava asks this on
// every change but refuses only when the amount differs.
QString TDmChequesRecebidos::RecusaValor(qint64 id, db::Connection& c) {
    const std::optional<Origem> o = leOrigem(id, c);
    if (!o) return {};
    const QString cancelado = dominio::texto(dominio::SituacaoDocumento::Cancelado);
    QString pagou, onde;
    // The list holds only instalments with standing receipts by this cheque, so an empty one means
    // they were all undone and the value is free again.
    if (o->modulo == u"CRECE" && !o->lancamentos.isEmpty()) {
        pagou = QStringLiteral("contas a receber (%1)").arg(lancamentosTexto(o->lancamentos));
        // The one cheque of several instalments stays until none of its receipts does.
        onde = o->parcela.isEmpty()
                   ? QStringLiteral(
                         "exclua antes o recebimento de cada um em Contas a Receber, \"Excluir "
                         "Recebimentos\": cada conta volta a ficar em aberto e o cheque fica "
                         "aqui, até não pagar mais nenhuma")
                   : QStringLiteral(
                         "exclua o recebimento em Contas a Receber, \"Excluir Recebimentos\": o "
                         "cheque é excluído junto e a conta volta a ficar em aberto");
    } else if (o->deVenda() && !o->venda.isEmpty() && o->situacaoVenda != cancelado) {
        pagou = QStringLiteral("a venda de código ") + o->venda;
        onde = QStringLiteral("cancele ou exclua a venda: o cheque é cancelado ou excluído junto");
    } else if (o->deOrdem() && !o->ordem.isEmpty() && o->situacaoOrdem != cancelado) {
        pagou = QStringLiteral("a ordem de serviços de código ") + o->ordem;
        onde = QStringLiteral(
            "cancele ou exclua a ordem de serviços: o cheque é cancelado ou excluído junto");
    } else if (o->deAdiantamento() && !o->ordem.isEmpty() && o->situacaoOrdem != cancelado &&
               o->adiantamento) {
        pagou = QStringLiteral("um adiantamento da ordem de serviços de código ") + o->ordem;
        onde = QStringLiteral(
            "exclua o adiantamento em \"Registrar Adiantamento\" da ordem de serviços: o "
            "cheque é excluído junto");
    } else {
        // Also the way out for a cheque typed by hand, which paid no document, and for one whose
        // sale or order was cancelled.
        return {};
    }
    return QStringLiteral("Esse cheque pagou %1. Para mudar o seu valor, %2.").arg(pagou, onde);
}

// Lets only a cheque tagged "CHERE" have a commission of its own. Unlike RecusaValor it does not
// ask whether the payment still stands: the tag alone is enough to refuse, and the rest only finds
// the words. Grava calls it just when a change would create a commission.
QString TDmChequesRecebidos::RecusaComissao(qint64 id, db::Connection& c) {
    const std::optional<Origem> o = leOrigem(id, c);
    if (!o || o->modulo == kChere) return {};
    QString pagou, dono;
    if (o->modulo == u"CRECE") {
        // With no receipt standing, the instalment the cheque was written for is named instead; a
        // cheque of several instalments has none, and the general wording is used.
        const QString lancamentos = o->lancamentos.isEmpty() ? o->parcela : o->lancamentos;
        const bool varios = lancamentos.contains(QLatin1Char(','));
        pagou = lancamentos.isEmpty()
                    ? QStringLiteral("contas a receber")
                    : QStringLiteral("contas a receber (%1)").arg(lancamentosTexto(lancamentos));
        // The owner agrees in number with the list: "1, 2" gives "dos lançamentos", "3" gives "do
        // lançamento". An unknown list is worded as several.
        dono = varios || lancamentos.isEmpty() ? QStringLiteral("dos lançamentos")
                                               : QStringLiteral("do lançamento");
    } else if (o->deVenda() && !o->venda.isEmpty()) {
        pagou = QStringLiteral("a venda de código ") + o->venda;
        dono = QStringLiteral("da venda");
    } else if ((o->deOrdem() || o->deAdiantamento()) && !o->ordem.isEmpty()) {
        pagou = (o->deAdiantamento() ? QStringLiteral("um adiantamento da ordem de serviços de "
                                                      "código ")
                                     : QStringLiteral("a ordem de serviços de código ")) +
                o->ordem;
        dono = QStringLiteral("da ordem de serviços");
    } else {
        // Reached when the tag names a document that was not found or is of a kind not covered
        // above; the refusal still holds, only without a code.
        pagou = QStringLiteral("um documento");
        dono = QStringLiteral("do documento");
    }
    return QStringLiteral(
               "Esse cheque pagou %1; a comissão desse valor é a %2, e uma comissão no cheque "
               "seria contada duas vezes. Deixe o vendedor/funcionário e a comissão do cheque em "
               "branco.")
        .arg(pagou, dono);
}

// Undoes the receipts the cheque made and then, if a handler was installed, the advance it paid.
// An empty result tells Voltou that there is nothing to report as undone, so it looks for a
// finished document whose debt the cheque now holds.
QString TDmChequesRecebidos::DesfazPago(qint64 id, db::Connection& c) {
    QString aviso = recebimento::DesfazCheque(id, c);
    // An empty std::function tests false, so with no handler installed this step is skipped rather
    // than throwing on the call.
    if (const auto& adiantamento = desfazAdiantamento()) aviso += adiantamento(id, c);
    return aviso.trimmed();
}

// The whole return as the clerk asks for it: check the status, undo what was paid, mark the
// cheque, then compose the message. ChequeVoltou alone would leave the payments standing.
QString TDmChequesRecebidos::Voltou(qint64 id, db::Connection& c) {
    // Refused as the cheque now is, before anything it paid is undone, and also when what it
    // paid was undone with it at another workstation meanwhile.
    const auto confere = [&] {
        cheque::ConfereVoltou("cheques_recebidos", "id_cheque_recebido", id, c);
    };
    confere();
    // What it paid first (the advance's order, the instalments and their receipts), then the
    // cheque, as every reversal takes its rows. The service orders' hook held the order of an
    // advance: its status read after is the one a finishing at another workstation committed.
    QString desfeito;
    try {
        desfeito = DesfazPago(id, c);
    } catch (const core::Recusa&) {
        // If the cheque changed meanwhile, this check throws and its message about the status
        // replaces the one from the undoing. If the cheque is still as it was, the original
        // refusal goes on unchanged.
        confere();
        throw;
    }
    const QString baixa = ChequeVoltou(id, c);
    // When something was undone, the debt is back on the instalments or the order and that text is
    // used. Otherwise the cheque may have paid a finished document, and then the debt stays on the
    // cheque.
    QString depois = desfeito.isEmpty() ? dividaNoCheque(id, c) : desfeito;
    // A cheque that was not cleared moved no money in the cash book or account, so the message is
    // just what is owed now, possibly empty.
    if (baixa.isEmpty()) return depois;
    // Whatever it paid, the returned cheque is what its value is owed by now.
    if (depois.isEmpty())
        depois = QStringLiteral(
            "Esse valor fica a receber pelo cheque que voltou, em Cheques Recebidos.");
    return cheque::BaixaDesfeita(baixa.trimmed(), depois);
}

// Builds the question's warning from up to three parts: the debt that is written off, the cleared
// money the program will no longer show, and the commission payment that goes along. It changes
// nothing; ExcluiCancelaDaLista does the work and words its own result.
QString TDmChequesRecebidos::AvisoCancelar(qint64 id, db::Connection& c) {
    const std::optional<Origem> o = leOrigem(id, c);
    const std::optional<PagouFinalizado> f = o ? pagouFinalizado(*o) : std::nullopt;
    QString aviso;
    // Only a returned cheque gets this warning: for an open or cleared one that paid a finished
    // document the cancelling is refused later, so there is nothing to write off.
    if (f && o->situacao == u"V")
        aviso = QStringLiteral(
                    "Esse cheque voltou e fica a receber por %1, já finalizada: se for cancelado, "
                    "esse valor deixa de ser cobrado e não há como desfazer.")
                    .arg(f->pagou);
    aviso = core::Frases({aviso, avisoBaixado(id, QStringLiteral("cancelado"), c)});
    // Its commission goes with it, and a paid one takes its payment to the seller along.
    if (o && o->situacao != u"C")
        aviso = core::Frases({aviso, TdmComissoes::AvisoPagamento(id, kChere, c)});
    return aviso;
}

// Needs no word about a written-off debt: ExcluiCancelaDaLista refuses to delete a cheque that
// paid a finished document, even a returned one.
QString TDmChequesRecebidos::AvisoExcluir(qint64 id, db::Connection& c) {
    return avisoBaixado(id, QStringLiteral("excluído"), c);
}

// Runs the list's command in order: refuse or prepare the note, read the cleared money, undo the
// payments, then remove the cheque with its clearing and commission. The returned text tells the
// clerk what was undone and what was written off; the warning about cleared money goes out as a
// note and a log line instead.
QString TDmChequesRecebidos::ExcluiCancelaDaLista(qint64 id, const QString& operacao,
                                                  db::Connection& c) {
    const bool cancelar = operacao == QLatin1String("Cancelar");
    QString nota;
    const std::optional<Origem> o = leOrigem(id, c);
    if (const std::optional<PagouFinalizado> f = o ? pagouFinalizado(*o) : std::nullopt;
        f && o->situacao != u"C") {
        // Returned, it is what the value is owed by; cancelling it writes that off, said so.
        if (cancelar && o->situacao == u"V") {
            nota = QStringLiteral(
                       "Esse cheque voltou e ficava a receber por %1, já finalizada: cancelado, "
                       "esse valor deixa de ser cobrado.")
                       .arg(f->pagou);
        } else {
            // Covers cancelling an open or cleared cheque and deleting one in any status but
            // cancelled, a returned one included, since either would drop the value from what is
            // charged while the sale or order stays finished.
            QString r =
                QStringLiteral(
                    "Esse cheque pagou %1, já finalizada: %2, esse valor deixaria de ser "
                    "cobrado. Para desfazer o pagamento, cancele ou exclua %3: o cheque "
                    "é cancelado ou excluído junto.")
                    .arg(f->pagou,
                         cancelar ? QStringLiteral("cancelado") : QStringLiteral("excluído"),
                         f->documento);
            // Offered only while the return can still be recorded; a cheque already returned gets
            // the refusal without this hint.
            if (o->situacao == u"A" || o->situacao == u"B")
                r += QStringLiteral(
                    " Se ele voltou, use \"Cheque Voltou\": o valor fica a receber pelo "
                    "cheque.");
            // Thrown before anything is undone, so a refusal leaves the payments and the cheque as
            // they were.
            throw core::Recusa(r);
        }
    }
    // Read before its clearing rows go.
    const std::optional<DeVariasBaixado> baixado = deVariasBaixado(id, c);
    // The payments go before the cheque, the same order Voltou uses; keeping one order for both
    // means the two commands take their rows alike.
    const QString desfeito = DesfazPago(id, c);
    ExcluirCancelarChequesRecebidos(id, operacao, c);
    if (baixado) {
        // After the clearing's own words, which say what left the program's cash book or account.
        const QString gap =
            QStringLiteral(
                "O cheque recebido %1, que pagou contas a receber de uma vez, foi %2, mas ele já "
                "tinha sido baixado e esse dinheiro está %3: %4.")
                .arg(baixado->nome,
                     cancelar ? QStringLiteral("cancelado") : QStringLiteral("excluído"),
                     baixado->lugar(), abaixo(*baixado, QStringLiteral("fica")));
        // Written twice on purpose: the note reaches the clerk, while the log keeps the reason why
        // the program's balance reads lower than the money actually held.
        core::Anota(gap, c);
        GeraLog(gap, c);
    }
    return core::Frases({desfeito, nota});
}

// The slot through which the service orders' code supplies the undoing of an advance, so that this
// code need not call it by name. Returned by reference, it is both set and read here. Being built
// at the first call, it can be filled while other units are still initialising their globals.
std::function<QString(qint64, db::Connection&)>& TDmChequesRecebidos::desfazAdiantamento() {
    static std::function<QString(qint64, db::Connection&)> f;
    return f;
}

// Refuses by the tag alone, whatever the status of the sale or order: such a cheque is to be
// removed together with its document. The joins only fetch the code for the message, so a document
// that is not found still refuses, with the code left blank. A missing cheque or a tag outside
// both lists returns empty.
QString TDmChequesRecebidos::RecusaExclusao(qint64 id, db::Connection& c) {
    // A cheque a sale's or order's form left (a declared cheque form's too) goes with them.
    db::Query q(QStringLiteral("SELECT che.modulo, v.codigo, os.codigo FROM cheques_recebidos che "
                               "LEFT JOIN vendas v ON (che.modulo IN (%1) AND v.id_venda = "
                               "che.id_modulo) LEFT JOIN ordens_servicos os ON (che.modulo IN "
                               "(%2) AND os.id_ordem_servicos = che.id_modulo) "
                               "WHERE che.id_cheque_recebido = :id")
                    .arg(dominio::listaSql(dominio::modulosPagamento("vendas")),
                         dominio::listaSql(dominio::modulosPagamento("ordens_servicos"))),
                c);
    q.bind(QStringLiteral("id"), id);
    q.exec();
    if (!q.next()) return {};
    const QString modulo = q.value(0).toString().trimmed();
    if (dominio::dePagamento(modulo, "vendas"))
        return QStringLiteral("O cheque foi gerado através da venda de código ") +
               q.value(1).toString() +
               QStringLiteral(
                   " você poderá excluir o cheque excluindo a venda, ao excluir a "
                   "venda todos os cheques vinculados a essa venda também serão "
                   "excluído. ");
    if (dominio::dePagamento(modulo, "ordens_servicos"))
        return QStringLiteral("O cheque foi gerado através da ordem de serviços de código ") +
               q.value(2).toString() +
               QStringLiteral(
                   " você poderá excluir o cheque excluindo a ordem de serviços, ao "
                   "excluir a ordem de serviços todos os cheques vinculados a essa "
                   "ordem de serviços também serão excluído.");
    return {};
}

// The list is created on the first call and kept for the rest of the program, so every caller
// shares one data set along with its current rows and position. The column names must match what
// the list's query returns; the second text of each pair is the caption.
db::DataSet& TDmChequesRecebidos::CdsChequesRecebidos() {
    static auto* ds = cheque::NovaLista(
        QStringLiteral("ID_CHEQUE_RECEBIDO"),
        {{QStringLiteral("NUMERO"), QStringLiteral("Nro.Cheque")},
         {QStringLiteral("TITULAR"), QStringLiteral("Titular")},
         {QStringLiteral("CODCLI"), QStringLiteral("Cód.Cliente")},
         {QStringLiteral("NOMECLI"), QStringLiteral("Nome/Razão Social do Cliente")},
         {QStringLiteral("NOMEBANCO"), QStringLiteral("Banco")},
         {QStringLiteral("AGENCIA"), QStringLiteral("Agência")},
         {QStringLiteral("CC"), QStringLiteral("Conta")}});
    return *ds;
}

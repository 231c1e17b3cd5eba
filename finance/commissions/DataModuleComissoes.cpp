/*
 * Keeps the commissions owed to sellers and employees through their life: a commission is inserted
 * owed ("A") or pending ("P"), becomes paid ("Q") or cancelled ("C"), and goes back to "A" when
 * the cheque that paid it is undone. Money goes out through TdmPagamentosVendedores, whose payment
 * rows point back with module 'COMIS' and the commission's key; undoing follows that link the
 * other way. Paying, changing, reopening and removing first read the commission WITH LOCK, then
 * decide from the locked row. No transaction begins or ends here: the work runs on the connection
 * passed in, so after an exception the caller has to roll back what was already written.
 */
#include "finance/commissions/DataModuleComissoes.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "core/Anotacoes.h"
#include "core/Identificadores.h"
#include "core/Recusa.h"
#include "core/usuarios/Log.h"
#include "finance/ErroFinanceiro.h"
#include "finance/Estornos.h"
#include "finance/Travas.h"
#include "finance/commissions/DataModulePagamentosVendedores.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"

using T = db::Value::Type;

namespace {

struct Vendedor {
    QString codigo, nome;
};

// A seller who is not found gives two empty texts, not an error. Callers join them as code/name,
// so code "12" and name "Ana" read "12/Ana", and a missing seller reads just "/".
Vendedor vendedor(qint64 idVendedor, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT codigo, nome FROM vendedores WHERE id_vendedor = :id"), c);
    q.bind(QStringLiteral("id"), idVendedor);
    q.exec();
    Vendedor v;
    if (q.next()) {
        v.codigo = q.value(0).toString();
        v.nome = q.value(1).toString();
    }
    q.close();
    return v;
}

// The issued cheque that made seller payment `idPagamento`, which deleting the payment deletes;
// 0 for a payment made otherwise.
qint64 chequeDoPagamento(qint64 idPagamento, db::Connection& c) {
    // A payment written before it kept its cheque's key finds the cheque by its own key.
    db::Query q(
        QStringLiteral("SELECT ch.id_cheque_emitido FROM pagamentos_vendedores p JOIN "
                       "cheques_emitidos ch ON (ch.id_cheque_emitido = p.id_cheque_emitido OR "
                       "(p.id_cheque_emitido IS NULL AND ch.modulo = 'PAGVE' AND ch.id_modulo = "
                       "p.id_pagamento_vendedor)) WHERE p.id_pagamento_vendedor = :id AND "
                       "p.forma_pagamento = 'CHE'"),
        c);
    // The join is an inner one, so a payment marked 'CHE' whose cheque cannot be found also ends
    // as 0. AvisoPagamentoDaComissao has a sentence of its own for that case.
    q.bind(QStringLiteral("id"), idPagamento);
    return q.scalar().toInt();
}

// That cheque when the bank has already cleared it: its clearing debit goes with it, so the
// account in the program then holds what the bank paid to the seller.
std::optional<finance::ChequeCompensado> chequeCompensado(qint64 idCheque, db::Connection& c) {
    // Callers pass the result of chequeDoPagamento straight in, where 0 means no cheque, so that
    // value must end here as "not cleared".
    if (idCheque <= 0) return std::nullopt;
    return finance::ChequeEmitidoCompensado(idCheque, c);
}

// Who holds the money the account in the program still counts.
QString saldoAcimaDoBanco(const finance::ChequeCompensado& ch, const QString& fica) {
    // `fica` is the verb put into the sentence, in the tense of the caller: "fica" once the
    // payment is undone, "ficará" in the warning shown before.
    return QStringLiteral("esse dinheiro está com o vendedor/funcionário: ") +
           finance::SaldoAcimaDoBanco(ch, fica);
}

// A commission's document as the lists of several name it: "da venda 3", "da ordem de serviços
// 1", "do documento 7".
QString doDocumento(const QString& modulo, const QString& documento) {
    // The article is picked from the first word Documentos writes: "documento" is masculine and
    // takes "do", "venda" and "ordem" are feminine and take "da". Rewording the kinds in
    // Documentos can therefore break the grammar here.
    const QString nome = TdmComissoes::Documentos({{modulo.trimmed(), documento.trimmed()}});
    return (nome.startsWith(QLatin1String("documento")) ? QStringLiteral("do ")
                                                        : QStringLiteral("da ")) +
           nome;
}

// The paid commissions among `ids` owed ("A") again; their documents, each once.
std::vector<TdmComissoes::DocumentoComissao> Reabre(const std::vector<qint64>& ids,
                                                    db::Connection& c) {
    // Documents are gathered in the order their commissions are first met, which is the order the
    // final sentence names them in.
    std::vector<TdmComissoes::DocumentoComissao> documentos;
    for (const qint64 id : ids) {
        db::Query le(QStringLiteral("SELECT modulo, documento FROM comissoes WHERE id_comissao = "
                                    ":id AND situacao = 'Q' WITH LOCK"),
                     c);
        le.bind(QStringLiteral("id"), id);
        // A commission deleted meanwhile, or no longer paid, is passed over: it is neither changed
        // nor named in the result.
        if (!finance::LeTravado(le)) continue;
        // Trimmed before the comparison below, so that padding from the database does not make one
        // document look like two.
        const TdmComissoes::DocumentoComissao documento{le.value(0).toString().trimmed(),
                                                        le.value(1).toString().trimmed()};
        le.close();
        db::Query::execute(QStringLiteral("UPDATE comissoes SET situacao = 'A', data_pagamento = "
                                          "NULL WHERE id_comissao = :id"),
                           {{QStringLiteral("id"), id}}, c);
        // Two commissions on the same sale are both reopened, but their sale is returned once.
        if (std::find(documentos.begin(), documentos.end(), documento) == documentos.end())
            documentos.push_back(documento);
    }
    return documentos;
}

// The cheque that paid the commission, held before the commission's row: a cheque returned on
// another workstation takes its commissions after the cheque too, so neither holds what the
// other waits for.
void TravaChequeDaComissao(qint64 idComissao, db::Connection& c) {
    // This first read takes no lock; it only finds which cheque to hold. It has to run while the
    // payment row still exists, since that row is the link between commission and cheque.
    db::Query cheque(QStringLiteral("SELECT che.id_cheque_emitido FROM pagamentos_vendedores pv "
                                    "JOIN cheques_emitidos che ON che.id_cheque_emitido = "
                                    "pv.id_cheque_emitido WHERE pv.modulo = 'COMIS' AND "
                                    "pv.id_modulo = :id_comissao"),
                     c);
    cheque.bind(QStringLiteral("id_comissao"), idComissao);
    const db::Value id = cheque.scalar();
    // Not paid, or not paid by a cheque whose key the payment keeps: there is nothing to hold.
    if (id.isNull()) return;
    db::Query trava(QStringLiteral("SELECT situacao FROM cheques_emitidos WHERE "
                                   "id_cheque_emitido = :id WITH LOCK"),
                    c);
    trava.bind(QStringLiteral("id"), id);
    // The row is fetched only for its lock, which WITH LOCK takes as the row is read. The status
    // itself is not used, but dropping next() could leave the cheque unlocked.
    trava.exec();
    trava.next();
    trava.close();
}

// The one cheque of several commissions stays when one of them is undone: what it still pays.
void ChequeDeVariasFica(qint64 idCheque, db::Connection& c) {
    // Has to run after the undone payment was deleted, because it adds up the payments still tied
    // to the cheque. If a cheque of 300.00 paid 100.00, 120.00 and 80.00 and the last is undone,
    // the two rows left give 220.00 as the amount still covered.
    db::Query q(QStringLiteral("SELECT p.valor, com.modulo, TRIM(com.documento) FROM "
                               "pagamentos_vendedores p JOIN comissoes com ON com.id_comissao = "
                               "p.id_modulo WHERE p.modulo = 'COMIS' AND p.id_cheque_emitido = "
                               ":id ORDER BY com.documento"),
                c);
    q.bind(QStringLiteral("id"), idCheque);
    q.exec();
    db::Currency coberto;
    std::vector<TdmComissoes::DocumentoComissao> documentos;
    while (q.next()) {
        coberto += q.value(0).toCurrency();
        documentos.emplace_back(q.value(1).toString().trimmed(), q.value(2).toString());
    }
    q.close();
    finance::AnotaChequeQueFica(idCheque,
                                {.pagou = QStringLiteral("essa comissão junto com outras"),
                                 .quem = QStringLiteral("vendedor/funcionário"),
                                 .onde = QStringLiteral("em Comissões de Vendedores/Funcionários"),
                                 .coberto = coberto,
                                 .itens = TdmComissoes::Documentos(documentos)},
                                c);
}

// The status of issued cheque `idCheque` when it is the one cheque of several commissions (key
// 0); empty otherwise.
QString situacaoDoChequeDeVarias(qint64 idCheque, db::Connection& c) {
    // The answer serves as a test as well as a status: a cheque made for a single payment has its
    // id_modulo filled, matches no row and gives an empty text. COALESCE makes a null key count as
    // 0.
    db::Query q(QStringLiteral("SELECT situacao FROM cheques_emitidos WHERE id_cheque_emitido = "
                               ":id AND COALESCE(id_modulo, 0) = 0"),
                c);
    q.bind(QStringLiteral("id"), idCheque);
    return q.scalar().toString().trimmed();
}

}  // namespace

// Ends after the join with a trailing blank and no WHERE, so that each use can append its own
// filter. The outer join keeps a commission in the list when its seller is not found, with code
// and name null. The CAST to nine characters fits the longest texts, "Em Aberto", "Cancelada"; a
// longer status text would need a wider one.
const QString TdmComissoes::kSqlLista = QStringLiteral(
    "SELECT com.id_comissao, com.data, com.data_pagamento, com.valor, com.situacao, "
    "com.documento, com.valor_total, CAST(CASE com.situacao WHEN 'A' THEN 'Em Aberto' "
    "WHEN 'P' THEN 'Pendente' WHEN 'Q' THEN 'Paga' WHEN 'C' THEN 'Cancelada' END "
    "AS CHAR(9)) AS situacao_extenso, ven.codigo AS codigo_vendedor, "
    "ven.nome AS nome_vendedor FROM comissoes com LEFT OUTER JOIN vendedores ven "
    "ON (com.id_vendedor = ven.id_vendedor) ");

TdmComissoes::TdmComissoes(QObject* parent) : QObject(parent), CdsComissoes(new db::DataSet(this)) {
    // A filter meant to match no commission: the list has its columns from the start, and rows
    // come only once another filter replaces this one.
    CdsComissoes->setCommandText(kSqlLista + QStringLiteral("WHERE com.id_comissao = -1"));
    CdsComissoes->setKeyFields({QStringLiteral("ID_COMISSAO")});
    CdsComissoes->setLabels(
        {{QStringLiteral("DATA"), QStringLiteral("Data Emissão")},
         {QStringLiteral("DATA_PAGAMENTO"), QStringLiteral("Data do Pagamento")},
         {QStringLiteral("VALOR"), QStringLiteral("Comissão(R$)")},
         {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento")},
         {QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor Total")},
         {QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Situação")},
         {QStringLiteral("CODIGO_VENDEDOR"), QStringLiteral("Cód.Vendedor")},
         {QStringLiteral("NOME_VENDEDOR"), QStringLiteral("Nome do Vendedor")}});
    CdsComissoes->def(QStringLiteral("VALOR")).currency = true;
    CdsComissoes->def(QStringLiteral("VALOR_TOTAL")).currency = true;
    // The percentage is worked out from the two amounts of the row and is not stored: a commission
    // of 50.00 on a total of 1000.00 gives 50.00 * 100 / 1000.00 = 5. Multiplying first means that
    // rounding falls on the percentage itself and is not made a hundred times larger afterwards.
    CdsComissoes
        ->addCalculated(QStringLiteral("PORCENTAGEM_COMISSAO"), T::Currency,
                        QStringLiteral("Comissão(%)"),
                        [](const db::RowRef& r) {
                            const db::Currency base = r[QStringLiteral("VALOR_TOTAL")].toCurrency();
                            // A commission with no total, or a total of zero, shows 0 %, since the
                            // division below needs a base other than zero.
                            if (base.isZero()) return db::Value(db::Currency());
                            return db::Value(db::Currency::div(
                                r[QStringLiteral("VALOR")].toCurrency() * 100, base));
                        })
        .displayFormat = QStringLiteral("#0.0000 %");
    // Each opening goes back to the default order, so a sort chosen on an earlier listing does not
    // carry over to the next one.
    CdsComissoes->setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });
}

TdmComissoes& DmComissoes() {
    // Never freed: it lives as long as the program, like every data module.
    static TdmComissoes* dm = new TdmComissoes;
    return *dm;
}

// Writes the values as given, with no check of its own: the caller decides whether the commission
// starts owed or pending. The payment date is left out of the insert because PagaComissao sets it.
// The key is taken on the same connection as the insert, so both belong to the caller's work.
void TdmComissoes::GeraComissao(const Comissao& k, db::Connection& c) {
    db::Query::execute(
        QStringLiteral("INSERT INTO comissoes (id_comissao, id_vendedor, data, valor, modulo, "
                       "id_modulo, situacao, documento, valor_total) VALUES (:id_comissao, "
                       ":id_vendedor, :data, :valor, :modulo, :id_modulo, :situacao, :documento, "
                       ":valor_total)"),
        {{QStringLiteral("id_comissao"),
          core::RetornaProximoIdTravado("comissoes", "id_comissao", c)},
         {QStringLiteral("id_vendedor"), k.idVendedor},
         {QStringLiteral("data"), k.data},
         {QStringLiteral("valor"), k.valor},
         {QStringLiteral("modulo"), dominio::texto(k.modulo)},
         {QStringLiteral("id_modulo"), k.idModulo},
         {QStringLiteral("situacao"), dominio::texto(k.situacao)},
         {QStringLiteral("documento"), k.documento},
         {QStringLiteral("valor_total"), k.valorTotal}},
        c);
}

// Pays one commission and returns the key of the payment created. The amount, seller and document
// come from the locked row and not from the caller, so a value changed since the list was read is
// paid as it now stands. For "CHE", the cheque's data is not handled here: PagaComissoes passes it
// to GravaCheque after the last payment.
qint64 TdmComissoes::PagaComissao(qint64 idComissao, const QDate& dataPagamento,
                                  const QString& formaPagamento, qint64 idContaCheque,
                                  const QString& pagarPendentes, db::Connection& c) {
    db::Query le(QStringLiteral("SELECT valor, situacao, documento, id_vendedor, modulo FROM "
                                "comissoes WHERE id_comissao = :id_comissao WITH LOCK"),
                 c);
    le.bind(QStringLiteral("id_comissao"), idComissao);
    // LeTravado runs the query and stands on its row, so the values can be read right after it.
    // False means that no row was found.
    if (!finance::LeTravado(le))
        throw ErroFinanceiro("Comissão não encontrada, verifique se a comissão não foi excluída.");
    const db::Currency valor = le.value(0).toCurrency();
    const auto situacao = dominio::procura<dominio::SituacaoComissao>(le.value(1).toString());
    const QString documento = le.value(2).toString();
    const qint64 idVendedor = le.value(3).toInt();
    const QString modulo = le.value(4).toString();
    le.close();
    const Vendedor v = vendedor(idVendedor, c);

    using enum dominio::SituacaoComissao;
    if (situacao == Cancelada) throw ErroFinanceiro("A comissão está cancelada.");
    // The list showed it open: another workstation paid it meanwhile.
    if (situacao == Quitada)
        throw ErroFinanceiro(
            QStringLiteral("A comissão %1, do vendedor %2, já foi paga por outra estação.")
                .arg(doDocumento(modulo, documento), v.codigo + QLatin1Char('/') + v.nome));
    // Only the exact text "N" refuses a pending commission; with any other value it is paid like
    // an open one.
    if (situacao == Pendente && pagarPendentes == QLatin1String("N"))
        throw ErroFinanceiro("A comissão está pendente, ou seja, o cliente ainda não pagou.");

    // 'COMIS' with the commission's key is the link that ExcluirCancelar, AvisoPagamento and
    // DesfazCheque later follow from one row to the other. Changing either value here would leave
    // the payment out of their reach.
    const qint64 idPagamento = TdmPagamentosVendedores::Novo(
        dataPagamento, idVendedor, QStringLiteral("PAGAMENTO COMISSÃO:") + documento, valor,
        QString(), QStringLiteral("COMIS"), idComissao, formaPagamento, idContaCheque, c);
    if (idPagamento <= 0)
        throw ErroFinanceiro(
            "Não foi possível gerar o lançamento de pagamento a vendedores/funcionários.");
    // Payment and status go together: a commission left open after its payment was created could
    // be paid a second time. The lock taken above keeps another workstation from paying it in
    // between.
    db::Query::execute(QStringLiteral("UPDATE comissoes SET situacao = 'Q', "
                                      "data_pagamento = :data_pagamento "
                                      "WHERE id_comissao = :id_comissao"),
                       {{QStringLiteral("data_pagamento"), dataPagamento},
                        {QStringLiteral("id_comissao"), idComissao}},
                       c);
    GeraLog(QStringLiteral("Pagamento de comissão, vendedor ") + v.codigo + QLatin1Char('/') +
                v.nome + QStringLiteral(", documento ") + documento,
            c);
    return idPagamento;
}

// Pays the commissions one at a time, in the order given, and then writes a single cheque for them
// all when the form is "CHE". Returns the payments' keys in the same order. With no commissions
// the result is empty and no cheque is written.
std::vector<qint64> TdmComissoes::PagaComissoes(const std::vector<qint64>& ids,
                                                const QDate& dataPagamento,
                                                const QString& formaPagamento, qint64 idContaCheque,
                                                const QString& pagarPendentes,
                                                const std::optional<ChequePagamento>& cheque,
                                                db::Connection& c) {
    // Checked before the first payment, so a request without the cheque's data is refused with
    // nothing written.
    const bool comCheque = formaPagamento == QLatin1String("CHE");
    if (comCheque && !cheque)
        throw core::Recusa(QStringLiteral(
            "Os dados do cheque emitido não foram preenchidos. Para pagar uma comissão com "
            "cheque é necessário que os dados do cheque emitido sejam preenchidos."));
    std::vector<qint64> pagamentos;
    db::Currency total;
    for (const qint64 id : ids) {
        const qint64 pagamento =
            PagaComissao(id, dataPagamento, formaPagamento, idContaCheque, pagarPendentes, c);
        pagamentos.push_back(pagamento);
        // The sum uses the amount recorded in each payment, not the one on the caller's list, so
        // it shows what was really entered.
        db::Query valor(QStringLiteral("SELECT valor FROM pagamentos_vendedores "
                                       "WHERE id_pagamento_vendedor = :id"),
                        c);
        valor.bind(QStringLiteral("id"), pagamento);
        total += valor.scalar().toCurrency();
    }
    if (comCheque && !pagamentos.empty()) {
        // The cheque was filled in for the listed amounts. If it says 300.00 and the commissions
        // now come to 200.00 + 90.00 = 290.00, it would not match what it pays, so the whole lot
        // is refused. The payments are already written by then, and the caller's rollback has to
        // remove them. Other forms of payment have no such comparison and pay the current amounts.
        if (total != cheque->valor)
            throw core::Recusa(QStringLiteral(
                "O valor das comissões foi alterado em outra estação depois de listado, filtre "
                "novamente e tente outra vez."));
        TdmPagamentosVendedores::GravaCheque(*cheque, pagamentos, c);
    }
    return pagamentos;
}

// Removes a commission, either keeping the row as cancelled or deleting it, and first undoes its
// payment if it was paid. `operacao` must be exactly "Cancelar" or "Excluir"; another text throws
// before anything is read or locked.
void TdmComissoes::ExcluirCancelar(qint64 idComissao, const QString& operacao, db::Connection& c) {
    const bool cancelar = operacao == QLatin1String("Cancelar");
    if (!cancelar && operacao != QLatin1String("Excluir"))
        throw std::invalid_argument("operação desconhecida");
    TravaChequeDaComissao(idComissao, c);
    db::Query le(QStringLiteral("SELECT situacao, id_vendedor, documento, modulo FROM comissoes "
                                "WHERE id_comissao = :id_comissao WITH LOCK"),
                 c);
    le.bind(QStringLiteral("id_comissao"), idComissao);
    if (!finance::LeTravado(le))
        throw ErroFinanceiro(
            "Não foi possível encontrar a comissão, verifique se a comissão não foi excluída.");
    const auto situacao = dominio::procura<dominio::SituacaoComissao>(le.value(0).toString());
    const qint64 idVendedor = le.value(1).toInt();
    const QString documento = le.value(2).toString();
    const QString modulo = le.value(3).toString();
    le.close();

    const Vendedor v = vendedor(idVendedor, c);
    const QString textoVendedor = v.codigo + QLatin1Char('/') + v.nome;
    // Only a paid commission has a payment to undo; an open, pending or already cancelled one goes
    // straight to the last step.
    if (situacao == dominio::SituacaoComissao::Quitada) {
        const qint64 idPagamento =
            TdmPagamentosVendedores::GetIdPagamentoVendedor(idComissao, QStringLiteral("COMIS"), c);
        // The seller keeps what was paid: the cash or bank row that goes back is said, read
        // before it goes.
        const QString dinheiro =
            finance::DinheiroDosLancamentos(QStringLiteral("PAGVE"), idPagamento, c);
        // Paid by its own cheque, it is deleted and named; one the bank cleared takes its clearing
        // debit with it (noted by the cheque's writer), though the bank paid the seller. The one
        // cheque of several commissions stays, named with what it still pays.
        const qint64 idCheque = chequeDoPagamento(idPagamento, c);
        // The cheque's name and its clearing are read now because Excluir may delete the cheque,
        // and the sentences below still need both.
        const QString cheque = idCheque > 0 ? finance::NomeChequeEmitido(idCheque, c) : QString();
        const std::optional<finance::ChequeCompensado> compensado = chequeCompensado(idCheque, c);
        // The result is the key of the cheque that stays because it still pays other commissions;
        // it is treated as none when not above 0.
        const qint64 fica = TdmPagamentosVendedores::Excluir(idPagamento, c);
        const QString frase =
            QStringLiteral("O pagamento da comissão %1 ao vendedor/funcionário %2 foi desfeito")
                .arg(doDocumento(modulo, documento), textoVendedor);
        // `nota` is the full message noted for the user; `onde` is the part on where the money
        // went, which the log can use without the remark that the seller still has it.
        QString onde, nota;
        // This case has to come first: a cheque that stays also has a name and may have been
        // cleared, and the sentences of the next two cases would say it was deleted.
        if (fica > 0) {
            nota = frase + QLatin1Char('.');
        } else if (compensado) {
            onde = QStringLiteral(" e o cheque emitido %1 que o pagou foi excluído")
                       .arg(compensado->nome);
            nota = frase + onde + QStringLiteral(", mas o banco já o tinha compensado e ") +
                   saldoAcimaDoBanco(*compensado, QStringLiteral("fica")) + QLatin1Char('.');
        } else if (!cheque.isEmpty()) {
            onde = QStringLiteral(" e o cheque emitido %1 que o pagou foi excluído").arg(cheque);
            nota = frase + onde + QLatin1Char('.');
        } else {
            // Without a cheque, the cash or bank rows read earlier are named; if there were none,
            // the sentence ends after saying that the payment was undone.
            onde = dinheiro.isEmpty() ? QString() : QString(QStringLiteral(": ") + dinheiro);
            nota = frase + onde +
                   (dinheiro.isEmpty()
                        ? QStringLiteral(".")
                        : QStringLiteral(", mas esse dinheiro está com o vendedor/funcionário."));
        }
        core::Anota(nota, c);
        // The log takes the full note only when a cleared cheque was deleted, so the balance above
        // the bank's is on record. In the other cases it gets the shorter sentence; for a cheque
        // that stays `onde` is empty, and the two texts are the same.
        GeraLog(compensado && fica == 0 ? nota : frase + onde + QLatin1Char('.'), c);
        if (fica > 0) ChequeDeVariasFica(fica, c);
    }
    if (cancelar) {
        db::Query::execute(
            // Its payment, if it had one, was undone above: no payment date stays behind.
            QStringLiteral("UPDATE comissoes SET situacao = 'C', data_pagamento = NULL WHERE "
                           "id_comissao = :id_comissao"),
            {{QStringLiteral("id_comissao"), idComissao}}, c);
        GeraLog(QStringLiteral("Cancelamento de comissão do vendedor ") + textoVendedor +
                    QStringLiteral(", documento ") + documento + QStringLiteral(" ."),
                c);
    } else {
        // Comes after the payment was undone; in the reverse order the payment would be left
        // pointing at a commission that is gone.
        db::Query::execute(QStringLiteral("DELETE FROM comissoes WHERE id_comissao = :id_comissao"),
                           {{QStringLiteral("id_comissao"), idComissao}}, c);
        GeraLog(QStringLiteral("Exclusão de comissão do vendedor ") + textoVendedor +
                    QStringLiteral(", documento ") + documento + QStringLiteral(" ."),
                c);
    }
}

// Looks up the commission by the document that produced it. Where several are paid, the one with
// the lowest key is described. The text is empty when none is paid or when the paid one has no
// payment row, so an empty result means there is nothing to warn about.
QString TdmComissoes::AvisoPagamento(qint64 idModulo, const QString& modulo, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT c.id_comissao FROM comissoes c JOIN pagamentos_vendedores "
                               "p ON p.modulo = 'COMIS' AND p.id_modulo = c.id_comissao WHERE "
                               "c.modulo = :modulo AND c.id_modulo = :id AND c.situacao = 'Q' "
                               "ORDER BY c.id_comissao"),
                c);
    q.bind(QStringLiteral("modulo"), modulo).bind(QStringLiteral("id"), idModulo);
    const db::Value id = q.scalar();
    return id.isNull() ? QString() : AvisoPagamentoDaComissao(id.toInt(), c);
}

// Changes nothing: it tells, in the future tense, what ExcluirCancelar would do to this
// commission's payment. Its cases mirror the ones there, so a change in how a payment is undone
// has to be made in both places.
QString TdmComissoes::AvisoPagamentoDaComissao(qint64 idComissao, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT c.documento, c.id_vendedor, p.id_pagamento_vendedor, "
                               "p.valor, p.forma_pagamento, c.modulo FROM comissoes c JOIN "
                               "pagamentos_vendedores p ON p.modulo = 'COMIS' AND p.id_modulo = "
                               "c.id_comissao WHERE c.id_comissao = :id AND c.situacao = 'Q' "
                               "ORDER BY p.id_pagamento_vendedor"),
                c);
    q.bind(QStringLiteral("id"), idComissao);
    q.exec();
    if (!q.next()) return {};
    const QString documento = q.value(0).toString().trimmed();
    const qint64 idVendedor = q.value(1).toInt();
    const qint64 idPagamento = q.value(2).toInt();
    const QString valor = report::currencyText(q.value(3).toCurrency());
    const QString forma = q.value(4).toString().trimmed();
    const QString modulo = q.value(5).toString();
    q.close();
    const Vendedor v = vendedor(idVendedor, c);
    QString volta;
    if (forma == u"CHE") {
        const qint64 idCheque = chequeDoPagamento(idPagamento, c);
        // The cheque of several commissions is tested before the cleared one because it stays even
        // when the bank has paid it; the next case would announce its deletion. Status "B" is
        // worded as cleared, and any other as still open.
        const QString deVarias = idCheque > 0 ? situacaoDoChequeDeVarias(idCheque, c) : QString();
        if (!deVarias.isEmpty())
            volta = QStringLiteral(
                        "o cheque emitido %1, que o pagou junto com outras comissões, não é "
                        "desfeito e continua %2")
                        .arg(finance::NomeChequeEmitido(idCheque, c),
                             deVarias == u"B"
                                 ? QStringLiteral("baixado: o banco já o pagou ao "
                                                  "vendedor/funcionário")
                                 : QStringLiteral("em aberto: o vendedor/funcionário ainda pode "
                                                  "depositá-lo"));
        else if (const std::optional<finance::ChequeCompensado> ch = chequeCompensado(idCheque, c))
            volta = QStringLiteral(
                        "o cheque emitido %1 que o pagou é excluído com a sua baixa "
                        "(%2 voltam à conta %3), mas o banco já o compensou e ")
                        .arg(ch->nome, report::currencyText(ch->valor), ch->conta) +
                    saldoAcimaDoBanco(*ch, QStringLiteral("ficará"));
        else if (idCheque > 0)
            volta = QStringLiteral("o cheque emitido %1 que o pagou é excluído")
                        .arg(finance::NomeChequeEmitido(idCheque, c));
        else
            volta = QStringLiteral("o cheque emitido que o pagou é excluído");
    } else {
        // Where the payment's money row is: the cash book or an account.
        db::Query conta(QStringLiteral("SELECT co.apelido FROM lancamentos_contas l JOIN contas "
                                       "co ON co.id_conta = l.id_conta WHERE l.modulo = 'PAGVE' "
                                       "AND l.id_modulo = :id"),
                        c);
        // A payment with a row in lancamentos_contas gives the money back to that account, named
        // by its apelido; with no such row the money is said to return to the cash book.
        conta.bind(QStringLiteral("id"), idPagamento);
        conta.exec();
        volta = QStringLiteral(
                    "%1 voltam %2, mas esse dinheiro está com o "
                    "vendedor/funcionário")
                    .arg(valor, conta.next() ? QString(QStringLiteral("à conta ") +
                                                       conta.value(0).toString().trimmed())
                                             : QStringLiteral("ao caixa"));
    }
    // The four texts go into one arg() call, which replaces the markers in a single pass, so a
    // "%1" inside a seller's name or a document is left as it is.
    return QStringLiteral(
               "A comissão %1 já foi paga ao vendedor/funcionário %2 "
               "(%3): esse pagamento será desfeito e %4.")
        .arg(doDocumento(modulo, documento), v.codigo + QLatin1Char('/') + v.nome, valor, volta);
}

// Groups the documents by kind, in the order each kind first appears. For example, sales 3 and 5
// and service order 1 give "vendas 3, 5; ordem de serviços 1". An empty list gives an empty text.
// The module is compared as received, so callers trim it first.
QString TdmComissoes::Documentos(const std::vector<DocumentoComissao>& documentos) {
    // `um` is both the singular word and what identifies the group; `varios` is used when the
    // group holds more than one code.
    struct Grupo {
        const char *um, *varios;
        QStringList codigos;
    };
    std::vector<Grupo> grupos;
    for (const auto& [modulo, documento] : documentos) {
        // Sales are tested first and service orders second; a module that is neither falls under
        // the general "documento".
        const bool venda = dominio::dePagamento(modulo, "vendas") ||
                           modulo == dominio::texto(dominio::Modulo::Venda);
        const bool ordem = !venda && (dominio::dePagamento(modulo, "ordens_servicos") ||
                                      modulo == dominio::texto(dominio::Modulo::OrdemServico));
        const char* um = venda ? "venda" : ordem ? "ordem de serviços" : "documento";
        auto g = std::find_if(grupos.begin(), grupos.end(),
                              [&](const Grupo& x) { return qstrcmp(x.um, um) == 0; });
        if (g == grupos.end())
            g = grupos.insert(grupos.end(), {um,
                                             venda   ? "vendas"
                                             : ordem ? "ordens de serviços"
                                                     : "documentos",
                                             {}});
        // A commission without a document still shows, as "-". Several of them in one group share
        // that one dash and so read in the singular.
        const QString codigo = documento.isEmpty() ? QStringLiteral("-") : documento;
        if (!g->codigos.contains(codigo)) g->codigos << codigo;
    }
    QStringList partes;
    // The number of different codes, not of commissions, picks singular or plural. The words are
    // char literals with accented letters, hence the decoding from UTF-8.
    for (const Grupo& g : grupos)
        partes << QString::fromUtf8(g.codigos.size() == 1 ? g.um : g.varios) + QLatin1Char(' ') +
                      g.codigos.join(QStringLiteral(", "));
    return partes.join(QStringLiteral("; "));
}

// Undoes what issued cheque `idCheque` paid: the payments are deleted first, then their
// commissions are reopened, and the returned sentence says what happened. A cheque that paid
// nothing gives an empty text and leaves no log entry.
QString TdmComissoes::DesfazCheque(qint64 idCheque, db::Connection& c) {
    const std::vector<TdmPagamentosVendedores::DoCheque> feitos =
        TdmPagamentosVendedores::ExcluiDoCheque(idCheque, c);
    if (feitos.empty()) return {};
    std::vector<qint64> comissoes;
    QStringList vendedores;  // paid without a commission
    // A payment from module 'COMIS' carries the commission's key in idModulo and is reopened
    // below. One made directly to a seller has nothing to reopen, so only the seller is named,
    // once however many payments there were.
    for (const auto& p : feitos) {
        if (p.modulo == QLatin1String("COMIS")) {
            comissoes.push_back(p.idModulo);
            continue;
        }
        const Vendedor v = vendedor(p.idVendedor, c);
        const QString nome = v.codigo + QLatin1Char('/') + v.nome;
        if (!vendedores.contains(nome)) vendedores << nome;
    }
    const auto documentos = Reabre(comissoes, c);
    QStringList desfeito;
    // Can be empty although commissions were paid, since Reabre passes over those no longer marked
    // paid. The count is of documents: two commissions on sale 3 read "a comissão (venda 3)
    // voltou".
    if (!documentos.empty())
        desfeito << (documentos.size() == 1 ? QStringLiteral("a comissão (%1) voltou")
                                            : QStringLiteral("as comissões (%1) voltaram"))
                            .arg(Documentos(documentos)) +
                        QStringLiteral(
                            " a ficar em aberto em Comissões de "
                            "Vendedores/Funcionários");
    if (!vendedores.isEmpty())
        desfeito << QStringLiteral(
                        "o pagamento ao vendedor/funcionário %1 foi excluído de "
                        "Pagamentos a Vendedores/Funcionários")
                        .arg(vendedores.join(QStringLiteral(", ")));
    // The general sentence covers the case where payments were deleted but there was neither a
    // commission to reopen nor a seller to name.
    const QString texto = desfeito.isEmpty()
                              ? QStringLiteral("O pagamento feito com esse cheque foi desfeito.")
                              : QStringLiteral(
                                    "O pagamento feito com esse cheque foi desfeito: "
                                    "%1.")
                                    .arg(desfeito.join(QStringLiteral("; ")));
    GeraLog(QStringLiteral("Cheque emitido voltou. ") + texto, c);
    return texto;
}

// Where a document has several commissions, the lowest key is returned, the same one that
// AlterarComissao changes and GetSituacaoComissao reports. The result is 0 when there is none.
qint64 TdmComissoes::GetIdComissao(qint64 idModulo, const QString& modulo, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT id_comissao FROM comissoes WHERE id_modulo = :id_modulo "
                               "AND modulo = :modulo ORDER BY id_comissao"),
                c);
    q.bind(QStringLiteral("id_modulo"), idModulo).bind(QStringLiteral("modulo"), modulo);
    return q.scalar().toInt();
}

// Moves a document's pending commissions to owed, after which PagaComissao accepts them even with
// "N". The filter on 'P' leaves paid and cancelled ones as they are, so calling it again does no
// harm.
void TdmComissoes::LiberarComissao(qint64 idModulo, const QString& modulo, db::Connection& c) {
    db::Query::execute(
        QStringLiteral("UPDATE comissoes SET situacao = 'A' WHERE id_modulo = "
                       ":id_modulo AND modulo = :modulo AND situacao = 'P'"),
        {{QStringLiteral("id_modulo"), idModulo}, {QStringLiteral("modulo"), modulo}}, c);
}

// Rewrites the commission of a document that was changed. False means that it is already paid and
// was left untouched, so the caller has to deal with the payment first. The status is not written:
// a pending commission stays pending.
bool TdmComissoes::AlterarComissao(qint64 idModulo, const QString& modulo, qint64 idVendedor,
                                   db::Currency valor, db::Currency valorTotal,
                                   const QString& documento, const QDate& data, db::Connection& c) {
    // The lock holds from the status check to the update, so another workstation cannot pay the
    // commission in between at the old amount. Only the row with the lowest key is read and
    // changed.
    db::Query le(QStringLiteral("SELECT situacao, id_comissao FROM comissoes WHERE id_modulo = "
                                ":id_modulo AND modulo = :modulo ORDER BY id_comissao WITH LOCK"),
                 c);
    le.bind(QStringLiteral("id_modulo"), idModulo).bind(QStringLiteral("modulo"), modulo);
    // A document without a commission is no obstacle: there is nothing to alter, and none is
    // created here.
    if (!finance::LeTravado(le)) return true;
    const auto situacao = dominio::procura<dominio::SituacaoComissao>(le.value(0).toString());
    const qint64 id = le.value(1).toInt();
    le.close();
    if (situacao == dominio::SituacaoComissao::Quitada) return false;
    db::Query::execute(
        QStringLiteral("UPDATE comissoes SET valor = :valor, valor_total = :valor_total, "
                       "documento = :documento, data = :data, id_vendedor = :id_vendedor "
                       "WHERE id_comissao = :id_comissao"),
        {{QStringLiteral("valor"), valor},
         {QStringLiteral("valor_total"), valorTotal},
         {QStringLiteral("documento"), documento},
         {QStringLiteral("data"), data},
         {QStringLiteral("id_vendedor"), idVendedor},
         {QStringLiteral("id_comissao"), id}},
        c);
    return true;
}

// Gives the stored letter, such as "A" or "Q", not the long text of the list; it is empty when the
// document has no commission. It reads without a lock, so the status may change right after; the
// functions that write check it again for themselves.
QString TdmComissoes::GetSituacaoComissao(qint64 idModulo, const QString& modulo,
                                          db::Connection& c) {
    db::Query q(QStringLiteral("SELECT situacao FROM comissoes WHERE id_modulo = :id_modulo "
                               "AND modulo = :modulo ORDER BY id_comissao"),
                c);
    q.bind(QStringLiteral("id_modulo"), idModulo).bind(QStringLiteral("modulo"), modulo);
    return q.scalar().toString();
}

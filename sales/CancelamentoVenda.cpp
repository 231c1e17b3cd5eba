/*
 * Reverses a sale either by cancelling it or by deleting it. CancelarExcluirVenda turns the
 * operation's text into a Reversao, opens the transaction and hands the work to CancelaOuExclui,
 * which can also run inside a transaction that a caller already has. There the stock marker and
 * the sale's row are locked first, then the payment is undone, then the stock, and only then are
 * the sale's own rows changed. A refusal at any step is thrown, so the steps before it are rolled
 * back with the transaction.
 */
#include "sales/CancelamentoVenda.h"

#include <vector>

#include "core/Dominio.h"
#include "core/Log.h"
#include "core/Numeracao.h"
#include "core/Recusa.h"
#include "core/usuarios/Log.h"
#include "documents/Pagamentos.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "sales/FinalizaVenda.h"
#include "stock/DataModuleMovEstoque.h"

using db::Currency;

namespace vendas {

namespace {

struct Venda {
    qint64 codigo = 0;
    QString situacao;
    // Stays null when the stored letter matches no payment form; the payment undo is then skipped.
    const finalizacao::FormaPagamento* forma = nullptr;
    Currency entrada;
    qint64 idVendedor = 0;
};

}  // namespace

// The comparison is exact, case included: "Cancelar" matches, "cancelar" gives nullopt.
std::optional<Reversao> ReversaoPorNome(const QString& operacao) {
    if (operacao == QLatin1String("Cancelar")) return Reversao::Cancelar;
    if (operacao == QLatin1String("Excluir")) return Reversao::Excluir;
    return std::nullopt;
}

void CancelaOuExclui(qint64 idVenda, Reversao r, const QString& motivo, db::Connection& c) {
    const bool cancelar = r == Reversao::Cancelar;
    const QString operacao = cancelar ? QStringLiteral("Cancelar") : QStringLiteral("Excluir");
    // Every stock writer takes this marker before any product row, and a line written into this
    // sale holds it before the sale's row: taken first here too, the two never wait in a circle.
    numeracao::Trava(numeracao::Marcador::MovEstoque, c);
    Venda v;
    db::Query q(QStringLiteral("SELECT situacao, forma_pagamento, entrada, id_vendedor, "
                               "codigo FROM vendas WHERE id_venda=:id_venda WITH LOCK"),
                c);
    q.bind(QStringLiteral("id_venda"), idVenda);
    q.exec();
    if (!q.next()) throw core::Recusa(QStringLiteral("Não foi possível encontrar a venda."));
    // Filled by position in the order of the struct, which is not the order of the SELECT: codigo
    // is column 4 but the first field. A field added to either needs these indexes checked again.
    // A null entrada becomes zero.
    v = {q.value(4).toInt(), q.value(0).toString().trimmed(),
         FinalizacaoVenda().porLetra(q.value(1).toString().trimmed()),
         q.value(2).isNull() ? Currency() : q.value(2).toCurrency(), q.value(3).toInt()};
    // Closing the cursor does not release the row: WITH LOCK holds it until the transaction ends.
    q.close();
    const bool cancelada = v.situacao == dominio::texto(dominio::SituacaoDocumento::Cancelado);
    const bool finalizada = v.situacao == dominio::texto(dominio::SituacaoDocumento::Finalizado);
    // Only a second cancellation is refused. Deleting a cancelled sale goes on, with cancelado set
    // for the payment undo and the stock step left out.
    if (cancelada && cancelar) throw core::Recusa(QStringLiteral("Venda já cancelada"));

    if (v.forma)
        pagamento::Desfaz(*v.forma,
                          {.idDocumento = idVenda,
                           .operacao = operacao,
                           .cancelado = cancelada,
                           .finalizado = finalizada,
                           .vendedor = v.idVendedor > 0,
                           .entrada = v.entrada},
                          c);
    // A cancelled sale gave its stock back when it was cancelled.
    if (!cancelada) {
        const QString venda = dominio::texto(dominio::Modulo::Venda);
        db::Query q(QStringLiteral("SELECT id_item_venda FROM itens_vendas WHERE id_venda = "
                                   ":id_venda ORDER BY id_item_venda"),
                    c);
        q.bind(QStringLiteral("id_venda"), idVenda);
        q.exec();
        // The keys are gathered and the cursor closed before the first undo, so no query on
        // itens_vendas is open while the stock writer works. One item that fails throws, which
        // undoes the items already handled as well.
        std::vector<qint64> itens;
        while (q.next()) itens.push_back(q.value(0).toInt());
        q.close();
        for (qint64 item : itens)
            if (!TDmMovEstoque::ExcluirMovimentacaoEstoque(venda, item, c))
                throw core::Recusa(
                    QStringLiteral("Não foi possível excluir a movimentação de estoque"));
    }
    // Runs one statement on the caller's connection. It adds id_venda itself, so each statement
    // passed in must contain :id_venda, and the list holds just the other parameters.
    const auto executa = [&](const char* sql, std::vector<std::pair<QString, db::Value>> p) {
        p.emplace_back(QStringLiteral("id_venda"), idVenda);
        db::Query q(QString::fromLatin1(sql), c);
        for (const auto& [nome, valor] : p) q.bind(nome, valor);
        q.exec();
    };
    const QString codigo = QString::number(v.codigo);
    if (cancelar) {
        executa(
            "UPDATE vendas SET situacao=:situacao, motivo_cancelamento = "
            ":motivo_cancelamento WHERE id_venda=:id_venda",
            {{QStringLiteral("situacao"), dominio::texto(dominio::SituacaoDocumento::Cancelado)},
             {QStringLiteral("motivo_cancelamento"), motivo}});
        GeraLog(QStringLiteral("Venda ") + codigo + QStringLiteral(" cancelada."), c);
        // A cancelled sale keeps its header and is not taken through the deletes below.
        return;
    }
    executa("DELETE FROM itens_vendas WHERE id_venda=:id_venda", {});
    executa("DELETE FROM vendas WHERE id_venda=:id_venda", {});
    // Quotes and consignments that pointed to the deleted sale get -1 as their sale key; their
    // other columns are not touched.
    executa("UPDATE orcamentos_vendas SET id_venda = -1 WHERE id_venda = :id_venda", {});
    executa("UPDATE vendas_consignadas SET id_venda = -1 WHERE id_venda = :id_venda", {});
    GeraLog(QStringLiteral("Venda ") + codigo + QStringLiteral(" excluída."), c);
}

bool CancelarExcluirVenda(qint64 idVenda, const QString& operacao, const QString& motivo,
                          db::Connection& c) {
    // Parsed before the transaction starts, so a wrong operation or the key 0 opens nothing.
    const std::optional<Reversao> r = ReversaoPorNome(operacao);
    if (idVenda == 0 || !r) return false;
    try {
        db::transact(c, [&] { CancelaOuExclui(idVenda, *r, motivo, c); });
        return true;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcVendas(),
                            QStringLiteral("Não foi possível ") +
                                (*r == Reversao::Cancelar ? QStringLiteral("cancelar")
                                                          : QStringLiteral("excluir")) +
                                QStringLiteral(" a venda ") + QString::number(idVenda),
                            e);
        return false;
    }
}

}  // namespace vendas

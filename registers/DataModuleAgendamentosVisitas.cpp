/*
 * Checks and writes the one-letter situation of a visit, P, C or V, by SQL on the connection the
 * caller hands over. The helpers at the top turn a zero id, a missing row or a statement that
 * touched nothing into ErroAgendamento, so the writers' bool is true whenever they return at all.
 * Where the present situation decides, it is read with the row locked, and the write must follow
 * in the same transaction for that lock to count.
 */
#include "registers/DataModuleAgendamentosVisitas.h"

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "registers/uManutAgendamentosVisitas.h"

namespace {

const QString kNaoSelecionado =
    QStringLiteral("Agendamento de visita não selecionado ou foi excluído.");

[[noreturn]] void recusa(const QString& texto) {
    throw ErroAgendamento(texto);
}

void confereChave(qint64 id) {
    if (id == 0) recusa(kNaoSelecionado);
}

// The visit's situation; `travada`: with the row held for the caller's transaction, so a
// workstation cancelling the visit meanwhile waits, and a change it committed is the one read.
QString leSituacao(qint64 id, bool travada, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT situacao FROM agendamentos_visitas WHERE "
                               "id_agendamento_visita = :id_agendamento_visita") +
                    (travada ? QStringLiteral(" WITH LOCK") : QString()),
                c);
    q.bind(QStringLiteral("id_agendamento_visita"), id);
    q.exec();
    if (!q.next())
        recusa(
            QStringLiteral("Agendamento de visita não encontrado, verifiquese o agendamento "
                           "não foi excluído."));
    // Spaces padding the column would make the comparisons with "P" and "C" fail.
    return q.value(0).toString().trimmed();
}

// A statement that touched no row found the visit gone: never told as done.
void executaNaVisita(db::Query& q) {
    q.exec();
    if (q.rowsAffected() == 0) recusa(kNaoSelecionado);
}

}  // namespace

TdmAgendamentosVisitas::TdmAgendamentosVisitas(QObject* parent)
    : TDmCadastro(DefinicaoAgendamentosVisitas(), parent) {
    // Runs at each opening, so a sort chosen earlier does not outlive a reload.
    lista->setBeforeOpen([](db::DataSet& d) {
        d.setIndex(db::DataSet::DefaultOrder);
        d.def(QStringLiteral("HORA")).displayFormat = QStringLiteral("hh:nn");
    });
}

void TdmAgendamentosVisitas::ConfereAlteravel(qint64 IdAgendamentoVisita, db::Connection& c) {
    confereChave(IdAgendamentoVisita);
    // Any text other than P is refused, an empty one too.
    if (leSituacao(IdAgendamentoVisita, true, c) != QLatin1String("P"))
        recusa(
            QStringLiteral("O agendamento está como visitado ou cancelado, um agendamento de "
                           "visitas cancelado ou já visitado não pode ser alterado."));
}

bool TdmAgendamentosVisitas::Exclui(qint64 IdAgendamentoVisita, db::Connection& c) {
    confereChave(IdAgendamentoVisita);
    db::Query q(QStringLiteral("DELETE FROM agendamentos_visitas WHERE id_agendamento_visita = "
                               ":id_agendamento_visita"),
                c);
    q.bind(QStringLiteral("id_agendamento_visita"), IdAgendamentoVisita);
    executaNaVisita(q);
    return true;
}

bool TdmAgendamentosVisitas::Cancela(qint64 IdAgendamentoVisita, db::Connection& c) {
    // The present situation is not read: a visited visit can be cancelled, and the UPDATE finds
    // its row by id alone.
    return AlteraSituacao(IdAgendamentoVisita, QStringLiteral("C"), c);
}

bool TdmAgendamentosVisitas::Visitado(qint64 IdAgendamentoVisita, db::Connection& c) {
    confereChave(IdAgendamentoVisita);
    // Only C refuses, so P becomes V and V is written again as V. The lock keeps a cancellation
    // from slipping in between this read and the update.
    if (leSituacao(IdAgendamentoVisita, true, c) == QLatin1String("C"))
        recusa(
            QStringLiteral("Agendamento de visita cancelado, um agendamento de visita "
                           "cancelado não pode ser alterado."));
    return AlteraSituacao(IdAgendamentoVisita, QStringLiteral("V"), c);
}

bool TdmAgendamentosVisitas::AlteraSituacao(qint64 IdAgendamentoVisita, const QString& Situacao,
                                            db::Connection& c) {
    // Checks that the letter is known but not the step from the old one; P therefore puts a visit
    // back to pending.
    confereChave(IdAgendamentoVisita);
    if (Situacao != QLatin1String("P") && Situacao != QLatin1String("C") &&
        Situacao != QLatin1String("V"))
        recusa(QStringLiteral("Situação inválida."));
    db::Query q(QStringLiteral("UPDATE agendamentos_visitas SET situacao = :situacao WHERE "
                               "id_agendamento_visita = :id_agendamento_visita"),
                c);
    q.bind(QStringLiteral("situacao"), Situacao);
    q.bind(QStringLiteral("id_agendamento_visita"), IdAgendamentoVisita);
    executaNaVisita(q);
    return true;
}

QString TdmAgendamentosVisitas::RetornaSituacao(qint64 IdAgendamentoVisita, db::Connection& c) {
    // No lock, so the answer may be out of date by the time it is used; a missing visit throws.
    return leSituacao(IdAgendamentoVisita, false, c);
}

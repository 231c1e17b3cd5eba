#pragma once
#include <QObject>
#include <QString>
#include <stdexcept>

#include "core/Recusa.h"
#include "core/cadastro/Cadastro.h"
#include "core/cadastro/Classes.h"
#include "platform/db/Connection.h"

namespace db {
class DataSet;
}

// A rule of the visits refused; texto() is what the caller shows after its own sentence.
class ErroAgendamento : public core::Recusa {
public:
    using core::Recusa::Recusa;
};

// The visits (`agendamentos_visitas`) and their situation rules: pending visits may change,
// any visit may be cancelled or deleted, a cancelled one is never visited. None of the writers
// opens a transaction; each raises ErroAgendamento inside the caller's.
class TdmAgendamentosVisitas : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    explicit TdmAgendamentosVisitas(QObject* parent = nullptr);

    db::DataSet* const CdsAgendamentosVisitas = lista;

    // Refused unless the visit is pending, read under its row's lock: the entry form's save of
    // a change runs it just before writing.
    static void ConfereAlteravel(qint64 IdAgendamentoVisita,
                                 db::Connection& c = db::Connection::instance());
    static bool Exclui(qint64 IdAgendamentoVisita, db::Connection& c = db::Connection::instance());
    static bool Cancela(qint64 IdAgendamentoVisita, db::Connection& c = db::Connection::instance());
    static bool Visitado(qint64 IdAgendamentoVisita,
                         db::Connection& c = db::Connection::instance());
    static bool AlteraSituacao(qint64 IdAgendamentoVisita, const QString& Situacao,
                               db::Connection& c = db::Connection::instance());
    static QString RetornaSituacao(qint64 IdAgendamentoVisita,
                                   db::Connection& c = db::Connection::instance());
};
inline TdmAgendamentosVisitas& DmAgendamentosVisitas() {
    return cadastro::Unico<TdmAgendamentosVisitas>();
}

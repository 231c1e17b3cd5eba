#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <QTime>
#include <stdexcept>

#include "core/Recusa.h"
#include "platform/db/Connection.h"

namespace db {
class DataSet;
}

// One visit as the entry form hands it to the data module.
struct TVOAgendamentoVisita {
    qint64 IdAgendamentoVisita = 0;
    qint64 Codigo = 0;
    QDate Data;
    QTime Hora;
    qint64 IDVendedor = 0;  // 0: no seller
    qint64 IdCLiente = 0;
    QString Observacoes;
    QString Situacao = QStringLiteral("P");  // "P" pending, "V" visited, "C" cancelled
};

// A rule of the visits refused; texto() is what the caller shows after its own sentence.
class ErroAgendamento : public core::Recusa {
public:
    using core::Recusa::Recusa;
};

// The visits (`agendamentos_visitas`) and their situation rules: pending visits may change,
// any visit may be cancelled or deleted, a cancelled one is never visited. None of the writers
// opens a transaction; each raises ErroAgendamento inside the caller's.
class TdmAgendamentosVisitas : public QObject {
    Q_OBJECT
public:
    explicit TdmAgendamentosVisitas(QObject* parent = nullptr);

    db::DataSet* CdsAgendamentosVisitas;  // the list's rows

    // The new visit's key.
    static qint64 Novo(const TVOAgendamentoVisita& vo,
                       db::Connection& c = db::Connection::instance());
    static qint64 Altera(const TVOAgendamentoVisita& vo,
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
TdmAgendamentosVisitas& DmAgendamentosVisitas();

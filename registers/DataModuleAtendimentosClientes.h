#pragma once
#include <QObject>

namespace db {
class DataSet;
}

// The customer attendances (`atendimentos_clientes`): the list's rows.
class TDmAtendimentosClientes : public QObject {
    Q_OBJECT
public:
    explicit TDmAtendimentosClientes(QObject* parent = nullptr);
    db::DataSet* CdsAtendimentosClientes;
};
TDmAtendimentosClientes& DmAtendimentosClientes();

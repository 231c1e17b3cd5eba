#pragma once
#include <QObject>

namespace db {
class DataSet;
}

// The profiles list shared by the profile screens and the user entry form. Each caller sets
// the command text of CdsPerfis before opening it.
class TDmPerfis : public QObject {
    Q_OBJECT
public:
    explicit TDmPerfis(QObject* parent = nullptr);

    db::DataSet* CdsPerfis;  // ID_PERFIL (key), DESCRICAO
};

// The program's one instance, made on first use and kept for the run.
TDmPerfis& DmPerfis();

#pragma once
#include <QObject>

#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"

namespace db {
class DataSet;
}

// The banks that bank accounts, suppliers and received cheques refer to.
const cadastro::Definicao& DefinicaoBancos();

class TDmBancos : public QObject {
    Q_OBJECT
public:
    explicit TDmBancos(QObject* parent = nullptr);
    db::DataSet* CdsBancos;  // the list's rows
};
TDmBancos& DmBancos();

class TfDadosBancos : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosBancos(QWidget* parent = nullptr);
};

class TfManutBancos : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutBancos(QWidget* parent = nullptr);
};

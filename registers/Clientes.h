#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <utility>
#include <vector>

#include "core/cadastro/Classes.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/Value.h"

namespace db {
class DataSet;
}

// The customers: the list, the services other modules call, and the month-birthday list.
const cadastro::Definicao& DefinicaoClientes();

// The titles of the customer form's six pages, in order.
inline const QString kPaginasClientes[] = {
    QStringLiteral("Dados Cadastrais"), QStringLiteral("Endereço de Cobrança"),
    QStringLiteral("Familiares"),       QStringLiteral("Emprego"),
    QStringLiteral("Referências"),      QStringLiteral("Dados Adicionais")};
// The edits of the customer's pages with their places: the form lays them out and the save
// writes them, with the pages' other controls, so a new column is declared here once.
const std::vector<cadastro::Campo>& CamposPaginasClientes();

class TDmClientes : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    explicit TDmClientes(QObject* parent = nullptr);

    db::DataSet* const CdsClientes = lista;
    db::DataSet* CdsAniversariantesMes;  // active customers born in the month `mes`

    // The name of the customer with the code; empty when none.
    static QString RetornaNomeCliente(qint64 codigo);
    // The customer behind a row tagged with a module code and key; -1 when unknown.
    static qint64 RetornaIdClientePorModulo(qint64 idModulo, QString modulo);
    // The same for many keys of one module at once: key -> customer, only the keys that name one.
    static QHash<qint64, qint64> RetornaIdsClientesPorModulo(const QString& modulo,
                                                             const QList<qint64>& ids);
    // Code and name of each customer of the keys that has a row.
    static QHash<qint64, std::pair<db::Value, db::Value>> CodigosNomes(const QList<qint64>& ids);
    // The credit in use: open cheques plus what the open receivables owe today, charges included.
    static db::Currency LimiteUtilizado(qint64 idCliente);
    // The refusal, in the caller's words, when the customer has a credit limit and the amount
    // would go past it; empty when it fits. The caller shows it. `modulo` is one of the eight
    // payment callers' keys.
    static QString RecusaLimite(qint64 idCliente, db::Currency valorTotal, const QString& modulo);
    // The text of that refusal.
    static QString TextoLimiteExcedido(const QString& modulo, db::Currency utilizado,
                                       db::Currency valor, db::Currency limite);
    static bool TemContasAReceberAtrasada(qint64 idCliente);
    // Whether another customer holds the same CPF/CNPJ, punctuation aside; always false when the
    // settings allow repeated customers or the text has no digit or letter.
    static bool ClienteJaCadastrado(qint64 idCliente, const QString& cpf,
                                    db::Connection& c = db::Connection::instance());
};

inline TDmClientes& DmClientes() {
    return cadastro::Unico<TDmClientes>();
}

// From this many customers on, the list opens without reading them until the user filters.
constexpr int kLimitePreenchimentoClientes = 500;

class TfDadosClientes;

class TfManutClientes : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutClientes(QWidget* parent = nullptr);
    TfDadosClientes* dados() const;
};

// The customer filter of a period list: the code typed with the name beside it, "..." and F5
// the customer list as a picker for the caller key; `condicao` compares a column with the
// customer's key (":id_cliente").
cadastro::FiltroCodigo FiltroCliente(const QString& condicao, const QString& chaveBusca);

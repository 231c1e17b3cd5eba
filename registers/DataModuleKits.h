#pragma once
#include <QObject>

#include "core/cadastro/Cadastro.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// Kits: named bundles of products and services that documents copy line by line when a kit is
// included. Nothing in a document refers back to a kit.
const cadastro::Definicao& DefinicaoKits();

// "PRODUTOS", "SERVIÇOS" or "PRODUTOS E SERVIÇOS" by the kit's type letter.
QString TipoKitExtenso(const QString& tipo);

class TdmKits : public QObject {
    Q_OBJECT
public:
    explicit TdmKits(QObject* parent = nullptr);
    db::DataSet* CdsKits;          // the kit list
    db::DataSet* CdsProdutosKits;  // the product lines of one kit (parameter ID_KIT)
    db::DataSet* CdsServicosKits;  // the service lines of one kit (parameter ID_KIT)

    // Sums of quantity × unit value over the kit's lines; 0 for none. They run in the caller's
    // transaction when there is one.
    static db::Currency TotalProdutos(qint64 IdKit, db::Connection& c = db::Connection::instance());
    static db::Currency TotalServicos(qint64 IdKit, db::Connection& c = db::Connection::instance());
    // Stores the sum of both totals in the kit's row, inside the caller's transaction.
    static void AtualizaValorTotalKit(qint64 idKit, db::Connection& c = db::Connection::instance());
    // Reprices the kit's lines from the current product and service prices, in one transaction,
    // writing only the lines whose value differs. Throws core::Recusa for a kit not chosen or
    // gone, db::Error when the write fails; the caller tells the user.
    void AtualizaValoresKit(qint64 IdKit);
    // Only an existing active ("A") kit may be included in a document.
    static bool IsActive(qint64 idKit);

    // Opens the lines of the kit (both datasets).
    void AbreProdutos(qint64 IdKit);
    void AbreServicos(qint64 IdKit);
};
TdmKits& DmKits();

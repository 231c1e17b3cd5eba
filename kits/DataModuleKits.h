#pragma once
#include <QObject>

#include "core/Identificadores.h"
#include "core/cadastro/Cadastro.h"
#include "documents/Documento.h"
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

class TdmKits;
struct AmbienteDecimais;

// One of a kit's two kinds of lines (products, services): its document lines (table, key, item,
// documents/Kit.h), the price a repricing copies, the lines' dataset in TdmKits, the setting that
// formats its quantities and the refusal of a key of 0.
struct LinhasKit {
    const documento::Definicao& (*documento)();
    core::NomeSql preco;
    db::DataSet* TdmKits::*dados;
    QString AmbienteDecimais::*formatoQuantidade;
    const char* nenhumaSelecionada;

    QString campoChave() const { return documento().chaveLinha.texto().toUpper(); }
};
extern const LinhasKit kProdutosKit;
extern const LinhasKit kServicosKit;

class TdmKits : public QObject {
    Q_OBJECT
public:
    explicit TdmKits(QObject* parent = nullptr);
    db::DataSet* CdsKits;          // the kit list
    db::DataSet* CdsProdutosKits;  // the product lines of one kit (parameter ID_KIT)
    db::DataSet* CdsServicosKits;  // the service lines of one kit (parameter ID_KIT)

    db::DataSet* dados(const LinhasKit& l) { return this->*l.dados; }

    // Sum of quantity × unit value over the kit's lines of one kind; 0 for none. It runs in the
    // caller's transaction when there is one.
    static db::Currency Total(const LinhasKit& l, qint64 IdKit,
                              db::Connection& c = db::Connection::instance());
    static db::Currency TotalProdutos(qint64 IdKit, db::Connection& c = db::Connection::instance());
    static db::Currency TotalServicos(qint64 IdKit, db::Connection& c = db::Connection::instance());
    // Writes a line inside the caller's transaction: a new one (`idLinha` 0) under the lines'
    // lock, with an equal line (same item, same unit value) merged into it, or the line `idLinha`
    // rewritten; the kit's stored total follows. Throws core::Recusa for a kit, item or line gone
    // meanwhile, db::Error when the write fails.
    static void GravaLinha(const LinhasKit& l, qint64 idKit, qint64 idLinha, qint64 idItem,
                           db::Currency quantidade, db::Currency valor, db::Connection& c);
    // Deletes one line inside the caller's transaction, the kit's stored total following; throws
    // core::Recusa for a key of 0 or a line gone meanwhile.
    static void ExcluiLinha(const LinhasKit& l, qint64 idLinha, db::Connection& c);
    // The new kit row from the form's record (code renumbered when another workstation took it,
    // VALOR_TOTAL 0), inside the caller's transaction; the record gets the key and the code used.
    static qint64 InsereKit(cadastro::Registro& r, db::Connection& c);
    // The header columns of `valores` (upper-case names) written to the kit, inside the caller's
    // transaction.
    static void AtualizaKit(qint64 idKit, const cadastro::Registro& valores, db::Connection& c);
    // Stores the sum of both totals in the kit's row, inside the caller's transaction.
    static void AtualizaValorTotalKit(qint64 idKit, db::Connection& c = db::Connection::instance());
    // Reprices the kit's lines from the current product and service prices, in one transaction,
    // writing only the lines whose value differs. Throws core::Recusa for a kit not chosen or
    // gone, db::Error when the write fails; the caller tells the user.
    void AtualizaValoresKit(qint64 IdKit);
    // Only an existing active ("A") kit may be included in a document.
    static bool IsActive(qint64 idKit);

    // Opens the kit's lines of one kind.
    void Abre(const LinhasKit& l, qint64 IdKit);
};
TdmKits& DmKits();

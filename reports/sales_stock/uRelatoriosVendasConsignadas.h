#pragma once
#include <QObject>

// The consignment sale printed for the customer to sign (open ones only), and the consignment
// lists over a period of the date or the deadline: everyone's, one customer's, one seller's, and
// the products left in open consignments. Reads the database and writes nothing.
class TfRelatoriosVendasConsignadas : public QObject {
    Q_OBJECT
public:
    explicit TfRelatoriosVendasConsignadas(QObject* parent = nullptr);
    ~TfRelatoriosVendasConsignadas() override;

    void ImprimeVendaConsignada(qint64 IdVendaConsignada);
};

// The form the menu creates around each use (CriaRelatoriosVendasConsignadas, core's pair), or
// on first use.
extern TfRelatoriosVendasConsignadas* fRelatoriosVendasConsignadas;
TfRelatoriosVendasConsignadas& RelatoriosVendasConsignadas();

// Binds the consignment lists to their routine names and the menu's create/free pairs.
void RegistraRelatoriosVendasConsignadas();

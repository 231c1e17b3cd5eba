#pragma once
#include "finance/cheques_cards/uManutCheques.h"

class TfDadosChequesRecebidos;

// The received cheques by period, status and customer, with their totals by status; where they
// are entered, changed, cleared, marked as bounced, cancelled and deleted (a sale's or service
// order's cheque only with its document).
const cadastro::Definicao& DefinicaoChequesRecebidos();

class TfManutChequesRecebidos : public TfManutCheques {
    Q_OBJECT
public:
    explicit TfManutChequesRecebidos(QWidget* parent = nullptr);
    TfDadosChequesRecebidos* entradaRecebidos() const;

protected:
    QString desfaz(qint64 id, const QString& operacao, db::Connection& c) override;
    QString voltou(qint64 id, db::Connection& c) override;
    QString recusaBaixa(qint64 id) override;
};

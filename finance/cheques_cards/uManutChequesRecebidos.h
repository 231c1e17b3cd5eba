#pragma once
#include "finance/cheques_cards/uManutCheques.h"

class TfDadosChequesRecebidos;

// The received cheques by period, status and customer, with their totals by status; where they
// are entered, changed, cleared, marked as bounced, cancelled and deleted (a cheque whose payment
// of a sale or service order stands only with its document).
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
    QString avisoCancelar(qint64 id) override;
};

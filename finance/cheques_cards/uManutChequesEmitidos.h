#pragma once
#include "finance/cheques_cards/uManutCheques.h"

class TfDadosChequesEmitidos;

// The issued cheques by period, status and supplier, with their totals by status; where they
// are entered, changed, cleared, marked as bounced, cancelled and deleted, whatever wrote them.
const cadastro::Definicao& DefinicaoChequesEmitidos();

class TfManutChequesEmitidos : public TfManutCheques {
    Q_OBJECT
public:
    explicit TfManutChequesEmitidos(QWidget* parent = nullptr);
    TfDadosChequesEmitidos* entradaEmitidos() const;

protected:
    QString desfaz(qint64 id, const QString& operacao, db::Connection& c) override;
    QString voltou(qint64 id, db::Connection& c) override;
    QString recusaCancelar(qint64 id) override;
    QString recusaBaixa(qint64 id) override;
    QString avisoCancelar(qint64 id) override;
};

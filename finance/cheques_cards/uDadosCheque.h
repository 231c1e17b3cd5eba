#pragma once
#include <QString>
#include <functional>

#include "core/cadastro/Copia.h"
#include "finance/cheques_cards/Cheques.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TMemoZk;
class TBitBtnZk;
class TLabelZk;
class QGridLayout;
namespace db {
class Connection;
class DataSet;
}  // namespace db

// What the received and issued cheque entry forms share: the modes ("Novo", "Alterar", "Baixar",
// "Consultar"), code, dates, number, document, value and notes, the save in one transaction
// (refusals shown after the rollback, focus on the field named), and what follows it: a new
// cheque clears the form for the next, a change or a clearing closes it.
class TfDadosCheque : public ui::FormBase {
    Q_OBJECT
public:
    // `tipo` is "recebido" or "emitido": it makes the captions and messages.
    TfDadosCheque(const QString& tipo, db::DataSet& lista, QWidget* parent);

    qint64 IDCheque = 0;  // the cheque shown; 0 for a new one until it is saved

    TEditZk *edCodigo, *edData, *edNumero, *edDocumento, *edBomPara, *edValor, *edDataBaixa;
    TMemoZk* edObservacoes;
    TLabelZk* lbSituacao;
    TBitBtnZk *btnGravar, *btnFechar;

    // Run after each save, before the form closes or clears (the list behind filters again).
    std::function<void()> aoGravar;

    void btnGravarClick();
    cheque::Operacao operacao() const;

protected:
    void formShow() override;
    // The grid the subclass lays its fields in (label above each field), and a field there.
    QGridLayout* grade() const { return grade_; }
    void campo(int linha, int coluna, const QString& rotulo, QWidget* w, int largura = 1);
    // Ends the layout: notes, status, situation and the buttons under the subclass's fields.
    void fechaLayout(int linha);

    // What the kind adds.
    virtual void limpaProprios() = 0;
    virtual void mostraProprios(db::DataSet& linha) = 0;
    virtual void somenteLeitura(bool sim) = 0;
    // The kind's checks without the database (its writer's), then what it asks before the
    // transaction (the account chooser); false stops the save, the user told.
    virtual void confere(cheque::Operacao op) = 0;
    virtual bool antesDeGravar(cheque::Operacao) { return true; }
    virtual qint64 grava(cheque::Operacao op, db::Connection& c) = 0;
    virtual bool codigoEmUso(qint64 codigo) const = 0;
    virtual qint64 proximoCodigo() const = 0;
    // The columns the kind's writer checks a change against (the copy shown is kept of them).
    virtual const QStringList& colunasDigitadas() const = 0;
    virtual QWidget* campoDe(cheque::Campo campo) const;
    virtual void aposMostrar() {}

    cheque::Digitado digitadoComum() const;
    void recusa(const cheque::Recusa& r);
    bool confereCodigo();

    QString tipo_;  // "recebido" / "emitido"
    db::DataSet& lista_;
    cadastro::Registro lido_;  // the cheque as shown, for a change or clearing

private:
    QString texto(const char* modelo) const;
    QGridLayout* grade_;
};

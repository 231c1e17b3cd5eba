#pragma once
#include <exception>

#include "core/cadastro/uManutCadastro.h"
#include "finance/cheques_cards/Cheques.h"

struct AmbienteListas;
class TfDadosCheque;
class TCheckBoxZk;
class QLabel;

// What the received and issued cheque lists share, each a declaration on the period list: the
// four status boxes, the date the period compares (issue, bom para, clearing), the colours by
// status, the totals by status, the reminder of open cheques at start-up, and the actions
// "Baixar", "Cancelar" and "Cheque Voltou" beside the register's own.
namespace cheque {

// The parts both declarations share, over the table's alias "che": the code filter of the
// period row, the quick searches (code, then `meio`, then document) and the first-opening flag.
// `tipo` is "recebido" or "emitido".
cadastro::Periodo PeriodoCheques(const QString& tipo, cadastro::FiltroCodigo filtro,
                                 cadastro::BuscaRapida meio, bool AmbienteListas::*primeiroAcesso);
// The list's texts its noun does not word; the delete's selection text and log line are each
// kind's own.
cadastro::Textos TextosCheques(const QString& tipo, const QString& selecioneExcluir,
                               const QString& logExcluido);

// The refusal of opening "Alterar" on the list's current row; empty when it may.
bool PodeAlterar(db::DataSet& lista, const QString& tela);

}  // namespace cheque

class TfManutCheques : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    // `tipo` is "recebido" or "emitido"; `permissao` the area ("03.05"), whose ".04", ".05" and
    // ".07" guard "Baixar", "Cancelar" and "Cheque Voltou".
    TfManutCheques(const cadastro::Definicao& d, db::DataSet& lista, TfDadosCheque* entrada,
                   const QString& tipo, const QString& permissao, QWidget* parent);

    TCheckBoxZk *cbAbertos, *cbCancelados, *cbBaixados, *cbVoltaram;
    TBitBtnZk *btnBaixar, *btnCancelar, *btnChequeVoltou;
    QLabel *lbAbertos, *lbCancelados, *lbBaixados, *lbVoltaram;
    TfDadosCheque* const dados;

    // Cancels or deletes one cheque with its clearing rows and commission and the log line in
    // a transaction of its own; false after a rollback, with the writer's refusal in recusa()
    // or any other failure in falha(). Shows nothing; what the clerk should know of it is in
    // aviso().
    bool ExcluirCancelar(qint64 id, const QString& operacao, const QString& log = {});
    const QString& aviso() const { return aviso_; }
    const QString& recusa() const { return recusa_; }
    const std::exception_ptr& falha() const { return falha_; }
    void CalculaTotais();

    void btnBaixarClick();
    void btnCancelarClick();
    void btnChequeVoltouClick();

protected:
    // Each returns what the clerk should know beyond the success; throws core::Recusa.
    virtual QString desfaz(qint64 id, const QString& operacao, db::Connection& c) = 0;
    virtual QString voltou(qint64 id, db::Connection& c) = 0;
    // Why the cheque cannot be cleared beyond its status; empty when it can.
    virtual QString recusaBaixa(qint64) { return {}; }
    // Why the cheque cannot be cancelled here, told before any question; empty when it can (the
    // writer checks again).
    virtual QString recusaCancelar(qint64) { return {}; }
    // What cancelling the cheque would write off, told in the question before it; empty when
    // nothing.
    virtual QString avisoCancelar(qint64) { return {}; }
    // What the cancel's log line ends with ("." for issued cheques).
    QString fimLog_;

private:
    bool selecionado(const QString& acao, qint64& id) const;
    // Where an action was met, for the log: the list, the action and the cheque's code (the
    // current row's when none is given).
    QString onde(const QString& acao, const QString& codigo) const;
    // Logs a refusal of `acao` on the cheque, then tells it.
    void ExibeRecusa(const QString& acao, const QString& texto, const QString& codigo = {});
    // Tells the clerk what the action undid, or where a debt went, and keeps it in the log.
    void exibeAviso(const QString& acao, const QString& codigo, const QString& aviso) const;
    void abreDados(const QString& operacao, qint64 id);
    QString texto(const char* modelo) const;
    db::DataSet& lista_;
    QString tipo_, permissao_;
    QString aviso_, recusa_;
    std::exception_ptr falha_;  // a failure other than a refusal, for the clerk to be told
};

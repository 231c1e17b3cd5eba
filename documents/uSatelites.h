#pragma once
#include <QString>
#include <functional>

#include "documents/Satelites.h"
#include "platform/ui/FormBase.h"

class QCheckBox;
class QLabel;
class TEditZk;
class TMemoZk;
class TBitBtnZk;
class TfDadosDocumento;
namespace db {
class DataSet;
}

// The four dialogs around a document, declared once per kind: the observations, the duplicate,
// the change of code from the list and the cancellation with its reason.
namespace documento {

struct Satelites {
    const Definicao* documento = nullptr;
    db::DataSet* lista = nullptr;  // the list's rows: the current one is cancelled
    QString campoChave;            // "ID_VENDA"
    QString campoExtenso;          // "SITUACAOEXTENSO"
    // Observations.
    QString tituloObs, naoAbertoObs, logObs, falhaObs;  // logObs: "%1" the code
    QString inexistenteObs;                   // the document gone meanwhile; empty: naoAbertoObs
    core::NomeSql colunaObs = "observacoes";  // naoAbertoObs empty: any situation
    QString obsGravadas = QStringLiteral("Observações gravadas com sucesso.");
    bool obsRecusadaFechaDocumento = false;  // a refusal closes the entry form too
    // Duplicate.
    Duplicacao duplicacao;
    QString emUsoCampo, emUsoDuplicar;  // "%1" the code
    QString rotuloNovoCodigo = QStringLiteral("Código da Nova Venda:");
    QString duplicado, falhaDuplicar;
    // Change of code.
    QString tituloCodigo, emUsoCodigo, logCodigo, codigoAlterado, falhaCodigo;
    // Cancellation: the kind's reversal (its log line inside) and the stored reason.
    QString tituloCancelar, tituloMotivo, cancelado, falhaCancelar;
    bool falhaComErro = true;  // the error's text after falhaCancelar
    std::function<void(qint64 id, const QString& motivo, db::Connection&)> cancela;
    std::function<QString(qint64 id)> motivo;
    QString extensoCancelado = QStringLiteral("Cancelada");  // the list's status text after it
};

}  // namespace documento

class TfObsDocumento : public ui::FormBase {
    Q_OBJECT
public:
    TfObsDocumento(const documento::Satelites& s, TfDadosDocumento& dados);
    void btnGravarClick();
    TMemoZk* edObservacoes;
    TBitBtnZk *btnGravar, *btnFechar;

protected:
    void formShow() override;

private:
    const documento::Satelites& s_;
    TfDadosDocumento& dados_;
};

class TfDuplicarDocumento : public ui::FormBase {
    Q_OBJECT
public:
    TfDuplicarDocumento(const documento::Satelites& s, qint64 idOrigem,
                        std::function<void()> depois, QWidget* parent);
    void edCodigoExit();
    void btnDuplicarClick();
    TEditZk* edCodigo;
    QCheckBox* cbObservacoes;
    QCheckBox* cbOpcional = nullptr;  // Duplicacao::opcional's box, when the kind has one
    QCheckBox* cbOpcional2 = nullptr;
    TBitBtnZk *btnDuplicar, *btnFechar;

protected:
    void formShow() override;

private:
    // The next free code into the field: the one the dialog proposes.
    void novoCodigo();
    // The proposed code taken elsewhere: the next free one in its place, said.
    void segue();
    const documento::Satelites& s_;
    qint64 idOrigem_;
    std::function<void()> depois_;
    qint64 proposto_ = 0;  // the proposed code in the field
    qint64 mostrado_ = 0;  // the one the clerk was proposed, before any moved on
};

class TfAlteraCodigoDocumento : public ui::FormBase {
    Q_OBJECT
public:
    TfAlteraCodigoDocumento(const documento::Satelites& s, qint64 id, const QString& antigo,
                            std::function<void()> depois, QWidget* parent);
    // True when another document has the code the clerk typed: told in a box, a fresh code put
    // in its place. The code this dialog proposed, taken, moves on to the next free one, said in
    // the status line: false, the save goes on with it.
    bool CodigoEmUso();
    void btnGravarClick();
    TEditZk *edCodigoAntigo, *edCodigoNovo;
    TBitBtnZk *btnGravar, *btnFechar;

protected:
    void formShow() override;

private:
    // The next free code into the field: the one the dialog proposes.
    void novoCodigo();
    const documento::Satelites& s_;
    qint64 id_;
    std::function<void()> depois_;
    qint64 proposto_ = 0;  // the proposed code in the field
    qint64 mostrado_ = 0;  // the one the clerk was proposed, before any moved on
};

class TfCancelamentoDocumento : public ui::FormBase {
    Q_OBJECT
public:
    // The list's current document.
    TfCancelamentoDocumento(const documento::Satelites& s, std::function<void()> depois,
                            QWidget* parent);
    void btnCancelarClick();
    QLabel* lbMotivo;
    TMemoZk* edMotivoCancelamento;
    TBitBtnZk *btnCancelar, *btnFechar;

protected:
    void formShow() override;

private:
    // The list's row marked cancelled, where no list reads it again (its entry form's call).
    void mostraCancelado();
    const documento::Satelites& s_;
    std::function<void()> depois_;
    qint64 id_ = 0;
};

// Each shown modally and then let go; `depois` runs after a committed change.
namespace documento {
void AbreObservacoes(const Satelites& s, TfDadosDocumento& dados);
void AbreDuplicar(const Satelites& s, QWidget* dono, qint64 id, std::function<void()> depois);
void AbreAlteraCodigo(const Satelites& s, QWidget* dono, qint64 id, const QString& antigo,
                      std::function<void()> depois);
void AbreCancelamento(const Satelites& s, QWidget* dono, std::function<void()> depois = {});
}  // namespace documento

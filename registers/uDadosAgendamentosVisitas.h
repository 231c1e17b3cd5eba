#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "platform/ui/FormBase.h"
#include "registers/CamposCliente.h"

class QTime;
class TBitBtnZk;
class TComboBoxZk;
class TEditZk;
class TMemoZk;
class TfManutClientes;
class TfManutVendedores;

// A typed time ("9:5", "09:05", "9:05:30") as a time; nothing when it is not one.
std::optional<QTime> LeHora(const QString& texto);

// One check of a dated entry's save: its refusal (empty: it passes) and the control focused
// when it refuses. Visits and attendances check their entries through these.
struct Verificacao {
    std::function<QString()> recusa;
    QWidget* foco;
};
// Runs the checks in order and tells the first refusal, its control focused; true when none
// refuses. Later checks (a lookup of a code) do not run after a refusal.
bool Verifica(std::initializer_list<Verificacao> verificacoes);
// Refused while the edit holds only blanks.
Verificacao Preenchido(TEditZk* e, const QString& recusa);
// The date as dd/mm/yyyy, then the time (refused with `horaInvalida`).
Verificacao DataHoraValidas(TEditZk* edData, TEditZk* edHora, const QString& horaInvalida);

// One visit: new, changed (while pending) or viewed.
class TfDadosAgendamentosVisitas : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfDadosAgendamentosVisitas(QWidget* parent = nullptr);

    qint64 IdAgendamentoVisita = 0;
    bool AlterouDB = false;
    std::function<void()> aoAlterar;  // the list filters again

    TEditZk* edCodigo;
    TEditZk* edData;
    TEditZk* edHora;
    TComboBoxZk* cbSituacao;
    TEditZk* edCodVen;
    TEditZk* edNomeVen;
    TBitBtnZk* btnBVen;
    TEditZk* edCodCli;
    TBitBtnZk* btnBCli;
    TBitBtnZk* btnNCli;
    CamposCliente cliente;
    TMemoZk* edObservacoes;
    TBitBtnZk* btnGravar;
    TBitBtnZk* btnFechar;

    void NovoCodigo();
    void LimparCampos();
    void CamposEmReadOnly(bool CampoEmReadOnly);
    void edCodigoExit();
    void edHoraExit();
    void edCodCliExit();
    void edCodVenExit();
    void btnBCliClick();
    void btnBVenClick();
    void btnNCliClick();
    void btnGravarClick();
    void btnFecharClick();

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool leVisita();
    // The typed customer (none, inactive, blocked) refused in `recusa`.
    std::optional<cadastro::Registro> leCliente(QString& recusa);
    // The refusal of the typed seller; empty when it may visit.
    QString recusaVendedor();

    qint64 codigoAntigo_ = 0;
    TfManutClientes* clientes_ = nullptr;
    TfManutVendedores* vendedores_ = nullptr;
};

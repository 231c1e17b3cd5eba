#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <span>

#include "platform/ui/FormBase.h"
#include "registers/CampoCodigo.h"
#include "reports/road/Chaves.h"

class QComboBox;
class QLabel;
class TBitBtnZk;
class TEditZk;
class ContasBancarias;

namespace db {
class DataSet;
}
namespace ui {
class LookupCombo;
}

// The report parameter dialogs: one form built from a declaration per member. The menu writes
// the report key into `Modulo`, shows the dialog; Confirmar checks the member's choice and runs
// the key's routine from the member's key table, and the dialog stays open for another report.
namespace dialogos {

// A typed code of a kind with the record's name beside it, looked up on leaving the edit; F5 or
// the button opens the kind's picker.
struct Codigo {
    const campocodigo::Tipo* tipo = nullptr;
    QString rotuloCodigo;  // the caption of the code where the dialog's is not the kind's
    // A unit shown beside the name (services), looked up with it; none when empty.
    std::function<QString(qint64 codigo)> unidade;
};

// A drop-down over one register, keyed by its id and showing its description.
struct Combo {
    QString objeto, rotulo;
    // Program text listing `id` and `descricao` ordered by descricao; a subgroup's takes :grupo.
    const char* sql;
    bool primeiraLinha = false;  // the first row chosen at each showing, else the choice stays
    QString vazio;               // Confirmar with no choice; empty: any choice runs
};

// A group combo and the combo of its subgroups, reloaded when the group combo is left.
struct Subgrupo {
    Combo subgrupo;
    QString semGrupo;  // no group registered: told, and the dialog closes itself
};

struct Texto {
    QString objeto, rotulo;
    bool maiusculas = false;
    QString vazio;  // Confirmar with nothing typed but blanks
};

// The code of one finished document (a sale, a service order), refused and emptied on leaving
// the edit when no document has it or it is not finished.
struct CodigoDocumento {
    const char* tabela;  // program literal
    QString rotulo, naoEncontrado, naoFinalizado, vazio;
};

// A service order's user-labelled field: the list of the five captions, refilled at each
// showing and chosen by position, and the value typed for it when the dialog asks one.
struct CampoOS {
    bool valor = false;
};

// Conta: the bank accounts with their details, none registered closes the dialog; Dias: a
// number of days, 0 or nothing refused.
enum class Especial { Nenhum, Produto, Mes, Conta, Dias };

struct Declaracao {
    relatorio::Dialogo dialogo;  // its class name and key table
    QString titulo;
    bool datas = true;
    std::optional<Combo> combo;  // the group, in the subgroup dialogs
    std::optional<Subgrupo> subgrupo;
    std::optional<Codigo> codigo;
    std::optional<Texto> texto;
    std::optional<CodigoDocumento> documento;
    std::optional<CampoOS> campoOS;
    Especial especial = Especial::Nenhum;
};

std::span<const Declaracao> Membros();
const Declaracao* Membro(relatorio::Dialogo d);

class TfDialogoRelatorio : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfDialogoRelatorio(const Declaracao& d, QWidget* parent = nullptr);

    const Declaracao& declaracao() const { return d_; }

    TEditZk* edDataInicial = nullptr;
    TEditZk* edDataFinal = nullptr;
    ui::LookupCombo* cbGrupo = nullptr;  // the member's combo (or the group combo)
    ui::LookupCombo* cbSubgrupo = nullptr;
    TEditZk* edCodigo = nullptr;  // customer, seller, supplier, product, service or document code
    TEditZk* edNome = nullptr;
    TBitBtnZk* btnBusca = nullptr;
    TEditZk* edCodigoBarras = nullptr;  // product dialog
    TEditZk* edUnidade = nullptr;
    TEditZk* edTexto = nullptr;
    QComboBox* cbMes = nullptr;
    QComboBox* cbCampoOS = nullptr;
    TEditZk* edCampoOS = nullptr;
    ContasBancarias* contas = nullptr;  // cbContas, lbDetalhesConta, lbDetalhesSaldo
    TEditZk* edDias = nullptr;
    TBitBtnZk* btnConfirmar = nullptr;
    TBitBtnZk* btnFechar = nullptr;

    // What the routines get, read from the controls as they stand.
    relatorio::Parametros parametros() const;
    void btnConfirmarClick();

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Montagem;
    void criaCombos(Montagem& m);
    void criaCodigo(Montagem& m);
    void criaProduto(Montagem& m);
    void criaMes(Montagem& m);
    void criaTextos(Montagem& m);
    void criaDatas(Montagem& m);
    ui::LookupCombo* criaCombo(const Combo& c, db::DataSet*& ds);
    void carregaSubgrupos();
    bool saiDoCodigo();  // false when the code names no record
    bool saiDoCodigoBarras();
    void saiDoCodigoDocumento();
    void abreBusca();
    bool recusa(const QString& texto, QWidget* foco);

    const Declaracao& d_;
    db::DataSet* dsGrupo_ = nullptr;
    db::DataSet* dsSubgrupo_ = nullptr;
    QString consultado_;  // the code whose name stands in the name edit
};

// Binds every member to the menu: its dialog, its key table's routines.
void RegistraDialogos();

}  // namespace dialogos

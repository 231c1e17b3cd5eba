#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/cadastro/Cadastro.h"
#include "core/cadastro/Disposicao.h"
#include "platform/ui/FormBase.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QTabWidget;
class QVBoxLayout;
class TEditZk;
class TBitBtnZk;
class TComboBoxZk;

namespace cadastro {

class ComboCadastro;

// "Novo_Fora" of any entry form: the new-record permission checked, the form shown for the
// caller, and the code of each new record handed to the caller: a code field of the register's
// kind (`declarado`) always, another when its key is one of the register's `chavesNovoFora`.
class NovoFora {
public:
    // Sets the caller key on the form and runs `mostra` (its modal showing); the code of the
    // last record saved meanwhile, if any.
    std::optional<QString> abre(const Definicao& d, ui::FormBase& form, const QString& chave,
                                std::function<void(const QString&)> aoGravar,
                                const std::function<void()>& mostra, bool declarado = false);
    // After each committed new record, with the form's caller key.
    void gravou(const Definicao& d, const QString& modulo, const QString& codigo);

private:
    std::function<void(const QString&)> aoGravar_;
    std::optional<QString> ultimo_;
    bool declarado_ = false;
};

// What an entry form does for its own controls (those no field declaration can say), around the
// framework's work. The register class sets them in its constructor; the list owning the form
// sets `aposGravar`/`aposFalhar`. Unset: nothing.
struct GanchosEntrada {
    // Each showing, before and after the framework's (which may have closed the form).
    std::function<void()> antesDeMostrar, aposMostrar;
    // The form's own controls into the record the fields were read into, and from a record after
    // the fields were filled.
    std::function<void(Registro&)> aposLer;
    std::function<void(const Registro&)> aposPreencher;
    // The form's own controls made read-only (true) or editable, with the fields.
    std::function<void(bool somenteLeitura)> somenteLeitura;
    // The form's own checks at "Gravar", before the declared fields (`confereAntes`) and after
    // them: false stops the save (the check told the user).
    std::function<bool()> confereAntes, confereAoGravar;
    // After every committed save: the list re-reads or mirrors.
    std::function<void(ModoEntrada, const Registro&)> aposGravar;
    // After a save that failed in the database.
    std::function<void()> aposFalhar;
    // After the form closed, with its result.
    std::function<void(int resultado)> aoFechar;
};

// The entry form of a register: one record, new, changed or viewed. Its fields come from the
// declaration; the save and its messages are the declaration's; a form's own controls are placed
// with the helpers below and given their behaviour through `ganchosTela`.
class TfDadosCadastro : public ui::FormBase {
    Q_OBJECT
public:
    TfDadosCadastro(const Definicao& definicao, QWidget* parent = nullptr);
    ~TfDadosCadastro() override;

    const Definicao& definicao() const { return def_; }
    ModoEntrada modo = ModoEntrada::Novo;
    qint64 Id = 0;  // the record shown; 0 for a new one

    // Shows the form modally in the mode, for the record with the key.
    void abre(ModoEntrada modoEntrada, qint64 id = 0);
    // "Novo_Fora" for a caller: checks the new-record permission, shows the form and, after each
    // new record, gives its code to `aoGravar` when the caller key is one of the register's.
    // Returns the code of the last record saved, if any.
    std::optional<QString> novoFora(const QString& chave,
                                    std::function<void(const QString&)> aoGravar = {},
                                    bool declarado = false);

    TEditZk* edCodigo = nullptr;                        // registers without a code have none
    TEditZk* edit(const QString& coluna) const;         // the field's edit; nullptr when none
    ComboCadastro* combo(const QString& coluna) const;  // the field's list; nullptr when none
    TComboBoxZk* escolha(const QString& coluna) const;  // the field's fixed choices, if any
    TBitBtnZk* botaoNovo(const QString& coluna) const;  // the button beside a list, if any
    TBitBtnZk* btnGravar;
    TBitBtnZk* btnFechar;

    void btnGravarClick();
    void LimparCampos();
    void CamposEmReadOnly(bool somenteLeitura);
    // The form's fields as a record (upper-case columns), and back.
    Registro leCampos() const;
    void preencheCampos(const Registro& r);

    GanchosEntrada ganchosTela;

    void done(int r) final;

    // Whether a field is being left for "Fechar": its checks on leaving keep quiet, so a click
    // on "Fechar" after a refused value closes the form at once.
    bool saiParaFechar() const;

    // The pages of the fields with layout hints; nullptr when none has one.
    QTabWidget* paginas() const;
    // A row of the pages, for a form's own controls among the declared fields; made in its place
    // by number when no field is on it. Its last item is a spacer with no share of the width.
    QHBoxLayout* linhaDaPagina(const QString& pagina, int linha, const QString& grupo = {});
    // Puts a caption (none when empty) above a control into a row, before the spacer or at
    // `posicao`; `estica` is its share of the row's width (0: its own width). The caption.
    static QLabel* poeNaLinha(QHBoxLayout* linha, const QString& rotulo, QWidget* controle,
                              int estica = 0, int posicao = -1);
    // Puts a control of the form's own, with its caption above (none when empty), into the
    // page's grid of the fields with a column (see Campo::colunaGrade). The caption.
    QLabel* poeNaGrade(int linha, int coluna, int colunas, const QString& rotulo, QWidget* controle,
                       const QString& pagina = {});
    // A row of the form's own below the fields, above the buttons.
    void insereAbaixoDosCampos(QLayout* l);

    QWidget* controle(const QString& coluna) const;  // the field's control; nullptr when none
    QLabel* rotulo(const QString& coluna) const;     // its caption
    // The fields' values as the form now shows them become the ones a field with `calcula`
    // compares with when left; the form does it after filling and after each working out.
    void lembraMostrados();

Q_SIGNALS:
    // After every committed save, once the form is ready for what comes next.
    void gravou(ModoEntrada modo);

protected:
    void formShow() final;

private:
    void mostra();
    void botoesNoFim();
    void edCodigoExit();
    void propoeCodigo();  // the next free code, unless the code is text
    void formaCodigo();
    void campoExit(const Campo& campo, TEditZk* e);
    bool repetido(const Campo& campo, const QString& texto) const;
    bool recusaRepetido(const Campo& campo, TEditZk* e);
    bool valida();
    void focaPrimeiro();
    void atualizaVisibilidade();
    void filtraDependente(size_t campo, qint64 chavePai);
    bool visivel(size_t campo) const;  // false while its condition hides it
    db::Value valorDe(size_t campo) const;
    bool confere(size_t campo);  // tells the field's refusal and focuses it
    // A code of another register: its controls, the name and the columns shown filled or cleared.
    struct ControlesReferencia;
    QWidget* criaReferencia(size_t campo);
    void mostraReferencia(size_t campo, const Registro* registro);
    void referenciaExit(size_t campo);

    void foca(QWidget* w);  // on its page first

    void criaCodigo();
    void criaCampo(size_t campo);
    QWidget* criaControle(size_t campo);
    TEditZk* criaEdit(size_t campo);
    void ligaDependentes();

    const Definicao& def_;
    std::unique_ptr<Disposicao> disposicao_;
    std::vector<db::Value> mostrados_;  // per field: its value as the form last showed it
    QVBoxLayout* corpo_ = nullptr;
    std::vector<QWidget*> controles_;     // one per declared field, in order
    std::vector<QWidget*> rotulos_;       // their captions
    std::vector<TBitBtnZk*> botoesNovo_;  // one per declared field; nullptr for most
    std::vector<qint64> carregadoPara_;   // per dependent list: the key it was filled for
    std::vector<std::unique_ptr<ControlesReferencia>> referencias_;  // per field; most none
    Registro antigo_;  // the record as read, for a change's log
    NovoFora fora_;
};

}  // namespace cadastro

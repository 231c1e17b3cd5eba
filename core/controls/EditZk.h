#pragma once
#include <QColor>
#include <QDate>
#include <QLineEdit>
#include <optional>

#include "core/controls/FocoZk.h"
#include "platform/db/Currency.h"

// The program's one-line edit: fixed look, focus colour, and typed number, currency, percentage
// and date input, filtered while typing and formatted on leaving. Alignment is QLineEdit's own.
// An empty whole-number field stays empty: "no code" is not code 0.
class TEditZk : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool Numero READ Numero WRITE setNumero)
    Q_PROPERTY(bool Moeda READ Moeda WRITE setMoeda)
    Q_PROPERTY(bool Porcentagem READ Porcentagem WRITE setPorcentagem)
    Q_PROPERTY(int CasaDecimal READ CasaDecimal WRITE setCasaDecimal)
    Q_PROPERTY(QColor CorFoco READ CorFoco WRITE setCorFoco)
    Q_PROPERTY(bool Data READ Data WRITE setData)
    Q_PROPERTY(bool DataRequerida READ DataRequerida WRITE setDataRequerida)
    Q_PROPERTY(bool AceitaNumeroNegativo READ AceitaNumeroNegativo WRITE setAceitaNumeroNegativo)
    Q_PROPERTY(bool Codigo READ Codigo WRITE setCodigo)
    Q_PROPERTY(int DigitosInteiros READ DigitosInteiros WRITE setDigitosInteiros)

public:
    explicit TEditZk(QWidget* parent = nullptr);

    static constexpr int kTempoDica = 3000;  // ms a dropped key's hint stays

    bool Numero() const { return numero_; }
    void setNumero(bool v);
    bool Moeda() const { return moeda_; }
    void setMoeda(bool v) { moeda_ = v; }
    bool Porcentagem() const { return porcentagem_; }
    void setPorcentagem(bool v) { porcentagem_ = v; }
    int CasaDecimal() const { return casaDecimal_; }
    void setCasaDecimal(int v) { casaDecimal_ = qMax(v, 0); }
    QColor CorFoco() const;
    void setCorFoco(const QColor& cor);
    bool Data() const { return data_; }
    void setData(bool v) { data_ = v; }
    bool DataRequerida() const { return dataRequerida_; }
    void setDataRequerida(bool v) { dataRequerida_ = v; }
    // The date the field holds (dd/mm/yyyy); invalid when it holds none.
    QDate dataDigitada() const;
    // The number the field holds, formatted or not ("R$ 1.234,50", "12,50%"); zero when none.
    db::Currency numeroDigitado() const;
    bool AceitaNumeroNegativo() const { return aceitaNegativo_; }
    void setAceitaNumeroNegativo(bool v) { aceitaNegativo_ = v; }
    // A code: a whole number shown without thousands separators ("1004", never "1.004").
    bool Codigo() const { return codigo_; }
    void setCodigo(bool v) {
        codigo_ = v;
        if (v) setNumero(true);
    }
    // The digits before the decimal comma the field's column holds; 0: a whole number field
    // takes its length in digits, others zk::digitosPadrao. A larger number is refused on
    // leaving and at the save, never cut.
    int DigitosInteiros() const;
    void setDigitosInteiros(int v) { digitosInteiros_ = qMax(v, 0); }
    // A number field's length limits no text: its formatted value ("R$ 123.456,7800") is longer
    // than what was typed, and QLineEdit would cut it. The limit is its digits.
    void setMaxLength(int tamanho);
    // Why the text cannot be stored as it stands, in the clerk's words naming the field; empty
    // when it can. A date's words are the form's.
    QString recusa() const;
    // The text the field held when entered: what a refused value gets back.
    QString textoAoEntrar() const { return aoEntrar_; }
    // The field committed where it stands, exactly as leaving it commits it (formatted, rounded
    // to its decimals, checked, the form's exit work done), the focus kept: what a key, shortcut
    // or button acting from the field sees. False when the text was refused or the clerk was told
    // something on the way: what was to act then does not. Leaving it afterwards with the same
    // text does not do the work again; work a failure interrupted (a lost server) was not done,
    // and the next key or leave does it.
    bool confirma();
    // Whether the clerk changed the text (typed, pasted, a code put in by a picker) since its
    // leaving work last completed: a value on screen that nothing has committed yet.
    bool editado() const { return editado_; }
    // Whether a failure (a lost server) cut its leaving work while it held the text it holds: a
    // key or button of its window looks it up again first.
    bool cortado() const { return cortado_ && *cortado_ == text(); }

Q_SIGNALS:
    // The form's OnEnter and OnExit: they fire after the control's own work (on leaving, after
    // the text was formatted or replaced). A text the control refused (told, the focus taken
    // back) fires no exit: nothing is done with it until it is corrected.
    void entered();
    void exited();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // A composed character (a dead key's "á") is a typed key: the same filter and words.
    void inputMethodEvent(QInputMethodEvent* e) override;
    // The menu's paste is checked as Ctrl+V is, and so are the selection's and a drop.
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void DoEnter();
    void DoExit();
    // Leaving's work; false when the text was refused (told, the focus taken back).
    bool sai();
    void KeyDown(const QKeyEvent* e);
    // The typed character after the input rules; a null character when it is dropped.
    QChar KeyPress(QChar tecla);
    // Drops a typed key with a beep and a hint naming the field: what it takes (`aceita`;
    // empty: the minus of a field that takes none).
    QChar teclaRecusada(const QString& tecla, const QString& aceita);
    // Whether the field's validator takes `entra` where the caret or selection is; a text it
    // refuses is told as a dropped key is, the field left as it was.
    bool cabe(const QString& entra, bool colado);
    void colaConferindo();

    zk::FocoZk foco_;
    bool numero_ = false;
    bool moeda_ = false;
    bool porcentagem_ = false;
    int casaDecimal_ = 0;
    bool data_ = false;
    bool dataRequerida_ = true;
    bool aceitaNegativo_ = false;
    bool codigo_ = false;
    int digitosInteiros_ = 0;
    int tamanho_ = 32767;
    QString aoEntrar_;                   // the text when entered: what a refused date gets back
    std::optional<QString> confirmado_;  // the text committed in place, until it changes
    bool saindo_ = false;
    bool editado_ = false;
    std::optional<QString> cortado_;  // the text its leaving work was cut with
    friend struct ConferenciaZk;      // the check every gesture asks (EditZk.cpp)
};

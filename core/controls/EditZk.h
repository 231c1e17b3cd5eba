#pragma once
#include <QColor>
#include <QDate>
#include <QLineEdit>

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

public:
    explicit TEditZk(QWidget* parent = nullptr);

    bool Numero() const { return numero_; }
    void setNumero(bool v) { numero_ = v; }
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
        if (v) numero_ = true;
    }

Q_SIGNALS:
    // The form's OnEnter and OnExit: they fire after the control's own work (on leaving, after
    // the text was formatted or replaced).
    void entered();
    void exited();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void DoEnter();
    void DoExit();
    void KeyDown(const QKeyEvent* e);
    // The typed character after the input rules; a null character when it is dropped.
    QChar KeyPress(QChar tecla);

    zk::FocoZk foco_;
    bool numero_ = false;
    bool moeda_ = false;
    bool porcentagem_ = false;
    int casaDecimal_ = 0;
    bool data_ = false;
    bool dataRequerida_ = true;
    bool aceitaNegativo_ = false;
    bool codigo_ = false;
};

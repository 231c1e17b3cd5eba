#pragma once
#include <QObject>
#include <QString>

#include "platform/db/Currency.h"

class QHBoxLayout;
class QLabel;
class QWidget;
namespace db {
class DataSet;
}
namespace ui {
class LookupCombo;
}

// The bank accounts a screen lets the user choose among: a combo of nicknames over a list of
// its own, and beside it the chosen account's bank, branch, number and stored balance (red when
// negative). With the focus on the combo the mouse wheel moves to the next or previous account
// without counting as a choice.
class ContasBancarias : public QObject {
    Q_OBJECT
public:
    // The controls are named cbContas<sufixo>, lbDetalhesConta<sufixo>, lbDetalhesSaldo<sufixo>.
    ContasBancarias(QWidget* dono, const QString& sufixo = {});

    ui::LookupCombo* const combo;
    QLabel* const detalhes;
    QLabel* const saldo;
    // The two labels side by side, 10 pixels apart.
    QHBoxLayout* linhaDetalhes() const { return linha_; }

    // Reads the accounts again (by nickname); the chosen one stays chosen while it is listed,
    // else the first is. False when there is no account at all.
    bool recarrega();
    qint64 contaAtual() const;  // 0 when none is chosen
    bool vazia() const;

    struct Conta {
        qint64 id = 0;
        QString apelido, banco, agencia, numero;
        db::Currency saldo;
    };
    Conta conta() const;  // the chosen account; id 0 when none

    // "Banco: ... Agência: ... Nro.Conta: ... Saldo Atual: R$" (with "Apelido:..." first when
    // asked) and the balance; both emptied while the combo is disabled or nothing is chosen.
    void detalha();
    bool comApelido = false;
    // The same into any two labels: an account shown outside a combo.
    static void detalha(QLabel* detalhes, QLabel* saldo, const Conta& c, bool comApelido);

    // "Transf.para Conta:" or "Transf.da Conta:" followed by the account's trimmed data.
    static QString historico(const QString& inicio, const Conta& c);

Q_SIGNALS:
    void escolhida();  // the user picked an account from the list (not by the wheel)

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    db::DataSet* lista_;
    QHBoxLayout* linha_;
};

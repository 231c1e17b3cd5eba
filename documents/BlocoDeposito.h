#pragma once
#include <QObject>

class QComboBox;
class QWidget;
class TEditZk;
class ContasBancarias;
namespace finalizacao {
struct Tipo;
}

// What every PIX, deposit or transfer form shows below its totals: the deposit date, where the
// kind stores one, and the bank accounts, as a plain list of nicknames or with the chosen one's
// bank, number and balance beneath (`contas`).
class BlocoDeposito : public QObject {
    Q_OBJECT
public:
    BlocoDeposito(QWidget* dono, const finalizacao::Tipo& tipo, bool simples);

    TEditZk* edDataDeposito = nullptr;  // none for a kind without a deposit date
    ContasBancarias* contas = nullptr;  // none on a plain list
    QComboBox* cbContas;

    // A new showing: the accounts read again (a plain list chooses its first), today's date.
    // False when there is no account at all, told here.
    bool reinicia();
    // Editable, or read-only with a stored document's account and date.
    void mostra(bool consulta, qint64 idDocumento);
    qint64 conta() const;  // 0 when none is chosen

private:
    const finalizacao::Tipo& tipo_;
};

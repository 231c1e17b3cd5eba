/*
 * Keeps a combo of bank accounts and two labels in step with a data set of its own. recarrega
 * fills the combo, and a change of its index runs detalha, which looks up the row through conta
 * and writes the labels. Nothing is read until recarrega is called, so the owner calls it before
 * relying on an account. The owner also places combo and linhaDetalhes in its layout.
 */
#include "finance/cash_bank/ContasBancarias.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWheelEvent>

#include "platform/db/DataSet.h"
#include "platform/report/Format.h"
#include "platform/ui/ElidingLabel.h"
#include "platform/ui/LookupCombo.h"

namespace {

const QString kConsulta = QStringLiteral(
    "SELECT con.*, ban.codigo AS codigo_banco, ban.nome AS nome_banco FROM contas con "
    "LEFT OUTER JOIN bancos ban ON (ban.id_banco = con.id_banco) ORDER BY con.apelido");

template <typename Rotulo = QLabel>
QLabel* rotulo(QWidget* dono, const QString& nome) {
    auto* l = new Rotulo(dono);
    l->setObjectName(nome);
    return l;
}

}  // namespace

ContasBancarias::ContasBancarias(QWidget* dono, const QString& sufixo)
    : QObject(dono),
      combo(new ui::LookupCombo(dono)),
      // Short of room, a long bank name ends in "…" and the balance stays readable.
      detalhes(rotulo<ui::ElidingLabel>(dono, QStringLiteral("lbDetalhesConta") + sufixo)),
      saldo(rotulo(dono, QStringLiteral("lbDetalhesSaldo") + sufixo)),
      lista_(new db::DataSet(this)),
      linha_(new QHBoxLayout) {
    combo->setObjectName(QStringLiteral("cbContas") + sufixo);
    combo->setMinimumWidth(220);
    combo->setFocusPolicy(Qt::StrongFocus);  // the wheel never takes the focus
    combo->installEventFilter(this);
    lista_->setCommandText(kConsulta);
    combo->setDataSet(lista_, QStringLiteral("ID_CONTA"), QStringLiteral("APELIDO"));
    // The balance reads on from the details' "R$" as one sentence: one blank between them.
    linha_->setSpacing(0);
    saldo->setIndent(saldo->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    linha_->addWidget(detalhes);
    linha_->addWidget(saldo);
    linha_->addStretch();
    // currentIndexChanged also fires for changes made by code or by the wheel, so the labels
    // follow them all. activated comes only from the user's own pick, which is why escolhida hangs
    // on that one.
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { detalha(); });
    connect(combo, &QComboBox::activated, this, [this] { Q_EMIT escolhida(); });
}

bool ContasBancarias::eventFilter(QObject* watched, QEvent* e) {
    if (watched == combo && e->type() == QEvent::Wheel) {
        if (combo->hasFocus() && combo->count() > 0) {
            const int passo = static_cast<QWheelEvent*>(e)->angleDelta().y() < 0 ? 1 : -1;
            // Scrolling down moves to the next account and scrolling up to the previous one. The
            // clamp stops at the ends: from index 0, a step of -1 stays at 0.
            combo->setCurrentIndex(
                std::clamp(combo->currentIndex() + passo, 0, combo->count() - 1));
        }
        // Consumed even without focus, so that the combo's own wheel handling cannot change the
        // account.
        return true;
    }
    return QObject::eventFilter(watched, e);
}

bool ContasBancarias::recarrega() {
    // Remembered before the reload, which rebuilds the combo's entries.
    const qint64 antes = contaAtual();
    // Replaced only by a read that went through: one the server cut keeps the accounts shown.
    lista_->open();
    combo->reload();
    if (antes != 0) combo->setCurrentKey(antes);
    if (contaAtual() == 0 && combo->count() > 0) combo->setCurrentIndex(0);
    // Called directly because the index may be unchanged, and then no signal would refresh a
    // balance that is new.
    detalha();
    return !vazia();
}

qint64 ContasBancarias::contaAtual() const {
    // A negative key is folded into 0, so callers have a single value to test for no account.
    return combo->currentIndex() < 0 ? 0 : std::max<qint64>(combo->currentKey(), 0);
}

bool ContasBancarias::vazia() const {
    return combo->count() == 0;
}

ContasBancarias::Conta ContasBancarias::conta() const {
    const qint64 id = contaAtual();
    // locate moves the list to the row, and the fields below are read from that current row, so it
    // must succeed first.
    if (id == 0 || !lista_->locate(QStringLiteral("ID_CONTA"), id)) return {};
    const auto texto = [&](const char* campo) {
        return lista_->field(QLatin1String(campo)).asString().trimmed();
    };
    return {.id = id,
            .apelido = texto("APELIDO"),
            .banco = texto("NOME_BANCO"),
            .agencia = texto("AGENCIA"),
            .numero = texto("CONTA"),
            .saldo = lista_->field(QStringLiteral("SALDO")).asCurrency()};
}

void ContasBancarias::detalha() {
    // A disabled combo passes an empty Conta, whose id 0 makes the other overload clear both
    // labels.
    detalha(detalhes, saldo, combo->isEnabled() ? conta() : Conta{}, comApelido);
}

void ContasBancarias::detalha(QLabel* detalhes, QLabel* saldo, const Conta& c, bool comApelido) {
    if (c.id == 0) {
        detalhes->clear();
        saldo->clear();
        return;
    }
    detalhes->setText(
        (comApelido ? QStringLiteral("Apelido:") + c.apelido + QLatin1Char(' ') : QString()) +
        QStringLiteral("Banco: ") + c.banco + QStringLiteral(" Agência: ") + c.agencia +
        QStringLiteral(" Nro.Conta: ") + c.numero + QStringLiteral(" Saldo Atual: R$"));
    // Only the bank name may be shortened. A plain QLabel is accepted too and simply shows the
    // full text.
    if (auto* e = qobject_cast<ui::ElidingLabel*>(detalhes)) e->setShortenable(c.banco);
    saldo->setText(report::formatFixed(c.saldo.scaled(), 4, 2, true));
    QPalette p = saldo->palette();
    // The normal colour is set again for a balance of zero or more; otherwise the red of a
    // previous account would remain.
    p.setColor(QPalette::WindowText, c.saldo < db::Currency()
                                         ? QColor(Qt::red)
                                         : detalhes->palette().color(QPalette::WindowText));
    saldo->setPalette(p);
}

QString ContasBancarias::historico(const QString& inicio, const Conta& c) {
    return inicio + c.apelido + QStringLiteral(" Banco:") + c.banco + QStringLiteral(" Ag.:") +
           c.agencia + QStringLiteral(" Conta:") + c.numero;
}

/*
 * Raises or lowers the price of all services by one percentage. The form asks for the percentage
 * and two confirmations, then ExecutaReajuste runs ReajustaPrecosServicos and turns an exception
 * into a log entry and a message. ReajustaValor does the arithmetic for each price. The opener
 * learns of a successful run through aoReajustar.
 */
#include "registers/ReajustePrecosServicos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/Log.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Teclas.h"

// Example: 10,00 at 2,5 % has scaled values 100000 and 25000, so the sum is 102500000000; divided
// by 100000000 it gives 1025 cents, 10,25. A tie goes to the even cent: 0,50 at 5 % gives 52,5
// cents and becomes 0,52.
db::Currency ReajustaValor(db::Currency valor, db::Currency porcentagem) {
    // valor + valor × P / 100 in units of 10^-10, then to the cent.
    const __int128 v = valor.scaled();
    // Both terms must be in units of 10^-10 before they are added, hence the factor 1000000 on the
    // first. The 128-bit type of v keeps these products from overflowing 64 bits.
    const __int128 soma = v * 1000000 + v * porcentagem.scaled();
    const qint64 centavos = db::divRound(soma, 100000000, db::Rounding::HalfEven);
    // A Currency is held in ten-thousandths, so each cent counts 100.
    return db::Currency::fromScaled(centavos * 100);
}

// The opposite percentage doesn't bring prices back: 10,00 raised by 10 % is 11,00, and lowered by
// 10 % is 9,90.
bool ConfirmaReajusteSemVolta() {
    return PerguntaSimNao(QStringLiteral("Depois que fizer o reajuste não tem como cancelar. Tem "
                                         "certeza que quer fazer o reajuste ?")) == ui::mrYes;
}

TEditZk* EditPorcentagemReajuste(QWidget* dono) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QStringLiteral("edPorcentagem"));
    e->setNumero(true);
    e->setPorcentagem(true);
    e->setCasaDecimal(4);
    e->setAceitaNumeroNegativo(true);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(160);
    return e;
}

// Runs the adjustment at once, in the caller's thread, so the callback may capture locals by
// reference. Exceptions derived from std::exception end here as false; another type would pass
// through to the caller.
bool ExecutaReajuste(const std::function<void()>& reajusta) {
    try {
        reajusta();
        return true;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcCadastros(), QStringLiteral("Preços não reajustados"), e);
        ExibeMensagem(core::Frases(
            {QStringLiteral("Não foi possível reajustar os preços, tente novamente, caso "
                            "não consiga entre em contato com o suporte técnico e "
                            "informe a mensagem: "),
             core::CausaFalha(e)}));
        return false;
    }
}

void ReajustaPrecosServicos(db::Currency porcentagem) {
    db::transact(db::Connection::instance(), [&](db::Transaction& t) {
        // Ids and prices are read in full first, and the inner block ends the reading query before
        // the updates begin on the same connection.
        std::vector<std::pair<db::Value, db::Currency>> servicos;
        {
            db::Query q(QStringLiteral("SELECT id_servico, valor FROM servicos"), t.connection());
            q.exec();
            while (q.next()) servicos.emplace_back(q.value(0), q.value(1).toCurrency());
        }
        // One statement serves all rows, with both parameters bound again on each turn. The new
        // price is computed here, not in SQL, so the rounding is exactly that of ReajustaValor.
        db::Query u(
            QStringLiteral("UPDATE servicos SET valor = :valor WHERE id_servico = :id_servico "),
            t.connection());
        for (const auto& [id, valor] : servicos) {
            u.bind(QStringLiteral("valor"), ReajustaValor(valor, porcentagem));
            u.bind(QStringLiteral("id_servico"), id);
            u.exec();
        }
        // A mass price change is as significant as any single edit: it leaves its trace.
        GeraLog(QStringLiteral("Reajuste dos valores de todos os serviços em %1 %, %2 serviço(s).")
                    .arg(porcentagem.toString(4, true))
                    .arg(servicos.size()));
    });
}

TfReajustePrecosServicos::TfReajustePrecosServicos(QWidget* parent) : ui::FormBase(parent) {
    setWindowTitle(QStringLiteral("Reajuste de Preços de Serviços"));
    edPorcentagem = EditPorcentagemReajuste(this);
    btnConfirmar = new TBitBtnZk(this);
    btnConfirmar->setText(QStringLiteral("Confirmar"));
    btnFechar = new TBitBtnZk(this);
    btnFechar->setText(QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Porcentagem de reajuste no valor do serviço: "), edPorcentagem);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);

    connect(btnConfirmar, &QAbstractButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnFechar, &QAbstractButton::clicked, this, &QDialog::reject);
}

// Starts from zero, which btnConfirmarClick refuses, so a percentage has to be typed before
// anything can change.
void TfReajustePrecosServicos::formShow() {
    edPorcentagem->setText(QStringLiteral("0,0000 %"));
    edPorcentagem->setFocus();
}

void TfReajustePrecosServicos::btnConfirmarClick() {
    // Read once, so the percentage shown in the question is the one applied.
    const db::Currency p = core::ConverteTextoMoeda(edPorcentagem->text());
    // Only zero is refused. A negative percentage lowers prices: -10 turns 50,00 into 45,00.
    if (p.isZero()) {
        ExibeMensagem(QStringLiteral("O valor do reajuste deve ser diferente de 0,0000 %"));
        return;
    }
    if (PerguntaSimNao(QStringLiteral("Confirma o reajuste de todos os serviços em %1% ?")
                           .arg(p.toString(4, true))) != ui::mrYes)
        return;
    if (!ConfirmaReajusteSemVolta()) return;
    if (!ExecutaReajuste([&] { ReajustaPrecosServicos(p); })) return;
    // Runs after the transaction has finished and before the message, so the opener's list is
    // already reloaded when the user reads of the success. The callback is optional, and calling
    // an empty std::function would throw.
    if (aoReajustar) aoReajustar();
    ExibeMensagem(QStringLiteral("Valores reajustados com sucesso."));
}

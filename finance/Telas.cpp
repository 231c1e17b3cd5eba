/*
 * Connects the finance windows to the rest of the program at start-up. RegistraTelas files each
 * screen under its menu name, adds the start-up reminders, and fills the hooks through which the
 * receivables and payables lists open their entry and settlement forms. The lists therefore need
 * not include those forms themselves. The forms opened from a list come from janela, which reuses
 * one window per type, so whatever depends on the current list or row is set again before each
 * showing.
 */
#include "finance/Telas.h"

#include <QApplication>
#include <QPointer>

#include "finance/GruposContas.h"
#include "finance/cash_bank/uLancamentosContas.h"
#include "finance/cash_bank/uManutCaixa.h"
#include "finance/cheques_cards/uManutChequesEmitidos.h"
#include "finance/cheques_cards/uManutChequesRecebidos.h"
#include "finance/cheques_cards/uManutLancamentosCartoes.h"
#include "finance/commissions/uManutComissoes.h"
#include "finance/commissions/uManutPagamentosVendedores.h"
#include "finance/payables/uDadosContasPagar.h"
#include "finance/payables/uManutContasPagar.h"
#include "finance/payables/uQuitaVariasContasPagar.h"
#include "finance/receivables/uDadosContasReceber.h"
#include "finance/receivables/uManutContasReceber.h"
#include "finance/receivables/uManutRecibosClientes.h"
#include "finance/receivables/uQuitaVariasContasReceber.h"
#include "shell/RegistroTelas.h"
#include "shell/uPrincipal.h"

namespace finance {

namespace {

// One window of the kind for the run, shown over the list that asked for it.
template <class Tela>
Tela& janela(QWidget* lista) {
    // Each Tela type has its own static pointer. QPointer turns null when the window is destroyed,
    // for instance along with its parent list, and the next call then builds a new one. While the
    // window lives, the lista argument is ignored and the first parent stays.
    static QPointer<Tela> t;
    if (!t) {
        t = new Tela(lista);
        // Qt::Window keeps it a top-level window although it has a parent; the flags already set
        // are retained.
        t->setWindowFlags(t->windowFlags() | Qt::Window);
    }
    return *t;
}

}  // namespace

void RegistraTelas() {
    RegistraTela<TfManutCaixa>(QStringLiteral("mCaixa"));
    RegistraTela<TfLancamentosContas>(QStringLiteral("mLancamentosContasBancarias"));
    RegistraTela<TfManutGruposContasReceber>(QStringLiteral("mGruposContasReceber"));
    RegistraTela<TfManutSubGruposContasReceber>(QStringLiteral("mSubgruposContasReceber"));
    RegistraTela<TfManutGruposContasPagar>(QStringLiteral("mGruposContasPagar"));
    RegistraTela<TfManutSubGruposContasPagar>(QStringLiteral("mSubgruposContasPagar"));
    RegistraTela<TfManutChequesRecebidos>(QStringLiteral("mChequesRecebidos"));
    RegistraTela<TfManutChequesEmitidos>(QStringLiteral("mChequesEmitidos"));
    RegistraTela<TfManutComissoes>(QStringLiteral("mComissoes"));
    RegistraTela<TfManutPagamentosVendedores>(QStringLiteral("mPagamentosVendedores"));
    RegistraTela<TfManutLancamentosCartoes>(QStringLiteral("mLancamentosCartoes"));
    // The start-up reminders of open cheques.
    TfPrincipal::RegistraLembrete("MOSTRAR_CHEQUES_RECEBIDOS", [] {
        static auto* lista = new TfManutChequesRecebidos(QApplication::activeWindow());
        // Modulo is set before showModal so that the list already has it when it appears.
        lista->Modulo = QStringLiteral("Inicializacao");
        lista->showModal();
    });
    TfPrincipal::RegistraLembrete("MOSTRAR_CHEQUES_EMITIDOS", [] {
        static auto* lista = new TfManutChequesEmitidos(QApplication::activeWindow());
        lista->Modulo = QStringLiteral("Inicializacao");
        lista->showModal();
    });
    // The menu and the start-up reminder show the one list, which keeps its filter between them.
    RegistraTela(
        QStringLiteral("mContasReceber"),
        [](QWidget* pai) -> QDialog* { return &TfManutContasReceber::instancia(pai); },
        [](QDialog& d, const QString&) {
            // The cast holds because the factory just above returns this very type. Opening from
            // the menu goes through preparaManutencao, while the reminder sets Modulo on the same
            // instance.
            static_cast<TfManutContasReceber&>(d).preparaManutencao();
        });
    // The list's entry form and several-at-once receipt, which read its rows again after a save.
    TfManutContasReceber::ganchos().dados = [](TfManutContas& lista, const QString& operacao,
                                               qint64 id) {
        auto& f = janela<TfDadosContasReceber>(&lista);
        // The operation and key are left over from the previous use of the shared form, so both
        // are replaced before it is shown.
        f.Operacao = operacao;
        f.IDContaReceber = id;
        // The callbacks are assigned on each opening because the form outlives the call and a
        // later one may come from another list. They hold the list by reference, so it must still
        // exist when they run.
        f.aoGravar = [&lista] { lista.repeteConsulta(); };
        // After a failure already told, a list that cannot be read again keeps its rows.
        f.aoFalhar = [&lista] { lista.releAposFalha(); };
        f.showModal();
    };
    TfManutContasReceber::ganchos().quitaVarias = [](TfManutContas& lista) {
        auto& f = janela<TfQuitaVariasContasReceber>(&lista);
        // Here the list is queried again from the form's own callback, not after the form closes.
        f.aoReceber = [&lista] { lista.repeteConsulta(); };
        f.showModal();
    };
    RegistraTela<TfManutRecibosClientes>(QStringLiteral("mRecibosClientes"));
    TfPrincipal::RegistraLembrete("MOSTRAR_CONTAS_RECEBER", [] {
        // The same instance as the menu's, so the active window matters as parent only if this
        // call is the one that creates it.
        auto& lista = TfManutContasReceber::instancia(QApplication::activeWindow());
        lista.Modulo = QStringLiteral("Inicializacao");
        lista.showModal();
    });
    RegistraTela(
        QStringLiteral("mContasPagar"),
        [](QWidget* pai) -> QDialog* { return &TfManutContasPagar::instancia(pai); },
        [](QDialog& d, const QString&) {
            static_cast<TfManutContasPagar&>(d).preparaManutencao();
        });
    // The payables list's entry and pay-several forms; the list reads its rows again after them.
    TfManutContasPagar::ganchos().dados = [](TfManutContas& lista, const QString& operacao,
                                             qint64 id) {
        auto& f = janela<TfDadosContasPagar>(&lista);
        f.Operacao = operacao;
        f.IDContaPagar = id;
        f.showModal();
        // The payables form gets no callbacks, so the list is read again once showModal returns,
        // whether or not anything was saved. Viewing with "Consultar" skips that query.
        if (operacao != u"Consultar") lista.repeteConsulta();
    };
    TfManutContasPagar::ganchos().quitaVarias = [](TfManutContas& lista) {
        janela<TfQuitaVariasContasPagar>(&lista).showModal();
        // Read again unconditionally, as the form's outcome is not examined here.
        lista.repeteConsulta();
    };
    TfPrincipal::RegistraLembrete("MOSTRAR_CONTAS_PAGAR", [] {
        auto& lista = TfManutContasPagar::instancia(QApplication::activeWindow());
        lista.Modulo = QStringLiteral("Inicializacao");
        lista.showModal();
    });
}

}  // namespace finance

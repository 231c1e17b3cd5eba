/*
 * Shows the bank account and, for kinds that store one, the deposit date, both for a new document
 * and for a stored one. The account list comes either from the block's own query or from
 * `ContasBancarias`, and `cbContas` points at whichever combo is in use, so the later code reads
 * one place. `reinicia` has to fill the list before `mostra`, which picks a stored account by
 * searching it.
 */
#include "documents/BlocoDeposito.h"

#include <QDate>

#include "core/Mensagens.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "documents/Finalizacao.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "platform/db/Query.h"
#include "platform/ui/LookupCombo.h"

BlocoDeposito::BlocoDeposito(QWidget* dono, const finalizacao::Tipo& tipo, bool simples)
    : QObject(dono), tipo_(tipo) {
    if (tipo.colunaDataDeposito) {
        edDataDeposito = new TEditZk(dono);
        edDataDeposito->setObjectName(QStringLiteral("edDataDeposito"));
        edDataDeposito->setData(true);
        edDataDeposito->setDataRequerida(true);
    }
    if (simples) {
        cbContas = new TComboBoxZk(dono);
        cbContas->setObjectName(QStringLiteral("cbContas"));
    } else {
        contas = new ContasBancarias(dono);
        cbContas = contas->combo;
    }
}

bool BlocoDeposito::reinicia() {
    if (edDataDeposito) edDataDeposito->setText(QDate::currentDate().toString(zk::FormatoData));
    bool ha = false;
    if (contas) {
        ha = contas->recarrega();
    } else {
        cbContas->clear();
        db::Query q(QStringLiteral("SELECT id_conta, apelido FROM contas ORDER BY apelido"));
        q.exec();
        while (q.next()) cbContas->addItem(q.value(1).toString(), q.value(0).toInt());
        cbContas->setCurrentIndex(0);
        // An empty table leaves the combo without a choice, and `conta` then answers 0.
        ha = cbContas->count() > 0;
    }
    if (!ha)
        ExibeMensagem(
            QStringLiteral("Nenhuma conta bancária cadastrada no sistema, faça o cadastramento "
                           "das contas bancárias em Cadastros->Contas Bancárias."));
    return ha;
}

void BlocoDeposito::mostra(bool consulta, qint64 idDocumento) {
    if (edDataDeposito) edDataDeposito->setReadOnly(consulta);
    cbContas->setEnabled(!consulta);
    if (consulta) {
        const auto& d = *tipo_.documento;
        db::Query q(QStringLiteral("SELECT id_conta") +
                    (edDataDeposito ? QStringLiteral(", ") + tipo_.colunaDataDeposito->texto()
                                    : QString()) +
                    QStringLiteral(" FROM ") + d.tabela.texto() + QStringLiteral(" WHERE ") +
                    d.chave.texto() + QStringLiteral(" = :id"));
        q.bind(QStringLiteral("id"), idDocumento);
        q.exec();
        // The second column exists only when the kind has a deposit date, hence the same test on
        // `edDataDeposito` as in the query. An account missing from the combo makes `findData`
        // give -1, which clears the choice; when no row is found, the choice made by `reinicia`
        // stays.
        if (q.next()) {
            cbContas->setCurrentIndex(cbContas->findData(q.value(0).toInt()));
            if (edDataDeposito)
                edDataDeposito->setText(q.value(1).toDate().toString(zk::FormatoData));
        }
    }
    if (contas) contas->detalha();
}

qint64 BlocoDeposito::conta() const {
    return cbContas->currentIndex() < 0 ? 0 : cbContas->currentData().toLongLong();
}

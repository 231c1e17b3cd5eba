/*
 * Reads the amount out of a money field and checks a form's date and amount before a save,
 * stopping at the first failure so that the user gets one message and the focus lands on the field
 * to correct.
 */
#include "finance/cash_bank/DataValor.h"

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"

namespace dinheiro {

db::Currency LeValor(const TEditZk* ed) {
    return core::ConverteTextoReais(ed->text());
}

bool DataEValorPreenchidos(TEditZk* edData, TEditZk* edValor, const QString& semData) {
    if (!edData->dataDigitada().isValid()) {
        zk::recusaCampo(edData, semData);
        edData->setFocus();
        return false;
    }
    // A pasted minus or a number too large, told even when saved without leaving the field.
    if (const QString r = edValor->recusa(); !r.isEmpty()) {
        zk::recusaCampo(edValor, r);
        edValor->setFocus();
        return false;
    }
    // Zero is tested twice: as the text of an untouched field, then as the converted amount, so a
    // zero typed another way is refused too.
    if (edValor->text().trimmed() == QStringLiteral("R$ 0,00") || LeValor(edValor).isZero()) {
        zk::recusaCampo(edValor, QStringLiteral("O campo do valor precisa ser preenchido, preencha "
                                                "o campo do valor e tente novamente."));
        edValor->setFocus();
        return false;
    }
    return true;
}

}  // namespace dinheiro

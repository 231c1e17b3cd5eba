/*
 * Adds the invoice number, invoice date and delivery date to a finishing window and hands them
 * over for storing. `mostra` fills the fields for a new or a consulted document, `data` checks the
 * typed date, and `fatura` packs date and number for the writers. `fatura` checks nothing itself,
 * so `data` should have accepted the date first.
 */
#include "documents/BlocoFatura.h"

#include <QGridLayout>

#include "core/Mensagens.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "documents/FinalizaDocumento.h"
#include "platform/db/DataSet.h"

namespace {

// A missing, closed or empty dataset gives an empty value, so `mostra` can run without a row and
// simply shows blank texts.
db::Value guardado(db::DataSet* r, const char* coluna) {
    if (!r || !r->isActive() || r->isEmpty()) return {};
    return r->field(QLatin1String(coluna)).value();
}

QString texto(const QDate& d) {
    return d.isValid() ? d.toString(zk::FormatoData) : QString();
}

}  // namespace

BlocoFatura::BlocoFatura(TfFinalizaDocumento& tela) : QObject(&tela) {
    for (auto [e, nome] : {std::pair{&edDocumento, "edDocumento"},
                           {&edDataFaturamento, "edDataFaturamento"},
                           {&edDataEntrega, "edDataEntrega"}}) {
        *e = new TEditZk(&tela);
        (*e)->setObjectName(QLatin1String(nome));
        (*e)->setData(*e != edDocumento);
        (*e)->setMaxLength(10);
    }
    // `textEdited` fires for the user's typing only, so the `setText` inside does not call this
    // again. `setText` sends the cursor to the end; putting it back lets the user correct the
    // middle of a number.
    connect(edDocumento, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int cursor = edDocumento->cursorPosition();
        edDocumento->setText(t.toUpper());
        edDocumento->setCursorPosition(cursor);
    });
    edDataEntrega->setDataRequerida(false);  // receiving the order asks for it
    lbDataEntrega = new TLabelZk(QStringLiteral("Data de Entrega"), &tela);
    lbDataEntrega->setObjectName(QStringLiteral("lbDataEntrega"));
    tela.adicionaCampo(QStringLiteral("Documento"), edDocumento);
    tela.adicionaCampo(QStringLiteral("Data de Faturamento"), edDataFaturamento);
    tela.campos_->addWidget(lbDataEntrega, tela.linhaCampos_, 0);
    tela.campos_->addWidget(edDataEntrega, tela.linhaCampos_++, 1);
}

void BlocoFatura::mostra(db::DataSet* registro, bool consulta, bool entrega) {
    const QDate hoje = QDate::currentDate();
    edDocumento->setText(guardado(registro, "DOCUMENTO").toString().trimmed());
    edDataFaturamento->setText(
        texto(consulta ? guardado(registro, "DATA_FATURAMENTO").toDate() : hoje));
    // A new invoice gets today's date here even when the delivery field stays hidden, so a filled
    // text does not mean the user was asked for it.
    const QDate dataEntrega = consulta ? guardado(registro, "DATA_ENTREGA").toDate() : hoje;
    const bool visivel = consulta ? dataEntrega.isValid() : entrega;
    lbDataEntrega->setVisible(visivel);
    edDataEntrega->setVisible(visivel);
    edDataEntrega->setText(texto(dataEntrega));
    for (TEditZk* e : {edDocumento, edDataFaturamento, edDataEntrega}) e->setReadOnly(consulta);
}

QString BlocoFatura::documento() const {
    return edDocumento->text().trimmed();
}

std::optional<QDate> BlocoFatura::data() const {
    const QDate d = edDataFaturamento->dataDigitada();
    if (d.isValid()) return d;
    zk::recusaCampo(edDataFaturamento,
                    QStringLiteral("Data de faturamento inválida, corrija a data."));
    edDataFaturamento->setFocus();
    return std::nullopt;
}

// The number and date go in twice, as the invoice's own values and as header columns. The delivery
// date is not among these columns.
pagamento::Fatura BlocoFatura::fatura(const finalizacao::Desconto& acrescimo) const {
    const QDate d = edDataFaturamento->dataDigitada();
    return {.acrescimo = acrescimo,
            .data = d,
            .documento = documento(),
            .colunas = {{"data_faturamento", d}, {"documento", documento()}}};
}

/*
 * Builds a small dialog around one code field and carries out its confirmation. A confirmed code
 * passes through the empty check, the lookup query and the declared refusals in their order, and
 * only then reaches the `imprime` callback with the document's key. The texts, the query and the
 * refusals come from the Declaracao kept in `d_`, so one class serves several documents.
 */
#include "reports/road/PreparaImpressao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/Query.h"
#include "platform/ui/Teclas.h"

namespace {

QString S(const char* t) {
    return QString::fromUtf8(t);
}

}  // namespace

TfPreparaImpressao::TfPreparaImpressao(QWidget* parent, Declaracao declaracao)
    : ui::FormBase(parent), d_(std::move(declaracao)) {
    // The argument was moved into `d_` by the initialiser list, so from here on the texts have to
    // be read from `d_`.
    setWindowTitle(S(d_.titulo));
    edCodigo = new TEditZk(this);
    edCodigo->setObjectName(QStringLiteral("edCodigo"));
    // Nine digits at most, with the digits-only validator below, keep the conversion to a number
    // in btnConfirmarClick from failing or overflowing. The validator still lets an empty text
    // through, hence the check there.
    edCodigo->setMaxLength(9);
    edCodigo->setAlignment(Qt::AlignRight);
    edCodigo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edCodigo));
    btnConfirmar = new TBitBtnZk(QStringLiteral("Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(S(d_.rotulo), this));
    linha->addWidget(edCodigo, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(linha);
    layout->addLayout(botoes);
    setTabOrder(edCodigo, btnConfirmar);
    setTabOrder(btnConfirmar, btnFechar);

    connect(btnConfirmar, &QAbstractButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnFechar, &QAbstractButton::clicked, this, &QDialog::close);
}

void TfPreparaImpressao::formShow() {
    recomeca();
}

void TfPreparaImpressao::recomeca() {
    edCodigo->clear();
    edCodigo->setFocus();
}

void TfPreparaImpressao::btnConfirmarClick() {
    const QString codigo = edCodigo->text();
    if (codigo.isEmpty()) {
        ExibeMensagem(S(d_.mensagemVazio));
        return;
    }
    db::Query q(QString::fromLatin1(d_.sql));
    q.bind(QStringLiteral("codigo"), codigo.toLongLong());
    q.exec();
    if (!q.next()) {
        ExibeMensagem(S(d_.mensagemNaoCadastrado));
        recomeca();
        return;
    }
    for (const Recusa& r : d_.recusas) {
        const QString valor = q.value(QLatin1String(r.coluna)).toString();
        const bool igual = r.e ? r.e(valor) : valor == QLatin1String(r.valor);
        // With `igual` true and `valor` "C", a column holding "C" refuses; with `igual` false the
        // same column passes and a different value refuses. The first match ends the loop, so the
        // order of `recusas` decides which message is shown.
        if (igual == r.igual) {
            q.close();
            ExibeMensagem(S(r.antes) + codigo + S(r.depois));
            recomeca();
            return;
        }
    }
    // The key is taken out of the row before the query closes, and the query closes before the
    // printing starts, so it is not held open meanwhile.
    const qint64 id = q.value(0).toInt();
    q.close();
    d_.imprime(id);
}

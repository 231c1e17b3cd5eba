/*
 * Offers the money formatting and widget helpers of the dialogs, and runs the window where a
 * document's payment terms are typed. The window knows no table: reading, writing and the status
 * check all go through the callbacks of its Declaracao. On showing, gravaNovo runs before id is
 * asked, so that a new document already has a row when its terms are read. Saving checks the
 * status again and writes inside one transaction.
 */
#include "documents/CondicoesPagamento.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Falha.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/MemoZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Teclas.h"

namespace dialogo {

// A text the formatter does not take comes back empty, not as R$ 0,00.
QString formataMoeda(db::Currency v) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Moeda, 2).value_or(QString());
}

QString formataNumero(db::Currency v) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Numero, 2).value_or(QString());
}

TEditZk* campo(QWidget* dono, const char* nome, bool somenteLeitura) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setAlignment(Qt::AlignRight);
    e->setReadOnly(somenteLeitura);
    if (somenteLeitura) e->setFocusPolicy(Qt::NoFocus);
    return e;
}

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}

QHBoxLayout* linhaBotoes(std::initializer_list<TBitBtnZk*> botoes) {
    auto* h = new QHBoxLayout;
    // The stretch comes first, so the buttons stay at the right edge.
    h->addStretch(1);
    for (TBitBtnZk* b : botoes) h->addWidget(b);
    return h;
}

}  // namespace dialogo

TfCondicoesPagamento::TfCondicoesPagamento(Declaracao d, QWidget* dono)
    : ui::FormBase(dono), d_(std::move(d)) {
    setObjectName(d_.nomeObjeto);
    setWindowTitle(d_.titulo);
    edCondicoesPagamento = new TMemoZk(this);
    edCondicoesPagamento->setObjectName(QStringLiteral("edCondicoesPagamento"));
    ForcaCaixaAlta(edCondicoesPagamento);
    btnGravar = dialogo::botao(this, "btnGravar", QStringLiteral("Gravar"));
    btnFechar = dialogo::botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(edCondicoesPagamento, 1);
    v->addLayout(dialogo::linhaBotoes({btnGravar, btnFechar}));
    resize(520, 300);
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfCondicoesPagamento::formShow() {
    d_.gravaNovo();
    const qint64 id = d_.id();
    // Without a document there is nothing to hang the terms on. The close waits for the event loop
    // because the window is still being shown here.
    if (id == 0) {
        QTimer::singleShot(0, this, &QDialog::close);
        return;
    }
    edCondicoesPagamento->setPlainText(d_.le(id));
    const bool consulta = d_.consultando();
    edCondicoesPagamento->setReadOnly(consulta);
    btnGravar->setVisible(!consulta);
    edCondicoesPagamento->setFocus();
}

void TfCondicoesPagamento::btnGravarClick() {
    const qint64 id = d_.id();
    // The status is asked again, as it may have changed while the text was typed; the typing stays
    // in the memo.
    if (d_.situacao(id) != QLatin1String("A")) {
        ExibeMensagem(d_.naoAberto);
        if (d_.aoNaoAberto) d_.aoNaoAberto(*this);
        return;
    }
    try {
        db::transact(db::Connection::instance(),
                     [&] { d_.grava(id, edCondicoesPagamento->toPlainText()); });
    } catch (const core::Recusa& r) {
        // A refusal is shown in its own words and not logged as a failure, unlike the errors
        // below.
        ExibeMensagem(r.texto());
        return;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcVendas(), d_.naoGravou, e);
        ExibeMensagem(core::TextoFalha(d_.naoGravou, e));
        return;
    }
    ExibeMensagem(QStringLiteral("Condições de pagamento gravadas com sucesso."));
}

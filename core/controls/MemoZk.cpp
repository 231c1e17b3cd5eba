#include "core/controls/MemoZk.h"

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/FormatoZk.h"

TMemoZk::TMemoZk(QWidget* parent)
    : QPlainTextEdit(parent),
      foco_(this, {QPalette::Base}, QColor(zk::clCream), QColor(zk::clWindow)) {
    resize(width(), zk::AlturaPadrao);  // a default only: forms give memos their own height
    setFont(zk::fonteZk(QStringLiteral("Courier New"), 10, false));
    // Notes are typed in one go: Tab goes on to the next field, as everywhere else.
    setTabChangesFocus(true);
    foco_.aoEntrar = [this] { Q_EMIT entered(); };
    foco_.aoSair = [this] {
        const QString r = recusa();
        if (r.isEmpty()) {
            Q_EMIT exited();
            return;
        }
        zk::recusaCampo(this, r);
        setFocus();
    };
}

QString TMemoZk::recusa() const {
    if (isReadOnly()) return {};
    if (const std::optional<QString> c = zk::caractereForaDoBanco(toPlainText()))
        return core::MensagemCaractereInvalido(zk::nomeCampo(this), *c);
    return {};
}

QColor TMemoZk::CorFoco() const {
    return foco_.corFoco();
}
void TMemoZk::setCorFoco(const QColor& cor) {
    foco_.setCorFoco(cor);
}

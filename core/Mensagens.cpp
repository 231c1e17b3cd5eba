#include "core/Mensagens.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

#include "core/Log.h"
#include "platform/ui/Dialogs.h"

namespace {

// Qt takes the captions of its standard buttons from the "QPlatformTheme" context; only Yes and
// No change, without accelerators. The box titles are always passed explicitly.
class TradutorDialogos : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override {
        if (qstrcmp(context, "QPlatformTheme") != 0) return {};
        if (qstrcmp(sourceText, "&Yes") == 0) return QStringLiteral("Sim");
        if (qstrcmp(sourceText, "&No") == 0) return QStringLiteral("Não");
        return {};
    }
};

}  // namespace

void ExibeMensagem(const QString& texto) {
    ui::showMessage(ui::MessageKind::Information, QStringLiteral("Informação"), texto);
}

void ExibeAviso(const QString& texto) {
    ui::showMessage(ui::MessageKind::Warning, QStringLiteral("Informação"), texto);
}

void ExibeErro(const QString& texto) {
    qCWarning(lcSistema).noquote() << "Aviso ao usuário:" << texto;
    ui::showMessage(ui::MessageKind::Warning, QStringLiteral("Aviso"), texto);
}

int PerguntaSimNao(const QString& pergunta) {
    const int resposta =
        ui::showMessage(ui::MessageKind::Question, QStringLiteral("Confirme"), pergunta);
    return resposta == ui::mrYes ? ui::mrYes : ui::mrNo;
}

void TraduzMensagensDialogo() {
    static QPointer<TradutorDialogos> tradutor;
    QCoreApplication* app = QCoreApplication::instance();
    if (tradutor || !app) return;
    tradutor = new TradutorDialogos;
    tradutor->setParent(app);  // never removed: the captions stay for the whole run
    QCoreApplication::installTranslator(tradutor);
}

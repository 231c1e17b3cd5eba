#include "core/Mensagens.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Log.h"
#include "core/Recusa.h"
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

namespace core {

namespace {

void Mostra(Caixa caixa, const QString& texto) {
    switch (caixa) {
        case Caixa::Mensagem: return ExibeMensagem(texto);
        case Caixa::Aviso: return ExibeAviso(texto);
        // ExibeErro's box, its line already written by the caller.
        case Caixa::Erro:
            ui::showMessage(ui::MessageKind::Warning, QStringLiteral("Aviso"), texto);
            return;
    }
}

}  // namespace

void ExibeRecusa(const QLoggingCategory& area, const QString& onde, const QString& texto,
                 Caixa caixa) {
    RegistraRecusa(area, onde, texto);
    Mostra(caixa, texto);
}

void ExibeFalha(const QLoggingCategory& area, const QString& onde, const QString& sentenca,
                const std::exception& e, Caixa caixa) {
    const QString texto = Frases({sentenca, CausaFalha(e)});
    if (dynamic_cast<const Recusa*>(&e)) return ExibeRecusa(area, onde, texto, caixa);
    RegistraFalha(area, onde.isEmpty() ? sentenca : onde + QStringLiteral(" - ") + sentenca, e);
    Mostra(caixa, texto);
}

QString Onde(const QWidget* tela, const QString& detalhe) {
    QString r;
    if (tela) {
        const QWidget* janela = tela->window();
        const QString nome = janela->objectName();
        const QString titulo = janela->windowTitle();
        r = nome;
        if (!titulo.isEmpty() && titulo != nome)
            r += nome.isEmpty() ? titulo : QStringLiteral(" (%1)").arg(titulo);
    }
    if (!detalhe.isEmpty()) r += (r.isEmpty() ? QString() : QStringLiteral(", ")) + detalhe;
    return r;
}

}  // namespace core

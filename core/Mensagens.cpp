#include "core/Mensagens.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Log.h"
#include "core/Recusa.h"
#include "platform/ui/Application.h"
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

namespace core {
namespace {

// The box alone: its line is the caller's (a plain message's or a refusal's, never both).
void MostraCaixa(Caixa caixa, const QString& texto) {
    switch (caixa) {
        case Caixa::Mensagem:
            ui::showMessage(ui::MessageKind::Information, QStringLiteral("Informação"), texto);
            return;
        case Caixa::Aviso:
            ui::showMessage(ui::MessageKind::Warning, QStringLiteral("Informação"), texto);
            return;
        case Caixa::Erro:
            ui::showMessage(ui::MessageKind::Warning, QStringLiteral("Aviso"), texto);
            return;
    }
}

QWidget* JanelaAtiva() {
    // A form shown modally is the one the clerk works in even when the window system has not
    // yet made it active; a message given as a form closes falls back to the one under it.
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    if (QWidget* w = QApplication::activeWindow()) return w;
    if (QWidget* w = QApplication::focusWidget()) return w->window();
    return nullptr;
}

// The window a box is shown over, as the log names it.
QString OndeAtivo() {
    const QString onde = Onde(JanelaAtiva());
    return onde.isEmpty() ? QStringLiteral("sem janela") : onde;
}

void RegistraMensagem(Caixa caixa, const QString& texto) {
    // Whole, on one line: an error's text ends with the cause whoever reads the log looks for.
    const QString linha = texto.simplified();
    const QString onde = OndeAtivo();
    if (caixa == Caixa::Mensagem)
        qCInfo(lcSistema).noquote() << onde << "- mensagem:" << linha;
    else
        qCWarning(lcSistema).noquote()
            << onde << (caixa == Caixa::Aviso ? "- aviso:" : "- erro:") << linha;
}

// Every box of the three routines leaves its line, so none is shown without one.
void Exibe(Caixa caixa, const QString& texto) {
    RegistraMensagem(caixa, texto);
    MostraCaixa(caixa, texto);
}

// The box of a failure no form caught: its line as every box's, with the failure's own text
// after the words shown (a lost server's said in Portuguese first), unless they are the same.
void RegistraExcecao(const QString& mostrado, const std::exception& e) {
    const QString causa = CausaNoLog(e);
    RegistraMensagem(Caixa::Erro, causa == mostrado || causa.isEmpty()
                                      ? mostrado
                                      : mostrado + QStringLiteral(" - ") + causa);
}

// Set before main, wherever messages are linked: no box of the event loop is logged otherwise.
[[maybe_unused]] const bool registroExcecao = (ui::setExceptionLog(&RegistraExcecao), true);
// The lower layers' questions (a file chooser's "replace it?") are logged as every other.
[[maybe_unused]] const bool perguntaDasJanelas = (ui::setQuestion(&PerguntaSimNao), true);

}  // namespace
}  // namespace core

void ExibeMensagem(const QString& texto) {
    core::Exibe(core::Caixa::Mensagem, texto);
}

void ExibeAviso(const QString& texto) {
    core::Exibe(core::Caixa::Aviso, texto);
}

void ExibeErro(const QString& texto) {
    core::Exibe(core::Caixa::Erro, texto);
}

void ExibeErroSemDigitado(const QString& texto, const QString& linha) {
    core::RegistraMensagem(core::Caixa::Erro, linha);
    core::MostraCaixa(core::Caixa::Erro, texto);
}

// Every question goes through here, so the log shows what the clerk was asked and chose.
int PerguntaSimNao(const QString& pergunta) {
    const QString onde = core::OndeAtivo();  // before the box takes the focus
    const bool sim = ui::showMessage(ui::MessageKind::Question, QStringLiteral("Confirme"),
                                     pergunta) == ui::mrYes;
    qCInfo(lcSistema).noquote() << onde << "- pergunta:" << pergunta.simplified() << "- resposta:"
                                << (sim ? QStringLiteral("Sim") : QStringLiteral("Não"));
    return sim ? ui::mrYes : ui::mrNo;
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

void ExibeRecusa(const QLoggingCategory& area, const QString& onde, const QString& texto,
                 Caixa caixa) {
    RegistraRecusa(area, onde, texto);
    MostraCaixa(caixa, texto);
}

void ExibeNota(const QLoggingCategory& area, const QString& onde, const QString& texto,
               Caixa caixa) {
    qCInfo(area).noquote() << onde << "-" << texto.simplified();
    MostraCaixa(caixa, texto);
}

void ExibeFalha(const QLoggingCategory& area, const QString& onde, const QString& sentenca,
                const std::exception& e, Caixa caixa, const QString& feito) {
    const QString texto = Frases({sentenca, CausaFalha(e, feito)});
    if (dynamic_cast<const Recusa*>(&e)) {
        // A writer's failure worded as a refusal keeps in the log the cause it wraps.
        const QString dentro = CausaEmbrulhada(e);
        RegistraRecusa(area, onde,
                       dentro.isEmpty() ? texto : texto + QStringLiteral(" - ") + dentro);
        MostraCaixa(caixa, texto);
        return;
    }
    RegistraFalha(area, onde.isEmpty() ? sentenca : onde + QStringLiteral(" - ") + sentenca, e);
    MostraCaixa(caixa, texto);
}

QString Onde(const QWidget* tela, const QString& detalhe) {
    QString r;
    if (tela) {
        const QWidget* janela = tela->window();
        // A window no one named is known by its class.
        const QString nome = janela->objectName().isEmpty()
                                 ? QString::fromLatin1(janela->metaObject()->className())
                                 : janela->objectName();
        const QString titulo = janela->windowTitle();
        r = nome;
        if (!titulo.isEmpty() && titulo != nome)
            r += nome.isEmpty() ? titulo : QStringLiteral(" (%1)").arg(titulo);
    }
    if (!detalhe.isEmpty()) r += (r.isEmpty() ? QString() : QStringLiteral(", ")) + detalhe;
    return r;
}

}  // namespace core

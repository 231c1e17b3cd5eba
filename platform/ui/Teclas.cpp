#include "platform/ui/Teclas.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QRegularExpression>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace ui {

namespace {

constexpr const char* kTeclaDoForm = "ui.teclaDoForm";
constexpr const char* kJunta = "ui.teclaDoForm.junta";
constexpr const char* kSaemDoCampo = "ui.teclasSaemDoCampo";
constexpr const char* kBotaoDeCampo = "ui.botaoDeCampo";

// The keys of one field: it filters its field's keys before the field sees them, and those of
// the list a combo box drops down, which takes the keys while it is open.
class TeclasDoCampo : public QObject {
public:
    struct Tecla {
        int tecla;
        QPointer<QAbstractButton> botao;
        std::function<void()> faz;
        QString dica;
    };

    explicit TeclasDoCampo(QWidget& campo) : QObject(&campo), campo_(&campo) {
        setObjectName(QStringLiteral("ui.teclasDoCampo"));
        campo.installEventFilter(this);
        if (auto* combo = qobject_cast<QComboBox*>(&campo)) combo->view()->installEventFilter(this);
    }
    static TeclasDoCampo* de(const QWidget& campo) {
        return campo.findChild<TeclasDoCampo*>(QStringLiteral("ui.teclasDoCampo"),
                                               Qt::FindDirectChildrenOnly);
    }
    static TeclasDoCampo& para(QWidget& campo) {
        TeclasDoCampo* t = de(campo);
        return t ? *t : *new TeclasDoCampo(campo);
    }
    void poe(Tecla t) {
        // Declared again (a form built on another): the later declaration holds.
        std::erase_if(teclas_, [&](const Tecla& x) { return x.tecla == t.tecla; });
        teclas_.push_back(std::move(t));
    }
    const Tecla* acha(int tecla) const {
        for (const Tecla& t : teclas_)
            if (t.tecla == tecla) return &t;
        return nullptr;
    }
    const std::vector<Tecla>& teclas() const { return teclas_; }
    void diz(int tecla, const QString& dica) {
        for (Tecla& t : teclas_)
            if (t.tecla == tecla) t.dica = dica;
    }

    // The button of one of the field's keys: a click on it is that key, as `poe` says.
    bool ehBotao(const QWidget* w) const {
        return w && std::any_of(teclas_.begin(), teclas_.end(),
                                [w](const Tecla& t) { return w && t.botao.data() == w; });
    }
    void ouveBotao(QAbstractButton& botao) {
        // A button that takes the focus from the field takes it by a click too.
        if (botao.focusPolicy() & Qt::TabFocus)
            botao.setFocusPolicy(Qt::FocusPolicy(botao.focusPolicy() | Qt::ClickFocus));
        // Released as it clicks, before the click acts: the focus goes back to the field then,
        // never while the button is down (losing the focus would take the click back).
        connect(&botao, &QAbstractButton::released, this, [this, b = &botao] {
            if (cliqueDe_ == b) volta();
        });
        botao.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::FocusOut && watched == campo_) return saiParaBotao(e);
        if (watched != campo_) {
            // A press that clicked nothing (refused, or let go off the button) gives the focus
            // back once its release is over.
            if (e->type() == QEvent::MouseButtonRelease && cliqueDe_.data() == watched)
                QMetaObject::invokeMethod(
                    this,
                    [this, b = cliqueDe_] {
                        if (cliqueDe_ == b && b && QApplication::focusWidget() == b) volta();
                    },
                    Qt::QueuedConnection);
            if (qobject_cast<QAbstractButton*>(watched)) return false;  // a key button's own
        }
        if (e->type() != QEvent::KeyPress) return false;
        const Tecla* t = acha(static_cast<QKeyEvent*>(e)->key());
        if (!t) return false;
        // From the open list: it closes first, the key acts on the form as from the field.
        if (watched != campo_)
            if (auto* combo = qobject_cast<QComboBox*>(campo_.data())) combo->hidePopup();
        if (t->faz)
            t->faz();
        else if (t->botao && t->botao->isEnabled())
            t->botao->click();
        return true;
    }

private:
    // A click on one of the field's key buttons took the focus: the field is not left, as the key
    // pressed in it would not leave it (its leaving work, a code's lookup, does not run). The
    // focus comes back to the field as the button is released, before the click acts.
    bool saiParaBotao(QEvent* e) {
        auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (static_cast<QFocusEvent*>(e)->reason() != Qt::MouseFocusReason || !ehBotao(b))
            return false;
        cliqueDe_ = b;
        return true;
    }
    void volta() {
        cliqueDe_ = nullptr;
        if (campo_) campo_->setFocus(Qt::OtherFocusReason);
    }

    QPointer<QWidget> campo_;
    std::vector<Tecla> teclas_;
    QPointer<QAbstractButton> cliqueDe_;
};

// When a form's key may press its button (teclaSoQuando).
class CondicaoDaTecla : public QObject {
public:
    static constexpr const char* kNome = "ui.condicaoDaTecla";
    CondicaoDaTecla(QAbstractButton& botao, std::function<bool()> pode)
        : QObject(&botao), pode(std::move(pode)) {
        setObjectName(QLatin1String(kNome));
    }
    std::function<bool()> pode;
};

QString legendaCom(int tecla, const QString& junta, const QString& palavras) {
    return tecla ? nomeDaTecla(tecla) + junta + palavras : palavras;
}

QString linhaDaDica(int tecla, const QString& palavras) {
    if (palavras.isEmpty()) return {};
    if (palavras.contains(QLatin1String("%1"))) return palavras.arg(nomeDaTecla(tecla));
    return nomeDaTecla(tecla) + QStringLiteral(" - ") + palavras;
}

// The program's keys, seen in every window before its controls.
class TeclasDoPrograma : public QObject {
public:
    static TeclasDoPrograma& una() {
        static auto* t = [] {
            auto* p = new TeclasDoPrograma;
            qApp->installEventFilter(p);
            return p;
        }();
        return *t;
    }
    void poe(QObject& dono, int tecla, std::function<void()> faz) {
        teclas_[tecla] = std::move(faz);
        QObject::connect(&dono, &QObject::destroyed, this, [this, tecla] { teclas_.erase(tecla); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const auto t = teclas_.find(k->key());
        if (t == teclas_.end() || k->isAutoRepeat() || rodando_) return false;
        // A key event is offered to each parent in turn: it acts once.
        if (e == ultimo_ && k->timestamp() == ultimoTempo_) return false;
        ultimo_ = e;
        ultimoTempo_ = k->timestamp();
        rodando_ = true;
        const std::function<void()> faz = t->second;
        faz();
        rodando_ = false;
        return false;  // the key still reaches its control
    }

private:
    std::map<int, std::function<void()>> teclas_;
    const QEvent* ultimo_ = nullptr;
    quint64 ultimoTempo_ = 0;
    bool rodando_ = false;
};

}  // namespace

QString nomeDaTecla(int tecla) {
    if (tecla == Qt::Key_Escape) return QStringLiteral("Esc");
    return QKeySequence(tecla).toString(QKeySequence::PortableText);
}

void teclaDoForm(QAbstractButton& botao, int tecla, const QString& palavras, const QString& junta) {
    botao.setProperty(kTeclaDoForm, tecla);
    botao.setProperty(kJunta, junta);
    botao.setText(legendaCom(tecla, junta, palavras));
}

void teclaSoQuando(QAbstractButton& botao, std::function<bool()> pode) {
    delete botao.findChild<CondicaoDaTecla*>(QLatin1String(CondicaoDaTecla::kNome),
                                             Qt::FindDirectChildrenOnly);
    new CondicaoDaTecla(botao, std::move(pode));
}

bool teclaPode(const QAbstractButton& botao) {
    const auto* c = botao.findChild<CondicaoDaTecla*>(QLatin1String(CondicaoDaTecla::kNome),
                                                      Qt::FindDirectChildrenOnly);
    return !c || !c->pode || c->pode();
}

void legenda(QAbstractButton& botao, const QString& palavras) {
    botao.setText(legendaCom(teclaDoBotao(botao), botao.property(kJunta).toString(), palavras));
}

void semTecla(QAbstractButton& botao, const QString& palavras) {
    teclaDoForm(botao, 0, palavras);
}

void teclaEsc(QAbstractButton& botao) {
    botao.setProperty(kTeclaDoForm, int(Qt::Key_Escape));
}

void teclaDoCampo(QWidget& campo, int tecla, QAbstractButton& botao, const QString& palavras) {
    botao.setProperty(kBotaoDeCampo, true);
    TeclasDoCampo& teclas = TeclasDoCampo::para(campo);
    if (!teclas.ehBotao(&botao)) teclas.ouveBotao(botao);
    teclas.poe({tecla, &botao, {}, linhaDaDica(tecla, palavras)});
}

void teclaDoCampo(QWidget& campo, int tecla, std::function<void()> faz, const QString& palavras) {
    TeclasDoCampo::para(campo).poe({tecla, {}, std::move(faz), linhaDaDica(tecla, palavras)});
}

void teclasSaemDoCampo(QWidget& form) {
    form.setProperty(kSaemDoCampo, true);
}

bool saemDoCampo(const QWidget& form) {
    return form.property(kSaemDoCampo).toBool();
}

QString teclaDoPrograma(QObject& dono, int tecla, std::function<void()> faz,
                        const QString& palavras) {
    TeclasDoPrograma::una().poe(dono, tecla, std::move(faz));
    return linhaDaDica(tecla, palavras);
}

int teclaDoBotao(const QAbstractButton& botao) {
    return botao.property(kTeclaDoForm).toInt();
}

QString palavrasDoBotao(const QAbstractButton& botao) {
    QString t = botao.text();
    t.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    t.replace(QStringLiteral("&&"), QStringLiteral("&"));
    if (const int tecla = teclaDoBotao(botao)) {
        const QString prefixo = nomeDaTecla(tecla) + botao.property(kJunta).toString();
        if (!botao.property(kJunta).toString().isEmpty() && t.startsWith(prefixo))
            t = t.mid(prefixo.size());
    }
    return t.simplified();
}

QAbstractButton* botaoDaTecla(const QWidget& janela, int tecla) {
    for (QAbstractButton* b : janela.findChildren<QAbstractButton*>()) {
        if (b->window() != janela.window() || !b->isEnabled() || !b->isVisibleTo(&janela)) continue;
        if (teclaDoBotao(*b) == tecla) return b;
    }
    return nullptr;
}

bool campoTemTecla(const QWidget& campo, int tecla) {
    const TeclasDoCampo* t = TeclasDoCampo::de(campo);
    return t && t->acha(tecla);
}

bool botaoDeCampo(const QAbstractButton& botao) {
    return botao.property(kBotaoDeCampo).toBool();
}

QStringList dicasDasTeclas(const QWidget& campo) {
    QStringList linhas;
    if (const TeclasDoCampo* t = TeclasDoCampo::de(campo))
        for (const auto& k : t->teclas())
            if (!k.dica.isEmpty()) linhas << k.dica;
    return linhas;
}

QString dicaComTeclas(const QString& titulo, const QString& primeira, const QWidget& campo) {
    QStringList linhas;
    if (!primeira.isEmpty()) linhas << primeira;
    linhas << dicasDasTeclas(campo);
    return titulo + QLatin1Char('|') + linhas.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\n|0");
}

QString dicaComTeclas(const QString& dica, const QWidget& campo) {
    if (dica.contains(QLatin1Char('|')))
        return dicaComTeclas(dica.section(QLatin1Char('|'), 0, 0),
                             dica.section(QLatin1Char('|'), 1, 1), campo);
    QStringList linhas;
    if (!dica.isEmpty()) linhas << dica;
    linhas << dicasDasTeclas(campo);
    return linhas.join(QLatin1Char('\n'));
}

void palavrasDaTecla(QWidget& campo, int tecla, const QString& palavras) {
    if (TeclasDoCampo* t = TeclasDoCampo::de(campo)) t->diz(tecla, linhaDaDica(tecla, palavras));
}

}  // namespace ui

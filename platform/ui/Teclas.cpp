#include "platform/ui/Teclas.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QVariant>
#include <vector>

#include "platform/ui/Atalhos.h"

namespace ui {

namespace {

constexpr const char* kTeclaDoForm = "ui.teclaDoForm";

// The keys of one field: it filters its field's keys before the field sees them.
class TeclasDoCampo : public QObject {
public:
    struct Tecla {
        int tecla;
        QPointer<QAbstractButton> botao;
        std::function<void()> faz;
        QString dica;
    };

    explicit TeclasDoCampo(QWidget& campo) : QObject(&campo) {
        setObjectName(QStringLiteral("ui.teclasDoCampo"));
        campo.installEventFilter(this);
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

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const Tecla* t = acha(static_cast<QKeyEvent*>(e)->key());
        if (!t) return false;
        if (t->faz)
            t->faz();
        else if (t->botao && t->botao->isEnabled())
            t->botao->click();
        return true;
    }

private:
    std::vector<Tecla> teclas_;
};

}  // namespace

void teclaDoForm(QAbstractButton& botao, int tecla, const QString& texto) {
    botao.setProperty(kTeclaDoForm, tecla);
    botao.setText(texto);
}

void teclaDoCampo(QWidget& campo, int tecla, QAbstractButton& botao, const QString& dica) {
    TeclasDoCampo::para(campo).poe({tecla, &botao, {}, dica});
}

void teclaDoCampo(QWidget& campo, int tecla, std::function<void()> faz, const QString& dica) {
    TeclasDoCampo::para(campo).poe({tecla, {}, std::move(faz), dica});
}

void teclasDoCampo(QWidget& campo, std::initializer_list<std::pair<int, QAbstractButton*>> teclas) {
    for (const auto& [tecla, botao] : teclas) teclaDoCampo(campo, tecla, *botao);
}

int teclaDoBotao(const QAbstractButton& botao) {
    return botao.property(kTeclaDoForm).toInt();
}

QAbstractButton* botaoDaTecla(const QWidget& janela, int tecla) {
    QAbstractButton* fechar = nullptr;
    for (QAbstractButton* b : janela.findChildren<QAbstractButton*>()) {
        if (b->window() != janela.window() || !b->isEnabled() || !b->isVisibleTo(&janela)) continue;
        if (teclaDoBotao(*b) == tecla) return b;
        // The close button of every form answers Esc: no form declares it one by one.
        if (tecla == Qt::Key_Escape && !fechar && semAtalho(b->text()) == QLatin1String("Fechar"))
            fechar = b;
    }
    return fechar;
}

bool campoTemTecla(const QWidget& campo, int tecla) {
    const TeclasDoCampo* t = TeclasDoCampo::de(campo);
    return t && t->acha(tecla);
}

QStringList dicasDasTeclas(const QWidget& campo) {
    QStringList linhas;
    if (const TeclasDoCampo* t = TeclasDoCampo::de(campo))
        for (const auto& k : t->teclas())
            if (!k.dica.isEmpty()) linhas << k.dica;
    return linhas;
}

QString dicaComTeclas(const QString& titulo, const QString& primeira, const QWidget& campo) {
    QString texto = primeira;
    for (const QString& l : dicasDasTeclas(campo)) texto += QStringLiteral("\r\n") + l;
    return titulo + QLatin1Char('|') + texto + QStringLiteral("\r\n|0");
}

}  // namespace ui

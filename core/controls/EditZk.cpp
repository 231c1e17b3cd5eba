#include "core/controls/EditZk.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextEdit>
#include <QToolTip>
#include <QValidator>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/Falha.h"
#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/MemoZk.h"
#include "platform/ui/ConfereTecla.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/Teclas.h"

namespace {

const QString MensagemDataInvalida =
    QStringLiteral("Data inválida, digite uma data válida no formato: dd/mm/aaaa");

}  // namespace

// A field whose leaving work a failure cut (a lost server) keeps the text it held then: left by
// Tab or a click, or checked in place by a key (Enter) that kept the focus; nothing else would do
// that work before another key acts.
struct ConferenciaZk {
    static void corta(TEditZk& e) { e.cortado_ = e.text(); }
    static void esquece(TEditZk& e) { e.cortado_.reset(); }
    // The window opens again: nothing typed or cut at its last opening stands.
    static void limpa(TEditZk& e) {
        e.cortado_.reset();
        e.editado_ = false;
        e.confirmado_.reset();
    }
    // Its leaving work ran to its end: nothing cut, and an accepted text is committed.
    static void terminou(TEditZk& e, bool aceito) {
        e.cortado_.reset();
        if (aceito) e.editado_ = false;
    }
};

namespace {

// The fields of `janela` a failure cut, still holding that text.
std::vector<QPointer<TEditZk>> cortados(const QWidget* janela) {
    std::vector<QPointer<TEditZk>> r;
    for (TEditZk* e : janela->findChildren<TEditZk*>())
        if (e->window() == janela && e->cortado()) r.emplace_back(e);
    return r;
}

QString nomeOuObjeto(const QWidget* campo);

// How a field's leaving work was asked for: the clerk left it, a key committed it in place, or a
// key re-checks it after a lost server cut it. A button its work presses (the sale's include on
// leaving) acts in the first two; in a re-check it is an action the clerk has not asked for yet.
enum class Modo { Deixa, NoLugar, DeNovo };

struct Saida {
    QPointer<QWidget> janela;
    Modo modo;
};

std::vector<Saida>& saidas() {
    static std::vector<Saida> v;
    return v;
}

bool reconferindo = false;
// The button the leaving work pressed (the include on leaving), for the key or click that asked.
QPointer<QAbstractButton> feitoAoSair;

// Runs the leaving work; a failure that cuts it leaves the field remembered, a completion forgets
// it, and the focus stays in the field, as on a code no record has: the next thing typed (a
// scanner's next code) lands there, never in the next field. Work that writes is a save of its
// own, which tells whether it wrote: it is never done again by another key's check.
bool saiLembrando(TEditZk* campo, Modo modo, const std::function<bool()>& sai) {
    const QPointer<TEditZk> eu(campo);
    saidas().push_back({campo->window(), modo});
    const auto fim = qScopeGuard([] { saidas().pop_back(); });
    try {
        const bool r = sai();
        if (eu) ConferenciaZk::terminou(*eu, r);
        return r;
    } catch (...) {
        if (eu) {
            ConferenciaZk::esquece(*eu);
            if (!zk::ehSaidaGrava(eu)) ConferenciaZk::corta(*eu);
            if (eu->isVisible() && QApplication::focusWidget() != eu) {
                try {
                    eu->setFocus();
                } catch (const std::exception& outra) {
                    // Another field's leaving, cut alike, is remembered alike; the box tells
                    // the first cause.
                    qCWarning(lcSistema).noquote()
                        << core::Onde(eu, QStringLiteral("campo ") + nomeOuObjeto(eu))
                        << "- ao voltar ao campo:" << core::CausaFalha(outra);
                }
            }
        }
        throw;
    }
}

QString juntaNomes(const QStringList& nomes) {
    if (nomes.size() < 2) return nomes.value(0);
    return nomes.mid(0, nomes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") +
           nomes.back();
}

QString conferidos(const QStringList& nomes) {
    const QString porque = QStringLiteral(
        ", pois a conexão com o servidor caiu da última vez em que %1: confira a "
        "tela e tente de novo.");
    if (nomes.size() == 1)
        return (nomes[0].isEmpty() ? QStringLiteral("Um campo")
                                   : QStringLiteral("O campo ") + nomes[0]) +
               QStringLiteral(" acaba de ser conferido de novo") +
               porque.arg(QStringLiteral("ele foi conferido"));
    const QString quais = nomes.contains(QString())
                              ? QStringLiteral("Alguns campos")
                              : QStringLiteral("Os campos ") + juntaNomes(nomes);
    return quais + QStringLiteral(" acabam de ser conferidos de novo") +
           porque.arg(QStringLiteral("eles foram conferidos"));
}

QString nomeOuObjeto(const QWidget* campo) {
    const QString nome = zk::nomeCampo(campo);
    return nome.isEmpty() ? campo->objectName() : nome;
}

// The fields of `janela` left (or checked in place) while their leaving work was cut, still
// holding that text, do it now, as leaving them would; the key or button that asked acts on a
// screen the clerk has not seen, so it does not act. False when any was done (and told) or
// refused.
bool refazInterrompidos(const QWidget* janela) {
    std::vector<QPointer<TEditZk>> deixados = cortados(janela);
    // A form checking its own lookup says more.
    std::erase_if(deixados, [](const QPointer<TEditZk>& e) {
        return e->property("ConfereSuaBusca").toBool();
    });
    if (deixados.empty()) return true;
    QStringList nomes;
    for (const QPointer<TEditZk>& e : deixados) {
        if (!e) continue;
        reconferindo = true;
        const auto fim = qScopeGuard([] { reconferindo = false; });
        // A failure again (the server still away) leaves it cut, and says so itself.
        if (!e->confirma() || !e) return false;  // refused or told: that is what the clerk reads
        qCInfo(lcSistema).noquote() << core::Onde(e, QStringLiteral("campo ") + nomeOuObjeto(e))
                                    << "- conferido de novo: sua conferência tinha sido cortada "
                                       "quando a conexão caiu";
        nomes << zk::nomeCampo(e);
    }
    if (nomes.isEmpty()) return true;
    zk::recusaCampo(deixados.front(), conferidos(nomes));
    return false;
}

// What the clerk sees in one control: its text or its state; nothing for a control that shows
// no value (a caption of a button, a frame).
std::optional<QString> mostrado(const QWidget* w) {
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->text();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText();
    if (const auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText();
    if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        if (b->isCheckable()) return QString(b->isChecked() ? u'1' : u'0');
    return std::nullopt;
}

struct Visto {
    QPointer<QWidget> controle;
    QString valor;
};

// What a window showed when a click took the focus from one of its fields, before that field's
// leaving work ran: the click's button compares with it.
struct Deixado {
    QPointer<QWidget> campo;
    std::vector<Visto> tela;
};

std::optional<Deixado>& deixado() {
    static std::optional<Deixado> d;
    return d;
}

// Everything `campo`'s window shows besides `campo` itself, but the status line, which tells and
// holds no value.
std::vector<Visto> tela(QWidget* campo) {
    std::vector<Visto> v;
    QWidget* janela = campo->window();
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        if (w == campo || campo->isAncestorOf(w) || w->window() != janela ||
            !w->isVisibleTo(janela) || ui::linhaDeStatus(w))
            continue;
        if (const std::optional<QString> m = mostrado(w)) v.push_back({w, *m});
    }
    return v;
}

// A number shown where nothing is typed (a total, a balance, the stock on hand, in a read-only
// field or a label) is worked out from what the screen holds, or shows nothing yet: its change is
// what the clerk already typed; but a total the action writes is seen before it is written.
bool resultado(const QWidget* w, const QString& antes, const QString& agora) {
    if (zk::ehTotalGravado(w)) return false;
    const auto* e = qobject_cast<const QLineEdit*>(w);
    const auto numero = [](const QString& t) {
        return t.trimmed().isEmpty() || core::NormalizaNumero(t).has_value();
    };
    return ((e && e->isReadOnly()) || qobject_cast<const QLabel*>(w)) && numero(antes) &&
           numero(agora);
}

// The named controls whose value differs from `antes`, each with what it shows now; `algum`, any
// control, named or not.
QStringList mudados(const std::vector<Visto>& antes, bool& algum) {
    QStringList r;
    algum = false;
    for (const Visto& v : antes) {
        if (!v.controle || !v.controle->isVisible()) continue;
        const std::optional<QString> agora = mostrado(v.controle);
        if (!agora || *agora == v.valor || resultado(v.controle, v.valor, *agora)) continue;
        algum = true;
        const QString nome = zk::nomeCampo(v.controle);
        if (nome.isEmpty() || qobject_cast<QAbstractButton*>(v.controle.data())) continue;
        const QString valor = zk::valorMostrado(v.controle, *agora).simplified();
        r << nome + QStringLiteral(": ") +
                 (valor.isEmpty() ? QStringLiteral("vazio") : QStringLiteral("\"") + valor + u'"');
    }
    return r;
}

QString conferido(const QWidget* campo) {
    const QString nome = zk::nomeCampo(campo);
    return nome.isEmpty()
               ? QStringLiteral("O que foi digitado acaba de ser conferido")
               : QStringLiteral("O campo ") + nome + QStringLiteral(" acaba de ser conferido");
}

// A button's words as the clerk reads them: "F2 - &Incluir" is "Incluir".
QString palavrasDo(const QAbstractButton& b) {
    const QString t = ui::palavrasDoBotao(b);
    return t.isEmpty() ? zk::nomeCampo(&b) : t;
}

QString telaMudou(const QWidget* campo, const QStringList& mudancas, const QAbstractButton* feito) {
    const QString fez = feito ? QStringLiteral(", isso fez \"") + palavrasDo(*feito) +
                                    QStringLiteral("\" e mudou o que a tela mostra")
                              : QStringLiteral(" e isso mudou o que a tela mostra");
    if (mudancas.isEmpty())
        return conferido(campo) + fez + QStringLiteral(": confira a tela e tente de novo.");
    return conferido(campo) + fez + QStringLiteral(" (") + mudancas.join(QStringLiteral("; ")) +
           QStringLiteral("): confira a tela e tente de novo.");
}

// Whether the window still shows what it showed before `campo` was committed; told when not,
// with the button the commit pressed on the way (`feito`).
bool mesmaTela(QWidget* campo, const std::vector<Visto>& antes,
               const QAbstractButton* feito = nullptr) {
    bool algum = false;
    const QStringList mudancas = mudados(antes, algum);
    if (!algum && !feito) return true;
    zk::recusaCampo(campo, telaMudou(campo, mudancas, feito));
    return false;
}

// Whether the key or click pressing `botao` may act after `campo` was committed: not when the
// commit pressed that very button (the include on leaving: once is all, and said), nor when it
// changed what the window shows.
bool feitoOuMesmaTela(QWidget* campo, const std::vector<Visto>& antes, QAbstractButton* botao) {
    const QPointer<QAbstractButton> feito = std::exchange(feitoAoSair, nullptr);
    if (feito && feito == botao) {
        const QString texto = conferido(campo) + QStringLiteral(" e isso já fez \"") +
                              palavrasDo(*feito) +
                              QStringLiteral("\", como sair dele faz: nada mais foi feito.");
        // Nothing went wrong: said where it does not hold the clerk's next code, on the form's
        // status line when it shows one.
        auto* form = qobject_cast<ui::FormBase*>(campo->window());
        if (form && form->lbStatus()->isVisibleTo(form)) {
            const QString nome = zk::nomeCampo(campo);
            qCInfo(lcSistema).noquote()
                << core::Onde(campo, QStringLiteral("campo ") +
                                         (nome.isEmpty() ? campo->objectName() : nome))
                << "-" << texto;
            form->mostraStatus(texto, 5000);
        } else {
            zk::recusaCampo(campo, texto);
        }
        return false;
    }
    return mesmaTela(campo, antes, feito);
}

// "Cód.Cliente (\"5\")", for the words of a way out.
QString campoComTexto(const QWidget* campo, const QString& texto) {
    return nomeOuObjeto(campo) + QStringLiteral(" (\"") + texto.trimmed() + QStringLiteral("\")");
}

// A way out keeps nothing the clerk did not see go in, and never waits on the server: a code
// typed and never left, or whose lookup a lost server cut, is not looked up now (that may store
// it, or fail again and keep the clerk in); the clerk is told it is not kept, and the window goes.
void avisaNaoGuardados(QWidget* campo) {
    QWidget* janela = campo->window();
    const auto* form = qobject_cast<const ui::FormBase*>(janela);
    // Where nothing the form holds is kept, everything typed goes alike, as the clerk expects.
    const bool diz = form && form->saidaGrava();
    QStringList quais;
    QWidget* primeiro = nullptr;
    auto* focado = qobject_cast<TEditZk*>(campo);
    for (TEditZk* e : janela->findChildren<TEditZk*>()) {
        if (e->window() != janela) continue;
        const bool cortado = e->cortado();
        ConferenciaZk::esquece(*e);
        const bool naoVisto =
            cortado || (e == focado && (zk::temBusca(e) || zk::ehGuardaAoSair(e)) &&
                        !e->isReadOnly() && e->editado());
        if (!diz || !naoVisto || e->text().trimmed().isEmpty()) continue;
        quais << campoComTexto(e, e->text());
        if (!primeiro || e == focado) primeiro = e;
    }
    if (quais.isEmpty()) return;
    zk::recusaCampo(primeiro, QStringLiteral("O que foi digitado em ") + juntaNomes(quais) +
                                  QStringLiteral(" não foi conferido e não foi gravado."));
}

// A key acts on the field as leaving it leaves it: one text, one result, whether the clerk
// pressed Tab, a function key or a button. What is refused is told and keeps the focus. When that
// commit changed what the window shows (a name, a price, a cost), the key does not act this time:
// the clerk sees the new values first, and the same key then acts on them.
bool confereAntesDaTecla(QWidget* campo, ui::Gesto gesto, QAbstractButton* botao) {
    if (botao && !saidas().empty() && saidas().back().janela == botao->window()) {
        // Pressed by the leaving work of a field of its window: part of that leaving.
        switch (saidas().back().modo) {
            case Modo::Deixa:
            case Modo::NoLugar: feitoAoSair = botao; return true;
            case Modo::DeNovo:
                qCInfo(lcSistema).noquote()
                    << core::Onde(botao, QStringLiteral("botão ") + palavrasDo(*botao))
                    << "- não age enquanto um campo é conferido de novo";
                return false;
        }
    }
    if (gesto == ui::Gesto::Abre) {
        for (TEditZk* e : campo->findChildren<TEditZk*>())
            if (e->window() == campo) ConferenciaZk::limpa(*e);
        return true;
    }
    if (gesto == ui::Gesto::Grava) {
        // Inside a field's leaving work the clerk's own gesture was asked already; after a press
        // or key, what it committed is not done again.
        if (!saidas().empty()) return true;
        if (!refazInterrompidos(campo->window())) return false;
        auto* e = qobject_cast<TEditZk*>(campo);
        if (!e || e->isReadOnly() || !e->editado()) return true;
        const QPointer<TEditZk> eu(e);
        const std::vector<Visto> antes = tela(e);
        if (!e->confirma() || !eu) return false;
        return mesmaTela(e, antes);
    }
    const std::optional<Deixado> clicado = std::exchange(deixado(), std::nullopt);
    if (gesto == ui::Gesto::Deixa) {
        // The field's leaving work runs next, as the focus leaves it; the button compares.
        deixado() = Deixado{campo, tela(campo)};
        feitoAoSair = nullptr;
        return true;
    }
    if (gesto == ui::Gesto::Sai) {
        avisaNaoGuardados(campo);
        return true;
    }
    if (!refazInterrompidos(campo->window())) return false;
    if (gesto == ui::Gesto::Age && clicado && clicado->campo && clicado->campo != campo &&
        clicado->campo->window() == campo->window() &&
        !feitoOuMesmaTela(clicado->campo, clicado->tela, botao))
        return false;
    auto* e = qobject_cast<TEditZk*>(campo);
    if (gesto == ui::Gesto::Pressiona) {
        // What a key or click that led here committed is not done again; a field changed and
        // never committed (a click made by code, Space reaching a button) is, as for a key.
        if (!e || e->isReadOnly() || !e->editado()) return true;
        gesto = ui::Gesto::Age;
    }
    if (!e) {
        QString r;
        if (auto* m = qobject_cast<TMemoZk*>(campo)) r = m->recusa();
        if (r.isEmpty()) return true;
        zk::recusaCampo(campo, r);
        campo->setFocus();
        return false;
    }
    if (gesto != ui::Gesto::Age) return e->confirma();
    const QPointer<TEditZk> eu(e);
    const std::vector<Visto> antes = tela(e);
    feitoAoSair = nullptr;
    if (!e->confirma() || !eu) return false;
    return feitoOuMesmaTela(e, antes, botao);
}

[[maybe_unused]] const bool kConfereDefinido = (ui::defineConfereCampo(&confereAntesDaTecla), true);

}  // namespace

void TEditZk::setNumero(bool v) {
    numero_ = v;
    setMaxLength(tamanho_);
}

void TEditZk::setMaxLength(int tamanho) {
    tamanho_ = tamanho;
    QLineEdit::setMaxLength(numero_ ? 32767 : tamanho);
}

int TEditZk::DigitosInteiros() const {
    if (digitosInteiros_ > 0) return digitosInteiros_;
    const bool inteiro = !moeda_ && !porcentagem_ && casaDecimal_ == 0;
    if (inteiro && tamanho_ > 0 && tamanho_ < zk::kMaximoDigitos) return tamanho_;
    return zk::digitosPadrao(porcentagem_ ? zk::EstiloNumero::Porcentagem
                                          : zk::EstiloNumero::Numero);
}

namespace {

zk::EstiloNumero estiloDe(const TEditZk& e) {
    return e.Moeda()         ? zk::EstiloNumero::Moeda
           : e.Porcentagem() ? zk::EstiloNumero::Porcentagem
           : e.Codigo()      ? zk::EstiloNumero::Codigo
                             : zk::EstiloNumero::Numero;
}

}  // namespace

QString TEditZk::recusa() const {
    if (isReadOnly() || data_) return {};
    if (numero_) {
        if (text().trimmed().isEmpty()) return {};
        const std::optional<QString> lido = core::NormalizaNumero(text());
        const bool inteiro = casaDecimal_ == 0 && !Moeda() && !Porcentagem();
        // A count or code pasted or dropped with a fraction ("2,5") is refused as typing its comma
        // is, never rounded to another.
        if (!lido || (inteiro &&
                      lido->section(u',', 1).contains(QRegularExpression(QStringLiteral("[1-9]")))))
            return core::MensagemValorInvalido(zk::nomeCampo(this), inteiro);
        // The key filter keeps the minus out of what is typed, not of what is pasted or dropped.
        if (!aceitaNegativo_ && lido->startsWith(u'-') &&
            lido->contains(QRegularExpression(QStringLiteral("[1-9]"))))
            return core::MensagemValorNegativo(zk::nomeCampo(this));
        const zk::EstiloNumero estilo = estiloDe(*this);
        const std::optional<QString> formatado =
            zk::formataNumero(*lido, estilo, casaDecimal_, DigitosInteiros());
        if (!formatado)
            return core::MensagemValorMaximo(
                zk::nomeCampo(this), zk::maiorNumero(estilo, casaDecimal_, DigitosInteiros()));
        // "0,0001" in a field of three decimals would become zero without a word.
        static const QRegularExpression algarismo(QStringLiteral("[1-9]"));
        if (casaDecimal_ > 0 && lido->contains(algarismo) && !formatado->contains(algarismo))
            return core::MensagemValorMinimo(
                zk::nomeCampo(this),
                zk::formataNumero(QStringLiteral("0,") + QString(casaDecimal_ - 1, u'0') + u'1',
                                  estilo, casaDecimal_)
                    .value_or(QString()));
        return {};
    }
    // A password is never stored as typed: its digest takes any character.
    if (echoMode() != QLineEdit::Normal) return {};
    if (const std::optional<QString> c = zk::caractereForaDoBanco(text()))
        return core::MensagemCaractereInvalido(zk::nomeCampo(this), *c);
    return {};
}

QDate TEditZk::dataDigitada() const {
    return QDate::fromString(text().trimmed(), zk::FormatoData);
}

db::Currency TEditZk::numeroDigitado() const {
    return core::ConverteTextoMoeda(text());
}

TEditZk::TEditZk(QWidget* parent)
    : QLineEdit(parent), foco_(this, {QPalette::Base}, QColor(zk::clCream), QColor(zk::clWindow)) {
    setFixedHeight(zk::AlturaPadrao);
    setFont(zk::fonteZk(QStringLiteral("Courier New"), 10, false));
    foco_.aoEntrar = [this] {
        DoEnter();
        Q_EMIT entered();
    };
    foco_.aoSair = [this] { DoExit(); };
    connect(this, &QLineEdit::textEdited, this, [this] { editado_ = true; });
    // A name shown beside its code shows its start, not its end.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
        // The length cuts characters in halves where a pair makes one (an emoji): the half
        // shows as a box and the database cannot store it.
        if (!t.isEmpty() && t.back().isHighSurrogate() && t.size() >= maxLength()) {
            setText(t.chopped(1));
            return;
        }
        if (isReadOnly()) setCursorPosition(0);
    });
}

QColor TEditZk::CorFoco() const {
    return foco_.corFoco();
}
void TEditZk::setCorFoco(const QColor& cor) {
    foco_.setCorFoco(cor);
}

void TEditZk::DoEnter() {
    // R$ 1.234,50 is edited as 1234,50; a text refused on leaving stays as typed.
    if (numero_)
        if (const std::optional<QString> lido = core::NormalizaNumero(text())) setText(*lido);
    aoEntrar_ = text();
    confirmado_.reset();
    selectAll();
}

bool TEditZk::confirma() {
    // Asked again for the same key as it goes up to the form: already committed.
    if (saindo_ || (confirmado_ && *confirmado_ == text())) return true;
    const QPointer<TEditZk> eu(this);
    const quint64 avisos = ui::shownCount();
    bool aceito = false;
    {
        // Work a lost server or any failure interrupted was not done: the next key or leave does
        // it again, never takes it as committed.
        saindo_ = true;
        const auto fim = qScopeGuard([&eu] {
            if (eu) eu->saindo_ = false;
        });
        aceito = saiLembrando(this, reconferindo ? Modo::DeNovo : Modo::NoLugar,
                              [this] { return sai(); });
    }
    if (!eu) return false;  // the exit work closed its form
    if (!aceito || ui::shownCount() != avisos) return false;
    confirmado_ = text();
    return true;
}

void TEditZk::DoExit() {
    // Committed in place by a key with this text, or being committed: once is the rule.
    if (saindo_ || (confirmado_ && *confirmado_ == text())) {
        confirmado_.reset();
        return;
    }
    confirmado_.reset();
    saiLembrando(this, Modo::Deixa, [this] { return sai(); });
}

bool TEditZk::sai() {
    bool devolveFoco = false;
    bool recusado = false;  // told: the form's exit work waits for the corrected text
    const bool inteiro = !moeda_ && !porcentagem_ && casaDecimal_ == 0;
    if (numero_ && !(inteiro && text().trimmed().isEmpty())) {
        const zk::EstiloNumero estilo = estiloDe(*this);
        // The form may have put a formatted value ("R$ 0,00") in while the field had the focus.
        const std::optional<QString> lido = core::NormalizaNumero(text());
        const QString motivo = recusa();
        const std::optional<QString> formatado =
            lido && motivo.isEmpty()
                ? zk::formataNumero(*lido, estilo, casaDecimal_, DigitosInteiros())
                : std::nullopt;
        if (formatado) {
            setText(*formatado);
            setCursorPosition(0);  // a narrow field shows where a long amount starts
        } else if (text().trimmed().isEmpty()) {
            setText(zk::textoZero(estilo, casaDecimal_));
        } else {
            // What was typed stays, to be corrected: never cut, read as zero or as another
            // amount.
            zk::recusaCampo(this, motivo);
            recusado = true;
        }
        devolveFoco = !formatado;
    } else if (numero_) {
        clear();
    } else if (!data_ && !isReadOnly()) {
        const QString r = recusa();
        if (!r.isEmpty()) {
            zk::recusaCampo(this, r);
            recusado = devolveFoco = true;
        }
    }
    if (data_ && !isReadOnly()) {
        const bool vazia = text().trimmed().isEmpty();
        if (vazia && !dataRequerida_) {
            clear();  // an optional date left empty stays empty
        } else if (!zk::dataValida(text())) {
            // A date that does not exist gets back what the field held; a required date left
            // empty, today's, as it says. Put back before the message: the clerk reads it beside
            // what stays, selected.
            const QString anterior = aoEntrar_.trimmed();
            setText(zk::dataValida(anterior) ? anterior
                    : dataRequerida_         ? QDate::currentDate().toString(zk::FormatoData)
                                             : QString());
            zk::recusaCampo(this, MensagemDataInvalida);
            recusado = true;
            devolveFoco = true;
        }
    }
    // Committed where it stands (Enter, a key), the number keeps the focus selected from its
    // start: the next code typed or scanned replaces it, never lands in front of it.
    if (numero_ && !recusado && hasFocus()) setSelection(int(text().size()), -int(text().size()));
    if (!recusado) Q_EMIT exited();
    if (devolveFoco) setFocus();
    return !recusado;
}

void TEditZk::KeyDown(const QKeyEvent* e) {
    if (!data_ || e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) return;
    const qsizetype tamanho = text().size();
    if (tamanho == 2 || tamanho == 5) {
        setText(text() + u'/');
        setCursorPosition(int(tamanho) + 1);
    }
}

QChar TEditZk::KeyPress(QChar tecla) {
    const bool controle = tecla == u'\b' || tecla == u'\r';
    const QString numeros = QStringLiteral("somente números");
    if (numero_ && casaDecimal_ != 0) {
        if (!controle && !core::EhDigito(tecla) && tecla != u',' && tecla != u'.' && tecla != u'-')
            return teclaRecusada(tecla, numeros);
        // In an amount the dot separates thousands, as written; elsewhere it is the comma.
        if (tecla == u'.' && !moeda_) return u',';
        if (tecla == u'-' && !aceitaNegativo_) return teclaRecusada(tecla, {});
    } else if (numero_) {
        if (!controle && !core::EhDigito(tecla) && tecla != u'-')
            return teclaRecusada(tecla, numeros);
        if (tecla == u'-' && !aceitaNegativo_) return teclaRecusada(tecla, {});
    } else if (data_) {
        if (!controle && !core::EhDigito(tecla) && tecla != u',' && tecla != u'.')
            return teclaRecusada(tecla, QStringLiteral("somente os números da data"));
        if (text().size() == 10 && !zk::dataValida(text())) {
            setText(zk::dataValida(aoEntrar_.trimmed()) ? aoEntrar_.trimmed() : QString());
            zk::recusaCampo(this, MensagemDataInvalida);
            setFocus();
            return {};
        }
    }
    return tecla;
}

namespace {

// Told where the clerk looks, without a box to dismiss.
void avisa(QWidget* campo, const QString& texto) {
    QApplication::beep();
    QToolTip::showText(campo->mapToGlobal(QPoint(0, campo->height())), texto, campo, {},
                       TEditZk::kTempoDica);
}

}  // namespace

QChar TEditZk::teclaRecusada(const QString& tecla, const QString& aceita) {
    // "1e3" must not become 13 unseen.
    if (isReadOnly()) return {};
    avisa(this, core::MensagemTeclaRecusada(zk::nomeCampo(this), tecla, aceita));
    return {};
}

bool TEditZk::cabe(const QString& entra, bool colado) {
    if (isReadOnly() || entra.isEmpty()) return true;
    // A count or code takes digits only, pasted as typed: "2,5" or "12a" is not read as another
    // number.
    if (colado && numero_ && casaDecimal_ == 0 && !moeda_ && !porcentagem_) {
        QString digitos = entra.trimmed();
        if (digitos.startsWith(u'-')) digitos.remove(0, 1);  // a minus is told on leaving
        if (!digitos.isEmpty() &&
            !QRegularExpression(QStringLiteral("^[0-9]+$")).match(digitos).hasMatch()) {
            avisa(this, core::MensagemTextoRecusado(zk::nomeCampo(this), entra, true));
            return false;
        }
    }
    // The validator alone would undo a refused paste or key without a word.
    if (!validator()) return true;
    const int inicio = hasSelectedText() ? selectionStart() : cursorPosition();
    QString novo = text();
    novo.replace(inicio, int(selectedText().size()), entra);
    int pos = inicio + int(entra.size());
    if (novo.size() <= maxLength() && validator()->validate(novo, pos) != QValidator::Invalid)
        return true;
    avisa(this, core::MensagemTextoRecusado(zk::nomeCampo(this), entra, colado));
    return false;
}

void TEditZk::colaConferindo() {
    if (cabe(QApplication::clipboard()->text(), true)) paste();
}

void TEditZk::mouseReleaseEvent(QMouseEvent* e) {
    // The middle button pastes the selection: checked as Ctrl+V is.
    if (e->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection() &&
        !cabe(QApplication::clipboard()->text(QClipboard::Selection), true)) {
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void TEditZk::dropEvent(QDropEvent* e) {
    if (e->mimeData()->hasText() && !cabe(e->mimeData()->text(), true)) {
        e->ignore();
        return;
    }
    QLineEdit::dropEvent(e);
}

void TEditZk::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = createStandardContextMenu();
    // The menu's paste is the action wired to paste(), by name or by pointer as Qt's version has
    // it: its text varies with the language.
    for (QAction* a : menu->actions())
        if (disconnect(a, SIGNAL(triggered()), this, SLOT(paste())) ||
            disconnect(a, &QAction::triggered, this, &QLineEdit::paste))
            connect(a, &QAction::triggered, this, &TEditZk::colaConferindo);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TEditZk::inputMethodEvent(QInputMethodEvent* e) {
    const QString entra = e->commitString();
    if (entra.isEmpty() || isReadOnly() || (!numero_ && !data_ && cabe(entra, false))) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    // The composition ends without its text; a number's or date's enters key by key.
    QInputMethodEvent sem(e->preeditString(), e->attributes());
    QLineEdit::inputMethodEvent(&sem);
    if (numero_ || data_) {
        QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, entra);
        keyPressEvent(&tecla);
    }
    e->accept();
}

void TEditZk::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::Paste)) {
        if (cabe(QApplication::clipboard()->text(), true)) QLineEdit::keyPressEvent(e);
        e->accept();
        return;
    }
    // Paste, copy, undo and the like are the edit's own: what they bring is checked by value.
    if (e->modifiers().testFlag(Qt::ControlModifier) && !e->modifiers().testFlag(Qt::AltModifier)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Alt with a key is a shortcut (a button's underlined letter): where none answers it, nothing
    // is typed, as a letter or a refused key. AltGr's characters carry no Alt alone.
    if (e->modifiers().testFlag(Qt::AltModifier) && !e->modifiers().testFlag(Qt::ControlModifier) &&
        !e->text().isEmpty()) {
        e->ignore();
        return;
    }
    KeyDown(e);
    QChar tecla;
    if (e->key() == Qt::Key_Backspace) {
        tecla = u'\b';
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        tecla = u'\r';
    } else if (e->text().size() == 1 && e->text()[0].isPrint()) {
        tecla = e->text()[0];
        // The keypad's decimal key gives the decimal comma.
        if (tecla == u'.' && e->modifiers().testFlag(Qt::KeypadModifier)) tecla = u',';
    } else if (const QList<uint> letras = e->text().toUcs4(); !letras.isEmpty() &&
                                                              QChar::isPrint(char32_t(letras[0])) &&
                                                              (numero_ || data_ || validator())) {
        // Composed text would pass the filter unchecked: it enters key by key, and a character
        // no single key gives (an emoji) is none a number takes.
        if (letras.size() > 1) {
            for (const char32_t c : letras) {
                QKeyEvent uma(e->type(), 0, e->modifiers(), QString::fromUcs4(&c, 1));
                keyPressEvent(&uma);
            }
        } else if (numero_ || data_) {
            teclaRecusada(e->text(), data_ && !numero_
                                         ? QStringLiteral("somente os números da data")
                                         : QStringLiteral("somente números"));
        } else if (cabe(e->text(), false)) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        e->accept();
        return;
    } else {
        QLineEdit::keyPressEvent(e);  // caret moves, Delete, shortcuts
        return;
    }
    const QChar resultado = KeyPress(tecla);
    if (resultado.isNull() || (tecla != u'\b' && tecla != u'\r' && !cabe(resultado, false))) {
        e->accept();
    } else if (resultado != tecla) {
        QKeyEvent trocada(e->type(), Qt::Key_Comma, e->modifiers(), QString(resultado),
                          e->isAutoRepeat(), ushort(e->count()));
        QLineEdit::keyPressEvent(&trocada);
        e->setAccepted(trocada.isAccepted());
    } else {
        QLineEdit::keyPressEvent(e);
    }
}

/*
 * Builds a settings screen from a declaration and carries its answers between the widgets, an INI
 * file of this machine and a one-row table. constroi makes a widget per declared field and records
 * the pairs in controles_, which showing, saving and the lookups by name all walk. formShow fills
 * the widgets and remembers the row in lido_; gravar checks the input, writes the INI keys, and
 * updates the row if it still matches lido_. mostra and valor are opposite conversions and must
 * agree for each field type. The regra functions find widgets by name, so they can be called only
 * once the screen is built.
 */
#include "settings/TelaConfiguracoes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "core/Colunas.h"
#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/cadastro/Cadastro.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/uHintPadrao.h"
#include "core/usuarios/Log.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScrollPanel.h"
#include "platform/ui/Teclas.h"

namespace configuracoes {

namespace {

// Compares the spelling exactly, so a group list's key and a subgroup list's dependeDe must be
// declared alike, as id_grupo_contas_pagar is in GruposPagar and SubgruposPagar.
bool mesmoNome(core::NomeSql a, core::NomeSql b) {
    return a.texto() == b.texto();
}

bool ehSubgrupo(const Campo& c) {
    return c.lista && c.lista->dependeDe;
}

sys::IniFile configImp() {
    return sys::IniFile(sys::programFile(QStringLiteral("configimp.INI")));
}

// A fixed-width column pads its code with blanks; otherwise the code is compared as stored.
QString codigoGuardado(const db::Value& v) {
    // Drops blanks at the end and nowhere else: "N  " becomes "N", while " N" stays as it is and
    // matches no option "N".
    QString t = v.toString();
    while (t.endsWith(u' ')) t.chop(1);
    return t;
}

}  // namespace

TelaConfiguracoes::TelaConfiguracoes(const Declaracao& d, QWidget* parent)
    : ui::FormBase(parent), d_(d) {
    setObjectName(QLatin1StringView(d.nomeForm));
    setWindowTitle(QString::fromUtf8(d.titulo));
    // With these flags the title bar has no close button, which leaves the Fechar button and its
    // key as the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    constroi();
}

void TelaConfiguracoes::constroi() {
    bool temIni = false, temColunas = false;
    for (const Campo& c : d_.campos) {
        // A field with an INI key belongs to this machine; one without belongs to the global part,
        // even if it names no column.
        temIni |= c.chaveIni != nullptr;
        temColunas |= c.chaveIni == nullptr;
    }

    // The questions scroll between the title and the buttons, which stay in view: the window
    // takes all of them where the screen has room, else what the screen offers (FormBase).
    auto* coluna = new QVBoxLayout;
    auto* rolagem = new ui::ScrollPanel(coluna, this);
    QWidget* conteudo = rolagem->widget();
    auto grade = [&](QWidget* dono) {
        auto* g = new QGridLayout(dono);
        // The empty third column takes the spare width, which keeps questions and answers together
        // on the left.
        g->setColumnStretch(2, 1);
        return g;
    };
    QWidget *donoLocal = conteudo, *donoGlobal = conteudo;
    QGridLayout *gradeLocal = nullptr, *gradeGlobal = nullptr;
    if (temIni) {
        auto* locais = new QGroupBox(
            QStringLiteral("Configurações Locais(afetam apenas essa máquina)"), conteudo);
        locais->setObjectName(QStringLiteral("gbLocais"));
        donoLocal = locais;
        gradeLocal = grade(locais);
        coluna->addWidget(locais);
    }
    // Fields of both kinds give two titled boxes; INI fields alone give just the local box;
    // without INI fields a plain widget with no title holds the grid. A grid left null belongs to
    // a kind with no fields, so the loop below does not reach it.
    if (temIni && temColunas) {
        auto* globais = new QGroupBox(
            QStringLiteral("Configurações Globais(afetam todas as máquinas)"), conteudo);
        globais->setObjectName(QStringLiteral("gbGlobais"));
        donoGlobal = globais;
        gradeGlobal = grade(globais);
        coluna->addWidget(globais);
    } else if (!temIni) {
        auto* plano = new QWidget(conteudo);
        gradeGlobal = grade(plano);
        donoGlobal = plano;
        coluna->addWidget(plano);
    }
    coluna->addStretch();

    // Both carry over from one field to the next. A field without rotulo joins the row of the
    // field before it: labels "A", none, "B" make two rows, the first with two widgets. Such a
    // field must be of the same kind, local or global, as the one it follows.
    QHBoxLayout* linha = nullptr;
    TLabelZk* pergunta = nullptr;
    for (const Campo& c : d_.campos) {
        const bool local = c.chaveIni != nullptr;
        QWidget* dono = local ? donoLocal : donoGlobal;
        QGridLayout* g = local ? gradeLocal : gradeGlobal;
        TLabelZk* extra = nullptr;
        if (c.rotulo || !linha) {
            pergunta = new TLabelZk(QString::fromUtf8(c.rotulo ? c.rotulo : ""), dono);
            pergunta->setWordWrap(true);
            pergunta->setMinimumWidth(460);
            pergunta->setMaximumWidth(560);
            if (c.nomeRotulo && c.rotulo) pergunta->setObjectName(QLatin1StringView(c.nomeRotulo));
            // A new QGridLayout already counts one row, so the first question goes to row 1 and
            // row 0 stays empty.
            const int r = g->rowCount();
            g->addWidget(pergunta, r, 0);
            linha = new QHBoxLayout;
            g->addLayout(linha, r, 1);
        } else if (c.nomeRotulo) {
            // Made without text: whoever needs it finds it through rotulo and fills it in, as
            // regraVencimentos does with its caption.
            extra = new TLabelZk(dono);
            extra->setObjectName(QLatin1StringView(c.nomeRotulo));
            linha->addWidget(extra);
        }

        QWidget* w = nullptr;
        // A list outranks tipo here, in mostra and in valor. Those two cast the widget without
        // checking, so a new kind of field has to be added to all three in the same order.
        if (c.lista) {
            auto* cb = new cadastro::ComboCadastro(c.lista->tabela, c.lista->chave, c.lista->exibe,
                                                   0, dono);
            cb->setFixedWidth(320);
            w = cb;
            // The key is noted on entering and compared on leaving, because a reload puts the
            // subgroup back on its blank entry. Entering with 3 and leaving with 3 keeps the
            // chosen subgroup; leaving with 5 reloads the list.
            if (ehGrupo(c)) {
                connect(cb, &cadastro::ComboCadastro::entered, this,
                        [this, cb] { auxIdGrupo_ = cb->currentKey(); });
                connect(cb, &cadastro::ComboCadastro::exited, this, [this, cb] {
                    ui::guarded([&] {
                        if (cb->currentKey() != auxIdGrupo_) carregaSubgrupos(cb);
                    });
                });
            }
        } else if (c.tipo == Tipo::Opcoes) {
            auto* cb = new TComboBoxZk(dono);
            // Items follow the order of c.opcoes, so an item's index is also its option's index;
            // mostra and valor depend on that, and sorting the box would mix up the codes.
            for (const Opcao& o : c.opcoes) cb->addItem(QString::fromUtf8(o.texto));
            cb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            cb->setCurrentIndex(0);
            w = cb;
        } else if (c.tipo == Tipo::Marca) {
            w = new TCheckBoxZk(QString::fromUtf8(c.legenda ? c.legenda : ""), dono);
        } else {
            auto* e = new TEditZk(dono);
            if (c.tamanho > 0) e->setMaxLength(c.tamanho);
            // TextoInteiro is not made a numeric field here; its text is checked when valor
            // converts it.
            if (c.tipo == Tipo::Inteiro || c.tipo == Tipo::Porcentagem) {
                e->setNumero(true);
                e->setAlignment(Qt::AlignRight);
            }
            if (c.tipo == Tipo::Porcentagem) {
                e->setPorcentagem(true);
                e->setCasaDecimal(c.casas);
                e->setFixedWidth(110);
            } else if (c.tipo == Tipo::Texto) {
                // A limit of 1 to 4 characters gets the narrow box; 5 or more, or no limit (0),
                // gets the wide one.
                e->setFixedWidth(c.tamanho > 0 && c.tamanho < 5 ? 50 : 240);
                if (c.caixaAlta)
                    connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                        // setText does not emit textEdited, so this does not call itself. It does
                        // move the cursor to the end, hence the saved position, without which
                        // typing in the middle of a word would jump.
                        if (t == t.toUpper()) return;
                        const int cursor = e->cursorPosition();
                        e->setText(t.toUpper());
                        e->setCursorPosition(cursor);
                    });
            } else {
                e->setFixedWidth(70);
            }
            w = e;
        }
        w->setObjectName(QLatin1StringView(c.objeto));
        // A refusal names its field: by its own label, else by the question of its row.
        if (c.rotulo || extra)
            (extra ? extra : pergunta)->setBuddy(w);
        else if (!pergunta->text().isEmpty())
            w->setProperty("NomeCampo", zk::nomeCampo(pergunta->buddy()));
        if (c.dica) TfHintPadrao::aplica(w, QString::fromUtf8(c.dica));
        linha->addWidget(w);
        // No click is connected here; the screen that declares the button gets it through botao
        // and connects it.
        if (c.botao) {
            auto* b = new TBitBtnZk(QString::fromUtf8(c.textoBotao), dono);
            b->setObjectName(QLatin1StringView(c.botao));
            linha->addWidget(b);
        }
        linha->addStretch();
        // Holds a pointer to the declared field, not a copy, so the declaration's fields must stay
        // in place as long as the screen exists.
        controles_.push_back({&c, w});
    }

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(rolagem);
    lay->addLayout(BotoesGravarFechar(this, btnGravar, btnFechar, [this] { gravar(); }));
}

// Hands the two buttons back through the reference parameters. The click handler keeps its own
// copy of aoGravar, since it runs long after this function has returned; Fechar closes the form
// without saving.
QHBoxLayout* BotoesGravarFechar(QDialog* form, TBitBtnZk*& gravar, TBitBtnZk*& fechar,
                                std::function<void()> aoGravar) {
    gravar = new TBitBtnZk(QStringLiteral("Gravar"), form);
    gravar->setObjectName(QStringLiteral("btnGravar"));
    fechar = new TBitBtnZk(QStringLiteral("Fechar"), form);
    ui::teclaEsc(*fechar);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(gravar);
    botoes->addWidget(fechar);
    QObject::connect(gravar, &QPushButton::clicked, form, [aoGravar] { ui::guarded(aoGravar); });
    QObject::connect(fechar, &QPushButton::clicked, form, &QDialog::close);
    return botoes;
}

// An unknown name is a programming mistake and throws, instead of handing a null widget to the
// caller.
QWidget* TelaConfiguracoes::controle(const char* nome) const {
    for (const Controle& c : controles_)
        if (qstrcmp(c.campo->objeto, nome) == 0) return c.widget;
    throw std::logic_error(std::string("controle desconhecido: ") + nome);
}

// Here and in the next two functions the result is null when the field exists but is of another
// kind, so the function must suit the declared type.
TComboBoxZk* TelaConfiguracoes::lista(const char* nome) const {
    return qobject_cast<TComboBoxZk*>(controle(nome));
}

TEditZk* TelaConfiguracoes::edit(const char* nome) const {
    return qobject_cast<TEditZk*>(controle(nome));
}

cadastro::ComboCadastro* TelaConfiguracoes::lookup(const char* nome) const {
    return qobject_cast<cadastro::ComboCadastro*>(controle(nome));
}

// Unlike botao, gives null for an unknown name; the caller has to test it.
QLabel* TelaConfiguracoes::rotulo(const char* nome) const {
    return findChild<QLabel*>(QLatin1StringView(nome));
}

QPushButton* TelaConfiguracoes::botao(const char* nome) const {
    auto* b = findChild<QPushButton*>(QLatin1StringView(nome));
    if (!b) throw std::logic_error(std::string("botão desconhecido: ") + nome);
    return b;
}

QString TelaConfiguracoes::codigo(const char* nome) const {
    for (const Controle& c : controles_)
        if (qstrcmp(c.campo->objeto, nome) == 0) return valor(*c.campo, c.widget).toString();
    throw std::logic_error(std::string("controle desconhecido: ") + nome);
}

void TelaConfiguracoes::formShow() {
    // While this is set, the due-date rule leaves the numbers being loaded as they were stored.
    mostrando_ = true;
    // A number field takes what its column holds, within the digits the screen allows.
    if (d_.tabela)
        for (const Controle& c : controles_) {
            auto* e = qobject_cast<TEditZk*>(c.widget);
            if (!e || !e->Numero() || !c.campo->coluna) continue;
            if (const std::optional<int> d =
                    core::DigitosInteirosColuna(d_.tabela, c.campo->coluna)) {
                // The smaller limit wins for an integer: 9 digits in the column and tamanho 3
                // allow 3, while 2 and 3 allow 2. A percentage follows the column alone.
                const bool inteiro = c.campo->tipo == Tipo::Inteiro;
                e->setDigitosInteiros(
                    inteiro && c.campo->tamanho > 0 ? std::min(*d, c.campo->tamanho) : *d);
            }
        }
    // The lookups read their rows again, each back on its blank entry.
    for (const Controle& c : controles_)
        if (c.campo->lista && !ehSubgrupo(*c.campo)) {
            // Subgroup lists are left out, since their rows depend on the key chosen in the group.
            auto* cb = static_cast<cadastro::ComboCadastro*>(c.widget);
            cb->recarrega();
            cb->setCurrentKey(0);
        }
    if (d_.secaoIni) {
        const sys::IniFile ini = configImp();
        const QString secao = QLatin1StringView(d_.secaoIni);
        for (const Controle& c : controles_)
            if (c.campo->chaveIni)
                mostra(*c.campo, c.widget,
                       ini.readString(secao, QLatin1StringView(c.campo->chaveIni)));
    }
    if (d_.tabela) {
        // The stored row, never the cached values.
        db::Query q(QStringLiteral("SELECT * FROM ") + d_.tabela.texto());
        q.exec();
        const bool temLinha = q.next();
        QHash<QString, int> colunas;
        // Keyed in upper case, so the declaration and the database may write a column's name in
        // different case.
        for (int i = 0; i < q.columnCount(); ++i) colunas.insert(q.columns()[i].name.toUpper(), i);
        lido_.clear();
        leuLinha_ = temLinha;
        for (const Controle& c : controles_) {
            if (!c.campo->coluna) continue;
            const auto it = colunas.constFind(c.campo->coluna.texto().toUpper());
            // An empty table, or a column the table does not have, is shown as a null value. Just
            // the columns really found enter lido_.
            const db::Value v = temLinha && it != colunas.cend() ? q.value(*it) : db::Value();
            if (it != colunas.cend()) lido_.insert(c.campo->coluna.texto().toUpper(), v);
            mostra(*c.campo, c.widget, v);
        }
        q.close();
    }
    mostrando_ = false;
    // Run after the last field is filled, because captions such as the due-date one depend on the
    // loaded values.
    for (const auto& f : aposMostrar_) f();
    if (d_.foco)
        controle(d_.foco)->setFocus();
    else if (!controles_.empty())
        controles_.front().widget->setFocus();
}

void TelaConfiguracoes::mostra(const Campo& c, QWidget* w, const db::Value& v) {
    if (c.lista) {
        auto* cb = static_cast<cadastro::ComboCadastro*>(w);
        if (ehSubgrupo(c)) carregaSubgrupos(nullptr);
        // A null key selects the blank entry, the same 0 that valor gives back for it.
        cb->setCurrentKey(v.isNull() ? 0 : v.toInt());
        return;
    }
    if (c.tipo == Tipo::Opcoes) {
        auto* cb = static_cast<QComboBox*>(w);
        const QString codigo = codigoGuardado(v);
        for (std::size_t i = 0; i < c.opcoes.size(); ++i)
            if (codigo == QString::fromUtf8(c.opcoes[i].valor)) {
                cb->setCurrentIndex(int(i));
                return;
            }
        // Reached when the stored code matches no option. With "X" stored and the options N and T,
        // Ultimo selects T and SemEscolha leaves nothing chosen; otherwise the box keeps the index
        // it had, the first one on a first showing.
        if (c.fora == ForaDaLista::Ultimo)
            cb->setCurrentIndex(cb->count() - 1);
        else if (c.fora == ForaDaLista::SemEscolha)
            cb->setCurrentIndex(-1);
        return;
    }
    if (c.tipo == Tipo::Marca) {
        // Just "S" ticks the box, and valor writes "S" or "N", so another stored code turns into
        // "N" at the next save.
        static_cast<QCheckBox*>(w)->setChecked(codigoGuardado(v) == u"S");
        return;
    }
    auto* e = static_cast<TEditZk*>(w);
    if (c.tipo == Tipo::Porcentagem) {
        const QString numero = v.toCurrency().toString(c.casas, true);
        e->setText(c.sinalAoMostrar ? numero + u'%' : numero);
    } else {
        e->setText(v.isNull() ? QString() : v.toString());
    }
}

db::Value TelaConfiguracoes::valor(const Campo& c, QWidget* w) const {
    // The blank entry stores 0: "none" for every reader of these settings.
    if (c.lista) return static_cast<cadastro::ComboCadastro*>(w)->currentKey();
    switch (c.tipo) {
        case Tipo::Opcoes: {
            // With nothing chosen the index is -1 and the stored code is an empty text.
            const int i = static_cast<QComboBox*>(w)->currentIndex();
            return i >= 0 && std::size_t(i) < c.opcoes.size() ? QString::fromUtf8(c.opcoes[i].valor)
                                                              : QString();
        }
        case Tipo::Inteiro: return core::ConverteTextoInteiro(static_cast<TEditZk*>(w)->text());
        // Throws on text that is not an integer. During a save that happens before the UPDATE is
        // executed, and the error ends the save.
        case Tipo::TextoInteiro: return inteiroEstrito(static_cast<TEditZk*>(w)->text());
        case Tipo::Marca:
            return static_cast<QCheckBox*>(w)->isChecked() ? QStringLiteral("S")
                                                           : QStringLiteral("N");
        case Tipo::Porcentagem: return core::ConverteTextoMoeda(static_cast<TEditZk*>(w)->text());
        default: return static_cast<TEditZk*>(w)->text();
    }
}

// Filters the subgroup lists by their group's current key and puts them on the blank entry, as the
// old choice may not belong to the new group. With a group given, lists of other groups are
// skipped; with null none is skipped for that reason.
void TelaConfiguracoes::carregaSubgrupos(cadastro::ComboCadastro* grupo) {
    for (const Controle& s : controles_) {
        if (!ehSubgrupo(*s.campo)) continue;
        const Controle* g = grupoDe(*s.campo);
        if (!g || (grupo && grupo != g->widget)) continue;
        auto* sub = static_cast<cadastro::ComboCadastro*>(s.widget);
        sub->filtraPor(s.campo->lista->dependeDe,
                       static_cast<cadastro::ComboCadastro*>(g->widget)->currentKey());
        sub->setCurrentKey(0);
    }
}

// The drop-down whose records' key the subgroup field's records hold.
const TelaConfiguracoes::Controle* TelaConfiguracoes::grupoDe(const Campo& sub) const {
    // The first list with that key wins, so two group fields over the same table in one screen
    // would leave the second without subgroups.
    for (const Controle& c : controles_)
        if (c.campo->lista && mesmoNome(c.campo->lista->chave, sub.lista->dependeDe)) return &c;
    return nullptr;
}

// Expects a field with a list. It searches the declaration and not controles_, because constroi
// calls it while later fields, the subgroup among them, have no widget yet.
bool TelaConfiguracoes::ehGrupo(const Campo& c) const {
    for (const Campo& s : d_.campos)
        if (ehSubgrupo(s) && mesmoNome(c.lista->chave, s.lista->dependeDe)) return true;
    return false;
}

// Blanks around the number are accepted: " 12 " gives 12. An empty text, "12a" or a number too
// large for int throws.
int TelaConfiguracoes::inteiroEstrito(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("'%1' não é um valor inteiro válido").arg(texto).toStdString());
    return n;
}

int TelaConfiguracoes::inteiro(const char* nome) const {
    for (const Controle& c : controles_)
        if (qstrcmp(c.campo->objeto, nome) == 0) try {
                return int(valor(*c.campo, c.widget).toInt());
            } catch (const std::runtime_error&) {
                return 0;  // a field left empty or not a number reads as none
            }
    throw std::logic_error(std::string("controle desconhecido: ") + nome);
}

void TelaConfiguracoes::regraCopias(const char* nome) {
    TEditZk* e = edit(nome);
    // The name is also kept for gravar, which repeats the rule for a field that still has the
    // focus. The pointer itself is stored, so the name must be a literal or live as long as the
    // screen.
    copias_.push_back(nome);
    connect(e, &TEditZk::exited, this, [e] {
        if (e->text().trimmed().isEmpty()) e->setText(QStringLiteral("1"));
    });
}

void TelaConfiguracoes::regraParcelas(const char* nome) {
    TEditZk* e = edit(nome);
    connect(e, &TEditZk::exited, this, [this, e, nome] {
        // inteiro reads an empty or unreadable field as 0, so those are refused along with 0 and
        // negatives. The text is left for the clerk to correct.
        if (inteiro(nome) >= 1) return;
        zk::recusaCampo(e, QStringLiteral("O número máximo de parcelas deve ser maior que 0."));
        e->setFocus();
    });
}

// One number field has two meanings, told apart by the code of the list. With "T" it is a day of
// the month and must lie between 1 and 31; otherwise it is a number of days and this rule sets no
// limit. The caption follows the choice.
void TelaConfiguracoes::regraVencimentos(const char* nomeLista, const char* nomeRotulo,
                                         const char* nomeEdit, const char* rotuloDias,
                                         const char* rotuloTodoDia) {
    TComboBoxZk* cb = lista(nomeLista);
    TEditZk* e = edit(nomeEdit);
    auto todoDia = [this, nomeLista] { return codigo(nomeLista) == u"T"; };
    auto foraDoMes = [this, nomeEdit] {
        const int dia = inteiro(nomeEdit);
        return dia < 1 || dia > 31;
    };
    auto legenda = [=, this] {
        if (QLabel* l = rotulo(nomeRotulo))
            l->setText(QString::fromUtf8(todoDia() ? rotuloTodoDia : rotuloDias));
    };
    aposMostrar_.push_back(legenda);
    auto corrige = [=, this] {
        legenda();
        // Switching the list corrects the number without a message: 45 days becomes day 1 once "T"
        // is chosen, while 20 stays. During loading the stored number is left alone and just the
        // caption changes.
        if (!mostrando_ && todoDia() && foraDoMes()) e->setText(QStringLiteral("1"));
    };
    connect(cb, &QComboBox::currentIndexChanged, this, corrige);
    connect(cb, &TComboBoxZk::exited, this, corrige);
    connect(e, &TEditZk::exited, this, [=] {
        if (!todoDia() || !foraDoMes()) return;
        ExibeMensagem(QStringLiteral("As parcelas devem vencer entre o dia 1 a 31"));
        e->setText(QStringLiteral("1"));
    });
}

// Returns false after telling the clerk and moving the focus, so that the caller can stop. An
// empty field counts as 0 and fails.
bool TelaConfiguracoes::validaParcelas(const char* nome, const QString& mensagem) {
    if (inteiro(nome) > 0) return true;
    ExibeMensagem(mensagem);
    edit(nome)->setFocus();
    return false;
}

void TelaConfiguracoes::gravar() {
    // Filled in before the checks below, so an empty number of copies becomes 1 and is not seen as
    // empty there.
    for (const char* nome : copias_)
        if (edit(nome)->text().trimmed().isEmpty()) edit(nome)->setText(QStringLiteral("1"));
    // What was typed and never left: a number that is none or too large, a character the
    // database cannot store.
    if (const std::optional<zk::Recusa> r = zk::primeiraRecusa(this)) {
        zk::recusaCampo(r->campo, r->texto);
        r->campo->setFocus();
        return;
    }
    // The screen's own rules run once the general field checks have passed and before the first
    // write, so a refusal at either point leaves the file and the table as they were.
    if (!valida()) return;
    const QString falha = QString::fromUtf8(d_.falha);
    // The cause goes to the log in either case; the clerk sees it only where the declaration asks
    // for it.
    auto erro = [&](const std::exception& e) {
        core::RegistraFalha(lcSistema(), falha, e);
        ExibeMensagem(d_.falhaComErro ? core::Frases({falha, core::CausaFalha(e)}) : falha);
    };
    // The workstation's keys go first, outside the transaction: they belong to this machine.
    if (d_.secaoIni) {
        // A failure here ends the save before the table is touched. A later failure in the table
        // does not take these keys back.
        try {
            sys::IniFile ini = configImp();
            const QString secao = QLatin1StringView(d_.secaoIni);
            for (const Controle& c : controles_)
                if (c.campo->chaveIni) {
                    const db::Value v = valor(*c.campo, c.widget);
                    ini.writeString(secao, QLatin1StringView(c.campo->chaveIni), v.toString());
                }
        } catch (const std::exception& e) {
            erro(e);  // logs the cause and tells the clerk
            return;
        }
    }
    if (d_.tabela) {
        try {
            db::transact(db::Connection::instance(), [&] {
                // Two first saves on an empty table would each find nothing to update and each
                // insert a row; under the lock the second finds the first's row.
                if (d_.insereSeVazia)
                    cadastro::TravaTabelaPorNome(d_.tabela.texto(), db::Connection::instance());
                QStringList atribuicoes, escritas;
                for (const Controle& c : controles_)
                    if (c.campo->coluna) {
                        escritas << c.campo->coluna.texto();
                        atribuicoes << c.campo->coluna.texto() + QStringLiteral(" = :") +
                                           c.campo->coluna.texto();
                    }
                // Compares with the values last read, naming just the columns this screen writes.
                // The test below is "not true", so a missing answer stops the save just as a
                // difference does.
                const std::optional<bool> igual = cadastro::ComoLido(
                    d_.tabela, std::nullopt, escritas, lido_, db::Connection::instance());
                // A table empty when shown has nothing to compare: a first save made meanwhile
                // elsewhere is updated, as one row.
                if (leuLinha_ && igual != true)
                    throw cadastro::RegistroAlterado(QStringLiteral(
                        "As configurações foram alteradas em outra estação de trabalho depois de "
                        "abertas aqui, e estas alterações não foram gravadas. Feche e abra a tela "
                        "novamente para ver o que foi alterado."));
                // One row, no key: the table is written whole.
                db::Query q(QStringLiteral("UPDATE ") + d_.tabela.texto() +
                            QStringLiteral(" SET ") + atribuicoes.join(QStringLiteral(", ")));
                for (const Controle& c : controles_)
                    if (c.campo->coluna) q.bind(c.campo->coluna.texto(), valor(*c.campo, c.widget));
                q.exec();
                // No row updated means the table is empty; where the declaration allows it, the
                // same columns are inserted as its first row.
                if (d_.insereSeVazia && q.rowsAffected() == 0) {
                    QStringList colunas, parametros;
                    for (const Controle& c : controles_)
                        if (c.campo->coluna) {
                            colunas << c.campo->coluna.texto();
                            parametros << QStringLiteral(":") + c.campo->coluna.texto();
                        }
                    db::Query i(QStringLiteral("INSERT INTO ") + d_.tabela.texto() +
                                QStringLiteral(" (") + colunas.join(QStringLiteral(", ")) +
                                QStringLiteral(") VALUES (") +
                                parametros.join(QStringLiteral(", ")) + u')');
                    for (const Controle& c : controles_)
                        if (c.campo->coluna)
                            i.bind(c.campo->coluna.texto(), valor(*c.campo, c.widget));
                    i.exec();
                }
                // Inside the transaction, so a failed save leaves no entry saying that the
                // settings were changed.
                GeraLog(QString::fromUtf8(d_.log));
            });
            // A second save from this showing compares with what this one wrote.
            db::Query r(QStringLiteral("SELECT * FROM ") + d_.tabela.texto());
            r.exec();
            leuLinha_ = r.next();
            for (int i = 0; i < r.columnCount(); ++i) {
                const QString coluna = r.columns()[i].name.toUpper();
                // Refreshes the columns that formShow recorded and adds no others. Without this,
                // the next save from the same showing would be compared with the old values and
                // refused as changed elsewhere.
                if (lido_.contains(coluna)) lido_[coluna] = leuLinha_ ? r.value(i) : db::Value();
            }
            r.close();
        } catch (const cadastro::RegistroAlterado& e) {
            // This conflict has its own message and is shown without the declaration's failure
            // text and without a RegistraFalha entry; the handler below does both for other
            // errors.
            ExibeErro(core::CausaFalha(e));
            return;
        } catch (const std::exception& e) {
            erro(e);  // logs the cause and tells the clerk
            return;
        }
    } else {
        // A screen without a table has already written its INI keys, if it has them; just the log
        // entry is left to make.
        db::transact(db::Connection::instance(), [this] { GeraLog(QString::fromUtf8(d_.log)); });
    }
    // Reached after the writes have succeeded, so a refresh made here finds the new values already
    // stored.
    atualizaAmbiente();
    ExibeMensagem(QString::fromUtf8(d_.sucesso));
}

}  // namespace configuracoes

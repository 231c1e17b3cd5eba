/*
 * Builds a record's entry form from its declaration and carries the record from database to screen
 * and back. The constructor makes one control for each declared field and keeps controls, labels,
 * extra buttons and references in vectors that share the index of `def_.campos`. `abre` sets
 * `modo` and `Id` before showing; `mostra` then refreshes the lists, clears the fields and, unless
 * the record is new, reads the row into `antigo_` and fills the controls from it. Saving goes
 * through `valida`, `leCampos` and `Grava`, after which an altered record closes the form and a
 * new one leaves it cleared for the next. A `Registro` is keyed by column names in upper case
 * throughout.
 */
#include "core/cadastro/uDadosCadastro.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Colunas.h"
#include "core/Falha.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/ambiente/Decimais.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/cadastro/Obrigatorio.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/MemoZk.h"
#include "core/uHintPadrao.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Teclas.h"

namespace cadastro {

namespace {

// The code's key in a `Registro`. It is upper case because the rows read and the fields collected
// are stored under upper-cased names, and a lookup has to match them.
const QString kCodigo = QStringLiteral("CODIGO");
const QString kDataInvalida =
    QStringLiteral("Data inválida, digite uma data válida no formato: dd/mm/aaaa");

// Both ways of adding a record behave alike until it is saved: no row is read, the id is 0 and a
// code is proposed. They part in `btnGravarClick`, where `NovoFora` hands the code back to the
// caller and `Novo` runs the form's own hook.
bool ehNovo(ModoEntrada m) {
    return m == ModoEntrada::Novo || m == ModoEntrada::NovoFora;
}

TEditZk* novoEdit(QWidget* dono, const QString& nome, int tamanho, bool caixaAlta) {
    auto* e = new TEditZk(dono);
    e->setObjectName(nome);
    e->setMaxLength(tamanho);
    if (caixaAlta) ForcaCaixaAlta(e);
    return e;
}

// In the pages dates, amounts and short texts keep their own width (0: the field shares the
// row by its length); a row of only such fields ends in empty space instead of stretching them.
int larguraFixa(const Campo& c, const QFontMetrics& fm) {
    // With an average character of 7 pixels, a date takes 12 * 7 + 16 = 100 pixels, and so does a
    // text of 10 characters, (10 + 2) * 7 + 16. A text of 11 gets 0 and is left to stretch.
    const int caracter = fm.averageCharWidth();
    switch (c.tipo) {
        case Campo::Tipo::Data:
        case Campo::Tipo::DataRequerida: return 12 * caracter + 16;
        case Campo::Tipo::Moeda: return 16 * caracter + 16;
        case Campo::Tipo::Texto:
        case Campo::Tipo::Inteiro:
        case Campo::Tipo::Senha: return c.tamanho <= 10 ? (c.tamanho + 2) * caracter + 16 : 0;
        default: return 0;
    }
}

}  // namespace

// What one reference field puts on the form. `codigo` is the control that stands for the field in
// `controles_`; `novo` is null when the declaration has no such action, and `exibe` runs parallel
// to the declaration's own `exibe`, which is how `mostraReferencia` pairs them.
struct TfDadosCadastro::ControlesReferencia {
    QWidget* linha;  // the code, the name and the buttons side by side
    TEditZk *codigo, *nome;
    TBitBtnZk *busca, *novo;
    std::vector<TEditZk*> exibe;
};

namespace {

// The rows the columns share: the code when it has no place, and every field without one but
// the memos.
int linhasNasColunas(const Definicao& d) {
    // Taken from the declaration alone, since the layout is told its number of rows before any
    // control exists.
    int n = d.codigo && !d.codigo->lugar.temLugar() ? 1 : 0;
    for (const Campo& c : d.campos) n += c.tipo == Campo::Tipo::Memo || c.lugar.temLugar() ? 0 : 1;
    return n;
}

// A declared object name wins; otherwise the column gives it, lower case with a capital first
// letter: VALOR_TOTAL with the prefix "ed" becomes "edValor_total". A field without `objeto` must
// therefore name a column, or there is no first letter to raise.
QString objetoDe(const Campo& c, const char* prefixo) {
    if (!c.objeto.isEmpty()) return c.objeto;
    QString nome = c.coluna.texto().toLower();
    nome[0] = nome[0].toUpper();
    return QLatin1String(prefixo) + nome;
}

// A control and its button at its right in `linha`, one widget for the layout.
void comBotao(QWidget* linha, QWidget* controle, TBitBtnZk* botao, int espaco) {
    // The control takes all the spare width and the button keeps its own. A negative `espaco`
    // leaves the spacing to the style.
    auto* l = new QHBoxLayout(linha);
    l->setContentsMargins(0, 0, 0, 0);
    if (espaco >= 0) l->setSpacing(espaco);
    l->addWidget(controle, 1);
    l->addWidget(botao);
}

}  // namespace

// The order counts: the layout must exist before the fields are placed in it, `criaCampo` appends
// to the parallel vectors and so has to run by ascending index, and the dependent lists are linked
// only once every control exists, because a list may be declared before the one it depends on.
TfDadosCadastro::TfDadosCadastro(const Definicao& definicao, QWidget* parent)
    : ui::FormBase(parent), def_(definicao) {
    setWindowTitle(TextosDe(def_).tituloNovo);
    const int nColunas = std::max(def_.colunasEntrada, 1);
    disposicao_ = std::make_unique<Disposicao>(this, nColunas, linhasNasColunas(def_));
    if (def_.codigo) criaCodigo();
    for (size_t i = 0; i < def_.campos.size(); ++i) criaCampo(i);
    // One remembered value for each field, so that an edit left before the first filling has
    // something to be compared with.
    mostrados_.assign(def_.campos.size(), db::Value());
    ligaDependentes();

    btnGravar = new TBitBtnZk(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lbStatus(), 1);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    corpo_ = new QVBoxLayout(this);
    disposicao_->monta(corpo_);
    corpo_->addStretch();
    corpo_->addLayout(botoes);
    atualizaVisibilidade();
    // Two columns open at 880 pixels wide, a single one at 480; the height is what the fields ask
    // for.
    resize(nColunas > 1 ? 440 * nColunas : 480, sizeHint().height());

    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfDadosCadastro::criaCodigo() {
    const Codigo& cod = *def_.codigo;
    edCodigo = novoEdit(this, QStringLiteral("edCodigo"), cod.tamanho, cod.texto);
    // A numeric code gets the edit's code mode, while a text code was made upper case just above
    // and is shaped later by `forma`, if declared.
    if (!cod.texto) edCodigo->setCodigo(true);
    edCodigo->setAlignment(Qt::AlignRight);
    if (cod.lugar.naGrade()) {
        poeNaGrade(cod.lugar.linha, cod.lugar.colunaGrade, cod.lugar.colunasGrade, cod.rotulo,
                   edCodigo, cod.lugar.pagina);
    } else if (cod.lugar.temLugar()) {
        // As wide as the longest code the pattern proposes.
        edCodigo->setFixedWidth(9 * fontMetrics().averageCharWidth() + 16);
        disposicao_->naLinha(cod.lugar, new QLabel(cod.rotulo, this), edCodigo, 0);
    } else {
        edCodigo->setMaximumWidth(120);
        disposicao_->naColuna(cod.rotulo, edCodigo);
    }
    connect(edCodigo, &TEditZk::exited, this, [this] { edCodigoExit(); });
}

void TfDadosCadastro::criaCampo(size_t i) {
    const Campo& c = def_.campos[i];
    auto* rotulo = new QLabel(c.rotulo, this);
    // An empty slot for every field keeps `referencias_` aligned with the others; `criaReferencia`
    // fills this last one, so it has to be called right after. The control itself enters
    // `controles_` only at the end, which is why the slots connected meanwhile look it up by index
    // when they run.
    referencias_.emplace_back();
    QWidget* w = c.referencia ? criaReferencia(i) : criaControle(i);
    const bool f7Diz = c.lista && !c.lista->novoDiz.isEmpty();
    if (f7Diz) ui::palavrasDaTecla(*w, Qt::Key_F7, c.lista->novoDiz);
    if (!c.dica.isEmpty() || f7Diz) TfHintPadrao::aplica(w, ui::dicaComTeclas(c.dica, *w));
    rotulo->setBuddy(w);
    QWidget* naLinha = c.referencia ? referencias_.back()->linha : w;
    botoesNovo_.push_back(nullptr);
    if (c.lista && !c.lista->botaoNovo.isEmpty()) {
        // The cast relies on `criaControle` making a `ComboCadastro` for a field with `lista`. A
        // field that also declared `referencia` would have received an edit here, so the two do
        // not go together.
        auto* cb = static_cast<ComboCadastro*>(w);
        naLinha = new QWidget(this);
        auto* b = new TBitBtnZk(QStringLiteral("+"), naLinha);
        b->setObjectName(c.lista->botaoNovo);
        // The hint holds two texts parted by a bar: of "Novo grupo|Cadastra um grupo" the first is
        // the tool tip and the second the status tip.
        b->setToolTip(c.lista->dicaNovo.section(u'|', 0, 0));
        b->setStatusTip(c.lista->dicaNovo.section(u'|', 1, 1));
        connect(b, &QPushButton::clicked, cb, [cb] { cb->novo(); });
        comBotao(naLinha, cb, b, -1);
        botoesNovo_.back() = b;
    } else if (c.botao) {
        naLinha = new QWidget(this);
        auto* b = new TBitBtnZk(c.botao->texto, naLinha);
        b->setObjectName(c.botao->objeto);
        b->setToolTip(c.botao->dica);
        connect(b, &QPushButton::clicked, this, [this, i] { def_.campos[i].botao->acao(*this); });
        comBotao(naLinha, w, b, 2);
        // The declared button shares the vector of the "+" buttons, so `CamposEmReadOnly` disables
        // it with them and `botaoNovo` finds it too.
        botoesNovo_.back() = b;
    }
    if (c.lugar.naGrade()) {
        disposicao_->naGrade(c.lugar, rotulo, naLinha);
    } else if (c.lugar.temLugar()) {
        // A widget without a width limit reports Qt's huge default maximum, so less than 1000
        // means a width was fixed for it and it gets no stretch. The others share the row by their
        // length: 40 and 20 characters divide it two to one. A control wrapped with a button
        // counts as unlimited, because the wrapper has no limit of its own.
        const bool fixo = naLinha->maximumWidth() < 1000;
        disposicao_->naLinha(c.lugar, rotulo, naLinha, fixo ? 0 : std::max(c.tamanho, 1));
    } else if (c.visivelSe && c.tipo != Campo::Tipo::Memo) {
        // The fields shown by one other field's value keep their room whichever shows, or none:
        // choosing a value moves nothing else on the form.
        disposicao_->porCondicao(c.visivelSe->coluna, rotulo, naLinha);
    } else if (c.tipo == Campo::Tipo::Memo) {
        disposicao_->memo(rotulo, naLinha);
    } else {
        disposicao_->naColuna(rotulo, naLinha);
    }
    controles_.push_back(w);
    rotulos_.push_back(rotulo);
    if (!c.referencia) return;
    const std::vector<TEditZk*>& exibe = referencias_.back()->exibe;
    // What a reference shows goes below it. In a grid there are four to a row: the sixth (k = 5)
    // lands two rows under the field, in column 1. Elsewhere each takes a row of the columns.
    for (size_t k = 0; k < exibe.size(); ++k) {
        const QString titulo = QString::fromUtf8(c.referencia->exibe[k].texto);
        if (c.lugar.naGrade())
            poeNaGrade(c.lugar.linha + 1 + int(k / 4), int(k % 4), 1, titulo, exibe[k],
                       c.lugar.pagina);
        else
            disposicao_->naColuna(titulo, exibe[k]);
    }
}

// A list of another register, fixed choices or a memo; else an edit.
QWidget* TfDadosCadastro::criaControle(size_t i) {
    // `lista` is tested before the type, so a field with a list gets a combo whatever its `tipo`
    // says. `valorDe` tests in the same order and has to go on doing so, since its casts depend on
    // the kind of widget made here.
    const Campo& c = def_.campos[i];
    if (c.lista) {
        auto* cb = new ComboCadastro(
            c.lista->tabela, c.lista->chave, c.lista->exibe,
            c.lista->semNenhum ? std::nullopt : std::optional<qint64>(c.lista->nenhum), this);
        cb->setObjectName(objetoDe(c, "cb"));
        cb->aoNovo = c.lista->novo;
        cb->escolheNovo = c.lista->escolheNovo;
        return cb;
    }
    if (c.tipo == Campo::Tipo::Opcoes) {
        auto* cb = new TComboBoxZk(this);
        cb->setObjectName(objetoDe(c, "cb"));
        for (const Opcao& o : c.opcoes) cb->addItem(QString::fromUtf8(o.texto));
        // Connected after the items are in: adding the first one moves the index from -1 to 0, and
        // the slot would walk `controles_` while the constructor is still filling it.
        connect(cb, &QComboBox::currentIndexChanged, this, [this] { atualizaVisibilidade(); });
        return cb;
    }
    if (c.tipo == Campo::Tipo::Memo) {
        auto* m = new TMemoZk(this);
        m->setObjectName(objetoDe(c, "ed"));
        m->setFixedHeight(zk::AlturaPadrao * 3);
        if (c.caixaAlta) ForcaCaixaAlta(m);
        return m;
    }
    return criaEdit(i);
}

TEditZk* TfDadosCadastro::criaEdit(size_t i) {
    const Campo& c = def_.campos[i];
    auto* e = novoEdit(this, objetoDe(c, "ed"), c.tamanho, c.caixaAlta);
    switch (c.tipo) {
        case Campo::Tipo::Inteiro: e->setNumero(true); break;
        case Campo::Tipo::Moeda:
            e->setNumero(true);
            e->setMoeda(true);
            e->setCasaDecimal(c.casas);
            e->setAlignment(Qt::AlignRight);
            break;
        case Campo::Tipo::Numero:
            e->setNumero(true);
            e->setCasaDecimal(c.casas);
            e->setAceitaNumeroNegativo(c.negativo);
            e->setAlignment(Qt::AlignRight);
            break;
        case Campo::Tipo::Porcentagem:
            e->setNumero(true);
            e->setPorcentagem(true);
            e->setCasaDecimal(c.casas);
            e->setAlignment(Qt::AlignRight);
            break;
        case Campo::Tipo::Data:
        case Campo::Tipo::DataRequerida:
            e->setData(true);
            e->setDataRequerida(c.tipo == Campo::Tipo::DataRequerida);
            // Room for dd/mm/aaaa, whatever length the declaration gave.
            e->setMaxLength(10);
            break;
        case Campo::Tipo::Senha: e->setEchoMode(QLineEdit::Password); break;
        default: break;
    }
    // Short fields are as wide as their text can be; a grid's fill their cells.
    if (c.lugar.naGrade()) {
    } else if (c.lugar.temLugar()) {
        // A zero leaves the width free, and `criaCampo` then gives the field a share of the row.
        if (const int fixa = larguraFixa(c, fontMetrics())) e->setFixedWidth(fixa);
    } else if (c.tipo != Campo::Tipo::Texto)
        e->setMaximumWidth(160);
    else if (c.tamanho <= 20)
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QString(c.tamanho + 1, u'M')) + 12);
    // The slot holds a reference into `def_.campos`, so that vector must not grow or be replaced
    // while the form lives.
    if (!c.perguntaRepetido.isEmpty() || !c.recusaRepetido.isEmpty())
        connect(e, &TEditZk::exited, this, [this, &c, e] { campoExit(c, e); });
    if (c.confere && c.confereAoSair)
        connect(e, &TEditZk::exited, this, [this, i] {
            // Silent in a consultation, while the form is hidden and when the user is leaving to
            // close it; `valida` runs the same check again before saving.
            if (modo != ModoEntrada::Consultar && isVisible() && !saiParaFechar()) confere(i);
        });
    if (c.calcula)
        connect(e, &TEditZk::exited, this, [this, i] {
            // Compares values, not the visit: passing through the field with the same value does
            // not redo the sum and so keeps what was typed by hand in the calculated fields. After
            // a calculation all values are remembered anew, since it may have written to other
            // fields.
            if (valorDe(i) == mostrados_[i]) return;
            def_.campos[i].calcula(*this);
            lembraMostrados();
        });
    return e;
}

// A list that depends on another field follows the key chosen there, refilled only when that
// field is left with another key: the choice made in the list survives a visit.
void TfDadosCadastro::ligaDependentes() {
    // For each list, the parent's key it was last filled for. Zero, the start, is also what
    // `preencheCampos` uses for a record without a parent.
    carregadoPara_.assign(def_.campos.size(), 0);
    for (size_t i = 0; i < def_.campos.size(); ++i) {
        const Campo& c = def_.campos[i];
        if (!c.lista || !c.lista->dependeDe) continue;
        auto* pai = qobject_cast<ComboCadastro*>(controle(c.lista->dependeDe->texto()));
        // Only another register's list can be a parent; with any other kind of control the list is
        // not linked.
        if (!pai) continue;
        connect(pai, &ComboCadastro::exited, this, [this, i, pai] {
            if (modo == ModoEntrada::Consultar || pai->currentKey() == carregadoPara_[i]) return;
            filtraDependente(i, pai->currentKey());
            // The former choice belonged to the other parent, so the list returns to its "none"
            // key.
            static_cast<ComboCadastro*>(controles_[i])->setCurrentKey(def_.campos[i].lista->nenhum);
        });
    }
}

// Filling and remembering go together: a list filtered without updating `carregadoPara_` would be
// refilled needlessly, or not at all, when the parent is next left.
void TfDadosCadastro::filtraDependente(size_t campo, qint64 chavePai) {
    const Lista& l = *def_.campos[campo].lista;
    static_cast<ComboCadastro*>(controles_[campo])->filtraPor(*l.dependeDe, chavePai);
    carregadoPara_[campo] = chavePai;
}

// Compares the controlling field's stored value, not its caption: for fixed choices that is the
// option's `valor`. The controlling field is read even if it is hidden itself, and a condition
// that names an undeclared column leaves the field visible.
bool TfDadosCadastro::visivel(size_t campo) const {
    const auto& se = def_.campos[campo].visivelSe;
    if (!se) return true;
    for (size_t i = 0; i < def_.campos.size(); ++i)
        if (def_.campos[i].coluna.texto().compare(se->coluna, Qt::CaseInsensitive) == 0)
            return se->valores.contains(valorDe(i).toString());
    return true;
}

// Runs at each change of a fixed choice and after each filling. Fields without a condition are not
// touched, so a form may hide those on its own account.
void TfDadosCadastro::atualizaVisibilidade() {
    for (size_t i = 0; i < def_.campos.size(); ++i) {
        if (!def_.campos[i].visivelSe) continue;
        const bool v = visivel(i);
        controles_[i]->setVisible(v);
        rotulos_[i]->setVisible(v);
    }
}

// The field's value as it will be stored, whatever hides it.
db::Value TfDadosCadastro::valorDe(size_t i) const {
    // Null stands for nothing chosen, an empty number or reference, and a date that is not one.
    // The order of the tests matters: a combo and a reference are recognised before the type is
    // looked at.
    const Campo& c = def_.campos[i];
    QWidget* w = controles_[i];
    if (auto* cb = qobject_cast<ComboCadastro*>(w)) return cb->keyValue();
    if (c.tipo == Campo::Tipo::Opcoes) {
        const int k = static_cast<QComboBox*>(w)->currentIndex();
        return k >= 0 && size_t(k) < c.opcoes.size()
                   ? db::Value(QString::fromUtf8(c.opcoes[size_t(k)].valor))
                   : db::Value();
    }
    if (c.tipo == Campo::Tipo::Memo) return static_cast<TMemoZk*>(w)->toPlainText();
    const QString texto = static_cast<TEditZk*>(w)->text();
    if (c.referencia) {
        if (texto.trimmed().isEmpty()) return {};
        // The user types the other record's code, but the column stores its key, so the code is
        // exchanged here on every reading.
        return core::RetornaIdPorCodigo(c.referencia->tabela, c.referencia->chave,
                                        texto.trimmed().toLongLong());
    }
    switch (c.tipo) {
        case Campo::Tipo::Inteiro:
            if (texto.trimmed().isEmpty()) return {};
            return qint64(texto.trimmed().toLongLong());
        case Campo::Tipo::Moeda:
        case Campo::Tipo::Porcentagem:
        case Campo::Tipo::Numero: return core::ConverteTextoMoeda(texto);
        case Campo::Tipo::Data:
        case Campo::Tipo::DataRequerida: {
            // A date that cannot be read becomes null just like an empty one; `valida` tells them
            // apart by looking at the text.
            const QDate d = static_cast<TEditZk*>(w)->dataDigitada();
            return d.isValid() ? db::Value(d) : db::Value();
        }
        default: return texto;  // as typed: leading blanks stay
    }
}

// True lets the user go on. A reference is tested by looking its code up, and an empty one passes,
// since being required is a separate test of `valida`. Other fields run their declared `confere`,
// but only when visible. A refusal is told at the control, which is then focused on its page.
bool TfDadosCadastro::confere(size_t i) {
    const Campo& c = def_.campos[i];
    if (c.referencia) {
        const QString texto = static_cast<TEditZk*>(controles_[i])->text().trimmed();
        if (texto.isEmpty()) return true;
        QString recusa;
        if (c.referencia->le(texto.toLongLong(), recusa)) return true;
        zk::recusaCampo(controles_[i], recusa);
        foca(controles_[i]);
        return false;
    }
    if (!c.confere || !visivel(i)) return true;
    // A new record has no id yet, so its check receives 0.
    const QString recusa = c.confere(valorDe(i), ehNovo(modo) ? 0 : Id);
    if (recusa.isEmpty()) return true;
    zk::recusaCampo(controles_[i], recusa);
    foca(controles_[i]);
    return false;
}

namespace {

TEditZk* somenteLeitura(QWidget* dono, const QString& nome) {
    auto* e = new TEditZk(dono);
    e->setObjectName(nome);
    e->setReadOnly(true);
    // The text can be clicked and copied, but Tab passes it by.
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

}  // namespace

// Returns the code's edit, not the row: the field is read, filled and made read-only through that
// edit, and `criaCampo` takes the row from `referencias_` to place it.
QWidget* TfDadosCadastro::criaReferencia(size_t i) {
    const Referencia& r = *def_.campos[i].referencia;
    auto controles = std::make_unique<ControlesReferencia>();
    ControlesReferencia& k = *controles;
    k.linha = new QWidget(this);
    auto* l = new QHBoxLayout(k.linha);
    l->setContentsMargins(0, 0, 0, 0);
    k.codigo =
        novoEdit(this, QStringLiteral("edCod") + r.sufixo, 6, false);  // codes of up to 6 digits
    // Only digits can be typed, at most six of them, so converting the code to a number cannot
    // overflow.
    k.codigo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), k.codigo));
    k.codigo->setFixedWidth(80);
    k.nome = somenteLeitura(this, QStringLiteral("edNome") + r.sufixo);
    k.busca = new TBitBtnZk(QStringLiteral("..."), k.linha);
    k.busca->setObjectName(QStringLiteral("btnB") + r.sufixo);
    k.novo = nullptr;
    l->addWidget(k.codigo);
    l->addWidget(k.nome, 1);
    l->addWidget(k.busca);
    if (r.novo) {
        k.novo = new TBitBtnZk(QStringLiteral("+"), k.linha);
        k.novo->setObjectName(QStringLiteral("btnN") + r.sufixo);
        l->addWidget(k.novo);
    }
    for (TBitBtnZk* b : {k.busca, k.novo})
        if (b) b->setFixedWidth(28);
    // An option with the value ENDERECO becomes the edit "edEndereco". The order of the
    // declaration is kept because `mostraReferencia` pairs them by position.
    for (const Opcao& o : r.exibe) {
        QString nome = QString::fromUtf8(o.valor).toLower();
        nome[0] = nome[0].toUpper();
        k.exibe.push_back(somenteLeitura(this, QStringLiteral("ed") + nome));
    }
    if (k.busca) ui::teclaDoCampo(*k.codigo, Qt::Key_F5, *k.busca, r.buscaDiz);
    if (k.novo) ui::teclaDoCampo(*k.codigo, Qt::Key_F7, *k.novo, r.novoDiz);
    if (!r.dica.isEmpty()) TfHintPadrao::aplica(k.codigo, ui::dicaComTeclas(r.dica, *k.codigo));
    // The code chosen or saved elsewhere is looked up as the user leaves the edit.
    const auto escolhe = [this,
                          i](const std::function<std::optional<QString>(TfDadosCadastro&)>& f) {
        TEditZk* e = referencias_[i]->codigo;
        // No answer from the search or the other form leaves the typed code as it was; focus
        // returns to the edit either way.
        if (const auto codigo = f(*this)) e->setText(*codigo);
        e->setFocus();
    };
    connect(k.busca, &QPushButton::clicked, this,
            [this, i, escolhe] { escolhe(def_.campos[i].referencia->busca); });
    if (k.novo)
        connect(k.novo, &QPushButton::clicked, this,
                [this, i, escolhe] { escolhe(def_.campos[i].referencia->novo); });
    connect(k.codigo, &TEditZk::exited, this, [this, i] { referenciaExit(i); });
    // Moving the pointer does not move the structure it owns, so `k` still refers to it in the
    // return below.
    referencias_.back() = std::move(controles);
    return k.codigo;
}

// A null record empties the name and the other details.
void TfDadosCadastro::mostraReferencia(size_t i, const Registro* registro) {
    const ControlesReferencia& k = *referencias_[i];
    k.nome->setText(registro ? registro->value(QStringLiteral("NOME")).toString() : QString());
    const std::vector<Opcao>& exibe = def_.campos[i].referencia->exibe;
    for (size_t n = 0; n < exibe.size(); ++n)
        k.exibe[n]->setText(registro ? registro->value(QString::fromUtf8(exibe[n].valor)).toString()
                                     : QString());
}

// The details are emptied first, so a code that is cleared or refused never stays beside the name
// of the previous one. The typed code itself remains for the user to correct.
void TfDadosCadastro::referenciaExit(size_t i) {
    if (modo == ModoEntrada::Consultar || !isVisible()) return;
    mostraReferencia(i, nullptr);
    TEditZk* e = referencias_[i]->codigo;
    if (e->text().trimmed().isEmpty()) return;
    QString recusa;
    if (const auto r = def_.campos[i].referencia->le(e->text().toLongLong(), recusa)) {
        mostraReferencia(i, &*r);
        return;
    }
    zk::recusaCampo(e, recusa);
    e->setFocus();
}

// Defined here because `ControlesReferencia` is complete only in this file, and the pointers that
// own it need the whole type to delete it.
TfDadosCadastro::~TfDadosCadastro() = default;

QTabWidget* TfDadosCadastro::paginas() const {
    return disposicao_->paginas();
}

QHBoxLayout* TfDadosCadastro::linhaDaPagina(const QString& pagina, int linha,
                                            const QString& grupo) {
    return disposicao_->linha(pagina, grupo, linha);
}

// Without a caption no label is made and null is returned, which the caller must expect.
QLabel* TfDadosCadastro::poeNaGrade(int linha, int coluna, int colunas, const QString& rotulo,
                                    QWidget* controle, const QString& pagina) {
    QLabel* l = nullptr;
    if (!rotulo.isEmpty()) {
        l = new QLabel(rotulo, this);
        l->setBuddy(controle);
    }
    disposicao_->naGrade(
        {.pagina = pagina, .linha = linha, .colunaGrade = coluna, .colunasGrade = colunas}, l,
        controle);
    return l;
}

void TfDadosCadastro::insereAbaixoDosCampos(QLayout* l) {
    // Counted from the end, so successive insertions keep their order: with three items the first
    // goes to position 1, and with four the next goes to 2. Anything added after the buttons would
    // shift this.
    corpo_->insertLayout(corpo_->count() - 2, l);  // before the stretch and the buttons
}

QLabel* TfDadosCadastro::rotulo(const QString& coluna) const {
    for (size_t i = 0; i < def_.campos.size(); ++i)
        if (def_.campos[i].coluna.texto().compare(coluna, Qt::CaseInsensitive) == 0)
            return static_cast<QLabel*>(rotulos_[i]);
    return nullptr;
}

// The base for the `calcula` test: taken after a filling and after each calculation, so neither
// counts as a change made by the user.
void TfDadosCadastro::lembraMostrados() {
    for (size_t i = 0; i < def_.campos.size(); ++i) mostrados_[i] = valorDe(i);
}

QLabel* TfDadosCadastro::poeNaLinha(QHBoxLayout* linha, const QString& rotulo, QWidget* controle,
                                    int estica, int posicao) {
    QLabel* l = nullptr;
    if (!rotulo.isEmpty()) {
        l = new QLabel(rotulo);
        l->setBuddy(controle);
    }
    Disposicao::naLinha(linha, l, controle, estica, posicao);
    return l;
}

// Turns first to the page that holds the control, at any depth, since a control on a page not
// shown cannot take the keyboard.
void TfDadosCadastro::foca(QWidget* w) {
    if (QTabWidget* p = paginas())
        for (int i = 0; i < p->count(); ++i)
            if (p->widget(i)->isAncestorOf(w)) p->setCurrentIndex(i);
    w->setFocus();
}

// The declared fields come first, then the code under the name CODIGO. The result is null for an
// unknown column, and for CODIGO when the form has no code.
QWidget* TfDadosCadastro::controle(const QString& coluna) const {
    for (size_t i = 0; i < def_.campos.size(); ++i)
        if (def_.campos[i].coluna.texto().compare(coluna, Qt::CaseInsensitive) == 0)
            return controles_[i];
    return coluna.compare(kCodigo, Qt::CaseInsensitive) == 0 ? edCodigo : nullptr;
}

// Null also when the column exists with another kind of control. For a reference this is the edit
// of its code.
TEditZk* TfDadosCadastro::edit(const QString& coluna) const {
    return qobject_cast<TEditZk*>(controle(coluna));
}

ComboCadastro* TfDadosCadastro::combo(const QString& coluna) const {
    return qobject_cast<ComboCadastro*>(controle(coluna));
}

TComboBoxZk* TfDadosCadastro::escolha(const QString& coluna) const {
    return qobject_cast<TComboBoxZk*>(controle(coluna));
}

// Null both for an unknown column and for a field without a button.
TBitBtnZk* TfDadosCadastro::botaoNovo(const QString& coluna) const {
    for (size_t i = 0; i < def_.campos.size(); ++i)
        if (def_.campos[i].coluna.texto().compare(coluna, Qt::CaseInsensitive) == 0)
            return botoesNovo_[i];
    return nullptr;
}

// Both are set before showing because `mostra` decides by them what to read and what to allow.
void TfDadosCadastro::abre(ModoEntrada modoEntrada, qint64 id) {
    modo = modoEntrada;
    Id = id;
    showModal();
}

// Returns the code of the last record saved while the form was open, or nothing when permission is
// refused or no record was saved. The form stays open after each save, so `aoGravar` may run
// several times and the returned code is only the last.
std::optional<QString> NovoFora::abre(const Definicao& d, ui::FormBase& form, const QString& chave,
                                      std::function<void(const QString&)> aoGravar,
                                      const std::function<void()>& mostra, bool declarado) {
    if (!d.permissoes.novo.isEmpty() && !TemPermissao(d.permissoes.novo, true)) return std::nullopt;
    form.Modulo = chave;
    aoGravar_ = std::move(aoGravar);
    ultimo_.reset();
    declarado_ = declarado;
    // The callback belongs to this opening alone: it is dropped however `mostra` ends, so a later
    // showing cannot call back a caller that is gone.
    const auto fim = qScopeGuard([this] {
        aoGravar_ = nullptr;
        declarado_ = false;
    });
    mostra();
    return ultimo_;
}

void NovoFora::gravou(const Definicao& d, const QString& modulo, const QString& codigo) {
    // The caller's key has to be in the declaration's list unless the caller vouches for itself
    // with `declarado`. Otherwise the code is not handed over, and a named key leaves a warning in
    // the log.
    if (!declarado_ && !d.chavesNovoFora.contains(modulo)) {
        if (!modulo.isEmpty())
            qCWarning(lcCadastros).noquote()
                << "O código" << codigo << "não volta a quem chamou: chave não declarada" << modulo;
        return;
    }
    ultimo_ = codigo;
    if (aoGravar_) aoGravar_(codigo);
}

std::optional<QString> TfDadosCadastro::novoFora(const QString& chave,
                                                 std::function<void(const QString&)> aoGravar,
                                                 bool declarado) {
    return fora_.abre(
        def_, *this, chave, std::move(aoGravar), [this] { abre(ModoEntrada::NovoFora); },
        declarado);
}

// Builds the record as it would be saved, from the controls as they stand. It does not validate,
// and the `aposLer` hook has the last word on the values.
Registro TfDadosCadastro::leCampos() const {
    Registro r;
    if (edCodigo) {
        const QString t = edCodigo->text().trimmed();
        if (def_.codigo->texto)
            r[kCodigo] = edCodigo->text();  // as shaped, blanks and all
        else
            r[kCodigo] = t.isEmpty() ? db::Value() : db::Value(qint64(t.toLongLong()));
    }
    for (size_t i = 0; i < def_.campos.size(); ++i) {
        const Campo& c = def_.campos[i];
        const QString coluna = c.coluna.texto().toUpper();
        auto* cb = qobject_cast<ComboCadastro*>(controles_[i]);
        // Some lists store the text shown as well as the key; this column is filled even if the
        // field is hidden.
        if (cb && !c.lista->campoTexto.isEmpty())
            r[c.lista->campoTexto.toUpper()] = cb->currentText();
        // A hidden field does not save what was left in it: a text or memo goes as an empty
        // string, anything else, lists included, as null.
        if (visivel(i))
            r[coluna] = valorDe(i);
        else if (!cb && (c.tipo == Campo::Tipo::Texto || c.tipo == Campo::Tipo::Memo))
            r[coluna] = QString();
        else
            r[coluna] = db::Value();
    }
    if (ganchosTela.aposLer) ganchosTela.aposLer(r);
    return r;
}

// Shows a record, or only initial values when called by `LimparCampos`. A column absent from `r`
// counts as null, so each field is reset to its empty or default state and nothing of the previous
// record stays.
void TfDadosCadastro::preencheCampos(const Registro& r) {
    if (edCodigo) edCodigo->setText(r.value(kCodigo).toString());
    for (size_t i = 0; i < def_.campos.size(); ++i) {
        const Campo& c = def_.campos[i];
        const db::Value v = r.value(c.coluna.texto().toUpper());
        QWidget* w = controles_[i];
        if (auto* cb = qobject_cast<ComboCadastro*>(w)) {
            // The list must hold the right parent's records before a key is chosen in it. The
            // parent's key comes from the record and not from its combo, so it does not matter
            // which of the two is declared first.
            if (c.lista->dependeDe) {
                const db::Value pai = r.value(c.lista->dependeDe->texto().toUpper());
                filtraDependente(i, pai.isNull() ? 0 : pai.toInt());
            }
            // A list without a "none" entry falls on its first record, or on no selection if it is
            // empty.
            if (v.isNull() && c.lista->semNenhum)
                cb->setCurrentIndex(cb->count() > 0 ? 0 : -1);
            else if (v.isNull())
                cb->setCurrentKey(c.lista->nenhum);
            else
                cb->setCurrentKeyValue(v);
            continue;
        }
        if (c.referencia) {
            std::optional<Registro> ref;
            if (!v.isNull()) {
                // The record holds the other row's key while the edit shows its code, so the row
                // is read by key. One that is no longer there leaves the code and the details
                // empty.
                db::Query q(QStringLiteral("SELECT * FROM %1 WHERE %2 = :chave")
                                .arg(c.referencia->tabela.texto(), c.referencia->chave.texto()));
                q.bind(QStringLiteral("chave"), v);
                q.exec();
                if (q.next()) {
                    ref.emplace();
                    for (int n = 0; n < q.columnCount(); ++n)
                        (*ref)[q.columns()[n].name.toUpper()] = q.value(n);
                }
            }
            static_cast<TEditZk*>(w)->setText(ref ? ref->value(kCodigo).toString() : QString());
            mostraReferencia(i, ref ? &*ref : nullptr);
            continue;
        }
        // A declared `mostra` replaces the formatting by type below, but only in an edit.
        if (c.mostra && qobject_cast<TEditZk*>(w)) {
            static_cast<TEditZk*>(w)->setText(c.mostra(v));
            continue;
        }
        switch (c.tipo) {
            case Campo::Tipo::Opcoes: {
                // The default serves both a null and a value that is no longer among the options.
                // With S and N and a default of 1, null shows N and S shows the first.
                int k = c.opcaoPadrao;
                for (size_t o = 0; o < c.opcoes.size(); ++o)
                    if (!v.isNull() && QString::fromUtf8(c.opcoes[o].valor) == v.toString())
                        k = int(o);
                static_cast<QComboBox*>(w)->setCurrentIndex(k);
                break;
            }
            case Campo::Tipo::Memo: static_cast<TMemoZk*>(w)->setPlainText(v.toString()); break;
            case Campo::Tipo::Moeda:
                static_cast<TEditZk*>(w)->setText(report::currencyText(v.toCurrency()));
                break;
            case Campo::Tipo::Porcentagem:
                static_cast<TEditZk*>(w)->setText(v.toCurrency().toString(c.casas) +
                                                  QLatin1Char('%'));
                break;
            case Campo::Tipo::Data:
            case Campo::Tipo::DataRequerida:
                static_cast<TEditZk*>(w)->setText(
                    v.isNull() ? QString() : v.toDate().toString(zk::FormatoData));
                break;
            case Campo::Tipo::Senha:  // typed anew each time, never shown back
                static_cast<TEditZk*>(w)->clear();
                break;
            case Campo::Tipo::Numero:
                // Uses the decimals of the control, which `mostra` may have set from the settings,
                // not those of the declaration.
                static_cast<TEditZk*>(w)->setText(
                    v.toCurrency().toString(static_cast<TEditZk*>(w)->CasaDecimal(), true));
                break;
            default: static_cast<TEditZk*>(w)->setText(v.toString());
        }
    }
    // Visibility can depend on any field, so it is settled once all are filled. Only then are the
    // values remembered, so that loading a record does not set off a calculation.
    atualizaVisibilidade();
    lembraMostrados();
    if (ganchosTela.aposPreencher) ganchosTela.aposPreencher(r);
}

// Goes through `preencheCampos` with just the declared initial values, so clearing also returns
// lists and choices to their defaults and runs the `aposPreencher` hook.
void TfDadosCadastro::LimparCampos() {
    if (edCodigo) edCodigo->clear();
    Registro r;
    if (def_.ganchos.valoresIniciais) def_.ganchos.valoresIniciais(r);
    preencheCampos(r);
}

// Edits and memos stay enabled so their text can still be read and copied; the other controls have
// no such state and are disabled. Null entries are fields without a button or a reference.
void TfDadosCadastro::CamposEmReadOnly(bool somenteLeitura) {
    if (edCodigo) edCodigo->setReadOnly(somenteLeitura);
    for (QWidget* w : controles_) {
        if (auto* e = qobject_cast<TEditZk*>(w))
            e->setReadOnly(somenteLeitura);
        else if (auto* m = qobject_cast<TMemoZk*>(w))
            m->setReadOnly(somenteLeitura);
        else
            w->setEnabled(!somenteLeitura);
    }
    for (TBitBtnZk* b : botoesNovo_)
        if (b) b->setEnabled(!somenteLeitura);
    for (const auto& k : referencias_)
        if (k)
            for (TBitBtnZk* b : {k->busca, k->novo})
                if (b) b->setEnabled(!somenteLeitura);
    if (ganchosTela.somenteLeitura) ganchosTela.somenteLeitura(somenteLeitura);
}

// A new record starts at its code. An existing one starts at the first field, or at the code if
// there is nothing else.
void TfDadosCadastro::focaPrimeiro() {
    if (edCodigo && (ehNovo(modo) || controles_.empty()))
        edCodigo->setFocus();
    else if (!controles_.empty())
        controles_.front()->setFocus();
}

// Lets the exit checks keep quiet when focus has gone to "Fechar": a user who is giving up need
// not correct the field first.
bool TfDadosCadastro::saiParaFechar() const {
    return QApplication::focusWidget() == btnFechar;
}

// "Gravar" and "Fechar" end the Tab order, whatever controls a form added after them.
void TfDadosCadastro::botoesNoFim() {
    // The focus chain is a circle, so the walk ends on returning to the form. The last control
    // inside it that can take focus goes before the two buttons; this is redone at every showing
    // to include controls added since.
    QWidget* ultimo = nullptr;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (w != btnGravar && w != btnFechar && w->focusPolicy() != Qt::NoFocus && isAncestorOf(w))
            ultimo = w;
    if (!ultimo) return;
    setTabOrder(ultimo, btnGravar);
    setTabOrder(btnGravar, btnFechar);
}

// `aposMostrar` also runs when `mostra` gave up on a record that was not found, so a hook cannot
// count on `antigo_` being filled.
void TfDadosCadastro::formShow() {
    if (ganchosTela.antesDeMostrar) ganchosTela.antesDeMostrar();
    mostra();
    if (ganchosTela.aposMostrar) ganchosTela.aposMostrar();
}

void TfDadosCadastro::done(int r) {
    ui::FormBase::done(r);
    if (ganchosTela.aoFechar) ganchosTela.aoFechar(r);
}

// The steps depend on each other: decimals are set before numbers are formatted, and lists are
// reloaded before the clearing chooses an entry in them.
void TfDadosCadastro::mostra() {
    botoesNoFim();
    // Decimals the settings may have changed since the last showing.
    for (size_t i = 0; i < def_.campos.size(); ++i)
        if (auto* e = qobject_cast<TEditZk*>(controles_[i]); e && def_.campos[i].casasDe)
            e->setCasaDecimal(AmbDecimais().*def_.campos[i].casasDe);
    // A number field takes what its column holds.
    for (size_t i = 0; i < def_.campos.size(); ++i) {
        const Campo& c = def_.campos[i];
        auto* e = qobject_cast<TEditZk*>(controles_[i]);
        // Only a number stored in a column of this table has a size to respect. A reference is
        // left out because its edit holds a code while the column holds a key.
        if (!e || !e->Numero() || c.referencia || !c.gravado || !c.coluna || !def_.tabela) continue;
        if (const std::optional<int> d = core::DigitosInteirosColuna(def_.tabela, c.coluna))
            e->setDigitosInteiros(*d);
    }
    // Each showing offers the other registers' records as they are now.
    // (a dependent list is filled with the record below)
    for (size_t i = 0; i < controles_.size(); ++i)
        if (auto* cb = qobject_cast<ComboCadastro*>(controles_[i]);
            cb && !def_.campos[i].lista->dependeDe)
            cb->recarrega();
    // Done for existing records too, before the row is read, so nothing from the last showing is
    // left if the read finds no row.
    LimparCampos();
    antigo_.clear();
    lbStatus()->clear();
    if (ehNovo(modo)) {
        Id = 0;
        propoeCodigo();
        setWindowTitle(TextosDe(def_).tituloNovo);
        btnGravar->setVisible(true);
        CamposEmReadOnly(false);
        focaPrimeiro();
        return;
    }
    // The key's column also names the parameter: for a key called ID the condition reads "ID =
    // :ID".
    db::Query q(QStringLiteral("SELECT * FROM %1 WHERE %2 = :%2")
                    .arg(def_.tabela.texto(), def_.chave.texto()));
    q.bind(def_.chave.texto(), Id);
    q.exec();
    if (!q.next()) {
        ExibeMensagem(TextosDe(def_).naoEncontrado);
        fecharAoMostrar();
        return;
    }
    // The whole row is kept, including columns without a field here, because the writer, the log
    // and the failure messages receive it as the state before the change.
    for (int i = 0; i < q.columnCount(); ++i) antigo_[q.columns()[i].name.toUpper()] = q.value(i);
    q.close();
    preencheCampos(antigo_);
    const bool consulta = modo == ModoEntrada::Consultar;
    const Textos tx = TextosDe(def_);
    setWindowTitle(consulta ? tx.tituloConsultar : tx.tituloAlterar);
    btnGravar->setVisible(!consulta);
    CamposEmReadOnly(consulta);
    if (consulta)
        btnFechar->setFocus();
    else
        focaPrimeiro();
}

void TfDadosCadastro::propoeCodigo() {
    // A text code is the user's to type: none is proposed.
    if (edCodigo && !def_.codigo->texto)
        edCodigo->setText(QString::number(core::RetornaProximoCodigo(def_.tabela)));
}

// Callable only on a form with a code. It runs on leaving the edit and again on saving, which may
// come without the edit being left, so `forma` should return a shaped code unchanged.
void TfDadosCadastro::formaCodigo() {
    if (def_.codigo->forma) edCodigo->setText(def_.codigo->forma(edCodigo->text()));
}

// Warns early that another record has the code. The shaping is done even when the test is skipped;
// an empty code passes here because `valida` is what requires it.
void TfDadosCadastro::edCodigoExit() {
    formaCodigo();
    if (modo == ModoEntrada::Consultar || !isVisible() || saiParaFechar()) return;
    const QString texto = edCodigo->text().trimmed();
    if (texto.isEmpty()) return;
    // The record being altered must not clash with itself, so its id is left out of the search. A
    // new one uses -1, which leaves out no existing record.
    const qint64 id = ehNovo(modo) ? -1 : Id;
    if (def_.codigo->texto) {
        db::Query q(QStringLiteral("SELECT 1 FROM %1 WHERE codigo = :codigo AND %2 <> :id")
                        .arg(def_.tabela.texto(), def_.chave.texto()));
        q.bind(QStringLiteral("codigo"), edCodigo->text());
        q.bind(QStringLiteral("id"), id);
        if (q.scalar().isNull()) return;
        // Never renumbered: the user types another.
        ExibeAviso(def_.codigo->emUso);
        edCodigo->clear();
        edCodigo->setFocus();
        return;
    }
    if (!core::VerificaCodigoEmUso(def_.tabela, texto.toLongLong(), def_.chave, id)) return;
    ExibeAviso(def_.codigo->emUso);
    // The next free number replaces the refused one, except while altering a record whose
    // declaration does not allow the exchange: there the typed code stays for the user to correct.
    if (modo != ModoEntrada::Alterar || def_.codigo->trocaEmAlterar)
        edCodigo->setText(QString::number(core::RetornaProximoCodigo(def_.tabela)));
    edCodigo->setFocus();
}

// Looks for another record with the same value. With `repetidoDentroDe` the same name may exist
// under two different groups but not twice in one. That scope is read from the form as it stands,
// through `leCampos`, so an unsaved change of group already counts.
bool TfDadosCadastro::repetido(const Campo& campo, const QString& texto) const {
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :valor AND %3 <> :id")
                      .arg(campo.coluna.texto(), def_.tabela.texto(), def_.chave.texto());
    if (campo.repetidoDentroDe)
        sql += QStringLiteral(" AND %1 = :escopo").arg(campo.repetidoDentroDe->texto());
    db::Query q(sql);
    if (campo.repetidoDentroDe)
        q.bind(QStringLiteral("escopo"),
               leCampos().value(campo.repetidoDentroDe->texto().toUpper()));
    q.bind(QStringLiteral("valor"), texto);
    q.bind(QStringLiteral("id"), ehNovo(modo) ? -1 : Id);
    q.exec();
    const bool achou = q.next();
    q.close();
    return achou;
}

// True when the value was refused; the field is then emptied and focused. Used on leaving the
// field and again by `valida`. An empty text is never a repetition.
bool TfDadosCadastro::recusaRepetido(const Campo& campo, TEditZk* e) {
    if (e->text().trimmed().isEmpty() || !repetido(campo, e->text())) return false;
    zk::recusaCampo(e, campo.recusaRepetido);
    e->clear();
    foca(e);
    return true;
}

// A refusal takes precedence over a question when both are declared. The question is asked only
// here, and any answer but yes empties the field; saving does not ask again.
void TfDadosCadastro::campoExit(const Campo& campo, TEditZk* e) {
    if (modo == ModoEntrada::Consultar || !isVisible() || saiParaFechar()) return;
    if (!campo.recusaRepetido.isEmpty()) {
        recusaRepetido(campo, e);
        return;
    }
    if (repetido(campo, e->text()) && PerguntaSimNao(campo.perguntaRepetido) != ui::mrYes) {
        e->clear();
        e->setFocus();
    }
}

// Stops at the first refusal, which has already been told and focused when this returns false. The
// code comes first, then what was typed and cannot be accepted, then each field in the declared
// order, and repeated values last.
bool TfDadosCadastro::valida() {
    const auto focaNaPagina = [this](QWidget* w) { foca(w); };
    if (edCodigo && !ConfereObrigatorios({{edCodigo, def_.codigo->obrigatorio}}, focaNaPagina))
        return false;
    // What was typed and never left: a number that is none or too large, a character the
    // database cannot store.
    if (const std::optional<zk::Recusa> r = zk::primeiraRecusa(this)) {
        zk::recusaCampo(r->campo, r->texto);
        foca(r->campo);
        return false;
    }
    // Each step: a field, and whether its `confere` runs there (a split one: only there).
    enum Passo { Tudo, SemConfere, SoConfere };
    std::vector<std::pair<size_t, Passo>> passos;
    const auto indice = [this](const QString& coluna) -> std::optional<size_t> {
        for (size_t i = 0; i < def_.campos.size(); ++i)
            if (def_.campos[i].coluna.texto().compare(coluna, Qt::CaseInsensitive) == 0) return i;
        return std::nullopt;
    };
    // An entry "PRECO:confere" moves that field's `confere` to its own place. With PRECO, NOME,
    // PRECO:confere the steps are PRECO without it, NOME in full, then only the `confere` of
    // PRECO. The split fields are gathered first because the plain entry comes before its other
    // half.
    std::vector<size_t> separados;
    for (const QString& entrada : def_.ordemValidacao)
        if (entrada.endsWith(QLatin1String(":confere")))
            if (const auto i = indice(entrada.section(u':', 0, 0))) separados.push_back(*i);
    const auto separado = [&](size_t i) {
        return std::find(separados.begin(), separados.end(), i) != separados.end();
    };
    for (const QString& entrada : def_.ordemValidacao) {
        const bool so = entrada.endsWith(QLatin1String(":confere"));
        if (const auto i = indice(entrada.section(u':', 0, 0)))
            passos.emplace_back(*i, so ? SoConfere : separado(*i) ? SemConfere : Tudo);
    }
    // Fields the order does not mention follow in full, as declared. One listed only with
    // ":confere" counts as mentioned, so its other tests need the plain entry too.
    for (size_t i = 0; i < def_.campos.size(); ++i)
        if (std::none_of(passos.begin(), passos.end(), [i](const auto& p) { return p.first == i; }))
            passos.emplace_back(i, Tudo);
    std::vector<size_t> ordem;
    for (const auto& [i, passo] : passos)
        if (passo != SoConfere) ordem.push_back(i);
    // Read once, so every `confereRegistro` judges the same whole record.
    const Registro valores = leCampos();
    for (const auto& [i, passo] : passos) {
        const Campo& c = def_.campos[i];
        if (!visivel(i)) continue;
        if (passo == SoConfere) {
            if (!confere(i)) return false;
            continue;
        }
        auto* cb = qobject_cast<ComboCadastro*>(controles_[i]);
        auto* e = qobject_cast<TEditZk*>(controles_[i]);
        // An edit is judged by its text and not by its value, so a mistyped date is not taken for
        // an empty one: 31/02/2024 has text but a null value, and gets the invalid date message
        // below.
        const bool vazio = cb  ? cb->keyValue().isNull()
                           : e ? e->text().trimmed().isEmpty()
                               : valorDe(i).toString().trimmed().isEmpty();
        if (vazio && !c.obrigatorio.isEmpty()) {
            zk::recusaCampo(controles_[i], c.obrigatorio);
            foca(controles_[i]);
            return false;
        }
        if ((c.tipo == Campo::Tipo::Data || c.tipo == Campo::Tipo::DataRequerida) && !vazio &&
            valorDe(i).isNull()) {
            zk::recusaCampo(controles_[i],
                            c.dataInvalida.isEmpty() ? kDataInvalida : c.dataInvalida);
            foca(controles_[i]);
            return false;
        }
        if (passo == Tudo && !confere(i)) return false;
        if (c.confereRegistro) {
            const QString recusa = c.confereRegistro(valores);
            if (!recusa.isEmpty()) {
                zk::recusaCampo(controles_[i], recusa);
                foca(controles_[i]);
                return false;
            }
        }
        if (cb && !vazio && !c.lista->inexistente.isEmpty()) {
            // The record chosen may have been deleted since the list was read, or a dependent
            // one moved under another parent: test its key (and its parent's).
            QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :chave")
                              .arg(c.lista->chave.texto(), c.lista->tabela.texto());
            auto* pai = c.lista->dependeDe ? combo(c.lista->dependeDe->texto()) : nullptr;
            if (pai) sql += QStringLiteral(" AND %1 = :pai").arg(c.lista->dependeDe->texto());
            db::Query q(sql);
            q.bind(QStringLiteral("chave"), cb->keyValue());
            if (pai) q.bind(QStringLiteral("pai"), pai->currentKey());
            if (q.scalar().isNull()) {
                zk::recusaCampo(cb, c.lista->inexistente);
                // Read again so that the list no longer offers the record just refused.
                cb->recarrega();
                foca(cb);
                return false;
            }
        }
    }
    // Left until every other test has passed, since each one queries the table and a refusal
    // erases what was typed. It follows the same order, and a split field is tested once.
    for (size_t i : ordem) {
        auto* e = qobject_cast<TEditZk*>(controles_[i]);
        if (!def_.campos[i].recusaRepetido.isEmpty() && e && visivel(i) &&
            recusaRepetido(def_.campos[i], e))
            return false;
    }
    return true;
}

// Each step before the write can stop it and leave the form open with what was typed. The values
// are read after the code is shaped and the checks are done, so the record saved is the one on the
// screen.
void TfDadosCadastro::btnGravarClick() {
    if (modo == ModoEntrada::Consultar) return;
    if (ganchosTela.confereAntes && !ganchosTela.confereAntes()) return;
    if (edCodigo) formaCodigo();
    if (!valida()) return;
    if (ganchosTela.confereAoGravar && !ganchosTela.confereAoGravar()) return;
    Registro valores = leCampos();
    if (def_.ganchos.valida && !def_.ganchos.valida(valores, modo, Id)) return;
    const bool novo = ehNovo(modo);
    Gravado g;
    try {
        // The record and its log entry share one transaction, so neither is kept without the
        // other. `antigo_` lets the writer see the row as it was when shown.
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            g = Grava(def_, valores, modo, Id, t.connection(), &antigo_);
            GeraLogGravado(def_, novo, valores, antigo_);
        });
    } catch (const CodigoRecusado& e) {
        ExibeAviso(QString::fromStdString(e.what()));
        if (edCodigo) foca(edCodigo);
        return;
    } catch (const RegistroAlterado& e) {
        core::ExibeRecusa(lcCadastros(), core::Onde(this, QStringLiteral("registro %1").arg(Id)),
                          QString::fromStdString(e.what()), core::Caixa::Erro);
        return;
    } catch (const std::exception& e) {
        if (ganchosTela.aposFalhar) ganchosTela.aposFalhar();
        // A failure that wraps its cause (the stock writer's refusal) tells the cause first.
        try {
            // Does nothing when the exception wraps no other.
            std::rethrow_if_nested(e);
        } catch (const std::exception& causa) {
            ExibeMensagem(core::CausaFalha(causa));
        }
        const Textos tx = TextosDe(def_);
        const QString& modelo = novo ? tx.falhaCadastrar : tx.falhaAlterar;
        // The log receives the exception's own text; the user gets the sentence built from
        // `CausaFalha` below.
        core::RegistraFalha(lcCadastros(),
                            Preenche(modelo, valores, antigo_, QString::fromUtf8(e.what())), e);
        // A lost server is told once, in the program's words, where the engine's were.
        const QString causa = core::CausaFalha(e);
        const QString sentenca = Preenche(modelo, valores, antigo_, causa);
        // When the cause does not appear in the filled sentence, `TextoFalha` composes the message
        // from that sentence and the exception.
        ExibeAviso(sentenca.contains(causa) ? sentenca : core::TextoFalha(sentenca, e));
        // Runs after a failed write and after a successful one, but not when a check, a refused
        // code or a record changed meanwhile ended the attempt.
        if (def_.ganchos.aposTentarGravar) def_.ganchos.aposTentarGravar();
        return;
    }

    if (!novo) {
        if (ganchosTela.aposGravar) ganchosTela.aposGravar(modo, valores);
        ExibeMensagem(TextosDe(def_).alterado);
        // The form is closed before the signal goes out, so whoever refreshes a list on it does so
        // with the dialog already gone.
        close();
        Q_EMIT gravou(modo);
        if (def_.ganchos.aposTentarGravar) def_.ganchos.aposTentarGravar();
        return;
    }
    // Set for the hook below, which may need the new record's id; it returns to 0 once the form is
    // ready for another.
    Id = g.id;
    // A code that changed while saving is told in a box, which the user must dismiss; a plain
    // success only passes through the status line.
    if (g.codigoDigitado)
        ExibeMensagem(Preenche(TextosDe(def_).cadastradoRenumerado, valores));
    else
        mostraStatus(TextosDe(def_).cadastrado, def_.intervaloStatus);
    if (modo == ModoEntrada::NovoFora) {
        // Records added for another form return their code this way, and the form's own
        // `aposGravar` is not run for them.
        if (def_.codigo) fora_.gravou(def_, Modulo, valores.value(kCodigo).toString());
    } else if (ganchosTela.aposGravar) {
        ganchosTela.aposGravar(modo, valores);
    }
    // The keys are taken before the clearing, which would lose them.
    std::vector<std::pair<size_t, qint64>> escolhas;  // lists that keep their choice
    for (size_t i = 0; i < def_.campos.size(); ++i)
        if (def_.campos[i].lista && def_.campos[i].lista->mantemEscolha)
            escolhas.emplace_back(i, static_cast<ComboCadastro*>(controles_[i])->currentKey());
    LimparCampos();
    for (const auto& [i, chave] : escolhas) {
        const Lista& l = *def_.campos[i].lista;
        // Clearing filled this list for the parent of an empty record, so it is filled again for
        // the parent's present choice. The loop goes by field order: a parent that keeps its
        // choice must be declared before the lists that depend on it.
        if (l.dependeDe)
            filtraDependente(
                i, static_cast<ComboCadastro*>(controle(l.dependeDe->texto()))->currentKey());
        static_cast<ComboCadastro*>(controles_[i])->setCurrentKey(chave);
    }
    // The form stays open as a blank new record with the next code proposed, and the signal goes
    // out only when that is done.
    Id = 0;
    propoeCodigo();
    focaPrimeiro();
    Q_EMIT gravou(modo);
    if (def_.ganchos.aposTentarGravar) def_.ganchos.aposTentarGravar();
}

}  // namespace cadastro

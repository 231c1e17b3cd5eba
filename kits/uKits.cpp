/*
 * Looks kits up by code, tests whether a kit's products may be used, and runs the dialog that adds
 * a number of one kit to some document. What differs between documents (texts, checks, the insert
 * itself) comes through d_, so the dialog holds no rule about one kind of document. Leaving the
 * code field fills in the description and price for display only. The include button reads the kit
 * again, runs the checks, obtains the document id and only then inserts, inside a transaction. A
 * refusal at any step leaves the dialog open.
 */
#include "kits/uKits.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/uHintPadrao.h"
#include "core/usuarios/CaixaAlta.h"
#include "documents/DadosDocumento.h"
#include "kits/DataModuleKits.h"
#include "kits/uDadosKits.h"
#include "kits/uManutKits.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Teclas.h"

using db::Currency;

namespace {

// Passes four decimals to the formatter, which shows two; text it cannot format is shown as zero.
QString moeda(Currency v) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Moeda, 2)
        .value_or(QStringLiteral("R$ 0,00"));
}

// Turns the typed quantity into whole kits, rounding halves away from zero: 2.5 counts as 3, and
// 0.4 as 0, which btnIncluirKitClick refuses.
qint64 kits(const TEditZk* e) {
    return core::ConverteTextoMoeda(e->text()).mantissa(0, db::Rounding::HalfAwayFromZero);
}

// The kit list and its entry form, made on first use.
TfManutKits& listaKits(QWidget* dono) {
    return cadastro::Janela<TfManutKits>(dono);
}

// A read-only field also gets no focus, so Tab goes straight from one field the user can fill in
// to the next.
TEditZk* edit(QWidget* dono, const char* nome, bool somenteLeitura) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(somenteLeitura);
    if (somenteLeitura) e->setFocusPolicy(Qt::NoFocus);
    return e;
}

}  // namespace

namespace documento {

// Gives no kit both when the text is not a number and when no row has that code, so callers cannot
// tell the two apart.
std::optional<Kit> KitPorCodigo(const QString& codigo) {
    bool ok = false;
    const qint64 n = codigo.trimmed().toLongLong(&ok);
    // Empty text, letters and numbers beyond 64 bits all end here, before any query is made.
    if (!ok) return std::nullopt;
    db::Query q(
        QStringLiteral("SELECT codigo, descricao, valor_total, ativo_inativo_bloqueado, "
                       "tipo, id_kit FROM kits WHERE codigo = :codigo"));
    q.bind(QStringLiteral("codigo"), n);
    q.exec();
    if (!q.next()) return std::nullopt;
    // Columns are read by their position in the SELECT, so a change to that list must be matched
    // here. Type and status are trimmed because edCodKitExit compares them with single letters.
    return Kit{q.value(5).toInt(), q.value(1).toString(), q.value(4).toString().trimmed(),
               q.value(3).toString().trimmed(), q.value(2).toCurrency()};
}

// Returns an empty text when the kit may be included, otherwise the whole message for the user. It
// only reads, so it reserves no stock. A kit without product lines passes.
QString ConfereKit(qint64 idKit, qint64 kits, bool confereEstoque, const QString& onde) {
    db::Query q(QStringLiteral(
        "SELECT p.codigo, p.descricao, p.quantidade AS quantidade_estoque, p.ativo_inativo, "
        "pk.quantidade AS quantidade_kit FROM produtos_kits pk LEFT OUTER JOIN produtos p ON "
        "(pk.id_produto = p.id_produto) WHERE pk.id_kit = :id_kit ORDER BY pk.id_produto_kit"));
    q.bind(QStringLiteral("id_kit"), idKit);
    q.exec();
    QString inativos, faltam;
    while (q.next()) {
        const QString produto = q.value(0).toString().trimmed() + QLatin1Char('/') +
                                q.value(1).toString() + QStringLiteral("\r\n");
        // A product that is both inactive and short goes into both lists, though only one list is
        // reported.
        if (q.value(3).toString().trimmed() != QLatin1String("A")) inativos += produto;
        // The need is the number of kits times the quantity in one kit: 3 kits with 2.5 each need
        // 7.5. A stock of 7 is short, while exactly 7.5 is enough.
        if (confereEstoque && q.value(2).toCurrency() <
                                  Currency::mul(Currency::fromUnits(kits), q.value(4).toCurrency()))
            faltam += produto;
    }
    // The caller's words land in the middle of this sentence, so they must read on from it without
    // a full stop.
    const QString inicio = QStringLiteral("Não foi possível incluir os produtos desse kit ") +
                           onde + QStringLiteral(", um ou mais produtos do kit estão ");
    // Inactive products come first: a shortage is told only when every product is active.
    if (!inativos.isEmpty()) return inicio + QStringLiteral("inativos, são eles:\r\n") + inativos;
    if (!faltam.isEmpty())
        return inicio + QStringLiteral("com quantidade em estoque insuficiente, são eles:\r\n") +
               faltam;
    return {};
}

}  // namespace documento

TfKitsVenda::TfKitsVenda(const Destino& destino, QWidget* parent)
    : ui::FormBase(parent), d_(destino) {
    setObjectName(d_.nomeObjeto);
    setWindowTitle(d_.titulo);
    edCodKit = edit(this, "edCodKit", false);
    // Fifteen digits always fit in the 64-bit number that KitPorCodigo converts to.
    edCodKit->setMaxLength(15);
    ForcaCaixaAlta(edCodKit);
    edDescKit = edit(this, "edDescKit", true);
    edQuantidade = edit(this, "edQuantidade", false);
    edQuantidade->setNumero(true);
    edValorUnitario = edit(this, "edValorUnitario", true);
    edValorTotal = edit(this, "edValorTotal", true);
    for (TEditZk* e : {edQuantidade, edValorUnitario, edValorTotal})
        e->setAlignment(Qt::AlignRight);
    btnBKit = new TBitBtnZk(QStringLiteral("..."), this);
    btnBKit->setObjectName(QStringLiteral("btnBKit"));
    btnNKit = new TBitBtnZk(QStringLiteral("+"), this);
    btnNKit->setObjectName(QStringLiteral("btnNKit"));
    for (TBitBtnZk* b : {btnBKit, btnNKit}) {
        b->setFixedWidth(28);
        TfHintPadrao::aplica(b,
                             QStringLiteral("Busca de Kits|Faz a busca do kit pela descrição|0"));
    }
    btnIncluirKit = new TBitBtnZk(d_.botao, this);
    btnIncluirKit->setObjectName(QStringLiteral("btnIncluirKit"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto* g = new QGridLayout;
    auto* codigo = new TLabelZk(QStringLiteral("Código do Kit"), this);
    codigo->setBuddy(edCodKit);  // names the field in its refusals
    g->addWidget(codigo, 0, 0, 1, 3);
    g->addWidget(edCodKit, 1, 0);
    g->addWidget(btnBKit, 1, 1);
    g->addWidget(btnNKit, 1, 2);
    g->addWidget(new TLabelZk(QStringLiteral("Descrição do Kit"), this), 0, 3, 1, 3);
    g->addWidget(edDescKit, 1, 3, 1, 3);
    auto* quantidade = new TLabelZk(QStringLiteral("Quantidade"), this);
    quantidade->setBuddy(edQuantidade);  // names the field in its refusals
    g->addWidget(quantidade, 2, 0);
    g->addWidget(edQuantidade, 3, 0);
    g->addWidget(new TLabelZk(QStringLiteral("Valor Unitário"), this), 2, 3);
    g->addWidget(edValorUnitario, 3, 3);
    g->addWidget(new TLabelZk(QStringLiteral("Valor Total"), this), 2, 4);
    g->addWidget(edValorTotal, 3, 4);
    // The description spans columns 3 to 5, so it takes the spare width while the money fields
    // keep theirs.
    g->setColumnStretch(5, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnIncluirKit);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(botoes);
    resize(620, sizeHint().height());

    // The keys are registered before the hints below are composed, since those hints are built
    // from the field and its keys.
    ui::teclaDoCampo(*edCodKit, Qt::Key_F5, *btnBKit,
                     QStringLiteral("Busca o kit pela descrição."));
    ui::teclaDoCampo(*edCodKit, Qt::Key_F7, *btnNKit,
                     QStringLiteral("Faz o cadastramento de um novo kit."));
    ui::teclaDoCampo(
        *edCodKit, Qt::Key_F4, [this] { edQuantidade->setFocus(); },
        QStringLiteral("Para pular para o campo da quantidade."));
    ui::teclaDoCampo(
        *edQuantidade, Qt::Key_F4, [this] { edCodKit->setFocus(); },
        QStringLiteral("Para voltar para o campo do código do kit"));
    TfHintPadrao::aplica(
        edCodKit, ui::dicaComTeclas(QStringLiteral("Código do Kit"),
                                    QStringLiteral("Digite o código do kit ou "), *edCodKit));
    TfHintPadrao::aplica(
        edQuantidade, ui::dicaComTeclas(QStringLiteral("Quantidade de Kit"),
                                        QStringLiteral("Digite a quantidade ou "), *edQuantidade));
    connect(edCodKit, &TEditZk::exited, this, [this] { edCodKitExit(); });
    connect(edQuantidade, &TEditZk::exited, this, [this] { CalculaVTotal(); });
    connect(btnBKit, &QPushButton::clicked, this, [this] { btnBKitClick(); });
    connect(btnNKit, &QPushButton::clicked, this, [this] { btnNKitClick(); });
    connect(btnIncluirKit, &QPushButton::clicked, this, [this] { btnIncluirKitClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// Each showing starts from one kit and no code, so nothing from an earlier inclusion remains.
void TfKitsVenda::formShow() {
    edCodKit->clear();
    edDescKit->clear();
    edQuantidade->setText(QStringLiteral("1"));
    edValorUnitario->setText(QStringLiteral("R$ 0,00"));
    edValorTotal->setText(QStringLiteral("R$ 0,00"));
    edCodKit->setFocus();
}

// Works from the unit price as shown, already rounded to cents: 3 kits at R$ 12,50 show R$ 37,50.
// The result is for display; the insert receives the kit and the quantity, not this total.
void TfKitsVenda::CalculaVTotal() {
    const Currency unitario = core::ConverteTextoMoeda(edValorUnitario->text());
    edValorTotal->setText(moeda(Currency::mul(Currency::fromUnits(kits(edQuantidade)),
                                              unitario.rounded(4, db::Rounding::HalfAwayFromZero),
                                              db::Rounding::HalfAwayFromZero)));
}

// Runs whenever the code field is left. The description is emptied first, so a refused code never
// keeps the previous kit's name. An empty code is let through without a message, so the user can
// move on or close.
void TfKitsVenda::edCodKitExit() {
    edDescKit->clear();
    if (edCodKit->text().trimmed().isEmpty()) return;
    // Adds the document's wording and the full stop, so each text passed in must end with a space.
    const auto recusa = [this](const char* texto) {
        ExibeMensagem(QString::fromUtf8(texto) + d_.emQue + QLatin1Char('.'));
        edCodKit->setFocus();
    };
    const std::optional<documento::Kit> k = documento::KitPorCodigo(edCodKit->text());
    if (!k) {
        ExibeMensagem(QStringLiteral("Kit não cadastrado, tente outro código."));
        edCodKit->setFocus();
        return;
    }
    // Here the code is also erased; the status refusals below leave it in the field to be
    // corrected.
    if (d_.soProdutos && k->tipo != QLatin1String("P")) {
        edCodKit->clear();
        return recusa(
            "Esse kit não é um kit de produtos, somente kits de produtos podem ser incluídos em ");
    }
    if (k->situacao == QLatin1String("I"))
        return recusa("Kit inativo, um kit inativo não pode ser incluído em ");
    if (k->situacao == QLatin1String("B"))
        return recusa("Kit bloqueado, um kit bloqueado não pode ser incluído em ");
    edDescKit->setText(k->descricao);
    edValorUnitario->setText(moeda(k->valorTotal));
    // Must follow the line that sets the unit price, because the total is read back from that
    // field.
    CalculaVTotal();
}

// A search that returns nothing leaves the typed code alone. Focus goes back to the code field, so
// the chosen kit is looked up when the user leaves it.
void TfKitsVenda::btnBKitClick() {
    TfManutKits& lista = listaKits(this);
    if (const auto codigo =
            d_.soProdutos ? lista.buscaSoProdutos(d_.contexto) : lista.busca(d_.contexto))
        edCodKit->setText(*codigo);
    edCodKit->setFocus();
}

void TfKitsVenda::btnNKitClick() {
    listaKits(this).entradaKits().novoFora(d_.contexto);
}

// Field checks come first, then those that read the database, and the document is asked for last,
// so a refused kit does not cause a new document to be saved.
void TfKitsVenda::btnIncluirKitClick() {
    if (edCodKit->text().trimmed().isEmpty()) {
        zk::recusaCampo(edCodKit, QStringLiteral("O código do kit precisa ser preenchido, preencha "
                                                 "o código do kit e tente novamente."));
        edCodKit->setFocus();
        return;
    }
    // A quantity that is no number is told as such, not as one below 1.
    if (!zk::camposAceitos(this)) return;
    const qint64 n = kits(edQuantidade);
    if (n <= 0) {
        zk::recusaCampo(edQuantidade, QStringLiteral("A quantidade deve ser maior que 0, altere a "
                                                     "quantidade e tente novamente."));
        edQuantidade->setFocus();
        return;
    }
    // The kit is read again because the fields show its state when the code was left, and it may
    // have changed since. An unknown code gets the same message as an inactive kit.
    const std::optional<documento::Kit> k = documento::KitPorCodigo(edCodKit->text());
    if (!k || !TdmKits::IsActive(k->id))
        return ExibeMensagem(
            !d_.naoAtivo.isEmpty()
                ? d_.naoAtivo
                : QStringLiteral("O kit não está ativo, somente kits ativos podem ser incluídos "
                                 "em ") +
                      d_.emQue + QLatin1Char('.'));
    // A check supplied by the document replaces the standard product check entirely, and the
    // services check below is then skipped as well.
    const QString recusa = d_.confere
                               ? d_.confere(k->id)
                               : documento::ConfereKit(k->id, n, d_.confereEstoque(), d_.onde);
    if (!recusa.isEmpty()) return ExibeMensagem(recusa);
    if (d_.confereServicos && !d_.confere) {
        const QString servicos = d_.confereServicos(k->id);
        if (!servicos.isEmpty()) return ExibeMensagem(servicos);
    }
    // Must be read before documento() is called, which may give the document its id; the failure
    // message below needs to know that it was new.
    const bool novo = d_.dados && d_.dados->idDocumento() == 0;
    const qint64 id = d_.documento();
    // Zero means there is no document to add to; nothing more is said here.
    if (id == 0) return;
    // All four values are filled in by one call, so a percent sign followed by a digit in the
    // description is not taken for a place to fill.
    const QString log = d_.log.arg(d_.codigo().trimmed(), edCodKit->text().trimmed(), k->descricao,
                                   QString::number(n));
    try {
        // The insert is undone as a whole if inclui throws. The document id was obtained outside
        // this transaction, so a newly saved document stays.
        db::transact(db::Connection::instance(), [&] { d_.inclui(id, k->id, n, log); });
    } catch (const core::Recusa& e) {
        // The refusal is recognised by its exact text, so inclui must throw the same wording as
        // naoAberta. That case gives one joined message; other refusals show their reason and then
        // the general notice.
        if (e.texto() == d_.naoAberta) {
            ExibeMensagem(core::Frases({d_.falha, e.texto()}));
        } else {
            ExibeMensagem(e.texto());
            ExibeMensagem(d_.naoIncluido);
        }
        return;
    } catch (const std::exception& e) {
        // For a document that was new, the message adds that it was saved without the kit.
        core::ExibeFalha(lcVendas(), core::Onde(this), d_.falha, e, core::Caixa::Mensagem,
                         novo ? d_.dados->gravadoSem(QStringLiteral("o kit")) : QString());
        return;
    }
    // Reached only once the insert has succeeded, and called while the dialog is still open.
    d_.aposIncluir();
    close();
}

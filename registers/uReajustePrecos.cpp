/*
 * Adjusts product sale prices by a percentage and recomputes margin and markup from the unchanged
 * cost. The form collects the reach, the group or subgroup key and the percentage, asks for
 * confirmation and passes them to ReajustaPrecosProdutos, which locks, reads and updates the rows
 * in one transaction through ReajustaProduto. The subgroup list depends on the group list, so
 * groups must be loaded first. After a successful run the form calls aoReajustar so that its owner
 * can refresh.
 */
#include "registers/uReajustePrecos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <vector>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/RadioButtonZk.h"
#include "core/usuarios/Log.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Teclas.h"
#include "registers/ReajustePrecosServicos.h"

using db::Currency;

namespace {

// n / d as a percentage to the cent, ties to even, as Currency (d not zero).
Currency percentualCentavos(__int128 n, __int128 d) {
    // The divisor is made positive before rounding by moving its sign to the numerator, which
    // leaves the quotient unchanged.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // Currency is scaled by 10000, so the ratio is first rounded as hundredths of a percent and
    // then multiplied by 100. For n = 200000 and d = 800000 the division gives 2500, scaled
    // 250000, which is 25.00. The 128-bit operands keep n * 10000 from overflowing where 64 bits
    // could.
    return Currency::fromScaled(db::divRound(n * 10000, d, db::Rounding::HalfEven) * 100);
}

// What the update needs of a product. The key stays a db::Value and is bound back just as it was
// read.
struct Linha {
    db::Value id;
    Currency custo, pvenda;
};

}  // namespace

// Margin is the profit over the new price, markup the profit over the cost. With cost 60.00 and a
// new price of 80.00 the margin is 20 / 80 = 25.00 and the markup 20 / 60 = 33.33.
precos::Resultado ReajustaProduto(Currency custo, Currency pvenda, Currency porcentagem) {
    precos::Resultado r{ReajustaValor(pvenda, porcentagem), Currency(), Currency()};
    // Each of the two is a divisor below, so a zero in either returns here with margin and markup
    // still 0.
    if (custo.isZero() || r.pvenda.isZero()) return r;
    const __int128 c = custo.scaled(), v = r.pvenda.scaled();
    // Negative when the new price is below cost: cost 80.00 and price 60.00 give -33.33.
    r.margem = percentualCentavos(v - c, v);
    // Price over cost, less 100: 80 / 60 rounds to 133.33 and leaves 33.33. Taking off a whole 100
    // after rounding does not change the cents.
    r.markup = percentualCentavos(v, c) - Currency::fromUnits(100);
    return r;
}

void ReajustaPrecosProdutos(Currency porcentagem, AlcanceReajuste alcance, qint64 id,
                            const QString& log, db::Connection& c) {
    static const QString kSelect =
        QStringLiteral("SELECT id_produto, pcusto, pvenda, margem FROM produtos");
    QString sql = kSelect;
    if (alcance == AlcanceReajuste::Grupo)
        sql += QStringLiteral(" WHERE id_grupo_produtos = :id_grupo_produtos");
    else if (alcance == AlcanceReajuste::Subgrupo)
        sql += QStringLiteral(" WHERE id_subgrupo_produtos = :id_subgrupo_produtos");
    // Appended last because the lock clause follows the WHERE clause in Firebird's SELECT.
    sql += QStringLiteral(" WITH LOCK");

    db::transact(c, [&] {
        std::vector<Linha> produtos;
        db::Query q(sql, c);
        // Bound under the same condition that added the parameter to the statement; the two places
        // must change together.
        if (alcance == AlcanceReajuste::Grupo) q.bind(QStringLiteral("id_grupo_produtos"), id);
        if (alcance == AlcanceReajuste::Subgrupo)
            q.bind(QStringLiteral("id_subgrupo_produtos"), id);
        q.exec();
        // The result is read to its end before the first update, so the updates do not run against
        // an open cursor on the same table. This also takes the lock on each row before a price is
        // changed.
        while (q.next())
            produtos.push_back({q.value(0), q.value(1).toCurrency(), q.value(2).toCurrency()});
        // Prepared outside the loop and bound again for each product. Price, margin and markup go
        // in one statement, so they stay consistent with each other.
        db::Query u(QStringLiteral("UPDATE produtos SET pvenda = :pvenda, margem = :margem, "
                                   "porcentagem_pcusto = :porcentagem_pcusto WHERE id_produto = "
                                   ":id_produto "),
                    c);
        for (const Linha& p : produtos) {
            const precos::Resultado r = ReajustaProduto(p.custo, p.pvenda, porcentagem);
            u.bind(QStringLiteral("pvenda"), r.pvenda);
            u.bind(QStringLiteral("margem"), r.margem);
            u.bind(QStringLiteral("porcentagem_pcusto"), r.markup);
            u.bind(QStringLiteral("id_produto"), p.id);
            u.exec();
        }
        // Reached after the last update; a failure before it leaves the adjustment unlogged as
        // well as undone.
        GeraLog(log);
    });
}

TfReajustePrecos::TfReajustePrecos(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fReajustePrecos"));
    setWindowTitle(QStringLiteral("Reajuste de Preços"));
    rbTodos = new TRadioButtonZk(QStringLiteral("Todos"), this);
    rbGrupo = new TRadioButtonZk(QStringLiteral("De Um Grupo de Produtos"), this);
    rbSubgrupo = new TRadioButtonZk(QStringLiteral("De Um Subgrupo de Produtos"), this);
    rbTodos->setChecked(true);
    lbGrupo = new TLabelZk(QStringLiteral("Grupo de Produtos"), this);
    // No empty entry: the adjustment of a group needs a group.
    cbGruposProdutos = new cadastro::ComboCadastro("grupos_produtos", "id_grupo_produtos",
                                                   "descricao", std::nullopt, this);
    cbGruposProdutos->setObjectName(QStringLiteral("cbGruposProdutos"));
    lbSubgrupo = new TLabelZk(QStringLiteral("Subgrupo de Produtos"), this);
    cbSubgruposProdutos = new cadastro::ComboCadastro("subgrupos_produtos", "id_subgrupo_produtos",
                                                      "descricao", std::nullopt, this);
    cbSubgruposProdutos->setObjectName(QStringLiteral("cbSubgruposProdutos"));
    edPorcentagem = EditPorcentagemReajuste(this);
    btnConfirmar = new TBitBtnZk(QStringLiteral("Confirmar"), this);
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);

    auto* radios = new QHBoxLayout;
    for (auto* rb : {rbTodos, rbGrupo, rbSubgrupo}) radios->addWidget(rb);
    radios->addStretch();
    auto* campos = new QGridLayout;
    campos->addWidget(lbGrupo, 0, 0);
    campos->addWidget(cbGruposProdutos, 1, 0);
    campos->addWidget(lbSubgrupo, 0, 1);
    campos->addWidget(cbSubgruposProdutos, 1, 1);
    campos->setColumnMinimumWidth(0, 260);
    campos->setColumnMinimumWidth(1, 260);
    auto* porcentagem = new QHBoxLayout;
    porcentagem->addWidget(
        new TLabelZk(QStringLiteral("Porcentagem de reajuste no preço de venda: "), this));
    porcentagem->addWidget(edPorcentagem);
    porcentagem->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(radios);
    layout->addLayout(campos);
    layout->addLayout(porcentagem);
    layout->addStretch();
    layout->addLayout(botoes);

    // A switch toggles two buttons, the one losing the check and the one gaining it, so
    // mostraCombos runs twice. It works from the current state alone, which makes the repetition
    // harmless.
    for (auto* rb : {rbTodos, rbGrupo, rbSubgrupo})
        connect(rb, &QAbstractButton::toggled, this, [this] { mostraCombos(); });
    connect(cbGruposProdutos, &cadastro::ComboCadastro::exited, this,
            [this] { AbreCdsSubgruposProdutos(); });
    // A group picked with the mouse shows its subgroups at once, not only when the list is left.
    connect(cbGruposProdutos, &QComboBox::activated, this, [this] { AbreCdsSubgruposProdutos(); });
    connect(btnConfirmar, &QAbstractButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnFechar, &QAbstractButton::clicked, this, &QDialog::reject);
    // rbTodos was checked before the signals were connected, so the first visibility has to be set
    // by hand.
    mostraCombos();
}

// The group list shows for a subgroup too, since it decides which subgroups are offered.
void TfReajustePrecos::mostraCombos() {
    const bool grupo = !rbTodos->isChecked();
    const bool subgrupo = rbSubgrupo->isChecked();
    lbGrupo->setVisible(grupo);
    cbGruposProdutos->setVisible(grupo);
    lbSubgrupo->setVisible(subgrupo);
    cbSubgruposProdutos->setVisible(subgrupo);
}

// Resets the form at each showing, because its owner keeps one instance and an earlier choice or
// percentage would otherwise remain.
void TfReajustePrecos::formShow() {
    rbTodos->setChecked(true);
    // setChecked emits no toggled signal when rbTodos is already checked, hence the direct call.
    mostraCombos();
    AbreCdsGruposProdutos();
    // Must follow the groups: the filter takes the key of the group just selected. Setting an
    // index from code does not emit activated, so the subgroups would not follow by themselves.
    AbreCdsSubgruposProdutos();
    edPorcentagem->setText(QStringLiteral("0,0000 %"));
    edPorcentagem->setFocus();
}

void TfReajustePrecos::AbreCdsGruposProdutos() {
    cbGruposProdutos->recarrega();
    cbGruposProdutos->setCurrentIndex(0);
}

// Goes back to the first subgroup of the group on each call, also when the group list is merely
// left without a change.
void TfReajustePrecos::AbreCdsSubgruposProdutos() {
    cbSubgruposProdutos->filtraPor("id_grupo_produtos", cbGruposProdutos->currentKey());
    cbSubgruposProdutos->setCurrentIndex(0);
}

// Each check or refused question returns with the form still open and no price touched. A negative
// percentage passes the zero test and lowers the prices.
void TfReajustePrecos::btnConfirmarClick() {
    const Currency p = core::ConverteTextoMoeda(edPorcentagem->text());
    if (p.isZero()) {
        ExibeMensagem(QStringLiteral("O valor do reajuste deve ser diferente de 0,0000 %"));
        return;
    }
    const AlcanceReajuste alcance = rbGrupo->isChecked()      ? AlcanceReajuste::Grupo
                                    : rbSubgrupo->isChecked() ? AlcanceReajuste::Subgrupo
                                                              : AlcanceReajuste::Todos;
    static const QString perguntas[] = {
        QStringLiteral("Confirma o reajuste de TODOS os produtos ?"),
        QStringLiteral("Confirma o reajuste de todos os produtos desse GRUPO de produtos ?"),
        QStringLiteral("Confirma o reajuste de todos os produtos desse SUBGRUPO de produtos ?")};
    if (PerguntaSimNao(perguntas[int(alcance)]) != ui::mrYes) return;
    if (!ConfirmaReajusteSemVolta()) return;
    // The log keeps the percentage as the field shows it, not the converted number.
    const QString texto = edPorcentagem->text();
    qint64 id = 0;
    QString log;
    switch (alcance) {
        case AlcanceReajuste::Todos:
            log = QStringLiteral("Reajustou preços de todos produtos, porcentagem:") + texto;
            break;
        case AlcanceReajuste::Grupo:
            id = cbGruposProdutos->currentKey();
            // Keys are positive; zero or less means that nothing is selected, as with an empty
            // list.
            if (id <= 0) {
                ExibeMensagem(
                    QStringLiteral("Um grupo de produtos deve ser selecionado. Selecione um "
                                   "grupo de produtos."));
                return;
            }
            log = QStringLiteral("Reajustou preços de um grupo de produtos, porcentagem:") + texto +
                  QStringLiteral(" grupo:") + cbGruposProdutos->currentText();
            break;
        case AlcanceReajuste::Subgrupo:
            id = cbSubgruposProdutos->currentKey();
            // Can happen even with a group selected, when that group has no subgroups.
            if (id <= 0) {
                ExibeMensagem(
                    QStringLiteral("Um subgrupo de produtos deve ser selecionado. Selecione "
                                   "um subgrupo de produtos."));
                return;
            }
            log = QStringLiteral("Reajustou preços de um subgrupo de produtos, porcentagem:") +
                  texto + QStringLiteral(" subgrupo:") + cbSubgruposProdutos->currentText();
            break;
    }
    // The lambda captures locals by reference, so it must run within this call. A false result
    // ends here, without refresh or success message.
    if (!ExecutaReajuste([&] { ReajustaPrecosProdutos(p, alcance, id, log); })) return;
    // The callback is optional, and calling an empty std::function would throw. It runs before the
    // message, so the list is refreshed by the time the message appears.
    if (aoReajustar) aoReajustar();
    ExibeMensagem(QStringLiteral("Preços reajustados com sucesso."));
}

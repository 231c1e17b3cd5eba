/*
 * Changes the quantity, and where allowed the price, of the line selected in an entry form.
 * AbreAlteraLinha checks that there is a line and an open document, points the dialog at the form
 * and shows it; formShow copies the line into the fields. CalculaVTotal previews the total as
 * fields are left, and btnGravarClick runs the refusals, calls the kind's writer in a transaction
 * and reloads the grid. The line is read from the form's own data set, so its current row must
 * stay put while the dialog is open.
 */
#include "documents/AlteraLinha.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Funcoes.h"
#include "core/LimiteValor.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "documents/DadosDocumento.h"
#include "documents/Documento.h"
#include "documents/Linhas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Teclas.h"

using db::Currency;

namespace {

// Formats a quantity with the configured number of decimals; when the formatter yields no text,
// the configured zero stands in.
QString quantidade(Currency q) {
    return zk::formataNumero(q.toString(4), zk::EstiloNumero::Numero,
                             AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade)
        .value_or(AmbDecimais().AMB_ProdutoQuantidadeZero);
}

QString moeda(Currency v, int casas) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Moeda, casas)
        .value_or(zk::textoZero(zk::EstiloNumero::Moeda, casas));
}

// A read-only field also refuses the focus, so Tab runs through just the fields that can be typed
// in.
TEditZk* edit(QWidget* dono, const char* nome, bool somenteLeitura) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(somenteLeitura);
    if (somenteLeitura) e->setFocusPolicy(Qt::NoFocus);
    return e;
}

}  // namespace

TfAlteraLinha::TfAlteraLinha(const Declaracao& d, QWidget* parent) : ui::FormBase(parent), d_(d) {
    setObjectName(d_.nomeObjeto);
    setWindowTitle(QStringLiteral("Alteração"));
    edCodPro = edit(this, "edCodPro", true);
    edDescPro = edit(this, "edDescPro", true);
    edUnid = edit(this, "edUnid", true);
    edQuantAtual = edit(this, "edQuantAtual", true);
    edQuantNova = edit(this, "edQuantNova", false);
    documento::CampoQuantidade(*edQuantNova);
    edValorUnitario = edit(this, "edValorUnitario", false);
    edValorUnitario->setNumero(true);
    edValorUnitario->setMoeda(true);
    edValorUnitario->setCasaDecimal(2);
    edValorTotal = edit(this, "edValorTotal", true);
    for (TEditZk* e : {edQuantAtual, edValorUnitario, edValorTotal})
        e->setAlignment(Qt::AlignRight);
    btnGravar = new TBitBtnZk(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto* g = new QGridLayout;
    // Each entry gives the row of its caption, and the field goes one row below. That is why the
    // rows are 0 and 2: "Quantidade Atual" has its caption in row 2 and its field in row 3.
    const struct {
        const char* rotulo;
        TEditZk* edit;
        int linha, coluna, largura;
    } campos[] = {{"Cód.Produto", edCodPro, 0, 0, 1},
                  {"Descrição do Produto", edDescPro, 0, 1, 2},
                  {"Unid.", edUnid, 0, 3, 1},
                  {"Quantidade Atual", edQuantAtual, 2, 0, 1},
                  {"Nova Quantidade", edQuantNova, 2, 1, 1},
                  {"Valor Unitário", edValorUnitario, 2, 2, 1},
                  {"Valor Total", edValorTotal, 2, 3, 1}};
    for (const auto& c : campos) {
        g->addWidget(new TLabelZk(QString::fromUtf8(c.rotulo), this), c.linha, c.coluna, 1,
                     c.largura);
        g->addWidget(c.edit, c.linha + 1, c.coluna, 1, c.largura);
    }
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(botoes);
    resize(560, sizeHint().height());

    for (TEditZk* e : {edQuantNova, edValorUnitario})
        connect(e, &TEditZk::exited, this, [this] { CalculaVTotal(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// Needs `documento` set beforehand. The decimals are set again at each showing, before the texts,
// because the price's decimals depend on the document at hand.
void TfAlteraLinha::formShow() {
    const int casas = AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade;
    edQuantAtual->setCasaDecimal(casas);
    edQuantNova->setCasaDecimal(casas);
    // The price as the line stores it: a four-decimal cost is not cut to cents.
    const int casasPreco = documento->casasPreco();
    edValorUnitario->setCasaDecimal(casasPreco);
    db::DataSet& i = *documento->declaracaoDocumento().linhas;
    edCodPro->setText(i.field(QStringLiteral("CODIGO")).asString().trimmed());
    edDescPro->setText(i.field(QStringLiteral("DESCRICAO")).asString());
    edUnid->setText(i.field(QStringLiteral("UNIDADE")).asString());
    edQuantAtual->setText(quantidade(i.field(QStringLiteral("QUANTIDADE")).asCurrency()));
    edValorUnitario->setText(
        moeda(i.field(QStringLiteral("VALOR_UNITARIO")).asCurrency(), casasPreco));
    // A null total stands for one above the largest amount that can be held, and is shown as that
    // text instead of as zero.
    const db::Field total = i.field(QStringLiteral("VALOR_TOTAL"));
    edValorTotal->setText(total.isNull() ? core::TextoAcimaDoMaior()
                                         : moeda(total.asCurrency(), 2));
    // The new quantity starts at one, not at the line's present quantity. The total still shows
    // the stored value until one of the two fields is left.
    edQuantNova->setText(AmbDecimais().AMB_ProdutoQuantidadeUm);
    // A kind without an alteraPreco function keeps the price locked; the others are asked at each
    // showing.
    const bool preco = d_.alteraPreco && d_.alteraPreco();
    edValorUnitario->setReadOnly(!preco);
    edValorUnitario->setFocusPolicy(preco ? Qt::StrongFocus : Qt::NoFocus);
    edQuantNova->setFocus();
}

// Previews quantity times price, each first rounded to four decimals: 3 at 2,50 shows 7,50. When
// the product is not accepted there is no value, and the field shows the text for an amount too
// large.
void TfAlteraLinha::CalculaVTotal() {
    const auto quatro = [](const TEditZk* e) {
        return core::ConverteTextoMoeda(e->text()).rounded(4, db::Rounding::HalfAwayFromZero);
    };
    const auto total = core::ProdutoAceito(quatro(edQuantNova), quatro(edValorUnitario));
    edValorTotal->setText(total ? moeda(*total, 2) : core::TextoAcimaDoMaior());
}

// The checks run from the document to the fields to the amounts, and each refusal returns with the
// dialog still open. Nothing is written before the transaction near the end.
void TfAlteraLinha::btnGravarClick() {
    const TfDadosDocumento::Declaracao& doc = documento->declaracaoDocumento();
    // Asked again here because the document may have left status "A" while the dialog was open.
    if (documento::Situacao(*doc.documento, documento->idDocumento()) != QLatin1String("A"))
        return ExibeMensagem(d_.naoAberto);
    // A quantity that is no number is told as such, not as one below 1.
    if (!zk::camposAceitos(this)) return;
    const Currency nova = core::ConverteTextoMoeda(edQuantNova->text());
    const QString campo = zk::nomeCampo(edQuantNova);
    // Refused by the field the clerk typed, before anything is written.
    const auto recusaNova = [this](const QString& texto) {
        zk::recusaCampo(edQuantNova, texto);
        edQuantNova->setFocus();
    };
    if (nova <= Currency())
        return recusaNova(QStringLiteral("A nova quantidade deve ser maior que 0."));
    // Rounded as in CalculaVTotal, so the price written is the one the previewed total was worked
    // out from.
    const Currency unitario = core::ConverteTextoMoeda(edValorUnitario->text())
                                  .rounded(4, db::Rounding::HalfAwayFromZero);
    if (const auto r = core::RecusaProduto(nova, campo, unitario, zk::nomeCampo(edValorUnitario)))
        return recusaNova(*r);
    db::DataSet& i = *doc.linhas;
    // The line's key is kept from before the save: the reload afterwards moves the data set, and
    // this key finds the line again.
    const qint64 idLinha = i.field(doc.campoChaveLinha).asInteger();
    const qint64 idProduto = i.field(QStringLiteral("ID_PRODUTO")).asInteger();
    // All four texts go into one arg call, which fills the places in a single pass. A description
    // that happens to contain "%1" is therefore left as it is.
    const QString log =
        d_.log.arg(documento->edCodigo->text().trimmed(), edCodPro->text().trimmed(),
                   edDescPro->text(), edQuantNova->text());
    const QString falha = QStringLiteral("Não foi possível gravar a alteração:Mensagem:");
    try {
        // Receives the old quantity along with the new one, since the new replaces the old: for a
        // line of 5 changed to 8 it sees both numbers. Being inside the try, an exception thrown
        // by the check is reported like a failed save.
        if (const auto r = documento::RecusaTroca(
                *doc.documento, i.field(QStringLiteral("QUANTIDADE")).asCurrency(),
                {idProduto, nova, campo}))
            return recusaNova(core::Frases({falha, *r}));
        // The kind's writer and its log line share one transaction, so neither is kept without the
        // other.
        db::transact(db::Connection::instance(), [&] {
            d_.grava(documento->idDocumento(), idLinha, idProduto, nova, unitario, log);
        });
    } catch (const std::exception& e) {
        core::ExibeFalha(doc.area(), core::Onde(this, campo), falha, e);
        return;
    }
    // The grid is reloaded before the search, so that locate runs on the fresh rows and leaves the
    // changed line selected.
    documento->AtualizaGridItens();
    i.locate(doc.campoChaveLinha, idLinha);
    ExibeMensagem(QStringLiteral("Dados alterados com sucesso."));
    close();
}

// A key of 0 in the current row counts as no line, like an empty or closed data set.
void AbreAlteraLinha(TfDadosDocumento& f, TfAlteraLinha& dialogo, const QString& semLinha) {
    const TfDadosDocumento::Declaracao& doc = f.declaracaoDocumento();
    db::DataSet& i = *doc.linhas;
    if (!i.isActive() || i.isEmpty() || i.field(doc.campoChaveLinha).asInteger() == 0)
        return ExibeMensagem(semLinha);
    if (!f.aindaAberta(dialogo.declaracao().naoAberto)) return;
    // Must come before showModal, because formShow reads the line through it.
    dialogo.documento = &f;
    dialogo.showModal();
    f.AtualizaTotalItens();
}

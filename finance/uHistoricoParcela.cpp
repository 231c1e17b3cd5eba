/*
 * Shows the payments of one instalment in a read-only window and deletes them one at a time in
 * another. Both windows are built from a Pagamentos description by the same helpers, which prepare
 * the dataset, the grid and the layout, and abre runs the query for an instalment. Mostra reads
 * the rows before it shows anything, while the deletion window reads them in formShow and so needs
 * IdParcela set beforehand. A deletion goes through warning, question, transaction, new reading
 * and final message, in that order.
 */
#include "finance/uHistoricoParcela.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Anotacoes.h"
#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Teclas.h"

namespace finance {

namespace {

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}

db::DataSet* linhas(QObject* dono, const Historico& h) {
    auto* ds = new db::DataSet(dono);
    // Only the CASE is put into the text here. The instalment stays a parameter, so the same
    // command serves each opening. The text is read as UTF-8 because its literals carry accents.
    ds->setCommandText(QString::fromUtf8(h.consulta).arg(QString::fromUtf8(h.extenso)));
    ds->setKeyFields({QString::fromLatin1(h.chave)});
    for (const auto& [campo, titulo] : h.titulos)
        ds->def(QString::fromLatin1(campo)).label = QString::fromUtf8(titulo);
    for (const char* f : h.moedas) ds->def(QString::fromLatin1(f)).currency = true;
    return ds;
}

ui::DbGrid* grade(QWidget* dono, db::DataSet* ds, const Historico& h) {
    auto* grid = new ui::DbGrid(dono);
    grid->setObjectName(QString::fromLatin1(h.grade));
    QStringList campos;
    // The titles decide which columns appear and in what order. Other fields of the select, such
    // as the key, can still be read from the dataset.
    for (const auto& t : h.titulos) campos << QString::fromLatin1(t.first);
    grid->setDataSet(ds, campos);
    grid->setStriped(true);
    // Room for the bold text of the selected row.
    grid->setColumnWidthFor(QStringLiteral("DATA"), 100);
    for (const char* f : h.moedas) grid->setColumnWidthFor(QString::fromLatin1(f), 110);
    return grid;
}

// Closing first makes open run the query again with the new parameter, which both a change of
// instalment and the reading after a deletion rely on.
void abre(db::DataSet& ds, const Historico& h, qint64 idParcela) {
    ds.close();
    ds.setParam(QString::fromLatin1(h.parametro), idParcela);
    ds.open();
}

void monta(QWidget* dono, ui::DbGrid* grid, std::initializer_list<TBitBtnZk*> botoes) {
    auto* l = new QVBoxLayout(dono);
    l->addWidget(grid, 1);
    auto* b = new QHBoxLayout;
    b->addStretch();
    for (TBitBtnZk* x : botoes) b->addWidget(x);
    l->addLayout(b);
    dono->resize(760, 340);
}

}  // namespace

// dados is declared before grade in the class and so is ready when the grid is built on it. The
// helper is written finance::grade because the member of the same name hides it. h_ is a
// reference, so the description must outlive the window.
TfHistoricoParcela::TfHistoricoParcela(const Pagamentos& p, QWidget* parent)
    : ui::FormBase(parent),
      dados(linhas(this, p.consulta)),
      grade(finance::grade(this, dados, p.consulta)),
      h_(p.consulta) {
    setObjectName(QLatin1String(p.objeto));
    setWindowTitle(QString::fromUtf8(p.titulo));
    btnFechar = botao(this, "btnFechar", QStringLiteral("&Fechar"));
    ui::teclaEsc(*btnFechar);
    monta(this, grade, {btnFechar});
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

bool TfHistoricoParcela::Mostra(qint64 idParcela) {
    abre(*dados, h_, idParcela);
    if (dados->isEmpty()) return false;
    showModal();
    return true;
}

// Keeps a reference to the whole description, not just the query, because the deletion also needs
// its texts and functions.
TfExclusaoHistorico::TfExclusaoHistorico(const Pagamentos& p, QWidget* parent)
    : ui::FormBase(parent),
      dados(linhas(this, p.exclusao)),
      grade(finance::grade(this, dados, p.exclusao)),
      p_(p) {
    setObjectName(QLatin1String(p.objetoExclusao));
    setWindowTitle(QString::fromUtf8(p.tituloExclusao));
    btnExcluir = botao(this, "btnExcluir", QStringLiteral("&Excluir"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("&Fechar"));
    ui::teclaEsc(*btnFechar);
    monta(this, grade, {btnExcluir, btnFechar});
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfExclusaoHistorico::formShow() {
    // IdParcela starts at 0, so a window shown without an instalment stops here before any query.
    if (IdParcela <= 0) {
        ExibeMensagem(p_.textos.nenhumaParcela);
        fecharAoMostrar();
        return;
    }
    abre(*dados, p_.exclusao, IdParcela);
    grade->sortByColumn(0, false);
    dados->first();
    if (dados->isEmpty()) {
        ExibeMensagem(p_.textos.vazio);
        dados->close();
        fecharAoMostrar();
    }
}

void TfExclusaoHistorico::AtualizaGrid() {
    // The reading runs inside keepSortAcross because reopening the dataset would otherwise put the
    // order chosen by the user at risk.
    grade->keepSortAcross([this] { abre(*dados, p_.exclusao, IdParcela); });
    dados->first();
}

void TfExclusaoHistorico::btnExcluirClick() {
    // The window stays open after the last row is deleted, so the button can be pressed over an
    // empty list.
    if (!dados->isActive() || dados->isEmpty()) {
        ExibeMensagem(p_.textos.selecione);
        return;
    }
    // The key and the description of the row are taken now, because the failure messages and the
    // deletion use them after the question has been answered.
    const qint64 id = dados->field(QString::fromLatin1(p_.exclusao.chave)).asInteger();
    // The row and its instalment, named where it cannot be deleted (gone meanwhile).
    const QString linha =
        QStringLiteral("lançamento %1, %2 de %3")
            .arg(Lancamento.trimmed(),
                 report::currencyText(dados->field(QStringLiteral("VALOR")).asCurrency()),
                 dados->field(QStringLiteral("DATA"))
                     .asDate()
                     .toString(QStringLiteral("dd/MM/yyyy")));
    // The side's sentence ends in a colon, which is cut so that the row can go before it: "Não foi
    // possível excluir o recebimento:" becomes "Não foi possível excluir o recebimento (lançamento
    // 12, ...):".
    const auto falhou = [&](const std::exception& e) {
        QString sentenca = p_.textos.falha;
        if (sentenca.endsWith(u':')) sentenca.chop(1);
        core::ExibeFalha(lcFinanceiro(), core::Onde(this, linha),
                         sentenca + QStringLiteral(" (%1):").arg(linha), e);
    };
    QString antes;
    try {
        if (p_.aviso) antes = p_.aviso(id, db::Connection::instance());
    } catch (const std::exception& e) {
        falhou(e);  // told and logged: the server lost before the question, nothing written
        return;
    }
    // Asked before the transaction begins, so none is held open by this method while the user
    // decides.
    if (PerguntaSimNao(core::Frases({antes, p_.textos.pergunta})) != ui::mrYes) return;
    QString avisos, anotacoes;
    try {
        // An exception in the deletion, the log or the reading of the notes leads to the catch
        // below, so success is not announced. The notes are read through the transaction's
        // connection before it ends, and both texts are kept outside the lambda for the message.
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            avisos = p_.exclui(id, t.connection());
            GeraLog(QString::fromUtf8(p_.log) + Lancamento + QString::fromUtf8(p_.logPessoa) +
                    Codigo + QLatin1Char('/') + Nome);
            anotacoes = core::Anotacoes(t.connection());
        });
    } catch (const std::exception& e) {
        falhou(e);  // told and logged
        return;
    }
    // Comes before the message so that the deleted row is already gone from the grid behind it.
    AtualizaGrid();
    // The money the deletion gave back, and what it undid besides, after the warnings.
    ExibeMensagem(p_.textos.sucesso + core::Frases({avisos, anotacoes.trimmed()}));
}

}  // namespace finance

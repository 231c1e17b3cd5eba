#include "finance/receivables/uRecebimentosContasReceber.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/controls/BitBtnZk.h"
#include "core/usuarios/Log.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"

namespace {

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// The receipts of one instalment with the account's nickname and the form of payment written
// out; the two windows word the forms and title the columns each their own way.
struct Grade {
    const char* extenso;  // the CASE of the form of payment, ending in its alias
    std::initializer_list<std::pair<const char*, const char*>> titulos;
};

db::DataSet* recebimentos(QObject* dono, const Grade& g) {
    auto* ds = new db::DataSet(dono);
    ds->setCommandText(
        QStringLiteral("SELECT rcr.*, c.apelido, ") + QString::fromUtf8(g.extenso) +
        QStringLiteral(" FROM recebimentos_contas_receber rcr LEFT OUTER JOIN "
                       "contas c ON (rcr.id_conta = c.id_conta) WHERE "
                       "rcr.id_conta_receber = :id_conta_receber ORDER BY rcr.data"));
    ds->setKeyFields({QStringLiteral("ID_RECEBIMENTO_CONTA_RECEBER")});
    for (const auto& [campo, titulo] : g.titulos)
        ds->def(QString::fromLatin1(campo)).label = QString::fromUtf8(titulo);
    for (const char* f : {"VALOR", "JUROS_RECEBIDO", "MULTA_RECEBIDA"})
        ds->def(QString::fromLatin1(f)).currency = true;
    return ds;
}

ui::DbGrid* grade(QWidget* dono, db::DataSet* ds, const Grade& g) {
    auto* grid = new ui::DbGrid(dono);
    grid->setObjectName(QStringLiteral("dbgRecebimentosContasReceber"));
    QStringList campos;
    for (const auto& t : g.titulos) campos << QString::fromLatin1(t.first);
    grid->setDataSet(ds, campos);
    grid->setStriped(true);
    // Room for the bold text of the selected row.
    for (const auto& [campo, largura] :
         {std::pair{"DATA", 100}, {"VALOR", 110}, {"JUROS_RECEBIDO", 110}, {"MULTA_RECEBIDA", 110}})
        grid->setColumnWidthFor(QString::fromLatin1(campo), largura);
    return grid;
}

void abre(db::DataSet& ds, qint64 idContaReceber) {
    ds.close();
    ds.setParam(QStringLiteral("id_conta_receber"), idContaReceber);
    ds.open();
}

const Grade kConsulta{
    "CASE rcr.forma_pagamento WHEN 'DIN' THEN 'Dinheiro' WHEN 'CHE' THEN 'Cheque' "
    "WHEN 'CON' THEN 'Créd.Conta' WHEN 'CAR' THEN 'Cartão' END AS forma_pagamento_extenso",
    {{"DATA", "D.Recebimento"},
     {"VALOR", "Valor Recebido"},
     {"JUROS_RECEBIDO", "Juros Recebido"},
     {"MULTA_RECEBIDA", "Multa Recebida"},
     {"FORMA_PAGAMENTO_EXTENSO", "F.Pagamento"},
     {"APELIDO", "Conta Bancária"}}};

const Grade kExclusao{
    "CASE rcr.forma_pagamento WHEN 'DIN' THEN 'Dinheiro' WHEN 'CON' THEN 'Conta' "
    "WHEN 'CHE' THEN 'Cheque' WHEN 'CAR' THEN 'Cartão' END AS forma_recebimento_extenso",
    {{"DATA", "Data"},
     {"VALOR", "Valor"},
     {"JUROS_RECEBIDO", "Juros Recebido"},
     {"MULTA_RECEBIDA", "Multa Recebida"},
     {"FORMA_RECEBIMENTO_EXTENSO", "Forma de Recebimento"},
     {"APELIDO", "Conta Bancária"}}};

QVBoxLayout* monta(QWidget* dono, ui::DbGrid* grid, std::initializer_list<TBitBtnZk*> botoes) {
    auto* l = new QVBoxLayout(dono);
    l->addWidget(grid, 1);
    auto* b = new QHBoxLayout;
    b->addStretch();
    for (TBitBtnZk* x : botoes) b->addWidget(x);
    l->addLayout(b);
    dono->resize(760, 340);
    return l;
}

}  // namespace

TfRecebimentosContasReceber::TfRecebimentosContasReceber(QWidget* parent)
    : ui::FormBase(parent),
      CdsRecebimentosContasReceber(recebimentos(this, kConsulta)),
      dbgRecebimentosContasReceber(grade(this, CdsRecebimentosContasReceber, kConsulta)) {
    setObjectName(QStringLiteral("fRecebimentosContasReceber"));
    setWindowTitle(QStringLiteral("Recebimentos de Contas a Receber"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("&Fechar"));
    monta(this, dbgRecebimentosContasReceber, {btnFechar});
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

bool TfRecebimentosContasReceber::Mostra(qint64 idContaReceber) {
    abre(*CdsRecebimentosContasReceber, idContaReceber);
    if (CdsRecebimentosContasReceber->isEmpty()) return false;
    showModal();
    return true;
}

TfExclusaoRecebimentosContasReceber::TfExclusaoRecebimentosContasReceber(QWidget* parent)
    : ui::FormBase(parent),
      CdsRecebimentosContasReceber(recebimentos(this, kExclusao)),
      dbgRecebimentosContasReceber(grade(this, CdsRecebimentosContasReceber, kExclusao)) {
    setObjectName(QStringLiteral("fExclusaoRecebimentosContasReceber"));
    setWindowTitle(QStringLiteral("Exclusão de Recebimentos"));
    btnExcluir = botao(this, "btnExcluir", QStringLiteral("&Excluir"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("&Fechar"));
    monta(this, dbgRecebimentosContasReceber, {btnExcluir, btnFechar});
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfExclusaoRecebimentosContasReceber::formShow() {
    if (IdContaReceber <= 0) {
        ExibeMensagem(QStringLiteral("Nenhum lançamento de contas a receber selecionado."));
        fecharAoMostrar();
        return;
    }
    abre(*CdsRecebimentosContasReceber, IdContaReceber);
    dbgRecebimentosContasReceber->sortByColumn(0, false);
    CdsRecebimentosContasReceber->first();
    if (CdsRecebimentosContasReceber->isEmpty()) {
        ExibeMensagem(QStringLiteral("Nenhum recebimento nesse lançamento."));
        CdsRecebimentosContasReceber->close();
        fecharAoMostrar();
    }
}

void TfExclusaoRecebimentosContasReceber::AtualizaGrid() {
    dbgRecebimentosContasReceber->keepSortAcross(
        [this] { abre(*CdsRecebimentosContasReceber, IdContaReceber); });
    CdsRecebimentosContasReceber->first();
}

void TfExclusaoRecebimentosContasReceber::btnExcluirClick() {
    db::DataSet& ds = *CdsRecebimentosContasReceber;
    if (!ds.isActive() || ds.isEmpty()) {
        ExibeMensagem(
            QStringLiteral("Selecione o recebimento que deseja excluir e tente novamente."));
        return;
    }
    if (PerguntaSimNao(QStringLiteral("Deseja realmente excluir esse recebimento ?")) != ui::mrYes)
        return;
    QString avisos;
    try {
        db::Transaction t;
        avisos = TDmContasReceber::ExcluirRecebimento(
            ds.field(QStringLiteral("ID_RECEBIMENTO_CONTA_RECEBER")).asInteger(), t.connection());
        GeraLog(QStringLiteral("Exclusão de recebimento de contas a receber lanç.:") + Lancamento +
                QStringLiteral(", cliente.:") + CodigoCliente + QLatin1Char('/') + NomeCliente);
        t.commit();
    } catch (const std::exception& e) {
        const QString texto = QStringLiteral("Não foi possível excluir o recebimento:");
        core::RegistraFalha(lcFinanceiro(), texto, e);
        ExibeMensagem(texto + QString::fromUtf8(e.what()));
        return;
    }
    AtualizaGrid();
    ExibeMensagem(QStringLiteral("Recebimento excluído com sucesso! ") + avisos);
}

#include "core/usuarios/uManutPerfis.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/FuncoesGrid.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/DataModulePerfis.h"
#include "core/usuarios/Log.h"
#include "core/usuarios/uDadosPerfis.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"

TfManutPerfis::TfManutPerfis(QWidget* parent) : ui::FormBase(parent) {
    setWindowTitle(QStringLiteral("Manutenção de Perfis de Usuários"));
    auto* layout = new QVBoxLayout(this);
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(edFiltro = new TEditZk);
    ForcaCaixaAlta(edFiltro);
    filtro->addWidget(btnFiltrar = new TBitBtnZk(QStringLiteral("Filtrar")));
    filtro->addWidget(btnMostrarTodos = new TBitBtnZk(QStringLiteral("Mostrar Todos")));
    layout->addLayout(filtro);
    layout->addWidget(dbgPerfis = new ui::DbGrid);
    dbgPerfis->setDataSet(DmPerfis().CdsPerfis, {QStringLiteral("DESCRICAO")});
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnNovo = new TBitBtnZk(QStringLiteral("Novo")));
    botoes->addWidget(btnAlterar = new TBitBtnZk(QStringLiteral("Alterar")));
    botoes->addWidget(btnExcluir = new TBitBtnZk(QStringLiteral("Excluir")));
    botoes->addWidget(btnFechar = new TBitBtnZk(QStringLiteral("Fechar")));
    layout->addLayout(botoes);
    fDadosPerfis = new TfDadosPerfis(this);

    connect(btnFiltrar, &QPushButton::clicked, this, [this] { Filtrar(false); });
    connect(btnMostrarTodos, &QPushButton::clicked, this, [this] { Filtrar(true); });
    connect(btnNovo, &QPushButton::clicked, this, &TfManutPerfis::btnNovoClick);
    connect(btnAlterar, &QPushButton::clicked, this, &TfManutPerfis::btnAlterarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TfManutPerfis::btnExcluirClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfManutPerfis::formShow() {
    db::DataSet& ds = *DmPerfis().CdsPerfis;
    edFiltro->clear();
    Filtrar(true);
    OrdenaGridPorColuna(ds, *dbgPerfis, dbgPerfis->columnOf(QStringLiteral("DESCRICAO")),
                        OpcoesIndice::Ascendente);
    ds.first();
}

void TfManutPerfis::Filtrar(bool todos) {
    db::DataSet& ds = *DmPerfis().CdsPerfis;
    const int coluna = RetornaColunaOrdenada(*dbgPerfis);
    const OpcoesIndice opcoes = RetornaOpcoesIndice(ds, *dbgPerfis, coluna);
    ds.close();
    QString sql = QStringLiteral("SELECT * FROM perfis  ");
    if (!todos) sql += QStringLiteral("WHERE descricao LIKE :descricao");
    ds.setCommandText(sql);
    if (!todos)
        ds.setParam(QStringLiteral("descricao"),
                    QString(QLatin1Char('%') + edFiltro->text() + QLatin1Char('%')));
    ds.open();
    OrdenaGridPorColuna(ds, *dbgPerfis, coluna, opcoes);
    ds.first();
}

int TfManutPerfis::perfilAtual() const {
    db::DataSet& ds = *DmPerfis().CdsPerfis;
    if (!ds.isActive() || ds.isEmpty()) return 0;
    return int(ds.field(QStringLiteral("ID_PERFIL")).asInteger());
}

QString TfManutPerfis::PreExclusao(int idPerfil) {
    db::Query q(
        QStringLiteral("SELECT COUNT(id_perfil) AS quantidade FROM usuarios WHERE"
                       " id_perfil = :id_perfil"));
    q.bind(QStringLiteral("id_perfil"), idPerfil);
    const qint64 quantidade = q.scalar().toInt();
    if (quantidade == 0) return {};
    return QString::number(quantidade) +
           (quantidade == 1 ? QStringLiteral(" usuário") : QStringLiteral(" usuários"));
}

void TfManutPerfis::btnNovoClick() {
    fDadosPerfis->Operacao = QStringLiteral("Novo");
    fDadosPerfis->showModal();
}

void TfManutPerfis::btnAlterarClick() {
    const int id = perfilAtual();
    if (id == 0) {
        ExibeMensagem(
            QStringLiteral("É necessário escolher o perfil de usários que deseja alterar."));
        return;
    }
    if (id == 1) {
        ExibeMensagem(
            QStringLiteral("O perfil ADMINISTRADOR não pode ser alterado. Esse é o perfil"
                           " de usuários que possuem acesso a todo o sistema."));
        return;
    }
    fDadosPerfis->Operacao = QStringLiteral("Alterar");
    fDadosPerfis->showModal();
}

void TfManutPerfis::btnExcluirClick() {
    const int id = perfilAtual();
    if (id == 0) {
        ExibeMensagem(QStringLiteral("É necessário escolher o perfil de usuários deseja excluir."));
        return;
    }
    if (id == 1) {
        ExibeMensagem(
            QStringLiteral("O perfil ADMINISTRADOR não pode ser excluído. Esse é o perfil"
                           " de usuários que possuem acesso a todo o sistema."));
        return;
    }
    if (PerguntaSimNao(QStringLiteral("Confirma a exclusão desse perfil de usuários ?")) !=
        ui::mrYes)
        return;
    const QString motivo = PreExclusao(id);
    if (!motivo.isEmpty()) {
        ExibeMensagem(
            QStringLiteral("O perfil de usuários não pode ser excluído pois está vinculado"
                           " a ") +
            motivo +
            QStringLiteral(". Excluindo ou alterando o(s) vínculo(s) o perfil de"
                           " usuários poderá ser excluído."));
        return;
    }
    db::DataSet& ds = *DmPerfis().CdsPerfis;
    const QString descricao = ds.field(QStringLiteral("DESCRICAO")).asString();
    try {
        db::Transaction t;
        db::Query::execute(
            QStringLiteral("DELETE FROM permissoes_perfis WHERE id_perfil = :id_perfil"),
            {{QStringLiteral("id_perfil"), id}});
        db::Query::execute(QStringLiteral("DELETE FROM perfis WHERE id_perfil = :id_perfil"),
                           {{QStringLiteral("id_perfil"), id}});
        ds.remove();
        ds.mergeChangeLog();
        GeraLog(QStringLiteral("Perfil excluído, descricao:") + descricao);
        t.commit();
    } catch (const std::exception& e) {
        Filtrar(false);
        ExibeAviso(QStringLiteral("Não foi possível excluir o perfil de usuários, Mensagem:") +
                   QString::fromUtf8(e.what()));
        return;
    }
    ExibeMensagem(QStringLiteral("Perfil de usuários excluído com sucesso."));
}

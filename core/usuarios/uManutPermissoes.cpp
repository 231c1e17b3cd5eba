/*
 * Shows one profile's permissions and toggles them one at a time. The combo's current key decides
 * which rows AtualizaCdsPermissoes loads; btnAlterarClick stores the opposite state of the current
 * row, then brings the in-memory rows into line. The Alterou flag links the toggles to hideEvent,
 * which writes a single log entry for the whole showing.
 */
#include "core/usuarios/uManutPermissoes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QVBoxLayout>

#include "core/FuncoesGrid.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/LabelZk.h"
#include "core/usuarios/DataModulePermissoes.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Teclas.h"

TfManutPermissoes::TfManutPermissoes(QWidget* parent) : ui::FormBase(parent) {
    setWindowTitle(QStringLiteral("Define as Permissões de Acesso dos Perfis de Usuários"));
    TdmPermissoes& dm = dmPermissoes();
    auto* layout = new QVBoxLayout(this);
    auto* perfil = new QHBoxLayout;
    perfil->addWidget(new TLabelZk(QStringLiteral("Perfil:")));
    perfil->addWidget(cbPerfis = new ui::LookupCombo, 1);
    cbPerfis->setDataSet(dm.CdsPerfis, QStringLiteral("ID_PERFIL"), QStringLiteral("DESCRICAO"));
    layout->addLayout(perfil);
    layout->addWidget(dbgPermissoes = new ui::DbGrid);
    dbgPermissoes->setDataSet(dm.CdsPermissoes,
                              {QStringLiteral("CODIGO_MODULO"), QStringLiteral("MODULO"),
                               QStringLiteral("PERMISSAO_SN")});
    // A denied code is drawn in red; an invalid QColor leaves the row in its usual colour.
    dbgPermissoes->setRowForeground([](const db::RowRef& r) {
        return r[QStringLiteral("PERMISSAO_SN")].toString() == QStringLiteral("NÃO")
                   ? QColor(Qt::red)
                   : QColor();
    });
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnAlterar = new TBitBtnZk(QStringLiteral("Alterar Permissão")));
    botoes->addWidget(btnFechar = new TBitBtnZk(QStringLiteral("Fechar")));
    ui::teclaEsc(*btnFechar);
    layout->addLayout(botoes);
    connect(btnAlterar, &QPushButton::clicked, this, &TfManutPermissoes::btnAlterarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    // The permissions are reloaded when the focus leaves the combo, not on each choice made in it.
    // The visibility test skips the reload when the focus moves because the form is hidden.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget*) {
        if (antes == cbPerfis && isVisible()) ui::guarded([this] { cbPerfisExit(); });
    });
}

void TfManutPermissoes::formShow() {
    TdmPermissoes& dm = dmPermissoes();
    Alterou = false;
    // Closed and opened again so that profiles added since the last showing appear.
    dm.CdsPerfis->close();
    dm.CdsPerfis->open();
    if (dm.CdsPerfis->isEmpty()) {
        dm.CdsPerfis->close();
        ExibeMensagem(QStringLiteral(
            "Nenhum perfil cadastrado além do perfil de administrador. O perfil de administrador"
            " tem acesso a todos os módulos. Cadastre os outros perfis em"
            " Utilitários->Usuários->Perfis de Usuários."));
        // Without a profile there is no key to load permissions for, so the form closes itself and
        // the rest is skipped.
        fecharAoMostrar();
        return;
    }
    dm.CdsPerfis->first();
    // The key has to be set before AtualizaCdsPermissoes, which reads it back from the combo.
    cbPerfis->setCurrentKey(dm.CdsPerfis->field(QStringLiteral("ID_PERFIL")).asInteger());
    AtualizaCdsPermissoes();
    OrdenaGridPorColuna(*dm.CdsPermissoes, *dbgPermissoes,
                        dbgPermissoes->columnOf(QStringLiteral("CODIGO_MODULO")),
                        OpcoesIndice::Ascendente);
    cbPerfis->setFocus();
}

// Loads the rows of the profile chosen in the combo. Runs on showing, on leaving the combo, after
// granting a code that had no row, and after a failed toggle to drop what the grid held.
void TfManutPermissoes::AtualizaCdsPermissoes() {
    dmPermissoes().AbrePermissoes(cbPerfis->currentKey());
}

void TfManutPermissoes::cbPerfisExit() {
    AtualizaCdsPermissoes();
}

void TfManutPermissoes::btnAlterarClick() {
    db::DataSet& ds = *dmPermissoes().CdsPermissoes;
    if (!ds.isActive() || ds.isEmpty()) return;
    const int id = int(ds.field(QStringLiteral("ID_PERMISSAO_PERFIL")).asInteger());
    const int perfil = int(ds.field(QStringLiteral("ID_PERFIL")).asInteger());
    // A damaged seal reads as denied, so the first click grants.
    const bool conceder =
        ds.field(QStringLiteral("PERMISSAO_SN")).asString() != QLatin1String("SIM");
    // The seal is made from the row's id, the profile and the new state. Row 7 of profile 3
    // showing "NÃO" gets the seal for 7, 3 and granted. A code without a row leaves this value
    // unused and takes the branch below.
    const QString selo = SeloPermissao(id, perfil, conceder);
    try {
        // A declared code the profile has no row of yet: granting writes its row.
        if (ds.field(QStringLiteral("ID_PERMISSAO_PERFIL")).isNull()) {
            // Copied before the reload replaces the rows, because the code is what finds the same
            // line again afterwards.
            const QString codigo = ds.field(QStringLiteral("CODIGO_MODULO")).asString();
            TdmPermissoes::ConcedeCodigoSemLinha(perfil, codigo,
                                                 ds.field(QStringLiteral("MODULO")).asString());
            Alterou = true;
            AtualizaCdsPermissoes();
            ds.locate(QStringLiteral("CODIGO_MODULO"), codigo);
            return;
        }
        // The database comes first: if this throws, the in-memory row has not been touched.
        db::transact(db::Connection::instance(), [&] { TdmPermissoes::SelaPermissao(id, selo); });
        // The row is already stored, so its in-memory copy is edited with change logging off,
        // which keeps the edit from being recorded as a pending change. The earlier setting is
        // then put back.
        const bool registrava = ds.logChanges();
        ds.setLogChanges(false);
        ds.editRecord({{QStringLiteral("PERMISSAO"), selo}});
        ds.setLogChanges(registrava);
        Alterou = true;
    } catch (const std::exception& e) {
        AtualizaCdsPermissoes();
        const QString falha = QStringLiteral(
            "Não foi possível alterar a permissão do módulo, tente novamente, caso o problema"
            " persista entre em contato com o suporte técnico.");
        core::RegistraFalha(lcSistema(), falha, e);
        ExibeMensagem(falha);
    }
}

void TfManutPermissoes::hideEvent(QHideEvent* e) {
    ui::FormBase::hideEvent(e);
    // A spontaneous hide comes from the window system, as when the window is minimised, and does
    // not end the showing.
    if (e->spontaneous() || !Alterou) return;
    // Cleared before the write, so a log entry that fails is not tried again at the next hide.
    Alterou = false;
    ui::guarded([] {
        db::transact(db::Connection::instance(),
                     [] { GeraLog(QStringLiteral("Alterou permissões de perfis.")); });
    });
}

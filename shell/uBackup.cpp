/*
 * Copies the program's database to a .gbk file, or puts such a file back in its place, with a
 * progress box shown while the work runs. In both windows a click asks for the path, opens the box
 * and hands the connection's parameters, the path and a callback to the backup functions; a line
 * passed to the callback becomes the box's text. Failures of that work arrive as exceptions, which
 * are logged and then told to the user. The two windows share the folder where their file dialogs
 * open. A backup leaves the program running, while a successful restore ends it.
 */
#include "shell/uBackup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "core/Falha.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/LabelZk.h"
#include "core/usuarios/Log.h"
#include "platform/db/Connection.h"
#include "platform/db/Services.h"
#include "platform/db/Transaction.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EscolheArquivo.h"
#include "platform/ui/Teclas.h"
#include "shell/Backup.h"
#include "shell/DataModuleBackup.h"

// Called at the click, not when the window is built, so the proposed name comes from the moment of
// the backup even if the window stood open for hours.
std::function<QDateTime()> TfBackup::relogio = [] { return QDateTime::currentDateTime(); };

namespace {

const QString kFiltro = QStringLiteral("Backup (*.gbk)");

// Where the dialogs open: the folder of the last backup made or restored here, else the
// program's folder (never the folder the program was started from).
QString& pastaDosBackups() {
    // The static lasts until the program ends and serves both windows. It is handed out by
    // reference so that lembraPasta can assign to it; while it is empty, a call fills it with the
    // program's folder.
    static QString pasta;
    if (pasta.isEmpty()) pasta = sys::programFolder();
    return pasta;
}

// Keeps the folder and drops the file name: /copias/maio.gbk leaves /copias.
void lembraPasta(const QString& arquivo) {
    pastaDosBackups() = QFileInfo(arquivo).absolutePath();
}

// Installs the layout on f, so f must not have one yet. The closing button is wired here; the
// caller connects the action button itself.
void montaBotoes(ui::FormBase* f, const QString& texto, TBitBtnZk* acao, TBitBtnZk* fechar) {
    auto* lay = new QVBoxLayout(f);
    auto* rotulo = new TLabelZk(texto, f);
    rotulo->setWordWrap(true);
    rotulo->setMinimumWidth(420);
    lay->addWidget(rotulo);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(acao);
    botoes->addWidget(fechar);
    lay->addLayout(botoes);
    QObject::connect(fechar, &QPushButton::clicked, f, &QDialog::close);
}

}  // namespace

TfProgressoBackup::TfProgressoBackup(const QString& titulo, const QString& inicio, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fProgressoBackup"));
    setWindowTitle(titulo);
    // Set before show(), because a change of modality takes effect when the window is shown. It
    // keeps the user out of the other windows while the work goes on.
    setWindowModality(Qt::ApplicationModal);
    Fase = new QLabel(inicio, this);
    Fase->setObjectName(QStringLiteral("Fase"));
    Fase->setWordWrap(true);
    // Two text lines are reserved from the start, so a phase that wraps does not make the box jump
    // in size.
    Fase->setMinimumSize(480, Fase->fontMetrics().lineSpacing() * 2);
    // The engine tells no total: the bar shows the work is alive, the text how far it went.
    Andamento = new QProgressBar(this);
    Andamento->setObjectName(QStringLiteral("Andamento"));
    Andamento->setRange(0, 0);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Fase);
    lay->addWidget(Andamento);
}

// Replaces the text instead of adding to it: the box shows the latest line alone. User input is
// left out of the event pass, so a mouse click or a key cannot start a second job while the first
// is still on the stack.
void TfProgressoBackup::adiciona(const QString& linha) {
    Fase->setText(linha.trimmed());
    // The work runs on this thread: let the window paint between the service's lines.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TfBackup::TfBackup(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fBackup"));
    setWindowTitle(QStringLiteral("Cópia de Segurança dos Dados - Backup"));
    btnBackup = new TBitBtnZk(QStringLiteral("Fazer Backup"), this);
    btnBackup->setObjectName(QStringLiteral("btnBackup"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    montaBotoes(this,
                QStringLiteral("O backup é gravado nesta máquina, no arquivo que você escolher. "
                               "Guarde uma cópia fora do computador."),
                btnBackup, btnFechar);
    connect(btnBackup, &QPushButton::clicked, this, [this] { btnBackupClick(); });
}

// Works in two stages with separate error handling: a failure while writing the file ends the
// method, a failure while recording it is just logged.
void TfBackup::btnBackupClick() {
    const QString arquivo = ui::escolheArquivo(
        this,
        {QStringLiteral("Escolha um local para salvar o backup"), kFiltro, QStringLiteral("gbk"),
         QDir(pastaDosBackups()).filePath(backup::NomePadrao(relogio())), true});
    if (arquivo.isEmpty()) return;
    try {
        // Lives inside the try block, so it is destroyed before the catch block runs. Declared
        // outside, this modal box would still be up when the error message appears.
        TfProgressoBackup progresso(windowTitle(), QStringLiteral("Fazendo o backup..."), this);
        progresso.show();
        backup::FazBackup(db::Connection::instance().params(), arquivo,
                          [&](const QString& l) { progresso.adiciona(l); });
    } catch (const std::exception& e) {
        core::RegistraFalha(lcSistema(), QStringLiteral("Backup em ") + arquivo + " falhou", e);
        ExibeMensagem(
            QStringLiteral(
                "Não foi possível fazer o backup, tente novamente, caso o problema persista, "
                "entre em contato com o suporte técnico. Mensagem de erro: ") +
            core::CausaFalha(e));
        return;
    }
    try {
        // The log entry and the reminder's date go in one transaction, after the file exists, so a
        // failed backup never counts as the last one made.
        db::transact(db::Connection::instance(), [] {
            GeraLog(QStringLiteral("Gerou backup"));
            TdmBackup::SetDataUltimoBackup();
        });
    } catch (const std::exception& e) {
        // The copy is made all the same: only the reminder's date is missing.
        core::RegistraFalha(lcSistema(), QStringLiteral("Data do backup em ") + arquivo, e);
    }
    // Reached even when the date could not be recorded. A cancelled or failed backup returns
    // earlier and leaves the remembered folder as it was.
    lembraPasta(arquivo);
    ExibeMensagem(QStringLiteral("Backup feito com sucesso, o backup foi salvo em: ") + arquivo);
}

TfRestauraBackup::TfRestauraBackup(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fRestauraBackup"));
    setWindowTitle(QStringLiteral("Restauração de Backup"));
    btnRestaura = new TBitBtnZk(QStringLiteral("Restaura Backup"), this);
    btnRestaura->setObjectName(QStringLiteral("btnRestaura"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    montaBotoes(
        this,
        QStringLiteral("O backup é restaurado num arquivo novo, que só substitui o banco de dados "
                       "depois de conferido; o banco de dados atual fica guardado ao lado dele."),
        btnRestaura, btnFechar);
    connect(btnRestaura, &QPushButton::clicked, this, [this] { btnRestauraClick(); });
}

// Asks before anything else, and an answer other than mrYes stops the restore before a file is
// chosen.
void TfRestauraBackup::btnRestauraClick() {
    // The database it replaces is named in the text: the box grows to it, and its title stays
    // whole beside what a window manager adds (the machine's name).
    if (PerguntaSimNao(QStringLiteral("Esta máquina é o servidor ?\n\nA restauração substitui o "
                                      "banco de dados ") +
                       db::Connection::instance().params().database +
                       QStringLiteral(", que fica guardado ao lado dele.")) != ui::mrYes) {
        ExibeMensagem(QStringLiteral("O backup deve ser restaurado na máquina servidora."));
        return;
    }
    // A restore stopped half way is told before another starts.
    if (const QString sobra = backup::RestauracaoInterrompida(db::Connection::instance().params());
        !sobra.isEmpty())
        ExibeMensagem(sobra);
    // Also reached after the notice of an interrupted restore, which informs the user but does not
    // block a new attempt.
    const QString arquivo = ui::escolheArquivo(
        this, {QStringLiteral("Abrir"), kFiltro, QStringLiteral("gbk"), pastaDosBackups(), false});
    if (arquivo.isEmpty()) return;
    // Declared outside the try block because the success message names this path after the
    // progress box is gone.
    QString anterior;
    try {
        TfProgressoBackup progresso(windowTitle(), QStringLiteral("Restaurando o backup..."), this);
        progresso.show();
        anterior = backup::Restaura(db::Connection::instance().params(), arquivo,
                                    [&](const QString& l) { progresso.adiciona(l); });
    } catch (const std::exception& e) {
        core::RegistraFalha(lcSistema(), QStringLiteral("Restauração de ") + arquivo + " falhou",
                            e);
        ExibeMensagem(
            // Whatever failed, the database in use was put back as it was.
            QStringLiteral(
                "Não foi possível fazer a restauração do backup; o banco de dados não foi "
                "alterado e continua como estava. Tente novamente; caso o problema persista, "
                "entre em contato com o suporte técnico. Mensagem de erro: ") +
            core::CausaFalha(e));
        return;
    }
    ExibeMensagem(
        QStringLiteral(
            "Restauração efetuada com sucesso, para concluir o processo de restauração do "
            "backup o sistema precisa vai ser fechado.") +
        QStringLiteral("\nO banco de dados anterior foi guardado em: ") + anterior);
    // Logged after the restore: an entry written earlier would have gone to the database that was
    // being replaced.
    db::transact(db::Connection::instance(), [] { GeraLog(QStringLiteral("Restaurou backup")); });
    // The program ends: its windows still hold what they read from the old database.
    ui::requestTermination();
    done(QDialog::Accepted);
    // Queued, so quit runs from the event loop once this click handler has returned, not in the
    // middle of it.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

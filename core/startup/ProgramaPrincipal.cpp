#include "core/startup/ProgramaPrincipal.h"

#include <QLabel>
#include <QMap>
#include <QSysInfo>
#include <chrono>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/RelatoriosCabecalho.h"
#include "core/schema/Versoes.h"
#include "core/startup/DataModuleConexao.h"
#include "core/startup/uAbertura.h"
#include "platform/db/Connection.h"
#include "platform/db/Waiting.h"
#include "platform/report/Fonts.h"
#include "platform/sys/LogFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/SingleInstance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EsperaBanco.h"
#include "platform/ui/Signals.h"

namespace {

// Longer than a copy's end with its server hung: the connection's last call has 5 s.
constexpr std::chrono::seconds kEsperaEncerramento(20);

std::vector<std::pair<QString, std::function<void()>>>& registro() {
    static std::vector<std::pair<QString, std::function<void()>>> r;
    return r;
}

bool& concluida() {
    static bool c = false;
    return c;
}

}  // namespace

void MarcaInicializacaoConcluida() {
    concluida() = true;
}

const QStringList& TextosGruposAbertura() {
    static const QStringList textos = {
        QString(),
        QStringLiteral("Abrindo Módulo: Tela Principal"),
        QStringLiteral("Abrindo Módulo: Contas a Pagar"),
        QStringLiteral("Abrindo Módulo: Produtos"),
        QStringLiteral("Abrindo Módulo: Fornecedores"),
        QStringLiteral("Abrindo Módulo: Movimentação de Estoque"),
        QStringLiteral("Abrindo Módulo: Serviços"),
        QStringLiteral("Abrindo Módulo: Ordens de Serviços"),
        QStringLiteral("Abrindo Módulo: Relatórios de Movimentação de Estoque"),
        QStringLiteral("Abrindo Módulo: Contas a Receber"),
        QStringLiteral("Abrindo Módulo: Caixa"),
        QStringLiteral("Abrindo Módulo: Usuários"),
        QStringLiteral("Abrindo Módulo: Configurações"),
        QStringLiteral("Abrindo Módulo: Vendedores/Funcionários"),
        QStringLiteral("Abrindo Módulo: Comissões"),
        QStringLiteral("Abrindo Módulo: Relatórios de Itens no Estoque"),
        QStringLiteral("Abrindo Módulo: Vendas"),
        QStringLiteral("Abrindo Módulo: Relatórios de Vendas"),
        QStringLiteral("Abrindo Módulo: Grupos de Serviços"),
        QStringLiteral("Abrindo Módulo: Registro de Atendimentos aos Clientes"),
        QStringLiteral("Abrindo Módulo: Kits"),
        QStringLiteral("Abrindo Módulo: Grupos de Fornecedores"),
        QStringLiteral("Abrindo Módulo: Configurações de Busca de Serviços"),
    };
    return textos;
}

void RegistraCriacaoInicial(const QString& textoGrupo, std::function<void()> cria) {
    registro().emplace_back(textoGrupo, std::move(cria));
}

void ConfiguraAplicacao() {
    // The title only: a display name would be appended by the platform to every window's
    // title ("Corvane - Versão:... — Corvane").
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    RegistraCabecalhoEmpresa();
    // Before any window: fonts brought in later would change the faces, and with them the
    // spacing, of windows already shown.
    report::registerFonts();
}

QString TextoSistemaJaAberto() {
    return QStringLiteral(
        "O sistema já está aberto, acesse o sistema já aberto na barra de tarefas.");
}

QString TextoAguardandoEncerramento() {
    return QStringLiteral("Aguardando o encerramento do sistema fechado há pouco...");
}

QString TextoSistemaAindaEncerrando() {
    return QStringLiteral(
        "O sistema fechado há pouco ainda está sendo encerrado. Aguarde alguns segundos e abra o "
        "sistema de novo.");
}

void RegistraPartida() {
    const db::Connection& c = db::Connection::instance();
    qCInfo(lcSistema).noquote()
        << QStringLiteral("Corvane %1 iniciado; banco: %2; modo: %3; estação: %4; %5")
               .arg(QString::fromLatin1(schema::VersaoSistema), c.params().database,
                    ModoMonoposto() ? QStringLiteral("monoposto (single)") : QStringLiteral("rede"),
                    QSysInfo::machineHostName(), sys::programImage());
}

QWidget* IniciaPrograma(TfAbertura& abertura, const std::function<QWidget*()>& criaPrincipal,
                        const QString& nomeInstancia) {
    // Before the database: the running copy may hold it, and its engine would refuse a second one.
    // A copy whose windows were just closed is still ending (its last call to a hung server takes
    // a few seconds): it is waited for, said on the splash, not taken for one open.
    bool aguardou = false;
    const QString legenda = abertura.Label1->text();
    const sys::Claim copia =
        sys::claimSingleInstance(nomeInstancia, kEsperaEncerramento, [&abertura, &aguardou] {
            if (!std::exchange(aguardou, true)) {
                qCInfo(lcSistema).noquote() << TextoAguardandoEncerramento();
                abertura.Label1->setText(TextoAguardandoEncerramento());
                abertura.Exibe();
            }
            QApplication::processEvents();
        });
    if (copia != sys::Claim::Claimed) {
        ExibeMensagem(copia == sys::Claim::Open ? TextoSistemaJaAberto()
                                                : TextoSistemaAindaEncerrando());
        ui::requestTermination();
        return nullptr;
    }
    if (aguardou) abertura.Label1->setText(legenda);
    core::MarcaEtapaPartida("cópia única");
    // The engine attaches on another thread while the splash paints and the main window, which
    // needs no database, is built.
    abertura.IniciaConexao();
    abertura.Exibe();
    core::MarcaEtapaPartida("abertura pintada");
    // The main window first, then each group after its splash text is painted. An end requested
    // while connecting does not stop this: the program closes when its loop would start.
    QWidget* principal = criaPrincipal ? criaPrincipal() : nullptr;
    core::MarcaEtapaPartida("janela principal criada");
    abertura.FormShow();  // connects, or waits for the connection, or asks where the database is
    core::MarcaEtapaPartida("conexão");
    if (!ui::terminationRequested()) RegistraPartida();
    for (const QString& texto : TextosGruposAbertura()) {
        if (!texto.isEmpty()) {
            abertura.Label1->setText(texto);
            QApplication::processEvents();
        }
        for (auto& [grupo, cria] : registro())
            if (grupo == texto) cria();
    }
    abertura.hide();
    core::MarcaEtapaPartida("módulos criados");
    return principal;
}

int ExecutaPrograma(int argc, char** argv, const std::function<QWidget*()>& criaPrincipal,
                    const QString& nomeInstancia) {
    core::MarcaEtapaPartida("início");
    ui::blockTerminationSignals();
    ui::Application app(argc, argv);
    // From here on every log line also goes to the program folder's corvane.log, where whoever
    // the shop calls finds why a sale did not finish.
    sys::addLogSecret(TdmConexao::SenhaAdministrador());
    sys::startLogFile(sys::programFolder());
    // No call to the database freezes the window without telling the clerk.
    ui::EsperaBanco::install();
    ui::quitOnTerminationSignals();
    ConfiguraAplicacao();
    core::MarcaEtapaPartida("Qt");

    auto* abertura = new TfAbertura;  // lives, hidden, until the program ends
    QWidget* principal = IniciaPrograma(*abertura, criaPrincipal, nomeInstancia);
    int rc = 0;
    if (!ui::terminationRequested()) {
        if (principal) principal->show();
        rc = app.run();
    }
    delete principal;
    delete abertura;
    // No window left: a start from now on waits for this end instead of being refused.
    sys::leavingSingleInstance(nomeInstancia);
    qCInfo(lcSistema, "Janelas fechadas; o sistema está sendo encerrado.");
    // Released with no event run meanwhile: the display gone, one would end the process inside
    // the release, and its exit would release the connection again. A link that does not
    // answer holds the end a few seconds at most.
    db::setWaiting(nullptr);
    {
        const db::CallLimit limite(std::chrono::seconds(5));
        db::Connection::instance().close();
    }
    db::shutdownEngine();
    // A launcher script tells a start-up that stopped (no database, another copy open, a
    // failed upgrade, login given up) from a normal end.
    if (!concluida() && rc == 0) rc = 1;
    // The log's last line: an end that left none was a crash or a kill.
    qCInfo(lcSistema, "Corvane encerrado; código de saída: %d", rc);
    return rc;
}

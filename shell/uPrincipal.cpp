#include "shell/uPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <map>
#include <optional>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/ambiente/Codigos.h"
#include "core/ambiente/Listas.h"
#include "core/ambiente/OrdemServico.h"
#include "core/ambiente/Sessao.h"
#include "core/controls/FormatoZk.h"
#include "core/schema/ChecaVersao.h"
#include "core/schema/Versoes.h"
#include "core/startup/ProgramaPrincipal.h"
#include "core/startup/Suporte.h"
#include "core/startup/uConfigBancoDados.h"
#include "core/usuarios/uLogin.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Waiting.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EsperaBanco.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/Imagens.h"
#include "platform/ui/Teclas.h"
#include "platform/ui/VerificaConexao.h"
#include "shell/Atualizacoes.h"
#include "shell/Backup.h"
#include "shell/DataModuleBackup.h"
#include "shell/DataModuleConfiguracoesTelaPrincipal.h"
#include "shell/DmConfiguracoes.h"
#include "shell/MenuPrincipal.h"
#include "shell/PaginasWeb.h"

namespace {

constexpr int kLarguraMinima = 800, kAlturaMinima = 500;
constexpr int kLarguraNormal = 1100, kAlturaNormal = 720;

// The reminder lists in the order they open, by their enabling flag.
const char* const flagsLembretes[] = {
    "MOSTRAR_CONTAS_PAGAR",         "MOSTRAR_CONTAS_RECEBER",    "MOSTRAR_ESTOQUE_MINIMO",
    "MOSTRAR_AGENDAMENTOS_VISITAS", "MOSTRAR_CHEQUES_RECEBIDOS", "MOSTRAR_CHEQUES_EMITIDOS",
    "MOSTRAR_ANIVERSARIANTES_MES",
};

std::map<QByteArray, std::function<void()>>& lembretes() {
    static std::map<QByteArray, std::function<void()>> m;
    return m;
}

}  // namespace

const QString TfPrincipal::TextoBackup = QStringLiteral(
    "É importante fazer o backup dos dados sempre que possível, pois somente com o backup que é "
    "possível restaurar os dados caso tenha algum problema com seu PC. O backup pode ser feito "
    "em Utilitários->Backup. Sempre quando fizer um backup salve fora do PC, salve em um "
    "pendrive, hd externo, cartão de memória, nuvem, etc.");

TfPrincipal::Ganchos& TfPrincipal::ganchos() {
    static Ganchos g;
    return g;
}

void TfPrincipal::RegistraLembrete(const char* flag, std::function<void()> abre) {
    lembretes()[QByteArray(flag).toUpper()] = std::move(abre);
}

TfPrincipal::TfPrincipal(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("fPrincipal"));
    setWindowTitle(QStringLiteral("Corvane"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    Menu = std::make_unique<MenuPrincipal>(*this);
    mConfiguracaodoBancodeDados = Menu->acao(QStringLiteral("mConfiguracaodoBancodeDados"));
    Sair1 = Menu->acao(QStringLiteral("Sair1"));
    // Their captions follow the service-order field labels.
    mRelOrdensServicosCampos = Menu->acao(QStringLiteral("mRelOrdensServicosCampos"));
    mRelOrdensServicosClienteCampos = Menu->acao(QStringLiteral("mRelOrdensServicosClienteCampos"));
    ToolBar1 = Menu->linha1();
    for (int i = 0; i < kBotoesBarra; ++i) {
        botoes[i] = Menu->acao(QLatin1StringView(BotoesBarra[i].botao));
        separadores[i] = Menu->acao(QLatin1StringView(BotoesBarra[i].separador));
    }
    Menu->conecta(QStringLiteral("mConfiguracaodoBancodeDados"),
                  [this] { mConfiguracaodoBancodeDadosClick(); });
    Menu->conecta(QStringLiteral("mAtualizacoesUpgrade"),
                  [this] { ChecaAtualizacoes(QStringLiteral("Utilitarios")); });
    Menu->conecta(QStringLiteral("utoriaisemVdeo1"), [this] { AbreTutoriaisEmVideo(); });
    Menu->conecta(QStringLiteral("Sair1"), [this] { Sair1Click(); });
    Menu->conecta(QStringLiteral("btnSugestoes"), [this] { btnSugestoesClick(); });
    Menu->conecta(QStringLiteral("btnSuporte"), [this] { btnSuporteClick(); });
    Menu->conecta(QStringLiteral("btnFechar"), [this] { btnFecharClick(); });

    Imagem = new QLabel;
    Imagem->setObjectName(QStringLiteral("Imagem"));
    Imagem->setScaledContents(true);
    auto* centro = new QWidget;
    Imagem->setParent(centro);
    setCentralWidget(centro);

    auto* contato = new QLabel(kSuporteEmail + QStringLiteral(" - ") + kSuporteTelefone);
    contato->setObjectName(QStringLiteral("lbContato"));
    contato->setMinimumWidth(500);
    statusBar()->addWidget(contato);
    lbConexao = new QLabel;
    lbConexao->setObjectName(QStringLiteral("lbConexao"));
    lbConexao->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    statusBar()->addWidget(lbConexao, 1);
    // From any window of the program.
    auto* f12 = new QLabel(ui::teclaDoPrograma(
        *this, Qt::Key_F12, [this] { consultaProdutos(); },
        QStringLiteral("Consulta de Produtos")));
    f12->setObjectName(QStringLiteral("lbConsultaProdutos"));
    statusBar()->addPermanentWidget(f12);

    // Shown maximised; restored, a size where menus and status texts fit, centred.
    setMinimumSize(std::max(kLarguraMinima, statusBar()->sizeHint().width()), kAlturaMinima);
    QRect normal(QPoint(), QSize(kLarguraNormal, kAlturaNormal));
    if (QScreen* tela = screen()) {
        const QRect livre = tela->availableGeometry();
        normal.setSize(normal.size().boundedTo(livre.size()).expandedTo(minimumSize()));
        normal.moveCenter(livre.center());
    }
    setGeometry(normal);
    setWindowState(Qt::WindowMaximized);

    TimerConexao = new QTimer(this);
    TimerConexao->setInterval(5000);
    connect(TimerConexao, &QTimer::timeout, this, [this] { TimerConexaoTimer(); });
    verificacao_ = std::make_unique<ui::VerificaConexao>(
        this, [this] { return ChecaConexao(); },
        [this, contato](const QString& situacao) {
            lbConexao->setText(situacao);
            // The server's absence takes the room of the support's contact: whole on a
            // 1280-px screen.
            contato->setVisible(situacao.isEmpty());
            ui::avisaSemConexao(!situacao.isEmpty());
        });

    FormCreate();
}

TfPrincipal::~TfPrincipal() {
    if (qApp) qApp->removeEventFilter(this);
}

void TfPrincipal::FormCreate() {
    // dd/mm/yyyy and the decimal comma everywhere in the program.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TraduzMensagensDialogo();
}

void TfPrincipal::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    fechado_ = false;
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

void TfPrincipal::FormShow() {
    AmbienteSessao& a = AmbSessao();
    a.AMB_IdUsuario = 0;
    a.AMB_IdPerfilUsuario = 0;
    Versao = QString::fromLatin1(schema::VersaoSistema);
    for (bool AmbienteListas::*flag :
         {&AmbienteListas::AMB_Vendas_PrimeiroAcessoManut,
          &AmbienteListas::AMB_OrdemServico_PrimeiroAcessoManut,
          &AmbienteListas::AMB_ChequesEmitidos_PrimeiroAcessoManut,
          &AmbienteListas::AMB_ChequesRecebidos_PrimeiroAcessoManut,
          &AmbienteListas::AMB_OrcamentosOS_PrimeiroAcessoManut,
          &AmbienteListas::AMB_PedidosCompras_PrimeiroAcessoManut,
          &AmbienteListas::AMB_PagamentosVendedores_PrimeiroAcessoManut,
          &AmbienteListas::AMB_Comissao_PrimeiroAcessoManut,
          &AmbienteListas::AMB_LancamentosCartoes_PrimeiroAcessoManut,
          &AmbienteListas::AMB_RecibosClientes_PrimeiroAcessoManut,
          &AmbienteListas::AMB_ContasReceber_PrimeiroAcessoManut,
          &AmbienteListas::AMB_ContasPagar_PrimeiroAcessoManut,
          &AmbienteListas::AMB_OrcamentosVendas_PrimeiroAcessoManut,
          &AmbienteListas::AMB_VendasConsignadas_PrimeiroAcessoManut})
        AmbListas().*flag = true;

    // The single running copy was claimed by the main routine before the database was opened.
    setWindowTitle(QStringLiteral("Corvane - Versão:") + Versao);

    if (sys::fileExists(sys::programFolder(), QStringLiteral("single")))
        mConfiguracaodoBancodeDados->setVisible(false);

    // A restore stopped half way left files beside the database: told before anything reads it.
    if (const QString sobra = backup::RestauracaoInterrompida(db::Connection::instance().params());
        !sobra.isEmpty())
        ExibeMensagem(sobra);

    if (!schema::ChecaVersaoSistema(Versao, schema::EstacaoGuardaBanco(),
                                    [this] { ChecaAtualizacoes(QStringLiteral("Utilitarios")); })) {
        Encerra();
        return;
    }
    core::MarcaEtapaPartida("versão do banco");

    try {
        CarregaConfiguracoes();
    } catch (const std::exception& e) {
        // Going on with half the settings could, among others, leave login off by mistake.
        core::RegistraFalha(lcSistema(), QStringLiteral("Configurações não carregadas"), e);
        ExibeMensagem(core::Frases(
            {QStringLiteral("Erro ao carregar as configurações do sistema, mensagem de erro: "),
             core::CausaFalha(e)}));
        Encerra();
        return;
    }
    core::MarcaEtapaPartida("configurações");
    try {
        TdmBackup::GetDataUltimoBackup();  // for the reminder at closing
    } catch (const std::exception& e) {
        core::RegistraFalha(lcSistema(), QStringLiteral("Data do último backup não lida"), e);
    }

    if (a.AMB_Login == ChaveLogin::Ligado)
        ExecutaLogin([this] {
            SetaPermissoesMenu();
            if (ganchos().aposLogin) ganchos().aposLogin();
        });

    if (a.AMB_IdUsuario != 0 || a.AMB_Login != ChaveLogin::Ligado) {
        core::MarcaEtapaPartida("login");
        MostrarImagemTelaPrincipal();
        TimerConexao->start();
        MarcaInicializacaoConcluida();
        core::MarcaEtapaPartida("imagem");
        // Once the window is up: with no network, the look for a new version waits seconds.
        QMetaObject::invokeMethod(
            this,
            [this] {
                core::MarcaEtapaPartida("primeira volta do laço");
                ChecaNovaVersaoNaPartida();
                ui::guarded([this] { MostrarInicializacao(); });
            },
            Qt::QueuedConnection);
    } else {
        Encerra();
    }
}

void TfPrincipal::Encerra() {
    encerrando_ = true;
    ui::requestTermination();
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TfPrincipal::ChecaNovaVersaoNaPartida() {
    try {
        GetMostrarNovasVersoes();
        ChecaAtualizacoes(QStringLiteral("Inicializacao"));
    } catch (...) {
        // No network, a server error or a bad answer must not stop the start-up.
    }
}

void TfPrincipal::GetMostrarNovasVersoes() {
    AmbSessao().AMB_MostrarNovasVersoes =
        LeCodigo<bool>(db::Query(QStringLiteral("SELECT mostrarnovasversoes FROM configuracoes"))
                           .scalar()
                           .toString());
}

void TfPrincipal::ChecaAtualizacoes(const QString& Modulo) {
    atualizacoes::ChecaAtualizacoes(Modulo, Versao);
}

void TfPrincipal::CarregaConfiguracoes() {
    CarregaConfiguracoesAmbiente();
    const AmbienteOrdemServico& a = AmbOrdemServico();
    const QString campos =
        LegendaCamposOrdemServico({a.AMB_OrdemServico_LabelCampo1, a.AMB_OrdemServico_LabelCampo2,
                                   a.AMB_OrdemServico_LabelCampo3, a.AMB_OrdemServico_LabelCampo4,
                                   a.AMB_OrdemServico_LabelCampo5});
    mRelOrdensServicosCampos->setText(QStringLiteral("Ordens de Serviços por ") + campos);
    mRelOrdensServicosClienteCampos->setText(
        QStringLiteral("Ordens de Serviços por Cliente e por ") + campos);
    AplicaBarraBotoes();
}

void TfPrincipal::AplicaBarraBotoes() {
    const auto visiveis = LeConfigToolBar();
    for (int i = 0; i < kBotoesBarra; ++i) {
        botoes[i]->setVisible(visiveis[i]);
        separadores[i]->setVisible(visiveis[i]);
    }
}

void TfPrincipal::MostrarImagemTelaPrincipal() {
    const ConfiguracoesTelaPrincipal c = TdmConfiguracoesTelaPrincipal::Le();
    if (!c.mostrarImagem) {
        Imagem->hide();
        return;
    }
    Imagem->setGeometry(c.margemEsquerda, c.margemSuperior, c.largura, c.altura);
    // A picture that does not decode leaves the area empty; the program goes on.
    Imagem->setPixmap(QPixmap::fromImage(ui::decodificaImagem(c.imagem)));
    Imagem->show();
}

void TfPrincipal::MostrarInicializacao() {
    db::Query q(QStringLiteral("SELECT * FROM configuracoes_inicializacao"));
    q.exec();
    std::vector<QByteArray> abrir;
    if (q.next())
        for (const char* flag : flagsLembretes)
            if (q.value(QLatin1StringView(flag)).toString() == u"S") abrir.emplace_back(flag);
    q.close();
    for (const QByteArray& flag : abrir) {
        auto it = lembretes().find(flag);
        if (it != lembretes().end() && it->second) it->second();
    }
}

void TfPrincipal::TimerConexaoTimer() {
    // Not while a save is open (reconnecting would drop its work) or a call waits on the server.
    verificacao_->verifica();
}

bool TfPrincipal::ChecaConexao() {
    // Each call given up after a few seconds, nothing shown: a link the server no longer serves
    // never holds the counter.
    ui::EsperaBanco::Verificacao verificacao;
    // Once per outage in the log: the timer ticks every few seconds.
    static bool semConexao = false;
    try {
        // The statement that proves the server answers reads the closing reminder's date, kept
        // as the server has it (another workstation's backup).
        TdmBackup::GetDataUltimoBackup();
        semConexao = false;
        return true;
    } catch (const std::exception& e) {
        if (!semConexao)
            core::RegistraFalha(lcBanco(), QStringLiteral("Conexão verificada falhou"), e);
        auto& conexao = db::Connection::instance();
        conexao.close();
        try {
            conexao.ensureOpen();
            semConexao = false;
            return true;
        } catch (const std::exception& e) {
            // The next tick tries again; the modules report their own errors meanwhile.
            if (!std::exchange(semConexao, true))
                core::RegistraFalha(lcBanco(), QStringLiteral("Sem conexão com o banco de dados"),
                                    e);
            return false;
        }
    }
}

void TfPrincipal::closeEvent(QCloseEvent* e) {
    // Once per closing: the end of the loop closes every window again. An end asked from
    // outside (the system shutting down) shows nothing.
    if (!encerrando_ && !fechado_ && !ui::terminationRequested()) FormClose();
    fechado_ = true;
    QMainWindow::closeEvent(e);
}

void TfPrincipal::FormClose() {
    // Closing the program never waits on the server: the date is the one read at the start or
    // recorded by a backup since; without one the reminder goes alone.
    const QDate conhecida = TdmBackup::UltimoBackupConhecido();
    const QString data =
        conhecida.isValid() ? conhecida.toString(zk::FormatoData) : QStringLiteral("01/01/2000");
    if (data != u"01/01/2000")
        ExibeMensagem(QStringLiteral("O último backup foi feito em ") + data +
                      QStringLiteral(". ") + TextoBackup);
    else
        ExibeMensagem(TextoBackup);
}

void TfPrincipal::Sair1Click() {
    close();
    ui::requestTermination();
    QCoreApplication::quit();
}

void TfPrincipal::btnFecharClick() {
    Sair1Click();
}

void TfPrincipal::mConfiguracaodoBancodeDadosClick() {
    TfConfigBancoDados dialogo(this);
    TimerConexao->stop();
    dialogo.Operacao = QStringLiteral("Menu");
    ui::execModal(dialogo);
    TimerConexao->start();
}

void TfPrincipal::SetaPermissoesMenu() {
    Menu->SetaPermissoesMenu();
}

// The maker's pages open in the default browser.
void TfPrincipal::AbreTutoriaisEmVideo() {
    AbrePagina(UrlPaginaSite(QStringLiteral("/index.php"), {}, QStringLiteral("videos")));
}

void TfPrincipal::btnSugestoesClick() {
    AbrePagina(UrlPaginaSite(QStringLiteral("/sugestao.php"), Versao));
}

void TfPrincipal::btnSuporteClick() {
    AbrePagina(UrlPaginaSite(QStringLiteral("/contatoprog.php"), Versao));
}

void TfPrincipal::consultaProdutos() {
    if (!ganchos().consultaProdutos) return;
    QDialog* consulta = ganchos().consultaProdutos();
    if (consulta && QApplication::activeWindow() != consulta)
        ui::guarded([consulta] { ui::execModal(*consulta); });
}

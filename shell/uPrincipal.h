#pragma once
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

#include "shell/ConfigIni.h"

class QAction;
class QDialog;
class QLabel;
class MenuPrincipal;
class QTimer;
class QToolBar;
namespace ui {
class VerificaConexao;
}

// The main window: the start-up sequence on its first showing (version check, settings, login,
// picture, keep-alive, start-up reminders), the application-wide F12 product
// lookup, and the backup reminder on closing.
class TfPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TfPrincipal(QWidget* parent = nullptr);
    ~TfPrincipal() override;

    QString Versao;

    // Modules not part of the main window plug in here as they are built.
    struct Ganchos {
        std::function<void()> aposLogin;  // after the menu permissions of the logged-in profile
        std::function<QDialog*()> consultaProdutos;  // the F12 lookup, created once
    };
    static Ganchos& ganchos();
    // A start-up reminder list, by the flag of configuracoes_inicializacao that enables it.
    static void RegistraLembrete(const char* flag, std::function<void()> abre);

    void GetMostrarNovasVersoes();
    // The look for a new version the settings ask for at start-up, run once the window is up.
    void ChecaNovaVersaoNaPartida();
    void ChecaAtualizacoes(const QString& Modulo);
    void CarregaConfiguracoes();
    // Shows the toolbar buttons that ConfigToolBar.ini asks for.
    void AplicaBarraBotoes();
    void MostrarImagemTelaPrincipal();
    void MostrarInicializacao();
    void TimerConexaoTimer();
    // The idle check of the connection, in the background (tests wait for its end).
    ui::VerificaConexao& verificacaoConexao() { return *verificacao_; }
    void Sair1Click();
    void btnFecharClick();
    void mConfiguracaodoBancodeDadosClick();
    void SetaPermissoesMenu();
    void AbreTutoriaisEmVideo();
    void btnSugestoesClick();
    void btnSuporteClick();

    // The main menu and the toolbar (its first row is ToolBar1).
    std::unique_ptr<MenuPrincipal> Menu;

    QLabel* Imagem;
    QToolBar* ToolBar1;
    QTimer* TimerConexao;
    // The status line's word on the connection while the server does not answer.
    QLabel* lbConexao;
    QAction* mConfiguracaodoBancodeDados;
    QAction* Sair1;
    QAction* mRelOrdensServicosCampos;
    QAction* mRelOrdensServicosClienteCampos;
    std::array<QAction*, kBotoesBarra> botoes{};
    std::array<QAction*, kBotoesBarra> separadores{};

    // The closing reminder's advice.
    static const QString TextoBackup;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void Encerra();
    void consultaProdutos();  // F12
    // The idle check's statement and reconnect; true once the connection answered.
    bool ChecaConexao();
    std::unique_ptr<ui::VerificaConexao> verificacao_;

    bool mostrado_ = false;
    bool encerrando_ = false;  // ending without the closing reminder
    bool fechado_ = false;
};

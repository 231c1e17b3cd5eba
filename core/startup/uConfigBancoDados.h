#pragma once
#include <QDialog>

class TEditZk;
class TBitBtnZk;
namespace db {
class Error;
}

// Where a network installation keeps its database.
class TfConfigBancoDados : public QDialog {
    Q_OBJECT
public:
    explicit TfConfigBancoDados(QWidget* parent = nullptr);

    // Empty at start-up, "Menu" from the main window, "Senha" when the server refused the kept
    // password under the running program (only the password is asked for).
    QString Operacao;
    // Opened because the server refused the kept password (or there is none): the focus starts in
    // the password field.
    bool PedeSenha = false;

    TEditZk* edPathDados;
    TEditZk* edSenha;
    TBitBtnZk* btnSalvar_Dados;
    TBitBtnZk* btnTestar;
    TBitBtnZk* btnSair;

    void btnTestarClick();
    void btnSalvar_DadosClick();
    void btnSairClick();

    // Esc and the window's close button: the same as btnSair.
    void reject() override { btnSairClick(); }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormShow();
    bool ConectaCampo();
    // The running program's connection opened again with the typed password, which is kept.
    bool ReconectaComSenha();
    // The focus on the field a refusal asks to correct.
    void focaCausa(const db::Error& erro);
};

// The window for a new password, for a running program whose kept one the server refused.
void PedeNovaSenha();

// "Não consegui encontrar o banco de dados, mensagem de erro: ..." with the support contact,
// after the engine's cause in Portuguese; for a refused password, which password is meant instead
// (the database was found).
// `naJanela`: shown over the database-folder window itself, which it then names as "this one".
QString TextoErroPasta(const db::Error& erro, bool naJanela = false);
// Shows TextoErroPasta; a refused password's engine words go to the log. For a folder `digitada`
// in the window, whatever it holds, the log keeps only the cause and the engine's codes.
void ExibeErroPasta(const db::Error& erro, bool digitada = false, bool naJanela = false);
// "O usuário ou a senha do banco de dados não foram aceitos." with which password is meant and
// where it is typed: in this window (`naJanela`), or in the window it names.
QString TextoSenhaRecusada(bool naJanela = false);
// The engine's cause in Portuguese (when its codes tell one), a blank line, then `texto`.
QString ComCausa(const db::Error& erro, const QString& texto);

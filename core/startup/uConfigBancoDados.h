#pragma once
#include <QDialog>

class TEditZk;
class TBitBtnZk;

// Where a network installation keeps its database. Left only through its buttons.
class TfConfigBancoDados : public QDialog {
    Q_OBJECT
public:
    explicit TfConfigBancoDados(QWidget* parent = nullptr);

    QString Operacao;  // empty at start-up, "Menu" from the main window

    TEditZk* edPathDados;
    TBitBtnZk* btnSalvar_Dados;
    TBitBtnZk* btnTestar;
    TBitBtnZk* btnSair;

    void btnTestarClick();
    void btnSalvar_DadosClick();
    void btnSairClick();

    void reject() override {}  // no Esc, no close box

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    bool ConectaCampo();
};

// "Não consegui encontrar o banco de dados, mensagem de erro: ..." with the support contact.
QString TextoErroPasta(const QString& erro);

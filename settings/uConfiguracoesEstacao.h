#pragma once
#include <QString>
#include <array>

#include "platform/ui/FormBase.h"
#include "settings/TelaConfiguracoes.h"
#include "shell/ConfigIni.h"

class TBitBtnZk;
class TCheckBoxZk;

// Customer receipts printed on this workstation; nothing cached: printing reads the keys.
class TfConfiguracoesRecibos : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesRecibos(QWidget* parent = nullptr);
};

// The left margin of the receipt printer on this workstation.
class TfConfiguracoesImpressora : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesImpressora(QWidget* parent = nullptr);

protected:
    void formShow() override;
    void atualizaAmbiente() override;
};

// Which reminder lists open after the login.
class TfConfiguracoesInicializacao : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesInicializacao(QWidget* parent = nullptr);
};

// Which buttons the main window's toolbar shows on this workstation; saving applies them at once.
class TfConfiguracoesToolBar : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfConfiguracoesToolBar(QWidget* parent = nullptr);

    std::array<TCheckBoxZk*, kBotoesBarra> caixas{};
    TBitBtnZk* btnGravar;
    TBitBtnZk* btnFechar;

    void gravar();

protected:
    void formShow() override;
};

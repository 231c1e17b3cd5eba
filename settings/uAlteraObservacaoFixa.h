#pragma once
#include <QString>

#include "platform/ui/FormBase.h"
#include "settings/TelaConfiguracoes.h"

class TBitBtnZk;
class TMemoZk;

namespace configuracoes {

// Where one document kind's fixed note lives and what saving it says.
struct Nota {
    const char* titulo;
    core::NomeSql tabela;
    core::NomeSql coluna;
    const char* log;
    const char* sucesso;
    const char* falha;
    bool falhaComErro;  // the failure message ends with the error's text
};

}  // namespace configuracoes

// The fixed-note editors: a memo over one note of a settings row, typed in upper case, saved in
// one transaction with its log line. The note's print flag belongs to the settings screen.
class TfAlteraObservacaoFixa : public ui::FormBase {
    Q_OBJECT
public:
    TMemoZk* edObservacoes;
    TBitBtnZk* btnGravar;
    TBitBtnZk* btnFechar;

    void gravar();

protected:
    TfAlteraObservacaoFixa(const char* nomeForm, QWidget* parent);
    virtual const configuracoes::Nota& nota() const = 0;
    void formShow() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;
};

// The three notes of service orders, chosen by `campo` before showing: "ObservacaoFixa",
// "ObservacaoFixaA" (open orders) or "ObservacaoFixaF" (finished orders).
class TfAlteraObservacaoFixaOrdensServicos : public TfAlteraObservacaoFixa {
    Q_OBJECT
public:
    explicit TfAlteraObservacaoFixaOrdensServicos(QWidget* parent = nullptr);
    QString campo;

protected:
    const configuracoes::Nota& nota() const override;
};

class TfAlteraObservacaoFixaOrcamentoOS : public TfAlteraObservacaoFixa {
    Q_OBJECT
public:
    explicit TfAlteraObservacaoFixaOrcamentoOS(QWidget* parent = nullptr);

protected:
    const configuracoes::Nota& nota() const override;
};

class TfAlteraObservacaoFixaVendas : public TfAlteraObservacaoFixa {
    Q_OBJECT
public:
    explicit TfAlteraObservacaoFixaVendas(QWidget* parent = nullptr);

protected:
    const configuracoes::Nota& nota() const override;
};

class TfAlteraObservacaoFixaOrcamentoVenda : public TfAlteraObservacaoFixa {
    Q_OBJECT
public:
    explicit TfAlteraObservacaoFixaOrcamentoVenda(QWidget* parent = nullptr);

protected:
    const configuracoes::Nota& nota() const override;
};

class TfAlteraObservacaoFixaVendasConsignadas : public TfAlteraObservacaoFixa {
    Q_OBJECT
public:
    explicit TfAlteraObservacaoFixaVendasConsignadas(QWidget* parent = nullptr);

protected:
    const configuracoes::Nota& nota() const override;
};

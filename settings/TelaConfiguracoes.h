#pragma once
#include <QHash>
#include <QPushButton>
#include <QString>
#include <functional>
#include <span>
#include <vector>

#include "core/cadastro/Declaracao.h"
#include "platform/db/Value.h"
#include "platform/ui/FormBase.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class TBitBtnZk;
class TComboBoxZk;
class TEditZk;
namespace cadastro {
class ComboCadastro;
}

namespace configuracoes {

// The field kinds, drop-down items and table lists are the registers' own.
using cadastro::ListaTabela;
using cadastro::Opcao;
using cadastro::SimNao;
using Tipo = cadastro::TipoCampo;

// What a stored code that no entry has selects when the screen shows.
enum class ForaDaLista {
    Ultimo,      // the last entry ("NÃO" of a yes/no list)
    Mantem,      // the list stays as it was
    SemEscolha,  // no entry; saving then writes an empty code
};

// One control of a settings screen, in screen order. It is stored either in a column of the
// screen's table or under a key of the screen's configimp.INI section.
struct Campo {
    const char* objeto;        // the control's object name
    const char* rotulo;        // its question; empty to share the previous control's row
    Tipo tipo = Tipo::Opcoes;  // Texto, Inteiro, TextoInteiro, Porcentagem, Opcoes or Marca
    core::NomeSql coluna = {};
    const char* chaveIni = nullptr;
    std::span<const Opcao> opcoes = SimNao;
    ForaDaLista fora = ForaDaLista::Ultimo;
    int tamanho = 0;                   // maximum characters of an edit, 0 for none
    int casas = 2;                     // decimals of a percentage
    bool sinalAoMostrar = true;        // a percentage shows its "%" before it is first left
    const char* nomeRotulo = nullptr;  // object name of the question's label
    const char* botao = nullptr;       // object name of a button after the control
    const char* textoBotao = nullptr;
    const char* legenda = nullptr;  // a check box's caption
    bool caixaAlta = false;         // a text edit types in upper case
    const char* dica = nullptr;     // balloon hint, "title|text|picture"
    // Set: a drop-down of that table's records in place of `tipo`, with a blank entry of key 0,
    // stored as 0.
    const ListaTabela* lista = nullptr;
};

struct Declaracao {
    const char* nomeForm;
    const char* titulo;
    core::NomeSql tabela;  // the single-row table, empty for an INI-only screen
    const char* secaoIni;  // the screen's configimp.INI section, nullptr when none
    std::span<const Campo> campos;
    const char* log;  // the user-action log line
    const char* sucesso;
    const char* falha;
    bool falhaComErro;           // the failure message ends with the error's text
    const char* foco = nullptr;  // the control focused on showing, else the first one
    bool insereSeVazia = false;  // a table without its row gets it on saving
};

// The "Gravar" and "Fechar" buttons at the foot of a settings form; "Gravar" runs `aoGravar`
// with its errors shown in the standard box.
QHBoxLayout* BotoesGravarFechar(QDialog* form, TBitBtnZk*& gravar, TBitBtnZk*& fechar,
                                std::function<void()> aoGravar);

// The common settings screen: builds its controls from the declaration, shows the stored row
// and the workstation's keys, and saves them: validation, INI keys, then one transaction with
// the UPDATE and the log line; the cache is refreshed only after the commit, so a failed save
// never leaves unsaved values in use. The screen stays open either way.
class TelaConfiguracoes : public ui::FormBase {
    Q_OBJECT
public:
    TelaConfiguracoes(const Declaracao& d, QWidget* parent);

    QWidget* controle(const char* nome) const;
    TComboBoxZk* lista(const char* nome) const;
    TEditZk* edit(const char* nome) const;
    cadastro::ComboCadastro* lookup(const char* nome) const;
    QLabel* rotulo(const char* nome) const;
    QPushButton* botao(const char* nome) const;

    // The code the list control's choice stores ("" without a choice).
    QString codigo(const char* nome) const;
    void gravar();  // what "Gravar" does

    TBitBtnZk* btnGravar;
    TBitBtnZk* btnFechar;

protected:
    void formShow() override;
    // Step 1: false stops the save before anything is written.
    virtual bool valida() { return true; }
    // After the commit: the area's cache fields from what was saved.
    virtual void atualizaAmbiente() {}

    // Opens the editor modally, created on first use and kept.
    template <class Editor>
    void abreEditor(const char* nomeBotao, std::function<void(Editor&)> prepara = {}) {
        connect(botao(nomeBotao), &QPushButton::clicked, this, [this, prepara] {
            auto* e = findChild<Editor*>();
            if (!e) e = new Editor(this);
            if (prepara) prepara(*e);
            e->showModal();
        });
    }

    // Shared field rules of the screens with instalments.
    void regraCopias(const char* edit);    // left empty becomes "1", also when saving
    void regraParcelas(const char* edit);  // below 1: message, focus back
    // The day edit beside an every-N-days / day-of-the-month list: the label names what it holds
    // and a day of the month outside 1..31 becomes 1.
    void regraVencimentos(const char* lista, const char* rotulo, const char* edit,
                          const char* rotuloDias = "Número de Dias:",
                          const char* rotuloTodoDia = "Todo Dia:");
    bool validaParcelas(const char* edit, const QString& mensagem);

    // A strict integer: the text as it stands, else an error naming it.
    static int inteiroEstrito(const QString& texto);
    int inteiro(const char* edit) const;

private:
    struct Controle {
        const Campo* campo;
        QWidget* widget;
    };
    void constroi();
    void mostraLinha();
    void mostraIni();
    void mostra(const Campo& c, QWidget* w, const db::Value& v);
    db::Value valor(const Campo& c, QWidget* w) const;
    // Each subgroup list offers its group's records only, back on its blank entry; `grupo`
    // limits it to that group's subgroups.
    void carregaSubgrupos(cadastro::ComboCadastro* grupo);
    const Controle* grupoDe(const Campo& subgrupo) const;
    bool ehGrupo(const Campo& lista) const;

    const Declaracao& d_;
    std::vector<Controle> controles_;
    std::vector<std::function<void()>> aposMostrar_;
    std::vector<const char*> copias_;
    bool mostrando_ = false;
    qint64 auxIdGrupo_ = 0;
    // The row as shown: a save checks it was not changed meanwhile at another workstation.
    QHash<QString, db::Value> lido_;
    bool leuLinha_ = false;
};

}  // namespace configuracoes

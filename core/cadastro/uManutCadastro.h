#pragma once
#include <QPointer>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "core/cadastro/Cadastro.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TRadioButtonZk;
class QHBoxLayout;
class QLayout;
class QVBoxLayout;
class QLabel;
namespace ui {
class DbGrid;
}

namespace cadastro {

class TfDadosCadastro;
class PainelPeriodo;

// What a list does for its own controls around the framework's work, set in the register
// class's constructor. Unset: nothing.
struct GanchosLista {
    // Each showing, first: false keeps the list from opening (the hook told the user).
    std::function<bool()> podeMostrar;
    // Each showing, before and after the framework's.
    std::function<void()> antesDeMostrar, aposMostrar;
    // Shows the entry form for the record in the mode, in place of `entrada`'s own showing (a
    // register whose entry form is not a TfDadosCadastro).
    std::function<void(ModoEntrada, qint64 id)> mostraEntrada;
    // Each read of the list (its showing's, a filter's, a reread's), before its query: what the
    // query takes its parameters from, read again (a chooser's own list). Its failure is the
    // read's: the rows stay, said to be old, read again whole once the server is back.
    std::function<void()> antesDeLer;
};

// The list form of a register: filter, list, sort, open the entry form, delete, and choose a
// record for a caller (picker). Everything that varies is the declaration's; a list's own
// controls are placed with the helpers below and given their behaviour through `ganchosTela`.
class TfManutCadastro : public ui::FormBase {
    Q_OBJECT
public:
    // `lista` holds the rows (the register's data module owns it); `entrada` is the entry form
    // (nullptr for a register that shows its own through `ganchosTela.mostraEntrada`).
    TfManutCadastro(const Definicao& definicao, db::DataSet* lista, TfDadosCadastro* entrada,
                    QWidget* parent = nullptr);

    const Definicao& definicao() const { return def_; }
    ModoLista modo = ModoLista::Manutencao;
    bool Todos = true;  // the list was last filled with every record rather than filtered

    // The menu's showing.
    void abre();
    // Back to the menu's mode, for whoever shows the list next as the menu does.
    void preparaManutencao();
    // The picker: shows the list for the caller key and returns the code of the row chosen with
    // "Selecionar"; nothing on Esc or "Fechar", or on an empty list. A code field of the
    // register's kind (`declarado`: registers/CampoCodigo.h) always receives it; another caller,
    // when its key is one of the register's `chavesBusca` (a row chosen for an unknown key is
    // logged).
    std::optional<QString> busca(const QString& chave, bool declarado = false);

    // The list's query: every record (`todos`), or as filtered; a period list runs again the
    // last query asked for (a row's "Filtrar", "Mostrar Todos" or the quick search).
    void Filtrar(bool todos);
    // The last query again, back on the row that was current: the rows and totals as the
    // database has them now, another workstation's changes included. Lists whose forms and
    // actions change rows they only partly mirror call it after each; nothing while the list is
    // hidden or was never filled.
    void repeteConsulta();
    // After a failed action, told to the clerk: the last query again. Should it fail too (the
    // server still away), the list keeps the rows and totals it showed, which nothing changed,
    // and the failure goes to the log.
    void releAposFalha() noexcept;
    // Runs `le`, a reread of the list nobody asked for: a few seconds at most on a server that
    // does not answer, no box; on a failure the rows stay, said to be what was read before, and
    // the failure goes to the log. Whether it read.
    bool releSemEsperar(const std::function<void()>& le);
    // The rows shown are not what the list's last query asks for: its read failed, or was not
    // tried on a connection known lost or refused. Said under the grid with why, until a read
    // goes through; once the connection is back the list reads itself again.
    bool desatualizada() const { return desatualizada_; }
    // A period list's query: a row of its filter, PainelPeriodo::kTodos or kBusca.
    void filtra(int pedido);
    // A title click of a list the database sorts: that column, reversed when it was already.
    void ordenaPor(int coluna);
    bool descendente() const { return descendente_; }
    size_t ordemAtual() const { return ordem_; }  // the entry of `ordemBanco` sorted on
    // The condition ("WHERE ...", or empty) and parameters of the period list's last query, for
    // a query of the list's own over the same rows (sums in the database).
    const QString& condicaoAtual() const { return condicaoAtual_; }
    const std::vector<std::pair<QString, db::Value>>& parametrosAtuais() const {
        return parametrosAtuais_;
    }
    QString PreExclusao(qint64 id);
    qint64 chaveAtual() const;  // 0 when the list is empty
    // Before an action on the current row that goes by what the list shows of it: `coluna` read
    // from the table, and when another workstation changed it (or removed the row) since the
    // list was read, the list read again on the same row. False when the row is gone.
    bool confereLinha(core::NomeSql coluna);

    void btnNovoClick();
    void btnAlterarClick();
    void btnConsultarClick();
    void btnExcluirClick();
    void btnSelecionarClick();

    TEditZk* edFiltro = nullptr;  // a list with a period has its filter in `periodo`
    PainelPeriodo* periodo = nullptr;
    std::vector<QLabel*> totais;  // one per declared total, under the grid
    // Shown while the rows are those read before a reread the server did not answer.
    QLabel* lbDesatualizada = nullptr;
    std::vector<TRadioButtonZk*> radios;  // one per filter when there are several
    TBitBtnZk* btnFiltrar;
    TBitBtnZk* btnMostrarTodos = nullptr;
    ui::DbGrid* grid;
    TBitBtnZk* btnNovo;
    TBitBtnZk* btnAlterar;
    TBitBtnZk* btnConsultar = nullptr;
    TBitBtnZk* btnExcluir;
    TBitBtnZk* btnSelecionar = nullptr;
    TBitBtnZk* btnFechar;
    TfDadosCadastro* entrada() const { return entrada_; }
    // A button of the register's own, in the row of buttons before "Fechar".
    TBitBtnZk* adicionaBotao(const char* nome, const QString& texto);
    // The row of buttons begins with these, in this order.
    void ordenaBotoes(std::initializer_list<QWidget*> ordem);
    // Controls of the list's own: above the filter, and in the row under the grid (left of the
    // totals).
    void insereAcimaDoFiltro(QWidget* w);
    void insereAcimaDoFiltro(QLayout* l);
    QHBoxLayout* rodape() const { return rodape_; }

    GanchosLista ganchosTela;

Q_SIGNALS:
    void filtrado();           // after every query of the list
    void excluido(qint64 id);  // after a committed delete, once the user was told

protected:
    void formShow() final;

private:
    enum class Motivo { ServidorPerdido, SenhaRecusada, Outro };
    void marcaDesatualizada(Motivo motivo);
    void marcaDesatualizada(const std::exception_ptr& falha);
    // Why a failure leaves the rows old; nothing for a refusal, which read nothing.
    static std::optional<Motivo> motivoDe(const std::exception_ptr& falha);
    // The box of a showing whose reads the server did not answer (or refused its password).
    void naoAbriu(Motivo motivo, const std::exception& e);
    // The query just read: on its first row, no longer said to be old, its totals its rows'.
    void lido();
    // The connection is back: the list reads again, once nothing is over it.
    void leAoVoltar();
    // A showing's opening values of the filters (dates, boxes, choices, the text filter): no
    // read, so that every read after them finds them set.
    void preparaFiltros();
    void preparaPeriodo();
    // A showing's read of the rows; on the connection's return when the showing's did not go
    // through.
    void leAoMostrar();
    void mostraEntrada(ModoEntrada modoEntrada, qint64 id);
    // Where an action on a record is met, for its refusals' lines: "Excluir, id_cliente 12".
    QString ondeRegistro(const QString& acao, qint64 id) const;
    // A register's `recusaAlterar`/`recusaExcluir` asked of the record; its refusal told.
    bool permite(const std::function<std::optional<QString>(qint64)>& recusa, qint64 id,
                 const QString& acao);
    int filtroEscolhido() const;
    void aposGravar(ModoEntrada modo, const Registro& r);
    Registro linhaAtual() const;
    bool abreEntrada(ModoEntrada modo, const QString& permissao, const QString& semLinha);
    void atualizaTotais();
    void leAntes();  // ganchosTela.antesDeLer
    bool mostrado_ = false;
    bool repetindo_ = false;  // a query repeated, not asked for: an empty search is not told
    bool desatualizada_ = false;
    Motivo motivo_ = Motivo::Outro;
    bool mostraPorLer_ = false;  // the last showing's read has not gone through
    QString ordenaAoLer_;        // the column a period list's showing sorts its rows on
    bool aguardaVolta_ = false;  // a read on the connection's return waits for the windows over it
    int ultimo_ = 0;             // the period list's last query asked for
    size_t ordem_ = 0;
    bool descendente_ = false;
    QString condicaoAtual_;
    std::vector<std::pair<QString, db::Value>> parametrosAtuais_;

    const Definicao& def_;
    db::DataSet* ds_;
    TfDadosCadastro* entrada_;
    std::optional<QString> escolhido_;
    QHBoxLayout* botoes_;
    QVBoxLayout* layout_;
    QHBoxLayout* rodape_;
};

// A register's list opened from another screen to pick a row: one window per register, made on
// first use as a window of its own, shared by every screen that asks for it.
template <class Lista>
Lista& Janela(QWidget* dono) {
    static QPointer<Lista> lista;
    if (!lista) {
        lista = new Lista(dono);
        lista->setWindowFlags(lista->windowFlags() | Qt::Window);
    }
    return *lista;
}

}  // namespace cadastro

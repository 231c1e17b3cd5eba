#pragma once
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "core/Dominio.h"
#include "documents/Pagamentos.h"
#include "platform/db/Currency.h"

class QGridLayout;
class QWidget;
class TBitBtnZk;
class TComboBoxZk;
class TEditZk;
class TLabelZk;
namespace cadastro {
class ComboCadastro;
struct Substantivo;
}  // namespace cadastro
namespace db {
class DataSet;
}
namespace ui {
class DbGrid;
}

// The spacing every instalment plan asks: the number of instalments, due every N days or on a
// fixed day of each month ("Todo Dia", the caption of the days following the choice), and the
// grace days before the first.
struct EspacamentoPrazo {
    explicit EspacamentoPrazo(QWidget* dono);
    TEditZk* edNumeroParcelas;
    TComboBoxZk* cbNroTodoDia;
    TLabelZk* lbDias;
    TEditZk *edDias, *edCarencia;

    bool todoDia() const;
    // Chosen without the change's handlers.
    void troca(bool todoDia) const;
    // The caption follows; a fixed day outside 1..31 becomes 1.
    void cbNroTodoDiaChange() const;
    // A fixed day outside 1..31 left: said, and 1.
    void edDiasExit() const;
};

// The instalment plan every finishing form on credit shows below its totals: number, spacing,
// days, grace days, interest by the fixed-instalment formula, down payment, the instalment and
// the total with interest; the receivable group, subgroup and document type; the generated list
// the user may edit one by one. What a document already received before (a service order's
// advances) is financed no more but counted in the total with interest. A purchase's plan
// (`Tipo::pagar`) is of payables and bears no interest: its total is the net amount.
class BlocoPrazo : public QObject {
    Q_OBJECT
public:
    // The entry forms of receivable groups and subgroups, opened as "Novo_Fora" by the "new"
    // buttons after their permission; the buttons stay disabled while unset. Payables' are
    // always there.
    struct Ganchos {
        std::function<void()> novoGrupoContasReceber, novoSubgrupoContasReceber;
    };
    static Ganchos& ganchos();

    // What a kind says and proposes.
    struct Tipo {
        QString tituloParcela;      // the instalment editor's caption
        QString somaDiferente;      // the list plus down payment (plus advances) not the total
        QString semRestante;        // nothing left to finance after the down payment and advances
        bool tipoPrimeiro = false;  // the document type before the group in the tab order
        std::function<int()> maximoParcelas = [] { return 999; };  // the setting, read when checked
        QString rotuloNumero = QStringLiteral("Número de Parcelas");
        QString rotuloEspacamento = QStringLiteral("Número de Dias/Todo Dia");
        // Payables, neither interest nor its total shown, the instalments sharing the net
        // amount to the cent.
        bool pagar = false;
        QString entradaMaior =  // the down payment not below the net amount
            QStringLiteral("O valor da entrada deve ser menor que o valor total com descontos.");
        // Confirmar and "Alterar Parcela" disabled until a plan is generated.
        bool esperaPlano = true;
    };
    struct Padroes {
        int idTipoDocumento = 0, idGrupo = 0, idSubgrupo = 0;
        bool todoDia = false;
        int dias = 30;
    };

    // The controls are made on `dono`; `poe` lays them out.
    BlocoPrazo(QWidget* dono, const Tipo& tipo);
    // The plan's captioned fields through `campo`, `antesDaParcela` (captioned) after the down
    // payment, then the classification, the list and its buttons in `grade` from `linha` on.
    void poe(const std::function<void(const QString&, QWidget*)>& campo, QGridLayout* grade,
             int& linha, const QList<QPair<QString, QWidget*>>& antesDaParcela = {});
    // The same in two steps, for a form that lays the captioned fields out again between them:
    // the captioned fields, then the classification, the list and its buttons across the grid.
    void poeCampos(const std::function<void(const QString&, QWidget*)>& campo, QGridLayout* grade,
                   int& linha, const QList<QPair<QString, QWidget*>>& antesDaParcela = {});
    void poeLista(QGridLayout* grade, int& linha);
    // The fields in tab order, from `antes` to `depois`.
    void ordem(QWidget* antes, QWidget* depois);
    bool esperaPlano() const { return tipo_.esperaPlano; }

    db::DataSet* CdsParcelas;
    TEditZk* edNumeroParcelas;
    TComboBoxZk* cbNroTodoDia;
    TLabelZk* lbDias;
    TEditZk *edDias, *edCarencia, *edJuros, *edEntrada, *edValorParcela, *edValorTotalDescontoJuros;
    cadastro::ComboCadastro *cbTiposDocumentos, *cbGrupos, *cbSubgrupos;
    TBitBtnZk *btnNTipoDocumento, *btnNGrupo, *btnNSubgrupo;
    TBitBtnZk* btnGerarParcelas;
    ui::DbGrid* DBGParcelas;
    TBitBtnZk* btnAlterarParcela;

    // A new showing: the plan from the kind's settings, the amounts R$ 0,00, the list empty,
    // everything editable.
    void reinicia(const Padroes& p);
    // A finished document shown: inputs read-only, the buttons and the classification hidden,
    // the plan read from its header row (`tabela`, keyed `chave`, with the advances' column
    // `adiantamento` when it has one) and the list from its receivables or payables tagged
    // (modulo, id).
    void mostraGravado(const QString& tabela, const QString& chave, const QString& adiantamento,
                       dominio::Modulo modulo, qint64 id);

    // The instalment and the total with interest for `liquido` (the total after discounts)
    // of which `adiantamento` was already paid.
    void calcula(db::Currency liquido, db::Currency adiantamento = {});
    db::Currency entrada() const;
    int numero() const;
    // The number typed above the kind's maximum: said, focused, true.
    bool excedeMaximo();
    // The list for the plan, due from `inicio` plus the grace days, each row with `documento`;
    // false after a refusal shown.
    bool gera(db::Currency liquido, db::Currency adiantamento, const QDate& inicio,
              const QString& documento);
    // Before confirming: the down payment below `liquido`, the list plus the down payment plus
    // `adiantamento` the total with interest, no instalment of zero; the list's sum, or the
    // refusal for the form to tell.
    struct Conferido {
        db::Currency soma;
        QString recusa;  // empty: the plan adds up
    };
    Conferido confere(db::Currency liquido, db::Currency adiantamento = {});
    // The plan as the writer takes it, the total with interest less `adiantamento`.
    void plano(pagamento::PrazoPedido& p, db::Currency adiantamento = {}) const;
    void alteraParcela();

    void edNumeroParcelasExit();
    void cbNroTodoDiaChange();
    void edDiasExit();

    // After a plan input was left: the form recomputes.
    std::function<void()> mudou;

private:
    const EspacamentoPrazo espacamento_;
    const Tipo tipo_;
    QWidget* dono_;
    QList<QWidget*> classificacao_;
    qint64 auxIdGrupo_ = 0;
    void trocaEspacamento(bool todoDia);
    void AbreCdsTiposDocumentos();
    void AbreCdsGrupos();
    void AbreCdsSubgrupos();
    void btnNTipoDocumentoClick();
    void btnNGrupoClick();
    void btnNSubgrupoClick();
};

// The refusal of a plan whose instalments and down payment (and `adiantamento`, the advances)
// do not make the document's total with interest, the document named by its kind's noun ("da
// venda", "da ordem de serviços").
QString SomaParcelasDiferente(const cadastro::Substantivo& documento, bool adiantamento);

// The instalment of the fixed-instalment formula for `liquido` less the down payment and the
// advances in `n` instalments at `juros` percent, and the total with interest (advances, down
// payment and instalments), both to the cent; a plan without instalments finances nothing.
struct ValoresPlano {
    db::Currency parcela, totalJuros;
};
ValoresPlano CalculaPlano(db::Currency liquido, db::Currency entrada, db::Currency adiantamento,
                          const QString& juros, int n);

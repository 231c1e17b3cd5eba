#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/cadastro/uManutCadastro.h"
#include "platform/db/Connection.h"

struct AmbienteListas;
class QLabel;
class TfNovosLancamentos;
class TCheckBoxZk;
class TRadioButtonZk;

namespace finance {

class TfManutContas;
class TfExclusaoHistorico;
struct Pagamentos;

// Screens the entry and payment forms fill; a button whose screen is unset stays disabled.
struct GanchosContas {
    // The entry form of one instalment: "Novo" (key 0), "Alterar", "Consultar" or "Quitar",
    // over the list that asked (its dataset on that row).
    std::function<void(TfManutContas& lista, const QString& operacao, qint64 id)> dados;
    std::function<void(TfManutContas& lista)> quitaVarias;
};

// What tells the receivables list from the payables list beyond its register declaration.
struct LadoContas {
    QString palavra;                          // "receber": the word of every shared text
    QString permissao;                        // the list's permission group, "03.07"
    QString campoChave;                       // "ID_CONTA_RECEBER"
    QString campoPago;                        // "VALOR_RECEBIDO"
    QString campoDevido;                      // "VALOR_A_RECEBER": what is still owed as of today
    const char *rotuloPago, *objetoPago;      // "Contas Recebidas", "lbTotalRecebidas"
    const char *rotuloDevido, *objetoDevido;  // "Contas A Receber", "lbTotalAReceber"
    // The side's reversal of one instalment, in the caller's transaction.
    void (*excluirCancelar)(qint64 id, const QString& operacao, db::Connection& c);

    GanchosContas& (*ganchos)();
    // The several-instalments entry, made once per list.
    TfNovosLancamentos* (*novos)(QWidget* pai);
    // The deletion of one payment: the side's payments, the button and its permission.
    const Pagamentos& (*pagamentos)();
    const char *botaoPagamentos, *rotuloPagamentos;  // "btnExcluirPagamento"
    QString permissaoPagamentos;                     // "03.06.09"
    const char* umPagamento;                         // "um pagamento"

    // The list's declaration.
    db::DataSet& (*lista)();  // the rows the list shows
    core::NomeSql tabela, chave;
    const QString& (*consulta)();  // the select without a condition
    QString alias;                 // "rec"
    QString colunaUltimo;          // "data_ultimo_recebimento"
    QString rotuloUltimo;          // "Data do Último Recebimento"
    int larguraUltimo = 120;
    QString campoCodigo, campoNome;  // "CODIGO_CLIENTE", "NOME_CLIENTE"
    int larguraCodigo = 80;
    std::function<cadastro::FiltroCodigo()> filtroPessoa;
    QString nenhumLancamento, nenhumDocumento;  // the quick searches' "nothing found"
    QStringList botoesProprios;  // buttons of the side's own, hidden in the start-up reminder
    // The refusal of a delete, as a register's `recusaExcluir`; unset: anything may be deleted.
    std::function<std::optional<QString>(qint64 id)> recusaExcluir;
    bool AmbienteListas::*primeiroAcesso;
};

// The receivables or payables list's register declaration: columns, permissions, texts, the
// period on three dates with the status boxes and the person, the quick searches, the
// start-up reminder and the delete through the side's reversal.
cadastro::Definicao DefinicaoContas(const LadoContas& lado);

// The list of the instalments of receivables or payables: the five totals under the grid
// (settled or paid, still owed, cancelled, late and not yet due), rows coloured by status and
// lateness, and the buttons the two sides share: several new instalments, pay or receive one,
// several at once, and cancel.
class TfManutContas : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    TfManutContas(const cadastro::Definicao& definicao, const LadoContas& lado,
                  QWidget* parent = nullptr);

    TCheckBoxZk* const cbAbertos;
    TCheckBoxZk* const cbCancelados;
    TCheckBoxZk* const cbQuitados;
    TRadioButtonZk* const rbDataEmissao;
    TRadioButtonZk* const rbDataVencimento;
    TRadioButtonZk* const rbDataUltimo;  // the last payment's date
    TEditZk* const edDataInicial;
    TEditZk* const edDataFinal;
    TEditZk* const edLancamento;
    TBitBtnZk* const btnBLancamento;
    TEditZk* const edDocumento;
    TBitBtnZk* const btnBDocumento;
    // The supplier or customer of the period's row.
    TEditZk* const edCodPessoa;
    TEditZk* const edNomePessoa;
    TBitBtnZk* const btnBPessoa;

    QLabel *lbTotalPago, *lbTotalDevido, *lbTotalCanceladas, *lbTotalVencidas, *lbTotalAVencer;
    TBitBtnZk *btnNovoVarias, *btnQuitar, *btnQuitarVarias, *btnCancelar, *btnExcluirPagamentos;
    TfNovosLancamentos* const novos;
    TfExclusaoHistorico* const exclusaoPagamentos;

    // The five totals over the loaded rows; the current row stays current.
    void CalculaTotaisGrid();
    void btnCancelarClick();
    void btnQuitarClick();
    void btnExcluirPagamentosClick();

protected:
    // The buttons in their order: the shared ones, the side's own, the deletion of one payment.
    void ordenaBotoesContas(QWidget* proprio);
    // The text with the side's word in place of "%p".
    QString T(const char* texto) const;
    QString campoAtual(const QString& campo) const;

private:
    const LadoContas& lado_;
    db::DataSet* lista_;
};

// A side's list: its hooks, and the one list of the run, which the menu and the start-up
// reminder both show.
template <class Lista>
struct UmaLista {
    static GanchosContas& ganchos() {
        static GanchosContas g;
        return g;
    }
    static Lista& instancia(QWidget* pai = nullptr) {
        static QPointer<Lista> f;
        if (!f) f = new Lista(pai);
        return *f;
    }
};

}  // namespace finance

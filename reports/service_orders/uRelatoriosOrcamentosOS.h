#pragma once
#include <QObject>
#include <QString>

#include "platform/db/Currency.h"
#include "platform/db/DataSet.h"
#include "reports/road/PreparaImpressao.h"

namespace report {
class Report;
}

// The rows of one service-order quote for its printout: the quote with its customer and
// seller, and its product and service lines in entry order. They live only for one printout, so
// what the text pages rewrite in them never reaches the database.
class TDmRelatoriosOrcamentosOS {
public:
    db::DataSet CdsDadosOrcamentoOS, CdsProdutosOrcamentoOS, CdsServicosOrcamentoOS;
    // The quote alone; false when no row has the key.
    bool AbreOrcamento(qint64 IdOrcamentoOrdemServicos);
    void AbreLinhas(qint64 IdOrcamentoOrdemServicos);
    // The sum of quantity x unit price over a line dataset (each line at four places).
    static db::Currency Total(db::DataSet& linhas);
};

// The quote's money lines: products P, services S and the two discounts, "R" an amount and any
// other letter a percentage of its lines at four places; only the display rounds.
struct TotaisOrcamentoOS {
    db::Currency produtos, servicos, descontoProdutos, descontoServicos;
    bool comDesconto = false;
    db::Currency semDesconto() const { return produtos + servicos; }
    db::Currency comDescontos() const {
        return produtos + servicos - descontoProdutos - descontoServicos;
    }
};
TotaisOrcamentoOS CalculaTotaisOrcamentoOS(db::Currency P, db::Currency S, db::Currency descontoP,
                                           const QString& descrpp, db::Currency descontoS,
                                           const QString& descrps);

// The service-order quote printed for the customer in the size [ORCAMENTO_OS]
// TAMANHO_IMPRESSAO_ORC of configimp.INI names, always previewed; and the quote lists.
class TfRelatoriosOrcamentosOS : public QObject {
    Q_OBJECT
public:
    explicit TfRelatoriosOrcamentosOS(QObject* parent = nullptr);
    ~TfRelatoriosOrcamentosOS() override;

    // "S": each service line is followed by the service's own notes (pages and roll).
    QString ImprimirObservacoesServico;

    // Any size but "A4", "A5", "48", "40" and "8M" (case included) prints nothing, silently.
    void GeraOrcamentoOS(qint64 IdOrcamentoOrdemServicos);
    void GeraOrcamentoOSA4A5(qint64 IdOrcamentoOrdemServicos, const QString& Papel,
                             const QString& ImprimirSoCodigoNomeCliente);
    void GeraOrcamentoOS48(qint64 IdOrcamentoOrdemServicos,
                           const QString& ImprimirSoCodigoNomeCliente);
    void GeraOrcamentoOS40(qint64 IdOrcamentoOrdemServicos,
                           const QString& ImprimirSoCodigoNomeCliente);
    void GeraOrcamentoOS80mm(qint64 IdOrcamentoOrdemServicos,
                             const QString& ImprimirSoCodigoNomeCliente);

    // The customer block of a layout: the heading objects follow `MostrarCliente`; the details
    // show only when the setting does not restrict the quote to the code and name.
    static void MostrarClienteOrcamentoOS(report::Report& r, bool MostrarCliente,
                                          const QString& ImprimirSoCodigoNomeCliente);
    static void MostrarClienteOrcamentoOS48(report::Report& r, bool MostrarCliente,
                                            const QString& ImprimirSoCodigoNomeCliente);
    static void MostrarClienteOrcamentoOS40(report::Report& r, bool MostrarCliente,
                                            const QString& ImprimirSoCodigoNomeCliente);
    static void MostrarClienteOrcamentoOS80mm(report::Report& r, bool MostrarCliente,
                                              const QString& ImprimirSoCodigoNomeCliente);

private:
    void gera(qint64 id, int tamanho, const QString& soCodigoNome);
};

// The form, created on first use when start-up has not made it.
TfRelatoriosOrcamentosOS& RelatoriosOrcamentosOS();

// "Impressão de um Orçamento de Ordem de Serviços" of the reports menu: open quotes and quotes
// turned into an order print; cancelled ones are refused.
class TfPreparaImpressaoOrcamentoOS : public TfPreparaImpressao {
    Q_OBJECT
public:
    explicit TfPreparaImpressaoOrcamentoOS(QWidget* parent = nullptr);
};
void RegistraPreparaImpressaoOrcamentoOS();

// Binds the quote lists to their routine names and the prompt to its menu entry.
void RegistraRelatoriosOrcamentosOS();

#pragma once
#include <QObject>
#include <QString>
#include <array>

#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// The datasets of the service-order receipt and booklet. Nothing here writes: what the text
// receipts change in memory (accents, codes) is dropped when the datasets close.
class TdmRelatoriosOrdensServicos : public QObject {
    Q_OBJECT
public:
    explicit TdmRelatoriosOrdensServicos(QObject* parent = nullptr);

    db::DataSet* CdsDadosOrdemServicos;           // the order, customer, seller, card, account
    db::DataSet* CdsProdutosOrdemServicos;        // its products; aggregate TOTAL
    db::DataSet* CdsServicosOrdemServicos;        // its services; aggregate TOTAL
    db::DataSet* CdsAdiantamentos;                // its advances by date
    db::DataSet* CdsChequesOrdemServicos;         // cheques received when it was finished
    db::DataSet* CdsContasReceberOrdemServicos;   // its instalments
    db::DataSet* CdsConfiguracoesOrdensServicos;  // the three fixed notes and their flags
    db::DataSet* CdsCarne;                        // the booklet's instalments with the customer
};
TdmRelatoriosOrdensServicos& DmRelatoriosOrdensServicos();

// The service-order receipt in five sizes and the booklet of an order finished in instalments.
class TfRelatoriosOrdensServicos : public QObject {
    Q_OBJECT
public:
    explicit TfRelatoriosOrdensServicos(QObject* parent = nullptr);
    ~TfRelatoriosOrdensServicos() override;

    // "Menu": the next graphic receipt opens the preview even on a direct-print workstation;
    // the graphic sizes clear it after use.
    QString Operacao;

    // An empty `Papel` reads [ORDEM_SERVICOS] TAMANHO_IMPRESSAO_OS of configimp.INI; the size is
    // compared exactly and any other value prints nothing.
    void GeraComprovanteOrdemServico(qint64 id, bool Valores, bool DadosCliente, bool ObsFixas,
                                     bool ObsInternas, const QString& Papel);
    // Always previewed.
    void GeraCarne(qint64 IdOrdemServicos);
};
TfRelatoriosOrdensServicos& RelatoriosOrdensServicos();

// The total lines of a receipt. `tipo`: 'G' the A4/A5 page (E1, E2, E3, D1, D2, D3, D4), '8' the
// roll and '4'/'0' the 48/40-column pages (lbTotal1..7). A discount is "R" in reais, otherwise a
// percentage of its lines' total.
struct DadosTotaisOS {
    db::Currency produtos, servicos, valorTotal, adiantamento;
    db::Currency descontoP, descontoS;
    QString descrpp, descrps;
    bool aberta = false, comAdiantamento = false;
};
struct TotaisOS {
    std::array<QString, 7> linhas;
    bool comDesconto = false;
};
TotaisOS CalculaTotaisOrdemServico(const DadosTotaisOS& d, char tipo);

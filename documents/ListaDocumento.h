#pragma once
#include <QString>
#include <functional>

#include "core/cadastro/uManutCadastro.h"

class TfDadosDocumento;
class TCheckBoxZk;

namespace documento {
struct Satelites;
}

// The list of a document kind on a period (sales, consignment sales, sales quotes, service
// orders and their quotes, purchase orders): its boxes by state, a customer, a quick search by
// code; from here a document is started, continued (open only), looked at, cancelled, deleted,
// printed, duplicated and renumbered, the rows and totals read again after each. The kind is a
// declaration: its register, permissions, entry form and words.
class TfManutDocumento : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    // The satellites' screens; their buttons stay disabled while unset.
    struct Ganchos {
        std::function<void(TfManutDocumento&, qint64 id)> cancela, duplica;
        std::function<void(TfManutDocumento&, qint64 id, const QString& codigo)> alteraCodigo;
    };
    // The three from a kind's satellites, read at each click; a duplicate or a new code filters
    // the list again, a cancellation runs `aposCancelar` when given.
    static Ganchos GanchosDe(const documento::Satelites& (*satelites)(),
                             std::function<void(TfManutDocumento&)> aposCancelar = {});
    struct Declaracao {
        const cadastro::Definicao* definicao = nullptr;  // its `periodo` has the state boxes
        db::DataSet* lista = nullptr;
        // The document's total in the list: empty for one holding a line beyond the largest
        // value, so read as documents/Linhas.h marks it.
        QString campoTotal;
        QString nomeObjeto, nomeGrade;  // "fManutVendasConsignadas", "dbgVendasConsignadas"
        QString permissao;              // "03.15": ".02" continue, ".04" cancel, ...
        QString operacaoNova;           // the entry form's mode for a new one: "Nova"
        Ganchos* ganchos = nullptr;
        const std::function<void(qint64)>* imprime = nullptr;  // the entry form's print hook
        // "É necessário selecionar ..." per button; the refusals of continuing a converted or a
        // cancelled document and of cancelling a cancelled one.
        QString selecioneContinuar, selecioneCancelar, selecioneImprimir, selecioneDuplicar,
            selecioneAlterarCodigo, transformado, cancelado, jaCancelado;
        // Why a button is disabled while its screen is missing.
        QString semCancela, semImprime, semDuplica, semAlteraCodigo;
        QString letraTransformado = QStringLiteral("T");   // the state `transformado` refuses
        QString acaoAlteraCodigo = QStringLiteral(".08");  // the renumbering's permission
        QString impressoCancelado;  // set: a cancelled document is not printed, told so
    };

    TfManutDocumento(const Declaracao& d, TfDadosDocumento* dados, QWidget* parent);

    // An empty type filters by the period, the boxes and the customer; "BuscaRapida" (or
    // "BuscaRapidaCodigo") by the code, "BuscaRapidaCampo" by the kind's second quick search.
    using TfManutCadastro::Filtrar;
    void Filtrar(const QString& TipoFiltro);

    void btnContinuarClick();
    void btnCancelarClick();
    void btnImprimirClick();
    void btnDuplicarClick();
    void btnAlterarCodigoClick();

    TEditZk* const edDataInicial;
    TEditZk* const edDataFinal;
    TEditZk* const edCodCli;
    TEditZk* const edNomeCli;
    TEditZk* const edCodigo;
    ui::DbGrid* const dbgDocumentos;
    TBitBtnZk *btnContinuar, *btnCancelar, *btnImprimir, *btnDuplicar, *btnAlterarCodigo;
    TfDadosDocumento* const dadosDocumento;

protected:
    TCheckBoxZk* caixa(int i) const;

private:
    // The current document's key, after the permission; 0 (the message shown) when refused or
    // none.
    qint64 escolhida(const QString& acao, const QString& semLinha);
    void abre(const QString& operacao, qint64 id);
    QString situacaoAtual() const;
    Declaracao d_;
};

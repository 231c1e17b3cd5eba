#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

#include "reports/road/Parametros.h"

// The vocabulary between the menu and the reports: per dialog, each report key names one
// routine and the arguments it passes. The table is data; the report families register their
// routines by name at start-up, so a dialog reaches any family without including it.
namespace relatorio {

// The dialogs that run report keys, in the order of their class names (ChavesDialogos.cpp).
enum class Dialogo {
    Datas,
    DatasCliente,
    DatasVendedor,
    DatasFornecedor,
    DatasProduto,
    DatasCidade,
    DatasGrupoClientes,
    DatasGrupoProdutos,
    TelaGrupoProdutos,
    TelaSubgrupoProdutos,
    TelaGrupoClientes,
    TelaDocumento,
    TelaCliente,
    TelaMes,
    TelaCodigoVenda,
    DatasGrupoContasReceber,
    DatasSubgrupoContasReceber,
    DatasGrupoContasReceberCliente,
    DatasSubgrupoContasPagar,
    DatasGrupoContasPagarFornecedor,
    DatasGrupoFornecedores,
    DatasGrupoContasPagar,
    DatasTipoDocumento,
    DatasConta,
    DatasCartao,
    TelaDias,
    TelaGrupoServicos,
    DatasServico,
    TelaCodigoOrdemServicos,
    DatasCampoOS,
    DatasNomeCampoOS,
    DatasClienteCampoOS,
    DatasClienteNomeCampoOS,
    DatasGrupoServicos,
};
QString ClasseDialogo(Dialogo d);  // "TfDatasCliente"
std::optional<Dialogo> DialogoPorClasse(const QString& classe);
inline constexpr int kDialogos = int(Dialogo::DatasGrupoServicos) + 1;

// Column names and choices a routine splices into its query: only these literals ever reach SQL.
enum class OrdenadoPor {
    DataVencimento,   // "data_vencimento"
    DataEmissao,      // "data_emissao"
    Data,             // "data"
    Validade,         // "validade"
    PrazoEntrega,     // "prazo_entrega"
    DataFaturamento,  // "data_faturamento"
    BomPara,          // "BomPara" (cheques: the good-for date)
    DataCheque,       // "Data" (cheques: the issue date)
    DataBaixa,        // "DataBaixa" (cheques: the clearing date)
    DataFinalizacao,  // "data_finalizacao"
    Prazo,            // "prazo"
};
enum class DataPrazo { Data, Prazo };              // "data", "prazo"
enum class ValorQuantidade { Quantidade, Valor };  // "quantidade", "valor"
enum class Operacao { Entradas, Saidas };          // "EE", "SS"
QString texto(OrdenadoPor o);
QString texto(DataPrazo d);
QString texto(ValorQuantidade v);
QString texto(Operacao o);

// What one key passes to its routine, by the routine's parameter names. A letter is 0 when the
// routine takes none.
struct Argumentos {
    std::optional<OrdenadoPor> ordenadoPor;
    char situacao = 0;
    char formaPagamento = 0;
    char dc = 0;
    std::optional<Operacao> operacao;
    std::optional<ValorQuantidade> valorQuantidade;
    std::optional<DataPrazo> dataPrazo;
    std::optional<bool> comSaldoAnterior;
    bool passaChave = false;  // the routine's `Modulo` is the key itself
    QString chave;            // filled by the registry when passaChave is set
};

struct Chave {
    const char* chave;   // compared exactly, case included
    const char* rotina;  // "TfRelatoriosCaixa.GeraCaixaI"
    Argumentos argumentos;
};

using Rotina = std::function<void(const Parametros&, const Argumentos&)>;

// The whole table of a dialog, in its order.
std::span<const Chave> Chaves(Dialogo d);
// The row of the key (exact comparison); nullptr when the key is in no row.
const Chave* Resolve(Dialogo d, const QString& chave);

// A family binds a routine name of the table to its code; registering a name again replaces it.
void RegistraRotina(const QString& rotina, Rotina r);
void LimpaRotinas();  // tests
bool RotinaRegistrada(const QString& rotina);

// Runs the key's routine with the table's arguments. False, and nothing shown, for a key in no
// row or whose routine no family registered. Both runners read under the window that lets the
// clerk stop a long reading (db::WatchedWork); stopped, the routine ends showing nothing.
bool Executa(Dialogo d, const QString& chave, const Parametros& p);
// Runs a registered routine by its name, as a menu entry that calls it directly does. False when
// no family registered it.
bool ExecutaRotina(const QString& rotina, const Parametros& p = {}, const Argumentos& a = {});

// Keys whose routine is not registered yet: their menu entries stay disabled.
QStringList ChavesSemRotina(Dialogo d);
bool ChaveDisponivel(Dialogo d, const QString& chave);

}  // namespace relatorio

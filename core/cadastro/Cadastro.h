#pragma once
#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/Dominio.h"
#include "core/Identificadores.h"
#include "core/cadastro/Declaracao.h"
#include "core/cadastro/Disposicao.h"
#include "platform/db/Value.h"

struct AmbienteDecimais;
class QAbstractButton;
class QWidget;
class TEditZk;
struct AmbienteListas;

namespace db {
class Connection;
class DataSet;
class RowRef;
}  // namespace db

// A register (list form, entry form, data module) described as data. The list and entry forms,
// the filter, the save and the delete sequences are written once and read this description.
namespace cadastro {

class TfDadosCadastro;

enum class ModoLista { Manutencao, Busca };
// The registers open their entry forms as Novo, NovoFora, Alterar or Consultar.
using ModoEntrada = dominio::ModoEntrada;

// A record as the forms and the save see it: upper-case column names to values.
using Registro = QHash<QString, db::Value>;

// A grid column: the dataset field, its title and least width (0: as wide as the text needs).
struct Coluna {
    QString campo;
    QString titulo;
    int largura = 0;
    bool moeda = false;  // shown as money: "R$ 1.234,50"
};

// How the filter text becomes the condition's parameter.
enum class Parametro {
    Inteiro,        // a whole number; other text empties the filter edit and searches -1
    Contem,         // the text found anywhere, "%" and "_" as typed (core::PadraoContem)
    Exato,          // the text as typed
    Digitos,        // the digits of the text (compared through PROC_DIGITOS)
    Alfanumericos,  // the digits and letters of the text (through PROC_DIGITOS)
};

// A filter text as its condition's parameter; `limpa` is set when the text must be emptied.
db::Value ParametroFiltro(Parametro tipo, const QString& texto, bool& limpa);
// The condition as run: a Contem condition ends in its LIKE's pattern, and gets its ESCAPE.
QString CondicaoFiltro(const QString& condicao, Parametro tipo);

// One filter choice. The condition is program text with one parameter; the filter text only
// ever reaches it as that parameter.
struct Filtro {
    QString rotulo;    // the radio button's caption; a lone filter shows none
    QString condicao;  // "WHERE descricao LIKE :descricao"
    QString parametro;
    Parametro tipo = Parametro::Contem;
    bool ordenaNoBanco = false;  // appends " Order By " and the sorted column's field
    // The parameter worked out from the text in place of `tipo` (a code padded as stored).
    std::function<db::Value(const QString&)> valor;
    int tamanho = 0;  // "Filtrar" cuts a longer text to this many characters; 0: never
    QString nenhum;   // told when any fill leaves the list empty while this choice is checked
};

// One referring table of the delete's link check, counted in declaration order.
struct Vinculo {
    core::NomeSql tabela;
    QString singular;                     // " cliente"
    QString plural;                       // " clientes"
    std::optional<core::NomeSql> coluna;  // the referring column; unset: the register's key
};

// What the save does when the typed code was taken by another record in the meantime.
enum class CodigoEmUso {
    Renumera,  // the next free code, and the long message naming both
    Recusa,    // nothing written; the warning is shown
};

// A field chosen from another register's records (a drop-down list).
struct Lista {
    core::NomeSql tabela, chave, exibe;
    qint64 nenhum = 0;  // the key of the "none" entry, stored as NULL
    // F7 in the list: that register's entry form as "Novo_Fora"; empty where the form has none.
    std::function<void()> novo;
    bool semNenhum = false;  // no "none" entry: the first record is chosen, a choice required
    QString campoTexto;      // the list's field that mirrors the shown text ("NOME_BANCO")
    // Refusal when the chosen record was deleted meanwhile (tested by its key at the save).
    QString inexistente;
    QString botaoNovo;  // object name of a button beside the list that does what F7 does
    QString dicaNovo;   // its hint: "short|long"
    // The list offers only the records whose column of this name holds the key chosen in the
    // form's field of the same name (a subgroup within its group); refilled when that field is
    // left with another key.
    std::optional<core::NomeSql> dependeDe;
    bool mantemEscolha = false;  // the next new record starts with the choice of the last saved
    bool escolheNovo = false;    // F7 chooses the record it registered
    QString novoDiz;             // what the list's hint says of F7
};

// A field typed as another register's code, that record's name shown beside it; the field's
// column stores the record's key. "..." and F5 open that register's picker, "+" and F7 (when
// `novo` is set) its entry form as "Novo_Fora".
struct Referencia {
    core::NomeSql tabela, chave;  // "clientes", "id_cliente"; the code is the table's "codigo"
    QString sufixo;  // names the controls: edCod<sufixo>, edNome<sufixo>, btnB…, btnN…
    // The record of the typed code (upper-case columns, its name as "NOME"), or nothing with
    // the refusal: none has the code, or it may not be chosen. Asked on leaving the code and
    // again at the save.
    std::function<std::optional<Registro>(qint64 codigo, QString& recusa)> le;
    // The code chosen in the picker, or saved in the entry form.
    std::function<std::optional<QString>(TfDadosCadastro&)> busca, novo;
    // Columns of the chosen record shown read-only in the page's grid, four to a row from the
    // row after the code's: caption and column.
    std::vector<Opcao> exibe;
    QString dica;               // the code's hint: "Título|Digite o código ..."
    QString buscaDiz, novoDiz;  // what it says of F5 and F7
};

// A field shown (with its caption) only while another field holds one of the values; a hidden
// field is stored empty (NULL for a number, date or list).
struct Condicao {
    QString coluna;
    QStringList valores;
};

// An entry-form field bound to a table column: it fills the control, validates and writes back.
struct Campo {
    // Porcentagem: `casas` decimals and "%"; DataRequerida: the save still allows it empty.
    // TextoInteiro and Marca are for settings screens only.
    using Tipo = TipoCampo;
    core::NomeSql coluna;
    QString rotulo;
    Tipo tipo = Tipo::Texto;
    int tamanho = 50;
    bool caixaAlta = true;
    QString obrigatorio;   // the refusal when the trimmed text is empty; empty: optional
    QString dataInvalida;  // a date's refusal of text that is none; empty: the usual words
    // Asked on leaving the field when another record holds the same text; "Não" empties it.
    QString perguntaRepetido;
    // The repeat is only looked for among records with the same value in this field.
    std::optional<core::NomeSql> repetidoDentroDe;
    std::optional<Lista> lista;  // set: a drop-down of another register instead of an edit
    std::optional<Referencia> referencia;  // set: a code with its record's name beside it
    int casas = 2;
    std::vector<Opcao> opcoes;
    int opcaoPadrao = 0;  // the item of an empty or unknown value
    std::optional<Condicao> visivelSe;
    QString dica;  // the control's hint
    // A refusal of the value (empty: it passes), told at the save and, unless switched off, on
    // leaving the field. `id` is the key of the record shown (0 for a new one).
    std::function<QString(const db::Value& valor, qint64 id)> confere;
    bool confereAoSair = true;
    // Refused on leaving the field and again at the save when another record holds the same
    // text: the message, then the field emptied and focused.
    QString recusaRepetido;
    // Checked at the save right after the field's own checks, with the whole form's values: a
    // non-empty refusal stops the save with the focus here (a password typed twice).
    std::function<QString(const Registro&)> confereRegistro;
    bool gravado = true;  // false: a field of the form only, never written
    // Where the field stands (see Lugar). On the pages dates, amounts and texts of up to 10
    // characters keep their own width; longer texts share the row by their length.
    Lugar lugar;
    QString objeto;  // the control's object name; empty: made from the column
    // The decimals from this setting at each showing, in place of `casas` (cost, quantities).
    int AmbienteDecimais::*casasDe = nullptr;
    bool negativo = false;  // a Numero below zero is accepted
    // The text shown for a stored value (NULL for a new record) in place of the kind's own.
    std::function<QString(const db::Value&)> mostra;
    // A field others are worked out from: after the user leaves it with another value than the
    // form last showed, this works them out in the form (the price from the cost and margin).
    std::function<void(TfDadosCadastro&)> calcula;
    // A button beside the control (a barcode generated), enabled with the field.
    struct Botao {
        QString objeto, texto, dica;
        std::function<void(TfDadosCadastro&)> acao;
    };
    std::optional<Botao> botao;
};

// The user-visible code of a register: proposed as the table's maximum + 1, checked on leaving
// the edit and again inside the save.
struct Codigo {
    QString rotulo = QStringLiteral("Código");
    int tamanho = 9;
    QString obrigatorio;         // refusal of an empty code
    QString emUso;               // warning on leaving the edit with a taken code
    bool trocaEmAlterar = true;  // the warning also replaces the code in "Alterar"
    CodigoEmUso aoGravar = CodigoEmUso::Renumera;
    // A code of letters and digits, stored as typed (the form shapes it): compared as text, and
    // a code taken meanwhile is always refused, never renumbered.
    bool texto = false;
    // Set: the code's edit is the first field of this row of the pages, or in the page's grid,
    // not above them.
    Lugar lugar;
    // Shapes a text code as stored (right-aligned), on leaving the edit and at the save.
    std::function<QString(const QString&)> forma;
};

enum class Genero { Masculino, Feminino };

// The ways the lists word their screens: the office's small tables ("Manutenção de Bancos",
// "É necessário escolher o banco ...", "Confirma a exclusão desse banco ?"), the main registers
// ("Clientes", "Inclusão de Clientes", "É necessário selecionar o cliente ...", "Nenhum cliente
// foi selecionado. ...", "Confirma a exclusão deste cliente ?") and the lists of documents and
// entries, worded as the main registers but for the delete's request ("É necessário selecionar
// a venda que deseja excluir.").
enum class Estilo { Manutencao, Principal, Movimento };

// What a register's records are called. Its common texts are worded from it (see TextosDe): the
// titles capitalise each word but the short ones ("Grupos de Contas a Pagar"), the sentences
// start with a capital ("Grupo de clientes cadastrado com sucesso.").
struct Substantivo {
    QString singular;  // "banco", "grupo de clientes", "localização de estoque"
    QString plural;    // "bancos", "grupos de clientes", "localizações de estoque"
    Estilo estilo = Estilo::Manutencao;
    Genero genero = Genero::Masculino;
};

// The texts of a register. Templates name fields in braces: {DESCRICAO} is the saved value,
// {DESCRICAO:antigo} the value before a change, {CODIGO:digitado} the code as typed, {erro} the
// failure's message. A text left empty in a declaration with a `substantivo` is worded from it;
// the log lines and `campoLogAlterado` never are (empty: none).
struct Textos {
    QString tituloLista;
    QString tituloNovo, tituloAlterar, tituloConsultar;
    QString selecioneAlterar, selecioneConsultar, selecioneExcluir;
    QString confirmaExclusao;
    QString vinculadoInicio;  // "O banco não pode ser excluído pois está vinculado a "
    QString vinculadoFim;     // ". Excluindo ou alterando o(s) vínculo(s) o banco poderá ..."
    QString naoEncontrado;    // "Alterar"/"Consultar" of a record that is gone
    QString cadastrado;       // the status line after a new record
    QString cadastradoRenumerado;
    QString alterado;
    QString excluido;
    QString falhaCadastrar, falhaAlterar, falhaExcluir;
    QString logNovo;           // empty: none (the register's own hook writes it)
    QString logAlterado;       // when the watched field changed (or always, see below)
    QString logAlteradoIgual;  // when it did not; empty writes no line
    QString campoLogAlterado;  // the watched fields, "NOME,DATA"; empty: logAlterado always
    QString logExcluido;
};

// What the list does after a save of the entry form.
enum class AposGravar {
    Refiltra,  // re-runs the list's query with its filter
    Espelha,   // puts the saved values into the list's row, without a query
};

struct Permissoes {
    QString novo, alterar, consultar, excluir;  // empty: the action has no check
};

// ---- The period list: dated records (visits, cash rows, receivables) filtered above the grid.
// Every filter is program text with named parameters; what the user types only ever reaches
// the query as a parameter.

// A code typed in the filter with the name of its record beside it, looked up on leaving the
// edit; the button "..." and F5 open the other register's picker.
struct FiltroCodigo {
    QString rotulo;    // "Cliente"
    QString sufixo;    // names the controls: edCod<sufixo>, edNome<sufixo>, btnB<sufixo>
    QString condicao;  // "a.id_cliente = :id_cliente", added only while a code is typed
    QString parametro;
    // The key of the typed code (-1 when no record has it: the list comes back empty).
    std::function<qint64(qint64 codigo)> chave;
    std::function<QString(qint64 codigo)> nome;  // empty when no record has the code
    QString naoEncontrado;  // told on leaving the edit with a code of no record; empty: silent
    // The picker: the code chosen, or nothing. `dono` is the list form.
    std::function<std::optional<QString>(QWidget* dono)> busca;
    int tamanho = 6;
    int largura = 70;  // of the code's edit
    // Set: the field's kind declares its keys, hint, picker and what a change empties on the
    // controls made (in place of `busca` and a bare F5).
    std::function<void(TEditZk& codigo, QWidget* nome, QAbstractButton* busca)> liga;
};

// One row of the filter: the date range, optionally a code, and its own "Filtrar". Several rows
// are alternative ways to filter (by seller, by customer); the button pressed picks the row.
struct LinhaPeriodo {
    QString sufixo;  // names the controls: edDataInicial<sufixo>, btnFiltrar<sufixo>
    std::optional<FiltroCodigo> codigo;
};

// A check box that passes its letter while ticked and "Z" (a letter no row has) while not.
struct Caixa {
    QString rotulo;          // "Pendentes"
    QString objeto;          // "cbPendentes"
    QString letra;           // "P"
    bool noLembrete = true;  // ticked in the start-up reminder
};

// A choice among radio buttons: each adds its own condition (empty: none).
struct Escolha {
    QString rotulo;
    QString condicao;
    QString coluna;  // set: the date column the period compares while this choice is on
    QString objeto;  // the radio button's object name
};

// A search by one value that ignores the period and (unless `comCaixas`) the boxes ("Busca
// Rápida").
struct BuscaRapida {
    QString rotulo = QStringLiteral("Código");
    QString condicao;  // "a.codigo = :codigo"
    QString parametro;
    Parametro tipo = Parametro::Inteiro;
    QString nenhum;  // told when nothing is found
    int tamanho = 9;
    QString sufixo = QStringLiteral("Codigo");  // names the controls: edBusca<sufixo>, btnB<sufixo>
    // Set: a drop-down list cbBusca<sufixo> before the edit picks one of these conditions (all
    // on `parametro`); its items' texts come from `rotulos` at every showing, or from the list's
    // screen.
    std::function<QStringList()> rotulos;
    std::vector<QString> condicoes;
    bool caixaAlta = false;  // the typed text in upper case
    bool comCaixas = false;  // the state boxes still apply to the search
};

// A sum over the loaded rows, shown under the grid as the text and the amount.
struct Total {
    QString campo;   // "VALOR"
    QString rotulo;  // "Total:"
    QString objeto;  // the label's object name
};

// A column the database sorts on a title click; a second click on it reverses the direction.
struct OrdemBanco {
    QString campo;      // the grid's field
    QString expressao;  // the ORDER BY text; "{dir}" becomes ASC or DESC
};

// A row colour by the letter of a column.
struct CorSituacao {
    QString letra;
    QColor cor;
};

struct Periodo {
    QString coluna;  // the date column compared with the range: "a.data"
    enum class Inicio { Hoje, Ano } inicio = Inicio::Hoje;  // the range of each showing
    int diasAtras = 0;           // with Hoje: the range starts this many days before today
    QString dataInvalida;        // refusal of a date that is none; empty: the list just comes empty
    bool rotulosAoLado = false;  // captions beside the dates rather than above them
    bool mostrarTodos = false;   // a "Mostrar Todos" button beside the first row's "Filtrar"
    std::vector<LinhaPeriodo> linhas{LinhaPeriodo{}};
    QString colunaCaixas;  // "a.situacao", compared with the boxes' letters
    std::vector<Caixa> caixas;
    std::vector<Escolha> escolhas;
    QString tituloEscolhas;
    std::optional<BuscaRapida> busca;
    std::vector<BuscaRapida> maisBuscas;  // further searches under the first, each its own button
    std::vector<OrdemBanco> ordemBanco;   // set: the database sorts, first entry at each showing
    // The engine's plan for the list's query, a program literal: an index that gives the rows
    // in their order a packet at a time, which the engine's cost guess can pass over when the
    // index's figures are older than its rows.
    const char* plano = nullptr;
    QString colunaCor;  // the column the colours read
    std::vector<CorSituacao> cores;
    // The start-up reminder (`Modulo` "Inicializacao"): boxes as marked, these buttons hidden,
    // sorted by this column.
    QStringList ocultosNoLembrete;
    QString ordemLembrete;
    size_t escolhaInicial = 0;              // the choice ticked when the controls are set
    std::optional<size_t> escolhaLembrete;  // the choice the start-up reminder ticks
    // Set: the controls are set (range, codes, boxes, choice, quick search, first sort) only
    // while this flag of the settings cache is on, at the first showing since start-up, which
    // clears it; later showings keep what the user left and repeat the last query.
    bool AmbienteListas::*primeiroAcesso = nullptr;
};

struct Definicao;
class TfManutCadastro;

// The register's own checks and extra writes, for registers that go beyond the pattern.
struct Ganchos {
    // Before the entry form opens for a change or the delete starts: nothing lets it go on; a
    // text stops it, told and logged by the list with the record's key (an empty one stops it
    // without a word).
    std::function<std::optional<QString>(qint64 id)> recusaAlterar, recusaExcluir;
    // What the delete undoes beyond the record (a payment and the cheque that made it), said
    // before the list's question; empty: nothing to say.
    std::function<QString(qint64 id)> avisoExclusao;
    // Extra validation of a save after the declared ones: false stops it.
    std::function<bool(const Registro&, ModoEntrada, qint64 id)> valida;
    // Inside the save's transaction, after the row was written.
    std::function<void(const Registro&, ModoEntrada, qint64 id, db::Connection&)> aposEscrever;
    // Inside the delete's transaction, before the row is deleted.
    std::function<void(qint64 id, db::Connection&)> antesDeExcluir;
    // Defaults of a cleared entry form.
    std::function<void(Registro&)> valoresIniciais;
    // Whether the list reads every record when shown; false keeps the rows it holds (none at
    // the first showing) until the user filters. Unset: always.
    std::function<bool()> preencheAoMostrar;
    // Shapes the values inside the save's transaction, just before they are written.
    std::function<void(Registro&, ModoEntrada)> antesDeGravar;
    // Inside the save's transaction, after the code policy, just before the row is written,
    // with the key of the row changed: throws to refuse (a rule read under the row's lock).
    std::function<void(const Registro&, ModoEntrada, qint64 id, db::Connection&)> antesDeEscrever;
    // After every save that reached the database, written or not, once the user was told.
    std::function<void()> aposTentarGravar;
    // After a committed delete, once the user was told.
    std::function<void(qint64 id)> aposExcluir;
    // Each showing of the list, before its first fill and after it: the register's own
    // controls set for the mode (the columns shown, the filter choice a setting asks for).
    std::function<void(TfManutCadastro&)> antesDePreencher, aposPreencher;
    // A condition every query of the list adds as the list now stands ("ativo = 'A'" in a
    // picker); empty: none.
    std::function<QString(const TfManutCadastro&)> condicaoLista;
    // The values of the named parameters that condition uses (the account chosen above the
    // list), so that nothing chosen or typed is ever spliced into it.
    std::function<std::vector<std::pair<QString, db::Value>>(const TfManutCadastro&)>
        parametrosLista;
    // Inside the delete's transaction in place of the plain DELETE of the key (a row whose
    // removal recomputes a balance).
    std::function<void(qint64 id, db::Connection&)> exclui;
    // The delete's log line from the row as listed, in place of `logExcluido` (dates and
    // amounts in the user's form); empty: none (the delete writes its own).
    std::function<QString(const TfManutCadastro&, const Registro&)> logExclusao;
};

// The switches of the list's behaviour, declared together as `.lista = {...}`.
struct OpcoesLista {
    // false: the list has no "Novo" (its rows are written elsewhere), however its showing went.
    bool temNovo = true;
    bool temAlterar = true;  // false: the list has no "Alterar" (rows are only added or removed)
    bool temConsultar = false;
    bool temSelecionar = false;
    bool soConsulta = false;  // a lookup that only shows: no buttons for records
    // false: the delete button acts at once, without `confirmaExclusao` (a reversal of its own).
    bool perguntaAoExcluir = true;
    bool filtroVazioListaTudo = true;      // false: an empty filter text does nothing
    bool mantemTextoFiltro = false;        // each showing keeps the filter text the user left
    bool mantemFiltroEscolhido = false;    // each showing keeps the filter choice the user left
    bool mostrarTodosLimpaFiltro = false;  // "Mostrar Todos" also empties the filter text
    bool filtrosAoLado = false;  // the filter choices beside the filter text instead of above it
    bool recarregaAposFalha = false;  // a failed save or delete reads the list again
    // The table's status column: "Alterar" and "Excluir" first read it for the chosen row, and a
    // list that shows it stale (another workstation acted) is read again before they go on.
    core::NomeSql colunaSituacao;
    // After a save or a delete the list is filled again as it last was (every record, or as
    // filtered) instead of by the text now in the filter edit.
    bool repetePreenchimento = false;
};

struct Definicao {
    core::NomeSql tabela;
    core::NomeSql chave;
    // Keys from MAX(chave) + 1, or from this named counter of `controle` when set.
    QString contadorChave;
    std::optional<Codigo> codigo;
    std::vector<Campo> campos;
    // Columns the save also writes, from the entry form's record, for forms laid out by hand.
    std::vector<core::NomeSql> colunasExtras;

    QString consulta;  // the list's select, ending in a blank
    std::vector<Filtro> filtros;
    int filtroPadrao = 0;
    std::vector<Coluna> colunas;
    QString colunaOrdemInicial;
    QString colunaSituacao;  // rows whose column holds one of these letters are drawn red
    QStringList situacoesVermelhas{QStringLiteral("I"), QStringLiteral("B")};

    Permissoes permissoes;
    QString rotuloNovo = QStringLiteral("Novo");  // the list's new-record button
    QString rotuloExcluir = QStringLiteral("Excluir");
    int colunasEntrada = 1;         // the entry form's fields in this many columns (memos below)
    Registro valoresNovos;          // columns a new record gets with a fixed value ("SALDO" = 0)
    std::vector<Vinculo> vinculos;  // counted where `chave` equals the record's key
    AposGravar aposGravar = AposGravar::Refiltra;
    int intervaloStatus = 2500;

    // Callers that receive the chosen code (picker) or the new one (Novo_Fora), by caller key.
    QStringList chavesBusca;
    QStringList chavesNovoFora;

    std::optional<Substantivo> substantivo;  // unset: only the texts declared
    Textos textos;
    Ganchos ganchos;

    // The save checks the fields in this order (upper-case columns); empty: as declared.
    // "HORA:confere" puts the field's `confere` (or its code's lookup) at that place instead of
    // right after its emptiness: a late check of a field whose emptiness is told early.
    QStringList ordemValidacao;
    std::vector<Total> totais;  // under the grid, of the rows the list holds

    // Set: the list filters by period, codes, boxes and choices instead of a typed text.
    std::optional<Periodo> periodo;
    OpcoesLista lista;
};

// The save refused a code another record took meanwhile (policy Recusa); what() is the warning.
class CodigoRecusado : public std::runtime_error {
public:
    explicit CodigoRecusado(const QString& aviso) : std::runtime_error(aviso.toStdString()) {}
};

// A change refused because another workstation saved the record after this one read it: writing
// the older copy would silently undo that save. Its text is the user's.
class RegistroAlterado : public std::runtime_error {
public:
    explicit RegistroAlterado(const QString& aviso) : std::runtime_error(aviso.toStdString()) {}
};

// The result of a save.
struct Gravado {
    qint64 id = 0;
    std::optional<qint64> codigoDigitado;  // set when the code was renumbered
};

// Fills a template's braces from the records; unknown names become empty.
QString Preenche(const QString& modelo, const Registro& novo, const Registro& antigo = {},
                 const QString& erro = {});

// The texts the register shows: each one declared, else the one worded from its `substantivo`
// where the register has what the text is for (an entry form made from `campos`, "Alterar",
// "Consultar", the delete's question, links, a code renumbered on a clash); empty otherwise.
Textos TextosDe(const Definicao& d);

// The link text of the delete: "1 cheque recebido, 2 fornecedores"; empty when nothing refers.
QString PreExclusao(const Definicao& d, qint64 id, db::Connection& c);

// Writes the record inside the caller's transaction: serialises with every other workstation
// saving to the same table, applies the code policy, takes the key, inserts or updates, runs
// the register's extra writes. Throws on failure; the caller rolls back. `id` is the key of
// the record changed; `lido`, the record as the form read it (upper-case names): a change is
// refused with RegistroAlterado when a column it writes no longer holds what was read.
Gravado Grava(const Definicao& d, Registro& valores, ModoEntrada modo, qint64 id, db::Connection& c,
              const Registro* lido = nullptr);

// Whether the row (the one whose key is `chave`; without one, the table's single row) still
// holds what was read in each of `colunas` that `lido` has (upper-case names), read under the
// row's lock so that nobody changes it before the caller's transaction ends; nothing when the
// row is gone. A save from a copy read earlier checks it first: writing that copy over another
// workstation's save would silently undo it.
std::optional<bool> ComoLido(core::NomeSql tabela,
                             std::optional<std::pair<core::NomeSql, qint64>> chave,
                             const QStringList& colunas, const Registro& lido, db::Connection& c);

// The log line of a committed save: `logNovo` for a new record; for a change `logAlterado` when
// the watched field differs from `antigo` (or always), else `logAlteradoIgual`.
void GeraLogGravado(const Definicao& d, bool novo, const Registro& valores, const Registro& antigo);

// Holds the table's marker row of `controle` until the caller's transaction ends: every other
// workstation writing to the table through it waits until then (keys and codes taken as MAX + 1
// stay unique).
void TravaTabela(core::NomeSql tabela, db::Connection& c);
// The same by the table's name as text: the name is only the marker's value, never SQL.
void TravaTabelaPorNome(const QString& tabela, db::Connection& c);

// Deletes the record inside the caller's transaction, with the register's extra deletes first.
void Exclui(const Definicao& d, qint64 id, db::Connection& c);

// The data module of a register: the list's rows, readied from the declaration.
class TDmCadastro : public QObject {
    Q_OBJECT
public:
    explicit TDmCadastro(const Definicao& d, QObject* parent = nullptr);
    db::DataSet* const lista;
};

// Readies the register's list dataset: its key, the column titles as labels, and the query's
// own order restored before every open (the grid sorts again after).
void PreparaLista(const Definicao& d, db::DataSet& lista);

// Every column of the record whose user code is `codigo` (upper-case names); nothing when no
// record has it. Other modules check a typed code with it.
std::optional<Registro> RegistroPorCodigo(const Definicao& d, qint64 codigo);

// Whether the engine refused a statement because a foreign key still refers to the row.
bool EhVinculoRecusado(const std::exception& e);

}  // namespace cadastro

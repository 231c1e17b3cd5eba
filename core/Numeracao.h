#pragma once
#include <QString>
#include <chrono>
#include <optional>
#include <span>

#include "core/Identificadores.h"
#include "platform/db/Connection.h"

// Every marker and counter row of `controle` that a writer holds until its transaction ends,
// in one table (Numeracao.cpp) with its rank: the order every transaction takes them in. Two
// workstations that both follow it never wait on each other in a circle.
namespace numeracao {

enum class Marcador {
    Cadastro,          // TRAVA_<TABELA> of any register or settings table, by the table's name
    ContadorCadastro,  // a register's key counter (Definicao::contadorChave) not listed below
    Kits,
    Vendas,
    ItemVenda,
    MovEstoque,
    Comissoes,
    Caixa,
    ContasReceber,
    ContasPagar,
    ChequesRecebidos,
    LancamentosCartoes,
    ChequesEmitidos,
    LancamentosContas,
    RecibosClientes,
    Log,
};

enum class Tipo {
    Bloqueio,       // held only: the caller checks codes or draws keys itself
    ChaveSobTrava,  // held, then MAX + 1 of its table's key
    Contador,       // the row's value is the next key (compare-and-set)
};

// How the row is held: read WITH LOCK (registers, keys) or incremented (finance numbering).
// Both block every other workstation taking it until the commit; databases in use keep the
// way each row has always been taken.
enum class Retencao { Leitura, Incremento };

struct Entrada {
    Marcador marcador;
    const char* linha;  // the `controle` row; empty where the caller's table names it
    const char* guarda;
    Tipo tipo;
    Retencao retencao;
    int ordem;
    const char* tabela;  // the key drawn by ProximoId(Marcador, ...), for ChaveSobTrava
    const char* coluna;
};

std::span<const Entrada> Tabela();
const Entrada& Descricao(Marcador m);

// Holds the marker until the caller's transaction ends. Outside a transaction the row is only
// touched, nothing is held.
void Trava(Marcador m, db::Connection& c = db::Connection::instance());
// The marker of a table by its name (TRAVA_<TABELA>): a listed one when the table has one,
// otherwise the register rank. The name is only the row's value, never SQL.
void TravaTabela(const QString& tabela, db::Connection& c = db::Connection::instance());
// A numbering marker of the finance writers by its name (TRAVA_<NOME>); it must be listed.
void TravaNumeracao(const QString& nome, db::Connection& c = db::Connection::instance());

// MAX + 1 of the marker's own table and column, or of the given ones, under the marker while
// in a transaction (consecutive calls in one see its own inserts).
qint64 ProximoId(Marcador m, db::Connection& c = db::Connection::instance());
qint64 ProximoId(Marcador m, core::NomeSql tabela, core::NomeSql coluna,
                 db::Connection& c = db::Connection::instance());

// The next value of a counter, created with 1 when absent. Two workstations never get the
// same value: the write only succeeds while the row still holds the value read.
qint64 ProximoValor(Marcador contador, db::Connection& c = db::Connection::instance());
// The same by the row's name (stored upper-cased); one not listed has the register rank.
qint64 ProximoValor(const QString& campo, db::Connection& c = db::Connection::instance());

// When the connection's current transaction got its first marker: every marker it takes is held
// from then until it ends. Nothing outside a transaction or before its first marker.
std::optional<std::chrono::steady_clock::time_point> InicioDasTravas(
    db::Connection& c = db::Connection::instance());

// A marker taken after one of higher rank in the same transaction is a programming error.
// Recusa throws std::logic_error before the row is touched (tests and debug builds); Avisa
// logs it and goes on (release builds: a sale at the counter is not refused for it).
enum class Verificacao { Avisa, Recusa };
void DefineVerificacao(Verificacao v);

}  // namespace numeracao

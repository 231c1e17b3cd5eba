#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <utility>

#include "core/Identificadores.h"
#include "core/Recusa.h"
#include "core/cadastro/Copia.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// What the received and issued cheques share: the entry form's modes, the checks of what was
// typed, the status read under the row's lock and the refusals of an action on a cheque whose
// status forbids it.
namespace cheque {

enum class Operacao { Novo, Alterar, Baixar };

// The field a refusal is about, so the form can put the focus there. Situacao: the cheque
// changed on another workstation (or is gone); the form closes and its list filters again.
enum class Campo {
    Codigo,
    BomPara,
    Valor,
    Banco,
    Conta,
    Cliente,
    Vendedor,
    Fornecedor,
    Comissao,
    DataBaixa,
    Situacao
};

class Recusa : public core::Recusa {
public:
    Recusa(const QString& texto, Campo campo) : core::Recusa(texto), campo(campo) {}
    Campo campo;
};

// What both entry forms type.
struct Digitado {
    qint64 codigo = 0;  // 0: left empty
    QDate data, bomPara;
    QDate dataBaixa;  // invalid: not cleared
    db::Currency valor;
    QString documento, numero, observacoes;
    // A change or clearing: the cheque as the form showed it.
    std::optional<cadastro::Registro> lido;
};

// Whether the save clears the cheque: always in "Baixar", with a date typed otherwise.
inline bool Baixa(Operacao op, const Digitado& d) {
    return op == Operacao::Baixar || d.dataBaixa.isValid();
}

// The checks every save starts with, in the order the user is told them: code, bom para, value.
void ConfereInicio(const Digitado& d);
// "Baixar" without a clearing date.
void ConfereBaixa(Operacao op, const Digitado& d);

// The actions the list refuses by status.
enum class Acao { Alterar, Baixar, Voltou };

// The refusal of the action on a cheque in this status ("A", "B", "C", "V"); empty when allowed.
QString RecusaSituacao(Acao acao, const QString& situacao);

// The row's status and code, read holding the row until the transaction ends: another
// workstation that cleared or cancelled it meanwhile has committed by then, and what is read is
// current. Throws a Recusa (Situacao) when the row is gone.
struct Atual {
    QString situacao;
    qint64 codigo = 0;
};
Atual LeTravado(core::NomeSql tabela, core::NomeSql chave, qint64 id, db::Connection& c);
// The refusal "Cheque Voltou" meets in the cheque as last committed (gone, cancelled, cleared),
// thrown; read without holding the row, so a reversal checks it before it takes what the cheque
// paid, and again when that was undone meanwhile at another workstation.
void ConfereVoltou(core::NomeSql tabela, core::NomeSql chave, qint64 id, db::Connection& c);
// A change or clearing from the copy the form showed (`d.lido`) is refused with
// cadastro::RegistroAlterado when another workstation changed one of `colunas` since; `tipo` is
// "recebido" or "emitido".
void ConfereLido(core::NomeSql tabela, core::NomeSql chave, qint64 id, const Digitado& d,
                 const QStringList& colunas, const QString& tipo, db::Connection& c);

// Refuses, in the caller's transaction, a code another cheque of the table holds; the caller
// holds the table's numbering first, so a code saved meanwhile elsewhere is seen.
void ConfereCodigo(core::NomeSql tabela, core::NomeSql chave, qint64 codigo, qint64 id,
                   const QString& emUso, db::Connection& c);

// "Cheque Voltou": the row held, its status checked, set to "V", the log line written, all in
// the caller's transaction. Returns the status and code it had: a cleared one ("B") is the
// caller's to undo the clearing of (its money rows first read with
// finance::DinheiroDosLancamentos).
Atual MarcaVoltou(core::NomeSql tabela, core::NomeSql chave, qint64 id, const QString& log,
                  db::Connection& c);
// The clearing date of a returned cheque emptied, with the log line `log`; its money rows are
// the kind's.
void DesfazBaixa(core::NomeSql tabela, core::NomeSql chave, qint64 id, const QString& log,
                 db::Connection& c);
// The one sentence a cleared cheque's return tells: its clearing undone, with `dinheiro`, then
// what the return did besides (`depois`, a sentence of its own made a clause of this one).
QString BaixaDesfeita(const QString& dinheiro, const QString& depois);

// The log line of a save: "<inicio> código:N" or "<inicio> código antigo:N, novo código:M".
QString TextoLog(const QString& inicio, qint64 antigo, qint64 novo, const QString& separador,
                 const QString& fim = {});

// A list's dataset: the key, the shared titles ("Cód.Cheque", the dates, "Valor" as money,
// "Documento", "Situação") and the kind's own, read 100 rows at a time in the query's order.
db::DataSet* NovaLista(const QString& chave,
                       std::initializer_list<std::pair<QString, QString>> rotulos);

// The cheque list of a payment being typed: `aPagar` (the total less the down payment), the sum
// already listed, the number of cheques asked and listed. While fewer are listed, the value
// proposed for each one still to come (0 when nothing is left to share); the remainder is
// negative when more than the total was listed.
struct Falta {
    bool incluir = false;
    db::Currency proposta, restante;
};
Falta Proposta(db::Currency aPagar, db::Currency listado, int numero, int listados);

}  // namespace cheque

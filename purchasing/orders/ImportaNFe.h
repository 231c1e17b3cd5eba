#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/Recusa.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

// A supplier's NF-e XML file as a new open purchase order: the file read in one pass (outside
// input: no DOCTYPE, bounded size and depth, the invoice's elements in the NF-e namespace, its
// access key and numbers checked before any use), then the supplier found or created, the
// order, the products found or created and one item per invoice item, in the caller's
// transaction. Every refusal is a core::Recusa whose text a clerk understands.
namespace nfe {

constexpr qint64 kTamanhoMaximo = 5 * 1024 * 1024;  // bytes
constexpr int kProfundidadeMaxima = 24;             // nested elements

struct Item {
    QString codigo;  // cProd, as in the file
    QString descricao, barras, unidade, ncm;
    db::Currency quantidade, unitario, frete, desconto;
    std::optional<db::Currency> valorProduto;  // vProd, when the file has it
};

struct Nota {
    QString numero;  // nNF
    QDate data;      // invalid when the file has neither date
    QString cnpj, cpf, razao, fantasia, inscricao;
    QString logradouro, numeroEndereco, bairro, municipio, uf, cep, fone;
    std::vector<Item> itens;
};

// Throws core::Recusa with the reason.
Nota Le(const QByteArray& xml);
// The file, its size checked before it is read.
QByteArray LeArquivo(const QString& caminho);

// The purchase-order settings the import reads at every click.
struct Configuracao {
    db::Currency margem;  // of a new product, in percent of its price
    QString campoIgual;   // "C" code, "D" description, otherwise both
};
Configuracao LeConfiguracao(db::Connection& c = db::Connection::instance());

struct Resultado {
    qint64 idPedido = 0, codigo = 0;
    QString observacoes;  // "O código do pedido gerado é:..." and the notes of new products
};
// A line the order cannot hold as the invoice has it: its quantity has more decimals than the
// order's lines keep, or its unit cost (freight and discount shared out) more than the cost's;
// what the line is worth on the invoice and in the order, each to the cent.
struct Arredondado {
    int item = 0;  // from 1, in the invoice's order
    QString descricao;
    db::Currency quantidade, quantidadeGravada;
    db::Currency valorNota, valorPedido;
};
// The lines Importa would round, read before anything is written; core::Recusa for an item
// whose quantity rounds to zero.
std::vector<Arredondado> Arredondamentos(const Nota& nota);
// The clerk's question over them: each line, the total difference, and whether to import.
QString PerguntaArredondamentos(const std::vector<Arredondado>& linhas);

// An order of the invoice's supplier that carries its number and was not cancelled: what an
// earlier import of the same NF-e made (or the invoice typed by hand).
struct PedidoDaNota {
    qint64 idPedido = 0, codigo = 0;
    QString situacao;  // "A" open, "R" received
    QString fornecedor;
};
// None for an invoice without a number or whose issuer is no registered supplier.
std::vector<PedidoDaNota> PedidosDaNota(const Nota& nota,
                                        db::Connection& c = db::Connection::instance());
// The clerk's question over them, naming each order.
QString PerguntaRepetida(const Nota& nota, const std::vector<PedidoDaNota>& pedidos);

// Told after each item written with how many are done; false gives the import up (it then
// throws Cancelada, and the caller's rollback leaves nothing written).
using Progresso = std::function<bool(qsizetype feitos, qsizetype total)>;
struct Cancelada : core::Recusa {
    Cancelada();
};

// In the caller's transaction; throws core::Recusa, or what the database refused. `aceitos`:
// the orders of PedidosDaNota the clerk chose to import again over; another found under the
// suppliers' lock (another workstation imported the invoice meanwhile) refuses the import.
Resultado Importa(const Nota& nota, const Configuracao& cfg,
                  db::Connection& c = db::Connection::instance(), const Progresso& progresso = {},
                  const std::vector<PedidoDaNota>& aceitos = {});

}  // namespace nfe

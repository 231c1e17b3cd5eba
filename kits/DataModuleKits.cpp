/*
 * Reads and writes kits and their product and service lines, and holds the shared datasets that
 * show them. Both kinds of line go through the same code: a LinhasKit tells it which table, item
 * key, price column and dataset to use. The static writers work on the caller's connection, so a
 * line, its total and the header can commit together. AtualizaValoresKit opens its own
 * transaction, reprices both kinds, sums the stored total from the result and then refreshes the
 * kit's row in the list.
 */
#include "kits/DataModuleKits.h"

#include <vector>

#include "core/Identificadores.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/usuarios/Log.h"
#include "documents/Kit.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using namespace cadastro;

namespace {

using T = db::Value::Type;

// The line datasets share their shape: the line, the item's code, description and unit, and
// the line's total.
void preparaLinhas(db::DataSet& l, const LinhasKit& linhas) {
    const documento::Definicao& k = linhas.documento();
    // The outer join keeps a line whose item row no longer exists; it then shows without code,
    // description and unit. The item key has the same column name in both tables, so %2 serves
    // both sides of the join.
    l.setCommandText(QStringLiteral("SELECT l.%1, l.%2, l.quantidade, l.valor_unitario, l.id_kit, "
                                    "i.codigo, i.descricao, i.unidade FROM %3 l LEFT OUTER JOIN "
                                    "%4 i ON (l.%2 = i.%2) WHERE l.id_kit = :id_kit ORDER BY l.%1")
                         .arg(k.chaveLinha.texto(), k.chaveItem.texto(), k.tabelaLinhas.texto(),
                              k.tabelaItens.texto()));
    l.setKeyFields({k.chaveLinha.texto().toUpper()});
    l.setLabels({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                 {QStringLiteral("UNIDADE"), QStringLiteral("Unidade")},
                 {QStringLiteral("VALOR_UNITARIO"), QStringLiteral("Valor Unitário")},
                 {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade")}});
    l.def(QStringLiteral("VALOR_UNITARIO")).currency = true;
    // Worked out per row from the two stored columns: a quantity of 3 at 10.00 shows 30.00.
    // Nothing is written for it.
    l.addCalculated(
         QStringLiteral("VALOR_TOTAL"), T::Currency, QStringLiteral("Valor Total"),
         [](const db::RowRef& r) {
             return db::Value(db::Currency::mul(r[QStringLiteral("VALOR_UNITARIO")].toCurrency(),
                                                r[QStringLiteral("QUANTIDADE")].toCurrency()));
         })
        .currency = true;
    // A changed setting shows at the next opening of the lines.
    l.setBeforeOpen([f = linhas.formatoQuantidade](db::DataSet& d) {
        // What is captured is a pointer to the member, not its text, so the format is read from
        // AmbDecimais() at each opening.
        d.def(QStringLiteral("QUANTIDADE")).displayFormat = AmbDecimais().*f;
    });
}

}  // namespace

// "pvenda" is the column of the product table that repreca copies into the lines. The definition
// is kept as a function and called when needed.
const LinhasKit kProdutosKit{documento::ProdutosKit, "pvenda", &TdmKits::CdsProdutosKits,
                             &AmbienteDecimais::AMB_ProdutoQuantidadeDisplayFormat,
                             "Nenhum produto selecionado para excluir nesse kit"};
// For services the price comes from the column "valor" instead.
const LinhasKit kServicosKit{documento::ServicosKit, "valor", &TdmKits::CdsServicosKits,
                             &AmbienteDecimais::AMB_ServicoQuantidadeDisplayFormat,
                             "Nenhum serviço selecionado para excluir nesse kit "};

// A letter other than P, S or 2 gives an empty text.
QString TipoKitExtenso(const QString& tipo) {
    if (tipo == QLatin1String("P")) return QStringLiteral("PRODUTOS");
    if (tipo == QLatin1String("S")) return QStringLiteral("SERVIÇOS");
    if (tipo == QLatin1String("2")) return QStringLiteral("PRODUTOS E SERVIÇOS");
    return {};
}

TdmKits::TdmKits(QObject* parent)
    : QObject(parent),
      CdsKits(new db::DataSet(this)),
      CdsProdutosKits(new db::DataSet(this)),
      CdsServicosKits(new db::DataSet(this)) {
    PreparaLista(DefinicaoKits(), *CdsKits);
    CdsKits->def(QStringLiteral("VALOR_TOTAL")).currency = true;
    // dados() resolves the member pointer on this object, so the datasets must already be created,
    // as the initializer list does.
    for (const LinhasKit* k : {&kProdutosKit, &kServicosKit}) preparaLinhas(*dados(*k), *k);
}

TdmKits& DmKits() {
    // Built at the first call and not destroyed at exit, so the reference stays valid for the life
    // of the program.
    static auto* dm = new TdmKits;
    return *dm;
}

// The lines are closed first, so that opening reads them again for the new key.
void TdmKits::Abre(const LinhasKit& l, qint64 IdKit) {
    db::DataSet* d = dados(l);
    d->close();
    d->setParam(QStringLiteral("id_kit"), IdKit);
    d->open();
}

// The sum runs on `c`: inside a transaction it counts lines written there and not yet committed.
db::Currency TdmKits::Total(const LinhasKit& l, qint64 IdKit, db::Connection& c) {
    return documento::TotalLinhas(l.documento(), IdKit, c);
}

db::Currency TdmKits::TotalProdutos(qint64 IdKit, db::Connection& c) {
    return Total(kProdutosKit, IdKit, c);
}

db::Currency TdmKits::TotalServicos(qint64 IdKit, db::Connection& c) {
    return Total(kServicosKit, IdKit, c);
}

void TdmKits::ExcluiLinha(const LinhasKit& l, qint64 idLinha, db::Connection& c) {
    documento::ExcluiLinha(l.documento(), idLinha, QString::fromUtf8(l.nenhumaSelecionada), c);
}

// `idLinha` decides the path: other than 0 rewrites that line and ends there; 0 takes a new key
// first. With 41 as the highest key the new line gets 42, and that needs `c` to be in a
// transaction, since the lock is held until its commit.
void TdmKits::GravaLinha(const LinhasKit& l, qint64 idKit, qint64 idLinha, qint64 idItem,
                         db::Currency quantidade, db::Currency valor, db::Connection& c) {
    if (idLinha != 0) {
        documento::AlteraLinha(l.documento(), {idKit, idLinha, idItem, quantidade, valor},
                               l.documento().naoAbertoLinha, c);
        return;
    }
    // Keys are MAX + 1: other workstations adding lines wait until this one commits.
    const qint64 id =
        core::RetornaProximoIdTravado(l.documento().tabelaLinhas, l.documento().chaveLinha, c);
    documento::GravaLinha(l.documento(), {idKit, id, idItem, quantidade, valor}, {}, c);
}

qint64 TdmKits::InsereKit(cadastro::Registro& r, db::Connection& c) {
    return Grava(DefinicaoKits(), r, ModoEntrada::Novo, 0, c).id;
}

// Builds the SET list from the record's keys: TIPO and DESCRICAO give "descricao = :descricao,
// tipo = :tipo" in some order. The keys become SQL text, so they must be column names of kits
// fixed in the code, and at least one is needed. The values are bound.
void TdmKits::AtualizaKit(qint64 idKit, const cadastro::Registro& valores, db::Connection& c) {
    QStringList sets;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        sets << it.key().toLower() + QStringLiteral(" = :") + it.key().toLower();
    db::Query q(QStringLiteral("UPDATE kits SET %1 WHERE id_kit = :id_kit ")
                    .arg(sets.join(QStringLiteral(", "))),
                c);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key().toLower(), it.value());
    q.bind(QStringLiteral("id_kit"), idKit);
    q.exec();
}

// Both kinds are added whatever the kit's type: products of 30.00 and services of 20.00 store
// 50.00. Call it after the lines are written, on the same connection.
void TdmKits::AtualizaValorTotalKit(qint64 idKit, db::Connection& c) {
    AtualizaKit(
        idKit, {{QStringLiteral("VALOR_TOTAL"), TotalProdutos(idKit, c) + TotalServicos(idKit, c)}},
        c);
}

bool TdmKits::IsActive(qint64 idKit) {
    db::Query q(QStringLiteral("SELECT ativo_inativo_bloqueado FROM kits WHERE id_kit = :id_kit"));
    q.bind(QStringLiteral("id_kit"), idKit);
    // Inactive (I) and blocked (B) kits both answer false.
    return q.scalar().toString() == QLatin1String("A");
}

namespace {

// Writes the current price into every line of the kit whose unit value differs from it.
void repreca(db::Connection& c, qint64 idKit, const LinhasKit& k) {
    const documento::Definicao& d = k.documento();
    const core::NomeSql &tabela = d.tabelaLinhas, &chave = d.chaveLinha, &item = d.chaveItem,
                        &preco = k.preco, &tabelaItem = d.tabelaItens;
    struct Linha {
        db::Value id, idItem;
        db::Currency valor;
    };
    // The lines are copied out first, so the reading query is finished before the updates touch
    // the same table.
    std::vector<Linha> linhas;
    {
        db::Query q(QStringLiteral("SELECT * FROM %1 WHERE id_kit = :id_kit").arg(tabela.texto()),
                    c);
        q.bind(QStringLiteral("id_kit"), idKit);
        q.exec();
        while (q.next())
            linhas.push_back({q.value(chave.texto()), q.value(item.texto()),
                              q.value(QStringLiteral("valor_unitario")).toCurrency()});
    }
    // %3 fills both the column and the parameter name, which is why the bind below uses the item
    // key's own name. This query and the update are built once and bound again per line.
    db::Query p(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :%3")
                    .arg(preco.texto(), tabelaItem.texto(), item.texto()),
                c);
    db::Query u(QStringLiteral("UPDATE %1 SET valor_unitario = :valor_unitario WHERE %2 = :%2")
                    .arg(tabela.texto(), chave.texto()),
                c);
    for (const Linha& l : linhas) {
        p.bind(item.texto(), l.idItem);
        const db::Currency atual = p.scalar().toCurrency();
        // A line stored at 10.00 whose item now costs 12.00 is rewritten to 12.00; one already at
        // 12.00 is left alone.
        if (atual == l.valor) continue;
        u.bind(QStringLiteral("valor_unitario"), atual);
        u.bind(chave.texto(), l.id);
        u.exec();
    }
}

}  // namespace

void TdmKits::AtualizaValoresKit(qint64 IdKit) {
    if (IdKit <= 0) throw core::Recusa(QStringLiteral("Kit não selecionado."));
    // Read before the transaction for the log text; this also refuses a kit that is gone before
    // any line is touched.
    QString codigo, descricao;
    {
        db::Query q(QStringLiteral("SELECT * FROM kits WHERE id_kit = :id_kit"));
        q.bind(QStringLiteral("id_kit"), IdKit);
        q.exec();
        if (!q.next())
            throw core::Recusa(
                QStringLiteral("Kit não encontrado, não foi possível atualizar os valores,"));
        codigo = q.value(QStringLiteral("codigo")).toString();
        descricao = q.value(QStringLiteral("descricao")).toString();
        q.close();
    }
    {
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            for (const LinhasKit* k : {&kProdutosKit, &kServicosKit})
                repreca(t.connection(), IdKit, *k);
            // Must follow both repricings, as it sums the unit values they have just written.
            AtualizaValorTotalKit(IdKit, t.connection());
            GeraLog(QStringLiteral("Valores atualizados do kit,cód.:") + codigo +
                    QStringLiteral(",descr:") + descricao);
        });
    }
    // The list shows the new total.
    if (CdsKits->isActive() && CdsKits->locate(QStringLiteral("ID_KIT"), IdKit)) {
        db::Query q(QStringLiteral("SELECT valor_total FROM kits WHERE id_kit = :id_kit"));
        q.bind(QStringLiteral("id_kit"), IdKit);
        const db::Value total = q.scalar();
        // The total is already stored, so the list's copy is edited with change logging off, and
        // the former setting is put back afterwards.
        const bool registrava = CdsKits->logChanges();
        CdsKits->setLogChanges(false);
        CdsKits->editRecord({{QStringLiteral("VALOR_TOTAL"), total}});
        CdsKits->setLogChanges(registrava);
    }
}

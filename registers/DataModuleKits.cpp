/*
 * Loads the lines of a kit, sums them and brings their prices up to date. The total in the kit's
 * row is a stored copy of what the lines add up to, so it has to be written again after the lines
 * change. AtualizaValoresKit shows the full path: it reprices the product lines, then the service
 * lines, stores the new total, commits, and only then corrects the row in the open list. The line
 * datasets take no part in that; they are filled separately, for one kit at a time.
 */
#include "registers/DataModuleKits.h"

#include <vector>

#include "core/Ambiente.h"
#include "core/Identificadores.h"
#include "core/Recusa.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using namespace cadastro;

namespace {

using T = db::Value::Type;

db::Currency soma(const QString& sql, qint64 idKit, db::Connection& c) {
    db::Query q(sql, c);
    q.bind(QStringLiteral("id_kit"), idKit);
    return q.scalar().toCurrency();  // a kit without lines sums to NULL: 0
}

// The line datasets share their shape: the line, the item's code, description and unit, and
// the line's total.
void preparaLinhas(db::DataSet& l, const QString& chave, const QString& sql) {
    l.setCommandText(sql);
    l.setKeyFields({chave});
    // These three come from the joined item table, not from the line's own, and are null when the
    // LEFT JOIN finds no item.
    for (const char* c : {"CODIGO", "DESCRICAO", "UNIDADE"}) l.def(QLatin1String(c)).joined = true;
    l.setLabels({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                 {QStringLiteral("UNIDADE"), QStringLiteral("Unidade")},
                 {QStringLiteral("VALOR_UNITARIO"), QStringLiteral("Valor Unitário")},
                 {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade")}});
    l.def(QStringLiteral("VALOR_UNITARIO")).currency = true;
    // Worked out per row from the line's two fields, not brought by the query: 3 units at 2.50
    // give 7.50.
    l.addCalculated(
         QStringLiteral("VALOR_TOTAL"), T::Currency, QStringLiteral("Valor Total"),
         [](const db::RowRef& r) {
             return db::Value(db::Currency::mul(r[QStringLiteral("VALOR_UNITARIO")].toCurrency(),
                                                r[QStringLiteral("QUANTIDADE")].toCurrency()));
         })
        .currency = true;
}

}  // namespace

// A letter other than P, S and 2 gives a null string, so callers need no check before showing it.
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
    CdsKits->def(QStringLiteral("TIPO_EXTENSO")).joined = true;
    CdsKits->def(QStringLiteral("VALOR_TOTAL")).currency = true;
    preparaLinhas(*CdsProdutosKits, QStringLiteral("ID_PRODUTO_KIT"),
                  QStringLiteral("SELECT pk.id_produto_kit, pk.id_produto, pk.quantidade, "
                                 "pk.valor_unitario, pk.id_kit, pro.codigo, pro.descricao, "
                                 "pro.unidade FROM produtos_kits pk LEFT OUTER JOIN produtos pro "
                                 "ON (pk.id_produto = pro.id_produto) WHERE pk.id_kit = :id_kit "
                                 "ORDER BY pk.id_produto_kit"));
    preparaLinhas(*CdsServicosKits, QStringLiteral("ID_SERVICO_KIT"),
                  QStringLiteral("SELECT sk.id_servico_kit, sk.id_servico, sk.quantidade, "
                                 "sk.valor_unitario, sk.id_kit, ser.codigo, ser.descricao, "
                                 "ser.unidade FROM servicos_kits sk LEFT OUTER JOIN servicos ser "
                                 "ON (sk.id_servico = ser.id_servico) WHERE sk.id_kit = :id_kit "
                                 "ORDER BY sk.id_servico_kit"));
    // A changed setting shows at the next opening of the lines.
    CdsProdutosKits->setBeforeOpen([](db::DataSet& d) {
        d.def(QStringLiteral("QUANTIDADE")).displayFormat =
            AMB().AMB_ProdutoQuantidadeDisplayFormat;
    });
    CdsServicosKits->setBeforeOpen([](db::DataSet& d) {
        d.def(QStringLiteral("QUANTIDADE")).displayFormat =
            AMB().AMB_ServicoQuantidadeDisplayFormat;
    });
}

TdmKits& DmKits() {
    // Created at the first call and never deleted, so the reference stays valid until the program
    // ends.
    static auto* dm = new TdmKits;
    return *dm;
}

void TdmKits::AbreProdutos(qint64 IdKit) {
    // The order matters: the id has to be in place before open() runs the query, and the lines of
    // the previous kit are dropped first.
    CdsProdutosKits->close();
    CdsProdutosKits->setParam(QStringLiteral("id_kit"), IdKit);
    CdsProdutosKits->open();
}

void TdmKits::AbreServicos(qint64 IdKit) {
    CdsServicosKits->close();
    CdsServicosKits->setParam(QStringLiteral("id_kit"), IdKit);
    CdsServicosKits->open();
}

db::Currency TdmKits::TotalProdutos(qint64 IdKit, db::Connection& c) {
    // The database adds up the stored lines, so a change that is still only in CdsProdutosKits
    // does not count.
    return soma(QStringLiteral("SELECT SUM(quantidade * valor_unitario) AS total FROM "
                               "produtos_kits WHERE id_kit = :id_kit"),
                IdKit, c);
}

db::Currency TdmKits::TotalServicos(qint64 IdKit, db::Connection& c) {
    return soma(QStringLiteral("SELECT SUM(quantidade * valor_unitario) AS total FROM "
                               "servicos_kits WHERE id_kit = :id_kit"),
                IdKit, c);
}

void TdmKits::AtualizaValorTotalKit(qint64 idKit, db::Connection& c) {
    // Both sums are read back from the line tables over the same connection, so call this after
    // the lines are written: products of 100 and services of 50 store 150.
    db::Query::execute(
        QStringLiteral("UPDATE kits SET valor_total = :valor_total WHERE id_kit = :id_kit"),
        {{QStringLiteral("valor_total"), TotalProdutos(idKit, c) + TotalServicos(idKit, c)},
         {QStringLiteral("id_kit"), idKit}},
        c);
}

bool TdmKits::IsActive(qint64 idKit) {
    db::Query q(QStringLiteral("SELECT ativo_inativo_bloqueado FROM kits WHERE id_kit = :id_kit"));
    q.bind(QStringLiteral("id_kit"), idKit);
    // Only exactly "A" counts; an inactive or blocked kit gives false alike.
    return q.scalar().toString() == QLatin1String("A");
}

namespace {

// Writes the current price into every line of the kit whose unit value differs from it.
void repreca(db::Connection& c, qint64 idKit, core::NomeSql tabela, core::NomeSql chave,
             core::NomeSql item, core::NomeSql preco, core::NomeSql tabelaItem) {
    // What a line held before repricing: its own key, the key of its product or service, and its
    // unit value.
    struct Linha {
        db::Value id, idItem;
        db::Currency valor;
    };
    // The lines are copied to memory first and the reading query ends with its block, so no cursor
    // is open on the table while its rows are updated.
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
    // Both statements are built once and bound anew for each line. The placeholder takes the
    // column's name, so for products this one reads SELECT pvenda FROM produtos WHERE id_produto =
    // :id_produto.
    db::Query p(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :%3")
                    .arg(preco.texto(), tabelaItem.texto(), item.texto()),
                c);
    db::Query u(QStringLiteral("UPDATE %1 SET valor_unitario = :valor_unitario WHERE %2 = :%2")
                    .arg(tabela.texto(), chave.texto()),
                c);
    for (const Linha& l : linhas) {
        p.bind(item.texto(), l.idItem);
        const db::Currency atual = p.scalar().toCurrency();
        // With a current price of 12.00, a line at 10.00 is updated and a line already at 12.00
        // causes no write.
        if (atual == l.valor) continue;
        u.bind(QStringLiteral("valor_unitario"), atual);
        u.bind(chave.texto(), l.id);
        u.exec();
    }
}

}  // namespace

void TdmKits::AtualizaValoresKit(qint64 IdKit) {
    if (IdKit <= 0) throw core::Recusa(QStringLiteral("Kit não selecionado."));
    QString codigo, descricao;
    {
        // Proves that the kit exists and keeps its code and description for the log entry below.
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
        db::Transaction t;
        // Table and column names cannot be bound as parameters, so they are set into the SQL text;
        // here they are literals. Products take their price from pvenda, services from valor.
        repreca(t.connection(), IdKit, "produtos_kits", "id_produto_kit", "id_produto", "pvenda",
                "produtos");
        repreca(t.connection(), IdKit, "servicos_kits", "id_servico_kit", "id_servico", "valor",
                "servicos");
        // Comes after both repricings and on their connection, so that the sums include the
        // updates not yet committed.
        AtualizaValorTotalKit(IdKit, t.connection());
        GeraLog(QStringLiteral("Valores atualizados do kit,cód.:") + codigo +
                QStringLiteral(",descr:") + descricao);
        t.commit();
    }
    // The list shows the new total.
    if (CdsKits->isActive() && CdsKits->locate(QStringLiteral("ID_KIT"), IdKit)) {
        // The total is read back after the commit, so the list shows what was stored. Nothing is
        // done when the list is closed or does not hold this kit.
        db::Query q(QStringLiteral("SELECT valor_total FROM kits WHERE id_kit = :id_kit"));
        q.bind(QStringLiteral("id_kit"), IdKit);
        const db::Value total = q.scalar();
        const bool registrava = CdsKits->logChanges();
        // The value is already in the database, so the edit is kept out of the dataset's change
        // log. The earlier setting is put back afterwards, since it may have been off already.
        CdsKits->setLogChanges(false);
        CdsKits->editRecord({{QStringLiteral("VALOR_TOTAL"), total}});
        CdsKits->setLogChanges(registrava);
    }
}

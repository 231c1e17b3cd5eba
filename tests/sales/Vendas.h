#pragma once
#include <gtest/gtest.h>

#include <QDialog>
#include <QStringList>
#include <functional>

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "documents/Pagamentos.h"
#include "platform/db/Currency.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "sales/DataModuleVendas.h"
#include "sales/FinalizaVenda.h"
#include "sales/uDadosVendas.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/MataFilho.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

namespace test {

inline db::Currency R(const char* t) {
    return *db::Currency::parse(QString::fromUtf8(t));
}

inline db::Value um(const QString& sql,
                    std::initializer_list<std::pair<QString, db::Value>> p = {}) {
    db::Query q(sql);
    for (const auto& [n, v] : p) q.bind(n, v);
    return q.scalar();
}

inline qint64 conta(const QString& sql) {
    return um(sql).toInt();
}

// Every row of `sql`, its columns joined by '|', the rows by ' '.
inline QString linhas(const QString& sql) {
    QStringList r;
    db::Query q(sql);
    q.exec();
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < q.columnCount(); ++i) campos << q.value(i).toString();
        r << campos.join(u'|');
    }
    q.close();
    return r.join(u' ');
}

// A payment writer on the sale in its own transaction on `c`, committed, as the form runs it:
// false (rolled back) on a refusal or failure.
template <class Dados>
bool gravaPagamento(void (*grava)(const finalizacao::Tipo&, const Dados&, db::Connection&,
                                  const finalizacao::Complemento&),
                    const Dados& dados, db::Connection& c = db::Connection::instance()) {
    try {
        db::transact(c, [&] { grava(FinalizacaoVenda(), dados, c, {}); });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Leaving an edit, as the form sees it.
inline void sai(TEditZk* e) {
    Q_EMIT e->exited();
}

// A fresh database, scripted dialogs and the settings of `AmbienteDeVendas`.
class VendasTeste : public testing::Test {
protected:
    void SetUp() override {
        AmbienteDeVendas();
        DmVendas().CdsVendas->close();
        DmVendas().CDSItensVendas->close();
    }
    void TearDown() override {
        TfDadosVendas::ganchos() = {};
        test::ReiniciaAmbiente();
    }

    static void produto(qint64 id, const char* quantidade, const char* pvenda = "10",
                        const char* comissao = "0", const char* ativo = "A") {
        db::Query::execute(
            QStringLiteral("INSERT INTO produtos (id_produto, codigo, descricao, unidade, "
                           "quantidade, pcusto, pvenda, comissao, ativo_inativo, codigo_barras) "
                           "VALUES (:id, :codigo, :descricao, 'UN', :q, 4, :v, :c, :a, :barras)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("codigo"), QString::number(id).rightJustified(15)},
             {QStringLiteral("descricao"), QStringLiteral("PRODUTO %1").arg(id)},
             {QStringLiteral("q"), R(quantidade)},
             {QStringLiteral("v"), R(pvenda)},
             {QStringLiteral("c"), R(comissao)},
             {QStringLiteral("a"), QString::fromLatin1(ativo)},
             {QStringLiteral("barras"), QStringLiteral("789%1").arg(id)}});
    }
    static void vendedor(qint64 id, qint64 codigo, const char* situacao = "A") {
        db::Query::execute(QStringLiteral("INSERT INTO vendedores (id_vendedor, codigo, nome, "
                                          "ativo_inativo_bloqueado) VALUES (:id, :c, 'ANA', :s)"),
                           {{QStringLiteral("id"), id},
                            {QStringLiteral("c"), codigo},
                            {QStringLiteral("s"), QString::fromLatin1(situacao)}});
    }
    static void cliente(qint64 id, qint64 codigo, const char* situacao = "A") {
        db::Query::execute(QStringLiteral("INSERT INTO clientes (id_cliente, codigo, nome, "
                                          "ativo_inativo_bloqueado) VALUES (:id, :c, 'JOAO', :s)"),
                           {{QStringLiteral("id"), id},
                            {QStringLiteral("c"), codigo},
                            {QStringLiteral("s"), QString::fromLatin1(situacao)}});
    }
    static db::Currency estoque(qint64 id) {
        return um(QStringLiteral("SELECT quantidade FROM produtos WHERE id_produto = :id"),
                  {{QStringLiteral("id"), id}})
            .toCurrency();
    }

    // Shows the entry form in the mode and runs `f` while it is open.
    void naVenda(const QString& operacao, const std::function<void(TfDadosVendas&)>& f) {
        dialogos.onModal([&](QDialog& d) { f(static_cast<TfDadosVendas&>(d)); });
        form.Operacao = operacao;
        form.showModal();
    }
    // An open sale typed at the entry form: two of product 1 at R$ 50,00, seller 1 whose product
    // pays 10 %, dated 10/03/2026; `f` runs with the entry form still open.
    void naVendaAberta(const std::function<void(TfDadosVendas&)>& f) {
        produto(1, "10", "50", "10");
        vendedor(1, 1);
        naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
            v.edData->setText(QStringLiteral("10/03/2026"));
            v.edCodVen->setText(QStringLiteral("1"));
            sai(v.edCodVen);
            inclui(v, 1, "2,000");
            ASSERT_EQ(v.IDVenda, 1);
            f(v);
        });
    }
    // Types a product code, leaves the field, types the quantity (and the price) and clicks F2.
    static void inclui(TfDadosVendas& f, qint64 idProduto, const char* quantidade,
                       const char* preco = nullptr) {
        f.edCodPro->setText(QString::number(idProduto));
        sai(f.edCodPro);
        f.edQuantidade->setText(QString::fromUtf8(quantidade));
        if (preco) f.edValorUnitario->setText(QString::fromUtf8(preco));
        f.btnIncluirItem->click();
    }

    SchemaDatabase banco;
    ScriptedDialogs dialogos;
    TfDadosVendas form;
};

}  // namespace test

/*
 * Drives the purchase order form in tests as a user would and reads back what it stored. Rows go
 * in through SQL helpers, the form is opened modally with a callback that types and clicks while
 * it is open, and the tables are then compared as joined text. The fixture's database, scripted
 * dialogs and form serve one test, while the order datasets and the form's hooks outlive it, so
 * they are reset around each test.
 */
#pragma once
#include <gtest/gtest.h>

#include <QDialog>
#include <functional>

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/Currency.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "purchasing/orders/DataModulePedidosCompras.h"
#include "purchasing/orders/uDadosPedidosCompras.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

namespace compras {

// The text must parse, as the result is dereferenced unchecked; decimals are written with a comma,
// as in "2,5".
inline db::Currency R(const char* t) {
    return *db::Currency::parse(QString::fromUtf8(t));
}

inline void sql(const QString& s, std::initializer_list<std::pair<QString, db::Value>> p = {}) {
    db::Query::execute(s, p);
}

inline db::Value um(const QString& s) {
    db::Query q(s);
    return q.scalar();
}

// Every row of `s`, its columns joined by '|', the rows by ' '.
inline QString linhas(const QString& s) {
    QStringList r;
    db::Query q(s);
    q.exec();
    while (q.next()) {
        QStringList campos;
        // A null column becomes empty text, so an order without a payment form reads
        // "1|A|0,0000||1".
        for (int i = 0; i < q.columnCount(); ++i) campos << q.value(i).toString();
        r << campos.join(u'|');
    }
    q.close();
    return r.join(u' ');
}

// Setting a field's text from code does not move the focus, so the signal is emitted by hand to
// run what the form does on leaving.
inline void sai(TEditZk* e) {
    Q_EMIT e->exited();
}

// A logged-in administrator, cost prices of four decimals (PedidosCompras.cpp).
void ambienteDeCompras();

// A fresh database, scripted dialogs and the settings above.
class PedidosComprasTeste : public testing::Test {
protected:
    void SetUp() override {
        ambienteDeCompras();
        DmPedidosCompras().CdsPedidosCompras->close();
        DmPedidosCompras().CDSItensPedidosCompras->close();
    }
    void TearDown() override {
        // The hooks are static, so one set by a test would otherwise still act in the next.
        TfDadosPedidosCompras::ganchos() = {};
        test::ReiniciaAmbiente();
    }

    // Stock is 4 and the maximum 10, so the form shows 10 - 4 = "6,000" still to buy.
    static void produto(qint64 id, const char* pcusto = "2,5", const char* ativo = "A") {
        sql(QStringLiteral("INSERT INTO produtos (id_produto, codigo, descricao, unidade, "
                           "quantidade, pcusto, pvenda, ativo_inativo, codigo_barras, "
                           "estoque_minimo, estoque_maximo) VALUES (:id, :codigo, :descricao, "
                           "'UN', 4, :c, 10, :a, :barras, 2, 10)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("codigo"), QString::number(id).rightJustified(15)},
             {QStringLiteral("descricao"), QStringLiteral("PRODUTO %1").arg(id)},
             {QStringLiteral("c"), R(pcusto)},
             {QStringLiteral("a"), QString::fromLatin1(ativo)},
             {QStringLiteral("barras"), QStringLiteral("789%1").arg(id)}});
    }
    // Both reasons are stored whatever the status, so an inactive supplier's message ends in
    // FECHOU and a blocked one's in DEVE.
    static void fornecedor(qint64 id, qint64 codigo, const char* situacao = "A") {
        sql(QStringLiteral("INSERT INTO fornecedores (id_fornecedor, codigo, razao, "
                           "ativo_inativo_bloqueado, motivo_inatividade, motivo_bloqueado) "
                           "VALUES (:id, :c, :r, :s, 'FECHOU', 'DEVE')"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("c"), codigo},
             {QStringLiteral("r"), QStringLiteral("FORNECEDOR %1").arg(id)},
             {QStringLiteral("s"), QString::fromLatin1(situacao)}});
    }

    // Shows the entry form in the mode and runs `f` while it is open.
    void noPedido(const QString& operacao, const std::function<void(TfDadosPedidosCompras&)>& f) {
        // Registered before showModal, which returns only once the form has closed.
        dialogos.onModal([&](QDialog& d) { f(static_cast<TfDadosPedidosCompras&>(d)); });
        form.Operacao = operacao;
        form.showModal();
    }
    // The stored order `id` as the list shows it, the form then opened in the mode.
    void abre(qint64 id, const QString& operacao,
              const std::function<void(TfDadosPedidosCompras&)>& f) {
        db::DataSet& p = *DmPedidosCompras().CdsPedidosCompras;
        p.close();
        p.setCommandText(TDmPedidosCompras::SelectPedidosCompras() +
                         QStringLiteral("WHERE p.id_pedido_compra = %1").arg(id));
        p.open();
        form.IDPedidoCompra = id;
        noPedido(operacao, f);
    }
    // Types a product code, leaves it, types the quantity (and the unit value), "Incluir Item".
    static void inclui(TfDadosPedidosCompras& f, qint64 idProduto, const char* quantidade,
                       const char* valor = nullptr) {
        f.edCodPro->setText(QString::number(idProduto));
        // Leaving the code loads the product's cost price, so a unit value given by the caller is
        // typed after this; with none, the loaded price stands.
        sai(f.edCodPro);
        f.edQuantidade->setText(QString::fromUtf8(quantidade));
        sai(f.edQuantidade);
        if (valor) f.edValorUnitario->setText(QString::fromUtf8(valor));
        f.btnIncluirItem->click();
    }
    static QString itens() {
        return linhas(QStringLiteral(
            "SELECT id_item_pedido_compra, id_pedido_compra, id_produto, quantidade, "
            "valor_unitario FROM itens_pedidos_compras ORDER BY id_item_pedido_compra"));
    }
    static QString ultimoLog() {
        // The highest key is taken as the latest entry.
        return um(QStringLiteral("SELECT FIRST 1 descricao FROM log_usuarios ORDER BY id_log DESC"))
            .toString();
    }

    // Members are destroyed in reverse order, so the form goes before the dialogs and the
    // database.
    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
    TfDadosPedidosCompras form;
};

}  // namespace compras

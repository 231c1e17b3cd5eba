// The lists across a connection that goes and comes back, over a real server of the test's own:
// its password changed under the running program (back by the password window), or the server
// cut and back (back by the idle check).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "core/ambiente/Listas.h"
#include "core/ambiente/Vendas.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/cadastro/uManutCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/startup/uConfigBancoDados.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "finance/cash_bank/uLancamentosContas.h"
#include "finance/cash_bank/uManutCaixa.h"
#include "finance/cheques_cards/uManutLancamentosCartoes.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/VerificaConexao.h"
#include "registers/Clientes.h"
#include "sales/DataModuleVendas.h"
#include "sales/uManutVendas.h"
#include "shell/uPrincipal.h"
#include "stock/telas/UManutMovEstoque.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/QtPrint.h"
#include "tests/support/RelayTcp.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ServidorProprio.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Vigia.h"

using db::Query;

namespace {

// When the list is shown, against the outage: open before it and still open through it, shown
// while it stands (its own read meets it), shown once the connection is back (shown and closed
// before the outage each time), or shown for the first time on the counter while it stands
// (never read there: its filters never set, its choosers never read).
enum class Momento { Antes, Durante, Depois, PrimeiraVez };
// What happened to the server, and so how the connection comes back.
enum class Queda {
    Senha,  // its password changed and its links dropped: the password window
    Corte,  // cut and back: the idle check
};

using Lista = cadastro::TfManutCadastro;

// The amount a total's label ends in ("... de:01/12/2026 a 18/12/2026: R$ 20,00", "-R$ 30,00").
QString valorDe(const QLabel* l) {
    const QString t = l->text();
    qsizetype i = t.indexOf(QStringLiteral("R$"));
    if (i < 0) return t;
    if (i > 0 && t[i - 1] == u'-') --i;
    return t.mid(i);
}

db::Currency moeda(const db::DataSet& ds, int linha, const char* campo) {
    return ds.valueAt(linha, ds.indexOf(QLatin1String(campo))).toCurrency();
}
QString texto(const db::DataSet& ds, int linha, const char* campo) {
    return ds.valueAt(linha, ds.indexOf(QLatin1String(campo))).toString().trimmed();
}

// A kind of list: how the menu makes it, the rows it reads at first and those another counter
// adds, how the clerk reads its rows and totals, and what the totals must read for the rows shown.
struct TipoLista {
    const char* nome;
    std::function<std::unique_ptr<Lista>()> cria;
    std::function<void()> prepara;       // the rows read before the outage
    std::function<void()> outraEstacao;  // another counter's work while this one idles
    // The clerk's answer to a window a button of the list opens; unset: closed.
    std::function<void(QDialog&)> janela;
    std::function<QString(const Lista&)> linhas;
    std::function<QString(const Lista&)> totais;
    std::function<QString(const Lista&)> somas;  // of the rows shown
    QString lidas, noBanco;                      // the rows before and after the other's work
    QString totaisLidos, totaisNoBanco;
};

void executa(const char* sql) {
    Query::execute(QString::fromUtf8(sql));
}

const TipoLista kVendas{
    .nome = "vendas",
    .cria = [] { return std::make_unique<TfManutVendas>(); },
    .prepara =
        [] {
            executa("DELETE FROM itens_vendas");
            executa("DELETE FROM vendas");
            executa(
                "INSERT INTO vendas (id_venda, codigo, data, situacao) VALUES (1, 1, "
                "CURRENT_DATE, 'A')");
            AmbListas().AMB_Vendas_PrimeiroAcessoManut = true;
        },
    // An item of R$ 25,00 on the open sale 1 and sale 2 finished at R$ 31,50.
    .outraEstacao =
        [] {
            executa(
                "INSERT INTO itens_vendas (id_item_venda, id_venda, id_produto, quantidade, "
                "valor_unitario) VALUES (1, 1, 1, 1, 25)");
            executa(
                "INSERT INTO vendas (id_venda, codigo, data, situacao, forma_pagamento, "
                "valor_total) VALUES (2, 2, CURRENT_DATE, 'F', 'V', 31.5)");
        },
    // Code, value and state of each row.
    .linhas = [](const Lista& l) -> QString {
        const db::DataSet& ds = *l.grid->dataSet();
        QStringList r;
        for (int i = 0; ds.isActive() && i < ds.recordCount(); ++i)
            r << texto(ds, i, "CODIGO") + u':' + moeda(ds, i, "VALOR_TOTAL").toString(2) + u':' +
                     texto(ds, i, "SITUACAO");
        r.sort();
        return r.join(u' ');
    },
    .totais = [](const Lista& l) -> QString {
        const auto& v = static_cast<const TfManutVendas&>(l);
        return v.lbAbertas->text() + u'|' + v.lbFinalizadas->text() + u'|' + v.lbCanceladas->text();
    },
    .somas = [](const Lista& l) -> QString {
        const db::DataSet& ds = *l.grid->dataSet();
        std::map<QString, db::Currency> soma;
        for (int i = 0; ds.isActive() && i < ds.recordCount(); ++i)
            soma[texto(ds, i, "SITUACAO")] += moeda(ds, i, "VALOR_TOTAL");
        return report::currencyText(soma[QStringLiteral("A")]) + u'|' +
               report::currencyText(soma[QStringLiteral("F")]) + u'|' +
               report::currencyText(soma[QStringLiteral("C")]);
    },
    .lidas = QStringLiteral("1:0,00:A"),
    .noBanco = QStringLiteral("1:25,00:A 2:31,50:F"),
    .totaisLidos = QStringLiteral("R$ 0,00|R$ 0,00|R$ 0,00"),
    .totaisNoBanco = QStringLiteral("R$ 25,00|R$ 31,50|R$ 0,00"),
};

// Two accounts; the first by nickname holds R$ 100,00 from before the period and R$ 20,00 in
// it. The other counter adds a credit and a debit: its stored balance goes to R$ 140,00.
const TipoLista kContas{
    .nome = "contas",
    .cria = [] { return std::make_unique<TfLancamentosContas>(); },
    .prepara =
        [] {
            executa("DELETE FROM lancamentos_contas");
            executa("DELETE FROM contas");
            executa(
                "INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (1, 1, 'CONTA A', "
                "0)");
            executa(
                "INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (2, 2, 'CONTA B', "
                "0)");
            executa(
                "INSERT INTO lancamentos_contas (id_lancamento_conta, id_conta, data, dc, "
                "historico, valor, modulo, id_modulo) VALUES (1, 1, CURRENT_DATE - 40, 'C', "
                "'INICIAL', 100, 'CONTA', 0)");
            executa(
                "INSERT INTO lancamentos_contas (id_lancamento_conta, id_conta, data, dc, "
                "historico, valor, modulo, id_modulo) VALUES (2, 1, CURRENT_DATE, 'C', "
                "'DEPOSITO', 20, 'CONTA', 0)");
        },
    .outraEstacao =
        [] {
            executa(
                "INSERT INTO lancamentos_contas (id_lancamento_conta, id_conta, data, dc, "
                "historico, valor, modulo, id_modulo) VALUES (3, 1, CURRENT_DATE, 'C', 'PIX', "
                "50, 'CONTA', 0)");
            executa(
                "INSERT INTO lancamentos_contas (id_lancamento_conta, id_conta, data, dc, "
                "historico, valor, modulo, id_modulo) VALUES (4, 1, CURRENT_DATE, 'D', "
                "'TARIFA', -30, 'CONTA', 0)");
        },
    // The account chosen among how many, its stored balance, then each row in its order with
    // the balance it leaves.
    .linhas = [](const Lista& l) -> QString {
        const auto& e = static_cast<const TfLancamentosContas&>(l);
        const db::DataSet& ds = *l.grid->dataSet();
        QStringList r;
        for (int i = 0; ds.isActive() && i < ds.recordCount(); ++i)
            r << texto(ds, i, "HISTORICO") + u':' + moeda(ds, i, "VALOR").toString(2) + u':' +
                     moeda(ds, i, "SALDO").toString(2);
        return e.contas->combo->currentText() + u'/' + QString::number(e.contas->combo->count()) +
               u' ' + e.contas->saldo->text() + u'|' + r.join(u' ');
    },
    .totais = [](const Lista& l) -> QString {
        const auto& e = static_cast<const TfLancamentosContas&>(l);
        return valorDe(e.lbCreditos) + u'|' + e.lbDebitos->text() + u'|' + e.lbSaldo->text();
    },
    // The period's credits and debits (the balance carried from before is no entry), the debits
    // with a minus unless there are none.
    .somas = [](const Lista& l) -> QString {
        const db::DataSet& ds = *l.grid->dataSet();
        db::Currency creditos, debitos;
        for (int i = 0; ds.isActive() && i < ds.recordCount(); ++i) {
            if (texto(ds, i, "ID_LANCAMENTO_CONTA") == u"-1") continue;
            const db::Currency v = moeda(ds, i, "VALOR");
            (v < db::Currency() ? debitos : creditos) += v < db::Currency() ? -v : v;
        }
        return report::currencyText(creditos) + u'|' +
               (debitos.isZero() ? QString() : QStringLiteral("-")) +
               report::currencyText(debitos) + u'|' + report::currencyText(creditos - debitos);
    },
    .lidas = QStringLiteral("CONTA A/2 120,00|SALDO ANTERIOR:100,00:100,00 DEPOSITO:20,00:120,00"),
    .noBanco = QStringLiteral("CONTA A/2 140,00|SALDO ANTERIOR:100,00:100,00 "
                              "DEPOSITO:20,00:120,00 PIX:50,00:170,00 TARIFA:-30,00:140,00"),
    .totaisLidos = QStringLiteral("R$ 20,00|R$ 0,00|R$ 20,00"),
    .totaisNoBanco = QStringLiteral("R$ 70,00|-R$ 30,00|R$ 40,00"),
};

// A sale's credit of R$ 40,00; the other counter adds a credit of R$ 25,00 and a debit of
// R$ 10,00, all today: the totals up to today are the sums of the rows shown.
const TipoLista kCaixa{
    .nome = "caixa",
    .cria = [] { return std::make_unique<TfManutCaixa>(); },
    .prepara =
        [] {
            executa("DELETE FROM caixa");
            executa(
                "INSERT INTO caixa (id_caixa, data, descricao, valor, dc, modulo, id_modulo) "
                "VALUES (1, CURRENT_DATE, 'VENDA', 40, 'C', 'CAIXA', 0)");
        },
    .outraEstacao =
        [] {
            executa(
                "INSERT INTO caixa (id_caixa, data, descricao, valor, dc, modulo, id_modulo) "
                "VALUES (2, CURRENT_DATE, 'RECEBIMENTO', 25, 'C', 'CAIXA', 0)");
            executa(
                "INSERT INTO caixa (id_caixa, data, descricao, valor, dc, modulo, id_modulo) "
                "VALUES (3, CURRENT_DATE, 'SANGRIA', 10, 'D', 'CAIXA', 0)");
        },
    .linhas = [](const Lista& l) -> QString {
        const db::DataSet& ds = *l.grid->dataSet();
        QStringList r;
        for (int i = 0; ds.isActive() && i < ds.recordCount(); ++i)
            r << texto(ds, i, "ID_CAIXA") + u':' + texto(ds, i, "DC") + u':' +
                     moeda(ds, i, "VALOR").toString(2);
        r.sort();
        return r.join(u' ');
    },
    .totais = [](const Lista& l) -> QString {
        const auto& c = static_cast<const TfManutCaixa&>(l);
        return valorDe(c.lbCreditos) + u'|' + valorDe(c.lbDebitos) + u'|' + valorDe(c.lbSaldo);
    },
    .somas = [](const Lista& l) -> QString {
        const db::DataSet& ds = *l.grid->dataSet();
        db::Currency creditos, debitos;
        for (int i = 0; ds.isActive() && i < ds.recordCount(); ++i)
            (texto(ds, i, "DC") == u"D" ? debitos : creditos) += moeda(ds, i, "VALOR");
        return report::currencyText(creditos) + u'|' + report::currencyText(debitos) + u'|' +
               report::currencyText(creditos - debitos);
    },
    .lidas = QStringLiteral("1:C:40,00"),
    .noBanco = QStringLiteral("1:C:40,00 2:C:25,00 3:D:10,00"),
    .totaisLidos = QStringLiteral("R$ 40,00|R$ 0,00|R$ 40,00"),
    .totaisNoBanco = QStringLiteral("R$ 65,00|R$ 10,00|R$ 55,00"),
};

// A manual entry of product 1; the other counter adds a manual exit and a sale's. No totals.
const TipoLista kMovEstoque{
    .nome = "movimentacao_estoque",
    .cria = [] { return std::make_unique<TfManutMovEstoque>(); },
    .prepara =
        [] {
            executa("DELETE FROM mov_estoque");
            executa(
                "INSERT INTO mov_estoque (id_mov_estoque, id_produto, oper, quantidade, data, "
                "documento, valor, modulo) VALUES (1, 1, 'EE', 2, CURRENT_DATE, '', 8, 'MOVES')");
        },
    .outraEstacao =
        [] {
            executa(
                "INSERT INTO mov_estoque (id_mov_estoque, id_produto, oper, quantidade, data, "
                "documento, valor, modulo) VALUES (2, 1, 'SS', 1, CURRENT_DATE, '', 4, 'MOVES')");
            executa(
                "INSERT INTO mov_estoque (id_mov_estoque, id_produto, oper, quantidade, data, "
                "documento, valor, modulo) VALUES (3, 1, 'SS', 1, CURRENT_DATE, '2', 25, "
                "'VENDA')");
        },
    .linhas = [](const Lista& l) -> QString {
        const db::DataSet& ds = *l.grid->dataSet();
        QStringList r;
        for (int i = 0; ds.isActive() && i < ds.recordCount(); ++i)
            r << texto(ds, i, "ID_MOV_ESTOQUE") + u':' + texto(ds, i, "OPER") + u':' +
                     moeda(ds, i, "QUANTIDADE").toString(2);
        r.sort();
        return r.join(u' ');
    },
    .totais = [](const Lista&) -> QString { return QString(); },
    .somas = [](const Lista&) -> QString { return QString(); },
    .lidas = QStringLiteral("1:EE:2,00"),
    .noBanco = QStringLiteral("1:EE:2,00 2:SS:1,00 3:SS:1,00"),
};

// Two cards; an open instalment of R$ 100,00 on the first. The other counter adds one received
// (R$ 50,00) on the second and a cancelled one (R$ 20,00): every "Mostrar" box ticked and the
// period of the last 30 days show them all, the cards' chooser with both and "every card".
const TipoLista kCartoes{
    .nome = "cartoes",
    .cria = [] { return std::make_unique<TfManutLancamentosCartoes>(); },
    .prepara =
        [] {
            executa("DELETE FROM lancamentos_cartoes");
            executa("DELETE FROM cartoes");
            executa(
                "INSERT INTO cartoes (id_cartao, nome, tarifa_r, tarifa_p, nro_max_parcelas, "
                "dividir_tarifa, quitar, ai, local_credito) VALUES (1, 'VISA', 0, 0, 12, 'S', "
                "'N', 'A', 'CAI')");
            executa(
                "INSERT INTO cartoes (id_cartao, nome, tarifa_r, tarifa_p, nro_max_parcelas, "
                "dividir_tarifa, quitar, ai, local_credito) VALUES (2, 'MASTER', 0, 0, 12, 'S', "
                "'N', 'A', 'CAI')");
            executa(
                "INSERT INTO lancamentos_cartoes (id_lancamento_cartao, modulo, id_modulo, "
                "situacao, data, valor, tarifa_r, tarifa_p, parcela, numero_parcelas, id_cartao, "
                "local_credito) VALUES (1, 'VENDA', 0, 'A', CURRENT_DATE, 100, 0, 0, 1, 1, 1, "
                "'CAI')");
            AmbListas().AMB_LancamentosCartoes_PrimeiroAcessoManut = true;
        },
    .outraEstacao =
        [] {
            executa(
                "INSERT INTO lancamentos_cartoes (id_lancamento_cartao, modulo, id_modulo, "
                "situacao, data, data_pagamento, valor, tarifa_r, tarifa_p, parcela, "
                "numero_parcelas, id_cartao, local_credito) VALUES (2, 'VENDA', 0, 'P', "
                "CURRENT_DATE - 3, CURRENT_DATE, 50, 0, 0, 1, 1, 2, 'CAI')");
            executa(
                "INSERT INTO lancamentos_cartoes (id_lancamento_cartao, modulo, id_modulo, "
                "situacao, data, valor, tarifa_r, tarifa_p, parcela, numero_parcelas, id_cartao, "
                "local_credito) VALUES (3, 'VENDA', 0, 'C', CURRENT_DATE - 29, 20, 0, 0, 1, 1, "
                "1, 'CAI')");
        },
    // "Receber" and "Receber Todos" ask for the date: today, confirmed.
    .janela =
        [](QDialog& d) {
            auto* data = dynamic_cast<TfTelaDataRecebimentoLancamentoCartoes*>(&d);
            ASSERT_NE(data, nullptr);
            QTest::mouseClick(data->btnConfirmar, Qt::LeftButton);
        },
    // The cards to choose among (the one chosen), then each row's key, status and value.
    .linhas = [](const Lista& l) -> QString {
        const auto& c = static_cast<const TfManutLancamentosCartoes&>(l);
        const db::DataSet& ds = *l.grid->dataSet();
        QStringList r;
        for (int i = 0; ds.isActive() && i < ds.recordCount(); ++i)
            r << texto(ds, i, "ID_LANCAMENTO_CARTAO") + u':' + texto(ds, i, "SITUACAO") + u':' +
                     moeda(ds, i, "VALOR").toString(2);
        r.sort();
        return QString::number(c.cbCartoes->count()) + u'/' + c.cbCartoes->currentText() + u'|' +
               r.join(u' ');
    },
    .totais = [](const Lista& l) -> QString {
        const auto& c = static_cast<const TfManutLancamentosCartoes&>(l);
        return c.lbTotalAbertos->text() + u'|' + c.lbTotalRecebidos->text() + u'|' +
               c.lbTotalCancelados->text() + u'|' + c.lbTotal->text();
    },
    .somas = [](const Lista& l) -> QString {
        const db::DataSet& ds = *l.grid->dataSet();
        std::map<QString, db::Currency> soma;
        db::Currency total;
        for (int i = 0; ds.isActive() && i < ds.recordCount(); ++i) {
            soma[texto(ds, i, "SITUACAO")] += moeda(ds, i, "VALOR");
            total += moeda(ds, i, "VALOR");
        }
        return report::currencyText(soma[QStringLiteral("A")]) + u'|' +
               report::currencyText(soma[QStringLiteral("P")]) + u'|' +
               report::currencyText(soma[QStringLiteral("C")]) + u'|' + report::currencyText(total);
    },
    .lidas = QStringLiteral("3/|1:A:100,00"),
    .noBanco = QStringLiteral("3/|1:A:100,00 2:P:50,00 3:C:20,00"),
    .totaisLidos = QStringLiteral("R$ 100,00|R$ 0,00|R$ 0,00|R$ 100,00"),
    .totaisNoBanco = QStringLiteral("R$ 100,00|R$ 50,00|R$ 20,00|R$ 170,00"),
};

// A register with a text filter, whose showing counts the customers before it reads them: one,
// and the other counter registers two more.
const TipoLista kClientes{
    .nome = "clientes",
    .cria = [] { return std::make_unique<TfManutClientes>(); },
    .prepara =
        [] {
            executa("DELETE FROM clientes");
            executa(
                "INSERT INTO clientes (id_cliente, codigo, nome, ativo_inativo_bloqueado) VALUES "
                "(1, 1, 'ANA', 'A')");
        },
    .outraEstacao =
        [] {
            executa(
                "INSERT INTO clientes (id_cliente, codigo, nome, ativo_inativo_bloqueado) VALUES "
                "(2, 2, 'BRUNO', 'A')");
            executa(
                "INSERT INTO clientes (id_cliente, codigo, nome, ativo_inativo_bloqueado) VALUES "
                "(3, 3, 'CARLA', 'I')");
        },
    .linhas = [](const Lista& l) -> QString {
        const db::DataSet& ds = *l.grid->dataSet();
        QStringList r;
        for (int i = 0; ds.isActive() && i < ds.recordCount(); ++i)
            r << texto(ds, i, "CODIGO") + u':' + texto(ds, i, "NOME");
        return r.join(u' ');  // in the order shown: by name
    },
    .totais = [](const Lista&) -> QString { return QString(); },
    .somas = [](const Lista&) -> QString { return QString(); },
    .lidas = QStringLiteral("1:ANA"),
    .noBanco = QStringLiteral("1:ANA 2:BRUNO 3:CARLA"),
};

class ListaNaVolta : public testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
            GTEST_SKIP() << "FIREBIRD_LOCK not set (the test command sets it)";
        test::LimiteDeTempo(std::chrono::seconds(600));
        test::AmbienteDeVendas();
        ui::clearTerminationRequest();
        db::Connection::instance().close();
        ASSERT_TRUE(QFile::copy(test::SchemaDatabase::modelo(test::SchemaDatabase::Nivel::Atual),
                                servidor.pasta.filePath(QStringLiteral("corvane.fdb"))));
        ASSERT_TRUE(servidor.inicia());
        relay = std::make_unique<test::RelayTcp>(servidor.porta);
        ASSERT_TRUE(relay->inicia());
        db::Connection::instance().open(servidor.encaminhado(*relay));
        w = std::make_unique<TfPrincipal>();
        w->show();
        ASSERT_TRUE(w->TimerConexao->isActive()) << dialogos.texts().join(u'|').toStdString();
        QCoreApplication::sendPostedEvents(w.get(), QEvent::MetaCall);
        // The test ticks the idle check itself: what changes between its ticks is the
        // connection's own doing.
        w->TimerConexao->stop();
        dialogos.clear();
        AmbVendas().AMB_Vendas_MostrarTotaisVendas = true;
        Query::execute(
            QStringLiteral("INSERT INTO produtos (id_produto, codigo, descricao, unidade, "
                           "quantidade, pcusto, pvenda, comissao, ativo_inativo) VALUES (1, "
                           "'              1', 'PRODUTO 1', 'UN', 10, 4, 25, 0, 'A')"));
    }
    void TearDown() override {
        lista.reset();
        w.reset();
        DmVendas().CdsVendas->close();
        db::Connection::instance().close();
        ui::clearTerminationRequest();
        test::ReiniciaAmbiente();
    }

    // Ticks the idle check, as its timer does, until `pronto` holds between two checks.
    bool verificaAte(const std::function<bool()>& pronto) {
        return QTest::qWaitFor(
            [&] {
                if (w->verificacaoConexao().emCurso()) return false;
                if (pronto()) return true;
                w->TimerConexaoTimer();
                return false;
            },
            60000);
    }
    // The list as the menu shows it; `f` runs while it is open.
    void naLista(const std::function<void()>& f) {
        dialogos.onModal([&](QDialog&) { f(); });
        lista->showModal();
    }
    // The password window, given the server's new one.
    void daSenhaNova() {
        dialogos.onModal([this](QDialog& d) {
            auto* dlg = dynamic_cast<TfConfigBancoDados*>(&d);
            ASSERT_NE(dlg, nullptr);
            dlg->edSenha->selectAll();
            QTest::keyClicks(dlg->edSenha, senha);
            QTest::keyClick(dlg->btnSalvar_Dados, Qt::Key_Space);
        });
    }
    // The status line says the connection is lost (or its password refused) and the list's
    // title is warned.
    bool avisoNaTela() const {
        return !w->lbConexao->text().isEmpty() &&
               lista->windowTitle().startsWith(ui::prefixoSemConexao());
    }
    bool conectadaNaTela() const {
        return w->lbConexao->text().isEmpty() &&
               !lista->windowTitle().startsWith(ui::prefixoSemConexao());
    }
    // The list's buttons the clerk sees, by their words.
    QStringList botoes() const {
        QStringList r;
        for (TBitBtnZk* b : lista->findChildren<TBitBtnZk*>())
            if (b->window() == lista.get() && b->isVisible()) r << b->text();
        r.sort();
        return r;
    }
    // Clicks each of them but "Fechar", answering "Não" to any question and closing any window
    // it opens: none may end the program, and the totals stay the sums of the rows shown.
    void clicaCadaBotao(const TipoLista& t) {
        const int resposta = std::exchange(dialogos.defaultAnswer, ui::mrNo);
        for (TBitBtnZk* b : lista->findChildren<TBitBtnZk*>()) {
            if (b->window() != lista.get() || !b->isVisible() || !b->isEnabled() ||
                b == lista->btnFechar)
                continue;
            SCOPED_TRACE(b->text().toStdString());
            dialogos.handlers.clear();
            if (t.janela) dialogos.onModal(t.janela);
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_TRUE(lista->isVisible());
            EXPECT_EQ(t.totais(*lista), t.somas(*lista));
        }
        dialogos.handlers.clear();  // an answer no window took is no later window's
        dialogos.defaultAnswer = resposta;
    }

    // Another counter's work while this one idles, then the server goes away, each way.
    void outraEstacaoEQueda(const TipoLista& t, Queda q) {
        t.outraEstacao();
        if (q == Queda::Senha) {
            senha = QStringLiteral("Nv%1x%2").arg(::getpid()).arg(++trocas);
            Query::execute(QStringLiteral("ALTER USER SYSDBA PASSWORD '%1'").arg(senha));
            // The server restarted with it: every link it had is gone.
            relay->para();
            ASSERT_TRUE(relay->inicia());
        } else {
            relay->para();
        }
    }
    // The connection found refused, or the server's absence, by the idle check.
    void quedaVista(Queda q) {
        if (q == Queda::Senha)
            ASSERT_TRUE(verificaAte(
                [&] { return w->lbConexao->text() == ui::VerificaConexao::textoSenhaRecusada(); }));
        else
            ASSERT_TRUE(verificaAte([&] { return !w->verificacaoConexao().conectada(); }));
    }

    // The new password is kept in the program's folder: one of this process's own, as the list
    // kinds run at once.
    test::TempFolder pasta;
    test::ScriptedDialogs dialogos;
    test::ServidorProprio servidor;
    std::unique_ptr<test::RelayTcp> relay;
    std::unique_ptr<TfPrincipal> w;
    std::unique_ptr<Lista> lista;
    QString senha;
    int trocas = 0;
};

class ListaNaVoltaPorTipo : public ListaNaVolta,
                            public testing::WithParamInterface<const TipoLista*> {};

const QString kNaoRespondeu = QStringLiteral(
    "A lista não pôde ser lida de novo: o servidor do banco de dados não respondeu. Ela mostra o "
    "que foi lido antes e é lida de novo assim que o servidor voltar.");
const QString kNaoLida = QStringLiteral(
    "A lista não pôde ser lida: o servidor do banco de dados não respondeu. Ela é lida assim que "
    "o servidor voltar.");
const QString kSenhaRecusada = QStringLiteral(
    "A lista não pôde ser lida de novo: o servidor do banco de dados recusou a senha guardada "
    "nesta estação. Ela mostra o que foi lido antes e é lida de novo assim que a nova senha for "
    "aceita.");

// Whichever way the connection comes back and whenever the list was shown, the list ends on the
// rows the database holds (a bank statement on its accounts too, the chosen one's balance as
// stored), its totals their sums, with nothing left saying otherwise; the status line and the
// title's warning go as the connection comes back, with no idle tick. On the way, rows kept from
// an earlier read are said to be old, with the true cause, and their totals stay theirs; a list
// shown over the lost server says in its box what it could not do. Shown for the first time on
// the counter over the lost server, it opens with its filters as any showing sets them and reads
// whole by itself once back (its choosers too), with no box of its own. Back, it has the buttons
// it has over a live server, and none of them ends the program.
TEST_P(ListaNaVoltaPorTipo, EveryListReadsTheDatabasesRowsOnceTheConnectionIsBack) {
    const TipoLista& t = *GetParam();
    const struct {
        const char* nome;
        Momento momento;
        Queda queda;
    } casos[] = {
        {"aberta antes, senha trocada", Momento::Antes, Queda::Senha},
        {"mostrada durante, senha trocada", Momento::Durante, Queda::Senha},
        {"mostrada depois, senha trocada", Momento::Depois, Queda::Senha},
        {"aberta antes, servidor cortado", Momento::Antes, Queda::Corte},
        {"mostrada durante, servidor cortado", Momento::Durante, Queda::Corte},
        {"mostrada depois, servidor cortado", Momento::Depois, Queda::Corte},
        {"primeira vez durante, senha trocada", Momento::PrimeiraVez, Queda::Senha},
        {"primeira vez durante, servidor cortado", Momento::PrimeiraVez, Queda::Corte},
    };
    QStringList aoVivo;  // the buttons of the list shown over the live server
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        t.prepara();
        lista = t.cria();
        dialogos.clear();
        const auto linhas = [&] { return t.linhas(*lista); };
        const auto totais = [&] { return t.totais(*lista); };
        const auto lidasNaTela = [&] {
            EXPECT_EQ(linhas(), t.lidas);
            EXPECT_EQ(totais(), t.somas(*lista));
            EXPECT_EQ(totais(), t.totaisLidos);
            aoVivo = botoes();
        };
        const auto lidaNoBanco = [&] {
            return QTest::qWaitFor([&] { return linhas() == t.noBanco; }, 20000);
        };
        const auto confere = [&] {
            EXPECT_EQ(linhas(), t.noBanco);
            // Its period as a showing opens it: the query's dates are those the clerk sees.
            if (lista->periodo) {
                for (const auto& l : lista->periodo->linhas)
                    EXPECT_TRUE(l.inicial->dataDigitada().isValid() &&
                                l.final->dataDigitada().isValid())
                        << QString(l.inicial->text() + u'|' + l.final->text()).toStdString();
            }
            EXPECT_EQ(totais(), t.somas(*lista));
            EXPECT_EQ(totais(), t.totaisNoBanco);
            EXPECT_FALSE(lista->lbDesatualizada->isVisible())
                << lista->lbDesatualizada->text().toStdString();
            EXPECT_TRUE(QTest::qWaitFor([&] { return conectadaNaTela(); }, 5000))
                << QString(w->lbConexao->text() + u'|' + lista->windowTitle()).toStdString();
            EXPECT_EQ(botoes(), aoVivo);
            clicaCadaBotao(t);
        };

        if (c.momento == Momento::Antes) {
            naLista([&] {
                lidasNaTela();
                outraEstacaoEQueda(t, c.queda);
                // The reread after a form closed meets the lost link: the rows and their
                // totals stay, said to be old, and the status line and title say so at once.
                lista->repeteConsulta();
                EXPECT_EQ(linhas(), t.lidas);
                EXPECT_EQ(totais(), t.totaisLidos);
                EXPECT_TRUE(lista->lbDesatualizada->isVisible());
                EXPECT_TRUE(QTest::qWaitFor([&] { return avisoNaTela(); }, 5000))
                    << QString(w->lbConexao->text() + u'|' + lista->windowTitle()).toStdString();
                // Cut, the server did not answer; restarted, it may have refused the password
                // already.
                if (c.queda == Queda::Corte) {
                    EXPECT_EQ(lista->lbDesatualizada->text(), kNaoRespondeu);
                    EXPECT_EQ(w->lbConexao->text(), ui::VerificaConexao::textoSemConexao());
                }
                quedaVista(c.queda);
                if (c.queda == Queda::Senha) {
                    // The server answered: the rows are old because it refused the password.
                    EXPECT_TRUE(QTest::qWaitFor(
                        [&] { return lista->lbDesatualizada->text() == kSenhaRecusada; }, 5000))
                        << lista->lbDesatualizada->text().toStdString();
                    // "Filtrar" meets the refusal: its box, then the password window ("Mostrar
                    // Todos" where an empty filter reads nothing).
                    daSenhaNova();
                    QTest::mouseClick(lista->periodo ? lista->btnFiltrar : lista->btnMostrarTodos,
                                      Qt::LeftButton);
                    ASSERT_EQ(dialogos.texts().size(), 1);
                    EXPECT_TRUE(
                        dialogos.texts().front().contains(QStringLiteral("recusou a senha")))
                        << dialogos.texts().front().toStdString();
                } else {
                    ASSERT_TRUE(relay->inicia());
                    ASSERT_TRUE(verificaAte([&] { return w->verificacaoConexao().conectada(); }));
                }
                EXPECT_TRUE(lidaNoBanco());
                confere();
            });
            continue;
        }

        if (c.momento == Momento::PrimeiraVez) {
            // A counter that never read it: the rows of no earlier read.
            lista->grid->dataSet()->close();
            outraEstacaoEQueda(t, c.queda);
            quedaVista(c.queda);
            if (c.queda == Queda::Senha) daSenhaNova();
            naLista([&] {
                ASSERT_EQ(dialogos.texts().size(), 1);
                const QString caixa = dialogos.texts().front();
                // It says the list was never read, not that it shows an earlier read.
                if (c.queda == Queda::Corte) {
                    EXPECT_TRUE(caixa.contains(
                        QStringLiteral("foi perdida. Ela é lida assim que o servidor voltar")))
                        << caixa.toStdString();
                    EXPECT_EQ(lista->lbDesatualizada->text(), kNaoLida);
                    EXPECT_EQ(botoes(), aoVivo);
                    ASSERT_TRUE(relay->inicia());
                    ASSERT_TRUE(verificaAte([&] { return w->verificacaoConexao().conectada(); }));
                } else {
                    EXPECT_TRUE(caixa.contains(QStringLiteral(
                        "\" não pôde ser lida; ela é lida assim que a nova senha for aceita")))
                        << caixa.toStdString();
                }
                EXPECT_TRUE(lidaNoBanco());
                // Read by itself: no box of its own ("Data inválida.", an empty search).
                EXPECT_EQ(dialogos.texts().size(), 1) << dialogos.texts().join(u'|').toStdString();
                test::fotografa(*lista,
                                QStringLiteral("lista-%1-primeira-vez-%2")
                                    .arg(QLatin1String(t.nome), c.queda == Queda::Corte
                                                                    ? QStringLiteral("corte")
                                                                    : QStringLiteral("senha")));
                confere();
            });
            continue;
        }

        naLista(lidasNaTela);
        outraEstacaoEQueda(t, c.queda);
        quedaVista(c.queda);
        if (c.momento == Momento::Durante) {
            // The list's own read meets the refusal (its box, then the password window) or the
            // cut (its box; the idle check brings the server back while the list is open).
            if (c.queda == Queda::Senha) daSenhaNova();
            naLista([&] {
                ASSERT_EQ(dialogos.texts().size(), 1);
                const QString caixa = dialogos.texts().front();
                if (c.queda == Queda::Corte) {
                    EXPECT_TRUE(
                        caixa.startsWith(QStringLiteral("Não foi possível ler a lista \"") +
                                         cadastro::TextosDe(lista->definicao()).tituloLista +
                                         QStringLiteral("\": a conexão com o servidor do "
                                                        "banco de dados foi perdida.")))
                        << caixa.toStdString();
                    EXPECT_EQ(linhas(), t.lidas);
                    EXPECT_EQ(totais(), t.somas(*lista));
                    EXPECT_EQ(totais(), t.totaisLidos);
                    EXPECT_EQ(lista->lbDesatualizada->text(), kNaoRespondeu);
                    // The buttons it has over a live server, and no other.
                    EXPECT_EQ(botoes(), aoVivo);
                    ASSERT_TRUE(relay->inicia());
                    ASSERT_TRUE(verificaAte([&] { return w->verificacaoConexao().conectada(); }));
                } else {
                    EXPECT_TRUE(caixa.contains(QStringLiteral("\" não pôde ser lida")))
                        << caixa.toStdString();
                }
                EXPECT_TRUE(lidaNoBanco());
                confere();
            });
            continue;
        }

        // Back before the list is shown: by the password window another form's button opened,
        // or by the idle check.
        if (c.queda == Queda::Senha) {
            ui::FormBase f;
            auto* l = new QVBoxLayout(&f);
            auto* gravar = new TBitBtnZk(QStringLiteral("&Gravar"));
            l->addWidget(gravar);
            QObject::connect(gravar, &QPushButton::clicked, &f,
                             [] { Query(QStringLiteral("SELECT COUNT(*) FROM vendas")).scalar(); });
            f.show();
            daSenhaNova();
            QTest::mouseClick(gravar, Qt::LeftButton);
            EXPECT_FALSE(db::Connection::instance().passwordRefused());
        } else {
            ASSERT_TRUE(relay->inicia());
            ASSERT_TRUE(verificaAte([&] { return w->verificacaoConexao().conectada(); }));
        }
        naLista(confere);
    }
}

INSTANTIATE_TEST_SUITE_P(Listas, ListaNaVoltaPorTipo,
                         testing::Values(&kVendas, &kContas, &kCaixa, &kMovEstoque, &kCartoes,
                                         &kClientes),
                         [](const testing::TestParamInfo<const TipoLista*>& info) {
                             return std::string(info.param->nome);
                         });

// A sale's entry form reads and writes the list's current row: a list whose rows are old does not
// read itself again while a window is over it, however long the connection has been back, and
// reads as soon as that window closes.
TEST_F(ListaNaVolta, AListReadsOnceNoWindowIsOverIt) {
    const TipoLista& t = kVendas;
    t.prepara();
    lista = t.cria();
    naLista([&] {
        ASSERT_EQ(t.linhas(*lista), t.lidas);
        outraEstacaoEQueda(t, Queda::Corte);
        lista->repeteConsulta();
        ASSERT_TRUE(lista->desatualizada());
        ASSERT_TRUE(QTest::qWaitFor([&] { return avisoNaTela(); }));
        QDialog porCima(lista.get());
        porCima.setWindowModality(Qt::ApplicationModal);
        porCima.show();
        ASSERT_TRUE(relay->inicia());
        ASSERT_TRUE(verificaAte([&] { return w->verificacaoConexao().conectada(); }));
        // The connection's return told to every window, the list's included.
        QCoreApplication::processEvents();
        EXPECT_EQ(t.linhas(*lista), t.lidas);
        EXPECT_TRUE(lista->desatualizada());
        porCima.hide();
        EXPECT_TRUE(QTest::qWaitFor([&] { return t.linhas(*lista) == t.noBanco; }));
        EXPECT_EQ(t.totais(*lista), t.totaisNoBanco);
        EXPECT_FALSE(lista->desatualizada());
    });
}

}  // namespace

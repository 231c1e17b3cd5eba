// Every save that moves money or stock, pressed as the clerk presses it while the server goes:
// stopped before the press, killed in the middle of the save, or hung behind a forwarder and
// given up. The clerk reads in Portuguese whether anything was written, and the rows say the
// same: none of that save, or all of it.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>
#include <functional>

#include "core/ambiente/Contas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "finance/Telas.h"
#include "finance/cheques_cards/DataModuleChequesEmitidos.h"
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "finance/cheques_cards/uDadosChequesEmitidos.h"
#include "finance/cheques_cards/uDadosChequesRecebidos.h"
#include "finance/cheques_cards/uManutChequesEmitidos.h"
#include "finance/cheques_cards/uManutChequesRecebidos.h"
#include "finance/commissions/uManutPagamentosVendedores.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "finance/receivables/uDadosContasReceber.h"
#include "finance/receivables/uManutContasReceber.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/Telas.h"
#include "service_orders/uAdiantamentoOrdemServicos.h"
#include "service_orders/uDadosOrdensServicos.h"
#include "stock/telas/uEntradaEstoque.h"
#include "stock/telas/uSaidaEstoque.h"
#include "tests/service_orders/ComoALista.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/DadosCompletos.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ServidorSome.h"

namespace {

// Every row of `sql` read on `c`, its columns joined by '|', the rows by ' '.
QString linhas(const char* sql, db::Connection& c) {
    db::Query q(QString::fromUtf8(sql), c);
    q.exec();
    QStringList r;
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < q.columnCount(); ++i) campos << q.value(i).toString().trimmed();
        r << campos.join(u'|');
    }
    return r.join(u' ');
}

void sql(const char* texto) {
    db::Query::execute(QString::fromUtf8(texto));
}

void sai(TEditZk* e) {
    Q_EMIT e->exited();
}

// Two of product 2 on the stock screen, typed and left as the clerk does, its value proposed.
void escolhe(TfMovimentoManual& f) {
    f.edDocumento->setText(QStringLiteral("QUEDA"));
    for (const auto& [campo, texto] : {std::pair{f.edCodPro, "2"}, {f.edQuantidade, "2"}}) {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, QLatin1String(texto));
        QTest::keyClick(campo, Qt::Key_Tab);
    }
}

class SalvaSemServidor;
using Aperta = std::function<void(QAbstractButton*)>;

// A save: the row another workstation holds that it writes after others, the rows it writes,
// and how the clerk reaches it, `aperta` given its button once the screen is filled.
struct Salva {
    const char* nome;
    const char* trava;
    const char* escritas;
    std::function<void(SalvaSemServidor&, const Aperta&)> naTela;
};

class SalvaSemServidor : public testing::TestWithParam<Salva> {
public:
    void SetUp() override {
        servidor_ = qEnvironmentVariable("CORVANE_TEST_SERVER");  // "host/port"
        if (servidor_.isEmpty())
            GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
        finance::RegistraTelas();
        ordens_servicos::RegistraTelas();
        dialogos.defaultAnswer = ui::mrNo;  // no receipt printed after a save
    }
    void TearDown() override {
        DmOrdensServicos().CdsOrdensServicos->close();
        test::ReiniciaAmbiente();
    }

    // The shop's data, an open instalment, cheques and the cash book's lock row among it.
    static void dados() {
        test::AmbienteDeVendas();
        AmbContas().AMB_ContasReceber_FormaRecebimento = FormaRecebimento::Dinheiro;
        test::InsereDadosCompletos();
        sql("INSERT INTO controle (campo, valor) VALUES ('TRAVA_CAIXA', 0)");
        sql("INSERT INTO contas_receber (id_conta_receber, id_contas_receber, lancamento, "
            "data_emissao, data_vencimento, valor, situacao, valor_recebido, id_cliente, modulo, "
            "juros, multa, desconto, acrescimo, juros_recebido, multa_recebida, "
            "valor_a_receber_juros, valor_a_receber_multa, historico, documento, numero_parcela, "
            "numero_parcelas) VALUES (9, 9, 9, CURRENT_DATE - 5, CURRENT_DATE, 80, 'A', 0, 1, "
            "'CRECE', 0, 0, 0, 0, 0, 0, 0, 0, 'QUEDA', 'DOC', 1, 1)");
        sql("INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, data, bom_para, "
            "id_banco, valor, situacao, titular, documento, modulo, id_modulo) VALUES (9, 9, "
            "CURRENT_DATE, CURRENT_DATE, 1, 60, 'A', 'JOSE', 'DOC9', 'CHERE', 5)");
        sql("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, data, bom_para, id_conta, "
            "valor, situacao, numero, modulo) VALUES (9, 9, CURRENT_DATE, CURRENT_DATE, 1, 70, "
            "'A', 'N9', 'CHEEM')");
    }

    // The form shown, `f` run on it while it is.
    template <class Form>
    void mostra(Form& form, const std::function<void(Form&)>& f) {
        dialogos.onModal([&](QDialog&) { f(form); });
        form.showModal();
    }
    // The modal window `botao` opens, `f` run on it while it is shown.
    template <class Form>
    void abre(QAbstractButton* botao, const std::function<void(Form&)>& f) {
        dialogos.onModal([&](QDialog& d) { f(dynamic_cast<Form&>(d)); });
        botao->click();
    }

    // The save's button pressed by a click, the server going as `queda` says.
    void aperta(QAbstractButton* botao, test::Queda queda) {
        QWidget* janela = botao->window();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
        dialogos.clear();
        test::QuedaNoClique(*rede_, queda, GetParam().trava,
                            [&] { QTest::mouseClick(botao, Qt::LeftButton); });
    }

    test::ScriptedDialogs dialogos;
    QString servidor_;
    test::PelaRede* rede_ = nullptr;
};

const char* nomeDe(test::Queda q) {
    switch (q) {
        case test::Queda::Nenhuma: return "server up";
        case test::Queda::Parado: return "server stopped before the press";
        case test::Queda::Morto: return "server killed during the save";
        case test::Queda::Mudo: return "server hung behind a forwarder, wait given up";
    }
    return "";
}

// With the server up the save writes its rows (which proves the screen was filled for it); cut
// in any way, the clerk is told in the program's words that nothing was written and nothing of
// it is in the tables, or that it was written and all of it is.
TEST_P(SalvaSemServidor, TheWordsSayWhatTheRowsHold) {
    const Salva& s = GetParam();
    const QRegularExpression ingles(QStringLiteral("\\b(error|connection|network|failed|lost)\\b"),
                                    QRegularExpression::CaseInsensitiveOption);
    QString antes, referencia;
    for (const test::Queda queda :
         {test::Queda::Nenhuma, test::Queda::Parado, test::Queda::Morto, test::Queda::Mudo}) {
        SCOPED_TRACE(nomeDe(queda));
        test::SchemaDatabase banco;
        dados();
        antes = linhas(s.escritas, db::Connection::instance());
        test::PelaRede rede(servidor_, banco.path());
        ASSERT_TRUE(rede.abre());
        rede_ = &rede;
        dialogos.clear();
        s.naTela(*this, [&](QAbstractButton* b) { aperta(b, queda); });
        rede_ = nullptr;
        const QString palavras = dialogos.texts().join(u'|');
        db::Connection direto;
        direto.open(rede.direto);
        const QString depois = linhas(s.escritas, direto);
        direto.close();
        db::Connection::instance().close();
        EXPECT_FALSE(palavras.contains(ingles)) << palavras.toStdString();
        if (queda == test::Queda::Nenhuma) {
            EXPECT_NE(depois, antes) << "the save wrote nothing with its server up";
            EXPECT_FALSE(palavras.contains(QStringLiteral("conexão"))) << palavras.toStdString();
            referencia = depois;
            continue;
        }
        const bool nada = palavras.contains(QStringLiteral("nada foi gravado"));
        const bool gravou = palavras.contains(QStringLiteral("o que foi gravado ficou gravado"));
        EXPECT_TRUE(nada != gravou) << palavras.toStdString();
        EXPECT_EQ(depois, gravou ? referencia : antes) << palavras.toStdString();
    }
}

const Salva kSalvas[] = {
    {"ReceivableQuitar", "UPDATE controle SET valor = valor WHERE campo = 'TRAVA_CAIXA'",
     "SELECT (SELECT LIST(situacao || valor_recebido) FROM contas_receber), (SELECT LIST(modulo "
     "|| valor) FROM caixa), (SELECT COUNT(*) FROM recibos_clientes) FROM rdb$database",
     [](SalvaSemServidor& t, const Aperta& aperta) {
         TfManutContasReceber f;
         t.mostra<TfManutContasReceber>(f, [&](TfManutContasReceber& f) {
             f.Filtrar(false);
             ASSERT_TRUE(
                 DmContasReceber().CdsContasReceber->locate(QStringLiteral("ID_CONTA_RECEBER"), 9));
             t.abre<TfDadosContasReceber>(f.btnQuitar, [&](TfDadosContasReceber& d) {
                 aperta(d.btnGravar);
                 if (d.isVisible()) d.close();
             });
             f.close();
         });
     }},
    {"IssuedChequeBaixar", "UPDATE contas SET saldo = saldo WHERE id_conta = 1",
     "SELECT (SELECT LIST(situacao || COALESCE(data_baixa, '-')) FROM cheques_emitidos), "
     "(SELECT LIST(modulo || valor) FROM lancamentos_contas), (SELECT LIST(saldo) FROM contas) "
     "FROM rdb$database",
     [](SalvaSemServidor& t, const Aperta& aperta) {
         TfManutChequesEmitidos f;
         t.mostra<TfManutChequesEmitidos>(f, [&](TfManutChequesEmitidos& f) {
             f.Filtrar(false);
             ASSERT_TRUE(TDmChequesEmitidos::CdsChequesEmitidos().locate(
                 QStringLiteral("ID_CHEQUE_EMITIDO"), 9));
             t.abre<TfDadosChequesEmitidos>(f.btnBaixar, [&](TfDadosChequesEmitidos& d) {
                 d.edDataBaixa->setText(
                     QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
                 aperta(d.btnGravar);
                 if (d.isVisible()) d.close();
             });
             f.close();
         });
     }},
    {"ReceivedChequeBaixar", "UPDATE controle SET valor = valor WHERE campo = 'TRAVA_CAIXA'",
     "SELECT (SELECT LIST(situacao || COALESCE(local_baixa, '-')) FROM cheques_recebidos), "
     "(SELECT LIST(modulo || valor) FROM caixa) FROM rdb$database",
     [](SalvaSemServidor& t, const Aperta& aperta) {
         TfManutChequesRecebidos f;
         t.mostra<TfManutChequesRecebidos>(f, [&](TfManutChequesRecebidos& f) {
             f.Filtrar(false);
             ASSERT_TRUE(TDmChequesRecebidos::CdsChequesRecebidos().locate(
                 QStringLiteral("ID_CHEQUE_RECEBIDO"), 9));
             t.abre<TfDadosChequesRecebidos>(f.btnBaixar, [&](TfDadosChequesRecebidos& d) {
                 aperta(d.btnGravar);
                 if (d.isVisible()) d.close();
             });
             f.close();
         });
     }},
    {"ChequeVoltou",
     "UPDATE cheques_recebidos SET situacao = situacao WHERE id_cheque_recebido = 9",
     "SELECT LIST(situacao) FROM cheques_recebidos",
     [](SalvaSemServidor& t, const Aperta& aperta) {
         TfManutChequesRecebidos f;
         t.mostra<TfManutChequesRecebidos>(f, [&](TfManutChequesRecebidos& f) {
             f.Filtrar(false);
             ASSERT_TRUE(TDmChequesRecebidos::CdsChequesRecebidos().locate(
                 QStringLiteral("ID_CHEQUE_RECEBIDO"), 9));
             aperta(f.btnChequeVoltou);
             f.close();
         });
     }},
    {"SellerPayment", "UPDATE controle SET valor = valor WHERE campo = 'TRAVA_CAIXA'",
     "SELECT (SELECT LIST(historico || valor) FROM pagamentos_vendedores), (SELECT LIST(modulo "
     "|| valor) FROM caixa) FROM rdb$database",
     [](SalvaSemServidor& t, const Aperta& aperta) {
         TfDadosPagamentosVendedores f;
         f.Operacao = QStringLiteral("Novo");
         t.mostra<TfDadosPagamentosVendedores>(f, [&](TfDadosPagamentosVendedores& f) {
             f.edCodVen->setText(QStringLiteral("1"));
             sai(f.edCodVen);
             f.edHistorico->setText(QStringLiteral("VALE"));
             f.edValor->setText(QStringLiteral("R$ 5,00"));
             aperta(f.btnGravar);
             f.close();
         });
     }},
    {"ServiceOrderAdvance", "UPDATE controle SET valor = valor WHERE campo = 'TRAVA_CAIXA'",
     "SELECT (SELECT LIST(forma_recebimento || valor) FROM adiantamentos_ordens_servicos), "
     "(SELECT LIST(COALESCE(adiantamento, 0)) FROM ordens_servicos), (SELECT LIST(modulo || "
     "valor) FROM caixa) FROM rdb$database",
     [](SalvaSemServidor& t, const Aperta& aperta) {
         TfDadosOrdensServicos os;
         ASSERT_TRUE(test::OrdemComoALista(os, 2));
         os.Operacao = QStringLiteral("Continuar");
         t.mostra<TfDadosOrdensServicos>(os, [&](TfDadosOrdensServicos& os) {
             t.abre<TfAdiantamentoOrdemServicos>(os.btnAdiantamento,
                                                 [&](TfAdiantamentoOrdemServicos& a) {
                                                     a.edValor->setText(QStringLiteral("10,00"));
                                                     a.cbFormaRecebimento->setCurrentIndex(0);
                                                     aperta(a.btnGravar);
                                                     if (a.isVisible()) a.close();
                                                 });
             os.close();
         });
     }},
    {"StockEntry", "UPDATE controle SET valor = valor WHERE campo = 'TRAVA_CAIXA'",
     "SELECT (SELECT LIST(oper || quantidade) FROM mov_estoque), (SELECT LIST(quantidade) FROM "
     "produtos), (SELECT LIST(modulo || valor) FROM caixa) FROM rdb$database",
     [](SalvaSemServidor& t, const Aperta& aperta) {
         TfEntradaEstoque f;
         t.mostra<TfEntradaEstoque>(f, [&](TfEntradaEstoque& f) {
             escolhe(f);
             aperta(f.btnGravar);
             f.close();
         });
     }},
    {"StockExit", "UPDATE controle SET valor = valor WHERE campo = 'TRAVA_CAIXA'",
     "SELECT (SELECT LIST(oper || quantidade) FROM mov_estoque), (SELECT LIST(quantidade) FROM "
     "produtos), (SELECT LIST(modulo || valor) FROM caixa) FROM rdb$database",
     [](SalvaSemServidor& t, const Aperta& aperta) {
         TfSaidaEstoque f;
         t.mostra<TfSaidaEstoque>(f, [&](TfSaidaEstoque& f) {
             escolhe(f);
             aperta(f.btnGravar);
             f.close();
         });
     }},
};

INSTANTIATE_TEST_SUITE_P(Salvas, SalvaSemServidor, testing::ValuesIn(kSalvas),
                         [](const testing::TestParamInfo<Salva>& i) {
                             return std::string(i.param.nome);
                         });

}  // namespace

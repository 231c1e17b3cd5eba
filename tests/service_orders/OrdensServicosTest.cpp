/*
 * Exercises service orders in two ways: by calling the data module's static writers and totals
 * directly, and by driving the modal entry form and its product, service, kit and observation
 * dialogs. The fixture gives each test a small set of rows and helpers that write an order as
 * another workstation would or open the form on it. A typical test registers a handler, opens the
 * form, types and leaves fields inside the handler, and afterwards reads the tables back as text,
 * with columns parted by a bar and rows by a space. Settings, datasets and hooks are shared state,
 * so SetUp and TearDown put them back to a known start. Two tests use further database connections
 * to make one writer wait for another.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTest>
#include <QTime>
#include <algorithm>
#include <cstdio>
#include <future>

#include "core/Funcoes.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/OrdemServico.h"
#include "core/cadastro/Cadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "documents/Documento.h"
#include "documents/uSatelites.h"
#include "kits/uKits.h"
#include "platform/ui/DbGrid.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/uDadosOrdensServicos.h"
#include "service_orders/uManutOrdensServicos.h"
#include "service_orders/uProdutosOrdemServicos.h"
#include "service_orders/uServicosOrdemServicos.h"
#include "tests/sales/Vendas.h"
#include "tests/service_orders/ComoALista.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"

using namespace test;

namespace {

using Form = TfDadosOrdensServicos;
using DM = TDmOrdensServicos;

// Base of all the tests below. It starts with permissive settings, and a test that needs a
// restriction, such as refusing a sale without stock, switches that one setting itself.
class OrdensServicos : public VendasTeste {
protected:
    void SetUp() override {
        VendasTeste::SetUp();
        AmbOrdemServico().AMB_OrdemServico_DeixarAlterarCodigo = true;
        AmbOrdemServico().AMB_OrdemServico_DeixarAlterarDataHora = true;
        AmbOrdemServico().AMB_OrdemServico_DeixarVenderSemEstoque = true;
        // The captions of the five free fields. They matter beyond looks: the message about text
        // that was not stored names a field by its caption, so a test below expects "Aparelho" for
        // the first one.
        AmbOrdemServico().AMB_OrdemServico_LabelCampo1 = QStringLiteral("Aparelho");
        AmbOrdemServico().AMB_OrdemServico_LabelCampo2 = QStringLiteral("Marca");
        AmbOrdemServico().AMB_OrdemServico_LabelCampo3 = QStringLiteral("Modelo");
        AmbOrdemServico().AMB_OrdemServico_LabelCampo4 = QStringLiteral("Nº de Série");
        AmbOrdemServico().AMB_OrdemServico_LabelCampo5 = QStringLiteral("Defeito");
        // The datasets do not belong to the fixture, so rows an earlier test left on them are
        // dropped before this one reads them.
        DmOrdensServicos().CdsOrdensServicos->close();
        DmOrdensServicos().CdsProdutosOrdemServicos->close();
        DmOrdensServicos().CdsServicosOrdemServicos->close();
        // Product 1 has 10 in stock at 10,00 with 5 % commission, and service 1 costs 30,00 with
        // 10 %. The stock, totals and commissions expected below are worked out from these
        // numbers.
        produto(1, "10", "10", "5");
        servico(1, "30", "10");
        cliente(1, 5);
        // Key 2, code 6, inactive: the customer that an order must refuse.
        cliente(2, 6, "I");
        vendedor(1, 1);
    }
    void TearDown() override {
        // The hooks are static, and those set by a test may capture its locals, so they must not
        // outlive it.
        Form::ganchos() = {};
        VendasTeste::TearDown();
    }
    // Inserts an active service whose code is the same number as its key, so either can be used in
    // the tests.
    static void servico(qint64 id, const char* valor, const char* comissao) {
        db::Query::execute(
            QStringLiteral("INSERT INTO servicos (id_servico, codigo, descricao, valor, unidade, "
                           "comissao, ativo_inativo_bloqueado) VALUES (:id, :id, 'SERVICO', :v, "
                           "'UN', :c, 'A')"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("v"), R(valor)},
             {QStringLiteral("c"), R(comissao)}});
    }
    // An open order written directly, as another workstation would.
    static qint64 ordem(qint64 codigo) {
        // Returns the key of the new row. The insert can replace the code it is given, and here
        // that change stays in the helper's own parameter. Hour, deadline, customer and seller are
        // not given and stay null, which shows as empty columns when the row is read back.
        return documento::InsereCabecalho(
            DM::Produtos(), codigo,
            {{"situacao", QStringLiteral("A")}, {"data", QDate(2026, 3, 10)}, {"valor_total", 0}},
            {});
    }
    // Writes one line in a transaction of its own; the definition decides whether it is a product
    // or a service line. The caller chooses the line's key. A product line written this way also
    // makes its stock movement, which the test that changes the order's code relies on.
    static void linha(const documento::Definicao& d, qint64 id, qint64 idLinha, qint64 item,
                      const char* quantidade, const char* valor) {
        test::GravacaoAberta t;
        documento::GravaLinha(d, {id, idLinha, item, R(quantidade), R(valor)}, {});
        t.commit();
    }
    // Reads the given columns of all the orders, by key. A null comes out as empty text, so tests
    // that must tell null from zero wrap the column in COALESCE.
    static QString cabecalho(const char* colunas) {
        return linhas(QStringLiteral("SELECT ") + QLatin1String(colunas) +
                      QStringLiteral(" FROM ordens_servicos ORDER BY id_ordem_servicos"));
    }
    // The handler goes in first because showModal returns only when the form has closed. For the
    // same reason it can hold the callback by reference. Expectations placed after this call see
    // the state left by the closed form.
    void naOrdem(const QString& operacao, const std::function<void(Form&)>& f) {
        dialogos.onModal([&](QDialog& d) { f(static_cast<Form&>(d)); });
        os.Operacao = operacao;
        os.showModal();
    }
    // Continues the order `id` as the list opens it: its mirror row positioned.
    void continua(qint64 id, const QString& operacao, const std::function<void(Form&)>& f) {
        // If the row cannot be positioned, this leaves only the helper: the form is not opened and
        // the calling test goes on to its own expectations.
        ASSERT_TRUE(test::OrdemComoALista(os, id));
        naOrdem(operacao, f);
    }
    // The same object serves all the openings within a test, so anything it wrongly kept from one
    // opening would show in the next.
    Form os;
};

// The module's sums: nothing for an order without lines; otherwise each product and service
// line's commission on its stored percentage, rounded to four places half to even, added.
TEST_F(OrdensServicos, TotalsAndCommissionOverProductAndServiceLines) {
    // An order without lines is the empty case of both sums, which must give 0. Key 0, which
    // stands for no order, gives an empty situation and not an error.
    const qint64 vazia = ordem(1);
    EXPECT_EQ(DM::RetornaValorTotal(vazia), R("0"));
    EXPECT_EQ(DM::CalculaComissao(vazia), R("0"));
    EXPECT_EQ(DM::RetornaSituacao(0), QString());
    EXPECT_EQ(DM::RetornaSituacao(vazia), QStringLiteral("A"));

    produto(2, "10", "10", "0");
    produto(3, "10", "10", "0,5");
    servico(2, "10", "0,5");
    // Each row has its own order, so a result depends on that one line. For the service, 1 x 30,00
    // = 30 and 10 % of it is 3. For the first tie, 0,01 x 0,5 % = 0,00005, which goes down to 0;
    // for the second, 0,03 x 0,5 % = 0,00015, which goes up to 0,0002.
    const struct {
        const char* nome;
        const documento::Definicao& d;
        qint64 item;
        const char *quantidade, *valor, *comissao, *total;
    } casos[] = {
        {"2 x 10,00 a 5 %", DM::Produtos(), 1, "2", "10", "1", "20"},
        {"0 % nada soma", DM::Produtos(), 2, "3", "10", "0", "30"},
        {"serviço 1 x 30,00 a 10 %", DM::Servicos(), 1, "1", "30", "3", "30"},
        // 0,00005 and 0,00015: ties rounded to the even fourth place.
        {"empate para baixo", DM::Produtos(), 3, "1", "0,01", "0", "0,01"},
        {"empate para cima", DM::Servicos(), 2, "3", "0,01", "0,0002", "0,03"},
    };
    // Used both as the line key and to form the order code, 11 to 15, so neither repeats between
    // rows.
    qint64 k = 1;
    for (const auto& c : casos) {
        const qint64 id = ordem(10 + k);
        linha(c.d, id, k, c.item, c.quantidade, c.valor);
        EXPECT_EQ(DM::CalculaComissao(id), R(c.comissao)) << c.nome;
        EXPECT_EQ(DM::RetornaValorTotal(id), R(c.total)) << c.nome;
        ++k;
    }
    // Both kinds in one order, on the percentages stored with the lines.
    const qint64 junta = ordem(30);
    linha(DM::Produtos(), junta, 20, 1, "2", "10");
    linha(DM::Servicos(), junta, 21, 1, "1", "30");
    // The register's percentage changes after the lines are stored and must not matter: 20 x 5 % +
    // 30 x 10 % = 1 + 3 = 4. Reading the register again would give 10 + 3 = 13.
    db::Query::execute(QStringLiteral("UPDATE produtos SET comissao = 50"));
    EXPECT_EQ(DM::CalculaComissao(junta), R("4"));
    EXPECT_EQ(DM::RetornaValorTotal(junta), R("50"));
    // The total of 50 above was worked out from the lines. The header's own column still holds the
    // 0 the order was created with, because writing a line does not touch it.
    EXPECT_EQ(um(QStringLiteral("SELECT valor_total FROM ordens_servicos WHERE "
                                "id_ordem_servicos = :id"),
                 {{QStringLiteral("id"), junta}})
                  .toCurrency(),
              R("0"));
}

// A sum over no rows is null in SQL, so deleting the last advance is where a null could reach the
// header. The writer is run once with an advance of 25 and once with none, and the second run has
// to replace the 25 with a real zero.
TEST_F(OrdensServicos, AdvancesTotalIsZeroNotNoneOnceTheLastIsDeleted) {
    const qint64 id = ordem(1);
    db::Query::execute(QStringLiteral("INSERT INTO adiantamentos_ordens_servicos "
                                      "(id_adiantamento_ordem_servicos, id_ordem_servicos, data, "
                                      "forma_recebimento, valor) VALUES (1, :id, '2026-03-10', "
                                      "'DIN', 25)"),
                       {{QStringLiteral("id"), id}});
    test::Grava([&] { DM::GravaTotalAdiantamentos(id); });
    EXPECT_EQ(cabecalho("adiantamento"), QStringLiteral("25,0000"));
    db::Query::execute(QStringLiteral("DELETE FROM adiantamentos_ordens_servicos"));
    test::Grava([&] { DM::GravaTotalAdiantamentos(id); });
    // The -1 would show if the column had become null; plain reading would give an empty text
    // instead.
    EXPECT_EQ(cabecalho("COALESCE(adiantamento, -1)"), QStringLiteral("0,0000"));
    EXPECT_EQ(DM::RetornaTotalAdiantamentos(id), R("0"));
}

// Two workstations opening orders with the same proposed code: the second waits for the first
// and takes the next code and key.
TEST_F(OrdensServicos, TwoWorkstationsOpeningOrdersNeverShareACode) {
    // One connection acts as the second workstation and the other only watches for it to block.
    // The first workstation uses the fixture's own connection.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    ordem(1);
    // The code and the future are declared outside the block because the other thread writes to
    // the code until the future is collected, after the first transaction has ended.
    qint64 codigo = 2;
    std::future<qint64> segunda;
    {
        // Holds the first insert uncommitted, with code 2 taken but not yet visible to the other
        // connection.
        test::GravacaoAberta t;
        qint64 primeiro = 2;
        documento::InsereCabecalho(DM::Produtos(), primeiro, {{"situacao", QStringLiteral("A")}},
                                   {});
        segunda = std::async(std::launch::async, [&] {
            return documento::InsereCabecalho(DM::Produtos(), codigo,
                                              {{"situacao", QStringLiteral("A")}}, {}, outra);
        });
        // Commits only after the second insert has been seen waiting on its lock. Without this the
        // second could simply run after the commit, and the test would pass without the two ever
        // meeting.
        EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("WITH LOCK")));
        t.commit();
    }
    // Collecting the result also waits for the thread, so the code it changed can be read on the
    // next line. Both proposed code 2, and the second ends with code 3 and key 3.
    EXPECT_EQ(segunda.get(), 3);
    EXPECT_EQ(codigo, 3);
    EXPECT_EQ(cabecalho("codigo"), QStringLiteral("1 2 3"));
}

// The header typed on a new order is written with its first need: every field, the deadline,
// total 0, status open, and the code another workstation took meanwhile silently replaced.
TEST_F(OrdensServicos, NewOrderIsWrittenWhenFirstNeededWithACodeTakenMeanwhileReplaced) {
    naOrdem(QStringLiteral("Nova"), [&](Form& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Lançamento de Ordens de Serviços"));
        EXPECT_EQ(f.lbCampo1->text(), QStringLiteral("Aparelho"));
        EXPECT_EQ(f.edCodigo->text(), QStringLiteral("1"));
        // There is no order in the table yet, so there is nothing to finish.
        EXPECT_FALSE(f.btnFinalizarOrdemServico->isEnabled());
        f.edData->setText(QStringLiteral("10/03/2026"));
        // Typed without seconds or a leading zero; leaving the field completes it to 09:30:00, the
        // form in which it is later stored.
        f.edHora->setText(QStringLiteral("9:30"));
        sai(f.edHora);
        EXPECT_EQ(f.edHora->text(), QStringLiteral("09:30:00"));
        f.edCodCli->setText(QStringLiteral("5"));
        sai(f.edCodCli);
        f.edCodVen->setText(QStringLiteral("1"));
        sai(f.edCodVen);
        f.edCampo1->setText(QStringLiteral("TV"));
        f.edPrazo->setText(QStringLiteral("20/03/2026"));
        EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
        // Filling in and leaving fields of a new order writes nothing by itself; the row appears
        // only when something needs its key.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ordens_servicos")), 0);
        // Takes code 1, which the open form is still showing, so the write below has to move on to
        // 2 and show the new code in the field.
        ordem(1);  // another workstation
        f.GravarNovaOrdemServico();
        EXPECT_EQ(f.IdOrdemServicos, 2);
        EXPECT_EQ(f.edCodigo->text(), QStringLiteral("2"));
        EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
        // With the key already set this must not insert again. The two rows and the single log
        // line expected below would both reveal a second write.
        f.GravarNovaOrdemServico();  // written once
    });
    // The first row is the other workstation's, with its unset columns empty. The second has all
    // that was typed, including the date, the free field and the deadline, which were never left.
    EXPECT_EQ(cabecalho("codigo, data, hora, prazo, campo1, id_cliente, id_vendedor, situacao, "
                        "valor_total"),
              QStringLiteral("1|10/03/2026||||||A|0,0000 "
                             "2|10/03/2026|09:30:00|20/03/2026|TV|1|1|A|0,0000"));
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios WHERE descricao = 'NOVA ORDEM DE "
                             "SERVIÇOS CADASTRADA, CÓDIGO:2'")),
        1);
}

// The observations of a new order give it its row; once the order is no longer open they are
// refused and the dialog and the entry form close (the internal ones are not); consulting shows
// them read-only.
TEST_F(OrdensServicos, ObservationsWriteOnlyAnOpenOrder) {
    // The button reaches its dialog through this hook, so the test supplies the one that opens the
    // observations for service orders.
    Form::ganchos().observacoes = [](Form& f) {
        documento::AbreObservacoes(SatelitesOrdemServicos(), f);
    };
    naOrdem(QStringLiteral("Nova"), [&](Form& f) {
        f.edData->setText(QStringLiteral("10/03/2026"));
        // Registered before the click below, which blocks while the dialog is open. The
        // dynamic_cast throws if some other dialog comes up instead.
        dialogos.onModal([](QDialog& d) {
            auto& o = dynamic_cast<TfObsDocumento&>(d);
            EXPECT_EQ(o.windowTitle(), QString::fromUtf8("Observações da Ordem de Serviço"));
            o.edObservacoes->setPlainText(QStringLiteral("TELA TRINCADA"));
            capturaTela(o, QStringLiteral("ordem_servicos_observacoes"));
            o.btnGravar->click();
        });
        f.btnObservacoes->click();
        EXPECT_EQ(dialogos.lastText(), QString::fromUtf8("Observações gravadas com sucesso."));
        ASSERT_EQ(f.IdOrdemServicos, 1);
        // Finished behind the form's back. The form still believes the order to be open, so the
        // refusal has to come from reading the table when the text is saved.
        db::Query::execute(QStringLiteral("UPDATE ordens_servicos SET situacao = 'F'"));
        dialogos.onModal([](QDialog& d) {
            auto& o = dynamic_cast<TfObsDocumento&>(d);
            o.edObservacoes->setPlainText(QStringLiteral("OUTRA"));
            o.btnGravar->click();
            EXPECT_FALSE(o.isVisible());
        });
        f.btnObservacoes->click();
        EXPECT_EQ(dialogos.lastText(),
                  QString::fromUtf8("Não é possível gravar uma observação nessa ordem de "
                                    "serviços, ela não está em aberto."));
        EXPECT_FALSE(f.isVisible());  // the entry form closes with the dialog
        // The internal ones are kept whatever the order's situation.
        dialogos.onModal([](QDialog& d) {
            auto& o = dynamic_cast<TfObsDocumento&>(d);
            EXPECT_EQ(o.windowTitle(),
                      QString::fromUtf8("Observações Internas da Ordem de Serviço"));
            o.edObservacoes->setPlainText(QStringLiteral("CLIENTE DIFICIL"));
            o.btnGravar->click();
        });
        // Opened directly and not through a button, as the entry form has just closed. It uses the
        // definition for internal notes, which accepts text on an order that is already finished.
        documento::AbreObservacoes(SatelitesObsInternasOrdemServicos(), f);
        EXPECT_EQ(dialogos.lastText(),
                  QString::fromUtf8("Observações internas gravadas com sucesso."));
    });
    // Consulting shows the first text: "OUTRA" was refused and must not have replaced it.
    continua(1, QStringLiteral("Consultar"), [&](Form& f) {
        dialogos.onModal([](QDialog& d) {
            auto& o = dynamic_cast<TfObsDocumento&>(d);
            EXPECT_EQ(o.edObservacoes->toPlainText(), QStringLiteral("TELA TRINCADA"));
            EXPECT_TRUE(o.edObservacoes->isReadOnly());
            EXPECT_FALSE(o.btnGravar->isVisible());
        });
        f.btnObservacoes->click();
    });
    EXPECT_EQ(cabecalho("observacoes, observacoes_internas"),
              QStringLiteral("TELA TRINCADA|CLIENTE DIFICIL"));
    // One line for the accepted change of the order's observations. The refused attempt leaves no
    // line with this text.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios WHERE descricao = "
                                   "'OBSERVAÇÕES DA ORDEM DE SERVIÇOS:1 ALTERADAS'")),
              1);
}

// Refused headers leave the key 0 and write nothing; each says why.
TEST_F(OrdensServicos, RefusedHeaderLeavesNothingWritten) {
    // Each row spoils one field of a form that is otherwise ready to be written. The first three
    // are required values left empty; the last two are codes that find no record.
    const struct {
        const char* nome;
        std::function<void(Form&)> prepara;
        const char* mensagem;
    } casos[] = {
        {"sem código", [](Form& f) { f.edCodigo->clear(); },
         "O código da ordem de serviço precisa ser preenchido, preencha o campo do código da "
         "ordem de serviço e tente novamente."},
        {"sem data", [](Form& f) { f.edData->clear(); },
         "A data da ordem de serviço precisa ser preenchida, preencha o campo da data e tente "
         "novamente."},
        {"sem hora", [](Form& f) { f.edHora->clear(); },
         "A hora da ordem de serviço precisa ser preenchida, preencha o campo da hora e tente "
         "novamente."},
        {"cliente desconhecido", [](Form& f) { f.edCodCli->setText(QStringLiteral("99")); },
         "O cliente digitado não está cadastrado no sistema, tente outro código."},
        {"vendedor desconhecido", [](Form& f) { f.edCodVen->setText(QStringLiteral("99")); },
         "O vendedor digitado não está cadastrado no sistema, tente outro código."},
    };
    for (const auto& c : casos) {
        // Cleared for each case, so the last message read inside the handler cannot be one from
        // the case before.
        dialogos.clear();
        naOrdem(QStringLiteral("Nova"), [&](Form& f) {
            c.prepara(f);
            f.GravarNovaOrdemServico();
            EXPECT_EQ(f.IdOrdemServicos, 0) << c.nome;
            EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(c.mensagem)) << c.nome;
            f.edCodCli->clear();
        });
    }
    // Checked once after all the cases. The log is counted too, since a refused header must not be
    // recorded as a new order.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ordens_servicos")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios")), 0);
}

// Closing a new order asks to save it only when something of its own was typed: the seller
// alone asks nothing; an extra field asks, and "Sim" writes it.
TEST_F(OrdensServicos, ClosingANewOrderAsksOnlyWhenItsOwnFieldsWereTyped) {
    naOrdem(QStringLiteral("Nova"), [&](Form& f) {
        // The seller is looked up and left as usual, yet it does not count as typed content:
        // closing neither asks nor writes.
        f.edCodVen->setText(QStringLiteral("1"));
        sai(f.edCodVen);
        f.btnFechar->click();
    });
    EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ordens_servicos")), 0);

    // Queues the reply before the form opens, because the question comes up while the handler is
    // still running. With "Sim" the row is written with the free field even though that field was
    // never left.
    dialogos.answer(ui::mrYes);
    naOrdem(QStringLiteral("Nova"), [&](Form& f) {
        f.edCampo5->setText(QStringLiteral("NAO LIGA"));
        f.btnFechar->click();
    });
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Deseja gravar a ordem de serviço ?"));
    EXPECT_EQ(cabecalho("campo5, situacao"), QStringLiteral("NAO LIGA|A"));
    EXPECT_FALSE(os.isVisible());
}

// A stored order continued, its seller typed over and the form left by Esc: the not-kept box.
// Continued again with nothing typed, Esc says nothing: a form's fields start clean each time it
// opens.
TEST_F(OrdensServicos, AFormOpenedAgainRemembersNothingTypedAtItsLastOpening) {
    const qint64 id = ordem(1);
    // Gives the stored order a seller, so that the final check can show the typed "3" did not
    // reach the row.
    db::Query::execute(QStringLiteral("UPDATE ordens_servicos SET id_vendedor = 1"));
    continua(id, QStringLiteral("Continuar"), [&](Form& f) {
        f.edCodVen->setFocus();
        f.edCodVen->selectAll();
        // Real key events over the selected text, so the field holds "3" alone. It is not left
        // before Esc, and so the code is never looked up.
        QTest::keyClicks(f.edCodVen, QStringLiteral("3"));
        dialogos.clear();
        QTest::keyClick(f.edCodVen, Qt::Key_Escape);
        EXPECT_EQ(dialogos.texts(),
                  QStringList{QStringLiteral("O que foi digitado em Cód.Vendedor (\"3\") não foi "
                                             "conferido e não foi gravado.")});
    });
    EXPECT_FALSE(os.isVisible());
    dialogos.clear();
    // The same form object is opened on the same order. If the form still remembered the "3" from
    // before, Esc would show the box again.
    continua(id, QStringLiteral("Continuar"), [&](Form& f) {
        f.edCodVen->setFocus();
        QTest::keyClick(f.edCodVen, Qt::Key_Escape);
    });
    EXPECT_FALSE(os.isVisible());
    EXPECT_EQ(dialogos.texts(), QStringList());
    EXPECT_EQ(cabecalho("id_vendedor"), QStringLiteral("1"));
}

// A stored order's header fields typed over and never left: Esc (which the frame's close presses)
// and "Fechar" say what was not stored and close; the order keeps what it had.
TEST_F(OrdensServicos, AWayOutSaysAHeaderFieldTypedOverAndNeverLeftIsNotStored) {
    const qint64 id = ordem(1);
    // Kept as text before the first opening. The last line compares it with the row after ten
    // openings, so a field that was stored by any of them would show.
    const QString antes = cabecalho("codigo, data, hora, campo1, prazo");
    // Member pointers let the table name a field without a form at hand. The second column is the
    // caption the message must quote, and the third is a valid value, so the box cannot be due to
    // a bad format.
    const struct {
        TEditZk* Form::*campo;
        const char* nome;
        const char* texto;
    } campos[] = {
        {&Form::edCodigo, "Cód.O.S.", "12"},
        {&Form::edData, "Data", "11/03/2026"},
        {&Form::edHora, "Hora", "09:30:00"},
        {&Form::edCampo1, "Aparelho", "OUTRO"},
        {&Form::edPrazo, "Prazo para Entrega", "20/03/2026"},
    };
    // The two ways out, both sent as real input: Esc to the field that has the focus, and a mouse
    // click on the button.
    const struct {
        const char* nome;
        std::function<void(Form&, TEditZk*)> sai;
    } saidas[] = {
        {"Esc", [](Form&, TEditZk* e) { QTest::keyClick(e, Qt::Key_Escape); }},
        {"Fechar", [](Form& f, TEditZk*) { QTest::mouseClick(f.btnFechar, Qt::LeftButton); }},
    };
    for (const auto& c : campos) {
        for (const auto& s : saidas) {
            dialogos.clear();
            continua(id, QStringLiteral("Continuar"), [&](Form& f) {
                // Focus and key events need the form's window to be active.
                ASSERT_TRUE(ativaJanela(f));
                TEditZk* e = f.*c.campo;
                SCOPED_TRACE(e->objectName().toStdString() + ", " + s.nome);
                e->setFocus();
                e->selectAll();
                QTest::keyClicks(e, QString::fromUtf8(c.texto));
                s.sai(f, e);
            });
            EXPECT_FALSE(os.isVisible());
            EXPECT_EQ(
                dialogos.texts(),
                QStringList{QStringLiteral("O que foi digitado em ") + QString::fromUtf8(c.nome) +
                            QStringLiteral(" (\"") + QString::fromUtf8(c.texto) +
                            QStringLiteral("\") não foi conferido e não foi gravado.")})
                << s.nome;
        }
    }
    EXPECT_EQ(cabecalho("codigo, data, hora, campo1, prazo"), antes);
}

// A new order's first focus is the field the settings name, and never a field they keep fixed.
TEST_F(OrdensServicos, NewOrderFocusesTheFieldTheSettingsName) {
    using F = FocoOrdemServico;
    // A field pointer means the focus must be exactly there. A null one means the setting names a
    // field that is locked, and then the focus only has to stay off the code, date and hour. The
    // customer row shows that a field outside those three is honoured even with the locks on.
    const struct {
        F foco;
        bool editaveis;
        TEditZk* TfDadosDocumento::*campo;
    } casos[] = {{F::Codigo, true, &TfDadosDocumento::edCodigo},
                 {F::Data, true, &TfDadosDocumento::edData},
                 {F::Hora, true, &TfDadosDocumento::edHora},
                 {F::CodCli, false, &TfDadosDocumento::edCodCli},
                 {F::Codigo, false, nullptr},
                 {F::Hora, false, nullptr}};
    for (const auto& c : casos) {
        // The settings are changed before the form is opened, as it is the opening that chooses
        // the first focus.
        AmbOrdemServico().AMB_OrdemServico_FocoInicioOrdemServicos = c.foco;
        AmbOrdemServico().AMB_OrdemServico_DeixarAlterarCodigo = c.editaveis;
        AmbOrdemServico().AMB_OrdemServico_DeixarAlterarDataHora = c.editaveis;
        naOrdem(QStringLiteral("Nova"), [&](Form& f) {
            QWidget* w = f.focusWidget();
            if (c.campo)
                EXPECT_EQ(w, f.*c.campo) << int(c.foco);
            else
                for (TEditZk* fixo : {f.edCodigo, f.edData, f.edHora})
                    EXPECT_NE(w, fixo) << int(c.foco);
            f.close();
        });
    }
}

// Once written, each header field is written as it is left: a customer turned inactive is
// refused and stored as none, an emptied deadline as none, an extra field as typed, an hour
// that does not parse becomes now, written only once the clerk leaves it again; an order
// finished elsewhere refuses the change and closes.
TEST_F(OrdensServicos, HeaderExitsWriteTheirColumnAndRefuseAnOrderNoLongerOpen) {
    const qint64 id = ordem(1);
    // Starts with a customer and a deadline, so that the test can show both being taken away and
    // not merely absent.
    db::Query::execute(
        QStringLiteral("UPDATE ordens_servicos SET id_cliente = 1, prazo = '2026-03-20'"));
    continua(id, QStringLiteral("Continuar"), [&](Form& f) {
        EXPECT_EQ(f.edCodCli->text(), QStringLiteral("5"));
        EXPECT_EQ(f.edPrazo->text(), QStringLiteral("20/03/2026"));
        // Code 6 belongs to the inactive customer. The refusal comes with a write: the customer
        // stored before, key 1, is replaced by none.
        f.edCodCli->setText(QStringLiteral("6"));
        sai(f.edCodCli);
        EXPECT_TRUE(dialogos.lastText().startsWith(
            QStringLiteral("O cliente está inativo, um cliente inativo não pode gerar ordens "
                           "de serviços")));
        f.edPrazo->clear();
        sai(f.edPrazo);
        f.edCampo2->setText(QStringLiteral("SONY"));
        sai(f.edCampo2);
        // The refused customer code, emptied, lets the focus go to the hour; a wrong hour
        // keeps it.
        f.edCodCli->clear();
        f.edHora->setFocus();
        dialogos.clear();
        // Hours and minutes both out of range. The field is filled with the present time, so the
        // next check looks only at its shape and not at its value.
        f.edHora->setText(QStringLiteral("25:99"));
        sai(f.edHora);
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Hora inválida, o horário deve estar no formato 00:00"));
        EXPECT_TRUE(QTime::fromString(f.edHora->text(), QStringLiteral("hh:mm:ss")).isValid());
        // The dataset row behind the list must follow the table without being opened again.
        EXPECT_EQ(DmOrdensServicos().CdsOrdensServicos->field(QStringLiteral("CAMPO2")).asString(),
                  QStringLiteral("SONY"));

        // From here the table says the order is finished while the form still treats it as open,
        // so the next field left has to discover it.
        db::Query::execute(QStringLiteral("UPDATE ordens_servicos SET situacao = 'F'"));
        f.edCampo3->setText(QStringLiteral("X"));
        sai(f.edCampo3);
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("A ordem de serviços não pode ser "
                                                      "alterada, ela não está em aberto."));
        EXPECT_FALSE(f.isVisible());
    });
    // The markers make nulls visible: 0 for the customer and a dash for the deadline and the third
    // free field, whose change was refused.
    EXPECT_EQ(cabecalho("COALESCE(id_cliente, 0), CASE WHEN prazo IS NULL THEN '-' END, campo2, "
                        "COALESCE(campo3, '-')"),
              QStringLiteral("0|-|SONY|-"));
    // Three lines for three stored changes: customer, deadline and second free field. The
    // corrected hour was not left again and the third free field was refused, so neither adds one.
    EXPECT_EQ(conta(QStringLiteral(
                  "SELECT COUNT(*) FROM log_usuarios WHERE descricao = 'ORDEM DE SERVIÇOS "
                  "1 ALTERADA.'")),
              3);
}

// A new code relabels the product lines' stock movements, the order's cheques and receivables;
// the advances' cheques (module "OS") and other modules' rows keep theirs.
TEST_F(OrdensServicos, ChangingTheCodeRelabelsTheOrdersRows) {
    const qint64 id = ordem(1);
    // The product line brings a stock movement to relabel; the service line brings none, so a
    // single movement is expected later.
    linha(DM::Produtos(), id, 1, 1, "2", "10");
    linha(DM::Servicos(), id, 1, 1, "1", "30");
    // The order's key, 1, replaces the marker. The first row is the order's own cheque, the second
    // has the same key under another module, and the third has the right module but key 91, so
    // only the first may change.
    const char* cheques[] = {"1, 'OSCHE', %1", "2, 'OS', %1", "3, 'OSCHE', 9%1"};
    for (const char* c : cheques)
        db::Query::execute(QStringLiteral("INSERT INTO cheques_recebidos (id_cheque_recebido, "
                                          "modulo, id_modulo, documento) VALUES (") +
                           QString::fromLatin1(c).arg(id) + QStringLiteral(", '1')"));
    // The same idea for receivables: both rows carry the order's key, and only the module tells
    // them apart.
    const char* contas[] = {"1, 'OSPRA', %1", "2, 'VPRAZ', %1"};
    for (const char* c : contas)
        db::Query::execute(QStringLiteral("INSERT INTO contas_receber (id_conta_receber, modulo, "
                                          "id_modulo, documento) VALUES (") +
                           QString::fromLatin1(c).arg(id) + QStringLiteral(", '1')"));
    continua(id, QStringLiteral("Continuar"), [&](Form& f) {
        EXPECT_TRUE(f.btnFinalizarOrdemServico->isEnabled());
        EXPECT_EQ(f.lbTotal->text(),
                  QStringLiteral("Valor Total dos Produtos + Serviços: R$ 50,00"));
        // Leaving the field changes the header and, with it, the document number on the movement,
        // one cheque and one receivable.
        f.edCodigo->setText(QStringLiteral("77"));
        sai(f.edCodigo);
        EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
        f.close();
    });
    EXPECT_EQ(cabecalho("codigo"), QStringLiteral("77"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT modulo, documento FROM mov_estoque")),
              QStringLiteral("OS|77"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT documento FROM cheques_recebidos ORDER BY "
                                    "id_cheque_recebido")),
              QStringLiteral("77 1 1"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT documento FROM contas_receber ORDER BY "
                                    "id_conta_receber")),
              QStringLiteral("77 1"));
    // The list shows an open order at the total of its lines.
    EXPECT_EQ(
        DmOrdensServicos().CdsOrdensServicos->field(QStringLiteral("VALOR_TOTAL")).asCurrency(),
        R("50"));
    // With key 0 there is no order to relabel, and the call must simply return.
    EXPECT_NO_THROW(Form::AlterarCodigoOrdemServicos(0, 5));
}

// The line buttons reach their dialogs through hooks, refused on an order no longer open; F9
// takes a service line off with its log line; consulting a cancelled order shows so.
TEST_F(OrdensServicos, LineButtonsHooksAndConsultingACancelledOrder) {
    const qint64 id = ordem(1);
    linha(DM::Servicos(), id, 1, 1, "1", "30");
    int produtos = 0;
    // Stands in for the product dialog. It counts its calls and writes the order, which is what a
    // dialog does before it adds a first line.
    Form::ganchos().incluiProduto = [&](Form& f) {
        ++produtos;
        f.GravarNovaOrdemServico();
    };
    naOrdem(QStringLiteral("Nova"), [&](Form& f) {
        f.btnIncluirProduto->click();
        EXPECT_EQ(produtos, 1);
        // Key 1 belongs to the order created above, so the one written by the hook gets 2.
        EXPECT_EQ(f.IdOrdemServicos, 2);
        EXPECT_EQ(f.lbTotalServicos->text(), QStringLiteral("Valor Total dos Serviços: R$ 0,00"));
        f.close();
    });
    continua(id, QStringLiteral("Continuar"), [&](Form& f) {
        EXPECT_EQ(f.lbTotalServicos->text(), QStringLiteral("Valor Total dos Serviços: R$ 30,00"));
        // Removes the only service line, worth 30,00; the dataset and the total shown must both
        // follow at once.
        f.btnExcluirServico->click();
        EXPECT_TRUE(DmOrdensServicos().CdsServicosOrdemServicos->isEmpty());
        EXPECT_EQ(f.lbTotal->text(),
                  QStringLiteral("Valor Total dos Produtos + Serviços: R$ 0,00"));
        // Cancelled in the table only. The next click has to be refused before the hook is called,
        // which the counter still at 1 confirms after the form closes.
        db::Query::execute(QStringLiteral("UPDATE ordens_servicos SET situacao = 'C'"));
        f.btnIncluirProduto->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Não é possível incluir um produto nessa "
                                 "ordem de serviços, ela não está em aberto."));
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(produtos, 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM servicos_ordens_servicos")), 0);
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios WHERE descricao LIKE 'SERVIÇO "
                             "EXCLUÍDO DA O.S.:1, SERVIÇO:1/SERVICO%'")),
        1);
    continua(id, QStringLiteral("Consultar"), [&](Form& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Consulta de Ordem de Serviço"));
        EXPECT_EQ(f.lbFormaPagamento->text(), QStringLiteral("Ordem de Serviço Cancelada"));
        // isVisibleTo asks whether the button would show when the form does, so the answer depends
        // on the button and not on the form's state at that moment.
        EXPECT_FALSE(f.btnAdiantamento->isVisibleTo(&f));
        EXPECT_TRUE(f.btnMotivoCancelamento->isVisibleTo(&f));
        EXPECT_FALSE(f.btnIncluirProduto->isVisibleTo(&f));
        EXPECT_TRUE(f.edCampo1->isReadOnly());
        f.close();
    });
}

// A finished order consulted names its payment form; a letter the program does not know, none.
TEST_F(OrdensServicos, ConsultingAFinishedOrderNamesItsPaymentForm) {
    const qint64 id = ordem(1);
    // The letter stored in the order and the label it must give. The last letter is known to no
    // payment form, and the label is then empty, not an error.
    const std::pair<const char*, const char*> casos[] = {
        {"V", "Ordem de serviços finalizada a vista"},
        {"P", "Ordem de serviços finalizada a prazo"},
        {"C", "Ordem de serviços finalizada com cheque"},
        {"X", "Ordem de serviços finalizada com cartão/convênio"},
        {"D", "Ordem de serviços finalizada com pix/depósito/transferência"},
        {"Z", ""}};
    for (const auto& [letra, rotulo] : casos) {
        SCOPED_TRACE(letra);
        // The same order is rewritten before each opening, so the label has to come from the row
        // as it now stands.
        db::Query::execute(
            QStringLiteral("UPDATE ordens_servicos SET situacao = 'F', forma_pagamento = :f"),
            {{QStringLiteral("f"), QString::fromLatin1(letra)}});
        continua(id, QStringLiteral("Consultar"), [&](Form& f) {
            EXPECT_EQ(f.lbFormaPagamento->text(), QString::fromUtf8(rotulo));
            if (*letra == 'D') test::fotografa(f, QStringLiteral("ordem_servicos_finalizada"));
            f.close();
        });
    }
}
// The entry form as the clerk sees it, with lines of both kinds.
TEST_F(OrdensServicos, EntryFormPicture) {
    // There are no expectations on values here: the order is filled so that the picture shows the
    // free fields, the deadline, the hour and both grids.
    const qint64 id = ordem(1);
    db::Query::execute(
        QStringLiteral("UPDATE ordens_servicos SET id_cliente = 1, id_vendedor = "
                       "1, campo1 = 'TELEVISOR', campo2 = 'SONY', campo5 = 'NAO "
                       "LIGA', prazo = '2026-03-20', hora = '09:30:00'"));
    linha(DM::Produtos(), id, 1, 1, "2", "10");
    linha(DM::Servicos(), id, 1, 1, "1", "30");
    continua(id, QStringLiteral("Continuar"), [&](Form& f) {
        capturaTela(f, QStringLiteral("ordem_servicos"));
        f.close();
    });
}

// The product line writer: the same price merges into one line with one movement of the whole
// quantity, another price is a line of its own; a changed line goes back to stock and out again
// under a new key; an inactive product is refused.
TEST_F(OrdensServicos, ProductLinesMergeTakeStockAndAreChangedUnderANewKey) {
    const qint64 id = ordem(1);
    // Each call is a transaction of its own, so a merge has to find the earlier line already
    // committed.
    auto grava = [&](qint64 linha, qint64 produto, const char* q, const char* v) {
        test::GravacaoAberta t;
        DM::GravarProdutoOrdemServicos(id, linha, produto, R(q), R(v));
        t.commit();
    };
    // Two writes at 10,00: 2 + 3 = 5. The merged line and its movement carry the key of the second
    // write, and the line keeps the cost of 4 and the commission of 5 % taken from the product.
    grava(1, 1, "2", "10");
    grava(2, 1, "3", "10");
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_produto_ordem_servicos, quantidade, pcusto, "
                                    "comissao FROM produtos_ordens_servicos")),
              QStringLiteral("2|5,0000|4,0000|5,0000"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT oper, quantidade, modulo, id_modulo, documento FROM "
                                    "mov_estoque")),
              QStringLiteral("SS|5,0000|OS|2|1"));
    // A different price keeps its own line. Stock is now 10 - 5 - 1 = 4.
    grava(3, 1, "1", "12");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos_ordens_servicos")), 2);
    EXPECT_EQ(estoque(1), R("4"));

    qint64 nova = 0;
    test::Grava([&] { nova = DM::AlterarProdutoOrdemServicos(id, 2, 1, R("3"), R("10")); });
    EXPECT_EQ(nova, 4);
    EXPECT_EQ(estoque(1), R("6"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_produto_ordem_servicos, quantidade FROM "
                                    "produtos_ordens_servicos ORDER BY 1")),
              QStringLiteral("3|1,0000 4|3,0000"));
    // Each movement's id_modulo is the key of its line, so this list matches the one above entry
    // by entry.
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_modulo, quantidade FROM mov_estoque ORDER BY 1")),
              QStringLiteral("3|1,0000 4|3,0000"));

    produto(9, "10", "10", "0", "I");
    try {
        test::GravacaoAberta t;
        DM::GravarProdutoOrdemServicos(id, 5, 9, R("1"), R("10"));
        // Reached only if the write was accepted. Nothing is committed either way.
        ADD_FAILURE() << "inactive product written";
    } catch (const core::Recusa& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Produto inativo, um produto inativo não pode ser "
                                            "incluído em ordens de serviços."));
    }
}

// Selling without stock off: a stock of 2,000 allows 2 and refuses 2,001 with the stock it has.
TEST_F(OrdensServicos, StockOfTwoAllowsTwoAndRefusesMore) {
    AmbOrdemServico().AMB_OrdemServico_DeixarVenderSemEstoque = false;
    const qint64 id = ordem(1);
    // A null refusal means the write must succeed. The two rows sit on either side of the limit:
    // exactly the stock of 2, and one thousandth more.
    const struct {
        qint64 produto;
        const char* quantidade;
        const char* recusa;
    } casos[] = {
        {2, "2", nullptr},
        {3, "2,001",
         "O produto de código:3 não foi incluído na ordem de serviços pois possui apenas 2,000 "
         "em estoque."},
    };
    qint64 linha = 1;
    for (const auto& c : casos) {
        // Creates this row's product with 2 in stock, so the first sale does not reduce what the
        // second can take.
        produto(c.produto, "2");
        QString recusa;
        try {
            test::GravacaoAberta t;
            DM::GravarProdutoOrdemServicos(id, linha++, c.produto, R(c.quantidade), R("10"));
            t.commit();
        } catch (const core::Recusa& e) {
            recusa = e.texto();
        }
        EXPECT_EQ(recusa, QString::fromUtf8(c.recusa ? c.recusa : "")) << c.quantidade;
    }
    // The accepted sale uses up its stock, 2 - 2 = 0; the refused one leaves 2 and makes no
    // movement.
    EXPECT_EQ(estoque(2), R("0"));
    EXPECT_EQ(estoque(3), R("2"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")), 1);
}

// Service lines: no stock, the commission of the service kept; a change of price to another
// line's leaves two lines; a blocked service and a change on an order no longer open are refused.
TEST_F(OrdensServicos, ServiceLinesChangeWithoutMergingAndRefuseWhatTheyMust) {
    const qint64 id = ordem(1);
    // Gives the refusal text, or an empty text when the line was committed, so both outcomes can
    // be compared in the same way.
    auto grava = [&](qint64 linha, qint64 servico, const char* v) -> QString {
        try {
            test::GravacaoAberta t;
            DM::GravarServico(id, linha, servico, R("1"), R(v));
            t.commit();
        } catch (const core::Recusa& e) {
            return e.texto();
        }
        return {};
    };
    EXPECT_EQ(grava(1, 1, "30"), QString());
    EXPECT_EQ(grava(2, 1, "40"), QString());
    test::Grava([&] { DM::AlterarServicoOrdemServicos(2, R("2"), R("30")); });
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_servico_ordem_servicos, quantidade, "
                                    "valor_unitario, comissao FROM servicos_ordens_servicos "
                                    "ORDER BY 1")),
              QStringLiteral("1|1,0000|30,0000|10,0000 2|2,0000|30,0000|10,0000"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")), 0);

    // Blocked, not inactive. The refusal tells only active from not active, so its message is the
    // same one the dialog test gets for an inactive service.
    db::Query::execute(
        QStringLiteral("INSERT INTO servicos (id_servico, codigo, descricao, "
                       "valor, comissao, ativo_inativo_bloqueado) VALUES (5, 5, "
                       "'BLOQ', 10, 0, 'B')"));
    EXPECT_EQ(grava(3, 5, "10"), QStringLiteral("O serviço não está ativo, somente serviços "
                                                "ativos podem ser incluídos em ordens de "
                                                "serviços."));
    // Finished after the two lines were stored, so adding a line and changing one both meet an
    // order that is no longer open.
    db::Query::execute(QStringLiteral("UPDATE ordens_servicos SET situacao = 'F'"));
    EXPECT_EQ(grava(3, 1, "50"), QStringLiteral("A ordem de serviços não está em aberto, não é "
                                                "possível incluir um novo serviço em uma ordem "
                                                "de serviços que não está em aberto."));
    EXPECT_THROW(
        {
            test::GravacaoAberta t;
            DM::AlterarServicoOrdemServicos(1, R("9"), R("30"));
        },
        core::Recusa);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM servicos_ordens_servicos")), 2);
}

// Two workstations adding the same product to two orders at once: the second waits for the
// first's stock and then sees what is left, so stock never goes below what was there.
TEST_F(OrdensServicos, TwoWorkstationsAddingTheSameProductLeaveTheStockExact) {
    AmbOrdemServico().AMB_OrdemServico_DeixarVenderSemEstoque = false;
    // Different orders and different line keys: the product's stock is the only thing the two
    // writers contend for.
    const qint64 a = ordem(1), b = ordem(2);
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // Declared outside the block so that its result is collected after the first transaction has
    // ended.
    std::future<QString> segunda;
    {
        test::GravacaoAberta t;
        // Takes 6 of the 10 and leaves the transaction open, so the other connection cannot yet
        // count on what remains.
        DM::GravarProdutoOrdemServicos(a, 1, 1, R("6"), R("10"));
        segunda = std::async(std::launch::async, [&]() -> QString {
            try {
                db::transact(outra, [&] {
                    // The connection is passed on explicitly; without it the write would use the
                    // default one and not the second workstation's transaction.
                    DM::GravarProdutoOrdemServicos(b, 2, 1, R("6"), R("10"), outra);
                });
            } catch (const core::Recusa& e) {
                return e.texto();
            }
            return {};
        });
        // The first sale is committed only once the second is seen blocked, so the second has to
        // read the stock after its wait. It finds 10 - 6 = 4, too little for its own 6.
        EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
        t.commit();
    }
    EXPECT_EQ(segunda.get(), QStringLiteral("O produto de código:1 não foi incluído na ordem de "
                                            "serviços pois possui apenas 4,000 em estoque."));
    EXPECT_EQ(estoque(1), R("4"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")), 1);
}

// The service dialog: an inactive service is refused at its code and then at the button; a
// service is added to a new order (writing it first), merged at one price; "Alterar" changes the
// selected line's price to another line's without merging and closes.
TEST_F(OrdensServicos, ServiceDialogAddsMergesAndChangesLines) {
    // Connects the form's service buttons to the real dialog; TearDown removes the hooks again.
    LigaServicosOrdemServicos();
    db::Query::execute(
        QStringLiteral("INSERT INTO servicos (id_servico, codigo, descricao, valor, "
                       "comissao, ativo_inativo_bloqueado, motivo_inatividade) "
                       "VALUES (2, 2, 'VELHO', 10, 0, 'I', 'FORA DE LINHA')"));
    // Lets the dialog take a price other than the registered 30,00, which the merging steps below
    // need.
    AmbOrdemServico().AMB_OrdemServico_AlterarPrecoServico = true;
    AmbDecimais().AMB_CasasDecimais_ServicoQuantidade = 2;
    naOrdem(QStringLiteral("Nova"), [&](Form& f) {
        f.edCodCli->setText(QStringLiteral("5"));
        sai(f.edCodCli);
        dialogos.onModal([&](QDialog& d) {
            auto& s = static_cast<TfServicosOrdemServicos&>(d);
            EXPECT_EQ(s.windowTitle(), QStringLiteral("Inclusão de Serviço na Ordem de Serviços"));
            s.edCodSer->setText(QStringLiteral("2"));
            sai(s.edCodSer);
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Serviço inativo, um serviço inativo não pode ser incluído "
                                     "em ordens de serviços, motivo da inatividade:FORA DE LINHA"));
            // Pressed with the refused code still in place. The button makes its own check, with
            // another message, and the order is not written for a line that cannot be added.
            s.btnIncluirServico->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O serviço não está ativo, somente serviços ativos podem "
                                     "ser incluídos em ordens de serviços."));
            EXPECT_EQ(f.IdOrdemServicos, 0);
            // The first two entries merge into 2 x 30,00 and the third becomes a line of its own:
            // 60 + 45 = 105. Each lookup puts the registered price back before the next one is
            // typed, which is checked in every round.
            for (const char* preco : {"30,00", "30,00", "45,00"}) {
                s.edCodSer->setText(QStringLiteral("1"));
                sai(s.edCodSer);
                EXPECT_EQ(s.edValorUnitario->text(), QStringLiteral("R$ 30,00"));
                s.edValorUnitario->setText(QString::fromLatin1(preco));
                s.btnIncluirServico->click();
            }
            EXPECT_EQ(f.IdOrdemServicos, 1);
            // The dialog stays open after adding, ready for another service, unlike when it
            // changes a line.
            EXPECT_TRUE(s.isVisible());
            capturaTela(s, QStringLiteral("servico_ordem_servicos"));
            s.close();
        });
        f.btnIncluirServico->click();
        EXPECT_EQ(f.lbTotalServicos->text(), QStringLiteral("Valor Total dos Serviços: R$ 105,00"));
        // Puts the dataset on the 45,00 line, because "Alterar" works on the current row.
        DmOrdensServicos().CdsServicosOrdemServicos->last();
        dialogos.onModal([&](QDialog& d) {
            auto& s = static_cast<TfServicosOrdemServicos&>(d);
            EXPECT_EQ(s.windowTitle(), QStringLiteral("Alteração de Serviço da Ordem de Serviços"));
            EXPECT_EQ(s.btnIncluirServico->text(), QStringLiteral("F2 - Altera Serviço O.S."));
            EXPECT_TRUE(s.edCodSer->isReadOnly());
            EXPECT_EQ(s.edValorUnitario->text(), QStringLiteral("R$ 45,00"));
            // The price of the other line. The total becomes 60 + 30 = 90 with two lines still
            // stored, so the change did not merge them.
            s.edValorUnitario->setText(QStringLiteral("30,00"));
            s.btnIncluirServico->click();
            EXPECT_FALSE(s.isVisible());
        });
        f.btnAlterarServico->click();
        EXPECT_EQ(f.lbTotalServicos->text(), QStringLiteral("Valor Total dos Serviços: R$ 90,00"));
        f.close();
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT quantidade, valor_unitario FROM "
                                    "servicos_ordens_servicos ORDER BY id_servico_ordem_servicos")),
              QStringLiteral("2,0000|30,0000 1,0000|30,0000"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios WHERE descricao LIKE "
                                   "'SERVIÇO ALTERADO NA O.S.:1, SERVIÇO:1/SERVICO%'")),
              1);
}

// A kit of two products and a service added twice doubles each line (each product one stock
// movement); a kit with a blocked service is refused naming it and writes nothing.
TEST_F(OrdensServicos, KitDialogAddsProductsAndServicesAndRefusesBlockedServices) {
    // Connects the entry form's buttons to the dialogs this test uses, before the form is opened.
    LigaServicosOrdemServicos();
    produto(2, "10");
    // Kit 1 is 2 x 12 + 1 x 7 + 1 x 30 = 61, at prices of its own and not those of the products.
    // Kit 2 has a product that could be sold and a blocked service, so it can show that the
    // product is not added alone.
    for (const char* sql :
         {"INSERT INTO servicos (id_servico, codigo, descricao, valor, comissao, "
          "ativo_inativo_bloqueado) VALUES (3, 3, 'BLOQUEADO', 10, 0, 'B')",
          "INSERT INTO kits (id_kit, codigo, descricao, tipo, valor_total, "
          "ativo_inativo_bloqueado) VALUES (1, 1, 'KIT REVISAO', '2', 61, 'A')",
          "INSERT INTO kits (id_kit, codigo, descricao, tipo, valor_total, "
          "ativo_inativo_bloqueado) VALUES (2, 2, 'KIT VELHO', '2', 17, 'A')",
          "INSERT INTO produtos_kits (id_produto_kit, id_kit, id_produto, quantidade, "
          "valor_unitario) VALUES (1, 1, 1, 2, 12)",
          "INSERT INTO produtos_kits (id_produto_kit, id_kit, id_produto, quantidade, "
          "valor_unitario) VALUES (2, 1, 2, 1, 7)",
          "INSERT INTO servicos_kits (id_servico_kit, id_kit, id_servico, quantidade, "
          "valor_unitario) VALUES (1, 1, 1, 1, 30)",
          "INSERT INTO produtos_kits (id_produto_kit, id_kit, id_produto, quantidade, "
          "valor_unitario) VALUES (3, 2, 2, 1, 7)",
          "INSERT INTO servicos_kits (id_servico_kit, id_kit, id_servico, quantidade, "
          "valor_unitario) VALUES (2, 2, 3, 1, 10)"})
        db::Query::execute(QString::fromLatin1(sql));
    // Puts product lines, service lines and the number of movements per product into one text, so
    // a single comparison shows whether anything at all was written.
    const auto gravado = []() -> QString {
        return linhas(QStringLiteral("SELECT id_produto, quantidade, valor_unitario FROM "
                                     "produtos_ordens_servicos ORDER BY id_produto")) +
               QStringLiteral(" / ") +
               linhas(QStringLiteral("SELECT id_servico, quantidade, valor_unitario FROM "
                                     "servicos_ordens_servicos")) +
               QStringLiteral(" / ") +
               linhas(QStringLiteral("SELECT id_produto, COUNT(*) FROM mov_estoque GROUP BY "
                                     "id_produto"));
    };
    // What two additions of kit 1 must leave: the quantities doubled at the kit's prices, and one
    // movement for each product, not two.
    const QString duasVezes =
        QStringLiteral("1|4,0000|12,0000 2|2,0000|7,0000 / 1|2,0000|30,0000 / 1|1 2|1");
    naOrdem(QStringLiteral("Nova"), [&](Form& f) {
        f.edCodCli->setText(QStringLiteral("5"));
        sai(f.edCodCli);
        // Adds one of the given kit. The flag says whether the dialog must close by itself: it
        // does after success and stays open after a refusal, so it is then closed by hand.
        const auto inclui = [&](const char* codigo, bool fecha) {
            dialogos.onModal([&](QDialog& d) {
                auto& k = dynamic_cast<TfKitsVenda&>(d);
                EXPECT_EQ(k.windowTitle(), QStringLiteral("Inclusão de Kits na Ordem de Serviços"));
                k.edCodKit->setText(QString::fromLatin1(codigo));
                sai(k.edCodKit);
                k.edQuantidade->setText(QStringLiteral("1"));
                if (!fecha) capturaTela(k, QStringLiteral("kits_ordem_servicos"));
                k.btnIncluirKit->click();
                EXPECT_EQ(k.isVisible(), !fecha);
                k.close();
            });
            f.btnIncluirKit->click();
        };
        inclui("1", true);
        inclui("1", true);
        EXPECT_EQ(gravado(), duasVezes);
        EXPECT_EQ(f.lbTotalServicos->text(), QStringLiteral("Valor Total dos Serviços: R$ 60,00"));
        inclui("2", false);
        // Searches all the messages, so the test does not depend on which of them came last.
        EXPECT_TRUE(dialogos.texts().contains(QStringLiteral(
            "Não foi possível incluir os serviços desse kit na ordem de serviços, um ou mais "
            "serviços do kit estão inativos ou bloqueados, são eles:\r\n3/BLOQUEADO\r\n")))
            << dialogos.texts().join(u'|').toStdString();
        f.close();
    });
    EXPECT_EQ(gravado(), duasVezes);
    // From 10 each: 10 - 4 = 6 and 10 - 2 = 8. The refused kit contained product 2 and took none
    // of it.
    EXPECT_EQ(estoque(1), R("6"));
    EXPECT_EQ(estoque(2), R("8"));
}

// The product dialog: a product without stock is refused at its code when selling without stock
// is off; a line is added to a new order (written first) and leaves stock; "Alterar" 5 -> 3 gives
// 2 back under a new key and closes.
TEST_F(OrdensServicos, ProductDialogAddsAndChangesLines) {
    LigaProdutosOrdemServicos();
    AmbOrdemServico().AMB_OrdemServico_DeixarVenderSemEstoque = false;
    // A product with nothing in stock, which the setting above makes impossible to sell.
    produto(4, "0");
    naOrdem(QStringLiteral("Nova"), [&](Form& f) {
        dialogos.onModal([&](QDialog& d) {
            auto& p = static_cast<TfProdutosOrdemServicos&>(d);
            // Pressed on an empty dialog: the missing code is reported before anything is looked
            // up or written.
            p.btnIncluirProduto->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O campo do código do produto não foi preenchido. Preencha o "
                                     "campo do código do produto e tente novamente."));
            p.edCodPro->setText(QStringLiteral("4"));
            sai(p.edCodPro);
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("Produto sem estoque."));
            // A refused product must not leave its description on the screen as if it had been
            // chosen.
            EXPECT_TRUE(p.edDescPro->text().isEmpty());
            p.edCodPro->setText(QStringLiteral("1"));
            sai(p.edCodPro);
            EXPECT_EQ(p.edQuantAtual->text(), QStringLiteral("10,000"));
            p.edQuantidade->setText(QStringLiteral("5,000"));
            p.btnIncluirProduto->click();
            EXPECT_EQ(f.IdOrdemServicos, 1);
            // After adding, the dialog empties its fields and stays open for the next product.
            EXPECT_TRUE(p.edCodPro->text().isEmpty());
            capturaTela(p, QStringLiteral("produto_ordem_servicos"));
            p.close();
        });
        f.btnIncluirProduto->click();
        EXPECT_EQ(estoque(1), R("5"));
        EXPECT_TRUE(f.btnFinalizarOrdemServico->isEnabled());
        dialogos.onModal([&](QDialog& d) {
            auto& p = static_cast<TfProdutosOrdemServicos&>(d);
            EXPECT_EQ(p.windowTitle(), QStringLiteral("Alteração de Produto da Ordem de Serviços"));
            EXPECT_EQ(p.btnIncluirProduto->text(), QStringLiteral("F2 - Alterar Produto na O.S."));
            EXPECT_EQ(p.edQuantidade->text(), QStringLiteral("5,000"));
            // A zero quantity counts as not filled in; the dialog stays open and the line keeps
            // its 5.
            p.edQuantidade->setText(QStringLiteral("0"));
            p.btnIncluirProduto->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O campo da quantidade deve ser preenchido."));
            EXPECT_TRUE(p.isVisible());
            // The change returns 5 and takes 3, so stock goes 5 + 5 - 3 = 7, while the total shown
            // becomes 3 x 10,00 = 30,00.
            p.edQuantidade->setText(QStringLiteral("3,000"));
            p.btnIncluirProduto->click();
            EXPECT_FALSE(p.isVisible());
        });
        f.btnAlterarProduto->click();
        EXPECT_EQ(f.lbTotalProdutos->text(), QStringLiteral("Valor Total dos Produtos: R$ 30,00"));
        f.close();
    });
    EXPECT_EQ(estoque(1), R("7"));
    // The changed line has key 2 in place of 1, and its movement below refers to the new key.
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_produto_ordem_servicos, quantidade FROM "
                                    "produtos_ordens_servicos")),
              QStringLiteral("2|3,0000"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_modulo, quantidade FROM mov_estoque")),
              QStringLiteral("2|3,0000"));
}

// In the product dialog, what the lookup of a code or barcode filled (the other code,
// description, unit, stock, price, total, notes) goes the moment the clerk changes it, before
// the field is left: nothing on screen belongs to the product looked up before. Leaving it then
// shows the new product, and the line written is that product at its own price.
TEST_F(OrdensServicos, AChangedProductCodeOrBarcodeEmptiesWhatItsLookupFilledAtOnce) {
    LigaProdutosOrdemServicos();
    produto(2, "10", "20");
    // Only the first product has notes, so notes still showing after the change can only be its
    // own.
    db::Query::execute(
        QStringLiteral("UPDATE produtos SET observacoes = 'FRAGIL' WHERE id_produto = 1"));
    using P = TfProdutosOrdemServicos;
    // The same steps run through either field that can look up a product; each row gives what
    // finds the first product and what finds the second.
    const struct {
        const char* nome;
        TEditZk* P::*campo;
        const char *primeiro, *segundo;
    } casos[] = {{"código", &P::edCodPro, "1", "2"},
                 {"código de barras", &P::edCodigoBarras, "7891", "7892"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        naOrdem(QStringLiteral("Nova"), [&](Form& f) {
            dialogos.onModal([&](QDialog& d) {
                auto& p = static_cast<P&>(d);
                p.activateWindow();
                // The steps depend on keyboard focus, which the window only has once it is active.
                ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
                TEditZk* campo = p.*c.campo;
                campo->setFocus();
                QTest::keyClicks(campo, QLatin1String(c.primeiro));
                QTest::keyClick(campo, Qt::Key_Tab);
                // These must hold before going on: if the first lookup had filled nothing, finding
                // the fields empty afterwards would prove nothing.
                ASSERT_EQ(p.edDescPro->text(), QStringLiteral("PRODUTO 1"));
                ASSERT_EQ(p.edObservacoes->toPlainText(), QStringLiteral("FRAGIL"));
                campo->setFocus();
                campo->selectAll();
                QTest::keyClicks(campo, QLatin1String(c.segundo));
                // The focus is still in the field, so what is checked next happened on typing and
                // not on leaving.
                EXPECT_EQ(QApplication::focusWidget(), campo);
                for (const TEditZk* e : {p.edCodPro, p.edCodigoBarras, p.edDescPro, p.edUnidade}) {
                    // The field being typed in holds the new code; only the others have to be
                    // empty.
                    if (e == campo) continue;
                    EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();
                }
                // Compared as values and not as text, because an empty amount may be shown as a
                // formatted zero.
                for (const TEditZk* e : {p.edQuantAtual, p.edValorUnitario})
                    EXPECT_TRUE(core::ConverteTextoMoeda(e->text()).isZero())
                        << e->objectName().toStdString() << " " << e->text().toStdString();
                EXPECT_EQ(p.edValorTotal->text(), QStringLiteral("R$ 0,00"));
                EXPECT_EQ(p.edObservacoes->toPlainText(), QString());
                // Leaving the field makes the second lookup, which must bring product 2 with its
                // own price of 20,00.
                QTest::keyClick(campo, Qt::Key_Tab);
                EXPECT_EQ(p.edDescPro->text(), QStringLiteral("PRODUTO 2"));
                EXPECT_EQ(p.edValorUnitario->text(), QStringLiteral("R$ 20,00"));
                p.btnIncluirProduto->click();
                p.close();
            });
            f.btnIncluirProduto->click();
            f.close();
        });
        EXPECT_EQ(linhas(QStringLiteral("SELECT id_produto, valor_unitario FROM "
                                        "produtos_ordens_servicos")),
                  QStringLiteral("2|20,0000"));
        // Takes the line and its movement away, so that the next row's comparison sees only what
        // that row added.
        db::Query::execute(QStringLiteral("DELETE FROM mov_estoque"));
        db::Query::execute(QStringLiteral("DELETE FROM produtos_ordens_servicos"));
    }
}

// A line whose quantity x unit value passes the largest value shows so in "Valor Total" and is
// refused at the dialog naming its fields, before the order is written; the writers refuse it
// too, and a line that would take the order's total past it.
TEST_F(OrdensServicos, ALineOrTotalBeyondTheLargestValueIsRefused) {
    LigaProdutosOrdemServicos();
    // The price has to be typed over to reach an amount this large.
    AmbOrdemServico().AMB_OrdemServico_AlterarPrecoProduto = true;
    // The text is shared by the dialog, the line writer and the service change, which must all
    // refuse with the same words.
    const QString recusa = QStringLiteral(
        "Quantidade × Valor Unitário passa de R$ 999.999.999,99, o maior valor "
        "aceito. Corrija o campo Quantidade ou o campo Valor Unitário.");
    naOrdem(QStringLiteral("Nova"), [&](Form& f) {
        dialogos.onModal([&](QDialog& d) {
            auto& p = static_cast<TfProdutosOrdemServicos&>(d);
            p.edCodPro->setText(QStringLiteral("1"));
            sai(p.edCodPro);
            // 1,5 times this price is about 148 trillion, far past the limit, so the total field
            // shows that it was passed and not a number.
            p.edQuantidade->setText(QStringLiteral("1,500"));
            p.edValorUnitario->setText(QStringLiteral("R$ 98.765.432.109.876,54"));
            sai(p.edValorUnitario);
            EXPECT_EQ(p.edValorTotal->text(), QStringLiteral("Acima de R$ 999.999.999,99"));
            p.btnIncluirProduto->click();
            EXPECT_EQ(dialogos.lastText(), recusa);
            EXPECT_TRUE(p.isVisible());
            p.close();
        });
        f.btnIncluirProduto->click();
        // The dialog refused before asking for the order to be written, so the new order still has
        // no key.
        EXPECT_EQ(f.IdOrdemServicos, 0);
        f.close();
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ordens_servicos")), 0);
    EXPECT_EQ(estoque(1), R("10"));

    const qint64 id = ordem(1);
    // Runs a write in a transaction and gives the refusal text, or an empty text if it was
    // committed.
    auto recusada = [&](const std::function<void()>& f) {
        try {
            test::GravacaoAberta t;
            f();
            t.commit();
        } catch (const core::Recusa& e) {
            return e.texto();
        }
        return QString();
    };
    EXPECT_EQ(
        recusada([&] {
            documento::GravaLinha(DM::Servicos(), {id, 1, 1, R("1.5"), R("98765432109876.54")}, {});
        }),
        recusa);
    // Exactly the largest value, in one line: the limit itself is accepted.
    linha(DM::Servicos(), id, 1, 1, "1", "999999999.99");
    EXPECT_EQ(recusada([&] {
                  documento::GravaLinha(DM::Servicos(), {id, 2, 1, R("1"), R("0.01")}, {});
              }),
              QStringLiteral("O Valor Total passaria de R$ 999.999.999,99, o maior valor aceito."));
    // Here the line alone goes past the limit, 2 x 999.999.999,99, so the line's message is
    // expected. The stored quantity stays 1.
    EXPECT_EQ(recusada([&] { DM::AlterarServicoOrdemServicos(1, R("2"), R("999999999.99")); }),
              recusa);
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_servico_ordem_servicos, quantidade, valor_unitario "
                                    "FROM servicos_ordens_servicos")),
              QStringLiteral("1|1,0000|999999999,9900"));
}

// A product line added through the product dialog to an order of 200 lines, timed from the
// button to the grid and totals shown again, then taken off so each run meets 200 lines.
TEST_F(OrdensServicos, BenchAddingAProductLineToTwoHundred) {
    // Timing is left out of ordinary runs: without the variable the test is skipped before it
    // builds any rows.
    if (qEnvironmentVariableIsEmpty("CORVANE_BENCH_ORDENS_SERVICOS"))
        GTEST_SKIP() << "set CORVANE_BENCH_ORDENS_SERVICOS=1 to run";
    const qint64 id = ordem(1);
    // Makes 250 products and puts the first 200 on the order, one line each, with the product's
    // number as the line's key. The other 50 are for the timed runs.
    test::Grava([&] {
        for (int i = 11; i <= 260; ++i) produto(i, "1000");
        for (int i = 11; i <= 210; ++i) DM::GravarProdutoOrdemServicos(id, i, i, R("1"), R("10"));
    });
    LigaProdutosOrdemServicos();
    std::vector<double> vezes;
    continua(id, QStringLiteral("Continuar"), [&](Form& f) {
        dialogos.onModal([&](QDialog& d) {
            auto& p = static_cast<TfProdutosOrdemServicos&>(d);
            for (int i = 211; i <= 260; ++i) {
                p.edCodPro->setText(QString::number(i));
                // The lookup is done before the clock starts, so the time covers the button alone.
                sai(p.edCodPro);
                QElapsedTimer t;
                t.start();
                p.btnIncluirProduto->click();
                vezes.push_back(t.nsecsElapsed() / 1e6);
                // The new line is the last row. Removing it outside the timed part brings the
                // order back to 200 lines for the next run.
                DmOrdensServicos().CdsProdutosOrdemServicos->last();
                f.btnExcluirProduto->click();
            }
            p.close();
        });
        f.btnIncluirProduto->click();
        f.close();
    });
    // These two checks protect the figures: the order is back at 200 lines, and no message was
    // shown that would mean a line had been refused and its time measured nothing.
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos_ordens_servicos")), 200);
    ASSERT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
    // Sorting puts the largest time at the end and the median in the middle; with 50 runs, index
    // 25 is the upper of the two middle values.
    std::sort(vezes.begin(), vezes.end());
    std::printf("add a product line to a service order of 200 lines: median %.2f ms, max %.2f ms\n",
                vezes[vezes.size() / 2], vezes.back());
}

}  // namespace

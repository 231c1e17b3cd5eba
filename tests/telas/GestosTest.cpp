// However the clerk acts on a form whose code was typed over and never left, with the server up,
// away under the field or back: the first action shows the record of the code typed and stores
// nothing, and what is stored is exactly the record the screen showed when the action was asked.
// The ways out store nothing the screen did not show and close, the server up or away.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/MemoZk.h"
#include "finance/receivables/uDadosContasReceber.h"
#include "kits/uDadosKits.h"
#include "kits/uManutKits.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/Teclas.h"
#include "registers/uDadosAtendimentosClientes.h"
#include "registers/uManutAtendimentosClientes.h"
#include "reports/dialogs/DialogoRelatorio.h"
#include "reports/road/Chaves.h"
#include "sales/DataModuleVendas.h"
#include "sales/uDadosVendas.h"
#include "service_orders/uDadosOrcamentosOS.h"
#include "service_orders/uDadosOrdensServicos.h"
#include "stock/telas/uSaidaEstoque.h"
#include "tests/registers/Registros.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/DadosCompletos.h"
#include "tests/support/ServidorSome.h"

namespace {

// What the server does around the gesture. With CortadoEVolta it stops, the code field is left by
// Tab in vain, and it is back before the gesture. With Fora the gesture itself is made with the
// server stopped.
enum class Servidor { Presente, CortadoEVolta, Fora };
// The first four act through the form's button and must end in one stored record; the last three
// are the ways out that saida() tells apart and must store nothing when no question is answered
// "Sim".
enum class Gesto { Clique, Espaco, Codigo, Tecla, Esc, Fechar, Moldura };

const char* nomeDe(Servidor s) {
    switch (s) {
        case Servidor::Presente: return "server up";
        case Servidor::CortadoEVolta: return "server cut under the field, back";
        case Servidor::Fora: return "server away";
    }
    // Reached just by a value outside the enumerators, since the switch covers them all and has no
    // default.
    return "";
}

const char* nomeDe(Gesto g) {
    switch (g) {
        case Gesto::Clique: return "click";
        case Gesto::Espaco: return "Space";
        case Gesto::Codigo: return "click made by code";
        case Gesto::Tecla: return "the button's key";
        case Gesto::Esc: return "Esc";
        case Gesto::Fechar: return "Fechar";
        case Gesto::Moldura: return "the frame's close";
    }
    return "";
}

// Chooses what caso() expects: true means the form closes with nothing new stored, false means
// exactly one new record, the second code's.
bool saida(Gesto g) {
    return g == Gesto::Esc || g == Gesto::Fechar || g == Gesto::Moldura;
}

// Runs the same scenario over forms of different kinds. A Forma says how to open, fill and query
// one; caso() and casoPergunta() drive it through faz() and compare what gravados() returns before
// and after. The database connection goes through rede_, so a case can stop the server while the
// form is open and must bring it back before querying.
class Gestos : public test::RegistroTeste {
protected:
    // A form of a kind: how the clerk opens it, what its action needs besides the code, its
    // code field and the name beside it, the button that acts, two registered codes and the
    // second one's name, and the codes its action stored, oldest first.
    struct Forma {
        const char* nome;
        // Opens the form modally and runs the given function while it is on screen; it returns
        // once the form has closed, so that function has to close it on every path.
        std::function<void(Gestos&, const std::function<void(QDialog&)>&)> naTela;
        std::function<void(QDialog&)> preenche;
        // Object names for findChild. In casoPergunta() `botao` is null, as the ways out need no
        // action button, and a form without a code has null `campo` and `nomeCampo`; `a` then
        // holds the text expected to be stored.
        const char *campo, *nomeCampo, *botao, *a, *b, *nomeB;
        // Queried afresh at each call. Cases share one database, so callers skip the rows they
        // found at the start: with {"2", "2"} before and {"2", "2", "2"} after, mid(2) leaves
        // {"2"}. This holds only while new rows come last, hence the ORDER BY in the queries.
        std::function<QStringList()> gravados;
    };

    void SetUp() override {
        RegistroTeste::SetUp();
        servidor_ = qEnvironmentVariable("CORVANE_TEST_SERVER");
        // A skip here ends SetUp but TearDown still runs, so TearDown has to cope with a null
        // rede_ and with no test data.
        if (servidor_.isEmpty())
            GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
        test::AmbienteDeVendas();
        test::InsereDadosCompletos();
        // The full data's sale lines take the first keys the counter gives.
        db::Query::execute(QStringLiteral("DELETE FROM itens_vendas"));
        // The second seller, whose code 2 and name BIA are the `b` and `nomeB` of the forms that
        // test a seller's code.
        db::Query::execute(
            QStringLiteral("INSERT INTO vendedores (id_vendedor, codigo, nome, "
                           "ativo_inativo_bloqueado) VALUES (2, 2, 'BIA', 'A')"));
        // The report dialog stores no row, so its routines are replaced by one that notes the
        // customer code it was run with. Every key of the dialog gets it, whichever the form runs.
        relatorio::LimpaRotinas();
        for (const relatorio::Chave& c : relatorio::Chaves(relatorio::Dialogo::DatasCliente))
            relatorio::RegistraRotina(
                QLatin1String(c.rotina),
                [this](const relatorio::Parametros& p, const relatorio::Argumentos&) {
                    rodadas_ << p.codigo;
                });
        // Opened after the data above is in place; from here on the queries of the test and of the
        // forms depend on this server being up.
        rede_ = std::make_unique<test::PelaRede>(servidor_, banco.path());
        ASSERT_TRUE(rede_->abre());
    }
    void TearDown() override {
        // The connection is closed while rede_ still exists. The routines go too, because they
        // captured `this` and would otherwise outlive the fixture.
        db::Connection::instance().close();
        rede_.reset();
        relatorio::LimpaRotinas();
        DmVendas().CdsVendas->close();
        DmVendas().CDSItensVendas->close();
        RegistroTeste::TearDown();
    }

    // The first column of each row as text, in the query's order; no rows give an empty list. The
    // trim drops the padding of fixed-width columns, which would make "2 " differ from "2".
    static QStringList coluna(const QString& sql) {
        QStringList r;
        db::Query q(sql);
        q.exec();
        while (q.next()) r << q.value(0).toString().trimmed();
        return r;
    }

    // The form shown in the mode (an empty one: the form's own), `f` run while it is shown.
    template <class Form>
    static auto mostra(const char* operacao) {
        // Only the pointer `operacao` is captured, so it must outlive the returned function; the
        // callers pass literals. `f` is registered before showModal(), which blocks until the form
        // closes.
        return [operacao](Gestos& g, const std::function<void(QDialog&)>& f) {
            Form form;
            if (*operacao) form.Operacao = QLatin1String(operacao);
            g.dialogos.onModal(f);
            form.showModal();
        };
    }

    // A new record's form, through its list's "Novo".
    template <class Lista>
    static void pelaLista(Gestos& g, const std::function<void(QDialog&)>& f) {
        Lista lista;
        // Two modals are nested: the list's callback registers `f` for the next one and then
        // clicks, which blocks until the record's form closes. Registering after the click would
        // be too late, and without the close() the list's showModal() would not return.
        g.dialogos.onModal([&](QDialog&) {
            g.dialogos.onModal(f);
            lista.btnNovo->click();
            lista.close();
        });
        lista.showModal();
    }

    // Not static, because the report dialog's entry reads rodadas_ from this fixture. Each entry's
    // filter or marker (the value 123.45, the document or description GESTO, today's date) picks
    // out the rows its form writes.
    std::vector<Forma> formas() {
        return {
            {"finance entry: a receivable's seller", mostra<TfDadosContasReceber>("Novo"),
             [](QDialog& d) {
                 auto& f = static_cast<TfDadosContasReceber&>(d);
                 f.edCodCli->setText(QStringLiteral("1"));
                 // setText() moves no focus, so leaving the customer field is signalled by hand;
                 // the seller's code stays the one field typed over and not left.
                 Q_EMIT f.edCodCli->exited();
                 f.edValor->setText(QStringLiteral("R$ 123,45"));
             },
             "edCodVen", "edNomeVen", "btnGravar", "1", "2", "BIA",
             [] {
                 return coluna(QStringLiteral(
                     "SELECT v.codigo FROM contas_receber c JOIN vendedores v ON v.id_vendedor = "
                     "c.id_vendedor WHERE c.valor = 123.45 ORDER BY c.id_conta_receber"));
             }},
            {"stock screen: the exit's product", mostra<TfSaidaEstoque>(""),
             [](QDialog& d) {
                 // The cast holds because this entry's naTela opens that very class; the same
                 // pairing is assumed in the other entries.
                 auto& f = static_cast<TfSaidaEstoque&>(d);
                 f.edDocumento->setText(QStringLiteral("GESTO"));
                 f.edQuantidade->setText(QStringLiteral("1,000"));
             },
             "edCodPro", "edDescPro", "btnGravar", "1", "2", "ARRUELA",
             [] {
                 return coluna(QStringLiteral(
                     "SELECT p.codigo FROM mov_estoque m JOIN produtos p ON p.id_produto = "
                     "m.id_produto WHERE m.documento = 'GESTO' ORDER BY m.id_mov_estoque"));
             }},
            {"document: a sale's product line", mostra<TfDadosVendas>("Nova"), [](QDialog&) {},
             "edCodPro", "edDescPro", "btnIncluirItem", "1", "2", "ARRUELA",
             [] {
                 // The line has no text of its own to mark it, so it is found by its sale's date,
                 // today; lines left by earlier cases fall before the starting count.
                 return coluna(QStringLiteral(
                     "SELECT p.codigo FROM itens_vendas i JOIN produtos p ON p.id_produto = "
                     "i.id_produto JOIN vendas v ON v.id_venda = i.id_venda WHERE v.data = "
                     "CURRENT_DATE ORDER BY i.id_item_venda"));
             }},
            {"register: a customer attendance", pelaLista<TfManutAtendimentosClientes>,
             [](QDialog& d) {
                 static_cast<TfDadosAtendimentosClientes&>(d).edDescricao->setPlainText(
                     QStringLiteral("GESTO"));
             },
             "edCodCli", "edNomeCli", "btnGravar", "1", "2", "MERCADO BOM PREÇO",
             [] {
                 return coluna(QStringLiteral(
                     "SELECT c.codigo FROM atendimentos_clientes a JOIN clientes c ON "
                     "c.id_cliente = a.id_cliente WHERE a.descricao = 'GESTO' ORDER BY "
                     "a.id_atendimento_cliente"));
             }},
            {"report dialog: a customer's period",
             [](Gestos& g, const std::function<void(QDialog&)>& f) {
                 dialogos::TfDialogoRelatorio form(
                     *dialogos::Membro(relatorio::Dialogo::DatasCliente));
                 form.Modulo = QLatin1String(
                     relatorio::Chaves(relatorio::Dialogo::DatasCliente).front().chave);
                 g.dialogos.onModal(f);
                 form.showModal();
             },
             [](QDialog&) {}, "edCodCli", "edNomeCli", "btnConfirmar", "1", "2",
             "MERCADO BOM PREÇO", [this] { return rodadas_; }},
        };
    }

    // The gesture on the form: the action's button pressed, or a way out.
    static void faz(Gesto g, QDialog& d, QAbstractButton& botao) {
        // Taken before the gesture, since keys go to whatever has the focus, here the code field
        // typed over. Space is sent to the button itself, and a click made by code involves no
        // mouse or key event.
        QWidget* foco = QApplication::focusWidget();
        switch (g) {
            case Gesto::Clique: QTest::mouseClick(&botao, Qt::LeftButton); break;
            case Gesto::Espaco: QTest::keyClick(&botao, Qt::Key_Space); break;
            case Gesto::Codigo: botao.click(); break;
            // Needs a button that has a key; caso() closes the form beforehand when teclaDoBotao()
            // gives none.
            case Gesto::Tecla: QTest::keyClick(foco, Qt::Key(ui::teclaDoBotao(botao))); break;
            case Gesto::Esc: QTest::keyClick(foco, Qt::Key_Escape); break;
            case Gesto::Fechar: {
                QAbstractButton* fechar = ui::botaoDaTecla(d, Qt::Key_Escape);
                ASSERT_NE(fechar, nullptr);
                QTest::mouseClick(fechar, Qt::LeftButton);
                break;
            }
            case Gesto::Moldura: {
                // The close request is delivered to the native window, as the frame's button does,
                // rather than through d.close(). sendEvent() returns after delivery, so the event
                // can live on the stack.
                QCloseEvent pedido;
                QCoreApplication::sendEvent(d.windowHandle(), &pedido);
                break;
            }
        }
        QApplication::processEvents();
    }

    // The form's first code typed and left (its name shown), then its second typed over it and
    // never left: the first one's name goes at once.
    static void digitaPorCima(const Forma& f, TEditZk& codigo, QLineEdit& nome) {
        // Needs the server up, as the first code's name has to be found; callers stop it
        // afterwards. Example: "1" and Tab show a name, then "2" typed over the selection must
        // blank it, so the screen holds a code with no name.
        codigo.setFocus();
        codigo.selectAll();
        QTest::keyClicks(&codigo, QLatin1String(f.a));
        QTest::keyClick(&codigo, Qt::Key_Tab);
        ASSERT_FALSE(nome.text().isEmpty());
        codigo.setFocus();
        codigo.selectAll();
        QTest::keyClicks(&codigo, QLatin1String(f.b));
        ASSERT_EQ(nome.text(), QString());
    }

    void caso(const Forma& f, Gesto g, Servidor s);
    void casoPergunta(const Forma& f, Gesto g, Servidor s);

    QString servidor_;
    std::unique_ptr<test::PelaRede> rede_;
    // Customer codes of the reports run, added to through the whole test and not reset between
    // cases, like the rows of a table.
    QStringList rodadas_;
};

void Gestos::caso(const Forma& f, Gesto g, Servidor s) {
    // Rows already there, read while the server is still up.
    const QStringList antes = f.gravados();
    bool fora = false;
    bool semTecla = false;
    // Brings the server back if this case stopped it and does nothing otherwise, so it can be
    // called after every step. The assertion leaves just this lambda: if it fails, `fora` stays
    // true and the next call tries again.
    const auto volta = [&] {
        if (fora) {
            ASSERT_TRUE(rede_->volta(false));
        }
        fora = false;
    };
    f.naTela(*this, [&](QDialog& d) {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        auto* codigo = d.findChild<TEditZk*>(QLatin1String(f.campo));
        auto* nome = d.findChild<QLineEdit*>(QLatin1String(f.nomeCampo));
        auto* botao = d.findChild<QAbstractButton*>(QLatin1String(f.botao));
        ASSERT_TRUE(codigo && nome && botao);
        // With no key to press there is no gesture to test: the form is closed and semTecla skips
        // the final check, which would otherwise expect a stored record.
        if (g == Gesto::Tecla && !ui::teclaDoBotao(*botao)) {  // no key names it
            semTecla = true;
            d.close();
            return;
        }
        f.preenche(d);
        ASSERT_NO_FATAL_FAILURE(digitaPorCima(f, *codigo, *nome));
        dialogos.clear();
        // Stopped after the first code's name was found, so the Tab is the first thing to miss the
        // server. It must give exactly one message, which is why the dialogs were cleared just
        // before.
        if (s != Servidor::Presente) {
            rede_->rede.para();
            fora = true;
            QTest::keyClick(codigo, Qt::Key_Tab);
            EXPECT_EQ(dialogos.texts(), QStringList{ui::lostServerText()});
            EXPECT_EQ(QApplication::focusWidget(), codigo);  // nothing found: it stays
            if (s == Servidor::CortadoEVolta) volta();
        }
        if (saida(g)) {
            dialogos.clear();
            faz(g, d, *botao);
            // Waits up to ten seconds, as closing may take a while with the server stopped. The
            // server returns only afterwards, so the form had to close without it.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }, 10000))
                << "a way out kept the clerk in";
            volta();
            return;
        }
        // Until something is stored: the gesture that stores does it while the screen shows
        // the record's name; the first one never does (the record was never on the screen).
        for (int vez = 1; vez <= 3 && d.isVisible(); ++vez) {
            // Read before the gesture, because what counts is the name on screen when the clerk
            // acted, and a form may clear its fields after storing.
            const QString mostrado = nome->text();
            faz(g, d, *botao);
            volta();  // a gesture made while the server was away: it is back for the next
            const QStringList novos = f.gravados().mid(antes.size());
            if (!novos.isEmpty()) {
                EXPECT_GT(vez, 1) << "stored by the gesture that first looked the code up";
                EXPECT_EQ(mostrado, QString::fromUtf8(f.nomeB))
                    << "stored a record whose name the screen did not show";
                break;
            }
        }
        // A form that stays open after storing is closed here, or showModal() would not return.
        if (d.isVisible()) d.close();
    });
    volta();
    const QStringList novos = f.gravados().mid(antes.size());
    if (saida(g)) {
        EXPECT_EQ(novos, QStringList());
    } else if (!semTecla) {
        // The whole list is compared, so a second copy, the first code or no record at all fails
        // as well.
        EXPECT_EQ(novos, QStringList{QString::fromLatin1(f.b)});
    }
}

TEST_F(Gestos, EveryGestureOnEveryKindOfFormActsOnlyOnWhatTheScreenShows) {
    // Five forms, three server states and seven gestures make 105 cases in one test, on the same
    // database; the trace names the one that failed.
    for (const Forma& f : formas())
        for (const Servidor s : {Servidor::Presente, Servidor::CortadoEVolta, Servidor::Fora})
            for (const Gesto g : {Gesto::Clique, Gesto::Espaco, Gesto::Codigo, Gesto::Tecla,
                                  Gesto::Esc, Gesto::Fechar, Gesto::Moldura}) {
                SCOPED_TRACE(std::string(f.nome) + ", " + nomeDe(s) + ", " + nomeDe(g));
                caso(f, g, s);
            }
}

// A way out's question ("Deseja gravar ... ?") answered "Sim" saves as a press does: a code typed
// over and never left is looked up first, and when that changes the screen the form stays open
// with nothing stored; with the server away it stays open saying nothing was written, and the
// same way out and "Sim" store, once the server is back, exactly the record the screen shows.
void Gestos::casoPergunta(const Forma& f, Gesto g, Servidor s) {
    const QStringList antes = f.gravados();
    bool fora = false;
    f.naTela(*this, [&](QDialog& d) {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // A null name means the form has no code to look up: then `codigo` and `nome` stay null
        // and the checks on the shown name are skipped.
        auto* codigo = f.campo ? d.findChild<TEditZk*>(QLatin1String(f.campo)) : nullptr;
        auto* nome = f.nomeCampo ? d.findChild<QLineEdit*>(QLatin1String(f.nomeCampo)) : nullptr;
        auto* fechar = ui::botaoDaTecla(d, Qt::Key_Escape);
        ASSERT_TRUE(fechar && (!f.campo || (codigo && nome)));
        f.preenche(d);
        if (codigo) {
            ASSERT_NO_FATAL_FAILURE(digitaPorCima(f, *codigo, *nome));
        }
        // The field is not left after the server stops, so the way out itself is the first to find
        // it gone.
        if (s == Servidor::Fora) {
            rede_->rede.para();
            fora = true;
        }
        // With a code and the server up, the first "Sim" looks it up and the second stores; with
        // the server away a failed round comes first, making three. A form without a code stores
        // in its first round with the server up.
        for (int vez = 1; vez <= 3 && d.isVisible(); ++vez) {
            const QString mostrado = nome ? nome->text() : QString();
            // The answer is given again for each round, after the clear, so lastText() below
            // speaks of this round's dialogs.
            dialogos.clear();
            dialogos.answer(ui::mrYes);
            // The ways out do not use the button argument: Fechar finds its own and the others
            // need none. `fechar` just fills the parameter.
            faz(g, d, *fechar);
            if (fora) {
                EXPECT_TRUE(d.isVisible()) << "a failed save closed the form, typing lost";
                EXPECT_TRUE(dialogos.lastText().contains(QStringLiteral("nada foi gravado")))
                    << dialogos.lastText().toStdString();
                // The database cannot be asked while the server is away, so that nothing was
                // written is checked once it is back; the next round then repeats the same way
                // out.
                ASSERT_TRUE(rede_->volta(false));
                fora = false;
                EXPECT_EQ(f.gravados().mid(antes.size()), QStringList());
                continue;
            }
            const QStringList novos = f.gravados().mid(antes.size());
            if (!novos.isEmpty()) {
                EXPECT_FALSE(d.isVisible());
                if (codigo) {
                    EXPECT_GT(vez, 1) << "\"Sim\" stored a record the screen never showed";
                    EXPECT_EQ(mostrado, QString::fromUtf8(f.nomeB));
                }
                break;
            }
            EXPECT_TRUE(d.isVisible()) << "closed without storing after \"Sim\"";
            EXPECT_TRUE(dialogos.lastText().contains(QStringLiteral("mudou o que a tela mostra")))
                << dialogos.lastText().toStdString();
        }
        // Still open after three rounds: "Não" lets it close without storing, so the check at the
        // end reports the missing record instead of the test hanging.
        if (d.isVisible()) {
            dialogos.answer(ui::mrNo);
            d.close();
        }
    });
    if (fora) {
        ASSERT_TRUE(rede_->volta(false));
    }
    // The second code where there is a code, otherwise the text typed: "2" for a service order,
    // "KIT GESTO" for the kit.
    EXPECT_EQ(f.gravados().mid(antes.size()),
              QStringList{QString::fromLatin1(f.campo ? f.b : f.a)});
}

TEST_F(Gestos, AWayOutsQuestionSavesOnlyWhatTheScreenShows) {
    const auto campo1 = [](QDialog& d) {
        auto* c = d.findChild<TEditZk*>(QStringLiteral("edCampo1"));
        c->setFocus();
        QTest::keyClicks(c, QStringLiteral("MARCA Y"));
    };
    const std::vector<Forma> formas = {
        {"a new service order, its customer", mostra<TfDadosOrdensServicos>("Nova"), campo1,
         "edCodCli", "edNomeCli", nullptr, "1", "2", "MERCADO BOM PREÇO",
         [] {
             return coluna(
                 QStringLiteral("SELECT c.codigo FROM ordens_servicos o JOIN clientes c "
                                "ON c.id_cliente = o.id_cliente ORDER BY o.id_ordem_servicos"));
         }},
        {"a new service order, its seller", mostra<TfDadosOrdensServicos>("Nova"),
         [campo1](QDialog& d) {
             // The customer is typed and left first, so its lookup is done and the seller's code
             // is the one still pending when the way out is taken.
             auto* c = d.findChild<TEditZk*>(QStringLiteral("edCodCli"));
             c->setFocus();
             QTest::keyClicks(c, QStringLiteral("1"));
             QTest::keyClick(c, Qt::Key_Tab);
             campo1(d);
         },
         "edCodVen", "edNomeVen", nullptr, "1", "2", "BIA",
         [] {
             return coluna(
                 QStringLiteral("SELECT v.codigo FROM ordens_servicos o JOIN vendedores "
                                "v ON v.id_vendedor = o.id_vendedor ORDER BY o.id_ordem_servicos"));
         }},
        {"a new service-order quote, its customer", mostra<TfDadosOrcamentosOS>("Nova"), campo1,
         "edCodCli", "edNomeCli", nullptr, "1", "2", "MERCADO BOM PREÇO",
         [] {
             return coluna(QStringLiteral(
                 "SELECT c.codigo FROM orcamentos_ordens_servicos o JOIN clientes c "
                 "ON c.id_cliente = o.id_cliente ORDER BY o.id_orcamento_ordem_servicos"));
         }},
        {"a new kit", pelaLista<TfManutKits>,
         [](QDialog& d) {
             // This text needs no lookup, so saving changes nothing on the screen and the first
             // "Sim" may store it, though the field still has the focus.
             auto* e = d.findChild<TEditZk*>(QStringLiteral("edDescricao"));
             e->setFocus();
             QTest::keyClicks(e, QStringLiteral("KIT GESTO"));  // typed, never left
         },
         nullptr, nullptr, nullptr, "KIT GESTO", nullptr, nullptr,
         [] { return coluna(QStringLiteral("SELECT descricao FROM kits ORDER BY id_kit")); }},
    };
    for (const Forma& f : formas)
        for (const Servidor s : {Servidor::Presente, Servidor::Fora})
            for (const Gesto g : {Gesto::Esc, Gesto::Fechar, Gesto::Moldura}) {
                SCOPED_TRACE(std::string(f.nome) + ", " + nomeDe(s) + ", " + nomeDe(g));
                casoPergunta(f, g, s);
            }
}

// A total the press writes as money is seen before it is written: the stock exit's unit value
// typed over and never left, "Gravar" clicked: the new total shows and nothing is stored; the
// next click stores the total the screen shows.
TEST_F(Gestos, ATotalThePressWritesIsSeenBeforeItIsWritten) {
    // As whole cents, so the comparison does not depend on how a decimal is turned into text:
    // 80.00 reads "8000".
    const auto gravados = [] {
        return coluna(
            QStringLiteral("SELECT CAST(valor * 100 AS INTEGER) FROM mov_estoque WHERE "
                           "documento = 'TOTAL'"));
    };
    mostra<TfSaidaEstoque>("")(*this, [&](QDialog& d) {
        auto& f = static_cast<TfSaidaEstoque&>(d);
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        f.edDocumento->setText(QStringLiteral("TOTAL"));
        // Product and quantity are left by Tab, so their own effects are over before the unit
        // value is typed; what remains pending is the total, 1 x 80.
        for (const auto& [campo, texto] : {std::pair{f.edCodPro, "1"}, {f.edQuantidade, "1"}}) {
            campo->setFocus();
            campo->selectAll();
            QTest::keyClicks(campo, QLatin1String(texto));
            QTest::keyClick(campo, Qt::Key_Tab);
        }
        f.edVUnit->setFocus();
        f.edVUnit->selectAll();
        QTest::keyClicks(f.edVUnit, QStringLiteral("80"));
        dialogos.clear();
        QTest::mouseClick(f.btnGravar, Qt::LeftButton);
        EXPECT_EQ(gravados(), QStringList());
        EXPECT_EQ(f.edVTotal->text(), QStringLiteral("R$ 80,00"));
        // The message has to quote the new total, so the clerk is told which amount the next click
        // will store.
        EXPECT_TRUE(dialogos.lastText().contains(QStringLiteral("\"R$ 80,00\"")))
            << dialogos.lastText().toStdString();
        QTest::mouseClick(f.btnGravar, Qt::LeftButton);
        // One row of 8000 cents: the second click stored the total shown, and the first had added
        // none.
        EXPECT_EQ(gravados(), QStringList{QStringLiteral("8000")});
        d.close();
    });
}

}  // namespace

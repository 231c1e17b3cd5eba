/*
 * Checks the message boxes, yes/no questions, refusals, wait window and balloon hints that the
 * program shows to the clerk. ScriptedDialogs stands in for real boxes: it records what would be
 * shown and hands out queued answers. ArquivoDeLog gives access to the lines logged meanwhile, so
 * a test can compare a box with its log line. Box text keeps its line breaks, while the log puts
 * the same text on one line.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/controls/LabelZk.h"
#include "core/uHintPadrao.h"
#include "core/uMensagem.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// One message function with the box kind and title it must produce.
struct CasoMensagem {
    const char* nome;
    std::function<void(const QString&)> mostra;
    ui::MessageKind tipo;
    const char* titulo;
};

// Title and kind do not go hand in hand: ExibeAviso warns under the title Informação, and
// ExibeErro is also a warning but is titled Aviso.
TEST(Mensagens, TitlesAndKindsThroughTheSeam) {
    const CasoMensagem casos[] = {
        {"ExibeMensagem", ExibeMensagem, ui::MessageKind::Information, "Informação"},
        {"ExibeAviso", ExibeAviso, ui::MessageKind::Warning, "Informação"},
        {"ExibeErro", ExibeErro, ui::MessageKind::Warning, "Aviso"},
        {"PerguntaSimNao", [](const QString& t) { PerguntaSimNao(t); }, ui::MessageKind::Question,
         "Confirme"},
    };
    for (const CasoMensagem& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Several lines stay in one box; an empty text still shows the box.
        for (const QString& texto : {QStringLiteral("Linha 1\r\nLinha 2\rLinha 3"), QString()}) {
            // New for every text, so that the count of one box refers to this call alone.
            test::ScriptedDialogs dialogos;
            caso.mostra(texto);
            ASSERT_EQ(dialogos.shown.size(), 1u);
            EXPECT_EQ(dialogos.shown[0].kind, caso.tipo);
            EXPECT_EQ(dialogos.shown[0].title, QString::fromUtf8(caso.titulo));
            // The text must arrive unchanged, carriage returns included; only the log flattens it.
            EXPECT_EQ(dialogos.shown[0].text, texto);
        }
    }
}

// Answers are used up in the order they were queued. Callers compare the result with 6 for yes and
// 7 for no, so a cancelled box must give 7 and not a third value.
TEST(Mensagens, PerguntaSimNaoAnswersSixOrSeven) {
    test::ScriptedDialogs dialogos;
    dialogos.answer(ui::mrYes);
    dialogos.answer(ui::mrNo);
    dialogos.answer(ui::mrCancel);  // a box closed some other way counts as "Não"
    EXPECT_EQ(PerguntaSimNao(QStringLiteral("Deseja excluir?")), 6);
    EXPECT_EQ(PerguntaSimNao(QStringLiteral("Deseja excluir?")), 7);
    EXPECT_EQ(PerguntaSimNao(QStringLiteral("Deseja excluir?")), 7);
}

// A refusal is never shown without its line in corvane.log: the form's name and title, where in
// it, and the words the clerk read, in the box asked for.
TEST(Mensagens, ARefusalIsShownAndLoggedInOneCall) {
    test::ArquivoDeLog log;
    test::ScriptedDialogs dialogos;
    QWidget tela;
    tela.setObjectName(QStringLiteral("fFinalizaCartao"));
    tela.setWindowTitle(QStringLiteral("Venda - Cartão"));
    // Onde builds the place from the object name, the title in brackets and the detail, giving
    // fFinalizaCartao (Venda - Cartão), documento 12. The box argument is left out, so the box is
    // of the Information kind.
    core::ExibeRecusa(lcVendas(), core::Onde(&tela, QStringLiteral("documento 12")),
                      QStringLiteral("Selecione o cartão.\rE confirme."));
    // Without a window the place is just the detail, cliente 7. Caixa::Aviso turns the box into a
    // warning.
    core::ExibeRecusa(lcFinanceiro(), core::Onde(nullptr, QStringLiteral("cliente 7")),
                      QStringLiteral("Valor acima do total."), core::Caixa::Aviso);
    ASSERT_EQ(dialogos.shown.size(), 2u);
    EXPECT_EQ(dialogos.shown[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(dialogos.shown[0].text, QStringLiteral("Selecione o cartão.\rE confirme."));
    EXPECT_EQ(dialogos.shown[1].kind, ui::MessageKind::Warning);
    // Picks out only the refusal lines, in the order written, so index 0 belongs to the first call
    // and index 1 to the second.
    const QStringList linhas = log.linhas(QStringLiteral("- recusa:"));
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas[0].contains(QStringLiteral(
        "corvane.vendas: fFinalizaCartao (Venda - Cartão), documento 12 - recusa: Selecione o "
        "cartão. E confirme.")))
        << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].contains(
        QStringLiteral("corvane.financeiro: cliente 7 - recusa: Valor acima do total.")))
        << linhas[1].toStdString();
    // The refusal's line stands for its box: no second line tells the same message.
    EXPECT_EQ(log.linhas(QStringLiteral("Valor acima do total.")).size(), 1);
    // Ordinary boxes log under corvane.sistema. A line there would mean the refusal had also been
    // logged as a plain message, besides the one in its own area.
    EXPECT_TRUE(log.linhas(QStringLiteral("corvane.sistema")).isEmpty());
}

// No box is shown without its line: the window the clerk saw it over (a modal form before any
// other, as it is the one worked in) and the text on one line, at the box's level.
TEST(Mensagens, EveryBoxLeavesOneLineNamingTheWindow) {
    // Each function is called twice, first over a visible modal window and then with that window
    // hidden, so the two lines show the place with and without it.
    const struct {
        const char* nome;
        void (*mostra)(const QString&);
        const char* inicio;  // level, area, where
        // The mark differs per function, which lets the test pick out its lines. ExibeAviso and
        // ExibeErro share the level AVISO and are told apart only by this.
        const char* marca;
    } casos[] = {
        {"ExibeMensagem", ExibeMensagem, "INFO corvane.sistema: ", " - mensagem: "},
        {"ExibeAviso", ExibeAviso, "AVISO corvane.sistema: ", " - aviso: "},
        {"ExibeErro", ExibeErro, "AVISO corvane.sistema: ", " - erro: "},
    };
    QWidget tela;
    tela.setObjectName(QStringLiteral("fManutClientes"));
    tela.setWindowTitle(QStringLiteral("Clientes"));
    // Being modal makes this window the preferred place while it is visible, whatever other
    // windows are open.
    tela.setWindowModality(Qt::ApplicationModal);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Opened anew for each function, so the expected count of two lines covers only this pass.
        const test::ArquivoDeLog log;
        test::ScriptedDialogs dialogos;
        tela.show();
        c.mostra(QStringLiteral("Selecione o registro\r\npara excluir."));
        tela.hide();
        c.mostra(QStringLiteral("Fora de qualquer janela."));
        ASSERT_EQ(dialogos.shown.size(), 2u);
        const QStringList linhas = log.linhas(QString::fromUtf8(c.marca));
        ASSERT_EQ(linhas.size(), 2) << qPrintable(linhas.join(u'\n'));
        // For ExibeMensagem the whole is INFO corvane.sistema: fManutClientes (Clientes) -
        // mensagem: Selecione o registro para excluir. The pair of carriage return and line feed
        // becomes one space, not two.
        EXPECT_TRUE(linhas[0].contains(
            QString::fromUtf8(c.inicio) + QStringLiteral("fManutClientes (Clientes)") +
            QString::fromUtf8(c.marca) + QStringLiteral("Selecione o registro para excluir.")))
            << qPrintable(linhas[0]);
        // With the window hidden, only its absence and the end of the line are checked; what
        // stands before the mark is left open.
        EXPECT_FALSE(linhas[1].contains(QStringLiteral("fManutClientes"))) << qPrintable(linhas[1]);
        EXPECT_TRUE(linhas[1].endsWith(QString::fromUtf8(c.marca) +
                                       QStringLiteral("Fora de qualquer janela.")))
            << qPrintable(linhas[1]);
    }
}

// A question leaves one line with the answer the clerk gave, over the window it was asked in; a
// box closed some other way is logged as the "Não" it counts as.
TEST(Mensagens, EveryQuestionIsLoggedWithItsAnswer) {
    // Three questions take the three queued answers in turn: yes and no over the window, then a
    // cancel after it is hidden. Question and answer share one line, so the line can only be
    // complete once the clerk has answered.
    QWidget tela;
    tela.setObjectName(QStringLiteral("fManutClientes"));
    tela.setWindowTitle(QStringLiteral("Clientes"));
    tela.setWindowModality(Qt::ApplicationModal);
    const test::ArquivoDeLog log;
    test::ScriptedDialogs dialogos;
    dialogos.answer(ui::mrYes);
    dialogos.answer(ui::mrNo);
    dialogos.answer(ui::mrCancel);
    tela.show();
    PerguntaSimNao(QStringLiteral("Deseja excluir\r\no cliente ?"));
    PerguntaSimNao(QStringLiteral("Deseja imprimir o comprovante ?"));
    tela.hide();
    PerguntaSimNao(QStringLiteral("Esta máquina é o servidor ?"));
    const QStringList linhas = log.linhas(QStringLiteral(" - pergunta: "));
    ASSERT_EQ(linhas.size(), 3) << qPrintable(linhas.join(u'\n'));
    // The third entry starts at the mark because no window is up by then, so its place is not
    // fixed. Its cancel must read as Não.
    const char* esperadas[] = {
        "INFO corvane.sistema: fManutClientes (Clientes) - pergunta: Deseja excluir o cliente ? - "
        "resposta: Sim",
        "INFO corvane.sistema: fManutClientes (Clientes) - pergunta: Deseja imprimir o comprovante "
        "? - resposta: Não",
        " - pergunta: Esta máquina é o servidor ? - resposta: Não"};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(linhas[i].contains(QString::fromUtf8(esperadas[i]))) << qPrintable(linhas[i]);
    EXPECT_FALSE(linhas[2].contains(QStringLiteral("fManutClientes"))) << qPrintable(linhas[2]);
}

// The boxes are created after the translation is installed, so their standard buttons pick up the
// Portuguese texts. Both QMessageBox and QDialogButtonBox are checked, as each makes its own
// buttons.
TEST(Mensagens, StandardButtonsSayYesAndNoInPortuguese) {
    TraduzMensagensDialogo();
    TraduzMensagensDialogo();  // a second call changes nothing

    QMessageBox caixa;
    caixa.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok);
    EXPECT_EQ(caixa.button(QMessageBox::Yes)->text(), QStringLiteral("Sim"));
    EXPECT_EQ(caixa.button(QMessageBox::No)->text(), QStringLiteral("Não"));
    // Guards against a translation that answers Sim for every button text instead of only for Yes.
    EXPECT_FALSE(caixa.button(QMessageBox::Ok)->text().contains(QStringLiteral("Sim")));

    QDialogButtonBox botoes(QDialogButtonBox::Yes | QDialogButtonBox::No);
    EXPECT_EQ(botoes.button(QDialogButtonBox::Yes)->text(), QStringLiteral("Sim"));
    EXPECT_EQ(botoes.button(QDialogButtonBox::No)->text(), QStringLiteral("Não"));
}

// Checks the look before the window is shown, then the two ways to set its text: mostra makes it
// visible with a text, and atualiza replaces the text while it is up.
TEST(TfMensagem, WaitWindowShowsTheTextCentredWithoutBorderIcons) {
    TfMensagem janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Aguarde......"));
    EXPECT_EQ(janela.size(), QSize(797, 44));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(janela.minimumSize(), janela.maximumSize());
    EXPECT_FALSE(janela.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(janela.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(janela.lbMensagem->alignment(), Qt::AlignCenter);
    EXPECT_EQ(janela.lbMensagem->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(janela.lbMensagem->font().pixelSize(), 21);

    janela.mostra(QStringLiteral("Aguarde gerando relatório..........."));
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(janela.lbMensagem->text(), QStringLiteral("Aguarde gerando relatório..........."));
    janela.atualiza(QStringLiteral("Calculando Saldo Caixa......."));
    EXPECT_EQ(janela.lbMensagem->text(), QStringLiteral("Calculando Saldo Caixa......."));
}

// A hint has parts separated by bars: title, text and a last part that leaves no trace in the
// tooltip. Without a bar the whole string is the text, and an empty part produces no tag, so a
// title alone gives only the bold element.
TEST(TfHintPadrao, BalloonHintBecomesTooltip) {
    const struct {
        const char* hint;
        const char* dica;
    } casos[] = {
        {"Intervalo|Escolha o intervalo (dias < 30)|0",
         "<b>Intervalo</b><p>Escolha o intervalo (dias &lt; 30)</p>"},
        {"Título só|", "<b>Título só</b>"},
        {"|Só texto|2", "<p>Só texto</p>"},
        {"Texto simples", "<p>Texto simples</p>"},
        {"Duas|linha 1\r\nlinha 2|0", "<b>Duas</b><p>linha 1<br>linha 2</p>"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.hint);
        EXPECT_EQ(TfHintPadrao::textoDica(QString::fromUtf8(caso.hint)),
                  QString::fromUtf8(caso.dica));
    }
    TLabelZk rotulo;
    TfHintPadrao::aplica(&rotulo, QStringLiteral("Código|Código do cliente|0"));
    EXPECT_EQ(rotulo.toolTip(), QStringLiteral("<b>Código</b><p>Código do cliente</p>"));
    // Qt counts this in milliseconds, so the tooltip stays for three seconds.
    EXPECT_EQ(rotulo.toolTipDuration(), 3000);
}

}  // namespace

// Company data, the report header screen and the main-screen picture, on the real engine,
// driven headless.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>

#include "core/DataModuleCabecalho.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Sessao.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/Report.h"
#include "platform/ui/Imagens.h"
#include "shell/uCabecalhoRelatorios.h"
#include "shell/uConfiguracoesTelaPrincipal.h"
#include "shell/uDadosEmpresa.h"
#include "tests/shell/JanelaTeste.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/QtPrint.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using db::Query;

namespace {

// Builds a plain blue picture in memory and returns it encoded in the named format, so the tests
// need no picture files of their own.
QByteArray figura(const char* formato, QSize tamanho = QSize(40, 20)) {
    QImage img(tamanho, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray bytes;
    // The buffer writes straight into the byte array it points to, so the array holds the encoded
    // picture once save returns. It must be open for writing first.
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, formato);
    return bytes;
}

// Returns the user log's descriptions by ascending id. It reads the whole table, so comparing with
// a one-item list also proves that nothing else was logged.
QStringList logs() {
    Query q(QStringLiteral("SELECT descricao FROM log_usuarios ORDER BY id_log"));
    q.exec();
    QStringList l;
    while (q.next()) l << q.value(0).toString();
    return l;
}

// Types the text into the edit and leaves it, as a user would.
void digita(TEditZk* e, const QString& texto) {
    // Leaving the edit formats it: focus needs an active window.
    e->window()->activateWindow();
    // A fatal assertion in a helper leaves just the helper. The calling test goes on, already
    // marked as failed, with the text not typed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(e->window()));
    e->setFocus();
    e->clear();
    for (const QChar ch : texto) {
        // Each character goes through a key event of its own, because setText would skip the
        // edit's key handling, such as the change to upper case. The key code is 0, so the
        // character is carried by the event's text alone.
        QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(e, &tecla);
    }
    // Losing focus is what triggers the formatting: "1200" typed into a size field reads "1.200"
    // afterwards.
    e->clearFocus();
}

class Empresa : public ::testing::Test {
protected:
    // The reset comes first because it would otherwise wipe the login state and user set after it.
    // The tests that check the user log run with login on and user 1.
    void SetUp() override {
        test::ReiniciaAmbiente();
        AmbSessao().AMB_Login = ChaveLogin::Ligado;
        AmbSessao().AMB_IdUsuario = 1;
    }
    void TearDown() override { test::ReiniciaAmbiente(); }

    // Writes the bytes into the test's own folder and returns the full path. Opening for writing
    // truncates, so a name can be reused within a loop, and the file is closed when the helper
    // returns, before a screen reads it.
    QString arquivo(const QString& nome, const QByteArray& bytes) const {
        const QString caminho = banco.folder().file(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return caminho;
    }

    test::SchemaDatabase banco;
    // Records the messages the screens show, so tests can compare them. Its list grows until it is
    // cleared, which is why some tests clear it before the step they check.
    test::ScriptedDialogs dialogos;
};

}  // namespace

TEST(Imagens, DecodingRefusesWhatIsBrokenHugeOrOfAnotherFormat) {
    const QByteArray jpeg = figura("JPG");
    // A null format accepts any picture the decoder knows, while a named one refuses the others
    // even when they are intact. The side limit is inclusive: kMaximoLadoImagem passes and one
    // pixel more is refused.
    struct Caso {
        const char* nome;
        QByteArray bytes;
        const char* formato;
        bool aceita;
    } casos[] = {
        {"jpeg", jpeg, "JPEG", true},
        {"png as any picture", figura("PNG"), nullptr, true},
        {"png where a jpeg is asked", figura("PNG"), "JPEG", false},
        {"empty", {}, nullptr, false},
        {"garbage", QByteArray(5000, 'x'), nullptr, false},
        {"jpeg cut after its header", jpeg.left(40), "JPEG", false},
        {"too wide", figura("JPG", QSize(ui::kMaximoLadoImagem + 1, 2)), nullptr, false},
        {"as wide as allowed", figura("JPG", QSize(ui::kMaximoLadoImagem, 2)), nullptr, true},
    };
    // A refusal shows as a null image, so the check is whether the result is non-null exactly when
    // the case says so.
    for (const Caso& c : casos)
        EXPECT_EQ(!ui::decodificaImagem(c.bytes, c.formato).isNull(), c.aceita) << c.nome;
}

TEST_F(Empresa, CompanyDataIsTypedInUpperCaseSavedAndShownAgain) {
    TfDadosEmpresa f;
    f.show();
    // The accented letters matter: the upper-case change has to turn "são joão" into "SÃO JOÃO",
    // not just the ASCII letters.
    digita(f.edNome, QStringLiteral("oficina são joão"));
    digita(f.edCidade, QStringLiteral("maceió"));
    f.btnGravar->click();
    // The full list is compared, so a second message of any kind would fail the test.
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Dados gravados com sucesso.")});
    EXPECT_FALSE(f.isVisible());
    Query q(QStringLiteral("SELECT nome, cidade FROM dados_empresa"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("OFICINA SÃO JOÃO"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("MACEIÓ"));
    q.close();
    EXPECT_EQ(logs(), QStringList{QStringLiteral("ALTEROU OS DADOS DA EMPRESA")});

    // A second screen starts without the first one's edits, so what it shows has to come from the
    // saved row.
    TfDadosEmpresa outra;
    outra.show();
    EXPECT_EQ(outra.edNome->text(), QStringLiteral("OFICINA SÃO JOÃO"));
    EXPECT_EQ(outra.edCidade->text(), QStringLiteral("MACEIÓ"));
}

TEST_F(Empresa, HeaderSavedOnAnEmptyTableInsertsTheRowAndTheNextReportShowsIt) {
    // The starting point of the test: with no row in the table, the first save has to insert one,
    // and an update alone would store nothing.
    ASSERT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM cabecalho_relatorios")).scalar().toInt(),
              0);
    TdmCabecalho dm;
    // The global pointer refers to a local object, so it is set back to null at the end, before
    // that object goes away.
    dmCabecalho = &dm;

    TfCabecalhoRelatorios f;
    f.show();
    EXPECT_EQ(f.cbTextoImagem->currentText(), QStringLiteral("Texto"));
    digita(f.edTexto1, QStringLiteral("Assistência Técnica Zé"));
    digita(f.edTexto2, QStringLiteral("Rua A, 10"));
    f.btnGravar->click();
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Configurações gravadas com sucesso."));
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM cabecalho_relatorios")).scalar().toInt(),
              1);
    EXPECT_EQ(logs(),
              QStringList{QStringLiteral("ALTEROU AS CONFIGURAÇÕES DE CABEÇALHO DOS RELATÓRIOS.")});

    // A report laid out after the save prints the new lines.
    report::Layout l;
    report::Band titulo;
    titulo.type = report::BandType::PageHeader;
    titulo.name = "Titulo";
    for (int i = 1; i <= 5; ++i) {
        report::ReportObject m;
        m.name = QString("lbTexto%1").arg(i);
        m.rect = QRectF(0, (i - 1) * 6, 190, 6);
        // The dataset name inside the expression must be the one used in the bind call below, or
        // the text would not find its data.
        m.text = QString("[frxDBDataset2.\"TEXTO%1\"]").arg(i);
        titulo.objects.push_back(m);
    }
    l.bands.push_back(titulo);
    report::Report r(l);
    r.bind("frxDBDataset2", dm.fonte());
    ConfiguraCabecalhoRelatorio(r);
    // The five objects span 5 * 6 = 30, but with two texts filled in the header is set to a height
    // of 15.
    EXPECT_DOUBLE_EQ(r.band("Titulo").height, 15);
    report::PreparedReport p = report::prepare(r);
    EXPECT_EQ(p.named(0, "lbTexto1")[0]->text, QStringLiteral("Assistência Técnica Zé"));

    // The second save meets an existing row and must update it, which the count of 1 at the end
    // confirms.
    digita(f.edTexto2, QStringLiteral("Rua B, 20"));
    f.btnGravar->click();
    // Configuring the same report object again must pick up the newly saved text, with no new
    // layout or binding.
    ConfiguraCabecalhoRelatorio(r);
    EXPECT_EQ(report::prepare(r).named(0, "lbTexto2")[0]->text, QStringLiteral("Rua B, 20"));
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM cabecalho_relatorios")).scalar().toInt(),
              1);
    dmCabecalho = nullptr;
}

TEST_F(Empresa, HeaderModesKeepEachOthersData) {
    const QByteArray jpeg = figura("JPG");
    TfCabecalhoRelatorios f;
    f.show();
    digita(f.edTexto1, QStringLiteral("LOJA"));
    f.btnGravar->click();

    f.cbTextoImagem->setCurrentText(QStringLiteral("Imagem"));
    EXPECT_TRUE(f.gbImagem->isVisible());
    EXPECT_FALSE(f.gbTexto->isVisible());
    // Registered before the click, because the click does not return until the file dialog is
    // closed. The handler plays the user: it picks the folder, enters the name and accepts.
    dialogos.onModal([&](QDialog& d) {
        // A cast to a reference throws if some other dialog opens, so the wrong window cannot pass
        // unnoticed.
        auto& files = dynamic_cast<QFileDialog&>(d);
        files.setDirectory(banco.folder().path());
        // "fileNameEdit" is the object name Qt gives the name field in its own, non-native file
        // dialog.
        files.findChild<QLineEdit*>("fileNameEdit")->setText(QStringLiteral("logo.jpg"));
        d.accept();
    });
    arquivo(QStringLiteral("logo.jpg"), jpeg);
    f.btnNovaImagem->click();
    // The screen keeps the file's bytes as they were read. Encoding the picture again would change
    // them and fail here and in the database check.
    EXPECT_EQ(f.imagemCarregada(), jpeg);
    digita(f.edLarguraI, QStringLiteral("45,5"));
    EXPECT_EQ(f.edLarguraI->text(), QStringLiteral("45,5"));
    digita(f.edAlturaI, QStringLiteral("20"));
    f.cbAlinhamentoImagem->setCurrentText(QStringLiteral("Direita"));
    f.btnGravar->click();
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Configurações gravadas com sucesso."));

    // Back to text: the logo and its sizes stay stored.
    f.cbTextoImagem->setCurrentText(QStringLiteral("Texto"));
    // This save is made in text mode, and it must write the new text without clearing the picture
    // columns.
    digita(f.edTexto1, QStringLiteral("LOJA NOVA"));
    f.btnGravar->click();
    Query q(
        QStringLiteral("SELECT textoimagem, imagem, largurai, alturai, alinhamento_imagem, texto1"
                       " FROM cabecalho_relatorios"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("T"));
    EXPECT_EQ(q.value(1).toBytes(), jpeg);
    // Currency holds four decimals as an integer, so 45,5 is 45.5 * 10000 = 455000.
    EXPECT_EQ(q.value(2).toCurrency(), db::Currency::fromScaled(455000));
    EXPECT_EQ(q.value(3).toCurrency(), db::Currency::fromUnits(20));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("D"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("LOJA NOVA"));
    q.close();

    // Shown again and switched to picture mode, the stored logo and sizes come back.
    TfCabecalhoRelatorios outra;
    outra.show();
    EXPECT_EQ(outra.cbTextoImagem->currentText(), QStringLiteral("Texto"));
    EXPECT_TRUE(outra.gbTexto->isVisible());
    outra.cbTextoImagem->setCurrentText(QStringLiteral("Imagem"));
    EXPECT_EQ(outra.imagemCarregada(), jpeg);
    EXPECT_FALSE(outra.Imagem->pixmap().isNull());
    EXPECT_EQ(outra.edLarguraI->text(), QStringLiteral("45,5"));
    // Typed as "20" and shown as "20,0": the stored amount is formatted again with one decimal
    // when it is loaded.
    EXPECT_EQ(outra.edAlturaI->text(), QStringLiteral("20,0"));
    EXPECT_EQ(outra.cbAlinhamentoImagem->currentText(), QStringLiteral("Direita"));
}

TEST_F(Empresa, HeaderRefusesAMissingOrBrokenPictureAndReportsAFailedSave) {
    TfCabecalhoRelatorios f;
    f.show();
    f.cbTextoImagem->setCurrentText(QStringLiteral("Imagem"));
    // Picture mode without a picture is stopped before anything is written, so the table stays
    // empty.
    f.btnGravar->click();
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral(
                  "É necesário escolher uma imagem para o cabeçalho antes de salvar.")});
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM cabecalho_relatorios")).scalar().toInt(),
              0);

    // A broken JPEG and a PNG under a .jpg name are refused; the picture stays empty.
    const QString aviso = QStringLiteral(
        "Não foi possível abrir a imagem, verifique se o formato da imagem é JPG ou JPEG válido.");
    // One file is a JPEG cut after 60 bytes, the other a complete PNG. The second shows that the
    // content decides and not the .jpg extension.
    for (const QByteArray& ruim : {figura("JPG").left(60), figura("PNG")}) {
        dialogos.clear();
        f.carregaImagem(arquivo(QStringLiteral("ruim.jpg"), ruim));
        EXPECT_EQ(dialogos.texts(), QStringList{aviso});
        EXPECT_EQ(dialogos.shown.back().kind, ui::MessageKind::Warning);
        EXPECT_TRUE(f.imagemCarregada().isEmpty());
    }

    // A width the column cannot hold fails the save: only the warning, nothing written or logged.
    f.carregaImagem(arquivo(QStringLiteral("logo.jpg"), figura("JPG")));
    // Set directly, without the key events and the focus change that digita would send.
    f.edLarguraI->setText(QStringLiteral("999.999.999,0"));
    dialogos.clear();
    f.btnGravar->click();
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral(
                                    "Não foi possível salvar os dados, verifique se a imagem ou os "
                                    "dados estão corretos e tente novamente.")});
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM cabecalho_relatorios")).scalar().toInt(),
              0);
    // The log entry belongs to a successful save: neither the refused attempt nor the failed one
    // may leave a trace.
    EXPECT_TRUE(logs().isEmpty());
}

TEST_F(Empresa, MainScreenPictureAppliesAtOnceAndKeepsItsDataWhenHidden) {
    auto janela = JanelaTeste();
    const QByteArray jpeg = figura("JPG", QSize(300, 100));
    // The screen is given the main window so that a save can change its picture at once. The
    // second screen at the end is built without one and just reads the stored data.
    TfConfiguracoesTelaPrincipal f(janela.get());
    f.show();
    EXPECT_EQ(f.cbMostrarImagem->currentText(), QStringLiteral("NÃO"));
    EXPECT_FALSE(f.gbImagem->isVisible());
    f.cbMostrarImagem->setCurrentText(QStringLiteral("SIM"));
    EXPECT_TRUE(f.gbImagem->isVisible());
    f.btnGravar->click();
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral(
                  "É necesário escolher uma imagem para ser mostrada na tela principal.")});

    // Unlike the report header, this screen takes a PNG too. The JPEG loaded next replaces it and
    // is the one expected in the database.
    f.carregaImagem(arquivo(QStringLiteral("fundo.png"), figura("PNG")));  // any picture type
    EXPECT_FALSE(f.imagemCarregada().isEmpty());
    f.carregaImagem(arquivo(QStringLiteral("fundo.jpg"), jpeg));
    digita(f.edLargura, QStringLiteral("1200"));
    EXPECT_EQ(f.edLargura->text(), QStringLiteral("1.200"));
    digita(f.edAltura, QStringLiteral("400"));
    digita(f.edMargemSuperior, QStringLiteral("30"));
    // Typed with its thousands dot, and still stored as the number 1050.
    digita(f.edMargemEsquerda, QStringLiteral("1.050"));
    dialogos.clear();
    f.btnGravar->click();
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Configurações gravadas com sucesso.")});
    // The rectangle is left, top, width, height, so the left margin comes before the top margin,
    // the reverse of the order in which they are typed.
    EXPECT_EQ(janela->Imagem->geometry(), QRect(1050, 30, 1200, 400));
    EXPECT_FALSE(janela->Imagem->isHidden());
    EXPECT_FALSE(janela->Imagem->pixmap().isNull());
    EXPECT_EQ(logs(), QStringList{QStringLiteral("ALTEROU AS CONFIGURAÇÕES DE TELA PRINCIPAL.")});

    f.cbMostrarImagem->setCurrentText(QStringLiteral("NÃO"));
    f.btnGravar->click();
    // isHidden tells whether the label itself was hidden, whereas isVisible would also be false
    // when its window is not on screen.
    EXPECT_TRUE(janela->Imagem->isHidden());
    // Hiding the picture changes just the flag: the picture, its size and its margins must remain
    // for the next time it is shown.
    Query q(QStringLiteral(
        "SELECT mostrar_imagem, imagem, largura_imagem, altura_imagem, margem_superior,"
        " margem_esquerda FROM configuracoes_tela_principal"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("N"));
    EXPECT_EQ(q.value(1).toBytes(), jpeg);
    EXPECT_EQ(q.value(2).toInt(), 1200);
    EXPECT_EQ(q.value(3).toInt(), 400);
    EXPECT_EQ(q.value(4).toInt(), 30);
    EXPECT_EQ(q.value(5).toInt(), 1050);
    q.close();

    TfConfiguracoesTelaPrincipal outra;
    outra.show();
    outra.cbMostrarImagem->setCurrentText(QStringLiteral("SIM"));
    EXPECT_EQ(outra.imagemCarregada(), jpeg);
    EXPECT_EQ(outra.edLargura->text(), QStringLiteral("1.200"));
}

TEST_F(Empresa, MainWindowShowsAnUndecodablePictureAsAnEmptyArea) {
    auto janela = JanelaTeste();
    // A cut JPEG, bytes that are no picture, and no bytes at all must give the same result.
    for (const QByteArray& ruim : {figura("JPG").left(60), QByteArray(100, '\0'), QByteArray()}) {
        Query::execute(
            QStringLiteral(
                "UPDATE configuracoes_tela_principal SET mostrar_imagem = 'S', imagem = :i,"
                " largura_imagem = 200, altura_imagem = 100"),
            {{QStringLiteral("i"), ruim}});
        // Called directly because the row was changed by SQL, with no settings screen to pass the
        // change on.
        janela->MostrarImagemTelaPrincipal();
        EXPECT_FALSE(janela->Imagem->isHidden());
        // The label stays shown at its stored size of 200 by 100 but has no pixmap, so bad data
        // costs the picture and does not raise an error.
        EXPECT_TRUE(janela->Imagem->pixmap().isNull());
        EXPECT_EQ(janela->Imagem->size(), QSize(200, 100));
    }
}

/*
 * Checks reports laid out on a grid of characters instead of in millimetres, from layout to
 * printer. A report is prepared, textLines gives its lines for comparison, and textBytes gives the
 * bytes that the text export and the printer queue must receive unchanged. Two receipt layouts of
 * 48 and 40 columns are compared line by line, and a small layout written in the test isolates the
 * placing rules. The print test replaces process-wide state, the PATH and the text printer, and
 * puts both back.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QTemporaryDir>

#include "platform/report/Output.h"
#include "platform/report/Painter.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/TextPage.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/ScriptedDialogs.h"

using namespace report;

namespace {

// A sale shaped like the receipt's: the company header, one sale row and two items, with the
// texts a receipt routine sets.
struct Receipt {
    MemoryRowSource header =
        test::headerRows({"LOJA MODELO LTDA", "Rua das Acácias, 100 - Centro", "Campinas - SP"});
    MemoryRowSource sale{{"CODIGO", "DATA", "HORA", "CODIGO_VENDEDOR", "NOME_VENDEDOR", "CODIGO_1",
                          "NOME", "CPF", "RG", "ENDERECO", "NUMERO", "COMPLEMENTO", "BAIRRO",
                          "CIDADE", "ESTADO", "CEP", "TELEFONE1", "TELEFONE2", "OBSERVACOES"}};
    MemoryRowSource items{
        {"CODIGO", "DESCRICAO", "UNIDADE", "QUANTIDADE", "VALOR_UNITARIO", "VALORTOTAL"}};
    Report report;

    // Fills the sources, binds them and then sets the texts, so a test only has to call prepare on
    // the report. The report is given the addresses of this object's own members, so keep the
    // object where it was built for as long as the report is used.
    explicit Receipt(const QString& layout, const QString& total3Label)
        : report(Report::fromFile(test::layoutPath(layout))) {
        // The long name and remarks are there on purpose: the name does not fit its column in
        // either layout and the remarks need more than one line.
        sale.append({1234, QDate(2024, 3, 15), QTime(14, 30, 5), 7, "JOAO DA SILVA", 42,
                     "MARIA APARECIDA DE SOUZA OLIVEIRA SANTOS", "123.456.789-09", "12.345.678-9",
                     "RUA DAS FLORES", "120", "APTO 31", "JARDIM PAULISTA", "CAMPINAS", "SP",
                     "13000-000", "(19) 3232-1000", "(19) 99999-0000",
                     "Entregar no periodo da tarde, falar com o porteiro do predio ao lado."});
        // fromScaled counts ten-thousandths: 259000 is 25,90. In the second item 1,5 times 8,49 is
        // 12,735, stored as 127350 and printed as 12,74, so the expected text also covers rounding
        // to cents.
        items.append({"789100010001", "ARROZ TIPO 1 PACOTE 5 KG COM NOME LONGO", "PCT",
                      db::Currency::fromUnits(2), db::Currency::fromScaled(259000),
                      db::Currency::fromScaled(518000)});
        items.append({"12", "FEIJAO CARIOCA", "KG", db::Currency::fromScaled(15000),
                      db::Currency::fromScaled(84900), db::Currency::fromScaled(127350)});
        report.bind("frxDBDataset3", &header);
        report.bind("frxDBDataset1", &sale);
        report.bind("frxDBDataset2", &items);
        report.setText("lbFormaPagamento", "A Vista");
        report.setText("mQuantidadeTotal", "Quantidade Total de Itens: 3,500");
        report.setText("lbTotal1", "Valor Total da Venda:R$ 64,54");
        report.setText("lbTotal2", "Valor dos Descontos:R$ 6,45");
        report.setText("lbTotal3", total3Label + "R$ 58,08");
        report.band("Titulo").height = 13;  // mm, as the header routine sets it: three lines
    }
};

// The indent stands for a centred rule: 34 dashes in 48 columns leave 7 blanks in front, and 29 in
// 40 leave 5, the half being dropped.
QString dashes(int n, int indent = 0) {
    return QString(indent, ' ') + QString(n, '-');
}

}  // namespace

TEST(CharacterPages, Receipt48GoldenText) {
    Receipt s("ComprovanteVenda48", "Valor Total da Venda com Desconto:");
    PreparedReport r = prepare(s.report);
    ASSERT_EQ(r.pageCount(), 1);
    EXPECT_EQ(r.textColumns, 48);

    // Accents are gone and lines carry no blanks at their end. "LOJA MODELO LTDA" has 16
    // characters, so it gets (48 - 16) / 2 = 16 blanks. The customer's name starts at column 16
    // and is cut after 32 characters, at the page's edge, while the signature line further down
    // has room for all of it. The empty strings at the end are lines of the page too and count
    // towards its height.
    const QStringList expected{"                LOJA MODELO LTDA",
                               "         Rua das Acacias, 100 - Centro",
                               "                 Campinas - SP",
                               dashes(48),
                               "       Comprovante de Venda - Nao Fiscal",
                               dashes(48),
                               "Cod.Venda:1234       Data:15/03/2024 14:30",
                               "Forma de Pagamento:A Vista",
                               "Vendedor:7    / JOAO DA SILVA",
                               "Cliente:42    / MARIA APARECIDA DE SOUZA OLIVEIR",
                               "CPF/CNPJ:123.456.789-09",
                               "RG/Inscricao Estadual:12.345.678-9",
                               "Ender.:RUA DAS FLORES",
                               "Nro.:120        Complemento:APTO 31",
                               "Bairro:JARDIM PAULISTA",
                               "Cidade:CAMPINAS",
                               "UF:SP   CEP:13000-000",
                               "Telefone:(19) 3232-1000  (19) 99999-0000",
                               dashes(48),
                               "Codigo          Descricao do Produto         Un.",
                               "    Quantidade     Valor Unitario    Valor Total",
                               dashes(48),
                               "789100010001    ARROZ TIPO 1 PACOTE 5 KG COM PCT",
                               "         2,000          R$ 25,90        R$ 51,80",
                               "12              FEIJAO CARIOCA               KG",
                               "         1,500           R$ 8,49        R$ 12,74",
                               dashes(48),
                               "                Quantidade Total de Itens: 3,500",
                               dashes(48),
                               "                   Valor Total da Venda:R$ 64,54",
                               "                     Valor dos Descontos:R$ 6,45",
                               "      Valor Total da Venda com Desconto:R$ 58,08",
                               dashes(48),
                               "Observacoes: Entregar no periodo da tarde, falar",
                               "com o porteiro do predio ao lado.",
                               "",
                               dashes(34, 7),
                               "    MARIA APARECIDA DE SOUZA OLIVEIRA SANTOS",
                               "  ATENCAO - NAO E VALIDO COMO DOCUMENTO FISCAL",
                               "",
                               "",
                               "",
                               "",
                               ""};
    EXPECT_EQ(textLines(r), expected);
    // The endless page is exactly as long as its lines.
    EXPECT_NEAR(r.pages[0].size.height(), expected.size() * CharLineMm, 1e-6);
    EXPECT_DOUBLE_EQ(r.pages[0].size.width(), 48 * CharWidthMm);

    const QByteArray bytes = textBytes(r);
    EXPECT_TRUE(bytes.startsWith("                LOJA MODELO LTDA\r\n         Rua das Acacias"));
    // The last line is ended as well, so there are as many line ends as lines, blank ones
    // included.
    EXPECT_EQ(bytes.count("\r\n"), expected.size());
}

TEST(CharacterPages, Receipt40GoldenText) {
    Receipt s("ComprovanteVenda40", "V.Total da Venda com Desc.:");
    PreparedReport r = prepare(s.report);
    // The same sale in 40 columns shows what changes with the width. The remarks break before
    // "tarde," because 35 characters plus a blank and that word would make 42. The fiscal notice
    // has 44 characters, so it wraps, and its two lines are centred separately: 37 characters get
    // 1 blank and 6 get 17.
    const QStringList expected{"            LOJA MODELO LTDA",
                               "     Rua das Acacias, 100 - Centro",
                               "             Campinas - SP",
                               dashes(40),
                               "   Comprovante de Venda - Nao Fiscal",
                               dashes(40),
                               "Codigo Venda:1234        Data:15/03/2024",
                               "F.Pagamento:A Vista",
                               "Vendedor:7    / JOAO DA SILVA",
                               "Cliente:42    / MARIA APARECIDA DE SOUZA",
                               "CPF/CNPJ:123.456.789-09",
                               "RG/Insc.Estadual:12.345.678-9",
                               "Ender.:RUA DAS FLORES",
                               "Nro.:120        Complemento:APTO 31",
                               "Bairro:JARDIM PAULISTA",
                               "Cidade:CAMPINAS",
                               "UF:SP   CEP:13000-000",
                               "Telefone:(19) 3232-1000  (19) 99999-0000",
                               dashes(40),
                               "Codigo          Descricao do Produto Un.",
                               " Quantidade  Valor Unitario  Valor Total",
                               dashes(40),
                               "789100010001    ARROZ TIPO 1 PACOTE  PCT",
                               "      2,000        R$ 25,90     R$ 51,80",
                               "12              FEIJAO CARIOCA       KG",
                               "      1,500         R$ 8,49     R$ 12,74",
                               dashes(40),
                               "        Quantidade Total de Itens: 3,500",
                               dashes(40),
                               "           Valor Total da Venda:R$ 64,54",
                               "             Valor dos Descontos:R$ 6,45",
                               "     V.Total da Venda com Desc.:R$ 58,08",
                               dashes(40),
                               "Observacoes: Entregar no periodo da",
                               "tarde, falar com o porteiro do predio ao",
                               "lado.",
                               "",
                               dashes(29, 5),
                               "MARIA APARECIDA DE SOUZA OLIVEIRA SANTOS",
                               " ATENCAO - NAO E VALIDO COMO DOCUMENTO",
                               "                 FISCAL",
                               "",
                               "",
                               "",
                               ""};
    EXPECT_EQ(textLines(r), expected);
}

// In a character layout x and w count columns and y and h count lines, both from zero. The page
// has 20 columns, and several objects overrun their own width or the page's on purpose.
TEST(CharacterPages, PlacesCutsAndAlignsByColumnsAndLines) {
    QTemporaryDir dir;
    QFile f(dir.filePath("c.xml"));
    f.open(QIODevice::WriteOnly);
    f.write(R"(<report name="Colunas"><page text="20"/>
      <band type="reportTitle" name="Cabecalho" height="2">
        <memo name="mUm" x="0" y="0" w="20" align="center">[ds."A"]</memo>
        <memo name="mDois" x="0" y="1" w="20" align="center">[ds."B"]</memo>
      </band>
      <band type="masterData" name="Linhas" rows="1" height="5">
        <memo name="mNumero" x="2" y="0" w="6" align="right">1234567,89</memo>
        <memo name="mCentro" x="10" y="0" w="5" align="center">ab</memo>
        <memo name="mBaixo" x="0" y="1" w="3" h="3" valign="bottom">fim</memo>
        <line name="lnVertical" x="5" y="1" w="0" h="3"/>
        <line name="lnRegua" x="6" y="2" w="30"/>
        <memo name="mFora" x="18" y="1" w="5">estreito</memo>
        <memo name="mAcento" x="8" y="4" w="12">São João ½</memo>
      </band></report>)");
    f.close();
    // One row is enough for the two title memos. The "Linhas" band asks for one row itself and
    // holds fixed texts only.
    MemoryRowSource ds({"A", "B"});
    ds.append({"Primeira", "Segunda"});
    Report rep = Report::fromFile(f.fileName());
    rep.bind("ds", &ds);

    // Right-aligned numbers keep their first characters, centring rounds to the left, objects
    // past the page's right edge are cut there, rules and vertical lines print as characters.
    const QStringList lines = textLines(prepare(rep));
    EXPECT_EQ(lines, (QStringList{"      Primeira", "      Segunda", "  123456   ab",
                                  "     |            es", "     |--------------", "fim  |",
                                  "        Sao Joao ½"}));
    // Bytes for the printer are plain ASCII: what has no plain letter is a "?".
    EXPECT_TRUE(textBytes(prepare(rep)).contains("        Sao Joao ?\r\n"));

    // A band height a routine sets in mm is rounded to whole lines (the company header's 3, 7,
    // 13, 17 and 22 mm are one to five lines); 0 hides the band.
    for (auto [mm, shown] :
         {std::pair{3.0, 1}, {7.0, 2}, {13.0, 3}, {17.0, 4}, {22.0, 5}, {0.0, 0}}) {
        // The height stays on the report, so the same one is prepared again with a new value on
        // each pass and nothing has to be loaded anew.
        rep.band("Cabecalho").height = mm;
        const QStringList l = textLines(prepare(rep));
        // The 5 lines of "Linhas" always follow, so the total shows how many lines the title took,
        // even where it is taller than its two memos.
        EXPECT_EQ(l.size(), shown + 5) << mm;
        // With the title hidden, the first line must already belong to "Linhas".
        EXPECT_EQ(l.first() == "      Primeira", shown > 0) << mm;
    }
}

// Covers what the user sees of a character page: the drawn image, the text export in the preview's
// menu, and the absence of that export for a page that is drawn.
TEST(CharacterPages, PreviewDrawsFixedPitchAndSavesTheText) {
    QTemporaryDir dir;
    Receipt s("ComprovanteVenda48", "Valor Total da Venda com Desconto:");
    PreparedReport r = prepare(s.report);

    // Line 4 is a 48-character rule: drawn, it spans the page's width, 2.54 mm per character.
    const double dpi = 200;
    // At 200 dpi a character of 2.54 mm is 20 pixels wide, so half a character, the tolerance used
    // below, is 10 pixels.
    QImage img = pageImage(r, 0, dpi);
    // The picture has a 5 mm blank border round the printed lines.
    const double pad = 5 * dpi / 25.4;
    // 48 characters are 121.92 mm. With 5 mm on both sides that is 131.92 mm, or 1039 pixels.
    EXPECT_EQ(img.width(), qRound((48 * CharWidthMm + 10) * dpi / 25.4));
    // Lines count from zero, so the fourth one lies between 3 and 4 line heights below the border.
    const int y0 = qRound(pad + 3 * CharLineMm * dpi / 25.4),
              y1 = qRound(pad + 4 * CharLineMm * dpi / 25.4);
    // The start values are outside the picture on the wrong side, so a strip without dark pixels
    // fails both checks below instead of passing by accident.
    int left = img.width(), right = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) left = std::min(left, x), right = std::max(right, x);
    const double charPx = CharWidthMm * dpi / 25.4;
    // A dash need not fill its cell, so up to half a character may stay blank at either end. Text
    // drawn in a narrower font would fall short by much more on the right.
    EXPECT_LT(left - pad, charPx / 2);
    EXPECT_GT(right, img.width() - pad - charPx / 2 - 1);

    PreviewDialog preview(r);
    // The action is found by its caption, so renaming the menu entry makes the assertion below
    // fail before the pointer is used.
    QAction* text = nullptr;
    for (QAction* a : preview.exportMenu()->actions())
        if (a->text() == "Arquivo Texto") text = a;
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->isVisible());
    test::ScriptedDialogs dialogs;
    const QString path = dir.filePath("cupom.txt");
    // The handler has to be in place before the trigger, since the file dialog opens while the
    // action runs.
    dialogs.onModal([&](QDialog& d) {
        // The reference cast throws if another dialog comes up. The name field is found by the
        // object name it has in Qt's own file dialog, so a native dialog would not do here.
        auto& files = dynamic_cast<QFileDialog&>(d);
        files.setDirectory(dir.path());
        files.findChild<QLineEdit*>("fileNameEdit")->setText("cupom.txt");
        d.accept();
    });
    text->trigger();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file must hold the printer's bytes, not the lines as shown: plain ASCII with CR LF line
    // ends.
    EXPECT_EQ(saved.readAll(), textBytes(r));

    PreparedReport drawn = r;
    // Zero columns marks a page as drawn. The copy keeps its other contents, so a hidden entry can
    // only come from this field.
    drawn.textColumns = 0;
    PreviewDialog graphic(drawn);
    for (QAction* a : graphic.exportMenu()->actions())
        if (a->text() == "Arquivo Texto") {
            EXPECT_FALSE(a->isVisible());
        }
}

// Follows the text along three ways out: a named queue, the print dialog's printer and direct
// printing. In all of them the copies are made by repeating the bytes within one job.
TEST(CharacterPages, PrintsRawTextToTheQueue) {
    Receipt s("ComprovanteVenda40", "V.Total da Venda com Desc.:");
    PreparedReport r = prepare(s.report);

    // The printing system's lp, stood in for by a script that keeps its arguments and input.
    QTemporaryDir dir;
    const QString script = dir.filePath("lp");
    QFile f(script);
    f.open(QIODevice::WriteOnly);
    // The script writes its arguments one to a line in "args" and its input to "data", beside
    // itself, replacing what the previous job left. The queue name is the second argument, after
    // -d, and "quebrada" makes the script fail with a message on its error output.
    f.write(
        "#!/bin/sh\n"
        "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n"
        "cat > \"$(dirname \"$0\")/data\"\n"
        "if [ \"$2\" = quebrada ]; then echo 'lp: The printer or class does not exist.' >&2; "
        "exit 1; fi\n");
    // Closed before it is run, because the content must be on disk and Linux does not execute a
    // file that is still open for writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front so that this lp is found before the system's. The old path stays
    // behind it because the script itself needs cat and dirname.
    qputenv("PATH", QFile::encodeName(dir.path()) + ":" + path);
    // Only the latest job can be read, and only because the print call returns after the command
    // has ended.
    auto read = [&](const char* name) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    };

    // To a named queue, the copies one after the other.
    printText(r, "Bematech", 2);
    // "raw" keeps the printing system from converting the text, and the job's title is the
    // report's name.
    EXPECT_EQ(read("args"), "-d\nBematech\n-o\nraw\n-t\nComprovanteVenda40\n");
    EXPECT_EQ(read("data"), textBytes(r).repeated(2));

    // From the print dialog: the printer it chose (none here: the default queue) and copies.
    QPrinter printer;
    printer.setCopyCount(3);
    print(r, printer);
    // Only the end is compared, since what stands before it depends on the printer that QPrinter
    // picks on the machine running the test.
    EXPECT_TRUE(read("args").endsWith("-o\nraw\n-t\nComprovanteVenda40\n"));
    EXPECT_EQ(read("data"), textBytes(r).repeated(3));

    try {
        printText(r, "quebrada", 1);
        ADD_FAILURE() << "a refused job must be an error";
    } catch (const std::runtime_error& e) {
        // The command's own error text is passed on to the user after the queue's name, without
        // its line end.
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Não foi possível imprimir na impressora quebrada: lp: The printer or class does "
                  "not exist.");
    }
    // The environment belongs to the whole process, so it is restored before anything else runs.
    qputenv("PATH", path);

    // Direct printing of a character page goes to the text printer, never drawn.
    QByteArray caught;
    int jobs = 0;
    // setTextPrinter hands back the printer it replaces. The new one refers to the local variables
    // above, so it must be taken out again before they go.
    TextPrinter old =
        setTextPrinter([&](const QString&, const QString& title, const QByteArray& d) {
            EXPECT_EQ(title, "ComprovanteVenda40");
            caught = d;
            ++jobs;
        });
    printDirect(r, 3);
    setTextPrinter(old);
    // Three copies are one job, so another user's job cannot land between them.
    EXPECT_EQ(jobs, 1);
    EXPECT_EQ(caught, textBytes(r).repeated(3));
}

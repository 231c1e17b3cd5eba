/*
 * Tests the header setup of reports against a test database, and then the creation and release of
 * forms made on demand. The header tests write one row to cabecalho_relatorios, let a Configura
 * function adjust the band, logo and lines of an in-memory layout, and read the result either from
 * the report or from the items report::prepare makes. The row has to be written before the
 * Configura call that should see it. The last two tests share the global pointers and the static
 * log of two small test classes, so each ends by releasing what it created.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "core/DataModuleCabecalho.h"
#include "core/RelatoriosCabecalho.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/Report.h"
#include "tests/support/TestDatabase.h"

namespace {

// The header table as the base schema and its upgrade leave it.
const char* const CabecalhoDdl =
    "CREATE TABLE cabecalho_relatorios (textoimagem CHAR(1), imagem BLOB SUB_TYPE 0 SEGMENT SIZE "
    "1024, "
    "texto1 VARCHAR(80), texto2 VARCHAR(80), texto3 VARCHAR(80), texto4 VARCHAR(80), texto5 "
    "VARCHAR(80), "
    "largurai DECIMAL(9,1), alturai DECIMAL(9,1), alinhamento_imagem CHAR(1))";

// A real PNG, so the picture can be decoded when the report is prepared. Its 40 by 16 pixels have
// the same 2.5 ratio as the 50 by 20 box of the logo test.
QByteArray logoPng() {
    QImage img(40, 16, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

// A layout honouring the header contract: band Titulo, picture Logo, memos lbTexto1..5.
report::Report layoutComCabecalho() {
    report::Layout l;
    l.name = "Teste";
    report::Band titulo;
    titulo.type = report::BandType::PageHeader;
    titulo.name = "Titulo";
    titulo.height = 30;
    report::ReportObject logo;
    logo.kind = report::ObjectKind::Picture;
    logo.name = "Logo";
    logo.rect = QRectF(0, 0, 190, 15);
    // The picture and the lines take their data through the name frxDBDataset2, so a test that
    // prepares the report first binds dm.fonte() under that name.
    logo.field = "frxDBDataset2.\"IMAGEM\"";
    logo.keepAspect = false;
    titulo.objects.push_back(logo);
    // Lines are stacked 6 apart: lbTexto1 starts at 0 and lbTexto5 at 24, ending at 30, the height
    // of the band before any Configura call.
    for (int i = 1; i <= 5; ++i) {
        report::ReportObject m;
        m.name = QString("lbTexto%1").arg(i);
        m.rect = QRectF(0, (i - 1) * 6, 190, 6);
        m.text = QString("[frxDBDataset2.\"TEXTO%1\"]").arg(i);
        titulo.objects.push_back(m);
    }
    l.bands.push_back(titulo);
    return report::Report(l);
}

// Gives each test its own database and header module. The database is declared first, so it is
// built before the module and destroyed after it.
class Cabecalho : public ::testing::Test {
protected:
    test::TestDatabase db;
    TdmCabecalho dm;

    void SetUp() override {
        // The global pointer is set anew for each test, before any Configura call, because each
        // test has its own module.
        dmCabecalho = &dm;
        db::Query::execute(CabecalhoDdl);
    }
    // Leaves exactly one row in the table, replacing that of an earlier call in the same test. The
    // defaults give text mode, "T". The picture is stored in both modes, so a text-mode test also
    // shows that a stored logo stays off the page.
    void grava(const QStringList& textos, const QString& textoImagem = "T", double largura = 0,
               double altura = 0, const QString& alinhamento = "E") {
        db::Query::execute("DELETE FROM cabecalho_relatorios");
        db::Query q(
            "INSERT INTO cabecalho_relatorios (textoimagem, imagem, texto1, texto2, texto3, "
            "texto4, "
            "texto5, largurai, alturai, alinhamento_imagem) VALUES (:ti, :img, :t1, :t2, :t3, :t4, "
            ":t5, "
            ":l, :a, :al)");
        q.bind("ti", textoImagem)
            .bind("img", logoPng())
            .bind("l", largura)
            .bind("a", altura)
            .bind("al", alinhamento);
        // A list shorter than five is filled up with null strings, so all five parameters are
        // bound even for an empty list.
        for (int i = 0; i < 5; ++i)
            q.bind(QString("t%1").arg(i + 1), i < textos.size() ? textos[i] : QString());
        q.exec();
    }
};

}  // namespace

TEST_F(Cabecalho, BandHeightFollowsTheLastLineInUse) {
    struct Caso {
        QStringList textos;
        double a4, mm80, cupom;
    } casos[] = {{{"Loja"}, 10, 8, 3},
                 {{"", "Loja", "", "Rua"}, 25, 20, 17},
                 {{"Loja", "", " "}, 20, 16, 13},  // a line of blanks counts
                 {{"1", "2", "3", "4", "5"}, 30, 24, 22},
                 {{}, 0, 0, 0}};
    for (const Caso& c : casos) {
        grava(c.textos);
        report::Report r = layoutComCabecalho();
        ConfiguraCabecalhoRelatorio(r);
        EXPECT_DOUBLE_EQ(r.band("Titulo").height, c.a4) << c.textos.join("|").toStdString();
        EXPECT_FALSE(r.object("Logo").visible);
        // Unused lines stay visible; it is the height of the band that changes.
        EXPECT_TRUE(r.object("lbTexto5").visible);
        // The same report is set up three times in a row, so each function must set the height
        // outright and not build on the one before: with five lines it goes 30, 24, 22.
        ConfiguraCabecalho80mm(r);
        EXPECT_DOUBLE_EQ(r.band("Titulo").height, c.mm80);
        ConfiguraCabecalhoCupom(r);
        EXPECT_DOUBLE_EQ(r.band("Titulo").height, c.cupom);
    }
}

TEST_F(Cabecalho, TextModePrintsTheLinesAndNoLogo) {
    grava({"Loja Ação Única", "Rua das Acácias"});
    report::Report r = layoutComCabecalho();
    r.bind("frxDBDataset2", dm.fonte());
    ConfiguraCabecalhoRelatorio(r);
    report::PreparedReport p = report::prepare(r);
    // The count is asserted first because the next checks index the first item.
    ASSERT_EQ(p.named(0, "lbTexto1").size(), 1u);
    EXPECT_EQ(p.named(0, "lbTexto1")[0]->text, "Loja Ação Única");
    EXPECT_EQ(p.named(0, "lbTexto2")[0]->text, "Rua das Acácias");
    // A hidden object yields no item at all, although the row holds a picture.
    EXPECT_TRUE(p.named(0, "Logo").empty());
}

TEST_F(Cabecalho, LogoModeSizesAndAlignsThePicture) {
    grava({"Loja"}, "I", 50, 20, "C");
    report::Report r = layoutComCabecalho();
    r.bind("frxDBDataset2", dm.fonte());
    ConfiguraCabecalhoRelatorio(r);
    EXPECT_DOUBLE_EQ(r.band("Titulo").height, 25);  // picture height + 5 mm
    report::PreparedReport p = report::prepare(r);
    ASSERT_EQ(p.named(0, "Logo").size(), 1u);
    const report::Item& logo = *p.named(0, "Logo")[0];
    EXPECT_EQ(logo.kind, report::Item::Picture);
    // Positions are on the page, where the band starts at 10, 10. Centring halves the free width:
    // (190 - 50) / 2 = 70, so the left edge is at 80.
    EXPECT_EQ(logo.rect, QRectF(10 + (190 - 50) / 2.0, 10, 50, 20));
    EXPECT_FALSE(logo.image.isNull());
    // In logo mode the text lines yield no items, even with "Loja" stored in the row.
    EXPECT_TRUE(p.named(0, "lbTexto1").empty());

    // Report and binding are reused, so only the new row and a second Configura call can move the
    // picture. With "D" it ends at the right edge: 10 + 190 - 50 = 150.
    grava({"Loja"}, "I", 50, 20, "D");
    ConfiguraCabecalhoRelatorio(r);
    EXPECT_DOUBLE_EQ(report::prepare(r).named(0, "Logo")[0]->rect.left(), 10 + 190 - 50);
}

TEST_F(Cabecalho, CupomDropsAccentsInMemoryOnly) {
    grava({"Loja Ação Única"});
    report::Report cupom = layoutComCabecalho();
    cupom.bind("frxDBDataset2", dm.fonte());
    ConfiguraCabecalhoCupom(cupom);
    EXPECT_EQ(report::prepare(cupom).named(0, "lbTexto1")[0]->text, "Loja Acao Unica");
    // Read straight from the table, to show that the replacement of accents did not reach the
    // stored row.
    EXPECT_EQ(db::Query("SELECT texto1 FROM cabecalho_relatorios").scalar().toString(),
              "Loja Ação Única");

    // The same module then serves an A4 report, which must get its accents back after the cupom
    // has used the data without them.
    report::Report a4 = layoutComCabecalho();
    a4.bind("frxDBDataset2", dm.fonte());
    ConfiguraCabecalhoRelatorio(a4);
    EXPECT_EQ(report::prepare(a4).named(0, "lbTexto1")[0]->text, "Loja Ação Única");
}

namespace {
// The destructor writes to a static log shared with the form, so the order of deletion can still
// be read once both objects are gone.
struct ModuloTeste : QObject {
    using QObject::QObject;
    // Raised by the constructor of FormularioTeste, so it counts forms and not modules.
    static inline int criados = 0;
    ~ModuloTeste() override { ordem += "modulo "; }
    static inline QString ordem;
};
struct FormularioTeste : QWidget {
    FormularioTeste() { ++ModuloTeste::criados; }
    ~FormularioTeste() override { ModuloTeste::ordem += "formulario "; }
};
// Registration ties these two pointers to a name; Cria then fills them and Libera sets them back
// to null.
ModuloTeste* dmTeste = nullptr;
FormularioTeste* fTeste = nullptr;
}  // namespace

TEST(FormulariosTransitorios, CreateOnceReleaseFormFirst) {
    LiberaRelatoriosClientes();  // nothing registered, nothing existing: nothing happens
    RegistraFormularioTransitorio("RelatoriosClientes", dmTeste, fTeste);
    CriaRelatoriosClientes();
    // The first address is kept to show that a second Cria call leaves the existing module in
    // place.
    ModuloTeste* dm = dmTeste;
    CriaRelatoriosClientes();
    EXPECT_EQ(dmTeste, dm);
    EXPECT_EQ(ModuloTeste::criados, 1);
    EXPECT_EQ(dmTeste->parent(), QCoreApplication::instance());
    LiberaRelatoriosClientes();
    // The form goes before its module.
    EXPECT_EQ(ModuloTeste::ordem, "formulario modulo ");
    EXPECT_EQ(dmTeste, nullptr);
    EXPECT_EQ(fTeste, nullptr);
    LiberaRelatoriosClientes();  // already released
    // An unchanged log shows that no destructor ran a second time.
    EXPECT_EQ(ModuloTeste::ordem, "formulario modulo ");
    CriaRelatoriosClientes();  // created again on the next use
    EXPECT_NE(fTeste, nullptr);
    // Leaves both pointers null for the next test, which expects dmTeste to be null.
    LiberaRelatoriosClientes();
}

TEST(FormulariosTransitorios, AFormAloneIsCreatedAndReleasedWithoutAModule) {
    // The name is the one the test above registers with a module. When both run in one process,
    // dmTeste staying null shows that the new registration takes the place of the old one.
    RegistraFormularioTransitorio("RelatoriosClientes", fTeste);
    CriaRelatoriosClientes();
    EXPECT_NE(fTeste, nullptr);
    EXPECT_EQ(dmTeste, nullptr);
    LiberaRelatoriosClientes();
    EXPECT_EQ(fTeste, nullptr);
}

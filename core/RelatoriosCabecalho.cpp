/*
 * Puts the company header on reports and keeps the registry behind the Cria/Libera pairs.
 * bandasCabecalho builds the bands under fixed names; later the Configura functions find those
 * names in a finished report and fit them to the row that le() has just read. The registry maps a
 * pair's name to its create and release functions, and both the generated routines and the calls
 * by text go through cria and libera.
 */
#include "core/RelatoriosCabecalho.h"

#include <QHash>
#include <stdexcept>

#include "core/DataModuleCabecalho.h"
#include "core/Funcoes.h"
#include "platform/db/DataSet.h"
#include "platform/report/BandSets.h"
#include "platform/report/Report.h"

namespace {

// Band heights (mm) by the last line in use, none to five.
using Alturas = std::array<double, 6>;
// The index is the result of ultimaLinha(): two lines on A4 give 15 mm, no lines give 0.
constexpr Alturas AlturasA4{0, 10, 15, 20, 25, 30};
constexpr Alturas Alturas80mm{0, 8, 12, 16, 20, 24};
constexpr Alturas AlturasCupom{0, 3, 7, 13, 17, 22};

struct Cabecalho {
    QString textos[5];
    bool imagem = false;
    double largura = 0, altura = 0;
    QString alinhamento;

    // A line counts when its length is not 0, blanks included.
    int ultimaLinha() const {
        // Finds the position of the last filled line, not how many are filled: with texts 1 and 3
        // the result is 3, so the empty second line keeps its space.
        for (int i = 5; i > 0; --i)
            if (!textos[i - 1].isEmpty()) return i;
        return 0;
    }
};

TdmCabecalho& modulo() {
    // The module must exist before a report is configured; le() and the direct access in
    // ConfiguraCabecalhoCupom both pass through here.
    if (!dmCabecalho) throw std::logic_error("TdmCabecalho não foi criado");
    return *dmCabecalho;
}

Cabecalho le() {
    TdmCabecalho& dm = modulo();
    dm.reabre();
    db::DataSet& ds = *dm.CdsCabecalho;
    Cabecalho c;
    // Without a row the defaults stand: no image and five empty texts, which gives a band of
    // height 0.
    if (ds.isEmpty()) return c;
    for (int i = 0; i < 5; ++i)
        c.textos[i] = ds.field(QStringLiteral("TEXTO%1").arg(i + 1)).asString();
    c.imagem = ds.field(QStringLiteral("TEXTOIMAGEM")).asString() == QLatin1String("I");
    c.largura = ds.field(QStringLiteral("LARGURAI")).asFloat();
    c.altura = ds.field(QStringLiteral("ALTURAI")).asFloat();
    // The column may be absent from the dataset. The alignment then stays empty and configura
    // leaves the logo aligned as designed.
    if (ds.indexOf(QStringLiteral("ALINHAMENTO_IMAGEM")) >= 0)
        c.alinhamento = ds.field(QStringLiteral("ALINHAMENTO_IMAGEM")).asString();
    return c;
}

void mostraTextos(report::Report& r, bool visivel) {
    // A line the layout does not have is skipped, so a layout may carry fewer than five.
    for (int i = 1; i <= 5; ++i)
        if (report::ReportObject* o = r.findObject(QStringLiteral("lbTexto%1").arg(i)))
            o->visible = visivel;
}

void configura(report::Report& r, const Alturas& alturas) {
    const Cabecalho c = le();
    report::Band& titulo = r.band(QStringLiteral("Titulo"));
    report::ReportObject* logo = r.findObject(QStringLiteral("Logo"));
    if (c.imagem) {
        if (logo) {
            logo->rect.setSize(QSizeF(c.largura, c.altura));
            logo->visible = true;
            if (c.alinhamento == QLatin1String("E"))
                logo->bandAlign = report::BandAlign::Left;
            else if (c.alinhamento == QLatin1String("C"))
                logo->bandAlign = report::BandAlign::Center;
            else if (c.alinhamento == QLatin1String("D"))
                logo->bandAlign = report::BandAlign::Right;
        }
        mostraTextos(r, false);
        // With an image the texts do not count: the band is the image plus 5 mm, so a 20 mm image
        // gives 25 mm.
        titulo.height = c.altura + 5;
        return;
    }
    titulo.height = alturas[c.ultimaLinha()];
    // Hiding the logo and showing the texts again undoes an earlier image set-up when the same
    // report object is configured once more.
    if (logo) logo->visible = false;
    mostraTextos(r, true);
}

report::ReportObject linha(int i, const QString& ds, QRectF r, const report::FontSpec& fonte) {
    report::ReportObject o;
    // These names must match the ones mostraTextos looks for. For i = 0 the text becomes
    // [frxDBDataset2."TEXTO1"] with the default dataset.
    o.name = QStringLiteral("lbTexto%1").arg(i + 1);
    o.rect = r;
    o.text = QStringLiteral("[%1.\"TEXTO%2\"]").arg(ds).arg(i + 1);
    o.font = fonte;
    o.align = Qt::AlignHCenter | Qt::AlignTop;
    return o;
}

// Heights of each kind of page: the rules above shrink the band to the lines in use.
std::vector<report::Band> bandasCabecalho(const report::BandSetUse& uso) {
    const report::PageSetup& p = uso.page;
    const QString ds = uso.dataset.isEmpty() ? QStringLiteral("frxDBDataset2") : uso.dataset;
    const double largura = p.printableWidth();
    report::Band b;
    b.type = report::BandType::PageHeader;
    b.name = QStringLiteral("Titulo");
    // Character pages return early with five text lines and no Logo object.
    if (p.textColumns > 0) {
        report::FontSpec fonte{QStringLiteral("Courier New"), 10};
        for (int i = 0; i < 5; ++i)
            b.objects.push_back(linha(
                i, ds, QRectF(0, i * report::CharLineMm, largura, report::CharLineMm), fonte));
        b.height = 5 * report::CharLineMm;
        return {b};
    }
    report::ReportObject logo;
    logo.kind = report::ObjectKind::Picture;
    logo.name = QStringLiteral("Logo");
    logo.rect = QRectF(0, 0, largura, 15);
    logo.field = QStringLiteral("%1.\"IMAGEM\"").arg(ds);
    logo.keepAspect = false;
    b.objects.push_back(logo);
    const bool rolo = p.endless;
    for (int i = 0; i < 5; ++i) {
        report::FontSpec fonte;
        fonte.bold = true;
        // Converts pixels at 96 per inch to points: 16 becomes 12 and 13 becomes 9.75. Rolls keep
        // the default size of FontSpec.
        if (!rolo) fonte.size = (i == 0 ? 16 : 13) * 72.0 / 96.0;
        const double altura = rolo ? 4 : 6;
        b.objects.push_back(linha(i, ds, QRectF(0, i * altura, largura, altura), fonte));
    }
    b.height = rolo ? Alturas80mm[5] : (p.landscape ? 31 : 30);
    return {b};
}

}  // namespace

void RegistraCabecalhoEmpresa() {
    report::registerBandSet(QStringLiteral("CabecalhoEmpresa"), bandasCabecalho);
}

void ConfiguraCabecalhoRelatorio(report::Report& relatorio) {
    configura(relatorio, AlturasA4);
}

void ConfiguraCabecalho80mm(report::Report& relatorio) {
    configura(relatorio, Alturas80mm);
}

void ConfiguraCabecalhoCupom(report::Report& relatorio) {
    // The read comes first because it reopens the dataset; done after the edit, it would discard
    // the texts without accents.
    const Cabecalho c = le();
    // Text printers take no accents: the row changes in memory only, never in the database,
    // and the next reopen reads the stored texts again.
    db::DataSet& ds = *modulo().CdsCabecalho;
    if (!ds.isEmpty()) {
        ds.edit();
        for (int i = 0; i < 5; ++i)
            ds.setValue(QStringLiteral("TEXTO%1").arg(i + 1), core::RemoveAcentos(c.textos[i]));
        ds.post();
    }
    // The image flag is not consulted here: these pages show the texts even when the row selects
    // an image.
    relatorio.band(QStringLiteral("Titulo")).height = AlturasCupom[c.ultimaLinha()];
    mostraTextos(relatorio, true);
}

// The create/release pairs.

namespace {

QHash<QString, FormularioTransitorio>& registro() {
    // Built on first use, so a registration made during static initialisation already finds the
    // table.
    static QHash<QString, FormularioTransitorio> r;
    return r;
}

void cria(const QString& par) {
    auto it = registro().constFind(par);
    if (it == registro().constEnd())
        throw std::logic_error(
            QStringLiteral("Formulário %1 não registrado").arg(par).toStdString());
    // A pair may lack a module or both parts, and calling an empty std::function would throw.
    if (it->criaModulo) it->criaModulo();
    if (it->criaFormulario) it->criaFormulario();
}

void libera(const QString& par) {
    auto it = registro().constFind(par);
    // Unlike cria, releasing an unregistered pair does nothing.
    if (it == registro().constEnd()) return;
    if (it->liberaFormulario) it->liberaFormulario();
    if (it->liberaModulo) it->liberaModulo();
}

}  // namespace

void RegistraFormularioTransitorio(const QString& par, FormularioTransitorio f) {
    // Registering a name again replaces its earlier functions.
    registro().insert(par, std::move(f));
}

namespace {
QString semPrefixo(const QString& rotina, QLatin1StringView prefixo) {
    // "CriaRelatoriosServicos" gives "RelatoriosServicos". A routine name without the expected
    // prefix gives an empty key, which is then looked up like any other.
    return rotina.startsWith(prefixo) ? rotina.mid(prefixo.size()) : QString();
}
}  // namespace

bool FormularioTransitorioRegistrado(const QString& cria) {
    return registro().contains(semPrefixo(cria, QLatin1StringView("Cria")));
}

void CriaFormularioTransitorio(const QString& rotina) {
    cria(semPrefixo(rotina, QLatin1StringView("Cria")));
}

void LiberaFormularioTransitorio(const QString& rotina) {
    libera(semPrefixo(rotina, QLatin1StringView("Libera")));
}

void LimpaFormulariosTransitorios() {
    // Drops only the functions. Forms and modules already created stay, and Libera no longer
    // reaches them.
    registro().clear();
}

// The macro argument becomes both the function names and the registry key, so a subsystem must
// register its pair with exactly this spelling.
#define PAR_TRANSITORIO(Nome)          \
    void Cria##Nome() {                \
        cria(QStringLiteral(#Nome));   \
    }                                  \
    void Libera##Nome() {              \
        libera(QStringLiteral(#Nome)); \
    }

PAR_TRANSITORIO(RelatoriosClientes)
PAR_TRANSITORIO(RelatoriosFornecedores)
PAR_TRANSITORIO(RelatoriosVendasConsignadasCliente)
PAR_TRANSITORIO(RelatoriosVendasConsignadas)
PAR_TRANSITORIO(ConfiguracoesTelaPrincipal)
PAR_TRANSITORIO(RelatoriosOrdensServicosVendedores)
PAR_TRANSITORIO(RelatoriosMovEstoqueDocumento)
PAR_TRANSITORIO(RelatoriosMovEstoqueGruposProdutos)
PAR_TRANSITORIO(RelatoriosContasAPagarAReceber)
PAR_TRANSITORIO(RelatoriosServicos)
PAR_TRANSITORIO(RelatoriosResumoProdutosVendidos)
PAR_TRANSITORIO(RelatoriosResumoProdutosServicosOS)
PAR_TRANSITORIO(GraficosVendas)
PAR_TRANSITORIO(GraficosOrdensServicos)
PAR_TRANSITORIO(EtiquetasCodigoBarras)
PAR_TRANSITORIO(RelatoriosVendasConsignadasVendedor)
PAR_TRANSITORIO(RelatoriosFluxoCaixa)
PAR_TRANSITORIO(RelatoriosOrdensServicosGruposClientes)
PAR_TRANSITORIO(RelatoriosOrdensServicosCidades)
PAR_TRANSITORIO(RelatoriosServicosPrestados)

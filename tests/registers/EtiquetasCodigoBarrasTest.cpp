#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "platform/report/Painter.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/DbGrid.h"
#include "registers/uEtiquetasCodigoBarras.h"
#include "registers/uManutProdutos.h"
#include "tests/registers/Registros.h"

using namespace test;

namespace {

const QString kEan13 = QStringLiteral("7891000315507");
const QString kEan8 = QStringLiteral("96385074");
const QString kMensagemEan = QStringLiteral(
    "O código de barras não é um padrão EAN. Somente códigos de barras no formato EAN13 podem "
    "ser impressos.");

QStringList textos(const report::PreparedReport& r, int pagina, const QString& nome) {
    QStringList l;
    for (const report::Item* i : r.named(pagina, nome)) l << i->text;
    return l;
}

// An EAN-13 reader as a hand scanner is one: it sees one row of pixels, measures the runs of
// dark and light, reads each digit from the widths of its four runs against its own width (so
// any module size reads) and checks the check digit. Empty when the row does not read.
struct Leitura {
    QString codigo;
    int primeira = -1, ultima = -1;  // the first and last dark pixels of the symbol
    double modulo = 0;               // pixels a module
};

Leitura leEan13(const QImage& img, int y) {
    Leitura l;
    std::vector<int> corridas;
    bool escuro = false;
    for (int x = 0; x < img.width(); ++x) {
        const bool e = qGray(img.pixel(x, y)) < 128;
        if (e && l.primeira < 0) l.primeira = x;
        if (e) l.ultima = x;
        if (l.primeira < 0) continue;
        if (corridas.empty() || e != escuro) corridas.push_back(0), escuro = e;
        ++corridas.back();
    }
    if (!corridas.empty() && !escuro) corridas.pop_back();  // the light after the last bar
    if (corridas.size() != 59) return l;                    // 3 + 6 x 4 + 5 + 6 x 4 + 3
    l.modulo = double(l.ultima - l.primeira + 1) / 95;
    static const char* const A[10] = {"3211", "2221", "2122", "1411", "1132",
                                      "1231", "1114", "1312", "1213", "3112"};
    static const char* const Paridade[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                             "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
    // One digit from four runs: widths in sevenths of the digit; set B is set A read backwards.
    auto digito = [&](int inicio, char* conjunto) -> int {
        int soma = 0;
        for (int i = 0; i < 4; ++i) soma += corridas[inicio + i];
        QString larguras;
        for (int i = 0; i < 4; ++i)
            larguras += QString::number(qRound(7.0 * corridas[inicio + i] / soma));
        QString invertida = larguras;
        std::reverse(invertida.begin(), invertida.end());
        for (int d = 0; d < 10; ++d) {
            if (larguras == QLatin1String(A[d]) || invertida == QLatin1String(A[d])) {
                *conjunto = larguras == QLatin1String(A[d]) ? 'A' : 'B';
                return d;
            }
        }
        return -1;
    };
    QString esquerda, paridade, direita;
    for (int i = 0; i < 6; ++i) {
        char c = 0;
        const int d = digito(3 + 4 * i, &c);
        if (d < 0) return l;
        esquerda += QChar(u'0' + d);
        paridade += QLatin1Char(c);
    }
    for (int i = 0; i < 6; ++i) {
        char c = 0;
        const int d = digito(32 + 4 * i, &c);
        if (d < 0 || c != 'A') return l;  // the right half: set A's widths, dark first
        direita += QChar(u'0' + d);
    }
    int primeiro = -1;
    for (int d = 0; d < 10; ++d)
        if (paridade == QLatin1String(Paridade[d])) primeiro = d;
    if (primeiro < 0) return l;
    const QString codigo = QString::number(primeiro) + esquerda + direita;
    int soma = 0;
    for (int i = 0; i < 12; ++i) soma += codigo[i].digitValue() * (i % 2 ? 3 : 1);
    if ((10 - soma % 10) % 10 == codigo[12].digitValue()) l.codigo = codigo;
    return l;
}

class Etiquetas : public RegistroTeste {
protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        produto(1, "PARAFUSO", kEan13, "12.34");
        produto(2, "PREGO", kEan8, "1.5");
        produto(3, "ARRUELA", QStringLiteral("7891000315508"), "2");  // wrong check digit
        produto(4, "PORCA", QString(), "3");
    }
    static void produto(int id, const char* descricao, const QString& barras, const char* pvenda) {
        db::Query::execute(
            QStringLiteral(
                "INSERT INTO produtos (id_produto, codigo, descricao, codigo_barras, "
                "unidade, pvenda, ativo_inativo) VALUES (:id, :codigo, :descricao, :barras, 'UN', "
                ":pvenda, 'A')"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("codigo"), QString::number(id).rightJustified(15)},
             {QStringLiteral("descricao"), QString::fromLatin1(descricao)},
             {QStringLiteral("barras"), barras.isEmpty() ? db::Value() : db::Value(barras)},
             {QStringLiteral("pvenda"), *db::Currency::parse(QString::fromLatin1(pvenda))}});
    }
    // Types the code, leaves the edit, sets the quantity and clicks "Incluir".
    void inclui(TfEtiquetasCodigoBarras& f, const QString& codigo,
                const QString& quantidade = "1") {
        f.edCodigo->setText(codigo);
        saiDe(f.edCodigo);
        f.edQuantidade->setText(quantidade);
        f.btnIncluir->click();
    }
    // Clicks "Imprimir" and returns the report the preview showed.
    report::PreparedReport imprime(TfEtiquetasCodigoBarras& f) {
        report::PreparedReport r;
        dialogos.onModal([&](QDialog& d) { r = static_cast<report::PreviewDialog&>(d).report(); });
        f.btnImprimir->click();
        return r;
    }
    static QStringList coluna(db::DataSet& ds, const char* campo) {
        QStringList l;
        for (int r = 0; r < ds.recordCount(); ++r)
            l << ds.valueAt(r, ds.indexOf(QString::fromLatin1(campo))).toString();
        return l;
    }
    // Shows the form and runs `f` while it is open.
    void naTela(TfEtiquetasCodigoBarras& f, const std::function<void()>& corpo) {
        dialogos.onModal([&](QDialog&) { corpo(); });
        f.showModal();
    }
};

}  // namespace

TEST_F(Etiquetas, LookupFillsTheEditsAndInclusionKeepsOnlyPrintableBarcodes) {
    TfEtiquetasCodigoBarras f;
    naTela(f, [&] {
        EXPECT_EQ(f.cbModelo->currentIndex(), 1);
        EXPECT_EQ(f.edQuantidade->text(), "1");
        EXPECT_EQ(f.edPrecoVenda->text(), "R$ 0,00");
        f.edCodigo->setText("1");
        saiDe(f.edCodigo);
        EXPECT_EQ(f.edCodigo->text(), QString("1").rightJustified(15));
        EXPECT_EQ(f.edDescricao->text(), "PARAFUSO");
        EXPECT_EQ(f.edCodigoBarras->text(), kEan13);
        EXPECT_EQ(f.edUnidade->text(), "UN");
        EXPECT_EQ(f.edPrecoVenda->text(), "R$ 12,34");
        // The barcode found overwrites the code typed before it.
        f.edCodigoBarras->setText(kEan8);
        saiDe(f.edCodigoBarras);
        EXPECT_EQ(f.edCodigo->text(), QString("2").rightJustified(15));
        EXPECT_EQ(f.edDescricao->text(), "PREGO");
        // Leaving the code edit clears the barcode typed before.
        f.edCodigo->setText("99");
        saiDe(f.edCodigo);
        EXPECT_EQ(dialogos.lastText(), "Produto não cadastrado, tente outro código.");
        EXPECT_TRUE(f.edCodigoBarras->text().isEmpty());
        EXPECT_EQ(f.edPrecoVenda->text(), "R$ 0,00");

        dialogos.clear();
        f.edCodigo->clear();
        f.btnIncluir->click();
        inclui(f, "1", "0");
        inclui(f, "1", "");  // empty: refused, not a conversion failure
        EXPECT_EQ(dialogos.texts(),
                  (QStringList{"O campo do código do produto precisa ser preenchido.",
                               "A quantidade deve ser maior que 0.",
                               "A quantidade deve ser maior que 0."}));
        for (const char* codigo : {"3", "4"}) {  // wrong check digit; no barcode at all
            dialogos.clear();
            inclui(f, codigo, "2");
            EXPECT_EQ(dialogos.lastText(), kMensagemEan);
            for (TEditZk* e : {f.edCodigo, f.edCodigoBarras, f.edDescricao, f.edUnidade})
                EXPECT_TRUE(e->text().isEmpty());
            EXPECT_EQ(f.edQuantidade->text(), "1");
            EXPECT_EQ(f.edPrecoVenda->text(), "R$ 0,00");
        }
        inclui(f, "1", "3");
        inclui(f, "2", "2");
        inclui(f, "1", "1");  // the same product again is a row of its own
        EXPECT_EQ(coluna(*f.CdsEtiquetas, "DESCRICAO"),
                  (QStringList{"PARAFUSO", "PREGO", "PARAFUSO"}));
        EXPECT_EQ(coluna(*f.CdsEtiquetas, "QUANTIDADE"), (QStringList{"3", "2", "1"}));
        EXPECT_EQ(f.CdsEtiquetas->valueAt(1, f.CdsEtiquetas->indexOf("PRECO_VENDA")).toCurrency(),
                  *db::Currency::parse(u"1.5"));
        EXPECT_EQ(f.edQuantidade->text(), "1");
        f.CdsEtiquetas->last();
        f.btnExcluir->click();
        EXPECT_EQ(f.CdsEtiquetas->recordCount(), 2);
    });
}

// A key in either code empties at once what the last lookup filled, the other code included, so
// "Incluir" never takes a description, barcode or price of another product than the one typed.
TEST_F(Etiquetas, AChangedCodeEmptiesWhatItsLookupFilled) {
    TfEtiquetasCodigoBarras f;
    naTela(f, [&] {
        const struct {
            TEditZk* campo;
            TEditZk* outro;
        } casos[] = {{f.edCodigo, f.edCodigoBarras}, {f.edCodigoBarras, f.edCodigo}};
        for (const auto& c : casos) {
            SCOPED_TRACE(c.campo->objectName().toStdString());
            f.edCodigo->setText("1");
            saiDe(f.edCodigo);
            ASSERT_EQ(f.edDescricao->text(), "PARAFUSO");
            QTest::keyClick(c.campo, Qt::Key_Backspace);
            for (TEditZk* e : {c.outro, f.edDescricao, f.edUnidade})
                EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();
            EXPECT_EQ(f.edPrecoVenda->text(), "R$ 0,00");
        }
        EXPECT_EQ(dialogos.texts(), QStringList());
    });
}

TEST_F(Etiquetas, PrintListLeavesTheStartBlankThenRepeatsEachProductInOrder) {
    TfEtiquetasCodigoBarras f;
    naTela(f, [&] {
        inclui(f, "1", "3");
        inclui(f, "2", "2");
        // A later price change does not reach labels already in the list.
        insere("UPDATE produtos SET pvenda = 99");
        f.edLinha->setText("2");
        f.edColuna->setText("3");
        ASSERT_TRUE(f.MontaImpressao());
        const QString b = QString("");
        EXPECT_EQ(coluna(*f.CdsImpressao, "CODIGO_BARRAS"),
                  (QStringList{b, b, b, b, b, kEan13, kEan13, kEan13, kEan8, kEan8}));
        EXPECT_EQ(coluna(*f.CdsImpressao, "DESCRICAO").mid(4),
                  (QStringList{"", "PARAFUSO", "PARAFUSO", "PARAFUSO", "PREGO", "PREGO"}));

        // The price sheet draws it: blanks print nothing, labels from row 2, column 3.
        f.cbModelo->setCurrentIndex(4);
        const report::PreparedReport r = imprime(f);
        ASSERT_EQ(r.pageCount(), 1);
        EXPECT_EQ(textos(r, 0, "Memo2"),
                  (QStringList{"R$ 12,34", "R$ 12,34", "R$ 12,34", "R$ 1,50", "R$ 1,50"}));
        const auto nomes = r.named(0, "Memo1");
        ASSERT_EQ(nomes.size(), 5u);
        EXPECT_NEAR(nomes[0]->rect.left(), 7.15 + 2 * 66 + 1.75, 1e-9);
        EXPECT_NEAR(nomes[0]->rect.top(), 9 + 31 + 23.15, 1e-9);
        // After the preview the list starts again empty.
        EXPECT_TRUE(f.CdsEtiquetas->isEmpty());

        // An empty or zero start position says nothing about where to start: refused.
        inclui(f, "1");
        for (auto [linha, coluna, mensagem] :
             {std::tuple{"", "1", "A linha de início deve ser um número maior que 0."},
              std::tuple{"0", "1", "A linha de início deve ser um número maior que 0."},
              std::tuple{"1", "", "A coluna de início deve ser um número maior que 0."}}) {
            f.edLinha->setText(QString::fromLatin1(linha));
            f.edColuna->setText(QString::fromLatin1(coluna));
            f.btnImprimir->click();
            EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(mensagem));
        }
        EXPECT_EQ(f.CdsEtiquetas->recordCount(), 1);
    });
    EXPECT_EQ(dialogos.modalClasses.size(), 2u);  // the form and one preview
}

// Each sheet: the first label, the last of the first sheet and the first of the next one stand
// where the sheet's grid has them, whatever the bottom margin would allow.
TEST_F(Etiquetas, EverySheetPlacesItsLabelsByItsGrid) {
    struct Folha {
        int modelo, colunas, linhas;
        double esquerda, topo, passoX, passoY, memoX, memoY;
        QSizeF papel;
        bool preco;
    };
    const QSizeF a4(210, 297), carta(215.9, 279.4);
    TfEtiquetasCodigoBarras f;
    naTela(f, [&] {
        for (const Folha& s :
             std::initializer_list<Folha>{{0, 5, 13, 4.5, 11, 40.7, 21.2, 0.75, 16, a4, false},
                                          {1, 3, 9, 7.15, 9, 66, 31, 1.75, 25, a4, false},
                                          {2, 4, 15, 14.5, 13.7, 47.55, 17, 0.75, 13, carta, false},
                                          {3, 5, 13, 4.5, 11, 40.7, 21.2, 0.75, 13.47, a4, true},
                                          {4, 3, 9, 7.15, 9, 66, 31, 1.75, 23.15, a4, true},
                                          {5, 4, 15, 14.5, 13.7, 47.5, 17, 1, 9.41, carta, true}}) {
            SCOPED_TRACE(s.modelo);
            const int porFolha = s.colunas * s.linhas;
            inclui(f, "1", QString::number(porFolha + 1));
            f.edLinha->setText("1");
            f.edColuna->setText("1");
            f.cbModelo->setCurrentIndex(s.modelo);
            const report::PreparedReport r = imprime(f);
            ASSERT_EQ(r.pageCount(), 2);
            EXPECT_EQ(r.pages[0].size, s.papel);
            const auto nomes = r.named(0, "Memo1");
            ASSERT_EQ(int(nomes.size()), porFolha);
            EXPECT_NEAR(nomes.front()->rect.left(), s.esquerda + s.memoX, 1e-9);
            EXPECT_NEAR(nomes.front()->rect.top(), s.topo + s.memoY, 1e-9);
            EXPECT_NEAR(nomes.back()->rect.left(),
                        s.esquerda + (s.colunas - 1) * s.passoX + s.memoX, 1e-9);
            EXPECT_NEAR(nomes.back()->rect.top(), s.topo + (s.linhas - 1) * s.passoY + s.memoY,
                        1e-9);
            ASSERT_EQ(r.named(1, "Memo1").size(), 1u);
            const report::Item& seguinte = *r.named(1, "Memo1").front();
            EXPECT_NEAR(seguinte.rect.left(), s.esquerda + s.memoX, 1e-9);
            EXPECT_NEAR(seguinte.rect.top(), s.topo + s.memoY, 1e-9);
            EXPECT_EQ(r.named(0, "Memo2").size(), s.preco ? size_t(porFolha) : 0u);
            int barras = 0;
            for (const report::Item* i : r.named(0, "BarCode1"))
                barras += i->kind == report::Item::Box;
            EXPECT_EQ(barras, porFolha * 30);  // 30 bars in an EAN-13
        }
    });
}

TEST_F(Etiquetas, AnEan8CodeIsDrawnAsEan8) {
    TfEtiquetasCodigoBarras f;
    naTela(f, [&] {
        inclui(f, "2");
        const report::PreparedReport r = imprime(f);
        int barras = 0;
        QStringList digitos;
        for (const report::Item* i : r.named(0, "BarCode1")) {
            if (i->kind == report::Item::Box) ++barras;
            if (i->kind == report::Item::Text) digitos << i->text;
        }
        EXPECT_EQ(barras, 22);  // 2 x 4 digits of 2 bars and three guards of 2
        EXPECT_EQ(digitos.join(""), kEan8);
    });
}

TEST_F(Etiquetas, F5OpensTheProductPickerWhichHandsBackTheStoredCode) {
    TfEtiquetasCodigoBarras f;
    naTela(f, [&] {
        dialogos.onModal([&](QDialog& d) {
            auto& lista = static_cast<TfManutProdutos&>(d);
            EXPECT_EQ(lista.Modulo, "EtiquetasCodigoBarras");
            lista.dbgProdutos->dataSet()->locate(QStringLiteral("DESCRICAO"),
                                                 db::Value(QStringLiteral("PREGO")));
            lista.btnSelecionar->click();
        });
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(f.edCodigoBarras, &f5);
        EXPECT_EQ(f.edCodigo->text(), QStringLiteral("2"));
        saiDe(f.edCodigo);
        EXPECT_EQ(f.edCodigo->text(), QString("2").rightJustified(15));
        EXPECT_EQ(f.edCodigoBarras->text(), kEan8);
    });
}

// Every sheet printed at a label printer's, a laser's and a preview's resolution: a scanner reads
// the code back, its modules as large as the label allows (80 % of the standard's 0.33 mm at
// least, unless the next whole dot would not fit the label), and the digits stand under their
// bars, the leading one left of the start guard; the label keeps 7 modules blank right of the
// bars, which scanners need.
TEST_F(Etiquetas, EveryLayoutScansBackAtPrinterResolutions) {
    const double larguras[6] = {38.2, 63.5, 44.5, 38.2, 63.5, 44.5};
    const double memoX[6] = {0.75, 1.75, 0.75, 0.75, 1.75, 1};
    TfEtiquetasCodigoBarras f;
    naTela(f, [&] {
        for (int modelo = 0; modelo < 6; ++modelo) {
            inclui(f, "1");
            f.cbModelo->setCurrentIndex(modelo);
            const report::PreparedReport r = imprime(f);
            std::vector<const report::Item*> barras;
            for (const report::Item* i : r.named(0, "BarCode1"))
                if (i->kind == report::Item::Box) barras.push_back(i);
            ASSERT_EQ(barras.size(), 30u);
            const report::Item& descricao = *r.named(0, "Memo1").front();
            for (double dpi : {150.0, 203.0, 300.0}) {
                SCOPED_TRACE(QString("modelo %1, %2 dpi").arg(modelo).arg(dpi).toStdString());
                const double k = dpi / 25.4;
                const QImage img = report::pageImage(r, 0, dpi);
                const Leitura l = leEan13(img, qRound((barras[2]->rect.top() + 1) * k));
                EXPECT_EQ(l.codigo, kEan13);
                if (l.codigo.isEmpty()) continue;
                EXPECT_EQ(l.modulo, std::floor(l.modulo));  // whole dots
                const double mm = l.modulo / k;
                EXPECT_TRUE(mm >= 0.8 * 0.33 || (l.modulo + 1) / k * 102 > larguras[modelo])
                    << mm << " mm a module";
                const double borda = (descricao.rect.left() - memoX[modelo] + larguras[modelo]) * k;
                EXPECT_GE((borda - l.ultima - 1) / l.modulo, 7.0)
                    << (borda - l.ultima - 1) / k << " mm right of the bars";
                // The digits' band: under the data bars, above the description.
                int esquerda = img.width(), direita = -1;
                for (int y = qRound(barras[2]->rect.bottom() * k) + 1;
                     y < qRound(descricao.rect.top() * k); ++y)
                    for (int x = 0; x < img.width(); ++x)
                        if (qGray(img.pixel(x, y)) < 128) {
                            esquerda = std::min(esquerda, x);
                            direita = std::max(direita, x);
                        }
                EXPECT_LT(esquerda, l.primeira - 2 * l.modulo);
                EXPECT_GE(esquerda, l.primeira - 7 * l.modulo);
                EXPECT_LE(direita, l.ultima);
            }
        }
    });
}

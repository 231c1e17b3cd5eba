#include <gtest/gtest.h>

#include "platform/report/Engine.h"
#include "tests/platform/report/ReportTestSupport.h"

using namespace report;

namespace {

// The print list of a label sheet: `blanks` empty positions first, then one row per label.
struct Sheet {
    MemoryRowSource rows{{"CODIGO", "DESCRICAO", "CODIGO_BARRAS", "UNIDADE", "PRECO_VENDA"}};
    Report report = Report::fromFile(test::layoutPath("EtiquetasPrecoA4355"));
    Sheet(int blanks, int labels) {
        for (int i = 0; i < blanks; ++i)
            rows.append({db::Value(), db::Value(), "", db::Value(), db::Value()});
        for (int i = 1; i <= labels; ++i)
            rows.append({QString::number(i), QString("Produto %1").arg(i), "7891000315507", "UN",
                         db::Currency::fromScaled(12345 * i)});
        report.bind("frxDBImpressao", &rows);
    }
};

}  // namespace

TEST(LabelSheet, LabelsFollowTheSheetGridFromTheStartingPosition) {
    // Start at row 2, column 3 of a 3-column sheet: 3 + 2 positions left empty.
    Sheet s(5, 30);
    PreparedReport r = prepare(s.report);
    ASSERT_EQ(r.pageCount(), 2);

    std::vector<const Item*> names = r.named(0, "Memo1");
    // 27 positions per sheet, 5 of them blank: 22 labels on the first page, 8 on the second.
    ASSERT_EQ(names.size(), 22u);
    ASSERT_EQ(r.named(1, "Memo1").size(), 8u);
    for (int k = 0; k < 22; ++k) {
        const int position = k + 5, row = position / 3, column = position % 3;
        SCOPED_TRACE(k);
        EXPECT_EQ(names[k]->text, QString("Produto %1").arg(k + 1));
        EXPECT_NEAR(names[k]->rect.left(), 7.15 + column * 66 + 1.75, 1e-9);
        EXPECT_NEAR(names[k]->rect.top(), 9 + row * 31 + 23.15, 1e-9);
    }
    // The ninth row stands where the sheet has it, below the bottom margin's line.
    EXPECT_NEAR(names.back()->rect.top(), 9 + 8 * 31 + 23.15, 1e-9);
    EXPECT_GT(r.named(0, "Memo2").back()->rect.bottom(), 297 - 10);
    // The next sheet starts again at its first position.
    const Item& next = *r.named(1, "Memo1").front();
    EXPECT_EQ(next.text, "Produto 23");
    EXPECT_NEAR(next.rect.left(), 7.15 + 1.75, 1e-9);
    EXPECT_NEAR(next.rect.top(), 9 + 23.15, 1e-9);

    // Blank positions print nothing: no bars, no text above the first label's row but its own.
    for (const Item& i : r.pages[0].items) {
        const bool firstRow = i.rect.top() < 9 + 31;
        if (firstRow) {
            EXPECT_GE(i.rect.left(), 7.15 + 2 * 66) << i.name.toStdString();
        }
    }
    // The price in the label's own format, and a whole barcode on each label.
    EXPECT_EQ(r.named(0, "Memo2").front()->text, "R$ 1,23");
    int bars = 0;
    for (const Item* i : r.named(0, "BarCode1")) bars += i->kind == Item::Box;
    EXPECT_EQ(bars, 22 * 30);  // 30 bars in an EAN-13
}

TEST(LabelSheet, StartingPastTheSheetMovesTheFirstLabelToALaterPage) {
    Sheet s(27 + 4, 1);  // row 11, column 2 of a 9-row sheet
    PreparedReport r = prepare(s.report);
    ASSERT_EQ(r.pageCount(), 2);
    EXPECT_TRUE(r.named(0, "Memo1").empty());
    const Item& label = test::only(r, 1, "Memo1");
    EXPECT_NEAR(label.rect.left(), 7.15 + 66 + 1.75, 1e-9);
    EXPECT_NEAR(label.rect.top(), 9 + 31 + 23.15, 1e-9);
}

TEST(LabelSheet, LetterSheetOfSixtyLabels) {
    MemoryRowSource rows({"CODIGO", "DESCRICAO", "CODIGO_BARRAS", "UNIDADE", "PRECO_VENDA"});
    for (int i = 1; i <= 61; ++i)
        rows.append(
            {QString::number(i), QString("Produto %1").arg(i), "96385074", "UN", db::Value()});
    Report rep = Report::fromFile(test::layoutPath("Etiquetas6089"));
    rep.bind("frxDBImpressao", &rows);
    PreparedReport r = prepare(rep);
    ASSERT_EQ(r.pageCount(), 2);
    EXPECT_EQ(r.pages[0].size, QSizeF(215.9, 279.4));
    EXPECT_EQ(r.pages[0].paperCode, 1);
    const auto names = r.named(0, "Memo1");
    ASSERT_EQ(names.size(), 60u);
    EXPECT_NEAR(names.back()->rect.left(), 14.5 + 3 * 47.55 + 0.75, 1e-9);
    EXPECT_NEAR(names.back()->rect.top(), 13.7 + 14 * 17 + 13, 1e-9);
    EXPECT_EQ(test::textsOf(r, 1, "Memo1"), QStringList{"Produto 61"});
}

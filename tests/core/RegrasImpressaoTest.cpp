/*
 * Checks how a stored code becomes a PrintSize, how a size setting falls back to its default, and
 * when a receipt goes straight to the printer instead of to a preview.
 */
#include <gtest/gtest.h>

#include "core/RegrasImpressao.h"
#include "tests/support/TempFolder.h"

using namespace core;

TEST(RegrasImpressao, ReceiptSizesAndDirectPrinting) {
    // The match is exact: "a5" in lower case and " A4" with a leading blank both give None.
    struct Case {
        QString value;
        PrintSize size;
    } cases[] = {
        {"A4", PrintSize::A4},        {"A5", PrintSize::A5},     {"48", PrintSize::Columns48},
        {"40", PrintSize::Columns40}, {"8M", PrintSize::Roll80}, {"a5", PrintSize::None},
        {"", PrintSize::None},        {"80", PrintSize::None},   {" A4", PrintSize::None}};
    for (const Case& c : cases) EXPECT_EQ(printSize(c.value), c.size) << c.value.toStdString();

    test::TempFolder folder;
    EXPECT_EQ(printSizeSetting("VENDA", "TAMANHO_COMPROVANTE_VENDA", "A4"), "A4");  // no file
    // An empty value is returned as it is; the default A4 does not replace it.
    folder.write("configimp.INI", "[VENDA]\r\nTAMANHO_COMPROVANTE_VENDA=\r\n");
    EXPECT_EQ(printSizeSetting("VENDA", "TAMANHO_COMPROVANTE_VENDA", "A4"), "");  // present, empty

    EXPECT_TRUE(printsDirectly(true, false, false));
    EXPECT_FALSE(printsDirectly(true, true, false));  // from the print prompt: preview
    EXPECT_TRUE(printsDirectly(true, true, true));    // text pages ignore the prompt
    EXPECT_FALSE(printsDirectly(false, false, true));
}

/*
 * Checks sys::IniFile against real files in a temporary folder. The tests seed a file with raw
 * bytes or start without one, read and write through one or two IniFile objects, then compare what
 * is read back or the exact bytes on disk. Those bytes are compared while the objects are still
 * alive, so a write has to reach the disk before it returns. The expected contents also fix the
 * written form: CRLF line ends, UTF-8 and untouched lines in their old place.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "platform/sys/IniFile.h"
#include "tests/support/TempFolder.h"

using sys::IniFile;

namespace {

// Opened without text mode, so the CRLF pairs reach the comparison as they are. A file that cannot
// be opened gives the same empty array as an empty file, so presence is checked separately with
// QFile::exists.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(IniFile, SectionsAndKeysIgnoreCaseAndValuesStayRaw) {
    test::TempFolder dir;
    // Line ends are mixed and PATH has a trailing space: reading trims the space, while the
    // rewrite keeps it in a line it does not change.
    dir.write("Config.ini", "[Pasta]\nPath = servidor:/dados/loja \n[VENDA]\r\nCOPIAS=1,50\r\n");
    IniFile ini(dir.file("Config.ini"));
    EXPECT_EQ(ini.readString("PASTA", "PATH"), "servidor:/dados/loja");
    EXPECT_EQ(ini.readString("pasta", "path"), "servidor:/dados/loja");
    EXPECT_EQ(ini.readString("venda", "copias"), "1,50");
    EXPECT_EQ(ini.readString("VENDA", "FALTA", "def"), "def");
    EXPECT_EQ(ini.readString("PASTA", "COPIAS", "def"), "def");  // key of another section

    // Only the value is replaced: the line keeps its own spelling COPIAS, not the Copias asked for
    // here.
    ini.writeString("venda", "Copias", "2,75");
    ini.writeString("VENDA", "OBS", "a;b=c %20 \"x\"");
    IniFile again(dir.file("config.INI"));
    EXPECT_EQ(again.readString("VENDA", "COPIAS"), "2,75");
    EXPECT_EQ(again.readString("VENDA", "OBS"), "a;b=c %20 \"x\"");
    EXPECT_EQ(contents(dir.file("Config.ini")),
              "[Pasta]\r\nPath = servidor:/dados/loja \r\n[VENDA]\r\nCOPIAS=2,75\r\n"
              "OBS=a;b=c %20 \"x\"\r\n");
    // The write went to the existing spelling; this holds only on a case-sensitive file system.
    EXPECT_FALSE(QFile::exists(dir.file("config.INI")));
}

TEST(IniFile, RewriteKeepsOrderCommentsAndUnknownLines) {
    test::TempFolder dir;
    dir.write("configimp.INI",
              "; impressão\n"
              "[IMPRESSORA]\n"
              "MARGEME=0\n"
              "linha sem igual\n"
              "\n"
              "; recibos\n"
              "[RECIBO]\n"
              "TAMANHO_RECIBO=A4\n");
    IniFile ini(dir.file("configimp.INI"));
    ini.writeString("RECIBO", "tamanho_recibo", "48");
    // The new key goes after the last key line, MARGEME=0, so the line without an equals sign and
    // the blank line that precedes the next section's comment stay below it.
    ini.writeString("IMPRESSORA", "FONTE", "10");      // new key: end of its section
    ini.writeString("ORDEM_SERVICOS", "COPIAS", "1");  // new section: end of file
    // RECIBO is no longer the last section, so the key has to go in before the blank line that
    // separates it from ORDEM_SERVICOS.
    ini.writeString("RECIBO", "COPIAS", "2");
    EXPECT_EQ(contents(dir.file("configimp.INI")),
              "; impressão\r\n"
              "[IMPRESSORA]\r\n"
              "MARGEME=0\r\n"
              "FONTE=10\r\n"
              "linha sem igual\r\n"
              "\r\n"
              "; recibos\r\n"
              "[RECIBO]\r\n"
              "TAMANHO_RECIBO=48\r\n"
              "COPIAS=2\r\n"
              "\r\n"
              "[ORDEM_SERVICOS]\r\n"
              "COPIAS=1\r\n");
    EXPECT_EQ(ini.readSection("recibo"), QStringList({"TAMANHO_RECIBO", "COPIAS"}));
}

TEST(IniFile, MissingFileReadsDefaultsAndIsCreatedWhenWritten) {
    test::TempFolder dir;
    IniFile ini(dir.file("ConfigToolBar.ini"));
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readString("TOOLBAR", "CAIXA", "-1"), "-1");
    EXPECT_EQ(ini.readInteger("TOOLBAR", "CAIXA", 7), 7);
    EXPECT_TRUE(ini.readBool("TOOLBAR", "CAIXA", true));
    EXPECT_FALSE(ini.sectionExists("TOOLBAR"));
    EXPECT_FALSE(QFile::exists(dir.file("ConfigToolBar.ini")));  // reading creates nothing

    ini.writeInteger("TOOLBAR", "CLIENTES", -1);
    ini.writeBool("TOOLBAR", "CAIXA", false);
    EXPECT_TRUE(ini.exists());
    EXPECT_EQ(contents(dir.file("ConfigToolBar.ini")), "[TOOLBAR]\r\nCLIENTES=-1\r\nCAIXA=0\r\n");

    // The folder falta does not exist and a write does not make it. The read after the failed
    // write still gives the default, so the rejected value is not kept in memory.
    IniFile nowhere(dir.file("falta/Config.ini"));
    EXPECT_THROW(nowhere.writeString("PASTA", "PATH", "x"), std::runtime_error);
    EXPECT_EQ(nowhere.readString("PASTA", "PATH", "def"), "def");
}

TEST(IniFile, ReadsNumbersAndBooleansAsWindowsDoes) {
    test::TempFolder dir;
    dir.write("a.ini",
              "[S]\nn1=12\nn2=-1\nn3=abc\nn4=\nn5=0x1F\nn6=1,5\nn7=99999999999\n"
              "b1=0\nb2=-1\nb3=true\nb4=FALSE\nb5=sim\n");
    IniFile ini(dir.file("a.ini"));
    // 42 is the default and marks a value refused whole: "1,5" is not cut to 1, and 99999999999
    // does not fit an int. The hexadecimal 0x1F is 16 + 15 = 31.
    const std::pair<const char*, int> ints[] = {{"n1", 12}, {"n2", -1}, {"n3", 42}, {"n4", 42},
                                                {"n5", 31}, {"n6", 42}, {"n7", 42}, {"none", 42}};
    for (const auto& [key, expected] : ints)
        EXPECT_EQ(ini.readInteger("S", key, 42), expected) << key;
    // Here -1 means that the text is no boolean, so the default must come back whichever it is.
    const std::pair<const char*, int> bools[] = {{"b1", 0},  {"b2", 1},  {"b3", 1},   {"b4", 0},
                                                 {"b5", -1}, {"n4", -1}, {"none", -1}};
    for (const auto& [key, expected] : bools) {
        if (expected < 0) {
            EXPECT_TRUE(ini.readBool("S", key, true)) << key;  // not a boolean: the default
            EXPECT_FALSE(ini.readBool("S", key, false)) << key;
        } else {
            // The default passed is the opposite of the expected result, so falling back to it
            // would fail: b1 expects false and is asked with true.
            EXPECT_EQ(ini.readBool("S", key, expected == 0), bool(expected)) << key;
        }
    }
    EXPECT_TRUE(ini.valueExists("s", "N4"));  // present though empty
    EXPECT_FALSE(ini.valueExists("S", "none"));
}

TEST(IniFile, ASecondObjectSeesEachWrite) {
    test::TempFolder dir;
    IniFile first(dir.file("configimp.INI"));
    IniFile second(dir.file("ConfigImp.ini"));  // same file, other spelling
    // Read before the file exists, so that second must later notice the file first creates.
    EXPECT_EQ(second.readString("VENDA", "COPIAS", "def"), "def");
    first.writeString("VENDA", "COPIAS", "1");
    EXPECT_EQ(second.readString("VENDA", "COPIAS"), "1");
    // Going from 1 to 2 leaves the length unchanged, so size and time alone cannot tell first that
    // its copy is stale.
    second.writeString("VENDA", "COPIAS", "2");  // same size, likely the same timestamp
    EXPECT_EQ(first.readString("VENDA", "COPIAS"), "2");
    // This write must build on second's change: COPIAS=2 has to survive it.
    first.writeString("VENDA", "IMPRIMIR_DIRETO_IMPRESSORA", "S");
    EXPECT_EQ(contents(dir.file("configimp.INI")),
              "[VENDA]\r\nCOPIAS=2\r\nIMPRIMIR_DIRETO_IMPRESSORA=S\r\n");
    // One entry means that both spellings share a file and no temporary file stays behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(IniFile, DeletesKeysAndSections) {
    test::TempFolder dir;
    // Section A appears twice, the second time as [a], and its keys are read as one list in file
    // order.
    dir.write("a.ini", "[A]\nx=1\ny=2\n\n[B]\nz=3\n[a]\nw=4\n[C]\n");
    IniFile ini(dir.file("a.ini"));
    EXPECT_EQ(ini.readSection("A"), QStringList({"x", "y", "w"}));
    EXPECT_FALSE(ini.sectionExists("C"));  // a section without keys
    ini.deleteKey("a", "X");
    ini.deleteKey("A", "none");
    EXPECT_FALSE(ini.valueExists("A", "x"));
    // Both blocks of A go, along with the blank line after y=2, while the keyless [C] header
    // stays.
    ini.eraseSection("A");
    EXPECT_FALSE(ini.sectionExists("A"));
    EXPECT_EQ(ini.readString("B", "z"), "3");
    EXPECT_EQ(contents(dir.file("a.ini")), "[B]\r\nz=3\r\n[C]\r\n");
}

TEST(IniFile, ReadsOldWindowsBytesAndKeepsAccentsInUtf8) {
    test::TempFolder dir;
    // These bytes are not valid UTF-8 and are read as Windows-1252, where 0x80 is the euro sign;
    // in Latin-1 it would be a control character.
    dir.write("old.ini", "[EMPRESA]\nNOME=Descri\xe7\xe3o \x80 10\n");
    IniFile old(dir.file("old.ini"));
    EXPECT_EQ(old.readString("EMPRESA", "NOME"), QStringLiteral("Descrição € 10"));

    dir.write("new.ini", "\xef\xbb\xbf[EMPRESA]\nNOME=Orçamento\n");  // with a byte-order mark
    IniFile ini(dir.file("new.ini"));
    EXPECT_EQ(ini.readString("EMPRESA", "NOME"), QStringLiteral("Orçamento"));
    // The rewrite stays in UTF-8 but drops the byte-order mark.
    ini.writeString("EMPRESA", "OBS", QStringLiteral("Serviço"));
    EXPECT_EQ(contents(dir.file("new.ini")), "[EMPRESA]\r\nNOME=Orçamento\r\nOBS=Serviço\r\n");
}

TEST(IniFile, ALineBreakInAValueCannotAddKeys) {
    test::TempFolder dir;
    IniFile ini(dir.file("Config.ini"));
    // Each CR or LF becomes one space, so the CRLF after /dados leaves two and the lone LF leaves
    // one.
    ini.writeString("PASTA", "PATH", "/dados\r\n[PASTA]\nOUTRA=1");
    EXPECT_EQ(ini.readSection("PASTA"), QStringList({"PATH"}));
    EXPECT_EQ(ini.readString("PASTA", "PATH"), "/dados  [PASTA] OUTRA=1");
}

}  // namespace

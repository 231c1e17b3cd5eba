#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "platform/db/Transaction.h"
#include "purchasing/orders/ImportaNFe.h"
#include "purchasing/orders/uImportarNFE.h"
#include "tests/purchasing/NFe.h"
#include "tests/purchasing/PedidosCompras.h"
#include "tests/registers/Registros.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/Gravacao.h"

using namespace compras;
using db::Currency;

namespace {

class ImportaNFe : public PedidosComprasTeste {
protected:
    void SetUp() override {
        PedidosComprasTeste::SetUp();
        AmbDecimais().AMB_CasasDecimais_ProdutoPrecoCusto = 2;
        sql(
            QStringLiteral("UPDATE configuracoes_pedidos_compras SET margem_lucro_importacao = "
                           "30, campo_igual_xml = 'C'"));
    }
    QString arquivo(const QByteArray& xml, const QString& nome = QStringLiteral("nota.xml")) {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
        return caminho;
    }
    // The file through the form, as the button does once the file is chosen.
    void importa(const QByteArray& xml) {
        TfImportarNFE f;
        f.importa(arquivo(xml));
    }
    static QString contagens() {
        return linhas(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM fornecedores), (SELECT COUNT(*) FROM pedidos_compras), "
            "(SELECT COUNT(*) FROM produtos), (SELECT COUNT(*) FROM itens_pedidos_compras), "
            "(SELECT COUNT(*) FROM log_usuarios) FROM rdb$database"));
    }
    QTemporaryDir pasta;
};

// The invoice inside the authorised-invoice envelope and alone: the same order each time, and
// a second import the clerk confirms is a second order.
TEST_F(ImportaNFe, EnvelopeOrBareInvoiceImportAlikeAndTwiceMakesTwoOrders) {
    NFe nota;
    importa(nota.xml());
    nota.envelope = false;
    dialogos.answer(ui::mrYes);
    importa(nota.xml());
    ASSERT_EQ(dialogos.texts().size(), 3);
    EXPECT_TRUE(dialogos.texts()[1].startsWith(QStringLiteral("A NF-e nº 123456 do fornecedor")));
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("NF-e importada com sucesso, observações:O código do pedido gerado "
                             "é:2"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT codigo, data, id_fornecedor, documento, situacao, "
                                    "forma_pagamento, valor_total FROM pedidos_compras ORDER BY "
                                    "codigo")),
              QStringLiteral("1|05/03/2024|1|123456|A|| 2|05/03/2024|1|123456|A||"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_pedido_compra, id_produto, quantidade, "
                                    "valor_unitario FROM itens_pedidos_compras ORDER BY 1")),
              QStringLiteral("1|1|10,0000|5,0000 2|1|10,0000|5,0000"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT codigo, razao, fanta, endereco, numero, bairro, "
                                    "cidade, estado, cep, cnpj, inscricao, telefone1, "
                                    "ativo_inativo_bloqueado FROM fornecedores")),
              QStringLiteral("1|DISTRIBUIDORA ÁGUIA LTDA|ÁGUIA|RUA DAS FLORES|100|CENTRO|"
                             "CAMPINAS|SP|13010000|12.345.678/0001-95|123456789|1932345678|A"));
    EXPECT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")).toInt(), 0);
    EXPECT_EQ(um(QStringLiteral("SELECT FIRST 1 descricao FROM log_usuarios ORDER BY id_log DESC"))
                  .toString(),
              QStringLiteral("IMPORTOU NFE, CÓD.PEDIDO:2"));
}

// The same invoice again is asked about, naming the orders earlier imports made and whether
// they were received; "Não" writes nothing. A cancelled order, another supplier's invoice of the
// same number or another number of the supplier ask nothing.
TEST_F(ImportaNFe, TheSameInvoiceAgainAsksNamingTheEarlierOrders) {
    const auto pergunta = [](const char* pedidos) {
        return QStringLiteral(
                   "A NF-e nº 123456 do fornecedor DISTRIBUIDORA ÁGUIA LTDA já foi "
                   "importada: %1.\n\nDeseja importá-la novamente, gerando outro "
                   "pedido de compra?")
            .arg(QString::fromUtf8(pedidos));
    };
    const QByteArray xml = NFe{}.xml();
    importa(xml);
    dialogos.clear();
    const QString antes = contagens();
    dialogos.answer(ui::mrNo);
    const test::ArquivoDeLog log;
    importa(xml);
    EXPECT_EQ(dialogos.texts(), QStringList{pergunta("pedido de compra de código 1 (Em Aberto)")});
    EXPECT_EQ(contagens(), antes);
    // The log keeps the question and the clerk's answer.
    EXPECT_EQ(log.linhas(QStringLiteral("- pergunta: ") +
                         pergunta("pedido de compra de código 1 (Em Aberto)").simplified() +
                         QStringLiteral(" - resposta: Não"))
                  .size(),
              1)
        << qPrintable(log.linhas(QStringLiteral("corvane")).join(u'\n'));

    sql(QStringLiteral("UPDATE pedidos_compras SET situacao = 'R', forma_pagamento = 'V'"));
    dialogos.clear();
    dialogos.answer(ui::mrYes);
    importa(xml);
    ASSERT_EQ(dialogos.texts().size(), 2);
    EXPECT_EQ(dialogos.texts().front(), pergunta("pedido de compra de código 1 (Recebido)"));
    dialogos.clear();
    dialogos.answer(ui::mrNo);
    importa(xml);
    EXPECT_EQ(dialogos.texts(),
              QStringList{pergunta("pedidos de compra de códigos 1 (Recebido), 2 (Em Aberto)")});

    sql(QStringLiteral("UPDATE pedidos_compras SET situacao = 'C'"));
    NFe outroFornecedor;
    outroFornecedor.cnpj = QStringLiteral("11222333000181");
    NFe outroNumero;
    outroNumero.nNF = QStringLiteral("123457");
    for (const QByteArray& x : {xml, outroFornecedor.xml(), outroNumero.xml()}) {
        dialogos.clear();
        importa(x);
        EXPECT_EQ(dialogos.texts().size(), 1);
        EXPECT_TRUE(dialogos.lastText().startsWith(QStringLiteral("NF-e importada com sucesso")));
    }
    EXPECT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM pedidos_compras")).toInt(), 5);
}

// Another workstation imports the invoice while the clerk reads the question: the import the
// clerk then confirms is refused naming the other's order, and writes nothing.
TEST_F(ImportaNFe, AnImportOnAnotherWorkstationWhileTheQuestionIsOpenIsRefused) {
    struct OutraEstacao : test::ScriptedDialogs {
        std::function<void()> aoPerguntar;
        int message(ui::MessageKind kind, const QString& titulo, const QString& texto) override {
            if (kind == ui::MessageKind::Question && aoPerguntar) std::exchange(aoPerguntar, {})();
            return ScriptedDialogs::message(kind, titulo, texto);
        }
    } telas;
    const QByteArray xml = NFe{}.xml();
    importa(xml);
    telas.clear();
    telas.aoPerguntar = [&] {
        db::Connection outra;
        outra.open(banco.params());
        test::GravacaoAberta t(outra);
        const nfe::Nota nota = nfe::Le(xml);
        nfe::Importa(nota, nfe::LeConfiguracao(outra), outra, {}, nfe::PedidosDaNota(nota, outra));
        t.commit();
    };
    const QString antes = QStringLiteral("1|2|1|2|2");
    importa(xml);
    ASSERT_EQ(telas.texts().size(), 2);
    EXPECT_EQ(telas.texts()[1],
              QStringLiteral("Não foi possível importar a NF-e. Mensagem: A NF-e nº 123456 acabou "
                             "de ser importada em outra estação, no pedido de compra de código "
                             "2: nada foi gravado."));
    EXPECT_EQ(contagens(), antes);
}

TEST_F(ImportaNFe, DateFromEitherFieldOrToday) {
    const struct {
        const char *dhEmi, *dEmi;
        QDate data;
    } casos[] = {{"2024-03-05T10:15:00-03:00", nullptr, QDate(2024, 3, 5)},
                 {"", "2023-12-31", QDate(2023, 12, 31)},
                 {nullptr, nullptr, QDate::currentDate()}};
    for (const auto& c : casos) {
        NFe nota;
        nota.dhEmi = c.dhEmi ? QString::fromLatin1(c.dhEmi) : QString();
        nota.dEmi = c.dEmi ? QString::fromLatin1(c.dEmi) : QString();
        EXPECT_EQ(
            nfe::Le(nota.xml()).data.isValid() ? nfe::Le(nota.xml()).data : QDate::currentDate(),
            c.data);
    }
}

// A supplier stored with the CNPJ formatted or plain is the invoice's; one blocked or inactive
// refuses it; an issuer with a CPF only never matches a supplier without CNPJ.
TEST_F(ImportaNFe, SupplierFoundByItsCnpjOrCpfNeverByAnEmptyOne) {
    const struct {
        const char* caso;
        const char* cnpjGuardado;
        const char* situacao;
        const char* cpfNota;
        const char* resultado;  // the order's supplier, or the start of the refusal
    } casos[] = {
        {"formatted", "12.345.678/0001-95", "A", nullptr, "7"},
        {"plain", "12345678000195", "A", nullptr, "7"},
        {"blocked", "12345678000195", "B", nullptr,
         "Não foi possível importar a NF-e. Mensagem: Fornecedor bloqueado, fornecedores "
         "bloqueados não podem gerar pedidos de compras, motivo do bloqueio:DEVE"},
        {"inactive", "12345678000195", "I", nullptr,
         "Não foi possível importar a NF-e. Mensagem: Fornecedor inativo, fornecedores inativos "
         "não podem gerar pedidos de compras, motivo da inatividade:FECHOU"},
        {"cpf stored", "123.456.789-09", "A", "12345678909", "7"},
        {"cpf against empty", "", "A", "12345678909",
         "Não foi possível importar a NF-e. Mensagem: O emitente da NF-e é identificado pelo CPF "
         "123.456.789-09"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        for (const char* t : {"itens_pedidos_compras", "pedidos_compras", "produtos",
                              "fornecedores", "log_usuarios"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        fornecedor(7, 70, c.situacao);
        sql(QStringLiteral("UPDATE fornecedores SET cnpj = :c"),
            {{QStringLiteral("c"), QString::fromLatin1(c.cnpjGuardado)}});
        NFe nota;
        if (c.cpfNota) {
            nota.cnpj = QString();
            nota.cpf = QString::fromLatin1(c.cpfNota);
        }
        dialogos.clear();
        importa(nota.xml());
        const QString esperado = QString::fromUtf8(c.resultado);
        if (esperado.size() > 3) {
            EXPECT_TRUE(dialogos.lastText().startsWith(esperado))
                << dialogos.lastText().toStdString();
            EXPECT_EQ(contagens(), QStringLiteral("1|0|0|0|0"));
        } else {
            EXPECT_EQ(linhas(QStringLiteral("SELECT id_fornecedor FROM pedidos_compras")),
                      esperado);
            EXPECT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM fornecedores")).toInt(), 1);
        }
    }
}

// A new product: code trimmed of the zeros that pass 15 characters, no barcode for "SEM GTIN",
// its cost with freight and discount per unit, its price from the margin.
TEST_F(ImportaNFe, NewProductsTakeTheirCodeCostAndPriceFromTheItem) {
    NFe nota;
    nota.itens = {
        {.cProd = QStringLiteral("000000000000000012345"),
         .xProd = QStringLiteral("Arruela"),
         .cEAN = QStringLiteral("SEM GTIN"),
         .qCom = QStringLiteral("10"),
         .vUnCom = QStringLiteral("5.00"),
         .vFrete = QStringLiteral("2.00"),
         .vDesc = QStringLiteral("1.00")},
        {.cProd = QStringLiteral("000000000054321"),
         .xProd = QStringLiteral("Porca"),
         .cEAN = QStringLiteral("7891234567895"),
         .qCom = QStringLiteral("1"),
         .vUnCom = QStringLiteral("7.00")},
    };
    importa(nota.xml());
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT codigo, descricao, unidade, codigo_barras, pcusto, "
                              "margem, porcentagem_pcusto, pvenda, ncm, ativo_inativo FROM "
                              "produtos ORDER BY id_produto")),
        QStringLiteral("000000000012345|ARRUELA|UNI||5,1000|30,0000|42,8600|7,2900|73181500|A "
                       "000000000054321|PORCA|UNI|7891234567895|7,0000|30,0000|42,8600|"
                       "10,0000|73181500|A"));
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("NF-e importada com sucesso, observações:O código do pedido gerado "
                             "é:1"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT quantidade, valor_unitario FROM itens_pedidos_compras "
                                    "ORDER BY id_item_pedido_compra")),
              QStringLiteral("10,0000|5,1000 1,0000|7,0000"));

    // Setting "D": a description differing in case is another product, whose code is taken
    // (a drawn code, told in the notes) and whose barcode is taken (none, told).
    sql(QStringLiteral("UPDATE configuracoes_pedidos_compras SET campo_igual_xml = 'D'"));
    nota.itens = {{.cProd = QStringLiteral("000000000054321"),
                   .xProd = QStringLiteral("porca"),
                   .cEAN = QStringLiteral("7891234567895"),
                   .qCom = QStringLiteral("1"),
                   .vUnCom = QStringLiteral("7.00")}};
    importa(nota.xml());
    EXPECT_TRUE(dialogos.lastText().contains(
        QStringLiteral("O produto de código 000000000054321foi cadastrado no sistema com o "
                       "código ")))
        << dialogos.lastText().toStdString();
    EXPECT_TRUE(dialogos.lastText().contains(
        QStringLiteral("O produto de código 000000000054321foi cadastrado sem código de barras")));
    EXPECT_EQ(linhas(QStringLiteral("SELECT descricao, codigo_barras FROM produtos WHERE "
                                    "id_produto = 3")),
              QStringLiteral("PORCA|"));
}

// Files that are not what they claim: each refused with its reason, nothing written.
TEST_F(ImportaNFe, HostileFilesAreRefusedWithTheirReasonAndWriteNothing) {
    auto com = [](std::function<void(NFe&)> f) {
        NFe n;
        f(n);
        return n.xml();
    };
    const QByteArray valida = NFe{}.xml();
    QByteArray profunda = "<?xml version=\"1.0\"?><a>";
    for (int i = 0; i < 40; ++i) profunda += "<b>";
    QByteArray grande = valida;
    grande.insert(grande.indexOf("<total>"), QByteArray(6 * 1024 * 1024, ' '));
    const struct {
        const char* caso;
        QByteArray xml;
        const char* motivo;
    } casos[] = {
        {"doctype",
         QByteArray("<?xml version=\"1.0\"?><!DOCTYPE NFe [<!ENTITY x SYSTEM "
                    "\"file:///etc/passwd\">]>") +
             valida.mid(valida.indexOf("<nfeProc")),
         "O arquivo traz uma declaração DOCTYPE"},
        {"too large", grande, "O arquivo tem mais de 5 MB"},
        {"too deep", profunda, "O arquivo tem elementos aninhados"},
        {"truncated", valida.left(valida.size() / 2), "O arquivo está incompleto"},
        {"not well formed", QByteArray(valida).replace("</ide>", "</idx>"),
         "O arquivo não é um XML válido"},
        {"other namespace", com([](NFe& n) {
             n.ns = QStringLiteral("urn:outra");
             n.envelope = false;
         }),
         "O grupo infNFe do arquivo está fora do namespace da NF-e"},
        {"no invoice", QByteArray("<?xml version=\"1.0\"?><recibo><x/></recibo>"),
         "O arquivo não é uma NF-e: o grupo infNFe não foi encontrado."},
        {"check digit", com([](NFe& n) {
             n.chave = NFe::chaveValida();
             n.chave[43] = QChar(u'0' + (n.chave[43].digitValue() + 1) % 10);
         }),
         "A chave de acesso da NF-e (3524031234567800019555001000123456100012345"},
        {"bad date", com([](NFe& n) { n.dhEmi = QStringLiteral("2024-02-30T10:00:00"); }),
         "A data de emissão da NF-e (2024-02-30T10:00:00) não é uma data válida."},
        {"zero quantity", com([](NFe& n) { n.itens[0].qCom = QStringLiteral("0.0000"); }),
         "A quantidade do item 1 da NF-e é zero."},
        {"quantity rounded to zero", com([](NFe& n) {
             n.itens.push_back({.cProd = QStringLiteral("B2"),
                                .xProd = QStringLiteral("Porca"),
                                .qCom = QStringLiteral("0.0004")});
         }),
         "A quantidade do item 2 da NF-e (Porca) é 0,0004, que fica zero com as 3 casas "
         "decimais do pedido de compra."},
        {"negative quantity", com([](NFe& n) { n.itens[0].qCom = QStringLiteral("-2"); }),
         "O valor \"-2\" do campo qCom do item 1"},
        {"not a number", com([](NFe& n) { n.itens[0].qCom = QStringLiteral("NaN"); }),
         "O valor \"NaN\" do campo qCom do item 1"},
        {"beyond money",
         com([](NFe& n) { n.itens[0].vUnCom = QStringLiteral("99999999999999999"); }),
         "O valor \"99999999999999999\" do campo vUnCom do item 1"},
        {"no product code", com([](NFe& n) { n.itens.push_back({.cProd = QString()}); }),
         "O item 2 da NF-e (Parafuso sextavado) não tem código de produto."},
    };
    const test::ArquivoDeLog log;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        dialogos.clear();
        importa(c.xml);
        ASSERT_EQ(dialogos.shown.size(), 1u);
        EXPECT_TRUE(dialogos.lastText().startsWith(
            QStringLiteral("Não foi possível importar a NF-e. Mensagem: ") +
            QString::fromUtf8(c.motivo)))
            << dialogos.lastText().left(300).toStdString();
        // Kept in the log on one line, with the screen and the file.
        const QStringList recusas =
            log.linhas(QStringLiteral("- recusa: Não foi possível importar a NF-e. Mensagem: ") +
                       QString::fromUtf8(c.motivo));
        ASSERT_EQ(recusas.size(), 1);
        EXPECT_TRUE(recusas.front().contains(QStringLiteral("corvane.compras: ")) &&
                    recusas.front().contains(QStringLiteral(", arquivo ")))
            << recusas.front().toStdString();
        EXPECT_EQ(contagens(), QStringLiteral("0|0|0|0|0"));
    }
    // The entity was never fetched, and a valid file still imports.
    importa(valida);
    EXPECT_EQ(contagens(), QStringLiteral("1|1|1|1|1"));
}

// The form: the chosen file imported with the message, a cancelled dialog shows nothing, Esc
// closes.
// A quantity with more decimals than the order's lines keep is listed with what it makes of the
// line before anything is written: "Não" imports nothing, "Sim" imports the rounded lines.
TEST_F(ImportaNFe, RoundedLinesAreListedWithTheDifferenceBeforeAnythingIsWritten) {
    NFe nota;
    nota.itens = {ItemNFe{.cProd = QStringLiteral("A1"),
                          .qCom = QStringLiteral("0.7775"),
                          .vUnCom = QStringLiteral("12.35")},
                  ItemNFe{.cProd = QStringLiteral("B2"),
                          .xProd = QStringLiteral("Porca"),
                          .cEAN = QStringLiteral("SEM GTIN"),
                          .qCom = QStringLiteral("2.0000"),
                          .vUnCom = QStringLiteral("3.00")}};
    const QString pergunta = QStringLiteral(
        "Estes itens da NF-e não cabem no pedido de compra como estão na nota e serão "
        "arredondados:\n\nItem 1 (Parafuso sextavado): quantidade 0,7775 gravada como 0,778; "
        "valor na NF-e R$ 9,60, no pedido R$ 9,61.\n\nDiferença no total: R$ 0,01 (NF-e R$ "
        "9,60, pedido R$ 9,61).\n\nDeseja importar a NF-e assim mesmo?");
    const QString antes = contagens();
    dialogos.answer(ui::mrNo);
    importa(nota.xml());
    EXPECT_EQ(dialogos.texts(), QStringList{pergunta});
    EXPECT_EQ(contagens(), antes);
    dialogos.clear();
    dialogos.answer(ui::mrYes);
    importa(nota.xml());
    ASSERT_EQ(dialogos.texts().size(), 2);
    EXPECT_EQ(dialogos.texts().front(), pergunta);
    EXPECT_EQ(linhas(QStringLiteral("SELECT quantidade, valor_unitario FROM "
                                    "itens_pedidos_compras ORDER BY id_item_pedido_compra")),
              QStringLiteral("0,7780|12,3500 2,0000|3,0000"));
}

// A large invoice shows its progress with "Cancelar"; cancelling rolls the whole import back.
TEST_F(ImportaNFe, CancellingALargeImportWritesNothing) {
    NFe nota;
    nota.itens.clear();
    for (int i = 1; i <= 5000; ++i)
        nota.itens.push_back(ItemNFe{.cProd = QStringLiteral("P%1").arg(i),
                                     .xProd = QStringLiteral("PRODUTO %1").arg(i),
                                     .cEAN = QStringLiteral("SEM GTIN"),
                                     .qCom = QStringLiteral("1.0000"),
                                     .vUnCom = QStringLiteral("2.00")});
    const QString caminho = arquivo(nota.xml());
    const QString antes = contagens();
    TfImportarNFE f;
    int vistos = 0;
    QTimer cancela;
    QObject::connect(&cancela, &QTimer::timeout, [&] {
        auto* p = f.findChild<QProgressDialog*>(QStringLiteral("progressoImportacao"));
        if (!p || !p->isVisible() || p->value() <= 0) return;
        vistos = p->value();
        for (QPushButton* b : p->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Cancelar")) b->click();
        cancela.stop();
    });
    cancela.start(50);
    QElapsedTimer relogio;
    relogio.start();
    f.importa(caminho);
    const qint64 ms = relogio.elapsed();
    EXPECT_GT(vistos, 0);
    EXPECT_LT(vistos, 5000);
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral("Importação cancelada: nada foi gravado.")});
    EXPECT_EQ(contagens(), antes);
    std::printf("cancelled after %d of 5000 items, %lld ms from the click on the file\n", vistos,
                static_cast<long long>(ms));
}

TEST_F(ImportaNFe, TheFormImportsTheChosenFile) {
    const QString caminho = arquivo(NFe{}.xml());
    TfImportarNFE f;
    dialogos.onModal([&](QDialog& d) {
        test::fotografa(d, QStringLiteral("importar_nfe"));
        dialogos.onModal([&](QDialog& arquivos) {
            auto& fd = dynamic_cast<QFileDialog&>(arquivos);
            fd.setDirectory(pasta.path());
            fd.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("nota.xml"));
            arquivos.accept();
        });
        f.BitBtnZk4->click();
        EXPECT_TRUE(dialogos.lastText().startsWith(
            QStringLiteral("NF-e importada com sucesso, observações:")));
        dialogos.clear();
        dialogos.onModal([](QDialog& arquivos) { arquivos.reject(); });
        f.BitBtnZk4->click();
        EXPECT_TRUE(dialogos.shown.empty());
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    f.showModal();
    EXPECT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM pedidos_compras")).toInt(), 1);
    (void)caminho;
}

}  // namespace

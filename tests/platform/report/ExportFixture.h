#pragma once
#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>

#include "core/RegrasImpressao.h"
#include "platform/report/Engine.h"
#include "platform/report/Present.h"
#include "tests/platform/report/ReportTestSupport.h"

namespace test {

// A sales list with a column of each type (code, date, text, document number, quantity,
// amount) and a total; 70 rows make two pages.
struct SalesList {
    report::MemoryRowSource header = headerRows({"Loja Modelo Ltda", "Rua das Acácias, 100"});
    report::MemoryRowSource rows{{"CODIGO", "DATA", "NOME", "DOC", "QUANT", "VALOR"}};
    report::Report report = report::Report::fromFile(layoutPath("ListaPlanilha"));

    explicit SalesList(int n) {
        for (int i = 1; i <= n; ++i)
            rows.append({i, QDate(2024, 3, 14).addDays(i), QString("Cliente <%1> & Cia").arg(i),
                         QString("%1").arg(i * 123, 5, 10, QChar('0')), 1.5 * i,
                         db::Currency::fromScaled(qint64(i) * 12345000)});
        report.bind("frxDBDataset2", &header);
        report.bind("frxDBLista", &rows);
        report.setText("lbDatas", core::periodText("01/03/2024", "31/03/2024"));
    }
    void setLogo(const QImage& logo) {
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        logo.save(&buf, "PNG");
        header.set(0, "IMAGEM", png);
    }
    report::PreparedReport prepared() { return report::prepare(report, fixedTime()); }
};

// Types the file name into the file dialog and confirms it, as a user would.
inline void chooseFile(QDialog& d, const QString& path) {
    auto& files = dynamic_cast<QFileDialog&>(d);
    files.setDirectory(QFileInfo(path).path());
    files.findChild<QLineEdit*>("fileNameEdit")->setText(QFileInfo(path).fileName());
    d.accept();
}

}  // namespace test

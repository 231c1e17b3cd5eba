// The 10,000-row A4 list report (six columns, totals) the report benchmarks measure.
#pragma once
#include <QFile>
#include <cstring>

#include "core/RelatoriosCabecalho.h"
#include "platform/report/Engine.h"
#include "platform/report/ListFrame.h"

namespace bench {

constexpr int Rows = 10000;

inline report::MemoryRowSource& rows() {
    static report::MemoryRowSource s = [] {
        report::MemoryRowSource r(
            {"LANCAMENTO", "DATA", "DOCUMENTO", "NOME", "HISTORICO", "VALOR"});
        // For i = 100 the row is 101, 10/04/2024, NF-700, supplier 100, instalment 5 and the
        // scaled value 123456700 % 99999999 = 23456701. The qint64 cast is needed: 9999 * 1234567
        // is over 12 billion, beyond a 32-bit int.
        for (int i = 0; i < Rows; ++i)
            r.append({i + 1, QDate(2024, 1, 1).addDays(i % 365), QString("NF-%1").arg(i * 7),
                      QString("Fornecedor número %1 Ltda").arg(i % 300),
                      QString("Pagamento da parcela %1 de mercadorias").arg(i % 12 + 1),
                      db::Currency::fromScaled(qint64(i) * 1234567 % 99999999)});
        return r;
    }();
    return s;
}

inline report::MemoryRowSource& header() {
    static report::MemoryRowSource s({"IMAGEM", "TEXTO1", "TEXTO2", "TEXTO3", "TEXTO4", "TEXTO5"});
    // The source outlives the call, so without this test a second report would find two heading
    // rows.
    if (s.rowCount() == 0)
        s.append({QByteArray(), "Loja Modelo Ltda", "Rua das Acácias, 100", "", "", ""});
    return s;
}

inline report::Report listReport() {
    report::ListSpec spec;
    spec.dataset = "frxDBLista";
    spec.title = "Relatório de Contas a Pagar";
    spec.columns = {{"Lançamento", "LANCAMENTO", 20, Qt::AlignRight},
                    {"Data", "DATA", 20},
                    {"Documento", "DOCUMENTO", 20},
                    {"Fornecedor", "NOME", 50},
                    {"Histórico", "HISTORICO", 50},
                    {"Valor", "VALOR", 30, Qt::AlignRight, "%2.2m"}};
    spec.totals = {{"lbTotal", "Valor Total: [SUM(frxDBLista.\"VALOR\")]", "%2.2m"}};
    spec.heading = "CabecalhoEmpresa";
    // The spec refers to its heading by name, so the heading is registered before buildListFrame
    // lays the report out.
    RegistraCabecalhoEmpresa();
    report::Layout l;
    l.name = "Bench";
    report::buildListFrame(l, spec);
    report::Report r(l);
    // The report receives addresses; both sources are function statics, so they are still there
    // after the report is returned.
    r.bind("frxDBLista", &rows());
    r.bind("frxDBDataset2", &header());
    r.setText("lbDatas", "Período: 01/01/2024 a 31/12/2024");
    return r;
}

// A line of /proc/self/status in MB: VmRSS (resident now) or VmHWM (peak resident).
inline double statusMb(const char* key) {
    // The key must include the colon: with "VmRSS:", the line "VmRSS:  204800 kB" leaves "204800
    // kB", whose first word over 1024 gives 200 MB. Without it the colon stays in front and the
    // number reads as 0.
    QFile f("/proc/self/status");
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').front().toLong() / 1024.0;
    // Reached when no line starts with the key, or when the file could not be opened and read as
    // empty.
    return 0;
}

}  // namespace bench

#pragma once
#include <malloc.h>

#include "core/DataModuleCabecalho.h"
#include "core/RelatoriosCabecalho.h"
#include "reports/road/Chaves.h"
#include "tests/support/Memoria.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

// A report timing runs only when its variable is set: CORVANE_BENCH_X=1 ctest -R XBench.
#define CORVANE_BENCH_SO_COM(variavel) \
    if (qEnvironmentVariableIsEmpty(variavel)) GTEST_SKIP() << "set " variavel "=1 to run"

namespace test {

// What a report timing stands on: the program's memory settings (large buffers stay in the
// process between uses, as main sets them), a fresh database, scripted dialogs, the company
// header and only the report routines the timing registers.
class BenchRelatorio {
public:
    BenchRelatorio() {
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        RegistraCabecalhoEmpresa();
        dmCabecalho = &cabecalho;
        relatorio::LimpaRotinas();
    }
    ~BenchRelatorio() {
        dmCabecalho = nullptr;
        relatorio::LimpaRotinas();
    }
    BenchRelatorio(const BenchRelatorio&) = delete;
    BenchRelatorio& operator=(const BenchRelatorio&) = delete;

    SchemaDatabase banco;
    ScriptedDialogs dialogos;
    TdmCabecalho cabecalho;
};

}  // namespace test

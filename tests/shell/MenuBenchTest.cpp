// How long the main window's menu and toolbar take to build, a figure of the start-up rather
// than a check: skipped unless CORVANE_BENCH_MENU is set.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMainWindow>
#include <algorithm>
#include <vector>

#include "shell/MenuPrincipal.h"

TEST(MenuBench, BuildingTheMainMenu) {
    if (qEnvironmentVariableIsEmpty("CORVANE_BENCH_MENU"))
        GTEST_SKIP() << "set CORVANE_BENCH_MENU=1 to run";
    std::vector<double> ms;
    for (int i = 0; i < 21; ++i) {
        QMainWindow janela;
        QElapsedTimer t;
        t.start();
        MenuPrincipal menu(janela);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("menu: %zu entries, median %.2f ms, min %.2f ms, max %.2f ms\n",
                EntradasMenu().size(), ms[ms.size() / 2], ms.front(), ms.back());
}

#pragma once
#include <QProcess>
#include <QString>
#include <QTest>
#include <QWidget>

namespace test {

// A picture of a benchmark's screen as the user sees it, where CORVANE_BENCH_CAPTURA names a
// folder: the whole display (window manager frame and all) when the program runs on a real
// display, the window alone when offscreen.
inline void capturaTela(QWidget& janela, const QString& nome) {
    const QString pasta = qEnvironmentVariable("CORVANE_BENCH_CAPTURA");
    if (pasta.isEmpty()) return;
    const QString arquivo = pasta + QLatin1Char('/') + nome + QStringLiteral(".png");
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == u"offscreen") {
        janela.grab().save(arquivo);
        return;
    }
    QTest::qWait(400);  // painted and framed by the window manager
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"), arquivo});
}

}  // namespace test

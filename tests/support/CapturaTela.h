#pragma once
#include <QGuiApplication>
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

// With CORVANE_TELAS_PNG=<folder>, the screen as shown is kept as <folder>/<nome>.png: the whole
// display under a real one (run with QT_QPA_PLATFORM=xcb under Xvfb and a window manager), the
// window alone otherwise.
inline void fotografa(QWidget& janela, const QString& nome) {
    const QString pasta = qEnvironmentVariable("CORVANE_TELAS_PNG");
    if (pasta.isEmpty()) return;
    QTest::qWait(400);
    const QString arquivo = pasta + u'/' + nome + QStringLiteral(".png");
    if (QGuiApplication::platformName() == u"xcb")
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"), arquivo});
    else
        janela.grab().save(arquivo);
}

}  // namespace test

#pragma once
#include <QString>
#include <exception>

// The text a call throws; "(sem erro)" when it returns, so a test compares one value.
template <class F>
QString erroDe(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
    return QStringLiteral("(sem erro)");
}

#pragma once
#include <QString>
#include <functional>

namespace test {

// A database template kept in the build folder under a name that carries its fingerprint:
// built by the first test process that needs it after what it is made of changed, and only
// copied by every other one (CTest runs each test in a process of its own).
QString modeloEmCache(const QString& nome,
                      const std::function<void(const QString& caminho)>& constroi);

}  // namespace test

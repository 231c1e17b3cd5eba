#pragma once
#include <QString>
#include <cstddef>

namespace db {

// A table or column name spliced into SQL. It can only be made from a string literal while
// compiling, and must be a plain identifier, so no text typed or read at run time ever reaches
// the statement text.
class SqlName {
public:
    template <std::size_t N>
    consteval SqlName(const char (&name)[N]) : name_(name) {
        if (N < 2 || N > 64 || name[N - 1] != '\0') throw "nome SQL inválido";
        for (std::size_t i = 0; i + 1 < N; ++i) {
            const char c = name[i];
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
            if (!letter && !(i > 0 && c >= '0' && c <= '9')) throw "nome SQL inválido";
        }
    }
    QString text() const { return QString::fromLatin1(name_); }
    constexpr bool isEmpty() const { return name_ == nullptr; }

protected:
    // No name: only a derived name can stand for "none" (a declaration's field without a
    // column), so a plain SqlName always holds one.
    constexpr SqlName() = default;

private:
    const char* name_ = nullptr;
};

}  // namespace db

#pragma once
#include <QUrl>
#include <functional>

namespace ui {

// Hands a web address or a file to the desktop's default program (the browser for a page);
// false when none took it (no browser, no desktop). Tests install their own opener so that no
// browser starts.
bool abreUrl(const QUrl& url);
// Installs an opener (an empty one restores the desktop's); returns the previous one.
std::function<bool(const QUrl&)> setAbreUrl(std::function<bool(const QUrl&)> abridor);

}  // namespace ui

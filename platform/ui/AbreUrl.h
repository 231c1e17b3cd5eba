#pragma once
#include <QUrl>
#include <functional>

namespace ui {

// Hands a web address to the desktop's default browser; the outcome is not looked at. Tests
// install their own opener so that no browser starts.
void abreUrl(const QUrl& url);
// Installs an opener (an empty one restores the desktop's); returns the previous one.
std::function<void(const QUrl&)> setAbreUrl(std::function<void(const QUrl&)> abridor);

}  // namespace ui

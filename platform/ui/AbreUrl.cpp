/*
 * Opens addresses through an opener kept in one function-local static, tested on each call, so a
 * swap takes effect from the next one.
 */
#include "platform/ui/AbreUrl.h"

#include <QDesktopServices>

namespace ui {
namespace {

std::function<bool(const QUrl&)>& abridor() {
    static std::function<bool(const QUrl&)> f;
    return f;
}

}  // namespace

bool abreUrl(const QUrl& url) {
    return abridor() ? abridor()(url) : QDesktopServices::openUrl(url);
}

std::function<bool(const QUrl&)> setAbreUrl(std::function<bool(const QUrl&)> f) {
    return std::exchange(abridor(), std::move(f));
}

}  // namespace ui

#include "platform/ui/AbreUrl.h"

#include <QDesktopServices>

namespace ui {
namespace {

std::function<void(const QUrl&)>& abridor() {
    static std::function<void(const QUrl&)> f;
    return f;
}

}  // namespace

void abreUrl(const QUrl& url) {
    if (abridor())
        abridor()(url);
    else
        QDesktopServices::openUrl(url);
}

std::function<void(const QUrl&)> setAbreUrl(std::function<void(const QUrl&)> f) {
    return std::exchange(abridor(), std::move(f));
}

}  // namespace ui

#include "platform/ui/KeyboardFlow.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace ui {

namespace {

class KeysPress : public QObject {
public:
    KeysPress(QWidget& field, std::initializer_list<std::pair<int, QAbstractButton*>> keys)
        : QObject(&field) {
        for (const auto& [key, button] : keys) keys_.push_back({key, button});
        field.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(watched, e);
        const int pressed = static_cast<QKeyEvent*>(e)->key();
        for (const auto& [key, button] : keys_)
            if (key == pressed) {
                if (button && button->isEnabled()) button->click();
                return true;
            }
        return false;
    }

private:
    std::vector<std::pair<int, QPointer<QAbstractButton>>> keys_;
};

}  // namespace

void keysPress(QWidget& field, std::initializer_list<std::pair<int, QAbstractButton*>> keys) {
    new KeysPress(field, keys);
}

}  // namespace ui

#pragma once
#include <QScrollArea>

class QLayout;

namespace ui {

// A form's long content: the window asks for all of it and, on a screen too small, keeps its
// buttons in view while the content scrolls (FormBase shrinks the window to the screen).
class ScrollPanel : public QScrollArea {
    Q_OBJECT
public:
    // The content laid out by `content`, which the panel's inner widget takes over.
    explicit ScrollPanel(QLayout* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

}  // namespace ui

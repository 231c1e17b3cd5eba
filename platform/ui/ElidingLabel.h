#pragma once
#include <QLabel>
#include <QString>

namespace ui {

// A one-line label narrower than its text: the part set as shortenable (a long name) loses its
// end to "…" first, so what follows it stays readable; where even that is not enough, the text
// itself ends in "…". text() stays whole (a report header reads it), and so does the tooltip of
// a shortened text.
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    void setShortenable(const QString& part) {
        shortenable_ = part;
        update();
    }
    // The text as drawn at the label's present width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    QRect textRect() const;
    QString shortened(int width) const;

    QString shortenable_;
};

}  // namespace ui

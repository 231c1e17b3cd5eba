#pragma once
#include <QDialog>
#include <QElapsedTimer>

#include "platform/report/Engine.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace report {

// The wait window of a long preparation: "Aguarde......", the wait text, how far the rows have
// come and a button that cancels. It shows only when the work lasts longer than `delayMs`;
// while it shows, the rest of the program does not respond.
class PrepareProgress : public QDialog {
    Q_OBJECT
public:
    explicit PrepareProgress(int delayMs = 500, QWidget* parent = nullptr);

    // Prepares the report; throws PrepareCancelled when the user cancels. Shown, the window
    // stays after a preparation that ended well, until keepUntilShown's window or its end.
    PreparedReport run(const Report& r, PrepareOptions options = {});
    // Hides this window once `next` (the preview, built from the prepared pages) shows.
    void keepUntilShown(QWidget& next);

    QLabel* label() const { return label_; }
    QProgressBar* bar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }
    bool cancelled() const { return cancelled_; }

    void reject() override;  // Esc and closing the window cancel too

private:
    void step(int done, int total);

    int delay_;
    QElapsedTimer clock_;
    bool cancelled_ = false;
    QLabel* label_;
    QProgressBar* bar_;
    QPushButton* cancel_;
};

}  // namespace report

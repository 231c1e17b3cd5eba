#pragma once
#include <QString>

class QWidget;

// The program's balloon hints, as tooltips. A hint reads "title|text|image index"; the image
// index is not shown, and a hint without bars is plain text.
class TfHintPadrao {
public:
    static constexpr int TempoExibicao = 3000;  // ms

    static QString textoDica(const QString& hint);
    // Sets the widget's tooltip from the hint and hides it after TempoExibicao.
    static void aplica(QWidget* controle, const QString& hint);
};

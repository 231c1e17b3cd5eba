#pragma once
#include <QByteArray>
#include <QObject>
#include <QSize>
#include <QString>
#include <initializer_list>

class QComboBox;
class QDialog;
class QLabel;
class QVBoxLayout;
class QWidget;
class TBitBtnZk;

// A picture the user picks from a file to keep in the database: shown scaled in a framed box and
// kept as the file's own bytes. Files over the picture limits, or that do not decode (as
// `formato` when one is given), are refused with a message and leave the box as it was.
class QuadroImagem : public QObject {
    Q_OBJECT
public:
    QuadroImagem(QWidget* pai, QSize area, const char* formato, QString filtroArquivos);

    QLabel* const Imagem;
    TBitBtnZk* const btnNovaImagem;  // "Escolher Imagem"; the form places it
    // The caption and the box, for the form to add to its layout (which then owns it).
    QVBoxLayout* const coluna;

    const QByteArray& bytes() const { return bytes_; }
    // Shows the stored picture; anything that does not decode empties the box.
    void mostra(const QByteArray& bytes);
    void carrega(const QString& arquivo);

private:
    QSize area_;
    const char* formato_;
    QString filtro_;
    QByteArray bytes_;
};

// The frame of a form that sets such a picture up: the question and its combo on the first row,
// the groups below, then "Gravar" and "Fechar" on the right, made here and in that tab order
// ("Fechar" closes the form); the window fits the groups shown.
void MontaTelaImagem(QDialog* form, const QString& pergunta, QComboBox* combo,
                     std::initializer_list<QWidget*> grupos, TBitBtnZk*& gravar,
                     TBitBtnZk*& fechar);

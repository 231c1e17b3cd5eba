#pragma once
#include <QByteArray>

#include "platform/ui/FormBase.h"

class QGroupBox;
class QLabel;
class TBitBtnZk;
class TComboBoxZk;
class TEditZk;

// The picture on the main window's background: whether to show it, the picture, its size and
// position in pixels. Saving applies it to the main window at once.
class TfConfiguracoesTelaPrincipal : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfConfiguracoesTelaPrincipal(QWidget* parent = nullptr);

    TComboBoxZk* cbMostrarImagem;
    QGroupBox* gbImagem;
    QLabel* Imagem;
    TEditZk *edLargura, *edAltura, *edMargemSuperior, *edMargemEsquerda;
    TBitBtnZk *btnNovaImagem, *btnGravar, *btnFechar;

    const QByteArray& imagemCarregada() const { return imagem_; }
    void carregaImagem(const QString& arquivo);  // the "Escolher Imagem" work, for a known file

protected:
    void formShow() override;

private:
    void cbMostrarImagemChange();
    void btnNovaImagemClick();
    void btnGravarClick();
    void mostraImagem(const QByteArray& bytes);

    QByteArray imagem_;
};

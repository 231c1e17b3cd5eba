#pragma once
#include "platform/ui/FormBase.h"
#include "shell/QuadroImagem.h"

class QGroupBox;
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

    const QByteArray& imagemCarregada() const { return quadro_->bytes(); }
    // The "Escolher Imagem" work, for a known file.
    void carregaImagem(const QString& arquivo) { quadro_->carrega(arquivo); }

protected:
    void formShow() override;

private:
    void cbMostrarImagemChange();
    void btnGravarClick();

    QuadroImagem* quadro_;
};

#pragma once
#include "platform/ui/FormBase.h"
#include "shell/QuadroImagem.h"

class QGroupBox;
class TBitBtnZk;
class TComboBoxZk;
class TEditZk;

// The header of every report: five text lines or a JPEG logo. Each mode keeps the other's data,
// so switching back shows what was there.
class TfCabecalhoRelatorios : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfCabecalhoRelatorios(QWidget* parent = nullptr);

    TComboBoxZk* cbTextoImagem;
    QGroupBox *gbTexto, *gbImagem;
    TEditZk *edTexto1, *edTexto2, *edTexto3, *edTexto4, *edTexto5;
    QLabel* Imagem;
    TEditZk *edLarguraI, *edAlturaI;
    TComboBoxZk* cbAlinhamentoImagem;
    TBitBtnZk *btnNovaImagem, *btnGravar, *btnFechar;

    // The picture as it will be stored; empty when none is loaded.
    const QByteArray& imagemCarregada() const { return quadro_->bytes(); }
    // The "Escolher Imagem" work, for a known file.
    void carregaImagem(const QString& arquivo) { quadro_->carrega(arquivo); }

protected:
    void formShow() override;

private:
    void cbTextoImagemChange();
    void btnGravarClick();
    TEditZk* texto(int i) const;

    QuadroImagem* quadro_;
};

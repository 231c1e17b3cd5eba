#pragma once
#include <QByteArray>

#include "platform/ui/FormBase.h"

class QGroupBox;
class QLabel;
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
    const QByteArray& imagemCarregada() const { return imagem_; }
    void carregaImagem(const QString& arquivo);  // the "Escolher Imagem" work, for a known file

protected:
    void formShow() override;

private:
    void cbTextoImagemChange();
    void btnNovaImagemClick();
    void btnGravarClick();
    void mostraImagem(const QByteArray& bytes);
    TEditZk* texto(int i) const;

    QByteArray imagem_;
};

/*
 * Edits the settings of the main window's background picture. Showing the window reads them as one
 * ConfiguracoesTelaPrincipal value and spreads it over the widgets; saving builds a new value from
 * the widgets, stores it, and then tells the main window to show the picture again. The
 * QuadroImagem object holds the picture's bytes in between. The combo hides the picture group but
 * does not discard what is in it.
 */
#include "shell/uConfiguracoesTelaPrincipal.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "shell/DataModuleConfiguracoesTelaPrincipal.h"
#include "shell/uPrincipal.h"

namespace {

// Used both as the combo's entries and in the comparisons that read the choice back.
const QString kSim = QStringLiteral("SIM");
const QString kNao = QStringLiteral("NÃO");

// The length limit counts the thousands dots too. Even nine plain digits, 999999999, stay below
// the 32-bit limit of 2147483647.
TEditZk* inteiro(QWidget* pai, const char* nome) {
    auto* e = new TEditZk(pai);
    e->setObjectName(QLatin1StringView(nome));
    e->setNumero(true);
    e->setMaxLength(9);  // "9.999.999" pixels is already far beyond any screen
    e->setAlignment(Qt::AlignRight);
    return e;
}

// The main window, when the program has one: the screen applies the picture to it on saving.
TfPrincipal* janelaPrincipal() {
    // The cast gives null for windows of other types, so the search passes over them and returns
    // the first main window found. Callers must be ready for null.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfPrincipal*>(w)) return p;
    return nullptr;
}

}  // namespace

TfConfiguracoesTelaPrincipal::TfConfiguracoesTelaPrincipal(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fConfiguracoesTelaPrincipal"));
    setWindowTitle(QStringLiteral("Configurações da Tela Principal"));

    cbMostrarImagem = new TComboBoxZk(this);
    cbMostrarImagem->setObjectName(QStringLiteral("cbMostrarImagem"));
    cbMostrarImagem->addItems({kSim, kNao});

    gbImagem = new QGroupBox(QStringLiteral("Imagem"), this);
    gbImagem->setObjectName(QStringLiteral("gbImagem"));
    quadro_ = new QuadroImagem(
        gbImagem, QSize(260, 160), nullptr,
        QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp *.gif);;Todos os arquivos (*)"));
    // quadro_ created these two widgets; the members just give them names in this window.
    Imagem = quadro_->Imagem;
    btnNovaImagem = quadro_->btnNovaImagem;
    edLargura = inteiro(gbImagem, "edLargura");
    edAltura = inteiro(gbImagem, "edAltura");
    edMargemSuperior = inteiro(gbImagem, "edMargemSuperior");
    edMargemEsquerda = inteiro(gbImagem, "edMargemEsquerda");
    auto* layImagem = new QHBoxLayout(gbImagem);
    layImagem->addLayout(quadro_->coluna);
    auto* medidas = new QFormLayout;
    medidas->addRow(new TLabelZk(QStringLiteral("Largura(pixels):"), gbImagem), edLargura);
    medidas->addRow(new TLabelZk(QStringLiteral("Altura(pixels):"), gbImagem), edAltura);
    medidas->addRow(new TLabelZk(QStringLiteral("Margem Superior(pixels):"), gbImagem),
                    edMargemSuperior);
    medidas->addRow(new TLabelZk(QStringLiteral("Margem Esquerda(pixels):"), gbImagem),
                    edMargemEsquerda);
    medidas->addRow(btnNovaImagem);
    layImagem->addLayout(medidas);

    // Sets btnGravar and btnFechar, which are not created in this constructor, so it must run
    // before the click on btnGravar is connected.
    MontaTelaImagem(this,
                    QStringLiteral("Deseja mostrar uma imagem na tela principal do sistema: "),
                    cbMostrarImagem, {gbImagem}, btnGravar, btnFechar);

    connect(cbMostrarImagem, &QComboBox::currentIndexChanged, this,
            [this] { cbMostrarImagemChange(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
}

void TfConfiguracoesTelaPrincipal::formShow() {
    const ConfiguracoesTelaPrincipal c = TdmConfiguracoesTelaPrincipal::Le();
    cbMostrarImagem->setCurrentText(c.mostrarImagem ? kSim : kNao);
    // Called directly because the combo emits nothing when the stored choice equals the entry
    // already shown. The constructor leaves the group's visibility to this call.
    cbMostrarImagemChange();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Whole numbers get Brazilian thousands dots: 1280 is shown as "1.280".
    edLargura->setText(br.toString(c.largura));
    edAltura->setText(br.toString(c.altura));
    edMargemSuperior->setText(br.toString(c.margemSuperior));
    edMargemEsquerda->setText(br.toString(c.margemEsquerda));
    quadro_->mostra(c.imagem);
    cbMostrarImagem->setFocus();
}

void TfConfiguracoesTelaPrincipal::cbMostrarImagemChange() {
    gbImagem->setVisible(cbMostrarImagem->currentText() == kSim);
}

void TfConfiguracoesTelaPrincipal::btnGravarClick() {
    // Built from the widgets alone, so a member of the structure that is not filled in below would
    // be saved with its default value.
    ConfiguracoesTelaPrincipal c;
    c.mostrarImagem = cbMostrarImagem->currentText() == kSim;
    // A picture is required just for SIM. With NÃO an empty one is accepted.
    if (c.mostrarImagem && quadro_->bytes().isEmpty()) {
        ExibeMensagem(
            QStringLiteral("É necesário escolher uma imagem para ser mostrada na tela principal."));
        return;
    }
    // The picture and its measures are saved with NÃO as well, so choosing SIM another day brings
    // them back.
    c.imagem = quadro_->bytes();
    c.largura = core::ConverteTextoInteiro(edLargura->text());
    c.altura = core::ConverteTextoInteiro(edAltura->text());
    c.margemSuperior = core::ConverteTextoInteiro(edMargemSuperior->text());
    c.margemEsquerda = core::ConverteTextoInteiro(edMargemEsquerda->text());
    try {
        // Stored before the main window is told: the call below passes no settings, so it cannot
        // hand over values that were not saved.
        TdmConfiguracoesTelaPrincipal::Grava(c);
    } catch (const std::exception& e) {
        const QString falha = QStringLiteral(
            "Não foi possível salvar os dados, verifique se a imagem ou os dados estão corretos e "
            "tente novamente.");
        core::RegistraFalha(lcSistema(), falha, e);
        ExibeAviso(falha);
        return;
    }
    // Skipped when the program has no main window; the settings are saved all the same.
    if (TfPrincipal* principal = janelaPrincipal()) principal->MostrarImagemTelaPrincipal();
    ExibeMensagem(QStringLiteral("Configurações gravadas com sucesso."));
}

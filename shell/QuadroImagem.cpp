/*
 * Lets the user pick a picture and shows it scaled, and lays out the dialogs that hold such a
 * picture. A stored picture enters through mostra, a chosen file through carrega, which checks it
 * and then passes its bytes on to mostra. The bytes kept are the undecoded originals, so saving
 * them does not compress the picture again.
 */
#include "shell/QuadroImagem.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/LabelZk.h"
#include "platform/ui/EscolheArquivo.h"
#include "platform/ui/Imagens.h"
#include "platform/ui/Teclas.h"

// `formato` is kept as a bare pointer, so the caller must pass text that outlives this object,
// such as a literal.
QuadroImagem::QuadroImagem(QWidget* pai, QSize area, const char* formato, QString filtroArquivos)
    : QObject(pai),
      Imagem(new QLabel(pai)),
      btnNovaImagem(new TBitBtnZk(QStringLiteral("Escolher Imagem"), pai)),
      coluna(new QVBoxLayout),
      area_(area),
      formato_(formato),
      filtro_(std::move(filtroArquivos)) {
    Imagem->setObjectName(QStringLiteral("Imagem"));
    Imagem->setFixedSize(area_);
    Imagem->setAlignment(Qt::AlignCenter);
    Imagem->setFrameShape(QFrame::Box);
    btnNovaImagem->setObjectName(QStringLiteral("btnNovaImagem"));
    coluna->addWidget(new TLabelZk(QStringLiteral("Imagem no Formato JPG"), pai));
    coluna->addWidget(Imagem);
    coluna->addStretch();
    connect(btnNovaImagem, &QPushButton::clicked, this, [this, pai] {
        const QString arquivo =
            ui::escolheArquivo(pai, {QStringLiteral("Abrir"), filtro_, {}, {}, false});
        if (!arquivo.isEmpty()) carrega(arquivo);
    });
}

void QuadroImagem::mostra(const QByteArray& bytes) {
    // Decoded before any member changes, so bytes_ and the box always change together: both filled
    // or both emptied.
    const QImage figura = ui::decodificaImagem(bytes, formato_);
    if (figura.isNull()) {
        bytes_.clear();
        Imagem->clear();
        return;
    }
    bytes_ = bytes;
    // The picture is fitted inside the area with its proportions kept: in a 200x200 area an
    // 800x400 picture is drawn at 200x100, and a 50x50 one is enlarged to 200x200.
    Imagem->setPixmap(
        QPixmap::fromImage(figura.scaled(area_, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void QuadroImagem::carrega(const QString& arquivo) {
    const std::optional<QByteArray> bytes = ui::leArquivoImagem(arquivo, formato_);
    if (!bytes) {
        ExibeAviso(
            QStringLiteral("Não foi possível abrir a imagem, verifique se o formato da imagem é "
                           "JPG ou JPEG válido."));
        // Returning before mostra is what keeps the previous picture, because mostra would empty
        // the box.
        return;
    }
    mostra(*bytes);
}

void MontaTelaImagem(QDialog* form, const QString& pergunta, QComboBox* combo,
                     std::initializer_list<QWidget*> grupos, TBitBtnZk*& gravar,
                     TBitBtnZk*& fechar) {
    // Only "Fechar" is connected here; the caller connects "Gravar" through the pointer it gets
    // back.
    gravar = new TBitBtnZk(QStringLiteral("Gravar"), form);
    gravar->setObjectName(QStringLiteral("btnGravar"));
    fechar = new TBitBtnZk(QStringLiteral("Fechar"), form);
    ui::teclaEsc(*fechar);
    fechar->setObjectName(QStringLiteral("btnFechar"));

    auto* lay = new QVBoxLayout(form);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new TLabelZk(pergunta, form));
    linha->addWidget(combo);
    linha->addStretch();
    lay->addLayout(linha);
    for (QWidget* g : grupos) lay->addWidget(g);
    lay->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(gravar);
    botoes->addWidget(fechar);
    lay->addLayout(botoes);
    // Ties the window to the layout's size hint, so it shrinks or grows when a group is hidden or
    // shown.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    QObject::connect(fechar, &QPushButton::clicked, form, &QDialog::close);
}

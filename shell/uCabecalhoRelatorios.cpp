/*
 * Edits the one stored row that says what is printed at the top of the reports. Showing the window
 * loads the row into the widgets, and the first combo decides which of the two groups is visible.
 * Saving reads that same combo, collects the columns of the chosen mode and writes them together
 * with a log entry. The picture's bytes stay in the QuadroImagem object between loading and
 * saving, while the other values live in the widgets themselves.
 */
#include "shell/uCabecalhoRelatorios.h"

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
#include "core/usuarios/Log.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "shell/LinhaUnica.h"

namespace {

// These two texts are both the combo's entries and the values the mode is tested against, so the
// entries must keep coming from these constants.
const QString kTexto = QStringLiteral("Texto");
const QString kImagem = QStringLiteral("Imagem");
// Alignment letters stored for the combo's entries, in order.
const char kAlinhamentos[] = {'E', 'C', 'D'};

const QString kErroSalvar = QStringLiteral(
    "Não foi possível salvar os dados, verifique se a imagem ou os dados estão corretos e tente "
    "novamente.");

// Builds a right-aligned numeric field with one decimal place, the same precision formShow uses
// when it fills the field.
TEditZk* numero1Casa(QWidget* pai, const char* nome) {
    auto* e = new TEditZk(pai);
    e->setObjectName(QLatin1StringView(nome));
    e->setNumero(true);
    e->setCasaDecimal(1);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// The row and its log entry share one transaction. Columns missing from the list are not mentioned
// in the write, and both modes rely on that to leave the other's data alone.
void gravaCabecalho(const ColunasLinha& colunas) {
    db::transact(db::Connection::instance(), [&] {
        GravaLinhaUnica(QStringLiteral("cabecalho_relatorios"), colunas);
        GeraLog(QStringLiteral("Alterou as configurações de cabeçalho dos relatórios."));
    });
}

}  // namespace

TfCabecalhoRelatorios::TfCabecalhoRelatorios(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fCabecalhoRelatorios"));
    setWindowTitle(QStringLiteral("Configuração do Cabeçalho dos Relatórios"));

    cbTextoImagem = new TComboBoxZk(this);
    cbTextoImagem->setObjectName(QStringLiteral("cbTextoImagem"));
    cbTextoImagem->addItems({kTexto, kImagem});

    gbTexto = new QGroupBox(QStringLiteral("Texto"), this);
    gbTexto->setObjectName(QStringLiteral("gbTexto"));
    auto* layTexto = new QVBoxLayout(gbTexto);
    layTexto->addWidget(new TLabelZk(QStringLiteral("Cabeçalho dos Relatórios"), gbTexto));
    // Holds the addresses of the member pointers, so the loop can create a field and store it in
    // its member: i = 0 makes the widget "edTexto1" and sets edTexto1.
    TEditZk** textos[] = {&edTexto1, &edTexto2, &edTexto3, &edTexto4, &edTexto5};
    for (int i = 0; i < 5; ++i) {
        auto* e = new TEditZk(gbTexto);
        e->setObjectName(QStringLiteral("edTexto%1").arg(i + 1));
        e->setMaxLength(80);
        e->setProperty("NomeCampo",
                       QStringLiteral("Cabeçalho dos Relatórios, linha %1").arg(i + 1));
        // A whole 80-character line fits.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(80, QLatin1Char('M'))) * 3 /
                           4);
        layTexto->addWidget(e);
        *textos[i] = e;
    }

    gbImagem = new QGroupBox(QStringLiteral("Imagem"), this);
    gbImagem->setObjectName(QStringLiteral("gbImagem"));
    quadro_ = new QuadroImagem(gbImagem, QSize(260, 130), "JPEG",
                               QStringLiteral("JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)"));
    // Second names for widgets that quadro_ created. The button still needs a place in this
    // window's layout and gets it below the measures.
    Imagem = quadro_->Imagem;
    btnNovaImagem = quadro_->btnNovaImagem;
    edLarguraI = numero1Casa(gbImagem, "edLarguraI");
    edAlturaI = numero1Casa(gbImagem, "edAlturaI");
    cbAlinhamentoImagem = new TComboBoxZk(gbImagem);
    cbAlinhamentoImagem->setObjectName(QStringLiteral("cbAlinhamentoImagem"));
    cbAlinhamentoImagem->addItems(
        {QStringLiteral("Esquerda"), QStringLiteral("Centro"), QStringLiteral("Direita")});
    auto* layImagem = new QHBoxLayout(gbImagem);
    layImagem->addLayout(quadro_->coluna);
    auto* medidas = new QFormLayout;
    medidas->addRow(new TLabelZk(QStringLiteral("Largura(mm):"), gbImagem), edLarguraI);
    medidas->addRow(new TLabelZk(QStringLiteral("Altura(mm):"), gbImagem), edAlturaI);
    medidas->addRow(new TLabelZk(QStringLiteral("Alinhamento da Imagem: "), gbImagem),
                    cbAlinhamentoImagem);
    medidas->addRow(btnNovaImagem);
    layImagem->addLayout(medidas);

    // This constructor creates neither btnGravar nor btnFechar; the call sets them. The connection
    // to btnGravar therefore has to stay below it.
    MontaTelaImagem(
        this,
        QStringLiteral(
            "Deseja que no cabeçalho dos relatórios seja impresso uma imagem ou um texto:"),
        cbTextoImagem, {gbTexto, gbImagem}, btnGravar, btnFechar);

    connect(cbTextoImagem, &QComboBox::currentIndexChanged, this,
            [this] { cbTextoImagemChange(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    // The combo was filled before its signal was connected, so nothing has hidden the unused group
    // yet; this first call does.
    cbTextoImagemChange();
}

// Gives indexed access to the five fields, with i from 0 to 4: texto(0) is edTexto1 and texto(4)
// is edTexto5.
TEditZk* TfCabecalhoRelatorios::texto(int i) const {
    TEditZk* const textos[] = {edTexto1, edTexto2, edTexto3, edTexto4, edTexto5};
    return textos[i];
}

void TfCabecalhoRelatorios::formShow() {
    db::Query q(QStringLiteral(
        "SELECT textoimagem, imagem, texto1, texto2, texto3, texto4, texto5, largurai, alturai,"
        " alinhamento_imagem FROM cabecalho_relatorios"));
    q.exec();
    const bool temLinha = q.next();
    // With no row stored, a column reads as a default db::Value, so the lines below fill the
    // window without a separate case for an empty table.
    auto valor = [&](int coluna) { return temLinha ? q.value(coluna) : db::Value(); };
    cbTextoImagem->setCurrentText(valor(0).toString() == u"I" ? kImagem : kTexto);
    // Setting the combo to the entry it already shows emits no signal, so the groups are updated
    // by hand.
    cbTextoImagemChange();
    // The texts start at column 2 of the SELECT, after the mode and the picture, so i = 4 reads
    // column 6, texto5. Changing the column order there means changing these indexes.
    for (int i = 0; i < 5; ++i) texto(i)->setText(valor(2 + i).toString());
    quadro_->mostra(valor(1).toBytes());
    // Numbers are shown the Brazilian way: 35.5 becomes "35,5".
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    edLarguraI->setText(br.toString(valor(7).toDouble(), 'f', 1));
    edAlturaI->setText(br.toString(valor(8).toDouble(), 'f', 1));
    const QString alinhamento = valor(9).toString();
    // The letter's position is the combo's index: "D" selects entry 2, Direita. An unknown or
    // empty letter leaves the selection as it was.
    for (int i = 0; i < 3; ++i)
        if (alinhamento == QLatin1Char(kAlinhamentos[i])) cbAlinhamentoImagem->setCurrentIndex(i);
    q.close();
    cbTextoImagem->setFocus();
}

void TfCabecalhoRelatorios::cbTextoImagemChange() {
    const bool imagem = cbTextoImagem->currentText() == kImagem;
    gbTexto->setVisible(!imagem);
    gbImagem->setVisible(imagem);
}

void TfCabecalhoRelatorios::btnGravarClick() {
    const bool imagem = cbTextoImagem->currentText() == kImagem;
    // Checked before the database is touched, so image mode is never saved from here without a
    // picture.
    if (imagem && quadro_->bytes().isEmpty()) {
        ExibeMensagem(
            QStringLiteral("É necesário escolher uma imagem para o cabeçalho antes de salvar."));
        return;
    }
    try {
        if (imagem) {
            // currentIndex() is -1 when nothing is selected; the floor of 0 turns that into "E"
            // instead of reading before the array.
            const int a = std::max(0, cbAlinhamentoImagem->currentIndex());
            gravaCabecalho(
                {{QStringLiteral("textoimagem"), QStringLiteral("I")},
                 {QStringLiteral("imagem"), quadro_->bytes()},
                 {QStringLiteral("largurai"), core::ConverteTextoFloat(edLarguraI->text())},
                 {QStringLiteral("alturai"), core::ConverteTextoFloat(edAlturaI->text())},
                 {QStringLiteral("alinhamento_imagem"), QString(QLatin1Char(kAlinhamentos[a]))}});
        } else {
            // The five lines are written even when blank, so clearing a field clears its column.
            // The picture, its measures and its alignment are left out and stay stored.
            ColunasLinha colunas{{QStringLiteral("textoimagem"), QStringLiteral("T")}};
            for (int i = 0; i < 5; ++i)
                colunas.emplace_back(QStringLiteral("texto%1").arg(i + 1), texto(i)->text());
            gravaCabecalho(colunas);
        }
    } catch (const std::exception& e) {
        core::RegistraFalha(lcRelatorios(), kErroSalvar, e);
        ExibeAviso(kErroSalvar);
        // Leaves the window open with what was typed, so the user can correct it and save again.
        return;
    }
    ExibeMensagem(QStringLiteral("Configurações gravadas com sucesso."));
}

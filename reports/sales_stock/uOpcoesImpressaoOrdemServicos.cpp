/*
 * Lets the user choose the paper and contents for one service order and print it as often as
 * needed. The paper starts from a stored setting, while the four boxes start from marcados, a
 * file-level array that the constructor reads and the destructor writes back. The boxes' state
 * therefore lasts until the program ends and is shared by all orders; a paper picked here is not
 * stored by this code.
 */
#include "reports/sales_stock/uOpcoesImpressaoOrdemServicos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/RegrasImpressao.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/LabelZk.h"
#include "platform/ui/Teclas.h"
#include "reports/sales_stock/uRelatoriosOrdensServicos.h"

namespace {

// The last entry also stands for any code the workstation's file holds that is none of these.
const std::pair<const char*, const char*> kPapeis[] = {
    {"A4", "A4"},
    {"A5(metade de um A4)", "A5"},
    {"Bobina de 80mm", "8M"},
    {"Bobina de 48 colunas(Com Driver Generic/Text Only)", "48"},
    {"Bobina de 40 colunas(Com Driver Generic/Text Only)", "40"},
};

// The boxes' state between openings: values, customer, fixed notes, internal notes.
bool marcados[4] = {true, true, true, false};

QCheckBox* caixa(QWidget* dono, const char* nome, const QString& texto, bool marcado) {
    auto* c = new QCheckBox(texto, dono);
    c->setObjectName(QLatin1String(nome));
    c->setChecked(marcado);
    return c;
}

}  // namespace

// The boxes are tied to marcados by position: indexes 0 to 3 used here must match the order of the
// list in the destructor. A new box needs a place in both and a longer array.
TfOpcoesImpressaoOrdemServicos::TfOpcoesImpressaoOrdemServicos(qint64 IdOrdemServicos,
                                                               QWidget* parent)
    : ui::FormBase(parent), id_(IdOrdemServicos) {
    setObjectName(QStringLiteral("fOpcoesImpressaoOrdemServicos"));
    setWindowTitle(QStringLiteral("Impressão de Ordem de Serviços"));
    cbTamanhoImpressao = new QComboBox(this);
    cbTamanhoImpressao->setObjectName(QStringLiteral("cbTamanhoImpressao"));
    const QString atual = core::printSizeSetting(QStringLiteral("ORDEM_SERVICOS"),
                                                 QStringLiteral("TAMANHO_IMPRESSAO_OS"), QString());
    int escolhido = std::size(kPapeis) - 1;
    for (int i = 0; i < int(std::size(kPapeis)); ++i) {
        // The label is what the user sees; the short code travels as item data and is what
        // btnConfirmarClick reads back, so a label can be reworded without changing the paper sent
        // to the report.
        cbTamanhoImpressao->addItem(QString::fromUtf8(kPapeis[i].first),
                                    QString::fromLatin1(kPapeis[i].second));
        // escolhido begins at 4, the fallback, and the i < escolhido test lets only the first
        // match count. For "8M" the match at i = 2 sets it to 2 and later entries are passed over;
        // for "40" nothing matches earlier and it stays at 4, which is that very entry.
        if (i < escolhido && atual == QLatin1String(kPapeis[i].second)) escolhido = i;
    }
    // Table positions serve as list positions because the items were added in table order to an
    // empty list.
    cbTamanhoImpressao->setCurrentIndex(escolhido);
    cbValores = caixa(this, "cbValores", QStringLiteral("Imprimir valores na ordem de serviços"),
                      marcados[0]);
    cbDadosCliente =
        caixa(this, "cbDadosCliente",
              QStringLiteral("Imprimir os dados do cliente na ordem de serviços"), marcados[1]);
    cbObsFixas =
        caixa(this, "cbObsFixas", QStringLiteral("Imprimir as observações fixas"), marcados[2]);
    cbObsFixas->setToolTip(QStringLiteral(
        "<b>Informação</b><br>A observações fixas só serão impressas caso esta opção esteja "
        "checada e se as observações fixas estiverem configuradas em "
        "Utilitários->Configurações de Ordens de Serviços "));
    cbObsInternas = caixa(this, "cbObsInternas", QStringLiteral("Imprimir as observações internas"),
                          marcados[3]);
    btnConfirmar = new TBitBtnZk(QStringLiteral("Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto* v = new QVBoxLayout(this);
    v->addWidget(
        new TLabelZk(QStringLiteral("Tipo de papel que será impresso a ordem de serviços:"), this));
    v->addWidget(cbTamanhoImpressao);
    for (QCheckBox* c : {cbValores, cbDadosCliente, cbObsFixas, cbObsInternas}) v->addWidget(c);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(btnConfirmar);
    h->addWidget(btnFechar);
    v->addLayout(h);
    // The height is asked for only now that every row is in the layout; earlier, the hint would
    // leave out the missing ones.
    resize(430, sizeHint().height());
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// Saves the boxes however the dialog was closed, with or without printing. The boxes can still be
// read here because Qt deletes child widgets in the base destructor, which runs after this body.
TfOpcoesImpressaoOrdemServicos::~TfOpcoesImpressaoOrdemServicos() {
    int i = 0;
    for (QCheckBox* c : {cbValores, cbDadosCliente, cbObsFixas, cbObsInternas})
        marcados[i++] = c->isChecked();
}

// Choices are read at each click, so the same order can go out on A4 and then on 80 mm paper
// without reopening the dialog.
void TfOpcoesImpressaoOrdemServicos::btnConfirmarClick() {
    RelatoriosOrdensServicos().GeraComprovanteOrdemServico(
        id_, cbValores->isChecked(), cbDadosCliente->isChecked(), cbObsFixas->isChecked(),
        cbObsInternas->isChecked(), cbTamanhoImpressao->currentData().toString());
}

namespace ordens_servicos {

void AbreOpcoesImpressao(qint64 IdOrdemServicos, QWidget* dono) {
    // A local object, so leaving this function runs the destructor and the next opening finds the
    // boxes as they were left.
    TfOpcoesImpressaoOrdemServicos d(IdOrdemServicos, dono);
    d.showModal();
}

}  // namespace ordens_servicos

/*
 * Edits the firm's name and city. Showing the window reads both through TDmDadosEmpresa, and
 * saving writes them back in one transaction with a log entry, then confirms and closes the
 * window.
 */
#include "shell/uDadosEmpresa.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Teclas.h"
#include "shell/DataModuleDadosEmpresa.h"

TfDadosEmpresa::TfDadosEmpresa(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fDadosEmpresa"));
    setWindowTitle(QStringLiteral("Dados da Empresa"));
    edNome = new TEditZk(this);
    edNome->setObjectName(QStringLiteral("edNome"));
    // The limits, 100 characters here and 50 for the city, stop longer text at the keyboard,
    // before it reaches the database.
    edNome->setMaxLength(100);
    edCidade = new TEditZk(this);
    edCidade->setObjectName(QStringLiteral("edCidade"));
    edCidade->setMaxLength(50);
    ForcaCaixaAlta(edNome);
    ForcaCaixaAlta(edCidade);
    // Room for a long firm name without scrolling.
    edNome->setMinimumWidth(edNome->fontMetrics().averageCharWidth() * 70);
    btnGravar = new TBitBtnZk(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto* lay = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    // Each caption names its field in the field's refusals.
    for (const auto& [rotulo, campo] : {std::pair{QStringLiteral("Nome da Empresa"), edNome},
                                        {QStringLiteral("Cidade"), edCidade}}) {
        // The buddy link ties the caption to its field, so the two must be created and added as a
        // pair.
        auto* l = new TLabelZk(rotulo, this);
        l->setBuddy(campo);
        campos->addRow(l, campo);
    }
    lay->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    lay->addLayout(botoes);

    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// Reads the stored values again on showing, so edits left unsaved earlier are replaced.
void TfDadosEmpresa::formShow() {
    edNome->setText(TDmDadosEmpresa::RetornaNomeEmpresa());
    edCidade->setText(TDmDadosEmpresa::RetornaCidadeEmpresa());
    edNome->setFocus();
}

void TfDadosEmpresa::btnGravarClick() {
    // The data and the log entry belong to the same transaction, so a change is not recorded apart
    // from its entry. An exception leaves the method here, and neither the success message nor
    // close() runs.
    db::transact(db::Connection::instance(), [this] {
        TDmDadosEmpresa::GravaEmpresa(edNome->text(), edCidade->text());
        GeraLog(QStringLiteral("Alterou os dados da empresa"));
    });
    ExibeMensagem(QStringLiteral("Dados gravados com sucesso."));
    close();
}

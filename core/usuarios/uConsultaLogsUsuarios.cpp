/*
 * Shows the user-action log filtered by period, user and text. Each showing resets the dates to
 * today, rereads the users and runs Filtrar, which the button runs again on demand. Filtrar
 * rebuilds the query from the controls and keeps the grid's sorting across the reopening. The rows
 * live in the dataset of DmLogs, which is shared and outlives the form, while the list of users
 * belongs to the form.
 */
#include "core/usuarios/uConsultaLogsUsuarios.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/FuncoesGrid.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Teclas.h"

namespace {

// The date edits replace an invalid date by today's on leaving; a text not yet left is read
// the same way.
QDate dataDoCampo(const TEditZk* edit) {
    const QString texto = edit->text().trimmed();
    // The second format accepts days and months without leading zeros, so 5/3/2024 is read as 5
    // March 2024. A text that fits neither format, an empty one included, counts as today, so the
    // query gets a valid date in either case.
    QDate d = QDate::fromString(texto, zk::FormatoData);
    if (!d.isValid()) d = QDate::fromString(texto, QStringLiteral("d/M/yyyy"));
    return d.isValid() ? d : QDate::currentDate();
}

}  // namespace

TfConsultaLogsUsuarios::TfConsultaLogsUsuarios(QWidget* parent)
    : ui::FormBase(parent), CdsUsuarios(new db::DataSet(this)) {
    setWindowTitle(QStringLiteral("Consulta de Logs de Usuários"));
    CdsUsuarios->setCommandText(
        QStringLiteral("SELECT id_usuario, nome FROM usuarios ORDER by nome"));

    auto* layout = new QVBoxLayout(this);
    auto* filtro = new QGroupBox(QStringLiteral("Filtro"));
    auto* grade = new QGridLayout(filtro);
    grade->addWidget(edDataInicial = new TEditZk, 1, 0);
    grade->addWidget(edDataFinal = new TEditZk, 1, 1);
    grade->addWidget(cbUsuarios = new ui::LookupCombo, 1, 2);
    grade->addWidget(edDescricao = new TEditZk, 1, 3);
    // The edits are created inside the addWidget calls above, so this table must come after them;
    // earlier it would copy pointers not yet set. Its order is the column order: entry c labels
    // the control in column c.
    const std::pair<const char*, QWidget*> rotulos[] = {{"Data Inicial", edDataInicial},
                                                        {"Data Final", edDataFinal},
                                                        {"Usuário", cbUsuarios},
                                                        {"Descrição", edDescricao}};
    for (int c = 0; c < 4; ++c) {
        auto* l = new TLabelZk(QString::fromUtf8(rotulos[c].first));
        l->setBuddy(rotulos[c].second);  // names the field in its refusals
        grade->addWidget(l, 0, c);
    }
    grade->addWidget(btnFiltrar = new TBitBtnZk(QStringLiteral("Filtrar")), 1, 4);
    ui::soLe(*btnFiltrar);
    grade->setColumnStretch(3, 1);
    edDataInicial->setObjectName(QStringLiteral("edDataInicial"));
    edDataFinal->setObjectName(QStringLiteral("edDataFinal"));
    edDataInicial->setData(true);
    edDataFinal->setData(true);
    // GeraLog stores its descriptions in upper case, so the text searched for is typed in upper
    // case as well.
    ForcaCaixaAlta(edDescricao);
    cbUsuarios->setDataSet(CdsUsuarios, QStringLiteral("ID_USUARIO"), QStringLiteral("NOME"));
    layout->addWidget(filtro);

    layout->addWidget(dbgLogs = new ui::DbGrid);
    dbgLogs->setDataSet(DmLogs().CdsLogs,
                        {QStringLiteral("LOGIN"), QStringLiteral("NOME"), QStringLiteral("DATA"),
                         QStringLiteral("HORA"), QStringLiteral("DESCRICAO")});
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnFechar = new TBitBtnZk(QStringLiteral("Fechar")));
    ui::teclaEsc(*btnFechar);
    layout->addLayout(botoes);

    connect(btnFiltrar, &QPushButton::clicked, this, &TfConsultaLogsUsuarios::Filtrar);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfConsultaLogsUsuarios::formShow() {
    // Filtrar reads the period from the edits, so they must be filled before it runs at the end of
    // this method.
    const QString hoje = QDate::currentDate().toString(zk::FormatoData);
    edDataInicial->setText(hoje);
    edDataFinal->setText(hoje);
    edDescricao->clear();

    CdsUsuarios->close();
    CdsUsuarios->open();
    // This row exists only in memory. Its key of -1 fails the test for keys above 0 in Filtrar, so
    // choosing it adds no condition on the user.
    CdsUsuarios->appendInMemory(
        {{QStringLiteral("ID_USUARIO"), -1}, {QStringLiteral("NOME"), QString()}});
    CdsUsuarios->first();
    cbUsuarios->setCurrentKey(CdsUsuarios->field(QStringLiteral("ID_USUARIO")).asInteger());

    edDataInicial->setFocus();
    Filtrar();
    // Comes after Filtrar, which restores whatever sorting the grid had before; a newly shown form
    // starts by date, ascending.
    OrdenaGridPorColuna(*DmLogs().CdsLogs, *dbgLogs, dbgLogs->columnOf(QStringLiteral("DATA")),
                        OpcoesIndice::Ascendente);
}

void TfConsultaLogsUsuarios::Filtrar() {
    db::DataSet& logs = *DmLogs().CdsLogs;
    QString sql = QStringLiteral(
        "SELECT log.*, u.login, u.nome FROM LOG_USUARIOS log left outer Join usuarios u"
        " on(log.id_usuario = u.id_usuario) WHERE log.data BETWEEN :datainicial AND :datafinal ");
    // The sorting has to be read before the dataset is reopened: CdsLogs returns to its default
    // order before each opening. It is applied again once the new rows are in.
    const int coluna = RetornaColunaOrdenada(*dbgLogs);
    const OpcoesIndice opcoes = RetornaOpcoesIndice(logs, *dbgLogs, coluna);
    logs.close();
    // The user and text parameters are set only when their conditions are in the SQL, so those of
    // the previous filter must go first.
    logs.clearParams();
    const qint64 usuario = cbUsuarios->currentKey();
    if (usuario > 0) sql += QStringLiteral(" AND log.id_usuario = :id_usuario ");
    const bool comTexto = !edDescricao->text().trimmed().isEmpty();
    if (comTexto) sql += QStringLiteral(" AND log.descricao LIKE :descricao") + core::kEscapeLike;
    logs.setCommandText(sql);
    // BETWEEN includes both ends, so the same date in both fields selects that whole day.
    logs.setParam(QStringLiteral("datainicial"), dataDoCampo(edDataInicial));
    logs.setParam(QStringLiteral("datafinal"), dataDoCampo(edDataFinal));
    if (usuario > 0) logs.setParam(QStringLiteral("id_usuario"), usuario);
    // PadraoContem builds the pattern that goes with kEscapeLike in the condition above; the two
    // have to be used together. A text of blanks only adds no condition.
    if (comTexto)
        logs.setParam(QStringLiteral("descricao"), core::PadraoContem(edDescricao->text()));
    logs.open();
    OrdenaGridPorColuna(logs, *dbgLogs, coluna, opcoes);
    logs.first();
}

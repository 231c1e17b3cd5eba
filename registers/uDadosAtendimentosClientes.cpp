#include "registers/uDadosAtendimentosClientes.h"

#include <QLayout>
#include <QTime>

#include "core/controls/BitBtnZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/MemoZk.h"
#include "registers/CampoCodigo.h"
#include "registers/CamposCliente.h"
#include "registers/uDadosAgendamentosVisitas.h"
#include "registers/uManutAtendimentosClientes.h"

namespace {

const QString kFormatoHora = QStringLiteral("hh:mm:ss");

}  // namespace

TfDadosAtendimentosClientes::TfDadosAtendimentosClientes(QWidget* parent)
    : cadastro::TfDadosCadastro(DefinicaoAtendimentosClientes(), parent),
      edData(edit(QStringLiteral("DATA"))),
      edHora(edit(QStringLiteral("HORA"))),
      edCodCli(edit(QStringLiteral("ID_CLIENTE"))),
      btnBCli(findChild<TBitBtnZk*>(QStringLiteral("btnBCli"))),
      btnNCli(findChild<TBitBtnZk*>(QStringLiteral("btnNCli"))),
      edDescricao(qobject_cast<TMemoZk*>(controle(QStringLiteral("DESCRICAO")))) {
    setObjectName(QStringLiteral("fDadosAtendimentosClientes"));
    NomeiaCliente(*this);
    edData->setMaximumWidth(100);
    edHora->setMaximumWidth(80);
    for (QLayout* l : findChildren<QLayout*>())
        for (TEditZk* e : {edData, edHora}) l->setAlignment(e, Qt::AlignLeft);
    edDescricao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edDescricao->setFixedHeight(250);
    // A wrong time is refused and the one the field held comes back.
    const auto saiHora = [this] {
        if (edHora->text().trimmed().isEmpty()) return true;
        if (const auto h = LeHora(edHora->text())) {
            edHora->setText(h->toString(kFormatoHora));
            return true;
        }
        zk::recusaHora(edHora);
        return false;
    };
    connect(edHora, &TEditZk::exited, this, saiHora);
    // Gravar reached without leaving the time checks it as leaving would have, before the
    // form's own order.
    ganchosTela.confereAntes = [this, saiHora] { return !edHora->hasFocus() || saiHora(); };
    // The time as a time, and the date, time and customer as the log lines name them.
    ganchosTela.aposLer = [this](cadastro::Registro& r) {
        const auto hora = LeHora(edHora->text());
        r[QStringLiteral("HORA")] = hora ? db::Value(*hora) : db::Value();
        const QString codigo = edCodCli->text().trimmed();
        r[QStringLiteral("QUANDO")] = QString(edData->text().trimmed() + u'-' +
                                              (hora ? hora->toString(kFormatoHora) : QString()));
        r[QStringLiteral("QUEM")] = QString(codigo + u'/' + campocodigo::Cliente().nome(codigo));
    };
    resize(760, 540);
}

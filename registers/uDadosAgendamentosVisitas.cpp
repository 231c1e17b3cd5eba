/*
 * Lays out the entry form of one visit and turns its typed time into a real time value. LeHora
 * does the parsing in two places: on leaving the time field, where the text is rewritten as hh:mm,
 * and in the hook that runs after the form is read, where the parsed time goes into the record.
 * AlterouDB is cleared before showing and set after a save, so whoever opened the form can tell
 * whether to read its list again.
 */
#include "registers/uDadosAgendamentosVisitas.h"

#include <QBoxLayout>
#include <QLayout>
#include <QStringList>
#include <QTime>

#include "core/Mensagens.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/MemoZk.h"
#include "registers/CampoCodigo.h"
#include "registers/CamposCliente.h"
#include "registers/uManutAgendamentosVisitas.h"

std::optional<QTime> LeHora(const QString& texto) {
    const QStringList partes = texto.trimmed().split(u':');
    if (partes.size() < 1 || partes.size() > 3) return std::nullopt;
    int v[3] = {0, 0, 0};
    for (int i = 0; i < partes.size(); ++i) {
        bool ok = false;
        const QString& p = partes[i];
        // An empty text still splits into one empty part, so this length test is what refuses it.
        if (p.isEmpty() || p.size() > 2) return std::nullopt;
        v[i] = p.toInt(&ok);
        if (!ok || v[i] < 0) return std::nullopt;
    }
    // Parts not typed stay 0: "9:5" gives 9, 5, 0 and so 09:05:00, while "24:00" fails in isValid.
    const QTime t(v[0], v[1], v[2]);
    if (!t.isValid()) return std::nullopt;
    return t;
}

TfDadosAgendamentosVisitas::TfDadosAgendamentosVisitas(QWidget* parent)
    : cadastro::TfDadosCadastro(DefinicaoAgendamentosVisitas(), parent),
      edData(edit(QStringLiteral("DATA"))),
      edHora(edit(QStringLiteral("HORA"))),
      cbSituacao(escolha(QStringLiteral("SITUACAO"))),
      edCodVen(edit(QStringLiteral("ID_VENDEDOR"))),
      edNomeVen(findChild<TEditZk*>(QStringLiteral("edNomeVen"))),
      edCodCli(edit(QStringLiteral("ID_CLIENTE"))),
      edObservacoes(qobject_cast<TMemoZk*>(controle(QStringLiteral("OBSERVACOES")))) {
    setObjectName(QStringLiteral("fDadosAgendamentosVisitas"));
    campocodigo::Nomeia(campocodigo::Vendedor(), *edCodVen, edNomeVen);
    NomeiaCliente(*this);
    edCodigo->setMaximumWidth(90);
    edCodigo->setAlignment(Qt::AlignLeft);
    // Asking each layout to align the code field works without knowing which one holds it; a
    // layout that does not hold it ignores the call.
    for (QLayout* l : findChildren<QLayout*>()) l->setAlignment(edCodigo, Qt::AlignLeft);
    // The seller's "..." stands above the customer's, clear of its "+".
    if (auto* linha = qobject_cast<QBoxLayout*>(edCodVen->parentWidget()->layout()))
        linha->addSpacing(28 + linha->spacing());
    edObservacoes->setFixedHeight(190);
    // A wrong time is emptied.
    connect(edHora, &TEditZk::exited, this, [this] {
        if (edHora->text().trimmed().isEmpty()) return;
        if (const auto h = LeHora(edHora->text())) {
            // Seconds are dropped here: "9:05:30" becomes "09:05" in the field.
            edHora->setText(h->toString(QStringLiteral("hh:mm")));
            return;
        }
        edHora->clear();
        zk::recusaCampo(edHora, QStringLiteral("Hora inválida, a hora deve estar no formato: "
                                               "HH:MM, exemplo: 12:00, 13:20, 05:30."));
        edHora->setFocus();
    });
    connect(this, &cadastro::TfDadosCadastro::gravou, this, [this] { AlterouDB = true; });
    // A change closes the form before `gravou`: the list, reading again on closing, must know.
    ganchosTela.aposGravar = [this](cadastro::ModoEntrada, const cadastro::Registro&) {
        AlterouDB = true;
    };
    ganchosTela.antesDeMostrar = [this] { AlterouDB = false; };
    ganchosTela.aposMostrar = [this] {
        if (modo == cadastro::ModoEntrada::Alterar) edCodigo->setFocus();
    };
    // The time as a time.
    ganchosTela.aposLer = [this](cadastro::Registro& r) {
        // Works on the text as it stands, so a blank or unreadable time goes into the record as
        // null.
        const auto hora = LeHora(edHora->text());
        r[QStringLiteral("HORA")] = hora ? db::Value(*hora) : db::Value();
    };
    resize(760, 520);
}

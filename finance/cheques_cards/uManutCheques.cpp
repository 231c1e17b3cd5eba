/*
 * Provides the list screen shared by the cheque kinds, with the filter, the texts and the change
 * check that its concrete screens use. Each button passes its checks in turn, asks the kind's
 * hooks for a refusal, and only then opens the entry form or writes in a transaction.
 * ExcluirCancelar leaves its outcome in aviso_, recusa_ and falha_ for the caller to tell after
 * the transaction has ended. The list is queried again after a write, so the code of the cheque is
 * taken from the row beforehand, and the totals are worked out anew from the list.
 */
#include "finance/cheques_cards/uManutCheques.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/Anotacoes.h"
#include "core/Frases.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/Recusa.h"
#include "core/ambiente/Listas.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/usuarios/Log.h"
#include "finance/Listas.h"
#include "finance/cheques_cards/uDadosCheque.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"

namespace cheque {

// Describes the filter panel common to both kinds. The conditions use the alias "che", so the
// query they are added to must give the cheque table that alias. `tipo` only completes the message
// of the code search, while `filtro` and `meio` are the parts each kind brings and are moved in.
cadastro::Periodo PeriodoCheques(const QString& tipo, cadastro::FiltroCodigo filtro,
                                 cadastro::BuscaRapida meio, bool AmbienteListas::*primeiroAcesso) {
    using cadastro::Caixa;
    using cadastro::Escolha;
    // The order of the four boxes matters, as the TfManutCheques constructor picks them up by
    // index: 0 Abertos, 1 Cancelados, 2 Baixados, 3 Voltaram. escolhaInicial counts from 0 as
    // well, so 1 is "Bom Para", the same column given in .coluna, and moving a choice means
    // changing both. Situation "B" has no entry among the colours.
    cadastro::Periodo p{
        .coluna = QStringLiteral("che.bom_para"),
        .diasAtras = 30,
        .linhas = {cadastro::LinhaPeriodo{.codigo = std::move(filtro)}},
        .colunaCaixas = QStringLiteral("che.situacao"),
        .caixas = {Caixa{QStringLiteral("Abertos"), QStringLiteral("cbAbertos"),
                         QStringLiteral("A")},
                   Caixa{QStringLiteral("Cancelados"), QStringLiteral("cbCancelados"),
                         QStringLiteral("C"), false},
                   Caixa{QStringLiteral("Baixados"), QStringLiteral("cbBaixados"),
                         QStringLiteral("B"), false},
                   Caixa{QStringLiteral("Voltaram"), QStringLiteral("cbVoltaram"),
                         QStringLiteral("V"), false}},
        .escolhas = {Escolha{QStringLiteral("Data de Emissão"),
                             {},
                             QStringLiteral("che.data"),
                             QStringLiteral("rbData")},
                     Escolha{QStringLiteral("Bom Para"),
                             {},
                             QStringLiteral("che.bom_para"),
                             QStringLiteral("rbBomPara")},
                     Escolha{QStringLiteral("Data da Baixa"),
                             {},
                             QStringLiteral("che.data_baixa"),
                             QStringLiteral("rbDataBaixa")}},
        .tituloEscolhas = QStringLiteral("Filtrar Por"),
        .busca =
            cadastro::BuscaRapida{
                .rotulo = QStringLiteral("Código:"),
                .condicao = QStringLiteral("che.codigo = :codigo"),
                .parametro = QStringLiteral("codigo"),
                .nenhum =
                    QStringLiteral("Nenhum cheque %1 com esse código foi encontado no sistema.")
                        .arg(tipo)},
        .maisBuscas = {std::move(meio),
                       cadastro::BuscaRapida{
                           .rotulo = QStringLiteral("Documento:"),
                           .condicao = QStringLiteral("che.documento = :documento"),
                           .parametro = QStringLiteral("documento"),
                           .tipo = cadastro::Parametro::Exato,
                           .tamanho = 10,
                           .sufixo = QStringLiteral("Documento")}},
        .colunaCor = QStringLiteral("SITUACAO"),
        .cores = {{QStringLiteral("C"), QColor(Qt::red)},
                  {QStringLiteral("A"), QColor(0, 128, 0)},
                  {QStringLiteral("V"), QColor(128, 0, 0)}},
        .ocultosNoLembrete = {QStringLiteral("btnNovo"), QStringLiteral("btnAlterar"),
                              QStringLiteral("btnConsultar"), QStringLiteral("btnBaixar"),
                              QStringLiteral("btnCancelar"), QStringLiteral("btnExcluir"),
                              QStringLiteral("btnChequeVoltou")},
        .ordemLembrete = QStringLiteral("BOM_PARA"),
        .escolhaInicial = 1,
        .primeiroAcesso = primeiroAcesso,
    };
    return p;
}

// Only the failure text is composed from `tipo`. The selection prompt and the log text come ready
// from the caller, and the confirmation is the same for both kinds.
cadastro::Textos TextosCheques(const QString& tipo, const QString& selecioneExcluir,
                               const QString& logExcluido) {
    return {
        .selecioneExcluir = selecioneExcluir,
        .confirmaExclusao =
            QStringLiteral("Excluindo o cheque todas as referências referente a esse cheque serão "
                           "excluídos/estornados. Deseja realmente excluir esse cheque ?"),
        .falhaExcluir = QStringLiteral("Não foi possível excluir o cheque %1.").arg(tipo),
        .logExcluido = logExcluido,
    };
}

// Judges the current row of the list, so the cheque in question must be the selected one. An empty
// text from RecusaSituacao means the change is allowed. Otherwise the refusal is shown with its
// place, for example "<tela>, Alterar, código 15", and the caller gets false.
bool PodeAlterar(db::DataSet& lista, const QString& tela) {
    const QString r = RecusaSituacao(
        Acao::Alterar, lista.field(QStringLiteral("SITUACAO")).value().toString().trimmed());
    if (r.isEmpty()) return true;
    core::ExibeRecusa(lcFinanceiro(),
                      QStringLiteral("%1, Alterar, código %2")
                          .arg(tela, lista.field(QStringLiteral("CODIGO")).value().toString()),
                      r);
    return false;
}

}  // namespace cheque

// The four box members are taken from the periodo of the base by position, so they depend on the
// order set in PeriodoCheques. The entry form arrives already built and is adopted here.
TfManutCheques::TfManutCheques(const cadastro::Definicao& d, db::DataSet& lista,
                               TfDadosCheque* entrada, const QString& tipo,
                               const QString& permissao, QWidget* parent)
    : cadastro::TfManutCadastro(d, &lista, nullptr, parent),
      cbAbertos(periodo->caixas[0]),
      cbCancelados(periodo->caixas[1]),
      cbBaixados(periodo->caixas[2]),
      cbVoltaram(periodo->caixas[3]),
      dados(entrada),
      lista_(lista),
      tipo_(tipo),
      permissao_(permissao) {
    // Adopting the form makes this screen its owner. Qt::Window has to be given again with the new
    // parent, as without it the form would be embedded in the list instead of opening as a window.
    dados->setParent(this, dados->windowFlags() | Qt::Window);
    // Runs after each save while the entry form is still open. The new query loses the place in
    // the list, so the saved cheque is found again by the id read before it. The key name is put
    // in upper case, the way the list's columns are addressed.
    dados->aoGravar = [this] {
        const qint64 atual = dados->IDCheque;
        repeteConsulta();
        if (atual != 0) lista_.locate(definicao().chave.texto().toUpper(), atual);
    };
    grid->setStriped(true);
    grid->fitToWidth();  // the received cheques' fifteen columns on a laptop's screen
    btnBaixar = adicionaBotao("btnBaixar", QStringLiteral("Baixar"));
    btnCancelar = adicionaBotao("btnCancelar", QStringLiteral("Cancelar"));
    btnChequeVoltou = adicionaBotao("btnChequeVoltou", QStringLiteral("Cheque Voltou"));
    ordenaBotoes(
        {btnNovo, btnAlterar, btnConsultar, btnBaixar, btnCancelar, btnExcluir, btnChequeVoltou});

    // The labels come back in the order of the names given, and the four assignments below rely on
    // it.
    const auto t = finance::GrupoTotais(*this, {{"Abertos", "lbAbertos"},
                                                {"Cancelados", "lbCancelados"},
                                                {"Baixados", "lbBaixados"},
                                                {"Que Voltaram", "lbVoltaram"}});
    lbAbertos = t[0];
    lbCancelados = t[1];
    lbBaixados = t[2];
    lbVoltaram = t[3];
    resize(1180, 620);

    // The totals are sums over the listed rows, so both a new filter and a deletion make them out
    // of date.
    connect(this, &TfManutCadastro::filtrado, this, &TfManutCheques::CalculaTotais);
    connect(this, &TfManutCadastro::excluido, this, &TfManutCheques::CalculaTotais);
    connect(btnBaixar, &QPushButton::clicked, this, [this] { btnBaixarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnChequeVoltou, &QPushButton::clicked, this, [this] { btnChequeVoltouClick(); });
    // The words must be spelled exactly so, because the entry form compares Operacao as text. A
    // mode that is neither Novo nor Alterar opens the cheque for viewing.
    ganchosTela.mostraEntrada = [this](cadastro::ModoEntrada modo, qint64 id) {
        abreDados(modo == cadastro::ModoEntrada::Novo      ? QStringLiteral("Novo")
                  : modo == cadastro::ModoEntrada::Alterar ? QStringLiteral("Alterar")
                                                           : QStringLiteral("Consultar"),
                  id);
    };
}

// Puts the kind in place of %1, so "Cheque %1 cancelado com sucesso." becomes "Cheque emitido
// cancelado com sucesso." for issued cheques. The templates are read as UTF-8 because they contain
// accents.
QString TfManutCheques::texto(const char* modelo) const {
    return QString::fromUtf8(modelo).arg(tipo_);
}

// The results follow the order of the situations asked for, A, C, B, V, and the labels are filled
// by the same index. An inserted situation would shift the ones after it.
void TfManutCheques::CalculaTotais() {
    const std::vector<db::Currency> t = finance::TotaisPorSituacao(
        lista_,
        {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("V")});
    // Leaves the list on its first row, so a caller that needs a particular cheque must locate it
    // afterwards, as abreDados does.
    if (lista_.isActive()) lista_.first();
    lbAbertos->setText(report::currencyText(t[0]));
    lbCancelados->setText(report::currencyText(t[1]));
    lbBaixados->setText(report::currencyText(t[2]));
    lbVoltaram->setText(report::currencyText(t[3]));
}

// Undoes a cheque in one transaction and shows nothing itself. True leaves a possible notice in
// aviso_, while false leaves the text of a refusal in recusa_ or another exception in falha_. All
// three are reset first, so the caller never reads the result of an earlier attempt.
bool TfManutCheques::ExcluirCancelar(qint64 id, const QString& operacao, const QString& log) {
    aviso_.clear();
    recusa_.clear();
    falha_ = nullptr;
    try {
        const QString aviso = db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            // What the writers undid beyond the cheque (a paid commission) is told too, read
            // once they have run: the two operands of + are not sequenced.
            const QString desfeito = desfaz(id, operacao, t.connection());
            const QString texto = QString(desfeito + core::Anotacoes(t.connection())).trimmed();
            // Comes after desfaz, so an operation that was refused or failed there is not logged
            // as done. An empty `log` writes no entry.
            if (!log.isEmpty()) GeraLog(log);
            return texto;
        });
        // Assigned only once transact has returned, so an operation that did not go through leaves
        // no notice behind.
        aviso_ = aviso;
        return true;
    } catch (const core::Recusa& r) {
        recusa_ = r.texto();  // the caller tells the clerk: a refusal, not a failure
        return false;
    } catch (const std::exception&) {
        // Kept for the caller, which tells it and logs its cause (core::ExibeFalha).
        falha_ = std::current_exception();
        return false;
    }
}

// Operation and id are set before the form is shown, since it starts from them. CalculaTotais then
// moves the list to its first row, which is why the cheque is located last. With id 0 there is no
// cheque to return to.
void TfManutCheques::abreDados(const QString& operacao, qint64 id) {
    dados->Operacao = operacao;
    dados->IDCheque = id;
    dados->showModal();
    CalculaTotais();
    if (id != 0) lista_.locate(definicao().chave.texto().toUpper(), id);
}

// Key 0 stands for no row selected. `id` is written in either case and is only usable when the
// result is true.
bool TfManutCheques::selecionado(const QString& semLinha, qint64& id) const {
    id = chaveAtual();
    if (id != 0) return true;
    ExibeMensagem(semLinha);
    return false;
}

// Builds the place that goes with a message, for example "Cancelar, código 15". A null `codigo`
// means the code of the current row. After a new query that row may be another cheque, so callers
// then pass the code they read earlier.
QString TfManutCheques::onde(const QString& acao, const QString& codigo) const {
    return core::Onde(
        this,
        QStringLiteral("%1, código %2")
            .arg(acao, codigo.isNull() ? lista_.field(QStringLiteral("CODIGO")).value().toString()
                                       : codigo));
}

void TfManutCheques::ExibeRecusa(const QString& acao, const QString& texto, const QString& codigo) {
    core::ExibeRecusa(lcFinanceiro(), onde(acao, codigo), texto);
}

void TfManutCheques::exibeAviso(const QString& acao, const QString& codigo,
                                const QString& aviso) const {
    // Most operations have nothing further to tell, and an empty notice opens no box.
    if (!aviso.isEmpty()) core::ExibeNota(lcFinanceiro(), onde(acao, codigo), aviso);
}

void TfManutCheques::btnBaixarClick() {
    qint64 id = 0;
    // The order counts: permission first, then a selected cheque, which also fills `id`, then the
    // check of the row. The first one that fails ends the click, and the later ones are not run.
    if (!TemPermissao(permissao_ + QStringLiteral(".04"), true) ||
        !selecionado(texto("É necessário selecionar o cheque %1 que deseja baixar."), id) ||
        !confereLinha("situacao"))
        return;
    QString r = cheque::RecusaSituacao(
        cheque::Acao::Baixar,
        lista_.field(QStringLiteral("SITUACAO")).value().toString().trimmed());
    // The kind's own check is consulted only when the situation already allows a clearing, so the
    // clerk gets one reason and not two.
    if (r.isEmpty()) r = recusaBaixa(id);
    if (!r.isEmpty()) {
        ExibeRecusa(QStringLiteral("Baixar"), r);
        return;
    }
    abreDados(QStringLiteral("Baixar"), id);
}

// Goes from the checks through the question to the write, then refreshes the list, and only then
// reports. Whatever the result, the messages appear over a list that has already been read again.
void TfManutCheques::btnCancelarClick() {
    qint64 id = 0;
    if (!TemPermissao(permissao_ + QStringLiteral(".05"), true) ||
        !selecionado(texto("É necessário selecionar o cheque %1 que deseja cancelar."), id))
        return;
    // A cancel that would be refused is refused before it is asked for.
    if (const QString r = recusaCancelar(id); !r.isEmpty()) {
        ExibeRecusa(QStringLiteral("Cancelar"), r);
        return;
    }
    // A cancel that writes a value off says so before it is made.
    const QString antes = avisoCancelar(id);
    if (PerguntaSimNao(core::Frases({antes, QStringLiteral("Deseja realmente cancelar esse "
                                                           "cheque ?")})) != ui::mrYes)
        return;
    // Read before the write, because the refreshed list may no longer hold the cheque: once
    // cancelled it drops out of a filter that shows only open ones.
    const QString codigo = lista_.field(QStringLiteral("CODIGO")).value().toString();
    // The log text, fimLog_ included, is put together before desfaz runs. A hook that adds to
    // fimLog_ has to do so earlier, in recusaCancelar or avisoCancelar.
    const bool cancelou = ExcluirCancelar(id, QStringLiteral("Cancelar"),
                                          texto("Cheque %1 cancelado, código:") + codigo + fimLog_);
    // Done or refused, the row and the totals as the database now has them.
    if (cancelou)
        repeteConsulta();
    else
        releAposFalha();
    if (!cancelou) {
        // A refusal is shown with its own reason and ends here. What remains is a failure, for
        // which falha_ holds the exception.
        if (!recusa_.isEmpty()) {
            ExibeRecusa(QStringLiteral("Cancelar"), recusa_, codigo);
            return;
        }
        // Throwing the kept exception again is the way to get at the object itself, which
        // ExibeFalha needs for the cause.
        try {
            std::rethrow_exception(falha_);
        } catch (const std::exception& e) {
            core::ExibeFalha(lcFinanceiro(), onde(QStringLiteral("Cancelar"), codigo),
                             texto("Não foi possível cancelar o cheque %1."), e);
        }
        return;
    }
    ExibeMensagem(texto("Cheque %1 cancelado com sucesso."));
    exibeAviso(QStringLiteral("Cancelar"), codigo, aviso_);
}

// Marks the cheque as returned without asking for confirmation. It runs its own transaction
// instead of ExcluirCancelar, so refusal and failure are told directly in the handlers.
void TfManutCheques::btnChequeVoltouClick() {
    qint64 id = 0;
    if (!TemPermissao(permissao_ + QStringLiteral(".07"), true) ||
        !selecionado(
            QStringLiteral("É necessário selecionar o cheque que deseja alterar a situação para "
                           "voltou."),
            id) ||
        !confereLinha("situacao"))
        return;
    const QString r = cheque::RecusaSituacao(
        cheque::Acao::Voltou,
        lista_.field(QStringLiteral("SITUACAO")).value().toString().trimmed());
    if (!r.isEmpty()) {
        ExibeRecusa(QStringLiteral("Cheque Voltou"), r);
        return;
    }
    // Kept for the messages below, since by then the list has been read again and may stand on
    // another row.
    const QString codigo = lista_.field(QStringLiteral("CODIGO")).value().toString();
    const QString acao = QStringLiteral("Cheque Voltou");
    QString aviso;
    try {
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            // Kept as a statement of its own so that the notes on the next line are read after
            // voltou has made them.
            const QString feito = voltou(id, t.connection());
            aviso = QString(feito + core::Anotacoes(t.connection())).trimmed();
        });
    } catch (const core::Recusa& recusa) {
        // Changed on another workstation meanwhile: the list shows what it now is.
        releAposFalha();
        ExibeRecusa(acao, recusa.texto(), codigo);
        return;
    } catch (const std::exception& e) {
        releAposFalha();
        core::ExibeFalha(
            lcFinanceiro(), onde(acao, codigo),
            QStringLiteral("Não foi possível alterar a situação do cheque, tente novamente."), e,
            core::Caixa::Aviso);
        return;
    }
    // Queried before the success message, so the list behind the box already shows the new
    // situation.
    repeteConsulta();
    ExibeMensagem(QStringLiteral("Cheque colocado na situação \"Voltou\" com sucesso."));
    exibeAviso(acao, codigo, aviso);
}

/*
 * Runs the list window of one document kind: the base class brings the period panel, the grid and
 * the standard buttons, and the declaration brings the register, the permissions, the wording and
 * the hooks. A click on one of the five added buttons first passes through escolhida, which
 * settles the permission and the row, and then goes to the entry form or to a hook, after which
 * the rows are read again. The hooks and the print function are held by pointer and looked at on
 * showing and on each click, so they may be filled in after the window is built.
 */
#include "documents/ListaDocumento.h"

#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/EditZk.h"
#include "documents/DadosDocumento.h"
#include "documents/Linhas.h"
#include "documents/uSatelites.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"

// The named edits are only aliases into the first line of the period panel, so the definition must
// give it at least one line. The declaration is copied, but the definition, dataset, hooks and
// print function it points to stay the caller's and must outlive the window.
TfManutDocumento::TfManutDocumento(const Declaracao& d, TfDadosDocumento* dados, QWidget* parent)
    : cadastro::TfManutCadastro(*d.definicao, d.lista, nullptr, parent),
      edDataInicial(periodo->linhas.front().inicial),
      edDataFinal(periodo->linhas.front().final),
      edCodCli(periodo->linhas.front().codigo),
      edNomeCli(periodo->linhas.front().nome),
      edCodigo(periodo->edBusca),
      dbgDocumentos(grid),
      dadosDocumento(dados),
      d_(d) {
    setObjectName(d_.nomeObjeto);
    dbgDocumentos->setObjectName(d_.nomeGrade);
    dbgDocumentos->setStriped(true);
    if (!d_.campoTotal.isEmpty()) documento::MarcaTotalAcima(*dbgDocumentos, d_.campoTotal);
    // The list takes ownership of the entry form. Qt::Window is passed along because a widget with
    // a parent would otherwise be embedded in the list instead of opening as a window.
    dados->setParent(this, dados->windowFlags() | Qt::Window);
    cadastro::PreparaLista(*d_.definicao, *d_.lista);

    btnContinuar = adicionaBotao("btnContinuar", QStringLiteral("Continuar"));
    btnCancelar = adicionaBotao("btnCancelar", QStringLiteral("Cancelar"));
    btnImprimir = adicionaBotao("btnImprimir", QStringLiteral("Imprimir"));
    btnDuplicar = adicionaBotao("btnDuplicar", QStringLiteral("Duplicar"));
    btnAlterarCodigo = adicionaBotao("btnAlterarCodigo", QStringLiteral("Alterar Código"));
    ordenaBotoes({btnNovo, btnContinuar, btnConsultar, btnCancelar, btnExcluir, btnImprimir,
                  btnDuplicar, btnAlterarCodigo});
    resize(1000, 600);

    connect(btnContinuar, &QPushButton::clicked, this, [this] { btnContinuarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnDuplicar, &QPushButton::clicked, this, [this] { btnDuplicarClick(); });
    connect(btnAlterarCodigo, &QPushButton::clicked, this, [this] { btnAlterarCodigoClick(); });
    // Checked as the window is about to show, when the hooks may have been set since construction.
    // An empty std::function counts as no screen; printing needs both the pointer and the function
    // behind it.
    ganchosTela.antesDeMostrar = [this] {
        const Ganchos& g = *d_.ganchos;
        const struct {
            TBitBtnZk* botao;
            bool disponivel;
            const QString& motivo;
        } semTela[] = {{btnCancelar, bool(g.cancela), d_.semCancela},
                       {btnImprimir, d_.imprime && bool(*d_.imprime), d_.semImprime},
                       {btnDuplicar, bool(g.duplica), d_.semDuplica},
                       {btnAlterarCodigo, bool(g.alteraCodigo), d_.semAlteraCodigo}};
        for (const auto& b : semTela) b.botao->setDisponivel(b.disponivel, b.motivo);
    };
    ganchosTela.aposMostrar = [this] { edDataInicial->setFocus(); };
    connect(this, &TfManutCadastro::excluido, this, [this] { repeteConsulta(); });
    // Any mode other than Consultar opens the form with the kind's own word for a new document.
    ganchosTela.mostraEntrada = [this](cadastro::ModoEntrada modoEntrada, qint64 id) {
        abre(modoEntrada == cadastro::ModoEntrada::Consultar ? QStringLiteral("Consultar")
                                                             : d_.operacaoNova,
             id);
    };
}

// The lambdas keep the function pointer and not its result, and copy aposCancelar, so they stay
// valid after this returns. What they pass on holds the list by reference, so the list must still
// exist when a satellite calls back.
TfManutDocumento::Ganchos TfManutDocumento::GanchosDe(
    const documento::Satelites& (*satelites)(),
    std::function<void(TfManutDocumento&)> aposCancelar) {
    return {.cancela =
                [satelites, aposCancelar](TfManutDocumento& l, qint64) {
                    std::function<void()> depois;
                    if (aposCancelar) depois = [&l, aposCancelar] { aposCancelar(l); };
                    documento::AbreCancelamento(satelites(), &l, std::move(depois));
                },
            .duplica =
                [satelites](TfManutDocumento& l, qint64 id) {
                    documento::AbreDuplicar(satelites(), &l, id, [&l] { l.Filtrar(QString()); });
                },
            .alteraCodigo =
                [satelites](TfManutDocumento& l, qint64 id, const QString& codigo) {
                    documento::AbreAlteraCodigo(satelites(), &l, id, codigo,
                                                [&l] { l.Filtrar(QString()); });
                }};
}

// i counts from 0 in the order of the panel's boxes and is not checked against their number.
TCheckBoxZk* TfManutDocumento::caixa(int i) const {
    return periodo->caixas[size_t(i)];
}

// Trimmed because a fixed-width column can come padded, and the callers compare with a single
// letter. It reads the row in memory, so the handlers call it after escolhida has checked that
// row.
QString TfManutDocumento::situacaoAtual() const {
    return d_.lista->field(QStringLiteral("SITUACAO")).asString().trimmed();
}

// Any text that is not one of the quick searches, the empty one included, falls to 0, the ordinary
// filter; the hooks rely on this when they pass QString().
void TfManutDocumento::Filtrar(const QString& TipoFiltro) {
    // The second quick search, where a kind declares one, is "BuscaRapidaCampo".
    if (TipoFiltro == QLatin1String("BuscaRapidaCampo"))
        return filtra(cadastro::PainelPeriodo::kBusca - 1);
    filtra(TipoFiltro == QLatin1String("BuscaRapida") ||
                   TipoFiltro == QLatin1String("BuscaRapidaCodigo")
               ? cadastro::PainelPeriodo::kBusca
               : 0);
}

// The permission comes before the row, so a user without it is not asked to select one. With no
// row the message is shown and the 0 already in id is what returns.
qint64 TfManutDocumento::escolhida(const QString& acao, const QString& semLinha) {
    if (!TemPermissao(d_.permissao + acao, true)) return 0;
    const qint64 id = chaveAtual();
    if (id == 0) ExibeMensagem(semLinha);
    // The state the refusals below go by, as another workstation may have left it.
    else if (!confereLinha("situacao"))
        return 0;
    return id;
}

// The key and the mode go in before the form shows. The list is read again however the form was
// left.
void TfManutDocumento::abre(const QString& operacao, qint64 id) {
    dadosDocumento->IdDocumento = id;
    dadosDocumento->Operacao = operacao;
    dadosDocumento->showModal();
    repeteConsulta();
}

// The converted state is tested first to get its own message; any other letter than A is then
// refused with the cancelled one.
void TfManutDocumento::btnContinuarClick() {
    const qint64 id = escolhida(QStringLiteral(".02"), d_.selecioneContinuar);
    if (id == 0) return;
    const QString situacao = situacaoAtual();
    if (situacao == d_.letraTransformado) return ExibeMensagem(d_.transformado);
    if (situacao != QLatin1String("A")) return ExibeMensagem(d_.cancelado);
    abre(QStringLiteral("Continuar"), id);
}

// Only an already cancelled document is stopped here; any other state goes on to the hook.
void TfManutDocumento::btnCancelarClick() {
    const qint64 id = escolhida(QStringLiteral(".04"), d_.selecioneCancelar);
    if (id == 0) return;
    if (situacaoAtual() == QLatin1String("C")) return ExibeMensagem(d_.jaCancelado);
    if (d_.ganchos->cancela) d_.ganchos->cancela(*this, id);
    repeteConsulta();
}

void TfManutDocumento::btnImprimirClick() {
    const qint64 id = escolhida(QStringLiteral(".06"), d_.selecioneImprimir);
    if (id == 0) return;
    if (!d_.impressoCancelado.isEmpty() && situacaoAtual() == QLatin1String("C"))
        return ExibeMensagem(d_.impressoCancelado);
    if (d_.imprime && *d_.imprime) (*d_.imprime)(id);
    repeteConsulta();
}

// No state is refused, so a cancelled document can be duplicated too. Unlike the handlers above,
// this one and the next read the list again even when escolhida returned 0.
void TfManutDocumento::btnDuplicarClick() {
    const qint64 id = escolhida(QStringLiteral(".07"), d_.selecioneDuplicar);
    if (id != 0 && d_.ganchos->duplica) d_.ganchos->duplica(*this, id);
    repeteConsulta();
}

void TfManutDocumento::btnAlterarCodigoClick() {
    const qint64 id = escolhida(d_.acaoAlteraCodigo, d_.selecioneAlterarCodigo);
    if (id != 0 && d_.ganchos->alteraCodigo)
        d_.ganchos->alteraCodigo(*this, id, d_.lista->field(QStringLiteral("CODIGO")).asString());
    repeteConsulta();
}

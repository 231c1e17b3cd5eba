/*
 * Records, shows, lists and deletes payments to sellers and employees. The list screen runs on a
 * declarative definition, and its hook opens one reused entry form, setting Operacao and the key
 * first so that formShow can prepare either a new entry or a read-only view. A save validates the
 * fields, asks for the account or cheque, and only then writes the payment and its money row in
 * one transaction. The form stays open for the next entry and calls aoFechar so that the list
 * behind it is read again. Viewing and the delete check both read the list's current row, so they
 * depend on it being the payment meant.
 */
#include "finance/commissions/uManutPagamentosVendedores.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/ambiente/Listas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/MemoZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "finance/Listas.h"
#include "finance/cash_bank/uSelecionaContaBancaria.h"
#include "finance/commissions/DataModulePagamentosVendedores.h"
#include "finance/commissions/uPagamentosVendedoresCheque.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Teclas.h"
#include "registers/CampoCodigo.h"

namespace {

// A seller that may not be paid, on leaving the code and at the save alike.
const QString kVendedorInativo = QStringLiteral(
    "O vendedor/funcionário está inativo, um vendedor/funcionário inativo não pode gerar "
    "pagamentos a vendedores/funcionários, motivo da inatividade: ");
const QString kVendedorBloqueado = QStringLiteral(
    "O vendedor/funcionário está bloqueado, um vendedor/funcionário bloqueado não pode gerar "
    "pagamentos a vendedores/funcionários, motivo da bloqueio: ");

// Makes an edit field with its object name. A tamanho of 0 leaves the length unlimited by this
// code, as for the seller's name, which is filled in and not typed.
TEditZk* campo(QWidget* pai, const char* nome, int tamanho) {
    auto* e = new TEditZk(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (tamanho > 0) e->setMaxLength(tamanho);
    return e;
}

// The one list shared by the screen and the entry form. Whoever reads a field through it gets the
// current row, so the position of the list matters to the callers.
db::DataSet& lista() {
    return *DmPagamentosVendedores().CdsPagamentosVendedores;
}

// The first column of a one-row look-up by the payment's key; empty when none.
QString procura(const char* sql, qint64 idPagamento) {
    // The SQL passed in must name its parameter :id_modulo, the only one bound here. Only the
    // first row returned is read.
    db::Query q(QString::fromUtf8(sql));
    q.bind(QStringLiteral("id_modulo"), idPagamento);
    q.exec();
    const QString r = q.next() ? q.value(1).toString() : QString();
    q.close();
    return r;
}

}  // namespace

// Builds the form once; whatever differs between a new entry and a consultation is left to
// formShow. The account and cheque dialogs are created here as well and reused for each payment.
TfDadosPagamentosVendedores::TfDadosPagamentosVendedores(QWidget* parent)
    : ui::FormBase(parent),
      contas(new TfSelecionaContaBancaria(this)),
      cheque(new TfPagamentosVendedoresCheque(this)) {
    setObjectName(QStringLiteral("fDadosPagamentosVendedores"));
    setTabFollowsLayout();
    // Both dialogs get this form as parent but keep the window flag; without it Qt would place
    // them inside the form as child widgets.
    for (QWidget* f : std::initializer_list<QWidget*>{contas, cheque})
        f->setParent(this, f->windowFlags() | Qt::Window);
    edData = campo(this, "edData", 10);
    edData->setData(true);
    edCodVen = campo(this, "edCodVen", 4);
    edCodVen->setCodigo(true);
    edNomeVen = campo(this, "edNomeVen", 0);
    edNomeVen->setReadOnly(true);
    // The name is filled from the seller's code, so neither Tab nor a click should stop on it.
    edNomeVen->setFocusPolicy(Qt::NoFocus);
    btnBVen = new TBitBtnZk(QStringLiteral("..."), this);
    btnBVen->setObjectName(QStringLiteral("btnBVen"));
    edHistorico = campo(this, "edHistorico", 80);
    ForcaCaixaAlta(edHistorico);
    edValor = campo(this, "edValor", 12);
    edValor->setMoeda(true);
    edValor->setCasaDecimal(2);
    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    cbFormaPagamento = new TComboBoxZk(this);
    cbFormaPagamento->setObjectName(QStringLiteral("cbFormaPagamento"));
    // The order is shared with two other places: consulta selects 0 for "CAI", 1 for "CON" and 2
    // otherwise, and btnGravarClick turns the index back into a code. Change the three together.
    cbFormaPagamento->addItems(
        {QStringLiteral("CAIXA"), QStringLiteral("CONTA BANCÁRIA"), QStringLiteral("CHEQUE")});
    // Blank for a new entry; in a consultation it shows the debited account or the cheque's code
    // next to the form.
    lbFormaPagamento = new QLabel(this);
    lbFormaPagamento->setObjectName(QStringLiteral("lbFormaPagamento"));
    btnGravar = new TBitBtnZk(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto* vendedor = new QHBoxLayout;
    vendedor->addWidget(edCodVen, 1);
    vendedor->addWidget(btnBVen);
    vendedor->addWidget(edNomeVen, 4);
    auto* forma = new QHBoxLayout;
    forma->addWidget(cbFormaPagamento);
    forma->addWidget(lbFormaPagamento, 1);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Data"), edData);
    campos->addRow(QStringLiteral("Vendedor/Funcionário"), vendedor);
    // This row holds a layout and not a single widget, so QFormLayout gives its label no buddy.
    // The property supplies the field name that a buddy label would otherwise provide.
    edCodVen->setProperty("NomeCampo", QStringLiteral("Vendedor/Funcionário"));
    campos->addRow(QStringLiteral("Histórico"), edHistorico);
    campos->addRow(QStringLiteral("Valor"), edValor);
    campos->addRow(QStringLiteral("Forma de Pagamento"), forma);
    campos->addRow(QStringLiteral("Observações"), edObservacoes);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lbStatus(), 1);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(campos);
    lay->addLayout(botoes);
    resize(640, 380);

    // Leaving the code runs the check for an inactive or blocked seller; the link set up next ties
    // the code to the name field and the search button.
    connect(edCodVen, &TEditZk::exited, this, &TfDadosPagamentosVendedores::edCodVenExit);
    campocodigo::Liga(campocodigo::Vendedor(), *edCodVen, edNomeVen, btnBVen, nullptr,
                      {.modulo = QStringLiteral("DadosPagamentosVendedores")});
    connect(btnGravar, &QPushButton::clicked, this, &TfDadosPagamentosVendedores::btnGravarClick);
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        // Only a session of new entries can have added rows, so closing a consultation does not
        // read the list again. The callback is optional and is tested before the call.
        if (Operacao == QLatin1String("Novo") && aoFechar) aoFechar();
        close();
    });
}

// Puts the fields back to an empty entry: today's date, zero amount, cash. It runs at each showing
// and after each committed save, so the next payment can be typed at once.
void TfDadosPagamentosVendedores::limpaCampos() {
    edData->setText(QDate::currentDate().toString(zk::FormatoData));
    for (TEditZk* e : {edCodVen, edNomeVen, edHistorico}) e->clear();
    edValor->setText(QStringLiteral("R$ 0,00"));
    edObservacoes->clear();
    cbFormaPagamento->setCurrentIndex(0);
}

// Prepares the form for the mode in Operacao, which must be set before the form is shown. Each
// property is set in both modes, because the same form is reused: a consultation would otherwise
// leave the next new entry read-only and without its Gravar button.
void TfDadosPagamentosVendedores::formShow() {
    lbFormaPagamento->clear();
    limpaCampos();
    const bool consultar = Operacao == QLatin1String("Consultar");
    btnGravar->setVisible(!consultar);
    for (TEditZk* e : {edData, edCodVen, edHistorico, edValor}) e->setReadOnly(consultar);
    edObservacoes->setReadOnly(consultar);
    btnBVen->setEnabled(!consultar);
    cbFormaPagamento->setEnabled(!consultar);
    // Returns before the key is zeroed below, since consulta needs it to look up the account or
    // the cheque.
    if (consultar) {
        consulta();
        return;
    }
    // A new payment has no key yet; one left from an earlier consultation is dropped.
    IDPagamentoVendedor = 0;
    setWindowTitle(QStringLiteral("Lançamento de Pagamento de Vendedores/Funcionários"));
    edData->setFocus();
}

// Fills the form from the list's current row without reading the payment again. Only the account
// or the cheque takes a query, made with IDPagamentoVendedor, so that key and the current row must
// belong to the same payment.
void TfDadosPagamentosVendedores::consulta() {
    setWindowTitle(QStringLiteral("Consulta de Lançamento de Pagamento a Vendedor/Funcionário"));
    db::DataSet& l = lista();
    const auto texto = [&l](const char* f) {
        return l.field(QString::fromLatin1(f)).asString().trimmed();
    };
    edData->setText(l.field(QStringLiteral("DATA")).value().toDate().toString(zk::FormatoData));
    edCodVen->setText(texto("CODIGO_VENDEDOR"));
    edNomeVen->setText(texto("NOME_VENDEDOR"));
    edHistorico->setText(texto("HISTORICO"));
    edValor->setText(report::currencyText(l.field(QStringLiteral("VALOR")).asCurrency()));
    edObservacoes->setPlainText(l.field(QStringLiteral("OBSERVACOES")).asString());
    const QString forma = texto("FORMA_PAGAMENTO");
    if (forma == QLatin1String("CAI")) {
        cbFormaPagamento->setCurrentIndex(0);
    } else if (forma == QLatin1String("CON")) {
        cbFormaPagamento->setCurrentIndex(1);
        // The account is reached through the money row that carries this payment's key. The outer
        // join still returns that row when its account is not found.
        lbFormaPagamento->setText(
            QStringLiteral("Conta Debitada:") +
            procura("SELECT l.id_lancamento_conta, c.apelido FROM lancamentos_contas l LEFT "
                    "OUTER JOIN contas c ON (l.id_conta = c.id_conta) WHERE l.id_modulo = "
                    ":id_modulo AND l.modulo = 'PAGVE'",
                    IDPagamentoVendedor));
    } else {
        // Taken for any form other than "CAI" and "CON", which for these payments means "CHE".
        cbFormaPagamento->setCurrentIndex(2);
        const QString codigo = procura(
            "SELECT id_cheque_emitido, codigo FROM cheques_emitidos WHERE id_modulo = "
            ":id_modulo AND modulo = 'PAGVE'",
            IDPagamentoVendedor);
        // A cheque that paid several commissions belongs to none of them: no code to show.
        lbFormaPagamento->setText(codigo.isEmpty() ? QString()
                                                   : QStringLiteral("Código do Cheque:") + codigo);
    }
    // The fields are read-only and Gravar is hidden, so closing is what is left to do.
    btnFechar->setFocus();
}

// Asks the shared seller look-up whether the code may be used and returns the refusal, empty when
// there is none. The name is written only if a record came back and nome is not null, so a caller
// should use it only after an empty refusal.
QString TfDadosPagamentosVendedores::recusaVendedor(qint64 codigo, QString* nome) const {
    QString recusa;
    const auto r = campocodigo::ParaUso(campocodigo::Vendedor(), QString::number(codigo),
                                        kVendedorInativo, kVendedorBloqueado, recusa);
    if (r && nome) *nome = r->value(QStringLiteral("NOME")).toString();
    return recusa;
}

// Tells the user about an inactive or blocked seller as soon as the code is left, before the rest
// is typed. It is skipped when the field is read-only, so an old payment to a seller blocked since
// can be viewed without a refusal.
void TfDadosPagamentosVendedores::edCodVenExit() {
    if (edCodVen->isReadOnly()) return;
    campocodigo::ConfereParaUso(campocodigo::Vendedor(), *edCodVen, edNomeVen, kVendedorInativo,
                                kVendedorBloqueado);
}

// Checks date, amount, description and seller in that order and stops at the first refusal. Next
// come the account or cheque dialogs, and the transaction opens only when every answer is at hand,
// so each early return leaves the database untouched.
void TfDadosPagamentosVendedores::btnGravarClick() {
    // Shows the text and moves to the field at fault; a null foco is for refusals that belong to
    // no field. It returns nothing, which is why the checks can leave this void method with
    // "return recusa(...)".
    const auto recusa = [](const QString& texto, QWidget* foco) {
        ExibeMensagem(texto);
        if (foco) foco->setFocus();
    };
    const QDate data = edData->dataDigitada();
    if (edData->text().trimmed().isEmpty() || !data.isValid())
        return recusa(QStringLiteral("O campo da data precisa ser preenchido, preencha o campo e "
                                     "tente novamente."),
                      edData);
    const db::Currency valor = core::ConverteTextoReais(edValor->text());
    // Compared with a default amount, which is zero: 0,00 and negative values are refused and 0,01
    // passes. An amount left as limpaCampos set it is therefore refused too.
    if (!(valor > db::Currency()))
        return recusa(QStringLiteral("O valor do lançamento deve ser maior que 0, preencha o "
                                     "valor do lançamento e tente novamente."),
                      edValor);
    const QString historico = edHistorico->text().trimmed();
    if (historico.isEmpty())
        return recusa(QStringLiteral("O campo do histórico ser preenchido, preencha o campo e "
                                     "tente novamente."),
                      edHistorico);
    if (edCodVen->text().trimmed().isEmpty())
        return recusa(QStringLiteral("O campo do código do vendedor/funcionário precisa ser "
                                     "preenchido. Preencha o campo e tente novamente."),
                      edCodVen);
    // Text that is not a number becomes 0 here and is then looked up as code 0.
    const qint64 codigo = edCodVen->text().trimmed().toLongLong();
    // The payment is stored under the seller's key, not the typed code; the code is kept for the
    // cheque notes and the log line. A result of -1 means that no seller has that code.
    const qint64 idVendedor = core::RetornaIdPorCodigo("vendedores", "id_vendedor", codigo);
    if (idVendedor == -1)
        return recusa(QStringLiteral("O vendedor não foi encontrado, tente novamente. Verifique "
                                     "se preencheu corretamente o campo do código do vendedor."),
                      edCodVen);
    QString nome;
    // Checked again although leaving the field already did so, because the seller's situation may
    // have changed since. The same call brings the name used in the cheque notes and the log.
    if (const QString r = recusaVendedor(codigo, &nome); !r.isEmpty()) return recusa(r, edCodVen);

    static const QString formas[] = {QStringLiteral("CAI"), QStringLiteral("CON"),
                                     QStringLiteral("CHE")};
    // An index of -1, Qt's value for no selection, is clamped to 0 and becomes "CAI"; index 2
    // gives "CHE".
    const QString forma = formas[std::clamp(cbFormaPagamento->currentIndex(), 0, 2)];
    // Stays 0 for cash and cheque and goes to Novo like that; only "CON" asks for an account.
    qint64 conta = 0;
    if (forma == QLatin1String("CON")) {
        conta = contas->Seleciona(QStringLiteral("PagamentosVendedores"));
        if (conta <= 0)
            return recusa(QStringLiteral("Nenhuma conta de bancária foi selecionada para debitar "
                                         "o valor. Tente novamente."),
                          nullptr);
    }
    const QString codigoTexto = QString::number(codigo);
    const QString falha = QStringLiteral(
        "Não foi possível gravar o lançamento de pagamentos a vendedores e funcionários. "
        "Mensagem:");
    std::optional<ChequePagamento> ch;
    if (forma == QLatin1String("CHE")) {
        // Each field is set again because the dialog is reused. Documento is cleared for the same
        // reason: this kind of payment has no document, and an old one must not reach the new
        // cheque.
        cheque->Modulo = QStringLiteral("PAGVE");
        cheque->Data = data;
        cheque->Documento.clear();
        cheque->Valor = valor;
        cheque->Observacoes = QStringLiteral("Vendedor/Funcionário:") + codigoTexto +
                              QLatin1Char('/') + nome +
                              QStringLiteral("\r\nPagamento a Vendedor/Funcionário:") + historico;
        cheque->showModal();
        // A cheque payment is not recorded without its cheque. Nothing has been written yet, so a
        // refusal is enough, and the typed fields stay for another try.
        if (!cheque->Cheque)
            return recusa(
                core::Frases({falha, QStringLiteral("Os dados do cheque emitido não foram "
                                                    "preenchidos. Para pagar um "
                                                    "vendedor/funcionário com cheque é "
                                                    "necessário que os dados do cheque emitido "
                                                    "sejam preenchidos.")}),
                nullptr);
        ch = cheque->Cheque;
    }
    try {
        // The payment goes first because the cheque needs its key: Novo returns id, and
        // GravaCheque ties the cheque to it. For "CHE" Novo writes no money row, so the second
        // call completes the payment. Both throw on failure and use the transaction's connection,
        // so a refused cheque code takes the payment back as well.
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            // Module "PAGVE" with key 0 marks a payment entered by hand; one made by a commission
            // carries "COMIS" and the commission's key. The notes are put in capitals here.
            const qint64 id = TdmPagamentosVendedores::Novo(
                data, idVendedor, historico, valor, edObservacoes->toPlainText().toUpper(),
                QStringLiteral("PAGVE"), 0, forma, conta, t.connection());
            if (ch) TdmPagamentosVendedores::GravaCheque(*ch, {id}, t.connection());
            // Comes after both writes, so a write that throws never gets as far as the log line.
            GeraLog(QStringLiteral("Novo lançamento de pag.vend./func., vend./func.:") +
                    codigoTexto + QLatin1Char('/') + nome + QStringLiteral(", histórico:") +
                    historico);
        });
    } catch (const std::exception& e) {
        // The list is read again before the failure is told. The fields are not cleared, so the
        // user can correct the entry and save again without retyping it.
        core::RegistraFalha(lcFinanceiro(), falha, e);
        if (aoFechar) aoFechar();
        return recusa(core::Frases({falha, core::CausaFalha(e)}), nullptr);
    }
    // Told only once it is committed.
    mostraStatus(QStringLiteral("Lançamento gravado com sucesso."), 5000);
    // The form stays open for the next payment. The list behind it is not read again here; that
    // happens when Fechar calls aoFechar.
    limpaCampos();
    edData->setFocus();
}

// Describes the payment register to the generic screen. Editing is switched off: a wrong payment
// is deleted and entered again. Names in braces in the texts, such as {HISTORICO}, match columns
// of the list, so a renamed column has to be changed there too.
const cadastro::Definicao& DefinicaoPagamentosVendedores() {
    // kSqlLista gets a trailing blank because the screen appends its WHERE clause to it, and the
    // two must not run together.
    static const cadastro::Definicao d{
        .tabela = "pagamentos_vendedores",
        .chave = "id_pagamento_vendedor",
        .consulta = TdmPagamentosVendedores::kSqlLista + QLatin1Char(' '),
        .colunas = {{QStringLiteral("DATA"), {}, 90},
                    {QStringLiteral("CODIGO_VENDEDOR"), {}, 80},
                    {QStringLiteral("NOME_VENDEDOR"), {}, 240},
                    {QStringLiteral("HISTORICO"), {}, 320},
                    {QStringLiteral("VALOR"), {}, 100}},
        .colunaOrdemInicial = QStringLiteral("DATA"),
        .permissoes = {.novo = QStringLiteral("03.10.01"),
                       .consultar = QStringLiteral("03.10.02"),
                       .excluir = QStringLiteral("03.10.03")},
        .substantivo =
            cadastro::Substantivo{QStringLiteral("lançamento"), QStringLiteral("lançamentos"),
                                  cadastro::Estilo::Movimento},
        .textos =
            {
                .tituloLista = QStringLiteral("Pagamentos a Vendedores/Funcionários"),
                .confirmaExclusao = QStringLiteral("Deseja excluir esse lançamento ?"),
                .falhaExcluir = QStringLiteral("Erro ao excluir o lançamento, mensagem:{erro}"),
                .logExcluido = QStringLiteral(
                    "Pag.vend./func. excluído, vend./func.:{CODIGO_VENDEDOR}/{NOME_VENDEDOR},"
                    "histórico:{HISTORICO}."),
            },
        .ganchos = {
            // A commission's payment goes only with its commission.
            .recusaExcluir = [](qint64) -> std::optional<QString> {
                // Reads the module from the current row and ignores the key it is given, so the
                // payment to delete must be the current one. Returning nullopt means there is no
                // objection.
                if (lista().field(QStringLiteral("MODULO")).asString().trimmed() !=
                    QLatin1String("COMIS"))
                    return std::nullopt;
                // Deleting such a payment here would leave its commission marked as paid with no
                // payment behind it. Deleting the commission undoes both.
                return QStringLiteral(
                    "Esse lançamento está vinculado a uma comissão de vendedores, para "
                    "excluir esse lançamento exclua a comissão de vendedor/funcionário "
                    "vinculado a esse lançamento de pagamento a "
                    "vendedores/funcionários)");
            },
            .exclui = [](qint64 id, db::Connection& c) { TdmPagamentosVendedores::Excluir(id, c); },
        },
        .periodo =
            cadastro::Periodo{
                .coluna = QStringLiteral("pag.data"),
                .diasAtras = 30,
                .linhas = {cadastro::LinhaPeriodo{
                    .codigo =
                        finance::FiltroVendedor(QStringLiteral("pag.id_vendedor"),
                                                QStringLiteral("ManutPagamentosVendedores"))}},
                .primeiroAcesso = &AmbienteListas::AMB_PagamentosVendedores_PrimeiroAcessoManut,
            },
        .lista = {.temAlterar = false, .temConsultar = true, .recarregaAposFalha = true},
    };
    return d;
}

// Joins the generic list to the entry form: the base gets the definition and the shared data set,
// and the hooks set below decide how an entry opens and whether a receipt can be printed.
TfManutPagamentosVendedores::TfManutPagamentosVendedores(QWidget* parent)
    : cadastro::TfManutCadastro(DefinicaoPagamentosVendedores(),
                                DmPagamentosVendedores().CdsPagamentosVendedores, nullptr, parent),
      dados(new TfDadosPagamentosVendedores(this)) {
    setObjectName(QStringLiteral("fManutPagamentosVendedores"));
    grid->setObjectName(QStringLiteral("dbgPagamentosVendedores"));
    grid->setStriped(true);
    dados->setParent(this, dados->windowFlags() | Qt::Window);
    // Lets the form ask for a fresh list without knowing this screen. It is called by Fechar after
    // new entries and by a failed save.
    dados->aoFechar = [this] { repeteConsulta(); };
    btnRecibo = adicionaBotao("btnRecibo", QStringLiteral("Imprimir Recibo"));
    connect(btnRecibo, &QPushButton::clicked, this, [this] { btnReciboClick(); });
    resize(1000, 580);
    // Decided at each showing and not once in the constructor, because the printing function may
    // be set after this screen was built.
    ganchosTela.antesDeMostrar = [this] {
        btnRecibo->setDisponivel(
            bool(imprime()), QStringLiteral("A impressão do recibo ainda não está disponível."));
    };
    // Operacao and the key are set before showModal because formShow reads them as the form
    // appears. Any mode other than Consultar opens a new entry, and formShow then resets the key
    // to 0.
    ganchosTela.mostraEntrada = [this](cadastro::ModoEntrada modo, qint64 id) {
        dados->Operacao = modo == cadastro::ModoEntrada::Consultar ? QStringLiteral("Consultar")
                                                                   : QStringLiteral("Novo");
        dados->IDPagamentoVendedor = id;
        dados->showModal();
    };
}

// One printing function shared by all instances of this screen, empty until it is set. It is
// returned by reference so that it can be assigned from outside, and the local static makes sure
// it exists at the first call.
TfManutPagamentosVendedores::Impressao& TfManutPagamentosVendedores::imprime() {
    static Impressao f;
    return f;
}

// Checks the permission, then that a row is selected, and hands only the payment's key to the
// printing function.
void TfManutPagamentosVendedores::btnReciboClick() {
    if (!TemPermissao(QStringLiteral("03.10.04"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(
            QStringLiteral("É necessário selecionar o lançamento que deseja imprimir o recibo."));
        return;
    }
    // Tested here as well, although the button is made unavailable while no function is set, so
    // that an empty one is not called.
    if (imprime()) imprime()(id);
}

/*
 * Lists the receipts given to customers over a period, and enters, shows, deletes and prints them.
 * The definition drives the generic list screen, which opens a single entry form kept for the life
 * of the list, in one of two modes: a new receipt or the consultation of the current row. A new
 * receipt is checked field by field, then written in a transaction that settles its final code.
 * The form tells the list to query again through aoAlterar. Printing goes through a replaceable
 * function that both this list and the receivables screen call.
 */
#include "finance/receivables/uManutRecibosClientes.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/Recusa.h"
#include "core/ambiente/Listas.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/MemoZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "finance/receivables/DataModuleRecibosClientes.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Teclas.h"
#include "registers/CampoCodigo.h"
#include "registers/Clientes.h"

namespace {

// Given to the customer field as its modulo when the entry form is wired.
const QString kContexto = QStringLiteral("DadosRecibosClientes");

// The list and the entry form share this dataset: a consultation shows whatever row is current
// here.
db::DataSet& lista() {
    return *DmRecibosClientes().CdsRecibosClientes;
}

TEditZk* edit(QWidget* dono, const char* nome, int tamanho) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    return e;
}

// The validator accepts from none up to tamanho digits: with 6, "123456" passes and a seventh
// digit or a letter does not. Empty is accepted so that the field can be cleared, which is why the
// code below tests for it. At most nine digits are asked for, so toLongLong cannot overflow. The
// field owns the validator.
TEditZk* digitos(QWidget* dono, const char* nome, int tamanho) {
    auto* e = edit(dono, nome, tamanho);
    e->setCodigo(true);
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(tamanho)), e));
    return e;
}

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}

}  // namespace

const cadastro::Definicao& DefinicaoRecibosClientes() {
    // Built once and shared. The period column and the customer condition both use the prefix rec,
    // so they depend on the alias in ConsultaLista(). There is no change operation: a receipt can
    // be entered, consulted or deleted, and the form follows the same rule.
    static const cadastro::Definicao d{
        .tabela = "recibos_clientes",
        .chave = "id_recibo_cliente",
        .consulta = TdmRecibosClientes::ConsultaLista(),
        .colunas = {{QStringLiteral("CODIGO"), {}, 70},
                    {QStringLiteral("DATA"), {}, 90},
                    {QStringLiteral("DESCRICAO"), {}, 420},
                    {QStringLiteral("VALOR"), {}, 110},
                    {QStringLiteral("CODIGO_CLIENTE"), {}, 80},
                    {QStringLiteral("NOME_CLIENTE"), {}, 260}},
        .colunaOrdemInicial = QStringLiteral("CODIGO"),
        .permissoes = {.novo = QStringLiteral("03.13.01"),
                       .consultar = QStringLiteral("03.13.02"),
                       .excluir = QStringLiteral("03.13.03")},
        .substantivo = cadastro::Substantivo{QStringLiteral("recibo"), QStringLiteral("recibos"),
                                             cadastro::Estilo::Movimento},
        .textos =
            {
                .tituloLista = QStringLiteral("Recibos para Clientes"),
                .confirmaExclusao = QStringLiteral("Deseja excluir esse recibo ?"),
                .falhaExcluir = QStringLiteral("Erro ao excluir o recibo, mensagem:{erro}"),
                .logExcluido = QStringLiteral("Recibo excluído, cód.:{CODIGO}, cliente:"
                                              "{CODIGO_CLIENTE}/{NOME_CLIENTE}, descrição:"
                                              "{DESCRICAO}."),
            },
        // The instalment, service order or money rows it came from stay as they are.
        .ganchos = {.exclui =
                        [](qint64 id, db::Connection& c) {
                            // Excluir reports failure by returning false; the exception turns that
                            // into a failure the caller cannot miss and gives it a text for the
                            // user.
                            if (!TdmRecibosClientes::Excluir(id, c))
                                throw core::Recusa(
                                    QStringLiteral("Não foi possível excluir o recibo."));
                        }},
        .periodo =
            cadastro::Periodo{
                .coluna = QStringLiteral("rec.data"),
                .diasAtras = 30,
                .linhas = {cadastro::LinhaPeriodo{
                    .codigo = FiltroCliente(QStringLiteral("rec.id_cliente = :id_cliente"),
                                            QStringLiteral("ManutRecibosClientes"))}},
                .primeiroAcesso = &AmbienteListas::AMB_RecibosClientes_PrimeiroAcessoManut,
            },
        .lista = {.temAlterar = false, .temConsultar = true, .recarregaAposFalha = true},
    };
    return d;
}

// ---- The list.

TfManutRecibosClientes::Impressao& TfManutRecibosClientes::imprime() {
    // One function for the whole program, returned by reference so that another module can assign
    // it. Until then it is empty, and calling it would fail, so test it first as the callers do.
    static Impressao f;
    return f;
}

// The edit and button members are second names for widgets of the first period line, which the
// base class has already built by then. They need the definition to keep at least one line, and
// that line to have its customer filter.
TfManutRecibosClientes::TfManutRecibosClientes(QWidget* parent)
    : cadastro::TfManutCadastro(DefinicaoRecibosClientes(), DmRecibosClientes().CdsRecibosClientes,
                                nullptr, parent),
      edDataInicial(periodo->linhas[0].inicial),
      edDataFinal(periodo->linhas[0].final),
      edCodCli(periodo->linhas[0].codigo),
      edNomeCli(periodo->linhas[0].nome),
      btnBCli(periodo->linhas[0].busca),
      dbgRecibosClientes(grid),
      dados(new TfDadosRecibosClientes(this)) {
    setObjectName(QStringLiteral("fManutRecibosClientes"));
    grid->setObjectName(QStringLiteral("dbgRecibosClientes"));
    grid->setStriped(true);
    // Gives the form the list as its parent while adding Qt::Window to its flags, so it opens as a
    // window of its own and not inside the list. The list still owns and destroys it.
    dados->setParent(this, dados->windowFlags() | Qt::Window);
    // Called by the form when a new entry is closed and after a failed save, to bring the rows up
    // to date.
    dados->aoAlterar = [this] { repeteConsulta(); };
    btnRecibo = adicionaBotao("btnRecibo", QStringLiteral("Imprimir Recibo"));
    resize(1080, 560);
    connect(btnRecibo, &QPushButton::clicked, this, [this] { btnReciboClick(); });
    // Tested at each showing and not in the constructor, since the printing function may be
    // assigned after this screen is built.
    ganchosTela.antesDeMostrar = [this] {
        btnRecibo->setDisponivel(
            bool(imprime()), QStringLiteral("A impressão do recibo ainda não está disponível."));
    };
    ganchosTela.aposMostrar = [this] { edDataInicial->setFocus(); };
    // Mode and id are set before showModal because formShow depends on the mode to choose between
    // an empty entry and the current receipt.
    ganchosTela.mostraEntrada = [this](cadastro::ModoEntrada modoEntrada, qint64 id) {
        dados->Operacao = dominio::texto(modoEntrada);
        dados->IDReciboCliente = id;
        dados->showModal();
    };
}

void TfManutRecibosClientes::btnReciboClick() {
    if (!TemPermissao(QStringLiteral("03.13.04"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(QStringLiteral("É necessário selecionar o recibo que deseja imprimir."));
        return;
    }
    // Guarded even though the button depends on the same test, because calling an empty function
    // would throw.
    if (imprime()) imprime()(id);
}

// ---- The entry form.

TfDadosRecibosClientes::TfDadosRecibosClientes(QWidget* parent) : ui::FormBase(parent) {
    // The widgets are created first, then placed in the layouts, and wired last, when all the
    // pointers that the wiring uses are set.
    setObjectName(QStringLiteral("fDadosRecibosClientes"));
    edCodigo = digitos(this, "edCodigo", 9);
    edData = edit(this, "edData", 10);
    edData->setData(true);
    edCodCli = digitos(this, "edCodCli", 6);
    edNomeCli = edit(this, "edNomeCli", 60);
    // The name comes from the customer code and is not typed. It can still be clicked to select
    // and copy the text, but the Tab key passes over it.
    edNomeCli->setReadOnly(true);
    edNomeCli->setFocusPolicy(Qt::ClickFocus);
    edDescricao = new TMemoZk(this);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    ForcaCaixaAlta(edDescricao);
    edValor = edit(this, "edValor", 16);
    edValor->setNumero(true);
    edValor->setMoeda(true);
    edValor->setCasaDecimal(2);
    edValor->setAlignment(Qt::AlignRight);
    btnBCli = botao(this, "btnBCli", QStringLiteral("..."));
    btnNCli = botao(this, "btnNCli", QStringLiteral("+"));
    for (TBitBtnZk* b : {btnBCli, btnNCli}) b->setFixedWidth(28);
    btnGravar = botao(this, "btnGravar", QStringLiteral("Gravar"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);

    // Captions take the even rows and their fields the odd rows below them. The description spans
    // both columns, and only the second column grows with the window.
    auto* g = new QGridLayout;
    // The caption names the field below it in its refusals.
    const auto rotulo = [&](const char* texto, int linha, int coluna, QWidget* campo = nullptr) {
        auto* l = new QLabel(QString::fromUtf8(texto), this);
        // The customer name passes no field here, as no refusal is about it.
        l->setBuddy(campo);
        g->addWidget(l, linha, coluna);
    };
    rotulo("Código", 0, 0, edCodigo);
    rotulo("Data", 0, 1, edData);
    edData->setFixedWidth(110);
    for (TEditZk* e : {edCodigo, edCodCli, edValor}) e->setFixedWidth(130);
    g->addWidget(edCodigo, 1, 0);
    g->addWidget(edData, 1, 1, Qt::AlignLeft);
    rotulo("Cód.Cliente", 2, 0, edCodCli);
    rotulo("Nome/Razão Social do Cliente", 2, 1);
    g->addWidget(edCodCli, 3, 0);
    auto* cliente = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{edNomeCli, btnBCli, btnNCli})
        cliente->addWidget(w);
    g->addLayout(cliente, 3, 1);
    rotulo("Descrição", 4, 0, edDescricao);
    g->addWidget(edDescricao, 5, 0, 1, 2);
    rotulo("Valor", 6, 0, edValor);
    g->addWidget(edValor, 7, 0);
    g->setColumnStretch(1, 1);
    auto* b = new QHBoxLayout;
    b->addWidget(lbStatus(), 1);
    b->addWidget(btnGravar);
    b->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g, 1);
    v->addLayout(b);
    resize(620, 380);

    campocodigo::Liga(campocodigo::Cliente(), *edCodCli, edNomeCli, btnBCli, btnNCli,
                      {.modulo = kContexto});
    // Checks the code on leaving the field, so a duplicate shows up before the rest is typed.
    // Saving settles it again.
    connect(edCodigo, &TEditZk::exited, this, [this] { edCodigoExit(); });
    connect(edCodCli, &TEditZk::exited, this, [this] {
        // A receipt shown keeps its customer.
        if (novo())
            campocodigo::Confere(campocodigo::Cliente(), *edCodCli, edNomeCli,
                                 QStringLiteral("Nenhum cliente cadastrado com esse código."));
    });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    // Several receipts can be saved in one opening, so the list is queried once, at closing. A
    // consultation changes nothing and skips the query.
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        if (novo() && aoAlterar) aoAlterar();
        close();
    });
}

// Leaves the code alone: callers fill it themselves afterwards. The amount goes back to zero,
// which btnGravarClick refuses, so a new amount has to be typed for each receipt.
void TfDadosRecibosClientes::limpa() {
    edData->setText(QDate::currentDate().toString(zk::FormatoData));
    for (TEditZk* e : {edCodCli, edNomeCli}) e->clear();
    edDescricao->clear();
    edValor->setText(QStringLiteral("R$ 0,00"));
}

void TfDadosRecibosClientes::formShow() {
    // The same form object serves every opening, so what the last one left is cleared before the
    // mode is looked at.
    limpa();
    btnGravar->setVisible(novo());
    for (TEditZk* e : {edData, edCodCli, edValor}) e->setReadOnly(!novo());
    edDescricao->setReadOnly(!novo());
    for (TBitBtnZk* b : {btnBCli, btnNCli}) b->setEnabled(novo());
    if (novo()) {
        // Only a suggestion, as it is read outside any transaction and reserves nothing. Another
        // workstation may take the code before this receipt is saved.
        edCodigo->setText(QString::number(TdmRecibosClientes::ProximoCodigo()));
        // A new receipt has no id yet; edCodigoExit passes this 0 to the check for a code in use.
        IDReciboCliente = 0;
        setWindowTitle(QStringLiteral("Lançamento de Recibos para Clientes"));
        edCodigo->setFocus();
        return;
    }
    // The fields come from the current row of the list and not from a query by IDReciboCliente, so
    // the list must still be on the receipt chosen.
    const db::DataSet& l = lista();
    const auto campo = [&](const char* nome) {
        // Records count from 1 and rows from 0, so the third record is read at row 2.
        return l.valueAt(l.recNo() - 1, l.indexOf(QLatin1String(nome)));
    };
    edCodigo->setText(campo("CODIGO").toString());
    edData->setText(campo("DATA").toDate().toString(zk::FormatoData));
    edCodCli->setText(campo("CODIGO_CLIENTE").toString());
    edNomeCli->setText(campo("NOME_CLIENTE").toString());
    edDescricao->setPlainText(campo("DESCRICAO").toString());
    edValor->setText(report::currencyText(campo("VALOR").toCurrency()));
    setWindowTitle(QStringLiteral("Consulta de Recibo "));
}

void TfDadosRecibosClientes::edCodigoExit() {
    // An empty code is let through here, so the user can leave the field or close the form;
    // btnGravarClick is what refuses it.
    if (!novo() || edCodigo->text().trimmed().isEmpty()) return;
    if (!core::VerificaCodigoEmUso("recibos_clientes", edCodigo->text().toLongLong(),
                                   "id_recibo_cliente", IDReciboCliente))
        return;
    ExibeAviso(QStringLiteral(
        "O código digitado pertence a outro recibo já cadastrado, tente outro código."));
    // The refused code is replaced by the next one and the focus goes back, so the user can accept
    // it or type another.
    edCodigo->setText(QString::number(TdmRecibosClientes::ProximoCodigo()));
    edCodigo->setFocus();
}

// The checks run in order and the first that fails ends the save, with the focus on the field at
// fault. Nothing is written before all of them pass.
void TfDadosRecibosClientes::btnGravarClick() {
    const auto recusa = [](QWidget* foco, const char* texto) {
        ExibeMensagem(QString::fromUtf8(texto));
        if (foco) foco->setFocus();
    };
    // Date, amount and description are read once, so the values checked are the values saved. The
    // description is stored in capitals.
    const QDate data = edData->dataDigitada();
    const db::Currency valor = core::ConverteTextoReais(edValor->text());
    const QString descricao = edDescricao->toPlainText().toUpper();
    if (edCodigo->text().trimmed().isEmpty())
        return recusa(edCodigo,
                      "O campo do código precisa ser preenchido, preencha o campo e "
                      "tente novamente.");
    if (!data.isValid())
        return recusa(edData,
                      "O campo da data precisa ser preenchido, preencha o campo e tente "
                      "novamente.");
    // A negative amount is no receipt either.
    if (valor <= db::Currency())
        return recusa(edValor,
                      "O valor do lançamento deve ser maior que 0, preencha o valor do "
                      "lançamento e tente novamente.");
    // Trimming serves the test only: a description of spaces is refused, but one with text is
    // saved with its outer spaces.
    if (descricao.trimmed().isEmpty())
        return recusa(edDescricao,
                      "O campo da descrição ser preenchido, preencha o campo e "
                      "tente novamente.");
    if (edCodCli->text().trimmed().isEmpty())
        return recusa(edCodCli,
                      "O campo do código do cliente precisa ser preenchido. Preencha "
                      "o campo e tente novamente.");
    const QString codigoCliente = edCodCli->text().trimmed();
    // The receipt stores the customer's id, not the code typed, so the code is resolved again here
    // whatever the name field shows. -1 means that no customer has it.
    const qint64 idCliente =
        core::RetornaIdPorCodigo("clientes", "id_cliente", codigoCliente.toLongLong());
    if (idCliente == -1)
        return recusa(edCodCli,
                      "O cliente não foi encontrado, tente novamente. Verifique se preencheu "
                      "corretamente o campo do código do cliente.");

    // Looked up by the code being saved and used for the log entry, so the log does not depend on
    // what the form displays.
    const QString nomeCliente = TDmClientes::RetornaNomeCliente(codigoCliente.toLongLong());
    // Kept apart from codigo so that, after saving, the two can be compared and the user told of a
    // change.
    const qint64 digitado = edCodigo->text().toLongLong();
    qint64 codigo = 0;
    try {
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            // Under the receipts' lock: a code another workstation took meanwhile is replaced.
            codigo = TdmRecibosClientes::CodigoLivre(digitado, t.connection());
            // An id of zero or less means no receipt was created. Throwing leaves the transaction
            // by its failure path and skips the log entry below.
            if (TdmRecibosClientes::Novo({.codigo = codigo,
                                          .data = data,
                                          .idCliente = idCliente,
                                          .descricao = descricao,
                                          .valor = valor,
                                          .modulo = QStringLiteral("RECIB")},
                                         t.connection()) <= 0)
                throw core::Recusa(QStringLiteral("Não foi possível gerar o novo recibo."));
            GeraLog(QStringLiteral("Novo recibo para cliente codigo:") + QString::number(codigo) +
                    QStringLiteral(", cliente:") + codigoCliente + QLatin1Char('/') + nomeCliente +
                    QStringLiteral(", descrição:") + descricao);
        });
    } catch (const std::exception& e) {
        core::RegistraFalha(lcFinanceiro(), QStringLiteral("Não foi possível gravar o recibo."), e);
        // Refreshes the list behind the form. The return below comes before limpa(), so what was
        // typed stays for another try.
        if (aoAlterar) aoAlterar();
        ExibeMensagem(core::Frases(
            {QStringLiteral("Não foi possível gravar o recibo. Mensagem:"), core::CausaFalha(e)}));
        return;
    }
    mostraStatus(QStringLiteral("Recibo gravado com sucesso."), 5000);
    // If 15 was typed and another workstation saved 15 first, CodigoLivre gives a different code,
    // and the user has to learn which one the receipt really got.
    if (codigo != digitado)
        ExibeMensagem(QStringLiteral("O código digitado anteriormente estava vinculado a outro "
                                     "recibo, foi necessário gerar outro código para o recibo, o "
                                     "código:") +
                      QString::number(codigo));
    // The form stays open for the next receipt. As limpa() does not touch the code, a new
    // suggestion is set after it, and the focus goes to the date, the first field that follows the
    // code.
    limpa();
    edCodigo->setText(QString::number(TdmRecibosClientes::ProximoCodigo()));
    edData->setFocus();
}

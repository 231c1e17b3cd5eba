/*
 * Dialogs and commands that act on one consignment already shown in its entry form: change a
 * line's quantity, take goods back by barcode, add kits, turn it into a sale. Each dialog is built
 * at its first use and held in a static QPointer, then filled again by later openings. The two
 * dialog classes and the conversion follow one path: check that the consignment is open, write
 * inside db::transact, then bring the entry form up to date. Refusals, thrown as core::Recusa, are
 * told with their own text, while other exceptions are also handed to the failure log. The item
 * dataset of the data module is shared state: its current row decides which line the quantity
 * dialog works on.
 */
#include "sales/uDialogosConsignadas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/usuarios/Log.h"
#include "documents/Linhas.h"
#include "kits/uKits.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Teclas.h"
#include "sales/DataModuleVendasConsignadas.h"
#include "sales/LinhasConsignadas.h"
#include "sales/uDadosVendasConsignadas.h"
#include "settings/uConfiguracoesVendasConsignadas.h"

using db::Currency;

namespace {

// The dataset is the data module's own, not a copy, so moving its current row here moves it for
// everyone else who uses it.
db::DataSet& linhas() {
    return *DmVendasConsignadas().CdsItensVendasConsignadas;
}

// Goes through text with four decimals and then to the number of decimals set for quantities. When
// the formatter yields no value, the configured text for zero stands in, so callers get something
// to show or log either way.
QString quantidade(Currency q) {
    return zk::formataNumero(q.toString(4), zk::EstiloNumero::Numero,
                             AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade)
        .value_or(AmbDecimais().AMB_ProdutoQuantidadeZero);
}

// A read-only field also gives up the focus, so Tab goes past it to the fields that can be typed
// in.
TEditZk* edit(QWidget* dono, const char* nome, bool somenteLeitura) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(somenteLeitura);
    if (somenteLeitura) e->setFocusPolicy(Qt::NoFocus);
    return e;
}

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// The consignment is still open; otherwise the refusal, the list refreshed, the form closed.
bool aberta(TfDadosVendasConsignadas& f, const QString& recusa) {
    // The situation is asked for at each call instead of being remembered from the opening of the
    // form. Any answer other than "A", an empty one included, counts as not open.
    if (TdmVendasConsignadas::RetornaSituacao(f.IDVendaConsignada) == QLatin1String("A"))
        return true;
    ExibeMensagem(recusa);
    // The hook is optional, hence the test before the call.
    if (TfDadosVendasConsignadas::ganchos().filtrarLista)
        TfDadosVendasConsignadas::ganchos().filtrarLista();
    // This closes the entry form. A dialog standing on top of it has to close itself, which is why
    // the callers in the dialogs call close() after a false result.
    f.close();
    return false;
}

// Gives the one dialog of type T, building it when the pointer is empty. The form is its parent
// and destroys it when it goes; the QPointer then turns null by itself, so the next call builds a
// new dialog instead of using a dead one.
template <class T>
T& dialogo(QPointer<T>& d, TfDadosVendasConsignadas& f) {
    if (!d) {
        d = new T(&f);
        d->setWindowFlags(d->windowFlags() | Qt::Window);
    }
    // Set on every call and not just at creation, because the dialog's methods go through this
    // pointer to reach the code field, the grid and the situation. It must be set before the
    // dialog is shown.
    d->consignada = &f;
    return *d;
}

}  // namespace

// Builds the widgets once; the values come later, in formShow. Four of the fields just show the
// line, and edQuantNova is the one the clerk can type in.
TfAlteraQuantidadeItemVendaConsignada::TfAlteraQuantidadeItemVendaConsignada(QWidget* parent)
    : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fAlteraQuantidadeItemVendaConsignada"));
    setWindowTitle(QStringLiteral("Alteração"));
    edCodPro = edit(this, "edCodPro", true);
    edDescPro = edit(this, "edDescPro", true);
    edUnid = edit(this, "edUnid", true);
    edQuantAtual = edit(this, "edQuantAtual", true);
    edQuantNova = edit(this, "edQuantNova", false);
    documento::CampoQuantidade(*edQuantNova);
    edQuantAtual->setAlignment(Qt::AlignRight);
    btnGravar = botao(this, "btnGravar", QStringLiteral("Gravar"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);
    auto* g = new QGridLayout;
    // Each entry places a label at its row and the field one row below, so the rows used here go
    // up in twos: "Quantidade Atual" has its label in row 2 and its field in row 3. The
    // description spans columns 1 and 2, which is why the unit starts at column 3.
    const struct {
        const char* rotulo;
        TEditZk* edit;
        int linha, coluna, largura;
    } campos[] = {{"Cód.Produto", edCodPro, 0, 0, 1},
                  {"Descrição do Produto", edDescPro, 0, 1, 2},
                  {"Unid.", edUnid, 0, 3, 1},
                  {"Quantidade Atual", edQuantAtual, 2, 0, 1},
                  {"Nova Quantidade", edQuantNova, 2, 1, 1}};
    for (const auto& c : campos) {
        g->addWidget(new TLabelZk(QString::fromUtf8(c.rotulo), this), c.linha, c.coluna, 1,
                     c.largura);
        g->addWidget(c.edit, c.linha + 1, c.coluna, 1, c.largura);
    }
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(botoes);
    // The height comes from the layout, so this has to wait until the layouts are filled.
    resize(560, sizeHint().height());
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// Runs at each showing, since the dialog is reused and would otherwise keep the previous line's
// texts. The decimals are set before the texts so that both quantity fields follow the current
// setting.
void TfAlteraQuantidadeItemVendaConsignada::formShow() {
    const int casas = AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade;
    edQuantAtual->setCasaDecimal(casas);
    edQuantNova->setCasaDecimal(casas);
    db::DataSet& i = linhas();
    edCodPro->setText(i.field(QStringLiteral("CODIGO")).asString().trimmed());
    edDescPro->setText(i.field(QStringLiteral("DESCRICAO")).asString());
    edUnid->setText(i.field(QStringLiteral("UNIDADE")).asString());
    edQuantAtual->setText(quantidade(i.field(QStringLiteral("QUANTIDADE")).asCurrency()));
    edQuantNova->setText(AmbDecimais().AMB_ProdutoQuantidadeUm);
    edQuantNova->setFocus();
}

void TfAlteraQuantidadeItemVendaConsignada::btnGravarClick() {
    // A quantity that is no number is told as such, not as one below 1.
    if (!zk::camposAceitos(this)) return;
    const Currency nova = core::ConverteTextoMoeda(edQuantNova->text());
    // Currency() is zero, so both 0 and -1 are refused here and the clerk is led back to the
    // field.
    if (nova <= Currency())
        return zk::recusaCampo(edQuantNova,
                               QStringLiteral("A nova quantidade deve ser maior que 0."));
    // The comparison is between the texts as written, not between the amounts. It relies on both
    // fields having been given the same decimals in formShow.
    if (edQuantNova->text().trimmed() == edQuantAtual->text().trimmed())
        return ExibeMensagem(
            QStringLiteral("Nada para alterar, a quantidade atual é igual a nova quantidade."));
    // Asked after the field checks, so a mistyped quantity leaves the forms open. On false, aberta
    // has already told the clerk and closed the entry form, which leaves just this dialog to
    // close.
    if (!aberta(*consignada,
                QStringLiteral("Não é possível alterar esse item da venda "
                               "consignada, a venda consignada não está em aberto."))) {
        close();
        return;
    }
    // The line is taken from the dataset's current row, the same row formShow filled the fields
    // from. Nothing may move the dataset while the dialog is open, or the quantity would go to
    // another line than the one shown.
    const qint64 idLinha = linhas().field(QStringLiteral("ID_ITEM_VENDA_CONSIGNADA")).asInteger();
    // The text is put together before the transaction and handed to AlteraQuantidade along with
    // the change. The old quantity is the one shown on screen when the dialog opened.
    const QString log = QStringLiteral("Quantidade alterada da venda consignada:") +
                        consignada->edCodigo->text().trimmed() + QStringLiteral(", quant.antiga:") +
                        edQuantAtual->text() + QStringLiteral(", nova quantidade:") +
                        quantidade(nova) + QStringLiteral(", produto:") + edCodPro->text() +
                        QLatin1Char('/') + edDescPro->text();
    // The stock is checked inside, under the product's lock: what another workstation took
    // meanwhile counts.
    try {
        db::transact(db::Connection::instance(), [&] {
            consignadas::AlteraQuantidade(
                idLinha, nova, ConfiguracoesVendasConsignadas::Le().deixarVenderSemEstoque, log);
        });
    } catch (const core::Recusa& e) {
        // In both failures the dialog stays open with what was typed, so the clerk can correct the
        // quantity or try again.
        return ExibeMensagem(core::Frases(
            {QStringLiteral("Não foi possível gravar a alteração:Mensagem:"), e.texto()}));
    } catch (const std::exception& e) {
        core::RegistraFalha(lcVendas(), QStringLiteral("Não foi possível gravar a alteração"), e);
        return ExibeMensagem(
            core::Frases({QStringLiteral("Não foi possível gravar a alteração:Mensagem:"),
                          core::CausaFalha(e)}));
    }
    // Reached when the transaction has ended without an exception, so the grid is reloaded with
    // the quantity already saved.
    consignada->AtualizaGridItensVendasConsignadas();
    ExibeMensagem(QStringLiteral("Quantidade alterada com sucesso."));
    close();
}

TfExcluirItemVendaConsignadaCodBarras::TfExcluirItemVendaConsignadaCodBarras(QWidget* parent)
    : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fExcluirItemVendaConsignadaCodBarras"));
    setWindowTitle(QStringLiteral("Exclusão de Itens da Venda Consignada Via Código de Barras"));
    edCodigoBarras = edit(this, "edCodigoBarras", false);
    edCodigoBarras->setMaxLength(15);
    zk::saidaGrava(edCodigoBarras);
    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    QFont f = lbStatus->font();
    f.setBold(true);
    lbStatus->setFont(f);
    stFoco = new QLabel(this);
    stFoco->setObjectName(QStringLiteral("stFoco"));
    // A label takes no focus by default. This one must, because moving the focus to it is how the
    // Enter keys make the barcode field be left; without the policy, setFocus would do nothing.
    stFoco->setFocusPolicy(Qt::StrongFocus);
    stFoco->setFixedSize(1, 1);
    // Wipes the success text two seconds after the last removal. Starting a running timer restarts
    // it: with removals at 0 s and 1.5 s, the text goes at 3.5 s.
    Timer1 = new QTimer(this);
    Timer1->setInterval(2000);
    Timer1->setSingleShot(true);
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new TLabelZk(QStringLiteral("Código de Barras"), this));
    v->addWidget(edCodigoBarras);
    v->addWidget(lbStatus);
    v->addWidget(stFoco);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnFechar);
    v->addLayout(botoes);
    resize(480, sizeHint().height());
    // Leaving the field runs the return: a barcode read ends with Enter.
    for (int tecla : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_F4})
        ui::teclaDoCampo(*edCodigoBarras, tecla, [this] { stFoco->setFocus(); });
    stFoco->installEventFilter(this);
    connect(edCodigoBarras, &TEditZk::exited, this, [this] { edCodigoBarrasExit(); });
    connect(Timer1, &QTimer::timeout, lbStatus, &QLabel::clear);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// The dialog is reused, so a barcode or a status left from the last time is wiped before the clerk
// starts.
void TfExcluirItemVendaConsignadaCodBarras::formShow() {
    edCodigoBarras->clear();
    lbStatus->clear();
    edCodigoBarras->setFocus();
}

// A click on the focus label sends the clerk back to the barcode field, so the next scan doesn't
// land on a widget that ignores it. The event is still passed on to the base class.
bool TfExcluirItemVendaConsignadaCodBarras::eventFilter(QObject* watched, QEvent* e) {
    if (watched == stFoco && e->type() == QEvent::MouseButtonPress) edCodigoBarras->setFocus();
    return ui::FormBase::eventFilter(watched, e);
}

// Leaving the barcode removes one unit: a save of its own, done once for each time the clerk
// reads or types a barcode and leaves it, never again by a later key's check.
void TfExcluirItemVendaConsignadaCodBarras::edCodigoBarrasExit() {
    const QString barras = edCodigoBarras->text().trimmed();
    // The field is empty after a successful or refused removal, and also when nothing was scanned.
    // Leaving it then must not remove another unit.
    if (barras.isEmpty()) return;
    const QString onde = core::Onde(this, QStringLiteral("código de barras ") + barras);
    // Declared outside the transaction because the log line further down still reads the product
    // and the previous quantity from it.
    consignadas::Devolucao d;
    try {
        // The check sits inside the try, so a failure while asking for the situation is told in
        // the same way as a failed removal.
        if (!aberta(*consignada, QStringLiteral("Não é possível excluir um item dessa venda "
                                                "consignada, ela não está em aberto."))) {
            close();
            return;
        }
        // The removal and its log entry run in one transaction. An exception from either one leads
        // to the handlers below instead of the success text.
        db::transact(db::Connection::instance(), [&] {
            d = consignadas::DevolveUm(IdVendaConsignada, barras);
            GeraLog(QStringLiteral("Produto excluído da venda consignada:") +
                    consignada->edCodigo->text().trimmed() + QStringLiteral(", produto:") +
                    d.codigo + QLatin1Char('/') + d.descricao + QStringLiteral(", quant.:") +
                    quantidade(d.quantidadeAntes));
        });
    } catch (const core::Recusa& e) {
        ExibeMensagem(
            core::Frases({QStringLiteral("Não foi possível excluir o item:Mensagem:"), e.texto()}));
        // A refused barcode is cleared, as leaving it again would just repeat the refusal.
        edCodigoBarras->clear();
        edCodigoBarras->setFocus();
        return;
    } catch (const std::exception& e) {
        // The barcode stays, to be left again once the server is back.
        core::ExibeFalha(lcVendas(), onde,
                         QStringLiteral("Não foi possível excluir o item; nenhum item foi "
                                        "excluído."),
                         e);
        edCodigoBarras->setFocus();
        // With the whole text selected, the next scan replaces the old barcode instead of being
        // added to its end, while leaving the field as it stands tries the same one again.
        edCodigoBarras->selectAll();
        return;
    }
    qCInfo(lcVendas).noquote() << onde << "- uma unidade excluída da venda consignada"
                               << consignada->edCodigo->text().trimmed() << "- produto"
                               << d.codigo.trimmed()
                               << "- quantidade antes:" << quantidade(d.quantidadeAntes);
    consignada->AtualizaGridItensVendasConsignadas();
    lbStatus->setText(QStringLiteral("Item excluído com sucesso"));
    Timer1->start();
    // Cleared before the focus returns, so the unit just removed can't be removed again by leaving
    // the field. To take back three units of a product, the clerk scans its barcode three times.
    edCodigoBarras->clear();
    edCodigoBarras->setFocus();
}

void AbreAlteraQuantidadeConsignada(TfDadosVendasConsignadas& f) {
    static QPointer<TfAlteraQuantidadeItemVendaConsignada> d;
    dialogo(d, f).showModal();
}

void AbreDevolucaoCodBarras(TfDadosVendasConsignadas& f) {
    static QPointer<TfExcluirItemVendaConsignadaCodBarras> d;
    auto& janela = dialogo(d, f);
    // DevolveUm works with this id, while the open check goes through the form pointer. Both have
    // to mean the same consignment, so the id is copied at every opening.
    janela.IdVendaConsignada = f.IDVendaConsignada;
    janela.showModal();
}

void AbreKitsVendaConsignada(TfDadosVendasConsignadas& f) {
    // Inside this function the local name hides the dialogo template above, so the creation and
    // the window flag are written out here.
    static QPointer<TfKitsVenda> dialogo;
    if (!dialogo) {
        const QString naoAberta = TdmVendasConsignadas::Documento().naoAbertoLinha;
        // The kit dialog knows nothing of consignments: its texts and actions are all handed over
        // here. The lambdas keep a reference to f, which is also the parent, so the dialog must
        // not outlive that form.
        dialogo = new TfKitsVenda(
            {.nomeObjeto = QStringLiteral("fKitsVendaConsignada"),
             .titulo = QStringLiteral("Inclusão de Kits na Venda Consignada"),
             .botao = QStringLiteral("Incluir Kit na Venda Consignada"),
             .contexto = QStringLiteral("VendasConsignadas"),
             .emQue = QStringLiteral("vendas consignadas"),
             .onde = QStringLiteral("na venda consignada"),
             .naoAberta = naoAberta,
             .naoIncluido =
                 QStringLiteral("Não foi possível incluir o produto na venda consignada."),
             .falha = QStringLiteral(
                 "Não foi possível incluir o kit na venda consignada, mensagem de erro:"),
             .log = QStringLiteral("Kit incluído na venda consignada:%1, kit:%2/%3, quant.:%4"),
             .confereEstoque =
                 [] { return !ConfiguracoesVendasConsignadas::Le().deixarVenderSemEstoque; },
             .documento =
                 [&f] {
                     // A new consignment is saved first, because the kit's lines need an id to
                     // belong to. The id is read after the save for that reason.
                     f.GravarNovaVendaConsignada();
                     return f.IDVendaConsignada;
                 },
             .codigo = [&f] { return f.edCodigo->text(); },
             .inclui =
                 [](qint64 id, qint64 idKit, qint64 kits, const QString& log) {
                     // The setting is asked for again when the kit goes in, not remembered from
                     // the dialog's creation. It is the opposite of confereEstoque: where selling
                     // without stock is allowed, no stock check is asked for.
                     consignadas::IncluiKit(
                         id, idKit, kits,
                         ConfiguracoesVendasConsignadas::Le().deixarVenderSemEstoque, log);
                 },
             .aposIncluir =
                 [&f] {
                     f.AtualizaGridItensVendasConsignadas();
                     // Reloading comes first, then the move to the last row, so that the row ends
                     // up current in the refreshed lines.
                     linhas().last();
                 },
             .dados = &f},
            &f);
        dialogo->setWindowFlags(dialogo->windowFlags() | Qt::Window);
    }
    dialogo->showModal();
}

// Converts the consignment after two gates, the clerk's permission and the open situation. Until
// the transaction succeeds nothing on screen is changed, and a failure leaves the form open.
void TransformaEmVenda(TfDadosVendasConsignadas& f) {
    if (!TemPermissao(QStringLiteral("03.15.30"), true)) return;
    if (!aberta(f, QStringLiteral("Não é possível transformar essa venda consignada em venda, ela "
                                  "não está em aberto.")))
        return;
    consignadas::VendaGerada venda;
    try {
        db::transact(db::Connection::instance(),
                     [&] { venda = consignadas::Transforma(f.IDVendaConsignada); });
    } catch (const core::Recusa& e) {
        // Told once the transaction is gone, so nothing waits on it while the clerk reads.
        ExibeMensagem(core::Frases(
            {QStringLiteral("Não foi possível transformar a venda consignada em venda.Mensagem:"),
             e.texto()}));
        return;
    } catch (const std::exception& e) {
        core::RegistraFalha(
            lcVendas(), QStringLiteral("Não foi possível transformar a venda consignada em venda"),
            e);
        ExibeMensagem(core::Frases(
            {QStringLiteral("Não foi possível transformar a venda consignada em venda.Mensagem:"),
             core::CausaFalha(e)}));
        return;
    }
    // The dataset handed over by espelha gets the new state by hand, after the conversion has gone
    // through. A failed conversion returns earlier and leaves those values as they were.
    f.espelha([&](db::DataSet& ds) {
        ds.setValue(QStringLiteral("SITUACAO"), QStringLiteral("T"));
        ds.setValue(QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Trans.Venda"));
        ds.setValue(QStringLiteral("ID_VENDA"), venda.id);
    });
    // Two different numbers of the sale are used: the id links the records in the dataset, and the
    // code is what the clerk is told.
    ExibeMensagem(QStringLiteral("Venda consignada transformada em venda com sucesso, o código "
                                 "da venda gerada é:") +
                  QString::number(venda.codigo));
    f.close();
}

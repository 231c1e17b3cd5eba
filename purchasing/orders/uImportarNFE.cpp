/*
 * Lets the clerk pick an NF-e XML file and turns it into a purchase order, asking first and
 * writing last. The button only obtains a path; importa then reads and checks the file, puts up to
 * two questions to the clerk and runs the import in a single transaction behind a cancellable
 * progress window. Cancelling, a refusal or a failure each leaves through its own catch with its
 * own message, so the success message and the list refresh are reached only after the transaction
 * has ended without an exception.
 */
#include "purchasing/orders/uImportarNFE.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QVBoxLayout>
#include <vector>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/controls/BitBtnZk.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EscolheArquivo.h"
#include "platform/ui/Teclas.h"
#include "purchasing/orders/ImportaNFe.h"

TfImportarNFE::TfImportarNFE(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fImportarNFE"));
    setWindowTitle(QStringLiteral("Importação de NFE"));
    BitBtnZk4 = new TBitBtnZk(
        QStringLiteral("Clique aqui e escolha o arquivo XML da NF-e que deseja importar"), this);
    BitBtnZk4->setObjectName(QStringLiteral("BitBtnZk4"));
    BitBtnZk4->setMinimumHeight(48);
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(BitBtnZk4);
    v->addSpacing(8);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(btnFechar);
    v->addLayout(h);
    // Sized after the layout is filled, since the height comes from the size hint of its contents.
    resize(520, sizeHint().height());
    connect(BitBtnZk4, &QPushButton::clicked, this, [this] { BitBtnZk4Click(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// One slot for the whole program, returned by reference so that it can be assigned from outside;
// each assignment replaces the one before.
std::function<void()>& TfImportarNFE::aoImportar() {
    static std::function<void()> f;
    return f;
}

void TfImportarNFE::BitBtnZk4Click() {
    const QString caminho = ui::escolheArquivo(
        this, {.titulo = QStringLiteral("Abrir"),
               .filtro = QStringLiteral("XML da NF-e (*.xml);;Todos os arquivos (*)")});
    // Without a chosen file nothing is read and nothing is said.
    if (caminho.isEmpty()) return;
    importa(caminho);
}

void TfImportarNFE::importa(const QString& caminho) {
    const QString falha = QStringLiteral("Não foi possível importar a NF-e. Mensagem:");
    // Declared outside the try because its observations are shown after the transaction is over.
    nfe::Resultado r;
    try {
        // Read and checked whole before the transaction: a hostile file holds no lock.
        const nfe::Nota nota = nfe::Le(nfe::LeArquivo(caminho));
        // An invoice imported before is asked about, naming the order it made.
        const std::vector<nfe::PedidoDaNota> anteriores = nfe::PedidosDaNota(nota);
        // Anything but a yes leaves here, before a transaction exists, so there is nothing to
        // undo.
        if (!anteriores.empty() &&
            PerguntaSimNao(nfe::PerguntaRepetida(nota, anteriores)) != ui::mrYes)
            return;
        // What the order cannot hold as the invoice has it is asked before anything is written.
        const std::vector<nfe::Arredondado> arredondados = nfe::Arredondamentos(nota);
        if (!arredondados.empty() &&
            PerguntaSimNao(nfe::PerguntaArredondamentos(arredondados)) != ui::mrYes)
            return;
        const nfe::Configuracao cfg = nfe::LeConfiguracao();
        // The range is the number of items, so the count of finished items is used directly as the
        // progress value.
        QProgressDialog progresso(QStringLiteral("Importando os itens da NF-e..."),
                                  QStringLiteral("Cancelar"), 0, int(nota.itens.size()), this);
        progresso.setObjectName(QStringLiteral("progressoImportacao"));
        progresso.setWindowTitle(windowTitle());
        progresso.setWindowModality(Qt::WindowModal);
        // An import expected to take less than half a second shows no progress window.
        progresso.setMinimumDuration(500);
        // By default QProgressDialog resets and hides itself on reaching its maximum. The last
        // item is reported while the transaction is still open, so the window stays until it is
        // closed explicitly.
        progresso.setAutoReset(false);
        progresso.setAutoClose(false);
        QElapsedTimer desdeMostrado;
        desdeMostrado.start();
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            r = nfe::Importa(
                nota, cfg, t.connection(),
                [&](qsizetype feitos, qsizetype total) {
                    // A few times a second: each update runs the event loop.
                    if (feitos == total || desdeMostrado.elapsed() >= 100) {
                        progresso.setLabelText(
                            QStringLiteral("Importando os itens da NF-e: %L1 de %L2...")
                                .arg(feitos)
                                .arg(total));
                        // On a modal progress dialog setValue also processes pending events, which
                        // is how a click on Cancelar gets in during the loop. With reports at 40,
                        // 90 and 130 ms only the third updates the window, and the clock then
                        // starts again from zero.
                        progresso.setValue(int(feitos));
                        desdeMostrado.restart();
                    }
                    // False asks the import to stop. It is read on each report, including those
                    // that skip the update.
                    return !progresso.wasCanceled();
                },
                anteriores);
            // Closing a QProgressDialog counts as cancelling it, so this waits until the import
            // has returned and the callback no longer reads wasCanceled.
            progresso.close();
        });
    } catch (const nfe::Cancelada& e) {
        // The clerk's own choice, rolled back whole: nothing failed, nothing to log.
        ExibeMensagem(e.texto());
        return;
    } catch (const core::Recusa& e) {
        // A refusal carries its own text for the clerk, joined here to the general sentence. Its
        // catch must stay ahead of the std::exception one, which would otherwise take it.
        core::ExibeRecusa(lcCompras(), core::Onde(this, QStringLiteral("arquivo %1").arg(caminho)),
                          core::Frases({falha, e.texto()}), core::Caixa::Aviso);
        return;
    } catch (const std::exception& e) {
        core::ExibeFalha(lcCompras(), core::Onde(this, QStringLiteral("arquivo %1").arg(caminho)),
                         falha, e, core::Caixa::Aviso);
        return;
    }
    // Reached only when no catch has returned, so the order is stored by now.
    ExibeMensagem(QStringLiteral("NF-e importada com sucesso, observações:") + r.observacoes);
    // Tested first because calling an empty std::function throws.
    if (aoImportar()) aoImportar()();
}

/*
 * Shows the latest version number, downloads its installer, opens it and closes the program. The
 * constructor leaves edVersao empty, so whoever opens the window fills it before showing: formShow
 * compares it with the installed version to enable the download button, and btnDownloadClick
 * checks it again before naming files after it. BaixaInstalador then fetches the signature and the
 * installer through one HttpClient, with MostraProgresso moving the bar, and returns true only
 * once the verified file has its final name. The tick box works apart from all this and stores "S"
 * or "N" in configuracoes.
 */
#include "shell/uAtualizacoes.h"

#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>
#include <climits>

#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/Signature.h"
#include "platform/ui/AbreUrl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Teclas.h"
#include "shell/Atualizacoes.h"
#include "shell/PaginasWeb.h"

namespace {

const QString kFalhaDownload = QStringLiteral(
    "Não foi possível fazer o download da nova versão, tente novamente mais tarde, se o problema "
    "persistir entre em contato com o suporte técnico.");

// A signature file is a few hundred bytes; anything much larger is not one.
constexpr qint64 kTamanhoMaximoAssinatura = 64 * 1024;

}  // namespace

// The widgets are children of the window, which deletes them. The label and the bar start hidden
// and appear only while BaixaInstalador transfers the installer.
TfAtualizacoes::TfAtualizacoes(QWidget* parent)
    : ui::FormBase(parent), IdHTTP(std::make_unique<sys::HttpClient>()) {
    setObjectName(QStringLiteral("fAtualizacoes"));
    setWindowTitle(QStringLiteral("Atualização"));
    // A window of its own (taskbar entry) with a title but no close, minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    edVersao = new TEditZk(this);
    edVersao->setObjectName(QStringLiteral("edVersao"));
    edVersao->setReadOnly(true);
    btnDownload = new TBitBtnZk(QStringLiteral("Fazer Download"), this);
    btnDownload->setObjectName(QStringLiteral("btnDownload"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    BitBtnZk1 = new TBitBtnZk(QStringLiteral("Clique aqui para ver o histórico das versões"), this);
    BitBtnZk1->setObjectName(QStringLiteral("BitBtnZk1"));
    cbMostrarNovasVersoes = new TCheckBoxZk(
        QStringLiteral("Ao iniciar o sistema checar se existem novas versões disponíveis"), this);
    cbMostrarNovasVersoes->setObjectName(QStringLiteral("cbMostrarNovasVersoes"));
    lbDownload = new TLabelZk(QStringLiteral("Aguarde Fazendo Download da Atualização"), this);
    lbDownload->setObjectName(QStringLiteral("lbDownload"));
    lbDownload->hide();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();

    auto* lay = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new TLabelZk(QStringLiteral("Versão mais Recente:"), this));
    linha->addWidget(edVersao);
    lay->addLayout(linha);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnDownload);
    botoes->addWidget(btnFechar);
    lay->addLayout(botoes);
    lay->addWidget(BitBtnZk1);
    lay->addWidget(cbMostrarNovasVersoes);
    lay->addWidget(lbDownload);
    lay->addWidget(ProgressBar1);

    connect(btnDownload, &QPushButton::clicked, this, [this] { btnDownloadClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
    connect(BitBtnZk1, &QPushButton::clicked, this, [this] { BitBtnZk1Click(); });
    // Only the user's click writes the setting, not the state the window puts on showing.
    connect(cbMostrarNovasVersoes, &QCheckBox::clicked, this,
            [this] { cbMostrarNovasVersoesClick(); });
}

// Defined here, where HttpClient.h is included, because destroying a unique_ptr needs the complete
// type.
TfAtualizacoes::~TfAtualizacoes() = default;

void TfAtualizacoes::formShow() {
    cbMostrarNovasVersoes->setVisible(true);
    IdHTTP->setReadTimeout(10000);
    // Only a later version is worth downloading: the same or an older one would be a downgrade.
    const bool nova = atualizacoes::VersaoMaisNova(edVersao->text().trimmed(), Versao);
    // Enabled before the focus is set, since a disabled widget does not take it; with no later
    // version the focus goes to "Fechar".
    btnDownload->setEnabled(nova);
    (nova ? btnDownload : btnFechar)->setFocus();
    // Read at each showing, so the box follows the database. A null or any value other than "S"
    // leaves it unticked.
    const QString mostrar =
        db::Query(QStringLiteral("SELECT mostrarnovasversoes FROM configuracoes"))
            .scalar()
            .toString();
    cbMostrarNovasVersoes->setChecked(mostrar == u"S");
}

void TfAtualizacoes::cbMostrarNovasVersoesClick() {
    const bool marcado = cbMostrarNovasVersoes->isChecked();
    // An exception must not leave a Qt slot, so a database failure ends here, logged and shown.
    try {
        // The UPDATE has no WHERE and the query in formShow names no row either: both treat
        // configuracoes as a table with a single row.
        db::transact(db::Connection::instance(), [&] {
            db::Query::execute(
                QStringLiteral(
                    "UPDATE configuracoes SET mostrarnovasversoes =:mostrarnovasversoes"),
                {{QStringLiteral("mostrarnovasversoes"),
                  marcado ? QStringLiteral("S") : QStringLiteral("N")}});
        });
    } catch (const std::exception& e) {
        core::RegistraFalha(lcSistema(), QStringLiteral("Aviso de novas versões não gravado"), e);
        ExibeAviso(QStringLiteral("Não foi possível gravar a configuração, tente novamente, caso o "
                                  "problema persista entre em contato com o suporte técnico.") +
                   QLatin1Char('\n') + QStringLiteral("Mensagem de erro:  ") +
                   QString::fromUtf8(e.what()));
        return;
    }
    // Reached only when the value was stored, since the failure path has returned; the hint is for
    // the user who has just turned the start-up check off.
    if (!marcado)
        ExibeMensagem(QStringLiteral(
            "Para verificar se existe uma nova versões você pode utilizar o módulo de atualizações "
            "em Utilitários->Atualizações/Update do Sistema"));
}

// Goes from the backup question through the local tests to the connection test. Each one that
// fails ends the click with its own message, so the installer is not requested until all have
// passed.
void TfAtualizacoes::btnDownloadClick() {
    if (PerguntaSimNao(QStringLiteral("Fez o backup dos dados e gravou em um local seguro ?")) !=
        ui::mrYes) {
        ExibeMensagem(QStringLiteral(
            "Faça o backup dos dados e grave em um local seguro antes de atualizar o sistema."));
        return;
    }
    // The file name comes from the server's text: only a real, later version may name it.
    const QString versao = edVersao->text().trimmed();
    if (!atualizacoes::VersaoValida(versao)) {
        ExibeMensagem(
            QStringLiteral("A versão informada pelo servidor de atualizações não é válida, o "
                           "download não foi feito."));
        return;
    }
    // Repeats the comparison of formShow, which only set the button's state, on the text as it
    // stands at the click.
    if (!atualizacoes::VersaoMaisNova(versao, Versao)) {
        ExibeMensagem(
            QStringLiteral("A versão informada não é mais nova que a versão instalada, o download "
                           "não foi feito."));
        return;
    }
    // The signature cannot be verified without the key, so this stops before the transfer and not
    // after it.
    if (atualizacoes::ChavePublica().isEmpty()) {
        ExibeMensagem(QStringLiteral(
            "Esta instalação do sistema não tem a chave de verificação das atualizações, por isso "
            "o download não pode ser feito. Entre em contato com o suporte técnico."));
        return;
    }
    const QString nome = atualizacoes::NomeInstalador(versao);
    const QString pasta = sys::programFile(QStringLiteral("aversoes"));
    // Succeeds when the folder already exists. If it cannot be made, BaixaInstalador fails to open
    // its file there and reports it.
    QDir().mkpath(pasta);
    if (!atualizacoes::InternetDisponivel()) {
        ExibeMensagem(
            QStringLiteral("Sem conexão com a internet. Verifique a sua conexão com a internet e "
                           "tente novamente."));
        return;
    }
    const QString arquivo = pasta + QLatin1Char('/') + nome;
    // For an installer called N, the server paths are /versoes/N.sig and /versoes/N, and the local
    // file is aversoes/N.part until it is verified, then aversoes/N.
    if (!BaixaInstalador(QStringLiteral("/versoes/") + nome, arquivo)) return;

    ExibeMensagem(
        QStringLiteral("Download do instalador da atualização finalizado com sucesso. O sistema "
                       "será fechado e o instalador da atualização será aberto, instale a "
                       "atualização na mesma pasta onde está instalado o sistema. A pasta que está "
                       "instalado o sistema é:") +
        QDir::toNativeSeparators(sys::programFolder()));
    // A failure to open does not undo the download: the verified file stays and the message gives
    // its path. The program is asked to close in both cases.
    if (!ui::abreUrl(QUrl::fromLocalFile(arquivo)))
        ExibeMensagem(QStringLiteral("Não foi possível abrir o instalador da atualização. Feche o "
                                     "sistema e abra o arquivo ") +
                      QDir::toNativeSeparators(arquivo) +
                      QStringLiteral(" para instalar a atualização."));
    done(QDialog::Accepted);
    ui::requestTermination();
}

// Downloads the installer and its signature; only a file whose signature checks out gets its
// final name. Anything else is deleted, so no unchecked file is ever left to be opened.
bool TfAtualizacoes::BaixaInstalador(const QString& caminho, const QString& arquivo) {
    QByteArray assinatura;
    {
        QBuffer buffer(&assinatura);
        buffer.open(QIODevice::WriteOnly);
        // No progress function is passed for this small file, and the bar is still hidden at this
        // point.
        if (!IdHTTP
                 ->get(atualizacoes::Endereco(caminho + QStringLiteral(".sig")), buffer, {},
                       kTamanhoMaximoAssinatura)
                 .ok) {
            ExibeMensagem(kFalhaDownload);
            return false;
        }
    }

    const QString parcial = arquivo + QStringLiteral(".part");
    QFile::remove(parcial);  // left by a transfer that was cut off
    QFile destino(parcial);
    if (!destino.open(QIODevice::WriteOnly)) {
        ExibeMensagem(kFalhaDownload);
        return false;
    }
    lbDownload->show();
    // With minimum and maximum both 0, QProgressBar shows a busy indicator; it stays so until
    // MostraProgresso receives a total.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    const sys::HttpResult r =
        IdHTTP->get(atualizacoes::Endereco(caminho), destino,
                    [this](qint64 recebido, qint64 total) { MostraProgresso(recebido, total); });
    // On disk before it gets the name a user could open after a power cut.
    const bool gravado = destino.flush() && ::fsync(destino.handle()) == 0 &&
                         destino.error() == QFileDevice::NoError;
    // Closed before the file is verified, renamed or removed by name further down.
    destino.close();
    ProgressBar1->setValue(ProgressBar1->maximum());
    lbDownload->hide();
    ProgressBar1->hide();
    // Both results count: a full disk can make the writing fail although the server sent
    // everything.
    if (!r.ok || !gravado) {
        QFile::remove(parcial);
        ExibeMensagem(kFalhaDownload);
        return false;
    }
    // Verifies the file on disk, the same one that is renamed below, not the bytes as they
    // arrived.
    if (!sys::verifyFileSignature(parcial, assinatura, atualizacoes::ChavePublica())) {
        QFile::remove(parcial);
        ExibeMensagem(QStringLiteral(
            "O instalador baixado não passou na verificação de autenticidade e foi apagado, nada "
            "será instalado. Tente novamente mais tarde, se o problema persistir entre em contato "
            "com o suporte técnico."));
        return false;
    }
    // QFile::rename does not overwrite, so an installer from an earlier download has to go first.
    // It is removed only now, so a failed transfer or signature check leaves it in place.
    QFile::remove(arquivo);
    if (!QFile::rename(parcial, arquivo)) {
        QFile::remove(parcial);
        ExibeMensagem(kFalhaDownload);
        return false;
    }
    return true;
}

void TfAtualizacoes::MostraProgresso(qint64 recebido, qint64 total) {
    // The bar counts in an int: very large files are counted in KiB.
    const qint64 unidade = total > INT_MAX ? 1024 : 1;
    // A total of 3,221,225,472 bytes is over INT_MAX, so the unit is 1024 and the maximum
    // 3,145,728; with 1,610,612,736 bytes received the value is 1,572,864, half the bar. A total
    // of zero or less means the size is not known and gives 0, which keeps the busy indicator.
    const int maximo = total > 0 ? int(total / unidade) : 0;
    // The range is set only when it changes, as this runs at each progress report.
    if (ProgressBar1->maximum() != maximo) ProgressBar1->setRange(0, maximo);
    // Capped at the maximum because QProgressBar ignores a value out of range; with no total, the
    // INT_MAX cap keeps the cast from overflowing.
    ProgressBar1->setValue(int(qMin(recebido / unidade, qint64(maximo > 0 ? maximo : INT_MAX))));
}

void TfAtualizacoes::BitBtnZk1Click() {
    // No result to test here: AbrePagina itself tells the user when the browser does not open.
    AbrePagina(atualizacoes::Endereco(QStringLiteral("/atualizacoes.php")));
}

void TfAtualizacoes::btnFecharClick() {
    close();
}

// The version check and the installer download against an HTTPS server on loopback that a test
// certificate authority vouches for, driven headless through the update window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>

#include "core/ambiente/Sessao.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/schema/Versoes.h"
#include "platform/db/Query.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/AbreUrl.h"
#include "platform/ui/Dialogs.h"
#include "shell/Atualizacoes.h"
#include "shell/uAtualizacoes.h"
#include "shell/uPrincipal.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/https/ServidorHttps.h"

using atualizacoes::ChecaAtualizacoes;
using test::ServidorHttps;

namespace {

// The version the checks are given, as the program gives them its own.
const QString kVersao = QStringLiteral("23.0.2-10082026");
// A release after the running program's (the main window checks with its own version), whatever
// that version is: the next major number.
const QByteArray kPosteriorAoPrograma =
    QByteArray::number(QByteArray(schema::VersaoSistema).split('.').front().toInt() + 1) + ".0.0-" +
    QByteArray(schema::VersaoSistema).right(8);
// The tests compare messages whole. This one is for a request that failed; the next is for an
// answer that arrived but does not hold a version.
const QString kNaoVerificou =
    QStringLiteral("Não foi possível verificar se existem novas versões disponíveis.");
const QString kVersaoInvalida = QStringLiteral(
    "Não foi possível verificar se existem novas versões disponíveis: a versão informada pelo "
    "servidor de atualizações não é válida.");
const QString kFalhaDownload = QStringLiteral(
    "Não foi possível fazer o download da nova versão, tente novamente mais tarde, se o problema "
    "persistir entre em contato com o suporte técnico.");

// Config.ini in the test database's folder points the program at the loopback server, and the
// trusted authority, the public key and the URL opener are replaced by test ones. Those
// replacements are global to the process, so they are set again for each test.
class Atualizacoes : public ::testing::Test {
protected:
    void SetUp() override {
        test::ReiniciaAmbiente();
        // Set after the reset, because the start-up check makes no request while this is false.
        AmbSessao().AMB_MostrarNovasVersoes = true;
        // The request to close is global too; one left by an earlier test would spoil the checks
        // on it.
        ui::clearTerminationRequest();
        // The server's certificate comes from the test authority, so without this the connections
        // would be refused like the ones to an unknown authority.
        chaves.confiaNaAutoridade();
        // Downloads are verified against this key, the partner of the assina.key that
        // publicaInstalador signs with by default.
        atualizacoes::DefineChavePublica(chaves.le("assina.pub"));
        // Nothing is really opened: the address is recorded and the answer is read from the member
        // at the time of the call, so a test can change it halfway.
        ui::setAbreUrl([this](const QUrl& u) {
            abertos << u;
            return abridorFunciona;
        });
        novoServidor();
    }
    void TearDown() override {
        // The opener holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        ui::setAbreUrl({});
        test::ChavesTeste::restauraAutoridades();
        ui::clearTerminationRequest();
        test::ReiniciaAmbiente();
    }
    void usaServidor(const ServidorHttps& s) {
        sys::IniFile(banco.folder().file("Config.ini"))
            .writeString("ATUALIZACAO", "SERVIDOR", s.endereco());
    }
    // The marker keeps a missing file apart from an empty one.
    QString lePrograma(const QString& nome) {
        QFile f(banco.folder().file(nome));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll())
                                           : QStringLiteral("<nenhum>");
    }
    // Hidden files count too, so a partial download under a hidden name would be noticed. A
    // missing folder also gives an empty list, which is why some tests check separately that the
    // folder does not exist.
    QStringList aversoes() {
        return QDir(banco.folder().file("aversoes")).entryList(QDir::Files | QDir::Hidden);
    }
    // Answers and handlers still queued are dropped along with the record, so one that a case did
    // not use cannot be taken by the next case's window.
    void limpaDialogos() {
        dialogos.shown.clear();
        dialogos.answers.clear();
        dialogos.handlers.clear();
        dialogos.modalClasses.clear();
    }
    // A server of its own for each case: the routes of one must not serve the next.
    ServidorHttps& novoServidor() {
        // The assignment destroys the previous server, so references obtained from it earlier are
        // no longer valid. The new address then has to be written to Config.ini.
        servidorPtr = std::make_unique<ServidorHttps>(chaves);
        usaServidor(*servidorPtr);
        return *servidorPtr;
    }
    // Publishes an installer and its signature (made with `key`).
    QByteArray publicaInstalador(const QString& nome, const QString& chave = "assina.key") {
        // Large enough to be sent in parts, with the name at the end so that installers differ:
        // for 01092026.exe that is 250000 + 12 = 250012 bytes.
        const QByteArray conteudo = QByteArray(250000, 'I') + nome.toUtf8();
        const QString temp = chaves.arquivo("instalador");
        QFile f(temp);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        // Signing works on the file, so the buffered bytes must be on disk before it starts.
        f.close();
        servidorPtr->rota("/versoes/" + nome, conteudo);
        // The signature is served under the installer's name plus .sig. One made with another key
        // has the right form but does not match the public key in use.
        servidorPtr->rota("/versoes/" + nome + ".sig", chaves.assina(temp, chave));
        return conteudo;
    }
    // The update window as the menu opens it for `versao`, handed to `acao` while shown.
    void janelaDoMenu(const QString& versao, std::function<void(TfAtualizacoes&)> acao) {
        servidorPtr->rota("/versoes/versao.txt", versao.toUtf8());
        // The cast relies on the modal being the update window, which is confirmed only afterwards
        // from the recorded classes. The handler runs inside the call below, so capturing the
        // parameter by reference is enough.
        dialogos.onModal([&](QDialog& d) { acao(static_cast<TfAtualizacoes&>(d)); });
        // Asked from the menu, the check opens the window for any well-formed version, later or
        // not.
        ChecaAtualizacoes("Utilitarios", kVersao);
        // Expects exactly one modal since the record was last emptied, so clear it between two
        // calls. A failed ASSERT leaves only this helper, and the test goes on.
        ASSERT_EQ(dialogos.modalClasses, std::vector<QString>{"TfAtualizacoes"});
    }

    test::SchemaDatabase banco;
    test::ChavesTeste chaves;
    // Declared after the keys it is built from, so it is destroyed before them.
    std::unique_ptr<ServidorHttps> servidorPtr;
    ServidorHttps& servidor() { return *servidorPtr; }
    test::ScriptedDialogs dialogos;
    QList<QUrl> abertos;
    bool abridorFunciona = true;  // what the opener answers: false = no browser
};

}  // namespace

TEST(VersoesPublicadas, OnlyAWellFormedLaterVersionCounts) {
    // The numbers are compared as numbers, from left to right: 23.0.10 is later than 23.0.2
    // although it sorts before it as text. The date decides only when all three are equal, so
    // 24.0.0 wins with a date in 2020 and 22.9.9 loses with one in 2030.
    struct Caso {
        const char* publicada;
        bool valida;
        // A text that is not valid never counts as later, so callers may ask this question without
        // asking the other first.
        bool maisNova;  // than 23.0.2-10082026
    } casos[] = {
        {"23.0.2-10082026", true, false},
        {"23.0.3-01092026", true, true},
        {"23.1.0-01012026", true, true},
        {"24.0.0-01012020", true, true},
        {"23.0.10-01012026", true, true},
        {"023.0.02-10082026", true, false},
        {"23.0.2-11082026", true, true},
        {"23.0.2-10072026", true, false},
        {"23.0.2-10082025", true, false},
        {"22.9.9-31122030", true, false},
        {"9.0.0-01012030", true, false},
        {"100000000000000000000.0.0-01012026", true, true},
        {"", false, false},
        {"../", false, false},
        {"../../../10082026", false, false},
        {"23.0.2-10082026/..", false, false},
        {"23.0.2", false, false},
        {"23.0-10082026", false, false},
        {"23.0.2-1008202", false, false},
        {"23.0.2-100820266", false, false},
        {"23.0.2-10082026\n", false, false},
        {" 23.0.2-10082026", false, false},
        {"a23.0.2-10082026", false, false},
        {"23.0.٣-10082026", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.publicada);
        // The form is strict: three numbers, a hyphen and eight ASCII digits, with nothing before
        // or after, not even a final line break. Leading zeros do not matter, and a part may be
        // longer than a 64-bit integer can hold, so the comparison must not depend on converting
        // it to one.
        const QString v = QString::fromUtf8(c.publicada);
        EXPECT_EQ(atualizacoes::VersaoValida(v), c.valida);
        EXPECT_EQ(atualizacoes::VersaoMaisNova(v, kVersao), c.maisNova);
    }
    // If the running version itself cannot be read, nothing counts as later.
    EXPECT_FALSE(atualizacoes::VersaoMaisNova("23.0.3-01092026", "versão estranha"));
    // Only the date goes into the file name, so two releases of the same day would share one.
    EXPECT_EQ(atualizacoes::NomeInstalador("23.0.3-01092026"), "01092026.exe");
}

// The two callers differ only in when the window opens. The download button follows the comparison
// alone, so an equal or older version seen from the menu leaves it disabled.
TEST_F(Atualizacoes, StartUpOffersOnlyALaterVersionWhileTheMenuAlwaysShowsTheWindow) {
    // Only the first line counts, without a byte order mark or surrounding white space; these must
    // go before the strict check, which would refuse them. The mark is a literal of its own
    // because the digits 23 right after \xBF would be read as part of the escape.
    struct Caso {
        const char* arquivo;  // versao.txt as published
        const char* modulo;
        bool janela;
        const char* mostrada;
        bool download;
    } casos[] = {
        {"23.0.2-10082026\n", "Inicializacao", false, "", false},
        {"23.0.3-01092026\nnotas da versão\n", "Inicializacao", true, "23.0.3-01092026", true},
        {"22.0.0-15092025", "Inicializacao", false, "", false},
        {"  23.1.0-01012027 \r\n", "Inicializacao", true, "23.1.0-01012027", true},
        {"\xEF\xBB\xBF"
         "23.1.0-01012027\r\n",
         "Inicializacao", true, "23.1.0-01012027", true},
        {"23.0.2-10082026", "Utilitarios", true, "23.0.2-10082026", false},
        {"\t23.0.2-10082026  ", "Utilitarios", true, "23.0.2-10082026", false},
        {"22.0.0-15092025", "Utilitarios", true, "22.0.0-15092025", false},
        {"23.0.3-01092026", "Utilitarios", true, "23.0.3-01092026", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.arquivo) + " / " + c.modulo);
        limpaDialogos();
        servidor().rota("/versoes/versao.txt", QByteArray(c.arquivo));
        // Filled in by the handler while the window is up. If no window opens they keep these
        // starting values, which are what the rows without a window expect.
        QString mostrada;
        bool download = false, focoFechar = false;
        dialogos.onModal([&](QDialog& d) {
            auto& j = static_cast<TfAtualizacoes&>(d);
            mostrada = j.edVersao->text();
            download = j.btnDownload->isEnabled();
            focoFechar = j.focusWidget() == j.btnFechar;
            EXPECT_EQ(j.IdHTTP->readTimeout(), 10000);
        });
        ChecaAtualizacoes(QString::fromLatin1(c.modulo), kVersao);
        EXPECT_TRUE(dialogos.texts().isEmpty());
        EXPECT_EQ(dialogos.modalClasses.size(), c.janela ? 1u : 0u);
        EXPECT_EQ(mostrada, QString::fromLatin1(c.mostrada));
        EXPECT_EQ(download, c.download);
        // With nothing to download the focus waits on the close button.
        EXPECT_EQ(focoFechar, c.janela && !c.download);
        // The file is kept as served, with its notes and line breaks, even when no window opens;
        // only the text on show is cut down.
        EXPECT_EQ(lePrograma("versao.txt"), QString::fromUtf8(c.arquivo));
    }
}

// An answer that is no version is reported at start-up too, unlike an older version, which the
// start-up passes over in silence. The texts include a path, a web page and a valid version with
// something added.
TEST_F(Atualizacoes, AnInvalidPublishedVersionIsRefusedWithAMessage) {
    for (const char* publicada : {"", "\n", "../", "../../../../etc/passwd", "<html>portal</html>",
                                  "23.0.3", "23.0.3-01092026.exe"}) {
        for (const char* modulo : {"Inicializacao", "Utilitarios"}) {
            SCOPED_TRACE(std::string(publicada) + " / " + modulo);
            limpaDialogos();
            servidor().rota("/versoes/versao.txt", QByteArray(publicada));
            ChecaAtualizacoes(QString::fromLatin1(modulo), kVersao);
            EXPECT_EQ(dialogos.texts(), QStringList{kVersaoInvalida});
            EXPECT_TRUE(dialogos.modalClasses.empty());
        }
    }
    // The published text ends up in a file name, so a bad one must be stopped before even the
    // download folder is created.
    EXPECT_FALSE(QDir(banco.folder().file("aversoes")).exists());
}

TEST_F(Atualizacoes, TheStartUpSettingNMakesNoRequestAtAll) {
    // A later version is on offer, so the silence below can only come from the setting.
    servidor().rota("/versoes/versao.txt", kPosteriorAoPrograma);
    banco.folder().write("versao.txt", "anterior");
    AmbSessao().AMB_MostrarNovasVersoes = false;
    ChecaAtualizacoes("Inicializacao", kVersao);
    // Counts connections and not just requests, so a contact broken off early would show as well.
    EXPECT_EQ(servidor().conexoes, 0);
    EXPECT_TRUE(dialogos.texts().isEmpty());
    EXPECT_TRUE(dialogos.modalClasses.empty());
    // The file from the last check stays as it was.
    EXPECT_EQ(lePrograma("versao.txt"), "anterior");

    // The main window reads the setting from the database at its first showing.
    db::Query::execute("UPDATE configuracoes SET login = 'N', mostrarnovasversoes = 'N'");
    // Drops the cached setting, so the window has to take it from the row just changed.
    test::ReiniciaAmbiente();
    {
        // The block destroys this window before the second one is built.
        TfPrincipal w;
        w.show();
        EXPECT_EQ(servidor().conexoes, 0);
        EXPECT_TRUE(dialogos.modalClasses.empty());
        w.hide();
    }
    db::Query::execute("UPDATE configuracoes SET mostrarnovasversoes = 'S'");
    test::ReiniciaAmbiente();
    {
        // Asked once the window is up: a missing network does not hold back its showing.
        TfPrincipal w;
        w.show();
        EXPECT_EQ(servidor().conexoes, 0);
        // The check is queued and runs when events are processed. The scripted dialogs deal with
        // the update window, so the call returns by itself.
        QCoreApplication::processEvents();
        EXPECT_EQ(servidor().pedidos, QStringList{"/versoes/versao.txt"});
        EXPECT_EQ(dialogos.modalClasses, std::vector<QString>{"TfAtualizacoes"});
        w.hide();
    }
}

// What matters is whether a server answered. An error answer or a bad certificate is reported,
// while a connection nobody accepts is reported only when the user asked for the check.
TEST_F(Atualizacoes, ServerErrorsShowTheMessageAndAServerThatIsDownStaysSilent) {
    // No versao.txt published: 404.
    banco.folder().write("versao.txt", "anterior");
    ChecaAtualizacoes("Inicializacao", kVersao);
    EXPECT_EQ(dialogos.texts(), QStringList{kNaoVerificou});
    EXPECT_TRUE(dialogos.modalClasses.empty());
    // The request did arrive, so the message comes from the 404 and not from a failed connection.
    EXPECT_EQ(servidor().pedidos, QStringList{"/versoes/versao.txt"});

    // A certificate the program does not trust.
    for (auto c : {ServidorHttps::Certificado::AutoridadeDesconhecida,
                   ServidorHttps::Certificado::OutroNome}) {
        limpaDialogos();
        // The server lives for one pass of the loop. What it publishes is valid, so only its
        // certificate can be the cause of the refusal.
        ServidorHttps falso(chaves, c);
        falso.rota("/versoes/versao.txt", "23.0.3-01092026");
        usaServidor(falso);
        ChecaAtualizacoes("Utilitarios", kVersao);
        EXPECT_EQ(dialogos.texts(), QStringList{kNaoVerificou});
        EXPECT_TRUE(dialogos.modalClasses.empty());
        // The client gives up during the TLS handshake, before any request is sent.
        EXPECT_TRUE(falso.pedidos.isEmpty());
    }

    // Nobody listening: the start-up goes on without a word; asked from the menu, it is told.
    limpaDialogos();
    // Config.ini still names the last of the servers above, which no longer exists.
    usaServidor(servidor());
    servidor().para();
    ChecaAtualizacoes(QStringLiteral("Inicializacao"), kVersao);
    EXPECT_TRUE(dialogos.texts().isEmpty());
    ChecaAtualizacoes(QStringLiteral("Utilitarios"), kVersao);
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral(
                                    "Sem conexão com a internet. Verifique a sua conexão com a "
                                    "internet e tente novamente.")});
    EXPECT_TRUE(dialogos.modalClasses.empty());
}

TEST_F(Atualizacoes, DownloadOfASignedInstallerShowsProgressKeepsItAndHandsItToTheOpener) {
    // Publishes the signature too. The route set next replaces only the installer's and serves the
    // same bytes, so the signature still matches.
    const QByteArray instalador = publicaInstalador("01092026.exe");
    // The server holds the rest of the file back until the bar has shown the first part.
    constexpr int kPrimeiraParte = 100000;
    servidor().rota("/versoes/01092026.exe",
                    ServidorHttps::Resposta{200, instalador, kPrimeiraParte});
    std::vector<std::pair<int, int>> progresso;  // value, maximum
    bool barraVisivel = false;
    janelaDoMenu("23.0.3-01092026", [&](TfAtualizacoes& j) {
        // Connected before the click, so no step is missed. A value from 1 to 100000 means that
        // only the first part has arrived, and the server is then told to send the rest; without
        // that signal the download would stay waiting.
        QObject::connect(j.ProgressBar1, &QProgressBar::valueChanged, [&](int v) {
            progresso.emplace_back(v, j.ProgressBar1->maximum());
            // The bar and its label are visible only while the download runs, so they have to be
            // looked at from inside it.
            barraVisivel =
                barraVisivel || (j.ProgressBar1->isVisible() && j.lbDownload->isVisible());
            if (v > 0 && v <= kPrimeiraParte) servidor().continua();
        });
        // The click returns when the download is over, so the checks after it see the final state.
        j.btnDownload->click();
        EXPECT_FALSE(j.ProgressBar1->isVisible());
        EXPECT_FALSE(j.lbDownload->isVisible());
    });
    // No answer is queued for the backup question; the scripted dialogs' own reply lets the
    // download go on.
    EXPECT_EQ(dialogos.texts(),
              QStringList({"Fez o backup dos dados e gravou em um local seguro ?",
                           "Download do instalador da atualização finalizado com sucesso. O "
                           "sistema será fechado e o instalador da atualização será aberto, "
                           "instale a atualização na mesma pasta onde está instalado o sistema. A "
                           "pasta que está instalado o sistema é:" +
                               banco.folder().path()}));
    // The signature is fetched first, so an installer without one is never downloaded.
    EXPECT_EQ(servidor().pedidos, QStringList({"/versoes/versao.txt", "/versoes/01092026.exe.sig",
                                               "/versoes/01092026.exe"}));
    EXPECT_TRUE(barraVisivel);
    ASSERT_GE(progresso.size(), 2u);
    EXPECT_EQ(progresso.back(), std::make_pair(int(instalador.size()), int(instalador.size())));
    // The maximum is the full size from the first part on, for example 100000 of 250012, so the
    // bar shows a true proportion.
    EXPECT_TRUE(std::any_of(progresso.begin(), progresso.end(), [&](auto p) {
        return p.first > 0 && p.first <= kPrimeiraParte && p.second == instalador.size();
    }));

    // Neither the signature nor a temporary file may stay beside the installer.
    EXPECT_EQ(aversoes(), QStringList{"01092026.exe"});
    QFile baixado(banco.folder().file("aversoes/01092026.exe"));
    ASSERT_TRUE(baixado.open(QIODevice::ReadOnly));
    EXPECT_EQ(baixado.readAll(), instalador);
    EXPECT_EQ(abertos, QList<QUrl>{QUrl::fromLocalFile(baixado.fileName())});
    // The program asks to close only after handing the installer over; the failure tests check
    // that no such request is made.
    EXPECT_TRUE(ui::terminationRequested());
}

TEST_F(Atualizacoes, AnInstallerThatFailsItsSignatureIsDeletedAndNeverOpened) {
    // Everything is as in a good download except the signing key.
    publicaInstalador("01092026.exe", "outra.key");
    janelaDoMenu("23.0.3-01092026", [](TfAtualizacoes& j) { j.btnDownload->click(); });
    EXPECT_EQ(dialogos.lastText(),
              "O instalador baixado não passou na verificação de autenticidade e foi apagado, "
              "nada será instalado. Tente novamente mais tarde, se o problema persistir entre em "
              "contato com o suporte técnico.");
    // The installer was really fetched, so the empty folder below means it was deleted and not
    // that it never arrived.
    EXPECT_TRUE(servidor().pedidos.contains("/versoes/01092026.exe"));
    EXPECT_TRUE(aversoes().isEmpty());
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_FALSE(ui::terminationRequested());
}

// The expected requests tell how far each case gets: none when the backup is refused, the server
// is down or the key is missing, only the signature when there is none, and both when the
// installer itself fails.
TEST_F(Atualizacoes, DownloadRefusalsAndFailuresLeaveNoFileBehind) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;  // before the window opens
        int resposta;                   // to the backup question
        QString mensagem;
        QStringList pedidos;       // after versao.txt
        bool servidorCai = false;  // stops between the check and the click
    };
    const QString semBackup = QStringLiteral(
        "Faça o backup dos dados e grave em um local seguro antes de atualizar o sistema.");
    const Caso casos[] = {
        {"no backup", [&] { publicaInstalador("01092026.exe"); }, ui::mrNo, semBackup, {}},
        {"no signature",
         [&] { servidor().rota("/versoes/01092026.exe", "x"); },
         ui::mrYes,
         kFalhaDownload,
         {"/versoes/01092026.exe.sig"}},
        {"no installer",
         [&] { servidor().rota("/versoes/01092026.exe.sig", "x"); },
         ui::mrYes,
         kFalhaDownload,
         {"/versoes/01092026.exe.sig", "/versoes/01092026.exe"}},
        {"cut off",
         [&] {
             publicaInstalador("01092026.exe");
             // Replaces the good installer with one of 5000 bytes that breaks off after 100. The
             // message is the one for a failed download, so a partial file is not reported as a
             // bad signature.
             servidor().rota("/versoes/01092026.exe",
                             ServidorHttps::Resposta{200, QByteArray(5000, 'x'), 100, true});
         },
         ui::mrYes,
         kFalhaDownload,
         {"/versoes/01092026.exe.sig", "/versoes/01092026.exe"}},
        {"server down",
         [&] { publicaInstalador("01092026.exe"); },
         ui::mrYes,
         "Sem conexão com a internet. Verifique a sua conexão com a internet e tente novamente.",
         {},
         true},
        {"no key built in",
         [&] { atualizacoes::DefineChavePublica({}); },
         ui::mrYes,
         "Esta instalação do sistema não tem a chave de verificação das atualizações, por isso o "
         "download não pode ser feito. Entre em contato com o suporte técnico.",
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Also brings a listening server back after the case that stops it.
        novoServidor();
        // Set before the case is prepared, because one of them empties the key and must have the
        // last word.
        atualizacoes::DefineChavePublica(chaves.le("assina.pub"));
        limpaDialogos();
        c.prepara();
        // Queued after the clean-up, which would throw it away.
        dialogos.answer(c.resposta);
        janelaDoMenu("23.0.3-01092026", [&](TfAtualizacoes& j) {
            // The check has to succeed for the window to open, so the server can go down only from
            // here on.
            if (c.servidorCai) servidor().para();
            j.btnDownload->click();
        });
        EXPECT_EQ(dialogos.lastText(), c.mensagem);
        EXPECT_EQ(servidor().pedidos, QStringList{"/versoes/versao.txt"} + c.pedidos);
        EXPECT_TRUE(aversoes().isEmpty());
        EXPECT_TRUE(abertos.isEmpty());
        EXPECT_FALSE(ui::terminationRequested());
    }
}

TEST_F(Atualizacoes, AVersionTextThatNamesNoLaterVersionIsNeverDownloaded) {
    // A good installer is there to be had, so a download attempted by mistake would succeed and be
    // noticed.
    publicaInstalador("01092026.exe");
    // The last text is well formed but older, and its date gives the very file published above:
    // the version must be compared, not just its form.
    for (const char* texto : {"../../01092026", "23.0.3-01092026/../../x", "", "22.0.0-01092026"}) {
        SCOPED_TRACE(texto);
        limpaDialogos();
        // Opened without going through the check, which would have refused most of these texts
        // before any window appeared.
        TfAtualizacoes j;
        j.Versao = kVersao;
        j.edVersao->setText(QString::fromUtf8(texto));
        j.show();
        EXPECT_FALSE(j.btnDownload->isEnabled());
        // The slot has to refuse by itself and not count on the button being disabled. The refusal
        // comes before any contact with the server.
        j.btnDownloadClick();  // as if the button were reached anyway
        EXPECT_EQ(dialogos.texts().size(), 2);
        EXPECT_EQ(servidor().conexoes, 0);
        j.hide();
    }
    EXPECT_FALSE(QDir(banco.folder().file("aversoes")).exists());
}

TEST_F(Atualizacoes, TheCheckBoxWritesTheSettingAndTheHistoryButtonOpensThePage) {
    TfAtualizacoes j;
    j.Versao = kVersao;
    j.edVersao->setText(kVersao);
    // Set before the window is shown, because the box takes its state from the row at that moment.
    db::Query::execute("UPDATE configuracoes SET mostrarnovasversoes = 'S'");
    j.show();
    EXPECT_TRUE(j.cbMostrarNovasVersoes->isChecked());
    // Reads the row again at each call, so it sees what each click has just written.
    auto gravado = [] {
        return db::Query("SELECT mostrarnovasversoes FROM configuracoes").scalar().toString();
    };
    j.cbMostrarNovasVersoes->click();
    EXPECT_EQ(gravado(), "N");
    // The hint appears only when the setting is turned off; turning it on again, below, says
    // nothing.
    EXPECT_EQ(dialogos.texts(), QStringList{"Para verificar se existe uma nova versões você pode "
                                            "utilizar o módulo de atualizações em "
                                            "Utilitários->Atualizações/Update do Sistema"});
    dialogos.clear();
    j.cbMostrarNovasVersoes->click();
    EXPECT_EQ(gravado(), "S");
    EXPECT_TRUE(dialogos.texts().isEmpty());
    EXPECT_TRUE(AmbSessao().AMB_MostrarNovasVersoes);  // the cache waits for the next start
    j.hide();
    // Changed behind the closed window: showing it again must read the row and not keep the box as
    // it was left.
    db::Query::execute("UPDATE configuracoes SET mostrarnovasversoes = 'N'");
    j.show();
    EXPECT_FALSE(j.cbMostrarNovasVersoes->isChecked());
    EXPECT_EQ(gravado(), "N");  // showing the state writes nothing

    j.BitBtnZk1->click();
    // The page belongs to the server named in Config.ini, so changing that setting moves the page
    // as well.
    EXPECT_EQ(abertos, QList<QUrl>{QUrl("https://" + servidor().endereco() + "/atualizacoes.php")});
    EXPECT_TRUE(dialogos.texts().isEmpty());
    // No browser to take the page: the user is told where to go.
    abridorFunciona = false;
    j.BitBtnZk1->click();
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("Não foi possível abrir o navegador de internet. Verifique se há um "
                             "navegador instalado ou acesse o endereço: https://") +
                  servidor().endereco() + QStringLiteral("/atualizacoes.php"));
    // The page is left to the browser: the program itself never contacts the server in this test.
    EXPECT_EQ(servidor().conexoes, 0);
}

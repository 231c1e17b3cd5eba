// Backup and restore through the engine's services, embedded and on the loopback server, the
// last-backup date, and a restore killed at any moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

#include "core/ambiente/Sessao.h"
#include "core/controls/BitBtnZk.h"
#include "core/startup/DataModuleConexao.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/Waiting.h"
#include "platform/sys/FileLock.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EsperaBanco.h"
#include "shell/Backup.h"
#include "shell/DataModuleBackup.h"
#include "shell/uBackup.h"
#include "tests/shell/JanelaTeste.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Gravacao.h"
#include "tests/support/MataFilho.h"
#include "tests/support/PastaSoLeitura.h"
#include "tests/support/QtPrint.h"
#include "tests/support/RelayTcp.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ServidorProprio.h"
#include "tests/support/Vigia.h"

using db::Query;

namespace {

// The restore's first question, naming the database it replaces.
QString perguntaServidor() {
    return QStringLiteral(
               "Esta máquina é o servidor ?\n\nA restauração substitui o banco de dados ") +
           db::Connection::instance().params().database +
           QStringLiteral(", que fica guardado ao lado dele.");
}

QString nomeEmpresa() {
    return Query(QStringLiteral("SELECT nome FROM dados_empresa")).scalar().toString();
}
void mudaEmpresa(const QString& nome) {
    Query::execute(QStringLiteral("UPDATE dados_empresa SET nome = :n"),
                   {{QStringLiteral("n"), nome}});
}
QDate ultimoBackup() {
    return TdmBackup::GetDataUltimoBackup();
}

QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Answers the file dialog with `caminho` as a user would type it; records the proposed name.
auto escolhe(const QString& caminho, QString* proposto = nullptr, QString* pasta = nullptr) {
    return [caminho, proposto, pasta](QDialog& d) {
        auto& files = dynamic_cast<QFileDialog&>(d);
        auto* nome = files.findChild<QLineEdit*>("fileNameEdit");
        if (proposto) *proposto = nome->text();
        if (pasta) *pasta = files.directory().absolutePath();
        files.setDirectory(QFileInfo(caminho).path());
        nome->setText(QFileInfo(caminho).fileName());
        d.accept();
    };
}

// What the progress window showed while a task ran, and what the log received meanwhile.
struct Acompanha {
    QStringList janela, log;
    // With CORVANE_TELAS_PNG, the window is pictured once it shows a phase starting so.
    QString foto, nomeFoto;
    QTimer tique;
    // Told of each new text the window shows, while the task runs.
    std::function<void(const QString&)> aoMudar;
    QtMessageHandler anterior;
    static Acompanha*& atual() {
        static Acompanha* a = nullptr;
        return a;
    }
    Acompanha() {
        atual() = this;
        anterior =
            qInstallMessageHandler([](QtMsgType t, const QMessageLogContext& c, const QString& m) {
                if (c.category && QByteArray(c.category) == "corvane.sistema") atual()->log << m;
                if (atual()->anterior) atual()->anterior(t, c, m);
            });
        // The task runs on this thread and lets the window paint between its steps.
        tique.setInterval(0);
        QObject::connect(&tique, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("fProgressoBackup") && w->isVisible())
                    if (auto* f = w->findChild<QLabel*>(QStringLiteral("Fase"));
                        f && (janela.isEmpty() || janela.last() != f->text())) {
                        janela << f->text();
                        if (aoMudar) aoMudar(f->text());
                        if (!foto.isEmpty() && f->text().startsWith(foto)) {
                            foto.clear();
                            test::fotografa(*w, nomeFoto);
                        }
                    }
        });
        tique.start();
    }
    ~Acompanha() {
        qInstallMessageHandler(anterior);
        atual() = nullptr;
    }
};

// The clerk restores `gbk` through the screen: "Sim" to the server question, the file chosen.
void restauraPelaTela(test::ScriptedDialogs& dialogos, const QString& gbk) {
    dialogos.clear();
    dialogos.answer(ui::mrYes);
    dialogos.onModal(escolhe(gbk));
    TfRestauraBackup r;
    r.show();
    r.btnRestaura->click();
}

const QString kRestauracaoFalhou = QStringLiteral(
    "Não foi possível fazer a restauração do backup; o banco de dados não foi alterado e "
    "continua como estava. Tente novamente; caso o problema persista, entre em contato com o "
    "suporte técnico. Mensagem de erro: ");

class Backup : public ::testing::Test {
protected:
    void SetUp() override {
        test::ReiniciaAmbiente();
        AmbSessao().AMB_Login = ChaveLogin::Ligado;
        AmbSessao().AMB_IdUsuario = 1;
        ui::clearTerminationRequest();
        TfBackup::relogio = [] { return QDateTime(QDate(2026, 8, 12), QTime(15, 30, 0)); };
    }
    void TearDown() override {
        TfBackup::relogio = [] { return QDateTime::currentDateTime(); };
        ui::clearTerminationRequest();
        test::ReiniciaAmbiente();
    }
    QString arquivo(const QString& nome) const { return banco.folder().file(nome); }

    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
};

}  // namespace

TEST_F(Backup, LastBackupDateIsReadAndRecordedInTheSingleRow) {
    EXPECT_EQ(ultimoBackup(), QDate(2000, 1, 1));
    test::Grava([] { TdmBackup::SetDataUltimoBackup(QDate(2026, 3, 9)); });
    EXPECT_EQ(ultimoBackup(), QDate(2026, 3, 9));
    Query::execute(QStringLiteral("DELETE FROM backup"));
    EXPECT_EQ(ultimoBackup(), QDate(2000, 1, 1));
    test::Grava([] { TdmBackup::SetDataUltimoBackup(QDate(2026, 3, 10)); });
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM backup")).scalar().toInt(), 0);
    EXPECT_EQ(ultimoBackup(), QDate(2000, 1, 1));
}

TEST_F(Backup, BackupProposesTheClockNameAndRestoreBringsTheDataBackInANewFile) {
    mudaEmpresa(QStringLiteral("NO BACKUP"));
    const QString gbk = arquivo(QStringLiteral("copia.gbk"));
    QString proposto, pastaBackup, pastaRestauracao;
    dialogos.onModal(escolhe(gbk, &proposto, &pastaBackup));
    TfBackup f;
    f.show();
    auto feito = std::make_unique<Acompanha>();
    feito->foto = QStringLiteral("Copiando os dados da tabela DADOS_EMPRESA");
    feito->nomeFoto = QStringLiteral("backup");
    f.btnBackup->click();
    // The window speaks Portuguese; the engine's tool's own lines are in the log.
    EXPECT_TRUE(feito->janela.contains(QStringLiteral("Copiando os dados da tabela DADOS_EMPRESA")))
        << feito->janela.join(u'|').toStdString();
    // The log keeps where the backup began and ended and how big it came, not the tool's lines.
    const QStringList linhasBackup = feito->log;
    feito.reset();
    EXPECT_EQ(proposto, QStringLiteral("backup_corvane_20260812_153000.gbk"));
    // In the program's folder, never where the program was started from.
    EXPECT_EQ(pastaBackup, QDir(sys::programFolder()).absolutePath());
    EXPECT_TRUE(linhasBackup.filter(QStringLiteral("writing")).isEmpty())
        << linhasBackup.join(u'|').toStdString();
    EXPECT_EQ(linhasBackup.filter(QStringLiteral("iniciado")).size(), 1);
    const QStringList fimBackup = linhasBackup.filter(QStringLiteral("concluído"));
    ASSERT_EQ(fimBackup.size(), 1) << linhasBackup.join(u'|').toStdString();
    EXPECT_TRUE(fimBackup[0].contains(QString::number(QFileInfo(gbk).size()) + " bytes"))
        << fimBackup[0].toStdString();
    EXPECT_LE(linhasBackup.size(), 10) << linhasBackup.join(u'|').toStdString();
    EXPECT_EQ(
        dialogos.texts(),
        QStringList{QStringLiteral("Backup feito com sucesso, o backup foi salvo em: ") + gbk});
    EXPECT_TRUE(QFileInfo(gbk).size() > 0);
    EXPECT_FALSE(QFile::exists(gbk + QStringLiteral(".parcial")));
    EXPECT_EQ(ultimoBackup(), QDate::currentDate());
    EXPECT_EQ(Query(QStringLiteral("SELECT descricao FROM log_usuarios")).scalar().toString(),
              QStringLiteral("GEROU BACKUP"));

    mudaEmpresa(QStringLiteral("DEPOIS DO BACKUP"));
    dialogos.clear();
    dialogos.answer(ui::mrYes);
    dialogos.onModal(escolhe(gbk, nullptr, &pastaRestauracao));
    TfRestauraBackup r;
    r.show();
    Acompanha restaurado;
    restaurado.foto = QStringLiteral("Restaurando os dados da tabela DADOS_EMPRESA");
    restaurado.nomeFoto = QStringLiteral("restauracao");
    r.btnRestaura->click();
    EXPECT_EQ(pastaRestauracao, QFileInfo(gbk).absolutePath());  // the last backup's
    for (const QString& t : restaurado.janela)
        EXPECT_FALSE(t.contains(QStringLiteral("gbak")) || t.contains(QStringLiteral("restor")))
            << t.toStdString();
    for (const QString& fase :
         {QStringLiteral("Restaurando a estrutura do banco de dados"),
          QStringLiteral("Restaurando os dados da tabela DADOS_EMPRESA"),
          QStringLiteral("Criando os índices"), QStringLiteral("Concluindo a restauração"),
          QStringLiteral("Atualizando as estatísticas dos índices...")})
        EXPECT_TRUE(restaurado.janela.contains(fase))
            << fase.toStdString() << ": " << restaurado.janela.join(u'|').toStdString();
    EXPECT_TRUE(restaurado.log.filter(QStringLiteral("restoring")).isEmpty())
        << restaurado.log.join(u'|').toStdString();
    EXPECT_EQ(restaurado.log.filter(QStringLiteral("concluída: banco de dados de")).size(), 1)
        << restaurado.log.join(u'|').toStdString();
    EXPECT_LE(restaurado.log.size(), 10) << restaurado.log.join(u'|').toStdString();
    ASSERT_EQ(dialogos.shown.size(), 2u) << dialogos.lastText().toStdString();
    EXPECT_EQ(dialogos.shown[0].text, perguntaServidor());
    const QString aviso = dialogos.lastText();
    EXPECT_TRUE(
        aviso.startsWith(QStringLiteral("Restauração efetuada com sucesso, para concluir o "
                                        "processo de restauração do backup o sistema "
                                        "precisa vai ser fechado.")))
        << aviso.toStdString();
    EXPECT_TRUE(ui::terminationRequested());

    // The database is the restored one; the one it replaced is kept where the message says.
    EXPECT_EQ(nomeEmpresa(), QStringLiteral("NO BACKUP"));
    // The backup was taken before its own date was recorded: the restore brings the day it was
    // made, so the closing reminder does not say no backup was ever made.
    ASSERT_TRUE(backup::DataDoBackup(gbk).isValid());
    EXPECT_GE(backup::DataDoBackup(gbk), QDate::currentDate().addDays(-1));
    EXPECT_EQ(ultimoBackup(), backup::DataDoBackup(gbk));
    EXPECT_EQ(Query(QStringLiteral(
                        "SELECT COUNT(*) FROM log_usuarios WHERE descricao = 'RESTAUROU BACKUP'"))
                  .scalar()
                  .toInt(),
              1);
    const QString anterior = aviso.section(QStringLiteral("guardado em: "), 1);
    ASSERT_TRUE(QFile::exists(anterior)) << anterior.toStdString();
    EXPECT_FALSE(QFile::exists(backup::ArquivoRestaurando(banco.path())));
    const db::ConnectionParams atual = db::Connection::instance().params();
    db::ConnectionParams velho = atual;
    velho.database = anterior;
    db::Connection::instance().open(velho);
    EXPECT_EQ(nomeEmpresa(), QStringLiteral("DEPOIS DO BACKUP"));
    db::Connection::instance().open(atual);

    // The next day's closing reminder on the restored database tells the backup's day.
    ui::clearTerminationRequest();
    Query::execute(QStringLiteral("UPDATE configuracoes SET login = 'N'"));
    auto w = JanelaTeste();
    w->show();
    dialogos.clear();
    w->close();
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("O último backup foi feito em ") +
                                       backup::DataDoBackup(gbk).toString(u"dd/MM/yyyy") +
                                       QStringLiteral(". ") + TfPrincipal::TextoBackup);
}

TEST_F(Backup, CancelledDialogsAndTheWrongMachineChangeNothing) {
    TfBackup f;
    f.show();
    f.btnBackup->click();  // the save dialog is cancelled
    TfRestauraBackup r;
    r.show();
    dialogos.answer(ui::mrNo);
    r.btnRestaura->click();
    EXPECT_EQ(dialogos.texts(),
              (QStringList{perguntaServidor(),
                           QStringLiteral("O backup deve ser restaurado na máquina servidora.")}));
    EXPECT_EQ(dialogos.modalClasses.size(), 1u);  // no open dialog after "Não"
    dialogos.clear();
    r.btnRestaura->click();  // "Sim", then the open dialog is cancelled
    EXPECT_EQ(dialogos.texts(), QStringList{perguntaServidor()});
    EXPECT_EQ(ultimoBackup(), QDate(2000, 1, 1));
    EXPECT_FALSE(ui::terminationRequested());
    EXPECT_EQ(
        QDir(banco.folder().path()).entryList(QDir::Files).filter(QStringLiteral(".gbk")).size(),
        0);
}

// The chooser's "replace it?" is the program's question, logged with its answer: "Não" keeps the
// file and makes no backup, "Sim" writes the backup over it.
TEST_F(Backup, ReplacingAnExistingFileIsAskedAsTheProgramsQuestionAndLogged) {
    const QString gbk = arquivo(QStringLiteral("existente.gbk"));
    {
        QFile f(gbk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("backup de ontem");
    }
    const QString pergunta =
        QStringLiteral("O arquivo ") + gbk + QStringLiteral(" já existe. Deseja substituí-lo?");
    TfBackup f;
    f.show();
    for (const int resposta : {int(ui::mrNo), int(ui::mrYes)}) {
        SCOPED_TRACE(resposta);
        dialogos.clear();
        dialogos.answer(resposta);
        bool aberto = false;
        dialogos.onModal([&](QDialog& d) {
            escolhe(gbk)(d);
            aberto = d.isVisible();  // "Não": the chooser stays for another name
        });
        test::ArquivoDeLog log;
        f.btnBackup->click();
        EXPECT_EQ(aberto, resposta == ui::mrNo);
        ASSERT_FALSE(dialogos.shown.empty());
        EXPECT_EQ(dialogos.shown[0].kind, ui::MessageKind::Question);
        EXPECT_EQ(dialogos.shown[0].text, pergunta);
        EXPECT_EQ(log.linhas(QStringLiteral("- pergunta: ") + pergunta +
                             (resposta == ui::mrYes ? QStringLiteral(" - resposta: Sim")
                                                    : QStringLiteral(" - resposta: Não")))
                      .size(),
                  1);
        if (resposta == ui::mrNo) {
            EXPECT_EQ(dialogos.shown.size(), 1u);  // no backup, nothing more said
            EXPECT_EQ(conteudo(gbk), QByteArray("backup de ontem"));
        } else {
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Backup feito com sucesso, o backup foi salvo em: ") + gbk);
            EXPECT_GT(QFileInfo(gbk).size(), 1000);
        }
    }
}

TEST_F(Backup, AFailedBackupKeepsTheOldFileAndRecordsNothing) {
    const QString gbk = arquivo(QStringLiteral("antigo.gbk"));
    {
        QFile f(gbk);
        f.open(QIODevice::WriteOnly);
        f.write("backup antigo");
    }
    db::ConnectionParams inexistente = db::Connection::instance().params();
    inexistente.database = arquivo(QStringLiteral("nao-existe.fdb"));
    EXPECT_THROW(backup::FazBackup(inexistente, gbk, {}), std::exception);
    EXPECT_EQ(conteudo(gbk), QByteArray("backup antigo"));
    EXPECT_FALSE(QFile::exists(gbk + QStringLiteral(".parcial")));

    // Through the screen: the engine cannot write its file (a folder stands in its way).
    const QString novo = arquivo(QStringLiteral("novo.gbk"));
    ASSERT_TRUE(QDir().mkpath(novo + QStringLiteral(".parcial")));
    dialogos.onModal(escolhe(novo));
    TfBackup f;
    f.show();
    f.btnBackup->click();
    EXPECT_TRUE(dialogos.lastText().startsWith(
        QStringLiteral("Não foi possível fazer o backup, tente novamente, caso o problema "
                       "persista, entre em contato "
                       "com o suporte técnico. Mensagem de erro: ")))
        << dialogos.lastText().toStdString();
    // Told in Portuguese, with the file the user chose (not the half-written one).
    EXPECT_TRUE(dialogos.lastText().endsWith(
        QStringLiteral("Não foi possível gravar o backup em ") + novo + QStringLiteral(".")))
        << dialogos.lastText().toStdString();
    EXPECT_EQ(ultimoBackup(), QDate(2000, 1, 1));
    EXPECT_FALSE(QFile::exists(novo));
}

TEST_F(Backup, ACorruptBackupLeavesTheDatabaseIntactAndUsable) {
    mudaEmpresa(QStringLiteral("INTACTA"));
    const QString gbk = arquivo(QStringLiteral("copia.gbk"));
    backup::FazBackup(db::Connection::instance().params(), gbk, {});
    QByteArray bytes = conteudo(gbk);
    const QString estragado = arquivo(QStringLiteral("estragado.gbk"));
    {
        QFile f(estragado);
        f.open(QIODevice::WriteOnly);
        f.write(bytes.left(bytes.size() / 2));
    }
    const QString lixo = arquivo(QStringLiteral("lixo.gbk"));
    {
        QFile f(lixo);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(100000, 'x'));
    }
    for (const QString& ruim : {estragado, lixo}) {
        SCOPED_TRACE(ruim.toStdString());
        restauraPelaTela(dialogos, ruim);
        EXPECT_TRUE(dialogos.lastText().startsWith(kRestauracaoFalhou))
            << dialogos.lastText().toStdString();
        if (ruim == lixo) {  // told in Portuguese, not in the engine's words
            EXPECT_TRUE(dialogos.lastText().contains(QStringLiteral(
                "não é um backup do banco de dados, ou está incompleto ou danificado")))
                << dialogos.lastText().toStdString();
        }
        EXPECT_FALSE(ui::terminationRequested());
        EXPECT_EQ(nomeEmpresa(), QStringLiteral("INTACTA"));
        mudaEmpresa(QStringLiteral("INTACTA"));  // still writable
        EXPECT_FALSE(QFile::exists(backup::ArquivoRestaurando(banco.path())));
        EXPECT_EQ(QDir(banco.folder().path())
                      .entryList({QStringLiteral("*antes-da-restauracao*")})
                      .size(),
                  0);
    }
}

TEST_F(Backup, RestoreRefusesWhileAnotherAttachmentIsOpen) {
    const QString gbk = arquivo(QStringLiteral("copia.gbk"));
    backup::FazBackup(db::Connection::instance().params(), gbk, {});
    db::Connection outra;
    outra.open(db::Connection::instance().params());
    try {
        backup::Restaura(db::Connection::instance().params(), gbk, {});
        ADD_FAILURE() << "restored under another attachment";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("outra conexão aberta")))
            << e.what();
    }
    outra.close();
    EXPECT_EQ(nomeEmpresa(), QString());
}

namespace {

// A file system of one page (root only), filled at once by a backup.
class DiscoCheio {
public:
    DiscoCheio() {
        if (::geteuid() != 0) return;
        const QByteArray p = QFile::encodeName(dir_.path());
        if (::mount("tmpfs", p.constData(), "tmpfs", 0, "size=4k") == 0) montado_ = true;
    }
    ~DiscoCheio() {
        if (montado_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    QString path() const { return montado_ ? dir_.path() : QString(); }

private:
    QTemporaryDir dir_;
    bool montado_ = false;
};

// What the screen said of a failed backup, after its fixed lead.
QString causaMostrada(const test::ScriptedDialogs& d) {
    const QString lead = QStringLiteral(
        "Não foi possível fazer o backup, tente novamente, caso o problema persista, entre em "
        "contato com o suporte técnico. Mensagem de erro: ");
    const QString t = d.lastText();
    return t.startsWith(lead) ? t.mid(lead.size()) : QStringLiteral("(sem a frase) ") + t;
}

QString textoDiscoCheio(const QString& gbk) {
    return QStringLiteral("Não há espaço livre no disco para gravar o backup em ") + gbk +
           QStringLiteral(
               ". Libere espaço ou escolha outro disco (um pendrive, um HD externo) e faça o "
               "backup de novo.");
}

QString textoPastaSoLeitura(const QString& gbk) {
    return QStringLiteral("A pasta ") + QFileInfo(gbk).absolutePath() +
           QStringLiteral(
               " não permite gravar (é somente leitura ou falta permissão): o backup não foi "
               "gravado em ") +
           gbk + QStringLiteral(". Escolha outra pasta e faça o backup de novo.");
}

}  // namespace

// The engine writes a single workstation's backup itself: a full disk and a folder that cannot
// be written are told for the file the clerk chose, in Portuguese; the engine's words go to the
// log, and nothing is left behind.
TEST_F(Backup, AFullDiskOrAReadOnlyFolderIsToldForTheChosenFile) {
    DiscoCheio cheio;
    test::PastaSoLeitura soLeitura;
    const struct {
        const char* caso;
        QString pasta;
        QString (*texto)(const QString&);
    } casos[] = {{"disco cheio", cheio.path(), textoDiscoCheio},
                 {"pasta somente leitura", soLeitura.path(), textoPastaSoLeitura}};
    int feitos = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.pasta.isEmpty()) {
            std::printf("[  SKIPPED ] %s: not possible here (a tmpfs needs root)\n", c.caso);
            continue;
        }
        ++feitos;
        const QString gbk = c.pasta + QStringLiteral("/loja.gbk");
        dialogos.clear();
        dialogos.onModal(escolhe(gbk));
        TfBackup f;
        f.show();
        test::ArquivoDeLog log;
        f.btnBackup->click();
        EXPECT_EQ(causaMostrada(dialogos), c.texto(gbk));
        const QStringList falha = log.linhas(QStringLiteral("falhou"));
        ASSERT_EQ(falha.size(), 1);
        // The engine's or the system's own words, for whoever reads the log.
        EXPECT_GT(falha[0].size(), c.texto(gbk).size() + 30) << falha[0].toStdString();
        EXPECT_EQ(log.linhas(QStringLiteral("interrompido")).size(), 1);
        EXPECT_FALSE(QFile::exists(gbk));
        EXPECT_FALSE(QFile::exists(gbk + QStringLiteral(".parcial")));
        EXPECT_EQ(ultimoBackup(), QDate(2000, 1, 1));
    }
    if (!feitos) GTEST_SKIP() << "neither a full disk nor a read-only folder can be made here";
}

// A restore stopped before its swap leaves the half-built database (and a second name of the
// current one); stopped after it, the old database under its kept name. The next start, or the
// next restore, says what is there and what to do, once.
TEST_F(Backup, ARestoreStoppedHalfWayIsToldAtTheNextStartOrRestore) {
    Query::execute(QStringLiteral("UPDATE configuracoes SET login = 'N'"));
    mudaEmpresa(QStringLiteral("EM USO"));
    const QString fdb = banco.path();
    const QString copia = backup::ArquivoRestaurando(fdb);
    const QString marca = backup::ArquivoMarcaRestauracao(fdb);
    const QString anterior =
        backup::ArquivoAnterior(fdb, QDateTime(QDate(2026, 8, 12), QTime(15, 30)));
    const QString gbk = arquivo(QStringLiteral("loja.gbk"));
    const auto cria = [](const QString& nome, const QByteArray& dados) {
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    };
    const auto marcada = [&] { cria(marca, (gbk + "\n" + anterior + "\n").toUtf8()); };
    enum Onde { Partida, Restauracao };
    const QString antes = QStringLiteral(
        "Uma restauração de backup foi interrompida antes de terminar: o banco de dados não foi "
        "alterado e continua como estava antes dela.");
    const struct {
        const char* caso;
        std::function<void()> deixa;
        Onde onde;
        QString texto;
        QStringList ficam, somem;
    } casos[] = {
        {"a restauração parada enquanto o banco restaurado era criado",
         [&] {
             marcada();
             cria(copia, "meio banco");
         },
         Partida,
         antes + QStringLiteral(" O arquivo incompleto que ela deixou foi apagado. Para restaurar "
                                "o backup, faça a restauração de novo em "
                                "Utilitários->Restauração de Backup."),
         {},
         {copia, marca}},
        {"parada com o banco atual já guardado com outro nome, antes da troca",
         [&] {
             marcada();
             cria(copia, "banco restaurado");
             ASSERT_EQ(::link(QFile::encodeName(fdb).constData(),
                              QFile::encodeName(anterior).constData()),
                       0);
         },
         Restauracao,
         antes,
         {},
         {copia, anterior, marca}},
        {"um arquivo de restauração sem a marca",
         [&] { cria(copia, "meio banco"); },
         Partida,
         antes,
         {},
         {copia}},
        {"parada logo depois da troca",
         [&] {
             marcada();
             cria(anterior, "o banco de antes");
         },
         Partida,
         QStringLiteral("Uma restauração de backup foi interrompida logo depois de colocar o "
                        "banco de dados restaurado no lugar do anterior: o banco de dados em uso "
                        "agora é o do backup ") +
             gbk + QStringLiteral(". O banco de dados de antes da restauração ficou guardado em ") +
             anterior +
             QStringLiteral(". Confira os dados; se algo estiver errado, restaure o backup de "
                            "novo em Utilitários->Restauração de Backup."),
         {anterior},
         {marca}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.deixa();
        dialogos.clear();
        if (c.onde == Partida) {
            auto w = JanelaTeste();
            w->show();
        } else {
            dialogos.answer(ui::mrYes);
            TfRestauraBackup r;
            r.show();
            r.btnRestaura->click();  // told, then the file dialog is cancelled
        }
        const QStringList ditos = dialogos.texts();
        ASSERT_FALSE(ditos.filter(QStringLiteral("interrompida")).isEmpty())
            << ditos.join(u'|').toStdString();
        EXPECT_TRUE(ditos.filter(QStringLiteral("interrompida")).front().startsWith(c.texto))
            << ditos.join(u'|').toStdString();
        for (const QString& f : c.ficam) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
        for (const QString& f : c.somem) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
        EXPECT_EQ(nomeEmpresa(), QStringLiteral("EM USO"));
        // Told once: the next start says nothing of it.
        dialogos.clear();
        JanelaTeste()->show();
        EXPECT_TRUE(dialogos.texts().filter(QStringLiteral("interrompida")).isEmpty());
        QFile::remove(anterior);
        ui::clearTerminationRequest();
    }

    // A restore running on this machine holds its marker: a start meanwhile says nothing of it
    // and leaves its files alone.
    marcada();
    cria(copia, "sendo restaurado");
    sys::FileLock emCurso(marca);
    ASSERT_TRUE(emCurso.tryLock());
    dialogos.clear();
    JanelaTeste()->show();
    EXPECT_TRUE(dialogos.texts().filter(QStringLiteral("interrompida")).isEmpty());
    EXPECT_TRUE(QFile::exists(copia) && QFile::exists(marca));
}

// The head of a backup file tells the day it was made; a file that does not, no day.
TEST(BackupData, TheDayOfABackupIsReadFromTheHeadOfItsFile) {
    QTemporaryDir pasta;
    const auto cabeca = [](const QByteArray& data) -> QByteArray {
        QByteArray h("\x00\x02\x04\x0a\x00\x00\x00\x07\x06/x.fdb", 15);
        if (!data.isNull()) h += char(1) + QByteArray(1, char(data.size())) + data;
        return h + QByteArray(1, '\0') + QByteArray("\x0e\x0e resto", 8);
    };
    const struct {
        const char* caso;
        QByteArray conteudo;
        QDate dia;
    } casos[] = {
        {"dia de um algarismo", cabeca("Thu Mar  5 15:30:00 2026"), QDate(2026, 3, 5)},
        {"dia de dois", cabeca("Wed Dec 16 23:52:59 2026"), QDate(2026, 12, 16)},
        {"sem a data", cabeca(QByteArray()), QDate()},
        {"data ilegível", cabeca("ontem"), QDate()},
        {"cortado no meio", cabeca("Thu Mar  5 15:30:00 2026").left(20), QDate()},
        {"vazio", QByteArray(""), QDate()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString nome = pasta.filePath(QString::fromUtf8(c.caso) + ".gbk");
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.conteudo);
        f.close();
        EXPECT_EQ(backup::DataDoBackup(nome), c.dia);
    }
    EXPECT_EQ(backup::DataDoBackup(pasta.filePath(QStringLiteral("nao-existe.gbk"))), QDate());
}

// The tool's lines as a restore and a backup report them become their phase in Portuguese; a
// count of records names its table, and a line that starts no phase keeps the last one.
TEST(BackupRelato, TheToolsLinesBecomeTheirPhaseInPortuguese) {
    using T = backup::Relato::Tarefa;
    const struct {
        T tarefa;
        const char* linha;
        const char* fase;
    } casos[] = {
        {T::Restauracao, "gbak:opened file /tmp/x.gbk ", "Lendo o arquivo de backup"},
        {T::Restauracao, "gbak:\t\tbackup file is compressed ", "Lendo o arquivo de backup"},
        {T::Restauracao, "gbak:created database /tmp/x.fdb, page_size 8192 bytes ",
         "Criando o banco de dados"},
        {T::Restauracao, "gbak:started transaction ", "Criando o banco de dados"},
        {T::Restauracao, "gbak:restoring domain RDB$1 ",
         "Restaurando a estrutura do banco de dados"},
        {T::Restauracao, "gbak:committing metadata ", "Restaurando a estrutura do banco de dados"},
        {T::Restauracao, "gbak:restoring data for table VENDAS ",
         "Restaurando os dados da tabela VENDAS"},
        {T::Restauracao, "gbak:   1250000 records restored ",
         "Restaurando os dados da tabela VENDAS: 1.250.000 registros"},
        {T::Restauracao, "gbak:creating indexes ", "Criando os índices"},
        {T::Restauracao, "gbak:    activating and creating deferred index IX_VENDAS_DATA ",
         "Criando o índice IX_VENDAS_DATA"},
        {T::Restauracao, "gbak:finishing, closing, and going home ", "Concluindo a restauração"},
        {T::Backup, "gbak:readied database /tmp/x.fdb for backup ", "Preparando o backup"},
        {T::Backup, "gbak:    writing data for table T ", "Copiando os dados da tabela T"},
        {T::Backup, "gbak:10000 records written ",
         "Copiando os dados da tabela T: 10.000 registros"},
        {T::Backup, "gbak:    writing index IX ", "Copiando a estrutura do banco de dados"},
        {T::Backup, "gbak:3 records written ", "Copiando a estrutura do banco de dados"},
        {T::Backup, "gbak:closing file, committing, and finishing. 650752 bytes written ",
         "Concluindo o backup"},
    };
    backup::Relato restauracao(T::Restauracao), copia(T::Backup);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        backup::Relato& r = c.tarefa == T::Backup ? copia : restauracao;
        EXPECT_EQ(r.traduz(QString::fromUtf8(c.linha)), QString::fromUtf8(c.fase));
    }
    EXPECT_EQ(backup::Relato(T::Backup).traduz(QStringLiteral("gbak:something new")),
              QStringLiteral("Fazendo o backup"));
}

// The loopback server owns the database: the backup reaches this workstation as a stream and
// the restore runs on the server's own file. The backup lies in a folder of this user's alone
// (mode 0700, as a home folder): the server, which reads it as its own user, is given a copy
// beside the database, gone once the restore ends.
TEST(BackupServidor, RoundTripThroughTheServer) {
    const QString servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");
    if (servidor.isEmpty())
        GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
    QTemporaryDir pastaBanco, estacao;
    db::ConnectionParams p;
    p.database = servidor + QLatin1Char(':') + pastaBanco.filePath(QStringLiteral("corvane.fdb"));
    p.password = TdmConexao::SenhaAdministrador();
    db::Connection& c = db::Connection::instance();
    c.createDatabase(p, false);
    Query::execute(QStringLiteral("CREATE TABLE versao (versao VARCHAR(30))"));
    Query::execute(QStringLiteral("CREATE TABLE t (n INTEGER, texto VARCHAR(20))"));
    Query::execute(QStringLiteral("INSERT INTO versao VALUES ('1')"));
    for (int i = 0; i < 500; ++i)
        Query::execute(QStringLiteral("INSERT INTO t VALUES (:n, 'Conceição')"),
                       {{QStringLiteral("n"), i}});

    // Every row, as the backup saw it.
    const auto linhas = [] {
        return Query(QStringLiteral("SELECT LIST(n || ':' || texto, ',') FROM "
                                    "(SELECT n, texto FROM t ORDER BY n)"))
            .scalar()
            .toString();
    };
    const QString antes = linhas();
    const QString gbk = estacao.filePath(QStringLiteral("servidor.gbk"));
    QStringList progresso;
    backup::FazBackup(p, gbk, [&](const QString& l) { progresso << l; });
    EXPECT_GT(QFileInfo(gbk).size(), 0);
    Query::execute(QStringLiteral("DELETE FROM t WHERE n >= 100"));

    ASSERT_EQ(QFileInfo(estacao.path()).permissions() & (QFile::ExeOther | QFile::ReadOther),
              QFileDevice::Permissions());
    const test::ArquivoDeLog log;
    const QString anterior = backup::Restaura(p, gbk, {});
    EXPECT_EQ(log.linhas(QStringLiteral("o servidor restaura a cópia ") +
                         backup::ArquivoBackupDoServidor(pastaBanco.filePath("corvane.fdb")))
                  .size(),
              1);
    EXPECT_FALSE(
        QFile::exists(backup::ArquivoBackupDoServidor(pastaBanco.filePath("corvane.fdb"))));
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*), SUM(n), MAX(texto) FROM t")).scalar().toInt(),
              500);
    EXPECT_EQ(Query(QStringLiteral("SELECT SUM(n) FROM t")).scalar().toInt(), 499 * 500 / 2);
    EXPECT_EQ(Query(QStringLiteral("SELECT MAX(texto) FROM t")).scalar().toString(),
              QStringLiteral("Conceição"));
    EXPECT_EQ(linhas(), antes);
    EXPECT_TRUE(QFile::exists(anterior));
    c.close();
}

// A restore through the screen of the database a server owns, the server lost on the way:
// stopped before the press, killed or hung half way, or its link silenced by a forwarder in the
// way (a tunnel, a VPN). The clerk is told in Portuguese that nothing changed, a hung server
// given up once at the dead-peer time; with the server back the database holds the rows it held,
// what the server makes of the restore given up once it answers again is swept, and the next
// restore goes through. The server's copy of the backup (it lies in a folder of the
// clerk's alone) goes, named in the log. The first row, the server up, is the control.
TEST(BackupServidor, ARestoreThroughTheScreenOfALostServerLeavesTheDatabaseAsItWas) {
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        GTEST_SKIP() << "FIREBIRD_LOCK not set (the test command sets it)";
    test::LimiteDeTempo(std::chrono::seconds(900));  // a few times its length on a busy machine
    qputenv("CORVANE_DB_DEAD_PEER_SECONDS", "8");
    test::ReiniciaAmbiente();
    AmbSessao().AMB_Login = ChaveLogin::Ligado;
    AmbSessao().AMB_IdUsuario = 1;
    ui::clearTerminationRequest();
    db::Connection& c = db::Connection::instance();
    c.close();
    test::ServidorProprio servidor;
    const QString fdb = servidor.pasta.filePath(QStringLiteral("corvane.fdb"));
    ASSERT_TRUE(QFile::copy(test::SchemaDatabase::modelo(test::SchemaDatabase::Nivel::Atual), fdb));
    ASSERT_TRUE(servidor.inicia());
    test::RelayTcp relay(servidor.porta);
    ASSERT_TRUE(relay.inicia());
    ui::EsperaBanco::install();
    const auto fim = qScopeGuard([&] {
        db::setWaiting(nullptr);
        c.close();
        qunsetenv("CORVANE_DB_DEAD_PEER_SECONDS");
        ui::clearTerminationRequest();
        test::ReiniciaAmbiente();
    });
    test::ScriptedDialogs dialogos;

    const auto linhas = []() -> QString {
        return nomeEmpresa() + u'|' +
               Query(QStringLiteral("SELECT LIST(campo, ',') FROM (SELECT campo FROM controle "
                                    "WHERE campo STARTING WITH 'TESTE_' ORDER BY campo)"))
                   .scalar()
                   .toString();
    };
    const auto grava = [&](const QString& empresa, const QStringList& campos) {
        db::transact(c, [&] {
            mudaEmpresa(empresa);
            Query::execute(
                QStringLiteral("DELETE FROM controle WHERE campo STARTING WITH 'TESTE_'"));
            for (const QString& campo : campos)
                Query::execute(QStringLiteral("INSERT INTO controle (campo, valor) VALUES (:c, 1)"),
                               {{QStringLiteral("c"), campo}});
        });
    };
    c.open(servidor.params);
    grava(QStringLiteral("DO BACKUP"), {QStringLiteral("TESTE_A"), QStringLiteral("TESTE_B")});
    QTemporaryDir estacao;
    const QString gbk = estacao.filePath(QStringLiteral("loja.gbk"));
    backup::FazBackup(c.params(), gbk, {});
    const QString doBackup = linhas();
    const QString copiaDoServidor = backup::ArquivoBackupDoServidor(fdb);
    const auto anteriores = [&] {
        return QDir(servidor.pasta.path())
            .entryList({QStringLiteral("*antes-da-restauracao*")})
            .size();
    };
    const auto restaurou = [&] {
        return dialogos.lastText().startsWith(
            QStringLiteral("Restauração efetuada com sucesso, para concluir o processo de "
                           "restauração do backup o sistema precisa vai ser fechado."));
    };

    enum Queda { NoAr, Parado, Morto, Travado, Silenciado };
    const struct {
        const char* caso;
        Queda queda;
    } casos[] = {
        {"servidor no ar", NoAr},
        {"servidor parado antes do clique", Parado},
        {"servidor morto (SIGKILL) no meio", Morto},
        {"servidor travado (SIGSTOP) no meio", Travado},
        {"encaminhador silenciado no meio", Silenciado},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        c.close();
        c.open(caso.queda == Silenciado ? servidor.encaminhado(relay) : servidor.params);
        grava(QStringLiteral("EM USO"), {QStringLiteral("TESTE_B"), QStringLiteral("TESTE_C")});
        const QString emUso = linhas();
        const int anterioresAntes = anteriores();
        const pid_t pid = servidor.pid;
        const auto cai = [&] {
            switch (caso.queda) {
                case Parado:
                case Morto: servidor.mata(); break;
                case Travado: ::kill(pid, SIGSTOP); break;
                case Silenciado: relay.silencia(); break;
                case NoAr: break;
            }
        };
        const auto volta = [&] {
            switch (caso.queda) {
                case Parado:
                case Morto: return servidor.reinicia();
                case Travado: return ::kill(pid, SIGCONT) == 0;
                case Silenciado: relay.retoma(); return true;
                case NoAr: return true;
            }
            return true;
        };
        test::ArquivoDeLog log;
        QElapsedTimer desdeAQueda, desdeOClique;
        {
            Acompanha acompanha;
            if (caso.queda == Parado) {
                cai();
                desdeAQueda.start();
            } else if (caso.queda != NoAr) {
                // At the first line of the engine's report: the restore runs on the server.
                acompanha.aoMudar = [&](const QString& fase) {
                    if (desdeAQueda.isValid() || fase == QStringLiteral("Restaurando o backup..."))
                        return;
                    cai();
                    desdeAQueda.start();
                };
            }
            desdeOClique.start();
            restauraPelaTela(dialogos, gbk);
        }
        const qint64 ditoEm = desdeAQueda.isValid() ? desdeAQueda.elapsed() : -1;
        std::printf("%s: %s %lld ms after the loss, %lld ms after the press\n", caso.caso,
                    ditoEm < 0 ? "restored, no loss," : "told", static_cast<long long>(ditoEm),
                    static_cast<long long>(desdeOClique.elapsed()));
        std::fflush(stdout);
        // The server's copy, made once the server answered, is gone and its removal logged.
        const qsizetype copias =
            log.linhas(QStringLiteral("o servidor restaura a cópia ") + copiaDoServidor).size();
        EXPECT_EQ(copias, caso.queda == Parado ? 0 : 1);
        EXPECT_EQ(
            log.linhas(QStringLiteral("Apagada a cópia do backup no servidor ") + copiaDoServidor)
                .size(),
            copias);
        EXPECT_FALSE(QFile::exists(copiaDoServidor));
        if (caso.queda == NoAr) {
            EXPECT_TRUE(restaurou()) << dialogos.lastText().toStdString();
            EXPECT_EQ(linhas(), doBackup);
            ui::clearTerminationRequest();
            continue;
        }
        ASSERT_TRUE(desdeAQueda.isValid()) << "the restore ended before its report began";
        const QString dito = dialogos.lastText();
        ASSERT_TRUE(dito.startsWith(kRestauracaoFalhou)) << dito.toStdString();
        const QString causa = dito.mid(kRestauracaoFalhou.size());
        // The engine's English goes only to the log.
        static const QRegularExpression ingles(
            QStringLiteral(R"(\b(error|connection|reading|writing|failed|unavailable|network|)"
                           R"(unable|lost|shutdown)\b)"),
            QRegularExpression::CaseInsensitiveOption);
        EXPECT_FALSE(causa.isEmpty());
        EXPECT_FALSE(ingles.match(causa).hasMatch()) << causa.toStdString();
        EXPECT_EQ(log.linhas(QStringLiteral("falhou")).size(), 1);
        EXPECT_FALSE(ui::terminationRequested());
        // A hung server is given up at the dead-peer time, once; a gone one at once.
        if (caso.queda == Travado || caso.queda == Silenciado) {
            EXPECT_GE(ditoEm, 7500);
        }
        EXPECT_LT(ditoEm, 14000);
        ASSERT_TRUE(volta());
        EXPECT_FALSE(QFile::exists(backup::ArquivoMarcaRestauracao(fdb)));
        EXPECT_EQ(anteriores(), anterioresAntes);
        // A server that answers again goes on with the restore given up, into the half-built
        // file, which never takes the database's place. It made that file before reading the
        // backup's data, so once it has read the whole backup (the file closed) it makes no
        // other; what it leaves, the next start sweeps.
        const QString restaurando = backup::ArquivoRestaurando(fdb);
        QElapsedTimer servidorLe;
        servidorLe.start();
        while (servidor.temAberto({copiaDoServidor}) && servidorLe.elapsed() < 120000)
            QThread::msleep(50);
        ASSERT_FALSE(servidor.temAberto({copiaDoServidor}))
            << "the server still reads the backup two minutes after it answered again";
        // Its last steps may close the file and open it again a moment later: done once the
        // file is left alone for half a second.
        for (int fechado = 0; fechado < 10 && servidorLe.elapsed() < 120000; QThread::msleep(50))
            fechado = servidor.temAberto({restaurando}) ? 0 : fechado + 1;
        const bool deixou = QFile::exists(restaurando);
        std::printf("%s: the server read the rest of the backup %lld ms after it answered; %s\n",
                    caso.caso, static_cast<long long>(servidorLe.elapsed()),
                    deixou ? "it left its file" : "no file left");
        const QString sobra = backup::RestauracaoInterrompida(servidor.params);
        if (deixou) {
            EXPECT_TRUE(sobra.contains(QStringLiteral("o banco de dados não foi alterado")))
                << sobra.toStdString();
        } else {
            EXPECT_EQ(sobra, QString());
        }
        EXPECT_FALSE(QFile::exists(restaurando));
        // The program reconnects by itself, to the database as it was.
        EXPECT_EQ(linhas(), emUso);
        grava(QStringLiteral("EM USO"), {QStringLiteral("TESTE_B"), QStringLiteral("TESTE_C")});
        QElapsedTimer proxima;
        proxima.start();
        restauraPelaTela(dialogos, gbk);
        std::printf("%s: the next restore took %lld ms\n", caso.caso,
                    static_cast<long long>(proxima.elapsed()));
        EXPECT_TRUE(restaurou()) << dialogos.lastText().toStdString();
        EXPECT_EQ(linhas(), doBackup);
        ui::clearTerminationRequest();
    }
}

namespace {

// Writes half of the first piece, then finds the disk full, as a full disk does.
ssize_t discoEnche(int fd, const void* dados, size_t tamanho) {
    static bool metade = true;
    if (std::exchange(metade, false) && tamanho > 1) return ::write(fd, dados, tamanho / 2);
    metade = true;
    errno = ENOSPC;
    return -1;
}

}  // namespace

// A server's backup streams into a file this workstation writes: a full disk and a folder that
// cannot be written are told as for a single workstation, for the file the clerk chose.
TEST(BackupServidor, AFullDiskOrAReadOnlyFolderIsToldForTheChosenFile) {
    const QString servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");
    if (servidor.isEmpty())
        GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
    test::ReiniciaAmbiente();
    QTemporaryDir pastaBanco, estacao;
    db::ConnectionParams p;
    p.database = servidor + QLatin1Char(':') + pastaBanco.filePath(QStringLiteral("corvane.fdb"));
    p.password = TdmConexao::SenhaAdministrador();
    db::Connection& c = db::Connection::instance();
    c.createDatabase(p, false);
    Query::execute(QStringLiteral("CREATE TABLE t (n INTEGER, texto VARCHAR(200))"));
    for (int i = 0; i < 300; ++i)
        Query::execute(QStringLiteral("INSERT INTO t VALUES (:n, :t)"),
                       {{QStringLiteral("n"), i}, {QStringLiteral("t"), QString(150, u'x')}});
    test::PastaSoLeitura soLeitura;
    DiscoCheio cheio;
    const struct {
        const char* caso;
        QString pasta;
        backup::Escrita escrita;
        QString (*texto)(const QString&);
    } casos[] = {
        {"disco que enche no meio de uma escrita", estacao.path(), discoEnche, textoDiscoCheio},
        {"disco cheio", cheio.path(), ::write, textoDiscoCheio},
        {"pasta somente leitura", soLeitura.path(), ::write, textoPastaSoLeitura}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        if (caso.pasta.isEmpty()) {
            std::printf("[  SKIPPED ] %s: not possible here (needs root)\n", caso.caso);
            continue;
        }
        const QString gbk = caso.pasta + QStringLiteral("/loja.gbk");
        test::ScriptedDialogs dialogos;
        dialogos.onModal(escolhe(gbk));
        backup::escrita = caso.escrita;
        const auto volta = qScopeGuard([] { backup::escrita = ::write; });
        test::ArquivoDeLog log;
        TfBackup f;
        f.show();
        f.btnBackup->click();
        EXPECT_EQ(causaMostrada(dialogos), caso.texto(gbk));
        const QStringList falha = log.linhas(QStringLiteral("falhou"));
        ASSERT_EQ(falha.size(), 1);
        EXPECT_GT(falha[0].size(), caso.texto(gbk).size() + 30) << falha[0].toStdString();
        EXPECT_FALSE(QFile::exists(gbk));
        EXPECT_FALSE(QFile::exists(gbk + QStringLiteral(".parcial")));
    }
    c.close();
    test::ReiniciaAmbiente();
}

namespace {

using Morte = test::Filho;

// Runs the restore in a child process; with `matarNaLinha` > 0 it is killed (SIGKILL) as soon
// as it reports that line of the restore's report.
Morte restauraEmFilho(const QString& banco, const QString& gbk, int matarNaLinha) {
    return test::rodaFilho(
        QCoreApplication::applicationDirPath() + QStringLiteral("/corvane-filho-restaura"),
        {banco, gbk}, matarNaLinha);
}

// The lines a restore is killed at, from the length of its report: the first, a quarter, a
// half, three quarters, the one before the last and the last (the swap lies around those two).
int linhaDaMorte(int momento, int total) {
    const int linhas[] = {1, total / 4, total / 2, 3 * total / 4, total - 1, total};
    return linhas[momento];
}

class BackupQueda : public testing::TestWithParam<int> {};

}  // namespace

// A restore killed at any line of its report, the swap included, leaves a database that opens
// and holds either the old data or the restored data, never a half; the next restore completes.
// Each moment is a case of its own: a few restores each, run side by side.
TEST_P(BackupQueda, RestoreKilledAtAnyMomentLeavesAWorkingDatabase) {
    test::LimiteDeTempo(std::chrono::minutes(12));  // three restores of up to four minutes
    test::SchemaDatabase banco;
    db::Connection& c = db::Connection::instance();
    const db::ConnectionParams p = c.params();
    mudaEmpresa(QStringLiteral("RESTAURADA"));
    const QString gbk = banco.folder().file(QStringLiteral("copia.gbk"));
    backup::FazBackup(p, gbk, {});
    mudaEmpresa(QStringLiteral("ANTIGA"));
    c.close();

    // A whole run, to learn how many lines the report has.
    const QString modelo = banco.folder().file(QStringLiteral("modelo.fdb"));
    ASSERT_TRUE(QFile::copy(banco.path(), modelo));
    const Morte inteira = restauraEmFilho(banco.path(), gbk, 0);
    ASSERT_EQ(inteira.rc, 0);
    ASSERT_GT(inteira.etapas, 10);

    const int total = inteira.etapas;
    const int linha = linhaDaMorte(GetParam(), total);
    SCOPED_TRACE(linha);
    QFile::remove(banco.path());
    ASSERT_TRUE(QFile::copy(modelo, banco.path()));
    const Morte m = restauraEmFilho(banco.path(), gbk, linha);
    // The engine's report need not be as long as in the first run (a busy machine once ended
    // a restore before its last line came): a restore that ended before the chosen line must
    // have ended well, and what follows checks its database as for a killed one.
    if (!m.morto) {
        ASSERT_TRUE(m.rc == 0 && m.etapas < linha)
            << "rc " << m.rc << ", " << m.etapas << " linhas de " << total << ": "
            << m.mensagens.join(u'/').toStdString();
    }
    c.open(p);
    const QString nome = nomeEmpresa();
    EXPECT_TRUE(nome == QStringLiteral("ANTIGA") || nome == QStringLiteral("RESTAURADA"))
        << nome.toStdString();
    mudaEmpresa(nome);  // usable
    c.close();
    EXPECT_EQ(restauraEmFilho(banco.path(), gbk, 0).rc, 0);
    c.open(p);
    EXPECT_EQ(nomeEmpresa(), QStringLiteral("RESTAURADA"));
    c.close();
}

INSTANTIATE_TEST_SUITE_P(Momentos, BackupQueda, testing::Range(0, 6));

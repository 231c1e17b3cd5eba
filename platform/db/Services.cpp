#include "platform/db/Services.h"

#include <firebird/Interface.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/db/FbApi.h"

using namespace Firebird;

namespace db {
namespace {

QByteArray buffer(IXpbBuilder* b, fb::Status& st) {
    QByteArray out(reinterpret_cast<const char*>(b->getBuffer(&st)), int(b->getBufferLength(&st)));
    b->dispose();
    return out;
}

}  // namespace

QString Services::host(const QString& database) {
    // "host:/path" or "host/port:/path"; a path that starts with "/" has no host.
    const int doisPontos = database.indexOf(QLatin1Char(':'));
    if (doisPontos <= 0 || database.startsWith(QLatin1Char('/'))) return {};
    return database.left(doisPontos);
}

QString Services::caminhoLocal(const QString& database) {
    const QString h = host(database);
    return h.isEmpty() ? database : database.mid(h.size() + 1);
}

Services::Services(const QString& database, const QString& user, const QString& password)
    : host_(host(database)), user_(user), password_(password) {}

Services::Services(const ConnectionParams& p) : Services(p.database, p.user, p.password) {}

void Services::backup(const QString& database, const QString& arquivoBackup, const Linha& linha) {
    fb::StatusHolder s;
    QByteArray spb;
    try {
        IXpbBuilder* b = fb::util()->getXpbBuilder(&s.st, IXpbBuilder::SPB_START, nullptr, 0);
        b->insertTag(&s.st, isc_action_svc_backup);
        b->insertString(&s.st, isc_spb_dbname, database.toUtf8().constData());
        b->insertString(&s.st, isc_spb_bkp_file, arquivoBackup.toUtf8().constData());
        b->insertTag(&s.st, isc_spb_verbose);
        spb = buffer(b, s.st);
    } catch (const FbException& e) {
        throw fb::toError(e);
    }
    executa(spb, linha);
}

void Services::backupFluxo(const QString& database, const Dados& dados) {
    fb::StatusHolder s;
    QByteArray spb;
    try {
        IXpbBuilder* b = fb::util()->getXpbBuilder(&s.st, IXpbBuilder::SPB_START, nullptr, 0);
        b->insertTag(&s.st, isc_action_svc_backup);
        b->insertString(&s.st, isc_spb_dbname, database.toUtf8().constData());
        b->insertString(&s.st, isc_spb_bkp_file, "stdout");
        spb = buffer(b, s.st);
    } catch (const FbException& e) {
        throw fb::toError(e);
    }
    executa(spb, {}, dados);
}

void Services::restore(const QString& arquivoBackup, const QString& database, bool substitui,
                       const Linha& linha) {
    fb::StatusHolder s;
    QByteArray spb;
    try {
        IXpbBuilder* b = fb::util()->getXpbBuilder(&s.st, IXpbBuilder::SPB_START, nullptr, 0);
        b->insertTag(&s.st, isc_action_svc_restore);
        b->insertString(&s.st, isc_spb_bkp_file, arquivoBackup.toUtf8().constData());
        b->insertString(&s.st, isc_spb_dbname, database.toUtf8().constData());
        b->insertInt(&s.st, isc_spb_options, substitui ? isc_spb_res_replace : isc_spb_res_create);
        b->insertTag(&s.st, isc_spb_verbose);
        spb = buffer(b, s.st);
    } catch (const FbException& e) {
        throw fb::toError(e);
    }
    executa(spb, linha);
}

void Services::executa(const QByteArray& spb, const Linha& linha, const Dados& dados) {
    fb::StatusHolder s;
    IService* svc = nullptr;
    // Over the network every call is watched as a connection's are: a server that stops
    // answering fails the task after the dead-peer time, with the waiting shown meanwhile,
    // instead of freezing the window. Nothing is lost by it: a backup reaches its file only
    // whole, a restore is built beside the database and only then put in its place.
    fb::Link link;
    try {
        IXpbBuilder* b = fb::util()->getXpbBuilder(&s.st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        b->insertString(&s.st, isc_spb_user_name, user_.toUtf8().constData());
        b->insertString(&s.st, isc_spb_password, password_.toUtf8().constData());
        const QByteArray anexa = buffer(b, s.st);
        const QString nome = (host_.isEmpty() ? QString() : host_ + QLatin1Char(':')) +
                             QStringLiteral("service_mgr");
        svc = link.attach(nome, [&] {
            return fb::master()->getDispatcher()->attachServiceManager(
                &s.st, nome.toUtf8().constData(), unsigned(anexa.size()),
                reinterpret_cast<const unsigned char*>(anexa.constData()));
        });
        link.call([&] {
            svc->start(&s.st, unsigned(spb.size()),
                       reinterpret_cast<const unsigned char*>(spb.constData()));
        });

        // The task runs until its output ends; an error of the task comes back from query().
        // A streamed backup's output is the backup itself, asked for in whole buffers.
        const unsigned char pede[] = {
            static_cast<unsigned char>(dados ? isc_info_svc_to_eof : isc_info_svc_line)};
        // Info lengths are 16-bit: a bigger buffer would come back truncated.
        std::vector<unsigned char> resposta(dados ? 32768 : 16384);
        const auto pergunta = [&](const unsigned char* item, unsigned tamanho) {
            link.call([&] {
                svc->query(&s.st, 0, nullptr, tamanho, item, unsigned(resposta.size()),
                           resposta.data());
            });
        };
        for (;;) {
            pergunta(pede, sizeof pede);
            const unsigned char* p = resposta.data();
            if (*p != pede[0]) break;
            ++p;
            const unsigned tamanho = unsigned(p[0]) | (unsigned(p[1]) << 8);
            p += 2;
            if (tamanho == 0) {
                if (p[0] == isc_info_data_not_ready || p[0] == isc_info_truncated) continue;
                break;  // the output ended: the task is over
            }
            const char* texto = reinterpret_cast<const char*>(p);
            if (dados)
                dados(texto, tamanho);
            else if (linha)
                linha(QString::fromUtf8(texto, int(tamanho)));
        }
        // The report can end before the task does (a restore still closing its file): detaching
        // then would cancel it. Its error, if any, comes back from these queries.
        const unsigned char rodando[] = {isc_info_svc_running};
        for (;;) {
            pergunta(rodando, sizeof rodando);
            if (resposta[0] != isc_info_svc_running || resposta[1] == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        link.call([&] { svc->detach(&s.st); });
    } catch (const FbException& e) {
        Error erro = fb::toError(e);
        if (svc) svc->release();
        throw erro;
    }
}

}  // namespace db

#include "platform/db/Services.h"

#include <firebird/Interface.h>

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

void Services::executa(const QByteArray& spb, const Linha& linha) {
    fb::StatusHolder s;
    IService* svc = nullptr;
    try {
        IXpbBuilder* b = fb::util()->getXpbBuilder(&s.st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        b->insertString(&s.st, isc_spb_user_name, user_.toUtf8().constData());
        b->insertString(&s.st, isc_spb_password, password_.toUtf8().constData());
        const QByteArray anexa = buffer(b, s.st);
        const QByteArray nome = (host_.isEmpty() ? QString() : host_ + QLatin1Char(':')).toUtf8() +
                                "service_mgr";
        svc = fb::master()->getDispatcher()->attachServiceManager(
            &s.st, nome.constData(), unsigned(anexa.size()),
            reinterpret_cast<const unsigned char*>(anexa.constData()));
        svc->start(&s.st, unsigned(spb.size()), reinterpret_cast<const unsigned char*>(spb.constData()));

        // The task runs until its report ends; an error of the task comes back from query().
        const unsigned char pede[] = {isc_info_svc_line};
        std::vector<unsigned char> resposta(16384);
        for (;;) {
            svc->query(&s.st, 0, nullptr, sizeof pede, pede, unsigned(resposta.size()), resposta.data());
            const unsigned char* p = resposta.data();
            if (*p != isc_info_svc_line) break;
            ++p;
            const unsigned tamanho = unsigned(p[0]) | (unsigned(p[1]) << 8);
            p += 2;
            if (tamanho == 0) {
                if (p[0] == isc_info_data_not_ready) continue;
                break;  // the report ended: the task is over
            }
            if (linha) linha(QString::fromUtf8(reinterpret_cast<const char*>(p), int(tamanho)));
        }
        svc->detach(&s.st);
    } catch (const FbException& e) {
        Error erro = fb::toError(e);
        if (svc) svc->release();
        throw erro;
    }
}

}  // namespace db

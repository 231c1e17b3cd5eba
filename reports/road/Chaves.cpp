#include "reports/road/Chaves.h"

#include <malloc.h>

#include <QHash>

#include "core/Log.h"
#include "platform/db/Connection.h"
#include "platform/db/Waiting.h"

namespace relatorio {

std::span<const Chave> ChavesDatas();             // ChavesDatas.cpp
std::span<const Chave> ChavesDialogo(Dialogo d);  // ChavesDialogos.cpp

namespace {

QHash<QString, Rotina>& rotinas() {
    static QHash<QString, Rotina> r;
    return r;
}

// Every routine reads under the window that lets the clerk stop a long reading: stopped, the
// routine ends where it was, with no preview and no message; the log keeps that it was, and a
// Cancelar that came too late to stop it.
void Roda(const QString& nome, const Rotina& rotina, const Parametros& p, const Argumentos& a) {
    // The rows and the pages die with the routine; the program keeps freed memory below a high
    // trim threshold (app/main.cpp), so a long report's would stay with the process: hand it back.
    struct Devolve {
        ~Devolve() { malloc_trim(0); }
    } devolve;
    db::WatchedWork leitura;
    try {
        rotina(p, a);
    } catch (const db::Error& e) {
        if (!leitura.cancelled()) throw;
        qCInfo(lcRelatorios).noquote()
            << "Relatório" << nome << "cancelado pelo usuário durante a leitura:" << e.message();
        return;
    }
    if (leitura.cancelled())
        qCInfo(lcRelatorios).noquote()
            << "Relatório" << nome
            << "- Cancelar pedido depois da última leitura; o relatório foi até o fim.";
}

}  // namespace

QString texto(OrdenadoPor o) {
    switch (o) {
        case OrdenadoPor::DataVencimento: return QStringLiteral("data_vencimento");
        case OrdenadoPor::DataEmissao: return QStringLiteral("data_emissao");
        case OrdenadoPor::Data: return QStringLiteral("data");
        case OrdenadoPor::Validade: return QStringLiteral("validade");
        case OrdenadoPor::PrazoEntrega: return QStringLiteral("prazo_entrega");
        case OrdenadoPor::DataFaturamento: return QStringLiteral("data_faturamento");
        case OrdenadoPor::BomPara: return QStringLiteral("BomPara");
        case OrdenadoPor::DataCheque: return QStringLiteral("Data");
        case OrdenadoPor::DataBaixa: return QStringLiteral("DataBaixa");
        case OrdenadoPor::DataFinalizacao: return QStringLiteral("data_finalizacao");
        case OrdenadoPor::Prazo: return QStringLiteral("prazo");
    }
    return {};
}

QString texto(DataPrazo d) {
    return d == DataPrazo::Data ? QStringLiteral("data") : QStringLiteral("prazo");
}

QString texto(ValorQuantidade v) {
    return v == ValorQuantidade::Valor ? QStringLiteral("valor") : QStringLiteral("quantidade");
}

QString texto(Operacao o) {
    return o == Operacao::Entradas ? QStringLiteral("EE") : QStringLiteral("SS");
}

std::span<const Chave> Chaves(Dialogo d) {
    switch (d) {
        case Dialogo::Datas: return ChavesDatas();
        default: return ChavesDialogo(d);
    }
}

const Chave* Resolve(Dialogo d, const QString& chave) {
    for (const Chave& c : Chaves(d))
        if (chave == QLatin1String(c.chave)) return &c;
    return nullptr;
}

void RegistraRotina(const QString& rotina, Rotina r) {
    rotinas().insert(rotina, std::move(r));
}

void LimpaRotinas() {
    rotinas().clear();
}

bool RotinaRegistrada(const QString& rotina) {
    return rotinas().contains(rotina);
}

bool Executa(Dialogo d, const QString& chave, const Parametros& p) {
    const Chave* c = Resolve(d, chave);
    if (!c) return false;
    const auto r = rotinas().constFind(QLatin1String(c->rotina));
    if (r == rotinas().constEnd()) return false;
    Argumentos a = c->argumentos;
    if (a.passaChave) a.chave = chave;
    // A copy: the routine may register routines again without pulling the rug.
    const Rotina rotina = *r;
    Roda(QStringLiteral("%1 (%2)").arg(chave, QLatin1String(c->rotina)), rotina, p, a);
    return true;
}

bool ExecutaRotina(const QString& rotina, const Parametros& p, const Argumentos& a) {
    const auto r = rotinas().constFind(rotina);
    if (r == rotinas().constEnd()) return false;
    const Rotina copia = *r;
    Roda(rotina, copia, p, a);
    return true;
}

QStringList ChavesSemRotina(Dialogo d) {
    QStringList l;
    for (const Chave& c : Chaves(d))
        if (!RotinaRegistrada(QLatin1String(c.rotina))) l << QLatin1String(c.chave);
    return l;
}

bool ChaveDisponivel(Dialogo d, const QString& chave) {
    const Chave* c = Resolve(d, chave);
    return c && RotinaRegistrada(QLatin1String(c->rotina));
}

}  // namespace relatorio

#include "core/schema/AtualizaBanco.h"

#include <stdexcept>

#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/schema/IndicesConsulta.h"
#include "core/schema/Passo.h"
#include "core/schema/Progresso.h"
#include "core/schema/SaldosContas.h"
#include "core/schema/Versoes.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"

namespace schema {
namespace {

using db::Query;

QString textoErro(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

// The text holds the engine's cause: logged before it is thrown or shown.
bool falha(Modo modo, const QString& texto) {
    qCWarning(lcBanco).noquote() << texto;
    if (modo == Modo::Estrito) throw std::runtime_error(texto.toStdString());
    ExibeMensagem(texto);
    return false;
}

QString mensagemPasso(const Passo& passo, const QString& erro) {
    return QStringLiteral("Não foi possível atualizar o banco de dados para a versão ") +
           QLatin1String(passo.versao) + QStringLiteral(", mensagem de erro:") + erro;
}

// The engine takes one statement without the closing ";" the transcribed texts carry.
QString semTerminador(const char* sql) {
    QString s = QString::fromUtf8(sql).trimmed();
    while (s.endsWith(QLatin1Char(';'))) s = s.chopped(1).trimmed();
    return s;
}

void executa(const Acao& acao) {
    InformaProgresso(acao.sql ? QString::fromUtf8(acao.sql).simplified().left(60)
                              : QStringLiteral("rotina"));
    if (acao.rotina)
        acao.rotina();
    else
        Query::execute(semTerminador(acao.sql));
}

// Throws, so that a step whose version cannot be written rolls back with it: committing the
// schema under the old version would make every later start-up repeat the step and fail.
void gravaVersao(const QString& versao) {
    Query atualiza(QStringLiteral("UPDATE versao SET versao= :versao"));
    atualiza.bind(QStringLiteral("versao"), versao);
    atualiza.exec();
    if (atualiza.rowsAffected() == 0)
        Query::execute(QStringLiteral("INSERT INTO versao (versao) VALUES (:versao)"),
                       {{QStringLiteral("versao"), versao}});
}

// A step whose data actions are not all done keeps a row in `controle` named after its
// version, holding the index of the next action; each action moves it on in its own
// transaction, so none runs twice and none is lost when the chain stops halfway.
QString marcador(const Passo& passo) {
    return QStringLiteral("PASSO_") + QLatin1String(passo.versao);
}

bool executaDados(const Passo& passo, int desde, Modo modo) {
    const QString campo = marcador(passo);
    for (int i = desde; i < int(passo.dados.size()); ++i) {
        const Acao& acao = passo.dados[i];
        try {
            db::transact(db::Connection::instance(), [&] {
                executa(acao);
                if (i + 1 < int(passo.dados.size()))
                    Query::execute(
                        QStringLiteral("UPDATE controle SET valor = :valor WHERE campo = :campo"),
                        {{QStringLiteral("valor"), i + 1}, {QStringLiteral("campo"), campo}});
                else
                    Query::execute(QStringLiteral("DELETE FROM controle WHERE campo = :campo"),
                                   {{QStringLiteral("campo"), campo}});
            });
        } catch (const std::exception& e) {
            const QString texto = acao.mensagemErro
                                      ? QString::fromUtf8(acao.mensagemErro) + textoErro(e)
                                      : mensagemPasso(passo, textoErro(e));
            return falha(modo, texto);  // logs it
        }
    }
    return true;
}

}  // namespace

bool VersaoAtualizavel(const QString& versao) {
    return PosicaoVersao(versao) >= 0;
}

bool ExecutaPasso(const Passo& passo, Modo modo) {
    InformaProgresso(QStringLiteral("Atualizando o banco de dados para a versão ") +
                     QLatin1String(passo.versao));
    try {
        db::transact(db::Connection::instance(), [&] {
            for (const Acao& acao : passo.esquema) executa(acao);
            if (!passo.permissoes.empty()) {
                std::vector<int> perfis;
                Query q(QStringLiteral("SELECT id_perfil FROM perfis ORDER BY id_perfil"));
                q.exec();
                while (q.next()) perfis.push_back(int(q.value(0).toInt()));
                for (int perfil : perfis)
                    for (const Permissao& p : passo.permissoes)
                        InsertPermissaoPerfil(perfil, QString::fromUtf8(p.codigo),
                                              QString::fromUtf8(p.modulo));
            }
            if (!passo.dados.empty())
                Query::execute(QStringLiteral("UPDATE OR INSERT INTO controle (campo, valor) VALUES"
                                              " (:campo, 0) MATCHING (campo)"),
                               {{QStringLiteral("campo"), marcador(passo)}});
            gravaVersao(QLatin1String(passo.versao));
        });
    } catch (const std::exception& e) {
        return falha(modo, mensagemPasso(passo, textoErro(e)));  // logs it
    }
    return executaDados(passo, 0, modo);
}

bool ConcluiDadosPendentes(Modo modo, std::span<const Passo> cadeia) {
    struct Pendente {
        const Passo* passo;
        int desde;
    };
    std::vector<Pendente> pendentes;
    Query q(QStringLiteral("SELECT campo, valor FROM controle WHERE campo STARTING WITH 'PASSO_'"));
    q.exec();
    while (q.next())
        for (const Passo& p : cadeia)
            if (q.value(0).toString() == marcador(p))
                pendentes.push_back({&p, int(q.value(1).toInt())});
    for (const Pendente& p : pendentes)
        if (!executaDados(*p.passo, p.desde, modo)) return false;
    return true;
}

bool AtualizaBancoDados(const QString& versaoBanco, const QString& versaoPrograma, Modo modo,
                        std::span<const Passo> cadeia) {
    // Stamping an unknown version as current would skip whatever steps it lacks.
    if (!VersaoAtualizavel(versaoBanco))
        return falha(modo, MensagemVersaoDesconhecida(versaoBanco));
    if (!ConcluiDadosPendentes(modo, cadeia)) return false;
    // The test uses the version read at start-up, not what earlier steps of this run wrote.
    const int posicao = PosicaoVersao(versaoBanco);
    for (const Passo& passo : cadeia) {
        if (posicao < 0 || posicao > PosicaoVersao(QLatin1String(passo.ateVersao))) continue;
        if (!ExecutaPasso(passo, modo)) return false;
    }
    // Once every step's data is in: the balances are recomputed from the entries as they end.
    try {
        GaranteSaldoCorrente();
    } catch (const std::exception& e) {
        // falha() logs it.
        return falha(modo, QStringLiteral("Não foi possível atualizar o banco de dados para a "
                                          "versão ") +
                               versaoPrograma + QStringLiteral(", mensagem de erro:") +
                               textoErro(e));
    }
    if (modo == Modo::Estrito) {
        db::transact(db::Connection::instance(), [&] { gravaVersao(versaoPrograma); });
        return true;
    }
    if (!GravaVersaoBancoDados(versaoPrograma)) return false;
    // The steps' data actions fill tables behind indexes built on them empty.
    AtualizaEstatisticasIndices();
    return true;
}

bool GravaVersaoBancoDados(const QString& versao) {
    try {
        db::transact(db::Connection::instance(), [&] { gravaVersao(versao); });
        return true;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcBanco(), QStringLiteral("Versão do banco de dados não gravada"), e);
        ExibeMensagem(MensagemErroGravarVersao(textoErro(e)));
        ui::requestTermination();
        return false;
    }
}

QString LeVersaoBancoDados() {
    Query q(QStringLiteral("SELECT versao FROM versao"));
    q.exec();
    if (!q.next()) return {};
    const QString v = q.value(0).toString().trimmed();
    q.close();
    return v;
}

QString MensagemErroGravarVersao(const QString& erro) {
    return QStringLiteral(
               "Não foi possível gravar o número da versão do sistema no banco de dados, tente "
               "novamente, caso o problema persista entre em contato com o suporte técnico.") +
           QStringLiteral("\nMensagem de erro:  ") + erro;
}

QString MensagemVersaoDesconhecida(const QString& versao) {
    return QStringLiteral("A versão do banco de dados, ") + versao +
           QStringLiteral(
               ", não é reconhecida por esta versão do sistema, o banco de dados não "
               "foi atualizado. Entre em contato com o suporte técnico.");
}

}  // namespace schema

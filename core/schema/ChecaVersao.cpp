#include "core/schema/ChecaVersao.h"

#include <QSysInfo>

#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/schema/AtualizaBanco.h"
#include "core/schema/AtualizacaoSegura.h"
#include "core/schema/IndicesConsulta.h"
#include "core/schema/Progresso.h"
#include "core/schema/SaldosContas.h"
#include "core/schema/Versoes.h"
#include "core/uMensagem.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"

namespace schema {
namespace {

void duasVezes(const QString& texto) {
    ExibeMensagem(texto);
    ExibeMensagem(texto);
}

// The program ends after the message: the log keeps both versions and why.
void registraRecusa(const QString& versaoPrograma, const QString& versaoBanco, const char* porque) {
    qCWarning(lcBanco).noquote() << "Banco de dados na versão" << versaoBanco
                                 << "recusado pelo programa na versão" << versaoPrograma << "-"
                                 << porque;
}

}  // namespace

DecisaoVersao DecideVersao(const QString& versaoPrograma, const QString& versaoBanco,
                           bool estacaoGuardaBanco) {
    if (versaoBanco == versaoPrograma) return DecisaoVersao::Atual;

    if (DataVersao(versaoBanco) > DataVersao(versaoPrograma)) {
        registraRecusa(versaoPrograma, versaoBanco, "banco mais novo que o programa");
        duasVezes(
            QStringLiteral("Você está tentando acessar o sistema com uma versão menor que a "
                           "versão do seu banco de dados, você precisa no mínimo da versão ") +
            versaoBanco + QStringLiteral(" instalada para utilizar o sistema."));
        return DecisaoVersao::ProgramaDesatualizado;
    }
    if (!estacaoGuardaBanco) {
        registraRecusa(versaoPrograma, versaoBanco, "banco guardado em outra estação");
        duasVezes(QStringLiteral(
                      "A versão do sistema no servidor é diferente da versão do sistema desta "
                      "máquina, se estiver atualizando o sistema, atualize primeiro no servidor. "
                      "Caso não esteja atualizando, instale a mesma versão que está instalada no "
                      "servidor, que é a versão, ") +
                  versaoBanco);
        return DecisaoVersao::OutraEstacao;
    }
    if (!VersaoAtualizavel(versaoBanco)) {
        registraRecusa(versaoPrograma, versaoBanco, "versão do banco desconhecida");
        ExibeMensagem(MensagemVersaoDesconhecida(versaoBanco));
        return DecisaoVersao::VersaoDesconhecida;
    }
    return DecisaoVersao::Atualizar;
}

bool CaminhoNestaEstacao(const QString& pastaBanco) {
    const QString pasta = pastaBanco.trimmed();
    if (pasta.isEmpty()) return false;
    const int doisPontos = pasta.indexOf(QLatin1Char(':'));
    const int barra = pasta.indexOf(QLatin1Char('/'));
    if (doisPontos <= 0 || (barra >= 0 && barra < doisPontos)) return true;  // no host
    const QString host = pasta.left(doisPontos);
    for (const QString& local :
         {QStringLiteral("localhost"), QStringLiteral("127.0.0.1"), QSysInfo::machineHostName()})
        if (host.compare(local, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool EstacaoGuardaBanco() {
    if (sys::fileExists(sys::programFolder(), QStringLiteral("single"))) return true;
    const sys::IniFile config(sys::programFile(QStringLiteral("Config.ini")));
    return CaminhoNestaEstacao(config.readString(QStringLiteral("PASTA"), QStringLiteral("PATH")));
}

QString MensagemBancoNaoReconhecido() {
    return QStringLiteral(
        "O banco de dados não é reconhecido: a tabela de versão não tem nenhuma linha, por isso "
        "não é possível saber em que versão ele está. O banco de dados não foi alterado. Entre em "
        "contato com o suporte técnico.");
}

namespace {

// A database stamped with this version before its look-up indexes came has none of them: its
// digit filters would fail. Missing indexes slow the lists but stop nothing, so a failure here
// (another workstation holding the table, say) is logged and start-up goes on.
void GaranteIndices(const IndicesPresentes& presentes) {
    try {
        GaranteIndicesConsulta(presentes);
    } catch (const std::exception& e) {
        qCWarning(lcBanco) << "Índices de consulta não criados:" << e.what();
    }
}

// Both reads in one transaction: each start of one rewrites the database's header, a
// synchronous write with forced writes on.
std::pair<QString, IndicesPresentes> LeVersaoEIndices() {
    return db::transact(db::Connection::instance(), [&] {
        const QString versao = LeVersaoBancoDados();
        IndicesPresentes presentes{true, true};  // an unreadable catalog creates nothing
        try {
            presentes = LeIndicesPresentes();
        } catch (const std::exception& e) {
            qCWarning(lcBanco) << "Índices de consulta não verificados:" << e.what();
        }
        return std::pair<QString, IndicesPresentes>{versao, presentes};
    });
}

// Without the balance's trigger the writers of bank entries would leave the accounts' balances
// behind: start-up stops rather than let them.
bool GaranteSaldo() {
    try {
        GaranteSaldoCorrente();
        return true;
    } catch (const std::exception& e) {
        qCWarning(lcBanco) << "Saldo corrente das contas não criado:" << e.what();
        ExibeMensagem(QStringLiteral("Não foi possível preparar o banco de dados para manter o "
                                     "saldo das contas bancárias, tente novamente; caso o "
                                     "problema persista entre em contato com o suporte técnico."
                                     "\nMensagem de erro:  ") +
                      QString::fromUtf8(e.what()));
        return false;
    }
}

}  // namespace

bool ChecaVersaoSistema(const QString& versaoPrograma, bool estacaoGuardaBanco,
                        const std::function<void()>& checaAtualizacoes) {
    if (!GaranteEscritaForcada()) return false;
    // Every database this program makes or upgrades has its version row. One without it is not
    // one of ours, or a half-built one: stamping it would hide what it lacks for good.
    const auto [versaoBanco, indices] = LeVersaoEIndices();
    if (versaoBanco.isEmpty()) {
        registraRecusa(versaoPrograma, QStringLiteral("(sem linha na tabela de versão)"),
                       "banco não reconhecido");
        ExibeMensagem(MensagemBancoNaoReconhecido());
        return false;
    }

    switch (DecideVersao(versaoPrograma, versaoBanco, estacaoGuardaBanco)) {
        case DecisaoVersao::Atual: GaranteIndices(indices); return indices.saldo || GaranteSaldo();
        case DecisaoVersao::ProgramaDesatualizado:
            if (checaAtualizacoes) checaAtualizacoes();
            return false;
        case DecisaoVersao::OutraEstacao:
        case DecisaoVersao::VersaoDesconhecida: return false;
        case DecisaoVersao::Atualizar: break;
    }
    // A failed step stops start-up: running on a half-upgraded schema would fail later, far
    // from the cause. The upgrade works on a copy, so the next start-up runs it again from the
    // untouched database.
    bool atualizou;
    {
        TfMensagem espera;
        espera.mostra(QStringLiteral("Atualizando o banco de dados, aguarde..."));
        struct Observa {
            ObservadorProgresso anterior;
            ~Observa() { DefineObservadorProgresso(std::move(anterior)); }
        } observa{DefineObservadorProgresso({})};
        DefineObservadorProgresso([&espera, &observa](const QString& etapa) {
            espera.atualiza(etapa);
            if (observa.anterior) observa.anterior(etapa);
        });
        qCInfo(lcBanco).noquote() << "Atualizando o banco de dados da versão" << versaoBanco
                                  << "para" << versaoPrograma;
        atualizou = AtualizaBancoDadosEmCopia(versaoBanco, versaoPrograma);
    }
    if (!atualizou) {
        qCWarning(lcBanco).noquote() << "Atualização do banco de dados para" << versaoPrograma
                                     << "não concluída; o banco segue na versão" << versaoBanco;
        return false;
    }
    qCInfo(lcBanco).noquote() << "Banco de dados atualizado para a versão" << versaoPrograma;
    ExibeMensagem(QStringLiteral("Versão atualizada com sucesso."));
    return true;
}

}  // namespace schema

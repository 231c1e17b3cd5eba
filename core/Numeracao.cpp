#include "core/Numeracao.h"

#include <QSet>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "core/Log.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/Waiting.h"

namespace numeracao {

namespace {

using enum Marcador;
using enum Tipo;
constexpr Retencao L = Retencao::Leitura;
constexpr Retencao I = Retencao::Incremento;

// The rank is the order of acquisition: a register save holds its table's marker first and
// may then move stock (products); a sale line draws its key, then its movement's; a finishing
// holds the sale row, then commissions, then the cash book, then its payment form's own
// numbering, and bank rows last (a card settled at once).
constexpr Entrada kTabela[] = {
    {Cadastro, "", "códigos e chaves de um cadastro", Bloqueio, L, 10, "", ""},
    {ContadorCadastro, "", "chave de um cadastro por contador", Contador, L, 20, "", ""},
    {Kits, "ID_KIT", "chave dos kits", Contador, L, 20, "", ""},
    {Vendas, "TRAVA_VENDAS", "código e chave do cabeçalho da venda", Bloqueio, L, 30, "", ""},
    {ItemVenda, "ID_ITEM_VENDA", "chave dos itens de venda", Contador, L, 40, "", ""},
    {MovEstoque, "TRAVA_MOV_ESTOQUE", "chave das movimentações de estoque", ChaveSobTrava, L, 50,
     "mov_estoque", "id_mov_estoque"},
    {Comissoes, "TRAVA_COMISSOES", "chave das comissões", ChaveSobTrava, L, 60, "comissoes",
     "id_comissao"},
    {Caixa, "TRAVA_CAIXA", "chave do caixa", ChaveSobTrava, L, 70, "caixa", "id_caixa"},
    {ContasReceber, "TRAVA_CONTAS_RECEBER", "lançamentos e chaves das contas a receber",
     ChaveSobTrava, I, 80, "contas_receber", "lancamento"},
    // A payment's own row is drawn after the cash row it produced and before any cheque.
    {ContasPagar, "TRAVA_CONTAS_PAGAR", "lançamentos e chaves das contas a pagar", ChaveSobTrava, I,
     85, "contas_pagar", "lancamento"},
    {ChequesRecebidos, "TRAVA_CHEQUES_RECEBIDOS", "códigos e chaves dos cheques recebidos",
     ChaveSobTrava, I, 90, "cheques_recebidos", "id_cheque_recebido"},
    {LancamentosCartoes, "TRAVA_LANCAMENTOS_CARTOES", "chave dos lançamentos de cartões",
     ChaveSobTrava, I, 100, "lancamentos_cartoes", "id_lancamento_cartao"},
    {ChequesEmitidos, "TRAVA_CHEQUES_EMITIDOS", "códigos dos cheques emitidos", Bloqueio, I, 110,
     "", ""},
    {LancamentosContas, "TRAVA_LANCAMENTOS_CONTAS", "chave dos lançamentos em contas bancárias",
     ChaveSobTrava, L, 120, "lancamentos_contas", "id_lancamento_conta"},
    // A receipt is written after the money rows it acknowledges, in the same transaction.
    {RecibosClientes, "TRAVA_RECIBOS_CLIENTES", "códigos e chaves dos recibos para clientes",
     ChaveSobTrava, L, 125, "recibos_clientes", "id_recibo_cliente"},
    {Log, "ID_LOG", "chave do registro de ações dos usuários", Contador, L, 130, "", ""},
};

// Each lost race means another workstation got the row, so these are reached only when
// something keeps failing (no table, a broken connection).
constexpr int kTentativasLeitura = 20;
constexpr int kTentativas = 100;

std::atomic<Verificacao> verificacao{
#ifdef NDEBUG
    Verificacao::Avisa
#else
    Verificacao::Recusa
#endif
};

// What one connection's current transaction holds: its highest rank, every row taken and when
// it got the first.
struct Registro {
    std::uint64_t transacao = 0;
    int ordem = 0;
    QString maior;
    QSet<QString> linhas;
    std::optional<std::chrono::steady_clock::time_point> desde;
};

std::mutex mutexRegistros;
std::map<const db::Connection*, Registro> registros;

void anota(const Entrada& e, const QString& linha, db::Connection& c) {
    const db::Transaction* t = c.activeTransaction();
    if (!t) return;
    std::optional<QString> foraDeOrdem;
    {
        std::lock_guard trava(mutexRegistros);
        Registro& r = registros[&c];
        if (r.transacao != t->serial()) r = {t->serial(), 0, {}, {}, {}};
        if (r.linhas.contains(linha)) return;
        if (e.ordem < r.ordem)
            foraDeOrdem =
                QStringLiteral("Trava fora de ordem: %1 depois de %2").arg(linha, r.maior);
        r.linhas.insert(linha);
        if (e.ordem > r.ordem) {
            r.ordem = e.ordem;
            r.maior = linha;
        }
    }
    if (!foraDeOrdem) return;
    // Logged either way: a form that catches the refusal still leaves it in the log.
    qCWarning(lcBanco).noquote() << *foraDeOrdem;
    if (verificacao.load() == Verificacao::Recusa)
        throw std::logic_error(foraDeOrdem->toStdString());
}

// The row is held now (a wait for it is not holding).
void obtida(db::Connection& c) {
    const db::Transaction* t = c.activeTransaction();
    if (!t) return;
    std::lock_guard trava(mutexRegistros);
    Registro& r = registros[&c];
    if (r.transacao == t->serial() && !r.desde) r.desde = std::chrono::steady_clock::now();
}

const Entrada* porLinha(const QString& linha, Tipo tipo) {
    for (const Entrada& e : kTabela)
        if ((e.tipo == Contador) == (tipo == Contador) && linha == QLatin1String(e.linha))
            return &e;
    return nullptr;
}

void seguraLendo(const QString& linha, const QString& nome, db::Connection& c) {
    QString ultimoErro;
    for (int tentativa = 0; tentativa < kTentativasLeitura; ++tentativa) {
        try {
            db::Query trava(
                QStringLiteral("SELECT valor FROM controle WHERE campo = :campo WITH LOCK"), c);
            trava.bind(QStringLiteral("campo"), linha);
            trava.exec();
            const bool existe = trava.next();
            trava.close();
            if (existe) return;
            // Another workstation making it at once fails this on the key; the lock then waits.
            db::Query::execute(
                QStringLiteral("INSERT INTO controle (campo, valor) VALUES (:campo, 0)"),
                {{QStringLiteral("campo"), linha}}, c);
        } catch (const db::Error& e) {
            if (db::isCancelled(e) || db::isLockConflict(e)) throw;
            // Losing the marker to a workstation that committed meanwhile clears on the next
            // try, which sees its committed row; a lost connection does not.
            ultimoErro = e.message();
            if (!c.isOpen()) break;
        }
    }
    throw std::runtime_error(
        QString(QStringLiteral("Não foi possível reservar a tabela %1 para gravar, mensagem de "
                               "erro: ")
                    .arg(nome) +
                ultimoErro)
            .toStdString());
}

void seguraIncrementando(const QString& linha, const QString& nome, db::Connection& c) {
    db::Query trava(
        QStringLiteral("UPDATE controle SET valor = COALESCE(valor, 0) + 1 WHERE campo = :campo"),
        c);
    db::Query cria(QStringLiteral("INSERT INTO controle (campo, valor) VALUES (:campo, 0)"), c);
    QString ultimoErro;
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        try {
            trava.bind(QStringLiteral("campo"), linha);
            trava.exec();
            if (trava.rowsAffected() == 1) return;
            // First use: the inserted row is held as well. A workstation inserting it at the
            // same moment waits, then fails on the key and takes the row on its next turn.
            cria.bind(QStringLiteral("campo"), linha);
            cria.exec();
            return;
        } catch (const db::Error& e) {
            if (db::isCancelled(e) || db::isLockConflict(e)) throw;
            ultimoErro = e.message();
            if (!c.isOpen()) break;
        }
    }
    throw std::runtime_error(
        QString(QStringLiteral("Não foi possível reservar a numeração %1, mensagem de erro: ")
                    .arg(nome) +
                ultimoErro)
            .toStdString());
}

void segura(const Entrada& e, const QString& linha, const QString& nome, db::Connection& c) {
    anota(e, linha, c);
    if (e.retencao == Retencao::Leitura)
        seguraLendo(linha, nome, c);
    else
        seguraIncrementando(linha, nome, c);
    obtida(c);
}

// The name the failure texts have always shown: the table or numbering, without the prefix.
QString nomeDe(const Entrada& e) {
    return QString::fromLatin1(e.linha).mid(6).toLower();
}

qint64 maiorMaisUm(const QString& tabela, const QString& coluna, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT MAX(%1) AS maior FROM %2").arg(coluna, tabela), c);
    return q.scalar().toInt() + 1;
}

qint64 contador(const Entrada& e, const QString& nome, db::Connection& c) {
    anota(e, nome, c);
    // Once a race is lost the read takes the row, so the update cannot miss: a workstation that
    // keeps taking values between the two would otherwise win every race (seen on a busy
    // machine). Held by another, the row is waited for like any other.
    db::Query leitura(QStringLiteral("SELECT campo, valor FROM controle WHERE campo = :campo"), c);
    db::Query leituraTravada(
        QStringLiteral("SELECT campo, valor FROM controle WHERE campo = :campo WITH LOCK"), c);
    db::Query atualiza(QStringLiteral("UPDATE controle SET valor = :novo WHERE campo = :campo "
                                      "AND valor IS NOT DISTINCT FROM :antigo"),
                       c);
    db::Query insere(QStringLiteral("INSERT INTO controle (campo, valor) VALUES (:campo, 1)"), c);
    QString ultimoErro;
    bool perdeu = false;
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        try {
            db::Query& le = perdeu ? leituraTravada : leitura;
            le.bind(QStringLiteral("campo"), nome);
            le.exec();
            int linhas = 0;
            db::Value antigo;
            while (le.next()) {
                antigo = le.value(1);
                ++linhas;
            }
            if (linhas > 1)
                throw std::runtime_error(
                    QStringLiteral("O contador %1 está duplicado na tabela controle.")
                        .arg(nome)
                        .toStdString());
            if (linhas == 0) {
                // A workstation inserting the same name at once makes this fail on the key.
                insere.bind(QStringLiteral("campo"), nome);
                insere.exec();
                obtida(c);
                return 1;
            }
            const qint64 novo = antigo.toInt() + 1;
            atualiza.bind(QStringLiteral("novo"), novo)
                .bind(QStringLiteral("campo"), nome)
                .bind(QStringLiteral("antigo"), antigo);
            atualiza.exec();
            if (atualiza.rowsAffected() == 1) {
                obtida(c);
                return novo;
            }
            perdeu = true;
        } catch (const db::Error& e) {
            if (db::isCancelled(e) || db::isLockConflict(e)) throw;
            // A lost race (update conflict, duplicate insert) clears on the next read; a lost
            // connection does not.
            ultimoErro = e.message();
            if (!c.isOpen()) break;
        }
    }
    QString mensagem =
        QStringLiteral("Não foi possível gerar o próximo valor do contador %1").arg(nome);
    mensagem += ultimoErro.isEmpty() ? QStringLiteral(".")
                                     : QStringLiteral(", mensagem de erro: ") + ultimoErro;
    throw std::runtime_error(mensagem.toStdString());
}

}  // namespace

std::span<const Entrada> Tabela() {
    return kTabela;
}

const Entrada& Descricao(Marcador m) {
    for (const Entrada& e : kTabela)
        if (e.marcador == m) return e;
    throw std::logic_error("marcador fora da tabela de numeração");
}

void Trava(Marcador m, db::Connection& c) {
    const Entrada& e = Descricao(m);
    if (e.tipo == Contador || !*e.linha)
        throw std::logic_error("Trava pede um marcador com linha própria");
    segura(e, QString::fromLatin1(e.linha), nomeDe(e), c);
}

void TravaTabela(const QString& tabela, db::Connection& c) {
    // `campo` holds 31 characters.
    const QString linha = QString(QStringLiteral("TRAVA_") + tabela.toUpper()).left(31);
    const Entrada* e = porLinha(linha, Bloqueio);
    if (!e || e->retencao != Retencao::Leitura) e = &Descricao(Cadastro);
    segura(*e, linha, tabela, c);
}

void TravaNumeracao(const QString& nome, db::Connection& c) {
    const QString linha = QStringLiteral("TRAVA_") + nome.toUpper();
    const Entrada* e = porLinha(linha, Bloqueio);
    if (!e || e->retencao != Retencao::Incremento)
        throw std::logic_error(
            QStringLiteral("Numeração fora da tabela de numeração: %1").arg(nome).toStdString());
    segura(*e, linha, nome, c);
}

qint64 ProximoId(Marcador m, db::Connection& c) {
    const Entrada& e = Descricao(m);
    if (e.tipo != ChaveSobTrava) throw std::logic_error("ProximoId pede um marcador de chave");
    if (c.inTransaction()) Trava(m, c);
    return maiorMaisUm(QString::fromLatin1(e.tabela), QString::fromLatin1(e.coluna), c);
}

qint64 ProximoId(Marcador m, core::NomeSql tabela, core::NomeSql coluna, db::Connection& c) {
    if (c.inTransaction()) Trava(m, c);
    return maiorMaisUm(tabela.texto(), coluna.texto(), c);
}

qint64 ProximoValor(Marcador m, db::Connection& c) {
    const Entrada& e = Descricao(m);
    if (e.tipo != Contador || !*e.linha)
        throw std::logic_error("ProximoValor pede um contador com linha própria");
    return contador(e, QString::fromLatin1(e.linha), c);
}

qint64 ProximoValor(const QString& campo, db::Connection& c) {
    const QString nome = campo.toUpper();
    const Entrada* e = porLinha(nome, Contador);
    return contador(e ? *e : Descricao(ContadorCadastro), nome, c);
}

std::optional<std::chrono::steady_clock::time_point> InicioDasTravas(db::Connection& c) {
    const db::Transaction* t = c.activeTransaction();
    if (!t) return std::nullopt;
    std::lock_guard trava(mutexRegistros);
    const auto r = registros.find(&c);
    if (r == registros.end() || r->second.transacao != t->serial()) return std::nullopt;
    return r->second.desde;
}

void DefineVerificacao(Verificacao v) {
    verificacao.store(v);
}

}  // namespace numeracao

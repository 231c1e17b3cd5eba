/*
 * Runs a declared report from the dialog's inputs and the key's arguments. Gera loads the layout,
 * writes the headings, opens the query, lets the hooks work on the rows, writes the totals and
 * passes the report to Mostra, which adds the company header and opens the preview. The small
 * builders return pieces of a Declaracao, and Valor and MontaConsulta turn those pieces into
 * parameter values and SQL at run time. Registra ties a declaration to its routine name, so that
 * Gera runs when the routine is called.
 */
#include "reports/road/Relatorio.h"

#include <QCoreApplication>
#include <algorithm>
#include <deque>
#include <optional>
#include <stdexcept>

#include "core/DataModuleCabecalho.h"
#include "core/Identificadores.h"
#include "core/Mensagens.h"
#include "core/RelatoriosCabecalho.h"
#include "core/uMensagem.h"
#include "documents/Finalizacao.h"
#include "platform/db/DataSet.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Format.h"
#include "platform/report/Present.h"
#include "platform/report/Report.h"

namespace relatorio {

namespace {

// A typed code that is no whole number matches no row.
qint64 codigo(const Parametros& p) {
    bool ok = false;
    const qint64 c = p.codigo.trimmed().toLongLong(&ok);
    // An empty text and a number too large for 64 bits fail the conversion too, and also give -1.
    return ok ? c : -1;
}

// What the layout sums for a group-footer line: [SUM(ds."CAMPO", Banda, ds."LETRA" = 'L')|money].
QString somaDoGrupo(const Total& t, const char* dataset) {
    const QString ds = QLatin1String(dataset);
    QString soma = QStringLiteral("[SUM(%1.\"%2\", %3")
                       .arg(ds, QLatin1String(t.campo), QLatin1String(t.porGrupo));
    if (!t.termos.empty()) {
        // The layout's sum keeps rows, it does not weigh them.
        if (t.termos.size() != 1 || t.termos.front().second != 1)
            throw std::logic_error(std::string(t.memo) + ": um total do grupo soma uma letra só");
        soma +=
            QStringLiteral(", %1.\"%2\" = '%3'")
                .arg(ds, QLatin1String(t.campoLetra), QChar(QLatin1Char(t.termos.front().first)));
    }
    // The display format is appended after the last `arg` call; inside one of those strings its
    // "%2" would be taken for a placeholder and replaced.
    return soma + QStringLiteral(")|%2.2m]");
}

}  // namespace

db::Value Valor(const Parametro& par, const Parametros& p, const Argumentos& a) {
    // A zero char stands for a letter the key does not give and becomes a default Value instead of
    // a text holding a NUL character.
    auto letra = [](char c) { return c ? db::Value(QString(QLatin1Char(c))) : db::Value(); };
    switch (par.fonte) {
        case Fonte::DataInicial: return p.inicio();
        case Fonte::DataFinal: return p.fim();
        case Fonte::Situacao: return letra(a.situacao);
        case Fonte::FormaPagamento: return letra(a.formaPagamento);
        case Fonte::DC: return letra(a.dc);
        case Fonte::ChaveCombo: return p.chave;
        case Fonte::ChaveSubgrupo: return p.chaveSubgrupo;
        // A parameter with this source must carry a `funcao`: calling an empty std::function
        // throws std::bad_function_call.
        case Fonte::Funcao: return par.funcao(p);
        case Fonte::IdCliente: return core::RetornaIdPorCodigo("clientes", "id_cliente", codigo(p));
        case Fonte::IdVendedor:
            return core::RetornaIdPorCodigo("vendedores", "id_vendedor", codigo(p));
        case Fonte::IdProduto: return core::RetornaIdProduto(p.codigo);
        case Fonte::Cidade: return p.cidade;
        case Fonte::CodigoDocumento: return codigo(p);
    }
    return {};
}

std::vector<Parametro> Periodo() {
    return {{"datainicial", Fonte::DataInicial}, {"datafinal", Fonte::DataFinal}};
}

std::vector<Parametro> Periodo(Parametro mais) {
    std::vector<Parametro> v = Periodo();
    v.push_back(std::move(mais));
    return v;
}

Linha LinhaCombo(const char* memo, const char* rotulo) {
    // The label is converted once and captured by value, so the line does not depend on `rotulo`
    // afterwards. `memo` is kept as a bare pointer and has to outlive the line.
    return {memo,
            [r = QString::fromUtf8(rotulo)](const Parametros& p) { return r + p.textoCombo; }};
}

Linha LinhaSubgrupo(const char* memo, const char* rotulo) {
    return {memo,
            [r = QString::fromUtf8(rotulo)](const Parametros& p) { return r + p.textoSubgrupo; }};
}

Linha LinhaPessoa(const char* memo, const char* rotulo, const char* entre) {
    return {memo,
            [r = QString::fromUtf8(rotulo), e = QString::fromUtf8(entre)](
                const Parametros& p) -> QString { return r + p.codigo + e + p.nome; }};
}

Parametro ChavePorCodigo(const char* nome, core::NomeSql tabela, core::NomeSql chave) {
    return {nome, Fonte::Funcao, [tabela, chave](const Parametros& p) {
                const qint64 c = codigo(p);
                // A negative code, whether typed or left by a failed conversion, gives -1 without
                // a lookup.
                return db::Value(c < 0 ? qint64(-1) : core::RetornaIdPorCodigo(tabela, chave, c));
            }};
}

QString Quantidade(db::Currency q, const QString& formato) {
    const QString t = formato.isEmpty() ? QString() : report::formatValue(q, formato);
    // An empty format, or one that produces no text, prints a default Currency instead; `q` itself
    // does not appear in that case.
    return t.isEmpty() ? report::formatValue(db::Currency(), QStringLiteral("%2.0n")) : t;
}

const char* Guarda(const QString& texto) {
    // A deque does not move its elements when it grows at the end, so pointers handed out earlier
    // stay valid. Each call adds an entry, even for a text already stored.
    static std::deque<QByteArray> textos;
    return textos.emplace_back(texto.toUtf8()).constData();
}

Texto Fixo(const char* utf8) {
    const QString t = QString::fromUtf8(utf8);
    return [t](const Argumentos&) { return t; };
}

QString MontaConsulta(const Declaracao& d, const Argumentos& a) {
    QString sql = QString::fromUtf8(d.consulta);
    for (const char* peca : d.pecas) {
        QString p = QString::fromUtf8(peca);
        // Only the pieces are searched, so a "%O" in `consulta` would stay as it is. The column is
        // asked for only when a piece needs it, which lets keys without an order run the other
        // declarations.
        if (p.contains(QLatin1String("%O"))) {
            if (!a.ordenadoPor)
                throw std::logic_error(std::string(d.rotina) + ": a chave não diz a coluna");
            p.replace(QLatin1String("%O"), texto(*a.ordenadoPor));
        }
        sql += p;
    }
    return sql;
}

std::vector<db::Currency> SomaTotais(const db::DataSet& ds, const std::vector<Total>& totais) {
    std::vector<db::Currency> somas(totais.size());
    struct Coluna {
        int valor = -1, letra = -1;
    };
    // Column positions are looked up once, before the walk over the rows; -1 marks a column the
    // total does not use.
    std::vector<Coluna> colunas;
    for (const Total& t : totais)
        colunas.push_back({t.agregado ? -1 : ds.indexOf(QLatin1String(t.campo)),
                           t.campoLetra ? ds.indexOf(QLatin1String(t.campoLetra)) : -1});
    for (int row = 0, n = ds.recordCount(); row < n; ++row) {
        for (size_t i = 0; i < totais.size(); ++i) {
            const Total& t = totais[i];
            if (t.agregado || t.porGrupo) continue;
            const db::Value& v = ds.valueAt(row, colunas[i].valor);
            if (v.isNull()) continue;
            // With terms, a row starts at 0 and counts only if its letter matches one. For 'C' +1
            // and 'D' -1, rows of C 100, D 30 and X 5 give 70. Without terms each non-null row
            // counts as +1.
            int sinal = t.termos.empty() ? 1 : 0;
            if (!t.termos.empty()) {
                const QString letra = ds.valueAt(row, colunas[i].letra).toString();
                for (const auto& [l, s] : t.termos)
                    if (letra.size() == 1 && letra[0] == QLatin1Char(l)) sinal = s;
            }
            if (sinal) somas[i] += v.toCurrency() * sinal;
        }
    }
    // Aggregates are filled in after the walk, which skipped them. Totals with `porGrupo` and no
    // aggregate keep their initial Currency here, because the layout does their sum.
    for (size_t i = 0; i < totais.size(); ++i)
        if (totais[i].agregado)
            somas[i] = ds.aggregate(QLatin1String(totais[i].agregado)).toCurrency();
    return somas;
}

std::vector<Total> TotaisPorForma(const finalizacao::Tipo& tipo, const char* memo,
                                  std::function<QString(const finalizacao::FormaPagamento&)> rotulo,
                                  const char* campo, const char* campoLetra) {
    std::vector<Total> t;
    // `letra` must not be empty, since its first character becomes the term, while the whole text
    // becomes the key of the line's copy. `rotulo` is called now and only its text is kept, so the
    // totals hold no reference to the form.
    for (const finalizacao::FormaPagamento& f : tipo.formas)
        t.push_back({.memo = memo,
                     .rotulo = [texto = rotulo(f)](const Argumentos&) { return texto; },
                     .campo = campo,
                     .campoLetra = campoLetra,
                     .termos = {{f.letra.at(0).toLatin1(), 1}},
                     .chave = f.letra});
    return t;
}

void Gera(const Declaracao& d, const Parametros& p, const Argumentos& a) {
    report::Report r = report::Report::load(QLatin1String(d.layout));
    if (d.titulo) r.setText(QStringLiteral("lbTitulo"), d.titulo(a));
    if (d.periodo) r.setText(QStringLiteral("lbDatas"), p.linhaPeriodo());
    for (const Linha& l : d.linhas) r.setText(QLatin1String(l.memo), l.texto(p));

    // The rows live only for this run: closing is the dataset's end, whatever ends the run.
    db::DataSet dados;
    // The SQL, its parameters and then the `define` hook all have to be in place before `open`,
    // which reads the rows.
    dados.setCommandText(MontaConsulta(d, a));
    for (const Parametro& par : d.parametros)
        dados.setParam(QLatin1String(par.nome), Valor(par, p, a));
    if (d.define) d.define(dados);
    // The reading has a window of its own, which can stop it (relatorio::Executa).
    dados.open();
    // This check comes before the wait window is made, so an empty result shows its message alone.
    // A declaration with `previaVazia` goes on, and its hooks and totals must cope with no rows.
    if (dados.isEmpty() && !d.previaVazia) {
        dados.close();
        ExibeMensagem(d.vazio ? d.vazio(a) : QString());
        return;
    }
    // Whatever ends the run closes the wait window; the message and the preview come after it.
    std::optional<TfMensagem> espera;
    if (d.espera) espera.emplace().mostra(QString::fromUtf8(d.espera));
    // `e.espera` points into the optional above, so `aposAbrir` may use it only while it runs; the
    // reset below destroys the window.
    Execucao e{dados, r, p, a, espera ? &*espera : nullptr};
    if (d.aposAbrir) d.aposAbrir(e);
    // When the hook supplies its own rows, both the totals and the printed bands use them, so the
    // two agree. `e` shares their ownership and keeps them alive until Gera returns.
    db::DataSet& impressos = e.impressos ? *e.impressos : dados;
    espera.reset();
    if (!e.vazio.isEmpty()) {
        ExibeMensagem(e.vazio);
        return;
    }

    std::vector<std::pair<QString, QStringList>> linhas;  // repeated lines, in order
    for (const Total& t : d.totais) {
        if (t.chave.isEmpty()) continue;
        const QString memo = QLatin1String(t.memo);
        // The keys are gathered per line in order of first appearance, which a sorted map would
        // lose. Totals keyed "A" and "B" on memo "mmForma" give one entry, "mmForma" with A and B.
        auto l = std::find_if(linhas.begin(), linhas.end(),
                              [&](const auto& x) { return x.first == memo; });
        if (l == linhas.end()) l = linhas.insert(linhas.end(), {memo, {}});
        l->second << t.chave;
    }
    // The copies must exist before the loop below writes to them by name, such as "mmFormaA". A
    // total without a key writes on the layout's own line.
    for (const auto& [memo, chaves] : linhas) r.repeatLine(memo, chaves);
    const std::vector<db::Currency> somas = SomaTotais(impressos, d.totais);
    for (size_t i = 0; i < d.totais.size(); ++i) {
        const Total& t = d.totais[i];
        const QString memo = QLatin1String(t.memo) + t.chave;
        if (t.porGrupo)
            r.setExpression(memo, t.rotulo(a) + somaDoGrupo(t, d.dataset));
        else
            r.setText(memo, t.rotulo(a) +
                                (t.valor ? t.valor(somas[i]) : report::currencyText(somas[i], 2)));
    }

    // `bind` receives only the address of this local, and the rows behind it are local as well, so
    // the preview must be done with both before Gera returns.
    report::DataSetSource fonte(impressos);
    r.bind(QLatin1String(d.dataset), &fonte);
    Mostra(r);
}

void Mostra(report::Report& r) {
    // The header module is created on first use and owned by the application object, so later
    // reports find it already there.
    if (!dmCabecalho) dmCabecalho = new TdmCabecalho(QCoreApplication::instance());
    r.bind(QStringLiteral("frxDBDataset2"), dmCabecalho->fonte());
    ConfiguraCabecalhoRelatorio(r);
    report::showReport(r);
}

void Registra(const Declaracao& d) {
    // The declaration is captured by copy, so the caller's object may go away. Its `const char*`
    // fields are copied as pointers and must live as long as the registration; Guarda provides
    // that for texts made at run time.
    RegistraRotina(QLatin1String(d.rotina),
                   [d](const Parametros& p, const Argumentos& a) { Gera(d, p, a); });
}

}  // namespace relatorio

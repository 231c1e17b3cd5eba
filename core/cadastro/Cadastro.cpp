/*
 * Does the common work of the registers, driven by a Definicao that names the table, key, fields,
 * links, hooks and texts. Grava is the centre: it locks the table, checks the code and the values,
 * runs the hooks, compares the row with what the user had read, and then writes. TextosDe supplies
 * the messages, Preenche fills in their marks, and PreExclusao and Exclui serve deletion. Records
 * are maps keyed by upper-case column name, and a key in any other case is not found. No
 * transaction is begun or committed directly here.
 */
#include "core/cadastro/Cadastro.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/Avisos.h"
#include "core/Funcoes.h"
#include "core/Numeracao.h"
#include "core/cadastro/Copia.h"
#include "core/usuarios/Log.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

namespace cadastro {

namespace {

constexpr long kChaveEstrangeira = 335544466;  // isc_foreign_key

QString nome(const core::NomeSql& n) {
    return n.texto();
}

}  // namespace

// Every save of the table first locks one marker row of `controle`: the code check, the next
// key and the insert of two workstations then run one after the other, never interleaved. The
// marker is data, not schema; it is made on first use.

void TravaTabela(core::NomeSql tabela, db::Connection& c) {
    numeracao::TravaTabela(nome(tabela), c);
}

void TravaTabelaPorNome(const QString& tabela, db::Connection& c) {
    numeracao::TravaTabela(tabela, c);
}

// Replaces marks such as {NOME}, {NOME:antigo} and {CODIGO:digitado} in a template. The last form
// reads the key "CODIGO:DIGITADO", which Grava adds when it changes a typed code. A mark with any
// other suffix does not match and stays in the text as written.
QString Preenche(const QString& modelo, const Registro& novo, const Registro& antigo,
                 const QString& erro) {
    static const QRegularExpression marca(
        QStringLiteral("\\{([A-Za-z_0-9]+)(?::(antigo|digitado))?\\}"));
    QString saida;
    qsizetype inicio = 0;
    for (auto it = marca.globalMatch(modelo); it.hasNext();) {
        const auto m = it.next();
        saida += modelo.mid(inicio, m.capturedStart() - inicio);
        // The field name is matched in any case, but the suffixes only in lower case. ERRO is
        // tested first, so a column of that name could not be shown.
        const QString campo = m.captured(1).toUpper();
        const QString tipo = m.captured(2);
        if (campo == QLatin1String("ERRO"))
            saida += erro;
        else if (tipo == QLatin1String("antigo"))
            saida += antigo.value(campo).toString();
        else if (tipo == QLatin1String("digitado"))
            saida += novo.value(campo + QStringLiteral(":DIGITADO")).toString();
        else
            saida += novo.value(campo).toString();
        // Only the template is scanned, so braces inside an inserted value are never taken for a
        // mark.
        inicio = m.capturedEnd();
    }
    return saida + modelo.mid(inicio);
}

namespace {

// The empty case is returned early because at(0) needs at least one character; Titulo can pass an
// empty piece when two spaces or slashes meet.
QString Maiuscula(const QString& s) {
    return s.isEmpty() ? s : s.at(0).toUpper() + s.mid(1);
}

// "grupos de contas a pagar" -> "Grupos de Contas a Pagar", "cartões/convênios" ->
// "Cartões/Convênios".
QString Titulo(const QString& s) {
    // Compared with the whole word in lower case, so these stay small wherever they stand, even at
    // the start.
    static const QStringList curtas{
        QStringLiteral("a"),   QStringLiteral("ao"),  QStringLiteral("aos"), QStringLiteral("as"),
        QStringLiteral("o"),   QStringLiteral("os"),  QStringLiteral("de"),  QStringLiteral("da"),
        QStringLiteral("das"), QStringLiteral("do"),  QStringLiteral("dos"), QStringLiteral("e"),
        QStringLiteral("em"),  QStringLiteral("para")};
    QStringList palavras = s.split(u' ');
    for (QString& p : palavras) {
        if (curtas.contains(p)) continue;
        QStringList partes = p.split(u'/');
        for (QString& parte : partes) parte = Maiuscula(parte);
        p = partes.join(u'/');
    }
    return palavras.join(u' ');
}

// Every common text worded from the noun, whether the register has use for it or not.
Textos Redige(const Substantivo& n) {
    const bool f = n.genero == Genero::Feminino;
    const bool manutencao = n.estilo == Estilo::Manutencao;
    const QString& s = n.singular;
    const QString S = Maiuscula(s);
    const QString os = (f ? QStringLiteral("a ") : QStringLiteral("o ")) + s;  // "o banco"
    const QString Os = Maiuscula(os);
    const QString o = f ? QStringLiteral("a") : QStringLiteral("o");  // endings: vinculado/a
    // Completes "exclu", giving "excluído" or "excluída".
    const QString ido = f ? QStringLiteral("ída") : QStringLiteral("ído");
    const QString plural = Titulo(n.plural), singular = Titulo(s);
    const QString um =
        manutencao ? (f ? QStringLiteral("uma ") : QStringLiteral("um ")) : QString();
    const QString pede = manutencao ? QStringLiteral("escolher") : QStringLiteral("selecionar");
    const auto escolha = [&](const QString& acao) -> QString {
        return QStringLiteral("É necessário ") + pede + u' ' + os + QStringLiteral(" que deseja ") +
               acao + u'.';
    };
    const QString suporte =
        QStringLiteral("caso o problema persista entre em contato com o suporte técnico.");
    Textos t;
    // Concatenation can yield a QStringBuilder instead of a QString, so the explicit conversion
    // gives both arms of the conditional one type.
    t.tituloLista = manutencao ? QString(QStringLiteral("Manutenção de ") + plural) : plural;
    t.tituloNovo = manutencao
                       ? QString(QStringLiteral("Cadastramento de ") +
                                 (f ? QStringLiteral("Novas ") : QStringLiteral("Novos ")) + plural)
                       : QString(QStringLiteral("Inclusão de ") + plural);
    t.tituloAlterar = QStringLiteral("Alteração de ") + um + singular;
    t.tituloConsultar = QStringLiteral("Consulta de ") + um + singular;
    t.selecioneAlterar = escolha(QStringLiteral("alterar"));
    t.selecioneConsultar = escolha(QStringLiteral("consultar"));
    t.selecioneExcluir =
        n.estilo == Estilo::Principal
            ? QString((f ? QStringLiteral("Nenhuma ") : QStringLiteral("Nenhum ")) + s +
                      QStringLiteral(" foi selecionad") + o + QStringLiteral(". Selecione ") + os +
                      QStringLiteral(" que deseja excluir e clique no botão \"Excluir\"."))
            : escolha(QStringLiteral("excluir"));
    t.confirmaExclusao = QStringLiteral("Confirma a exclusão ") +
                         (manutencao ? (f ? QStringLiteral("dessa ") : QStringLiteral("desse "))
                                     : (f ? QStringLiteral("desta ") : QStringLiteral("deste "))) +
                         s + QStringLiteral(" ?");
    // This text and the next enclose a list of links of the kind PreExclusao returns, which is why
    // one ends in "a " and the other begins with a full stop.
    t.vinculadoInicio = Os + QStringLiteral(" não pode ser exclu") + ido +
                        QStringLiteral(" pois está vinculad") + o + QStringLiteral(" a ");
    t.vinculadoFim = QStringLiteral(". Excluindo ou alterando o(s) vínculo(s) ") + os +
                     QStringLiteral(" poderá ser exclu") + ido + u'.';
    t.naoEncontrado = Os + QStringLiteral(" não foi encontrad") + o + u'.';
    t.cadastrado = S + QStringLiteral(" cadastrad") + o + QStringLiteral(" com sucesso.");
    // Both marks are left for Preenche: {CODIGO:digitado} is the code the user typed and {CODIGO}
    // the one it was saved under.
    t.cadastradoRenumerado =
        S + QStringLiteral(" cadastrad") + o +
        QStringLiteral(
            " com sucesso, o código {CODIGO:digitado} que foi digitado já estava sendo "
            "utilizado por ") +
        (f ? QStringLiteral("outra ") : QStringLiteral("outro ")) + s +
        QStringLiteral(", o sistema gerou automaticamente um novo código para ") +
        (f ? QStringLiteral("a nova ") : QStringLiteral("o novo ")) + s +
        QStringLiteral(" cadastrad") + o + QStringLiteral(", o código {CODIGO}.");
    t.alterado = S + QStringLiteral(" alterad") + o + QStringLiteral(" com sucesso.");
    t.excluido = S + QStringLiteral(" exclu") + ido + QStringLiteral(" com sucesso.");
    t.falhaCadastrar = QStringLiteral("Não foi possível cadastrar ") + os +
                       QStringLiteral(". Tente novamente, ") + suporte;
    t.falhaAlterar = QStringLiteral("Não foi possível alterar ") + os +
                     QStringLiteral(". Tente novamente, ") + suporte;
    t.falhaExcluir = QStringLiteral("Não foi possível excluir ") + os +
                     QStringLiteral(", tente novamente ") + suporte;
    return t;
}

}  // namespace

// A text set in the definition wins; the noun's wording only fills those left empty. Without a
// noun the texts are returned as they stand. The log texts are not in the table below, so they
// come from the definition alone.
Textos TextosDe(const Definicao& d) {
    Textos t = d.textos;
    if (!d.substantivo) return t;
    const Textos redigido = Redige(*d.substantivo);
    const bool entrada = !d.campos.empty();
    const bool alterar = d.lista.temAlterar, consultar = d.lista.temConsultar;
    // Only a numeric code can be replaced by the next one; a text code in use is refused by Grava
    // whatever aoGravar says.
    const bool renumera =
        entrada && d.codigo && !d.codigo->texto && d.codigo->aoGravar == CodigoEmUso::Renumera;
    // Each text with whether the register shows it at all.
    const std::pair<QString Textos::*, bool> usos[] = {
        {&Textos::tituloLista, true},
        {&Textos::tituloNovo, entrada},
        {&Textos::tituloAlterar, entrada && alterar},
        {&Textos::tituloConsultar, entrada && consultar},
        {&Textos::selecioneAlterar, alterar},
        {&Textos::selecioneConsultar, consultar},
        {&Textos::selecioneExcluir, true},
        {&Textos::confirmaExclusao, d.lista.perguntaAoExcluir},
        {&Textos::vinculadoInicio, !d.vinculos.empty()},
        {&Textos::vinculadoFim, !d.vinculos.empty()},
        {&Textos::naoEncontrado, entrada && (alterar || consultar)},
        {&Textos::cadastrado, entrada},
        {&Textos::cadastradoRenumerado, renumera},
        {&Textos::alterado, entrada && alterar},
        {&Textos::excluido, true},
        {&Textos::falhaCadastrar, entrada},
        {&Textos::falhaAlterar, entrada && alterar},
        {&Textos::falhaExcluir, true},
    };
    // A text the register does not show stays empty even though Redige worded it.
    for (const auto& [texto, usa] : usos)
        if (usa && (t.*texto).isEmpty()) t.*texto = redigido.*texto;
    return t;
}

// Counts the rows that refer to the record in each linked table and joins the counts into one
// phrase. An empty result means that no link was found.
QString PreExclusao(const Definicao& d, qint64 id, db::Connection& c) {
    QString texto;
    const QString chave = nome(d.chave);
    for (const Vinculo& v : d.vinculos) {
        // A link without a column of its own uses the same column name as the register's key.
        const QString coluna = v.coluna ? nome(*v.coluna) : chave;
        db::Query q(QStringLiteral("SELECT COUNT(*) AS quantidade FROM %2 WHERE %1 = :%1")
                        .arg(coluna, nome(v.tabela)),
                    c);
        q.bind(coluna, id);
        const qint64 n = q.scalar().toInt();
        if (n <= 0) continue;
        if (!texto.isEmpty()) texto += QStringLiteral(", ");
        // No space is added after the number, so the link's singular and plural must begin with
        // their own: 3 and " cheques" give "3 cheques".
        texto += QString::number(n) + (n == 1 ? v.singular : v.plural);
    }
    return texto;
}

namespace {

// Without a noun it falls back to "o registro" and the masculine endings; a feminine noun changes
// the article and both participles.
QString AlteradoNoutraEstacao(const std::optional<Substantivo>& n) {
    const bool nomeado = n && !n->singular.isEmpty();
    const QString fim =
        nomeado && n->genero == Genero::Feminino ? QStringLiteral("a") : QStringLiteral("o");
    const QString os = nomeado ? fim + u' ' + n->singular : QStringLiteral("o registro");
    return Maiuscula(os) + QStringLiteral(" foi alterad") + fim +
           QStringLiteral(" em outra estação de trabalho depois de abert") + fim +
           QStringLiteral(" aqui, e estas alterações não foram gravadas. Feche e abra ") + os +
           QStringLiteral(" novamente para ver o que foi alterado.");
}

}  // namespace

// Compares the stored row with the values read earlier. The result is true when they agree or
// there is nothing to compare, false when a column differs, and nullopt when there is no row.
// Without a key only the first row returned is looked at, which suits a table of one row.
std::optional<bool> ComoLido(core::NomeSql tabela,
                             std::optional<std::pair<core::NomeSql, qint64>> chave,
                             const QStringList& colunas, const Registro& lido, db::Connection& c) {
    QStringList conferidas;
    // A column absent from lido was not read by the caller, so it cannot be judged and is skipped.
    for (const QString& col : colunas)
        if (lido.contains(col.toUpper())) conferidas << col;
    if (conferidas.isEmpty()) return true;
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(conferidas.join(QStringLiteral(", ")), nome(tabela));
    if (chave) sql += QStringLiteral(" WHERE %1 = :id").arg(nome(chave->first));
    // WITH LOCK holds the row until the transaction ends, so no other workstation can change it
    // between this comparison and the update that follows.
    db::Query q(sql + QStringLiteral(" WITH LOCK"), c);
    if (chave) q.bind(QStringLiteral("id"), chave->second);
    q.exec();
    if (!q.next()) return std::nullopt;
    // The select list was built from conferidas, so position i is the same column on both sides.
    for (int i = 0; i < conferidas.size(); ++i)
        if (!(q.value(i) == lido.value(conferidas[i].toUpper()))) return false;
    return true;
}

// The parameter nome hides the helper of that name within this function.
void ConfereComoLido(core::NomeSql tabela, core::NomeSql chave, qint64 id,
                     const QStringList& colunas, const Registro& lido,
                     const std::optional<Substantivo>& nome, db::Connection& c) {
    // An empty optional is not equal to false, so a deleted row passes here; in Grava the UPDATE
    // then touches no row and reports it.
    if (ComoLido(tabela, {{chave, id}}, colunas, lido, c) == false)
        throw RegistroAlterado(AlteradoNoutraEstacao(nome));
}

// Builds the record that ComoLido later compares against. Columns the dataset lacks are left out
// instead of stored as null, because a null would count as a difference.
Registro LidoDaLinha(db::DataSet& linha, const QStringList& colunas) {
    Registro r;
    for (const QString& col : colunas) {
        const QString campo = col.toUpper();
        if (linha.indexOf(campo) >= 0) r[campo] = linha.field(campo).value();
    }
    return r;
}

// Saves a new or an existing record and returns its key, plus the typed code if that had to
// change. valores is altered on the way: it may receive a new code, the definition's fixed values
// and the key. Refusals are thrown, and since hooks may already have written by then, the caller
// has to roll back on an exception.
Gravado Grava(const Definicao& d, Registro& valores, ModoEntrada modo, qint64 id, db::Connection& c,
              const Registro* lido) {
    const bool novo = modo == ModoEntrada::Novo || modo == ModoEntrada::NovoFora;
    const QString tabela = nome(d.tabela), chave = nome(d.chave);
    TravaTabela(d.tabela, c);
    Gravado g;
    g.id = id;
    QStringList colunas;
    if (d.codigo && d.codigo->texto) {
        db::Query q(QStringLiteral("SELECT 1 FROM %1 WHERE codigo = :codigo AND %2 <> :id")
                        .arg(tabela, chave),
                    c);
        q.bind(QStringLiteral("codigo"), valores.value(QStringLiteral("CODIGO")));
        // An existing record must not collide with itself, so its key is excluded. A new one has
        // no key yet and passes -1.
        q.bind(QStringLiteral("id"), novo ? -1 : id);
        if (!q.scalar().isNull()) throw CodigoRecusado(d.codigo->emUso);
        colunas << QStringLiteral("codigo");
    } else if (d.codigo) {
        const QString campo = QStringLiteral("CODIGO");
        const qint64 codigo = valores.value(campo).toInt();
        if (core::VerificaCodigoEmUso(d.tabela, codigo, d.chave, novo ? -1 : id, c)) {
            // Under the other policy the typed code is kept aside and replaced: with 7 in use and
            // 12 next, CODIGO becomes 12 and CODIGO:DIGITADO stays 7. This also applies when an
            // existing record is altered.
            if (d.codigo->aoGravar == CodigoEmUso::Recusa) throw CodigoRecusado(d.codigo->emUso);
            g.codigoDigitado = codigo;
            valores[campo + QStringLiteral(":DIGITADO")] = codigo;
            valores[campo] = core::RetornaProximoCodigo(d.tabela, "codigo", c);
        }
        colunas << QStringLiteral("codigo");
    }
    for (const Campo& f : d.campos) {
        // Fields that are not stored are neither written nor checked for a negative value.
        if (!f.gravado) continue;
        colunas << nome(f.coluna);
        // What reaches the table is checked here too, whoever filled the record.
        const bool numero = f.tipo == Campo::Tipo::Moeda || f.tipo == Campo::Tipo::Porcentagem ||
                            f.tipo == Campo::Tipo::Numero || f.tipo == Campo::Tipo::Inteiro;
        const db::Value v = valores.value(nome(f.coluna).toUpper());
        // Null is accepted here; only a value that is present can be refused.
        if (numero && !f.negativo && !v.isNull()) core::RecusaNegativo(v.toCurrency(), f.rotulo);
    }
    for (const core::NomeSql& x : d.colunasExtras) colunas << nome(x);
    // The values are bound after both hooks, so a change a hook makes to valores reaches the row.
    // Columns are different: the list is already built, and a key added for a column outside it is
    // not written.
    if (d.ganchos.antesDeGravar) d.ganchos.antesDeGravar(valores, modo);
    if (d.ganchos.antesDeEscrever) d.ganchos.antesDeEscrever(valores, modo, id, c);
    // After the register's own rules, whose refusal (a state reached elsewhere) says more.
    if (!novo && lido) ConfereComoLido(d.tabela, d.chave, id, colunas, *lido, d.substantivo, c);

    if (novo) {
        // These values replace anything already under the same key, and apply to inserts only. A
        // name already in colunas would be listed twice in the INSERT, which SQL rejects.
        for (auto it = d.valoresNovos.cbegin(); it != d.valoresNovos.cend(); ++it) {
            colunas << it.key().toLower();
            valores[it.key().toUpper()] = it.value();
        }
        // Taken as late as possible but still under the table lock, so two workstations cannot be
        // given the same next key.
        g.id = d.contadorChave.isEmpty() ? core::RetornaProximoId(d.tabela, d.chave, c)
                                         : core::GeraProximoValorControle(d.contadorChave, c);
        QStringList marcas;
        for (const QString& col : colunas) marcas << QLatin1Char(':') + col;
        // The key column goes first and each parameter is named after its column, as in INSERT
        // INTO t (id, codigo, nome) VALUES (:id, :codigo, :nome).
        db::Query q(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:%2, %4)")
                        .arg(tabela, chave, colunas.join(QStringLiteral(", ")),
                             marcas.join(QStringLiteral(", "))),
                    c);
        q.bind(chave, g.id);
        for (const QString& col : colunas) q.bind(col, valores.value(col.toUpper()));
        q.exec();
    } else {
        // Every listed column is written, changed or not, so without the comparison above a save
        // would overwrite another user's edits.
        QStringList sets;
        for (const QString& col : colunas) sets << col + QStringLiteral(" = :") + col;
        db::Query q(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :%3")
                        .arg(tabela, sets.join(QStringLiteral(", ")), chave),
                    c);
        q.bind(chave, id);
        for (const QString& col : colunas) q.bind(col, valores.value(col.toUpper()));
        q.exec();
        // Deleted at another workstation meanwhile: nothing was saved, so the save fails.
        if (q.rowsAffected() == 0)
            throw std::runtime_error(
                "O registro não foi encontrado, ele pode ter sido excluído por outro usuário.");
    }
    // Set only once the row is written, so the hook below and any text filled from valores find
    // the final key.
    valores[chave.toUpper()] = g.id;
    if (d.ganchos.aposEscrever) d.ganchos.aposEscrever(valores, modo, g.id, c);
    core::AnunciaRegistroGravado(tabela, g.id, c);
    return g;
}

// Writes the log entry for a save, if the definition has a template for it. For an alteration,
// antigo must hold the values from before the save, since it decides between the two templates.
void GeraLogGravado(const Definicao& d, bool novo, const Registro& valores,
                    const Registro& antigo) {
    const Textos tx = TextosDe(d);
    if (novo) {
        if (!tx.logNovo.isEmpty()) GeraLog(Preenche(tx.logNovo, valores));
        return;
    }
    // The names are split at commas without trimming, so a space after a comma would make a name
    // that matches no column. With no names listed, every save counts as a change.
    const QStringList campos = tx.campoLogAlterado.toUpper().split(u',', Qt::SkipEmptyParts);
    const bool mudou =
        campos.isEmpty() || std::any_of(campos.begin(), campos.end(), [&](const QString& c) {
            return !(valores.value(c) == antigo.value(c));
        });
    const QString& modelo = mudou ? tx.logAlterado : tx.logAlteradoIgual;
    if (!modelo.isEmpty()) GeraLog(Preenche(modelo, valores, antigo));
}

// antesDeExcluir runs in either case and can stop the deletion by throwing. A register's own
// exclui replaces the DELETE entirely. Links are not counted here: that is PreExclusao's part, and
// a foreign key the database enforces makes the DELETE throw.
void Exclui(const Definicao& d, qint64 id, db::Connection& c) {
    if (d.ganchos.antesDeExcluir) d.ganchos.antesDeExcluir(id, c);
    if (d.ganchos.exclui) {
        d.ganchos.exclui(id, c);
        return;
    }
    db::Query::execute(
        QStringLiteral("DELETE FROM %1 WHERE %2 = :%2").arg(nome(d.tabela), nome(d.chave)),
        {{nome(d.chave), id}}, c);
}

void PreparaLista(const Definicao& d, db::DataSet& lista) {
    lista.setKeyFields({d.chave.texto().toUpper()});
    for (const Coluna& c : d.colunas) {
        // An empty title leaves the field's label as it was.
        if (!c.titulo.isEmpty()) lista.def(c.campo).label = c.titulo;
        if (c.moeda) lista.def(c.campo).currency = true;
    }
    // Drops a sort order chosen earlier each time the list is opened.
    lista.setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });
    lista.setPacketRows(200);
}

// Runs on the query's default connection, as it takes none. Only the first match is read, and the
// upper-case keys let the result serve as a record for Preenche and the other functions here.
std::optional<Registro> RegistroPorCodigo(const Definicao& d, qint64 codigo) {
    db::Query q(QStringLiteral("SELECT * FROM %1 WHERE codigo = :codigo").arg(nome(d.tabela)));
    q.bind(QStringLiteral("codigo"), codigo);
    q.exec();
    if (!q.next()) return std::nullopt;
    Registro r;
    for (int i = 0; i < q.columnCount(); ++i) r[q.columns()[i].name.toUpper()] = q.value(i);
    return r;
}

// The dataset gets this object as its parent, so there is no delete for it here. It is configured
// but not opened.
TDmCadastro::TDmCadastro(const Definicao& d, QObject* parent)
    : QObject(parent), lista(new db::DataSet(this)) {
    PreparaLista(d, *lista);
}

// Tells a deletion refused by a foreign key from other failures. The message text is searched as
// well, for an error that carries another code but still names the constraint. An exception that
// is not a db::Error gives false.
bool EhVinculoRecusado(const std::exception& e) {
    const auto* erro = dynamic_cast<const db::Error*>(&e);
    if (!erro) return false;
    return erro->code() == kChaveEstrangeira ||
           erro->message().contains(QLatin1String("FOREIGN KEY"), Qt::CaseInsensitive);
}

}  // namespace cadastro

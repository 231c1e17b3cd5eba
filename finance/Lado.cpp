/*
 * Stores, cancels, reads and lists the instalments of receivables and payables with one body of
 * code, where a `Lado` supplies the tables, columns, words and steps that differ. New instalments
 * come in through GravaNovos, which calls InsereParcela for each one, or through GravaDigitado for
 * an entry typed on its own. ExcluiOuCancelaParcela undoes an instalment with its money, and
 * LeTravada reads one under a lock. These functions work on the caller's connection and don't
 * commit, so their writes and locks last or fall with the caller's transaction. MontaLista and
 * MontaQuitaVarias prepare the datasets of the screens.
 */
#include "finance/Lado.h"

#include <QStringList>
#include <algorithm>

#include "core/Anotacoes.h"
#include "core/Caixa.h"
#include "core/Funcoes.h"
#include "core/usuarios/Log.h"
#include "finance/ErroFinanceiro.h"
#include "finance/Travas.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

using db::Currency;

namespace contas {

namespace {

// Dataset fields are addressed in upper case, while the side keeps its column names as they are
// written in the SQL.
QString maiusculas(core::NomeSql nome) {
    return nome.texto().toUpper();
}

// The field name is plain ASCII, but the caption has accents and must be read as UTF-8; as
// Latin-1, "Lançamento" would come out garbled. When a field is given twice, the later caption
// stands.
void rotulos(db::DataSet& ds, const std::vector<std::pair<const char*, const char*>>& l) {
    for (const auto& [campo, rotulo] : l)
        ds.def(QString::fromLatin1(campo)).label = QString::fromUtf8(rotulo);
}

void moedas(db::DataSet& ds, const std::vector<QString>& campos) {
    for (const QString& f : campos) ds.def(f).currency = true;
}

// "VALOR_A_PAGAR", "Valor a Pagar": what is still owed of a row.
void devido(db::DataSet& ds, const Lado& lado,
            const std::function<db::Value(const db::RowRef&)>& calcula) {
    // Works on a copy because the side is constant and its verb is needed in lower case elsewhere.
    // The verb must not be empty, as its first letter is accessed directly. "receber" gives the
    // field VALOR_A_RECEBER with the caption "Valor a Receber".
    QString verbo = lado.verbo;
    verbo[0] = verbo[0].toUpper();
    ds.addCalculated(QStringLiteral("VALOR_A_") + lado.verbo.toUpper(), db::Value::Type::Currency,
                     QStringLiteral("Valor a ") + verbo, calcula)
        .currency = true;
}

}  // namespace

// Writes one new instalment, open ("A"), with the next entry number of its side. The caller
// supplies the key and the lot; `proprias` adds the columns that only one side has.
void InsereParcela(const Lado& lado, qint64 id, const NovaParcela& p,
                   const std::vector<Coluna>& proprias, db::Connection& c) {
    // The amounts are checked before ProximoLancamento is called, so a refused instalment asks for
    // no entry number. A discount or surcharge that wasn't given counts as zero here and passes.
    core::RecusaNegativo(p.valor, QStringLiteral("Valor"));
    core::RecusaNegativo(p.desconto.value_or(Currency()), QStringLiteral("Desconto"));
    core::RecusaNegativo(p.acrescimo.value_or(Currency()), QStringLiteral("Acréscimo"));
    // Keeps "not given" apart from a given zero in the table: the first is stored as an empty
    // value, the second as 0. LeTravada reads both back as zero.
    const auto quantia = [](const std::optional<Currency>& v) {
        return v ? db::Value(*v) : db::Value();
    };
    const quitacao::Tabelas& t = lado.tabelas;
    std::vector<Coluna> v{{t.chaveParcela, id},
                          {lado.lote, p.idLote},
                          {"lancamento", ProximoLancamento(lado.tabela(), c)},
                          {"data_emissao", p.dataEmissao},
                          {"valor", p.valor},
                          {"data_vencimento", p.dataVencimento},
                          {lado.parte, db::Value::keyOrNull(p.idParte)},
                          {"historico", p.historico},
                          {"documento", p.documento},
                          {"numero_parcelas", p.numeroParcelas},
                          {"numero_parcela", p.numeroParcela},
                          {"situacao", QStringLiteral("A")},
                          {"modulo", p.modulo},
                          {"id_modulo", db::Value::keyOrNull(p.idModulo)},
                          {lado.grupo, db::Value::keyOrNull(p.idGrupo)},
                          {lado.subgrupo, db::Value::keyOrNull(p.idSubgrupo)},
                          {"id_tipo_documento", db::Value::keyOrNull(p.idTipoDocumento)},
                          {"desconto", quantia(p.desconto)},
                          {"acrescimo", quantia(p.acrescimo)},
                          {"observacoes", db::Value::textOrNull(p.observacoes)}};
    // Appended to the same INSERT, so a column already in the list above must not come again in
    // `proprias`; it would be named twice.
    v.insert(v.end(), proprias.begin(), proprias.end());
    Insere(t.parcelas, v, c);
}

// Names the same common columns that GravaDigitado writes, in the same order, followed by those of
// the side. A column added to one of the two functions belongs in the other as well.
QStringList ColunasDigitadas(const Lado& lado, std::initializer_list<const char*> proprias) {
    QStringList r{QStringLiteral("lancamento"),
                  QStringLiteral("data_emissao"),
                  QStringLiteral("valor"),
                  QStringLiteral("data_vencimento"),
                  QStringLiteral("id_tipo_documento"),
                  lado.parte.texto(),
                  QStringLiteral("historico"),
                  QStringLiteral("documento"),
                  QStringLiteral("desconto"),
                  QStringLiteral("acrescimo"),
                  QStringLiteral("numero_parcela"),
                  QStringLiteral("numero_parcelas"),
                  lado.grupo.texto(),
                  lado.subgrupo.texto()};
    for (const char* p : proprias) r << QString::fromLatin1(p);
    return r;
}

// Saves an entry typed by the user, as a new row or over the existing one. The caller brings the
// key in both cases, also for a new row. Unlike InsereParcela, it takes the entry number from what
// was typed and stores the discount and the surcharge even when they are zero.
void GravaDigitado(const Lado& lado, bool novo, qint64 id, const Digitado& l, qint64 idParte,
                   std::vector<Coluna> proprias, db::Connection& c) {
    core::RecusaNegativo(l.valor, QStringLiteral("Valor"));
    core::RecusaNegativo(l.desconto, QStringLiteral("Desconto"));
    core::RecusaNegativo(l.acrescimo, QStringLiteral("Acréscimo"));
    const quitacao::Tabelas& t = lado.tabelas;
    std::vector<Coluna> v{{"lancamento", l.lancamento},
                          {"data_emissao", l.dataEmissao},
                          {"valor", l.valor},
                          {"data_vencimento", l.dataVencimento},
                          {"id_tipo_documento", db::Value::keyOrNull(l.idTipoDocumento)},
                          {lado.parte, idParte},
                          {"historico", l.historico},
                          {"documento", l.documento},
                          {"desconto", l.desconto},
                          {"acrescimo", l.acrescimo},
                          {"numero_parcela", l.numeroParcela},
                          {"numero_parcelas", l.numeroParcelas},
                          {lado.grupo, db::Value::keyOrNull(l.idGrupo)},
                          {lado.subgrupo, db::Value::keyOrNull(l.idSubgrupo)}};
    v.insert(v.end(), proprias.begin(), proprias.end());
    // These three columns are set only at the insert. A change leaves them alone, so an instalment
    // stays in its lot and keeps the module it came from.
    if (novo) {
        v.push_back({t.chaveParcela, id});
        // An entry typed alone is a lot by itself: key 40 also gets lot 40.
        v.push_back({lado.lote, id});
        v.push_back({"modulo", lado.dinheiro.modulo});
        Insere(t.parcelas, v, c);
        return;
    }
    QStringList atribui;
    // Each column name doubles as its parameter, as in "valor = :valor", so the loop that binds
    // the values can use the same names. The key has the separate name :id_parcela to stay clear
    // of them.
    for (const Coluna& x : v) atribui << QStringLiteral("%1 = :%1").arg(x.nome.texto());
    db::Query q(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :id_parcela")
            .arg(t.parcelas.texto(), atribui.join(QStringLiteral(", ")), t.chaveParcela.texto()),
        c);
    for (const Coluna& x : v) q.bind(x.nome.texto(), x.valor);
    q.bind(QStringLiteral("id_parcela"), id);
    q.exec();
}

// Stores a set of instalments as one lot and returns the lot's key. With three instalments, the
// rows share lot, issue date, party, history and numero_parcelas = 3, but each has its own key and
// entry number. An empty set writes no row and still returns a lot key.
qint64 GravaNovos(const Lado& lado, const NovoLancamento& n, const std::vector<Coluna>& proprias,
                  db::Connection& c) {
    const Tabela t = lado.tabela();
    const qint64 lote = ProximaChave(t, lado.lote, c);
    // One object is filled again for each instalment. What is set before the loop is common to
    // them all; whatever varies must be assigned in every pass, or the value of the previous
    // instalment would be stored again.
    NovaParcela p;
    p.idLote = lote;
    p.dataEmissao = n.dataEmissao;
    p.idParte = n.idPessoa;
    p.historico = n.historico;
    p.numeroParcelas = int(n.parcelas.size());
    p.modulo = lado.dinheiro.modulo;
    p.idTipoDocumento = n.idTipoDocumento;
    p.idGrupo = n.idGrupo;
    p.idSubgrupo = n.idSubgrupo;
    for (const parcelamento::Parcela& x : n.parcelas) {
        p.dataVencimento = x.vencimento;
        p.valor = x.valor;
        p.desconto = x.desconto;
        p.acrescimo = x.acrescimo;
        p.documento = x.documento;
        p.numeroParcela = x.numero;
        const qint64 id = ProximaChave(t, t.chave, c);
        InsereParcela(lado, id, p, proprias, c);
        // InsereParcela picks the entry number itself and doesn't return it, so it is read back by
        // key for the log. The query needs the same connection, since the row isn't committed yet.
        db::Query q(QStringLiteral("SELECT lancamento FROM %1 WHERE %2 = :id")
                        .arg(t.tabela.texto(), t.chave.texto()),
                    c);
        q.bind(QStringLiteral("id"), id);
        GeraLog(QStringLiteral("Novo lançamento de %1, lançamento:").arg(lado.contas()) +
                QString::number(q.scalar().toInt()));
    }
    return lote;
}

// Deletes or cancels one instalment after undoing the money it moved. The order is: lock and read
// the row, undo cash, cheques, cards and bank entries, work out what still stands, remove or
// detach the payments, tell the clerk, and last deal with the row itself. It throws when the
// instalment doesn't exist.
void ExcluiOuCancelaParcela(const Lado& lado, qint64 id, const QString& operacao,
                            db::Connection& c) {
    const bool excluir = Excluir(operacao);
    const quitacao::Tabelas& t = lado.tabelas;
    // Held, so a payment or reversal on another workstation waits for this one.
    db::Query le(QStringLiteral("SELECT %1, lancamento, situacao FROM %2 WHERE %3 = :id WITH LOCK")
                     .arg(t.pago.texto(), t.parcelas.texto(), t.chaveParcela.texto()),
                 c);
    le.bind(QStringLiteral("id"), id);
    if (!finance::LeTravado(le))
        throw ErroFinanceiro(QStringLiteral("Lançamento de %1 não encontrado.").arg(lado.contas()));
    // A null paid amount counts as nothing paid, which skips the whole undoing of money.
    const Currency pago = le.value(0).isNull() ? Currency() : le.value(0).toCurrency();
    // Kept now because the notes need the number after the payments are gone.
    const QString lancamento = le.value(1).toString();
    // Remembered so that cancelling an instalment already cancelled doesn't write the note a
    // second time.
    const bool cancelada = le.value(2).toString().trimmed() == u"C";
    // Ends the reading only; the lock on the row stays until the transaction ends.
    le.close();

    // The steps go in the order of the numbering locks they take; the result is the same in
    // any order, as all of it commits or rolls back together.
    if (lado.antes) lado.antes(id, operacao, c);
    // Without a payment there is no money to give back, and the function goes on to the row
    // itself.
    if (pago > Currency()) {
        const QString& modulo = lado.dinheiro.modulo;
        core::ExcluiLancamentosCaixa(modulo, id, c);
        // Cheques before the bank entries: a cleared cheque takes its clearing debit along.
        for (const Lado::Marcada& m : lado.marcadas)
            for (qint64 x : Marcadas(modulo, m.tabela, m.chave, id, c)) m.desfaz(x, operacao, c);
        // Takes the bank entries tagged with this module and instalment that the steps above left
        // in place.
        TDmLancamentosContas::ExcluiLancamentosContasByModulo(modulo, id, c);
        if (lado.depois) lado.depois(id, c);
        // A cheque or card row of a payment of several instalments is tagged with another of
        // them, or with none, and stands: what of this one it holds is not given back, and the
        // clerk is told.
        Currency fica;
        // `onde` gathers the wording for each kind of cheque or card row that stands, and `ficam`
        // the rows whose `fica` step must run later.
        QStringList onde;
        std::vector<std::pair<const Lado::Marcada*, qint64>> ficam;
        for (const Lado::Marcada& m : lado.marcadas) {
            // A %1 in the name asks for the numbers of the rows, so their codes are read. For a
            // name without it the query selects a constant 0, which keeps the result columns in
            // the same positions.
            const bool codigo = m.nome.contains(QLatin1String("%1"));
            // Finds the payments of this instalment that still hang on a standing cheque or card
            // row. It must run after `desfaz`: rows deleted there drop out of the join, and
            // cancelled ones are left out by the 'C' test. It must also run before the payments
            // are deleted or lose their id_lancamento, as the join depends on it.
            db::Query q(QStringLiteral("SELECT f.valor, %5, x.%3 FROM %1 f JOIN %2 x ON x.%3 = "
                                       "f.id_lancamento WHERE f.%4 = :id AND "
                                       "f.forma_pagamento = :forma AND x.situacao <> 'C'")
                            .arg(t.feitos.texto(), m.tabela.texto(), m.chave.texto(),
                                 t.chaveParcela.texto(),
                                 codigo ? QStringLiteral("x.codigo") : QStringLiteral("0")),
                        c);
            q.bind(QStringLiteral("id"), id).bind(QStringLiteral("forma"), m.forma);
            q.exec();
            QStringList codigos;
            std::vector<qint64> linhas;
            while (q.next()) {
                // Adds up every payment, also when two of them share a row. Two payments of R$ 50
                // on one cheque add R$ 100 to `fica`, but the cheque enters `linhas` once, so it
                // is named and handled once.
                fica += q.value(0).toCurrency();
                codigos << q.value(1).toString();
                if (std::find(linhas.begin(), linhas.end(), q.value(2).toInt()) == linhas.end())
                    linhas.push_back(q.value(2).toInt());
            }
            q.close();
            if (codigos.isEmpty()) continue;
            // Where the side can name a row better than by its code, these names take the place of
            // the codes just read.
            if (m.nomeia) {
                codigos.clear();
                for (qint64 x : linhas) codigos << m.nomeia(x, c);
            }
            // Several payments on the same row would repeat its code in the sentence.
            codigos.removeDuplicates();
            onde << (codigo ? m.nome.arg(codigos.join(QStringLiteral(", "))) : m.nome);
            // Only collected here: the step itself waits until the payments of this instalment are
            // gone.
            if (m.fica)
                for (qint64 x : linhas) ficam.emplace_back(&m, x);
        }
        // A cancelled instalment keeps its payments as history, tied to no money row: a payment
        // of several instalments undone later leaves them as they are.
        db::Query::execute(
            (excluir ? QStringLiteral("DELETE FROM %1 WHERE %2 = :id")
                     : QStringLiteral("UPDATE %1 SET id_lancamento = NULL WHERE %2 = :id"))
                .arg(t.feitos.texto(), t.chaveParcela.texto()),
            {{QStringLiteral("id"), id}}, c);
        // A deletion leaves no history to explain, and an instalment cancelled earlier had its
        // money dealt with then, so neither gets the note.
        if (!excluir && !cancelada) {
            const bool receber = lado.verbo == u"receber";
            const QString feito = receber ? QStringLiteral("recebido") : QStringLiteral("pago");
            const QString historico =
                QStringLiteral("seus %1 ficam só como histórico em Contas a %2.")
                    .arg(receber ? QStringLiteral("recebimentos") : QStringLiteral("pagamentos"),
                         receber ? QStringLiteral("Receber") : QStringLiteral("Pagar"));
            const QString emOutros =
                QStringLiteral(", que pagou vários lançamentos de uma vez e não foi desfeito");
            // Joins the kinds into one phrase. It stays empty when nothing stands, and the first
            // case below doesn't use it.
            const QString emQue = onde.join(QStringLiteral(" e "));
            // With R$ 300 paid there are three cases. If nothing stands, the note says all of it
            // was given back; if R$ 300 stands, that it remains where it was paid; if R$ 100
            // stands, that it was given back less R$ 100. The paid amount is above zero here, so
            // the first two cases can't overlap.
            QString nota;
            if (fica.isZero())
                nota = QStringLiteral(
                           "O que já tinha sido %1 no lançamento %2 (R$ %3) foi "
                           "estornado com o cancelamento; ")
                           .arg(feito, lancamento, pago.toString(2, true));
            else if (fica >= pago)
                nota = QStringLiteral(
                           "O que já tinha sido %1 no lançamento %2 (R$ %3) continua "
                           "%4%5; ")
                           .arg(feito, lancamento, pago.toString(2, true), emQue, emOutros);
            else
                nota = QStringLiteral(
                           "O que já tinha sido %1 no lançamento %2 (R$ %3) foi "
                           "estornado com o cancelamento, menos R$ %4, que continua "
                           "%5%6; ")
                           .arg(feito, lancamento, pago.toString(2, true), fica.toString(2, true),
                                emQue, emOutros);
            core::Anota(nota + historico, c);
        }
        // Runs after the payments were deleted or detached, so a step that looks up what the
        // cheque or card still covers no longer finds this instalment. The flag is true exactly
        // when the note above was written.
        for (const auto& [m, x] : ficam) m->fica(x, lancamento, !excluir && !cancelada, c);
    }
    // Comes last because the money rows and payments are found through this key, and it runs for
    // unpaid instalments too.
    ExcluiOuCancela(lado.tabela(), id, excluir, c);
}

// Returns the instalment as it stands under a lock, so amounts computed from it can't be overtaken
// by another transaction before the caller's ends. `proprias` names extra columns, whose values
// come back in the same order.
Travada LeTravada(const Lado& lado, qint64 id, const std::vector<core::NomeSql>& proprias,
                  db::Connection& c) {
    const quitacao::Tabelas& t = lado.tabelas;
    // A side without one of the interest or fine columns leaves its name empty. Selecting 0 in its
    // place gives a zero amount and keeps the positions after it unchanged, on which the reading
    // below depends.
    const auto ou = [](core::NomeSql coluna) {
        return coluna ? coluna.texto() : QStringLiteral("0");
    };
    QStringList colunas{QStringLiteral("situacao"),
                        QStringLiteral("lancamento"),
                        lado.parte.texto(),
                        QStringLiteral("data_vencimento"),
                        t.ultimo.texto(),
                        QStringLiteral("valor"),
                        QStringLiteral("desconto"),
                        QStringLiteral("acrescimo"),
                        t.pago.texto(),
                        ou(t.juros),
                        ou(t.multa),
                        ou(t.jurosAReceber),
                        ou(t.multaAReceber),
                        QStringLiteral("historico"),
                        QStringLiteral("documento"),
                        QStringLiteral("numero_parcela"),
                        QStringLiteral("numero_parcelas")};
    for (const core::NomeSql& p : proprias) colunas << p.texto();
    db::Query q(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :id WITH LOCK")
            .arg(colunas.join(QStringLiteral(", ")), t.parcelas.texto(), t.chaveParcela.texto()),
        c);
    q.bind(QStringLiteral("id"), id);
    // A row that is gone ends in an exception, so the caller never receives an empty Travada.
    if (!finance::LeTravado(q))
        throw ErroFinanceiro("O lançamento não foi encontrado. Talvez tenha sido excluído.");
    // Stored amounts may be null, as InsereParcela leaves a discount that wasn't given; they are
    // read as zero.
    const auto moeda = [&](int i) {
        return q.value(i).isNull() ? Currency() : q.value(i).toCurrency();
    };
    Travada l{.situacao = q.value(0).toString().trimmed(),
              .lancamento = q.value(1).toInt(),
              .idParte = q.value(2).isNull() ? 0 : q.value(2).toInt(),
              .vencimento = q.value(3).toDate(),
              .ultimo = q.value(4).toDate()};
    // The order must match the columns selected from position 5 on: index 0 is `valor` at column
    // 5, index 3 is `pago` at column 8 and index 7 is `multaAReceber` at column 12. A column
    // inserted among them shifts every later position, including those of the history and the
    // side's own columns.
    Currency* const quantias[] = {&l.valor,     &l.desconto,  &l.acrescimo,     &l.pago,
                                  &l.jurosPago, &l.multaPaga, &l.jurosAReceber, &l.multaAReceber};
    for (int i = 0; i < 8; ++i) *quantias[i] = moeda(5 + i);
    l.historico = q.value(13).toString();
    l.documento = q.value(14).toString();
    l.parcela = q.value(15).toInt();
    l.parcelas = q.value(16).toInt();
    // Seventeen fixed columns, 0 to 16, come first, so the first of the side's own is at 17.
    for (int i = 0; i < int(proprias.size()); ++i) l.proprias.push_back(q.value(17 + i));
    q.close();
    // Checked on the values read under the lock, so another workstation can't change the state
    // between this check and the caller's writes.
    ConfereAberta(l.situacao, l.lancamento);
    return l;
}

// Writes the money row of a payment and returns its key. The cash book wins when `caixa` is set,
// even if an account is given too. With neither, nothing is written and the result is 0, so
// callers must not take 0 for a row's key.
qint64 LinhaDinheiro(const Lado& lado, bool caixa, qint64 idConta, const QDate& data,
                     Currency valor, const quitacao::Origem& o, db::Connection& c) {
    if (caixa) return quitacao::LinhaCaixa(lado.dinheiro, data, valor, o, c);
    if (idConta > 0) return quitacao::LinhaConta(lado.dinheiro, idConta, data, valor, o, c);
    return 0;
}

// Prepares the list of one side: common captions first, then those of the screen, which can thus
// replace a common one. The caption of the paid amount is set after both and comes from the side.
void MontaLista(db::DataSet& ds, const Lado& lado, const QString& consulta, const Lista& l) {
    ds.setCommandText(consulta);
    ds.setKeyFields({maiusculas(lado.tabelas.chaveParcela)});
    rotulos(ds, {{"LANCAMENTO", "Lançamento"},
                 {"SITUACAO_EXTENSO", "Situação"},
                 {"DATA_VENCIMENTO", "D.Vencimento"},
                 {"DATA_EMISSAO", "D.Emissão"},
                 {"DOCUMENTO", "Documento"},
                 {"HISTORICO", "Histórico"}});
    rotulos(ds, l.rotulos);
    ds.def(maiusculas(lado.tabelas.pago)).label = lado.rotuloPago;
    moedas(ds, {QStringLiteral("VALOR"), maiusculas(lado.tabelas.pago), QStringLiteral("DESCONTO"),
                QStringLiteral("ACRESCIMO")});
    // Adds the screen's own money columns to the common ones above.
    for (const char* f : l.moedas) ds.def(QString::fromLatin1(f)).currency = true;
    // `calcula` works out what is still owed for each row; the field is computed, so the query
    // doesn't have to supply it.
    devido(ds, lado, l.calcula);
}

// Prepares the dataset of several instalments to be settled together. It works like MontaLista but
// has fixed captions of its own, with "(R$)" on the discount and surcharge, and takes no extra
// captions or money columns from the caller.
void MontaQuitaVarias(db::DataSet& ds, const Lado& lado, const QString& consulta,
                      const std::function<db::Value(const db::RowRef&)>& calcula) {
    ds.setCommandText(consulta);
    ds.setKeyFields({maiusculas(lado.tabelas.chaveParcela)});
    rotulos(ds, {{"LANCAMENTO", "Lançamento"},
                 {"DATA_VENCIMENTO", "Data Vencimento"},
                 {"VALOR", "Valor"},
                 {"DOCUMENTO", "Documento"},
                 {"HISTORICO", "Histórico"},
                 {"DATA_EMISSAO", "Data Emissão"},
                 {"DESCONTO", "Desconto(R$)"},
                 {"ACRESCIMO", "Acréscimo(R$)"}});
    // The paid column has a different name on each side, so it can't be in the fixed list above.
    ds.def(maiusculas(lado.tabelas.pago)).label = lado.rotuloPago;
    moedas(ds, {QStringLiteral("VALOR"), maiusculas(lado.tabelas.pago), QStringLiteral("DESCONTO"),
                QStringLiteral("ACRESCIMO")});
    devido(ds, lado, calcula);
}

}  // namespace contas

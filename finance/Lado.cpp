#include "finance/Lado.h"

#include <QStringList>

#include "core/Caixa.h"
#include "core/usuarios/Log.h"
#include "finance/ErroFinanceiro.h"
#include "finance/Travas.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

using db::Currency;

namespace contas {

namespace {

QString maiusculas(core::NomeSql nome) {
    return nome.texto().toUpper();
}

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
    QString verbo = lado.verbo;
    verbo[0] = verbo[0].toUpper();
    ds.addCalculated(QStringLiteral("VALOR_A_") + lado.verbo.toUpper(), db::Value::Type::Currency,
                     QStringLiteral("Valor a ") + verbo, calcula)
        .currency = true;
}

}  // namespace

void InsereParcela(const Lado& lado, qint64 id, const NovaParcela& p,
                   const std::vector<Coluna>& proprias, db::Connection& c) {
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
    v.insert(v.end(), proprias.begin(), proprias.end());
    Insere(t.parcelas, v, c);
}

qint64 GravaNovos(const Lado& lado, const NovoLancamento& n, const std::vector<Coluna>& proprias,
                  db::Connection& c) {
    const Tabela t = lado.tabela();
    const qint64 lote = ProximaChave(t, lado.lote, c);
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
        db::Query q(QStringLiteral("SELECT lancamento FROM %1 WHERE %2 = :id")
                        .arg(t.tabela.texto(), t.chave.texto()),
                    c);
        q.bind(QStringLiteral("id"), id);
        GeraLog(QStringLiteral("Novo lançamento de %1, lançamento:").arg(lado.contas()) +
                QString::number(q.scalar().toInt()));
    }
    return lote;
}

void ExcluiOuCancelaParcela(const Lado& lado, qint64 id, const QString& operacao,
                            db::Connection& c) {
    const bool excluir = Excluir(operacao);
    const quitacao::Tabelas& t = lado.tabelas;
    // Held, so a payment or reversal on another workstation waits for this one.
    db::Query le(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :id WITH LOCK")
                     .arg(t.pago.texto(), t.parcelas.texto(), t.chaveParcela.texto()),
                 c);
    le.bind(QStringLiteral("id"), id);
    if (!finance::LeTravado(le))
        throw ErroFinanceiro(QStringLiteral("Lançamento de %1 não encontrado.").arg(lado.contas()));
    const Currency pago = le.value(0).isNull() ? Currency() : le.value(0).toCurrency();
    le.close();

    // The steps go in the order of the numbering locks they take; the result is the same in
    // any order, as all of it commits or rolls back together.
    if (lado.antes) lado.antes(id, operacao, c);
    if (pago > Currency()) {
        const QString& modulo = lado.dinheiro.modulo;
        core::ExcluiLancamentosCaixa(modulo, id, c);
        // Cheques before the bank entries: a cleared cheque takes its clearing debit along.
        for (const Lado::Marcada& m : lado.marcadas)
            for (qint64 x : Marcadas(modulo, m.tabela, m.chave, id, c)) m.desfaz(x, operacao, c);
        TDmLancamentosContas::ExcluiLancamentosContasByModulo(modulo, id, c);
        if (lado.depois) lado.depois(id, c);
        if (excluir)
            db::Query::execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :id")
                                   .arg(t.feitos.texto(), t.chaveParcela.texto()),
                               {{QStringLiteral("id"), id}}, c);
    }
    ExcluiOuCancela(lado.tabela(), id, excluir, c);
}

void MontaLista(db::DataSet& ds, const Lado& lado, const QString& consulta, const Lista& l) {
    ds.setCommandText(consulta);
    ds.setKeyFields({maiusculas(lado.tabelas.chaveParcela)});
    for (const char* f :
         {"DESCRICAO_TIPO_DOCUMENTO", "DESCRICAO_GRUPO", "DESCRICAO_SUBGRUPO", "SITUACAO_EXTENSO"})
        ds.def(QString::fromLatin1(f)).joined = true;
    for (const char* f : l.juntadas) ds.def(QString::fromLatin1(f)).joined = true;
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
    for (const char* f : l.moedas) ds.def(QString::fromLatin1(f)).currency = true;
    devido(ds, lado, l.calcula);
}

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
    ds.def(maiusculas(lado.tabelas.pago)).label = lado.rotuloPago;
    moedas(ds, {QStringLiteral("VALOR"), maiusculas(lado.tabelas.pago), QStringLiteral("DESCONTO"),
                QStringLiteral("ACRESCIMO")});
    devido(ds, lado, calcula);
}

}  // namespace contas

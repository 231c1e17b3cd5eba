/*
 * Turns one database row into a filled receipt layout and sends it to the printer or the preview.
 * A customer's receipt starts in GeraRecibo, which reads the print settings, keeps the
 * direct-print flag and the copies in public members and picks a size; every size then ends in
 * gera, which reads the row, fills the texts and obeys those members. The seller's receipt has its
 * own shorter path and reuses the A4 layout. The functions in recibo build the sentences for both,
 * and RegistraRecibos connects both to the finance screens.
 */
#include "reports/finance/Recibos.h"

#include <QCoreApplication>

#include "core/DataModuleCabecalho.h"
#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/RegrasImpressao.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ValorExtenso.h"
#include "core/ambiente/Sessao.h"
#include "finance/commissions/uManutPagamentosVendedores.h"
#include "finance/receivables/uManutRecibosClientes.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Present.h"
#include "platform/report/Report.h"
#include "shell/DataModuleDadosEmpresa.h"

namespace recibo {

// The day has no leading zero, and only the month is put in upper case here: the city appears in
// whatever case it is passed.
QString LinhaData(const QString& cidade, const QDate& data) {
    return cidade + QStringLiteral(", ") + QString::number(data.day()) + QStringLiteral(" DE ") +
           core::RetornaNomeMes(data.month()).toUpper() + QStringLiteral(" DE ") +
           QString::number(data.year()) + QLatin1Char('.');
}

QString Extenso(db::Currency valor) {
    return core::RetornaValorExtenso(valor).toUpper();
}

// Works in two passes: first it cuts the text into words no longer than a line, then it packs them
// greedily and widens the gaps. All white space, line breaks included, counts as one space, so
// paragraphs in the source run together. Empty text gives an empty list. The width must be above
// zero, or the cutting loop would never end.
QStringList Justifica(const QString& texto, int largura) {
    QStringList palavras;
    for (QString p : texto.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // At width 40 a word of 100 letters becomes pieces of 40, 40 and 20. A word of exactly the
        // width is left whole, and the remainder is never empty.
        while (p.size() > largura) {
            palavras << p.left(largura);
            p.remove(0, largura);
        }
        palavras << p;
    }
    QStringList linhas;
    QStringList linha;
    int ocupado = 0;  // letters and one space between words
    // Ends the current line and resets the state for the next one. With nothing collected it adds
    // no line, so it can be called on empty text.
    const auto fecha = [&](bool ultima) {
        if (linha.isEmpty()) return;
        // A line with a single word has no gap to widen, and the division by vaos below would be
        // by zero, so it is left as it is, even when shorter than the width.
        if (ultima || linha.size() == 1) {
            linhas << linha.join(QLatin1Char(' '));
        } else {
            // The missing spaces go to the first gaps, one each, until none is missing.
            const int vaos = int(linha.size()) - 1;
            const int faltam = largura - ocupado;
            QString l = linha.front();
            // With width 40 and four words taking 35, there are 3 gaps and 5 spaces missing: each
            // gap gets 1 + 5 / 3 = 2, and the first 5 % 3 = 2 gaps get one more, so the gaps are
            // 3, 3 and 2 and the line reaches 40.
            for (int i = 1; i < linha.size(); ++i)
                l += QString(1 + faltam / vaos + (i <= faltam % vaos ? 1 : 0), QLatin1Char(' ')) +
                     linha[i];
            linhas << l;
        }
        linha.clear();
        ocupado = 0;
    };
    for (const QString& p : palavras) {
        // The 1 is the space that would go before the word; a word that fills the line exactly
        // still fits. Closing empties linha and ocupado, so the next statement must check again
        // whether the line is empty before it counts a space.
        if (!linha.isEmpty() && ocupado + 1 + p.size() > largura) fecha(false);
        ocupado += (linha.isEmpty() ? 0 : 1) + int(p.size());
        linha << p;
    }
    fecha(true);
    return linhas;
}

}  // namespace recibo

namespace {

// The literals with accents are UTF-8 bytes, so they are decoded as such.
QString S(const char* t) {
    return QString::fromUtf8(t);
}

// Uses the module already held in the global dmCabecalho, if there is one, and otherwise creates
// it there, so both receipts bind the same header source.
TdmCabecalho& Cabecalho() {
    if (!dmCabecalho) dmCabecalho = new TdmCabecalho(QCoreApplication::instance());
    return *dmCabecalho;
}

}  // namespace

// One instance for the whole program: its print flag and copies keep the values of the last
// GeraRecibo.
TfRelatoriosRecibosClientes& RelatoriosRecibosClientes() {
    static TfRelatoriosRecibosClientes f;
    return f;
}

void TfRelatoriosRecibosClientes::GeraRecibo(qint64 IdReciboCliente) {
    const QString secao = QStringLiteral("RECIBO");
    const QString tamanho =
        core::printSizeSetting(secao, QStringLiteral("TAMANHO_RECIBO"), QString());
    const QString direto =
        core::printSizeSetting(secao, QStringLiteral("IMPRIMIR_DIRETO_IMPRESSORA"), QString());
    const QString copias = core::printSizeSetting(secao, QStringLiteral("COPIAS"), QString());
    bool ok = false;
    // Spaces around the number are accepted, but an empty text or "2,5" fails. The check comes
    // before the members are set, so a refusal leaves them as they were.
    const int n = copias.trimmed().toInt(&ok);
    if (!ok) {
        ExibeMensagem(S("O número de cópias do recibo (COPIAS na seção [RECIBO] do "
                        "configimp.INI) não é um número inteiro: \"") +
                      copias +
                      S("\". Corrija o número de cópias nas configurações de impressão e "
                        "tente novamente."));
        return;
    }
    // These must be set before the switch: gera is not given them as arguments and reads them at
    // its very end.
    ImprimirDiretoImpressora = direto;
    Copias = n;
    switch (core::printSize(tamanho)) {
        case core::PrintSize::Columns48: GeraRecibo48(IdReciboCliente); break;
        case core::PrintSize::Columns40: GeraRecibo40(IdReciboCliente); break;
        case core::PrintSize::Roll80: GeraRecibo80mm(IdReciboCliente); break;
        default: GeraReciboA4(IdReciboCliente); break;  // "A5" and any other value included
    }
}

// Called directly, this and the next three skip the settings and use the members as they stand. On
// a new object that means one copy straight to the printer, since an empty flag is not "N".
void TfRelatoriosRecibosClientes::GeraReciboA4(qint64 id) {
    gera(id, Tamanho::A4);
}
void TfRelatoriosRecibosClientes::GeraRecibo80mm(qint64 id) {
    gera(id, Tamanho::Rolo80);
}
void TfRelatoriosRecibosClientes::GeraRecibo48(qint64 id) {
    gera(id, Tamanho::Colunas48);
}
void TfRelatoriosRecibosClientes::GeraRecibo40(qint64 id) {
    gera(id, Tamanho::Colunas40);
}

void TfRelatoriosRecibosClientes::gera(qint64 id, Tamanho t) {
    if (id <= 0) {
        ExibeMensagem(S("Nenhum recibo foi selecionado. Escolha o recibo que deseja imprimir."));
        return;
    }
    // The outer join lets a receipt be printed after its customer's row is gone. With an inner
    // join it would be reported as not found although it exists.
    db::Query q(QStringLiteral(
        "SELECT rec.id_recibo_cliente, rec.codigo, rec.data, rec.descricao, rec.valor, "
        "cli.codigo AS codigo_cliente, cli.cpf AS cpf_cliente, cli.nome AS nome_cliente "
        "FROM recibos_clientes rec "
        "LEFT OUTER JOIN clientes cli ON (rec.id_cliente = cli.id_cliente) "
        "WHERE rec.id_recibo_cliente = :id_recibo_cliente"));
    q.bind(QStringLiteral("id_recibo_cliente"), id);
    q.exec();
    if (!q.next()) {
        ExibeMensagem(S("Recibo não encontrado. Verifique se o recibo não foi excluído."));
        return;
    }
    // Everything needed is copied out of the current row before the query is closed.
    const QString codigo = q.value(QStringLiteral("codigo")).toString();
    const QDate data = q.value(QStringLiteral("data")).toDate();
    const QString descricao = q.value(QStringLiteral("descricao")).toString();
    const db::Currency valor = q.value(QStringLiteral("valor")).toCurrency();
    const QString cpf = q.value(QStringLiteral("cpf_cliente")).toString();
    const QString nome = q.value(QStringLiteral("nome_cliente")).toString();
    q.close();

    const bool texto = t == Tamanho::Colunas48 || t == Tamanho::Colunas40;
    // Has a meaning only when texto is true; for A4 and the roll it is 40 and goes unused.
    const int largura = t == Tamanho::Colunas48 ? 48 : 40;
    // Text printers take no accents.
    const auto plano = [texto](const QString& s) { return texto ? core::RemoveAcentos(s) : s; };
    report::Report r = report::Report::load(QLatin1String(t == Tamanho::A4       ? "frRecibo"
                                                          : t == Tamanho::Rolo80 ? "frRecibo80mm"
                                                          : largura == 48        ? "frRecibo48"
                                                                                 : "frRecibo40"));
    r.layout().title = QStringLiteral("Recibo ") + codigo;
    r.setText(QStringLiteral("mCodigo"), plano(S("Código: ") + codigo));
    r.setText(QStringLiteral("mValor"), QStringLiteral("Valor: ") + report::currencyText(valor, 2));
    const QString corpo = QStringLiteral("RECEBI DE ") + nome + QStringLiteral(", CPF/CNPJ:") +
                          cpf + QStringLiteral(", O VALOR DE ") + recibo::Extenso(valor) +
                          QStringLiteral(" REFERENTE A ") + descricao + QLatin1Char('.');
    // Accents are removed before the text is justified, so that the widths are counted on the
    // characters that will be printed. A4 and the roll get the body as one unbroken text.
    r.setText(QStringLiteral("mCorpoRecibo"),
              texto ? recibo::Justifica(plano(corpo), largura).join(QLatin1Char('\n')) : corpo);
    r.setText(QStringLiteral("mData"),
              plano(recibo::LinhaData(TDmDadosEmpresa::RetornaCidadeEmpresa(), data)));
    // The company's name goes into a memo that is named differently in the text layouts.
    r.setText(QLatin1String(texto ? "mEmpresa" : "mNomeEmpresa"),
              plano(TDmDadosEmpresa::RetornaNomeEmpresa()));

    r.bind(QStringLiteral("frxDBDatasetCabecalho"), Cabecalho().fonte());
    if (texto)
        ConfiguraCabecalhoCupom(r);
    else if (t == Tamanho::Rolo80)
        ConfiguraCabecalho80mm(r);
    else
        ConfiguraCabecalhoRelatorio(r);
    if (t == Tamanho::Rolo80) core::setRollLeftMargin(r, AmbSessao().AMB_Impressora_MargemE);

    // Copias counts only for direct printing; the preview is not given it.
    if (ImprimirDiretoImpressora != QLatin1String("N"))
        report::printReport(r, Copias);
    else
        report::showReport(r);
}

TfRelatoriosPagamentosVendedores& RelatoriosPagamentosVendedores() {
    static TfRelatoriosPagamentosVendedores f;
    return f;
}

// The seller signs under the same frame as a customer's A4 receipt, without a code.
void TfRelatoriosPagamentosVendedores::GeraRecibo(qint64 IdPagamentoVendedor) {
    if (IdPagamentoVendedor <= 0) {
        ExibeMensagem(
            S("Nenhum lançamento de pagamento de vendedores/funcionários foi escolhido. Escolha "
              "um lançamento para imprimir o recibo."));
        return;
    }
    // The outer join keeps the payment printable when its seller's row is gone; the name under the
    // signature is then blank.
    db::Query q(
        QStringLiteral("SELECT pag.id_pagamento_vendedor, pag.data, pag.historico, pag.valor, "
                       "ven.nome AS nome_vendedor FROM pagamentos_vendedores pag "
                       "LEFT OUTER JOIN vendedores ven ON (pag.id_vendedor = ven.id_vendedor) "
                       "WHERE pag.id_pagamento_vendedor = :id_pagamento_vendedor"));
    q.bind(QStringLiteral("id_pagamento_vendedor"), IdPagamentoVendedor);
    q.exec();
    if (!q.next()) {
        ExibeMensagem(
            S("Lançamento de pagamento a vendedor/funcionário não encontrado. Verifique se o "
              "lançamento não foi excluído."));
        return;
    }
    const QDate data = q.value(QStringLiteral("data")).toDate();
    const QString historico = q.value(QStringLiteral("historico")).toString();
    const db::Currency valor = q.value(QStringLiteral("valor")).toCurrency();
    const QString vendedor = q.value(QStringLiteral("nome_vendedor")).toString();
    q.close();

    report::Report r = report::Report::load(QStringLiteral("frRecibo"));
    r.layout().title = QStringLiteral("Recibo de Pagamento a Vendedor");
    // The layout is shared with the customer's A4 receipt, which does fill this memo.
    r.setVisible(QStringLiteral("mCodigo"), false);
    r.setText(QStringLiteral("mValor"), QStringLiteral("Valor: ") + report::currencyText(valor, 2));
    // The roles are reversed from a customer's receipt: the company is the payer named in the
    // body, and the seller, who receives and signs, goes into mNomeEmpresa below.
    r.setText(QStringLiteral("mCorpoRecibo"),
              QStringLiteral("RECEBI DE ") + TDmDadosEmpresa::RetornaNomeEmpresa() +
                  QStringLiteral(" O VALOR DE ") + recibo::Extenso(valor) +
                  QStringLiteral(" REFERENTE A ") + historico + QLatin1Char('.'));
    r.setText(QStringLiteral("mData"),
              recibo::LinhaData(TDmDadosEmpresa::RetornaCidadeEmpresa(), data));
    r.setText(QStringLiteral("mNomeEmpresa"), vendedor);
    r.bind(QStringLiteral("frxDBDatasetCabecalho"), Cabecalho().fonte());
    ConfiguraCabecalhoRelatorio(r);
    report::showReport(r);
}

// Sets the print callback of each screen. The lambdas capture nothing and fetch the shared
// instance on each call, and the customer's one enters through GeraRecibo, so the print settings
// are read again for every receipt.
void RegistraRecibos() {
    TfManutRecibosClientes::imprime() = [](qint64 id) {
        RelatoriosRecibosClientes().GeraRecibo(id);
    };
    TfManutPagamentosVendedores::imprime() = [](qint64 id) {
        RelatoriosPagamentosVendedores().GeraRecibo(id);
    };
}

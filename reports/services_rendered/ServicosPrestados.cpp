#include "reports/services_rendered/ServicosPrestados.h"

#include <optional>

#include "core/Ambiente.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "reports/road/Relatorio.h"
#include "service_orders/DmOrdensServicos.h"

using db::Currency;
using relatorio::Fonte;
using relatorio::Parametros;

namespace {

QString S(const char* t) {
    return QString::fromUtf8(t);
}

const Currency kCem = Currency::fromUnits(100);

// What the report lists: every service line, or one row per product or per service.
enum class Tipo { Linhas, Produtos, Servicos };

// The orders a member reads, after the period and the finished status.
struct Escopo {
    const char* filtro;  // on ordens_servicos o, clientes c, produtos pro
    std::optional<relatorio::Parametro> chave;
    std::optional<relatorio::Linha> linha;
};

relatorio::Linha Pessoa(const char* memo, const char* rotulo, const char* entre) {
    return {memo, [rotulo, entre](const Parametros& p) -> QString {
                return S(rotulo) + p.codigo + S(entre) + p.nome;
            }};
}

const char* const kPeriodo =
    "o.data_finalizacao BETWEEN :datainicial AND :datafinal AND o.situacao = 'F'";

struct Membro {
    const char* rotina;
    const char* layout;
    Tipo tipo;
    bool custo;
    Escopo escopo;
    const char* vazio;
    bool porSubgrupo = false;
};

// The summary lines of the rows or of one subgroup (`de`: " desse Subgrupo de Produtos").
QStringList Textos(Tipo tipo, bool custo, const char* de, Currency t, Currency d, Currency c,
                   const QString& lucro, bool margemSoDoLiquido) {
    const bool produtos = tipo == Tipo::Produtos;
    const QString o = produtos ? S("Produtos Vendidos") : S("Serviços Prestados");
    const QString g = S(de);
    QStringList l{S("Valor Total dos ") + o + g + S(": ") + report::currencyText(t, 2),
                  S("Valor Total dos Descontos") + g + S(": ") + report::currencyText(d, 2),
                  S("Valor Total dos ") + o + S(" com Descontos") + g + S(": ") +
                      report::currencyText(t - d, 2)};
    if (!custo) return l;
    l << S("Valor Total dos Produtos Vendidos com Preço de Custo") + g + S(": ") +
             report::currencyText(c, 2);
    // The coded summaries print no margin without a cost; the subgroup sums only without a net.
    const Currency liquido = t - d;
    Currency m;
    if (liquido != Currency() && (margemSoDoLiquido || c != Currency()))
        m = Currency::div(Currency::mul(liquido - c, kCem), liquido);
    l << lucro + report::currencyText(liquido - c, 2) + S(" / ") +
             report::formatFixed(m.scaled(), 4, 4, true) + S(" %");
    return l;
}

descontos::Parametros Pars(const Membro& m, const relatorio::Execucao& e) {
    descontos::Parametros v{{S("datainicial"), e.parametros.inicio()},
                            {S("datafinal"), e.parametros.fim()}};
    if (m.escopo.chave)
        v.emplace_back(QLatin1String(m.escopo.chave->nome),
                       relatorio::Valor(*m.escopo.chave, e.parametros, e.argumentos));
    return v;
}

QHash<qint64, descontos::Desconto> Descontos(const Membro& m, const relatorio::Execucao& e) {
    const QString filtro = S(kPeriodo) + S(m.escopo.filtro);
    return m.tipo == Tipo::Produtos ? TDmOrdensServicos::DescontosProdutos(filtro, Pars(m, e))
                                    : TDmOrdensServicos::DescontosServicos(filtro, Pars(m, e));
}

// Each product's share of the discounts of the orders that sold it, read once for the report.
QHash<qint64, Currency> PorProduto(const Membro& m, const relatorio::Execucao& e) {
    // Every discounted order of the period: the group filters the lines, not the orders.
    const auto ordens = TDmOrdensServicos::DescontosProdutos(
        S(kPeriodo),
        {{S("datainicial"), e.parametros.inicio()}, {S("datafinal"), e.parametros.fim()}});
    db::Query q(
        S("SELECT pos.id_produto, pos.id_ordem_servicos, pos.valor_unitario * pos.quantidade "
          "FROM produtos_ordens_servicos pos "
          "JOIN ordens_servicos o ON o.id_ordem_servicos = pos.id_ordem_servicos "
          "JOIN produtos pro ON pro.id_produto = pos.id_produto "
          "LEFT OUTER JOIN clientes c ON c.id_cliente = o.id_cliente WHERE ") +
        S(kPeriodo) + S(m.escopo.filtro) + S(" AND o.descontop > 0"));
    for (const auto& [n, v] : Pars(m, e)) q.bind(n, v);
    q.exec();
    QHash<qint64, Currency> l;
    while (q.next()) {
        const auto o = ordens.constFind(q.value(1).toInt());
        if (o != ordens.constEnd())
            l[q.value(0).toInt()] += descontos::Parcela(q.value(2).toCurrency(), *o);
    }
    return l;
}

const char* const kGrupo[] = {"G_TOTAL", "G_DESCONTOS", "G_COM_DESCONTOS", "G_PCUSTO",
                              "G_LUCRO_MARGEM"};
const char* const kMemos[] = {"lbTotal", "lbTotalDescontos", "lbTotalComDescontos", "lbTotalPCusto",
                              "lbLucroMargem"};

void Totais(const Membro& m, relatorio::Execucao& e) {
    db::DataSet& ds = e.dados;
    const int cTotal = ds.indexOf(QStringLiteral("VALOR_TOTAL"));
    const int cCusto = ds.indexOf(QStringLiteral("TOTAL_PCUSTO"));
    auto valor = [&](int row, int c) {
        return c < 0 ? Currency() : ds.valueAt(row, c).toCurrency();
    };
    Currency t, c, d;
    if (m.porSubgrupo) {
        const QHash<qint64, Currency> parcelas = PorProduto(m, e);
        const int cProduto = ds.indexOf(QStringLiteral("ID_PRODUTO"));
        const int cDesconto = ds.indexOf(QStringLiteral("VALOR_DESCONTO"));
        const int cSub = ds.indexOf(QStringLiteral("ID_SUBGRUPO_PRODUTOS"));
        Currency gt, gc, gd;
        int inicio = 0;
        auto fecha = [&](int fim) {
            const QStringList l =
                Textos(m.tipo, m.custo, " desse Subgrupo de Produtos", gt, gd, gc,
                       S("Lucro/Margem de Lucro desse Subgrupo de Produtos: "), true);
            for (int row = inicio; row < fim; ++row)
                for (int i = 0; i < l.size(); ++i)
                    ds.setMemoryValue(row, ds.indexOf(QLatin1String(kGrupo[i])), l[i]);
            gt = gc = gd = {};
            inicio = fim;
        };
        for (int row = 0, n = ds.recordCount(); row < n; ++row) {
            if (row > 0 && ds.valueAt(row, cSub) != ds.valueAt(row - 1, cSub)) fecha(row);
            const Currency p = parcelas.value(ds.valueAt(row, cProduto).toInt());
            ds.setMemoryValue(row, cDesconto, p);
            gd += p, d += p;
            gt += valor(row, cTotal), gc += valor(row, cCusto);
        }
        fecha(ds.recordCount());
    } else {
        d = descontos::Total(Descontos(m, e));
    }
    for (int row = 0, n = ds.recordCount(); row < n; ++row)
        t += valor(row, cTotal), c += valor(row, cCusto);
    const QStringList l = Textos(
        m.tipo, m.custo, "", t, d, c,
        S(m.porSubgrupo ? "Lucro/Margem de Lucro:" : "Lucro/Margem de Lucro: "), m.porSubgrupo);
    for (int i = 0; i < l.size(); ++i) e.relatorio.setText(QLatin1String(kMemos[i]), l[i]);
}

QString Consulta(const Membro& m) {
    const QString escopo = S(" LEFT OUTER JOIN clientes c ON o.id_cliente = c.id_cliente WHERE ") +
                           S(kPeriodo) + S(m.escopo.filtro);
    switch (m.tipo) {
        case Tipo::Linhas:
            return S("SELECT sos.id_ordem_servicos, sos.quantidade, sos.valor_unitario, "
                     "sos.quantidade * sos.valor_unitario AS valor_total, o.codigo, o.data, "
                     "o.data_finalizacao, ser.codigo AS codigo_servico, ser.descricao "
                     "FROM servicos_ordens_servicos sos "
                     "LEFT OUTER JOIN ordens_servicos o ON sos.id_ordem_servicos = "
                     "o.id_ordem_servicos "
                     "LEFT OUTER JOIN servicos ser ON sos.id_servico = ser.id_servico") +
                   escopo + S(" ORDER BY o.data_finalizacao, o.codigo");
        case Tipo::Servicos:
            return S("SELECT SUM(sos.quantidade * sos.valor_unitario) AS valor_total, "
                     "SUM(sos.quantidade) AS quantidade, ser.codigo, ser.descricao, ser.unidade "
                     "FROM servicos_ordens_servicos sos "
                     "LEFT OUTER JOIN servicos ser ON sos.id_servico = ser.id_servico "
                     "LEFT OUTER JOIN ordens_servicos o ON sos.id_ordem_servicos = "
                     "o.id_ordem_servicos") +
                   escopo +
                   S(" GROUP BY sos.id_servico, ser.codigo, ser.descricao, ser.unidade "
                     "ORDER BY ser.descricao");
        case Tipo::Produtos: break;
    }
    QString sql =
        S("SELECT SUM(pos.quantidade * pos.valor_unitario) AS valor_total, "
          "SUM(pos.pcusto * pos.quantidade) AS total_pcusto, SUM(pos.quantidade) AS quantidade, "
          "pro.codigo, pro.descricao, pro.unidade");
    if (m.porSubgrupo)
        sql +=
            S(", pos.id_produto, pro.id_subgrupo_produtos, "
              "subg.descricao AS descricao_subgrupo_produtos");
    sql +=
        S(" FROM produtos_ordens_servicos pos "
          "LEFT OUTER JOIN produtos pro ON pos.id_produto = pro.id_produto "
          "LEFT OUTER JOIN ordens_servicos o ON pos.id_ordem_servicos = o.id_ordem_servicos");
    if (m.porSubgrupo)
        sql +=
            S(" LEFT OUTER JOIN subgrupos_produtos subg ON "
              "pro.id_subgrupo_produtos = subg.id_subgrupo_produtos");
    sql += escopo + S(" GROUP BY pos.id_produto, pro.codigo, pro.descricao, pro.unidade");
    sql += m.porSubgrupo ? S(", pro.id_subgrupo_produtos, subg.descricao ORDER BY "
                             "subg.descricao, pro.id_subgrupo_produtos, pro.descricao, "
                             "pos.id_produto")
                         : S(" ORDER BY pro.descricao");
    return sql;
}

relatorio::Declaracao Declara(const Membro& m) {
    static std::vector<QByteArray> consultas;
    consultas.push_back(Consulta(m).toUtf8());
    std::vector<relatorio::Parametro> pars = relatorio::Periodo();
    if (m.escopo.chave) pars.push_back(*m.escopo.chave);
    std::vector<relatorio::Linha> linhas;
    if (m.escopo.linha) linhas.push_back(*m.escopo.linha);
    return {
        .rotina = m.rotina,
        .layout = m.layout,
        .dataset = "frxDBServicosPrestados",
        .consulta = consultas.back().constData(),
        .parametros = pars,
        .linhas = linhas,
        .vazio = relatorio::Fixo(m.vazio),
        .espera = "Gerando Relatório...",
        .define =
            [m](db::DataSet& ds) {
                ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
                    m.tipo == Tipo::Produtos ? AMB().AMB_ProdutoQuantidadeDisplayFormat
                                             : AMB().AMB_ServicoQuantidadeDisplayFormat;
                if (!m.porSubgrupo) return;
                ds.addField(QStringLiteral("VALOR_DESCONTO"), db::Value::Type::Currency);
                for (const char* g : kGrupo) ds.addField(QLatin1String(g), db::Value::Type::Text);
            },
        .aposAbrir = [m](relatorio::Execucao& e) { Totais(m, e); },
    };
}

std::vector<Membro> Membros() {
    const relatorio::Parametro cliente{"id_cliente", Fonte::IdCliente};
    const relatorio::Parametro vendedor{"id_vendedor", Fonte::IdVendedor};
    const relatorio::Parametro grupoClientes{"id_grupo_clientes", Fonte::ChaveCombo};
    const auto linhaGrupo = relatorio::LinhaCombo("lbGrupoClientes", "Grupo de Clientes: ");
    const char* const R = "TfRelatoriosResumoProdutosServicosOS.";
    const char* const L = "TfRelatoriosServicosPrestados.";
    static std::vector<QByteArray> nomes;
    auto n = [](const char* a, const char* b, const char* c = "") {
        nomes.push_back(QByteArray(a) + b + c);
        return nomes.back().constData();
    };
    std::vector<Membro> l;
    // The service lines.
    l.push_back({n(L, "GeraServicosPrestadosI"),
                 "frServicosPrestadosI",
                 Tipo::Linhas,
                 false,
                 {"", {}, {}},
                 "Nenhum serviço prestado nesse período."});
    l.push_back(
        {n(L, "GeraServicosPrestadosUmClienteI"),
         "frServicosPrestadosUmClienteI",
         Tipo::Linhas,
         false,
         {" AND o.id_cliente = :id_cliente", cliente, Pessoa("lbCliente", "Cliente: ", " / ")},
         "Nenhum serviço prestado para esse cliente nesse período."});
    l.push_back(
        {n(L, "GeraServicosPrestadosUmVendedorI"),
         "frServicosPrestadosUmVendedorI",
         Tipo::Linhas,
         false,
         {" AND o.id_vendedor = :id_vendedor", vendedor, Pessoa("lbVendedor", "Vendedor: ", " / ")},
         "Nenhum serviço prestado por esse vendedor/funcionário nesse período."});
    l.push_back({n(L, "GeraServicosPrestadosUmGrupoClientesI"),
                 "frServicosPrestadosUmGrupoClientesI",
                 Tipo::Linhas,
                 false,
                 {" AND c.id_grupo_clientes = :id_grupo_clientes", grupoClientes, linhaGrupo},
                 "Nenhum serviço prestado para esse grupo de clientes nesse período."});

    // The summaries per product, plain and with cost.
    const char* const kProd = "Nenhum produto vendido em ordens de serviços nesse período";
    for (bool custo : {false, true}) {
        const char* pc = custo ? "PCusto" : "";
        l.push_back({n(R, "GeraResumoProdutosOS", custo ? "PCustoI" : "I"),
                     custo ? "frResumoProdutosOSPCustoI" : "frResumoProdutosOSI",
                     Tipo::Produtos,
                     custo,
                     {"", {}, {}},
                     n(kProd, ".")});
        l.push_back(
            {n(R, "GeraResumoProdutosOS", custo ? "PCustoUmClienteI" : "UmClienteI"),
             n("frResumoProdutosOS", pc, "UmClienteI"),
             Tipo::Produtos,
             custo,
             {" AND o.id_cliente = :id_cliente", cliente, Pessoa("lbCliente", "Cliente: ", "/")},
             n(kProd, " para esse cliente.")});
        l.push_back({n(R, "GeraResumoProdutosOS", custo ? "PCustoUmVendedorI" : "UmVendedorI"),
                     n("frResumoProdutosOS", pc, "UmVendedorI"),
                     Tipo::Produtos,
                     custo,
                     {" AND o.id_vendedor = :id_vendedor", vendedor,
                      Pessoa("lbVendedor", "Vendedor: ", "/")},
                     n(kProd, " por esse vendedor.")});
        l.push_back(
            {n(R, "GeraResumoProdutosOS", custo ? "PCustoUmGrupoClientesI" : "UmGrupoClientesI"),
             n("frResumoProdutosOS", pc, "UmGrupoClientesI"),
             Tipo::Produtos,
             custo,
             {" AND c.id_grupo_clientes = :id_grupo_clientes", grupoClientes, linhaGrupo},
             n(kProd, " para esse grupo de clientes.")});
        l.push_back(
            {n(R, "GeraResumoProdutosOS", custo ? "PCustoUmGrupoProdutosI" : "UmGrupoProdutosI"),
             n("frResumoProdutosOS", pc, "UmGrupoProdutosI"),
             Tipo::Produtos,
             custo,
             {" AND pro.id_grupo_produtos = :id_grupo_produtos",
              relatorio::Parametro{"id_grupo_produtos", Fonte::ChaveCombo},
              relatorio::LinhaCombo("lbGrupoProdutos", "Grupo de Produtos: ")},
             custo ? n(kProd, " desse grupo de produtos.")
                   : n(kProd, " para esse grupo de produtos."),
             true});
    }

    // The summaries per service.
    l.push_back({n(R, "GeraResumoServicosOSI"),
                 "frResumoServicosOSI",
                 Tipo::Servicos,
                 false,
                 {"", {}, {}},
                 "Nenhum serviço prestado em ordens de serviços nesse período."});
    l.push_back(
        {n(R, "GeraResumoServicosOSUmClienteI"),
         "frResumoServicosOSUmClienteI",
         Tipo::Servicos,
         false,
         {" AND o.id_cliente = :id_cliente", cliente, Pessoa("lbCliente", "Cliente: ", "/")},
         "Nenhum serviço prestado para esse cliente nesse período."});
    l.push_back({n(R, "GeraResumoServicosOSUmVendedorI"),
                 "frResumoServicosOSUmVendedorI",
                 Tipo::Servicos,
                 false,
                 {" AND o.id_vendedor = :id_vendedor", vendedor,
                  Pessoa("lbVendedor", "Vendedor/Funcionário: ", "/")},
                 "Nenhum serviço prestado por esse vendedor/funcionário nesse período."});
    l.push_back({n(R, "GeraResumoServicosOSUmGrupoClientesI"),
                 "frResumoServicosOSUmGrupoClientesI",
                 Tipo::Servicos,
                 false,
                 {" AND c.id_grupo_clientes = :id_grupo_clientes", grupoClientes, linhaGrupo},
                 "Nenhum serviço prestado para esse grupo de clientes nesse período."});
    return l;
}

}  // namespace

void RegistraRelatoriosServicosPrestados() {
    for (const Membro& m : Membros()) relatorio::Registra(Declara(m));
}

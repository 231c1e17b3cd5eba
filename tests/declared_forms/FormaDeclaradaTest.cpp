// A payment form declared beside the program's own, by this file alone: a voucher taken as cash,
// with its own letter, captions, money-row tags and permissions. Every kind, and the kind the
// documents' tests declare, offers it and finishes, reports and cancels in it through its windows.
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "core/DataModuleCabecalho.h"
#include "core/Permissoes.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Codigos.h"
#include "core/ambiente/OrdemServico.h"
#include "core/ambiente/Sessao.h"
#include "documents/FinalizaDocumento.h"
#include "documents/FinalizaVista.h"
#include "documents/Pagamentos.h"
#include "documents/TelasFinalizacao.h"
#include "purchasing/invoicing/FaturamentoPedidoCompra.h"
#include "reports/purchasing/RelatoriosPedidosCompras.h"
#include "reports/road/Chaves.h"
#include "reports/sales_stock/uRelatoriosVendas.h"
#include "reports/service_orders/RelatoriosOrdensServicos.h"
#include "sales/FinalizaVenda.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "tests/documents/TipoDeTeste.h"
#include "tests/reports/Previa.h"
#include "tests/reversals/Reversoes.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/PercorreTab.h"
#include "tests/support/TamanhoTela.h"

using namespace reversoes;

namespace {

using M = dominio::Modulo;

// ---- The declaration: everything the new form is, in one place.

const F kVale = dominio::declara<F>("Z");

finalizacao::FormaPagamento linha(const char* modulo, const char* permissao) {
    return {.forma = kVale,
            .letra = dominio::texto(kVale),
            .rotulo = QStringLiteral("Vale"),
            .titulo = QStringLiteral("com Vale"),
            .total = QStringLiteral("com Vale"),
            .resumo = QStringLiteral("Vale-Compras"),
            .modulo = dominio::declara<M>(modulo),
            .permissao = QString::fromLatin1(permissao)};
}

const bool kDeclarada = [] {
    finalizacao::FormaPagamento venda = linha("VVALE", "03.00.39");
    venda.extenso = QStringLiteral("Vale            ");
    venda.finalizado = QStringLiteral("Venda finalizada com vale");
    venda.historico = QStringLiteral("Venda com vale, cód.venda:");
    venda.objeto = QStringLiteral("fFinalizaVendaVale");
    venda.janela = QStringLiteral("Finalização da Venda com Vale");
    venda.log = QStringLiteral("Venda %1 finalizada com vale.");
    finalizacao::FormaPagamento os = linha("OSVAL", "03.01.39");
    os.extenso = QStringLiteral("Vale            ");
    os.finalizado = QStringLiteral("Ordem de serviços finalizada com vale");
    os.historico = QStringLiteral("O.S. com vale, código:");
    os.objeto = QStringLiteral("fFinalizaOrdemServicosVale");
    os.janela = QStringLiteral("Finalização da Ordem de Serviços com Vale");
    os.log = QStringLiteral("Ordem de serviços %1 finalizada com vale.");
    finalizacao::FormaPagamento compra = linha("PCFVA", "03.09.39");
    compra.extenso = QStringLiteral("Vale       ");
    compra.total = QStringLiteral("Com Vale");
    compra.finalizado = QStringLiteral("faturado com vale");
    compra.historico = QStringLiteral("Pedido de compra com vale, cód.pedido:");
    compra.objeto = QStringLiteral("fFaturaPedidoCompraVale");
    compra.janela = QStringLiteral("Faturamento de Pedido de Compra com Vale");
    compra.consulta = QStringLiteral("Consulta de Faturamento de Pedido de Compra com Vale");
    compra.log = QStringLiteral("Pedido de compra %1 faturado com vale.");
    finalizacao::FormaPagamento teste = linha("PTVAL", "03.99.39");
    teste.historico = QStringLiteral("Pedido com vale nº ");
    teste.objeto = QStringLiteral("fFinalizaPedidoVale");
    teste.janela = QStringLiteral("Pedido pago em Vale");
    teste.finalizado = QStringLiteral("Pedido finalizado com vale");
    pagamento::Declara(
        {.forma = {kVale, "Vale", "btnVale", false, false, pagamento::DaForma(F::AVista).desfaz,
                   finalizacao::TelaVista},
         .linhas = {{"vendas", venda},
                    {"ordens_servicos", os},
                    {"pedidos_compras", compra},
                    {"pedidos_teste", teste}},
         .permissoes = {"Faturamento->Vendas->Finalizar Venda com Vale",
                        "Faturamento->Ordens de Serviços->Finalizar Ordem de Serviços com Vale",
                        "Faturamento->Pedidos de Compras->Faturar com Vale",
                        "Faturamento->Pedidos de Teste->Finalizar Pedido com Vale"}});
    return true;
}();

// ---- The checks (the map's test reads the declaration up to here).

// A kind of the program, or none: the kind the documents' tests declare.
using Especie = std::optional<Tipo>;

const finalizacao::Tipo& tipoDe(Especie t) {
    const finalizacao::Tipo* tipos[] = {&FinalizacaoVenda(), &FinalizacaoOrdemServicos(),
                                        &FaturamentoPedidoCompra()};
    return t ? *tipos[int(*t)] : tipo_teste::TresFormas();
}

class FormaDeclarada : public Reversoes {
protected:
    void SetUp() override {
        Reversoes::SetUp();
        ASSERT_TRUE(kDeclarada);
        tipo_teste::CriaTabelas();
        // The order's finishing moment is typed, as the kinds' Tab test walks it.
        AmbOrdemServico().AMB_OrdemServico_DeixarAlterarDataHora = true;
        RegistraCabecalhoEmpresa();
        dmCabecalho = &cabecalho;
        RegistraRelatoriosVendas();
        RegistraRelatoriosOrdensServicos();
        RegistraRelatoriosPedidosCompras();
        // A clerk's profile holding every permission but the new form's.
        db::Query::execute(
            QStringLiteral("INSERT INTO perfis (id_perfil, descricao) VALUES (2, 'CAIXA')"));
        db::Transaction t;
        for (const CodigoPermissao& c : CodigosPermissao())
            if (!QLatin1String(c.codigo).endsWith(QLatin1String(".39")))
                InsertPermissaoPerfil(2, QLatin1String(c.codigo), QString::fromUtf8(c.modulo));
        t.commit();
        AmbSessao().AMB_Login = ChaveLogin::Ligado;
        AmbSessao().AMB_IdPerfilUsuario = 2;
    }
    void TearDown() override {
        relatorio::LimpaRotinas();
        dmCabecalho = nullptr;
        Reversoes::TearDown();
    }
    TdmCabecalho cabecalho;

    static void concede(const QString& codigo) {
        db::Transaction t;
        InsertPermissaoPerfil(2, codigo, QStringLiteral("Vale"));
        t.commit();
    }
    // An open document of R$ 100,00 by seller 3; the test kind's has no list, so it is kept.
    void aberto(Especie t) {
        if (t)
            documentoAberto(*t);
        else
            pedidoTeste_ = tipo_teste::PedidoDeProdutos(1, 3);
    }
    // The kind's chooser, reached as the clerk reaches it, given to `escolha`.
    void abre(Especie t, const std::function<void(TfFormaPagamentoDocumento&)>& escolha) {
        if (!t) {
            tipo_teste::EscolhaPedido e;
            dialogos.onModal([&](QDialog&) { escolha(e); });
            e.abre(pedidoTeste_);
            return;
        }
        naLista(*t, [&](TfManutDocumento& l) {
            dialogos.onModal([&](QDialog& e) {
                dialogos.onModal(
                    [&](QDialog& d) { escolha(dynamic_cast<TfFormaPagamentoDocumento&>(d)); });
                dynamic_cast<TfDadosDocumento&>(e).btnFinalizar->click();
            });
            l.btnContinuar->click();
        });
    }
    qint64 pedidoTeste_ = 0;
};

// What the window shows before Confirmar and Fechar: the kind's cash form's fields.
QStringList paradas(Especie t) {
    const char* campos[] = {
        "cbDescRP edDesconto",
        "edDataFinalizacao edHoraFinalizacao cbDescRPP edDescontoP cbDescRPS edDescontoS",
        "cbDescRP edDesconto cbAcreRP edAcrescimo edDocumento edDataFaturamento",
        "cbDescRP edDesconto"};
    return QString::fromLatin1(campos[t ? int(*t) : 3]).split(u' ')
           << QStringLiteral("btnConfirmar") << QStringLiteral("btnFechar");
}

// Each kind, the test kind too, end to end in the new form: its button in the chooser, refused
// without its permission and opening its window with it; the window named and captioned by the
// row, fitting the screen, its first focus where the kind's cash window has it, Tab going round
// its fields; Confirmar writing the header's letter and one money row under the form's tag; every
// list with totals per form and the sales summary counting it on its own line (the program's
// kinds have them); and the cancellation giving every money row back.
TEST_F(FormaDeclarada, EveryKindFinishesReportsAndCancelsInTheNewForm) {
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const struct {
        Especie tipo;
        const char* foco;  // where the kind's cash window starts
        const char* cabecalho;
        const char* chave;
        const char* dc;
        const char* rotinas;  // the kind's report family
        std::vector<std::pair<relatorio::Dialogo, const char*>> dialogos;  // code typed
    } casos[] = {
        {Tipo::Venda,
         "cbDescRP",
         "SELECT forma_pagamento FROM vendas",
         "id_venda",
         "C",
         "TfRelatoriosVendas.",
         {{relatorio::Dialogo::Datas, ""},
          {relatorio::Dialogo::DatasCliente, "80"},
          {relatorio::Dialogo::DatasVendedor, "30"}}},
        {Tipo::OrdemServicos,
         "edDataFinalizacao",
         "SELECT forma_pagamento FROM ordens_servicos",
         "id_ordem_servicos",
         "C",
         "TfRelatoriosOrdensServicos.",
         {{relatorio::Dialogo::Datas, ""},
          {relatorio::Dialogo::DatasCliente, "80"},
          {relatorio::Dialogo::DatasVendedor, "30"}}},
        {Tipo::PedidoCompra,
         "btnFechar",
         "SELECT forma_pagamento FROM pedidos_compras",
         "id_pedido_compra",
         "D",
         "TfRelatoriosPedidosCompras.",
         {{relatorio::Dialogo::Datas, ""}, {relatorio::Dialogo::DatasFornecedor, "50"}}},
        {std::nullopt,
         "cbDescRP",
         "SELECT forma_pagamento FROM pedidos_teste",
         "id_pedido",
         "C",
         "",
         {}},
    };
    for (const auto& c : casos) {
        const finalizacao::FormaPagamento& vale = tipoDe(c.tipo).forma(kVale);
        SCOPED_TRACE(vale.objeto.toStdString());
        // The stock as it was before the document: a cancelled sale gives back what its items took.
        const auto estoque = Le().at(QStringLiteral("produtos"));
        aberto(c.tipo);
        const Dinheiro antes = Le();
        dialogos.defaultAnswer = ui::mrNo;  // no receipt
        bool vista = false;
        abre(c.tipo, [&](TfFormaPagamentoDocumento& escolha) {
            test::fotografa(escolha, QStringLiteral("escolha-") + vale.objeto);
            TBitBtnZk* b = escolha.botao(kVale);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->objectName(), QStringLiteral("btnVale"));
            EXPECT_EQ(b->text(), QStringLiteral("Vale"));
            EXPECT_EQ(test::NaoCabeNaTela(escolha.windowTitle(), escolha), QString());
            test::fotografa(escolha, vale.objeto + QStringLiteral("-escolha"));
            b->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Sem permissão para entrar nesse módulo."));
            concede(vale.permissao);
            dialogos.onModal([&](QDialog& d) {
                vista = true;
                ASSERT_TRUE(test::ativaJanela(d));
                test::fotografa(d, vale.objeto);
                auto& fin = dynamic_cast<TfFinalizaDocumento&>(d);
                EXPECT_EQ(d.objectName(), vale.objeto);
                EXPECT_EQ(d.windowTitle(), vale.janela);
                EXPECT_EQ(fin.linha().letra, QStringLiteral("Z"));
                EXPECT_EQ(test::NaoCabeNaTela(vale.janela, d), QString());
                EXPECT_EQ(d.focusWidget() ? d.focusWidget()->objectName() : QString(),
                          QString::fromLatin1(c.foco));
                test::fotografa(d, vale.objeto);
                const QStringList p = paradas(c.tipo);
                const QString ciclo = (QStringList(p) << p.front()).join(u' ');
                const test::Percurso tab = test::PercorreTab(d, p);
                EXPECT_EQ(tab.ida, ciclo);
                EXPECT_EQ(tab.volta, ciclo);
                fin.btnConfirmar->click();
                EXPECT_FALSE(d.isVisible()) << dialogos.lastText().toStdString();
            });
            b->click();
        });
        dialogos.defaultAnswer = ui::mrYes;
        ASSERT_TRUE(vista);
        const QString id = escalar(QStringLiteral("SELECT MAX(%1) FROM %2")
                                       .arg(QLatin1String(c.chave),
                                            QString::fromLatin1(c.cabecalho).section(u' ', -1)))
                               .toString();
        EXPECT_EQ(escalar(QString::fromLatin1(c.cabecalho) + QStringLiteral(" WHERE ") +
                          QLatin1String(c.chave) + QStringLiteral(" = ") + id)
                      .toString(),
                  QStringLiteral("Z"));
        EXPECT_EQ(escalar(QStringLiteral("SELECT LIST(dc || ' ' || valor) FROM caixa WHERE "
                                         "modulo = '%1' AND id_modulo = %2")
                              .arg(dominio::texto(vale.modulo), id))
                      .toString(),
                  QString::fromLatin1(c.dc) + QStringLiteral(" 100.00"));

        // Every list with totals per form prints the new form's line with its total.
        int listas = 0;
        for (const auto& [dialogo, codigo] : c.dialogos)
            for (const relatorio::Chave& k : relatorio::Chaves(dialogo)) {
                if (!QLatin1String(k.rotina).startsWith(QLatin1String(c.rotinas))) continue;
                relatorio::Parametros p;
                p.codigo = QLatin1String(codigo);
                const auto r = test::roda(k.chave, hoje.toLatin1().constData(),
                                          hoje.toLatin1().constData(), dialogo, p);
                if (r.previas != 1 || test::texto(r.previa, "lbTotalFormaV").isEmpty()) continue;
                ++listas;
                // Worded as the kind's other forms: "... com Vale desse Cliente: R$ 100,00".
                const QString linha = test::texto(r.previa, "lbTotalFormaZ");
                EXPECT_TRUE(linha.contains(vale.total) &&
                            linha.endsWith(QStringLiteral(": R$ 100,00")))
                    << k.chave << ": " << linha.toStdString();
            }
        if (c.tipo) {
            EXPECT_GE(listas, 2);
        }
        if (c.tipo == Tipo::Venda) {
            const auto r = test::roda("ResumoVendas", hoje.toLatin1().constData(),
                                      hoje.toLatin1().constData());
            EXPECT_EQ(test::texto(r.previa, "mFormaZ"), QStringLiteral("Vale-Compras"));
            EXPECT_EQ(test::texto(r.previa, "lbTFormaZ"), QStringLiteral("R$ 100,00"));
            EXPECT_EQ(test::texto(r.previa, "lbT"), QStringLiteral("R$ 100,00"));
        }

        feito = Le();
        if (c.tipo) {
            const QString texto = cancela(*c.tipo);
            EXPECT_TRUE(texto.endsWith(QStringLiteral(" com sucesso."))) << texto.toStdString();
        } else {
            db::Transaction t;
            tipo_teste::Cancela(pedidoTeste_, t.connection());
            t.commit();
        }
        Dinheiro esperado = antes;
        esperado[QStringLiteral("comissoes")] = Mantidas(antes.at(QStringLiteral("comissoes")),
                                                         feito[QStringLiteral("comissoes")], "C");
        esperado[QStringLiteral("produtos")] = estoque;
        EXPECT_EQ(Diferencas(esperado, Le()), QString());
    }
}

// A purchase without a supplier is refused the new form as the other credit forms are, the
// message naming the form and the supplier.
TEST_F(FormaDeclarada, APurchaseWithoutSupplierIsToldWhyTheNewFormIsRefused) {
    documentoAberto(Tipo::PedidoCompra);
    db::Query::execute(QStringLiteral("UPDATE pedidos_compras SET id_fornecedor = NULL"));
    concede(QStringLiteral("03.09.39"));
    abre(Tipo::PedidoCompra, [&](TfFormaPagamentoDocumento& escolha) {
        escolha.botao(kVale)->click();
        EXPECT_TRUE(escolha.isVisible());
        escolha.btnFechar->click();
    });
    EXPECT_EQ(dialogos.texts().filter(QStringLiteral("Vale")),
              QStringList{QStringLiteral("Para faturar um pedido com Vale é necessário que o "
                                         "fornecedor esteja cadastrado.")});
}

// A form declared with the deposit's, the instalments' or the cheques' screen writes through
// their writers, which store its own letter and tag the money rows with its own, not the built-in
// form's: a sale's receivables and deposit, a purchase's payables and issued cheques.
TEST_F(FormaDeclarada, TheSharedWritersWriteUnderTheRowOfTheFormTheyAreGiven) {
    using Grava = std::function<void(qint64 id, db::Connection & c)>;
    const QDate hoje = QDate::currentDate();
    const auto fatura = [hoje](qint64 id) {
        return compras::Fatura{.idPedido = id, .total = R("100"), .data = hoje};
    };
    const struct {
        const char* nome;
        Tipo tipo;
        const char* linhas;  // the money rows' table
        const char* tag;
        Grava grava;
    } casos[] = {
        {"deposito", Tipo::Venda, "lancamentos_contas", "VVALE",
         [&](qint64 id, db::Connection& c) {
             pagamento::GravaDeposito(
                 FinalizacaoVenda(),
                 {.idDocumento = id, .total = R("100"), .data = hoje, .idConta = 1, .forma = kVale},
                 c);
         }},
        {"prazo", Tipo::Venda, "contas_receber", "VVALE",
         [&](qint64 id, db::Connection& c) {
             pagamento::GravaPrazo(FinalizacaoVenda(),
                                   {.idDocumento = id,
                                    .total = R("100"),
                                    .valorTotalJuros = R("100"),
                                    .dias = 30,
                                    .parcelas = {{hoje.addDays(30), R("100")}},
                                    .forma = kVale},
                                   c);
         }},
        {"prazo da compra", Tipo::PedidoCompra, "contas_pagar", "PCFVA",
         [&](qint64 id, db::Connection& c) {
             compras::GravaPrazo(
                 fatura(id),
                 {.dias = 30, .parcelas = {{hoje.addDays(30), R("100")}}, .forma = kVale}, c);
         }},
        {"cheques da compra", Tipo::PedidoCompra, "cheques_emitidos", "PCFVA",
         [&](qint64 id, db::Connection& c) {
             compras::GravaCheques(
                 {fatura(id), {{.bomPara = hoje, .idConta = 1, .valor = R("100")}}, kVale}, c);
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        documentoAberto(caso.tipo);
        const documento::Definicao& d = *tipoDe(caso.tipo).documento;
        const QString tabela = d.tabela.texto(), chave = d.chave.texto();
        const qint64 id =
            escalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(chave, tabela)).toInt();
        db::Transaction t;
        caso.grava(id, t.connection());
        t.commit();
        EXPECT_EQ(escalar(QStringLiteral("SELECT forma_pagamento FROM %1 WHERE %2 = %3")
                              .arg(tabela, chave)
                              .arg(id))
                      .toString(),
                  QStringLiteral("Z"));
        EXPECT_EQ(escalar(QStringLiteral("SELECT LIST(DISTINCT modulo) FROM %1 WHERE id_modulo "
                                         "= %2")
                              .arg(QLatin1String(caso.linhas))
                              .arg(id))
                      .toString()
                      .trimmed(),
                  QLatin1String(caso.tag));
    }
}

// A declaration the database could not store, or made after the kinds read their rows, is
// refused before anything is written.
TEST_F(FormaDeclarada, ADeclarationTheDatabaseCannotHoldIsRefused) {
    finalizacao::FormaPagamento duasLetras = FinalizacaoVenda().forma(kVale);
    duasLetras.letra = QStringLiteral("ZZ");
    const pagamento::Forma comum = pagamento::DaForma(F::AVista);
    const F nova = dominio::declara<F>("Y");
    auto declara = [&](const finalizacao::FormaPagamento& l) {
        pagamento::Forma f = comum;
        f.forma = nova;
        finalizacao::FormaPagamento r = l;
        r.forma = nova;
        pagamento::Declara({.forma = f, .linhas = {{"vendas", r}}, .permissoes = {"X"}});
    };
    EXPECT_THROW(declara(duasLetras), std::logic_error);
    // A row without the text of a document finished in it, which its view would leave blank.
    finalizacao::FormaPagamento semTexto = FinalizacaoVenda().forma(kVale);
    semTexto.letra = QStringLiteral("Y");
    semTexto.finalizado.clear();
    try {
        declara(semTexto);
        ADD_FAILURE() << "declarada sem texto de finalizado";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("finalizado"), std::string::npos);
    }
    // A permission code another form holds: refused before any of it is kept.
    finalizacao::FormaPagamento mesmaPermissao = FinalizacaoVenda().forma(kVale);
    mesmaPermissao.letra = QStringLiteral("Y");
    const size_t codigos = CodigosPermissao().size();
    try {
        declara(mesmaPermissao);
        ADD_FAILURE() << "declarada com a permissão de outra forma";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("permissão"), std::string::npos);
    }
    EXPECT_EQ(CodigosPermissao().size(), codigos);
    // Its letter, form and permission are fine; the kinds already read their rows.
    finalizacao::FormaPagamento tarde = mesmaPermissao;
    tarde.permissao = QStringLiteral("03.00.38");
    try {
        declara(tarde);
        ADD_FAILURE() << "declarada depois que os tipos leram suas formas";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("depois"), std::string::npos);
    }
    EXPECT_THROW(dominio::declara<M>("VVIST"), std::invalid_argument);
    EXPECT_EQ(std::ranges::count_if(pagamento::Formas(),
                                    [&](const pagamento::Forma& f) { return f.forma == nova; }),
              0);
}

QString fonte(const QString& caminho) {
    QFile f(qEnvironmentVariable("CORVANE_SOURCE_DIR") + u'/' + caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The developer map's row for a new payment form names files that exist (a new one, a folder
// that does), and every name the declaration above qualifies is declared in a file the row
// names: a declaration that needs a piece the map leaves out fails here.
TEST(MapaFormaPagamento, TheRowNamesTheFilesTheDeclarationUses) {
    const QString mapa = fonte(QStringLiteral("docs/ARCHITECTURE.md"));
    const qsizetype i = mapa.indexOf(QStringLiteral("\n| a payment form |"));
    ASSERT_GE(i, 0);
    const QString linha = mapa.mid(i + 1, mapa.indexOf(u'\n', i + 1) - i - 1);
    QStringList arquivos;
    static const QRegularExpression crase(QStringLiteral("`([a-z_]+/[^`]+\\.(?:h|cpp|md))`"));
    for (const QRegularExpressionMatch& m : crase.globalMatch(linha)) {
        const QString a = m.captured(1);
        const bool novo = a.contains(u'<');
        EXPECT_TRUE(novo ? QFileInfo(qEnvironmentVariable("CORVANE_SOURCE_DIR") + u'/' +
                                     a.section(u'/', 0, -2))
                               .isDir()
                         : !fonte(a).isEmpty())
            << a.toStdString();
        if (!novo) arquivos << a;
    }
    const QString teste = fonte(QStringLiteral("tests/declared_forms/FormaDeclaradaTest.cpp"));
    const QString declaracao = teste.section(QStringLiteral("// ---- The declaration"), 1)
                                   .section(QStringLiteral("// ---- The checks"), 0, 0);
    ASSERT_FALSE(declaracao.isEmpty());
    static const QRegularExpression qualificado(QStringLiteral("\\b(?:[a-z]+|F|M)::(\\w+)"));
    QStringList nomes;
    for (const QRegularExpressionMatch& m : qualificado.globalMatch(declaracao))
        if (!nomes.contains(m.captured(1))) nomes << m.captured(1);
    EXPECT_GE(nomes.size(), 6);
    for (const QString& n : nomes) {
        const QRegularExpression declarado(
            QStringLiteral("(?:struct|class|enum class) %1\\b|\\b%1\\(|\\b%1,|\\b%1 \\}")
                .arg(QRegularExpression::escape(n)));
        EXPECT_TRUE(std::ranges::any_of(
            arquivos, [&](const QString& a) { return declarado.match(fonte(a)).hasMatch(); }))
            << n.toStdString() << " is declared in no file of the map's row";
    }
    // Starting up and granting the new codes are the row's too.
    EXPECT_TRUE(arquivos.contains(QStringLiteral("app/RegistraPrograma.cpp")));
    EXPECT_TRUE(std::ranges::any_of(arquivos, [](const QString& a) {
        return a.startsWith(QStringLiteral("core/schema/Passos"));
    }));
}

}  // namespace

// Payment forms declared beside the program's own, each by its declaration alone (FinalizaVale,
// FinalizaBoleto, FinalizaChequePre): a voucher taken as cash, a bank slip in instalments and a
// post-dated cheque, with their own letters, captions, money-row tags and permissions. Every kind
// offers them and finishes, reports, prints, guards and cancels in them through its windows; the
// voucher goes through the kind the documents' tests declare too.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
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
#include "platform/report/PreviewDialog.h"
#include "purchasing/invoicing/FaturamentoPedidoCompra.h"
#include "reports/purchasing/RelatoriosPedidosCompras.h"
#include "reports/road/Chaves.h"
#include "reports/sales_stock/uPreparaImpressao.h"
#include "reports/sales_stock/uRelatoriosOrdensServicos.h"
#include "reports/sales_stock/uRelatoriosVendas.h"
#include "reports/service_orders/RelatoriosOrdensServicos.h"
#include "sales/FinalizaVenda.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "tests/declared_forms/Declaradas.h"
#include "tests/documents/TipoDeTeste.h"
#include "tests/reports/Previa.h"
#include "tests/reversals/Reversoes.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Gravacao.h"
#include "tests/support/PercorreTab.h"
#include "tests/support/TamanhoTela.h"

using namespace reversoes;

namespace {

using M = dominio::Modulo;

using declaradas::kBoleto;
using declaradas::kPre;
using declaradas::kVale;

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
        ASSERT_TRUE(declaradas::Declaradas());
        tipo_teste::CriaTabelas();
        // The order's finishing moment is typed, as the kinds' Tab test walks it.
        AmbOrdemServico().AMB_OrdemServico_DeixarAlterarDataHora = true;
        RegistraCabecalhoEmpresa();
        dmCabecalho = &cabecalho;
        RegistraRelatoriosVendas();
        RegistraRelatoriosOrdensServicos();
        RegistraRelatoriosPedidosCompras();
        // A clerk's profile holding every permission but the new forms'.
        db::Query::execute(
            QStringLiteral("INSERT INTO perfis (id_perfil, descricao) VALUES (2, 'CAIXA')"));
        test::GravacaoAberta t;
        const auto declarado = [](const CodigoPermissao& c) {
            return std::ranges::any_of(CodigosPermissaoDeclarados(), [&](const CodigoPermissao& d) {
                return std::string_view(d.codigo) == c.codigo;
            });
        };
        for (const CodigoPermissao& c : CodigosPermissao())
            if (!declarado(c))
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
        test::GravacaoAberta t;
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
    // Runs every list of the kind with totals per form over today; each prints the form's line,
    // worded as the kind's other forms' ("... com Vale desse Cliente: R$ 100,00") with `total`.
    // The keys of the lists that printed it. Customer 8 is put in a group and a city and the
    // newest order given a first field, so the lists of one group, city or field have it.
    QStringList totaisPorForma(Tipo t, const finalizacao::FormaPagamento& forma,
                               const QString& total) {
        using D = relatorio::Dialogo;
        db::Query::execute(QStringLiteral(
            "UPDATE OR INSERT INTO grupos_clientes (id_grupo_clientes, codigo, descricao) VALUES "
            "(1, 1, 'VAREJO') MATCHING (id_grupo_clientes)"));
        db::Query::execute(
            QStringLiteral("UPDATE clientes SET id_grupo_clientes = 1, cidade = "
                           "'LONDRINA' WHERE id_cliente = 8"));
        db::Query::execute(QStringLiteral("UPDATE ordens_servicos SET campo1 = 'FIAT'"));
        // The purchase's received lists see the newest order as received while they run; it
        // is put back as it was.
        const struct Recebido {
            explicit Recebido(bool compra) : compra(compra) {
                if (!compra) return;
                db::Query q(
                    QStringLiteral("SELECT FIRST 1 id_pedido_compra, data_entrega FROM "
                                   "pedidos_compras ORDER BY id_pedido_compra DESC"));
                q.exec();
                if (!q.next()) return;
                id = q.value(0).toInt();
                entrega = q.value(1);
                q.close();
                db::Query::execute(QStringLiteral("UPDATE pedidos_compras SET situacao = 'R', "
                                                  "data_entrega = CURRENT_DATE WHERE "
                                                  "id_pedido_compra = :id"),
                                   {{QStringLiteral("id"), id}});
            }
            ~Recebido() {
                if (id)
                    db::Query::execute(
                        QStringLiteral("UPDATE pedidos_compras SET situacao = 'A', data_entrega = "
                                       ":e WHERE id_pedido_compra = :id"),
                        {{QStringLiteral("e"), entrega}, {QStringLiteral("id"), id}});
            }
            bool compra;
            qint64 id = 0;
            db::Value entrega;
        } recebido(t == Tipo::PedidoCompra);
        relatorio::Parametros nada, cliente, vendedor, fornecedor, grupo, cidade, campo,
            clienteCampo;
        cliente.codigo = QStringLiteral("80");
        vendedor.codigo = QStringLiteral("30");
        fornecedor.codigo = QStringLiteral("50");
        grupo.chave = 1;
        grupo.textoCombo = QStringLiteral("VAREJO");
        cidade.cidade = QStringLiteral("LONDRINA");
        for (relatorio::Parametros* p : {&nada, &cliente, &campo}) p->campo = 1;
        campo.valorCampo = QStringLiteral("FIAT");
        clienteCampo = campo;
        clienteCampo.codigo = cliente.codigo;
        const struct {
            const char* rotinas;
            std::vector<std::pair<D, relatorio::Parametros>> dialogos;
        } familias[] = {
            {"TfRelatoriosVendas.",
             {{D::Datas, nada}, {D::DatasCliente, cliente}, {D::DatasVendedor, vendedor}}},
            {"TfRelatoriosOrdensServicos",
             {{D::Datas, nada},
              {D::DatasCliente, cliente},
              {D::DatasVendedor, vendedor},
              {D::DatasGrupoClientes, grupo},
              {D::DatasCidade, cidade},
              {D::DatasCampoOS, campo},
              {D::DatasClienteCampoOS, clienteCampo},
              {D::DatasNomeCampoOS, nada},
              {D::DatasClienteNomeCampoOS, cliente}}},
            {"TfRelatoriosPedidosCompras.", {{D::Datas, nada}, {D::DatasFornecedor, fornecedor}}},
        };
        const QByteArray hoje =
            QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
        const QString nome = QStringLiteral("lbTotalForma") + forma.letra;
        QStringList listas;
        for (const auto& [dialogo, p] : familias[int(t)].dialogos)
            for (const relatorio::Chave& k : relatorio::Chaves(dialogo)) {
                if (!QLatin1String(k.rotina).startsWith(QLatin1String(familias[int(t)].rotinas)))
                    continue;
                const auto r = test::roda(k.chave, hoje.constData(), hoje.constData(), dialogo, p);
                if (r.previas != 1 || test::texto(r.previa, "lbTotalFormaV").isEmpty()) continue;
                listas << QLatin1String(k.chave);
                const QString linha = test::texto(r.previa, nome.toLatin1().constData());
                EXPECT_TRUE(linha.contains(forma.total) &&
                            linha.endsWith(QStringLiteral(": ") + total))
                    << k.chave << ": " << linha.toStdString();
                // The lists grouped by a field total each group per form as well.
                if (dialogo == D::DatasNomeCampoOS || dialogo == D::DatasClienteNomeCampoOS) {
                    EXPECT_EQ(
                        test::texto(r.previa,
                                    ("mTotalCampoForma" + forma.letra).toLatin1().constData()),
                        QStringLiteral("Valor Total de Ordens de Serviços Finalizadas ") +
                            forma.total + QStringLiteral(": ") + total)
                        << k.chave;
                }
            }
        listas.sort();
        return listas;
    }
    // Every list with totals per form that a finished document of the kind is in (an invoiced
    // purchase seen as received too).
    static QStringList listasComTotais(Tipo t) {
        static const char* const chaves[][16] = {
            {"VendasFinalizadasI", "VendasFinalizadasUmClienteI", "VendasFinalizadasUmVendedorI"},
            {"OSFinalizadasDataFinalizacao", "OSFinalizadasDataFinalizacaoUmCliente",
             "OrdensServicosFinalizadasCampoData", "OrdensServicosFinalizadasCampoDataFinalizacao",
             "OrdensServicosFinalizadasCamposData",
             "OrdensServicosFinalizadasCamposDataFinalizacao", "OrdensServicosFinalizadasI",
             "OrdensServicosFinalizadasUmClienteCampoData",
             "OrdensServicosFinalizadasUmClienteCampoDataFinalizacao",
             "OrdensServicosFinalizadasUmClienteCamposData",
             "OrdensServicosFinalizadasUmClienteCamposDataFinalizacao",
             "OrdensServicosFinalizadasUmClienteI", "OrdensServicosFinalizadasUmGrupoClientesI",
             "OrdensServicosFinalizadasUmVendedorDataFinalizacaoI",
             "OrdensServicosFinalizadasUmVendedorDataI", "OrdensServicosFinalizadasUmaCidadeI"},
            {"PedidosComprasFaturadosI", "PedidosComprasFaturadosUmFornecedorI",
             "PedidosComprasRecebidosI", "PedidosComprasRecebidosUmFornecedorI"}};
        QStringList l;
        for (const char* c : chaves[int(t)])
            if (c) l << QLatin1String(c);
        l.sort();
        return l;
    }
    // The preview a printing routine shows (none: an empty one).
    report::PreparedReport previa(const std::function<void()>& imprime) {
        report::PreparedReport r;
        dialogos.onModal([&](QDialog& d) {
            auto* p = dynamic_cast<report::PreviewDialog*>(&d);
            ASSERT_NE(p, nullptr) << d.objectName().toStdString();
            r = p->report();
        });
        imprime();
        dialogos.handlers.clear();  // a refused printout leaves its handler unused
        return r;
    }
    // The reports menu's "Carnê" prompt of sales or of service orders, the code typed and
    // confirmed; the preview it showed, if any.
    report::PreparedReport carnePeloMenu(bool ordem, const QString& codigo) {
        TfPreparaImpressaoCarne venda;
        TfPreparaImpressaoCarneOS os;
        TfPreparaImpressao& p = ordem ? static_cast<TfPreparaImpressao&>(os) : venda;
        report::PreparedReport r;
        dialogos.onModal([&](QDialog&) {
            p.edCodigo->setText(codigo);
            r = previa([&] { p.btnConfirmar->click(); });
            p.btnFechar->click();
        });
        p.showModal();
        return r;
    }
    static QString impresso(const report::PreparedReport& r) {
        QStringList l;
        for (const report::PreparedPage& p : r.pages)
            for (const report::Item& i : p.items) l << i.text;
        return l.join(u'|');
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
    } casos[] = {
        {Tipo::Venda, "cbDescRP", "SELECT forma_pagamento FROM vendas", "id_venda", "C"},
        {Tipo::OrdemServicos, "edDataFinalizacao", "SELECT forma_pagamento FROM ordens_servicos",
         "id_ordem_servicos", "C"},
        {Tipo::PedidoCompra, "edDocumento", "SELECT forma_pagamento FROM pedidos_compras",
         "id_pedido_compra", "D"},
        {std::nullopt, "cbDescRP", "SELECT forma_pagamento FROM pedidos_teste", "id_pedido", "C"},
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
        if (c.tipo) {
            EXPECT_EQ(totaisPorForma(*c.tipo, vale, QStringLiteral("R$ 100,00")),
                      listasComTotais(*c.tipo));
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
            // The cash row given back is told, as the built-in cash form's.
            const QString texto = cancela(*c.tipo);
            EXPECT_TRUE(texto.endsWith(
                QStringLiteral(" com sucesso. O dinheiro foi estornado: R$ 100,00 %1.")
                    .arg(QLatin1String(c.dc) == u"C" ? QStringLiteral("saíram do caixa")
                                                     : QStringLiteral("voltaram ao caixa"))))
                << texto.toStdString();
        } else {
            test::GravacaoAberta t;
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

// The bank slip and the post-dated cheque in every kind, through the clerk's windows: each
// finishes a document (a service order with an advance of R$ 30,00 in cash) in its screen,
// which takes the down payment and the advance off once; its instalments or cheques carry the
// form's letter and tag; the lists with totals per form print its line; the receipt lists its
// rows and the booklet prints for the slip alone; the lists refuse deleting its rows apart from
// the document; and the cancellation gives every money row back.
TEST_F(FormaDeclarada, TheCreditAndChequeFormsFinishPrintGuardAndCancelInEveryKind) {
    for (const Tipo t : {Tipo::Venda, Tipo::OrdemServicos, Tipo::PedidoCompra})
        for (const F forma : {kBoleto, kPre}) {
            const finalizacao::FormaPagamento& linha = tipoDe(t).forma(forma);
            SCOPED_TRACE(linha.objeto.toStdString());
            const bool prazo = forma == kBoleto, compra = t == Tipo::PedidoCompra;
            const auto estoque = Le().at(QStringLiteral("produtos"));
            documentoAberto(t);
            const Dinheiro antes = Le();
            const bool ordem = t == Tipo::OrdemServicos;
            if (ordem) adiantamento(false);
            concede(linha.permissao);
            // The sale's cheque window is headed by the form's name.
            QStringList titulos;
            finaliza(t, forma, [&](QDialog& f) {
                for (const QLabel* l : f.findChildren<QLabel*>())
                    if (l->text().startsWith(QStringLiteral("Forma de Pagamento:")))
                        titulos << l->text();
            });
            EXPECT_EQ(titulos, t == Tipo::Venda && !prazo
                                   ? QStringList{QStringLiteral("Forma de Pagamento: Cheque Pré")}
                                   : QStringList{});
            const documento::Definicao& d = *tipoDe(t).documento;
            const QString id =
                escalar(
                    QStringLiteral("SELECT MAX(%1) FROM %2").arg(d.chave.texto(), d.tabela.texto()))
                    .toString();
            EXPECT_EQ(escalar(QStringLiteral("SELECT forma_pagamento FROM %1 WHERE %2 = %3")
                                  .arg(d.tabela.texto(), d.chave.texto(), id))
                          .toString(),
                      linha.letra);
            // R$ 100,00 less R$ 20,00 down and, for the order, its advance: in two pieces.
            const char* tabela = prazo ? (compra ? "contas_pagar" : "contas_receber")
                                       : (compra ? "cheques_emitidos" : "cheques_recebidos");
            const QString minhas =
                QStringLiteral("FROM %1 WHERE modulo = '%2' AND id_modulo = %3")
                    .arg(QLatin1String(tabela), dominio::texto(linha.modulo), id);
            EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) || ' ' || SUM(valor) ") + minhas)
                          .toString(),
                      QLatin1String(ordem ? "2 50.00" : "2 80.00"));
            EXPECT_EQ(totaisPorForma(t, linha, QStringLiteral("R$ 100,00")), listasComTotais(t));

            if (!compra) {
                // The receipt lists its instalments or cheques; the booklet is the slip's.
                const qint64 chave = id.toLongLong();
                const QString recibo = impresso(previa([&] {
                    if (ordem)
                        RelatoriosOrdensServicos().GeraComprovanteOrdemServico(
                            chave, true, true, true, true, QStringLiteral("A4"));
                    else
                        RelatoriosVendas().GeraComprovanteVendaA4A5(chave, QStringLiteral("A4"));
                }));
                const char* linhaDoRecibo = prazo ? (ordem ? "25,00" : "40,00") : "850002";
                EXPECT_TRUE(recibo.contains(QLatin1String(linhaDoRecibo))) << recibo.toStdString();
                dialogos.clear();
                const QString carne = impresso(previa([&] {
                    if (ordem)
                        RelatoriosOrdensServicos().GeraCarne(chave);
                    else
                        RelatoriosVendas().GeraCarne(chave);
                }));
                EXPECT_EQ(carne.isEmpty(), !prazo) << carne.toStdString();
                EXPECT_EQ(dialogos.texts().isEmpty(), prazo)
                    << dialogos.texts().join(u'|').toStdString();
                // So does the reports menu's booklet prompt, by the document's code.
                dialogos.clear();
                const QString pelaTela = impresso(carnePeloMenu(
                    ordem, escalar(QStringLiteral("SELECT codigo FROM %1 WHERE %2 = %3")
                                       .arg(d.tabela.texto(), d.chave.texto(), id))
                               .toString()));
                EXPECT_EQ(pelaTela, carne);
                EXPECT_EQ(
                    dialogos.texts().filter(QStringLiteral("não foi finalizada a prazo")).size(),
                    prazo ? 0 : 1)
                    << dialogos.texts().join(u'|').toStdString();
                // Its rows are deleted with the document only.
                const QString documento =
                    ordem ? QStringLiteral("ordem de serviços") : QStringLiteral("venda");
                const QString recusa =
                    prazo ? excluiParcela(int(
                                escalar(QStringLiteral("SELECT MIN(id_conta_receber) ") + minhas)
                                    .toInt()))
                          : excluiRecebido().join(u'|');
                EXPECT_TRUE(recusa.contains(documento + QStringLiteral(" de código")))
                    << recusa.toStdString();
            }

            feito = Le();
            const QString texto = cancela(t);
            EXPECT_TRUE(texto.contains(QStringLiteral("com sucesso"))) << texto.toStdString();
            Dinheiro esperado = antes;
            esperado[QStringLiteral("comissoes")] = Mantidas(
                antes.at(QStringLiteral("comissoes")), feito[QStringLiteral("comissoes")], "C");
            esperado[QStringLiteral("produtos")] = estoque;
            // Its cheques and payables stay as their history, cancelled, as the built-in
            // forms' do; unpaid receivables go.
            for (const char* historico : {"cheques_recebidos", "cheques_emitidos", "contas_pagar"})
                esperado[QLatin1String(historico)] = Mantidas(antes.at(QLatin1String(historico)),
                                                              feito[QLatin1String(historico)], "C");
            EXPECT_EQ(Diferencas(esperado, Le()), QString());
        }
}

// The sale's chooser asks a registered customer of the declared credit form as of the built-in
// one, in the same words, and stays open.
TEST_F(FormaDeclarada, TheSaleChooserRefusesTheCreditFormWithoutACustomer) {
    concede(FinalizacaoVenda().forma(kBoleto).permissao);
    for (const F forma : {F::APrazo, kBoleto}) {
        SCOPED_TRACE(FinalizacaoVenda().forma(forma).rotulo.toStdString());
        documentoAberto(Tipo::Venda);
        db::Query::execute(QStringLiteral("UPDATE vendas SET id_cliente = NULL"));
        abre(Tipo::Venda, [&](TfFormaPagamentoDocumento& escolha) {
            dialogos.clear();
            escolha.botao(forma)->click();
            EXPECT_TRUE(escolha.isVisible());
            EXPECT_EQ(dialogos.texts(),
                      QStringList{QStringLiteral("Para finalizar uma venda a prazo é necessário "
                                                 "que o cliente esteja cadastrado.")});
            escolha.btnFechar->click();
        });
    }
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM vendas WHERE situacao <> 'A'")).toInt(),
              0);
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
        test::GravacaoAberta t;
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

// The developer map's recipe for a new payment form names files that exist (a new one, a folder
// that does); every name the tests' declarations qualify is declared, and every program header
// they include is, in a file the recipe names; and it says what each kind of form takes: a
// declaration that needs a piece the map leaves out fails here. The declarations are laid out
// as the recipe says: a form's header and source each.
TEST(MapaFormaPagamento, TheRecipeNamesTheFilesTheDeclarationsUse) {
    const QString mapa = fonte(QStringLiteral("docs/ARCHITECTURE.md"));
    const qsizetype i = mapa.indexOf(QStringLiteral("\n**A new payment form**"));
    ASSERT_GE(i, 0);
    const QString receita = mapa.mid(i, mapa.indexOf(QStringLiteral("\nNo layout, list"), i) - i);
    QStringList arquivos;
    static const QRegularExpression crase(QStringLiteral("`([a-z_]+/[^`]+\\.(?:h|cpp|md))`"));
    for (const QRegularExpressionMatch& m : crase.globalMatch(receita)) {
        const QString a = m.captured(1);
        const bool novo = a.contains(u'<');
        EXPECT_TRUE(novo ? QFileInfo(qEnvironmentVariable("CORVANE_SOURCE_DIR") + u'/' +
                                     a.section(u'/', 0, -2))
                               .isDir()
                         : !fonte(a).isEmpty())
            << a.toStdString();
        if (!novo) arquivos << a;
    }
    QStringList declaracoes;
    for (const char* f : {"Vale", "Boleto", "ChequePre"})
        for (const char* ext : {".h", ".cpp"})
            declaracoes << QStringLiteral("tests/declared_forms/Finaliza") + QLatin1String(f) +
                               QLatin1String(ext);
    QString declaracao;
    for (const QString& f : declaracoes) {
        const QString texto = fonte(f);
        EXPECT_FALSE(texto.isEmpty()) << f.toStdString();
        declaracao += texto;
    }
    // The program's names (the standard library's aside), and the rows a form leaves.
    static const QRegularExpression qualificado(
        QStringLiteral("\\b(?!std::)(?:[a-z]+|F|M|Deixa)::(\\w+)"));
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
            << n.toStdString() << " is declared in no file of the map's recipe";
    }
    // What the declarations include of the program is all in the recipe: a form needs no file
    // the map leaves out.
    static const QRegularExpression inclui(QStringLiteral("#include \"([a-z_]+/[^\"]+)\\.h\""));
    for (const QString& f : declaracoes)
        for (const QRegularExpressionMatch& m : inclui.globalMatch(fonte(f))) {
            const QString base = m.captured(1);
            if (base.startsWith(QLatin1String("tests/"))) continue;
            EXPECT_TRUE(arquivos.contains(base + QStringLiteral(".h")) ||
                        arquivos.contains(base + QStringLiteral(".cpp")))
                << f.toStdString() << " includes " << base.toStdString()
                << ".h, which the map's recipe does not name";
        }
    // The three kinds of form are told apart by the recipe's table: screen, rows, reversal.
    for (const char* parte :
         {"finalizacao::TelaVista", "finalizacao::TelaPrazo", "finalizacao::TelaCheque",
          "Deixa::Parcelas", "Deixa::Cheques", "pagamento::DesfazCaixa",
          "pagamento::DesfazParcelas", "pagamento::DesfazCheques"}) {
        EXPECT_TRUE(receita.contains(QLatin1String(parte))) << parte;
        EXPECT_TRUE(declaracao.contains(QLatin1String(parte))) << parte;
    }
    // Starting up is the recipe's too, and the permission codes go through the upgrade step
    // whose own recipe names its file.
    EXPECT_TRUE(arquivos.contains(QStringLiteral("app/RegistraPrograma.cpp")));
    EXPECT_TRUE(receita.contains(QStringLiteral("(#adding-an-upgrade-step)")));
    const qsizetype passo = mapa.indexOf(QStringLiteral("\n## Adding an upgrade step"));
    ASSERT_GE(passo, 0);
    EXPECT_TRUE(mapa.mid(passo, mapa.indexOf(QStringLiteral("\n## "), passo + 1) - passo)
                    .contains(QStringLiteral("`core/schema/PassosVersao17a23.cpp`")));
}

}  // namespace

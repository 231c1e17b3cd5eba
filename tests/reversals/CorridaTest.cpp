// Two workstations undoing what touches the same rows at the same moment, each on a connection
// of its own: every pair ends within seconds with one result, the rows read back as one of the
// two orders run one after the other leaves them.
#include <QElapsedTimer>
#include <QFile>
#include <future>
#include <latch>

#include "finance/commissions/DataModuleComissoes.h"
#include "finance/payables/PagamentoContasPagar.h"
#include "finance/receivables/Recebimento.h"
#include "platform/db/Transaction.h"
#include "purchasing/orders/DataModulePedidosCompras.h"
#include "purchasing/orders/uManutPedidosCompras.h"
#include "sales/SatelitesVendas.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "service_orders/uManutOrdensServicos.h"
#include "tests/reversals/Reversoes.h"

using namespace reversoes;

namespace {

// The lists' own "Cheque Voltou", run as the list runs it; made on the test's thread, the
// writers called from the workstations' (they touch no widget).
struct Emitidos : TfManutChequesEmitidos {
    using TfManutChequesEmitidos::voltou;
};
struct Recebidos : TfManutChequesRecebidos {
    using TfManutChequesRecebidos::desfaz;
    using TfManutChequesRecebidos::voltou;
};
Emitidos* emitidos = nullptr;
Recebidos* recebidos = nullptr;

// The keys an operation works on, read once the scenario is made.
struct Chaves {
    qint64 documento = 0, outro = 0, cheque = 0, recebimento = 0, pagamento = 0, comissao = 0,
           outraComissao = 0;
    std::vector<qint64> parcelas;
};

class Corrida;
using Cenario = void (Corrida::*)(Chaves&);
// One workstation's operation: the writers its window calls, given the other's connection.
using Operacao = std::function<void(const Chaves&, db::Connection&)>;

struct Par {
    const char* nome;
    Cenario cenario;
    Operacao a, b;
};

// What one run left: each operation's result ("ok" or its refusal) and every money row.
struct Resultado {
    QString a, b;
    Dinheiro dinheiro;
    bool operator==(const Resultado&) const = default;
};

QString Texto(const Resultado& r) {
    return QStringLiteral("a: %1\nb: %2\n%3").arg(r.a, r.b, fin::Texto(r.dinheiro));
}

// The save its window makes around the writers: the writers' refusal is its result.
QString Executa(const Operacao& op, const Chaves& k, db::Connection& c) {
    try {
        db::transact(c, [&] { op(k, c); });
        return QStringLiteral("ok");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

class Corrida : public Reversoes, public testing::WithParamInterface<Par> {
protected:
    void SetUp() override {
        Reversoes::SetUp();
        AmbListas().AMB_ContasReceber_PrimeiroAcessoManut = true;
        emitidos_ = std::make_unique<Emitidos>();
        recebidos_ = std::make_unique<Recebidos>();
        emitidos = emitidos_.get();
        recebidos = recebidos_.get();
    }
    void TearDown() override {
        emitidos = nullptr;
        recebidos = nullptr;
        emitidos_.reset();
        recebidos_.reset();
        db::Connection::instance().open(banco.params());
        Reversoes::TearDown();
    }
    std::unique_ptr<Emitidos> emitidos_;
    std::unique_ptr<Recebidos> recebidos_;

public:
    // Cash sales (or service orders) of seller 3, both commissions paid by one issued cheque.
    void comissoesDeDocumentos(Chaves& k, Tipo t) {
        for (int i = 0; i < 2; ++i) {
            documentoAberto(t);
            finaliza(t, F::AVista);
        }
        pagaTodasComCheque();
        k.documento =
            escalar(t == Tipo::Venda
                        ? QStringLiteral("SELECT MAX(id_venda) FROM vendas")
                        : QStringLiteral("SELECT MAX(id_ordem_servicos) FROM ordens_servicos"))
                .toInt();
        k.cheque =
            escalar(QStringLiteral("SELECT MAX(id_cheque_emitido) FROM cheques_emitidos")).toInt();
    }
    void vendasComissaoPorCheque(Chaves& k) { comissoesDeDocumentos(k, Tipo::Venda); }
    void ordensComissaoPorCheque(Chaves& k) { comissoesDeDocumentos(k, Tipo::OrdemServicos); }

    // Two commissions of no document paid by one issued cheque.
    void comissoesPorCheque(Chaves& k) {
        pagaComissoesComCheque();
        k.cheque =
            escalar(QStringLiteral("SELECT MAX(id_cheque_emitido) FROM cheques_emitidos")).toInt();
        k.comissao = escalar(QStringLiteral("SELECT MIN(id_comissao) FROM comissoes")).toInt();
        k.outraComissao = escalar(QStringLiteral("SELECT MAX(id_comissao) FROM comissoes")).toInt();
    }

    // A sale on instalments whose first instalment a received cheque paid.
    void parcelaPagaComCheque(Chaves& k) {
        documentoAberto(Tipo::Venda);
        finaliza(Tipo::Venda, F::APrazo);
        recebe(primeiraDoDocumento(), Forma::Cheque);
        k.documento = escalar(QStringLiteral("SELECT MAX(id_venda) FROM vendas")).toInt();
        k.cheque = escalar(QStringLiteral("SELECT MAX(id_cheque_recebido) FROM cheques_recebidos"))
                       .toInt();
        k.recebimento = escalar(QStringLiteral("SELECT MAX(id_recebimento_conta_receber) FROM "
                                               "recebimentos_contas_receber"))
                            .toInt();
    }

    // Instalments 1 and 2 of customer 70 paid by one received cheque; the receipt of 1.
    void parcelasPagasComUmCheque(Chaves& k) {
        parcela(1, "75", 10);
        parcela(2, "75", 20);
        recebeVarias("R$ 150,00", Forma::Cheque);
        k.cheque = escalar(QStringLiteral("SELECT MAX(id_cheque_recebido) FROM cheques_recebidos"))
                       .toInt();
        k.recebimento = escalar(QStringLiteral("SELECT id_recebimento_conta_receber FROM "
                                               "recebimentos_contas_receber WHERE "
                                               "id_conta_receber = 1"))
                            .toInt();
    }

    // Each with its cheque cleared first: the sale's newest into the account, the instalment's
    // into the cash book; the payable's issued one.
    void vendaComChequeBaixado(Chaves& k) {
        documentoAberto(Tipo::Venda);
        finaliza(Tipo::Venda, F::Cheque);
        k.documento = escalar(QStringLiteral("SELECT MAX(id_venda) FROM vendas")).toInt();
        k.cheque = escalar(QStringLiteral("SELECT MAX(id_cheque_recebido) FROM cheques_recebidos"))
                       .toInt();
        ASSERT_EQ(baixaRecebidoHoje(true), QStringLiteral("Cheque recebido baixado com sucesso."));
    }
    void parcelaPagaComChequeBaixado(Chaves& k) {
        parcelaPagaComCheque(k);
        ASSERT_EQ(baixaRecebidoHoje(false), QStringLiteral("Cheque recebido baixado com sucesso."));
    }
    void pagamentoComChequeBaixado(Chaves& k) {
        pagamentoComCheque(k);
        ASSERT_EQ(baixaEmitido(), QStringLiteral("Cheque emitido baixado com sucesso."));
    }

    // A purchase order invoiced by issued cheques, received, its newest cheque cleared.
    void pedidoComChequeBaixado(Chaves& k) {
        documentoAberto(Tipo::PedidoCompra);
        finaliza(Tipo::PedidoCompra, F::Cheque);
        k.documento =
            escalar(QStringLiteral("SELECT MAX(id_pedido_compra) FROM pedidos_compras")).toInt();
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            TDmPedidosCompras::RecebePedidoCompra(k.documento, QDate::currentDate(),
                                                  QStringLiteral("NF1"), t.connection());
        });
        k.cheque =
            escalar(QStringLiteral("SELECT MAX(id_cheque_emitido) FROM cheques_emitidos")).toInt();
        ASSERT_EQ(baixaEmitido(), QStringLiteral("Cheque emitido baixado com sucesso."));
    }

    // A sale on two open instalments.
    void vendaAPrazo(Chaves& k) {
        documentoAberto(Tipo::Venda);
        finaliza(Tipo::Venda, F::APrazo);
        k.documento = escalar(QStringLiteral("SELECT MAX(id_venda) FROM vendas")).toInt();
        db::Query q(
            QStringLiteral("SELECT id_conta_receber FROM contas_receber WHERE "
                           "id_cliente = 8 ORDER BY 1"));
        q.exec();
        while (q.next()) k.parcelas.push_back(q.value(0).toInt());
    }

    // An open service order of one service, R$ 30,00 of it paid in advance by cheque.
    void adiantamentoPorCheque(Chaves& k) {
        adiantamentoEmCheque();
        k.documento =
            escalar(QStringLiteral("SELECT MAX(id_ordem_servicos) FROM ordens_servicos")).toInt();
        k.cheque = escalar(QStringLiteral("SELECT MAX(id_cheque_recebido) FROM cheques_recebidos"))
                       .toInt();
    }

    // A payable of R$ 150,00 paid by an issued cheque.
    void pagamentoComCheque(Chaves& k) {
        aPagar(11, "150");
        paga(11, Forma::Cheque);
        k.cheque =
            escalar(QStringLiteral("SELECT MAX(id_cheque_emitido) FROM cheques_emitidos")).toInt();
        k.pagamento = escalar(QStringLiteral("SELECT MAX(id_pagamento_conta_pagar) FROM "
                                             "pagamentos_contas_pagar"))
                          .toInt();
    }

    // A sale by cheques (R$ 20,00 down and two of R$ 40,00), the newest cheque returned.
    void vendaComChequeQueVoltou(Chaves& k) {
        documentoAberto(Tipo::Venda);
        finaliza(Tipo::Venda, F::Cheque);
        k.documento = escalar(QStringLiteral("SELECT MAX(id_venda) FROM vendas")).toInt();
        k.cheque = escalar(QStringLiteral("SELECT MAX(id_cheque_recebido) FROM cheques_recebidos"))
                       .toInt();
        db::transact(db::Connection::instance(),
                     [&](db::Transaction& t) { recebidos->voltou(k.cheque, t.connection()); });
    }

protected:
    db::ConnectionParams em(const QString& arquivo) const {
        db::ConnectionParams p = banco.params();
        p.database = banco.folder().file(arquivo);
        return p;
    }

    // The two operations one after the other on a copy of the scenario.
    Resultado emSerie(const QString& arquivo, const Par& p, const Chaves& k, bool aPrimeiro) {
        Resultado r;
        {
            db::Connection c;
            c.open(em(arquivo));
            if (aPrimeiro) {
                r.a = Executa(p.a, k, c);
                r.b = Executa(p.b, k, c);
            } else {
                r.b = Executa(p.b, k, c);
                r.a = Executa(p.a, k, c);
            }
        }
        r.dinheiro = leEm(arquivo);
        return r;
    }

    // Both at once, each on its own connection, started together; how long the slower took.
    Resultado juntos(const QString& arquivo, const Par& p, const Chaves& k, qint64& ms) {
        db::Connection ca, cb;
        ca.open(em(arquivo));
        cb.open(em(arquivo));
        std::latch largada(3);
        const auto corre = [&](const Operacao& op, db::Connection& c) {
            return std::async(std::launch::async, [&, op] {
                largada.arrive_and_wait();
                return Executa(op, k, c);
            });
        };
        auto a = corre(p.a, ca);
        auto b = corre(p.b, cb);
        QElapsedTimer relogio;
        relogio.start();
        largada.arrive_and_wait();
        Resultado r;
        r.a = a.get();
        r.b = b.get();
        ms = relogio.elapsed();
        ca.close();
        cb.close();
        r.dinheiro = leEm(arquivo);
        return r;
    }

    Dinheiro leEm(const QString& arquivo) {
        db::Connection::instance().open(em(arquivo));
        Dinheiro d = Le();
        db::Connection::instance().close();
        return d;
    }
};

TEST_P(Corrida, BothAtOnceEndInSecondsAsOneOrderWould) {
    const Par& p = GetParam();
    Chaves k;
    (this->*p.cenario)(k);
    ASSERT_FALSE(HasFatalFailure());
    // Every run starts from the scenario's own file.
    db::Connection::instance().close();
    const auto copia = [&](const QString& nome) {
        QFile::remove(banco.folder().file(nome));
        EXPECT_TRUE(QFile::copy(banco.path(), banco.folder().file(nome)));
        return nome;
    };
    const Resultado ab = emSerie(copia(QStringLiteral("ab.fdb")), p, k, true);
    const Resultado ba = emSerie(copia(QStringLiteral("ba.fdb")), p, k, false);
    // Each goes through on the scenario as made: the race is over real work.
    ASSERT_EQ(ab.a, QStringLiteral("ok"));
    ASSERT_EQ(ba.b, QStringLiteral("ok"));
    // Several starts meet at different rows.
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        qint64 ms = 0;
        const Resultado r = juntos(copia(QStringLiteral("juntos.fdb")), p, k, ms);
        EXPECT_TRUE(r == ab || r == ba) << "juntos:\n"
                                        << Texto(r).toStdString() << "\nA antes de B:\n"
                                        << Texto(ab).toStdString() << "\nB antes de A:\n"
                                        << Texto(ba).toStdString();
        // One waits for the other's rows at most the engine's lock step before it gives its own
        // back and starts again; past that, what is measured is how busy the machine is.
        EXPECT_LT(ms, 8000);
    }
}

const Operacao kVoltaEmitido = [](const Chaves& k, db::Connection& c) {
    emitidos->voltou(k.cheque, c);
};
const Operacao kVoltaRecebido = [](const Chaves& k, db::Connection& c) {
    recebidos->voltou(k.cheque, c);
};
// The received cheques list's "Cancelar".
const Operacao kCancelaRecebido = [](const Chaves& k, db::Connection& c) {
    recebidos->desfaz(k.cheque, QStringLiteral("Cancelar"), c);
};
const Operacao kCancelaVenda = [](const Chaves& k, db::Connection& c) {
    SatelitesVenda().cancela(k.documento, QStringLiteral("DESISTIU"), c);
};
const Operacao kCancelaOrdem = [](const Chaves& k, db::Connection& c) {
    SatelitesOrdemServicos().cancela(k.documento, QStringLiteral("DESISTIU"), c);
};
const Operacao kCancelaPedido = [](const Chaves& k, db::Connection& c) {
    SatelitesPedidoCompra().cancela(k.documento, QStringLiteral("DESISTIU"), c);
};
const Operacao kExcluiRecebimento = [](const Chaves& k, db::Connection& c) {
    recebimento::ExcluiRecebimento(k.recebimento, c);
};
// Contas a Pagar's "Excluir um Pagamento".
const Operacao kExcluiPagamento = [](const Chaves& k, db::Connection& c) {
    pagar::ExcluiPagamento(k.pagamento, c);
};
const Operacao kCancelaComissao = [](const Chaves& k, db::Connection& c) {
    TdmComissoes::ExcluirCancelar(k.comissao, QStringLiteral("Cancelar"), c);
};
const Operacao kCancelaOutraComissao = [](const Chaves& k, db::Connection& c) {
    TdmComissoes::ExcluirCancelar(k.outraComissao, QStringLiteral("Cancelar"), c);
};
// "Quitar (Várias Parcelas)" of the whole sale in cash.
const Operacao kQuitaVarias = [](const Chaves& k, db::Connection& c) {
    recebimento::RecebeVarias({.parcelas = k.parcelas,
                               .pago = fin::R("80"),
                               .data = QDate::currentDate(),
                               .pagamento = {}},
                              c);
};
// "Finalizar" of the order in cash, its advance as the window showed it.
const Operacao kFinalizaOrdem = [](const Chaves& k, db::Connection& c) {
    const finalizacao::Desconto nenhum{QStringLiteral("R"), {}};
    finalizacao::Complemento extra{{fin::R("50"), nenhum}, {QDate::currentDate(), QTime(9, 0)}};
    extra.adiantamento = fin::R("30");
    pagamento::GravaVista(FinalizacaoOrdemServicos(), {k.documento, {}, nenhum, {}}, c, extra);
};

// Every pair of reversals two clerks can start on the same rows.
const Par kPares[] = {
    {"ChequeEmitidoVoltaEVendaCancelada", &Corrida::vendasComissaoPorCheque, kVoltaEmitido,
     kCancelaVenda},
    {"ChequeEmitidoVoltaEOrdemCancelada", &Corrida::ordensComissaoPorCheque, kVoltaEmitido,
     kCancelaOrdem},
    {"ChequeEmitidoVoltaEPagamentoExcluido", &Corrida::pagamentoComCheque, kVoltaEmitido,
     kExcluiPagamento},
    {"ChequeRecebidoVoltaERecebimentoExcluido", &Corrida::parcelaPagaComCheque, kVoltaRecebido,
     kExcluiRecebimento},
    {"ChequeRecebidoVoltaEVendaCancelada", &Corrida::parcelaPagaComCheque, kVoltaRecebido,
     kCancelaVenda},
    {"ChequeDeVariasVoltaEUmRecebimentoExcluido", &Corrida::parcelasPagasComUmCheque,
     kVoltaRecebido, kExcluiRecebimento},
    {"ChequeBaixadoVoltaEVendaCancelada", &Corrida::vendaComChequeBaixado, kVoltaRecebido,
     kCancelaVenda},
    {"ChequeBaixadoDaParcelaVoltaEVendaCancelada", &Corrida::parcelaPagaComChequeBaixado,
     kVoltaRecebido, kCancelaVenda},
    {"ChequeDoPedidoBaixadoVoltaEPedidoCancelado", &Corrida::pedidoComChequeBaixado, kVoltaEmitido,
     kCancelaPedido},
    {"ChequeEmitidoBaixadoVoltaEPagamentoExcluido", &Corrida::pagamentoComChequeBaixado,
     kVoltaEmitido, kExcluiPagamento},
    {"ChequeQueVoltouCanceladoEVendaCancelada", &Corrida::vendaComChequeQueVoltou, kCancelaRecebido,
     kCancelaVenda},
    {"RecebimentoExcluidoEVendaCancelada", &Corrida::parcelaPagaComCheque, kExcluiRecebimento,
     kCancelaVenda},
    {"ChequeDeComissoesVoltaEComissaoCancelada", &Corrida::comissoesPorCheque, kVoltaEmitido,
     kCancelaComissao},
    {"DuasComissoesDoMesmoChequeCanceladas", &Corrida::comissoesPorCheque, kCancelaComissao,
     kCancelaOutraComissao},
    {"QuitaVariasEVendaCancelada", &Corrida::vendaAPrazo, kQuitaVarias, kCancelaVenda},
    {"ChequeDoAdiantamentoVoltaEOrdemFinalizada", &Corrida::adiantamentoPorCheque, kVoltaRecebido,
     kFinalizaOrdem},
    {"ChequeDoAdiantamentoVoltaEOrdemCancelada", &Corrida::adiantamentoPorCheque, kVoltaRecebido,
     kCancelaOrdem},
    {"OrdemFinalizadaEOrdemCancelada", &Corrida::adiantamentoPorCheque, kFinalizaOrdem,
     kCancelaOrdem},
};

INSTANTIATE_TEST_SUITE_P(Reversoes, Corrida, testing::ValuesIn(kPares),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace

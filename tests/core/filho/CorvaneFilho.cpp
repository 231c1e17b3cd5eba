// The child process of the crash and start-up tests, killed or watched from outside.
//   corvane-filho cria CAMINHO     creates a database at CAMINHO
//   corvane-filho atualiza PASTA   the start-up's version check in single-workstation mode on
//                                  PASTA/corvane.fdb (exit 0: current, 3: stopped)
//   corvane-filho transforma CAMINHO ID  turns the consignment ID of CAMINHO into a sale, one
//                                  "P" per line moved, "P commit" before the commit
//   corvane-filho orcamento CAMINHO ID   the same for the sales quote ID
//   corvane-filho orcamento-os CAMINHO ID  the same for the service-order quote ID
//   corvane-filho cancela-pedido CAMINHO ID  cancels the purchase order ID of CAMINHO, one "P"
//                                  per undo step, "P commit" before the commit
//   corvane-filho adiantamento CAMINHO ID  a cash advance of 50 with a receipt for customer 1 on
//                                  the service order ID, one "P" per row, "P commit" before it
//   corvane-filho finaliza-os CAMINHO ID  finishes the service order ID of CAMINHO by cheque,
//                                  what its advances leave in 20 equal cheques; "P inicio" in the
//                                  transaction, "P cheques" once written, "P commit" before it
//   corvane-filho finaliza-os-prazo CAMINHO ID  the same in 20 equal instalments on credit
//   corvane-filho finaliza-os-deposito CAMINHO ID  the same by one deposit on account 1
//   corvane-filho programa         the program's main routine on CORVANE_HOME; with
//                                  CORVANE_FILHO_FECHA=1 it ends once the main window is shown,
//                                  with CORVANE_FILHO_FECHA=espera once shown it prints
//                                  "P mostrada" and ends when a line comes on its input;
//                                  CORVANE_FILHO_INSTANCIA names its single-copy claim
// Prints "P <stage>" for each progress stage and "M <text>" for each message box (answered
// "OK"/"Sim"), each line flushed at once, so that the parent can kill it at a chosen stage.
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include "core/schema/ChecaVersao.h"
#include "core/schema/CriaBanco.h"
#include "core/schema/Progresso.h"
#include "core/schema/Versoes.h"
#include "core/startup/DataModuleConexao.h"
#include "core/startup/ProgramaPrincipal.h"
#include "documents/Pagamentos.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "purchasing/orders/DataModulePedidosCompras.h"
#include "sales/DataModuleOrcamentosVendas.h"
#include "sales/LinhasConsignadas.h"
#include "service_orders/DmAdiantamentos.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "service_orders/TransformaOrcamentoOS.h"
#include "shell/uPrincipal.h"
#include "tests/support/Gravacao.h"

namespace {

void linha(char tipo, const QString& texto) {
    std::printf("%c %s\n", tipo, texto.simplified().toUtf8().constData());
    std::fflush(stdout);
}

class Respostas : public ui::DialogSeam {
public:
    int message(ui::MessageKind kind, const QString&, const QString& text) override {
        linha('M', text);
        return kind == ui::MessageKind::Question ? ui::mrYes : ui::mrOk;
    }
    int execModal(QDialog& dialog) override {
        linha('D', QString::fromLatin1(dialog.metaObject()->className()));
        return QDialog::Rejected;
    }
};

struct AoMostrar : QObject {
    AoMostrar(QObject* dono, bool espera) : QObject(dono), espera_(espera) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show && !feito) {
            feito = true;
            if (!espera_) {
                QTimer::singleShot(0, [] { fecha(); });
                return false;
            }
            // The start-up the first showing runs (and the work it queues) ends before the
            // parent is told: its calls wait in loops of their own, which the timer waits out.
            auto* t = new QTimer(this);
            connect(t, &QTimer::timeout, this, [t] {
                if (QThread::currentThread()->loopLevel() != 1) return;
                t->stop();
                // The parent does what it needs (a server hung) before the window closes.
                linha('P', QStringLiteral("mostrada"));
                char c;
                while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
                }
                fecha();
            });
            t->start(200);
        }
        return false;
    }
    static void fecha() {
        ui::requestTermination();
        QCoreApplication::quit();
    }
    bool feito = false;
    bool espera_;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString modo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString alvo = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    Respostas respostas;
    ui::setDialogs(&respostas);
    schema::DefineObservadorProgresso([](const QString& etapa) { linha('P', etapa); });

    if (modo == QLatin1String("programa")) {
        const QString fecha = qEnvironmentVariable("CORVANE_FILHO_FECHA");
        const QString instancia = qEnvironmentVariable("CORVANE_FILHO_INSTANCIA");
        return ExecutaPrograma(
            argc, argv,
            [fecha] {
                auto* w = new TfPrincipal;
                if (fecha == QLatin1String("1") || fecha == QLatin1String("espera"))
                    w->installEventFilter(new AoMostrar(w, fecha == QLatin1String("espera")));
                return w;
            },
            instancia.isEmpty() ? QStringLiteral("corvane-filho-") + QString::number(::getpid())
                                : instancia);
    }

    QApplication app(argc, argv);
    int rc = 2;
    if (modo == QLatin1String("cria")) {
        try {
            schema::CriaBancoDados(alvo);
            rc = 0;
        } catch (const std::exception& e) {
            linha('E', QString::fromUtf8(e.what()));
            rc = 1;
        }
    } else if (modo == QLatin1String("transforma") || modo == QLatin1String("orcamento") ||
               modo == QLatin1String("orcamento-os") || modo == QLatin1String("cancela-pedido") ||
               modo == QLatin1String("adiantamento")) {
        try {
            db::ConnectionParams p;
            p.database = alvo;
            p.password = QStringLiteral("masterkey");
            db::Connection::instance().open(p);
            const qint64 id = QString::fromLocal8Bit(argv[3]).toLongLong();
            test::GravacaoAberta t;
            const auto aposLinha = [] { linha('P', QStringLiteral("linha")); };
            if (modo == QLatin1String("orcamento"))
                TDmOrcamentosVendas::Transforma(id, false, aposLinha);
            else if (modo == QLatin1String("orcamento-os"))
                orcamentos_os::Transforma(id, aposLinha);
            else if (modo == QLatin1String("transforma"))
                consignadas::Transforma(id, aposLinha);
            else if (modo == QLatin1String("adiantamento"))
                adiantamentos::Registra({.idOrdemServicos = id,
                                         .data = QDate(2026, 3, 11),
                                         .forma = QStringLiteral("DIN"),
                                         .valor = db::Currency::fromUnits(50),
                                         .idCliente = 1,
                                         .recibo = true},
                                        t.connection(),
                                        [] { linha('P', QStringLiteral("passo")); });
            else
                TDmPedidosCompras::CancelarExcluir(id, QStringLiteral("Cancelar"),
                                                   QStringLiteral("QUEDA"), t.connection(),
                                                   [] { linha('P', QStringLiteral("passo")); });
            linha('P', QStringLiteral("commit"));
            t.commit();
            rc = 0;
        } catch (const std::exception& e) {
            linha('E', QString::fromUtf8(e.what()));
            rc = 1;
        }
    } else if (modo == QLatin1String("finaliza-os") || modo == QLatin1String("finaliza-os-prazo") ||
               modo == QLatin1String("finaliza-os-deposito")) {
        try {
            db::ConnectionParams p;
            p.database = alvo;
            p.password = QStringLiteral("masterkey");
            db::Connection::instance().open(p);
            const qint64 id = QString::fromLocal8Bit(argv[3]).toLongLong();
            const auto soma = [id](const char* sql) {
                db::Query q(QString::fromLatin1(sql));
                q.bind(QStringLiteral("id"), id);
                return q.scalar().toCurrency();
            };
            const db::Currency produtos = soma(
                "SELECT SUM(quantidade * valor_unitario) FROM produtos_ordens_servicos WHERE "
                "id_ordem_servicos = :id");
            const db::Currency servicos = soma(
                "SELECT SUM(quantidade * valor_unitario) FROM servicos_ordens_servicos WHERE "
                "id_ordem_servicos = :id");
            const db::Currency adiantamento =
                soma("SELECT adiantamento FROM ordens_servicos WHERE id_ordem_servicos = :id");
            const db::Currency parte =
                db::Currency::div(produtos + servicos - adiantamento, db::Currency::fromUnits(20));
            pagamento::ChequePedido pedido{id, produtos, {}, {}, {}};
            pagamento::PrazoPedido prazo;
            prazo.idDocumento = id;
            prazo.total = produtos;
            prazo.valorTotalJuros = produtos + servicos - adiantamento;
            for (int k = 0; k < 20; ++k) {
                ChequeRecebido ch;
                ch.data = ch.bomPara = QDate(2026, 4, 1).addDays(k);
                ch.idBanco = 1;
                ch.valor = parte;
                pedido.cheques.push_back(ch);
                prazo.parcelas.push_back({ch.data, parte, {}, {}, 0});
            }
            const finalizacao::Complemento extra{{servicos, {}}, {QDate(2026, 3, 5), QTime(10, 0)}};
            test::GravacaoAberta t;
            linha('P', QStringLiteral("inicio"));
            if (modo == QLatin1String("finaliza-os"))
                pagamento::GravaCheque(FinalizacaoOrdemServicos(), pedido, t.connection(), extra);
            else if (modo == QLatin1String("finaliza-os-deposito"))
                pagamento::GravaDeposito(FinalizacaoOrdemServicos(),
                                         {.idDocumento = id,
                                          .total = produtos,
                                          .desconto = {},
                                          .data = QDate(2026, 3, 6),
                                          .idConta = 1,
                                          .fatura = {}},
                                         t.connection(), extra);
            else
                pagamento::GravaPrazo(FinalizacaoOrdemServicos(), prazo, t.connection(), extra);
            linha('P', QStringLiteral("cheques"));
            linha('P', QStringLiteral("commit"));
            t.commit();
            rc = 0;
        } catch (const std::exception& e) {
            linha('E', QString::fromUtf8(e.what()));
            rc = 1;
        }
    } else if (modo == QLatin1String("atualiza")) {
        sys::setProgramFolder(alvo);
        try {
            TdmConexao::instancia().Conecta(alvo, false);
            rc = schema::ChecaVersaoSistema(QLatin1String(schema::VersaoSistema), true, {}) ? 0 : 3;
        } catch (const std::exception& e) {
            linha('E', QString::fromUtf8(e.what()));
            rc = 1;
        }
    }
    db::Connection::instance().close();
    db::shutdownEngine();
    return rc;
}

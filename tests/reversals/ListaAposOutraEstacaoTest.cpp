#include <QLabel>

#include "sales/CancelamentoVenda.h"
#include "sales/uManutVendas.h"
#include "tests/reversals/Reversoes.h"
#include "tests/support/Gravacao.h"

using namespace reversoes;

namespace {

// A list left open while another workstation changes the row the clerk then acts on: the action
// goes by the row as the database now holds it, and the list shows that row and its totals.
class ListaAposOutraEstacao : public Reversoes {
protected:
    void SetUp() override {
        Reversoes::SetUp();
        outra.open(banco.params());
        parcela(1, "75", 10);
        parcela(2, "75", 20);
    }
    // The newest received cheque, as another workstation's list leaves it: returned ("Cheque
    // Voltou") or cancelled, what it paid undone with it.
    void naOutraEstacao(bool volta) {
        const qint64 id =
            escalar(QStringLiteral("SELECT MAX(id_cheque_recebido) FROM cheques_recebidos"))
                .toInt();
        test::GravacaoAberta t(outra);
        if (volta) {
            TDmChequesRecebidos::Voltou(id, outra);
        } else {
            TDmChequesRecebidos::DesfazPago(id, outra);
            TDmChequesRecebidos::ExcluirCancelarChequesRecebidos(id, QStringLiteral("Cancelar"),
                                                                 outra);
        }
        t.commit();
    }
    db::Connection outra;
};

// Shown "Quitado", reopened elsewhere as its cheque returned: "Quitar" opens the receipt instead
// of refusing it as already received, and the list shows the instalment owed again.
TEST_F(ListaAposOutraEstacao, AnInstalmentReopenedElsewhereIsReceivedFromTheList) {
    recebe(1, Forma::Cheque);
    naReceber([&](TfManutContasReceber& f) {
        db::DataSet& ds = *DmContasReceber().CdsContasReceber;
        ASSERT_TRUE(ds.locate(QStringLiteral("ID_CONTA_RECEBER"), 1));
        EXPECT_EQ(ds.field(QStringLiteral("SITUACAO")).asString(), QStringLiteral("Q"));
        EXPECT_EQ(f.lbTotalDevido->text(), QStringLiteral("R$ 75,00"));
        naOutraEstacao(true);
        dialogos.clear();
        QString aberta;
        dialogos.onModal([&](QDialog& d) {
            aberta = QString::fromLatin1(d.metaObject()->className());
            EXPECT_EQ(ds.field(QStringLiteral("SITUACAO")).asString(), QStringLiteral("A"));
            EXPECT_EQ(f.lbTotalDevido->text(), QStringLiteral("R$ 150,00"));
        });
        f.btnQuitar->click();
        EXPECT_EQ(aberta, QStringLiteral("TfDadosContasReceber"));
        EXPECT_EQ(dialogos.texts(), QStringList());
    });
}

// Shown open, cancelled elsewhere: "Baixar" is refused at once in the list's words, and the row
// and totals show the cancellation; "Cheque Voltou" likewise.
TEST_F(ListaAposOutraEstacao, AChequeCancelledElsewhereIsRefusedAsItNowIs) {
    recebe(1, Forma::Cheque);
    TfManutChequesRecebidos f;
    dialogos.onModal([&](QDialog&) {
        periodoTodo(f);
        db::DataSet& ds = TDmChequesRecebidos::CdsChequesRecebidos();
        EXPECT_EQ(f.lbAbertos->text(), QStringLiteral("R$ 75,00"));
        naOutraEstacao(false);
        const struct {
            QAbstractButton* botao;
            const char* recusa;
        } acoes[] = {
            {f.btnBaixar, "Cheque cancelado, um cheque cancelado não pode ser baixado."},
            {f.btnChequeVoltou,
             "Cheque cancelado, um cheque cancelado não pode ser colocado na siatuação "
             "\"voltou\"."},
        };
        for (const auto& [botao, recusa] : acoes) {
            SCOPED_TRACE(recusa);
            dialogos.clear();
            botao->click();
            EXPECT_EQ(dialogos.texts(), QStringList{QString::fromUtf8(recusa)});
            EXPECT_EQ(ds.field(QStringLiteral("SITUACAO")).asString(), QStringLiteral("C"));
            EXPECT_EQ(f.lbAbertos->text(), QStringLiteral("R$ 0,00"));
            EXPECT_EQ(f.lbCancelados->text(), QStringLiteral("R$ 75,00"));
        }
        dialogos.handlers.clear();  // none was asked for
    });
    f.showModal();
}

// Shown finished, cancelled elsewhere: "Cancelar" says it is cancelled already, and the totals
// count it as cancelled.
TEST_F(ListaAposOutraEstacao, ASaleCancelledElsewhereIsToldAndTotalledAsCancelled) {
    AmbVendas().AMB_Vendas_MostrarTotaisVendas = true;
    documentoAberto(Tipo::Venda);
    finaliza(Tipo::Venda, F::AVista);
    naLista(Tipo::Venda, [&](TfManutDocumento& l) {
        auto& v = dynamic_cast<TfManutVendas&>(l);
        EXPECT_EQ(v.lbFinalizadas->text(), QStringLiteral("R$ 100,00"));
        EXPECT_TRUE(vendas::CancelarExcluirVenda(
            escalar(QStringLiteral("SELECT MAX(id_venda) FROM vendas")).toInt(),
            QStringLiteral("Cancelar"), QStringLiteral("OUTRA ESTACAO")));
        dialogos.clear();
        v.btnCancelar->click();
        EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Venda já cancelada.")});
        EXPECT_EQ(v.lbFinalizadas->text(), QStringLiteral("R$ 0,00"));
        EXPECT_EQ(v.lbCanceladas->text(), QStringLiteral("R$ 100,00"));
    });
}

}  // namespace

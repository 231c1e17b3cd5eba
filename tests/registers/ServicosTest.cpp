/*
 * Drives the services register through its dialogs and its static lookups, then checks the stored
 * rows, the log entries and the message texts. The fixture stores two groups and three subgroups,
 * and the tests add the services they need. Steps inside naLista and naEntrada run while the list
 * or the entry form is open, so what follows them sees the state after it has closed. Answers and
 * modal handlers are queued before the click that meets them, because that click does not return
 * until the dialog is done.
 */
#include <gtest/gtest.h>

#include "core/ambiente/Cadastros.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/RadioButtonZk.h"
#include "registers/ReajustePrecosServicos.h"
#include "registers/Servicos.h"
#include "tests/registers/Registros.h"

using namespace test;

namespace {

const QString kComissao =
    QStringLiteral("O valor da comissão deve ser de no máximo 100%. Corrija o valor da comissão.");

// GoogleTest builds a new fixture for each test, so a filter or radio left in lista cannot reach
// the next one. The list object exists before SetUp inserts any row, so what it shows has to be
// read when it opens.
class Servicos : public RegistroTeste {
protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        // Groups go in before the subgroups that name them in the third column: FIACAO and TOMADAS
        // belong to group 1, CANOS to group 2.
        insere(QStringLiteral("INSERT INTO grupos_servicos VALUES (1, 'ELETRICA')"));
        insere(QStringLiteral("INSERT INTO grupos_servicos VALUES (2, 'HIDRAULICA')"));
        insere(QStringLiteral("INSERT INTO subgrupos_servicos VALUES (1, 'FIACAO', 1)"));
        insere(QStringLiteral("INSERT INTO subgrupos_servicos VALUES (2, 'TOMADAS', 1)"));
        insere(QStringLiteral("INSERT INTO subgrupos_servicos VALUES (3, 'CANOS', 2)"));
    }
    // The id fills %1 in three places: id, code and the 'OBS n' text. valor goes in unquoted, so
    // it must be an SQL number with a dot, such as 9.99; a quote in descricao would end the SQL
    // text early.
    void servico(int id, const char* descricao, const char* situacao, const char* valor = "10") {
        insere(QStringLiteral("INSERT INTO servicos (id_servico, codigo, descricao, valor, "
                              "comissao, ativo_inativo_bloqueado, observacoes) VALUES "
                              "(%1, %1, '%2', %3, 5, '%4', 'OBS %1')")
                   .arg(id)
                   .arg(QString::fromLatin1(descricao), QString::fromLatin1(valor),
                        QString::fromLatin1(situacao)));
    }
    QStringList itens(cadastro::ComboCadastro* cb) {
        QStringList l;
        for (int i = 0; i < cb->count(); ++i) l << cb->itemText(i);
        return l;
    }
    TfManutServicos lista;
};

}  // namespace

TEST_F(Servicos, CommissionAbove100IsRefusedAt100SavedAndNoGroupStoresNull) {
    naLista(lista, [&] {
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Inclusão de Serviços"));
            EXPECT_EQ(d.edCodigo->text(), QStringLiteral("1"));
            d.edit(QStringLiteral("descricao"))->setText(QStringLiteral("TROCA DE FIACAO"));
            d.edit(QStringLiteral("valor"))->setText(QStringLiteral("R$ 1.250,50"));
            auto* comissao = d.edit(QStringLiteral("comissao"));
            comissao->setText(QStringLiteral("150,0000 %"));
            saiDe(comissao);
            EXPECT_EQ(dialogos.lastText(), kComissao);
            // Emptied so that the next check sees the save's messages alone: the save has to
            // refuse by itself, and say so once.
            dialogos.clear();
            d.btnGravarClick();
            EXPECT_EQ(dialogos.texts(), QStringList{kComissao});
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM servicos")), 0);
            // The limit is inclusive: exactly 100 is accepted.
            comissao->setText(QStringLiteral("100,0000 %"));
            d.btnGravarClick();
            EXPECT_EQ(d.edCodigo->text(), QStringLiteral("2"));  // ready for the next one
        });
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO")),
                  QStringList{QStringLiteral("TROCA DE FIACAO")});
    });
    // Reads the columns directly: R$ 1.250,50, typed with a thousands dot and a decimal comma,
    // must come back as 1250,50, and a group that was not chosen as NULL rather than 0.
    db::Query q(
        QStringLiteral("SELECT codigo, valor, comissao, id_grupo_servicos, "
                       "id_subgrupo_servicos, ativo_inativo_bloqueado FROM servicos"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toCurrency().toString(2), QStringLiteral("1250,50"));
    EXPECT_EQ(q.value(2).toCurrency().toString(4), QStringLiteral("100,0000"));
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_TRUE(q.value(4).isNull());
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("A"));
    q.close();
    // One entry, although the save was clicked twice: the refused one logs nothing.
    EXPECT_EQ(logs(), QStringList{QStringLiteral(
                          "NOVO SERVIÇO CADASTRADO, CÓDIGO:1,  DESCRIÇÃO:TROCA DE FIACAO.")});
}

TEST_F(Servicos, LookupsForServiceOrders) {
    servico(1, "A", "A");
    servico(2, "B", "B");
    servico(3, "I", "I");
    // Only 'A' counts as active; a blocked, an inactive and a missing service give false.
    // RetornaComissao ignores the status: service 2 is blocked and still gives 5.
    EXPECT_TRUE(TDmServicos::IsServicoAtivo(1));
    EXPECT_FALSE(TDmServicos::IsServicoAtivo(2));
    EXPECT_FALSE(TDmServicos::IsServicoAtivo(3));
    EXPECT_FALSE(TDmServicos::IsServicoAtivo(99));
    EXPECT_EQ(TDmServicos::RetornaComissao(2).toString(4), QStringLiteral("5,0000"));
    // Caught by hand because the text of the exception is checked too; ADD_FAILURE reports the
    // case where nothing is thrown.
    try {
        TDmServicos::RetornaComissao(99);
        ADD_FAILURE() << "a missing service must raise";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral(
                      "Não foi possível encontrar o serviço. Modulo:DmServicos.RetornaComissao"));
    }
    EXPECT_EQ(TDmServicos::GetObservacoesServico(3), QStringLiteral("OBS 3"));
    EXPECT_EQ(TDmServicos::GetObservacoesServico(99), QString());
    ASSERT_TRUE(TDmServicos::ServicoDoCodigo(2));
    EXPECT_EQ(TDmServicos::ServicoDoCodigo(2)->Descricao, QStringLiteral("B"));
    EXPECT_FALSE(TDmServicos::ServicoDoCodigo(99));
}

TEST_F(Servicos, PickerHidesInactiveByTheSettingAndTheListKeepsItsFilter) {
    servico(1, "ALFA", "A");
    servico(2, "ALFA BLOQ", "B");
    servico(3, "BETA", "I");
    // With the setting off the picker hides the blocked service as well as the inactive one,
    // leaving ALFA of the three.
    AmbCadastros().AMB_BuscaServicos_MostrarInativos = false;
    dialogos.onModal([&](QDialog&) {
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO")),
                  QStringList{QStringLiteral("ALFA")});
        lista.edFiltro->setText(QStringLiteral("ALFA"));
        lista.btnFiltrar->click();
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO")),
                  QStringList{QStringLiteral("ALFA")});
        // The number 2 belongs to ALFA BLOQ, so the empty result shows that a filter cannot bring
        // a hidden service back.
        lista.radios[0]->setChecked(true);
        lista.edFiltro->setText(QStringLiteral("2"));
        lista.btnFiltrar->click();
        EXPECT_TRUE(listados(lista, QStringLiteral("DESCRICAO")).isEmpty());
        lista.radios[1]->setChecked(true);
        lista.edFiltro->setText(QStringLiteral("ALFA"));
        lista.btnFiltrar->click();
        lista.btnSelecionar->click();
    });
    EXPECT_EQ(lista.busca(QStringLiteral("OrdensServicos")), QStringLiteral("1"));
    naLista(lista, [&] {
        // From the menu every service is listed, and the filter text is still there.
        EXPECT_EQ(lista.edFiltro->text(), QStringLiteral("ALFA"));
        EXPECT_TRUE(lista.radios[1]->isChecked());
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO")),
                  (QStringList{QStringLiteral("ALFA"), QStringLiteral("ALFA BLOQ"),
                               QStringLiteral("BETA")}));
        // Row 1 is ALFA BLOQ, the blocked service, which the grid paints red.
        const QAbstractItemModel* m = lista.grid->model();
        EXPECT_EQ(m->index(1, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    });
}

TEST_F(Servicos, SubgroupsFollowTheChosenGroupAndTheChangeKeepsThem) {
    servico(1, "ALFA", "B");
    insere(
        QStringLiteral("UPDATE servicos SET id_grupo_servicos = 1, id_subgrupo_servicos = 2, "
                       "motivo_bloqueado = 'DEVEDOR'"));
    naLista(lista, [&] {
        naEntrada(lista.btnAlterar, [&](cadastro::TfDadosCadastro& d) {
            auto* grupo = d.combo(QStringLiteral("id_grupo_servicos"));
            auto* sub = d.combo(QStringLiteral("id_subgrupo_servicos"));
            ASSERT_TRUE(d.botaoNovo(QStringLiteral("id_grupo_servicos")));
            ASSERT_TRUE(d.botaoNovo(QStringLiteral("id_subgrupo_servicos")));
            EXPECT_EQ(sub->currentKey(), 2);
            EXPECT_EQ(itens(sub), (QStringList{QString(), QStringLiteral("FIACAO"),
                                               QStringLiteral("TOMADAS")}));
            EXPECT_TRUE(d.edit(QStringLiteral("motivo_bloqueado"))->isVisibleTo(&d));
            EXPECT_FALSE(d.edit(QStringLiteral("motivo_inatividade"))->isVisibleTo(&d));
            Q_EMIT grupo->exited();  // left unchanged: the subgroup stays
            EXPECT_EQ(sub->currentKey(), 2);
            // The subgroups are checked after the group's exit signal, emitted here without moving
            // the focus. Group 2 has CANOS alone, so the old subgroup 2 is no longer on offer.
            grupo->setCurrentKey(2);
            Q_EMIT grupo->exited();
            EXPECT_EQ(itens(sub), (QStringList{QString(), QStringLiteral("CANOS")}));
            sub->setCurrentKey(3);
            d.btnGravarClick();
        });
    });
    // conta returns the number the query selects, so it can read a column of the single row as
    // well as a count.
    EXPECT_EQ(conta(QStringLiteral("SELECT id_subgrupo_servicos FROM servicos")), 3);
    EXPECT_EQ(logs(), QStringList{QStringLiteral("SERVIÇO CÓDIGO 1 ALTERADO.")});
}

TEST_F(Servicos, PriceAdjustmentFromTheListReloadsThePrices) {
    servico(1, "ALFA", "A", "9.99");
    naLista(lista, [&] {
        // One Yes is queued for the way into the adjustment form, and two more inside it before
        // its confirm button.
        dialogos.answer(ui::mrYes);
        dialogos.onModal([&](QDialog& f) {
            auto& r = static_cast<TfReajustePrecosServicos&>(f);
            EXPECT_EQ(r.windowTitle(), QStringLiteral("Reajuste de Preços de Serviços"));
            r.edPorcentagem->setText(QStringLiteral("15,0000 %"));
            dialogos.answer(ui::mrYes);
            dialogos.answer(ui::mrYes);
            r.btnConfirmar->click();
        });
        lista.btnReajustar->click();
        // 9,99 raised by 15% is 11,4885, which is 11,49 at two places. It is read from the dataset
        // of the list still open, so the list must have reloaded.
        EXPECT_EQ(
            lista.grid->dataSet()->field(QStringLiteral("VALOR")).value().toCurrency().toString(2),
            QStringLiteral("11,49"));
    });
}

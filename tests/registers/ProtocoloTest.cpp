/*
 * Drives the register forms and the save routine against a test database, checking what comes back
 * to a calling form and what ends up in the tables. A caller passes its key to the list's search
 * or to the entry form's outside registration, and only keys listed in the definition get a code
 * back. The forms open modally, so each test queues its user actions with `dialogos.onModal`
 * before the call that opens the dialog. The concurrency tests skip the forms and call
 * `cadastro::Grava` directly on separate connections.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <future>

#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "registers/Bancos.h"
#include "registers/GruposClientes.h"
#include "registers/TiposDocumentos.h"
#include "tests/registers/Registros.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"

using namespace test;
using cadastro::ModoEntrada;

namespace {

// The bank register as a register with callers would declare it.
cadastro::Definicao comChamadores() {
    cadastro::Definicao d = DefinicaoBancos();
    // The two lists differ on purpose: DadosTeste may both search and register, while ManutTeste
    // may only search, so one definition covers a key accepted by one path and refused by the
    // other.
    d.chavesBusca = {QStringLiteral("DadosTeste"), QStringLiteral("ManutTeste")};
    d.chavesNovoFora = {QStringLiteral("DadosTeste")};
    return d;
}

// A caller form's side of the protocol: its code edit and the two buttons' work.
struct Chamador {
    TEditZk edCodigo;
    void btnBuscaClick(cadastro::TfManutCadastro& lista, const QString& chave) {
        // An empty result leaves the edit as it was, so a cancelled search keeps the caller's
        // previous code.
        if (auto codigo = lista.busca(chave)) edCodigo.setText(*codigo);
    }
    void btnNovoClick(cadastro::TfDadosCadastro& entrada, const QString& chave) {
        // The callback holds `this`, so the caller must outlive the entry form's use of it. Each
        // call overwrites the edit, which is why the last code delivered is the one that remains.
        entrada.novoFora(chave, [this](const QString& codigo) { edCodigo.setText(codigo); });
    }
};

class Protocolo : public RegistroTeste {
protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        // The tests' numbers depend on these two rows: with 341 as the highest code, the next ones
        // handed out are 342, 343 and so on.
        insere(
            QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 104, 'CAIXA')"));
        insere(
            QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES (2, 341, 'ITAU')"));
    }
    // Must stay above `entrada` and `lista`, since members are initialised in declaration order
    // and both forms are built from it.
    cadastro::Definicao def = comChamadores();
    db::DataSet linhas;
    cadastro::TfDadosCadastro* entrada = new cadastro::TfDadosCadastro(def);
    cadastro::TfManutCadastro lista{def, &linhas, entrada};
    Chamador chamador;
};

}  // namespace

TEST_F(Protocolo, PickerHandsBackTheChosenCodeOnlyToAKnownCaller) {
    chamador.edCodigo.setText(QStringLiteral("1"));
    const auto escolhe = [&](const QString& nome) {
        // `nome` is captured by copy because the handler runs after `escolhe` has returned, when
        // the temporary string passed to it is gone.
        dialogos.onModal([&, nome](QDialog&) {
            EXPECT_TRUE(lista.btnSelecionar->isVisible());
            EXPECT_FALSE(lista.btnNovo->isVisible());
            ASSERT_TRUE(linhas.locate(QStringLiteral("NOME"), nome));
            lista.btnSelecionar->click();
        });
    };
    escolhe(QStringLiteral("ITAU"));
    chamador.btnBuscaClick(lista, QStringLiteral("DadosTeste"));
    EXPECT_EQ(chamador.edCodigo.text(), QStringLiteral("341"));

    // CAIXA has code 104, so an edit still showing 341 proves that the pick did not reach the
    // caller.
    escolhe(QStringLiteral("CAIXA"));
    chamador.btnBuscaClick(lista, QStringLiteral("OutroChamador"));  // unknown key
    EXPECT_EQ(chamador.edCodigo.text(), QStringLiteral("341"));

    dialogos.onModal([&](QDialog&) { QTest::keyClick(lista.edFiltro, Qt::Key_Escape); });
    chamador.btnBuscaClick(lista, QStringLiteral("ManutTeste"));
    EXPECT_EQ(chamador.edCodigo.text(), QStringLiteral("341"));

    // With no rows left there is nothing to select, and the button must not hand back an empty or
    // stale code.
    insere(QStringLiteral("DELETE FROM bancos"));
    dialogos.onModal([&](QDialog&) { lista.btnSelecionar->click(); });
    chamador.btnBuscaClick(lista, QStringLiteral("ManutTeste"));
    EXPECT_EQ(chamador.edCodigo.text(), QStringLiteral("341"));

    // The menu's showing afterwards is the normal list again.
    dialogos.onModal([&](QDialog&) {
        EXPECT_FALSE(lista.btnSelecionar->isVisible());
        EXPECT_TRUE(lista.btnNovo->isVisible());
    });
    lista.abre();
}

TEST_F(Protocolo, NewRecordsFromOutsideLeaveTheLastCodeInTheCaller) {
    // One opening of the form takes three saves in a row: the codes run 342, 343, 344, and the
    // caller ends with 344. The table goes from 2 rows to 5.
    dialogos.onModal([&](QDialog&) {
        for (const char* nome : {"INTER", "NUBANK", "SAFRA"}) {
            entrada->edit(QStringLiteral("nome"))->setText(QLatin1String(nome));
            entrada->btnGravarClick();
        }
    });
    chamador.btnNovoClick(*entrada, QStringLiteral("DadosTeste"));
    EXPECT_EQ(chamador.edCodigo.text(), QStringLiteral("344"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM bancos")), 5);

    // Emptied first, so that any code delivered by the next call would show.
    chamador.edCodigo.clear();
    dialogos.onModal([&](QDialog&) {
        entrada->edit(QStringLiteral("nome"))->setText(QStringLiteral("BMG"));
        entrada->btnGravarClick();
    });
    chamador.btnNovoClick(*entrada, QStringLiteral("ManutTeste"));  // not a new-record key
    EXPECT_TRUE(chamador.edCodigo.text().isEmpty());

    // DadosTeste was accepted above, so the refusal here can come only from the missing
    // permission.
    semPermissoes();
    chamador.btnNovoClick(*entrada, QStringLiteral("DadosTeste"));
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Sem permissão para entrar nesse módulo."));
}

TEST_F(Protocolo, RefusingPolicyWritesNothingAndSaysWhy) {
    // The form was already built by the fixture, so this test also relies on it seeing a policy
    // changed afterwards. Code 341 belongs to ITAU, which makes the save collide.
    def.codigo->aoGravar = cadastro::CodigoEmUso::Recusa;
    dialogos.onModal([&](QDialog&) {
        entrada->edCodigo->setText(QStringLiteral("341"));
        entrada->edit(QStringLiteral("nome"))->setText(QStringLiteral("OUTRO"));
        entrada->btnGravarClick();
        // A refused save keeps the form open, leaving the typed data there to be corrected.
        EXPECT_TRUE(entrada->isVisible());
    });
    entrada->abre(ModoEntrada::Novo);
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("O código digitado pertence a outro banco já cadastrado, tente outro "
                             "código."));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM bancos")), 2);
}

namespace {

// Two workstations save the same proposed code at the same moment: the second waits for the
// first, then sees its code taken and applies the register's policy.
void doisAoMesmoTempo(const SchemaDatabase& banco, const cadastro::Definicao& def,
                      cadastro::Registro primeiro, cadastro::Registro segundo,
                      cadastro::Gravado& g1, cadastro::Gravado& g2) {
    // The monitor needs its own connection because `outra` is busy in the second thread, waiting
    // on the lock.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    test::GravacaoAberta t1;
    g1 = cadastro::Grava(def, primeiro, ModoEntrada::Novo, 0, t1.connection());
    // `std::launch::async` forces a real thread. A deferred task would start only at `get()`,
    // after the commit, and the two saves would never overlap.
    auto estacao2 = std::async(std::launch::async, [&] {
        return db::transact(
            outra, [&] { return cadastro::Grava(def, segundo, ModoEntrada::Novo, 0, outra); });
    });
    // Committing before the second save is blocked would turn the race into two saves in sequence.
    // This is an EXPECT because an early return would destroy `estacao2` first, and its destructor
    // waits for a thread that may itself be waiting for `t1`.
    EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
    t1.commit();
    g2 = estacao2.get();
}

}  // namespace

TEST_F(Protocolo, TwoWorkstationsNeverStoreOneCodeTwice) {
    cadastro::Gravado g1, g2;
    const cadastro::Registro a{{QStringLiteral("CODIGO"), qint64(342)},
                               {QStringLiteral("NOME"), QStringLiteral("A")}};
    const cadastro::Registro b{{QStringLiteral("CODIGO"), qint64(342)},
                               {QStringLiteral("NOME"), QStringLiteral("B")}};
    doisAoMesmoTempo(banco, DefinicaoBancos(), a, b, g1, g2);
    EXPECT_FALSE(g1.codigoDigitado);
    // `codigoDigitado` is filled only when the stored code differs from the requested one: it
    // keeps 342 while B is stored under 343. The distinct codes are then 104, 341, 342 and 343.
    ASSERT_TRUE(g2.codigoDigitado);
    EXPECT_EQ(*g2.codigoDigitado, 342);
    EXPECT_NE(g1.id, g2.id);
    EXPECT_EQ(conta(QStringLiteral("SELECT codigo FROM bancos WHERE nome = 'B'")), 343);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(DISTINCT codigo) FROM bancos")), 4);
}

TEST_F(Protocolo, TwoWorkstationsNeverTakeOneKeyTwice) {
    cadastro::Gravado g1, g2;
    const cadastro::Registro a{{QStringLiteral("DESCRICAO"), QStringLiteral("A")}};
    const cadastro::Registro b{{QStringLiteral("DESCRICAO"), QStringLiteral("B")}};
    doisAoMesmoTempo(banco, DefinicaoTiposDocumentos(), a, b, g1, g2);
    // The table starts empty, so two saves that did not wait for each other could both arrive at
    // key 1.
    EXPECT_EQ(g1.id, 1);
    EXPECT_EQ(g2.id, 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM tipos_documentos")), 2);
}

namespace {

// A register whose records point at a customer group chosen in a drop-down list.
cadastro::Definicao comGrupo(TfDadosGruposClientes& grupos) {
    cadastro::Definicao d = DefinicaoTiposDocumentos();
    d.tabela = "clientes";
    d.chave = "id_cliente";
    // The list's action keeps a reference to `grupos`, so that form must outlive the definition
    // and any form built from it.
    d.campos = {{.coluna = "nome", .rotulo = QStringLiteral("Nome")},
                {.coluna = "id_grupo_clientes",
                 .rotulo = QStringLiteral("Grupo"),
                 .lista = cadastro::Lista{
                     "grupos_clientes", "id_grupo_clientes", "descricao", 0,
                     [&grupos] { grupos.novoFora(QStringLiteral("DadosClientes")); }}}};
    d.campos[0].perguntaRepetido.clear();
    return d;
}

}  // namespace

TEST_F(Protocolo, ListFieldStoresNoneAsNullAndF7RegistersANewChoice) {
    insere(QStringLiteral(
        "INSERT INTO grupos_clientes (id_grupo_clientes, descricao) VALUES (5, 'ATACADO')"));
    TfDadosGruposClientes grupos;
    const cadastro::Definicao d = comGrupo(grupos);
    cadastro::TfDadosCadastro clientes(d);
    dialogos.onModal([&](QDialog&) {
        cadastro::ComboCadastro* cb = clientes.combo(QStringLiteral("id_grupo_clientes"));
        ASSERT_NE(cb, nullptr);
        // The two entries are the "none" choice, with key 0, and ATACADO.
        EXPECT_EQ(cb->count(), 2);
        EXPECT_EQ(cb->currentKey(), 0);
        clientes.edit(QStringLiteral("nome"))->setText(QStringLiteral("SEM GRUPO"));
        clientes.btnGravarClick();

        // Queued inside the outer handler because F7 opens the groups form on top of the clients
        // form, and the key press returns only once that second dialog has closed.
        dialogos.onModal([&](QDialog&) {
            grupos.edit(QStringLiteral("descricao"))->setText(QStringLiteral("VAREJO"));
            grupos.btnGravarClick();
        });
        QTest::keyClick(cb, Qt::Key_F7);
        EXPECT_EQ(cb->count(), 3);
        EXPECT_EQ(cb->currentIndex(), 0) << "the user chooses the new group himself";
        // Selects by key, not by position: the new group's key is 6, following ATACADO's 5,
        // although the list has just three entries.
        cb->setCurrentKey(6);
        clientes.edit(QStringLiteral("nome"))->setText(QStringLiteral("COM GRUPO"));
        clientes.btnGravarClick();
    });
    clientes.abre(ModoEntrada::Novo);
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM clientes WHERE id_grupo_clientes IS NULL")), 1);
    EXPECT_EQ(
        conta(QStringLiteral("SELECT id_grupo_clientes FROM clientes WHERE nome = 'COM GRUPO'")),
        6);

    dialogos.onModal([&](QDialog&) {
        EXPECT_EQ(clientes.combo(QStringLiteral("id_grupo_clientes"))->currentKey(), 6);
        EXPECT_FALSE(clientes.combo(QStringLiteral("id_grupo_clientes"))->isEnabled());
        EXPECT_FALSE(clientes.btnGravar->isVisible());
    });
    // COM GRUPO was the second client saved, hence key 2. Consulting shows its stored group but
    // allows neither changing nor saving it.
    clientes.abre(ModoEntrada::Consultar, 2);
}

// The save's lock marker is a `controle` row whose name column holds 31 characters; a register
// of a long-named table still saves, twice, under one marker.
TEST_F(Protocolo, ALongTableNameStillSavesUnderOneMarker) {
    cadastro::Definicao d = DefinicaoTiposDocumentos();
    // This name has 29 characters, so with the `TRAVA_` prefix the marker would need 35, more than
    // the column's 31.
    d.tabela = "adiantamentos_ordens_servicos";
    d.chave = "id_adiantamento_ordem_servicos";
    d.campos = {{.coluna = "forma_recebimento", .rotulo = QStringLiteral("Forma"), .tamanho = 3}};
    for (const char* forma : {"DIN", "CHE"}) {
        cadastro::Registro r{{QStringLiteral("FORMA_RECEBIMENTO"), QString::fromLatin1(forma)}};
        // Each save commits in its own transaction, so the second one meets the marker the first
        // left behind.
        test::GravacaoAberta t;
        EXPECT_NO_THROW(cadastro::Grava(d, r, ModoEntrada::Novo, 0, t.connection())) << forma;
        t.commit();
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM adiantamentos_ordens_servicos")), 2);
    // Matching by prefix avoids fixing how the name is shortened, and would still count a second,
    // differently shortened marker.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM controle WHERE campo STARTING WITH "
                                   "'TRAVA_ADIANTAMENTOS'")),
              1);
}

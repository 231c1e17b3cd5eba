// The settings screens and the fixed-note editors on the real engine, driven headless.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "core/Ambiente.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/MemoZk.h"
#include "platform/db/Query.h"
#include "platform/sys/IniFile.h"
#include "settings/TelasConfiguracoes.h"
#include "settings/uAlteraObservacaoFixa.h"
#include "settings/uConfigOrdensServicos.h"
#include "settings/uConfiguracoesCadastros.h"
#include "settings/uConfiguracoesContas.h"
#include "settings/uConfiguracoesEstacao.h"
#include "settings/uConfiguracoesOrcamentosOS.h"
#include "settings/uConfiguracoesOrcamentosVendas.h"
#include "settings/uConfiguracoesVendas.h"
#include "settings/uConfiguracoesVendasConsignadas.h"
#include "shell/DmConfiguracoes.h"
#include "shell/MenuPrincipal.h"
#include "shell/RegistroTelas.h"
#include "tests/settings/Foco.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/QtPrint.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using configuracoes::TelaConfiguracoes;
using db::Currency;
using db::Query;

namespace {

using Fabrica = std::function<std::unique_ptr<TelaConfiguracoes>()>;

// Turns a screen type into a callable, so one table of cases can hold screens of different
// classes. Listing a case builds no widget: the constructor runs when the test calls cria(), and
// the unique_ptr it returns makes the caller the owner.
template <class T>
Fabrica fabrica() {
    return [] { return std::make_unique<T>(); };
}

// Puts table and column names straight into the SQL text, because identifiers cannot be bound as
// parameters; pass names known to the test, never input. There is no WHERE or ORDER BY, so the
// answer is well defined only for a table with a single row.
db::Value coluna(const QString& tabela, const QString& nome) {
    Query q(QStringLiteral("SELECT ") + nome + QStringLiteral(" FROM ") + tabela);
    return q.scalar();
}

// The search is an exact match on the upper-cased text: "Alterou as configurações de vendas." is
// looked up as "ALTEROU AS CONFIGURAÇÕES DE VENDAS.". It counts the whole table, so the number
// grows with each save inside one test.
int logs(const QString& texto) {
    Query q(QStringLiteral("SELECT COUNT(*) FROM log_usuarios WHERE descricao = :d"));
    q.bind(QStringLiteral("d"), texto.toUpper());
    return int(q.scalar().toInt());
}

// gtest builds a new fixture object for each test, so the database and the recorded dialogs start
// fresh each time. The settings cache does not: it is reached through free functions such as AMB()
// and outlives the fixture, which is why it is reset on the way in and on the way out.
class Telas : public ::testing::Test {
protected:
    // The login flag is stored before carrega() so that the load works from the changed row; in
    // the other order the cache and the table would start out different.
    void SetUp() override {
        test::ReiniciaAmbiente();
        Query::execute(QStringLiteral("UPDATE configuracoes SET login = 'S'"));
        carrega();
    }
    // Keeps a cache filled from this test's database from reaching the next test in the same
    // process.
    void TearDown() override { test::ReiniciaAmbiente(); }

    // The start-up load, with a user logged in so the log lines are written.
    static void carrega() {
        // The reset comes first so that a value left from before cannot stand in for one the load
        // failed to read. The round-trip test depends on this when it compares a saved cache with
        // a fresh load.
        test::ReiniciaAmbiente();
        CarregaConfiguracoesAmbiente();
        // Set after the reset and the load so that neither can replace it.
        AmbSessao().AMB_IdUsuario = 1;
    }
    // The workstation's file stands in the test database's own folder. The helpers below all take
    // the path from here, so they read and write the same file.
    QString caminhoIni() const { return banco.folder().file(QStringLiteral("configimp.INI")); }
    // Opens the file anew for each read, so a check sees what a screen has stored and not a value
    // kept from an earlier call.
    QString ini(const char* secao, const char* chave) const {
        return sys::IniFile(caminhoIni())
            .readString(QLatin1StringView(secao), QLatin1StringView(chave));
    }
    // Writes past the screens, so a test can plant a code that no list would offer. A screen reads
    // the file when it is shown, so call this before reabre().
    void gravaIni(const char* secao, const char* chave, const QString& valor) const {
        sys::IniFile(caminhoIni())
            .writeString(QLatin1StringView(secao), QLatin1StringView(chave), valor);
    }
    // A file that cannot be opened gives an empty array, the same as an empty file. Comparing the
    // result before and after an action therefore also catches a file that the action created with
    // content.
    QByteArray bytesIni() const {
        QFile f(caminhoIni());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Loading happens on showing, and show() on a widget that is already visible brings no new
    // show event, so the hide has to come first. The object stays the same: whatever the load does
    // not overwrite is still there afterwards.
    static void reabre(TelaConfiguracoes& f) {
        f.hide();
        f.show();
    }
    // A trigger that makes every UPDATE of the table fail, as a broken link or a lock would.
    static void falhaAoAtualizar(const QString& tabela) {
        // The exception and the trigger have fixed names, so this can run once per database; a
        // second call would stop at CREATE EXCEPTION because the name is taken.
        Query::execute(QStringLiteral("CREATE EXCEPTION e_teste_falha 'falha forçada'"));
        // Only updates of this table fail. Reads still work, so a screen can open and show its
        // values, and so do writes to other tables, such as the log line that must then be rolled
        // back. A row trigger fires per row, so the table must hold one.
        Query::execute(QStringLiteral("CREATE TRIGGER t_teste_falha FOR ") + tabela +
                       QStringLiteral(" BEFORE UPDATE AS BEGIN EXCEPTION e_teste_falha; END"));
    }

    // Declared before dialogos, so it is built first and destroyed last; both exist before SetUp
    // and outlive TearDown.
    test::SchemaDatabase banco;
    // Answers for the user: it records the text of the messages, read back with lastText() or
    // shown, and runs the handler given to onModal() when a modal dialog opens.
    test::ScriptedDialogs dialogos;
};

}  // namespace

// Every list, edit and lookup of each screen comes back as it was saved, and the screens whose
// area is cached leave the cache equal to a fresh load of what was stored.
TEST_F(Telas, EveryScreenRoundTripsItsControlsAndRefreshesItsCache) {
    // The success text is compared word for word, so each row carries its own screen's wording.
    // The cases share one database and run in this order, and what they saved is still there for
    // the checks after the loop.
    struct Caso {
        const char* nome;
        Fabrica cria;
        const char* sucesso;
    } casos[] = {
        {"ordens", fabrica<TfConfigOrdensServicos>(), "Configurações gravadas com sucesso."},
        {"vendas", fabrica<TfConfiguracoesVendas>(), "Configurações alteradas com sucesso."},
        {"consignadas", fabrica<TfConfiguracoesVendasConsignadas>(),
         "Configurações gravadas com sucesso."},
        {"orcamentos os", fabrica<TfConfiguracoesOrcamentosOS>(),
         "Configurações gravadas com sucesso."},
        {"orcamentos vendas", fabrica<TfConfiguracoesOrcamentosVendas>(),
         "Configurações gravadas com sucesso."},
        {"receber", fabrica<TfConfiguracoesContasReceber>(), "Configurações gravadas com sucesso."},
        {"pagar", fabrica<TfConfiguracoesContasPagar>(), "Configurações gravadas com sucesso."},
        {"clientes", fabrica<TfConfiguracoesClientes>(), "Configurações gravadas com sucesso."},
        {"fornecedores", fabrica<TfConfiguracoesFornecedores>(),
         "Configurações gravadas com sucesso."},
        {"busca produtos", fabrica<TfConfiguracoesBuscaProdutos>(),
         "Configurações gravadas com sucesso."},
        {"busca servicos", fabrica<TfConfiguracoesBuscaServicos>(),
         "Configurações gravadas com sucesso."},
        {"casas decimais", fabrica<TfConfiguracoesCasasDecimais>(),
         "Configurações gravadas com sucesso. Para que as alterações surtam efeito é necessário "
         "reiniciar o sistema."},
        {"estoque", fabrica<TfConfiguracoesMovEstoque>(), "Configurações gravadas com sucesso."},
        {"comissoes", fabrica<TfConfiguracoesComissoes>(), "Configurações alterada com sucesso."},
        {"pedidos", fabrica<TfConfiguracoesPedidosCompras>(),
         "Configurações gravadas com sucesso."},
        {"recibos", fabrica<TfConfiguracoesRecibos>(), "Configurações gravadas com sucesso."},
        {"impressora", fabrica<TfConfiguracoesImpressora>(), "Configurações gravadas com sucesso."},
        {"inicializacao", fabrica<TfConfiguracoesInicializacao>(),
         "Configurações gravadas com sucesso."},
    };
    // Decimal places take only their own digits.
    const QHash<QString, QString> valores = {
        {QStringLiteral("edProdutoPrecoCusto"), QStringLiteral("3")},
        {QStringLiteral("edProdutoQuantidade"), QStringLiteral("3")},
        {QStringLiteral("edServicoQuantidade"), QStringLiteral("1")}};
    // Inserted before any screen opens, because a lookup can only be set to a key it has loaded;
    // key 4 is chosen below wherever cbTiposDocumentos exists.
    Query::execute(QStringLiteral(
        "INSERT INTO tipos_documentos (id_tipo_documento, descricao) VALUES (4, 'BOLETO')"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new screen for each case, destroyed at the end of the iteration, so no controls are
        // carried from one case to the next.
        auto f = c.cria();
        f->show();
        test::fotografa(*f, QStringLiteral("configuracoes_") + QString::fromUtf8(c.nome));
        // Lists on their next-to-last entry (SIM of a yes/no list), edits on 7 or 12,34%.
        QHash<QString, QString> escolhido;
        for (TComboBoxZk* cb : f->findChildren<TComboBoxZk*>()) {
            // With the two entries of a yes/no list this is index 0, SIM; with five paper sizes it
            // is index 3, the 48-column one. A list needs two entries or more, since one entry
            // would give -1, no selection.
            cb->setCurrentIndex(cb->count() - 2);
            escolhido.insert(cb->objectName(), cb->currentText());
        }
        for (TEditZk* e : f->findChildren<TEditZk*>()) {
            // Pads the figure to the edit's own number of decimal places: 2 places give "12,34%",
            // 4 give "12,3400%". The value is computed for plain edits too, where a negative count
            // simply makes an empty QString and the result goes unused.
            const QString porcentagem =
                QStringLiteral("12,34") + QString(e->CasaDecimal() - 2, u'0') + u'%';
            // setText() sends no key events and moves no focus, unlike digita(), so the values
            // arrive without the typing and leaving rules.
            e->setText(e->Porcentagem() ? porcentagem
                                        : valores.value(e->objectName(), QStringLiteral("7")));
            // The text is read back from the control, so the later comparison is with what the
            // edit really held when it was saved.
            escolhido.insert(e->objectName(), e->text());
        }
        QHash<QString, bool> marcado;
        for (QCheckBox* m : f->findChildren<QCheckBox*>()) {
            // Flipped, not set to a fixed state, so the saved value is sure to differ from the one
            // loaded.
            m->setChecked(!m->isChecked());
            marcado.insert(m->objectName(), m->isChecked());
        }
        // Chosen by key and not by position, since the position depends on the rows loaded.
        // Screens without this lookup pass through unchanged.
        for (auto* cb : f->findChildren<cadastro::ComboCadastro*>())
            if (cb->objectName() == u"cbTiposDocumentos") cb->setCurrentKey(4);
        // Saving leaves the screen open, as checked below, which lets the same object be wiped and
        // shown again.
        f->gravar();
        EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(c.sucesso));
        EXPECT_TRUE(f->isVisible());

        // A fresh showing reads the stored row and file back into every control.
        for (TComboBoxZk* cb : f->findChildren<TComboBoxZk*>()) cb->setCurrentIndex(0);
        // Emptied so that text merely left in the edit cannot pass for text read back from the
        // store.
        for (TEditZk* e : f->findChildren<TEditZk*>()) e->clear();
        // Back to the state before the save, so a box the load forgets to set shows up as a
        // mismatch.
        for (QCheckBox* m : f->findChildren<QCheckBox*>()) m->setChecked(!m->isChecked());
        reabre(*f);
        for (TComboBoxZk* cb : f->findChildren<TComboBoxZk*>())
            EXPECT_EQ(cb->currentText(), escolhido.value(cb->objectName()))
                << cb->objectName().toStdString();
        // (the service-order quote screen shows its percentages without the sign until left)
        for (TEditZk* e : f->findChildren<TEditZk*>())
            EXPECT_EQ(e->text().remove(u'%'), escolhido.value(e->objectName()).remove(u'%'))
                << e->objectName().toStdString();
        for (auto* cb : f->findChildren<cadastro::ComboCadastro*>())
            if (cb->objectName() == u"cbTiposDocumentos") {
                EXPECT_EQ(cb->currentKey(), 4);
            }
        for (QCheckBox* m : f->findChildren<QCheckBox*>())
            EXPECT_EQ(m->isChecked(), marcado.value(m->objectName()))
                << m->objectName().toStdString();

        // A copy, not a reference: carrega() resets and refills the cache itself, and a reference
        // would end up compared with itself. The copy holds what the save left in the cache, and
        // the reload holds what the stores say.
        const Ambiente salvo = AMB();
        carrega();
        EXPECT_TRUE(salvo == AMB()) << "the cache differs from a fresh load";
    }
    // What reached the cache and the stores, spot-checked.
    EXPECT_EQ(AmbOrdemServico().AMB_OrdemServico_Dias, 7);
    EXPECT_EQ(AmbOrdemServico().AMB_OrdemServico_Copias, 7);
    // The list stood on SIM, its next-to-last entry, and reaches the cache as a bool.
    EXPECT_TRUE(AmbOrdemServico().AMB_OrdemServico_ImprimirDiretoImpressora);
    EXPECT_EQ(AmbOrdemServico().AMB_OrdemServico_DescontoMaximoS,
              Currency::parse(u"12,34").value());
    // Text fields got the default "7" as well, so a caption holds the figure as a string.
    EXPECT_EQ(AmbOrdemServico().AMB_OrdemServico_LabelCampo3, QStringLiteral("7"));
    EXPECT_EQ(AmbOrdemServico().AMB_OrdemServico_IdTipoDocumento, 4);
    // The next-to-last of the two entries is index 0, the count of days; index 1 would be the
    // fixed day of the month.
    EXPECT_EQ(AmbVendas().AMB_Vendas_NroDiasTodoDia, Vencimentos::NumeroDias);
    EXPECT_EQ(AmbVendas().AMB_Vendas_FocoCodProCodBar, FocoItem::CodigoProduto);
    EXPECT_EQ(AmbVendas().AMB_Vendas_Copias, 7);
    // Index 3 of the five paper sizes, stored as its code and not as its position. The three lines
    // below check the same choice in their own sections of the file.
    EXPECT_EQ(ini("ORDEM_SERVICOS", "TAMANHO_IMPRESSAO_OS"), QStringLiteral("48"));
    EXPECT_EQ(ini("VENDA", "TAMANHO_COMPROVANTE_VENDA"), QStringLiteral("48"));
    EXPECT_EQ(ini("ORCAMENTO_OS", "TAMANHO_IMPRESSAO_ORC"), QStringLiteral("48"));
    EXPECT_EQ(ini("ORCAMENTO_VENDA", "TAMANHO_IMPRESSAO_ORC"), QStringLiteral("48"));
    EXPECT_EQ(coluna("configuracoes_vendas_consignada", "foco_inicio_venda_consignada").toString(),
              u"PRAZO");
    EXPECT_EQ(coluna("configuracoes_orcamentos_os", "dias_validade_orcamento").toInt(), 7);
    // The text was logged by one save only. It also depends on carrega() setting a user, because
    // without one no log line is written.
    EXPECT_EQ(logs(QStringLiteral("Alterou as configurações de orçamentos de vendas.")), 1);
    EXPECT_EQ(AmbContas().AMB_ContasReceber_FormaRecebimento, FormaRecebimento::Cheque);
    EXPECT_EQ(AmbContas().AMB_ContasReceber_Multa, db::Currency::parse(u"12,34").value());
    EXPECT_EQ(AmbContas().AMB_ContasPagar_FormaPagamento, FormaPagamento::Debito);
    // 3 comes from the table of exceptions above, not from the default 7.
    EXPECT_EQ(AmbDecimais().AMB_CasasDecimais_ProdutoPrecoCusto, 3);
    // The quantity one, written with the number of places saved for services: edServicoQuantidade
    // was set to 1, so one digit follows the comma. With the load compared equal above, this text
    // is derived in the same way by save and load.
    EXPECT_EQ(AmbDecimais().AMB_ServicoQuantidadeUm, QStringLiteral("1,0"));
    EXPECT_EQ(AmbSessao().AMB_Impressora_MargemE, 7);
    EXPECT_EQ(AmbCadastros().AMB_MovEstoque_CustoMedio_UltimoPCusto, CustoNaEntrada::CustoMedio);
    EXPECT_EQ(ini("RECIBO", "COPIAS"), QStringLiteral("7"));
    EXPECT_EQ(coluna("configuracoes_pedidos_compras", "campo_igual_xml").toString(), u"D");
    EXPECT_EQ(coluna("configuracoes_inicializacao", "mostrar_aniversariantes_mes").toString(),
              u"S");
}

// Yes/no lists: only "S" is SIM and anything else is saved back as "N"; the item-focus list:
// only "CODPRO" is the product code; a focus code outside its list leaves the list as it was.
TEST_F(Telas, StoredCodesShowAndSaveByEachListsRule) {
    struct Caso {
        // Each row is one pass: guardado is put into coluna by SQL, mostrado is the text the list
        // must then show, and gravado is what a save without touching the list leaves in the
        // column. The match is case-sensitive: "s" shows NÃO and is saved as "N".
        const char *coluna, *controle, *guardado, *mostrado, *gravado;
    } casos[] = {
        {"alterar_preco", "cbAlterarPreco", "S", "SIM", "S"},
        {"alterar_preco", "cbAlterarPreco", "s", "NÃO", "N"},
        {"alterar_preco", "cbAlterarPreco", "", "NÃO", "N"},
        {"alterar_preco", "cbAlterarPreco", "X", "NÃO", "N"},
        {"foco_codpro_codbar", "cbFocoCodProCodBar", "CODPRO", "Código do Produto", "CODPRO"},
        {"foco_codpro_codbar", "cbFocoCodProCodBar", "CODBAR", "Código de Barras ", "CODBAR"},
        {"foco_codpro_codbar", "cbFocoCodProCodBar", "", "Código de Barras ", "CODBAR"},
        {"foco_codpro_codbar", "cbFocoCodProCodBar", "ABC", "Código de Barras ", "CODBAR"},
        {"foco_inicio_venda_consignada", "cbFocoInicioVendaConsignada", "PRAZO", "Prazo", "PRAZO"},
        {"foco_inicio_venda_consignada", "cbFocoInicioVendaConsignada", "XYZ", "Prazo", "PRAZO"},
    };
    // One screen serves all the rows, and the last one needs that: "XYZ" is not in the list, so
    // the list stays on "Prazo", where the row before left it. Reordering the rows or building a
    // screen per row would change what that case proves.
    TfConfiguracoesVendasConsignadas f;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.coluna) + " = '" + c.guardado + "'");
        // The column name goes in as text because it cannot be bound; the value is bound, so the
        // empty string and odd codes need no quoting.
        Query::execute(QStringLiteral("UPDATE configuracoes_vendas_consignada SET %1 = :v")
                           .arg(QLatin1StringView(c.coluna)),
                       {{QStringLiteral("v"), QString::fromUtf8(c.guardado)}});
        // On the first pass the screen has not been shown yet, so the hide has no effect and this
        // is its first showing.
        reabre(f);
        EXPECT_EQ(f.lista(c.controle)->currentText(), QString::fromUtf8(c.mostrado));
        f.gravar();
        // Nobody changed the list, yet the save writes the code of the entry on display, so a
        // stored "X" turns into "N" and an empty focus code into "CODBAR".
        EXPECT_EQ(
            coluna(QStringLiteral("configuracoes_vendas_consignada"), QLatin1StringView(c.coluna))
                .toString(),
            QString::fromUtf8(c.gravado));
    }
}

// Paper sizes: on the service-order screens anything past the first four is the 40-column roll;
// the sale receipt shows no choice for an unknown code and saves it empty.
TEST_F(Telas, PaperSizesOutsideTheListFollowEachScreensRule) {
    // indice is the position expected after loading; -1 is the Qt combo's value for no selection.
    struct Caso {
        const char* guardado;
        int indice;
        const char* gravado;
    };
    // The two unknown codes, "" and "XX", land on index 4 and are therefore saved as "40". "8M"
    // and "A5" show that known codes keep their own positions and come back unchanged.
    const Caso ordens[] = {
        {"40", 4, "40"}, {"", 4, "40"}, {"XX", 4, "40"}, {"8M", 2, "8M"}, {"A5", 1, "A5"}};
    TfConfigOrdensServicos os;
    for (const Caso& c : ordens) {
        SCOPED_TRACE(c.guardado);
        gravaIni("ORDEM_SERVICOS", "TAMANHO_IMPRESSAO_OS", QString::fromUtf8(c.guardado));
        reabre(os);
        EXPECT_EQ(os.lista("cbTamanhoImpressaoOS")->currentIndex(), c.indice);
        // The save writes the size even when the user changed nothing, so opening and saving is
        // enough to replace an unknown code in the file.
        os.gravar();
        EXPECT_EQ(ini("ORDEM_SERVICOS", "TAMANHO_IMPRESSAO_OS"), QString::fromUtf8(c.gravado));
    }
    // Here "XX" gives no selection and is saved as an empty string, where the service-order screen
    // would have turned it into "40". The known "48" then has to bring the list back from -1 to
    // index 3.
    const Caso vendas[] = {{"XX", -1, ""}, {"48", 3, "48"}};
    TfConfiguracoesVendas v;
    for (const Caso& c : vendas) {
        SCOPED_TRACE(c.guardado);
        gravaIni("VENDA", "TAMANHO_COMPROVANTE_VENDA", QString::fromUtf8(c.guardado));
        reabre(v);
        EXPECT_EQ(v.lista("cbTamanhoComprovanteVenda")->currentIndex(), c.indice);
        v.gravar();
        EXPECT_EQ(ini("VENDA", "TAMANHO_COMPROVANTE_VENDA"), QString::fromUtf8(c.gravado));
    }
}

// Follows one row from type 3, group 1, subgroup 10 to type 0, group 2, subgroup 0: the type is
// blanked by hand, and the subgroup is blanked by the change of group. Both the table and the
// cache are checked.
TEST_F(Telas, BlankLookupStoresZeroAndAGroupChangeResetsTheSubgroup) {
    // Two groups with one subgroup each: a list filtered by group then has the blank entry and one
    // more, while an unfiltered one would have three and fail the counts below.
    Query::execute(
        QStringLiteral("INSERT INTO grupos_contas_receber (id_grupo_contas_receber, descricao) "
                       "VALUES (1, 'SERVIÇOS')"));
    Query::execute(
        QStringLiteral("INSERT INTO grupos_contas_receber (id_grupo_contas_receber, descricao) "
                       "VALUES (2, 'VENDAS')"));
    Query::execute(
        QStringLiteral("INSERT INTO subgrupos_contas_receber (id_subgrupo_contas_receber,"
                       " id_grupo_contas_receber, descricao) VALUES (10, 1, 'BALCÃO')"));
    Query::execute(
        QStringLiteral("INSERT INTO subgrupos_contas_receber (id_subgrupo_contas_receber,"
                       " id_grupo_contas_receber, descricao) VALUES (20, 2, 'ENTREGA')"));
    Query::execute(QStringLiteral(
        "INSERT INTO tipos_documentos (id_tipo_documento, descricao) VALUES (3, 'DUPLICATA')"));
    // Stored before the screen is shown, since showing is what loads the three keys.
    Query::execute(
        QStringLiteral("UPDATE configuracoes_ordens_servicos SET id_tipo_documento = 3,"
                       " id_grupo_contas_receber = 1, id_subgrupo_contas_receber = 10"));

    TfConfigOrdensServicos f;
    f.show();
    auto* tipo = f.lookup("cbTiposDocumentos");
    auto* grupo = f.lookup("cbGruposContasReceber");
    auto* sub = f.lookup("cbSubGruposContasReceber");
    EXPECT_EQ(tipo->currentKey(), 3);
    EXPECT_EQ(grupo->currentKey(), 1);
    EXPECT_EQ(sub->currentKey(), 10);
    // ASSERT, because the lines that follow read entries by position and mean nothing if the count
    // is wrong.
    ASSERT_EQ(sub->count(), 2);  // the blank entry and group 1's subgroup
    EXPECT_EQ(sub->itemText(0), QString());

    // Leaving the group unchanged keeps the subgroup.
    entraESai(grupo);
    EXPECT_EQ(sub->currentKey(), 10);
    // Another group: its subgroups only, back on the blank entry.
    entraESai(grupo, [&] { grupo->setCurrentKey(2); });
    // Subgroup 10 belongs to group 1, so keeping it would save a pair that does not match; key 0
    // is the blank entry. The refill runs as the group loses the focus, which is why the key was
    // changed inside entraESai().
    EXPECT_EQ(sub->currentKey(), 0);
    ASSERT_EQ(sub->count(), 2);
    EXPECT_EQ(sub->itemText(1), QStringLiteral("ENTREGA"));

    tipo->setCurrentIndex(0);  // the blank entry
    f.gravar();
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Configurações gravadas com sucesso."));
    const db::Value tipoGuardado = coluna(QStringLiteral("configuracoes_ordens_servicos"),
                                          QStringLiteral("id_tipo_documento"));
    // Asked separately from the number, so a NULL fails here whatever toInt() makes of it: blank
    // is stored as a real 0.
    EXPECT_FALSE(tipoGuardado.isNull());
    EXPECT_EQ(tipoGuardado.toInt(), 0);
    EXPECT_EQ(coluna(QStringLiteral("configuracoes_ordens_servicos"),
                     QStringLiteral("id_grupo_contas_receber"))
                  .toInt(),
              2);
    EXPECT_EQ(coluna(QStringLiteral("configuracoes_ordens_servicos"),
                     QStringLiteral("id_subgrupo_contas_receber"))
                  .toInt(),
              0);
    // No reload has run since the save, so these values were put into the cache by the save
    // itself.
    EXPECT_EQ(AmbOrdemServico().AMB_OrdemServico_IdTipoDocumento, 0);
    EXPECT_EQ(AmbOrdemServico().AMB_OrdemServico_IdGrupoContasReceber, 2);
}

// A failed UPDATE rolls back with its log line, says so (with the engine's text where the screen
// shows it), keeps the screen open with the user's values and leaves the cache as it was; the
// workstation's keys written before the transaction stay.
TEST_F(Telas, FailedUpdateRollsBackTellsWhyAndKeepsTheCache) {
    falhaAoAtualizar(QStringLiteral("configuracoes_vendas"));
    // A copy taken before the screen exists, so any change to the cache from opening or saving
    // would show.
    const Ambiente antes = AMB();
    TfConfiguracoesVendas v;
    v.show();
    const QString precoAntes =
        coluna(QStringLiteral("configuracoes_vendas"), QStringLiteral("alterar_preco")).toString();
    // Picks the entry opposite to the stored one: "S" gives index 1, NÃO, and anything else gives
    // index 0, SIM. An update that slipped through would then be visible in the column.
    v.lista("cbAlterarPreco")->setCurrentIndex(precoAntes == u"S" ? 1 : 0);
    v.lista("cbImprimirDiretoImpressora")->setCurrentIndex(0);
    v.edit("edCopias")->setText(QStringLiteral("3"));
    v.gravar();
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("Não foi possível gravar as configurações de vendas."));
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.edit("edCopias")->text(), QStringLiteral("3"));
    EXPECT_EQ(
        coluna(QStringLiteral("configuracoes_vendas"), QStringLiteral("alterar_preco")).toString(),
        precoAntes);
    EXPECT_EQ(logs(QStringLiteral("Alterou as configurações de vendas.")), 0);
    EXPECT_TRUE(antes == AMB()) << "a failed save changed the cache";
    EXPECT_EQ(ini("VENDA", "COPIAS"), QStringLiteral("3"));

    // The trigger's name is needed again for another table, so the old one goes first. The
    // exception stays in place, which is why the new trigger is created directly and not through
    // falhaAoAtualizar(), whose CREATE EXCEPTION would fail the second time.
    Query::execute(QStringLiteral("DROP TRIGGER t_teste_falha"));
    Query::execute(
        QStringLiteral("CREATE TRIGGER t_teste_falha FOR configuracoes_orcamentos_vendas"
                       " BEFORE UPDATE AS BEGIN EXCEPTION e_teste_falha; END"));
    TfConfiguracoesOrcamentosVendas q;
    q.show();
    q.gravar();
    const QString prefixo =
        QStringLiteral("Não foi possível alterar as configurações, tente novamente, mensagem:");
    // Start and content are checked apart because the engine puts wording of its own around the
    // text of the exception; comparing the whole message would tie the test to that wording.
    EXPECT_TRUE(dialogos.lastText().startsWith(prefixo)) << dialogos.lastText().toStdString();
    EXPECT_TRUE(dialogos.lastText().contains(QStringLiteral("falha forçada")))
        << dialogos.lastText().toStdString();
    EXPECT_EQ(logs(QStringLiteral("Alterou as configurações de orçamentos de vendas.")), 0);
}

// Nothing is written, not even the workstation's file, when the maximum of instalments is not
// above 0.
TEST_F(Telas, MaximumInstalmentsBelowOneWritesNothing) {
    // tamanho names the screen's paper-size list, tabela the table whose row must stay as it was,
    // and mensagem the refusal in that screen's own words.
    struct Caso {
        const char* nome;
        Fabrica cria;
        const char *tamanho, *tabela, *mensagem;
    } casos[] = {
        {"ordens", fabrica<TfConfigOrdensServicos>(), "cbTamanhoImpressaoOS",
         "configuracoes_ordens_servicos",
         "O número máximo de parcelas para finalizar uma ordem de serviços a prazo deve ser maior "
         "que 0."},
        {"vendas", fabrica<TfConfiguracoesVendas>(), "cbTamanhoComprovanteVenda",
         "configuracoes_vendas",
         "O número de máximo de parcelas para vendas a prazo deve ser maior que 0, corrija o campo "
         "e tente "
         "novamente."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Taken before the screen is built, so a write to the file on opening would be caught as
        // well as one on saving.
        const QByteArray arquivo = bytesIni();
        auto f = c.cria();
        f->show();
        // The size and the copies are values kept in the workstation's file. They are changed here
        // so that writing the file before the check on instalments would alter its bytes.
        f->lista(c.tamanho)->setCurrentIndex(2);
        f->edit("edCopias")->setText(QStringLiteral("5"));
        // Set without entering or leaving the edit, so the refusal has to come from the save
        // itself and not from the edit's exit rule.
        f->edit("edNumeroMaxParcelasPrazo")->setText(QStringLiteral("0"));
        f->gravar();
        EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(bytesIni(), arquivo);
        // 999 is what the row already holds in a new test database; nothing in this test writes
        // it, so finding it again shows that the 0 did not get through.
        EXPECT_EQ(coluna(QLatin1StringView(c.tabela), QStringLiteral("numero_max_parcelas_prazo"))
                      .toInt(),
                  999);
    }
}

// One edit serves two meanings, chosen by the list. As a count of days 45 stands; once the list
// says day of the month, the same 45 becomes 1, typing it again brings the message and 1, and 31,
// the upper limit, is accepted.
TEST_F(Telas, DayOfTheMonthOutside1To31BecomesOne) {
    TfConfiguracoesVendas f;
    f.show();
    TComboBoxZk* tipo = f.lista("cbNroDiasTodoDia");
    TEditZk* dia = f.edit("edNroDiasTodoDia");
    QLabel* rotulo = f.rotulo("lbNroDiasTodoDia");
    // The label is used through the pointer from here on, so a missing one must stop the test.
    ASSERT_NE(rotulo, nullptr);
    tipo->setCurrentIndex(0);  // NÚMERO DE DIAS: any count
    EXPECT_EQ(rotulo->text(), QStringLiteral("Número de Dias:"));
    // Drops earlier messages, so the check for none covers just the typing that follows.
    dialogos.clear();
    // digita() gives the focus and takes it away, which is what makes the exit rule run; setText()
    // alone would not test it.
    digita(dia, QStringLiteral("45"));
    EXPECT_EQ(dia->text(), QStringLiteral("45"));
    EXPECT_TRUE(dialogos.shown.empty());

    tipo->setCurrentIndex(1);  // TODO DIA corrects the day at once
    EXPECT_EQ(rotulo->text(), QStringLiteral("Todo Dia:"));
    EXPECT_EQ(dia->text(), QStringLiteral("1"));

    digita(dia, QStringLiteral("45"));
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("As parcelas devem vencer entre o dia 1 a 31"));
    EXPECT_EQ(dia->text(), QStringLiteral("1"));
    digita(dia, QStringLiteral("31"));
    EXPECT_EQ(dia->text(), QStringLiteral("31"));
}

// Two kinds of rule are told apart by how the value goes in: digita() types and leaves the edit,
// so the exit rule acts, while clear() and setText() skip it and leave the decision to gravar().
TEST_F(Telas, EditRulesOfCopiesInstalmentsAndQuoteDays) {
    TfConfigOrdensServicos os;
    os.show();
    // With an empty text no key is sent: the edit is entered, cleared and left, and the exit rule
    // fills in the 1.
    digita(os.edit("edCopias"), QString());
    EXPECT_EQ(os.edit("edCopias")->text(), QStringLiteral("1"));
    dialogos.clear();
    digita(os.edit("edNumeroMaxParcelasPrazo"), QStringLiteral("0"));
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("O número máximo de parcelas deve ser maior que 0."));
    // Cleared without the focus, so the 1 checked below must come from the save.
    os.edit("edCopias")->clear();  // empty when saving is one copy too
    // A valid maximum is needed here whatever the refused 0 left in the edit, because the save
    // stops before writing the file when the maximum is not above 0.
    os.edit("edNumeroMaxParcelasPrazo")->setText(QStringLiteral("10"));
    os.gravar();
    EXPECT_EQ(ini("ORDEM_SERVICOS", "COPIAS"), QStringLiteral("1"));
    EXPECT_EQ(AmbOrdemServico().AMB_OrdemServico_Copias, 1);

    // Quote days are converted strictly: letters roll the save back with the conversion error.
    TfConfiguracoesOrcamentosOS q;
    q.show();
    const int diasAntes = int(coluna(QStringLiteral("configuracoes_orcamentos_os"),
                                     QStringLiteral("dias_validade_orcamento"))
                                  .toInt());
    // Starts with a digit on purpose: a lenient conversion could read "1a" as 1, while the strict
    // one refuses the whole text. setText() gets the letter in without going through the typing
    // rules.
    q.edit("edDiasValidadeOrcamento")->setText(QStringLiteral("1a"));
    q.gravar();
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("Não foi possível alterar as configurações, tente novamente, "
                             "mensagem: '1a' não é um valor inteiro válido"));
    EXPECT_EQ(coluna(QStringLiteral("configuracoes_orcamentos_os"),
                     QStringLiteral("dias_validade_orcamento"))
                  .toInt(),
              diasAntes);
}

// Both columns hold 12.5 and both screens show a comma and two places; the sign is the one
// difference, "12,50" against "12,50%". The round-trip test removes the sign from both sides for
// this reason.
TEST_F(Telas, PercentagesShowWithOrWithoutTheSignAsEachScreenHas) {
    Query::execute(
        QStringLiteral("UPDATE configuracoes_orcamentos_os SET desconto_maximop = 12.5"));
    Query::execute(
        QStringLiteral("UPDATE configuracoes_orcamentos_vendas SET desconto_maximo = 12.5"));
    TfConfiguracoesOrcamentosOS os;
    os.show();
    EXPECT_EQ(os.edit("edDescontoMaximoP")->text(), QStringLiteral("12,50"));
    TfConfiguracoesOrcamentosVendas v;
    v.show();
    EXPECT_EQ(v.edit("edDescontoMaximo")->text(), QStringLiteral("12,50%"));
}

// Each editor shows and saves its own note, in upper case, with its log line; the settings
// screen's own save leaves the note alone.
TEST_F(Telas, FixedNoteEditorsSaveTheirOwnNoteInUpperCase) {
    // A known note in each table, so the editor's first text proves that it was read and not left
    // empty.
    for (const char* t :
         {"configuracoes_ordens_servicos", "configuracoes_orcamentos_os", "configuracoes_vendas",
          "configuracoes_orcamentos_vendas", "configuracoes_vendas_consignada"})
        Query::execute(
            QStringLiteral("UPDATE %1 SET observacao_fixa = 'ANTIGA'").arg(QLatin1StringView(t)));
    // The service orders have three notes in one row, so each gets its own text; an editor bound
    // to the wrong column would show the wrong one.
    Query::execute(
        QStringLiteral("UPDATE configuracoes_ordens_servicos SET observacao_fixa_a = 'ANTIGA A', "
                       "observacao_fixa_f = 'ANTIGA F'"));
    // botao opens the editor, anterior is the note it must show, and coluna is where the new one
    // must land. The first two rows share table, success text and log line, and differ in button,
    // column and title.
    struct Caso {
        const char* nome;
        Fabrica cria;
        const char *botao, *tabela, *coluna, *titulo, *anterior, *sucesso, *log;
    } casos[] = {
        {"ordens em aberto", fabrica<TfConfigOrdensServicos>(), "btnAlteraObservacaoFixaA",
         "configuracoes_ordens_servicos", "observacao_fixa_a",
         "Observação Fixa das Ordens de Serviços em Aberto", "ANTIGA A",
         "Observação fixa das ordens de serviços gravada com sucesso.",
         "Alterou as observações fixa de ordens de serviços."},
        {"ordens", fabrica<TfConfigOrdensServicos>(), "btnAlterarObservacaoFixa",
         "configuracoes_ordens_servicos", "observacao_fixa",
         "Observação Fixa das Ordens de Serviços", "ANTIGA",
         "Observação fixa das ordens de serviços gravada com sucesso.",
         "Alterou as observações fixa de ordens de serviços."},
        {"orcamentos os", fabrica<TfConfiguracoesOrcamentosOS>(), "btnAlterarObservacaoFixa",
         "configuracoes_orcamentos_os", "observacao_fixa",
         "Observação FIXA dos Orçamentos de Ordens de Serviços", "ANTIGA",
         "Observação fixa dos orçamentos de ordens de serviços gravada com sucesso.",
         "Alterou as observações fixa dos orçamentos de ordens de serviços."},
        {"vendas", fabrica<TfConfiguracoesVendas>(), "btnAlterarObservacaoFixa",
         "configuracoes_vendas", "observacao_fixa", "Altera a Observação Fixa das Vendas", "ANTIGA",
         "Observação fixa das vendas gravada com sucesso.",
         "Alterou as observações fixa de vendas."},
        {"orcamentos vendas", fabrica<TfConfiguracoesOrcamentosVendas>(),
         "btnAlterarObservacaoFixa", "configuracoes_orcamentos_vendas", "observacao_fixa",
         "Observação FIXA dos Orçamentos de  Vendas", "ANTIGA",
         "Observação fixa dos orçamentos de vendas gravada com sucesso.",
         "Alterou as observações fixa dos orçamentos de vendas."},
        {"consignadas", fabrica<TfConfiguracoesVendasConsignadas>(), "btnAlterarObservacaoFixa",
         "configuracoes_vendas_consignada", "observacao_fixa",
         "Altera a Observação Fixa das Vendas Consignadas", "ANTIGA",
         "Observação fixa das vendas consignadas gravada com sucesso.",
         "Alterou as observações fixa de vendas consignadas."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto f = c.cria();
        f->show();
        QString mostrado, titulo;
        // Installed before the click, because the click opens a modal dialog and the typing has to
        // happen while it is open. It is set again on each pass since it captures that pass's
        // locals; titulo and mostrado carry the findings out, as the dialog may be gone
        // afterwards.
        dialogos.onModal([&](QDialog& d) {
            // The cast is not checked at run time, so the handler relies on the note editor being
            // the dialog that the button opens.
            auto& editor = static_cast<TfAlteraObservacaoFixa&>(d);
            titulo = d.windowTitle();
            mostrado = editor.edObservacoes->toPlainText();
            editor.edObservacoes->clear();
            // Real key events, one per character, so the text passes through the memo's input
            // rules. The "ç" shows that upper-casing reaches beyond the plain letters.
            for (const QChar ch : QStringLiteral("nota nova ç")) {
                QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(editor.edObservacoes, &tecla);
            }
            EXPECT_EQ(editor.edObservacoes->toPlainText(), QStringLiteral("NOTA NOVA Ç"));
            editor.btnGravar->click();
        });
        f->botao(c.botao)->click();
        EXPECT_EQ(titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(mostrado, QString::fromUtf8(c.anterior));
        EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(c.sucesso));
        EXPECT_EQ(coluna(QLatin1StringView(c.tabela), QLatin1StringView(c.coluna)).toString(),
                  QStringLiteral("NOTA NOVA Ç"));
        // At least one and not exactly one: both service-order rows log the same text, so the
        // second of them finds two lines.
        EXPECT_GE(logs(QString::fromUtf8(c.log)), 1);
        f->gravar();  // the screen's own save does not touch the note
        EXPECT_EQ(coluna(QLatin1StringView(c.tabela), QLatin1StringView(c.coluna)).toString(),
                  QStringLiteral("NOTA NOVA Ç"));
    }
    // No case edits this third note, so its planted text must survive the saves of the other two
    // and of the screen itself.
    EXPECT_EQ(
        coluna(QStringLiteral("configuracoes_ordens_servicos"), QStringLiteral("observacao_fixa_f"))
            .toString(),
        QStringLiteral("ANTIGA F"));
}

// Needs no fixture, since it asks only whether each entry is registered and opens no screen or
// database.
TEST(TelasConfiguracoesMenu, MenuEntriesOpenTheSettingsScreens) {
    settings::RegistraTelas();
    for (const char* e :
         {"mConfiguracoesOrdensServicos", "mConfiguracoesVendas", "mConfiguracoesVendasConsignadas",
          "mConfiguracoesOrcamentosOS", "mConfiguracoesOrcamentosVendas",
          "mConfiguracoesContasReceber", "mConfiguracoesContasPagar", "mConfiguracoesClientes",
          "mConfiguracoesFornecedores", "mConfiguracoesBuscaProdutos",
          "mConfiguracoesBuscaServicos", "mConfiguracoesCasasDecimais", "mConfiguracoesMovEstoque",
          "mConfiguracoesComissoes", "mConfiguracoesPedidosCompras", "mConfiguracoesRecibos",
          "mConfiguracoesImpressora", "mConfiguracoesInicializacao", "mConfiguracoesBarraBotoes"})
        EXPECT_TRUE(TelaRegistrada(QLatin1StringView(e))) << e;
    // The registry is shared by the whole process, so it is emptied for the tests that follow. The
    // checks above use EXPECT, which lets the run reach this line even when one fails.
    LimpaRegistroTelas();
}

// Another workstation saved the settings after this screen showed them: the older copy is not
// written over that save; the screen says so, and once shown again it saves.
TEST_F(Telas, SaveFromACopyChangedElsewhereIsRefused) {
    // Both columns start at "N" and each side then changes a different one: the other workstation
    // alterar_preco, this screen imprimir_observacao_fixa. The final values therefore tell whose
    // save went through.
    Query::execute(QStringLiteral(
        "UPDATE configuracoes_vendas SET alterar_preco = 'N', imprimir_observacao_fixa = 'N'"));
    auto texto = [](const char* c) {
        return coluna(QStringLiteral("configuracoes_vendas"), QLatin1String(c)).toString();
    };
    TfConfiguracoesVendas v;
    v.show();
    // A second connection to the same database plays the other workstation. Its update must fall
    // between show(), which takes the screen's copy of the row, and gravar(), which compares with
    // it.
    db::Connection outra;
    outra.open(banco.params());
    // The empty braces are the query's parameters; the last argument sends the statement through
    // the other connection.
    Query::execute(QStringLiteral("UPDATE configuracoes_vendas SET alterar_preco = 'S'"), {},
                   outra);
    v.lista("cbImprimirObservacaoFixa")->setCurrentIndex(0);  // SIM
    v.gravar();
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("As configurações foram alteradas em outra estação de trabalho "
                             "depois de abertas aqui, e estas alterações não foram gravadas. "
                             "Feche e abra a tela novamente para ver o que foi alterado."));
    EXPECT_EQ(texto("alterar_preco"), QStringLiteral("S"));
    // The refusal covers the whole save: this column was not touched elsewhere, and still the
    // screen's choice for it is not written.
    EXPECT_EQ(texto("imprimir_observacao_fixa"), QStringLiteral("N"));
    EXPECT_EQ(logs(QStringLiteral("Alterou as configurações de vendas.")), 0);

    // Showing again takes the current row as the new base and reloads the lists from it, so the
    // choice made before the refusal is lost and has to be made again below.
    reabre(v);
    v.lista("cbImprimirObservacaoFixa")->setCurrentIndex(0);  // SIM
    v.gravar();
    v.gravar();  // a second save of the same showing compares with the first one's row
    // Both saves went through. If the first had not renewed the copy used for comparison, the
    // second would have been refused against the row the screen itself had just written.
    EXPECT_EQ(logs(QStringLiteral("Alterou as configurações de vendas.")), 2);
    // The other workstation's value survives because the screen, once shown again, holds it and
    // writes it back.
    EXPECT_EQ(texto("alterar_preco"), QStringLiteral("S"));
    EXPECT_EQ(texto("imprimir_observacao_fixa"), QStringLiteral("S"));
}

// A percentage takes what its column holds (the daily interest: five digits before the comma),
// never a default of its own: one digit more is refused at the save with the largest value and
// nothing is written, where the engine used to fail in English.
TEST_F(Telas, NumberFieldsTakeTheirColumnsDigits) {
    // The limit comes from the column and is met in the save: six digits before the comma against
    // the five it holds, with the largest value, 99999,9999%, given in the message.
    TfConfiguracoesContasReceber f;
    f.show();
    TEditZk* juros = f.edit("edJuros");
    const auto guardado = [] {
        return coluna(QStringLiteral("configuracoes_contas_receber"),
                      QStringLiteral("juros_diario"))
            .toCurrency();
    };
    const Currency antes = guardado();
    // The four decimals fit, so the whole part alone, 123456, is what goes over.
    juros->setText(QStringLiteral("123456,0000%"));
    dialogos.clear();
    f.gravar();
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("O valor digitado não cabe no campo \"Juros diário por atraso(%)\": "
                             "o maior valor aceito é 99999,9999%."));
    EXPECT_EQ(guardado(), antes);
}

// Every field a settings screen refuses is named in the refusal, the clerk never left to guess
// which one "nesse campo" is: each screen opened from its menu entry, each field given what it
// cannot take (a number past its column, a character the database cannot hold).
TEST_F(Telas, EveryRefusalNamesItsField) {
    settings::RegistraTelas();
    // Collects the offenders across all screens and fails once at the end, so one run lists them
    // all. campos counts the controls examined.
    QStringList anonimos;
    int campos = 0;
    const auto tela = [&](QDialog& d) {
        // Three results count against a control: no refusal at all, the wording "nesse campo", and
        // a message that opens with "O texto digitado" instead of a name. The entry reads
        // dialog.control: message, enough to find the field.
        auto examina = [&](QWidget* w, const QString& recusa) {
            ++campos;
            if (recusa.isEmpty() || recusa.contains(u"nesse campo") ||
                recusa.startsWith(u"O texto digitado"))
                anonimos << d.objectName() + u'.' + w->objectName() + u": " + recusa;
        };
        for (TEditZk* e : d.findChildren<TEditZk*>()) {
            // Edits that are read-only or disabled, and those for which Data() is true, are passed
            // over and do not count in campos.
            if (e->isReadOnly() || !e->isEnabled() || e->Data()) continue;
            if (e->Numero()) {
                // setText() cuts the text to the maximum length, so the limit is raised first;
                // otherwise a short edit would keep only a few of the 40 nines and might accept
                // them.
                e->setMaxLength(32767);
                e->setText(QString(40, u'9'));
            } else {
                e->setText(QStringLiteral("中"));
            }
            // The refusal is asked for directly, without saving, so nothing is written and each
            // control is judged by itself even when several on the screen hold bad values.
            examina(e, e->recusa());
        }
        for (TMemoZk* m : d.findChildren<TMemoZk*>()) {
            // Memos have no numeric case, so they are tried with the unsupported character only.
            if (m->isReadOnly() || !m->isEnabled()) continue;
            m->setPlainText(QStringLiteral("中"));
            examina(m, m->recusa());
        }
    };
    // Goes through the menu's own entries, so a settings screen added there and registered is
    // examined without a change to this test. Entries outside the settings or with no screen
    // registered are skipped.
    for (const EntradaMenu& e : EntradasMenu()) {
        if (!QLatin1StringView(e.objeto).startsWith(u"mConfiguracoes") ||
            !TelaRegistrada(QLatin1StringView(e.objeto)))
            continue;
        // Set before each opening, because the examination runs inside the dialog that AbreTela()
        // shows.
        dialogos.onModal(tela);
        AbreTela(QLatin1StringView(e.objeto), nullptr);
    }
    // Guards against passing for nothing: if no screen opened or no field was found, the list of
    // offenders would be empty too.
    EXPECT_GT(campos, 20);
    EXPECT_EQ(anonimos, QStringList());
    LimpaRegistroTelas();
}

/*
 * Plays one delete scenario through the list forms of eight registers: a record that other rows
 * refer to is refused with a message that counts those rows, then deleted once they are gone. The
 * cases are plain data, a table of SQL, expected texts and a factory for the list form, and a
 * single parameterised test runs the table entries through the form's own delete button. The
 * answer to the confirmation is set before the click it belongs to, because the click runs the
 * whole dialog before it returns. Covering another register takes a new table entry and its
 * include, with no change to the test body.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/controls/BitBtnZk.h"
#include "registers/Bancos.h"
#include "registers/Cartoes.h"
#include "registers/Contas.h"
#include "registers/GruposClientes.h"
#include "registers/GruposFornecedores.h"
#include "registers/GruposProdutos.h"
#include "registers/Servicos.h"
#include "registers/Vendedores.h"
#include "tests/registers/Registros.h"

using namespace test;

namespace {

// A register whose record is referred to: the delete names every link in the register's order
// and words, deletes nothing, and deletes the record once the links are gone.
struct Caso {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold no
    // spaces or punctuation, which gtest rejects.
    const char* nome;
    // A factory and not a form: the table is built during static initialisation, before the
    // fixture has set anything up, so the form may be created no earlier than inside the test.
    std::function<std::unique_ptr<cadastro::TfManutCadastro>()> lista;
    // Run in order, so the rows referred to come before the rows that refer to them.
    QStringList linhas;  // the record, another one and the rows referring to the record
    // The pair given to locate. It has to match one row alone, since the test ends by expecting
    // that the same search finds nothing.
    QString coluna, valor;
    // Compared as a whole, so the order of the links, the counts and the wording all matter.
    QString recusa;
    QStringList solta;  // removes the links
    // The last dialog text after the delete, and the one log line the whole scenario may leave.
    QString excluido, log;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Caso; without
// it a failing case would be printed as raw bytes.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

// Gives the form types one common signature, so that they fit the same table field. T needs a
// default constructor and must derive from TfManutCadastro, to which the returned pointer
// converts.
template <class T>
std::unique_ptr<cadastro::TfManutCadastro> cria() {
    return std::make_unique<T>();
}

// The part of the refusal between the list of links and the closing words of the register. It must
// stay above kCasos, whose initialiser reads it: objects in one source file are initialised from
// top to bottom.
const QString kFim = QStringLiteral(". Excluindo ou alterando o(s) vínculo(s) ");

// The counts in the messages follow from the rows of the entry. For Bancos, ITAU has id 2; one
// cheque and two suppliers carry id_banco 2, hence "1 cheque recebido, 2 fornecedores". BANCO DO
// BRASIL has no links and has to survive the delete. When a row is added or removed here, the
// expected text must change with it.
const Caso kCasos[] = {
    {"Bancos",
     cria<TfManutBancos>,
     {"INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO DO BRASIL')",
      "INSERT INTO bancos (id_banco, codigo, nome) VALUES (2, 341, 'ITAU')",
      "INSERT INTO cheques_recebidos (id_cheque_recebido, id_banco) VALUES (1, 2)",
      "INSERT INTO fornecedores (id_fornecedor, id_banco) VALUES (1, 2)",
      "INSERT INTO fornecedores (id_fornecedor, id_banco) VALUES (2, 2)"},
     "NOME",
     "ITAU",
     "O banco não pode ser excluído pois está vinculado a 1 cheque recebido, 2 fornecedores" +
         kFim + "o banco poderá ser excluído.",
     {"DELETE FROM cheques_recebidos", "DELETE FROM fornecedores"},
     "Banco excluído com sucesso.",
     "BANCO EXCLUÍDO, CÓDIGO:341, NOME:ITAU"},
    {"Contas",
     cria<TfManutContas>,
     {"INSERT INTO bancos (id_banco, codigo, nome) VALUES (2, 341, 'ITAU')",
      "INSERT INTO contas (id_conta, codigo, apelido, id_banco, saldo) VALUES (1, 1, 'MOV', 2, 0)",
      "INSERT INTO contas (id_conta, codigo, apelido, id_banco, saldo) VALUES (2, 2, 'POUPANCA', "
      "2, -20.50)",
      "INSERT INTO cheques_recebidos (id_cheque_recebido, id_conta) VALUES (1, 2)",
      "INSERT INTO cartoes (id_cartao, nome, local_credito, id_conta_credito) VALUES (1, 'VISA', "
      "'CON', 2)"},
     "APELIDO",
     "POUPANCA",
     "A conta não pode ser excluída pois está vinculada a 1 cartão, 1 cheque recebido" + kFim +
         "a conta poderá ser excluída.",
     {"DELETE FROM cheques_recebidos", "DELETE FROM cartoes"},
     "Conta excluída com sucesso.",
     "CONTA BANCÁRIA EXCLUÍDA, CÓDIGO:2, APELIDO:POUPANCA."},
    {"Cartoes",
     cria<TfManutCartoes>,
     {"INSERT INTO cartoes (id_cartao, nome, nro_max_parcelas, ai) VALUES (1, 'VISA', 12, 'A')",
      "INSERT INTO cartoes (id_cartao, nome) VALUES (2, 'ELO')",
      "INSERT INTO lancamentos_cartoes (id_lancamento_cartao, id_cartao) VALUES (1, 1)",
      "INSERT INTO lancamentos_cartoes (id_lancamento_cartao, id_cartao) VALUES (2, 1)",
      "INSERT INTO lancamentos_cartoes (id_lancamento_cartao, id_cartao) VALUES (3, 1)",
      "INSERT INTO ordens_servicos (id_ordem_servicos, id_cartao) VALUES (1, 1)"},
     "NOME",
     "VISA",
     "O cartão/convênio não pode ser excluído pois está vinculado a 3 lançamentos de cartão, 1 "
     "ordem de serviços" +
         kFim + "o cartão/convênio poderá ser excluído.",
     {"DELETE FROM lancamentos_cartoes", "DELETE FROM ordens_servicos"},
     "Cartão/Convênio excluído com sucesso.",
     "CARTÃO/CONVÊNIO EXCLUÍDO, NOME:VISA"},
    {"GruposClientes",
     cria<TfManutGruposClientes>,
     {"INSERT INTO grupos_clientes (id_grupo_clientes, codigo, descricao) VALUES (1, 7, "
      "'ATACADO')",
      "INSERT INTO grupos_clientes (id_grupo_clientes, descricao) VALUES (2, 'VAREJO')",
      "INSERT INTO clientes (id_cliente, id_grupo_clientes) VALUES (1, 1)"},
     "DESCRICAO",
     "ATACADO",
     "O grupo de clientes não pode ser excluído pois está vinculado a 1 cliente" + kFim +
         "o grupo de clientes poderá ser excluído.",
     {"DELETE FROM clientes"},
     "Grupo de clientes excluído com sucesso.",
     "EXCLUSÃO DE GRUPO DE CLIENTES, CÓDIGO:7, DESCRICAO:ATACADO"},
    {"GruposFornecedores",
     cria<TfManutGruposFornecedores>,
     {"INSERT INTO grupos_fornecedores (id_grupo_fornecedores, descricao) VALUES (1, 'X')",
      "INSERT INTO grupos_fornecedores (id_grupo_fornecedores, descricao) VALUES (2, 'Y')",
      "INSERT INTO fornecedores (id_fornecedor, id_grupo_fornecedores) VALUES (1, 1)",
      "INSERT INTO fornecedores (id_fornecedor, id_grupo_fornecedores) VALUES (2, 1)"},
     "DESCRICAO",
     "X",
     "O grupo de fornecedores não pode ser excluído pois está vinculado a 2 fornecedores" + kFim +
         "o grupo de fornecedores poderá ser excluído.",
     {"DELETE FROM fornecedores"},
     "Grupo de fornecedores excluído com sucesso.",
     "GRUPO DE FORNECEDORES EXCLUÍDO, DESCRIÇÃO:X"},
    {"GruposProdutos",
     cria<TfManutGruposProdutos>,
     {"INSERT INTO grupos_produtos VALUES (1, 'FERRAGENS')",
      "INSERT INTO grupos_produtos VALUES (2, 'ELETRICA')",
      "INSERT INTO subgrupos_produtos VALUES (1, 1, 'PARAFUSOS')",
      "INSERT INTO produtos (id_produto, codigo, id_grupo_produtos, id_subgrupo_produtos) VALUES "
      "(1, '              1', 1, 1)",
      "INSERT INTO produtos (id_produto, codigo, id_grupo_produtos, id_subgrupo_produtos) VALUES "
      "(2, '              2', 1, 1)"},
     "DESCRICAO",
     "FERRAGENS",
     "O grupo de produtos não pode ser excluído pois está vinculado a 2 produtos, 1 subgrupo de "
     "produtos" +
         kFim + "o grupo de produtos poderá ser excluído.",
     {"DELETE FROM produtos", "DELETE FROM subgrupos_produtos"},
     "Grupo de produtos excluído com sucesso.",
     "GRUPO DE PRODUTOS EXCLUÍDO, DESCRIÇÃO:FERRAGENS"},
    {"Vendedores",
     cria<TfManutVendedores>,
     {"INSERT INTO vendedores (id_vendedor, codigo, nome, ativo_inativo_bloqueado) VALUES (1, 1, "
      "'ANA', 'A')",
      "INSERT INTO vendedores (id_vendedor, codigo, nome, ativo_inativo_bloqueado) VALUES (2, 7, "
      "'BRUNO', 'I')",
      "INSERT INTO vendas (id_venda, id_vendedor) VALUES (1, 1)",
      "INSERT INTO comissoes (id_comissao, id_vendedor) VALUES (1, 1)",
      "INSERT INTO comissoes (id_comissao, id_vendedor) VALUES (2, 1)"},
     "NOME",
     "ANA",
     "O vendedor/funcionário não pode ser excluído pois está vinculado a 2 lançamentos de "
     "comissões, 1 venda" +
         kFim + "o vendedor/funcionário poderá ser excluído.",
     {"DELETE FROM comissoes", "DELETE FROM vendas"},
     "Vendedor/funcionário excluído com sucesso.",
     "VENDEDOR/FUNCIONÁRIO EXCLUÍDO, CÓDIGO:1, NOME:ANA"},
    {"Servicos",
     cria<TfManutServicos>,
     {"INSERT INTO servicos (id_servico, codigo, descricao, valor, ativo_inativo_bloqueado) "
      "VALUES (1, 1, 'ALFA', 10, 'A')",
      "INSERT INTO servicos (id_servico, codigo, descricao, valor, ativo_inativo_bloqueado) "
      "VALUES (2, 2, 'BETA', 10, 'A')",
      "INSERT INTO ordens_servicos (id_ordem_servicos) VALUES (1)",
      "INSERT INTO servicos_ordens_servicos (id_servico_ordem_servicos, id_ordem_servicos, "
      "id_servico) VALUES (1, 1, 1)"},
     "DESCRICAO",
     "ALFA",
     "O serviço não pode ser excluído pois está vinculado a 1 lançamentos em uma ordem de "
     "serviços" +
         kFim + "o serviço poderá ser excluído.",
     {"DELETE FROM servicos_ordens_servicos"},
     "Serviço excluído com sucesso.",
     "SERVIÇO EXCLUÍDO, CÓDIGO:1, DESCRIÇÃO:ALFA"},
};

// Joins the database and dialog helpers of RegistroTeste with the access to the current table
// entry through GetParam.
class ExclusaoVinculos : public RegistroTeste, public testing::WithParamInterface<Caso> {};

}  // namespace

// Three clicks on the same record: declined, confirmed but refused because of the links, and
// confirmed with the links gone. Only the last may change the count or write to the log.
TEST_P(ExclusaoVinculos, DeleteNamesItsLinksAndDeletesOnceTheyAreGone) {
    const Caso& c = GetParam();
    // Done before the form exists, so the rows are there whenever it loads its data.
    for (const QString& sql : c.linhas) insere(sql);
    const auto lista = c.lista();
    // A failing ASSERT inside the lambda leaves just the lambda; the log check after it still
    // runs.
    naLista(*lista, [&] {
        db::DataSet& ds = *lista->grid->dataSet();
        // Read from the list rather than fixed in the table, so the later checks are about the
        // difference: unchanged after the refusal, one less after the delete.
        const int antes = ds.recordCount();
        ASSERT_TRUE(ds.locate(c.coluna, c.valor));
        dialogos.answer(ui::mrNo);  // not confirmed: nothing asked of the database
        lista->btnExcluir->click();
        dialogos.answer(ui::mrYes);
        lista->btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), c.recusa);
        EXPECT_EQ(ds.recordCount(), antes);
        // The helper runs whatever SQL it gets, here the DELETE statements. They go straight to
        // the database while the list stays open, so the next click has to look for links afresh.
        for (const QString& sql : c.solta) insere(sql);
        // Puts the cursor back on the record, wherever the refused attempt left it; otherwise the
        // delete could hit the other row.
        ASSERT_TRUE(ds.locate(c.coluna, c.valor));
        dialogos.answer(ui::mrYes);
        lista->btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), c.excluido);
        EXPECT_EQ(ds.recordCount(), antes - 1);
        // The count alone would also be right if the wrong row had gone.
        EXPECT_FALSE(ds.locate(c.coluna, c.valor));
    });
    // Exactly one line, which shows that the declined and the refused attempts logged nothing.
    EXPECT_EQ(logs(), QStringList{c.log});
}

// Names the tests after the register, as in a suffix /Bancos, where gtest would otherwise append
// the index of the entry.
INSTANTIATE_TEST_SUITE_P(Registros, ExclusaoVinculos, testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

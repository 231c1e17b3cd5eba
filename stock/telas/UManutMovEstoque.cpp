/*
 * Lists stock movements and reverses the selected one, by filling in the definition of the generic
 * register list instead of writing a screen from scratch. The definition holds the query, columns,
 * texts and hooks; the screen class adds a product box, whose code the list hooks turn into a
 * filter on the query. A deletion is first checked against the listed row, then done by the stock
 * writer on the connection it is given, and any notice the writer leaves is shown afterwards. That
 * notice travels between two hooks through one static string.
 */
#include "stock/telas/UManutMovEstoque.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Mensagens.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "stock/DataModuleMovEstoque.h"
#include "stock/telas/CampoProduto.h"

namespace {

// The negative-margin notice of the last reversal, told once its transaction is over.
QString& avisoPendente() {
    // The hooks that write and read this are lambdas without captures, so the text lives here and
    // not in a screen. There is one slot for the whole program, holding the notice of one reversal
    // at a time.
    static QString a;
    return a;
}

QString campo(const cadastro::Registro& r, const char* nome) {
    return r.value(QString::fromLatin1(nome)).toString();
}

}  // namespace

const cadastro::Definicao& DefinicaoMovEstoque() {
    // Built on the first call and shared by every screen, so the hooks keep no screen state and
    // are handed the list instead. The left join keeps a movement in the list even when its
    // product row is missing. An oper other than SS or EE has no CASE branch and shows no
    // operation text.
    static const cadastro::Definicao d{
        .tabela = "mov_estoque",
        .chave = "id_mov_estoque",
        .consulta = QStringLiteral(
            "SELECT mov.id_mov_estoque, mov.id_produto, mov.quantidade, mov.data, mov.oper, "
            "mov.documento, mov.valor, mov.modulo, pro.codigo, pro.descricao, CASE mov.oper "
            "WHEN 'SS' THEN 'Saída  ' WHEN 'EE' THEN 'Entrada' END AS operacao_extenso FROM "
            "mov_estoque mov LEFT OUTER JOIN produtos pro ON (mov.id_produto = pro.id_produto) "),
        .colunas = {{QStringLiteral("DATA"), {}, 90},
                    {QStringLiteral("CODIGO"), {}, 120},
                    {QStringLiteral("DESCRICAO"), {}, 330},
                    {QStringLiteral("OPERACAO_EXTENSO"), {}, 80},
                    {QStringLiteral("QUANTIDADE"), {}, 100},
                    {QStringLiteral("DOCUMENTO"), {}, 100},
                    {QStringLiteral("VALOR"), {}, 110}},
        .colunaOrdemInicial = QStringLiteral("DATA"),
        .rotuloExcluir = QStringLiteral("Excluir e Reverter"),
        .aposGravar = cadastro::AposGravar::Espelha,
        .textos =
            {
                .tituloLista = QStringLiteral("Manutenção de Movimentação de Estoque."),
                .selecioneExcluir = QStringLiteral(
                    "Nenhuma movimentação de estoque foi selecionada para excluir/reverter, "
                    "escolha a movimentação que deseja excluir/reverter e tente novamente."),
                .excluido =
                    QStringLiteral("Lançamento de movimentação de estoque excluído com sucesso."),
                .falhaExcluir = QStringLiteral(
                    "Não foi possível excluir esse lançamento de movimentação de estoque"),
            },
        .ganchos = {
            .recusaExcluir = [](qint64) -> std::optional<QString> {
                // Refused from the row as listed, before any transaction; the writer
                // checks the stored row again.
                db::DataSet& ds = *DmMovEstoque().CdsMovEstoque;
                // The id argument is not used: the answer comes from the current row of the
                // dataset, which is the same one the constructor gives to the list.
                const QString recusa =
                    TDmMovEstoque::RecusaReversao(ds.field(QStringLiteral("MODULO")).asString(),
                                                  ds.field(QStringLiteral("OPER")).asString(),
                                                  ds.field(QStringLiteral("DOCUMENTO")).asString());
                // An empty text from RecusaReversao means the movement may be reversed.
                if (recusa.isEmpty()) return std::nullopt;
                return recusa;
            },
            .aposExcluir =
                [](qint64) {
                    // Taking the text also empties the slot, so one notice is not shown again
                    // after a later deletion.
                    const QString aviso = std::exchange(avisoPendente(), QString());
                    if (!aviso.isEmpty()) ExibeMensagem(aviso);
                },
            .condicaoLista = [](const cadastro::TfManutCadastro& l) -> QString {
                const auto* m = qobject_cast<const TfManutMovEstoque*>(&l);
                // This test must stay the same as the one in parametrosLista: a condition without
                // its parameter would leave :id_produto without a value.
                return m && m->idProdutoFiltro() > 0
                           ? QStringLiteral("mov.id_produto = :id_produto")
                           : QString();
            },
            .parametrosLista = [](const cadastro::TfManutCadastro& l)
                -> std::vector<std::pair<QString, db::Value>> {
                const auto* m = qobject_cast<const TfManutMovEstoque*>(&l);
                if (!m || m->idProdutoFiltro() <= 0) return {};
                return {{QStringLiteral("id_produto"), m->idProdutoFiltro()}};
            },
            .exclui =
                [](qint64 id, db::Connection& c) {
                    // Drops a notice left by an earlier reversal that did not reach aposExcluir,
                    // so it cannot be told as this one's.
                    avisoPendente().clear();
                    TDmMovEstoque::ExcluirMovEstoque(id, c, &avisoPendente());
                },
            .logExclusao = [](const cadastro::TfManutCadastro&,
                              const cadastro::Registro& r) -> QString {
                return QStringLiteral("Movimentação de estoque excluída, produto:") +
                       campo(r, "CODIGO").trimmed() + QLatin1Char('/') + campo(r, "DESCRICAO") +
                       QStringLiteral(", operação:") + campo(r, "OPERACAO_EXTENSO") +
                       QStringLiteral(", quantidade:") +
                       r.value(QStringLiteral("QUANTIDADE")).toCurrency().toString(3, true);
            },
        },
        .periodo = cadastro::Periodo{.coluna = QStringLiteral("mov.data")},
        .lista = {.temNovo = false, .temAlterar = false, .perguntaAoExcluir = false},
    };
    return d;
}

// Members are initialised in the order the header declares them, so produto must stay declared
// before the edit pointers copied from it. Its empty inactive text lets the movements of inactive
// products be listed, and false leaves out the unit field.
TfManutMovEstoque::TfManutMovEstoque(QWidget* parent)
    : cadastro::TfManutCadastro(DefinicaoMovEstoque(), DmMovEstoque().CdsMovEstoque, nullptr,
                                parent),
      produto(new estoque::CampoProduto(this, QStringLiteral("ManutMovEstoque"), {}, false)),
      edDataInicial(periodo->linhas.front().inicial),
      edDataFinal(periodo->linhas.front().final),
      edCodPro(produto->edCodPro),
      edCodigoBarras(produto->edCodigoBarras),
      edDescPro(produto->edDescPro),
      DBGManutMovEstoque(grid) {
    setObjectName(QStringLiteral("fManutMovEstoque"));
    DBGManutMovEstoque->setObjectName(QStringLiteral("DBGManutMovEstoque"));
    produto->liga(estoque::TeclasDeConsulta());
    auto* g = new QGroupBox(QStringLiteral("Produto"), this);
    auto* l = new QHBoxLayout(g);
    // The captions name the boxes in their refusals.
    const auto rotulo = [g](const QString& texto, QWidget* campo) {
        auto* r = new QLabel(texto, g);
        r->setBuddy(campo);
        return r;
    };
    l->addWidget(rotulo(QStringLiteral("Código do Produto"), edCodPro));
    edCodPro->setFixedWidth(130);
    l->addWidget(edCodPro);
    l->addWidget(produto->btnBPro);
    l->addWidget(rotulo(QStringLiteral("Código de Barras"), edCodigoBarras));
    edCodigoBarras->setFixedWidth(130);
    l->addWidget(edCodigoBarras);
    l->addWidget(new QLabel(QStringLiteral("Descrição do Produto"), g));
    l->addWidget(edDescPro, 1);
    insereAcimaDoFiltro(g);
    // Enter moves the focus to the filter button without pressing it, so a second key press runs
    // the filter. qOverload picks the setFocus that takes no argument.
    connect(edCodigoBarras, &QLineEdit::returnPressed, btnFiltrar, qOverload<>(&QWidget::setFocus));
    resize(1000, 560);
    // Each showing starts with no product, and so with the movements of every product.
    ganchosTela.antesDeMostrar = [this] { produto->limpa(); };
    ganchosTela.aposMostrar = [this] { edDataInicial->setFocus(); };
}

qint64 TfManutMovEstoque::idProdutoFiltro() const {
    const QString codigo = core::FormataCodigoProduto(edCodPro->text());
    if (codigo.isEmpty()) return 0;
    // A negative id from the lookup becomes 0, so a result of -1 lists every product just as an
    // empty code does.
    return std::max<qint64>(core::RetornaIdProduto(codigo), 0);
}

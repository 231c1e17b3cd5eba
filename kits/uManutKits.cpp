/*
 * Sets up the kit list screen on top of the generic TfManutCadastro: one static definition
 * supplies the table, query, filters, columns, permissions and texts, and the constructor hands it
 * to the base class with the CdsKits data set. Opening a record goes through a hook to a single
 * entry window that the list keeps for its whole life. The list can also serve as a picker limited
 * to product kits, through a flag that the definition's list condition reads back from the screen.
 * Updating a kit's values is delegated to the kits data module after permission, selection and
 * confirmation have been checked, in that order.
 */
#include "kits/uManutKits.h"

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/Recusa.h"
#include "core/controls/BitBtnZk.h"
#include "kits/DataModuleKits.h"
#include "kits/uDadosKits.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

using namespace cadastro;

// The designated initializers must stay in the order in which Definicao declares its fields. In
// the query, the CASE has no ELSE, so a tipo other than 'P', 'S' or '2' gives a null tipo_extenso.
// The delete hook clears both line tables whatever the kit's tipo, and runs on the connection it
// is given.
const Definicao& DefinicaoKits() {
    // Built once, on the first call, and shared by every kit list, so nothing belonging to one
    // screen may be stored in it; the hooks get what varies as arguments.
    static const Definicao d{
        .tabela = "kits",
        .chave = "id_kit",
        .contadorChave = QStringLiteral("ID_KIT"),
        .codigo = Codigo{},
        .colunasExtras = {"descricao", "tipo", "ativo_inativo_bloqueado", "motivo_inatividade",
                          "motivo_bloqueado"},
        .consulta = QStringLiteral(
            "SELECT  id_kit, codigo, descricao, tipo, ativo_inativo_bloqueado, CASE tipo WHEN 'P' "
            "THEN 'PRODUTOS           ' WHEN 'S' THEN 'SERVIÇOS           ' WHEN '2' THEN "
            "'PRODUTOS E SERVIÇOS' END AS tipo_extenso, valor_total FROM kits "),
        .filtros = {{QStringLiteral("Código"), QStringLiteral("WHERE codigo = :codigo "),
                     QStringLiteral("codigo"), Parametro::Inteiro},
                    {QStringLiteral("Descrição"),
                     QStringLiteral("WHERE descricao LIKE :descricao "),
                     QStringLiteral("descricao"), Parametro::Contem}},
        .filtroPadrao = 1,
        .colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 80},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 360},
                    {QStringLiteral("TIPO_EXTENSO"), QStringLiteral("Tipo"), 170},
                    {QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor Total"), 110}},
        .colunaOrdemInicial = QStringLiteral("DESCRICAO"),
        .colunaSituacao = QStringLiteral("ATIVO_INATIVO_BLOQUEADO"),
        .permissoes = {.novo = QStringLiteral("01.23.01"),
                       .alterar = QStringLiteral("01.23.02"),
                       .consultar = QStringLiteral("01.23.03"),
                       .excluir = QStringLiteral("01.23.04")},
        .valoresNovos = {{QStringLiteral("VALOR_TOTAL"), db::Currency()}},
        .aposGravar = AposGravar::Espelha,
        .chavesBusca = {QStringLiteral("OrcamentosVendas"), QStringLiteral("Vendas"),
                        QStringLiteral("VendasConsignadas"), QStringLiteral("OrcamentosOS"),
                        QStringLiteral("OrdensServicos")},
        .substantivo =
            Substantivo{QStringLiteral("kit"), QStringLiteral("kits"), Estilo::Principal},
        .textos =
            {.vinculadoInicio =
                 QStringLiteral("O kit não pode ser excluído pois está vinculado a "),
             .vinculadoFim = QStringLiteral("."),
             .falhaExcluir = QStringLiteral(
                 "Não foi possível excluir o kit, tente novamente caso o problema persista entre "
                 "em contato com o suporte técnico, mensagem de erro:{erro}"),
             .logExcluido = QStringLiteral("Kit excluído, código:{CODIGO}, descrição:{DESCRICAO}")},
        .ganchos = {.antesDeExcluir =
                        [](qint64 id, db::Connection& c) {
                            // The lines go with the kit, in the same transaction.
                            for (const char* sql :
                                 {"DELETE FROM produtos_kits WHERE id_kit = :id_kit",
                                  "DELETE FROM servicos_kits WHERE id_kit = :id_kit"})
                                db::Query::execute(QString::fromLatin1(sql),
                                                   {{QStringLiteral("id_kit"), id}}, c);
                        },
                    .condicaoLista =
                        [](const TfManutCadastro& l) {
                            // The hook receives the base type; the cast gives null for a list of
                            // another class, which then gets no condition.
                            const auto* k = qobject_cast<const TfManutKits*>(&l);
                            // Under buscaSoProdutos a kit with tipo 'P' passes, while 'S' and '2'
                            // are left out, since a mixed kit also holds services.
                            return k && k->soProdutos() ? QStringLiteral("tipo = 'P' ") : QString();
                        }},
        .lista = {.temConsultar = true, .temSelecionar = true},
    };
    return d;
}

TfManutKits::TfManutKits(QWidget* parent)
    : TfManutCadastro(DefinicaoKits(), DmKits().CdsKits, nullptr, parent),
      entradaKits_(new TfDadosKits(this)) {
    // A Qt widget with a parent is normally drawn inside it; Qt::Window makes it a window of its
    // own while the parent still owns and deletes it. The flags already set are kept.
    entradaKits_->setWindowFlags(entradaKits_->windowFlags() | Qt::Window);
    btnAtualizarValores = adicionaBotao("btnAtualizarValores", QStringLiteral("Atualizar Valores"));
    connect(btnAtualizarValores, &QAbstractButton::clicked, this,
            [this] { btnAtualizarValoresClick(); });
    ganchosTela.mostraEntrada = [this](ModoEntrada modoEntrada, qint64 id) {
        // The same entry window serves every opening, so Modulo is emptied before abre to keep a
        // value from an earlier use out of this one.
        entradaKits_->Modulo.clear();
        entradaKits_->abre(modoEntrada, id);
    };
}

std::optional<QString> TfManutKits::buscaSoProdutos(const QString& chave) {
    // Raised before the search starts, because condicaoLista takes no argument for it and can only
    // read it from the screen.
    soProdutos_ = true;
    auto r = busca(chave);
    soProdutos_ = false;
    return r;
}

void TfManutKits::btnAtualizarValoresClick() {
    // This action has its own permission code, apart from the four in DefinicaoKits, and it is
    // checked at the click before anything else.
    if (!TemPermissao(QStringLiteral("01.23.05"), true)) return;
    const qint64 id = chaveAtual();
    // Zero stands for no selected kit, so the user is told before being asked to confirm.
    if (id == 0) {
        ExibeMensagem(
            QStringLiteral("É necessário selecionar o kit que deseja atualizar os preços."));
        return;
    }
    if (PerguntaSimNao(QStringLiteral(
            "Confirma a atualização dos preços dos produtos e/ou serviços desse kit ? Ao fazer a "
            "atualização os valores serão atualizados com os valores que estão cadastrados nos "
            "cadastros de serviços e produtos.")) != ui::mrYes)
        return;
    // Both handlers return, so the success message is reached only when AtualizaValoresKit came
    // back without throwing.
    try {
        DmKits().AtualizaValoresKit(id);
    } catch (const core::Recusa& e) {
        // A Recusa carries its own text for the user and is shown as it is, without a log entry;
        // other standard exceptions are logged and shown with their cause.
        ExibeMensagem(e.texto());
        return;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcCadastros(), QStringLiteral("Valores do kit não atualizados"), e);
        ExibeMensagem(core::Frases(
            {QStringLiteral("Não foi possível realizar a atualização dos valores do kit, "
                            "mensagem de erro:"),
             core::CausaFalha(e)}));
        return;
    }
    ExibeMensagem(
        QStringLiteral("Valores do kit atualizados com sucesso !!! Essa atualização de "
                       "valores não afetará kits já lançados em vendas, vendas "
                       "consigandas, orçamentos e ordens de serviços."));
}

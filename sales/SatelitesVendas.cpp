/*
 * Describes to the shared document dialogs how a sale, a consignment sale and a sales quote are
 * annotated, duplicated, renumbered and cancelled. Each function returns one static record that
 * joins the document's definition and its list dataset to the user's sentences and to a few
 * callbacks. The dialogs take the record and call back with their own connection, so keys and
 * cancellations run on the connection they are given. The records differ mainly in where line keys
 * come from, which stock rule applies and who writes the log line of a cancellation.
 */
#include "sales/SatelitesVendas.h"

#include "core/Identificadores.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/Vendas.h"
#include "core/usuarios/Log.h"
#include "sales/CancelamentoVenda.h"
#include "sales/DataModuleOrcamentosVendas.h"
#include "sales/DataModuleVendas.h"
#include "sales/DataModuleVendasConsignadas.h"
#include "settings/uConfiguracoesVendasConsignadas.h"

// The record of a sale. It is built on the first call and the same reference is returned from then
// on, so callers may keep it but must not expect its texts or pointers to be worked out again.
const documento::Satelites& SatelitesVenda() {
    // Building the record calls DmVendas() and copies its CdsVendas pointer once. That dataset
    // object must therefore stay in place for as long as the record is used: were the module to
    // create another one, the record would still point at the first.
    static const documento::Satelites s{
        .documento = &TDmVendas::Documento(),
        .lista = DmVendas().CdsVendas,
        .campoChave = QStringLiteral("ID_VENDA"),
        .campoExtenso = QStringLiteral("SITUACAOEXTENSO"),
        .tituloObs = QStringLiteral("Observações da Venda"),
        .naoAbertoObs = QStringLiteral(
            "Não é possível alterar a observação da venda, a venda não está em aberto."),
        .logObs = QStringLiteral("Observações da venda:%1 alteradas"),
        .falhaObs = QStringLiteral("Não foi possível gravar as observações da venda."),
        .duplicacao = {
            .chavesLinhas =
                [](size_t n, db::Connection& c) {
                    // One key for each line to be copied, in the order of the lines. With n = 0
                    // the loop does not run and the list comes back empty, with no value taken
                    // from the counter.
                    std::vector<qint64> r;
                    // The counter is asked once per line, so the keys need not be consecutive and
                    // no code may work them out from the first. The caller's connection goes
                    // along, to keep the counter and the new lines on the same one.
                    for (size_t i = 0; i < n; ++i)
                        r.push_back(core::GeraProximoValorControle(
                            TDmVendas::Documento().contadorLinhas, c));
                    return r;
                },
            .regra =
                [] {
                    // Read inside the lambda and not when the static record is built, so a setting
                    // changed while the program runs counts from the next call. The first value is
                    // the permission to sell without stock, the second the decimal places of a
                    // product's quantity.
                    return documento::RegraEstoque{
                        AmbVendas().AMB_Vendas_DeixarVenderSemEstoque,
                        AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade};
                },
            .naoEncontrado = QStringLiteral("Venda não encontrada."),
            .clienteRecusado = QStringLiteral(
                "O cliente está inativo ou bloqueado, não é possível duplicar uma venda que "
                "tenha o cliente inativo ou bloqueado."),
            .produtoInativo = QStringLiteral(
                "O produto %1/%2 está inativo, essa venda não pode ser duplicada, vendas que "
                "possuem produtos inativos não podem ser duplicadas"),
            .log = QStringLiteral("Venda:%1 duplicada, código da nova venda:%2")},
        .emUsoCampo = QStringLiteral(
            "O código %1 já está sendo utilizado por outra venda, tente outro código."),
        .emUsoDuplicar = QStringLiteral(
            "O código %1 já está sendo utilizado para outra venda, tente outro código."),
        .duplicado = QStringLiteral("Venda duplicada com sucesso!"),
        .falhaDuplicar = QStringLiteral("Não foi possível duplicar a venda, mensagem de erro: "),
        .tituloCodigo = QStringLiteral("Alteração do Código da Venda"),
        .emUsoCodigo = QStringLiteral(
            "O código %1 já está sendo utilizado para outra venda, tente outro código."),
        .logCodigo = QStringLiteral("Código da venda alterado, código antigo:%1, novo código:%2"),
        .codigoAlterado = QStringLiteral("Código da venda alterado."),
        .falhaCodigo = QStringLiteral("Não foi possível alterar o código da venda, mensagem:"),
        .tituloCancelar = QStringLiteral("Cancelamento da Venda"),
        .tituloMotivo = QStringLiteral("Motivo do Cancelamento da Venda"),
        .cancelado = QStringLiteral("Venda cancelada com sucesso."),
        .falhaCancelar = QStringLiteral("Não foi possível cancelar a venda, tente novamente."),
        .falhaComErro = false,
        .cancela =
            [](qint64 id, const QString& motivo, db::Connection& c) {
                // Reversao::Cancelar picks the cancellation out of a routine that can also delete.
                // Unlike the callbacks of the consignment sale and the quote, this one adds no log
                // line of its own; a GeraLog here would be a separate step from CancelaOuExclui.
                vendas::CancelaOuExclui(id, vendas::Reversao::Cancelar, motivo, c);
            },
        .motivo = &TDmVendas::RetornaMotivoCancelamento,
    };
    // A reference to the static, not a copy: the pointers and callbacks in it are shared by all
    // callers.
    return s;
}

// The record of a consignment sale, with the same lifetime as the sale's: built on the first call,
// its dataset pointer taken then. It gives no `chavesLinhas`, so that member keeps the default of
// its type, and a change to how the sale's line keys are made does not reach it.
const documento::Satelites& SatelitesVendaConsignada() {
    static const documento::Satelites s{
        .documento = &TdmVendasConsignadas::Documento(),
        .lista = DmVendasConsignadas().CdsVendasConsignadas,
        .campoChave = QStringLiteral("ID_VENDA_CONSIGNADA"),
        .campoExtenso = QStringLiteral("SITUACAO_EXTENSO"),
        .tituloObs = QStringLiteral("Observações da Venda Consignada"),
        .naoAbertoObs = QStringLiteral("Não é possível incluir uma observação nessa venda "
                                       "consignada, ela não está em aberto."),
        .logObs = QStringLiteral("Observações da venda consignada:%1 alteradas"),
        .falhaObs = QStringLiteral("Não foi possível gravar as observações da venda consignada."),
        .duplicacao =
            {// The total follows the lines written again, ending where the source's stands.
             .copia = {"prazo"},
             .regra =
                 [] {
                     // The permission to go without stock comes from the consignment's own
                     // settings, read again through Le() on each call, and not from the sale's
                     // AmbVendas(). Changing the sale's setting therefore leaves this rule alone.
                     // The decimal places are the same setting in the three records.
                     return documento::RegraEstoque{
                         ConfiguracoesVendasConsignadas::Le().deixarVenderSemEstoque,
                         AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade};
                 },
             .naoEncontrado = QStringLiteral("Venda consignada não encontrada."),
             .clienteRecusado = QStringLiteral(
                 "O cliente está inativo ou bloqueado, não é possível duplicar uma venda "
                 "consignada que tenha o cliente inativo ou bloqueado."),
             .produtoInativo = QStringLiteral(
                 "O produto %1/%2 está inativo, essa venda consignada não pode ser duplicada, "
                 "vendas consignadas que possuem produtos inativos não podem ser duplicadas"),
             .log = QStringLiteral(
                 "Venda Consignadas:%1 duplicada, código da nova venda consignada:%2")},
        .emUsoCampo = QStringLiteral("O código %1 já está sendo utilizado por outra venda "
                                     "consignada, tente outro código."),
        .emUsoDuplicar = QStringLiteral("O código %1 já está sendo utilizado por outra venda "
                                        "consignada, tente outro código."),
        .duplicado = QStringLiteral("Venda consignada duplicada com sucesso!"),
        .falhaDuplicar =
            QStringLiteral("Não foi possível duplicar a venda consignada, mensagem de erro: "),
        .tituloCodigo = QStringLiteral("Alteração do Código da Venda Consignada"),
        .emUsoCodigo = QStringLiteral("O código %1 já está sendo utilizado para outra venda "
                                      "consignada, tente outro código."),
        .logCodigo =
            QStringLiteral("Código da venda consignada alterado, código antigo:%1, novo código:%2"),
        .codigoAlterado = QStringLiteral("Código da venda consginada alterado."),
        .falhaCodigo =
            QStringLiteral("Não foi possível alterar o código da venda consignada, mensagem:"),
        .tituloCancelar = QStringLiteral("Cancelamento da Venda Consignada"),
        .tituloMotivo = QStringLiteral("Motivo do Cancelamento da Venda Consignada"),
        .cancelado = QStringLiteral("Venda consignada cancelada com sucesso."),
        .falhaCancelar = QStringLiteral("Não foi possível cancelar a venda consignada, "),
        .cancela =
            [](qint64 id, const QString& motivo, db::Connection& c) {
                // The word "Cancelar" is what selects the operation here, as a text and not as an
                // enum value, so the compiler will not notice a misspelling. An exception from
                // this call leaves the lambda at once and no log line is written.
                TdmVendasConsignadas::CancelarExcluir(id, QStringLiteral("Cancelar"), motivo, c);
                // The log comes after the cancellation, so it tells only of one that did not
                // throw. The code shown to the user is looked up by the key on the same connection
                // at this point, which needs the document's row to be still there: it suits a
                // cancellation, not a deletion.
                GeraLog(QStringLiteral("Venda consignada ") +
                        documento::Codigo(TdmVendasConsignadas::Documento(), id, c) +
                        QStringLiteral(" cancelada."));
            },
        .motivo = &TdmVendasConsignadas::RetornaMotivoCancelamento,
    };
    // The same object on every call, as with the sale's record.
    return s;
}

// The record of a sales quote, built once like the two others. It is the one that offers an
// optional part in the duplication, the payment conditions, under a caption and an object name of
// its own, and the one that words the label of the new code.
const documento::Satelites& SatelitesOrcamentoVenda() {
    static const documento::Satelites s{
        .documento = &TDmOrcamentosVendas::Documento(),
        .lista = DmOrcamentosVendas().CdsOrcamentosVendas,
        .campoChave = QStringLiteral("ID_ORCAMENTO_VENDA"),
        .campoExtenso = QStringLiteral("SITUACAOEXTENSO"),
        .tituloObs = QStringLiteral("Observações do Orçamento de Venda"),
        .naoAbertoObs = QStringLiteral("Não é incluir possível alterar as observações do "
                                       "orçamento de venda, o orçcamento de venda não está em "
                                       "aberto."),
        .logObs = QStringLiteral("Observações do orçamento de venda:%1 alteradas"),
        .falhaObs = QStringLiteral("Não foi possível gravar as observações do orçamento de venda."),
        .duplicacao = {
            // The total is rewritten with the lines; the discount and validity come along.
            .copia = {"validade", "descrp", "desconto"},
            .opcional =
                documento::Duplicacao::Opcional{
                    "condicoes_pagamento",
                    QStringLiteral("Duplicar também as condições de pagamento"),
                    QStringLiteral("cbCondicoesPagamento")},
            .chavesLinhas =
                [](size_t n, db::Connection& c) {
                    // The table and its key column come from the quote's definition, so the number
                    // is asked for the same table that the definition names for the lines.
                    const auto& d = TDmOrcamentosVendas::Documento();
                    // Only the first key is asked for, once, whatever the number of lines. The
                    // call is made even with n = 0, when the list comes back empty.
                    const qint64 primeira =
                        core::RetornaProximoIdTravado(d.tabelaLinhas, d.chaveLinha, c);
                    std::vector<qint64> r;
                    // The other keys are counted up from the first: with primeira = 120 and n = 3
                    // the list is 120, 121, 122. Nothing is asked again for 121 and 122, so the
                    // caller must insert the lines on this same connection before another writer
                    // can number that table.
                    for (size_t i = 0; i < n; ++i) r.push_back(primeira + qint64(i));
                    return r;
                },
            .regra =
                [] {
                    // The permission to go without stock is a constant true, where the sale and
                    // the consignment put a setting: a quote's duplication does not depend on
                    // either of those settings. Only the decimal places are read at the call.
                    return documento::RegraEstoque{
                        true, AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade};
                },
            .naoEncontrado = QStringLiteral("Orçamento de venda não encontrado."),
            .clienteRecusado = QStringLiteral(
                "O cliente está inativo ou bloqueado, não é possível duplicar um orçamento de "
                "venda que tenha o cliente inativo ou bloqueado."),
            .produtoInativo = QStringLiteral(
                "O produto %1/%2 está inativo, esse orçamento de venda não pode ser duplicado, "
                "orçamentos de vendas que possuem produtos inativos não podem ser duplicados"),
            .log = QStringLiteral(
                "Orçamento de venda:%1 duplicado, código do novo orçamento de venda:%2")},
        .emUsoCampo = QStringLiteral("O código %1 já está sendo utilizado por outro orçamento "
                                     "de venda, tente outro código."),
        .emUsoDuplicar = QStringLiteral("O código %1 já está sendo utilizado por outro "
                                        "orçamento de venda, tente outro código."),
        .rotuloNovoCodigo = QStringLiteral("Código do Novo Orçamento de Venda:"),
        .duplicado = QStringLiteral("Orçamento de venda duplicado com sucesso!"),
        .falhaDuplicar =
            QStringLiteral("Não foi possível duplicar o orçamento de venda, mensagem de erro: "),
        .tituloCodigo = QStringLiteral("Alteração do Código do Orçamento de Venda"),
        .emUsoCodigo = QStringLiteral("O código %1 já está sendo utilizado para outro orçamento "
                                      "de venda, tente outro código."),
        .logCodigo = QStringLiteral(
            "Código do orçamento de venda alterado, código antigo:%1, novo código:%2"),
        .codigoAlterado = QStringLiteral("Código do orçamento de venda alterado."),
        .falhaCodigo =
            QStringLiteral("Não foi possível alterar o código do orçamento de venda, mensagem:"),
        .tituloCancelar = QStringLiteral("Cancelamento do Orçamento de Venda"),
        .tituloMotivo = QStringLiteral("Motivo do Cancelamento do Orçamento de Venda"),
        .cancelado = QStringLiteral("Orçamento de venda cancelado com sucesso."),
        .falhaCancelar =
            QStringLiteral("Não foi possível cancelar o orçamento de venda, tente novamente."),
        .falhaComErro = false,
        .cancela =
            [](qint64 id, const QString& motivo, db::Connection& c) {
                // Same order as in the consignment sale: cancel first, then log, both with the key
                // received. If the cancellation throws, the line below is not reached.
                TDmOrcamentosVendas::CancelarExcluir(id, QStringLiteral("Cancelar"), motivo, c);
                // The visible code is fetched from the key after the cancellation, on the
                // connection of the caller, and only the finished sentence goes to the log.
                GeraLog(QStringLiteral("Orçamento de venda cancelado, código:") +
                        documento::Codigo(TDmOrcamentosVendas::Documento(), id, c) +
                        QStringLiteral("."));
            },
        .motivo = &TDmOrcamentosVendas::RetornaMotivoCancelamento,
    };
    // Callers share this object, so the reference stays valid after the function returns.
    return s;
}

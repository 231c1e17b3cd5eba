/*
 * Describes the receivable side of an accounts list and adds one action of its own, the receipt
 * for an instalment. The shared screen in finance::TfManutContas does the listing, and Receber()
 * hands it the wording, field names, permission codes and callbacks it works with. The same
 * description feeds the definition and the constructor, so the two cannot disagree. The receipt
 * button takes its data from the current record of the list, creates and links the receipt in one
 * transaction, and only after that prints it or shows its code.
 */
#include "finance/receivables/uManutContasReceber.h"

#include <QLabel>

#include "core/Dominio.h"
#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/ambiente/Listas.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/RadioButtonZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "finance/receivables/DataModuleRecibosClientes.h"
#include "finance/receivables/Recebimento.h"
#include "finance/receivables/uManutRecibosClientes.h"
#include "finance/receivables/uNovosLancamentosContasReceber.h"
#include "finance/receivables/uRecebimentosContasReceber.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "registers/Clientes.h"

namespace {

// Handed over as .lista too, so the shared screen and the functions below look at one dataset and
// one current record.
db::DataSet& lista() {
    return *DmContasReceber().CdsContasReceber;
}

// The code of the sale or service order an instalment came from.
QString codigoDocumento(const char* sql, qint64 id) {
    // The id is bound as a parameter and the SQL text stays fixed. Both callers name their key
    // column :id in the WHERE clause, which is what the bind relies on.
    db::Query q(QString::fromLatin1(sql));
    q.bind(QStringLiteral("id"), id);
    return q.scalar().toString();
}

// An instalment of a sale or service order goes with its document: any of their payment forms'
// tags, a declared instalment form's too.
std::optional<QString> recusaExcluir(qint64) {
    // The id received is not used: the answer is about the current record of the list, so that
    // record has to be the one about to be deleted.
    const QString modulo = lista().field(QStringLiteral("MODULO")).asString().trimmed();
    const qint64 idModulo = lista().field(QStringLiteral("ID_MODULO")).asInteger();
    // ID_MODULO has a meaning only together with MODULO: it is a key of vendas under one tag and
    // of ordens_servicos under another. The tag is therefore tested before the id is looked up,
    // and the code found goes into the refusal to tell the user which document to delete.
    if (dominio::dePagamento(modulo, "vendas"))
        return QStringLiteral(
                   "Para excluir esse lançamento exclua a venda vinculada a esse "
                   "lançamento. A venda vinculada a esse lançamento é a venda de "
                   "código ") +
               codigoDocumento("SELECT codigo FROM vendas WHERE id_venda = :id", idModulo);
    if (dominio::dePagamento(modulo, "ordens_servicos"))
        return QStringLiteral(
                   "Para excluir esse lançamento exclua a ordem de serviços vinculada a "
                   "esse lançamento. A ordem de serviços vinculada a esse lançamento é "
                   "a ordem de serviços de código ") +
               codigoDocumento("SELECT codigo FROM ordens_servicos WHERE id_ordem_servicos = :id",
                               idModulo);
    // No text means no refusal, so an instalment tied to neither kind of document may be deleted
    // by itself.
    return std::nullopt;
}

// Built on the first call and kept until the program ends, so the reference stays good for each
// screen that holds it. The designated initialisers must keep the order in which LadoContas
// declares its fields, or the code does not compile.
const finance::LadoContas& Receber() {
    static const finance::LadoContas l{
        .palavra = QStringLiteral("receber"),
        .permissao = QStringLiteral("03.07"),
        .campoChave = QStringLiteral("ID_CONTA_RECEBER"),
        .campoPago = QStringLiteral("VALOR_RECEBIDO"),
        .campoDevido = QStringLiteral("VALOR_A_RECEBER"),
        .rotuloPago = "Contas Recebidas",
        .objetoPago = "lbTotalRecebidas",
        .rotuloDevido = "Contas A Receber",
        .objetoDevido = "lbTotalAReceber",
        .excluirCancelar =
            [](qint64 id, const QString& operacao, db::Connection& c) {
                // The caller's connection is passed on, so the change belongs to whatever
                // transaction the caller has open on it.
                TDmContasReceber::ExcluirCancelar(id, operacao, c);
            },
        .ganchos = &TfManutContasReceber::ganchos,
        .novos = [](QWidget* pai) -> TfNovosLancamentos* {
            return new TfNovosLancamentosContasReceber(pai);
        },
        .pagamentos = &RecebimentosContasReceber,
        .botaoPagamentos = "btnExcluirRecebimentos",
        .rotuloPagamentos = "Excluir Recebimentos",
        .permissaoPagamentos = QStringLiteral("03.07.10"),
        .umPagamento = "um recebimento",
        .lista = &lista,
        .tabela = "contas_receber",
        .chave = "id_conta_receber",
        .consulta = &TDmContasReceber::ConsultaLista,
        .alias = QStringLiteral("rec"),
        .colunaUltimo = QStringLiteral("data_ultimo_recebimento"),
        .rotuloUltimo = QStringLiteral("Data do Último Recebimento"),
        .larguraUltimo = 140,
        .campoCodigo = QStringLiteral("CODIGO_CLIENTE"),
        .campoNome = QStringLiteral("NOME_CLIENTE"),
        .filtroPessoa =
            [] {
                // The condition uses the prefix rec, the same as .alias above. Changing one
                // without the other leaves the filter naming a table the query does not know.
                return FiltroCliente(QStringLiteral("rec.id_cliente = :id_cliente"),
                                     QStringLiteral("ManutContasReceber"));
            },
        .nenhumLancamento = QStringLiteral("Nenhuma conta a receber lançada com esse número de "
                                           "lançamentos foi encontrada no sitema."),
        .nenhumDocumento = QStringLiteral("Nenhuma conta a receber lançada com esse documento foi "
                                          "encontrada no sistema."),
        .botoesProprios = {QStringLiteral("btnGerarRecibo"),
                           QStringLiteral("btnExcluirRecebimentos")},
        .recusaExcluir = &recusaExcluir,
        .primeiroAcesso = &AmbienteListas::AMB_ContasReceber_PrimeiroAcessoManut};
    return l;
}

}  // namespace

const cadastro::Definicao& DefinicaoContasReceber() {
    // Made once from Receber(), which is itself built on demand, so the order in which source
    // files are initialised does not matter.
    static const cadastro::Definicao d = finance::DefinicaoContas(Receber());
    return d;
}

// The two members set here are second names for widgets the base class created. Base classes are
// constructed before members, so the pointers are already valid when copied.
TfManutContasReceber::TfManutContasReceber(QWidget* parent)
    : finance::TfManutContas(DefinicaoContasReceber(), Receber(), parent),
      btnExcluirRecebimentos(btnExcluirPagamentos),
      exclusaoRecebimentos(exclusaoPagamentos) {
    setObjectName(QStringLiteral("fManutContasReceber"));
    grid->setObjectName(QStringLiteral("dbgContasReceber"));

    // The object name is also listed in .botoesProprios of Receber(), so both must change
    // together. The button has to exist before ordenaBotoesContas receives it.
    btnGerarRecibo = adicionaBotao("btnGerarRecibo", QStringLiteral("Gerar Recibo"));
    ordenaBotoesContas(btnGerarRecibo);
    connect(btnGerarRecibo, &QPushButton::clicked, this, [this] { btnGerarReciboClick(); });
}

void TfManutContasReceber::btnGerarReciboClick() {
    if (!TemPermissao(QStringLiteral("03.07.09"), true)) return;
    const qint64 id = chaveAtual();
    // A key of 0 stands for no instalment selected, and stopping here also keeps the reads of the
    // current row below from running without one.
    if (id == 0) {
        ExibeMensagem(
            QStringLiteral("É necessário selecionar o lançamento de contas a receber "
                           "que deseja gerar o recibo."));
        return;
    }
    const db::DataSet& ds = lista();
    // recNo counts from 1 and valueAt from 0: on the first record recNo is 1 and row 0 is read.
    const auto valor = [&](const char* campo) {
        return ds.valueAt(ds.recNo() - 1, ds.indexOf(QString::fromLatin1(campo)));
    };
    const db::Currency recebido = valor("VALOR_RECEBIDO").toCurrency();
    // Tested before the transaction, so an instalment with nothing received uses up no receipt
    // code.
    if (recebido.isZero()) {
        ExibeMensagem(
            QStringLiteral("Para gerar um recibo é necessário que o valor recebido "
                           "seja maior que R$ 0,00."));
        return;
    }
    // Declared outside the lambda because both are needed after the transaction: the id for
    // printing, the code for the message.
    qint64 idRecibo = 0, codigo = 0;
    try {
        // Code, receipt and links all go through t.connection(), so a failure in the linking does
        // not leave a receipt without its links.
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            codigo = TdmRecibosClientes::ProximoCodigo(t.connection());
            // modulo and idModulo record which instalment the receipt came from. The amount is the
            // one tested above, and the date is that of the last receipt.
            idRecibo = TdmRecibosClientes::Novo({.codigo = codigo,
                                                 .data = valor("DATA_ULTIMO_RECEBIMENTO").toDate(),
                                                 .idCliente = valor("ID_CLIENTE").toInt(),
                                                 .descricao = valor("HISTORICO").toString(),
                                                 .valor = recebido,
                                                 .modulo = QStringLiteral("CRECE"),
                                                 .idModulo = id},
                                                t.connection());
            // It states the whole amount received: it goes with any of the receipts.
            recebimento::VinculaRecibo(
                idRecibo, recebimento::RecebimentosDaParcela(id, false, t.connection()),
                t.connection());
        });
    } catch (const std::exception& e) {
        // The log gets the exception and the user a message with its cause. The return matters:
        // idRecibo may already be set when a later step fails, and that receipt must not be
        // printed.
        core::RegistraFalha(lcFinanceiro(), QStringLiteral("Não foi possível gerar o recibo."), e);
        ExibeMensagem(core::Frases(
            {QStringLiteral("Não foi possível gerar o recibo. Mensagem:"), core::CausaFalha(e)}));
        return;
    }
    // Printed once the finance reports give the printout.
    if (TfManutRecibosClientes::imprime())
        TfManutRecibosClientes::imprime()(idRecibo);
    else
        ExibeMensagem(QStringLiteral("Recibo gerado, código: %1.").arg(codigo));
}

#include "finance/receivables/uRecebimentosContasReceber.h"

#include "core/usuarios/Log.h"
#include "finance/receivables/DataModuleContasReceber.h"

namespace {

// The two windows word the forms and title the columns each their own way.
const char* const kRecebimentos =
    "SELECT rcr.*, c.apelido, %1 FROM recebimentos_contas_receber rcr LEFT OUTER JOIN contas c "
    "ON (rcr.id_conta = c.id_conta) WHERE rcr.id_conta_receber = :id_conta_receber "
    "ORDER BY rcr.data";

const finance::Historico kConsulta{
    kRecebimentos,
    "CASE rcr.forma_pagamento WHEN 'DIN' THEN 'Dinheiro' WHEN 'CHE' THEN 'Cheque' WHEN 'CON' "
    "THEN 'Créd.Conta' WHEN 'CAR' THEN 'Cartão' END AS forma_pagamento_extenso",
    "id_conta_receber",
    "ID_RECEBIMENTO_CONTA_RECEBER",
    "dbgRecebimentosContasReceber",
    {{"DATA", "D.Recebimento"},
     {"VALOR", "Valor Recebido"},
     {"JUROS_RECEBIDO", "Juros Recebido"},
     {"MULTA_RECEBIDA", "Multa Recebida"},
     {"FORMA_PAGAMENTO_EXTENSO", "F.Pagamento"},
     {"APELIDO", "Conta Bancária"}},
    {"VALOR", "JUROS_RECEBIDO", "MULTA_RECEBIDA"}};

const finance::Historico kExclusao{
    kRecebimentos,
    "CASE rcr.forma_pagamento WHEN 'DIN' THEN 'Dinheiro' WHEN 'CON' THEN 'Conta' WHEN 'CHE' "
    "THEN 'Cheque' WHEN 'CAR' THEN 'Cartão' END AS forma_recebimento_extenso",
    "id_conta_receber",
    "ID_RECEBIMENTO_CONTA_RECEBER",
    "dbgRecebimentosContasReceber",
    {{"DATA", "Data"},
     {"VALOR", "Valor"},
     {"JUROS_RECEBIDO", "Juros Recebido"},
     {"MULTA_RECEBIDA", "Multa Recebida"},
     {"FORMA_RECEBIMENTO_EXTENSO", "Forma de Recebimento"},
     {"APELIDO", "Conta Bancária"}},
    {"VALOR", "JUROS_RECEBIDO", "MULTA_RECEBIDA"}};

const finance::TfExclusaoHistorico::Textos kTextos{
    .nenhumaParcela = QStringLiteral("Nenhum lançamento de contas a receber selecionado."),
    .vazio = QStringLiteral("Nenhum recebimento nesse lançamento."),
    .selecione = QStringLiteral("Selecione o recebimento que deseja excluir e tente novamente."),
    .pergunta = QStringLiteral("Deseja realmente excluir esse recebimento ?"),
    .sucesso = QStringLiteral("Recebimento excluído com sucesso! "),
    .falha = QStringLiteral("Não foi possível excluir o recebimento:")};

}  // namespace

TfRecebimentosContasReceber::TfRecebimentosContasReceber(QWidget* parent)
    : finance::TfHistoricoParcela(kConsulta, parent),
      CdsRecebimentosContasReceber(dados),
      dbgRecebimentosContasReceber(grade) {
    setObjectName(QStringLiteral("fRecebimentosContasReceber"));
    setWindowTitle(QStringLiteral("Recebimentos de Contas a Receber"));
}

TfExclusaoRecebimentosContasReceber::TfExclusaoRecebimentosContasReceber(QWidget* parent)
    : finance::TfExclusaoHistorico(kExclusao, kTextos, parent),
      CdsRecebimentosContasReceber(dados),
      dbgRecebimentosContasReceber(grade) {
    setObjectName(QStringLiteral("fExclusaoRecebimentosContasReceber"));
    setWindowTitle(QStringLiteral("Exclusão de Recebimentos"));
}

QString TfExclusaoRecebimentosContasReceber::exclui(qint64 id, db::Connection& c) {
    const QString avisos = TDmContasReceber::ExcluirRecebimento(id, c);
    GeraLog(QStringLiteral("Exclusão de recebimento de contas a receber lanç.:") + Lancamento +
            QStringLiteral(", cliente.:") + CodigoCliente + QLatin1Char('/') + NomeCliente);
    return avisos;
}

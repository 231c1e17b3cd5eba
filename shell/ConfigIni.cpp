#include "shell/ConfigIni.h"

#include "core/Ambiente.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"

namespace {

// A key counts as present only with a value: an empty value is rewritten with the default.
struct Padrao {
    const char* secao;
    const char* chave;
    const char* valor;
};

// The file's keys in the order a new file gets them.
const Padrao padroesConfigImp[] = {
    {"IMPRESSORA", "MARGEME", "0"},
    {"VENDA", "IMPRIMIR_DIRETO_IMPRESSORA", "N"},
    {"VENDA", "COPIAS", "1"},
    {"VENDA", "TAMANHO_COMPROVANTE_VENDA", "A4"},
    {"RECIBO", "TAMANHO_RECIBO", "A4"},
    {"RECIBO", "IMPRIMIR_DIRETO_IMPRESSORA", "N"},
    {"RECIBO", "COPIAS", "1"},
    {"ORCAMENTO_VENDA", "TAMANHO_IMPRESSAO_ORC", "A4"},
    {"ORCAMENTO_OS", "TAMANHO_IMPRESSAO_ORC", "A4"},
    {"ORDEM_SERVICOS", "TAMANHO_IMPRESSAO_OS", "A4"},
    {"ORDEM_SERVICOS", "IMPRIMIR_DIRETO_IMPRESSORA", "N"},
    {"ORDEM_SERVICOS", "COPIAS", "1"},
};

// The value of the key, written with its default first when missing.
QString LeOuGrava(sys::IniFile& ini, const Padrao& p) {
    const QString secao = QLatin1StringView(p.secao), chave = QLatin1StringView(p.chave);
    QString valor = ini.readString(secao, chave);
    if (valor.isEmpty()) {
        valor = QLatin1StringView(p.valor);
        ini.writeString(secao, chave, valor);
    }
    return valor;
}

// A number the user or an older version wrote badly keeps the default instead of stopping
// the start-up.
int Inteiro(const QString& texto, const char* padrao) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : QByteArray(padrao).toInt();
}

}  // namespace

void CarregaConfigImp() {
    sys::IniFile ini(sys::programFile(QStringLiteral("configimp.INI")));
    QString valores[std::size(padroesConfigImp)];
    for (size_t i = 0; i < std::size(padroesConfigImp); ++i)
        valores[i] = LeOuGrava(ini, padroesConfigImp[i]);
    Ambiente& a = AMB();
    a.AMB_Impressora_MargemE = Inteiro(valores[0], padroesConfigImp[0].valor);
    a.AMB_Vendas_ImprimirDiretoImpressora = valores[1];
    a.AMB_Vendas_Copias = Inteiro(valores[2], padroesConfigImp[2].valor);
    a.AMB_OrdemServico_ImprimirDiretoImpressora = valores[10];  // wins over the table's value
    a.AMB_OrdemServico_Copias = Inteiro(valores[11], padroesConfigImp[11].valor);
}

const std::array<BotaoBarra, kBotoesBarra> BotoesBarra = {{
    {"CLIENTES", "btnClientes", "btnSClientes", "Clientes"},
    {"VENDAS", "btnVendas", "btnSVendas", "Vendas"},
    {"ORDENSSERVICOS", "btnOrdensServicos", "btnSOrdensServicos", "Ordens de Serviços"},
    {"PRODUTOS", "btnProdutos", "btnSProdutos", "Produtos"},
    {"SERVICOS", "btnServicos", "btnSServicos", "Serviços"},
    {"FORNECEDORES", "btnFornecedores", "btnSFornecedores", "Fornecedores"},
    {"AGENDAMENTOVISITAS", "btnAgendamentoVisitas", "btnSAgendamentoVisitas",
     "Agendamento de Visitas"},
    {"CONTASPAGAR", "btnContasPagar", "btnSContasPagar", "Contas a Pagar"},
    {"CONTASRECEBER", "btnContasReceber", "btnSContasReceber", "Contas a Receber"},
    {"ORCAMENTOSOS", "btnOrcamentoOS", "btnSOrcamentoOS", "Orçamentos de O.S."},
    {"ORCAMENTOSVENDAS", "btnOrcamentosVendas", "btnSOrcamentosVendas", "Orçamentos de Vendas"},
    {"VENDASCONSIGNADAS", "btnVendasConsignadas", "btnSVendasConsignadas", "Vendas Consignadas"},
    {"SUGESTOES", "btnSugestoes", "btnSSugestoes", "Sugestões"},
    {"SUPORTE", "btnSuporte", "btnSSuporte", "Suporte"},
    {"FECHAR", "btnFechar", "btnSFechar", "Fechar Sistema"},
    {"PEDIDOSCOMPRAS", "btnPedidosCompras", "btnSPedidosCompras", "Pedidos de Compras"},
    {"CAIXA", "btnCaixa", "btnSCaixa", "Caixa"},
}};

std::array<bool, kBotoesBarra> LeConfigToolBar() {
    std::array<bool, kBotoesBarra> visiveis;
    visiveis.fill(true);
    sys::IniFile ini(sys::programFile(QStringLiteral("ConfigToolBar.ini")));
    const QString secao = QStringLiteral("TOOLBAR");
    for (int i = 0; i < kBotoesBarra; ++i) {
        const QString chave = QLatin1StringView(BotoesBarra[i].chave);
        if (ini.readString(secao, chave).isEmpty()) ini.writeString(secao, chave, QStringLiteral("-1"));
        else visiveis[i] = ini.readBool(secao, chave, true);
    }
    return visiveis;
}

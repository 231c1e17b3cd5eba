/*
 * Reads two INI files kept with the program and fills in the defaults they lack. CarregaConfigImp
 * goes over configimp.INI twice: first it writes a default for each key without a value, then it
 * reads the print choices into the shared settings groups, where they replace what was there.
 * LeConfigToolBar makes one pass over ConfigToolBar.ini and returns one flag for each entry of
 * BotoesBarra. Both write through GravaPadrao, so a folder that refuses the write does not stop
 * either load.
 */
#include "shell/ConfigIni.h"

#include "core/Mensagens.h"
#include "core/ambiente/Codigos.h"
#include "core/ambiente/OrdemServico.h"
#include "core/ambiente/Sessao.h"
#include "core/ambiente/Vendas.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"

namespace {

// A key counts as present only with a value: an empty value is rewritten with the default.
struct Padrao {
    // Section and key identify a setting together: COPIAS alone stands under VENDA, RECIBO and
    // ORDEM_SERVICOS.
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

// Writes a missing key's default. A folder the program may not write (a read-only share) keeps
// the defaults in memory for this run, and the user hears of it once.
void GravaPadrao(sys::IniFile& ini, const QString& secao, const QString& chave,
                 const QString& valor) {
    // Shared by both INI files and kept until the program ends, so a refusal on configimp.INI also
    // silences later ones on ConfigToolBar.ini.
    static bool avisado = false;
    try {
        ini.writeString(secao, chave, valor);
    } catch (const std::runtime_error& e) {
        // Returning normally lets the caller's loop go on to its next key; the readers supply the
        // default themselves.
        if (avisado) return;
        avisado = true;
        ExibeErro(QStringLiteral(
                      "Não foi possível gravar as configurações padrão desta estação na pasta do "
                      "programa; elas serão usadas sem ser gravadas até que a pasta permita "
                      "gravação.\r\rMensagem de erro: ") +
                  QString::fromUtf8(e.what()));
    }
}

// A number the user or an older version wrote badly keeps the default instead of stopping
// the start-up.
int Inteiro(const QString& texto, int padrao) {
    // Blanks around the number are accepted and anything else is not: " 2 " gives 2, while "2x"
    // and an empty text give `padrao`.
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : padrao;
}

}  // namespace

void CarregaConfigImp() {
    sys::IniFile ini(sys::programFile(QStringLiteral("configimp.INI")));
    // A key that already has a value is left alone, so a key added to the table reaches existing
    // files without touching the workstation's choices.
    for (const Padrao& p : padroesConfigImp) {
        const QString secao = QLatin1StringView(p.secao), chave = QLatin1StringView(p.chave);
        if (ini.readString(secao, chave).isEmpty())
            GravaPadrao(ini, secao, chave, QLatin1StringView(p.valor));
    }
    // What the file holds, else (nothing could be written) the default.
    auto le = [&ini](const char* secao, const char* chave) {
        // Reads again instead of trusting the first pass, whose writes may have failed.
        const QString valor = ini.readString(QLatin1StringView(secao), QLatin1StringView(chave));
        if (!valor.isEmpty()) return valor;
        // With COPIAS of VENDA unwritten, this search finds the table's "1", the same text the
        // file would have given.
        for (const Padrao& p : padroesConfigImp)
            if (qstrcmp(p.secao, secao) == 0 && qstrcmp(p.chave, chave) == 0)
                return QString::fromLatin1(p.valor);
        // Reached only for a pair that padroesConfigImp does not list; the text is empty here.
        return valor;
    };
    // The number given to Inteiro covers a value that is present but unreadable, which `le`
    // returns as it stands: MARGEME=abc gives 0. Keep it equal to the table's default.
    AmbSessao().AMB_Impressora_MargemE = Inteiro(le("IMPRESSORA", "MARGEME"), 0);
    AmbVendas().AMB_Vendas_ImprimirDiretoImpressora =
        LeCodigo<bool>(le("VENDA", "IMPRIMIR_DIRETO_IMPRESSORA"));
    // Only the form of the number is checked, not its range: 0 or a negative count is stored as
    // written.
    AmbVendas().AMB_Vendas_Copias = Inteiro(le("VENDA", "COPIAS"), 1);
    // The workstation's choice wins over the shared table's.
    AmbOrdemServico().AMB_OrdemServico_ImprimirDiretoImpressora =
        LeCodigo<bool>(le("ORDEM_SERVICOS", "IMPRIMIR_DIRETO_IMPRESSORA"));
    AmbOrdemServico().AMB_OrdemServico_Copias = Inteiro(le("ORDEM_SERVICOS", "COPIAS"), 1);
}

// The position of an entry ties it to its flag in LeConfigToolBar's result, so code that uses both
// must index them alike. A new button needs kBotoesBarra raised with it: a larger constant without
// its entry leaves null pointers at the end, and an extra entry without it does not compile.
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
    // Starting from shown means a key that is missing, whether or not its default can be written,
    // needs no further step below.
    visiveis.fill(true);
    sys::IniFile ini(sys::programFile(QStringLiteral("ConfigToolBar.ini")));
    const QString secao = QStringLiteral("TOOLBAR");
    for (int i = 0; i < kBotoesBarra; ++i) {
        const QString chave = QLatin1StringView(BotoesBarra[i].chave);
        if (ini.readString(secao, chave).isEmpty())
            GravaPadrao(ini, secao, chave, QStringLiteral("-1"));
        else
            visiveis[i] = ini.readBool(secao, chave, true);
    }
    return visiveis;
}

/*
 * Screens for settings of the workstation and of start-up. Receipts, printer margin and start-up
 * lists are described as data: a Campo table inside a Declaracao that goes to TelaConfiguracoes,
 * with the constructors adding the rules a table can't express. The first two name an ini section,
 * the third a database table. The toolbar screen works without a Declaracao: it builds its own
 * checkboxes, reads and writes ConfigToolBar.ini directly, and after a save has the open main
 * window apply its toolbar again. There one index ties together BotoesBarra, nomesCaixas and
 * caixas, so their orders must agree.
 */
#include "settings/uConfiguracoesEstacao.h"

#include <QApplication>
#include <QGridLayout>
#include <QVBoxLayout>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/ambiente/Sessao.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/usuarios/Log.h"
#include "platform/db/Transaction.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"
#include "shell/uPrincipal.h"

using namespace configuracoes;

namespace {

// Each pair is the text shown and the code kept under TAMANHO_RECIBO: picking "Bobina de 80mm"
// stores 8M. A label can be reworded freely, but a changed code no longer matches what the
// workstation's file already holds.
const Opcao tamanhosRecibo[] = {
    {"A4", "A4"},
    {"Bobina de 80mm", "8M"},
    {"Bobina de 48 colunas(Com Driver Generic/Text Only)", "48"},
    {"Bobina de 40 colunas(Com Driver Generic/Text Only)", "40"},
};

// Positional entries run objeto, rotulo, tipo, coluna, chaveIni, options. The {} in fourth place
// leaves the column empty, so the value belongs to the ini key that follows; drop it and the key
// would be taken for a column name.
const Campo camposRecibos[] = {
    {"cbTamanhoRecibo",
     "Tipo de papel que será impresso o recibo:",
     Tipo::Opcoes,
     {},
     "TAMANHO_RECIBO",
     tamanhosRecibo},
    {"cbImprimirDiretoImpressora",
     "Deseja imprmir o recibo diretamente na impressora:",
     Tipo::Opcoes,
     {},
     "IMPRIMIR_DIRETO_IMPRESSORA"},
    {.objeto = "edCopias",
     .rotulo =
         "Quando o recibo é impresso diretamente na impressora quantas copias deseja imprimir: ",
     .tipo = Tipo::Inteiro,
     .chaveIni = "COPIAS",
     .tamanho = 1},
};
// Also positional: the {} stands where other screens name their table, and "RECIBO" is the ini
// section holding all three keys.
const Declaracao recibos = {
    "fConfiguracoesRecibos",
    "Configurações de Recibos",
    {},
    "RECIBO",
    camposRecibos,
    "Alterou as configurações dos recibos.",
    "Configurações gravadas com sucesso.",
    "Não foi possível gravar as configurações dos recibos, mensagem de erro:",
    true};

const Campo camposImpressora[] = {
    {.objeto = "edMargemE",
     .rotulo = "Margem esquerda para impressão em impressora de cupom não fiscal em mm:",
     .tipo = Tipo::TextoInteiro,
     .chaveIni = "MARGEME",
     .tamanho = 3},
};
const Declaracao impressora = {
    "fConfiguracoesImpressora",
    "Configurações de Impressora",
    {},
    "IMPRESSORA",
    camposImpressora,
    "Alterou as configurações de impressora.",
    "Configurações gravadas com sucesso.",
    "Não foi possível gravar as configurações de impressora, mensagem de erro:",
    true};

// Here the fourth value is filled and no ini key follows, so these choices are columns of
// configuracoes_inicializacao, not keys in the workstation's file.
const Campo camposInicializacao[] = {
    {"cbMostrarContasReceber", "Mostrar as Contas a Receber ao inciar o sistema:", Tipo::Opcoes,
     "mostrar_contas_receber"},
    {"cbMostrarContasPagar", "Mostrar as Contas a Pagar ao iniciar o sistama:", Tipo::Opcoes,
     "mostrar_contas_pagar"},
    {"cbMostrarEstoqueMinimo", "Mostrar os produtos com estoque mínimo ao iniciar o sistema:",
     Tipo::Opcoes, "mostrar_estoque_minimo"},
    {"cbMostrarAgendamentosVisitas", "Mostrar o agendamento de visitas ao iniciar o sistema:",
     Tipo::Opcoes, "mostrar_agendamentos_visitas"},
    {"cbMostrarChequesRecebidos", "Mostrar os cheques recebidos ao inciar o sistema:", Tipo::Opcoes,
     "mostrar_cheques_recebidos"},
    {"cbMostrarChequesEmitidos", "Mostrar os cheques emitidos ao iniciar o sistema:", Tipo::Opcoes,
     "mostrar_cheques_emitidos"},
    {"cbMostrarAniversariantesMes", "Mostrar aniversariantes do mês ao iniciar o sistema:",
     Tipo::Opcoes, "mostrar_aniversariantes_mes"},
};
const Declaracao inicializacao = {
    .nomeForm = "fConfiguracoesInicializacao",
    .titulo = "Configurações de Inicialização",
    .tabela = "configuracoes_inicializacao",
    .secaoIni = nullptr,
    .campos = camposInicializacao,
    .log = "Alterou as configurações de inicializacao.",
    .sucesso = "Configurações gravadas com sucesso.",
    .falha = "Não foi possível gravar os dados, mensagem de erro:",
    .falhaComErro = true,
    .foco = "cbMostrarContasPagar",
};

// One per toolbar key, in the order of the file's keys.
const char* const nomesCaixas[kBotoesBarra] = {"cbClientes",
                                               "cbVendas",
                                               "cbOrdensServicos",
                                               "cbProdutos",
                                               "cbServicos",
                                               "cbFornecedores",
                                               "cbAgendamentoVisitas",
                                               "cbContasPagar",
                                               "cbContasReceber",
                                               "cbOrcamentosOS",
                                               "cbOrcamentosVendas",
                                               "cbVendasConsignadas",
                                               "cbSugestoes",
                                               "cbSuporte",
                                               "cbFechar",
                                               "cbPedidosCompras",
                                               "cbCaixa"};

// Returns a new object by value on every call, so loading and saving share no open state, just the
// file in the program folder.
sys::IniFile configToolBar() {
    return sys::IniFile(sys::programFile(QStringLiteral("ConfigToolBar.ini")));
}

}  // namespace

TfConfiguracoesRecibos::TfConfiguracoesRecibos(QWidget* parent)
    : TelaConfiguracoes(recibos, parent) {
    TEditZk* copias = edit("edCopias");
    // Runs when the user leaves the field, so a count below 1 is corrected before a save by
    // button: 0 turns into 1, while 3 stays. Passing this as context ends the connection with the
    // form.
    connect(copias, &TEditZk::exited, this, [copias] {
        if (core::ConverteTextoInteiro(copias->text()) < 1) copias->setText(QStringLiteral("1"));
    });
}

TfConfiguracoesImpressora::TfConfiguracoesImpressora(QWidget* parent)
    : TelaConfiguracoes(impressora, parent) {
    TEditZk* margem = edit("edMargemE");
    connect(margem, &TEditZk::exited, this, [margem] {
        // The flag, not the number, decides: "12" passes, while "12a" and an empty field both fail
        // and would otherwise be indistinguishable from a typed 0, since toInt returns 0 on
        // failure. A minus sign is accepted by toInt, so "-5" passes as well.
        bool ok = false;
        (void)margem->text().trimmed().toInt(&ok);
        if (ok) return;
        zk::recusaCampo(margem, QStringLiteral("Somente números são aceitos nesse campo."));
        // Leaves a valid number behind, so the next exit from the field passes even if the user
        // types nothing.
        margem->setText(QStringLiteral("0"));
        margem->setFocus();
    });
}

// The margin in use since start-up, not the file's: what the receipts print with now.
void TfConfiguracoesImpressora::formShow() {
    // The base goes first so that the margin set below is the last value written to the field.
    TelaConfiguracoes::formShow();
    edit("edMargemE")->setText(QString::number(AmbSessao().AMB_Impressora_MargemE));
}

// Copies the field into the session value that formShow displays, which keeps a reopened screen in
// step with the margin in use.
void TfConfiguracoesImpressora::atualizaAmbiente() {
    AmbSessao().AMB_Impressora_MargemE = inteiro("edMargemE");
}

TfConfiguracoesInicializacao::TfConfiguracoesInicializacao(QWidget* parent)
    : TelaConfiguracoes(inicializacao, parent) {}

TfConfiguracoesToolBar::TfConfiguracoesToolBar(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fConfiguracoesToolBar"));
    setWindowTitle(QStringLiteral("Configurações da Barra de Botões da Tela Principal"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new TLabelZk(QStringLiteral("Escolha quais botões devem e quais não devem "
                                               "aparecer na barra de botões da tela principal."),
                                this));
    auto* grade = new QGridLayout;
    // Three boxes per row: index 7 lands in row 2, column 1. The same index picks the caption from
    // BotoesBarra and the object name from nomesCaixas, so a new toolbar button needs an entry at
    // the same position in both.
    for (int i = 0; i < kBotoesBarra; ++i) {
        const BotaoBarra& b = BotoesBarra[i];
        caixas[i] = new TCheckBoxZk(QString::fromUtf8(b.texto), this);
        caixas[i]->setObjectName(QLatin1StringView(nomesCaixas[i]));
        grade->addWidget(caixas[i], i / 3, i % 3);
    }
    lay->addLayout(grade);
    lay->addLayout(BotoesGravarFechar(this, btnGravar, btnFechar, [this] { gravar(); }));
}

void TfConfiguracoesToolBar::formShow() {
    const sys::IniFile ini = configToolBar();
    // Without the file the boxes keep their current state and nothing gets the focus.
    if (!ini.exists()) {
        ExibeMensagem(
            QStringLiteral("Arquivo de configurações não encontrado, reinicie o sistema para que o "
                           "arquivo seja criado novamente."));
        return;
    }
    // A key absent from the file counts as true, so a button added later shows up ticked until
    // someone saves it unticked.
    for (int i = 0; i < kBotoesBarra; ++i)
        caixas[i]->setChecked(
            ini.readBool(QStringLiteral("TOOLBAR"), QLatin1StringView(BotoesBarra[i].chave), true));
    caixas[0]->setFocus();
}

void TfConfiguracoesToolBar::gravar() {
    try {
        sys::IniFile ini = configToolBar();
        // Writes all the keys, ticked or not, as -1 or 0; formShow reads the same keys back with
        // readBool, so both ends must keep to the same spelling of true and false.
        for (int i = 0; i < kBotoesBarra; ++i)
            ini.writeString(QStringLiteral("TOOLBAR"), QLatin1StringView(BotoesBarra[i].chave),
                            caixas[i]->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
        // qobject_cast gives null for top-level windows of other classes, this form among them
        // when it is one, so just the main window reacts. It comes after the writes so that the
        // file already holds the new choices.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* principal = qobject_cast<TfPrincipal*>(w)) principal->AplicaBarraBotoes();
        db::transact(db::Connection::instance(), [] {
            GeraLog(
                QStringLiteral("Alterou as configurações de barra de botões da tela principal."));
        });
    } catch (const std::exception& e) {
        core::RegistraFalha(lcSistema(), QStringLiteral("Barra de botões não gravada"), e);
        ExibeMensagem(core::Frases(
            {QStringLiteral(
                 "Não foi possível gravar as configurações da barra de botões, mensagem de erro:"),
             core::CausaFalha(e)}));
        // Skips the success message below, which must appear only when the block above ran to its
        // end.
        return;
    }
    ExibeMensagem(QStringLiteral("Configurações gravadas com sucesso."));
}

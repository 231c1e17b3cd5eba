/*
 * Describes the cartoes table as a single Definicao, from which the data module, the entry form
 * and the list of the header are instantiated. The field checks and initial values are hooked into
 * that definition, so they run wherever it is used. Beside it stand two direct lookups by card
 * key, and the check a payment form makes of the typed number of instalments, which relies on the
 * lookup giving 0 for a card that does not exist.
 */
#include "registers/Cartoes.h"

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/LookupCombo.h"

using namespace cadastro;

namespace {

// Must equal the coluna of the "Local do Crédito" field below: the condition that shows the bank
// account field refers to that field by this name.
const QString kLocal = QStringLiteral("local_credito");

std::vector<Opcao> simNao() {
    return {{"Sim", "S"}, {"Não", "N"}};
}

// Only the upper bound is tested here, and it is inclusive: 100 passes, 100,0001 is refused. The
// field keeps four decimals, so such a value can be typed. An empty return means the value is
// accepted.
QString conferePorcentagem(const db::Value& v, qint64) {
    if (v.toCurrency() > db::Currency::fromUnits(100))
        return QStringLiteral("A tarifa em porcentagem deve ser no máximo 100%.");
    return {};
}

// The minimum of 1 also keeps 0 free for GetNroMaxParcelas, where it means that the card was not
// found; a card stored with 0 would be reported as missing by ChecaNumeroMaxParcelas.
QString confereParcelas(const db::Value& v, qint64) {
    if (v.toInt() < 1) return QStringLiteral("O número máximo de parcelas deve ser no mínimo 1.");
    return {};
}

}  // namespace

const Definicao& DefinicaoCartoes() {
    // Built once, on the first call, and returned by reference ever after, so the callers share
    // one object that lives as long as the program. The codes stored by the option fields (S/N,
    // A/I, CAI/CON) are repeated in the initial values further down, and CON also in the condition
    // of the account field; a code changed in one place must be changed in the others. The account
    // field is tied to that condition, so its "required" message speaks of the choice "Conta
    // Bancária".
    static const Definicao d{
        .tabela = "cartoes",
        .chave = "id_cartao",
        .campos =
            {{.coluna = "nome",
              .rotulo = QStringLiteral("Nome do Cartão/Convênio"),
              .tamanho = 50,
              .obrigatorio = QStringLiteral(
                  "O campo Nome precisa ser preenchido, preencha o campo e tente novamente."),
              .perguntaRepetido = QStringLiteral(
                  "Já existe um cartão com esse nome, deseja cadastrar outro com o mesmo nome ?")},
             {.coluna = "tarifa_r",
              .rotulo = QStringLiteral("Tarifa em R$"),
              .tipo = Campo::Tipo::Moeda},
             {.coluna = "tarifa_p",
              .rotulo = QStringLiteral("Tarifa em %"),
              .tipo = Campo::Tipo::Porcentagem,
              .casas = 4,
              .confere = conferePorcentagem},
             {.coluna = "nro_max_parcelas",
              .rotulo = QStringLiteral("Número Máximo de Parcelas"),
              .tipo = Campo::Tipo::Inteiro,
              .tamanho = 3,
              .obrigatorio = QStringLiteral(
                  "O campo Número Máximo de Parcelas precisa ser preenchido, preencha o campo e "
                  "tente novamente."),
              .confere = confereParcelas},
             {.coluna = "dividir_tarifa",
              .rotulo = QStringLiteral("Dividir a Tarifa Entre as Parcelas"),
              .tipo = Campo::Tipo::Opcoes,
              .opcoes = simNao(),
              .opcaoPadrao = 1},
             {.coluna = "quitar",
              .rotulo = QStringLiteral("Quitar Assim que Lançado"),
              .tipo = Campo::Tipo::Opcoes,
              .opcoes = simNao(),
              .opcaoPadrao = 1},
             {.coluna = "ai",
              .rotulo = QStringLiteral("Ativo/Inativo"),
              .tipo = Campo::Tipo::Opcoes,
              .opcoes = {{"Ativo", "A"}, {"Inativo", "I"}},
              .opcaoPadrao = 1},
             {.coluna = "local_credito",
              .rotulo = QStringLiteral("Local do Crédito"),
              .tipo = Campo::Tipo::Opcoes,
              .opcoes = {{"Caixa", "CAI"}, {"Conta Bancária", "CON"}},
              .opcaoPadrao = 1,
              .dica =
                  QStringLiteral("Informe o local onde o crédito do lançamento será creditado")},
             {.coluna = "id_conta_credito",
              .rotulo = QStringLiteral("Conta Bancária"),
              .obrigatorio = QStringLiteral(
                  "Ao escolher o local de crédito \"Conta Bancária\" é necessário escolher também "
                  "a conta onde será feito o crédito dos lançamentos."),
              .lista = Lista{.tabela = "contas",
                             .chave = "id_conta",
                             .exibe = "apelido",
                             .semNenhum = true},
              .visivelSe = Condicao{kLocal, {QStringLiteral("CON")}}},
             {.coluna = "observacoes",
              .rotulo = QStringLiteral("Observações"),
              .tipo = Campo::Tipo::Memo}},
        .consulta = QStringLiteral("SELECT * FROM cartoes  "),
        .filtros = {{.condicao = QStringLiteral("WHERE nome LIKE :nome"),
                     .parametro = QStringLiteral("nome")}},
        .colunas = {{QStringLiteral("NOME"), QStringLiteral("Nome do Cartão/Convênio"), 400}},
        .colunaOrdemInicial = QStringLiteral("NOME"),
        .permissoes = {.novo = QStringLiteral("01.17.01"),
                       .alterar = QStringLiteral("01.17.02"),
                       .consultar = QStringLiteral("01.17.03"),
                       .excluir = QStringLiteral("01.17.04")},
        .vinculos = {{"lancamentos_cartoes", QStringLiteral(" lançamento de cartão"),
                      QStringLiteral(" lançamentos de cartão")},
                     {"ordens_servicos", QStringLiteral(" ordem de serviços"),
                      QStringLiteral(" ordens de serviços")}},
        .intervaloStatus = 5000,
        .substantivo =
            Substantivo{QStringLiteral("cartão/convênio"), QStringLiteral("cartões/convênios")},
        .textos =
            {.tituloNovo = QStringLiteral("Inclusão de Cartões/Convênios"),
             .tituloAlterar = QStringLiteral("Alteração de Cartão/Convênio"),
             .tituloConsultar = QStringLiteral("Consulta de Cartão/Convênio"),
             .selecioneExcluir =
                 QStringLiteral("É necessário escolher o cartão que deseja excluir."),
             .naoEncontrado = QStringLiteral(
                 "O cartão/convênio não foi encontrado, tente novamente, caso o problema "
                 "persista, entre em contato com o suporte técnico."),
             .alterado = QStringLiteral("Cartão/Convênio alterado com sucesso."),
             .excluido = QStringLiteral("Cartão/Convênio excluído com sucesso."),
             .falhaCadastrar = QStringLiteral(
                 "Não foi possível cadastrar o cartão/convênio. tente novamente, mensagem:{erro}"),
             .falhaAlterar = QStringLiteral(
                 "Não foi possível alterar o cartão/convênio. Tente novamente, mensagem:{erro}"),
             .falhaExcluir = QStringLiteral(
                 "Não foi possível excluir o cartão/convênio, tente novamente caso o problema "
                 "persista entre em contato com o suporte técnico, mensagem:{erro}"),
             .logNovo = QStringLiteral("Novo cartão/convênio cadastrado, nome:{NOME}"),
             .logAlterado = QStringLiteral("Cartão/Convênio nome:{NOME} alterado."),
             .logExcluido = QStringLiteral("Cartão/Convênio excluído, nome:{NOME}")},
        .ganchos = {.valoresIniciais =
                        [](Registro& r) {
                            // The keys are the column names in upper case, unlike the lower-case
                            // names of the field list. Starting at 1 lets an untouched form
                            // satisfy confereParcelas.
                            r[QStringLiteral("NRO_MAX_PARCELAS")] = qint64(1);
                            r[QStringLiteral("DIVIDIR_TARIFA")] = QStringLiteral("S");
                            r[QStringLiteral("QUITAR")] = QStringLiteral("N");
                            r[QStringLiteral("AI")] = QStringLiteral("A");
                            // Starts on the cash box, a value that does not meet the account
                            // field's condition, so a new card asks for no bank account until the
                            // place of credit is changed.
                            r[QStringLiteral("LOCAL_CREDITO")] = QStringLiteral("CAI");
                        }},
        .lista = {.temConsultar = true},
    };
    return d;
}

// Reads one column of one row. With no such card there is no row, and the missing value converts
// to 0, the answer ChecaNumeroMaxParcelas tests for.
int TDmCartoes::GetNroMaxParcelas(qint64 IdCartao) {
    db::Query q(
        QStringLiteral("SELECT nro_max_parcelas FROM cartoes WHERE id_cartao = :id_cartao"));
    q.bind(QStringLiteral("id_cartao"), IdCartao);
    return int(q.scalar().toInt());
}

// Looks the card up by its key, id_cartao, and not by anything the user types.
QString TDmCartoes::GetNomeCartao(qint64 IdCartao) {
    db::Query q(QStringLiteral("SELECT nome FROM cartoes WHERE id_cartao = :id_cartao"));
    q.bind(QStringLiteral("id_cartao"), IdCartao);
    return q.scalar().toString();
}

// Checks in order of cost: the typed number first, which needs no database, then the card, then
// the number against the card's maximum. Each failure returns at once, so the user is told of one
// problem at a time.
bool ChecaNumeroMaxParcelas(TEditZk* numeroParcelas, ui::LookupCombo* cartoes) {
    const int n = core::ConverteTextoInteiro(numeroParcelas->text());
    // Negative numbers are caught here as well as 0. The text is put back to 1, the lowest number
    // allowed, after the refusal has been told.
    if (n <= 0) {
        zk::recusaCampo(numeroParcelas,
                        QStringLiteral("O número de parcelas deve ser maior que 0."));
        numeroParcelas->setText(QStringLiteral("1"));
        return false;
    }
    const int maximo = TDmCartoes::GetNroMaxParcelas(cartoes->currentKey());
    // Here the card is what needs mending, so the focus goes to the combo and the typed number is
    // kept.
    if (maximo == 0) {
        ExibeMensagem(QStringLiteral("Cartão não encontrado."));
        cartoes->setFocus();
        return false;
    }
    // The maximum itself is allowed: with a maximum of 12, 12 passes and 13 is refused. The typed
    // number stays in the field for the user to correct.
    if (n > maximo) {
        ExibeMensagem(QStringLiteral("O número máximo de parcelas para esse cartão/convênio é ") +
                      QString::number(maximo));
        numeroParcelas->setFocus();
        return false;
    }
    return true;
}

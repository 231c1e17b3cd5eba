#include "sales/uDadosVendas.h"

#include <QCloseEvent>
#include <QDate>
#include <QTime>

#include "core/Ambiente.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "registers/Clientes.h"
#include "registers/DataModuleProdutos.h"
#include "registers/Vendedores.h"
#include "sales/DataModuleVendas.h"
#include "sales/FinalizaVenda.h"
#include "sales/UFormaPagamentoVenda.h"
#include "sales/uFinalizaVenda.h"

using db::Currency;

namespace {

const QString kNova = QStringLiteral("Nova");
const QString kContinuar = QStringLiteral("Continuar");
const QString kConsultar = QStringLiteral("Consultar");
const QString kNaoPodeAlterar =
    QStringLiteral("A venda não pode ser alterada, ela não está em aberto.");
const QString kCadastrada = QStringLiteral("Venda %1 alterada.");

db::Value chaveOuNulo(qint64 id) {
    return id > 0 ? db::Value(id) : db::Value();
}

}  // namespace

TfDadosVendas::Ganchos& TfDadosVendas::ganchos() {
    static Ganchos g;
    return g;
}

const TfDadosDocumento::Declaracao& TfDadosVendas::declaracao() {
    static const Declaracao d{
        .nomeObjeto = QStringLiteral("fDadosVendas"),
        .titulo = QStringLiteral("Vendas"),
        .grupoCabecalho = QStringLiteral("Dados da Venda"),
        .rotuloCodigo = QStringLiteral("Código da Venda"),
        .grupoLinhas = QStringLiteral("Inclusão de Produtos na Venda"),
        .nomeGrade = QStringLiteral("dbgItensVendas"),
        .nomeFinalizar = QStringLiteral("btnFinalizarVenda"),
        .textoFinalizar = QStringLiteral("F10 - Finalizar Venda"),
        .contextoBusca = QStringLiteral("Vendas"),
        .contextoNovo = QStringLiteral("DadosVendas"),
        .cabecalho = DmVendas().CdsVendas,
        .campoChave = QStringLiteral("ID_VENDA"),
        .linhas = DmVendas().CDSItensVendas,
        .parametroLinhas = QStringLiteral("id_venda"),
    };
    return d;
}

TfDadosVendas::TfDadosVendas(QWidget* parent) : TfDadosDocumento(declaracao(), parent) {
    connect(edCodigo, &TEditZk::exited, this, [this] { edCodigoExit(); });
    connect(edData, &TEditZk::exited, this, [this] { edDataExit(); });
    connect(edHora, &TEditZk::exited, this, [this] { edHoraExit(); });
    connect(edCodCli, &TEditZk::exited, this, [this] { edCodCliExit(); });
    connect(edCodVen, &TEditZk::exited, this, [this] { edCodVenExit(); });
    connect(edCodPro, &TEditZk::exited, this, [this] { edCodProExit(); });
    connect(edCodigoBarras, &TEditZk::exited, this, [this] { edCodigoBarrasExit(); });
    connect(btnIncluirItem, &QPushButton::clicked, this, [this] { btnIncluirItemClick(); });
    connect(btnExcluirItem, &QPushButton::clicked, this, [this] { btnExcluirItemClick(); });
    connect(btnFinalizarVenda, &QPushButton::clicked, this, [this] { btnFinalizarVendaClick(); });
    auto gancho = [this](std::function<void(TfDadosVendas&)> Ganchos::*g) {
        return [this, g] {
            if (ganchos().*g) (ganchos().*g)(*this);
        };
    };
    connect(btnIncluirKit, &QPushButton::clicked, this, gancho(&Ganchos::kits));
    connect(btnAlteraritem, &QPushButton::clicked, this, gancho(&Ganchos::alteraItem));
    connect(btnObservacoes, &QPushButton::clicked, this, gancho(&Ganchos::observacoes));
    connect(btnMotivoCancelamento, &QPushButton::clicked, this,
            gancho(&Ganchos::motivoCancelamento));
}

bool TfDadosVendas::alteraPreco() const {
    return AMB().AMB_Vendas_AlterarPreco;
}

bool TfDadosVendas::focoNoCodigo() const {
    return AMB().AMB_Vendas_FocoCodProCodBar == FocoItem::CodigoProduto;
}

void TfDadosVendas::NovoCodigo() {
    edCodigo->setText(QString::number(core::RetornaProximoCodigo("vendas", "codigo")));
}

void TfDadosVendas::FocoInicioVenda() {
    TEditZk* alvo = nullptr;
    switch (AMB().AMB_Vendas_FocoInicioVenda) {
        case FocoVenda::Codigo: alvo = edCodigo; break;
        case FocoVenda::Data: alvo = edData; break;
        case FocoVenda::CodCli: alvo = edCodCli; break;
        case FocoVenda::CodVen: alvo = edCodVen; break;
        case FocoVenda::CodPro: alvo = edCodPro; break;
        case FocoVenda::CodBar: alvo = edCodigoBarras; break;
        case FocoVenda::Nenhum: break;
    }
    if (alvo && alvo->isEnabled() && alvo->focusPolicy() != Qt::NoFocus) alvo->setFocus();
}

bool TfDadosVendas::consultando() const {
    return Operacao == kConsultar;
}

void TfDadosVendas::imprimeComprovante(qint64 id) {
    if (ganchos().imprimeComprovante) ganchos().imprimeComprovante(id);
}

void TfDadosVendas::imprimeCarne(qint64 id) {
    if (ganchos().imprimeCarne) ganchos().imprimeCarne(id);
}

void TfDadosVendas::formShow() {
    const bool nova = Operacao == kNova, continuar = Operacao == kContinuar;
    edQuantidade->setCasaDecimal(AMB().AMB_CasasDecimais_ProdutoQuantidade);
    LimparCampos();
    lbFormaPagamento->clear();
    for (TBitBtnZk* b : {btnNCli, btnBCli, btnBPro, btnNPro, btnBVen}) b->setEnabled(true);
    for (TBitBtnZk* b : {btnIncluirItem, btnAlteraritem, btnExcluirItem, btnIncluirKit})
        b->setVisible(true);
    btnMotivoCancelamento->setVisible(false);
    // Buttons whose screens are not part of the program yet would do nothing: disabled, saying so.
    const struct {
        TBitBtnZk* botao;
        std::function<void(TfDadosVendas&)> Ganchos::*gancho;
        const char* motivo;
    } semTela[] = {
        {btnAlteraritem, &Ganchos::alteraItem, "A alteração de itens ainda não está disponível."},
        {btnIncluirKit, &Ganchos::kits, "A inclusão de kits ainda não está disponível."},
        {btnObservacoes, &Ganchos::observacoes,
         "As observações da venda ainda não estão disponíveis."},
        {btnMotivoCancelamento, &Ganchos::motivoCancelamento,
         "O motivo do cancelamento ainda não está disponível."}};
    for (const auto& b : semTela)
        b.botao->setDisponivel(bool(ganchos().*b.gancho), QString::fromUtf8(b.motivo));
    mostraDicas(Operacao != kConsultar);
    lbTotalProdutos->setVisible(AMB().AMB_Vendas_TotalizarQuantidade);
    if (nova || continuar) {
        CamposEmReadOnly(false);
        btnFinalizarVenda->setText(QStringLiteral("F10 - Finalizar Venda"));
        setWindowTitle(QStringLiteral("Lançamento de Vendas"));
        const bool data = AMB().AMB_Vendas_DeixarAlterarData;
        for (TEditZk* e : {edData, edHora}) {
            e->setReadOnly(!data);
            e->setFocusPolicy(data ? Qt::StrongFocus : Qt::NoFocus);
        }
        const bool codigo = AMB().AMB_Vendas_DeixarAlterarCodigo;
        edCodigo->setReadOnly(!codigo);
        edCodigo->setFocusPolicy(codigo ? Qt::StrongFocus : Qt::NoFocus);
    }
    if (nova) {
        NovoCodigo();
        IDVenda = 0;
        btnFinalizarVenda->setEnabled(false);
    }
    db::DataSet& v = *DmVendas().CdsVendas;
    if (Operacao == kConsultar) {
        CamposEmReadOnly(true);
        for (TBitBtnZk* b : {btnNCli, btnBCli, btnBPro, btnNPro, btnBVen}) b->setEnabled(false);
        for (TBitBtnZk* b : {btnIncluirItem, btnAlteraritem, btnExcluirItem, btnIncluirKit})
            b->setVisible(false);
        btnFinalizarVenda->setText(QStringLiteral("F10 - Forma de Pagamento"));
        const QString situacao = v.field(QStringLiteral("SITUACAO")).asString();
        if (situacao == QLatin1String("F")) {
            btnFinalizarVenda->setEnabled(true);
            const finalizacao::FormaPagamento* forma =
                FinalizacaoVenda().porLetra(v.field(QStringLiteral("FORMA_PAGAMENTO")).asString());
            lbFormaPagamento->setText(forma ? forma->finalizado : QString());
        } else if (situacao == QLatin1String("A")) {
            btnFinalizarVenda->setEnabled(false);
            lbFormaPagamento->setText(QStringLiteral("Venda em Aberto"));
        } else {
            btnFinalizarVenda->setEnabled(false);
            lbFormaPagamento->setText(QStringLiteral("Venda Cancelada"));
            btnMotivoCancelamento->setVisible(true);
        }
        setWindowTitle(QStringLiteral("Consulta de Venda"));
    }
    if ((continuar || Operacao == kConsultar) && v.isActive() && !v.isEmpty()) {
        edCodigo->setText(v.field(QStringLiteral("CODIGO")).asString());
        edData->setText(
            v.field(QStringLiteral("DATA")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
        edHora->setText(
            v.field(QStringLiteral("HORA")).asTime().toString(QStringLiteral("hh:mm:ss")));
        edCodCli->setText(v.field(QStringLiteral("CODCLI")).asString());
        edNomeCli->setText(v.field(QStringLiteral("NOME")).asString());
        edCodVen->setText(v.field(QStringLiteral("CODIGO_VENDEDOR")).asString());
        edNomeVen->setText(v.field(QStringLiteral("NOME_VENDEDOR")).asString());
    }
    AtualizaGridItensVendas();
    if (continuar) btnFinalizarVenda->setEnabled(!DmVendas().CDSItensVendas->isEmpty());
    if (nova) FocoInicioVenda();
    if (continuar) focoProduto();
    if (Operacao == kConsultar) btnFechar->setFocus();
}

bool TfDadosVendas::aindaAberta(const QString& recusa) {
    if (TDmVendas::RetornaSituacao(IDVenda) == QLatin1String("A")) return true;
    ExibeMensagem(recusa);
    if (ganchos().filtrarLista) ganchos().filtrarLista();
    close();
    return false;
}

bool TfDadosVendas::ValidaDadosVenda(qint64& IdCliente) {
    auto falha = [](const QString& texto, TEditZk* e) {
        ExibeMensagem(texto);
        e->setFocus();
        return false;
    };
    if (edCodigo->text().trimmed().isEmpty())
        return falha(QStringLiteral("O código da venda precisa ser preenchido, preencha o campo do "
                                    "código da venda e tente novamente."),
                     edCodigo);
    if (edData->text().trimmed().isEmpty() || !core::ValidaData(edData->text().trimmed()))
        return falha(QStringLiteral("A data da venda precisa ser preenchida, preencha o campo da "
                                    "data e tente novamente."),
                     edData);
    if (edHora->text().trimmed().isEmpty())
        return falha(QStringLiteral("A hora da venda precisa ser preenchida, preencha o campo da "
                                    "hora e tente novamente."),
                     edHora);
    IdCliente = 0;
    if (!edCodCli->text().trimmed().isEmpty()) {
        IdCliente = core::RetornaIdPorCodigo("clientes", "id_cliente", inteiro(edCodCli));
        if (IdCliente == -1) {
            IdCliente = 0;
            return falha(QStringLiteral("O cliente digitado não está cadastrado no sistema, tente "
                                        "outro código."),
                         edCodCli);
        }
    }
    // A code another sale took meanwhile is replaced when the row is written (InsereCabecalho).
    return true;
}

void TfDadosVendas::GravarNovaVenda() {
    if (IDVenda != 0) return;
    qint64 idCliente = 0;
    if (!ValidaDadosVenda(idCliente)) return;
    qint64 idVendedor = 0;
    if (!edCodVen->text().trimmed().isEmpty()) {
        idVendedor = core::RetornaIdPorCodigo("vendedores", "id_vendedor", inteiro(edCodVen));
        if (idVendedor == -1) {
            ExibeMensagem(
                QStringLiteral("O vendedor digitado não está cadastrado no sistema, "
                               "tente outro código."));
            edCodVen->setFocus();
            return;
        }
    }
    const QDate data = QDate::fromString(edData->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    QTime hora = QTime::fromString(edHora->text().trimmed(), QStringLiteral("hh:mm:ss"));
    if (!hora.isValid())
        hora = QTime::fromString(edHora->text().trimmed(), QStringLiteral("hh:mm"));
    qint64 codigo = inteiro(edCodigo);
    qint64 id = 0;
    try {
        id = documento::InsereCabecalho(TDmVendas::Documento(), codigo,
                                        {{"data", data},
                                         {"hora", hora.isValid() ? db::Value(hora) : db::Value()},
                                         {"id_cliente", chaveOuNulo(idCliente)},
                                         {"id_vendedor", chaveOuNulo(idVendedor)},
                                         {"situacao", QStringLiteral("A")}},
                                        QStringLiteral("Nova venda cadastrada, código:%1"));
    } catch (const std::exception& e) {
        ExibeMensagem(QStringLiteral("Não foi possível cadastrar a venda, mensagem de erro:") +
                      QString::fromStdString(e.what()));
        return;
    }
    IDVenda = id;
    edCodigo->setText(QString::number(codigo));
    db::DataSet& v = *DmVendas().CdsVendas;
    if (!v.isActive()) {
        v.setCommandText(TDmVendas::SelectVendas() + QStringLiteral("WHERE 1 = 0"));
        v.open();
    }
    v.append();
    v.setValue(QStringLiteral("ID_VENDA"), id);
    v.setValue(QStringLiteral("CODIGO"), codigo);
    v.setValue(QStringLiteral("DATA"), data);
    if (idCliente > 0) {
        v.setValue(QStringLiteral("ID_CLIENTE"), idCliente);
        v.setValue(QStringLiteral("CODCLI"), inteiro(edCodCli));
        v.setValue(QStringLiteral("NOME"), edNomeCli->text());
    }
    if (idVendedor > 0) {
        v.setValue(QStringLiteral("ID_VENDEDOR"), idVendedor);
        v.setValue(QStringLiteral("CODIGO_VENDEDOR"), inteiro(edCodVen));
        v.setValue(QStringLiteral("NOME_VENDEDOR"), edNomeVen->text());
    }
    v.setValue(QStringLiteral("SITUACAO"), QStringLiteral("A"));
    v.setValue(QStringLiteral("SITUACAOEXTENSO"), QStringLiteral("Em Aberto"));
    v.setValue(QStringLiteral("VALOR_TOTAL"), Currency());
    if (hora.isValid()) v.setValue(QStringLiteral("HORA"), hora);
    v.post();
    v.mergeChangeLog();
    AtualizaGridItensVendas();
}

void TfDadosVendas::ChecaCodigo() {
    if (edCodigo->text().trimmed().isEmpty()) {
        NovoCodigo();
        return;
    }
    const qint64 codigo = inteiro(edCodigo);
    if (core::VerificaCodigoEmUso("vendas", codigo, "id_venda", IDVenda)) {
        ExibeMensagem(QStringLiteral("O código ") + QString::number(codigo) +
                      QStringLiteral(" já está sendo utilizado para outra ") +
                      QStringLiteral("venda, tente outro código."));
        NovoCodigo();
        edCodigo->setFocus();
    }
}

void TfDadosVendas::AlterarCodigoVenda(qint64 IdVenda, qint64 Codigo) {
    documento::AlteraCodigo(TDmVendas::Documento(), IdVenda, Codigo);
}

void TfDadosVendas::edCodigoExit() {
    ChecaCodigo();
    db::DataSet& v = *DmVendas().CdsVendas;
    if (IDVenda == 0) return;
    const QString antigo = v.isActive() ? v.field(QStringLiteral("CODIGO")).asString() : QString();
    if (edCodigo->text().trimmed() == antigo) return;
    if (!edCodigo->isReadOnly() && !aindaAberta(kNaoPodeAlterar)) return;
    const qint64 codigo = inteiro(edCodigo);
    try {
        AlterarCodigoVenda(IDVenda, codigo);
    } catch (const std::exception& e) {
        const QString falha = QStringLiteral(
            "Não foi possível alterar o código da venda. Tente novamente, caso "
            "o problema persista entre em contato com o suporte técnico.");
        core::RegistraFalha(lcVendas(), falha, e);
        ExibeAviso(falha);
        return;
    }
    GeraLog(QStringLiteral("Venda alterada, código antigo:") + antigo +
            QStringLiteral(", novo código:") + QString::number(codigo) + QStringLiteral("."));
    espelha([&](db::DataSet& ds) { ds.setValue(QStringLiteral("CODIGO"), codigo); });
}

void TfDadosVendas::edDataExit() {
    if (IDVenda == 0) return;
    db::DataSet& v = *DmVendas().CdsVendas;
    const QDate data = QDate::fromString(edData->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid() || (v.isActive() && data == v.field(QStringLiteral("DATA")).asDate()))
        return;
    if (!edData->isReadOnly() && !aindaAberta(kNaoPodeAlterar)) return;
    if (!alteraCabecalho("data", data)) return;
    espelha([&](db::DataSet& ds) { ds.setValue(QStringLiteral("DATA"), data); });
}

void TfDadosVendas::edHoraExit() {
    const QString texto = edHora->text().trimmed();
    QTime hora;
    if (!texto.isEmpty()) {
        hora = QTime::fromString(texto, QStringLiteral("hh:mm:ss"));
        if (!hora.isValid()) hora = QTime::fromString(texto, QStringLiteral("h:mm"));
        if (!hora.isValid()) hora = QTime::fromString(texto, QStringLiteral("h:mm:ss"));
        if (!hora.isValid()) {
            hora = QTime::currentTime();
            edHora->setText(hora.toString(QStringLiteral("hh:mm:ss")));
            ExibeMensagem(QStringLiteral("Hora inválida, o horário deve estar no formado 00:00"));
        } else {
            edHora->setText(hora.toString(QStringLiteral("hh:mm:ss")));
        }
    }
    if (edHora->isReadOnly() || IDVenda == 0 || !hora.isValid()) return;
    db::DataSet& v = *DmVendas().CdsVendas;
    if (v.isActive() && v.field(QStringLiteral("HORA")).asTime() == hora) return;
    if (!aindaAberta(kNaoPodeAlterar)) return;
    if (!alteraCabecalho("hora", hora)) return;
    espelha([&](db::DataSet& ds) { ds.setValue(QStringLiteral("HORA"), hora); });
}

// The customer and the seller of the header: the typed code looked up and told apart when it is
// missing, inactive or blocked; an open sale takes the person (or loses it) at once.
struct TfDadosVendas::Pessoa {
    TEditZk* codigo;
    TEditZk* nome;
    QString campoId, campoCodigo, campoNome;
    core::NomeSql tabela, chave, coluna;
    std::function<std::optional<cadastro::Registro>(qint64)> busca;
    QString inexistente, inativo, bloqueado;
};

void TfDadosVendas::saiPessoa(const Pessoa& p) {
    db::DataSet& v = *DmVendas().CdsVendas;
    const QString texto = p.codigo->text().trimmed();
    if (IDVenda != 0) {
        if (v.isActive() && texto == v.field(p.campoCodigo).asString()) return;
        if (!aindaAberta(kNaoPodeAlterar)) return;
    }
    p.nome->clear();
    if (!texto.isEmpty()) {
        const auto r = p.busca(texto.toLongLong());
        if (!r) {
            ExibeMensagem(p.inexistente);
        } else {
            const QString situacao = r->value(QStringLiteral("ATIVO_INATIVO_BLOQUEADO")).toString();
            if (situacao == QLatin1String("I"))
                ExibeMensagem(p.inativo +
                              r->value(QStringLiteral("MOTIVO_INATIVIDADE")).toString());
            else if (situacao == QLatin1String("B"))
                ExibeMensagem(p.bloqueado +
                              r->value(QStringLiteral("MOTIVO_BLOQUEADO")).toString());
            else
                p.nome->setText(r->value(QStringLiteral("NOME")).toString());
        }
    }
    const bool achou = !p.nome->text().isEmpty();
    if (!achou && !texto.isEmpty()) p.codigo->setFocus();
    if (IDVenda == 0) return;
    const db::Value id =
        achou ? db::Value(core::RetornaIdPorCodigo(p.tabela, p.chave, texto.toLongLong()))
              : db::Value();
    if (!alteraCabecalho(p.coluna, id)) return;
    espelha([&](db::DataSet& ds) {
        ds.setValue(p.campoId, id);
        ds.setValue(p.campoCodigo, achou ? db::Value(texto.toLongLong()) : db::Value());
        ds.setValue(p.campoNome, p.nome->text());
    });
}

bool TfDadosVendas::alteraCabecalho(core::NomeSql coluna, const db::Value& valor) {
    try {
        if (documento::AtualizaCabecalho(TDmVendas::Documento(), IDVenda, coluna, valor,
                                         kCadastrada.arg(edCodigo->text().trimmed())))
            return true;
        ExibeMensagem(kNaoPodeAlterar);
    } catch (const std::exception& e) {
        ExibeMensagem(QStringLiteral("Não foi possível alterar a venda, mensagem de erro:") +
                      QString::fromStdString(e.what()));
    }
    return false;
}

void TfDadosVendas::edCodCliExit() {
    const Pessoa cliente{
        edCodCli,
        edNomeCli,
        QStringLiteral("ID_CLIENTE"),
        QStringLiteral("CODCLI"),
        QStringLiteral("NOME"),
        "clientes",
        "id_cliente",
        "id_cliente",
        [](qint64 codigo) { return cadastro::RegistroPorCodigo(DefinicaoClientes(), codigo); },
        QStringLiteral("Cliente não cadastrado, tente outro código."),
        QStringLiteral("O cliente está inativo, um cliente inativo não pode gerar vendas, motivo "
                       "da inatividade:"),
        QStringLiteral("O cliente está bloqueado, um cliente bloqueado não pode gerar vendas, "
                       "motivo do bloqueio:")};
    saiPessoa(cliente);
}

void TfDadosVendas::edCodVenExit() {
    const Pessoa vendedor{
        edCodVen,
        edNomeVen,
        QStringLiteral("ID_VENDEDOR"),
        QStringLiteral("CODIGO_VENDEDOR"),
        QStringLiteral("NOME_VENDEDOR"),
        "vendedores",
        "id_vendedor",
        "id_vendedor",
        [](qint64 codigo) { return TdmVendedores::SQLVendedorPorCodigo(codigo); },
        QStringLiteral(
            "Nenhum vendedor/funcionário cadastrado com esse código, tente outro código."),
        QStringLiteral("O vendedor/funcionário está inativo, um vendedor/funcionário inativo não "
                       "pode gerar vendas, motivo da inatividade: "),
        QStringLiteral("O vendedor/funcionário está bloqueado, um vendedor/funcionário bloqueado "
                       "não pode gerar vendas, motivo da bloqueio: ")};
    saiPessoa(vendedor);
}

void TfDadosVendas::mostraProduto(db::DataSet& p) {
    edCodPro->setText(p.field(QStringLiteral("CODIGO")).asString());
    edCodigoBarras->setText(p.field(QStringLiteral("CODIGO_BARRAS")).asString());
    edDescPro->setText(p.field(QStringLiteral("DESCRICAO")).asString());
    edUnidade->setText(p.field(QStringLiteral("UNIDADE")).asString());
    edQuantAtual->setText(textoQuantidade(p.field(QStringLiteral("QUANTIDADE")).asCurrency()));
    edValorUnitario->setText(moeda(p.field(QStringLiteral("PVENDA")).asCurrency()));
    CalculaVTotal();
    if (AMB().AMB_Vendas_IncluirProdutoSair) btnIncluirItem->click();
}

void TfDadosVendas::edCodProExit() {
    const QString codigo = core::FormataCodigoProduto(edCodPro->text());
    edCodPro->setText(codigo);
    edDescPro->clear();
    edUnidade->clear();
    edQuantAtual->setText(quantidadeZero());
    if (codigo.isEmpty()) return;
    db::DataSet& p = *DmVendas().CdsProdutoCodigo;
    p.close();
    p.setParam(QStringLiteral("codigo"), codigo);
    p.open();
    auto recusa = [this](const QString& texto) {
        ExibeMensagem(texto);
        edCodPro->setFocus();
    };
    if (p.isEmpty()) return recusa(QStringLiteral("Produto não cadstrado, tente outro código."));
    if (!AMB().AMB_Vendas_DeixarVenderSemEstoque &&
        p.field(QStringLiteral("QUANTIDADE")).asCurrency() <= Currency())
        return recusa(QStringLiteral("Produto sem estoque."));
    if (p.field(QStringLiteral("ATIVO_INATIVO")).asString() == QLatin1String("I"))
        return recusa(
            QStringLiteral("Produto inativo, um produto inativo não pode ser incluído em "
                           "vendas."));
    mostraProduto(p);
}

void TfDadosVendas::edCodigoBarrasExit() {
    const QString barras = edCodigoBarras->text().trimmed();
    if (barras.isEmpty()) return;
    edCodPro->clear();
    edDescPro->clear();
    edUnidade->clear();
    edQuantAtual->setText(quantidadeZero());
    db::DataSet& p = *DmVendas().CdsProdutoCodBarras;
    p.close();
    p.setParam(QStringLiteral("codigo_barras"), barras);
    p.open();
    auto recusa = [this](const QString& texto) {
        ExibeMensagem(texto);
        edCodigoBarras->setFocus();
    };
    if (p.isEmpty())
        return recusa(QStringLiteral("Produto não cadstrado, tente outro código de barras."));
    if (p.field(QStringLiteral("ATIVO_INATIVO")).asString() == QLatin1String("I"))
        return recusa(
            QStringLiteral("Produto inativo, um produto inativo não pode ser incluído em "
                           "vendas."));
    if (!AMB().AMB_Vendas_DeixarVenderSemEstoque &&
        p.field(QStringLiteral("QUANTIDADE")).asCurrency() <= Currency())
        return recusa(QStringLiteral("Produto sem estoque."));
    mostraProduto(p);
}

void TfDadosVendas::GravarItemVenda(qint64 IdVenda, qint64 IDItemVenda, qint64 IdProduto,
                                    Currency Quantidade, Currency ValorUnitario) {
    const documento::RegraEstoque regra{AMB().AMB_Vendas_DeixarVenderSemEstoque,
                                        AMB().AMB_CasasDecimais_ProdutoQuantidade};
    documento::GravaLinha(TDmVendas::Documento(),
                          {IdVenda, IDItemVenda, IdProduto, Quantidade, ValorUnitario}, regra);
}

void TfDadosVendas::ExcluirItemVenda(qint64 IdItemVenda) {
    documento::ExcluiLinha(TDmVendas::Documento(), IdItemVenda,
                           QStringLiteral("Item de venda não encontrado."));
}

void TfDadosVendas::btnIncluirItemClick() {
    const QString codigo = core::FormataCodigoProduto(edCodPro->text());
    edCodPro->setText(codigo);
    if (codigo.isEmpty()) {
        ExibeMensagem(
            QStringLiteral("O campo do código do produto não foi preenchido. Preencha o "
                           "campo do código do produto e tente novamente."));
        edCodPro->setFocus();
        return;
    }
    const Currency quantidade = core::ConverteTextoMoeda(edQuantidade->text());
    // Any quantity that reads as nothing (whatever its decimals) is refused, not only "0,000".
    if (quantidade <= Currency()) {
        ExibeMensagem(QStringLiteral("O campo da quantidade deve ser preenchido."));
        edQuantidade->setFocus();
        return;
    }
    const qint64 idItem = core::GeraProximoValorControle(TDmVendas::Documento().contadorLinhas);
    const qint64 idProduto = core::RetornaIdProduto(codigo);
    const Currency unitario = core::ConverteTextoMoeda(edValorUnitario->text());
    GravarNovaVenda();
    if (IDVenda == 0) return;
    // The refusal is shown only once the transaction is gone: while the clerk reads it, no
    // other workstation waits on this one's stock marker or product row.
    const QString naoIncluido = QStringLiteral("Não foi possível incluir o produto na venda.");
    try {
        db::Transaction t;
        GravarItemVenda(IDVenda, idItem, idProduto, quantidade, unitario);
        GeraLog(QStringLiteral("Produto incluído na venda:") + edCodigo->text().trimmed() +
                QStringLiteral(", produto:") + codigo.trimmed() + QStringLiteral("/") +
                edDescPro->text() + QStringLiteral(", quant:") + edQuantidade->text());
        t.commit();
    } catch (const core::Recusa& e) {
        ExibeMensagem(e.texto());
        ExibeMensagem(naoIncluido);
        return;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcVendas(), naoIncluido, e);
        ExibeMensagem(QString::fromStdString(e.what()));
        ExibeMensagem(naoIncluido);
        return;
    }
    AtualizaGridItensVendas();
    DmVendas().CDSItensVendas->last();
    if (AMB().AMB_Vendas_AvisarProdutoEMinimo) {
        const QString minimo = TDmProdutos::AvisoProdutoEMinimo(int(idProduto));
        if (!minimo.isEmpty()) ExibeMensagem(minimo);
    }
    for (TEditZk* e : {edCodPro, edCodigoBarras, edDescPro, edUnidade}) e->clear();
    edQuantAtual->setText(quantidadeUm());
    edQuantidade->setText(quantidadeUm());
    edValorUnitario->setText(QStringLiteral("R$ 0,00"));
    edValorTotal->setText(QStringLiteral("R$ 0,00"));
    focoProduto();
    btnFinalizarVenda->setEnabled(true);
}

void TfDadosVendas::btnExcluirItemClick() {
    db::DataSet& i = *DmVendas().CDSItensVendas;
    const qint64 idItem = i.isEmpty() ? 0 : i.field(QStringLiteral("ID_ITEM_VENDA")).asInteger();
    if (idItem == 0) {
        ExibeMensagem(QStringLiteral("Selecione o item da venda que deseja excluir."));
        return;
    }
    if (!aindaAberta(TDmVendas::Documento().naoAbertoExclusao)) return;
    const QString texto = QStringLiteral(", produto:") +
                          i.field(QStringLiteral("CODIGO")).asString().trimmed() +
                          QStringLiteral("/") + i.field(QStringLiteral("DESCRICAO")).asString() +
                          QStringLiteral(", quant.:") +
                          textoQuantidade(i.field(QStringLiteral("QUANTIDADE")).asCurrency());
    try {
        db::Transaction t;
        ExcluirItemVenda(idItem);
        GeraLog(QStringLiteral("Produto excluído da venda:") + edCodigo->text().trimmed() + texto);
        t.commit();
    } catch (const std::exception& e) {
        ExibeMensagem(
            QStringLiteral("Não foi possível excluir o item da venda, mensagem de erro:") +
            QString::fromStdString(e.what()));
        return;
    }
    i.remove();
    i.mergeChangeLog();
    AtualizaTotalItens();
}

void TfDadosVendas::btnFinalizarVendaClick() {
    if (Operacao == kConsultar) {
        const QString forma =
            DmVendas().CdsVendas->field(QStringLiteral("FORMA_PAGAMENTO")).asString();
        if (const finalizacao::FormaPagamento* f = FinalizacaoVenda().porLetra(forma))
            TelaFinalizacao(f->forma).abre(*this);
        else if (ganchos().consultaFinalizacao)
            ganchos().consultaFinalizacao(*this, forma);
        return;
    }
    if (!aindaAberta(
            QStringLiteral("Não é possível finalizar a venda, a venda não está em aberto.")))
        return;
    FormaPagamentoVenda().abre(*this);
}

void TfDadosVendas::PreparaNovaVenda() {
    LimparCampos();
    IDVenda = 0;
    btnFinalizarVenda->setEnabled(false);
    AtualizaGridItensVendas();
    NovoCodigo();
    FocoInicioVenda();
    Operacao = kNova;
}

void TfDadosVendas::closeEvent(QCloseEvent* e) {
    db::DataSet& v = *DmVendas().CdsVendas;
    if (IDVenda != 0 && v.isActive() && !v.isEmpty() &&
        v.field(QStringLiteral("ID_VENDA")).asInteger() == IDVenda &&
        v.field(QStringLiteral("SITUACAO")).asString() == QLatin1String("A")) {
        const Currency total = TDmVendas::TotalProdutos(IDVenda);
        espelha([&](db::DataSet& ds) { ds.setValue(QStringLiteral("VALOR_TOTAL"), total); });
    }
    ui::FormBase::closeEvent(e);
}

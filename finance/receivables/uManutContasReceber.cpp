#include "finance/receivables/uManutContasReceber.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>

#include "core/Ambiente.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/RadioButtonZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "finance/receivables/DataModuleRecibosClientes.h"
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

const QString kSemEntrada =
    QStringLiteral("O lançamento de contas a receber ainda não está disponível.");

db::DataSet& lista() {
    return *DmContasReceber().CdsContasReceber;
}

QString situacaoAtual() {
    return lista().field(QStringLiteral("SITUACAO")).asString().trimmed();
}

// The code of the sale or service order an instalment came from.
QString codigoDocumento(const char* sql, qint64 id) {
    db::Query q(QString::fromLatin1(sql));
    q.bind(QStringLiteral("id"), id);
    return q.scalar().toString();
}

cadastro::Escolha dataFiltro(const char* rotulo, const char* coluna, const char* objeto) {
    return {.rotulo = QString::fromUtf8(rotulo),
            .coluna = QString::fromLatin1(coluna),
            .objeto = QString::fromLatin1(objeto)};
}

}  // namespace

const cadastro::Definicao& DefinicaoContasReceber() {
    using cadastro::Caixa;
    static const cadastro::Definicao d{
        .tabela = "contas_receber",
        .chave = "id_conta_receber",
        .consulta = TDmContasReceber::ConsultaLista(),
        .colunas = {{QStringLiteral("LANCAMENTO"), {}, 80},
                    {QStringLiteral("SITUACAO_EXTENSO"), {}, 80},
                    {QStringLiteral("DATA_VENCIMENTO"), {}, 95},
                    {QStringLiteral("DATA_EMISSAO"), {}, 85},
                    {QStringLiteral("DATA_ULTIMO_RECEBIMENTO"), {}, 140},
                    {QStringLiteral("VALOR"), {}, 110},
                    {QStringLiteral("VALOR_RECEBIDO"), {}, 110},
                    {QStringLiteral("VALOR_A_RECEBER"), {}, 110},
                    {QStringLiteral("DOCUMENTO"), {}, 90},
                    {QStringLiteral("CODIGO_CLIENTE"), {}, 80},
                    {QStringLiteral("NOME_CLIENTE"), {}, 240},
                    {QStringLiteral("HISTORICO"), {}, 300}},
        .colunaOrdemInicial = QStringLiteral("DATA_EMISSAO"),
        .permissoes = {.novo = QStringLiteral("03.07.01"),
                       .alterar = QStringLiteral("03.07.03"),
                       .consultar = QStringLiteral("03.07.04"),
                       .excluir = QStringLiteral("03.07.08")},
        .rotuloNovo = QStringLiteral("Novo (Uma Parcela)"),
        .temConsultar = true,
        .textos =
            {
                .tituloLista = QStringLiteral("Contas a Receber"),
                .selecioneAlterar = QStringLiteral(
                    "É necessário selecionar o lançamento de contas a receber que deseja alterar."),
                .selecioneConsultar = QStringLiteral("É necessário selecionar o lançamento de "
                                                     "contas a receber que deseja consultar."),
                .selecioneExcluir = QStringLiteral(
                    "É necessário selecionar o lançamento de contas a receber que deseja excluir."),
                .confirmaExclusao = QStringLiteral(
                    "Deseja realmente excluir esse lançamento de contas a receber ?"),
                .excluido = QStringLiteral("Lançamento de contas a receber excluído com sucesso."),
                .falhaExcluir =
                    QStringLiteral("Não foi possível excluir o lançamento de contas a receber."),
            },
        .ganchos = {
            .podeAlterar =
                [](qint64) {
                    const QString s = situacaoAtual();
                    if (s == u"C")
                        ExibeMensagem(QStringLiteral(
                            "Lançamento de contas a receber cancelado, um lançamento de "
                            "contas a receber cancelado não pode ser alterado."));
                    else if (s == u"Q")
                        ExibeMensagem(QStringLiteral(
                            "Lançamento de contas a receber quitado, um lançamento de contas "
                            "a receber quitado não pode ser alterado."));
                    return s != u"C" && s != u"Q";
                },
            // An instalment of a sale or service order goes with its document.
            .podeExcluir =
                [](qint64) {
                    const QString modulo =
                        lista().field(QStringLiteral("MODULO")).asString().trimmed();
                    const qint64 idModulo = lista().field(QStringLiteral("ID_MODULO")).asInteger();
                    if (modulo == u"VPRAZ") {
                        ExibeMensagem(
                            QStringLiteral(
                                "Para excluir esse lançamento exclua a venda vinculada a esse "
                                "lançamento. A venda vinculada a esse lançamento é a venda de "
                                "código ") +
                            codigoDocumento("SELECT codigo FROM vendas WHERE id_venda = :id",
                                            idModulo));
                        return false;
                    }
                    if (modulo == u"OSPRA") {
                        ExibeMensagem(
                            QStringLiteral("Para excluir esse lançamento exclua a ordem de "
                                           "serviços vinculada a esse lançamento. A ordem de "
                                           "serviços vinculada a esse lançamento é a ordem de "
                                           "serviços de código ") +
                            codigoDocumento("SELECT codigo FROM ordens_servicos WHERE "
                                            "id_ordem_servicos = :id",
                                            idModulo));
                        return false;
                    }
                    return true;
                },
            .exclui =
                [](qint64 id, db::Connection& c) {
                    TDmContasReceber::ExcluirCancelar(id, QStringLiteral("Excluir"), c);
                },
            .logExclusao = [](const cadastro::TfManutCadastro&,
                              const cadastro::Registro& r) -> QString {
                return QStringLiteral("Lançamento de contas a receber excluído, lançamento:") +
                       r.value(QStringLiteral("LANCAMENTO")).toString() + QLatin1Char('.');
            },
        },
        .periodo =
            cadastro::Periodo{
                .coluna = QStringLiteral("rec.data_emissao"),
                .diasAtras = 30,
                .linhas = {cadastro::LinhaPeriodo{
                    .codigo = FiltroCliente(QStringLiteral("rec.id_cliente = :id_cliente"),
                                            QStringLiteral("ManutContasReceber"))}},
                .colunaCaixas = QStringLiteral("rec.situacao"),
                .caixas = {Caixa{QStringLiteral("Abertos"), QStringLiteral("cbAbertos"),
                                 QStringLiteral("A")},
                           Caixa{QStringLiteral("Cancelados"), QStringLiteral("cbCancelados"),
                                 QStringLiteral("C"), false},
                           Caixa{QStringLiteral("Quitados"), QStringLiteral("cbQuitados"),
                                 QStringLiteral("Q"), false}},
                .escolhas = {dataFiltro("Data de Emissão", "rec.data_emissao", "rbDataEmissao"),
                             dataFiltro("Data do Vencimento", "rec.data_vencimento",
                                        "rbDataVencimento"),
                             dataFiltro("Data do Último Recebimento", "rec.data_ultimo_recebimento",
                                        "rbDataUltimoRecebimento")},
                .tituloEscolhas = QStringLiteral("Filtrar Por"),
                .busca =
                    cadastro::BuscaRapida{
                        .rotulo = QStringLiteral("Lançamento:"),
                        .condicao = QStringLiteral("rec.lancamento = :lancamento"),
                        .parametro = QStringLiteral("lancamento"),
                        .nenhum = QStringLiteral("Nenhuma conta a receber lançada com esse número "
                                                 "de lançamentos foi "
                                                 "encontrada no sitema."),
                        .sufixo = QStringLiteral("Lancamento")},
                .maisBuscas = {cadastro::BuscaRapida{
                    .rotulo = QStringLiteral("Documento:"),
                    .condicao = QStringLiteral("rec.documento = :documento"),
                    .parametro = QStringLiteral("documento"),
                    .tipo = cadastro::Parametro::Exato,
                    .nenhum = QStringLiteral("Nenhuma conta a receber lançada "
                                             "com esse documento "
                                             "foi encontrada no sistema."),
                    .tamanho = 10,
                    .sufixo = QStringLiteral("Documento")}},
                .ocultosNoLembrete =
                    {QStringLiteral("btnNovo"), QStringLiteral("btnAlterar"),
                     QStringLiteral("btnQuitar"), QStringLiteral("btnCancelar"),
                     QStringLiteral("btnNovoVarias"), QStringLiteral("btnConsultar"),
                     QStringLiteral("btnQuitarVarias"), QStringLiteral("btnExcluir"),
                     QStringLiteral("btnGerarRecibo"), QStringLiteral("btnExcluirRecebimentos")},
                .ordemLembrete = QStringLiteral("DATA_VENCIMENTO"),
                .escolhaLembrete = 1,
                .primeiroAcesso = &Ambiente::AMB_ContasReceber_PrimeiroAcessoManut,
            },
    };
    return d;
}

TfManutContasReceber::Ganchos& TfManutContasReceber::ganchos() {
    static Ganchos g;
    return g;
}

TfManutContasReceber& TfManutContasReceber::instancia(QWidget* pai) {
    static QPointer<TfManutContasReceber> f;
    if (!f) f = new TfManutContasReceber(pai);
    return *f;
}

TfManutContasReceber::TfManutContasReceber(QWidget* parent)
    : cadastro::TfManutCadastro(DefinicaoContasReceber(), DmContasReceber().CdsContasReceber,
                                nullptr, parent),
      cbAbertos(periodo->caixas[0]),
      cbCancelados(periodo->caixas[1]),
      cbQuitados(periodo->caixas[2]),
      rbDataEmissao(periodo->escolhas[0]),
      rbDataVencimento(periodo->escolhas[1]),
      rbDataUltimoRecebimento(periodo->escolhas[2]),
      edDataInicial(periodo->linhas[0].inicial),
      edDataFinal(periodo->linhas[0].final),
      edCodCli(periodo->linhas[0].codigo),
      edNomeCli(periodo->linhas[0].nome),
      btnBCli(periodo->linhas[0].busca),
      edLancamento(periodo->edBuscas[0]),
      btnBLancamento(periodo->btnBuscas[0]),
      edDocumento(periodo->edBuscas[1]),
      btnBDocumento(periodo->btnBuscas[1]),
      dbgContasReceber(grid),
      novos(new TfNovosLancamentosContasReceber(this)),
      exclusaoRecebimentos(new TfExclusaoRecebimentosContasReceber(this)) {
    setObjectName(QStringLiteral("fManutContasReceber"));
    grid->setObjectName(QStringLiteral("dbgContasReceber"));
    grid->setStriped(true);
    for (QWidget* f : std::initializer_list<QWidget*>{novos, exclusaoRecebimentos})
        f->setParent(this, f->windowFlags() | Qt::Window);
    ForcaCaixaAlta(edDocumento);
    edLancamento->setObjectName(QStringLiteral("edLancamento"));
    edDocumento->setObjectName(QStringLiteral("edDocumento"));
    // The search by code lives in the period's row; the period's own "Filtrar" asks for it.
    edCodCli->setFixedWidth(70);

    grid->setRowForeground([](const db::RowRef& r) {
        const QString s = r[QStringLiteral("SITUACAO")].toString().trimmed();
        if (s == u"C") return QColor(Qt::red);
        if (s == u"Q") return QColor(0, 128, 0);
        if (s == u"A" && r[QStringLiteral("DATA_VENCIMENTO")].toDate() < QDate::currentDate())
            return QColor(139, 0, 139);
        return QColor();
    });

    auto* totais = new QGroupBox(QStringLiteral("Totais"), this);
    auto* tl = new QGridLayout(totais);
    const auto total = [&](const char* nome, const char* rotulo, int coluna) {
        auto* titulo = new QLabel(QString::fromUtf8(rotulo), totais);
        titulo->setAlignment(Qt::AlignCenter);
        auto* l = new QLabel(QStringLiteral("R$ 0,00"), totais);
        l->setObjectName(QLatin1String(nome));
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        tl->addWidget(titulo, 0, coluna);
        tl->addWidget(l, 1, coluna);
        return l;
    };
    lbTotalRecebidas = total("lbTotalRecebidas", "Contas Recebidas", 0);
    lbTotalAReceber = total("lbTotalAReceber", "Contas A Receber", 1);
    lbTotalCanceladas = total("lbTotalCanceladas", "Contas Canceladas", 2);
    lbTotalVencidas = total("lbTotalVencidas", "Contas Vencidas", 3);
    lbTotalAVencer = total("lbTotalAVencer", "Contas A Vencer", 4);
    rodape()->addWidget(totais, 1);

    btnNovoVarias = adicionaBotao("btnNovoVarias", QStringLiteral("Novos (Várias Parcelas)"));
    btnQuitar = adicionaBotao("btnQuitar", QStringLiteral("Quitar (Uma Parcela)"));
    btnQuitarVarias = adicionaBotao("btnQuitarVarias", QStringLiteral("Quitar (Várias Parcelas)"));
    btnCancelar = adicionaBotao("btnCancelar", QStringLiteral("Cancelar"));
    btnGerarRecibo = adicionaBotao("btnGerarRecibo", QStringLiteral("Gerar Recibo"));
    btnExcluirRecebimentos =
        adicionaBotao("btnExcluirRecebimentos", QStringLiteral("Excluir Recebimentos"));
    ordenaBotoes({btnNovo, btnNovoVarias, btnAlterar, btnConsultar, btnQuitar, btnQuitarVarias,
                  btnCancelar, btnExcluir, btnGerarRecibo, btnExcluirRecebimentos});
    resize(1240, 640);

    connect(this, &TfManutCadastro::filtrado, this, &TfManutContasReceber::CalculaTotaisGrid);
    connect(btnNovoVarias, &QPushButton::clicked, this, [this] {
        if (!TemPermissao(QStringLiteral("03.07.02"), true)) return;
        novos->showModal();
        Filtrar(false);
    });
    connect(btnQuitar, &QPushButton::clicked, this, [this] { btnQuitarClick(); });
    connect(btnQuitarVarias, &QPushButton::clicked, this, [this] {
        if (!TemPermissao(QStringLiteral("03.07.06"), true) || !ganchos().quitaVarias) return;
        ganchos().quitaVarias(*this);
    });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnGerarRecibo, &QPushButton::clicked, this, [this] { btnGerarReciboClick(); });
    connect(btnExcluirRecebimentos, &QPushButton::clicked, this,
            [this] { btnExcluirRecebimentosClick(); });
}

void TfManutContasReceber::formShow() {
    const bool dados = bool(ganchos().dados);
    for (TBitBtnZk* b : {btnNovo, btnAlterar, btnConsultar, btnQuitar})
        b->setDisponivel(dados, kSemEntrada);
    btnQuitarVarias->setDisponivel(
        bool(ganchos().quitaVarias),
        QStringLiteral("A quitação de várias parcelas ainda não está disponível."));
    cadastro::TfManutCadastro::formShow();
    edDataInicial->setFocus();
}

QString TfManutContasReceber::campoAtual(const char* campo) const {
    return lista().field(QString::fromLatin1(campo)).asString();
}

void TfManutContasReceber::mostraEntrada(cadastro::ModoEntrada modoEntrada, qint64 id) {
    if (!ganchos().dados) return;
    ganchos().dados(*this, dominio::texto(modoEntrada), id);
}

void TfManutContasReceber::CalculaTotaisGrid() {
    const db::DataSet& ds = lista();
    db::Currency recebidas, aReceber, canceladas, vencidas, aVencer;
    if (ds.isActive()) {
        const int situacao = ds.indexOf(QStringLiteral("SITUACAO"));
        const int valor = ds.indexOf(QStringLiteral("VALOR"));
        const int recebido = ds.indexOf(QStringLiteral("VALOR_RECEBIDO"));
        const int devido = ds.indexOf(QStringLiteral("VALOR_A_RECEBER"));
        const int vencimento = ds.indexOf(QStringLiteral("DATA_VENCIMENTO"));
        const QDate hoje = QDate::currentDate();
        for (int r = 0; r < ds.recordCount(); ++r) {
            if (ds.valueAt(r, situacao).toString().trimmed() == u"C") {
                canceladas += ds.valueAt(r, valor).toCurrency();
                continue;
            }
            const db::Currency aqui = ds.valueAt(r, devido).toCurrency();
            recebidas += ds.valueAt(r, recebido).toCurrency();
            aReceber += aqui;
            // Due today is not yet late.
            (hoje > ds.valueAt(r, vencimento).toDate() ? vencidas : aVencer) += aqui;
        }
    }
    lbTotalRecebidas->setText(report::currencyText(recebidas));
    lbTotalAReceber->setText(report::currencyText(aReceber));
    lbTotalCanceladas->setText(report::currencyText(canceladas));
    lbTotalVencidas->setText(report::currencyText(vencidas));
    lbTotalAVencer->setText(report::currencyText(aVencer));
}

void TfManutContasReceber::btnQuitarClick() {
    if (!TemPermissao(QStringLiteral("03.07.05"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(
            QStringLiteral("É necessário selecionar o lançamento de contas a receber "
                           "que que deseja quitar."));
        return;
    }
    const QString s = situacaoAtual();
    if (s == u"C") {
        ExibeMensagem(
            QStringLiteral("Lançamento cancelado, um lançamento de contas a receber "
                           "cancelado não pode ser quitado."));
        return;
    }
    if (s == u"Q") {
        ExibeMensagem(
            QStringLiteral("Lançamento de contas a receber já quitado, não é possível "
                           "quitar um lançamento mais de uma vez."));
        return;
    }
    if (ganchos().dados) ganchos().dados(*this, QStringLiteral("Quitar"), id);
}

void TfManutContasReceber::btnCancelarClick() {
    if (!TemPermissao(QStringLiteral("03.07.07"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(QStringLiteral(
            "É necessário selecionar o lançamento de contas a receber que deseja cancelar."));
        return;
    }
    if (PerguntaSimNao(QStringLiteral(
            "Deseja realmente cancelar esse lançamento de contas a receber ?")) != ui::mrYes)
        return;
    const QString lancamento = campoAtual("LANCAMENTO");
    try {
        db::Transaction t;
        TDmContasReceber::ExcluirCancelar(id, QStringLiteral("Cancelar"), t.connection());
        GeraLog(QStringLiteral("Lançamento de contas a receber cancelado, lançamento:") +
                lancamento + QLatin1Char('.'));
        t.commit();
    } catch (const std::exception& e) {
        const QString texto =
            QStringLiteral("Não foi possível cancelar o lançamento de contas a receber.");
        core::RegistraFalha(lcFinanceiro(), texto, e);
        ExibeMensagem(texto);
        return;
    }
    // The list shows the cancellation without reading the rows again.
    db::DataSet& ds = lista();
    if (ds.locate(QStringLiteral("ID_CONTA_RECEBER"), id)) {
        const bool registrava = ds.logChanges();
        ds.setLogChanges(false);
        ds.edit();
        ds.setValue(QStringLiteral("SITUACAO"), QStringLiteral("C"));
        ds.setValue(QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Cancelado"));
        ds.post();
        ds.setLogChanges(registrava);
    }
    CalculaTotaisGrid();
    ExibeMensagem(QStringLiteral("Lançamento de contas a receber cancelado com sucesso."));
}

void TfManutContasReceber::btnGerarReciboClick() {
    if (!TemPermissao(QStringLiteral("03.07.09"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(
            QStringLiteral("É necessário selecionar o lançamento de contas a receber "
                           "que deseja gerar o recibo."));
        return;
    }
    const db::DataSet& ds = lista();
    const auto valor = [&](const char* campo) {
        return ds.valueAt(ds.recNo() - 1, ds.indexOf(QString::fromLatin1(campo)));
    };
    const db::Currency recebido = valor("VALOR_RECEBIDO").toCurrency();
    if (recebido.isZero()) {
        ExibeMensagem(
            QStringLiteral("Para gerar um recibo é necessário que o valor recebido "
                           "seja maior que R$ 0,00."));
        return;
    }
    qint64 idRecibo = 0, codigo = 0;
    try {
        db::Transaction t;
        codigo = TdmRecibosClientes::ProximoCodigo(t.connection());
        idRecibo = TdmRecibosClientes::Novo({.codigo = codigo,
                                             .data = valor("DATA_ULTIMO_RECEBIMENTO").toDate(),
                                             .idCliente = valor("ID_CLIENTE").toInt(),
                                             .descricao = valor("HISTORICO").toString(),
                                             .valor = recebido,
                                             .modulo = QStringLiteral("CRECE"),
                                             .idModulo = id},
                                            t.connection());
        t.commit();
    } catch (const std::exception& e) {
        ExibeMensagem(QStringLiteral("Não foi possível gerar o recibo. Mensagem:") +
                      QString::fromUtf8(e.what()));
        return;
    }
    // Printed once the finance reports give the printout.
    if (TfManutRecibosClientes::imprime())
        TfManutRecibosClientes::imprime()(idRecibo);
    else
        ExibeMensagem(QStringLiteral("Recibo gerado, código: %1.").arg(codigo));
}

void TfManutContasReceber::btnExcluirRecebimentosClick() {
    if (!TemPermissao(QStringLiteral("03.07.10"), true)) return;
    const qint64 id = chaveAtual();
    if (id <= 0) {
        ExibeMensagem(
            QStringLiteral("É necessário selecionar o lançamento para excluir um recebimento."));
        return;
    }
    exclusaoRecebimentos->IdContaReceber = id;
    exclusaoRecebimentos->Lancamento = campoAtual("LANCAMENTO");
    exclusaoRecebimentos->CodigoCliente = campoAtual("CODIGO_CLIENTE");
    exclusaoRecebimentos->NomeCliente = campoAtual("NOME_CLIENTE");
    exclusaoRecebimentos->showModal();
    // Its "Fechar" asks for the list as the receipts now leave it.
    Filtrar(false);
}

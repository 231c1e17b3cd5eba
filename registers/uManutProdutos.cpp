#include "registers/uManutProdutos.h"

#include <QHBoxLayout>

#include "core/Ambiente.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/cadastro/Cadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/RadioButtonZk.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "registers/DataModuleProdutos.h"
#include "registers/uDadosProdutos.h"
#include "registers/uReajustePrecos.h"

namespace {

const QString kBusca = QStringLiteral("Busca");

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}

}  // namespace

TfManutProdutos::TfManutProdutos(QWidget* parent)
    : TfListaProdutos(DmProdutos().CdsProdutos, parent) {
    setObjectName(QStringLiteral("fManutProdutos"));
    setWindowTitle(QStringLiteral("Produtos"));
    Operacao = QStringLiteral("Manutencao");
    btnNovo = botao(this, "btnNovo", QStringLiteral("Novo"));
    btnAlterar = botao(this, "btnAlterar", QStringLiteral("Alterar"));
    btnConsultar = botao(this, "btnConsultar", QStringLiteral("Consultar"));
    btnExcluir = botao(this, "btnExcluir", QStringLiteral("Excluir"));
    btnReajustar = botao(this, "btnReajustar", QStringLiteral("Reajustar Preços"));
    btnSelecionar = botao(this, "btnSelecionar", QStringLiteral("&Selecionar"));
    int i = 0;
    for (auto* b : {btnNovo, btnAlterar, btnConsultar, btnExcluir, btnReajustar, btnSelecionar})
        botoes->insertWidget(i++, b);
    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnConsultar, &QPushButton::clicked, this, [this] { btnConsultarClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnReajustar, &QPushButton::clicked, this, [this] { btnReajustarClick(); });
    connect(btnSelecionar, &QPushButton::clicked, this, [this] { btnSelecionarClick(); });
    connect(dbgProdutos, &ui::DbGrid::rowActivated, this, [this] {
        if (Operacao == kBusca) btnSelecionar->click();
    });
}

TfDadosProdutos& TfManutProdutos::entrada() {
    if (!entrada_) {
        entrada_ = new TfDadosProdutos(this);
        entrada_->setWindowFlags(entrada_->windowFlags() | Qt::Window);
        entrada_->aposGravar = [this](const QString& operacao, qint64 id) {
            Filtrar(Todos);
            if (operacao == QLatin1String("Alterar")) ds_->locate(QStringLiteral("ID_PRODUTO"), id);
        };
    }
    return *entrada_;
}

void TfManutProdutos::abre() {
    Operacao = QStringLiteral("Manutencao");
    Modulo.clear();
    showModal();
}

std::optional<QString> TfManutProdutos::busca(const QString& chave) {
    Operacao = kBusca;
    Modulo = chave;
    escolhido_.reset();
    showModal();
    Operacao = QStringLiteral("Manutencao");
    return escolhido_;
}

bool TfManutProdutos::somenteAtivos() const {
    return Operacao == kBusca && !AMB().AMB_BuscaProdutos_MostrarInativos;
}

void TfManutProdutos::formShow() {
    const bool busca = Operacao == kBusca;
    btnSelecionar->setVisible(busca);
    btnNovo->setVisible(!busca);
    mostraColunas(busca);
    if (busca) aplicaFiltroPadrao();
    edFiltro->clear();
    if (!busca) rbDescricao->setChecked(true);
    edFiltro->setFocus();
    Todos = true;
    Filtrar(true);
    ordenaInicial();
}

qint64 TfManutProdutos::chaveAtual() const {
    if (!ds_->isActive() || ds_->isEmpty()) return 0;
    return ds_->field(QStringLiteral("ID_PRODUTO")).asInteger();
}

QString TfManutProdutos::PreExclusao(qint64 IDProduto) {
    return cadastro::PreExclusao(DefinicaoProdutos(), IDProduto, db::Connection::instance());
}

void TfManutProdutos::abreEntrada(const QString& operacao, const QString& permissao,
                                  const QString& semLinha) {
    if (!TemPermissao(permissao, true)) return;
    qint64 id = 0;
    if (!semLinha.isEmpty()) {
        id = chaveAtual();
        if (id == 0) {
            ExibeMensagem(semLinha);
            return;
        }
    }
    entrada().abre(operacao, id);
}

void TfManutProdutos::btnNovoClick() {
    abreEntrada(QStringLiteral("Novo"), DefinicaoProdutos().permissoes.novo, {});
}

void TfManutProdutos::btnAlterarClick() {
    const cadastro::Definicao& d = DefinicaoProdutos();
    abreEntrada(QStringLiteral("Alterar"), d.permissoes.alterar, d.textos.selecioneAlterar);
}

void TfManutProdutos::btnConsultarClick() {
    const cadastro::Definicao& d = DefinicaoProdutos();
    abreEntrada(QStringLiteral("Consultar"), d.permissoes.consultar, d.textos.selecioneConsultar);
}

void TfManutProdutos::btnReajustarClick() {
    if (!TemPermissao(QStringLiteral("01.03.05"), true)) return;
    if (PerguntaSimNao(QStringLiteral(
            "Antes de fazer o reajuste de preços sugerimos que faça um backup dos dados por "
            "segurança, depois de feito o reajuste não tem como cancelar, caso faça alguma coisa "
            "errada somente é possível voltar os preços anteriores restaurando o backup, deseja "
            "continuar para a tela de reajuste de preços ?")) == ui::mrNo)
        return;
    if (!reajuste_) {
        reajuste_ = new TfReajustePrecos(this);
        reajuste_->setWindowFlags(reajuste_->windowFlags() | Qt::Window);
        reajuste_->aoReajustar = [this] { btnFiltrar->click(); };
    }
    reajuste_->showModal();
}

void TfManutProdutos::btnExcluirClick() {
    const cadastro::Definicao& d = DefinicaoProdutos();
    if (!TemPermissao(d.permissoes.excluir, true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(d.textos.selecioneExcluir);
        return;
    }
    const cadastro::Registro linha = {
        {QStringLiteral("CODIGO"), ds_->field(QStringLiteral("CODIGO")).asString()},
        {QStringLiteral("DESCRICAO"), ds_->field(QStringLiteral("DESCRICAO")).asString()}};
    if (PerguntaSimNao(d.textos.confirmaExclusao) != ui::mrYes) return;
    const QString vinculos = PreExclusao(id);
    if (!vinculos.isEmpty()) {
        ExibeMensagem(d.textos.vinculadoInicio + vinculos + d.textos.vinculadoFim);
        return;
    }
    try {
        db::Transaction t;
        cadastro::Exclui(d, id, t.connection());
        GeraLog(cadastro::Preenche(d.textos.logExcluido, linha));
        t.commit();
    } catch (const std::exception& e) {
        ExibeAviso(
            cadastro::Preenche(d.textos.falhaExcluir, linha, {}, QString::fromUtf8(e.what())));
        return;
    }
    Filtrar(Todos);
    ExibeMensagem(d.textos.excluido);
}

void TfManutProdutos::btnSelecionarClick() {
    if (DefinicaoProdutos().chavesBusca.contains(Modulo) && chaveAtual() != 0)
        escolhido_ = ds_->field(QStringLiteral("CODIGO")).asString();
    close();
}

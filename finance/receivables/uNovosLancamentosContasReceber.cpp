#include "finance/receivables/uNovosLancamentosContasReceber.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Ambiente.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/uHintPadrao.h"
#include "finance/GruposContas.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "registers/Clientes.h"
#include "registers/TiposDocumentos.h"
#include "registers/uDadosClientes.h"

using db::Currency;

namespace {

const QString kData = QStringLiteral("dd/MM/yyyy");

TEditZk* edit(QWidget* dono, const char* nome, int tamanho) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    return e;
}
TEditZk* digitos(QWidget* dono, const char* nome, int tamanho) {
    auto* e = edit(dono, nome, tamanho);
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(tamanho)), e));
    return e;
}
TEditZk* moeda(QWidget* dono, const char* nome) {
    auto* e = edit(dono, nome, 16);
    e->setNumero(true);
    e->setMoeda(true);
    e->setCasaDecimal(2);
    e->setAlignment(Qt::AlignRight);
    return e;
}
TEditZk* editData(QWidget* dono, const char* nome) {
    auto* e = edit(dono, nome, 10);
    e->setData(true);
    return e;
}
TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}
QString textoMoeda(Currency c) {
    return report::currencyText(c);
}
QString percentual(Currency c) {
    return c.toString(4) + QLatin1Char('%');
}
Currency lePercentual(const QString& t) {
    return core::ConverteTextoMoeda(QString(t).remove(QLatin1Char('%')));
}
TfManutClientes& clientes() {
    static auto* f = new TfManutClientes;
    return *f;
}

const QString kContexto = QStringLiteral("NovosLancamentosContasReceber");

}  // namespace

// ---- One instalment's change.

TfAlteraParcelaNovosLancamentosContasReceber::TfAlteraParcelaNovosLancamentosContasReceber(
    QWidget* parent)
    : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fAlteraParcelaNovosLancamentosContasReceber"));
    setWindowTitle(QStringLiteral("Alteração de Parcela de Contas a Receber"));
    edDataVencimento = editData(this, "edDataVencimento");
    edDataVencimento->setDataRequerida(true);
    edDocumento = edit(this, "edDocumento", 10);
    edValor = moeda(this, "edValor");
    edDesconto = moeda(this, "edDesconto");
    edAcrescimo = moeda(this, "edAcrescimo");
    lbValorAReceber = new TLabelZk(this);
    lbValorAReceber->setObjectName(QStringLiteral("lbValorAReceber"));
    btnConfirmar = botao(this, "btnConfirmar", QStringLiteral("Confirmar"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    auto* g = new QGridLayout;
    int linha = 0;
    for (auto [rotulo, w] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"Data de Vencimento", edDataVencimento},
             {"Documento", edDocumento},
             {"Valor da Parcela", edValor},
             {"Desconto(R$)", edDesconto},
             {"Acréscimo(R$)", edAcrescimo},
             {"Valor a Receber", lbValorAReceber}}) {
        g->addWidget(new TLabelZk(QString::fromUtf8(rotulo), this), linha, 0);
        g->addWidget(w, linha++, 1);
    }
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(btnConfirmar);
    b->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(b);
    for (TEditZk* e : {edValor, edDesconto, edAcrescimo})
        connect(e, &TEditZk::exited, this, [this] { recalcula(); });
    connect(btnConfirmar, &QPushButton::clicked, this, [this] {
        const parcelamento::Parcela p = lida();
        if (const QString recusa = parcelamento::ConfereParcela(p); !recusa.isEmpty()) {
            ExibeMensagem(recusa);
            return;
        }
        *parcela_ = p;
        confirmado_ = true;
        close();
    });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

parcelamento::Parcela TfAlteraParcelaNovosLancamentosContasReceber::lida() const {
    parcelamento::Parcela p = *parcela_;
    p.vencimento = QDate::fromString(edDataVencimento->text(), kData);
    p.documento = edDocumento->text().toUpper();
    p.valor = core::ConverteTextoMoeda(edValor->text());
    p.desconto = core::ConverteTextoMoeda(edDesconto->text());
    p.acrescimo = core::ConverteTextoMoeda(edAcrescimo->text());
    return p;
}

void TfAlteraParcelaNovosLancamentosContasReceber::recalcula() {
    if (parcela_) lbValorAReceber->setText(textoMoeda(lida().liquido()));
}

bool TfAlteraParcelaNovosLancamentosContasReceber::altera(parcelamento::Parcela& p) {
    parcela_ = &p;
    confirmado_ = false;
    edDataVencimento->setText(p.vencimento.toString(kData));
    edDocumento->setText(p.documento);
    edValor->setText(textoMoeda(p.valor));
    edDesconto->setText(textoMoeda(p.desconto));
    edAcrescimo->setText(textoMoeda(p.acrescimo));
    recalcula();
    showModal();
    parcela_ = nullptr;
    return confirmado_;
}

// ---- The new-instalments form.

TfNovosLancamentosContasReceber::TfNovosLancamentosContasReceber(QWidget* parent)
    : ui::FormBase(parent), alteraParcela(new TfAlteraParcelaNovosLancamentosContasReceber(this)) {
    setObjectName(QStringLiteral("fNovosLancamentosContasReceber"));
    setWindowTitle(QStringLiteral("Novos Lançamentos de Contas a Receber"));
    edDataEmissao = editData(this, "edDataEmissao");
    edCodCli = digitos(this, "edCodCli", 6);
    TfHintPadrao::aplica(edCodCli,
                         QStringLiteral("Código do Cliente|Digite o código do cliente "
                                        "ou \r\nF5 - Busca o cliente por nome ou "
                                        "apelido\r\nF7 - Cadastra um novo Cliente\r\n|0"));
    edNomeCli = edit(this, "edNomeCli", 60);
    edNomeCli->setReadOnly(true);
    btnBCli = botao(this, "btnBCli", QStringLiteral("..."));
    btnNCli = botao(this, "btnNCli", QStringLiteral("+"));
    for (TBitBtnZk* b : {btnBCli, btnNCli}) b->setFixedWidth(32);
    edHistorico = edit(this, "edHistorico", 80);
    edValorTotal = moeda(this, "edValorTotal");
    edDocumento = edit(this, "edDocumento", 10);
    cbNroTodo = new TComboBoxZk(this);
    cbNroTodo->setObjectName(QStringLiteral("cbNroTodo"));
    cbNroTodo->addItems({QStringLiteral("Número de Dias"), QStringLiteral("Todo Dia")});
    lbNroTodo = new TLabelZk(QStringLiteral("Nro.Dias"), this);
    edNroTodo = digitos(this, "edNroTodo", 3);
    edCarencia = digitos(this, "edCarencia", 3);
    edParcelas = digitos(this, "edParcelas", 3);
    edMulta = edit(this, "edMulta", 12);
    edJuros = edit(this, "edJuros", 12);
    cbTiposDocumentos =
        new cadastro::ComboCadastro("tipos_documentos", "id_tipo_documento", "descricao", 0, this);
    cbTiposDocumentos->setObjectName(QStringLiteral("cbTiposDocumentos"));
    cbTiposDocumentos->aoNovo = [this] {
        static auto* tipos = new TfDadosTiposDocumentos;
        tipos->novoFora(objectName());
    };
    cbGruposContasReceber = new cadastro::ComboCadastro(
        "grupos_contas_receber", "id_grupo_contas_receber", "descricao", 0, this);
    cbGruposContasReceber->setObjectName(QStringLiteral("cbGruposContasReceber"));
    cbGruposContasReceber->aoNovo = NovoGrupoContasReceber;
    cbSubGruposContasReceber = new cadastro::ComboCadastro(
        "subgrupos_contas_receber", "id_subgrupo_contas_receber", "descricao", 0, this);
    cbSubGruposContasReceber->setObjectName(QStringLiteral("cbSubGruposContasReceber"));
    cbSubGruposContasReceber->aoNovo = NovoSubgrupoContasReceber;
    btnGerarParcelas = botao(this, "btnGerarParcelas", QStringLiteral("Gerar Parcelas"));
    btnAlterarParcela = botao(this, "btnAlterarParcela", QStringLiteral("Alterar Parcela"));
    btnGravar = botao(this, "btnGravar", QStringLiteral("Gravar"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    DBGParcelas = new QTableWidget(0, 7, this);
    DBGParcelas->setObjectName(QStringLiteral("DBGParcelas"));
    DBGParcelas->setHorizontalHeaderLabels(
        {QStringLiteral("Data de Vencimento"), QStringLiteral("Documento"),
         QStringLiteral("Parcela"), QStringLiteral("Valor da Parcela"),
         QStringLiteral("Desconto(R$)"), QStringLiteral("Acréscimo(R$)"),
         QStringLiteral("Valor a Receber")});
    DBGParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGParcelas->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGParcelas->setAlternatingRowColors(true);
    DBGParcelas->verticalHeader()->hide();
    DBGParcelas->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGParcelas->horizontalHeader()->setStretchLastSection(true);

    auto* g = new QGridLayout;
    const auto campo = [&](int linha, int coluna, const char* rotulo, QWidget* w, int largura = 1) {
        g->addWidget(new TLabelZk(QString::fromUtf8(rotulo), this), linha, coluna);
        g->addWidget(w, linha + 1, coluna, 1, largura);
    };
    campo(0, 0, "Data Emissão", edDataEmissao);
    campo(0, 1, "Tipo do Documento", cbTiposDocumentos, 2);
    campo(0, 3, "Cód.Cliente", edCodCli);
    auto* cli = new QHBoxLayout;
    cli->addWidget(edNomeCli, 1);
    cli->addWidget(btnBCli);
    cli->addWidget(btnNCli);
    g->addWidget(new TLabelZk(QStringLiteral("Nome/Razão Social do Cliente"), this), 0, 4);
    g->addLayout(cli, 1, 4, 1, 3);
    campo(2, 0, "Histórico", edHistorico, 4);
    campo(2, 4, "Valor Total", edValorTotal);
    campo(2, 5, "Nro.Documento", edDocumento);
    campo(4, 0, "Nro.Dias/Todo Dia", cbNroTodo);
    g->addWidget(lbNroTodo, 4, 1);
    g->addWidget(edNroTodo, 5, 1);
    campo(4, 2, "Carência de Dias 1ªParc.", edCarencia);
    campo(4, 3, "Número de Parcelas", edParcelas);
    campo(4, 4, "Multa por Atraso(%)", edMulta);
    campo(4, 5, "Juros por Atraso(%)", edJuros);
    campo(6, 0, "Grupo de Contas a Receber", cbGruposContasReceber, 3);
    campo(6, 3, "Subgrupo de Contas a Receber", cbSubGruposContasReceber, 3);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnGerarParcelas);
    botoes->addWidget(btnAlterarParcela);
    botoes->addStretch();
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(DBGParcelas, 1);
    v->addLayout(botoes);
    resize(900, 560);

    connect(edCodCli, &TEditZk::exited, this, [this] { edCodCliExit(); });
    connect(btnBCli, &QPushButton::clicked, this, [this] {
        if (auto codigo = clientes().busca(kContexto)) edCodCli->setText(*codigo);
        edCodCli->setFocus();
    });
    connect(btnNCli, &QPushButton::clicked, this, [this] {
        clientes().dados()->novoFora(kContexto,
                                     [this](const QString& codigo) { edCodCli->setText(codigo); });
        edCodCli->setFocus();
    });
    connect(cbGruposContasReceber, &cadastro::ComboCadastro::exited, this, [this] {
        const qint64 grupo = cbGruposContasReceber->keyValue().isNull()
                                 ? 0
                                 : cbGruposContasReceber->keyValue().toInt();
        cbSubGruposContasReceber->filtraPor("id_grupo_contas_receber", grupo);
    });
    connect(cbNroTodo, &QComboBox::currentIndexChanged, this, [this] { cbNroTodoChange(); });
    connect(edNroTodo, &TEditZk::exited, this, [this] { edNroTodoExit(); });
    connect(btnGerarParcelas, &QPushButton::clicked, this, [this] { btnGerarParcelasClick(); });
    connect(btnAlterarParcela, &QPushButton::clicked, this, [this] { btnAlterarParcelaClick(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfNovosLancamentosContasReceber::formShow() {
    cbTiposDocumentos->recarrega();
    cbGruposContasReceber->recarrega();
    LimpaCampos();
    edDataEmissao->setFocus();
}

void TfNovosLancamentosContasReceber::LimpaCampos() {
    const Ambiente& a = AMB();
    edDataEmissao->setText(QDate::currentDate().toString(kData));
    cbTiposDocumentos->setCurrentKey(a.AMB_ContasReceber_IdTipoDocumento);
    for (TEditZk* e : {edCodCli, edNomeCli, edHistorico, edDocumento}) e->clear();
    edValorTotal->setText(QStringLiteral("R$ 0,00"));
    edMulta->setText(percentual(a.AMB_ContasReceber_Multa));
    edJuros->setText(percentual(a.AMB_ContasReceber_Juros));
    cbNroTodo->setCurrentIndex(a.AMB_ContasReceber_CbNroTodo == Vencimentos::NumeroDias ? 0 : 1);
    cbNroTodoChange();
    edNroTodo->setText(QString::number(a.AMB_ContasReceber_NroTodo));
    edCarencia->setText(QStringLiteral("0"));
    edParcelas->setText(QStringLiteral("1"));
    cbGruposContasReceber->setCurrentKey(a.AMB_ContasReceber_IdGrupoContasReceber);
    cbSubGruposContasReceber->filtraPor("id_grupo_contas_receber",
                                        a.AMB_ContasReceber_IdGrupoContasReceber);
    cbSubGruposContasReceber->setCurrentKey(a.AMB_ContasReceber_IdSubgrupoContasReceber);
    parcelas.clear();
    mostraParcelas();
}

void TfNovosLancamentosContasReceber::cbNroTodoChange() {
    const bool todoDia = cbNroTodo->currentIndex() == 1;
    lbNroTodo->setText(todoDia ? QStringLiteral("Todo Dia") : QStringLiteral("Nro.Dias"));
    if (todoDia && !parcelas::DiaValido(edNroTodo->text().toInt()))
        edNroTodo->setText(QStringLiteral("1"));
}

void TfNovosLancamentosContasReceber::edNroTodoExit() {
    if (cbNroTodo->currentIndex() != 1 || parcelas::DiaValido(edNroTodo->text().toInt())) return;
    ExibeMensagem(QStringLiteral("As parcelas devem vencer entre o dia 1 a 31"));
    edNroTodo->setText(QStringLiteral("1"));
}

void TfNovosLancamentosContasReceber::edCodCliExit() {
    edNomeCli->clear();
    if (edCodCli->text().isEmpty()) return;
    edNomeCli->setText(TDmClientes::RetornaNomeCliente(edCodCli->text().toLongLong()));
    if (edNomeCli->text().isEmpty()) {
        ExibeMensagem(
            QStringLiteral("Nenhum cliente cadastrado com esse código, tente outro código."));
        edCodCli->setFocus();
    }
}

void TfNovosLancamentosContasReceber::mostraParcelas() {
    DBGParcelas->setRowCount(int(parcelas.size()));
    for (int r = 0; r < int(parcelas.size()); ++r) {
        const parcelamento::Parcela& p = parcelas[size_t(r)];
        const QStringList textos{p.vencimento.toString(kData), p.documento,
                                 QString::number(p.numero),    textoMoeda(p.valor),
                                 textoMoeda(p.desconto),       textoMoeda(p.acrescimo),
                                 textoMoeda(p.liquido())};
        for (int c = 0; c < textos.size(); ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGParcelas->setItem(r, c, item);
        }
    }
    if (!parcelas.empty()) DBGParcelas->selectRow(0);
}

void TfNovosLancamentosContasReceber::btnGerarParcelasClick() {
    const parcelamento::Pedido pedido{.total = core::ConverteTextoMoeda(edValorTotal->text()),
                                      .parcelas = edParcelas->text(),
                                      .carencia = edCarencia->text(),
                                      .espacamento = edNroTodo->text(),
                                      .emissao = QDate::fromString(edDataEmissao->text(), kData),
                                      .tipo = cbNroTodo->currentIndex() == 1
                                                  ? parcelas::Espacamento::TodoDia
                                                  : parcelas::Espacamento::NumeroDias,
                                      .documento = edDocumento->text().toUpper()};
    try {
        parcelas = parcelamento::Gera(
            pedido, {.totalZero = QStringLiteral("Para gerar as parcelas de contas a receber é "
                                                 "necessário que o valor seja maior que R$ 0,00")});
    } catch (const core::Recusa& r) {
        ExibeMensagem(r.texto());
        return;
    }
    mostraParcelas();
}

void TfNovosLancamentosContasReceber::btnAlterarParcelaClick() {
    const int linha = DBGParcelas->currentRow();
    if (parcelas.empty() || linha < 0) {
        ExibeMensagem(QStringLiteral("Nenhuma parcela para alterar."));
        return;
    }
    if (alteraParcela->altera(parcelas[size_t(linha)])) {
        mostraParcelas();
        DBGParcelas->selectRow(linha);
    }
}

void TfNovosLancamentosContasReceber::btnGravarClick() {
    if (parcelas.empty()) {
        ExibeMensagem(
            QStringLiteral("As parcelas não foram geradas, antes de gravar gere as percelas."));
        return;
    }
    if (edCodCli->text().isEmpty()) {
        ExibeMensagem(QStringLiteral("O campo do cliente precisa ser preenchido."));
        return;
    }
    if (edParcelas->text().toInt() != int(parcelas.size())) {
        ExibeMensagem(QStringLiteral(
            "O número de parcelas está diferente do número de parcelas geradas. Gere novamente "
            "as parcelas ou altere o campo \"Número de Parcelas\""));
        return;
    }
    const qint64 idCliente =
        core::RetornaIdPorCodigo("clientes", "id_cliente", edCodCli->text().toLongLong());
    if (idCliente == -1) {
        ExibeMensagem(QStringLiteral(
            "Cliente não encontrado, corrija o campo do cliente e tente novamente."));
        return;
    }
    if (parcelamento::Soma(parcelas).rounded(2, db::Rounding::HalfEven) !=
        core::ConverteTextoMoeda(edValorTotal->text()).rounded(2, db::Rounding::HalfEven)) {
        ExibeMensagem(QStringLiteral(
            "O valor total das parcelas é diferente do valor total. Corrija o valor total ou os "
            "valores das parcelas e tente novamente."));
        return;
    }
    const auto chave = [](const cadastro::ComboCadastro* c) {
        return c->keyValue().isNull() ? qint64(0) : c->keyValue().toInt();
    };
    const qint64 grupo = chave(cbGruposContasReceber), subgrupo = chave(cbSubGruposContasReceber),
                 tipo = chave(cbTiposDocumentos);
    if (grupo > 0 && !TDmGruposContasReceber::Existe(int(grupo))) {
        ExibeMensagem(
            QStringLiteral("O grupo de contas a receber não foi encontrado. Escolha outro grupo."));
        cbGruposContasReceber->recarrega();
        return;
    }
    if (subgrupo > 0 && !TDmSubgruposContasReceber::Existe(int(subgrupo), int(grupo))) {
        ExibeMensagem(QStringLiteral(
            "O subgrupo de contas a receber não foi encontrado. Escolha outro subgrupo."));
        cbSubGruposContasReceber->filtraPor("id_grupo_contas_receber", grupo);
        return;
    }
    if (tipo > 0 && !TDmTiposDocumentos::Existe(int(tipo))) {
        ExibeMensagem(QStringLiteral(
            "O tipo de documento não foi encontrado. Escolha outro tipo de documento."));
        cbTiposDocumentos->recarrega();
        return;
    }
    const TDmContasReceber::NovoLancamento novo{
        .idCliente = idCliente,
        .dataEmissao = QDate::fromString(edDataEmissao->text(), kData),
        .historico = edHistorico->text().toUpper(),
        .idTipoDocumento = tipo,
        .idGrupoContasReceber = grupo,
        .idSubgrupoContasReceber = subgrupo,
        .multa = lePercentual(edMulta->text()),
        .juros = lePercentual(edJuros->text()),
        .parcelas = parcelas};
    try {
        db::Transaction t;
        TDmContasReceber::GravaNovosLancamentos(novo, t.connection());
        t.commit();
    } catch (const std::exception& e) {
        const QString texto =
            QStringLiteral("Não foi possível gravar os lançamentos de contas a receber.");
        core::RegistraFalha(lcFinanceiro(), texto, e);
        ExibeMensagem(texto);
        return;
    }
    ExibeMensagem(QStringLiteral("Lançamentos de contas a receber gravados com sucesso."));
    LimpaCampos();
    edDataEmissao->setFocus();
}

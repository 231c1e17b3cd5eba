#include "finance/payables/uDadosContasPagar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/ambiente/Contas.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/cadastro/uDadosCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "finance/Campos.h"
#include "finance/GruposContas.h"
#include "finance/cash_bank/uSelecionaContaBancaria.h"
#include "finance/payables/DataModuleContasPagar.h"
#include "finance/payables/uPagamentosContasPagar.h"
#include "finance/payables/uQuitarChequeEmitido.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "registers/Fornecedores.h"
#include "registers/TiposDocumentos.h"

using db::Currency;

namespace {

const QString kContexto = QStringLiteral("DadosContasPagar");

db::DataSet& lista() {
    return *DmContasPagar().CdsContasPagar;
}

}  // namespace

qint64 TfDadosContasPagar::ProximoLancamento() {
    return TDmContasPagar::ProximoLancamento();
}

bool TfDadosContasPagar::LancamentoExiste(qint64 lancamento, qint64 idContaPagar) {
    return TDmContasPagar::LancamentoExiste(lancamento, idContaPagar);
}

TfDadosContasPagar::TfDadosContasPagar(QWidget* parent)
    : ui::FormBase(parent),
      seletorConta(new TfSelecionaContaBancaria(this)),
      dadosCheque(new TfQuitarChequeEmitido(this)),
      pagamentos(new TfPagamentosContasPagar(this)) {
    setObjectName(QStringLiteral("fDadosContasPagar"));
    setWindowTitle(QStringLiteral("Contas a Pagar"));
    edLancamento = campos::texto(this, "edLancamento", 9);
    edLancamento->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\s*\\d{0,9}\\s*")), edLancamento));
    edDataEmissao = campos::dataEdit(this, "edDataEmissao");
    edDataVencimento = campos::dataEdit(this, "edDataVencimento");
    edDataUltimoPagamento = campos::dataEdit(this, "edDataUltimoPagamento");
    btnVerPagamento = campos::botao(this, "btnVerPagamento", QStringLiteral("..."));
    btnVerPagamento->setToolTip(QStringLiteral("Todos os Pagamentos"));
    cbTiposDocumentos =
        new cadastro::ComboCadastro("tipos_documentos", "id_tipo_documento", "descricao", 0, this);
    cbTiposDocumentos->setObjectName(QStringLiteral("cbTiposDocumentos"));
    cbTiposDocumentos->aoNovo = [this] {
        static auto* tipos = new TfDadosTiposDocumentos;
        tipos->novoFora(objectName());
    };
    edDocumento = campos::texto(this, "edDocumento", 10);
    ForcaCaixaAlta(edDocumento);
    edCodFor = campos::texto(this, "edCodFor", 6);
    edCodFor->setCodigo(true);
    edRazao = campos::texto(this, "edRazao", 50);
    edRazao->setReadOnly(true);
    btnBFor = campos::botao(this, "btnBFor", QStringLiteral("..."));
    btnNFor = campos::botao(this, "btnNFor", QStringLiteral("+"));
    for (TBitBtnZk* b : {btnBFor, btnNFor, btnVerPagamento}) b->setFixedWidth(32);
    edParcela = campos::texto(this, "edParcela", 10);
    edHistorico = campos::texto(this, "edHistorico", 80);
    ForcaCaixaAlta(edHistorico);
    edValor = campos::moeda(this, "edValor");
    edValorPago = campos::moeda(this, "edValorPago");
    edDesconto = campos::moeda(this, "edDesconto");
    edAcrescimo = campos::moeda(this, "edAcrescimo");
    edValorAPagar = campos::moeda(this, "edValorAPagar");
    cbGruposContasPagar = new cadastro::ComboCadastro(
        "grupos_contas_pagar", "id_grupo_contas_pagar", "descricao", 0, this);
    cbGruposContasPagar->setObjectName(QStringLiteral("cbGruposContasPagar"));
    cbGruposContasPagar->aoNovo = NovoGrupoContasPagar;
    cbSubgruposContasPagar = new cadastro::ComboCadastro(
        "subgrupos_contas_pagar", "id_subgrupo_contas_pagar", "descricao", 0, this);
    cbSubgruposContasPagar->setObjectName(QStringLiteral("cbSubgruposContasPagar"));
    cbSubgruposContasPagar->aoNovo = NovoSubgrupoContasPagar;
    lbFormaPagamento = new TLabelZk(QStringLiteral("Forma de Pagamento"), this);
    cbFormaPagamento = new TComboBoxZk(this);
    cbFormaPagamento->setObjectName(QStringLiteral("cbFormaPagamento"));
    cbFormaPagamento->addItems(
        {QStringLiteral("Dinheiro"), QStringLiteral("Débito em Conta"), QStringLiteral("Cheque")});
    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    lbSituacao = new TLabelZk(this);
    lbSituacao->setObjectName(QStringLiteral("lbSituacao"));
    btnGravar = campos::botao(this, "btnGravar", QStringLiteral("Gravar"));
    btnFechar = campos::botao(this, "btnFechar", QStringLiteral("Fechar"));

    auto* g = new QGridLayout;
    const auto campo = [&](int linha, int coluna, const char* rotulo, QWidget* w, int largura = 1) {
        g->addWidget(new TLabelZk(QString::fromUtf8(rotulo), this), linha, coluna);
        g->addWidget(w, linha + 1, coluna, 1, largura);
    };
    const auto junto = [&](int linha, int coluna, const char* rotulo,
                           std::initializer_list<QWidget*> ws, int largura) {
        auto* h = new QHBoxLayout;
        bool primeiro = true;
        for (QWidget* w : ws) {
            h->addWidget(w, primeiro ? 1 : 0);
            primeiro = false;
        }
        g->addWidget(new TLabelZk(QString::fromUtf8(rotulo), this), linha, coluna);
        g->addLayout(h, linha + 1, coluna, 1, largura);
    };
    campo(0, 0, "Lançamento", edLancamento);
    campo(0, 1, "Data da Emissão", edDataEmissao);
    campo(0, 2, "Data de Vencimento", edDataVencimento);
    junto(0, 3, "Data do Último Pagamento", {edDataUltimoPagamento, btnVerPagamento}, 1);
    campo(0, 4, "Parcela", edParcela);
    campo(2, 0, "Tipo do Documento", cbTiposDocumentos, 2);
    campo(2, 2, "Nro.Documento", edDocumento);
    campo(2, 3, "Cód.Fornec.", edCodFor);
    junto(2, 4, "Razão Social/Nome do Fornecedor", {edRazao, btnBFor, btnNFor}, 2);
    campo(4, 0, "Histórico do Lançamento", edHistorico, 6);
    campo(6, 0, "Valor da Parcela", edValor);
    campo(6, 1, "Valor que Já foi Pago", edValorPago);
    campo(6, 2, "Descontos(R$)", edDesconto);
    campo(6, 3, "Acréscimos(R$)", edAcrescimo);
    campo(6, 4, "Valor a Pagar", edValorAPagar);
    // Shown only with a payment date; its room is kept so the row never moves under the mouse.
    for (QWidget* w : std::initializer_list<QWidget*>{lbFormaPagamento, cbFormaPagamento}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    g->addWidget(lbFormaPagamento, 6, 5);
    g->addWidget(cbFormaPagamento, 7, 5);
    campo(8, 0, "Grupo de Contas a Pagar", cbGruposContasPagar, 3);
    campo(8, 3, "Subgrupo de Contas a Pagar", cbSubgruposContasPagar, 3);
    campo(10, 0, "Observações", edObservacoes, 6);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lbSituacao);
    botoes->addStretch();
    botoes->addWidget(lbStatus());
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(botoes);
    resize(940, 500);

    for (TEditZk* e : {edValor, edDesconto, edAcrescimo})
        connect(e, &TEditZk::exited, this, [this] { recalcula(); });
    connect(edValorPago, &TEditZk::exited, this, [this] { edValorPagoExit(); });
    connect(edValorAPagar, &TEditZk::exited, this, [this] { edValorAPagarExit(); });
    connect(edDataUltimoPagamento, &TEditZk::exited, this, [this] {
        if (Operacao == u"Novo")
            mostraFormaPagamento(!edDataUltimoPagamento->text().trimmed().isEmpty());
    });
    connect(edLancamento, &TEditZk::entered, this, [this] {
        edLancamento->setText(edLancamento->text().trimmed());
        edLancamento->selectAll();
    });
    connect(edLancamento, &TEditZk::exited, this, [this] { edLancamentoExit(); });
    connect(edParcela, &TEditZk::exited, this, [this] { edParcelaExit(); });
    connect(edCodFor, &TEditZk::exited, this, [this] { edCodForExit(); });
    for (auto [tecla, b] : {std::pair{Qt::Key_F5, btnBFor}, std::pair{Qt::Key_F7, btnNFor}})
        connect(new QShortcut(QKeySequence(tecla), edCodFor, nullptr, nullptr, Qt::WidgetShortcut),
                &QShortcut::activated, b, &QAbstractButton::click);
    connect(btnBFor, &QPushButton::clicked, this, [this] {
        if (auto codigo = EscolheFornecedor(this, kContexto)) edCodFor->setText(*codigo);
        edCodFor->setFocus();
    });
    connect(btnNFor, &QPushButton::clicked, this, [this] {
        cadastro::Janela<TfManutFornecedores>(this).entrada()->novoFora(
            kContexto, [this](const QString& codigo) { edCodFor->setText(codigo); });
        edCodFor->setFocus();
    });
    connect(cbGruposContasPagar, &cadastro::ComboCadastro::exited, this, [this] {
        cbSubgruposContasPagar->filtraPor("id_grupo_contas_pagar",
                                          cbGruposContasPagar->chosenKey());
    });
    connect(btnVerPagamento, &QPushButton::clicked, this, [this] {
        if (!pagamentos->Mostra(IDContaPagar))
            ExibeMensagem(QStringLiteral("Não foi feito nenhum pagamento a essa conta a pagar."));
    });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

pagar::Operacao TfDadosContasPagar::operacao() const {
    if (Operacao == u"Alterar") return pagar::Operacao::Alterar;
    if (Operacao == u"Quitar") return pagar::Operacao::Quitar;
    return pagar::Operacao::Novo;
}

void TfDadosContasPagar::mostraFormaPagamento(bool mostra) {
    lbFormaPagamento->setVisible(mostra);
    cbFormaPagamento->setVisible(mostra);
}

void TfDadosContasPagar::LimpaCampos() {
    for (TEditZk* e :
         {edLancamento, edDataUltimoPagamento, edDocumento, edCodFor, edRazao, edHistorico})
        e->clear();
    edObservacoes->clear();
    const QString hoje = QDate::currentDate().toString(zk::FormatoData);
    edDataEmissao->setText(hoje);
    edDataVencimento->setText(hoje);
    edParcela->setText(QStringLiteral("001/001"));
    for (TEditZk* e : {edValor, edValorPago, edDesconto, edAcrescimo, edValorAPagar})
        e->setText(QStringLiteral("R$ 0,00"));
    cbFormaPagamento->setCurrentIndex(
        int(pagar::DaConfiguracao(AmbContas().AMB_ContasPagar_FormaPagamento)));
    mostraFormaPagamento(false);
}

void TfDadosContasPagar::formShow() {
    LimpaCampos();
    btnGravar->show();
    cbTiposDocumentos->recarrega();
    cbGruposContasPagar->recarrega();
    const bool consulta = Operacao == u"Consultar";
    for (TEditZk* e : {edLancamento, edDataEmissao, edDataVencimento, edDataUltimoPagamento,
                       edDocumento, edCodFor, edParcela, edHistorico, edValor, edValorPago,
                       edDesconto, edAcrescimo, edValorAPagar})
        e->setReadOnly(consulta);
    edObservacoes->setReadOnly(consulta);
    for (QWidget* w : std::initializer_list<QWidget*>{cbTiposDocumentos, cbGruposContasPagar,
                                                      cbSubgruposContasPagar, btnBFor, btnNFor})
        w->setEnabled(!consulta);
    lbSituacao->clear();
    if (Operacao == u"Novo") {
        IDContaPagar = 0;
        setWindowTitle(QStringLiteral("Inclusão de um Novo Lançamento de Contas a Pagar"));
        edLancamento->setText(QString::number(ProximoLancamento()));
        edValorAPagar->setReadOnly(true);
        const AmbienteContas& a = AmbContas();
        cbTiposDocumentos->setCurrentKey(a.AMB_ContasPagar_IdTipoDocumento);
        cbGruposContasPagar->setCurrentKey(a.AMB_ContasPagar_IdGrupoContasPagar);
        cbSubgruposContasPagar->filtraPor("id_grupo_contas_pagar",
                                          a.AMB_ContasPagar_IdGrupoContasPagar);
        cbSubgruposContasPagar->setCurrentKey(a.AMB_ContasPagar_IdSubgrupoContasPagar);
        edLancamento->setFocus();
        return;
    }
    preencheDaLista();
    if (Operacao == u"Alterar") {
        setWindowTitle(QStringLiteral("Alteração de um Lançamento de Contas a Pagar"));
        for (TEditZk* e : {edDataUltimoPagamento, edValorPago, edValorAPagar}) e->setReadOnly(true);
        edLancamento->setFocus();
    } else if (Operacao == u"Quitar") {
        setWindowTitle(QStringLiteral("Quitando um Lançamento de Contas a Pagar"));
        edDataUltimoPagamento->setText(QDate::currentDate().toString(zk::FormatoData));
        edValorPago->setReadOnly(true);
        mostraFormaPagamento(true);
        edDataUltimoPagamento->setFocus();
    } else {
        setWindowTitle(QStringLiteral("Consultando um Lançamento de Contas a Pagar"));
        btnGravar->hide();
        btnFechar->setFocus();
    }
}

void TfDadosContasPagar::preencheDaLista() {
    db::DataSet& l = lista();
    const auto texto = [&](const char* f) { return l.field(QLatin1String(f)).asString(); };
    const auto dataTexto = [&](const char* f) {
        return l.field(QLatin1String(f)).value().toDate().toString(zk::FormatoData);
    };
    const auto dinheiro = [&](const char* f) {
        return report::currencyText(l.field(QLatin1String(f)).asCurrency());
    };
    edLancamento->setText(texto("LANCAMENTO"));
    edDataEmissao->setText(dataTexto("DATA_EMISSAO"));
    edDataVencimento->setText(dataTexto("DATA_VENCIMENTO"));
    edDataUltimoPagamento->setText(dataTexto("DATA_ULTIMO_PAGAMENTO"));
    cbTiposDocumentos->setCurrentKey(l.field(QStringLiteral("ID_TIPO_DOCUMENTO")).asInteger());
    edDocumento->setText(texto("DOCUMENTO"));
    edCodFor->setText(texto("CODIGO_FORNECEDOR"));
    edRazao->setText(texto("RAZAO_FORNECEDOR"));
    edParcela->setText(
        core::CompletaZerosEsquerda(l.field(QStringLiteral("NUMERO_PARCELA")).asInteger(), 3) +
        QLatin1Char('/') +
        core::CompletaZerosEsquerda(l.field(QStringLiteral("NUMERO_PARCELAS")).asInteger(), 3));
    edHistorico->setText(texto("HISTORICO"));
    edValor->setText(dinheiro("VALOR"));
    edValorPago->setText(dinheiro("VALOR_PAGO"));
    edDesconto->setText(dinheiro("DESCONTO"));
    edAcrescimo->setText(dinheiro("ACRESCIMO"));
    edValorAPagar->setText(dinheiro("VALOR_A_PAGAR"));
    const qint64 grupo = l.field(QStringLiteral("ID_GRUPO_CONTAS_PAGAR")).asInteger();
    cbGruposContasPagar->setCurrentKey(grupo);
    cbSubgruposContasPagar->filtraPor("id_grupo_contas_pagar", grupo);
    cbSubgruposContasPagar->setCurrentKey(
        l.field(QStringLiteral("ID_SUBGRUPO_CONTAS_PAGAR")).asInteger());
    edObservacoes->setPlainText(TDmContasPagar::GetObservacoes(IDContaPagar));
    lido_ = cadastro::LidoDaLinha(l, pagar::ColunasDigitadas());
    lbSituacao->setText(QStringLiteral("Situação do Lançamento de Contas a Pagar:") +
                        texto("SITUACAO_EXTENSO"));
}

void TfDadosContasPagar::recalcula() {
    edValorAPagar->setText(
        report::currencyText(edValor->numeroDigitado() + edAcrescimo->numeroDigitado() -
                             edDesconto->numeroDigitado() - edValorPago->numeroDigitado()));
}

void TfDadosContasPagar::edValorPagoExit() {
    if (Operacao != u"Novo") return;
    recalcula();
    if (edValorAPagar->numeroDigitado() < Currency()) {
        ExibeMensagem(QStringLiteral("O valor pago deve ser menor ou igual ao valor a pagar."));
        edValorPago->setText(QStringLiteral("R$ 0,00"));
    } else if (edValorPago->numeroDigitado() < Currency()) {
        ExibeMensagem(QStringLiteral("O valor pago não pode ser menor que 0."));
        edValorPago->setText(QStringLiteral("R$ 0,00"));
    }
    recalcula();
}

void TfDadosContasPagar::edValorAPagarExit() {
    if (edValorAPagar->isReadOnly()) return;
    const Currency devido = (edValor->numeroDigitado() + edAcrescimo->numeroDigitado() -
                             edDesconto->numeroDigitado() - edValorPago->numeroDigitado())
                                .cents();
    const Currency digitado = edValorAPagar->numeroDigitado().cents();
    if (digitado > devido) {
        ExibeMensagem(QStringLiteral(
            "O valor que está pagando não pode ser maior que o valor que está devendo."));
        edValorAPagar->setText(report::currencyText(devido));
    } else if (digitado < Currency()) {
        ExibeMensagem(QStringLiteral("O valor a pagar não pode ser negativo."));
        edValorAPagar->setText(QStringLiteral("R$ 0,00"));
    }
}

bool TfDadosContasPagar::ChecaLancamento() {
    const QString t = edLancamento->text().trimmed();
    if (t.isEmpty() || !LancamentoExiste(t.toLongLong(), IDContaPagar)) return true;
    ExibeAviso(
        QStringLiteral("Ese lancamento digitado já pertence a outro lançamento de contas a "
                       "pagar, escolha outro."));
    edLancamento->clear();
    edLancamento->setFocus();
    return false;
}

void TfDadosContasPagar::edLancamentoExit() {
    if (Operacao != u"Consultar") ChecaLancamento();
}

void TfDadosContasPagar::edParcelaExit() {
    try {
        edParcela->setText(core::FormataParcela(edParcela->text()));
    } catch (const std::exception& e) {
        // What was typed, told as it is: not a failure.
        edParcela->setText(QStringLiteral("001/001"));
        edParcela->setFocus();
        ExibeMensagem(QString::fromUtf8(e.what()));
    }
}

void TfDadosContasPagar::edCodForExit() {
    edRazao->clear();
    if (edCodFor->text().trimmed().isEmpty()) return;
    QString razao;
    const QString recusa = TDmFornecedores::RecusaFornecedor(
        edCodFor->text().trimmed().toLongLong(),
        QStringLiteral("Fornecedor inativo, um fornecedor inativo não pode gerar lançamentos de "
                       "contas a pagar, motivo da inatividade:"),
        QStringLiteral("Fornecedor bloqueado, um fornecedor bloqueado não pode gerar lançamentos "
                       "de contas a pagar, motivo do bloqueio:"),
        &razao);
    if (!recusa.isEmpty()) {
        ExibeMensagem(recusa);
        edCodFor->setFocus();
        return;
    }
    edRazao->setText(razao);
}

void TfDadosContasPagar::btnGravarClick() {
    const pagar::Operacao op = operacao();
    const auto recusa = [](const QString& texto, QWidget* foco) {
        ExibeMensagem(texto);
        if (foco) foco->setFocus();
    };
    const Currency aPagar = edValorAPagar->numeroDigitado();
    if (op == pagar::Operacao::Alterar && aPagar.cents() < Currency())
        return recusa(QStringLiteral("O valor a pagar deve ser maior que zero, altere o valor da "
                                     "parcela ou o valor do desconto para que o valor a pagar não "
                                     "fique negativo."),
                      edValor);
    if (edLancamento->text().trimmed().isEmpty())
        return recusa(QStringLiteral("O campo do lançamento precisa ser preenchido, preencha o "
                                     "campo do lançamento e tente novamente."),
                      edLancamento);
    if (edCodFor->text().trimmed().isEmpty())
        return recusa(QStringLiteral("O campo do fornecedor precisa ser preenchido, preencha o "
                                     "campo e tente novamente."),
                      edCodFor);
    if (!edDataEmissao->dataDigitada().isValid())
        return recusa(QStringLiteral("O campo da data de emissão precisa ser preenchido, preencha "
                                     "o campo e tente novamente."),
                      edDataEmissao);
    if (!edDataVencimento->dataDigitada().isValid())
        return recusa(QStringLiteral("O campo da data de vencimento precisa ser preenchido, "
                                     "preencha o campo e tente novamente."),
                      edDataVencimento);
    if (edValor->numeroDigitado().isZero())
        return recusa(QStringLiteral("O valor da conta a pagar deve ser maior que 0, preencha o "
                                     "valor e tente novamente."),
                      edValor);
    const QDate dataPagamento = edDataUltimoPagamento->dataDigitada();
    if (op == pagar::Operacao::Quitar && !dataPagamento.isValid())
        return recusa(QStringLiteral("A data doi último pagamento precisa ser preenchida, "
                                     "preencha a data do último pagamento e tente novamente."),
                      edDataUltimoPagamento);
    const Currency pagoAgora = op == pagar::Operacao::Quitar ? aPagar
                               : op == pagar::Operacao::Novo ? edValorPago->numeroDigitado()
                                                             : Currency();
    if (op == pagar::Operacao::Novo && pagoAgora > Currency() && !dataPagamento.isValid())
        return recusa(QStringLiteral("Como a conta já possui um valor pago é necessário o "
                                     "preenchimento da data do último pagamento, preencha a data "
                                     "do último pagamento e tente novamente."),
                      edDataUltimoPagamento);
    if (!ChecaLancamento()) return;
    const qint64 grupo = cbGruposContasPagar->chosenKey(),
                 subgrupo = cbSubgruposContasPagar->chosenKey(),
                 tipo = cbTiposDocumentos->chosenKey();
    if (grupo > 0 && !TDmGruposContasPagar::Existe(int(grupo))) {
        cbGruposContasPagar->recarrega();
        return recusa(
            QStringLiteral("O grupo de contas a pagar não foi encontrado. Escolha outro grupo."),
            nullptr);
    }
    if (subgrupo > 0 && !TDmSubgruposContasPagar::Existe(int(subgrupo), int(grupo))) {
        cbSubgruposContasPagar->filtraPor("id_grupo_contas_pagar", grupo);
        return recusa(QStringLiteral("O subgrupo de contas a pagar não foi encontrado. Escolha "
                                     "outro subgrupo."),
                      nullptr);
    }
    if (tipo > 0 && !TDmTiposDocumentos::Existe(int(tipo))) {
        cbTiposDocumentos->recarrega();
        return recusa(QStringLiteral("O tipo de documento não foi encontrado. Escolha outro tipo "
                                     "de documento."),
                      nullptr);
    }
    const QStringList parcela = edParcela->text().split(QLatin1Char('/'));

    // The account and the cheque are asked now, before anything is held.
    pagar::Pagamento p{.forma = pagar::Forma(cbFormaPagamento->currentIndex())};
    if (op != pagar::Operacao::Alterar && pagoAgora > Currency()) {
        if (p.forma == pagar::Forma::Conta) {
            p.idConta = seletorConta->Seleciona(QStringLiteral("ContasPagar"));
            if (p.idConta <= 0)
                return recusa(QStringLiteral("Nenhuma conta de bancária foi selecionada para "
                                             "debitar o valor. Tente novamente."),
                              nullptr);
        } else if (p.forma == pagar::Forma::Cheque) {
            dadosCheque->Data = dataPagamento;
            dadosCheque->CodigoFornecedor = edCodFor->text().trimmed();
            dadosCheque->RazaoFornecedor = edRazao->text();
            dadosCheque->Documento = edDocumento->text();
            dadosCheque->Valor = pagoAgora;
            dadosCheque->showModal();
            p.cheque = dadosCheque->Cheque;
            if (!p.cheque)
                return recusa(QStringLiteral("Os dados do cheque emitido não foram preenchidos. "
                                             "Para quitar um lançamento com cheque emitido é "
                                             "necessário que os dados do cheque emitido sejam "
                                             "preenchidos."),
                              nullptr);
        }
    }
    pagar::Lancamento l{.lancamento = edLancamento->text().trimmed().toLongLong(),
                        .dataEmissao = edDataEmissao->dataDigitada(),
                        .dataVencimento = edDataVencimento->dataDigitada(),
                        .dataPagamento = dataPagamento,
                        .idTipoDocumento = tipo,
                        .idGrupo = grupo,
                        .idSubgrupo = subgrupo,
                        .documento = edDocumento->text().trimmed(),
                        .historico = edHistorico->text().trimmed(),
                        .observacoes = edObservacoes->toPlainText(),
                        .codigoFornecedor = edCodFor->text().trimmed().toLongLong(),
                        .numeroParcela = parcela.value(0).toInt(),
                        .numeroParcelas = parcela.value(1).toInt(),
                        .valor = edValor->numeroDigitado(),
                        .desconto = edDesconto->numeroDigitado(),
                        .acrescimo = edAcrescimo->numeroDigitado(),
                        .pagoAgora = pagoAgora};
    if (op != pagar::Operacao::Novo) l.lido = lido_;
    try {
        db::Transaction t;
        const qint64 id = pagar::Grava(op, IDContaPagar, l, p, t.connection());
        t.commit();
        IDContaPagar = id;
    } catch (const cadastro::RegistroAlterado& e) {
        ExibeErro(QString::fromStdString(e.what()));
        return;
    } catch (const std::exception& e) {
        const QString texto =
            op == pagar::Operacao::Novo
                ? QStringLiteral("Não foi possível cadastrar o novo lançamento de contas a pagar")
            : op == pagar::Operacao::Alterar
                ? QStringLiteral("Não foi possível alterar o lançamento de contas a pagar")
                : QStringLiteral("Não foi possível quitar o lançamento de contas a pagar.");
        core::RegistraFalha(lcFinanceiro(), texto, e);
        ExibeAviso(texto + QString::fromUtf8(e.what()));
        return;
    }
    if (op == pagar::Operacao::Novo) {
        LimpaCampos();
        IDContaPagar = 0;
        edLancamento->setText(QString::number(ProximoLancamento()));
        edLancamento->setFocus();
        mostraStatus(QStringLiteral("Lançamento de contas a pagar gerado com sucesso."), 5000);
        return;
    }
    ExibeMensagem(op == pagar::Operacao::Alterar
                      ? QStringLiteral("Lançamento de contas a pagar alterado com sucesso.")
                      : QStringLiteral("Lançamento de contas a pagar quitado com sucesso."));
    close();
}

/*
 * Collects the extra data a receipt needs for its form of payment: the account, the cheque or the
 * card. PedidoPagamento::pede chooses the dialog, fills its public fields and shows it modally;
 * the dialog's formShow empties the previous answer and sets up the controls, and its confirm
 * button checks the input before storing the answer. pede then reads that stored answer, and an
 * empty one counts as the user giving up. The dialogs are kept and reused between requests, so the
 * reset in formShow is what separates one receipt from the next. The receipt itself is not written
 * here; the caller gets the data back in a Pagamento.
 */
#include "finance/receivables/uDadosRecebimento.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/MemoZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "finance/Campos.h"
#include "finance/cash_bank/uSelecionaContaBancaria.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Teclas.h"
#include "registers/Bancos.h"
#include "registers/Cartoes.h"

using namespace campos;

namespace {

// The stretch comes first, so both buttons sit at the right edge. The layout has no parent until
// the caller's addLayout takes it over.
QHBoxLayout* botoes(TBitBtnZk* a, TBitBtnZk* b) {
    auto* l = new QHBoxLayout;
    l->addStretch(1);
    l->addWidget(a);
    l->addWidget(b);
    return l;
}

}  // namespace

TfQuitarChequeRecebido::TfQuitarChequeRecebido(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fQuitarChequeRecebido"));
    setWindowTitle(QStringLiteral("Dados do Cheque Recebido"));
    edNumero = texto(this, "edNumero", 10, true);
    edDocumento = texto(this, "edDocumento", 10, true);
    edValor = moeda(this, "edValor", true);
    edData = dataEdit(this, "edData");
    edCodCli = texto(this, "edCodCli", 10);
    // Client code and name come from the caller and can't be changed here, so the cheque stays
    // with the client being received from.
    edCodCli->setReadOnly(true);
    edNomeCli = texto(this, "edNomeCli", 60);
    edNomeCli->setReadOnly(true);
    edBomPara = dataEdit(this, "edBomPara");
    cbBancos = new cadastro::ComboCadastro("bancos", "id_banco", "nome", std::nullopt, this);
    cbBancos->setObjectName(QStringLiteral("cbBancos"));
    btnNBanco = botao(this, "btnNBanco", QStringLiteral("+"));
    btnNBanco->setFixedWidth(30);
    btnNBanco->setToolTip(QStringLiteral("Cadastra um novo banco"));
    // The combo's own request for a new bank goes through the button, so both ways pass the same
    // permission check and reload.
    cbBancos->aoNovo = [this] { btnNBanco->click(); };
    edAgencia = texto(this, "edAgencia", 15, true);
    edCC = texto(this, "edCC", 15, true);
    edTitular = texto(this, "edTitular", 50, true);
    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    edObservacoes->setMaximumHeight(70);
    btnConfirmar = botao(this, "btnConfirmar", QStringLiteral("&Confirmar"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("&Fechar"));
    ui::teclaEsc(*btnFechar);

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Número do Cheque"), edNumero);
    f->addRow(QStringLiteral("Documento"), edDocumento);
    f->addRow(QStringLiteral("Valor do Cheque"), edValor);
    f->addRow(QStringLiteral("Data da Emissão"), edData);
    f->addRow(QStringLiteral("Cód.Cliente"), edCodCli);
    f->addRow(QStringLiteral("Nome/Razão Social do Cliente"), edNomeCli);
    f->addRow(QStringLiteral("Bom Para"), edBomPara);
    auto* banco = new QHBoxLayout;
    banco->addWidget(cbBancos, 1);
    banco->addWidget(btnNBanco);
    f->addRow(QStringLiteral("Banco"), banco);
    f->addRow(QStringLiteral("Agência"), edAgencia);
    f->addRow(QStringLiteral("Conta"), edCC);
    f->addRow(QStringLiteral("Titular"), edTitular);
    f->addRow(QStringLiteral("Observações"), edObservacoes);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(f);
    lay->addLayout(botoes(btnConfirmar, btnFechar));
    resize(520, sizeHint().height());

    connect(btnNBanco, &QPushButton::clicked, this, [this] {
        if (!TemPermissao(QStringLiteral("01.05.01"), true)) return;
        // Built at the first permitted click and then kept, one register form shared by all
        // instances of this dialog.
        static auto* bancos = new TfDadosBancos;
        bancos->novoFora(QStringLiteral("QuitarChequeRecebido"));
        // The reload brings in a bank just registered. The first one is selected only when the
        // reload leaves nothing selected, so a choice that survives it is kept.
        cbBancos->recarrega();
        if (cbBancos->count() > 0 && cbBancos->currentIndex() < 0) cbBancos->setCurrentIndex(0);
    });
    connect(btnConfirmar, &QPushButton::clicked, this, &TfQuitarChequeRecebido::btnConfirmarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfQuitarChequeRecebido::formShow() {
    // Must be emptied on each opening: pede looks only at Cheque, so after a cancelled dialog the
    // cheque of an earlier receipt would otherwise be taken for this one.
    Cheque.reset();
    for (TEditZk* e : {edNumero, edDocumento, edCodCli, edNomeCli, edAgencia, edCC, edTitular})
        e->clear();
    edObservacoes->clear();
    edData->setText(textoData(QDate::currentDate()));
    edBomPara->setText(textoData(QDate::currentDate()));
    edValor->setText(QStringLiteral("R$ 0,00"));
    cbBancos->recarrega();
    if (cbBancos->count() > 0) cbBancos->setCurrentIndex(0);
    // Only these three callers have their data copied in; for another Modulo the form stays blank,
    // with today's dates and R$ 0,00. Bom Para keeps today's date even here: with Data on the 10th
    // and today the 15th, the cheque opens as issued on the 10th and good for the 15th.
    if (Modulo == u"ContasReceber" || Modulo == u"QuitaVariasContasReceber" ||
        Modulo == u"AdiantamentoOrdemServicos") {
        edData->setText(textoData(Data));
        edCodCli->setText(CodigoCliente);
        edNomeCli->setText(NomeCliente);
        edDocumento->setText(Documento);
        edValor->setText(textoMoeda(Valor));
        edTitular->setText(Titular.toUpper());
    }
    edNumero->setFocus();
}

void TfQuitarChequeRecebido::btnConfirmarClick() {
    // Bom Para and the bank are the two required fields. Each refusal puts the focus on the field
    // at fault and leaves the dialog open with Cheque still empty.
    if (!edBomPara->dataDigitada().isValid()) {
        ExibeMensagem(QStringLiteral(
            "O campo bom para precisa ser preenchido, preencha o campo e tente novamente."));
        edBomPara->setFocus();
        return;
    }
    // Covers an empty bank list, a list with nothing selected, and a selected entry whose key is
    // not a real id (zero or less).
    if (cbBancos->count() == 0 || cbBancos->currentIndex() < 0 || cbBancos->currentKey() <= 0) {
        ExibeMensagem(
            QStringLiteral("O banco precisa ser escolhido, escolha um banco já cadastrado ou faça "
                           "o cadastramento de um novo banco."));
        cbBancos->setFocus();
        return;
    }
    // Giving Cheque a value is what tells pede the dialog was confirmed, so it happens only after
    // the checks. The notes are put in upper case; the other texts are only trimmed.
    Cheque = recebimento::Cheque{.data = edData->dataDigitada(),
                                 .bomPara = edBomPara->dataDigitada(),
                                 .idBanco = cbBancos->currentKey(),
                                 .agencia = edAgencia->text().trimmed(),
                                 .cc = edCC->text().trimmed(),
                                 .documento = edDocumento->text().trimmed(),
                                 .numero = edNumero->text().trimmed(),
                                 .observacoes = edObservacoes->toPlainText().toUpper(),
                                 .titular = edTitular->text().trimmed()};
    accept();
}

TfQuitarCartao::TfQuitarCartao(QWidget* parent)
    : ui::FormBase(parent), CdsCartoes(new db::DataSet(this)) {
    setObjectName(QStringLiteral("fQuitarCartao"));
    setWindowTitle(QStringLiteral("Preencha os dados do Recebimento com Cartão"));
    // Offers active cards only. The status is read once more on confirming, since this list is as
    // old as the dialog's opening.
    CdsCartoes->setCommandText(
        QStringLiteral("SELECT id_cartao, nome FROM cartoes WHERE ai = 'A' ORDER BY nome"));
    cbCartoes = new ui::LookupCombo(this);
    cbCartoes->setObjectName(QStringLiteral("cbCartoes"));
    cbCartoes->setDataSet(CdsCartoes, QStringLiteral("ID_CARTAO"), QStringLiteral("NOME"));
    edValorTotal = moeda(this, "edValorTotal", true);
    edNumeroParcelas = digitos(this, "edNumeroParcelas", 3);
    btnConfirmar = botao(this, "btnConfirmar", QStringLiteral("&Confirmar"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);
    // Kept as a member so that formShow can hide the instalments row together with its label.
    auto* f = campos_ = new QFormLayout;
    f->addRow(QStringLiteral("Valor Total"), edValorTotal);
    f->addRow(QStringLiteral("Cartão/Convênio"), cbCartoes);
    f->addRow(QStringLiteral("Nro. de Parcelas"), edNumeroParcelas);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(f);
    lay->addLayout(botoes(btnConfirmar, btnFechar));
    resize(420, sizeHint().height());

    connect(edNumeroParcelas, &TEditZk::exited, this, [this] { ChecaNumeroMaxParcelas(); });
    connect(btnConfirmar, &QPushButton::clicked, this, &TfQuitarCartao::btnConfirmarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfQuitarCartao::formShow() {
    // Same rule as for the cheque: an empty Cartao after closing means nothing was confirmed.
    Cartao.reset();
    const bool adiantamento = Modulo == u"AdiantamentoOrdemServicos";
    setWindowTitle(adiantamento ? QStringLiteral("Selecione o Cartão e Clique em Confirmar")
                                : QStringLiteral("Preencha os dados do Recebimento com Cartão"));
    // An advance is not split into instalments. The row is hidden, but the field is still set to 1
    // below, so confirming goes through the same check and returns parcelas = 1.
    campos_->setRowVisible(edNumeroParcelas, !adiantamento);
    // The layout has to be recalculated before its size hint is read, or the height would still be
    // that of the rows shown before.
    layout()->activate();
    resize(width(), layout()->sizeHint().height());
    // Closing and opening runs the query again, so cards added or deactivated since the last time
    // are reflected; the combo is then refilled from the new rows.
    CdsCartoes->close();
    CdsCartoes->open();
    cbCartoes->reload();
    if (cbCartoes->count() > 0) cbCartoes->setCurrentIndex(0);
    edNumeroParcelas->setText(QStringLiteral("1"));
    cbCartoes->setFocus();
}

bool TfQuitarCartao::ChecaNumeroMaxParcelas() {
    // The leading :: is needed: inside the class the member of the same name hides the free
    // function, and this call would not compile.
    return ::ChecaNumeroMaxParcelas(edNumeroParcelas, cbCartoes);
}

void TfQuitarCartao::btnConfirmarClick() {
    // Repeats the check made on leaving the field, because confirming must not depend on that
    // event having fired or on its result, which is ignored there.
    if (!ChecaNumeroMaxParcelas()) return;
    // The card may have been deleted or deactivated while the dialog was open. Either case shows a
    // message and returns before Cartao is set, leaving the user free to pick another.
    db::Query q(QStringLiteral("SELECT ai FROM cartoes WHERE id_cartao = :id_cartao"));
    q.bind(QStringLiteral("id_cartao"), cbCartoes->currentKey());
    q.exec();
    if (!q.next()) {
        ExibeMensagem(QStringLiteral("Cartão não encontrado."));
        return;
    }
    if (q.value(0).toString().trimmed() == u"I") {
        ExibeMensagem(QStringLiteral("Cartão inativo."));
        return;
    }
    Cartao =
        recebimento::Cartao{.idCartao = cbCartoes->currentKey(),
                            .parcelas = int(core::ConverteTextoInteiro(edNumeroParcelas->text()))};
    accept();
}

// The three dialogs are created once, with dono as their parent, and serve each later request.
PedidoPagamento::PedidoPagamento(QWidget* dono)
    : seletorConta(new TfSelecionaContaBancaria(dono)),
      dadosCheque(new TfQuitarChequeRecebido(dono)),
      dadosCartao(new TfQuitarCartao(dono)) {
    // Qt::Window makes a widget a window of its own even though it has a parent. It is added to
    // the existing flags, which keeps the others.
    for (QWidget* w : std::initializer_list<QWidget*>{seletorConta, dadosCheque, dadosCartao})
        w->setWindowFlags(w->windowFlags() | Qt::Window);
}

// Returns true when p holds what the chosen form needs, and false after telling the user what is
// missing. p.forma is set in both cases, and only the chosen form's own member is written, so data
// already in p for another form stays there.
bool PedidoPagamento::pede(recebimento::Forma forma, const Dados& d, recebimento::Pagamento& p) {
    using recebimento::Forma;
    p.forma = forma;
    // Affects only the wording of the card message below.
    const bool uma = d.modulo == u"ContasReceber";
    switch (forma) {
        case Forma::Dinheiro: return true;
        case Forma::Conta:
            p.idConta = seletorConta->Seleciona(d.modulo);
            // Ids start at 1; anything lower means no account was chosen.
            if (p.idConta >= 1) return true;
            ExibeMensagem(
                QStringLiteral("Nenhuma conta de bancária foi selecionada para creditar "
                               "o valor. Tente novamente."));
            return false;
        case Forma::Cheque:
            // These fields must be set before showModal, because formShow copies them into the
            // controls. The holder starts as the client's name and can be overwritten for a third
            // party's cheque.
            dadosCheque->Modulo = d.modulo;
            dadosCheque->IdModulo = d.idModulo;
            dadosCheque->Data = d.data;
            dadosCheque->CodigoCliente = d.codigoCliente;
            dadosCheque->NomeCliente = d.nomeCliente;
            dadosCheque->Titular = d.nomeCliente;
            dadosCheque->Documento = d.documento;
            dadosCheque->Valor = d.valor;
            dadosCheque->showModal();
            p.cheque = dadosCheque->Cheque;
            if (p.cheque) return true;
            ExibeMensagem(QStringLiteral(
                "Os dados do cheque recebido não foram preenchidos. Para quitar um lançamento com "
                "cheque é necessário que os dados do cheque recebido sejam preenchidos."));
            return false;
        case Forma::Cartao:
            dadosCartao->Modulo = d.modulo;
            dadosCartao->Data = d.data;
            dadosCartao->Documento = d.documento;
            // The amount goes straight into the control, which works because the card dialog's
            // formShow does not touch it.
            dadosCartao->edValorTotal->setText(textoMoeda(d.valor));
            dadosCartao->showModal();
            p.cartao = dadosCartao->Cartao;
            if (p.cartao) return true;
            ExibeMensagem(
                uma ? QStringLiteral("As informações do cartão não foram preenchidos. Para quitar "
                                     "um lançamento com cartão é necessário preencher os dados "
                                     "corretamente.")
                    : QStringLiteral("Os dados do cartão não foram preenchidos. Para quitar um "
                                     "lançamento com cartão é necessário que os dados do cartão "
                                     "sejam preenchidos."));
            return false;
    }
    // Reached only if forma holds a value that no case covers; it is then treated as not filled
    // in.
    return false;
}

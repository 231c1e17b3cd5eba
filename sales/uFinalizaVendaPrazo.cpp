#include "sales/uFinalizaVendaPrazo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <algorithm>

#include "core/Ambiente.h"
#include "core/Dominio.h"
#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/PlanoParcelas.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/uHintPadrao.h"
#include "documents/uManutParcela.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "registers/Clientes.h"
#include "registers/TiposDocumentos.h"
#include "sales/DataModuleVendas.h"

using db::Currency;

namespace {

constexpr dominio::Modulo kModulo = dominio::Modulo::VendaPrazo;
const QString kDicaTipoDocumento = QStringLiteral(
    "Tipos de Documentos|Selecione o tipo do documento ou \nF7 - Cadastra um novo tipo de "
    "documento\n|0");

TEditZk* numero(QWidget* dono, const char* nome, int casas, int tamanho) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setNumero(true);
    e->setCasaDecimal(casas);
    if (tamanho > 0) e->setMaxLength(tamanho);
    e->setAlignment(Qt::AlignRight);
    return e;
}

TEditZk* moedaEdit(QWidget* dono, const char* nome, bool somenteLeitura) {
    TEditZk* e = numero(dono, nome, 2, 0);
    e->setMoeda(true);
    if (somenteLeitura) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    if (texto == QLatin1String("+")) b->setFixedWidth(28);
    return b;
}

Currency emMoeda(const TEditZk* e) {
    return TfFinalizaVenda::reais(e);
}

int inteiro(const TEditZk* e) {
    return core::ConverteTextoInteiro(e->text());
}

}  // namespace

TfFinalizaVendaPrazo::Ganchos& TfFinalizaVendaPrazo::ganchos() {
    static Ganchos g;
    return g;
}

TfFinalizaVendaPrazo::TfFinalizaVendaPrazo(QWidget* parent)
    : TfFinalizaVenda(parent), CdsParcelas(parcelas::NovaLista(this)) {
    setObjectName(QStringLiteral("fFinalizaVendaPrazo"));
    setWindowTitle(QStringLiteral("Finalização da Venda a Prazo"));

    edNumeroParcelas = numero(this, "edNumeroParcelas", 0, 3);
    cbNroTodoDia = new TComboBoxZk(this);
    cbNroTodoDia->setObjectName(QStringLiteral("cbNroTodoDia"));
    cbNroTodoDia->addItems({QStringLiteral("Número de Dias"), QStringLiteral("Todo Dia")});
    lbDias = new TLabelZk(QStringLiteral("Número de Dias"), this);
    lbDias->setObjectName(QStringLiteral("lbDias"));
    edDias = numero(this, "edDias", 0, 3);
    edCarencia = numero(this, "edCarencia", 0, 3);
    edJuros = numero(this, "edJuros", 4, 8);
    edJuros->setPorcentagem(true);
    edEntrada = moedaEdit(this, "edEntrada", false);
    edValorParcela = moedaEdit(this, "edValorParcela", true);
    edValorTotalDescontoJuros = moedaEdit(this, "edValorTotalDescontoJuros", true);

    cbGruposContasReceber = new cadastro::ComboCadastro(
        "grupos_contas_receber", "id_grupo_contas_receber", "descricao", 0, this);
    cbGruposContasReceber->setObjectName(QStringLiteral("cbGruposContasReceber"));
    cbSubGruposContasReceber = new cadastro::ComboCadastro(
        "subgrupos_contas_receber", "id_subgrupo_contas_receber", "descricao", 0, this);
    cbSubGruposContasReceber->setObjectName(QStringLiteral("cbSubGruposContasReceber"));
    cbTiposDocumentos =
        new cadastro::ComboCadastro("tipos_documentos", "id_tipo_documento", "descricao", 0, this);
    cbTiposDocumentos->setObjectName(QStringLiteral("cbTiposDocumentos"));
    TfHintPadrao::aplica(cbTiposDocumentos, kDicaTipoDocumento);
    cbTiposDocumentos->aoNovo = [this] { btnNTipoDocumentoClick(); };
    btnNGrupoContasReceber = botao(this, "btnNGrupoContasReceber", QStringLiteral("+"));
    TfHintPadrao::aplica(btnNGrupoContasReceber,
                         QStringLiteral("Novo Grupo de Contas a Receber|Cadastra um novo grupo de "
                                        "contas a receber.|0"));
    btnNSubgrupoContasReceber = botao(this, "btnNSubgrupoContasReceber", QStringLiteral("+"));
    TfHintPadrao::aplica(btnNSubgrupoContasReceber,
                         QStringLiteral("Novo subgrupo de contas a receber|Cadastra um novo "
                                        "subgrupo de contas a receber.|0"));
    btnNTipoDocumento = botao(this, "btnNTipoDocumento", QStringLiteral("+"));
    TfHintPadrao::aplica(btnNTipoDocumento, QStringLiteral("Novo Tipo de Documento|Cadastra um "
                                                           "novo tipo de documento|0"));
    btnGerarParcelas = botao(this, "btnGerarParcelas", QStringLiteral("Gerar Parcelas"));
    DBGParcelas = parcelas::NovaGrade(this, CdsParcelas);
    btnAlterarParcela = botao(this, "btnAlterarParcela", QStringLiteral("Alterar Parcela"));

    adicionaCampo(QStringLiteral("Número de Parcelas"), edNumeroParcelas);
    adicionaCampo(QStringLiteral("Número de Dias/Todo Dia"), cbNroTodoDia);
    campos_->addWidget(lbDias, linhaCampos_, 0);
    campos_->addWidget(edDias, linhaCampos_++, 1);
    adicionaCampo(QStringLiteral("Carência de Dias p/Pagto 1ªParcela"), edCarencia);
    adicionaCampo(QStringLiteral("Juros nas Parcelas(%)"), edJuros);
    adicionaCampo(QStringLiteral("Entrada(R$)"), edEntrada);
    adicionaCampo(QStringLiteral("Valor de Cada Parcela"), edValorParcela);
    adicionaCampo(QStringLiteral("Valor Total com Desconto e Juros"), edValorTotalDescontoJuros);
    auto classificacao = [this](const QString& rotulo, QWidget* combo, QWidget* novo) {
        auto* l = new TLabelZk(rotulo, this);
        campos_->addWidget(l, linhaCampos_, 0);
        campos_->addWidget(combo, linhaCampos_, 1);
        campos_->addWidget(novo, linhaCampos_++, 2);
        classificacao_ << l << combo << novo;
    };
    classificacao(QStringLiteral("Grupo de Contas a Receber"), cbGruposContasReceber,
                  btnNGrupoContasReceber);
    classificacao(QStringLiteral("Subgrupo de Contas a Receber"), cbSubGruposContasReceber,
                  btnNSubgrupoContasReceber);
    classificacao(QStringLiteral("Tipo do Documento"), cbTiposDocumentos, btnNTipoDocumento);
    campos_->addWidget(btnGerarParcelas, linhaCampos_++, 0, 1, 4, Qt::AlignLeft);
    campos_->addWidget(DBGParcelas, linhaCampos_++, 0, 1, 4);
    campos_->addWidget(btnAlterarParcela, linhaCampos_++, 0, 1, 4, Qt::AlignLeft);
    campos_->setColumnStretch(3, 1);  // the grid's width, not the inputs', takes the room

    QWidget* ordem[] = {cbDescRP,
                        edDesconto,
                        edNumeroParcelas,
                        cbNroTodoDia,
                        edDias,
                        edCarencia,
                        edJuros,
                        edEntrada,
                        cbGruposContasReceber,
                        btnNGrupoContasReceber,
                        cbSubGruposContasReceber,
                        btnNSubgrupoContasReceber,
                        cbTiposDocumentos,
                        btnNTipoDocumento,
                        btnGerarParcelas,
                        DBGParcelas,
                        btnAlterarParcela,
                        btnConfirmar,
                        btnFechar};
    for (size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);

    // After the form's own handlers of the discount, which recompute only the net amount.
    connect(cbDescRP, &QComboBox::currentIndexChanged, this, [this] { CalculaValorTotal(); });
    connect(edDesconto, &TEditZk::exited, this, [this] { CalculaValorTotal(); });
    connect(edNumeroParcelas, &TEditZk::exited, this, [this] { edNumeroParcelasExit(); });
    connect(cbNroTodoDia, &QComboBox::currentIndexChanged, this, [this] { cbNroTodoDiaChange(); });
    connect(edDias, &TEditZk::exited, this, [this] { edDiasExit(); });
    connect(edJuros, &TEditZk::exited, this, [this] { CalculaValorTotal(); });
    connect(edEntrada, &TEditZk::exited, this, [this] { CalculaValorTotal(); });
    connect(cbGruposContasReceber, &cadastro::ComboCadastro::entered, this,
            [this] { cbGruposContasReceberEnter(); });
    connect(cbGruposContasReceber, &cadastro::ComboCadastro::exited, this,
            [this] { cbGruposContasReceberExit(); });
    connect(btnNTipoDocumento, &QPushButton::clicked, this, [this] { btnNTipoDocumentoClick(); });
    connect(btnNGrupoContasReceber, &QPushButton::clicked, this,
            [this] { btnNGrupoContasReceberClick(); });
    connect(btnNSubgrupoContasReceber, &QPushButton::clicked, this,
            [this] { btnNSubgrupoContasReceberClick(); });
    connect(btnGerarParcelas, &QPushButton::clicked, this, [this] { btnGerarParcelasClick(); });
    connect(btnAlterarParcela, &QPushButton::clicked, this, [this] { btnAlterarParcelaClick(); });
    connect(DBGParcelas, &ui::DbGrid::rowActivated, this, [this] {
        if (btnAlterarParcela->isVisible() && btnAlterarParcela->isEnabled())
            btnAlterarParcelaClick();
    });
}

TfFinalizaVendaPrazo& FinalizaVendaPrazo() {
    static auto* f = new TfFinalizaVendaPrazo;
    return *f;
}

void TfFinalizaVendaPrazo::AbreCdsTiposDocumentos() {
    cbTiposDocumentos->recarrega();
    cbTiposDocumentos->setCurrentKey(0);
}

void TfFinalizaVendaPrazo::AbreCdsGruposContasReceber() {
    cbGruposContasReceber->recarrega();
    cbGruposContasReceber->setCurrentKey(0);
}

void TfFinalizaVendaPrazo::AbreCdsSubGruposContasReceber() {
    cbSubGruposContasReceber->filtraPor("id_grupo_contas_receber",
                                        cbGruposContasReceber->currentKey());
    cbSubGruposContasReceber->setCurrentKey(0);
}

void TfFinalizaVendaPrazo::trocaEspacamento(bool todoDia) {
    {
        const QSignalBlocker b(cbNroTodoDia);
        cbNroTodoDia->setCurrentIndex(todoDia ? 1 : 0);
    }
    lbDias->setText(cbNroTodoDia->currentText());
}

void TfFinalizaVendaPrazo::formShow() {
    reinicia();
    for (TEditZk* e : {edEntrada, edValorParcela, edValorTotalDescontoJuros})
        e->setText(QStringLiteral("R$ 0,00"));
    edNumeroParcelas->setText(QStringLiteral("1"));
    trocaEspacamento(false);
    edDias->setText(QStringLiteral("30"));
    edCarencia->setText(QStringLiteral("0"));
    edJuros->setText(QStringLiteral("0,0000%"));
    CdsParcelas->close();
    CdsParcelas->createDataSet();

    AbreCdsTiposDocumentos();
    cbTiposDocumentos->setCurrentKey(AMB().AMB_Vendas_IdTipoDocumento);
    AbreCdsGruposContasReceber();
    cbGruposContasReceber->setCurrentKey(AMB().AMB_Vendas_IdGrupoContasReceber);
    AbreCdsSubGruposContasReceber();
    cbSubGruposContasReceber->setCurrentKey(AMB().AMB_Vendas_IdSubgrupoContasReceber);
    btnNGrupoContasReceber->setDisponivel(
        bool(ganchos().novoGrupoContasReceber),
        QStringLiteral("O cadastro de grupos de contas a receber ainda não está disponível."));
    btnNSubgrupoContasReceber->setDisponivel(
        bool(ganchos().novoSubgrupoContasReceber),
        QStringLiteral("O cadastro de subgrupos de contas a receber ainda não está disponível."));

    trocaEspacamento(AMB().AMB_Vendas_NroDiasTodoDia != Vencimentos::NumeroDias);
    edDias->setText(QString::number(AMB().AMB_Vendas_Dias));

    for (QWidget* w :
         {static_cast<QWidget*>(btnGerarParcelas), static_cast<QWidget*>(btnAlterarParcela)})
        w->setVisible(true);
    for (QWidget* w : classificacao_) w->setVisible(true);
    cbNroTodoDia->setEnabled(true);
    for (TEditZk* e : {edNumeroParcelas, edDias, edCarencia, edJuros, edEntrada})
        e->setReadOnly(false);
    btnAlterarParcela->setEnabled(false);
    btnConfirmar->setEnabled(false);

    if (!mostraVenda()) return;
    if (consultando())
        mostraConsulta();
    else
        CalculaValorTotal();
}

void TfFinalizaVendaPrazo::mostraConsulta() {
    btnGerarParcelas->setVisible(false);
    btnAlterarParcela->setVisible(false);
    cbNroTodoDia->setEnabled(false);
    for (TEditZk* e : {edNumeroParcelas, edDias, edCarencia, edJuros, edEntrada})
        e->setReadOnly(true);
    for (QWidget* w : classificacao_) w->setVisible(false);

    db::Query v(
        QStringLiteral("SELECT nro_todo_dia, numero_parcelas, valor_total, entrada, dias, "
                       "carencia, juros FROM vendas WHERE id_venda = :id_venda"));
    v.bind(QStringLiteral("id_venda"), Venda->idDocumento());
    v.exec();
    if (v.next()) {
        trocaEspacamento(v.value(0).toString() == QLatin1String("T"));
        const int n = int(v.value(1).toInt());
        const Currency total = v.value(2).toCurrency();
        const Currency entrada = v.value(3).toCurrency();
        edNumeroParcelas->setText(QString::number(n));
        edValorParcela->setText(
            textoMoeda(n > 0 ? Currency::div(total - entrada, Currency::fromUnits(n),
                                             db::Rounding::HalfAwayFromZero)
                             : Currency()));
        edEntrada->setText(textoMoeda(entrada));
        edDias->setText(QString::number(v.value(4).toInt()));
        edCarencia->setText(QString::number(v.value(5).toInt()));
        edJuros->setText(v.value(6).toCurrency().toString(4).replace(u'.', u',') + u'%');
        edValorTotalDescontoJuros->setText(textoMoeda(total));
    }
    v.close();

    db::Query q(QStringLiteral(
        "SELECT c.data_vencimento, c.valor, c.documento, c.observacoes, c.id_tipo_documento, "
        "t.descricao AS descricao_tipo_documento FROM contas_receber c LEFT OUTER JOIN "
        "tipos_documentos t ON (c.id_tipo_documento = t.id_tipo_documento) WHERE c.modulo = "
        ":modulo AND c.id_modulo = :id_modulo ORDER BY c.data_vencimento"));
    q.bind(QStringLiteral("modulo"), dominio::texto(kModulo));
    q.bind(QStringLiteral("id_modulo"), Venda->idDocumento());
    q.exec();
    while (q.next())
        CdsParcelas->appendRecord({{QStringLiteral("DATA_VENCIMENTO"), q.value(0)},
                                   {QStringLiteral("VALOR"), q.value(1).toCurrency()},
                                   {QStringLiteral("DOCUMENTO"), q.value(2)},
                                   {QStringLiteral("OBSERVACOES"), q.value(3).toString()},
                                   {QStringLiteral("ID_TIPO_DOCUMENTO"), q.value(4)},
                                   {QStringLiteral("DESCRICAO_TIPO_DOCUMENTO"), q.value(5)}});
    q.close();
    CdsParcelas->first();
    btnFechar->setFocus();
}

bool TfFinalizaVendaPrazo::CalculaValorTotal() {
    if (!TfFinalizaVenda::CalculaValorTotal()) return false;
    if (consultando()) return true;
    const Currency liquido = emMoeda(edValorTotalComDescontos);
    const Currency entrada = emMoeda(edEntrada);
    const int n = inteiro(edNumeroParcelas);
    // No instalment, no formula: the amounts show the down payment alone until the
    // generation refuses the number.
    const double parcela = parcelas::ValorParcela((liquido - entrada).toDouble(),
                                                  core::ConverteTextoFloat(edJuros->text()), n);
    edValorParcela->setText(textoMoeda(parcelas::Centavos(parcela)));
    edValorTotalDescontoJuros->setText(
        textoMoeda(parcelas::Centavos(entrada.toDouble() + n * parcela)));
    return true;
}

void TfFinalizaVendaPrazo::edNumeroParcelasExit() {
    CalculaValorTotal();
    const int maximo = AMB().AMB_Vendas_NumeroMaxParcelasPrazo;
    if (inteiro(edNumeroParcelas) > maximo) {
        ExibeMensagem(QStringLiteral("O número de parcelas não pode ser maior que ") +
                      QString::number(maximo));
        edNumeroParcelas->setFocus();
    }
}

void TfFinalizaVendaPrazo::cbNroTodoDiaChange() {
    lbDias->setText(cbNroTodoDia->currentText());
    if (cbNroTodoDia->currentIndex() == 1 && !parcelas::DiaValido(inteiro(edDias)))
        edDias->setText(QStringLiteral("1"));
}

void TfFinalizaVendaPrazo::edDiasExit() {
    if (cbNroTodoDia->currentIndex() == 1 && !parcelas::DiaValido(inteiro(edDias))) {
        ExibeMensagem(QStringLiteral("As parcelas devem vencer entre o dia 1 a 31"));
        edDias->setText(QStringLiteral("1"));
    }
}

void TfFinalizaVendaPrazo::cbGruposContasReceberEnter() {
    auxIdGrupoContasReceber_ = cbGruposContasReceber->currentKey();
}

void TfFinalizaVendaPrazo::cbGruposContasReceberExit() {
    if (cbGruposContasReceber->currentKey() != auxIdGrupoContasReceber_)
        AbreCdsSubGruposContasReceber();
}

void TfFinalizaVendaPrazo::btnNTipoDocumentoClick() {
    if (!TemPermissao(QStringLiteral("01.08.01"), true)) return;
    static auto* tipos = new TfDadosTiposDocumentos;
    tipos->novoFora(objectName());
    AbreCdsTiposDocumentos();
}

void TfFinalizaVendaPrazo::btnNGrupoContasReceberClick() {
    if (!TemPermissao(QStringLiteral("01.12.01"), true)) return;
    if (ganchos().novoGrupoContasReceber) ganchos().novoGrupoContasReceber();
    AbreCdsGruposContasReceber();
    AbreCdsSubGruposContasReceber();
}

void TfFinalizaVendaPrazo::btnNSubgrupoContasReceberClick() {
    if (!TemPermissao(QStringLiteral("01.13.01"), true)) return;
    if (ganchos().novoSubgrupoContasReceber) ganchos().novoSubgrupoContasReceber();
    AbreCdsSubGruposContasReceber();
}

QDate TfFinalizaVendaPrazo::dataVenda() const {
    const QDate d = Venda->data();
    if (d.isValid()) return d;
    return DmVendas().CdsVendas->field(QStringLiteral("DATA")).asDate();
}

void TfFinalizaVendaPrazo::btnGerarParcelasClick() {
    if (!CalculaValorTotal()) return;
    const int n = inteiro(edNumeroParcelas);
    if (n < 1) {
        ExibeMensagem(QStringLiteral("O número de parcelas deve ser maior ou igual a 1."));
        return;
    }
    const Currency entrada = emMoeda(edEntrada);
    if (emMoeda(edValorTotalComDescontos) <= entrada) {
        ExibeMensagem(
            QStringLiteral("O valor da entrada deve ser menor que o valor total com descontos."));
        return;
    }
    const bool todoDia = cbNroTodoDia->currentIndex() == 1;
    const int dias = inteiro(edDias);
    // A fixed day outside the month's range has no date to fall on.
    if (todoDia && !parcelas::DiaValido(dias)) {
        ExibeMensagem(QStringLiteral("As parcelas devem vencer entre o dia 1 a 31"));
        edDias->setFocus();
        return;
    }
    btnAlterarParcela->setEnabled(true);
    btnConfirmar->setEnabled(true);

    const QList<QDate> datas = parcelas::Vencimentos(
        dataVenda().addDays(inteiro(edCarencia)), n,
        todoDia ? parcelas::Espacamento::TodoDia : parcelas::Espacamento::NumeroDias, dias);
    const std::vector<Currency> valores =
        parcelas::Reparte(emMoeda(edValorTotalDescontoJuros) - entrada, emMoeda(edValorParcela), n);
    parcelas::Preenche(*CdsParcelas, datas, valores, Venda->codigo(),
                       cbTiposDocumentos->currentKey(), cbTiposDocumentos->currentText());
}

void TfFinalizaVendaPrazo::btnAlterarParcelaClick() {
    if (!CdsParcelas->isActive() || CdsParcelas->isEmpty()) {
        ExibeMensagem(QStringLiteral("Nenhuma parcela para alterar."));
        return;
    }
    ManutParcela().abre(*CdsParcelas,
                        QStringLiteral("Alteração de Parcela de Venda Finalizada a Prazo"));
}

pagamento::PrazoPedido TfFinalizaVendaPrazo::lePlano() const {
    pagamento::PrazoPedido p;
    p.idDocumento = Venda->idDocumento();
    p.total = total();
    p.desconto = desconto();
    p.entrada = emMoeda(edEntrada);
    p.valorTotalJuros = emMoeda(edValorTotalDescontoJuros);
    p.todoDia = cbNroTodoDia->currentIndex() == 1;
    p.dias = inteiro(edDias);
    p.carencia = inteiro(edCarencia);
    p.juros = core::ConverteTextoMoeda(edJuros->text());
    p.idGrupoContasReceber = cbGruposContasReceber->currentKey();
    p.idSubgrupoContasReceber = cbSubGruposContasReceber->currentKey();
    p.parcelas = parcelas::Le(*CdsParcelas);
    return p;
}

void TfFinalizaVendaPrazo::btnConfirmarClick() {
    // Alt+C confirms without leaving the field just typed: the plan is worked out again from
    // the inputs, so a list generated for other values no longer adds up and is refused.
    if (!CalculaValorTotal()) return;
    const Currency entrada = emMoeda(edEntrada);
    if (emMoeda(edValorTotalComDescontos) <= entrada) {
        ExibeMensagem(
            QStringLiteral("O valor da entrada deve ser menor que o valor total com descontos."));
        return;
    }
    const pagamento::PrazoPedido plano = lePlano();
    Currency soma;
    bool negativa = false;
    for (const pagamento::PrazoPedido::Parcela& x : plano.parcelas) {
        soma = soma + x.valor;
        negativa = negativa || x.valor <= Currency();
    }
    if ((entrada + soma).rounded(2, db::Rounding::HalfEven) !=
        plano.valorTotalJuros.rounded(2, db::Rounding::HalfEven)) {
        ExibeMensagem(
            QStringLiteral("O valor total das parcelas + entrada deve ser igual ao valor "
                           "total da venda com desconto e juros."));
        return;
    }
    // A receivable of zero or less would be owed nothing or credit the customer: too small a
    // financed amount for the number of instalments leaves the last one there.
    if (negativa) {
        ExibeMensagem(
            QStringLiteral("O valor de cada parcela deve ser maior que R$ 0,00, diminua o número "
                           "de parcelas ou altere as parcelas."));
        return;
    }
    const db::DataSet& v = *DmVendas().CdsVendas;
    const qint64 cliente =
        v.isActive() && !v.isEmpty()
            ? DmVendas().CdsVendas->field(QStringLiteral("ID_CLIENTE")).asInteger()
            : 0;
    const QString limite =
        TDmClientes::RecusaLimite(cliente, soma, QStringLiteral("fFinalizaVendaPrazo"));
    if (!limite.isEmpty()) {
        ExibeMensagem(limite);
        return;
    }
    if (!ChecaDescontoMaximo()) return;
    if (!FinalizarVendaPrazo()) {
        ExibeMensagem(kNaoFinalizada);
        return;
    }
    concluida(dominio::FormaPagamentoVenda::APrazo, QStringLiteral("Venda %1 finalizada a prazo."),
              plano.valorTotalJuros);
}

bool TfFinalizaVendaPrazo::FinalizarVendaPrazo() {
    const int maximo = AMB().AMB_Vendas_NumeroMaxParcelasPrazo;
    // The list may have been generated for a number typed over the maximum before the warning.
    if (std::max(inteiro(edNumeroParcelas), CdsParcelas->recordCount()) > maximo) {
        ExibeMensagem(QStringLiteral("O número de parcelas não pode ser maior que ") +
                      QString::number(maximo));
        edNumeroParcelas->setFocus();
        return false;
    }
    const pagamento::PrazoPedido plano = lePlano();
    return grava([&plano](db::Connection& c) { pagamento::GravaPrazo(plano, c); });
}

void TfFinalizaVendaPrazo::aposComprovante(qint64 idVenda) {
    if (PerguntaSimNao(QStringLiteral("Deseja imprimir o carnê ?")) == ui::mrYes)
        Venda->imprimeCarne(idVenda);
}

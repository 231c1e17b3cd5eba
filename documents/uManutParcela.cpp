/*
 * Edits one instalment of a payment plan and supplies the in-memory list that holds the plan.
 * `Preenche` turns dates and amounts into rows, the grid shows them, and `abre` lends the list to
 * the editor, which copies the current row into its fields and writes it back on Gravar; `Le` then
 * hands the rows over as plain structs. The editor and the functions of `parcelas` meet only
 * through the field names set in `NovaLista`, so renaming one means changing it in all of them.
 */
#include "documents/uManutParcela.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "core/uHintPadrao.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Teclas.h"
#include "registers/TiposDocumentos.h"

TfManutParcela::TfManutParcela(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fManutParcela"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    edDataVencimento = new TEditZk(this);
    edDataVencimento->setObjectName(QStringLiteral("edDataVencimento"));
    edDataVencimento->setData(true);
    edDataVencimento->setDataRequerida(true);
    edValor = new TEditZk(this);
    edValor->setObjectName(QStringLiteral("edValor"));
    edValor->setNumero(true);
    edValor->setMoeda(true);
    edValor->setCasaDecimal(2);
    edValor->setMaxLength(16);
    edValor->setAlignment(Qt::AlignRight);
    edDocumento = new TEditZk(this);
    edDocumento->setObjectName(QStringLiteral("edDocumento"));
    edDocumento->setMaxLength(10);
    // `textEdited` fires for the clerk's typing and not for `setText`, so the handler does not
    // call itself. `setText` sends the cursor to the end: an "x" typed between "A" and "B" leaves
    // it at 2, the rewrite would move it to 3, and so the position is saved and put back.
    connect(edDocumento, &QLineEdit::textEdited, edDocumento, [this](const QString& t) {
        if (t == t.toUpper()) return;
        const int cursor = edDocumento->cursorPosition();
        edDocumento->setText(t.toUpper());
        edDocumento->setCursorPosition(cursor);
    });
    cbTiposDocumentos =
        new cadastro::ComboCadastro("tipos_documentos", "id_tipo_documento", "descricao", 0, this);
    cbTiposDocumentos->setObjectName(QStringLiteral("cbTiposDocumentos"));
    ui::palavrasDaTecla(*cbTiposDocumentos, Qt::Key_F7,
                        QStringLiteral("Cadastra um novo tipo de documento"));
    TfHintPadrao::aplica(
        cbTiposDocumentos,
        ui::dicaComTeclas(QStringLiteral("Tipos de Documentos"),
                          QStringLiteral("Selecione o tipo do documento ou "), *cbTiposDocumentos));
    // The same handler as the "+" button, so the permission check covers both ways in.
    cbTiposDocumentos->aoNovo = [this] { btnNTipoDocumentoClick(); };
    btnNTipoDocumento = new TBitBtnZk(QStringLiteral("+"), this);
    btnNTipoDocumento->setObjectName(QStringLiteral("btnNTipoDocumento"));
    TfHintPadrao::aplica(btnNTipoDocumento, QStringLiteral("Novo Tipo de Documento|Cadastra um "
                                                           "novo tipo de documento|0"));
    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    btnGravar = new TBitBtnZk(QStringLiteral("&Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnFechar = new TBitBtnZk(QStringLiteral("&Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto* g = new QGridLayout;
    int linha = 0;
    // `linha` is shared by reference and advances on each call, so the order of the calls below is
    // the order of the rows on the screen.
    auto campo = [&](const QString& rotulo, QWidget* w, QWidget* extra = nullptr) {
        auto* l = new TLabelZk(rotulo, this);
        l->setBuddy(w);  // a refusal names the field by it
        g->addWidget(l, linha, 0);
        g->addWidget(w, linha, 1);
        if (extra) g->addWidget(extra, linha, 2);
        ++linha;
    };
    campo(QStringLiteral("Data de Vencimento"), edDataVencimento);
    campo(QStringLiteral("Valor da Parcela"), edValor);
    campo(QStringLiteral("Documento"), edDocumento);
    campo(QStringLiteral("Tipo do Documento"), cbTiposDocumentos, btnNTipoDocumento);
    campo(QStringLiteral("Observações"), edObservacoes);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(botoes);
    resize(460, 320);

    connect(btnNTipoDocumento, &QPushButton::clicked, this, [this] { btnNTipoDocumentoClick(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// One editor serves every caller: it is made on the first call, has no parent and is never
// deleted. What the last use left in the fields stays until `formShow` fills them again.
TfManutParcela& ManutParcela() {
    static auto* f = new TfManutParcela;
    return *f;
}

// The list is borrowed and must already stand on the row to edit. The pointer is set before the
// window is shown because `formShow` reads through it.
void TfManutParcela::abre(db::DataSet& parcelas, const QString& titulo) {
    CdsParcelas = &parcelas;
    setWindowTitle(titulo);
    showModal();
}

// Leaves the combo on key 0, which is saved as no type. Whoever wants a type selected has to set
// it after this call, and a choice made before it is lost.
void TfManutParcela::AbreCdsTiposDocumentos() {
    cbTiposDocumentos->recarrega();
    cbTiposDocumentos->setCurrentKey(0);
}

void TfManutParcela::btnNTipoDocumentoClick() {
    if (!TemPermissao(QStringLiteral("01.08.01"), true)) return;
    static auto* tipos = new TfDadosTiposDocumentos;
    tipos->novoFora(objectName());
    AbreCdsTiposDocumentos();
}

// The combo is loaded first because loading resets its choice; the row's own type is selected
// further down, once the entries are there.
void TfManutParcela::formShow() {
    AbreCdsTiposDocumentos();
    db::DataSet& p = *CdsParcelas;
    edDataVencimento->setText(
        p.field(QStringLiteral("DATA_VENCIMENTO")).asDate().toString(zk::FormatoData));
    // An amount that cannot be formatted shows as "R$ 0,00". Gravar converts this text back, so
    // the row receives what the field shows and not the value it held before.
    edValor->setText(zk::formataNumero(p.field(QStringLiteral("VALOR")).asCurrency().toString(4),
                                       zk::EstiloNumero::Moeda, 2)
                         .value_or(QStringLiteral("R$ 0,00")));
    edDocumento->setText(p.field(QStringLiteral("DOCUMENTO")).asString());
    edObservacoes->setPlainText(p.field(QStringLiteral("OBSERVACOES")).asString());
    cbTiposDocumentos->setCurrentKey(p.field(QStringLiteral("ID_TIPO_DOCUMENTO")).asInteger());
    edDataVencimento->setFocus();
}

// Both checks come before the row is touched: a refusal leaves the list as it was and the window
// open, with the focus on the field at fault.
void TfManutParcela::btnGravarClick() {
    // An amount that is none is never read as zero, nor remarks the database cannot store kept.
    if (const std::optional<zk::Recusa> r = zk::primeiraRecusa(this)) {
        zk::recusaCampo(r->campo, r->texto);
        r->campo->setFocus();
        return;
    }
    const QDate vencimento = edDataVencimento->dataDigitada();
    if (!vencimento.isValid()) {
        zk::recusaCampo(edDataVencimento, QStringLiteral("Data de vencimento inválida."));
        edDataVencimento->setFocus();
        return;
    }
    const qint64 tipo = cbTiposDocumentos->currentKey();
    // The type's key and description are written together because the grid shows only the
    // description. With key 0 both become null, so no old description stays beside an empty key.
    CdsParcelas->editRecord(
        {{QStringLiteral("DATA_VENCIMENTO"), vencimento},
         {QStringLiteral("VALOR"), core::ConverteTextoMoeda(edValor->text())},
         {QStringLiteral("DOCUMENTO"), edDocumento->text()},
         {QStringLiteral("OBSERVACOES"), edObservacoes->toPlainText()},
         {QStringLiteral("ID_TIPO_DOCUMENTO"), db::Value::keyOrNull(tipo)},
         {QStringLiteral("DESCRICAO_TIPO_DOCUMENTO"),
          tipo > 0 ? db::Value(cbTiposDocumentos->currentText()) : db::Value()}});
    close();
}

namespace parcelas {

using T = db::Value::Type;

// `dono` owns the list. The 10 characters of DOCUMENTO match the editor's limit and the cut made
// in `Preenche`, so the three have to change together.
db::DataSet* NovaLista(QObject* dono) {
    auto* l = new db::DataSet(dono);
    l->addField(QStringLiteral("DATA_VENCIMENTO"), T::Date, QStringLiteral("D.Vencimento"))
        .displayFormat = QStringLiteral("dd/mm/yyyy");
    l->addField(QStringLiteral("VALOR"), T::Currency, QStringLiteral("Valor")).currency = true;
    l->addField(QStringLiteral("DOCUMENTO"), T::Text, QStringLiteral("Documento")).size = 10;
    l->addField(QStringLiteral("OBSERVACOES"), T::Text, QStringLiteral("Observações"));
    l->addField(QStringLiteral("ID_TIPO_DOCUMENTO"), T::Int).visible = false;
    l->addField(QStringLiteral("DESCRICAO_TIPO_DOCUMENTO"), T::Text,
                QStringLiteral("Tipo de Documento"))
        .size = 50;
    l->createDataSet();
    return l;
}

// Controls are off during the loop so that the grid does not follow each removal. An empty list
// passes straight through.
void Esvazia(db::DataSet& lista) {
    lista.disableControls();
    while (!lista.isEmpty()) {
        lista.first();
        lista.remove();
    }
    lista.enableControls();
}

ui::DbGrid* NovaGrade(QWidget* dono, db::DataSet* lista) {
    auto* g = new ui::DbGrid(dono);
    g->setObjectName(QStringLiteral("DBGParcelas"));
    g->setTitleClickSorts(false);
    g->setStriped(true);
    g->setDataSet(lista, {QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("VALOR"),
                          QStringLiteral("DOCUMENTO"), QStringLiteral("OBSERVACOES"),
                          QStringLiteral("DESCRICAO_TIPO_DOCUMENTO")});
    g->setColumnWidthFor(QStringLiteral("OBSERVACOES"), 192);
    g->setMinimumSize(660, 140);
    return g;
}

// The amounts decide how many rows there are. With three amounts and two dates the third row gets
// a null date, and dates beyond the last amount are ignored. A document "12345678901" is cut to
// "1234567890". Remarks are not filled in, and the list ends on its first row.
void Preenche(db::DataSet& lista, const QList<QDate>& datas,
              const std::vector<db::Currency>& valores, const QString& documento, qint64 idTipo,
              const QString& descricaoTipo) {
    Esvazia(lista);
    lista.disableControls();
    for (size_t k = 0; k < valores.size(); ++k)
        lista.appendRecord(
            {{QStringLiteral("DATA_VENCIMENTO"),
              qsizetype(k) < datas.size() ? db::Value(datas[qsizetype(k)]) : db::Value()},
             {QStringLiteral("VALOR"), valores[k]},
             {QStringLiteral("DOCUMENTO"), documento.left(10)},
             {QStringLiteral("ID_TIPO_DOCUMENTO"), db::Value::keyOrNull(idTipo)},
             {QStringLiteral("DESCRICAO_TIPO_DOCUMENTO"),
              idTipo > 0 ? db::Value(descricaoTipo) : db::Value()}});
    lista.first();
    lista.enableControls();
}

// Reads by index, so the list's current row does not move under the grid. Halves round away from
// zero: 33.335 becomes 33.34 and -33.335 becomes -33.34. An empty list gives an empty vector.
std::vector<pagamento::PrazoPedido::Parcela> Le(const db::DataSet& lista) {
    std::vector<pagamento::PrazoPedido::Parcela> v;
    for (int i = 0; i < lista.recordCount(); ++i) {
        const db::RowRef r = lista.rowAt(i);
        v.push_back(
            {r[QStringLiteral("DATA_VENCIMENTO")].toDate(),
             r[QStringLiteral("VALOR")].toCurrency().rounded(2, db::Rounding::HalfAwayFromZero),
             r[QStringLiteral("DOCUMENTO")].toString(), r[QStringLiteral("OBSERVACOES")].toString(),
             r[QStringLiteral("ID_TIPO_DOCUMENTO")].toInt()});
    }
    return v;
}

}  // namespace parcelas

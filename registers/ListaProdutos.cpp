#include "registers/ListaProdutos.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "core/Ambiente.h"
#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/RadioButtonZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "registers/DataModuleProdutos.h"

namespace {}  // namespace

QString LeMargemPorcentagem() {
    return db::Query(QStringLiteral("SELECT margem_porcentagem FROM configuracoes_produtos"))
        .scalar()
        .toString();
}

TfListaProdutos::TfListaProdutos(db::DataSet* ds, QWidget* parent) : ui::FormBase(parent), ds_(ds) {
    auto* filtrarPor = new QGroupBox(QStringLiteral("Filtrar por"), this);
    rbCodigo = new TRadioButtonZk(QStringLiteral("Código"), filtrarPor);
    rbDescricao = new TRadioButtonZk(QStringLiteral("Descrição"), filtrarPor);
    rbCodigoBarras = new TRadioButtonZk(QStringLiteral("Código Barras"), filtrarPor);
    rbReferencia = new TRadioButtonZk(QStringLiteral("Referência"), filtrarPor);
    auto* fp = new QHBoxLayout(filtrarPor);
    for (auto* rb : {rbCodigo, rbDescricao, rbCodigoBarras, rbReferencia}) fp->addWidget(rb);

    auto* filtro = new QGroupBox(QStringLiteral("Filtro"), this);
    edFiltro = new TEditZk(filtro);
    edFiltro->setObjectName(QStringLiteral("edFiltro"));
    edFiltro->setMaxLength(50);
    ForcaCaixaAlta(edFiltro);
    btnFiltrar = new TBitBtnZk(QStringLiteral("Filtrar"), filtro);
    btnMostrarTodos = new TBitBtnZk(QStringLiteral("Mostrar Todos"), filtro);
    auto* fl = new QHBoxLayout(filtro);
    fl->addWidget(edFiltro, 1);
    fl->addWidget(btnFiltrar);
    fl->addWidget(btnMostrarTodos);
    auto* topo = new QHBoxLayout;
    topo->addWidget(filtrarPor);
    topo->addWidget(filtro, 1);

    dbgProdutos = new ui::DbGrid(this);
    dbgProdutos->setObjectName(QStringLiteral("dbgProdutos"));
    dbgProdutos->setDataSet(ds_, TDmProdutos::ColunasLista());
    dbgProdutos->setRowForeground([](const db::RowRef& r) {
        return r[QStringLiteral("ATIVO_INATIVO")].toString() == QLatin1String("I") ? QColor(Qt::red)
                                                                                   : QColor();
    });
    // Every column fits a 1280-pixel screen without scrolling sideways.
    for (const auto& [campo, largura] : {std::pair{"CODIGO", 95},
                                         {"CODIGO_BARRAS", 125},
                                         {"REFERENCIA", 110},
                                         {"DESCRICAO", 310},
                                         {"UNIDADE", 45},
                                         {"LOCALIZACAO", 140}})
        dbgProdutos->setColumnWidthFor(QString::fromLatin1(campo), largura);
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnFechar);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(topo);
    lay->addWidget(dbgProdutos, 1);
    lay->addLayout(botoes);
    resize(1240, 600);

    connect(edFiltro, &QLineEdit::returnPressed, btnFiltrar, &QPushButton::click);
    connect(edFiltro, &TEditZk::entered, this, [this] {
        if (!rbCodigo->isChecked()) return;
        edFiltro->setText(edFiltro->text().trimmed());
        edFiltro->selectAll();
    });
    connect(btnFiltrar, &QPushButton::clicked, this, [this] { btnFiltrarClick(); });
    connect(btnMostrarTodos, &QPushButton::clicked, this, [this] { btnMostrarTodosClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

int TfListaProdutos::RetornaIndiceColuna(const QString& campo) const {
    const QStringList& c = TDmProdutos::ColunasLista();
    for (int i = 0; i < c.size(); ++i)
        if (c[i].compare(campo, Qt::CaseInsensitive) == 0) return dbgProdutos->columnOf(c[i]);
    return -1;
}

void TfListaProdutos::mostraColunas(bool configuracoesBusca) {
    auto mostra = [this](const char* campo, bool visivel) {
        const int i = RetornaIndiceColuna(QString::fromLatin1(campo));
        if (i >= 0) dbgProdutos->setColumnHidden(i, !visivel);
    };
    for (const char* c : {"PCUSTO", "MARGEM", "PORCENTAGEM_PCUSTO", "PVENDA", "QUANTIDADE"})
        mostra(c, true);
    if (LeMargemPorcentagem() == QLatin1String("M"))
        mostra("PORCENTAGEM_PCUSTO", false);
    else
        mostra("MARGEM", false);
    if (!configuracoesBusca) return;
    const Ambiente& a = AMB();
    if (!a.AMB_BuscaProdutos_MostrarPCusto) mostra("PCUSTO", false);
    if (!a.AMB_BuscaProdutos_MostrarMargem) {
        mostra("MARGEM", false);
        mostra("PORCENTAGEM_PCUSTO", false);
    }
    if (!a.AMB_BuscaProdutos_MostrarQuantidade) mostra("QUANTIDADE", false);
}

void TfListaProdutos::aplicaFiltroPadrao() {
    switch (AMB().AMB_BuscaProdutos_PadraoFiltrarPor) {
        case FiltroBuscaProdutos::Codigo: rbCodigo->setChecked(true); break;
        case FiltroBuscaProdutos::Descricao: rbDescricao->setChecked(true); break;
        case FiltroBuscaProdutos::CodigoBarras: rbCodigoBarras->setChecked(true); break;
        case FiltroBuscaProdutos::Referencia: rbReferencia->setChecked(true); break;
        case FiltroBuscaProdutos::Nenhum: break;
    }
}

void TfListaProdutos::ordenaInicial() {
    dbgProdutos->sortByColumn(dbgProdutos->columnOf(QStringLiteral("DESCRICAO")), false);
    ds_->first();
}

void TfListaProdutos::Filtrar(bool todos) {
    const bool ativos = somenteAtivos();
    QString sql = TDmProdutos::SelectLista();
    QString condicao;
    if (ativos) condicao = QStringLiteral("p.ativo_inativo = 'A' ");
    QString parametro;
    db::Value valor;
    if (!todos) {
        const QString texto = edFiltro->text();
        QString c;
        if (rbCodigo->isChecked()) {
            c = QStringLiteral("p.codigo = :codigo");
            parametro = QStringLiteral("codigo");
            valor = core::FormataCodigoProduto(texto);
        } else if (rbCodigoBarras->isChecked()) {
            c = QStringLiteral("p.codigo_barras = :codigo_barras");
            parametro = QStringLiteral("codigo_barras");
            valor = texto;
        } else if (rbReferencia->isChecked()) {
            // The pattern is two characters longer than the column it searches. WIN_PTBR
            // compares without case and accents: "TENIS" finds "Tênis".
            c = QStringLiteral(
                "p.referencia COLLATE WIN_PTBR LIKE CAST(:referencia AS VARCHAR(22))");
            parametro = QStringLiteral("referencia");
            valor = QString(QLatin1Char('%') + texto + QLatin1Char('%'));
        } else {
            c = QStringLiteral("p.descricao COLLATE WIN_PTBR LIKE CAST(:descricao AS VARCHAR(52))");
            parametro = QStringLiteral("descricao");
            valor = QString(QLatin1Char('%') + texto + QLatin1Char('%'));
        }
        condicao = condicao.isEmpty() ? QString(c + QLatin1Char(' '))
                                      : QString(condicao + QStringLiteral("AND ") + c);
    }
    if (!condicao.isEmpty()) sql += QStringLiteral("WHERE ") + condicao;
    dbgProdutos->keepSortAcross([&] {
        ds_->close();
        ds_->setCommandText(sql);
        if (!parametro.isEmpty()) ds_->setParam(parametro, valor);
        ds_->open();
    });
    ds_->first();
    if (!ds_->isEmpty()) return;
    if (rbCodigo->isChecked())
        ExibeMensagem(
            QStringLiteral("Nenhum produto com esse código foi encontrado no banco de dados."));
    else if (rbCodigoBarras->isChecked())
        ExibeMensagem(QStringLiteral(
            "Nenhum produto com esse código de barras foi encontrado no banco de dados."));
    else if (rbReferencia->isChecked())
        ExibeMensagem(
            QStringLiteral("Nenhum produto com essa referencia foi encontrado no banco de dados."));
}

void TfListaProdutos::btnFiltrarClick() {
    const int limite = rbCodigoBarras->isChecked() ? 14
                       : rbCodigo->isChecked()     ? 15
                       : rbReferencia->isChecked() ? 20
                                                   : 0;
    if (limite > 0 && edFiltro->text().size() > limite)
        edFiltro->setText(edFiltro->text().left(limite));
    Todos = false;
    Filtrar(false);
}

void TfListaProdutos::btnMostrarTodosClick() {
    Todos = true;
    Filtrar(true);
}

/*
 * Defines the fields of a product and runs its entry form. CamposProdutos builds the field list
 * once, with the rules for showing, calculating and checking placed in lambdas that receive a
 * value, the form or the record. The constructor looks up the controls by column, adds the latest
 * supplier and the price-mode combo, and fills the hooks called around showing and saving. Cost,
 * margin, markup and price feed each other through CalculaPVenda and CalculaMargem. The price mode
 * belongs to the whole firm and not to one product, so it is read again before the form is shown.
 */
#include "registers/uDadosProdutos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/Dominio.h"
#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/Validacoes.h"
#include "core/ambiente/Cadastros.h"
#include "core/ambiente/Codigos.h"
#include "core/ambiente/Decimais.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FocoZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "core/usuarios/Log.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "registers/CamposPreco.h"
#include "registers/DataModuleProdutos.h"
#include "registers/GruposProdutos.h"
#include "registers/ListaProdutos.h"
#include "registers/Localizacoes.h"
#include "registers/SubgruposProdutos.h"
#include "stock/DataModuleMovEstoque.h"

using cadastro::Campo;
using db::Currency;

namespace {

const QString kMargem100 = QStringLiteral(
    "Caso a margem de lucro seja 100% o valor do preço de custo deve ser igual a R$ 0,00.");
// The price-mode combo changes a setting of the whole firm: only who may change the stock
// settings may change it.
const QString kPermissaoModoPreco = QStringLiteral("05.23");

// Formatting goes from the text with four decimals to the wanted number of them; when
// formataNumero gives no result, the text for zero stands in for it.
QString moeda(Currency v, int casas) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Moeda, casas)
        .value_or(zk::textoZero(zk::EstiloNumero::Moeda, casas));
}

QString porcento(const db::Value& v, int casas) {
    return v.toCurrency().toString(casas) + QStringLiteral(" %");
}

// A quantity with the settings' decimals; a new product's shows the settings' zero.
QString quantidade(const db::Value& v) {
    const AmbienteDecimais& a = AmbDecimais();
    // Null and zero differ here: null shows the text from the settings if there is one, while a
    // stored 0 is formatted with the configured decimals.
    if (v.isNull() && !a.AMB_ProdutoQuantidadeZero.isEmpty()) return a.AMB_ProdutoQuantidadeZero;
    return v.toCurrency().toString(a.AMB_CasasDecimais_ProdutoQuantidade, true);
}

// An unchecked cast: the field rules below may be used only with a TfDadosProdutos form.
TfDadosProdutos& produto(cadastro::TfDadosCadastro& f) {
    return static_cast<TfDadosProdutos&>(f);
}

// "+" beside a list: the permission, then that register's entry form for one new record.
std::function<void()> novoFora(const char* permissao, void (*abre)()) {
    // The returned function asks for the permission when it is called. It keeps the `permissao`
    // pointer, not a copy of the text, so callers must pass a string literal or other text that
    // lives on.
    return [permissao, abre] {
        if (TemPermissao(QString::fromLatin1(permissao), true)) abre();
    };
}

// A field in the five columns of the form's grid, captions above.
Campo campo(core::NomeSql coluna, const char* rotulo, const char* objeto, int linha,
            int colunaGrade, int colunasGrade = 1) {
    Campo c{.coluna = coluna, .rotulo = QString::fromUtf8(rotulo)};
    c.objeto = QString::fromLatin1(objeto);
    c.lugar = {.linha = linha, .colunaGrade = colunaGrade, .colunasGrade = colunasGrade};
    return c;
}

}  // namespace

const std::vector<Campo>& CamposProdutos() {
    // Built on the first call and shared from then on. Since the list outlives any form, its rules
    // take the form or the record as argument and read the settings when they run, so a changed
    // setting needs no rebuild.
    static const std::vector<Campo> campos = [] {
        std::vector<Campo> v;
        // Nineteen fields are added, so there is room for five more. Past 24 the vector would move
        // its elements, and references such as `margem`, read again after `markup` is added, would
        // dangle.
        v.reserve(24);  // the references below stay good
        auto texto = [&](core::NomeSql coluna, const char* rotulo, const char* objeto, int tamanho,
                         int linha, int col, int cols) -> Campo& {
            v.push_back(campo(coluna, rotulo, objeto, linha, col, cols));
            v.back().tamanho = tamanho;
            return v.back();
        };
        auto numero = [&](core::NomeSql coluna, const char* rotulo, const char* objeto,
                          Campo::Tipo tipo, int casas, int linha, int col, int cols) -> Campo& {
            // Built on texto, so the length of 12 is a default that the stock fields override
            // further down.
            Campo& c = texto(coluna, rotulo, objeto, 12, linha, col, cols);
            c.tipo = tipo;
            c.casas = casas;
            c.caixaAlta = false;
            return c;
        };
        auto lista = [&](core::NomeSql coluna, const char* rotulo, const char* objeto,
                         cadastro::Lista l, int linha, int col, int cols) -> Campo& {
            v.push_back(campo(coluna, rotulo, objeto, linha, col, cols));
            l.mantemEscolha = true;  // the next product likely goes where the last one went
            v.back().lista = std::move(l);
            return v.back();
        };

        // A blank description is refused, while a repeated one is only asked about, so two
        // products may share it.
        Campo& descricao = texto("descricao", "Descrição", "edDescricao", 50, 0, 1, 3);
        descricao.obrigatorio = QStringLiteral(
            "O campo da descrição precisa ser preenchido, preencha o campo da descrição e tente "
            "novamente.");
        descricao.perguntaRepetido = QStringLiteral(
            "Já existe um produto com essa descrição, deseja cadastrar outro com a mesma "
            "descrição ?");
        texto("unidade", "Unidade", "edUnidade", 3, 0, 4, 1);
        texto("codigo_barras", "Código de Barras", "edCodigoBarras", 14, 1, 0, 2).botao =
            Campo::Botao{
                .objeto = QStringLiteral("btnGerarCodigoBarras"),
                .texto = QStringLiteral("Gerar"),
                .dica = QStringLiteral("Gera um código de barras aleatório para o produto."),
                .acao = [](cadastro::TfDadosCadastro& f) {
                    produto(f).btnGerarCodigoBarrasClick();
                }};
        texto("referencia", "Referência", "edReferencia", 20, 1, 2, 2);
        texto("ncm", "NCM", "edNCM", 8, 1, 4, 1);
        lista("id_grupo_produtos", "Grupo de Produtos", "cbGruposProdutos",
              {.tabela = "grupos_produtos",
               .chave = "id_grupo_produtos",
               .exibe = "descricao",
               .novo = novoFora("01.15.01", NovoGrupoProdutosFora),
               .inexistente =
                   QStringLiteral("O grupo de produtos não foi encontrado. Escolha outro grupo."),
               .botaoNovo = QStringLiteral("btnNGrupoProdutos"),
               .dicaNovo = QStringLiteral("Cadastra um novo grupo de produtos."),
               .novoDiz = QStringLiteral("Cadastra um novo grupo de produtos")},
              2, 0, 2)
            .dica = QStringLiteral("Selecione o grupo de produtos ou  ");
        lista("id_subgrupo_produtos", "Subgrupo de Produtos", "cbSubgruposProdutos",
              {.tabela = "subgrupos_produtos",
               .chave = "id_subgrupo_produtos",
               .exibe = "descricao",
               .novo = novoFora("01.16.01", NovoSubgrupoProdutosFora),
               .inexistente = QStringLiteral(
                   "O subgrupo de produtos não foi encontrado. Escolha outro subgrupo."),
               .botaoNovo = QStringLiteral("btnNSubgrupoProdutos"),
               .dicaNovo = QStringLiteral("Cadastra um novo subgrupo de produtos."),
               .dependeDe = core::NomeSql("id_grupo_produtos"),
               .novoDiz = QStringLiteral("Cadastra um novo subgrupo de produtos")},
              2, 2, 3)
            .dica = QStringLiteral("Selecione o subgrupo de produtos ou  ");

        // The price rules: leaving the cost, the margin, the markup or the price with another
        // value works out the others by the firm's price mode.
        Campo& custo =
            numero("pcusto", "Preço de Custo", "edPCusto", Campo::Tipo::Moeda, 4, 3, 0, 1);
        // This member pointer and mostra name the same setting; changing one without the other
        // would split the decimals used for this field.
        custo.casasDe = &AmbienteDecimais::AMB_CasasDecimais_ProdutoPrecoCusto;
        custo.mostra = [](const db::Value& v) {
            const AmbienteDecimais& a = AmbDecimais();
            if (v.isNull() && !a.AMB_ProdutoPrecoCustoZero.isEmpty())
                return a.AMB_ProdutoPrecoCustoZero;
            return moeda(v.toCurrency(), a.AMB_CasasDecimais_ProdutoPrecoCusto);
        };
        custo.calcula = [](cadastro::TfDadosCadastro& f) { produto(f).CalculaPVenda(); };
        Campo& margem =
            numero("margem", "Margem de Lucro", "edMargem", Campo::Tipo::Porcentagem, 2, 3, 1, 1);
        margem.mostra = [](const db::Value& x) { return porcento(x, 2); };
        // An empty margin is left alone. Otherwise edMargemExit checks the limits first and then
        // works out the price, so this rule does not call CalculaPVenda itself.
        margem.calcula = [](cadastro::TfDadosCadastro& f) {
            if (!produto(f).edMargem->text().isEmpty()) produto(f).edMargemExit();
        };
        // The margin is a share of the selling price, so at 100% nothing is left of the price to
        // cover a cost. Cost 50,00 with margin 100 is refused; cost 0,00 passes. An empty text
        // means the record is accepted. The record is tested as well as the field, since the cost
        // can be changed after the margin was left.
        margem.confereRegistro = [](const cadastro::Registro& r) {
            const bool modoMargem =
                AmbCadastros().AMB_Produtos_Margem_Porcentagem == ModoPreco::Margem;
            return modoMargem &&
                           r.value(QStringLiteral("MARGEM")).toCurrency() ==
                               Currency::fromUnits(100) &&
                           r.value(QStringLiteral("PCUSTO")).toCurrency() > Currency()
                       ? kMargem100
                       : QString();
        };
        // In the margin's place: the mode shows one of the two.
        Campo& markup = numero("porcentagem_pcusto", "% Sobre P.Custo", "edPorcentagemPCusto",
                               Campo::Tipo::Porcentagem, 2, 3, 1, 1);
        markup.mostra = margem.mostra;
        // No upper limit is tested here, because a share of the cost may go beyond 100%; the
        // record rule below holds the ceiling.
        markup.calcula = [](cadastro::TfDadosCadastro& f) {
            if (!produto(f).edPorcentagemPCusto->text().isEmpty()) produto(f).CalculaPVenda();
        };
        markup.confereRegistro = [](const cadastro::Registro& r) {
            const bool modoMargem =
                AmbCadastros().AMB_Produtos_Margem_Porcentagem == ModoPreco::Margem;
            return !modoMargem && r.value(QStringLiteral("PORCENTAGEM_PCUSTO")).toCurrency() >
                                      Currency::fromUnits(999999999999LL)
                       ? QStringLiteral(
                             "A porcentagem sobre o preço de venda deve ser menor que "
                             "999.999.999.999%.")
                       : QString();
        };
        Campo& pvenda =
            numero("pvenda", "Preço de Venda", "edPVenda", Campo::Tipo::Moeda, 2, 3, 2, 1);
        pvenda.mostra = [](const db::Value& x) { return moeda(x.toCurrency(), 2); };
        pvenda.calcula = [](cadastro::TfDadosCadastro& f) { produto(f).CalculaMargem(); };
        Campo& comissao = numero("comissao", "Comissão de Vendedores(%)", "edComissao",
                                 Campo::Tipo::Porcentagem, 4, 3, 3, 2);
        comissao.mostra = [](const db::Value& x) { return porcento(x, 4); };
        // Exactly 100 is accepted; the comparison refuses from just above it.
        comissao.confere = [](const db::Value& x, qint64) {
            return x.toCurrency() > Currency::fromUnits(100)
                       ? QStringLiteral(
                             "A comissão deve ser de no máximo 100%, corrija o valor da comissão.")
                       : QString();
        };

        // The order of these three matters: the lines after the loop reach them from the end. With
        // 15 fields in the list by then, size() - 3 is index 12, the minimum, size() - 2 is 13,
        // the maximum, and back() is the quantity. A field added between the loop and those lines
        // would shift the rules to the wrong columns.
        for (auto [coluna, rotulo, objeto, tamanho, col, cols] :
             {std::tuple{core::NomeSql("estoque_minimo"), "Estoque Mínimo", "edEstoqueMinimo", 16,
                         0, 1},
              {core::NomeSql("estoque_maximo"), "Estoque Máximo", "edEstoqueMaximo", 16, 1, 1},
              {core::NomeSql("quantidade"), "Quantidade Atual em Estoque", "edQuantidade", 18, 2,
               2}}) {
            Campo& q = numero(coluna, rotulo, objeto, Campo::Tipo::Numero, 3, 4, col, cols);
            q.tamanho = tamanho;
            q.casasDe = &AmbienteDecimais::AMB_CasasDecimais_ProdutoQuantidade;
            q.mostra = quantidade;
        }
        v[v.size() - 3].negativo = true;
        // Compares two columns, so it works on the record and not on one field. Minimum 10 with
        // maximum 5 is refused; equal values pass.
        v[v.size() - 2].confereRegistro = [](const cadastro::Registro& r) {
            return r.value(QStringLiteral("ESTOQUE_MAXIMO")).toCurrency() <
                           r.value(QStringLiteral("ESTOQUE_MINIMO")).toCurrency()
                       ? QStringLiteral(
                             "O estoque máximo deve ser igual ou maior que o estoque mínimo.")
                       : QString();
        };
        // The stock is the stock writer's: the typed quantity of a new product is its initial
        // entry, never written here.
        v.back().gravado = false;

        Campo& obs = texto("observacoes", "Observações", "edObservacoes", 0, 5, 0, 5);
        obs.tipo = Campo::Tipo::Memo;
        lista("id_localizacao", "Localização no Estoque", "cbLocalizacoes",
              {.tabela = "localizacoes",
               .chave = "id_localizacao",
               .exibe = "descricao",
               .novo = novoFora("01.22.01", NovaLocalizacaoFora),
               .botaoNovo = QStringLiteral("btnNLocalizacao"),
               .dicaNovo = QStringLiteral("Cadastra uma nova localização de estoque.")},
              6, 0, 2);
        Campo& ativo = texto("ativo_inativo", "Ativo/Inativo", "cbAtivoInativo", 1, 6, 2, 1);
        ativo.tipo = Campo::Tipo::Opcoes;
        // The texts are what the user sees and the letters what the record holds; the condition of
        // the next field tests the letter.
        ativo.opcoes = {{"ATIVO", "A"}, {"INATIVO", "I"}};
        texto("motivo_inatividade", "Motivo da Inatividade", "edMotivoInatividade", 50, 6, 3, 2)
            .visivelSe = cadastro::Condicao{QStringLiteral("ATIVO_INATIVO"), {QStringLiteral("I")}};
        return v;
    }();
    return campos;
}

// The members are initialised from controls the base constructor has already built, found by
// column name, so a column renamed in CamposProdutos must be renamed here too. The hooks set at
// the end run later, when the form is shown, saved or switched to read-only.
TfDadosProdutos::TfDadosProdutos(QWidget* parent)
    : cadastro::TfDadosCadastro(DefinicaoProdutos(), parent),
      edDescricao(edit(QStringLiteral("DESCRICAO"))),
      edUnidade(edit(QStringLiteral("UNIDADE"))),
      edCodigoBarras(edit(QStringLiteral("CODIGO_BARRAS"))),
      edReferencia(edit(QStringLiteral("REFERENCIA"))),
      edNCM(edit(QStringLiteral("NCM"))),
      btnGerarCodigoBarras(botaoNovo(QStringLiteral("CODIGO_BARRAS"))),
      cbGruposProdutos(combo(QStringLiteral("ID_GRUPO_PRODUTOS"))),
      btnNGrupoProdutos(botaoNovo(QStringLiteral("ID_GRUPO_PRODUTOS"))),
      cbSubgruposProdutos(combo(QStringLiteral("ID_SUBGRUPO_PRODUTOS"))),
      btnNSubgrupoProdutos(botaoNovo(QStringLiteral("ID_SUBGRUPO_PRODUTOS"))),
      edPCusto(edit(QStringLiteral("PCUSTO"))),
      edMargem(edit(QStringLiteral("MARGEM"))),
      edPorcentagemPCusto(edit(QStringLiteral("PORCENTAGEM_PCUSTO"))),
      edPVenda(edit(QStringLiteral("PVENDA"))),
      edComissao(edit(QStringLiteral("COMISSAO"))),
      edEstoqueMinimo(edit(QStringLiteral("ESTOQUE_MINIMO"))),
      edEstoqueMaximo(edit(QStringLiteral("ESTOQUE_MAXIMO"))),
      edQuantidade(edit(QStringLiteral("QUANTIDADE"))),
      edObservacoes(static_cast<TMemoZk*>(controle(QStringLiteral("OBSERVACOES")))),
      cbLocalizacoes(combo(QStringLiteral("ID_LOCALIZACAO"))),
      btnNLocalizacao(botaoNovo(QStringLiteral("ID_LOCALIZACAO"))),
      cbAtivoInativo(escolha(QStringLiteral("ATIVO_INATIVO"))),
      edMotivoInatividade(edit(QStringLiteral("MOTIVO_INATIVIDADE"))) {
    setObjectName(QStringLiteral("fDadosProdutos"));

    // The supplier of the latest stock entry, shown for a stored product only.
    edCodFor = new TEditZk(this);
    edCodFor->setObjectName(QStringLiteral("edCodFor"));
    edRazaoFor = new TEditZk(this);
    edRazaoFor->setObjectName(QStringLiteral("edRazaoFor"));
    auto* fornecedor = new QWidget(this);
    auto* fl = new QHBoxLayout(fornecedor);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(edCodFor);
    fl->addWidget(edRazaoFor, 1);
    for (TEditZk* e : {edCodFor, edRazaoFor}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    edCodFor->setMaximumWidth(90);
    lbFornecedor = poeNaGrade(7, 0, 5, QStringLiteral("Último Fornecedor"), fornecedor);

    // The firm-wide price mode, and the last code given, under the fields.
    cbConfiguracoesMargemPorcentagem = new TComboBoxZk(this);
    cbConfiguracoesMargemPorcentagem->setObjectName(
        QStringLiteral("cbConfiguracoesMargemPorcentagem"));
    // The positions carry meaning: 0 is the margin and 1 the percentage, in
    // CarregaConfiguracoesProduto and in the change handler alike.
    cbConfiguracoesMargemPorcentagem->addItems(
        {QStringLiteral("Margem de Lucro"), QStringLiteral("Porcentagem Sobre Preço de Custo")});
    // Reached by a click and not by Tab, as it does not belong to the product being typed.
    cbConfiguracoesMargemPorcentagem->setFocusPolicy(Qt::ClickFocus);
    auto* lbModo = new TLabelZk(QStringLiteral("Deseja calcular o preço de venda através de margem "
                                               "de lucro ou porcentagem sobre o preço de custo:"),
                                this);
    lbModo->setWordWrap(true);
    auto* modo = new QVBoxLayout;
    modo->setSpacing(2);
    modo->addWidget(lbModo);
    modo->addWidget(cbConfiguracoesMargemPorcentagem);
    lbUltimoCodigo = new TLabelZk(this);
    lbUltimoCodigo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* rodape = new QVBoxLayout;
    rodape->addSpacing(6);
    auto* linha = new QHBoxLayout;
    linha->addLayout(modo, 1);
    linha->addWidget(lbUltimoCodigo, 1);
    rodape->addLayout(linha);
    insereAbaixoDosCampos(rodape);

    // Short fields keep to their own width; the buttons beside a field to their text.
    edUnidade->setMaximumWidth(60);
    edNCM->setMaximumWidth(100);
    for (TBitBtnZk* b : {btnNGrupoProdutos, btnNSubgrupoProdutos, btnNLocalizacao}) {
        b->parentWidget()->layout()->setSpacing(2);
        b->setFixedWidth(28);
        b->setFocusPolicy(Qt::TabFocus);
    }
    btnGerarCodigoBarras->setFixedWidth(70);
    btnGerarCodigoBarras->setFocusPolicy(Qt::TabFocus);
    edObservacoes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edObservacoes->setFixedHeight(64);
    // The captions in the firm's label font, as on the other hand-laid forms.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() && !qobject_cast<TLabelZk*>(l))
            l->setFont(zk::fonteZk(QStringLiteral("Arial"), 9, true));
    resize(820, sizeHint().height());

    // The stored code carries leading blanks: the user types it without them.
    connect(edCodigo, &TEditZk::entered, this, [this] {
        edCodigo->setText(edCodigo->text().trimmed());
        edCodigo->selectAll();
    });
    // Connected after addItems, which selects the first item and would otherwise run the handler
    // during construction.
    connect(cbConfiguracoesMargemPorcentagem, &QComboBox::currentIndexChanged, this,
            [this](int i) { cbConfiguracoesMargemPorcentagemChange(i); });
    // For a changed product mostraProprios leaves this caption blank, so it is refreshed only
    // after a new one.
    connect(this, &TfDadosCadastro::gravou, this, [this](cadastro::ModoEntrada m) {
        if (m != cadastro::ModoEntrada::Alterar)
            lbUltimoCodigo->setText(QStringLiteral("Último Código Cadastrado:") +
                                    TDmProdutos::UltimoCodigo());
    });
    ganchosTela.antesDeMostrar = [this] {
        // Done at the first showing and not again, so a size the user gave the window is kept
        // afterwards.
        if (!dimensionado_) {
            // Tall enough for every row, the supplier's too, with the controls as they show.
            resize(820, sizeHint().height());
            dimensionado_ = true;
        }
        CarregaConfiguracoesProduto();
    };
    ganchosTela.aposMostrar = [this] { mostraProprios(); };
    // The stock's value: the initial stock typed, or the stock held with the cost changed.
    ganchosTela.confereAoGravar = [this] {
        const auto recusa =
            RecusaValorEstoque(edQuantidade->numeroDigitado(), edPCusto->numeroDigitado());
        if (!recusa) return true;
        ExibeMensagem(*recusa);
        (edQuantidade->isReadOnly() ? edPCusto : edQuantidade)->setFocus();
        return false;
    };
    // The firm-wide price mode is not changed from a product being looked at.
    ganchosTela.somenteLeitura = [this](bool s) {
        cbConfiguracoesMargemPorcentagem->setEnabled(!s);
    };
}

void TfDadosProdutos::abre(const QString& operacao, qint64 idProduto) {
    using cadastro::ModoEntrada;
    // Any text but the three named ones opens the form for viewing, the mode that changes nothing.
    abre(operacao == u"Novo"        ? ModoEntrada::Novo
         : operacao == u"Novo_Fora" ? ModoEntrada::NovoFora
         : operacao == u"Alterar"   ? ModoEntrada::Alterar
                                    : ModoEntrada::Consultar,
         idProduto);
}

// The product's own row is left out, so keeping its code is not a clash. The comparison is exact,
// and stored codes carry leading blanks, so `codigo` must come with them.
bool TfDadosProdutos::CodigoExiste(const QString& codigo, qint64 idProduto) {
    db::Query q(QStringLiteral(
        "SELECT codigo FROM produtos WHERE codigo = :codigo AND id_produto != :id_produto"));
    q.bind(QStringLiteral("codigo"), codigo);
    q.bind(QStringLiteral("id_produto"), idProduto);
    return !q.scalar().isNull();
}

void TfDadosProdutos::mostraProprios() {
    const bool novo =
        modo == cadastro::ModoEntrada::Novo || modo == cadastro::ModoEntrada::NovoFora;
    // The initial stock is typed only for a new product.
    edQuantidade->setReadOnly(!novo);
    edQuantidade->setFocusPolicy(novo ? Qt::StrongFocus : Qt::NoFocus);
    lbUltimoCodigo->setText(novo ? QStringLiteral("Último Código Cadastrado:") +
                                       TDmProdutos::UltimoCodigo()
                                 : QString());
    mostraFornecedor(!novo);
    if (novo) return;
    // Cleared first: a product with no stock entry finds no row and would go on showing the
    // supplier of the one opened before.
    edCodFor->clear();
    edRazaoFor->clear();
    // The highest id_mov_estoque stands for the latest entry. The outer join keeps an entry
    // without a supplier, which then shows blank and does not fall back to an older one.
    db::Query f(QStringLiteral(
        "SELECT FIRST 1 f.codigo, f.razao, m.id_mov_estoque FROM mov_estoque m LEFT OUTER JOIN "
        "fornecedores f ON (m.id_fornecedor = f.id_fornecedor) WHERE id_produto = :id_produto AND "
        "oper = 'EE' ORDER BY m.id_mov_estoque desc"));
    f.bind(QStringLiteral("id_produto"), Id);
    f.exec();
    if (f.next()) {
        edCodFor->setText(f.value(0).toString());
        edRazaoFor->setText(f.value(1).toString());
        f.close();
    }
    if (modo == cadastro::ModoEntrada::Alterar) edCodigo->setFocus();
}

void TfDadosProdutos::mostraFornecedor(bool visivel) {
    for (QWidget* w : std::initializer_list<QWidget*>{lbFornecedor, edCodFor, edRazaoFor})
        w->setVisible(visivel);
}

// Refuses margins that cannot give a price, puts zero in their place and works out the price in
// every case. With a cost of 50,00, a margin of 100 or 120 becomes 0,00 %. With no cost, 100 is
// kept and 120 still becomes 0,00 %.
void TfDadosProdutos::edMargemExit() {
    const Currency m = edMargem->numeroDigitado();
    const Currency cem = Currency::fromUnits(100);
    if (m == cem && !edPCusto->numeroDigitado().isZero()) {
        ExibeMensagem(kMargem100);
        edMargem->setText(QStringLiteral("0,00 %"));
    } else if (m > Currency::fromScaled(999900)) {
        // A margin of 100 gets this far only with a zero cost, the one case in which it is
        // allowed.
        if (m != cem) {
            ExibeMensagem(
                QStringLiteral("A margem de lucro é calculada sobre o preço de venda e "
                               "deve ser menor que 99,99%."));
            edMargem->setText(QStringLiteral("0,00 %"));
        }
    }
    CalculaPVenda();
}

// lembraMostrados comes after the calculation so that it takes note of the texts just written and
// not the ones before them.
void TfDadosProdutos::CalculaPVenda() {
    precos::CamposPreco{edPCusto, edMargem, edPorcentagemPCusto, edPVenda}.CalculaPVenda();
    lembraMostrados();
}

// The opposite way: it starts from the typed price. The same four edits are handed over in the
// same order, which the aggregate depends on.
void TfDadosProdutos::CalculaMargem() {
    precos::CamposPreco{edPCusto, edMargem, edPorcentagemPCusto, edPVenda}.CalculaMargem();
    lembraMostrados();
}

void TfDadosProdutos::btnGerarCodigoBarrasClick() {
    db::Query q(
        QStringLiteral("SELECT codigo_barras FROM produtos WHERE codigo_barras = :codigo_barras"));
    QString codigo;
    // Draws codes until one is found that no product has: scalar() is null when the query returns
    // no row. The code goes into the edit and is stored when the product is saved.
    do {
        codigo = core::GeraCodigoBarrasInterno();
        q.bind(QStringLiteral("codigo_barras"), codigo);
    } while (!q.scalar().isNull());
    edCodigoBarras->setText(codigo);
}

void TfDadosProdutos::CarregaConfiguracoesProduto() {
    // Updates the shared setting as well as the screen, since the record rules for margin and
    // markup read it to know which one applies.
    AmbCadastros().AMB_Produtos_Margem_Porcentagem = LeCodigo<ModoPreco>(LeMargemPorcentagem());
    const bool markup = AmbCadastros().AMB_Produtos_Margem_Porcentagem == ModoPreco::Porcentagem;
    // A changed index fires the change handler, which would write the mode just read back to the
    // database; the flag makes it return at once.
    carregando_ = true;
    cbConfiguracoesMargemPorcentagem->setCurrentIndex(markup ? 1 : 0);
    carregando_ = false;
    // Margin and markup occupy the same grid cell, so exactly one of them, with its caption, may
    // be visible.
    edPorcentagemPCusto->setVisible(markup);
    rotulo(QStringLiteral("PORCENTAGEM_PCUSTO"))->setVisible(markup);
    edMargem->setVisible(!markup);
    rotulo(QStringLiteral("MARGEM"))->setVisible(!markup);
}

void TfDadosProdutos::cbConfiguracoesMargemPorcentagemChange(int indice) {
    if (carregando_) return;
    const QString novo = indice == 1 ? QStringLiteral("P") : QStringLiteral("M");
    // Reloading puts the combo back to the stored mode when the change is not allowed.
    if (modo == cadastro::ModoEntrada::Consultar || !TemPermissao(kPermissaoModoPreco, true)) {
        CarregaConfiguracoesProduto();
        return;
    }
    try {
        // The update has no WHERE, so it sets the mode for the whole table. The log line follows
        // it in the same function, so it is not reached when the update throws.
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            db::Query::execute(
                QStringLiteral("UPDATE configuracoes_produtos SET margem_porcentagem = "
                               ":margem_porcentagem"),
                {{QStringLiteral("margem_porcentagem"), novo}}, t.connection());
            GeraLog(indice == 1 ? QStringLiteral("Cálculo do preço de venda dos produtos alterado "
                                                 "para porcentagem sobre o preço de custo.")
                                : QStringLiteral("Cálculo do preço de venda dos produtos alterado "
                                                 "para margem de lucro."));
        });
    } catch (const std::exception& e) {
        core::RegistraFalha(lcCadastros(),
                            QStringLiteral("Forma de cálculo do preço de venda não alterada"), e);
        ExibeAviso(core::Frases(
            {QStringLiteral("Não foi possível alterar a forma de cálculo do preço de venda, "
                            "mensagem:"),
             core::CausaFalha(e)}));
    }
    // Read back after success and failure alike, so the combo and the visible field show what is
    // stored and not what was clicked.
    CarregaConfiguracoesProduto();
}

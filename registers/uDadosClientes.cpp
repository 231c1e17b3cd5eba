#include "registers/uDadosClientes.h"

#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Ambiente.h"
#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/Validacoes.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/MemoZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "platform/db/DataSetFormat.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "registers/Clientes.h"
#include "registers/GruposClientes.h"

using namespace cadastro;
using db::Currency;

namespace {

using Tipo = CampoPagina::Tipo;

const QString kAtivo = QStringLiteral("ATIVO"), kInativo = QStringLiteral("INATIVO"),
              kBloqueado = QStringLiteral("BLOQUEADO");
const QString kSim = QStringLiteral("SIM"), kNao = QStringLiteral("NÃO");
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

QString moeda(Currency c) {
    return db::formatNumber(db::Value(c), QStringLiteral("%2.2m"));
}

bool ehNovo(ModoEntrada m) {
    return m == ModoEntrada::Novo || m == ModoEntrada::NovoFora;
}

// The main address edits and their billing twins, in the order of the columns.
struct ParEndereco {
    const char* principal;
    const char* cobranca;
    const char* colunaCobranca;
};
constexpr ParEndereco kEnderecoCobranca[] = {
    {"edEndereco", "edEnderecoCobranca", "ENDERECO_COBRANCA"},
    {"edNumero", "edNumeroCobranca", "NUMERO_COBRANCA"},
    {"edBairro", "edBairroCobranca", "BAIRRO_COBRANCA"},
    {"edComplemento", "edComplementoCobranca", "COMPLEMENTO_COBRANCA"},
    {"edCidade", "edCidadeCobranca", "CIDADE_COBRANCA"},
    {"edEstado", "edEstadoCobranca", "ESTADO_COBRANCA"},
    {"edCep", "edCepCobranca", "CEP_COBRANCA"},
};

// Calls `f` when the watched control loses the focus.
class AoSair : public QObject {
public:
    AoSair(QWidget* w, std::function<void()> f) : QObject(w), f_(std::move(f)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) f_();
        return false;
    }

private:
    std::function<void()> f_;
};

}  // namespace

struct TfDadosClientes::Controle : CampoPagina {
    TEditZk* edit = nullptr;
};

TfDadosClientes::TfDadosClientes(QWidget* parent) : TfDadosCadastro(DefinicaoClientes(), parent) {
    setObjectName(QStringLiteral("fDadosClientes"));
    // The pattern's one-column layout gives way to the six pages; its controls are reused.
    if (auto* f = findChild<QFormLayout*>())
        if (QLayoutItem* rotulo = f->itemAt(0, QFormLayout::LabelRole)) delete rotulo->widget();
    delete layout();
    edCodigo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), edCodigo));
    btnGravar->disconnect(this);
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    montaPaginas();
    resize(900, 520);
}

TfDadosClientes::~TfDadosClientes() = default;

TEditZk* TfDadosClientes::ed(const QString& nome) const {
    return edits_.value(nome);
}

void TfDadosClientes::montaPaginas() {
    for (const CampoPagina& c : CamposPaginasClientes()) controles_.push_back({c});

    pcClientes = new QTabWidget(this);
    pcClientes->setObjectName(QStringLiteral("pcClientes"));
    // Tab goes from field to field; the pages change with a click, Ctrl+Tab or a page's end.
    pcClientes->setFocusPolicy(Qt::NoFocus);
    pcClientes->tabBar()->setFocusPolicy(Qt::NoFocus);
    const QStringList titulos = {
        QStringLiteral("Dados Cadastrais"), QStringLiteral("Endereço de Cobrança"),
        QStringLiteral("Familiares"),       QStringLiteral("Emprego"),
        QStringLiteral("Referências"),      QStringLiteral("Dados Adicionais")};
    std::vector<QVBoxLayout*> paginas;
    for (const QString& t : titulos) {
        auto* p = new QWidget;
        paginas.push_back(new QVBoxLayout(p));
        pcClientes->addTab(p, t);
    }

    // A label over its control, in a line of the page; wider columns stretch more.
    const auto celula = [](QHBoxLayout* linha, const QString& rotulo, QWidget* w, int largura) {
        auto* c = new QVBoxLayout;
        c->setSpacing(1);
        auto* l = new QLabel(rotulo);
        l->setBuddy(w);
        c->addWidget(l);
        c->addWidget(w);
        linha->addLayout(c, largura);
        return l;
    };
    // Dates, amounts and short codes keep their own width; a line of only such fields ends in
    // empty space instead of stretching them.
    const auto larguraFixa = [this](const Controle& c) {
        const int caracter = fontMetrics().averageCharWidth();
        switch (c.tipo) {
            case Tipo::Data:
            case Tipo::DataRequerida: return 12 * caracter + 16;
            case Tipo::Moeda: return 16 * caracter + 16;
            default: return c.tamanho <= 10 ? (c.tamanho + 2) * caracter + 16 : 0;
        }
    };
    std::vector<std::pair<QHBoxLayout*, bool>> linhas;  // the line, and whether any part stretches

    auto* linhaCodigo = new QHBoxLayout;
    edCodigo->setMaximumWidth(QWIDGETSIZE_MAX);
    edCodigo->setFixedWidth(9 * fontMetrics().averageCharWidth() + 16);
    celula(linhaCodigo, QStringLiteral("Código"), edCodigo, 0);
    paginas[0]->addLayout(linhaCodigo);
    linhas.push_back({linhaCodigo, false});

    cbMesmoEnderecoCobranca =
        new TCheckBoxZk(QStringLiteral("Mesmo Endereço dos Dados Cadastrais"), this);
    cbMesmoEnderecoCobranca->setObjectName(QStringLiteral("cbMesmoEnderecoCobranca"));
    paginas[1]->addWidget(cbMesmoEnderecoCobranca);

    QHBoxLayout* linha = linhaCodigo;
    int pagina = 0, numLinha = 0;
    const char* grupo = nullptr;
    QVBoxLayout* destino = paginas[0];
    for (Controle& c : controles_) {
        auto* e = new TEditZk(this);
        e->setObjectName(QLatin1String(c.nome));
        switch (c.tipo) {
            case Tipo::Texto:
                e->setMaxLength(c.tamanho);
                ForcaCaixaAlta(e);
                break;
            case Tipo::Email: e->setMaxLength(c.tamanho); break;
            case Tipo::Data:
            case Tipo::DataRequerida:
                e->setData(true);
                e->setDataRequerida(c.tipo == Tipo::DataRequerida);
                break;
            case Tipo::Moeda:
                e->setNumero(true);
                e->setMoeda(true);
                e->setCasaDecimal(2);
                e->setAlignment(Qt::AlignRight);
                break;
        }
        c.edit = e;
        edits_.insert(QLatin1String(c.nome), e);
        if (c.pagina == 5) continue;  // placed with the page's own controls below
        if (c.pagina != pagina || c.linha != numLinha || c.grupo != grupo) {
            if (c.grupo != grupo || c.pagina != pagina) {
                destino = paginas[size_t(c.pagina)];
                if (c.grupo) {
                    auto* box = new QGroupBox(QString::fromUtf8(c.grupo));
                    destino->addWidget(box);
                    destino = new QVBoxLayout(box);
                }
            }
            pagina = c.pagina;
            numLinha = c.linha;
            grupo = c.grupo;
            linha = new QHBoxLayout;
            destino->addLayout(linha);
            linhas.push_back({linha, false});
        }
        const int fixa = larguraFixa(c);
        if (fixa > 0)
            e->setFixedWidth(fixa);
        else
            linhas.back().second = true;
        celula(linha, QString::fromUtf8(c.rotulo), e, fixa > 0 ? 0 : c.tamanho);
    }

    for (const auto& [l, estica] : linhas)
        if (!estica) l->addStretch(1);

    // Page 5: group, notes, status with its reasons, credit limit.
    QVBoxLayout* p5 = paginas[5];
    auto* l0 = new QHBoxLayout;
    cbGruposClientes =
        new ComboCadastro("grupos_clientes", "id_grupo_clientes", "descricao", 0, this);
    cbGruposClientes->setObjectName(QStringLiteral("cbGruposClientes"));
    cbGruposClientes->setToolTip(QStringLiteral(
        "Escolha um grupo de clientes ou \nF7 - Cadastra um novo grupo de clientes"));
    cbGruposClientes->aoNovo = [this] { btnNGrupoClick(); };
    celula(l0, QStringLiteral("Grupo de Clientes"), cbGruposClientes, 50);
    btnNGrupo = new TBitBtnZk(QStringLiteral("Novo Grupo"), this);
    btnNGrupo->setObjectName(QStringLiteral("btnNGrupo"));
    l0->addWidget(btnNGrupo, 0, Qt::AlignBottom);
    l0->addStretch(40);
    p5->addLayout(l0);
    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    auto* l1 = new QHBoxLayout;
    celula(l1, QStringLiteral("Observações"), edObservacoes, 100);
    p5->addLayout(l1, 1);

    auto* l2 = new QHBoxLayout;
    cbAtivoInativoBloqueado = new TComboBoxZk(this);
    cbAtivoInativoBloqueado->setObjectName(QStringLiteral("cbAtivoInativoBloqueado"));
    cbAtivoInativoBloqueado->addItems({kAtivo, kInativo, kBloqueado});
    celula(l2, QStringLiteral("Ativo/Inativo/Bloqueado"), cbAtivoInativoBloqueado, 16);
    lbMotivoInatividade = celula(l2, QStringLiteral("Motivo da Inatividade"),
                                 ed(QStringLiteral("edMotivoInatividade")), 50);
    lbMotivoBloqueado = celula(l2, QStringLiteral("Motivo do Bloqueio"),
                               ed(QStringLiteral("edMotivoBloqueado")), 50);
    p5->addLayout(l2);

    auto* l3 = new QHBoxLayout;
    cbTemLimiteCredito = new TComboBoxZk(this);
    cbTemLimiteCredito->setObjectName(QStringLiteral("cbTemLimiteCredito"));
    cbTemLimiteCredito->addItems({kSim, kNao});
    celula(l3, QStringLiteral("Tem Limite de Crédito(*)"), cbTemLimiteCredito, 16);
    lbLimite = celula(l3, QStringLiteral("Valor do Limite de Crédito"),
                      ed(QStringLiteral("edLimite")), 20);
    auto* disponivel = new TEditZk(this);
    disponivel->setObjectName(QStringLiteral("edLimiteDisponivel"));
    disponivel->setReadOnly(true);
    disponivel->setFocusPolicy(Qt::ClickFocus);
    disponivel->setAlignment(Qt::AlignRight);
    edits_.insert(disponivel->objectName(), disponivel);
    lbLimiteDisponivel = celula(l3, QStringLiteral("Limite de Crédito Disponível"), disponivel, 20);
    l3->addStretch(30);
    p5->addLayout(l3);
    auto* nota = new QLabel(QStringLiteral(
        "(*)Caso o cliente tenha limite de crédito e a soma dos cheques recebidos em aberto e "
        "contas a receber em aberto ultrapasse o valor do seu limite de crédito, não será "
        "possível finalizar vendas ou ordens de serviços a prazo ou com cheque."));
    nota->setWordWrap(true);
    p5->addWidget(nota);
    for (QVBoxLayout* p : paginas) p->addStretch();

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lbStatus(), 1);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(pcClientes, 1);
    lay->addLayout(botoes);

    // Behaviour.
    for (const ParEndereco& par : kEnderecoCobranca) {
        TEditZk* origem = ed(QLatin1String(par.principal));
        TEditZk* copia = ed(QLatin1String(par.cobranca));
        connect(origem, &TEditZk::exited, this, [this, origem, copia] {
            if (cbMesmoEnderecoCobranca->isChecked()) copia->setText(origem->text());
        });
    }
    connect(ed(QStringLiteral("edNome")), &TEditZk::exited, this, [this] { edNomeExit(); });
    connect(ed(QStringLiteral("edCPF")), &TEditZk::exited, this, [this] { edCPFExit(); });
    const auto salto = [this](const char* de, int pagina, QWidget* para) {
        TEditZk* origem = ed(QLatin1String(de));
        connect(origem, &TEditZk::exited, this, [this, origem, pagina, para] {
            // Only a user leaving the field on its own page, not a page change or the closing.
            if (isVisible() && origem->isVisible() && modo != ModoEntrada::Consultar)
                vaiPara(pagina, para);
        });
    };
    salto("edDataCadastramento", 1, cbMesmoEnderecoCobranca);
    salto("edCepCobranca", 2, ed(QStringLiteral("edPai")));
    salto("edConjugeDataAdmissao", 3, ed(QStringLiteral("edTrabalho")));
    salto("edDataAdmissaoEmprego", 4, ed(QStringLiteral("edReferencia1")));
    salto("edTelefoneReferencia3", 5, cbGruposClientes);
    new AoSair(cbMesmoEnderecoCobranca, [this] {
        if (!isVisible() || !cbMesmoEnderecoCobranca->isVisible()) return;
        if (!cbMesmoEnderecoCobranca->isChecked()) {
            EnderecoCobrancaReadOnly(false);
            return;
        }
        copiaEnderecoCobranca();
        EnderecoCobrancaReadOnly(true);
        vaiPara(2, ed(QStringLiteral("edPai")));
    });
    connect(cbMesmoEnderecoCobranca, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado) copiaEnderecoCobranca();
        EnderecoCobrancaReadOnly(marcado);
    });
    connect(cbAtivoInativoBloqueado, &QComboBox::currentIndexChanged, this,
            [this] { cbAtivoInativoBloqueadoChange(); });
    connect(cbTemLimiteCredito, &QComboBox::currentIndexChanged, this,
            [this] { cbTemLimiteCreditoChange(); });
    connect(ed(QStringLiteral("edLimite")), &TEditZk::exited, this,
            [this] { cbTemLimiteCreditoChange(); });
    connect(btnNGrupo, &QPushButton::clicked, this, [this] { btnNGrupoClick(); });
}

void TfDadosClientes::vaiPara(int pagina, QWidget* foco) {
    pcClientes->setCurrentIndex(pagina);
    foco->setFocus();
}

void TfDadosClientes::recusa(const QString& texto, int pagina, QWidget* foco) {
    ExibeMensagem(texto);
    vaiPara(pagina, foco);
}

void TfDadosClientes::copiaEnderecoCobranca() {
    for (const ParEndereco& par : kEnderecoCobranca)
        ed(QLatin1String(par.cobranca))->setText(ed(QLatin1String(par.principal))->text());
}

void TfDadosClientes::EnderecoCobrancaReadOnly(bool somenteLeitura) {
    // They stay editable; Tab only passes them by.
    for (const ParEndereco& par : kEnderecoCobranca)
        ed(QLatin1String(par.cobranca))
            ->setFocusPolicy(somenteLeitura ? Qt::ClickFocus : Qt::StrongFocus);
}

void TfDadosClientes::cbAtivoInativoBloqueadoChange() {
    const QString s = cbAtivoInativoBloqueado->currentText();
    const bool inativo = s == kInativo, bloqueado = s == kBloqueado;
    lbMotivoInatividade->setVisible(inativo);
    ed(QStringLiteral("edMotivoInatividade"))->setVisible(inativo);
    lbMotivoBloqueado->setVisible(bloqueado);
    ed(QStringLiteral("edMotivoBloqueado"))->setVisible(bloqueado);
}

void TfDadosClientes::cbTemLimiteCreditoChange() {
    TEditZk* limite = ed(QStringLiteral("edLimite"));
    TEditZk* disponivel = ed(QStringLiteral("edLimiteDisponivel"));
    const bool tem = cbTemLimiteCredito->currentText() == kSim;
    for (QWidget* w :
         std::initializer_list<QWidget*>{limite, lbLimite, disponivel, lbLimiteDisponivel})
        w->setVisible(tem);
    if (!tem) {
        limite->setText(moeda(Currency()));
        disponivel->setText(moeda(Currency()));
        return;
    }
    if (ehNovo(modo)) {
        disponivel->setText(limite->text());
        return;
    }
    disponivel->setText(
        moeda(core::ConverteTextoMoeda(limite->text()) - TDmClientes::LimiteUtilizado(Id)));
}

void TfDadosClientes::btnNGrupoClick() {
    if (!btnNGrupo->isEnabled()) return;
    if (!grupos_) grupos_ = new TfDadosGruposClientes(this);
    grupos_->novoFora(QStringLiteral("DadosClientes"));
    cbGruposClientes->recarrega();
    cbGruposClientes->setCurrentKey(0);
    cbGruposClientes->setFocus();
}

void TfDadosClientes::edNomeExit() {
    if (!isVisible() || modo == ModoEntrada::Consultar || saiParaFechar()) return;
    TEditZk* nome = ed(QStringLiteral("edNome"));
    db::Query q(QStringLiteral(
        "SELECT nome FROM clientes WHERE nome = :nome AND id_cliente <> :id_cliente "));
    q.bind(QStringLiteral("nome"), nome->text());
    q.bind(QStringLiteral("id_cliente"), ehNovo(modo) ? 0 : Id);
    if (q.scalar().isNull()) return;
    if (PerguntaSimNao(QStringLiteral("Já existe um cliente com esse nome, deseja cadastrar outro "
                                      "com o mesmo nome ?")) != ui::mrYes) {
        nome->clear();
        nome->setFocus();
    }
}

void TfDadosClientes::edCPFExit() {
    if (!isVisible() || modo == ModoEntrada::Consultar || saiParaFechar()) return;
    const QString cpf = ed(QStringLiteral("edCPF"))->text();
    if (cpf.trimmed().isEmpty()) return;
    if (AMB().AMB_Clientes_ChecarCPF && !core::ValidaCPFCNPJ(cpf)) {
        ExibeMensagem(QStringLiteral("CPF/CNPJ inválido, digite um CPF/CNPJ válido."));
        return;
    }
    if (TDmClientes::ClienteJaCadastrado(ehNovo(modo) ? 0 : Id, cpf))
        ExibeMensagem(QStringLiteral("Já existe um cliente com esse mesmo CPF/CNPJ cadastrado."));
}

Registro TfDadosClientes::leCampos() const {
    Registro r = TfDadosCadastro::leCampos();
    for (const Controle& c : controles_) {
        const QString texto = c.edit->text();
        db::Value v;
        switch (c.tipo) {
            case Tipo::Texto:
            case Tipo::Email: v = texto; break;
            case Tipo::Data:
            case Tipo::DataRequerida: {
                const QDate d = QDate::fromString(texto.trimmed(), kFormatoData);
                if (d.isValid()) v = d;
                break;
            }
            case Tipo::Moeda: v = core::ConverteTextoMoeda(texto); break;
        }
        r[c.coluna.texto()] = v;
    }
    r[QStringLiteral("ID_GRUPO_CLIENTES")] = cbGruposClientes->keyValue();
    r[QStringLiteral("OBSERVACOES")] = edObservacoes->toPlainText();
    const bool mesmo = cbMesmoEnderecoCobranca->isChecked();
    r[QStringLiteral("MESMO_ENDERECO_COBRANCA")] =
        mesmo ? QStringLiteral("S") : QStringLiteral("N");
    if (mesmo)  // page 0 holds, whatever the billing edits show
        for (const ParEndereco& par : kEnderecoCobranca)
            r[QLatin1String(par.colunaCobranca)] = ed(QLatin1String(par.principal))->text();
    const QString s = cbAtivoInativoBloqueado->currentText();
    const QString vazio;
    r[QStringLiteral("ATIVO_INATIVO_BLOQUEADO")] = s == kInativo     ? QStringLiteral("I")
                                                   : s == kBloqueado ? QStringLiteral("B")
                                                                     : QStringLiteral("A");
    if (s != kInativo) r[QStringLiteral("MOTIVO_INATIVIDADE")] = vazio;
    if (s != kBloqueado) r[QStringLiteral("MOTIVO_BLOQUEADO")] = vazio;
    const bool tem = cbTemLimiteCredito->currentText() == kSim;
    r[QStringLiteral("TEM_LIMITE_CREDITO")] = tem ? QStringLiteral("S") : QStringLiteral("N");
    if (!tem) r[QStringLiteral("LIMITE")] = Currency();
    return r;
}

void TfDadosClientes::preencheCampos(const Registro& r) {
    TfDadosCadastro::preencheCampos(r);
    for (const Controle& c : controles_) {
        const db::Value v = r.value(c.coluna.texto());
        switch (c.tipo) {
            case Tipo::Texto:
            case Tipo::Email: c.edit->setText(v.toString()); break;
            case Tipo::Data:
            case Tipo::DataRequerida:
                c.edit->setText(v.isNull() ? QString() : v.toDate().toString(kFormatoData));
                break;
            case Tipo::Moeda: c.edit->setText(moeda(v.toCurrency())); break;
        }
    }
    const db::Value grupo = r.value(QStringLiteral("ID_GRUPO_CLIENTES"));
    cbGruposClientes->setCurrentKey(grupo.isNull() ? 0 : grupo.toInt());
    edObservacoes->setPlainText(r.value(QStringLiteral("OBSERVACOES")).toString());
    {
        const QSignalBlocker b(cbMesmoEnderecoCobranca);
        cbMesmoEnderecoCobranca->setChecked(
            r.value(QStringLiteral("MESMO_ENDERECO_COBRANCA")).toString() == u"S");
    }
    EnderecoCobrancaReadOnly(cbMesmoEnderecoCobranca->isChecked());
    const QString s = r.value(QStringLiteral("ATIVO_INATIVO_BLOQUEADO")).toString();
    cbAtivoInativoBloqueado->setCurrentText(s == u"A" ? kAtivo : s == u"I" ? kInativo : kBloqueado);
    cbAtivoInativoBloqueadoChange();
    cbTemLimiteCredito->setCurrentText(
        r.value(QStringLiteral("TEM_LIMITE_CREDITO")).toString() == u"S" ? kSim : kNao);
    cbTemLimiteCreditoChange();
}

void TfDadosClientes::CamposEmReadOnly(bool somenteLeitura) {
    TfDadosCadastro::CamposEmReadOnly(somenteLeitura);
    for (const Controle& c : controles_) c.edit->setReadOnly(somenteLeitura);
    edObservacoes->setReadOnly(somenteLeitura);
    for (QWidget* w :
         std::initializer_list<QWidget*>{cbGruposClientes, cbMesmoEnderecoCobranca,
                                         cbAtivoInativoBloqueado, cbTemLimiteCredito, btnNGrupo})
        w->setEnabled(!somenteLeitura);
}

void TfDadosClientes::formShow() {
    cbGruposClientes->recarrega();
    TfDadosCadastro::formShow();
    pcClientes->setCurrentIndex(0);
    if (ehNovo(modo) || modo == ModoEntrada::Alterar) edCodigo->setFocus();
}

void TfDadosClientes::btnGravarClick() {
    if (modo == ModoEntrada::Consultar) return;
    TEditZk* nome = ed(QStringLiteral("edNome"));
    TEditZk* edCpf = ed(QStringLiteral("edCPF"));
    if (edCodigo->text().trimmed().isEmpty()) {
        recusa(definicao().codigo->obrigatorio, 0, edCodigo);
        return;
    }
    const QString cpf = edCpf->text();
    const bool novo = ehNovo(modo);
    if (TDmClientes::ClienteJaCadastrado(novo ? 0 : Id, cpf)) {
        recusa(QStringLiteral("Já existe um cliente com esse mesmo CPF/CNPJ cadastrado."), 0,
               edCpf);
        return;
    }
    if (nome->text().trimmed().isEmpty()) {
        recusa(
            QStringLiteral("O campo Nome/Razão Social precisa ser preenchido, preencha o campo e "
                           "tente novamente."),
            0, nome);
        return;
    }
    const bool semCpf = cpf.trimmed().isEmpty();
    if (AMB().AMB_Clientes_ChecarCPF && !semCpf && !core::ValidaCPFCNPJ(cpf)) {
        recusa(QStringLiteral("CPF/CNPJ inválido, digite um CPF/CNPJ válido."), 0, edCpf);
        return;
    }
    if (AMB().AMB_Clientes_CpfObrigatorio && semCpf) {
        recusa(QStringLiteral("O campo do CPF/CNPJ precisa ser preenchido, digite um CPF/CNPJ "
                              "válido."),
               0, edCpf);
        return;
    }
    TfDadosCadastro::btnGravarClick();
    if (novo && isVisible()) pcClientes->setCurrentIndex(0);
}

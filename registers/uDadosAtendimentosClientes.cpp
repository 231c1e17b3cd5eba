#include "registers/uDadosAtendimentosClientes.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTime>
#include <QVBoxLayout>

#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/MemoZk.h"
#include "core/uHintPadrao.h"
#include "core/usuarios/CaixaAlta.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "registers/Clientes.h"
#include "registers/uDadosAgendamentosVisitas.h"
#include "registers/uDadosClientes.h"
#include "registers/uManutAtendimentosClientes.h"

namespace {

const cadastro::Textos& textos() {
    return DefinicaoAtendimentosClientes().textos;
}

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QString kFormatoHora = QStringLiteral("hh:mm:ss");

}  // namespace

TfDadosAtendimentosClientes::TfDadosAtendimentosClientes(QWidget* parent)
    : ui::FormBase(parent), cliente(this) {
    setObjectName(QStringLiteral("fDadosAtendimentosClientes"));
    setWindowTitle(QStringLiteral("Registro de Atendimento ao Cliente"));
    edData = new TEditZk(this);
    edData->setData(true);
    edData->setMaximumWidth(100);
    edHora = new TEditZk(this);
    edHora->setMaxLength(8);
    edHora->setMaximumWidth(80);
    edCodCli = new TEditZk(this);
    edCodCli->setMaxLength(6);
    edCodCli->setFixedWidth(80);
    edCodCli->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edCodCli));
    btnBCli = new TBitBtnZk(QStringLiteral("..."), this);
    btnNCli = new TBitBtnZk(QStringLiteral("+"), this);
    for (TBitBtnZk* b : {btnBCli, btnNCli}) b->setFixedWidth(28);
    edDescricao = new TMemoZk(this);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edDescricao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ForcaCaixaAlta(edDescricao);
    btnGravar = new TBitBtnZk(QStringLiteral("Gravar"), this);
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Data"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Horário"), this), 0, 1);
    g->addWidget(edData, 1, 0);
    g->addWidget(edHora, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Cliente"), this), 2, 0);
    auto* cli = new QHBoxLayout;
    cli->addWidget(edCodCli);
    cli->addWidget(cliente.edNomeCli, 1);
    cli->addWidget(btnBCli);
    cli->addWidget(btnNCli);
    g->addLayout(cli, 3, 0, 1, 4);
    const int l = 4 + cliente.dispoe(*g, 4, this);
    g->addWidget(new QLabel(QStringLiteral("Descrição do Atendimento"), this), l, 0);
    g->addWidget(edDescricao, l + 1, 0, 1, 4);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lbStatus(), 1);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addLayout(botoes);
    resize(760, 540);

    TfHintPadrao::aplica(edCodCli,
                         QStringLiteral("Código do Cliente|Digite o código do cliente ou \n"
                                        "F5 - Busca o cliente por nome ou apelido\n"
                                        "F7 - Cadastra um novo cliente\n|0"));
    connect(edHora, &TEditZk::exited, this, [this] { edHoraExit(); });
    connect(edCodCli, &TEditZk::exited, this, [this] { edCodCliExit(); });
    connect(btnBCli, &QAbstractButton::clicked, this, [this] {
        if (const auto c = clientes().busca(QStringLiteral("DadosAtendimentosClientes")))
            edCodCli->setText(*c);
        edCodCli->setFocus();
    });
    connect(btnNCli, &QAbstractButton::clicked, this, [this] {
        if (const auto c =
                clientes().entrada()->novoFora(QStringLiteral("DadosAtendimentosClientes")))
            edCodCli->setText(*c);
        edCodCli->setFocus();
    });
    connect(btnGravar, &QAbstractButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QAbstractButton::clicked, this, &QDialog::close);
}

TfManutClientes& TfDadosAtendimentosClientes::clientes() {
    if (!clientes_) {
        clientes_ = new TfManutClientes(this);
        clientes_->setWindowFlags(clientes_->windowFlags() | Qt::Window);
    }
    return *clientes_;
}

bool TfDadosAtendimentosClientes::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && watched == edCodCli) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        TBitBtnZk* b = tecla == Qt::Key_F5 ? btnBCli : tecla == Qt::Key_F7 ? btnNCli : nullptr;
        if (b) {
            if (b->isEnabled()) b->click();
            return true;
        }
    }
    return ui::FormBase::eventFilter(watched, e);
}

void TfDadosAtendimentosClientes::done(int r) {
    ui::FormBase::done(r);
    if (Operacao != QLatin1String("Consultar") && aoFechar) aoFechar();
}

void TfDadosAtendimentosClientes::LimparCampos() {
    edData->setText(QDate::currentDate().toString(kFormatoData));
    edHora->setText(QTime::currentTime().toString(kFormatoHora));
    edCodCli->clear();
    cliente.limpa();
    edDescricao->clear();
}

void TfDadosAtendimentosClientes::CamposEmReadOnly(bool CampoEmReadOnly) {
    for (TEditZk* e : {edData, edHora, edCodCli}) e->setReadOnly(CampoEmReadOnly);
    edDescricao->setReadOnly(CampoEmReadOnly);
    btnBCli->setEnabled(!CampoEmReadOnly);
    btnNCli->setEnabled(!CampoEmReadOnly);
}

void TfDadosAtendimentosClientes::formShow() {
    LimparCampos();
    if (Operacao == QLatin1String("Novo")) {
        IdAtendimentoCliente = 0;
        setWindowTitle(textos().tituloNovo);
        btnGravar->show();
        CamposEmReadOnly(false);
        edData->setFocus();
        return;
    }
    db::Query q(QStringLiteral(
        "SELECT a.*, c.codigo AS codigo_cliente, c.nome AS nome_cliente, c.endereco, c.numero, "
        "c.complemento, c.bairro, c.cidade, c.estado, c.cep, c.telefone1, c.telefone2, "
        "c.telefone3, c.contato, c.email FROM atendimentos_clientes a LEFT OUTER JOIN clientes c "
        "ON (a.id_cliente = c.id_cliente) WHERE id_atendimento_cliente = :id_atendimento_cliente"));
    q.bind(QStringLiteral("id_atendimento_cliente"), IdAtendimentoCliente);
    q.exec();
    if (q.next()) {
        edData->setText(q.value(QStringLiteral("DATA")).toDate().toString(kFormatoData));
        edHora->setText(q.value(QStringLiteral("HORA")).toTime().toString(kFormatoHora));
        edDescricao->setPlainText(q.value(QStringLiteral("DESCRICAO")).toString());
        edCodCli->setText(q.value(QStringLiteral("CODIGO_CLIENTE")).toString());
        cadastro::Registro c;
        for (const char* coluna :
             {"ENDERECO", "NUMERO", "COMPLEMENTO", "BAIRRO", "CIDADE", "ESTADO", "CEP", "TELEFONE1",
              "TELEFONE2", "TELEFONE3", "CONTATO", "EMAIL"})
            c.insert(QString::fromLatin1(coluna), q.value(QString::fromLatin1(coluna)));
        c.insert(QStringLiteral("NOME"), q.value(QStringLiteral("NOME_CLIENTE")));
        cliente.preenche(c);
    }
    const bool consulta = Operacao == QLatin1String("Consultar");
    setWindowTitle(consulta ? textos().tituloConsultar : textos().tituloAlterar);
    btnGravar->setVisible(!consulta);
    CamposEmReadOnly(consulta);
    (consulta ? static_cast<QWidget*>(btnFechar) : edData)->setFocus();
}

void TfDadosAtendimentosClientes::edHoraExit() {
    if (edHora->text().trimmed().isEmpty()) return;
    if (const auto h = LeHora(edHora->text())) {
        edHora->setText(h->toString(kFormatoHora));
        return;
    }
    edHora->setText(QTime::currentTime().toString(kFormatoHora));
    ExibeMensagem(QStringLiteral("Hora inválida, o horário deve estar no formado 00:00"));
}

std::optional<cadastro::Registro> TfDadosAtendimentosClientes::leCliente(QString& recusa) {
    return ClienteParaDocumento(
        edCodCli->text().toLongLong(),
        QStringLiteral("O cliente está inativo, um cliente inativo não pode gerar registro de "
                       "atendimento, motivo da inatividade:"),
        QStringLiteral("O cliente está bloqueado, um cliente bloqueado não pode gerar registro de "
                       "atendimento, motivo do bloqueio:"),
        recusa);
}

void TfDadosAtendimentosClientes::edCodCliExit() {
    if (edCodCli->text().trimmed().isEmpty()) return;
    cliente.limpa();
    QString recusa;
    if (const auto r = leCliente(recusa)) {
        cliente.preenche(*r);
        return;
    }
    ExibeMensagem(recusa);
    edCodCli->setFocus();
}

void TfDadosAtendimentosClientes::btnGravarClick() {
    // A code of no customer would reach the database as key -1: refused here instead.
    std::optional<cadastro::Registro> r;
    if (!Verifica({Preenchido(edCodCli, QStringLiteral("O campo do código do cliente precisa ser "
                                                       "preenchido, preencha o campo do código do "
                                                       "cliente e tente novamente.")),
                   Preenchido(edHora, QStringLiteral("O campo do horário precisa ser preenchido, "
                                                     "preencha o campo do horário e tente "
                                                     "novamente.")),
                   {[&] {
                        QString recusa;
                        r = leCliente(recusa);
                        return recusa;
                    },
                    edCodCli},
                   DataHoraValidas(
                       edData, edHora,
                       QStringLiteral("Hora inválida, o horário deve estar no formado 00:00"))}))
        return;
    const cadastro::Definicao& d = DefinicaoAtendimentosClientes();
    const QDate data = QDate::fromString(edData->text(), kFormatoData);
    const QTime hora = *LeHora(edHora->text());
    const bool novo = Operacao == QLatin1String("Novo");
    cadastro::Registro valores{
        {QStringLiteral("DATA"), data},
        {QStringLiteral("HORA"), hora},
        {QStringLiteral("ID_CLIENTE"), r->value(QStringLiteral("ID_CLIENTE"))},
        {QStringLiteral("DESCRICAO"), edDescricao->toPlainText()},
        // for the log line only
        {QStringLiteral("QUANDO"),
         QString(data.toString(kFormatoData) + QLatin1Char('-') + hora.toString(kFormatoHora))},
        {QStringLiteral("QUEM"), QString(edCodCli->text().trimmed() + QLatin1Char('/') +
                                         r->value(QStringLiteral("NOME")).toString())}};
    try {
        db::Transaction t;
        cadastro::Grava(d, valores,
                        novo ? cadastro::ModoEntrada::Novo : cadastro::ModoEntrada::Alterar,
                        IdAtendimentoCliente, t.connection());
        cadastro::GeraLogGravado(d, novo, valores, {});
        t.commit();
    } catch (const std::exception& e) {
        ExibeAviso(cadastro::Preenche(novo ? d.textos.falhaCadastrar : d.textos.falhaAlterar,
                                      valores, {}, QString::fromUtf8(e.what())));
        return;
    }
    if (novo) {
        mostraStatus(d.textos.cadastrado, 5000);
        LimparCampos();
        IdAtendimentoCliente = 0;
        edData->setFocus();
        return;
    }
    ExibeMensagem(d.textos.alterado);
    close();
}

#include "registers/uDadosAgendamentosVisitas.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTime>
#include <QVBoxLayout>

#include "core/Identificadores.h"
#include "core/Mensagens.h"
#include "core/cadastro/Cadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/MemoZk.h"
#include "core/uHintPadrao.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "registers/Clientes.h"
#include "registers/Vendedores.h"
#include "registers/uDadosClientes.h"
#include "registers/uManutAgendamentosVisitas.h"

namespace {

const cadastro::Textos& textos() {
    return DefinicaoAgendamentosVisitas().textos;
}

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QString kSituacoes[] = {QStringLiteral("Pendente"), QStringLiteral("Visitado"),
                              QStringLiteral("Cancelado")};
const QString kLetras = QStringLiteral("PVC");

TEditZk* edit(QWidget* dono, const char* nome, int tamanho = 0, bool digitos = false) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    if (tamanho > 0) e->setMaxLength(tamanho);
    if (digitos)
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    return e;
}

TEditZk* leitura(QWidget* dono, const char* nome) {
    TEditZk* e = edit(dono, nome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

}  // namespace

std::optional<QTime> LeHora(const QString& texto) {
    const QStringList partes = texto.trimmed().split(u':');
    if (partes.size() < 1 || partes.size() > 3) return std::nullopt;
    int v[3] = {0, 0, 0};
    for (int i = 0; i < partes.size(); ++i) {
        bool ok = false;
        const QString& p = partes[i];
        if (p.isEmpty() || p.size() > 2) return std::nullopt;
        v[i] = p.toInt(&ok);
        if (!ok || v[i] < 0) return std::nullopt;
    }
    const QTime t(v[0], v[1], v[2]);
    if (!t.isValid()) return std::nullopt;
    return t;
}

bool Verifica(std::initializer_list<Verificacao> verificacoes) {
    for (const Verificacao& v : verificacoes)
        if (const QString recusa = v.recusa(); !recusa.isEmpty()) {
            ExibeMensagem(recusa);
            v.foco->setFocus();
            return false;
        }
    return true;
}

Verificacao Preenchido(TEditZk* e, const QString& recusa) {
    return {[e, recusa] { return e->text().trimmed().isEmpty() ? recusa : QString(); }, e};
}

Verificacao DataHoraValidas(TEditZk* edData, TEditZk* edHora, const QString& horaInvalida) {
    const bool dataValida = QDate::fromString(edData->text(), kFormatoData).isValid();
    return {[=] {
                if (!dataValida)
                    return QStringLiteral(
                        "Data inválida, digite uma data válida no formato: dd/mm/aaaa");
                return LeHora(edHora->text()) ? QString() : horaInvalida;
            },
            dataValida ? edHora : edData};
}

TfDadosAgendamentosVisitas::TfDadosAgendamentosVisitas(QWidget* parent)
    : ui::FormBase(parent), cliente(this) {
    setObjectName(QStringLiteral("fDadosAgendamentosVisitas"));
    setWindowTitle(QStringLiteral("Agendamentos de Visitas"));
    edCodigo = edit(this, "edCodigo", 6, true);
    edData = edit(this, "edData", 10);
    edData->setData(true);
    edHora = edit(this, "edHora", 8);
    cbSituacao = new TComboBoxZk(this);
    cbSituacao->setObjectName(QStringLiteral("cbSituacao"));
    for (const QString& s : kSituacoes) cbSituacao->addItem(s);
    edCodVen = edit(this, "edCodVen", 6, true);
    edNomeVen = leitura(this, "edNomeVen");
    btnBVen = new TBitBtnZk(QStringLiteral("..."), this);
    edCodCli = edit(this, "edCodCli", 6, true);
    btnBCli = new TBitBtnZk(QStringLiteral("..."), this);
    btnNCli = new TBitBtnZk(QStringLiteral("+"), this);
    for (TBitBtnZk* b : {btnBVen, btnBCli, btnNCli}) b->setFixedWidth(28);
    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    btnGravar = new TBitBtnZk(QStringLiteral("Gravar"), this);
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);

    auto* g = new QGridLayout;
    int linha = 0;
    auto rotulo = [&](const char* texto, int l, int c) {
        g->addWidget(new QLabel(QString::fromUtf8(texto), this), l, c);
    };
    auto par = [&](QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr) {
        auto* h = new QHBoxLayout;
        for (QWidget* w : {a, b, c})
            if (w) h->addWidget(w, w == b && qobject_cast<TEditZk*>(w) ? 1 : 0);
        return h;
    };
    rotulo("Código", linha, 0);
    rotulo("Data", linha, 1);
    rotulo("Horário", linha, 2);
    rotulo("Situação", linha, 3);
    ++linha;
    g->addWidget(edCodigo, linha, 0);
    g->addWidget(edData, linha, 1);
    g->addWidget(edHora, linha, 2);
    g->addWidget(cbSituacao, linha, 3);
    rotulo("Vendedor/Funcionário", ++linha, 0);
    g->addLayout(par(edCodVen, edNomeVen, btnBVen), ++linha, 0, 1, 4);
    rotulo("Cliente", ++linha, 0);
    g->addLayout(par(edCodCli, cliente.edNomeCli, btnBCli), ++linha, 0, 1, 4);
    g->addWidget(btnNCli, linha, 4);
    linha += cliente.dispoe(*g, linha + 1, this) + 1;
    rotulo("Observações", linha, 0);
    g->addWidget(edObservacoes, ++linha, 0, 1, 5);
    edCodigo->setMaximumWidth(90);
    edCodVen->setFixedWidth(80);
    edCodCli->setFixedWidth(80);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lbStatus(), 1);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addLayout(botoes);
    resize(760, 520);

    TfHintPadrao::aplica(edCodCli,
                         QStringLiteral("Código do Cliente|Digite o código do cliente ou \n"
                                        "F5 - Busca o cliente por nome ou apelido\n"
                                        "F7 - Cadastra um novo cliente\n|0"));
    TfHintPadrao::aplica(edCodVen,
                         QStringLiteral("Código do Vendedor|Digite o código do vendedor ou \n"
                                        "F5 - Busca o vendedor por nome\n|0"));

    connect(edCodigo, &TEditZk::exited, this, [this] { edCodigoExit(); });
    connect(edHora, &TEditZk::exited, this, [this] { edHoraExit(); });
    connect(edCodCli, &TEditZk::exited, this, [this] { edCodCliExit(); });
    connect(edCodVen, &TEditZk::exited, this, [this] { edCodVenExit(); });
    connect(btnBCli, &QAbstractButton::clicked, this, [this] { btnBCliClick(); });
    connect(btnBVen, &QAbstractButton::clicked, this, [this] { btnBVenClick(); });
    connect(btnNCli, &QAbstractButton::clicked, this, [this] { btnNCliClick(); });
    connect(btnGravar, &QAbstractButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QAbstractButton::clicked, this, [this] { btnFecharClick(); });
}

bool TfDadosAgendamentosVisitas::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && (watched == edCodCli || watched == edCodVen)) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        TBitBtnZk* b = nullptr;
        if (tecla == Qt::Key_F5) b = watched == edCodCli ? btnBCli : btnBVen;
        if (tecla == Qt::Key_F7 && watched == edCodCli) b = btnNCli;
        if (b) {
            if (b->isEnabled()) b->click();
            return true;
        }
    }
    return ui::FormBase::eventFilter(watched, e);
}

void TfDadosAgendamentosVisitas::NovoCodigo() {
    edCodigo->setText(QString::number(core::RetornaProximoCodigo("agendamentos_visitas")));
}

void TfDadosAgendamentosVisitas::LimparCampos() {
    for (TEditZk* e : {edCodigo, edHora, edCodVen, edNomeVen, edCodCli}) e->clear();
    cliente.limpa();
    edObservacoes->clear();
    edData->setText(QDate::currentDate().toString(kFormatoData));
    cbSituacao->setCurrentIndex(0);
}

void TfDadosAgendamentosVisitas::CamposEmReadOnly(bool CampoEmReadOnly) {
    for (TEditZk* e : {edCodigo, edData, edHora, edCodVen, edCodCli})
        e->setReadOnly(CampoEmReadOnly);
    edObservacoes->setReadOnly(CampoEmReadOnly);
    for (QWidget* w : std::initializer_list<QWidget*>{btnBVen, btnBCli, btnNCli, cbSituacao})
        w->setEnabled(!CampoEmReadOnly);
}

void TfDadosAgendamentosVisitas::formShow() {
    LimparCampos();
    AlterouDB = false;
    if (Operacao == QLatin1String("Novo")) {
        IdAgendamentoVisita = 0;
        NovoCodigo();
        setWindowTitle(textos().tituloNovo);
        btnGravar->show();
        CamposEmReadOnly(false);
        edCodigo->setFocus();
        return;
    }
    if (!leVisita()) {
        ExibeMensagem(textos().naoEncontrado);
        fecharAoMostrar();
        return;
    }
    const bool consulta = Operacao == QLatin1String("Consultar");
    setWindowTitle(consulta ? textos().tituloConsultar : textos().tituloAlterar);
    btnGravar->setVisible(!consulta);
    CamposEmReadOnly(consulta);
    (consulta ? static_cast<QWidget*>(btnFechar) : edCodigo)->setFocus();
}

bool TfDadosAgendamentosVisitas::leVisita() {
    db::Query q(QStringLiteral(
        "SELECT a.*, c.codigo AS codigo_cliente, c.nome as nome_cliente, c.endereco, c.numero, "
        "c.complemento, c.bairro, c.cidade, c.estado, c.cep, c.telefone1, c.telefone2, "
        "c.telefone3, c.contato, c.email, v.codigo AS codigo_vendedor, v.nome AS nome_vendedor "
        "FROM agendamentos_visitas a LEFT OUTER JOIN clientes c ON (a.id_cliente = c.id_cliente) "
        "LEFT OUTER JOIN vendedores v ON (a.id_vendedor = v.id_vendedor) WHERE "
        "a.id_agendamento_visita = :id_agendamento_visita "));
    q.bind(QStringLiteral("id_agendamento_visita"), IdAgendamentoVisita);
    q.exec();
    if (!q.next()) return false;
    auto texto = [&](const char* c) { return q.value(QString::fromLatin1(c)).toString(); };
    codigoAntigo_ = q.value(QStringLiteral("CODIGO")).toInt();
    edCodigo->setText(texto("CODIGO"));
    edData->setText(q.value(QStringLiteral("DATA")).toDate().toString(kFormatoData));
    const QTime hora = q.value(QStringLiteral("HORA")).toTime();
    edHora->setText(hora.isValid() ? hora.toString(QStringLiteral("hh:mm")) : QString());
    cbSituacao->setCurrentIndex(std::max<int>(0, kLetras.indexOf(texto("SITUACAO").trimmed())));
    edCodVen->setText(texto("CODIGO_VENDEDOR"));
    edNomeVen->setText(texto("NOME_VENDEDOR"));
    edCodCli->setText(texto("CODIGO_CLIENTE"));
    cadastro::Registro c;
    for (const char* coluna :
         {"NOME_CLIENTE", "ENDERECO", "NUMERO", "COMPLEMENTO", "BAIRRO", "CIDADE", "ESTADO", "CEP",
          "TELEFONE1", "TELEFONE2", "TELEFONE3", "CONTATO", "EMAIL"})
        c.insert(QString::fromLatin1(coluna), q.value(QString::fromLatin1(coluna)));
    c.insert(QStringLiteral("NOME"), c.value(QStringLiteral("NOME_CLIENTE")));
    cliente.preenche(c);
    edObservacoes->setPlainText(texto("OBSERVACOES"));
    return true;
}

void TfDadosAgendamentosVisitas::edCodigoExit() {
    if (Operacao != QLatin1String("Novo") && Operacao != QLatin1String("Alterar")) return;
    const QString t = edCodigo->text().trimmed();
    if (t.isEmpty()) return;
    if (!core::VerificaCodigoEmUso("agendamentos_visitas", t.toLongLong(), "id_agendamento_visita",
                                   IdAgendamentoVisita))
        return;
    ExibeAviso(DefinicaoAgendamentosVisitas().codigo->emUso);
    if (Operacao == QLatin1String("Novo")) NovoCodigo();
    edCodigo->setFocus();
}

void TfDadosAgendamentosVisitas::edHoraExit() {
    if (edHora->text().trimmed().isEmpty()) return;
    if (const auto h = LeHora(edHora->text())) {
        edHora->setText(h->toString(QStringLiteral("hh:mm")));
        return;
    }
    edHora->clear();
    ExibeMensagem(
        QStringLiteral("Hora inválida, a hora deve estar no formato: HH:MM, exemplo: "
                       "12:00, 13:20, 05:30."));
    edHora->setFocus();
}

std::optional<cadastro::Registro> TfDadosAgendamentosVisitas::leCliente(QString& recusa) {
    return ClienteParaDocumento(
        edCodCli->text().toLongLong(),
        QStringLiteral("O cliente está inativo, um cliente inativo não pode gerar agendamentos de "
                       "visitas, motivo da inatividade:"),
        QStringLiteral("O cliente está bloqueado, um cliente bloqueado não pode gerar "
                       "agendamentos de visitas, motivo do bloqueio:"),
        recusa);
}

QString TfDadosAgendamentosVisitas::recusaVendedor() {
    const auto r = TdmVendedores::SQLVendedorPorCodigo(edCodVen->text().toLongLong());
    if (!r)
        return QStringLiteral(
            "Nenhum vendedor/funcionário cadastrado com esse código, tente "
            "outro código.");
    const QString situacao =
        r->value(QStringLiteral("ATIVO_INATIVO_BLOQUEADO")).toString().trimmed();
    if (situacao == QLatin1String("I"))
        return QStringLiteral(
                   "O vendedor/funcionário está inativo, um vendedor/funcionário "
                   "inativo não pode gerar agendamentos de visitas, motivo da "
                   "inatividade: ") +
               r->value(QStringLiteral("MOTIVO_INATIVIDADE")).toString();
    if (situacao == QLatin1String("B"))
        return QStringLiteral(
                   "O vendedor/funcionário está bloqueado, um vendedor/funcionário "
                   "bloqueado não pode gerar agendamentos de visitas, motivo da "
                   "bloqueio: ") +
               r->value(QStringLiteral("MOTIVO_BLOQUEADO")).toString();
    return {};
}

void TfDadosAgendamentosVisitas::edCodCliExit() {
    cliente.limpa();
    if (edCodCli->text().trimmed().isEmpty()) return;
    QString recusa;
    if (const auto r = leCliente(recusa)) {
        cliente.preenche(*r);
        return;
    }
    ExibeMensagem(recusa);
    edCodCli->setFocus();
}

void TfDadosAgendamentosVisitas::edCodVenExit() {
    edNomeVen->clear();
    if (edCodVen->text().trimmed().isEmpty()) return;
    if (const QString recusa = recusaVendedor(); !recusa.isEmpty()) {
        ExibeMensagem(recusa);
        edCodVen->setFocus();
        return;
    }
    edNomeVen->setText(TdmVendedores::RetornaNomeVendedor(edCodVen->text().toLongLong()));
}

void TfDadosAgendamentosVisitas::btnBCliClick() {
    if (!clientes_) {
        clientes_ = new TfManutClientes(this);
        clientes_->setWindowFlags(clientes_->windowFlags() | Qt::Window);
    }
    if (const auto codigo = clientes_->busca(QStringLiteral("DadosAgendamentosVisitas")))
        edCodCli->setText(*codigo);
    edCodCli->setFocus();
}

void TfDadosAgendamentosVisitas::btnBVenClick() {
    if (!vendedores_) {
        vendedores_ = new TfManutVendedores(this);
        vendedores_->setWindowFlags(vendedores_->windowFlags() | Qt::Window);
    }
    if (const auto codigo = vendedores_->busca(QStringLiteral("DadosAgendamentosVisitas")))
        edCodVen->setText(*codigo);
    edCodVen->setFocus();
}

void TfDadosAgendamentosVisitas::btnNCliClick() {
    if (!clientes_) {
        clientes_ = new TfManutClientes(this);
        clientes_->setWindowFlags(clientes_->windowFlags() | Qt::Window);
    }
    if (const auto codigo =
            clientes_->entrada()->novoFora(QStringLiteral("DadosAgendamentosVisitas")))
        edCodCli->setText(*codigo);
    edCodCli->setFocus();
}

void TfDadosAgendamentosVisitas::btnGravarClick() {
    // A code naming no customer or seller would reach the database as key -1 and fail there:
    // refused here with the same words the code edits use.
    if (!Verifica(
            {Preenchido(edCodigo, DefinicaoAgendamentosVisitas().codigo->obrigatorio),
             Preenchido(edHora,
                        QStringLiteral("O campo do horário deve ser preenchido, preencha o campo "
                                       "do horário e tente novamente.")),
             Preenchido(edCodCli,
                        QStringLiteral("O campo do código do cliente precisa ser preenchido, "
                                       "preencha o campo e tente novamente.")),
             {[this] {
                  QString recusa;
                  leCliente(recusa);
                  return recusa;
              },
              edCodCli},
             {[this] {
                  return edCodVen->text().trimmed().isEmpty() ? QString() : recusaVendedor();
              },
              edCodVen},
             DataHoraValidas(edData, edHora,
                             QStringLiteral("Hora inválida, a hora deve estar no formato: "
                                            "HH:MM, exemplo: 12:00, 13:20, 05:30."))}))
        return;
    const cadastro::Definicao& d = DefinicaoAgendamentosVisitas();
    const bool novo = Operacao == QLatin1String("Novo");
    const QString codVen = edCodVen->text().trimmed();
    cadastro::Registro r{
        {QStringLiteral("CODIGO"), edCodigo->text().toLongLong()},
        {QStringLiteral("DATA"), QDate::fromString(edData->text(), kFormatoData)},
        {QStringLiteral("HORA"), *LeHora(edHora->text())},
        {QStringLiteral("ID_VENDEDOR"),
         codVen.isEmpty() ? db::Value()
                          : db::Value(core::RetornaIdPorCodigo("vendedores", "id_vendedor",
                                                               codVen.toLongLong()))},
        {QStringLiteral("ID_CLIENTE"),
         core::RetornaIdPorCodigo("clientes", "id_cliente", edCodCli->text().toLongLong())},
        {QStringLiteral("OBSERVACOES"), edObservacoes->toPlainText()},
        {QStringLiteral("SITUACAO"), kLetras.mid(std::max(cbSituacao->currentIndex(), 0), 1)}};
    cadastro::Gravado g;
    try {
        db::Transaction t;
        g = cadastro::Grava(d, r,
                            novo ? cadastro::ModoEntrada::Novo : cadastro::ModoEntrada::Alterar,
                            IdAgendamentoVisita, t.connection());
        cadastro::GeraLogGravado(d, novo, r, {{QStringLiteral("CODIGO"), codigoAntigo_}});
        t.commit();
        AlterouDB = true;
    } catch (const std::exception& e) {
        if (!novo && aoAlterar) aoAlterar();
        ExibeMensagem(cadastro::Preenche(novo ? d.textos.falhaCadastrar : d.textos.falhaAlterar, r,
                                         {}, QString::fromUtf8(e.what())));
        return;
    }
    if (novo) {
        if (g.codigoDigitado)
            ExibeMensagem(cadastro::Preenche(d.textos.cadastradoRenumerado, r));
        else
            mostraStatus(d.textos.cadastrado, 5000);
        LimparCampos();
        NovoCodigo();
        IdAgendamentoVisita = 0;
        edCodigo->setFocus();
        return;
    }
    ExibeMensagem(d.textos.alterado);
    if (aoAlterar) aoAlterar();
    close();
}

void TfDadosAgendamentosVisitas::btnFecharClick() {
    if (AlterouDB && aoAlterar) aoAlterar();
    close();
}

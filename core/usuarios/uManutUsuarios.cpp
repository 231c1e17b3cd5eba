#include "core/usuarios/uManutUsuarios.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Ambiente.h"
#include "core/FuncoesGrid.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/RadioButtonZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/DataModuleUsuarios.h"
#include "core/usuarios/Log.h"
#include "core/usuarios/uDadosUsuarios.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"

namespace {

TBitBtnZk* novoBotao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}

}  // namespace

TfManutUsuarios::TfManutUsuarios(QWidget* parent)
    : ui::FormBase(parent), fDadosUsuarios(new TfDadosUsuarios(this)) {
    setObjectName(QStringLiteral("fManutUsuarios"));
    setWindowTitle(QStringLiteral("Usuários"));
    fDadosUsuarios->setWindowFlag(Qt::Window);

    rbLogin = new TRadioButtonZk(QStringLiteral("Login"), this);
    rbLogin->setObjectName(QStringLiteral("rbLogin"));
    rbNome = new TRadioButtonZk(QStringLiteral("Nome"), this);
    rbNome->setObjectName(QStringLiteral("rbNome"));
    edFiltro = new TEditZk(this);
    edFiltro->setObjectName(QStringLiteral("edFiltro"));
    ForcaCaixaAlta(edFiltro);
    btnFiltrar = novoBotao(this, "btnFiltrar", QStringLiteral("Filtrar"));
    btnMostrarTodos = novoBotao(this, "btnMostrarTodos", QStringLiteral("Mostrar Todos"));
    btnNovo = novoBotao(this, "btnNovo", QStringLiteral("Novo"));
    btnAlterar = novoBotao(this, "btnAlterar", QStringLiteral("Alterar"));
    btnExcluir = novoBotao(this, "btnExcluir", QStringLiteral("Excluir"));
    btnSelecionar = novoBotao(this, "btnSelecionar", QStringLiteral("&Selecionar"));
    btnFechar = novoBotao(this, "btnFechar", QStringLiteral("Fechar"));

    dbgUsuarios = new ui::DbGrid(this);
    dbgUsuarios->setObjectName(QStringLiteral("dbgUsuarios"));
    dbgUsuarios->setDataSet(
        dmUsuarios().CdsUsuarios,
        {QStringLiteral("NOME"), QStringLiteral("LOGIN"), QStringLiteral("DESCRICAO")});
    dbgUsuarios->setColumnTitle(QStringLiteral("NOME"), QStringLiteral("Nome"));
    dbgUsuarios->setRowForeground([](const db::RowRef& r) {
        return r[QStringLiteral("ATIVO")].toString() == QLatin1String("N") ? QColor(Qt::red)
                                                                           : QColor();
    });

    auto* filtro = new QGroupBox(QStringLiteral("Filtrar por"), this);
    auto* fl = new QHBoxLayout(filtro);
    fl->addWidget(rbLogin);
    fl->addWidget(rbNome);
    fl->addWidget(edFiltro, 1);
    fl->addWidget(btnFiltrar);
    fl->addWidget(btnMostrarTodos);
    auto* botoes = new QHBoxLayout;
    for (auto* b : {btnNovo, btnAlterar, btnExcluir, btnSelecionar}) botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(filtro);
    lay->addWidget(dbgUsuarios, 1);
    lay->addLayout(botoes);
    resize(640, 480);

    connect(btnFiltrar, &QPushButton::clicked, this, [this] { Filtrar(false); });
    connect(btnMostrarTodos, &QPushButton::clicked, this, [this] { Filtrar(true); });
    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnSelecionar, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfManutUsuarios::formShow() {
    const bool manutencao = Operacao == QLatin1String("Manutencao");
    btnSelecionar->setVisible(!manutencao);
    btnNovo->setVisible(manutencao);
    edFiltro->clear();
    rbNome->setChecked(true);
    Filtrar(true);
    OrdenaGridPorColuna(*dmUsuarios().CdsUsuarios, *dbgUsuarios,
                        dbgUsuarios->columnOf(QStringLiteral("NOME")), OpcoesIndice::Ascendente);
}

void TfManutUsuarios::Filtrar(bool Todos) {
    db::DataSet& u = *dmUsuarios().CdsUsuarios;
    const int coluna = RetornaColunaOrdenada(*dbgUsuarios);
    const OpcoesIndice opcoes = RetornaOpcoesIndice(u, *dbgUsuarios, coluna);
    u.close();
    QString sql = QStringLiteral(
        "SELECT u.id_usuario,  u.nome, u.login, u.senha, u.id_perfil, u.ativo, p.descricao FROM "
        "usuarios u LEFT OUTER JOIN perfis p ON (u.id_perfil = p.id_perfil ) ");
    const QString contem = QLatin1Char('%') + edFiltro->text() + QLatin1Char('%');
    if (!Todos)
        sql += rbLogin->isChecked() ? QStringLiteral("WHERE login LIKE :login")
                                    : QStringLiteral("WHERE nome LIKE :nome");
    u.setCommandText(sql);
    if (!Todos)
        u.setParam(rbLogin->isChecked() ? QStringLiteral("login") : QStringLiteral("nome"), contem);
    u.open();
    OrdenaGridPorColuna(u, *dbgUsuarios, coluna, opcoes);
    u.first();
}

void TfManutUsuarios::btnNovoClick() {
    fDadosUsuarios->Operacao = QStringLiteral("Novo");
    fDadosUsuarios->showModal();
}

void TfManutUsuarios::btnAlterarClick() {
    db::DataSet& u = *dmUsuarios().CdsUsuarios;
    if (!u.isActive() || u.isEmpty()) {
        ExibeMensagem(QStringLiteral("É necessário selecionar o usuário que deseja alterar."));
        return;
    }
    fDadosUsuarios->Operacao = QStringLiteral("Alterar");
    fDadosUsuarios->IdUsuario = int(u.field(QStringLiteral("ID_USUARIO")).asInteger());
    fDadosUsuarios->showModal();
}

void TfManutUsuarios::btnExcluirClick() {
    db::DataSet& u = *dmUsuarios().CdsUsuarios;
    if (!u.isActive() || u.isEmpty()) {
        ExibeMensagem(
            QStringLiteral("Nenhum usuário foi selecionado. Selecione o usuário que deseja "
                           "excluir e clique no botão \"Excluir\"."));
        return;
    }
    const int id = int(u.field(QStringLiteral("ID_USUARIO")).asInteger());
    const QString login = u.field(QStringLiteral("LOGIN")).asString();
    const QString nome = u.field(QStringLiteral("NOME")).asString();
    const bool loginLigado = AMB().AMB_Login == ChaveLogin::Ligado;
    if (loginLigado && id == AMB().AMB_IdUsuario) {
        ExibeMensagem(
            QStringLiteral("Você não pode excluir o usuário estando logado com ele, para excluir "
                           "esse usuário saia "
                           "do sistema e entre no sistema com outro login e senha."));
        return;
    }
    // Removing the last active administrator would switch login off for everybody.
    if (loginLigado && TdmUsuarios::EhAdministradorAtivo(id) &&
        TdmUsuarios::NroUsuariosAdministradoresAtivos() <= 1) {
        ExibeMensagem(QStringLiteral(
            "Esse usuário é o único usuário ativo com o perfil de administrador, ele não pode ser "
            "excluído enquanto o login/senha estiver habilitado."));
        return;
    }
    if (PerguntaSimNao(
            QStringLiteral("Excluindo esse usuário você também vai excluir todos os logs "
                           "desse usuário. Confirma a exclusão deste usuário ?")) != ui::mrYes)
        return;

    try {
        db::Transaction t;
        const std::initializer_list<std::pair<QString, db::Value>> chave = {
            {QStringLiteral("id_usuario"), id}};
        db::Query::execute(
            QStringLiteral("DELETE FROM log_usuarios WHERE id_usuario = :id_usuario"), chave);
        db::Query::execute(QStringLiteral("DELETE FROM usuarios WHERE id_usuario = :id_usuario"),
                           chave);
        u.setLogChanges(false);
        u.remove();
        u.setLogChanges(true);
        GeraLog(QStringLiteral("Usuário excluído, login:") + login + QStringLiteral(", nome:") +
                nome + QLatin1Char('.'));
        t.commit();
    } catch (const std::exception& e) {
        u.setLogChanges(true);
        try {
            u.refresh();
        } catch (const std::exception&) {
            // The warning below already says the deletion failed.
        }
        ExibeAviso(QStringLiteral("Não foi possível excluir o usuário, tente novamente caso o "
                                  "problema persista entre em contato com o suporte técnico. "
                                  "Mensagem:") +
                   QString::fromUtf8(e.what()));
        return;
    }
    ExibeMensagem(QStringLiteral("Usuário excluído com sucesso."));
    VerificaUltimoAdministrador();
}

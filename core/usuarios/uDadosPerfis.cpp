#include "core/usuarios/uDadosPerfis.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Identificadores.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/DataModulePerfis.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

TfDadosPerfis::TfDadosPerfis(QWidget* parent) : ui::FormBase(parent) {
    setWindowTitle(QStringLiteral("Perfis de Usuários"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new TLabelZk(QStringLiteral("Descriçao do Perfil de Usuários")));
    layout->addWidget(edDescricao = new TEditZk);
    edDescricao->setMaxLength(30);
    ForcaCaixaAlta(edDescricao);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnGravar = new TBitBtnZk(QStringLiteral("Gravar")));
    botoes->addWidget(btnFechar = new TBitBtnZk(QStringLiteral("Fechar")));
    layout->addLayout(botoes);
    layout->addWidget(lbStatus());
    connect(btnGravar, &QPushButton::clicked, this, &TfDadosPerfis::btnGravarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfDadosPerfis::formShow() {
    db::DataSet& perfis = *DmPerfis().CdsPerfis;
    edDescricao->clear();
    IDPerfil = -1;
    if (Operacao == QLatin1String("Novo_Fora") && !perfis.isActive()) perfis.open();
    if (Operacao == QLatin1String("Novo") || Operacao == QLatin1String("Novo_Fora")) {
        setWindowTitle(QStringLiteral("Cadastramento de Novos Perfis de Usuários"));
    } else if (Operacao == QLatin1String("Alterar")) {
        setWindowTitle(QStringLiteral("Alteração de um Perfil de Usuários"));
        IDPerfil = int(perfis.field(QStringLiteral("ID_PERFIL")).asInteger());
        edDescricao->setText(perfis.field(QStringLiteral("DESCRICAO")).asString());
    }
    edDescricao->setFocus();
    lbStatus()->clear();
}

void TfDadosPerfis::InsertPermissaoPerfil(int idPerfil, const QString& codigoModulo,
                                          const QString& modulo) {
    ::InsertPermissaoPerfil(idPerfil, codigoModulo, modulo);
}

void TfDadosPerfis::btnGravarClick() {
    const QString descricao = edDescricao->text();
    if (descricao.trimmed().isEmpty()) {
        ExibeMensagem(
            QStringLiteral("O campo da descrição do perfil de usuários precisa ser preenchido."));
        edDescricao->setFocus();
        return;
    }
    db::DataSet& perfis = *DmPerfis().CdsPerfis;
    const bool novo = Operacao != QLatin1String("Alterar");
    const QString antiga = !novo && perfis.isActive() && !perfis.isEmpty()
                               ? perfis.field(QStringLiteral("DESCRICAO")).asString()
                               : QString();

    db::Query existe(
        QStringLiteral("SELECT descricao FROM perfis WHERE id_perfil <> :id_perfil"
                       " AND descricao = :descricao"));
    existe.bind(QStringLiteral("id_perfil"), novo ? -1 : IDPerfil);
    existe.bind(QStringLiteral("descricao"), descricao);
    existe.exec();
    const bool duplicada = existe.next();
    existe.close();
    if (duplicada) {
        ExibeMensagem(QStringLiteral(
            "Descrição já cadastrada, não pode existir dois perfis com a mesma descrição."));
        edDescricao->setFocus();
        return;
    }

    try {
        db::Transaction t;
        int id = IDPerfil;
        if (novo) {
            id = int(core::RetornaProximoId("perfis", "id_perfil"));
            db::Query::execute(
                QStringLiteral("INSERT INTO perfis (id_perfil, descricao) VALUES (:id_perfil,"
                               " :descricao)"),
                {{QStringLiteral("id_perfil"), id}, {QStringLiteral("descricao"), descricao}});
        } else {
            db::Query::execute(
                QStringLiteral("UPDATE perfis SET descricao = :descricao WHERE id_perfil ="
                               " :id_perfil"),
                {{QStringLiteral("id_perfil"), id}, {QStringLiteral("descricao"), descricao}});
        }
        // The list only mirrors what was written; a failure below reloads it.
        if (perfis.isActive()) {
            const bool registrava = perfis.logChanges();
            perfis.setLogChanges(false);
            if (novo)
                perfis.appendRecord(
                    {{QStringLiteral("ID_PERFIL"), id}, {QStringLiteral("DESCRICAO"), descricao}});
            else
                perfis.editRecord({{QStringLiteral("DESCRICAO"), descricao}});
            perfis.setLogChanges(registrava);
        }
        if (novo) {
            for (const CodigoPermissao& c : CodigosPermissao())
                InsertPermissaoPerfil(id, QString::fromUtf8(c.codigo), QString::fromUtf8(c.modulo));
            GeraLog(QStringLiteral("Novo perfil cadastrado, descrição:") + descricao +
                    QLatin1Char(' '));
        } else if (descricao != antiga) {
            GeraLog(QStringLiteral("Perfil alterado, descrição antiga:") + antiga +
                    QStringLiteral(", nova descrição:") + descricao);
        }
        t.commit();
    } catch (const std::exception& e) {
        if (perfis.isActive()) perfis.refresh();
        ExibeAviso(
            (novo ? QStringLiteral("Não foi possível cadastrar o perfil de usuários. Mensagem:")
                  : QStringLiteral("Não foi possível alterar o perfil de usuários. Mensagem:")) +
            QString::fromUtf8(e.what()));
        return;
    }

    if (novo) {
        mostraStatus(QStringLiteral("Perfil de usuários cadastrado com sucesso."), 2500);
    } else {
        ExibeMensagem(QStringLiteral("Perfil de usuários alterado com sucesso."));
        close();
    }
    edDescricao->clear();
    edDescricao->setFocus();
}

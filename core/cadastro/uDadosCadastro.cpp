#include "core/cadastro/uDadosCadastro.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Identificadores.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"

namespace cadastro {

namespace {

const QString kCodigo = QStringLiteral("CODIGO");

bool ehNovo(ModoEntrada m) {
    return m == ModoEntrada::Novo || m == ModoEntrada::NovoFora;
}

TEditZk* novoEdit(QWidget* dono, const QString& nome, int tamanho, bool caixaAlta) {
    auto* e = new TEditZk(dono);
    e->setObjectName(nome);
    e->setMaxLength(tamanho);
    if (caixaAlta) ForcaCaixaAlta(e);
    return e;
}

}  // namespace

TfDadosCadastro::TfDadosCadastro(const Definicao& definicao, QWidget* parent)
    : ui::FormBase(parent), def_(definicao) {
    setWindowTitle(def_.textos.tituloNovo);
    auto* campos = new QFormLayout;
    if (def_.codigo) {
        edCodigo = novoEdit(this, QStringLiteral("edCodigo"), def_.codigo->tamanho, false);
        edCodigo->setNumero(true);
        edCodigo->setAlignment(Qt::AlignRight);
        edCodigo->setMaximumWidth(120);
        campos->addRow(def_.codigo->rotulo, edCodigo);
        connect(edCodigo, &TEditZk::exited, this, [this] { edCodigoExit(); });
    }
    for (const Campo& c : def_.campos) {
        QString nome = c.coluna.texto().toLower();
        nome[0] = nome[0].toUpper();
        if (c.lista) {
            auto* cb = new ComboCadastro(c.lista->tabela, c.lista->chave, c.lista->exibe,
                                         c.lista->nenhum, this);
            cb->setObjectName(QStringLiteral("cb") + nome);
            cb->aoNovo = c.lista->novo;
            campos->addRow(c.rotulo, cb);
            controles_.push_back(cb);
            continue;
        }
        auto* e = novoEdit(this, QStringLiteral("ed") + nome, c.tamanho, c.caixaAlta);
        if (c.tipo == Campo::Tipo::Inteiro) e->setNumero(true);
        campos->addRow(c.rotulo, e);
        controles_.push_back(e);
        if (!c.perguntaRepetido.isEmpty())
            connect(e, &TEditZk::exited, this, [this, &c, e] { campoExit(c, e); });
    }
    btnGravar = new TBitBtnZk(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lbStatus(), 1);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(campos);
    lay->addStretch();
    lay->addLayout(botoes);
    resize(480, sizeHint().height());

    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

QWidget* TfDadosCadastro::controle(const QString& coluna) const {
    for (size_t i = 0; i < def_.campos.size(); ++i)
        if (def_.campos[i].coluna.texto().compare(coluna, Qt::CaseInsensitive) == 0)
            return controles_[i];
    return coluna.compare(kCodigo, Qt::CaseInsensitive) == 0 ? edCodigo : nullptr;
}

TEditZk* TfDadosCadastro::edit(const QString& coluna) const {
    return qobject_cast<TEditZk*>(controle(coluna));
}

ComboCadastro* TfDadosCadastro::combo(const QString& coluna) const {
    return qobject_cast<ComboCadastro*>(controle(coluna));
}

void TfDadosCadastro::abre(ModoEntrada modoEntrada, qint64 id) {
    modo = modoEntrada;
    Id = id;
    showModal();
}

std::optional<QString> TfDadosCadastro::novoFora(const QString& chave,
                                                 std::function<void(const QString&)> aoGravar) {
    if (!def_.permissoes.novo.isEmpty() && !TemPermissao(def_.permissoes.novo, true))
        return std::nullopt;
    Modulo = chave;
    aoGravarFora_ = std::move(aoGravar);
    ultimoFora_.reset();
    abre(ModoEntrada::NovoFora);
    aoGravarFora_ = nullptr;
    return ultimoFora_;
}

Registro TfDadosCadastro::leCampos() const {
    Registro r;
    if (edCodigo) {
        const QString t = edCodigo->text().trimmed();
        r[kCodigo] = t.isEmpty() ? db::Value() : db::Value(qint64(t.toLongLong()));
    }
    for (size_t i = 0; i < def_.campos.size(); ++i) {
        const Campo& c = def_.campos[i];
        if (auto* cb = qobject_cast<ComboCadastro*>(controles_[i])) {
            r[c.coluna.texto().toUpper()] = cb->keyValue();
            continue;
        }
        const QString texto = static_cast<TEditZk*>(controles_[i])->text();
        db::Value v;
        if (c.tipo == Campo::Tipo::Inteiro) {
            if (!texto.trimmed().isEmpty()) v = qint64(texto.trimmed().toLongLong());
        } else {
            v = texto;  // as typed: leading blanks stay
        }
        r[c.coluna.texto().toUpper()] = v;
    }
    return r;
}

void TfDadosCadastro::preencheCampos(const Registro& r) {
    if (edCodigo) edCodigo->setText(r.value(kCodigo).toString());
    for (size_t i = 0; i < def_.campos.size(); ++i) {
        const Campo& c = def_.campos[i];
        const db::Value v = r.value(c.coluna.texto().toUpper());
        if (auto* cb = qobject_cast<ComboCadastro*>(controles_[i]))
            cb->setCurrentKey(v.isNull() ? c.lista->nenhum : v.toInt());
        else
            static_cast<TEditZk*>(controles_[i])->setText(v.toString());
    }
}

void TfDadosCadastro::LimparCampos() {
    if (edCodigo) edCodigo->clear();
    Registro r;
    if (def_.ganchos.valoresIniciais) def_.ganchos.valoresIniciais(r);
    preencheCampos(r);
}

void TfDadosCadastro::CamposEmReadOnly(bool somenteLeitura) {
    if (edCodigo) edCodigo->setReadOnly(somenteLeitura);
    for (QWidget* w : controles_) {
        if (auto* e = qobject_cast<TEditZk*>(w))
            e->setReadOnly(somenteLeitura);
        else
            w->setEnabled(!somenteLeitura);
    }
}

void TfDadosCadastro::focaPrimeiro() {
    if (edCodigo && (ehNovo(modo) || controles_.empty()))
        edCodigo->setFocus();
    else if (!controles_.empty())
        controles_.front()->setFocus();
}

void TfDadosCadastro::formShow() {
    // Each showing offers the other registers' records as they are now.
    for (QWidget* w : controles_)
        if (auto* cb = qobject_cast<ComboCadastro*>(w)) cb->recarrega();
    LimparCampos();
    antigo_.clear();
    lbStatus()->clear();
    if (ehNovo(modo)) {
        Id = 0;
        if (edCodigo) edCodigo->setText(QString::number(core::RetornaProximoCodigo(def_.tabela)));
        setWindowTitle(def_.textos.tituloNovo);
        btnGravar->setVisible(true);
        CamposEmReadOnly(false);
        focaPrimeiro();
        return;
    }
    db::Query q(QStringLiteral("SELECT * FROM %1 WHERE %2 = :%2")
                    .arg(def_.tabela.texto(), def_.chave.texto()));
    q.bind(def_.chave.texto(), Id);
    q.exec();
    if (!q.next()) {
        ExibeMensagem(def_.textos.naoEncontrado);
        fecharAoMostrar();
        return;
    }
    for (int i = 0; i < q.columnCount(); ++i) antigo_[q.columns()[i].name.toUpper()] = q.value(i);
    q.close();
    preencheCampos(antigo_);
    const bool consulta = modo == ModoEntrada::Consultar;
    setWindowTitle(consulta ? def_.textos.tituloConsultar : def_.textos.tituloAlterar);
    btnGravar->setVisible(!consulta);
    CamposEmReadOnly(consulta);
    if (consulta)
        btnFechar->setFocus();
    else
        focaPrimeiro();
}

void TfDadosCadastro::edCodigoExit() {
    if (modo == ModoEntrada::Consultar || !isVisible()) return;
    const QString texto = edCodigo->text().trimmed();
    if (texto.isEmpty()) return;
    if (!core::VerificaCodigoEmUso(def_.tabela, texto.toLongLong(), def_.chave,
                                   ehNovo(modo) ? -1 : Id))
        return;
    ExibeAviso(def_.codigo->emUso);
    if (modo != ModoEntrada::Alterar || def_.codigo->trocaEmAlterar)
        edCodigo->setText(QString::number(core::RetornaProximoCodigo(def_.tabela)));
    edCodigo->setFocus();
}

void TfDadosCadastro::campoExit(const Campo& campo, TEditZk* e) {
    if (modo == ModoEntrada::Consultar || !isVisible()) return;
    db::Query q(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :valor AND %3 <> :id")
                    .arg(campo.coluna.texto(), def_.tabela.texto(), def_.chave.texto()));
    q.bind(QStringLiteral("valor"), e->text());
    q.bind(QStringLiteral("id"), ehNovo(modo) ? -1 : Id);
    q.exec();
    const bool repetido = q.next();
    q.close();
    if (repetido && PerguntaSimNao(campo.perguntaRepetido) != ui::mrYes) {
        e->clear();
        e->setFocus();
    }
}

bool TfDadosCadastro::valida() {
    if (edCodigo && edCodigo->text().trimmed().isEmpty()) {
        ExibeMensagem(def_.codigo->obrigatorio);
        edCodigo->setFocus();
        return false;
    }
    for (size_t i = 0; i < def_.campos.size(); ++i) {
        const Campo& c = def_.campos[i];
        if (c.obrigatorio.isEmpty()) continue;
        const auto* cb = qobject_cast<ComboCadastro*>(controles_[i]);
        const bool vazio = cb ? cb->keyValue().isNull()
                              : static_cast<TEditZk*>(controles_[i])->text().trimmed().isEmpty();
        if (vazio) {
            ExibeMensagem(c.obrigatorio);
            controles_[i]->setFocus();
            return false;
        }
    }
    return true;
}

void TfDadosCadastro::btnGravarClick() {
    if (modo == ModoEntrada::Consultar || !valida()) return;
    Registro valores = leCampos();
    if (def_.ganchos.valida && !def_.ganchos.valida(valores, modo, Id)) return;
    const bool novo = ehNovo(modo);
    Gravado g;
    try {
        db::Transaction t;
        g = Grava(def_, valores, modo, Id, t.connection());
        const Textos& tx = def_.textos;
        if (novo) {
            GeraLog(Preenche(tx.logNovo, valores));
        } else {
            const QString campo = tx.campoLogAlterado.toUpper();
            const bool mudou = campo.isEmpty() || !(valores.value(campo) == antigo_.value(campo));
            const QString& modelo = mudou ? tx.logAlterado : tx.logAlteradoIgual;
            if (!modelo.isEmpty()) GeraLog(Preenche(modelo, valores, antigo_));
        }
        t.commit();
    } catch (const CodigoRecusado& e) {
        ExibeAviso(QString::fromStdString(e.what()));
        if (edCodigo) edCodigo->setFocus();
        return;
    } catch (const std::exception& e) {
        ExibeAviso(Preenche(novo ? def_.textos.falhaCadastrar : def_.textos.falhaAlterar, valores,
                            antigo_, QString::fromUtf8(e.what())));
        return;
    }

    if (!novo) {
        if (aposGravar) aposGravar(modo, valores);
        ExibeMensagem(def_.textos.alterado);
        close();
        return;
    }
    Id = g.id;
    if (g.codigoDigitado)
        ExibeMensagem(Preenche(def_.textos.cadastradoRenumerado, valores));
    else
        mostraStatus(def_.textos.cadastrado, def_.intervaloStatus);
    if (modo == ModoEntrada::NovoFora) {
        if (def_.codigo && def_.chavesNovoFora.contains(Modulo)) {
            ultimoFora_ = valores.value(kCodigo).toString();
            if (aoGravarFora_) aoGravarFora_(*ultimoFora_);
        }
    } else if (aposGravar) {
        aposGravar(modo, valores);
    }
    LimparCampos();
    Id = 0;
    if (edCodigo) edCodigo->setText(QString::number(core::RetornaProximoCodigo(def_.tabela)));
    focaPrimeiro();
}

}  // namespace cadastro

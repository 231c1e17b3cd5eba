#include "core/cadastro/PainelPeriodo.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/RadioButtonZk.h"

namespace cadastro {

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

TBitBtnZk* botao(QWidget* dono, const QString& nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(nome);
    return b;
}

TEditZk* edit(QWidget* dono, const QString& nome, int tamanho) {
    auto* e = new TEditZk(dono);
    e->setObjectName(nome);
    e->setMaxLength(tamanho);
    return e;
}

TEditZk* editData(QWidget* dono, const QString& nome, int largura) {
    auto* e = edit(dono, nome, 10);
    e->setData(true);
    e->setMaximumWidth(largura);
    return e;
}

TEditZk* editDigitos(QWidget* dono, const QString& nome, int tamanho) {
    auto* e = edit(dono, nome, tamanho);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    return e;
}

QDate dataDe(const TEditZk* e) {
    return QDate::fromString(e->text().trimmed(), kFormatoData);
}

}  // namespace

PainelPeriodo::PainelPeriodo(const Periodo& periodo, QWidget* dono) : QWidget(dono), p_(periodo) {
    auto* topo = new QHBoxLayout(this);
    topo->setContentsMargins(0, 0, 0, 0);

    if (!p_.caixas.empty()) {
        auto* g = new QGroupBox(p_.tituloCaixas, this);
        auto* l = new QVBoxLayout(g);
        for (const Caixa& c : p_.caixas) {
            caixas.push_back(new TCheckBoxZk(c.rotulo, g));
            caixas.back()->setObjectName(c.objeto);
            l->addWidget(caixas.back());
            connect(caixas.back(), &QAbstractButton::clicked, this, &PainelPeriodo::mudou);
        }
        topo->addWidget(g);
    }
    if (!p_.escolhas.empty()) {
        auto* g = new QGroupBox(p_.tituloEscolhas, this);
        auto* l = new QVBoxLayout(g);
        for (const Escolha& e : p_.escolhas) {
            escolhas.push_back(new TRadioButtonZk(e.rotulo, g));
            l->addWidget(escolhas.back());
            connect(escolhas.back(), &QAbstractButton::clicked, this, &PainelPeriodo::mudou);
        }
        topo->addWidget(g);
    }

    auto* filtro = new QGroupBox(QStringLiteral("Filtro"), this);
    const int larguraData = p_.rotulosAoLado ? 110 : 100;
    for (size_t i = 0; i < p_.linhas.size(); ++i) {
        const LinhaPeriodo& lp = p_.linhas[i];
        Linha l{
            .inicial = editData(filtro, QStringLiteral("edDataInicial") + lp.sufixo, larguraData),
            .final = editData(filtro, QStringLiteral("edDataFinal") + lp.sufixo, larguraData),
            .filtrar =
                botao(filtro, QStringLiteral("btnFiltrar") + lp.sufixo, QStringLiteral("Filtrar"))};
        if (lp.codigo) {
            const FiltroCodigo& fc = *lp.codigo;
            l.codigo = editDigitos(filtro, QStringLiteral("edCod") + fc.sufixo, fc.tamanho);
            l.codigo->setFixedWidth(fc.largura);
            l.codigo->installEventFilter(this);
            l.nome = new TEditZk(filtro);
            l.nome->setObjectName(QStringLiteral("edNome") + fc.sufixo);
            l.nome->setReadOnly(true);
            l.nome->setFocusPolicy(Qt::ClickFocus);
            l.busca = botao(filtro, QStringLiteral("btnB") + fc.sufixo, QStringLiteral("..."));
            l.busca->setFixedWidth(28);
            connect(l.codigo, &TEditZk::exited, this, [this, i] { saiDoCodigo(i); });
            connect(l.busca, &QAbstractButton::clicked, this, [this, i] {
                const Linha& l = linhas[i];
                if (const auto c = p_.linhas[i].codigo->busca(window())) l.codigo->setText(*c);
                l.codigo->setFocus();
            });
        }
        connect(l.filtrar, &QAbstractButton::clicked, this, [this, i] { Q_EMIT pedido(int(i)); });
        linhas.push_back(l);
    }
    if (p_.mostrarTodos) {
        mostrarTodos =
            botao(filtro, QStringLiteral("btnMostrarTodos"), QStringLiteral("Mostrar Todos"));
        connect(mostrarTodos, &QAbstractButton::clicked, this, [this] { Q_EMIT pedido(kTodos); });
    }

    if (p_.rotulosAoLado) {
        auto* fl = new QHBoxLayout(filtro);
        for (size_t i = 0; i < linhas.size(); ++i) {
            const Linha& l = linhas[i];
            fl->addWidget(new QLabel(QStringLiteral("Data Inicial"), filtro));
            fl->addWidget(l.inicial);
            fl->addWidget(new QLabel(QStringLiteral("Data Final"), filtro));
            fl->addWidget(l.final);
            if (l.codigo) {
                fl->addWidget(new QLabel(p_.linhas[i].codigo->rotulo, filtro));
                for (QWidget* w : std::initializer_list<QWidget*>{l.codigo, l.nome, l.busca})
                    fl->addWidget(w);
            }
            fl->addWidget(l.filtrar);
        }
        if (mostrarTodos) fl->addWidget(mostrarTodos);
        fl->addStretch();
    } else {
        auto* fl = new QGridLayout(filtro);
        for (size_t i = 0; i < linhas.size(); ++i) {
            const Linha& l = linhas[i];
            const int r = int(i) * 2;
            fl->addWidget(new QLabel(QStringLiteral("Data Inicial"), filtro), r, 0);
            fl->addWidget(new QLabel(QStringLiteral("Data Final"), filtro), r, 1);
            if (p_.linhas[i].codigo)
                fl->addWidget(new QLabel(p_.linhas[i].codigo->rotulo, filtro), r, 2);
            int c = 0;
            for (QWidget* w : std::initializer_list<QWidget*>{l.inicial, l.final, l.codigo, l.nome,
                                                              l.busca, l.filtrar})
                if (w) fl->addWidget(w, r + 1, c++);
            if (i == 0 && mostrarTodos) fl->addWidget(mostrarTodos, r + 1, c);
        }
        if (linhas.size() == 1 && !linhas[0].codigo)
            fl->setColumnStretch(fl->columnCount(), 1);
        else
            fl->setColumnStretch(3, 1);
    }
    topo->addWidget(filtro, 1);

    if (p_.busca) {
        auto* g = new QGroupBox(p_.busca->titulo, this);
        edBusca = editDigitos(g, QStringLiteral("edBuscaCodigo"), p_.busca->tamanho);
        if (p_.busca->tipo != Parametro::Inteiro) edBusca->setValidator(nullptr);
        btnBusca = botao(g, QStringLiteral("btnBCodigo"), QStringLiteral("Buscar"));
        auto* l = new QVBoxLayout(g);
        l->addWidget(new QLabel(p_.busca->rotulo, g));
        l->addWidget(edBusca);
        l->addWidget(btnBusca);
        connect(btnBusca, &QAbstractButton::clicked, this, [this] {
            if (!edBusca->text().trimmed().isEmpty()) Q_EMIT pedido(kBusca);
        });
        connect(edBusca, &QLineEdit::returnPressed, btnBusca, &QAbstractButton::click);
        topo->addWidget(g);
    }
}

bool PainelPeriodo::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5) {
        for (const Linha& l : linhas)
            if (watched == l.codigo) {
                if (l.busca->isEnabled()) l.busca->click();
                return true;
            }
    }
    return QWidget::eventFilter(watched, e);
}

void PainelPeriodo::saiDoCodigo(size_t i) {
    const Linha& l = linhas[i];
    const FiltroCodigo& fc = *p_.linhas[i].codigo;
    l.nome->clear();
    if (l.codigo->text().trimmed().isEmpty()) return;
    l.nome->setText(fc.nome(l.codigo->text().toLongLong()));
    if (l.nome->text().isEmpty() && !fc.naoEncontrado.isEmpty()) {
        ExibeMensagem(fc.naoEncontrado);
        l.codigo->setFocus();
    }
}

void PainelPeriodo::prepara(bool lembrete) {
    const QDate hoje = QDate::currentDate();
    const bool ano = p_.inicio == Periodo::Inicio::Ano;
    const QString inicio =
        (ano ? QDate(hoje.year(), 1, 1) : hoje.addDays(-p_.diasAtras)).toString(kFormatoData);
    const QString fim = (ano ? QDate(hoje.year(), 12, 31) : hoje).toString(kFormatoData);
    for (const Linha& l : linhas) {
        l.inicial->setText(inicio);
        l.final->setText(fim);
        if (l.codigo) l.codigo->clear();
        if (l.nome) l.nome->clear();
    }
    if (edBusca) edBusca->clear();
    for (size_t i = 0; i < caixas.size(); ++i)
        caixas[i]->setChecked(!lembrete || p_.caixas[i].noLembrete);
    if (!escolhas.empty()) escolhas.front()->setChecked(true);
}

std::optional<PainelPeriodo::Condicao> PainelPeriodo::condicao(int pedido) const {
    Condicao c;
    QStringList partes;
    if (pedido == kBusca) {
        bool limpa = false;
        partes << p_.busca->condicao;
        c.parametros.emplace_back(p_.busca->parametro,
                                  ParametroFiltro(p_.busca->tipo, edBusca->text(), limpa));
        if (limpa) edBusca->clear();
    } else {
        if (pedido >= 0) {
            const Linha& l = linhas[size_t(pedido)];
            const QDate inicio = dataDe(l.inicial), fim = dataDe(l.final);
            if (!p_.dataInvalida.isEmpty() && (!inicio.isValid() || !fim.isValid())) {
                ExibeMensagem(p_.dataInvalida);
                return std::nullopt;
            }
            partes << p_.coluna + QStringLiteral(" BETWEEN :data_inicial AND :data_final");
            c.parametros.emplace_back(QStringLiteral("data_inicial"), inicio);
            c.parametros.emplace_back(QStringLiteral("data_final"), fim);
            const auto& fc = p_.linhas[size_t(pedido)].codigo;
            if (fc && !l.codigo->text().trimmed().isEmpty()) {
                partes << fc->condicao;
                c.parametros.emplace_back(fc->parametro, fc->chave(l.codigo->text().toLongLong()));
            }
        }
        if (!caixas.empty()) {
            // An unticked box asks for a letter no row has.
            QStringList nomes;
            for (size_t i = 0; i < caixas.size(); ++i) {
                nomes << QStringLiteral(":caixa%1").arg(i);
                c.parametros.emplace_back(
                    QStringLiteral("caixa%1").arg(i),
                    caixas[i]->isChecked() ? p_.caixas[i].letra : QStringLiteral("Z"));
            }
            partes << p_.colunaCaixas + QStringLiteral(" IN (") + nomes.join(QStringLiteral(", ")) +
                          QLatin1Char(')');
        }
        for (size_t i = 0; i < escolhas.size(); ++i)
            if (escolhas[i]->isChecked() && !p_.escolhas[i].condicao.isEmpty())
                partes << p_.escolhas[i].condicao;
    }
    if (!partes.isEmpty())
        c.sql = QStringLiteral("WHERE ") + partes.join(QStringLiteral(" AND ")) + QLatin1Char(' ');
    return c;
}

}  // namespace cadastro

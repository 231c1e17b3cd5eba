/*
 * Stands in for the program's dialogs so that a test can open its screens and press their buttons
 * with nobody at the keyboard. PercorreMenu opens menu entries one by one; a dialog they raise
 * comes to execModal, which shows it, presses its allowed buttons and is entered again for what
 * those open. The level and the list of forms seen carry over between the nested calls and end the
 * recursion, while the count of opened screens tells PercorreMenu which entries arrived.
 */
#include "tests/telas/Passeio.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>

#include "app/RegistraPrograma.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/Atalhos.h"
#include "platform/ui/FormBase.h"
#include "reports/road/Chaves.h"
#include "shell/MenuPrincipal.h"
#include "shell/RegistroTelas.h"
#include "tests/support/DadosCompletos.h"

namespace test {
namespace {

// A button the walk leaves alone: it writes, deletes, prints, ends the form or the program, or
// reaches outside the test.
bool evita(const QAbstractButton& b) {
    // Looked for anywhere in the lowered caption, so they must be lower case here: "Cancelar
    // venda" becomes "cancelar venda", contains "cancelar" and is left alone.
    static const QStringList palavras = {
        QStringLiteral("fechar"),    QStringLiteral("sair"),      QStringLiteral("excluir"),
        QStringLiteral("cancelar"),  QStringLiteral("estornar"),  QStringLiteral("restaurar"),
        QStringLiteral("backup"),    QStringLiteral("confirmar"), QStringLiteral("gravar"),
        QStringLiteral("salvar"),    QStringLiteral("imprimir"),  QStringLiteral("enviar"),
        QStringLiteral("testar"),    QStringLiteral("conectar"),  QStringLiteral("atualizar"),
        QStringLiteral("zerar"),     QStringLiteral("apagar"),    QStringLiteral("desfazer"),
        QStringLiteral("visualizar")};
    const QString texto = ui::semAtalho(b.text()).toLower();
    for (const QString& p : palavras)
        if (texto.contains(p)) return true;
    return false;
}

// Screens shown but not walked: they connect to, copy or replace the database.
const QSet<QString> kNaoCaminhadas = {
    QStringLiteral("TfConfigBancoDados"), QStringLiteral("TfBackup"),
    QStringLiteral("TfRestauraBackup"), QStringLiteral("TfAtualizacoes")};

}  // namespace

void Passeio::mostraPagina(QDialog& d, QWidget* w) {
    // Climbs from the field to the dialog, turning the page at each stack on the way, so a tab
    // within a tab comes up too.
    for (; w && w != &d; w = w->parentWidget()) {
        auto* pilha = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!pilha) continue;
        // A QTabWidget keeps its pages in an inner stack; going through the tab widget keeps its
        // tab bar in step.
        if (auto* abas = qobject_cast<QTabWidget*>(pilha->parentWidget()))
            abas->setCurrentWidget(w);
        else
            pilha->setCurrentWidget(w);
    }
}

int Passeio::message(ui::MessageKind kind, const QString&, const QString& texto) {
    textos_ << texto;
    return kind == ui::MessageKind::Question ? ui::mrNo : ui::mrOk;
}

int Passeio::execModal(QDialog& d) {
    const auto* form = qobject_cast<ui::FormBase*>(&d);
    const QString classe = QString::fromLatin1(d.metaObject()->className());
    const QString nome = classe + QLatin1Char('/') + d.objectName() +
                         (form ? QLatin1Char('/') + form->Operacao : QString());
    d.setResult(0);
    d.show();
    QApplication::processEvents();
    // A form that closed itself while being shown is not counted, and so PercorreMenu lists its
    // entry as missing.
    if (!d.isVisible()) return d.result();
    if (nivel_ == 0) ++abertas;
    aoMostrar(d, classe);
    // With a depth of 4, forms at levels 0 to 3 are walked; one opened from level 3 is shown and
    // then hidden.
    if (form && !vistas.contains(nome) && nivel_ < profundidade &&
        !kNaoCaminhadas.contains(classe)) {
        // Noted before the presses, so a button that opens the same form in the same mode cannot
        // start its walk again.
        vistas << nome;
        aoPercorrer(d, nome);
        ++nivel_;
        // A press may delete other buttons, whose pointers then turn null. findChildren also
        // reaches into windows parented to this one, hence the window() check.
        QList<QPointer<QAbstractButton>> botoes;
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
            if (b->window() == &d && !evita(*b)) botoes << b;
        for (const QPointer<QAbstractButton>& b : botoes) {
            if (!d.isVisible()) break;
            if (!b || !b->isVisibleTo(&d) || !b->isEnabled()) continue;
            ui::guarded([&] { b->click(); });
            QApplication::processEvents();
        }
        --nivel_;
    }
    if (d.isVisible()) d.hide();
    QApplication::processEvents();
    return d.result();
}

void PercorreMenu(Passeio& p) {
    int tem = 0, percorridas = 0;
    QStringList faltam;
    for (const char* raiz : {"mCadastros", "mMovimentacaoEstoque", "mFaturamento", "mUtilitarios"})
        for (const EntradaMenu& e : EntradasMenu()) {
            if (!sob(e, raiz)) continue;
            if (e.forma != FormaEntrada::Simples && e.forma != FormaEntrada::Manutencao &&
                e.forma != FormaEntrada::CriadaEmVolta)
                continue;
            ++tem;
            SCOPED_TRACE(e.objeto);
            const int antes = p.abertas;
            ui::guarded([&] { AbreTela(QString::fromLatin1(e.objeto), nullptr); });
            if (p.abertas > antes)
                ++percorridas;
            else
                faltam << QString::fromLatin1(e.objeto);
        }
    EXPECT_EQ(percorridas, tem) << "menu entries whose screen the walk never reached: "
                                << faltam.join(QStringLiteral(", ")).toStdString();
}

void TelasTeste::SetUp() {
    RegistroTeste::SetUp();
    programa::RegistraPrograma();
    InsereDadosCompletos();
    // A profile besides the administrator's: without one the permissions screen closes at once.
    db::Query::execute(
        QStringLiteral("INSERT INTO perfis (id_perfil, descricao) VALUES (2, 'BALCÃO')"));
    anterior_ = ui::setDialogs(&passeio_);
}

void TelasTeste::TearDown() {
    // The walk is not owned here, so the earlier seam goes back before the rest is taken down.
    ui::setDialogs(anterior_);
    LimpaRegistroTelas();
    relatorio::LimpaRotinas();
    RegistroTeste::TearDown();
}

bool sob(const EntradaMenu& e, const char* raiz) {
    // Begins at the entry itself and climbs by parent name; an empty or unknown name ends it with
    // false. `pai` must not be null.
    for (const EntradaMenu* x = &e; x;
         x = *x->pai ? EntradaMenuPorNome(QLatin1StringView(x->pai)) : nullptr)
        if (qstrcmp(x->objeto, raiz) == 0) return true;
    return false;
}

}  // namespace test

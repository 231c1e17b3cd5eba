// Every code field of a customer, supplier, seller, product or service the menu's screens and the
// report dialogs lead to is its kind's: its hint carries its keys' lines, a registered code
// committed as leaving commits it shows the record's name in the field beside it, and the moment
// the code is changed that name is gone, before the field is left; F5 opens the kind's list, and
// the row chosen there comes back to the field, whatever caller the form is.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>

#include "core/cadastro/uManutCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/Teclas.h"
#include "registers/CampoCodigo.h"
#include "reports/dialogs/DialogoRelatorio.h"
#include "tests/telas/Passeio.h"

namespace {

// A registered code of each kind in the full data set.
QString codigoDe(const campocodigo::Tipo& t) {
    return &t == &campocodigo::CodigoBarras() ? QStringLiteral("7891234567895")
                                              : QStringLiteral("1");
}

// The object names of code fields: a field so named that names no kind was written by hand.
const QRegularExpression kNomeDeCodigo(QStringLiteral("^edCod(Cli|For|Ven|Pro|Ser|igoBarras)$"));

class Codigos : public test::Passeio {
public:
    QStringList falhas;
    QMap<QString, QStringList> porTipo;  // the kind's title: the fields checked

    void confere(QDialog& d, const QString& nome) {
        for (TEditZk* e : d.findChildren<TEditZk*>()) {
            if (e->window() != &d) continue;
            const QString onde = nome + QLatin1Char('.') + e->objectName();
            const campocodigo::Tipo* t = campocodigo::TipoDe(*e);
            if (!t) {
                // A record's own barcode is no lookup: a code field searches.
                if (kNomeDeCodigo.match(e->objectName()).hasMatch() &&
                    ui::campoTemTecla(*e, Qt::Key_F5))
                    falhas << onde + QStringLiteral(": names no kind");
                continue;
            }
            mostraPagina(d, e);
            if (!e->isVisibleTo(&d) || !e->isEnabled() || e->isReadOnly()) continue;
            confereCampo(*t, *e, onde);
        }
    }

protected:
    void aoPercorrer(QDialog& d, const QString& nome) override { confere(d, nome); }
    // The kind's list opened by F5 from a field: its first row chosen.
    void aoMostrar(QDialog& d, const QString&) override {
        auto* lista = qobject_cast<cadastro::TfManutCadastro*>(&d);
        if (!escolhendo_ || !lista || !lista->btnSelecionar) return;
        escolhendo_ = false;
        abriuLista_ = true;
        lista->btnSelecionar->click();
    }

private:
    void confereCampo(const campocodigo::Tipo& t, TEditZk& e, const QString& onde) {
        auto* nome = qobject_cast<QLineEdit*>(campocodigo::NomeDe(e));
        const QString dica = e.toolTip();
        QStringList faltam;
        for (const QString& linha : ui::dicasDasTeclas(e))
            if (!dica.contains(linha)) faltam << linha;
        if (!faltam.isEmpty() || ui::dicasDasTeclas(e).isEmpty())
            falhas << onde + QStringLiteral(": hint \"") + dica + QStringLiteral("\" lacks ") +
                          faltam.join(QStringLiteral(" / "));
        if (!nome) {
            falhas << onde + QStringLiteral(": no name field");
            return;
        }
        // A box that speaks of them names them.
        for (const QWidget* w : std::initializer_list<const QWidget*>{&e, nome})
            if (zk::nomeCampo(w).isEmpty())
                falhas << onde + QStringLiteral(": ") + w->objectName() +
                              QStringLiteral(" has no name to be told by");
        const QString antes = e.text();
        e.setFocus();
        e.selectAll();
        QTest::keyClicks(&e, codigoDe(t));
        const bool aceito = e.confirma();
        const QString esperado = t.nome(codigoDe(t));
        if (aceito && nome->text() != esperado)
            falhas << onde + QStringLiteral(": code ") + codigoDe(t) + QStringLiteral(" shows \"") +
                          nome->text() + QStringLiteral("\", not \"") + esperado +
                          QStringLiteral("\"");
        if (aceito && !nome->text().isEmpty()) {
            e.end(false);
            QTest::keyClick(&e, Qt::Key_Backspace);
            if (!nome->text().isEmpty())
                falhas << onde + QStringLiteral(": \"") + nome->text() +
                              QStringLiteral("\" stays after the code became ") + e.text();
            porTipo[t.dicaTitulo] << onde;
        } else if (!aceito) {
            // A form may refuse the record here (an inactive one, a document's rule): said, not
            // silently kept.
            if (textos_.isEmpty()) falhas << onde + QStringLiteral(": refused without a word");
        }
        textos_.clear();
        if (t.busca && ui::campoTemTecla(e, Qt::Key_F5)) {
            // A barcode's F5 is its product code's: the product chosen lands in the code.
            TEditZk* destino = &e;
            if (&t == &campocodigo::CodigoBarras())
                if (auto* codigo = e.window()->findChild<TEditZk*>(QStringLiteral("edCodPro")))
                    destino = codigo;
            const QString antesDestino = destino->text();
            destino->clear();
            e.setFocus();
            e.clear();
            escolhendo_ = true;
            abriuLista_ = false;
            QTest::keyClick(&e, Qt::Key_F5);
            escolhendo_ = false;
            if (!abriuLista_)
                falhas << onde + QStringLiteral(": F5 opened no list");
            else if (destino->text().trimmed().isEmpty())
                falhas << onde + QStringLiteral(": the row chosen by F5 did not come back");
            textos_.clear();
            destino->setText(antesDestino);
        }
        e.setText(antes);
    }

    bool escolhendo_ = false;
    bool abriuLista_ = false;
};

class CamposCodigo : public test::TelasTeste {
protected:
    CamposCodigo() : TelasTeste(codigos) {}
    Codigos codigos;
};

}  // namespace

TEST_F(CamposCodigo, EveryCodeFieldOfTheScreensIsItsKindsWithItsNameAndKeys) {
    test::PercorreMenu(codigos);
    // The report dialogs: each member with a code field, shown as the menu shows it.
    for (const dialogos::Declaracao& m : dialogos::Membros()) {
        if (!m.codigo) continue;
        dialogos::TfDialogoRelatorio d(m);
        d.show();
        codigos.confere(d, d.objectName());
    }
    for (const campocodigo::Tipo* t :
         {&campocodigo::Cliente(), &campocodigo::Fornecedor(), &campocodigo::Vendedor(),
          &campocodigo::Produto(), &campocodigo::CodigoBarras(), &campocodigo::Servico()})
        EXPECT_FALSE(codigos.porTipo.value(t->dicaTitulo).isEmpty())
            << "no form checked a field of " << t->dicaTitulo.toStdString();
    EXPECT_EQ(codigos.falhas, QStringList());
    for (auto i = codigos.porTipo.cbegin(); i != codigos.porTipo.cend(); ++i)
        std::cout << i.key().toStdString() << ": " << i.value().join(u' ').toStdString() << '\n';
}

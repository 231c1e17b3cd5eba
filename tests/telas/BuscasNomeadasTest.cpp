// The lists' search boxes, every one the menu's screens lead to: text the database cannot hold is
// refused naming the box, as the clerk reads it beside the box.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/RegistraPrograma.h"
#include "core/controls/EditZk.h"
#include "platform/ui/Application.h"
#include "reports/road/Chaves.h"
#include "shell/MenuPrincipal.h"
#include "shell/RegistroTelas.h"
#include "tests/registers/Registros.h"
#include "tests/support/DadosCompletos.h"
#include "tests/telas/Passeio.h"

namespace {

// Each list walked, each of its text boxes given a character the
// database's character set cannot store.
class Buscas : public test::Passeio {
public:
    QStringList anonimas;
    int caixas = 0;

protected:
    void aoPercorrer(QDialog& d, const QString& nome) override {
        // A list is a form of rows to find: its class says so (an entry form may show rows too).
        const QString classe = QString::fromLatin1(d.metaObject()->className());
        if (!classe.startsWith(u"TfManut") && !classe.startsWith(u"TfConsulta")) return;
        for (TEditZk* e : d.findChildren<TEditZk*>()) {
            if (e->window() != &d || e->isReadOnly() || !e->isEnabled() || e->Numero() ||
                e->Data() || e->echoMode() != QLineEdit::Normal)
                continue;
            ++caixas;
            const QString antes = e->text();
            e->setText(QStringLiteral("中"));
            const QString recusa = e->recusa();
            e->setText(antes);
            if (!recusa.startsWith(QStringLiteral("O campo \"")))
                anonimas << nome + u'.' + e->objectName() + u": " + recusa;
        }
    }
};

class BuscasNomeadas : public test::TelasTeste {
protected:
    BuscasNomeadas() : TelasTeste(buscas) {}
    Buscas buscas;
};

}  // namespace

TEST_F(BuscasNomeadas, EverySearchBoxNamesItselfInItsRefusal) {
    test::PercorreMenu(buscas);
    EXPECT_GT(buscas.caixas, 30);
    EXPECT_EQ(buscas.anonimas, QStringList());
}

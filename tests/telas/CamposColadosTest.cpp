// Every field of the screens the menu leads to, given by a paste (which no key filter sees) a
// minus or a number past its column (a number field) or a character the database cannot store
// (a text field), and left by Tab: refused with words that name the field, the text kept as
// pasted and the focus kept (a minus where the field takes none); a digits-only code refuses the
// paste itself with a hint naming the field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QToolTip>

#include "app/RegistraPrograma.h"
#include "core/Funcoes.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "platform/ui/Application.h"
#include "reports/road/Chaves.h"
#include "shell/MenuPrincipal.h"
#include "shell/RegistroTelas.h"
#include "tests/registers/Registros.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/DadosCompletos.h"
#include "tests/telas/Passeio.h"

namespace {

class Colados : public test::Passeio {
public:
    QStringList falhas;
    QSet<QString> conferidos, textos, aceitamMenos, barrados;

protected:
    void aoPercorrer(QDialog& d, const QString& nome) override {
        const QString classe = QString::fromLatin1(d.metaObject()->className());
        for (TEditZk* e : d.findChildren<TEditZk*>()) {
            if (e->window() != &d || e->Data() || e->isReadOnly() || !e->isEnabled() ||
                e->focusPolicy() == Qt::NoFocus || e->echoMode() != QLineEdit::Normal)
                continue;
            mostraPagina(d, e);
            if (!e->isVisibleTo(&d)) continue;
            const QString chave = classe + QLatin1Char('/') + e->objectName();
            if (!e->Numero()) {
                // A character the database cannot store.
                textos << chave;
                const QString r =
                    cola(d, *e, QStringLiteral("中"),
                         core::MensagemCaractereInvalido(zk::nomeCampo(e), QStringLiteral("中")));
                if (!r.isEmpty())
                    falhas << chave + QStringLiteral(" (") + nome + QStringLiteral(") 中: ") + r;
                continue;
            }
            if (e->AceitaNumeroNegativo()) {
                aceitamMenos << chave;
                continue;
            }
            conferidos << chave;
            // A minus, and a number past what the field's column holds (40 digits pass any).
            const QString maior = zk::maiorNumero(e->Moeda()         ? zk::EstiloNumero::Moeda
                                                  : e->Porcentagem() ? zk::EstiloNumero::Porcentagem
                                                  : e->Codigo()      ? zk::EstiloNumero::Codigo
                                                                     : zk::EstiloNumero::Numero,
                                                  e->CasaDecimal(), e->DigitosInteiros());
            for (const auto& [colado, esperado] :
                 {std::pair{QStringLiteral("-1"), core::MensagemValorNegativo(zk::nomeCampo(e))},
                  {QString(40, u'9'), core::MensagemValorMaximo(zk::nomeCampo(e), maior)}}) {
                const QString r = cola(d, *e, colado, esperado);
                if (!r.isEmpty())
                    falhas << chave + QStringLiteral(" (") + nome + QStringLiteral(") ") +
                                  colado.left(3) + QStringLiteral(": ") + r;
            }
        }
    }

private:
    // What the field did with the pasted text, left by Tab, in words; empty when it refused it
    // with the expected words, naming itself.
    QString cola(QDialog& d, TEditZk& e, const QString& colado, const QString& esperado) {
        test::ativaJanela(d);
        const QString antes = e.text();
        e.setFocus();
        QApplication::processEvents();
        if (QApplication::focusWidget() != &e) return QStringLiteral("não recebe o foco");
        QApplication::clipboard()->setText(colado);
        textos_.clear();
        const QString naEntrada = e.text();
        e.selectAll();
        QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
        // A code takes digits only: neither a minus nor a letter enters it, and it says so.
        const bool barrado = e.validator() && e.text() == naEntrada;
        const QString dica = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        QTest::keyClick(&e, Qt::Key_Tab);
        QApplication::processEvents();
        QString r;
        if (barrado && zk::nomeCampo(&e).isEmpty())
            r = QStringLiteral("barrou sem nomear o campo: \"") + dica + u'"';
        else if (barrado && dica != core::MensagemTextoRecusado(zk::nomeCampo(&e), colado, true))
            r = QStringLiteral("barrou com a dica \"") + dica + u'"';
        else if (barrado)
            barrados << d.metaObject()->className() + QLatin1Char('/') + e.objectName();
        else if (zk::nomeCampo(&e).isEmpty())
            r = QStringLiteral("sem nome: ") + textos_.join(u'|') + QStringLiteral(" com \"") +
                e.text() + u'"';
        else if (textos_ != QStringList{esperado})
            r = QStringLiteral("disse ") + textos_.join(u'|') + QStringLiteral(" com \"") +
                e.text() + u'"';
        else if (QApplication::focusWidget() != &e || e.text() != colado)
            r = QStringLiteral("não ficou como colado, com o foco");
        // Back as it was, for the walk's next steps.
        e.setText(antes);
        e.clearFocus();
        QApplication::processEvents();
        return r;
    }
};

class CamposColados : public test::TelasTeste {
protected:
    CamposColados() : TelasTeste(colados) {}
    Colados colados;
};

}  // namespace

TEST_F(CamposColados, EveryFieldRefusesWhatItCannotHoldNamingItself) {
    test::PercorreMenu(colados);
    EXPECT_EQ(colados.falhas, QStringList());
    // The walk reaches the registers' and documents' amounts, not only a few screens.
    EXPECT_GT(colados.conferidos.size(), 100) << colados.conferidos.size();
    EXPECT_GT(colados.textos.size(), 100) << colados.textos.size();
    // ... and the digits-only codes, whose refused paste is told, of lists and registers alike.
    EXPECT_GT(colados.barrados.size(), 40) << colados.barrados.size();
    // Only the fields whose values may be below zero take a minus: a product's minimum stock.
    EXPECT_EQ(colados.aceitamMenos,
              QSet<QString>{QStringLiteral("TfDadosProdutos/edEstoqueMinimo")});
}

// Every field of the screens the menu leads to, given by a paste (which no key filter sees) a
// minus or a number past its column (a number field) or a character the database cannot store
// (a text field), then, from the field, each function key, Enter and each button's Alt+letter
// pressed, and last left by Tab: each refused with words that name the field, the text kept as
// pasted, the focus kept, no button pressed and nothing written (a minus where the field takes
// none); a digits-only code refuses the paste itself with a hint naming the field.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QTest>
#include <QToolTip>

#include "app/RegistraPrograma.h"
#include "core/Funcoes.h"
#include "core/ambiente/OrdemServico.h"
#include "core/ambiente/Vendas.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/Atalhos.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/Teclas.h"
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
        preparaTeclas(d);
        const qint64 escritasAntes = escritas();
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
        for (const QMetaObject::Connection& c : std::as_const(ligacoes_)) QObject::disconnect(c);
        ligacoes_.clear();
        if (escritas() != escritasAntes)
            falhas << classe + QStringLiteral(" (") + nome +
                          QStringLiteral("): a tecla de um campo recusado gravou no banco");
    }

private:
    struct Tecla {
        int tecla;
        Qt::KeyboardModifiers mod;
    };
    QList<Tecla> teclas_;
    QList<QMetaObject::Connection> ligacoes_;
    QStringList pressionados_;

    // The keys that act on the form from a field, and a watch on each of its buttons.
    void preparaTeclas(QDialog& d) {
        teclas_.clear();
        pressionados_.clear();
        for (int f = Qt::Key_F1; f <= Qt::Key_F12; ++f) teclas_ << Tecla{f, Qt::NoModifier};
        teclas_ << Tecla{Qt::Key_Return, Qt::NoModifier}
                << Tecla{Qt::Key_Enter, Qt::KeypadModifier};
        const auto* form = qobject_cast<ui::FormBase*>(&d);
        const QAbstractButton* fechar = form ? form->buttonForKey(Qt::Key_Escape) : nullptr;
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
            if (b->window() != &d) continue;
            ligacoes_ << QObject::connect(b, &QAbstractButton::pressed, [this, b] {
                pressionados_ << ui::semAtalho(b->text()) + u'/' + b->objectName();
            });
            const QChar letra = ui::letraAtalho(b->text());
            // Closing with Alt+F keeps nothing, as Esc; a button not shown takes no key.
            if (letra.isNull() || b == fechar || !b->isVisibleTo(&d) || !b->isEnabled()) continue;
            teclas_ << Tecla{QKeySequence::fromString(letra)[0].key(), Qt::AltModifier};
        }
    }

    // What this connection has written to the database so far.
    static qint64 escritas() {
        return db::Query(
                   QStringLiteral(
                       "SELECT COALESCE(SUM(r.MON$RECORD_INSERTS + r.MON$RECORD_UPDATES + "
                       "r.MON$RECORD_DELETES), 0) FROM MON$ATTACHMENTS a JOIN MON$RECORD_STATS "
                       "r ON r.MON$STAT_ID = a.MON$STAT_ID WHERE a.MON$ATTACHMENT_ID = "
                       "CURRENT_CONNECTION"))
            .scalar()
            .toInt();
    }

    // Each key pressed from the field holding `colado`: what went otherwise than the refusal
    // `esperado`, the field as pasted with the focus and no button pressed.
    QString teclas(TEditZk& e, const QString& colado, const QString& esperado) {
        QStringList r;
        for (const Tecla& t : std::as_const(teclas_)) {
            // A field's own key (its search, a new record) replaces what it holds: it takes the
            // field as it stands and acts on no form.
            if (t.mod == Qt::NoModifier && ui::campoTemTecla(e, t.tecla)) continue;
            textos_.clear();
            pressionados_.clear();
            QTest::keyClick(&e, Qt::Key(t.tecla), t.mod);
            QApplication::processEvents();
            QString errado;
            if (textos_ != QStringList{esperado})
                errado = QStringLiteral("disse ") + textos_.join(u'|');
            else if (!pressionados_.isEmpty())
                errado = QStringLiteral("pressionou ") + pressionados_.join(u'|');
            else if (QApplication::focusWidget() != &e || e.text() != colado)
                errado = QStringLiteral("não ficou como colado, com o foco");
            if (errado.isEmpty()) continue;
            r << QKeySequence(t.mod | t.tecla).toString() + QStringLiteral(": ") + errado;
            // As pasted again, for the next key.
            test::ativaJanela(*e.window());
            e.setFocus();
            e.setText(colado);
        }
        return r.join(QStringLiteral("; "));
    }

    // What the field did with the pasted text, at each key and left by Tab, in words; empty when
    // it refused it with the expected words, naming itself.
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
        // From the field, before it is ever left: each key that would act on the form.
        const QString nasTeclas = barrado ? QString() : teclas(e, colado, esperado);
        textos_.clear();
        QTest::keyClick(&e, Qt::Key_Tab);
        QApplication::processEvents();
        QString r;
        if (barrado && zk::nomeCampo(&e).isEmpty())
            r = QStringLiteral("barrou sem nomear o campo: \"") + dica + u'"';
        else if (barrado && dica != core::MensagemTextoRecusado(zk::nomeCampo(&e), colado, true))
            r = QStringLiteral("barrou com a dica \"") + dica + u'"';
        else if (barrado)
            barrados << d.metaObject()->className() + QLatin1Char('/') + e.objectName();
        else if (!nasTeclas.isEmpty())
            r = nasTeclas;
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
    void SetUp() override {
        TelasTeste::SetUp();
        // Every document line dialog's price typed, as the shops that let it be.
        AmbVendas().AMB_Vendas_AlterarPreco = true;
        AmbOrdemServico().AMB_OrdemServico_AlterarPrecoProduto = true;
        AmbOrdemServico().AMB_OrdemServico_AlterarPrecoServico = true;
    }
    Colados colados;
};

}  // namespace

TEST_F(CamposColados, EveryFieldRefusesWhatItCannotHoldNamingItself) {
    test::PercorreMenu(colados);
    EXPECT_EQ(colados.falhas, QStringList());
    // The walk reaches the registers' and documents' amounts, not only a few screens.
    EXPECT_GT(colados.conferidos.size(), 100) << colados.conferidos.size();
    EXPECT_GT(colados.textos.size(), 100) << colados.textos.size();
    // ... among them the price of each document kind's line, where F2 includes it.
    for (const char* campo :
         {"TfDadosVendas/edValorUnitario", "TfDadosVendasConsignadas/edValorUnitario",
          "TfDadosOrcamentosVendas/edValorUnitario", "TfDadosPedidosCompras/edValorUnitario",
          "TfProdutosOrdemServicos/edValorUnitario", "TfServicosOrdemServicos/edValorUnitario",
          "TfProdutosOrcamentoOs/edValorUnitario", "TfServicosOrcamentoOS/edValorUnitario"})
        EXPECT_TRUE(colados.conferidos.contains(QLatin1String(campo))) << campo;
    // ... and the digits-only codes, whose refused paste is told, of lists and registers alike.
    EXPECT_GT(colados.barrados.size(), 40) << colados.barrados.size();
    // Only the fields whose values may be below zero take a minus: a product's minimum stock.
    EXPECT_EQ(colados.aceitamMenos,
              QSet<QString>{QStringLiteral("TfDadosProdutos/edEstoqueMinimo")});
}

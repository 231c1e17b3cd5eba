/*
 * Edits one fixed note, a text kept in a single column of a settings table, in a form shared by
 * several screens. Each derived class supplies through nota() a constant entry with the title,
 * table, column, log line and messages, and the base class does the rest. Showing the form loads
 * the column into the memo; saving writes it back in upper case together with a log line, then
 * reports the outcome. The entry is looked up anew on showing and on saving, so it must stay the
 * same between the two.
 */
#include "settings/uAlteraObservacaoFixa.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/MemoZk.h"
#include "core/usuarios/Log.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Application.h"

using configuracoes::Nota;

namespace {

// Picked by position in TfAlteraObservacaoFixaOrdensServicos::nota(), so the order matters: 0 is
// the general note, 1 the "_a" column, 2 the "_f" column. The three differ in title and column
// only.
const Nota notasOrdensServicos[] = {
    {"Observação Fixa das Ordens de Serviços", "configuracoes_ordens_servicos", "observacao_fixa",
     "Alterou as observações fixa de ordens de serviços.",
     "Observação fixa das ordens de serviços gravada com sucesso.",
     "Não foi possível gravar a observação fixa.", false},
    {"Observação Fixa das Ordens de Serviços em Aberto", "configuracoes_ordens_servicos",
     "observacao_fixa_a", "Alterou as observações fixa de ordens de serviços.",
     "Observação fixa das ordens de serviços gravada com sucesso.",
     "Não foi possível gravar a observação fixa.", false},
    {"Observação Fixa das Ordens de Serviços Finalizadas", "configuracoes_ordens_servicos",
     "observacao_fixa_f", "Alterou as observações fixa de ordens de serviços.",
     "Observação fixa das ordens de serviços gravada com sucesso.",
     "Não foi possível gravar a observação fixa.", false},
};

// The last value makes gravar() add the error's cause to the failure message. It goes with the
// wording: a text ending in "Mensagem de erro:" needs true, or the sentence would stop at the
// colon.
const Nota notaOrcamentoOS = {
    "Observação FIXA dos Orçamentos de Ordens de Serviços",
    "configuracoes_orcamentos_os",
    "observacao_fixa",
    "Alterou as observações fixa dos orçamentos de ordens de serviços.",
    "Observação fixa dos orçamentos de ordens de serviços gravada com sucesso.",
    "Não foi possível gravar as observações fixas do orçamento de ordens de serviços. Mensagem de "
    "erro:",
    true};

// With false the user sees the failure sentence alone, so it ends as a complete one.
const Nota notaVendas = {"Altera a Observação Fixa das Vendas",
                         "configuracoes_vendas",
                         "observacao_fixa",
                         "Alterou as observações fixa de vendas.",
                         "Observação fixa das vendas gravada com sucesso.",
                         "Não foi possível gravar a observação fixa.",
                         false};

// These two ran outside a transaction with no message of their own; they now save like the
// others and say why a save failed.
const Nota notaOrcamentoVenda = {"Observação FIXA dos Orçamentos de  Vendas",
                                 "configuracoes_orcamentos_vendas",
                                 "observacao_fixa",
                                 "Alterou as observações fixa dos orçamentos de vendas.",
                                 "Observação fixa dos orçamentos de vendas gravada com sucesso.",
                                 "Não foi possível gravar a observação fixa. Mensagem de erro:",
                                 true};

const Nota notaVendasConsignadas = {"Altera a Observação Fixa das Vendas Consignadas",
                                    "configuracoes_vendas_consignada",
                                    "observacao_fixa",
                                    "Alterou as observações fixa de vendas consignadas.",
                                    "Observação fixa das vendas consignadas gravada com sucesso.",
                                    "Não foi possível gravar a observação fixa. Mensagem de erro:",
                                    true};

}  // namespace

// The title is not set here: nota() belongs to the derived class, which is not yet constructed
// while this constructor runs, so formShow() sets it.
TfAlteraObservacaoFixa::TfAlteraObservacaoFixa(const char* nomeForm, QWidget* parent)
    : ui::FormBase(parent) {
    setObjectName(QLatin1StringView(nomeForm));
    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    // Routes the memo's key presses through eventFilter() below, which turns typed letters into
    // capitals.
    edObservacoes->installEventFilter(this);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(edObservacoes);
    // Fills in btnGravar and btnFechar by reference, and the lambda ties the save button to
    // gravar().
    lay->addLayout(
        configuracoes::BotoesGravarFechar(this, btnGravar, btnFechar, [this] { gravar(); }));
    resize(620, 360);
}

// Replaces a typed lower-case letter with its capital: "ç" arrives, "Ç" is inserted, and returning
// true keeps the memo from typing the "ç" as well.
bool TfAlteraObservacaoFixa::eventFilter(QObject* alvo, QEvent* e) {
    if (alvo == edObservacoes && e->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(e);
        const QString texto = tecla->text();
        // Only text that upper-casing would change is taken over. Digits, capitals and keys
        // without text, such as the arrows, go on to the memo's normal handling.
        if (!texto.isEmpty() && texto != texto.toUpper() && texto.at(0).isPrint()) {
            // Inserting at the cursor replaces a selection, just as ordinary typing does.
            edObservacoes->insertPlainText(texto.toUpper());
            return true;
        }
    }
    return ui::FormBase::eventFilter(alvo, e);
}

// Runs on showing, so the note is read afresh from the database and replaces whatever the memo
// held.
void TfAlteraObservacaoFixa::formShow() {
    const Nota& n = nota();
    setWindowTitle(QString::fromUtf8(n.titulo));
    // Table and column names cannot be bound as parameters, so they are joined into the SQL from
    // the constant entries. Without a WHERE, the first row returned is the one shown.
    db::Query q(QStringLiteral("SELECT ") + n.coluna.texto() + QStringLiteral(" FROM ") +
                n.tabela.texto());
    q.exec();
    // A table without rows gives an empty memo.
    edObservacoes->setPlainText(q.next() ? q.value(0).toString() : QString());
    q.close();
    edObservacoes->setFocus();
}

// Leaves the form open after success and failure alike, so after an error the typed text is still
// there for another try.
void TfAlteraObservacaoFixa::gravar() {
    const Nota& n = nota();
    try {
        db::transact(db::Connection::instance(), [&] {
            // The parameter takes the column's own name, giving for sales "UPDATE
            // configuracoes_vendas SET observacao_fixa = :observacao_fixa". The bind below must
            // use that same name.
            db::Query q(QStringLiteral("UPDATE ") + n.tabela.texto() + QStringLiteral(" SET ") +
                        n.coluna.texto() + QStringLiteral(" = :") + n.coluna.texto());
            // Pasted text is upper-cased too.
            q.bind(n.coluna.texto(), edObservacoes->toPlainText().toUpper());
            q.exec();
            // Sits inside the transaction body after the UPDATE, so an UPDATE that throws never
            // reaches the log line.
            GeraLog(QString::fromUtf8(n.log));
        });
    } catch (const std::exception& e) {
        const QString falha = QString::fromUtf8(n.falha);
        // The exception is passed on here whatever falhaComErro says; the flag decides only what
        // the user reads.
        core::RegistraFalha(lcSistema(), falha, e);
        ExibeMensagem(n.falhaComErro ? core::Frases({falha, core::CausaFalha(e)}) : falha);
        return;
    }
    ExibeMensagem(QString::fromUtf8(n.sucesso));
}

TfAlteraObservacaoFixaOrdensServicos::TfAlteraObservacaoFixaOrdensServicos(QWidget* parent)
    : TfAlteraObservacaoFixa("fAlteraObservacaoFixaOrdensServicos", parent) {}

// Any value of campo other than the two tested, an empty one included, selects the general note.
// As gravar() asks again, changing campo while the form is open would save the text into another
// column.
const Nota& TfAlteraObservacaoFixaOrdensServicos::nota() const {
    if (campo == u"ObservacaoFixaA") return notasOrdensServicos[1];
    if (campo == u"ObservacaoFixaF") return notasOrdensServicos[2];
    return notasOrdensServicos[0];
}

// Defines the constructor and nota() of a form that has a single entry. The entry must have static
// lifetime, because nota() returns a reference to it.
#define NOTA_FIXA(Classe, nomeForm, n)                                            \
    Classe::Classe(QWidget* parent) : TfAlteraObservacaoFixa(nomeForm, parent) {} \
    const Nota& Classe::nota() const {                                            \
        return n;                                                                 \
    }

// These expand to complete definitions, hence no semicolon after them. A further note form needs
// its class declared in the header, an entry above and a line here.
NOTA_FIXA(TfAlteraObservacaoFixaOrcamentoOS, "fAlteraObservacaoFixaOrcamentoOS", notaOrcamentoOS)
NOTA_FIXA(TfAlteraObservacaoFixaVendas, "fAlteraObservacaoFixaVendas", notaVendas)
NOTA_FIXA(TfAlteraObservacaoFixaOrcamentoVenda, "fAlteraObservacaoFixaOrcamentoVenda",
          notaOrcamentoVenda)
NOTA_FIXA(TfAlteraObservacaoFixaVendasConsignadas, "fAlteraObservacaoFixaVendasConsignadas",
          notaVendasConsignadas)

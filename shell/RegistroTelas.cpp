/*
 * Keeps three tables for the whole process: screens by menu entry, report dialogs by class name
 * and routines by name. The Registra functions fill them and the Abre functions read them. Screens
 * are looked up through the menu table, so an object name and its permission code reach the same
 * record, and the entry's shape decides how it opens. Kept dialogs sit in a QPointer, which turns
 * null when their parent window deletes them, so the next opening creates them again.
 */
#include "shell/RegistroTelas.h"

#include <QHash>
#include <QPointer>
#include <memory>
#include <stdexcept>

#include "core/RelatoriosCabecalho.h"
#include "platform/report/Present.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuPrincipal.h"

namespace {

struct Registro {
    FabricaTela cria;
    DefineOperacaoTela defineOperacao;
    QPointer<QDialog> tela;  // kept once created; gone with its parent window
};

QHash<QString, Registro>& registros() {
    static QHash<QString, Registro> r;
    return r;
}

// Accepts just the three shapes that open a screen of their own; submenus, main window routines
// and reports give nullptr, as an unknown name does.
const EntradaMenu* entradaComTela(const QString& entrada) {
    const EntradaMenu* e = EntradaMenuPorNome(entrada);
    if (!e) return nullptr;
    switch (e->forma) {
        case FormaEntrada::Simples:
        case FormaEntrada::Manutencao:
        case FormaEntrada::CriadaEmVolta: return e;
        default: return nullptr;
    }
}

struct Dialogo {
    DialogoRelatorio d;
    QPointer<QDialog> tela;
};

QHash<QString, Dialogo>& dialogos() {
    static QHash<QString, Dialogo> d;
    return d;
}

QHash<QString, std::function<void()>>& rotinasMenu() {
    static QHash<QString, std::function<void()>> r;
    return r;
}

// The pointer leads into the hash, and an insertion may move its nodes: do not hold it across a
// registration.
Registro* registro(const QString& entrada) {
    const EntradaMenu* e = entradaComTela(entrada);
    if (!e) return nullptr;
    auto it = registros().find(QLatin1StringView(e->objeto));
    return it == registros().end() ? nullptr : &*it;
}

}  // namespace

void RegistraTela(const QString& entrada, FabricaTela cria, DefineOperacaoTela defineOperacao) {
    const EntradaMenu* e = entradaComTela(entrada);
    // An empty factory is refused here, so AbreTela can call `cria` without testing it.
    if (!e || !cria)
        throw std::logic_error("menu entry without a screen: " + entrada.toStdString());
    registros().insert(QLatin1StringView(e->objeto),
                       Registro{std::move(cria), std::move(defineOperacao), {}});
}

bool TelaRegistrada(const QString& entrada) {
    return registro(entrada) != nullptr;
}

bool AbreTela(const QString& entrada, QWidget* pai) {
    Registro* r = registro(entrada);
    if (!r) return false;
    const FormaEntrada forma = EntradaMenuPorNome(entrada)->forma;
    if (forma == FormaEntrada::CriadaEmVolta) {
        // The screen is destroyed when this block ends, even by an exception. The record's `tela`
        // is never set for this shape, so TelaCriada keeps giving nullptr.
        std::unique_ptr<QDialog> tela(r->cria(pai));
        ui::execModal(*tela);
        return true;
    }
    if (!r->tela) r->tela = r->cria(pai);
    QDialog& tela = *r->tela;
    // A list left as a picker by another module comes back with its maintenance buttons.
    if (forma == FormaEntrada::Manutencao && r->defineOperacao)
        r->defineOperacao(tela, QStringLiteral("Manutencao"));
    ui::execModal(tela);
    return true;
}

QDialog* TelaCriada(const QString& entrada) {
    Registro* r = registro(entrada);
    return r ? r->tela.data() : nullptr;
}

QStringList EntradasSemTela() {
    QStringList faltam;
    for (const EntradaMenu& e : EntradasMenu())
        if (entradaComTela(QLatin1StringView(e.objeto)) &&
            !registros().contains(QLatin1StringView(e.objeto)))
            faltam << QLatin1StringView(e.objeto);
    return faltam;
}

void LimpaRegistroTelas() {
    // A QPointer does not own its dialog, so clearing the table alone would leave the dialogs
    // alive; deleting a null one does nothing.
    for (Registro& r : registros()) delete r.tela.data();
    registros().clear();
    for (Dialogo& d : dialogos()) delete d.tela.data();
    dialogos().clear();
    LimpaFormulariosTransitorios();
    rotinasMenu().clear();
}

void RegistraDialogoRelatorio(const QString& classe, DialogoRelatorio d) {
    dialogos().insert(classe, Dialogo{std::move(d), {}});
}

void RegistraRotinaMenu(const QString& rotina, std::function<void()> executa) {
    rotinasMenu().insert(rotina, std::move(executa));
}

bool RelatorioDisponivel(const EntradaMenu& e) {
    // An entry that names no create routine skips this test. Further down, a dialog without a
    // `disponivel` function counts as available for whatever key it is given.
    if (*e.cria && !FormularioTransitorioRegistrado(QLatin1StringView(e.cria))) return false;
    const QString tela = QLatin1StringView(e.tela);
    switch (e.forma) {
        case FormaEntrada::Relatorio: {
            const auto d = dialogos().constFind(tela);
            return d != dialogos().constEnd() &&
                   (!d->d.disponivel || d->d.disponivel(QLatin1StringView(e.chave)));
        }
        case FormaEntrada::RelatorioDireto:
        case FormaEntrada::NoLugar: return rotinasMenu().contains(tela);
        default: return false;
    }
}

bool AbreRelatorio(const EntradaMenu& e, QWidget* pai) {
    if (!RelatorioDisponivel(e)) return false;
    // A report whose layout has no title of its own is known by the entry's caption: its
    // exported files are named after it, never after the layout.
    const report::RunTitle titulo(QString::fromUtf8(e.texto));
    // The form and its module are new every time, and freed however the entry ends.
    struct Libera {
        const char* rotina;
        ~Libera() {
            if (*rotina) LiberaFormularioTransitorio(QLatin1StringView(rotina));
        }
    };
    if (*e.cria) CriaFormularioTransitorio(QLatin1StringView(e.cria));
    // Made after the create call, so nothing is released if creating throws. It is destroyed
    // before `titulo`, so the title still holds while the form is freed.
    Libera libera{e.libera};
    const QString tela = QLatin1StringView(e.tela);
    if (e.forma != FormaEntrada::Relatorio) {
        // Runs a copy, which stays alive even if the routine changes the table while it runs.
        const std::function<void()> rotina = rotinasMenu().value(tela);
        rotina();
        return true;
    }
    // RelatorioDisponivel has already found this class, so the [] here does not insert an empty
    // record.
    Dialogo& d = dialogos()[tela];
    if (!d.tela) d.tela = d.d.cria(pai);
    // Each entry writes its own key: the dialog keeps the last one between showings.
    d.d.defineChave(*d.tela, QLatin1StringView(e.chave));
    ui::execModal(*d.tela);
    return true;
}

QDialog* DialogoRelatorioCriado(const QString& classe) {
    const auto d = dialogos().constFind(classe);
    return d == dialogos().constEnd() ? nullptr : d->tela.data();
}

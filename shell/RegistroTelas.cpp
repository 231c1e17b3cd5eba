#include "shell/RegistroTelas.h"

#include <QHash>
#include <QPointer>
#include <memory>
#include <stdexcept>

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

const EntradaMenu* entradaComTela(const QString& entrada) {
    const EntradaMenu* e = EntradaMenuPorNome(entrada);
    if (!e || e->forma == FormaEntrada::Submenu || e->forma == FormaEntrada::Janela) return nullptr;
    return e;
}

Registro* registro(const QString& entrada) {
    const EntradaMenu* e = entradaComTela(entrada);
    if (!e) return nullptr;
    auto it = registros().find(QLatin1StringView(e->objeto));
    return it == registros().end() ? nullptr : &*it;
}

}  // namespace

void RegistraTela(const QString& entrada, FabricaTela cria, DefineOperacaoTela defineOperacao) {
    const EntradaMenu* e = entradaComTela(entrada);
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
    for (Registro& r : registros()) delete r.tela.data();
    registros().clear();
}

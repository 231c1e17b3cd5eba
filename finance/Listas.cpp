/*
 * Helpers the finance list windows share. Both totals functions run one loop that loads the
 * remaining rows, adds each amount under its status letter and under a grand total, then puts the
 * list back on its row; they differ only in what an empty amount does. The others change the
 * current row unlogged, build the totals group and build the seller filter. No state is kept
 * between calls.
 */
#include "finance/Listas.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include "core/Identificadores.h"
#include "core/cadastro/uManutCadastro.h"
#include "platform/db/DataSet.h"
#include "registers/CampoCodigo.h"

namespace finance {

namespace {

// The sums by status; an empty amount makes its sums nothing when `vazioAcima`, else counts 0.
std::vector<std::optional<db::Currency>> somasPorSituacao(db::DataSet& lista,
                                                          const QStringList& letras,
                                                          const QString& campoValor,
                                                          bool vazioAcima) {
    // The extra last slot sums the rows whatever their status: letters A, C and Q give four sums,
    // t[3] being the whole. They start at zero, so a closed list returns zeros.
    std::vector<std::optional<db::Currency>> t(size_t(letras.size()) + 1, db::Currency());
    if (!lista.isActive()) return t;
    const int atual = lista.recNo();
    lista.fetchAll();
    const int situacao = lista.indexOf(QStringLiteral("SITUACAO"));
    const int valor = lista.indexOf(campoValor);
    // Once emptied a sum stays empty, since amounts are added only to one that still has a value:
    // 10, empty, 5 ends as nothing with `vazioAcima`, else as 15.
    auto soma = [vazioAcima](std::optional<db::Currency>& s, const db::Value& v) {
        if (v.isNull() && vazioAcima)
            s.reset();
        else if (s)
            *s += v.toCurrency();
    };
    for (int r = 0; r < lista.recordCount(); ++r) {
        const db::Value& v = lista.valueAt(r, valor);
        // A status not among the letters gives -1 and counts only in the last sum, which can then
        // exceed the others together.
        const qsizetype i = letras.indexOf(lista.valueAt(r, situacao).toString().trimmed());
        if (i >= 0) soma(t[size_t(i)], v);
        soma(t.back(), v);
    }
    if (atual > 0) lista.setRecNo(atual);
    return t;
}

}  // namespace

std::vector<db::Currency> TotaisPorSituacao(db::DataSet& lista, const QStringList& letras,
                                            const QString& campoValor) {
    std::vector<db::Currency> t;
    // The dereference relies on the `false` passed here, with which no sum is emptied.
    for (const auto& s : somasPorSituacao(lista, letras, campoValor, false)) t.push_back(*s);
    return t;
}

std::vector<std::optional<db::Currency>> TotaisPorSituacaoOuAcima(db::DataSet& lista,
                                                                  const QStringList& letras,
                                                                  const QString& campoValor) {
    return somasPorSituacao(lista, letras, campoValor, true);
}

void MarcaLinha(db::DataSet& lista, const std::vector<std::pair<QString, db::Value>>& valores) {
    const bool registrava = lista.logChanges();
    // Off for this one post only, then back to the value it had, whichever that was.
    lista.setLogChanges(false);
    lista.edit();
    for (const auto& [campo, valor] : valores) lista.setValue(campo, valor);
    lista.post();
    lista.setLogChanges(registrava);
}

std::vector<QLabel*> GrupoTotais(cadastro::TfManutCadastro& lista,
                                 std::initializer_list<std::pair<const char*, const char*>> itens,
                                 bool doisPontos, int espaco) {
    auto* grupo = new QGroupBox(QStringLiteral("Totais"), &lista);
    auto* linha = new QHBoxLayout(grupo);
    std::vector<QLabel*> rotulos;
    for (const auto& [texto, nome] : itens) {
        auto* l = new QLabel(QStringLiteral("R$ 0,00"), grupo);
        l->setObjectName(QLatin1String(nome));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        linha->addWidget(new QLabel(
            QString::fromUtf8(texto) + (doisPontos ? QStringLiteral(":") : QString()), grupo));
        linha->addWidget(l);
        linha->addSpacing(espaco);
        rotulos.push_back(l);
    }
    lista.rodape()->addStretch();
    lista.rodape()->addWidget(grupo);
    return rotulos;
}

cadastro::FiltroCodigo FiltroVendedor(const QString& coluna, const QString& chave) {
    // The user types a code but the column holds keys, so the code is looked up before it is
    // compared.
    return campocodigo::Filtro(
        campocodigo::Vendedor(), QStringLiteral("Vendedor/Funcionário"),
        coluna + QStringLiteral(" = :id_vendedor"), QStringLiteral("id_vendedor"),
        [](qint64 c) { return core::RetornaIdPorCodigo("vendedores", "id_vendedor", c); }, chave);
}

}  // namespace finance

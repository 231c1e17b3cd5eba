/*
 * Offers the rows of one table in a drop-down, read by a select built once in the constructor. The
 * text is kept as two pieces, `consulta_` and `ordem_`, so that a WHERE can go between them.
 * Rereading is closing and reopening the data set, and the F7 path does the same before it settles
 * the choice.
 */
#include "core/cadastro/ComboCadastro.h"

#include "platform/db/DataSet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Teclas.h"

namespace cadastro {

ComboCadastro::ComboCadastro(core::NomeSql tabela, core::NomeSql chave, core::NomeSql exibe,
                             std::optional<qint64> chaveNenhum, QWidget* parent)
    : ui::LookupCombo(parent),
      linhas_(new db::DataSet(this)),
      foco_(this, {QPalette::Base, QPalette::Button}, QColor(zk::clInfoBk), QColor(zk::clWindow)) {
    setFixedHeight(zk::AlturaPadrao);
    setFont(zk::fonteZk(QStringLiteral("Arial"), 9, true));
    foco_.aoEntrar = [this] { Q_EMIT entered(); };
    foco_.aoSair = [this] { Q_EMIT exited(); };
    consulta_ =
        QStringLiteral("SELECT %1, %2 FROM %3").arg(chave.texto(), exibe.texto(), tabela.texto());
    ordem_ = QStringLiteral(" ORDER BY ") + exibe.texto();
    linhas_->setCommandText(consulta_ + ordem_);
    if (chaveNenhum) setEmptyEntry(true, *chaveNenhum);
    setDataSet(linhas_, chave.texto().toUpper(), exibe.texto().toUpper());
    ui::teclaDoCampo(*this, Qt::Key_F7, [this] { ui::guarded([this] { novo(); }); });
}

void ComboCadastro::recarrega() {
    linhas_->close();
    linhas_->open();
}

// Starts again from `consulta_`, so a second filter replaces the first. The WHERE stays in the
// command text, so later rereads by recarrega() and novo() keep it.
void ComboCadastro::filtraPor(core::NomeSql coluna, qint64 valor) {
    linhas_->close();
    linhas_->setCommandText(consulta_ + QStringLiteral(" WHERE %1 = :filtro").arg(coluna.texto()) +
                            ordem_);
    linhas_->setParam(QStringLiteral("filtro"), valor);
    linhas_->open();
}

void ComboCadastro::novo() {
    if (!aoNovo || !isEnabled()) return;
    QVariantList antes;
    for (int i = 0; i < count(); ++i) antes.append(itemData(i));
    aoNovo();
    recarrega();
    setCurrentIndex(0);
    if (!escolheNovo) return;
    // A key missing from `antes` is new: 0, 3, 5 before and 0, 3, 9, 5 after selects 9. With none
    // new, index 0 stays chosen.
    for (int i = count() - 1; i >= 0; --i)
        if (!antes.contains(itemData(i))) {
            setCurrentIndex(i);
            return;
        }
}

}  // namespace cadastro

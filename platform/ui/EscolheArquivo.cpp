#include "platform/ui/EscolheArquivo.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

#include "platform/ui/Dialogs.h"

namespace ui {

namespace {

// Qt names a folder's type through a translation context its Portuguese file lacks ("Folder"),
// and writes dates in the machine's language: the list shows both as the program does.
class ListaEmPortugues : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        auto* arquivos = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && arquivos && index.isValid()) {
            const QModelIndex origem = mapToSource(index);
            if (index.column() == 2 && arquivos->isDir(origem)) return QStringLiteral("Pasta");
            if (index.column() == 3) {
                const QDateTime quando = arquivos->lastModified(origem);
                if (quando.isValid())
                    return QLocale(QLocale::Portuguese, QLocale::Brazil)
                        .toString(quando, QStringLiteral("dd/MM/yyyy HH:mm"));
            }
        }
        return QIdentityProxyModel::data(index, role);
    }
};

}  // namespace

QString escolheArquivo(QWidget* pai, const PedidoArquivo& pedido) {
    QFileDialog dlg(pai, pedido.titulo, QString(), pedido.filtro);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setProxyModel(new ListaEmPortugues(&dlg));
    dlg.setAcceptMode(pedido.salvar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(pedido.salvar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(pedido.sufixo);
    if (!pedido.nomeInicial.isEmpty()) dlg.selectFile(pedido.nomeInicial);
    if (execModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().front();
}

}  // namespace ui

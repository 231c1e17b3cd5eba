#include "platform/ui/EscolheArquivo.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStyle>
#include <QTreeView>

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

// Qt's own "replace it?" box is neither the program's question nor logged: the program's asks it,
// and "Não" leaves the chooser open for another name, as Qt's did.
class Escolha : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    bool salvar = false;

    void accept() override {
        const QStringList arquivos = selectedFiles();
        if (salvar && !arquivos.isEmpty()) {
            const QFileInfo arquivo(arquivos.front());
            if (arquivo.exists() && !arquivo.isDir() &&
                ask(QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo?")
                        .arg(QDir::toNativeSeparators(arquivo.absoluteFilePath()))) != mrYes)
                return;
        }
        QFileDialog::accept();
    }
};

}  // namespace

QString escolheArquivo(QWidget* pai, const PedidoArquivo& pedido) {
    Escolha dlg(pai, pedido.titulo, QString(), pedido.filtro);
    dlg.salvar = pedido.salvar;
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setProxyModel(new ListaEmPortugues(&dlg));
    // Qt sizes the date column for "10/29/81 02:02PM" and then cut a dd/MM/yyyy date in the
    // middle: the date gets its room, from the name's.
    if (auto* lista = dlg.findChild<QTreeView*>()) {
        const QFontMetrics fm = lista->fontMetrics();
        QHeaderView* h = lista->header();
        const int data = fm.horizontalAdvance(QStringLiteral("00/00/0000 00:00")) +
                         2 * lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
        const int falta = data - h->sectionSize(3);
        if (falta > 0) {
            h->resizeSection(
                0, std::max(h->sectionSize(0) - falta, fm.horizontalAdvance(QString(16, u'w'))));
            h->resizeSection(3, data);
        }
    }
    dlg.setAcceptMode(pedido.salvar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(pedido.salvar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(pedido.sufixo);
    if (QFileInfo(pedido.nomeInicial).isDir())
        dlg.setDirectory(pedido.nomeInicial);
    else if (!pedido.nomeInicial.isEmpty())
        dlg.selectFile(pedido.nomeInicial);
    if (execModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().front();
}

}  // namespace ui

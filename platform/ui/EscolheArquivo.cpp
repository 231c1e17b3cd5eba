#include "platform/ui/EscolheArquivo.h"

#include <QFileDialog>

#include "platform/ui/Dialogs.h"

namespace ui {

QString escolheArquivo(QWidget* pai, const PedidoArquivo& pedido) {
    QFileDialog dlg(pai, pedido.titulo, QString(), pedido.filtro);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(pedido.salvar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(pedido.salvar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(pedido.sufixo);
    if (!pedido.nomeInicial.isEmpty()) dlg.selectFile(pedido.nomeInicial);
    if (execModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().front();
}

}  // namespace ui

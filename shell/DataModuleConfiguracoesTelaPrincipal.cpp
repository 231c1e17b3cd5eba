/*
 * Loads and saves the main window's picture settings as one table row. Le turns the row into a
 * ConfiguracoesTelaPrincipal, and Grava turns such a struct into a list of columns that
 * GravaLinhaUnica writes.
 */
#include "shell/DataModuleConfiguracoesTelaPrincipal.h"

#include "core/usuarios/Log.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "shell/LinhaUnica.h"

ConfiguracoesTelaPrincipal TdmConfiguracoesTelaPrincipal::Le() {
    db::Query q(QStringLiteral(
        "SELECT mostrar_imagem, imagem, largura_imagem, altura_imagem, margem_esquerda,"
        " margem_superior FROM configuracoes_tela_principal"));
    q.exec();
    ConfiguracoesTelaPrincipal c;
    if (!q.next()) return c;
    // Only an exact "S" shows the picture; a null or another text counts as no.
    c.mostrarImagem = q.value(0).toString() == u"S";
    c.imagem = q.value(1).toBytes();
    c.largura = int(q.value(2).toInt());
    c.altura = int(q.value(3).toInt());
    c.margemEsquerda = int(q.value(4).toInt());
    c.margemSuperior = int(q.value(5).toInt());
    q.close();
    return c;
}

void TdmConfiguracoesTelaPrincipal::Grava(const ConfiguracoesTelaPrincipal& c) {
    ColunasLinha colunas{{QStringLiteral("mostrar_imagem"),
                          c.mostrarImagem ? QStringLiteral("S") : QStringLiteral("N")}};
    // Columns left out of the list are not handed to GravaLinhaUnica, which is how a hidden
    // picture stays stored.
    if (c.mostrarImagem) {
        colunas.emplace_back(QStringLiteral("imagem"), c.imagem);
        colunas.emplace_back(QStringLiteral("largura_imagem"), c.largura);
        colunas.emplace_back(QStringLiteral("altura_imagem"), c.altura);
        colunas.emplace_back(QStringLiteral("margem_superior"), c.margemSuperior);
        colunas.emplace_back(QStringLiteral("margem_esquerda"), c.margemEsquerda);
    }
    // The row and its log entry share one transaction, so neither is kept without the other.
    db::transact(db::Connection::instance(), [&] {
        GravaLinhaUnica(QStringLiteral("configuracoes_tela_principal"), colunas);
        GeraLog(QStringLiteral("Alterou as configurações de tela principal."));
    });
}

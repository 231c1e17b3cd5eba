#pragma once
#include <QString>
#include <functional>

namespace schema {

// What start-up does after comparing the program's version with the database's.
enum class DecisaoVersao {
    Atual,                  // same version: go on
    Atualizar,              // program newer, this workstation holds the database: upgrade
    ProgramaDesatualizado,  // database newer: offer the update, then end
    OutraEstacao,           // program newer, database held elsewhere: end
    VersaoDesconhecida,     // older version this program does not know: end, database untouched
};

// Decides, showing the messages of the decisions that end the program.
DecisaoVersao DecideVersao(const QString& versaoPrograma, const QString& versaoBanco,
                           bool estacaoGuardaBanco);

// Whether this workstation holds the database: single-workstation mode (the `single` file), or
// a Config.ini database folder without a host, or whose host is this machine.
bool EstacaoGuardaBanco();
// The same test for a Config.ini PATH value ("host:/folder" or "/folder").
bool CaminhoNestaEstacao(const QString& pastaBanco);

// The version check of the main window's first showing: makes sure forced writes are on,
// refuses a database without a version row, decides, upgrades when it may. `checaAtualizacoes`
// offers the program update (the menu's check). False when the program must end at once.
bool ChecaVersaoSistema(const QString& versaoPrograma, bool estacaoGuardaBanco,
                        const std::function<void()>& checaAtualizacoes);

// Shown for a database whose version table has no row.
QString MensagemBancoNaoReconhecido();

}  // namespace schema

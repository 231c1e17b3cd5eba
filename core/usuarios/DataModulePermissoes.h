#pragma once
#include <QObject>
#include <QString>

namespace db {
class DataSet;
}

// The datasets of the permission editor; the check itself lives in core/Permissoes.h.
class TdmPermissoes : public QObject {
    Q_OBJECT
public:
    explicit TdmPermissoes(QObject* parent = nullptr);

    static bool TemPermissao(const QString& codigoModulo, bool mostraMensagem);
    static QString RetornaPermissao(int idPermissaoPerfil, int idPerfil,
                                    const QString& permissaoMD5);

    // The rows of the profile in the parameter id_perfil, by code (two rows of one code by key),
    // with PERMISSAO_SN: "SIM" for a row that holds its granted seal, "NÃO" for any other.
    db::DataSet* CdsPermissoes;
    // Opens CdsPermissoes for the profile with, in code order, a row without key, denied, for
    // each declared code the profile has none of (a database made before the code was declared).
    void AbrePermissoes(qint64 idPerfil);
    // Grants the profile a code it has no row of, in its own transaction; nothing when another
    // workstation gave it one meanwhile. Database errors reach the caller.
    static void ConcedeCodigoSemLinha(int idPerfil, const QString& codigo, const QString& modulo);
    // Writes the row's seal, in the caller's transaction; throws when the row is gone.
    static void SelaPermissao(int idPermissaoPerfil, const QString& selo);
    // Every profile but the administrator, by description.
    db::DataSet* CdsPerfis;
};

// The program's one instance, made on first use and kept for the run.
TdmPermissoes& dmPermissoes();

#pragma once
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;

// Entry of a profile: "Novo" and "Novo_Fora" (from the user entry form) create, "Alterar"
// renames the current profile of DmPerfis().CdsPerfis.
class TfDadosPerfis : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfDadosPerfis(QWidget* parent = nullptr);

    int IDPerfil = -1;  // the profile being changed; -1 otherwise

    TEditZk* edDescricao;
    TBitBtnZk* btnGravar;
    TBitBtnZk* btnFechar;

    void btnGravarClick();
    // One granted row of the code for the profile, in the caller's transaction.
    static void InsertPermissaoPerfil(int idPerfil, const QString& codigoModulo,
                                      const QString& modulo);

protected:
    void formShow() override;
};

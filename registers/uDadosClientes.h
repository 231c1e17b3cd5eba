/*
 * Declares the customer form: the controls added to the definition's fields are public members,
 * and the private methods move them to and from the record and check the input before saving.
 */
#pragma once
#include <QHash>
#include <vector>

#include "core/cadastro/uDadosCadastro.h"

class QTabWidget;
class QLabel;
class TEditZk;
class TMemoZk;
class TComboBoxZk;
class TCheckBoxZk;
class TBitBtnZk;
class TfDadosGruposClientes;
namespace cadastro {
class ComboCadastro;
}

// One customer on six pages: identification and address, billing address, family, employment,
// references, and group, status and credit limit.
class TfDadosClientes : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosClientes(QWidget* parent = nullptr);
    ~TfDadosClientes() override;

    QTabWidget* pcClientes;
    // Null when no edit has that name.
    TEditZk* ed(const QString& nome) const;  // by object name: "edNome", "edLimite" ...
    TCheckBoxZk* cbMesmoEnderecoCobranca;
    cadastro::ComboCadastro* cbGruposClientes;
    TBitBtnZk* btnNGrupo;
    TMemoZk* edObservacoes;
    TComboBoxZk* cbAtivoInativoBloqueado;  // "ATIVO", "INATIVO", "BLOQUEADO"
    TComboBoxZk* cbTemLimiteCredito;       // "SIM", "NÃO"
    QLabel* lbLimite;
    QLabel* lbLimiteDisponivel;
    QLabel* lbMotivoInatividade;
    QLabel* lbMotivoBloqueado;

    void btnNGrupoClick();
    void cbTemLimiteCreditoChange();
    void cbAtivoInativoBloqueadoChange();
    // Takes the billing fields out of the Tab order or puts them back; they can still be clicked
    // and typed in.
    void EnderecoCobrancaReadOnly(bool somenteLeitura);

private:
    void montaPaginas();
    bool confereAntes();
    void leProprios(cadastro::Registro& r) const;
    void preencheProprios(const cadastro::Registro& r);
    void somenteLeitura(bool somenteLeitura);
    void edCPFExit();
    void copiaEnderecoCobranca();
    void vaiPara(int pagina, QWidget* foco);
    void recusa(const QString& texto, int pagina, QWidget* foco);

    // Keyed by object name; holds the definition's edits plus the one for the available credit.
    QHash<QString, TEditZk*> edits_;
    // Created on the first request for a new group, with this form as its parent.
    TfDadosGruposClientes* grupos_ = nullptr;
};

#pragma once
#include <QObject>

// The per-product summaries of the finished sales of a period, with the sales' discounts. The
// form lives only while its report dialog is open: the menu creates it before the dialog and
// frees it after.
class TfRelatoriosResumoProdutosVendidos : public QObject {
    Q_OBJECT
public:
    explicit TfRelatoriosResumoProdutosVendidos(QObject* parent = nullptr);
    ~TfRelatoriosResumoProdutosVendidos() override;
};

extern TfRelatoriosResumoProdutosVendidos* fRelatoriosResumoProdutosVendidos;

// Registers the form with the program's create/free pair (CriaRelatoriosResumoProdutosVendidos,
// LiberaRelatoriosResumoProdutosVendidos) that the menu calls around the dialog.
void RegistraFormularioResumoProdutosVendidos();

// Binds the summaries' routines to their names.
void RegistraResumoProdutosVendidos();

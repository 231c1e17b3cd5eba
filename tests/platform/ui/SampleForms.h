/*
 * Keeps clients and groups in memory and lets two modal forms work on them. The list form shows
 * the client dataset in its grid and opens the entry form from "Novo"; the entry form appends to
 * that same dataset, so a saved client appears in the grid with no reload call here. Both forms
 * hold references only: the data module must be built first and outlive them, and the entry form
 * must outlive the list. The caller sets Operacao on the list before showing it.
 */
#pragma once
// A list and an entry form written the way the program's registers are, to prove the form base,
// the grid and the lookup combo headless. Test code only.
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Teclas.h"

namespace sample {

using T = db::Value::Type;

// The data module: the list and the group lookup, in memory.
struct DmClientes {
    db::DataSet clientes, grupos;
    DmClientes() {
        clientes.addField("ID_CLIENTE", T::Int, "Código");
        clientes.addField("NOME", T::Text, "Nome").size = 40;
        clientes.addField("ID_GRUPO", T::Int).visible = false;
        clientes.addField("LIMITE", T::Currency, "Limite").displayFormat = "%2.2m";
        // Computed from the row's own LIMITE when read: a limit of 150 gives 300.
        clientes.addCalculated("DOBRO", T::Currency, "Dobro", [](const db::RowRef& r) {
            return db::Value(r["LIMITE"].toCurrency() * 2);
        });
        grupos.addField("ID_GRUPO", T::Int);
        grupos.addField("DESCRICAO", T::Text);
        // The fields are declared before this call and rows are appended only after it. The client
        // list starts empty, the groups with keys 1 and 2.
        clientes.createDataSet();
        grupos.createDataSet();
        grupos.appendRecord({{"ID_GRUPO", 1}, {"DESCRICAO", "VAREJO"}});
        grupos.appendRecord({{"ID_GRUPO", 2}, {"DESCRICAO", "ATACADO"}});
    }
};

class TfDadosClientes : public ui::FormBase {
public:
    explicit TfDadosClientes(DmClientes& dm) : dm_(dm) {
        auto* l = new QVBoxLayout(this);
        l->addWidget(edNome = new QLineEdit);
        l->addWidget(cbGrupo = new ui::LookupCombo);
        l->addWidget(btnGravar = new QPushButton);
        // The button is made without a caption because this call supplies it along with the key.
        // F2 then acts as a click, so a disabled button ignores it.
        ui::teclaDoForm(*btnGravar, Qt::Key_F2, QStringLiteral("Gravar"));
        l->addWidget(btnLimpar = new QPushButton);
        ui::teclaDoForm(*btnLimpar, Qt::Key_F4, QStringLiteral("Limpar"));
        l->addWidget(btnFechar = new QPushButton("&Fechar"));
        ui::teclaEsc(*btnFechar);
        l->addWidget(lbStatus());
        // The empty entry has key 0 and yields NULL as its value, so a client saved without a
        // group stores NULL, not 0.
        cbGrupo->setEmptyEntry(true);
        cbGrupo->setDataSet(&dm.grupos, "ID_GRUPO", "DESCRICAO");
        connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
        connect(btnLimpar, &QPushButton::clicked, edNome, &QLineEdit::clear);
        connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    }

    QLineEdit* edNome;
    ui::LookupCombo* cbGrupo;
    QPushButton *btnGravar, *btnLimpar, *btnFechar;
    int statusMs = 2500;

protected:
    // One instance is shown again and again, so each showing drops what the last one left. Key 0
    // selects the empty entry, as no group uses it.
    void formShow() override {
        edNome->clear();
        cbGrupo->setCurrentKey(0);
        edNome->setFocus();
    }

private:
    // A name of blanks only is refused before the dataset is touched; an accepted name is stored
    // as typed, spaces included.
    void btnGravarClick() {
        if (edNome->text().trimmed().isEmpty()) {
            ui::showMessage(ui::MessageKind::Information, "Informação",
                            "O campo do nome precisa ser preenchido.");
            return;
        }
        // The row was written by SQL in the program: the list only mirrors it.
        db::DataSet& c = dm_.clientes;
        // With logging off the new row leaves changeCount() at 0, so it is not taken for a pending
        // change; logging resumes right after.
        c.setLogChanges(false);
        // The count is read before the row is added: the first client gets 1, the next 2.
        c.appendRecord({{"ID_CLIENTE", c.recordCount() + 1},
                        {"NOME", edNome->text()},
                        {"ID_GRUPO", cbGrupo->keyValue()}});
        c.setLogChanges(true);
        mostraStatus("Cliente cadastrado com sucesso.", statusMs);
        // Only the name is emptied; the chosen group stays for the next client.
        edNome->clear();
    }
    DmClientes& dm_;
};

class TfManutClientes : public ui::FormBase {
public:
    TfManutClientes(DmClientes& dm, TfDadosClientes& dados) : dm_(dm), dados_(dados) {
        auto* l = new QVBoxLayout(this);
        l->addWidget(dbgClientes = new ui::DbGrid);
        l->addWidget(btnNovo = new QPushButton("Novo"));
        l->addWidget(btnFechar = new QPushButton("Fechar"));
        ui::teclaEsc(*btnFechar);
        dbgClientes->setDataSet(&dm.clientes);
        connect(btnNovo, &QPushButton::clicked, this, [this] {
            dados_.Operacao = "Novo";
            dados_.showModal();
        });
        connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    }

    ui::DbGrid* dbgClientes;
    QPushButton *btnNovo, *btnFechar;

protected:
    // An Operacao other than these two, such as an empty one, closes the form as it shows and
    // skips the sorting.
    void formShow() override {
        if (Operacao != "Manutencao" && Operacao != "Busca") {
            fecharAoMostrar();
            return;
        }
        dbgClientes->sortByColumn(dbgClientes->columnOf("NOME"), false);
        // Comes after the sort, so the list opens on the first row of the new order.
        dm_.clientes.first();
    }

private:
    DmClientes& dm_;
    TfDadosClientes& dados_;
};

}  // namespace sample

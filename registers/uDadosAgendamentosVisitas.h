#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "core/cadastro/uDadosCadastro.h"

class QTime;
class TBitBtnZk;
class TComboBoxZk;
class TEditZk;
class TMemoZk;

// A typed time ("9:5", "09:05", "9:05:30") as a time; nothing when it is not one.
std::optional<QTime> LeHora(const QString& texto);

// One visit: new, changed (while pending) or viewed.
class TfDadosAgendamentosVisitas : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosAgendamentosVisitas(QWidget* parent = nullptr);

    bool AlterouDB = false;

    TEditZk* const edData;
    TEditZk* const edHora;
    TComboBoxZk* const cbSituacao;
    TEditZk* const edCodVen;
    TEditZk* const edNomeVen;
    TEditZk* const edCodCli;
    TMemoZk* const edObservacoes;
};

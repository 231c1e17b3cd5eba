#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

#include "core/Identificadores.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/cadastro/Obrigatorio.h"
#include "core/controls/EditZk.h"

class QComboBox;
class QGridLayout;
class TMemoZk;
class QWidget;

// What the entry forms of one payable and of one receivable instalment share: their grid of
// captioned fields, their first values, the instalment number typed, a launch number another
// instalment holds, and the lists whose record may have gone since they were read.
namespace entrada {

// A caption over its control in the form's grid, in rows from 0; several controls stand side by
// side in the cell, the first one taking what room is left.
struct Celula {
    int linha, coluna;
    const char* rotulo;  // UTF-8
    std::vector<QWidget*> controles;
    int largura = 1;
};
// The cells both forms open with: the launch number and the two dates.
std::vector<Celula> Datas(TEditZk* lancamento, TEditZk* emissao, TEditZk* vencimento);
// `rotulosLargos`: a caption spans its control's columns, else the first one only.
QGridLayout* Grade(QWidget* form, const std::vector<Celula>& celulas, bool rotulosLargos);

// A form's fields as a new instalment starts: emptied, today, the first of one, no money, the
// payment form of the settings and, until a payment date is typed, hidden.
struct Inicio {
    std::initializer_list<TEditZk*> vazios, hoje;
    TEditZk* parcela;
    std::initializer_list<TEditZk*> moedas;
    TMemoZk* observacoes;
    QComboBox* forma;
    QWidget* rotuloForma;
    int formaPadrao;
};
void Limpa(const Inicio& i);
// The payment form's list and its caption shown or hidden.
void MostraForma(QComboBox* forma, QWidget* rotulo, bool mostra);

// The instalment number as typed shaped "001/001"; a text that is none told, "001/001" back.
void SaiDaParcela(TEditZk* parcela);

// A launch number another instalment holds: told through `diz`, the edit emptied and focused,
// false. A blank one passes.
bool LancamentoLivre(TEditZk* lancamento, const std::function<bool(qint64)>& emUso,
                     const QString& recusa, void (*diz)(const QString&));

// The words of one side: "pagar" or "receber", and whose code the instalment takes.
struct Lado {
    const char* verbo;
    const char* parte;  // "fornecedor", "cliente"
};

// What every instalment needs, in the order the clerk is told: a change that leaves a negative
// amount due (`devido`), the launch number, the other party's code, both dates and the value.
struct Campos {
    TEditZk *lancamento, *parte, *emissao, *vencimento, *valor, *devido;
};
std::vector<cadastro::Obrigatorio> Obrigatorios(const Campos& c, bool alterando, const Lado& lado);

// The group, subgroup or document type chosen (a key above 0) that is no longer in its table:
// that list read again, the refusal told and, with `foca`, the list focused; false then.
struct Listas {
    cadastro::ComboCadastro *tipos, *grupos, *subgrupos;
    core::NomeSql colunaGrupo;  // the subgroups' column of their group
    bool (*grupoExiste)(int grupo);
    bool (*subgrupoExiste)(int subgrupo, int grupo);
};
bool EscolhasExistem(const Listas& l, const Lado& lado, bool foca);

// What both sides' instalments read alike from their forms.
struct Leitura {
    TEditZk *lancamento, *emissao, *vencimento, *parcela, *valor, *desconto, *acrescimo;
    cadastro::ComboCadastro *tipos, *grupos, *subgrupos;
};
// A side's instalment (`pagar::Lancamento`, `recebimento::Lancamento`) with those fields read.
template <class Lancamento>
Lancamento Le(const Leitura& f) {
    const QStringList parcela = f.parcela->text().split(QLatin1Char('/'));
    Lancamento l;
    l.lancamento = f.lancamento->text().trimmed().toLongLong();
    l.dataEmissao = f.emissao->dataDigitada();
    l.dataVencimento = f.vencimento->dataDigitada();
    l.idTipoDocumento = f.tipos->chosenKey();
    l.idGrupo = f.grupos->chosenKey();
    l.idSubgrupo = f.subgrupos->chosenKey();
    l.numeroParcela = parcela.value(0).toInt();
    l.numeroParcelas = parcela.value(1).toInt();
    l.valor = f.valor->numeroDigitado();
    l.desconto = f.desconto->numeroDigitado();
    l.acrescimo = f.acrescimo->numeroDigitado();
    return l;
}

}  // namespace entrada

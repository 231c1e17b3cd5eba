#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/cadastro/Cadastro.h"
#include "core/cadastro/Classes.h"

class QAbstractButton;
class QWidget;
class TEditZk;

// The kinds of code field: a customer, supplier, seller, product or service typed by its code,
// the record's name beside it. Each kind is declared here once (its captions, its keys' words
// and the hint built from them, its picker, its new-record form, its lookup); a form, a dialog
// or a report filter names the kind and gets the field whole, so a change of the code empties
// what its lookup filled and a lookup cut by a lost server is remembered on every form alike.
namespace campocodigo {

struct Tipo {
    QString sufixo;      // names the controls: edCod<sufixo>, btnB<sufixo>, btnN<sufixo>
    QString objetoNome;  // the name field: "edNomeCli", "edRazaoFor", "edDescSer"
    QString rotuloCodigo, rotuloNome;  // "Cód.Cliente", "Nome/Razão Social do Cliente"
    QString dicaTitulo, dicaTexto;     // "Código do Cliente", "Digite o código do cliente ou "
    QString buscaDiz;                  // F5's words in the hint
    QString novoDiz;                   // F7's; empty: the kind has no new-record form
    QString buscaTitulo, buscaTexto;   // the search button's own hint
    QString naoCadastrado;             // a code no record has
    QString vazio;                     // a form that requires the code, left empty
    int digitos = 0;                   // most characters typed; 0: no limit
    // The record's status column ("I" inactive, "B" blocked) as the lookup returns it.
    QString situacao = QStringLiteral("ATIVO_INATIVO_BLOQUEADO");
    // The record of the typed code (upper-case columns, its name as "NOME"); nothing when no
    // record has it or the text is no code of the kind.
    std::function<std::optional<cadastro::Registro>(const QString& codigo)> le;
    // The picker and the new-record form, for the caller key `modulo`: the code chosen or saved.
    std::function<std::optional<QString>(const QString&modulo)> busca, novo;

    // The name of the record with the code; empty when none.
    QString nome(const QString& codigo) const;
    // The code's hint as a form sets it: "Título|Digite o código ..."; its keys' lines follow.
    QString dica() const { return dicaTitulo + QLatin1Char('|') + dicaTexto; }
};

const Tipo& Cliente();
const Tipo& Fornecedor();
const Tipo& Vendedor();
const Tipo& Produto();
const Tipo& CodigoBarras();  // the product typed by its barcode
const Tipo& Servico();

// One more key of a form's code field (F4 goes on to the quantity), declared with the kind's so
// the hint lists it after them.
struct Tecla {
    int tecla;
    std::function<void()> faz;
    QString palavras;
};

// What a form says of its field of a kind.
struct Forma {
    QString modulo;                     // the caller key given to the picker and "Novo_Fora"
    QString moduloNovo;                 // "Novo_Fora"'s own caller key; empty: `modulo`
    std::vector<QWidget*> preenchidos;  // fields the form's lookup fills besides the name
    // The form's own words where they are not the kind's (as the form has always read).
    QString buscaDiz, novoDiz, dicaTexto;
    bool semNovo = false;  // no F7 here, though the kind has a new-record form
    // The code the picker or new-record form put in is looked up at once, in place, as leaving
    // the field would (the fields it fills shown before the clerk goes on).
    bool confereAoEscolher = false;
    std::vector<Tecla> teclas;  // the form's further keys of the field
    QString dicaTitulo;         // the hint's title, where the form's is not the kind's
};

// The kind's keys, their words and the hint on a form's own controls: F5 and the search button
// open the picker, F7 and the new button the new-record form, and the code chosen goes into the
// field, which keeps the focus; the moment the code changes, `nome` and the form's other filled
// fields are emptied. `novo` may be null (no F7 here).
void Liga(const Tipo& tipo, TEditZk& codigo, QWidget* nome, QAbstractButton* busca,
          QAbstractButton* novo, const Forma& forma = {});

// A code field a shared piece built with its picker on F5 (and a new-record form on F7): a period
// list's filter, a register form's reference. The field names the kind, its keys say the kind's
// words (or the form's), its hint is the kind's, and the name and `forma.preenchidos` are emptied
// the moment the code changes; the piece's buttons stay as it connected them.
void Nomeia(const Tipo& tipo, TEditZk& codigo, QWidget* nome, const Forma& forma = {});

// The kind as a register form's reference (core/cadastro): its control names, hint, keys' words,
// picker and new-record form for the caller key `modulo`; `le` is the form's lookup with its
// refusals. The entry form names the field's kind with `Nomeia` once it is built.
cadastro::Referencia Referencia(
    const Tipo& tipo, core::NomeSql tabela, core::NomeSql chave,
    std::function<std::optional<cadastro::Registro>(qint64, QString&)> le, const QString& modulo);

// The kind a form's code field was declared with (Liga), and the name field it named; null when
// the field names no kind.
const Tipo* TipoDe(const QWidget& codigo);
QWidget* NomeDe(const QWidget& codigo);
// The hint Liga built for the field ("Título|Digite ...", its keys' lines), for a form that
// hides its hints while only looking and shows them again; empty when it names no kind.
QString Dica(const QWidget& codigo);

// The record of the code when a form may use it; otherwise nothing, with the refusal in `recusa`:
// none has the code (`naoCadastrado`, else the kind's words), or it is inactive or blocked (the
// caller's `inativo` or `bloqueado`, followed by the record's reason; an empty one accepts it).
std::optional<cadastro::Registro> ParaUso(const Tipo& tipo, const QString& codigo,
                                          const QString& inativo, const QString& bloqueado,
                                          QString& recusa, const QString& naoCadastrado = {});
// The same over a record the caller read (a form whose register is of its own): none is
// `naoCadastrado`; its status in the column `situacao`.
std::optional<cadastro::Registro> ParaUso(
    std::optional<cadastro::Registro> registro, const QString& naoCadastrado,
    const QString& inativo, const QString& bloqueado, QString& recusa,
    const QString& situacao = QStringLiteral("ATIVO_INATIVO_BLOQUEADO"));

// The code field's lookup on leaving it, for a form that shows the name only: an empty code
// empties the name; a code no record has is told in the kind's words (or `naoCadastrado`), the
// name stays empty and the focus goes back to the code. The record found, or nothing.
std::optional<cadastro::Registro> Confere(const Tipo& tipo, TEditZk& codigo, QWidget* nome,
                                          const QString& naoCadastrado = {});

// The code field's lookup on leaving it, for a form that refuses an inactive or blocked record:
// as Confere, the refusal that of ParaUso (the form's `inativo`/`bloqueado` words, an empty one
// accepting it), told with the focus back in the code.
std::optional<cadastro::Registro> ConfereParaUso(const Tipo& tipo, TEditZk& codigo, QWidget* nome,
                                                 const QString& inativo, const QString& bloqueado,
                                                 const QString& naoCadastrado = {});

// The kind's picker as a period list's filter: the code typed with the name beside it, F5 the
// picker for `modulo`; `condicao` compares a column with the record's key (`parametro`), whose
// key `chave` reads (-1 when none has the code).
cadastro::FiltroCodigo Filtro(const Tipo& tipo, const QString& rotulo, const QString& condicao,
                              const QString& parametro, std::function<qint64(qint64)> chave,
                              const QString& modulo);

}  // namespace campocodigo

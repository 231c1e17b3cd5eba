/*
 * Connects code fields on forms to the registers behind them: customers, suppliers, salespeople,
 * products and services. Each kind is a Tipo holding its texts and the functions that look up a
 * code, open the picker or create a record; it is built once and shared by reference. Liga
 * attaches a kind to a field and its buttons, leaving the kind, the name widget and the hint as
 * properties on the field. Confere and ConfereParaUso then turn the typed code into a record and
 * show its name, while Referencia and Filtro repackage the same kind for entry forms and list
 * filters.
 */
#include "registers/CampoCodigo.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <limits>

#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Mensagens.h"
#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/uHintPadrao.h"
#include "platform/db/Query.h"
#include "platform/ui/Teclas.h"
#include "registers/Clientes.h"
#include "registers/DataModuleProdutos.h"
#include "registers/Fornecedores.h"
#include "registers/Servicos.h"
#include "registers/Vendedores.h"
#include "registers/uDadosProdutos.h"
#include "registers/uManutProdutos.h"

namespace campocodigo {

namespace {

// A typed code as the lookups take it; none for text or a number beyond the codes' column.
std::optional<qint64> numero(const QString& texto) {
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    // " 12 " gives 12 and "0" is accepted; an empty text, "12a", "-1" and "2147483648" (one above
    // the 32-bit maximum) give none.
    if (!ok || n < 0 || n > std::numeric_limits<qint32>::max()) return std::nullopt;
    return n;
}

// The register's list as a picker, kept and shared by the forms (one window per register). A
// form's field of the kind is the declaration that it receives the code chosen or saved.
template <class Lista>
std::optional<QString> busca(const QString& modulo) {
    return cadastro::Janela<Lista>(nullptr).busca(modulo, true);
}

// Creates the record through the entry form owned by the same shared list window that busca uses,
// and returns its code, or none when there is nothing to hand back.
template <class Lista>
std::optional<QString> novo(const QString& modulo) {
    return cadastro::Janela<Lista>(nullptr).entrada()->novoFora(modulo, {}, true);
}

// The register's record of the code, its name column also as "NOME".
template <const cadastro::Definicao& (*Definicao)()>
auto lePorCodigo(const char* colunaNome = "NOME") {
    // The lambda keeps only the pointer to the column name and lives on inside the Tipo, so
    // colunaNome has to be a string literal or something that lasts as long.
    return [colunaNome](const QString& codigo) -> std::optional<cadastro::Registro> {
        const auto n = numero(codigo);
        // A text that cannot be a code ends here as "not found", without a query.
        if (!n) return std::nullopt;
        auto r = cadastro::RegistroPorCodigo(Definicao(), *n);
        // Confere and Tipo::nome read "NOME" whatever the register; for suppliers this copies
        // RAZAO there, and for customers it puts back the same value.
        if (r) r->insert(QStringLiteral("NOME"), r->value(QLatin1String(colunaNome)));
        return r;
    };
}

Tipo cliente() {
    return {.sufixo = QStringLiteral("Cli"),
            .objetoNome = QStringLiteral("edNomeCli"),
            .rotuloCodigo = QStringLiteral("Cód.Cliente"),
            .rotuloNome = QStringLiteral("Nome/Razão Social do Cliente"),
            .dicaTitulo = QStringLiteral("Código do Cliente"),
            .dicaTexto = QStringLiteral("Digite o código do cliente ou "),
            .buscaDiz = QStringLiteral("Busca o cliente por nome ou apelido"),
            .novoDiz = QStringLiteral("Cadastra um novo cliente"),
            .buscaTitulo = QStringLiteral("Busca de Clientes"),
            .buscaTexto = QStringLiteral(
                "Faz a busca de um cliente já cadastrado, buscando pelo nome, apelido."),
            .naoCadastrado =
                QStringLiteral("Nenhum cliente cadastrado com esse código, tente outro código."),
            .vazio = QStringLiteral("O campo do código do cliente precisa ser preenchido."),
            .le = lePorCodigo<DefinicaoClientes>(),
            .busca = busca<TfManutClientes>,
            .novo = novo<TfManutClientes>};
}

Tipo fornecedor() {
    return {.sufixo = QStringLiteral("For"),
            .objetoNome = QStringLiteral("edRazaoFor"),
            .rotuloCodigo = QStringLiteral("Cód.Fornecedor"),
            .rotuloNome = QStringLiteral("Razão Social/Nome do Fornecedor"),
            .dicaTitulo = QStringLiteral("Código do Fornecedor"),
            .dicaTexto = QStringLiteral("Digite o código do fornecedor ou "),
            .buscaDiz = QStringLiteral("Busca o fornecedor por razão social ou nome fantasia"),
            .novoDiz = QStringLiteral("Cadastra um novo fornecedor"),
            .buscaTitulo = QStringLiteral("Busca de Fornecedores"),
            .buscaTexto =
                QStringLiteral("Faz a busca de fornecedores por razão social ou nome fantasia"),
            .naoCadastrado =
                QStringLiteral("Nenhum fornecedor cadastrado com esse código, tente outro código."),
            .vazio = QStringLiteral("O campo do código do fornecedor precisa ser preenchido."),
            .le = lePorCodigo<DefinicaoFornecedores>("RAZAO"),
            .busca = busca<TfManutFornecedores>,
            .novo = novo<TfManutFornecedores>};
}

// No novo function is given, so Liga leaves a "new" button and F7 unattached for this kind and
// Referencia leaves its novo empty.
Tipo vendedor() {
    return {.sufixo = QStringLiteral("Ven"),
            .objetoNome = QStringLiteral("edNomeVen"),
            .rotuloCodigo = QStringLiteral("Cód.Vendedor"),
            .rotuloNome = QStringLiteral("Nome do Vendedor/Funcionário"),
            .dicaTitulo = QStringLiteral("Código do Vendedor"),
            .dicaTexto = QStringLiteral("Digite o código do vendedor ou "),
            .buscaDiz = QStringLiteral("Busca o vendedor por nome"),
            .buscaTitulo = QStringLiteral("Busca de vendedores"),
            .buscaTexto = QStringLiteral("Faz a busca de um vendedor pelo nome"),
            .naoCadastrado = QStringLiteral(
                "Nenhum vendedor/funcionário cadastrado com esse código, tente outro código."),
            .vazio =
                QStringLiteral("O campo do código do vendedor/funcionário precisa ser preenchido."),
            .digitos = 4,
            .le = lePorCodigo<DefinicaoVendedores>(),
            .busca = busca<TfManutVendedores>};
}

// A product's code and barcode are text; each form reads the product's prices and stock itself.
std::optional<cadastro::Registro> leProduto(const char* coluna, const QString& valor) {
    // A blank code or barcode must not reach the query, where it could match products stored with
    // that column blank.
    if (valor.trimmed().isEmpty()) return std::nullopt;
    // A column name cannot be a bound parameter, so it is put into the SQL text; the callers pass
    // only the literals "codigo" and "codigo_barras". The typed value is always bound.
    db::Query q(
        QStringLiteral("SELECT * FROM produtos WHERE %1 = :valor").arg(QLatin1String(coluna)));
    q.bind(QStringLiteral("valor"), valor);
    q.exec();
    // Only the first row is read, so if several products share the value, which one comes back is
    // up to the database: the query has no order.
    if (!q.next()) return std::nullopt;
    cadastro::Registro r;
    // Keys are stored in upper case because the readers ask for "DESCRICAO", "ATIVO_INATIVO" and
    // the like, whatever case the driver reports.
    for (int i = 0; i < q.columnCount(); ++i) r[q.columns()[i].name.toUpper()] = q.value(i);
    r.insert(QStringLiteral("NOME"), r.value(QStringLiteral("DESCRICAO")));
    return r;
}

// Trimmed here, not just in Liga, because Referencia hands the picker's result straight to the
// entry form.
std::optional<QString> buscaProduto(const QString& modulo) {
    auto c = busca<TfManutProdutos>(modulo);
    if (c) *c = c->trimmed();
    return c;
}

// Separate from the novo template because this list's entrada() is used as an object and not
// through a pointer; it also trims the code for the same reason as buscaProduto.
std::optional<QString> novoProduto(const QString& modulo) {
    auto c = cadastro::Janela<TfManutProdutos>(nullptr).entrada().novoFora(modulo, {}, true);
    if (c) *c = c->trimmed();
    return c;
}

// The typed code goes through FormataCodigoProduto before the lookup, so it is compared in the
// form that function gives it. The situacao column named here is the one ParaUso reads to refuse
// inactive or blocked products.
Tipo produto() {
    return {
        .sufixo = QStringLiteral("Pro"),
        .objetoNome = QStringLiteral("edDescPro"),
        .rotuloCodigo = QStringLiteral("Código do Produto"),
        .rotuloNome = QStringLiteral("Descrição do Produto"),
        .dicaTitulo = QStringLiteral("Código do Produto"),
        .dicaTexto = QStringLiteral("Digite o código do produto ou "),
        .buscaDiz = QStringLiteral("Busca o produto pela descrição, referência, código de barras"),
        .novoDiz = QStringLiteral("Cadastra um novo produto"),
        .buscaTitulo = QStringLiteral("Busca Produto"),
        .buscaTexto = QStringLiteral(
            "Abre a tela de busca de produtos por descrição, código de barras ou referência."),
        .naoCadastrado = QStringLiteral("Produto não cadastrado, tente outro código."),
        .vazio = QStringLiteral("O campo do código do produto precisa ser preenchido."),
        .digitos = 15,
        .situacao = QStringLiteral("ATIVO_INATIVO"),
        .le = [](const QString& c) { return leProduto("codigo", core::FormataCodigoProduto(c)); },
        .busca = buscaProduto,
        .novo = novoProduto};
}

// Starts from a copy of produto, so the name field, the situation column, the messages not
// replaced here and the picker stay the same. The lookup goes by codigo_barras and only trims the
// text, without the formatting a product code gets. The suffix completes "edCod", as "For" does in
// edCodFor.
Tipo codigoBarras() {
    Tipo t = produto();
    t.sufixo = QStringLiteral("igoBarras");  // edCodigoBarras
    t.rotuloCodigo = QStringLiteral("Código de Barras");
    t.dicaTitulo = QStringLiteral("Código de Barras do Produto");
    t.dicaTexto = QStringLiteral("Digite o código de barras do produto ou ");
    t.buscaDiz = QStringLiteral("Busca o produto pela descrição, referência, código");
    t.digitos = 14;
    t.le = [](const QString& c) { return leProduto("codigo_barras", c.trimmed()); };
    return t;
}

Tipo servico() {
    return {.sufixo = QStringLiteral("Ser"),
            .objetoNome = QStringLiteral("edDescSer"),
            .rotuloCodigo = QStringLiteral("Código do Serviço"),
            .rotuloNome = QStringLiteral("Descrição do Serviço"),
            .dicaTitulo = QStringLiteral("Código do Serviço"),
            .dicaTexto = QStringLiteral("Digite o código do serviço ou "),
            .buscaDiz = QStringLiteral("Busca o serviço pela descrição"),
            .novoDiz = QStringLiteral("Cadastra um novo serviço"),
            .buscaTitulo = QStringLiteral("Busca de Serviços"),
            .buscaTexto = QStringLiteral("Faz busca de um serviço pela descrição"),
            .naoCadastrado = QStringLiteral("Serviço não cadastrado, tente outro código."),
            .vazio = QStringLiteral("O campo do código do serviço precisa ser preenchido."),
            .digitos = 15,
            .le = lePorCodigo<DefinicaoServicos>("DESCRICAO"),
            .busca = busca<TfManutServicos>,
            .novo = novo<TfManutServicos>};
}

}  // namespace

namespace {
// Each kind built once, on first use.
template <Tipo (*Declara)()>
const Tipo& unico() {
    // Each Declara has its own instance, made on the first call and never moved. Liga, Referencia
    // and Filtro depend on that fixed address, since they keep pointers or references to the Tipo.
    static const Tipo t = Declara();
    return t;
}
}  // namespace

const Tipo& Cliente() {
    return unico<cliente>();
}
const Tipo& Fornecedor() {
    return unico<fornecedor>();
}
const Tipo& Vendedor() {
    return unico<vendedor>();
}
const Tipo& Produto() {
    return unico<produto>();
}
const Tipo& CodigoBarras() {
    return unico<codigoBarras>();
}
const Tipo& Servico() {
    return unico<servico>();
}

QString Tipo::nome(const QString& codigo) const {
    // Gives an empty name both when the kind has no lookup and when the code is not found, so a
    // caller cannot tell the two apart. Each call runs the lookup again.
    if (!le) return {};
    const auto r = le(codigo);
    return r ? r->value(QStringLiteral("NOME")).toString() : QString();
}

namespace {
// Property names shared by Liga, which writes them, and the three readers below; a name changed on
// one side alone would make the reader return null or empty.
const char* const kTipo = "campocodigo.tipo";
const char* const kNome = "campocodigo.nome";
const char* const kDica = "campocodigo.dica";
}  // namespace

// A field that never went through Liga has no such property and yields null, so callers must check
// the result.
const Tipo* TipoDe(const QWidget& codigo) {
    return static_cast<const Tipo*>(codigo.property(kTipo).value<const void*>());
}

QWidget* NomeDe(const QWidget& codigo) {
    return qobject_cast<QWidget*>(codigo.property(kNome).value<QObject*>());
}

QString Dica(const QWidget& codigo) {
    return codigo.property(kDica).toString();
}

void Liga(const Tipo& tipo, TEditZk& codigo, QWidget* nome, QAbstractButton* busca,
          QAbstractButton* novo, const Forma& forma) {
    // Only the address is stored, and the button handlers below also capture tipo by reference, so
    // it must outlive the field. The kinds returned by Cliente(), Produto() and the others do.
    codigo.setProperty(kTipo, QVariant::fromValue<const void*>(&tipo));
    codigo.setProperty(kNome, QVariant::fromValue<QObject*>(nome));
    zk::buscaAoSair(&codigo);
    zk::nomePadrao(&codigo, tipo.rotuloCodigo);
    if (nome) zk::nomePadrao(nome, tipo.rotuloNome);
    // The picker or entry form runs inside the click, and the field may be destroyed before it
    // returns; the QPointer then reads as null and poe does nothing.
    const QPointer<TEditZk> campo(&codigo);
    const QString modulo = forma.modulo;
    // Copied into locals because the handlers run long after forma is gone. Without a module of
    // its own, creating a record uses the module of the search.
    const QString moduloNovo = forma.moduloNovo.isEmpty() ? forma.modulo : forma.moduloNovo;
    const bool confere = forma.confereAoEscolher;
    const auto poe = [campo, confere](const std::optional<QString>& c) {
        if (!campo) return;
        // Choosing the code already there, say "12" over " 12 ", leaves the text alone and signals
        // no edit. A cancelled pick comes as none and also leaves the field as it was.
        if (c && c->trimmed() != campo->text().trimmed()) {
            campo->setText(c->trimmed());
            // A code put in by the picker is a change as typing it is.
            Q_EMIT campo->textEdited(campo->text());
        }
        // Focus returns to the field even after a cancelled pick. It comes before confirma, so
        // that whatever the confirmation does with the focus is not undone.
        campo->setFocus();
        if (c && confere) campo->confirma();
    };
    // Both the button and the kind's function are required. The field is the connection's context,
    // so the handler is dropped when the field is destroyed, even if the button survives it.
    if (busca && tipo.busca) {
        QObject::connect(busca, &QAbstractButton::clicked, &codigo,
                         [&tipo, modulo, poe] { poe(tipo.busca(modulo)); });
        ui::teclaDoCampo(codigo, Qt::Key_F5, *busca,
                         forma.buscaDiz.isEmpty() ? tipo.buscaDiz : forma.buscaDiz);
        if (!tipo.buscaTitulo.isEmpty())
            TfHintPadrao::aplica(busca, tipo.buscaTitulo + QLatin1Char('|') + tipo.buscaTexto);
    }
    // Skipped when the form asks for no creation through semNovo, or when the kind offers none, as
    // with vendedor.
    if (novo && tipo.novo && !forma.semNovo) {
        QObject::connect(novo, &QAbstractButton::clicked, &codigo,
                         [&tipo, moduloNovo, poe] { poe(tipo.novo(moduloNovo)); });
        ui::teclaDoCampo(codigo, Qt::Key_F7, *novo,
                         forma.novoDiz.isEmpty() ? tipo.novoDiz : forma.novoDiz);
    }
    for (const Tecla& t : forma.teclas) ui::teclaDoCampo(codigo, t.tecla, t.faz, t.palavras);
    // The limit is only ever lowered: a field allowing 20 characters drops to 15 for a product,
    // while one the form already set to 10 keeps 10.
    if (tipo.digitos > 0 && codigo.maxLength() > tipo.digitos) codigo.setMaxLength(tipo.digitos);
    // Composed after the F5, F7 and extra keys are attached, because dicaComTeclas takes the field
    // to add its keys to the text. The same hint is kept as a property for Dica to return.
    const QString dica =
        ui::dicaComTeclas(forma.dicaTitulo.isEmpty() ? tipo.dicaTitulo : forma.dicaTitulo,
                          forma.dicaTexto.isEmpty() ? tipo.dicaTexto : forma.dicaTexto, codigo);
    codigo.setProperty(kDica, dica);
    TfHintPadrao::aplica(&codigo, dica);
    // A copy, since forma is const; the name widget goes first and the form's own dependent fields
    // follow, to be emptied when the code changes.
    std::vector<QWidget*> preenchidos = forma.preenchidos;
    if (nome) preenchidos.insert(preenchidos.begin(), nome);
    zk::esvaziaAoMudar(&codigo, preenchidos);
}

// For fields whose search and creation are triggered by the form itself: it registers only the
// wording of F5 and F7, then calls Liga with null buttons so that no click handler is connected.
// The wording has to come first, because Liga composes the hint. F7 gets no words when creation is
// off or the text is empty.
void Nomeia(const Tipo& tipo, TEditZk& codigo, QWidget* nome, const Forma& forma) {
    ui::palavrasDaTecla(codigo, Qt::Key_F5,
                        forma.buscaDiz.isEmpty() ? tipo.buscaDiz : forma.buscaDiz);
    const QString novoDiz = forma.novoDiz.isEmpty() ? tipo.novoDiz : forma.novoDiz;
    if (!forma.semNovo && !novoDiz.isEmpty()) ui::palavrasDaTecla(codigo, Qt::Key_F7, novoDiz);
    Liga(tipo, codigo, nome, nullptr, nullptr, forma);
}

// The lookup comes from the caller because a reference is read by its numeric id and not by the
// typed code as tipo.le does. The lambdas hold tipo by reference, so it must outlive the returned
// Referencia.
cadastro::Referencia Referencia(
    const Tipo& tipo, core::NomeSql tabela, core::NomeSql chave,
    std::function<std::optional<cadastro::Registro>(qint64, QString&)> le, const QString& modulo) {
    cadastro::Referencia r{
        .tabela = tabela,
        .chave = chave,
        .sufixo = tipo.sufixo,
        .le = std::move(le),
        .busca = [&tipo, modulo](cadastro::TfDadosCadastro&) { return tipo.busca(modulo); },
        .dica = tipo.dica(),
        .buscaDiz = tipo.buscaDiz,
        .novoDiz = tipo.novoDiz};
    // Set only when the kind can create: a lambda around an empty function would still look
    // callable, and calling it would throw std::bad_function_call.
    if (tipo.novo)
        r.novo = [&tipo, modulo](cadastro::TfDadosCadastro&) { return tipo.novo(modulo); };
    return r;
}

// Looks the code up and leaves the decision to the overload below; a kind without a lookup counts
// as code not found. An empty naoCadastrado falls back to the kind's own message.
std::optional<cadastro::Registro> ParaUso(const Tipo& tipo, const QString& codigo,
                                          const QString& inativo, const QString& bloqueado,
                                          QString& recusa, const QString& naoCadastrado) {
    return ParaUso(tipo.le ? tipo.le(codigo) : std::nullopt,
                   naoCadastrado.isEmpty() ? tipo.naoCadastrado : naoCadastrado, inativo, bloqueado,
                   recusa, tipo.situacao);
}

std::optional<cadastro::Registro> ParaUso(std::optional<cadastro::Registro> r,
                                          const QString& naoCadastrado, const QString& inativo,
                                          const QString& bloqueado, QString& recusa,
                                          const QString& colunaSituacao) {
    // Cleared first, because a text left from an earlier call would make the check at the end
    // refuse a good record.
    recusa.clear();
    if (!r) {
        recusa = naoCadastrado;
        return std::nullopt;
    }
    // A column absent from the record reads as empty, which matches neither "I" nor "B", so the
    // record is accepted.
    const QString situacao = r->value(colunaSituacao).toString().trimmed();
    // An empty inativo or bloqueado switches that refusal off, letting a form accept such records.
    // Otherwise the record's own reason is appended: with inativo "Inativo: " and the reason "Fora
    // de linha", recusa becomes "Inativo: Fora de linha".
    if (situacao == QLatin1String("I") && !inativo.isEmpty())
        recusa = inativo + r->value(QStringLiteral("MOTIVO_INATIVIDADE")).toString();
    else if (situacao == QLatin1String("B") && !bloqueado.isEmpty())
        recusa = bloqueado + r->value(QStringLiteral("MOTIVO_BLOQUEADO")).toString();
    if (!recusa.isEmpty()) return std::nullopt;
    return r;
}

// Checks only that the code exists; the situation is left to ConfereParaUso.
std::optional<cadastro::Registro> Confere(const Tipo& tipo, TEditZk& codigo, QWidget* nome,
                                          const QString& naoCadastrado) {
    const auto mostra = [nome](const QString& texto) {
        if (auto* e = qobject_cast<QLineEdit*>(nome)) e->setText(texto);
    };
    // The old name goes before the lookup, so it cannot stay beside an empty or unknown code.
    mostra({});
    // An empty code returns none without a message, so requiring the field is up to the caller.
    if (codigo.text().trimmed().isEmpty()) return std::nullopt;
    auto r = tipo.le ? tipo.le(codigo.text()) : std::nullopt;
    if (r) {
        mostra(r->value(QStringLiteral("NOME")).toString());
        return r;
    }
    // An unknown code is reported and the focus goes back to the field, with the typed text kept
    // for correction.
    ExibeMensagem(naoCadastrado.isEmpty() ? tipo.naoCadastrado : naoCadastrado);
    codigo.setFocus();
    return std::nullopt;
}

// Works like Confere but also refuses by situation through ParaUso. None can mean an empty code,
// which is silent, or a refusal already shown to the user, so a caller needing the difference must
// look at the field's text. The name stays empty unless the record is accepted.
std::optional<cadastro::Registro> ConfereParaUso(const Tipo& tipo, TEditZk& codigo, QWidget* nome,
                                                 const QString& inativo, const QString& bloqueado,
                                                 const QString& naoCadastrado) {
    auto* e = qobject_cast<QLineEdit*>(nome);
    if (e) e->clear();
    if (codigo.text().trimmed().isEmpty()) return std::nullopt;
    QString recusa;
    auto r = ParaUso(tipo, codigo.text(), inativo, bloqueado, recusa, naoCadastrado);
    if (r) {
        if (e) e->setText(r->value(QStringLiteral("NOME")).toString());
        return r;
    }
    ExibeMensagem(recusa);
    codigo.setFocus();
    return std::nullopt;
}

// The function chave is for turning the typed code into the value the condition compares, and is
// passed on untouched. The lambdas keep tipo by reference, so it must outlive the filter.
cadastro::FiltroCodigo Filtro(const Tipo& tipo, const QString& rotulo, const QString& condicao,
                              const QString& parametro, std::function<qint64(qint64)> chave,
                              const QString& modulo) {
    // The filter's code arrives as a number and is turned back into text because Tipo::nome takes
    // what a user would type. The width follows digitos, 4 for vendedor and 15 for a product, or 6
    // when it is zero. The field is linked with a null "new" button, so a filter can search for
    // records but not create them.
    return {.rotulo = rotulo,
            .sufixo = tipo.sufixo,
            .condicao = condicao,
            .parametro = parametro,
            .chave = std::move(chave),
            .nome = [&tipo](qint64 c) { return tipo.nome(QString::number(c)); },
            .naoEncontrado = tipo.naoCadastrado,
            .tamanho = tipo.digitos > 0 ? tipo.digitos : 6,
            .liga =
                [&tipo, modulo](TEditZk& codigo, QWidget* nome, QAbstractButton* busca) {
                    Liga(tipo, codigo, nome, busca, nullptr, {.modulo = modulo});
                }};
}

}  // namespace campocodigo

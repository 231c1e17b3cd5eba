/*
 * Turns an NF-e, the electronic invoice in XML, into a purchase order. `LeArquivo` fetches the
 * bytes and `Le` parses them into a `Nota` without touching the database; `Arredondamentos` and
 * `PedidosDaNota` find what the user must be asked first, and `Importa` then finds or creates the
 * supplier and the products and writes the order. What cannot go on is thrown as core::Recusa with
 * the user's sentence. Nothing here begins, commits or rolls back, so `Importa` needs a
 * transaction of its caller, which also undoes the writes after a throw. Its locks are taken in a
 * fixed order: suppliers, then products.
 */
#include "purchasing/orders/ImportaNFe.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <optional>

#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/cadastro/Cadastro.h"
#include "core/usuarios/Log.h"
#include "documents/Documento.h"
#include "platform/db/Query.h"
#include "purchasing/orders/DataModulePedidosCompras.h"
#include "registers/DataModuleProdutos.h"

using db::Currency;
using db::Rounding;

namespace nfe {

namespace {

// Compared with the namespace of `infNFe` and of the elements met below it, because the paths
// themselves hold local names only.
const QString kNamespace = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

// Being noreturn, it lets a check stand without an else: in `valor` the optional is dereferenced
// right after the test.
[[noreturn]] void recusa(const QString& texto) {
    throw core::Recusa(texto);
}

// The 44 digits of the access key: its last digit is the modulo-11 check of the other 43,
// weights 2 to 9 from the right.
void confereChave(const QString& id) {
    // An `infNFe` without an Id is accepted; only a key that is present has to be right.
    if (id.isEmpty()) return;
    static const QRegularExpression formato(QStringLiteral("^NFe(\\d{44})$"));
    const auto m = formato.match(id);
    if (!m.hasMatch())
        recusa(QStringLiteral("A chave de acesso da NF-e (%1) não é válida.").arg(id.left(60)));
    const QString chave = m.captured(1);
    // The loop starts at index 42, the digit just before the check digit: index 42 weighs 2, index
    // 41 weighs 3, and so on to index 35 with 9, then index 34 starts again at 2.
    int soma = 0, peso = 2;
    for (int i = 42; i >= 0; --i) {
        soma += chave[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both stand for 0; a
    // remainder of 4 gives 7.
    const int digito = resto < 2 ? 0 : 11 - resto;
    if (chave[43].digitValue() != digito)
        recusa(QStringLiteral("A chave de acesso da NF-e (%1) não confere com o seu dígito "
                              "verificador: o arquivo foi alterado ou não é uma NF-e.")
                   .arg(chave));
}

// A decimal of the file ("1234.5678"): digits with an optional point, nothing else.
std::optional<Currency> numero(const QString& texto) {
    // "-1", "1e3", "1.234,56" and an empty text all fail here, so no sign or local format reaches
    // the parse, and the later sums start from values that are not negative.
    static const QRegularExpression formato(QStringLiteral("^\\d{1,15}(\\.\\d{1,10})?$"));
    if (!formato.match(texto).hasMatch()) return std::nullopt;
    return Currency::parse(texto);
}

// `vazioEZero` separates optional fields from required ones: an empty freight is zero, while an
// empty quantity goes on to `numero`, fails its pattern and is refused. `item` counts from 1 and
// serves the message only.
Currency valor(const QString& texto, const QString& campo, int item, bool vazioEZero) {
    if (texto.isEmpty() && vazioEZero) return Currency();
    const auto v = numero(texto);
    if (!v)
        recusa(QStringLiteral("O valor \"%1\" do campo %2 do item %3 da NF-e não é um número "
                              "válido ou passa do limite aceito.")
                   .arg(texto.left(30), campo)
                   .arg(item));
    return *v;
}

// Takes the first ten characters, so "2024-03-05T23:30:00-03:00" is 5 March 2024 as written, with
// no change of time zone. The pattern checks the shape and the conversion the calendar:
// "2024-02-30" has the shape and is still refused.
QDate dataDe(const QString& texto) {
    static const QRegularExpression formato(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}"));
    const QDate d = formato.match(texto).hasMatch()
                        ? QDate::fromString(texto.left(10), QStringLiteral("yyyy-MM-dd"))
                        : QDate();
    if (!d.isValid())
        recusa(QStringLiteral("A data de emissão da NF-e (%1) não é uma data válida.")
                   .arg(texto.left(30)));
    return d;
}

// The leaf elements read, by their path below `infNFe`.
struct Textos {
    // Both date elements are kept because `Le` prefers dhEmi and falls back on dEmi. An absent
    // element and an empty one look the same here.
    QString nNF, dhEmi, dEmi;
    QString cnpj, cpf, xNome, xFant, ie, xLgr, nro, xBairro, xMun, uf, cep, fone;
};
// One `det` group as text. The numbers stay unconverted until the whole file was read, so a broken
// file is reported as such before any bad number in it.
struct TextosItem {
    QString cProd, xProd, cEAN, uCom, ncm, qCom, vUnCom, vProd, vFrete, vDesc;
};

// Maps a path below `infNFe` to the field that receives its text, or to null when the value is not
// used. The length of the path is compared too, so a CNPJ deeper inside `emit` is not taken for
// the issuer's. The path must have at least one name, and the pointer lives as long as `t` and
// `i`.
QString* destino(const QStringList& caminho, Textos& t, TextosItem& i) {
    const QString& grupo = caminho.value(0);
    const QString& nome = caminho.last();
    if (caminho.size() == 2 && grupo == u"ide") {
        if (nome == u"nNF") return &t.nNF;
        if (nome == u"dhEmi") return &t.dhEmi;
        if (nome == u"dEmi") return &t.dEmi;
    }
    if (caminho.size() == 2 && grupo == u"emit") {
        if (nome == u"CNPJ") return &t.cnpj;
        if (nome == u"CPF") return &t.cpf;
        if (nome == u"xNome") return &t.xNome;
        if (nome == u"xFant") return &t.xFant;
        if (nome == u"IE") return &t.ie;
    }
    if (caminho.size() == 3 && grupo == u"emit" && caminho[1] == u"enderEmit") {
        if (nome == u"xLgr") return &t.xLgr;
        if (nome == u"nro") return &t.nro;
        if (nome == u"xBairro") return &t.xBairro;
        if (nome == u"xMun") return &t.xMun;
        if (nome == u"UF") return &t.uf;
        if (nome == u"CEP") return &t.cep;
        if (nome == u"fone") return &t.fone;
    }
    // The path does not tell one `det` from another: all of them lead to the same `i`, and `Le`
    // clears it at the start of each item and copies it at the end.
    if (caminho.size() == 3 && grupo == u"det" && caminho[1] == u"prod") {
        if (nome == u"cProd") return &i.cProd;
        if (nome == u"xProd") return &i.xProd;
        if (nome == u"cEAN") return &i.cEAN;
        if (nome == u"uCom") return &i.uCom;
        if (nome == u"NCM") return &i.ncm;
        if (nome == u"qCom") return &i.qCom;
        if (nome == u"vUnCom") return &i.vUnCom;
        if (nome == u"vProd") return &i.vProd;
        if (nome == u"vFrete") return &i.vFrete;
        if (nome == u"vDesc") return &i.vDesc;
    }
    return nullptr;
}

// Turns the texts of one item into values, refusing the whole invoice on a bad number. The texts
// are cut to length here, except the code, which `codigoItem` shortens later from the left.
Item item(const TextosItem& t, int n) {
    Item i;
    i.codigo = t.cProd;
    i.descricao = t.xProd.left(50);
    i.barras = t.cEAN.left(14);
    // The NF-e writes this text for a product without a bar code. Kept, it would be stored as a
    // bar code and the next such product would look like a duplicate.
    if (i.barras == u"SEM GTIN") i.barras.clear();
    i.unidade = t.uCom.left(3);
    i.ncm = t.ncm.left(8);
    // Checked before any division by it.
    i.quantidade = valor(t.qCom, QStringLiteral("qCom"), n, false);
    if (i.quantidade.isZero())
        recusa(QStringLiteral("A quantidade do item %1 da NF-e é zero.").arg(n));
    i.unitario = valor(t.vUnCom, QStringLiteral("vUnCom"), n, false);
    // Left unset, not zero, when the file omits it, so that `valorNotaDe` knows it has to work the
    // value out.
    if (!t.vProd.isEmpty()) i.valorProduto = valor(t.vProd, QStringLiteral("vProd"), n, false);
    i.frete = valor(t.vFrete, QStringLiteral("vFrete"), n, true);
    i.desconto = valor(t.vDesc, QStringLiteral("vDesc"), n, true);
    return i;
}

}  // namespace

// The size is checked before opening, so an oversized file is not loaded. A missing file has size
// 0, passes this check and gets its message from the failed open.
QByteArray LeArquivo(const QString& caminho) {
    QFile f(caminho);
    if (QFileInfo(caminho).size() > kTamanhoMaximo)
        recusa(QStringLiteral("O arquivo tem mais de %1 MB, grande demais para uma NF-e.")
                   .arg(kTamanhoMaximo / (1024 * 1024)));
    if (!f.open(QIODevice::ReadOnly))
        recusa(QStringLiteral("Não foi possível abrir o arquivo: ") + f.errorString());
    // One byte more than the limit is asked for, so a file that grew after the check comes out too
    // long and `Le` refuses it instead of parsing a cut text.
    return f.read(kTamanhoMaximo + 1);
}

// Reads the invoice in one pass. `caminho` holds the names of the open elements; wanted texts go
// through `destino` into `t` and `ti`, and the values are converted only after the file proved
// whole and complete.
Nota Le(const QByteArray& xml) {
    if (xml.size() > kTamanhoMaximo)
        recusa(QStringLiteral("O arquivo tem mais de %1 MB, grande demais para uma NF-e.")
                   .arg(kTamanhoMaximo / (1024 * 1024)));
    QXmlStreamReader r(xml);
    QStringList caminho;    // local names from the document element
    int nivelNota = -1;     // level of `infNFe` while inside it
    bool notaLida = false;  // the first `infNFe` was read whole
    // These two tell whether the reader is inside the first child of the document element, the one
    // place where an `infNFe` at level 2 is accepted.
    bool noPrimeiroFilho = false;
    bool primeiroFilhoVisto = false;
    // `temItens` is set by the first `det`; `fimItens` closes the run of items and is never reset,
    // so a `det` after it is not read.
    bool temIde = false, temEmit = false, fimItens = false, temItens = false;
    Textos t;
    TextosItem ti;
    std::vector<TextosItem> itens;
    bool emItem = false;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        // The file's own entities can only be declared in a DOCTYPE, so with this refusal none of
        // them is expanded into the texts read below.
        if (token == QXmlStreamReader::DTD)
            recusa(
                QStringLiteral("O arquivo traz uma declaração DOCTYPE, que uma NF-e não tem: "
                               "ele não foi lido."));
        if (token == QXmlStreamReader::StartElement) {
            const QString nome = r.name().toString();
            // The number of elements open around this one, so the document element is at level 0.
            const int nivel = int(caminho.size());
            if (nivel >= kProfundidadeMaxima)
                recusa(
                    QStringLiteral("O arquivo tem elementos aninhados além do que uma NF-e "
                                   "tem: ele não foi lido."));
            // With `NFe` and then `protNFe` under the document element, the flag is true from the
            // start of `NFe` and turns false at `protNFe`.
            if (nivel == 1) {
                noPrimeiroFilho = !primeiroFilhoVisto;
                primeiroFilhoVisto = true;
            }
            const bool dentro = nivelNota >= 0 && nivel > nivelNota;
            // Accepts `NFe/infNFe` (level 1) and `nfeProc/NFe/infNFe` (level 2), once. An `infNFe`
            // anywhere else is passed over like an unknown element, and if no other is found the
            // file is refused after the loop.
            if (!dentro && !notaLida && nivelNota < 0 && nome == u"infNFe" &&
                (nivel == 1 || (nivel == 2 && noPrimeiroFilho))) {
                if (r.namespaceUri() != kNamespace)
                    recusa(
                        QStringLiteral("O grupo infNFe do arquivo está fora do namespace da "
                                       "NF-e: ele não foi lido."));
                confereChave(r.attributes().value(QStringLiteral("Id")).toString());
                nivelNota = nivel;
            } else if (dentro) {
                // Tested before the path is looked up: `destino` sees local names only and would
                // take a foreign element called CNPJ for the invoice's.
                if (r.namespaceUri() != kNamespace)
                    recusa(QStringLiteral("O elemento %1 da NF-e está fora do namespace da NF-e: "
                                          "o arquivo não foi lido.")
                               .arg(nome.left(40)));
                if (nivel == nivelNota + 1) {
                    temIde = temIde || nome == u"ide";
                    temEmit = temEmit || nome == u"emit";
                    // With the children ide, emit, det, det, total, det, the first two `det` are
                    // items, `total` closes the run and the last `det` opens nothing.
                    if (nome == u"det" && !fimItens) {
                        ti = {};
                        emItem = true;
                        temItens = true;
                    } else if (temItens) {
                        fimItens = true;  // the items run from the first `det` to the totals
                    }
                }
                // Drops the names up to and including `infNFe`: with `nfeProc`, `NFe`, `infNFe`,
                // `emit` open and CNPJ starting, what is left is `emit`, CNPJ.
                QStringList relativo = caminho.mid(nivelNota + 1);
                relativo << nome;
                if (QString* d = destino(relativo, t, ti)) {
                    // A `det` past the run has no item open, so its fields are skipped. The skip
                    // consumes the end tag as well, hence the `continue` before the name would be
                    // pushed.
                    if (relativo[0] == u"det" && !emItem) {
                        r.skipCurrentElement();
                        continue;
                    }
                    *d = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed();
                    // The end tag was consumed with the text, so the name is not pushed and the
                    // branch for end tags does not see it. A child element inside a text field is
                    // an error, reported after the loop. A field that is repeated keeps its last
                    // text.
                    if (r.hasError()) break;
                    continue;
                }
            }
            caminho << nome;
        } else if (token == QXmlStreamReader::EndElement) {
            // The closing element is still on the path, so this is the same level it had when it
            // started.
            const int nivel = int(caminho.size()) - 1;
            if (nivelNota >= 0 && nivel == nivelNota + 1 && emItem) {
                emItem = false;
                // An item without a description ends the run just as another group does: neither
                // it nor a later `det` goes into `itens`.
                if (ti.xProd.isEmpty())
                    fimItens = true;
                else
                    itens.push_back(ti);
            }
            // Outside the invoice `nivelNota` is -1, which no level equals. From here on
            // `notaLida` keeps a second `infNFe` from being read.
            if (nivel == nivelNota) {
                nivelNota = -1;
                notaLida = true;
            }
            caminho.removeLast();
        }
    }
    // Read errors come before the checks of content: a truncated file would also lack groups or
    // items, and the user should hear the real cause.
    if (r.hasError()) {
        if (r.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            recusa(QStringLiteral("O arquivo está incompleto: ele termina antes do fim da NF-e."));
        recusa(QStringLiteral("O arquivo não é um XML válido (linha %1): %2")
                   .arg(r.lineNumber())
                   .arg(r.errorString()));
    }
    if (!notaLida)
        recusa(QStringLiteral("O arquivo não é uma NF-e: o grupo infNFe não foi encontrado."));
    // One group is named per message; when both are missing it is `ide`.
    if (!temIde || !temEmit)
        recusa(QStringLiteral("O arquivo não é uma NF-e completa: falta o grupo %1.")
                   .arg(temIde ? QStringLiteral("emit") : QStringLiteral("ide")));
    if (itens.empty()) recusa(QStringLiteral("A NF-e não tem nenhum produto."));

    Nota n;
    n.numero = t.nNF;
    // With neither date in the file `n.data` stays invalid, and `Importa` uses the current date
    // instead.
    const QString data = t.dhEmi.isEmpty() ? t.dEmi : t.dhEmi;
    if (!data.isEmpty()) n.data = dataDe(data);
    n.cnpj = t.cnpj;
    n.cpf = t.cpf;
    n.razao = t.xNome;
    n.fantasia = t.xFant;
    n.inscricao = t.ie;
    n.logradouro = t.xLgr;
    n.numeroEndereco = t.nro;
    n.bairro = t.xBairro;
    n.municipio = t.xMun;
    n.uf = t.uf;
    n.cep = t.cep;
    n.fone = t.fone;
    n.itens.reserve(itens.size());
    // The number passed counts from 1 because it goes into the messages for the user.
    for (size_t i = 0; i < itens.size(); ++i) n.itens.push_back(item(itens[i], int(i) + 1));
    return n;
}

// Takes the first row; without one the result is a default `Configuracao`. An empty or unknown
// field setting is not an error: `produto` then compares code and description together.
Configuracao LeConfiguracao(db::Connection& c) {
    db::Query q(QStringLiteral("SELECT margem_lucro_importacao, campo_igual_xml FROM "
                               "configuracoes_pedidos_compras"),
                c);
    q.exec();
    Configuracao cfg;
    if (q.next()) cfg = {q.value(0).toCurrency(), q.value(1).toString().trimmed()};
    q.close();
    return cfg;
}

namespace {

QString digitos(const QString& s) {
    QString r;
    for (QChar ch : s)
        if (ch.isDigit()) r += ch;
    return r;
}

// Expects 14 digits and does not check them: "12345678000195" becomes "12.345.678/0001-95", while
// a shorter text gives the punctuation with digits missing.
QString formataCnpj(const QString& d) {
    return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' +
           d.mid(12, 2);
}

// Expects 11 digits: "12345678909" becomes "123.456.789-09".
QString formataCpf(const QString& d) {
    return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

// The issuer's CNPJ, or its CPF when it has none, as the file has it and formatted; both empty
// when it has neither.
struct Emitente {
    QString documento, formatado;
};

// The CNPJ wins when the file has both. Callers must test `documento` for empty before searching
// with it.
Emitente emitente(const Nota& n) {
    const QString cnpj = digitos(n.cnpj), cpf = digitos(n.cpf);
    if (!cnpj.isEmpty()) return {cnpj, formataCnpj(cnpj)};
    if (!cpf.isEmpty()) return {cpf, formataCpf(cpf)};
    return {};
}

// The supplier by its CNPJ (digits or formatted), created when none has it; an issuer with a
// CPF only is found by that CPF in the same column, never by an empty one.
qint64 fornecedor(const Nota& n, db::Connection& c) {
    // Kept apart from `documento`, which may be a CPF: only an issuer with a CNPJ may be created
    // further down.
    const QString cnpj = digitos(n.cnpj);
    const auto [documento, formatado] = emitente(n);
    if (documento.isEmpty()) recusa(QStringLiteral("O emitente da NF-e não tem CNPJ nem CPF."));
    // Locked before the search, or two workstations could both find no supplier and each create
    // it. `Importa` also relies on this lock for its check of repeated invoices.
    cadastro::TravaTabela("fornecedores", c);
    db::Query q(QStringLiteral("SELECT FIRST 1 id_fornecedor, ativo_inativo_bloqueado, "
                               "motivo_inatividade, motivo_bloqueado FROM fornecedores WHERE "
                               "cnpj = :cnpj OR cnpj = :cnpj_formatado"),
                c);
    q.bind(QStringLiteral("cnpj"), documento);
    q.bind(QStringLiteral("cnpj_formatado"), formatado);
    q.exec();
    if (q.next()) {
        // The columns are copied before the query is closed, since the refusals below still need
        // the reasons.
        const qint64 id = q.value(0).toInt();
        const QString situacao = q.value(1).toString().trimmed();
        const QString inatividade = q.value(2).toString(), bloqueio = q.value(3).toString();
        q.close();
        if (situacao == u"B")
            recusa(QStringLiteral("Fornecedor bloqueado, fornecedores bloqueados não podem gerar "
                                  "pedidos de compras, motivo do bloqueio:") +
                   bloqueio);
        if (situacao == u"I")
            recusa(QStringLiteral("Fornecedor inativo, fornecedores inativos não podem gerar "
                                  "pedidos de compras, motivo da inatividade:") +
                   inatividade);
        return id;
    }
    q.close();
    // Reached only when no supplier matched. The register is not filled from a CPF; the user has
    // to do it.
    if (cnpj.isEmpty())
        recusa(QStringLiteral("O emitente da NF-e é identificado pelo CPF %1 e nenhum fornecedor "
                              "está cadastrado com esse CPF no campo do CNPJ: cadastre o "
                              "fornecedor e importe a NF-e novamente.")
                   .arg(formatado));
    const qint64 id = core::RetornaProximoId("fornecedores", "id_fornecedor", c);
    const qint64 codigo = core::RetornaProximoCodigo("fornecedores", "codigo", c);
    // Upper case first and the cut after it, because upper case can lengthen a text ("ß" becomes
    // "SS") and the result must not pass `n`.
    auto texto = [](const QString& s, int n) { return s.toUpper().left(n); };
    // The CNPJ is stored formatted, 18 characters for 14 digits, which is one of the two forms
    // searched above, so the next import finds this supplier.
    db::Query::execute(
        QStringLiteral("INSERT INTO fornecedores (id_fornecedor, codigo, razao, fanta, endereco, "
                       "numero, bairro, cidade, estado, cep, cnpj, inscricao, telefone1, "
                       "ativo_inativo_bloqueado) VALUES (:id_fornecedor, :codigo, :razao, :fanta, "
                       ":endereco, :numero, :bairro, :cidade, :estado, :cep, :cnpj, :inscricao, "
                       ":telefone1, 'A')"),
        {{QStringLiteral("id_fornecedor"), id},
         {QStringLiteral("codigo"), codigo},
         {QStringLiteral("razao"), texto(n.razao, 50)},
         {QStringLiteral("fanta"), texto(n.fantasia, 50)},
         {QStringLiteral("endereco"), texto(n.logradouro, 40)},
         {QStringLiteral("numero"), texto(n.numeroEndereco, 10)},
         {QStringLiteral("bairro"), texto(n.bairro, 30)},
         {QStringLiteral("cidade"), texto(n.municipio, 30)},
         {QStringLiteral("estado"), texto(n.uf, 2)},
         {QStringLiteral("cep"), texto(n.cep, 10)},
         {QStringLiteral("cnpj"), formatado.left(18)},
         {QStringLiteral("inscricao"), texto(n.inscricao, 20)},
         {QStringLiteral("telefone1"), texto(n.fone, 16)}},
        c);
    return id;
}

// The SQL must take a parameter called `valor` and select a column that is never null, because a
// null result is read as no row.
bool existe(const QString& sql, const QString& valor, db::Connection& c) {
    db::Query q(sql, c);
    q.bind(QStringLiteral("valor"), valor);
    return !q.scalar().isNull();
}

// The product of the item, found by the setting's field or created with the margin's prices;
// under the products' lock, so the code checked free stays free until the commit.
qint64 produto(const Item& i, const QString& codigo, Currency custo, const Configuracao& cfg,
               QString& observacoes, db::Connection& c) {
    const QString c0 = core::FormataCodigoProduto(codigo);
    QString onde;
    // "C" compares the code, "D" the description, and any other setting requires both. In the last
    // case a known code with another description counts as a new product, which is why the code
    // may turn out taken below.
    if (cfg.campoIgual == u"C")
        onde = QStringLiteral("codigo = :codigo");
    else if (cfg.campoIgual == u"D")
        onde = QStringLiteral("descricao = :descricao");
    else
        onde = QStringLiteral("codigo = :codigo AND descricao = :descricao");
    db::Query q(QStringLiteral("SELECT FIRST 1 id_produto, codigo, descricao, ativo_inativo, "
                               "motivo_inatividade FROM produtos WHERE ") +
                    onde,
                c);
    // Binds only the parameters that the chosen condition contains.
    if (onde.contains(u":codigo")) q.bind(QStringLiteral("codigo"), c0.toUpper());
    if (onde.contains(u":descricao")) q.bind(QStringLiteral("descricao"), i.descricao);
    q.exec();
    if (q.next()) {
        const qint64 id = q.value(0).toInt();
        const bool inativo = q.value(3).toString().trimmed() == u"I";
        // Built even for an active product, because the row has to be read before the query is
        // closed.
        const QString texto = QStringLiteral("O produto ") + q.value(1).toString().trimmed() +
                              u'/' + q.value(2).toString() +
                              QStringLiteral(
                                  " está inativo, produtos inativos não podem ser "
                                  "incluídos em pedidos de compra, motivo da "
                                  "inatividade: ") +
                              q.value(4).toString();
        q.close();
        if (inativo) recusa(texto);
        return id;
    }
    q.close();
    // Worked out before a key is taken, so a margin that allows no selling price stops the import
    // before this product is written.
    const auto precos = precos::PorMargem(custo, cfg.margem);
    if (!precos)
        recusa(
            QStringLiteral("A margem de lucro das importações de NF-e (100%) não deixa "
                           "calcular o preço de venda dos produtos novos."));
    const qint64 id = core::RetornaProximoId("produtos", "id_produto", c);
    const QString porCodigo =
        QStringLiteral("SELECT id_produto FROM produtos WHERE codigo = :valor");
    QString novo = c0.toUpper();
    // When the search was by code alone the code is free here. Otherwise another product may hold
    // it, and random numbers of up to nine digits, padded with blanks on the left to 15
    // characters, are tried until one is free: 1234567 gets eight blanks.
    if (existe(porCodigo, novo, c)) {
        do {
            novo = QString::number(QRandomGenerator::global()->bounded(999999999))
                       .rightJustified(15, u' ');
        } while (existe(porCodigo, novo, c));
        observacoes += QStringLiteral("O produto de código ") + c0 +
                       QStringLiteral("foi cadastrado no sistema com o código ") + novo +
                       QStringLiteral("pois já existe outro produto com esse código.");
    }
    // A bar code that another product already has is left out rather than refused: the product is
    // created without it and the user reads so in the notes.
    QString barras = i.barras.toUpper();
    if (!barras.isEmpty() &&
        existe(QStringLiteral("SELECT id_produto FROM produtos WHERE codigo_barras = :valor"),
               barras, c)) {
        barras.clear();
        observacoes += QStringLiteral("O produto de código ") + c0 +
                       QStringLiteral(
                           "foi cadastrado sem código de barras pois já existia outro "
                           "produto no sistema com o mesmo código de barras. ");
    }
    // `pcusto` is the unit cost of the order's line, freight and discount included, and the margin
    // and selling price are the ones calculated from it.
    db::Query::execute(
        QStringLiteral("INSERT INTO produtos (id_produto, codigo, descricao, unidade, pcusto, "
                       "codigo_barras, ativo_inativo, margem, porcentagem_pcusto, pvenda, ncm) "
                       "VALUES (:id_produto, :codigo, :descricao, :unidade, :pcusto, "
                       ":codigo_barras, 'A', :margem, :porcentagem_pcusto, :pvenda, :ncm)"),
        {{QStringLiteral("id_produto"), id},
         {QStringLiteral("codigo"), novo},
         {QStringLiteral("descricao"), i.descricao.toUpper()},
         {QStringLiteral("unidade"), i.unidade.toUpper()},
         {QStringLiteral("pcusto"), custo},
         {QStringLiteral("codigo_barras"), db::Value::textOrNull(barras)},
         {QStringLiteral("margem"), precos->margem},
         {QStringLiteral("porcentagem_pcusto"), precos->markup},
         {QStringLiteral("pvenda"), precos->pvenda},
         {QStringLiteral("ncm"), i.ncm.toUpper()}},
        c);
    return id;
}

// The unit cost of the order's line: freight and discount shared over the quantity, rounded to
// the cost's decimals.
Currency unitarioDe(const Item& i, int casas) {
    // Quantity 4 at 10.00 with freight 2.00 and discount 1.00 gives 10.00 + 0.50 - 0.25 = 10.25.
    // The quantity must not be zero, which `item` ensures. The result is negative when the
    // discount exceeds the value, and `Importa` refuses that.
    Currency unitario = i.unitario;
    if (i.frete > Currency()) unitario += Currency::div(i.frete, i.quantidade);
    if (i.desconto > Currency()) unitario -= Currency::div(i.desconto, i.quantidade);
    return unitario.rounded(casas, Rounding::HalfAwayFromZero);
}

// The invoice's worth of the item: its products' value (quantity times unit value when the file
// leaves it out), plus freight, less discount.
Currency valorNotaDe(const Item& i) {
    // Without a value in the file, 3 at 1.335 is 4.005, rounded to 4.01; with freight 1.00 and
    // discount 0.50 the item is worth 4.51.
    const Currency produtos =
        i.valorProduto
            ? *i.valorProduto
            : Currency::mul(i.quantidade, i.unitario).rounded(2, Rounding::HalfAwayFromZero);
    return produtos + i.frete - i.desconto;
}

// The item's code: leading zeros dropped while it is longer than the 15 the register keeps.
QString codigoItem(QString codigo) {
    while (codigo.startsWith(u'0') && codigo.size() > 15) codigo.remove(0, 1);
    // "000123456789012345" has lost its three zeros by now and fits; "000123" was short enough to
    // keep them. A code of blanks comes out empty, which `Importa` refuses.
    return codigo.left(15).trimmed();
}

}  // namespace

namespace {

// "0,7775" as it is, "2,5000" as "2,5": the quantity as the invoice writes it.
QString semZerosFinais(QString numero) {
    // Without a comma the zeros are part of the number: "100" must not become "1".
    if (!numero.contains(u',')) return numero;
    while (numero.endsWith(u'0')) numero.chop(1);
    // "3,0000" is down to "3," at this point and loses the comma too.
    if (numero.endsWith(u',')) numero.chop(1);
    return numero;
}

// The item's quantity as the order's line keeps it. One that rounds to nothing is refused as a
// quantity of zero is: the order would hold a line of nothing for what the invoice bills.
Currency quantidadeGravada(const Item& i, size_t k) {
    const int casas = TDmPedidosCompras::Documento().casasQuantidade;
    // With three decimals, for example, 0.0005 is kept as 0.001 while 0.0004 becomes zero and is
    // refused.
    const Currency q = i.quantidade.rounded(casas, Rounding::HalfAwayFromZero);
    if (q.isZero())
        recusa(QStringLiteral("A quantidade do item %1 da NF-e (%2) é %3, que fica zero com as %4 "
                              "casas decimais do pedido de compra.")
                   .arg(k + 1)
                   .arg(i.descricao.trimmed(), semZerosFinais(i.quantidade.toString(4, true)))
                   .arg(casas));
    return q;
}

}  // namespace

// Derived from core::Recusa, so code that catches refusals also handles a cancelled import, while
// the type of its own lets a caller tell the two apart.
Cancelada::Cancelada() : core::Recusa(QStringLiteral("Importação cancelada: nada foi gravado.")) {}

// Works out what the order would hold, without writing, and returns the items that differ from the
// invoice. It throws like `Importa` does for a quantity that rounds to zero.
std::vector<Arredondado> Arredondamentos(const Nota& n) {
    const documento::Definicao& doc = TDmPedidosCompras::Documento();
    const int casas = doc.casasValorUnitario();
    std::vector<Arredondado> r;
    for (size_t k = 0; k < n.itens.size(); ++k) {
        const Item& i = n.itens[k];
        const Currency q = quantidadeGravada(i, k);
        const Currency pedido =
            Currency::mul(q, unitarioDe(i, casas)).rounded(2, Rounding::HalfAwayFromZero);
        const Currency nota = valorNotaDe(i);
        // Either difference is enough. With three quantity decimals, 0.7775 at 10.00 is worth 7.78
        // on both sides but is kept as 0.778. With two cost decimals, 3 at 3.3333 billed as 10.00
        // keeps its quantity but is worth 9.99 in the order.
        if (q != i.quantidade || pedido != nota)
            r.push_back({int(k) + 1, i.descricao, i.quantidade, q, nota, pedido});
    }
    return r;
}

QString PerguntaArredondamentos(const std::vector<Arredondado>& linhas) {
    constexpr size_t kMostradas = 15;  // the rest are counted: the question fits the screen
    QString texto = QStringLiteral(
        "Estes itens da NF-e não cabem no pedido de compra como estão na nota e serão "
        "arredondados:\n\n");
    Currency nota, pedido;
    for (size_t k = 0; k < linhas.size(); ++k) {
        const Arredondado& a = linhas[k];
        // Summed before the `continue` below, so the totals include the items that are only
        // counted and not shown.
        nota += a.valorNota;
        pedido += a.valorPedido;
        if (k >= kMostradas) continue;
        texto += QStringLiteral(
                     "Item %1 (%2): quantidade %3 gravada como %4; valor na NF-e "
                     "R$ %5, no pedido R$ %6.\n")
                     .arg(a.item)
                     .arg(a.descricao.trimmed(), semZerosFinais(a.quantidade.toString(4, true)),
                          a.quantidadeGravada.toString(3, true), a.valorNota.toString(2, true),
                          a.valorPedido.toString(2, true));
    }
    if (linhas.size() > kMostradas)
        texto += QStringLiteral("... e mais %1 itens.\n").arg(linhas.size() - kMostradas);
    // Negative when the order is worth less than the invoice. The items left out of `linhas` have
    // equal values, so this is also the difference of the whole order.
    const Currency diferenca = pedido - nota;
    texto +=
        QStringLiteral("\nDiferença no total: R$ %1 (NF-e R$ %2, pedido R$ %3).\n\n")
            .arg(diferenca.toString(2, true), nota.toString(2, true), pedido.toString(2, true));
    texto += QStringLiteral("Deseja importar a NF-e assim mesmo?");
    return texto;
}

std::vector<PedidoDaNota> PedidosDaNota(const Nota& n, db::Connection& c) {
    const auto [documento, formatado] = emitente(n);
    // Cut to ten characters exactly as `Importa` stores it; with another length here a long number
    // would never match.
    const QString numero = n.numero.left(10);
    // Without a document or a number there is nothing to recognise the invoice by, so it counts as
    // not imported.
    if (documento.isEmpty() || numero.isEmpty()) return {};
    // Cancelled orders are left out: an invoice whose order was cancelled can be imported again
    // without a question.
    db::Query q(QStringLiteral("SELECT p.id_pedido_compra, p.codigo, p.situacao, f.razao FROM "
                               "pedidos_compras p JOIN fornecedores f ON f.id_fornecedor = "
                               "p.id_fornecedor WHERE (f.cnpj = :cnpj OR f.cnpj = :cnpj_formatado) "
                               "AND p.documento = :documento AND p.situacao <> 'C' ORDER BY "
                               "p.codigo"),
                c);
    q.bind(QStringLiteral("cnpj"), documento);
    q.bind(QStringLiteral("cnpj_formatado"), formatado);
    q.bind(QStringLiteral("documento"), numero);
    q.exec();
    std::vector<PedidoDaNota> r;
    while (q.next())
        r.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed(),
                     q.value(3).toString().trimmed()});
    q.close();
    return r;
}

QString PerguntaRepetida(const Nota& n, const std::vector<PedidoDaNota>& pedidos) {
    QStringList quais;
    // Two labels are enough because `PedidosDaNota` returns no cancelled order: what is not
    // received is shown as open.
    for (const PedidoDaNota& p : pedidos)
        quais << QStringLiteral("%1 (%2)").arg(p.codigo).arg(
            p.situacao == u"R" ? QStringLiteral("Recebido") : QStringLiteral("Em Aberto"));
    const bool varios = pedidos.size() > 1;
    return QStringLiteral(
               "A NF-e nº %1 do fornecedor %2 já foi importada: %3 %4.\n\nDeseja importá-la "
               "novamente, gerando outro pedido de compra?")
        .arg(n.numero.left(10), pedidos.empty() ? QString() : pedidos.front().fornecedor,
             varios ? QStringLiteral("pedidos de compra de códigos")
                    : QStringLiteral("pedido de compra de código"),
             quais.join(QStringLiteral(", ")));
}

// Writes the order and returns its key, code and notes. `aceitos` are the earlier orders of this
// invoice that the user agreed to repeat; one that is not among them stops the import.
Resultado Importa(const Nota& n, const Configuracao& cfg, db::Connection& c,
                  const Progresso& progresso, const std::vector<PedidoDaNota>& aceitos) {
    const qint64 idFornecedor = fornecedor(n, c);
    // Under the suppliers' lock every import holds to its commit: an order of the invoice the
    // clerk was not asked about was imported on another workstation since the question.
    for (const PedidoDaNota& p : PedidosDaNota(n, c))
        if (std::none_of(aceitos.begin(), aceitos.end(),
                         [&](const PedidoDaNota& a) { return a.idPedido == p.idPedido; }))
            recusa(QStringLiteral("A NF-e nº %1 acabou de ser importada em outra estação, no "
                                  "pedido de compra de código %2: nada foi gravado.")
                       .arg(n.numero.left(10))
                       .arg(p.codigo));
    // Every register marker before the order's and the items', the log's last.
    cadastro::TravaTabela("produtos", c);
    Resultado r;
    const QDate data = n.data.isValid() ? n.data : QDate::currentDate();
    const documento::Definicao& doc = TDmPedidosCompras::Documento();
    // The header goes in before the lines because each of them carries its key.
    r.idPedido = documento::InsereCabecalho(doc, r.codigo,
                                            {{"data", data},
                                             {"id_fornecedor", idFornecedor},
                                             {"documento", n.numero.left(10)},
                                             {"situacao", QStringLiteral("A")}},
                                            QString(), c);
    // `produto` appends to this for each code or bar code it had to change, and the user gets it
    // all in the result.
    QString observacoes;
    const int casas = doc.casasValorUnitario();
    for (size_t k = 0; k < n.itens.size(); ++k) {
        const Item& i = n.itens[k];
        const QString codigo = codigoItem(i.codigo);
        // Skipping it would leave the order short of what the invoice bills.
        if (codigo.isEmpty())
            recusa(QStringLiteral("O item %1 da NF-e (%2) não tem código de produto.")
                       .arg(k + 1)
                       .arg(i.descricao));
        // Called only for its refusal: the result is dropped and the line below is given the
        // invoice's full quantity.
        quantidadeGravada(i, k);
        // The same calculation as in `Arredondamentos`, so the unit value written is the one the
        // user was asked about.
        const Currency unitario = unitarioDe(i, casas);
        // A discount equal to the item's value gives a unit cost of zero, which is accepted; only
        // a negative one is refused.
        if (unitario < Currency())
            recusa(QStringLiteral("O desconto do item %1 da NF-e (%2) é maior que o seu valor.")
                       .arg(k + 1)
                       .arg(i.descricao));
        // The cost matters only for a product that has to be created: one that is found keeps its
        // prices.
        const qint64 idProduto = produto(i, codigo, unitario, cfg, observacoes, c);
        const qint64 idItem =
            core::RetornaProximoIdTravado("itens_pedidos_compras", "id_item_pedido_compra", c);
        documento::GravaLinha(
            doc, documento::NaEscala(doc, {r.idPedido, idItem, idProduto, i.quantidade, unitario}),
            {true, AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade}, c);
        // Called after each line, the last one included, so the user can still cancel then.
        // Throwing leaves the lines already written for the caller's rollback; without a callback
        // the import runs to its end.
        if (progresso && !progresso(qsizetype(k) + 1, qsizetype(n.itens.size()))) throw Cancelada();
    }
    // Logged only once every line is in, so a refused or cancelled import does not get this far.
    GeraLog(QStringLiteral("Importou NFE, cód.pedido:") + QString::number(r.codigo), c);
    r.observacoes =
        QStringLiteral("O código do pedido gerado é:") + QString::number(r.codigo) + observacoes;
    return r;
}

}  // namespace nfe

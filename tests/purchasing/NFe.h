#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/db/Currency.h"

// NF-e files made by the tests: an invoice of the given items, in the authorised-invoice
// envelope or alone, with a valid access key unless told otherwise.
namespace compras {

struct ItemNFe {
    QString cProd = QStringLiteral("ABC1");
    QString xProd = QStringLiteral("Parafuso sextavado");
    QString cEAN = QStringLiteral("7891234567895");
    QString qCom = QStringLiteral("10.0000");
    QString vUnCom = QStringLiteral("5.0000000000");
    QString vFrete, vDesc;
    QString vProd;  // empty: qCom times vUnCom, to the cent, as an issuer writes it

    QString valorProduto() const {
        if (!vProd.isEmpty()) return vProd;
        const auto q = db::Currency::parse(qCom), v = db::Currency::parse(vUnCom);
        if (!q || !v) return QStringLiteral("0.00");
        return db::Currency::mul(*q, *v)
            .rounded(2, db::Rounding::HalfAwayFromZero)
            .toString(2)
            .replace(u',', u'.');
    }
};

struct NFe {
    bool envelope = true;
    QString nNF = QStringLiteral("123456");
    QString dhEmi = QStringLiteral("2024-03-05T10:15:00-03:00");
    QString dEmi;
    QString cnpj = QStringLiteral("12345678000195");
    QString cpf;
    QString chave;  // empty: a valid key
    QString ns = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
    std::vector<ItemNFe> itens = {ItemNFe{}};

    static QString chaveValida() {
        const QString base = QStringLiteral("3524031234567800019555001000123456100012345");
        int soma = 0, peso = 2;
        for (int i = int(base.size()) - 1; i >= 0; --i) {
            soma += base[i].digitValue() * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        const int resto = soma % 11;
        return base + QString::number(resto < 2 ? 0 : 11 - resto);
    }

    QByteArray xml() const {
        auto tag = [](const QString& nome, const QString& valor) {
            return valor.isNull() ? QString()
                                  : u'<' + nome + u'>' + valor + QStringLiteral("</") + nome + u'>';
        };
        QString det;
        for (size_t i = 0; i < itens.size(); ++i) {
            const ItemNFe& it = itens[i];
            det += QStringLiteral("<det nItem=\"%1\"><prod>").arg(i + 1) + tag("cProd", it.cProd) +
                   tag("cEAN", it.cEAN) + tag("xProd", it.xProd) + tag("NCM", "73181500") +
                   tag("CFOP", "5102") + tag("uCom", "UNID") + tag("qCom", it.qCom) +
                   tag("vUnCom", it.vUnCom) + tag("vProd", it.valorProduto()) +
                   tag("vFrete", it.vFrete) + tag("vDesc", it.vDesc) +
                   QStringLiteral(
                       "</prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST>"
                       "</ICMS00></ICMS></imposto></det>");
        }
        const QString inf =
            QStringLiteral("<infNFe versao=\"4.00\" Id=\"NFe%1\">")
                .arg(chave.isNull() ? chaveValida() : chave) +
            QStringLiteral("<ide><cUF>35</cUF>") + tag("nNF", nNF) + tag("dhEmi", dhEmi) +
            tag("dEmi", dEmi) + QStringLiteral("</ide><emit>") + tag("CNPJ", cnpj) +
            tag("CPF", cpf) + tag("xNome", "Distribuidora Águia Ltda") + tag("xFant", "Águia") +
            QStringLiteral(
                "<enderEmit><xLgr>Rua das Flores</xLgr><nro>100</nro><xBairro>Centro"
                "</xBairro><xMun>Campinas</xMun><UF>SP</UF><CEP>13010000</CEP>"
                "<fone>1932345678</fone></enderEmit><IE>123456789</IE></emit>") +
            det + QStringLiteral("<total><ICMSTot><vNF>50.00</vNF></ICMSTot></total></infNFe>");
        const QString nfe = QStringLiteral("<NFe xmlns=\"%1\">").arg(ns) + inf +
                            QStringLiteral(
                                "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
                                "<SignedInfo/></Signature></NFe>");
        const QString doc = envelope
                                ? QStringLiteral(
                                      "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                                      "versao=\"4.00\">") +
                                      nfe + QStringLiteral("<protNFe versao=\"4.00\"/></nfeProc>")
                                : nfe;
        return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + doc).toUtf8();
    }
};

}  // namespace compras

// A payment form declared beside the program's own (this folder's test declares one) meeting what
// a database made before it holds: profiles without its permission rows, and money rows whose
// tag only the declaration knows.
#include <QApplication>
#include <algorithm>

#include "core/DataModuleCabecalho.h"
#include "core/Permissoes.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Sessao.h"
#include "core/usuarios/uManutPermissoes.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LookupCombo.h"
#include "reports/finance/Comissoes.h"
#include "reports/road/Chaves.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "shell/TelasNucleo.h"
#include "tests/reports/Previa.h"
#include "tests/reversals/Reversoes.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Gravacao.h"

using namespace reversoes;

namespace {

// The service order's rows of the forms declared beside the five.
std::vector<finalizacao::FormaPagamento> declaradasDaOrdem() {
    std::vector<finalizacao::FormaPagamento> l;
    for (const finalizacao::FormaPagamento& f : FinalizacaoOrdemServicos().formas)
        if (!dominio::codigoDeclarado(f.forma).empty()) l.push_back(f);
    return l;
}

class BancoAnterior : public Reversoes {
protected:
    void SetUp() override {
        Reversoes::SetUp();
        ASSERT_FALSE(declaradasDaOrdem().empty());
        ASSERT_FALSE(CodigosPermissaoDeclarados().empty());
    }
};

// The clerk's report of a seller's open commissions names the customer behind each row: an
// order finished in a declared form is read back to its customer by the form's own tag.
TEST_F(BancoAnterior, TheCommissionReportNamesTheCustomerOfAnOrderFinishedInADeclaredForm) {
    RegistraCabecalhoEmpresa();
    TdmCabecalho cabecalho;
    dmCabecalho = &cabecalho;
    relatorio::LimpaRotinas();
    RegistraRelatoriosComissoes();
    for (const finalizacao::FormaPagamento& f : declaradasDaOrdem()) {
        SCOPED_TRACE(f.objeto.toStdString());
        db::Query::execute(QStringLiteral("DELETE FROM comissoes"));
        documentoAberto(Tipo::OrdemServicos);
        finaliza(Tipo::OrdemServicos, f.forma);
        const int n = int(escalar(QStringLiteral("SELECT COUNT(*) FROM comissoes WHERE "
                                                 "modulo = '%1'")
                                      .arg(dominio::texto(f.modulo)))
                              .toInt());
        ASSERT_GE(n, 1);
        relatorio::Parametros p;
        p.codigo = QStringLiteral("30");
        const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        const auto r =
            test::roda("ComissoesUmVendedorAII", hoje.toLatin1().constData(),
                       hoje.toLatin1().constData(), relatorio::Dialogo::DatasVendedor, p);
        ASSERT_EQ(r.previas, 1);
        EXPECT_EQ(test::coluna(r.previa, "mNOME_CLIENTE"), QStringList(n, QStringLiteral("CIDA")));
        EXPECT_EQ(test::coluna(r.previa, "mCODIGO_CLIENTE"), QStringList(n, QStringLiteral("80")));
    }
    relatorio::LimpaRotinas();
    dmCabecalho = nullptr;
}

// The grid's rows as "code|caption|SIM or NÃO", in the order shown.
QStringList grade(TfManutPermissoes& f) {
    QStringList l;
    auto* m = f.dbgPermissoes->dataModel();
    for (int r = 0; r < m->rowCount(); ++r)
        l << QStringList{m->index(r, 0).data().toString(), m->index(r, 1).data().toString(),
                         m->index(r, 2).data().toString()}
                 .join(u'|');
    return l;
}

int linhas(int perfil, const char* codigo) {
    return int(escalar(QStringLiteral("SELECT COUNT(*) FROM permissoes_perfis WHERE id_perfil = "
                                      "%1 AND codigo_modulo = '%2'")
                           .arg(perfil)
                           .arg(QLatin1String(codigo)))
                   .toInt());
}

// A profile made before the form was declared has none of its codes. The administrator's
// permission screen lists each, denied, in code order under its caption; "Alterar Permissão"
// grants it (one row, even when another workstation wrote one meanwhile), and the clerk's
// chooser then opens the form.
TEST_F(BancoAnterior, AProfileFromBeforeTheFormIsListedItsCodeAndTheGrantOpensTheForm) {
    db::Query::execute(
        QStringLiteral("INSERT INTO perfis (id_perfil, descricao) VALUES (2, 'CAIXA')"));
    const auto declarados = CodigosPermissaoDeclarados();
    test::Grava([&] {
        for (const CodigoPermissao& c : CodigosPermissao())
            if (std::ranges::none_of(declarados, [&](const CodigoPermissao& d) {
                    return qstrcmp(d.codigo, c.codigo) == 0;
                }))
                InsertPermissaoPerfil(2, QLatin1String(c.codigo), QString::fromUtf8(c.modulo));
    });
    AmbSessao().AMB_Login = ChaveLogin::Ligado;
    AmbSessao().AMB_IdPerfilUsuario = 2;
    const finalizacao::FormaPagamento forma = declaradasDaOrdem().front();
    EXPECT_FALSE(TemPermissao(forma.permissao, false));

    AmbSessao().AMB_IdPerfilUsuario = 1;
    RegistraTelasNucleo();
    bool vista = false;
    dialogos.onModal([&](QDialog& d) {
        vista = true;
        auto& f = dynamic_cast<TfManutPermissoes&>(d);
        EXPECT_EQ(f.cbPerfis->currentText(), QStringLiteral("CAIXA"));
        const QStringList antes = grade(f);
        QStringList codigos;
        for (const QString& l : antes) codigos << l.section(u'|', 0, 0);
        EXPECT_TRUE(std::ranges::is_sorted(codigos));
        EXPECT_EQ(qsizetype(antes.size()), qsizetype(CodigosPermissao().size()));
        for (const CodigoPermissao& c : declarados)
            EXPECT_TRUE(antes.contains(QLatin1String(c.codigo) + u'|' +
                                       QString::fromUtf8(c.modulo) + QStringLiteral("|NÃO")))
                << c.codigo;

        f.dbgPermissoes->setCurrentIndex(
            f.dbgPermissoes->model()->index(int(codigos.indexOf(forma.permissao)), 0));
        test::fotografa(f, QStringLiteral("permissoes_codigo_declarado"));

        // The last declared code is granted by another workstation while this screen shows it
        // missing; the order's code is granted here.
        const CodigoPermissao& outro = declarados.back();
        ASSERT_NE(QLatin1String(outro.codigo), forma.permissao);
        for (const QString& codigo : {QString::fromLatin1(outro.codigo), forma.permissao}) {
            if (codigo == QLatin1String(outro.codigo)) {
                test::GravacaoAberta t;
                InsertPermissaoPerfil(2, codigo, QString::fromUtf8(outro.modulo));
                t.commit();
            }
            const int linha = int(codigos.indexOf(codigo));
            f.dbgPermissoes->setCurrentIndex(f.dbgPermissoes->model()->index(linha, 0));
            f.btnAlterar->click();
            EXPECT_TRUE(grade(f).at(linha).endsWith(QStringLiteral("|SIM")))
                << codigo.toStdString();
            EXPECT_EQ(linhas(2, codigo.toLatin1().constData()), 1) << codigo.toStdString();
        }
        EXPECT_EQ(grade(f).size(), antes.size());
        // Now a stored row: the next click withdraws it as any other.
        f.btnAlterar->click();
        EXPECT_EQ(grade(f).at(int(codigos.indexOf(forma.permissao))).section(u'|', 2),
                  QStringLiteral("NÃO"));
        f.btnAlterar->click();
        f.btnFechar->click();
    });
    ASSERT_TRUE(AbreTela(QStringLiteral("DefinePermissesdePerfisdeUsurios1"), nullptr));
    ASSERT_TRUE(vista);
    EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();

    AmbSessao().AMB_IdPerfilUsuario = 2;
    documentoAberto(Tipo::OrdemServicos);
    finaliza(Tipo::OrdemServicos, forma.forma);
    EXPECT_EQ(escalar(QStringLiteral("SELECT forma_pagamento FROM ordens_servicos WHERE "
                                     "situacao = 'F'"))
                  .toString(),
              forma.letra);
}

}  // namespace

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

#include "platform/ui/EsperaBanco.h"

namespace {

using namespace std::chrono_literals;

class EsperaBancoTest : public testing::Test {
protected:
    void SetUp() override { espera.setMostraApos(1ms); }
    void TearDown() override {
        espera.done();
        espera.setMostraApos(ui::EsperaBanco::MostraApos);
    }
    ui::EsperaBanco& espera = ui::EsperaBanco::instancia();
};

// The close button of the title bar is "Cancelar", in the program's own check too (its window
// counts and may be given up as any): the check knows it was given up.
TEST_F(EsperaBancoTest, TheTitleBarsCloseGivesTheWaitUpAsCancelarDoes) {
    {
        ui::EsperaBanco::Verificacao verificacao;
        ASSERT_TRUE(espera.proceed(db::WaitKind::Server, 2s));
        QDialog* janela = espera.janela();
        ASSERT_NE(janela, nullptr);
        EXPECT_TRUE(janela->findChild<QPushButton*>(QStringLiteral("btnCancelar"))->isVisible());
        EXPECT_FALSE(verificacao.desistiu());
        janela->close();
        EXPECT_FALSE(espera.proceed(db::WaitKind::Server, 3s));
        EXPECT_TRUE(verificacao.desistiu());
        espera.done();
    }
    ui::EsperaBanco::Verificacao outra;
    ASSERT_TRUE(espera.proceed(db::WaitKind::Lock, 2s));
    QDialog* janela = espera.janela();
    ASSERT_NE(janela, nullptr);
    janela->close();
    EXPECT_FALSE(espera.proceed(db::WaitKind::Lock, 3s));
    EXPECT_TRUE(outra.desistiu());
}

}  // namespace

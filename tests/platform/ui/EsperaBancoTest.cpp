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

// The close button of the title bar is "Cancelar"; the program's own check, shown without
// "Cancelar", is given up by nothing the clerk does, that button included.
TEST_F(EsperaBancoTest, TheTitleBarsCloseGivesUpOnlyWhatCancelarWould) {
    {
        ui::EsperaBanco::Verificacao verificacao;
        ASSERT_TRUE(espera.proceed(db::WaitKind::Server, 2s));
        QDialog* janela = espera.janela();
        ASSERT_NE(janela, nullptr);
        EXPECT_FALSE(janela->findChild<QPushButton*>(QStringLiteral("btnCancelar"))->isVisible());
        janela->close();
        EXPECT_TRUE(espera.proceed(db::WaitKind::Server, 3s));
        EXPECT_EQ(espera.janela(), janela) << "closed while nothing can be given up";
        espera.done();
    }
    ASSERT_TRUE(espera.proceed(db::WaitKind::Lock, 2s));
    QDialog* janela = espera.janela();
    ASSERT_NE(janela, nullptr);
    janela->close();
    EXPECT_FALSE(espera.proceed(db::WaitKind::Lock, 3s));
}

}  // namespace

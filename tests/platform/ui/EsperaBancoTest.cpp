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

// The close button of the title bar is "Cancelar", for a silent server and a held lock alike.
TEST_F(EsperaBancoTest, TheTitleBarsCloseGivesTheWaitUpAsCancelarDoes) {
    for (const db::WaitKind tipo : {db::WaitKind::Server, db::WaitKind::Lock}) {
        ASSERT_TRUE(espera.proceed(tipo, 2s));
        QDialog* janela = espera.janela();
        ASSERT_NE(janela, nullptr);
        EXPECT_TRUE(janela->findChild<QPushButton*>(QStringLiteral("btnCancelar"))->isVisible());
        janela->close();
        EXPECT_FALSE(espera.proceed(tipo, 3s));
        espera.done();
        EXPECT_TRUE(espera.proceed(tipo, 0s));  // the next wait starts afresh
    }
}

}  // namespace

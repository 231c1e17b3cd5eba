#include "sales/uFinalizaVendaVista.h"

#include "core/Caixa.h"
#include "core/Dominio.h"
#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "platform/db/Transaction.h"
#include "sales/uDadosVendas.h"

using db::Currency;

TfFinalizaVendaVista::TfFinalizaVendaVista(QWidget* parent) : TfFinalizaVenda(parent) {
    setObjectName(QStringLiteral("fFinalizaVendaVista"));
    setWindowTitle(QStringLiteral("Finalização da Venda a Vista"));
}

TfFinalizaVendaVista& FinalizaVendaVista() {
    static auto* f = new TfFinalizaVendaVista;
    return *f;
}

void TfFinalizaVendaVista::formShow() {
    reinicia();
    mostraVenda();
}

bool TfFinalizaVendaVista::FinalizarVendaVista(qint64 IdVenda, Currency ValorTotal,
                                               const QString& DescRP, Currency Desconto,
                                               db::Connection& c) {
    try {
        db::Transaction t(c);
        finalizacao::Pedido p;
        p.idVenda = IdVenda;
        p.total = ValorTotal;
        p.desconto = {DescRP, Desconto};
        p.formaPagamento = dominio::FormaPagamentoVenda::AVista;
        p.moduloComissao = dominio::Modulo::VendaVista;
        // Always written, also for a net amount of 0,00.
        p.gravaPagamento = [](const finalizacao::Venda& v, db::Connection& c) {
            TVOCaixa caixa;
            caixa.Descricao = QStringLiteral("Venda a vista, cód.venda:") + v.documento();
            caixa.Data = v.data;
            caixa.Valor = v.liquido;
            caixa.Modulo = QStringLiteral("VVIST");
            caixa.DC = QStringLiteral("C");
            caixa.Documento = v.documento();
            caixa.IdCliente = int(v.idCliente);
            caixa.IdModulo = int(v.id);
            core::InsereLancamentoCaixa(caixa, c);
        };
        finalizacao::Finaliza(p, c);
        t.commit();
        return true;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcVendas(), kNaoFinalizada, e);
        return false;
    }
}

void TfFinalizaVendaVista::btnConfirmarClick() {
    if (!CalculaValorTotal() || !ChecaDescontoMaximo()) return;
    const finalizacao::Desconto d = desconto();
    if (!FinalizarVendaVista(Venda->IDVenda, total(), d.unidade, d.valor)) {
        ExibeMensagem(kNaoFinalizada);
        return;
    }
    concluida(QStringLiteral("V"), QStringLiteral("A Vista"),
              QStringLiteral("Venda %1 finalizada a vista."));
}

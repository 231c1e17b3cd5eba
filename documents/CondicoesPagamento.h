#pragma once
#include <QPointer>
#include <QString>
#include <functional>
#include <initializer_list>

#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"

class QHBoxLayout;
class TEditZk;
class TBitBtnZk;
class TMemoZk;

// The small pieces the quotes' dialogs are built from.
namespace dialogo {

QString formataMoeda(db::Currency v);
QString formataNumero(db::Currency v);
TEditZk* campo(QWidget* dono, const char* nome, bool somenteLeitura);
TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto);
QHBoxLayout* linhaBotoes(std::initializer_list<TBitBtnZk*> botoes);

// One window per kind over its entry form, made on first use and kept while it lives.
template <class T, class Dono>
T& janela(QPointer<T>& d, Dono& f) {
    if (!d) {
        d = new T(f);
        d->setWindowFlags(d->windowFlags() | Qt::Window);
    }
    return *d;
}

}  // namespace dialogo

// A document's payment terms as typed text, in capitals; the kind gives its words, its reader and
// its writer.
class TfCondicoesPagamento : public ui::FormBase {
    Q_OBJECT
public:
    struct Declaracao {
        QString nomeObjeto;  // "fCondicoesPagamentoOrcVenda"
        QString titulo;
        std::function<void()> gravaNovo;  // a new document written first
        std::function<qint64()> id;       // 0 when it could not be
        std::function<bool()> consultando;
        std::function<QString(qint64)> le;
        std::function<QString(qint64)> situacao;
        QString naoAberto;
        std::function<void(TfCondicoesPagamento&)> aoNaoAberto;  // after the message, if any
        // The writer with its log line, run in the dialog's transaction; throws.
        std::function<void(qint64, const QString&)> grava;
        QString naoGravou;  // told, with the cause logged, when the writer fails
    };
    TfCondicoesPagamento(Declaracao d, QWidget* dono);

    void btnGravarClick();

    TMemoZk* edCondicoesPagamento;
    TBitBtnZk *btnGravar, *btnFechar;

protected:
    void formShow() override;

private:
    Declaracao d_;
};

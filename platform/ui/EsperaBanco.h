#pragma once
#include <QPointer>
#include <QString>
#include <deque>

#include "platform/db/Waiting.h"

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace ui {

// The small window a call that waits on the database shows on the user's thread after about a
// second: another workstation holds what it needs, the server does not answer, or a report
// reads many rows. The event loop runs between the wait's steps; "Cancelar" gives the wait up
// (the writer's transaction then rolls back; the report's reading stops). Installed once by the
// program (install()), and by tests that look at it.
class EsperaBanco final : public db::Waiting {
public:
    static constexpr std::chrono::milliseconds MostraApos{900};

    static EsperaBanco& instancia();
    // Makes this the waiting shown for the calling thread's database calls.
    static void install();

    bool proceed(db::WaitKind kind, std::chrono::milliseconds elapsed) override;
    void done() override;
    void settled() override;
    bool lastLook() override;

    // The window while shown (tests); nullptr otherwise.
    QDialog* janela() const;
    // Tests that look at the window without a wait of MostraApos.
    void setMostraApos(std::chrono::milliseconds apos) { apos_ = apos; }
    static QString texto(db::WaitKind kind, std::chrono::milliseconds elapsed);

    // A check the program makes by itself in the background while it lives (the idle
    // connection check and its reconnect, ui::VerificaConexao): each of its calls to the server
    // is given up after Limite (the dead-peer time when shorter), though the server answers
    // (db::CallLimit), and shows nothing (db::QuietCalls): a counter nobody uses never gets a
    // window, and its keys wait in the queue for those few seconds at most.
    class Verificacao {
    public:
        static constexpr std::chrono::seconds Limite{5};
        Verificacao();
        ~Verificacao();
        Verificacao(const Verificacao&) = delete;
        Verificacao& operator=(const Verificacao&) = delete;

    private:
        db::CallLimit limite_;
        db::QuietCalls quietas_;
    };

    // A key typed while the window is up that is not its own (Esc gives the wait up; Cancelar
    // takes no focus): kept, in order, for the field the clerk was typing in (tests).
    struct Tecla {
        int key;
        Qt::KeyboardModifiers modificadores;
        QString texto;
    };
    void guarda(const Tecla& t);
    // A box that rose over a field keeps what was typed in it that is not its own (a scan's
    // next code): `destino` is where the focus was when it rose; entregaGuardadas() once it
    // closed types them there, as the wait window's are.
    void guarda(const Tecla& t, QWidget* destino);
    void entregaGuardadas();

private:
    EsperaBanco() = default;
    void cria();
    // Hands the kept keys, in order, to the field that has the focus once no wait and no other
    // window is up; the clerk is told of those no field can take.
    void entrega();

    QPointer<QDialog> janela_;
    QLabel* texto_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    bool cancelada_ = false;
    bool esperando_ = false;
    std::deque<Tecla> guardadas_;
    int tentativas_ = 0;
    QPointer<QWidget> destino_;  // where the focus was when the window rose: its window takes them
    std::chrono::milliseconds apos_ = MostraApos;
};

}  // namespace ui

#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <deque>
#include <utility>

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
        bool antes_;
    };

    // A way out's short read (a document's closing total): quiet and limited as a check, but
    // the clerk waits on it: what they type meanwhile is kept for the window they typed it in,
    // and named once that window has closed, never dropped unsaid.
    class LeituraAoSair {
    public:
        LeituraAoSair();
        ~LeituraAoSair();
        LeituraAoSair(const LeituraAoSair&) = delete;
        LeituraAoSair& operator=(const LeituraAoSair&) = delete;

    private:
        Verificacao quieta_;
    };

    // What the clerk types while a call of theirs waits is kept, from the call's start, in one
    // queue, each key with the window it was typed in; the wait window, once up, takes Esc
    // alone. A call that ended well gives the keys back in order, through the window system's
    // own road (a shortcut acts as one), to the window they were typed in, once no call runs and
    // that window has the keyboard again. A box that rises first (the call failed, or it refused
    // something) uses none of them: naoUsadas() names them for that box, and the log holds them.
    struct Tecla {
        int key;
        Qt::KeyboardModifiers modificadores;
        QString texto;
        QPointer<QWidget> janela;  // the window it was typed for
    };
    // A box that rose over a field keeps what was typed in it that is not its own (a scan's
    // next code, with the Enter after it): `destino` is that field; entregaGuardadas() once it
    // closed types them there.
    void guarda(const Tecla& t, QWidget* destino);
    void entregaGuardadas();
    // A box is rising: what the clerk typed while their action waited is not used. Reads what
    // is still in the window system's queue first; returns the keys' words as typed ("7892
    // Enter F10"), empty when none, and logs them.
    QString naoUsadas();
    // A window of the action is opening: what was typed while it waited is read first, for the
    // window it was typed in, and never reaches the new one.
    void antesDeAbrir();
    // Whether keys are kept or the keeper still watches the clerk's input (tests).
    bool guardando() const { return guardando_ || !guardadas_.empty(); }
    // The words of keys, as the clerk typed them.
    static QString palavras(const std::deque<Tecla>& teclas);

private:
    class Guardiao;
    EsperaBanco() = default;
    void cria();
    // Another window of the program was activated while the wait window is up (a click): the
    // wait window takes the keyboard back, and the log says so.
    void trazDeVolta(QObject* ativada);
    void arma();
    void ligaGuardiao();
    void desligaGuardiaoSeLivre();
    // Reads what waits in the window system's queue into the kept keys.
    void leFila();
    void agendaEntrega();
    // Hands the kept keys, in order, to the window each was typed in, once no call runs and that
    // window has the keyboard; the clerk is told of those no window can take.
    void entrega();
    void avisaNaoUsadas(const QString& motivo);
    void repassa(const Tecla& t);
    // Keeps a key, within the bound.
    void poe(const Tecla& t);
    // The kept keys' words (those past the bound counted), the queue emptied.
    QString tiraPalavras();

    QPointer<QDialog> janela_;
    QLabel* texto_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    bool cancelada_ = false;
    bool chamada_ = false;      // a call of the clerk's is under way
    bool armada_ = false;       // a call of the action waited: its keys are the action's
    bool verificando_ = false;  // the program's own background check: nothing kept
    bool repassando_ = false;   // a kept key is being given back: its events go through
    bool repassandoAntes_ = false;
    bool lendo_ = false;  // the queue is read before a box or a window
    std::deque<Tecla> guardadas_;
    static constexpr std::size_t kMaxGuardadas = 2000;
    std::size_t excedentes_ = 0;  // keys past the bound
    int nivelEntrega_ = -1;       // the event loop level the keys are being given back from
    QElapsedTimer ativando_;      // since the keys wait for their window to have the keyboard
    static constexpr std::chrono::milliseconds kEsperaTeclado{5000};
    QPointer<QWidget> destino_;  // the window the call was made from
    Guardiao* guardiao_ = nullptr;
    bool guardando_ = false;  // the keeper sees every input event
    std::chrono::milliseconds apos_ = MostraApos;
};

}  // namespace ui

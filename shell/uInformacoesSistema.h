#pragma once
#include <QString>
#include <optional>

#include "platform/sys/EstadoTls.h"
#include "platform/ui/FormBase.h"

class QLineEdit;
class TBitBtnZk;

// What the system-information screen is made of, gathered apart so that each text can be
// checked with made-up sources.
struct FontesInformacoes {
    QString pasta;  // the program's folder, with its trailing separator
    QString versao;
    bool arquivoSingle = false;
    // The engine's answer: version and network protocol (empty for a local attachment); nothing
    // when the query gave no row.
    struct Motor {
        QString versao, protocolo;
    };
    std::optional<Motor> motor;
    QString banco;  // the database the program is connected to, as the engine was given it
    // This machine as the others reach it: its network address, else its name.
    QString endereco;                         // empty without one
    std::function<QString()> nomeComputador;  // throws when the system gives none
    std::optional<QString> pathConfigIni;     // nothing without Config.ini
    sys::EstadoTls tls;
    QString registro;  // the log file
};

struct TextosInformacoes {
    QString pasta, versaoSistema, redeSingle, versaoFirebird, caminhoRede, path, versaoSsl,
        registro;
};

TextosInformacoes MontaInformacoes(const FontesInformacoes& f);
// What another machine types in its database-folder dialog to open this program's database
// ("host/port:folder"): the server and folder it is connected to, a loopback name becoming this
// machine; for a single workstation, this machine as the server command makes it a server.
QString CaminhoParaEstacoes(const FontesInformacoes& f);
QString TextoEstadoTls(const sys::EstadoTls& tls);
// The sources of this program and its connection.
FontesInformacoes FontesReais();

class TfInformacoesSistema : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfInformacoesSistema(QWidget* parent = nullptr);

    QLineEdit *edPasta, *edVersaoSistema, *edRedeSingle, *edVersaoFirebird, *edCaminhoRede, *edPath,
        *edVersaoSSL, *edRegistro;
    TBitBtnZk* btnFechar;

protected:
    void formShow() override;
};

#pragma once
#include <memory>

#include "platform/ui/FormBase.h"

class QProgressBar;
class TBitBtnZk;
class TCheckBoxZk;
class TEditZk;
class TLabelZk;
namespace sys {
class HttpClient;
}

// The update window: the newest published version, its download (checked against the maker's
// signature before it is opened), the version history and the start-up check switch.
class TfAtualizacoes : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfAtualizacoes(QWidget* parent = nullptr);
    ~TfAtualizacoes() override;

    QString Versao;  // the running program's version; the caller sets edVersao too

    TEditZk* edVersao;
    TBitBtnZk* btnDownload;
    TBitBtnZk* btnFechar;
    TBitBtnZk* BitBtnZk1;
    TCheckBoxZk* cbMostrarNovasVersoes;
    TLabelZk* lbDownload;
    QProgressBar* ProgressBar1;
    std::unique_ptr<sys::HttpClient> IdHTTP;  // the installer's client

    void btnDownloadClick();
    void cbMostrarNovasVersoesClick();
    void BitBtnZk1Click();
    void btnFecharClick();

protected:
    void formShow() override;

private:
    bool BaixaInstalador(const QString& url, const QString& arquivo);
    void MostraProgresso(qint64 recebido, qint64 total);
};

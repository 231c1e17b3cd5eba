#pragma once
#include <QObject>
#include <optional>

#include "core/cadastro/Classes.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}
class TBitBtnZk;

// The services the firm renders and charges in service orders and their quotes.
const cadastro::Definicao& DefinicaoServicos();

// A service as the look-up by code returns it.
struct ServicoPorCodigo {
    qint64 IdServico = 0;
    qint64 Codigo = 0;
    QString Descricao, Unidade;
    db::Currency Valor, Comissao;
};

class TDmServicos : public cadastro::ModuloDe<DefinicaoServicos> {
    Q_OBJECT
public:
    using ModuloDe::ModuloDe;
    db::DataSet* const CdsServicos = lista;

    // The commission percentage; throws when the service does not exist.
    static db::Currency RetornaComissao(int IdServico,
                                        db::Connection& c = db::Connection::instance());
    // Only an active ("A") service may go into a service order or quote.
    static bool IsServicoAtivo(int IdServico);
    // The notes; empty when the service does not exist.
    static QString GetObservacoesServico(int IdServico);
    // The service with the typed code, for the services report.
    static std::optional<ServicoPorCodigo> ServicoDoCodigo(qint64 Codigo);
};
inline TDmServicos& DmServicos() {
    return cadastro::Unico<TDmServicos>();
}

class TfDadosServicos : public cadastro::EntradaDe<DefinicaoServicos> {
    Q_OBJECT
public:
    using EntradaDe::EntradaDe;
};

class TfManutServicos : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutServicos(QWidget* parent = nullptr);
    TBitBtnZk* btnReajustar;
    void btnReajustarClick();
};

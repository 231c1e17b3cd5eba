#pragma once
#include <QObject>
#include <memory>

namespace db {
class DataSet;
}
namespace report {
class RowSource;
}

// The company header of every report: the one row of cabecalho_relatorios. Report forms bind
// `fonte()` under the name "frxDBDataset2".
class TdmCabecalho : public QObject {
    Q_OBJECT
public:
    explicit TdmCabecalho(QObject* parent = nullptr);
    ~TdmCabecalho() override;

    // Closes and opens again, so the latest saved settings are used.
    void reabre();
    report::RowSource* fonte() const { return fonte_.get(); }

    db::DataSet* CdsCabecalho;

private:
    std::unique_ptr<report::RowSource> fonte_;
};

extern TdmCabecalho* dmCabecalho;

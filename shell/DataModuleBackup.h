#pragma once
#include <QDate>

struct TdmBackup {
    // The date of the last backup; 01/01/2000 when none was ever recorded.
    static QDate GetDataUltimoBackup();
};

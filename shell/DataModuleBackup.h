#pragma once
#include <QDate>

struct TdmBackup {
    // The date of the last backup; 01/01/2000 when none was ever recorded.
    static QDate GetDataUltimoBackup();
    // Records `data` (today) as the last backup's date in the table's single row; with no row,
    // nothing changes.
    static void SetDataUltimoBackup(const QDate& data = QDate::currentDate());
    // The date as this program last read or recorded it, for the reminder at closing, which
    // never waits on the server; invalid when it never did.
    static QDate UltimoBackupConhecido();
};

#include "shell/DataModuleBackup.h"

#include "platform/db/Query.h"

QDate TdmBackup::GetDataUltimoBackup() {
    db::Query q(QStringLiteral("SELECT ultimo_backup FROM backup"));
    q.exec();
    if (q.next() && !q.value(0).isNull()) return q.value(0).toDate();
    return QDate(2000, 1, 1);
}

void TdmBackup::SetDataUltimoBackup(const QDate& data) {
    db::Query::execute(QStringLiteral("UPDATE backup SET ultimo_backup = :ultimo_backup"),
                       {{QStringLiteral("ultimo_backup"), data}});
}

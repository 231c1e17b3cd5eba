#include "shell/DataModuleBackup.h"

#include "platform/db/Query.h"

namespace {
QDate& conhecido() {
    static QDate d;
    return d;
}
}  // namespace

QDate TdmBackup::GetDataUltimoBackup() {
    db::Query q(QStringLiteral("SELECT ultimo_backup FROM backup"));
    q.exec();
    QDate d(2000, 1, 1);
    if (q.next() && !q.value(0).isNull()) d = q.value(0).toDate();
    conhecido() = d;
    return d;
}

void TdmBackup::SetDataUltimoBackup(const QDate& data) {
    db::Query::execute(QStringLiteral("UPDATE backup SET ultimo_backup = :ultimo_backup"),
                       {{QStringLiteral("ultimo_backup"), data}});
    // The backup is made whether or not its date commits: the reminder may say so.
    conhecido() = data;
}

QDate TdmBackup::UltimoBackupConhecido() {
    return conhecido();
}

#pragma once
#include <QString>

// The maker's support contact, shown where the database cannot be found.
inline const QString kSuporteEmail = QStringLiteral("suporte@corvane.com.br");
inline const QString kSuporteTelefone = QStringLiteral("(11) 4002-8922");

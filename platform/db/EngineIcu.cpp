#include "platform/db/EngineIcu.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {

using DlOpen = void* (*)(const char*, int);

DlOpen systemDlopen() {
    static const DlOpen f = reinterpret_cast<DlOpen>(dlsym(RTLD_NEXT, "dlopen"));
    return f;
}

// "libicuuc.so.72" -> "72"; null for a name that is not an ICU library's.
const char* icuSuffix(const char* name) {
    for (const char* prefix : {"libicuuc.so.", "libicui18n.so."}) {
        const size_t n = std::strlen(prefix);
        if (std::strncmp(name, prefix, n) == 0) return name + n;
    }
    return nullptr;
}

const QByteArray& loaded() {
    static const QByteArray version = [] {
        QByteArray v;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* out) {
                const char* path = info->dlpi_name ? info->dlpi_name : "";
                const char* slash = std::strrchr(path, '/');
                const char* suffix = icuSuffix(slash ? slash + 1 : path);
                if (!suffix || !*suffix) return 0;
                *static_cast<QByteArray*>(out) = suffix;
                return 1;
            },
            &v);
        return v;
    }();
    return version;
}

}  // namespace

// The engine asks by bare name ("libicuuc.so.5_2"); a path, or any other library, goes on as
// the system's dlopen would take it.
extern "C" void* dlopen(const char* file, int mode) noexcept {
    if (file && !std::strchr(file, '/')) {
        const char* suffix = icuSuffix(file);
        if (suffix && !loaded().isEmpty() && loaded() != suffix) return nullptr;
    }
    return systemDlopen()(file, mode);
}

namespace db::icu {

const QString& loadedVersion() {
    static const QString v = QString::fromLatin1(loaded());
    return v;
}

bool guessesAnswered() {
    return dlsym(RTLD_DEFAULT, "dlopen") == reinterpret_cast<void*>(&::dlopen);
}

}  // namespace db::icu

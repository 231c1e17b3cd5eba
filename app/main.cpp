#include <malloc.h>

#include "app/RegistraPrograma.h"
#include "core/startup/ProgramaPrincipal.h"
#include "shell/uPrincipal.h"

int main(int argc, char** argv) {
    // Lists of 100,000 rows are opened and freed often: keeping freed memory in the process
    // instead of handing it back makes the next open much cheaper.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    programa::RegistraPrograma();
    return ExecutaPrograma(argc, argv, [] { return new TfPrincipal; });
}

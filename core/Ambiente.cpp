#include "core/Ambiente.h"

Ambiente& AMB() {
    static Ambiente ambiente;
    return ambiente;
}

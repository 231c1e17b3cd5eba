/*
 * Joins the ranges of upgrade steps, in order, into one chain built on the first call and handed
 * out as a view.
 */
#include <vector>

#include "core/schema/Passo.h"

namespace schema {

std::span<const Passo> Passos() {
    static const std::vector<Passo> cadeia = [] {
        std::vector<Passo> c;
        for (auto parte : {PassosVersao1a2(), PassosVersao3a7(), PassosVersao8a10(),
                           PassosVersao11a16(), PassosVersao17a23()})
            c.insert(c.end(), parte.begin(), parte.end());
        return c;
    }();
    return cadeia;
}

}  // namespace schema

#pragma once
#include "documents/Documento.h"

namespace documento {

// A kit's two kinds of lines as document lines: a header (`kits`) without date or status, no
// stock, cost or commission, four decimals so nothing typed is rounded, and the kit's stored
// `valor_total` following both kinds. The kit register writes through them and every document
// that includes a kit reads them.
const Definicao& ProdutosKit();
const Definicao& ServicosKit();

}  // namespace documento

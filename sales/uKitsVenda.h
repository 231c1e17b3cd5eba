#pragma once

class TfDadosVendas;

// "Incluir Kit" of the entry form.
void AbreKitsVenda(TfDadosVendas& venda);

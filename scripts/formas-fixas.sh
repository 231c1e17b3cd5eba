#!/usr/bin/env bash
# Lists the product lines that go by a built-in payment form's letter, value or money-row tag
# outside the built-in forms' declarations (a table's row comparing the stored letter included),
# and any in the forms the tests declare in a new form's files; what they need belongs on the
# form's row (`pagamento::Forma`, documents/Pagamentos.h). Prints nothing and exits 0 when there
# is none.
set -uo pipefail
cd "$(dirname "$0")/.."
tags='VVIST|VPRAZ|VCHEQ|VCART|VDEPO|OSVIS|OSPRA|OSCHE|OSCAR|OSDEP|PCFVI|PCFPR|PCFCH|PCFTR'
valores='(FormaPagamentoVenda|\bF)::(AVista|APrazo|Cheque|Cartao|Deposito)\b'
modulos='Modulo::(Venda|OrdemServico|PedidoCompra)(Vista|Prazo|Cheque|Cartao|Deposito|Transferencia)\b'
letras='\b[Ff][Oo][Rr][Mm][Aa][A-Za-z_.()]*[^;]{0,12}(==|!=) *(u|QLatin1String\(|QStringLiteral\()?"[VPCXDT]"'
sql="[Ff][Oo][Rr][Mm][Aa]_[Pp][Aa][Gg][Aa][Mm][Ee][Nn][Tt][Oo] *(=|<>|IN) *\\(?'[VPCXDT]'"
# A table's row that names the column and a letter to compare it with.
linha='"[Ff][Oo][Rr][Mm][Aa]_[Pp][Aa][Gg][Aa][Mm][Ee][Nn][Tt][Oo]"[^;]{0,40}"[VPCXDT]"'
declaracoes='^(core/Dominio\.h|documents/Pagamentos\.(h|cpp)|documents/Finaliza(Vista|Prazo|Cheque|Cartao|Deposito)\.(h|cpp)|sales/FinalizaVenda\.cpp|service_orders/FinalizaOrdemServicos\.cpp|purchasing/invoicing/FaturamentoPedidoCompra\.cpp|core/schema/)'
# The program's files, and the forms the tests declare in files laid out as a new form's are.
# Files not yet added count as well; the ignored ones (the build) do not.
arvore() { git ls-files --cached --others --exclude-standard -- "$@" | sort -u | while IFS= read -r f; do [ -f "$f" ] && printf '%s\n' "$f"; done; }
arvore '*.cpp' '*.h' | grep -Ev '^(tests|bench)/|'"$declaracoes" |
    cat - <(arvore 'tests/declared_forms/Finaliza*') |
    xargs grep -nE "\"($tags)\"|$valores|$modulos|$letras|$sql|$linha" |
    grep -vE '^[^:]+:[0-9]+: *//' 
exit 0

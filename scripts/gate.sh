#!/usr/bin/env bash
# Checks the tree in seconds before any build: formatting against .clang-format, that every
# include points down the layers, that no writer includes a message or dialog header, and that no
# catch block swallows a failure unsaid. Run from anywhere; exits non-zero naming file and line.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0

# Layers, lowest first. A file may include its own folder and any folder of a lower layer;
# tests/ may include anything.
layers=$(cat <<'TABLE'
platform/sys platform/db   0
platform/ui                1
platform/report            2
core                       3
shell stock                4
registers settings         5
finance stock/telas        5.5
documents                  6
kits                       6.5
purchasing service_orders sales  7
reports/road               8
reports/service_orders reports/finance reports/sales_stock reports/registers reports/purchasing reports/dialogs reports/charts reports/services_rendered  9
app bench                  10
TABLE
)

# The files a commit would take: tracked ones still on disk and new ones git does not ignore, so a
# file is checked before it is added.
arvore() {
    git ls-files --cached --others --exclude-standard -- "$@" | sort -u |
        while IFS= read -r f; do [ -f "$f" ] && printf '%s\n' "$f"; done
}
files=$(arvore '*.cpp' '*.h')

# 1. Include directions.
bad=$(git grep --untracked -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' -- '*.cpp' '*.h' | awk -v table="$layers" '
    BEGIN {
        n = split(table, rows, "\n")
        for (i = 1; i <= n; i++) {
            k = split(rows[i], w, " ")
            if (k < 2) continue
            for (j = 1; j < k; j++) level[w[j]] = w[k] + 0
        }
    }
    # The layer folder of a path: platform and reports have sub-layers, and so has stock for
    # its screens (stock/telas); the rest go by their top folder.
    function folder(p,   parts) {
        split(p, parts, "/")
        if (parts[1] == "platform" || parts[1] == "reports") return parts[1] "/" parts[2]
        if (parts[1] == "stock" && parts[2] == "telas") return "stock/telas"
        return parts[1]
    }
    {
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        inc = rest; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
        if (file ~ /^tests\//) next
        from = folder(file); to = folder(inc)
        if (!(from in level) || !(to in level)) next
        if (from == to) next
        if (level[to] < level[from]) next
        printf "%s:%s: includes \"%s\": %s may not include %s (layers point down only)\n", file, line, inc, from, to
    }')
if [ -n "$bad" ]; then
    echo "$bad"
    status=1
fi

# 2. Writers never talk to the user: they run inside a transaction and throw core::Recusa, and
# the form shows the text after the rollback. Writer files (path patterns) and the headers that
# reach a message box or a modal dialog, which they may not include.
writers='(^|/)DataModule[^/]*\.cpp$|(^|/)Dm[^/]*\.cpp$|^documents/(Documento|Finalizacao|Pagamentos)\.cpp$|^sales/FinalizaVenda\.cpp$|^core/Caixa\.cpp$|^finance/Travas\.cpp$|^stock/[^/]*\.cpp$'
dialog_headers='"core/Mensagens\.h"|"core/uMensagem\.h"|"platform/ui/Dialogs\.h"|<QMessageBox>|<QDialog>|<QInputDialog>|<QFileDialog>'
writer_files=$(arvore '*.cpp' | grep -E "$writers" | grep -v '^tests/' || true)
if [ -n "$writer_files" ]; then
    # shellcheck disable=SC2086
    bad=$(grep -n -E "^[[:space:]]*#[[:space:]]*include[[:space:]]+($dialog_headers)" $writer_files |
        awk -F: '{ inc = $0; sub(/^[^:]*:[^:]*:[[:space:]]*#[[:space:]]*include[[:space:]]+/, "", inc)
                   printf "%s:%s: includes %s: a writer may not reach a message or a dialog (throw core::Recusa)\n", $1, $2, inc }' || true)
    if [ -n "$bad" ]; then
        echo "$bad"
        status=1
    fi
fi

# 3. Every catch in the program logs the failure (qCWarning and its kin, core::RegistraFalha or
# RegistraRecusa, core::ExibeRecusa or ExibeFalha, ui::showException, ExibeErro), passes it on (throw, rethrow), shows a refusal (core::Recusa,
# RegistroAlterado, ...), or says in a comment why none of that is needed: a failure swallowed
# in silence is one nobody can ever find. Tests and benchmarks are exempt.
program_files=$(echo "$files" | grep -v -E '^(tests|bench)/' || true)
# shell ensures nothing inside is expanded; awk gets it verbatim.
# shellcheck disable=SC2016
catch_rule='
    function verdict(   ok) {
        ok = body ~ /(qC?(Warning|Info|Critical|Debug|Fatal)|RegistraFalha|RegistraRecusa|ExibeRecusa|ExibeFalha|showException|ExibeErro)[ \t]*\(/ ||
             body ~ /(^|[^A-Za-z_])(throw|rethrow_exception|rethrow_if_nested|current_exception|throw_with_nested)([^A-Za-z_]|$)/ ||
             body ~ /\/\// ||
             (head ~ /(Recusa|Recusado|Alterado)[ \t]*&/ && body ~ /Exibe[A-Za-z]*[ \t]*\(/)
        if (!ok) printf "%s:%d: catch block neither logs, passes the error on, nor says why (a comment)\n", file, line
    }
    FNR == 1 { state = 0 }
    {
        text = $0
        # Braces inside string and character literals do not count.
        gsub(/\\./, "", text)
        gsub(/"[^"]*"/, "\"\"", text)
        gsub(/'\''[^'\'']*'\''/, "'\'''\''", text)
        if (state == 0) {
            if (match(text, /(^|[^A-Za-z_])catch[ \t]*\(/)) {
                state = 1; file = FILENAME; line = FNR; head = ""; body = ""; depth = 0
                text = substr(text, RSTART + RLENGTH - 1)
                raw = $0
            } else next
        }
        n = length(text)
        for (i = 1; i <= n; i++) {
            c = substr(text, i, 1)
            if (state == 1) {
                if (c == "{") { state = 2; depth = 1; continue }
                head = head c
            } else if (state == 2) {
                body = body c
                if (c == "{") depth++
                else if (c == "}") { depth--; if (depth == 0) { verdict(); state = 0; 
                    # another catch on the same line ("} catch (...) {")
                    rest = substr(text, i + 1)
                    if (match(rest, /(^|[^A-Za-z_])catch[ \t]*\(/)) {
                        state = 1; line = FNR; head = ""; body = ""
                        text = substr(rest, RSTART + RLENGTH - 1); n = length(text); i = 0
                        continue
                    }
                    break } }
            }
        }
        if (state == 2) body = body "\n"
    }
'
if [ -n "$program_files" ]; then
    # shellcheck disable=SC2086
    bad=$(awk "$catch_rule" $program_files)
    if [ -n "$bad" ]; then
        echo "$bad"
        status=1
    fi
fi

# 3b. Reports take the payment forms from the kinds' rows: no stored payment letter in their
# queries, no fixed total memo per form in their layouts (one line repeated per row instead),
# no layout sum picking a form by its letter (a group's line per row sums it instead).
bad=$(git grep --untracked -n -E "forma_pagamento[[:space:]]*(=|IN)[[:space:]]*\(?'" -- 'reports/*.cpp' 'reports/*.h' || true)
bad+=$(git grep --untracked -n -E 'name="lb(Total|T|E)(V|P|C|X|D|T|Vista|Prazo|Cheque|Cartao|Deposito)"' -- 'reports/*/layouts/fr*Finalizad*.xml' 'reports/*/layouts/frResumoVendas.xml' 'reports/purchasing/layouts/*.xml' || true)
bad+=$(git grep --untracked -n -E "FORMA_PAGAMENTO(&quot;|\")[[:space:]]*(=|<>|IN)[[:space:]]*\(?'" -- 'reports/*/layouts/*.xml' || true)
if [ -n "$bad" ]; then
    echo "$bad" | sed 's/$/: a report names a payment form: take it from the kind'"'"'s rows/'
    status=1
fi

# 3c. Outside the payment forms' declarations nothing goes by a built-in form's letter, value
# or money-row tag: what a screen or printout needs is on the form's row.
bad=$(scripts/formas-fixas.sh)
if [ -n "$bad" ]; then
    echo "$bad" | sed 's/$/: a built-in payment form spelled: read it from the form'"'"'s row (pagamento::Forma)/'
    status=1
fi

# 3d. A question is asked only through PerguntaSimNao (core/Mensagens.cpp), which logs it with the
# answer given; the dialog seams that answer it are the only others to name it.
bad=$(git grep --untracked -n -E 'MessageKind::Question' -- '*.cpp' '*.h' ':!tests/' ':!bench/' \
    ':!core/Mensagens.cpp' ':!platform/ui/Dialogs.*' ':!reports/road/SemTela.cpp' || true)
if [ -n "$bad" ]; then
    echo "$bad" | sed 's/$/: a question asked past PerguntaSimNao is not logged with its answer/'
    status=1
fi

# 4. Formatting.
if ! command -v clang-format >/dev/null; then
    echo "gate: clang-format is missing (scripts/deps.sh installs it)" >&2
    exit 2
fi
log=$(mktemp)
if ! echo "$files" | xargs -P "$(nproc)" -n 40 clang-format --dry-run --Werror 2>"$log"; then
    # One line a file: its first place that differs.
    awk -F: '/: error: / && !seen[$1]++ { printf "%s:%s: not formatted as .clang-format says\n", $1, $2 }' "$log"
    echo "To format them: clang-format -i with the files named above"
    status=1
fi
rm -f "$log"

if [ "$status" -eq 0 ]; then echo "gate: formatting, include layers, writers and catch blocks clean"; fi
exit "$status"

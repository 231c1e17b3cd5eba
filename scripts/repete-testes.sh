#!/usr/bin/env bash
# Runs the test command N times in a row (20 by default) over one fresh clone of this
# repository's HEAD and prints pass or fail per run, with the tests that failed and how long each
# run took; the logs stay in the clone's folder. Arguments after N go to ctest, as with test.sh:
#   scripts/repete-testes.sh 20
#   scripts/repete-testes.sh 50 -R 'Backup|Queda|Atualiza'
# Exits non-zero when any run failed.
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-20}
(($#)) && shift
clone=$(mktemp -d /tmp/corvane-repete.XXXXXX)
git clone -q . "$clone/arvore"
echo "clone de $(git rev-parse --short HEAD) em $clone/arvore"
# The first build is not a test run: it is done once, beforehand.
(cd "$clone/arvore" && scripts/deps.sh && scripts/build.sh >"$clone/build.log" 2>&1) ||
    { echo "o build falhou: $clone/build.log"; exit 1; }
falhas=0
for i in $(seq 1 "$n"); do
    log=$clone/execucao-$i.log
    inicio=$SECONDS
    if (cd "$clone/arvore" && ./test.sh "$@") >"$log" 2>&1; then
        echo "execução $i: passou em $((SECONDS - inicio)) s"
    else
        falhas=$((falhas + 1))
        echo "execução $i: FALHOU em $((SECONDS - inicio)) s ($log)"
        sed -n '/The following tests FAILED/,$p' "$log" | sed 's/^/    /'
    fi
done
echo "$((n - falhas)) de $n execuções passaram; os registros estão em $clone"
((falhas == 0))

#!/usr/bin/env bash
# The gate reads the files a commit would take: a new file is refused before `git add`, one the
# build folder holds (ignored) is not read, and a tracked file deleted on disk does not stop it.
#   gate-nao-rastreado-test.sh <source folder>
set -u
fonte=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
falha() { echo "FAIL: $*"; fail=1; }

mkdir -p "$dir/scripts" "$dir/core" "$dir/build/core"
cp "$fonte/scripts/gate.sh" "$fonte/scripts/formas-fixas.sh" "$dir/scripts/"
cp "$fonte/.clang-format" "$fonte/.gitignore" "$dir/"
cd "$dir" || exit 1
git init -q . && git config user.email t@t && git config user.name t
printf '#pragma once\nint um();\n' > core/Um.h
printf '#include "core/Um.h"\n\nint um() {\n    return 1;\n}\n' > core/Um.cpp
printf 'int dois() {\n    return 2;\n}\n' > core/Dois.cpp
git add -A && git commit -qm base

saida=$(scripts/gate.sh 2>&1) || falha "a clean tree fails: $saida"

# A catch that swallows its failure, in a file not yet added and in one of the build.
engole='void f() {\n    try {\n        g();\n    } catch (...) {\n    }\n}\n'
printf "$engole" > core/Novo.cpp
printf "$engole" > build/core/Gerado.cpp
rm core/Dois.cpp
saida=$(scripts/gate.sh 2>&1)
rc=$?
[ "$rc" -ne 0 ] || falha "the gate passed a new file with a silent catch"
grep -q '^core/Novo.cpp:4: catch block' <<<"$saida" || falha "the new file is not named: $saida"
grep -q 'Gerado' <<<"$saida" && falha "an ignored file was read: $saida"
grep -q 'Dois' <<<"$saida" && falha "a deleted file was read: $saida"

# Badly formatted and including upwards, still unadded.
printf '#include "app/Programa.h"\nint   tres( ){return 3;}\n' > core/Tres.cpp
saida=$(scripts/gate.sh 2>&1)
grep -q '^core/Tres.cpp:1: includes "app/Programa.h"' <<<"$saida" || falha "include not checked: $saida"
grep -q '^core/Tres.cpp:.*not formatted' <<<"$saida" || falha "format not checked: $saida"
exit $fail

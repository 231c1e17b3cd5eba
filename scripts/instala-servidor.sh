#!/usr/bin/env bash
# The shop's database server on this machine, in one command run as root:
#   sudo scripts/instala-servidor.sh [BACKUP.gbk]
# Installs the Firebird 3 server from Debian's packages when missing, applies the settings of
# docs/OPERATIONS.md, starts the service (and at every boot), creates the shop's database or
# restores it from BACKUP.gbk (a backup made by the program), and prints what each workstation
# needs. Run again, it changes only what is missing; an existing database is never replaced.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
[ "$(id -u)" = 0 ] || { echo "Rode como root: sudo scripts/instala-servidor.sh" >&2; exit 1; }
backup=""
case $# in
0) ;;
1) [ "${1#-}" = "$1" ] || { sed -n '3p' "$0" | sed 's/^# *//' >&2; exit 2; }
    backup=$(realpath -e -- "$1") || { echo "Backup não encontrado: $1" >&2; exit 1; }
    [ -f "$backup" ] || { echo "Não é um arquivo: $backup" >&2; exit 1; } ;;
*) sed -n '3p' "$0" | sed 's/^# *//' >&2; exit 2 ;;
esac

etc=/etc/firebird/3.0
conf=$etc/firebird.conf
pasta=/var/lib/firebird/3.0/data
banco=$pasta/corvane.fdb
porta=3050
servico=firebird3.0

# 1. The server, from Debian's packages.
faltam=()
for p in firebird3.0-server firebird3.0-utils; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltam+=("$p")
done
if ((${#faltam[@]})); then
    echo "Instalando ${faltam[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${faltam[@]}" >/dev/null
fi
# Debian gives the administrator (SYSDBA) a random password at install and keeps it here.
ISC_PASSWORD=""
# shellcheck disable=SC1090
. "$etc/SYSDBA.password"
[ -n "$ISC_PASSWORD" ] || { echo "Sem a senha do SYSDBA em $etc/SYSDBA.password" >&2; exit 1; }
export ISC_USER=SYSDBA ISC_PASSWORD  # the tools read it here, never from their command line

# 2. docs/OPERATIONS.md: a dead workstation's locks freed within half a minute.
sysctl_conf=/etc/sysctl.d/90-firebird.conf
cat >"$sysctl_conf.novo" <<'FIM'
# Corvane: a dead workstation's connection (and its locks) dropped within half a minute.
net.ipv4.tcp_keepalive_time = 10
net.ipv4.tcp_keepalive_intvl = 5
net.ipv4.tcp_keepalive_probes = 3
net.ipv4.tcp_retries2 = 5
FIM
mv "$sysctl_conf.novo" "$sysctl_conf"
sysctl -q -p "$sysctl_conf"

# The workstations reach the server over the network (Debian's listens on this machine alone),
# and no dummy packets (they would delay the drop). The file as it was is kept once beside it.
mudou=no
if grep -Eq '^[[:space:]]*(RemoteBindAddress|DummyPacketInterval)[[:space:]]*=' "$conf"; then
    [ -e "$conf.antes-do-corvane" ] || cp -p "$conf" "$conf.antes-do-corvane"
    sed -E -i 's/^([[:space:]]*(RemoteBindAddress|DummyPacketInterval)[[:space:]]*=.*)$/# \1  # Corvane: docs\/OPERATIONS.md/' "$conf"
    mudou=yes
fi

# 3. The service, now and at every boot.
no_ar() { (exec 3<>"/dev/tcp/127.0.0.1/$porta") 2>/dev/null; }
if [ -d /run/systemd/system ]; then
    systemctl enable -q "$servico"
    if [ $mudou = yes ] || ! systemctl is-active -q "$servico"; then systemctl restart "$servico"; fi
else
    update-rc.d "$servico" defaults >/dev/null 2>&1 || true
    if [ $mudou = yes ] || ! no_ar; then service "$servico" restart >/dev/null; fi
fi
for _ in $(seq 1 100); do no_ar && break; sleep 0.1; done
no_ar || { echo "O servidor Firebird não respondeu na porta $porta" >&2; exit 1; }

# 4. The shop's database, owned by the server's user.
if [ -e "$banco" ]; then
    if [ -n "$backup" ]; then
        echo "O banco de dados $banco já existe: o backup não foi restaurado, nada foi mudado." >&2
        echo "Para trocá-lo pelo backup, feche o programa em todas as estações e use" >&2
        echo "Utilitários->Restauração de Backup no programa (docs/OPERATIONS.md)." >&2
        exit 1
    fi
    echo "Banco de dados: $banco (já existia)"
elif [ -n "$backup" ]; then
    echo "Restaurando $backup em $banco"
    # Read by the server itself: a copy its user may read, removed afterwards.
    temp=$(mktemp -d /var/lib/firebird/3.0/backup/corvane.XXXXXX)
    trap 'rm -rf "$temp"; rm -f "$banco.restaurando"' EXIT
    cp -- "$backup" "$temp/backup.gbk"
    chown -R firebird:firebird "$temp"
    rm -f "$banco.restaurando"
    gbak -c -se "localhost/$porta:service_mgr" "$temp/backup.gbk" "$banco.restaurando"
    # The backup holds the day of the backup before it; its own day (at the head of the file, as
    # the C library writes a date) is the last one, so no workstation says none was ever made.
    dia=$(head -c 1024 -- "$backup" | tr -c '[:print:]' '\n' |
        sed -nE 's/^.*([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}).*$/\1/;T;p;q') || true
    if [ -n "$dia" ] && dia=$(LC_ALL=C date -d "$dia" +%F 2>/dev/null); then
        printf "UPDATE backup SET ultimo_backup = '%s' WHERE ultimo_backup < '%s';\nCOMMIT;\n" "$dia" "$dia" |
            isql-fb -q -bail "localhost/$porta:$banco.restaurando" >/dev/null ||
            echo "O dia do backup ($dia) não foi gravado no banco de dados restaurado." >&2
    fi
    gfix -write sync "localhost/$porta:$banco.restaurando"
    # Complete under its own name before anyone can open it.
    mv -- "$banco.restaurando" "$banco"
else
    criabanco=$raiz/build/app/corvane-criabanco
    if [ ! -x "$criabanco" ]; then
        # Built as the user who called sudo, so the build folder stays theirs.
        scripts/deps.sh
        if [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
            runuser -u "$SUDO_USER" -- scripts/build.sh corvane-criabanco
        else
            scripts/build.sh corvane-criabanco
        fi
    fi
    echo "Criando o banco de dados $banco"
    # Lock files of its own: the server's are not this process's business.
    lock=$(mktemp -d)
    FIREBIRD_LOCK=$lock "$criabanco" "$banco"
    rm -rf "$lock"
fi
chown firebird:firebird "$banco"
chmod 0660 "$banco"

# 5. What every workstation needs.
enderecos=$(hostname -I 2>/dev/null | tr ' ' '\n' | grep -v -e '^$' -e ':' || true)
primeiro=$(printf '%s\n' "$enderecos" | head -1)
echo
echo "Servidor pronto: $(hostname), endereços: ${enderecos//$'\n'/ } (porta $porta/tcp)."
echo "Em cada estação (caixa), na pasta do programa:"
echo
echo "    ./corvane.sh --servidor ${primeiro:-$(hostname)}/$porta:$pasta"
echo
echo "e, na janela \"Configurações do Banco de Dados\" que se abre, a senha do banco de dados:"
echo
echo "    $ISC_PASSWORD"
echo
echo "(a do administrador SYSDBA deste servidor, guardada aqui em $etc/SYSDBA.password)."

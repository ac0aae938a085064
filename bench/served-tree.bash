# Sourced by the network benchmarks: OpenSSH's sftp-server behind socat on the loopback,
# twinscan-delay-proxy in front of it adding a round trip, and sshfs mounting a tree through
# them. The sourcing script sets bin (the built bench tools), sftp_server, bench_name (the name
# its messages begin with) and, before it mounts, mnt (an empty mount point); when it exits it
# unmounts "$mnt" while mounted is set, and calls stop_servers.

# shellcheck disable=SC2154 # bin, sftp_server, bench_name and mnt are the sourcing script's
socat_pid=""
drain_pid=""
proxy_pid=""
mounted=""
ever_mounted=""

# The tools missing here, on standard output, one line; nothing when all are there.
missing_tools() {
    local missing=() tool
    for tool in sshfs socat fusermount3 "$@"; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    [[ -x "$sftp_server" ]] || missing+=("$sftp_server")
    [[ -w /dev/fuse ]] || missing+=("a writable /dev/fuse")
    [[ ${#missing[@]} -eq 0 ]] || echo "${missing[*]}"
}

# socat runs in a session of its own, so that its children (one socat and one sftp-server a
# connection) go with it.
stop_servers() {
    if [[ -n "$proxy_pid" ]]; then
        kill "$proxy_pid" 2>/dev/null || true
        wait "$proxy_pid" 2>/dev/null || true
        proxy_pid=""
    fi
    if [[ -n "$socat_pid" ]]; then
        kill -- "-$socat_pid" 2>/dev/null || true
        wait "$socat_pid" "$drain_pid" 2>/dev/null || true
        socat_pid=""
    fi
}
# Starts sftp-server behind socat on a free port of the loopback and, for a round trip above 0,
# the delay proxy in front of it; sets port to where sshfs connects. socat must send at once
# (nodelay): an answer it writes in pieces would otherwise wait for the delayed
# acknowledgement of the first, 40 ms on Linux, and those waits, not the round trips, would
# make the figures (ten times the time of a walk without them).
start_servers() {
    local rtt=$1 first=$((20000 + $$ % 20000)) socat_port socat_out line log=""
    for ((socat_port = first; socat_port < first + 20; socat_port++)); do
        exec {socat_out}< <(exec setsid socat -d -d \
            "TCP-LISTEN:$socat_port,bind=127.0.0.1,reuseaddr,fork,nodelay" "EXEC:$sftp_server" 2>&1)
        socat_pid=$!
        while read -r -u "$socat_out" line; do
            log=$line
            [[ $line != *" listening on "* ]] || break
        done
        [[ $log != *" listening on "* ]] || break
        exec {socat_out}<&-
        wait "$socat_pid" || true
        socat_pid=""
    done
    if [[ -z "$socat_pid" ]]; then
        echo "$bench_name: socat cannot listen on 127.0.0.1: $log" >&2
        exit 1
    fi
    # socat goes on logging every connection: what it writes must be read, or it stops.
    cat <&"$socat_out" >/dev/null &
    drain_pid=$!
    exec {socat_out}<&-
    port=$socat_port
    if [[ $rtt != 0 ]]; then
        local proxy_out word
        exec {proxy_out}< <(exec "$bin/twinscan-delay-proxy" 0 "$socat_port" "$rtt")
        proxy_pid=$!
        if ! read -r -u "$proxy_out" word port || [[ $word != ready ]]; then
            echo "$bench_name: the delay proxy did not start" >&2
            exit 1
        fi
        exec {proxy_out}<&-
    fi
}

mount_tree() {
    if ! sshfs -o directport="$port" "127.0.0.1:$1" "$mnt"; then
        if [[ -z "$ever_mounted" ]]; then
            echo "$bench_name: skipped: sshfs cannot mount here (FUSE refused)"
            exit 0
        fi
        echo "$bench_name: sshfs cannot mount $1" >&2
        exit 1
    fi
    mounted=1
    ever_mounted=1
}

unmount_tree() {
    fusermount3 -u "$mnt"
    mounted=""
}


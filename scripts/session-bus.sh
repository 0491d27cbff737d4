# session-bus.sh: sourced by the lane scripts.
#
# start_session_bus FOLDER [RUN-AS...] starts a private session bus whose
# socket is FOLDER/bus, as the desktop's own session bus would be, and sets
# session_bus_pid and DBUS_SESSION_BUS_ADDRESS (exported). Any user may
# connect: the compositor may run as nobody while the command under test stays
# the caller. The bus leads a session of its own, so that whatever it starts
# on demand is ended with it by stop_session_bus; it also ends when the
# script that started it goes (RUN-AS is prefixed with setpriv --pdeathsig).
start_session_bus() {
    local folder="$1"
    shift
    cat >"$folder/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$folder/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    chmod 644 "$folder/bus.conf"
    local run_as=("$@")
    [ ${#run_as[@]} -eq 0 ] && run_as=(setpriv --pdeathsig TERM)
    setsid "${run_as[@]}" dbus-daemon --config-file="$folder/bus.conf" --nofork --nopidfile \
        </dev/null >"$folder/bus.log" 2>&1 &
    session_bus_pid=$!
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/bus"
    for _ in $(seq 100); do
        [ -S "$folder/bus" ] && return 0
        kill -0 "$session_bus_pid" 2>/dev/null || break
        sleep 0.05
    done
    cat "$folder/bus.log" >&2
    echo "no session bus could be started" >&2
    return 1
}

stop_session_bus() {
    [ -n "${session_bus_pid:-}" ] || return 0
    kill -TERM -- "-$session_bus_pid" 2>/dev/null || true
    wait "$session_bus_pid" 2>/dev/null || true
    session_bus_pid=""
}

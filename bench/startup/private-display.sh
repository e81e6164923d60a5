# Sourced by the benchmarks that time windows: starts a private Xvfb and session bus for the run
# and exports DISPLAY, QT_QPA_PLATFORM, XDG_RUNTIME_DIR and DBUS_SESSION_BUS_ADDRESS. Needs $work
# (the run's own folder); sets $xvfb_pid and $bus_pid, which the caller's clean-up kills.
#
# The programs get a private session bus, as on a desktop: without one, Qt tries to start one
# (dbus-launch) the first time anything asks whether accessibility is on, which no desktop pays.
command -v Xvfb >/dev/null || { echo "Xvfb is missing: apt-get install xvfb" >&2; exit 1; }
# The server writes its display number once it accepts clients.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 10 -u "$display_fd" display || { echo "Xvfb did not start" >&2; exit 1; }
exec {display_fd}<&-
export DISPLAY=:$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$work/runtime"
if command -v dbus-daemon >/dev/null; then
    { read -r DBUS_SESSION_BUS_ADDRESS && read -r bus_pid; } < <(
        dbus-daemon --session --fork --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS
else
    echo "no dbus-daemon: the programs run without a session bus" >&2
fi

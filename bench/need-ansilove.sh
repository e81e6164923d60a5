# Sourced by the benchmarks that compare with ansilove: makes sure it is there. ansilove is only
# the yardstick of those runs, never a build or test dependency, so it is installed here, when
# one of them runs, and only where that can be done without asking (as root with apt-get).
if ! command -v ansilove >/dev/null; then
    if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
        echo "installing ansilove for the comparison..." >&2
        apt-get install -y ansilove >/dev/null
    else
        echo "ansilove is not installed; install it with: sudo apt-get install ansilove" >&2
        exit 1
    fi
fi

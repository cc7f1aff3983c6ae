#!/bin/sh
# Velmorix Studio update installer.
# Arguments: process id, verified package (zip), program folder, executable file name, the top
# folder the package must hold, the program's private state folder and, optionally, the seconds
# the new version has to confirm its start (default 30). The program starts this script
# detached and quits; the script waits for it, then swaps only the entries the package's top
# folder holds, one by one: the old ones go to a hidden work folder inside the program folder,
# everything else in the program folder stays where it is. The new version confirms its start
# by creating the file named in VELMORIX_UPDATE_CONFIRM; only then is the backup deleted.
# Whatever fails, the old entries come back, the reason is written to the state folder's log
# (the program shows it at its next start) and the old version is started again.

pid=$1
zip=$2
target=$3
exe=$4
root=$5
state=$6
confirmwait=${7:-30}
self=$0

# Set only for a version that the installer waits for.
unset VELMORIX_UPDATE_CONFIRM

reason=
pidok=
log=
work=
confirm=
watcher=

newid() {
    od -An -N16 -tx1 /dev/urandom | tr -d ' \n'
}

id=$(newid)

is_plain_name() {
    case $1 in
        '' | . | .. | */*) return 1 ;;
    esac
    return 0
}

exists() {
    [ -e "$1" ] || [ -L "$1" ]
}

# The log replaces that of an earlier run. It is written under a fresh name and renamed, so
# that nothing planted under the log's name is opened.
write_log() {
    [ -n "$log" ] || return 0
    if [ -d "$log" ] && [ ! -L "$log" ]; then
        return 0
    fi
    part="$state/.update-error-$id.part"
    if (set -C && printf '[%s] %s\n' "$(date -u '+%Y-%m-%d %H:%M:%SZ')" "$reason" >"$part") 2>/dev/null; then
        mv -f -- "$part" "$log" 2>/dev/null || rm -f -- "$part" 2>/dev/null
    fi
}

# A detached start cannot report a failed exec, so an executable that is missing or not
# executable counts as a failed start here.
start_program() {
    if [ ! -f "$target/$exe" ] || [ ! -x "$target/$exe" ]; then
        reason="The executable cannot be started: $target/$exe"
        return 1
    fi
    (cd -- "$target" && exec setsid -f -- "$target/$exe") </dev/null >/dev/null 2>&1 || {
        reason="The executable cannot be started: $target/$exe"
        return 1
    }
}

# Starts the new version in its own session under a watcher that notes its process id and,
# when it ends, its exit status.
start_new() {
    if [ ! -f "$target/$exe" ] || [ ! -x "$target/$exe" ]; then
        reason="The executable cannot be started: $target/$exe"
        return 1
    fi
    confirm="$state/started-$id"
    rm -f -- "$confirm" 2>/dev/null
    (
        cd -- "$target" || exit 1
        VELMORIX_UPDATE_CONFIRM=$confirm setsid -- "$target/$exe" &
        printf '%s\n' "$!" >"$work/pid"
        wait "$!"
        printf '%s\n' "$?" >"$work/exit.part" && mv -f -- "$work/exit.part" "$work/exit"
    ) </dev/null >/dev/null 2>&1 &
    watcher=$!
}

# Waits for the new version's confirmation; fails at once when it ends without one.
await_confirmation() {
    deadline=$(($(date +%s) + confirmwait))
    while [ ! -f "$confirm" ]; do
        if [ -f "$work/exit" ]; then
            [ -f "$confirm" ] && break
            reason="The new version exited with status $(cat -- "$work/exit") before it confirmed its start."
            return 1
        fi
        if [ "$(date +%s)" -ge "$deadline" ]; then
            reason="The new version did not confirm its start within $confirmwait s."
            return 1
        fi
        sleep 0.2
    done
    return 0
}

# Stops a new version that has not confirmed its start: first asked, then forced.
stop_new() {
    [ -n "$watcher" ] || return 0
    tries=0
    while [ ! -f "$work/exit" ] && [ "$tries" -lt 100 ]; do
        if [ -f "$work/pid" ]; then
            newpid=$(cat -- "$work/pid")
            case $newpid in
                '' | *[!0-9]*) ;;
                *)
                    if [ "$tries" -lt 50 ]; then
                        kill -TERM "$newpid" 2>/dev/null
                    else
                        kill -KILL "$newpid" 2>/dev/null
                    fi
                    ;;
            esac
        fi
        tries=$((tries + 1))
        sleep 0.2
    done
    # A process that cannot be stopped is left to its watcher, which must not hold us up.
    [ -f "$work/exit" ] || kill "$watcher" 2>/dev/null
    wait "$watcher" 2>/dev/null
    watcher=
}

# Moves the package's entries in one by one; what each replaces goes to the work folder first.
# A marker in "in" names every entry that may now be a new one.
swap_in() {
    src=$1
    for entry in "$src"/* "$src"/.[!.]* "$src"/..?*; do
        exists "$entry" || continue
        name=${entry##*/}
        if [ "$target/$name" = "$work" ]; then
            reason="The update package holds an entry named like the work folder: $name"
            return 1
        fi
        if exists "$target/$name"; then
            if ! out=$(mv -- "$target/$name" "$work/old/$name" 2>&1); then
                reason=$out
                return 1
            fi
        fi
        if ! printf '' >"$work/in/$name" 2>/dev/null; then
            reason="Cannot note the entry being replaced: $name"
            return 1
        fi
        if ! out=$(mv -- "$entry" "$target/$name" 2>&1); then
            reason=$out
            return 1
        fi
    done
    return 0
}

# The new entries go back into the work folder and the old ones return. Fails when anything
# stays out of place; the work folder must then be kept, as it still holds old entries.
roll_back() {
    back=$work/new/$root
    whole=1
    for marker in "$work/in"/* "$work/in"/.[!.]* "$work/in"/..?*; do
        [ -f "$marker" ] || continue
        name=${marker##*/}
        if exists "$target/$name" && ! mv -- "$target/$name" "$back/$name" 2>/dev/null; then
            whole=
            continue
        fi
        rm -f -- "$marker"
    done
    for entry in "$work/old"/* "$work/old"/.[!.]* "$work/old"/..?*; do
        exists "$entry" || continue
        name=${entry##*/}
        if exists "$target/$name" || ! mv -- "$entry" "$target/$name" 2>/dev/null; then
            whole=
        fi
    done
    [ -n "$whole" ]
}

main() {
    case $pid in
        '' | 0 | *[!0-9]*)
            reason="Invalid process id: $pid"
            return 1
            ;;
    esac
    pidok=1
    case $state in
        /*) ;;
        *)
            reason="Invalid state folder: $state"
            return 1
            ;;
    esac
    if [ -L "$state" ] || [ ! -d "$state" ]; then
        reason="Invalid state folder: $state"
        return 1
    fi
    log="$state/update-error.log"
    if ! is_plain_name "$exe" || ! is_plain_name "$root"; then
        reason="Invalid executable or package folder name."
        return 1
    fi
    case $confirmwait in
        '' | *[!0-9]*)
            reason="Invalid confirmation time: $confirmwait"
            return 1
            ;;
    esac
    if [ -z "$id" ]; then
        reason="Cannot read random bytes for the work folder name."
        return 1
    fi

    case $target in
        /*) ;;
        *)
            reason="The application directory is unsafe to replace."
            return 1
            ;;
    esac
    real=$(cd -P -- "$target" 2>/dev/null && pwd)
    if [ -L "$target" ] || [ ! -d "$target" ] || [ -z "$real" ] || [ "$real" = / ]; then
        reason="The application directory is unsafe to replace."
        return 1
    fi

    deadline=$(($(date +%s) + 120))
    while kill -0 "$pid" 2>/dev/null; do
        if [ "$(date +%s)" -ge "$deadline" ]; then
            reason="The application did not exit before the update timeout."
            return 1
        fi
        sleep 0.5
    done

    # The version that ran until now has shown the log of the run before.
    rm -f -- "$log" 2>/dev/null

    # Inside the program folder: the swaps are renames on one file system, and nothing else
    # needs to be writable.
    if ! out=$(mkdir -m 700 -- "$target/.VelmorixStudio-update-$id" 2>&1); then
        reason=$out
        return 1
    fi
    work="$target/.VelmorixStudio-update-$id"
    if ! out=$(mkdir -- "$work/new" "$work/old" "$work/in" 2>&1); then
        reason=$out
        return 1
    fi
    # Without -P bsdtar refuses absolute paths, .. and extraction through links.
    if ! out=$(bsdtar -x -f "$zip" -C "$work/new" 2>&1); then
        reason="Cannot unpack the update package: $out"
        return 1
    fi

    src="$work/new/$root"
    if [ -L "$src" ] || [ ! -d "$src" ] || [ ! -f "$src/$exe" ]; then
        reason="The downloaded archive does not contain the expected executable."
        return 1
    fi

    swap_in "$src" || return 1
    start_new || return 1
    await_confirmation || return 1

    # The new version runs on its own; its watcher is no longer needed.
    kill "$watcher" 2>/dev/null
    wait "$watcher" 2>/dev/null
    watcher=
    rm -f -- "$confirm" 2>/dev/null
    rm -rf -- "$work" 2>/dev/null
    work=
    return 0
}

if ! main; then
    stop_new
    if [ -n "$work" ]; then
        if roll_back; then
            rm -rf -- "$work" 2>/dev/null
        else
            reason="$reason The previous version could not be restored completely; its files are kept in $work"
        fi
    fi
    [ -n "$confirm" ] && rm -f -- "$confirm" 2>/dev/null
    write_log
    if [ -n "$pidok" ] && ! kill -0 "$pid" 2>/dev/null && [ -f "$target/$exe" ]; then
        start_program
    fi
fi

rm -f -- "$zip" 2>/dev/null
rm -f -- "$self" 2>/dev/null
exit 0

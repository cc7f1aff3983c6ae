#!/bin/sh
# Velmorix Studio update installer.
# Arguments: process id, verified package (zip), program folder, executable file name, the top
# folder the package must hold, the program's private state folder and, optionally, the seconds
# the new version has to confirm its start (default 30). The program starts this script
# detached and quits; the script waits for it and unpacks the package into a hidden work folder
# inside the program folder. The new version is started from there and confirms its start by
# creating the file named in VELMORIX_UPDATE_CONFIRM; until then the program folder is left as
# it was. Only then are the package's entries swapped in, one by one: the old ones go to the
# work folder, everything else in the program folder stays where it is.
# Whatever fails before the swap is done, the old version stays or comes back, a reason key with
# its details is written to the state folder's log (the program shows it at its next start) and
# the old version is started again.
#
# With "--recover", program folder and state folder as arguments, the script finishes what an
# installer that was stopped (killed, the machine shut down) left in the program folder: a swap
# the new version had confirmed is completed, anything else is undone. Exit status 3 tells that
# entries of the program folder were moved, 2 that an installer still runs.
#
# The journal "state" in the work folder: absent or "unconfirmed" while the program folder is
# untouched, "confirmed-swapping" once the new version confirmed, "rolling-back" while a failed
# swap is undone. One installer at a time holds a lock on the program folder for its whole run.

prefix=.VelmorixStudio-update-

# Set only for a version that the installer waits for.
unset VELMORIX_UPDATE_CONFIRM

reason=
pidok=
log=
work=
confirm=
watcher=
signalled=
locked=

newid() {
    od -An -N16 -tx1 /dev/urandom | tr -d ' \n'
}

is_plain_name() {
    case $1 in
        '' | . | .. | */*) return 1 ;;
    esac
    return 0
}

exists() {
    [ -e "$1" ] || [ -L "$1" ]
}

# A command's complaint on one line, as a detail of the reason.
one_line() {
    printf '%s' "$1" | tr '\n\r\t' '   '
}

# Takes the lock on the program folder without waiting; the descriptor stays open for the run.
# Every program started from here closes it, so that only this script holds the lock.
take_lock() {
    exec 9<"$target"
    flock -n 9 2>/dev/null
}

# Signals are caught, not ignored, while they must not stop the script: programs started from
# here get them back as they were.
hold_signals() {
    trap : TERM HUP INT
}

# The log replaces that of an earlier run (or, with "append", adds to it). It is written under a
# fresh name and renamed, so that nothing planted under the log's name is opened.
write_log() {
    [ -n "$log" ] || return 0
    if [ -d "$log" ] && [ ! -L "$log" ]; then
        return 0
    fi
    part="$state/.update-error-$id.part"
    rm -f -- "$part" 2>/dev/null
    if (
        set -C
        {
            if [ "$1" = append ] && [ -f "$log" ] && [ ! -L "$log" ]; then
                cat -- "$log"
            fi
            printf '[%s] %s\n' "$(date -u '+%Y-%m-%d %H:%M:%SZ')" "$reason"
        } >"$part"
    ) 2>/dev/null; then
        mv -f -- "$part" "$log" 2>/dev/null || rm -f -- "$part" 2>/dev/null
    fi
}

# The journal, replaced whole by a rename.
note_state() {
    printf '%s\n' "$1" >"$work/state.part" && mv -f -- "$work/state.part" "$work/state"
}

# A detached start cannot report a failed exec, so an executable that is missing or not
# executable counts as a failed start here.
start_program() {
    if [ ! -f "$target/$exe" ] || [ ! -x "$target/$exe" ]; then
        reason="cannot-start $target/$exe"
        return 1
    fi
    (cd -- "$target" && exec setsid -f -- "$target/$exe") </dev/null >/dev/null 2>&1 9<&- || {
        reason="cannot-start $target/$exe"
        return 1
    }
}

# Starts the new version from the work folder, in its own session, under a watcher that notes
# its process id and, when it ends, its exit status.
start_new() {
    if [ ! -f "$pkg/$exe" ] || [ ! -x "$pkg/$exe" ]; then
        reason="not-executable $exe"
        return 1
    fi
    confirm="$state/started-$id"
    rm -f -- "$confirm" 2>/dev/null
    (
        cd -- "$target" || exit 1
        VELMORIX_UPDATE_CONFIRM=$confirm setsid -- "$pkg/$exe" &
        printf '%s\n' "$!" >"$work/pid"
        wait "$!"
        printf '%s\n' "$?" >"$work/exit.part" && mv -f -- "$work/exit.part" "$work/exit"
    ) </dev/null >/dev/null 2>&1 9<&- &
    watcher=$!
}

# Waits for the new version's confirmation; fails at once when it ends without one.
await_confirmation() {
    deadline=$(($(date +%s) + confirmwait))
    while [ ! -f "$confirm" ]; do
        if [ -f "$work/exit" ]; then
            [ -f "$confirm" ] && break
            reason="new-exited $(cat -- "$work/exit")"
            return 1
        fi
        if [ "$(date +%s)" -ge "$deadline" ]; then
            reason="no-confirmation $confirmwait"
            return 1
        fi
        sleep 0.2
    done
    return 0
}

# Stops a new version that has not confirmed its start, or whose swap failed: first asked, then
# forced.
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

# Moves the package's entries in one by one; what each replaces goes to the work folder first. A
# marker in "in" names every entry that may now be a new one. Run again after an interruption,
# it goes on where the last run stopped: an entry still in the package is not in yet.
swap_in() {
    for entry in "$pkg"/* "$pkg"/.[!.]* "$pkg"/..?*; do
        exists "$entry" || continue
        name=${entry##*/}
        if exists "$target/$name"; then
            if exists "$work/old/$name"; then
                reason="swap $target/$name"
                return 1
            fi
            if ! out=$(mv -- "$target/$name" "$work/old/$name" 2>&1); then
                reason="swap $(one_line "$out")"
                return 1
            fi
        fi
        if ! : >"$work/in/$name" 2>/dev/null; then
            reason="swap $work/in/$name"
            return 1
        fi
        if ! out=$(mv -- "$entry" "$target/$name" 2>&1); then
            reason="swap $(one_line "$out")"
            return 1
        fi
    done
    return 0
}

# The new entries go back into the package and the old ones return. Fails when anything stays
# out of place; the work folder must then be kept, as it still holds old entries.
roll_back() {
    whole=1
    mkdir -p -- "$pkg" 2>/dev/null
    for marker in "$work/in"/* "$work/in"/.[!.]* "$work/in"/..?*; do
        [ -f "$marker" ] || continue
        name=${marker##*/}
        if exists "$target/$name"; then
            if exists "$pkg/$name" || ! mv -- "$target/$name" "$pkg/$name" 2>/dev/null; then
                whole=
                continue
            fi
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

# Whether the work folder holds entries that were moved out of or into the program folder.
moved_any() {
    for entry in "$work/in"/* "$work/in"/.[!.]* "$work/in"/..?* "$work/old"/* "$work/old"/.[!.]* "$work/old"/..?*; do
        exists "$entry" && return 0
    done
    return 1
}

# Undoes whatever was swapped, noted in the journal first.
undo() {
    note_state rolling-back 2>/dev/null
    roll_back
}

# Everything after a failure: the new version stopped, the old one back and told about, and
# started again unless the script was stopped from outside.
fail() {
    hold_signals
    stop_new
    whole=1
    if [ -n "$work" ] && ! undo; then
        whole=
        reason="$reason
[$(date -u '+%Y-%m-%d %H:%M:%SZ')] kept $work"
    fi
    [ -n "$confirm" ] && rm -f -- "$confirm" 2>/dev/null
    # Logged before the work folder goes: stopped in between, the next start still finds it.
    write_log
    [ -n "$work" ] && [ -n "$whole" ] && rm -rf -- "$work" 2>/dev/null
    if [ -z "$signalled" ] && [ -n "$pidok" ] && ! kill -0 "$pid" 2>/dev/null && [ -f "$target/$exe" ]; then
        start_program
    fi
}

finish() {
    rm -f -- "$zip" 2>/dev/null
    rm -f -- "$self" 2>/dev/null
    exit 0
}

# A logout or shut-down stops the script before the new version confirmed: the old version
# stays, and the next start tells why.
interrupted() {
    hold_signals
    signalled=1
    # Until the lock is held, the log may be another installer's.
    [ -n "$locked" ] || log=
    reason="interrupted $1"
    fail
    finish
}

check_folders() {
    case $state in
        /*) ;;
        *)
            reason="bad-arguments $state"
            return 1
            ;;
    esac
    if [ -L "$state" ] || [ ! -d "$state" ]; then
        reason="bad-arguments $state"
        return 1
    fi
    log="$state/update-error.log"
    case $target in
        /*) ;;
        *)
            reason="unsafe-folder $target"
            return 1
            ;;
    esac
    real=$(cd -P -- "$target" 2>/dev/null && pwd)
    # Read for the lock: a failed redirection of exec would end the script.
    if [ -L "$target" ] || [ ! -d "$target" ] || [ -z "$real" ] || [ "$real" = / ] || [ ! -r "$target" ]; then
        reason="unsafe-folder $target"
        return 1
    fi
    if ! command -v flock >/dev/null 2>&1; then
        reason="no-lock"
        return 1
    fi
    return 0
}

install() {
    case $pid in
        '' | 0 | *[!0-9]*)
            reason="bad-arguments $pid"
            return 1
            ;;
    esac
    pidok=1
    check_folders || return 1
    if ! is_plain_name "$exe" || ! is_plain_name "$root"; then
        reason="bad-arguments $exe $root"
        return 1
    fi
    case $confirmwait in
        '' | *[!0-9]*)
            reason="bad-arguments $confirmwait"
            return 1
            ;;
    esac
    if [ -z "$id" ]; then
        reason="no-random"
        return 1
    fi
    # Another installer on this folder: nothing of it is touched, not even its log.
    if ! take_lock; then
        rm -f -- "$self" 2>/dev/null
        exit 0
    fi
    locked=1

    deadline=$(($(date +%s) + 120))
    while kill -0 "$pid" 2>/dev/null; do
        if [ "$(date +%s)" -ge "$deadline" ]; then
            reason="program-running"
            return 1
        fi
        sleep 0.5
    done

    # The version that ran until now has shown the log of the run before.
    rm -f -- "$log" 2>/dev/null

    # Inside the program folder: the swaps are renames on one file system, and nothing else
    # needs to be writable.
    if ! out=$(mkdir -m 700 -- "$target/$prefix$id" 2>&1); then
        reason="work-folder $(one_line "$out")"
        return 1
    fi
    work="$target/$prefix$id"
    pkg="$work/package"
    if ! out=$(mkdir -- "$work/new" "$work/old" "$work/in" 2>&1); then
        reason="work-folder $(one_line "$out")"
        return 1
    fi
    # Without -P bsdtar refuses absolute paths, .. and extraction through links.
    if ! out=$(bsdtar -x -f "$zip" -C "$work/new" 2>&1); then
        reason="unpack $(one_line "$out")"
        return 1
    fi
    if [ -L "$work/new/$root" ] || [ ! -d "$work/new/$root" ] || [ ! -f "$work/new/$root/$exe" ]; then
        reason="no-executable"
        return 1
    fi
    if exists "$work/new/$root/$prefix$id"; then
        reason="work-name $prefix$id"
        return 1
    fi
    if ! out=$(mv -- "$work/new/$root" "$pkg" 2>&1); then
        reason="work-folder $(one_line "$out")"
        return 1
    fi

    note_state unconfirmed || {
        reason="work-folder $work/state"
        return 1
    }
    start_new || return 1
    await_confirmation || return 1

    # Confirmed: from here on the swap is finished, whatever asks the script to stop; if it is
    # killed, the next start of the program finishes it.
    hold_signals
    note_state confirmed-swapping || {
        reason="work-folder $work/state"
        return 1
    }
    swap_in || return 1

    # The new version runs on its own; its watcher is no longer needed.
    kill "$watcher" 2>/dev/null
    wait "$watcher" 2>/dev/null
    watcher=
    rm -f -- "$confirm" 2>/dev/null
    rm -rf -- "$work" 2>/dev/null
    work=
    return 0
}

# Finishes the work folders of installers that no longer run; each outcome is added to the log.
recover() {
    check_folders || exit 1
    take_lock || exit 2
    changed=
    for work in "$target/$prefix"*; do
        [ -d "$work" ] && [ ! -L "$work" ] || continue
        id=${work##*/$prefix}
        pkg="$work/package"
        journal=
        [ -f "$work/state" ] && journal=$(cat -- "$work/state" 2>/dev/null)
        if [ "$journal" = confirmed-swapping ] && [ -d "$pkg" ] && swap_in; then
            changed=1
            rm -rf -- "$work" 2>/dev/null
            reason=finished
        elif moved_any; then
            changed=1
            if undo; then
                rm -rf -- "$work" 2>/dev/null
                reason=restored
            else
                reason="kept $work"
            fi
        else
            rm -rf -- "$work" 2>/dev/null
            reason=unfinished
        fi
        rm -f -- "$state/started-$id" "$state/.update-error-$id.part" 2>/dev/null
        write_log append
    done
    [ -n "$changed" ] && exit 3
    exit 0
}

self=$0
if [ "$1" = --recover ]; then
    target=$2
    state=$3
    id=$(newid)
    recover
fi

pid=$1
zip=$2
target=$3
exe=$4
root=$5
state=$6
confirmwait=${7:-30}
id=$(newid)

trap 'interrupted TERM' TERM
trap 'interrupted HUP' HUP
trap 'interrupted INT' INT

if ! install; then
    fail
fi
finish

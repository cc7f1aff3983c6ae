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
# the new version had confirmed is completed (or, where it cannot be, undone), anything else is
# undone. Exit status 76 tells that entries of the program folder were moved, 75 that an
# installer still runs, 77 that the folder cannot be locked; they lie apart from the statuses
# the shell itself ends with (2, 126, 127, 128 and more). Only folders the installer made are
# worked on: a folder that merely shares the work folders' name is left as it is.
#
# The work folder holds the package, "old" for the entries it replaces and "in" with an empty
# file for every entry of the package, all written before the confirmation: from then on the
# swap and its undo are renames only, which need no free space. The journal "state": absent or
# "unconfirmed" while the program folder is untouched, "confirmed-swapping" once the new version
# confirmed, "rolling-back" while a failed swap is undone. A job that is over, either way, is
# renamed to the "done-" name first and only then removed: a removal cut short is never taken
# for a job. One installer at a time holds a lock on the program folder for its whole run.
#
# No failure may end the script half-way: a failed redirection or use of a special built-in
# (":", "exec", ...) would, so every write that can fail is a plain command whose status is read.

prefix=.VelmorixStudio-update-
doneprefix=${prefix}done-
lockedstatus=75
changedstatus=76
nolockstatus=77
# flock's status for a lock held by another installer, apart from those of its own failures.
lockbusy=90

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
stage=
moved=
# Entries the swap moved in without a mark, each followed by "/".
unmarked=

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

# Whether a folder holds any entry.
has_entries() {
    for entry in "$1"/* "$1"/.[!.]* "$1"/..?*; do
        exists "$entry" && return 0
    done
    return 1
}

# A command's complaint on one line, as a detail of the reason.
one_line() {
    printf '%s' "$1" | tr '\n\r\t' '   '
}

# Signals must not stop what follows, nor the commands it runs: a shut-down signals the whole
# process group. Programs started from here get them back (start_program).
hold_signals() {
    trap '' TERM HUP INT
}

# Takes the lock on the program folder, open on descriptor 9, without waiting: 0 when taken, 1
# when another installer holds it, 2 when locking itself fails (as on a network mount without a
# lock manager), flock's complaint then in $out. The lock belongs to the open folder, so it
# stays held after flock ends.
take_lock() {
    out=$(flock -n -E "$lockbusy" 9 2>&1)
    case $? in
        0) return 0 ;;
        "$lockbusy") return 1 ;;
    esac
    out=$(one_line "${out:-flock}")
    return 2
}

# Waits until the program that started the installer has quit.
wait_for_program() {
    deadline=$(($(date +%s) + 120))
    while kill -0 "$pid" 2>/dev/null; do
        if [ "$(date +%s)" -ge "$deadline" ]; then
            reason="program-running"
            return 1
        fi
        sleep 0.5
    done
    return 0
}

# The log replaces that of an earlier run (or, with "append", adds to it). It is written under a
# fresh name and renamed, so that nothing planted under the log's name is opened.
write_log() {
    [ -n "$log" ] || return 0
    if [ -d "$log" ] && [ ! -L "$log" ]; then
        return 0
    fi
    if [ "$1" = append ] && [ -f "$log" ] && [ ! -L "$log" ]; then
        # A recovery stopped after telling tells again at the next start: once is enough.
        last=$(tail -n 1 -- "$log" 2>/dev/null)
        [ "${last#*\] }" = "$reason" ] && return 0
    fi
    part="$state/.update-error-$id.part"
    rm -f -- "$part" 2>/dev/null
    if (
        set -C
        {
            if [ "$1" = append ] && [ -f "$log" ] && [ ! -L "$log" ]; then
                cat -- "$log" || exit 1
            fi
            printf '[%s] %s\n' "$(date -u '+%Y-%m-%d %H:%M:%SZ')" "$reason"
        } >"$part"
    ) 2>/dev/null; then
        mv -f -- "$part" "$log" 2>/dev/null || rm -f -- "$part" 2>/dev/null
    else
        rm -f -- "$part" 2>/dev/null
    fi
}

# The journal, replaced whole by a rename: of the file written for it before the confirmation,
# where there is one.
note_state() {
    if [ -f "$work/state.$1" ]; then
        mv -f -- "$work/state.$1" "$work/state" 2>/dev/null || return 1
    else
        printf '%s\n' "$1" >"$work/state.part" 2>/dev/null || return 1
        mv -f -- "$work/state.part" "$work/state" 2>/dev/null || return 1
    fi
    stage=$1
}

# The job of the work folder is over: renamed in one step to a name that only says "remove",
# then removed.
retire() {
    case ${work##*/} in
        "$doneprefix"*) over=$work ;;
        *)
            over="$target/$doneprefix${work##*/$prefix}"
            if exists "$over"; then
                rm -rf -- "$over" 2>/dev/null
            fi
            mv -- "$work" "$over" 2>/dev/null || return 1
            ;;
    esac
    rm -rf -- "$over" 2>/dev/null
    return 0
}

# A detached start cannot report a failed exec, so an executable that is missing or not
# executable counts as a failed start here.
start_program() {
    if [ ! -f "$target/$exe" ] || [ ! -x "$target/$exe" ]; then
        reason="cannot-start $target/$exe"
        return 1
    fi
    (
        trap - TERM HUP INT
        cd -- "$target" && exec setsid -f -- "$target/$exe"
    ) </dev/null >/dev/null 2>&1 9<&- || {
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
        trap - TERM HUP INT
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

# What the swap and its undo need written, written while the program folder is untouched: an
# empty file in "in" per entry of the package, and the journal's next states.
prepare_swap() {
    for entry in "$pkg"/* "$pkg"/.[!.]* "$pkg"/..?*; do
        exists "$entry" || continue
        if ! out=$(touch -- "$work/in/${entry##*/}" 2>&1); then
            reason="work-folder $(one_line "${out:-$work/in/${entry##*/}}")"
            return 1
        fi
    done
    for next in confirmed-swapping rolling-back; do
        if ! printf '%s\n' "$next" >"$work/state.$next" 2>/dev/null; then
            reason="work-folder $work/state.$next"
            return 1
        fi
    done
    return 0
}

# Moves the package's entries in one by one; what each replaces goes to the work folder first.
# Run again after an interruption, it goes on where the last run stopped: an entry still in the
# package is not in yet. An entry leaves the program folder only for the one that takes its
# place, which goes in next.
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
                reason="swap $(one_line "${out:-$target/$name}")"
                return 1
            fi
            moved=1
        fi
        if ! out=$(mv -- "$entry" "$target/$name" 2>&1); then
            reason="swap $(one_line "${out:-$target/$name}")"
            # The old entry goes back at once: the folder never lacks it.
            if ! exists "$target/$name" && exists "$work/old/$name"; then
                mv -- "$work/old/$name" "$target/$name" 2>/dev/null
            fi
            return 1
        fi
        moved=1
        # An entry in without a mark (a full disk gave none) is still taken back by an undo of
        # this run; "/" cannot be part of a name.
        exists "$work/in/$name" || unmarked="$unmarked$name/"
    done
    return 0
}

# A new entry goes back into the package. One that is still in the package never went in, so
# what the program folder holds under its name is not the new one.
take_back() {
    if ! exists "$pkg/$1" && exists "$target/$1"; then
        mv -- "$target/$1" "$pkg/$1" 2>/dev/null || return 1
        moved=1
    fi
    return 0
}

# The new entries go back into the package and the old ones return. Fails when anything stays
# out of place; the work folder must then be kept, as it still holds old entries.
roll_back() {
    whole=1
    for marker in "$work/in"/* "$work/in"/.[!.]* "$work/in"/..?*; do
        exists "$marker" || continue
        if ! take_back "${marker##*/}"; then
            whole=
            continue
        fi
        rm -f -- "$marker" 2>/dev/null
    done
    while [ -n "$unmarked" ]; do
        take_back "${unmarked%%/*}" || whole=
        unmarked=${unmarked#*/}
    done
    for entry in "$work/old"/* "$work/old"/.[!.]* "$work/old"/..?*; do
        exists "$entry" || continue
        name=${entry##*/}
        if exists "$target/$name" || ! mv -- "$entry" "$target/$name" 2>/dev/null; then
            whole=
        else
            moved=1
        fi
    done
    [ -n "$whole" ]
}

# Whether entries were moved out of or into the program folder.
moved_any() {
    has_entries "$work/old" && return 0
    for marker in "$work/in"/* "$work/in"/.[!.]* "$work/in"/..?*; do
        exists "$marker" || continue
        exists "$pkg/${marker##*/}" || return 0
    done
    return 1
}

# Undoes whatever was swapped; a swap under way is noted in the journal first.
undo() {
    if [ "$stage" = confirmed-swapping ]; then
        note_state rolling-back
    fi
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
    [ -n "$work" ] && [ -n "$whole" ] && retire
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
    # Read for the lock.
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

check_arguments() {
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
    return 0
}

install() {
    wait_for_program || return 1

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
    prepare_swap || return 1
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
    retire
    work=
    return 0
}

# The lock on the program folder is taken without waiting, on descriptor 9, which the caller
# opens for this function: a failed redirection of a function call leaves the script running,
# one of exec would end it. Every program started from here closes the descriptor, so that only
# this script holds the lock.
install_locked() {
    take_lock
    case $? in
        0) ;;
        1)
            # Another installer on this folder: nothing of it is touched, not even its log.
            rm -f -- "$self" 2>/dev/null
            exit 0
            ;;
        *)
            # No installer can lock here: the folder is left as it is, and the old version,
            # once it has quit, comes back and tells why.
            lockerror="no-lock $out"
            wait_for_program
            reason=$lockerror
            return 1
            ;;
    esac
    locked=1
    install || fail
    finish
}

# Whether the folder in $work is one an installer made, its id then in $id: a folder (no link)
# named with an id as the installer makes them, and every name at its top is one the installer
# writes. Anything else only shares the name and is not the recovery's to move, remove or tell
# about.
is_job() {
    [ -d "$work" ] && [ ! -L "$work" ] || return 1
    id=${work##*/$prefix}
    id=${id#done-}
    case $id in
        *[!0-9a-f]*) return 1 ;;
    esac
    [ ${#id} -eq 32 ] || return 1
    # What cannot be listed cannot be told apart.
    [ -r "$work" ] && [ -x "$work" ] || return 1
    for entry in "$work"/* "$work"/.[!.]* "$work"/..?*; do
        exists "$entry" || continue
        case ${entry##*/} in
            package | new | old | in | pid | exit | exit.part) ;;
            state | state.part | state.confirmed-swapping | state.rolling-back) ;;
            *) return 1 ;;
        esac
    done
    return 0
}

# Marks every entry of the package as one that may go in, where an earlier version of this
# script has not, so that an undo stopped half-way is taken up at the next start. Without room
# for a mark the swap goes on all the same: it needs none.
mark_package() {
    for entry in "$pkg"/* "$pkg"/.[!.]* "$pkg"/..?*; do
        exists "$entry" || continue
        exists "$work/in/${entry##*/}" || touch -- "$work/in/${entry##*/}" 2>/dev/null
    done
}

# Only a work folder as the installer makes it is worked on: a link, or a file where a folder
# belongs, could lead the renames and removals out of the program folder.
own_layout() {
    for folder in package in old; do
        if [ -L "$work/$folder" ] || { exists "$work/$folder" && [ ! -d "$work/$folder" ]; }; then
            return 1
        fi
    done
    if [ -L "$work/state" ] || { exists "$work/state" && [ ! -f "$work/state" ]; }; then
        return 1
    fi
    return 0
}

# One work folder of an installer that no longer runs. Its outcome is told before the folder
# goes: stopped in between, the next start finds the folder again.
recover_folder() {
    reason=
    keep=
    unmarked=
    pkg="$work/package"
    case ${work##*/} in
        "$doneprefix"*) ;;
        *)
            if ! own_layout; then
                reason="left-alone $work"
                keep=1
            else
                journal=
                # A few bytes are all a journal holds; anything else is no journal of ours.
                if [ -f "$work/state" ]; then
                    journal=$(dd if="$work/state" bs=64 count=1 2>/dev/null | tr '\000' '?')
                fi
                if [ "$journal" = confirmed-swapping ]; then
                    # Forward: an empty package means the swap had finished.
                    if has_entries "$pkg"; then
                        mark_package
                        if swap_in; then
                            reason=finished
                        else
                            # An entry that cannot be moved (a read-only folder, a full disk):
                            # back to the whole old version, as the installer does, rather than
                            # a program of both.
                            failed=${reason#swap }
                            note_state rolling-back
                            if roll_back; then
                                reason="recover-undone $failed"
                            else
                                reason="recover-swap $failed
[$(date -u '+%Y-%m-%d %H:%M:%SZ')] kept $work"
                                keep=1
                            fi
                        fi
                    fi
                elif ! exists "$work/state" && ! has_entries "$pkg" && has_entries "$work/in"; then
                    # A finished swap whose removal, journal first, was cut short by an earlier
                    # version of this script.
                    reason=
                elif [ "$journal" = rolling-back ] || moved_any; then
                    if roll_back; then
                        reason=restored
                    else
                        reason="kept $work"
                        keep=1
                    fi
                else
                    reason=unfinished
                fi
            fi
            ;;
    esac
    [ -n "$reason" ] && write_log append
    rm -f -- "$state/started-$id" "$state/.update-error-$id.part" 2>/dev/null
    [ -n "$keep" ] || retire
}

# Whether any folder of the program folder is a job.
has_jobs() {
    for work in "$target/$prefix"*; do
        is_job && return 0
    done
    return 1
}

# Finishes the work folders of installers that no longer run; each outcome is added to the log.
# Where no folder is a job there is nothing to finish and nothing to tell, whether or not the
# folder can be locked (a user's own folder on a mount without locks is no interrupted update).
recover_locked() {
    has_jobs || exit 0
    take_lock
    case $? in
        0) ;;
        1) exit "$lockedstatus" ;;
        *) exit "$nolockstatus" ;;
    esac
    for work in "$target/$prefix"*; do
        is_job || continue
        recover_folder
    done
    [ -n "$moved" ] && exit "$changedstatus"
    exit 0
}

self=$0
if [ "$1" = --recover ]; then
    target=$2
    state=$3
    id=$(newid)
    # Renames only, and quick: they are finished whatever asks the script to stop.
    hold_signals
    check_folders || exit 1
    recover_locked 9<"$target"
    # Only reached when the folder could not be opened for the lock.
    exit 1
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

if check_arguments; then
    install_locked 9<"$target"
    # Only reached when the lock failed, or the folder could not be opened for it.
    [ -n "$reason" ] || reason="unsafe-folder $target"
fi
fail
finish

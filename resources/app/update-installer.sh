#!/bin/sh
# Velmorix Studio update installer.
# Arguments: process id, verified package (zip), program folder, executable file name and the
# top folder the package must hold. The program starts this script detached and quits; the
# script waits for it, swaps the program folder for the unpacked one and starts the new
# version. Whatever fails, the old folder comes back and the old version is started again.

pid=$1
zip=$2
target=$3
exe=$4
root=$5
self=$0

tmp=${TMPDIR:-/tmp}
log="$tmp/VelmorixStudio-update-error.log"
reason=
backup=
workmade=
pidok=

newid() {
    od -An -N16 -tx1 /dev/urandom | tr -d ' \n'
}

work="$tmp/VelmorixStudio-update-$(newid)"

is_blank() {
    [ -z "$(printf '%s' "$1" | tr -d '[:space:]')" ]
}

is_plain_name() {
    case $1 in
        '' | . | .. | */*) return 1 ;;
    esac
    return 0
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

main() {
    case $pid in
        '' | 0 | *[!0-9]*)
            reason="Invalid process id: $pid"
            return 1
            ;;
    esac
    pidok=1
    if ! is_plain_name "$exe" || ! is_plain_name "$root"; then
        reason="Invalid executable or package folder name."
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

    # The temporary folder is shared: the work folder must be new and private.
    if ! out=$(mkdir -m 700 -- "$work" 2>&1); then
        reason=$out
        return 1
    fi
    workmade=1
    cd -- "$tmp" || {
        reason="Cannot enter the temporary folder: $tmp"
        return 1
    }
    # Without -P bsdtar refuses absolute paths, .. and extraction through links.
    if ! out=$(bsdtar -x -f "$zip" -C "$work" 2>&1); then
        reason="Cannot unpack the update package: $out"
        return 1
    fi

    src="$work/$root"
    if [ -L "$src" ] || [ ! -d "$src" ] || [ ! -f "$src/$exe" ]; then
        reason="The downloaded archive does not contain the expected executable."
        return 1
    fi

    case $target in
        /*) ;;
        *)
            reason="The application directory is unsafe to replace."
            return 1
            ;;
    esac
    parent=${target%/*}
    leaf=${target##*/}
    if is_blank "$parent" || is_blank "$leaf"; then
        reason="The application directory is unsafe to replace."
        return 1
    fi

    backup="$parent/$leaf.update-backup-$(newid)"
    tries=1
    until out=$(mv -- "$target" "$backup" 2>&1); do
        if [ "$tries" -ge 10 ]; then
            reason=$out
            return 1
        fi
        tries=$((tries + 1))
        sleep 0.5
    done

    if ! out=$(mv -- "$src" "$target" 2>&1); then
        reason=$out
        restore_backup
        return 1
    fi
    if ! start_program; then
        restore_backup
        return 1
    fi

    rm -rf -- "$backup" 2>/dev/null
    backup=
    return 0
}

# The new folder goes, the old one comes back; the backup path stays set while it could not
# be moved, so that the failure handling tries once more.
restore_backup() {
    if [ -e "$target" ] || [ -L "$target" ]; then
        rm -rf -- "$target" 2>/dev/null
    fi
    if mv -- "$backup" "$target" 2>/dev/null; then
        backup=
    fi
}

if ! main; then
    if [ ! -L "$log" ]; then
        printf '[%s] %s\n' "$(date -u '+%Y-%m-%d %H:%M:%SZ')" "$reason" >>"$log" 2>/dev/null
    fi
    if [ -n "$backup" ] && [ -d "$backup" ] && [ ! -e "$target" ] && [ ! -L "$target" ]; then
        mv -- "$backup" "$target" 2>/dev/null
    fi
    if [ -n "$pidok" ] && ! kill -0 "$pid" 2>/dev/null && [ -f "$target/$exe" ]; then
        start_program
    fi
fi

if [ -n "$workmade" ] && [ -d "$work" ]; then
    rm -rf -- "$work" 2>/dev/null
fi
rm -f -- "$zip" 2>/dev/null
rm -f -- "$self" 2>/dev/null
exit 0

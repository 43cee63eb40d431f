#!/usr/bin/env bash
# Runs a print test program against a private print server: its own cupsd
# (configuration, spool, logs and socket in a temporary folder, so a print
# server of the machine is never touched), a CUPS-PDF printer added with
# lpadmin as the default, the program printing through CUPS_SERVER, then the
# printed PDF checked: 3 pages (the odd ones of 5), A4, text on them.
# Exit 77 (skipped) when cups or printer-driver-cups-pdf is missing.
# Usage: cups-print-test.sh <test program>
set -euo pipefail
program=$1

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
if [ ! -x "$cupsd" ] || [ ! -x "$lpadmin" ] || [ ! -e /usr/lib/cups/backend/cups-pdf ] ||
    [ ! -e "$ppd" ]; then
    echo "cups or printer-driver-cups-pdf is not installed: skipped"
    exit 77
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "cupsd runs the CUPS-PDF backend as root only: skipped"
    exit 77
fi

root=$(mktemp -d /tmp/orvelo-cups.XXXXXX)
pid=""
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$root"
}
trap cleanup EXIT

# Filters run as the user lp: they must reach the spool.
chmod 755 "$root"
mkdir -p "$root/spool/tmp" "$root/cache" "$root/state" "$root/log" "$root/ppd"
chgrp -R lp "$root/spool" && chmod -R 770 "$root/spool"
socket=$root/cups.sock
cat >"$root/cupsd.conf" <<CONF
Listen $socket
LogLevel warn
Browsing Off
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
CONF
cat >"$root/cups-files.conf" <<CONF
ServerRoot $root
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice No
Sandboxing Relaxed
CONF
"$cupsd" -f -c "$root/cupsd.conf" -s "$root/cups-files.conf" &
pid=$!
export CUPS_SERVER=$socket
for _ in $(seq 50); do
    [ -S "$socket" ] && lpstat -r >/dev/null 2>&1 && break
    sleep 0.1
done

printer=OrveloPdf$$
"$lpadmin" -p "$printer" -v cups-pdf:/ -E -P "$ppd"
"$lpadmin" -d "$printer"

# CUPS-PDF writes into the job owner's home ("Out ${HOME}/PDF"); the job is
# named uniquely so that its file is found among others there.
job=orvelo-cups-$$-$(date +%s)
out=$(getent passwd "$(id -un)" | cut -d: -f6)/PDF
ORVELO_CUPS_JOB=$job "$program"

pdf=""
for _ in $(seq 300); do
    pdf=$(find "$out" -maxdepth 1 -name "*$job*.pdf" 2>/dev/null | head -n 1)
    [ -n "$pdf" ] && ! lpstat -o "$printer" 2>/dev/null | grep -q . && break
    sleep 0.1
done
if [ -z "$pdf" ]; then
    echo "the printer wrote no PDF; its log:" >&2
    cat "$root/log/error_log" >&2 || true
    exit 1
fi
trap 'rm -f "$pdf"; cleanup' EXIT

pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
size=$(pdfinfo "$pdf" | grep '^Page size:')
# CUPS-PDF passes the job through Ghostscript, which drops the fonts'
# character maps: the text cannot be read back, only counted.
words=$(pdftotext "$pdf" - | wc -w)
status=0
[ "$pages" = 3 ] || { echo "pages: $pages, expected 3" >&2; status=1; }
case $size in *A4*|*595*842*) ;; *) echo "page size: $size" >&2; status=1 ;; esac
[ "$words" -gt 100 ] || { echo "the pages hold $words words" >&2; status=1; }
[ $status = 0 ] && echo "printed $pages pages through $printer: $pdf"
exit $status

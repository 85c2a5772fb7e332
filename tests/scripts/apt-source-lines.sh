#!/usr/bin/env bash
# scripts/apt-source-lines over apt's two formats of source entries: which
# entries serve main for the release (bookworm here), and what of them makes
# the deb-src line; and, where none does, that it fails and --all tells what
# there is. The addresses are made up: nothing is fetched.
# Usage: apt-source-lines.sh path/to/scripts/apt-source-lines
set -u
script=$1
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail=0

# fixture NAME: an apt folder of that name, its files from stdin, each after
# a line "== PATH" (PATH inside the apt folder).
fixture() {
    mkdir -p "$tmp/$1/sources.list.d"
    awk -v etc="$tmp/$1" '/^== / { file = etc "/" substr($0, 4); next } { print > file }'
}

# check NAME OPTION EXPECTED: the script's whole output on that folder (file
# names relative to it); an empty EXPECTED means it must fail with status 1.
check() {
    local etc="$tmp/$1" out status=0 want=0
    [ -n "$3" ] || want=1
    out="$("$script" ${2:+"$2"} "$etc" bookworm 2>&1)" || status=$?
    out="${out//$etc\//}"
    if [ "$out" != "$3" ] || [ $status -ne $want ]; then
        printf 'FAIL (%s): status %s, got:\n%s\nexpected:\n%s\n' "$1${2:+ $2}" "$status" "$out" "$3"
        fail=1
    fi
}

# One-line entries: options in brackets, comments, and the entries that are
# not main of the release (security, backports, another release, contrib
# alone, a file apt ignores).
fixture one-line <<'EOF'
== sources.list
# The release, through a company mirror
deb [ arch=amd64 signed-by=/usr/share/keyrings/mirror.gpg ] https://mirror.example/debian bookworm main contrib # ours
deb https://mirror.example/debian bookworm-updates main
#deb https://old.example/debian bookworm main
deb https://security.example/debian-security bookworm-security main
deb https://mirror.example/debian bookworm-backports main
deb https://mirror.example/debian bullseye main
deb https://mirror.example/debian bookworm contrib non-free # no main here
== sources.list.d/extra.list
deb [arch=amd64] mirror+file:/etc/apt/mirrors.txt bookworm main
== sources.list.d/old.list.save
deb https://old.example/debian bookworm main
EOF
check one-line '' 'deb-src [signed-by=/usr/share/keyrings/mirror.gpg] https://mirror.example/debian bookworm main
deb-src https://mirror.example/debian bookworm-updates main
deb-src mirror+file:/etc/apt/mirrors.txt bookworm main'

# deb822 as Debian 12 writes it: two suites in one stanza, security in
# another.
fixture deb822 <<'EOF'
== sources.list.d/debian.sources
Types: deb
# The snapshot this image was made from
URIs: https://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main non-free-firmware
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: https://mirror.example/debian-security
Suites: bookworm-security
Components: main non-free-firmware
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
check deb822 '' 'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] https://mirror.example/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] https://mirror.example/debian bookworm-updates main'

# deb822 at its edges: fields in lower case, several URIs, a field continued
# on the next line, a key given inline (its lines hold colons too) before the
# last field, and a stanza of contrib alone in a file of its own.
fixture deb822-edges <<'EOF'
== sources.list.d/a.sources
types: deb deb-src
uris: https://one.example/debian file:/srv/debian
suites: bookworm
 bookworm-updates
signed-by:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 Comment: main: bookworm
 .
 mQINBGPL0BUBEADmW5NcOOnhpwp
 -----END PGP PUBLIC KEY BLOCK-----
components: contrib main
== sources.list.d/b.sources
Types: deb
URIs: https://contrib.example/debian
Suites: bookworm
Components: contrib
EOF
check deb822-edges '' 'deb-src https://one.example/debian bookworm main
deb-src https://one.example/debian bookworm-updates main
deb-src file:/srv/debian bookworm main
deb-src file:/srv/debian bookworm-updates main'

# No entry serves main for the release (the one stanza of it is disabled):
# it fails, and --all lists them all.
fixture none <<'EOF'
== sources.list
deb https://security.example/debian-security bookworm-security main
deb https://mirror.example/debian bullseye main
== sources.list.d/debian.sources
Types: deb
URIs: https://mirror.example/debian
Suites: bookworm
Components: main
Enabled: no
EOF
check none '' ''
check none --all 'sources.list: deb https://security.example/debian-security bookworm-security main
sources.list: deb https://mirror.example/debian bullseye main
sources.list.d/debian.sources: deb https://mirror.example/debian bookworm main (disabled)'

exit $fail

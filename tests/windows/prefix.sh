#!/usr/bin/env bash
# The Wine prefix the Windows end-to-end tests copy, set up once per build.
# Usage: prefix.sh PREFIX
set -euo pipefail
# shellcheck source=tests/windows/wine-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-session.sh"
trap wine_session_end EXIT
wine_session_start "$1"

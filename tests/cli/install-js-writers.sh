#!/bin/sh
# Installs the JavaScript writers the producer matrix uses (SheetJS 0.18.5 and
# exceljs) into FOLDER/node_modules with the machine's own npm, once.
#   install-js-writers.sh FOLDER
# Without node or npm it says so and succeeds: the test then checks the rest.
set -eu
folder=$1
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  echo "node or npm is not installed; the JavaScript writers are not checked"
  exit 0
fi
if [ -f "$folder/node_modules/xlsx/package.json" ] &&
   [ -f "$folder/node_modules/exceljs/package.json" ]; then
  exit 0
fi
# Node trusts only the certificates it was built with; a network that
# re-signs TLS puts its authority in the system's bundle, so trust that too.
if [ -z "${NODE_EXTRA_CA_CERTS:-}" ] && [ -f /etc/ssl/certs/ca-certificates.crt ]; then
  NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt
  export NODE_EXTRA_CA_CERTS
fi
mkdir -p "$folder"
# Bounded, so that an unreachable registry fails the set-up instead of
# holding the whole run.
timeout 900 npm install --no-audit --no-fund --loglevel=error --fetch-retries=2 \
  --fetch-timeout=60000 --prefix "$folder" xlsx@0.18.5 exceljs@4.4.0

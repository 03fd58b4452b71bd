#!/usr/bin/env bash
# Makes a local certificate authority and a server certificate for 127.0.0.1 and localhost, so that
# the game's default ca_bundle trusts cooravel-services started with --tls-cert/--tls-key.
# usage: make-cert.sh [DIR]   (default: $XDG_DATA_HOME/cooravel/certs, else ~/.local/share/cooravel/certs)
# Writes DIR/ca.pem, DIR/ca.key, DIR/server.pem, DIR/server.key. Files that are still valid for
# at least a day are kept, so running it again changes nothing.
set -euo pipefail

data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
dir="${1:-$data_home/cooravel/certs}"
mkdir -p "$dir"
cd "$dir"
umask 077

valid_for_a_day() { openssl x509 -in "$1" -noout -checkend 86400 >/dev/null 2>&1; }

new_ca=0
if [[ -s ca.pem && -s ca.key ]] && valid_for_a_day ca.pem; then
  :
else
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -keyout ca.key -out ca.pem -days 3650 -subj "/CN=Cooravel local services CA" \
    -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
  new_ca=1
fi

if ((new_ca == 0)) && [[ -s server.pem && -s server.key ]] && valid_for_a_day server.pem &&
  openssl verify -CAfile ca.pem server.pem >/dev/null 2>&1; then
  echo "make-cert: kept the certificates in $dir"
  exit 0
fi

ext="$(mktemp)"
csr="$(mktemp)"
trap 'rm -f "$ext" "$csr"' EXIT
printf '%s\n' "basicConstraints=critical,CA:FALSE" "keyUsage=critical,digitalSignature" \
  "extendedKeyUsage=serverAuth" "subjectAltName=IP:127.0.0.1,DNS:localhost" >"$ext"
openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
  -keyout server.key -out "$csr" -subj "/CN=127.0.0.1" 2>/dev/null
openssl x509 -req -in "$csr" -CA ca.pem -CAkey ca.key -set_serial "0x$(openssl rand -hex 16)" \
  -days 825 -extfile "$ext" -out server.pem 2>/dev/null
chmod 644 ca.pem server.pem
echo "make-cert: wrote a new certificate authority and server certificate to $dir"

#!/usr/bin/env bash
# Makes the demo service's root certificate, "ca.cert.pem" of the payload, with openssl,
# and writes its SHA-1 thumbprint into the client's settings (VPN_CA_SHA1), which the
# client checks before it installs the file. The private key is thrown away: there is no
# demo IKEv2 server to sign for. Run it only to replace the certificate, then commit both.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
openssl req -x509 -newkey rsa:2048 -sha256 -nodes -days 7300 \
  -subj "/O=Drelk/CN=Drelk VPN CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -keyout "$work/ca.key" -out "$work/ca.cert.pem" 2>/dev/null
cp "$work/ca.cert.pem" "$root/resources/payload/ca.cert.pem"
thumbprint="$(openssl x509 -in "$work/ca.cert.pem" -noout -fingerprint -sha1 | sed 's/.*=//; s/://g' | tr 'A-F' 'a-f')"
sed -i "s/^VPN_CA_SHA1=.*/VPN_CA_SHA1=$thumbprint/" "$root/resources/settings.ini"
echo "ca.cert.pem: SHA-1 $thumbprint"

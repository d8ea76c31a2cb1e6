#!/usr/bin/env bash
# Makes a signing identity file with openssl, independently of the page: the tests' throwaway
# identities, in the JSON form the page exports and imports and that identity files made for
# older versions have. A fresh 2048-bit RSA key, a self-signed X.509 v3 certificate without
# extensions (commonName "DO Ved" as UTF8String, a 19-byte serial, valid from 2026-01-01
# 00:00:00 to 2049-12-31 23:59:59 UTC as UTCTime, sha256WithRSAEncryption), as one JSON object:
#   cert    base64 DER of the certificate
#   issuer  base64 DER of the certificate's issuer Name (the element exactly as in cert)
#   serial  base64 DER of the certificate's serialNumber INTEGER (the element exactly as in cert)
#   p, q, dp, dq, qinv   the key in CRT form, 256 lower-case hexadecimal digits each
#   dex     base64 of the DEX stub (tools/dex/classes.dex.b64)
# The file holds a private key, so it is created with mode 0600.
#
# Usage: tests/apk/make-identity.sh <output>
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=${1:?usage: make-identity.sh <output>}
dex_file=$here/../../tools/dex/classes.dex.b64

[[ -s $dex_file ]] || { echo "make-identity: missing $dex_file" >&2; exit 1; }

umask 077
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -pkeyopt rsa_keygen_pubexp:65537 \
  -out "$work/key.pem" 2>/dev/null

modulus=$(openssl rsa -in "$work/key.pem" -noout -modulus | sed 's/^Modulus=//')
# A positive 19-byte serial: the first byte is kept in 0x40..0x7f, so the INTEGER needs no
# leading zero and stays exactly 19 bytes long.
serial_hex=$(openssl rand -hex 19)
serial_hex=$(printf '%02x' $(((0x${serial_hex:0:2} & 0x3f) | 0x40)))${serial_hex:2}

# The to-be-signed certificate, written as an ASN.1 generator description. The same sections
# serve the final certificate, so the signed bytes and the embedded ones are identical.
cat > "$work/parts.cnf" <<EOF
[tbs]
version = EXPLICIT:0C,INTEGER:2
serial = INTEGER:0x$serial_hex
signature = SEQUENCE:sha256_rsa
issuer = SEQUENCE:name
validity = SEQUENCE:validity
subject = SEQUENCE:name
key = SEQUENCE:spki
[sha256_rsa]
algorithm = OID:sha256WithRSAEncryption
parameters = NULL
[name]
rdn = SET:rdn
[rdn]
cn = SEQUENCE:cn
[cn]
type = OID:commonName
value = UTF8:DO Ved
[validity]
not_before = UTCTIME:260101000000Z
not_after = UTCTIME:491231235959Z
[spki]
algorithm = SEQUENCE:rsa_encryption
key = BITWRAP,SEQUENCE:rsa_public_key
[rsa_encryption]
algorithm = OID:rsaEncryption
parameters = NULL
[rsa_public_key]
n = INTEGER:0x$modulus
e = INTEGER:65537
EOF
{ echo 'asn1 = SEQUENCE:tbs'; cat "$work/parts.cnf"; } > "$work/tbs.cnf"
openssl asn1parse -genconf "$work/tbs.cnf" -noout -out "$work/tbs.der"
openssl dgst -sha256 -sign "$work/key.pem" -out "$work/tbs.sig" "$work/tbs.der"
sig_hex=$(od -An -v -tx1 "$work/tbs.sig" | tr -d ' \n')
{
  echo 'asn1 = SEQUENCE:certificate'
  echo '[certificate]'
  echo 'tbs = SEQUENCE:tbs'
  echo 'algorithm = SEQUENCE:sha256_rsa'
  echo "signature = FORMAT:HEX,BITSTRING:$sig_hex"
  cat "$work/parts.cnf"
} > "$work/cert.cnf"
openssl asn1parse -genconf "$work/cert.cnf" -noout -out "$work/cert.der"

# The certificate must carry our key and verify with it before it is handed out.
openssl x509 -inform DER -in "$work/cert.der" -noout -pubkey > "$work/cert-pub.pem"
openssl pkey -in "$work/key.pem" -pubout > "$work/key-pub.pem"
cmp -s "$work/cert-pub.pem" "$work/key-pub.pem" ||
  { echo "make-identity: certificate does not carry the new key" >&2; exit 1; }
openssl dgst -sha256 -verify "$work/cert-pub.pem" -signature "$work/tbs.sig" "$work/tbs.der" >/dev/null

# Cuts one element out of cert.der: $1 = its line in asn1parse's listing of depth-2 elements
# of the certificate (0 version, 1 serialNumber, 2 signature, 3 issuer, ...).
element_b64() {
  local line off hl len
  line=$(openssl asn1parse -inform DER -in "$work/cert.der" | grep -E '^ *[0-9]+:d=2 ' | sed -n "$(($1 + 1))p")
  off=$(sed -E 's/^ *([0-9]+):.*/\1/' <<<"$line")
  hl=$(sed -E 's/.* hl= *([0-9]+) .*/\1/' <<<"$line")
  len=$(sed -E 's/.* l= *([0-9]+) .*/\1/' <<<"$line")
  tail -c +$((off + 1)) "$work/cert.der" | head -c $((hl + len)) | base64 -w0
}

# The key's INTEGERs in RSAPrivateKey order: version, n, e, d, p, q, dp, dq, qinv.
openssl rsa -in "$work/key.pem" -traditional -outform DER -out "$work/key.der" 2>/dev/null
mapfile -t ints < <(openssl asn1parse -inform DER -in "$work/key.der" |
  sed -nE 's/.*prim: INTEGER +:([0-9A-Fa-f]+)$/\1/p')
((${#ints[@]} == 9)) || { echo "make-identity: unexpected key layout" >&2; exit 1; }
# Lower case, left-padded with zeros to 256 digits.
hex256() {
  local h
  h=$(tr 'A-F' 'a-f' <<<"$1" | sed 's/^0*//')
  ((${#h} <= 256)) || { echo "make-identity: key part longer than 1024 bits" >&2; exit 1; }
  printf '%*s' $((256 - ${#h})) '' | tr ' ' 0
  printf '%s' "$h"
}

tmp=$(mktemp "$out.XXXXXX")
cat > "$tmp" <<EOF
{
  "cert": "$(base64 -w0 "$work/cert.der")",
  "issuer": "$(element_b64 3)",
  "serial": "$(element_b64 1)",
  "p": "$(hex256 "${ints[4]}")",
  "q": "$(hex256 "${ints[5]}")",
  "dp": "$(hex256 "${ints[6]}")",
  "dq": "$(hex256 "${ints[7]}")",
  "qinv": "$(hex256 "${ints[8]}")",
  "dex": "$(tr -d '\n' < "$dex_file")"
}
EOF
mv "$tmp" "$out"

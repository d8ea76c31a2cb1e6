// What every signing identity record must be, checked with openssl and Node's crypto: the nine
// fields in their forms, a v3 self-signed certificate of 689 bytes (CN "DO Ved" as UTF8String,
// fixed validity, a positive 19-byte serial, RSA 2048 with exponent 65537, no extensions), the
// issuer and serial cut from it, and the CRT parts of its key.
const assert = require('node:assert/strict');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { tempDir, run, big, modPow } = require('./tools');

const FIELDS = ['cert', 'issuer', 'serial', 'p', 'q', 'dp', 'dq', 'qinv'];

function asn1(der) {
  const file = path.join(tempDir(), 'x.der');
  fs.writeFileSync(file, der);
  return run('openssl', ['asn1parse', '-inform', 'DER', '-in', file]).stdout;
}

function checkIdentity(id) {
  for (const f of FIELDS) assert.ok(f in id, f);
  for (const f of ['p', 'q', 'dp', 'dq', 'qinv']) assert.match(id[f], /^[0-9a-f]{256}$/, f);
  for (const f of ['cert', 'issuer', 'serial']) {
    assert.equal(Buffer.from(id[f], 'base64').toString('base64'), id[f], f);
  }
  const certDer = Buffer.from(id.cert, 'base64');
  const cert = new crypto.X509Certificate(certDer);
  assert.equal(certDer.length, 689);

  const text = run('openssl', ['x509', '-inform', 'DER', '-noout', '-text'], { input: certDer }).stdout;
  assert.match(text, /Version: 3 \(0x2\)/);
  assert.match(text, /Signature Algorithm: sha256WithRSAEncryption/);
  assert.match(text, /Public-Key: \(2048 bit\)/);
  assert.match(text, /Exponent: 65537 /);
  assert.doesNotMatch(text, /X509v3/);
  assert.equal(cert.subject, 'CN=DO Ved');
  assert.equal(cert.issuer, 'CN=DO Ved');
  assert.equal(cert.validFrom, 'Jan  1 00:00:00 2026 GMT');
  assert.equal(cert.validTo, 'Dec 31 23:59:59 2049 GMT');
  assert.ok(cert.verify(cert.publicKey), 'self-signature verifies');
  const listing = asn1(certDer);
  assert.match(listing, /UTF8STRING +:DO Ved/);
  assert.match(listing, /UTCTIME +:260101000000Z/);
  assert.match(listing, /UTCTIME +:491231235959Z/);
  assert.match(listing, /d=2 +hl=2 l= +19 prim: INTEGER/);

  const issuer = Buffer.from(id.issuer, 'base64');
  const serial = Buffer.from(id.serial, 'base64');
  assert.equal(issuer.toString('hex'), '3011310f300d06035504030c06444f20566564');
  assert.equal(serial[0], 0x02);
  assert.equal(serial[1], 19);
  assert.ok(serial[2] > 0 && serial[2] < 0x80, 'positive without a leading zero');
  assert.equal(serial.subarray(2).toString('hex').toUpperCase(), cert.serialNumber.padStart(38, '0'));
  assert.equal(certDer.indexOf(serial), 13);
  assert.equal(certDer.indexOf(issuer), 13 + 21 + 15);

  const [p, q, dp, dq, qinv] = ['p', 'q', 'dp', 'dq', 'qinv'].map((f) => big(id[f]));
  const jwk = cert.publicKey.export({ format: 'jwk' });
  assert.equal(p * q, BigInt('0x' + Buffer.from(jwk.n, 'base64url').toString('hex')));
  assert.equal(p.toString(2).length, 1024);
  assert.equal(q.toString(2).length, 1024);
  assert.equal((qinv * q) % p, 1n);
  const m = 0x1234567890abcdefn;
  assert.equal(modPow(modPow(m, dp, p), 65537n, p), m % p);
  assert.equal(modPow(modPow(m, dq, q), 65537n, q), m % q);
}

module.exports = { checkIdentity };

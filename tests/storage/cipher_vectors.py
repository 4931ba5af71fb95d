#!/usr/bin/env python3
"""Known-answer vectors for the cipher of files with an owner password.

A reference written from the algorithm's description alone, without the C++ cipher: it
prints the key schedules and enciphered blocks that cipher_test.cpp checks. It was run once
(python3 tests/storage/cipher_vectors.py) and its output pasted into the test; run it again
after changing a case there.

The algorithm, as this file implements it:
  schedule  the cycle P[1], ..., P[n-1], 0, P[0], P[1], ... of the password bytes; its byte i
            (i = 0..63), plus i modulo 256, goes to byte (i * 23) mod 64 of 64 bytes; those
            bytes, as 16 little-endian words, are enciphered twice with themselves as both
            key and block, each step reading its key word as the steps before it left it.
  encipher  for i = 0..15: a = k[i], j = a mod 16; x[j] = ((x[j] & a) | (x[i] & ~a)) + a and
            x[i] = ((x[i] & a) | (x[j] & ~a)) + a, both from the values before the step.
"""
import struct

STRIDE = 23
MASK = 0xFFFFFFFF


def words(block):
    return list(struct.unpack("<16I", bytes(block)))


def encipher_step(k, x, i):
    a = k[i]
    j = a % 16
    xi, xj = x[i], x[j]
    x[j] = (((xj & a) | (xi & ~a & MASK)) + a) & MASK
    x[i] = (((xi & a) | (xj & ~a & MASK)) + a) & MASK


def encipher(k, x):
    for i in range(16):
        encipher_step(k, x, i)


def schedule(password):
    cycle = (password + b"\0")[1:] + password[:1]
    placed = bytearray(64)
    for i in range(64):
        placed[(i * STRIDE) % 64] = (cycle[i % len(cycle)] + i) % 256
    k = words(placed)
    for _ in range(2):
        encipher(k, k)  # one list: each step's key word is the block's current word
    return k


def block_hex(ws):
    return struct.pack("<16I", *ws).hex()


PASSWORDS = [b"a", b"secret", b"\xe9t\xe9 \xa4", bytes(range(0x30, 0x30 + 70))]
PLAINTEXTS = [bytes(64), bytes(range(64))]

for password in PASSWORDS:
    k = schedule(password)
    same_step = [i for i in range(16) if k[i] % 16 == i]
    shared = 16 - len({w % 16 for w in k})
    print(f"password {password.hex()}  (steps with j == i: {same_step}, "
          f"repeated low nibbles: {shared})")
    print("  schedule " + ", ".join(f"0x{w:08x}" for w in k))
    for plain in PLAINTEXTS:
        x = words(plain)
        encipher(k, x)
        print(f"  {plain.hex()[:8]}... -> {block_hex(x)}")

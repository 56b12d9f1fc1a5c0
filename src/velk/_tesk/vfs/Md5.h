#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

// MD5 (RFC 1321) over data fed in pieces of any size: Md5Init, Md5Update as often as needed, then
// Md5Final. The player-profile signature is the one user.
struct Md5Context {
    uint32_t count[2]; // bytes added so far: low word, high word
    uint32_t state[4]; // A, B, C, D
    uint8_t buffer[64]; // input of an unfinished block
};

void Md5Init(Md5Context& context);
void Md5Update(Md5Context& context, const void* bytes, std::size_t length);

// Pads the input, appends its length in bits and writes the 16 digest bytes.
void Md5Final(Md5Context& context, uint8_t (&out)[16]);

// Mixes one block of 64 bytes into the state.
void Md5Transform(Md5Context& context, const uint8_t* block);

// Writes every byte of the input until it ends as two digits of "0123456789abcdef", the digit of
// the low four bits first: 0x1f becomes "f1". Stored profile signatures use this order.
void WriteStreamAsHex(std::istream& in, std::ostream& out);

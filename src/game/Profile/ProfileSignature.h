#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class ProfileRecord;

// The signature of a profile file: MD5 over the salt (a build setting) followed by the raw value
// bytes of the record's field list (transient members left out), as 32 hexadecimal characters,
// each byte's low digit first. It detects edited or damaged files; it is no protection against
// anyone who has the program.

// The bytes the signature is computed over, salt first.
std::string DumpProfileForSignature(const ProfileRecord& record);

std::string ComputeProfileSignature(const ProfileRecord& record);

// The MD5 digest of a byte range.
std::array<std::uint8_t, 16> Md5Digest(const void* data, std::size_t length);

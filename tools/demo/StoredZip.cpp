/*
 * Builds a zip archive in memory in one pass over the entries, in the order they were added. Each
 * entry is written as a local header followed by its raw bytes. Meanwhile a matching central
 * directory record, pointing back at that header's offset, collects in a second string. The
 * directory and the end record follow the last entry. Numbers are little-endian, and each entry's
 * CRC-32 comes from zlib.
 */
#include "StoredZip.h"

#include <cstdint>
#include <stdexcept>

#include <zlib.h>

namespace {

// 1 May 2024, 12:00, in MS-DOS form.
constexpr std::uint16_t kDosDate = ((2024 - 1980) << 9) | (5 << 5) | 1;
constexpr std::uint16_t kDosTime = 12 << 11;
constexpr std::uint16_t kVersionStored = 10;
constexpr std::uint16_t kFlagUtf8Name = 1 << 11;

// Little-endian: 0x1234 goes out as 0x34, 0x12.
void put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

bool isAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

std::uint32_t checksum(const std::string& data) {
  // crc32 with a null buffer yields zlib's starting value, and the data is then folded into it.
  return static_cast<std::uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

}  // namespace

void StoredZip::add(std::string name, std::string data) {
  // Without the 64-bit extensions sizes, offsets and counts must fit the classic fields.
  if (data.size() >= 0xFFFFFFFFu || name.size() > 0xFFFF || entries_.size() >= 0xFFFF)
    throw std::length_error("zip entry too large: " + name);
  // Duplicate names are accepted and written as separate entries.
  entries_.push_back({std::move(name), std::move(data)});
}

std::string StoredZip::archive() const {
  std::string out;
  std::string directory;
  for (const Entry& e : entries_) {
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    const std::uint32_t crc = checksum(e.data);
    const std::uint32_t size = static_cast<std::uint32_t>(e.data.size());
    // Only names with a byte at or above 0x80 set the UTF-8 flag, so an ASCII name reads the same
    // in tools that ignore the flag.
    const std::uint16_t flags = isAscii(e.name) ? 0 : kFlagUtf8Name;

    put32(out, 0x04034B50);
    put16(out, kVersionStored);
    put16(out, flags);
    put16(out, 0);  // stored
    put16(out, kDosTime);
    put16(out, kDosDate);
    put32(out, crc);
    // Stored data, so the compressed and uncompressed sizes are the same number.
    put32(out, size);
    put32(out, size);
    put16(out, static_cast<std::uint32_t>(e.name.size()));
    put16(out, 0);
    out += e.name;
    out += e.data;

    put32(directory, 0x02014B50);
    put16(directory, kVersionStored);  // made by: MS-DOS attributes
    put16(directory, kVersionStored);
    put16(directory, flags);
    put16(directory, 0);
    put16(directory, kDosTime);
    put16(directory, kDosDate);
    put32(directory, crc);
    put32(directory, size);
    put32(directory, size);
    put16(directory, static_cast<std::uint32_t>(e.name.size()));
    put16(directory, 0);  // extra field
    put16(directory, 0);  // comment
    put16(directory, 0);  // disk
    put16(directory, 0);  // internal attributes
    put32(directory, 0);  // external attributes
    put32(directory, offset);
    directory += e.name;
  }
  // Checked before the directory offset and size are cast to 32 bits.
  if (out.size() + directory.size() >= 0xFFFFFFFFu) throw std::length_error("zip archive too large");

  const std::uint32_t directoryOffset = static_cast<std::uint32_t>(out.size());
  out += directory;
  put32(out, 0x06054B50);
  put16(out, 0);
  put16(out, 0);
  // The entries on this disk and the total are the same count, because the archive is a single
  // disk.
  put16(out, static_cast<std::uint32_t>(entries_.size()));
  put16(out, static_cast<std::uint32_t>(entries_.size()));
  put32(out, static_cast<std::uint32_t>(directory.size()));
  put32(out, directoryOffset);
  put16(out, 0);  // comment
  return out;
}

/*
 * Run-time helpers. The raisers throw the platform's typed exceptions with fixed wording, the
 * number parser takes decimal or hexadecimal text, and the file helpers turn each path into its
 * UTF-8 file-system name before any system call. Reads go through OpenRegularFile, so
 * ReadFileBytes and a read-only OpenFileStream refuse anything that is not a regular file.
 */
#include "SysUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "AnsiText.h"
#include "Descriptor.h"

void RaiseListIndexError(int index) {
  throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
}
void RaiseInsertLineError() {
  throw EStringListError("Unable to insert a line");
}
void RaiseCreateFileError(const AnsiString& path) {
  throw EFCreateError("Cannot create file " + path);
}
void RaiseOpenFileError(const AnsiString& path) {
  throw EFOpenError("Cannot open file " + path);
}
void RaiseCopyFileError(const AnsiString& from, const AnsiString& to) {
  throw EFCopyError("Cannot copy file " + from + " to " + to);
}
void RaiseReadError() {
  throw EReadError("Stream read error");
}
void Abort() {
  throw EAbort("Operation aborted");
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool TryStrToInt(std::string_view text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // Only spaces are skipped, not tabs.
  std::string_view rest = text.substr(i);
  size_t hexStart = 0;
  if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X'))
    hexStart = 1;
  else if (rest.starts_with("0x") || rest.starts_with("0X"))
    hexStart = 2;
  if (hexStart) {
    std::string_view digits = rest.substr(hexStart);
    if (digits.empty()) return false;
    uint64_t v = 0;
    for (char c : digits) {
      int d = HexDigit(c);
      if (d < 0) return false;
      v = v * 16 + d;
      // This is checked after each digit, so v never nears uint64 overflow. For example,
      // "$100000000" fails at its ninth digit, while leading zeros cost nothing.
      if (v > 0xFFFFFFFFull) return false;
    }
    // Values above 7FFFFFFF wrap to negative through the unsigned cast: "$FFFFFFFF" yields -1 and
    // "$80000000" yields INT32_MIN.
    value = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
  }
  bool negative = false;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty()) return false;
  int64_t v = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // The bound is 2147483648 rather than INT32_MAX so that "-2147483648" can still parse; the
    // same magnitude without a minus is rejected below.
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  // For example, "+2147483648" fails here, while "-2147483648" passes.
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<int32_t>(v);
  return true;
}

int32_t StrToInt(std::string_view text) {
  int32_t value = 0;
  if (!TryStrToInt(text, value)) throw EConvertError("'" + AnsiString(text) + "' is not a valid integer value");
  return value;
}

AnsiString IntToStr(int64_t value) {
  return std::to_string(value);
}

AnsiString IntToHex(uint32_t value, int digits) {
  char buf[16];
  // The value is zero-padded to at least digits characters in upper case: IntToHex(255, 4) gives
  // "00FF".
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

AnsiString Trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
  return AnsiString(text.substr(b, e - b));
}

AnsiString ReplaceAll(std::string_view text, char from, char to) {
  AnsiString out(text);
  for (char& c : out)
    if (c == from) c = to;
  return out;
}

std::string_view TextBeforeNul(std::string_view text) {
  // When there is no NUL, find returns npos and substr clamps it, so the whole text comes back.
  return text.substr(0, text.find('\0'));
}

std::string FileSystemName(const AnsiString& path) {
  return AnsiToUtf8(path);
}

bool AnsiFileName(std::string_view fileSystemName, AnsiString& name) {
  AnsiString ansi = Utf8ToAnsi(fileSystemName);
  // The explicit length of 3 is needed, because a literal passed as a plain char pointer would end
  // the set at its embedded NUL.
  if (ansi.find_first_of(std::string_view("\r\n\0", 3)) != AnsiString::npos) return false;
  if (AnsiToUtf8(ansi) != fileSystemName) return false;
  name = std::move(ansi);
  return true;
}

bool PlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

FILE* OpenFileStream(const AnsiString& path, const char* mode) {
  const std::string_view how(mode);
  // Write, append and update modes go straight to fopen; only a pure read is limited to regular
  // files.
  if (!how.starts_with('r') || how.find('+') != std::string_view::npos)
    return std::fopen(FileSystemName(path).c_str(), mode);
  // A stream that only reads takes what every other read takes: a regular file.
  Descriptor fd = OpenRegularFile(FileSystemName(path));
  if (!fd.Valid()) return nullptr;
  FILE* stream = ::fdopen(fd.Get(), mode);
  // After a successful fdopen, fclose on the stream closes the descriptor, which is why fd gives
  // it up only then.
  if (stream) fd.Release();
  return stream;
}

bool FileExists(const AnsiString& path) {
  struct stat st;
  // stat follows symbolic links, so a link to a regular file counts as a file.
  return ::stat(FileSystemName(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const AnsiString& path) {
  struct stat st;
  return ::stat(FileSystemName(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

AnsiString ExtractFilePath(const AnsiString& path) {
  size_t p = path.rfind(PathDelim);
  // For example, "/a/b.txt" gives "/a/", and "b.txt" gives an empty string.
  return p == AnsiString::npos ? AnsiString() : path.substr(0, p + 1);
}

AnsiString ApplicationExeName() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink writes no terminating NUL, so the view is bounded by n. A failure (-1) gives an empty
  // name.
  if (n <= 0) return AnsiString();
  return Utf8ToAnsi(std::string_view(buf, n));
}

std::string ReadFileBytes(const AnsiString& path) {
  const Descriptor fd = OpenRegularFile(FileSystemName(path));
  if (!fd.Valid()) RaiseOpenFileError(path);
  std::string bytes;
  // Room for the whole file at once: growing by doubling would copy a large picture file over and over and hold up
  // to twice its size.
  struct stat info {};
  // A failed fstat or a size of zero only skips the reservation; the loop below still reads to end
  // of file.
  if (::fstat(fd.Get(), &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd.Get(), buf, sizeof buf);
    // A read interrupted by a signal is retried rather than reported.
    if (n < 0 && errno == EINTR) continue;
    // Any other read error raises the same message as a failed open.
    if (n < 0) RaiseOpenFileError(path);
    if (n == 0) break;
    bytes.append(buf, n);
  }
  return bytes;
}

void Sleep(unsigned milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

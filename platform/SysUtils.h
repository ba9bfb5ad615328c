#pragma once
// Run-time helpers and the error classes that the window's handlers let through.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

// Text inside the system: 8-bit Windows-1252 bytes, as in the files and on the wire.
using AnsiString = std::string;

class Exception : public std::exception {
 public:
  explicit Exception(AnsiString message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  AnsiString Message;
};

class EStringListError : public Exception {
  using Exception::Exception;
};
class EFCreateError : public Exception {
  using Exception::Exception;
};
class EFOpenError : public Exception {
  using Exception::Exception;
};
class EConvertError : public Exception {
  using Exception::Exception;
};
class EInOutError : public Exception {
  using Exception::Exception;
};
class EFCopyError : public Exception {
  using Exception::Exception;
};
// A file's bytes could not be read while they were being sent: it shrank, or the read failed.
class EReadError : public Exception {
  using Exception::Exception;
};
// Ends a handler without a message box: the default exception handling shows nothing for it.
class EAbort : public Exception {
  using Exception::Exception;
};

// The platform's messages, in one place so that every raiser words them alike.
[[noreturn]] void RaiseListIndexError(int index);
[[noreturn]] void RaiseInsertLineError();
[[noreturn]] void RaiseCreateFileError(const AnsiString& path);
[[noreturn]] void RaiseOpenFileError(const AnsiString& path);
[[noreturn]] void RaiseCopyFileError(const AnsiString& from, const AnsiString& to);
[[noreturn]] void RaiseReadError();
[[noreturn]] void Abort();

// Leading blanks, then decimal digits with an optional sign, or hexadecimal digits after "$", "x", "X", "0x" or
// "0X"; nothing may follow. Decimal values must fit 32 bits signed; hexadecimal ones up to FFFFFFFF wrap.
bool TryStrToInt(std::string_view text, int32_t& value);
int32_t StrToInt(std::string_view text);
AnsiString IntToStr(int64_t value);
AnsiString IntToHex(uint32_t value, int digits);

// Removes characters of code 32 or below from both ends.
AnsiString Trim(std::string_view text);
AnsiString ReplaceAll(std::string_view text, char from, char to);
// The text up to its first NUL, whatever follows it. The string lists, the edit box and the memo end a text there, so
// that no NUL read from a file reaches a publication file's line or a request.
std::string_view TextBeforeNul(std::string_view text);

// The path separator of the file system.
constexpr char PathDelim = '/';

// Paths are Windows-1252 text; the file system's names are UTF-8. These two are the one place where a name crosses
// between them, and every file access of the program goes through the functions below, which use them.
std::string FileSystemName(const AnsiString& path);
// False for a name that has no Windows-1252 form to offer: one that does not come back whole (not UTF-8, or with a
// character outside Windows-1252) or that holds a CR, LF or NUL, which would split a line of a list or a file.
bool AnsiFileName(std::string_view fileSystemName, AnsiString& name);
// True for the bare name of an entry of a folder: not empty, not "." or "..", and without a path separator ("/", or
// "\\" as other systems write one). Such a name joined to its folder names a file in that folder.
bool PlainFileName(std::string_view name);

// Opens a file as a C stream in the given stdio mode; nullptr when it cannot be opened. A stream that only reads opens
// only a regular file, as ReadFileBytes does.
FILE* OpenFileStream(const AnsiString& path, const char* mode);
bool FileExists(const AnsiString& path);  // a file, not a folder
bool DirectoryExists(const AnsiString& path);
AnsiString ExtractFilePath(const AnsiString& path);  // up to and including the last separator
AnsiString ApplicationExeName();                     // full path of the running program

// Reads a whole regular file; raises "Cannot open file %s" when it cannot, and for a folder, a named pipe or a device,
// which it never waits on.
std::string ReadFileBytes(const AnsiString& path);
// Writes a whole file where a direct write would: through a symbolic link to the file it names, and only where the
// user may write it. The bytes go to a temporary file in the same folder renamed over the old one, so that a failed
// write leaves the old file whole. Only where that cannot be (the folder refuses new files, a rename would change the
// file's owner or part it from its other names) they go straight into the file, once the space for them is reserved;
// a full disk or a quota then fails the write before the old contents change. The old file's permission bits stay.
// Only a regular file is written: raises "Cannot create file %s" for anything else and for a write that fails.
void WriteFileBytes(const AnsiString& path, std::string_view bytes);
// Copies a regular file over any file of the target's name the same way, streaming it in the kernel where it can and
// keeping the window painted meanwhile; two names of one file leave it as it is. A symbolic link at the target's name
// is replaced by the copy, never written through. A new target takes the source's permission bits and its owner's
// write bit (less the user's file-creation mask, without set-id bits); an existing one keeps its own. Raises "Cannot
// copy file %s to %s", also when either is not a regular file, or EAbort when the program is told to end during the
// copy.
void CopyFileOverwrite(const AnsiString& from, const AnsiString& to);

void Sleep(unsigned milliseconds);

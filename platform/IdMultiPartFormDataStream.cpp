/*
 * Keeps the parts of a multipart form body in the order added. A text field holds its bytes, and a
 * file part holds an open descriptor. TIdHTTP reads a file part's size and bytes through fstat and
 * pread while the post is sent.
 */
#include "IdMultiPartFormDataStream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

TIdMultiPartFormDataStream::TIdMultiPartFormDataStream() = default;
TIdMultiPartFormDataStream::~TIdMultiPartFormDataStream() = default;

int64_t TIdMultiPartFormDataStream::OpenFile::Size() const {
  struct stat st;
  // A failed fstat gives -1, which the sender treats as an unknown length.
  return ::fstat(descriptor_.Get(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

int64_t TIdMultiPartFormDataStream::OpenFile::ReadAt(int64_t offset, char* buffer, size_t length) const {
  for (;;) {
    // pread reads at the given offset without moving the file position, so libcurl seeking back
    // only changes the caller's offset.
    ssize_t n = ::pread(descriptor_.Get(), buffer, length, static_cast<off_t>(offset));
    // A read interrupted by a signal is retried; any other failure returns -1.
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

void TIdMultiPartFormDataStream::AddFormField(const AnsiString& fieldName, const AnsiString& value) {
  Part part;
  part.FieldName = fieldName;
  part.Value = value;
  parts_.push_back(std::move(part));
}

void TIdMultiPartFormDataStream::AddFile(const AnsiString& fieldName, const AnsiString& filePath,
                                         const AnsiString& contentType) {
  // Only a regular file: a folder has no bytes to send, and a named pipe would hold the request for good.
  Descriptor fd = OpenRegularFile(FileSystemName(filePath));
  // Raises before anything is added, so a failed AddFile leaves parts_ as it was.
  if (!fd.Valid()) RaiseOpenFileError(filePath);
  auto file = std::make_unique<OpenFile>(std::move(fd));
  Part part;
  part.FieldName = fieldName;
  part.FileName = filePath;
  part.ContentType = contentType;
  part.File = std::move(file);
  parts_.push_back(std::move(part));
}

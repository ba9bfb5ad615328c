#pragma once
// A multipart/form-data body for TIdHTTP::Post: text fields and files, in the order added.
#include <cstdint>
#include <memory>
#include <vector>

#include "Descriptor.h"
#include "SysUtils.h"

class TIdMultiPartFormDataStream {
 public:
  TIdMultiPartFormDataStream();
  ~TIdMultiPartFormDataStream();
  TIdMultiPartFormDataStream(const TIdMultiPartFormDataStream&) = delete;
  TIdMultiPartFormDataStream& operator=(const TIdMultiPartFormDataStream&) = delete;

  void AddFormField(const AnsiString& fieldName, const AnsiString& value);
  // Opens the file now and keeps it open until the body is freed; its bytes are read while the post is sent. The
  // part's file name is filePath exactly as given. Raises "Cannot open file %s" when it is not a readable file.
  void AddFile(const AnsiString& fieldName, const AnsiString& filePath, const AnsiString& contentType);

 private:
  friend class TIdHTTP;  // reads the parts while it sends them

  // A file held open from AddFile until the body is freed.
  class OpenFile {
   public:
    explicit OpenFile(Descriptor descriptor) : descriptor_(std::move(descriptor)) {}
    int64_t Size() const;  // -1 when unknown
    // Up to length bytes from offset; 0 at the end, -1 on a read error.
    int64_t ReadAt(int64_t offset, char* buffer, size_t length) const;

   private:
    Descriptor descriptor_;
  };
  struct Part {
    AnsiString FieldName;
    AnsiString FileName;     // set for a file part only
    AnsiString ContentType;  // set for a file part only
    AnsiString Value;        // a text field's bytes
    std::unique_ptr<OpenFile> File;
  };
  std::vector<Part> parts_;
};

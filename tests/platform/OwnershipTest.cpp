// Every directory handle and file descriptor that the file functions open is closed again when an allocation fails
// between the open and the close. Own program: it replaces the global allocator and runs without the toolkit, so a
// failure never has to pass through the toolkit's code.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <string>

#include "FailingAllocator.h"
#include "FileCtrl.h"
#include "IdMultiPartFormDataStream.h"
#include "SysUtils.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

struct Operation {
  const char* name;
  std::function<void(const std::string& dir)> run;
};

// Names longer than any short-string buffer, so that reading each one allocates.
const char* const kLongName = "um nome de arquivo bem comprido";

const Operation kOperations[] = {
    {"ListSubfolders", [](const std::string& dir) { ListSubfolders(dir); }},
    {"ListFiles", [](const std::string& dir) { ListFiles(dir + "/" + kLongName, "*.txt"); }},
    {"ReadFileBytes", [](const std::string& dir) { ReadFileBytes(dir + "/" + kLongName + "/" + kLongName + ".txt"); }},
    {"WriteFileBytes", [](const std::string& dir) { WriteFileBytes(dir + "/written.txt", std::string(100, 'w')); }},
    {"CopyFileOverwrite",
     [](const std::string& dir) {
       CopyFileOverwrite(dir + "/" + kLongName + "/" + kLongName + ".txt", dir + "/copied.txt");
     }},
    {"AddFile",
     [](const std::string& dir) {
       TIdMultiPartFormDataStream body;
       body.AddFile("file", dir + "/" + kLongName + "/" + kLongName + ".txt", "text/plain");
     }},
};

class HandleOwnership : public testing::TestWithParam<Operation> {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ + "/" + kLongName);
    std::FILE* f = std::fopen((dir_ + "/" + kLongName + "/" + kLongName + ".txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(std::string(200000, 'x').c_str(), f);
    std::fclose(f);
  }
  TempDir temp_;
  const std::string dir_ = temp_.Path();
};

TEST_P(HandleOwnership, AFailedAllocationAnywhereLeavesNoDescriptorOpen) {
  GetParam().run(dir_);  // sets up what the program sets up once, some of it inside the toolkit
  const int before = OpenDescriptors();
  for (long n = 1;; ++n) {
    ASSERT_LT(n, 10000) << "the operation never ended without an injected failure";
    failing_allocator::Arm(n);
    try {
      GetParam().run(dir_);
    } catch (const std::bad_alloc&) {
    }
    failing_allocator::Disarm();
    ASSERT_EQ(OpenDescriptors(), before) << "allocation " << n << " failed";
    if (!failing_allocator::Failed()) break;  // every allocation of the operation has failed once
  }
}

INSTANTIATE_TEST_SUITE_P(FileFunctions, HandleOwnership, testing::ValuesIn(kOperations),
                         [](const testing::TestParamInfo<Operation>& info) { return std::string(info.param.name); });

}  // namespace

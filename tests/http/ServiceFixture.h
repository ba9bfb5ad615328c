#pragma once
// One stand-in service for each test suite, emptied before every test, and a fresh client for every test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "IdHTTP.h"
#include "StandInService.h"

class ServiceFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    service_ = std::make_unique<standin::StandInService>();
    service_->Start();
  }
  static void TearDownTestSuite() { service_.reset(); }
  void SetUp() override { service_->Reset(); }

  static standin::StandInService& Service() { return *service_; }
  // The service base address followed by scriptAndQuery.
  static AnsiString Url(const std::string& scriptAndQuery) { return service_->BaseUrl() + scriptAndQuery; }
  // The same address as the request target that the service sees.
  static std::string Target(const std::string& scriptAndQuery) { return "/marobel/dravn/" + scriptAndQuery; }

  TIdHTTP http;

 private:
  static inline std::unique_ptr<standin::StandInService> service_;
};

#pragma once
// A window whose requests go to a stand-in web service that its test suite starts on loopback.
#include "PublisherFixture.h"
#include "StandInService.h"

class ServiceTest : public PublisherTest {
 protected:
  static void SetUpTestSuite() {
    service = std::make_unique<standin::StandInService>();
    service->Start();
  }
  static void TearDownTestSuite() { service.reset(); }

  void SetUp() override {
    PublisherTest::SetUp();
    service->Reset();
    ServiceUrl = service->BaseUrl();
  }

  static inline std::unique_ptr<standin::StandInService> service;
};

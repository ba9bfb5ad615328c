#pragma once
// A chosen game "Quest" with its pictures, report and zips, signed in against the stand-in service.
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ServiceFixture.h"

class PublishingTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    MakeGame("Quest");
    ClickOn(form->btAdvs);
    ChooseGame("Quest");
    service->AddAccount({"Ana_Maria", "s3nha", "ana@example.com"});
    form->lgNome->SetText("Ana Maria");
    form->lgSenha->SetText("s3nha");
  }

  std::string Game(const std::string& name) const { return product / "Quest/" + name; }
  // Five pictures chosen, the report and a zip in the game folder, and the game already the account's: a run
  // publishes all of it.
  void MakeReadyToPublish() {
    const std::vector<AnsiString> pictures = {"capa.jpg", "b1.png", "ban2.gif", "b3.jpg", "b4.jpg"};
    for (int i = 0; i < 5; ++i) WriteFile(Game(pictures[i]), "P" + std::to_string(i));
    SetSlots(pictures);
    WriteFile(Game("Quest.rel"), "Relat\xF3rio");
    WriteFile(Game("meujogo.zip"), "ZIP-NOVO");
    service->AddGame("Quest", "Ana_Maria");  // a scripted data reply registers nothing
  }
  void SetSlots(const std::vector<AnsiString>& names) {
    for (size_t i = 0; i < names.size(); ++i) form->Publication().SetPicture(static_cast<int>(i), names[i]);
    form->SavePublication();
  }
  std::vector<AnsiString> Slots() const {
    std::vector<AnsiString> names;
    for (int slot = 0; slot < PictureSlots; ++slot) names.push_back(form->Publication().Picture(slot));
    return names;
  }
  void EnterUploadPage() {
    form->Abok1->SetPageIndex(PageAdvents);  // a page without set-up, so only step 8's runs
    form->Abok1->SetPageIndex(PageUpload);
  }
  // The user's click on a zip of the list.
  void ChooseZip(const std::string& name) {
    auto* list = static_cast<QListWidget*>(form->Zips->Impl().widget.data());
    for (int i = 0; i < list->count(); ++i)
      if (form->Zips->Items()[i] == name)
        return QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
    FAIL() << "no zip " << name;
  }
  std::vector<std::string> Scripts() const {
    std::vector<std::string> scripts;
    for (const auto& r : service->Requests()) scripts.push_back(r.Script);
    return scripts;
  }
};

// Runs a function each time the window handles its pending messages, as input that waited would be.
class WhilePending {
 public:
  explicit WhilePending(std::function<void()> f) {
    QObject::connect(&timer_, &QTimer::timeout, std::move(f));
    timer_.start(0);
  }

 private:
  QTimer timer_;
};

// A double click on a link, a picture or a push button acts as one click: its second press is a double click, which
// only the main picture's list takes.
#include <QAbstractItemModel>
#include <QListWidget>

#include "PublishingFixture.h"
#include "Shell.h"

TEST_F(PublishingTest, ADoubleClickOnALinkAPictureOrAPushButtonActsOnce) {
  int gameListings = 0;
  QObject counting;  // ends the count with the test, before the window's list resets on its way out
  QObject::connect(static_cast<QListWidget*>(form->Games->Impl().widget.data())->model(),
                   &QAbstractItemModel::modelReset, &counting, [&] { ++gameListings; });
  int opened = 0;
  SetShellOpenHook([&](const AnsiString&, const AnsiString&) { ++opened; });

  const struct {
    const char* name;
    int page;
    TControl* control;
    std::function<void()> before;
    int expectedPage;
    std::function<int()> acts;  // how many times it acted
    const char* status;         // the status line afterwards
  } cases[] = {
      {"step 3's next link", PageBanners, form->Label15, nullptr, PageBanAux, nullptr, ""},
      {"step 4's back link", PageBanAux, form->Label21, nullptr, PageBanners, nullptr, ""},
      {"the side button", PageLogin, form->btAdvs, [&] { gameListings = 0; }, PageAdvents, [&] { return gameListings; },
       ""},
      {"create an account", PageLogin, form->btNewUsr,
       [&] {
         form->edNome->SetText("Bia");
         form->edSenha->SetText("b");
         form->edEmail->SetText("bia@example.com");
       },
       PageLogin, [&] { return static_cast<int>(service->RequestCount()); }, "Cadastro criado com sucesso!"},
      {"sign in", PageLogin, form->btLogin, nullptr, PageLogin,
       [&] { return static_cast<int>(service->RequestCount()); }, "Ok..."},
      {"the donation picture", PageLogin, form->btDoe, nullptr, PageLogin, [&] { return opened; }, "mensagem"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form->Abok1->SetPageIndex(c.page);
    service->ClearRequests();
    if (c.before) c.before();
    form->Msg->SetCaption("mensagem");
    DoubleClickOn(c.control);
    EXPECT_EQ(form->Abok1->PageIndex(), c.expectedPage);
    if (c.acts) {
      EXPECT_EQ(c.acts(), 1);
    }
    EXPECT_EQ(form->Msg->Caption(), c.status);
  }
  SetShellOpenHook(nullptr);
}

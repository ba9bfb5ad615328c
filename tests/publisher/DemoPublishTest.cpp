// The demo folder as a newcomer meets it: a game published without a visit to the report step.
#include <filesystem>

#include "DemoFolder.h"
#include "PublishingFixture.h"

TEST_F(PublishingTest, ADemoGamePublishesOnTheFirstTry) {
  writeDemoFolder(product.Path());
  ClickOn(form->btAdvs);
  ChooseGame("Ilha Esmeralda");
  SetSlots({"capa.jpg", "faixa1.png", "faixa2.png", "faixa3.gif", "faixa4.jpg"});
  EnterUploadPage();
  ChooseZip(demoZipName({"Ilha Esmeralda", "Ilha Esmeralda"}));
  ClickOn(form->Publicar);

  EXPECT_EQ(form->Msg->Caption(), "Publica\xE7\xE3o completa do jogo foi um sucesso!!!");
  EXPECT_TRUE(MessageBoxRecorder::Take().empty());
  const auto requests = service->Requests();
  ASSERT_EQ(Scripts().size(), 8u);
  EXPECT_EQ(requests[6].Script, "puttxt.php");
  EXPECT_EQ(requests[6].Param("Arq"), "Ilha Esmeralda.rel");
  EXPECT_EQ(requests[6].Parts.at(0).Bytes, ReadFile(product / "Ilha Esmeralda/Ilha Esmeralda.rel"));
}

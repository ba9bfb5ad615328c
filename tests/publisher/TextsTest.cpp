// Step 5's title and description, step 6's report and its file.

#include <QTest>

#include "PublisherFixture.h"

// Each helper reads its file from disk on every call, so it shows what the last save actually
// wrote.
class TextsTest : public ChosenGameTest {
 protected:
  std::string Pub() { return ReadFile(product / "Alfa/Alfa.pub"); }
  std::string Report() { return ReadFile(product / "Alfa/Alfa.rel"); }
};

TEST_F(TextsTest, EnterStoresTheTitleTrimmedAndMovesToTheDescription) {
  GoTo(PageTexto);
  // The blanks at both ends show that the stored title is trimmed while the box keeps exactly what
  // was typed.
  TypeText(form->edTit, "  A Caverna  ");
  PressKey(form->edTit, Qt::Key_Return);
  EXPECT_EQ(form->Publication().Title(), "A Caverna");
  EXPECT_EQ(form->edTit->Text(), "  A Caverna  ");
  EXPECT_EQ(form->Msg->Caption(), "T\xEDtulo gravado.");
  EXPECT_TRUE(form->Memo2->Focused());
  // The title has to fill a whole line of the file, framed by CR LF on both sides.
  EXPECT_NE(Pub().find("\r\nA Caverna\r\n"), std::string::npos);

  // An emptied box stores an empty title rather than keeping the previous one.
  form->edTit->SetText("");
  PressKey(form->edTit, Qt::Key_Return);
  EXPECT_EQ(form->Publication().Title(), "");
}

TEST_F(TextsTest, AnAccentedTitleIsStoredAsWindowsBytes) {
  GoTo(PageTexto);
  // The characters arrive as Unicode key text, and the file must hold a single byte for each one.
  TypeText(form->edTit, QString::fromUtf8(U8(u8"Ca\u00E7a ao Drag\u00E3o")));
  PressKey(form->edTit, Qt::Key_Return);
  // The literal is split because a hex escape would otherwise take the "a" that follows as one
  // more hex digit.
  EXPECT_NE(Pub().find("\r\nCa\xE7"
                       "a ao Drag\xE3o\r\n"),
            std::string::npos);
  // Leaving the page and coming back reloads the box from the stored title.
  GoTo(PageRelator);
  GoTo(PageTexto);
  EXPECT_EQ(form->edTit->Text(),
            "Ca\xE7"
            "a ao Drag\xE3o");
}

TEST_F(TextsTest, APastedLineBreakDoesNotSplitTheFile) {
  GoTo(PageTexto);
  // SetText puts the CR LF in as a paste would, which typing could not do.
  form->edTit->SetText("um\r\ndois");
  PressKey(form->edTit, Qt::Key_Return);
  // Each break character becomes one blank, so the two characters of CR LF give the two blanks in
  // "um  dois".
  EXPECT_EQ(form->Publication().Title(), "um  dois");
  TStringList lines;
  lines.SetText(Pub());
  // The file keeps its sixteen lines, because no break reached the title's line.
  EXPECT_EQ(lines.Count(), 16);
}

TEST_F(TextsTest, EnterStoresTheWholeFirstParagraphAndDropsTheRest) {
  GoTo(PageTexto);
  // The blanks at both ends show the trimming, and the 120 x's make the paragraph wrap in the box.
  const std::string first = "  Uma aventura " + std::string(120, 'x') + " longa  ";  // wraps over several lines
  form->Memo2->SetText(first + "\r\nSegundo par\xE1grafo");
  PressKey(form->Memo2, Qt::Key_Return);
  const std::string stored = Trim(first);
  EXPECT_EQ(form->Publication().Description(), stored);
  EXPECT_EQ(form->Memo2->Text(), stored);
  EXPECT_TRUE(form->Memo2->WordWrap());
  EXPECT_EQ(form->Msg->Caption(), "Descri\xE7\xE3o gravada.");
  EXPECT_TRUE(form->edTit->Focused());

  // The box now holds only the stored paragraph, so a second Enter stores the same text.
  PressKey(form->Memo2, Qt::Key_Return);  // again: the same paragraph
  EXPECT_EQ(form->Publication().Description(), stored);

  // When the text begins with a break, the first paragraph is empty, so both the description and
  // the box are cleared.
  form->Memo2->SetText("\r\nresto");
  PressKey(form->Memo2, Qt::Key_Return);
  EXPECT_EQ(form->Publication().Description(), "");
  EXPECT_EQ(form->Memo2->Text(), "");
}

TEST_F(TextsTest, CtrlEnterCommitsNothing) {
  GoTo(PageTexto);
  form->Memo2->SetText("texto");
  PressKey(form->Memo2, Qt::Key_Return, Qt::ControlModifier);
  // The description keeps the value a new file has, and no message is shown.
  EXPECT_EQ(form->Publication().Description(), "Este \xE9 o seu jogo...");
  EXPECT_EQ(form->Msg->Caption(), "");
}

TEST_F(TextsTest, EnteringThePageShowsTheStoredValuesAgain) {
  GoTo(PageTexto);
  EXPECT_EQ(form->Memo2->Text(), "Este \xE9 o seu jogo...");
  // Text typed without Enter is not stored, so entering the page again shows the stored empty
  // title.
  TypeText(form->edTit, "sem Enter");
  GoTo(PageRelator);
  GoTo(PageTexto);
  EXPECT_EQ(form->edTit->Text(), "");
}

TEST_F(TextsTest, TheBoxesTakeAtMostTheFirst4095CharactersOfALine) {
  // No blank anywhere, so the memo's word wrap has to break inside one run; letters that change with the position show
  // where a cut fell.
  auto unbroken = [](size_t length) {
    std::string text(length, ' ');
    // Letters cycle through the alphabet by position, so the character at index i is 'a' + i % 26;
    // the last character kept by a cut at 4095 is index 4094, which is 'm'.
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
  };
  const struct {
    const char* name;
    PublicationLine line;
    size_t length;
    size_t shown;
  } cases[] = {
      {"a title of 4095", TitleLine, 4095, 4095},
      {"a title of 4096", TitleLine, 4096, 4095},
      {"a description of 4095", DescriptionLine, 4095, 4095},
      {"a description of 4096", DescriptionLine, 4096, 4095},
      {"a description of 64 KiB", DescriptionLine, 64 * 1024, 4095},
  };
  for (const auto& c : cases) {
    const std::string text = unbroken(c.length);
    TStringList lines;
    // The file is written outside the window, from a reset publication holding one long line, and
    // choosing the game again loads it.
    TPublication written(lines);
    written.Reset();
    written.SetLine(c.line, text);
    written.Save(product / "Alfa/Alfa.pub");
    ChooseGame("Alfa");
    // The file is captured before the page is entered, so the next checks can show that entering
    // the page wrote nothing.
    const std::string file = Pub();

    GoTo(PageTexto);
    TControl* box = c.line == TitleLine ? static_cast<TControl*>(form->edTit) : form->Memo2;
    const AnsiString shown = c.line == TitleLine ? form->edTit->Text() : form->Memo2->Text();
    ASSERT_EQ(shown.size(), c.shown) << c.name;
    EXPECT_EQ(shown, text.substr(0, c.shown)) << c.name;
    EXPECT_TRUE(form->Publication().Line(c.line) == text) << c.name;  // entering the page cuts only what the box shows
    EXPECT_TRUE(Pub() == file) << c.name;

    // Enter stores what the box shows.
    PressKey(box, Qt::Key_Return);
    // Once Enter is pressed, the stored line is cut to the 4095 characters the box shows.
    EXPECT_EQ(form->Publication().Line(c.line), text.substr(0, c.shown)) << c.name;
  }
}

TEST_F(TextsTest, TheReportIsWrittenExactlyAsTyped) {
  std::string high = "x\xA0y\xA0\xA0\r\n";
  // The loop includes 0xFF, so all 128 high bytes follow the no-break spaces and the CR LF.
  for (int c = 0x80; c <= 0xFF; ++c) high += static_cast<char>(c);
  const struct {
    const char* name;
    std::string typed;
    std::string file;
  } cases[] = {
      {"three paragraphs", "um\r\ndois\r\ntr\xEAs", "um\r\ndois\r\ntr\xEAs"},
      {"ended with a break", "um\r\ndois\r\ntr\xEAs\r\n", "um\r\ndois\r\ntr\xEAs\r\n"},
      {"empty", "", ""},
      {"no-break spaces and every byte from 80 to FF", high, high},
  };
  for (const auto& c : cases) {
    GoTo(PageRelator);
    form->Memo3->SetText(c.typed);
    // The click on the save link is what writes the report file.
    ClickOn(form->lbGrv);
    EXPECT_EQ(Report(), c.file) << c.name;
  }
}

TEST_F(TextsTest, ATypedNoBreakSpaceReachesTheReportFile) {
  GoTo(PageRelator);
  // The no-break spaces arrive as key text, as a user would type them.
  TypeText(form->Memo3, QString::fromUtf8(U8(u8"Fim\u00A0no\u00A0jogo")));
  ClickOn(form->lbGrv);
  EXPECT_EQ(Report(), "Fim\xA0no\xA0jogo");
}

TEST_F(TextsTest, AReportWithLoneLineEndsIsReadAndWrittenBackWithCrLf) {
  // A lone LF and a lone CR each become CR LF, both in the box and in the file saved afterwards.
  WriteFile(product / "Alfa/Alfa.rel", "um\ndois\rtr\xEAs\n");
  GoTo(PageRelator);
  EXPECT_EQ(form->Memo3->Text(), "um\r\ndois\r\ntr\xEAs\r\n");
  ClickOn(form->lbGrv);
  EXPECT_EQ(Report(), "um\r\ndois\r\ntr\xEAs\r\n");
}

TEST_F(TextsTest, TheSaveLinkShowsWhetherTheReportIsSaved) {
  // This is the link's colour while nothing is left unsaved, and clMaroon marks unsaved text.
  constexpr TColor link = 7026435;
  GoTo(PageRelator);
  EXPECT_EQ(form->lbGrv->Font().Color, link);
  EXPECT_EQ(form->Memo3->Text(), "");
  // Delete in an empty box changes nothing, so the text still counts as saved.
  PressKey(form->Memo3, Qt::Key_Delete);
  EXPECT_EQ(form->lbGrv->Font().Color, link);
  TypeText(form->Memo3, "a");
  EXPECT_EQ(form->lbGrv->Font().Color, clMaroon);
  ClickOn(form->lbGrv);
  EXPECT_EQ(form->lbGrv->Font().Color, link);
  EXPECT_EQ(Report(), "a");
  // Return inserts a break, so the text counts as changed again.
  PressKey(form->Memo3, Qt::Key_Return);
  EXPECT_EQ(form->lbGrv->Font().Color, clMaroon);
  // Entering the page again reloads the saved report and resets the link colour.
  GoTo(PageRelator);
  EXPECT_EQ(form->lbGrv->Font().Color, link);
  EXPECT_EQ(form->Memo3->Text(), "a");
}

TEST_F(TextsTest, ALongAddressLeavesTheOtherParagraphsWrappingAtBlanks) {
  const std::string story =
      "O drag\xE3o guarda o castelo do norte desde que a rainha partiu; quem quiser entrar precisa de uma chave, de "
      "uma tocha e de muita paci\xEAncia, porque as portas s\xF3 se abrem quando a lua aparece sobre a torre mais "
      "alta e o vento sopra do mar. ";
  const std::string address = "http://exemplo.com.br/" + std::string(5000, 'a');
  // The text has five paragraphs, and the third one is the address with no blank in it.
  const std::string report = story + story + "\r\n" + story + "\r\n" + address + "\r\n" + story + "\r\n" + story;
  const struct {
    int page;
    TMemo* TForm1::*memo;
  } boxes[] = {{PageRelator, &TForm1::Memo3}, {PageTexto, &TForm1::Memo2}};
  for (const auto& b : boxes) {
    GoTo(b.page);
    // A pointer to member lets the same checks run on the report box and on the description box.
    TMemo* memo = form.get()->*b.memo;
    memo->SetText(report);
    const auto paragraphs = ScreenLines(memo);
    ASSERT_EQ(paragraphs.size(), 5u) << memo->Name();
    for (size_t p = 0; p < paragraphs.size(); ++p) {
      const auto& lines = paragraphs[p];
      ASSERT_GT(lines.size(), 1u) << memo->Name() << ", paragraph " << p;
      for (size_t i = 0; i + 1 < lines.size(); ++i) {
        // The address breaks inside itself, as it must: it has no blank and is far longer than a line.
        const bool pieceOfAddress = p == 2 && lines[i].find(' ') == std::string::npos;
        // Every screen line except a paragraph's last must end at a blank, which shows that
        // wrapping broke between words.
        EXPECT_TRUE(lines[i].back() == ' ' || pieceOfAddress)
            << memo->Name() << ", paragraph " << p << ", line " << i << ": " << lines[i];
      }
    }
    // Wrapping only changes the display and adds no break to the text.
    EXPECT_EQ(memo->Text(), report) << memo->Name();
  }
}

TEST_F(TextsTest, TabTypesNothingIntoTheBoxes) {
  constexpr TColor link = 7026435;
  const struct {
    const char* name;
    int page;
    TMemo* TForm1::*memo;
    Qt::KeyboardModifiers modifiers;
  } cases[] = {
      {"report, Tab", PageRelator, &TForm1::Memo3, Qt::NoModifier},
      {"report, Shift+Tab", PageRelator, &TForm1::Memo3, Qt::ShiftModifier},
      {"report, Ctrl+Tab", PageRelator, &TForm1::Memo3, Qt::ControlModifier},
      {"description, Tab", PageTexto, &TForm1::Memo2, Qt::NoModifier},
      {"description, Ctrl+Tab", PageTexto, &TForm1::Memo2, Qt::ControlModifier},
  };
  for (const auto& c : cases) {
    GoTo(c.page);
    TMemo* memo = form.get()->*c.memo;
    memo->SetText("um dois");
    memo->SetFocus();
    // As a keyboard sends it: the key with its text, a TAB character.
    QTest::keyClick(memo->Impl().widget.data(), Qt::Key_Tab, c.modifiers);
    EXPECT_EQ(memo->Text(), "um dois") << c.name;
    // The save link keeps its colour, so the Tab did not count as a change.
    EXPECT_EQ(form->lbGrv->Font().Color, link) << c.name;
  }
}

TEST_F(TextsTest, AReportThatCannotBeWrittenKeepsTheOldOne) {
  WriteFile(product / "Alfa/Alfa.rel", "antigo");
  GoTo(PageRelator);
  TypeText(form->Memo3, "novo texto bem mais longo que o limite");
  {
    // The braces end the size limit before the checks run.
    const FileSizeLimit limit(10);
    ClickOn(form->lbGrv);
  }
  // The message names the full path of the report that could not be written.
  EXPECT_EQ(MessageBoxRecorder::Take(),
            std::vector<AnsiString>{"Cannot create file " + product.Path() + "/Alfa/Alfa.rel"});
  EXPECT_EQ(Report(), "antigo");
  EXPECT_EQ(form->lbGrv->Font().Color, clMaroon);
  EXPECT_FALSE(form->Memo3->WordWrap());
}

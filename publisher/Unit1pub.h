#pragma once
// The publisher's one window: a wizard of eight steps on a page container without tabs.
#include "Edit.h"
#include "FileCtrl.h"
#include "Form.h"
#include "Gauge.h"
#include "IdHTTP.h"
#include "Image.h"
#include "Label.h"
#include "ListBox.h"
#include "Memo.h"
#include "Notebook.h"
#include "Publication.h"
#include "Shape.h"

class TForm1;
struct TColourRole;

// The window's module values, in one place.
extern TForm1* Form1;        // the one window; set while it exists
extern AnsiString ExeDir;    // the product folder, ending with the separator; set once at start-up
extern AnsiString GameName;  // the chosen game's folder name; empty until the first choice
extern AnsiString GameDir;   // ExeDir + GameName + separator; set by every choice
// The account's counts from its last "Ok" reply, kept for the run; the sign-in page shows them as received, and
// nothing else reads them.
extern int32_t AllowedGames;
extern int32_t PublishedGames;
// The drag of the window by its background: where it began, in the background picture's coordinates, and whether
// a button is still held with the window following the pointer by the program's own moves (not the desktop's).
extern int DragX;
extern int DragY;
extern bool DragActive;
// Settings of the build: the folder address of the web service's scripts, and the donation page.
extern AnsiString ServiceUrl;
extern AnsiString DonationUrl;

// Wizard pages.
enum WizardPage {
  PageDefault = 0,
  PageLixo = 1,
  PageAbertura = 2,
  PageAdvents = 3,
  PageLogin = 4,
  PageBanners = 5,
  PageBanAux = 6,
  PageTexto = 7,
  PageRelator = 8,
  PageDefs = 9,
  PageUpload = 10,
};

// The game that a publish run sends, taken once at the run's start.
struct TPublishedGame {
  AnsiString Name;
  AnsiString Dir;
};

class TForm1 : public TForm {
 public:
  TForm1();
  ~TForm1() override;

  // Fixed controls.
  TImage* Imp;
  TImage* btFim;
  TLabel* Msg;
  TShape* Shape1;
  TLabel* lbVars;
  TShape* Shape2;
  TShape* Led;
  TGauge* G1;
  TImage* btAdvs;
  TLabel* Label33;
  TImage* btDoe;
  TNotebook* Abok1;
  TIdHTTP Http;  // every request to the web service

  // Page 1, "Lixo": hidden store.
  TImage* bt0;
  TImage* bt1;
  TImage* bf0;
  TImage* bf1;
  TDirectoryListBox* Advents;
  TListBox* Defs;

  // Page 2, "Abertura".
  TImage* Image1;

  // Page 3, "Advents" (step 1).
  TLabel* Label2;
  TListBox* Games;
  TLabel* Label1;
  TLabel* Lb1;
  TLabel* Lbx1;

  // Page 4, "Login" (step 2).
  TLabel* Label5;
  TLabel* Label8;
  TLabel* Label4;
  TEdit* edNome;
  TLabel* Label9;
  TEdit* edSenha;
  TLabel* Label10;
  TEdit* edEmail;
  TImage* btNewUsr;
  TLabel* Label6;
  TLabel* Label11;
  TEdit* lgNome;
  TLabel* Label12;
  TEdit* lgSenha;
  TImage* btLogin;
  TLabel* Lbx2;
  TLabel* Label7;
  TLabel* LbRet;

  // Page 5, "Banners" (step 3).
  TLabel* Label14;
  TLabel* Label15;
  TLabel* Label16;
  TImage* Img0;
  TLabel* Label17;
  TFileListBox* ImgFig0;
  TImage* Imgx0;
  TLabel* Label13;
  TLabel* lbImg0;

  // Page 6, "BanAux" (step 4).
  TLabel* Label20;
  TLabel* Label22;
  TLabel* Label21;
  TLabel* Label18;
  TImage* Img1;
  TImage* Img2;
  TImage* Img3;
  TImage* Img4;
  TLabel* lbImg1;
  TLabel* lbImg2;
  TLabel* lbImg3;
  TLabel* lbImg4;
  TFileListBox* ImgFig1;
  TFileListBox* ImgFig2;
  TFileListBox* ImgFig3;
  TFileListBox* ImgFig4;

  // Page 7, "Texto" (step 5).
  TLabel* Label24;
  TLabel* Label26;
  TLabel* Label25;
  TLabel* Label23;
  TLabel* Label41;
  TEdit* edTit;
  TLabel* Label43;
  TMemo* Memo2;

  // Page 8, "Relator" (step 6).
  TLabel* Label28;
  TLabel* Label31;
  TLabel* Label29;
  TLabel* Label27;
  TMemo* Memo3;
  TLabel* lbGrv;

  // Page 9, "Defs" (step 7): the preview card and the colour column.
  TLabel* Label40;
  TLabel* Label38;
  TLabel* Label39;
  TShape* Shape3;
  TShape* Fnd;
  TImage* Imgx1;
  TImage* Imgx2;
  TImage* Imgx3;
  TImage* Imgx4;
  TImage* Imagem;
  TLabel* Txt;
  TLabel* Tit;
  TLabel* Prc;
  TImage* Cores;
  TShape* Sh0;
  TLabel* Label37;
  TEdit* crFnd;
  TShape* ShFnd;
  TLabel* Label44;
  TEdit* crTit;
  TShape* ShTit;
  TLabel* Label46;
  TEdit* crTxt;
  TShape* ShTxt;
  TLabel* Label45;
  TEdit* crPrc;
  TShape* shPrc;
  TLabel* Label47;

  // Page 10, "Upload" (step 8).
  TLabel* Label34;
  TLabel* Label36;
  TLabel* Label48;
  TFileListBox* Zips;
  TLabel* lbZip;
  TImage* Publicar;

  // Start-up and wizard pages.
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void Abok1PageChanged(TObject* Sender);
  void Lbx1Click(TObject* Sender);
  void LbRetClick(TObject* Sender);
  void btAdvsClick(TObject* Sender);
  void btAdvsMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void btAdvsMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintButtonUp(TImage* Button, TColor TextColor);
  void PaintButtonDown(TImage* Button, TColor TextColor);

  // Window chrome.
  void ImpMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ImpMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void ImpMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void btFimMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void btFimMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void btFimClick(TObject* Sender);
  void btDoeClick(TObject* Sender);
  void ShellOpen(const AnsiString& FileName, const AnsiString& Params);

  // Game search and publication file.
  void ListGames();
  void GamesClick(TObject* Sender);
  // The chosen game's publication file: its lines by name, held in `Defs`.
  TPublication Publication() { return TPublication(Defs->Items()); }
  AnsiString PublicationPath() const;
  void SavePublication();

  // Account.
  bool IsOnline();
  void SendRequest(const AnsiString& Url, AnsiString& Reply);
  void btNewUsrClick(TObject* Sender);
  void btLoginClick(TObject* Sender);

  // Title, description and report.
  void edTitKeyPress(TObject* Sender, char& Key);
  void Memo2KeyPress(TObject* Sender, char& Key);
  void Memo3KeyPress(TObject* Sender, char& Key);
  void lbGrvClick(TObject* Sender);
  void EnterTexto();
  void EnterRelator();
  AnsiString ReportPath() const;

  // Picture display, main picture and banners.
  void LoadPicture(const AnsiString& FileName, TImage* Image);
  void ImgFig0Click(TObject* Sender);
  void ImgFig0DblClick(TObject* Sender);
  void Imgx0Click(TObject* Sender);
  void ImgFig1Click(TObject* Sender);
  void ImgFig2Click(TObject* Sender);
  void ImgFig3Click(TObject* Sender);
  void ImgFig4Click(TObject* Sender);
  void EnterBanners();
  void EnterBanAux();

  // Colours and the presentation preview.
  void CoresMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ShFndMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ShTitMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ShTxtMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void shPrcMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void crFndKeyPress(TObject* Sender, char& Key);
  void crTitKeyPress(TObject* Sender, char& Key);
  void crTxtKeyPress(TObject* Sender, char& Key);
  void crPrcKeyPress(TObject* Sender, char& Key);
  void EnterDefs();

  // Zip choice, publishing requests and the publish sequence.
  void ZipsClick(TObject* Sender);
  void EnterUpload();
  AnsiString ColorToWebHex(const AnsiString& Text);
  void SetUploadHeaders();
  void UploadGameData(AnsiString& Reply);
  void UploadFile(const AnsiString& FileName, AnsiString& Reply);
  void UploadText(const AnsiString& FileName, AnsiString& Reply);
  void CopyGameFile(const AnsiString& Source, const AnsiString& Dest);
  void PublicarClick(TObject* Sender);

 private:
  // Building the layout, page by page.
  void BuildChrome();
  void BuildPages();
  void BuildGamesPage(TPage* page);
  void BuildAccountPage(TPage* page);
  void BuildTextPages(TPage* texto, TPage* relator);
  void BuildPicturePages(TPage* banners, TPage* banAux);
  void BuildPreviewPage(TPage* defs);
  void BuildUploadPage(TPage* upload);
  TImage* MakePicture(TWinControl* page, const char* name, int left, int top, int width, int height);
  TFileListBox* MakePictureList(TWinControl* page, const char* name, int left, int top, int width, int height);
  TLabel* MakeNameLabel(TWinControl* page, const char* name, int left, int top, int width);
  TLabel* MakeWrappedLabel(TWinControl* page, const char* name, int left, int top, int width, int height,
                           const AnsiString& caption, const TFont& font);
  // A stored picture shown in its frame, and a picture chosen from a list into its slot.
  void ShowStoredPicture(const AnsiString& name, TImage* image);
  void ChoosePicture(TFileListBox* list, TImage* image, int slot, TLabel* label);
  // The card's colours: the controls of the colour stored on a line, and what a swatch press and a confirmed box do.
  TColourRole ColourRoleOf(PublicationLine line) const;
  void ShowStoredColour(PublicationLine line);
  void ApplyHeldColour(PublicationLine line);
  void ConfirmTypedColour(PublicationLine line, char key);
  // Every publishing request signs with the sign-in boxes; without both nothing is sent.
  bool SignInFilled();
  // What every publish run leaves behind, also one that an exception ends.
  void EndPublishRun();
  // The publishing requests for a given game; the public ones send the chosen game.
  void UploadGameData(const TPublishedGame& game, AnsiString& Reply);
  void UploadFile(const TPublishedGame& game, const AnsiString& FileName, AnsiString& Reply);
  void UploadText(const TPublishedGame& game, const AnsiString& FileName, AnsiString& Reply);
  // The addresses of the account requests and of the publishing requests, from the boxes as they stand.
  AnsiString NewAccountUrl();
  AnsiString SignInUrl();
  AnsiString GameDataUrl(const TPublishedGame& game);
  AnsiString FileRequestUrl(const TPublishedGame& game, const char* script, const AnsiString& FileName);
  // Sends an account request and splits its reply into lines.
  void SendAccountRequest(const AnsiString& url, TStringList& reply);
  // Takes the counts of an "Ok" reply as numbers; the counts line shows them as received.
  void TakeAccountCounts(const TStrings& reply);
  // Shows an account's game counts after an "Ok"; the two requests word the last count differently.
  void ShowAccountCounts(const TStrings& reply, const char* lastWord);

  bool requestRunning_ = false;  // a click that arrives while a request waits is ignored
  TLabel* MakeLabel(TWinControl* parent, const AnsiString& name, int left, int top, const AnsiString& caption,
                    const TFont& font);
};

// Where the side button's caption starts: centred, the half rounded toward zero, two pixels left when pressed.
int CaptionLeft(int buttonWidth, int textWidth, bool pressed);

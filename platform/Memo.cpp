#include "Memo.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include "qt/ControlImpl.h"
#include "qt/KeyPress.h"
#include "qt/QtBridge.h"

namespace {

class MemoWidget : public QPlainTextEdit {
 public:
  explicit MemoWidget(TMemo* memo) : memo_(memo) {
    connect(this, &QPlainTextEdit::textChanged, [this] {
      if (memo_->OnChange) RunGuarded([this] { memo_->OnChange(memo_); });
    });
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (FireKeyPress(memo_, memo_->OnKeyPress, e)) return;
    // Every line break is a paragraph break, whichever modifier came with Enter.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      insertPlainText("\n");
      return;
    }
    QPlainTextEdit::keyPressEvent(e);
  }

 private:
  TMemo* memo_;
};

QPlainTextEdit* Widget(const TMemo& memo) {
  return static_cast<QPlainTextEdit*>(memo.Impl().widget.data());
}

}  // namespace

TMemo::TMemo(TWinControl* parent, const AnsiString& name)
    : TWinControl(std::make_unique<ControlImpl>(new MemoWidget(this)), name) {
  QPlainTextEdit* w = Widget(*this);
  w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  w->setFrameShape(QFrame::NoFrame);
  w->setTabChangesFocus(true);
  SetParent(parent);
  SetColor(clWindow);
  SetFont(Font());
}

AnsiString TMemo::Text() const {
  // Block by block: the document's plain text would turn every no-break space into a blank.
  const QTextDocument* document = Widget(*this)->document();
  QString plain;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    if (block != document->begin()) plain += u'\n';
    plain += block.text();
  }
  plain.replace(QChar::LineSeparator, u'\n');
  const AnsiString text = ToAnsi(plain);
  AnsiString out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n')
      out += "\r\n";
    else
      out += c;
  }
  return out;
}

void TMemo::SetText(std::string_view text) {
  if (size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  AnsiString plain;
  plain.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      plain += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      plain += text[i];
    }
  }
  Widget(*this)->setPlainText(FromAnsi(plain));
}

int TMemo::ParagraphCount() const {
  return Widget(*this)->document()->blockCount();
}

AnsiString TMemo::Paragraph(int index) const {
  if (index < 0 || index >= ParagraphCount()) RaiseListIndexError(index);
  return ToAnsi(Widget(*this)->document()->findBlockByNumber(index).text());
}

bool TMemo::WordWrap() const {
  return Widget(*this)->lineWrapMode() != QPlainTextEdit::NoWrap;
}

void TMemo::SetWordWrap(bool wrap) {
  Widget(*this)->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetCtl3D(bool ctl3D) {
  Widget(*this)->setFrameShape(ctl3D ? QFrame::StyledPanel : QFrame::Box);
}

void TMemo::ColorChanged() {
  TControl::ColorChanged();
  Widget(*this)->viewport()->setAutoFillBackground(true);
}

/*
 * Cuts incoming text by a rule and rebuilds the key or input-method event around the shorter text,
 * so that a caller can deliver the rebuilt event in place of the original.
 */
#include "BoxInput.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

QString BeforeNul(const QString& text) {
  return text.left(text.indexOf(QChar(0)));  // the whole text when it holds none
}

QString FirstLineBeforeNul(const QString& text) {
  qsizetype end = 0;
  while (end < text.size() && text[end] != u'\r' && text[end] != u'\n' && text[end] != QChar(0)) ++end;
  return text.left(end);
}

std::unique_ptr<QKeyEvent> WithTypedText(const QKeyEvent& e, BoxInputRule rule) {
  const QString typed = rule(e.text());
  // Comparing lengths is enough because both rules here only cut a tail. For example, "ab\rc"
  // under FirstLineBeforeNul gives "ab", so a new event carries "ab".
  if (typed.size() == e.text().size() || typed.isEmpty()) return nullptr;
  return std::make_unique<QKeyEvent>(e.type(), e.key(), e.modifiers(), e.nativeScanCode(), e.nativeVirtualKey(),
                                     e.nativeModifiers(), typed, e.isAutoRepeat(), e.count());
}

std::unique_ptr<QInputMethodEvent> WithCommittedText(const QInputMethodEvent& e, BoxInputRule rule) {
  const QString committed = rule(e.commitString());
  if (committed.size() == e.commitString().size()) return nullptr;
  auto cut = std::make_unique<QInputMethodEvent>(e.preeditString(), e.attributes());
  cut->setCommitString(committed, e.replacementStart(), e.replacementLength());
  return cut;
}

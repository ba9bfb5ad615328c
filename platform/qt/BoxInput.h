#pragma once
// What a box takes of text that comes into it from outside: a paste, a drop, an input method's commit, a key's text.
// No box holds a NUL: such a text ends where its NUL stands, as a text the program sets does. A one-line box takes a
// paste up to its first line break (CR LF, a lone CR or a lone LF): it holds one line of the publication file.
#include <QString>
#include <memory>

class QInputMethodEvent;
class QKeyEvent;

using BoxInputRule = QString (*)(const QString& text);

// Up to the first NUL.
QString BeforeNul(const QString& text);
// Up to the first CR, LF or NUL.
QString FirstLineBeforeNul(const QString& text);

// The event again with its text as the rule takes it; null when the rule takes the whole text, or none of it (a key's
// own character, such as Enter's CR, which the box handles as a key).
std::unique_ptr<QKeyEvent> WithTypedText(const QKeyEvent& e, BoxInputRule rule);
// The event again with its committed text as the rule takes it; null when the rule takes the whole text.
std::unique_ptr<QInputMethodEvent> WithCommittedText(const QInputMethodEvent& e, BoxInputRule rule);

#pragma once
#include <QString>
#include <QUrl>

class QKeyEvent;
class QToolButton;

// Help is a set of HTML pages in the program folder's help/, opened with the
// desktop's default program.
inline constexpr char16_t kHelpContentsPage[] = u"index.html";
inline constexpr char16_t kHelpSupportPage[] = u"support.html";
inline constexpr char16_t kHelpQuestionsPage[] = u"faq.html";

// The address of a page of help/.
QUrl HelpPageUrl(const QString &page);
// The page of a window's help topic: "lbxz.htm" -> help/lbxz.html; no topic
// -> the contents.
QString HelpTopicPage(const QString &topic);
// Opens a page of help/; a missing page is reported to the operator.
void OpenHelpPage(const QString &page);
// Opens the help page of a window's help topic.
void OpenHelpTopic(const QString &topic);
// F1 in a list or query window presses its help button.
void PressHelpOnF1(QKeyEvent *event, QToolButton *help);

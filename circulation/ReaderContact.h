#pragma once
#include <QString>
#include <functional>

class QWidget;

// Shows a reader's contact details modally over the parent. The reservation
// and overdue lists open it for the reader of their current row; app/ sets
// it at start-up to the reader contact dialog.
using ReaderContactOpener = std::function<void(QWidget *parent, const QString &readerCode)>;
ReaderContactOpener &ReaderContact();

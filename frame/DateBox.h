#pragma once

class QDateEdit;

// Sets up a record dialog's date box: "yyyy-MM-dd" with a calendar, its
// lowest date (1900-01-01) standing for no date and shown empty.
//
// A date is typed into it as into a line edit, the whole text key by key,
// into an empty box as into a filled one (the box's own typing goes section
// by section and drops what does not fit the section it is in). A text that
// is a date goes into the box at once; leaving the box or Enter ends the
// typing: an empty text is no date, a text that is no date is refused with
// "您输入的日期不合法" and the box goes back to its date from before. The
// calendar of an empty box opens at the month of the business date.
void SetUpDateBox(QDateEdit *box);

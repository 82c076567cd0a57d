/*
 * Each control builds a TControlCaption on itself; the label accessors forward to it.
 */
#include "ZKLabelEdit.h"

tZKDBLabelEdit::tZKDBLabelEdit(QWidget *parent)
    : TZKDBEDIT(parent)
    , m_caption(new TControlCaption(*this))
{
}

TZKDBLabelComboBox::TZKDBLabelComboBox(QWidget *parent)
    : TZKDBComboBox(parent)
    , m_caption(new TControlCaption(*this))
{
}

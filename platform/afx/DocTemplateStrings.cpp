// Apart from the rest of the template, which makes frames and views: a document asks for its
// file extension here, also in a program that makes no window.
#include "afx/DocTemplate.h"

#include "afx/ResourceLoad.h"

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    rString = NewlineField(m_strDocStrings, index);
    return !rString.IsEmpty();
}

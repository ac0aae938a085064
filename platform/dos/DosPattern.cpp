/*
 * Matches short names against DOS wildcard patterns. Pattern and name are both spread over 11
 * upper-cased, blank-padded places, eight for the name and three for the extension, and compared
 * place by place. The constructor does this once for the pattern; Matches does it for each name,
 * unless the pattern is all '?'.
 */
#include "dos/DosPattern.h"

#include "dos/ShortName.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr std::size_t NAME_FIELD = 8;
constexpr std::size_t TEMPLATE_SIZE = 11;

// Copies one field of a pattern or name into [nFirst, nEnd) of a blank-padded template and
// returns the index just past it in strText.
std::size_t FillField(std::string_view strText, std::size_t i, char* pTemplate, std::size_t nFirst,
                      std::size_t nEnd) {
    std::size_t nOut = nFirst;
    for (; i < strText.size() && strText[i] != '.'; ++i) {
        if (strText[i] == '*') {
            while (nOut < nEnd)
                pTemplate[nOut++] = '?';
        } else if (nOut < nEnd) {
            pTemplate[nOut++] = CShortName::ToUpper(strText[i]);
        }
    }
    return i;
}

void MakeTemplate(std::string_view strText, char* pTemplate) {
    std::memset(pTemplate, ' ', TEMPLATE_SIZE);
    // "." and ".." are whole names, not an empty name with an extension.
    if (strText == "." || strText == "..") {
        std::memcpy(pTemplate, strText.data(), strText.size());
        return;
    }
    std::size_t i = FillField(strText, 0, pTemplate, 0, NAME_FIELD);
    // Skips the dot. A second dot ends the extension, and the text after it is ignored.
    if (i < strText.size())
        FillField(strText, i + 1, pTemplate, NAME_FIELD, TEMPLATE_SIZE);
}

} // namespace

CDosPattern::CDosPattern(std::string_view strPattern) {
    MakeTemplate(strPattern, m_achTemplate);
    m_bMatchesAll = std::all_of(std::begin(m_achTemplate), std::end(m_achTemplate),
                                [](char ch) { return ch == '?'; });
}

bool CDosPattern::HasWildcards(std::string_view strPattern) {
    return strPattern.find_first_of("*?") != std::string_view::npos;
}

bool CDosPattern::Matches(std::string_view strShort) const {
    if (m_bMatchesAll)
        return true;
    char achName[TEMPLATE_SIZE];
    MakeTemplate(strShort, achName);
    for (std::size_t i = 0; i < TEMPLATE_SIZE; ++i) {
        // A '?' also accepts the padding, so "A?" matches "A" and "AB", while a blank in the
        // template requires the name's field to have ended.
        if (m_achTemplate[i] != '?' && m_achTemplate[i] != achName[i])
            return false;
    }
    return true;
}

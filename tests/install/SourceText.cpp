#include "SourceText.h"

#include <fstream>
#include <sstream>

std::string ReadText(const std::string& strPath) {
    std::ifstream file(strPath);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string ReadSource(const std::string& strRelative) {
    return ReadText(std::string(TWINSCAN_SOURCE_DIR) + "/" + strRelative);
}

std::vector<std::string> Lines(const std::string& strText) {
    std::vector<std::string> arrLines;
    std::istringstream stream(strText);
    for (std::string strLine; std::getline(stream, strLine);)
        arrLines.push_back(strLine);
    return arrLines;
}

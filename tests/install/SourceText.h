// The text of a file, of the source tree's or any other, for the tests that read what the
// tree and its packages say.
#pragma once

#include <string>
#include <vector>

// The whole file; empty when it cannot be read.
std::string ReadText(const std::string& strPath);
// A file of the source tree, by its path from the tree's top.
std::string ReadSource(const std::string& strRelative);
std::vector<std::string> Lines(const std::string& strText);

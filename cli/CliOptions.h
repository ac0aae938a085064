// What the companion's command line asks for.
#pragma once

#include <map>
#include <string>

struct CCliOptions {
    const char* m_pszSave = nullptr; // --save FILE
    bool m_bHostPaths = false;       // --host-paths: a fifth field, the file's host path
    bool m_bNull = false;            // -0, --null: records end with a zero byte
    bool m_bHelp = false;            // --help
    bool m_bVersion = false;         // --version
    // Every drive of the table, with the roots the arguments give in its place.
    std::map<char, std::string> m_mapRoots;
    // The drives to search; none means all of m_mapRoots.
    std::map<char, bool> m_mapChosen;

    // Reads argv over the drive table's roots. False with strWhy saying what is wrong.
    bool Parse(int argc, char** argv, std::string& strWhy);
};

// The text --help prints; its first line is what a bad argument shows.
extern const char* const CLI_USAGE;

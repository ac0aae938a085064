#include "CliOptions.h"

#include "dos/DriveTable.h"

const char* const CLI_USAGE =
    "usage: twinscan-cli [--host-paths] [-0] [--save FILE] [DRIVE...]\n"
    "Lists every file whose DOS name occurs twice or more on the drives, one record a file:\n"
    "name, date and time, size and directory, separated by tabs.\n"
    "  DRIVE         a drive letter of the drive table, or letter=host-path; none: every drive\n"
    "  --host-paths  add a fifth field, the file's host path (empty when it has gone)\n"
    "  -0, --null    end each record with a zero byte instead of a line feed\n"
    "  --save FILE   also write the saved-list file\n"
    "  --help        show this text\n"
    "  --version     show the version\n"
    "Exit status: 0 done, 1 the list could not be written or saved, 2 a bad argument,\n"
    "130 Ctrl+C.\n";

namespace {

bool IsLetter(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

char LowerLetter(char ch) {
    return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch;
}

} // namespace

bool CCliOptions::Parse(int argc, char** argv, std::string& strWhy) {
    for (char chDrive = 'a'; chDrive <= 'z'; ++chDrive) {
        std::string strRoot;
        if (DosGetDriveRoot(chDrive, strRoot))
            m_mapRoots[chDrive] = strRoot;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string strArg = argv[i];
        if (strArg == "--save") {
            if (++i == argc) {
                strWhy = "--save needs a file name";
                return false;
            }
            m_pszSave = argv[i];
        } else if (strArg == "--host-paths") {
            m_bHostPaths = true;
        } else if (strArg == "-0" || strArg == "--null") {
            m_bNull = true;
        } else if (strArg == "--help") {
            m_bHelp = true;
        } else if (strArg == "--version") {
            m_bVersion = true;
        } else if (strArg.size() >= 1 && IsLetter(strArg[0]) &&
                   (strArg.size() == 1 || (strArg[1] == '=' && strArg.size() > 2))) {
            const char chDrive = LowerLetter(strArg[0]);
            if (strArg.size() > 2)
                m_mapRoots[chDrive] = strArg.substr(2);
            m_mapChosen[chDrive] = true;
        } else {
            strWhy = "not a drive: " + strArg;
            return false;
        }
    }
    for (const auto& [chDrive, bChosen] : m_mapChosen) {
        if (!m_mapRoots.count(chDrive)) {
            strWhy = "no drive " + std::string(1, chDrive) + " in the drive table";
            return false;
        }
    }
    return true;
}

#include "NamePool.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Stems have at most eight characters and no dot, so joining one to an entry of EXTENSIONS gives a
// valid 8.3 name. The 80 stems and 32 extensions make 2,560 different names.
constexpr std::array<std::string_view, 80> STEMS = {
    "README",  "MAKEFILE", "INDEX",   "SETUP",   "INSTALL",  "CONFIG",  "AUTOEXEC", "COMMAND",
    "LICENSE", "CHANGES",  "HISTORY", "NEWS",    "TODO",     "MAIN",    "UTIL",     "TEST",
    "DATA",    "HELP",     "FILE_ID", "ORDER",   "REGISTER", "VENDOR",  "WHATSNEW", "CONTENTS",
    "DEFAULT", "STARTUP",  "UNINST",  "DRIVER",  "MOUSE",    "VGA",     "SOUND",    "PRINT",
    "FONTS",   "SYSTEM",   "WIN",     "PROGMAN", "CONTROL",  "NETWORK", "MODEM",    "GAME",
    "LEVEL1",  "LEVEL2",   "SAVE",    "SCORES",  "INTRO",    "TITLE",   "LOGO",     "ICON",
    "BACKUP",  "TEMP",     "OUTPUT",  "INPUT",   "REPORT",   "LETTER",  "MEMO",     "NOTES",
    "LIST",    "TABLE",    "STYLE",   "SCRIPT",  "FORM",     "PAGE1",   "PAGE2",    "IMAGE",
    "PHOTO",   "MUSIC",    "VIDEO",   "COPYING", "AUTHORS",  "THANKS",  "FAQ",      "MANUAL",
    "GUIDE",   "TUTORIAL", "EXAMPLE", "SAMPLE",  "DEMO",     "PATCH",   "UPDATE",   "VERSION"};

// The empty first entry gives each stem a pool name without an extension. It must stay first,
// because MakeShortName skips it by drawing from index 1.
constexpr std::array<std::string_view, 32> EXTENSIONS = {
    "",     ".TXT", ".EXE", ".HTM", ".DLL", ".DOC", ".BAT", ".SYS", ".INI", ".C",   ".H",
    ".CPP", ".OBJ", ".LIB", ".HLP", ".DAT", ".BMP", ".ICO", ".LOG", ".BAK", ".COM", ".CFG",
    ".PCX", ".WAV", ".MID", ".ZIP", ".GIF", ".JPG", ".PAS", ".ASM", ".DEF", ".RC"};

// These take the first six ranks of the pool in this order, so their order decides how often each
// comes up.
constexpr std::array<std::string_view, 6> CLASSICS = {"README.TXT", "MAKEFILE", "INDEX.HTM",
                                                      "SETUP.EXE",  "README",   "INSTALL.TXT"};

constexpr std::array<std::string_view, 24> COMMON_LONG = {
    "index.html",          "package.json",  "CMakeLists.txt", "README.md",       "style.css",
    "jquery.min.js",       "__init__.py",   "Makefile.am",    "Makefile.in",     "setup.py",
    "favicon.ico",         "main.cpp",      "config.yaml",    "LICENSE.md",      "index.js",
    "Cargo.toml",          "tsconfig.json", "robots.txt",     "desktop.ini",     "Thumbs.db",
    "AndroidManifest.xml", "build.gradle",  "pom.xml",        "requirements.txt"};

constexpr std::array<std::string_view, 24> WORDS = {
    "Copy of", "report",  "Final",  "draft",   "Holiday",  "photo",   "IMG",     "Scan",
    "invoice", "Budget",  "notes",  "Meeting", "backup",   "New",     "Project", "old",
    "Summer",  "version", "Letter", "to Mom",  "Untitled", "chapter", "Track",   "mix"};

constexpr std::array<std::string_view, 14> LONG_EXTENSIONS = {
    ".txt",  ".jpeg", ".html", ".docx",   ".tar.gz", ".JPG",  ".pdf",
    ".Docx", ".mp3",  ".xlsx", ".backup", ".md",     ".json", ".min.js"};

constexpr std::array<std::string_view, 10> UTF8_STEMS = {
    "Résumé", "Ångström", "naïve café",   "日本語のメモ", "Привет",
    "Grüße",  "Ελληνικά", "crème brûlée", "Zürich",       "año nuevo"};

constexpr std::array<std::string_view, 16> DIRECTORY_NAMES = {
    "SRC",   "BIN",     "DOCS", "LIB",    "INCLUDE", "DATA", "TEMP",   "GAMES",
    "UTILS", "WINDOWS", "DOS",  "IMAGES", "SOUNDS",  "OLD",  "BACKUP", "PROJECTS"};

constexpr std::array<std::string_view, 10> LONG_DIRECTORY_NAMES = {
    "Program Files", "My Documents",     "build output", "node_modules", "Saved Games",
    "photos.2019",   "Application Data", "src.orig",     "Old Stuff",    "test-data"};

// The alphabet stands here twice, so a given letter is twice as likely as a given digit: 2 in 64
// against 1 in 64.
constexpr std::string_view SHORT_CHARS =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";

// The table must not be empty, since Below divides by its size.
std::string_view Pick(CBenchRandom& rng, const auto& arr) {
    return arr[rng.Below(arr.size())];
}

std::string RandomChars(CBenchRandom& rng, std::size_t nLength) {
    std::string str;
    for (std::size_t i = 0; i < nLength; ++i)
        str += SHORT_CHARS[rng.Below(SHORT_CHARS.size())];
    return str;
}

std::string Number(CBenchRandom& rng, std::uint64_t nBelow) {
    return std::to_string(rng.Below(nBelow));
}

// Most common names keep their upper case; some come lower-case or capitalized (Readme.txt), as
// files copied from other systems do.
std::string WithCase(std::string strName, CBenchRandom& rng) {
    const double dCase = rng.Unit();
    if (dCase < 0.7)
        return strName;
    // Draws from 0.7 up to 0.9 lower every letter, and those from 0.9 keep the first as it is: 0.8
    // turns README.TXT into readme.txt, 0.95 into Readme.txt.
    const bool bCapitalize = dCase >= 0.9;
    for (std::size_t i = 0; i < strName.size(); ++i) {
        char& c = strName[i];
        if (c >= 'A' && c <= 'Z' && !(bCapitalize && i == 0))
            c = static_cast<char>(c - 'A' + 'a');
    }
    return strName;
}

} // namespace

CNamePool::CNamePool() {
    for (std::string_view strClassic : CLASSICS)
        m_arrShort.emplace_back(strClassic);
    std::vector<std::string> arrRest;
    for (std::string_view strStem : STEMS)
        for (std::string_view strExtension : EXTENSIONS) {
            std::string strName = std::string(strStem) + std::string(strExtension);
            // The classics also arise as stem plus extension and must not enter twice. The search
            // stays short because m_arrShort holds just those six until the loop is over.
            if (std::find(m_arrShort.begin(), m_arrShort.end(), strName) == m_arrShort.end())
                arrRest.push_back(std::move(strName));
        }
    // A fixed shuffle, so that the frequent names are a mix of stems and extensions.
    CBenchRandom rngPool(0x7769'6E73);
    // Fisher-Yates from the back: each place takes a name from those not yet placed. The classics
    // are not in arrRest, so they keep their ranks at the front.
    for (std::size_t i = arrRest.size(); i > 1; --i)
        std::swap(arrRest[i - 1], arrRest[rngPool.Below(i)]);
    m_arrShort.insert(m_arrShort.end(), arrRest.begin(), arrRest.end());
    for (std::string_view strLong : COMMON_LONG)
        m_arrLong.emplace_back(strLong);
}

const std::string& CNamePool::DrawCommonShort(CBenchRandom& rng) const {
    // LogUniform needs a lower bound of at least 1, so it draws a rank and the index is one less.
    // With 2,560 names, rank 1 has a chance of ln 2 / ln 2561, about 9%, and the six classics
    // together get about a quarter of the draws.
    return m_arrShort[rng.LogUniform(1, m_arrShort.size()) - 1];
}

const std::string& CNamePool::DrawCommonLong(CBenchRandom& rng) const {
    // The same skew over 24 names: index.html comes up in about one draw in five.
    return m_arrLong[rng.LogUniform(1, m_arrLong.size()) - 1];
}

std::string CNamePool::DrawFileName(CBenchRandom& rng, const CMix& mix) const {
    const double dKind = rng.Unit();
    std::string strName;
    if (dKind < mix.m_dCommon)
        strName = rng.Chance(0.92) ? WithCase(DrawCommonShort(rng), rng) : DrawCommonLong(rng);
    else if (dKind < mix.m_dShort)
        strName = WithCase(MakeShortName(rng), rng);
    else if (dKind < mix.m_dLong)
        strName = MakeLongName(rng);
    else
        strName = MakeUtf8Name(rng);
    return rng.Chance(0.03) ? "." + strName : strName;
}

std::string CNamePool::MakeShortName(CBenchRandom& rng) {
    std::string strName = RandomChars(rng, rng.Between(1, 8));
    if (rng.Chance(0.85))
        strName += std::string(EXTENSIONS[rng.Between(1, EXTENSIONS.size() - 1)]);
    return strName;
}

std::string CNamePool::MakeLongName(CBenchRandom& rng) {
    std::string strName(Pick(rng, WORDS));
    // These words come on top of the first, so a name has one to four entries of WORDS. "Copy of",
    // then " report", ".Final", the number 413 and ".Docx" give "Copy of report.Final 413.Docx".
    const std::uint64_t nWords = rng.Between(0, 3);
    for (std::uint64_t i = 0; i < nWords; ++i) {
        strName += rng.Chance(0.7) ? " " : ".";
        strName += Pick(rng, WORDS);
    }
    strName += " " + Number(rng, 100000);
    return strName + std::string(Pick(rng, LONG_EXTENSIONS));
}

std::string CNamePool::MakeUtf8Name(CBenchRandom& rng) {
    // The number spreads the ten stems over 100,000 possible names.
    return std::string(Pick(rng, UTF8_STEMS)) + " " + Number(rng, 10000) + ".txt";
}

std::string CNamePool::MakeDirectoryName(CBenchRandom& rng) {
    // Shares are 45% short fixed names, 30% random characters, 15% long fixed names and 10% a
    // lower-case word with a number. The fixed lists are short, so siblings often draw the same
    // name.
    const double dKind = rng.Unit();
    if (dKind < 0.45)
        return std::string(Pick(rng, DIRECTORY_NAMES));
    if (dKind < 0.75)
        return RandomChars(rng, rng.Between(2, 8));
    if (dKind < 0.9)
        return std::string(Pick(rng, LONG_DIRECTORY_NAMES));
    std::string strName(Pick(rng, WORDS));
    // Changes ASCII capitals only: "to Mom" with the number 37 becomes "to mom_37".
    for (char& c : strName)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return strName + "_" + Number(rng, 1000);
}

// The window program's only options: --help and --version answer on standard output and end
// the program before anything of the window system starts, so they work without a display.
// Every other argument is ignored, as the program always starts with an empty document.
#pragma once

#include <cstdio>
#include <optional>

// When an argument is --help or --version (the first of them counts), writes its text to
// pOutput and returns the exit status: 0, or 1 when the text could not be written, which
// standard error then says. Otherwise nothing is written and the program starts.
std::optional<int> AnswerInformationOption(int argc, char** argv, std::FILE* pOutput);

#pragma once

#include <string>

#include "common/CommandArgs.h"

namespace viewer {

// The arguments the commands share, checked before any file is read; a word that does not fit
// throws common::UsageError.

// A block number in decimal, from 0 to 149 (whether the file has it is found on reading it).
int ParseBlock(const std::string& word);
// "--palette P", 0 to 15; 0 when not given.
int ParsePalette(const common::CommandArgs& args);
// A shape label, D2 to F9, in either case; answered in upper case.
std::string ParseShapeLabel(const std::string& word);

}  // namespace viewer

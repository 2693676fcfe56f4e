// The program's own version numbers, and the texts and number formed from them.
#pragma once

#include <string>

namespace zq {

inline constexpr int kVersionMajor = 9;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 13;

// major + 0.001 x (minor written "#0" followed by revision written "##00"):
// 9.0.11 gives 9.011, 9.1.5 gives 9.105.
double ProgramVersionNumber(int major = kVersionMajor, int minor = kVersionMinor,
                            int revision = kVersionRevision);

// "9.0.11": the three numbers joined by ".".
std::string VersionText(int major = kVersionMajor, int minor = kVersionMinor,
                        int revision = kVersionRevision);

// The About window's label: "Version 9.0 (Build 11)".
std::string AboutVersionLabel(int major = kVersionMajor, int minor = kVersionMinor,
                              int revision = kVersionRevision);

}  // namespace zq

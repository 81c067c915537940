#pragma once

#include <QString>

// Answers whether the desktop runs on Ubuntu, which decides on which side of
// a title row the window buttons sit. The kernel's uname(2) record is read
// once per process and kept.
class QUbuntuCheck
{
public:
    static bool IsUbuntu();

    // Test seam: 1 or 0 forces the answer, -1 returns to the real check.
    static void SetOverride(int nState);

    // Whether an uname(2) text (all fields joined) names Ubuntu.
    static bool TextNamesUbuntu(const QString& strUname);
};

#pragma once
// Numbers in the editors' fields: shown in the regional format, read as the field validators
// read them, so "1,5" and "1.5" are the same number in every field and grid cell.

#include <QString>

// The shortest general-format text (regional decimal separator) that reads back to the same
// single, so that showing a stored value and reading it again keeps its bits.
QString ShortestSingleText(float value);

// A complete number as the real-number fields accept it; false for an empty or partial text
// ("", "-", "1e") and for a text the fields refuse.
bool ReadRealText(const QString& text, double& value);
// A complete whole number within 32 bits as the integer fields accept it; false for an empty or
// partial text ("", "-") and for a text the fields refuse.
bool ReadIntegerText(const QString& text, double& value);
// The same for a number that must fit a single.
bool ReadSingleText(const QString& text, float& value);

// As ShortestSingleText for a value that is a single widened to a double (what blocks carry);
// any other double gets the shortest text that reads back to it.
QString ShortestRealText(double value);

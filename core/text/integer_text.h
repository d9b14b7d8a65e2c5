#pragma once
// Whole numbers as decimal text, as the run-time library's IntToStr writes them: a minus sign,
// no grouping, no leading zeros. The append form serves writers of long lines of counts.

#include <QString>
#include <cstdint>

QString IntToStr(std::int64_t value);
void AppendIntToStr(QString& text, std::int64_t value);

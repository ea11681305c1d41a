#pragma once

#include <string>

#include "text/name_source.h"

namespace bn {

class NameScreen;
class SqliteDatabase;

// The "读音与寓意" section of a report page (GBK HTML): the name's pinyin with tones, its tone
// pattern and how it reads, the screen's warnings, and a line on the meaning of each given
// character taken from its explanation. A name from the books (a non-empty `source`) also
// gets its 出处: the collection, the title and the line, the name's characters in bold.
std::string NameReadingSection(SqliteDatabase& db, const NameScreen& screen,
                               const std::string& surname, const std::string& given,
                               const NameSource& source = {});

// The page with the section put in before its closing body tag (at the end when it has none).
std::string WithNameReadingSection(const std::string& page, const std::string& section);

// The meaning of one character in a name, from its explanations: the "取……之意" phrase of the
// detailed explanation, else the first sense of the basic one; empty when neither says.
std::string MeaningInName(const std::string& basicExplanation,
                          const std::string& detailedExplanation);

}  // namespace bn

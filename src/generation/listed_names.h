#pragma once

#include <optional>
#include <string>
#include <vector>

#include "names/result_row.h"

namespace bn {

// The two parts of a name on a list (GBK).
struct NameParts {
    std::string surname;
    std::string given;
};

// The name of a generated row: it starts with the surname of the run, which the surname box
// still shows; should the box hold another surname by now, the given name is what follows
// the surname's first one or two characters.
NameParts SplitGeneratedName(const std::string& nameText, const std::string& surname);
// The name of a scoring or saved row: surname and given name on two lines ("\r\n").
std::optional<NameParts> SplitTwoLineName(const std::string& nameText);

// The pages a name's report opens, as file names of the generated-files folder.
struct ReportPages {
    std::string report;  // the report itself
    // One page per character of the whole name, at most four: the character and its file.
    std::vector<std::pair<std::string, std::string>> characters;
    std::string surname;  // the surname's page
};
ReportPages ReportPagesOf(const NameParts& name);

// The saved names: a name whose report was opened from a result list is kept once, as its
// row with the name on two lines, numbered after the last saved one. The new record, or
// nullopt when the name is saved already.
std::optional<ResultRow> NewNameRecord(const std::vector<ResultRow>& records,
                                       const ResultRow& source, const NameParts& name);

}  // namespace bn

#pragma once

#include <string>

#include "evaluation/name_evaluation.h"
#include "text/name_source.h"

namespace bn {

class ProgramPaths;
class SqliteDatabase;

// The report page of a name: a GBK HTML template whose placeholders are names in braces
// ({天格}, {人格总论}, … 64 of them), declaring charset=gb2312.
const std::string& NameReportTemplate();

// The page of one evaluated name: every placeholder of the template replaced, every
// occurrence, in a fixed order (a value inserted earlier is searched by the later ones).
// The places of an absent second surname or given-name character stay empty.
std::string FillReportTemplate(const std::string& templ, const NameEvaluation& e,
                               const ReportTexts& t);

// Evaluates the name, fills the report page and writes it to data/temp.html, replacing the
// previous page. `evaluation` receives the result, score included, even when the file could
// not be written; the return value says whether it was. A name from the books brings its
// line (`source`), which the "读音与寓意" section quotes.
bool WriteNameReport(SqliteDatabase& db, const ProgramPaths& paths, const std::string& surname,
                     const std::string& given, NameEvaluation& evaluation,
                     const NameSource& source = {});

}  // namespace bn

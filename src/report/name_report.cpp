#include "report/name_report.h"

#include <string_view>

#include "app/program_paths.h"
#include "app/whole_file.h"
#include "report/name_reading_section.h"
#include "report/page_file.h"
#include "screen/name_screen.h"
#include "text/gbk.h"

namespace bn {
namespace {

// The report page. Laid out for the program's HTML view as much as for a browser: table
// widths and alignments are attributes, gaps between the sections are margins.
constexpr std::string_view kReportTemplate = R"(<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=gb2312">
<title>名字评分</title>
<style type="text/css">
body { font-family: "宋体", sans-serif; font-size: 14px; color: #333333; }
td { font-size: 14px; line-height: 140%; }
.tablebgcolor { background-color: #BBAC85; width: 96%; margin-top: 8px; }
.tdbgcolor { background-color: #FDFBF2; padding-left: 5px; }
.fontcolor1 { font-size: 18px; font-weight: bold; color: #000000; }
.fontcolor2 { color: #808080; }
.fontcolor3 { color: #FF0000; }
.divh { font-size: 8px; margin-top: 0px; margin-bottom: 0px; }
.note { font-size: 12px; color: #808080; }
.label { font-weight: bold; color: #5A4A1E; }
</style>
</head>
<body>
<table class="tablebgcolor" width="96%" align="center" cellspacing="1" cellpadding="4">
<tr class="tdbgcolor" bgcolor="#FDFBF2">
<td width="58%" valign="middle">
<table width="100%" cellspacing="0" cellpadding="3">
<tr><td></td><td class="fontcolor2">繁体</td><td class="fontcolor2">拼音</td><td class="fontcolor2">简体笔划</td><td class="fontcolor2">康熙笔划</td><td class="fontcolor2">字意五行</td></tr>
<tr><td class="fontcolor1">{简体姓氏1}&nbsp;</td><td class="fontcolor2">{繁体姓氏1}</td><td class="fontcolor2">{姓氏1拼音}</td><td>{简体姓氏1笔划}</td><td>{繁体姓氏1笔划}</td><td>{姓氏1五行}</td></tr>
<tr><td class="fontcolor1">{简体姓氏2}&nbsp;</td><td class="fontcolor2">{繁体姓氏2}</td><td class="fontcolor2">{姓氏2拼音}</td><td>{简体姓氏2笔划}</td><td>{繁体姓氏2笔划}</td><td>{姓氏2五行}</td></tr>
<tr><td class="fontcolor1">{简体名字1}&nbsp;</td><td class="fontcolor2">{繁体名字1}</td><td class="fontcolor2">{名字1拼音}</td><td>{简体名字1笔划}</td><td>{繁体名字1笔划}</td><td>{名字1五行}</td></tr>
<tr><td class="fontcolor1">{简体名字2}&nbsp;</td><td class="fontcolor2">{繁体名字2}</td><td class="fontcolor2">{名字2拼音}</td><td>{简体名字2笔划}</td><td>{繁体名字2笔划}</td><td>{名字2五行}</td></tr>
</table>
</td>
<td width="21%" valign="middle">
<p>天格-&gt; {天格}({天格五行})</p>
<p>人格-&gt; {人格}({人格五行})</p>
<p>地格-&gt; {地格}({地格五行})</p>
</td>
<td width="21%" valign="middle">
<p>外格-&gt; {外格}({外格五行})</p>
<p>&nbsp;</p>
<p>总格-&gt; {总格}({总格五行})</p>
</td>
</tr>
</table>
<table width="96%" align="center" cellspacing="0" cellpadding="6">
<tr><td class="note">说明：五格剖象法所用字的笔划以《康熙字典》为准,不能按简体字的笔画数去计算。名字的好坏还要结合出生时辰的八字五行一起看,本方法测命理只供参考,切勿影响生活!</td></tr>
</table>
<table class="tablebgcolor" width="96%" align="center" cellspacing="1" cellpadding="4">
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td><span class="fontcolor1">天格{天格}的解析：</span>天格数是先祖留传下来的，其数理对人影响不大。（由于姓是固定的，所以天格也是固定的，不论凶吉都无法改)</td></tr>
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td>{天格总论}（<font color=red>{天格吉凶}</font>）</td></tr>
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td> → 详细解释：<br />{天格释义}</td></tr>
</table>
<table class="tablebgcolor" width="96%" align="center" cellspacing="1" cellpadding="4">
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td><span class="fontcolor1">人格{人格}的解析：</span>人格数又称主运，是整个姓名的中心点，影响人的一生命运。</td></tr>
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td>{人格总论}（<font color=red>{人格吉凶}</font>）</td></tr>
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td> → 详细解释：<br />{人格释义}</td></tr>
</table>
<table class="tablebgcolor" width="96%" align="center" cellspacing="1" cellpadding="4">
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td><span class="fontcolor1">地格{地格}的解析：</span>地格数又称前运，影响人中年（36岁）以前的活动力。</td></tr>
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td>{地格总论}（<font color=red>{地格吉凶}</font>）</td></tr>
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td> → 详细解释：<br />{地格释义}</td></tr>
</table>
<table class="tablebgcolor" width="96%" align="center" cellspacing="1" cellpadding="4">
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td><span class="fontcolor1">总格{总格}的解析：</span>总格又称后运，影响人中年（36岁）以后的命运。</td></tr>
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td>{总格总论}（<font color=red>{总格吉凶}</font>）</td></tr>
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td> → 详细解释：<br />{总格释义}</td></tr>
</table>
<table class="tablebgcolor" width="96%" align="center" cellspacing="1" cellpadding="4">
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td><span class="fontcolor1">外格{外格}的解析：</span>外格又称变格，影响人的社交能力、智慧等，其数理不用重点去看。</td></tr>
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td>{外格总论}（<font color=red>{外格吉凶}</font>）</td></tr>
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td> → 详细解释：<br />{外格释义}</td></tr>
</table>
<table class="tablebgcolor" width="96%" align="center" cellspacing="1" cellpadding="4">
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td><span class="fontcolor1">对三才数理的影响：</span>您的姓名三才配置为：{三才}。它具有如下数理诱导力，据此会对人生产生一定的影响。</td></tr>
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td>{三才总论}（<font color=red>{三才吉凶}</font>）</td></tr>
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td> → 详细解释：<br />{三才释义}</td></tr>
</table>
<table class="tablebgcolor" width="96%" align="center" cellspacing="1" cellpadding="4">
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td width="20%" valign="top" class="label">对基础运的影响</td><td valign="top">{基础运}</td></tr>
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td width="20%" valign="top" class="label">对成功运的影响</td><td valign="top">{成功运}</td></tr>
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td width="20%" valign="top" class="label">对人际关系的影响</td><td valign="top">{人际关系}</td></tr>
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td width="20%" valign="top" class="label">对性格的影响</td><td valign="top">{性格}</td></tr>
</table>
<table class="tablebgcolor" width="96%" align="center" cellspacing="1" cellpadding="4">
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td width="20%" valign="top" class="label">天格{天格}有以下数理暗示</td><td valign="top">{天格数理暗示}</td></tr>
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td width="20%" valign="top" class="label">人格{人格}有以下数理暗示</td><td valign="top">{人格数理暗示}</td></tr>
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td width="20%" valign="top" class="label">地格{地格}有以下数理暗示</td><td valign="top">{地格数理暗示}</td></tr>
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td width="20%" valign="top" class="label">总格{总格}有以下数理暗示</td><td valign="top">{总格数理暗示}</td></tr>
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td width="20%" valign="top" class="label">外格{外格}有以下数理暗示</td><td valign="top">{外格数理暗示}</td></tr>
</table>
<table class="tablebgcolor" width="96%" align="center" cellspacing="1" cellpadding="6">
<tr class="tdbgcolor" bgcolor="#FDFBF2"><td valign="middle"><span class="fontcolor1">总评及建议：</span><br />{总分建议}</td><td width="40%" valign="middle" align="center"><span class="fontcolor1">姓名五格评分：</span><span class="fontcolor3" style="font-family: Arial; font-size: 24px; font-weight: bold;">{评分总分}</span> 分</td></tr>
</table>
<p class="divh">&nbsp;</p>
</body>
</html>
)";

// The texts of one character's placeholders, in the order they are replaced: the
// character, traditional form, simplified strokes, Kangxi strokes, element and pinyin.
struct CharValues {
    std::string values[6];
};

CharValues valuesOf(const CharFigures& c, bool present) {
    if (!present) {
        return {};
    }
    return {{EscapeHtmlText(c.character), c.traditional, std::to_string(c.simplifiedStrokes),
             std::to_string(c.kangxiStrokes), c.element, c.pinyin}};
}

// Replaces the placeholders of both characters of one part of the name, kind by kind,
// character 1 before character 2. `part` is 姓氏 or 名字.
void fillPart(std::string& page, const char* part, const CharValues& first,
              const CharValues& second) {
    const std::string p = part;
    // UTF-8 patterns; '#' stands for the character's number.
    static const char* const kinds[6] = {"{简体P#}",     "{繁体P#}", "{简体P#笔划}",
                                         "{繁体P#笔划}", "{P#五行}", "{P#拼音}"};
    for (size_t k = 0; k < 6; ++k) {
        for (int n = 1; n <= 2; ++n) {
            std::string pattern = kinds[k];
            pattern.replace(pattern.find('P'), 1, p);
            pattern.replace(pattern.find('#'), 1, std::to_string(n));
            ReplacePlaceholder(page, utf8ToGbkOrEmpty(pattern),
                               (n == 1 ? first : second).values[k]);
        }
    }
}

}  // namespace

const std::string& NameReportTemplate() {
    static const std::string templ = utf8ToGbkOrEmpty(kReportTemplate);
    return templ;
}

std::string FillReportTemplate(const std::string& templ, const NameEvaluation& e,
                               const ReportTexts& t) {
    using P = NameEvaluation;
    std::string page = templ;
    const auto replace = [&page](const char* utf8Placeholder, const std::string& value) {
        ReplacePlaceholder(page, utf8ToGbkOrEmpty(utf8Placeholder), value);
    };

    fillPart(page, "姓氏", valuesOf(e.chars[P::S1], e.surnameLength >= 1),
             valuesOf(e.chars[P::S2], e.surnameLength >= 2));
    fillPart(page, "名字", valuesOf(e.chars[P::G1], e.givenLength >= 1),
             valuesOf(e.chars[P::G2], e.givenLength >= 2));

    // Grid kinds in the order 人格, 天格, 地格, 总格, 外格; the record keeps 天格 first.
    static const char* const gridNames[5] = {"人格", "天格", "地格", "总格", "外格"};
    static const size_t recordIndex[5] = {1, 0, 2, 3, 4};
    const int32_t numbers[5] = {e.grids.heaven, e.grids.person, e.grids.earth, e.grids.total,
                                e.grids.outer};
    static const char* const suffixes[6] = {"", "五行", "吉凶", "释义", "总论", "数理暗示"};
    for (size_t kind = 0; kind < 6; ++kind) {
        for (size_t g = 0; g < 5; ++g) {
            const size_t i = recordIndex[g];
            const NumberTexts& texts = t.grids[i];
            const std::string* values[6] = {nullptr,        &e.gridElements[i],
                                            &texts.luck,    &texts.explanation,
                                            &texts.summary, &texts.hints};
            const std::string placeholder = std::string("{") + gridNames[g] + suffixes[kind] + "}";
            replace(placeholder.c_str(), kind == 0 ? std::to_string(numbers[i]) : *values[kind]);
        }
    }

    replace("{三才}", e.threeTalentKey);
    replace("{三才吉凶}", t.talentLuck);
    replace("{三才总论}", t.talentSummary);
    replace("{三才释义}", t.talentExplanation);
    replace("{基础运}", t.influences[0]);
    replace("{成功运}", t.influences[1]);
    replace("{人际关系}", t.influences[2]);
    replace("{性格}", t.influences[3]);
    replace("{总分建议}", e.verdict);
    replace("{评分总分}", std::to_string(e.score));
    return page;
}

bool WriteNameReport(SqliteDatabase& db, const ProgramPaths& paths, const std::string& surname,
                     const std::string& given, NameEvaluation& evaluation,
                     const NameSource& source) {
    ReportTexts texts;
    evaluation = EvaluateName(db, surname, given, &texts);
    const std::string page = WithNameReadingSection(
        FillReportTemplate(NameReportTemplate(), evaluation, texts),
        NameReadingSection(db, *NameScreen::load(db), surname, given, source));
    return WriteWholeFile(paths.generatedFile("temp.html"), page);
}

}  // namespace bn

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "skin/colour_contrast.h"
#include "skin/skin_block.h"
#include "skin/skin_table.h"

namespace bn {
namespace {

std::string readBlock(int entry) {
    char name[16];
    std::snprintf(name, sizeof name, "/%02d.she", skinBlockEntry(entry));
    std::ifstream in(std::string(BABYNAME_SKIN_DIR) + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

double ratio(const std::string& a, const std::string& b) {
    const auto ca = parseHexColour(a);
    const auto cb = parseHexColour(b);
    EXPECT_TRUE(ca && cb) << a << " / " << b;
    return ca && cb ? contrastRatio(*ca, *cb) : 0;
}

TEST(SkinCounter, StepsThroughTheEntriesOnceAndThenStays) {
    SkinCounter counter;
    EXPECT_EQ(counter.next(), 1);
    std::vector<int> applied;
    for (int click = 1; click <= 200; ++click) {
        if (const auto entry = counter.click()) {
            applied.push_back(*entry);
        }
    }
    ASSERT_EQ(applied.size(), 79u);
    for (int i = 0; i < 79; ++i) {
        EXPECT_EQ(applied[i], i + 1);
    }
    EXPECT_EQ(counter.next(), kSkinCount + 1);
}

TEST(SkinTable, EntriesShareBlocksAsListed) {
    // The 8th click shows the start skin again, and 51 and 56 are one skin.
    EXPECT_EQ(skinBlockEntry(8), kStartSkinEntry);
    EXPECT_EQ(skinBlockEntry(67), kStartSkinEntry);
    EXPECT_EQ(skinBlockEntry(56), 51);
    std::set<int> blocks;
    for (int entry = 1; entry <= kSkinCount; ++entry) {
        blocks.insert(skinBlockEntry(entry));
    }
    EXPECT_EQ(blocks.size(), 77u);
}

TEST(SkinBlock, ParsesRolesColoursAndFillsTheSheet) {
    const auto skin = parseSkinBlock(
        ".SHE\nname=试样\nWindow=#102030\nDisabled.Text=#445566\n@accent=#abcdef\n"
        "@accentText=#000000\n\nQPushButton { color: @accentText; background: @accent; }\n");
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->name, "试样");
    EXPECT_EQ(roleColour(*skin, "Window"), "#102030");
    EXPECT_EQ(roleColour(*skin, "Disabled.Text"), "#445566");
    EXPECT_EQ(roleColour(*skin, "Text"), "");
    // The longer name is not taken for the shorter one it starts with.
    EXPECT_EQ(skin->styleSheet, "QPushButton { color: #000000; background: #abcdef; }\n");
}

TEST(SkinBlock, RefusesWhatIsNotOurFormat) {
    const char* bad[] = {
        "",
        "SHE.\nname=x\n\n",
        ".SHE\nWindow=#ffffff\n\n",      // no name
        ".SHE\nname=x\nWindow=#ffffff",  // no empty line before the sheet
        ".SHE\nname=x\nnot a pair\n\n",
        ".SHE\nname=x\n\nQLabel { color: @missing; }",
    };
    for (const char* block : bad) {
        EXPECT_FALSE(parseSkinBlock(block)) << block;
    }
}

TEST(ColourContrast, MatchesTheKnownRatios) {
    EXPECT_NEAR(contrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio({255, 255, 255}, {255, 255, 255}), 1.0, 1e-9);
    EXPECT_NEAR(contrastRatio({0x77, 0x77, 0x77}, {255, 255, 255}), 4.48, 0.01);
    EXPECT_TRUE(parseHexColour("#80112233"));
    EXPECT_EQ(parseHexColour("#80112233")->blue, 0x33);
    EXPECT_FALSE(parseHexColour("112233"));
    EXPECT_FALSE(parseHexColour("#12345g"));
}

// Every carried block is ours, names its skin, and keeps its text readable.
TEST(CarriedSkins, EveryEntryIsReadable) {
    // Body text at least 4.5:1; the selection and the naming button, drawn in bold or
    // behind white text as the start skin always had them, at least 3:1.
    const std::pair<const char*, const char*> bodyText[] = {
        {"WindowText", "Window"},       {"Text", "Base"},
        {"Text", "AlternateBase"},      {"ButtonText", "Button"},
        {"ToolTipText", "ToolTipBase"}, {"Link", "Base"}};
    // Colours of the sheet, on their own background or on the window.
    const std::pair<const char*, const char*> sheetText[] = {{"title", nullptr},
                                                             {"headerText", "header"},
                                                             {"stepHint", nullptr},
                                                             {"adviceHint", nullptr}};
    for (int entry = 1; entry <= kSkinCount; ++entry) {
        const std::string bytes = readBlock(entry);
        ASSERT_FALSE(bytes.empty()) << entry;
        ASSERT_EQ(bytes.substr(0, 4), ".SHE") << entry;
        const auto skin = parseSkinBlock(bytes);
        ASSERT_TRUE(skin) << entry;
        EXPECT_FALSE(skin->name.empty());
        for (const auto& [fore, back] : bodyText) {
            EXPECT_GE(ratio(roleColour(*skin, fore), roleColour(*skin, back)), 4.5)
                << entry << " " << skin->name << " " << fore << " on " << back;
        }
        // Labels stand on the window or on a tab's page, drawn in a shade of the button colour.
        for (const auto& [fore, back] : sheetText) {
            const std::vector<std::string> backgrounds =
                back ? std::vector<std::string>{skin->colours.at(back)}
                     : std::vector<std::string>{roleColour(*skin, "Window"),
                                                roleColour(*skin, "Button")};
            for (const std::string& background : backgrounds) {
                EXPECT_GE(ratio(skin->colours.at(fore), background), 4.5)
                    << entry << " " << skin->name << " " << fore << " on " << background;
            }
        }
        EXPECT_GE(ratio(roleColour(*skin, "HighlightedText"), roleColour(*skin, "Highlight")), 3.0)
            << entry << " " << skin->name;
        EXPECT_GE(ratio(skin->colours.at("accentText"), skin->colours.at("accent")), 3.0)
            << entry << " " << skin->name;
        // Every colour of the sheet comes from the block's list, checked above.
        const std::string sheet = bytes.substr(bytes.find("\n\n") + 2);
        for (std::size_t at = sheet.find('#'); at != std::string::npos;
             at = sheet.find('#', at + 1)) {
            EXPECT_FALSE(at + 1 < sheet.size() &&
                         std::isxdigit(static_cast<unsigned char>(sheet[at + 1])))
                << entry << " has a colour of its own in its sheet";
        }
        EXPECT_EQ(sheet.find("rgb"), std::string::npos) << entry;
    }
}

TEST(CarriedSkins, SeventySevenDistinctSkins) {
    std::map<std::string, int> byBytes;
    std::set<std::string> names;
    std::set<std::pair<std::string, std::string>> looks;
    for (int entry = 1; entry <= kSkinCount; ++entry) {
        const std::string bytes = readBlock(entry);
        byBytes.emplace(bytes, entry);
        const auto skin = parseSkinBlock(bytes);
        ASSERT_TRUE(skin);
        names.insert(skin->name);
        looks.emplace(roleColour(*skin, "Window"), roleColour(*skin, "Highlight"));
    }
    EXPECT_EQ(byBytes.size(), 77u);
    EXPECT_EQ(names.size(), 77u);
    EXPECT_EQ(looks.size(), 77u);
    EXPECT_EQ(readBlock(8), readBlock(67));
    EXPECT_EQ(readBlock(51), readBlock(56));
}

// A mix of light, dark and coloured skins, not 77 shades of one.
TEST(CarriedSkins, LightDarkAndColoured) {
    int dark = 0;
    int coloured = 0;
    for (int entry = 1; entry <= kSkinCount; ++entry) {
        const auto skin = parseSkinBlock(readBlock(entry));
        ASSERT_TRUE(skin);
        const Rgb w = *parseHexColour(roleColour(*skin, "Window"));
        if (contrastRatio(w, {0, 0, 0}) < 5) {
            ++dark;
        }
        const int spread = std::max({w.red, w.green, w.blue}) - std::min({w.red, w.green, w.blue});
        if (spread >= 24) {
            ++coloured;
        }
    }
    EXPECT_GE(dark, 15);
    EXPECT_GE(coloured, 15);
    EXPECT_GE(kSkinCount - dark, 40);
}

}  // namespace
}  // namespace bn

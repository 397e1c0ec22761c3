// SPDX-License-Identifier: GPL-3.0-or-later
// The vector sources: every font they name is installed (otherwise the renderer silently substitutes another),
// and the committed panel.svg is what its generator writes (so that no hand edit is lost on the next run).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tests/assets/image_probe.h"

namespace assets_test {
namespace {

std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AssetSources, EveryNamedFontIsInstalled)
{
    std::set<std::string> families;
    for (const char* file : {"panel.svg", "icon.svg"}) {
        const std::string svg = readText(std::string(PAD_ASSETS_SOURCE_DIR) + "/" + file);
        ASSERT_FALSE(svg.empty()) << file;
        const std::regex family(R"re(font-family="([^"]+)")re");
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), family); it != std::sregex_iterator(); ++it)
            families.insert((*it)[1].str());
    }
    ASSERT_FALSE(families.empty()) << "the panel's legends name their fonts";
    for (const std::string& name : families) {
        EXPECT_EQ(name.find(','), std::string::npos) << "one font per legend, no fallback list: " << name;
        const auto found = runCommand("fc-match -f '%{family}' '" + name + "'");
        ASSERT_TRUE(found.has_value()) << "fc-match failed";
        // fc-match always answers with some font; the answer names the one asked for only when it is installed.
        EXPECT_NE(found->find(name), std::string::npos) << name << " resolves to " << *found;
    }
}

TEST(AssetSources, PanelSvgIsWhatItsGeneratorWrites)
{
    const std::string source = PAD_ASSETS_SOURCE_DIR;
    const auto generated = runCommand(std::string(PAD_PYTHON3) + " '" + source + "/make_panel_svg.py'");
    ASSERT_TRUE(generated.has_value()) << "the generator failed";
    EXPECT_TRUE(*generated == readText(source + "/panel.svg"))
        << "panel.svg differs from make_panel_svg.py's output: edit the script and regenerate";
}

}  // namespace
}  // namespace assets_test

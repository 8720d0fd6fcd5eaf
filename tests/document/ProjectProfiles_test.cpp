/*
 * Checks that a survey's profile lines are written as a block at the end of the project file, and
 * that the file's version field becomes 5 only when lines exist. It also checks that a damaged
 * block makes loading fail without leaving profile lines behind, and that the report shows the
 * reference plane, earthworks, slope classes and profile figures. FillSurvey builds the planar
 * model and two lines that every test starts from. ProfileBlock builds the expected bytes apart
 * from the saver, so each comparison is against the layout itself rather than against the writer's
 * own output.
 */
#include "document/TMainDocument.h"
#include "document/TSurveyReport.h"

#include "DocumentTestSupport.h"
#include "tests/terrain/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace varnolt {
namespace {

using testing::LeDouble;
using testing::LeInt32;
using testing::LeUStr;
using testing::LoadFromBytes;
using testing::PutInt32;
using testing::SaveToBytes;
using testing::WithoutTrailer;

// A survey whose model is the plane z = 100 + 0.08 x over a 100 m square in UTM, with two
// profile lines.
void FillSurvey(TMainDocument& doc)
{
    TMissionObject& m = *doc.GetMissionSel();
    const double e0 = 500000.0, n0 = 5000000.0;
    // A 5 × 5 grid at 25 m spacing whose height rises 2 m per column, so the slope is 2 / 25 =
    // 0.08 eastward and the ground runs from 100 m to 108 m.
    for (int i = 0; i <= 4; ++i) {
        for (int j = 0; j <= 4; ++j) m.MeshBuilderObj->AddPoint(e0 + 25.0 * i, n0 + 25.0 * j, 100.0 + 2.0 * i, false);
    }
    TNullProgress progress;
    testing::TScriptedPrompt prompt;
    // The mesh is triangulated before the lines are added, so the report can sample heights along
    // them.
    m.MeshBuilderObj->Build(progress, prompt);
    ASSERT_TRUE(m.Profiles.Add({"West-east", {{e0, n0 + 50.0}, {e0 + 100.0, n0 + 50.0}}}));
    // The third point lies at n0 + 150, beyond the 100 m square, which is what makes the report
    // mark this line as partly outside the model.
    ASSERT_TRUE(m.Profiles.Add({"Bent", {{e0 + 10.0, n0 + 10.0}, {e0 + 90.0, n0 + 10.0}, {e0 + 90.0, n0 + 150.0}}}));
}

// The profile block as the file must hold it, written by hand.
std::string ProfileBlock(const TSurveyProfiles& p)
{
    // The layout is a block version of 1, a line count, then for each line its name, a point count
    // and each point as two doubles, x before y.
    std::string s = LeInt32(1) + LeInt32(static_cast<std::int32_t>(p.Lines().size()));
    for (const TProfileLine& l : p.Lines()) {
        s += LeUStr(l.sName) + LeInt32(static_cast<std::int32_t>(l.points.size()));
        for (const TPoint2D& q : l.points) s += LeDouble(q.fX) + LeDouble(q.fY);
    }
    return s;
}

TEST(ProjectProfiles, ProfileLinesMakeAVersion5FileAndComeBackWhole)
{
    TMainDocument doc(nullptr);
    FillSurvey(doc);
    // The trailer is stripped so that the profile block is the last thing in the bytes.
    const std::string bytes = WithoutTrailer(SaveToBytes(doc));
    // The four bytes at offset 50 hold the file's version as a little-endian int32.
    EXPECT_EQ(bytes.substr(50, 4), LeInt32(5));
    const std::string block = ProfileBlock(doc.GetMissionSel()->Profiles);
    ASSERT_GT(bytes.size(), block.size());
    EXPECT_EQ(bytes.substr(bytes.size() - block.size()), block) << "the block ends the survey, after the image";
    EXPECT_EQ(doc.CountProjectBytes(), static_cast<std::int64_t>(bytes.size()) - 1) << "the image byte is estimated";

    TMainDocument back(nullptr);
    back.DeleteAllMission();
    // The full saved bytes, trailer included, are loaded here, as a real file would be.
    ASSERT_TRUE(LoadFromBytes(back, SaveToBytes(doc))) << back.GetLastFileError();
    // The block read back is byte for byte the block written.
    EXPECT_EQ(ProfileBlock(back.GetMissionSel()->Profiles), block);

    // Without profile lines the file stays a version 4 file, as older programs read it.
    doc.GetMissionSel()->Profiles.Clear();
    const std::string plain = SaveToBytes(doc);
    EXPECT_EQ(plain.substr(50, 4), LeInt32(4));
    ASSERT_TRUE(LoadFromBytes(back, plain));
    EXPECT_TRUE(back.GetMissionSel()->Profiles.Empty());
}

TEST(ProjectProfiles, ADamagedProfileBlockRefusesTheFile)
{
    TMainDocument doc(nullptr);
    FillSurvey(doc);
    const std::string good = WithoutTrailer(SaveToBytes(doc));
    const std::size_t at = good.size() - ProfileBlock(doc.GetMissionSel()->Profiles).size();
    // That is 8 bytes for the block version and line count, 4 for the name's length and 2 per
    // character of the 9-character name, so the first line's point count starts 30 bytes into the
    // block.
    const std::size_t firstCount = at + 8 + 4 + 2 * 9; // version, line count, name "West-east"
    const std::size_t firstX = firstCount + 4;
    struct TCase {
        const char* szWhat;
        std::string bytes;
    };
    std::vector<TCase> cases;
    auto patched = [&good](std::size_t where, const std::string& with) {
        std::string b = good;
        b.replace(where, with.size(), with);
        return b;
    };
    cases.push_back({"version 2", patched(at, LeInt32(2))});
    cases.push_back({"257 lines", patched(at + 4, LeInt32(257))});
    // Only two lines are stored, so a count of 3 makes the reader run past the end of the data.
    cases.push_back({"more lines than the file holds", patched(at + 4, LeInt32(3))});
    cases.push_back({"a line of one point", patched(firstCount, LeInt32(1))});
    cases.push_back({"4097 points", patched(firstCount, LeInt32(4097))});
    cases.push_back({"a point that is not a number", patched(firstX, LeDouble(std::numeric_limits<double>::quiet_NaN()))});
    cases.push_back({"a point beyond any UTM zone", patched(firstX, LeDouble(9.0e7))});
    // Cutting 5 bytes ends the file inside the last point's y value.
    cases.push_back({"a file that ends inside the block", good.substr(0, good.size() - 5)});
    for (const TCase& c : cases) {
        TMainDocument back(nullptr);
        back.DeleteAllMission();
        EXPECT_FALSE(LoadFromBytes(back, c.bytes)) << c.szWhat;
        EXPECT_FALSE(back.GetLastFileError().empty()) << c.szWhat;
        EXPECT_TRUE(back.GetMissionSel()->Profiles.Empty()) << c.szWhat;
    }
    TMainDocument back(nullptr);
    // The unpatched bytes do load, so each refusal above comes from its own patch.
    EXPECT_TRUE(LoadFromBytes(back, good)) << back.GetLastFileError();
}

TEST(ProjectProfiles, TheReportShowsProfilesEarthworksAndSlopesWithTheReference)
{
    TMainDocument doc(nullptr);
    FillSurvey(doc);
    TMissionObject& m = *doc.GetMissionSel();
    // 104 m is the midpoint of the 100–108 m ground, so cut and fill balance.
    m.Analysis.plane = TReferencePlane::Horizontal(104.0);
    m.Analysis.cutFill = ComputeCutFill(*m.MeshBuilderObj, m.Analysis.plane);
    m.Analysis.bHasCutFill = true;
    m.Analysis.slope = SummariseSlopes(*m.MeshBuilderObj, m.Analysis.classes);
    m.Analysis.bHasSlope = true;
    std::vector<std::string> texts;
    for (const TReportLine& l : doc.RefreshReport(true)) texts.push_back(l.sText);
    auto has = [&texts](const std::string& s) { return std::find(texts.begin(), texts.end(), s) != texts.end(); };
    // The ground rises 8 m across the square: half of it lies 2 m above the plane on average.
    EXPECT_TRUE(has("Reference : Horizontal plane at 104.000 m"));
    EXPECT_TRUE(has("Cut : 10000.0 m\u00b3"));
    EXPECT_TRUE(has("Fill : 10000.0 m\u00b3"));
    EXPECT_TRUE(has("Net (cut - fill) : 0.0 m\u00b3"));
    EXPECT_TRUE(has("Balance height : 104.000 m"));
    // atan(0.08) is about 4.57°, which falls in the 5–10 % class.
    EXPECT_TRUE(has("   5\u201310 % (2.9\u20135.7\u00b0) : 1.000 ha (100.0 %)")); // 8 % everywhere
    EXPECT_TRUE(has("   W : 1.000 ha (100.0 %)"));                                // facing down the slope
    EXPECT_TRUE(has("Bent (partly outside the model)"));
    // The east leg of "Bent" runs 80 m across the slope, and 80 × 0.08 gives 6.4 m. Its north leg
    // follows a contour and adds nothing.
    EXPECT_TRUE(has("   Ascent : 6.400 m"));
    EXPECT_TRUE(has("   Steepest grade : 8.0 %"));
}

} // namespace
} // namespace varnolt

// Parameter groups, group flags and the named record that carries them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mlib/mlib.h"
#include "rat/incflags.h"
#include "rat/mainjit_type.h"
#include "rat/settingsgrps.h"

using namespace mlib;

namespace {

std::vector<double> values(const M<double>& m) { return m.reVec(); }

// Builds a 1×25 selection of zeros with a one at each listed 1-based position, so only({7, 13})
// sets elements 7 and 13.
M<double> only(std::initializer_list<int> elements)
{
    M<double> s(1, 25);
    for (int e : elements)
        s(e) = 1;
    return s;
}

// Reads the first element of the nine flag fields in the fixed order named in the comment before
// the incflags cases, so the result lines up with each expected vector.
std::vector<double> flags(const mainjit_type& f)
{
    std::vector<double> v;
    for (const M<double>* m : {&f.decays, &f.energies, &f.strength, &f.lateral, &f.laterale, &f.iacc, &f.stage,
                               &f.sti, &f.rasti})
        v.push_back((*m)(1));
    return v;
}

}  // namespace

TEST(settingsgrps, GroupTable)
{
    // Group members are 1-based positions in the 25-element selection, and the groups overlap: 11
    // is in both strength and lateral, 12 and 13 in lateral and laterale, 21 and 25 in both sti
    // and rasti.
    const mainjit_type g = settingsgrps();
    EXPECT_EQ(g.name(), "sgrps");
    EXPECT_EQ(values(g.decaysettings), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(values(g.energysettings), (std::vector<double>{6, 7, 8, 9}));
    EXPECT_EQ(values(g.strengthsettings), (std::vector<double>{10, 11}));
    EXPECT_EQ(values(g.lateralsettings), (std::vector<double>{11, 12, 13}));
    EXPECT_EQ(values(g.lateralesettings), (std::vector<double>{12, 13}));
    EXPECT_EQ(values(g.iaccsettings), (std::vector<double>{14, 15, 16}));
    EXPECT_EQ(values(g.iaccasettings), std::vector<double>{14});
    EXPECT_EQ(values(g.iaccesettings), std::vector<double>{15});
    EXPECT_EQ(values(g.iacclsettings), std::vector<double>{16});
    EXPECT_EQ(values(g.stagesettings), std::vector<double>{17});
    EXPECT_EQ(values(g.stisettings), (std::vector<double>{18, 19, 20, 21, 22, 23, 24, 25}));
    EXPECT_EQ(values(g.rastisettings), (std::vector<double>{21, 25}));
    EXPECT_EQ(g.ndecaysettings.rows(), 1);
    // The iacc list leaves out exactly 14 to 16; the decay list leaves out 2 to 5 and also 10.
    // Both are checked as single rows.
    EXPECT_EQ(values(g.ndecaysettings),
              (std::vector<double>{1, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}));
    EXPECT_EQ(g.niaccsettings.rows(), 1);
    EXPECT_EQ(values(g.niaccsettings),
              (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 18, 19, 20, 21, 22, 23, 24, 25}));
    // The flag and limit fields stay empty.
    EXPECT_TRUE(g.decays.isempty());
    EXPECT_TRUE(g.etmi.isempty());
    EXPECT_EQ(errstack::depth(), 0);
}

TEST(incflags, FlagsFollowTheSelection)
{
    const mainjit_type g = settingsgrps();
    // decays energies strength lateral laterale iacc stage sti rasti
    struct Case {
        M<double> settings;
        std::vector<double> expected;
    };
    // Worked cases: 11 sets strength and lateral because it belongs to both groups; 25 sets sti
    // and rasti, while 24 sets sti alone; 7, 13, 15 and 17 set energies, lateral with laterale,
    // iacc and stage.
    const std::vector<Case> cases = {
        {M<double>(1, 25), {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {only({11}), {0, 0, 1, 1, 0, 0, 0, 0, 0}},
        {only({25}), {0, 0, 0, 0, 0, 0, 0, 1, 1}},
        {only({24}), {0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {only({1}), {1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {only({7, 13, 15, 17}), {0, 1, 0, 1, 1, 1, 1, 0, 0}},
        {M<double>(1, 25, 1.0), {1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        const mainjit_type f = incflags(cases[k].settings, g);
        EXPECT_EQ(f.name(), "sflags");
        EXPECT_EQ(flags(f), cases[k].expected) << "case " << k;
        // The flag record carries no group lists.
        EXPECT_TRUE(f.decaysettings.isempty());
    }
    // A selection of 20 elements instead of 25 is rejected.
    EXPECT_THROW(incflags(M<double>(1, 20), g), MatrixError);
    EXPECT_EQ(errstack::depth(), 0);
}

TEST(mainjit_type, CopiesKeepNamesAsTheRuntimeDoes)
{
    // The copy constructor takes the source's name, while assignment copies the fields but keeps
    // the target's own name: b stays "other".
    mainjit_type a("tlims");
    a.etmi = 2400;
    const mainjit_type copy(a);
    EXPECT_EQ(copy.name(), "tlims");
    EXPECT_EQ(copy.etmi(1), 2400);
    mainjit_type b("other");
    b = a;
    EXPECT_EQ(b.name(), "other");
    EXPECT_EQ(b.etmi(1), 2400);
    EXPECT_STREQ(mainjit_type::className(), "mainjit_type");
    // Field indices are 0-based: 0 is decays, 33 is strengthsettings, and field(7) returns a
    // reference to etmi itself, not a copy.
    EXPECT_STREQ(mainjit_type::fieldName(0), "decays");
    EXPECT_STREQ(mainjit_type::fieldName(33), "strengthsettings");
    EXPECT_EQ(&a.field(7), &a.etmi);
}

TEST(mainjit_type, RecordArrayElements)
{
    mainjit_type r("sgrps");
    // Indices are rounded, so 0.6 selects element 1, which is the record itself, and 2.6 selects
    // element 3, growing the array to three elements.
    EXPECT_EQ(&r.element(1), &r);
    EXPECT_EQ(&r.element(0.6), &r);
    mainjit_type& third = r.element(2.6);
    EXPECT_EQ(r.elementCount(), 3);
    EXPECT_EQ(third.name(), "sgrps");
    // New elements take the record's name but have fields of their own: setting sti on the third
    // leaves the first empty.
    third.sti = 1;
    EXPECT_EQ(&r.element(3), &third);
    EXPECT_TRUE(r.sti.isempty());
    try {
        // 0.4 rounds to 0 and must throw with this exact message; -2 throws too.
        r.element(0.4);
        FAIL() << "no error";
    } catch (const MatrixError& e) {
        EXPECT_STREQ(e.what(), "mainjit_type_struct: non-positive index");
    }
    EXPECT_THROW(r.element(-2), MatrixError);
}

TEST(mainjit_type, DisplayListsTheFieldsInOrder)
{
    mainjit_type r("sflags");
    r.decays = 1;
    testing::internal::CaptureStdout();
    r.display();
    // The flush makes the printed text reach the capture before it is read back.
    fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("sflags (structure)\n  decays = 1\n  decaysettings = ", 0), 0u) << out;
    EXPECT_NE(out.find("  strengthsettings = "), std::string::npos);
    // Fields print in declaration order, in which dtsti comes before energies.
    EXPECT_LT(out.find("  dtsti = "), out.find("  energies = "));

    // Growing to two elements switches display to array form, with a "name(index)" header per
    // element.
    r.element(2);
    testing::internal::CaptureStdout();
    r.display();
    fflush(stdout);
    const std::string arr = testing::internal::GetCapturedStdout();
    EXPECT_EQ(arr.rfind("sflags(1) (structure array)\n", 0), 0u) << arr;
    EXPECT_NE(arr.find("sflags(2) (structure array)\n"), std::string::npos);
}

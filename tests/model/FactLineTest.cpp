#include "FactLine.h"
#include "Point.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

// A word or an ending that would not fit its place in the line cannot be
// passed at all, and neither can a text made at run time.
static_assert(std::is_constructible_v<FactLine::Part, const char (&)[FactLine::maxPartLength + 1]>);
static_assert(!std::is_constructible_v<FactLine::Part, const char (&)[FactLine::maxPartLength + 2]>);
static_assert(!std::is_constructible_v<FactLine::Part, const char*>);
static_assert(!std::is_constructible_v<FactLine::Part, std::string_view>);

TEST(FactLineTest, PutsTheFactTogether)
{
    struct Case {
        FactLine::Part word;
        int row;
        int column;
        FactLine::Part ending;
        std::string text;
    };
    const Case cases[] = {
        {"wall", 1, 1, "", "wall(point(1,1))"},
        {"blank", 9, 10, "", "blank(point(9,10))"},
        {"visited", 99, 100, ".", "visited(point(99,100))."},
        {"path", 105, 250, ".", "path(point(105,250))."},
        {"enter", 256, 256, "", "enter(point(256,256))"},
        {"leave", 1000, -7, "", "leave(point(1000,-7))"},
        {"", 0, 0, "", "(point(0,0))"},
        {"sixteen-letters!", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), "ending-sixteen!!",
         "sixteen-letters!(point(-2147483648,2147483647))ending-sixteen!!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FactLine(c.word, c.row, c.column, c.ending).text(), c.text);
}

// A cell's fact names it 1-based, row first; an empty line has no text.
TEST(FactLineTest, NamesAPointRowFirstFromOne)
{
    Point p;
    p.setX(254);
    p.setY(0);
    EXPECT_EQ(FactLine("leave", p).text(), "leave(point(1,255))");
    EXPECT_EQ(FactLine().text(), "");
}

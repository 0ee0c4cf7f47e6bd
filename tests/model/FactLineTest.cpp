#include "FactLine.h"
#include "Point.h"

#include <gtest/gtest.h>

#include <string>

TEST(FactLineTest, PutsTheFactTogether)
{
    struct Case {
        std::string word;
        int row;
        int column;
        std::string ending;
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

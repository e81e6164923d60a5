#include "core/ansi/AnsiScreen.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace vellumo {
namespace {

// The same screen kept the plain way, as a grid of every cell: what the screen's marks and
// skipped rows must come to.
class GridScreen {
public:
    GridScreen(std::size_t width, std::size_t mostRows) : width_(width), mostRows_(mostRows) {}

    void put(std::size_t row, std::size_t column, const std::string& bytes,
             AnsiScreen::LookId look) {
        if (row >= rows_.size()) {
            if (row >= mostRows_) {
                wasCut_ = true;
                return;
            }
            growTo(row + 1);
        }
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            rows_[row][column + i] = {bytes[i], look};
        }
    }

    void blank(std::size_t row, std::size_t from, std::size_t to, AnsiScreen::LookId look) {
        to = std::min(to, width_);
        if (from >= to) {
            return;
        }
        if (row >= rows_.size()) {
            if (row >= mostRows_ || look == newRowLook_) {
                return;
            }
            growTo(row + 1);
        }
        for (std::size_t column = from; column < to; ++column) {
            rows_[row][column] = {' ', look};
        }
    }

    void blankRows(std::size_t from, std::size_t to, AnsiScreen::LookId look) {
        for (std::size_t row = from; row < std::min(to, rows_.size()); ++row) {
            blank(row, 0, width_, look);
        }
    }

    void clear(AnsiScreen::LookId look) {
        rows_.clear();
        newRowLook_ = look;
        wasCut_ = false;
    }

    struct Cell {
        char byte;
        AnsiScreen::LookId look;
    };
    const std::vector<std::vector<Cell>>& rows() const { return rows_; }
    bool wasCut() const { return wasCut_; }

private:
    void growTo(std::size_t rows) {
        rows_.resize(rows, std::vector<Cell>(width_, Cell{' ', newRowLook_}));
    }

    std::size_t width_;
    std::size_t mostRows_;
    std::vector<std::vector<Cell>> rows_;
    AnsiScreen::LookId newRowLook_ = AnsiScreen::kPlainLook;
    bool wasCut_ = false;
};

void expectSame(AnsiScreen& screen, const GridScreen& grid, int seed, int step) {
    screen.settle();
    ASSERT_EQ(screen.height(), grid.rows().size()) << "seed " << seed << ", step " << step;
    EXPECT_EQ(screen.wasCut(), grid.wasCut()) << "seed " << seed << ", step " << step;
    for (std::size_t row = 0; row < screen.height(); ++row) {
        for (std::size_t column = 0; column < screen.width(); ++column) {
            const GridScreen::Cell& cell = grid.rows()[row][column];
            ASSERT_EQ(screen.rowBytes(row)[column], cell.byte)
                << "seed " << seed << ", step " << step << ", row " << row << ", column " << column;
            ASSERT_EQ(screen.rowLooks(row)[column], cell.look)
                << "seed " << seed << ", step " << step << ", row " << row << ", column " << column;
        }
    }
}

// Random drawing, erasing and clearing over a few hundred rows (several blocks, whole and in
// part), checked against the grid now and then and at the end.
TEST(AnsiScreenTest, ErasingAndClearingComeToWhatAGridOfCellsHolds) {
    constexpr std::size_t kWidth = 6;
    constexpr std::size_t kMostRows = 300;
    for (int seed = 0; seed < 40; ++seed) {
        std::mt19937 random(static_cast<unsigned>(seed));
        const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
        AnsiScreen screen(kWidth, kMostRows);
        GridScreen grid(kWidth, kMostRows);
        const AnsiScreen::LookId looks[] = {
            screen.lookId(AnsiLook{}),
            screen.lookId(AnsiLook{kDefaultAnsiForeground, AnsiColor::palette(4), false}),
            screen.lookId(AnsiLook{kDefaultAnsiForeground, AnsiColor::palette(2), false}),
        };
        for (int step = 0; step < 400; ++step) {
            const AnsiScreen::LookId look = looks[below(3)];
            const std::size_t row = below(330);
            const std::size_t kind = below(20);
            if (kind < 9) {
                const std::size_t column = below(kWidth);
                const std::string bytes(1 + below(kWidth - column),
                                        static_cast<char>('A' + step % 26));
                screen.put(row, column, bytes, look);
                grid.put(row, column, bytes, look);
            } else if (kind < 13) {
                const std::size_t from = below(kWidth + 1);
                const std::size_t to = below(kWidth + 2);
                screen.blank(row, from, to, look);
                grid.blank(row, from, to, look);
            } else if (kind < 19) {
                const std::size_t from = below(2) == 0 ? 0 : row;
                const std::size_t to = below(2) == 0 ? kMostRows + 1 : row + below(200);
                screen.blankRows(from, to, look);
                grid.blankRows(from, to, look);
            } else {
                screen.clear(look);
                grid.clear(look);
            }
            if (step % 50 == 49) {
                expectSame(screen, grid, seed, step);
            }
        }
        expectSame(screen, grid, seed, -1);
    }
}

// Whatever is done to the screen, every row that differs from what it was at the last taking
// of the changes (or that came or went) lies among the rows said to have changed: a view that
// redraws only those shows what the screen holds.
TEST(AnsiScreenTest, EveryRowThatChangedIsSaidToHaveChanged) {
    constexpr std::size_t kWidth = 5;
    constexpr std::size_t kMostRows = 260;
    for (int seed = 0; seed < 30; ++seed) {
        std::mt19937 random(static_cast<unsigned>(seed));
        const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
        AnsiScreen screen(kWidth, kMostRows);
        const AnsiScreen::LookId looks[] = {
            screen.lookId(AnsiLook{}),
            screen.lookId(AnsiLook{kDefaultAnsiForeground, AnsiColor::palette(1), false}),
        };
        std::vector<std::string> shown;
        screen.takeChangedRows();
        for (int step = 0; step < 300; ++step) {
            const AnsiScreen::LookId look = looks[below(2)];
            const std::size_t row = below(kMostRows + 20);
            switch (below(12)) {
            case 0:
                screen.clear(look);
                break;
            case 1:
            case 2:
                screen.blankRows(below(2) == 0 ? 0 : row, row + below(150), look);
                break;
            case 3:
            case 4:
                screen.blank(row, below(kWidth), kWidth, look);
                break;
            default:
                screen.put(row, 0,
                           std::string(1 + below(kWidth), static_cast<char>('a' + step % 26)),
                           look);
                break;
            }
            if (below(4) != 0) {
                continue;
            }
            screen.settle();
            const AnsiScreen::RowRange changed = screen.takeChangedRows();
            std::vector<std::string> now;
            for (std::size_t r = 0; r < screen.height(); ++r) {
                std::string cells(screen.rowBytes(r));
                for (const AnsiScreen::LookId id : screen.rowLooks(r)) {
                    cells += static_cast<char>('0' + id);
                }
                now.push_back(std::move(cells));
            }
            for (std::size_t r = 0; r < std::max(now.size(), shown.size()); ++r) {
                const bool same = r < now.size() && r < shown.size() && now[r] == shown[r];
                if (!same) {
                    ASSERT_TRUE(r >= changed.from && r < changed.to)
                        << "seed " << seed << ", step " << step << ": row " << r
                        << " changed outside [" << changed.from << ", " << changed.to << ")";
                }
            }
            shown = std::move(now);
        }
    }
}

} // namespace
} // namespace vellumo

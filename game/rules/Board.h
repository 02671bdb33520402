#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace game::rules {

inline constexpr int N = 7; // cells in a row and in a column
inline constexpr int CellCount = N * N;
inline constexpr float BLOCK_WIDTH = 66;
inline constexpr float BLOCK_HEIGHT = 82;
inline constexpr int MIN_BLOCK = 4;
inline constexpr int MAX_COLOR = 9;
// Faces a cell can show: 1-9 plain, 10-15 the bombs of colours 1-6.
inline constexpr int TotalFrames = 15;
inline constexpr int Empty = 0;

// Cells are numbered 1 at the bottom left, upwards within a column, then on to the next column.
constexpr int cellNumber(int row, int col) {
    return N * (col - 1) + (N + 1 - row);
}
constexpr int rowOf(int no) {
    return N - (no - 1) % N;
}
constexpr int colOf(int no) {
    return (no - 1) / N + 1;
}
constexpr bool isColumnTop(int no) {
    return no % N == 0;
}
constexpr bool isColumnBottom(int no) {
    return no % N == 1;
}
constexpr bool isCell(int no) {
    return no >= 1 && no <= CellCount;
}

// The cell in row tr, column tc, or 0 outside the board.
constexpr int getRealBlock(int tr, int tc) {
    return tr >= 1 && tr <= N && tc >= 1 && tc <= N ? cellNumber(tr, tc) : 0;
}

constexpr int colorOfFace(int frame) {
    return frame % MAX_COLOR;
}
constexpr bool isBombFace(int frame) {
    return frame > MAX_COLOR;
}
constexpr int bombOfFace(int frame) {
    return frame + MAX_COLOR;
}

// Home of a slot in board coordinates: the top-left cell at (0, 0).
struct genlenUV {
    int row;
    int col;
    float x;
    float y;
};
genlenUV slotHome(int no);

// The 49 faces of the board, the table the display mirrors on its cells. Empty only while dealing.
struct Board {
    std::array<int, CellCount> faces{};

    int face(int no) const { return faces[static_cast<std::size_t>(no - 1)]; }
    void setBlock(int no, int frame) { faces[static_cast<std::size_t>(no - 1)] = frame; }
    bool isEmpty(int no) const { return face(no) == Empty; }
    int color(int no) const { return colorOfFace(face(no)); }
    bool bomb(int no) const { return isBombFace(face(no)); }

    // Seven lines of seven faces, top row first: '1'-'9' plain faces, 'A'-'F' the bombs of
    // colours 1-6, '.' empty. Blanks inside and around lines are ignored.
    static std::optional<Board> fromText(std::string_view text);
    std::string toText() const;

    bool operator==(const Board&) const = default;
};

} // namespace game::rules

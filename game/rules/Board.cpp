/*
 * Converts a board to and from text, one character per cell and one line per row, and works out
 * where each cell rests. fromText cleans the text with faceLines, then maps characters through
 * faceOfChar; toText goes the other way through charOfFace. Rows and columns count from 1, so
 * string indexes are one lower.
 */
#include "game/rules/Board.h"

#include <vector>

namespace game::rules {
namespace {

constexpr char EmptyChar = '.';
constexpr char FirstBombChar = 'A';

// An empty result marks an unknown character, and fromText then rejects the whole board.
std::optional<int> faceOfChar(char c) {
    if (c == EmptyChar) {
        return Empty;
    }
    if (c >= '1' && c <= '9') {
        return c - '0';
    }
    if (c >= FirstBombChar && c < FirstBombChar + (TotalFrames - MAX_COLOR)) {
        // 'A' gives the bomb of colour 1, 'C' that of colour 3.
        return bombOfFace(c - FirstBombChar + 1);
    }
    return std::nullopt;
}

char charOfFace(int frame) {
    if (frame < Empty || frame > TotalFrames) {
        // faceOfChar does not accept '?', so text holding one cannot be read back.
        return '?';
    }
    if (frame == Empty) {
        return EmptyChar;
    }
    if (isBombFace(frame)) {
        return static_cast<char>(FirstBombChar + colorOfFace(frame) - 1);
    }
    return static_cast<char>('0' + frame);
}

bool isBlank(char c) {
    // Counting '\r' as blank lets text with Windows line ends read the same.
    return c == ' ' || c == '\t' || c == '\r';
}

// The faces of each non-blank line, blanks dropped.
std::vector<std::string> faceLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    for (char c : text) {
        if (c == '\n') {
            if (!current.empty()) {
                lines.push_back(current);
            }
            current.clear();
        } else if (!isBlank(c)) {
            current.push_back(c);
        }
    }
    // Keeps a last row that has no newline after it.
    if (!current.empty()) {
        lines.push_back(current);
    }
    return lines;
}

} // namespace

genlenUV slotHome(int no) {
    const int row = rowOf(no);
    const int col = colOf(no);
    // Row 3, column 2 lies one BLOCK_WIDTH across and two BLOCK_HEIGHT down from the first cell.
    return {row, col, BLOCK_WIDTH * static_cast<float>(col - 1), BLOCK_HEIGHT * static_cast<float>(row - 1)};
}

std::optional<Board> Board::fromText(std::string_view text) {
    const std::vector<std::string> lines = faceLines(text);
    if (lines.size() != N) {
        return std::nullopt;
    }
    Board board;
    for (int row = 1; row <= N; ++row) {
        const std::string& line = lines[static_cast<std::size_t>(row - 1)];
        if (line.size() != N) {
            return std::nullopt;
        }
        for (int col = 1; col <= N; ++col) {
            const std::optional<int> frame = faceOfChar(line[static_cast<std::size_t>(col - 1)]);
            if (!frame) {
                return std::nullopt;
            }
            board.setBlock(cellNumber(row, col), *frame);
        }
    }
    return board;
}

std::string Board::toText() const {
    std::string text;
    for (int row = 1; row <= N; ++row) {
        for (int col = 1; col <= N; ++col) {
            text.push_back(charOfFace(face(cellNumber(row, col))));
        }
        text.push_back('\n');
    }
    return text;
}

} // namespace game::rules

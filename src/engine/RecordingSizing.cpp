/*
 * Splits one recording period into queueable pieces of whole frames and chooses how many periods
 * to queue. Short periods make one piece and longer ones are divided as evenly as frames allow.
 * The result is written into a RecordingSizing that is reset first, so a failed call leaves it
 * empty.
 */
#include "engine/RecordingSizing.h"

#include <algorithm>

namespace {

constexpr long long kPieceBytes = 8192;
constexpr long long kSmallestPiece = 2046;

}  // namespace

bool ComputeRecordingSizing(int sequenceLength, int blockAlign, RecordingSizing& sizing, CString& error)
{
    sizing = RecordingSizing{};
    // Zero or negative inputs are raised to 1. They then give a 1-byte period, which is rejected
    // as too small.
    const long long align = std::max(blockAlign, 1);
    const long long frames = std::max(sequenceLength, 1);
    const long long bpp = frames * align;
    if (bpp <= kPieceBytes) {
        if (bpp < kSmallestPiece) {
            error = CString::Formatted("Buffersize too small:%d\n", static_cast<int>(bpp));
            return false;
        }
        sizing.pieces = 1;
        sizing.pieceFrames.assign(1, static_cast<int>(frames));
        // With 1024 frames of 4 bytes, bpp is 4096, so 32768 / 4096 gives 8 periods; a period of
        // 8192 bytes still gets 4.
        sizing.periodsPerCycle = std::max<int>(static_cast<int>(32768 / bpp), 4);
        return true;
    }
    // Whole frames in every piece, so a 24-bit frame is never split and the pieces always add
    // up to one period whatever its length.
    const long long pieces = (bpp + kPieceBytes - 1) / kPieceBytes;
    const long long base = frames / pieces;
    // The remainder frames go one each to the first pieces. For example, 10001 frames in 5 pieces
    // give 2001, 2000, 2000, 2000, 2000.
    const long long longer = frames % pieces;
    if (base * align < kSmallestPiece) {
        error = CString::Formatted("Buffersize too small:%d\n", static_cast<int>(base * align));
        return false;
    }
    sizing.pieces = static_cast<int>(pieces);
    for (long long i = 0; i < pieces; ++i)
        sizing.pieceFrames.push_back(static_cast<int>(base + (i < longer ? 1 : 0)));
    // The ceiling of 4 / pieces: with 3 pieces it is 2 periods and with 32 pieces 1 period, so at
    // least four pieces are queued.
    sizing.periodsPerCycle = static_cast<int>(4 / pieces + (4 % pieces != 0 ? 1 : 0));
    return true;
}

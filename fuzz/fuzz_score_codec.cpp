// Fuzz target for the score file codec.
//
// Every input is used twice:
//  1. as the bytes of a score file: the parse must end, every name must hold a zero byte, and
//     saving what was read and reading it back must give the same table and settings (scores
//     clamped into the carryable range, the flag as 0 or 1), with the second save byte for byte
//     equal to the first;
//  2. as a raw table and settings: with every name given a zero byte and every score in range,
//     saving and reading back must give exactly that table and those settings.
#include "core/ScoreCodec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

using namespace score;

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

bool HasZeroByte(const NameBuffer& name) {
    return std::find(name.begin(), name.end(), 0) != name.end();
}

// What a save followed by a load makes of a table and settings.
void Normalise(ScoreTable& table, GameSettings& settings) {
    for (auto& s : table.scores)
        s = std::clamp<std::int32_t>(s, 0, kMaxScore);
    settings.AikarajaPaalla = settings.AikarajaPaalla != 0 ? 1 : 0;
}

void CheckParsedFile(std::string_view bytes) {
    ScoreTable table;
    GameSettings settings{0, 240, 0, 0};
    ParseScoreFile(bytes, table, settings);
    for (const auto& name : table.names)
        Check(HasZeroByte(name));

    const std::string saved = WriteScoreFile(table, settings);
    ScoreTable reread;
    GameSettings rereadSettings{-3, -3, -3, -3}; // nothing may be left over from these
    ParseScoreFile(saved, reread, rereadSettings);

    Normalise(table, settings);
    Check(reread == table);
    Check(rereadSettings == settings);
    Check(WriteScoreFile(reread, rereadSettings) == saved);
}

template <typename T> T Take(const std::uint8_t*& data, std::size_t& size) {
    T value{};
    const std::size_t n = std::min(sizeof value, size);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

void CheckRawTableRoundTrip(const std::uint8_t* data, std::size_t size) {
    ScoreTable table;
    for (int r = 0; r < kRows; ++r) {
        for (auto& byte : table.names[r])
            byte = Take<std::uint8_t>(data, size);
        const auto zeroAt = Take<std::uint8_t>(data, size) % kNameBytes;
        table.names[r][zeroAt] = 0;
        const auto raw = Take<std::uint32_t>(data, size);
        table.scores[r] =
            static_cast<std::int32_t>(raw % (static_cast<std::uint32_t>(kMaxScore) + 1));
    }
    GameSettings settings;
    settings.AikarajaPaalla = Take<std::uint8_t>(data, size) & 1;
    settings.Aikaraja = Take<std::int32_t>(data, size);
    settings.AikarajanBonus = Take<std::int32_t>(data, size);
    settings.Taso = Take<std::int32_t>(data, size);

    ScoreTable reread;
    GameSettings rereadSettings{-3, -3, -3, -3};
    ParseScoreFile(WriteScoreFile(table, settings), reread, rereadSettings);
    Check(reread == table);
    Check(rereadSettings == settings);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckParsedFile({reinterpret_cast<const char*>(data), size});
    CheckRawTableRoundTrip(data, size);
    return 0;
}
